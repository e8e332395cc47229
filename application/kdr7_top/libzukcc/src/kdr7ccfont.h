// The built-in caption font "CCFontNormal": 177 glyphs of 16 x 18 dots in cells of
// 18 x 26 dots, drawn into 8-bit YCbCr 4:2:2 or 8-bit RGB rasters with caption attributes.
#ifndef ZUKCC_KDR7CCFONT_H
#define ZUKCC_KDR7CCFONT_H

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>

#include "kdr7caption608codepoints.h"
#include "kdr7caption608types.h"
#include "kdr7types.h"

class KDR7CCFont {
 public:
  static const KDR7CCFont& GetInstance();
  KDR7CCFont()
      : mGlyphCount(177),
        mUnderlineGlyphIndex(176),
        mNoUnderlineSpaceGlyphIndex(175),
        mDotMapWidth(16),
        mLeftMarginDotCount(1),
        mRightMarginDotCount(1),
        mDotMapHeight(18),
        mTopMarginDotCount(2),
        mBottomMarginDotCount(6),
        mName("CCFontNormal") {}

  static uint8_t GlyphIndexToCharacterCode(uint16_t index) { return uint8_t(index + 0x20); }
  static uint16_t CharacterCodeToGlyphIndex(uint8_t code) { return uint16_t(code - 0x20); }

  // Code-point lookups
  virtual bool HasGlyphFor608CodePoint(uint32_t codePoint) const { return GetGlyphFor608CodePoint(codePoint) != nullptr; }
  // The 18 row words of the code point's glyph, or null.
  virtual const uint16_t* GetGlyphFor608CodePoint(uint32_t codePoint) const;
  virtual uint16_t GetGlyphRowDots(uint16_t glyphIndex, uint32_t row) const;
  virtual uint8_t GetCCFontCharCode(uint32_t codePoint) const { return KDR7CC608CodePointToCCFontCharCode(codePoint); }
  virtual std::set<uint32_t> GetCodePointsForCCFontCharCode(uint8_t charCode) const {
    return KDR7CCFontCharCodeToCodePoints(charCode);
  }

  // Geometry
  virtual bool IsValidGlyphIndex(uint16_t index) const { return index < GetGlyphCount(); }
  virtual uint16_t GetGlyphCount() const { return mGlyphCount; }
  virtual std::string GetName() const { return mName; }
  virtual uint16_t GetUnderlineGlyphIndex() const { return mUnderlineGlyphIndex; }
  virtual uint16_t GetNoUnderlineSpaceGlyphIndex() const { return mNoUnderlineSpaceGlyphIndex; }
  virtual uint8_t GetUnderlineCharacterCode() const { return GlyphIndexToCharacterCode(GetUnderlineGlyphIndex()); }
  virtual uint8_t GetNoUnderlineSpaceCharacterCode() const {
    return GlyphIndexToCharacterCode(GetNoUnderlineSpaceGlyphIndex());
  }
  virtual uint16_t GetUnderlineStartingDotRow() const { return uint16_t(GetTopMarginDotCount() + GetDotMapHeight() + 2); }
  virtual uint16_t GetDotMapWidth() const { return mDotMapWidth; }
  virtual uint16_t GetLeftMarginDotCount() const { return mLeftMarginDotCount; }
  virtual uint16_t GetRightMarginDotCount() const { return mRightMarginDotCount; }
  virtual uint16_t GetTotalWidthInDots() const {
    return uint16_t(GetDotMapWidth() + GetLeftMarginDotCount() + GetRightMarginDotCount());
  }
  virtual uint16_t GetDotMapRowCount() const { return GetDotMapHeight(); }
  virtual uint16_t GetDotMapHeight() const { return mDotMapHeight; }
  virtual uint16_t GetTopMarginDotCount() const { return mTopMarginDotCount; }
  virtual uint16_t GetBottomMarginDotCount() const { return mBottomMarginDotCount; }
  virtual uint16_t GetTotalHeightInDots() const {
    return uint16_t(GetDotMapHeight() + GetTopMarginDotCount() + GetBottomMarginDotCount());
  }

  // Text forms
  virtual std::string GetGlyphRowDotsAsString(uint16_t glyphIndex, uint32_t row) const;
  virtual std::ostream& PrintGlyphs(std::ostream& out, uint16_t first, uint16_t last) const;

  // Renderers: one whole cell, 18 x dotWidth pixels by 26 x dotHeight lines, top-left at buffer.
  virtual bool RenderGlyph8BitYCbCr(uint8_t* buffer, uint32_t rowBytes, uint16_t glyphIndex,
                                    const KDR7Line21Attributes& attributes, uint32_t dotWidthInPixels,
                                    uint32_t dotHeightInLines) const;
  virtual bool RenderGlyph8BitRGB(KDR7FrameBufferFormat format, uint8_t* buffer, uint32_t rowBytes,
                                  uint16_t glyphIndex, const KDR7Line21Attributes& attributes,
                                  uint32_t dotWidthInPixels, uint32_t dotHeightInLines,
                                  bool colorConversionFlag) const;

  virtual ~KDR7CCFont() {}
  // The font's geometry is fixed at construction: assignment copies nothing.
  virtual KDR7CCFont& operator=(const KDR7CCFont&) { return *this; }

  static uint8_t UnicodeCodePointToCharacterCode(uint32_t unicode) {
    return KDR7UnicodeCodePointToCCFontCharCode(unicode);
  }
  static std::string Utf8ToCCFontByteArray(const std::string& utf8) { return KDR7Utf8ToCCFontByteArray(utf8); }

 private:
  uint16_t mGlyphCount;
  uint16_t mUnderlineGlyphIndex;
  uint16_t mNoUnderlineSpaceGlyphIndex;
  uint16_t mDotMapWidth;
  uint16_t mLeftMarginDotCount;
  uint16_t mRightMarginDotCount;
  uint16_t mDotMapHeight;
  uint16_t mTopMarginDotCount;
  uint16_t mBottomMarginDotCount;
  std::string mName;

  // The dot bits of cell row r (bit 19 is cell column 0) with the italic shift applied.
  uint32_t CellRowBits(uint16_t glyphIndex, uint32_t r, bool italic) const;
  // Walks the glyph's dots, dotWidthInPixels by dotHeightInLines each, calling
  // put(pixel, color) with fg or bg for every pixel; pixels are pixelBytes apart.
  template <class PutPixel>
  void RenderDots(uint8_t* buffer, uint32_t rowBytes, uint16_t glyphIndex, const KDR7Line21Attributes& attributes,
                  uint32_t dotWidthInPixels, uint32_t dotHeightInLines, uint32_t pixelBytes, const uint8_t* fg,
                  const uint8_t* bg, PutPixel put) const;
};

// Every glyph of the font, eight to a row of boxes, on standard error.
void DumpCCFont(const KDR7CCFont& font);

#endif  // ZUKCC_KDR7CCFONT_H
