// Runs a row kernel against its scalar model over random rows of every
// width from 1 to a few groups, with guarded source and destination.
#ifndef TESTS_ZUKCONV_SSE_HARNESS_H
#define TESTS_ZUKCONV_SSE_HARNESS_H

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "guarded_buffer.h"

namespace harness {

using PackedFn = void (*)(void*, const void*, int32_t);
using PlanarFn = void (*)(void*, const void*, int32_t, int32_t, int32_t);
using Bytes = std::function<size_t(int n)>;
using RefFn = std::function<void(uint8_t* dst, const uint8_t* src, int n)>;
using GenFn = std::function<void(uint8_t* p, size_t size, std::mt19937& rng)>;

inline void randomBytes(uint8_t* p, size_t size, std::mt19937& rng) {
  for (size_t i = 0; i < size; ++i) p[i] = uint8_t(rng());
}

inline std::vector<int> widths() {
  std::vector<int> w;
  for (int n = 1; n <= 50; ++n) w.push_back(n);
  for (int n : {95, 96, 97, 1279, 1280, 1281, 1920, 2047, 2048, 2053}) w.push_back(n);
  return w;
}

// Checks one packed kernel: every width, exact source and destination extents.
inline void checkPacked(const std::string& name, PackedFn fn, const Bytes& srcBytes, const Bytes& dstBytes,
                        const RefFn& ref, const GenFn& gen = randomBytes) {
  std::mt19937 rng(0x5eed ^ uint32_t(std::hash<std::string>()(name)));
  for (int n : widths()) {
    GuardedBuffer src(srcBytes(n)), dst(dstBytes(n));
    gen(src.data(), src.size(), rng);
    dst.randomize(rng);
    std::vector<uint8_t> expect = dst.bytes();
    const std::vector<uint8_t> srcCopy = src.bytes();
    ref(expect.data(), src.data(), n);
    fn(dst.data(), src.data(), n);
    ASSERT_TRUE(dst.leadIntact()) << name << " n=" << n << " wrote before the row";
    ASSERT_EQ(src.bytes(), srcCopy) << name << " n=" << n << " changed its source";
    const std::vector<uint8_t> got = dst.bytes();
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(int(got[i]), int(expect[i])) << name << " n=" << n << " byte " << i;
  }
  // Counts of zero or less touch nothing (the buffers are empty and fenced).
  GuardedBuffer none(0);
  fn(none.data(), none.data(), 0);
  fn(none.data(), none.data(), -5);
  fn(none.data(), none.data(), INT32_MIN);
}

// Checks one planar kernel on whole frames, converting rows in increasing
// order (and, for 4:2:0 destinations, also in decreasing order).
struct FrameSpec {
  std::function<size_t(int w, int h)> srcBytes, dstBytes;
};
using PlanarRefFn = std::function<void(uint8_t* dst, const uint8_t* src, int w, int h, int r)>;

inline void checkPlanar(const std::string& name, PlanarFn fn, const FrameSpec& spec, const PlanarRefFn& ref,
                        const GenFn& gen = randomBytes) {
  std::mt19937 rng(0x91a ^ uint32_t(std::hash<std::string>()(name)));
  const int ws[] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 30, 34, 46, 48, 50, 96, 98, 1280};
  const int hs[] = {2, 4};
  for (int w : ws)
    for (int h : hs)
      for (int order = 0; order < 2; ++order) {
        GuardedBuffer src(spec.srcBytes(w, h)), dst(spec.dstBytes(w, h));
        gen(src.data(), src.size(), rng);
        dst.randomize(rng);
        std::vector<uint8_t> expect = dst.bytes();
        for (int i = 0; i < h; ++i) {
          const int r = order == 0 ? i : h - 1 - i;
          ref(expect.data(), src.data(), w, h, r);
          fn(dst.data(), src.data(), w, h, r);
        }
        ASSERT_TRUE(dst.leadIntact()) << name << " w=" << w;
        const std::vector<uint8_t> got = dst.bytes();
        for (size_t i = 0; i < got.size(); ++i)
          ASSERT_EQ(int(got[i]), int(expect[i])) << name << " w=" << w << " h=" << h << " order=" << order
                                                 << " byte " << i;
      }
  GuardedBuffer none(0);
  fn(none.data(), none.data(), 0, 2, 0);
  fn(none.data(), none.data(), -4, 2, 1);
}

}  // namespace harness

#endif  // TESTS_ZUKCONV_SSE_HARNESS_H
