// zuk::ImageConvert: BT.601/709 choice, direct same-size conversion, block copies, resizing through the
// work image, the FFmpeg path present and absent, field mode, and guard bytes after every target row.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "imageconvert.h"
#include "zukconv.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr unsigned char kGuard = 0xA5;
constexpr int kGuardBytes = 12;

// A 2vuy picture with random content, rows `pitch` bytes apart.
Bytes random2vuy(int w, int h, int pitch, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(static_cast<size_t>(pitch) * h);
  for (auto& x : b) x = static_cast<unsigned char>(rng());
  (void)w;
  return b;
}

// A target buffer of h rows of rowBytes + guard bytes.
Bytes guarded(int rowBytes, int h) { return Bytes(static_cast<size_t>(rowBytes + kGuardBytes) * h, kGuard); }

::testing::AssertionResult guardsIntact(const Bytes& b, int rowBytes, int h) {
  const int pitch = rowBytes + kGuardBytes;
  for (int y = 0; y < h; ++y)
    for (int i = rowBytes; i < pitch; ++i)
      if (b[static_cast<size_t>(y) * pitch + i] != kGuard)
        return ::testing::AssertionFailure() << "guard byte " << i << " of row " << y << " written";
  return ::testing::AssertionSuccess();
}

// Converter without FFmpeg (no directories searched).
zuk::ImageConvert* libraryOnly(zuk::ImageConvert::ScaleQuality q) {
  return new zuk::ImageConvert(q, {"/no/such/ffmpeg/dir"}, false);
}

TEST(ImageConvertTables, FourccsAndFormats) {
  EXPECT_EQ(zuk::sanitizeFourcc(24), zuk::fourcc("rgb "));
  EXPECT_EQ(zuk::sanitizeFourcc(32), zuk::fourcc("ARGB"));
  EXPECT_EQ(zuk::sanitizeFourcc(zuk::fourcc("UYVY")), zuk::fourcc("2vuy"));
  EXPECT_EQ(zuk::sanitizeFourcc(zuk::fourcc("yuvs")), zuk::fourcc("YUY2"));
  EXPECT_EQ(zuk::sanitizeFourcc(zuk::fourcc("bgr ")), zuk::fourcc("24BG"));
  EXPECT_EQ(zuk::sanitizeFourcc(zuk::fourcc("abcd")), zuk::fourcc("abcd"));
  // The FFmpeg formats by name: "ARGB" and "BGRA" are the padded layouts (libavutil 56 numbers them
  // 120 and 123), "b48r" is 16-bit little-endian RGB (35).
  const std::pair<unsigned int, AVPixelFormat> ffmpegFormats[] = {
      {zuk::fourcc("YUY2"), AV_PIX_FMT_YUYV422}, {zuk::fourcc("rgb "), AV_PIX_FMT_RGB24}, {zuk::fourcc("24BG"), AV_PIX_FMT_BGR24},
      {zuk::fourcc("2vuy"), AV_PIX_FMT_UYVY422}, {zuk::fourcc("b48r"), AV_PIX_FMT_RGB48LE}, {zuk::fourcc("ARGB"), AV_PIX_FMT_0RGB},
      {zuk::fourcc("BGRA"), AV_PIX_FMT_BGR0},    {zuk::fourcc("v210"), AV_PIX_FMT_NONE},    {zuk::fourcc("RGBA"), AV_PIX_FMT_NONE},
      {zuk::fourcc("UYVY"), AV_PIX_FMT_NONE}};
  for (const auto& f : ffmpegFormats)
    EXPECT_EQ(zuk::ffmpegAvPixelFormatForFourcc(f.first), f.second) << std::hex << f.first;
  EXPECT_EQ(zuk::zukPixelFormatForFourcc(zuk::fourcc("ARGB")), ZUK_PixelFormat_8BitRGBA);
  EXPECT_EQ(zuk::kdr7PixelFormatForFourcc(zuk::fourcc("RGBA")), KDR7_FBF_ABGR);
  EXPECT_EQ(zuk::kdr7PixelFormatForFourcc(zuk::fourcc("xxxx")), KDR7_FBF_INVALID);
  const int expected[41] = {32, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  32, 11, 12, 14 - 1, 14, 15, 26, 17, 18, 19,
                            20, 32, 32, 16, 32, 32, 32, 32, 32, 32, 24, 25, 32, 32, 10, 32, 32, 32, 26, 27};
  for (int f = 0; f <= 40; ++f)
    EXPECT_EQ(zuk::kdr7FbfFromZukPixelFormat(static_cast<ZUK_PixelFormat>(f)), expected[f]) << f;
  EXPECT_EQ(zuk::kdr7FbfFromZukPixelFormat(static_cast<ZUK_PixelFormat>(41)), 32);
  EXPECT_EQ(zuk::sseConvertFunction(zuk::fourcc("2vuy"), zuk::fourcc("BGRA"), false), ZUKCONV_CbYCrY8_601_To_BGRA8);
  EXPECT_EQ(zuk::sseConvertFunction(zuk::fourcc("v210"), zuk::fourcc("24BG"), true), ZUKCONV_v210_709_To_BGR8);
  EXPECT_EQ(zuk::sseConvertFunction(zuk::fourcc("v210"), zuk::fourcc("YUY2"), true), nullptr);
  EXPECT_EQ(zuk::sseConvertFunction(zuk::fourcc("BGRA"), zuk::fourcc("BGRA"), true), zuk::C_SAME_to_SAME);
}

// Same size: one routine call per source row straight into the target; 625 rows BT.601, 626 BT.709.
TEST(ImageConvert, MatrixByHeightAndDirectWrites) {
  std::unique_ptr<zuk::ImageConvert> conv(libraryOnly(zuk::ImageConvert::Fast));
  for (int h : {625, 626}) {
    const int w = 20, srcPitch = 2 * w + 8, rowBytes = 4 * w;
    Bytes src = random2vuy(w, h, srcPitch, static_cast<unsigned>(h));
    Bytes dst = guarded(rowBytes, h);
    zuk::Image s(w, h, srcPitch, zuk::fourcc("UYVY"), zuk::Image::Progressive, src.data());
    zuk::Image t(w, h, rowBytes + kGuardBytes, zuk::fourcc("BGRA"), zuk::Image::Progressive, dst.data());
    ASSERT_TRUE(conv->convert(s, t, false));
    EXPECT_TRUE(guardsIntact(dst, rowBytes, h));
    auto routine = h > 625 ? ZUKCONV_CbYCrY8_709_To_BGRA8 : ZUKCONV_CbYCrY8_601_To_BGRA8;
    for (int y : {0, h / 2, h - 1}) {
      Bytes row(rowBytes);
      routine(row.data(), src.data() + static_cast<size_t>(y) * srcPitch, w);
      EXPECT_TRUE(std::equal(row.begin(), row.end(), dst.begin() + static_cast<long>(y) * (rowBytes + kGuardBytes)))
          << "height " << h << " row " << y;
    }
  }
}

TEST(ImageConvert, EqualCodesCopyRowByRowWithEachSidesLength) {
  std::unique_ptr<zuk::ImageConvert> conv(libraryOnly(zuk::ImageConvert::Fast));
  const int w = 8, h = 5;
  Bytes src(static_cast<size_t>(40) * h);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<unsigned char>(i);
  // The target's rows (36 bytes) are shorter than the source's (40): exact-size heap buffer, so a
  // one-block copy of height x 40 bytes would overrun it.
  Bytes dst(static_cast<size_t>(36) * h, 0);
  zuk::Image s(w, h, 40, zuk::fourcc("BGRA"), zuk::Image::Progressive, src.data());
  zuk::Image t(w, h, 36, zuk::fourcc("bgrA"), zuk::Image::Progressive, dst.data());
  ASSERT_TRUE(conv->convert(s, t, false));
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < 36; ++i) ASSERT_EQ(dst[static_cast<size_t>(y) * 36 + i], src[y * 40 + i]);
  // Longer target rows: each row gets the source's 40 bytes, the rest stays.
  Bytes wide = guarded(40, h);
  zuk::Image tw(w, h, 40 + kGuardBytes, zuk::fourcc("BGRA"), zuk::Image::Progressive, wide.data());
  ASSERT_TRUE(conv->convert(s, tw, false));
  EXPECT_TRUE(guardsIntact(wide, 40, h));
}

TEST(ImageConvert, ResizeThroughTheWorkImage) {
  for (auto [quality, target, bpp] : {std::tuple{zuk::ImageConvert::Fast, "BGRA", 4},
                                      std::tuple{zuk::ImageConvert::Bilinear, "ARGB", 4},
                                      std::tuple{zuk::ImageConvert::Fast, "rgb ", 3},
                                      std::tuple{zuk::ImageConvert::Bicubic, "24BG", 3}}) {
    std::unique_ptr<zuk::ImageConvert> conv(libraryOnly(quality));
    const int sw = 24, sh = 10, tw = 37, th = 23, rowBytes = tw * bpp;
    Bytes src = random2vuy(sw, sh, 2 * sw, 5);
    Bytes dst = guarded(rowBytes, th);
    zuk::Image s(sw, sh, 2 * sw, zuk::fourcc("2vuy"), zuk::Image::Progressive, src.data());
    const unsigned code = zuk::fourcc(*reinterpret_cast<const char(*)[5]>(target));
    zuk::Image t(tw, th, rowBytes + kGuardBytes, code, zuk::Image::Progressive, dst.data());
    ASSERT_TRUE(conv->convert(s, t, true)) << target;  // FFmpeg allowed but absent
    EXPECT_TRUE(guardsIntact(dst, rowBytes, th)) << target;
    // Expected: the source converted at its size, then every target row scaled from it.
    const auto routine = zuk::sseConvertFunction(zuk::fourcc("2vuy"), zuk::sanitizeFourcc(code), false);
    const int workRow = sw * ((rowBytes + kGuardBytes) / tw);
    Bytes work(static_cast<size_t>(workRow) * sh);
    for (int y = 0; y < sh; ++y) routine(work.data() + y * workRow, src.data() + y * 2 * sw, sw);
    ZUKCONV_ScaleRoutine scaler =
        bpp == 3 ? (quality == zuk::ImageConvert::Fast ? ZUKCONV_Scale_BGR_to_BGR_NearestPixel
                                                       : ZUKCONV_Scale_BGR_to_BGR_Bilinear)
                 : (quality == zuk::ImageConvert::Fast ? ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel
                                                       : ZUKCONV_Scale_BGRA_to_BGRA_Bilinear);
    for (int y = 0; y < th; ++y) {
      Bytes row(rowBytes);
      scaler(row.data(), y, tw, th, work.data(), workRow, sw, sh);
      ASSERT_TRUE(std::equal(row.begin(), row.end(), dst.begin() + static_cast<long>(y) * (rowBytes + kGuardBytes)))
          << target << " row " << y;
    }
    EXPECT_EQ(conv->workImage().width(), sw);
  }
}

// Previews shrink the picture: the library path converts only the source rows its scaler reads. The
// preview is the same picture as converting the whole frame and then scaling it: 0 codes apart.
TEST(ImageConvert, PreviewShrinkIsTheSamePictureAsConvertThenScale) {
  for (auto [quality, source, sw, sh] : {std::tuple{zuk::ImageConvert::Bilinear, "2vuy", 1920, 1080},
                                         std::tuple{zuk::ImageConvert::Fast, "2vuy", 1920, 1080},
                                         std::tuple{zuk::ImageConvert::Bilinear, "v210", 1920, 1080},
                                         std::tuple{zuk::ImageConvert::Fast, "v210", 720, 486}}) {
    std::unique_ptr<zuk::ImageConvert> conv(libraryOnly(quality));
    const unsigned scode = zuk::fourcc(*reinterpret_cast<const char(*)[5]>(source));
    const bool v210 = scode == zuk::fourcc("v210");
    const int srcRow = v210 ? (sw + 47) / 48 * 128 : 2 * sw, tw = 512, th = 288, rowBytes = 4 * tw;
    Bytes src = random2vuy(sw, sh, srcRow, 9);
    Bytes dst = guarded(rowBytes, th);
    zuk::Image s(sw, sh, srcRow, scode, zuk::Image::Progressive, src.data());
    zuk::Image t(tw, th, rowBytes + kGuardBytes, zuk::fourcc("BGRA"), zuk::Image::Progressive, dst.data());
    ASSERT_TRUE(conv->convert(s, t, false)) << source;
    EXPECT_TRUE(guardsIntact(dst, rowBytes, th));

    const auto routine = zuk::sseConvertFunction(scode, zuk::fourcc("BGRA"), sh > 625);
    const int workRow = 4 * sw;
    Bytes work(static_cast<size_t>(workRow) * sh);
    for (int y = 0; y < sh; ++y) routine(work.data() + static_cast<size_t>(y) * workRow, src.data() + static_cast<size_t>(y) * srcRow, sw);
    const ZUKCONV_ScaleRoutine scaler = quality == zuk::ImageConvert::Fast ? ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel
                                                                           : ZUKCONV_Scale_BGRA_to_BGRA_Bilinear;
    int maxDiff = 0;
    for (int y = 0; y < th; ++y) {
      Bytes row(rowBytes);
      scaler(row.data(), y, tw, th, work.data(), workRow, sw, sh);
      for (int i = 0; i < rowBytes; ++i)
        maxDiff = std::max(maxDiff, std::abs(int(row[i]) - int(dst[static_cast<size_t>(y) * (rowBytes + kGuardBytes) + i])));
    }
    EXPECT_EQ(maxDiff, 0) << source << ": codes apart from convert-then-scale";
  }
}

TEST(ImageConvert, RefusedConversionsWriteNothing) {
  std::unique_ptr<zuk::ImageConvert> conv(libraryOnly(zuk::ImageConvert::Fast));
  Bytes src(64 * 4, 1), dst(64 * 8, kGuard);
  zuk::Image v210(6, 4, 64, zuk::fourcc("v210"), zuk::Image::Progressive, src.data());
  zuk::Image yuy2(6, 4, 12, zuk::fourcc("YUY2"), zuk::Image::Progressive, dst.data());
  EXPECT_FALSE(conv->convert(v210, yuy2, true));
  EXPECT_FALSE(conv->convert(v210, yuy2, false));
  zuk::Image bgra(8, 4, 32, zuk::fourcc("BGRA"), zuk::Image::Progressive, src.data());
  zuk::Image uyvy(8, 4, 16, zuk::fourcc("2vuy"), zuk::Image::Progressive, dst.data());
  EXPECT_FALSE(conv->convert(bgra, uyvy, false));
  EXPECT_FALSE(conv->convert(bgra, uyvy, true)) << "FFmpeg absent";
  // A size change of 2-byte pixels has no row scaler.
  zuk::Image small(4, 2, 8, zuk::fourcc("2vuy"), zuk::Image::Progressive, src.data());
  EXPECT_FALSE(conv->convert(small, uyvy, false));
  // Rows too short for the converted pixels.
  zuk::Image uyvySrc(8, 4, 16, zuk::fourcc("2vuy"), zuk::Image::Progressive, src.data());
  zuk::Image shortRows(8, 4, 20, zuk::fourcc("BGRA"), zuk::Image::Progressive, dst.data());
  EXPECT_FALSE(conv->convert(uyvySrc, shortRows, false));
  // An odd width needs its last 4:2:2 pair whole in the source row.
  zuk::Image oddShort(7, 4, 14, zuk::fourcc("2vuy"), zuk::Image::Progressive, src.data());
  zuk::Image oddTarget(7, 4, 28, zuk::fourcc("BGRA"), zuk::Image::Progressive, dst.data());
  EXPECT_FALSE(conv->convert(oddShort, oddTarget, false));
  zuk::Image empty(0, 4, 16, zuk::fourcc("2vuy"), zuk::Image::Progressive, src.data());
  EXPECT_FALSE(conv->convert(empty, shortRows, false));
  for (unsigned char b : dst) ASSERT_EQ(b, kGuard);
}

bool ffmpegHere() {
  zuk::FFMPEG ff({}, true);
  return ff.libsLoaded();
}

TEST(ImageConvertFfmpeg, PathChoiceWithAndWithoutFfmpeg) {
  if (!ffmpegHere()) GTEST_SKIP() << "FFmpeg runtime libraries not installed";
  zuk::ImageConvert conv(zuk::ImageConvert::Bilinear);
  ASSERT_TRUE(conv.ffmpegAvailable());
  const int w = 32, h = 16;
  Bytes bgraPixels(static_cast<size_t>(w) * 4 * h);
  for (size_t i = 0; i < bgraPixels.size(); ++i) bgraPixels[i] = static_cast<unsigned char>(i * 13);
  zuk::Image bgra(w, h, w * 4, zuk::fourcc("BGRA"), zuk::Image::Progressive, bgraPixels.data());
  Bytes out = guarded(2 * w, h);
  zuk::Image uyvy(w, h, 2 * w + kGuardBytes, zuk::fourcc("2vuy"), zuk::Image::Progressive, out.data());
  EXPECT_TRUE(conv.convert(bgra, uyvy, true)) << "libswscale converts BGRA to 2vuy";
  EXPECT_TRUE(guardsIntact(out, 2 * w, h));
  EXPECT_FALSE(conv.convert(bgra, uyvy, false)) << "the conversion library has no BGRA to 2vuy";
  // 2vuy to BGRA at another size through libswscale, into an own-buffer target.
  Bytes src = random2vuy(w, h, 2 * w, 3);
  zuk::Image s(w, h, 2 * w, zuk::fourcc("2vuy"), zuk::Image::Progressive, src.data());
  zuk::Image t(48, 20, 48 * 4, zuk::fourcc("BGRA"), zuk::Image::Progressive, nullptr);
  ASSERT_TRUE(conv.convert(s, t, true));
  EXPECT_EQ(t.bytesPerRow(), 48 * 4);
  // v210 source: rows to the target layout in the work image, then libswscale resizes.
  Bytes v210(static_cast<size_t>(128) * 12, 0);
  for (size_t i = 0; i < v210.size(); i += 4) {
    const uint32_t word = 512u | (940u << 10) | (512u << 20);
    std::memcpy(&v210[i], &word, 4);
  }
  zuk::Image vs(48, 12, 128, zuk::fourcc("v210"), zuk::Image::Progressive, v210.data());
  Bytes rgbOut = guarded(24 * 3, 6);
  zuk::Image vt(24, 6, 24 * 3 + kGuardBytes, zuk::fourcc("rgb "), zuk::Image::Progressive, rgbOut.data());
  ASSERT_TRUE(conv.convert(vs, vt, true));
  EXPECT_TRUE(guardsIntact(rgbOut, 24 * 3, 6));
  EXPECT_EQ(conv.workImage().width(), 48);
}

// libswscale takes "ARGB" and "BGRA" as padded layouts, and its conversions between them move the
// fourth byte with its pixel: a key that is not opaque (or padding that is not 0xFF) is neither dropped
// nor replaced, at the same size or another. From a layout without alpha the fourth byte is 255.
TEST(ImageConvertFfmpeg, FourthByteOfFourByteRgbMovesWithItsPixel) {
  if (!ffmpegHere()) GTEST_SKIP() << "FFmpeg runtime libraries not installed";
  const int w = 32, h = 16, tw = 48, th = 20;
  struct Case {
    unsigned int source;
    unsigned int target;
    int order[4];  // target byte k = source byte order[k]
  } cases[] = {{zuk::fourcc("BGRA"), zuk::fourcc("ARGB"), {3, 2, 1, 0}},
               {zuk::fourcc("ARGB"), zuk::fourcc("BGRA"), {3, 2, 1, 0}}};
  for (const Case& c : cases) {
    const int srcPad = c.source == zuk::fourcc("BGRA") ? 3 : 0;
    const int dstPad = c.target == zuk::fourcc("BGRA") ? 3 : 0;
    for (unsigned char pad : {0x00, 0x40, 0xFF}) {
      Bytes pixels(static_cast<size_t>(w) * 4 * h);
      for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<int>(i % 4) == srcPad ? pad : static_cast<unsigned char>(i * 13 + i / 97);
      zuk::ImageConvert conv(zuk::ImageConvert::Bilinear);
      zuk::Image s(w, h, w * 4, c.source, zuk::Image::Progressive, pixels.data());
      Bytes same = guarded(w * 4, h);
      zuk::Image t(w, h, w * 4 + kGuardBytes, c.target, zuk::Image::Progressive, same.data());
      ASSERT_TRUE(conv.convert(s, t, true));
      EXPECT_TRUE(guardsIntact(same, w * 4, h));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int k = 0; k < 4; ++k)
            ASSERT_EQ(same[static_cast<size_t>(y) * (w * 4 + kGuardBytes) + 4 * x + k],
                      pixels[static_cast<size_t>(y) * w * 4 + 4 * x + c.order[k]])
                << std::hex << c.source << " pad " << int(pad) << " pixel " << x << "," << y << " byte " << k;
      Bytes other = guarded(tw * 4, th);
      zuk::Image r(tw, th, tw * 4 + kGuardBytes, c.target, zuk::Image::Progressive, other.data());
      ASSERT_TRUE(conv.convert(s, r, true));
      EXPECT_TRUE(guardsIntact(other, tw * 4, th));
      for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
          ASSERT_EQ(other[static_cast<size_t>(y) * (tw * 4 + kGuardBytes) + 4 * x + dstPad], pad)
              << std::hex << c.source << " resized, pixel " << x << "," << y;
    }
  }
  // From 2vuy (no alpha) at another size: opaque.
  Bytes src = random2vuy(w, h, 2 * w, 5);
  for (const unsigned int code : {zuk::fourcc("BGRA"), zuk::fourcc("ARGB")}) {
    zuk::ImageConvert conv(zuk::ImageConvert::Bilinear);
    zuk::Image s(w, h, 2 * w, zuk::fourcc("2vuy"), zuk::Image::Progressive, src.data());
    Bytes out = guarded(tw * 4, th);
    zuk::Image t(tw, th, tw * 4 + kGuardBytes, code, zuk::Image::Progressive, out.data());
    ASSERT_TRUE(conv.convert(s, t, true));
    const int pad = code == zuk::fourcc("BGRA") ? 3 : 0;
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) ASSERT_EQ(out[static_cast<size_t>(y) * (tw * 4 + kGuardBytes) + 4 * x + pad], 255);
  }
}

// "b48r" words are little-endian: 00 FF is full-scale red, FF 00 a blue of 255/65535.
TEST(ImageConvertFfmpeg, B48rIsLittleEndian) {
  if (!ffmpegHere()) GTEST_SKIP() << "FFmpeg runtime libraries not installed";
  const int w = 8, h = 4;
  Bytes src;
  for (int i = 0; i < w * h; ++i) src.insert(src.end(), {0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00});
  zuk::ImageConvert conv(zuk::ImageConvert::Bilinear);
  zuk::Image s(w, h, w * 6, zuk::fourcc("b48r"), zuk::Image::Progressive, src.data());
  Bytes out = guarded(w * 3, h);
  zuk::Image t(w, h, w * 3 + kGuardBytes, zuk::fourcc("rgb "), zuk::Image::Progressive, out.data());
  ASSERT_TRUE(conv.convert(s, t, true));
  EXPECT_TRUE(guardsIntact(out, w * 3, h));
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 0);
  EXPECT_LE(out[2], 1);  // 255 / 65535 of full scale, rounded
}

TEST(ImageConvertFfmpeg, FieldModeScalesOneField) {
  if (!ffmpegHere()) GTEST_SKIP() << "FFmpeg runtime libraries not installed";
  const int w = 16, h = 1080;
  // Even rows white, odd rows black (2vuy, neutral chroma); exact-size heap buffer.
  Bytes src(static_cast<size_t>(2 * w) * h);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w; ++i) {
      src[static_cast<size_t>(y) * 2 * w + 2 * i] = 128;
      src[static_cast<size_t>(y) * 2 * w + 2 * i + 1] = (y % 2 == 0) ? 235 : 16;
    }
  struct Case {
    zuk::Image::Interlace interlace;
    int expected;  // first byte of the result, or -1 for "between"
  } cases[] = {{zuk::Image::SecondFieldOnly, 255}, {zuk::Image::FirstFieldOnly, 0}, {zuk::Image::Progressive, -1}};
  for (const Case& c : cases) {
    zuk::ImageConvert conv(zuk::ImageConvert::Bilinear);
    zuk::Image s(w, h, 2 * w, zuk::fourcc("2vuy"), c.interlace, src.data());
    Bytes dst = guarded(4 * w, 540);
    zuk::Image t(w, 540, 4 * w + kGuardBytes, zuk::fourcc("BGRA"), zuk::Image::Progressive, dst.data());
    ASSERT_TRUE(conv.convert(s, t, true));
    EXPECT_TRUE(guardsIntact(dst, 4 * w, 540));
    const int v = dst[static_cast<size_t>(100) * (4 * w + kGuardBytes) + 1];
    if (c.expected >= 0)
      EXPECT_NEAR(v, c.expected, 2) << c.interlace;
    else
      EXPECT_TRUE(v > 20 && v < 235) << "both fields mixed: " << v;
  }
}

// Bytes between two inaccessible pages: a read before the first byte or past the last faults at once,
// also inside libswscale, which the address checker does not see into.
class FencedBytes {
 public:
  explicit FencedBytes(size_t size) : size_(size) {
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    inner_ = (size + page_ - 1) / page_ * page_;
    void* m = mmap(nullptr, inner_ + 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return;
    base_ = static_cast<unsigned char*>(m);
    mprotect(base_, page_, PROT_NONE);
    mprotect(base_ + page_ + inner_, page_, PROT_NONE);
  }
  ~FencedBytes() {
    if (base_) munmap(base_, inner_ + 2 * page_);
  }
  FencedBytes(const FencedBytes&) = delete;
  FencedBytes& operator=(const FencedBytes&) = delete;
  bool ok() const { return base_ != nullptr; }
  // The block that starts right after the first fence, and the one that ends right at the second.
  unsigned char* atStart() { return base_ + page_; }
  unsigned char* atEnd() { return base_ + page_ + inner_ - size_; }

 private:
  size_t size_, page_ = 0, inner_ = 0;
  unsigned char* base_ = nullptr;
};

// A source whose row length is shorter than one packed row of its layout, or negative, is refused on
// the libswscale path as on the conversion library's, scaling or not, and nothing is read outside the
// source: the fences would fault on a read past its end or before its start.
TEST(ImageConvert, SourceRowsShorterThanAPackedRowAreRefusedOnEveryPath) {
  struct Case {
    const char* what;
    unsigned int source;
    int width, height, rowBytes;
    unsigned int target;
    int targetWidth, targetHeight;
  } cases[] = {
      {"BGRA half rows, larger BGRA", zuk::fourcc("BGRA"), 16, 8, 32, zuk::fourcc("BGRA"), 24, 12},
      {"BGRA half rows, same size 2vuy", zuk::fourcc("BGRA"), 16, 8, 32, zuk::fourcc("2vuy"), 16, 8},
      {"BGRA rows one byte short, larger BGRA", zuk::fourcc("BGRA"), 16, 8, 63, zuk::fourcc("BGRA"), 24, 12},
      {"2vuy odd width without its last pair, larger BGRA", zuk::fourcc("2vuy"), 15, 8, 28, zuk::fourcc("BGRA"), 24, 12},
      {"rgb half rows, smaller rgb", zuk::fourcc("rgb "), 16, 8, 24, zuk::fourcc("rgb "), 8, 4},
      {"BGRA negative rows, larger BGRA", zuk::fourcc("BGRA"), 16, 8, -64, zuk::fourcc("BGRA"), 24, 12},
      {"2vuy negative rows, same size BGRA", zuk::fourcc("2vuy"), 16, 8, -32, zuk::fourcc("BGRA"), 16, 8},
  };
  for (const Case& c : cases) {
    // The source's memory: height rows of the row length it gives (of a whole packed row when negative).
    const size_t bytes = static_cast<size_t>(c.rowBytes > 0 ? c.rowBytes : -c.rowBytes) * c.height;
    FencedBytes fenced(bytes);
    ASSERT_TRUE(fenced.ok());
    unsigned char* data = c.rowBytes > 0 ? fenced.atEnd() : fenced.atStart();
    std::memset(data, 0x40, bytes);
    const int targetRow = 4 * c.targetWidth;
    for (bool useFfmpeg : {true, false}) {
      std::unique_ptr<zuk::ImageConvert> conv(useFfmpeg ? new zuk::ImageConvert(zuk::ImageConvert::Bilinear)
                                                        : libraryOnly(zuk::ImageConvert::Fast));
      Bytes out = guarded(targetRow, c.targetHeight);
      zuk::Image s(c.width, c.height, c.rowBytes, c.source, zuk::Image::Progressive, data);
      zuk::Image t(c.targetWidth, c.targetHeight, targetRow + kGuardBytes, c.target,
                   zuk::Image::Progressive, out.data());
      EXPECT_FALSE(conv->convert(s, t, useFfmpeg)) << c.what << (useFfmpeg ? " (FFmpeg allowed)" : "");
      EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](unsigned char b) { return b == kGuard; })) << c.what;
    }
  }
}

}  // namespace
