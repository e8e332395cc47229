/*
 * Keeps a picture's description and its pixels in step, with the pixels in own_ or in caller
 * memory. A non-null external_ selects the caller's memory everywhere, and setData is where that
 * choice can change after construction.
 */
#include "image.h"

namespace zuk {

namespace {
// height x bytesPerRow as a byte count, multiplied in 64 bits so a large frame
// cannot overflow into a short buffer; negative products give an empty buffer.
unsigned long byteCount(int height, int bytesPerRow) {
  const long long n = static_cast<long long>(height) * bytesPerRow;
  return n > 0 ? static_cast<unsigned long>(n) : 0;
}
}  // namespace

Image::Image(int width, int height, int bytesPerRow, unsigned int code, Interlace interlace, unsigned char* data)
    : width_(width), height_(height), bytesPerRow_(bytesPerRow), fourcc_(code), interlace_(interlace), external_(data) {
  // With null data external_ is null too, so setData takes its own-buffer branch and sizes own_.
  if (!data) setData(nullptr, width, height, bytesPerRow, code, 0, 0, interlace);
}

Image::~Image() = default;

void Image::resizeData(int width, int height, int bytesPerRow) {
  if (external_) return;
  width_ = width;
  height_ = height;
  bytesPerRow_ = bytesPerRow;
  const unsigned long n = byteCount(height, bytesPerRow);
  // A new shape with the same byte count keeps the buffer: 10 rows of 40 bytes and 20 rows of 20
  // both need 400.
  if (n != own_.size()) own_.setSize(n);
}

void Image::setData(unsigned char* src, int width, int height, int bytesPerRow, unsigned int code, long timing1,
                    long timing2, Interlace interlace) {
  if (external_) {
    // Once src is null here, later calls take the own-buffer branch.
    external_ = src;
    width_ = width;
    height_ = height;
    bytesPerRow_ = bytesPerRow;
  } else {
    resizeData(width, height, bytesPerRow);
    own_.setData(src, byteCount(height, bytesPerRow));
  }
  fourcc_ = code;
  timing1_ = timing1;
  timing2_ = timing2;
  interlace_ = interlace;
}

unsigned char* Image::buffer() { return external_ ? external_ : own_.data(); }
const unsigned char* Image::buffer() const { return external_ ? external_ : own_.data(); }

}  // namespace zuk
