// Portable kernels between packed RGB layouts: worked byte cases with canary bytes after every
// destination row, in-place conversions, and row-length independence.
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "portable/zukconv_portable.h"
#include "test_util.h"

namespace {

using namespace zukconv_test;

// One row of the case table. Source and expected bytes are hex text that hex() splits at
// whitespace, so a case reads like a byte dump and the extra spacing has no effect.
struct ByteCase {
  const char* what;
  // Called as kernel(destination, source, count), with the destination first.
  ZUKCONV_PackedRoutine kernel;
  const char* src;
  // Pixels, not bytes. Where RGB12Packed is a side, an odd count is rounded down to whole pairs: 5
  // converts four pixels and 1 converts none.
  int count;
  const char* expected;  // exactly the bytes written; everything after stays untouched
};

// Most expected values can be worked out by hand. For RGB8 to DPX_BE, FF 80 01 widens to 10 bits
// by a shift of 2, giving 3FC, 200 and 004; placed at bits 22, 12 and 2 they form the word
// FF200010. RGB12Packed stores two pixels as six 12-bit samples in 9 bytes, so AB0 and CD0 become
// AB 0C D0. Narrowing truncates: the 16-bit sample 003F becomes 0 in 10 bits.
const ByteCase kRgbCases[] = {
    {"RGB8->DPX_BE", C_RGB8_To_DPX_BE, "FF 80 01", 1, "FF 20 00 10"},
    {"RGB8->DPX_LE", C_RGB8_To_DPX_LE, "FF 80 01", 1, "10 00 20 FF"},
    {"BGR8->RGB10", C_BGR8_To_RGB10, "01 02 03", 1, "0C 20 40 C0"},
    {"ARGB8->A64B", C_ARGB8_To_A64B, "FF 01 02 03", 1, "03 00 02 00 01 00 FF 00"},
    {"RGB8->A64B", C_RGB8_To_A64B, "01 02 03", 1, "03 00 02 00 01 00 FF FF"},
    {"RGB8->B64A", C_RGB8_To_B64A, "01 02 03", 1, "FF FF 01 00 02 00 03 00"},
    {"RGB8->RGB48_LE", C_RGB8_To_RGB48_LE, "FF FF FF", 1, "00 FF 00 FF 00 FF"},
    {"RGB8->RGB12Packed", C_RGB8_To_RGB12Packed, "AB CD EF 12 34 56", 2, "AB 0C D0 EF 01 20 34 05 60"},
    {"ARGB8->RGB12Packed n=1 writes nothing", C_ARGB8_To_RGB12Packed, "FF 01 02 03", 1, ""},
    {"ARGB8->RGB12Packed n=3 reads two pixels", C_ARGB8_To_RGB12Packed, "00 AB CD EF 00 12 34 56 00 99 99 99", 3,
     "AB 0C D0 EF 01 20 34 05 60"},
    // An exact two-pixel source: reading a third pixel would leave the heap block.
    {"ARGB8->RGB12Packed n=3 leaves the third pixel unread", C_ARGB8_To_RGB12Packed, "00 AB CD EF 00 12 34 56", 3,
     "AB 0C D0 EF 01 20 34 05 60"},
    {"BGRA8->RGB8", C_BGRA8_To_RGB8, "01 02 03 04 05 06 07 08", 2, "03 02 01 07 06 05"},
    {"RGBA8->BGR8", C_RGBA8_To_BGR8, "01 02 03 04", 1, "03 02 01"},
    {"BGR8->ARGB8", C_BGR8_To_ARGB8, "01 02 03", 1, "FF 03 02 01"},
    {"RGB8->BGRA8 odd count", C_RGB8_To_BGRA8, "01 02 03 04 05 06 07 08 09", 3,
     "03 02 01 FF 06 05 04 FF 09 08 07 FF"},
    {"ARGB8->BGRA8", C_ARGB8_To_BGRA8, "0A 01 02 03", 1, "03 02 01 0A"},
    {"RGBA8->ARGB8", C_RGBA8_To_ARGB8, "01 02 03 0A", 1, "0A 01 02 03"},
    {"BGRA8->DPX_BE", C_BGRA8_To_DPX_BE, "01 80 FF 00", 1, "FF 20 00 10"},
    // 16-bit sources.
    {"A64B->DPX_BE", C_A64B_To_DPX_BE, "00 40 80 00 FF C0 FF FF", 1, "FF E0 00 04"},
    {"A64B->DPX_LE", C_A64B_To_DPX_LE, "00 40 80 00 FF C0 FF FF", 1, "04 00 E0 FF"},
    {"A64B->RGB48_LE", C_A64B_To_RGB48_LE, "12 34 56 78 9A BC 00 00", 1, "BC 9A 78 56 34 12"},
    {"B64A->RGB48_LE", C_B64A_To_RGB48_LE, "00 00 9A BC 56 78 12 34", 1, "BC 9A 78 56 34 12"},
    {"B64A->ARGB8", C_B64A_To_ARGB8, "7F 00 9A BC 56 78 12 34", 1, "7F 9A 56 12"},
    {"DPX_LE->A64B", C_DPX_LE_To_A64B, "04 00 E0 FF", 1, "00 40 80 00 FF C0 FF FF"},
    {"DPX_LE->BGRA8", C_DPX_LE_To_BGRA8, "04 00 E0 FF", 1, "00 80 FF FF"},
    {"DPX_BE->RGB48_LE", C_DPX_BE_To_RGB48_LE, "FF E0 00 07", 1, "C0 FF 00 80 40 00"},
    {"DPX_BE->RGB12Packed", C_DPX_BE_To_RGB12Packed, "FF E0 00 04 00 00 00 00", 2, "FF C8 00 00 40 00 00 00 00"},
    {"RGB48_LE->DPX_LE", C_RGB48_LE_To_DPX_LE, "FF FF 01 80 3F 00", 1, "00 00 E0 FF"},
    {"RGB48_LE->DPX_BE", C_RGB48_LE_To_DPX_BE, "FF FF 01 80 3F 00", 1, "FF E0 00 00"},
    {"RGB48_LE->RGB10", C_RGB48_LE_To_RGB10, "FF FF 01 80 3F 00", 1, "FF 03 08 C0"},
    {"RGB48_LE->A64B", C_RGB48_LE_To_A64B, "34 12 78 56 BC 9A", 1, "9A BC 56 78 12 34 FF FF"},
    {"RGB48_LE->RGB12Packed", C_RGB48_LE_To_RGB12Packed, "FF FF 00 00 10 00 F0 FF 00 00 00 00", 2,
     "FF F0 00 00 1F FF 00 00 00"},
    {"RGB10->BGRA8 code 1", C_RGB10_To_BGRA8, "00 00 00 40", 1, "00 00 00 3F"},
    {"RGB10->BGRA8 white code 0", C_RGB10_To_BGRA8, "FF FF FF 3F", 1, "FF FF FF 00"},
    {"RGB10->BGRA8 black code 3", C_RGB10_To_BGRA8, "00 00 00 C0", 1, "00 00 00 FF"},
    {"RGB12Packed->RGB48_LE", C_RGB12Packed_To_RGB48_LE, "FF FF FF FF FF FF FF FF FF", 2,
     "F0 FF F0 FF F0 FF F0 FF F0 FF F0 FF"},
    {"RGB12Packed->A64B", C_RGB12Packed_To_A64B, "FF FF FF FF FF FF FF FF FF", 2,
     "FF F0 FF F0 FF F0 FF FF FF F0 FF F0 FF F0 FF FF"},
    {"RGB12Packed->RGB8 n=5 leaves pixel 5", C_RGB12Packed_To_RGB8,
     "AB 0C D0 EF 01 20 34 05 60 11 11 11 11 11 11 11 11 11", 5, "AB CD EF 12 34 56 11 11 11 11 11 11"},
    {"RGB12Packed->DPX_BE", C_RGB12Packed_To_DPX_BE, "FF F8 00 00 10 00 00 00 10", 2, "FF E0 00 00 00 00 00 10"},
    {"RGB12Packed n=1 writes nothing", C_RGB12Packed_To_BGRA8, "FF FF FF FF FF FF FF FF FF", 1, ""},
    {"RGB48_LE->RGB12Packed n=5 writes 18 bytes", C_RGB48_LE_To_RGB12Packed,
     "00 10 00 20 00 30 00 40 00 50 00 60 00 70 00 80 00 90 00 A0 00 B0 00 C0 00 D0 00 E0 00 F0", 5,
     "10 02 00 30 04 00 50 06 00 70 08 00 90 0A 00 B0 0C 00"},
    {"BGR8->RGB10 white", C_BGR8_To_RGB10, "FF FF FF", 1, "FC F3 CF FF"},
    {"RGB8->RGB12Packed white is 4080", C_RGB8_To_RGB12Packed, "FF FF FF FF FF FF", 2, "FF 0F F0 FF 0F F0 FF 0F F0"},
    {"A64B->RGB10 code from the high byte", C_A64B_To_RGB10, "00 00 00 00 00 00 C0 FF", 1, "00 00 00 80"},
    {"B64A->BGRA8 high bytes", C_B64A_To_BGRA8, "7F 01 12 34 56 78 9A BC", 1, "9A 56 12 7F"},
};

class RgbKernels : public ::testing::TestWithParam<ByteCase> {};

// The expected length also sizes the destination, so a kernel that writes one byte too many lands
// in the canary tail and one that writes too few leaves canary bytes in the compared part.
TEST_P(RgbKernels, WritesExactlyTheExpectedBytes) {
  const ByteCase& c = GetParam();
  const Bytes expected = hex(c.expected);
  // runPacked copies the source to a heap block of exactly its own size, which lets the sanitizer
  // catch a read past the last source byte.
  EXPECT_TRUE(writtenExactly(runPacked(c.kernel, hex(c.src), c.count, expected.size()), expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Worked, RgbKernels, ::testing::ValuesIn(kRgbCases));

// The 2-bit alpha code steps up at 63, 127 and 255, so the steps are not even: 192 still gives 2,
// although its top two bits alone would give 3. The values on both sides of each step pin the
// thresholds.
TEST(RgbKernelsAlpha, Rgb10CodesFromEightAndSixteenBitAlpha) {
  const int alphas[] = {62, 63, 126, 127, 254, 255, 64, 128, 192};
  const int codes[] = {0, 1, 1, 2, 2, 3, 1, 2, 2};
  for (int i = 0; i < 9; ++i) {
    Bytes src = {0, 0, 0, static_cast<uint8_t>(alphas[i])};
    // The code occupies bits 30 and 31 of a little-endian word, hence the last byte shifted by 6:
    // code 2 appears as 80. Zero colours keep the other three bytes at 0.
    EXPECT_TRUE(writtenExactly(runPacked(C_RGBA8_To_RGB10, src, 1, 4), {0, 0, 0, static_cast<uint8_t>(codes[i] << 6)}))
        << alphas[i];
  }
  // Each pair straddles a threshold of the high byte. 3EFF gives 0 and 3F00 gives 1, so the low
  // byte, even at FF, must not round the code up.
  const uint16_t a16[] = {0x3EFF, 0x3F00, 0x7EFF, 0x7F00, 0xFEFF, 0xFF00};
  const int c16[] = {0, 1, 1, 2, 2, 3};
  for (int i = 0; i < 6; ++i) {
    // A64B samples are big-endian with alpha last, so the high byte goes into byte 6 and the low
    // byte into byte 7.
    Bytes src = {0, 0, 0, 0, 0, 0, static_cast<uint8_t>(a16[i] >> 8), static_cast<uint8_t>(a16[i])};
    EXPECT_TRUE(writtenExactly(runPacked(C_A64B_To_RGB10, src, 1, 4), {0, 0, 0, static_cast<uint8_t>(c16[i] << 6)}));
    EXPECT_TRUE(writtenExactly(runPacked(C_A64B_To_BGRA8, src, 1, 4), {0, 0, 0, static_cast<uint8_t>(a16[i] >> 8)}));
  }
}

// The 15 conversions between two 4-byte layouts give the same bytes in place.
TEST(RgbKernelsInPlace, FourByteConversionsRunInPlace) {
  // A kernel passes only if it reads a whole pixel before storing any of it. Turning 0A 01 02 03
  // into 03 02 01 0A would lose the alpha 0A if the first output byte were stored first.
  const ZUKCONV_PackedRoutine inPlace[] = {
      C_ARGB8_To_BGRA8, C_ARGB8_To_RGBA8, C_ARGB8_To_DPX_BE, C_ARGB8_To_DPX_LE, C_ARGB8_To_RGB10,
      C_BGRA8_To_ARGB8, C_BGRA8_To_RGBA8, C_BGRA8_To_DPX_BE, C_BGRA8_To_DPX_LE, C_BGRA8_To_RGB10,
      C_RGBA8_To_ARGB8, C_RGBA8_To_BGRA8, C_RGBA8_To_DPX_BE, C_RGBA8_To_DPX_LE, C_RGBA8_To_RGB10};
  std::mt19937 rng(5);
  // 37 pixels is not a multiple of 2, 4 or 8, so a kernel working in blocks also has to get its
  // leftover pixels right.
  Bytes src(4 * 37);
  for (auto& b : src) b = static_cast<uint8_t>(rng());
  for (auto k : inPlace) {
    Bytes separate(src.size()), same(src);
    // The out-of-place run comes first and leaves src alone; its result is the reference for the
    // run where source and destination are the same buffer.
    k(separate.data(), src.data(), 37);
    k(same.data(), same.data(), 37);
    EXPECT_EQ(separate, same);
  }
}

// A row converts to the same bytes as its pixels converted one (or one pair) at a time.
TEST(RgbKernelsRows, RowEqualsPixelByPixel) {
  struct K {
    ZUKCONV_PackedRoutine k;
    // With step 2 both sizes cover two pixels, also for the layout that is not RGB12Packed: BGRA8
    // to RGB12Packed is 8 bytes in and 9 out.
    int srcBytes, dstBytes;  // per pixel, or per pair for RGB12Packed (step 2)
    int step;
  } kernels[] = {{C_RGB8_To_RGB10, 3, 4, 1},        {C_BGR8_To_B64A, 3, 8, 1},     {C_RGBA8_To_RGB48_LE, 4, 6, 1},
                 {C_BGRA8_To_RGB12Packed, 8, 9, 2}, {C_DPX_BE_To_A64B, 4, 8, 1},   {C_RGB12Packed_To_ARGB8, 9, 8, 2},
                 {C_B64A_To_RGB10, 8, 4, 1},         {C_RGB48_LE_To_BGR8, 6, 3, 1}, {C_RGB10_To_BGRA8, 4, 4, 1}};
  std::mt19937 rng(11);
  for (const K& k : kernels) {
    // 100 divides evenly by both steps, giving 100 single pixels or 50 pairs with no remainder.
    const int n = 100, units = n / k.step;
    Bytes src(static_cast<size_t>(units) * k.srcBytes);
    for (auto& b : src) b = static_cast<uint8_t>(rng());
    Bytes row(static_cast<size_t>(units) * k.dstBytes, 0), single(row);
    k.k(row.data(), src.data(), n);
    // Each call converts one unit at its own offset, so a kernel whose result depends on its
    // position in the row or on neighbouring pixels gives different bytes here.
    for (int u = 0; u < units; ++u) k.k(single.data() + u * k.dstBytes, src.data() + u * k.srcBytes, k.step);
    EXPECT_EQ(row, single);
  }
}

// Every packed portable kernel, bound to an entry point or not: a count below 1 reads and writes nothing.
struct NamedPacked {
  const char* name;
  ZUKCONV_PackedRoutine k;
};
// Turns one list entry into a name and function pair, so the printed name cannot drift from the
// kernel called. It must be defined before the list is included inside the array.
#define ZUKCONV_TEST_PACKED(n) {#n, C_##n},
const NamedPacked kAllPacked[] = {
#include "portable_packed_list.inc"
};
#undef ZUKCONV_TEST_PACKED

TEST(PackedKernels, CountsBelowOneTouchNothing) {
  initOnce();
  // Fixes the length of the list, so an entry added or dropped fails here until the number is
  // changed on purpose.
  EXPECT_EQ(sizeof(kAllPacked) / sizeof(kAllPacked[0]), 214u);
  std::mt19937 rng(19);
  // Random fill instead of one constant: a stray store of a fixed value such as 0 would then
  // differ from what was there.
  Bytes src(1024), fill(1024);
  for (auto& b : src) b = static_cast<uint8_t>(rng());
  for (auto& b : fill) b = static_cast<uint8_t>(rng());
  for (const NamedPacked& p : kAllPacked)
    for (int n : {0, -1, -5}) {
      // With null pointers a single load or store would crash, which shows that the count is
      // checked before memory is touched. The second call uses real buffers to catch writes that
      // do not fault.
      p.k(nullptr, nullptr, n);
      Bytes in(src), out(fill);
      p.k(out.data(), in.data(), n);
      EXPECT_EQ(out, fill) << p.name << " n=" << n;
      EXPECT_EQ(in, src) << p.name << " n=" << n;
    }
}

// Bytes per pixel of the packed RGB layouts (RGB12Packed: 9 per pair).
int rgbBytes(const std::string& token) {
  static const std::pair<const char*, int> kLayouts[] = {
      {"ARGB8", 4}, {"BGRA8", 4}, {"RGBA8", 4},  {"RGB8", 3},  {"BGR8", 3},  {"A64B", 8},
      {"B64A", 8},  {"RGB48_LE", 6}, {"DPX_BE", 4}, {"DPX_LE", 4}, {"RGB10", 4}, {"RGB12Packed", 9}};
  // Whole tokens are compared, because RGB8 is also the tail of ARGB8 and a partial match would
  // return the wrong size.
  for (const auto& l : kLayouts)
    if (token == l.first) return l.second;
  // Zero marks a token that is not a packed RGB layout; the caller skips such kernels.
  return 0;
}

// Every kernel between two packed RGB layouts (53 from 8-bit sources, 50 from deeper ones) converts a
// row of 100 pixels to the same bytes as its pixels one at a time (pairs where RGB12Packed is a side),
// and writes nothing past the row.
TEST(PackedKernels, EveryRgbToRgbRowEqualsItsPixels) {
  std::mt19937 rng(23);
  int members = 0;
  for (const NamedPacked& p : kAllPacked) {
    const std::string name = p.name;
    const size_t at = name.find("_To_");
    // The text on either side of the separator is the layout token, so ARGB8_To_RGB12Packed gives
    // 4 and 9.
    const int sb = rgbBytes(name.substr(0, at)), db = rgbBytes(name.substr(at + 4));
    if (sb == 0 || db == 0) continue;
    ++members;
    const int step = (sb == 9 || db == 9) ? 2 : 1;
    // The table value 9 already covers a pair and must not be multiplied by step. For ARGB8 to
    // RGB12Packed the units are 4 * 2 = 8 source bytes and 9 destination bytes, 50 units in all.
    const int sUnit = sb == 9 ? 9 : sb * step, dUnit = db == 9 ? 9 : db * step;
    const int n = 100, units = n / step;
    Bytes src(static_cast<size_t>(units) * sUnit);
    for (auto& b : src) b = static_cast<uint8_t>(rng());
    const Bytes row = runPacked(p.k, src, n, static_cast<size_t>(units) * dUnit);
    Bytes single(row.size(), kCanary);
    for (int u = 0; u < units; ++u) {
      // A separate exact-size copy per unit, so reading into the next pixel leaves the block
      // instead of finding valid neighbouring data.
      Bytes one(src.begin() + u * sUnit, src.begin() + (u + 1) * sUnit);
      const Bytes out = runPacked(p.k, one, step, static_cast<size_t>(dUnit));
      // Only the unit's own bytes are kept; the canary tail that runPacked appends is dropped.
      std::memcpy(single.data() + static_cast<size_t>(u) * dUnit, out.data(), static_cast<size_t>(dUnit));
    }
    EXPECT_TRUE(writtenExactly(row, Bytes(single.begin(), single.begin() + static_cast<long>(units) * dUnit)))
        << name;
  }
  // 53 + 50 = 103. Without this count, a layout missing from rgbBytes would make its kernels drop
  // out of the loop unnoticed.
  EXPECT_EQ(members, 103);
}

}  // namespace
