// Outside bytes as the VANC lines of a frame and as a compressed packet run: the VANC walk
// with packet extraction, the packet search and the caption decoder's frame search, and the
// embedding of the run. The first byte picks the video format and the pixel format (bits 0-2)
// and the one frame walk of this run (bits 3-4: extraction, packet search, caption frame
// search, none): each walk unpacks every VANC row, so one per run keeps runs short.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kdr7captiondecoder708.h"
#include "kdr7formatdescriptor.h"
#include "kdr7smpteancdata.h"
#include "kdr7utils.h"

namespace {
// One frame and one blank target per format, made once per process: exact-size blocks, so that a
// read or write past the frame is still seen by the sanitizer.
struct Frames {
  std::vector<uint32_t> frame, blank;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  static const KDR7VideoFormat kFormats[] = {KDR7_FORMAT_1080i_5994, KDR7_FORMAT_720p_5994, KDR7_FORMAT_1080p_3000,
                                             KDR7_FORMAT_525_5994};
  static Frames frames[8];
  const KDR7VideoFormat format = kFormats[data[0] & 3];
  const KDR7FrameBufferFormat pixels = (data[0] & 4) ? KDR7_FBF_8BIT_YCBCR : KDR7_FBF_10BIT_YCBCR;
  const KDR7FormatDescriptor fd(GetKDR7StandardFromVideoFormat(format), pixels, KDR7_VANCMODE_TALL);
  if (!fd.IsValid()) return 0;
  Frames& made = frames[data[0] & 7];
  if (made.frame.empty()) {
    made.frame.assign(fd.GetTotalBytes() / 4, 0);
    made.blank.assign(fd.GetTotalBytes() / 4, 0);
  }
  std::vector<uint32_t>& frame = made.frame;
  std::vector<uint32_t>& blank = made.blank;
  const size_t vancBytes = std::min(size_t(fd.GetFirstActiveLine()) * fd.GetBytesPerRow(0), frame.size() * 4);
  // The input fills the first VANC rows, repeated so that packets land on several lines; the
  // VANC rows below (which the walks skip cheaply) and the picture stay black.
  auto* bytes = reinterpret_cast<uint8_t*>(frame.data());
  std::memset(bytes, 0, vancBytes);
  const size_t filled = std::min(vancBytes, size_t(fd.GetBytesPerRow(0)) * 4);
  if (size > 1)
    for (size_t i = 0; i < filled; i += size - 1)
      std::memcpy(bytes + i, data + 1, std::min(size - 1, filled - i));
  std::memset(blank.data(), 0, vancBytes);

  std::vector<uint8_t> run(4096);
  uint32_t written = 0;
  switch ((data[0] >> 3) & 3) {
    case 0:
      CKDR7SMPTEAncData::ExtractCompressedAnc(frame.data(), run.data(), uint32_t(run.size()), written, format, pixels);
      break;
    case 1: {
      uint16_t words[CKDR7SMPTEAncData::kMaxPacketWords];
      uint32_t count = 0, line = 0, pixel = 0;
      bool error = false;
      for (int i = 0; i < 8 && CKDR7SMPTEAncData::FindAnc(0x2FF, 0x2FF, frame.data(), KDR7_SMPTEAncChannelSelect(i % 3),
                                                          format, pixels, words, count, 40, error, 1, line, pixel);
           ++i)
        ++pixel;
      break;
    }
    case 2: {
      static CKDR7CaptionDecoder708Ptr decoder;
      if (!decoder) CKDR7CaptionDecoder708::Create(decoder);
      if (decoder->FindSMPTE334AncPacketInVideoFrame(frame.data(), format, pixels)) decoder->ParseSMPTE334AncPacket();
      break;
    }
    default:
      break;
  }

  // The raw input as a compressed run, into a blank frame.
  std::vector<uint8_t> input(data + 1, data + size);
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
