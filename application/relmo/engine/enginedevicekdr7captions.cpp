// DeviceKdr7: closed captions carried in the card's anc buffers. Capture
// takes CEA-608 (line 21, SD) or CEA-708 CDP packets (HD and larger) out of
// the buffers the transfer filled; playout builds them into the buffers
// before the transfer. CEA-608 pairs and CDPs are converted both ways by the
// caption library (CEA-708 decoder and 608-to-708 translator).
#include <algorithm>
#include <cstring>

#include "ancillarydata_cea608.h"
#include "ancillarydata_cea708.h"
#include "ancillarydatafactory.h"
#include "enginedevicekdr7.h"
#include "kdr7formatdescriptor.h"
#include "kdr7utils.h"
#include "streamsdataancillary.h"
#include "videoformat.h"
#include "videoformatkdr7.h"

namespace {

constexpr uint8_t kAbsent = 0xFF;

CaptionData absentCaptions()
{
    return CaptionData(kAbsent, kAbsent, kAbsent, kAbsent);
}

// Any of the four field bytes present (not 0xFF).
bool anyPresent(const CaptionData& c)
{
    return c.f1Byte1 != kAbsent || c.f1Byte2 != kAbsent || c.f2Byte1 != kAbsent || c.f2Byte2 != kAbsent;
}

// A byte block is taken for a CDP when it is at most 255 bytes long and
// starts with the CDP identifier and its own length.
bool isCdp(const uint8_t* bytes, size_t n)
{
    // Safer: the three bytes the check reads must be there (and a null block is no CDP).
    return bytes && n >= 3 && n <= 255 && bytes[0] == 0x96 && bytes[1] == 0x69 && bytes[2] == n;
}

// Analog lines read as CEA-608 line 21 data: around line 21 of each field
// (the ancillary list's default caption lines).
bool isCaptionLine(uint32_t line)
{
    return (line >= 20 && line <= 22) || (line >= 283 && line <= 285);
}

}  // namespace

// The CEA-608 pairs of a caption distribution packet, through the channel's
// CEA-708 decoder: the next queued pair of each field. False when no 608 data
// was taken; absent pairs read 0xFF.
bool DeviceKdr7::copy708To608(const void* cdp, size_t size, CaptionData& out)
{
    if (!mCaptionDecoder) {
        if (!CKDR7CaptionDecoder708::Create(mCaptionDecoder))
            return false;
        mCaptionDecoder->SetDisplayChannel(KDR7_CC608_CC1);
    }
    // A refused CDP is not parsed; the pairs queued before still come out.
    if (mCaptionDecoder->SetSMPTE334AncData(static_cast<const uint8_t*>(cdp), size))
        mCaptionDecoder->ParseSMPTE334AncPacket();
    CaptionData data = mCaptionDecoder->GetCC608CaptionData();
    if (!data.f1Present)
        data.f1Byte1 = data.f1Byte2 = kAbsent;
    if (!data.f2Present)
        data.f2Byte1 = data.f2Byte2 = kAbsent;
    data.f3024Present = false;
    data.f3024Byte1 = data.f3024Byte2 = kAbsent;
    out = data;
    return anyPresent(data);
}

// A CDP of the frame's CEA-608 pairs translated to CEA-708 (CC1 as service 1),
// built as an SMPTE 334 packet by the channel's translator and packed out of
// its words.
bool DeviceKdr7::copy608To708(ZUK_VideoFormat format, const CaptionData& data, void* out, size_t& ioSize)
{
    // No caption byte, no CDP: the translator would make one of padding alone.
    if (!anyPresent(data))
        return false;
    if (!mCaptionTranslator) {
        if (!CKDR7CaptionTranslator608to708::Create(mCaptionTranslator))
            return false;
        mCaptionTranslator->SetDisplayChannel(KDR7_CC608_CC1);
        mCaptionTranslator->Set708TranslateEnable(KDR7_CC608_CC1, true);
        mCaptionTranslator->Set708ServiceNumber(KDR7_CC608_CC1, 1);
    }
    if (!mCaptionTranslator->Translate608CCData(data))
        return false;
    uint16_t* words = nullptr;
    size_t count = 0;
    const KDR7FrameRate rate = GetKDR7FrameRateFromVideoFormat(ZUKVideoFormatKdr7::QueryKdr7(format));
    // Sounder: a packet the translator failed to build is not packed; no CDP, the size untouched.
    if (!mCaptionTranslator->CreateSMPTE334Anc(rate, KDR7_CC608_Field1, words, count))
        return false;
    return packCdp(words, count * sizeof(uint16_t), out, ioSize);
}

bool DeviceKdr7::packCdp(const void* packet, size_t packetSize, void* out, size_t& ioSize)
{
    const auto* words = static_cast<const uint16_t*>(packet);
    const size_t count = packetSize / sizeof(uint16_t);
    // Safer: no packet, or one too short for its header, is refused before a word is read.
    if (words == nullptr || count < 6)
        return false;
    const size_t dataCount = words[5] & 0xFF;
    // Safer: a packet shorter than its data count says is refused, never read past its end.
    if (ioSize < dataCount || count < 6 + dataCount)
        return false;
    auto* bytes = static_cast<uint8_t*>(out);
    for (size_t k = 0; k < dataCount; ++k)
        bytes[k] = uint8_t(words[6 + k] & 0xFF);
    ioSize = dataCount;
    return dataCount != 0;
}

// The first packet of `type` in a received anc buffer, into `found`. Pieces
// of one analog line in a row are joined into one packet, as an ancillary
// list would; packets without payload do not count. The scratch
// and `found` keep their payload capacity, so once they have grown nothing
// is allocated.
bool DeviceKdr7::findAncPacket(const void* ancBuffer, unsigned size, ZUKAncDataType type, ZUKAncillaryData& found)
{
    static const ZUKAncDataLoc kFirst(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 9, 0, ZUKAncDataStream_1);
    const auto* position = static_cast<const u8*>(ancBuffer);
    int64_t left = size;
    bool joining = false;  // `found` holds an analog line of `type` that may go on
    while (left > 0) {
        u32 consumed = 0;
        mAncScratch.Clear();
        if (mAncScratch.InitWithReceivedData(position, size_t(left), kFirst, consumed) < 0 || consumed == 0)
            break;
        position += consumed;
        left -= consumed;
        const bool sameLine = joining && mAncScratch.IsRaw() &&
                              mAncScratch.GetLocationLineNumber() == found.GetLocationLineNumber() &&
                              mAncScratch.GetLocationHorizOffset() == found.GetLocationHorizOffset() &&
                              mAncScratch.GetLocationVideoLink() == found.GetLocationVideoLink() &&
                              mAncScratch.GetLocationDataStream() == found.GetLocationDataStream() &&
                              mAncScratch.GetLocationDataChannel() == found.GetLocationDataChannel();
        if (sameLine) {
            found.AppendPayloadData(mAncScratch.GetPayloadData(), mAncScratch.GetPayloadByteCount());
            continue;
        }
        if (joining && found.GetDC() != 0)
            return true;  // the analog line is whole
        joining = false;
        if (mAncScratch.IsDigital()) {
            if (ZUKAncillaryDataFactory::GuessAncillaryDataType(mAncScratch) == type && mAncScratch.GetDC() != 0) {
                found = mAncScratch;
                return true;
            }
        } else if (mAncScratch.IsRaw() && type == ZUKAncDataType_Cea608_Line21 &&
                   isCaptionLine(mAncScratch.GetLocationLineNumber())) {
            found = mAncScratch;
            joining = true;
        }
    }
    return joining && found.GetDC() != 0;
}

bool DeviceKdr7::extract608Data(ZUK_VideoFormat format, const void* ancBuffer, unsigned size, StreamsData* record)
{
    // Safer: no buffer or no record to fill finds nothing.
    if (ancBuffer == nullptr || size == 0 || record == nullptr)
        return false;
    if (!findAncPacket(ancBuffer, size, ZUKAncDataType_Cea608_Line21, mLine21In))
        return false;
    mLine21In.ParsePayloadData();
    uint8_t c1 = 0x80, c2 = 0x80;
    bool got = false;
    mLine21In.GetCEA608Characters(c1, c2, got);
    if (!got)
        return false;
    auto* caption = dynamic_cast<StreamsDataAncillary*>(record);
    const CaptionData data(c1, c2);
    if (caption)
        caption->Set608CaptionData(&data);
    record->SetType(StreamsDataAncillary::kType708Size, long(kAncBytes));
    size_t cdpSize = kAncBytes;
    void* cdp = record->QueryPointer(StreamsDataAncillary::kType708Address);
    const bool made = cdp && copy608To708(format, data, cdp, cdpSize);
    // Nothing produced: no 708 bytes (never the stale contents of the buffer).
    record->SetType(StreamsDataAncillary::kType708Size, made ? long(cdpSize) : 0L);
    return true;
}

bool DeviceKdr7::extract708Data(const void* ancBuffer, unsigned size, StreamsData* record)
{
    // Safer: no buffer or no record to fill finds nothing.
    if (ancBuffer == nullptr || size == 0 || record == nullptr)
        return false;
    if (!findAncPacket(ancBuffer, size, ZUKAncDataType_Cea708, mAncFound))
        return false;
    const uint32_t length = mAncFound.GetDC();
    const uint8_t* payload = mAncFound.GetPayloadData();
    if (record->SetType(StreamsDataAncillary::kType708Size, long(length)) != 0 || length == 0 || payload == nullptr) {
        record->SetType(StreamsDataAncillary::kType708Size, 0L);
        return false;
    }
    memcpy(record->QueryPointer(StreamsDataAncillary::kType708Address), payload, length);
    CaptionData data = absentCaptions();
    const bool found = copy708To608(payload, length, data);
    if (auto* caption = dynamic_cast<StreamsDataAncillary*>(record))
        caption->Set608CaptionData(&data);
    return found;
}

// The 608 pair of a playout record: from its 708 bytes when they are a CDP,
// else (other bytes, or none) the record's own 608 data.
CaptionData DeviceKdr7::playoutPair(StreamsData* record, const uint8_t*& bytes, size_t& byteCount)
{
    CaptionData data = absentCaptions();
    const long n = record->QueryInt64(StreamsDataAncillary::kType708Size);
    bytes = n > 0 ? static_cast<const uint8_t*>(record->QueryPointer(StreamsDataAncillary::kType708Address)) : nullptr;
    byteCount = bytes ? size_t(n) : 0;
    if (byteCount > 0 && isCdp(bytes, byteCount))
        copy708To608(bytes, byteCount, data);
    else if (auto* caption = dynamic_cast<StreamsDataAncillary*>(record))
        caption->Query608CaptionData(&data);
    return data;
}

// SD: the pair as a line-21 packet and as a 608 VANC packet on line 10 (in
// line order: the VANC packet first). The typed packets keep what their
// construction set; each frame sets their location and bytes again.
void DeviceKdr7::insert608Data(StreamsData* record, AncWriter& out)
{
    // Safer: a record that is no caption record (or none) adds nothing.
    if (dynamic_cast<StreamsDataAncillary*>(record) == nullptr)
        return;
    const uint8_t* bytes = nullptr;
    size_t byteCount = 0;
    const CaptionData data = playoutPair(record, bytes, byteCount);
    if (!anyPresent(data))
        return;
    const bool f1 = data.f1Present;
    mVanc608.SetLocationLineNumber(10);
    mVanc608.SetLocationVideoLink(ZUKAncDataLink_A);
    mVanc608.SetLocationDataChannel(ZUKAncDataChannel_Y);
    mVanc608.SetCEA608Bytes(data.f1Byte1, data.f1Byte2);
    out.write(mVanc608);
    mLine21Out.SetCEA608Characters(f1 ? data.f1Byte1 : 0x80, f1 ? data.f1Byte2 : 0x80);
    mLine21Out.SetLocationLineNumber(21);
    mLine21Out.SetLocationVideoLink(ZUKAncDataLink_A);
    mLine21Out.SetLocationHorizOffset(0xFFD);
    mLine21Out.SetLocationDataChannel(ZUKAncDataChannel_Y);
    out.write(mLine21Out);
}

// HD and larger: the CDP (the record's own, or one translated from its 608
// pair) on line 9 and the pair as a 608 VANC packet on line 10.
void DeviceKdr7::insert708Data(StreamsData* record, ZUK_VideoFormat format, AncWriter& out)
{
    // Safer: a record that is no caption record (or none) adds nothing.
    if (dynamic_cast<StreamsDataAncillary*>(record) == nullptr)
        return;
    const uint8_t* payload = nullptr;
    size_t payloadSize = 0;
    const CaptionData data = playoutPair(record, payload, payloadSize);
    if (payloadSize == 0 && anyPresent(data)) {
        auto* scratch = static_cast<uint8_t*>(mAncField2) + kAncBytes;
        size_t made = kAncBytes;
        if (copy608To708(format, data, scratch, made)) {
            payload = scratch;
            payloadSize = made;
        }
    }
    // One SMPTE 291 packet carries at most 255 bytes: a longer block cannot
    // go out as a 708 packet (the anc library refuses to build it) and
    // leaves only the 608 packet below. A CDP the translator did not make
    // sends nothing rather than the scratch's stale bytes.
    if (payload && payloadSize > 0 && payloadSize <= 255) {
        mCdpPacket.Clear();
        mCdpPacket.SetDID(0x61);
        mCdpPacket.SetSID(0x01);
        mCdpPacket.SetDataLocation(ZUKAncDataLoc(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 9, 0, ZUKAncDataStream_1));
        mCdpPacket.SetDataCoding(ZUKAncDataCoding_Digital);
        mCdpPacket.SetPayloadData(payload, uint32_t(payloadSize));
        mCdpPacket.SetChecksum(mCdpPacket.Calculate8BitChecksum());
        out.write(mCdpPacket);
    }
    if (anyPresent(data)) {
        mVanc608.SetLocationLineNumber(10);
        mVanc608.SetLocationVideoLink(ZUKAncDataLink_A);
        mVanc608.SetLocationDataChannel(ZUKAncDataChannel_Y);
        mVanc608.SetCEA608Bytes(data.f1Byte1, data.f1Byte2);
        out.write(mVanc608);
    }
}

// After a capture transfer: the captions of the anc buffers into the record.
void DeviceKdr7::captureCaptions(StreamsData* record, uint32_t field1Bytes, uint32_t field2Bytes)
{
    // Start from no captions, so a frame without any never repeats the
    // previous frame's bytes.
    record->SetType(StreamsDataAncillary::kType708Size, 0L);
    if (auto* caption = dynamic_cast<StreamsDataAncillary*>(record)) {
        const CaptionData none = absentCaptions();
        caption->Set608CaptionData(&none);
    }
    const uint32_t f1 = std::min<uint32_t>(field1Bytes, kAncBytes);
    const uint32_t f2 = std::min<uint32_t>(field2Bytes, kAncBytes);
    const bool interlaced = !IsProgressivePicture(mVideoFormat);
    const void* field2 = interlaced ? mAncField2 : nullptr;
    const uint32_t f2Size = interlaced ? f2 : 0;
    const ZUK_VideoFormat format = ZUKVideoFormatKdr7(mVideoFormat).Query();
    bool found;
    // Field 2's count is used only where a field-2 buffer was given, and no
    // count beyond the buffer: the bytes behind it are not the card's.
    if (ZUKVideoFormat::QueryIsSD(format)) {
        found = extract608Data(format, mAncField1, f1, record) || extract608Data(format, field2, f2Size, record);
    } else if (f1 != 0) {
        found = extract708Data(mAncField1, f1, record) || extract708Data(field2, f2Size, record);
    } else {
        found = extract708Data(field2, f2Size, record);
    }
    record->SetType(EngineCaptionKey::kFound, found ? 1L : 0L);
}

// Before a playout transfer: the record's captions into the anc buffers,
// each packet written straight into its field's buffer in line order.
void DeviceKdr7::playoutCaptions(StreamsData* record)
{
    const ZUK_VideoFormat format = ZUKVideoFormatKdr7(mVideoFormat).Query();
    const uint32_t f = uint32_t(mVideoFormat);
    const bool progressive = !((f >= 1 && f <= 3) || f == 32 || f == 33);
    const KDR7SmpteLineNumber lines(GetKDR7StandardFromVideoFormat(mVideoFormat));
    AncWriter out{static_cast<u8*>(mAncField1), progressive ? nullptr : static_cast<u8*>(mAncField2),
                  progressive, lines.GetLastLine(KDR7_FIELD0) + 1};
    std::memset(mAncField1, 0, kAncBytes);
    if (!progressive)
        std::memset(mAncField2, 0, kAncBytes);
    if (ZUKVideoFormat::QueryIsSD(format))
        insert608Data(record, out);
    else
        insert708Data(record, format, out);
}

void DeviceKdr7::AncWriter::write(ZUKAncillaryData& packet)
{
    const bool toField2 = !progressive && packet.GetLocationLineNumber() >= field2First;
    u8* base = toField2 ? field2 : field1;
    uint32_t& used = toField2 ? field2Used : field1Used;
    if (base == nullptr || used >= kAncBytes)
        return;  // no room in that field: dropped
    u32 written = 0;
    if (packet.GenerateTransmitData(base + used, kAncBytes - used, written) >= 0)
        used += written;
}
