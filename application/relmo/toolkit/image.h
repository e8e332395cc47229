// zuk::Image: one picture (size, row pitch, fourcc pixel layout, scan type, two caller timing values)
// holding its pixels in its own buffer or wrapping memory that belongs to the caller.
#pragma once

#include <cstdint>

#include "bytebuffer.h"

namespace zuk {

// Four-character code, first character in the most significant byte ("2vuy" is 0x32767579).
constexpr unsigned int fourcc(const char (&c)[5]) {
  return (static_cast<unsigned int>(static_cast<unsigned char>(c[0])) << 24) |
         (static_cast<unsigned int>(static_cast<unsigned char>(c[1])) << 16) |
         (static_cast<unsigned int>(static_cast<unsigned char>(c[2])) << 8) |
         static_cast<unsigned int>(static_cast<unsigned char>(c[3]));
}

class Image {
 public:
  // Scan type as the caller describes it; the image converter scales a single field when a source of
  // FirstFieldOnly or SecondFieldOnly goes into a Progressive target.
  enum Interlace : int32_t { Progressive = 0, FirstFieldOnly = 1, SecondFieldOnly = 2, Unspecified = 3 };

  // data non-null: wrap the caller's memory (nothing allocated). Null: own zeroed buffer of
  // height x bytesPerRow bytes.
  Image(int width, int height, int bytesPerRow, unsigned int fourcc, Interlace interlace, unsigned char* data);
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  virtual ~Image();

  // Own buffer only: stores the sizes and resizes the buffer to height x bytesPerRow. Wrapping: nothing.
  void resizeData(int width, int height, int bytesPerRow);
  // Wrapping: re-points at src (null ends the wrapping) and stores the sizes. Own buffer: resizes and
  // copies height x bytesPerRow bytes from src when src is not null. Then stores fourcc, timings and
  // interlace.
  void setData(unsigned char* src, int width, int height, int bytesPerRow, unsigned int fourcc, long timing1,
               long timing2, Interlace interlace);

  unsigned char* buffer();
  const unsigned char* buffer() const;
  bool sameDimensions(const Image& other) const { return width_ == other.width_ && height_ == other.height_; }

  int width() const { return width_; }
  int height() const { return height_; }
  int bytesPerRow() const { return bytesPerRow_; }
  unsigned int fourcc() const { return fourcc_; }
  long timing1() const { return timing1_; }
  long timing2() const { return timing2_; }
  Interlace interlace() const { return interlace_; }
  void setFourcc(unsigned int code) { fourcc_ = code; }
  void setInterlace(Interlace interlace) { interlace_ = interlace; }
  bool wrapsExternalMemory() const { return external_ != nullptr; }

 private:
  int width_;
  int height_;
  int bytesPerRow_;
  unsigned int fourcc_;
  long timing1_ = 0;
  long timing2_ = 0;
  Interlace interlace_;
  Buffer own_;
  unsigned char* external_;
};

}  // namespace zuk
