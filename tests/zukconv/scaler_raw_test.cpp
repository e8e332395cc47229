// Row scalers (nearest pixel and bilinear) and the raw 10-bit camera kernels.
#include <algorithm>
#include <vector>

#include "portable/zukconv_portable.h"
#include "test_util.h"

namespace {

using namespace zukconv_test;

// BGRA image whose pixel (x, y) holds x in bytes 0-1 and y in bytes 2-3.
Bytes indexImage(int w, int h) {
  Bytes b(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &b[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = uint8_t(x), p[1] = uint8_t(x >> 8), p[2] = uint8_t(y), p[3] = uint8_t(y >> 8);
    }
  return b;
}

TEST(Scalers, NearestPixelAccumulatesThePosition) {
  const Bytes src = indexImage(1280, 2);
  Bytes dst(1920 * 4 + kCanaryBytes, kCanary);
  C_Scale_BGRA_to_BGRA_NearestPixel(dst.data(), 0, 1920, 2, src.data(), 1280 * 4, 1280, 2);
  const int expected[16] = {0, 0, 1, 2, 2, 3, 4, 4, 5, 5, 6, 7, 7, 8, 9, 10};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(dst[4 * x] | (dst[4 * x + 1] << 8), expected[x]) << x;
  for (size_t i = 1920 * 4; i < dst.size(); ++i) ASSERT_EQ(dst[i], kCanary);
  // The last column stays inside the source row.
  EXPECT_LE(dst[4 * 1919] | (dst[4 * 1919 + 1] << 8), 1279);
}

TEST(Scalers, NearestPixelHalvesAndCopies) {
  const Bytes src = indexImage(4, 4);
  Bytes half(2 * 4);
  C_Scale_BGRA_to_BGRA_NearestPixel(half.data(), 1, 2, 2, src.data(), 16, 4, 4);
  EXPECT_EQ(toHex(half), "00 00 02 00 02 00 02 00");
  // BGR: equal sizes copy the row unchanged.
  Bytes bgr(3 * 5 * 3);
  for (size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<uint8_t>(i * 7);
  for (int y = 0; y < 3; ++y) {
    Bytes row(15 + kCanaryBytes, kCanary), lin(row);
    C_Scale_BGR_to_BGR_NearestPixel(row.data(), y, 5, 3, bgr.data(), 15, 5, 3);
    C_Scale_BGR_to_BGR_Bilinear(lin.data(), y, 5, 3, bgr.data(), 15, 5, 3);
    const Bytes expect(bgr.begin() + 15 * y, bgr.begin() + 15 * y + 15);
    EXPECT_TRUE(writtenExactly(row, expect));
    EXPECT_TRUE(writtenExactly(lin, expect));
  }
}

TEST(Scalers, BilinearWeightsEdgesAndTruncation) {
  // Width 2 -> 4: positions 0, 0.5, 1.0, 1.5; the last two are source pixel 1 whatever the weight.
  const Bytes src = hex("00 0A 14 FF  FF 64 C8 01  10 10 10 10  20 20 20 20");  // 2x2 BGRA
  Bytes dst(16 + kCanaryBytes, kCanary);
  C_Scale_BGRA_to_BGRA_Bilinear(dst.data(), 0, 4, 2, src.data(), 8, 2, 2);
  EXPECT_TRUE(writtenExactly(dst, hex("00 0A 14 FF  7F 37 6E 80  FF 64 C8 01  FF 64 C8 01")));
  // Height 2 -> 4, row 3: fy = 1.5 and both rows are source row 1.
  Bytes last(16, 0);
  C_Scale_BGRA_to_BGRA_Bilinear(last.data(), 3, 4, 4, src.data(), 8, 2, 2);
  EXPECT_EQ(toHex(Bytes(last.begin(), last.begin() + 4)), "10 10 10 10");
  EXPECT_EQ(toHex(Bytes(last.begin() + 8, last.end())), "20 20 20 20 20 20 20 20");
  // BGR bilinear, 0 and 255 at weight one half: 127.5 truncates to 127.
  const Bytes bgr = hex("00 00 00 FF FF FF");
  Bytes mid(6, 0);
  C_Scale_BGR_to_BGR_Bilinear(mid.data(), 0, 2, 1, bgr.data(), 6, 2, 1);  // step 1: copy
  EXPECT_EQ(toHex(mid), "00 00 00 FF FF FF");
  Bytes up(12, 0);
  C_Scale_BGR_to_BGR_Bilinear(up.data(), 0, 4, 1, bgr.data(), 6, 2, 1);
  EXPECT_EQ(toHex(up), "00 00 00 7F 7F 7F FF FF FF FF FF FF");
}

TEST(Scalers, OutOfRangeArgumentsWriteNothing) {
  const Bytes src = indexImage(4, 4);
  Bytes dst(16, kCanary);
  for (auto k : {C_Scale_BGRA_to_BGRA_NearestPixel, C_Scale_BGRA_to_BGRA_Bilinear}) {
    k(dst.data(), 0, 0, 4, src.data(), 16, 4, 4);
    k(dst.data(), 0, -3, 4, src.data(), 16, 4, 4);
    k(dst.data(), 4, 4, 4, src.data(), 16, 4, 4);   // row index past the destination
    k(dst.data(), -1, 4, 4, src.data(), 16, 4, 4);
    k(dst.data(), 0, 4, 4, src.data(), 16, 0, 4);   // empty source
  }
  for (uint8_t v : dst) EXPECT_EQ(v, kCanary);
  // A large upscale of a tiny image never reads past it (exact heap buffer).
  Bytes tiny = hex("01 02 03 04");
  Bytes wide(4 * 3001);
  for (int y = 0; y < 7; ++y) C_Scale_BGRA_to_BGRA_Bilinear(wide.data(), y, 3001, 7, tiny.data(), 4, 1, 1);
  EXPECT_EQ(toHex(Bytes(wide.end() - 4, wide.end())), "01 02 03 04");
}

TEST(RawCamera, WorkedBlock) {
  Bytes src(80, 0);
  const Bytes first = hex("FF C0 08 00 01"), second = hex("40 3F F0 0C 00");
  std::copy(first.begin(), first.end(), src.begin());
  std::copy(second.begin(), second.end(), src.begin() + 40);
  Bytes bgra = hex("00 FF 40 FF 00 80 00 FF"), dpx = hex("40 3F F0 00 00 E0 00 04");
  for (int i = 0; i < 14; ++i) {
    const Bytes b = hex("00 00 00 FF"), d = hex("00 00 00 00");
    bgra.insert(bgra.end(), b.begin(), b.end());
    dpx.insert(dpx.end(), d.begin(), d.end());
  }
  EXPECT_TRUE(writtenExactly(runPacked(C_TARV_RAW10_To_BGRA8, src, 16, 64), bgra));
  EXPECT_TRUE(writtenExactly(runPacked(C_TARV_RAW10_To_DPX_BE, src, 16, 64), dpx));
  // The second row's odd samples never reach the output.
  Bytes changed(src);
  changed[41] |= 0x3F;  // sample 1 of the second row
  changed[42] |= 0xF0;
  EXPECT_TRUE(writtenExactly(runPacked(C_TARV_RAW10_To_DPX_BE, changed, 16, 64), dpx));
}

TEST(RawCamera, SecondRowOffsetAndCounts) {
  // Count 32: the second row starts 80 bytes after the first; two blocks, 128 bytes.
  Bytes src(160, 0);
  src[80] = 0xFF;  // red sample 0 of the second row = 1020 or more
  src[81] = 0xC0;
  const Bytes out = runPacked(C_TARV_RAW10_To_BGRA8, src, 32, 128);
  EXPECT_EQ(out[2], 0xFF);
  EXPECT_EQ(out[6], 0x00);
  for (size_t i = 128; i < out.size(); ++i) ASSERT_EQ(out[i], kCanary);
  EXPECT_TRUE(writtenExactly(runPacked(C_TARV_RAW10_To_BGRA8, {}, 0, 0), {}));
  EXPECT_TRUE(writtenExactly(runPacked(C_TARV_RAW10_To_BGRA8, {}, -4, 0), {}));
  // Counts outside the multiple-of-16 contract read only within the two rows (exact heap buffer).
  for (int n : {1, 2, 3, 7, 17}) {
    Bytes s(static_cast<size_t>(5 * n), 0x5A);
    Bytes d(4 * static_cast<size_t>(n) + kCanaryBytes, kCanary);
    C_TARV_RAW10_To_DPX_BE(d.data(), s.data(), n);
    for (size_t i = 4 * static_cast<size_t>(n); i < d.size(); ++i) ASSERT_EQ(d[i], kCanary) << n;
  }
}

}  // namespace
