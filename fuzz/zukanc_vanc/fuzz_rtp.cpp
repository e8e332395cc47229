// Arbitrary bytes as a captured SMPTE 2110 card anc buffer (RTP payloads) and as one received
// payload: read into lists (every packet typed), parsed, printed, written back as RTP
// payloads and read again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "ancillarydata_rtpheaders.h"
#include "ancillarylist.h"
#include "kdr7publicinterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  // Exact-size copies so that any read past the end is caught.
  std::vector<u8> bytes(data, data + size);
  const KDR7Buffer buffer(bytes.empty() ? nullptr : bytes.data(), bytes.size());

  ZUKAncillaryList list;
  list.SetIgnoreChecksumErrors(size & 1);
  ZUKAncillaryList::AddFromDeviceAncBuffer(buffer, list, 9);

  // The same bytes as one payload handed over directly.
  std::vector<u32> words(size / 4);
  if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 4);
  list.AddReceivedAncillaryData(words);
  list.ParseAllAncillaryData();
  std::ostringstream sink;
  list.Print(sink, true);
  ZUKRTPAncPayloadHeader header;
  if (header.ReadFromULWordVector(words)) header.Print(sink);
  PrintULWordsBE(sink, words);

  // Every packet alone from every word position of the payload.
  for (size_t start = 0; start < words.size() && start < 64; ++start) {
    ZUKAncillaryData pkt;
    u16 index = u16(start);
    pkt.InitWithReceivedData(words, index, true);
  }

  for (bool multi : {false, true}) {
    list.SetAllowMultiRTPTransmit(multi);
    u32 f1Bytes = 0, f2Bytes = 0;
    if (list.GetIPTransmitDataLength(f1Bytes, f2Bytes, false, 264) < 0) continue;
    std::vector<u8> f1(f1Bytes + 8), f2(f2Bytes + 8);
    KDR7Buffer b1(f1.data(), f1.size()), b2(f2.data(), f2.size());
    list.GetIPTransmitData(b1, b2, false, 264);
    ZUKAncillaryList again;
    ZUKAncillaryList::SetFromDeviceAncBuffers(b1, b2, again);
    again.CompareWithInfo(list, false, false);
  }
  return 0;
}
