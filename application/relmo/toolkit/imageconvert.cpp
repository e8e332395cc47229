#include "imageconvert.h"

#include <cstring>

#include "zukconv.h"

namespace zuk {

namespace {

constexpr unsigned int k2vuy = fourcc("2vuy");
constexpr unsigned int kV210 = fourcc("v210");
constexpr unsigned int kYuy2 = fourcc("YUY2");
constexpr unsigned int kRgb = fourcc("rgb ");
constexpr unsigned int kBgr = fourcc("24BG");
constexpr unsigned int kArgb = fourcc("ARGB");
constexpr unsigned int kBgra = fourcc("BGRA");
constexpr unsigned int kRgba = fourcc("RGBA");
constexpr unsigned int kB48r = fourcc("b48r");

// Bytes a row routine reads from a source row of `width` pixels: whole v210 groups, whole 4:2:2 pairs.
long sourceRowBytes(unsigned int code, int width) {
  if (code == kV210) return 16L * ((width + 5) / 6);
  if (code == k2vuy || code == kYuy2) return 4L * ((width + 1) / 2);
  return static_cast<long>(bytesPerPixelForFourcc(code)) * width;
}

// Whether every source row holds what a conversion reads of it: at least one packed row of the
// layout (0 stands for the packed length itself, which libswscale then takes).
bool sourceRowsFit(const Image& source, unsigned int code) {
  const int row = source.bytesPerRow();
  return row == 0 || (row > 0 && row >= sourceRowBytes(code, source.width()));
}

// Copies `rows` rows, each side advancing by its own row length, min of the two lengths per row.
void copyRows(unsigned char* dst, long dstRowBytes, const unsigned char* src, long srcRowBytes, int rows) {
  const long n = dstRowBytes < srcRowBytes ? dstRowBytes : srcRowBytes;
  if (n <= 0) return;
  for (int y = 0; y < rows; ++y) std::memcpy(dst + y * dstRowBytes, src + y * srcRowBytes, static_cast<size_t>(n));
}

}  // namespace

extern "C" void C_SAME_to_SAME(void*, const void*, int) {}

unsigned int sanitizeFourcc(unsigned int code) {
  switch (code) {
    case 24: return kRgb;
    case 32: return kArgb;
    case fourcc("2Vuy"):
    case fourcc("UYVY"):
    case fourcc("uyvy"): return k2vuy;
    case fourcc("V210"): return kV210;
    case fourcc("YUYV"):
    case fourcc("yuv2"):
    case fourcc("yuvs"):
    case fourcc("yuvu"): return kYuy2;
    case fourcc("argB"): return kArgb;
    case fourcc("bgrA"): return kBgra;
    case fourcc("bgr "): return kBgr;
    case fourcc("raw "): return kRgb;
    case fourcc("rgba"): return kRgba;
    default: return code;
  }
}

AVPixelFormat ffmpegAvPixelFormatForFourcc(unsigned int code) {
  switch (code) {
    case kYuy2: return AV_PIX_FMT_YUYV422;
    case kRgb: return AV_PIX_FMT_RGB24;
    case kBgr: return AV_PIX_FMT_BGR24;
    case k2vuy: return AV_PIX_FMT_UYVY422;
    // "b48r" rows are 16-bit little-endian words, as the Streams fourcc table describes them.
    case kB48r: return AV_PIX_FMT_RGB48LE;
    // libswscale's padded layouts: its conversions between the two still move the fourth byte with its
    // pixel, and write 255 there from layouts without alpha.
    case kArgb: return AV_PIX_FMT_0RGB;
    case kBgra: return AV_PIX_FMT_BGR0;
    default: return AV_PIX_FMT_NONE;
  }
}

ZUK_PixelFormat zukPixelFormatForFourcc(unsigned int code) {
  switch (code) {
    case kV210: return ZUK_PixelFormat_10BitYCbCr;
    case k2vuy: return ZUK_PixelFormat_8BitYCbCr;
    case kBgra: return ZUK_PixelFormat_8BitARGB;
    case kArgb: return ZUK_PixelFormat_8BitRGBA;
    case kYuy2: return ZUK_PixelFormat_8BitYCbCrAlternate;
    case kRgba: return ZUK_PixelFormat_8BitRGBAOpenGL;
    case kRgb: return ZUK_PixelFormat_8BitRGB;
    case kBgr: return ZUK_PixelFormat_8BitBGR;
    case kB48r: return ZUK_PixelFormat_16BitRGB;
    default: return ZUK_PixelFormat_Unknown;
  }
}

KDR7FrameBufferFormat kdr7PixelFormatForFourcc(unsigned int code) {
  switch (code) {
    case kV210: return KDR7_FBF_10BIT_YCBCR;
    case k2vuy: return KDR7_FBF_8BIT_YCBCR;
    case kBgra: return KDR7_FBF_ARGB;
    case kArgb: return KDR7_FBF_RGBA;
    case kYuy2: return KDR7_FBF_8BIT_YCBCR_YUY2;
    case kRgba: return KDR7_FBF_ABGR;
    case kRgb: return KDR7_FBF_24BIT_RGB;
    case kBgr: return KDR7_FBF_24BIT_BGR;
    case kB48r: return KDR7_FBF_48BIT_RGB;
    default: return KDR7_FBF_INVALID;
  }
}

KDR7FrameBufferFormat kdr7FbfFromZukPixelFormat(ZUK_PixelFormat format) {
  const int f = static_cast<int>(format);
  int r = 32;
  if (f >= 1 && f <= 10) r = f - 1;
  else if (f >= 12 && f <= 16) r = f - 1;
  else if (f >= 18 && f <= 21) r = f - 1;
  else if (f == 17) r = 26;
  else if (f == 24) r = 16;
  else if (f == 31) r = 24;
  else if (f == 32) r = 25;
  else if (f == 35) r = 10;
  else if (f == 39) r = 26;
  else if (f == 40) r = 27;
  return static_cast<KDR7FrameBufferFormat>(r);
}

int bytesPerPixelForFourcc(unsigned int code) {
  switch (code) {
    case kRgb:
    case kBgr: return 3;
    case kBgra:
    case kArgb:
    case kRgba: return 4;
    case k2vuy:
    case kYuy2: return 2;
    case kB48r: return 6;
    default: return 0;
  }
}

PackedRowRoutine sseConvertFunction(unsigned int source, unsigned int target, bool bt709) {
  if (source == target) return C_SAME_to_SAME;
  if (source == k2vuy) {
    switch (target) {
      case kBgra: return bt709 ? ZUKCONV_CbYCrY8_709_To_BGRA8 : ZUKCONV_CbYCrY8_601_To_BGRA8;
      case kArgb: return bt709 ? ZUKCONV_CbYCrY8_709_To_ARGB8 : ZUKCONV_CbYCrY8_601_To_ARGB8;
      case kRgb: return bt709 ? ZUKCONV_CbYCrY8_709_To_RGB8 : ZUKCONV_CbYCrY8_601_To_RGB8;
      case kBgr: return bt709 ? ZUKCONV_CbYCrY8_709_To_BGR8 : ZUKCONV_CbYCrY8_601_To_BGR8;
      default: return nullptr;
    }
  }
  if (source == kV210) {
    switch (target) {
      case kBgra: return bt709 ? ZUKCONV_v210_709_To_BGRA8 : ZUKCONV_v210_601_To_BGRA8;
      case kArgb: return bt709 ? ZUKCONV_v210_709_To_ARGB8 : ZUKCONV_v210_601_To_ARGB8;
      case kRgb: return bt709 ? ZUKCONV_v210_709_To_RGB8 : ZUKCONV_v210_601_To_RGB8;
      case kBgr: return bt709 ? ZUKCONV_v210_709_To_BGR8 : ZUKCONV_v210_601_To_BGR8;
      default: return nullptr;
    }
  }
  return nullptr;
}

void C_Frame_Conv(PackedRowRoutine routine, void* destination, int destinationBytesPerRow, const void* source,
                  int sourceBytesPerRow, int width, int height) {
  unsigned char* d = static_cast<unsigned char*>(destination);
  const unsigned char* s = static_cast<const unsigned char*>(source);
  for (int y = 0; y < height; ++y) {
    routine(d, s, width);
    d += destinationBytesPerRow;
    s += sourceBytesPerRow;
  }
}

void C_Frame_Scale(ScaleRowRoutine routine, void* destination, int destinationBytesPerRow, int destinationWidth,
                   int destinationHeight, const void* source, int sourceBytesPerRow, int sourceWidth,
                   int sourceHeight) {
  unsigned char* d = static_cast<unsigned char*>(destination);
  for (int y = 0; y < destinationHeight; ++y) {
    routine(d, y, destinationWidth, destinationHeight, source, sourceBytesPerRow, sourceWidth, sourceHeight);
    d += destinationBytesPerRow;
  }
}

bool ffmpegScale(FFMPEG* ffmpeg, SwsContext** context, ImageConvert::ScaleQuality quality, AVPixelFormat sourceFormat,
                 AVPixelFormat targetFormat, const Image& source, Image& target) {
  // safer: a source without memory is refused, as libswscale would read from null.
  if (!ffmpeg || !context || !source.buffer()) return false;
  uint8_t* srcData[4] = {};
  int srcLines[4] = {};
  if (ffmpeg->av_image_fill_arrays(srcData, srcLines, source.buffer(), sourceFormat, source.width(), source.height(),
                                   1) <= 0)
    return false;
  // safer: a source row shorter than the packed row, or negative, is refused: libswscale would read
  // past the source's end (or before its start).
  if (source.bytesPerRow() != 0 && source.bytesPerRow() < srcLines[0]) return false;
  if (source.bytesPerRow() != 0) srcLines[0] = source.bytesPerRow();

  uint8_t* dstData[4] = {};
  int dstLines[4] = {};
  if (ffmpeg->av_image_fill_arrays(dstData, dstLines, target.buffer(), targetFormat, target.width(), target.height(),
                                   1) <= 0)
    return false;
  const int packedLine = dstLines[0];
  target.resizeData(target.width(), target.height(), packedLine);
  // A target over caller memory keeps its own row pitch (rows written at libswscale's packed length
  // would land off the caller's rows whenever its pitch is longer); one too short for a row, or a
  // target without memory, is refused (safer: libswscale would write past the rows, or to null).
  if (target.bytesPerRow() < packedLine || !target.buffer()) return false;
  if (ffmpeg->av_image_fill_arrays(dstData, dstLines, target.buffer(), targetFormat, target.width(), target.height(),
                                   1) <= 0)
    return false;
  dstLines[0] = target.bytesPerRow();

  const int flags = quality == ImageConvert::Bilinear ? SWS_BILINEAR
                    : quality == ImageConvert::Bicubic ? SWS_BICUBIC
                                                       : SWS_FAST_BILINEAR;
  int height = source.height();
  const Image::Interlace si = source.interlace();
  if ((si == Image::FirstFieldOnly || si == Image::SecondFieldOnly) && target.interlace() == Image::Progressive) {
    // One field scaled into the whole target: every second row. Sources of FirstFieldOnly taller than
    // 719 rows take the field that starts at row 1, by moving the planes down one row, so the slice
    // always starts at row 0 of a field that lies wholly inside the source.
    const bool fromRowOne = si == Image::FirstFieldOnly && source.height() > 719;
    for (int p = 0; p < 4; ++p) {
      if (fromRowOne && srcData[p]) srcData[p] += srcLines[p];
      srcLines[p] *= 2;
    }
    height = source.height() / 2;
    if (height < 1) return false;
  }
  SwsContext* ctx = ffmpeg->sws_getCachedContext(*context, source.width(), height, sourceFormat, target.width(),
                                                 target.height(), targetFormat, flags, nullptr, nullptr, nullptr);
  *context = ctx;
  if (!ctx) return false;
  return ffmpeg->sws_scale(ctx, srcData, srcLines, 0, height, dstData, dstLines) >= 0;
}

ImageConvert::ImageConvert(ScaleQuality quality) : ImageConvert(quality, {}, true) {}

ImageConvert::ImageConvert(ScaleQuality quality, const std::vector<std::string>& ffmpegDirectories,
                           bool ffmpegSystemDirectories)
    : quality_(quality), work_(0, 0, 0, 0, Image::Unspecified, nullptr) {
  ffmpeg_ = new FFMPEG(ffmpegDirectories, ffmpegSystemDirectories);
  ZUKCONV_Initialize(true);
}

ImageConvert::~ImageConvert() {
  if (ffmpeg_ && context_) {
    ffmpeg_->sws_freeContext(context_);
    context_ = nullptr;
  }
  delete ffmpeg_;
}

bool ImageConvert::convert(const Image& source, Image& target, bool useFfmpeg) {
  // safer: a source without memory is refused too, as every path would read from null.
  if (source.width() <= 0 || source.height() <= 0 || !source.buffer()) return false;
  const unsigned int s = sanitizeFourcc(source.fourcc());
  const unsigned int t = sanitizeFourcc(target.fourcc());
  // safer: a source row shorter than one packed row of its layout, or negative, is refused on either
  // path: libswscale would read past the source's end (or before its start), the row routines too.
  if (!sourceRowsFit(source, s)) return false;
  const bool bt709 = source.height() > 625;

  if (useFfmpeg && ffmpeg_) {
    if (s == kV210) {
      const PackedRowRoutine routine = sseConvertFunction(kV210, t, bt709);
      if (!routine) return false;
      const AVPixelFormat g = ffmpegAvPixelFormatForFourcc(t);
      if (g != AV_PIX_FMT_NONE && ffmpeg_->sws_isSupportedInput(g) && ffmpeg_->sws_isSupportedOutput(g) &&
          !source.sameDimensions(target) && target.width() > 0 && target.bytesPerRow() > 0) {
        const int rowLength = source.width() * (target.bytesPerRow() / target.width());
        if (rowLength >= source.width() * bytesPerPixelForFourcc(t) &&
            source.bytesPerRow() >= sourceRowBytes(kV210, source.width())) {
          work_.setData(nullptr, source.width(), source.height(), rowLength, t, source.timing1(), source.timing2(),
                        source.interlace());
          C_Frame_Conv(routine, work_.buffer(), rowLength, source.buffer(), source.bytesPerRow(), source.width(),
                       source.height());
          if (ffmpegScale(ffmpeg_, &context_, quality_, g, g, work_, target)) return true;
        }
      }
    } else {
      const AVPixelFormat sf = ffmpegAvPixelFormatForFourcc(s), tf = ffmpegAvPixelFormatForFourcc(t);
      if (sf != AV_PIX_FMT_NONE && tf != AV_PIX_FMT_NONE && ffmpeg_->sws_isSupportedInput(sf) > 0 &&
          ffmpeg_->sws_isSupportedOutput(tf) > 0 && ffmpegScale(ffmpeg_, &context_, quality_, sf, tf, source, target))
        return true;
    }
  }
  return libraryPath(source, target, s, t, bt709);
}

bool ImageConvert::libraryPath(const Image& source, Image& target, unsigned int s, unsigned int t, bool bt709) {
  const PackedRowRoutine routine = sseConvertFunction(s, t, bt709);
  // safer: a target without memory is refused, as the rows would be written to null.
  if (!routine || !target.buffer()) return false;
  const bool copy = routine == C_SAME_to_SAME;
  const int targetPixel = bytesPerPixelForFourcc(t);
  const bool scale = !source.sameDimensions(target);

  unsigned char* destination = target.buffer();
  int destinationRow = target.bytesPerRow();
  if (scale) {
    // The row scalers move 3- and 4-byte pixels only.
    if (target.width() <= 0 || target.height() <= 0 || (targetPixel != 3 && targetPixel != 4)) return false;
    if (target.bytesPerRow() < target.width() * targetPixel) return false;
    destinationRow = source.width() * (target.bytesPerRow() / target.width());
  }
  // Every row must fit in its row length: a routine writes width pixels and reads its source row.
  if (!copy) {
    if (destinationRow < source.width() * targetPixel) return false;
    if (source.bytesPerRow() < sourceRowBytes(s, source.width())) return false;
  } else if (destinationRow <= 0 || source.bytesPerRow() <= 0) {
    // safer: a copy with a zero (or negative) row length is refused, as it would copy nothing and
    // answer success, or step backwards out of the rows.
    return false;
  }
  if (scale) {
    work_.setData(nullptr, source.width(), source.height(), destinationRow, t, 0, 0, Image::Progressive);
    destination = work_.buffer();
    if (!destination) return false;
  }

  if (!scale) {
    if (copy)
      copyRows(destination, destinationRow, source.buffer(), source.bytesPerRow(), source.height());
    else
      C_Frame_Conv(routine, destination, destinationRow, source.buffer(), source.bytesPerRow(), source.width(),
                   source.height());
    return true;
  }

  const bool threeBytes = targetPixel == 3;
  ScaleRowRoutine scaler;
  if (quality_ == Fast)
    scaler = threeBytes ? ZUKCONV_Scale_BGR_to_BGR_NearestPixel : ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel;
  else
    scaler = threeBytes ? ZUKCONV_Scale_BGR_to_BGR_Bilinear : ZUKCONV_Scale_BGRA_to_BGRA_Bilinear;
  if (copy) {
    copyRows(destination, destinationRow, source.buffer(), source.bytesPerRow(), source.height());
    C_Frame_Scale(scaler, target.buffer(), target.bytesPerRow(), target.width(), target.height(), work_.buffer(),
                  work_.bytesPerRow(), work_.width(), work_.height());
  } else {
    // Only the source rows the scaler reads are converted: the same picture as converting every row
    // first, at a fraction of the conversion work when the picture shrinks (previews).
    ZUKCONV_Frame_ConvertAndScale(routine, scaler, target.buffer(), target.bytesPerRow(), target.width(),
                                  target.height(), source.buffer(), source.bytesPerRow(), source.width(),
                                  source.height(), work_.buffer(), work_.bytesPerRow());
  }
  return true;
}

}  // namespace zuk
