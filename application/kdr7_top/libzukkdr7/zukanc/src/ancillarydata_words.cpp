// SMPTE 291 packets as 10-bit words in VANC lines: writing a packet's words, setting a
// packet from them, expanding 8-bit VANC lines and finding the packets of one line.
//
// Word layout of one packet (n = data count):
//   0x000 0x3FF 0x3FF DID SDID DC UDW[0..n-1] CS       (n + 7 words)
// DID, SDID, DC and UDW words carry the byte in bits 0-7, its even parity in bit 8 and
// the complement of bit 8 in bit 9. CS bits 0-8 are the sum of bits 0-8 of DID..UDW,
// bit 9 the complement of bit 8.
#include <iomanip>
#include <ostream>
#include <sstream>

#include "ancillarydata.h"
#include "kdr7publicinterface.h"

namespace {
const char* const kSrcFile = "libzukkdr7/zukanc/src/ancillarydata";
const u32 kPacketOverheadWords = 7;

void WordLog(int severity, int line, const std::string& text) {
  AncReport(ZUK_DebugUnit_ZUKAncData, severity, kSrcFile, line, text);
}

std::string HexWord(u32 value, int digits) {
  std::ostringstream oss;
  oss << "0x" << std::hex << std::uppercase << std::setw(digits) << std::setfill('0') << value;
  return oss.str();
}

// One component stream of an 8-bit VANC line: samples at byte `first`, `first + stride`, ...
// written to out[first + k * stride]. Packets are recognised from the first sample on, each
// right after the previous one; the first sample that does not begin a packet ends the search
// and every later sample is widened to 10 bits.
void UnpackStream(const u8* bytes, u32 sampleCount, u32 first, u32 stride, u16* out) {
  const u8* in = bytes + first;
  u16* to = out + first;
  u32 i = 0;
  u32 at = 0;  // i * stride
  while (i < sampleCount) {
    // Search state.
    if (i + 7 < sampleCount && in[at] == 0x00 && in[at + stride] == 0xFF && in[at + 2 * stride] == 0xFF) {
      to[at] = 0x000;
      to[at + stride] = 0x3FF;
      to[at + 2 * stride] = 0x3FF;
      u32 toCome = u32(in[at + 5 * stride]) + 4;
      u32 sum = 0;
      i += 3;
      at += 3 * stride;
      // Packet state.
      while (i < sampleCount) {
        if (toCome > 1) {
          const u16 w = ZUKAncillaryData::AddEvenParity(in[at]);
          to[at] = w;
          sum += w & 0x1FF;
          --toCome;
          ++i;
          at += stride;
        } else {
          u16 cs = u16(sum & 0x1FF);
          if (!(cs & 0x100)) cs |= 0x200;
          to[at] = cs;
          ++i;
          at += stride;
          break;
        }
      }
      continue;
    }
    for (; i < sampleCount; ++i, at += stride) to[at] = u16(in[at] << 2);
  }
}
}  // namespace

ZUKStatus ZUKAncillaryData::GenerateTransmitData(ZUKAncU16Vector& out) {
  ZUKStatus status = GeneratePayloadData();
  const size_t origSize = out.size();
  if (IsDigital() && GetDC() > kMaxDigitalPayload) {
    // One SMPTE 291 packet carries at most 255 user data words: never write a DC that lies.
    status = ZUK_STATUS_RANGE;
  } else if (IsDigital()) {
    try {
      out.push_back(0x000);
      out.push_back(0x3FF);
      out.push_back(0x3FF);
      out.push_back(AddEvenParity(GetDID()));
      out.push_back(AddEvenParity(GetSID()));
      out.push_back(AddEvenParity(u8(GetDC())));
    } catch (const std::exception&) {
      out.resize(origSize);
      status = ZUK_STATUS_MEMORY;
    }
  }
  if (status >= 0) {
    status = GetPayloadData(out, IsDigital());
    if (status >= 0 && IsDigital()) {
      try {
        out.push_back(Calculate9BitChecksum());
      } catch (const std::exception&) {
        status = ZUK_STATUS_MEMORY;
      }
    }
    // A packet whose words could not all be written leaves no header words behind.
    if (status < 0) out.resize(origSize);
  }
  if (status >= 0) {
    if (AncReportActive(ZUK_DebugUnit_ZUKAncData)) {
      std::ostringstream oss;
      oss << "GenerateTransmitData"
          << ":  " << (origSize ? "Appended " : "Generated ") << (out.size() - origSize) << " UWords from "
          << AsString(32) << std::endl
          << out;
      WordLog(kAncSeverityDebug, 814, oss.str());
    }
  } else {
    std::ostringstream oss;
    oss << "GenerateTransmitData"
        << ":  "
        << "Failed: " << ZUKStatusToString(status, false) << ": origSize=" << origSize << ", " << AsString(32);
    WordLog(kAncSeverityError, 816, oss.str());
  }
  return status;
}

ZUKStatus ZUKAncillaryData::SetFromSMPTE334(const u16* words, u32 wordCount, const ZUKAncDataLoc& loc) {
  if (!words) return ZUK_STATUS_NULL;
  if (wordCount < kPacketOverheadWords) return ZUK_STATUS_RANGE;
  const u32 n = words[5] & 0xFF;
  if (wordCount < n + kPacketOverheadWords) return ZUK_STATUS_RANGE;
  const ZUKStatus status = AllocDataMemory(n);
  if (status < 0) return status;
  for (u32 i = 0; i < n; ++i) PayloadBytes()[i] = u8(words[6 + i] & 0xFF);
  SetDataCoding(ZUKAncDataCoding_Digital);
  SetDataLocation(loc);
  SetChecksum(u8(words[6 + n] & 0xFF), false);
  SetDID(u8(words[3] & 0xFF));
  SetSID(u8(words[4] & 0xFF));
  return ZUK_STATUS_SUCCESS;
}

bool ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(const void* line, ZUKAncU16Vector& out, u32 pixelCount,
                                                     bool singleStream) {
  // A line that is unpacked writes every word: a reused vector needs no clearing then.
  if (!line || pixelCount < 12 || pixelCount % 4)
    out.assign(size_t(pixelCount) * 2, 0);
  else
    out.resize(size_t(pixelCount) * 2);
  return Unpack8BitYCbCrToU16sVANCLine(line, out.data(), pixelCount, singleStream);
}

bool ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(const void* line, u16* out, u32 pixelCount, bool singleStream) {
  if (!line) {
    WordLog(kAncSeverityError, 1669, std::string("Unpack8BitYCbCrToU16sVANCLine") + ":  " + "NULL/empty YUV8 buffer");
    return false;
  }
  if (pixelCount < 12) {
    WordLog(kAncSeverityError, 1671,
            std::string("Unpack8BitYCbCrToU16sVANCLine") + ":  " + "width in pixels " + std::to_string(pixelCount) +
                " too small (< 12)");
    return false;
  }
  if (pixelCount % 4) {
    WordLog(kAncSeverityError, 1673,
            std::string("Unpack8BitYCbCrToU16sVANCLine") + ":  " + "width in pixels " + std::to_string(pixelCount) +
                " not multiple of 4");
    return false;
  }
  if (!out) return false;
  const u8* bytes = static_cast<const u8*>(line);
  if (singleStream) {
    UnpackStream(bytes, pixelCount * 2, 0, 1, out);
  } else {
    UnpackStream(bytes, pixelCount, 0, 2, out);  // chroma
    UnpackStream(bytes, pixelCount, 1, 2, out);  // luma
  }
  return true;
}

bool ZUKAncillaryData::VANCLine8BitBeginsWithPacket(const void* line, u32 pixelCount, bool singleStream) {
  if (!line || pixelCount < 12) return true;  // let the unpacker report it
  const u8* b = static_cast<const u8*>(line);
  if (singleStream) return b[0] == 0x00 && b[1] == 0xFF && b[2] == 0xFF;
  return (b[0] == 0x00 && b[2] == 0xFF && b[4] == 0xFF) || (b[1] == 0x00 && b[3] == 0xFF && b[5] == 0xFF);
}

bool ZUKAncillaryData::GetAncPacketsFromVANCLine(const ZUKAncU16Vector& line, AncChannelSearchSelect select,
                                                 std::vector<ZUKAncU16Vector>& packets, ZUKAncU16Vector& wordOffsets) {
  packets.clear();
  wordOffsets.clear();
  const std::string prefix = std::string("GetAncPacketsFromVANCLine") + ":  ";
  if (u32(select) > 2) {
    WordLog(kAncSeverityError, 1601, prefix + "Bad search select value " + std::to_string(int(select)));
    return false;
  }
  const u32 W = u32(line.size() > 0xFFFF ? 0xFFFF : line.size());
  if (W < 12) {
    WordLog(kAncSeverityError, 1603, prefix + "UWordSequence size " + std::to_string(W) + " too small");
    return false;
  }
  const u32 start = select == AncChannelSearch_Y ? 1 : 0;
  const u32 stride = select == AncChannelSearch_Both ? 1 : 2;
  for (u32 p = start; p < W - 12; p += stride) {
    if (line[p] != 0x000 || line[p + stride] != 0x3FF || line[p + 2 * stride] != 0x3FF) continue;
    const u16 dcWord = line[p + 5 * stride];
    const u32 T = (dcWord & 0xFF) + kPacketOverheadWords;
    if (W < T) {
      WordLog(kAncSeverityError, 1622,
              prefix + "packet totalCount " + std::to_string(T) + " exceeds max " + std::to_string(W));
      return false;
    }
    if (p + T >= W || u64(p) + u64(T - 1) * stride >= W) {
      if (AncReportActive(ZUK_DebugUnit_ZUKAncData))
        WordLog(
            kAncSeverityDebug, 1629,
            prefix + "past end of line: " + std::to_string(p) + " + " + std::to_string(T) + " >= " + std::to_string(W));
      return false;
    }
    auto word = [&](u32 k) { return line[p + k * stride]; };
    bool failed = false;
    const std::string checkPrefix = std::string("CheckAncParityAndChecksum") + ":  ";
    for (u32 k = 3; k + 2 <= T; ++k) {
      const u16 expected = AddEvenParity(u8(word(k) & 0xFF));
      if (word(k) != expected) {
        WordLog(kAncSeverityError, 1552,
                checkPrefix + "Parity error at word " + std::to_string(k) + ":  got " + HexWord(word(k), 2) +
                    ", expected " + HexWord(expected, 2));
        failed = true;
      }
    }
    const u16 cs = word(T - 1);
    if (((cs >> 8) & 1) == ((cs >> 9) & 1)) {
      WordLog(kAncSeverityError, 1564,
              checkPrefix + "Checksum word error:  got " + HexWord(cs, 2) + ", expected " + HexWord(cs ^ 0x200, 2));
      failed = true;
    }
    u32 sum = 0;
    for (u32 k = 3; k + 2 <= T; ++k) sum += word(k) & 0x1FF;
    if ((cs & 0x1FF) != (sum & 0x1FF)) {
      WordLog(kAncSeverityError, 1575,
              checkPrefix + "Checksum math error:  got " + HexWord(cs & 0x1FF, 2) + ", expected " +
                  HexWord(sum & 0x1FF, 2));
      return false;
    }
    if (failed) return false;
    try {
      ZUKAncU16Vector packet;
      packet.reserve(T);
      for (u32 k = 0; k < T; ++k) packet.push_back(word(k));
      packets.push_back(std::move(packet));
      wordOffsets.push_back(u16(p));
    } catch (const std::exception&) {
      return false;
    }
    if (AncReportActive(ZUK_DebugUnit_ZUKAncData)) {
      std::ostringstream oss;
      oss << prefix << "Found ANC packet in " << AncChannelSearchSelectToString(select, true)
          << ": DID=" << HexWord(word(3), 4) << " SDID=" << HexWord(word(4), 4) << " word=" << p << " DC=" << dcWord
          << " pix=" << (p / stride);
      WordLog(kAncSeverityInfo, 1642, oss.str());
    }
  }
  return true;
}
