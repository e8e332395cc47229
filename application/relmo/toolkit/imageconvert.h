// zuk::ImageConvert: converts and resizes a zuk::Image into another pixel layout and size, with
// libswscale (through the converter's own FFmpeg binding) when allowed and available, and otherwise
// with the conversion library's 4:2:2-to-RGB row entry points and row scalers.
#pragma once

#include <string>
#include <vector>

#include "ffmpeg.h"
#include "image.h"
#include "kdr7types.h"
#include "system/zukpixelformat.h"

namespace zuk {

class ImageConvert {
 public:
  // libswscale flags and row scaler by quality: Fast = fast bilinear / nearest pixel, Bilinear =
  // bilinear / bilinear, Bicubic = bicubic / bilinear; any other value: fast bilinear / bilinear.
  enum ScaleQuality : int32_t { Fast = 0, Bilinear = 1, Bicubic = 2 };

  explicit ImageConvert(ScaleQuality quality);
  // As above, with the FFmpeg binding's extra directories and system-directory search given (tests).
  ImageConvert(ScaleQuality quality, const std::vector<std::string>& ffmpegDirectories, bool ffmpegSystemDirectories);
  ImageConvert(const ImageConvert&) = delete;
  ImageConvert& operator=(const ImageConvert&) = delete;
  virtual ~ImageConvert();

  // Converts source into target (whose fourcc, size, bytes per row and memory the caller sets). True on
  // success; false, with no target pixel written, when no engine has the conversion.
  bool convert(const Image& source, Image& target, bool useFfmpeg);

  bool ffmpegAvailable() const { return ffmpeg_ && ffmpeg_->libsLoaded(); }
  const Image& workImage() const { return work_; }

 private:
  bool libraryPath(const Image& source, Image& target, unsigned int s, unsigned int t, bool bt709);

  ScaleQuality quality_;
  FFMPEG* ffmpeg_ = nullptr;
  SwsContext* context_ = nullptr;
  Image work_;
};

using PackedRowRoutine = void (*)(void*, const void*, int);
using ScaleRowRoutine = void (*)(void*, int, int, int, const void*, int, int, int);

// The copy marker: never called, only compared against.
extern "C" void C_SAME_to_SAME(void*, const void*, int);

unsigned int sanitizeFourcc(unsigned int code);
// AVPixelFormat of a (sanitised) code, AV_PIX_FMT_NONE when FFmpeg has none ("v210" included).
AVPixelFormat ffmpegAvPixelFormatForFourcc(unsigned int code);
ZUK_PixelFormat zukPixelFormatForFourcc(unsigned int code);
KDR7FrameBufferFormat kdr7PixelFormatForFourcc(unsigned int code);
KDR7FrameBufferFormat kdr7FbfFromZukPixelFormat(ZUK_PixelFormat format);
// Row routine for a pair of sanitised codes (C_SAME_to_SAME for equal codes), or null.
PackedRowRoutine sseConvertFunction(unsigned int source, unsigned int target, bool bt709);
// Bytes per pixel of the packed layouts the converter writes (0 when unknown or not byte-sized).
int bytesPerPixelForFourcc(unsigned int code);

bool ffmpegScale(FFMPEG* ffmpeg, SwsContext** context, ImageConvert::ScaleQuality quality, AVPixelFormat sourceFormat,
                 AVPixelFormat targetFormat, const Image& source, Image& target);
void C_Frame_Conv(PackedRowRoutine routine, void* destination, int destinationBytesPerRow, const void* source,
                  int sourceBytesPerRow, int width, int height);
void C_Frame_Scale(ScaleRowRoutine routine, void* destination, int destinationBytesPerRow, int destinationWidth,
                   int destinationHeight, const void* source, int sourceBytesPerRow, int sourceWidth,
                   int sourceHeight);

}  // namespace zuk
