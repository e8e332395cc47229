// Portable planar kernels: frame layouts, v210 groups and partial groups, 4:2:0 chroma rows, colour
// points both ways, and bounds: every planar kernel stays inside exact-size frames for any width,
// height and row index.
#include <cstring>
#include <string>

#include "portable/zukconv_portable.h"
#include "test_util.h"

namespace {

using namespace zukconv_test;

// A planar frame in one of the four layouts, with 1-byte or 2-byte samples.
struct Planar {
  // Luma comes first, then chroma: two separate half-width planes when pl3 is set, otherwise one
  // plane of Cb, Cr pairs. u is the sample size in bytes, so every offset below is scaled by it.
  bool is420, pl3;
  int u, w, h;
  Bytes bytes;
  Planar(bool is420_, bool pl3_, int u_, int w_, int h_, uint8_t fill = 0)
      : is420(is420_), pl3(pl3_), u(u_), w(w_), h(h_) {
    // The buffer has exactly the frame's size with no padding, so a 4x2 4:2:0 frame of 1-byte
    // samples takes 8 + 4 = 12 bytes. The size helpers read u, w and h, which the initialiser list
    // has already set.
    bytes.assign(static_cast<size_t>(lumaBytes() + chromaBytes()), fill);
  }
  // Division rounds down, so an odd last row in 4:2:0 has no chroma row of its own, and a height
  // of 1 leaves the frame without chroma.
  int chromaRows() const { return is420 ? h / 2 : h; }
  long lumaBytes() const { return long(u) * w * h; }
  // The layouts differ for odd widths: at w = 5 with 1-byte samples, a chroma row takes 2 + 2
  // bytes in two planes but 5 bytes when interleaved. frameBytes repeats this formula and has to
  // stay in step with it.
  long chromaBytes() const { return pl3 ? 2L * u * (w / 2) * chromaRows() : long(u) * w * chromaRows(); }
  size_t yOff(int r, int i) const { return size_t(u) * (size_t(w) * r + i); }
  size_t cbOff(int c, int k) const {
    return size_t(lumaBytes()) + (pl3 ? size_t(u) * (size_t(w / 2) * c + k) : size_t(u) * (size_t(w) * c + 2 * k));
  }
  size_t crOff(int c, int k) const {
    // With three planes, Cr starts after all the Cb rows; with two, it is the sample right after
    // its Cb.
    return pl3 ? size_t(lumaBytes()) + size_t(u) * (size_t(w / 2) * chromaRows() + size_t(w / 2) * c + k)
               : cbOff(c, k) + u;
  }
  void put(size_t off, uint32_t v) {
    bytes[off] = uint8_t(v);
    // Two-byte samples are stored low byte first and unmasked, so a value such as 0x17FF reaches
    // the kernel with its high bits intact.
    if (u == 2) bytes[off + 1] = uint8_t(v >> 8);
  }
  uint32_t get(size_t off) const { return u == 1 ? bytes[off] : bytes[off] | (uint32_t(bytes[off + 1]) << 8); }
  void setY(int r, int i, uint32_t v) { put(yOff(r, i), v); }
  void setC(int c, int k, uint32_t cb, uint32_t cr) {
    put(cbOff(c, k), cb);
    put(crOff(c, k), cr);
  }
  uint32_t y(int r, int i) const { return get(yOff(r, i)); }
  uint32_t cb(int c, int k) const { return get(cbOff(c, k)); }
  uint32_t cr(int c, int k) const { return get(crOff(c, k)); }
};

// Packs three 10-bit components into one v210 word, the first in the lowest bits. Nothing is
// masked, so an argument above 1023 would spill into its neighbour.
uint32_t vw(uint32_t a, uint32_t b, uint32_t c) { return a | (b << 10) | (c << 20); }

TEST(PlanarToV210, WorkedGroupAndRoundTrip) {
  for (bool pl3 : {false, true}) {
    Planar p(false, pl3, 1, 6, 2);
    const uint8_t luma[6] = {16, 235, 16, 235, 16, 235};
    for (int r = 0; r < 2; ++r) {
      for (int i = 0; i < 6; ++i) p.setY(r, i, luma[i]);
      for (int k = 0; k < 3; ++k) p.setC(r, k, 128, 128);
    }
    // One v210 row at this width takes 128 bytes, so the buffer holds two rows, yet six pixels
    // fill just 16 bytes of the first.
    Bytes v210(256, kCanary);
    auto k = pl3 ? C_422PL3_YCbYCr8_To_v210 : C_422PL2_YCbYCr8_To_v210;
    k(v210.data(), p.bytes.data(), 6, 2, 0);
    // 8-bit samples move up by two bits: 128 becomes 0x200, 16 becomes 0x040 and 235 becomes
    // 0x3AC. The first word is Cb, Y, Cr, hence 0x200 + (0x040 << 10) + (0x200 << 20) =
    // 0x20010200.
    EXPECT_EQ(le32(v210, 0), 0x20010200u);
    EXPECT_EQ(le32(v210, 4), 0x040803ACu);
    EXPECT_EQ(le32(v210, 8), 0x200EB200u);
    EXPECT_EQ(le32(v210, 12), 0x3AC80040u);
    for (size_t i = 16; i < v210.size(); ++i) ASSERT_EQ(v210[i], kCanary) << i;  // no padding written
    Planar back(false, pl3, 1, 6, 2, 0x77);
    (pl3 ? C_v210_To_422PL3_YCbYCr8 : C_v210_To_422PL2_YCbYCr8)(back.bytes.data(), v210.data(), 6, 2, 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back.y(0, i), luma[i]);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(back.cb(0, c), 128u);
    EXPECT_EQ(back.y(1, 0), 0x77u) << "row 1 untouched";
  }
}

// Partial groups convert every pixel: w = 10 leaves four pixels in group 1.
TEST(PlanarToV210, PartialGroupKeepsEveryPixel) {
  for (bool pl3 : {false, true}) {
    Planar p(true, pl3, 1, 10, 2);
    for (int i = 0; i < 10; ++i) p.setY(0, i, 20 + i);
    for (int k = 0; k < 5; ++k) p.setC(0, k, 100 + k, 200 + k);
    Bytes v210(128 * 2, kCanary);
    (pl3 ? C_420PL3_YCbYCr8_To_v210 : C_420PL2_YCbYCr8_To_v210)(v210.data(), p.bytes.data(), 10, 2, 0);
    // Byte 16 starts the second group, that is pixel 6 and chroma pair 3: luma 20 + 6 = 26, Cb 100
    // + 3 and Cr 200 + 3.
    EXPECT_EQ(le32(v210, 16), vw(103 << 2, 26 << 2, 203 << 2));
    EXPECT_EQ(le32(v210, 20), vw(27 << 2, 104 << 2, 28 << 2));
    EXPECT_EQ(le32(v210, 24), vw(204 << 2, 29 << 2, 0)) << "Cr of pair 4 and luma of pixel 9";
    // Two pixel pairs need eight components, which fit in three words; the group's fourth word
    // must stay unwritten.
    for (size_t i = 28; i < v210.size(); ++i) ASSERT_EQ(v210[i], kCanary) << i;
  }
  // w = 8: the partial group holds Cb0, Y0, Cr0 and Y1 alone in its second word.
  Planar p(false, true, 1, 8, 1);
  for (int i = 0; i < 8; ++i) p.setY(0, i, 50 + i);
  for (int k = 0; k < 4; ++k) p.setC(0, k, 60 + k, 70 + k);
  Bytes v210(128, kCanary);
  C_422PL3_YCbYCr8_To_v210(v210.data(), p.bytes.data(), 8, 1, 0);
  EXPECT_EQ(le32(v210, 16), vw(63 << 2, 56 << 2, 73 << 2));
  // A word that is begun is written whole, with zeros in its unused components, while the word
  // after it is left alone.
  EXPECT_EQ(le32(v210, 20), vw(57 << 2, 0, 0));
  EXPECT_EQ(v210[24], kCanary);
}

TEST(V210ToPlanar, PartialGroupAndSampleWidths) {
  Bytes v210(128, 0);
  // Components are numbered in stream order, so a value in the output tells which position it was
  // read from. The first is 1023 instead of 1 to exercise the top of the range. Luma sits at the
  // even positions and chroma alternates Cb, Cr at the odd ones.
  putLe32(v210, 0, vw(1023, 2, 3));
  putLe32(v210, 4, vw(4, 5, 6));
  putLe32(v210, 8, vw(7, 8, 9));
  putLe32(v210, 12, vw(10, 11, 12));
  putLe32(v210, 16, vw(13, 14, 15));
  putLe32(v210, 20, vw(16, 17, 18));
  putLe32(v210, 24, vw(19, 20, 21));
  // This word would carry pixels 10 and 11, which a width of 10 does not have, so 22 to 24 appear
  // in none of the expected values. Its two top bits lie outside the three components.
  putLe32(v210, 28, 0xC0000000u | vw(22, 23, 24));
  Planar ten(false, true, 2, 10, 1, 0xEE);
  C_v210_To_422PL3_YCbYCr10(ten.bytes.data(), v210.data(), 10, 1, 0);
  const uint32_t ys[10] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ten.y(0, i), ys[i]) << i;
  EXPECT_EQ(ten.cb(0, 0), 1023u);
  EXPECT_EQ(ten.cr(0, 3), 15u);
  EXPECT_EQ(ten.cb(0, 4), 17u);
  EXPECT_EQ(ten.cr(0, 4), 19u);
  Planar eight(false, false, 1, 10, 1);
  C_v210_To_422PL2_YCbYCr8(eight.bytes.data(), v210.data(), 10, 1, 0);
  // The reduction to 8 bits truncates. Rounding to nearest would turn 1023 into 256, which does
  // not fit a byte, and 2 into 1.
  EXPECT_EQ(eight.cb(0, 0), 255u);  // 1023 >> 2
  EXPECT_EQ(eight.y(0, 0), 0u);     // 2 >> 2
}

TEST(PlanarTo2vuy, SampleWidthsAndSharedChroma) {
  Planar p(true, false, 2, 4, 2);
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 4; ++i) p.setY(r, i, r == 0 ? 1023 : 2);
  p.setC(0, 0, 0x17FF, 512);  // bits above bit 9 are ignored
  p.setC(0, 1, 64, 960);
  Bytes out(2 * 4 * 2 + kCanaryBytes, kCanary);
  C_420PL2_YCbYCr10_To_2vuy(out.data(), p.bytes.data(), 4, 2, 0);
  // Rows 0 and 1 both read chroma row 0, so the two output rows differ in their luma bytes alone:
  // 1023 >> 2 gives FF and 2 >> 2 gives 00.
  C_420PL2_YCbYCr10_To_2vuy(out.data(), p.bytes.data(), 4, 2, 1);
  EXPECT_EQ(toHex(Bytes(out.begin(), out.begin() + 8)), "FF FF 80 FF 10 FF F0 FF");
  EXPECT_EQ(toHex(Bytes(out.begin() + 8, out.begin() + 16)), "FF 00 80 00 10 00 F0 00");
  for (size_t i = 16; i < out.size(); ++i) ASSERT_EQ(out[i], kCanary);
}

TEST(TwoVuyToPlanar, LaterRowOfAPairDecidesChroma) {
  Bytes src = hex("10 01 F0 02 11 03 F1 04  20 05 E0 06 21 07 E1 08");
  Planar p(true, false, 1, 4, 2);
  // Bytes run Cb, Y, Cr, Y. A call stores its own luma row and overwrites the chroma row shared by
  // the pair, so the call order matters: running row 1 before row 0 would leave 0x10 as the first
  // Cb.
  C_2vuy_To_420PL2_YCbYCr8(p.bytes.data(), src.data(), 4, 2, 0);
  EXPECT_EQ(p.cb(0, 0), 0x10u);
  EXPECT_EQ(p.cr(0, 0), 0xF0u);  // interleaved plane starts with Cb
  C_2vuy_To_420PL2_YCbYCr8(p.bytes.data(), src.data(), 4, 2, 1);
  EXPECT_EQ(p.cb(0, 0), 0x20u);
  EXPECT_EQ(p.cr(0, 1), 0xE1u);
  EXPECT_EQ(p.y(1, 3), 8u);
  Planar q(true, true, 1, 4, 2);
  C_2vuy_To_420PL3_YCbYCr8(q.bytes.data(), src.data(), 4, 2, 0);
  C_2vuy_To_420PL3_YCbYCr8(q.bytes.data(), src.data(), 4, 2, 1);
  EXPECT_EQ(q.cb(0, 1), 0x21u);
  EXPECT_EQ(q.cr(0, 1), 0xE1u);
  EXPECT_EQ(q.bytes.size(), 12u);
}

TEST(PlanarToRgb, ColourPointsAndOrders) {
  // The tests in this file that run RGB kernels call initOnce first; those that just repack
  // samples do without it.
  initOnce();
  struct C {
    int u;
    uint32_t y, cb, cr;
    const char* rgb;
  } cases[] = {{1, 16, 128, 128, "00 00 00"},   {1, 235, 128, 128, "FF FF FF"}, {1, 0, 128, 128, "00 00 00"},
               {1, 255, 128, 128, "FF FF FF"},  {2, 64, 512, 512, "00 00 00"},  {2, 940, 512, 512, "FE FE FE"},
               {2, 1023, 512, 512, "FF FF FF"}, {2, 0x17FF, 512, 512, "FF FF FF"}, {1, 128, 0, 255, "FF 4E 00"}};
  for (const C& c : cases) {
    // A 2x2 frame in 4:2:0 has a single chroma pair, so both pixels of row 0 must come out in the
    // same colour.
    Planar p(true, true, c.u, 2, 2);
    for (int i = 0; i < 2; ++i) p.setY(0, i, c.y);
    p.setC(0, 0, c.cb, c.cr);
    const Bytes rgb = hex(c.rgb);
    // For these planar kernels, v210 in the name goes with 2-byte samples, not with packed v210
    // words.
    const auto rgba = c.u == 1 ? C_420PL3_YCbYCr8_601_To_RGBA8 : C_420PL3_v210_601_To_RGBA8;
    const auto bgra = c.u == 1 ? C_420PL3_YCbYCr8_601_To_BGRA8 : C_420PL3_v210_601_To_BGRA8;
    const auto argb = c.u == 1 ? C_420PL3_YCbYCr8_601_To_ARGB8 : C_420PL3_v210_601_To_ARGB8;
    Bytes a(8 + kCanaryBytes, kCanary), b(a), d(a);
    rgba(a.data(), p.bytes.data(), 2, 2, 0);
    bgra(b.data(), p.bytes.data(), 2, 2, 0);
    argb(d.data(), p.bytes.data(), 2, 2, 0);
    const Bytes px = {rgb[0], rgb[1], rgb[2], 255};
    EXPECT_TRUE(writtenExactly(a, {px[0], px[1], px[2], 255, px[0], px[1], px[2], 255})) << c.y;
    EXPECT_TRUE(writtenExactly(b, {px[2], px[1], px[0], 255, px[2], px[1], px[0], 255})) << c.y;
    EXPECT_TRUE(writtenExactly(d, {255, px[0], px[1], px[2], 255, px[0], px[1], px[2]})) << c.y;
  }
}

TEST(RgbToPlanar, ColourPointsChromaSitingAndRows) {
  initOnce();
  struct C {
    const char* rgba;
    bool bt709;
    int u;
    // The 10-bit expectations are not the 8-bit ones times four: BT.601 red has luma 81 in 8 bits
    // but 326, not 324, in 10 bits, because rounding happens at the final precision. Alpha varies
    // between cases and must not affect the result.
    uint32_t y, cb, cr;
  } cases[] = {{"FF FF FF 00", false, 1, 235, 128, 128}, {"00 00 00 FF", true, 1, 16, 128, 128},
               {"FF FF FF FF", true, 2, 940, 512, 512},  {"00 00 00 FF", false, 2, 64, 512, 512},
               {"FF 00 00 FF", false, 1, 81, 90, 240},    {"FF 00 00 FF", true, 1, 63, 102, 240},
               {"FF 00 00 FF", false, 2, 326, 361, 960},  {"00 FF 00 FF", false, 1, 145, 54, 34},
               {"00 00 FF FF", true, 1, 32, 240, 118},    {"80 80 80 FF", true, 1, 126, 128, 128},
               {"00 00 FF 00", false, 1, 41, 240, 110},   {"00 FF 00 FF", true, 1, 173, 42, 26},
               {"80 80 80 00", false, 1, 126, 128, 128}};
  for (const C& c : cases) {
    const Bytes px = hex(c.rgba);
    Bytes src;
    for (int i = 0; i < 4; ++i) src.insert(src.end(), px.begin(), px.end());
    Planar p(false, false, c.u, 2, 2);
    auto k = c.u == 1 ? (c.bt709 ? C_RGBA8_To_422PL2_YCbYCr8_709 : C_RGBA8_To_422PL2_YCbYCr8_601)
                      : (c.bt709 ? C_RGBA8_To_422PL2_v210_709 : C_RGBA8_To_422PL2_v210_601);
    // Converting row 1 shows that the row index moves both the source and the destination
    // position; a kernel that ignored it would write into row 0.
    k(p.bytes.data(), src.data(), 2, 2, 1);
    EXPECT_EQ(p.y(1, 0), c.y) << c.rgba;
    EXPECT_EQ(p.y(1, 1), c.y);
    EXPECT_EQ(p.cb(1, 0), c.cb) << c.rgba;
    EXPECT_EQ(p.cr(1, 0), c.cr) << c.rgba;
    EXPECT_EQ(p.y(0, 0), 0u) << "row 0 untouched";
  }
  // Chroma from the first pixel of a pair; 4:2:0 rows 0 then 1 leave row 1's chroma; byte orders agree.
  const Bytes rowsArgb = hex("00 FF 00 00 00 00 FF 00  00 FF FF FF 00 00 00 00   00 00 FF 00 00 FF 00 00  00 00 00 00 00 FF FF FF");
  Bytes rowsBgra(rowsArgb.size()), rowsRgba(rowsArgb.size());
  for (size_t i = 0; i < rowsArgb.size(); i += 4) {
    // The same pixels are reordered for the other two layouts. Index i + 3 is not assigned and
    // keeps its initial zero, which equals the alpha of the source pixels.
    rowsBgra[i] = rowsArgb[i + 3], rowsBgra[i + 1] = rowsArgb[i + 2], rowsBgra[i + 2] = rowsArgb[i + 1];
    rowsRgba[i] = rowsArgb[i + 1], rowsRgba[i + 1] = rowsArgb[i + 2], rowsRgba[i + 2] = rowsArgb[i + 3];
  }
  Planar a(true, true, 1, 4, 2), b(a), d(a);
  for (int r = 0; r < 2; ++r) {
    C_ARGB8_To_420PL3_YCbYCr8_601(a.bytes.data(), rowsArgb.data(), 4, 2, r);
    C_BGRA8_To_420PL3_YCbYCr8_601(b.bytes.data(), rowsBgra.data(), 4, 2, r);
    C_RGBA8_To_420PL3_YCbYCr8_601(d.bytes.data(), rowsRgba.data(), 4, 2, r);
  }
  EXPECT_EQ(a.bytes, b.bytes);
  EXPECT_EQ(a.bytes, d.bytes);
  EXPECT_EQ(a.y(0, 0), 81u);
  EXPECT_EQ(a.y(0, 1), 145u);
  EXPECT_EQ(a.cb(0, 0), 54u) << "row 1 pixel 0 (green) decides chroma pair 0";
  EXPECT_EQ(a.cr(0, 0), 34u);
  EXPECT_EQ(a.cb(0, 1), 128u) << "row 1 pixel 2 (black)";
}

// Every planar kernel stays inside exact-size frames (heap buffers: the sanitizer reports any stray
// access) for odd and even widths and heights, and converts nothing for a row outside the frame.
struct PlanarKernel {
  // The name is also input to the bounds test, which derives both frame sizes from it, so it has
  // to follow the pattern source, _To_, destination.
  const char* name;
  ZUKCONV_PlanarRoutine k;
};
#define ZUKCONV_TEST_PLANAR(n) {#n, C_##n},
const PlanarKernel kAllPlanar[] = {
#include "portable_planar_list.inc"
};
#undef ZUKCONV_TEST_PLANAR

// Gives the exact byte size of a frame from its format token. Packed formats are matched by the
// whole token; anything else is taken as planar, with subsampling and plane count read from fixed
// positions.
long frameBytes(const std::string& tok, int w, int h) {
  if (tok == "2vuy") return 2L * w * h;
  // v210 rows are padded to whole blocks of 48 pixels in 128 bytes: width 1 takes 128 bytes, width
  // 49 takes 256.
  if (tok == "v210") return (w + 47L) / 48 * 128 * h;
  if (tok == "ARGB8" || tok == "BGRA8" || tok == "RGBA8") return 4L * w * h;
  const bool is420 = tok.compare(0, 3, "420") == 0;
  const bool pl3 = tok.compare(3, 3, "PL3") == 0;
  const int u = tok.find("YCbYCr8") != std::string::npos ? 1 : 2;
  const long rows = is420 ? h / 2 : h;
  return long(u) * w * h + (pl3 ? 2L * u * (w / 2) * rows : long(u) * w * rows);
}

TEST(PlanarBounds, EveryKernelStaysInsideExactFrames) {
  initOnce();
  EXPECT_EQ(sizeof(kAllPlanar) / sizeof(kAllPlanar[0]), 124u);
  for (const PlanarKernel& pk : kAllPlanar) {
    const std::string name = pk.name;
    const size_t to = name.find("_To_");
    std::string src = name.substr(0, to), dst = name.substr(to + 4);
    // The colour matrix suffix can end either token and says nothing about size. Left in place, it
    // would make a packed token miss its exact match in frameBytes and be sized as planar.
    for (std::string* t : {&src, &dst}) {
      for (const char* suffix : {"_601", "_709"})
        if (t->size() > 4 && t->compare(t->size() - 4, 4, suffix) == 0) t->resize(t->size() - 4);
    }
    for (int w : {1, 2, 3, 5, 6, 7, 10, 11, 13, 49}) {
      for (int h : {1, 2, 3, 5}) {
        Bytes s(static_cast<size_t>(frameBytes(src, w, h)), 0x55);
        Bytes d(static_cast<size_t>(frameBytes(dst, w, h)), kCanary);
        // With h = 3 in 4:2:0, row 2 is a valid luma row but would map to chroma row 1, while the
        // frame has just chroma row 0. Kernels have to cope with that without leaving the buffer.
        for (int r = -1; r <= h; ++r) pk.k(d.empty() ? nullptr : d.data(), s.empty() ? nullptr : s.data(), w, h, r);
      }
    }
  }
}

}  // namespace
