// RGB to RGB kernels without a colour matrix: 4-byte reorders, RGB to DPX
// words, 16-bit and float RGB to 8-bit RGB, DPX words to 8-bit RGB and
// 16-bit little-endian RGB to B64A / A64B. Every kernel converts exactly
// count pixels and touches nothing past them.
#include "sse/zukconv_sse_internal.h"

namespace zukconv_sse {
namespace {

const __m128i kSwap32 = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);

// Runs a 4-pixel block conversion over a row of 4-byte source and
// destination pixels; the last count mod 4 pixels go through a zeroed
// 16-byte scratch block.
template <typename F>
inline void blocks4(uint8_t* d, const uint8_t* s, int32_t n, F convert) {
  // A std::ptrdiff_t index: 4 * i stays defined for every count up to INT32_MAX.
  std::ptrdiff_t i = 0;
  for (; i + 4 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i),
                     convert(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i))));
  const int r = int(n - i);
  if (r > 0) {
    alignas(16) uint8_t in[16] = {}, out[16];
    std::memcpy(in, s + 4 * i, size_t(4 * r));
    _mm_store_si128(reinterpret_cast<__m128i*>(out), convert(_mm_load_si128(reinterpret_cast<const __m128i*>(in))));
    std::memcpy(d + 4 * i, out, size_t(4 * r));
  }
}

// Family A: destination byte i of each pixel is source byte p(i).
template <int P0, int P1, int P2, int P3>
void reorderRow(void* dstv, const void* srcv, int32_t n) {
  if (n <= 0) return;
  const __m128i m = _mm_setr_epi8(P0, P1, P2, P3, P0 + 4, P1 + 4, P2 + 4, P3 + 4, P0 + 8, P1 + 8, P2 + 8, P3 + 8,
                                  P0 + 12, P1 + 12, P2 + 12, P3 + 12);
  blocks4(static_cast<uint8_t*>(dstv), static_cast<const uint8_t*>(srcv), n,
          [&](__m128i v) { return _mm_shuffle_epi8(v, m); });
}

// Byte-select mask putting byte `pos` of each 4-byte pixel at byte `at` of
// its 32-bit lane, every other byte zero.
inline __m128i selectByte(int pos, int at) {
  alignas(16) int8_t m[16];
  for (int i = 0; i < 16; ++i) m[i] = -1;
  for (int p = 0; p < 4; ++p) m[4 * p + at] = int8_t(4 * p + pos);
  return _mm_load_si128(reinterpret_cast<const __m128i*>(m));
}

// Family B: 8-bit R, G, B at byte positions RP, GP, BP to the DPX word
// R << 24 | G << 14 | B << 4.
template <int RP, int GP, int BP, bool BE>
void rgb8ToDpxRow(void* dstv, const void* srcv, int32_t n) {
  if (n <= 0) return;
  const __m128i mr = selectByte(RP, 3), mg = selectByte(GP, 1), mb = selectByte(BP, 0);
  blocks4(static_cast<uint8_t*>(dstv), static_cast<const uint8_t*>(srcv), n, [&](__m128i v) {
    __m128i w = _mm_or_si128(_mm_shuffle_epi8(v, mr), _mm_slli_epi32(_mm_shuffle_epi8(v, mg), 6));
    w = _mm_or_si128(w, _mm_slli_epi32(_mm_shuffle_epi8(v, mb), 4));
    return BE ? _mm_shuffle_epi8(w, kSwap32) : w;
  });
}

// Sample k (0..3) of a 16-bit big-endian pixel.
inline uint32_t be16(const uint8_t* p, int k) { return rd16be(p + 2 * k); }

// Family C: B64A (A, R, G, B) or A64B (B, G, R, A) to DPX, ten most
// significant bits of each sample. One pixel per step rather than two per
// vector: three big-endian loads, shifts and one store per word, which the
// compiler vectorises itself; the words are the same at any count, odd
// counts included (checked against the expected words and the portable twin).
template <int RI, int GI, int BI, bool BE>
void wideToDpxRow(void* dstv, const void* srcv, int32_t n) {
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  for (int32_t i = 0; i < n; ++i, s += 8, d += 4) {
    const uint32_t w = ((be16(s, RI) >> 6) << 22) | ((be16(s, GI) >> 6) << 12) | ((be16(s, BI) >> 6) << 2);
    wr32(d, BE ? bswap32(w) : w);
  }
}

// Family D: high bytes of the four 16-bit samples in the destination order
// (Di = index of the sample that lands in destination byte i).
template <int D0, int D1, int D2, int D3>
void wideTo8Row(void* dstv, const void* srcv, int32_t n) {
  if (n <= 0) return;
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  const __m128i m = _mm_setr_epi8(2 * D0, 2 * D1, 2 * D2, 2 * D3, 8 + 2 * D0, 8 + 2 * D1, 8 + 2 * D2, 8 + 2 * D3,
                                  -1, -1, -1, -1, -1, -1, -1, -1);
  std::ptrdiff_t i = 0;  // 8 * i stays defined for every count
  for (; i + 2 <= n; i += 2) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8 * i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 4 * i), _mm_shuffle_epi8(v, m));
  }
  if (i < n) {
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 8 * i));
    wr32(d + 4 * i, uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi8(v, m))));
  }
}

// Four float lanes scaled by m, limited to 0..m (NaN gives 0), truncated.
inline __m128i floatLanes(const uint8_t* p, float m) {
  __m128 v = _mm_mul_ps(_mm_loadu_ps(reinterpret_cast<const float*>(p)), _mm_set1_ps(m));
  v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(m));
  return _mm_cvttps_epi32(v);
}

// Family E: float pixel (lanes RI, GI, BI hold R, G, B) to DPX.
template <int RI, int GI, int BI, bool BE>
void floatToDpxRow(void* dstv, const void* srcv, int32_t n) {
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  for (int32_t i = 0; i < n; ++i, s += 16, d += 4) {
    alignas(16) uint32_t c[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(c), floatLanes(s, 1023.0f));
    const uint32_t w = (c[RI] << 22) | (c[GI] << 12) | (c[BI] << 2);
    wr32(d, BE ? bswap32(w) : w);
  }
}

// Family F: float pixel to four bytes, destination byte i from lane Di.
template <int D0, int D1, int D2, int D3>
void floatTo8Row(void* dstv, const void* srcv, int32_t n) {
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  const __m128i m = _mm_setr_epi8(4 * D0, 4 * D1, 4 * D2, 4 * D3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  for (int32_t i = 0; i < n; ++i, s += 16, d += 4)
    wr32(d, uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi8(floatLanes(s, 255.0f), m))));
}

// DPX word (red 31..22, green 21..12, blue 11..2) to 8-bit: the upper eight
// bits of each field, alpha 255, bytes in the layout order.
template <RgbOut O>
inline __m128i dpxTo8(__m128i w) {
  const __m128i ff = _mm_set1_epi32(0xFF);
  const __m128i r = _mm_srli_epi32(w, 24);
  const __m128i g = _mm_and_si128(_mm_srli_epi32(w, 14), ff);
  const __m128i b = _mm_and_si128(_mm_srli_epi32(w, 4), ff);
  const __m128i a = ff;
  auto at = [](__m128i v, int byte) { return _mm_slli_epi32(v, 8 * byte); };
  if (O == kBGRA8) return _mm_or_si128(_mm_or_si128(b, at(g, 1)), _mm_or_si128(at(r, 2), at(a, 3)));
  if (O == kRGBA8) return _mm_or_si128(_mm_or_si128(r, at(g, 1)), _mm_or_si128(at(b, 2), at(a, 3)));
  return _mm_or_si128(_mm_or_si128(a, at(r, 1)), _mm_or_si128(at(g, 2), at(b, 3)));  // ARGB8
}

template <bool BE, RgbOut O>
void dpxTo8Row(void* dstv, const void* srcv, int32_t n) {
  if (n <= 0) return;
  blocks4(static_cast<uint8_t*>(dstv), static_cast<const uint8_t*>(srcv), n, [](__m128i v) {
    if (BE) v = _mm_shuffle_epi8(v, kSwap32);
    return dpxTo8<O>(v);
  });
}

// Half width: source pixels 0, 2, 4 and 6 of every whole block of eight.
template <bool BE>
void dpxToBgraHalfRow(void* dstv, const void* srcv, int32_t n) {
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  for (int32_t b = 0; b < n / 8; ++b, s += 32, d += 16) {
    const __m128 lo = _mm_loadu_ps(reinterpret_cast<const float*>(s));
    const __m128 hi = _mm_loadu_ps(reinterpret_cast<const float*>(s + 16));
    __m128i v = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
    if (BE) v = _mm_shuffle_epi8(v, kSwap32);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), dpxTo8<kBGRA8>(v));
  }
}

// 16-bit little-endian RGB to four big-endian words with alpha 65535.
template <bool B64A>
void rgb48ToWideRow(void* dstv, const void* srcv, int32_t n) {
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  for (int32_t i = 0; i < n; ++i, s += 6, d += 8) {
    const uint8_t r0 = s[1], r1 = s[0], g0 = s[3], g1 = s[2], b0 = s[5], b1 = s[4];
    uint8_t o[8];
    if (B64A) {
      o[0] = 0xFF; o[1] = 0xFF; o[2] = r0; o[3] = r1; o[4] = g0; o[5] = g1; o[6] = b0; o[7] = b1;
    } else {
      o[0] = b0; o[1] = b1; o[2] = g0; o[3] = g1; o[4] = r0; o[5] = r1; o[6] = 0xFF; o[7] = 0xFF;
    }
    std::memcpy(d, o, 8);
  }
}

}  // namespace
}  // namespace zukconv_sse

using namespace zukconv_sse;

#define ZUK_K(NAME, ...) \
  extern "C" void AMD64_##NAME(void* d, const void* s, int32_t n) { __VA_ARGS__(d, s, n); }

// Family A.
ZUK_K(BGRA8_To_ARGB8, reorderRow<3, 2, 1, 0>)
ZUK_K(ARGB8_To_BGRA8, reorderRow<3, 2, 1, 0>)
ZUK_K(BGRA8_To_RGBA8, reorderRow<2, 1, 0, 3>)
ZUK_K(RGBA8_To_BGRA8, reorderRow<2, 1, 0, 3>)
ZUK_K(ARGB8_To_RGBA8, reorderRow<1, 2, 3, 0>)
ZUK_K(RGBA8_To_ARGB8, reorderRow<3, 0, 1, 2>)
// Family B: byte positions of R, G, B.
ZUK_K(BGRA8_To_DPX_LE, rgb8ToDpxRow<2, 1, 0, false>)
ZUK_K(BGRA8_To_DPX_BE, rgb8ToDpxRow<2, 1, 0, true>)
ZUK_K(ARGB8_To_DPX_LE, rgb8ToDpxRow<1, 2, 3, false>)
ZUK_K(ARGB8_To_DPX_BE, rgb8ToDpxRow<1, 2, 3, true>)
ZUK_K(RGBA8_To_DPX_LE, rgb8ToDpxRow<0, 1, 2, false>)
ZUK_K(RGBA8_To_DPX_BE, rgb8ToDpxRow<0, 1, 2, true>)
// Family C: sample indices of R, G, B (B64A: A R G B; A64B: B G R A).
ZUK_K(B64A_To_DPX_LE, wideToDpxRow<1, 2, 3, false>)
ZUK_K(B64A_To_DPX_BE, wideToDpxRow<1, 2, 3, true>)
ZUK_K(A64B_To_DPX_LE, wideToDpxRow<2, 1, 0, false>)
ZUK_K(A64B_To_DPX_BE, wideToDpxRow<2, 1, 0, true>)
// Family D: source sample index of each destination byte.
ZUK_K(B64A_To_ARGB8, wideTo8Row<0, 1, 2, 3>)
ZUK_K(B64A_To_RGBA8, wideTo8Row<1, 2, 3, 0>)
ZUK_K(B64A_To_BGRA8, wideTo8Row<3, 2, 1, 0>)
ZUK_K(A64B_To_ARGB8, wideTo8Row<3, 2, 1, 0>)
ZUK_K(A64B_To_RGBA8, wideTo8Row<2, 1, 0, 3>)
ZUK_K(A64B_To_BGRA8, wideTo8Row<0, 1, 2, 3>)
// Family E: float lane indices of R, G, B (BGRF: B G R A; FRGB: A R G B).
ZUK_K(BGRF_To_DPX_LE, floatToDpxRow<2, 1, 0, false>)
ZUK_K(BGRF_To_DPX_BE, floatToDpxRow<2, 1, 0, true>)
ZUK_K(FRGB_To_DPX_LE, floatToDpxRow<1, 2, 3, false>)
ZUK_K(FRGB_To_DPX_BE, floatToDpxRow<1, 2, 3, true>)
// Family F: float lane of each destination byte.
ZUK_K(BGRF_To_ARGB8, floatTo8Row<3, 2, 1, 0>)
ZUK_K(BGRF_To_RGBA8, floatTo8Row<2, 1, 0, 3>)
ZUK_K(BGRF_To_BGRA8, floatTo8Row<0, 1, 2, 3>)
ZUK_K(FRGB_To_ARGB8, floatTo8Row<0, 1, 2, 3>)
ZUK_K(FRGB_To_RGBA8, floatTo8Row<1, 2, 3, 0>)
ZUK_K(FRGB_To_BGRA8, floatTo8Row<3, 2, 1, 0>)
// DPX words to 8-bit RGB.
ZUK_K(DPX_LE_To_BGRA8, dpxTo8Row<false, kBGRA8>)
ZUK_K(DPX_LE_To_RGBA8, dpxTo8Row<false, kRGBA8>)
ZUK_K(DPX_LE_To_ARGB8, dpxTo8Row<false, kARGB8>)
ZUK_K(DPX_BE_To_BGRA8, dpxTo8Row<true, kBGRA8>)
ZUK_K(DPX_BE_To_RGBA8, dpxTo8Row<true, kRGBA8>)
ZUK_K(DPX_BE_To_ARGB8, dpxTo8Row<true, kARGB8>)
ZUK_K(DPX_LE_To_BGRA8_HalfRes, dpxToBgraHalfRow<false>)
ZUK_K(DPX_BE_To_BGRA8_HalfRes, dpxToBgraHalfRow<true>)
// 16-bit RGB to 16-bit RGB with alpha.
ZUK_K(RGB48_LE_To_B64A, rgb48ToWideRow<true>)
ZUK_K(RGB48_LE_To_A64B, rgb48ToWideRow<false>)
