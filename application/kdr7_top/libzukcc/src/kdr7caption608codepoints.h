// CEA-608 code points (character set << 24 | cc1 << 8 | cc2) to the caption font's
// character codes, UTF-8 text and UTF-16 code units, and Unicode back to font codes.
#ifndef ZUKCC_KDR7CAPTION608CODEPOINTS_H
#define ZUKCC_KDR7CAPTION608CODEPOINTS_H

#include <cstdint>
#include <set>
#include <string>

// UTF-8 text of a code point; empty when it has none.
std::string KDR7CC608CodePointToUtf8String(uint32_t codePoint);
// UTF-16 code unit of a code point; 0 when it has none.
uint16_t KDR7CC608CodePointToUtf16Char(uint32_t codePoint);
// Caption-font character code of a code point (0x20-0xCE); 0 when it has none.
uint8_t KDR7CC608CodePointToCCFontCharCode(uint32_t codePoint);
// Every code point whose font character code is `charCode`, ascending.
std::set<uint32_t> KDR7CCFontCharCodeToCodePoints(uint8_t charCode);
// The font character code for a Unicode code point; 0 when the font has none.
uint8_t KDR7UnicodeCodePointToCCFontCharCode(uint32_t unicode);
// One font character code per code point decoded from UTF-8 (0 for one without a glyph);
// malformed input is reported on standard error and skipped.
std::string KDR7Utf8ToCCFontByteArray(const std::string& utf8);

#endif  // ZUKCC_KDR7CAPTION608CODEPOINTS_H
