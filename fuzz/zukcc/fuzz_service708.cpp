// A CEA-708 command stream into one caption service: the block splitter, the interpreter and
// the command text dump, each over the same bytes, with the service number taken from the
// first byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kdr7caption708service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  static CKDR7Caption708Service service;
  KDR7_CC708ServiceInfo info;
  info.captionSvcNumber = data[0] & 0x3F;
  service.SetServiceInfo(info);
  service.Reset();
  const std::vector<uint8_t> bytes(data + 1, data + size);
  const uint8_t* p = bytes.empty() ? nullptr : bytes.data();
  service.ParseInputServiceBlockToLocalQueue(p, bytes.size());
  std::vector<uint8_t> block;
  while (service.PopServiceBlockData(block)) {
  }
  std::string text;
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = service.Parse708Command(p + at, bytes.size() - at);
    service.Describe708Command(p + at, bytes.size() - at, text);
    at += n ? n : 1;
  }
  return 0;
}
