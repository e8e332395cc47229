// DeviceKdr7: closed captions carried in the card's anc buffers. Capture
// takes CEA-608 (line 21, SD) or CEA-708 CDP packets (HD and larger) out of
// the buffers the transfer filled; playout builds them into the buffers
// before the transfer. CEA-608 pairs and CDPs are converted both ways by the
// caption library (CEA-708 decoder and 608-to-708 translator).
#include <algorithm>
#include <cstring>

#include "ancillarydata_cea608.h"
#include "ancillarydata_cea708.h"
#include "ancillarylist.h"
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

bool pairPresent(bool flag, uint8_t a, uint8_t b)
{
    return flag && (a != kAbsent || b != kAbsent);
}

// Any of the four field bytes present.
bool anyPresent(const CaptionData& c)
{
    return pairPresent(c.f1Present, c.f1Byte1, c.f1Byte2) || pairPresent(c.f2Present, c.f2Byte1, c.f2Byte2);
}

// A byte block is taken for a CDP when it is at most 255 bytes long and
// starts with the CDP identifier and its own length.
bool isCdp(const uint8_t* bytes, size_t n)
{
    return bytes && n >= 3 && n <= 255 && bytes[0] == 0x96 && bytes[1] == 0x69 && bytes[2] == n;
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
    return data.f1Present || data.f2Present;
}

// A CDP of the frame's CEA-608 pairs translated to CEA-708 (CC1 as service 1),
// built as an SMPTE 334 packet by the channel's translator and packed out of
// its words.
bool DeviceKdr7::copy608To708(ZUK_VideoFormat format, const CaptionData& data, void* out, size_t& ioSize)
{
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
    if (!mCaptionTranslator->CreateSMPTE334Anc(rate, KDR7_CC608_Field1, words, count))
        return false;
    return packCdp(words, count * sizeof(uint16_t), out, ioSize);
}

bool DeviceKdr7::packCdp(const void* packet, size_t packetSize, void* out, size_t& ioSize)
{
    const auto* words = static_cast<const uint16_t*>(packet);
    const size_t count = packetSize / sizeof(uint16_t);
    if (words == nullptr || count < 6)
        return false;
    const size_t dataCount = words[5] & 0xFF;
    if (ioSize < dataCount || count < 6 + dataCount)
        return false;
    auto* bytes = static_cast<uint8_t*>(out);
    for (size_t k = 0; k < dataCount; ++k)
        bytes[k] = uint8_t(words[6 + k] & 0xFF);
    ioSize = dataCount;
    return dataCount != 0;
}

bool DeviceKdr7::extract608Data(ZUK_VideoFormat format, const void* ancBuffer, unsigned size, StreamsData* record)
{
    if (ancBuffer == nullptr || size == 0 || record == nullptr)
        return false;
    ZUKAncillaryList list;
    list.AddReceivedAncillaryData(static_cast<const u8*>(ancBuffer), size, 0);
    list.ParseAllAncillaryData();
    ZUKAncillaryData* found = list.GetAncillaryDataWithType(ZUKAncDataType_Cea608_Line21, 0);
    if (found == nullptr)
        return false;
    ZUKAncillaryData_Cea608_Line21 line21(found);
    line21.ParsePayloadData();
    uint8_t c1 = 0x80, c2 = 0x80;
    bool got = false;
    line21.GetCEA608Characters(c1, c2, got);
    if (!got)
        return false;
    auto* caption = dynamic_cast<StreamsDataAncillary*>(record);
    const CaptionData data(c1, c2);
    if (caption)
        caption->Set608CaptionData(&data);
    record->SetType(11, long(kAncBytes));
    size_t cdpSize = kAncBytes;
    void* cdp = record->QueryPointer(10);
    const bool made = cdp && copy608To708(format, data, cdp, cdpSize);
    // Nothing produced: no 708 bytes (never the stale contents of the buffer).
    record->SetType(11, made ? long(cdpSize) : 0L);
    return true;
}

bool DeviceKdr7::extract708Data(const void* ancBuffer, unsigned size, StreamsData* record)
{
    if (ancBuffer == nullptr || size == 0 || record == nullptr)
        return false;
    ZUKAncillaryList list;
    list.AddReceivedAncillaryData(static_cast<const u8*>(ancBuffer), size, 0);
    list.ParseAllAncillaryData();
    ZUKAncillaryData* packet = list.GetAncillaryDataWithType(ZUKAncDataType_Cea708, 0);
    if (packet == nullptr)
        return false;
    const uint32_t length = packet->GetDC();
    const uint8_t* payload = packet->GetPayloadData();
    if (record->SetType(11, long(length)) != 0 || length == 0 || payload == nullptr) {
        record->SetType(11, 0L);
        return false;
    }
    memcpy(record->QueryPointer(10), payload, length);
    CaptionData data = absentCaptions();
    const bool found = copy708To608(payload, length, data);
    if (auto* caption = dynamic_cast<StreamsDataAncillary*>(record))
        caption->Set608CaptionData(&data);
    return found;
}

void DeviceKdr7::insert608Data(ZUKAncillaryList& list, StreamsData* record)
{
    auto* caption = dynamic_cast<StreamsDataAncillary*>(record);
    if (caption == nullptr)
        return;
    CaptionData data = absentCaptions();
    const long n = record->QueryInt64(11);
    const auto* bytes = static_cast<const uint8_t*>(record->QueryPointer(10));
    if (n > 0 && isCdp(bytes, size_t(n)))
        copy708To608(bytes, size_t(n), data);
    else
        caption->Query608CaptionData(&data);  // other bytes, or none: the record's own 608 data
    if (!anyPresent(data))
        return;
    const bool f1 = pairPresent(data.f1Present, data.f1Byte1, data.f1Byte2);
    ZUKAncillaryData_Cea608_Line21 line21;
    line21.SetCEA608Characters(f1 ? data.f1Byte1 : 0x80, f1 ? data.f1Byte2 : 0x80);
    line21.SetLocationLineNumber(21);
    line21.SetLocationVideoLink(ZUKAncDataLink_A);
    line21.SetLocationHorizOffset(0xFFD);
    line21.SetLocationDataChannel(ZUKAncDataChannel_Y);
    list.AddAncillaryData(line21);
    ZUKAncillaryData_Cea608_Vanc vanc;
    vanc.SetLocationLineNumber(10);
    vanc.SetLocationVideoLink(ZUKAncDataLink_A);
    vanc.SetLocationDataChannel(ZUKAncDataChannel_Y);
    vanc.SetCEA608Bytes(data.f1Byte1, data.f1Byte2);
    list.AddAncillaryData(vanc);
}

void DeviceKdr7::insert708Data(ZUKAncillaryList& list, ZUK_VideoFormat format, StreamsData* record)
{
    auto* caption = dynamic_cast<StreamsDataAncillary*>(record);
    if (caption == nullptr)
        return;
    CaptionData data = absentCaptions();
    const long n = record->QueryInt64(11);
    const uint8_t* payload = nullptr;
    size_t payloadSize = 0;
    if (n > 0) {
        payload = static_cast<const uint8_t*>(record->QueryPointer(10));
        payloadSize = size_t(n);
        if (isCdp(payload, payloadSize))
            copy708To608(payload, payloadSize, data);
        else
            caption->Query608CaptionData(&data);
    } else {
        caption->Query608CaptionData(&data);
        if (anyPresent(data)) {
            auto* scratch = static_cast<uint8_t*>(mAncField2) + kAncBytes;
            size_t made = kAncBytes;
            if (copy608To708(format, data, scratch, made)) {
                payload = scratch;
                payloadSize = made;
            }
        }
    }
    if (payload && payloadSize > 0 && payloadSize <= 255) {
        ZUKAncillaryData_Cea708 packet;
        packet.Clear();
        packet.SetDID(0x61);
        packet.SetSID(0x01);
        packet.SetDataLocation(ZUKAncDataLoc(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 9, 0, ZUKAncDataStream_1));
        packet.SetDataCoding(ZUKAncDataCoding_Digital);
        packet.SetPayloadData(payload, uint32_t(payloadSize));
        packet.SetChecksum(packet.Calculate8BitChecksum());
        list.AddAncillaryData(packet);
    }
    if (anyPresent(data)) {
        ZUKAncillaryData_Cea608_Vanc vanc;
        vanc.SetLocationLineNumber(10);
        vanc.SetLocationVideoLink(ZUKAncDataLink_A);
        vanc.SetLocationDataChannel(ZUKAncDataChannel_Y);
        vanc.SetCEA608Bytes(data.f1Byte1, data.f1Byte2);
        list.AddAncillaryData(vanc);
    }
}

// After a capture transfer: the captions of the anc buffers into the record.
void DeviceKdr7::captureCaptions(StreamsData* record)
{
    // Start from no captions, so a frame without any never repeats the
    // previous frame's bytes.
    record->SetType(11, 0L);
    if (auto* caption = dynamic_cast<StreamsDataAncillary*>(record)) {
        const CaptionData none = absentCaptions();
        caption->Set608CaptionData(&none);
    }
    const uint32_t f1 = std::min<uint32_t>(mTransfer.acTransferStatus.acAncTransferSize, kAncBytes);
    const uint32_t f2 = std::min<uint32_t>(mTransfer.acTransferStatus.acAncField2TransferSize, kAncBytes);
    const bool interlaced = !IsProgressivePicture(mVideoFormat);
    const void* field2 = interlaced ? mAncField2 : nullptr;
    const uint32_t f2Size = interlaced ? f2 : 0;
    const ZUK_VideoFormat format = ZUKVideoFormatKdr7(mVideoFormat).Query();
    bool found;
    if (ZUKVideoFormat::QueryIsSD(format)) {
        found = extract608Data(format, mAncField1, f1, record) || extract608Data(format, field2, f2Size, record);
    } else if (f1 != 0) {
        found = extract708Data(mAncField1, f1, record) || extract708Data(field2, f2Size, record);
    } else {
        found = extract708Data(field2, f2Size, record);
    }
    record->SetType(8, found ? 1L : 0L);
}

// Before a playout transfer: the record's captions into the anc buffers.
void DeviceKdr7::playoutCaptions(StreamsData* record)
{
    ZUKAncillaryList list;
    const ZUK_VideoFormat format = ZUKVideoFormatKdr7(mVideoFormat).Query();
    if (ZUKVideoFormat::QueryIsSD(format))
        insert608Data(list, record);
    else
        insert708Data(list, format, record);
    const uint32_t f = uint32_t(mVideoFormat);
    const bool progressive = !((f >= 1 && f <= 3) || f == 32 || f == 33);
    const KDR7SmpteLineNumber lines(GetKDR7StandardFromVideoFormat(mVideoFormat));
    const uint32_t field2First = lines.GetLastLine(KDR7_FIELD0) + 1;
    KDR7Buffer field1(mAncField1, kAncBytes);
    KDR7Buffer field2 = progressive ? KDR7Buffer() : KDR7Buffer(mAncField2, kAncBytes);
    list.GetTransmitData(field1, field2, progressive, field2First);
}
