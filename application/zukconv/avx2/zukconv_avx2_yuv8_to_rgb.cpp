// 8-bit 4:2:2 YCbCr (CbYCrY8 / 2vuy and YCbYCr8) to 8-bit RGB, eight pixels a step. The arithmetic,
// and how it gives the SSE4.1 kernels' bytes, is in zukconv_avx2_yuv8.h; here the samples of a step
// are taken from 16 bytes of a row.
#include "avx2/zukconv_avx2_yuv8.h"

namespace {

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

// Bytes 0..7 of v, one per 32-bit lane.
inline __m256i widened(__m128i v) { return _mm256_cvtepu8_epi32(v); }

template <Src422 S, Std STD, RgbOut O>
void yuv8ToRgb8Row(void* dstv, const void* srcv, int32_t n, void (*sseKernel)(void*, const void*, int32_t)) {
  if (n <= 0) return;
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  constexpr int bpp = bytesPerPixel(O);
  const Yuv8ToRgb8Step<O> step(STD);
  const __m128i py = Positions<S>::y(), pcb = Positions<S>::cb(), pcr = Positions<S>::cr();
  std::ptrdiff_t i = 0;  // i + 8 stays defined up to INT32_MAX pixels
  for (; i + 8 <= n; i += 8, s += 16, d += 8 * bpp) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    step(widened(_mm_shuffle_epi8(v, py)), widened(_mm_shuffle_epi8(v, pcb)), widened(_mm_shuffle_epi8(v, pcr)), d);
  }
  // The rest of the row (fewer than eight pixels, starting on a pair) as the SSE4.1 kernel does it.
  if (i < n) sseKernel(d, s, int32_t(n - i));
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
