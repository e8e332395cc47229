// Packed RGB to 8-bit 4:2:2 YCbCr (CbYCrY8, YCbYCr8) and to v210.
//
// The chroma of a pixel pair is that of its first pixel alone; nothing is
// averaged or filtered.
#include "sse/zukconv_sse_rgb_sources.h"

namespace zukconv_sse {
namespace {

enum Dst422 { kToCbYCrY, kToYCbYCr };

// Bytes of four groups from lanes (Y1, Cr, Y0, Cb) of four pair results.
template <Dst422 D>
inline __m128i groups4(__m128i a, __m128i b, __m128i c, __m128i d) {
  const __m128i v = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
  const __m128i m = D == kToCbYCrY
                        ? _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12)
                        : _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
  return _mm_shuffle_epi8(v, m);
}

template <RgbSrc S, Dst422 D, Std STD>
void rgbTo422Row(void* dstv, const void* srcv, int32_t n) {
  if (n <= 1) return;
  const RgbToYuvTables t = rgb8ToYuv(STD);
  const __m128 off = yuvOffset8();
  const __m128 lo = yuvLow8();
  const __m128 hi = yuvHigh8();
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  constexpr int pb = pairBytes(S);
  const int32_t pairs = n / 2;
  auto pair = [&](const uint8_t* p) {
    return limitRound(pairSum(t, index8<S>(p, 0), index8<S>(p, 1), off), lo, hi);
  };
  int32_t k = 0;
  for (; k + 4 <= pairs; k += 4) {
    const __m128i a = pair(s), b = pair(s + pb), c = pair(s + 2 * pb), e = pair(s + 3 * pb);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), groups4<D>(a, b, c, e));
    s += 4 * pb;
    d += 16;
  }
  const int rest = pairs - k;
  if (rest > 0) {
    const __m128i z = _mm_setzero_si128();
    const __m128i a = pair(s), b = rest > 1 ? pair(s + pb) : z, c = rest > 2 ? pair(s + 2 * pb) : z;
    storePixels(d, groups4<D>(a, b, c, z), rest, 4);
  }
}

// ---- v210 ----

// The twelve fields of a v210 group in word order: Cb0 Y0 Cr0, Y1 Cb2 Y2,
// Cr2 Y3 Cb4, Y4 Cr4 Y5.
inline void storeV210Words(uint8_t* d, const uint32_t f[12], int words) {
  for (int w = 0; w < words; ++w) wr32(d + 4 * w, f[3 * w] | (f[3 * w + 1] << 10) | (f[3 * w + 2] << 20));
}

// Sum of one pixel: ((g + r) + b) + offset over cby0crx (chroma pixels) or
// xxxy1 (the others) entries.
inline __m128 pixelSum(const Table* rt, const Table* gt, const Table* bt, const Rgb3& c, __m128 off) {
  return _mm_add_ps(_mm_add_ps(_mm_add_ps(ld(gt, c.g), ld(rt, c.r)), ld(bt, c.b)), off);
}

template <RgbSrc S>
inline const uint8_t* pixelPair(const uint8_t* group, int pairIndex) {
  return group + pairIndex * pairBytes(S);
}

// Converts pairs 0..pairs-1 of a group (3 for a whole group) into the
// twelve fields. The fields of the missing pairs are luma 64, chroma 512,
// which is what a scratch group filled with zeros converts to.
template <RgbSrc S, Std STD>
inline void v210Group(const uint8_t* g, int pairs, uint32_t f[12]) {
  const RgbToYuvTables t = rgb10ToYuv(STD);
  const __m128 off = yuvOffset10();
  const __m128 lo = yuvLow10();
  const __m128 hi = yuvHigh10();
  static const uint32_t kBlank[12] = {512, 64, 512, 64, 512, 64, 512, 64, 512, 64, 512, 64};
  std::memcpy(f, kBlank, sizeof(kBlank));
  // Field positions of pair j: Cb, Y of the first pixel, Cr, Y of the second.
  static const int kCb[3] = {0, 4, 8}, kY0[3] = {1, 5, 9}, kCr[3] = {2, 6, 10}, kY1[3] = {3, 7, 11};
  for (int j = 0; j < pairs; ++j) {
    const uint8_t* p = pixelPair<S>(g, j);
    const __m128i c = limitRound(pixelSum(t.rc, t.gc, t.bc, index10<S>(p, 0), off), lo, hi);
    const __m128i y = limitRound(pixelSum(t.rx, t.gx, t.bx, index10<S>(p, 1), off), lo, hi);
    f[kCb[j]] = uint32_t(_mm_extract_epi32(c, 3));
    f[kY0[j]] = uint32_t(_mm_extract_epi32(c, 2));
    f[kCr[j]] = uint32_t(_mm_extract_epi32(c, 1));
    f[kY1[j]] = uint32_t(_mm_cvtsi128_si32(y));
  }
}

// Whole groups of six pixels, then, for a remainder r of 1 to 5, its
// p = r/2 whole pairs converted as one more group of which the first p + 1
// words (4 * (p + 1) bytes) are stored: 4, 8, 8, 12, 12 bytes. The lone last
// pixel of an odd remainder is not read, and no byte past those words is
// touched. Packed 12-bit rows convert their whole groups only. The tail is
// converted for rows of any length, also past 2047 pixels.
template <RgbSrc S, Std STD>
void rgbToV210Row(void* dstv, const void* srcv, int32_t n) {
  if (n <= 0) return;
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  constexpr int gb = 3 * pairBytes(S);
  const int32_t groups = n / 6;
  uint32_t f[12];
  for (int32_t k = 0; k < groups; ++k) {
    v210Group<S, STD>(s, 3, f);
    storeV210Words(d, f, 4);
    s += gb;
    d += 16;
  }
  const int r = n - 6 * groups;
  if (S == kSrcRGB12Packed || r == 0) return;
  const int pairs = r / 2;
  v210Group<S, STD>(s, pairs, f);
  storeV210Words(d, f, pairs + 1);
}

}  // namespace
}  // namespace zukconv_sse

using namespace zukconv_sse;

#define ZUK_RGB422(SRC, SRCN)                                                                        \
  extern "C" void AMD64_##SRCN##_To_CbYCrY8_601(void* d, const void* s, int32_t n) {                 \
    rgbTo422Row<SRC, kToCbYCrY, k601>(d, s, n);                                                      \
  }                                                                                                  \
  extern "C" void AMD64_##SRCN##_To_CbYCrY8_709(void* d, const void* s, int32_t n) {                 \
    rgbTo422Row<SRC, kToCbYCrY, k709>(d, s, n);                                                      \
  }
#define ZUK_RGB422Y(SRC, SRCN)                                                                       \
  extern "C" void AMD64_##SRCN##_To_YCbYCr8_601(void* d, const void* s, int32_t n) {                 \
    rgbTo422Row<SRC, kToYCbYCr, k601>(d, s, n);                                                      \
  }                                                                                                  \
  extern "C" void AMD64_##SRCN##_To_YCbYCr8_709(void* d, const void* s, int32_t n) {                 \
    rgbTo422Row<SRC, kToYCbYCr, k709>(d, s, n);                                                      \
  }
#define ZUK_RGBV210(SRC, SRCN)                                                                       \
  extern "C" void AMD64_##SRCN##_To_v210_601(void* d, const void* s, int32_t n) {                    \
    rgbToV210Row<SRC, k601>(d, s, n);                                                                \
  }                                                                                                  \
  extern "C" void AMD64_##SRCN##_To_v210_709(void* d, const void* s, int32_t n) {                    \
    rgbToV210Row<SRC, k709>(d, s, n);                                                                \
  }
#define ZUK_RGB_ALL(SRC, SRCN) ZUK_RGB422(SRC, SRCN) ZUK_RGB422Y(SRC, SRCN) ZUK_RGBV210(SRC, SRCN)

ZUK_RGB_ALL(kSrcRGB8, RGB8)
ZUK_RGB_ALL(kSrcBGR8, BGR8)
ZUK_RGB_ALL(kSrcRGBA8, RGBA8)
ZUK_RGB_ALL(kSrcBGRA8, BGRA8)
ZUK_RGB_ALL(kSrcARGB8, ARGB8)
ZUK_RGB_ALL(kSrcRGB48_LE, RGB48_LE)
ZUK_RGB_ALL(kSrcB64A, B64A)
ZUK_RGB_ALL(kSrcA64B, A64B)
ZUK_RGB_ALL(kSrcDPX_LE, DPX_LE)
ZUK_RGB_ALL(kSrcDPX_BE, DPX_BE)
ZUK_RGB_ALL(kSrcRGB12Packed, RGB12Packed)
ZUK_RGB422(kSrcBGRF, BGRF)
ZUK_RGBV210(kSrcBGRF, BGRF)
ZUK_RGB422(kSrcFRGB, FRGB)
ZUK_RGBV210(kSrcFRGB, FRGB)
