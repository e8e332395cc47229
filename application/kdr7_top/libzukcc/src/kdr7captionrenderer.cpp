// Caption burn-in renderer and its process-wide cache.
#include "kdr7captionrenderer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <sstream>
#include <tuple>

#include "kdr7enumstrings.h"
#include "kdr7lineconvert.h"
#include "kdr7publicinterface.h"
#include "kdr7rasterutils.h"
#include "kdr7sdkutils.h"
#include "kdr7utils.h"
#include "system/zukdebug.h"

namespace {
const char* const kSrcFile = "libzukcc/src/kdr7captionrenderer";

// The operation name goes in front of the text, so every message carries both the source line and
// the method it came from.
void Report(int severity, int line, const char* operation, const std::string& text) {
  ZUKDebug::Report(ZUK_DebugUnit_CCFont, severity, kSrcFile, line, std::string(operation) + ": " + text);
}

std::string FormatName(KDR7FrameBufferFormat format) { return KDR7FrameBufferFormatToString(format, false); }

template <typename T>
std::string ToText(const T& value) {
  std::ostringstream oss;
  oss << value;
  return oss.str();
}

// Flash is removed before a raster is looked up or stored, so flashing and steady text with
// otherwise equal attributes share one raster instead of holding two identical copies.
KDR7Line21Attributes WithoutFlash(KDR7Line21Attributes a) {
  a.SetFlash(false);
  return a;
}

typedef std::tuple<uint32_t, uint32_t, uint32_t> CacheKey;  // pixel format, width, height
// Guards the cache map, not the renderers in it; each of those has its own lock. The mutex is not
// recursive, so nothing that runs while it is held may call GetRenderer or FlushGlyphCaches.
std::mutex gCacheLock;
// Callers hold gCacheLock for as long as they use the returned reference.
std::map<CacheKey, CKDR7CaptionRendererPtr>& Cache() {
  // The cached renderers use the font until they close at exit: the font is
  // made first so that it is destroyed after them.
  (void)KDR7CCFont::GetInstance();
  static std::map<CacheKey, CKDR7CaptionRendererPtr> cache;
  return cache;
}

// The raster of a whole frame of these dimensions in a pixel format.
KDR7FormatDescriptor FrameDescriptor(const KDR7FrameDimensions& dimensions, KDR7FrameBufferFormat format) {
  const KDR7FrameGeometry geometry = GetGeometryFromFrameDimensions(dimensions);
  // An unknown geometry yields a default descriptor. The callers detect that by testing its raster
  // height for zero.
  if (geometry == KDR7_FG_INVALID) return KDR7FormatDescriptor();
  return KDR7FormatDescriptor(GetStandardFromGeometry(geometry), format, GetVANCModeForGeometry(geometry));
}

// A line converter from an 8-bit source raster into this format.
typedef bool (*LineConverter)(const uint8_t*, void*, uint32_t);
// Gives converters with different destination types one common signature, so that they fit in a
// single table. The converter is a template argument, so each instantiation casts to the type its
// own converter expects.
template <typename Dest, bool (*F)(const uint8_t*, Dest*, uint32_t)>
bool Convert(const uint8_t* source, void* destination, uint32_t pixels) {
  return F(source, static_cast<Dest*>(destination), pixels);
}

// One pixel format that is not drawn from the font directly: its raster is made by converting the
// raster of the source format line by line. The name serves only the failure message.
struct ConvertedFormat {
  KDR7FrameBufferFormat format;
  KDR7FrameBufferFormat source;
  LineConverter convert;
  const char* name;
};
// Each source listed here must be a format that CreatePreloadedGlyphsRasterForAttribute draws from
// the font itself. That limits the conversion to one step: a source that was itself a converted
// format would call for yet another renderer, and a cycle in the table would never end.
const ConvertedFormat kConverted[] = {
    {KDR7_FBF_10BIT_YCBCR, KDR7_FBF_8BIT_YCBCR, Convert<uint32_t, ConvertLine_2vuy_to_v210>,
     "'ConvertLine_2vuy_to_v210'"},
    {KDR7_FBF_8BIT_YCBCR_YUY2, KDR7_FBF_8BIT_YCBCR, Convert<uint16_t, ConvertLine_2vuy_to_yuy2>,
     "'ConvertLine_2vuy_to_yuy2'"},
    {KDR7_FBF_10BIT_RGB, KDR7_FBF_ABGR, Convert<uint32_t, ConvertLine_8bitABGR_to_10bitABGR>,
     "'ConvertLine_8bitABGR_to_10bitABGR'"},
    {KDR7_FBF_10BIT_DPX, KDR7_FBF_ABGR, Convert<uint32_t, ConvertLine_8bitABGR_to_10bitRGBDPX>,
     "'ConvertLine_8bitABGR_to_10bitRGBDPX'"},
    {KDR7_FBF_24BIT_RGB, KDR7_FBF_ABGR, Convert<uint8_t, ConvertLine_8bitABGR_to_24bitRGB>,
     "'ConvertLine_8bitABGR_to_24bitRGB'"},
    {KDR7_FBF_24BIT_BGR, KDR7_FBF_ABGR, Convert<uint8_t, ConvertLine_8bitABGR_to_24bitBGR>,
     "'ConvertLine_8bitABGR_to_24bitBGR'"},
    {KDR7_FBF_10BIT_DPX_LE, KDR7_FBF_ABGR, Convert<uint32_t, ConvertLine_8bitABGR_to_10bitRGBDPXLE>,
     "'ConvertLine_8bitABGR_to_10bitRGBDPXLE'"},
    {KDR7_FBF_48BIT_RGB, KDR7_FBF_ABGR, Convert<uint16_t, ConvertLine_8bitABGR_to_48bitRGB>,
     "'ConvertLine_8bitABGR_to_48bitRGB'"},
};
}  // namespace

// ------------------------------------------------------------------ lifecycle

CKDR7CaptionRenderer::CKDR7CaptionRenderer(KDR7FrameBufferFormat pixelFormat, const KDR7CCFont& font,
                                           const KDR7FrameDimensions& dimensions)
    : mFont(font), mPixelFormat(pixelFormat), mDimensions(dimensions) {}

CKDR7CaptionRenderer::~CKDR7CaptionRenderer() {
  if (IsOpen()) Close();
}

// The new renderer is still closed: it has no glyph sizes and no rasters until Open is called.
// When the allocation fails, outRenderer is left null and the result is false, with no exception
// from the allocation itself.
bool CKDR7CaptionRenderer::Create(CKDR7CaptionRendererPtr& outRenderer, KDR7FrameBufferFormat pixelFormat,
                                  const KDR7CCFont& font, const KDR7FrameDimensions& dimensions) {
  outRenderer = static_cast<CKDR7CaptionRenderer*>(nullptr);
  outRenderer = new (std::nothrow) CKDR7CaptionRenderer(pixelFormat, font, dimensions);
  return outRenderer.Get() != nullptr;
}

// There is no separate flag: a renderer counts as open when its three glyph sizes are nonzero, and
// Close sets them to zero. Methods that already hold mLock call this one, which takes it again, so
// the lock must allow re-entry by the same thread.
bool CKDR7CaptionRenderer::IsOpen() const {
  ZUKAutoLock lock(&mLock);
  return mGlyphHeightLines && mGlyphWidthBytes && mGlyphWidthPixels;
}

// Works out the glyph size, the caption origin and the raster size for this frame, but draws no
// glyphs; rasters are made on first use. Opening an open renderer closes it first, which frees its
// rasters.
bool CKDR7CaptionRenderer::Open() {
  ZUKAutoLock lock(&mLock);
  if (IsOpen()) Close();
  const uint32_t h = mDimensions.GetHeight();
  uint16_t scale = 1;
  KDR7FrameGeometry reference = KDR7_FG_720x486;
  // The tests run from the tallest frame down, so the first match wins. A height of 1080 gets
  // scale 2 and the 1920x1080 reference, 720 gets scale 1 and 1280x720, and anything up to 650
  // lines keeps the initial scale 1 and 720x486.
  if (h > 4300) {
    scale = 6;
    reference = KDR7_FG_4x3840x2160;
  } else if (h > 2100) {
    scale = 3;
    reference = KDR7_FG_4x1920x1080;
  } else if (h > 1500) {
    scale = 2;
    reference = KDR7_FG_2048x1556;
  } else if (h > 1000) {
    scale = 2;
    reference = KDR7_FG_1920x1080;
  } else if (h > 650) {
    reference = KDR7_FG_1280x720;
  }
  mHScale = mVScale = scale;
  mGlyphWidthPixels = GlyphDotWidthToRasterPixels(mFont.GetDotMapWidth() + mFont.GetLeftMarginDotCount() +
                                                  mFont.GetRightMarginDotCount());
  mGlyphWidthBytes = uint16_t(CalcRowBytesForFormat(mPixelFormat, mGlyphWidthPixels));
  mGlyphHeightLines = GlyphDotHeightToRasterLines(mFont.GetDotMapHeight() + mFont.GetTopMarginDotCount() +
                                                  mFont.GetBottomMarginDotCount());
  // G is the reference height, S the middle 80 percent of it, M the margin below that, and B the
  // line where the margin starts, measured from the bottom of the real frame. For 1080 lines: S =
  // 864, M = 108, B = 972.
  const int G = int(GetKDR7FrameGeometryHeight(reference));
  const int S = G * 80 / 100, M = (G - S) / 2, B = int(h) - M;
  const int rows = 15 * mGlyphHeightLines;
  // If 15 rows fit in the safe height with more than 5 lines to spare, the block ends at B;
  // otherwise it starts at the top of the safe area. With 54-line glyphs in 1080 lines, rows = 810
  // and 864 > 815, so the origin is 972 - 810 = 162. A negative result becomes 0.
  mTopOrigin = uint16_t(std::max(0, S > rows + 5 ? B - rows : B - S));
  // Centres 32 columns across the frame. With 36-pixel glyphs in 1920 pixels that is (1920 - 1152)
  // / 2 = 384.
  int left = (int(mDimensions.GetWidth()) - 32 * mGlyphWidthPixels) / 2;
  // This 10-bit format packs pixels in groups of six, so the left edge is moved back to a group
  // boundary: 160 becomes 156, while 384 stays as it is.
  if (mPixelFormat == KDR7_FBF_10BIT_YCBCR) left -= left % 6;
  mLeftOrigin = uint16_t(std::max(0, left));
  // One raster holds the whole font for one set of attributes, with the glyphs side by side in a
  // single strip one glyph high.
  mBytesPerRaster = uint32_t(mFont.GetGlyphCount()) * mGlyphWidthBytes * mGlyphHeightLines;
  Report(5, __LINE__, "Open", "Opened " + ToText(*this));
  return true;
}

// Frees all rasters, so pointers handed out earlier by the GetPreloadedGlyphsRaster methods are no
// longer valid afterwards.
bool CKDR7CaptionRenderer::Close() {
  ZUKAutoLock lock(&mLock);
  // Reported before the fields are cleared; later, Print would give only the text for a closed
  // renderer.
  Report(5, __LINE__, "Close", "Closing " + ToText(*this));
  mHScale = mVScale = 0;
  mTopOrigin = mLeftOrigin = 0;
  mGlyphWidthPixels = mGlyphWidthBytes = mGlyphHeightLines = 0;
  mBytesPerRaster = 0;
  mRasters.clear();
  return true;
}

// ------------------------------------------------------------------ geometry and rasters

bool CKDR7CaptionRenderer::GetCharacterRasterOrigin(uint16_t row, uint16_t column, uint16_t& line,
                                                    uint16_t& pixel) const {
  ZUKAutoLock lock(&mLock);
  line = pixel = 0;
  // Rows run from 1 to 15, but columns from 0 to 33: one cell is allowed on each side of the 32
  // text columns.
  if (row < 1 || row > 15 || column > 33) return false;
  const int x = (int(column) - 1) * mGlyphWidthPixels + mLeftOrigin;
  // Only column 0 can get here, when the left origin is smaller than one glyph width. With
  // 36-pixel glyphs and origin 384, column 0 lies at 348 and column 33 at 1536.
  if (x < 0) return false;
  line = uint16_t((row - 1) * mGlyphHeightLines + mTopOrigin);
  pixel = uint16_t(x);
  return true;
}

// The distance between two lines of the strip. It is built from the width of one glyph in bytes,
// so glyph i starts i * mGlyphWidthBytes into each line.
uint32_t CKDR7CaptionRenderer::GetPreloadedGlyphsRasterRowBytes() const {
  return uint32_t(mGlyphWidthBytes) * mFont.GetGlyphCount();
}
uint32_t CKDR7CaptionRenderer::GetPreloadedGlyphsRasterWidthInPixels() const {
  return uint32_t(mGlyphWidthPixels) * mFont.GetGlyphCount();
}
uint64_t CKDR7CaptionRenderer::GetTotalBytes() const {
  ZUKAutoLock lock(&mLock);
  // Widened before multiplying, so many large rasters cannot overflow 32 bits.
  return uint64_t(mRasters.size()) * mBytesPerRaster;
}
size_t CKDR7CaptionRenderer::GetNumActivePreloadedGlyphsRasters() const {
  ZUKAutoLock lock(&mLock);
  return mRasters.size();
}
std::vector<uint32_t> CKDR7CaptionRenderer::GetActivePreloadedGlyphsRastersAttributes() const {
  ZUKAutoLock lock(&mLock);
  std::vector<uint32_t> keys;
  // The keys are the hash keys of the attributes with flash off, the same values Print turns back
  // into text.
  for (const auto& entry : mRasters) keys.push_back(entry.first);
  return keys;
}

KDR7FormatDescriptor CKDR7CaptionRenderer::GetFormatDescriptor() const {
  const uint32_t pixels = GetPreloadedGlyphsRasterWidthInPixels();
  // The row bytes are divided by 4 because the pitch is handed over in 32-bit words.
  KDR7FormatDescriptor fd(mGlyphHeightLines, pixels, CalcRowBytesForFormat(mPixelFormat, pixels) / 4, 0);
  return fd;
}

bool CKDR7CaptionRenderer::HasPreloadedGlyphsRasterForAttribute(const KDR7Line21Attributes& attributes) const {
  return GetPreloadedGlyphsRasterForAttribute(attributes) != nullptr;
}

// Only looks the raster up and gives null when it has not been made yet. The memory belongs to the
// renderer, so the pointer is good only until the renderer is closed or destroyed.
const uint8_t* CKDR7CaptionRenderer::GetPreloadedGlyphsRasterForAttribute(const KDR7Line21Attributes& a) const {
  ZUKAutoLock lock(&mLock);
  const auto it = mRasters.find(WithoutFlash(a).GetHashKey());
  return it == mRasters.end() ? nullptr : it->second.get();
}

// The lookup that creates what is missing. The lock is held from the first search to the last, so
// two threads asking for the same attributes cannot both build the raster.
const uint8_t* CKDR7CaptionRenderer::GetPreloadedGlyphsRasterAddress(const KDR7Line21Attributes& attributes) {
  ZUKAutoLock lock(&mLock);
  const KDR7Line21Attributes a = WithoutFlash(attributes);
  if (const uint8_t* raster = GetPreloadedGlyphsRasterForAttribute(a)) return raster;
  return CreatePreloadedGlyphsRasterForAttribute(a) ? GetPreloadedGlyphsRasterForAttribute(a) : nullptr;
}

bool CKDR7CaptionRenderer::GetGlyphsRaster(KDR7Buffer& out, const KDR7Line21Attributes& attributes) const {
  ZUKAutoLock lock(&mLock);
  // A closed renderer has zero bytes per raster, so an empty copy is asked for and its result
  // returned. For an open renderer without this raster the result is false and out is not touched;
  // nothing is created here.
  if (!mBytesPerRaster) return out.CopyFrom(nullptr, 0);
  const uint8_t* raster = GetPreloadedGlyphsRasterForAttribute(attributes);
  return raster && out.CopyFrom(raster, mBytesPerRaster);
}

// Fills a strip with every glyph, either drawn from the font or converted from the strip of
// another cached renderer. It is stored only once complete; on any failure the unique_ptr frees
// it, and a later call tries again from the start.
bool CKDR7CaptionRenderer::CreatePreloadedGlyphsRasterForAttribute(const KDR7Line21Attributes& attributes) {
  const char* op = "CreatePreloadedGlyphsRasterForAttribute";
  ZUKAutoLock lock(&mLock);
  if (HasPreloadedGlyphsRasterForAttribute(attributes)) return true;
  if (!IsOpen()) return false;
  const KDR7Line21Attributes a = WithoutFlash(attributes);
  // The trailing parentheses zero the memory, so bytes that no glyph writes have a defined value.
  std::unique_ptr<uint8_t[]> raster(new (std::nothrow) uint8_t[mBytesPerRaster]());
  if (!raster) return false;
  const uint16_t count = mFont.GetGlyphCount();
  const uint32_t rowBytes = GetPreloadedGlyphsRasterRowBytes();
  bool ok = true;
  if (mPixelFormat == KDR7_FBF_8BIT_YCBCR) {
    for (uint16_t i = 0; ok && i < count; ++i)
      if (!mFont.RenderGlyph8BitYCbCr(raster.get() + size_t(i) * mGlyphWidthBytes, rowBytes, i, a, mHScale,
                                      mVScale)) {
        Report(3, __LINE__, op,
               "RenderGlyph8BitYCbCr failed for glyph " + std::to_string(i) + " with attr '" + ToText(a) + "' for '" +
                   FormatName(mPixelFormat) + "'");
        ok = false;
      }
  } else if (mPixelFormat == KDR7_FBF_ARGB || mPixelFormat == KDR7_FBF_RGBA || mPixelFormat == KDR7_FBF_ABGR) {
    for (uint16_t i = 0; ok && i < count; ++i)
      if (!mFont.RenderGlyph8BitRGB(mPixelFormat, raster.get() + size_t(i) * mGlyphWidthBytes, rowBytes, i, a,
                                    mHScale, mVScale, mDimensions.GetWidth() > 720)) {
        Report(3, __LINE__, op,
               "RenderGlyph8BitRGB failed for glyph " + std::to_string(i) + " with attr '" + ToText(a) + "' for '" +
                   FormatName(mPixelFormat) + "'");
        ok = false;
      }
  } else {
    const ConvertedFormat* conversion = nullptr;
    for (const ConvertedFormat& c : kConverted)
      if (c.format == mPixelFormat) conversion = &c;
    // The format is neither drawn directly nor listed in kConverted, so no burn-in is possible in
    // it.
    if (!conversion) {
      Report(4, __LINE__, op, "Cannot create pre-rendered glyphs for " + FormatName(mPixelFormat) + " -- not implemented");
      return false;
    }
    const KDR7FrameGeometry geometry = GetGeometryFromFrameDimensions(mDimensions);
    if (geometry == KDR7_FG_INVALID) {
      Report(3, __LINE__, op, "GetGeometryFromFrameDimensions failed for frame dimensions " + ToText(mDimensions));
      return false;
    }
    // Called with this renderer's lock held, so the order is renderer lock first, then gCacheLock.
    // GetRenderer respects this by never waiting, under gCacheLock, for the lock of a renderer
    // that other threads can reach. The local pointer keeps the source alive while its raster is
    // read.
    CKDR7CaptionRendererPtr source = GetRenderer(
        KDR7FormatDescriptor(GetStandardFromGeometry(geometry), conversion->source, GetVANCModeForGeometry(geometry)),
        true);
    const uint8_t* from = source ? source->GetPreloadedGlyphsRasterAddress(a) : nullptr;
    // The YCbCr and the RGB conversions word their messages each in their own way.
    const bool fromYCbCr = conversion->source == KDR7_FBF_8BIT_YCBCR;
    // The loop below steps through both strips with one line count and one pixel count. If the
    // source strip were smaller, it would read past its end.
    if (!from || source->GetGlyphHeightInLines() != mGlyphHeightLines ||
        source->GetPreloadedGlyphsRasterWidthInPixels() != GetPreloadedGlyphsRasterWidthInPixels()) {
      Report(3, __LINE__, op,
             fromYCbCr ? "Unable to create pre-rendered glyphs raster for " + ToText(a) + " and " +
                             FormatName(mPixelFormat) + " from " + FormatName(conversion->source)
                       : "Cannot create pre-rendered glyph raster for " + ToText(a) + " " + FormatName(mPixelFormat) +
                             " from " + FormatName(conversion->source));
      return false;
    }
    const uint32_t sourceRowBytes = source->GetPreloadedGlyphsRasterRowBytes();
    // Each line is converted across all glyphs in one call, with separate strides because the two
    // formats take different numbers of bytes per line. The first failure ends the loop.
    for (uint16_t line = 0; ok && line < mGlyphHeightLines; ++line)
      ok = conversion->convert(from + size_t(line) * sourceRowBytes, raster.get() + size_t(line) * rowBytes,
                               GetPreloadedGlyphsRasterWidthInPixels());
    if (!ok) {
      Report(3, __LINE__, op,
             std::string(conversion->name) + " failed converting " + FormatName(conversion->source) + " to " +
                 FormatName(mPixelFormat) + " for " + ToText(a));
    } else if (ZUKDebug::IsActive(ZUK_DebugUnit_CCFont)) {
      Report(7, __LINE__, op,
             "Converted " + FormatName(conversion->source) +
                 (fromYCbCr ? " prerendered glyphs raster to " : " prerendered glyph raster to ") +
                 FormatName(mPixelFormat) + (fromYCbCr ? " for  " : " for ") + ToText(a));
    }
  }
  if (!ok) return false;
  // Stored under the key without flash, which is the key the lookup uses.
  mRasters[a.GetHashKey()] = std::move(raster);
  if (ZUKDebug::IsActive(ZUK_DebugUnit_CCFont)) Report(6, __LINE__, op, ToText(a) + ":  " + ToText(*this));
  return true;
}

// ------------------------------------------------------------------ cache

CKDR7CaptionRendererPtr CKDR7CaptionRenderer::GetRenderer(KDR7FrameBufferFormat pixelFormat,
                                                          const KDR7FrameDimensions& dimensions, bool open) {
  // Returns the one shared renderer for a pixel format and size, making it on first request. The
  // result may be null if it cannot be allocated, and may be closed if no caller has asked for it
  // open.
  CKDR7CaptionRendererPtr result;
  {
    // Held across both the search and the insertion, so threads that ask for the same key at once
    // receive the same renderer.
    std::lock_guard<std::mutex> lock(gCacheLock);
    const CacheKey key(uint32_t(pixelFormat), dimensions.GetWidth(), dimensions.GetHeight());
    auto it = Cache().find(key);
    if (it != Cache().end() && it->second) {
      result = it->second;
    } else if (Create(result, pixelFormat, KDR7CCFont::GetInstance(), dimensions)) {
      // Opened before it enters the cache: no other thread can hold it yet.
      if (open) {
        result->Open();
        if (ZUKDebug::IsActive(ZUK_DebugUnit_CCFont))
          Report(7, __LINE__, "GetRenderer",
                 "Caption renderer created for " + ToText(dimensions) + " " + FormatName(pixelFormat) + ":  " +
                     ToText(*result));
      }
      Cache()[key] = result;
    }
  }
  if (!result) {
    Report(7, __LINE__, "GetRenderer",
           "Returning null renderer for " + ToText(dimensions) + " " + FormatName(pixelFormat));
    return result;
  }
  // Asked for open, it is opened, whatever an earlier caller asked for: a renderer cached
  // closed would otherwise leave every later burn-in of this frame kind without glyphs.
  if (open && !result->IsOpen()) result->Open();
  return result;
}

// The key uses the visible raster, so frames that differ only in lines outside it share a
// renderer. This matches PictureOf, which starts at the first active line.
CKDR7CaptionRendererPtr CKDR7CaptionRenderer::GetRenderer(const KDR7FormatDescriptor& descriptor, bool open) {
  return GetRenderer(descriptor.GetPixelFormat(), descriptor.GetVisibleRasterDimensions(), open);
}

bool CKDR7CaptionRenderer::FlushGlyphCaches() {
  // The entries are swapped into this map and destroyed when it goes out of scope, after
  // gCacheLock is released. Renderers still held by a caller live on until released, while the
  // next GetRenderer call makes a new one.
  std::map<CacheKey, CKDR7CaptionRendererPtr> dropped;
  {
    std::lock_guard<std::mutex> lock(gCacheLock);
    dropped.swap(Cache());
  }
  Report(5, __LINE__, "FlushGlyphCaches", std::to_string(dropped.size()) + " glyph cache(s) flushed");
  return true;
}

// ------------------------------------------------------------------ burning

uint16_t CKDR7CaptionRenderer::GlyphFor(uint8_t code) const {
  const uint16_t glyph = KDR7CCFont::CharacterCodeToGlyphIndex(code);
  // Codes below 0x20 and codes with no glyph in the font are drawn as the glyph of 0x7F, so a bad
  // byte still takes up one cell and the text after it keeps its place.
  return code >= 0x20 && glyph < mFont.GetGlyphCount() ? glyph : KDR7CCFont::CharacterCodeToGlyphIndex(0x7F);
}

// Cuts one glyph out of the strip and copies it to pixel x, line y of the destination. With
// 36-pixel glyphs, glyph 10 is taken from pixel 360 of the strip, over its full height.
bool CKDR7CaptionRenderer::CopyGlyph(uint16_t glyph, const uint8_t* raster, uint8_t* destination, uint32_t rowBytes,
                                     uint16_t lines, uint16_t x, uint16_t y) const {
  return CopyRaster(mPixelFormat, destination, rowBytes, lines, y, x, raster, GetPreloadedGlyphsRasterRowBytes(),
                    mGlyphHeightLines, 0, mGlyphHeightLines, uint16_t(glyph * mGlyphWidthPixels), mGlyphWidthPixels);
}

namespace {
// The picture area of a frame held in a buffer: its first line, row bytes and line count.
struct Picture {
  uint8_t* top = nullptr;
  uint32_t rowBytes = 0;
  uint16_t lines = 0;
  bool Valid() const { return top && rowBytes && lines; }
};
// Any failed check returns an empty Picture, so callers need only test Valid.
Picture PictureOf(KDR7Buffer& frame, const KDR7FormatDescriptor& fd) {
  Picture p;
  if (frame.IsNULL() || !fd.GetRasterHeight() || !fd.GetRasterWidth() || !fd.GetNumPlanes() || !fd.GetBytesPerRow(0))
    return p;
  // The buffer must hold the whole raster the descriptor describes.
  if (uint64_t(fd.GetRasterHeight()) * fd.GetBytesPerRow(0) > frame.GetByteCount()) return p;
  p.top = static_cast<uint8_t*>(const_cast<void*>(fd.GetRowAddress(frame.GetHostPointer(), fd.GetFirstActiveLine(), 0)));
  p.rowBytes = fd.GetBytesPerRow(0);
  // Counts only the lines from the first active one on: a raster of 1112 lines whose first active
  // line is 32 leaves 1080.
  p.lines = uint16_t(std::min<uint32_t>(fd.GetRasterHeight() - fd.GetFirstActiveLine(), 0xFFFF));
  return p;
}
}  // namespace

// Draws one character with its top left corner at x, y, counted from the first active line. The
// renderer and the raster are made on first use; later calls find them in the cache.
bool CKDR7CaptionRenderer::BurnChar(uint8_t code, const KDR7Line21Attributes& attributes, KDR7Buffer& frame,
                                    const KDR7FormatDescriptor& descriptor, uint16_t x, uint16_t y) {
  CKDR7CaptionRendererPtr renderer = GetRenderer(descriptor, true);
  const Picture picture = PictureOf(frame, descriptor);
  if (!renderer || !picture.Valid()) return false;
  const uint8_t* raster = renderer->GetPreloadedGlyphsRasterAddress(attributes);
  if (!raster) return false;
  if (renderer->CopyGlyph(renderer->GlyphFor(code), raster, picture.top, picture.rowBytes, picture.lines, x, y))
    return true;
  Report(4, __LINE__, "BurnChar",
         "CopyRaster failed at Y=" + std::to_string(y) + ", X=" + std::to_string(x) + ", " + ToText(*renderer));
  return false;
}

// No buffer size is known here, so the caller must provide memory for all the lines. Unlike the
// overload above, y counts from the address in frame itself.
bool CKDR7CaptionRenderer::BurnChar(uint8_t code, const KDR7Line21Attributes& attributes, uint8_t* frame,
                                    const KDR7FrameDimensions& dimensions, KDR7FrameBufferFormat pixelFormat,
                                    uint16_t x, uint16_t y, uint16_t rowBytes) {
  const KDR7FormatDescriptor fd = FrameDescriptor(dimensions, pixelFormat);
  CKDR7CaptionRendererPtr renderer = GetRenderer(fd, true);
  if (!renderer || !frame || !fd.GetRasterHeight()) return false;
  const uint8_t* raster = renderer->GetPreloadedGlyphsRasterAddress(attributes);
  if (!raster) return false;
  const uint16_t lines = uint16_t(std::min<uint32_t>(dimensions.GetHeight(), fd.GetRasterHeight()));
  // A rowBytes of 0 selects the pitch of the descriptor; any other value is used as given.
  if (renderer->CopyGlyph(renderer->GlyphFor(code), raster, frame, rowBytes ? rowBytes : fd.GetBytesPerRow(0), lines,
                          x, y))
    return true;
  Report(4, __LINE__, "BurnChar",
         "CopyRaster failed at Y=" + std::to_string(y) + ", X=" + std::to_string(x) + ", " + ToText(*renderer));
  return false;
}

bool CKDR7CaptionRenderer::BurnString(const std::string& utf8, const KDR7Line21Attributes& attributes,
                                      KDR7Buffer& frame, const KDR7FormatDescriptor& descriptor, uint16_t row,
                                      uint16_t column) {
  if (utf8.empty()) return true;
  const std::string codes = KDR7CCFont::Utf8ToCCFontByteArray(utf8);
  CKDR7CaptionRendererPtr renderer = GetRenderer(descriptor, true);
  if (!renderer) {
    std::ostringstream oss;
    descriptor.Print(oss, true);
    Report(3, __LINE__, "BurnString", "No renderer for " + oss.str());
    return false;
  }
  // Out-of-range positions are pulled to the nearest cell instead of being refused: row 0 becomes
  // 1 and row 20 becomes 15, column 40 becomes 32.
  row = std::min<uint16_t>(std::max<uint16_t>(row, 1), 15);
  column = std::min<uint16_t>(std::max<uint16_t>(column, 1), 32);
  uint16_t line = 0, pixel = 0;
  if (!renderer->GetCharacterRasterOrigin(row, column, line, pixel)) {
    Report(3, __LINE__, "BurnString",
           "GetCharacterRasterOrigin failed for row=" + std::to_string(row) + " col=" + std::to_string(column));
    return false;
  }
  const Picture picture = PictureOf(frame, descriptor);
  // Looked up once, since all characters of the string share the same attributes. An unusable
  // buffer skips the lookup, so no raster is built for it.
  const uint8_t* raster = picture.Valid() ? renderer->GetPreloadedGlyphsRasterAddress(attributes) : nullptr;
  if (!raster) return false;
  // Text that runs past the edge piles up in column 32. For "ABCD" from column 31, A goes to 31
  // and B to 32, C is skipped, and D is drawn over B.
  bool drewLast = false;
  for (size_t i = 0; i < codes.size(); ++i) {
    // Once column 32 is drawn, only the string's last character is drawn there again.
    if (column == 32 && drewLast && i + 1 < codes.size()) continue;
    const uint16_t glyph = renderer->GlyphFor(uint8_t(codes[i]));
    if (!renderer->CopyGlyph(glyph, raster, picture.top, picture.rowBytes, picture.lines, pixel, line)) {
      std::ostringstream oss;
      oss << "CopyRaster failed: glyphs[" << i << "]=" << glyph << " ";
      descriptor.Print(oss, true);
      oss << " " << *renderer;
      Report(3, __LINE__, "BurnString", oss.str());
      return false;
    }
    if (column < 32) {
      ++column;
      pixel = uint16_t(pixel + renderer->GetGlyphWidthInPixels());
    } else {
      drewLast = true;
    }
  }
  return true;
}

bool CKDR7CaptionRenderer::BurnString(const std::string& utf8, const KDR7Line21Attributes& attributes, uint8_t* frame,
                                      const KDR7FrameDimensions& dimensions, KDR7FrameBufferFormat pixelFormat,
                                      uint16_t, uint16_t row, uint16_t column) {
  if (utf8.empty()) return true;
  if (!frame) return false;
  const KDR7FormatDescriptor fd = FrameDescriptor(dimensions, pixelFormat);
  if (!fd.GetRasterHeight()) return false;
  // The buffer size comes from the descriptor, so frame must point to at least that many bytes,
  // laid out with the descriptor's row bytes.
  KDR7Buffer buffer(frame, fd.GetTotalBytes());
  return BurnString(utf8, attributes, buffer, fd, row, column);
}

// Places text at any pixel position, with no rows, columns or clamping. Characters that run off
// the right edge are dropped, not piled up as in BurnString.
bool CKDR7CaptionRenderer::BurnStringAtXY(const std::string& utf8, const KDR7Line21Attributes& attributes,
                                          KDR7Buffer& frame, const KDR7FormatDescriptor& descriptor, uint16_t x,
                                          uint16_t y) {
  if (utf8.empty()) return true;
  if (!PictureOf(frame, descriptor).Valid()) return false;
  CKDR7CaptionRendererPtr renderer = GetRenderer(descriptor, true);
  if (!renderer) return false;
  const std::string codes = KDR7CCFont::Utf8ToCCFontByteArray(utf8);
  const KDR7FrameDimensions full = descriptor.GetFullRasterDimensions();
  // A line of text that would reach the bottom of the raster or go beyond it is left out entirely,
  // and that counts as success.
  if (uint32_t(y) + renderer->GetGlyphHeightInLines() >= full.GetHeight()) return true;
  for (char code : codes) {
    // The result is not looked at: a character that fails is reported by BurnChar, and the rest of
    // the string is still drawn.
    BurnChar(uint8_t(code), attributes, frame, descriptor, x, y);
    // Stops before a position wholly right of the raster: nothing of a glyph there would show.
    if (uint32_t(x) + renderer->GetGlyphWidthInPixels() >= full.GetWidth()) break;
    // The test above has shown that the next position lies left of the raster's right edge. At
    // width 1920 with 36-pixel glyphs, x = 1880 moves on to 1916 and draws a partly visible glyph,
    // while x = 1884 is the last.
    x = uint16_t(x + renderer->GetGlyphWidthInPixels());
  }
  return true;
}

bool CKDR7CaptionRenderer::BurnStringAtXY(const std::string& utf8, const KDR7Line21Attributes& attributes,
                                          uint8_t* frame, const KDR7FrameDimensions& dimensions,
                                          KDR7FrameBufferFormat pixelFormat, uint16_t, uint16_t x, uint16_t y) {
  if (utf8.empty()) return true;
  if (!frame) return false;
  const KDR7FormatDescriptor fd = FrameDescriptor(dimensions, pixelFormat);
  if (!fd.GetRasterHeight()) return false;
  KDR7Buffer buffer(frame, fd.GetTotalBytes());
  return BurnStringAtXY(utf8, attributes, buffer, fd, x, y);
}

// ------------------------------------------------------------------ text

std::ostream& CKDR7CaptionRenderer::Print(std::ostream& out, bool detailed) const {
  // Held for the whole text so that the sizes, the raster count and the byte total belong to the
  // same moment. Open and Close call this with the lock already held.
  ZUKAutoLock lock(&mLock);
  if (!IsOpen()) return out << "[Renderer closed]";
  out << "[Renderer '" << mFont.GetName() << "' " << mDimensions << " " << FormatName(mPixelFormat)
      << " scale:" << mHScale << "x" << mVScale << " glyphs:" << mGlyphWidthPixels << "x" << mGlyphHeightLines
      << "  " << mRasters.size() << " preloaded rasters (" << GetTotalBytes() << " bytes)";
  if (detailed && !mRasters.empty()) {
    out << ": ";
    bool first = true;
    for (const auto& entry : mRasters) {
      // The remainder keeps the index between 0 and 767, so a key of 770 would look up permutation
      // 2.
      out << (first ? "" : ", ") << gAllAttributePermutations.GetPermutation(entry.first % 768);
      first = false;
    }
  }
  return out << "]";
}

std::ostream& operator<<(std::ostream& out, const CKDR7CaptionRenderer& renderer) { return renderer.Print(out, false); }

// Accepts a null pointer, so a message can include the result of GetRenderer without testing it
// first.
std::ostream& operator<<(std::ostream& out, const CKDR7CaptionRendererPtr& renderer) {
  if (!renderer) return out << "[null]";
  return renderer->Print(out, false);
}
