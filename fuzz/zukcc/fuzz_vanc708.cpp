// Outside bytes as the VANC lines of a frame and as a compressed packet run: the VANC walk
// with packet extraction, the packet search and the caption decoder's frame search, and the
// embedding of the run. The first byte picks the video format and the pixel format.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kdr7captiondecoder708.h"
#include "kdr7formatdescriptor.h"
#include "kdr7smpteancdata.h"
#include "kdr7utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  static const KDR7VideoFormat kFormats[] = {KDR7_FORMAT_1080i_5994, KDR7_FORMAT_720p_5994, KDR7_FORMAT_1080p_3000,
                                             KDR7_FORMAT_525_5994};
  const KDR7VideoFormat format = kFormats[data[0] & 3];
  const KDR7FrameBufferFormat pixels = (data[0] & 4) ? KDR7_FBF_8BIT_YCBCR : KDR7_FBF_10BIT_YCBCR;
  const KDR7FormatDescriptor fd(GetKDR7StandardFromVideoFormat(format), pixels, KDR7_VANCMODE_TALL);
  if (!fd.IsValid()) return 0;
  std::vector<uint32_t> frame(fd.GetTotalBytes() / 4, 0);
  const size_t vancBytes = size_t(fd.GetFirstActiveLine()) * fd.GetBytesPerRow(0);
  // The input fills the VANC area, repeated so that packets land on several lines.
  auto* bytes = reinterpret_cast<uint8_t*>(frame.data());
  for (size_t i = 0; i + 1 < size && i < vancBytes; ++i) bytes[i] = data[1 + i % (size - 1)];
  if (size > 1)
    for (size_t i = size - 1; i < vancBytes; i += size - 1)
      std::copy(data + 1, data + 1 + std::min(size - 1, vancBytes - i), bytes + i);

  std::vector<uint8_t> run(4096);
  uint32_t written = 0;
  CKDR7SMPTEAncData::ExtractCompressedAnc(frame.data(), run.data(), uint32_t(run.size()), written, format, pixels);
  uint16_t words[CKDR7SMPTEAncData::kMaxPacketWords];
  uint32_t count = 0, line = 0, pixel = 0;
  bool error = false;
  for (int i = 0; i < 8 && CKDR7SMPTEAncData::FindAnc(0x2FF, 0x2FF, frame.data(), KDR7_SMPTEAncChannelSelect(i % 3),
                                                      format, pixels, words, count, 40, error, 1, line, pixel);
       ++i)
    ++pixel;
  static CKDR7CaptionDecoder708Ptr decoder;
  if (!decoder) CKDR7CaptionDecoder708::Create(decoder);
  if (decoder->FindSMPTE334AncPacketInVideoFrame(frame.data(), format, pixels)) decoder->ParseSMPTE334AncPacket();

  // The raw input as a compressed run, into a blank frame.
  std::vector<uint8_t> input(data + 1, data + size);
  std::vector<uint32_t> blank(frame.size(), 0);
  const uint8_t* start = nullptr;
  uint32_t packetSize = 0;
  CKDR7SMPTEAncData::FindCompressedAnc(0x61, 0x01, input.empty() ? nullptr : input.data(), uint32_t(input.size()),
                                       start, packetSize);
  CKDR7SMPTEAncData::EmbedCompressedAnc(input.empty() ? nullptr : input.data(), blank.data(), uint32_t(input.size()),
                                        format, pixels);
  if (written)
    CKDR7SMPTEAncData::EmbedCompressedAnc(run.data(), blank.data(), written, format, pixels);
  return 0;
}
