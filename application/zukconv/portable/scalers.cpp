// Portable row scalers for 8-bit BGR and BGRA images: nearest pixel and bilinear, one destination row
// per call, corner-aligned positions, all coordinate and weight arithmetic in single precision with the
// horizontal position accumulated addition by addition.
//
// Source coordinates are kept inside the source image (at most width - 1 and height - 1), and calls
// with a row index outside the destination or a size below 1 write nothing, so no call reads or writes
// outside the images it is given. Byte offsets within a row are std::ptrdiff_t products, defined for
// every width an int holds.
#include <cstddef>
#include <cstdint>

#include "portable/zukconv_portable.h"

namespace {

inline bool badArgs(int y, int dw, int dh, int sw, int sh) {
  return dw < 1 || dh < 1 || sw < 1 || sh < 1 || y < 0 || y >= dh;
}

inline int clampIndex(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

template <int Bpp>
void nearestRow(void* dstRow, int y, int dw, int dh, const void* src, int srcPitch, int sw, int sh) {
  if (badArgs(y, dw, dh, sw, sh)) return;
  const float step = static_cast<float>(sw) / static_cast<float>(dw);
  const float fy = (static_cast<float>(sh) / static_cast<float>(dh)) * static_cast<float>(y);
  const int sy = clampIndex(static_cast<int>(fy), sh - 1);
  const uint8_t* row = static_cast<const uint8_t*>(src) + static_cast<long long>(sy) * srcPitch;
  uint8_t* d = static_cast<uint8_t*>(dstRow);
  float fx = 0.0f;
  for (std::ptrdiff_t x = 0; x < dw; ++x) {
    const std::ptrdiff_t sx = clampIndex(static_cast<int>(fx), sw - 1);
    const uint8_t* p = row + Bpp * sx;
    for (int c = 0; c < Bpp; ++c) d[Bpp * x + c] = p[c];
    fx = fx + step;
  }
}

template <int Bpp>
void bilinearRow(void* dstRow, int y, int dw, int dh, const void* src, int srcPitch, int sw, int sh) {
  if (badArgs(y, dw, dh, sw, sh)) return;
  const float step = static_cast<float>(sw) / static_cast<float>(dw);
  const float fy = (static_cast<float>(sh) / static_cast<float>(dh)) * static_cast<float>(y);
  int y0 = static_cast<int>(fy);
  const float wy = fy - static_cast<float>(y0);
  y0 = clampIndex(y0, sh - 1);
  const int y1 = y0 + 1 < sh ? y0 + 1 : sh - 1;
  const uint8_t* upper = static_cast<const uint8_t*>(src) + static_cast<long long>(y0) * srcPitch;
  const uint8_t* lower = static_cast<const uint8_t*>(src) + static_cast<long long>(y1) * srcPitch;
  const float iwy = 1.0f - wy;
  uint8_t* d = static_cast<uint8_t*>(dstRow);
  float fx = 0.0f;
  for (std::ptrdiff_t x = 0; x < dw; ++x) {
    int x0 = static_cast<int>(fx);
    const float wx = fx - static_cast<float>(x0);
    const float iwx = 1.0f - wx;
    x0 = clampIndex(x0, sw - 1);
    const int x1 = x0 + 1 < sw ? x0 + 1 : x0;
    const uint8_t* ul = upper + Bpp * std::ptrdiff_t(x0);
    const uint8_t* ur = upper + Bpp * std::ptrdiff_t(x1);
    const uint8_t* ll = lower + Bpp * std::ptrdiff_t(x0);
    const uint8_t* lr = lower + Bpp * std::ptrdiff_t(x1);
    for (int c = 0; c < Bpp; ++c) {
      const float top = static_cast<float>(ur[c]) * wx + static_cast<float>(ul[c]) * iwx;
      const float bottom = static_cast<float>(lr[c]) * wx + static_cast<float>(ll[c]) * iwx;
      const float v = bottom * wy + top * iwy;
      d[Bpp * x + c] = v < 0.0f ? 0 : v > 255.0f ? 255 : static_cast<uint8_t>(static_cast<int>(v));
    }
    fx = fx + step;
  }
}

}  // namespace

extern "C" void C_Scale_BGRA_to_BGRA_NearestPixel(void* dstRow, int y, int dw, int dh, const void* src, int srcPitch,
                                                  int sw, int sh) {
  nearestRow<4>(dstRow, y, dw, dh, src, srcPitch, sw, sh);
}
extern "C" void C_Scale_BGR_to_BGR_NearestPixel(void* dstRow, int y, int dw, int dh, const void* src, int srcPitch,
                                                int sw, int sh) {
  nearestRow<3>(dstRow, y, dw, dh, src, srcPitch, sw, sh);
}
extern "C" void C_Scale_BGRA_to_BGRA_Bilinear(void* dstRow, int y, int dw, int dh, const void* src, int srcPitch,
                                              int sw, int sh) {
  bilinearRow<4>(dstRow, y, dw, dh, src, srcPitch, sw, sh);
}
extern "C" void C_Scale_BGR_to_BGR_Bilinear(void* dstRow, int y, int dw, int dh, const void* src, int srcPitch,
                                            int sw, int sh) {
  bilinearRow<3>(dstRow, y, dw, dh, src, srcPitch, sw, sh);
}
