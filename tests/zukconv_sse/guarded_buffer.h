// Test buffers fenced by inaccessible pages and canary bytes: a kernel that
// reads or writes past the end faults at once, and a write before the start
// is caught by the canary check.
#ifndef TESTS_ZUKCONV_SSE_GUARDED_BUFFER_H
#define TESTS_ZUKCONV_SSE_GUARDED_BUFFER_H

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

class GuardedBuffer {
 public:
  static constexpr uint8_t kCanary = 0xA5;
  static constexpr size_t kLead = 64;  // canary bytes in front of the data

  explicit GuardedBuffer(size_t size) : size_(size) {
    page_ = size_t(sysconf(_SC_PAGESIZE));
    const size_t body = ((size_ + kLead + page_ - 1) / page_) * page_;
    total_ = body + 2 * page_;
    void* m = mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::runtime_error("mmap failed");
    base_ = static_cast<uint8_t*>(m);
    mprotect(base_, page_, PROT_NONE);
    mprotect(base_ + page_ + body, page_, PROT_NONE);
    // The data ends exactly where the trailing guard page begins.
    data_ = base_ + page_ + body - size_;
    std::memset(base_ + page_, kCanary, body);
  }
  ~GuardedBuffer() { munmap(base_, total_); }
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

  void fill(uint8_t v) { std::memset(data_, v, size_); }
  void randomize(std::mt19937& rng) {
    for (size_t i = 0; i < size_; ++i) data_[i] = uint8_t(rng());
  }
  void assign(const std::vector<uint8_t>& v) { std::memcpy(data_, v.data(), v.size() < size_ ? v.size() : size_); }
  std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(data_, data_ + size_); }

  // True when every canary byte in front of the data is intact.
  bool leadIntact() const {
    for (const uint8_t* p = base_ + page_; p < data_; ++p)
      if (*p != kCanary) return false;
    return true;
  }

 private:
  size_t size_ = 0, page_ = 0, total_ = 0;
  uint8_t* base_ = nullptr;
  uint8_t* data_ = nullptr;
};

#endif  // TESTS_ZUKCONV_SSE_GUARDED_BUFFER_H
