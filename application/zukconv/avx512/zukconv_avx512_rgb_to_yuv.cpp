// 4-byte RGB (RGBA8, BGRA8, ARGB8) to 8-bit 4:2:2 YCbCr with AVX-512: the arithmetic of the AVX2 twin
// (zukconv_avx2_rgb_to_yuv.cpp), each output sample ((term 1 + term 2) + term 3) + offset of
// single-precision products, rounded to nearest, on sixteen pairs a step.
//
// Each component enters as the float 2^23 + component: one two-source byte permutation (VBMI) puts the
// component byte of a pair's first or second pixel into the low byte of each 32-bit lane and, through
// its mask, the exponent bytes of 2^23 around it. A term is then one fused multiply-add,
// coefficient * (2^23 + component) - coefficient * 2^23: both products are exact (the second only
// moves the exponent), so the single rounding gives the very product coefficient * component rounded
// once, as the twin forms it. The twin then limits Y to 16..235 and Cb and Cr to 16..240; no 8-bit RGB
// triple gives a sum that rounds outside those ranges with either standard's coefficients (the identity
// tests go through every triple as first and as second pixel of a pair), so the limits are left out
// here. The last pixels of a row go to the AVX2 kernel.
//
// Internal linkage for everything but the kernels (see avx2/zukconv_avx2_internal.h).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "avx2/zukconv_avx2_internal.h"
#include "avx512/zukconv_avx512.h"

namespace {

// A coefficient and its product with 2^23, negated: the term of a component c held as 2^23 + c.
struct Coefficient {
  __m512 scale, unbias;
};
Coefficient coefficient(float c) { return {_mm512_set1_ps(c), _mm512_set1_ps(-c * 8388608.0f)}; }
inline __m512 term(Coefficient c, __m512 biased) { return _mm512_fmadd_ps(c.scale, biased, c.unbias); }

struct Coefficients {
  Coefficient yr, yg, yb, ur, ug, ub, vr, vg, vb;
};
Coefficients coefficients(Std s) {
  const RgbCoefficients c = rgb8Coefficients(s);
  return {coefficient(c.yr), coefficient(c.yg), coefficient(c.yb), coefficient(c.ur), coefficient(c.ug),
          coefficient(c.ub), coefficient(c.vr), coefficient(c.vg), coefficient(c.vb)};
}

// Selects, for the sixteen pairs of 32 source pixels (64 + i: byte i of the second register), the
// byte at SHIFT / 8 of each pair's first (PIXEL 0) or second pixel into the low byte of lane j; the
// other three bytes of the index are those of 2^23 (0x4B000000) and stay where the mask is clear.
template <int SHIFT, int PIXEL>
__m512i componentIndex() {
  alignas(64) uint8_t m[64];
  for (int j = 0; j < 16; ++j) {
    m[4 * j] = uint8_t(4 * (2 * j + PIXEL) + SHIFT / 8);
    m[4 * j + 1] = 0x00;
    m[4 * j + 2] = 0x00;
    m[4 * j + 3] = 0x4B;
  }
  return _mm512_load_si512(m);
}
constexpr __mmask64 kLowBytes = 0x1111111111111111ull;
inline __m512 component(__m512i a, __m512i index, __m512i b) {
  return _mm512_castsi512_ps(_mm512_mask2_permutex2var_epi8(a, index, kLowBytes, b));
}

// ((t1 + t2) + t3) + offset, rounded to the nearest integer.
inline __m512i sample(__m512 t1, __m512 t2, __m512 t3, __m512 offset) {
  return _mm512_cvtps_epi32(_mm512_add_ps(_mm512_add_ps(_mm512_add_ps(t1, t2), t3), offset));
}

template <Src4 S, Dst422 D, Std STD>
void rgbTo422Row(void* dstv, const void* srcv, int32_t n, void (*tailKernel)(void*, const void*, int32_t)) {
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  const Coefficients k = coefficients(STD);
  const __m512 off16 = _mm512_set1_ps(16.0f), off128 = _mm512_set1_ps(128.0f);
  const __m512i red0 = componentIndex<redShift(S), 0>(), green0 = componentIndex<greenShift(S), 0>(),
                blue0 = componentIndex<blueShift(S), 0>(), red1 = componentIndex<redShift(S), 1>(),
                green1 = componentIndex<greenShift(S), 1>(), blue1 = componentIndex<blueShift(S), 1>();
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
  std::ptrdiff_t i = 0;  // i + 32 stays defined up to INT32_MAX pixels
  for (; i + 32 <= n; i += 32, s += 128, d += 64) {
    const __m512i a = _mm512_loadu_si512(s), b = _mm512_loadu_si512(s + 64);
    const __m512 r0 = component(a, red0, b), g0 = component(a, green0, b), b0 = component(a, blue0, b);
    const __m512 r1 = component(a, red1, b), g1 = component(a, green1, b), b1 = component(a, blue1, b);
    const __m512i y0 = sample(term(k.yg, g0), term(k.yr, r0), term(k.yb, b0), off16);
    const __m512i cb = sample(term(k.ug, g0), term(k.ur, r0), term(k.ub, b0), off128);
    const __m512i cr = sample(term(k.vg, g0), term(k.vr, r0), term(k.vb, b0), off128);
    const __m512i y1 = sample(term(k.yr, r1), term(k.yg, g1), term(k.yb, b1), off16);
    const __m512i cy = _mm512_packs_epi32(cb, y0), ry = _mm512_packs_epi32(cr, y1);
    _mm512_storeu_si512(d, _mm512_shuffle_epi8(_mm512_packus_epi16(cy, ry), order));
  }
  if (i < n) tailKernel(d, s, int32_t(n - i));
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
