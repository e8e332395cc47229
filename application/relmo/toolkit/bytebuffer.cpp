/*
 * Keeps a byte array in a vector, copying from outside or from within itself.
 */
#include "bytebuffer.h"

#include <cstring>

namespace zuk {

Buffer::Buffer(unsigned long size) : bytes_(size, 0) {}

Buffer::Buffer(const Buffer& other) : bytes_(other.bytes_) {}

Buffer& Buffer::operator=(const Buffer& other) {
  if (this == &other) return *this;
  setSize(other.size());
  setData(other.data(), other.size());
  return *this;
}

Buffer::~Buffer() = default;

void Buffer::setSize(unsigned long n) {
  if (n == bytes_.size()) return;
  if (n < bytes_.size()) {
    bytes_.resize(n);  // never reallocates when shrinking
    return;
  }
  bytes_.resize(n, 0);
}

void Buffer::setData(const unsigned char* src, unsigned long n) {
  // Growing can free the storage src points into, so the bytes are copied out first. All n bytes
  // from src must be readable.
  if (src && n > 0 && !bytes_.empty() && src >= bytes_.data() && src < bytes_.data() + bytes_.size()) {
    // The source lies inside this buffer: keep it reachable across a reallocation.
    const std::vector<unsigned char> copy(src, src + n);
    setSize(n);
    std::memcpy(bytes_.data(), copy.data(), n);
    return;
  }
  setSize(n);
  // With a null src only the size changes: kept bytes stay, added ones are zero.
  if (n > 0 && src) std::memmove(bytes_.data(), src, n);
}

}  // namespace zuk
