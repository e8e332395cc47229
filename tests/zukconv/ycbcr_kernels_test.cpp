// Portable kernels between packed RGB and packed 4:2:2 YCbCr (CbYCrY8 = 2vuy, YCbYCr8, v210): colour
// points of both matrices both ways, rounding and clamping, chroma siting, odd counts, partial v210
// groups, with canary bytes after every destination row.
#include <initializer_list>

#include "portable/zukconv_portable.h"
#include "test_util.h"

namespace {

using namespace zukconv_test;

// Stores each word least significant byte first whatever the host's byte order, so 0x3FCFF3FC
// becomes FC F3 CF 3F and expected rows can be compared byte by byte.
Bytes words(std::initializer_list<uint32_t> w) {
  Bytes b;
  for (uint32_t v : w)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return b;
}
// Appends whole copies, so the result has unit.size() * times bytes and is empty when times is 0.
Bytes repeat(const Bytes& unit, int times) {
  Bytes b;
  for (int i = 0; i < times; ++i) b.insert(b.end(), unit.begin(), unit.end());
  return b;
}
// Packs three 10-bit fields from bit 0 upwards and leaves the top two bits clear. Nothing is
// masked, so an argument above 1023 would spill into the next field. vw(512, 940, 512) gives
// 0x200EB200, the first word of a white group.
uint32_t vw(uint32_t a, uint32_t b, uint32_t c) { return a | (b << 10) | (c << 20); }
// Six pixels of one colour as v210 words.
Bytes v210Uniform(uint32_t y, uint32_t cb, uint32_t cr) {
  // The twelve fields run Cb Y Cr Y without regard to word boundaries, giving six luma, three Cb
  // and three Cr. That is why the four words differ even for one flat colour.
  return words({vw(cb, y, cr), vw(y, cb, y), vw(cr, y, cb), vw(y, cr, y)});
}

// One kernel call and its result. count is in pixels and independent of src.size(), so a row can
// carry a surplus pixel. expected fixes the length of the output as well as its bytes; an empty
// one means nothing may be written.
struct Case {
  const char* what;
  ZUKCONV_PackedRoutine kernel;
  Bytes src;
  int count;
  Bytes expected;
};

// The destination extent handed to runPacked is expected.size(), so lengthening or shortening a
// case's expected bytes also moves the point where the row must stop.
void check(const Case& c) {
  initOnce();
  EXPECT_TRUE(writtenExactly(runPacked(c.kernel, c.src, c.count, c.expected.size()), c.expected)) << c.what;
}

// The bytes are in R, G, B order; a BGR8 kernel would take kRed8 for blue. White and black read
// the same either way.
const Bytes kWhite8 = {255, 255, 255}, kBlack8 = {0, 0, 0}, kRed8 = {255, 0, 0}, kGreen8 = {0, 255, 0},
            kBlue8 = {0, 0, 255};

// These kernels work on pairs of pixels: each pixel gives its own luma, the first alone gives Cb
// and Cr, and a pixel without a partner is dropped. Three pixels therefore yield 4 bytes and one
// pixel yields none.
TEST(RgbToPacked422, ColourPointsBothMatrices) {
  // Results are rounded to nearest. For 601 red, Y = 16 + 0.2568 * 255 = 81.5 (just below) gives
  // 0x51, Cb = 90.2 gives 0x5A and Cr = 240 gives 0xF0. The A64B row has low bytes of FF in blue
  // and green, so its red result appears only if the high byte of each big-endian word is used.
  const Case cases[] = {
      {"601 white", C_RGB8_To_CbYCrY8_601, repeat(kWhite8, 2), 2, hex("80 EB 80 EB")},
      {"709 white", C_RGB8_To_CbYCrY8_709, repeat(kWhite8, 2), 2, hex("80 EB 80 EB")},
      {"601 black", C_RGB8_To_CbYCrY8_601, repeat(kBlack8, 2), 2, hex("80 10 80 10")},
      {"601 red", C_RGB8_To_CbYCrY8_601, repeat(kRed8, 2), 2, hex("5A 51 F0 51")},
      {"601 green", C_RGB8_To_CbYCrY8_601, repeat(kGreen8, 2), 2, hex("36 91 22 91")},
      {"601 blue", C_RGB8_To_CbYCrY8_601, repeat(kBlue8, 2), 2, hex("F0 29 6E 29")},
      {"709 red", C_RGB8_To_CbYCrY8_709, repeat(kRed8, 2), 2, hex("66 3F F0 3F")},
      {"709 green", C_RGB8_To_CbYCrY8_709, repeat(kGreen8, 2), 2, hex("2A AD 1A AD")},
      {"709 blue", C_RGB8_To_CbYCrY8_709, repeat(kBlue8, 2), 2, hex("F0 20 76 20")},
      {"601 grey", C_BGR8_To_YCbYCr8_601, repeat({128, 128, 128}, 2), 2, hex("7E 80 7E 80")},
      // Chroma of the pair is the first pixel's alone.
      {"red then blue", C_RGB8_To_CbYCrY8_601, hex("FF 00 00 00 00 FF"), 2, hex("5A 51 F0 29")},
      {"YCbYCr order", C_RGB8_To_YCbYCr8_601, hex("FF 00 00 00 00 FF"), 2, hex("51 5A 29 F0")},
      {"odd count: one pair", C_RGB8_To_CbYCrY8_601, hex("FF 00 00 00 00 FF 01 02 03"), 3, hex("5A 51 F0 29")},
      {"count 1 writes nothing", C_ARGB8_To_CbYCrY8_601, hex("FF FF FF FF"), 1, {}},
      // Source decoding: alpha ignored, high bits used.
      {"ARGB8 alpha ignored", C_ARGB8_To_CbYCrY8_601, hex("00 FF 00 00 7F FF 00 00"), 2, hex("5A 51 F0 51")},
      {"BGRA8", C_BGRA8_To_CbYCrY8_709, hex("00 00 FF 00 00 00 FF 00"), 2, hex("66 3F F0 3F")},
      {"A64B high byte", C_A64B_To_CbYCrY8_601, hex("00 FF 00 FF FF 00 00 00 00 00 00 00 FF FF 00 00"), 2,
       hex("5A 51 F0 51")},
      {"RGB48_LE", C_RGB48_LE_To_YCbYCr8_601, hex("FF FF FF FF FF FF 00 00 00 00 00 00"), 2, hex("EB 80 10 80")},
      {"DPX_LE white", C_DPX_LE_To_CbYCrY8_601, hex("FC FF FF FF FC FF FF FF"), 2, hex("80 EB 80 EB")},
      {"RGB12Packed", C_RGB12Packed_To_CbYCrY8_601, hex("FF F0 00 00 0F FF 00 00 00"), 2, hex("5A 51 F0 51")},
  };
  for (const Case& c : cases) check(c);
}

// RGB to v210 writes whole groups of six pixels in 16 bytes and drops the remainder: count 5 gives
// nothing and count 13 gives 32 bytes, unlike the CbYCrY8 to v210 kernel tested below.
TEST(RgbToV210, WholeGroupsAndColourPoints) {
  // White depends on source depth. An 8-bit 255 counts as 4 * 255 = 1020 and lands on Y 940, while
  // 16-bit and DPX full scale reach 1023 and land on 64 + 0.8588 * 1023 = 942.6, rounded to 943.
  const Case cases[] = {
      {"six whites", C_RGB8_To_v210_601, repeat(kWhite8, 6), 6,
       words({0x200EB200, 0x3AC803AC, 0x200EB200, 0x3AC803AC})},
      {"six blacks", C_BGR8_To_v210_709, repeat(kBlack8, 6), 6, v210Uniform(64, 512, 512)},
      {"601 red", C_RGB8_To_v210_601, repeat(kRed8, 6), 6, v210Uniform(326, 361, 960)},
      {"16-bit full scale uses index 1023", C_RGB48_LE_To_v210_601, repeat(hex("FF FF FF FF FF FF"), 6), 6,
       v210Uniform(943, 512, 512)},
      {"count 5 writes nothing", C_RGB8_To_v210_601, repeat(kWhite8, 5), 5, {}},
      {"count 13 writes two groups", C_RGBA8_To_v210_709, repeat(hex("FF FF FF FF"), 13), 13,
       repeat(words({0x200EB200, 0x3AC803AC, 0x200EB200, 0x3AC803AC}), 2)},
      {"DPX 10-bit index", C_DPX_BE_To_v210_601, repeat(hex("FF FF FF FC"), 6), 6, v210Uniform(943, 512, 512)},
  };
  for (const Case& c : cases) check(c);
}

// The rounding direction differs by kernel. White computes to just under full scale, so 8-bit
// sources rounding up give 255 while v210 rounding down gives 254, or 1019 in DPX. From 8-bit
// sources, DPX carries the 8-bit result times 4: 255 * 4 = 1020 for 601, 254 * 4 = 1016 for 709.
TEST(Packed422ToRgb, RoundingClampingAndSiting) {
  // In "clamp high", Y and Cr of 255 push red and blue past 255, but green is 278.3 - 103.2 =
  // 175.04, which rounds up to 176 (B0). In "clamp low", blue is negative and becomes 0 while
  // green is 50.1, rounded up to 51 (33).
  const Case cases[] = {
      {"white rounds up, black", C_CbYCrY8_601_To_ARGB8, hex("80 EB 80 10"), 2, hex("FF FF FF FF FF 00 00 00")},
      {"709 white/black", C_CbYCrY8_709_To_ARGB8, hex("80 EB 80 10"), 2, hex("FF FF FF FF FF 00 00 00")},
      {"601 red", C_CbYCrY8_601_To_RGB8, hex("5A 51 F0 51"), 2, hex("FF 00 00 FF 00 00")},
      {"YCbYCr order", C_YCbYCr8_601_To_BGR8, hex("51 5A 51 F0"), 2, hex("00 00 FF 00 00 FF")},
      {"RGBA alpha", C_YCbYCr8_709_To_RGBA8, hex("EB 80 EB 80"), 2, hex("FF FF FF FF FF FF FF FF")},
      {"odd count writes two", C_CbYCrY8_601_To_BGRA8, hex("80 EB 80 EB 80 10 80 10"), 3,
       hex("FF FF FF FF FF FF FF FF")},
      {"clamp high", C_CbYCrY8_601_To_RGB8, hex("80 FF FF FF"), 2, hex("FF B0 FF FF B0 FF")},
      {"clamp low: blue of Y 16, Cb 0", C_CbYCrY8_601_To_RGB8, hex("00 10 80 10"), 2, hex("00 33 00 00 33 00")},
      {"count 1 writes nothing", C_CbYCrY8_709_To_RGBA8, hex("80 EB 80 EB"), 1, {}},
      {"v210 count 1 writes nothing", C_v210_709_To_DPX_BE, v210Uniform(940, 512, 512), 1, {}},
      {"white 601 DPX_LE 1020", C_CbYCrY8_601_To_DPX_LE, hex("80 EB 80 EB"), 2, words({0xFF3FCFF0, 0xFF3FCFF0})},
      {"white 709 DPX_LE rounds down to 1016", C_CbYCrY8_709_To_DPX_LE, hex("80 EB 80 EB"), 2,
       words({0xFE3F8FE0, 0xFE3F8FE0})},
      {"white 709 DPX_BE", C_YCbYCr8_709_To_DPX_BE, hex("EB 80 EB 80"), 2, hex("FE 3F 8F E0 FE 3F 8F E0")},
      {"v210 white is 254", C_v210_601_To_RGB8, v210Uniform(940, 512, 512), 6, repeat(hex("FE FE FE"), 6)},
      {"v210 white DPX 1019", C_v210_709_To_DPX_LE, v210Uniform(940, 512, 512), 6, repeat(words({0xFEFFBFEC}), 6)},
      {"v210 white DPX_BE", C_v210_709_To_DPX_BE, v210Uniform(940, 512, 512), 6, repeat(hex("FE FF BF EC"), 6)},
      {"v210 black", C_v210_601_To_ARGB8, v210Uniform(64, 512, 512), 6, repeat(hex("FF 00 00 00"), 6)},
      {"v210 red", C_v210_601_To_BGRA8, v210Uniform(326, 361, 960), 6, repeat(hex("00 00 FF FF"), 6)},
      {"v210 clamp DPX 1023", C_v210_601_To_DPX_BE, v210Uniform(1023, 512, 1023), 6,
       repeat(hex("FF EB DF FC"), 6)},
      {"v210 count 5 nothing", C_v210_601_To_RGB8, v210Uniform(940, 512, 512), 5, {}},
      {"v210 count 7 six pixels", C_v210_709_To_RGBA8, repeat(v210Uniform(940, 512, 512), 2), 7,
       repeat(hex("FE FE FE FF"), 6)},
  };
  for (const Case& c : cases) check(c);
}

// The middle pair's Cb sits in the second word and its Cr in the third, so a kernel that took
// chroma word by word would colour the wrong pixels.
TEST(Packed422ToRgb, V210PairsTakeTheirOwnChroma) {
  initOnce();
  // Pair 0 and 2 neutral chroma, pair 1 red chroma; luma 326 throughout.
  Bytes src = words({vw(512, 326, 512), vw(326, 361, 326), vw(960, 326, 512), vw(326, 512, 326)});
  // Six pixels of three bytes make the 18-byte extent; pixel p starts at out[3 * p].
  Bytes out = runPacked(C_v210_601_To_RGB8, src, 6, 18);
  // Pixels 0, 1 and 4, 5 grey; 2, 3 red.
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), Bytes(out.begin() + 3, out.begin() + 6));
  EXPECT_EQ(Bytes(out.begin() + 6, out.begin() + 9), hex("FF 00 00"));
  EXPECT_EQ(Bytes(out.begin() + 9, out.begin() + 12), hex("FF 00 00"));
}

// Here an incomplete group is still converted. The row ends with the word holding its last source
// byte, so a remainder of 1, 2, 3 or 4 pixels takes 1, 2, 2 or 3 words, and unused fields of the
// last word are zero.
TEST(CbYCrY8ToV210, GroupsAndPartialGroups) {
  // Distinct values 1 to 24 make a swapped, skipped or repeated sample visible in the result.
  Bytes seq(24);
  for (int i = 0; i < 24; ++i) seq[i] = static_cast<uint8_t>(i + 1);
  // An 8-bit sample is scaled by 4, hence the extra shift of 2: word(12) is 13 << 2, 14 << 12 and
  // 15 << 22. The zero fill starts at the end of seq, not at the end of a shorter row, so cases
  // whose last word is incomplete spell that word out.
  auto word = [&](int j) {  // word from source bytes j, j+1, j+2 (missing ones zero)
    uint32_t w = 0;
    for (int f = 0; f < 3; ++f)
      if (j + f < static_cast<int>(seq.size())) w |= uint32_t(seq[j + f]) << (2 + 10 * f);
    return w;
  };
  const Case cases[] = {
      {"all FF", C_CbYCrY8_To_v210, Bytes(12, 0xFF), 6, repeat(words({0x3FCFF3FC}), 4)},
      {"black", C_CbYCrY8_To_v210, repeat(hex("80 10 80 10"), 3), 6,
       words({0x20010200, 0x04080040, 0x20010200, 0x04080040})},
      {"1..12", C_CbYCrY8_To_v210, Bytes(seq.begin(), seq.begin() + 12), 6,
       words({0x00C02004, 0x01805010, 0x0240801C, 0x0300B028})},
      // Partial groups: every pixel converted, words up to the last source byte of the row.
      {"count 7", C_CbYCrY8_To_v210, Bytes(seq.begin(), seq.begin() + 14), 7,
       words({0x00C02004, 0x01805010, 0x0240801C, 0x0300B028, uint32_t(13 << 2) | (14 << 12)})},
      {"count 9", C_CbYCrY8_To_v210, Bytes(seq.begin(), seq.begin() + 18), 9,
       words({0x00C02004, 0x01805010, 0x0240801C, 0x0300B028, word(12), word(15)})},
      {"count 10 keeps pixel 9", C_CbYCrY8_To_v210, Bytes(seq.begin(), seq.begin() + 20), 10,
       words({0x00C02004, 0x01805010, 0x0240801C, 0x0300B028, word(12), word(15), uint32_t(19 << 2) | (20 << 12)})},
      {"count 8 zero fills Cb1/Y2", C_CbYCrY8_To_v210, Bytes(seq.begin(), seq.begin() + 16), 8,
       words({0x00C02004, 0x01805010, 0x0240801C, 0x0300B028, word(12), uint32_t(16 << 2)})},
      {"count 0", C_CbYCrY8_To_v210, {}, 0, {}},
      {"count 1", C_CbYCrY8_To_v210, hex("80 10"), 1, words({(0x80 << 2) | (0x10 << 12)})},
  };
  for (const Case& c : cases) check(c);
  // 1280 = 6 * 213 + 2: 213 groups and two words, 3416 bytes.
  Bytes src(2 * 1280, 0x80);
  Bytes out = runPacked(C_CbYCrY8_To_v210, src, 1280, 3416);
  // The returned buffer runs on past the row, and those bytes must still hold the canary.
  for (size_t i = 3416; i < out.size(); ++i) ASSERT_EQ(out[i], kCanary);
  // 0x80 << 2 is 0x200; the two upper fields have no source bytes and must be zero.
  EXPECT_EQ(le32(out, 3412), 0x200u);  // Y1 alone in the last word
}

}  // namespace
