// Bit layouts of the packed pixel formats, as small traits used by the portable kernels.
// Internal to the conversion library.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "zukconv_tables.h"

namespace zukconv {
namespace portable {

enum class Alpha { None, A8, A16, Code };

// Pixel indexes are std::ptrdiff_t, so that a byte offset (bytes per pixel times index) stays
// defined for every row of up to INT_MAX pixels, where an int product would overflow.

// One RGB pixel: colour components at the format's depth; alpha as the format stores it.
struct Px {
  uint32_t r, g, b, a;
};

inline uint32_t ld16be(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
inline uint32_t ld16le(const uint8_t* p) { return (uint32_t(p[1]) << 8) | p[0]; }
inline void st16be(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
inline void st16le(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline uint32_t ld32be(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline uint32_t ld32le(const uint8_t* p) {
  return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}
inline void st32be(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}
inline void st32le(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// Depth change without rounding or bit repetition: narrowing keeps the top bits, widening appends zeros.
inline uint32_t depth(uint32_t v, int from, int to) { return from >= to ? v >> (from - to) : v << (to - from); }

// RGB10 alpha code from an 8-bit alpha, and back.
inline uint32_t alphaCode(uint32_t a8) { return a8 == 255 ? 3 : a8 >= 127 ? 2 : a8 >= 63 ? 1 : 0; }
inline uint32_t alphaFromCode(uint32_t code) {
  static const uint8_t k[4] = {0, 63, 127, 255};
  return k[code & 3];
}

// Byte-oriented 8-bit layouts: offsets of R, G, B and A (-1: absent) inside a pixel of `Bpp` bytes.
template <int Bpp, int R, int G, int B, int A>
struct Fmt8 {
  static constexpr int bits = 8;
  static constexpr int bpp = Bpp;
  static constexpr bool paired = false;
  static constexpr Alpha alpha = A < 0 ? Alpha::None : Alpha::A8;
  static Px read(const uint8_t* row, std::ptrdiff_t i) {
    const uint8_t* p = row + Bpp * i;
    return {p[R], p[G], p[B], A < 0 ? 255u : p[A < 0 ? 0 : A]};
  }
  static void write(uint8_t* row, std::ptrdiff_t i, const Px& x) {
    uint8_t* p = row + Bpp * i;
    p[R] = uint8_t(x.r);
    p[G] = uint8_t(x.g);
    p[B] = uint8_t(x.b);
    if (A >= 0) p[A < 0 ? 0 : A] = uint8_t(x.a);
  }
};
using ARGB8 = Fmt8<4, 1, 2, 3, 0>;
using BGRA8 = Fmt8<4, 2, 1, 0, 3>;
using RGBA8 = Fmt8<4, 0, 1, 2, 3>;
using RGB8 = Fmt8<3, 0, 1, 2, -1>;
using BGR8 = Fmt8<3, 2, 1, 0, -1>;

// 16-bit layouts: field index (0-3) of each component; big- or little-endian fields.
template <int Bpp, int R, int G, int B, int A, bool BigEndian>
struct Fmt16 {
  static constexpr int bits = 16;
  static constexpr int bpp = Bpp;
  static constexpr bool paired = false;
  static constexpr Alpha alpha = A < 0 ? Alpha::None : Alpha::A16;
  static uint32_t ld(const uint8_t* p) { return BigEndian ? ld16be(p) : ld16le(p); }
  static void st(uint8_t* p, uint32_t v) { BigEndian ? st16be(p, v) : st16le(p, v); }
  static Px read(const uint8_t* row, std::ptrdiff_t i) {
    const uint8_t* p = row + Bpp * i;
    return {ld(p + 2 * R), ld(p + 2 * G), ld(p + 2 * B), A < 0 ? 0xFFFFu : ld(p + 2 * (A < 0 ? 0 : A))};
  }
  static void write(uint8_t* row, std::ptrdiff_t i, const Px& x) {
    uint8_t* p = row + Bpp * i;
    st(p + 2 * R, x.r);
    st(p + 2 * G, x.g);
    st(p + 2 * B, x.b);
    if (A >= 0) st(p + 2 * (A < 0 ? 0 : A), x.a);
  }
};
using A64B = Fmt16<8, 2, 1, 0, 3, true>;
using B64A = Fmt16<8, 1, 2, 3, 0, true>;
using RGB48_LE = Fmt16<6, 0, 1, 2, -1, false>;

// DPX: R in bits 31-22, G in 21-12, B in 11-2 of one 32-bit word.
template <bool BigEndian>
struct FmtDpx {
  static constexpr int bits = 10;
  static constexpr int bpp = 4;
  static constexpr bool paired = false;
  static constexpr Alpha alpha = Alpha::None;
  static Px read(const uint8_t* row, std::ptrdiff_t i) {
    const uint32_t w = BigEndian ? ld32be(row + 4 * i) : ld32le(row + 4 * i);
    return {(w >> 22) & 0x3FF, (w >> 12) & 0x3FF, (w >> 2) & 0x3FF, 0};
  }
  static void write(uint8_t* row, std::ptrdiff_t i, const Px& x) {
    const uint32_t w = (x.r << 22) | (x.g << 12) | (x.b << 2);
    BigEndian ? st32be(row + 4 * i, w) : st32le(row + 4 * i, w);
  }
};
using DPX_BE = FmtDpx<true>;
using DPX_LE = FmtDpx<false>;

// RGB10: little-endian word, R bits 9-0, G 19-10, B 29-20, alpha code 31-30.
struct RGB10 {
  static constexpr int bits = 10;
  static constexpr int bpp = 4;
  static constexpr bool paired = false;
  static constexpr Alpha alpha = Alpha::Code;
  static Px read(const uint8_t* row, std::ptrdiff_t i) {
    const uint32_t w = ld32le(row + 4 * i);
    return {w & 0x3FF, (w >> 10) & 0x3FF, (w >> 20) & 0x3FF, w >> 30};
  }
  static void write(uint8_t* row, std::ptrdiff_t i, const Px& x) {
    st32le(row + 4 * i, x.r | (x.g << 10) | (x.b << 20) | (x.a << 30));
  }
};

// RGB12Packed: two pixels in 9 bytes, six 12-bit fields R0 G0 B0 R1 G1 B1, most significant bit first.
struct RGB12Packed {
  static constexpr int bits = 12;
  static constexpr bool paired = true;
  static constexpr Alpha alpha = Alpha::None;
  static Px read(const uint8_t* row, std::ptrdiff_t i) {
    const uint8_t* p = row + 9 * (i >> 1);
    if ((i & 1) == 0)
      return {(uint32_t(p[0]) << 4) | (p[1] >> 4), (uint32_t(p[1] & 0x0F) << 8) | p[2],
              (uint32_t(p[3]) << 4) | (p[4] >> 4), 0};
    return {(uint32_t(p[4] & 0x0F) << 8) | p[5], (uint32_t(p[6]) << 4) | (p[7] >> 4),
            (uint32_t(p[7] & 0x0F) << 8) | p[8], 0};
  }
  static void write2(uint8_t* row, std::ptrdiff_t pair, const Px& x0, const Px& x1) {
    uint8_t* p = row + 9 * pair;
    p[0] = uint8_t(x0.r >> 4);
    p[1] = uint8_t(((x0.r & 0x0F) << 4) | (x0.g >> 8));
    p[2] = uint8_t(x0.g);
    p[3] = uint8_t(x0.b >> 4);
    p[4] = uint8_t(((x0.b & 0x0F) << 4) | (x1.r >> 8));
    p[5] = uint8_t(x1.r);
    p[6] = uint8_t(x1.g >> 4);
    p[7] = uint8_t(((x1.g & 0x0F) << 4) | (x1.b >> 8));
    p[8] = uint8_t(x1.b);
  }
};

template <class D>
inline void write2(uint8_t* row, std::ptrdiff_t pair, const Px& x0, const Px& x1) {
  if constexpr (D::paired) {
    D::write2(row, pair, x0, x1);
  } else {
    D::write(row, 2 * pair, x0);
    D::write(row, 2 * pair + 1, x1);
  }
}

// Converts one pixel from format S to format D: colour depth change and the alpha rules.
template <class S, class D>
inline Px convertPx(const Px& s) {
  Px d{depth(s.r, S::bits, D::bits), depth(s.g, S::bits, D::bits), depth(s.b, S::bits, D::bits), 0};
  if constexpr (D::alpha == Alpha::A8) {
    if constexpr (S::alpha == Alpha::None) d.a = 255;
    else if constexpr (S::alpha == Alpha::A8) d.a = s.a;
    else if constexpr (S::alpha == Alpha::A16) d.a = s.a >> 8;
    else d.a = alphaFromCode(s.a);
  } else if constexpr (D::alpha == Alpha::A16) {
    if constexpr (S::alpha == Alpha::None) d.a = 0xFFFF;
    else if constexpr (S::alpha == Alpha::A8) d.a = s.a << 8;
    else if constexpr (S::alpha == Alpha::A16) d.a = s.a;
    else d.a = alphaFromCode(s.a) << 8;
  } else if constexpr (D::alpha == Alpha::Code) {
    if constexpr (S::alpha == Alpha::None) d.a = 3;
    else if constexpr (S::alpha == Alpha::A8) d.a = alphaCode(s.a);
    else if constexpr (S::alpha == Alpha::A16) d.a = alphaCode(s.a >> 8);
    else d.a = s.a;
  }
  return d;
}

// A source of 8-bit colour values without alpha, for writing YCbCr-to-RGB results through the
// generic writers (DPX receives the 8-bit result times 4).
struct Rgb8Result {
  static constexpr int bits = 8;
  static constexpr Alpha alpha = Alpha::None;
};
struct Rgb10Result {
  static constexpr int bits = 10;
  static constexpr Alpha alpha = Alpha::None;
};

inline int clampInt(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// One YCbCr to RGB component: (y + cb) + cr in single precision, rounded up or down, clamped.
template <bool RoundUp>
inline int toRgbComponent(float y, float cb, float cr, int hi) {
  const float s = (y + cb) + cr;
  const float r = RoundUp ? std::ceil(s) : std::floor(s);
  if (!(r >= 0.0f)) return 0;
  if (r > float(hi)) return hi;
  return int(r);
}

// One RGB to YCbCr sample: ((T[R].r + T[G].g) + T[B].b) + 0.5, rounded down, clamped.
inline int toYcbcrSample(const ZukConvColourEntry* t, uint32_t r, uint32_t g, uint32_t b, int hi) {
  float s = t[r].r + t[g].g;
  s = s + t[b].b;
  s = s + 0.5f;
  const float f = std::floor(s);
  if (!(f >= 0.0f)) return 0;
  if (f > float(hi)) return hi;
  return int(f);
}

// Table sets.
struct ToRgbTables {
  const ZukConvColourEntry* y;
  const ZukConvColourEntry* cb;
  const ZukConvColourEntry* cr;
};
struct FromRgbTables {
  const ZukConvColourEntry* y;
  const ZukConvColourEntry* cb;
  const ZukConvColourEntry* cr;
};

inline ToRgbTables toRgb8From8(bool bt709) {
  return bt709 ? ToRgbTables{y_0_255_To_rgb8_709_Table, cb_0_255_To_rgb8_709_Table, cr_0_255_To_rgb8_709_Table}
               : ToRgbTables{y_0_255_To_rgb8_601_Table, cb_0_255_To_rgb8_601_Table, cr_0_255_To_rgb8_601_Table};
}
inline ToRgbTables toRgb8From10(bool bt709) {
  return bt709 ? ToRgbTables{y_0_1023_To_rgb8_709_Table, cb_0_1023_To_rgb8_709_Table, cr_0_1023_To_rgb8_709_Table}
               : ToRgbTables{y_0_1023_To_rgb8_601_Table, cb_0_1023_To_rgb8_601_Table, cr_0_1023_To_rgb8_601_Table};
}
inline ToRgbTables toRgb10From10(bool bt709) {
  return bt709
             ? ToRgbTables{y_0_1023_To_rgb10_709_Table, cb_0_1023_To_rgb10_709_Table, cr_0_1023_To_rgb10_709_Table}
             : ToRgbTables{y_0_1023_To_rgb10_601_Table, cb_0_1023_To_rgb10_601_Table, cr_0_1023_To_rgb10_601_Table};
}
inline FromRgbTables fromRgb8(bool bt709) {
  return bt709 ? FromRgbTables{rgb_0_255_To_Y8_709_Table, rgb_0_255_To_Cb8_709_Table, rgb_0_255_To_Cr8_709_Table}
               : FromRgbTables{rgb_0_255_To_Y8_601_Table, rgb_0_255_To_Cb8_601_Table, rgb_0_255_To_Cr8_601_Table};
}
inline FromRgbTables fromRgb10(bool bt709) {
  return bt709
             ? FromRgbTables{rgb_0_1023_To_Y10_709_Table, rgb_0_1023_To_Cb10_709_Table, rgb_0_1023_To_Cr10_709_Table}
             : FromRgbTables{rgb_0_1023_To_Y10_601_Table, rgb_0_1023_To_Cb10_601_Table,
                             rgb_0_1023_To_Cr10_601_Table};
}

// YCbCr to RGB of one pixel from table indexes.
template <bool RoundUp>
inline Px ycbcrToRgb(const ToRgbTables& t, uint32_t y, uint32_t cb, uint32_t cr, int hi) {
  const ZukConvColourEntry& ey = t.y[y];
  const ZukConvColourEntry& eb = t.cb[cb];
  const ZukConvColourEntry& er = t.cr[cr];
  return {uint32_t(toRgbComponent<RoundUp>(ey.r, eb.r, er.r, hi)),
          uint32_t(toRgbComponent<RoundUp>(ey.g, eb.g, er.g, hi)),
          uint32_t(toRgbComponent<RoundUp>(ey.b, eb.b, er.b, hi)), 0};
}

// v210 words: three 10-bit fields at bits 0, 10 and 20.
inline uint32_t v210Word(uint32_t f0, uint32_t f1, uint32_t f2) { return f0 | (f1 << 10) | (f2 << 20); }

}  // namespace portable
}  // namespace zukconv
