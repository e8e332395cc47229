// The key-value dictionary and the device-specification parser.
#include <gtest/gtest.h>

#include <sstream>

#include "kdr7devicespecparser.h"
#include "kdr7dictionary.h"

namespace {

TEST(Dictionary, NumericLookupRadixPrefixes) {
    KDR7Dictionary d;
    // A prefix without digits ("0x", "b") or an empty value gives the default 77, while text that
    // is no number ("abc") gives 0. "0b101" is read as decimal and stops at the b. "65536" keeps
    // its low 16 bits, 0. In "0x0x5" the first prefix is removed and the base-16 conversion
    // accepts the second, giving 5.
    const struct {
        const char* value;
        uint16_t expected;
    } cases[] = {
        {"0x1F", 31}, {"x1f", 31}, {"o17", 15}, {"b101", 5}, {"65536", 0},
        {"0x", 77},   {"abc", 0},  {"b", 77},   {"0b101", 0}, {"", 77},
        // the C library's unsigned conversion: leading blanks, a sign, and the
        // largest value (low 16 bits 0xFFFF) on overflow
        {" 12", 12},  {"-1", 0xFFFF}, {"99999999999999999999999", 0xFFFF}, {"0x0x5", 5},
    };
    for (const auto& c : cases) {
        d["k"] = c.value;
        EXPECT_EQ(d.u16ValueForKey("k", 77), c.expected) << c.value;
    }
    EXPECT_EQ(d.u16ValueForKey("missing", 77), 77);
}

TEST(Dictionary, PrintMergeAndSizes) {
    KDR7Dictionary d;
    d["Host"] = "card room";
    d["Port"] = "9000";
    d["Tab"] = "a\tb";
    std::ostringstream compact;
    d.Print(compact, true);
    // Only the value with a blank is quoted; the tab is printed as it is, without quotes.
    EXPECT_EQ(compact.str(), "Host='card room' Port=9000 Tab=a\tb");
    EXPECT_EQ(d.largestKeySize(), 4u);
    EXPECT_EQ(d.largestValueSize(), 9u);

    KDR7Dictionary one;
    one["Key"] = "Value";
    std::ostringstream table;
    one.Print(table, false);
    EXPECT_EQ(table.str(), "---   -----\nKey : Value");
    std::ostringstream none;
    KDR7Dictionary().Print(none, false);
    EXPECT_EQ(none.str(), "0 entries");

    KDR7Dictionary fresh;
    fresh["New1"] = "a";
    fresh["New2"] = "b";
    KDR7Dictionary target = d;
    // UpdateFrom touches only keys that the target already has, so the two new ones are ignored
    // until AddFrom brings them in.
    EXPECT_EQ(target.UpdateFrom(fresh), 0u);
    EXPECT_EQ(target.size(), 3u);
    EXPECT_EQ(target.AddFrom(fresh), 2u);
    fresh["Port"] = "1";
    // The count is of matching keys, not of changed values: New1 and New2 already hold "a" and
    // "b", yet they count along with Port.
    EXPECT_EQ(target.UpdateFrom(fresh), 3u);
    EXPECT_EQ(target.valueForKey("Port"), "1");
}

// The results name the keys to check, and further keys in the parser's result go unnoticed. The
// position is where parsing stopped, which for an accepted text can be before its end: "0abc"
// gives device 0 and stops at 1.
struct SpecCase {
    const char* text;
    std::vector<std::pair<const char*, const char*>> results;
    const char* error;  // nullptr: no error
    uint64_t position;
};

TEST(DeviceSpecParser, Table) {
    // The hexadecimal serial is pairs of digits read as characters: 41 42 43 44 31 32 33 34 is
    // "ABCD1234". With only eight digits, "0x12345678" is no serial and falls back to device 0,
    // stopping at 1. Results found before an error are kept, such as the scheme and the host "4"
    // in front of "Extra character(s) at 11", where the scheme part takes 10 characters and the
    // host one.
    const std::vector<SpecCase> cases = {
        {"0", {{"DeviceIndex", "0"}, {"Scheme", "kdr7local"}}, nullptr, 1},
        {"kdr7local://0", {{"DeviceIndex", "0"}, {"Scheme", "kdr7local"}}, nullptr, 13},
        {"0abc", {{"DeviceIndex", "0"}, {"Scheme", "kdr7local"}}, nullptr, 1},
        {"00", {{"DeviceIndex", "0"}, {"Scheme", "kdr7local"}}, nullptr, 2},
        {"007", {{"DeviceIndex", "07"}, {"Scheme", "kdr7local"}}, nullptr, 3},
        {"12345678", {{"DeviceSerial", "12345678"}, {"Scheme", "kdr7local"}}, nullptr, 8},
        {"AB_45678", {{"DeviceSerial", "AB_45678"}, {"Scheme", "kdr7local"}}, "Illegal serial number character '_' (0x5F)", 2},
        {"0x4142434431323334", {{"DeviceSerial", "ABCD1234"}, {"Scheme", "kdr7local"}}, nullptr, 18},
        {"0x0042434431323334", {{"Scheme", "kdr7local"}}, "Illegal serial number character '?' (0x00)", 3},
        {"0x12345678", {{"DeviceIndex", "0"}, {"Scheme", "kdr7local"}}, nullptr, 1},
        {"", {}, nullptr, 0},
        {"kdr7local://", {}, "Invalid local device specification", 12},
        {"xyz://host", {}, "Unsupported scheme 'xyz'", 3},
        {"kdr7abc://4kstudio", {{"Scheme", "kdr7abc"}, {"Host", "4"}}, "Extra character(s) at 11", 11},
        {"KDR7ABC://ab.c/xy", {{"Scheme", "kdr7abc"}, {"Host", "ab"}, {"ResourcePath", "/xy"}}, nullptr, 17},
        {"kdr7abc://host:", {}, "Bad host address or port number", 15},
        {"kdr7abc://host:9000/a/bc", {{"Scheme", "kdr7abc"}, {"Host", "host"}, {"Port", "9000"}, {"ResourcePath", "/"}},
         "Extra character(s) at 21", 21},
        {"kdr7://10.0.0.1:80/dev?aa=1&bb=two words&aa=3",
         {{"Scheme", "kdr7"}, {"Host", "10.0.0.1"}, {"Port", "80"}, {"ResourcePath", "/dev"}, {"Query", "?aa=1&bb=two words&aa=3"}},
         nullptr, 45},
        {"kdr7x://h1?aa=1&b", {{"Scheme", "kdr7x"}, {"Host", "h1"}, {"Query", "?aa=1&"}}, "Extra character(s) at 15", 15},
    };
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(c.text);
        KDR7DeviceSpecParser p(c.text);
        if (c.error) {
            // Has to be an assertion, because the next line reads the first error.
            ASSERT_EQ(p.Errors().size(), 1u);
            EXPECT_EQ(p.Errors()[0], c.error);
        } else {
            EXPECT_TRUE(p.Errors().empty()) << (p.Errors().empty() ? "" : p.Errors()[0]);
        }
        for (const auto& r : c.results) EXPECT_EQ(p.Results().valueForKey(r.first), r.second) << r.first;
        // Applies to the empty text alone, which must give neither results nor an error. For rows
        // that expect an error and list no results, nothing is claimed about leftovers.
        if (c.results.empty() && !c.error) {
            EXPECT_TRUE(p.Results().empty());
        }
        EXPECT_EQ(p.Position(), c.position);
    }
}

TEST(DeviceSpecParser, QueryValuesAndTexts) {
    KDR7DeviceSpecParser p("kdr7://10.0.0.1:80/dev?aa=1&bb=two words&aa=3");
    // A repeated key keeps its last value, 3 instead of 1, while the query text in InfoString
    // still shows both.
    EXPECT_EQ(p.QueryParams().valueForKey("aa"), "3");
    EXPECT_EQ(p.QueryParams().valueForKey("bb"), "two words");
    EXPECT_EQ(p.InfoString(), "local device host '10.0.0.1' port 80 resource '/dev' query '?aa=1&bb=two words&aa=3'");
    EXPECT_EQ(p.Resource(true), "dev");

    KDR7DeviceSpecParser bad("kdr7local://");
    std::ostringstream errors;
    bad.PrintErrors(errors);
    // Twelve blanks put the caret at position 12, one past the last character of the text, because
    // the parser ran out of input there.
    EXPECT_EQ(errors.str(), "1 error:\nkdr7local://\n            ^\nInvalid local device specification");
    std::ostringstream none;
    KDR7DeviceSpecParser("0").PrintErrors(none);
    EXPECT_EQ(none.str(), "0 errors");
    EXPECT_EQ(KDR7DeviceSpecParser("0").InfoString(), "local device 0");
    // The two calls differ by one character, so a check that accepted any beginning of a known
    // scheme would fail here.
    EXPECT_TRUE(KDR7DeviceSpecParser::IsSupportedScheme("kdr7"));
    EXPECT_FALSE(KDR7DeviceSpecParser::IsSupportedScheme("kdr"));
}

}  // namespace
