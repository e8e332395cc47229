// Whole-frame drivers: row blocks per thread, even-aligned planar blocks, half-resolution and
// de-interlacing row selection, and averaging of the two fields.
#include <omp.h>

#include <cstring>
#include <map>
#include <vector>

#include "test_util.h"
#include "zukconv_team.h"

namespace {

using namespace zukconv_test;

// Row routine that records the converting thread and the source row's tag: dst[0] = thread, dst[1..] =
// src[0] repeated over n 4-byte pixels.
void recordRow(void* dst, const void* src, int n) {
  uint8_t* d = static_cast<uint8_t*>(dst);
  const uint8_t tag = *static_cast<const uint8_t*>(src);
  for (int i = 0; i < 4 * n; ++i) d[i] = tag;
  d[0] = static_cast<uint8_t>(omp_get_thread_num());
}

void recordPlanar(void* dst, const void*, int, int, int row) {
  static_cast<uint8_t*>(dst)[row] = static_cast<uint8_t>(omp_get_thread_num());
}

// Fixes the calling thread's team size for one test and restores the previous settings.
class Team {
 public:
  explicit Team(int n) : threads_(omp_get_max_threads()), dynamic_(omp_get_dynamic()) {
    omp_set_dynamic(0);
    omp_set_num_threads(n);
  }
  ~Team() {
    omp_set_num_threads(threads_);
    omp_set_dynamic(dynamic_);
  }

 private:
  int threads_;
  int dynamic_;
};

std::map<int, std::vector<int>> rowsByThread(const Bytes& dst, int pitch, int rows) {
  std::map<int, std::vector<int>> m;
  for (int y = 0; y < rows; ++y) m[dst[static_cast<size_t>(y) * pitch]].push_back(y);
  return m;
}

TEST(ZukConvFrame, RowsSharedInContiguousBlocks) {
  Team team(7);
  const int rows = 1080, pitch = 8;
  Bytes src(static_cast<size_t>(rows) * pitch, 1), dst(static_cast<size_t>(rows) * pitch, 0xEE);
  ZUKCONV_Frame(recordRow, dst.data(), pitch, src.data(), pitch, 2, rows);
  const auto m = rowsByThread(dst, pitch, rows);
  ASSERT_EQ(m.size(), 7u);
  for (int t = 0; t < 7; ++t) {
    const auto& r = m.at(t);
    ASSERT_EQ(r.size(), t < 6 ? 154u : 156u) << t;
    EXPECT_EQ(r.front(), 154 * t);
    EXPECT_EQ(r.back(), r.front() + static_cast<int>(r.size()) - 1);
  }
}

// With dynamic adjustment on, the team is the caller's team size limited to the cores no other thread
// is ready to use; never below one thread.
TEST(ZukConvFrame, DynamicTeamFitsTheFreeCores) {
  struct Case {
    int maxThreads, usableCpus, runnable, team;
  };
  const Case cases[] = {
      {8, 16, 1, 8},     // idle machine: the whole team
      {8, 16, 12, 5},    // eleven other threads ready: five cores left
      {8, 16, 16, 1},    // every other core busy: this thread alone
      {8, 16, 60, 1},    // overloaded
      {8, 4, 1, 4},      // fewer usable cores than threads asked for
      {0, 16, 1, 1},     // nonsense inputs still give one thread
      {8, 0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zukconv::teamForFreeCores(c.maxThreads, c.usableCpus, c.runnable), c.team)
        << c.maxThreads << " " << c.usableCpus << " " << c.runnable;
}

// Whatever team the load allows, every row is converted exactly once, in contiguous blocks; with
// dynamic adjustment off the team is the one the caller set.
TEST(ZukConvFrame, DynamicTeamConvertsEveryRowOnce) {
  const int threads = omp_get_max_threads(), dynamic = omp_get_dynamic();
  omp_set_num_threads(8);
  omp_set_dynamic(1);
  const int team = zukconv::frameTeamSize();
  EXPECT_GE(team, 1);
  EXPECT_LE(team, 8);
  const int rows = 1080, pitch = 8;
  Bytes src(static_cast<size_t>(rows) * pitch, 1), dst(static_cast<size_t>(rows) * pitch, 0xEE);
  ZUKCONV_Frame(recordRow, dst.data(), pitch, src.data(), pitch, 2, rows);
  int last = -1;
  for (const auto& [thread, r] : rowsByThread(dst, pitch, rows)) {
    EXPECT_LT(thread, 8);
    EXPECT_EQ(r.front(), last + 1) << "thread " << thread;
    EXPECT_EQ(r.back(), r.front() + static_cast<int>(r.size()) - 1) << "thread " << thread;
    last = r.back();
  }
  EXPECT_EQ(last, rows - 1);
  omp_set_dynamic(0);
  EXPECT_EQ(zukconv::frameTeamSize(), 8);
  omp_set_num_threads(threads);
  omp_set_dynamic(dynamic);
}

TEST(ZukConvFrame, TeamLargerThanRowsLeavesEverythingToTheLastThread) {
  Team team(8);
  const int rows = 5, pitch = 8;
  Bytes src(static_cast<size_t>(rows) * pitch, 1), dst(static_cast<size_t>(rows) * pitch, 0xEE);
  ZUKCONV_Frame(recordRow, dst.data(), pitch, src.data(), pitch, 2, rows);
  const auto m = rowsByThread(dst, pitch, rows);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m.begin()->first, 7);
}

TEST(ZukConvFrame, NegativePitchWalksUpwards) {
  Team team(3);
  const int rows = 9, pitch = 8;
  Bytes src(static_cast<size_t>(rows) * pitch), dst(static_cast<size_t>(rows) * pitch, 0xEE);
  for (int y = 0; y < rows; ++y) src[static_cast<size_t>(y) * pitch] = static_cast<uint8_t>(y);
  // Destination written bottom-up: destination row y lands at memory row rows-1-y.
  ZUKCONV_Frame(recordRow, dst.data() + (rows - 1) * pitch, -pitch, src.data(), pitch, 2, rows);
  for (int y = 0; y < rows; ++y) EXPECT_EQ(dst[static_cast<size_t>(rows - 1 - y) * pitch + 4], y);
}

TEST(ZukConvFrame, PlanarBlocksStartOnEvenRows) {
  for (int threads : {3, 4, 7}) {
    Team team(threads);
    for (int rows : {1080, 30, 31, 6}) {
      Bytes dst(static_cast<size_t>(rows), 0xEE);
      ZUKCONV_Frame_Planar(recordPlanar, dst.data(), nullptr, 4, rows);
      for (int y = 0; y + 1 < rows; y += 2) ASSERT_EQ(dst[y], dst[y + 1]) << rows << " " << y;
      for (int y = 0; y < rows; ++y) ASSERT_NE(dst[y], 0xEE);
    }
  }
}

TEST(ZukConvFrame, ScaleDriverCallsEveryDestinationRow) {
  Team team(5);
  const int sw = 8, sh = 4, dw = 16, dh = 13;
  Bytes src(static_cast<size_t>(sw) * 4 * sh);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i);
  Bytes a(static_cast<size_t>(dw) * 4 * dh, 0), b(a);
  ZUKCONV_Frame_Scale(ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel, a.data(), dw * 4, dw, dh, src.data(), sw * 4, sw, sh);
  for (int y = 0; y < dh; ++y)
    ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel(b.data() + y * dw * 4, y, dw, dh, src.data(), sw * 4, sw, sh);
  EXPECT_EQ(a, b);
}

TEST(ZukConvFrame, HalfResConvertsEvenSourceRows) {
  Team team(4);
  const int height = 1081, pitch = 8;
  Bytes src(static_cast<size_t>(height) * pitch), dst(static_cast<size_t>(height) * pitch, 0xEE);
  for (int y = 0; y < height; ++y) src[static_cast<size_t>(y) * pitch] = static_cast<uint8_t>(y & 0xFF);
  ZUKCONV_Frame_HalfRes(recordRow, dst.data(), pitch, src.data(), pitch, 1, height);
  for (int i = 0; i < 540; ++i) EXPECT_EQ(dst[static_cast<size_t>(i) * pitch + 1], (2 * i) & 0xFF) << i;
  EXPECT_EQ(dst[540u * pitch + 1], 0xEE);
  ZUKCONV_Frame_HalfRes(recordRow, nullptr, pitch, nullptr, pitch, 1, 1);  // a height of 1 converts nothing
}

class Deinterlace : public ::testing::Test {
 protected:
  static constexpr int kW = 3, kPitch = 4 * kW;
  Bytes run(int height, int mode) {
    Bytes src(static_cast<size_t>(height) * kPitch);
    // Row y of the source is tagged 100 + y; row 0 would show up as 100.
    for (int y = 0; y < height; ++y)
      for (int i = 0; i < kPitch; ++i) src[static_cast<size_t>(y) * kPitch + i] = static_cast<uint8_t>(100 + y);
    Bytes dst(static_cast<size_t>(height) * kPitch, 0xEE);
    ZUKCONV_Frame_Deinterlace(copyRow, dst.data(), kPitch, src.data(), kPitch, kW, height, mode);
    return dst;
  }
  static void copyRow(void* dst, const void* src, int n) { std::memcpy(dst, src, 4 * static_cast<size_t>(n)); }
  static uint8_t at(const Bytes& d, int row) { return d[static_cast<size_t>(row) * kPitch + 1]; }
};

TEST_F(Deinterlace, LineDoublingModes) {
  Team team(3);
  for (int mode : {0, 7, -1}) {
    const Bytes d = run(9, mode);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(at(d, 2 * i), 100 + 2 * i) << mode;
      EXPECT_EQ(at(d, 2 * i + 1), 100 + 2 * i) << mode;
    }
    EXPECT_EQ(at(d, 8), 0xEE) << "odd height leaves the last row unwritten";
  }
  const Bytes d = run(9, 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(at(d, 2 * i), 101 + 2 * i);
    EXPECT_EQ(at(d, 2 * i + 1), 101 + 2 * i);
  }
  EXPECT_EQ(at(d, 8), 0xEE);
}

TEST_F(Deinterlace, AveragingModesWriteEveryRow) {
  initOnce();
  Team team(3);
  for (int mode : {2, 3}) {
    const int height = 8;
    Bytes src(static_cast<size_t>(height) * kPitch);
    for (int y = 0; y < height; ++y)
      for (int i = 0; i < kPitch; ++i) src[static_cast<size_t>(y) * kPitch + i] = (y & 1) ? 13 : 10;
    Bytes dst(src.size(), 0xEE);
    ZUKCONV_Frame_Deinterlace(copyRow, dst.data(), kPitch, src.data(), kPitch, kW, height, mode);
    for (uint8_t v : dst) ASSERT_EQ(v, 11) << mode;  // (10 + 13) >> 1, scaled back unchanged
  }
  // Rows too short for 4-byte pixels: nothing is written.
  {
    Bytes src(8 * kPitch, 10), dst(8 * kPitch, 0xEE);
    ZUKCONV_Frame_Deinterlace(copyRow, dst.data(), kPitch, src.data(), kPitch, kW + 1, 8, 3);
    for (uint8_t v : dst) ASSERT_EQ(v, 0xEE);
  }
  // Heights below 2 have no field image: nothing is written.
  Bytes one(kPitch, 0xEE), src(kPitch, 1);
  ZUKCONV_Frame_Deinterlace(copyRow, one.data(), kPitch, src.data(), kPitch, kW, 1, 3);
  for (uint8_t v : one) EXPECT_EQ(v, 0xEE);
}

}  // namespace
