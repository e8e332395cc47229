// 8-bit 4:2:2 YCbCr (CbYCrY8 / 2vuy and YCbYCr8) to 8-bit RGB and to DPX RGB.
#include "sse/zukconv_sse_internal.h"

namespace zukconv_sse {
namespace {

enum Src422 { kCbYCrY, kYCbYCr };

// One 4:2:2 group: two pixels with a luma value each and one cb and cr for both. The bytes are
// widened because they serve as table indices.
struct Pair8 {
  uint32_t cb, y0, cr, y1;
};

// Reads four bytes even if the caller keeps one pixel, so a row of odd length needs its last group
// complete. With kYCbYCr, bytes 10 20 30 40 give y0 10, cb 20, y1 30 and cr 40.
template <Src422 S>
inline Pair8 readPair(const uint8_t* p) {
  if (S == kCbYCrY) return {p[0], p[1], p[2], p[3]};
  return {p[1], p[0], p[3], p[2]};
}

// Sums of the two pixels of a pair: P0 = (Cb + Y0) + Cr, P1 = (Y1 + Cb) + Cr.
inline void pairSums(const YuvToRgbTables& t, const Pair8& g, __m128& p0, __m128& p1) {
  // The chroma vectors are looked up once for both pixels. Keep the grouping of the additions:
  // float sums depend on it in the last bit, and near a whole number that bit moves ceil or floor
  // by one.
  const __m128 eb = ld(t.cb, g.cb);
  const __m128 er = ld(t.cr, g.cr);
  p0 = _mm_add_ps(_mm_add_ps(eb, ld(t.y, g.y0)), er);
  p1 = _mm_add_ps(_mm_add_ps(ld(t.y, g.y1), eb), er);
}

// Rounds up and converts; the limits 0..255 follow from the saturating packs
// below (rounding up is monotone and keeps 0 and 255, so limiting first or
// saturating afterwards gives the same byte).
inline __m128i ceilToInt(__m128 v) { return _mm_cvttps_epi32(_mm_ceil_ps(v)); }

// Narrowing with signed, then unsigned saturation does the limiting: 300 becomes 255 and -20
// becomes 0. Pixel a ends up in the lowest four bytes.
inline __m128i packAbgr4(__m128i a, __m128i b, __m128i c, __m128i d) {
  return _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
}

template <Src422 S, Std STD, RgbOut O>
void yuv8ToRgb8Row(void* dstv, const void* srcv, int32_t n) {
  if (n <= 0) return;
  const YuvToRgbTables t = yuv8ToRgb8(STD);
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  constexpr int bpp = bytesPerPixel(O);
  const __m128i shuf = abgrToLayoutMask(O);
  const __m128i alpha = alphaBits(O);
  std::ptrdiff_t i = 0;  // i + 4 stays defined up to INT32_MAX pixels
  for (; i + 4 <= n; i += 4) {
    __m128 p0, p1, p2, p3;
    pairSums(t, readPair<S>(s), p0, p1);
    pairSums(t, readPair<S>(s + 4), p2, p3);
    __m128i v = packAbgr4(ceilToInt(p0), ceilToInt(p1), ceilToInt(p2), ceilToInt(p3));
    v = _mm_or_si128(_mm_shuffle_epi8(v, shuf), alpha);
    storeFull(d, v, bpp);
    s += 8;
    d += 4 * bpp;
  }
  const int rest = int(n - i);
  if (rest > 0) {
    __m128 p0, p1, p2 = _mm_setzero_ps(), p3 = _mm_setzero_ps();
    pairSums(t, readPair<S>(s), p0, p1);
    // With one or two pixels left, the second group may lie past the row, so it is read for a rest
    // of three only. With n = 7 the loop converts four pixels and the tail stores three.
    if (rest > 2) pairSums(t, readPair<S>(s + 4), p2, p3);
    __m128i v = packAbgr4(ceilToInt(p0), ceilToInt(p1), ceilToInt(p2), ceilToInt(p3));
    v = _mm_or_si128(_mm_shuffle_epi8(v, shuf), alpha);
    storePixels(d, v, rest, bpp);
  }
}

// DPX words of four pixels held as int lanes (alpha, blue, green, red), each
// component 0..255: red << 24 | green << 14 | blue << 4 (10-bit fields, low
// two bits zero).
inline __m128i dpxWords4(__m128i a, __m128i b, __m128i c, __m128i d) {
  // The multipliers act as a different shift for each lane, and the 0 drops alpha. Red 255, green
  // 128 and blue 1 add up to 0xFF200010; the fields do not overlap, so the additions cannot carry.
  const __m128i mul = _mm_setr_epi32(0, 1 << 4, 1 << 14, 1 << 24);
  a = _mm_mullo_epi32(a, mul);
  b = _mm_mullo_epi32(b, mul);
  c = _mm_mullo_epi32(c, mul);
  d = _mm_mullo_epi32(d, mul);
  return _mm_hadd_epi32(_mm_hadd_epi32(a, b), _mm_hadd_epi32(c, d));
}
// Reverses the bytes inside each word, so 0xFF200010 lies in memory as FF 20 00 10.
inline __m128i byteSwapWords(__m128i v) {
  return _mm_shuffle_epi8(v, _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
}

// BT.601 members round up, BT.709 members round down.
template <Std STD>
inline __m128i roundLimit255(__m128 v) {
  // 100.2 becomes 101 for k601 and 100 for k709, whereas yuv8ToRgb8Row rounds up for both.
  const __m128 r = STD == k601 ? _mm_ceil_ps(v) : _mm_floor_ps(v);
  const __m128i i = _mm_cvttps_epi32(r);
  // No saturating pack follows on this path, so the limit has to be explicit: a blue of 256
  // shifted left by 4 would spill into the green field.
  return _mm_min_epi32(_mm_max_epi32(i, _mm_setzero_si128()), _mm_set1_epi32(255));
}

template <Src422 S, Std STD, bool BE>
void yuv8ToDpxRow(void* dstv, const void* srcv, int32_t n) {
  if (n <= 0) return;
  const YuvToRgbTables t = yuv8ToRgb8(STD);
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  int32_t i = 0;
  // Comparing with n - 4 avoids an overflow of i + 4 near INT32_MAX. As n is at least 1 here, n -
  // 4 is well defined, and rows of fewer than four pixels go straight to the tail.
  for (; i <= n - 4; i += 4) {
    __m128 p0, p1, p2, p3;
    pairSums(t, readPair<S>(s), p0, p1);
    pairSums(t, readPair<S>(s + 4), p2, p3);
    __m128i w = dpxWords4(roundLimit255<STD>(p0), roundLimit255<STD>(p1), roundLimit255<STD>(p2),
                          roundLimit255<STD>(p3));
    if (BE) w = byteSwapWords(w);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), w);
    s += 8;
    d += 16;
  }
  const int rest = n - i;
  if (rest > 0) {
    __m128 p0, p1, p2 = _mm_setzero_ps(), p3 = _mm_setzero_ps();
    pairSums(t, readPair<S>(s), p0, p1);
    if (rest > 2) pairSums(t, readPair<S>(s + 4), p2, p3);
    __m128i w = dpxWords4(roundLimit255<STD>(p0), roundLimit255<STD>(p1), roundLimit255<STD>(p2),
                          roundLimit255<STD>(p3));
    if (BE) w = byteSwapWords(w);
    storePixels(d, w, rest, 4);
  }
}

}  // namespace
}  // namespace zukconv_sse

using namespace zukconv_sse;

// OUT forms both the function name and the template argument: kCbYCrY, CbYCrY8, k601, 601, RGBA8
// defines AMD64_CbYCrY8_601_To_RGBA8, which calls yuv8ToRgb8Row<kCbYCrY, k601, kRGBA8>.
#define ZUK_YUV8_RGB(SRC, SRCN, STD, STDN, OUT)                                             \
  extern "C" void AMD64_##SRCN##_##STDN##_To_##OUT(void* d, const void* s, int32_t n) {     \
    yuv8ToRgb8Row<SRC, STD, k##OUT>(d, s, n);                                               \
  }
#define ZUK_YUV8_RGB_ALL(SRC, SRCN, STD, STDN) \
  ZUK_YUV8_RGB(SRC, SRCN, STD, STDN, RGBA8)    \
  ZUK_YUV8_RGB(SRC, SRCN, STD, STDN, BGRA8)    \
  ZUK_YUV8_RGB(SRC, SRCN, STD, STDN, ARGB8)    \
  ZUK_YUV8_RGB(SRC, SRCN, STD, STDN, RGB8)     \
  ZUK_YUV8_RGB(SRC, SRCN, STD, STDN, BGR8)
ZUK_YUV8_RGB_ALL(kCbYCrY, CbYCrY8, k601, 601)
ZUK_YUV8_RGB_ALL(kCbYCrY, CbYCrY8, k709, 709)
ZUK_YUV8_RGB_ALL(kYCbYCr, YCbYCr8, k601, 601)
ZUK_YUV8_RGB_ALL(kYCbYCr, YCbYCr8, k709, 709)

#define ZUK_YUV8_DPX(SRC, SRCN, STD, STDN)                                                    \
  extern "C" void AMD64_##SRCN##_##STDN##_To_DPX_LE(void* d, const void* s, int32_t n) {      \
    yuv8ToDpxRow<SRC, STD, false>(d, s, n);                                                   \
  }                                                                                           \
  extern "C" void AMD64_##SRCN##_##STDN##_To_DPX_BE(void* d, const void* s, int32_t n) {      \
    yuv8ToDpxRow<SRC, STD, true>(d, s, n);                                                    \
  }
ZUK_YUV8_DPX(kCbYCrY, CbYCrY8, k601, 601)
ZUK_YUV8_DPX(kCbYCrY, CbYCrY8, k709, 709)
ZUK_YUV8_DPX(kYCbYCr, YCbYCr8, k601, 601)
ZUK_YUV8_DPX(kYCbYCr, YCbYCr8, k709, 709)
