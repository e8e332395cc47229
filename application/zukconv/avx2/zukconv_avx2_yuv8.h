// The arithmetic of the AVX2 8-bit YCbCr to 8-bit RGB kernels, eight pixels a step, shared by the row
// kernels (zukconv_avx2_yuv8_to_rgb.cpp) and the picked-pixel kernels (zukconv_avx2_yuv8_picked.cpp);
// they differ only in where a step's samples come from. Internal linkage, as in zukconv_avx2_internal.h.
//
// The SSE4.1 kernels add three table entries per pixel: (Cb entry + Y entry) + Cr entry, each entry a
// single-precision product of a coefficient and the offset sample. Here the products are formed in
// the registers instead (the very same multiplications, coefficients read back from the tables), one
// colour component of eight pixels per register, and summed in the same order. The alpha lane of the
// tables is zero and a zero addend changes no sum, so blue is Cb term + Y term, green is
// (Cb term + Y term) + Cr term and red is Y term + Cr term, rounded up and limited to 0..255 as before.
// The 10-bit kernels (zukconv_avx2_v210_to_rgb.cpp) share the step with their own products and offsets
// and round toward zero, as their SSE4.1 twins do.
#ifndef ZUKCONV_AVX2_ZUKCONV_AVX2_YUV8_H
#define ZUKCONV_AVX2_ZUKCONV_AVX2_YUV8_H

#include "avx2/zukconv_avx2_internal.h"

namespace {

// The five products of one standard, read back from the tables: entry v holds coefficient * (v - offset).
struct Coefficients {
  __m256 luma, cbBlue, cbGreen, crGreen, crRed;
};
inline Coefficients coefficients(const YuvCoefficients& c) {
  return {_mm256_set1_ps(c.luma), _mm256_set1_ps(c.cbBlue), _mm256_set1_ps(c.cbGreen), _mm256_set1_ps(c.crGreen),
          _mm256_set1_ps(c.crRed)};
}

// Eight samples (one per 32-bit lane, 0..1023) minus an offset, as exact floats.
inline __m256 centred(__m256i samples, int offset) {
  return _mm256_cvtepi32_ps(_mm256_sub_epi32(samples, _mm256_set1_epi32(offset)));
}
inline __m256i ceilInt(__m256 v) {
  return _mm256_cvttps_epi32(_mm256_round_ps(v, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC));
}

// Within each 128-bit half the packs leave bytes B0..B3 G0..G3 R0..R3 A0..A3 of four pixels; this
// mask puts them into the destination layout.
inline __m256i layoutMask(RgbOut o) {
  int pos[4];  // destination byte of blue, green, red, alpha within a pixel (-1: none)
  int bpp = 4;
  switch (o) {
    case kRGBA8: pos[0] = 2, pos[1] = 1, pos[2] = 0, pos[3] = 3; break;
    case kBGRA8: pos[0] = 0, pos[1] = 1, pos[2] = 2, pos[3] = 3; break;
    case kARGB8: pos[0] = 3, pos[1] = 2, pos[2] = 1, pos[3] = 0; break;
    case kRGB8: pos[0] = 2, pos[1] = 1, pos[2] = 0, pos[3] = -1, bpp = 3; break;
    default: pos[0] = 0, pos[1] = 1, pos[2] = 2, pos[3] = -1, bpp = 3; break;
  }
  alignas(32) int8_t m[32];
  for (int i = 0; i < 32; ++i) m[i] = -1;
  for (int half = 0; half < 2; ++half)
    for (int p = 0; p < 4; ++p)
      for (int c = 0; c < 4; ++c)
        if (pos[c] >= 0) m[16 * half + bpp * p + pos[c]] = int8_t(4 * c + p);
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(m));
}
// The alpha the packs carry beside red (unused by the 3-byte layouts).
inline __m256i alphaMask(RgbOut) { return _mm256_set1_epi32(255); }

// Eight pixels' blue, green and red (one pixel per 32-bit lane), limited to 0..255 by the saturating
// packs, written in the layout O as 8 * bytesPerPixel(O) bytes at d.
template <RgbOut O>
inline void storeRgb8(__m256i blue, __m256i green, __m256i red, __m256i layout, __m256i alpha, uint8_t* d) {
  const __m256i bg = _mm256_packs_epi32(blue, green);
  const __m256i ra = _mm256_packs_epi32(red, alpha);
  const __m256i px = _mm256_shuffle_epi8(_mm256_packus_epi16(bg, ra), layout);
  if (bytesPerPixel(O) == 4) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), px);
  } else {
    // The twelve bytes of each half joined, then stored as 16 + 8 bytes.
    const __m256i joined = _mm256_permutevar8x32_epi32(px, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(joined));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(joined, 1));
  }
}

// One conversion's constants, loaded once per call, and its step: eight pixels from their Y, Cb and
// Cr samples (pixel i in 32-bit lane i of each), written as 8 * bytesPerPixel(O) bytes at d. The 8-bit
// kernels round the sums up; the 10-bit ones (Truncate) round them toward zero.
template <RgbOut O, bool Truncate = false>
struct Yuv8ToRgb8Step {
  Coefficients k;
  int yOffset, cOffset;
  __m256i layout, alpha;

  explicit Yuv8ToRgb8Step(Std s) : Yuv8ToRgb8Step(coefficients(yuv8Coefficients(s)), 16, 128) {}
  Yuv8ToRgb8Step(const Coefficients& c, int lumaOffset, int chromaOffset)
      : k(c), yOffset(lumaOffset), cOffset(chromaOffset), layout(layoutMask(O)), alpha(alphaMask(O)) {}

  static __m256i toInt(__m256 v) { return Truncate ? _mm256_cvttps_epi32(v) : ceilInt(v); }

  void operator()(__m256i ySamples, __m256i cbSamples, __m256i crSamples, uint8_t* d) const {
    const __m256 yl = _mm256_mul_ps(k.luma, centred(ySamples, yOffset));
    const __m256 cb = centred(cbSamples, cOffset);
    const __m256 cr = centred(crSamples, cOffset);
    const __m256 blue = _mm256_add_ps(_mm256_mul_ps(k.cbBlue, cb), yl);
    const __m256 green = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(k.cbGreen, cb), yl), _mm256_mul_ps(k.crGreen, cr));
    const __m256 red = _mm256_add_ps(yl, _mm256_mul_ps(k.crRed, cr));
    storeRgb8<O>(toInt(blue), toInt(green), toInt(red), layout, alpha, d);
  }
};

}  // namespace

#endif  // ZUKCONV_AVX2_ZUKCONV_AVX2_YUV8_H
