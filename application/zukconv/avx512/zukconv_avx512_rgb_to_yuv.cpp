// 4-byte RGB (RGBA8, BGRA8, ARGB8) to 8-bit 4:2:2 YCbCr with AVX-512: the arithmetic of the AVX2 twin
// (zukconv_avx2_rgb_to_yuv.cpp), each output sample ((term 1 + term 2) + term 3) + offset of
// single-precision products, limited and rounded to nearest, on sixteen pairs a step. The components
// come out by shifts and masks into the mantissa of 2^23 and lose the 2^23 again with a fused
// multiply-subtract (exact: the difference is the component), which runs on the multiplier ports
// instead of a conversion on the adder ports. The last pixels of a row go to the AVX2 kernel.
//
// Internal linkage for everything but the kernels (see avx2/zukconv_avx2_internal.h).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "avx2/zukconv_avx2_internal.h"
#include "avx512/zukconv_avx512.h"

namespace {

struct Coefficients {
  __m512 yr, yg, yb, ur, ug, ub, vr, vg, vb;
};
Coefficients coefficients(Std s) {
  const RgbCoefficients c = rgb8Coefficients(s);
  return {_mm512_set1_ps(c.yr), _mm512_set1_ps(c.yg), _mm512_set1_ps(c.yb),
          _mm512_set1_ps(c.ur), _mm512_set1_ps(c.ug), _mm512_set1_ps(c.ub),
          _mm512_set1_ps(c.vr), _mm512_set1_ps(c.vg), _mm512_set1_ps(c.vb)};
}

template <int SHIFT>
inline __m512 component(__m512i px) {
  const __m512i magic = _mm512_set1_epi32(0x4B000000);  // 2^23
  const __m512i shifted = SHIFT == 0 ? px : _mm512_srli_epi32(px, SHIFT);
  const __m512i m = SHIFT == 24 ? _mm512_or_si512(shifted, magic)
                                : _mm512_ternarylogic_epi32(shifted, _mm512_set1_epi32(0xFF), magic, 0xEA);
  return _mm512_fmsub_ps(_mm512_castsi512_ps(m), _mm512_set1_ps(1.0f), _mm512_castsi512_ps(magic));
}
inline __m512 sample(__m512 c1, __m512 v1, __m512 c2, __m512 v2, __m512 c3, __m512 v3, __m512 offset) {
  return _mm512_add_ps(_mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(c1, v1), _mm512_mul_ps(c2, v2)), _mm512_mul_ps(c3, v3)),
                       offset);
}
inline __m512i limitRound(__m512 v, __m512 lo, __m512 hi) {
  return _mm512_cvtps_epi32(_mm512_min_ps(_mm512_max_ps(v, lo), hi));
}

template <Src4 S, Dst422 D, Std STD>
void rgbTo422Row(void* dstv, const void* srcv, int32_t n, void (*tailKernel)(void*, const void*, int32_t)) {
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  const Coefficients k = coefficients(STD);
  const __m512 off16 = _mm512_set1_ps(16.0f), off128 = _mm512_set1_ps(128.0f);
  const __m512 yHi = _mm512_set1_ps(235.0f), cHi = _mm512_set1_ps(240.0f);
  const __m512i firstOfPair = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const __m512i secondOfPair = _mm512_add_epi32(firstOfPair, _mm512_set1_epi32(1));
  // Within each 128-bit quarter the packs leave Cb0..3 Y0_0..3 Cr0..3 Y1_0..3 of four pairs.
  alignas(64) int8_t orderBytes[64];
  for (int q = 0; q < 4; ++q)
    for (int p = 0; p < 4; ++p) {
      int8_t* o = orderBytes + 16 * q + 4 * p;
      const int8_t cb = int8_t(p), y0 = int8_t(4 + p), cr = int8_t(8 + p), y1 = int8_t(12 + p);
      if (D == kToCbYCrY) o[0] = cb, o[1] = y0, o[2] = cr, o[3] = y1;
      else o[0] = y0, o[1] = cb, o[2] = y1, o[3] = cr;
    }
  const __m512i order = _mm512_load_si512(orderBytes);
  int32_t i = 0;
  for (; i + 32 <= n; i += 32, s += 128, d += 64) {
    const __m512i a = _mm512_loadu_si512(s), b = _mm512_loadu_si512(s + 64);
    const __m512i first = _mm512_permutex2var_epi32(a, firstOfPair, b);
    const __m512i second = _mm512_permutex2var_epi32(a, secondOfPair, b);
    const __m512 r0 = component<redShift(S)>(first), g0 = component<greenShift(S)>(first),
                 b0 = component<blueShift(S)>(first);
    const __m512 r1 = component<redShift(S)>(second), g1 = component<greenShift(S)>(second),
                 b1 = component<blueShift(S)>(second);
    const __m512 y0 = sample(k.yg, g0, k.yr, r0, k.yb, b0, off16);
    const __m512 cb = sample(k.ug, g0, k.ur, r0, k.ub, b0, off128);
    const __m512 cr = sample(k.vg, g0, k.vr, r0, k.vb, b0, off128);
    const __m512 y1 = sample(k.yr, r1, k.yg, g1, k.yb, b1, off16);
    const __m512i cy = _mm512_packs_epi32(limitRound(cb, off16, cHi), limitRound(y0, off16, yHi));
    const __m512i ry = _mm512_packs_epi32(limitRound(cr, off16, cHi), limitRound(y1, off16, yHi));
    _mm512_storeu_si512(d, _mm512_shuffle_epi8(_mm512_packus_epi16(cy, ry), order));
  }
  if (i < n) tailKernel(d, s, n - i);
}

}  // namespace

#define ZUK_AVX512_RGB422(SRC, SRCN, DST, DSTN, STD, STDN)                                 \
  extern "C" void AVX512_##SRCN##_To_##DSTN##_##STDN(void* d, const void* s, int32_t n) {  \
    rgbTo422Row<SRC, DST, STD>(d, s, n, AVX2_##SRCN##_To_##DSTN##_##STDN);                 \
  }
#define ZUK_AVX512_RGB422_ALL(SRC, SRCN)                      \
  ZUK_AVX512_RGB422(SRC, SRCN, kToCbYCrY, CbYCrY8, k601, 601) \
  ZUK_AVX512_RGB422(SRC, SRCN, kToCbYCrY, CbYCrY8, k709, 709) \
  ZUK_AVX512_RGB422(SRC, SRCN, kToYCbYCr, YCbYCr8, k601, 601) \
  ZUK_AVX512_RGB422(SRC, SRCN, kToYCbYCr, YCbYCr8, k709, 709)
ZUK_AVX512_RGB422_ALL(kFromRGBA, RGBA8)
ZUK_AVX512_RGB422_ALL(kFromBGRA, BGRA8)
ZUK_AVX512_RGB422_ALL(kFromARGB, ARGB8)
