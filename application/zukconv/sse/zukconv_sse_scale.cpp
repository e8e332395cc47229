// Bilinear resize of 4-byte pixels, one destination row per call.
//
// Corner-to-corner mapping: destination pixel (i, y) samples the source at
// (sx, sy) with sy = (srcH / dstH) * y and sx the running sum of
// srcW / dstW. Both source columns and both source rows are clamped to the
// image, so no read leaves it however large the scale factor.
#include "sse/zukconv_sse_internal.h"
#include "zukconv_scale_rows.h"

using namespace zukconv_sse;

namespace {

inline __m128 loadPixel(const uint8_t* p) {
  const __m128i v = _mm_cvtsi32_si128(int32_t(rd32(p)));
  return _mm_cvtepi32_ps(_mm_shuffle_epi8(v, getBGRAFloatMask()));
}

}  // namespace

extern "C" void AMD64_Scale_BGRA_to_BGRA_Bilinear(void* dstRow, int32_t y, int32_t dstW, int32_t dstH,
                                                  const void* src, int32_t srcPitch, int32_t srcW,
                                                  int32_t srcH) {
  BilinearRows rows;
  if (!bilinearRows(y, dstW, dstH, src, srcPitch, srcW, srcH, rows)) return;
  uint8_t* d = static_cast<uint8_t*>(dstRow);
  const float fy = rows.fy;
  const uint8_t* r0 = rows.upper;
  const uint8_t* r1 = rows.lower;

  const __m128 vfy = _mm_set1_ps(fy);
  const __m128 vfy1 = _mm_set1_ps(1.0f - fy);
  const __m128 inv255 = _mm_castsi128_ps(_mm_set1_epi32(0x3B808081));
  const __m128 k255 = _mm_set1_ps(255.0f);
  forEachScaleColumn(dstW, srcW, [&](int32_t i, int32_t x0, int32_t x1, float fx) {
    const __m128 vfx = _mm_set1_ps(fx);
    const __m128 vfx1 = _mm_set1_ps(1.0f - fx);
    // Byte offsets in std::ptrdiff_t: 4 * column stays defined for every width.
    const std::ptrdiff_t o0 = 4 * std::ptrdiff_t(x0), o1 = 4 * std::ptrdiff_t(x1);
    const __m128 p00 = loadPixel(r0 + o0), p01 = loadPixel(r0 + o1);
    const __m128 p10 = loadPixel(r1 + o0), p11 = loadPixel(r1 + o1);
    const __m128 top = _mm_add_ps(_mm_mul_ps(p01, vfx), _mm_mul_ps(p00, vfx1));
    const __m128 bottom = _mm_add_ps(_mm_mul_ps(p10, vfx1), _mm_mul_ps(p11, vfx));
    const __m128 v = _mm_add_ps(_mm_mul_ps(top, vfy1), _mm_mul_ps(bottom, vfy));
    const __m128i q = _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(v, inv255), k255));
    wr32(d + 4 * std::ptrdiff_t(i), uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi8(q, putBGRAFloatMask()))));
  });
}
