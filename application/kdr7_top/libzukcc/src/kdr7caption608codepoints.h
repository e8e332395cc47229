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

// The caption font's character codes and the code-point lookups that use them.
class KDR7CCFont {
 public:
  static const KDR7CCFont& GetInstance();
  KDR7CCFont() {}
  virtual ~KDR7CCFont() {}

  static uint8_t GlyphIndexToCharacterCode(uint16_t index) { return uint8_t(index + 0x20); }
  static uint16_t CharacterCodeToGlyphIndex(uint8_t code) { return uint16_t(code - 0x20); }

  virtual uint16_t GetGlyphCount() const { return 177; }
  virtual uint16_t GetUnderlineGlyphIndex() const { return 176; }
  virtual uint16_t GetNoUnderlineSpaceGlyphIndex() const { return 175; }
  virtual uint8_t GetUnderlineCharacterCode() const { return GlyphIndexToCharacterCode(GetUnderlineGlyphIndex()); }
  virtual uint8_t GetNoUnderlineSpaceCharacterCode() const {
    return GlyphIndexToCharacterCode(GetNoUnderlineSpaceGlyphIndex());
  }
  virtual bool IsValidGlyphIndex(uint16_t index) const { return index < GetGlyphCount(); }
  virtual std::string GetName() const { return "CCFontNormal"; }

  virtual bool HasGlyphFor608CodePoint(uint32_t codePoint) const { return GetCCFontCharCode(codePoint) != 0; }
  virtual uint8_t GetCCFontCharCode(uint32_t codePoint) const { return KDR7CC608CodePointToCCFontCharCode(codePoint); }
  std::set<uint32_t> GetCodePointsForCCFontCharCode(uint8_t charCode) const {
    return KDR7CCFontCharCodeToCodePoints(charCode);
  }
  static uint8_t UnicodeCodePointToCharacterCode(uint32_t unicode) {
    return KDR7UnicodeCodePointToCCFontCharCode(unicode);
  }
  static std::string Utf8ToCCFontByteArray(const std::string& utf8) { return KDR7Utf8ToCCFontByteArray(utf8); }
};

#endif  // ZUKCC_KDR7CAPTION608CODEPOINTS_H
