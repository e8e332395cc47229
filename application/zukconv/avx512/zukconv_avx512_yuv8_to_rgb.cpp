// 8-bit 4:2:2 YCbCr to 4-byte RGB with AVX-512, sixteen pixels a step: the arithmetic of the AVX2 twin
// (zukconv_avx2_yuv8_to_rgb.cpp) on registers twice as wide, with the rounding up folded into the
// conversion to integers (a conversion rounding toward plus infinity gives what rounding up and then
// truncating gives). The last pixels of a row go to the AVX2 kernel.
//
// Internal linkage for everything but the kernels: this source is built for AVX-512 (see
// avx2/zukconv_avx2_internal.h for why no inline function may be shared with other sources).
// GCC 12's AVX-512 intrinsics start their results from a deliberately undefined register, which its
// maybe-uninitialized analysis reports inside the system header.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "avx2/zukconv_avx2_internal.h"
#include "avx512/zukconv_avx512.h"

namespace {

struct Coefficients {
  __m512 luma, cbBlue, cbGreen, crGreen, crRed;
};
Coefficients coefficients(Std s) {
  const YuvCoefficients c = yuv8Coefficients(s);
  return {_mm512_set1_ps(c.luma), _mm512_set1_ps(c.cbBlue), _mm512_set1_ps(c.cbGreen), _mm512_set1_ps(c.crGreen), _mm512_set1_ps(c.crRed)};
}

// pshufb masks (per 128-bit half of 32 source bytes) gathering eight samples into the low eight bytes.
template <Src422 S>
__m256i positions(int which) {  // 0 luma, 1 Cb, 2 Cr; chroma repeated for both pixels of its pair
  static const int8_t kY[2][8] = {{1, 3, 5, 7, 9, 11, 13, 15}, {0, 2, 4, 6, 8, 10, 12, 14}};
  static const int8_t kCb[2][8] = {{0, 0, 4, 4, 8, 8, 12, 12}, {1, 1, 5, 5, 9, 9, 13, 13}};
  static const int8_t kCr[2][8] = {{2, 2, 6, 6, 10, 10, 14, 14}, {3, 3, 7, 7, 11, 11, 15, 15}};
  const int8_t* p = (which == 0 ? kY : which == 1 ? kCb : kCr)[S == kCbYCrY ? 0 : 1];
  alignas(32) int8_t m[32];
  for (int h = 0; h < 2; ++h)
    for (int i = 0; i < 16; ++i) m[16 * h + i] = i < 8 ? p[i] : -1;
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(m));
}

// Sixteen samples picked by `mask` from 32 bytes, minus an offset, as exact floats.
inline __m512 centred(__m256i v, __m256i mask, int offset) {
  const __m256i picked = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, mask), 0x08);  // qwords 0, 2
  return _mm512_cvtepi32_ps(
      _mm512_sub_epi32(_mm512_cvtepu8_epi32(_mm256_castsi256_si128(picked)), _mm512_set1_epi32(offset)));
}
inline __m512i ceilInt(__m512 v) { return _mm512_cvt_roundps_epi32(v, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC); }

// Within each 128-bit quarter the packs leave B0..B3 G0..G3 R0..R3 0 0 0 0 of four pixels.
__m512i layoutMask(RgbOut o) {
  int pos[3];  // destination byte of blue, green, red within a pixel
  switch (o) {
    case kRGBA8: pos[0] = 2, pos[1] = 1, pos[2] = 0; break;
    case kBGRA8: pos[0] = 0, pos[1] = 1, pos[2] = 2; break;
    default: pos[0] = 3, pos[1] = 2, pos[2] = 1; break;  // ARGB8
  }
  alignas(64) int8_t m[64];
  for (int i = 0; i < 64; ++i) m[i] = -1;
  for (int q = 0; q < 4; ++q)
    for (int p = 0; p < 4; ++p)
      for (int c = 0; c < 3; ++c) m[16 * q + 4 * p + pos[c]] = int8_t(4 * c + p);
  return _mm512_load_si512(m);
}

template <Src422 S, Std STD, RgbOut O>
void yuv8ToRgb8Row(void* dstv, const void* srcv, int32_t n, void (*tailKernel)(void*, const void*, int32_t)) {
  if (n <= 0) return;
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  const Coefficients k = coefficients(STD);
  const __m256i py = positions<S>(0), pcb = positions<S>(1), pcr = positions<S>(2);
  const __m512i layout = layoutMask(O);
  const __m512i alpha = _mm512_set1_epi32(O == kARGB8 ? 0xFF : int32_t(0xFF000000u));
  int32_t i = 0;
  for (; i + 16 <= n; i += 16, s += 32, d += 64) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m512 yl = _mm512_mul_ps(k.luma, centred(v, py, 16));
    const __m512 cb = centred(v, pcb, 128);
    const __m512 cr = centred(v, pcr, 128);
    const __m512 blue = _mm512_add_ps(_mm512_mul_ps(k.cbBlue, cb), yl);
    const __m512 green = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(k.cbGreen, cb), yl), _mm512_mul_ps(k.crGreen, cr));
    const __m512 red = _mm512_add_ps(yl, _mm512_mul_ps(k.crRed, cr));
    const __m512i bg = _mm512_packs_epi32(ceilInt(blue), ceilInt(green));
    const __m512i r0 = _mm512_packs_epi32(ceilInt(red), _mm512_setzero_si512());
    const __m512i px = _mm512_or_si512(_mm512_shuffle_epi8(_mm512_packus_epi16(bg, r0), layout), alpha);
    _mm512_storeu_si512(d, px);
  }
  if (i < n) tailKernel(d, s, n - i);
}

}  // namespace

#define ZUK_AVX512_YUV8_RGB(SRC, SRCN, STD, STDN, OUT)                                                   \
  extern "C" void AVX512_##SRCN##_##STDN##_To_##OUT(void* d, const void* s, int32_t n) {                 \
    yuv8ToRgb8Row<SRC, STD, k##OUT>(d, s, n, AVX2_##SRCN##_##STDN##_To_##OUT);                           \
  }
#define ZUK_AVX512_YUV8_RGB_ALL(SRC, SRCN, STD, STDN) \
  ZUK_AVX512_YUV8_RGB(SRC, SRCN, STD, STDN, RGBA8)    \
  ZUK_AVX512_YUV8_RGB(SRC, SRCN, STD, STDN, BGRA8)    \
  ZUK_AVX512_YUV8_RGB(SRC, SRCN, STD, STDN, ARGB8)
ZUK_AVX512_YUV8_RGB_ALL(kCbYCrY, CbYCrY8, k601, 601)
ZUK_AVX512_YUV8_RGB_ALL(kCbYCrY, CbYCrY8, k709, 709)
ZUK_AVX512_YUV8_RGB_ALL(kYCbYCr, YCbYCr8, k601, 601)
ZUK_AVX512_YUV8_RGB_ALL(kYCbYCr, YCbYCr8, k709, 709)
