// Packed RGB to 8-bit 4:2:2 and to v210 against the model.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "harness.h"
#include "ref_model.h"
#include "ref_rgb.h"
#include "sse/zukconv_sse.h"

namespace {

using ref::Src;

// Lanes (Y1, Cr, Y0, Cb) of a pair, summed g, r, b of the first pixel, then
// r, g, b of the second, then the offsets; limited and rounded to nearest.
std::array<int, 4> pairModel(const ref::Px& a, const ref::Px& b, int std, bool ten) {
  const ref::Tables& t = ref::tables();
  const ref::Tab &rc = ten ? t.rc10[std] : t.rc8[std], &gc = ten ? t.gc10[std] : t.gc8[std],
                 &bc = ten ? t.bc10[std] : t.bc8[std], &rx = ten ? t.rx10[std] : t.rx8[std],
                 &gx = ten ? t.gx10[std] : t.gx8[std], &bx = ten ? t.bx10[std] : t.bx8[std];
  const float off[4] = {ten ? 64.0f : 16.0f, ten ? 512.0f : 128.0f, ten ? 64.0f : 16.0f, ten ? 512.0f : 128.0f};
  const float hi[4] = {ten ? 940.0f : 235.0f, ten ? 960.0f : 240.0f, ten ? 940.0f : 235.0f, ten ? 960.0f : 240.0f};
  std::array<int, 4> out;
  for (int l = 0; l < 4; ++l) {
    float s = gc[a.g][l] + rc[a.r][l];
    s = s + bc[a.b][l];
    s = s + rx[b.r][l];
    s = s + gx[b.g][l];
    s = s + bx[b.b][l];
    s = s + off[l];
    out[l] = int(std::nearbyint(ref::clampf(s, off[0], hi[l])));
  }
  return out;
}

void ref422(uint8_t* d, const uint8_t* s, int n, Src src, bool ycbycr, int std) {
  for (int k = 0; k < n / 2; ++k) {
    const auto v = pairModel(ref::index8(src, s, 2 * k), ref::index8(src, s, 2 * k + 1), std, false);
    const int y1 = v[0], cr = v[1], y0 = v[2], cb = v[3];
    uint8_t* o = d + 4 * k;
    if (ycbycr) { o[0] = y0; o[1] = cb; o[2] = y1; o[3] = cr; }
    else { o[0] = cb; o[1] = y0; o[2] = cr; o[3] = y1; }
  }
}

// One v210 pixel: ((g + r) + b) + offset over cby0crx (chroma pixel, lanes
// x, Cr, Y, Cb) or xxxy1 (lane 0 Y) entries, limited, rounded.
std::array<int, 4> v210Pixel(const ref::Px& c, int std, bool chroma) {
  const ref::Tables& t = ref::tables();
  const ref::Tab &rt = chroma ? t.rc10[std] : t.rx10[std], &gt = chroma ? t.gc10[std] : t.gx10[std],
                 &bt = chroma ? t.bc10[std] : t.bx10[std];
  const float off[4] = {64, 512, 64, 512}, hi[4] = {940, 960, 940, 960};
  std::array<int, 4> o;
  for (int l = 0; l < 4; ++l)
    o[l] = int(std::nearbyint(ref::clampf(((gt[c.g][l] + rt[c.r][l]) + bt[c.b][l]) + off[l], 64.0f, hi[l])));
  return o;
}

// Whole groups, then for a remainder r its r/2 whole pairs as one more group
// of which words 0 to r/2 are written; a lone last pixel is not read, and the
// fields no pixel fills are luma 64, chroma 512 (a zero scratch group).
// Packed 12-bit rows have no tail.
void refV210(uint8_t* d, const uint8_t* s, int n, Src src, int std) {
  const int groups = n / 6, r = n % 6;
  for (int g = 0; g <= groups; ++g) {
    const int pixels = g < groups ? 6 : 2 * (r / 2);
    if (g == groups && (r == 0 || src == Src::RGB12Packed)) break;
    int f[12] = {512, 64, 512, 64, 512, 64, 512, 64, 512, 64, 512, 64};
    for (int j = 0; 2 * j < pixels; ++j) {
      const int i = 6 * g + 2 * j;
      const auto c = v210Pixel(ref::index10(src, s, i), std, true);
      f[4 * j] = c[3];
      f[4 * j + 1] = c[2];
      f[4 * j + 2] = c[1];
      f[4 * j + 3] = v210Pixel(ref::index10(src, s, i + 1), std, false)[0];
    }
    const int words = g < groups ? 4 : r / 2 + 1;
    for (int w = 0; w < words; ++w)
      ref::putLe32(d + 16 * g + 4 * w, uint32_t(f[3 * w]) | (uint32_t(f[3 * w + 1]) << 10) | (uint32_t(f[3 * w + 2]) << 20));
  }
}

// Bytes a row of n pixels writes: 16 a whole group, 4 * (r/2 + 1) for a
// remainder r (none for packed 12-bit sources).
size_t v210Bytes(Src src, int n) {
  const int r = n % 6;
  return size_t(16 * (n / 6) + (r == 0 || src == Src::RGB12Packed ? 0 : 4 * (r / 2 + 1)));
}

// Source bytes a row reads: the lone last pixel of an odd row is not read,
// and packed 12-bit rows read their whole groups only.
size_t v210SrcBytes(Src src, int n) {
  if (src == Src::RGB12Packed) return size_t(27 * (n / 6));
  return ref::srcBytes(src, 2 * (n / 2));
}

struct Case {
  const char* name;
  harness::PackedFn fn;
  Src src;
  int std;
};

#define C4(SRC)                                                                      \
  {#SRC "_To_CbYCrY8_601", AMD64_##SRC##_To_CbYCrY8_601, Src::SRC, 0},               \
  {#SRC "_To_CbYCrY8_709", AMD64_##SRC##_To_CbYCrY8_709, Src::SRC, 1}
#define Y4(SRC)                                                                      \
  {#SRC "_To_YCbYCr8_601", AMD64_##SRC##_To_YCbYCr8_601, Src::SRC, 0},               \
  {#SRC "_To_YCbYCr8_709", AMD64_##SRC##_To_YCbYCr8_709, Src::SRC, 1}
#define V4(SRC)                                                                      \
  {#SRC "_To_v210_601", AMD64_##SRC##_To_v210_601, Src::SRC, 0},                     \
  {#SRC "_To_v210_709", AMD64_##SRC##_To_v210_709, Src::SRC, 1}

harness::GenFn genFor(Src s) { return ref::isFloat(s) ? harness::GenFn(ref::randomFloats) : harness::GenFn(harness::randomBytes); }

TEST(ZukconvSseRgbTo422, MatchesModelAtEveryWidth) {
  AMD64_Init();
  const Case cb[] = {C4(RGB8), C4(BGR8), C4(RGBA8), C4(BGRA8), C4(ARGB8), C4(RGB48_LE), C4(B64A), C4(A64B),
                     C4(DPX_LE), C4(DPX_BE), C4(RGB12Packed), C4(BGRF), C4(FRGB)};
  const Case yc[] = {Y4(RGB8), Y4(BGR8), Y4(RGBA8), Y4(BGRA8), Y4(ARGB8), Y4(RGB48_LE), Y4(B64A), Y4(A64B),
                     Y4(DPX_LE), Y4(DPX_BE), Y4(RGB12Packed)};
  for (bool ycbycr : {false, true}) {
    for (const Case& c : ycbycr ? std::vector<Case>(std::begin(yc), std::end(yc)) : std::vector<Case>(std::begin(cb), std::end(cb)))
      harness::checkPacked(
          c.name, c.fn,
          [&](int n) { return ref::srcBytes(c.src, 2 * (n / 2)); },  // the lone last pixel is not read
          [](int n) { return size_t(4 * (n / 2)); },
          [&](uint8_t* d, const uint8_t* s, int n) { ref422(d, s, n, c.src, ycbycr, c.std); }, genFor(c.src));
  }
}

TEST(ZukconvSseRgbTo422, KnownPairs) {
  AMD64_Init();
  auto run = [](harness::PackedFn fn, std::array<uint8_t, 6> rgb) {
    uint8_t d[4];
    fn(d, rgb.data(), 2);
    return std::array<int, 4>{d[0], d[1], d[2], d[3]};
  };
  using A = std::array<int, 4>;
  EXPECT_EQ(run(AMD64_RGB8_To_CbYCrY8_601, {255, 255, 255, 255, 255, 255}), (A{128, 235, 128, 235}));
  EXPECT_EQ(run(AMD64_RGB8_To_CbYCrY8_709, {0, 0, 0, 0, 0, 0}), (A{128, 16, 128, 16}));
  EXPECT_EQ(run(AMD64_RGB8_To_CbYCrY8_601, {255, 0, 0, 0, 255, 0}), (A{90, 81, 240, 145}));
  EXPECT_EQ(run(AMD64_RGB8_To_CbYCrY8_709, {255, 0, 0, 0, 255, 0}), (A{102, 63, 240, 173}));
  EXPECT_EQ(run(AMD64_RGB8_To_YCbYCr8_601, {255, 0, 0, 0, 255, 0}), (A{81, 90, 145, 240}));
  EXPECT_EQ(run(AMD64_RGB8_To_CbYCrY8_601, {0, 0, 255, 255, 255, 0}), (A{240, 41, 110, 210}));
  // Float components: 0.999 counts as 254, 1.5 as 255, -0.2 and NaN as 0.
  const float fp[8] = {0.999f, 0.999f, 0.999f, 0.0f, NAN, -0.2f, 1.5f, 0.0f};  // BGRF B G R A
  uint8_t d[4];
  AMD64_BGRF_To_CbYCrY8_601(d, fp, 2);
  uint8_t e[4];
  const uint8_t same[6] = {254, 254, 254, 255, 0, 0};  // RGB8: (254,254,254), (255, 0, 0)
  AMD64_RGB8_To_CbYCrY8_601(e, same, 2);
  EXPECT_EQ(std::memcmp(d, e, 4), 0);
}

TEST(ZukconvSseRgbToV210, MatchesModelAtEveryWidth) {
  AMD64_Init();
  const Case cases[] = {V4(BGR8), V4(RGB8), V4(BGRA8), V4(RGBA8), V4(ARGB8), V4(DPX_BE), V4(DPX_LE),
                        V4(RGB12Packed), V4(RGB48_LE), V4(B64A), V4(A64B), V4(BGRF), V4(FRGB)};
  for (const Case& c : cases)
    harness::checkPacked(
        c.name, c.fn,
        [&](int n) { return v210SrcBytes(c.src, n); }, [&](int n) { return v210Bytes(c.src, n); },
        [&](uint8_t* d, const uint8_t* s, int n) { refV210(d, s, n, c.src, c.std); }, genFor(c.src));
}

uint32_t field(const uint8_t* d, int word, int f) { return (ref::le32(d + 4 * word) >> (10 * f)) & 1023; }

TEST(ZukconvSseRgbToV210, KnownValuesAndTails) {
  AMD64_Init();
  // Six white pixels.
  uint8_t white[18];
  std::memset(white, 255, sizeof(white));
  uint8_t d[32];
  AMD64_RGB8_To_v210_601(d, white, 6);
  EXPECT_EQ(ref::le32(d), 0x200EB200u);
  EXPECT_EQ(ref::le32(d + 4), 0x3AC803ACu);
  EXPECT_EQ(ref::le32(d + 8), 0x200EB200u);
  EXPECT_EQ(ref::le32(d + 12), 0x3AC803ACu);
  // Red, BT.601 and BT.709.
  const uint8_t red[6] = {255, 0, 0, 255, 0, 0};
  AMD64_RGB8_To_v210_601(d, red, 2);
  EXPECT_EQ(field(d, 0, 0), 361u);
  EXPECT_EQ(field(d, 0, 1), 326u);
  EXPECT_EQ(field(d, 0, 2), 960u);
  AMD64_RGB8_To_v210_709(d, red, 2);
  EXPECT_EQ(field(d, 0, 1), 250u);
  // n = 1 writes word 0 only, none of it from the pixel: blank Cb, Y, Cr.
  std::memset(d, 0xEE, sizeof(d));
  AMD64_RGB8_To_v210_601(d, red, 1);
  EXPECT_EQ(ref::le32(d), 512u | (64u << 10) | (512u << 20));
  EXPECT_EQ(d[4], 0xEE);
  // A tail of two pixels: word 1 is Y(P1), then the blank chroma and luma.
  AMD64_RGB8_To_v210_601(d, red, 2);
  EXPECT_EQ(field(d, 1, 0), 326u);
  EXPECT_EQ(field(d, 1, 1), 512u);
  EXPECT_EQ(field(d, 1, 2), 64u);
  // 16-bit white reaches index 1023 and is limited to 940; float 1.0 too.
  const uint8_t w16[16] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  AMD64_B64A_To_v210_709(d, w16, 2);
  EXPECT_EQ(field(d, 0, 1), 940u);
  EXPECT_EQ(field(d, 0, 0), 512u);
  const float blue[8] = {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f};  // BGRF blue
  AMD64_BGRF_To_v210_601(d, blue, 2);
  EXPECT_EQ(field(d, 0, 0), 960u);
  EXPECT_EQ(field(d, 0, 1), 164u);
  EXPECT_EQ(field(d, 0, 2), 439u);
  // A row longer than 2047 pixels converts its tail too.
  std::vector<uint8_t> row(3 * 2050, 255), out(16 * 342, 0);
  AMD64_RGB8_To_v210_601(out.data(), row.data(), 2050);
  EXPECT_EQ(ref::le32(out.data() + 16 * 341), 0x200EB200u);
  EXPECT_EQ(field(out.data() + 16 * 341, 1, 0), 940u);
}

// Deeper sources reduce each component to a 10-bit index; a group of six
// equal pixels must give the group a DPX source with those indices gives.
TEST(ZukconvSseRgbToV210, DeepSourcesReduceToTenBitIndices) {
  AMD64_Init();
  using Fn = harness::PackedFn;
  auto group = [](Fn fn, const std::vector<uint8_t>& pixel, size_t unit) {
    std::vector<uint8_t> src;
    for (size_t i = 0; i < 6 / unit; ++i) src.insert(src.end(), pixel.begin(), pixel.end());
    std::array<uint8_t, 16> out{};
    fn(out.data(), src.data(), 6);
    return out;
  };
  auto dpx = [&](uint32_t r, uint32_t g, uint32_t b) {
    std::vector<uint8_t> word(4);
    ref::putLe32(word.data(), (r << 22) | (g << 12) | (b << 2));
    return group(AMD64_DPX_LE_To_v210_601, word, 1);
  };
  auto le16 = [](std::initializer_list<uint16_t> words) {
    std::vector<uint8_t> b;
    for (uint16_t w : words) { b.push_back(uint8_t(w)); b.push_back(uint8_t(w >> 8)); }
    return b;
  };
  auto floats = [](std::initializer_list<float> values) {
    std::vector<uint8_t> b(4 * values.size());
    std::memcpy(b.data(), values.begin(), b.size());
    return b;
  };
  const float inf = INFINITY, nan = NAN;
  struct Case {
    const char* what;
    Fn fn;
    std::vector<uint8_t> pixel;  // one pixel, or one 9-byte pair for RGB12Packed
    size_t unit;                 // pixels in `pixel`
    std::array<uint32_t, 3> index;
  };
  const std::vector<Case> cases = {
      {"DPX_LE low bits", AMD64_DPX_LE_To_v210_601, {0xFF, 0xFF, 0xFF, 0xFF}, 1, {1023, 1023, 1023}},
      {"DPX_BE white", AMD64_DPX_BE_To_v210_601, {0xFF, 0xFF, 0xFF, 0xFC}, 1, {1023, 1023, 1023}},
      {"RGB48_LE 65472", AMD64_RGB48_LE_To_v210_601, le16({65472, 65472, 65472}), 1, {1023, 1023, 1023}},
      {"RGB48_LE 64", AMD64_RGB48_LE_To_v210_601, le16({64, 64, 64}), 1, {1, 1, 1}},
      {"B64A", AMD64_B64A_To_v210_601, {0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, 1, {72, 345, 618}},
      {"A64B", AMD64_A64B_To_v210_601, {0x9A, 0xBC, 0x56, 0x78, 0x12, 0x34, 0x00, 0x00}, 1, {72, 345, 618}},
      {"RGB12Packed 4092", AMD64_RGB12Packed_To_v210_601, {0xFF, 0xCF, 0xFC, 0xFF, 0xCF, 0xFC, 0xFF, 0xCF, 0xFC}, 2,
       {1023, 1023, 1023}},
      {"BGRF 0.5 and blue", AMD64_BGRF_To_v210_601, floats({1.0f, 0.5f, 0.5f, 0.0f}), 1, {511, 511, 1023}},
      {"BGRF below zero", AMD64_BGRF_To_v210_601, floats({-0.25f, -inf, nan, 1.0f}), 1, {0, 0, 0}},
      {"FRGB above one", AMD64_FRGB_To_v210_601, floats({0.0f, 1.0f, 2.0f, inf}), 1, {1023, 1023, 1023}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(group(c.fn, c.pixel, c.unit), dpx(c.index[0], c.index[1], c.index[2])) << c.what;
  // 10-bit white and blue after the clamps.
  const auto white = dpx(1023, 1023, 1023);
  EXPECT_EQ(field(white.data(), 0, 1), 940u);
  EXPECT_EQ(field(white.data(), 0, 0), 512u);
  EXPECT_EQ(field(white.data(), 0, 2), 512u);
  const auto blue = dpx(0, 0, 1023);
  EXPECT_EQ(field(blue.data(), 0, 0), 960u);
  EXPECT_EQ(field(blue.data(), 0, 1), 164u);
  EXPECT_EQ(field(blue.data(), 0, 2), 439u);
  std::vector<uint8_t> word(4);
  ref::putLe32(word.data(), 1023u << 2);
  const auto blue709 = group(AMD64_DPX_LE_To_v210_709, word, 1);
  EXPECT_EQ(field(blue709.data(), 0, 1), 127u);
  EXPECT_EQ(field(blue709.data(), 0, 2), 471u);
}

// Bytes written for rows of n pixels, with guard bytes after them that must
// stay untouched; the lone last pixel of an odd row is never read.
TEST(ZukconvSseRgbToV210, RowEndsWhereTheTailSays) {
  AMD64_Init();
  struct Row {
    harness::PackedFn fn;
    int n;
    size_t bytes;
  };
  const Row rows[] = {
      {AMD64_RGB8_To_v210_601, 0, 0},         {AMD64_RGB8_To_v210_601, 1, 4},
      {AMD64_RGB8_To_v210_601, 3, 8},         {AMD64_RGB8_To_v210_709, 5, 12},
      {AMD64_RGB8_To_v210_601, 6, 16},        {AMD64_RGB8_To_v210_601, 8, 24},
      {AMD64_BGRA8_To_v210_601, 11, 28},      {AMD64_RGB48_LE_To_v210_601, 8, 24},
      {AMD64_DPX_LE_To_v210_709, 5, 12},      {AMD64_BGRF_To_v210_601, 3, 8},
      {AMD64_RGB12Packed_To_v210_601, 7, 16}, {AMD64_RGB12Packed_To_v210_601, 5, 0},
  };
  for (const Row& row : rows) {
    // The top byte of every v210 word has bits 31 and 30 clear, so it never
    // equals the guard byte.
    std::vector<uint8_t> src(16 * 12, 0xFF);
    uint8_t d[64];
    std::memset(d, 0xEE, sizeof(d));
    row.fn(d, src.data(), row.n);
    size_t written = 0;
    for (size_t i = 0; i < sizeof(d); ++i)
      if (d[i] != 0xEE) written = i + 1;
    EXPECT_EQ(written, row.bytes) << "n=" << row.n;
  }
  // A lone last pixel takes no part: two white pixels and a red third give
  // the same 8 bytes as the two white pixels alone.
  const uint8_t whiteRed[9] = {255, 255, 255, 255, 255, 255, 255, 0, 0};
  uint8_t d3[16], d2[16];
  std::memset(d3, 0xEE, sizeof(d3));
  std::memset(d2, 0xEE, sizeof(d2));
  AMD64_RGB8_To_v210_601(d3, whiteRed, 3);
  AMD64_RGB8_To_v210_601(d2, whiteRed, 2);
  EXPECT_EQ(std::memcmp(d3, d2, sizeof(d3)), 0);
  EXPECT_EQ(ref::le32(d3 + 4), 940u | (512u << 10) | (64u << 20));
}

}  // namespace
