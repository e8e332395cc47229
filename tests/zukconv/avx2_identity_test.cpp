// The AVX2 and AVX-512 kernels give byte for byte what their SSE4.1 (or portable) twins give: exhaustively over every
// (Y, Cb, Cr) triple for the 8-bit 4:2:2 to RGB kernels (and the AVX2 kernels of picked pixels), and
// over random images and every width remainder for the rest (v210 to RGB and the nearest-pixel scalers
// also at unaligned rows); the entry points choose them only on
// processors with AVX2.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "avx2/zukconv_avx2.h"
#include "avx512/zukconv_avx512.h"
#include "avx512/zukconv_avx512_scale.h"
#include "portable/zukconv_portable.h"
#include "sse/zukconv_sse.h"
#include "test_util.h"
#include "zukconv_dispatch.h"

namespace {

using namespace zukconv_test;

struct Twin {
  const char* name;
  ZUKCONV_PackedRoutine sse, avx2, entry;
  bool ycbycr;  // source byte order Y Cb Y Cr instead of Cb Y Cr Y
  int bpp;      // destination bytes per pixel
  ZUKCONV_PackedRoutine avx512 = nullptr;  // AVX-512 twin, where there is one
  ZUKCONV_PackedRoutine picked = nullptr;  // AVX2 kernel of picked pixels, where there is one
};

#define ZUK_TWIN(SRC, YC, STD, OUT, BPP)                                                                 \
  {#SRC "_" #STD "_To_" #OUT, AMD64_##SRC##_##STD##_To_##OUT, AVX2_##SRC##_##STD##_To_##OUT,              \
   ZUKCONV_##SRC##_##STD##_To_##OUT, YC, BPP, nullptr, AVX2_##SRC##_##STD##_Picked_To_##OUT}
#define ZUK_TWIN512(SRC, YC, STD, OUT)                                                                      \
  {#SRC "_" #STD "_To_" #OUT, AMD64_##SRC##_##STD##_To_##OUT, AVX2_##SRC##_##STD##_To_##OUT,                 \
   ZUKCONV_##SRC##_##STD##_To_##OUT, YC, 4, AVX512_##SRC##_##STD##_To_##OUT, AVX2_##SRC##_##STD##_Picked_To_##OUT}
#define ZUK_TWINS(SRC, YC, STD)                                                                         \
  ZUK_TWIN512(SRC, YC, STD, RGBA8), ZUK_TWIN512(SRC, YC, STD, BGRA8), ZUK_TWIN512(SRC, YC, STD, ARGB8), \
      ZUK_TWIN(SRC, YC, STD, RGB8, 3), ZUK_TWIN(SRC, YC, STD, BGR8, 3)
const Twin kYuv8[] = {ZUK_TWINS(CbYCrY8, false, 601), ZUK_TWINS(CbYCrY8, false, 709),
                      ZUK_TWINS(YCbYCr8, true, 601), ZUK_TWINS(YCbYCr8, true, 709)};

#define ZUK_RGB_TWIN(SRC, DST, STD)                                                                     \
  {#SRC "_To_" #DST "_" #STD, AMD64_##SRC##_To_##DST##_##STD, AVX2_##SRC##_To_##DST##_##STD,             \
   ZUKCONV_##SRC##_To_##DST##_##STD, false, 2, AVX512_##SRC##_To_##DST##_##STD}
#define ZUK_RGB_TWINS(SRC)                                                                      \
  ZUK_RGB_TWIN(SRC, CbYCrY8, 601), ZUK_RGB_TWIN(SRC, CbYCrY8, 709), ZUK_RGB_TWIN(SRC, YCbYCr8, 601), \
      ZUK_RGB_TWIN(SRC, YCbYCr8, 709)
// RGB to 4:2:2 twins (bpp: destination bytes per pixel; sources have four).
const Twin kRgbTo422[] = {ZUK_RGB_TWINS(RGBA8), ZUK_RGB_TWINS(BGRA8), ZUK_RGB_TWINS(ARGB8)};

bool avx2() { return zukconv::cpuHasAvx2(); }

class Avx2Identity : public ::testing::Test {
 protected:
  void SetUp() override {
    initOnce();
    if (!avx2()) GTEST_SKIP() << "this processor has no AVX2; the entry points keep the SSE4.1 kernels";
  }
};

TEST(Avx2Dispatch, ChoosesTheWidestKernelTheProcessorRuns) {
  using zukconv::Simd;
  const auto choose = [](Simd level, ZUKCONV_PackedRoutine avx512) {
    return zukconv::chooseKernel<ZUKCONV_PackedRoutine>(level, AMD64_CbYCrY8_709_To_BGRA8, AVX2_CbYCrY8_709_To_BGRA8,
                                                        avx512);
  };
  EXPECT_EQ(choose(Simd::kSse41, AVX512_CbYCrY8_709_To_BGRA8), AMD64_CbYCrY8_709_To_BGRA8);
  EXPECT_EQ(choose(Simd::kAvx2, AVX512_CbYCrY8_709_To_BGRA8), AVX2_CbYCrY8_709_To_BGRA8);
  EXPECT_EQ(choose(Simd::kAvx512, AVX512_CbYCrY8_709_To_BGRA8), AVX512_CbYCrY8_709_To_BGRA8);
  EXPECT_EQ(choose(Simd::kAvx512, nullptr), AVX2_CbYCrY8_709_To_BGRA8) << "no AVX-512 twin: the AVX2 one";
  EXPECT_EQ(zukconv::cpuHasAvx2(), bool(__builtin_cpu_supports("avx2")));
  EXPECT_EQ(zukconv::cpuSimd() == Simd::kAvx512,
            __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                __builtin_cpu_supports("avx512vbmi"));
}

// Source rows holding every (Y, Cb, Cr) triple: one row per Cb value, 256 Cr values by 128 pairs, the
// pairs' lumas 2k and 2k + 1 (and, in the second row set, 2k + 1 and 2k) so that every luma sits in
// both pixels of a pair.
TEST_F(Avx2Identity, EightBit422ToRgbOverEveryYCbCrTriple) {
  constexpr int kPixels = 256 * 256;
  std::vector<uint8_t> src(size_t(2) * kPixels), a, b;
  for (const Twin& t : kYuv8) {
    SCOPED_TRACE(t.name);
    a.assign(size_t(t.bpp) * kPixels, 0);
    b.assign(size_t(t.bpp) * kPixels, 1);
    for (int swap = 0; swap < 2; ++swap)
      for (int cb = 0; cb < 256; ++cb) {
        for (int cr = 0; cr < 256; ++cr)
          for (int k = 0; k < 128; ++k) {
            uint8_t* p = &src[size_t(4) * (size_t(cr) * 128 + size_t(k))];
            const uint8_t y0 = uint8_t(2 * k + swap), y1 = uint8_t(2 * k + 1 - swap);
            if (t.ycbycr) p[0] = y0, p[1] = uint8_t(cb), p[2] = y1, p[3] = uint8_t(cr);
            else p[0] = uint8_t(cb), p[1] = y0, p[2] = uint8_t(cr), p[3] = y1;
          }
        t.sse(a.data(), src.data(), kPixels);
        t.avx2(b.data(), src.data(), kPixels);
        if (a == b && t.avx512 && zukconv::cpuSimd() == zukconv::Simd::kAvx512) {
          std::fill(b.begin(), b.end(), uint8_t(~a[0]));  // a kernel that writes nothing cannot pass
          t.avx512(b.data(), src.data(), kPixels);
        }
        if (a != b) {
          size_t i = 0;
          while (a[i] == b[i]) ++i;
          FAIL() << "Cb " << cb << ": first difference at destination byte " << i << " (pixel " << i / size_t(t.bpp)
                 << "): SSE4.1 " << int(a[i]) << ", AVX2 " << int(b[i]);
        }
      }
  }
}

// Every row length from 1 to 70 and a few long ones (all remainders of the eight-pixel step), random
// bytes, exact-size heap rows so that the sanitizer sees any read or write past them; the entry point
// gives the same bytes as both kernels.
TEST_F(Avx2Identity, EightBit422ToRgbOverEveryWidthRemainder) {
  std::mt19937 rng(40);
  std::vector<int> widths;
  for (int n = 0; n <= 70; ++n) widths.push_back(n);
  for (int n : {1279, 1280, 1281, 1919, 1920, 3840}) widths.push_back(n);
  for (const Twin& t : kYuv8)
    for (int n : widths) {
      SCOPED_TRACE(std::string(t.name) + " n=" + std::to_string(n));
      Bytes src(size_t(2) * size_t((n + 1) / 2 * 2));
      for (auto& v : src) v = uint8_t(rng());
      const size_t dstBytes = size_t(t.bpp) * size_t(n);
      const Bytes a = runPacked(t.sse, src, n, dstBytes);
      ASSERT_TRUE(writtenExactly(runPacked(t.avx2, src, n, dstBytes), Bytes(a.begin(), a.begin() + long(dstBytes))));
      if (t.avx512 && zukconv::cpuSimd() == zukconv::Simd::kAvx512) {
        ASSERT_TRUE(
            writtenExactly(runPacked(t.avx512, src, n, dstBytes), Bytes(a.begin(), a.begin() + long(dstBytes))));
      }
      ASSERT_TRUE(writtenExactly(runPacked(t.entry, src, n, dstBytes), Bytes(a.begin(), a.begin() + long(dstBytes))));
    }
}

// The picked-pixel kernels against the SSE4.1 row kernels over every (Y, Cb, Cr) triple. Per Cb value
// one row of 256 blocks, one per Cr value, of 128 pairs; pixel q of block cr has luma (q + cr) mod 256,
// so each block holds every luma and, over eight Cr values, every luma falls in every lane of the
// eight-pixel step (as every Cb and Cr value does). Entry q is pair q / 2 with the luma of pixel q in
// the first luma's place, as the gather leaves it; its fourth byte, which must not be read, holds the
// other luma (for an odd q the two lumas are swapped). The kernel then writes the row kernel's row,
// byte for byte.
void pickedEntries(const std::vector<uint8_t>& pairs, bool ycbycr, std::vector<uint8_t>& entries) {
  const int y0 = ycbycr ? 0 : 1, y1 = ycbycr ? 2 : 3;
  entries.resize(2 * pairs.size());
  for (size_t p = 0; p < pairs.size(); p += 4) {
    uint8_t* e = &entries[2 * p];
    std::memcpy(e, &pairs[p], 4);
    std::memcpy(e + 4, &pairs[p], 4);
    std::swap(e[4 + y0], e[4 + y1]);
  }
}

TEST_F(Avx2Identity, PickedPixelsOverEveryYCbCrTriple) {
  constexpr int kPixels = 256 * 256;
  std::vector<uint8_t> pairs(size_t(2) * kPixels), entries, a, b;
  for (bool ycbycr : {false, true})
    for (int cb = 0; cb < 256; ++cb) {
      for (int cr = 0; cr < 256; ++cr)
        for (int k = 0; k < 128; ++k) {
          uint8_t* p = &pairs[size_t(4) * (size_t(cr) * 128 + size_t(k))];
          const uint8_t y0 = uint8_t(2 * k + cr), y1 = uint8_t(2 * k + 1 + cr);
          if (ycbycr) p[0] = y0, p[1] = uint8_t(cb), p[2] = y1, p[3] = uint8_t(cr);
          else p[0] = uint8_t(cb), p[1] = y0, p[2] = uint8_t(cr), p[3] = y1;
        }
      pickedEntries(pairs, ycbycr, entries);
      for (const Twin& t : kYuv8) {
        if (t.ycbycr != ycbycr) continue;
        a.resize(size_t(t.bpp) * kPixels);
        b.resize(a.size());
        t.sse(a.data(), pairs.data(), kPixels);
        std::fill(b.begin(), b.end(), uint8_t(~a[0]));  // a kernel that writes nothing cannot pass
        t.picked(b.data(), entries.data(), kPixels);
        if (a != b) {
          size_t i = 0;
          while (a[i] == b[i]) ++i;
          FAIL() << t.name << ", Cb " << cb << ": first difference at destination byte " << i << " (pixel "
                 << i / size_t(t.bpp) << "): row kernel " << int(a[i]) << ", picked " << int(b[i]);
        }
      }
    }
}

// Every entry count from 0 to 70 and a few long ones (every remainder of the eight-entry step), random
// entries ending right before an inaccessible page, destinations with canary bytes after them: each
// entry gives the first pixel of the row kernel's output for it as a pair, and nothing past the last
// pixel is written.
TEST_F(Avx2Identity, PickedPixelsOverEveryCountRemainder) {
  std::mt19937 rng(48);
  std::vector<int> counts;
  for (int n = 0; n <= 70; ++n) counts.push_back(n);
  for (int n : {255, 256, 257, 511, 512, 513}) counts.push_back(n);
  for (const Twin& t : kYuv8)
    for (int n : counts) {
      SCOPED_TRACE(std::string(t.name) + " n=" + std::to_string(n));
      GuardedBytes entries(size_t(4) * size_t(n));
      for (size_t i = 0; i < entries.size(); ++i) entries.data()[i] = uint8_t(rng());
      const Bytes pairs(entries.data(), entries.data() + entries.size());
      const Bytes both = runPacked(t.sse, pairs, 2 * n, size_t(2 * t.bpp) * size_t(n));
      Bytes expect;
      for (int i = 0; i < n; ++i)
        expect.insert(expect.end(), both.begin() + 2 * t.bpp * i, both.begin() + 2 * t.bpp * i + t.bpp);
      Bytes got(expect.size() + kCanaryBytes, kCanary);
      t.picked(got.data(), entries.data(), n);
      ASSERT_TRUE(writtenExactly(got, expect));
    }
}

// Y0, Cb and Cr come from the first pixel of a pair and Y1 from the second: pairs of two equal pixels
// and pairs of two different ones over every (R, G, B) triple cover every sample of every pair.
TEST_F(Avx2Identity, RgbTo422OverEveryRgbTriple) {
  constexpr int kPixels = 1 << 16;  // one row per red value: every green and blue
  std::vector<uint8_t> src(size_t(4) * kPixels), a(size_t(2) * kPixels), b(a.size());
  for (const Twin& t : kRgbTo422) {
    SCOPED_TRACE(t.name);
    for (int shift = 0; shift < 2; ++shift)
      for (int r = 0; r < 256; ++r) {
        for (int i = 0; i < kPixels; ++i) {
          // With the shift, odd colours go to first pixels and even ones to second (an odd multiplier mod 2^16
          // permutes the colours), so over both passes every colour is a first and a second pixel.
          const int j = shift ? int((unsigned(i ^ 1) * 40503u) % unsigned(kPixels)) : i;
          for (int c = 0; c < 4; ++c) src[size_t(4) * i + c] = uint8_t(c == 0 ? r : c == 1 ? j >> 8 : c == 2 ? j : 255 - r);
        }
        t.sse(a.data(), src.data(), kPixels);
        t.avx2(b.data(), src.data(), kPixels);
        const bool wide = a == b && zukconv::cpuSimd() == zukconv::Simd::kAvx512;
        if (wide) {
          std::fill(b.begin(), b.end(), uint8_t(~a[0]));  // a kernel that writes nothing cannot pass
          t.avx512(b.data(), src.data(), kPixels);
        }
        if (a != b) {
          size_t i = 0;
          while (a[i] == b[i]) ++i;
          FAIL() << "byte 0 = " << r << ": first difference at destination byte " << i << ": SSE4.1 " << int(a[i])
                 << (wide ? ", AVX-512 " : ", AVX2 ") << int(b[i]);
        }
      }
  }
}

TEST_F(Avx2Identity, RgbTo422OverEveryWidthRemainder) {
  std::mt19937 rng(43);
  std::vector<int> widths;
  for (int n = 0; n <= 70; ++n) widths.push_back(n);
  for (int n : {1279, 1280, 1281, 1920}) widths.push_back(n);
  for (const Twin& t : kRgbTo422)
    for (int n : widths) {
      SCOPED_TRACE(std::string(t.name) + " n=" + std::to_string(n));
      Bytes src(size_t(4) * size_t(n));
      for (auto& v : src) v = uint8_t(rng());
      const size_t dstBytes = size_t(2) * size_t(n / 2 * 2);
      const Bytes a = runPacked(t.sse, src, n, dstBytes);
      const Bytes head(a.begin(), a.begin() + long(dstBytes));
      ASSERT_TRUE(writtenExactly(runPacked(t.avx2, src, n, dstBytes), head));
      if (zukconv::cpuSimd() == zukconv::Simd::kAvx512) {
        ASSERT_TRUE(writtenExactly(runPacked(t.avx512, src, n, dstBytes), head));
      }
      ASSERT_TRUE(writtenExactly(runPacked(t.entry, src, n, dstBytes), head));
    }
}

// 2vuy to v210 against the portable kernel the entry point ran before, partial last groups included.
TEST_F(Avx2Identity, TwoVuyToV210OverEveryWidthRemainder) {
  std::mt19937 rng(44);
  std::vector<int> widths;
  for (int n = 0; n <= 70; ++n) widths.push_back(n);
  for (int n : {1279, 1280, 1281, 1920, 3840}) widths.push_back(n);
  for (int n : widths) {
    SCOPED_TRACE("n=" + std::to_string(n));
    Bytes src(size_t(2) * size_t(n));
    for (auto& v : src) v = uint8_t(rng());
    const size_t dstBytes = size_t(16) * size_t(n / 6) + (n % 6 ? size_t(4) * size_t((2 * (n % 6) + 2) / 3) : 0);
    const Bytes a = runPacked(C_CbYCrY8_To_v210, src, n, dstBytes);
    const Bytes head(a.begin(), a.begin() + long(dstBytes));
    ASSERT_TRUE(writtenExactly(a, head));
    ASSERT_TRUE(writtenExactly(runPacked(AVX2_CbYCrY8_To_v210, src, n, dstBytes), head));
    ASSERT_TRUE(writtenExactly(runPacked(ZUKCONV_CbYCrY8_To_v210, src, n, dstBytes), head));
  }
}

// v210 to 8-bit RGB: the AVX2 kernels and the entry points against the SSE4.1 kernels they stand in for,
// byte for byte. Random words (the two unused top bits of every word set at random too), every width
// from 0 to 70 (every remainder of the six-pixel group and of the 24-pixel block), odd widths, 1920 and
// 3840; the source row ending right before an inaccessible page (a kernel reads exactly the groups that
// hold its pixels) or starting 1 to 3 bytes off its alignment, the destination written at 0 to 3 bytes
// off its alignment and nothing around it.
struct V210Twin {
  const char* name;
  ZUKCONV_PackedRoutine sse, avx2, entry;
  int bpp;
};
#define ZUK_V210_TWIN(STD, OUT, BPP) \
  {"v210_" #STD "_To_" #OUT, AMD64_v210_##STD##_To_##OUT, AVX2_v210_##STD##_To_##OUT, ZUKCONV_v210_##STD##_To_##OUT, BPP}
#define ZUK_V210_TWINS(STD)                                                                          \
  ZUK_V210_TWIN(STD, RGBA8, 4), ZUK_V210_TWIN(STD, BGRA8, 4), ZUK_V210_TWIN(STD, ARGB8, 4), \
      ZUK_V210_TWIN(STD, RGB8, 3), ZUK_V210_TWIN(STD, BGR8, 3)
const V210Twin kV210[] = {ZUK_V210_TWINS(601), ZUK_V210_TWINS(709)};

TEST_F(Avx2Identity, V210ToRgbOverEveryWidthAndAlignment) {
  std::mt19937 rng(210);
  std::vector<int> widths;
  for (int n = 0; n <= 70; ++n) widths.push_back(n);
  for (int n : {97, 1279, 1280, 1281, 1919, 1920, 1921, 3839, 3840}) widths.push_back(n);
  for (const V210Twin& t : kV210)
    for (int n : widths)
      for (int offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE(std::string(t.name) + " n=" + std::to_string(n) + " offset " + std::to_string(offset));
        const size_t srcBytes = size_t(16) * size_t((n + 5) / 6), dstBytes = size_t(t.bpp) * size_t(std::max(n, 0));
        GuardedBytes src(srcBytes + size_t(offset));  // the row, then `offset` bytes before the guard page
        for (size_t i = 0; i < src.size(); ++i) src.data()[i] = uint8_t(rng());
        Bytes expect(dstBytes + kCanaryBytes, kCanary);
        t.sse(expect.data(), src.data(), n);
        ASSERT_TRUE(writtenExactly(expect, Bytes(expect.begin(), expect.begin() + long(dstBytes))));
        expect.resize(dstBytes);
        for (ZUKCONV_PackedRoutine k : {t.avx2, t.entry}) {
          const int at = 3 - offset;  // destination bytes before the row
          Bytes got(size_t(at) + dstBytes + kCanaryBytes, kCanary);
          k(got.data() + at, src.data(), n);
          ASSERT_EQ(Bytes(got.begin(), got.begin() + at), Bytes(size_t(at), kCanary)) << "written before the row";
          ASSERT_TRUE(writtenExactly(Bytes(got.begin() + at, got.end()), expect));
        }
      }
}

// Source and destination sizes of a bilinear scale.
struct ScaleCase {
  int sw, sh, dw, dh;
};
std::string describe(const ScaleCase& c) {
  return std::to_string(c.sw) + "x" + std::to_string(c.sh) + " -> " + std::to_string(c.dw) + "x" + std::to_string(c.dh);
}

// Scales random images (or, with extremes, images of 0 and 255 only, the largest sums) with the SSE4.1
// kernel and with `twin`, every destination row and two past the end; rows must match byte for byte
// and nothing after a row may be written. The source ends where its last row does, right before an
// inaccessible page.
void expectSameScale(ZUKCONV_ScaleRoutine twin, const ScaleCase& c, std::mt19937& rng, bool extremes) {
  SCOPED_TRACE(describe(c) + (extremes ? " (0 and 255)" : ""));
  const int pitch = 4 * c.sw + 12;  // rows a little apart, as in images with padding
  GuardedBytes src(size_t(pitch) * size_t(c.sh - 1) + size_t(4) * size_t(c.sw));
  for (size_t i = 0; i < src.size(); ++i) src.data()[i] = extremes ? uint8_t(rng() & 1 ? 255 : 0) : uint8_t(rng());
  const size_t rowBytes = size_t(4) * size_t(c.dw);
  for (int y = 0; y < c.dh + 2; ++y) {
    Bytes a(rowBytes + kCanaryBytes, kCanary), b(a);
    AMD64_Scale_BGRA_to_BGRA_Bilinear(a.data(), y, c.dw, c.dh, src.data(), pitch, c.sw, c.sh);
    twin(b.data(), y, c.dw, c.dh, src.data(), pitch, c.sw, c.sh);
    ASSERT_TRUE(writtenExactly(b, Bytes(a.begin(), a.begin() + long(rowBytes)))) << "row " << y;
  }
}

// Sizes below 1 and negative rows write nothing.
void expectNothingWritten(ZUKCONV_ScaleRoutine twin) {
  Bytes none(kCanaryBytes, kCanary);
  const Bytes px(16, 7);
  twin(none.data(), 0, 0, 1, px.data(), 8, 2, 2);
  twin(none.data(), -1, 2, 1, px.data(), 8, 2, 2);
  twin(none.data(), 0, 2, 1, px.data(), 8, 0, 2);
  twin(none.data(), 0, 2, 0, px.data(), 8, 2, 2);
  twin(none.data(), 0, 2, 1, px.data(), 8, 2, 0);
  EXPECT_EQ(none, Bytes(kCanaryBytes, kCanary));
}

// The bilinear scaler on random images: down and up, widths with every remainder of the eight-pixel
// step, the last column and row clamped, row indices past the end; whole destination images compared.
TEST_F(Avx2Identity, BilinearScalerOverRandomImages) {
  std::mt19937 rng(41);
  std::vector<ScaleCase> cases = {{1920, 1080, 512, 288}, {1920, 1080, 1280, 720}, {1280, 720, 1920, 1080},
                                  {720, 486, 512, 288},   {3840, 2160, 512, 288},  {1, 1, 9, 3},
                                  {3, 2, 1, 1},           {17, 5, 23, 7},          {640, 480, 639, 479}};
  for (int dw = 1; dw <= 24; ++dw) cases.push_back({37 + dw, 9, dw, 4});
  for (const ScaleCase& c : cases) {
    expectSameScale(AVX2_Scale_BGRA_to_BGRA_Bilinear, c, rng, false);
    expectSameScale(ZUKCONV_Scale_BGRA_to_BGRA_Bilinear, c, rng, false);
  }
  expectNothingWritten(AVX2_Scale_BGRA_to_BGRA_Bilinear);
}

// The AVX-512 scaler takes four destination pixels a step from a 64-byte window of each source row, a
// 128-byte one where four pixels span more, one pixel at a time where they span more still, and packs
// sixteen pixels at once. Down and up by many factors, so windows of every kind and mixes of them;
// every destination width from 1 to 70 (every remainder of four and of sixteen); sources narrower than
// a window; odd sizes; layouts changing between calls.
TEST_F(Avx2Identity, Avx512BilinearScalerOverRandomImages) {
  if (zukconv::cpuSimd() != zukconv::Simd::kAvx512)
    GTEST_SKIP() << "this processor has no AVX-512 VBMI; the entry point keeps the AVX2 scaler";
  std::mt19937 rng(43);
  std::vector<ScaleCase> cases = {{1920, 1080, 512, 288}, {1920, 1080, 1280, 720}, {1280, 720, 1920, 1080},
                                  {3840, 2160, 512, 8},   {7680, 4, 512, 3},       {1000, 3, 40, 2},
                                  {4800, 3, 1000, 2},     {10200, 3, 1000, 2},      {1, 1, 9, 3},
                                  {3, 2, 1, 1},           {15, 3, 4, 2},           {16, 2, 70, 5},
                                  {17, 5, 23, 7},         {640, 480, 639, 479},    {33, 7, 3, 9}};
  // Factors from 12.5-fold down (past 128-byte windows) to 5-fold up.
  const double factors[] = {0.2, 0.37, 0.75, 1.0, 1.3, 2.7, 3.75, 4.6, 4.8, 5.2, 6.1, 8.0, 9.5, 10.2, 12.5};
  for (int dw = 1; dw <= 70; ++dw)
    for (double f : factors) {
      const int sw = std::max(1, int(dw * f + 0.5) + int(rng() % 3));
      cases.push_back({sw, 2 + int(rng() % 5), dw, 1 + int(rng() % 4)});
    }
  const ZUKCONV_ScaleRoutine twin = AVX512_Scale_BGRA_to_BGRA_Bilinear;
  for (size_t i = 0; i < cases.size(); ++i) {
    expectSameScale(twin, cases[i], rng, i % 3 == 2);
    if (HasFatalFailure()) return;
  }
  // The entry point chose it.
  for (const ScaleCase& c : {cases[0], cases[4]}) expectSameScale(ZUKCONV_Scale_BGRA_to_BGRA_Bilinear, c, rng, false);
  // Two width pairs in turn, row by row: each call must use the columns of its own widths.
  const ScaleCase pair[2] = {{200, 6, 50, 5}, {203, 6, 50, 5}};
  Bytes src(size_t(4) * 203 * 6);
  for (auto& v : src) v = uint8_t(rng());
  for (int y = 0; y < 5; ++y)
    for (const ScaleCase& c : pair) {
      SCOPED_TRACE(describe(c) + " in turn, row " + std::to_string(y));
      Bytes a(size_t(4) * 50), b(a);
      AMD64_Scale_BGRA_to_BGRA_Bilinear(a.data(), y, c.dw, c.dh, src.data(), 4 * c.sw, c.sw, c.sh);
      twin(b.data(), y, c.dw, c.dh, src.data(), 4 * c.sw, c.sw, c.sh);
      ASSERT_EQ(a, b);
    }
  expectNothingWritten(twin);
}

// The nearest-pixel scalers of 3- and 4-byte pixels: the SSE4.1 kernels, their AVX2 twins and the entry
// points against the portable scalers, byte for byte, on every destination row and two past the end,
// nothing written after a row, the source ending right before an inaccessible page (the last column of
// the last row is read without its neighbour), source rows a few bytes apart and destination rows 0 to 3
// bytes off their alignment. Down 12.5-fold to up 5-fold, every destination width from 1 to 70 (every
// remainder of the four- and eight-pixel steps), the preview sizes, 1920 and 3840, odd widths, and two
// width pairs in turn (each call uses the columns of its own widths).
void expectSameNearest(int bpp, ZUKCONV_ScaleRoutine reference, ZUKCONV_ScaleRoutine twin, const ScaleCase& c,
                       std::mt19937& rng) {
  SCOPED_TRACE(describe(c) + " at " + std::to_string(bpp) + " bytes");
  const int pitch = bpp * c.sw + 5;
  GuardedBytes src(size_t(pitch) * size_t(c.sh - 1) + size_t(bpp) * size_t(c.sw));
  for (size_t i = 0; i < src.size(); ++i) src.data()[i] = uint8_t(rng());
  const size_t rowBytes = size_t(bpp) * size_t(c.dw);
  for (int y = 0; y < c.dh + 2; ++y) {
    const int at = y % 4;  // the twin's destination row starts 0 to 3 bytes off its alignment
    Bytes a(rowBytes + kCanaryBytes, kCanary), b(size_t(at) + a.size(), kCanary);
    reference(a.data(), y, c.dw, c.dh, src.data(), pitch, c.sw, c.sh);
    twin(b.data() + at, y, c.dw, c.dh, src.data(), pitch, c.sw, c.sh);
    ASSERT_EQ(Bytes(b.begin(), b.begin() + at), Bytes(size_t(at), kCanary)) << "written before row " << y;
    ASSERT_TRUE(writtenExactly(Bytes(b.begin() + at, b.end()), Bytes(a.begin(), a.begin() + long(rowBytes))))
        << "row " << y;
  }
}

TEST(NearestIdentity, TwinsGiveThePortableBytes) {
  struct Kernels {
    int bpp;
    ZUKCONV_ScaleRoutine reference, sse, avx2, entry;
  };
  const Kernels kernels[] = {
      {3, C_Scale_BGR_to_BGR_NearestPixel, AMD64_Scale_BGR_to_BGR_NearestPixel, AVX2_Scale_BGR_to_BGR_NearestPixel,
       ZUKCONV_Scale_BGR_to_BGR_NearestPixel},
      {4, C_Scale_BGRA_to_BGRA_NearestPixel, AMD64_Scale_BGRA_to_BGRA_NearestPixel,
       AVX2_Scale_BGRA_to_BGRA_NearestPixel, ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel}};
  std::mt19937 rng(47);
  std::vector<ScaleCase> cases = {{1920, 1080, 512, 288}, {1920, 540, 256, 144}, {3840, 1080, 512, 288},
                                  {1280, 720, 1920, 1080}, {720, 243, 512, 288},  {1, 1, 9, 3},
                                  {3, 2, 1, 1},            {2, 2, 70, 3},         {17, 5, 23, 7},
                                  {1920, 3, 3840, 4},      {3840, 2, 3840, 2},    {3841, 3, 1921, 2}};
  const double factors[] = {0.2, 0.75, 1.3, 3.75, 7.5, 12.5};
  for (int dw = 1; dw <= 70; ++dw)
    for (double f : factors) {
      const int sw = std::max(1, int(dw * f + 0.5) + int(rng() % 3));
      cases.push_back({sw, 1 + int(rng() % 5), dw, 1 + int(rng() % 4)});
    }
  const bool withAvx2 = __builtin_cpu_supports("avx2");
  for (const Kernels& k : kernels) {
    for (const ScaleCase& c : cases) {
      expectSameNearest(k.bpp, k.reference, k.sse, c, rng);
      if (withAvx2) expectSameNearest(k.bpp, k.reference, k.avx2, c, rng);
      if (HasFatalFailure()) return;
    }
    for (const ScaleCase& c : {cases[0], cases[1], cases[20]}) expectSameNearest(k.bpp, k.reference, k.entry, c, rng);

    const ScaleCase pair[2] = {{200, 6, 50, 5}, {203, 6, 50, 5}};
    Bytes src(size_t(k.bpp) * 203 * 6);
    for (auto& v : src) v = uint8_t(rng());
    for (int y = 0; y < 5; ++y)
      for (const ScaleCase& c : pair) {
        SCOPED_TRACE(describe(c) + " in turn, row " + std::to_string(y));
        Bytes a(size_t(k.bpp) * 50), b(a), e(a);
        k.reference(a.data(), y, c.dw, c.dh, src.data(), k.bpp * c.sw, c.sw, c.sh);
        k.sse(b.data(), y, c.dw, c.dh, src.data(), k.bpp * c.sw, c.sw, c.sh);
        k.entry(e.data(), y, c.dw, c.dh, src.data(), k.bpp * c.sw, c.sw, c.sh);
        ASSERT_EQ(a, b);
        ASSERT_EQ(a, e);
      }
    expectNothingWritten(k.sse);
    if (withAvx2) expectNothingWritten(k.avx2);
  }
}

}  // namespace
