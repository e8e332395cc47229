// Colour tables filled by AMD64_Init.
#include <gtest/gtest.h>

#include <cstring>

#include "ref_model.h"
#include "sse/zukconv_sse.h"

namespace {

struct NamedTable {
  const char* name;
  const float (*table)[4];
  const ref::Tab* expected;
};

void expectSame(const NamedTable& t) {
  for (size_t i = 0; i < t.expected->size(); ++i)
    for (int l = 0; l < 4; ++l)
      ASSERT_EQ(std::memcmp(&t.table[i][l], &(*t.expected)[i][l], 4), 0)
          << t.name << "[" << i << "] lane " << l << ": " << t.table[i][l] << " vs " << (*t.expected)[i][l];
}

TEST(ZukconvSseTables, EveryTableMatchesTheModelBitForBit) {
  ASSERT_EQ(AMD64_Init(), 1);
  const ref::Tables& r = ref::tables();
  const NamedTable all[] = {
      {"y8_601", y_0_255_To_rgba8_601_Table, &r.y8[0]},       {"cb8_601", cb_0_255_To_rgba8_601_Table, &r.cb8[0]},
      {"cr8_601", cr_0_255_To_rgba8_601_Table, &r.cr8[0]},    {"y8_709", y_0_255_To_rgba8_709_Table, &r.y8[1]},
      {"cb8_709", cb_0_255_To_rgba8_709_Table, &r.cb8[1]},    {"cr8_709", cr_0_255_To_rgba8_709_Table, &r.cr8[1]},
      {"y10_8_601", y_0_1023_To_rgba8_601_Table, &r.y10_8[0]}, {"cb10_8_601", cb_0_1023_To_rgba8_601_Table, &r.cb10_8[0]},
      {"cr10_8_601", cr_0_1023_To_rgba8_601_Table, &r.cr10_8[0]}, {"y10_8_709", y_0_1023_To_rgba8_709_Table, &r.y10_8[1]},
      {"cb10_8_709", cb_0_1023_To_rgba8_709_Table, &r.cb10_8[1]}, {"cr10_8_709", cr_0_1023_To_rgba8_709_Table, &r.cr10_8[1]},
      {"y10_601", y_0_1023_To_rgba10_601_Table, &r.y10[0]},   {"cb10_601", cb_0_1023_To_rgba10_601_Table, &r.cb10[0]},
      {"cr10_601", cr_0_1023_To_rgba10_601_Table, &r.cr10[0]}, {"y10_709", y_0_1023_To_rgba10_709_Table, &r.y10[1]},
      {"cb10_709", cb_0_1023_To_rgba10_709_Table, &r.cb10[1]}, {"cr10_709", cr_0_1023_To_rgba10_709_Table, &r.cr10[1]},
      {"rc8_601", r_0_255_To_cby0crx_601_Table, &r.rc8[0]},   {"gc8_601", g_0_255_To_cby0crx_601_Table, &r.gc8[0]},
      {"bc8_601", b_0_255_To_cby0crx_601_Table, &r.bc8[0]},   {"rx8_601", r_0_255_To_xxxy1_601_Table, &r.rx8[0]},
      {"gx8_601", g_0_255_To_xxxy1_601_Table, &r.gx8[0]},     {"bx8_601", b_0_255_To_xxxy1_601_Table, &r.bx8[0]},
      {"rc8_709", r_0_255_To_cby0crx_709_Table, &r.rc8[1]},   {"gc8_709", g_0_255_To_cby0crx_709_Table, &r.gc8[1]},
      {"bc8_709", b_0_255_To_cby0crx_709_Table, &r.bc8[1]},   {"rx8_709", r_0_255_To_xxxy1_709_Table, &r.rx8[1]},
      {"gx8_709", g_0_255_To_xxxy1_709_Table, &r.gx8[1]},     {"bx8_709", b_0_255_To_xxxy1_709_Table, &r.bx8[1]},
      {"rc10_601", r_0_1023_To_cby0crx_601_Table, &r.rc10[0]}, {"gc10_601", g_0_1023_To_cby0crx_601_Table, &r.gc10[0]},
      {"bc10_601", b_0_1023_To_cby0crx_601_Table, &r.bc10[0]}, {"rx10_601", r_0_1023_To_xxxy1_601_Table, &r.rx10[0]},
      {"gx10_601", g_0_1023_To_xxxy1_601_Table, &r.gx10[0]},  {"bx10_601", b_0_1023_To_xxxy1_601_Table, &r.bx10[0]},
      {"rc10_709", r_0_1023_To_cby0crx_709_Table, &r.rc10[1]}, {"gc10_709", g_0_1023_To_cby0crx_709_Table, &r.gc10[1]},
      {"bc10_709", b_0_1023_To_cby0crx_709_Table, &r.bc10[1]}, {"rx10_709", r_0_1023_To_xxxy1_709_Table, &r.rx10[1]},
      {"gx10_709", g_0_1023_To_xxxy1_709_Table, &r.gx10[1]},  {"bx10_709", b_0_1023_To_xxxy1_709_Table, &r.bx10[1]},
  };
  for (const NamedTable& t : all) expectSame(t);
}

TEST(ZukconvSseTables, KnownEntries) {
  AMD64_Init();
  EXPECT_EQ(y_0_255_To_rgba8_601_Table[16][1], 0.0f);
  EXPECT_FLOAT_EQ(y_0_255_To_rgba8_601_Table[235][2], 254.99983f);
  EXPECT_LT(y_0_255_To_rgba8_601_Table[235][3], 255.0f);
  EXPECT_FLOAT_EQ(y_0_255_To_rgba8_601_Table[0][3], -18.630125f);
  EXPECT_EQ(std::memcmp(y_0_1023_To_rgba8_601_Table[940], y_0_255_To_rgba8_601_Table[235], 16), 0);
  EXPECT_EQ(y_0_1023_To_rgba10_601_Table[64][1], 0.0f);
  for (int l = 0; l < 4; ++l) {
    EXPECT_EQ(cb_0_255_To_rgba8_709_Table[128][l], 0.0f);
    EXPECT_EQ(cr_0_1023_To_rgba10_601_Table[512][l], 0.0f);
    EXPECT_EQ(cr_0_1023_To_rgba8_709_Table[512][l], 0.0f);
    EXPECT_EQ(y_0_255_To_rgba8_601_Table[l * 60][0], 0.0f);  // alpha lane always 0
  }
  EXPECT_EQ(r_0_255_To_cby0crx_601_Table[255][0], 0.0f);
  EXPECT_FLOAT_EQ(r_0_255_To_cby0crx_601_Table[255][1], 111.99979f);
  EXPECT_FLOAT_EQ(r_0_255_To_cby0crx_601_Table[255][2], 65.481209f);
  EXPECT_FLOAT_EQ(r_0_255_To_cby0crx_601_Table[255][3], -37.796776f);
  // White: the three luma contributions add up to 219.00018 in both standards.
  for (auto t : {std::array<const float (*)[4], 3>{r_0_255_To_cby0crx_601_Table, g_0_255_To_cby0crx_601_Table,
                                                   b_0_255_To_cby0crx_601_Table},
                 std::array<const float (*)[4], 3>{r_0_255_To_cby0crx_709_Table, g_0_255_To_cby0crx_709_Table,
                                                   b_0_255_To_cby0crx_709_Table}}) {
    EXPECT_NEAR((t[1][255][2] + t[0][255][2]) + t[2][255][2], 219.00018f, 1e-4f);
  }
  // The luma tables of the two standards are identical.
  EXPECT_EQ(std::memcmp(y_0_1023_To_rgba8_601_Table, y_0_1023_To_rgba8_709_Table, sizeof(y_0_1023_To_rgba8_709_Table)), 0);
}

// Entries checked against the standards' own figures, worked out by hand
// from their luma coefficients (BT.601: Kr 0.299, Kb 0.114; BT.709: Kr
// 0.2126, Kb 0.0722; Kg = 1 - Kr - Kb) and the studio range of 8-bit codes
// (Y' = 16 + 219 E'Y, Cb = 128 + 224 E'Pb, Cr = 128 + 224 E'Pr, with
// E'Pb = (E'B - E'Y) / (2 (1 - Kb)) and E'Pr = (E'R - E'Y) / (2 (1 - Kr))),
// never from the tables' own constants. Lanes: 0 alpha, 1 blue, 2 green,
// 3 red for the tables into RGBA; 1 Cr, 2 Y', 3 Cb for those out of RGB.
// Within a hundredth of a code: a coefficient of the other standard, or one
// off in its third digit, is further away.
TEST(ZukconvSseTables, EntriesFromTheStandardsFormulas) {
  ASSERT_EQ(AMD64_Init(), 1);
  struct Entry {
    const char* what;
    const float (*table)[4];
    int index;
    int lane;
    double expected;
  };
  const Entry entries[] = {
      // Cr 240 (E'Pr = +0.5): red rises by 255 (1 - Kr), green falls by 255 (1 - Kr) Kr / Kg.
      {"601 red of Cr 240", cr_0_255_To_rgba8_601_Table, 240, 3, 255 * 0.701},                       // 178.755
      {"601 green of Cr 240", cr_0_255_To_rgba8_601_Table, 240, 2, -255 * 0.701 * 0.299 / 0.587},   // -91.0524
      {"709 red of Cr 240", cr_0_255_To_rgba8_709_Table, 240, 3, 255 * 0.7874},                      // 200.787
      {"709 green of Cr 240", cr_0_255_To_rgba8_709_Table, 240, 2, -255 * 0.7874 * 0.2126 / 0.7152}, // -59.6858
      // Cb 16 (E'Pb = -0.5): blue falls by 255 (1 - Kb), green rises by 255 (1 - Kb) Kb / Kg.
      {"601 blue of Cb 16", cb_0_255_To_rgba8_601_Table, 16, 1, -255 * 0.886},                       // -225.93
      {"601 green of Cb 16", cb_0_255_To_rgba8_601_Table, 16, 2, 255 * 0.886 * 0.114 / 0.587},       // 43.8774
      {"709 blue of Cb 16", cb_0_255_To_rgba8_709_Table, 16, 1, -255 * 0.9278},                      // -236.589
      {"709 green of Cb 16", cb_0_255_To_rgba8_709_Table, 16, 2, 255 * 0.9278 * 0.0722 / 0.7152},    // 23.8838
      // The 10-bit codes are the 8-bit ones times four: Cr 960 is Cr 240.
      {"709 red of 10-bit Cr 960", cr_0_1023_To_rgba8_709_Table, 960, 3, 255 * 0.7874},
      {"601 blue of 10-bit Cb 64", cb_0_1023_To_rgba8_601_Table, 64, 1, -255 * 0.886},
      // Full green (255): Y' gains 219 Kg, Cb -112 Kg / (1 - Kb), Cr -112 Kg / (1 - Kr).
      {"601 Y' of green", g_0_255_To_cby0crx_601_Table, 255, 2, 219 * 0.587},                        // 128.553
      {"601 Cb of green", g_0_255_To_cby0crx_601_Table, 255, 3, -112 * 0.587 / 0.886},               // -74.2032
      {"601 Cr of green", g_0_255_To_cby0crx_601_Table, 255, 1, -112 * 0.587 / 0.701},               // -93.7860
      {"709 Y' of green", g_0_255_To_cby0crx_709_Table, 255, 2, 219 * 0.7152},                       // 156.6288
      {"709 Cb of green", g_0_255_To_cby0crx_709_Table, 255, 3, -112 * 0.7152 / 0.9278},             // -86.3358
      {"709 Cr of green", g_0_255_To_cby0crx_709_Table, 255, 1, -112 * 0.7152 / 0.7874},             // -101.7303
      // Full blue: Cb gains the whole +112; full red: Cr does.
      {"601 Y' of blue", b_0_255_To_cby0crx_601_Table, 255, 2, 219 * 0.114},                         // 24.966
      {"601 Cb of blue", b_0_255_To_cby0crx_601_Table, 255, 3, 112},
      {"709 Y' of red", r_0_255_To_cby0crx_709_Table, 255, 2, 219 * 0.2126},                         // 46.5594
      {"709 Cr of red", r_0_255_To_cby0crx_709_Table, 255, 1, 112},
      {"709 Cb of red", r_0_255_To_cby0crx_709_Table, 255, 3, -112 * 0.2126 / 0.9278},               // -25.6642
      {"709 Cr of blue", b_0_255_To_cby0crx_709_Table, 255, 1, -112 * 0.0722 / 0.7874},              // -10.2697
      // The luma-only tables carry the same Y' share.
      {"709 Y' of blue alone", b_0_255_To_xxxy1_709_Table, 255, 0, 219 * 0.0722},                    // 15.8118
      {"601 Y' of green alone", g_0_255_To_xxxy1_601_Table, 255, 0, 219 * 0.587},
      // Y' 235 is full scale, 16 is black, for either standard.
      {"Y' 235", y_0_255_To_rgba8_709_Table, 235, 2, 255},
      {"Y' 16", y_0_255_To_rgba8_709_Table, 16, 3, 0},
  };
  for (const Entry& e : entries)
    EXPECT_NEAR(e.table[e.index][e.lane], e.expected, 0.01) << e.what;
}

TEST(ZukconvSseTables, SecondInitRewritesIdenticalContents) {
  AMD64_Init();
  std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(b_0_1023_To_xxxy1_709_Table),
                              reinterpret_cast<const uint8_t*>(b_0_1023_To_xxxy1_709_Table) + sizeof(b_0_1023_To_xxxy1_709_Table));
  std::vector<uint8_t> y(reinterpret_cast<const uint8_t*>(y_0_255_To_rgba8_601_Table),
                         reinterpret_cast<const uint8_t*>(y_0_255_To_rgba8_601_Table) + sizeof(y_0_255_To_rgba8_601_Table));
  EXPECT_EQ(AMD64_Init(), 1);
  EXPECT_EQ(std::memcmp(before.data(), b_0_1023_To_xxxy1_709_Table, before.size()), 0);
  EXPECT_EQ(std::memcmp(y.data(), y_0_255_To_rgba8_601_Table, y.size()), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(cr_0_1023_To_rgba10_709_Table) % 16, 0u);
}

}  // namespace
