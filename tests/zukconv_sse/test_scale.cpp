// Bilinear scaler of 4-byte pixels against the model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "guarded_buffer.h"
#include "ref_model.h"
#include "sse/zukconv_sse.h"

namespace {

void refScale(uint8_t* d, int y, int dstW, int dstH, const uint8_t* src, int pitch, int srcW, int srcH) {
  const float sy = (float(srcH) / float(dstH)) * float(y);
  int row0 = int(sy);
  const float fy = sy - float(row0);
  if (row0 > srcH - 1) row0 = srcH - 1;
  const int row1 = row0 + 1 < srcH ? row0 + 1 : srcH - 1;
  const float step = float(srcW) / float(dstW);
  float inv;
  const uint32_t bits = 0x3B808081u;
  std::memcpy(&inv, &bits, 4);
  float sx = 0.0f;
  for (int i = 0; i < dstW; ++i) {
    int x0 = int(sx);
    const float fx = sx - float(x0);
    if (x0 > srcW - 1) x0 = srcW - 1;
    const int x1 = x0 + 1 < srcW ? x0 + 1 : x0;
    for (int b = 0; b < 4; ++b) {
      const float p00 = src[row0 * pitch + 4 * x0 + b], p01 = src[row0 * pitch + 4 * x1 + b];
      const float p10 = src[row1 * pitch + 4 * x0 + b], p11 = src[row1 * pitch + 4 * x1 + b];
      const float top = p01 * fx + p00 * (1.0f - fx);
      const float bottom = p10 * (1.0f - fx) + p11 * fx;
      const float v = top * (1.0f - fy) + bottom * fy;
      const float w = (v * inv) * 255.0f;
      d[4 * i + b] = uint8_t(int(std::nearbyint(w)));
    }
    sx += step;
  }
}

TEST(ZukconvSseScale, MatchesModelForManySizes) {
  std::mt19937 rng(7);
  const int sizes[][4] = {
      // srcW, srcH, dstW, dstH
      {1920, 1080, 320, 180}, {1920, 1080, 1280, 720}, {720, 486, 1920, 1080}, {7, 5, 7, 5},
      {2, 1, 4, 1},          {1, 1, 9, 3},            {3, 3, 1000, 2},       {100, 3, 33, 7},
      {5, 7, 3, 11},         {1921, 3, 641, 2},       {13, 2, 4097, 3},
  };
  for (const auto& s : sizes) {
    const int srcW = s[0], srcH = s[1], dstW = s[2], dstH = s[3];
    const int pitch = 4 * srcW + 8;
    // The source ends at the guard page: the last row holds exactly srcW pixels.
    GuardedBuffer src(size_t(pitch) * (srcH - 1) + 4 * size_t(srcW));
    src.randomize(rng);
    std::vector<uint8_t> expect(4 * size_t(dstW));
    for (int y = 0; y < dstH; ++y) {
      GuardedBuffer dst(4 * size_t(dstW));
      AMD64_Scale_BGRA_to_BGRA_Bilinear(dst.data(), y, dstW, dstH, src.data(), pitch, srcW, srcH);
      refScale(expect.data(), y, dstW, dstH, src.data(), pitch, srcW, srcH);
      ASSERT_TRUE(dst.leadIntact());
      ASSERT_EQ(dst.bytes(), expect) << srcW << "x" << srcH << " -> " << dstW << "x" << dstH << " row " << y;
    }
  }
}

TEST(ZukconvSseScale, EdgeCases) {
  // Equal sizes copy.
  std::mt19937 rng(3);
  std::vector<uint8_t> img(4 * 16 * 4);
  for (auto& b : img) b = uint8_t(rng());
  std::vector<uint8_t> row(64);
  for (int y = 0; y < 4; ++y) {
    AMD64_Scale_BGRA_to_BGRA_Bilinear(row.data(), y, 16, 4, img.data(), 64, 16, 4);
    EXPECT_EQ(0, std::memcmp(row.data(), img.data() + 64 * y, 64));
  }
  // Halving returns even columns of even rows.
  for (int y = 0; y < 2; ++y) {
    AMD64_Scale_BGRA_to_BGRA_Bilinear(row.data(), y, 8, 2, img.data(), 64, 16, 4);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(0, std::memcmp(&row[4 * i], &img[64 * 2 * y + 8 * i], 4));
  }
  // Doubling 128, 129 gives 128, 129, 129, 129; 0, 1 gives 0, 0, 1, 1.
  const uint8_t two[8] = {128, 128, 128, 128, 129, 129, 129, 129};
  uint8_t out[16];
  AMD64_Scale_BGRA_to_BGRA_Bilinear(out, 0, 4, 1, two, 8, 2, 1);
  EXPECT_EQ(out[0], 128);
  EXPECT_EQ(out[4], 129);
  EXPECT_EQ(out[8], 129);
  EXPECT_EQ(out[12], 129);
  const uint8_t zo[8] = {0, 0, 0, 255, 1, 1, 1, 255};
  AMD64_Scale_BGRA_to_BGRA_Bilinear(out, 0, 4, 1, zo, 8, 2, 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(out[8], 1);
  EXPECT_EQ(out[12], 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[4 * i + 3], 255);
  // A width of zero or less writes and reads nothing.
  GuardedBuffer none(0);
  AMD64_Scale_BGRA_to_BGRA_Bilinear(none.data(), 0, 0, 1, none.data(), 4, 1, 1);
  AMD64_Scale_BGRA_to_BGRA_Bilinear(none.data(), 0, -3, 1, none.data(), 4, 1, 1);
}

TEST(ZukconvSseScale, LargeUpscaleStaysInsideTheSource) {
  // One source row that ends at a guard page; a huge upscale must never read
  // past its last pixel, and the last destination pixels repeat it.
  GuardedBuffer src(4 * 3);
  const uint8_t px[12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  std::memcpy(src.data(), px, 12);
  std::vector<uint8_t> out(4 * 100000);
  AMD64_Scale_BGRA_to_BGRA_Bilinear(out.data(), 0, 100000, 1, src.data(), 12, 3, 1);
  EXPECT_EQ(0, std::memcmp(&out[4 * 99999], px + 8, 4));
  // Rows past the end are clamped to the last row, however far past.
  AMD64_Scale_BGRA_to_BGRA_Bilinear(out.data(), 5, 3, 2, src.data(), 12, 3, 1);
  EXPECT_EQ(0, std::memcmp(out.data(), px, 12));
  AMD64_Scale_BGRA_to_BGRA_Bilinear(out.data(), INT32_MAX, 3, 2, src.data(), 12, 3, 1);
  EXPECT_EQ(0, std::memcmp(out.data(), px, 12));
}

}  // namespace
