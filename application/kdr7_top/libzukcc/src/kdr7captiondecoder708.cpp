// SMPTE 334 caption decoder.
#include "kdr7captiondecoder708.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sstream>

#include "kdr7cctextformat.h"
#include "kdr7enumstrings.h"
#include "kdr7smpteancdata.h"
#include "system/zukatomic.h"
#include "system/zukdebug.h"

namespace {
const char* const kSrcFile = "libzukcc/src/kdr7captiondecoder708";
volatile uint32_t gInstanceTally = 0;
// Read with the low two bits of a triplet's first byte, so only the indexes 0 to 3 are reached.
const char* const kCCTypeNames[9] = {"608F1", "608F2", "Cont708CCP", "New708CCP", "4", "5", "6", "7", "8"};

using kdr7cctext::Hex2;

// Asked before a hex dump is built, so that the string work is spent only when the debug unit is
// active.
bool DebugActive() { return ZUKDebug::IsActive(ZUK_DebugUnit_CC708Decode); }
}  // namespace

void KDR7_CC708CDP::Zero() {
  cdpIdentifier[0] = cdpIdentifier[1] = 0;
  cdpLength = cdpFrameRate = flags = 0;
  headerSequence = 0;
  std::memset(timeCode, 0, sizeof(timeCode));
  ccData.Zero();
  serviceInfo.Zero();
  footerId = 0;
  footerSequence = 0;
  checksum = 0;
}

bool CKDR7CaptionDecoder708::Create(CKDR7CaptionDecoder708Ptr& outDecoder) {
  // The caller's old decoder is let go first, so a failed allocation leaves a null pointer in
  // outDecoder together with the false result.
  outDecoder = static_cast<CKDR7CaptionDecoder708*>(nullptr);
  outDecoder = new (std::nothrow) CKDR7CaptionDecoder708();
  return outDecoder.Get() != nullptr;
}

// With 0x8000 as the previous number, a first CDP counts as contiguous only if it is numbered
// 0x8001; with another number the parser starts by clearing its partly collected state, which is
// empty by then anyway.
CKDR7CaptionDecoder708::CKDR7CaptionDecoder708()
    : CKDR7CaptionLogConfig(""),
      mRawVancByteCount(0),
      mCaptionChannelPacketSize(0),
      mPrevSequenceNumber(0x8000),
      mDisplayChannel(KDR7_CC608_CC1),
      mCurrentPacketInfoIndex(0),
      mField1DataQueue(KDR7_CC608_Field1),
      mField2DataQueue(KDR7_CC608_Field2) {
  mCC608FrameData = CaptionData(0xFF, 0xFF, 0xFF, 0xFF);
  mCC608FrameData.f1Present = mCC608FrameData.f2Present = mCC608FrameData.f3024Present = false;
  std::memset(mRawVancData, 0, sizeof(mRawVancData));
  std::memset(mCaptionChannelPacket, 0, sizeof(mCaptionChannelPacket));
  std::memset(static_cast<void*>(mCaptionChannelPacketInfo), 0, sizeof(mCaptionChannelPacketInfo));
  // The label must be set before Reset, which already logs with it. The number tells the instances
  // of one process apart.
  SetLogLabel("CaptionDecoder708-" + std::to_string(ZUKAtomic::Increment(&gInstanceTally)));
  Reset();
}

CKDR7CaptionDecoder708::~CKDR7CaptionDecoder708() = default;

// Severities used by the callers: 3 for refused input and failed operations, 4 for oddities after
// which parsing goes on, 5 to 7 for tracing.
void CKDR7CaptionDecoder708::Report(int severity, int line, const char* operation, const std::string& text) const {
  ZUKDebug::Report(ZUK_DebugUnit_CC708Decode, severity, kSrcFile, line,
                   GetLogLabel() + ":  " + operation + ":  " + text);
}

// The mask is passed on to both service tables and each service, so that one call changes the
// logging of the whole decoder. The result is that of the decoder's own base class alone.
uint64_t CKDR7CaptionDecoder708::SetLogMask(uint64_t mask) {
  mCompleteServiceInfo.CKDR7CaptionLogConfig::SetLogMask(mask);
  mIncomingServiceInfo.CKDR7CaptionLogConfig::SetLogMask(mask);
  for (auto& service : mServices) service.SetLogMask(mask);
  return CKDR7CaptionLogConfig::SetLogMask(mask);
}

// Returns queues, services, packet slots and service tables to their start state. The raw CDP
// bytes, the previous sequence number, the last 608 pairs, the counters and the display channel
// keep their values.
void CKDR7CaptionDecoder708::Reset() {
  mField1DataQueue.Flush();
  mField2DataQueue.Flush();
  // The used bits are read here and must be cleared only afterwards. UpdateServiceInfo below may
  // set some again, where a service's number differs from the freshly initialised table.
  for (int j = 0; j < kNumServices; ++j)
    if ((mUsedServices >> j) & 1) mServices[j].Reset();
  mUsedServices = 0;
  ClearAllCaptionChannelPacketInfo();
  mCDPData.Zero();
  mCompleteServiceInfo.InitAllServiceInfo();
  mIncomingServiceInfo.InitAllServiceInfo();
  UpdateServiceInfo();
  Report(5, __LINE__, "Reset", "Decoder reset");
}

// Each counter is read on its own, so while another thread is parsing the three values need not
// belong to the same moment. A CDP with both kinds of damage counts once in each bad counter and
// once in parsed.
CKDR7CaptionDecoder708::Statistics CKDR7CaptionDecoder708::GetStatistics() const {
  Statistics statistics;
  statistics.parsed = mParsedCDPs.load(std::memory_order_relaxed);
  statistics.badChecksum = mBadChecksumCDPs.load(std::memory_order_relaxed);
  statistics.badFooterId = mBadFooterIdCDPs.load(std::memory_order_relaxed);
  return statistics;
}

void CKDR7CaptionDecoder708::ResetStatistics() {
  mParsedCDPs.store(0, std::memory_order_relaxed);
  mBadChecksumCDPs.store(0, std::memory_order_relaxed);
  mBadFooterIdCDPs.store(0, std::memory_order_relaxed);
}

bool CKDR7CaptionDecoder708::SetDisplayChannel(KDR7Line21Channel channel) {
  // The unsigned cast turns negative values into huge ones, so this one comparison accepts exactly
  // 0 to 8.
  if (uint32_t(channel) > 8) return false;
  mDisplayChannel = channel;
  return true;
}

KDR7Line21Channel CKDR7CaptionDecoder708::GetDisplayChannel() const { return mDisplayChannel; }

// ------------------------------------------------------------------ taking a CDP in

bool CKDR7CaptionDecoder708::SetSMPTE334AncData(const uint8_t* data, size_t count) {
  if (!data || count > sizeof(mRawVancData) - 1) {
    // The CDP held before is dropped: a refused CDP never leaves the previous one to be parsed again.
    mRawVancByteCount = 0;
    Report(3, __LINE__, "SetSMPTE334AncData", data ? std::to_string(count) + " exceeds 255" : "NULL buffer pointer");
    return false;
  }
  // An empty buffer is accepted here and replaces the CDP held before; it is the parser that then
  // refuses it as too short.
  if (count) std::memcpy(mRawVancData, data, count);
  mRawVancByteCount = count;
  if (DebugActive())
    Report(7, __LINE__, "SetSMPTE334AncData",
           "New Anc data: " + std::to_string(count) + " byte(s): " + HexDump32Bytes(data, count, 32));
  return true;
}

bool CKDR7CaptionDecoder708::SetSMPTE334AncData(const uint16_t* words, size_t count) {
  if (!words || count > sizeof(mRawVancData) - 1) {
    mRawVancByteCount = 0;
    Report(3, __LINE__, "SetSMPTE334AncData", words ? std::to_string(count) + " exceeds 255" : "NULL buffer pointer");
    return false;
  }
  // Ancillary words carry parity above bit 7, and only the low eight bits are kept: 0x296 is
  // stored as 0x96.
  for (size_t i = 0; i < count; ++i) mRawVancData[i] = uint8_t(words[i] & 0xFF);
  mRawVancByteCount = count;
  if (DebugActive())
    Report(7, __LINE__, "SetSMPTE334AncData",
           "New Anc data: " + std::to_string(count) + " byte(s): " + HexDump32Bytes(mRawVancData, count, 32));
  return true;
}

// Hands out the decoder's own buffer, not a copy: the bytes change with the next
// SetSMPTE334AncData or frame search.
bool CKDR7CaptionDecoder708::GetSMPTE334AncData(const uint8_t*& data, size_t& count) const {
  data = mRawVancData;
  count = mRawVancByteCount;
  return true;
}

// ------------------------------------------------------------------ parsing

bool CKDR7CaptionDecoder708::ParseSMPTE334AncPacket() {
  bool flag = false;
  return ParseSMPTE334AncPacket(flag);
}

// Checks the stored CDP as a whole, then lets one index run through the time code, cc_data and
// service info sections in that order, each moving it past what it has read. Packets completed on
// the way are passed to the services at the end. False means the CDP was refused as a whole or one
// of its sections was cut short.
bool CKDR7CaptionDecoder708::ParseSMPTE334AncPacket(bool&) {
  const char* op = "ParseSMPTE334AncPacket";
  const uint8_t* b = mRawVancData;
  const size_t n = mRawVancByteCount;
  // Shorter than its header and footer, a CDP would be read outside its bytes: refused like
  // one with a bad identifier.
  if (n < kMinimumCDPBytes) {
    Report(3, __LINE__, op, std::to_string(n) + "-byte CDP too short -- ignoring frame");
    return false;
  }
  if (b[0] != 0x96 || b[1] != 0x69) {
    Report(3, __LINE__, op, "Bad ccsvcinfo_id: " + Hex2(b[0]) + " " + Hex2(b[1]) + " -- ignoring frame");
    return false;
  }
  // Both numbers are stored high byte first: 0x01 0x2C is 300. The footer is the last four bytes:
  // identifier, two sequence bytes, checksum.
  const uint16_t H = uint16_t(b[5] << 8 | b[6]);
  const uint16_t F = uint16_t(b[n - 3] << 8 | b[n - 2]);
  if (H != F) {
    Report(3, __LINE__, op,
           "Header and Footer sequence numbers (" + std::to_string(H) + ", " + std::to_string(F) +
               ") don't match: " + Hex2(b[0]) + " " + Hex2(b[1]) + " :: " + Hex2(b[n - 3]) + " " + Hex2(b[n - 2]) +
               " -- ignoring frame");
    return false;
  }
  // The footer's identifier and the checksum are not needed to read the CDP, which is used
  // as it is; a mismatch is counted and logged so that a damaged stream shows.
  mParsedCDPs.fetch_add(1, std::memory_order_relaxed);
  // The sum runs modulo 256 over all bytes including the checksum, and an intact CDP gives 0: if
  // the other bytes add up to 0x1F0, the checksum is 0x10.
  uint8_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum = uint8_t(sum + b[i]);
  const bool badFooterId = b[n - 4] != 0x74;
  if (badFooterId) mBadFooterIdCDPs.fetch_add(1, std::memory_order_relaxed);
  if (sum != 0) mBadChecksumCDPs.fetch_add(1, std::memory_order_relaxed);
  if ((badFooterId || sum != 0) && ZUKDebug::IsActive(ZUK_DebugUnit_CC708Decode)) {
    std::string what;
    if (badFooterId) what = "footer id " + Hex2(b[n - 4]) + " != 74";
    if (sum != 0) what += std::string(what.empty() ? "" : ", ") + "checksum " + Hex2(b[n - 1]) + " leaves byte sum " + Hex2(sum);
    Report(4, __LINE__, op, "Damaged CDP " + std::to_string(H) + ": " + what + " -- used as it is");
  }
  // The cast makes 65535 followed by 0 contiguous. After a gap, a half-filled packet or a partly
  // collected service table would be continued with data that does not belong to it, so both are
  // dropped; the last complete service table stays in use.
  if (H != uint16_t(mPrevSequenceNumber + 1)) {
    ClearAllCaptionChannelPacketInfo();
    mIncomingServiceInfo.InitAllServiceInfo();
    Report(4, __LINE__, op,
           "New frame " + std::to_string(H) + " discontiguous with prior frame " + std::to_string(mPrevSequenceNumber));
  }
  // The sections begin right behind the header, whose last two bytes are the sequence number at 5
  // and 6.
  size_t index = 7;
  ParseSMPTE334CCTimeCodeSection(index);
  if (!ParseSMPTE334CCDataSection(index)) return false;
  if (!ParseSMPTE334CCServiceInfoSection(index)) return false;
  const bool result = ParseAllCaptionChannelPackets();
  // Stored only once the sections have been read. If 41 was parsed and 42 fails in a section, 43
  // is still compared with 41, counts as discontiguous, and clears what 42 left half done.
  mPrevSequenceNumber = H;
  return result;
}

bool CKDR7CaptionDecoder708::ParseSMPTE334CCTimeCodeSection(size_t& index) {
  // The section is skipped, not decoded: its identifier and four more bytes. The index may land
  // beyond the section end, which the next two parsers check before they read.
  if (index < SectionEnd() && mRawVancData[index] == 0x71) index += 5;
  return true;
}

// A missing section or one with zero triplets is normal and returns true; false is kept for a
// section that does not fit before the footer.
bool CKDR7CaptionDecoder708::ParseSMPTE334CCDataSection(size_t& index) {
  const char* op = "ParseSMPTE334CCDataSection";
  const uint8_t* b = mRawVancData;
  const size_t n = mRawVancByteCount;
  const size_t end = SectionEnd();
  // Must come before the early returns: packets completed by the previous CDP would otherwise
  // still be in their slots and reach the services a second time.
  ResetCaptionChannelPacketInfoForNewCDP();
  if (index >= end) {
    Report(4, __LINE__, op,
           "No CDP Data -- index " + std::to_string(index) + " past mRawVancByteCount " + std::to_string(n));
    return true;
  }
  if (b[index] != 0x72) {
    Report(4, __LINE__, op, "No CDP Data -- " + Hex2(b[index]) + " != 72KDR7_CC708_CDPDataId");
    return true;
  }
  ++index;
  if (index >= end) {
    Report(3, __LINE__, op,
           std::to_string(n) + "-byte packet too small -- expected at least " + std::to_string(index) + " bytes");
    return false;
  }
  // The low five bits hold the count, at most 31: 0xF4 gives 20 triplets, so 60 bytes follow.
  const size_t c = b[index] & 0x1F;
  ++index;
  if (c == 0) {
    Report(4, __LINE__, op, "Zero cc_data triplets");
    return true;
  }
  // The triplets must lie before the footer: its four bytes are never read as caption data.
  if (index + 3 * c > end) {
    Report(3, __LINE__, op,
           std::to_string(n) + "-byte packet too small, need " + std::to_string(index + 3 * c + 4) + " to process " +
               std::to_string(c) + " cc_data triplets");
    return false;
  }
  // Reached only when there are triplets to read, so after an earlier return the previous 608
  // pairs and packet bytes remain. The flat packet copy starts anew here, while an unfinished
  // packet slot carries over from the last CDP.
  Clear608CaptionData();
  mCaptionChannelPacketSize = 0;
  if (ZUKDebug::IsActive(ZUK_DebugUnit_CC708Decode)) {
    // The text is built only for a reader of the log.
    std::ostringstream text;
    text << c << " triplets processed: ";
    for (size_t t = 0; t < c; ++t) {
      const uint8_t b0 = b[index + 3 * t];
      const bool valid = (b0 & 0x04) != 0;
      text << "[" << t << ": " << (valid ? "valid" : "invalid");
      if (valid) text << " cc_type=" << kCCTypeNames[b0 & 3];
      text << "] ";
    }
    Report(6, __LINE__, op, text.str());
  }
  for (size_t t = 0; t < c; ++t, index += 3) {
    const uint8_t b0 = b[index], b1 = b[index + 1], b2 = b[index + 2];
    // cc_valid alone decides; the marker bits are not looked at.
    const bool valid = (b0 & 0x04) != 0;
    const unsigned type = b0 & 3;
    if (!valid) continue;
    switch (type) {
      case 0:
        mCC608FrameData.f1Present = true;
        mCC608FrameData.f1Byte1 = b1;
        mCC608FrameData.f1Byte2 = b2;
        // 0x80 0x80 is the 608 null pair, zero with odd parity. It shows in the frame data but is
        // not queued. With two field 1 triplets in one CDP the frame data ends up with the second,
        // while the queue receives each that is not null.
        if (b1 != 0x80 || b2 != 0x80) mField1DataQueue.Push608Data(b1, b2, true);
        break;
      case 1:
        mCC608FrameData.f2Present = true;
        mCC608FrameData.f2Byte1 = b1;
        mCC608FrameData.f2Byte2 = b2;
        if (b1 != 0x80 || b2 != 0x80) mField2DataQueue.Push608Data(b1, b2, true);
        break;
      default:
        // Types 2 and 3 both carry packet bytes, and type 3 begins a packet. Its first byte is the
        // packet header: 0x85 means sequence number 2 and 2 * 5 = 10 bytes, header included; a
        // size code of 0 means 128.
        if (type == 3) {
          mCaptionChannelPacketSize = 0;
          StartNewCaptionChannelPacketInfo(b1 >> 6, (b1 & 0x3F) ? 2 * (b1 & 0x3F) : 128);
        }
        // Pairs that no longer fit are left out of the flat copy; the slot below has its own
        // limit.
        if (mCaptionChannelPacketSize + 2 <= sizeof(mCaptionChannelPacket)) {
          mCaptionChannelPacket[mCaptionChannelPacketSize++] = b1;
          mCaptionChannelPacket[mCaptionChannelPacketSize++] = b2;
        }
        // The header byte is stored too, so it becomes data[0] of the slot. Once a packet has its
        // full size, further type 2 bytes are rejected until the next type 3.
        AddCaptionChannelPacketInfoData(b1);
        AddCaptionChannelPacketInfoData(b2);
        break;
    }
  }
  return true;
}

bool CKDR7CaptionDecoder708::ParseSMPTE334CCServiceInfoSection(size_t& index) {
  const uint8_t* b = mRawVancData;
  const size_t end = SectionEnd();
  const size_t s = index;
  // The section is optional: without it the index stays where it is and the result is true.
  if (s >= end || b[s] != 0x73) return true;
  if (s + 1 >= end) return false;
  const uint8_t f = b[s + 1];
  // The low four bits count the seven-byte entries: 0x72 sets the start, change and complete flags
  // and announces 2 entries, 14 bytes.
  const size_t k = f & 0x0F;
  index = s + 2;
  // The entries must lie before the footer: its bytes are never read as service entries.
  if (s + 2 + 7 * k > end) return false;
  // A table may be spread over several CDPs. Only the part with the start flag empties the
  // collecting table; later parts add to it.
  if (f & 0x40) {
    mIncomingServiceInfo.InitAllServiceInfo();
    mIncomingServiceInfo.SetServiceInfoChangeFlag((f & 0x20) != 0);
  }
  for (size_t e = 0; e < k; ++e, index += 7) {
    const uint8_t* entry = b + index;
    // Bit 6 selects the width of the service number: five bits when set, six when clear. 0xE1
    // gives service 1.
    const int number = (entry[0] & 0x40) ? (entry[0] & 0x1F) : (entry[0] & 0x3F);
    mIncomingServiceInfo.InitCCServiceInfo(number);
    mIncomingServiceInfo.SetServiceInfoLanguage(
        number, KDR7_CC708ServiceLanguage(char(entry[1]), char(entry[2]), char(entry[3])));
    mIncomingServiceInfo.SetServiceInfoDigitalCC(number, (entry[4] & 0x80) != 0);
    mIncomingServiceInfo.SetServiceInfoEasyReader(number, (entry[5] & 0x80) != 0);
    mIncomingServiceInfo.SetServiceInfoWideAspect(number, (entry[5] & 0x40) != 0);
    mIncomingServiceInfo.SetServiceInfoActive(number, true);
  }
  // The collected table replaces the one in use only when its last part has arrived, so
  // GetAllServiceInfoPtr does not show a half-collected table.
  if (f & 0x10) {
    mCompleteServiceInfo.CopyAllServiceInfo(*mIncomingServiceInfo.GetAllServiceInfoPtr());
    UpdateServiceInfo();
  }
  return true;
}

bool CKDR7CaptionDecoder708::UpdateServiceInfo() {
  for (int j = 0; j < kNumServices; ++j) {
    const KDR7_CC708ServiceInfo& info = *mCompleteServiceInfo.GetOneServiceInfoPtr(j);
    // The comparison has to come before SetServiceInfo, which hands over the new number. A changed
    // service is marked as used so that the next Reset includes it. The 64-bit one is needed for
    // shifts beyond the width of an int.
    if (info.captionSvcNumber != mServices[j].GetServiceNumber()) mUsedServices |= uint64_t(1) << j;
    mServices[j].SetServiceInfo(info);
  }
  return true;
}

// ------------------------------------------------------------------ 608 data

bool CKDR7CaptionDecoder708::Clear608CaptionData() {
  mCC608FrameData.f1Present = mCC608FrameData.f2Present = mCC608FrameData.f3024Present = false;
  mCC608FrameData.f1Byte1 = mCC608FrameData.f1Byte2 = 0x80;
  mCC608FrameData.f2Byte1 = mCC608FrameData.f2Byte2 = 0x80;
  mCC608FrameData.f3024Byte1 = mCC608FrameData.f3024Byte2 = 0x80;
  return true;
}

// The pairs of the last CDP that had triplets; reading them takes nothing from the queues.
const CaptionData& CKDR7CaptionDecoder708::GetCurrentFrameCC608Data() const { return mCC608FrameData; }

// Takes one pair per field from the queues, so when a CDP brought several pairs for a field, later
// calls deliver the rest. The third pair is not fed by the CDP and is returned as absent.
CaptionData CKDR7CaptionDecoder708::GetCC608CaptionData() {
  CaptionData data;
  data.Clear();
  mField1DataQueue.Pop608Data(data.f1Byte1, data.f1Byte2, data.f1Present);
  mField2DataQueue.Pop608Data(data.f2Byte1, data.f2Byte2, data.f2Present);
  data.f3024Present = false;
  data.f3024Byte1 = data.f3024Byte2 = 0;
  return data;
}

// Points into the decoder and is overwritten by later parsing. After a CDP with several packet
// starts it holds only the bytes from the last start on.
bool CKDR7CaptionDecoder708::GetCaptionChannelPacket(const uint8_t*& data, size_t& count) const {
  data = mCaptionChannelPacket;
  count = mCaptionChannelPacketSize;
  return true;
}

const KDR7_CC708ServiceData* CKDR7CaptionDecoder708::GetAllServiceInfoPtr() const {
  return mCompleteServiceInfo.GetAllServiceInfoPtr();
}

// ------------------------------------------------------------------ service-block queues

bool CKDR7CaptionDecoder708::GetNextServiceBlockInfoFromQueue(size_t service, size_t& blockSize, size_t& dataSize,
                                                              int& serviceNumber, bool& extended) const {
  if (service >= size_t(kNumServices)) return false;
  return mServices[service].PeekNextServiceBlockInfo(blockSize, dataSize, serviceNumber, extended);
}

bool CKDR7CaptionDecoder708::GetNextServiceBlockFromQueue(size_t service, std::vector<uint8_t>& out) {
  // With a service number out of range, out keeps its old content; the data variant below clears
  // it first.
  if (service >= size_t(kNumServices)) return false;
  return mServices[service].PopServiceBlock(out) != 0;
}

bool CKDR7CaptionDecoder708::GetNextServiceBlockDataFromQueue(size_t service, std::vector<uint8_t>& out) {
  out.clear();
  if (service >= size_t(kNumServices)) return false;
  return mServices[service].PopServiceBlockData(out) != 0;
}

// No buffer size is passed, so out must have room for the whole block;
// GetNextServiceBlockInfoFromQueue gives blockSize beforehand.
bool CKDR7CaptionDecoder708::GetNextServiceBlockFromQueue(size_t service, uint8_t* out) {
  if (service >= size_t(kNumServices)) return false;
  return mServices[service].PopServiceBlock(out) != 0;
}

// As above, but the room needed is the dataSize given by GetNextServiceBlockInfoFromQueue.
bool CKDR7CaptionDecoder708::GetNextServiceBlockDataFromQueue(size_t service, uint8_t* out) {
  if (service >= size_t(kNumServices)) return false;
  return mServices[service].PopServiceBlockData(out) != 0;
}

bool CKDR7CaptionDecoder708::GetCDPData(KDR7_CC708CDP* out) const {
  if (!out) return false;
  *out = mCDPData;
  return true;
}

// ------------------------------------------------------------------ caption channel packets

void CKDR7CaptionDecoder708::ClearCaptionChannelPacketInfo(CaptionChannelPacketInfo& info) {
  // Zero status marks a free slot, 1 one being filled, 2 a complete one. The struct must stay
  // plain data, since all its bytes are overwritten.
  std::memset(static_cast<void*>(&info), 0, sizeof(info));
}

void CKDR7CaptionDecoder708::ClearAllCaptionChannelPacketInfo() {
  for (auto& info : mCaptionChannelPacketInfo) ClearCaptionChannelPacketInfo(info);
  mCurrentPacketInfoIndex = 0;
}

// Counts the complete slots from the front, relying on slots being filled in order without gaps.
// Statuses 2, 2, 1 give 2 with inProgress true. Either pointer may be null.
size_t CKDR7CaptionDecoder708::GetNumCompleteCaptionChannelPacketInfo(size_t* count, bool* inProgress) const {
  size_t n = 0;
  while (n < kNumPacketInfos && mCaptionChannelPacketInfo[n].status == 2) ++n;
  if (count) *count = n;
  if (inProgress) *inProgress = n < kNumPacketInfos && mCaptionChannelPacketInfo[n].status == 1;
  return n;
}

void CKDR7CaptionDecoder708::ResetCaptionChannelPacketInfoForNewCDP() {
  const size_t n = GetNumCompleteCaptionChannelPacketInfo(nullptr, nullptr);
  // Tested first, because with all slots complete there is no slot n to look at.
  if (n == kNumPacketInfos) {
    for (auto& info : mCaptionChannelPacketInfo) ClearCaptionChannelPacketInfo(info);
  } else if (mCaptionChannelPacketInfo[n].status == 1) {
    // A packet may continue in the next CDP, so the unfinished one moves to the front: with
    // statuses 2, 2, 1 slot 2 is copied to slot 0, then slots 1 and 2 are cleared.
    if (n > 0) {
      mCaptionChannelPacketInfo[0] = mCaptionChannelPacketInfo[n];
      for (size_t i = 1; i <= n; ++i) ClearCaptionChannelPacketInfo(mCaptionChannelPacketInfo[i]);
    }
  } else {
    for (size_t i = 0; i < n; ++i) ClearCaptionChannelPacketInfo(mCaptionChannelPacketInfo[i]);
  }
  // Slot 0 is now either the unfinished packet, which the next bytes extend, or free.
  mCurrentPacketInfoIndex = 0;
}

void CKDR7CaptionDecoder708::StartNewCaptionChannelPacketInfo(int32_t sequenceNumber, int32_t expectedSize) {
  const char* op = "StartNewCaptionChannelPacketInfo";
  if (mCurrentPacketInfoIndex >= kNumPacketInfos) {
    Report(3, __LINE__, op, "Invalid CaptionChannelPacketInfo index: " + std::to_string(mCurrentPacketInfoIndex));
    return;
  }
  // A packet still open when the next one starts is closed with the bytes it has. Closing moves
  // the index on, which is why it is checked again afterwards.
  CloseCurrentCaptionChannelPacketInfo();
  if (mCurrentPacketInfoIndex >= kNumPacketInfos) {
    Report(3, __LINE__, op, "out of CaptionChannelPacketInfo structs! " + std::to_string(mCurrentPacketInfoIndex));
    return;
  }
  CaptionChannelPacketInfo& info = mCaptionChannelPacketInfo[mCurrentPacketInfoIndex];
  info.status = 1;
  info.packetSize = std::min<int32_t>(expectedSize, int32_t(sizeof(info.data)));
  info.sequenceNumber = sequenceNumber;
  info.byteCount = 0;
}

void CKDR7CaptionDecoder708::CloseCurrentCaptionChannelPacketInfo() {
  if (mCurrentPacketInfoIndex >= kNumPacketInfos) {
    Report(3, __LINE__, "CloseCurrentCaptionChannelPacketInfo",
           "Invalid CaptionChannelPacketInfo index: " + std::to_string(mCurrentPacketInfoIndex));
    return;
  }
  CaptionChannelPacketInfo& info = mCaptionChannelPacketInfo[mCurrentPacketInfoIndex];
  // A free slot is left alone and the index stays, so the first packet of a CDP does not skip a
  // slot.
  if (info.status != 0) {
    info.status = 2;
    ++mCurrentPacketInfoIndex;
  }
}

// Appends one byte to the open packet; false means the byte was dropped because no packet is open
// or there is no room.
bool CKDR7CaptionDecoder708::AddCaptionChannelPacketInfoData(uint8_t byte) {
  const char* op = "AddCaptionChannelPacketInfoData";
  const size_t i = mCurrentPacketInfoIndex;
  if (i >= kNumPacketInfos) {
    Report(3, __LINE__, op, "Invalid CaptionChannelPacketInfo index: " + std::to_string(i));
    return false;
  }
  CaptionChannelPacketInfo& info = mCaptionChannelPacketInfo[i];
  auto name = [i] { return "CaptionChannelPacketInfo[" + std::to_string(i) + "]"; };
  if (info.status != 1) {
    Report(3, __LINE__, op, name() + " is not started! (status = " + std::to_string(info.status) + ")");
    return false;
  }
  if (info.byteCount > 127) {
    Report(3, __LINE__, op, name() + " is full!");
    return false;
  }
  if (info.byteCount >= info.packetSize) {
    Report(3, __LINE__, op, name() + " has exceeded size " + std::to_string(info.packetSize));
    return false;
  }
  info.data[info.byteCount++] = byte;
  // Closing on the last byte, rather than at the next start, lets the packet be parsed with the
  // CDP that completed it.
  if (info.byteCount == info.packetSize) CloseCurrentCaptionChannelPacketInfo();
  return true;
}

bool CKDR7CaptionDecoder708::GetCaptionChannelPacketInfoData(int index, const uint8_t*& data, size_t& count) const {
  // The unsigned cast also refuses negative indexes. For a slot still being filled, count is the
  // number of bytes received so far, not the announced size.
  if (uint32_t(index) >= kNumPacketInfos) return false;
  data = mCaptionChannelPacketInfo[index].data;
  count = size_t(mCaptionChannelPacketInfo[index].byteCount);
  return true;
}

bool CKDR7CaptionDecoder708::ParseAllCaptionChannelPackets() {
  // Stops at the first slot that is not complete; an unfinished packet waits there for the next
  // CDP.
  for (size_t i = 0; i < kNumPacketInfos && mCaptionChannelPacketInfo[i].status == 2; ++i)
    ParseCaptionChannelPacket(&mCaptionChannelPacketInfo[i]);
  return true;
}

bool CKDR7CaptionDecoder708::ParseCaptionChannelPacket(const CaptionChannelPacketInfo* info) {
  if (!info || info->packetSize <= 1) return true;
  const size_t size = std::min<size_t>(size_t(info->packetSize), sizeof(info->data));
  // Byte 0 is the packet header, so the blocks start at 1. A header of 0x23 at position 1 means
  // service 1 with 3 bytes at 2 to 4, and the next header is read at 5.
  for (size_t p = 1; p < size;) {
    const uint8_t h = info->data[p];
    size_t service = h >> 5;
    // Service 0 ends the list of blocks, so zero bytes behind the last block are not taken for
    // data.
    if (service == 0) break;
    size_t start = p + 1;
    // Service 7 announces an extended header whose second byte holds the real number: 0xE4 0x09 is
    // service 9 with 4 bytes, starting two bytes after the header.
    if (service == 7) {
      if (p + 1 >= size) break;
      service = info->data[p + 1] & 0x3F;
      start = p + 2;
    }
    const size_t end = start + (h & 0x1F);
    // A block reaching beyond the packet is dropped with everything behind it; the blocks before
    // it have already been delivered.
    if (end > size) break;
    // Marks the service so that Reset clears it. A block with no bytes is passed on as well.
    mUsedServices |= uint64_t(1) << service;
    mServices[service].ParseInputServiceBlockToLocalQueue(info->data + start, end - start);
    if (end == size) break;
    p = end;
  }
  return true;
}

// ------------------------------------------------------------------ frames

bool CKDR7CaptionDecoder708::FindSMPTE334AncPacketInVideoFrame(const void* frame, KDR7VideoFormat videoFormat,
                                                               KDR7FrameBufferFormat pixelFormat, bool& error) {
  error = false;
  // The old CDP is dropped before the search, so a frame without captions does not lead to the
  // previous one being parsed again.
  std::memset(mRawVancData, 0, sizeof(mRawVancData));
  mRawVancByteCount = 0;
  uint16_t words[CKDR7SMPTEAncData::kMaxPacketWords];
  uint32_t count = 0;
  // 0x61 and 0x01 are the data identifiers of CEA-708 caption packets in SMPTE 334; the search
  // covers the luma channel.
  const bool found = CKDR7SMPTEAncData::FindAnc(0x61, 0x01, static_cast<const uint32_t*>(frame),
                                                kKDR7SMPTEAncChannel_Y, videoFormat, pixelFormat, words, count,
                                                CKDR7SMPTEAncData::kMaxPacketWords, error);
  // Seven words are not CDP bytes: three flag words, two identifiers and the data count in front,
  // the checksum behind. An 80-word packet gives 73 bytes, copied from word 6 on.
  if (found && count >= 7) {
    mRawVancByteCount = count - 7;
    for (size_t j = 0; j < mRawVancByteCount; ++j) mRawVancData[j] = uint8_t(words[6 + j] & 0xFF);
    if (DebugActive())
      Report(7, __LINE__, "FindSMPTE334AncPacketInVideoFrame",
             "New Anc data: " + std::to_string(mRawVancByteCount) + " byte(s): " +
                 HexDump32Bytes(mRawVancData, mRawVancByteCount, 32));
  } else if (!found) {
    Report(3, __LINE__, "FindSMPTE334AncPacketInVideoFrame",
           "FindAnc failed, vf=" + KDR7VideoFormatToString(videoFormat, false) +
               " fbf=" + KDR7FrameBufferFormatToString(pixelFormat, false));
  }
  return found;
}

// For callers that need only the found result; the error flag of the search is not passed on.
bool CKDR7CaptionDecoder708::FindSMPTE334AncPacketInVideoFrame(const void* frame, KDR7VideoFormat videoFormat,
                                                               KDR7FrameBufferFormat pixelFormat) {
  bool error = false;
  return FindSMPTE334AncPacketInVideoFrame(frame, videoFormat, pixelFormat, error);
}
