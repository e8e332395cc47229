// Image conversion of pictures whose layout, sizes and row pitches come from outside (an NDI source's
// frames): any combination either converts within the two pictures or is refused. The source and
// target memory are exact-size heap blocks, so any access outside them is reported.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageconvert.h"

namespace {

const unsigned int kCodes[] = {zuk::fourcc("2vuy"), zuk::fourcc("v210"), zuk::fourcc("BGRA"), zuk::fourcc("ARGB"),
                               zuk::fourcc("rgb "), zuk::fourcc("24BG"), zuk::fourcc("YUY2"), zuk::fourcc("RGBA"),
                               zuk::fourcc("UYVY"), zuk::fourcc("b48r"), 24, 32};

struct Reader {
  const uint8_t* p;
  size_t n;
  uint8_t byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zuk::ImageConvert* libraryOnly =
      new zuk::ImageConvert(zuk::ImageConvert::Fast, {"/no/such/ffmpeg/dir"}, false);
  Reader r{data, size};
  const unsigned int sCode = kCodes[r.byte() % (sizeof kCodes / sizeof kCodes[0])];
  const unsigned int tCode = kCodes[r.byte() % (sizeof kCodes / sizeof kCodes[0])];
  const int sw = r.byte() % 70, sh = r.byte() % 40, tw = r.byte() % 70, th = r.byte() % 40;
  const int sPitch = r.byte() % 300, tPitch = r.byte() % 300;
  const auto quality = static_cast<zuk::ImageConvert::ScaleQuality>(r.byte() % 4);
  const auto sInterlace = static_cast<zuk::Image::Interlace>(r.byte() % 4);
  std::vector<unsigned char> src(static_cast<size_t>(sPitch) * sh);
  for (auto& b : src) b = r.byte();
  std::vector<unsigned char> dst(static_cast<size_t>(tPitch) * th);
  if (src.empty() || dst.empty()) return 0;
  zuk::Image s(sw, sh, sPitch, sCode, sInterlace, src.data());
  zuk::Image t(tw, th, tPitch, tCode, zuk::Image::Progressive, dst.data());
  // One converter per quality for the whole process: making one looks for the FFmpeg
  // libraries on disk, which would cost more than the conversion itself.
  static zuk::ImageConvert* converters[4] = {};
  zuk::ImageConvert*& conv = converters[static_cast<int>(quality)];
  if (!conv) conv = new zuk::ImageConvert(quality, {"/no/such/ffmpeg/dir"}, false);
  conv->convert(s, t, false);
  libraryOnly->convert(s, t, true);
  return 0;
}
