// CEA-608 code-point maps checked against each other and the published character sets.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "kdr7caption608codepoints.h"
#include "kdr7ccfont.h"

namespace {

// Decodes one UTF-8 character (the tables hold 1 to 3 bytes).
uint32_t DecodeUtf8(const std::string& s) {
  // Unsigned is needed: where plain char is signed, a lead byte such as 0xC2 would be negative and
  // pass the one-byte test below.
  const unsigned char c = s[0];
  if (c < 0x80) return c;
  // The lead byte gives five bits and the next one six: C2 AE becomes 0x80 | 0x2E, which is 0xAE.
  // Masking with 0x3F also removes any sign extension.
  if (c < 0xE0) return ((c & 0x1Fu) << 6) | (s[1] & 0x3Fu);
  // Worked example: E2 99 AA gives 0x2000 | 0x640 | 0x2A, which is 0x266A. There is no four-byte
  // branch, so longer input would be decoded wrongly.
  return ((c & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
}

// Builds every key the maps should know. A key has the character set in bits 24 and up, the first
// byte in bits 8-15 and the second in bits 0-7. One set has 96 basic characters, 2 x 16 special
// and 4 x 32 extended ones, 256 in all, so two sets give 512.
std::vector<uint32_t> AllKeys() {
  std::vector<uint32_t> keys;
  for (uint32_t set = 0; set < 2; ++set) {
    for (uint32_t c = 0x20; c <= 0x7F; ++c) keys.push_back((set << 24) | (c << 8));
    // First bytes come in pairs 8 apart, 0x11 with 0x19, one for each data channel.
    for (uint32_t cc1 : {0x11u, 0x19u})
      for (uint32_t cc2 = 0x30; cc2 <= 0x3F; ++cc2) keys.push_back((set << 24) | (cc1 << 8) | cc2);
    for (uint32_t cc1 : {0x12u, 0x1Au, 0x13u, 0x1Bu})
      for (uint32_t cc2 = 0x20; cc2 <= 0x3F; ++cc2) keys.push_back((set << 24) | (cc1 << 8) | cc2);
  }
  return keys;
}

TEST(CodePoints, EveryKeyHasAllThreeValuesAndTheTablesAgree) {
  const std::vector<uint32_t> keys = AllKeys();
  ASSERT_EQ(512u, keys.size());
  size_t withFont = 0;
  for (uint32_t key : keys) {
    const uint8_t font = KDR7CC608CodePointToCCFontCharCode(key);
    const uint16_t utf16 = KDR7CC608CodePointToUtf16Char(key);
    const std::string utf8 = KDR7CC608CodePointToUtf8String(key);
    // The upper limit leaves out 0xCF and 0xD0, the no-underline space and the underline, which no
    // caption code point may produce.
    ASSERT_GE(font, 0x20) << std::hex << key;
    ASSERT_LE(font, 0xCE) << std::hex << key;
    ASSERT_NE(0, utf16) << std::hex << key;
    ASSERT_FALSE(utf8.empty()) << std::hex << key;
    ++withFont;
    // UTF-8 is the encoding of UTF-16, except for the service mark written as "®".
    if ((key & 0xFFFF) == 0x122C || (key & 0xFFFF) == 0x1A2C)
      EXPECT_EQ(0xAEu, DecodeUtf8(utf8));
    else
      EXPECT_EQ(utf16, DecodeUtf8(utf8)) << std::hex << key;
    // Twins: data channel 2 and character set 1 carry the values of the channel-1, set-0 key.
    uint32_t base = key & 0x0000FFFF;
    // Turns a channel-2 first byte into its channel-1 twin, 0x1A2C into 0x122C for example. Basic
    // characters start at 0x20, above this range, so they are left alone.
    if ((base >> 8) >= 0x19 && (base >> 8) <= 0x1B) base -= 0x800;
    EXPECT_EQ(KDR7CC608CodePointToCCFontCharCode(base), font);
    EXPECT_EQ(KDR7CC608CodePointToUtf16Char(base), utf16);
    // UTF-8 -> font code -> back to a code point with the same glyph.
    EXPECT_EQ(font, KDR7Utf8ToCCFontByteArray(utf8).at(0) & 0xFF) << std::hex << key;
    // Checks membership, not equality, because several code points share one font code.
    EXPECT_TRUE(KDR7CCFontCharCodeToCodePoints(font).count(key));
  }
  EXPECT_EQ(512u, withFont);
  // No other character set, and no basic byte with a second byte, has a key.
  for (uint32_t bad : {0x02004100u, 0x00004141u, 0x0000CF00u, 0x00001140u, 0x00001040u})
    EXPECT_EQ(0, KDR7CC608CodePointToCCFontCharCode(bad)) << std::hex << bad;
}

// Fixed values complement the consistency test above, which would still pass if all the tables
// shared the same mistake.
TEST(CodePoints, PublishedValues) {
  EXPECT_EQ(0x41, KDR7CC608CodePointToCCFontCharCode(0x00004100));
  EXPECT_EQ(0x41, KDR7CC608CodePointToCCFontCharCode(0x01004100));
  EXPECT_EQ(0x80, KDR7CC608CodePointToCCFontCharCode(0x00001A2C));
  EXPECT_EQ(0x80, KDR7CC608CodePointToCCFontCharCode(0x00001130));
  EXPECT_EQ("\xC2\xAE", KDR7CC608CodePointToUtf8String(0x0000122C));
  EXPECT_EQ(0x2120, KDR7CC608CodePointToUtf16Char(0x0000122C));
  // The basic set is not ASCII: byte 0x2A is an accented a, and the asterisk is the extended code
  // 0x1228.
  EXPECT_EQ("\xC3\xA1", KDR7CC608CodePointToUtf8String(0x00002A00));
  EXPECT_EQ("*", KDR7CC608CodePointToUtf8String(0x00001228));
  EXPECT_EQ(0x266A, KDR7CC608CodePointToUtf16Char(0x00001137));
  EXPECT_EQ(0x2588, KDR7CC608CodePointToUtf16Char(0x00007F00));
  EXPECT_EQ(0x250C, KDR7CC608CodePointToUtf16Char(0x0000133C));
  EXPECT_EQ("", KDR7CC608CodePointToUtf8String(0x0000CF00));

  // Two characters share this glyph, the registered and the service mark. Each occurs in two
  // channels and two sets, which makes eight keys.
  const std::set<uint32_t> registered = {0x00001130, 0x0000122C, 0x00001930, 0x00001A2C,
                                         0x01001130, 0x0100122C, 0x01001930, 0x01001A2C};
  EXPECT_EQ(registered, KDR7CCFontCharCodeToCodePoints(0x80));
  EXPECT_EQ(10u, KDR7CCFontCharCodeToCodePoints(0x6C).size());
  // 0xBA and 0xBB lie inside the font's range, yet no code point uses them. An unused code gives
  // an empty set, not an error.
  for (uint8_t none : {0xBA, 0xBB, 0xCF, 0xD0, 0x1F, 0x00}) EXPECT_TRUE(KDR7CCFontCharCodeToCodePoints(none).empty());

  // The input is a Unicode value, not a 608 byte, so 0x2A here means the asterisk and becomes
  // 0xC1. Result 0 means the font has no such character, as for the line feed, the backquote and
  // the emoji.
  struct Case {
    uint32_t unicode;
    uint8_t code;
  } cases[] = {{0x41, 0x41}, {0x2A, 0xC1}, {0xE1, 0x2A}, {0x7C, 0x6C}, {0xAE, 0x80}, {0x2120, 0x80},
               {0xA0, 0x89}, {0x0A, 0},    {0x7F, 0},    {0x60, 0},    {0x7B, 0xBF}, {0x5C, 0xC5},
               {0x5F, 0xC7}, {0x7E, 0xC8}, {0x5E, 0xC6}, {0x7D, 0xC0}, {0x1F600, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.code, KDR7UnicodeCodePointToCCFontCharCode(c.unicode)) << std::hex << c.unicode;

  const KDR7CCFont& font = KDR7CCFont::GetInstance();
  EXPECT_EQ(0x20, KDR7CCFont::GlyphIndexToCharacterCode(0));
  EXPECT_EQ(0xCF, font.GetNoUnderlineSpaceCharacterCode());
  EXPECT_EQ(0xD0, font.GetUnderlineCharacterCode());
  EXPECT_TRUE(font.HasGlyphFor608CodePoint(0x1B3F));
  EXPECT_FALSE(font.HasGlyphFor608CodePoint(0xCF00));
  EXPECT_TRUE(font.IsValidGlyphIndex(176));
  EXPECT_FALSE(font.IsValidGlyphIndex(177));
  // The font's own lookups give the same answers.
  EXPECT_EQ(0x41, font.GetCCFontCharCode(0x01004100));
  EXPECT_EQ(0, font.GetCCFontCharCode(0x02004100));
  EXPECT_EQ(0x80, font.GetCCFontCharCode(0x00001A2C));
  EXPECT_EQ(registered, font.GetCodePointsForCCFontCharCode(0x80));
  // The letter l and two bar characters look alike and share one glyph. The bars have channel
  // twins and the basic letter does not, giving five keys a set and ten in total.
  const std::set<uint32_t> bars = {0x00006C00, 0x0000132E, 0x00001337, 0x00001B2E, 0x00001B37,
                                   0x01006C00, 0x0100132E, 0x01001337, 0x01001B2E, 0x01001B37};
  EXPECT_EQ(bars, font.GetCodePointsForCCFontCharCode(0x6C));
  EXPECT_TRUE(font.GetCodePointsForCCFontCharCode(0xD0).empty());
  EXPECT_EQ(nullptr, font.GetGlyphFor608CodePoint(0x0000CF00));
  EXPECT_EQ(0xC1, KDR7CCFont::UnicodeCodePointToCharacterCode(0x2A));
  // The length must be given, because the unmapped line feed becomes a zero byte that would
  // otherwise end the literal early.
  EXPECT_EQ(std::string("\x41\x00", 2), KDR7CCFont::Utf8ToCCFontByteArray("A\n"));
}

// A font that finds no glyph for any code point also has none.
class NoGlyphFont : public KDR7CCFont {
 public:
  const uint16_t* GetGlyphFor608CodePoint(uint32_t) const override { return nullptr; }
};

// HasGlyphFor608CodePoint has to go through the virtual glyph lookup. If it read the tables
// directly, the subclass would still report a glyph for 0x4100.
TEST(CodePoints, HasGlyphFollowsTheGlyphLookup) {
  const NoGlyphFont font;
  EXPECT_FALSE(font.HasGlyphFor608CodePoint(0x00004100));
  EXPECT_TRUE(KDR7CCFont::GetInstance().HasGlyphFor608CodePoint(0x00004100));
}

TEST(CodePoints, Utf8ToFontCodes) {
  // Lists the input bytes, the font codes expected and a part of the expected warning. Malformed
  // bytes are dropped with a warning and reading goes on, so 0x80 followed by A gives A. A
  // well-formed character the font lacks gives a zero byte and no warning. Some literals are split
  // because A and B are hex digits and would be taken into the escape before them.
  struct Case {
    std::string in;
    std::string out;
    std::string warning;
  } cases[] = {
      {"", "", ""},
      {"A\n", std::string("A\0", 2), ""},
      {"\xC3\xA9", "\x5C", ""},
      {"\xC3", "", "EOF before reading 2nd byte 2-byte UTF8 character"},
      {"\x80" "A", "A", "Continuation or overlong 2-byte sequence at character position 0"},
      {"\xE0\x80\x80", "", "Overlong condition at offset 1:  0xE0, 0x80"},
      {"\xF5" "A", "A", "Unicode codepoint exceeds U+10FFFF at offset 0, 0xF5"},
      {"\xE2\x99", "", "EOF before reading 3rd byte of 3-byte UTF8 character"},
      {"\xE2\x99\xAA", "\x87", ""},
      {"\xC3\x41", "", "Upper two bits of 2nd byte of 2-byte UTF8 character not 0x80, instead got 0x40, at offset 1"},
      {"\xF0\x9F\x98\x80" "B", std::string("\0B", 2), ""},
      {"\xF4\x90\x80\x80", "", "Unicode codepoint exceeds U+10FFFF at offset 1 in 4-byte sequence:  0xF4, 0x90"},
      {"\xF0\x9F\x98", "", "EOF before reading 4th byte of 4-byte UTF8 character"},
  };
  for (const Case& c : cases) {
    std::ostringstream captured;
    // Warnings go to std::cerr, so its buffer is swapped for the local one during the call. The
    // old buffer must be back before captured is destroyed, or std::cerr would be left pointing at
    // a dead object.
    std::streambuf* saved = std::cerr.rdbuf(captured.rdbuf());
    const std::string out = KDR7Utf8ToCCFontByteArray(c.in);
    std::cerr.rdbuf(saved);
    EXPECT_EQ(c.out, out) << c.in;
    // With no warning expected the stream must be completely empty; otherwise the message only has
    // to contain the given text.
    if (c.warning.empty())
      EXPECT_EQ("", captured.str()) << c.in;
    else
      EXPECT_NE(std::string::npos, captured.str().find("## WARNING:  Utf8ToCCFontByteArray:  " + c.warning)) << captured.str();
  }
}

}  // namespace
