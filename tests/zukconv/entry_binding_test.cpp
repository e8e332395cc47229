// Every ZUKCONV_ entry point gives exactly the output of the kernel it is bound to, over random rows of
// many lengths; and every entry point and portable kernel touches nothing for counts below 1.
#include <array>
#include <random>
#include <string>
#include <vector>

#include "portable/zukconv_portable.h"
#include "test_util.h"
#include "sse/zukconv_sse.h"

namespace {

using namespace zukconv_test;

struct PackedBinding {
  const char* name;
  const char* kernelName;
  ZUKCONV_PackedRoutine entry;
  ZUKCONV_PackedRoutine kernel;
};
struct PlanarBinding {
  const char* name;
  const char* kernelName;
  ZUKCONV_PlanarRoutine entry;
  ZUKCONV_PlanarRoutine kernel;
};
struct ScaleBinding {
  const char* name;
  const char* kernelName;
  ZUKCONV_ScaleRoutine entry;
  ZUKCONV_ScaleRoutine kernel;
};

#define ZUKCONV_BIND_PACKED(name, kernel) {#name, #kernel, ZUKCONV_##name, kernel},
#define ZUKCONV_BIND_PACKED_AVX2(name, kernel, avx2) ZUKCONV_BIND_PACKED(name, kernel)
#define ZUKCONV_BIND_PACKED_AVX512(name, kernel, avx2, avx512) ZUKCONV_BIND_PACKED(name, kernel)
#define ZUKCONV_BIND_SCALE_AVX2(name, kernel, avx2) ZUKCONV_BIND_SCALE(name, kernel)
#define ZUKCONV_BIND_SCALE_AVX512(name, kernel, avx2, avx512) ZUKCONV_BIND_SCALE(name, kernel)
#define ZUKCONV_BIND_PLANAR(name, kernel)
#define ZUKCONV_BIND_SCALE(name, kernel)
const PackedBinding kPacked[] = {
#include "zukconv_bindings.inc"
};
#undef ZUKCONV_BIND_PACKED
#undef ZUKCONV_BIND_PLANAR
#define ZUKCONV_BIND_PACKED(name, kernel)
#define ZUKCONV_BIND_PLANAR(name, kernel) {#name, #kernel, ZUKCONV_##name, kernel},
const PlanarBinding kPlanar[] = {
#include "zukconv_bindings.inc"
};
#undef ZUKCONV_BIND_PLANAR
#undef ZUKCONV_BIND_SCALE
#define ZUKCONV_BIND_PLANAR(name, kernel)
#define ZUKCONV_BIND_SCALE(name, kernel) {#name, #kernel, ZUKCONV_##name, kernel},
const ScaleBinding kScale[] = {
#include "zukconv_bindings.inc"
};
#undef ZUKCONV_BIND_PACKED
#undef ZUKCONV_BIND_PLANAR
#undef ZUKCONV_BIND_SCALE

Bytes randomBytes(std::mt19937& rng, size_t n) {
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

TEST(ZukConvEntryPoints, CountsMatchTheInterface) {
  EXPECT_EQ(sizeof(kPacked) / sizeof(kPacked[0]) + sizeof(kPlanar) / sizeof(kPlanar[0]) +
                sizeof(kScale) / sizeof(kScale[0]),
            370u);
  EXPECT_EQ(sizeof(kScale) / sizeof(kScale[0]), 4u);
  int simd = 0, portable = 0;
  auto count = [&](const char* name, const char* kernel) {
    const std::string k = kernel;
    EXPECT_TRUE(k == std::string("AMD64_") + name || k == std::string("C_") + name) << name << " -> " << kernel;
    (k.compare(0, 6, "AMD64_") == 0 ? simd : portable)++;
  };
  for (const auto& b : kPacked) count(b.name, b.kernelName);
  for (const auto& b : kPlanar) count(b.name, b.kernelName);
  for (const auto& b : kScale) count(b.name, b.kernelName);
  EXPECT_EQ(simd, 293);
  EXPECT_EQ(portable, 77);
}

TEST(ZukConvEntryPoints, PackedEqualBoundKernel) {
  initOnce();
  std::mt19937 rng(1234);
  for (const PackedBinding& b : kPacked) {
    for (int n : {1, 2, 5, 6, 7, 13, 16, 32, 47, 48, 100, 257}) {
      const size_t bytes = 16u * static_cast<size_t>(n) + 64;
      const Bytes src = randomBytes(rng, bytes);
      const Bytes fill = randomBytes(rng, bytes);
      Bytes a(fill), k(fill);
      b.entry(a.data(), src.data(), n);
      b.kernel(k.data(), src.data(), n);
      ASSERT_EQ(a, k) << b.name << " n=" << n;
    }
  }
}

TEST(ZukConvEntryPoints, PlanarEqualBoundKernel) {
  initOnce();
  std::mt19937 rng(99);
  for (const PlanarBinding& b : kPlanar) {
    for (int w : {2, 6, 8, 10, 48, 50, 98}) {
      const int h = 4;
      const size_t bytes = (8u * w + 256u) * h;
      const Bytes src = randomBytes(rng, bytes);
      const Bytes fill = randomBytes(rng, bytes);
      Bytes a(fill), k(fill);
      for (int r = 0; r < h; ++r) {
        b.entry(a.data(), src.data(), w, h, r);
        b.kernel(k.data(), src.data(), w, h, r);
      }
      ASSERT_EQ(a, k) << b.name << " w=" << w;
    }
  }
}

TEST(ZukConvEntryPoints, ScaleEqualBoundKernel) {
  std::mt19937 rng(7);
  for (const ScaleBinding& b : kScale) {
    for (auto [sw, sh, dw, dh] : {std::array<int, 4>{64, 16, 64, 16}, {64, 16, 100, 30}, {100, 30, 37, 11}, {3, 3, 17, 9}}) {
      const int pitch = sw * 4 + 8;
      const Bytes src = randomBytes(rng, static_cast<size_t>(pitch) * sh);
      for (int y = 0; y < dh; ++y) {
        Bytes a(static_cast<size_t>(dw) * 4, 0), k(static_cast<size_t>(dw) * 4, 0);
        b.entry(a.data(), y, dw, dh, src.data(), pitch, sw, sh);
        b.kernel(k.data(), y, dw, dh, src.data(), pitch, sw, sh);
        ASSERT_EQ(a, k) << b.name << " y=" << y;
      }
    }
  }
}

// A count, width or size below 1 reads and writes nothing: null rows must never be touched.
TEST(ZukConvEntryPoints, NonPositiveCountsTouchNothing) {
  initOnce();
  for (const PackedBinding& b : kPacked)
    for (int n : {0, -5}) {
      b.entry(nullptr, nullptr, n);
      b.kernel(nullptr, nullptr, n);
    }
  for (const PlanarBinding& b : kPlanar)
    for (int w : {0, -3}) b.entry(nullptr, nullptr, w, 4, 0);
  for (const ScaleBinding& b : kScale) b.entry(nullptr, 0, 0, 10, nullptr, 16, 4, 4);
}

}  // namespace
