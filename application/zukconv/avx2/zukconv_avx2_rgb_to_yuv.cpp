// 4-byte RGB (RGBA8, BGRA8, ARGB8) to 8-bit 4:2:2 YCbCr (CbYCrY8, YCbYCr8), sixteen pixels a step.
//
// The SSE4.1 kernels add table entries per pixel pair, lanes (Y1, Cr, Y0, Cb): green + red + blue terms
// of the first pixel, then red + green + blue terms of the second, then the offsets; every table entry
// is the single-precision product of a coefficient and the component. The lanes a term does not feed
// hold zero, and a zero addend changes no sum, so each output sample is
// ((term 1 + term 2) + term 3) + offset: Y0, Cb and Cr from the first pixel's green, red and blue terms,
// Y1 from the second pixel's red, green and blue terms. Here those products and sums are formed in the
// registers, one sample of eight pairs per register, then limited to 16..235 (luma) and 16..240
// (chroma) and rounded to nearest as before.
#include "avx2/zukconv_avx2_internal.h"

namespace {

struct Coefficients {
  __m256 yr, yg, yb, ur, ug, ub, vr, vg, vb;
};
Coefficients coefficients(Std s) {
  const RgbCoefficients c = rgb8Coefficients(s);
  return {_mm256_set1_ps(c.yr), _mm256_set1_ps(c.yg), _mm256_set1_ps(c.yb),
          _mm256_set1_ps(c.ur), _mm256_set1_ps(c.ug), _mm256_set1_ps(c.ub),
          _mm256_set1_ps(c.vr), _mm256_set1_ps(c.vg), _mm256_set1_ps(c.vb)};
}

inline __m256 component(__m256i px, int shift) {
  return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(px, shift), _mm256_set1_epi32(0xFF)));
}
inline __m256i limitRound(__m256 v, __m256 lo, __m256 hi) {
  return _mm256_cvtps_epi32(_mm256_min_ps(_mm256_max_ps(v, lo), hi));
}

template <Src4 S, Dst422 D, Std STD>
void rgbTo422Row(void* dstv, const void* srcv, int32_t n, void (*sseKernel)(void*, const void*, int32_t)) {
  if (n <= 1) return;
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  const Coefficients k = coefficients(STD);
  const __m256 off16 = _mm256_set1_ps(16.0f), off128 = _mm256_set1_ps(128.0f);
  const __m256 yHi = _mm256_set1_ps(235.0f), cHi = _mm256_set1_ps(240.0f);
  const __m256i split = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  // Within each half the packs leave Cb0..3 Y0_0..3 Cr0..3 Y1_0..3 of four pairs.
  const __m256i order = D == kToCbYCrY
                            ? _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12,
                                               1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15)
                            : _mm256_setr_epi8(4, 0, 12, 8, 5, 1, 13, 9, 6, 2, 14, 10, 7, 3, 15, 11, 4, 0, 12, 8,
                                               5, 1, 13, 9, 6, 2, 14, 10, 7, 3, 15, 11);
  std::ptrdiff_t i = 0;  // i + 16 stays defined up to INT32_MAX pixels
  for (; i + 16 <= n; i += 16, s += 64, d += 32) {
    // First pixels of eight pairs in one register, second pixels in another.
    const __m256i a = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)), split);
    const __m256i b =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32)), split);
    const __m256i first = _mm256_permute2x128_si256(a, b, 0x20), second = _mm256_permute2x128_si256(a, b, 0x31);
    const __m256 r0 = component(first, redShift(S)), g0 = component(first, greenShift(S)),
                 b0 = component(first, blueShift(S));
    const __m256 r1 = component(second, redShift(S)), g1 = component(second, greenShift(S)),
                 b1 = component(second, blueShift(S));
    auto sample = [](__m256 c1, __m256 v1, __m256 c2, __m256 v2, __m256 c3, __m256 v3, __m256 offset) {
      return _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(c1, v1), _mm256_mul_ps(c2, v2)),
                                         _mm256_mul_ps(c3, v3)),
                           offset);
    };
    const __m256 y0 = sample(k.yg, g0, k.yr, r0, k.yb, b0, off16);
    const __m256 cb = sample(k.ug, g0, k.ur, r0, k.ub, b0, off128);
    const __m256 cr = sample(k.vg, g0, k.vr, r0, k.vb, b0, off128);
    const __m256 y1 = sample(k.yr, r1, k.yg, g1, k.yb, b1, off16);
    const __m256i cy = _mm256_packs_epi32(limitRound(cb, off16, cHi), limitRound(y0, off16, yHi));
    const __m256i ry = _mm256_packs_epi32(limitRound(cr, off16, cHi), limitRound(y1, off16, yHi));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_shuffle_epi8(_mm256_packus_epi16(cy, ry), order));
  }
  // The rest of the row (fewer than sixteen pixels, starting on a pair) as the SSE4.1 kernel does it.
  if (i < n) sseKernel(d, s, int32_t(n - i));
}

}  // namespace

#define ZUK_AVX2_RGB422(SRC, SRCN, DST, DSTN, STD, STDN)                                        \
  extern "C" void AVX2_##SRCN##_To_##DSTN##_##STDN(void* d, const void* s, int32_t n) {         \
    rgbTo422Row<SRC, DST, STD>(d, s, n, AMD64_##SRCN##_To_##DSTN##_##STDN);        \
  }
#define ZUK_AVX2_RGB422_ALL(SRC, SRCN)                          \
  ZUK_AVX2_RGB422(SRC, SRCN, kToCbYCrY, CbYCrY8, k601, 601)     \
  ZUK_AVX2_RGB422(SRC, SRCN, kToCbYCrY, CbYCrY8, k709, 709)     \
  ZUK_AVX2_RGB422(SRC, SRCN, kToYCbYCr, YCbYCr8, k601, 601)     \
  ZUK_AVX2_RGB422(SRC, SRCN, kToYCbYCr, YCbYCr8, k709, 709)
ZUK_AVX2_RGB422_ALL(kFromRGBA, RGBA8)
ZUK_AVX2_RGB422_ALL(kFromBGRA, BGRA8)
ZUK_AVX2_RGB422_ALL(kFromARGB, ARGB8)
