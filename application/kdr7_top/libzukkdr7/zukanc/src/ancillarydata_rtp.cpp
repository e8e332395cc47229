// One ancillary packet inside a SMPTE ST 2110-40 (RFC 8331) RTP payload: a packet header
// word, then DID, SDID, DC, the user data words and the checksum as 10-bit words packed
// back to back, most significant bit first, into 32-bit words; the last word is padded
// with zero bits. Words are network-order elements (see ancillarydata_rtpheaders.h).
#include <iomanip>
#include <ostream>
#include <sstream>

#include "ancillarydata.h"
#include "ancillarydata_rtpheaders.h"
#include "kdr7publicinterface.h"

namespace {
const char* const kSrcFile = "libzukkdr7/zukanc/src/ancillarydata";

std::string Hex(u32 value, int digits) {
  std::ostringstream oss;
  oss << "0x" << std::hex << std::uppercase << std::setw(digits) << std::setfill('0') << value;
  return oss.str();
}

void XmitLog(int severity, int line, const std::string& text) {
  AncReport(ZUK_DebugUnit_Anc2110Xmit, severity, kSrcFile, line, std::string("GenerateTransmitData") + ":  " + text);
}
void RcvLog(int severity, int line, const std::string& text) {
  AncReport(ZUK_DebugUnit_Anc2110Rcv, severity, kSrcFile, line, std::string("InitWithReceivedData") + ":  " + text);
}

// Number of 32-bit words holding `values` 10-bit values.
u32 WordsForValues(u32 values) { return (values * 10 + 31) / 32; }

// Sixteen 10-bit values fill five 32-bit words in 20 steps. Step k handles value gIndexes[k]
// of the group; gShifts[k] and gMasks[k] place its bits in the current word (host order).
// A step with k % 4 == 3 closes the word: its value is split, the high bits end this word
// (shifted right) and the low bits begin the next one in step k + 1 (shifted left).
const u8 gIndexes[20] = {0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12, 13, 14, 15};
const u8 gShifts[20] = {22, 12, 2, 8, 24, 14, 4, 6, 26, 16, 6, 4, 28, 18, 8, 2, 30, 20, 10, 0};
const u32 gMasks[20] = {0xFFC00000, 0x003FF000, 0x00000FFC, 0x00000003, 0xFF000000, 0x00FFC000, 0x00003FF0,
                        0x0000000F, 0xFC000000, 0x03FF0000, 0x0000FFC0, 0x0000003F, 0xF0000000, 0x0FFC0000,
                        0x0003FF00, 0x000000FF, 0xC0000000, 0x3FF00000, 0x000FFC00, 0x000003FF};

bool ClosesWord(u32 step) { return step % 4 == 3; }
}  // namespace

ZUKStatus ZUKAncillaryData::GenerateTransmitData(std::vector<u32>& words) {
  GeneratePayloadData();
  if (!IsDigital()) {
    XmitLog(kAncSeverityWarning, 838, "Analog/raw packet skipped/ignored: " + AsString(32));
    return ZUK_STATUS_SUCCESS;
  }
  if (GetDC() > kMaxDigitalPayload) {
    XmitLog(kAncSeverityError, 840, "Data count exceeds 255: " + AsString(32));
    return ZUK_STATUS_RANGE;
  }
  ZUKAncU16Vector values;
  const size_t origSize = words.size();
  try {
    values.reserve(GetDC() + 4);
    values.push_back(AddEvenParity(GetDID()));
    values.push_back(AddEvenParity(GetSID()));
    values.push_back(AddEvenParity(u8(GetDC())));
  } catch (const std::exception&) {
    return ZUK_STATUS_MEMORY;
  }
  ZUKStatus status = GetPayloadData(values, true);
  if (status < 0) {
    XmitLog(kAncSeverityError, 858, "GetPayloadData failed: " + AsString(32));
    return status;
  }
  try {
    values.push_back(Calculate9BitChecksum());
  } catch (const std::exception&) {
    return ZUK_STATUS_MEMORY;
  }
  if (AncReportActive(ZUK_DebugUnit_Anc2110Xmit)) {
    std::ostringstream oss;
    oss << "From " << values << " " << AsString(32);
    XmitLog(kAncSeverityDebug, 861, oss.str());
  }
  try {
    words.reserve(origSize + 1 + WordsForValues(u32(values.size())));
    words.push_back(ZUKRTPAncPacketHeader(GetDataLocation()).GetULWord());
    const size_t valueCount = values.size();
    const size_t wordsToAdd = WordsForValues(u32(valueCount));
    size_t added = 0;
    u32 word = 0;
    for (size_t group = 0; added < wordsToAdd; group += 16) {
      for (u32 step = 0; step < 20 && added < wordsToAdd; ++step) {
        const size_t pos = group + gIndexes[step];
        const u32 value = pos < valueCount ? u32(values[pos] & 0x3FF) : 0u;
        if (!ClosesWord(step)) {
          word |= (value << gShifts[step]) & gMasks[step];
          continue;
        }
        word |= (value >> gShifts[step]) & gMasks[step];
        words.push_back(ZUKAncHostToNetwork32(word));
        ++added;
        word = 0;
      }
    }
  } catch (const std::exception&) {
    words.resize(origSize);
    return ZUK_STATUS_MEMORY;
  }
  if (AncReportActive(ZUK_DebugUnit_Anc2110Xmit)) {
    std::ostringstream oss;
    oss << (origSize ? "Appended " : "Generated ") << (words.size() - origSize) << " 32-bit words from "
        << AsString(32);
    XmitLog(kAncSeverityDebug, 939, oss.str());
  }
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::InitWithReceivedData(const std::vector<u32>& words, u16& index, bool ignoreChecksum) {
  Clear();
  // The running index is 16 bits: never look at words it cannot address.
  const u32 wordCount = words.size() > 0xFFFF ? 0xFFFF : u32(words.size());
  if (index >= wordCount) {
    RcvLog(
        kAncSeverityError, 953,
        "Index error: [" + std::to_string(index) + "] past end of [" + std::to_string(wordCount) + "] element buffer");
    return ZUK_STATUS_RANGE;
  }
  ZUKRTPAncPacketHeader header;
  if (!header.ReadFromULWordVector(words, index)) {
    RcvLog(kAncSeverityError, 957,
           "ZUKRTPAncPacketHeader::ReadFromULWordVector failed at [" + std::to_string(index) + "]");
    return ZUK_STATUS_FAIL;
  }
  const ZUKAncDataLoc loc = header.AsDataLocation();
  ++index;
  if (index >= wordCount) {
    RcvLog(
        kAncSeverityError, 963,
        "Index error: [" + std::to_string(index) + "] past end of [" + std::to_string(wordCount) + "] element buffer");
    return ZUK_STATUS_RANGE;
  }
  struct Setter {
    ZUKStatus status;
    const char* name;
    int line;
  };
  const Setter setters[] = {
      {SetLocationVideoLink(loc.link), "SetLocationVideoLink", 968},
      {ZUK_STATUS_SUCCESS, "SetLocationDataStream", 971},
      {ZUK_STATUS_SUCCESS, "SetLocationDataChannel", 974},
      {ZUK_STATUS_SUCCESS, "SetLocationHorizOffset", 977},
      {ZUK_STATUS_SUCCESS, "SetLocationLineNumber", 980},
  };
  for (int step = 0; step < 5; ++step) {
    ZUKStatus status = setters[step].status;
    if (step == 1) status = SetLocationDataStream(loc.stream);
    if (step == 2) status = SetLocationDataChannel(loc.channel);
    if (step == 3) status = SetLocationHorizOffset(u16(loc.horizOffset & 0xFFF));
    if (step == 4) status = SetLocationLineNumber(loc.lineNum);
    if (status < 0) {
      RcvLog(kAncSeverityError, setters[step].line,
             std::string(setters[step].name) + " failed, dataLoc: " + ZUKAncDataLocToString(loc));
      return status;
    }
  }

  // Unpack the 10-bit values: DID, SDID, DC, DC user data words, checksum.
  const u32 first = index;
  ZUKAncU16Vector values;
  u32 needed = 4;  // until DC is known
  u32 next = first;  // the word being read
  bool ranOut = false;
  bool lastValueClosedWord = false;
  try {
    values.reserve(259);
    u32 word = ZUKAncNetworkToHost32(words[next]);
    u32 split = 0;  // high bits of a value begun in the previous word
    for (u32 group = 0; values.size() < needed && !ranOut; group += 16) {
      for (u32 step = 0; step < 20 && values.size() < needed; ++step) {
        u32 value = 0;
        lastValueClosedWord = false;
        if (ClosesWord(step)) {
          split = (word & gMasks[step]) << gShifts[step];
          if (++next >= wordCount) {
            // The words end here: what was read of the split value counts as one more value.
            value = split;
            ranOut = true;
          } else {
            word = ZUKAncNetworkToHost32(words[next]);
            if (step != 19) continue;  // the value's low bits follow in the next step
            value = split;
            lastValueClosedWord = true;
          }
        } else {
          value = ((word & gMasks[step]) >> gShifts[step]) | (step > 0 && ClosesWord(step - 1) ? split : 0u);
        }
        values.push_back(u16(value & 0x3FF));
        if (values.size() == 1) SetDID(u8(value));
        if (values.size() == 2) SetSID(u8(value));
        if (values.size() == 3) needed = (value & 0xFF) + 4u;
        if (ranOut) break;
      }
    }
  } catch (const std::exception&) {
    return ZUK_STATUS_MEMORY;
  }
  if (values.size() < 4) {
    std::ostringstream oss;
    oss << "Incomplete/bad packet:";
    if (values.size() > 0)
      oss << " DID=" << Hex(values[0] & 0xFF, 2);
    else
      oss << " NoDID";
    if (values.size() > 1)
      oss << " SID=" << Hex(values[1] & 0xFF, 2);
    else
      oss << " NoSID";
    if (values.size() > 2)
      oss << " DC=" << (values[2] & 0xFF);
    else
      oss << " NoDC";
    oss << " NoCS"
        << " -- only unpacked " << values;
    RcvLog(kAncSeverityError, 1048, oss.str());
    index = u16(next);
    return ZUK_STATUS_FAIL;
  }
  const u32 dc = values[2] & 0xFF;
  const bool complete = values.size() == needed;
  if (AncReportActive(ZUK_DebugUnit_Anc2110Rcv)) {
    std::ostringstream oss;
    const u32 used = ranOut || lastValueClosedWord ? next - first : next + 1 - first;
    oss << "Consumed " << used << " ULWord(s), " << (complete ? "" : "NoCS, ") << "DC=" << dc << ", unpacked "
        << values;
    RcvLog(kAncSeverityDebug, 1051, oss.str());
  }
  // The next packet's header word follows the last word that held bits of this packet
  // (a value that closed its word has already moved on to it).
  index = u16(ranOut || lastValueClosedWord ? next : next + 1);
  if (!complete) {
    // The user data words or the checksum are missing: the packet is refused,
    // also when only the checksum is, and the shortfall counts it. Kept over
    // going on with DC values: the last data word would be taken for the
    // checksum, and with checksum errors ignored a cut packet would pass.
    std::ostringstream oss;
    oss << "Incomplete/bad packet: " << values.size() << " U16s, but missing " << (needed - values.size())
        << " byte(s), expected DC=" << dc << " -- DID=" << Hex(values[0] & 0xFF, 2)
        << " SID=" << Hex(values[1] & 0xFF, 2);
    RcvLog(kAncSeverityError, 1058, oss.str());
    return ZUK_STATUS_FAIL;
  }
  ZUKStatus status = AllocDataMemory(dc);
  if (status < 0) return status;
  for (u32 i = 0; i < dc; ++i) PayloadBytes()[i] = u8(values[3 + i] & 0xFF);
  const u16 received = values[3 + dc];
  SetChecksum(u8(received & 0xFF), false);
  if (u8(received & 0xFF) != Calculate8BitChecksum()) {
    std::ostringstream oss;
    oss << "SetChecksum=" << Hex(received, 3) << " failed, calculated=" << Hex(Calculate9BitChecksum(), 3);
    if (!ignoreChecksum) {
      RcvLog(kAncSeverityError, 1073, oss.str());
      return ZUK_STATUS_FAIL;
    }
    RcvLog(kAncSeverityWarning, 1071, oss.str());
  }
  SetBufferFormat(ZUKAncBufferFormat_RTP);
  if (AncReportActive(ZUK_DebugUnit_Anc2110Rcv)) RcvLog(kAncSeverityDebug, 1076, AsString(64));
  return ZUK_STATUS_SUCCESS;
}
