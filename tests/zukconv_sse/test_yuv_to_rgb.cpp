// 8-bit and 10-bit 4:2:2 YCbCr to RGB and DPX kernels against the model.
#include <gtest/gtest.h>

#include <cmath>

#include "harness.h"
#include "ref_model.h"
#include "sse/zukconv_sse.h"

namespace {

using ref::Rgb;

// ---- 8-bit 4:2:2 to 8-bit RGB: ceil, limits 0..255, n pixels written.
void ref422to8(uint8_t* d, const uint8_t* s, int n, bool ycbycr, int std, Rgb o) {
  const ref::Tables& t = ref::tables();
  // One group holds two pixels that share Cb and Cr, so an odd n still reads a whole last group.
  // With n = 3, two groups are read and the inner loop's second condition drops the fourth pixel.
  for (int g = 0; g < (n + 1) / 2; ++g) {
    const uint8_t* p = s + 4 * g;
    const int cb = ycbycr ? p[1] : p[0], y0 = ycbycr ? p[0] : p[1];
    const int cr = ycbycr ? p[3] : p[2], y1 = ycbycr ? p[2] : p[3];
    const ref::Entry &eb = t.cb8[std][cb], &er = t.cr8[std][cr];
    const ref::Entry &l0 = t.y8[std][y0], &l1 = t.y8[std][y1];
    for (int k = 0; k < 2 && 2 * g + k < n; ++k) {
      int c[4];
      for (int l = 1; l < 4; ++l) {
        // For either pixel Cb and luma are summed before Cr. Float addition is not associative, so
        // another grouping could change the last bit, and ceil can turn that into a whole code.
        const float v = k == 0 ? (eb[l] + l0[l]) + er[l] : (l1[l] + eb[l]) + er[l];
        // Clamping first keeps the rounded value in range, since both limits are whole numbers.
        // Luma 17 with neutral chroma gives about 1.16, which becomes 2.
        c[l] = int(std::ceil(ref::clampf(v, 0.0f, 255.0f)));
      }
      // Lanes 3, 2 and 1 go in as red, green and blue. The loop above leaves c[0] unset, so it
      // must not be used here.
      ref::putRgb(d + ref::bpp(o) * (2 * g + k), o, c[3], c[2], c[1]);
    }
  }
}

// One kernel and the arguments that make ref422to8 imitate it. std is the first index into the
// model's tables, 0 for BT.601 and 1 for BT.709; ycbycr is true when luma comes first in each byte
// pair.
struct Yuv8Case {
  const char* name;
  harness::PackedFn fn;
  bool ycbycr;
  int std;
  Rgb out;
};

TEST(ZukconvSseYuv8ToRgb, MatchesModelAtEveryWidth) {
  AMD64_Init();
  const Yuv8Case cases[] = {
      {"CbYCrY8_601_To_RGBA8", AMD64_CbYCrY8_601_To_RGBA8, false, 0, Rgb::RGBA8},
      {"CbYCrY8_601_To_BGRA8", AMD64_CbYCrY8_601_To_BGRA8, false, 0, Rgb::BGRA8},
      {"CbYCrY8_601_To_ARGB8", AMD64_CbYCrY8_601_To_ARGB8, false, 0, Rgb::ARGB8},
      {"CbYCrY8_601_To_RGB8", AMD64_CbYCrY8_601_To_RGB8, false, 0, Rgb::RGB8},
      {"CbYCrY8_601_To_BGR8", AMD64_CbYCrY8_601_To_BGR8, false, 0, Rgb::BGR8},
      {"CbYCrY8_709_To_RGBA8", AMD64_CbYCrY8_709_To_RGBA8, false, 1, Rgb::RGBA8},
      {"CbYCrY8_709_To_BGRA8", AMD64_CbYCrY8_709_To_BGRA8, false, 1, Rgb::BGRA8},
      {"CbYCrY8_709_To_ARGB8", AMD64_CbYCrY8_709_To_ARGB8, false, 1, Rgb::ARGB8},
      {"CbYCrY8_709_To_RGB8", AMD64_CbYCrY8_709_To_RGB8, false, 1, Rgb::RGB8},
      {"CbYCrY8_709_To_BGR8", AMD64_CbYCrY8_709_To_BGR8, false, 1, Rgb::BGR8},
      {"YCbYCr8_601_To_RGBA8", AMD64_YCbYCr8_601_To_RGBA8, true, 0, Rgb::RGBA8},
      {"YCbYCr8_601_To_BGRA8", AMD64_YCbYCr8_601_To_BGRA8, true, 0, Rgb::BGRA8},
      {"YCbYCr8_601_To_ARGB8", AMD64_YCbYCr8_601_To_ARGB8, true, 0, Rgb::ARGB8},
      {"YCbYCr8_601_To_RGB8", AMD64_YCbYCr8_601_To_RGB8, true, 0, Rgb::RGB8},
      {"YCbYCr8_601_To_BGR8", AMD64_YCbYCr8_601_To_BGR8, true, 0, Rgb::BGR8},
      {"YCbYCr8_709_To_RGBA8", AMD64_YCbYCr8_709_To_RGBA8, true, 1, Rgb::RGBA8},
      {"YCbYCr8_709_To_BGRA8", AMD64_YCbYCr8_709_To_BGRA8, true, 1, Rgb::BGRA8},
      {"YCbYCr8_709_To_ARGB8", AMD64_YCbYCr8_709_To_ARGB8, true, 1, Rgb::ARGB8},
      {"YCbYCr8_709_To_RGB8", AMD64_YCbYCr8_709_To_RGB8, true, 1, Rgb::RGB8},
      {"YCbYCr8_709_To_BGR8", AMD64_YCbYCr8_709_To_BGR8, true, 1, Rgb::BGR8},
  };
  for (const Yuv8Case& c : cases) {
    // The two size functions give the bytes a width of n needs: whole groups in the source, exact
    // pixels in the destination. For n = 3 that is 8 source bytes, and 12 bytes of RGBA8 or 9 of
    // RGB8. The lambdas capture c by reference, so they are valid only during this iteration.
    harness::checkPacked(
        c.name, c.fn, [](int n) { return size_t(4 * ((n + 1) / 2)); },
        [&](int n) { return size_t(ref::bpp(c.out) * n); },
        [&](uint8_t* d, const uint8_t* s, int n) { ref422to8(d, s, n, c.ycbycr, c.std, c.out); });
  }
}

// Converts one group whose two pixels have the same colour and returns the first pixel. The source
// is laid out Cb, Y, Cr, Y, so fn has to be a CbYCrY kernel with RGBA8 output.
std::array<int, 3> one2vuy(void (*fn)(void*, const void*, int32_t), uint8_t cb, uint8_t y, uint8_t cr) {
  const uint8_t src[4] = {cb, y, cr, y};
  uint8_t dst[8] = {};
  fn(dst, src, 2);
  return {dst[0], dst[1], dst[2]};  // RGBA8: R, G, B
}

// Fixed results that do not depend on the reference model, so an error shared by model and kernel
// would still show up here.
TEST(ZukconvSseYuv8ToRgb, KnownColours) {
  AMD64_Init();
  using A = std::array<int, 3>;
  EXPECT_EQ(one2vuy(AMD64_CbYCrY8_601_To_RGBA8, 128, 16, 128), (A{0, 0, 0}));
  // The luma entry for 235 is slightly below 255, and it is the rounding up that makes this
  // exactly 255.
  EXPECT_EQ(one2vuy(AMD64_CbYCrY8_601_To_RGBA8, 128, 235, 128), (A{255, 255, 255}));
  EXPECT_EQ(one2vuy(AMD64_CbYCrY8_709_To_RGBA8, 128, 17, 128), (A{2, 2, 2}));
  // Luma 128 contributes 112 * 255 / 219, about 130.4, hence red 131. Cb 240 takes about 43.9 off
  // green, leaving 86.5 and so 87, and pushes blue past 255, where it is clamped.
  EXPECT_EQ(one2vuy(AMD64_CbYCrY8_601_To_RGBA8, 240, 128, 128), (A{131, 87, 255}));
  EXPECT_EQ(one2vuy(AMD64_CbYCrY8_709_To_RGBA8, 240, 128, 128), (A{131, 107, 255}));
  EXPECT_EQ(one2vuy(AMD64_CbYCrY8_601_To_RGBA8, 128, 128, 240), (A{255, 40, 131}));
  EXPECT_EQ(one2vuy(AMD64_CbYCrY8_709_To_RGBA8, 128, 128, 240), (A{255, 71, 131}));
  EXPECT_EQ(one2vuy(AMD64_CbYCrY8_601_To_RGBA8, 54, 145, 34), (A{1, 255, 1}));
  // The same codes as the line above give nearly pure green in BT.601. With BT.709 coefficients
  // red and blue fall below zero and are clamped, while green reaches only about 216.1, rounded up
  // to 217.
  EXPECT_EQ(one2vuy(AMD64_CbYCrY8_709_To_RGBA8, 54, 145, 34), (A{0, 217, 0}));
  // Luma per pixel, chroma per group.
  const uint8_t grp[4] = {128, 16, 128, 235};
  uint8_t out[8];
  AMD64_CbYCrY8_601_To_BGRA8(out, grp, 2);
  EXPECT_EQ(out[0], 0);
  // Alpha is opaque even though this first pixel is black.
  EXPECT_EQ(out[3], 255);
  EXPECT_EQ(out[4], 255);
}

// ---- 8-bit 4:2:2 to DPX: BT.601 rounds up, BT.709 rounds down.
void ref422toDpx(uint8_t* d, const uint8_t* s, int n, bool ycbycr, int std, bool be) {
  const ref::Tables& t = ref::tables();
  for (int i = 0; i < n; ++i) {
    // Pixels i and i + 1 of an even i share a group; the low bit of i then picks the first or
    // second luma byte.
    const uint8_t* p = s + 4 * (i / 2);
    const int cb = ycbycr ? p[1] : p[0], cr = ycbycr ? p[3] : p[2];
    const int y = ycbycr ? p[(i & 1) * 2] : p[1 + (i & 1) * 2];
    int c[4];
    for (int l = 1; l < 4; ++l) {
      const float v = (t.y8[std][y][l] + t.cb8[std][cb][l]) + t.cr8[std][cr][l];
      // White shows the difference: its sum is just under 255, so ceil gives 255 and floor gives
      // 254.
      const float r = std == 0 ? std::ceil(v) : std::floor(v);
      // Multiplying by 4 widens the 8-bit code to a 10-bit field, so the largest component is
      // 1020, not 1023.
      c[l] = int(ref::clampf(r, 0.0f, 255.0f)) * 4;
    }
    // Red, green and blue start at bits 22, 12 and 2, and the two lowest bits stay zero. Three
    // components of 1020 make 0xFF3FCFF0.
    const uint32_t w = (uint32_t(c[3]) << 22) | (uint32_t(c[2]) << 12) | (uint32_t(c[1]) << 2);
    be ? ref::putBe32(d + 4 * i, w) : ref::putLe32(d + 4 * i, w);
  }
}

TEST(ZukconvSseYuv8ToDpx, MatchesModelAtEveryWidth) {
  AMD64_Init();
  struct C {
    const char* name;
    harness::PackedFn fn;
    bool ycbycr;
    int std;
    bool be;
  } cases[] = {
      {"CbYCrY8_601_To_DPX_LE", AMD64_CbYCrY8_601_To_DPX_LE, false, 0, false},
      {"CbYCrY8_601_To_DPX_BE", AMD64_CbYCrY8_601_To_DPX_BE, false, 0, true},
      {"CbYCrY8_709_To_DPX_LE", AMD64_CbYCrY8_709_To_DPX_LE, false, 1, false},
      {"CbYCrY8_709_To_DPX_BE", AMD64_CbYCrY8_709_To_DPX_BE, false, 1, true},
      {"YCbYCr8_601_To_DPX_LE", AMD64_YCbYCr8_601_To_DPX_LE, true, 0, false},
      {"YCbYCr8_601_To_DPX_BE", AMD64_YCbYCr8_601_To_DPX_BE, true, 0, true},
      {"YCbYCr8_709_To_DPX_LE", AMD64_YCbYCr8_709_To_DPX_LE, true, 1, false},
      {"YCbYCr8_709_To_DPX_BE", AMD64_YCbYCr8_709_To_DPX_BE, true, 1, true},
  };
  // Odd widths again need a full source group, but only n output words: n = 3 reads 8 bytes and
  // writes 12.
  for (const C& c : cases)
    harness::checkPacked(
        c.name, c.fn, [](int n) { return size_t(4 * ((n + 1) / 2)); }, [](int n) { return size_t(4 * n); },
        [&](uint8_t* d, const uint8_t* s, int n) { ref422toDpx(d, s, n, c.ycbycr, c.std, c.be); });
}

TEST(ZukconvSseYuv8ToDpx, KnownWords) {
  AMD64_Init();
  // Converts a single pixel into a buffer of exactly one word, so the kernel must not write the
  // group's second pixel.
  auto word = [](harness::PackedFn fn, uint8_t cb, uint8_t y, uint8_t cr) {
    const uint8_t src[4] = {cb, y, cr, y};
    uint8_t d[4];
    fn(d, src, 1);
    return ref::le32(d);
  };
  EXPECT_EQ(word(AMD64_CbYCrY8_601_To_DPX_LE, 128, 16, 128), 0u);
  EXPECT_EQ(word(AMD64_CbYCrY8_709_To_DPX_LE, 128, 16, 128), 0u);
  EXPECT_EQ(word(AMD64_CbYCrY8_601_To_DPX_LE, 128, 235, 128), 0xFF3FCFF0u);
  EXPECT_EQ(word(AMD64_CbYCrY8_709_To_DPX_LE, 128, 235, 128), 0xFE3F8FE0u);
  // Cr 240 lowers green by about 91.05 to 163.95. That rounds up to 164, and 164 * 4 = 656 is the
  // 0x290 in the middle field; red is clamped and blue is untouched.
  EXPECT_EQ(word(AMD64_CbYCrY8_601_To_DPX_LE, 128, 235, 240), 0xFF290FF0u);
  const uint8_t src[4] = {128, 235, 128, 235};
  uint8_t be[4];
  AMD64_CbYCrY8_601_To_DPX_BE(be, src, 1);
  // Reading the bytes as big-endian gives the same word as the little-endian kernel, so the two
  // differ in byte order alone.
  EXPECT_EQ(ref::be32(be), 0xFF3FCFF0u);
}

// ---- 10-bit 4:2:2 (v210 and DPX CbYCrY words) to RGB.
enum class Src10 { V210, DpxLE, DpxBE };
// The first five values index the map array in ref10, so their order must match it. The DPX values
// come after them and take the other branch there.
enum class Out10 { RGBA8, BGRA8, ARGB8, RGB8, BGR8, DpxLE, DpxBE };

// Splits a 16-byte group into twelve 10-bit fields, lowest bits of each word first. V210 fields
// start at bits 0, 10 and 20, DPX fields at 2, 12 and 22; the mask removes the neighbouring fields
// and spare bits.
void unpack10(const uint8_t* g, Src10 s, int f[12]) {
  for (int w = 0; w < 4; ++w) {
    const uint32_t v = s == Src10::DpxBE ? ref::be32(g + 4 * w) : ref::le32(g + 4 * w);
    const int sh = s == Src10::V210 ? 0 : 2;
    for (int k = 0; k < 3; ++k) f[3 * w + k] = int((v >> (sh + 10 * k)) & 0x3FF);
  }
}

// Models the 10-bit kernels six pixels at a time. Chroma is stored for even pixels only, so odd
// pixels get the average of their neighbours, which can reach into the next group. With half set,
// just the even pixels are written, packed together.
void ref10(uint8_t* d, const uint8_t* s, int n, Src10 src, int std, Out10 o, bool half) {
  const ref::Tables& t = ref::tables();
  const bool dpx = o == Out10::DpxLE || o == Out10::DpxBE;
  // DPX output uses tables scaled for 10-bit components and the others use 8-bit ones; the upper
  // limit M has to change along with them.
  const ref::Tab &ty = dpx ? t.y10[std] : t.y10_8[std], &tb = dpx ? t.cb10[std] : t.cb10_8[std],
                 &tr = dpx ? t.cr10[std] : t.cr10_8[std];
  const float M = dpx ? 1023.0f : 255.0f;
  const int groups = (n + 5) / 6;
  // Counts written pixels separately from the source index, because half resolution skips some:
  // source pixels 0, 2 and 4 land in slots 0, 1 and 2.
  int out = 0;
  for (int k = 0; k < groups; ++k) {
    int f[12], nf[12];
    unpack10(s + 16 * k, src, f);
    // The last group stands in as its own successor, so nothing beyond it is read. Its pixel 5
    // therefore averages cb4 and cr4 with that same group's first chroma pair.
    if (k + 1 < groups) unpack10(s + 16 * (k + 1), src, nf); else unpack10(s + 16 * k, src, nf);
    const int Y[6] = {f[1], f[3], f[5], f[7], f[9], f[11]};
    const int cb0 = f[0], cr0 = f[2], cb2 = f[4], cr2 = f[6], cb4 = f[8], cr4 = f[10];
    // The shift drops the half: Cb 100 and 103 average to 101.
    const int CB[6] = {cb0, (cb0 + cb2) >> 1, cb2, (cb2 + cb4) >> 1, cb4, (cb4 + nf[0]) >> 1};
    const int CR[6] = {cr0, (cr0 + cr2) >> 1, cr2, (cr2 + cr4) >> 1, cr4, (cr4 + nf[2]) >> 1};
    for (int p = 0; p < 6; ++p) {
      const int idx = 6 * k + p;
      if (idx >= n) break;
      if (half && (p & 1)) continue;
      int c[4];
      for (int l = 1; l < 4; ++l) {
        float v = (tb[CB[p]][l] + ty[Y[p]][l]) + tr[CR[p]][l];
        v = ref::clampf(v, 0.0f, M);
        // The value is already at least zero, so trunc rounds down, unlike the ceil in ref422to8.
        // White at just under 255 becomes 254.
        c[l] = int(std::trunc(v));
      }
      if (dpx) {
        const uint32_t w = (uint32_t(c[3]) << 22) | (uint32_t(c[2]) << 12) | (uint32_t(c[1]) << 2);
        o == Out10::DpxBE ? ref::putBe32(d + 4 * out, w) : ref::putLe32(d + 4 * out, w);
        out++;
      } else {
        static const Rgb map[] = {Rgb::RGBA8, Rgb::BGRA8, Rgb::ARGB8, Rgb::RGB8, Rgb::BGR8};
        const Rgb r = map[int(o)];
        ref::putRgb(d + ref::bpp(r) * out, r, c[3], c[2], c[1]);
        out++;
      }
    }
  }
}

TEST(ZukconvSseYuv10ToRgb, MatchesModelAtEveryWidth) {
  AMD64_Init();
  struct C {
    const char* name;
    harness::PackedFn fn;
    Src10 src;
    int std;
    Out10 out;
    bool half;
  } cases[] = {
      {"v210_601_To_RGBA8", AMD64_v210_601_To_RGBA8, Src10::V210, 0, Out10::RGBA8, false},
      {"v210_601_To_BGRA8", AMD64_v210_601_To_BGRA8, Src10::V210, 0, Out10::BGRA8, false},
      {"v210_601_To_ARGB8", AMD64_v210_601_To_ARGB8, Src10::V210, 0, Out10::ARGB8, false},
      {"v210_601_To_RGB8", AMD64_v210_601_To_RGB8, Src10::V210, 0, Out10::RGB8, false},
      {"v210_601_To_BGR8", AMD64_v210_601_To_BGR8, Src10::V210, 0, Out10::BGR8, false},
      {"v210_601_To_DPX_LE", AMD64_v210_601_To_DPX_LE, Src10::V210, 0, Out10::DpxLE, false},
      {"v210_601_To_DPX_BE", AMD64_v210_601_To_DPX_BE, Src10::V210, 0, Out10::DpxBE, false},
      {"v210_709_To_RGBA8", AMD64_v210_709_To_RGBA8, Src10::V210, 1, Out10::RGBA8, false},
      {"v210_709_To_BGRA8", AMD64_v210_709_To_BGRA8, Src10::V210, 1, Out10::BGRA8, false},
      {"v210_709_To_ARGB8", AMD64_v210_709_To_ARGB8, Src10::V210, 1, Out10::ARGB8, false},
      {"v210_709_To_RGB8", AMD64_v210_709_To_RGB8, Src10::V210, 1, Out10::RGB8, false},
      {"v210_709_To_BGR8", AMD64_v210_709_To_BGR8, Src10::V210, 1, Out10::BGR8, false},
      {"v210_709_To_DPX_LE", AMD64_v210_709_To_DPX_LE, Src10::V210, 1, Out10::DpxLE, false},
      {"v210_709_To_DPX_BE", AMD64_v210_709_To_DPX_BE, Src10::V210, 1, Out10::DpxBE, false},
      {"DPX_LE_CbYCrY10_601_To_BGRA8", AMD64_DPX_LE_CbYCrY10_601_To_BGRA8, Src10::DpxLE, 0, Out10::BGRA8, false},
      {"DPX_LE_CbYCrY10_601_To_RGBA8", AMD64_DPX_LE_CbYCrY10_601_To_RGBA8, Src10::DpxLE, 0, Out10::RGBA8, false},
      {"DPX_BE_CbYCrY10_601_To_BGRA8", AMD64_DPX_BE_CbYCrY10_601_To_BGRA8, Src10::DpxBE, 0, Out10::BGRA8, false},
      {"DPX_BE_CbYCrY10_601_To_RGBA8", AMD64_DPX_BE_CbYCrY10_601_To_RGBA8, Src10::DpxBE, 0, Out10::RGBA8, false},
      {"DPX_LE_CbYCrY10_709_To_BGRA8", AMD64_DPX_LE_CbYCrY10_709_To_BGRA8, Src10::DpxLE, 1, Out10::BGRA8, false},
      {"DPX_LE_CbYCrY10_709_To_RGBA8", AMD64_DPX_LE_CbYCrY10_709_To_RGBA8, Src10::DpxLE, 1, Out10::RGBA8, false},
      {"DPX_BE_CbYCrY10_709_To_BGRA8", AMD64_DPX_BE_CbYCrY10_709_To_BGRA8, Src10::DpxBE, 1, Out10::BGRA8, false},
      {"DPX_BE_CbYCrY10_709_To_RGBA8", AMD64_DPX_BE_CbYCrY10_709_To_RGBA8, Src10::DpxBE, 1, Out10::RGBA8, false},
      {"DPX_LE_CbYCrY10_709_To_BGRA8_HalfRes", AMD64_DPX_LE_CbYCrY10_709_To_BGRA8_HalfRes, Src10::DpxLE, 1,
       Out10::BGRA8, true},
      {"DPX_BE_CbYCrY10_709_To_BGRA8_HalfRes", AMD64_DPX_BE_CbYCrY10_709_To_BGRA8_HalfRes, Src10::DpxBE, 1,
       Out10::BGRA8, true},
  };
  for (const C& c : cases) {
    const bool three = c.out == Out10::RGB8 || c.out == Out10::BGR8;
    // Six pixels take 16 source bytes, and a partial group counts as whole: n = 7 needs 32. Half
    // resolution rounds the pixel count up, so n = 7 yields pixels 0, 2, 4 and 6, or 16 bytes.
    harness::checkPacked(
        c.name, c.fn, [](int n) { return size_t(16 * ((n + 5) / 6)); },
        [&](int n) { return size_t(c.half ? 4 * ((n + 1) / 2) : (three ? 3 : 4) * n); },
        [&](uint8_t* d, const uint8_t* s, int n) { ref10(d, s, n, c.src, c.std, c.out, c.half); });
  }
}

// The destination has no room at all, yet each kernel is asked for six pixels, so these four are
// expected to return without writing.
TEST(ZukconvSseYuv10ToRgb, EmptyMembersTouchNothing) {
  GuardedBuffer src(16), dst(0);
  for (auto fn : {AMD64_DPX_LE_CbYCrY10_To_CbYCrY8, AMD64_DPX_BE_CbYCrY10_To_CbYCrY8, AMD64_DPX_LE_CbYCrY10_To_v210,
                  AMD64_DPX_BE_CbYCrY10_To_v210})
    fn(dst.data(), src.data(), 6);
  EXPECT_TRUE(dst.leadIntact());
}

// Packs three fields in the order unpack10 reads them for V210. Nothing is masked, so each
// argument must be at most 1023 or it spills into the next field.
uint32_t v210Word(uint32_t a, uint32_t b, uint32_t c) { return a | (b << 10) | (c << 20); }

TEST(ZukconvSseYuv10ToRgb, WhiteIsTruncatedAndBlackIsZero) {
  AMD64_Init();
  uint8_t grp[16];
  // Fills a group with one flat colour, following the field order Cb, Y, Cr, Y across the four
  // words. Equal chroma everywhere makes the averages for odd pixels equal too, so all six pixels
  // should match.
  auto fillGroup = [&](uint32_t y, uint32_t cb, uint32_t cr) {
    ref::putLe32(grp, v210Word(cb, y, cr));
    ref::putLe32(grp + 4, v210Word(y, cb, y));
    ref::putLe32(grp + 8, v210Word(cr, y, cb));
    ref::putLe32(grp + 12, v210Word(y, cr, y));
  };
  uint8_t out[24];
  fillGroup(940, 512, 512);
  AMD64_v210_709_To_BGRA8(out, grp, 6);
  for (int p = 0; p < 6; ++p) {
    EXPECT_EQ(out[4 * p], 254);
    EXPECT_EQ(out[4 * p + 3], 255);
  }
  AMD64_v210_601_To_DPX_LE(out, grp, 6);
  // White comes to just under 1020 on the 10-bit scale and is truncated to 1019 in all three
  // fields, which packs to this word.
  EXPECT_EQ(ref::le32(out), 0xFEFFBFECu);
  AMD64_v210_601_To_DPX_BE(out, grp, 6);
  EXPECT_EQ(ref::be32(out), 0xFEFFBFECu);
  fillGroup(941, 512, 512);
  AMD64_v210_601_To_RGB8(out, grp, 6);
  // One code above white gives about 255.3, which the clamp brings to 255; this is how truncated
  // output reaches full scale.
  EXPECT_EQ(out[0], 255);
  fillGroup(64, 512, 512);
  AMD64_v210_601_To_ARGB8(out, grp, 6);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 0);
  fillGroup(940, 960, 960);
  AMD64_v210_601_To_DPX_LE(out, grp, 1);
  const uint32_t w = ref::le32(out);
  EXPECT_EQ(w >> 22, 1023u);
  // Green is about 1020 - 175.5 - 364.2 = 480.3, truncated to 480. Red and blue both overshoot and
  // stop at 1023, the limit for DPX output.
  EXPECT_EQ((w >> 12) & 1023, 480u);
  EXPECT_EQ((w >> 2) & 1023, 1023u);
}

}  // namespace
