// The preview path's convert-and-scale: converting only the source rows the scaler reads (or only the
// pixels it picks) gives the same picture as converting the whole frame and then scaling it. How close:
// identical, 0 codes apart, for every conversion, scaler and size below; and it converts about two rows
// per destination row when shrinking instead of every source row.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "avx2/zukconv_avx2.h"
#include "portable/zukconv_portable.h"
#include "sse/zukconv_sse.h"
#include "test_util.h"
#include "zukconv_dispatch.h"

namespace {

using namespace zukconv_test;

struct Path {
  const char* name;
  ZUKCONV_PackedRoutine convert;
  ZUKCONV_ScaleRoutine scale;
  bool v210;  // source rows v210, else 2vuy
  int bpp;    // bytes per converted pixel
};
const Path kPaths[] = {
    {"2vuy 709 -> BGRA, bilinear", ZUKCONV_CbYCrY8_709_To_BGRA8, ZUKCONV_Scale_BGRA_to_BGRA_Bilinear, false, 4},
    {"2vuy 601 -> BGRA, nearest", ZUKCONV_CbYCrY8_601_To_BGRA8, ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel, false, 4},
    {"2vuy 709 -> BGR, bilinear", ZUKCONV_CbYCrY8_709_To_BGR8, ZUKCONV_Scale_BGR_to_BGR_Bilinear, false, 3},
    {"2vuy 601 -> RGB, nearest", ZUKCONV_CbYCrY8_601_To_RGB8, ZUKCONV_Scale_BGR_to_BGR_NearestPixel, false, 3},
    {"2vuy 709 -> RGB, nearest", ZUKCONV_CbYCrY8_709_To_RGB8, ZUKCONV_Scale_BGR_to_BGR_NearestPixel, false, 3},
    {"2vuy 709 -> ARGB, nearest", ZUKCONV_CbYCrY8_709_To_ARGB8, ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel, false, 4},
    {"yuvs 709 -> BGR, nearest", ZUKCONV_YCbYCr8_709_To_BGR8, ZUKCONV_Scale_BGR_to_BGR_NearestPixel, false, 3},
    {"v210 709 -> BGRA, bilinear", ZUKCONV_v210_709_To_BGRA8, ZUKCONV_Scale_BGRA_to_BGRA_Bilinear, true, 4},
    {"v210 709 -> ARGB, nearest", ZUKCONV_v210_709_To_ARGB8, ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel, true, 4},
};

struct Size {
  int sw, sh, dw, dh;
};
const Size kSizes[] = {{1920, 1080, 512, 288}, {720, 486, 512, 288}, {1280, 720, 320, 180}, {96, 54, 160, 90},
                       {12, 7, 5, 3},          {18, 1, 6, 4},        {6, 9, 6, 9},         {1920, 540, 256, 144},
                       {720, 243, 257, 145}, {20, 4, 10, 9},       {22, 3, 11, 2},
                       {30, 5, 1, 1},          {14, 2, 3, 5}};

int sourceRowBytes(bool v210, int w) { return v210 ? (w + 47) / 48 * 128 : 2 * w; }

// The reference: every source row converted, then scaled row by row.
void convertThenScale(ZUKCONV_PackedRoutine convert, ZUKCONV_ScaleRoutine scale, int bpp, uint8_t* dst, int dstPitch,
                      const uint8_t* src, long srcPitch, const Size& s) {
  const int workPitch = bpp * s.sw;
  Bytes work(size_t(workPitch) * s.sh);
  for (int r = 0; r < s.sh; ++r) convert(work.data() + size_t(workPitch) * r, src + srcPitch * r, s.sw);
  for (int y = 0; y < s.dh; ++y) scale(dst + long(dstPitch) * y, y, s.dw, s.dh, work.data(), workPitch, s.sw, s.sh);
}

// Counts the work rows a conversion wrote: rows still holding the fill byte everywhere were not.
int rowsWritten(const Bytes& work, int pitch, int rows) {
  int n = 0;
  for (int r = 0; r < rows; ++r) {
    const auto b = work.begin() + long(r) * pitch;
    n += std::any_of(b, b + pitch, [](uint8_t v) { return v != kCanary; }) ? 1 : 0;
  }
  return n;
}

TEST(ZukConvConvertAndScale, SamePictureAsConvertingEveryRowFirst) {
  initOnce();
  std::mt19937 rng(42);
  for (const Path& p : kPaths)
    for (const Size& s : kSizes) {
      SCOPED_TRACE(std::string(p.name) + " " + std::to_string(s.sw) + "x" + std::to_string(s.sh) + " -> " +
                   std::to_string(s.dw) + "x" + std::to_string(s.dh));
      const int srcPitch = sourceRowBytes(p.v210, s.sw), workPitch = p.bpp * s.sw + 8, dstPitch = p.bpp * s.dw;
      Bytes src(size_t(srcPitch) * s.sh);
      for (auto& v : src) v = uint8_t(p.v210 ? rng() : 16 + rng() % 220);
      if (p.v210)  // keep the two top bits of every word clear, as cards write them
        for (size_t i = 3; i < src.size(); i += 4) src[i] &= 0x3F;

      Bytes expect(size_t(dstPitch) * s.dh, 0);
      convertThenScale(p.convert, p.scale, p.bpp, expect.data(), dstPitch, src.data(), srcPitch, s);

      Bytes work(size_t(workPitch) * s.sh, kCanary), got(size_t(dstPitch) * s.dh, 0);
      ZUKCONV_Frame_ConvertAndScale(p.convert, p.scale, got.data(), dstPitch, s.dw, s.dh, src.data(), srcPitch, s.sw,
                                    s.sh, work.data(), workPitch);
      int maxDiff = 0;
      for (size_t i = 0; i < got.size(); ++i) maxDiff = std::max(maxDiff, std::abs(int(got[i]) - int(expect[i])));
      EXPECT_EQ(maxDiff, 0) << "codes apart from convert-then-scale";
      // Shrinking reads at most two source rows per destination row (one for nearest pixel). An 8-bit
      // 4:2:2 picture at least halved in width by nearest pixel converts only the pairs picked, in
      // two rows of scratch.
      const int written = rowsWritten(work, workPitch, s.sh);
      EXPECT_LE(written, std::min(s.sh, 2 * s.dh));
      const bool bilinear = std::string(p.name).find("bilinear") != std::string::npos;
      const bool pairs = !bilinear && !p.v210 && s.sw % 2 == 0 && 2 * s.dw <= s.sw && s.sh >= 2;
      if (pairs) {
        EXPECT_LE(written, 2);
      } else if (s.sh == 1080) {
        EXPECT_EQ(written, bilinear ? 2 * s.dh : s.dh);
      }
    }
}

// Every 8-bit 4:2:2 to RGB conversion with a nearest-pixel scaler of its pixel size that at least halves
// the width, where only the picked pixels are converted (with AVX2, straight into the destination, from
// one row of scratch): the same picture as converting every row first. Sources of random bytes ending
// right before an inaccessible page; rows a little apart, two rows apart (one field of a frame, as the
// service reads it) or walking upwards; destination rows with canary bytes after them, which must stay.
// Destination widths 1 to 17 (every remainder of the eight-pixel step, odd ones), exactly half the
// source width, more than 32 times narrower (pairs in every other cache line or fewer), taller than
// the source (rows repeated), the preview sizes.
struct Pairwise {
  const char* name;
  ZUKCONV_PackedRoutine convert;
  int bpp;
};
#define ZUK_PAIRWISE_ONE(SRC, STD, OUT, BPP) {#SRC "_" #STD "_To_" #OUT, ZUKCONV_##SRC##_##STD##_To_##OUT, BPP}
#define ZUK_PAIRWISE(SRC, STD)                                                                        \
  ZUK_PAIRWISE_ONE(SRC, STD, RGB8, 3), ZUK_PAIRWISE_ONE(SRC, STD, BGR8, 3), ZUK_PAIRWISE_ONE(SRC, STD, RGBA8, 4), \
      ZUK_PAIRWISE_ONE(SRC, STD, BGRA8, 4), ZUK_PAIRWISE_ONE(SRC, STD, ARGB8, 4)
const Pairwise kPairwise[] = {ZUK_PAIRWISE(CbYCrY8, 601), ZUK_PAIRWISE(CbYCrY8, 709), ZUK_PAIRWISE(YCbYCr8, 601),
                              ZUK_PAIRWISE(YCbYCr8, 709)};
#undef ZUK_PAIRWISE
#undef ZUK_PAIRWISE_ONE

enum Rows { kPadded, kField, kUpwards };
struct PickedSize {
  Size size;
  Rows rows;
};
std::vector<PickedSize> pickedSizes() {
  std::vector<PickedSize> v = {{{1920, 1080, 256, 144}, kPadded}, {{1920, 540, 512, 288}, kField},
                               {{1920, 540, 256, 144}, kUpwards},  {{720, 243, 257, 145}, kField},
                               {{1920, 6, 7, 3}, kPadded},         {{1920, 4, 29, 5}, kUpwards},
                               {{16, 2, 8, 2}, kPadded},           {{18, 3, 9, 7}, kField},
                               {{510, 2, 255, 1}, kPadded}};
  for (int dw = 1; dw <= 17; ++dw)
    v.push_back({{2 * dw + 2 * (dw % 3), 2 + dw % 4, dw, 1 + dw % 5}, Rows(dw % 3)});
  return v;
}

TEST(ZukConvConvertAndScale, PickedPixelsGiveTheConvertThenScalePicture) {
  initOnce();
  std::vector<ZUKCONV_ScaleRoutine> nearest[2] = {
      {ZUKCONV_Scale_BGR_to_BGR_NearestPixel, C_Scale_BGR_to_BGR_NearestPixel, AMD64_Scale_BGR_to_BGR_NearestPixel},
      {ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel, C_Scale_BGRA_to_BGRA_NearestPixel,
       AMD64_Scale_BGRA_to_BGRA_NearestPixel}};
  if (zukconv::cpuHasAvx2()) {
    nearest[0].push_back(AVX2_Scale_BGR_to_BGR_NearestPixel);
    nearest[1].push_back(AVX2_Scale_BGRA_to_BGRA_NearestPixel);
  }
  std::mt19937 rng(49);
  int turn = 0;
  for (const PickedSize& c : pickedSizes()) {
    const Size& s = c.size;
    const long rowBytes = 2L * s.sw, gap = c.rows == kField ? rowBytes : 6;
    GuardedBytes frame(size_t(rowBytes + gap) * size_t(s.sh - 1) + size_t(rowBytes));
    for (size_t i = 0; i < frame.size(); ++i) frame.data()[i] = uint8_t(rng());
    const long srcPitch = c.rows == kUpwards ? -(rowBytes + gap) : rowBytes + gap;
    const uint8_t* src = c.rows == kUpwards ? frame.data() + frame.size() - rowBytes : frame.data();
    for (const Pairwise& p : kPairwise) {
      const ZUKCONV_ScaleRoutine scale = nearest[p.bpp - 3][size_t(turn++) % nearest[p.bpp - 3].size()];
      SCOPED_TRACE(std::string(p.name) + " " + std::to_string(s.sw) + "x" + std::to_string(s.sh) + " -> " +
                   std::to_string(s.dw) + "x" + std::to_string(s.dh) + " source pitch " + std::to_string(srcPitch));
      const int dstPitch = p.bpp * s.dw + 5, workPitch = p.bpp * s.sw;
      Bytes expect(size_t(dstPitch) * s.dh + kCanaryBytes, kCanary), got(expect);
      convertThenScale(p.convert, scale, p.bpp, expect.data(), dstPitch, src, srcPitch, s);
      Bytes work(size_t(workPitch) * s.sh, kCanary);
      ZUKCONV_Frame_ConvertAndScale(p.convert, scale, got.data(), dstPitch, s.dw, s.dh, src, int(srcPitch), s.sw,
                                    s.sh, work.data(), workPitch);
      if (got != expect) {
        size_t i = 0;
        while (got[i] == expect[i]) ++i;
        FAIL() << "first difference at byte " << i << " (row " << i / size_t(dstPitch) << ", byte "
               << i % size_t(dstPitch) << "): " << int(got[i]) << ", convert-then-scale " << int(expect[i]);
      }
      // With AVX2 the picked pixels go straight into the destination: only the gather's row of scratch.
      EXPECT_EQ(rowsWritten(work, workPitch, s.sh), zukconv::cpuHasAvx2() ? 1 : 2);
    }
  }
}

// A scale routine the library does not know may read any row: every row is converted.
void copyFirstRowScaler(void* dst, int, int dw, int, const void* src, int, int, int) {
  std::copy_n(static_cast<const uint8_t*>(src), 4 * dw, static_cast<uint8_t*>(dst));
}

TEST(ZukConvConvertAndScale, OtherScalersGetEveryRowAndNothingHappensForEmptySizes) {
  initOnce();
  const int sw = 8, sh = 6, pitch = 4 * sw;
  Bytes src(size_t(2 * sw) * sh, 128), work(size_t(pitch) * sh, kCanary), dst(size_t(4 * 2) * 2, 0);
  ZUKCONV_Frame_ConvertAndScale(ZUKCONV_CbYCrY8_709_To_BGRA8, copyFirstRowScaler, dst.data(), 8, 2, 2, src.data(),
                                2 * sw, sw, sh, work.data(), pitch);
  EXPECT_EQ(rowsWritten(work, pitch, sh), sh);

  Bytes untouched(work.size(), kCanary), none(dst.size(), 0);
  work = untouched;
  dst = none;
  for (const Size& s : {Size{0, 6, 2, 2}, Size{8, 0, 2, 2}, Size{8, 6, 0, 2}, Size{8, 6, 2, 0}})
    ZUKCONV_Frame_ConvertAndScale(ZUKCONV_CbYCrY8_709_To_BGRA8, ZUKCONV_Scale_BGRA_to_BGRA_Bilinear, dst.data(), 8,
                                  s.dw, s.dh, src.data(), 2 * sw, s.sw, s.sh, work.data(), pitch);
  EXPECT_EQ(work, untouched);
  EXPECT_EQ(dst, none);
}

}  // namespace
