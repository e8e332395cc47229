// 8-bit 4:2:2 YCbCr to 8-bit RGB of picked pixels, eight a step: each 4-byte entry is a source pair
// whose first Y has been replaced by the Y of the pixel picked from it (CbYCrY8: Cb Y Cr -, YCbYCr8:
// Y Cb - Cr; the fourth byte is not read), and gives one RGB pixel, the bytes the row kernels give for
// the first pixel of that pair. The step is the row kernels' (zukconv_avx2_yuv8.h); only the sample
// positions differ.
#include "avx2/zukconv_avx2_yuv8.h"

namespace {

// Byte positions of Y, Cb and Cr of eight entries (32 bytes) within each 128-bit half, one sample per
// 32-bit lane.
template <Src422 S>
struct PickedPositions {
  static __m256i at(int b) {
    return _mm256_setr_epi8(char(b), -1, -1, -1, char(b + 4), -1, -1, -1, char(b + 8), -1, -1, -1, char(b + 12), -1,
                            -1, -1, char(b), -1, -1, -1, char(b + 4), -1, -1, -1, char(b + 8), -1, -1, -1,
                            char(b + 12), -1, -1, -1);
  }
  static __m256i y() { return at(S == kCbYCrY ? 1 : 0); }
  static __m256i cb() { return at(S == kCbYCrY ? 0 : 1); }
  static __m256i cr() { return at(S == kCbYCrY ? 2 : 3); }
};

template <Src422 S, Std STD, RgbOut O>
void yuv8PickedToRgb8(void* dstv, const void* srcv, int32_t n) {
  if (n <= 0) return;
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  constexpr int bpp = bytesPerPixel(O);
  const Yuv8ToRgb8Step<O> step(STD);
  const __m256i py = PickedPositions<S>::y(), pcb = PickedPositions<S>::cb(), pcr = PickedPositions<S>::cr();
  const auto run = [&](const uint8_t* entries, uint8_t* out) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entries));
    step(_mm256_shuffle_epi8(v, py), _mm256_shuffle_epi8(v, pcb), _mm256_shuffle_epi8(v, pcr), out);
  };
  std::ptrdiff_t i = 0;  // i + 8 stays defined up to INT32_MAX pixels
  for (; i + 8 <= n; i += 8, s += 32, d += 8 * bpp) run(s, d);
  // The last entries (fewer than eight) as one step on a zero-padded copy, into a buffer of their own;
  // each pixel depends on its own entry only.
  if (i < n) {
    const size_t rest = size_t(n - i);
    alignas(32) uint8_t entries[32] = {};
    alignas(32) uint8_t out[32];
    std::memcpy(entries, s, 4 * rest);
    run(entries, out);
    std::memcpy(d, out, size_t(bpp) * rest);
  }
}

// AVX2_Gather_Picked_Pairs for one pair order (kYShift: the bit offset of the pair's first Y, 8 for
// Cb Y Cr Y, 0 for Y Cb Y Cr). The last entries (fewer than eight) are gathered one by one.
template <int kYShift>
void gatherPicked(uint8_t* entries, const uint8_t* row, const int32_t* cols, int32_t n, const uint8_t* next) {
  constexpr uint32_t kKeep = ~(0xFFu << kYShift);
  const uintptr_t base = reinterpret_cast<uintptr_t>(next);
  uintptr_t ahead = next ? base & ~uintptr_t(63) : UINTPTR_MAX;  // the next line to prefetch
  const auto prefetchTo = [&](int32_t col) {
    for (const uintptr_t last = base + size_t(2) * size_t(col & ~1) + 3; ahead <= last; ahead += 64)
      _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_T0);
  };
  const __m256i one = _mm256_set1_epi32(1), pairMask = _mm256_set1_epi32(~1), low = _mm256_set1_epi32(0xFF);
  const __m256i keep = _mm256_set1_epi32(int32_t(kKeep)), yShift = _mm256_set1_epi32(kYShift);
  // The gather takes 32-bit byte offsets (2 x column): columns from 2^30 on, which only a row of 2 GiB
  // has, go one by one below, with offsets at pointer width (columns never decrease along a row).
  std::ptrdiff_t x = 0;
  for (; x + 8 <= n && cols[x + 7] < (int32_t(1) << 30); x += 8) {
    prefetchTo(cols[x + 7]);
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols + x));
    const __m256i offset = _mm256_slli_epi32(_mm256_and_si256(c, pairMask), 1);
    __m256i v = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), offset, 1);
    const __m256i shift = _mm256_add_epi32(yShift, _mm256_slli_epi32(_mm256_and_si256(c, one), 4));
    const __m256i y = _mm256_and_si256(_mm256_srlv_epi32(v, shift), low);
    v = _mm256_or_si256(_mm256_and_si256(v, keep), _mm256_sllv_epi32(y, yShift));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(entries + 4 * x), v);
  }
  for (; x < n; ++x) {
    const int32_t c = cols[x];
    prefetchTo(c);
    uint32_t v;
    std::memcpy(&v, row + size_t(2) * size_t(c & ~1), 4);
    const uint32_t y = (v >> (kYShift + 16 * (c & 1))) & 0xFFu;
    v = (v & kKeep) | (y << kYShift);
    std::memcpy(entries + 4 * x, &v, 4);
  }
}

}  // namespace

extern "C" void AVX2_Gather_Picked_Pairs(uint8_t* entries, const uint8_t* row, const int32_t* cols, int32_t count,
                                         const uint8_t* next, int ycbycr) {
  if (ycbycr)
    gatherPicked<0>(entries, row, cols, count, next);
  else
    gatherPicked<8>(entries, row, cols, count, next);
}

#define ZUK_AVX2_YUV8_PICKED(SRC, SRCN, STD, STDN, OUT)                                      \
  extern "C" void AVX2_##SRCN##_##STDN##_Picked_To_##OUT(void* d, const void* s, int32_t n) { \
    yuv8PickedToRgb8<SRC, STD, k##OUT>(d, s, n);                                             \
  }
#define ZUK_AVX2_YUV8_PICKED_ALL(SRC, SRCN, STD, STDN) \
  ZUK_AVX2_YUV8_PICKED(SRC, SRCN, STD, STDN, RGBA8)    \
  ZUK_AVX2_YUV8_PICKED(SRC, SRCN, STD, STDN, BGRA8)    \
  ZUK_AVX2_YUV8_PICKED(SRC, SRCN, STD, STDN, ARGB8)    \
  ZUK_AVX2_YUV8_PICKED(SRC, SRCN, STD, STDN, RGB8)     \
  ZUK_AVX2_YUV8_PICKED(SRC, SRCN, STD, STDN, BGR8)
ZUK_AVX2_YUV8_PICKED_ALL(kCbYCrY, CbYCrY8, k601, 601)
ZUK_AVX2_YUV8_PICKED_ALL(kCbYCrY, CbYCrY8, k709, 709)
ZUK_AVX2_YUV8_PICKED_ALL(kYCbYCr, YCbYCr8, k601, 601)
ZUK_AVX2_YUV8_PICKED_ALL(kYCbYCr, YCbYCr8, k709, 709)
