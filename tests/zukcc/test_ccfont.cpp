// Caption font: geometry, dot map rules, text dumps and the two renderers.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "kdr7ccfont.h"

namespace {

// Checks the caption font through its shared instance: cell measurements, the raw dot rows, the
// two glyph renderers and the text dumps. The render tests draw into a Cell, a buffer prefilled
// with a marker byte, and then read pixels back to find foreground, background and untouched
// memory. Character codes are first turned into glyph indexes, because the dot lookups and
// renderers take indexes.
const KDR7CCFont& Font() { return KDR7CCFont::GetInstance(); }

TEST(CCFont, Geometry) {
  EXPECT_EQ(18, Font().GetTotalWidthInDots());
  EXPECT_EQ(26, Font().GetTotalHeightInDots());
  EXPECT_EQ(22, Font().GetUnderlineStartingDotRow());
  EXPECT_EQ(0xD0, Font().GetUnderlineCharacterCode());
  EXPECT_EQ(0xCF, Font().GetNoUnderlineSpaceCharacterCode());
  EXPECT_TRUE(Font().IsValidGlyphIndex(176));
  EXPECT_FALSE(Font().IsValidGlyphIndex(177));
  EXPECT_EQ("CCFontNormal", Font().GetName());
  // The index is the character code less 0x20: 0x41 gives 33, and the last valid index, 176,
  // belongs to 0xD0.
  EXPECT_EQ(33, KDR7CCFont::CharacterCodeToGlyphIndex(0x41));
  EXPECT_EQ(0x41, KDR7CCFont::GlyphIndexToCharacterCode(33));
  // Codes below 0x20 have no glyph, and the subtraction must not turn them into an index that
  // looks valid.
  EXPECT_FALSE(Font().IsValidGlyphIndex(KDR7CCFont::CharacterCodeToGlyphIndex(0x1F)));
}

TEST(CCFont, DotMapRules) {
  auto glyph = [](uint8_t code) { return KDR7CCFont::CharacterCodeToGlyphIndex(code); };
  // Each row is 16 dots with the top bit leftmost. 0x1FF8 has bits 12 to 3 set, which are dots 3
  // to 12.
  const uint16_t sampleA[18] = {0x1FF8, 0x3FFC, 0x781E, 0x700E, 0x700E, 0x700E, 0x700E, 0x700E, 0x7FFE,
                                0x7FFE, 0x700E, 0x700E, 0x700E, 0x700E, 0x700E, 0x700E, 0x700E, 0x700E};
  for (uint32_t r = 0; r < 18; ++r) {
    EXPECT_EQ(sampleA[r], Font().GetGlyphRowDots(glyph(0x41), r));
    // The solid block fills every dot but the two outermost, hence 0x7FFE and not 0xFFFF.
    EXPECT_EQ(0x7FFE, Font().GetGlyphRowDots(glyph(0x7F), r));
    EXPECT_EQ(0x0380, Font().GetGlyphRowDots(glyph(0x6C), r));  // l is a plain bar
    // The underline character 0xD0 has no dots in the map either; the renderer tests find the
    // underline in cell rows 22 and 23, below these 18 rows.
    for (uint8_t blank : {0x20, 0x89, 0xCF, 0xD0}) EXPECT_EQ(0, Font().GetGlyphRowDots(glyph(blank), r));
  }
  EXPECT_EQ(0xFFFF, Font().GetGlyphRowDots(glyph(0xC3), 8));
  EXPECT_EQ(0xFFFF, Font().GetGlyphRowDots(glyph(0xC7), 17));
  EXPECT_EQ(0xF000, Font().GetGlyphRowDots(glyph(0xCB), 3));
  // Only a few glyphs reach the outermost dot columns; every other printable glyph has dots.
  for (uint16_t g = 0; g < 177; ++g) {
    const uint8_t code = KDR7CCFont::GlyphIndexToCharacterCode(g);
    const bool outerAllowed = code == 0x6D || (code >= 0xBC && code <= 0xBE) || code == 0xC3 || code == 0xC7 ||
                              (code >= 0xCB && code <= 0xCE);
    // Combining all rows shows which columns the glyph ever uses; 0x8001 picks out the leftmost
    // and rightmost.
    uint16_t all = 0;
    for (uint32_t r = 0; r < 18; ++r) all |= Font().GetGlyphRowDots(g, r);
    if (!outerAllowed) {
      EXPECT_EQ(0, all & 0x8001) << std::hex << int(code);
    }
    const bool blank = code == 0x20 || code == 0x89 || code == 0xCF || code == 0xD0;
    if (!blank) {
      EXPECT_NE(0, all) << std::hex << int(code);
    }
  }
  // Descenders use the lowest rows.
  for (uint8_t code : {'g', 'j', 'p', 'q', 'y'}) EXPECT_NE(0, Font().GetGlyphRowDots(glyph(code), 17)) << code;
  // Every code point of the maps has a glyph.
  EXPECT_NE(nullptr, Font().GetGlyphFor608CodePoint(0x1B3F));
  // The lookup takes a 608 code point, not a font code: 0xCF is a valid font character, yet no
  // code point leads to it.
  EXPECT_EQ(nullptr, Font().GetGlyphFor608CodePoint(0xCF00));
}

// Holds one rendered character cell of 18 by 26 dots with no padding between rows, plus 64 spare
// bytes. Everything starts as 0xEE, so both a write past the cell and a pixel that was never drawn
// can be noticed. At one pixel a dot and two bytes a pixel that is 936 bytes plus 64.
struct Cell {
  std::vector<uint8_t> bytes;
  uint32_t rowBytes;
  uint32_t bpp;
  Cell(uint32_t dotWidth, uint32_t dotHeight, uint32_t bytesPerPixel)
      : bytes(18 * dotWidth * bytesPerPixel * 26 * dotHeight + 64, 0xEE),
        rowBytes(18 * dotWidth * bytesPerPixel),
        bpp(bytesPerPixel) {}
  // Coordinates are in pixels, not dots, so callers using wider dots multiply the column
  // themselves.
  const uint8_t* Pixel(uint32_t x, uint32_t y) const { return bytes.data() + y * rowBytes + x * bpp; }
};

// The foreground columns of cell row r in an 8-bit YCbCr cell (Y of each pixel).
std::vector<int> YForeground(const Cell& cell, uint32_t r, uint8_t fgY) {
  // Works only for cells drawn at one pixel a dot, since it looks at 18 columns, and only when
  // foreground and background differ in Y (180 against 10 for the defaults).
  std::vector<int> cols;
  for (uint32_t c = 0; c < 18; ++c)
    if (cell.Pixel(c, r)[1] == fgY) cols.push_back(int(c));
  return cols;
}

TEST(CCFont, RenderYCbCr) {
  const uint16_t a = KDR7CCFont::CharacterCodeToGlyphIndex(0x41);
  Cell cell(1, 1, 2);
  ASSERT_TRUE(Font().RenderGlyph8BitYCbCr(cell.bytes.data(), cell.rowBytes, a, KDR7Line21Attributes(), 1, 1));
  // The 18 glyph rows lie in cell rows 2 to 19. The rows around them, underline rows included,
  // must stay background here.
  for (uint32_t r : {0u, 1u, 20u, 21u, 22u, 23u, 24u, 25u}) EXPECT_TRUE(YForeground(cell, r, 180).empty()) << r;
  // Row 2 is the glyph's 0x1FF8, dots 3 to 12. The cell has one empty column on the left, so they
  // land in columns 4 to 13.
  EXPECT_EQ((std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), YForeground(cell, 2, 180));
  EXPECT_EQ(128, cell.Pixel(0, 2)[0]);  // Cb of the pair's first pixel
  EXPECT_EQ(0xEE, cell.bytes[cell.rowBytes * 26]);  // nothing past the cell

  KDR7Line21Attributes italic;
  italic.SetItalic();
  italic.SetUnderline();
  Cell slanted(1, 1, 2);
  ASSERT_TRUE(Font().RenderGlyph8BitYCbCr(slanted.bytes.data(), slanted.rowBytes, a, italic, 1, 1));
  for (uint32_t r = 2; r < 20; ++r) {
    // The slant moves whole rows to the right: 3 dots in rows 2 to 6, 2 in rows 7 to 13 and 1
    // below that.
    const int extra = r <= 6 ? 3 : r <= 13 ? 2 : 1;
    std::vector<int> upright = YForeground(cell, r, 180), shifted = YForeground(slanted, r, 180);
    // Dots pushed past column 17 are cut off, not wrapped. In row 4 the letter reaches column 15,
    // so a shift of 3 would put it at 18 and that dot disappears.
    for (int& c : upright) c += extra;
    while (!upright.empty() && upright.back() > 17) upright.pop_back();
    EXPECT_EQ(upright, shifted) << "row " << r;
  }
  EXPECT_EQ(18u, YForeground(slanted, 22, 180).size());  // underline rows span the whole cell
  EXPECT_EQ(18u, YForeground(slanted, 23, 180).size());
  Cell space(1, 1, 2);
  // Index 175 is code 0xCF; the attributes ask for underline, and this glyph has to ignore it.
  ASSERT_TRUE(Font().RenderGlyph8BitYCbCr(space.bytes.data(), space.rowBytes, 175, italic, 1, 1));
  EXPECT_TRUE(YForeground(space, 22, 180).empty());  // the no-underline space is never underlined

  EXPECT_FALSE(Font().RenderGlyph8BitYCbCr(cell.bytes.data(), cell.rowBytes, 177, italic, 1, 1));
  KDR7Line21Attributes none;
  Cell empty(1, 1, 2);
  // A dot height of 0 is accepted as nothing to draw: the call succeeds and the marker bytes stay.
  EXPECT_TRUE(Font().RenderGlyph8BitYCbCr(empty.bytes.data(), empty.rowBytes, a, none, 1, 0));
  EXPECT_EQ(0xEE, empty.bytes[0]);
}

TEST(CCFont, RenderRGB) {
  const uint16_t a = KDR7CCFont::CharacterCodeToGlyphIndex(0x41);
  const KDR7Line21Attributes redOnBlue(KDR7_CC608_Red, KDR7_CC608_Blue, KDR7_CC608_Transparent);
  // Gives the place of each channel in memory, which need not follow the letters of the format
  // name: ARGB is stored as B, G, R, A.
  struct Case {
    KDR7FrameBufferFormat format;
    int r, g, b, a;  // byte positions
  } cases[] = {{KDR7_FBF_ARGB, 2, 1, 0, 3}, {KDR7_FBF_RGBA, 1, 2, 3, 0}, {KDR7_FBF_ABGR, 0, 1, 2, 3}};
  for (const Case& c : cases) {
    Cell cell(3, 1, 4);
    ASSERT_TRUE(
        Font().RenderGlyph8BitRGB(c.format, cell.bytes.data(), cell.rowBytes, a, redOnBlue, 3, 1, false));
    const uint8_t* bg = cell.Pixel(0, 0);
    // Opacity applies to the background only. It gets alpha 0 but still carries its blue, while
    // the foreground below has alpha 255.
    EXPECT_EQ(0, bg[c.a]);
    EXPECT_EQ(234, bg[c.b]);  // SD blue 16, 16, 234
    const uint8_t* fg = cell.Pixel(4 * 3, 2);  // column 4 of row 2, three pixels a dot
    EXPECT_EQ(255, fg[c.a]);
    EXPECT_EQ(234, fg[c.r]);  // SD red 234, 16, 15
    EXPECT_EQ(15, fg[c.b]);
    EXPECT_EQ(0xEE, cell.bytes[cell.rowBytes * 26]);
  }
  Cell cell(1, 1, 4);
  const KDR7Line21Attributes translucent(KDR7_CC608_White, KDR7_CC608_Black, KDR7_CC608_SemiTransparent);
  ASSERT_TRUE(Font().RenderGlyph8BitRGB(KDR7_FBF_ABGR, cell.bytes.data(), cell.rowBytes, a, translucent, 1, 1, true));
  EXPECT_EQ(0x6F, cell.Pixel(0, 0)[3]);
  // Formats other than the four-byte ones are refused, even though the buffer would be large
  // enough.
  EXPECT_FALSE(Font().RenderGlyph8BitRGB(KDR7_FBF_24BIT_RGB, cell.bytes.data(), cell.rowBytes, a, translucent, 1, 1, true));
  EXPECT_FALSE(Font().RenderGlyph8BitRGB(KDR7_FBF_8BIT_YCBCR, cell.bytes.data(), cell.rowBytes, a, translucent, 1, 1, true));
}

TEST(CCFont, TextDumps) {
  std::ostringstream none;
  // The last index is inclusive, so 177 is out of range and the whole request is dropped, with no
  // partial output.
  Font().PrintGlyphs(none, 0, 177);
  EXPECT_EQ("", none.str());
  std::ostringstream empty;
  // A reversed range with valid indexes is not refused: the line ends are still written, with no
  // glyph on them.
  Font().PrintGlyphs(empty, 5, 4);
  EXPECT_EQ(std::string(21, '\n'), empty.str());
  std::ostringstream one;
  // The arguments are glyph indexes: index 0x60 is character code 0x80, and both appear in the
  // line searched for below.
  Font().PrintGlyphs(one, 0x60, 0x60);
  const std::string text = one.str();
  EXPECT_NE(std::string::npos, text.find("      60 80 00001130 \xC2\xAE \n"));
  EXPECT_EQ(std::string(16, ' '), Font().GetGlyphRowDotsAsString(0, 0));
  const std::string bar = Font().GetGlyphRowDotsAsString(KDR7CCFont::CharacterCodeToGlyphIndex(0x6C), 0);
  // 0x0380 has bits 9 to 7 set: six spaces, three blocks, seven spaces. Each block is three bytes
  // in UTF-8, so 16 dots take 22 bytes.
  EXPECT_EQ("      \xE2\x96\x88\xE2\x96\x88\xE2\x96\x88       ", bar);
}

}  // namespace
