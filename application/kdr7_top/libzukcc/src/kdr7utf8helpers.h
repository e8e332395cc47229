// UTF-8 text to CEA-608 bytes (basic, special and extended Western European sets), and
// counting and picking the characters of a UTF-8 string.
#ifndef ZUKCC_KDR7UTF8HELPERS_H
#define ZUKCC_KDR7UTF8HELPERS_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "kdr7caption608types.h"

class CUtf8Helpers {
 public:
  // One byte (basic), two (0x11/0x19 special) or three (fallback, 0x12/0x13 or 0x1A/0x1B,
  // code) CEA-608 bytes without parity; empty for a character CEA-608 cannot carry.
  // CC1, CC3, Text1 and Text3 use data channel 1, the other channels data channel 2.
  static std::string UnicodeCodePointToCEA608Sequence(uint32_t codePoint, KDR7Line21Channel channel);
  // Every character of the text converted; malformed UTF-8 is skipped.
  static std::string Utf8ToCEA608String(const std::string& utf8, KDR7Line21Channel channel);
  static size_t Utf8LengthInChars(const std::string& utf8);
  // The bytes of character `index`; the last character when the text has fewer; empty for none.
  static std::string Utf8GetCharacter(const std::string& utf8, size_t index);

 private:
  CUtf8Helpers() = delete;
};

#endif  // ZUKCC_KDR7UTF8HELPERS_H
