// Lookup tables: spot values bit for bit, zero elements, idempotent refill, and the OpenMP settings of
// the initialisers.
#include <omp.h>

#include <cmath>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "test_util.h"
#include "zukconv_tables.h"

namespace {

using namespace zukconv_test;

// The OpenMP maximum team size of the process before any test changes it.
const int kProcessMaxThreads = omp_get_max_threads();

// One table entry with its three expected floats, compared by exact equality and not within a
// tolerance.
struct Spot {
  const char* name;
  const ZukConvColourEntry* table;
  int index;
  float r, g, b;
};

// Entries are stored unclamped: luma 255 gives (255 - 16) * 1.1643828 = 278.2875 and luma 0 gives
// about -18.63, so limiting to the sample range has to happen after the entries are summed.
TEST(ZukConvTables, SpotValuesBitExact) {
  initOnce();
  const Spot spots[] = {
      {"y8 601 [255]", y_0_255_To_rgb8_601_Table, 255, 278.2875f, 278.2875f, 278.2875f},
      {"y8 601 [0]", y_0_255_To_rgb8_601_Table, 0, -18.630125f, -18.630125f, -18.630125f},
      {"y10->8 709 [64]", y_0_1023_To_rgb8_709_Table, 64, 0.0f, 0.0f, 0.0f},
      {"y10->10 601 [0]", y_0_1023_To_rgb10_601_Table, 0, -74.5205f, -74.5205f, -74.5205f},
      {"cr8 601 [0]", cr_0_255_To_rgb8_601_Table, 0, -204.2915f, 104.06f, 0.0f},
      {"Y8 601 [255]", rgb_0_255_To_Y8_601_Table, 255, 81.48121f, 128.55287f, 24.966093f},
      {"Cb10 709 [0]", rgb_0_1023_To_Cb10_709_Table, 0, 512.0f, 0.0f, 0.0f},
      {"cb8 709 [128]", cb_0_255_To_rgb8_709_Table, 128, 0.0f, 0.0f, 0.0f},
  };
  for (const Spot& s : spots) {
    const ZukConvColourEntry& e = s.table[s.index];
    EXPECT_EQ(e.r, s.r) << s.name;
    EXPECT_EQ(e.g, s.g) << s.name;
    EXPECT_EQ(e.b, s.b) << s.name;
  }
  // The constants as computed in single precision, spelled out independently.
  EXPECT_EQ(y_0_1023_To_rgb8_601_Table[1023].r, (0.25f * 1023.0f - 16.0f) * 1.1643828f);
  // Chroma is centred before scaling: (1023 - 512) * 2.1124024 is about 1079.4, again above the
  // 10-bit maximum.
  EXPECT_EQ(cb_0_1023_To_rgb10_709_Table[1023].b, 2.1124024f * (1023.0f - 512.0f));
  EXPECT_EQ(rgb_0_1023_To_Cr10_601_Table[700].r, 0.43921486f * 700.0f + 512.0f);
}

TEST(ZukConvTables, ZeroElementsAndSignedZero) {
  initOnce();
  for (int v = 0; v < 1024; ++v) {
    EXPECT_EQ(cb_0_1023_To_rgb8_601_Table[v].r, 0.0f);
    EXPECT_EQ(cr_0_1023_To_rgb10_709_Table[v].b, 0.0f);
    // The 8-bit tables are indexed only up to 255, while the loop runs over the 10-bit range.
    if (v < 256) {
      EXPECT_EQ(cb_0_255_To_rgb8_709_Table[v].r, 0.0f);
      EXPECT_EQ(cr_0_255_To_rgb8_601_Table[v].b, 0.0f);
    }
  }
  // Index 0 of an RGB to YCbCr table: green and blue zero, negative zero for negative coefficients.
  EXPECT_TRUE(std::signbit(rgb_0_255_To_Cb8_601_Table[0].g));
  EXPECT_FALSE(std::signbit(rgb_0_255_To_Cb8_601_Table[0].b));
  // The sample offset (16, 64 or 128 here) is held in r alone, so adding the r, g and b
  // contributions applies it exactly once.
  EXPECT_EQ(rgb_0_255_To_Y8_709_Table[0].r, 16.0f);
  EXPECT_EQ(rgb_0_255_To_Cr8_709_Table[0].r, 128.0f);
  EXPECT_EQ(rgb_0_1023_To_Y10_601_Table[0].r, 64.0f);
}

// The reduction drops the two low bits without rounding: 4092 to 4095 all give 1023, and 3 gives
// 0.
TEST(ZukConvTables, TwelveBitReduction) {
  initOnce();
  EXPECT_EQ(rgb_12bit_To_10bit_Table[4095], 1023);
  EXPECT_EQ(rgb_12bit_To_10bit_Table[4092], 1023);
  EXPECT_EQ(rgb_12bit_To_10bit_Table[3], 0);
  for (int j = 0; j < 4096; ++j) ASSERT_EQ(rgb_12bit_To_10bit_Table[j], j >> 2);
}

TEST(ZukConvTables, ShuffleMasks) {
  const uint8_t ff = 0xFF;
  // As byte shuffle indices, 12, 8, 4, 0 gather the low byte of each 32-bit lane in reverse lane
  // order. An index of FF has its top bit set, which makes the shuffle write zero.
  const uint8_t rgba[16] = {12, 8, 4, 0, ff, ff, ff, ff, ff, ff, ff, ff, ff, ff, ff, ff};
  // The opposite direction: bytes 3, 2, 1, 0 each go to the low byte of a lane and the rest of the
  // lane is cleared, ready for use as 32-bit integers.
  const uint8_t get[16] = {3, ff, ff, ff, 2, ff, ff, ff, 1, ff, ff, ff, 0, ff, ff, ff};
  EXPECT_EQ(0, std::memcmp(putRGBAShuffleMask, rgba, 16));
  EXPECT_EQ(0, std::memcmp(putBGRAShuffleMaskFloat, rgba, 16));
  EXPECT_EQ(0, std::memcmp(getBGRAShuffleMaskFloat, get, 16));
  EXPECT_EQ(putBGRAShuffleMask[0], 4);
  EXPECT_EQ(putARGBShuffleMask[1], 12);
  // An aligned 128-bit load faults on an address that is not a multiple of 16.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(putBGRAShuffleMask) % 16, 0u);
}

// Concatenates the raw bytes of a selection of tables. Comparing bytes is stricter than comparing
// floats, since it also tells -0.0f from 0.0f.
std::vector<uint8_t> snapshot() {
  std::vector<uint8_t> s;
  auto add = [&](const void* p, size_t n) {
    const size_t at = s.size();
    // The resize may move the storage, so the write address is taken from s.data() afterwards,
    // using the offset saved before.
    s.resize(at + n);
    std::memcpy(s.data() + at, p, n);
  };
  add(y_0_255_To_rgb8_601_Table, sizeof y_0_255_To_rgb8_601_Table);
  add(cr_0_255_To_rgb8_709_Table, sizeof cr_0_255_To_rgb8_709_Table);
  add(y_0_1023_To_rgb8_709_Table, sizeof y_0_1023_To_rgb8_709_Table);
  add(cb_0_1023_To_rgb10_601_Table, sizeof cb_0_1023_To_rgb10_601_Table);
  add(rgb_0_255_To_Cb8_709_Table, sizeof rgb_0_255_To_Cb8_709_Table);
  add(rgb_0_1023_To_Y10_601_Table, sizeof rgb_0_1023_To_Y10_601_Table);
  add(rgb_0_1023_To_Cr10_709_Table, sizeof rgb_0_1023_To_Cr10_709_Table);
  add(rgb_12bit_To_10bit_Table, sizeof rgb_12bit_To_10bit_Table);
  return s;
}

TEST(ZukConvTables, RefillIsIdempotentAndTablesAligned) {
  EXPECT_EQ(ZUKCONV_Initialize(true), 1);
  const auto first = snapshot();
  EXPECT_EQ(ZUKCONV_Initialize(true), 1);
  EXPECT_EQ(ZUKCONV_Initialize_WithMaxcores(2, false), 1);
  // The capped call above may have lowered this thread's OpenMP limit to 2; this puts back the
  // value from process start.
  omp_set_num_threads(kProcessMaxThreads);
  EXPECT_EQ(first, snapshot());
  EXPECT_EQ(C_Init(), 1);
  EXPECT_EQ(first, snapshot());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(rgb_0_1023_To_Cr10_709_Table) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(y_0_255_To_rgb8_601_Table) % 64, 0u);
}

// OpenMP settings belong to the calling thread; the test restores them at the end.
TEST(ZukConvInitialise, ThreadSettings) {
  // Uses the value captured at process start, because the current setting may already have been
  // changed by an earlier test.
  const int maxThreads = kProcessMaxThreads;
  omp_set_num_threads(maxThreads);
  const int savedDynamic = omp_get_dynamic();

  // Starting with dynamic adjustment off shows that passing false leaves it off and that passing
  // true is what turns it on.
  omp_set_dynamic(0);
  EXPECT_EQ(ZUKCONV_Initialize(false), 1);
  EXPECT_EQ(omp_get_dynamic(), 0);
  EXPECT_EQ(omp_get_max_threads(), maxThreads);

  EXPECT_EQ(ZUKCONV_Initialize(true), 1);
  EXPECT_NE(omp_get_dynamic(), 0);
  EXPECT_EQ(omp_get_max_threads(), maxThreads);

  omp_set_dynamic(0);
  // Requests below 1 are raised to one thread.
  for (int request : {0, -5}) {
    EXPECT_EQ(ZUKCONV_Initialize_WithMaxcores(request, false), 1);
    EXPECT_EQ(omp_get_max_threads(), 1) << request;
    EXPECT_EQ(omp_get_dynamic(), 0);
  }
  // The limit is 1 from the loop above, yet an oversized request yields maxThreads, so the cap
  // does not come from the thread's current setting.
  EXPECT_EQ(ZUKCONV_Initialize_WithMaxcores(maxThreads + 100, false), 1);
  EXPECT_EQ(omp_get_max_threads(), maxThreads);
  EXPECT_EQ(ZUKCONV_Initialize_WithMaxcores(1, true), 1);
  EXPECT_NE(omp_get_dynamic(), 0);

  omp_set_num_threads(maxThreads);
  omp_set_dynamic(savedDynamic);
}

// Conversions on another thread see the same table values before, during and after later
// initialiser calls (an image converter constructed while another one converts).
TEST(ZukConvInitialise, ReinitialiseWhileConverting) {
  ZUKCONV_Initialize(false);
  Bytes src(2 * 64);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 37);
  Bytes reference(4 * 64);
  // The reference is computed before the second thread starts, while nothing else is calling the
  // initialiser.
  ZUKCONV_CbYCrY8_709_To_BGRA8(reference.data(), src.data(), 64);
  std::atomic<bool> stop{false};
  std::atomic<int> mismatches{0};
  std::thread converter([&] {
    Bytes out(4 * 64);
    while (!stop.load()) {
      ZUKCONV_CbYCrY8_709_To_BGRA8(out.data(), src.data(), 64);
      // Counted in an atomic and checked once after the join. A table entry that briefly held
      // another value during a refill could show up here as a differing row.
      if (out != reference) mismatches.fetch_add(1);
    }
  });
  for (int i = 0; i < 200; ++i) ZUKCONV_Initialize(false);
  // Must come before join, since the converter loops until it sees the flag. The join in turn has
  // to finish before the locals captured by reference go out of scope.
  stop = true;
  converter.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
