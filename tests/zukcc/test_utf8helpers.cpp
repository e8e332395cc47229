// UTF-8 to CEA-608 bytes, character counting and picking.
#include <gtest/gtest.h>

#include "kdr7caption608codepoints.h"
#include "kdr7utf8helpers.h"

namespace {

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}

TEST(Utf8Helpers, CodePointSequences) {
  struct Case {
    uint32_t cp;
    KDR7Line21Channel channel;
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
  int checked = 0;
  for (uint32_t key = 0; key < 0x8000; ++key) {
    const std::string utf8 = KDR7CC608CodePointToUtf8String(key);
    if (utf8.empty() || (key >> 8) == 0x19 || (key >> 8) == 0x1A || (key >> 8) == 0x1B) continue;
    if (key == 0x1337 || key == 0x122C) continue;  // the broken bar shares U+007C; the service mark reads as ®
    const std::string bytes = CUtf8Helpers::Utf8ToCEA608String(utf8, KDR7_CC608_CC1);
    ASSERT_FALSE(bytes.empty()) << std::hex << key;
    uint32_t back;
    if (bytes.size() == 1)
      back = uint32_t(uint8_t(bytes[0])) << 8;
    else if (bytes.size() == 2)
      back = (uint32_t(uint8_t(bytes[0])) << 8) | uint8_t(bytes[1]);
    else
      back = (uint32_t(uint8_t(bytes[1])) << 8) | uint8_t(bytes[2]);
    EXPECT_EQ(utf8, KDR7CC608CodePointToUtf8String(back)) << std::hex << key;
    if (bytes.size() == 3) {
      EXPECT_TRUE(uint8_t(bytes[0]) >= 0x20 && uint8_t(bytes[0]) <= 0x7F);  // a basic fallback
    }
    ++checked;
  }
  EXPECT_EQ(96 + 16 + 64 - 2, checked);
}

TEST(Utf8Helpers, WalkingMalformedText) {
  EXPECT_EQ(B({0x43, 0x61, 0x66, 0x5C}), CUtf8Helpers::Utf8ToCEA608String(B({0x43, 0x61, 0x66, 0xC3, 0xA9}), KDR7_CC608_CC1));
  EXPECT_EQ(B({0x41}), CUtf8Helpers::Utf8ToCEA608String(B({0x41, 0xC3}), KDR7_CC608_CC1));
  EXPECT_EQ(B({0x42}), CUtf8Helpers::Utf8ToCEA608String(B({0xC3, 0x41, 0x42}), KDR7_CC608_CC1));
  EXPECT_EQ("", CUtf8Helpers::Utf8ToCEA608String("", KDR7_CC608_CC1));
  EXPECT_EQ(2u, CUtf8Helpers::Utf8LengthInChars(B({0xE0, 0x80, 0x80, 0x41})));
  EXPECT_EQ("A", CUtf8Helpers::Utf8GetCharacter(B({0xE0, 0x80, 0x80, 0x41}), 0));
  EXPECT_EQ(0u, CUtf8Helpers::Utf8LengthInChars(""));
  EXPECT_EQ(3u, CUtf8Helpers::Utf8LengthInChars("a\xC3\xA9\xE2\x99\xAA"));
  EXPECT_EQ("b", CUtf8Helpers::Utf8GetCharacter("abc", 1));
  EXPECT_EQ("c", CUtf8Helpers::Utf8GetCharacter("abc", 5));
  EXPECT_EQ("", CUtf8Helpers::Utf8GetCharacter("", 0));
  EXPECT_EQ("", CUtf8Helpers::Utf8GetCharacter(B({0x80, 0xFF}), 0));
  EXPECT_EQ("\xF0\x9F\x98\x80", CUtf8Helpers::Utf8GetCharacter("\xF0\x9F\x98\x80", 0));
  EXPECT_EQ("", CUtf8Helpers::Utf8GetCharacter(B({0xF4, 0x90, 0x80, 0x80}), 0));
  EXPECT_EQ(1u, CUtf8Helpers::Utf8LengthInChars(B({0xF4, 0x90, 0x80, 0x80})));
}

}  // namespace
