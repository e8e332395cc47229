// The stored lines of the segmented patterns: plateaus, burst and sweep
// frequencies, markers and the check field.
#include "pattern_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace tpgtest;

namespace {

// Checks stored test pattern lines pixel by pixel, then the segment table that stacks those lines
// into full frames. The line tests fetch a named line with StoredLine, unpack pixels with PixelAt
// and compare levels, edge shapes and wave crests; Peaks supplies the crest counts for the burst
// and sweep tests. The table tests walk each pattern and standard row, first for unbroken line
// coverage, then for the band limits and the stored words behind each band. The cases share only
// constant tables, so they can run in any order.
struct Plateau {
    const char* line;
    uint32_t first, last;
    uint16_t y, cb, cr;
};

// Every pixel of the range holds the level in all three components.
const Plateau kPlateaus[] = {
    {"ColorBars100_1080_0", 0, 2, 64, 512, 512},
    {"ColorBars100_1080_0", 8, 239, 940, 512, 512},
    {"ColorBars100_1080_0", 250, 479, 877, 64, 553},
    {"ColorBars100_1080_0", 488, 717, 754, 615, 64},
    {"ColorBars100_1080_0", 726, 957, 690, 167, 105},
    {"ColorBars100_1080_0", 966, 1197, 314, 857, 919},
    {"ColorBars100_1080_0", 1206, 1435, 250, 409, 960},
    {"ColorBars100_1080_0", 1444, 1673, 127, 960, 471},
    {"ColorBars100_1080_0", 1684, 1919, 64, 512, 512},
    {"ColorBars100_720_0", 8, 159, 940, 512, 512},
    {"ColorBars100_720_0", 170, 317, 877, 64, 553},
    {"ColorBars100_720_0", 804, 951, 250, 409, 960},
    {"ColorBars100_720_0", 1120, 1279, 64, 512, 512},
    {"ColorBars100_486_0", 100, 177, 840, 64, 585},
    {"ColorBars100_576_0", 188, 265, 678, 663, 64},
    {"ColorBars100_576_0", 542, 621, 164, 960, 439},
    {"ColorBars75_1080_0", 8, 241, 940, 512, 512},
    {"ColorBars75_1080_0", 248, 479, 674, 176, 543},
    {"ColorBars75_1080_0", 1204, 1435, 204, 435, 848},
    {"ColorBars75_1080_0", 1682, 1919, 64, 512, 512},
    {"ColorBars75_720_0", 802, 953, 204, 435, 848},
    {"ColorBars75_486_0", 278, 355, 450, 289, 231},
    {"ColorBars75_576_0", 0, 7, 64, 512, 512},
    {"ColorBars75_576_0", 13, 93, 940, 512, 512},
    {"ColorBars75_576_0", 368, 443, 335, 735, 793},
    {"ColorBars75_576_0", 628, 719, 64, 512, 512},
    {"Ramp_1080_0", 1854, 1909, 940, 960, 960},
    {"Ramp_486_0", 0, 99, 64, 512, 512},
    {"Multiburst_1080_0", 8, 92, 940, 512, 512},
    {"Multiburst_1080_0", 98, 182, 64, 512, 512},
    {"Multiburst_1080_0", 1871, 1911, 502, 512, 512},
    {"Multiburst_720_0", 8, 60, 940, 512, 512},
    {"Multiburst_720_0", 66, 118, 64, 512, 512},
    {"Multiburst_486_0", 8, 83, 590, 243, 243},
    {"Multiburst_486_0", 89, 164, 64, 243, 243},
    {"LineSweep_1080_1", 0, 3, 64, 512, 512},
    {"LineSweep_1080_1", 8, 18, 502, 512, 512},
    {"LineSweep_1080_1", 1900, 1911, 502, 512, 512},
    {"LineSweep_486_0", 8, 11, 502, 512, 512},
    {"Pathological_1080_1", 0, 1919, 408, 768, 768},
    {"Pathological_1080_0", 1, 1919, 408, 768, 768},
    {"Pathological_1080_4", 0, 1919, 272, 512, 512},
    {"Pathological_720_2", 0, 1279, 272, 512, 512},
    {"Pathological_576_0", 0, 719, 408, 768, 768},
    {"Pathological_486_1", 0, 719, 272, 512, 512},
    {"FlatField_1080_0", 8, 1911, 502, 512, 512},
    {"FlatField_720_0", 8, 1271, 502, 512, 512},
    {"FlatField_576_0", 8, 711, 502, 512, 512},
    {"FlatField_486_0", 8, 711, 511, 512, 512},
    {"FlatField_Pluge_1080_0", 8, 959, 502, 512, 512},
    {"FlatField_Pluge_1080_0", 960, 1279, 4, 512, 512},
    {"FlatField_Pluge_1080_0", 1280, 1599, 64, 512, 512},
    {"FlatField_Pluge_1080_0", 1600, 1919, 124, 512, 512},
    {"FlatField_Pluge_720_0", 8, 639, 502, 512, 512},
    {"FlatField_Pluge_720_0", 640, 852, 4, 512, 512},
    {"FlatField_Pluge_720_0", 1066, 1278, 124, 512, 512},
    {"FlatField_Pluge_486_0", 8, 359, 511, 512, 512},
    {"FlatField_Pluge_576_0", 600, 719, 124, 512, 512},
};

// Both ends of a range are inclusive. The pixels left out between two rows of one line are
// transitions: ColorBars100_1080_0 lists 0 to 2 and 8 to 239, and the five pixels 3 to 7 are the
// rise checked in the next test.
TEST(StoredLines, HoldTheirPlateaus) {
    for (const Plateau& p : kPlateaus) {
        const std::vector<uint16_t> c = StoredLine(p.line);
        // An empty line stops the test here, before PixelAt would index into it.
        ASSERT_FALSE(c.empty()) << p.line;
        for (uint32_t k = p.first; k <= p.last; ++k)
            ASSERT_EQ(PixelAt(c, k), (Ycc{p.y, p.cb, p.cr})) << p.line << " pixel " << k;
    }
}

// These are the soft edges which the plateau table leaves out. A pattern opens at 64 and reaches
// its first level over five pixels, so a hard step or a shifted start shows up here even when both
// neighbouring plateaus are right.
TEST(StoredLines, OpeningsAndFlatFieldEdges) {
    const std::vector<uint16_t> bars = StoredLine("ColorBars100_1080_0");
    // The middle value is halfway between the levels, (64 + 940) / 2 = 502, and the outer ones lie
    // symmetrically around it: 65 + 939 and 203 + 801 both make 1004.
    const uint16_t rise[5] = {65, 203, 502, 801, 939};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PixelAt(bars, 3 + i).y, rise[i]);
    const std::vector<uint16_t> flat = StoredLine("FlatField_486_0");
    const uint16_t rise486[5] = {72, 144, 287, 431, 503};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(PixelAt(flat, 3 + i).y, rise486[i]);
        // Pixel k and pixel 719 - k carry the same level. With i = 0 this compares pixels 3 and
        // 716 to 72, and with i = 4 pixels 7 and 712 to 503, directly beside the plateau from 8 to
        // 711.
        EXPECT_EQ(PixelAt(flat, 716 - i).y, rise486[i]);  // mirrored fall
    }
    EXPECT_EQ(PixelAt(flat, 719).y, 64);
}

// The ramps are pinned at a few points instead of along their whole slope: the last flat pixel,
// the first steps, the top and the return to 64. Chroma has its own course, but Cb and Cr must
// agree.
TEST(StoredLines, RampsRiseAsDescribedWithEqualChroma) {
    const std::vector<uint16_t> r = StoredLine("Ramp_1080_0");
    EXPECT_EQ(PixelAt(r, 83).y, 64);
    // Luma climbs 876 codes between pixels 83 and 1834, which is 1751 pixels, so a code lasts
    // about two pixels. That is why 65 is expected at pixel 84 and 66 at pixel 86.
    EXPECT_EQ(PixelAt(r, 84).y, 65);
    EXPECT_EQ(PixelAt(r, 86).y, 66);
    EXPECT_EQ(PixelAt(r, 1834).y, 940);
    EXPECT_EQ(PixelAt(r, 1917).y, 64);
    EXPECT_EQ(PixelAt(r, 0).cb, 512);
    for (uint32_t k = 10; k <= 65; ++k)
        EXPECT_EQ(PixelAt(r, k).cb, 64) << k;
    EXPECT_EQ(PixelAt(r, 1919).cb, 513);
    for (uint32_t k = 0; k < 1920; ++k)
        ASSERT_EQ(PixelAt(r, k).cb, PixelAt(r, k).cr) << k;
    // The SD ramp is steeper and wider than the HD one. It runs from 20 at pixel 117 to 984 at
    // pixel 600, 964 codes in 483 pixels, hence the step of two codes per pixel, and it passes the
    // 64 and 940 at which the HD ramp stops.
    const std::vector<uint16_t> sd = StoredLine("Ramp_576_0");
    EXPECT_EQ(PixelAt(sd, 117).y, 20);
    EXPECT_EQ(PixelAt(sd, 119).y + 2, PixelAt(sd, 120).y);
    EXPECT_EQ(PixelAt(sd, 600).y, 984);
    EXPECT_EQ(PixelAt(sd, 601).y, 984);
    EXPECT_EQ(PixelAt(sd, 627).y, 64);
    EXPECT_EQ(PixelAt(sd, 110).cb, 19);
    EXPECT_EQ(PixelAt(sd, 609).cr, 1005);
}

// Local luma maxima in [first, last].
uint32_t Peaks(const std::vector<uint16_t>& c, uint32_t first, uint32_t last, std::vector<uint32_t>* at = nullptr) {
    // Each pixel is compared with both neighbours, so first must be at least 1 and last + 1 must
    // still be a pixel of the line.
    uint32_t n = 0;
    for (uint32_t k = first; k <= last; ++k) {
        const uint16_t y = PixelAt(c, k).y;
        // The left comparison is strict and the right one is not, so a crest made of two equal
        // samples counts once, at its left pixel. Making both strict would lose such crests, and
        // making neither strict would count them twice.
        if (y > PixelAt(c, k - 1).y && y >= PixelAt(c, k + 1).y) {
            ++n;
            // Positions are appended and the vector is not emptied first, so a caller that reuses
            // it has to clear it between calls.
            if (at)
                at->push_back(k);
        }
    }
    return n;
}

// The crest count catches a wrong frequency or length, and for the 1080 line the sine formula also
// fixes phase and amplitude. The 720 and 486 lines are checked by crest counts within their packet
// ranges.
TEST(StoredLines, MultiburstPacketsAtTheirFrequencies) {
    struct Packet {
        uint32_t first, last, peaks;
        double cyclesPerPixel;
    };
    // The crest count follows from length times frequency. The first packet has 220 pixels at
    // 0.0134 cycles each, about 2.95 cycles, and its crests at 0.25, 1.25 and 2.25 cycles make
    // three. The last has 190 pixels at 0.4044, about 76.8 cycles and 77 crests.
    const Packet hd[7] = {{229, 448, 3, 0.0134},   {496, 685, 13, 0.0674},  {733, 922, 26, 0.1348},
                          {969, 1160, 39, 0.2022}, {1206, 1397, 52, 0.2696}, {1443, 1634, 65, 0.3370},
                          {1681, 1870, 77, 0.4044}};
    const std::vector<uint16_t> c = StoredLine("Multiburst_1080_0");
    for (const Packet& p : hd) {
        // The sine below swings 438 around 502, so it spans 64 to 940. The phase restarts at zero
        // on each packet's first pixel, and the tolerance of 0.51 leaves room for rounding to a
        // whole code.
        EXPECT_EQ(Peaks(c, p.first, p.last), p.peaks) << p.first;
        // The packet is the sine of its frequency around the pedestal.
        for (uint32_t k = p.first; k <= p.last; ++k)
            ASSERT_NEAR(PixelAt(c, k).y, 502 + 438 * std::sin(2 * M_PI * p.cyclesPerPixel * (k - p.first)), 0.51)
                << k;
        // The pixel before a packet rests on the pedestal, and the packet's own first sample is
        // 502 as well because its sine starts at zero.
        EXPECT_EQ(PixelAt(c, p.first - 1).y, 502);
    }
    const uint32_t peaks720[7] = {2, 9, 18, 27, 36, 45, 53};
    // First and last pixels alternate here, so packet i uses entries 2 * i and 2 * i + 1. Packet 0
    // covers pixels 150 to 296.
    const uint32_t ranges720[14] = {150, 296, 323, 453, 481, 611, 638, 769, 796, 927, 954, 1086, 1113, 1244};
    const std::vector<uint16_t> c720 = StoredLine("Multiburst_720_0");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Peaks(c720, ranges720[2 * i], ranges720[2 * i + 1]), peaks720[i]) << i;

    // The SD line has five packets instead of seven and its chroma rests at 243, not 512. After
    // the last packet, which ends at pixel 634, it stays at 64 up to the end.
    const std::vector<uint16_t> sd = StoredLine("Multiburst_486_0");
    const uint32_t rangesSD[10] = {165, 216, 269, 321, 374, 426, 480, 529, 583, 634};
    const uint32_t peaksSD[5] = {5, 9, 13, 15, 22};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Peaks(sd, rangesSD[2 * i], rangesSD[2 * i + 1]), peaksSD[i]) << i;
    for (uint32_t k = 635; k < 720; ++k)
        ASSERT_EQ(PixelAt(sd, k), (Ycc{64, 243, 243})) << k;
}

// A sweep is identified by its number of crests and by where the first and last ones fall, which
// pins the start frequency and the end of the sweep without comparing each sample.
TEST(StoredLines, SweepsAndMarkers) {
    std::vector<uint32_t> at;
    const std::vector<uint16_t> hd = StoredLine("LineSweep_1080_1");
    // The first crests are 47 pixels apart (34 and 81), while 393 crests in 1881 pixels average
    // under five pixels each, so the frequency has to rise strongly along the line.
    EXPECT_EQ(Peaks(hd, 19, 1899, &at), 393u);
    // The size is asserted before the indexing below, which would otherwise read past a short
    // list.
    ASSERT_GE(at.size(), 3u);
    EXPECT_NEAR(at[0], 34, 1);
    EXPECT_NEAR(at[1], 81, 1);
    EXPECT_EQ(at[at.size() - 1], 1898u);
    at.clear();
    EXPECT_EQ(Peaks(StoredLine("LineSweep_720_1"), 19, 1260, &at), 260u);
    EXPECT_EQ(at[0], 34u);
    EXPECT_EQ(at[1], 74u);
    at.clear();
    const std::vector<uint16_t> sd = StoredLine("LineSweep_486_0");
    EXPECT_EQ(Peaks(sd, 12, 709, &at), 158u);
    EXPECT_EQ(at[0], 22u);
    EXPECT_EQ(at.back(), 708u);
    EXPECT_EQ(PixelAt(sd, 719).y, 64);
    // Chroma follows luma with Cb equal to Cr.
    for (uint32_t k = 19; k < 1900; ++k)
        ASSERT_EQ(PixelAt(hd, k).cb, PixelAt(hd, k).cr);

    struct Markers {
        const char* line;
        uint32_t peaks[6];
    };
    // The listed pixels are the marker crests. Looking 20 pixels to the left must find the 502
    // pedestal again, which bounds how wide a marker can be. The smallest entry is 44, so p - 20
    // cannot wrap below zero.
    const Markers markers[3] = {{"LineSweep_1080_0", {282, 606, 931, 1256, 1580, 1775}},
                                {"LineSweep_720_2", {193, 408, 622, 836, 1051, 1179}},
                                {"LineSweep_576_1", {44, 107, 232, 357, 481, 606}}};
    for (const Markers& m : markers) {
        const std::vector<uint16_t> c = StoredLine(m.line);
        for (uint32_t p : m.peaks) {
            EXPECT_EQ(PixelAt(c, p).y, 940) << m.line << " " << p;
            EXPECT_EQ(PixelAt(c, p - 20).y, 502) << m.line << " " << p;
        }
    }
}

// Pointers are compared here, not contents: equal pointers prove that two names hand out the same
// storage. A caller that edited one such line in place would change the other as well.
TEST(StoredLines, SharedAndDistinctLines) {
    uint32_t pixels = 0;
    EXPECT_EQ(KDR7GetTestPatternLine("LineSweep_1080_0", pixels), KDR7GetTestPatternLine("LineSweep_1080_2", pixels));
    EXPECT_EQ(KDR7GetTestPatternLine("Ramp_486_0", pixels), KDR7GetTestPatternLine("Ramp_576_0", pixels));
    EXPECT_NE(KDR7GetTestPatternLine("ColorBars75_486_0", pixels),
              KDR7GetTestPatternLine("ColorBars75_576_0", pixels));
    EXPECT_EQ(KDR7GetTestPatternLine("NoSuchLine", pixels), nullptr);
    // An unknown name also has to overwrite the count left by the preceding lookups, so a caller
    // never pairs a null line with an old width.
    EXPECT_EQ(pixels, 0u);
    KDR7GetTestPatternLine("FlatField_720_0", pixels);
    EXPECT_EQ(pixels, 1280u);
    EXPECT_EQ(PixelAt(StoredLine("Pathological_1080_0"), 0).y, 400);
    EXPECT_EQ(PixelAt(StoredLine("Pathological_720_0"), 0).y, 400);
    EXPECT_EQ(PixelAt(StoredLine("Pathological_1080_3"), 0).y, 408);
}

TEST(SegmentTable, BandsCoverEachStandardInOrder) {
    const KDR7TestPatternEntry* table = KDR7GetTestPatternSegments();
    // The array is indexed by standard row, so it must have one frame height for each of the
    // kKDR7TestPatternStandards rows.
    const uint32_t lines[6] = {1080, 720, 486, 576, 1080, 1556};
    for (int p = 0; p < kKDR7NumSegmentedPatterns; ++p) {
        for (int row = 0; row < kKDR7TestPatternStandards; ++row) {
            uint32_t next = 0;
            for (const KDR7TestPatternSegment& s : table[p].segments[row]) {
                // Slots without data are unused places in a row and do not take part in the
                // coverage.
                if (!s.data)
                    continue;
                // Each band must start where the one before it ended, which rules out gaps,
                // overlaps and wrong order at once. Bands 0 to 181, 182 to 901 and 902 to 1079
                // move next to 182, 902 and finally 1080, the height checked after the loop.
                EXPECT_EQ(s.startLine, next) << table[p].name << " row " << row;
                next = s.endLine + 1;
                uint32_t pixels = 0;
                // With pixels at zero, this asks that the data pointer be recognised as a stored
                // line with a width.
                EXPECT_NE(KDR7StoredLinePixels(s.data), pixels);
            }
            EXPECT_EQ(next, lines[row]) << table[p].name << " row " << row;
        }
    }
}


// The band list of every pattern and standard row: each band's last line and its stored line.
TEST(SegmentTable, BandsAndTheirStoredLines) {
    struct Band {
        uint32_t last;
        const char* line;
    };
    struct Rows {
        int select;
        std::vector<Band> rows[6];
    };
    // Builds the rows of a pattern that shows one line over the whole frame. Row 4 repeats row 0,
    // and row 5 stretches the 1080 line over 1556 lines.
    const auto same = [](const char* l1080, const char* l720, const char* l486, const char* l576) {
        Rows r{};
        r.rows[0] = {{1079, l1080}};
        r.rows[1] = {{719, l720}};
        r.rows[2] = {{485, l486}};
        r.rows[3] = {{575, l576}};
        r.rows[4] = r.rows[0];
        r.rows[5] = {{1555, l1080}};
        return r;
    };
    // The position in this list is the pattern's select number. The empty entries 4, 5 and 7 have
    // several bands and are filled through references below, so the vector must not grow after
    // those references are taken.
    std::vector<Rows> patterns = {
        same("ColorBars100_1080_0", "ColorBars100_720_0", "ColorBars100_486_0", "ColorBars100_576_0"),
        same("ColorBars75_1080_0", "ColorBars75_720_0", "ColorBars75_486_0", "ColorBars75_576_0"),
        same("Ramp_1080_0", "Ramp_720_0", "Ramp_486_0", "Ramp_576_0"),
        same("Multiburst_1080_0", "Multiburst_720_0", "Multiburst_486_0", "Multiburst_576_0"),
        {}, {},
        same("FlatField_1080_0", "FlatField_720_0", "FlatField_486_0", "FlatField_576_0"),
        {}};
    for (int i = 0; i < 8; ++i)
        patterns[i].select = i;
    Rows& sweep = patterns[4];
    sweep.rows[0] = {{181, "LineSweep_1080_0"}, {901, "LineSweep_1080_1"}, {1079, "LineSweep_1080_2"}};
    sweep.rows[1] = {{120, "LineSweep_720_0"}, {600, "LineSweep_720_1"}, {719, "LineSweep_720_2"}};
    sweep.rows[2] = {{340, "LineSweep_486_0"}, {485, "LineSweep_486_1"}};
    sweep.rows[3] = {{403, "LineSweep_576_0"}, {575, "LineSweep_576_1"}};
    sweep.rows[4] = sweep.rows[0];
    sweep.rows[5] = {{261, "LineSweep_1080_0"}, {1298, "LineSweep_1080_1"}, {1555, "LineSweep_1080_2"}};
    Rows& check = patterns[5];
    check.rows[0] = {{0, "Pathological_1080_0"}, {1, "Pathological_1080_1"}, {2, "Pathological_1080_2"},
                     {542, "Pathological_1080_3"}, {1079, "Pathological_1080_4"}};
    check.rows[1] = {{1, "Pathological_720_0"}, {360, "Pathological_720_1"}, {719, "Pathological_720_2"}};
    check.rows[2] = {{242, "Pathological_486_0"}, {485, "Pathological_486_1"}};
    check.rows[3] = {{287, "Pathological_576_0"}, {575, "Pathological_576_1"}};
    check.rows[4] = check.rows[0];
    check.rows[5] = {{0, "Pathological_1080_0"}, {1, "Pathological_1080_1"}, {2, "Pathological_1080_2"},
                     {781, "Pathological_1080_3"}, {1555, "Pathological_1080_4"}};
    Rows& multi = patterns[7];
    const char* const kinds[5] = {"ColorBars100_", "ColorBars75_", "Ramp_", "Multiburst_", "FlatField_Pluge_"};
    // These are last lines, so heights come from differences. In the 486 row, 97, 195, 293, 389
    // and 485 give three bands of 98 lines and two of 96, together 486.
    const std::pair<const char*, std::vector<uint32_t>> multiRows[6] = {
        {"1080_0", {215, 431, 647, 863, 1079}}, {"720_0", {143, 287, 431, 575, 719}},
        {"486_0", {97, 195, 293, 389, 485}},    {"576_0", {115, 231, 347, 463, 575}},
        {"1080_0", {215, 431, 647, 863, 1079}}, {"1080_0", {310, 621, 932, 1243, 1555}}};
    std::vector<std::string> multiNames;
    // Bands keep c_str() pointers into these strings. Six rows of five names make 30, and
    // reserving them all prevents a reallocation that would move the strings and leave earlier
    // pointers dangling.
    multiNames.reserve(30);
    for (int row = 0; row < 6; ++row)
        for (int k = 0; k < 5; ++k) {
            multiNames.push_back(std::string(kinds[k]) + multiRows[row].first);
            multi.rows[row].push_back({multiRows[row].second[size_t(k)], multiNames.back().c_str()});
        }

    const KDR7TestPatternEntry* table = KDR7GetTestPatternSegments();
    for (const Rows& pattern : patterns) {
        for (int row = 0; row < 6; ++row) {
            std::vector<const KDR7TestPatternSegment*> segments;
            for (const KDR7TestPatternSegment& s : table[pattern.select].segments[row])
                if (s.data)
                    segments.push_back(&s);
            const std::vector<Band>& bands = pattern.rows[row];
            // Equal counts are asserted first because the loop uses one index for both lists.
            ASSERT_EQ(bands.size(), segments.size()) << pattern.select << " row " << row;
            for (size_t b = 0; b < bands.size(); ++b) {
                EXPECT_EQ(bands[b].last, segments[b]->endLine) << pattern.select << " row " << row << " band " << b;
                uint32_t pixels = 0;
                const uint32_t* expected = KDR7GetTestPatternLine(bands[b].line, pixels);
                ASSERT_NE(nullptr, expected) << bands[b].line;
                // Six pixels are packed into four 32-bit words and only whole groups are compared:
                // 1920 pixels are 320 groups or 1280 words, and 1280 pixels are 213 groups or 852
                // words.
                const size_t words = size_t(pixels) / 6 * 4;
                EXPECT_EQ(pixels, KDR7StoredLinePixels(segments[b]->data)) << bands[b].line;
                // Contents are compared rather than addresses, so the table may point to its own
                // copy of a line.
                EXPECT_TRUE(std::equal(expected, expected + words, segments[b]->data))
                    << pattern.select << " row " << row << " band " << b << " is not " << bands[b].line;
            }
        }
    }
}

}  // namespace
