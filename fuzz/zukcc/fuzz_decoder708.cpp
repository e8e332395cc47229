// Caption distribution packets as they arrive from the SDI input, into the SMPTE 334 caption
// decoder: the input is cut into CDPs (each preceded by one length byte), every one taken in
// and parsed as bytes and as 10-bit words; the 608 queues and the 64 services' block queues
// are then drained.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kdr7captiondecoder708.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  static CKDR7CaptionDecoder708Ptr decoder;
  if (!decoder) CKDR7CaptionDecoder708::Create(decoder);
  decoder->Reset();
  std::vector<uint8_t> block;
  for (size_t at = 0; at < size;) {
    const size_t length = data[at++];
    const size_t take = length < size - at ? length : size - at;
    // An exact-size copy, so that any read past the CDP is seen by the sanitizer.
    std::vector<uint8_t> cdp(data + at, data + at + take);
    at += take;
    if (decoder->SetSMPTE334AncData(cdp.empty() ? nullptr : cdp.data(), cdp.size())) decoder->ParseSMPTE334AncPacket();
    std::vector<uint16_t> words(cdp.begin(), cdp.end());
    for (size_t i = 0; i < words.size(); ++i) words[i] = uint16_t(words[i] | (i << 8));
    if (decoder->SetSMPTE334AncData(words.empty() ? nullptr : words.data(), words.size()))
      decoder->ParseSMPTE334AncPacket();
    decoder->GetCC608CaptionData();
  }
  for (size_t service = 0; service < 64; ++service) {
    size_t blockSize = 0, dataSize = 0;
    int number = 0;
    bool extended = false;
    decoder->GetNextServiceBlockInfoFromQueue(service, blockSize, dataSize, number, extended);
    while (decoder->GetNextServiceBlockFromQueue(service, block)) {
    }
  }
  return 0;
}
