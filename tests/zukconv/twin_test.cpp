// The SSE4.1 kernels and their portable twins agree byte for byte where both families promise the
// same result (over random rows; 4:2:2 sources at even counts, v210 destinations on whole groups).
#include <cstdlib>
#include <random>
#include <string>

#include "portable/zukconv_portable.h"
#include "sse/zukconv_sse.h"
#include "test_util.h"

namespace {

using namespace zukconv_test;

struct Twin {
  const char* name;
  ZUKCONV_PackedRoutine simd;
  ZUKCONV_PackedRoutine portable;
  int step;
};

struct PlanarTwin {
  const char* name;
  ZUKCONV_PlanarRoutine simd;
  ZUKCONV_PlanarRoutine portable;
};

#define ZUKCONV_TWIN(name, step) {#name, AMD64_##name, C_##name, step},
#define ZUKCONV_TWIN_PLANAR(name)
const Twin kTwins[] = {
#include "twin_list.inc"
};
#undef ZUKCONV_TWIN
#undef ZUKCONV_TWIN_PLANAR
#define ZUKCONV_TWIN(name, step)
#define ZUKCONV_TWIN_PLANAR(name) {#name, AMD64_##name, C_##name},
const PlanarTwin kPlanarTwins[] = {
#include "twin_list.inc"
};
#undef ZUKCONV_TWIN
#undef ZUKCONV_TWIN_PLANAR

// RGB to YCbCr: the SIMD kernels add the sample offset apart from the matrix products, so a sum that
// lies within a rounding step of .5 may round the other way; those families agree within 1 per sample
// (8-bit bytes, or 10-bit v210 fields). Every other family agrees byte for byte.
::testing::AssertionResult agree(const std::string& name, const Bytes& a, const Bytes& p) {
  const bool toYcbcr = name.find("_To_CbYCrY8_") != std::string::npos ||
                       name.find("_To_YCbYCr8_") != std::string::npos || name.find("_To_v210_") != std::string::npos;
  if (!toYcbcr) {
    if (a == p) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << toHex(a) << "\n" << toHex(p);
  }
  const bool v210 = name.find("_To_v210_") != std::string::npos;
  for (size_t i = 0; i + (v210 ? 3 : 0) < a.size(); i += v210 ? 4 : 1) {
    if (!v210) {
      if (std::abs(int(a[i]) - int(p[i])) > 1) return ::testing::AssertionFailure() << "byte " << i;
      continue;
    }
    const uint32_t wa = le32(a, i), wp = le32(p, i);
    for (int f = 0; f < 32; f += 10) {
      const int fa = int((wa >> f) & (f == 30 ? 3u : 0x3FFu)), fp = int((wp >> f) & (f == 30 ? 3u : 0x3FFu));
      if (std::abs(fa - fp) > (f == 30 ? 0 : 1)) return ::testing::AssertionFailure() << "word at " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(ZukConvTwins, SimdAndPortableAgree) {
  initOnce();
  std::mt19937 rng(2024);
  for (const Twin& t : kTwins) {
    for (int n : {1, 2, 3, 6, 7, 12, 18, 30, 48, 66, 100, 258}) {
      if (n % t.step) continue;
      const size_t bytes = 16u * static_cast<size_t>(n) + 64;
      Bytes src(bytes);
      for (auto& b : src) b = static_cast<uint8_t>(rng());
      Bytes a(bytes, 0x3C), p(bytes, 0x3C);
      t.simd(a.data(), src.data(), n);
      t.portable(p.data(), src.data(), n);
      EXPECT_TRUE(agree(t.name, a, p)) << t.name << " n=" << n;
    }
  }
}

// RGB to planar YCbCr rounds like RGB to packed YCbCr (see agree): within 1 per sample, 8-bit samples
// as bytes and 10-bit samples as 16-bit little-endian words. Every other planar family agrees exactly.
::testing::AssertionResult agreePlanar(const std::string& name, const Bytes& a, const Bytes& p) {
  const bool fromRgb = name.compare(0, 5, "ARGB8") == 0 || name.compare(0, 5, "BGRA8") == 0 || name.compare(0, 5, "RGBA8") == 0;
  if (!fromRgb) {
    if (a == p) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frames differ";
  }
  const bool tenBit = name.find("_v210_") != std::string::npos;
  for (size_t i = 0; i + (tenBit ? 1 : 0) < a.size(); i += tenBit ? 2 : 1) {
    const int va = tenBit ? a[i] | (a[i + 1] << 8) : a[i], vp = tenBit ? p[i] | (p[i + 1] << 8) : p[i];
    if (std::abs(va - vp) > 1) return ::testing::AssertionFailure() << "sample at byte " << i;
  }
  return ::testing::AssertionSuccess();
}

TEST(ZukConvTwins, PlanarSimdAndPortableAgree) {
  initOnce();
  std::mt19937 rng(77);
  for (const PlanarTwin& t : kPlanarTwins) {
    for (int w : {2, 6, 8, 10, 48, 96, 98, 1920}) {
      const int h = 4;
      const size_t bytes = (8u * w + 256u) * h;
      Bytes src(bytes);
      // 10-bit planar samples hold their value in the low 10 bits.
      for (size_t i = 0; i < bytes; ++i) src[i] = static_cast<uint8_t>(i & 1 ? rng() & 3 : rng());
      Bytes a(bytes, 0x3C), p(bytes, 0x3C);
      for (int r = 0; r < h; ++r) {
        t.simd(a.data(), src.data(), w, h, r);
        t.portable(p.data(), src.data(), w, h, r);
      }
      EXPECT_TRUE(agreePlanar(t.name, a, p)) << t.name << " w=" << w;
    }
  }
}

}  // namespace
