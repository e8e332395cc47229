// The caption font: dot map access, text dumps and the two renderers.
#include "kdr7ccfont.h"

#include <iomanip>
#include <iostream>

#include "kdr7ccfontdotmap.h"

namespace {
// Turns 16-bit dot rows into visible glyphs, either as boxed UTF-8 text or as pixels in a caller's
// raster. A code point becomes a character code, then a glyph index 0x20 lower, which selects 18
// row words in gCCFontDotMap. Both renderers check their arguments and resolve the two colours
// first, then hand RenderDots a lambda that stores one pixel in their format. RenderDots lays out
// margins, underline and italic slant with the help of CellRowBits, so both formats get the same
// shapes.
const char* const gThinBox[6] = {"\xE2\x94\x8C", "\xE2\x94\x90", "\xE2\x94\x94",
                                 "\xE2\x94\x98", "\xE2\x94\x82", "\xE2\x94\x80"};
const char* const kFullBlock = "\xE2\x96\x88";
}  // namespace

const KDR7CCFont& KDR7CCFont::GetInstance() {
  // Made on first use (thread-safe in C++11) rather than among the static
  // initialisers: a caller from another static initialiser can never see it unbuilt.
  static const KDR7CCFont font;
  return font;
}

const uint16_t* KDR7CCFont::GetGlyphFor608CodePoint(uint32_t codePoint) const {
  const uint8_t code = KDR7CC608CodePointToCCFontCharCode(codePoint);
  if (!code) return nullptr;
  // A code below 0x20 wraps in the 16-bit subtraction (0x1F gives 0xFFFF), so the single
  // upper-bound test below rejects codes on both sides of the font's range.
  const uint16_t index = CharacterCodeToGlyphIndex(code);
  return index < kCCFontGlyphCount ? gCCFontDotMap[index] : nullptr;
}

uint16_t KDR7CCFont::GetGlyphRowDots(uint16_t glyphIndex, uint32_t row) const {
  if (glyphIndex >= kCCFontGlyphCount || row >= kCCFontDotMapHeight) return 0;  // outside the map: blank
  return gCCFontDotMap[glyphIndex][row];
}

std::string KDR7CCFont::GetGlyphRowDotsAsString(uint16_t glyphIndex, uint32_t row) const {
  const uint16_t dots = GetGlyphRowDots(glyphIndex, row);
  const uint16_t width = GetDotMapWidth();
  std::string text;
  // The highest bit is the leftmost dot. A set dot adds three bytes and a clear one adds one, so
  // the string's byte length is not its width in columns.
  for (int bit = width - 1; bit >= 0; --bit) text += ((dots >> bit) & 1) ? kFullBlock : " ";
  return text;
}

std::ostream& KDR7CCFont::PrintGlyphs(std::ostream& out, uint16_t first, uint16_t last) const {
  // Both ends are inclusive, and an index outside the font prints nothing at all, not even line
  // ends.
  if (first >= GetGlyphCount() || last >= GetGlyphCount()) return out;
  const std::string indent(5, ' ');
  std::string rule;
  for (uint16_t i = 0; i < GetDotMapWidth(); ++i) rule += gThinBox[5];
  for (uint32_t g = first; g <= last; ++g) out << indent << gThinBox[0] << rule << gThinBox[1];
  out << std::endl;
  for (uint32_t row = 0; row < GetDotMapHeight(); ++row) {
    for (uint32_t g = first; g <= last; ++g)
      out << indent << gThinBox[4] << GetGlyphRowDotsAsString(uint16_t(g), row) << gThinBox[4];
    out << std::endl;
  }
  for (uint32_t g = first; g <= last; ++g) out << indent << gThinBox[2] << rule << gThinBox[3];
  out << std::endl;
  for (uint32_t g = first; g <= last; ++g) {
    const std::set<uint32_t> codePoints = GetCodePointsForCCFontCharCode(uint8_t(g + 0x20));
    const uint32_t cp = codePoints.empty() ? 0 : *codePoints.begin();
    const std::string utf8 = KDR7CC608CodePointToUtf8String(cp);
    // The caption is as wide as the box above it: 1 + 2 + 1 + 2 + 1 + 8 + 1 + 1 + 1 = 18 columns,
    // against 16 dots and two borders. A change to either width breaks the alignment. setw holds
    // for one item, so it is repeated, while base and fill persist and are put back.
    out << indent << " " << std::hex << std::nouppercase << std::setw(2) << std::setfill('0') << g << " "
        << (g + 0x20) << " " << std::setw(8) << cp << std::dec << std::setfill(' ') << " "
        << (utf8.empty() ? std::string(" ") : utf8) << " ";
  }
  out << std::dec << std::endl;
  return out;
}

void DumpCCFont(const KDR7CCFont& font) {
  std::cerr << "## DEBUG:  Dump of " << font.GetGlyphCount() << " glyph(s) of KDR7CCFont '" << font.GetName() << "'"
            << std::endl;
  std::cerr << "   LEGEND: [charOffset]  [charOffset + 0x20]  [firstCodePoint]  [Utf8char], where [firstCodePoint] is "
               "[charSet|00|cc1|cc2]"
            << std::endl;
  for (uint16_t first = 0; first < font.GetGlyphCount(); first = uint16_t(first + 8)) {
    // The last group may be short: with 177 glyphs it starts at 176, where 176 + 7 is past the
    // end, so last becomes 176. Without this cut PrintGlyphs would refuse the group.
    const uint16_t last = uint16_t(first + 7 < font.GetGlyphCount() ? first + 7 : font.GetGlyphCount() - 1);
    font.PrintGlyphs(std::cerr, first, last);
  }
}

uint32_t KDR7CCFont::CellRowBits(uint16_t glyphIndex, uint32_t r, bool italic) const {
  // Upright, a shift of 3 puts dot bit 15 at bit 18, which is cell column 1, right after the left
  // margin. Italic uses a smaller shift higher up, which moves dots to the right: bit 15 lands in
  // column 4 on cell row 2 (shift 0) and in column 2 on row 19 (shift 2).
  const uint32_t shift = italic ? r / 7 : 3;
  const uint32_t top = GetTopMarginDotCount();
  if (r < top || r >= top + GetDotMapHeight()) return 0;
  return uint32_t(GetGlyphRowDots(glyphIndex, r - top)) << shift;
}

template <class PutPixel>
void KDR7CCFont::RenderDots(uint8_t* buffer, uint32_t rowBytes, uint16_t glyphIndex,
                            const KDR7Line21Attributes& attributes, uint32_t dotWidthInPixels,
                            uint32_t dotHeightInLines, uint32_t pixelBytes, const uint8_t* fg, const uint8_t* bg,
                            PutPixel put) const {
  uint8_t* lineStart = buffer;
  const uint32_t underlineRow = GetUnderlineStartingDotRow();
  for (uint32_t r = 0; r < GetTotalHeightInDots(); ++r) {
    for (uint32_t line = 0; line < dotHeightInLines; ++line) {
      // With this geometry the underline fills cell rows 22 and 23, two rows below the glyph's
      // last row, 19. It covers the margin columns too, so underlined neighbours join without a
      // gap.
      const bool underline = attributes.IsUnderlined() && (r == underlineRow || r == underlineRow + 1) &&
                             glyphIndex != GetNoUnderlineSpaceGlyphIndex();
      // Fetched again for each raster line, because the column loop shifts the bits out as it
      // goes.
      uint32_t d = CellRowBits(glyphIndex, r, attributes.IsItalic());
      uint8_t* pixel = lineStart;
      for (uint32_t c = 0; c < GetTotalWidthInDots(); ++c) {
        const uint8_t* color = (underline || (d & (1u << 19))) ? fg : bg;
        for (uint32_t p = 0; p < dotWidthInPixels; ++p, pixel += pixelBytes) put(pixel, color);
        d <<= 1;
      }
      lineStart += rowBytes;
    }
  }
}

bool KDR7CCFont::RenderGlyph8BitYCbCr(uint8_t* buffer, uint32_t rowBytes, uint16_t glyphIndex,
                                      const KDR7Line21Attributes& attributes, uint32_t dotWidthInPixels,
                                      uint32_t dotHeightInLines) const {
  if (glyphIndex >= GetGlyphCount() || !buffer) return false;
  uint8_t fg[3], bg[3];  // Y, Cb, Cr
  // Both colours are resolved before any pixel is written, so a false return leaves the buffer
  // untouched.
  if (!KDR7Line21ColorToYUV8(attributes.GetFGColor(), fg[0], fg[1], fg[2])) return false;
  if (!KDR7Line21ColorToYUV8(attributes.GetBGColor(), bg[0], bg[1], bg[2])) return false;
  RenderDots(buffer, rowBytes, glyphIndex, attributes, dotWidthInPixels, dotHeightInLines, 2, fg, bg,
             [](uint8_t* pixel, const uint8_t* color) {
               // Two pixels share four bytes, Cb Y Cr Y. Bit 1 of the address tells which half of
               // the pair this is: the first writes the shared chroma and its luma, the second its
               // luma alone. The raster's lines must therefore start on four-byte boundaries for
               // the pairing to match.
               if (!(reinterpret_cast<uintptr_t>(pixel) & 2)) {
                 pixel[0] = color[1];
                 pixel[1] = color[0];
                 pixel[2] = color[2];
               } else {
                 pixel[1] = color[0];
               }
             });
  return true;
}

bool KDR7CCFont::RenderGlyph8BitRGB(KDR7FrameBufferFormat format, uint8_t* buffer, uint32_t rowBytes,
                                    uint16_t glyphIndex, const KDR7Line21Attributes& attributes,
                                    uint32_t dotWidthInPixels, uint32_t dotHeightInLines,
                                    bool colorConversionFlag) const {
  if (glyphIndex >= GetGlyphCount() || !buffer) return false;
  if (format != KDR7_FBF_ARGB && format != KDR7_FBF_RGBA && format != KDR7_FBF_ABGR) return false;
  uint8_t fg[4], bg[4];  // R, G, B, A
  if (!KDR7Line21ColorToRGB8(attributes.GetFGColor(), fg[0], fg[1], fg[2], colorConversionFlag)) return false;
  if (!KDR7Line21ColorToRGB8(attributes.GetBGColor(), bg[0], bg[1], bg[2], colorConversionFlag)) return false;
  fg[3] = 255;
  // Opacity affects the background's alpha alone; dots and underline stay fully opaque.
  bg[3] = attributes.GetOpacity() == KDR7_CC608_SemiTransparent ? 0x6F
          : attributes.GetOpacity() == KDR7_CC608_Transparent   ? 0
                                                                : 255;
  const uint32_t bytesPerPixel = 4;  // all three formats are four bytes a pixel
  RenderDots(buffer, rowBytes, glyphIndex, attributes, dotWidthInPixels, dotHeightInLines, bytesPerPixel, fg, bg,
             [format](uint8_t* pixel, const uint8_t* k) {
               switch (format) {
                 case KDR7_FBF_ARGB: pixel[0] = k[2]; pixel[1] = k[1]; pixel[2] = k[0]; pixel[3] = k[3]; break;
                 case KDR7_FBF_RGBA: pixel[0] = k[3]; pixel[1] = k[0]; pixel[2] = k[1]; pixel[3] = k[2]; break;
                 // Only KDR7_FBF_ABGR gets here, since the test above has turned away the formats
                 // without a case.
                 default: pixel[0] = k[0]; pixel[1] = k[1]; pixel[2] = k[2]; pixel[3] = k[3]; break;
               }
             });
  return true;
}
