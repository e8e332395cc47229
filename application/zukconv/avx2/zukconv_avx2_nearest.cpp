// AVX2 twins of the nearest-pixel scalers (SSE4.1 in sse/zukconv_sse_nearest.cpp),
// the same bytes: eight destination pixels are gathered at once from the
// per-width column table. 3-byte pixels are gathered as 32-bit words only
// where the fourth byte is still in the row and stored 32 bytes at a time
// only where the row has room; the rest goes pixel by pixel.
#include <immintrin.h>

#include <cstring>

#include "avx2/zukconv_avx2.h"
#include "zukconv_nearest_columns.h"

extern "C" void AVX2_Scale_BGR_to_BGR_NearestPixel(void* dstRow, int32_t y, int32_t dstW, int32_t dstH,
                                                  const void* src, int32_t srcPitch, int32_t srcW, int32_t srcH) {
  if (nearestBadArgs(y, dstW, dstH, srcW, srcH)) return;
  const uint8_t* row = nearestSourceRowStart(src, srcPitch, y, dstH, srcH);
  const int32_t* cols = nearestColumns(srcW, dstW);
  uint8_t* d = static_cast<uint8_t*>(dstRow);
  // Per lane: the first three bytes of each word packed to the lane's front.
  const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                        0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  const int* base = reinterpret_cast<const int*>(row);
  int32_t x = 0;
  for (; x + 11 <= dstW && cols[x + 7] < srcW - 1; x += 8) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols + x));
    const __m256i offsets = _mm256_add_epi32(c, _mm256_add_epi32(c, c));
    const __m256i words = _mm256_i32gather_epi32(base, offsets, 1);
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, pack), join);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 3 * x), packed);
  }
  for (; x < dstW; ++x) {
    const uint8_t* p = row + 3 * cols[x];
    d[3 * x] = p[0];
    d[3 * x + 1] = p[1];
    d[3 * x + 2] = p[2];
  }
}

extern "C" void AVX2_Scale_BGRA_to_BGRA_NearestPixel(void* dstRow, int32_t y, int32_t dstW, int32_t dstH,
                                                    const void* src, int32_t srcPitch, int32_t srcW, int32_t srcH) {
  if (nearestBadArgs(y, dstW, dstH, srcW, srcH)) return;
  const uint8_t* row = nearestSourceRowStart(src, srcPitch, y, dstH, srcH);
  const int32_t* cols = nearestColumns(srcW, dstW);
  uint8_t* d = static_cast<uint8_t*>(dstRow);
  const int* base = reinterpret_cast<const int*>(row);
  int32_t x = 0;
  for (; x + 8 <= dstW; x += 8) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols + x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * x), _mm256_i32gather_epi32(base, c, 4));
  }
  for (; x < dstW; ++x) std::memcpy(d + 4 * x, row + 4 * cols[x], 4);
}
