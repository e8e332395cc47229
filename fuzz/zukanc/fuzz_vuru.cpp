// Arbitrary bytes as a captured card anc buffer: read into a list (typing every packet),
// parse every kind, print, and write the list back into two field buffers.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

#include "ancillarydatafactory.h"
#include "ancillarylist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  // Copy into an exact-size block so that any read past the end is caught.
  std::vector<u8> bytes(data, data + size);
  ZUKAncillaryList list;
  list.AddReceivedAncillaryData(bytes.empty() ? nullptr : bytes.data(), u32(bytes.size()), 1);
  list.ParseAllAncillaryData();
  std::ostringstream sink;
  list.Print(sink, true);
  for (u32 i = 0; i < list.CountAncillaryData(); ++i) {
    const ZUKAncillaryData* pkt = list.GetAncillaryDataAtIndex(i);
    pkt->Print(sink, true);
    // Every kind again from the generic form, whatever it was recognised as.
    const ZUKAncillaryData generic(*pkt);
    for (int type = 0; type < 14; ++type) {
      ZUKAncillaryData* typed = ZUKAncillaryDataFactory::Create(ZUKAncDataType(type), generic);
      if (typed) {
        typed->Print(sink, false);
        delete typed;
      }
    }
  }
  u32 f1Size = 0, f2Size = 0;
  list.GetAncillaryDataTransmitSize(false, 264, f1Size, f2Size);
  std::vector<u8> f1(f1Size + 8), f2(f2Size + 8);
  list.GetAncillaryDataTransmitData(false, 264, f1.data(), u32(f1.size()), f2.data(), u32(f2.size()));
  ZUKAncillaryList again;
  again.AddReceivedAncillaryData(f1.data(), u32(f1.size()));
  again.AddReceivedAncillaryData(f2.data(), u32(f2.size()));
  again.CompareWithInfo(list, false, false);
  return 0;
}
