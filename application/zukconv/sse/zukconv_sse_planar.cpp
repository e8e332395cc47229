// Planar YCbCr frames (two- and three-plane, 4:2:0 and 4:2:2, 8-bit bytes or
// 10-bit samples in 16-bit words) to and from packed 4:2:2 and 8-bit RGB.
//
// One call converts row r of a whole frame; both frames are addressed from
// their first byte. Rows 2k and 2k+1 of a 4:2:0 frame share chroma row k; a
// 4:2:0 writer stores chroma row r/2 in full on every call. Arguments outside
// the frame contract never lead outside the frames: an odd width is treated
// as the even width below it, a row outside 0..height-1 converts nothing, and
// the last row of a 4:2:0 frame of odd height uses the last chroma row.
#include "sse/zukconv_sse_rgb_sources.h"

namespace zukconv_sse {
namespace {

enum Sub { k420, k422 };
enum Planes { kPL2, kPL3 };

// Pair, group and sample indexes are std::ptrdiff_t, so byte offsets such as 8 * pair or 16 * group
// stay defined for every width the kernels take.

// Addresses of row r of a planar frame.
template <typename T>
struct PlanarRow {
  T* y;   // luma row, W samples
  T* cb;  // PL2: interleaved Cb Cr row (Cb at 2j); PL3: Cb row
  T* cr;  // PL2: cb + 1; PL3: Cr row
  int step;  // distance between the chroma samples of two pairs (2 or 1)
};

template <typename T, Sub SUB, Planes PL>
inline PlanarRow<T> planarRow(T* base, int32_t w, int32_t h, int32_t r) {
  const size_t W = size_t(w), H = size_t(h);
  const size_t c = SUB == k420 ? H / 2 : H;
  size_t k = SUB == k420 ? size_t(r / 2) : size_t(r);
  if (k >= c) k = c - 1;  // odd 4:2:0 height (see rowOk: c is at least 1)
  PlanarRow<T> p;
  p.y = base + size_t(r) * W;
  if (PL == kPL2) {
    p.cb = base + W * H + k * W;
    p.cr = p.cb + 1;
    p.step = 2;
  } else {
    p.cb = base + W * H + k * (W / 2);
    p.cr = base + W * H + c * (W / 2) + k * (W / 2);
    p.step = 1;
  }
  return p;
}

// Whether row r of a w x h frame can be converted inside the frames.
template <Sub SUB>
inline bool rowOk(int32_t w, int32_t h, int32_t r) {
  return w > 1 && r >= 0 && r < h && (SUB == k422 || h >= 2);
}

inline size_t v210RowBytes(int32_t w) { return (size_t(w) + 47) / 48 * 128; }

// ---- Planar <-> packed 4:2:2 (no tables) ----

// Planar to CbYCrY8. T8 = 8-bit source (copy) or 10-bit source (bits 9..2).
template <bool TEN, Sub SUB, Planes PL>
void planarTo2vuy(void* dstv, const void* srcv, int32_t w, int32_t h, int32_t r) {
  if (!rowOk<SUB>(w, h, r)) return;
  const std::ptrdiff_t pairs = w / 2;
  uint8_t* d = static_cast<uint8_t*>(dstv) + size_t(2) * size_t(w) * size_t(r);
  if (!TEN) {
    const PlanarRow<const uint8_t> p = planarRow<const uint8_t, SUB, PL>(static_cast<const uint8_t*>(srcv), w, h, r);
    for (std::ptrdiff_t j = 0; j < pairs; ++j) {
      d[4 * j] = p.cb[p.step * j];
      d[4 * j + 1] = p.y[2 * j];
      d[4 * j + 2] = p.cr[p.step * j];
      d[4 * j + 3] = p.y[2 * j + 1];
    }
  } else {
    const PlanarRow<const uint16_t> p =
        planarRow<const uint16_t, SUB, PL>(static_cast<const uint16_t*>(srcv), w, h, r);
    auto s8 = [](const uint16_t* q) { return uint8_t(rd16(reinterpret_cast<const uint8_t*>(q)) >> 2); };
    for (std::ptrdiff_t j = 0; j < pairs; ++j) {
      d[4 * j] = s8(p.cb + p.step * j);
      d[4 * j + 1] = s8(p.y + 2 * j);
      d[4 * j + 2] = s8(p.cr + p.step * j);
      d[4 * j + 3] = s8(p.y + 2 * j + 1);
    }
  }
}

// CbYCrY8 to 8-bit planar.
template <Sub SUB, Planes PL>
void twovuyToPlanar(void* dstv, const void* srcv, int32_t w, int32_t h, int32_t r) {
  if (!rowOk<SUB>(w, h, r)) return;
  const std::ptrdiff_t pairs = w / 2;
  const uint8_t* s = static_cast<const uint8_t*>(srcv) + size_t(2) * size_t(w) * size_t(r);
  const PlanarRow<uint8_t> p = planarRow<uint8_t, SUB, PL>(static_cast<uint8_t*>(dstv), w, h, r);
  for (std::ptrdiff_t j = 0; j < pairs; ++j) {
    p.cb[p.step * j] = s[4 * j];
    p.y[2 * j] = s[4 * j + 1];
    p.cr[p.step * j] = s[4 * j + 2];
    p.y[2 * j + 1] = s[4 * j + 3];
  }
}

// Planar to v210: 8-bit samples times 4, 10-bit words placed unchanged.
// A partial last group writes only the words holding its pixels, with the
// fields past them zero.
template <bool TEN, Sub SUB, Planes PL>
void planarToV210(void* dstv, const void* srcv, int32_t w, int32_t h, int32_t r) {
  if (!rowOk<SUB>(w, h, r)) return;
  const int32_t we = w & ~1;
  uint8_t* d = static_cast<uint8_t*>(dstv) + v210RowBytes(w) * size_t(r);
  uint32_t f[12];
  auto fetch = [&](auto p, std::ptrdiff_t i, std::ptrdiff_t pr, int pairs, auto scale) {
    for (int q = 0; q < 12; ++q) f[q] = 0;
    static const int kCb[3] = {0, 4, 8}, kY0[3] = {1, 5, 9}, kCr[3] = {2, 6, 10}, kY1[3] = {3, 7, 11};
    for (int j = 0; j < pairs; ++j) {
      f[kCb[j]] = scale(p.cb + p.step * (pr + j));
      f[kY0[j]] = scale(p.y + i + 2 * j);
      f[kCr[j]] = scale(p.cr + p.step * (pr + j));
      f[kY1[j]] = scale(p.y + i + 2 * j + 1);
    }
  };
  auto run = [&](auto p, auto scale) {
    const std::ptrdiff_t groups = we / 6;
    for (std::ptrdiff_t g = 0; g < groups; ++g) {
      fetch(p, 6 * g, 3 * g, 3, scale);
      for (int k = 0; k < 4; ++k) wr32(d + 16 * g + 4 * k, f[3 * k] | (f[3 * k + 1] << 10) | (f[3 * k + 2] << 20));
    }
    const int rest = int(we - 6 * groups);  // 0, 2 or 4
    if (rest > 0) {
      fetch(p, 6 * groups, 3 * groups, rest / 2, scale);
      for (int k = 0; k < 1 + rest / 2; ++k)
        wr32(d + 16 * groups + 4 * k, f[3 * k] | (f[3 * k + 1] << 10) | (f[3 * k + 2] << 20));
    }
  };
  if (!TEN) {
    run(planarRow<const uint8_t, SUB, PL>(static_cast<const uint8_t*>(srcv), w, h, r),
        [](const uint8_t* q) { return uint32_t(*q) * 4; });
  } else {
    run(planarRow<const uint16_t, SUB, PL>(static_cast<const uint16_t*>(srcv), w, h, r),
        [](const uint16_t* q) { return uint32_t(rd16(reinterpret_cast<const uint8_t*>(q))); });
  }
}

// v210 to planar: 8-bit destination keeps bits 9..2, 10-bit destination the
// field masked to 10 bits. A partial group reads only its words.
template <bool TEN, Sub SUB, Planes PL>
void v210ToPlanar(void* dstv, const void* srcv, int32_t w, int32_t h, int32_t r) {
  if (!rowOk<SUB>(w, h, r)) return;
  const int32_t we = w & ~1;
  const uint8_t* s = static_cast<const uint8_t*>(srcv) + v210RowBytes(w) * size_t(r);
  auto run = [&](auto p, auto store) {
    static const int kCb[3] = {0, 4, 8}, kY0[3] = {1, 5, 9}, kCr[3] = {2, 6, 10}, kY1[3] = {3, 7, 11};
    const std::ptrdiff_t groups = (std::ptrdiff_t(we) + 5) / 6;
    for (std::ptrdiff_t g = 0; g < groups; ++g) {
      const int pairs = g + 1 == groups && we - 6 * g < 6 ? int(we - 6 * g) / 2 : 3;
      const int words = pairs == 3 ? 4 : 1 + pairs;
      uint32_t f[12] = {};
      for (int k = 0; k < words; ++k) {
        const uint32_t v = rd32(s + 16 * g + 4 * k);
        f[3 * k] = v & 0x3FF;
        f[3 * k + 1] = (v >> 10) & 0x3FF;
        f[3 * k + 2] = (v >> 20) & 0x3FF;
      }
      for (int j = 0; j < pairs; ++j) {
        const std::ptrdiff_t pr = 3 * g + j, i = 6 * g + 2 * j;
        store(p.cb + p.step * pr, f[kCb[j]]);
        store(p.y + i, f[kY0[j]]);
        store(p.cr + p.step * pr, f[kCr[j]]);
        store(p.y + i + 1, f[kY1[j]]);
      }
    }
  };
  if (!TEN) {
    run(planarRow<uint8_t, SUB, PL>(static_cast<uint8_t*>(dstv), w, h, r),
        [](uint8_t* q, uint32_t v) { *q = uint8_t(v >> 2); });
  } else {
    run(planarRow<uint16_t, SUB, PL>(static_cast<uint16_t*>(dstv), w, h, r),
        [](uint16_t* q, uint32_t v) { wr16(reinterpret_cast<uint8_t*>(q), uint16_t(v & 0x3FF)); });
  }
}

// ---- Planar YCbCr to 8-bit RGB with alpha ----

// 8-bit samples round up, 10-bit samples (masked to 10 bits) round down;
// limiting to 0..255 comes from the saturating packs (both roundings are
// monotone and keep 0 and 255). Alpha is 255.
template <bool TEN, Sub SUB, Planes PL, Std STD, RgbOut O>
void planarToRgb(void* dstv, const void* srcv, int32_t w, int32_t h, int32_t r) {
  if (!rowOk<SUB>(w, h, r)) return;
  const std::ptrdiff_t pairs = w / 2;
  const YuvToRgbTables t = TEN ? yuv10ToRgb8(STD) : yuv8ToRgb8(STD);
  uint8_t* d = static_cast<uint8_t*>(dstv) + size_t(4) * size_t(w) * size_t(r);
  const __m128i shuf = abgrToLayoutMask(O);
  const __m128i alpha = alphaBits(O);
  auto conv = [&](uint32_t y0, uint32_t y1, uint32_t cb, uint32_t cr, __m128i& a, __m128i& b) {
    const __m128 cc = ld(t.cb, cb), rc = ld(t.cr, cr);
    const __m128 p0 = _mm_add_ps(_mm_add_ps(ld(t.y, y0), cc), rc);
    const __m128 p1 = _mm_add_ps(_mm_add_ps(ld(t.y, y1), cc), rc);
    if (TEN) {
      a = _mm_cvttps_epi32(_mm_floor_ps(p0));
      b = _mm_cvttps_epi32(_mm_floor_ps(p1));
    } else {
      a = _mm_cvttps_epi32(_mm_ceil_ps(p0));
      b = _mm_cvttps_epi32(_mm_ceil_ps(p1));
    }
  };
  auto run = [&](auto p, auto sample) {
    std::ptrdiff_t j = 0;
    for (; j + 2 <= pairs; j += 2) {
      __m128i a, b, c, e;
      conv(sample(p.y + 2 * j), sample(p.y + 2 * j + 1), sample(p.cb + p.step * j), sample(p.cr + p.step * j), a, b);
      conv(sample(p.y + 2 * j + 2), sample(p.y + 2 * j + 3), sample(p.cb + p.step * (j + 1)),
           sample(p.cr + p.step * (j + 1)), c, e);
      const __m128i v = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, e));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8 * j), _mm_or_si128(_mm_shuffle_epi8(v, shuf), alpha));
    }
    if (j < pairs) {
      __m128i a, b;
      conv(sample(p.y + 2 * j), sample(p.y + 2 * j + 1), sample(p.cb + p.step * j), sample(p.cr + p.step * j), a, b);
      const __m128i v = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_setzero_si128());
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 8 * j), _mm_or_si128(_mm_shuffle_epi8(v, shuf), alpha));
    }
  };
  if (!TEN)
    run(planarRow<const uint8_t, SUB, PL>(static_cast<const uint8_t*>(srcv), w, h, r),
        [](const uint8_t* q) { return uint32_t(*q); });
  else
    run(planarRow<const uint16_t, SUB, PL>(static_cast<const uint16_t*>(srcv), w, h, r),
        [](const uint16_t* q) { return uint32_t(rd16(reinterpret_cast<const uint8_t*>(q)) & 0x3FF); });
}

// ---- 8-bit RGB with alpha to planar YCbCr ----

template <RgbSrc S, bool TEN, Sub SUB, Planes PL, Std STD>
void rgbToPlanar(void* dstv, const void* srcv, int32_t w, int32_t h, int32_t r) {
  if (!rowOk<SUB>(w, h, r)) return;
  const std::ptrdiff_t pairs = w / 2;
  const RgbToYuvTables t = TEN ? rgb10ToYuv(STD) : rgb8ToYuv(STD);
  const __m128 off = TEN ? yuvOffset10() : yuvOffset8();
  const __m128 lo = TEN ? yuvLow10() : yuvLow8();
  const __m128 hi = TEN ? yuvHigh10() : yuvHigh8();
  const uint8_t* s = static_cast<const uint8_t*>(srcv) + size_t(4) * size_t(w) * size_t(r);
  auto run = [&](auto p, auto store) {
    for (std::ptrdiff_t j = 0; j < pairs; ++j) {
      const uint8_t* q = s + 8 * j;
      const __m128i v = limitRound(
          pairSum(t, TEN ? index10<S>(q, 0) : index8<S>(q, 0), TEN ? index10<S>(q, 1) : index8<S>(q, 1), off), lo, hi);
      alignas(16) uint32_t l[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(l), v);
      store(p.y + 2 * j, l[2]);
      store(p.y + 2 * j + 1, l[0]);
      store(p.cb + p.step * j, l[3]);
      store(p.cr + p.step * j, l[1]);
    }
  };
  if (!TEN)
    run(planarRow<uint8_t, SUB, PL>(static_cast<uint8_t*>(dstv), w, h, r),
        [](uint8_t* q, uint32_t v) { *q = uint8_t(v); });
  else
    run(planarRow<uint16_t, SUB, PL>(static_cast<uint16_t*>(dstv), w, h, r),
        [](uint16_t* q, uint32_t v) { wr16(reinterpret_cast<uint8_t*>(q), uint16_t(v & 0x3FF)); });
}

}  // namespace
}  // namespace zukconv_sse

using namespace zukconv_sse;

#define ZUK_P(NAME, ...)                                                                              \
  extern "C" void AMD64_##NAME(void* d, const void* s, int32_t w, int32_t h, int32_t r) {            \
    __VA_ARGS__(d, s, w, h, r);                                                                       \
  }

#define ZUK_PL_PACKED(SUBN, SUB, PLN, PL)                                     \
  ZUK_P(SUBN##PLN##_YCbYCr8_To_2vuy, planarTo2vuy<false, SUB, PL>)            \
  ZUK_P(SUBN##PLN##_YCbYCr10_To_2vuy, planarTo2vuy<true, SUB, PL>)            \
  ZUK_P(SUBN##PLN##_YCbYCr8_To_v210, planarToV210<false, SUB, PL>)            \
  ZUK_P(SUBN##PLN##_YCbYCr10_To_v210, planarToV210<true, SUB, PL>)            \
  ZUK_P(2vuy_To_##SUBN##PLN##_YCbYCr8, twovuyToPlanar<SUB, PL>)               \
  ZUK_P(v210_To_##SUBN##PLN##_YCbYCr8, v210ToPlanar<false, SUB, PL>)          \
  ZUK_P(v210_To_##SUBN##PLN##_YCbYCr10, v210ToPlanar<true, SUB, PL>)

#define ZUK_PL_RGB_STD(SUBN, SUB, PLN, PL, FMTN, TEN, STDN, STD)                       \
  ZUK_P(SUBN##PLN##_##FMTN##_##STDN##_To_RGBA8, planarToRgb<TEN, SUB, PL, STD, kRGBA8>) \
  ZUK_P(SUBN##PLN##_##FMTN##_##STDN##_To_BGRA8, planarToRgb<TEN, SUB, PL, STD, kBGRA8>) \
  ZUK_P(SUBN##PLN##_##FMTN##_##STDN##_To_ARGB8, planarToRgb<TEN, SUB, PL, STD, kARGB8>) \
  ZUK_P(RGBA8_To_##SUBN##PLN##_##FMTN##_##STDN, rgbToPlanar<kSrcRGBA8, TEN, SUB, PL, STD>) \
  ZUK_P(BGRA8_To_##SUBN##PLN##_##FMTN##_##STDN, rgbToPlanar<kSrcBGRA8, TEN, SUB, PL, STD>) \
  ZUK_P(ARGB8_To_##SUBN##PLN##_##FMTN##_##STDN, rgbToPlanar<kSrcARGB8, TEN, SUB, PL, STD>)

#define ZUK_PL_ALL(SUBN, SUB, PLN, PL)                          \
  ZUK_PL_PACKED(SUBN, SUB, PLN, PL)                             \
  ZUK_PL_RGB_STD(SUBN, SUB, PLN, PL, YCbYCr8, false, 601, k601) \
  ZUK_PL_RGB_STD(SUBN, SUB, PLN, PL, YCbYCr8, false, 709, k709) \
  ZUK_PL_RGB_STD(SUBN, SUB, PLN, PL, v210, true, 601, k601)     \
  ZUK_PL_RGB_STD(SUBN, SUB, PLN, PL, v210, true, 709, k709)

ZUK_PL_ALL(420, k420, PL2, kPL2)
ZUK_PL_ALL(422, k422, PL2, kPL2)
ZUK_PL_ALL(420, k420, PL3, kPL3)
ZUK_PL_ALL(422, k422, PL3, kPL3)
