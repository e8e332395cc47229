/*
 * Exercises the string helpers in namespace zuk, mostly through tables of input and expected
 * output. Several rows run twice, once as std::string and once widened character by character, so
 * the narrow and wide overloads must agree. The edge cases fix what callers may rely on: empty
 * text, empty affixes or separators, overflow, malformed UTF-8 and buffers too small for the text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <stdexcept>

#include "system/zukstring.h"

using Pieces = std::vector<std::string>;

TEST(ZukStringTest, PrefixAndSuffixTable)
{
    struct Case {
        std::string text, affix;
        bool starts, ends;
    };
    const Case cases[] = {
        {"abc", "abc", true, true}, {"abc", "", true, true},  {"", "", true, true},
        {"abc", "ab", true, false}, {"abc", "bc", false, true}, {"ab", "abc", false, false},
        {"", "a", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zuk::starts_with(c.text, c.affix), c.starts) << c.text << "|" << c.affix;
        EXPECT_EQ(zuk::ends_with(c.text, c.affix), c.ends) << c.text << "|" << c.affix;
        // Widening by iterator copies each char to one wchar_t, which is correct here because the
        // table holds ASCII only.
        const std::wstring wt(c.text.begin(), c.text.end()), wa(c.affix.begin(), c.affix.end());
        EXPECT_EQ(zuk::starts_with(wt, wa), c.starts);
        EXPECT_EQ(zuk::ends_with(wt, wa), c.ends);
    }
    EXPECT_FALSE(zuk::starts_with(std::string(), 'a'));
    EXPECT_FALSE(zuk::ends_with(std::string(), 'a'));
    EXPECT_TRUE(zuk::starts_with(std::string("xy"), 'x'));
    EXPECT_TRUE(zuk::ends_with(std::wstring(L"xy"), L'y'));
}

TEST(ZukStringTest, ReplaceStripCase)
{
    struct Case {
        std::string text, from, to, expect;
    };
    // Matches do not overlap and inserted text is not scanned again: "aaaa" with "aa" to "a" gives
    // "aa", not "a", and "xx" with "x" to "xx" stops at "xxxx". An empty search string leaves the
    // text as it was.
    const Case cases[] = {
        {"aaaa", "aa", "a", "aa"}, {"abc", "", "x", "abc"}, {"a.b.c", ".", "", "abc"},
        {"xx", "x", "xx", "xxxx"}, {"hello", "l", "L", "heLLo"},
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        EXPECT_EQ(zuk::replace(s, c.from, c.to), c.expect);
    }
    std::string s = "  \t x\r\n";
    EXPECT_EQ(zuk::strip(s, zuk::WHITESPACE), "x");
    s = "   ";
    EXPECT_EQ(zuk::rstrip(s, zuk::WHITESPACE), "");
    s = "   ";
    EXPECT_EQ(zuk::lstrip(s, zuk::WHITESPACE), "");
    s = "";
    EXPECT_EQ(zuk::rstrip(s, zuk::WHITESPACE), "");
    s = "MiXeD1";
    EXPECT_EQ(zuk::lower(s), "mixed1");
    EXPECT_EQ(zuk::upper(s), "MIXED1");
    EXPECT_EQ(zuk::WHITESPACE, std::string(" \t\n\r"));
}

TEST(ZukStringTest, NumberParsingNeverThrows)
{
    // Starts at a value no call should produce, so the first check proves that the parsed length
    // was really written.
    size_t used = 99;
    EXPECT_EQ(zuk::stol("12ab", &used, 10), 12);
    EXPECT_EQ(used, 2u);
    // With no digits the value is 0 and the length is 0; the length is what tells this apart from
    // a parsed zero.
    EXPECT_EQ(zuk::stol("zz", &used, 10), 0);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(zuk::stoul("ff", &used, 16), 255u);
    EXPECT_EQ(zuk::stoul("0x1F", nullptr, 16), 31u);
    // A value too large for long is clamped to LONG_MAX instead of being reported as an error.
    EXPECT_EQ(zuk::stol("99999999999999999999999", nullptr, 10), LONG_MAX);
    EXPECT_EQ(zuk::stoi("-42", nullptr, 10), -42);
    EXPECT_EQ(zuk::stoull("18446744073709551615", nullptr, 10), 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(zuk::stod("2.5x", &used), 2.5);
    EXPECT_EQ(used, 3u);
    EXPECT_FLOAT_EQ(zuk::stof("1.25", nullptr), 1.25f);
    EXPECT_EQ(zuk::stold("", &used), 0.0L);
    EXPECT_EQ(used, 0u);
}

TEST(ZukStringTest, NumberFormatting)
{
    EXPECT_EQ(zuk::to_string(true), "true");
    EXPECT_EQ(zuk::to_string(false), "false");
    EXPECT_EQ(zuk::to_string(-12), "-12");
    EXPECT_EQ(zuk::to_string(12345678901234LL), "12345678901234");
    // 4000000000 is above INT_MAX, so formatting it through a signed 32-bit int would give a
    // negative number.
    EXPECT_EQ(zuk::to_string(4000000000u), "4000000000");
    EXPECT_EQ(zuk::to_string(2.0), "2.000000");
    EXPECT_EQ(zuk::to_string(1.5f), "1.500000");
    EXPECT_EQ(zuk::to_string(-0.25L), "-0.250000");
}

TEST(ZukStringTest, Utf8RoundTripAndInvalidInput)
{
    // One character for each UTF-8 length, from one to four bytes, so the narrow form is 1 + 2 + 3
    // + 4 = 10 bytes long.
    const std::wstring wide = L"a\u00e9\u20ac\U0001F600";
    std::string narrow;
    ASSERT_TRUE(zuk::wstring_to_string(wide, narrow));
    EXPECT_EQ(narrow, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    std::wstring back;
    ASSERT_TRUE(zuk::string_to_wstring(narrow, back));
    EXPECT_EQ(back, wide);
    // Bad input is reported by an exception, not by a false return. These are a byte that can
    // never start a sequence, then a two-byte lead with nothing after it.
    EXPECT_THROW(zuk::string_to_wstring("\xff", back), std::range_error);
    EXPECT_THROW(zuk::string_to_wstring("\xc3", back), std::range_error);
    EXPECT_THROW(zuk::string_to_wstring("\xc0\x80", back), std::range_error);  // overlong
    // 0x110000 is the first value past U+10FFFF, the end of the Unicode range.
    EXPECT_THROW(zuk::wstring_to_string(std::wstring(1, static_cast<wchar_t>(0x110000)), narrow), std::range_error);
}

TEST(ZukStringTest, FixedBufferCopies)
{
    char four[4];
    // Truncation still counts as success: four bytes hold "hel" and the terminator. Only a null or
    // zero-sized buffer gives false.
    EXPECT_TRUE(zuk::string_to_cstring("hello", four, sizeof four));
    EXPECT_STREQ(four, "hel");
    EXPECT_FALSE(zuk::string_to_cstring("x", nullptr, 4));
    EXPECT_FALSE(zuk::string_to_cstring("x", four, 0));

    char dest[10];
    // The 'Z' fill makes untouched bytes visible, so the checks can tell a written terminator from
    // one that was already there.
    std::memset(dest, 'Z', sizeof dest);
    // The third argument is the number of characters to copy, the fourth the size of the
    // destination. Here the size wins: 4 leaves room for three characters.
    EXPECT_EQ(zuk::safer_strncpy(dest, "abcdef", 6, 4), dest);
    EXPECT_STREQ(dest, "abc");
    std::memset(dest, 'Z', sizeof dest);
    zuk::safer_strncpy(dest, "ab", 2, 10);
    EXPECT_STREQ(dest, "ab");
    std::memset(dest, 'Z', sizeof dest);
    zuk::safer_strncpy(dest, "ab", 6, 10);  // stops at the terminator, zero-fills
    EXPECT_STREQ(dest, "ab");
    EXPECT_EQ(dest[5], '\0');
    EXPECT_EQ(dest[6], '\0');  // the terminator at the count
    EXPECT_EQ(dest[7], 'Z');
    EXPECT_EQ(zuk::safer_strncpy(nullptr, "ab", 2, 10), nullptr);
}

TEST(ZukStringTest, JoinAndSplitTable)
{
    EXPECT_EQ(zuk::join(Pieces{}, ","), "");
    EXPECT_EQ(zuk::join(Pieces{"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(zuk::join(std::set<std::string>{"b", "a"}, "-"), "a-b");

    struct CharCase {
        std::string text;
        Pieces expect;
    };
    // A separator at either end yields an empty piece there, so "," gives two. Empty text gives no
    // pieces at all, unlike the string separator form below.
    const CharCase charCases[] = {
        {"a,b,c", {"a", "b", "c"}}, {"a,,c", {"a", "", "c"}}, {"a,b,", {"a", "b", ""}},
        {",", {"", ""}},            {"", {}},                 {",a", {"", "a"}},
        {"abc", {"abc"}},
    };
    for (const CharCase& c : charCases) {
        // The old content must be gone after the call, since split replaces the vector's content
        // and does not append.
        Pieces out{"stale"};
        zuk::split(c.text, ',', out);
        EXPECT_EQ(out, c.expect) << c.text;
        EXPECT_EQ(zuk::split(c.text, ','), c.expect) << c.text;
        std::vector<std::wstring> wout;
        zuk::split(std::wstring(c.text.begin(), c.text.end()), L',', wout);
        EXPECT_EQ(wout.size(), c.expect.size()) << c.text;
    }

    struct StringCase {
        std::string text, sep;
        Pieces expect;
    };
    // Empty text gives one empty piece here, and an empty separator returns the whole text as one
    // piece. In "k=v==w" the single '=' does not match "==", so it stays inside the first piece.
    const StringCase stringCases[] = {
        {"a;;b", ";", {"a", "", "b"}}, {"a;", ";", {"a", ""}},      {";a", ";", {"", "a"}},
        {"abc", ";", {"abc"}},         {"", ";", {""}},             {"k=v==w", "==", {"k=v", "w"}},
        {"abc", "", {"abc"}},
    };
    for (const StringCase& c : stringCases) {
        EXPECT_EQ(zuk::split(c.text, c.sep), c.expect) << c.text << "|" << c.sep;
        const auto w = zuk::split(std::wstring(c.text.begin(), c.text.end()), std::wstring(c.sep.begin(), c.sep.end()));
        EXPECT_EQ(w.size(), c.expect.size());
    }
}
