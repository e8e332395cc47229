// zuk::Buffer: an owned, resizable byte array. Growing may move the storage; shrinking never does.
#pragma once

#include <vector>

namespace zuk {

class Buffer {
 public:
  Buffer() = default;
  explicit Buffer(unsigned long size);
  Buffer(const Buffer& other);
  Buffer& operator=(const Buffer& other);
  virtual ~Buffer();

  unsigned long size() const { return static_cast<unsigned long>(bytes_.size()); }
  unsigned char* data() { return bytes_.empty() ? nullptr : bytes_.data(); }
  const unsigned char* data() const { return bytes_.empty() ? nullptr : bytes_.data(); }
  unsigned char* buffer() { return data(); }
  const unsigned char* buffer() const { return data(); }

  // Equal size: nothing. Larger: keeps the bytes and appends zero bytes. Smaller: shortens in place.
  void setSize(unsigned long n);
  // setSize(n), then copies n bytes from src when n > 0 and src is not null (src may overlap).
  void setData(const unsigned char* src, unsigned long n);

 private:
  std::vector<unsigned char> bytes_;
};

}  // namespace zuk
