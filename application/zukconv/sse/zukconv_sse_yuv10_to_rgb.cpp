// 10-bit 4:2:2 YCbCr (v210, DPX CbYCrY words) to 8-bit RGB and to DPX RGB.
//
// The chroma of the odd pixels of a group is the average (rounded down) of
// the chroma sited left and right of them; the last group of a call uses its
// own first chroma as the right-hand neighbour of pixel 5, so a call reads
// exactly the 16-byte groups that hold its pixels. Results are truncated.
#include "sse/zukconv_sse_internal.h"

namespace zukconv_sse {
namespace {

enum Src10 { kV210, kDpxLE, kDpxBE };
enum Out10 { kO_RGBA8, kO_BGRA8, kO_ARGB8, kO_RGB8, kO_BGR8, kO_DPX_LE, kO_DPX_BE };

constexpr RgbOut rgbOut(Out10 o) {
  return o == kO_RGBA8 ? kRGBA8 : o == kO_BGRA8 ? kBGRA8 : o == kO_ARGB8 ? kARGB8 : o == kO_RGB8 ? kRGB8 : kBGR8;
}
constexpr bool isDpx(Out10 o) { return o == kO_DPX_LE || o == kO_DPX_BE; }

template <Src10 S>
inline uint32_t word(const uint8_t* p, int w) {
  uint32_t v = rd32(p + 4 * w);
  if (S == kDpxBE) v = bswap32(v);
  return v;
}
// Byte offset (sample * 16) of field f of a word into a 16-byte-entry table.
template <Src10 S>
inline uint32_t field(uint32_t w, int f) {
  const int sh = (S == kV210 ? 0 : 2) + 10 * f;
  return (sh >= 4 ? w >> (sh - 4) : w << (4 - sh)) & 0x3FF0;
}

// The twelve samples of one group, as table byte offsets.
struct Group10 {
  uint32_t cb0, y0, cr0, y1, cb2, y2, cr2, y3, cb4, y4, cr4, y5;
};
template <Src10 S>
inline Group10 readGroup(const uint8_t* p) {
  const uint32_t w0 = word<S>(p, 0), w1 = word<S>(p, 1), w2 = word<S>(p, 2), w3 = word<S>(p, 3);
  return {field<S>(w0, 0), field<S>(w0, 1), field<S>(w0, 2), field<S>(w1, 0),
          field<S>(w1, 1), field<S>(w1, 2), field<S>(w2, 0), field<S>(w2, 1),
          field<S>(w2, 2), field<S>(w3, 0), field<S>(w3, 1), field<S>(w3, 2)};
}

inline __m128 at(const Table* t, uint32_t byteOffset) {
  return _mm_load_ps(reinterpret_cast<const float*>(reinterpret_cast<const char*>(t) + byteOffset));
}
inline __m128 sum(const YuvToRgbTables& t, uint32_t y, uint32_t cb, uint32_t cr) {
  return _mm_add_ps(_mm_add_ps(at(t.cb, cb), at(t.y, y)), at(t.cr, cr));
}
// Offset of the average of two samples, rounded down: ((a + b) >> 1) * 16.
inline uint32_t avg(uint32_t a, uint32_t b) { return ((a + b) >> 1) & ~15u; }

// Six pixel sums of a group; cbN/crN is the chroma right of pixel 5.
inline void groupSums(const YuvToRgbTables& t, const Group10& g, uint32_t cbN, uint32_t crN, __m128 p[6]) {
  p[0] = sum(t, g.y0, g.cb0, g.cr0);
  p[1] = sum(t, g.y1, avg(g.cb0, g.cb2), avg(g.cr0, g.cr2));
  p[2] = sum(t, g.y2, g.cb2, g.cr2);
  p[3] = sum(t, g.y3, avg(g.cb2, g.cb4), avg(g.cr2, g.cr4));
  p[4] = sum(t, g.y4, g.cb4, g.cr4);
  p[5] = sum(t, g.y5, avg(g.cb4, cbN), avg(g.cr4, crN));
}

// 8-bit outputs: truncation, then the saturating packs give the limits
// (0..255 for the colours; alpha is set to 255 afterwards).
inline __m128i pack4(__m128 a, __m128 b, __m128 c, __m128 d) {
  return _mm_packus_epi16(_mm_packs_epi32(_mm_cvttps_epi32(a), _mm_cvttps_epi32(b)),
                          _mm_packs_epi32(_mm_cvttps_epi32(c), _mm_cvttps_epi32(d)));
}

// DPX outputs: truncation, limits 0..1023, fields red 31..22, green 21..12,
// blue 11..2.
inline __m128i dpx4(__m128 a, __m128 b, __m128 c, __m128 d, bool be) {
  const __m128i lo = _mm_setzero_si128(), hi = _mm_set1_epi32(1023);
  const __m128i mul = _mm_setr_epi32(0, 1 << 2, 1 << 12, 1 << 22);
  auto f = [&](__m128 v) {
    return _mm_mullo_epi32(_mm_min_epi32(_mm_max_epi32(_mm_cvttps_epi32(v), lo), hi), mul);
  };
  __m128i w = _mm_hadd_epi32(_mm_hadd_epi32(f(a), f(b)), _mm_hadd_epi32(f(c), f(d)));
  if (be) w = _mm_shuffle_epi8(w, _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
  return w;
}

template <Out10 O>
inline __m128i pixels4(__m128 a, __m128 b, __m128 c, __m128 d, const __m128i& shuf, const __m128i& alpha) {
  if (isDpx(O)) return dpx4(a, b, c, d, O == kO_DPX_BE);
  return _mm_or_si128(_mm_shuffle_epi8(pack4(a, b, c, d), shuf), alpha);
}

template <Src10 S, Std STD, Out10 O>
void yuv10ToRgbRow(void* dstv, const void* srcv, int32_t n) {
  if (n <= 0) return;
  const YuvToRgbTables t = isDpx(O) ? yuv10ToRgb10(STD) : yuv10ToRgb8(STD);
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  constexpr int bpp = isDpx(O) ? 4 : bytesPerPixel(rgbOut(O));
  const __m128i shuf = abgrToLayoutMask(rgbOut(O));
  const __m128i alpha = alphaBits(rgbOut(O));
  const std::ptrdiff_t groups = (std::ptrdiff_t(n) + 5) / 6;
  __m128 p[12];
  Group10 g = readGroup<S>(s);
  std::ptrdiff_t k = 0;
  // Two whole groups (twelve pixels, three full stores) while a third group
  // follows them to supply the right-hand chroma.
  for (; k + 2 < groups; k += 2) {
    const Group10 g1 = readGroup<S>(s + 16);
    const Group10 g2 = readGroup<S>(s + 32);
    groupSums(t, g, g1.cb0, g1.cr0, p);
    groupSums(t, g1, g2.cb0, g2.cr0, p + 6);
    storeFull(d, pixels4<O>(p[0], p[1], p[2], p[3], shuf, alpha), bpp);
    storeFull(d + 4 * bpp, pixels4<O>(p[4], p[5], p[6], p[7], shuf, alpha), bpp);
    storeFull(d + 8 * bpp, pixels4<O>(p[8], p[9], p[10], p[11], shuf, alpha), bpp);
    s += 32;
    d += 12 * bpp;
    g = g2;
  }
  for (; k < groups; ++k) {
    const bool last = k + 1 == groups;
    Group10 next{};
    uint32_t cbN = g.cb0, crN = g.cr0;
    if (!last) {
      next = readGroup<S>(s + 16);
      cbN = next.cb0;
      crN = next.cr0;
    }
    groupSums(t, g, cbN, crN, p);
    const int count = last ? int(n - 6 * k) : 6;
    const __m128i lo = pixels4<O>(p[0], p[1], p[2], p[3], shuf, alpha);
    if (count >= 4) {
      storeFull(d, lo, bpp);
      if (count > 4) {
        const __m128 z = _mm_setzero_ps();
        storePixels(d + 4 * bpp, pixels4<O>(p[4], p[5], z, z, shuf, alpha), count - 4, bpp);
      }
    } else {
      storePixels(d, lo, count, bpp);
    }
    s += 16;
    d += 6 * bpp;
    g = next;
  }
}

// Half width: source pixels 0, 2 and 4 of each group with their own chroma.
template <Src10 S, Std STD>
void yuv10ToBgraHalfRow(void* dstv, const void* srcv, int32_t n) {
  if (n <= 0) return;
  const YuvToRgbTables t = yuv10ToRgb8(STD);
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  const __m128i shuf = abgrToLayoutMask(kBGRA8);
  const __m128i alpha = alphaBits(kBGRA8);
  const std::ptrdiff_t groups = (std::ptrdiff_t(n) + 5) / 6;
  for (std::ptrdiff_t k = 0; k < groups; ++k) {
    const Group10 g = readGroup<S>(s);
    const __m128i v = pixels4<kO_BGRA8>(sum(t, g.y0, g.cb0, g.cr0), sum(t, g.y2, g.cb2, g.cr2),
                                        sum(t, g.y4, g.cb4, g.cr4), _mm_setzero_ps(), shuf, alpha);
    const int count = k + 1 == groups ? int(n - 6 * k + 1) / 2 : 3;
    storePixels(d, v, count, 4);
    s += 16;
    d += 12;
  }
}

}  // namespace
}  // namespace zukconv_sse

using namespace zukconv_sse;

#define ZUK_Y10(SRC, SRCN, STD, STDN, OUT, OUTN)                                         \
  extern "C" void AMD64_##SRCN##_##STDN##_To_##OUTN(void* d, const void* s, int32_t n) { \
    yuv10ToRgbRow<SRC, STD, OUT>(d, s, n);                                               \
  }
#define ZUK_V210_ALL(STD, STDN)                         \
  ZUK_Y10(kV210, v210, STD, STDN, kO_RGBA8, RGBA8)      \
  ZUK_Y10(kV210, v210, STD, STDN, kO_BGRA8, BGRA8)      \
  ZUK_Y10(kV210, v210, STD, STDN, kO_ARGB8, ARGB8)      \
  ZUK_Y10(kV210, v210, STD, STDN, kO_RGB8, RGB8)        \
  ZUK_Y10(kV210, v210, STD, STDN, kO_BGR8, BGR8)        \
  ZUK_Y10(kV210, v210, STD, STDN, kO_DPX_LE, DPX_LE)    \
  ZUK_Y10(kV210, v210, STD, STDN, kO_DPX_BE, DPX_BE)
ZUK_V210_ALL(k601, 601)
ZUK_V210_ALL(k709, 709)
#define ZUK_DPXYUV_ALL(SRC, SRCN, STD, STDN)       \
  ZUK_Y10(SRC, SRCN, STD, STDN, kO_BGRA8, BGRA8)   \
  ZUK_Y10(SRC, SRCN, STD, STDN, kO_RGBA8, RGBA8)
ZUK_DPXYUV_ALL(kDpxLE, DPX_LE_CbYCrY10, k601, 601)
ZUK_DPXYUV_ALL(kDpxLE, DPX_LE_CbYCrY10, k709, 709)
ZUK_DPXYUV_ALL(kDpxBE, DPX_BE_CbYCrY10, k601, 601)
ZUK_DPXYUV_ALL(kDpxBE, DPX_BE_CbYCrY10, k709, 709)

extern "C" void AMD64_DPX_LE_CbYCrY10_709_To_BGRA8_HalfRes(void* d, const void* s, int32_t n) {
  yuv10ToBgraHalfRow<kDpxLE, k709>(d, s, n);
}
extern "C" void AMD64_DPX_BE_CbYCrY10_709_To_BGRA8_HalfRes(void* d, const void* s, int32_t n) {
  yuv10ToBgraHalfRow<kDpxBE, k709>(d, s, n);
}

// No conversion is defined for these; they read and write nothing.
extern "C" void AMD64_DPX_LE_CbYCrY10_To_CbYCrY8(void*, const void*, int32_t) {}
extern "C" void AMD64_DPX_BE_CbYCrY10_To_CbYCrY8(void*, const void*, int32_t) {}
extern "C" void AMD64_DPX_LE_CbYCrY10_To_v210(void*, const void*, int32_t) {}
extern "C" void AMD64_DPX_BE_CbYCrY10_To_v210(void*, const void*, int32_t) {}
