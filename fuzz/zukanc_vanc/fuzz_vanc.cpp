// Arbitrary bytes as VANC lines: an 8-bit line expanded and searched in every way, a line of
// 10-bit words searched, and a small SD or HD frame (by the input's length modulo 3) whose
// first VANC rows hold the bytes read into a list and written back. Reading a frame unpacks every
// VANC row, so each run takes one frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "ancillarylist.h"
#include "kdr7formatdescriptor.h"
#include "kdr7publicinterface.h"

namespace {
const size_t kFilledRows = 4;

void ReadAndWrite(const std::vector<u8>& bytes, KDR7Standard standard, KDR7FrameBufferFormat format) {
  const KDR7FormatDescriptor fd(standard, format, KDR7_VANCMODE_TALL);
  // Only the VANC rows: the reader must not look further. One block per standard, made once.
  const size_t vancBytes = size_t(fd.GetBytesPerRow(0)) * fd.GetFirstActiveLine();
  static std::vector<u8> frames[3];
  std::vector<u8>& frame = frames[standard == KDR7_STANDARD_525 ? 0 : standard == KDR7_STANDARD_625 ? 1 : 2];
  if (frame.size() != vancBytes) frame.assign(vancBytes, 0);
  std::memset(frame.data(), 0, frame.size());
  // The bytes repeated over the first few VANC rows only (packets still land on several lines):
  // the blank rows below cost the reader next to nothing, rows with data a full unpack.
  const size_t filled = std::min(vancBytes, size_t(fd.GetBytesPerRow(0)) * kFilledRows);
  if (!bytes.empty())
    for (size_t i = 0; i < filled; i += bytes.size())
      std::memcpy(frame.data() + i, bytes.data(), std::min(bytes.size(), filled - i));
  KDR7Buffer buffer(frame.data(), frame.size());
  ZUKAncillaryList list;
  ZUKAncillaryList::SetFromVANCData(buffer, fd, list, 1);
  list.ParseAllAncillaryData();
  std::ostringstream sink;
  list.Print(sink, true);
  list.GetVANCTransmitData(buffer, fd);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::vector<u8> bytes(data, data + size);
  const u32 pixels = u32(size / 2) & ~3u;
  for (bool single : {false, true}) {
    std::vector<u16> words;
    if (!ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(bytes.empty() ? nullptr : bytes.data(), words, pixels, single))
      continue;
    for (int select = 0; select < 4; ++select) {
      std::vector<std::vector<u16>> packets;
      std::vector<u16> offsets;
      ZUKAncillaryData::GetAncPacketsFromVANCLine(words, AncChannelSearchSelect(select), packets, offsets);
      ZUKAncillaryList list;
      const ZUKAncDataLoc loc(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 9, 0, ZUKAncDataStream_1);
      for (const std::vector<u16>& packet : packets) list.AddVANCData(packet, loc, 3);
    }
  }
  // The bytes as 10-bit words directly (little-endian pairs).
  std::vector<u16> raw(size / 2);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = u16((bytes[2 * i] | (bytes[2 * i + 1] << 8)) & 0x3FF);
  std::vector<std::vector<u16>> packets;
  std::vector<u16> offsets;
  ZUKAncillaryData::GetAncPacketsFromVANCLine(raw, AncChannelSearch_Both, packets, offsets);
  for (const std::vector<u16>& packet : packets) {
    ZUKAncillaryData pkt;
    pkt.SetFromSMPTE334(packet.data(), u32(packet.size()), ZUKAncDataLoc());
  }
  switch (size % 3) {
    case 0: ReadAndWrite(bytes, KDR7_STANDARD_525, KDR7_FBF_8BIT_YCBCR); break;
    case 1: ReadAndWrite(bytes, KDR7_STANDARD_625, KDR7_FBF_10BIT_YCBCR); break;
    default: ReadAndWrite(bytes, KDR7_STANDARD_720, KDR7_FBF_8BIT_YCBCR); break;
  }
  return 0;
}
