// Helpers of the conversion library tests: byte rows with canary bytes after the destination, bytes
// ending at an inaccessible page, hex parsing and one-time table initialisation.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "zukconv.h"

namespace zukconv_test {

using Bytes = std::vector<uint8_t>;

inline Bytes hex(const std::string& s) {
  Bytes out;
  std::istringstream in(s);
  std::string tok;
  while (in >> tok) out.push_back(static_cast<uint8_t>(std::stoul(tok, nullptr, 16)));
  return out;
}

inline std::string toHex(const Bytes& b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i) s += ' ';
    s += d[b[i] >> 4];
    s += d[b[i] & 15];
  }
  return s;
}

constexpr uint8_t kCanary = 0xA5;
constexpr size_t kCanaryBytes = 32;

// Runs a packed routine on an exact-size source (heap, so the sanitizer sees over-reads) into a
// destination pre-filled with canary bytes; returns the destination including the canary tail.
inline Bytes runPacked(ZUKCONV_PackedRoutine k, const Bytes& src, int n, size_t dstBytes) {
  Bytes s(src);
  Bytes d(dstBytes + kCanaryBytes, kCanary);
  k(d.data(), s.empty() ? nullptr : s.data(), n);
  return d;
}

// Checks that `written` equals `expected` on its first bytes and that every later byte is still canary.
inline ::testing::AssertionResult writtenExactly(const Bytes& written, const Bytes& expected) {
  if (written.size() < expected.size()) return ::testing::AssertionFailure() << "destination too small";
  Bytes head(written.begin(), written.begin() + static_cast<long>(expected.size()));
  if (head != expected)
    return ::testing::AssertionFailure() << "wrote " << toHex(head) << "\n expected " << toHex(expected);
  for (size_t i = expected.size(); i < written.size(); ++i)
    if (written[i] != kCanary) return ::testing::AssertionFailure() << "byte " << i << " after the row was written";
  return ::testing::AssertionSuccess();
}

// Bytes that end where an inaccessible page begins: a read past them faults, however wide (the
// sanitizer does not see every vector load).
class GuardedBytes {
 public:
  explicit GuardedBytes(size_t n) : size_(n) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    mapped_ = (n + page - 1) / page * page + page;
    void* m = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    base_ = static_cast<uint8_t*>(m);
    mprotect(base_ + mapped_ - page, page, PROT_NONE);
  }
  ~GuardedBytes() { munmap(base_, mapped_); }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  uint8_t* data() { return base_ + mapped_ - size_t(sysconf(_SC_PAGESIZE)) - size_; }
  size_t size() const { return size_; }

 private:
  uint8_t* base_;
  size_t size_, mapped_;
};

inline void initOnce() {
  static bool done = (ZUKCONV_Initialize(false), true);
  (void)done;
}

inline uint32_t le32(const Bytes& b, size_t off) {
  return uint32_t(b[off]) | (uint32_t(b[off + 1]) << 8) | (uint32_t(b[off + 2]) << 16) | (uint32_t(b[off + 3]) << 24);
}
inline void putLe32(Bytes& b, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[off + i] = uint8_t(v >> (8 * i));
}

}  // namespace zukconv_test
