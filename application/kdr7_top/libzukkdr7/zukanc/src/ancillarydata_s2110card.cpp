// SMPTE 2110-40 anc conversion for the card class: the card's anc-buffer
// ("VURU") format to RTP payloads and back, carrying the SMPTE 352 VPIDs and
// the RP 188 timecodes (as ATC packets) between the packets and the places
// where the card keeps them.
#include "ancillarydata_s2110card.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ancillarydata_rtpheaders.h"
#include "ancillarydata_timecode.h"
#include "ancillarylist.h"
#include "kdr7card.h"
#include "kdr7cardanc2110.h"
#include "kdr7devicefeatures.h"
#include "kdr7formatdescriptor.h"
#include "kdr7rp188.h"
#include "kdr7enumstrings.h"
#include "kdr7utils.h"
#include "system/zukdebug.h"
#include "system/zuktimebase.h"
#include "system/zuktimecode.h"

namespace {

constexpr u8 kVPIDDID = 0x41;
constexpr u8 kVPIDSDID = 0x01;
// Insertion writes this offset and reception demands it: FromXferBuffersImpl skips a VPID packet
// that sits at another horizontal offset.
constexpr u16 kVPIDHorizOffset = 0xFFE;  // anywhere in HANC
// Status registers are eight apart per channel: channel index 3 uses 2048 + 8 x 3 = 2072.
constexpr uint32_t kSDIInStatusBase = 2048;
// Each mask goes to WriteRegister together with its matching shift (20 or 21), so mask and shift
// must change together.
constexpr uint32_t kVPIDAValidBit = 1u << 20;
constexpr uint32_t kVPIDBValidBit = 1u << 21;

// SMPTE 352 VPID lines per KDR7Standard (0 = none); standards 12-15 use the
// progressive lines.
constexpr u16 kVPIDLineF1[16] = {10, 10, 13, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
// A zero here means one VPID packet per link and no second-field copy. AddATC also derives the
// VITC2 line from this table, one line above the VPID: 572 gives 571.
constexpr u16 kVPIDLineF2[16] = {572, 0, 276, 322, 0, 0, 0, 572, 0, 0, 0, 0, 0, 0, 0, 0};

// RP 188 counting format per KDR7FrameRate 0-18.
constexpr TimecodeFormat kRateTCFormat[19] = {
    TimecodeFormatUnknown, TimecodeFormat60, TimecodeFormat30, TimecodeFormat30, TimecodeFormat30,
    TimecodeFormat25,      TimecodeFormat24, TimecodeFormat24, TimecodeFormat50, TimecodeFormat48,
    TimecodeFormat48,      TimecodeFormat60, TimecodeFormat60, TimecodeFormat30, TimecodeFormat30,
    TimecodeFormatUnknown, TimecodeFormatUnknown, TimecodeFormatUnknown, TimecodeFormatUnknown};

// The time base's frame rate per KDR7FrameRate 0-18 (the two enumerations
// number the rates differently).
constexpr ZUK_FrameRate kRateTimeBase[19] = {
    ZUK_FrameRate_None, ZUK_FrameRate_6000,  ZUK_FrameRate_5994,  ZUK_FrameRate_3000, ZUK_FrameRate_2997,
    ZUK_FrameRate_2500, ZUK_FrameRate_2400,  ZUK_FrameRate_2398,  ZUK_FrameRate_5000, ZUK_FrameRate_4800,
    ZUK_FrameRate_4795, ZUK_FrameRate_12000, ZUK_FrameRate_11988, ZUK_FrameRate_1500, ZUK_FrameRate_1498,
    ZUK_FrameRate_1900, ZUK_FrameRate_1898,  ZUK_FrameRate_1800,  ZUK_FrameRate_1798};

// Standards not listed count as interlaced. That alone does not give a second-field VPID: standard
// 5 returns false here, yet its entry in kVPIDLineF2 is 0.
bool IsProgressive(uint32_t standard)
{
    switch (standard) {
        case 1: case 4: case 6: case 8: case 9: case 10: case 11: case 12: case 13:
            return true;
        default:
            return false;
    }
}

// What every conversion needs to know about the channel's signal.
struct Raster {
    // Once CommonStart has succeeded this lies in 1-18, so it can index the 19-entry rate tables
    // directly.
    KDR7FrameRate rate = KDR7_FRAMERATE_UNKNOWN;
    // Lies in 0-15 after CommonStart and indexes the two VPID line tables without a further check.
    uint32_t standard = 0;
    bool progressive = false;
    // Filled with the last line of field 0 and handed to the list's transmit calls; reception
    // replaces it with 0 for progressive signals.
    u32 f2StartLine = 0;
    ZUKTimeBase timeBase;
};

// Shared first step of the conversions. It fills the raster from the card's settings for the
// channel, and a false result makes the caller give up before it has touched a buffer.
bool CommonStart(CKDR7Card& card, KDR7Channel channel, Raster& r)
{
    // Rate 0 is refused as well as rates above 18. The unsigned cast turns a negative value into a
    // huge one, so one upper limit covers both ends of the table.
    if (!card.GetFrameRate(r.rate, channel) || uint32_t(r.rate) < 1 || uint32_t(r.rate) > 18)
        return false;
    KDR7Standard standard = KDR7_STANDARD_INVALID;
    if (!card.GetStandard(standard, channel) || uint32_t(standard) > 15)
        return false;
    r.standard = uint32_t(standard);
    r.progressive = IsProgressive(r.standard);
    r.f2StartLine = KDR7SmpteLineNumber(standard).GetLastLine(KDR7FieldID(0));
    r.timeBase = ZUKTimeBase(kRateTimeBase[r.rate]);
    return true;
}

bool IsVPID(const ZUKAncillaryData& p) { return p.GetDID() == kVPIDDID && p.GetSID() == kVPIDSDID; }

// Either packet kind is enough to stop the converters from inserting timecodes of their own, so a
// caller's timecode is not sent twice.
bool HasTimecodePacket(const ZUKAncillaryList& list)
{
    return list.CountAncillaryDataWithType(ZUKAncDataType_Timecode_ATC) > 0 ||
           list.CountAncillaryDataWithType(ZUKAncDataType_Timecode_VITC) > 0;
}

// Adds the VPID packets of both links; true when any was added.
bool InsertVPIDs(ZUKAncillaryList& list, const Raster& r, uint32_t vpidA, uint32_t vpidB)
{
    bool added = false;
    const uint32_t vpids[2] = {vpidA, vpidB};
    for (int link = 0; link < 2; ++link) {
        const uint32_t v = vpids[link];
        // A VPID of zero stands for a link that has none, so a single-link signal yields packets
        // for link A alone.
        if (!v)
            continue;
        ZUKAncillaryData packet;
        packet.SetDID(kVPIDDID);
        packet.SetSID(kVPIDSDID);
        packet.SetDataCoding(ZUKAncDataCoding_Digital);
        // Link B is marked as data stream 2. FromXferBuffersImpl uses that stream number, not the
        // link, to tell the two VPIDs apart on the way back.
        packet.SetDataLocation(ZUKAncDataLoc(link ? ZUKAncDataLink_B : ZUKAncDataLink_A, ZUKAncDataChannel_Y,
                                             kVPIDLineF1[r.standard], kVPIDHorizOffset,
                                             link ? ZUKAncDataStream_2 : ZUKAncDataStream_1));
        // Most significant byte first: 0x11223344 becomes 11 22 33 44. The receive side rebuilds
        // the word in the same order.
        const u8 bytes[4] = {u8(v >> 24), u8(v >> 16), u8(v >> 8), u8(v)};
        packet.SetPayloadData(bytes, 4);
        if (list.AddAncillaryData(packet) == ZUK_STATUS_SUCCESS)
            added = true;
        if (!r.progressive && kVPIDLineF2[r.standard]) {
            packet.SetLocationLineNumber(kVPIDLineF2[r.standard]);
            if (list.AddAncillaryData(packet) == ZUK_STATUS_SUCCESS)
                added = true;
        }
    }
    return added;
}

// The ATC payload type for a timecode index; false for indexes not sent.
bool PayloadTypeForIndex(uint32_t index, ZUKAncillaryData_Timecode_ATC_DBB1PayloadType& type)
{
    // Indexes 0, 7, 8 and those above 26 match no branch; the function then returns false and
    // leaves `type` unset, so callers must test the result first.
    if ((index >= 1 && index <= 4) || (index >= 9 && index <= 12))
        type = ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC1;
    else if (index == 5 || index == 6 || (index >= 13 && index <= 18))
        type = ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_LTC;
    else if (index >= 19 && index <= 26)
        type = ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC2;
    else
        return false;
    return true;
}

// Turns one RP 188 register value into an ATC packet and adds it to the list. False means that
// nothing was added, which the callers use to decide whether the RTP payloads must be rebuilt.
bool AddATC(ZUKAncillaryList& list, const Raster& r, uint32_t index, const KDR7_RP188& value)
{
    ZUKAncillaryData_Timecode_ATC_DBB1PayloadType type;
    if (!PayloadTypeForIndex(index, type))
        return false;
    // VITC2 belongs to the second field, which a progressive signal does not have.
    if (type == ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC2 && r.progressive)
        return false;
    const bool drop = ZUKTimeCode::QueryIsRP188DropFrame(value.fDBB, value.fLo, value.fHi);
    ZUKTimeCode tc;
    tc.SetRP188(value.fDBB, value.fLo, value.fHi, r.timeBase);
    ZUKAncillaryData_Timecode_ATC atc;
    atc.SetTimecode(tc, r.timeBase, drop);
    // Both bytes are set first, then SetDBB1PayloadType overwrites DBB1 with the type. DBB2 keeps
    // the low byte of fDBB; in the opposite order the payload type would be lost.
    atc.SetDBB(u8(value.fDBB & 0xFF), u8(value.fDBB & 0xFF));
    atc.SetDBB1PayloadType(type);
    if (type == ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC2 && kVPIDLineF2[r.standard])
        atc.SetLocationLineNumber(u16(kVPIDLineF2[r.standard] - 1));
    // Encoding comes after the digits, DBB bytes and type are set, because the payload is built
    // from those members and does not follow later changes.
    atc.GeneratePayloadData();
    return list.AddAncillaryData(atc) == ZUK_STATUS_SUCCESS;
}

// Debug lines as the card class writes them: " <card>::<operation>: <text>".
class Log {
   public:
    // The object keeps a reference to the card and the bare operation pointer, so both must
    // outlive it; the callers pass string literals.
    Log(const CKDR7Card& card, const char* operation, int group)
        : mCard(card), mOperation(operation), mGroup(group), mActive(ZUKDebug::IsActive(group))
    {
    }
    // Whether the group was active when the operation started: diagnostics
    // are built only then.
    bool active() const { return mActive; }
    // Does not test mActive itself. Callers check active() before building costly text, while the
    // error lines in FromBuffers are reported without that check.
    void operator()(int severity, const std::string& text) const
    {
        // The prefix needs at most 19 characters with 64-bit pointers: a space, 16 hex digits and
        // two colons.
        char prefix[48];
        std::snprintf(prefix, sizeof prefix, " %08" PRIXPTR "::", reinterpret_cast<uintptr_t>(&mCard));
        ZUKDebug::Report(mGroup, severity, __FILE__, __LINE__, "%s%s: %s", prefix, mOperation, text.c_str());
    }

   private:
    const CKDR7Card& mCard;
    const char* mOperation;
    int mGroup;
    bool mActive;
};

constexpr int kError = 3;
constexpr int kWarning = 4;
constexpr int kDebug = 7;

// Makes `view` borrow a byte range of a buffer; empty when the range does
// not lie within the buffer.
void Part(KDR7Buffer& view, KDR7Buffer& buffer, uint64_t offset, uint64_t length)
{
    // The sum is taken in 64 bits, so two large 32-bit region sizes cannot wrap past the test. A
    // range that ends exactly at the buffer's end is accepted.
    if (buffer.IsNULL() || length == 0 || offset + length > buffer.GetByteCount())
        view.Set(nullptr, 0);
    else
        view.Set(static_cast<u8*>(buffer.GetHostPointer()) + offset, static_cast<unsigned long>(length));
}

bool IsQoIP2110(KDR7DeviceID id) { return id == DEVICE_ID_QOIP_2110 || id == DEVICE_ID_QOIP_2110_RGB12; }

// Adds the output VPIDs of `spigot` unless the list has one; true when any
// was added. `logFailure` reports a failed VPID read.
bool AddVPIDs(CKDR7Card& card, ZUKAncillaryList& list, const Raster& r, KDR7Channel spigot, const Log& log,
              bool logFailure)
{
    const u32 present = list.CountAncillaryDataWithID(kVPIDDID, kVPIDSDID);
    // One VPID packet in the list is enough to hold back both links, so a caller who supplies
    // VPIDs must supply the full set.
    if (present) {
        if (log.active())
            log(kDebug, std::to_string(present) + " VPID packet(s) already provided, won't insert any here");
        return false;
    }
    uint32_t a = 0, b = 0;
    if (!card.GetSDIOutVPID(a, b, uint16_t(spigot))) {
        if (logFailure && log.active())
            log(kWarning, "GetSDIOutVPID failed for SDI spigot " + KDR7ChannelToString(spigot, true));
        return false;
    }
    return InsertVPIDs(list, r, a, b);
}

// Transmit path for a transfer: parse the field buffers into a list, fill the monitor regions, add
// missing VPIDs and timecodes, then encode RTP if something requires it. The transfer's own
// buffers are rewritten in place.
bool ToXferBuffers(CKDR7Card& card, KDR7Channel channel, VIREROROVERUZ_TRANSFER& transfer)
{
    const Log log(card, "S2110DeviceAncToXferBuffers", ZUK_DebugUnit_Anc2110Xmit);
    Raster r;
    if (!CommonStart(card, channel, r))
        return false;
    KDR7Channel spigot = channel;
    // Left uninitialised on purpose of the call below: it is read only when GetEveryFrameServices
    // reports success.
    KDR7EveryFrameTaskMode mode;
    // In this mode VPIDs and timecodes are taken for channel index 2 whatever channel is
    // converted; the raster still comes from the channel passed in.
    if (card.GetEveryFrameServices(mode) && uint32_t(mode) == 1)
        spigot = KDR7Channel(2);
    KDR7Buffer& f1 = transfer.acANCBuffer;
    KDR7Buffer& f2 = transfer.acANCField2Buffer;

    // On the QoIP 2110 models each field's buffer is its RTP region followed
    // by its monitor region, which carries the same packets in the card's
    // format for the SDI monitor output.
    const bool qoip = IsQoIP2110(card.GetDeviceID());
    KDR7Buffer rtp1, rtp2, mon1, mon2;
    if (qoip) {
        // The results of the four reads are not tested. Offsets that stay 0 give zero lengths,
        // which Part turns into empty views.
        uint32_t o1 = 0, o2 = 0, m1 = 0, m2 = 0;
        card.GetAncRegionOffsetFromBottom(o1, KDR7_AncRgn_Field1);
        card.GetAncRegionOffsetFromBottom(o2, KDR7_AncRgn_Field2);
        card.GetAncRegionOffsetFromBottom(m1, KDR7_AncRgn_MonField1);
        card.GetAncRegionOffsetFromBottom(m2, KDR7_AncRgn_MonField2);
        // Offsets count back from the frame's end, so a region's length is its offset minus the
        // next one. With o1 = 0x8000, m1 = 0x6000 and o2 = 0x4000, f1 holds 0x2000 RTP bytes, then
        // 0x2000 monitor bytes. The comparisons keep the unsigned differences from wrapping.
        if (o1 >= m1) {
            Part(rtp1, f1, 0, o1 - m1);
            if (m1 >= o2)
                Part(mon1, f1, o1 - m1, m1 - o2);
        }
        if (o2 >= m2) {
            Part(rtp2, f2, 0, o2 - m2);
            // The second monitor region is the last one and runs to the bottom, so its length is
            // the offset m2 itself.
            Part(mon2, f2, o2 - m2, m2);
        }
    }

    ZUKAncillaryList list;
    if (!f1.IsNULL() || !f2.IsNULL()) {
        if (ZUKAncillaryList::SetFromDeviceAncBuffers(f1, f2, list, 0) < 0)
            return false;
    }
    // Becomes true when a field arrives in the card's format or a packet is inserted. While it
    // stays false the caller's payloads are left as they came.
    bool needsRTP = false;
    if (!list.IsEmpty()) {
        const bool rtpF1 = ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(f1);
        const bool rtpF2 = ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(f2);
        // With RTP in both fields one call can fill both monitor views. Otherwise the fields are
        // handled one by one, since one may hold RTP and the other the card's format.
        if (qoip && rtpF1 && rtpF2) {
            list.GetTransmitData(mon1, mon2, r.progressive, r.f2StartLine);
        } else {
            struct Field {
                KDR7Buffer& buffer;
                KDR7Buffer& monitor;
                bool rtp;
                bool first;
            };
            const Field fields[2] = {{f1, mon1, rtpF1, true}, {f2, mon2, rtpF2, false}};
            for (const Field& f : fields) {
                if (f.buffer.IsNULL())
                    continue;
                if (!f.rtp) {
                    needsRTP = true;
                    // The bytes are already in the monitor's format and can be copied as they are.
                    // This must precede the RTP encoding, which overwrites the start of the same
                    // buffer. memmove is used because source and monitor view share that buffer
                    // and may overlap.
                    if (qoip && !f.monitor.IsNULL())
                        std::memmove(f.monitor.GetHostPointer(), f.buffer.GetHostPointer(),
                                     std::min(f.monitor.GetByteCount(), f.buffer.GetByteCount()));
                } else if (qoip) {
                    // An empty buffer takes the other field's place, so that this call fills one
                    // monitor view and leaves the other field to its own pass.
                    KDR7Buffer none;
                    if (f.first)
                        list.GetTransmitData(f.monitor, none, r.progressive, r.f2StartLine);
                    else
                        list.GetTransmitData(none, f.monitor, r.progressive, r.f2StartLine);
                }
            }
        }
    }
    if (log.active()) {
        std::ostringstream text;
        list.Print(text, true);
        log(kDebug, "ORIG: " + text.str());
    }

    if (AddVPIDs(card, list, r, spigot, log, true))
        needsRTP = true;

    const KDR7Buffer& codes = transfer.acOutputTimeCodes;
    if (HasTimecodePacket(list)) {
        if (log.active())
            log(kDebug, "ATC and/or VITC packet(s) already provided, won't insert any here");
    } else if (codes.IsNULL() || codes.GetByteCount() == 0) {
        if (log.active())
            log(kWarning, "Cannot insert ATC/VITC -- Xfer struct has no acOutputTimeCodes array!");
    } else {
        // An entry is three 32-bit words, 12 bytes. A 324-byte array therefore holds 27 entries,
        // indexes 0 to 26.
        const u32 entries = codes.GetByteCount() / 12;
        const uint32_t* words = static_cast<const uint32_t*>(codes.GetHostPointer());
        for (KDR7TCIndex index : GetTCIndexesForSDIConnector(spigot)) {
            // A shorter array is accepted: connector indexes beyond its end are skipped instead of
            // read.
            if (uint32_t(index) >= entries)
                continue;
            // The words are in the order DBB, low, high; index 5 reads words 15, 16 and 17.
            const KDR7_RP188 value(words[3 * index], words[3 * index + 1], words[3 * index + 2]);
            if (value.IsValid() && AddATC(list, r, uint32_t(index), value))
                needsRTP = true;
        }
    }

    if (!needsRTP)
        return true;  // the buffers stay as they are
    list.SetAllowMultiRTPTransmit(uint32_t(transfer.acTransferStatus.acState) == 7);
    // The QoIP models encode into the RTP views alone, so the monitor bytes behind them survive.
    // Other devices give the whole field buffers to the encoder.
    if (qoip)
        return list.GetIPTransmitData(rtp1, rtp2, r.progressive, r.f2StartLine) == ZUK_STATUS_SUCCESS;
    return list.GetIPTransmitData(f1, f2, r.progressive, r.f2StartLine) == ZUK_STATUS_SUCCESS;
}

// Counterpart of ToXferBuffers for plain buffers: it has no monitor regions and no timecode array,
// so timecodes come from the card's RP 188 registers and VPIDs from the channel itself.
bool ToBuffers(CKDR7Card& card, KDR7Channel channel, KDR7Buffer& f1, KDR7Buffer& f2)
{
    const Log log(card, "S2110DeviceAncToBuffers", ZUK_DebugUnit_Anc2110Xmit);
    Raster r;
    if (!CommonStart(card, channel, r))
        return false;
    ZUKAncillaryList list;
    if (!f1.IsNULL() || !f2.IsNULL()) {
        if (ZUKAncillaryList::SetFromDeviceAncBuffers(f1, f2, list, 0) < 0)
            return false;
    }
    // The card's anc regions hold RTP payloads on a 2110 device: packets given
    // in the card's own format are always re-encoded, never written as they are.
    bool needsRTP = !list.IsEmpty() &&
                    (ZUKAncillaryList::BufferHasVURUData(f1) || ZUKAncillaryList::BufferHasVURUData(f2));
    if (AddVPIDs(card, list, r, channel, log, false))
        needsRTP = true;
    if (HasTimecodePacket(list)) {
        if (log.active())
            log(kDebug, "ATC and/or VITC packet(s) already provided, won't insert any here");
    } else if (KDR7DeviceHasBiDirectionalSDI(card.GetDeviceID()) && KDR7DeviceCanDoStackedAudio(card.GetDeviceID())) {
        KDR7_RP188 value;
        // A single register value serves the connector's whole index list, so the same time may go
        // out as several ATC types.
        if (card.GetRP188Data(channel, value) && value.IsValid())
            for (KDR7TCIndex index : GetTCIndexesForSDIConnector(channel))
                if (AddATC(list, r, uint32_t(index), value))
                    needsRTP = true;
    }
    if (!needsRTP)
        return true;  // the buffers stay as they are
    return list.GetIPTransmitData(f1, f2, r.progressive, r.f2StartLine) == ZUK_STATUS_SUCCESS;
}

// `received` collects the timecode indexes that an ATC packet filled.
bool FromXferBuffersImpl(CKDR7Card& card, KDR7Channel channel, VIREROROVERUZ_TRANSFER& transfer,
                         std::set<KDR7TCIndex>& received)
{
    const Log log(card, "S2110DeviceAncFromXferBuffers", ZUK_DebugUnit_Anc2110Rcv);
    Raster r;
    if (!CommonStart(card, channel, r))
        return false;
    // A progressive frame has no second field, so no field 2 line is passed to GetTransmitData at
    // the end.
    if (r.progressive)
        r.f2StartLine = 0;
    ZUKAncillaryList list;
    if (!transfer.acANCBuffer.IsNULL() || !transfer.acANCField2Buffer.IsNULL()) {
        if (ZUKAncillaryList::SetFromDeviceAncBuffers(transfer.acANCBuffer, transfer.acANCField2Buffer, list, 0) <
            0)
            return false;
    }
    // Zero means that no VPID was received for that link; the valid bits below are derived from
    // this.
    uint32_t vpidA = 0, vpidB = 0;
    const TimecodeFormat tcFormat = kRateTCFormat[r.rate];
    for (u32 i = 0; i < list.CountAncillaryData(); ++i) {
        ZUKAncillaryData* p = list.GetAncillaryDataAtIndex(i);
        if (!p)
            continue;
        if (IsVPID(*p)) {
            // The count is checked before the four payload bytes are read. When a link's VPID
            // occurs twice, as with one per field, the later packet wins.
            if (p->GetDC() != 4 || p->GetLocationHorizOffset() != kVPIDHorizOffset)
                continue;
            const u8* b = p->GetPayloadData();
            const uint32_t v = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
            (p->GetLocationDataStream() == ZUKAncDataStream_2 ? vpidB : vpidA) = v;
        } else if (p->GetAncillaryDataType() == ZUKAncDataType_Timecode_ATC) {
            ZUKAncillaryData_Timecode_ATC atc(p);
            // Building the ATC object from a generic packet leaves its digits and DBB bytes at
            // zero; this call fills them, so it must come before the type and time are queried.
            atc.ParsePayloadData();
            ZUKAncillaryData_Timecode_ATC_DBB1PayloadType type = ZUKAncillaryData_Timecode_ATC_DBB1PayloadType(0xFF);
            atc.GetDBB1PayloadType(type);
            KDR7TCIndex index;
            if (type == ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_LTC)
                index = KDR7ChannelToTimecodeIndex(channel, true, false);
            else if (type == ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC1)
                index = KDR7ChannelToTimecodeIndex(channel, false, false);
            else if (type == ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC2)
                index = KDR7ChannelToTimecodeIndex(channel, false, true);
            else
                continue;
            // Limits the slot number to the range 0-26 before it is used for the frame stamp.
            if (uint32_t(index) > 26)
                continue;
            bool drop = false;
            atc.GetDropFrameFlag(drop, ZUKAncillaryData_Timecode::GetTimecodeFormatFromTimeBase(r.timeBase));
            ZUKTimeCode tc;
            // GetTimecode gets a copy of the time base, so r.timeBase stays unchanged for the
            // packets that follow.
            ZUKTimeBase tb = r.timeBase;
            atc.GetTimecode(tc, tb);
            std::string text;
            tc.QueryString(text, r.timeBase, drop);
            CRP188 rp(text, tcFormat);
            rp.SetDropFrame(drop);
            KDR7_RP188 value;
            // The index is recorded only after the stamp has accepted the value; FromBuffers
            // relies on this set to know which slots hold a received time.
            if (rp.GetRP188Reg(value) && transfer.acTransferStatus.acFrameStamp.SetInputTimecode(index, value))
                received.insert(index);
        } else if (p->GetAncillaryDataType() == ZUKAncDataType_Timecode_VITC && log.active()) {
            log(kWarning, "Skipped VITC packet: " + p->AsString(16));
        }
    }
    if (log.active()) {
        std::map<KDR7TCIndex, KDR7_RP188> timecodes;
        if (transfer.acTransferStatus.acFrameStamp.GetInputTimeCodes(timecodes, channel, true) && !timecodes.empty()) {
            std::ostringstream text;
            text << "Channel" << (uint32_t(channel) + 1) << " timecodes: " << timecodes;
            log(kDebug, text.str());
        }
        if (vpidA || vpidB) {
            char text[96];
            std::snprintf(text, sizeof text, "WriteSDIInVPID chan=%u VPIDa=0x%04X VPIDb=0x%04X",
                          unsigned(channel) + 1, unsigned(vpidA), unsigned(vpidB));
            log(kDebug, text);
        }
    }
    // With no VPID received the VPID registers are not written; the valid bits below are still
    // cleared to show that none is present.
    if (vpidA || vpidB)
        card.WriteSDIInVPID(channel, vpidA, vpidB);
    if (uint32_t(channel) <= 7) {
        const uint32_t reg = kSDIInStatusBase + 8 * uint32_t(channel);
        // Mask and shift confine the write to one bit, so the other status bits in the register
        // are kept.
        card.WriteRegister(reg, vpidA ? 1 : 0, kVPIDAValidBit, 20);
        card.WriteRegister(reg, vpidB ? 1 : 0, kVPIDBValidBit, 21);
    }
    // Last step: the RTP payloads in the transfer's buffers are replaced by the parsed packets in
    // the card's own format.
    return list.GetTransmitData(transfer.acANCBuffer, transfer.acANCField2Buffer, r.progressive, r.f2StartLine) ==
           ZUK_STATUS_SUCCESS;
}

// The set of received indexes matters to FromBuffers alone and is dropped here, because the caller
// reads the times from the transfer's frame stamp.
bool FromXferBuffers(CKDR7Card& card, KDR7Channel channel, VIREROROVERUZ_TRANSFER& transfer)
{
    std::set<KDR7TCIndex> received;
    return FromXferBuffersImpl(card, channel, transfer, received);
}

// Runs the transfer version on a local transfer, then moves the received timecodes from its frame
// stamp to the card's registers.
bool FromBuffers(CKDR7Card& card, KDR7Channel channel, KDR7Buffer& f1, KDR7Buffer& f2)
{
    // The conversion works on copies: the caller's buffers keep their payloads.
    VIREROROVERUZ_TRANSFER local;
    // a copy that cannot be had fails the conversion: nothing is parsed from memory not held
    if ((!f1.IsNULL() && !local.acANCBuffer.CopyFrom(f1.GetHostPointer(), f1.GetByteCount())) ||
        (!f2.IsNULL() && !local.acANCField2Buffer.CopyFrom(f2.GetHostPointer(), f2.GetByteCount())))
        return false;
    const Log log(card, "S2110DeviceAncFromBuffers", ZUK_DebugUnit_Anc2110Rcv);
    std::set<KDR7TCIndex> received;
    if (!FromXferBuffersImpl(card, channel, local, received)) {
        log(kError, "S2110DeviceAncFromXferBuffers failed");
        return false;
    }
    std::map<KDR7TCIndex, KDR7_RP188> timecodes;
    if (!local.acTransferStatus.acFrameStamp.GetInputTimeCodes(timecodes, channel, true)) {
        log(kError, "GetInputTimeCodes failed");
        return false;
    }
    // Only timecodes that arrived reach the registers: the stamp's other
    // slots of the channel hold no time and must not overwrite them.
    for (const auto& entry : timecodes)
        if (received.count(entry.first))
            card.SetRP188Data(channel, entry.second);
    return true;
}

// The initialisers are positional, so their order must match the converter structure. The object
// has static lifetime, which keeps the installed pointer valid while the program runs.
const KDR7S2110AncConverter kConverter = {ToXferBuffers, ToBuffers, FromXferBuffers, FromBuffers};

}  // namespace

// C linkage gives the function an unmangled symbol name.
extern "C" const KDR7S2110AncConverter* ZUKAncS2110CardConverter()
{
    return &kConverter;
}

bool ZUKAncInstallS2110Converter()
{
    KDR7SetS2110AncConverter(&kConverter);
    // Reads the setting back instead of assuming success, so true means that this converter is the
    // one now registered.
    return KDR7GetS2110AncConverter() == &kConverter;
}

void ZUKAncRemoveS2110Converter()
{
    // A converter that someone else installed in the meantime is left in place.
    if (KDR7GetS2110AncConverter() == &kConverter)
        KDR7SetS2110AncConverter(nullptr);
}
