// Portable kernels between packed RGB and the packed 4:2:2 YCbCr layouts CbYCrY8 (2vuy), YCbYCr8 and
// v210, through the lookup tables of zukconv_tables.h, and the 2vuy to v210 repacker.
//
// Chroma siting: RGB to 4:2:2 takes Cb and Cr from the first pixel of each pair; 4:2:2 to RGB applies
// the pair's chroma to both pixels. No chroma filter. Pair and group indexes are std::ptrdiff_t, so
// byte offsets such as 16 * group stay defined for every row of up to INT_MAX pixels.
#include <cstddef>
#include <cstdint>

#include "portable/pixel_formats.h"
#include "portable/zukconv_portable.h"

using namespace zukconv::portable;

namespace {

constexpr bool k601 = false;
constexpr bool k709 = true;

// Byte positions of a pair in the 8-bit 4:2:2 layouts.
struct CbYCrY8 {
  static constexpr int cb = 0, y0 = 1, cr = 2, y1 = 3;
};
struct YCbYCr8 {
  static constexpr int y0 = 0, cb = 1, y1 = 2, cr = 3;
};
struct v210 {};

template <class S>
inline void indexes(const Px& p, int bits, uint32_t& r, uint32_t& g, uint32_t& b) {
  r = depth(p.r, S::bits, bits);
  g = depth(p.g, S::bits, bits);
  b = depth(p.b, S::bits, bits);
}

// RGB to 8-bit 4:2:2: per pair, luma of both pixels, chroma of the first.
template <class S, class L, bool Bt709>
void rgbTo422x8(void* dst, const void* src, int n) {
  if (n < 1) return;
  uint8_t* d = static_cast<uint8_t*>(dst);
  const uint8_t* s = static_cast<const uint8_t*>(src);
  const FromRgbTables t = fromRgb8(Bt709);
  const std::ptrdiff_t pairs = n / 2;
  for (std::ptrdiff_t k = 0; k < pairs; ++k) {
    uint32_t r, g, b;
    indexes<S>(S::read(s, 2 * k), 8, r, g, b);
    uint8_t* o = d + 4 * k;
    const int y0 = toYcbcrSample(t.y, r, g, b, 255);
    const int cb = toYcbcrSample(t.cb, r, g, b, 255);
    const int cr = toYcbcrSample(t.cr, r, g, b, 255);
    indexes<S>(S::read(s, 2 * k + 1), 8, r, g, b);
    const int y1 = toYcbcrSample(t.y, r, g, b, 255);
    o[L::cb] = uint8_t(cb);
    o[L::y0] = uint8_t(y0);
    o[L::cr] = uint8_t(cr);
    o[L::y1] = uint8_t(y1);
  }
}

// RGB to v210: whole groups of six pixels only.
template <class S, bool Bt709>
void rgbToV210(void* dst, const void* src, int n) {
  if (n < 6) return;
  uint8_t* d = static_cast<uint8_t*>(dst);
  const uint8_t* s = static_cast<const uint8_t*>(src);
  const FromRgbTables t = fromRgb10(Bt709);
  const std::ptrdiff_t groups = n / 6;
  for (std::ptrdiff_t g = 0; g < groups; ++g) {
    uint32_t y[6], cb[3], cr[3];
    for (int j = 0; j < 6; ++j) {
      uint32_t r, gg, b;
      indexes<S>(S::read(s, 6 * g + j), 10, r, gg, b);
      y[j] = uint32_t(toYcbcrSample(t.y, r, gg, b, 1023));
      if ((j & 1) == 0) {
        cb[j / 2] = uint32_t(toYcbcrSample(t.cb, r, gg, b, 1023));
        cr[j / 2] = uint32_t(toYcbcrSample(t.cr, r, gg, b, 1023));
      }
    }
    uint8_t* o = d + 16 * g;
    st32le(o, v210Word(cb[0], y[0], cr[0]));
    st32le(o + 4, v210Word(y[1], cb[1], y[2]));
    st32le(o + 8, v210Word(cr[1], y[3], cb[2]));
    st32le(o + 12, v210Word(y[4], cr[2], y[5]));
  }
}

template <class S, class L, bool Bt709>
struct FromRgb {
  static void run(void* dst, const void* src, int n) { rgbTo422x8<S, L, Bt709>(dst, src, n); }
};
template <class S, bool Bt709>
struct FromRgb<S, v210, Bt709> {
  static void run(void* dst, const void* src, int n) { rgbToV210<S, Bt709>(dst, src, n); }
};

// 8-bit 4:2:2 to RGB: results rounded up, except BT.709 into DPX, rounded down.
template <class L, bool Bt709, class D>
void p422x8ToRgb(void* dst, const void* src, int n) {
  if (n < 1) return;
  uint8_t* d = static_cast<uint8_t*>(dst);
  const uint8_t* s = static_cast<const uint8_t*>(src);
  const ToRgbTables t = toRgb8From8(Bt709);
  constexpr bool roundUp = !(Bt709 && D::bits == 10);
  const std::ptrdiff_t pairs = n / 2;
  for (std::ptrdiff_t k = 0; k < pairs; ++k) {
    const uint8_t* p = s + 4 * k;
    const uint32_t cb = p[L::cb], cr = p[L::cr];
    D::write(d, 2 * k, convertPx<Rgb8Result, D>(ycbcrToRgb<roundUp>(t, p[L::y0], cb, cr, 255)));
    D::write(d, 2 * k + 1, convertPx<Rgb8Result, D>(ycbcrToRgb<roundUp>(t, p[L::y1], cb, cr, 255)));
  }
}

// v210 to RGB: whole groups only, results rounded down; 10-bit results into DPX.
template <bool Bt709, class D>
void v210ToRgb(void* dst, const void* src, int n) {
  if (n < 6) return;
  uint8_t* d = static_cast<uint8_t*>(dst);
  const uint8_t* s = static_cast<const uint8_t*>(src);
  constexpr bool tenBit = D::bits == 10;
  const ToRgbTables t = tenBit ? toRgb10From10(Bt709) : toRgb8From10(Bt709);
  const std::ptrdiff_t groups = n / 6;
  for (std::ptrdiff_t g = 0; g < groups; ++g) {
    const uint8_t* p = s + 16 * g;
    const uint32_t w0 = ld32le(p), w1 = ld32le(p + 4), w2 = ld32le(p + 8), w3 = ld32le(p + 12);
    const uint32_t cb[3] = {w0 & 0x3FF, (w1 >> 10) & 0x3FF, (w2 >> 20) & 0x3FF};
    const uint32_t cr[3] = {(w0 >> 20) & 0x3FF, w2 & 0x3FF, (w3 >> 10) & 0x3FF};
    const uint32_t y[6] = {(w0 >> 10) & 0x3FF, w1 & 0x3FF,         (w1 >> 20) & 0x3FF,
                           (w2 >> 10) & 0x3FF, w3 & 0x3FF,         (w3 >> 20) & 0x3FF};
    for (int j = 0; j < 6; ++j) {
      if constexpr (tenBit) {
        D::write(d, 6 * g + j, convertPx<Rgb10Result, D>(ycbcrToRgb<false>(t, y[j], cb[j / 2], cr[j / 2], 1023)));
      } else {
        D::write(d, 6 * g + j, convertPx<Rgb8Result, D>(ycbcrToRgb<false>(t, y[j], cb[j / 2], cr[j / 2], 255)));
      }
    }
  }
}

template <class L, bool Bt709, class D>
struct ToRgb {
  static void run(void* dst, const void* src, int n) { p422x8ToRgb<L, Bt709, D>(dst, src, n); }
};
template <bool Bt709, class D>
struct ToRgb<v210, Bt709, D> {
  static void run(void* dst, const void* src, int n) { v210ToRgb<Bt709, D>(dst, src, n); }
};

}  // namespace

// 2vuy to v210. Each source byte keeps its place in the sample sequence Cb0 Y0 Cr0 Y1 Cb1 Y2 ... and is
// multiplied by 4. Every pixel of the row is converted: a last partial group is written up to the word
// that holds the last source byte; fields of that word with no source byte inside the row are zero.
// Stopping after the partial group's second word instead would leave pixels of the row unwritten (the
// last two of a 4096-pixel row, 6 * 682 + 4, or the last one of a row of 6g + 1 pixels), showing
// whatever the destination held before.
extern "C" void C_CbYCrY8_To_v210(void* dst, const void* src, int n) {
  if (n < 1) return;
  uint8_t* d = static_cast<uint8_t*>(dst);
  const uint8_t* s = static_cast<const uint8_t*>(src);
  const std::ptrdiff_t groups = n / 6;
  for (std::ptrdiff_t g = 0; g < groups; ++g) {
    const uint8_t* p = s + 12 * g;
    for (int k = 0; k < 4; ++k)
      st32le(d + 16 * g + 4 * k, (uint32_t(p[3 * k]) << 2) | (uint32_t(p[3 * k + 1]) << 12) |
                                     (uint32_t(p[3 * k + 2]) << 22));
  }
  const int rest = int(n - 6 * groups);
  if (rest == 0) return;
  const int bytes = 2 * rest;  // source bytes of the partial group inside the row
  const int words = (bytes + 2) / 3;
  const uint8_t* p = s + 12 * groups;
  for (int k = 0; k < words; ++k) {
    uint32_t w = 0;
    for (int f = 0; f < 3; ++f) {
      const int j = 3 * k + f;
      if (j < bytes) w |= uint32_t(p[j]) << (2 + 10 * f);
    }
    st32le(d + 16 * groups + 4 * k, w);
  }
}

#define ZUKCONV_C_FROM_RGB(S, L, M) \
  extern "C" void C_##S##_To_##L##_##M(void* dst, const void* src, int n) { FromRgb<S, L, k##M>::run(dst, src, n); }
#define ZUKCONV_C_TO_RGB(L, M, D) \
  extern "C" void C_##L##_##M##_To_##D(void* dst, const void* src, int n) { ToRgb<L, k##M, D>::run(dst, src, n); }

ZUKCONV_C_FROM_RGB(A64B, CbYCrY8, 601)
ZUKCONV_C_FROM_RGB(A64B, CbYCrY8, 709)
ZUKCONV_C_FROM_RGB(A64B, YCbYCr8, 601)
ZUKCONV_C_FROM_RGB(A64B, YCbYCr8, 709)
ZUKCONV_C_FROM_RGB(A64B, v210, 601)
ZUKCONV_C_FROM_RGB(A64B, v210, 709)
ZUKCONV_C_FROM_RGB(ARGB8, CbYCrY8, 601)
ZUKCONV_C_FROM_RGB(ARGB8, CbYCrY8, 709)
ZUKCONV_C_FROM_RGB(ARGB8, YCbYCr8, 601)
ZUKCONV_C_FROM_RGB(ARGB8, YCbYCr8, 709)
ZUKCONV_C_FROM_RGB(ARGB8, v210, 601)
ZUKCONV_C_FROM_RGB(ARGB8, v210, 709)
ZUKCONV_C_FROM_RGB(B64A, CbYCrY8, 601)
ZUKCONV_C_FROM_RGB(B64A, CbYCrY8, 709)
ZUKCONV_C_FROM_RGB(B64A, YCbYCr8, 601)
ZUKCONV_C_FROM_RGB(B64A, YCbYCr8, 709)
ZUKCONV_C_FROM_RGB(B64A, v210, 601)
ZUKCONV_C_FROM_RGB(B64A, v210, 709)
ZUKCONV_C_FROM_RGB(BGR8, CbYCrY8, 601)
ZUKCONV_C_FROM_RGB(BGR8, CbYCrY8, 709)
ZUKCONV_C_FROM_RGB(BGR8, YCbYCr8, 601)
ZUKCONV_C_FROM_RGB(BGR8, YCbYCr8, 709)
ZUKCONV_C_FROM_RGB(BGR8, v210, 601)
ZUKCONV_C_FROM_RGB(BGR8, v210, 709)
ZUKCONV_C_FROM_RGB(BGRA8, CbYCrY8, 601)
ZUKCONV_C_FROM_RGB(BGRA8, CbYCrY8, 709)
ZUKCONV_C_FROM_RGB(BGRA8, YCbYCr8, 601)
ZUKCONV_C_FROM_RGB(BGRA8, YCbYCr8, 709)
ZUKCONV_C_FROM_RGB(BGRA8, v210, 601)
ZUKCONV_C_FROM_RGB(BGRA8, v210, 709)
ZUKCONV_C_FROM_RGB(DPX_BE, CbYCrY8, 601)
ZUKCONV_C_FROM_RGB(DPX_BE, CbYCrY8, 709)
ZUKCONV_C_FROM_RGB(DPX_BE, YCbYCr8, 601)
ZUKCONV_C_FROM_RGB(DPX_BE, YCbYCr8, 709)
ZUKCONV_C_FROM_RGB(DPX_BE, v210, 601)
ZUKCONV_C_FROM_RGB(DPX_BE, v210, 709)
ZUKCONV_C_FROM_RGB(DPX_LE, CbYCrY8, 601)
ZUKCONV_C_FROM_RGB(DPX_LE, CbYCrY8, 709)
ZUKCONV_C_FROM_RGB(DPX_LE, YCbYCr8, 601)
ZUKCONV_C_FROM_RGB(DPX_LE, YCbYCr8, 709)
ZUKCONV_C_FROM_RGB(DPX_LE, v210, 601)
ZUKCONV_C_FROM_RGB(DPX_LE, v210, 709)
ZUKCONV_C_FROM_RGB(RGB12Packed, CbYCrY8, 601)
ZUKCONV_C_FROM_RGB(RGB12Packed, CbYCrY8, 709)
ZUKCONV_C_FROM_RGB(RGB12Packed, YCbYCr8, 601)
ZUKCONV_C_FROM_RGB(RGB12Packed, YCbYCr8, 709)
ZUKCONV_C_FROM_RGB(RGB12Packed, v210, 601)
ZUKCONV_C_FROM_RGB(RGB12Packed, v210, 709)
ZUKCONV_C_FROM_RGB(RGB48_LE, CbYCrY8, 601)
ZUKCONV_C_FROM_RGB(RGB48_LE, CbYCrY8, 709)
ZUKCONV_C_FROM_RGB(RGB48_LE, YCbYCr8, 601)
ZUKCONV_C_FROM_RGB(RGB48_LE, YCbYCr8, 709)
ZUKCONV_C_FROM_RGB(RGB48_LE, v210, 601)
ZUKCONV_C_FROM_RGB(RGB48_LE, v210, 709)
ZUKCONV_C_FROM_RGB(RGB8, CbYCrY8, 601)
ZUKCONV_C_FROM_RGB(RGB8, CbYCrY8, 709)
ZUKCONV_C_FROM_RGB(RGB8, YCbYCr8, 601)
ZUKCONV_C_FROM_RGB(RGB8, YCbYCr8, 709)
ZUKCONV_C_FROM_RGB(RGB8, v210, 601)
ZUKCONV_C_FROM_RGB(RGB8, v210, 709)
ZUKCONV_C_FROM_RGB(RGBA8, CbYCrY8, 601)
ZUKCONV_C_FROM_RGB(RGBA8, CbYCrY8, 709)
ZUKCONV_C_FROM_RGB(RGBA8, YCbYCr8, 601)
ZUKCONV_C_FROM_RGB(RGBA8, YCbYCr8, 709)
ZUKCONV_C_FROM_RGB(RGBA8, v210, 601)
ZUKCONV_C_FROM_RGB(RGBA8, v210, 709)
ZUKCONV_C_TO_RGB(CbYCrY8, 601, ARGB8)
ZUKCONV_C_TO_RGB(CbYCrY8, 601, BGR8)
ZUKCONV_C_TO_RGB(CbYCrY8, 601, BGRA8)
ZUKCONV_C_TO_RGB(CbYCrY8, 601, DPX_BE)
ZUKCONV_C_TO_RGB(CbYCrY8, 601, DPX_LE)
ZUKCONV_C_TO_RGB(CbYCrY8, 601, RGB8)
ZUKCONV_C_TO_RGB(CbYCrY8, 601, RGBA8)
ZUKCONV_C_TO_RGB(CbYCrY8, 709, ARGB8)
ZUKCONV_C_TO_RGB(CbYCrY8, 709, BGR8)
ZUKCONV_C_TO_RGB(CbYCrY8, 709, BGRA8)
ZUKCONV_C_TO_RGB(CbYCrY8, 709, DPX_BE)
ZUKCONV_C_TO_RGB(CbYCrY8, 709, DPX_LE)
ZUKCONV_C_TO_RGB(CbYCrY8, 709, RGB8)
ZUKCONV_C_TO_RGB(CbYCrY8, 709, RGBA8)
ZUKCONV_C_TO_RGB(YCbYCr8, 601, ARGB8)
ZUKCONV_C_TO_RGB(YCbYCr8, 601, BGR8)
ZUKCONV_C_TO_RGB(YCbYCr8, 601, BGRA8)
ZUKCONV_C_TO_RGB(YCbYCr8, 601, DPX_BE)
ZUKCONV_C_TO_RGB(YCbYCr8, 601, DPX_LE)
ZUKCONV_C_TO_RGB(YCbYCr8, 601, RGB8)
ZUKCONV_C_TO_RGB(YCbYCr8, 601, RGBA8)
ZUKCONV_C_TO_RGB(YCbYCr8, 709, ARGB8)
ZUKCONV_C_TO_RGB(YCbYCr8, 709, BGR8)
ZUKCONV_C_TO_RGB(YCbYCr8, 709, BGRA8)
ZUKCONV_C_TO_RGB(YCbYCr8, 709, DPX_BE)
ZUKCONV_C_TO_RGB(YCbYCr8, 709, DPX_LE)
ZUKCONV_C_TO_RGB(YCbYCr8, 709, RGB8)
ZUKCONV_C_TO_RGB(YCbYCr8, 709, RGBA8)
ZUKCONV_C_TO_RGB(v210, 601, ARGB8)
ZUKCONV_C_TO_RGB(v210, 601, BGR8)
ZUKCONV_C_TO_RGB(v210, 601, BGRA8)
ZUKCONV_C_TO_RGB(v210, 601, DPX_BE)
ZUKCONV_C_TO_RGB(v210, 601, DPX_LE)
ZUKCONV_C_TO_RGB(v210, 601, RGB8)
ZUKCONV_C_TO_RGB(v210, 601, RGBA8)
ZUKCONV_C_TO_RGB(v210, 709, ARGB8)
ZUKCONV_C_TO_RGB(v210, 709, BGR8)
ZUKCONV_C_TO_RGB(v210, 709, BGRA8)
ZUKCONV_C_TO_RGB(v210, 709, DPX_BE)
ZUKCONV_C_TO_RGB(v210, 709, DPX_LE)
ZUKCONV_C_TO_RGB(v210, 709, RGB8)
ZUKCONV_C_TO_RGB(v210, 709, RGBA8)
