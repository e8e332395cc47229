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

// One line of the binding list as data: the entry point, the kernel it is compared with, and both
// names as text. The macros below fill it by position, so member order must match their braces.
// The names feed the naming check and the failure messages.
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

// The binding list is included three times, once per table. On each pass one macro expands to a
// braced row with its trailing comma and the other two expand to nothing, so each table picks up
// only its own kind.
#define ZUKCONV_BIND_PACKED(name, kernel) {#name, #kernel, ZUKCONV_##name, kernel},
// The AVX2 and AVX512 forms drop the extra kernel names and forward to the base macro. They are
// defined once for all three passes: the base macro is looked up where the list is expanded, so
// they follow each redefinition, and the scale forms may precede theirs.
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
// Rows of the packed kind now vanish. The scale macro is still the empty one from the first pass,
// so only the planar one yields rows.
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

// Advances the caller's generator, so with a fixed seed the bytes depend on the order of calls,
// and a failing case repeats on the next run.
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
  // A kernel must carry its entry's name behind AMD64_ or C_. The equality tests compare an entry
  // with whatever kernel its line names, so a line naming another format's kernel would show up
  // here instead.
  auto count = [&](const char* name, const char* kernel) {
    const std::string k = kernel;
    EXPECT_TRUE(k == std::string("AMD64_") + name || k == std::string("C_") + name) << name << " -> " << kernel;
    (k.compare(0, 6, "AMD64_") == 0 ? simd : portable)++;
  };
  for (const auto& b : kPacked) count(b.name, b.kernelName);
  for (const auto& b : kPlanar) count(b.name, b.kernelName);
  for (const auto& b : kScale) count(b.name, b.kernelName);
  // 291 and 79 with the two nearest-pixel scalers on their portable kernels; they are bound to SIMD
  // twins that give the same bytes (next test).
  EXPECT_EQ(simd, 293);
  // 293 + 77 = 370, the total above: moving a binding between the two prefixes changes both counts
  // but not the sum.
  EXPECT_EQ(portable, 77);
}

TEST(ZukConvEntryPoints, NearestPixelEntriesGiveThePortableBytes) {
  struct Scaler {
    const char* name;
    ZUKCONV_ScaleRoutine entry;
    ZUKCONV_ScaleRoutine portable;
    int bpp;
  };
  const Scaler scalers[] = {
      {"BGRA", ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel, C_Scale_BGRA_to_BGRA_NearestPixel, 4},
      {"BGR", ZUKCONV_Scale_BGR_to_BGR_NearestPixel, C_Scale_BGR_to_BGR_NearestPixel, 3},
  };
  std::mt19937 rng(293);
  for (const Scaler& s : scalers) {
    // Shrinking, widening, nearly equal widths (720 to 719), a single source pixel repeated 33
    // times, and an unscaled copy.
    for (auto [sw, sh, dw, dh] : {std::array<int, 4>{1920, 4, 256, 3}, {1280, 2, 1920, 2}, {720, 5, 719, 5},
                                  {3, 3, 17, 9}, {1, 1, 33, 2}, {64, 16, 64, 16}, {1919, 7, 31, 4}}) {
      // Five spare bytes per row make the pitch differ from the pixel width, so a scaler that
      // ignored the pitch would read shifted rows.
      const int pitch = sw * s.bpp + 5;
      const Bytes src = randomBytes(rng, static_cast<size_t>(pitch) * sh);
      for (int y = 0; y < dh; ++y) {
        // Both outputs start from the same random bytes, with extra ones after the row, so a write
        // past the end by just one routine makes the buffers differ.
        const Bytes fill = randomBytes(rng, static_cast<size_t>(dw) * s.bpp + kCanaryBytes);
        Bytes a(fill), k(fill);
        s.entry(a.data(), y, dw, dh, src.data(), pitch, sw, sh);
        s.portable(k.data(), y, dw, dh, src.data(), pitch, sw, sh);
        ASSERT_EQ(a, k) << s.name << " " << sw << "x" << sh << " -> " << dw << "x" << dh << " y=" << y;
      }
    }
  }
}

TEST(ZukConvEntryPoints, PackedEqualBoundKernel) {
  initOnce();
  std::mt19937 rng(1234);
  for (const PackedBinding& b : kPacked) {
    // Lengths just around 6 and 48, plus 257, one more than a multiple of 16, exercise whole
    // blocks as well as leftover pixels.
    for (int n : {1, 2, 5, 6, 7, 13, 16, 32, 47, 48, 100, 257}) {
      // One generous size serves source and destination of every format: 80 bytes for n=1, 4176
      // for n=257.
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
      // Both routines get the buffer starts and the row index, not row pointers, so the four rows
      // build up in one buffer and are compared together afterwards.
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
        // Four bytes per pixel is enough for the three-byte scalers too; their unused tail stays
        // zero and is compared as well.
        Bytes a(static_cast<size_t>(dw) * 4, 0), k(static_cast<size_t>(dw) * 4, 0);
        b.entry(a.data(), y, dw, dh, src.data(), pitch, sw, sh);
        b.kernel(k.data(), y, dw, dh, src.data(), pitch, sw, sh);
        ASSERT_EQ(a, k) << b.name << " y=" << y;
      }
    }
  }
}

// A count, width or size below 1 reads and writes nothing: null rows are
// never touched, and the bytes of real rows stay as they were, source and
// destination alike.
TEST(ZukConvEntryPoints, NonPositiveCountsTouchNothing) {
  initOnce();
  std::mt19937 rng(65);
  const size_t bytes = 4096;
  const Bytes src = randomBytes(rng, bytes);
  const Bytes fill = randomBytes(rng, bytes);
  for (const PackedBinding& b : kPacked)
    for (int n : {0, -1, -5}) {
      // Any access through these null rows would crash the test, which catches reads that the
      // buffer comparisons below cannot see.
      b.entry(nullptr, nullptr, n);
      b.kernel(nullptr, nullptr, n);
      // Fresh copies for each count, so a stray write is reported under the count that caused it.
      Bytes in(src), a(fill), k(fill);
      b.entry(a.data(), in.data(), n);
      b.kernel(k.data(), in.data(), n);
      EXPECT_EQ(a, fill) << b.name << " n=" << n;
      EXPECT_EQ(k, fill) << b.kernelName << " n=" << n;
      EXPECT_EQ(in, src) << b.name << " n=" << n;
    }
  for (const PlanarBinding& b : kPlanar)
    for (int w : {0, -1, -3}) {
      b.entry(nullptr, nullptr, w, 4, 0);
      Bytes in(src), a(fill);
      for (int r = 0; r < 4; ++r) b.entry(a.data(), in.data(), w, 4, r);
      EXPECT_EQ(a, fill) << b.name << " w=" << w;
      EXPECT_EQ(in, src) << b.name << " w=" << w;
    }
  for (const ScaleBinding& b : kScale)
    for (int dw : {0, -1}) {
      b.entry(nullptr, 0, dw, 10, nullptr, 16, 4, 4);
      Bytes in(src), a(fill);
      // Only the destination width is below 1 here; the heights and the 4x4 source stay valid, so
      // the width alone has to stop the work for every destination row.
      for (int y = 0; y < 10; ++y) b.entry(a.data(), y, dw, 10, in.data(), 16, 4, 4);
      EXPECT_EQ(a, fill) << b.name << " dw=" << dw;
      EXPECT_EQ(in, src) << b.name << " dw=" << dw;
    }
}

}  // namespace
