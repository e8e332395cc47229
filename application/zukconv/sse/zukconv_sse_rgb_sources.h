// Readers of the packed RGB source layouts: component indices of one pixel,
// reduced to 8 bits (for the 8-bit YCbCr tables) or to 10 bits (for the
// 10-bit tables).
#ifndef ZUKCONV_SSE_ZUKCONV_SSE_RGB_SOURCES_H
#define ZUKCONV_SSE_ZUKCONV_SSE_RGB_SOURCES_H

#include "sse/zukconv_sse_internal.h"

namespace zukconv_sse {

enum RgbSrc {
  kSrcRGB8, kSrcBGR8, kSrcRGBA8, kSrcBGRA8, kSrcARGB8, kSrcRGB48_LE, kSrcB64A, kSrcA64B,
  kSrcDPX_LE, kSrcDPX_BE, kSrcRGB12Packed, kSrcBGRF, kSrcFRGB
};

struct Rgb3 {
  uint32_t r, g, b;
};

// Bytes of one pair of source pixels (RGB12Packed packs a pair into 9 bytes).
constexpr int pairBytes(RgbSrc s) {
  switch (s) {
    case kSrcRGB8: case kSrcBGR8: return 6;
    case kSrcRGBA8: case kSrcBGRA8: case kSrcARGB8: case kSrcDPX_LE: case kSrcDPX_BE: return 8;
    case kSrcRGB48_LE: return 12;
    case kSrcB64A: case kSrcA64B: return 16;
    case kSrcRGB12Packed: return 9;
    case kSrcBGRF: case kSrcFRGB: default: return 32;
  }
}

// Float component to an index 0..m: f * m, below 0 (or NaN) gives 0, above m
// gives m, then truncation toward zero.
inline Rgb3 floatIndices(const uint8_t* p, RgbSrc s, float m) {
  __m128 v = _mm_mul_ps(_mm_loadu_ps(reinterpret_cast<const float*>(p)), _mm_set1_ps(m));
  v = _mm_max_ps(v, _mm_setzero_ps());  // NaN in v gives the second operand
  v = _mm_min_ps(v, _mm_set1_ps(m));
  const __m128i i = _mm_cvttps_epi32(v);
  if (s == kSrcBGRF)  // floats B, G, R, A
    return {uint32_t(_mm_extract_epi32(i, 2)), uint32_t(_mm_extract_epi32(i, 1)), uint32_t(_mm_extract_epi32(i, 0))};
  // FRGB: floats A, R, G, B
  return {uint32_t(_mm_extract_epi32(i, 1)), uint32_t(_mm_extract_epi32(i, 2)), uint32_t(_mm_extract_epi32(i, 3))};
}

inline uint32_t dpxWord(const uint8_t* p, RgbSrc s) { return s == kSrcDPX_BE ? bswap32(rd32(p)) : rd32(p); }

// Full-precision components of pixel k (0 or 1) of the pair at p: 8-bit
// values, 16-bit values, 10-bit DPX fields or 12-bit samples, by layout.
template <RgbSrc S>
inline Rgb3 rawPixel(const uint8_t* p, int k) {
  switch (S) {
    case kSrcRGB8: p += 3 * k; return {p[0], p[1], p[2]};
    case kSrcBGR8: p += 3 * k; return {p[2], p[1], p[0]};
    case kSrcRGBA8: p += 4 * k; return {p[0], p[1], p[2]};
    case kSrcBGRA8: p += 4 * k; return {p[2], p[1], p[0]};
    case kSrcARGB8: p += 4 * k; return {p[1], p[2], p[3]};
    case kSrcRGB48_LE: p += 6 * k; return {rd16(p), rd16(p + 2), rd16(p + 4)};
    case kSrcB64A: p += 8 * k; return {rd16be(p + 2), rd16be(p + 4), rd16be(p + 6)};
    case kSrcA64B: p += 8 * k; return {rd16be(p + 4), rd16be(p + 2), rd16be(p)};
    case kSrcDPX_LE:
    case kSrcDPX_BE: {
      const uint32_t w = dpxWord(p + 4 * k, S);
      return {(w >> 22) & 1023, (w >> 12) & 1023, (w >> 2) & 1023};
    }
    case kSrcRGB12Packed:
      if (k == 0) return {uint32_t(p[0] << 4 | p[1] >> 4), uint32_t((p[1] & 15) << 8 | p[2]), uint32_t(p[3] << 4 | p[4] >> 4)};
      return {uint32_t((p[4] & 15) << 8 | p[5]), uint32_t(p[6] << 4 | p[7] >> 4), uint32_t((p[7] & 15) << 8 | p[8])};
    default: return {0, 0, 0};
  }
}

// Component indices into the 8-bit tables.
template <RgbSrc S>
inline Rgb3 index8(const uint8_t* pair, int k) {
  if (S == kSrcBGRF || S == kSrcFRGB) return floatIndices(pair + 16 * k, S, 255.0f);
  const Rgb3 c = rawPixel<S>(pair, k);
  switch (S) {
    case kSrcRGB48_LE: case kSrcB64A: case kSrcA64B: return {c.r >> 8, c.g >> 8, c.b >> 8};
    case kSrcDPX_LE: case kSrcDPX_BE: return {c.r >> 2, c.g >> 2, c.b >> 2};
    case kSrcRGB12Packed: return {c.r >> 4, c.g >> 4, c.b >> 4};
    default: return c;
  }
}

// Component indices into the 10-bit tables.
template <RgbSrc S>
inline Rgb3 index10(const uint8_t* pair, int k) {
  if (S == kSrcBGRF || S == kSrcFRGB) return floatIndices(pair + 16 * k, S, 1023.0f);
  const Rgb3 c = rawPixel<S>(pair, k);
  switch (S) {
    // 16-bit words: v >> 6, the entry rgb_12bit_To_10bit_Table holds at v >> 4
    // for RGB48_LE; shifting keeps these kernels free of the library's tables.
    case kSrcRGB48_LE: case kSrcB64A: case kSrcA64B: return {c.r >> 6, c.g >> 6, c.b >> 6};
    case kSrcDPX_LE: case kSrcDPX_BE: return c;
    case kSrcRGB12Packed: return {c.r >> 2, c.g >> 2, c.b >> 2};
    default: return {c.r << 2, c.g << 2, c.b << 2};
  }
}

// Sum of a pair's table entries in the order of the 4:2:2 and planar
// writers: g, r, b of the first pixel (cby0crx), r, g, b of the second
// (xxxy1), then the offsets. Lanes: Y1, Cr, Y0, Cb.
inline __m128 pairSum(const RgbToYuvTables& t, const Rgb3& a, const Rgb3& b, __m128 offset) {
  __m128 s = _mm_add_ps(ld(t.gc, a.g), ld(t.rc, a.r));
  s = _mm_add_ps(s, ld(t.bc, a.b));
  s = _mm_add_ps(s, ld(t.rx, b.r));
  s = _mm_add_ps(s, ld(t.gx, b.g));
  s = _mm_add_ps(s, ld(t.bx, b.b));
  return _mm_add_ps(s, offset);
}

// Limits and round-to-nearest of pair sums (lanes Y1, Cr, Y0, Cb).
inline __m128i limitRound(__m128 s, __m128 lo, __m128 hi) {
  return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(s, lo), hi));
}

}  // namespace zukconv_sse

#endif  // ZUKCONV_SSE_ZUKCONV_SSE_RGB_SOURCES_H
