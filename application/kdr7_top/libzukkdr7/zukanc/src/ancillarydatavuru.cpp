// One packet in the card's anc-buffer format ("VURU"):
//   0xFF, header byte 2, header byte 3, DID, SDID, DC, DC payload bytes, checksum.
// Header byte 2: bit 7 location valid, bit 6 raw, bit 5 luma, bit 4 HANC, bits 3-0 line bits 10-7.
// Header byte 3: line bits 6-0. Raw (analog) lines travel as pieces of at most 255 samples.
#include <sstream>

#include "ancillarydata.h"

namespace {
// Converts one ancillary packet to and from its VURU byte form. On the way out,
// GenerateTransmitData builds the payload first, asks GetRawPacketSize how many bytes the result
// takes, checks the client buffer against that, and only then writes one frame for digital data or
// a run of frames for raw data. On the way in, InitWithReceivedData resets the object, checks the
// lengths, and fills in the IDs, checksum, location and payload from a single frame. The two
// header byte getters and the receive path share one bit layout, so a change to either side has to
// be made in both.
const char* const kSrcFile = "libzukkdr7/zukanc/src/ancillarydata";
const u32 kVuruHeaderBytes = 6;   // 0xFF, two header bytes, DID, SDID, DC
const u32 kVuruFrameBytes = 7;    // header plus checksum byte
const u32 kVuruPieceMax = 255;

// Splits the byte into its high and low four bits and looks each up, so the result is four
// characters long for any value, such as 0x0A for 10.
std::string HexByte(u8 value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text("0x");
  text += digits[value >> 4];
  text += digits[value & 0xF];
  return text;
}

// The six header bytes of one VURU frame carrying `count` payload bytes.
void PutVuruHeader(u8* out, u8 header2, u8 header3, u8 did, u8 sid, u8 count) {
  out[0] = 0xFF;
  out[1] = header2;
  out[2] = header3;
  out[3] = did;
  out[4] = sid;
  out[5] = count;
}
}  // namespace

u8 ZUKAncillaryData::GetVURUHeaderByte2() const {
  u8 result = 0x80;
  if (GetDataCoding() == ZUKAncDataCoding_Raw) result |= 0x40;
  if (GetLocationDataChannel() == ZUKAncDataChannel_Y) result |= 0x20;
  if (GetLocationHorizOffset() == ZUKAncHorizOffset_AnyHanc) result |= 0x10;
  result |= u8((GetLocationLineNumber() >> 7) & 0x0F);
  return result;
}

u8 ZUKAncillaryData::GetVURUHeaderByte3() const { return u8(GetLocationLineNumber() & 0x7F); }

// Digital packets take one frame, so an empty one still needs 7 bytes. Raw packets with no samples
// succeed with size 0, which GenerateTransmitData then treats as nothing to send. The output is
// zeroed first, so it stays 0 on each failing path.
ZUKStatus ZUKAncillaryData::GetRawPacketSize(u32& packetSize) const {
  packetSize = 0;
  if (IsDigital()) {
    if (GetDC() > kMaxDigitalPayload) {
      // One SMPTE 291 packet carries at most 255 user data words: such a packet cannot be written.
      std::ostringstream oss;
      oss << "GetRawPacketSize" << ":  " << "Illegal packet size " << GetDC() << ", exceeds "
          << kMaxDigitalPayload << ": " << AsString(32);
      AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityError, kSrcFile, 637, oss.str());
      return ZUK_STATUS_RANGE;
    }
    packetSize = GetDC() + kVuruFrameBytes;
    return ZUK_STATUS_SUCCESS;
  }
  if (IsRaw()) {
    const u64 count = GetDC();
    if (!count) return ZUK_STATUS_SUCCESS;
    // Rounds up to whole pieces: 300 samples give (300 + 254) / 255 = 2 pieces, and the total is
    // 300 + 2 * 7 = 314 bytes.
    const u64 pieces = (count + kVuruPieceMax - 1) / kVuruPieceMax;
    const u64 total = count + kVuruFrameBytes * pieces;
    // The sum is kept in 64 bits so that a total too large for the 32-bit result is refused
    // instead of wrapping to a small size.
    if (total > 0xFFFFFFFFull) return ZUK_STATUS_RANGE;
    packetSize = u32(total);
    return ZUK_STATUS_SUCCESS;
  }
  return ZUK_STATUS_FAIL;
}

ZUKStatus ZUKAncillaryData::GenerateTransmitData(u8* buffer, size_t maxBytesIn, u32& packetSize) {
  const u32 maxBytes = maxBytesIn > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(maxBytesIn);
  // Has to run before the size is measured, because the checks and the frame below use the payload
  // as it stands after this call.
  ZUKStatus status = GeneratePayloadData();
  packetSize = 0;
  // Refused rather than written cut to 255 bytes: the receiver would take the
  // cut packet, with a checksum that matches it, for the whole one.
  if (IsDigital() && GetDC() > kMaxDigitalPayload) {
    std::ostringstream oss;
    oss << "GenerateTransmitData" << ":  " << ZUKStatusToString(ZUK_STATUS_RANGE, false) << ": payload of "
        << GetDC() << " bytes exceeds the " << kMaxDigitalPayload << "-byte limit of one packet: " << AsString(32);
    AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityError, kSrcFile, 672, oss.str());
    return ZUK_STATUS_RANGE;
  }
  u32 size = 0;
  // A failed size query is folded into size 0, so it leaves through the same error path as an
  // empty raw packet.
  if (GetRawPacketSize(size) < 0) size = 0;
  if (!size) {
    std::ostringstream oss;
    oss << "GenerateTransmitData" << ":  "
        << "ZUK_STATUS_FAIL: nothing to do -- raw packet size is zero: " << AsString(32);
    AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityError, kSrcFile, 677, oss.str());
    return ZUK_STATUS_FAIL;
  }
  if (!buffer || maxBytes < size) {
    std::ostringstream oss;
    oss << "GenerateTransmitData" << ":  "
        << "ZUK_STATUS_FAIL: " << (buffer ? maxBytes : 0) << "-byte client buffer too small to hold " << size
        << " byte(s): " << AsString(32);
    AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityError, kSrcFile, 682, oss.str());
    return ZUK_STATUS_FAIL;
  }
  if (!IsDigital() && !IsRaw()) {
    std::ostringstream oss;
    oss << "GenerateTransmitData" << ":  "
        << "ZUK_STATUS_FAIL: invalid packet coding (neither Raw nor Digital): " << AsString(32);
    AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityError, kSrcFile, 687, oss.str());
    return ZUK_STATUS_FAIL;
  }

  const u8 header2 = GetVURUHeaderByte2();
  const u8 header3 = GetVURUHeaderByte3();
  if (IsDigital()) {
    const u32 dc = GetDC();  // at most 255, checked above
    PutVuruHeader(buffer, header2, header3, m_DID, m_SID, u8(dc));
    if (dc) status = GetPayloadData(buffer + kVuruHeaderBytes, dc);
    // The checksum follows the last payload byte, at offset 6 + dc. With no payload it lands at
    // offset 6, the last byte of a 7-byte frame.
    buffer[kVuruHeaderBytes + dc] = Calculate8BitChecksum();
  } else {
    const u8* samples = GetPayloadData();
    const u32 count = GetDC();
    // No read past the samples held: a payload shorter than its count fails.
    if (!samples || GetPayloadByteCount() < count) return ZUK_STATUS_FAIL;
    u8* out = buffer;
    for (u32 done = 0; done < count;) {
      // With 300 samples the pieces are 255 and then 45, making frames of 262 and 52 bytes. That
      // adds up to the 314 bytes GetRawPacketSize promised, so the two must split the samples in
      // the same way.
      const u32 piece = (count - done) > kVuruPieceMax ? kVuruPieceMax : (count - done);
      PutVuruHeader(out, header2, header3, m_DID, m_SID, u8(piece));
      for (u32 i = 0; i < piece; ++i) out[kVuruHeaderBytes + i] = samples[done + i];
      out[kVuruHeaderBytes + piece] = m_checksum;  // raw data carry the stored checksum field
      out += piece + kVuruFrameBytes;
      done += piece;
    }
  }
  // Set only after the bytes are written, so a caller sees 0 whenever an earlier return reports
  // failure.
  packetSize = size;
  if (AncReportActive(ZUK_DebugUnit_ZUKAncData)) {
    std::ostringstream oss;
    oss << "GenerateTransmitData" << ":  " << packetSize << " byte(s) generated: " << AsString(32);
    AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityDebug, kSrcFile, 755, oss.str());
  }
  return status;
}

ZUKStatus ZUKAncillaryData::InitWithReceivedData(const u8* data, size_t maxBytesIn, const ZUKAncDataLoc& defaultLoc,
                                                 u32& packetByteCount) {
  const u32 maxBytes = maxBytesIn > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(maxBytesIn);
  // Resets the object before any check, so a rejected buffer leaves no fields of an earlier packet
  // behind.
  Clear();
  if (!data) {
    packetByteCount = 0;
    AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityError, kSrcFile, 541,
              std::string("InitWithReceivedData") + ":  " + "ZUK_STATUS_NULL: NULL pointer");
    return ZUK_STATUS_NULL;
  }
  if (maxBytes < kVuruFrameBytes) {
    // The whole remainder is reported as used up, since too few bytes are left for even an empty
    // frame.
    packetByteCount = maxBytes;
    std::ostringstream oss;
    oss << "InitWithReceivedData" << ":  " << "ZUK_STATUS_RANGE: Buffer size " << maxBytes << " smaller than "
        << kVuruFrameBytes << " bytes";
    AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityError, kSrcFile, 549, oss.str());
    return ZUK_STATUS_RANGE;
  }
  if (data[0] != 0xFF) {
    // A first byte other than 0xFF means no packet here, not an error: the call succeeds with a
    // byte count of 0. Callers need to test that count, as the status alone does not tell this
    // case from a parsed packet.
    packetByteCount = 0;
    if (AncReportActive(ZUK_DebugUnit_ZUKAncData))
      AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityDebug, kSrcFile, 558,
                std::string("InitWithReceivedData") + ":  " + "No data:  First VURU byte is " + HexByte(data[0]) +
                    ", expected 0xFF");
    return ZUK_STATUS_SUCCESS;
  }
  const u32 dc = data[5];
  // The DC byte comes from the buffer, so it is checked before the checksum and payload are read.
  // A DC of 10 needs 17 bytes; the sum can reach at most 262 and cannot overflow.
  if (dc + kVuruFrameBytes > maxBytes) {
    packetByteCount = maxBytes;
    std::ostringstream oss;
    oss << "InitWithReceivedData" << ":  " << "ZUK_STATUS_RANGE: Reported packet size " << dc + kVuruFrameBytes
        << " [bytes] extends past end of buffer " << maxBytes << " by " << (dc + kVuruFrameBytes - maxBytes)
        << " byte(s)";
    AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityError, kSrcFile, 570, oss.str());
    return ZUK_STATUS_RANGE;
  }
  m_DID = data[3];
  m_SID = data[4];
  m_checksum = data[kVuruHeaderBytes + dc];
  // The caller's location is the fallback. When header bit 7 is set, all of it except the link is
  // replaced below.
  m_location.link = defaultLoc.link;
  m_location.stream = defaultLoc.stream;
  m_location.channel = defaultLoc.channel;
  m_location.lineNum = defaultLoc.lineNum;
  m_location.horizOffset = defaultLoc.horizOffset;
  const u8 header2 = data[1];
  if (header2 & 0x80) {
    m_location.stream = ZUKAncDataStream_1;
    m_coding = (header2 & 0x40) ? ZUKAncDataCoding_Raw : ZUKAncDataCoding_Digital;
    m_location.channel = (header2 & 0x20) ? ZUKAncDataChannel_Y : ZUKAncDataChannel_C;
    m_location.horizOffset = (header2 & 0x10) ? ZUKAncHorizOffset_AnyHanc : ZUKAncHorizOffset_AnyVanc;
    // Reverses the split made by the header byte getters: low bits 2 in byte 2 and 27 in byte 3
    // give (2 << 7) | 27 = 283.
    m_location.lineNum = u16((u16(header2 & 0x0F) << 7) | (data[2] & 0x7F));
    SetBufferFormat(ZUKAncBufferFormat_SDI);
  }
  ZUKStatus status = ZUK_STATUS_SUCCESS;
  if (dc) {
    status = AllocDataMemory(dc);
    if (status >= 0)
      for (u32 i = 0; i < dc; ++i) m_payload[i] = data[kVuruHeaderBytes + i];
  }
  // Counts the full frame even if allocating the payload failed, so the position of the next frame
  // is still known; the status carries the failure.
  packetByteCount = dc + kVuruFrameBytes;
  if (AncReportActive(ZUK_DebugUnit_ZUKAncData))
    AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityDebug, kSrcFile, 605,
              std::string("InitWithReceivedData") + ":  " + "Set from VURU buffer OK: " + AsString(32));
  return status;
}

// An empty vector is turned away before the object is reset, and the number of bytes consumed is
// not passed on.
ZUKStatus ZUKAncillaryData::InitWithReceivedData(const ZUKAncByteVector& data, const ZUKAncDataLoc& defaultLoc) {
  if (data.empty()) return ZUK_STATUS_NULL;
  u32 consumed = 0;
  return InitWithReceivedData(data.data(), data.size(), defaultLoc, consumed);
}
