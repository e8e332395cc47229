// UTF-8 to CEA-608 bytes, character counting and picking.
#include <gtest/gtest.h>

#include "kdr7caption608codepoints.h"
#include "kdr7utf8helpers.h"

namespace {

// Takes ints because byte values above 0x7F would be narrowing errors in a braced list of char.
// Each value is cast and appended on its own, so a zero byte stays in the string and no hex escape
// can run into a following letter.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}

// Three shapes of output are expected: one byte for a basic character, two for a special one,
// three for an extended one (basic fallback, then set byte and code). The data channel shows in
// the set byte alone, as bit 0x08: U+00C9 gives 45 12 21 on data channel 1 and 45 1A 21 on data
// channel 2.
TEST(Utf8Helpers, CodePointSequences) {
  struct Case {
    uint32_t cp;
    KDR7Line21Channel channel;
    // An empty string means the code point has no 608 form and nothing is sent for it.
    std::string bytes;
  } cases[] = {
      {0x41, KDR7_CC608_CC1, B({0x41})},
      {0xE9, KDR7_CC608_CC1, B({0x5C})},
      {0x60, KDR7_CC608_CC2, B({0x60})},
      {0xAE, KDR7_CC608_CC1, B({0x11, 0x30})},
      {0xAE, KDR7_CC608_CC2, B({0x19, 0x30})},
      {0xC9, KDR7_CC608_CC3, B({0x45, 0x12, 0x21})},
      {0xC9, KDR7_CC608_Text1, B({0x45, 0x12, 0x21})},  // Text1 and Text3 are on data channel 1
      {0xC9, KDR7_CC608_Text3, B({0x45, 0x12, 0x21})},
      {0xC9, KDR7_CC608_Text2, B({0x45, 0x1A, 0x21})},
      {0xC9, KDR7_CC608_CC4, B({0x45, 0x1A, 0x21})},
      {0x2A, KDR7_CC608_CC1, B({0x6F, 0x12, 0x28})},
      {0x2518, KDR7_CC608_CC2, B({0x4A, 0x1B, 0x3F})},
      {0x7F, KDR7_CC608_CC1, ""},
      {0xA6, KDR7_CC608_CC1, ""},
      {0x0A, KDR7_CC608_CC1, ""},
      {0x1F600, KDR7_CC608_CC1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.bytes, CUtf8Helpers::UnicodeCodePointToCEA608Sequence(c.cp, c.channel)) << std::hex << c.cp;
}

// Every character the decoder can show goes out as bytes that decode back to the same character:
// UTF-8 -> 608 bytes -> code point -> UTF-8.
TEST(Utf8Helpers, RoundTripThroughTheCodePointTables) {
  // Counted so that the test can't pass by skipping everything; the total is checked at the end.
  int checked = 0;
  // The key packs the two 608 bytes, first byte high. A basic character has a zero low byte, so
  // 'A' is 0x4100 and the music note is 0x1137. Stopping at 0x8000 covers first bytes up to 0x7F,
  // the range without parity.
  for (uint32_t key = 0; key < 0x8000; ++key) {
    const std::string utf8 = KDR7CC608CodePointToUtf8String(key);
    // First bytes 0x19 to 0x1B are the data channel 2 twins of 0x11 to 0x13. The text is converted
    // for CC1 below, so they would only count the same characters twice.
    if (utf8.empty() || (key >> 8) == 0x19 || (key >> 8) == 0x1A || (key >> 8) == 0x1B) continue;
    if (key == 0x1337 || key == 0x122C) continue;  // the broken bar shares U+007C; the service mark reads as ®
    const std::string bytes = CUtf8Helpers::Utf8ToCEA608String(utf8, KDR7_CC608_CC1);
    ASSERT_FALSE(bytes.empty()) << std::hex << key;
    uint32_t back;
    // Rebuilds the key from the bytes by their number: 41 becomes 0x4100, 11 37 becomes 0x1137,
    // and 45 12 21 becomes 0x1221 because the fallback in front is left out.
    if (bytes.size() == 1)
      back = uint32_t(uint8_t(bytes[0])) << 8;
    else if (bytes.size() == 2)
      back = (uint32_t(uint8_t(bytes[0])) << 8) | uint8_t(bytes[1]);
    else
      back = (uint32_t(uint8_t(bytes[1])) << 8) | uint8_t(bytes[2]);
    // Compares the text and not the keys, since two keys may show the same character.
    EXPECT_EQ(utf8, KDR7CC608CodePointToUtf8String(back)) << std::hex << key;
    if (bytes.size() == 3) {
      // In CEA-608 an extended character replaces the one before it, so the fallback must be a
      // printable basic byte that a receiver without the extended sets can leave on screen.
      EXPECT_TRUE(uint8_t(bytes[0]) >= 0x20 && uint8_t(bytes[0]) <= 0x7F);  // a basic fallback
    }
    ++checked;
  }
  // 96 basic bytes (0x20 to 0x7F), 16 special and 64 extended characters, less the two keys
  // skipped by name: 174.
  EXPECT_EQ(96 + 16 + 64 - 2, checked);
}

// The character tables of the conversion, row by row, for a data-channel-1 and a data-channel-2 channel.
TEST(Utf8Helpers, CharacterTables) {
  // Places where the 608 basic set departs from ASCII or Latin-1. Byte 0x2A shows U+00E1, for
  // example, which is why the asterisk itself has to travel as an extended character.
  const struct {
    uint32_t cp;
    int byte;
  } basic[] = {
      {0x00D1, 0x7D}, {0x00E1, 0x2A}, {0x00E7, 0x7B}, {0x00E9, 0x5C}, {0x00ED, 0x5E},
      {0x00F1, 0x7E}, {0x00F3, 0x5F}, {0x00F7, 0x7C}, {0x00FA, 0x60}, {0x2588, 0x7F},
  };
  // A basic byte carries no channel bit, so both data channels must give the same single byte.
  for (const auto& r : basic)
    for (KDR7Line21Channel ch : {KDR7_CC608_CC1, KDR7_CC608_CC4})
      EXPECT_EQ(B({r.byte}), CUtf8Helpers::UnicodeCodePointToCEA608Sequence(r.cp, ch)) << std::hex << r.cp;
  // Here code is the second byte; the first is 0x11 or 0x19 by data channel.
  const struct {
    uint32_t cp;
    int code;
  } special[] = {
      {0x00A0, 0x39}, {0x00A2, 0x35}, {0x00A3, 0x36}, {0x00AE, 0x30}, {0x00B0, 0x31},
      {0x00BD, 0x32}, {0x00BF, 0x33}, {0x00E0, 0x38}, {0x00E2, 0x3B}, {0x00E8, 0x3A},
      {0x00EA, 0x3C}, {0x00EE, 0x3D}, {0x00F4, 0x3E}, {0x00FB, 0x3F}, {0x2122, 0x34},
      {0x266A, 0x37},
  };
  for (const auto& r : special) {
    EXPECT_EQ(B({0x11, r.code}), CUtf8Helpers::UnicodeCodePointToCEA608Sequence(r.cp, KDR7_CC608_CC3))
        << std::hex << r.cp;
    EXPECT_EQ(B({0x19, r.code}), CUtf8Helpers::UnicodeCodePointToCEA608Sequence(r.cp, KDR7_CC608_CC2))
        << std::hex << r.cp;
  }
  const struct {
    uint32_t cp;
    // A set of 1 stands for first byte 0x12 or 0x1A, a set of 2 for 0x13 or 0x1B. The row for
    // U+00C3 thus expects 41 13 20 on data channel 1 and 41 1B 20 on data channel 2.
    int fallback, set, code;
  } extended[] = {
      {0x002A, 0x6F, 1, 0x28}, {0x005C, 0x5C, 2, 0x2B}, {0x005E, 0x5E, 2, 0x2C},
      {0x005F, 0x5F, 2, 0x2D}, {0x007B, 0x7B, 2, 0x29}, {0x007C, 0x7C, 2, 0x2E},
      {0x007D, 0x7D, 2, 0x2A}, {0x007E, 0x7E, 2, 0x2F}, {0x00A1, 0x21, 1, 0x27},
      {0x00A4, 0x24, 2, 0x36}, {0x00A5, 0x59, 2, 0x35}, {0x00A9, 0x63, 1, 0x2B},
      {0x00AB, 0x3C, 1, 0x3E}, {0x00BB, 0x3E, 1, 0x3F}, {0x00C0, 0x41, 1, 0x30},
      {0x00C1, 0x41, 1, 0x20}, {0x00C2, 0x41, 1, 0x31}, {0x00C3, 0x41, 2, 0x20},
      {0x00C4, 0x41, 2, 0x30}, {0x00C5, 0x41, 2, 0x38}, {0x00C7, 0x43, 1, 0x32},
      {0x00C8, 0x45, 1, 0x33}, {0x00C9, 0x45, 1, 0x21}, {0x00CA, 0x45, 1, 0x34},
      {0x00CB, 0x45, 1, 0x35}, {0x00CC, 0x49, 2, 0x23}, {0x00CD, 0x49, 2, 0x22},
      {0x00CE, 0x49, 1, 0x37}, {0x00CF, 0x49, 1, 0x38}, {0x00D2, 0x4F, 2, 0x25},
      {0x00D3, 0x4F, 1, 0x22}, {0x00D4, 0x4F, 1, 0x3A}, {0x00D5, 0x4F, 2, 0x27},
      {0x00D6, 0x4F, 2, 0x32}, {0x00D8, 0x4F, 2, 0x3A}, {0x00D9, 0x55, 1, 0x3B},
      {0x00DA, 0x55, 1, 0x23}, {0x00DB, 0x55, 1, 0x3D}, {0x00DC, 0x55, 1, 0x24},
      {0x00DF, 0x73, 2, 0x34}, {0x00E3, 0x61, 2, 0x21}, {0x00E4, 0x61, 2, 0x31},
      {0x00E5, 0x61, 2, 0x39}, {0x00EB, 0x65, 1, 0x36}, {0x00EC, 0x69, 2, 0x24},
      {0x00EF, 0x69, 1, 0x39}, {0x00F2, 0x6F, 2, 0x26}, {0x00F5, 0x6F, 2, 0x28},
      {0x00F6, 0x6F, 2, 0x33}, {0x00F8, 0x6F, 2, 0x3B}, {0x00F9, 0x75, 1, 0x3C},
      {0x00FC, 0x75, 1, 0x25}, {0x2014, 0x2D, 1, 0x2A}, {0x2018, 0x60, 1, 0x26},
      {0x2019, 0x27, 1, 0x29}, {0x201C, 0x22, 1, 0x2E}, {0x201D, 0x22, 1, 0x2F},
      {0x2022, 0x6F, 1, 0x2D}, {0x2120, 0x72, 1, 0x2C}, {0x250C, 0x46, 2, 0x3C},
      {0x2510, 0x54, 2, 0x3D}, {0x2514, 0x4C, 2, 0x3E}, {0x2518, 0x4A, 2, 0x3F},
  };
  for (const auto& r : extended) {
    EXPECT_EQ(B({r.fallback, r.set == 1 ? 0x12 : 0x13, r.code}),
              CUtf8Helpers::UnicodeCodePointToCEA608Sequence(r.cp, KDR7_CC608_CC1))
        << std::hex << r.cp;
    // The XDS channel is expected to take the data channel 2 form: U+002A becomes 6F 1A 28.
    EXPECT_EQ(B({r.fallback, r.set == 1 ? 0x1A : 0x1B, r.code}),
              CUtf8Helpers::UnicodeCodePointToCEA608Sequence(r.cp, KDR7_CC608_XDS))
        << std::hex << r.cp;
  }
  // Passed through as they are: U+0020-U+0029, U+002B-U+005B, U+005D, U+0060-U+007A; nothing
  // else below U+0080 except the extended rows above.
  for (uint32_t cp = 0; cp < 0x80; ++cp) {
    const bool same =
        (cp >= 0x20 && cp <= 0x29) || (cp >= 0x2B && cp <= 0x5B) || cp == 0x5D || (cp >= 0x60 && cp <= 0x7A);
    // For the remaining code points only the length is tested: U+000A gives no bytes and U+002A
    // gives three, and both satisfy "not one byte".
    const std::string bytes = CUtf8Helpers::UnicodeCodePointToCEA608Sequence(cp, KDR7_CC608_CC1);
    if (same)
      EXPECT_EQ(std::string(1, char(cp)), bytes) << std::hex << cp;
    else
      EXPECT_NE(1u, bytes.size()) << std::hex << cp;
  }
}

TEST(Utf8Helpers, WalkingMalformedText) {
  EXPECT_EQ(B({0x43, 0x61, 0x66, 0x5C}), CUtf8Helpers::Utf8ToCEA608String(B({0x43, 0x61, 0x66, 0xC3, 0xA9}), KDR7_CC608_CC1));
  // A lead byte at the end of the text has no continuation and yields nothing.
  EXPECT_EQ(B({0x41}), CUtf8Helpers::Utf8ToCEA608String(B({0x41, 0xC3}), KDR7_CC608_CC1));
  EXPECT_EQ(B({0x42}), CUtf8Helpers::Utf8ToCEA608String(B({0xC3, 0x41, 0x42}), KDR7_CC608_CC1));
  EXPECT_EQ("", CUtf8Helpers::Utf8ToCEA608String("", KDR7_CC608_CC1));
  // E0 80 80 is an overlong form of U+0000. The count includes it, yet index 0 below picks the "A"
  // after it, so a count is no exact bound for picking.
  EXPECT_EQ(2u, CUtf8Helpers::Utf8LengthInChars(B({0xE0, 0x80, 0x80, 0x41})));
  EXPECT_EQ("A", CUtf8Helpers::Utf8GetCharacter(B({0xE0, 0x80, 0x80, 0x41}), 0));
  EXPECT_EQ(0u, CUtf8Helpers::Utf8LengthInChars(""));
  EXPECT_EQ(3u, CUtf8Helpers::Utf8LengthInChars("a\xC3\xA9\xE2\x99\xAA"));
  EXPECT_EQ("b", CUtf8Helpers::Utf8GetCharacter("abc", 1));
  // An index past the end gives the last character; only a text without a usable character gives
  // an empty string.
  EXPECT_EQ("c", CUtf8Helpers::Utf8GetCharacter("abc", 5));
  EXPECT_EQ("", CUtf8Helpers::Utf8GetCharacter("", 0));
  // Neither 0x80 nor 0xFF can begin a sequence.
  EXPECT_EQ("", CUtf8Helpers::Utf8GetCharacter(B({0x80, 0xFF}), 0));
  EXPECT_EQ("\xF0\x9F\x98\x80", CUtf8Helpers::Utf8GetCharacter("\xF0\x9F\x98\x80", 0));
  // These bytes spell 0x110000, one past the last Unicode code point: counted as one character,
  // but never returned.
  EXPECT_EQ("", CUtf8Helpers::Utf8GetCharacter(B({0xF4, 0x90, 0x80, 0x80}), 0));
  EXPECT_EQ(1u, CUtf8Helpers::Utf8LengthInChars(B({0xF4, 0x90, 0x80, 0x80})));
  // Surrogates are not refused; the walk ends when a lead byte lacks the bytes it needs.
  EXPECT_EQ(B({0xED, 0xA0, 0x80}), CUtf8Helpers::Utf8GetCharacter(B({0xED, 0xA0, 0x80}), 0));
  // The surrogate U+D800 passes the walk but has no 608 form, so it drops out at the conversion.
  EXPECT_EQ("", CUtf8Helpers::Utf8ToCEA608String(B({0xED, 0xA0, 0x80}), KDR7_CC608_CC1));
  EXPECT_EQ(1u, CUtf8Helpers::Utf8LengthInChars(B({0x41, 0xE2, 0x99})));
  EXPECT_EQ(1u, CUtf8Helpers::Utf8LengthInChars(B({0x41, 0xF0, 0x9F, 0x98})));
  EXPECT_EQ("A", CUtf8Helpers::Utf8ToCEA608String(B({0x41, 0xF0, 0x9F, 0x98}), KDR7_CC608_CC1));
  // A broken sequence consumes the byte that broke it: F0 41 is skipped, then B and C.
  EXPECT_EQ("BC", CUtf8Helpers::Utf8ToCEA608String(B({0xF0, 0x41, 0x42, 0x43}), KDR7_CC608_CC1));
  // The same rule with the break at the third byte, then at the fourth, and in a three-byte
  // sequence: the good bytes so far and the breaking 0x41 are all lost.
  EXPECT_EQ("BC", CUtf8Helpers::Utf8ToCEA608String(B({0xF0, 0x9F, 0x41, 0x42, 0x43}), KDR7_CC608_CC1));
  EXPECT_EQ("B", CUtf8Helpers::Utf8ToCEA608String(B({0xF0, 0x9F, 0x98, 0x41, 0x42}), KDR7_CC608_CC1));
  EXPECT_EQ("B", CUtf8Helpers::Utf8ToCEA608String(B({0xE2, 0x99, 0x41, 0x42}), KDR7_CC608_CC1));
  EXPECT_EQ(B({0x11, 0x37}), CUtf8Helpers::Utf8ToCEA608String("\xE2\x99\xAA", KDR7_CC608_CC1));
}

}  // namespace
