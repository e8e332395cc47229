// Portable stand-ins for SIMD-only conversions (see fallback_kernels.h).
//  - BGRF / FRGB: each float component times the destination's full scale (255 or 1023), clamped (NaN
//    gives 0) and truncated; to 4:2:2 YCbCr through the same tables as the 8-bit RGB kernels, with the
//    8-bit (CbYCrY8) or 10-bit (v210) value as index.
//  - DPX RGB to BGRA8 at half width: every second pixel of each whole block of eight.
//  - 10-bit 4:2:2 in DPX words (v210 group order, fields in bits 2-11, 12-21, 22-31): to RGB with each
//    pair's co-sited chroma, rounded down; the half-width variant converts the even pixels.
//  - DPX 4:2:2 to CbYCrY8 and to v210: no conversion is defined for these; they write nothing.
#include <cmath>
#include <cstdint>

#include "portable/fallback_kernels.h"
#include "portable/pixel_formats.h"

using namespace zukconv::portable;

namespace {

// The range tests come before the cast because converting a float outside the range of uint32_t is
// undefined. With scale 255, 0.5 gives 127.5 and so 127, while 1.0 or more, infinity included,
// gives 255.
inline uint32_t fromFloat(float v, float scale) {
  const float x = v * scale;
  // Written as a negated comparison because NaN fails every comparison; testing x <= 0 would let
  // NaN through to the cast.
  if (!(x > 0.0f)) return 0;  // negative and NaN
  if (x >= scale) return uint32_t(scale);
  return uint32_t(x);
}

// Float layouts: component order in memory.
struct BGRF {
  // The indexes count floats, not bytes: r = 2 means bytes 8 to 11 of the 16-byte pixel.
  static constexpr int b = 0, g = 1, r = 2, a = 3;
};
struct FRGB {
  static constexpr int a = 0, r = 1, g = 2, b = 3;
};

// Puts the components in the fixed order r, g, b, a whatever the memory order F describes, so
// callers index out[] the same way for both layouts. The source is read byte by byte as
// little-endian words and needs no float alignment.
template <class F>
inline void readF(const uint8_t* s, int i, float out[4]) {
  float f[4];
  for (int c = 0; c < 4; ++c) {
    const uint32_t bits = ld32le(s + 16 * i + 4 * c);
    static_assert(sizeof(float) == 4, "IEEE single");
    // Copies the bit pattern; an assignment from bits would convert the integer's value instead,
    // and a pointer cast would break the aliasing rules.
    __builtin_memcpy(&f[c], &bits, 4);
  }
  out[0] = f[F::r];
  out[1] = f[F::g];
  out[2] = f[F::b];
  out[3] = f[F::a];
}

// Converts all n pixels, with colour scaled to the depth of D.
template <class F, class D>
void floatToRgb(void* dst, const void* src, int n) {
  if (n < 1) return;
  const uint8_t* s = static_cast<const uint8_t*>(src);
  uint8_t* d = static_cast<uint8_t*>(dst);
  const float scale = D::bits == 10 ? 1023.0f : 255.0f;
  for (int i = 0; i < n; ++i) {
    float f[4];
    readF<F>(s, i, f);
    // Alpha keeps the scale 255 even for 10-bit colour; the DPX writer ignores it. The clamp in
    // fromFloat matters here, since that writer shifts components into place without masking and a
    // value above 1023 would spill into the neighbouring field.
    D::write(d, i, Px{fromFloat(f[0], scale), fromFloat(f[1], scale), fromFloat(f[2], scale), fromFloat(f[3], 255.0f)});
  }
}

// Writes one Cb Y Cr Y quadruple for each two pixels. Chroma comes from the even pixel alone,
// without averaging. An odd last pixel is dropped: n = 5 writes two pairs, 8 bytes.
template <class F, bool Bt709>
void floatTo2vuy(void* dst, const void* src, int n) {
  if (n < 1) return;
  const uint8_t* s = static_cast<const uint8_t*>(src);
  uint8_t* d = static_cast<uint8_t*>(dst);
  const FromRgbTables t = fromRgb8(Bt709);
  for (int k = 0; k < n / 2; ++k) {
    float f[4];
    readF<F>(s, 2 * k, f);
    uint32_t r = fromFloat(f[0], 255.0f), g = fromFloat(f[1], 255.0f), b = fromFloat(f[2], 255.0f);
    // The clamped components are at most 255, which keeps them inside the 0..255 tables they
    // index.
    d[4 * k] = uint8_t(toYcbcrSample(t.cb, r, g, b, 255));
    d[4 * k + 1] = uint8_t(toYcbcrSample(t.y, r, g, b, 255));
    d[4 * k + 2] = uint8_t(toYcbcrSample(t.cr, r, g, b, 255));
    // The odd pixel contributes only its luma.
    readF<F>(s, 2 * k + 1, f);
    r = fromFloat(f[0], 255.0f), g = fromFloat(f[1], 255.0f), b = fromFloat(f[2], 255.0f);
    d[4 * k + 3] = uint8_t(toYcbcrSample(t.y, r, g, b, 255));
  }
}

// Converts whole groups of six pixels into 16 bytes each and leaves the remainder unwritten: n =
// 13 gives two groups, 32 bytes, and nothing for the last pixel.
template <class F, bool Bt709>
void floatToV210(void* dst, const void* src, int n) {
  if (n < 6) return;
  const uint8_t* s = static_cast<const uint8_t*>(src);
  uint8_t* d = static_cast<uint8_t*>(dst);
  const FromRgbTables t = fromRgb10(Bt709);
  for (int g = 0; g < n / 6; ++g) {
    uint32_t y[6], cb[3], cr[3];
    for (int j = 0; j < 6; ++j) {
      float f[4];
      readF<F>(s, 6 * g + j, f);
      const uint32_t r = fromFloat(f[0], 1023.0f), gg = fromFloat(f[1], 1023.0f), b = fromFloat(f[2], 1023.0f);
      y[j] = uint32_t(toYcbcrSample(t.y, r, gg, b, 1023));
      // Pixels 0, 2 and 4 supply chroma pairs 0, 1 and 2.
      if ((j & 1) == 0) {
        cb[j / 2] = uint32_t(toYcbcrSample(t.cb, r, gg, b, 1023));
        cr[j / 2] = uint32_t(toYcbcrSample(t.cr, r, gg, b, 1023));
      }
    }
    uint8_t* o = d + 16 * g;
    // The four words carry the sequence Cb0 Y0 Cr0 Y1 Cb1 Y2 Cr1 Y3 Cb2 Y4 Cr2 Y5, the earliest
    // sample of each word in its lowest bits.
    st32le(o, v210Word(cb[0], y[0], cr[0]));
    st32le(o + 4, v210Word(y[1], cb[1], y[2]));
    st32le(o + 8, v210Word(cr[1], y[3], cb[2]));
    st32le(o + 12, v210Word(y[4], cr[2], y[5]));
  }
}

// n counts source pixels, not output pixels. convertPx drops the two low bits of each component
// (1023 becomes 255) and sets alpha to 255, as DPX has none.
template <class S>
void dpxHalfRes(void* dst, const void* src, int n) {
  if (n < 8) return;
  const uint8_t* s = static_cast<const uint8_t*>(src);
  uint8_t* d = static_cast<uint8_t*>(dst);
  // For n = 20 this is 8, taken from source pixels 0, 2, up to 14; the four pixels after the
  // second block are ignored.
  const int out = (n / 8) * 4;
  for (int i = 0; i < out; ++i) BGRA8::write(d, i, convertPx<S, BGRA8>(S::read(s, 2 * i)));
}

// 10-bit 4:2:2 in DPX words to 8-bit RGB with co-sited chroma; whole groups of six.
template <bool BigEndian, bool Bt709, class D, bool HalfRes>
void dpx422ToRgb(void* dst, const void* src, int n) {
  if (n < 6) return;
  const uint8_t* s = static_cast<const uint8_t*>(src);
  uint8_t* d = static_cast<uint8_t*>(dst);
  const ToRgbTables t = toRgb8From10(Bt709);
  for (int g = 0; g < n / 6; ++g) {
    uint32_t f[12];
    for (int k = 0; k < 4; ++k) {
      // Endianness affects only how the bytes form the word; the field positions below are the
      // same for both.
      const uint32_t w = BigEndian ? ld32be(s + 16 * g + 4 * k) : ld32le(s + 16 * g + 4 * k);
      // The lowest field comes first, so f[] ends up in v210 sample order: luma at odd indexes, Cb
      // at 4k, Cr at 4k + 2. The masks also keep each value within the 1024-entry range of the
      // tables.
      f[3 * k] = (w >> 2) & 0x3FF;
      f[3 * k + 1] = (w >> 12) & 0x3FF;
      f[3 * k + 2] = (w >> 22) & 0x3FF;
    }
    for (int j = 0; j < 6; j += HalfRes ? 2 : 1) {
      const int k = j / 2;
      // For j = 3, k is 1: luma f[7] with Cb f[4] and Cr f[6], the same chroma that pixel 2 uses.
      Px px = ycbcrToRgb<false>(t, f[2 * j + 1], f[4 * k], f[4 * k + 2], 255);
      // ycbcrToRgb returns alpha 0, so without this the pixel would be transparent.
      px.a = 255;
      // At half width a group yields three pixels: g = 1, j = 4 goes to output pixel 5, against
      // pixel 10 at full width.
      D::write(d, HalfRes ? 3 * g + k : 6 * g + j, px);
    }
  }
}

}  // namespace

namespace zukconv {
namespace fallback {

void BGRF_To_ARGB8(void* d, const void* s, int n) { floatToRgb<BGRF, ARGB8>(d, s, n); }
void BGRF_To_BGRA8(void* d, const void* s, int n) { floatToRgb<BGRF, BGRA8>(d, s, n); }
void BGRF_To_RGBA8(void* d, const void* s, int n) { floatToRgb<BGRF, RGBA8>(d, s, n); }
void BGRF_To_DPX_BE(void* d, const void* s, int n) { floatToRgb<BGRF, DPX_BE>(d, s, n); }
void BGRF_To_DPX_LE(void* d, const void* s, int n) { floatToRgb<BGRF, DPX_LE>(d, s, n); }
// The bool selects the table set: false for 601, true for 709.
void BGRF_To_CbYCrY8_601(void* d, const void* s, int n) { floatTo2vuy<BGRF, false>(d, s, n); }
void BGRF_To_CbYCrY8_709(void* d, const void* s, int n) { floatTo2vuy<BGRF, true>(d, s, n); }
void BGRF_To_v210_601(void* d, const void* s, int n) { floatToV210<BGRF, false>(d, s, n); }
void BGRF_To_v210_709(void* d, const void* s, int n) { floatToV210<BGRF, true>(d, s, n); }
void FRGB_To_ARGB8(void* d, const void* s, int n) { floatToRgb<FRGB, ARGB8>(d, s, n); }
void FRGB_To_BGRA8(void* d, const void* s, int n) { floatToRgb<FRGB, BGRA8>(d, s, n); }
void FRGB_To_RGBA8(void* d, const void* s, int n) { floatToRgb<FRGB, RGBA8>(d, s, n); }
void FRGB_To_DPX_BE(void* d, const void* s, int n) { floatToRgb<FRGB, DPX_BE>(d, s, n); }
void FRGB_To_DPX_LE(void* d, const void* s, int n) { floatToRgb<FRGB, DPX_LE>(d, s, n); }
void FRGB_To_CbYCrY8_601(void* d, const void* s, int n) { floatTo2vuy<FRGB, false>(d, s, n); }
void FRGB_To_CbYCrY8_709(void* d, const void* s, int n) { floatTo2vuy<FRGB, true>(d, s, n); }
void FRGB_To_v210_601(void* d, const void* s, int n) { floatToV210<FRGB, false>(d, s, n); }
void FRGB_To_v210_709(void* d, const void* s, int n) { floatToV210<FRGB, true>(d, s, n); }
void DPX_BE_To_BGRA8_HalfRes(void* d, const void* s, int n) { dpxHalfRes<DPX_BE>(d, s, n); }
void DPX_LE_To_BGRA8_HalfRes(void* d, const void* s, int n) { dpxHalfRes<DPX_LE>(d, s, n); }
// Template arguments in order: big-endian words, 709 tables, output layout, half width.
void DPX_BE_CbYCrY10_601_To_BGRA8(void* d, const void* s, int n) { dpx422ToRgb<true, false, BGRA8, false>(d, s, n); }
void DPX_BE_CbYCrY10_601_To_RGBA8(void* d, const void* s, int n) { dpx422ToRgb<true, false, RGBA8, false>(d, s, n); }
void DPX_BE_CbYCrY10_709_To_BGRA8(void* d, const void* s, int n) { dpx422ToRgb<true, true, BGRA8, false>(d, s, n); }
void DPX_BE_CbYCrY10_709_To_RGBA8(void* d, const void* s, int n) { dpx422ToRgb<true, true, RGBA8, false>(d, s, n); }
// n is still the source width; each whole group of six produces three pixels.
void DPX_BE_CbYCrY10_709_To_BGRA8_HalfRes(void* d, const void* s, int n) {
  dpx422ToRgb<true, true, BGRA8, true>(d, s, n);
}
void DPX_LE_CbYCrY10_601_To_BGRA8(void* d, const void* s, int n) { dpx422ToRgb<false, false, BGRA8, false>(d, s, n); }
void DPX_LE_CbYCrY10_601_To_RGBA8(void* d, const void* s, int n) { dpx422ToRgb<false, false, RGBA8, false>(d, s, n); }
void DPX_LE_CbYCrY10_709_To_BGRA8(void* d, const void* s, int n) { dpx422ToRgb<false, true, BGRA8, false>(d, s, n); }
void DPX_LE_CbYCrY10_709_To_RGBA8(void* d, const void* s, int n) { dpx422ToRgb<false, true, RGBA8, false>(d, s, n); }
void DPX_LE_CbYCrY10_709_To_BGRA8_HalfRes(void* d, const void* s, int n) {
  dpx422ToRgb<false, true, BGRA8, true>(d, s, n);
}
void DPX_BE_CbYCrY10_To_CbYCrY8(void*, const void*, int) {}
void DPX_BE_CbYCrY10_To_v210(void*, const void*, int) {}
void DPX_LE_CbYCrY10_To_CbYCrY8(void*, const void*, int) {}
void DPX_LE_CbYCrY10_To_v210(void*, const void*, int) {}

}  // namespace fallback
}  // namespace zukconv
