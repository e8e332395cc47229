// Caption burn-in: draws text in the built-in caption font into frame buffers. A renderer
// serves one pixel format and one frame size; for each attribute combination it renders
// the whole font once into a glyph raster in that pixel format, and drawing a character is
// then one rectangle copy. Renderers are shared process-wide through a cache keyed by
// pixel format and frame size. Text goes on the caption grid (15 rows of 32 columns,
// centred, standing on the bottom of the central 80 % of the frame) or at a pixel position,
// always clipped to the frame.
#ifndef ZUKCC_KDR7CAPTIONRENDERER_H
#define ZUKCC_KDR7CAPTIONRENDERER_H

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kdr7caption608types.h"
#include "kdr7ccfont.h"
#include "kdr7formatdescriptor.h"
#include "kdr7types.h"
#include "system/refptr.h"
#include "system/zuklock.h"

class KDR7Buffer;
class CKDR7CaptionRenderer;
typedef ZUKRefPtr<CKDR7CaptionRenderer> CKDR7CaptionRendererPtr;

class CKDR7CaptionRenderer {
 public:
  static bool Create(CKDR7CaptionRendererPtr& outRenderer, KDR7FrameBufferFormat pixelFormat, const KDR7CCFont& font,
                     const KDR7FrameDimensions& dimensions);
  // The shared renderer of a pixel format and frame size; opened when `open` is set, also when
  // an earlier caller had it made closed. Empty when none could be had.
  static CKDR7CaptionRendererPtr GetRenderer(KDR7FrameBufferFormat pixelFormat, const KDR7FrameDimensions& dimensions,
                                             bool open);
  static CKDR7CaptionRendererPtr GetRenderer(const KDR7FormatDescriptor& descriptor, bool open);
  static bool FlushGlyphCaches();

  // One glyph cell with its top-left corner at (x, y), clipped to the frame.
  static bool BurnChar(uint8_t code, const KDR7Line21Attributes& attributes, uint8_t* frame,
                       const KDR7FrameDimensions& dimensions, KDR7FrameBufferFormat pixelFormat, uint16_t x,
                       uint16_t y, uint16_t rowBytes);
  static bool BurnChar(uint8_t code, const KDR7Line21Attributes& attributes, KDR7Buffer& frame,
                       const KDR7FormatDescriptor& descriptor, uint16_t x, uint16_t y);
  // A string on the caption grid from (row, column); characters past column 32 overwrite it.
  static bool BurnString(const std::string& utf8, const KDR7Line21Attributes& attributes, uint8_t* frame,
                         const KDR7FrameDimensions& dimensions, KDR7FrameBufferFormat pixelFormat, uint16_t unused,
                         uint16_t row, uint16_t column);
  static bool BurnString(const std::string& utf8, const KDR7Line21Attributes& attributes, KDR7Buffer& frame,
                         const KDR7FormatDescriptor& descriptor, uint16_t row, uint16_t column);
  // A string from pixel (x, y), stopping at the right edge of the frame.
  static bool BurnStringAtXY(const std::string& utf8, const KDR7Line21Attributes& attributes, uint8_t* frame,
                             const KDR7FrameDimensions& dimensions, KDR7FrameBufferFormat pixelFormat, uint16_t unused,
                             uint16_t x, uint16_t y);
  static bool BurnStringAtXY(const std::string& utf8, const KDR7Line21Attributes& attributes, KDR7Buffer& frame,
                             const KDR7FormatDescriptor& descriptor, uint16_t x, uint16_t y);

  CKDR7CaptionRenderer(KDR7FrameBufferFormat pixelFormat, const KDR7CCFont& font,
                       const KDR7FrameDimensions& dimensions);
  virtual ~CKDR7CaptionRenderer();

  virtual bool Open();
  virtual bool Close();
  virtual bool IsOpen() const;
  virtual KDR7FrameBufferFormat GetPixelFormat() const { return mPixelFormat; }
  virtual uint16_t GetGlyphWidthInBytes() const { return mGlyphWidthBytes; }
  virtual uint16_t GetGlyphWidthInPixels() const { return mGlyphWidthPixels; }
  virtual uint16_t GetGlyphHeightInLines() const { return mGlyphHeightLines; }
  virtual uint16_t GlyphDotHeightToRasterLines(uint16_t dots) const { return uint16_t(dots * mVScale); }
  virtual uint16_t GlyphDotWidthToRasterPixels(uint16_t dots) const { return uint16_t(dots * mHScale); }
  // The top line and left pixel of a caption cell (row 1-15, column 0-33); false off the grid.
  virtual bool GetCharacterRasterOrigin(uint16_t row, uint16_t column, uint16_t& line, uint16_t& pixel) const;
  // The raster of an attribute combination, rendered on first use; null when it cannot be.
  virtual const uint8_t* GetPreloadedGlyphsRasterAddress(const KDR7Line21Attributes& attributes);
  virtual bool GetGlyphsRaster(KDR7Buffer& out, const KDR7Line21Attributes& attributes) const;
  virtual KDR7FormatDescriptor GetFormatDescriptor() const;
  virtual uint32_t GetPreloadedGlyphsRasterRowBytes() const;
  virtual uint16_t GetPreloadedGlyphsRasterHeightInLines() const { return mGlyphHeightLines; }
  virtual uint32_t GetPreloadedGlyphsRasterWidthInPixels() const;
  virtual uint64_t GetTotalBytes() const;
  virtual size_t GetNumActivePreloadedGlyphsRasters() const;
  virtual std::vector<uint32_t> GetActivePreloadedGlyphsRastersAttributes() const;
  virtual std::ostream& Print(std::ostream& out, bool detailed = false) const;
  virtual bool CreatePreloadedGlyphsRasterForAttribute(const KDR7Line21Attributes& attributes);
  virtual bool HasPreloadedGlyphsRasterForAttribute(const KDR7Line21Attributes& attributes) const;
  virtual const uint8_t* GetPreloadedGlyphsRasterForAttribute(const KDR7Line21Attributes& attributes) const;

  uint16_t GetTopOrigin() const { return mTopOrigin; }
  uint16_t GetLeftOrigin() const { return mLeftOrigin; }
  uint32_t GetBytesPerRaster() const { return mBytesPerRaster; }

 private:
  CKDR7CaptionRenderer(const CKDR7CaptionRenderer&) = delete;
  CKDR7CaptionRenderer& operator=(const CKDR7CaptionRenderer&) = delete;
  // Copies glyph cells into the picture area of a frame (rows from `top`), clipped to it.
  bool CopyGlyph(uint16_t glyph, const uint8_t* raster, uint8_t* destination, uint32_t rowBytes, uint16_t lines,
                 uint16_t x, uint16_t y) const;
  uint16_t GlyphFor(uint8_t code) const;

  const KDR7CCFont& mFont;  // the built-in font lives for the whole process
  KDR7FrameBufferFormat mPixelFormat;
  std::map<uint32_t, std::unique_ptr<uint8_t[]>> mRasters;
  uint16_t mHScale = 0, mVScale = 0;
  uint16_t mTopOrigin = 0, mLeftOrigin = 0;
  uint16_t mGlyphWidthPixels = 0, mGlyphWidthBytes = 0, mGlyphHeightLines = 0;
  uint32_t mBytesPerRaster = 0;
  KDR7FrameDimensions mDimensions;
  mutable ZUKLock mLock;
};

std::ostream& operator<<(std::ostream& out, const CKDR7CaptionRenderer& renderer);
std::ostream& operator<<(std::ostream& out, const CKDR7CaptionRendererPtr& renderer);

#endif  // ZUKCC_KDR7CAPTIONRENDERER_H
