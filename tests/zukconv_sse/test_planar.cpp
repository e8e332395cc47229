// Planar YCbCr kernels against the model, on whole frames.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "harness.h"
#include "ref_model.h"
#include "ref_rgb.h"
#include "sse/zukconv_sse.h"

namespace {

// is420 means two rows share one chroma row; pl3 means separate Cb and Cr planes instead of one
// interleaved plane; ten means two bytes a sample, low byte first.
struct Layout {
  bool is420, pl3, ten;
};

// Sample offsets (in samples) of a planar frame.
struct Geom {
  Layout l;
  int w, h;
  // Luma plus chroma samples. A 4:2:0 frame of 1920 x 1080 has 2073600 + 1920 * 540 = 3110400. An
  // odd height rounds the number of chroma rows down.
  size_t samples() const { return size_t(w) * h + (l.is420 ? size_t(w) * (h / 2) : size_t(w) * h); }
  size_t bytes() const { return samples() * (l.ten ? 2 : 1); }
  size_t y(int r, int i) const { return size_t(r) * w + i; }
  // Chroma follows the luma plane directly. With two planes a chroma row is w samples long and Cb
  // takes the even places; with three planes it is w / 2 long. For 4:2:0, rows 2k and 2k + 1 both
  // map to chroma row k.
  size_t cb(int r, int j) const {
    const size_t k = l.is420 ? r / 2 : r;
    return l.pl3 ? size_t(w) * h + k * (w / 2) + j : size_t(w) * h + k * w + 2 * j;
  }
  // With three planes Cr starts after all c rows of Cb: 2073600 + 540 * 960 = 2592000 for a 4:2:0
  // frame of 1920 x 1080. With two planes it is the sample right after Cb.
  size_t cr(int r, int j) const {
    const size_t k = l.is420 ? r / 2 : r, c = l.is420 ? h / 2 : h;
    return l.pl3 ? size_t(w) * h + c * (w / 2) + k * (w / 2) + j : size_t(w) * h + k * w + 2 * j + 1;
  }
  // Returns the full 16-bit word for ten-bit layouts. Bits above the tenth are not removed, so a
  // caller fed arbitrary bytes must mask them itself.
  uint32_t get(const uint8_t* f, size_t s) const { return l.ten ? uint32_t(f[2 * s] | (f[2 * s + 1] << 8)) : f[s]; }
  void put(uint8_t* f, size_t s, uint32_t v) const {
    if (l.ten) { f[2 * s] = uint8_t(v); f[2 * s + 1] = uint8_t(v >> 8); } else { f[s] = uint8_t(v); }
  }
};

// Rows are padded to whole blocks of 48 pixels in 128 bytes: width 6 takes 128 bytes, and 1280
// rounds up to 27 blocks, or 3456 bytes.
size_t v210Row(int w) { return size_t((w + 47) / 48) * 128; }

// Generator of 10-bit planar frames within the contract (high six bits zero).
void random10(uint8_t* p, size_t n, std::mt19937& rng) {
  // Samples are kept to 0..1023 because the v210 model ORs them into words unmasked; a higher bit
  // would corrupt the neighbouring field.
  for (size_t i = 0; i + 1 < n; i += 2) {
    const uint32_t v = rng() & 0x3FF;
    p[i] = uint8_t(v);
    p[i + 1] = uint8_t(v >> 8);
  }
}

// One row of a kernel table. The layout describes the planar side, whichever direction the kernel
// converts.
struct Named {
  const char* name;
  harness::PlanarFn fn;
  Layout l;
};






// ---- planar <-> packed 4:2:2 ----
TEST(ZukconvSsePlanar, PlanarToPacked422) {
  const Named to2vuy[] = {
      {"420PL2_YCbYCr8_To_2vuy", AMD64_420PL2_YCbYCr8_To_2vuy, {true, false, false}},
      {"422PL2_YCbYCr8_To_2vuy", AMD64_422PL2_YCbYCr8_To_2vuy, {false, false, false}},
      {"420PL3_YCbYCr8_To_2vuy", AMD64_420PL3_YCbYCr8_To_2vuy, {true, true, false}},
      {"422PL3_YCbYCr8_To_2vuy", AMD64_422PL3_YCbYCr8_To_2vuy, {false, true, false}},
      {"420PL2_YCbYCr10_To_2vuy", AMD64_420PL2_YCbYCr10_To_2vuy, {true, false, true}},
      {"422PL2_YCbYCr10_To_2vuy", AMD64_422PL2_YCbYCr10_To_2vuy, {false, false, true}},
      {"420PL3_YCbYCr10_To_2vuy", AMD64_420PL3_YCbYCr10_To_2vuy, {true, true, true}},
      {"422PL3_YCbYCr10_To_2vuy", AMD64_422PL3_YCbYCr10_To_2vuy, {false, true, true}},
  };
  for (const Named& c : to2vuy) {
    // The model lambdas capture c by reference, which is sound because checkPlanar finishes with
    // them before the loop moves on.
    harness::checkPlanar(
        c.name, c.fn,
        {[&](int w, int h) { return Geom{c.l, w, h}.bytes(); }, [](int w, int h) { return size_t(2) * w * h; }},
        [&](uint8_t* d, const uint8_t* s, int w, int h, int r) {
          const Geom g{c.l, w, h};
          // The source here is fully random, including bits above the tenth. Shifting by 2 and
          // cutting to a byte keeps bits 2 to 9, so 0xFC00 | 940 still gives 235.
          auto s8 = [&](size_t o) { return uint8_t(c.l.ten ? g.get(s, o) >> 2 : g.get(s, o)); };
          for (int j = 0; j < w / 2; ++j) {
            uint8_t* o = d + 2 * size_t(w) * r + 4 * j;
            o[0] = s8(g.cb(r, j));
            o[1] = s8(g.y(r, 2 * j));
            o[2] = s8(g.cr(r, j));
            o[3] = s8(g.y(r, 2 * j + 1));
          }
        },
        c.l.ten ? harness::GenFn(harness::randomBytes) : harness::GenFn(harness::randomBytes));
  }
  const Named toV210[] = {
      {"420PL2_YCbYCr8_To_v210", AMD64_420PL2_YCbYCr8_To_v210, {true, false, false}},
      {"422PL2_YCbYCr8_To_v210", AMD64_422PL2_YCbYCr8_To_v210, {false, false, false}},
      {"420PL3_YCbYCr8_To_v210", AMD64_420PL3_YCbYCr8_To_v210, {true, true, false}},
      {"422PL3_YCbYCr8_To_v210", AMD64_422PL3_YCbYCr8_To_v210, {false, true, false}},
      {"420PL2_YCbYCr10_To_v210", AMD64_420PL2_YCbYCr10_To_v210, {true, false, true}},
      {"422PL2_YCbYCr10_To_v210", AMD64_422PL2_YCbYCr10_To_v210, {false, false, true}},
      {"420PL3_YCbYCr10_To_v210", AMD64_420PL3_YCbYCr10_To_v210, {true, true, true}},
      {"422PL3_YCbYCr10_To_v210", AMD64_422PL3_YCbYCr10_To_v210, {false, true, true}},
  };
  for (const Named& c : toV210) {
    harness::checkPlanar(
        c.name, c.fn,
        {[&](int w, int h) { return Geom{c.l, w, h}.bytes(); }, [](int w, int h) { return v210Row(w) * h; }},
        [&](uint8_t* d, const uint8_t* s, int w, int h, int r) {
          const Geom g{c.l, w, h};
          // Eight-bit samples are scaled by 4 to ten bits, so 16 becomes 64 and 235 becomes 940.
          auto sv = [&](size_t o) { return c.l.ten ? g.get(s, o) : g.get(s, o) * 4; };
          for (int gi = 0; 6 * gi < w; ++gi) {
            // Starts at zero so that fields past the last pair of an incomplete group come out as
            // zero.
            uint32_t f[12] = {};
            // The last group may be short: width 8 gives a full group and then one with a single
            // pair.
            const int pairs = std::min(3, (w - 6 * gi) / 2);
            for (int j = 0; j < pairs; ++j) {
              const int pr = 3 * gi + j, i = 6 * gi + 2 * j;
              f[4 * j] = sv(g.cb(r, pr));
              f[4 * j + 1] = sv(g.y(r, i));
              f[4 * j + 2] = sv(g.cr(r, pr));
              f[4 * j + 3] = sv(g.y(r, i + 1));
            }
            // One pair has 4 fields and needs 2 words, two pairs have 8 and need 3, three pairs
            // have 12 and need 4. Bytes after these words are left alone by the model, and since
            // the harness compares the whole frame, the kernel must leave the row padding alone
            // too.
            const int words = pairs == 3 ? 4 : pairs + 1;
            for (int k = 0; k < words; ++k)
              ref::putLe32(d + v210Row(w) * r + 16 * gi + 4 * k, f[3 * k] | (f[3 * k + 1] << 10) | (f[3 * k + 2] << 20));
          }
        },
        c.l.ten ? harness::GenFn(random10) : harness::GenFn(harness::randomBytes));
  }
}

// For 4:2:0 destinations both rows of a pair write the same chroma row, with no averaging, so the
// row converted last wins. The harness runs rows in both orders, which checks this.
TEST(ZukconvSsePlanar, PackedToPlanar422) {
  const Named from2vuy[] = {
      {"2vuy_To_420PL2_YCbYCr8", AMD64_2vuy_To_420PL2_YCbYCr8, {true, false, false}},
      {"2vuy_To_422PL2_YCbYCr8", AMD64_2vuy_To_422PL2_YCbYCr8, {false, false, false}},
      {"2vuy_To_420PL3_YCbYCr8", AMD64_2vuy_To_420PL3_YCbYCr8, {true, true, false}},
      {"2vuy_To_422PL3_YCbYCr8", AMD64_2vuy_To_422PL3_YCbYCr8, {false, true, false}},
  };
  for (const Named& c : from2vuy)
    harness::checkPlanar(
        c.name, c.fn,
        {[](int w, int h) { return size_t(2) * w * h; }, [&](int w, int h) { return Geom{c.l, w, h}.bytes(); }},
        [&](uint8_t* d, const uint8_t* s, int w, int h, int r) {
          const Geom g{c.l, w, h};
          for (int j = 0; j < w / 2; ++j) {
            // Four bytes hold two pixels as Cb Y Cr Y, and the packed rows follow each other
            // without padding.
            const uint8_t* q = s + 2 * size_t(w) * r + 4 * j;
            g.put(d, g.cb(r, j), q[0]);
            g.put(d, g.y(r, 2 * j), q[1]);
            g.put(d, g.cr(r, j), q[2]);
            g.put(d, g.y(r, 2 * j + 1), q[3]);
          }
        });
  const Named fromV210[] = {
      {"v210_To_420PL2_YCbYCr8", AMD64_v210_To_420PL2_YCbYCr8, {true, false, false}},
      {"v210_To_422PL2_YCbYCr8", AMD64_v210_To_422PL2_YCbYCr8, {false, false, false}},
      {"v210_To_420PL3_YCbYCr8", AMD64_v210_To_420PL3_YCbYCr8, {true, true, false}},
      {"v210_To_422PL3_YCbYCr8", AMD64_v210_To_422PL3_YCbYCr8, {false, true, false}},
      {"v210_To_420PL2_YCbYCr10", AMD64_v210_To_420PL2_YCbYCr10, {true, false, true}},
      {"v210_To_422PL2_YCbYCr10", AMD64_v210_To_422PL2_YCbYCr10, {false, false, true}},
      {"v210_To_420PL3_YCbYCr10", AMD64_v210_To_420PL3_YCbYCr10, {true, true, true}},
      {"v210_To_422PL3_YCbYCr10", AMD64_v210_To_422PL3_YCbYCr10, {false, true, true}},
  };
  for (const Named& c : fromV210)
    harness::checkPlanar(
        c.name, c.fn,
        {[](int w, int h) { return v210Row(w) * h; }, [&](int w, int h) { return Geom{c.l, w, h}.bytes(); }},
        [&](uint8_t* d, const uint8_t* s, int w, int h, int r) {
          const Geom g{c.l, w, h};
          // Three fields share a word, so field 16 is the middle one of word 5. Groups need no
          // special treatment, since 12 fields fill exactly 4 words.
          auto fld = [&](int i) {  // field i (0..) of the row, in word order
            const uint32_t v = ref::le32(s + v210Row(w) * r + 4 * (i / 3));
            return (v >> (10 * (i % 3))) & 0x3FF;
          };
          // Going to eight bits drops the two low bits without rounding, so 943 becomes 235 just
          // as 940 does.
          auto put = [&](size_t o, uint32_t v) { g.put(d, o, c.l.ten ? v : (v >> 2) & 0xFF); };
          for (int j = 0; j < w / 2; ++j) {
            // Pair j starts at field 12 * gi + 4 * k: pair 4 is the second pair of the second
            // group and starts at field 16.
            const int gi = j / 3, k = j % 3, base = 12 * gi + 4 * k;
            put(g.cb(r, j), fld(base));
            put(g.y(r, 2 * j), fld(base + 1));
            put(g.cr(r, j), fld(base + 2));
            put(g.y(r, 2 * j + 1), fld(base + 3));
          }
        });
}

// Fixed numbers that do not depend on the scalar model, so an error shared by model and kernel
// would still show.
TEST(ZukconvSsePlanar, KnownValues) {
  // Black and white six-pixel rows of 420PL2 8-bit to v210.
  uint8_t frame[6 * 2 + 6];
  // The frame is 12 luma bytes in two rows of 6, then one chroma row of three Cb/Cr pairs that
  // both rows use.
  std::memset(frame, 16, 12);
  std::memset(frame + 12, 128, 6);
  uint8_t out[2 * 128];  // a v210 row of width 6 is one 128-byte block
  AMD64_420PL2_YCbYCr8_To_v210(out, frame, 6, 2, 0);
  // Cb 512, Y 64 and Cr 512, that is 128 * 4 and 16 * 4; the next word holds Y 64, Cb 512, Y 64.
  EXPECT_EQ(ref::le32(out), 0x20010200u);
  EXPECT_EQ(ref::le32(out + 4), 0x04080040u);
  // Only luma changes; the neutral chroma stays, so row 1 comes out white with Y 235 * 4 = 940.
  std::memset(frame, 235, 12);
  AMD64_420PL2_YCbYCr8_To_v210(out, frame, 6, 2, 1);
  EXPECT_EQ(ref::le32(out + 128), 0x200EB200u);
  EXPECT_EQ(ref::le32(out + 132), 0x3AC803ACu);
  // 4:2:0 chroma: the row converted last decides the shared chroma row.
  const uint8_t twoRows[8] = {10, 20, 30, 40, 50, 60, 70, 80};  // 2vuy rows of width 2
  // Four luma samples followed by a single Cb/Cr pair, at indices 4 and 5.
  uint8_t pl[2 * 2 + 2];
  AMD64_2vuy_To_420PL2_YCbYCr8(pl, twoRows, 2, 2, 0);
  AMD64_2vuy_To_420PL2_YCbYCr8(pl, twoRows, 2, 2, 1);
  EXPECT_EQ(pl[4], 50);
  EXPECT_EQ(pl[5], 70);
  EXPECT_EQ(pl[0], 20);  // row 0's luma untouched by the second call
  // Converting row 0 again brings back its own Cb of 10, which shows that order decides and not
  // the row number.
  AMD64_2vuy_To_420PL2_YCbYCr8(pl, twoRows, 2, 2, 0);
  EXPECT_EQ(pl[4], 10);
}

// Plane offsets of a 1920 x 1080 frame, found by where a kernel writes.
TEST(ZukconvSsePlanar, HdFramePlaneOffsets) {
  // Checks addresses at full size, where the small frames of the other tests cannot reach.
  // Destinations are filled with 0xEE, so a byte still holding it was not written, and Cb, Y and
  // Cr have distinct values to tell the planes apart.
  const int w = 1920, h = 1080;
  std::vector<uint8_t> row(2 * w);
  for (int j = 0; j < w / 2; ++j) {
    row[4 * j] = 0x11;      // Cb
    row[4 * j + 1] = 0x22;  // Y
    row[4 * j + 2] = 0x33;  // Cr
    row[4 * j + 3] = 0x22;
  }
  // Only the first and last rows carry the pattern, since those are the 2vuy rows converted here.
  std::vector<uint8_t> src(size_t(2) * w * h, 0);
  std::copy(row.begin(), row.end(), src.begin() + size_t(2) * w * (h - 1));
  std::copy(row.begin(), row.end(), src.begin());
  // 420PL2: chroma from byte 2 073 600; chroma row 539 ends at the frame's last byte.
  std::vector<uint8_t> pl2(size_t(3110400), 0xEE);
  AMD64_2vuy_To_420PL2_YCbYCr8(pl2.data(), src.data(), w, h, h - 1);
  // The last byte of chroma row 538 must be untouched: row 1079 maps to chroma row 539 and no
  // other.
  EXPECT_EQ(0xEE, pl2[2073600 + 538 * 1920 + 1919]);
  EXPECT_EQ(0x11, pl2[2073600 + 539 * 1920]);
  EXPECT_EQ(0x33, pl2[3110399]);
  AMD64_2vuy_To_420PL2_YCbYCr8(pl2.data(), src.data(), w, h, 0);
  // This index is 1919, the last luma sample of row 0.
  EXPECT_EQ(0x22, pl2[2073599 - 1920 * 1079]);
  EXPECT_EQ(0x11, pl2[2073600]);
  // 420PL3: the Cr plane from byte 2 592 000.
  std::vector<uint8_t> pl3(size_t(3110400), 0xEE);
  AMD64_2vuy_To_420PL3_YCbYCr8(pl3.data(), src.data(), w, h, 0);
  EXPECT_EQ(0x11, pl3[2073600]);
  // The last byte of the Cb plane. Row 0 fills only the first 960 bytes of that plane, so the
  // marker remains right up to where Cr begins.
  EXPECT_EQ(0xEE, pl3[2591999]);
  EXPECT_EQ(0x33, pl3[2592000]);
  // 422PL3 10-bit: the Cr plane from byte 6 220 800 (a v210 row is 5 120 bytes).
  ASSERT_EQ(5120u, v210Row(w));
  ASSERT_EQ(3456u, v210Row(1280));
  ASSERT_EQ(1920u, v210Row(720));
  // One row is enough as a source because only row 0 is converted, although the frame height is
  // passed in full.
  std::vector<uint8_t> v210(v210Row(w), 0);
  // With the same value in all fields, the check depends on where samples land and not on their
  // order.
  for (size_t at = 0; at < v210.size(); at += 4) ref::putLe32(v210.data() + at, 0x155u | (0x155u << 10) | (0x155u << 20));
  std::vector<uint8_t> ten(size_t(2) * 2 * w * h, 0xEE);
  AMD64_v210_To_422PL3_YCbYCr10(ten.data(), v210.data(), w, h, 0);
  // Sample 0x155 is stored low byte first, as 55 01. The Cr plane starts at 2 * (2073600 + 1080 *
  // 960) = 6220800.
  EXPECT_EQ(0x55, ten[2 * 2073600]);
  EXPECT_EQ(0xEE, ten[6220799]);
  EXPECT_EQ(0x55, ten[6220800]);
  EXPECT_EQ(0x01, ten[6220801]);
}

// ---- planar to RGB ----
void refPlanarToRgb(uint8_t* d, const uint8_t* s, int w, int h, int r, Layout l, int std, ref::Rgb o) {
  const ref::Tables& t = ref::tables();
  const Geom g{l, w, h};
  const ref::Tab &ty = l.ten ? t.y10_8[std] : t.y8[std], &tb = l.ten ? t.cb10_8[std] : t.cb8[std],
                 &tr = l.ten ? t.cr10_8[std] : t.cr8[std];
  // The mask keeps the table index below 1024, since the random source also sets bits above the
  // tenth.
  auto smp = [&](size_t o) { return l.ten ? g.get(s, o) & 0x3FF : g.get(s, o); };
  for (int j = 0; j < w / 2; ++j) {
    const uint32_t cb = smp(g.cb(r, j)), cr = smp(g.cr(r, j));
    for (int k = 0; k < 2; ++k) {
      const uint32_t y = smp(g.y(r, 2 * j + k));
      int c[4];
      for (int lane = 1; lane < 4; ++lane) {
        // The order, luma plus Cb and then Cr, is part of the model: float addition is not
        // associative, and another grouping could move a sum across an integer.
        const float v = (ty[y][lane] + tb[cb][lane]) + tr[cr][lane];
        // Ten-bit input rounds down and eight-bit input rounds up. White sums to just under 255 in
        // both, so Y 940 gives 254 and Y 235 gives 255. The clamp comes first, so the conversion
        // to int stays in range.
        c[lane] = l.ten ? int(std::floor(ref::clampf(v, 0.0f, 255.0f))) : int(std::ceil(ref::clampf(v, 0.0f, 255.0f)));
      }
      ref::putRgb(d + 4 * (size_t(w) * r + 2 * j + k), o, c[3], c[2], c[1]);
    }
  }
}

// std is the index into the model's tables, 0 for 601 and 1 for 709, and has to agree with the
// number in the kernel's name.
struct RgbCase {
  std::string name;
  harness::PlanarFn fn;
  Layout l;
  int std;
  ref::Rgb o;
};

// Builds the test name and the kernel name from the same tokens. STD is pasted into the name while
// STDI selects the model's tables, so the two must be changed together.
#define PR(LAY, FMT, TEN, STD, STDI, OUT, L)                                                  \
  RgbCase{#LAY "_" #FMT "_" #STD "_To_" #OUT, AMD64_##LAY##_##FMT##_##STD##_To_##OUT, L, STDI, ref::Rgb::OUT}
#define PR_ALL(LAY, L8, L10)                                                                              \
  PR(LAY, YCbYCr8, false, 601, 0, RGBA8, L8), PR(LAY, YCbYCr8, false, 601, 0, BGRA8, L8),                 \
      PR(LAY, YCbYCr8, false, 601, 0, ARGB8, L8), PR(LAY, YCbYCr8, false, 709, 1, RGBA8, L8),             \
      PR(LAY, YCbYCr8, false, 709, 1, BGRA8, L8), PR(LAY, YCbYCr8, false, 709, 1, ARGB8, L8),             \
      PR(LAY, v210, true, 601, 0, RGBA8, L10), PR(LAY, v210, true, 601, 0, BGRA8, L10),                   \
      PR(LAY, v210, true, 601, 0, ARGB8, L10), PR(LAY, v210, true, 709, 1, RGBA8, L10),                   \
      PR(LAY, v210, true, 709, 1, BGRA8, L10), PR(LAY, v210, true, 709, 1, ARGB8, L10)

TEST(ZukconvSsePlanar, PlanarToRgb) {
  AMD64_Init();
  // Named constants are used because the commas of a braced Layout would split it into several
  // macro arguments.
  const Layout a8{true, false, false}, a10{true, false, true}, b8{false, false, false}, b10{false, false, true};
  const Layout c8{true, true, false}, c10{true, true, true}, d8{false, true, false}, d10{false, true, true};
  const std::vector<RgbCase> cases = {PR_ALL(420PL2, a8, a10), PR_ALL(422PL2, b8, b10), PR_ALL(420PL3, c8, c10),
                                      PR_ALL(422PL3, d8, d10)};
  // Four layouts, two sample depths, two matrices and three RGB orders make 48; the count catches
  // a case lost from the macros.
  ASSERT_EQ(cases.size(), 48u);
  for (const RgbCase& c : cases)
    harness::checkPlanar(
        c.name, c.fn,
        {[&](int w, int h) { return Geom{c.l, w, h}.bytes(); }, [](int w, int h) { return size_t(4) * w * h; }},
        [&](uint8_t* d, const uint8_t* s, int w, int h, int r) { refPlanarToRgb(d, s, w, h, r, c.l, c.std, c.o); });
}

// ---- RGB to planar ----
void refRgbToPlanar(uint8_t* d, const uint8_t* s, int w, int h, int r, ref::Src src, Layout l, int std) {
  const ref::Tables& t = ref::tables();
  const Geom g{l, w, h};
  const bool ten = l.ten;
  // Tables of 256 entries serve eight-bit output and tables of 1024 serve ten-bit output, matching
  // the ranges of index8 and index10 used below.
  const ref::Tab &rc = ten ? t.rc10[std] : t.rc8[std], &gc = ten ? t.gc10[std] : t.gc8[std],
                 &bc = ten ? t.bc10[std] : t.bc8[std], &rx = ten ? t.rx10[std] : t.rx8[std],
                 &gx = ten ? t.gx10[std] : t.gx8[std], &bx = ten ? t.bx10[std] : t.bx8[std];
  // The lanes are second luma, Cr, first luma, Cb, so luma and chroma offsets alternate, as do the
  // upper limits in the next line.
  const float off[4] = {ten ? 64.0f : 16.0f, ten ? 512.0f : 128.0f, ten ? 64.0f : 16.0f, ten ? 512.0f : 128.0f};
  const float hi[4] = {ten ? 940.0f : 235.0f, ten ? 960.0f : 240.0f, ten ? 940.0f : 235.0f, ten ? 960.0f : 240.0f};
  // Assumes four bytes a pixel, which holds for RGBA8, BGRA8 and ARGB8; a source of another size
  // would need its own stride.
  const uint8_t* row = s + 4 * size_t(w) * r;
  for (int j = 0; j < w / 2; ++j) {
    const ref::Px a = ten ? ref::index10(src, row, 2 * j) : ref::index8(src, row, 2 * j);
    const ref::Px b = ten ? ref::index10(src, row, 2 * j + 1) : ref::index8(src, row, 2 * j + 1);
    int v[4];
    for (int lane = 0; lane < 4; ++lane) {
      // The sum starts with green, then red and blue of the first pixel, then the second pixel,
      // and the offset last. Keep this order: regrouping float additions can change the rounded
      // result. The second pixel's entries are zero outside lane 0, so it does not affect chroma.
      float x = gc[a.g][lane] + rc[a.r][lane];
      x = x + bc[a.b][lane];
      x = x + rx[b.r][lane];
      x = x + gx[b.g][lane];
      x = x + bx[b.b][lane];
      x = x + off[lane];
      // The lower limit is the luma one, 16 or 64, in all lanes, including chroma. The upper limit
      // differs by lane: 235 and 240, or 940 and 960. nearbyint follows the current rounding mode,
      // by default nearest with ties to even.
      v[lane] = int(std::nearbyint(ref::clampf(x, off[0], hi[lane])));
    }
    // Lane 2 is the first pixel's luma and lane 0 the second's, so the indices run opposite to
    // pixel order.
    g.put(d, g.y(r, 2 * j), v[2]);
    g.put(d, g.y(r, 2 * j + 1), v[0]);
    g.put(d, g.cb(r, j), v[3]);
    g.put(d, g.cr(r, j), v[1]);
  }
}

// Like RgbCase but with the RGB side as the source; src tells the model how to read a pixel.
struct FromRgb {
  std::string name;
  harness::PlanarFn fn;
  ref::Src src;
  Layout l;
  int std;
};
#define FR(SRC, LAY, FMT, STD, STDI, L) \
  FromRgb{#SRC "_To_" #LAY "_" #FMT "_" #STD, AMD64_##SRC##_To_##LAY##_##FMT##_##STD, ref::Src::SRC, L, STDI}
#define FR_LAY(SRC, LAY, L8, L10)                                                                    \
  FR(SRC, LAY, YCbYCr8, 601, 0, L8), FR(SRC, LAY, YCbYCr8, 709, 1, L8), FR(SRC, LAY, v210, 601, 0, L10), \
      FR(SRC, LAY, v210, 709, 1, L10)
// The parentheses around each Layout keep its commas from being taken as macro argument
// separators, also when it is passed on through FR_LAY to FR.
#define FR_SRC(SRC)                                                                                         \
  FR_LAY(SRC, 420PL2, (Layout{true, false, false}), (Layout{true, false, true})),                           \
      FR_LAY(SRC, 422PL2, (Layout{false, false, false}), (Layout{false, false, true})),                     \
      FR_LAY(SRC, 420PL3, (Layout{true, true, false}), (Layout{true, true, true})),                         \
      FR_LAY(SRC, 422PL3, (Layout{false, true, false}), (Layout{false, true, true}))

TEST(ZukconvSsePlanar, RgbToPlanar) {
  AMD64_Init();
  const std::vector<FromRgb> cases = {FR_SRC(RGBA8), FR_SRC(BGRA8), FR_SRC(ARGB8)};
  // Three sources, four layouts, two sample depths and two matrices make 48.
  ASSERT_EQ(cases.size(), 48u);
  for (const FromRgb& c : cases)
    harness::checkPlanar(
        c.name, c.fn,
        {[](int w, int h) { return size_t(4) * w * h; }, [&](int w, int h) { return Geom{c.l, w, h}.bytes(); }},
        [&](uint8_t* d, const uint8_t* s, int w, int h, int r) { refRgbToPlanar(d, s, w, h, r, c.src, c.l, c.std); });
}

TEST(ZukconvSsePlanar, KnownColours) {
  AMD64_Init();
  // Red then blue pixel: chroma of red, each its own luma (10-bit 3-plane).
  const uint8_t rgba[8] = {255, 0, 0, 0, 0, 0, 255, 255};
  // Two luma samples, then one Cb and one Cr, each in 16 bits; the frame is a single row.
  uint16_t pl[2 + 1 + 1];
  AMD64_RGBA8_To_422PL3_v210_601(pl, rgba, 2, 1, 0);
  // Red 255 is looked up as 1020, and 64 + 0.2568 * 1020 = 325.9 rounds to 326. The blue pixel
  // gives 64 + 0.0979 * 1020 = 163.9, so 164. Red's alpha of 0 has no effect.
  EXPECT_EQ(pl[0], 326);
  EXPECT_EQ(pl[1], 164);
  EXPECT_EQ(pl[2], 361);
  EXPECT_EQ(pl[3], 960);
  // 10-bit Y 940 neutral rounds down to 254; Y 1023 clamps to 255; high bits ignored.
  const uint16_t src[4] = {940, 0xFC00 | 1023, 512, 512};
  uint8_t out[8];
  AMD64_422PL2_v210_709_To_ARGB8(out, src, 2, 1, 0);
  EXPECT_EQ(out[0], 255);
  // Bytes 0 to 3 are A, R, G, B of the first pixel, so byte 5 is the red of the second one.
  EXPECT_EQ(out[1], 254);
  EXPECT_EQ(out[5], 255);
}

}  // namespace

namespace {

// Odd widths are outside the planar contract; the kernels convert the even
// width below and never leave the frames.
TEST(ZukconvSsePlanar, OddWidthsStayInsideTheFrames) {
  AMD64_Init();
  struct K {
    harness::PlanarFn fn;
    Layout planar;  // the planar side
    // Zero selects v210, whose rows are padded blocks and have no fixed size per pixel.
    int other;      // bytes a pixel of the packed side: 2 (2vuy), 4 (RGB), 0 (v210)
    bool planarIsSource;
  } ks[] = {
      {AMD64_420PL3_YCbYCr10_To_v210, {true, true, true}, 0, true},
      {AMD64_v210_To_420PL3_YCbYCr10, {true, true, true}, 0, false},
      {AMD64_420PL2_v210_601_To_RGBA8, {true, false, true}, 4, true},
      {AMD64_BGRA8_To_420PL3_v210_709, {true, true, true}, 4, false},
      {AMD64_2vuy_To_422PL3_YCbYCr8, {false, true, false}, 2, false},
      {AMD64_422PL3_YCbYCr10_To_2vuy, {false, true, true}, 2, true},
  };
  std::mt19937 rng(11);
  // Odd widths, odd heights (4:2:0 has no chroma row for the last row of an
  // odd height) and rows outside the frame.
  for (const K& k : ks)
    for (int w : {1, 3, 7, 13, 49, 50})
      for (int h : {1, 2, 3}) {
        // The buffers have exactly the computed frame size, so a step past the end hits the
        // inaccessible page and faults at once, for reads and writes alike.
        const size_t planar = Geom{k.planar, w, h}.bytes();
        const size_t packed = k.other ? size_t(k.other) * w * h : v210Row(w) * h;
        GuardedBuffer src(k.planarIsSource ? planar : packed), dst(k.planarIsSource ? packed : planar);
        src.randomize(rng);
        // Two rows before the frame and two after it are requested as well as the valid ones.
        for (int r = -2; r < h + 2; ++r) k.fn(dst.data(), src.data(), w, h, r);
        // Extreme row numbers catch a row offset computed before the range check, where the
        // product could overflow or point far outside the buffer.
        k.fn(dst.data(), src.data(), w, h, INT32_MAX);
        k.fn(dst.data(), src.data(), w, h, INT32_MIN);
        // Converted values are not compared here; the test covers only where the kernels read and
        // write.
        EXPECT_TRUE(dst.leadIntact());
      }
}

}  // namespace
