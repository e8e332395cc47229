// Pattern and colour names, both ways.
#include "kdr7testpatterngen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// Checks the two name lookups of the generator, for patterns and for colours, in both directions.
// Each listed name is fed back through its lookup in changed spellings made by the small string
// helpers, and must return its own select or a colour value. Separate cases fix which spellings
// are refused and what a refusal returns: KDR7_TestPatt_All for patterns and 0 for colours.
std::string Lower(std::string s) {
    // The cast matters because tolower is undefined for negative values, which a plain char above
    // 127 can have.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// Removes spaces and percent signs together, turning "100% ColorBars" into "100ColorBars".
std::string Squeezed(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '%'; }), s.end());
    return s;
}

TEST(PatternNames, EveryNameResolvesToItsSelectAndBack) {
    const KDR7TestPatternNames names = KDR7TestPatternGen::getTestPatternNames();
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(names.front(), "100% ColorBars");
    EXPECT_EQ(names.back(), "PQ_Wide 12b RGB");
    EXPECT_EQ(names[13], "Zone Plate");
    // A name's position in the list is its select number, so inserting a name in the middle would
    // renumber those after it.
    for (uint32_t s = 0; s < names.size(); ++s) {
        EXPECT_EQ(KDR7TestPatternGen::findTestPatternByName(names[s]), s) << names[s];
        EXPECT_EQ(KDR7TestPatternGen::findTestPatternByName(Upper(names[s])), s) << names[s];
        EXPECT_EQ(KDR7TestPatternGen::findTestPatternByName(Squeezed(Lower(names[s]))), s) << names[s];
    }
    const KDR7TestPatternEntry* table = KDR7GetTestPatternSegments();
    // The segment table carries its own names for the first selects, and the two lists must agree
    // entry by entry.
    for (int s = 0; s < kKDR7NumSegmentedPatterns; ++s)
        EXPECT_EQ(names[s], table[s].name);
}

TEST(PatternNames, LookupRules) {
    using G = KDR7TestPatternGen;
    EXPECT_EQ(G::findTestPatternByName("zone plate"), KDR7_TestPatt_ZonePlate);
    EXPECT_EQ(G::findTestPatternByName("ZONEPLATE"), KDR7_TestPatt_ZonePlate);
    // Case is ignored, but a name must otherwise be complete or have lost both its spaces and its
    // percent sign. A doubled space, or dropping just one of the two characters, fails.
    EXPECT_EQ(G::findTestPatternByName("Zone  Plate"), KDR7_TestPatt_All);
    EXPECT_EQ(G::findTestPatternByName("75colorbars"), KDR7_TestPatt_ColorBars75);
    EXPECT_EQ(G::findTestPatternByName("75 colorbars"), KDR7_TestPatt_All);
    EXPECT_EQ(G::findTestPatternByName("75%colorbars"), KDR7_TestPatt_All);
    EXPECT_EQ(G::findTestPatternByName(" White"), KDR7_TestPatt_All);  // no trimming here
    EXPECT_EQ(G::findTestPatternByName(""), KDR7_TestPatt_All);
    EXPECT_EQ(G::findTestPatternByName("linearramp12brgb"), KDR7_TestPatt_LinearRamp_12b_RGB);
}

TEST(ColorNames, EveryNameResolvesAndEveryValueHasItsName) {
    const KDR7ColorNames names = KDR7TestPatternGen::getColorNames();
    ASSERT_EQ(names.size(), 125u);
    EXPECT_EQ(names[0], "AliceBlue");
    EXPECT_EQ(names[1], "AntiqueWhite");
    EXPECT_EQ(names[2], "Aqua");
    EXPECT_EQ(names[3], "Aquamarine");
    // The list has one name twice in neighbouring places, so code that builds a set or map from it
    // ends up with fewer than 125 entries.
    const auto twice = std::adjacent_find(names.begin(), names.end());
    ASSERT_NE(twice, names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "DarkSlateGray"), 2);
    for (const std::string& n : names) {
        const uint32_t rgb = KDR7TestPatternGen::findRGBColorByName(n);
        // Zero is the answer for an unknown name, so no listed colour may have that value.
        EXPECT_NE(rgb, 0u) << n;
        EXPECT_EQ(KDR7TestPatternGen::findRGBColorByName(Upper(n)), rgb) << n;
        EXPECT_LE(rgb, 0xFFFFFFu);
    }
}

TEST(ColorNames, CssValuesAliasesAndOmissions) {
    using G = KDR7TestPatternGen;
    struct C {
        const char* name;
        uint32_t rgb;
    };
    // Rows with 0 are names the lookup does not know. Aqua resolves although its CSS synonym cyan
    // does not, black cannot be told from a failed lookup, and spaces are not squeezed out as they
    // are for patterns.
    for (const C c : {C{"grey", 0x808080}, C{"GRAY", 0x808080}, C{"aqua", 0x00FFFF}, C{"Fuchsia", 0xFF00FF},
                      C{"aliceblue", 0xF0F8FF}, C{"RebeccaPurple", 0x663399}, C{"darkslategrey", 0x2F4F4F},
                      C{"lightgoldenrodyellow", 0xFAFAD2}, C{"YellowGreen", 0x9ACD32}, C{"Lime", 0x00FF00},
                      C{"Green", 0x008000}, C{"Maroon", 0x800000}, C{"Purple", 0x800080}, C{"cyan", 0},
                      C{"MAGENTA", 0}, C{"black", 0}, C{"white", 0}, C{"Pink", 0}, C{"dark gray", 0}}) {
        EXPECT_EQ(G::findRGBColorByName(c.name), c.rgb) << c.name;
    }
}

}  // namespace
