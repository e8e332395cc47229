// Caption burn-in renderer: geometry per frame size, the caption grid, clipping with guard
// bytes, the shared cache and glyph rasters.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "kdr7captionrenderer.h"
#include "kdr7enumstrings.h"
#include "kdr7publicinterface.h"
#include "kdr7sdkutils.h"
#include "system/zukdebugcapture.h"

namespace {
// One expected layout: scale is raster pixels per glyph dot, cellW and cellH the size of a
// character cell, and top and left the pixel position of row 1, column 1.
struct Geometry {
  uint32_t width, height;
  KDR7FrameBufferFormat format;
  uint16_t scale, cellW, cellH, top, left;
};
}  // namespace

TEST(CaptionRenderer, GeometryPerFrameSize) {
  // In the 8-bit rows, left centres 32 columns: (1920 - 32 * 36) / 2 = 384 and (1280 - 32 * 18) /
  // 2 = 352. The 10-bit 1280 row expects 348 instead, the next multiple of 6 below 352, because
  // v210 packs pixels in groups of six.
  const std::vector<Geometry> rows = {{1920, 1080, KDR7_FBF_8BIT_YCBCR, 2, 36, 52, 192, 384},
                                      {720, 486, KDR7_FBF_8BIT_YCBCR, 1, 18, 26, 49, 72},
                                      {1280, 720, KDR7_FBF_8BIT_YCBCR, 1, 18, 26, 258, 352},
                                      {1280, 720, KDR7_FBF_10BIT_YCBCR, 1, 18, 26, 258, 348},
                                      {3840, 2160, KDR7_FBF_8BIT_YCBCR, 3, 54, 78, 774, 1056}};
  for (const Geometry& g : rows) {
    CKDR7CaptionRendererPtr r;
    ASSERT_TRUE(CKDR7CaptionRenderer::Create(r, g.format, KDR7CCFont::GetInstance(), KDR7FrameDimensions(g.width, g.height)));
    // Create hands over a closed renderer, so the geometry below is read after Open.
    EXPECT_FALSE(r->IsOpen());
    ASSERT_TRUE(r->Open());
    EXPECT_EQ(g.scale, r->GlyphDotWidthToRasterPixels(1)) << g.width;
    EXPECT_EQ(g.cellW, r->GetGlyphWidthInPixels()) << g.width;
    EXPECT_EQ(g.cellH, r->GetGlyphHeightInLines()) << g.width;
    EXPECT_EQ(g.top, r->GetTopOrigin()) << g.width;
    // The format is printed too, because two rows share the width 1280 and differ in this value.
    EXPECT_EQ(g.left, r->GetLeftOrigin()) << g.width << " " << g.format;
  }
  CKDR7CaptionRendererPtr hd;
  CKDR7CaptionRenderer::Create(hd, KDR7_FBF_8BIT_YCBCR, KDR7CCFont::GetInstance(), KDR7FrameDimensions(1920, 1080));
  hd->Open();
  // 662688 is 177 cells of 36 x 52 pixels at 2 bytes per pixel (177 * 3744).
  EXPECT_EQ(662688u, hd->GetBytesPerRaster());
  // Starting from 9 shows that a refused position sets both outputs to 0 and does not leave them
  // as they were.
  uint16_t line = 9, pixel = 9;
  // Rows 0 and 16 lie just outside 1-15. The refused column is 34, so this loop says nothing about
  // column 33.
  for (auto [row, column] : std::vector<std::pair<uint16_t, uint16_t>>{{0, 5}, {16, 5}, {1, 34}}) {
    EXPECT_FALSE(hd->GetCharacterRasterOrigin(row, column, line, pixel));
    EXPECT_EQ(0, line);
    EXPECT_EQ(0, pixel);
  }
  ASSERT_TRUE(hd->GetCharacterRasterOrigin(15, 32, line, pixel));
  EXPECT_EQ(192 + 14 * 52, line);
  EXPECT_EQ(384 + 31 * 36, pixel);
  std::ostringstream closed;
  CKDR7CaptionRendererPtr none;
  closed << none;
  EXPECT_EQ("[null]", closed.str());
  hd->Close();
  // The stream still holds "[null]", which would otherwise come before the next text.
  closed.str("");
  closed << hd;
  EXPECT_EQ("[Renderer closed]", closed.str());
}

TEST(CaptionRenderer, CacheSharesAndOpensOnDemand) {
  // The cache outlives a single test. A renderer of this format and size left open by earlier code
  // would break the IsOpen check below.
  CKDR7CaptionRenderer::FlushGlyphCaches();
  const KDR7FrameDimensions d(720, 486);
  CKDR7CaptionRendererPtr a = CKDR7CaptionRenderer::GetRenderer(KDR7_FBF_ARGB, d, false);
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->IsOpen());
  CKDR7CaptionRendererPtr b = CKDR7CaptionRenderer::GetRenderer(KDR7_FBF_ARGB, d, true);
  // The open flag is not part of what identifies a cached renderer: the same format and size give
  // the same object.
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_TRUE(b->IsOpen());  // asked for open, opened whatever the first caller asked
  ZUKDebugCapture capture;
  CKDR7CaptionRenderer::FlushGlyphCaches();
  EXPECT_TRUE(capture.Contains("glyph cache(s) flushed"));
  // The variable a still refers to the old renderer, so a new one cannot reuse its address and the
  // comparison of pointers is meaningful.
  EXPECT_NE(a.Get(), CKDR7CaptionRenderer::GetRenderer(KDR7_FBF_ARGB, d, true).Get());
}

TEST(CaptionRenderer, RastersPerAttributeAndConvertedFormats) {
  CKDR7CaptionRenderer::FlushGlyphCaches();
  CKDR7CaptionRendererPtr r = CKDR7CaptionRenderer::GetRenderer(KDR7_FBF_10BIT_YCBCR, KDR7FrameDimensions(720, 486), true);
  ASSERT_TRUE(r);
  KDR7Line21Attributes plain, flashing;
  flashing.SetFlash(true);
  const uint8_t* raster = r->GetPreloadedGlyphsRasterAddress(plain);
  ASSERT_NE(nullptr, raster);
  // Flash does not select a raster of its own: both attribute sets get the same address, and the
  // count stays at 1.
  EXPECT_EQ(raster, r->GetPreloadedGlyphsRasterAddress(flashing));
  EXPECT_EQ(1u, r->GetNumActivePreloadedGlyphsRasters());
  // The 8-bit renderer of the same size was made and cached on the way.
  CKDR7CaptionRendererPtr source = CKDR7CaptionRenderer::GetRenderer(KDR7_FBF_8BIT_YCBCR, KDR7FrameDimensions(720, 486), false);
  // This request passed false, so the renderer must have been opened earlier, while the 10-bit
  // raster was being made from it.
  EXPECT_TRUE(source->IsOpen());
  EXPECT_EQ(1u, source->GetNumActivePreloadedGlyphsRasters());
  ZUKDebugCapture capture;
  CKDR7CaptionRendererPtr dv = CKDR7CaptionRenderer::GetRenderer(KDR7FrameBufferFormat(9), KDR7FrameDimensions(720, 486), true);
  // Format value 9 still gets a renderer; it is the raster request that ends in a null pointer.
  EXPECT_EQ(nullptr, dv->GetPreloadedGlyphsRasterAddress(plain));
  EXPECT_TRUE(capture.Contains("not implemented"));
}

// The converted rasters name their source: 8-bit YCbCr for the YCbCr formats, ABGR for the RGB
// ones; a renderer made open names itself when it is created.
TEST(CaptionRenderer, ConversionAndCreationMessages) {
  // Without the flush, a renderer cached by an earlier test could already hold its raster, and
  // neither the creation nor the conversion would be logged again.
  CKDR7CaptionRenderer::FlushGlyphCaches();
  ZUKDebugCapture capture;
  const KDR7FrameDimensions d(720, 486);
  const auto name = [](KDR7FrameBufferFormat f) { return KDR7FrameBufferFormatToString(f, false); };
  KDR7Line21Attributes plain;
  CKDR7CaptionRendererPtr rgb = CKDR7CaptionRenderer::GetRenderer(KDR7_FBF_24BIT_RGB, d, true);
  ASSERT_TRUE(rgb);
  ASSERT_NE(nullptr, rgb->GetPreloadedGlyphsRasterAddress(plain));
  EXPECT_TRUE(capture.Contains("Converted " + name(KDR7_FBF_ABGR) + " prerendered glyph raster to " +
                               name(KDR7_FBF_24BIT_RGB) + " for "));
  CKDR7CaptionRendererPtr v210 = CKDR7CaptionRenderer::GetRenderer(KDR7_FBF_10BIT_YCBCR, d, true);
  ASSERT_NE(nullptr, v210->GetPreloadedGlyphsRasterAddress(plain));
  // This wording differs from the RGB message: "glyphs" in the plural and two spaces after "for".
  // Both are matched literally, so a change to either log text must be made here too.
  EXPECT_TRUE(capture.Contains("Converted " + name(KDR7_FBF_8BIT_YCBCR) + " prerendered glyphs raster to " +
                               name(KDR7_FBF_10BIT_YCBCR) + " for  "));
  std::ostringstream dims;
  dims << d;
  EXPECT_TRUE(capture.Contains("GetRenderer: Caption renderer created for " + dims.str() + " " +
                               name(KDR7_FBF_24BIT_RGB) + ":  [Renderer '"));
}

// A string placed at a pixel position is drawn only when its glyphs end above the raster's last line.
TEST(CaptionRenderer, StringAtXYNeedsRoomBelow) {
  const KDR7FrameDimensions d(720, 486);
  const KDR7FrameGeometry geometry = GetGeometryFromFrameDimensions(d);
  const KDR7FormatDescriptor fd(GetStandardFromGeometry(geometry), KDR7_FBF_8BIT_YCBCR, GetVANCModeForGeometry(geometry));
  CKDR7CaptionRendererPtr r = CKDR7CaptionRenderer::GetRenderer(fd, true);
  ASSERT_TRUE(r);
  const uint32_t full = fd.GetFullRasterDimensions().GetHeight();
  KDR7Line21Attributes attributes;
  // For 26-line glyphs on a 486-line raster, y = 460 would end at 486 and draws nothing, while y =
  // 459 ends at 485 and is drawn.
  for (auto [y, drawn] : std::vector<std::pair<uint32_t, bool>>{{full - r->GetGlyphHeightInLines(), false},
                                                                 {full - r->GetGlyphHeightInLines() - 1, true}}) {
    std::vector<uint8_t> frame(fd.GetTotalBytes(), 0x10);
    KDR7Buffer buffer(frame.data(), frame.size());
    // The call returns true in both cases, so the frame has to be scanned to learn whether
    // something was drawn.
    ASSERT_TRUE(CKDR7CaptionRenderer::BurnStringAtXY("W", attributes, buffer, fd, 10, uint16_t(y)));
    EXPECT_EQ(drawn, std::any_of(frame.begin(), frame.end(), [](uint8_t b) { return b != 0x10; })) << y;
  }
}

// Glyphs drawn at the edges of a frame stay inside it: the guard bytes after the frame and the
// rows above the glyph are untouched.
TEST(CaptionRenderer, ClipsToTheFrameWithGuardBytes) {
  const KDR7FrameDimensions d(720, 486);
  const KDR7FrameGeometry geometry = GetGeometryFromFrameDimensions(d);
  const KDR7FormatDescriptor fd(GetStandardFromGeometry(geometry), KDR7_FBF_8BIT_YCBCR, GetVANCModeForGeometry(geometry));
  const size_t bytes = fd.GetTotalBytes();
  // The whole block starts as 0x5A and the frame part is then set to 0x10, so a write past the
  // frame shows up as a changed guard byte.
  std::vector<uint8_t> frame(bytes + 4096, 0x5A);
  std::fill(frame.begin(), frame.begin() + long(bytes), 0x10);
  KDR7Line21Attributes attributes;
  EXPECT_TRUE(CKDR7CaptionRenderer::BurnStringAtXY("HELLO WORLD", attributes, frame.data(), d, KDR7_FBF_8BIT_YCBCR, 0,
                                                   700, 470));
  // With an 18 x 26 cell, 710 + 18 = 728 passes the right edge at 720 and 480 + 26 = 506 passes
  // the bottom at 486, which leaves six lines visible.
  EXPECT_TRUE(CKDR7CaptionRenderer::BurnChar('W', attributes, frame.data(), d, KDR7_FBF_8BIT_YCBCR, 710, 480, 0));
  for (size_t i = bytes; i < frame.size(); ++i) ASSERT_EQ(0x5A, frame[i]) << i;
  const size_t rowBytes = fd.GetBytesPerRow(0);
  bool changed = false;
  for (size_t i = 480 * rowBytes; i < bytes; ++i) changed |= frame[i] != 0x10;
  EXPECT_TRUE(changed);  // the visible part of the glyph was drawn
  // Row 470 is the top of the string, the higher of the two drawings, so the rows before it must
  // keep the fill value.
  for (size_t i = 0; i < 470 * rowBytes; ++i) ASSERT_EQ(0x10, frame[i]) << i;
}

TEST(CaptionRenderer, StringsOnTheCaptionGrid) {
  const KDR7FrameDimensions d(1920, 1080);
  const KDR7FrameGeometry geometry = GetGeometryFromFrameDimensions(d);
  const KDR7FormatDescriptor fd(GetStandardFromGeometry(geometry), KDR7_FBF_8BIT_YCBCR, GetVANCModeForGeometry(geometry));
  std::vector<uint8_t> a(fd.GetTotalBytes() + 64, 0), b(fd.GetTotalBytes() + 64, 0);
  KDR7Line21Attributes attributes;
  // Row 0 and column 0 mean row 1, column 1; row 20 means row 15.
  ASSERT_TRUE(CKDR7CaptionRenderer::BurnString("AB", attributes, a.data(), d, KDR7_FBF_8BIT_YCBCR, 0, 0, 0));
  ASSERT_TRUE(CKDR7CaptionRenderer::BurnString("AB", attributes, b.data(), d, KDR7_FBF_8BIT_YCBCR, 0, 1, 1));
  // The vectors are compared whole, including the 64 bytes behind each frame.
  EXPECT_EQ(a, b);
  // 40 characters: the first 31 in columns 1-31, the last in column 32.
  std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
  // The result is a-z, A-E and then N, 32 characters in all; F to M are dropped.
  std::string shown = forty.substr(0, 31) + forty.back();
  // Both frames still show "AB" from the first comparison and must be blank before they are used
  // again.
  std::fill(a.begin(), a.end(), 0);
  std::fill(b.begin(), b.end(), 0);
  ASSERT_TRUE(CKDR7CaptionRenderer::BurnString(forty, attributes, a.data(), d, KDR7_FBF_8BIT_YCBCR, 0, 20, 1));
  ASSERT_TRUE(CKDR7CaptionRenderer::BurnString(shown, attributes, b.data(), d, KDR7_FBF_8BIT_YCBCR, 0, 15, 1));
  EXPECT_EQ(a, b);
}
