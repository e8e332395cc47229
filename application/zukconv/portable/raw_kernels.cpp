// Raw 10-bit camera data (TARV_RAW10) to RGB: one output pixel per 2 x 2 cell of the colour mosaic,
// picked, not interpolated. A call covers one row pair: the first row (green on even samples, blue on
// odd) at the source address, the second (red on even samples) 5 * count / 2 bytes further on.
// Samples are 10 bits packed most significant bit first, four in five bytes.
//
// A count that is not a multiple of 16 (outside the camera's contract) is converted pixel by pixel as
// far as the samples lie inside the two rows; nothing beyond them is read.
#include <cstdint>

#include "portable/pixel_formats.h"
#include "portable/zukconv_portable.h"

using namespace zukconv::portable;

namespace {

inline uint32_t rawSample(const uint8_t* row, long long s) {
  const long long bit = 10 * s;
  const uint8_t* p = row + (bit >> 3);
  const uint32_t w = (uint32_t(p[0]) << 8) | p[1];
  return (w >> (6 - (bit & 7))) & 0x3FF;
}

template <bool Dpx>
void rawRow(void* dst, const void* src, int n) {
  if (n < 1) return;
  const uint8_t* first = static_cast<const uint8_t*>(src);
  const long long rowBytes = 5LL * n / 2;
  const uint8_t* second = first + rowBytes;
  // Pixel k needs first-row samples 2k and 2k + 1: bits up to 10 * (2k + 2) inside the row.
  long long pixels = (rowBytes * 8 / 10) / 2;
  if (pixels > n) pixels = n;
  uint8_t* d = static_cast<uint8_t*>(dst);
  for (long long k = 0; k < pixels; ++k) {
    const uint32_t g = rawSample(first, 2 * k);
    const uint32_t b = rawSample(first, 2 * k + 1);
    const uint32_t r = rawSample(second, 2 * k);
    if constexpr (Dpx) {
      st32be(d + 4 * k, (r << 22) | (g << 12) | (b << 2));
    } else {
      d[4 * k] = uint8_t(b >> 2);
      d[4 * k + 1] = uint8_t(g >> 2);
      d[4 * k + 2] = uint8_t(r >> 2);
      d[4 * k + 3] = 255;
    }
  }
}

}  // namespace

extern "C" void C_TARV_RAW10_To_BGRA8(void* dst, const void* src, int n) { rawRow<false>(dst, src, n); }
extern "C" void C_TARV_RAW10_To_DPX_BE(void* dst, const void* src, int n) { rawRow<true>(dst, src, n); }
