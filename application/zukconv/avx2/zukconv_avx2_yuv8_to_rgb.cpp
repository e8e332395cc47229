// 8-bit 4:2:2 YCbCr (CbYCrY8 / 2vuy and YCbYCr8) to 8-bit RGB, eight pixels a step.
//
// The SSE4.1 kernels add three table entries per pixel: (Cb entry + Y entry) + Cr entry, each entry a
// single-precision product of a coefficient and the offset sample. Here the products are formed in
// the registers instead (the very same multiplications, coefficients read back from the tables), one
// colour component of eight pixels per register, and summed in the same order. The alpha lane of the
// tables is zero and a zero addend changes no sum, so blue is Cb term + Y term, green is
// (Cb term + Y term) + Cr term and red is Y term + Cr term, rounded up and limited to 0..255 as before.
#include "avx2/zukconv_avx2_internal.h"

namespace {

// The five products of one standard, read back from the tables: entry v holds coefficient * (v - offset).
struct Coefficients {
  __m256 luma, cbBlue, cbGreen, crGreen, crRed;
};
Coefficients coefficients(Std s) {
  const YuvCoefficients c = yuv8Coefficients(s);
  return {_mm256_set1_ps(c.luma), _mm256_set1_ps(c.cbBlue), _mm256_set1_ps(c.cbGreen), _mm256_set1_ps(c.crGreen), _mm256_set1_ps(c.crRed)};
}

// Byte positions of Y, Cb and Cr of four pairs (eight pixels) in 16 source bytes; chroma repeated for
// both pixels of its pair.
template <Src422 S>
struct Positions {
  static __m128i y() {
    return S == kCbYCrY ? _mm_setr_epi8(1, 3, 5, 7, 9, 11, 13, 15, -1, -1, -1, -1, -1, -1, -1, -1)
                        : _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1);
  }
  static __m128i cb() {
    return S == kCbYCrY ? _mm_setr_epi8(0, 0, 4, 4, 8, 8, 12, 12, -1, -1, -1, -1, -1, -1, -1, -1)
                        : _mm_setr_epi8(1, 1, 5, 5, 9, 9, 13, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  }
  static __m128i cr() {
    return S == kCbYCrY ? _mm_setr_epi8(2, 2, 6, 6, 10, 10, 14, 14, -1, -1, -1, -1, -1, -1, -1, -1)
                        : _mm_setr_epi8(3, 3, 7, 7, 11, 11, 15, 15, -1, -1, -1, -1, -1, -1, -1, -1);
  }
};

// Eight samples (bytes 0..7 of v) minus an offset, as exact floats.
inline __m256 centred(__m128i v, int offset) {
  return _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_cvtepu8_epi32(v), _mm256_set1_epi32(offset)));
}
inline __m256i ceilInt(__m256 v) { return _mm256_cvttps_epi32(_mm256_round_ps(v, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC)); }

// Within each 128-bit half the packs leave bytes B0..B3 G0..G3 R0..R3 0 0 0 0 of four pixels; this
// mask puts them into the destination layout (alpha bytes zero, or-ed in afterwards).
__m256i layoutMask(RgbOut o) {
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
      for (int c = 0; c < 3; ++c) m[16 * half + bpp * p + pos[c]] = int8_t(4 * c + p);
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(m));
}
__m256i alphaMask(RgbOut o) {
  if (o == kRGBA8 || o == kBGRA8) return _mm256_set1_epi32(int32_t(0xFF000000u));
  if (o == kARGB8) return _mm256_set1_epi32(0xFF);
  return _mm256_setzero_si256();
}

template <Src422 S, Std STD, RgbOut O>
void yuv8ToRgb8Row(void* dstv, const void* srcv, int32_t n, void (*sseKernel)(void*, const void*, int32_t)) {
  if (n <= 0) return;
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  constexpr int bpp = bytesPerPixel(O);
  const Coefficients k = coefficients(STD);
  const __m128i py = Positions<S>::y(), pcb = Positions<S>::cb(), pcr = Positions<S>::cr();
  const __m256i layout = layoutMask(O), alpha = alphaMask(O);
  int32_t i = 0;
  for (; i + 8 <= n; i += 8, s += 16, d += 8 * bpp) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m256 yl = _mm256_mul_ps(k.luma, centred(_mm_shuffle_epi8(v, py), 16));
    const __m256 cb = centred(_mm_shuffle_epi8(v, pcb), 128);
    const __m256 cr = centred(_mm_shuffle_epi8(v, pcr), 128);
    const __m256 blue = _mm256_add_ps(_mm256_mul_ps(k.cbBlue, cb), yl);
    const __m256 green = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(k.cbGreen, cb), yl), _mm256_mul_ps(k.crGreen, cr));
    const __m256 red = _mm256_add_ps(yl, _mm256_mul_ps(k.crRed, cr));
    const __m256i bg = _mm256_packs_epi32(ceilInt(blue), ceilInt(green));
    const __m256i r0 = _mm256_packs_epi32(ceilInt(red), _mm256_setzero_si256());
    const __m256i px = _mm256_or_si256(_mm256_shuffle_epi8(_mm256_packus_epi16(bg, r0), layout), alpha);
    if (bpp == 4) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), px);
    } else {
      const __m128i lo = _mm256_castsi256_si128(px), hi = _mm256_extracti128_si256(px, 1);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d), lo);
      store32(d + 8, uint32_t(_mm_extract_epi32(lo, 2)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 12), hi);
      store32(d + 20, uint32_t(_mm_extract_epi32(hi, 2)));
    }
  }
  // The rest of the row (fewer than eight pixels, starting on a pair) as the SSE4.1 kernel does it.
  if (i < n) sseKernel(d, s, n - i);
}

}  // namespace

#define ZUK_AVX2_YUV8_RGB(SRC, SRCN, STD, STDN, OUT)                                               \
  extern "C" void AVX2_##SRCN##_##STDN##_To_##OUT(void* d, const void* s, int32_t n) {             \
    yuv8ToRgb8Row<SRC, STD, k##OUT>(d, s, n, AMD64_##SRCN##_##STDN##_To_##OUT); \
  }
#define ZUK_AVX2_YUV8_RGB_ALL(SRC, SRCN, STD, STDN) \
  ZUK_AVX2_YUV8_RGB(SRC, SRCN, STD, STDN, RGBA8)    \
  ZUK_AVX2_YUV8_RGB(SRC, SRCN, STD, STDN, BGRA8)    \
  ZUK_AVX2_YUV8_RGB(SRC, SRCN, STD, STDN, ARGB8)    \
  ZUK_AVX2_YUV8_RGB(SRC, SRCN, STD, STDN, RGB8)     \
  ZUK_AVX2_YUV8_RGB(SRC, SRCN, STD, STDN, BGR8)
ZUK_AVX2_YUV8_RGB_ALL(kCbYCrY, CbYCrY8, k601, 601)
ZUK_AVX2_YUV8_RGB_ALL(kCbYCrY, CbYCrY8, k709, 709)
ZUK_AVX2_YUV8_RGB_ALL(kYCbYCr, YCbYCr8, k601, 601)
ZUK_AVX2_YUV8_RGB_ALL(kYCbYCr, YCbYCr8, k709, 709)
