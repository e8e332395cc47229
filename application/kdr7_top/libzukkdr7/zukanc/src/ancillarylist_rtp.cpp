// A frame's packets as SMPTE ST 2110-40 (RFC 8331) RTP payloads in the card's field anc
// buffers, and the reader of a card anc buffer of either kind (VURU run or RTP payloads).
#include <cstring>
#include <iomanip>
#include <sstream>

#include "ancillarydata_rtpheaders.h"
#include "ancillarydatafactory.h"
#include "ancillarylist.h"
#include "kdr7publicinterface.h"

namespace {
const char* const kSrcFile = "libzukkdr7/zukanc/src/ancillarylist";
const u32 kMaxPacketsPerPayload = 255;  // 8-bit ANC_Count
const u32 kMaxPayloadBytes = 65536;     // the 16-bit Length field
// 16383 words are 65,532 bytes, the largest whole-word payload below kMaxPayloadBytes, so a
// field's words fit the reserved space until a packet overflows it.
const u32 kReservedPayloadWords = 16383;

void ListLog(int group, int severity, int line, const std::string& name, const std::string& text) {
  AncReport(group, severity, kSrcFile, line, name + ": " + text);
}

// The byte count is rounded down to a multiple of 8: a 20-byte buffer has its first 16 bytes
// cleared and keeps its last 4 as they were.
void ZeroWholeGroups(KDR7Buffer& buffer) {
  if (buffer.IsNULL()) return;
  const u32 bytes = buffer.GetByteCount() & ~7u;
  if (bytes) std::memset(buffer.GetHostPointer(), 0, bytes);
}
}  // namespace

//---------------------------------------------------------------------------------------------
// Building and writing payloads

ZUKStatus ZUKAncillaryList::GetRTPPackets(std::vector<std::vector<u32>>& f1Payloads,
                                          std::vector<std::vector<u32>>& f2Payloads, std::vector<u8>& f1Counts,
                                          std::vector<u8>& f2Counts, bool progressive, u32 f2StartLine) {
  static const std::string kName("GetRTPPackets");
  // The outputs pair up by index: entry i of a counts vector is the packet count of payload i.
  // WriteRTPPackets rejects vectors of unequal size.
  f1Payloads.clear();
  f2Payloads.clear();
  f1Counts.clear();
  f2Counts.clear();
  // Index 0 gathers field 1, or the whole frame when progressive, and index 1 gathers field 2.
  // With multi-RTP transmit a vector is emptied after each accepted packet; otherwise it grows
  // through the whole loop.
  std::vector<u32> words[2];
  u32 counters[2] = {0, 0};
  u32 skipped = 0;
  u64 dropped = 0;
  ZUKStatus status = ZUK_STATUS_SUCCESS;
  try {
    words[0].reserve(kReservedPayloadWords);
    if (!progressive) words[1].reserve(kReservedPayloadWords);
  } catch (const std::exception&) {
    return ZUK_STATUS_MEMORY;
  }
  const u32 count = CountAncillaryData();
  for (u32 i = 0; i < count; ++i) {
    ZUKAncillaryData* packet = GetAncillaryDataAtIndex(i);
    if (!packet) return ZUK_STATUS_NULL;
    if (!packet->IsDigital()) {
      if (AncReportActive(ZUK_DebugUnit_ZUKAncList))
        ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityDebug, __LINE__, kName,
                "Skipped Pkt " + std::to_string(i + 1) + " of " + std::to_string(count) + " -- Analog/Raw");
      continue;
    }
    const int field = (!progressive && packet->GetLocationLineNumber() >= f2StartLine) ? 1 : 0;
    // Testing before encoding means the 256th packet of a field is never generated. The cap also
    // keeps the u8 cast of the counter below lossless.
    if (counters[field] >= kMaxPacketsPerPayload) {
      ++skipped;
      if (AncReportActive(ZUK_DebugUnit_ZUKAncList))
        ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityDebug, __LINE__, kName,
                "Skipped pkt " + std::to_string(i + 1) + " of " + std::to_string(count) +
                    (field ? ": F2 RTP pkt count overflow: " : ", F1 RTP pkt count overflow: ") + packet->AsString(16));
      continue;
    }
    // Remembers where this packet starts, so an oversized one can be cut off again without harming
    // the packets before it.
    const size_t before = words[field].size();
    status = packet->GenerateTransmitData(words[field]);
    if (status < 0) {
      const std::string name = ZUKStatusToString(status, false);
      ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityError, __LINE__, kName,
              name + ": Pkt " + std::to_string(i + 1) + " of " + std::to_string(count) +
                  " failed in GenerateTransmitData: " + name);
      // A packet that fails to encode ends the loop with its negative status. That status then
      // keeps the single-payload branch below from publishing a half-built field, while payloads
      // already pushed in multi-RTP mode stay in the outputs.
      break;
    }
    // 16383 words (65,532 bytes) pass and 16384 words (65,536 bytes) do not. The rollback leaves
    // the vector ending on the previous packet, so a later, shorter packet can still fit. An
    // overflow is logged but does not turn the status into a failure.
    if (u64(words[field].size()) * 4 >= kMaxPayloadBytes) {
      dropped += words[field].size() - before;
      words[field].resize(before);
      if (AncReportActive(ZUK_DebugUnit_ZUKAncList))
        ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityDebug, __LINE__, kName,
                "Skipped pkt " + std::to_string(i + 1) + " of " + std::to_string(count) +
                    (field ? ": F2 RTP pkt length overflow: " : ": F1 RTP pkt length overflow: ") +
                    packet->AsString(16));
      continue;
    }
    ++counters[field];
    if (AllowMultiRTPTransmit()) {
      std::vector<std::vector<u32>>& payloads = field ? f2Payloads : f1Payloads;
      std::vector<u8>& counts = field ? f2Counts : f1Counts;
      if (AncReportActive(ZUK_DebugUnit_Anc2110Xmit)) {
        std::ostringstream oss;
        oss << (field ? "F2 pkt " : "F1 pkt ") << counters[field] << ": ";
        PrintULWordsBE(oss, words[field]) << " (BigEndian)";
        ListLog(ZUK_DebugUnit_Anc2110Xmit, kAncSeverityDebug, __LINE__, kName, oss.str());
      }
      try {
        payloads.push_back(words[field]);
        counts.push_back(1);
      } catch (const std::exception&) {
        return ZUK_STATUS_MEMORY;
      }
      // Without this the next payload of the field would repeat the packets already sent, while
      // its count says 1.
      words[field].clear();
    }
  }
  // Single-payload mode pushes one entry per field even when no packet landed there, so an empty
  // field still gets a header with a count of 0. In multi-RTP mode such a field gets no payload at
  // all.
  if (!AllowMultiRTPTransmit() && status >= 0) {
    try {
      f1Payloads.push_back(words[0]);
      f1Counts.push_back(u8(counters[0]));
      f2Payloads.push_back(words[1]);
      f2Counts.push_back(u8(counters[1]));
    } catch (const std::exception&) {
      return ZUK_STATUS_MEMORY;
    }
  }
  // The two totals use different units: skipped counts packets over the count limit, dropped
  // counts the 32-bit words of packets over the length limit.
  if (skipped && dropped)
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityWarning, __LINE__, kName,
            "Overflow: " + std::to_string(skipped) + " pkts skipped, " + std::to_string(dropped) + " U32s dropped");
  else if (dropped)
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityWarning, __LINE__, kName,
            "Data overflow: " + std::to_string(dropped) + " U32s dropped");
  else if (skipped)
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityWarning, __LINE__, kName,
            "Packet overflow: " + std::to_string(skipped) + " pkts skipped");
  if (AncReportActive(ZUK_DebugUnit_Anc2110Xmit)) {
    std::ostringstream f1, f2;
    f1 << "F1 (Content Only): " << f1Payloads;
    f2 << "F2 (Content Only): " << f2Payloads;
    ListLog(ZUK_DebugUnit_Anc2110Xmit, kAncSeverityDebug, __LINE__, kName, f1.str());
    ListLog(ZUK_DebugUnit_Anc2110Xmit, kAncSeverityDebug, __LINE__, kName, f2.str());
  }
  return status;
}

ZUKStatus ZUKAncillaryList::WriteRTPPackets(KDR7Buffer& buffer, u32& byteCount,
                                            const std::vector<std::vector<u32>>& payloads,
                                            const std::vector<u8>& counts, bool isField2, bool progressive) {
  static const std::string kName("WriteRTPPackets");
  // Stays 0 on every error return, since the total is stored only after all payloads have gone
  // through.
  byteCount = 0;
  if (counts.size() != payloads.size()) {
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityError, __LINE__, kName,
            std::to_string(payloads.size()) + " RTP pkt(s) != " + std::to_string(counts.size()) + " anc count(s)");
    return ZUK_STATUS_BAD_PARAM;
  }
  // A null buffer turns the call into a size computation: the same loop advances w but writes
  // nothing, so measured and written sizes follow from one piece of code.
  const bool measureOnly = buffer.IsNULL();
  const size_t n = payloads.size();
  u64 w = 0;
  // k counts from 1, so it serves the log text directly and k == n marks the last payload, the one
  // that carries the end-of-field flag.
  for (size_t k = 1; k <= n; ++k) {
    const std::vector<u32>& payload = payloads[k - 1];
    const std::string suffix = " for RTP pkt " + std::to_string(k) + " of " + std::to_string(n);
    if (u64(payload.size()) * 4 > 0xFFFF) {
      // The Length field cannot describe it: never write a header that lies.
      ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityError, __LINE__, kName,
              "Payload of " + std::to_string(payload.size()) + " U32s exceeds the RTP length field" + suffix);
      return ZUK_STATUS_RANGE;
    }
    ZUKRTPAncPayloadHeader header;
    header.SetEndOfFieldOrFrame(k == n);
    // The sequence number here is a byte size and not a running count: 20 plus 4 for each payload
    // word, so a 10-word payload gives 60. The mask keeps it within 16 bits.
    header.SetSequenceNumber((20 + 4 * u32(payload.size())) & 0xFFFF);
    // The cast loses nothing because longer payloads were turned away above. The length covers the
    // payload words without the header: 10 words give 40.
    header.SetPayloadLength(u16(4 * payload.size()));
    header.SetAncPacketCount(counts[k - 1]);
    // These are the F bits of RFC 8331: 0 for progressive or no field given, 2 (binary 10) for the
    // first field and 3 (binary 11) for the second.
    header.SetFieldSignal(progressive ? 0 : (isField2 ? 3 : 2));
    if (!measureOnly) {
      std::vector<u32> headerWords;
      header.WriteToULWordVector(headerWords, true);
      // The offset is checked before the cast because unsigned long has 32 bits on some platforms,
      // where a larger w would wrap to a wrong place in the buffer.
      if (w > 0xFFFFFFFFull || !buffer.PutU32s(headerWords, (unsigned long)w)) {
        std::ostringstream oss;
        oss << "RTP hdr WriteBuffer failed for buffer " << buffer << " at u32offset=" << w << suffix;
        ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityError, __LINE__, kName, oss.str());
        return ZUK_STATUS_FAIL;
      }
    }
    w += ZUKRTPAncPayloadHeader::kHeaderWords;
    // An empty payload still gets its header; only the data write is left out.
    if (!measureOnly && !payload.empty()) {
      if (!buffer.PutU32s(payload, (unsigned long)w)) {
        std::ostringstream oss;
        oss << "PutU32s failed writing " << payload.size() << " U32s in buffer " << buffer << " at u32offset=" << w
            << suffix;
        ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityError, __LINE__, kName, oss.str());
        return ZUK_STATUS_FAIL;
      }
    }
    if (!measureOnly && AncReportActive(ZUK_DebugUnit_ZUKAncList)) {
      std::ostringstream oss;
      oss << "PutU32s OK @u32offset=0x" << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << w
          << std::dec << ": " << header << suffix;
      ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityDebug, __LINE__, kName, oss.str());
    }
    w += payload.size();
    // For example, w = 11 becomes 12, while 12 stays. The odd word is skipped and not written, so
    // it keeps what the buffer held; GetIPTransmitData clears the buffers beforehand for this
    // reason among others.
    w = (w + 1) & ~u64(1);  // every payload starts on an 8-byte boundary
  }
  // w is 64 bits wide, so the multiplication cannot wrap before this test. The resulting byte
  // count includes the padding after the last payload.
  if (w * 4 > 0xFFFFFFFFull) return ZUK_STATUS_RANGE;
  byteCount = u32(w * 4);
  if (!measureOnly && AncReportActive(ZUK_DebugUnit_ZUKAncList)) {
    std::ostringstream oss;
    oss << n << " RTP pkt(s), " << w << " U32s (" << byteCount << " bytes) written for" << (isField2 ? " F2" : " F1")
        << (progressive ? " Prg" : " Int");
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityDebug, __LINE__, kName, oss.str());
  }
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryList::GetIPTransmitData(KDR7Buffer& f1Buffer, KDR7Buffer& f2Buffer, bool progressive,
                                              u32 f2StartLine) {
  // Clearing comes first so that old payloads past the new data cannot be read as current ones. It
  // also happens when building the payloads fails later, which leaves both buffers without new
  // packets.
  ZeroWholeGroups(f1Buffer);
  ZeroWholeGroups(f2Buffer);
  // Payloads are filled in list order, so this sort sets the packet order on the wire and also
  // which packets are left out when a limit is reached. The list itself stays sorted afterwards.
  SortListByLocation();
  std::vector<std::vector<u32>> f1Payloads, f2Payloads;
  std::vector<u8> f1Counts, f2Counts;
  ZUKStatus status = GetRTPPackets(f1Payloads, f2Payloads, f1Counts, f2Counts, progressive, f2StartLine);
  if (status < 0) return status;
  u32 bytes = 0;
  status = WriteRTPPackets(f1Buffer, bytes, f1Payloads, f1Counts, false, progressive);
  // For a progressive frame the second buffer is cleared but gets no header. A null buffer is no
  // error here: WriteRTPPackets then just measures.
  if (status >= 0 && !progressive) status = WriteRTPPackets(f2Buffer, bytes, f2Payloads, f2Counts, true, false);
  return status;
}

ZUKStatus ZUKAncillaryList::GetIPTransmitDataLength(u32& f1Bytes, u32& f2Bytes, bool progressive, u32 f2StartLine) {
  f1Bytes = 0;
  f2Bytes = 0;
  std::vector<std::vector<u32>> f1Payloads, f2Payloads;
  std::vector<u8> f1Counts, f2Counts;
  ZUKStatus status = GetRTPPackets(f1Payloads, f2Payloads, f1Counts, f2Counts, progressive, f2StartLine);
  if (status < 0) return status;
  // This empty buffer puts WriteRTPPackets in its measuring mode. The payloads are still fully
  // built in memory first, so the call costs about as much as building them for sending.
  KDR7Buffer none;
  status = WriteRTPPackets(none, f1Bytes, f1Payloads, f1Counts, false, progressive);
  // f2Bytes keeps its 0 for a progressive frame.
  if (status >= 0 && !progressive) status = WriteRTPPackets(none, f2Bytes, f2Payloads, f2Counts, true, false);
  return status;
}

//---------------------------------------------------------------------------------------------
// Receiving

ZUKStatus ZUKAncillaryList::AddReceivedAncillaryData(const std::vector<u32>& words) {
  static const std::string kName("AddReceivedAncillaryData");
  if (words.empty()) {
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityWarning, __LINE__, kName, "Empty RTP data vector");
    return ZUK_STATUS_SUCCESS;
  }
  if (AncReportActive(ZUK_DebugUnit_ZUKAncList)) {
    std::ostringstream oss;
    PrintULWordsBE(oss, words) << " (BigEndian)";
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityDebug, __LINE__, kName, oss.str());
  }
  ZUKRTPAncPayloadHeader header;
  auto headerText = [&header]() {
    std::ostringstream oss;
    oss << header;
    return oss.str();
  };
  if (!header.ReadFromULWordVector(words)) {
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityError, __LINE__, kName,
            "ZUKRTPAncPayloadHeader::ReadULWordVector failed, " + std::to_string(words.size() * 4) + " header bytes");
    return ZUK_STATUS_FAIL;
  }
  // The null test has to precede the validity test: a null header means nothing was received and
  // counts as success, while any other invalid header is a failure.
  if (header.IsNULL()) {
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityWarning, __LINE__, kName,
            "No anc packets added: NULL RTP header: " + headerText());
    return ZUK_STATUS_SUCCESS;
  }
  if (!header.IsValid()) {
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityWarning, __LINE__, kName, "RTP header invalid: " + headerText());
    return ZUK_STATUS_FAIL;
  }
  // The subtraction is unsigned, so it holds only when the vector has at least kHeaderWords words.
  const size_t available = words.size() - ZUKRTPAncPayloadHeader::kHeaderWords;
  // The header gives bytes, so a length of 40 means 10 words. Surplus words after the payload are
  // accepted; too few stop the call before any packet is decoded.
  const size_t expected = header.GetPayloadLength() / 4;
  if (available < expected) {
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityError, __LINE__, kName,
            "Expected " + std::to_string(expected) + ", but only given " + std::to_string(available) +
                " U32s: " + headerText());
    return ZUK_STATUS_BADBUFFERCOUNT;
  }
  const u32 announced = header.GetAncPacketCount();
  // A header that announces no packets is normal: GetRTPPackets produces a zero count for a field
  // without packets in single-payload mode.
  if (announced == 0) {
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityWarning, __LINE__, kName,
            "No Anc packets to append: " + headerText());
    return ZUK_STATUS_SUCCESS;
  }
  if (available == 0) {
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityWarning, __LINE__, kName,
            "No payload data yet non-zero packet count: " + headerText());
    return ZUK_STATUS_FAIL;
  }
  if (AncReportActive(ZUK_DebugUnit_ZUKAncList))
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityDebug, __LINE__, kName, headerText());

  // Decoding starts right behind the header. Nothing else in the loop moves index, so
  // InitWithReceivedData must advance it past each packet.
  u16 index = ZUKRTPAncPayloadHeader::kHeaderWords;
  ZUKStatus status = ZUK_STATUS_SUCCESS;
  u32 added = 0;
  u32 failedAt = 0;
  for (u32 k = 0; k < announced; ++k) {
    ZUKAncillaryData scratch;
    status = scratch.InitWithReceivedData(words, index, IgnoreChecksumErrors());
    if (status < 0) {
      // Counted from 1, so that 0 can mean no failure when the log is written below. Packets
      // decoded before the failing one stay in the list.
      failedAt = k + 1;
      break;
    }
    // The scratch packet is decoded first because the type is guessed from its contents. The typed
    // object is a raw pointer that this loop must either hand to Adopt or delete.
    ZUKAncillaryData* typed =
        ZUKAncillaryDataFactory::Create(ZUKAncillaryDataFactory::GuessAncillaryDataType(scratch), scratch);
    if (!typed) {
      status = ZUK_STATUS_NULL;
      failedAt = k + 1;
      break;
    }
    typed->SetBufferFormat(ZUKAncBufferFormat_RTP);
    // On this path the frame ID is the RTP timestamp. The frameID given to AddFromDeviceAncBuffer
    // is used for VURU data alone.
    typed->SetFrameID(header.GetTimeStamp());
    // A packet without data words is discarded but does not change the status. It does make added
    // fall short of announced, so the warning below appears.
    if (typed->GetDC() == 0) {
      delete typed;
      continue;
    }
    if (!Adopt(typed)) return ZUK_STATUS_MEMORY;
    ++added;
  }
  if (failedAt)
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityError, __LINE__, kName,
            ZUKStatusToString(status, false) + ": Failed at pkt[" + std::to_string(failedAt) + "] of " +
                std::to_string(announced));
  if (added < announced) {
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityWarning, __LINE__, kName,
            std::to_string(added) + " of " + std::to_string(announced) + " anc pkt(s) decoded from RTP pkt");
  } else if (AncReportActive(ZUK_DebugUnit_ZUKAncList)) {
    std::ostringstream oss;
    oss << announced << " pkts added from RTP pkt: ";
    Print(oss, true);
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityInfo, __LINE__, kName, oss.str());
  }
  return status;
}

//---------------------------------------------------------------------------------------------
// Card anc buffers of either kind

bool ZUKAncillaryList::BufferHasVURUData(const KDR7Buffer& buffer) {
  // The first byte tells the two kinds apart: a VURU packet starts with 0xFF, whereas an RTP
  // version 2 header starts with the bits 10 and so lies between 0x80 and 0xBF.
  return !buffer.IsNULL() && *static_cast<const u8*>(buffer.GetHostPointer()) == 0xFF;
}

ZUKStatus ZUKAncillaryList::SetFromDeviceAncBuffers(const KDR7Buffer& f1Buffer, const KDR7Buffer& f2Buffer,
                                                    ZUKAncillaryList& list, u32 frameID) {
  list.Clear();
  const ZUKStatus f1Status = AddFromDeviceAncBuffer(f1Buffer, list, frameID);
  // Field 2 is read even when field 1 failed, so its packets still reach the list. If both fail,
  // the status of field 1 is returned.
  const ZUKStatus f2Status = AddFromDeviceAncBuffer(f2Buffer, list, frameID);
  if (f1Status < 0) return f1Status;
  if (f2Status <= 0) return f2Status;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryList::AddFromDeviceAncBuffer(const KDR7Buffer& buffer, ZUKAncillaryList& list, u32 frameID) {
  static const std::string kName("AddFromDeviceAncBuffer");
  const u32 before = list.CountAncillaryData();
  ZUKStatus status = ZUK_STATUS_SUCCESS;
  if (BufferHasVURUData(buffer)) {
    status =
        list.AddReceivedAncillaryData(static_cast<const u8*>(buffer.GetHostPointer()), buffer.GetByteCount(), frameID);
    // The byte reader answers ZUK_STATUS_NULL for an empty span, which is no error for a card
    // buffer.
    if (status == ZUK_STATUS_NULL) status = ZUK_STATUS_SUCCESS;
  } else if (!buffer.IsNULL()) {
    const u8* base = static_cast<const u8*>(buffer.GetHostPointer());
    const u32 totalBytes = buffer.GetByteCount();
    u64 consumed = 0;  // 32-bit words from the start
    u32 payloadCounter = 0;
    u32 skippedInRow = 0;
    KDR7Buffer view(base, totalBytes);
    // The search moves on one word at a time where no header starts and gives up after four such
    // words in a row. The single padding word that WriteRTPPackets may leave between payloads is
    // well within that limit.
    while (!view.IsNULL() && skippedInRow < 4) {
      u64 step = 1;
      if (ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(view)) {
        ++payloadCounter;
        ZUKRTPAncPayloadHeader header;
        if (!header.ReadFromBuffer(view)) {
          ListLog(ZUK_DebugUnit_Anc2110Rcv, kAncSeverityWarning, __LINE__, kName,
                  "On RTP pkt " + std::to_string(payloadCounter) +
                      ", RTP hdr ReadFromBuffer failed at: " + view.AsString(40));
          break;
        }
        const u32 payloadWords = ZUKRTPAncPayloadHeader::kHeaderWords + header.GetPayloadLength() / 4;
        const u32 viewWords = view.GetByteCount() / 4;
        // Clamping to the view keeps the copy inside the buffer when a header claims more than is
        // left. The shortened vector then fails the length check in AddReceivedAncillaryData.
        const u32 copyWords = payloadWords < viewWords ? payloadWords : viewWords;
        std::vector<u32> words;
        try {
          words.resize(copyWords);
        } catch (const std::exception&) {
          ListLog(ZUK_DebugUnit_Anc2110Rcv, kAncSeverityError, __LINE__, kName,
                  "On RTP pkt " + std::to_string(payloadCounter) + ", GetU32s(" + std::to_string(payloadWords) +
                      ") at: " + view.AsString(40));
          return ZUK_STATUS_BADBUFFERSIZE;
        }
        if (copyWords) std::memcpy(words.data(), view.GetHostPointer(), size_t(copyWords) * 4);
        status = list.AddReceivedAncillaryData(words);
        // Unless the list allows multi-RTP receive, reading ends after the first payload.
        if (status < 0 || !list.AllowMultiRTPReceive()) break;
        skippedInRow = 0;
        step = payloadWords;
      } else {
        ++skippedInRow;
      }
      consumed += step;
      // consumed can pass the end because step is the claimed length and not the copied one. The
      // 64-bit product cannot wrap, and the test comes before the subtraction, which would. With
      // 48 bytes in total, 11 words leave a 4-byte view and 12 words end the loop.
      if (consumed * 4 >= totalBytes)
        view.Set(nullptr, 0);
      else
        view.Set(base + consumed * 4, totalBytes - u32(consumed * 4));
      if (AncReportActive(ZUK_DebugUnit_Anc2110Rcv)) {
        std::ostringstream oss;
        oss << "Moved buffer " << buffer << " forward by " << step << " U32s: " << view.AsString(20);
        ListLog(ZUK_DebugUnit_Anc2110Rcv, kAncSeverityDebug, __LINE__, kName, oss.str());
      }
    }
  }
  // The list may already hold the other field's packets, so the count before is subtracted.
  const u32 added = list.CountAncillaryData() - before;
  if (status < 0)
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityError, __LINE__, kName,
            ZUKStatusToString(status, false) + ": " + std::to_string(added) + " pkts added");
  else if (AncReportActive(ZUK_DebugUnit_ZUKAncList))
    ListLog(ZUK_DebugUnit_ZUKAncList, kAncSeverityDebug, __LINE__, kName,
            "Success:  " + std::to_string(added) + " pkts added");
  return status;
}
