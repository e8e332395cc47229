// Bilinear resize of 4-byte pixels, one destination row per call, two destination pixels a step.
//
// Same mapping and the same single-precision arithmetic as the SSE4.1 kernel: corner-to-corner,
// sy = (srcH / dstH) * y, sx the running sum of srcW / dstW, both source columns and rows clamped to
// the image; each component is (right * fx + left * (1 - fx)) per source row, then
// top * (1 - fy) + bottom * fy, scaled by 1/255 and 255 and rounded to nearest. The column positions
// and weights depend on the widths only; they are worked out once per thread and width pair.
#include <cstddef>
#include <memory>

#include "avx2/zukconv_avx2_internal.h"
#include "zukconv_scale_rows.h"

namespace {

struct alignas(32) Column {
  float weights[8];     // fx1 four times (left pixel), fx four times (right pixel)
  std::ptrdiff_t left, right;  // byte offsets of the two source pixels in a row (defined for every width)
  float fx, fx1;        // their weights: right * fx + left * fx1
};

// The columns of one destination width, computed addition by addition as the SSE4.1 kernel does.
const Column* columns(int32_t dstW, int32_t srcW) {
  thread_local std::unique_ptr<Column[]> cols;
  thread_local int32_t capacity = 0, forDst = -1, forSrc = -1;
  if (forDst != dstW || forSrc != srcW) {
    if (capacity < dstW) {
      cols.reset(new Column[size_t(dstW)]);
      capacity = dstW;
    }
    forEachScaleColumn(dstW, srcW, [&](int32_t i, int32_t x0, int32_t x1, float fx) {
      const float fx1 = 1.0f - fx;
      cols[size_t(i)] = {{fx1, fx1, fx1, fx1, fx, fx, fx, fx}, 4 * std::ptrdiff_t(x0), 4 * std::ptrdiff_t(x1), fx, fx1};
    });
    forDst = dstW;
    forSrc = srcW;
  }
  return cols.get();
}

// Left and right source pixels of a column in one row, as eight float lanes (left in the low half).
inline __m256 pixelPair(const uint8_t* row, const Column& c) {
  __m128i v;
  if (c.right == c.left + 4) {
    v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c.left));
  } else {
    v = _mm_insert_epi32(_mm_cvtsi32_si128(int32_t(load32(row + c.left))), int32_t(load32(row + c.right)), 1);
  }
  return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(v));
}
inline __m256 weights(const Column& c) { return _mm256_load_ps(c.weights); }

}  // namespace

extern "C" void AVX2_Scale_BGRA_to_BGRA_Bilinear(void* dstRow, int32_t y, int32_t dstW, int32_t dstH,
                                                 const void* src, int32_t srcPitch, int32_t srcW, int32_t srcH) {
  BilinearRows rows;
  if (!bilinearRows(y, dstW, dstH, src, srcPitch, srcW, srcH, rows)) return;
  uint8_t* d = static_cast<uint8_t*>(dstRow);
  const float fy = rows.fy;
  const uint8_t* r0 = rows.upper;
  const uint8_t* r1 = rows.lower;
  const Column* cols = columns(dstW, srcW);

  const __m256 vfy = _mm256_set1_ps(fy), vfy1 = _mm256_set1_ps(1.0f - fy);
  const __m256 inv255 = _mm256_castsi256_ps(_mm256_set1_epi32(0x3B808081)), k255 = _mm256_set1_ps(255.0f);
  // Two destination pixels (i, i + 1) in one register: [component sums of i | of i + 1].
  auto twoPixels = [&](std::ptrdiff_t i) {
    const Column &a = cols[size_t(i)], &b = cols[size_t(i) + 1];
    const __m256 wa = weights(a), wb = weights(b);
    const __m256 ta = _mm256_mul_ps(pixelPair(r0, a), wa), tb = _mm256_mul_ps(pixelPair(r0, b), wb);
    const __m256 ba = _mm256_mul_ps(pixelPair(r1, a), wa), bb = _mm256_mul_ps(pixelPair(r1, b), wb);
    const __m256 top = _mm256_add_ps(_mm256_permute2f128_ps(ta, tb, 0x31), _mm256_permute2f128_ps(ta, tb, 0x20));
    const __m256 bottom =
        _mm256_add_ps(_mm256_permute2f128_ps(ba, bb, 0x20), _mm256_permute2f128_ps(ba, bb, 0x31));
    const __m256 v = _mm256_add_ps(_mm256_mul_ps(top, vfy1), _mm256_mul_ps(bottom, vfy));
    return _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_mul_ps(v, inv255), k255));
  };
  // Masks taking the low byte of every lane: the pixel of each half goes to 32-bit slot s of that half.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  std::ptrdiff_t i = 0;  // 4 * i stays defined for every width
  alignas(32) int8_t maskBytes[4][32];
  for (int s = 0; s < 4; ++s) {
    for (int j = 0; j < 32; ++j) maskBytes[s][j] = -1;
    for (int h = 0; h < 2; ++h)
      for (int c = 0; c < 4; ++c) maskBytes[s][16 * h + 4 * s + c] = int8_t(4 * c);
  }
  const __m256i mask0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(maskBytes[0]));
  const __m256i mask1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(maskBytes[1]));
  const __m256i mask2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(maskBytes[2]));
  const __m256i mask3 = _mm256_load_si256(reinterpret_cast<const __m256i*>(maskBytes[3]));
  for (; i + 8 <= dstW; i += 8) {
    // Registers hold pixels (i, i+1), (i+2, i+3), ...; slots then read [i, i+2, i+4, i+6 | i+1, ...].
    __m256i px = _mm256_shuffle_epi8(twoPixels(i), mask0);
    px = _mm256_or_si256(px, _mm256_shuffle_epi8(twoPixels(i + 2), mask1));
    px = _mm256_or_si256(px, _mm256_shuffle_epi8(twoPixels(i + 4), mask2));
    px = _mm256_or_si256(px, _mm256_shuffle_epi8(twoPixels(i + 6), mask3));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i), _mm256_permutevar8x32_epi32(px, order));
  }
  // The last pixels one at a time, with the same arithmetic on four lanes.
  const __m128 fy4 = _mm_set1_ps(fy), fy14 = _mm_set1_ps(1.0f - fy);
  const __m128 inv4 = _mm_castsi128_ps(_mm_set1_epi32(0x3B808081)), k4 = _mm_set1_ps(255.0f);
  auto px4 = [](const uint8_t* p) { return _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(int32_t(load32(p))))); };
  for (; i < dstW; ++i) {
    const Column& c = cols[size_t(i)];
    const __m128 fx = _mm_set1_ps(c.fx), fx1 = _mm_set1_ps(c.fx1);
    const __m128 top = _mm_add_ps(_mm_mul_ps(px4(r0 + c.right), fx), _mm_mul_ps(px4(r0 + c.left), fx1));
    const __m128 bottom = _mm_add_ps(_mm_mul_ps(px4(r1 + c.left), fx1), _mm_mul_ps(px4(r1 + c.right), fx));
    const __m128 v = _mm_add_ps(_mm_mul_ps(top, fy14), _mm_mul_ps(bottom, fy4));
    const __m128i q = _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(v, inv4), k4));
    const __m128i b = _mm_shuffle_epi8(q, _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    const uint32_t w = uint32_t(_mm_cvtsi128_si32(b));
    std::memcpy(d + 4 * i, &w, 4);
  }
}
