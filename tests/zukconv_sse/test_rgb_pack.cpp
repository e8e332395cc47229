// RGB reorders, RGB to DPX, 16-bit and float to 8-bit, DPX to 8-bit and
// 16-bit RGB to B64A / A64B against the model.
#include <gtest/gtest.h>

#include <cmath>

#include "harness.h"
#include "ref_model.h"
#include "ref_rgb.h"
#include "sse/zukconv_sse.h"

namespace {

using ref::Src;

// One row of a conversion table: the kernel under test, the bytes a pixel takes on each side, and
// a model that computes a single output pixel from a single input pixel.
struct Case {
  const char* name;
  harness::PackedFn fn;
  // These give both the row lengths handed to the harness and the strides at which the model
  // steps, so a wrong value misplaces every pixel after the first.
  size_t srcPx, dstPx;  // bytes a pixel
  std::function<void(uint8_t* d, const uint8_t* s)> pixel;  // model of one pixel
  // Set for sources made of float lanes, whose input then comes from ref::randomFloats instead of
  // random bytes; it sits last with a default so that integer rows can omit it.
  bool floats = false;
};

// Widens each one-pixel model to a row of n pixels for harness::checkPacked. This fits only
// conversions where output pixel i depends on input pixel i alone; HalfWidthDpx therefore calls
// the harness itself.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    harness::checkPacked(
        c.name, c.fn, [&](int n) { return c.srcPx * n; }, [&](int n) { return c.dstPx * n; },
        [&](uint8_t* d, const uint8_t* s, int n) {
          for (int i = 0; i < n; ++i) c.pixel(d + c.dstPx * i, s + c.srcPx * i);
        },
        c.floats ? harness::GenFn(ref::randomFloats) : harness::GenFn(harness::randomBytes));
}

// The arguments are source offsets for destination bytes 0 to 3: perm(1, 2, 3, 0) turns A R G B
// into R G B A. Capture is by value because the returned function outlives the parameters.
std::function<void(uint8_t*, const uint8_t*)> perm(int a, int b, int c, int d) {
  return [=](uint8_t* o, const uint8_t* s) { o[0] = s[a]; o[1] = s[b]; o[2] = s[c]; o[3] = s[d]; };
}
void putWord(uint8_t* o, uint32_t w, bool be) { be ? ref::putBe32(o, w) : ref::putLe32(o, w); }
// DPX fields start at bits 22, 12 and 2. An 8-bit component goes two bits higher, at 24, 14 and 4,
// filling the top of its ten-bit field and leaving the low two bits zero, so 255 becomes 1020, not
// 1023.
std::function<void(uint8_t*, const uint8_t*)> rgb8Dpx(Src src, bool be) {
  return [=](uint8_t* o, const uint8_t* s) {
    const ref::Px p = ref::raw(src, s, 0);
    putWord(o, (uint32_t(p.r) << 24) | (uint32_t(p.g) << 14) | (uint32_t(p.b) << 4), be);
  };
}
// Dividing by 64 keeps the top ten bits of a 16-bit component and truncates: 65535 gives 1023, 127
// gives 1. The results are full ten-bit values, hence shifts of 22, 12 and 2.
std::function<void(uint8_t*, const uint8_t*)> wideDpx(Src src, bool be) {
  return [=](uint8_t* o, const uint8_t* s) {
    const ref::Px p = ref::raw(src, s, 0);
    putWord(o, (uint32_t(p.r / 64) << 22) | (uint32_t(p.g / 64) << 12) | (uint32_t(p.b / 64) << 2), be);
  };
}
// Destination byte i = high byte of 16-bit sample k[i] (sample order in memory).
std::function<void(uint8_t*, const uint8_t*)> wide8(int a, int b, int c, int d) {
  // Samples are stored high byte first, so sample k has its high byte at offset 2 * k. The low
  // byte is dropped without rounding.
  return [=](uint8_t* o, const uint8_t* s) { o[0] = s[2 * a]; o[1] = s[2 * b]; o[2] = s[2 * c]; o[3] = s[2 * d]; };
}
std::function<void(uint8_t*, const uint8_t*)> floatDpx(Src src, bool be) {
  return [=](uint8_t* o, const uint8_t* s) {
    float f[3];
    // The components come back through f in r, g, b order; the returned pixel is not used.
    ref::raw(src, s, 0, f);
    const uint32_t r = ref::floatIndex(f[0], 1023.0f), g = ref::floatIndex(f[1], 1023.0f), b = ref::floatIndex(f[2], 1023.0f);
    putWord(o, (r << 22) | (g << 12) | (b << 2), be);
  };
}
// Destination byte i from float lane k[i] (memory order), scaled by 255.
std::function<void(uint8_t*, const uint8_t*)> float8(int a, int b, int c, int d) {
  return [=](uint8_t* o, const uint8_t* s) {
    const int k[4] = {a, b, c, d};
    // Alpha is scaled like the colour lanes, so it is not forced to 255 here.
    for (int i = 0; i < 4; ++i) o[i] = uint8_t(ref::floatIndex(ref::readFloat(s + 4 * k[i]), 255.0f));
  };
}
std::function<void(uint8_t*, const uint8_t*)> dpx8(bool be, ref::Rgb out) {
  return [=](uint8_t* o, const uint8_t* s) {
    const uint32_t w = be ? ref::be32(s) : ref::le32(s);
    // Each shift drops the low two bits of a ten-bit field: 512 gives 128 and 3 gives 0. Red needs
    // no mask because only eight bits remain after the shift by 24.
    ref::putRgb(o, out, int(w >> 24), int((w >> 14) & 255), int((w >> 4) & 255));
  };
}
std::function<void(uint8_t*, const uint8_t*)> rgb48(bool b64a) {
  return [=](uint8_t* o, const uint8_t* s) {
    // Source samples are R, G, B with the low byte first. Both layouts store the high byte first,
    // so each pair is swapped, and alpha is filled with 0xFFFF.
    const uint8_t px[8] = {0xFF, 0xFF, s[1], s[0], s[3], s[2], s[5], s[4]};        // A R G B
    // The sample order is reversed, but the bytes within each sample are not.
    const uint8_t qx[8] = {s[5], s[4], s[3], s[2], s[1], s[0], 0xFF, 0xFF};        // B G R A
    std::memcpy(o, b64a ? px : qx, 8);
  };
}

// The index arguments follow memory order: B64A and FRGB hold A R G B, while A64B and BGRF hold B
// G R A. That is why the identity order appears for ARGB8 with the first two and for BGRA8 with
// the others.
TEST(ZukconvSseRgbPack, MatchesModelAtEveryWidth) {
  runCases({
      {"BGRA8_To_ARGB8", AMD64_BGRA8_To_ARGB8, 4, 4, perm(3, 2, 1, 0)},
      {"ARGB8_To_BGRA8", AMD64_ARGB8_To_BGRA8, 4, 4, perm(3, 2, 1, 0)},
      {"BGRA8_To_RGBA8", AMD64_BGRA8_To_RGBA8, 4, 4, perm(2, 1, 0, 3)},
      {"RGBA8_To_BGRA8", AMD64_RGBA8_To_BGRA8, 4, 4, perm(2, 1, 0, 3)},
      {"ARGB8_To_RGBA8", AMD64_ARGB8_To_RGBA8, 4, 4, perm(1, 2, 3, 0)},
      {"RGBA8_To_ARGB8", AMD64_RGBA8_To_ARGB8, 4, 4, perm(3, 0, 1, 2)},
      {"BGRA8_To_DPX_LE", AMD64_BGRA8_To_DPX_LE, 4, 4, rgb8Dpx(Src::BGRA8, false)},
      {"BGRA8_To_DPX_BE", AMD64_BGRA8_To_DPX_BE, 4, 4, rgb8Dpx(Src::BGRA8, true)},
      {"ARGB8_To_DPX_LE", AMD64_ARGB8_To_DPX_LE, 4, 4, rgb8Dpx(Src::ARGB8, false)},
      {"ARGB8_To_DPX_BE", AMD64_ARGB8_To_DPX_BE, 4, 4, rgb8Dpx(Src::ARGB8, true)},
      {"RGBA8_To_DPX_LE", AMD64_RGBA8_To_DPX_LE, 4, 4, rgb8Dpx(Src::RGBA8, false)},
      {"RGBA8_To_DPX_BE", AMD64_RGBA8_To_DPX_BE, 4, 4, rgb8Dpx(Src::RGBA8, true)},
      {"B64A_To_DPX_LE", AMD64_B64A_To_DPX_LE, 8, 4, wideDpx(Src::B64A, false)},
      {"B64A_To_DPX_BE", AMD64_B64A_To_DPX_BE, 8, 4, wideDpx(Src::B64A, true)},
      {"A64B_To_DPX_LE", AMD64_A64B_To_DPX_LE, 8, 4, wideDpx(Src::A64B, false)},
      {"A64B_To_DPX_BE", AMD64_A64B_To_DPX_BE, 8, 4, wideDpx(Src::A64B, true)},
      {"B64A_To_ARGB8", AMD64_B64A_To_ARGB8, 8, 4, wide8(0, 1, 2, 3)},
      {"B64A_To_RGBA8", AMD64_B64A_To_RGBA8, 8, 4, wide8(1, 2, 3, 0)},
      {"B64A_To_BGRA8", AMD64_B64A_To_BGRA8, 8, 4, wide8(3, 2, 1, 0)},
      {"A64B_To_ARGB8", AMD64_A64B_To_ARGB8, 8, 4, wide8(3, 2, 1, 0)},
      {"A64B_To_RGBA8", AMD64_A64B_To_RGBA8, 8, 4, wide8(2, 1, 0, 3)},
      {"A64B_To_BGRA8", AMD64_A64B_To_BGRA8, 8, 4, wide8(0, 1, 2, 3)},
      {"BGRF_To_DPX_LE", AMD64_BGRF_To_DPX_LE, 16, 4, floatDpx(Src::BGRF, false), true},
      {"BGRF_To_DPX_BE", AMD64_BGRF_To_DPX_BE, 16, 4, floatDpx(Src::BGRF, true), true},
      {"FRGB_To_DPX_LE", AMD64_FRGB_To_DPX_LE, 16, 4, floatDpx(Src::FRGB, false), true},
      {"FRGB_To_DPX_BE", AMD64_FRGB_To_DPX_BE, 16, 4, floatDpx(Src::FRGB, true), true},
      {"BGRF_To_ARGB8", AMD64_BGRF_To_ARGB8, 16, 4, float8(3, 2, 1, 0), true},
      {"BGRF_To_RGBA8", AMD64_BGRF_To_RGBA8, 16, 4, float8(2, 1, 0, 3), true},
      {"BGRF_To_BGRA8", AMD64_BGRF_To_BGRA8, 16, 4, float8(0, 1, 2, 3), true},
      {"FRGB_To_ARGB8", AMD64_FRGB_To_ARGB8, 16, 4, float8(0, 1, 2, 3), true},
      {"FRGB_To_RGBA8", AMD64_FRGB_To_RGBA8, 16, 4, float8(1, 2, 3, 0), true},
      {"FRGB_To_BGRA8", AMD64_FRGB_To_BGRA8, 16, 4, float8(3, 2, 1, 0), true},
      {"DPX_LE_To_BGRA8", AMD64_DPX_LE_To_BGRA8, 4, 4, dpx8(false, ref::Rgb::BGRA8)},
      {"DPX_LE_To_RGBA8", AMD64_DPX_LE_To_RGBA8, 4, 4, dpx8(false, ref::Rgb::RGBA8)},
      {"DPX_LE_To_ARGB8", AMD64_DPX_LE_To_ARGB8, 4, 4, dpx8(false, ref::Rgb::ARGB8)},
      {"DPX_BE_To_BGRA8", AMD64_DPX_BE_To_BGRA8, 4, 4, dpx8(true, ref::Rgb::BGRA8)},
      {"DPX_BE_To_RGBA8", AMD64_DPX_BE_To_RGBA8, 4, 4, dpx8(true, ref::Rgb::RGBA8)},
      {"DPX_BE_To_ARGB8", AMD64_DPX_BE_To_ARGB8, 4, 4, dpx8(true, ref::Rgb::ARGB8)},
      {"RGB48_LE_To_B64A", AMD64_RGB48_LE_To_B64A, 6, 8, rgb48(true)},
      {"RGB48_LE_To_A64B", AMD64_RGB48_LE_To_A64B, 6, 8, rgb48(false)},
  });
}

// Output comes in whole groups: eight source pixels (32 bytes) make four output pixels (16 bytes).
// A remainder is neither counted as read nor as written, so n = 15 behaves like n = 8 and n below
// 8 yields nothing.
TEST(ZukconvSseRgbPack, HalfWidthDpx) {
  for (bool be : {false, true}) {
    const auto px = dpx8(be, ref::Rgb::BGRA8);
    harness::checkPacked(
        be ? "DPX_BE_To_BGRA8_HalfRes" : "DPX_LE_To_BGRA8_HalfRes",
        be ? AMD64_DPX_BE_To_BGRA8_HalfRes : AMD64_DPX_LE_To_BGRA8_HalfRes,
        [](int n) { return size_t(32 * (n / 8)); }, [](int n) { return size_t(16 * (n / 8)); },
        [&](uint8_t* d, const uint8_t* s, int n) {
          // The source step is two pixels, so pixels 0, 2, 4 and 6 of a group are kept and the odd
          // ones are skipped, not averaged in.
          for (int i = 0; i < 4 * (n / 8); ++i) px(d + 4 * i, s + 8 * i);
        });
  }
}

// Expected values are literals, so a mistake shared by the kernels and the reference model would
// still show up here.
TEST(ZukconvSseRgbPack, KnownValues) {
  uint8_t out[8];
  const uint8_t p[4] = {0x12, 0x34, 0x56, 0x78};
  AMD64_BGRA8_To_ARGB8(out, p, 1);
  EXPECT_EQ(ref::le32(out), 0x12345678u);
  AMD64_BGRA8_To_DPX_LE(out, p, 1);
  // Blue 0x12, green 0x34 and red 0x56 give 0x56000000 | 0x000D0000 | 0x00000120; the alpha byte
  // 0x78 leaves no trace.
  EXPECT_EQ(ref::le32(out), 0x560D0120u);
  const uint8_t white[4] = {255, 255, 255, 0};
  AMD64_RGBA8_To_DPX_BE(out, white, 1);
  // Each field is 1020, since the low two bits stay zero, and the zero alpha has no effect.
  EXPECT_EQ(ref::be32(out), 0xFF3FCFF0u);
  const float f[4] = {0.5f, -0.1f, NAN, 7.0f};  // FRGB: A R G B
  AMD64_FRGB_To_ARGB8(out, f, 1);
  // 0.5 * 255 is 127.5, which is truncated to 127. Negative and NaN inputs give 0, and values
  // above one are limited to 255.
  EXPECT_EQ(out[0], 127);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[3], 255);
  // DPX red 1023, green 512, blue 3 gives 255, 128, 0, alpha 255.
  const uint32_t w = (1023u << 22) | (512u << 12) | (3u << 2);
  uint8_t wb[4];
  ref::putLe32(wb, w);
  AMD64_DPX_LE_To_RGBA8(out, wb, 1);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 128);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[3], 255);
  const uint8_t rgb48[6] = {0x34, 0x12, 0, 0, 0, 0};
  AMD64_RGB48_LE_To_B64A(out, rgb48, 1);
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(out[1], 0xFF);
  // Red is 0x1234, stored low byte first in the source and high byte first after the two alpha
  // bytes.
  EXPECT_EQ(out[2], 0x12);
  EXPECT_EQ(out[3], 0x34);
}

}  // namespace
