// AVX2 twins of the nearest-pixel scalers (SSE4.1 in sse/zukconv_sse_nearest.cpp),
// the same bytes: eight destination pixels a step, each read from the per-width
// column table with a plain 32-bit load and put into place by lane inserts (faster:
// on the cores measured, a gather of eight took longer than the eight loads it
// stands for).
// 3-byte pixels are read as 32-bit words only where the fourth byte is still in
// the row and stored 32 bytes at a time only where the row has room; the rest goes
// pixel by pixel. The cache lines of the next destination row's source row are
// prefetched in step: a preview's source is seldom in any cache, and its loads
// would otherwise each wait on memory.
#include <immintrin.h>

#include <cstddef>
#include <cstring>

#include "avx2/zukconv_avx2.h"
#include "zukconv_nearest_columns.h"

namespace {

inline int load32At(const uint8_t* p) {
  int v;
  std::memcpy(&v, p, 4);
  return v;
}

// The 32-bit word of the pixel at column `col` (offsets computed at pointer width, so that each load
// takes its address straight from the column).
template <int Bpp>
inline int pixelWord(const uint8_t* row, const int32_t* cols, int i) {
  return load32At(row + std::ptrdiff_t(cols[i]) * Bpp);
}

// The 32-bit words at row + bpp * cols[0..7], in order.
template <int Bpp>
inline __m256i eightWords(const uint8_t* row, const int32_t* cols) {
  __m128i a = _mm_cvtsi32_si128(pixelWord<Bpp>(row, cols, 0));
  a = _mm_insert_epi32(a, pixelWord<Bpp>(row, cols, 1), 1);
  a = _mm_insert_epi32(a, pixelWord<Bpp>(row, cols, 2), 2);
  a = _mm_insert_epi32(a, pixelWord<Bpp>(row, cols, 3), 3);
  __m128i b = _mm_cvtsi32_si128(pixelWord<Bpp>(row, cols, 4));
  b = _mm_insert_epi32(b, pixelWord<Bpp>(row, cols, 5), 1);
  b = _mm_insert_epi32(b, pixelWord<Bpp>(row, cols, 6), 2);
  b = _mm_insert_epi32(b, pixelWord<Bpp>(row, cols, 7), 3);
  return _mm256_set_m128i(b, a);
}

// The source row the next destination row reads, or null where there is none or it is this one.
inline const uint8_t* nextSourceRow(const void* src, int32_t srcPitch, int32_t y, int32_t dstH, int32_t srcH,
                                    const uint8_t* row) {
  if (y + 1 >= dstH) return nullptr;
  const uint8_t* next = nearestSourceRowStart(src, srcPitch, y + 1, dstH, srcH);
  return next == row ? nullptr : next;
}

// The lines of the next source row that a step's first and last pixel lie in.
template <int Bpp>
inline void prefetchStep(const uint8_t* next, const int32_t* cols) {
  if (!next) return;
  _mm_prefetch(reinterpret_cast<const char*>(next + std::ptrdiff_t(cols[0]) * Bpp), _MM_HINT_T0);
  _mm_prefetch(reinterpret_cast<const char*>(next + std::ptrdiff_t(cols[7]) * Bpp), _MM_HINT_T0);
}

}  // namespace

extern "C" void AVX2_Scale_BGR_to_BGR_NearestPixel(void* dstRow, int32_t y, int32_t dstW, int32_t dstH,
                                                  const void* src, int32_t srcPitch, int32_t srcW, int32_t srcH) {
  if (nearestBadArgs(y, dstW, dstH, srcW, srcH)) return;
  const uint8_t* row = nearestSourceRowStart(src, srcPitch, y, dstH, srcH);
  const uint8_t* next = nextSourceRow(src, srcPitch, y, dstH, srcH, row);
  const int32_t* cols = nearestColumns(srcW, dstW);
  uint8_t* d = static_cast<uint8_t*>(dstRow);
  // Per lane: the first three bytes of each word packed to the lane's front.
  const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                        0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  std::ptrdiff_t x = 0;  // byte offsets such as 3 * x stay defined for every width
  for (; x + 11 <= dstW && cols[x + 7] < srcW - 1; x += 8) {
    prefetchStep<3>(next, cols + x);
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(eightWords<3>(row, cols + x), pack), join);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 3 * x), packed);
  }
  for (; x < dstW; ++x) {
    const uint8_t* p = row + 3 * std::ptrdiff_t(cols[x]);
    d[3 * x] = p[0];
    d[3 * x + 1] = p[1];
    d[3 * x + 2] = p[2];
  }
}

extern "C" void AVX2_Scale_BGRA_to_BGRA_NearestPixel(void* dstRow, int32_t y, int32_t dstW, int32_t dstH,
                                                    const void* src, int32_t srcPitch, int32_t srcW, int32_t srcH) {
  if (nearestBadArgs(y, dstW, dstH, srcW, srcH)) return;
  const uint8_t* row = nearestSourceRowStart(src, srcPitch, y, dstH, srcH);
  const uint8_t* next = nextSourceRow(src, srcPitch, y, dstH, srcH, row);
  const int32_t* cols = nearestColumns(srcW, dstW);
  uint8_t* d = static_cast<uint8_t*>(dstRow);
  std::ptrdiff_t x = 0;
  for (; x + 8 <= dstW; x += 8) {
    prefetchStep<4>(next, cols + x);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * x), eightWords<4>(row, cols + x));
  }
  for (; x < dstW; ++x) std::memcpy(d + 4 * x, row + 4 * std::ptrdiff_t(cols[x]), 4);
}
