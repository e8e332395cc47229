// Nearest-pixel resize of 3- and 4-byte pixels, one destination row per call,
// byte for byte as the portable scalers: the source columns come from a table
// made once per width pair (zukconv_nearest_columns.h); four destination
// pixels are gathered with 32-bit loads and stored at once. 3-byte pixels are
// read four bytes at a time only where the fourth byte is still in the row
// (not the last source column) and stored sixteen bytes at a time only where
// the row has room; the rest goes pixel by pixel.
#include "sse/zukconv_sse_internal.h"
#include "zukconv_nearest_columns.h"

using namespace zukconv_sse;

extern "C" void AMD64_Scale_BGR_to_BGR_NearestPixel(void* dstRow, int32_t y, int32_t dstW, int32_t dstH,
                                                   const void* src, int32_t srcPitch, int32_t srcW,
                                                   int32_t srcH) {
  if (nearestBadArgs(y, dstW, dstH, srcW, srcH)) return;
  const uint8_t* row = nearestSourceRowStart(src, srcPitch, y, dstH, srcH);
  const int32_t* cols = nearestColumns(srcW, dstW);
  uint8_t* d = static_cast<uint8_t*>(dstRow);
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  // Indexes and columns in std::ptrdiff_t: byte offsets stay defined for every width.
  std::ptrdiff_t x = 0;
  for (; x + 6 <= dstW && cols[x + 3] < srcW - 1; x += 4) {
    __m128i v = _mm_cvtsi32_si128(int32_t(rd32(row + 3 * std::ptrdiff_t(cols[x]))));
    v = _mm_insert_epi32(v, int32_t(rd32(row + 3 * std::ptrdiff_t(cols[x + 1]))), 1);
    v = _mm_insert_epi32(v, int32_t(rd32(row + 3 * std::ptrdiff_t(cols[x + 2]))), 2);
    v = _mm_insert_epi32(v, int32_t(rd32(row + 3 * std::ptrdiff_t(cols[x + 3]))), 3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 3 * x), _mm_shuffle_epi8(v, pack));
  }
  for (; x < dstW; ++x) {
    const uint8_t* p = row + 3 * std::ptrdiff_t(cols[x]);
    d[3 * x] = p[0];
    d[3 * x + 1] = p[1];
    d[3 * x + 2] = p[2];
  }
}

extern "C" void AMD64_Scale_BGRA_to_BGRA_NearestPixel(void* dstRow, int32_t y, int32_t dstW, int32_t dstH,
                                                     const void* src, int32_t srcPitch, int32_t srcW,
                                                     int32_t srcH) {
  if (nearestBadArgs(y, dstW, dstH, srcW, srcH)) return;
  const uint8_t* row = nearestSourceRowStart(src, srcPitch, y, dstH, srcH);
  const int32_t* cols = nearestColumns(srcW, dstW);
  uint8_t* d = static_cast<uint8_t*>(dstRow);
  std::ptrdiff_t x = 0;
  for (; x + 4 <= dstW; x += 4) {
    __m128i v = _mm_cvtsi32_si128(int32_t(rd32(row + 4 * std::ptrdiff_t(cols[x]))));
    v = _mm_insert_epi32(v, int32_t(rd32(row + 4 * std::ptrdiff_t(cols[x + 1]))), 1);
    v = _mm_insert_epi32(v, int32_t(rd32(row + 4 * std::ptrdiff_t(cols[x + 2]))), 2);
    v = _mm_insert_epi32(v, int32_t(rd32(row + 4 * std::ptrdiff_t(cols[x + 3]))), 3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), v);
  }
  for (; x < dstW; ++x) std::memcpy(d + 4 * x, row + 4 * std::ptrdiff_t(cols[x]), 4);
}
