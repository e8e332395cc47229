// Test-pattern generator: entry points, dispatch, the computed drawers, the
// HDR bars, 12-bit output and the pattern and colour names.
#include "kdr7testpatterngen.h"

#include "kdr7colourtables.h"
#include "kdr7enumstrings.h"
#include "kdr7lineconvert.h"
#include "kdr7rasterutils.h"
#include "kdr7resample.h"
#include "system/zukdebug.h"
#include "system/zukstring.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <sstream>

namespace {

void Log(int32_t severity, const char* file, int line, const std::string& text) {
    ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, severity, file, line, text);
}

// The macro expands where it is used, so a message carries the file and line of the failing check
// rather than those of Log.
#define TPG_ERROR(text) Log(ZUK_DebugSeverity_Error, __FILE__, __LINE__, (text))
#define TPG_WARNING(text) Log(ZUK_DebugSeverity_Warning, __FILE__, __LINE__, (text))
#define TPG_DEBUG(text) Log(ZUK_DebugSeverity_Debug, __FILE__, __LINE__, (text))

std::string Describe(const KDR7FormatDescriptor& fd) {
    std::ostringstream os;
    fd.Print(os, true);
    return os.str();
}

std::string FormatName(KDR7FrameBufferFormat format) { return KDR7FrameBufferFormatToString(format, false); }

// The mask has bits 10, 23 and 26 to 31 set, one for each format value treated as planar. The
// comparison with 32 has to come first: a shift by 32 or more is undefined for a 32-bit value, and
// larger format values are simply answered as not planar.
bool IsPlanarFormat(KDR7FrameBufferFormat format) {
    return static_cast<uint32_t>(format) < 32 && ((0xFC800400u >> static_cast<uint32_t>(format)) & 1u) != 0;
}

// Selects run without gaps: the segmented patterns come first, followed by the 15 entries of
// kSyntheticNames, which end at 22. The bound 22 is written out here, in IsHDRBarSelect and in the
// entry points, so a pattern added at the end means changing each of them along with the name
// table.
bool Is12BitSelect(uint32_t select) { return select >= KDR7_TestPatt_FIRST_12b_PATTERN && select <= 22; }

bool Is12BitRGBFormat(KDR7FrameBufferFormat format) {
    return format == KDR7_FBF_48BIT_RGB || format == KDR7_FBF_12BIT_RGB_PACKED;
}

// Relies on the three bar patterns being the last selects. A new 12-bit pattern numbered after
// them would be taken for a bar pattern and held to the bar widths.
bool IsHDRBarSelect(uint32_t select) { return select >= KDR7_TestPatt_HLG_Narrow_12b_RGB && select <= 22; }

bool IsHDRBarWidth(uint32_t width) { return width == 1920 || width == 3840 || width == 7680; }

// Frame sizes are limited to what a 32-bit byte count describes.
constexpr uint64_t kMaxFrameBytes = std::numeric_limits<uint32_t>::max();

// Quadrant colours (Y, Cb, Cr).
struct YCbCr {
    // Ten-bit component codes. Both chroma values are kept for a colour although a pixel of a
    // 4:2:2 line takes just one of them.
    uint16_t y, cb, cr;
};
constexpr YCbCr kTopLeft{844, 350, 528};
constexpr YCbCr kTopRight{833, 532, 431};
constexpr YCbCr kBottomLeft{775, 387, 365};
constexpr YCbCr kBottomRight{623, 556, 667};

// Sets pixel k of an unpacked line to a colour (its chroma sample is Cb for
// even k, Cr for odd k).
inline void SetPixel(uint16_t* c, uint32_t k, const YCbCr& colour) {
    // An unpacked line is 16-bit samples in the order Cb Y Cr Y, two per pixel, so pixel k has its
    // chroma at 2k and its luma at 2k+1. Pixel 5, for example, writes Cr to sample 10 and luma to
    // sample 11.
    c[2 * k] = (k & 1) ? colour.cr : colour.cb;
    c[2 * k + 1] = colour.y;
}

// Callers add 0.5 first, so the truncation rounds a positive value to the nearest code. The limit
// matters once the zone plate level goes above 1: at 1.2 the chroma peak is 448 x 1.2 + 512.5 =
// 1050.1, which becomes 1023.
inline uint16_t Clamp10(double v) {
    // Truncation toward zero, then limited so that a value can never spill
    // into a neighbouring field of a packed word.
    const long t = static_cast<long>(v);
    return static_cast<uint16_t>(std::clamp<long>(t, 0, 1023));
}

}  // namespace

// =================================================================== HDR geometry

void HDRTPGeometry::Init(unsigned int& w, unsigned int& h) {
    // One row per raster width, in pixels. The 3840 and 7680 rows are the 1920 row times two and
    // four, except for the last column: the ramp step goes 4, 2, 1, so that a ramp two or four
    // times as long still climbs over about the same range of codes.
    static const uint32_t kColumns[3][18] = {
        {1920, 1080, 240, 206, 204, 136, 70, 68, 238, 438, 282, 105, 559, 1015, 106, 60, 936, 4},
        {3840, 2160, 480, 412, 408, 272, 140, 136, 476, 876, 564, 210, 1118, 2030, 212, 120, 1872, 2},
        {7680, 4320, 960, 824, 816, 544, 280, 272, 952, 1752, 1128, 420, 2236, 4060, 424, 240, 3744, 1},
    };
    // A width other than 3840 or 7680 falls back to the 1920 row, so a caller that must not draw a
    // 1920 layout into another width has to check the width beforehand, as DrawHDRBars does.
    const int column = w == 7680 ? 2 : w == 3840 ? 1 : 0;
    const uint32_t* v = kColumns[column];
    // The pointers are listed in the column order of kColumns, and the copy loop pairs them by
    // index. Moving an entry in one without the other gives a field some other field's width, with
    // no compile error.
    uint32_t* fields[18] = {&width,      &height,       &sideWidth,  &barWidth,    &spare1,       &bottomBlack1,
                            &plugePatch, &plugeGap,     &bottomBlack2, &whitePatch, &bottomBlack3, &spare2,
                            &rampLeadIn, &rampLength,   &rampTail,   &spare3,      &spare4,       &rampStep};
    for (int i = 0; i < 18; ++i)
        *fields[i] = v[i];
    // Both arguments are overwritten with the size from the table. DrawHDRBars therefore passes
    // copies, because its frame height may differ from the 1080, 2160 or 4320 stored here.
    w = width;
    h = height;
}

// =================================================================== construction

KDR7TestPatternGen::KDR7TestPatternGen()
    : mPatternNumber(KDR7_TestPatt_All),
      mPixelFormat(KDR7_FBF_INVALID),
      mFrameWidth(0),
      mFrameHeight(0),
      mLinePitch(0),
      mDataLinePitch(0),
      mBufferSize(0),
      mpCurrentWritePtr(nullptr),
      mpPackedLineBuff(nullptr),
      mpUnpackedLineBuff(nullptr),
      mRGBSmpteRange(false),
      mAlphaFromLuma(false),
      mBlankTopLines(false),
      mZonePlateLevel(0.9),
      mSignalMask(7),
      m12BitRasterWidth(1920),
      m12BitRasterHeight(0),
      mLinesWritten(0) {}

KDR7TestPatternGen::~KDR7TestPatternGen() { ReleaseLineBuffers(); }

// The formats the line converter writes. It leaves a line of any other format
// untouched, so a drawing for one is refused ("Pixel format ... not supported")
// rather than reported as drawn over whatever the buffer held.
bool KDR7TestPatternGen::IsSupportedPixelFormat(KDR7FrameBufferFormat f) {
    switch (f) {
    case KDR7_FBF_10BIT_YCBCR:
    case KDR7_FBF_8BIT_YCBCR:
    case KDR7_FBF_ARGB:
    case KDR7_FBF_RGBA:
    case KDR7_FBF_10BIT_RGB:
    case KDR7_FBF_8BIT_YCBCR_YUY2:
    case KDR7_FBF_ABGR:
    case KDR7_FBF_10BIT_DPX:
    case KDR7_FBF_10BIT_YCBCR_DPX:
    case KDR7_FBF_24BIT_RGB:
    case KDR7_FBF_24BIT_BGR:
    case KDR7_FBF_10BIT_DPX_LE:
    case KDR7_FBF_48BIT_RGB:
    case KDR7_FBF_12BIT_RGB_PACKED:
    case KDR7_FBF_10BIT_RGB_PACKED:
        return true;
    default:
        return false;
    }
}

// =================================================================== line buffers

bool KDR7TestPatternGen::AllocateLineBuffers() {
    // Releasing first means that both pointers are null if an allocation below fails, which drawIt
    // tests for before it dispatches.
    ReleaseLineBuffers();
    try {
        // The packed line holds the widest intermediate form (8 bytes per
        // pixel) and at least one whole target row, so that a row of a narrow
        // v210 frame (padded to 128 bytes) is copied from initialised memory.
        const size_t packedBytes = std::max<size_t>(size_t(mFrameWidth) * 8, mLinePitch);
        // The byte count is rounded up to whole 32-bit words. At width 1920 the 8 bytes per pixel
        // decide: 15360 bytes, or 3840 words. At width 6 they come to just 48 bytes, and a v210
        // row of 128 bytes decides instead, giving 32 words.
        mPackedStore.assign((packedBytes + 3) / 4, 0);
        // Four samples per pixel: room to widen a line in place up to four
        // times, plus two for the unpacker's last word.
        mUnpackedStore.assign(size_t(mFrameWidth) * 4 + 4, 0);
    } catch (const std::bad_alloc&) {
        ReleaseLineBuffers();
        TPG_ERROR("AllocateLineBuffers: out of memory for width " + std::to_string(mFrameWidth));
        return false;
    }
    mpPackedLineBuff = mPackedStore.data();
    mpUnpackedLineBuff = mUnpackedStore.data();
    MakeUnPacked10BitYCbCrBuffer(mpUnpackedLineBuff, 64, 512, 512, mFrameWidth);
    // drawIt resets this counter as well, but the named-colour draw calls EmitLine without going
    // through drawIt and depends on the reset here.
    mLinesWritten = 0;
    return true;
}

void KDR7TestPatternGen::ReleaseLineBuffers() {
    // Swapping with an empty temporary gives the memory back at once, whereas clear() would keep
    // the capacity. The pointers must be nulled along with it, since they point into these
    // vectors.
    std::vector<uint32_t>().swap(mPackedStore);
    std::vector<uint16_t>().swap(mUnpackedStore);
    mpPackedLineBuff = nullptr;
    mpUnpackedLineBuff = nullptr;
}

// Converts one line into the shared packed buffer, replacing the line held there. A caller that
// needs two packed lines at the same time has to copy the first one out before converting the
// second. With useFlags false, the line ignores both the SMPTE range and the alpha-from-luma
// settings.
void KDR7TestPatternGen::ConvertLine(uint16_t* components, bool useFlags) {
    ConvertUnpacked10BitYCbCrToPixelFormat(components, mpPackedLineBuff, mFrameWidth, mPixelFormat,
                                           useFlags && mRGBSmpteRange, useFlags && mAlphaFromLuma);
}

void KDR7TestPatternGen::CopyPackedLineTo(uint32_t line) {
    // Line numbers count from mpCurrentWritePtr, which is the first active line and not the top of
    // the buffer. Lines past the frame are dropped silently, so callers may overshoot. The whole
    // pitch is copied, row padding included.
    if (line >= mFrameHeight || !mpCurrentWritePtr)
        return;
    std::memcpy(mpCurrentWritePtr + size_t(line) * mLinePitch, mpPackedLineBuff, mLinePitch);
}

// Converts the line once and copies it count times, continuing from the last line emitted since
// mLinesWritten was reset. A count larger than the rows left stops at the frame height. Drawers
// that place rows by number use CopyPackedLineTo instead, which leaves the counter alone.
void KDR7TestPatternGen::EmitLine(uint16_t* components, uint32_t count, bool useFlags) {
    ConvertLine(components, useFlags);
    for (uint32_t i = 0; i < count && mLinesWritten < mFrameHeight; ++i)
        CopyPackedLineTo(mLinesWritten++);
}

// =================================================================== entry points

// Also false for what a drawing would refuse (planar formats, formats the line
// converter does not write, HDR bars at a width without bar geometry), so a yes
// is never followed by a refused drawing.
bool KDR7TestPatternGen::canDrawTestPattern(KDR7TestPatternSelect select, const KDR7FormatDescriptor& fd) {
    if (fd.numLines == 0 || fd.numPixels == 0 || fd.GetNumPlanes() == 0 || fd.GetBytesPerRow(0) == 0)
        return false;
    if (fd.GetNumPlanes() > 1 || IsPlanarFormat(fd.GetPixelFormat()) || !IsSupportedPixelFormat(fd.GetPixelFormat()))
        return false;
    if (select < KDR7_TestPatt_FIRST_12b_PATTERN)
        return true;
    if (!Is12BitSelect(select))
        return false;
    // A 2048-pixel line fails here, while 5760, three times 1920, passes. At 5760 the 12-bit zone
    // plate and ramp can be drawn, but the final test turns the HDR bars away.
    if (fd.numPixels % 1920 != 0 || !Is12BitRGBFormat(fd.GetPixelFormat()))
        return false;
    return !IsHDRBarSelect(select) || IsHDRBarWidth(fd.numPixels);
}

// The checks run from cheap to costly: selector, buffer, descriptor, format, pitch, size. Only
// then are the line buffers allocated and drawIt called. The frame members are filled in along the
// way because the drawers take no arguments and read their geometry from them.
bool KDR7TestPatternGen::DrawTestPattern(KDR7TestPatternSelect select, const KDR7FormatDescriptor& fd,
                                         KDR7Buffer& buffer) {
    static const char* const op = "DrawTestPattern: ";
    if (static_cast<uint32_t>(select) > 22) {
        TPG_ERROR(std::string(op) + "Invalid pattern selector " + std::to_string(uint32_t(select)));
        return false;
    }
    if (buffer.IsNULL()) {
        TPG_ERROR(std::string(op) + "NULL buffer");
        return false;
    }
    // A first active line at or below the last line leaves no line to draw
    // (and would wrap the unsigned frame height): refused with the descriptor.
    if (fd.numLines == 0 || fd.numPixels == 0 || fd.GetNumPlanes() == 0 || fd.GetBytesPerRow(0) == 0 ||
        fd.firstActiveLine >= fd.numLines) {
        TPG_ERROR(std::string(op) + "Invalid format descriptor");
        return false;
    }
    if (fd.GetNumPlanes() > 1 || IsPlanarFormat(fd.GetPixelFormat())) {
        TPG_ERROR(std::string(op) + "Planar format " + FormatName(fd.GetPixelFormat()) + " not implemented");
        return false;
    }
    mFrameWidth = fd.numPixels;
    mPatternNumber = select;
    // Only the active lines count as the frame. A descriptor with 1112 lines whose first active
    // line is 32 gives a height of 1080, and the drawers then number those lines from 0.
    mFrameHeight = fd.numLines - fd.firstActiveLine;
    mPixelFormat = fd.GetPixelFormat();
    m12BitRasterWidth = fd.numPixels;
    if (!IsSupportedPixelFormat(mPixelFormat)) {
        TPG_ERROR(std::string(op) + "Pixel format " + FormatName(mPixelFormat) + " not supported");
        return false;
    }
    if (Is12BitSelect(select)) {
        if (mFrameWidth % 1920 != 0) {
            TPG_ERROR(std::string(op) + "Pixel width " + std::to_string(mFrameWidth) +
                      " not evenly divisible by 1920");
            return false;
        }
        if (!Is12BitRGBFormat(mPixelFormat))
            return false;
    }
    mLinePitch = fd.GetBytesPerRow(0);
    // The drawers copy mLinePitch bytes per row out of a line packed for mFrameWidth pixels. A
    // descriptor with a wider custom stride is refused rather than having its extra bytes filled
    // from whatever follows the packed pixels.
    if (mLinePitch != CalcRowBytesForFormat(mPixelFormat, mFrameWidth)) {
        TPG_ERROR(std::string(op) + "Pattern " + std::to_string(uint32_t(select)) + ", " + Describe(fd) +
                  ", linePitch " + std::to_string(mLinePitch) + " differs from CalcRowBytesForFormat result");
        return false;
    }
    mDataLinePitch = CalcRowBytesForFormat(KDR7_FBF_10BIT_YCBCR, mFrameWidth);
    const uint64_t frameBytes = uint64_t(mFrameHeight) * mLinePitch;
    // The drawing starts at the first active line, so the buffer must hold the lines above it
    // as well: checked against the active lines alone, a frame with top lines would be overrun.
    const uint64_t requiredBytes = uint64_t(fd.numLines) * mLinePitch;
    if (frameBytes == 0 || requiredBytes > kMaxFrameBytes) {
        TPG_ERROR(std::string(op) + "Buffer size is zero: " + Describe(fd));
        return false;
    }
    mBufferSize = static_cast<uint32_t>(frameBytes);
    // With 1112 lines of 5120 bytes, of which 1080 are active, the buffer must hold 5,693,440
    // bytes although the drawing itself covers 5,529,600.
    if (buffer.GetByteCount() < requiredBytes) {
        TPG_ERROR(std::string(op) + "Actual buffer size " + std::to_string(buffer.GetByteCount()) +
                  " < reqd size " + std::to_string(requiredBytes));
        return false;
    }
    // From here on the drawers write through this raw pointer into the caller's host memory. The
    // size check above is what keeps the last row inside it.
    mpCurrentWritePtr = static_cast<uint8_t*>(
        const_cast<void*>(fd.GetRowAddress(buffer.GetHostPointer(), fd.firstActiveLine, 0)));
    if (!mpCurrentWritePtr) {
        TPG_ERROR(std::string(op) + "Invalid format descriptor");
        return false;
    }
    if (!AllocateLineBuffers())
        return false;
    TPG_DEBUG(std::string(op) + "mpPackedLineBuff sz=" + std::to_string(uint64_t(mFrameWidth) * 8) +
              ", mpUnpackedLineBuff sz=" + std::to_string(uint64_t(mFrameWidth) * 8));
    if (!drawIt())
        return false;
    // The lines above the first active one are left as they were unless this option is set. They
    // are blanked after a successful drawing, and a failure there is logged as a warning without
    // changing the result, since the pattern itself is already in place.
    if (mBlankTopLines && fd.firstActiveLine != 0) {
        if (!SetRasterLinesBlack(fd.GetPixelFormat(), static_cast<uint8_t*>(buffer.GetHostPointer()),
                                 fd.GetBytesPerRow(0), static_cast<uint16_t>(fd.firstActiveLine)))
            TPG_WARNING(std::string(op) + "SetRasterLinesBlack failed for " + Describe(fd));
    }
    return true;
}

bool KDR7TestPatternGen::DrawTestPattern(KDR7TestPatternSelect select, const KDR7FormatDescriptor& fd,
                                         std::vector<unsigned char>& frame) {
    KDR7Buffer buffer(fd.GetTotalBytes());
    // Emptied before the drawing, so a refusal does not leave the caller with the bytes of an
    // earlier frame.
    frame.clear();
    if (!DrawTestPattern(select, fd, buffer))
        return false;
    return buffer.GetU8s(frame, 0, 0);
}

bool KDR7TestPatternGen::DrawTestPattern(KDR7TestPatternSelect select, unsigned int width, unsigned int height,
                                         KDR7FrameBufferFormat pixelFormat, std::vector<unsigned char>& frame) {
    static const char* const op = "DrawTestPattern: ";
    m12BitRasterWidth = width;
    mPatternNumber = select;
    mPixelFormat = pixelFormat;
    mFrameWidth = width;
    mFrameHeight = height;
    if (Is12BitSelect(select)) {
        if (width % 1920 != 0) {
            TPG_ERROR(std::string(op) + "Pixel width " + std::to_string(width) + " not evenly divisible by 1920");
            return false;
        }
        if (!Is12BitRGBFormat(pixelFormat)) {
            TPG_ERROR(std::string(op) + "Pixel format " + FormatName(pixelFormat) + " not 12-bit RGB");
            return false;
        }
    }
    if (IsPlanarFormat(pixelFormat) || !IsSupportedPixelFormat(pixelFormat)) {
        TPG_ERROR(std::string(op) + "Pixel format " + FormatName(pixelFormat) + " not supported");
        return false;
    }
    mLinePitch = CalcRowBytesForFormat(pixelFormat, width);
    if (mLinePitch == 0) {
        TPG_ERROR(std::string(op) + "CalcRowBytesForFormat failed for " + FormatName(pixelFormat) +
                  " pxWidth=" + std::to_string(width));
        return false;
    }
    mDataLinePitch = CalcRowBytesForFormat(KDR7_FBF_10BIT_YCBCR, width);
    // The product is formed in 64 bits because a 32-bit one could wrap past the test below. A
    // pitch of 65536 with a height of 65536 would come out as 0.
    const uint64_t frameBytes = uint64_t(mLinePitch) * height;
    // A frame beyond a 32-bit byte count is refused with the same line as an empty one.
    if (frameBytes == 0 || frameBytes > kMaxFrameBytes) {
        TPG_ERROR(std::string(op) + "Buffer size zero, linePitch=" + std::to_string(mLinePitch) +
                  " height=" + std::to_string(height));
        return false;
    }
    mBufferSize = static_cast<uint32_t>(frameBytes);
    // A frame the heap cannot hold is a refusal like the others, not an exception.
    try {
        frame.resize(mBufferSize);
    } catch (const std::bad_alloc&) {
        TPG_ERROR(std::string(op) + "out of memory for " + std::to_string(mBufferSize) + " bytes");
        return false;
    }
    mpCurrentWritePtr = frame.data();
    if (!AllocateLineBuffers())
        return false;
    return drawIt();
}

// Takes either a pattern name or a colour name, with surrounding white space ignored. Patterns are
// looked up first, so a name known to both would draw the pattern. A match on a pattern hands over
// to the selector overload, and a colour is filled in here as one flat frame.
bool KDR7TestPatternGen::DrawTestPattern(const std::string& patternName, const KDR7FormatDescriptor& fd,
                                         KDR7Buffer& buffer) {
    static const char* const op = "DrawTestPattern: ";
    std::string name(patternName);
    zuk::strip(name, zuk::WHITESPACE);
    if (name.empty()) {
        TPG_ERROR(std::string(op) + "Empty 'startsWith' string");
        return false;
    }
    if (buffer.IsNULL()) {
        TPG_ERROR(std::string(op) + "NULL buffer");
        return false;
    }
    // These descriptor checks come before the name lookup, so a bad descriptor is reported as such
    // even when the name is unknown too.
    if (fd.numLines == 0 || fd.numPixels == 0 || fd.GetNumPlanes() == 0 || fd.GetBytesPerRow(0) == 0 ||
        fd.firstActiveLine >= fd.numLines) {
        TPG_ERROR(std::string(op) + "Invalid format descriptor");
        return false;
    }
    if (fd.GetNumPlanes() > 1 || IsPlanarFormat(fd.GetPixelFormat())) {
        TPG_ERROR(std::string(op) + "Planar format " + FormatName(fd.GetPixelFormat()) + " not implemented");
        return false;
    }
    const KDR7TestPatternSelect select = findTestPatternByName(name);
    // findTestPatternByName reports a miss as KDR7_TestPatt_All, which lies beyond 22, so a miss
    // goes on to the colour lookup.
    if (static_cast<uint32_t>(select) <= 22)
        return DrawTestPattern(select, fd, buffer);

    const uint32_t rgb = findRGBColorByName(name);
    // Zero can stand for "not found" because no table entry has the value 0x000000: black is left
    // out of the colours and is reached as a pattern name instead.
    if (rgb == 0) {
        TPG_ERROR(std::string(op) + "No pattern or color that starts with '" + name + "'");
        return false;
    }
    // No numbered pattern is being drawn. drawIt would refuse this value, which is why the colour
    // path emits and releases its lines itself.
    mPatternNumber = KDR7_TestPatt_All;
    mFrameWidth = fd.numPixels;
    mPixelFormat = fd.GetPixelFormat();
    mFrameHeight = fd.numLines - fd.firstActiveLine;
    m12BitRasterWidth = fd.numPixels;
    if (!IsSupportedPixelFormat(mPixelFormat)) {
        TPG_ERROR(std::string(op) + "Pixel format " + FormatName(mPixelFormat) + " not supported");
        return false;
    }
    mLinePitch = fd.GetBytesPerRow(0);
    if (mLinePitch == 0) {
        TPG_ERROR(std::string(op) + "Line pitch is zero: " + Describe(fd));
        return false;
    }
    const uint32_t expected = CalcRowBytesForFormat(mPixelFormat, mFrameWidth);
    if (mLinePitch != expected) {
        TPG_ERROR(std::string(op) + "Line pitch " + std::to_string(mLinePitch) +
                  " from formatDesc doesn't match CalcRowBytesForFormat(" + std::to_string(uint32_t(mPixelFormat)) +
                  "," + std::to_string(mFrameWidth) + ") result: " + std::to_string(expected));
        return false;
    }
    mDataLinePitch = CalcRowBytesForFormat(KDR7_FBF_10BIT_YCBCR, mFrameWidth);
    const uint64_t frameBytes = uint64_t(mFrameHeight) * mLinePitch;
    const uint64_t requiredBytes = uint64_t(fd.numLines) * mLinePitch;
    if (frameBytes == 0 || requiredBytes > kMaxFrameBytes) {
        TPG_ERROR(std::string(op) + "Buffer size is zero: " + Describe(fd));
        return false;
    }
    mBufferSize = static_cast<uint32_t>(frameBytes);
    if (buffer.GetByteCount() < requiredBytes) {
        TPG_ERROR(std::string(op) + "Actual buffer size " + std::to_string(buffer.GetByteCount()) +
                  " < reqd size " + std::to_string(requiredBytes));
        return false;
    }
    mpCurrentWritePtr = static_cast<uint8_t*>(
        const_cast<void*>(fd.GetRowAddress(buffer.GetHostPointer(), fd.firstActiveLine, 0)));
    if (!mpCurrentWritePtr || !AllocateLineBuffers())
        return false;

    // The value is packed as 0xRRGGBB. Orange, 0xFFA500, splits into red 255, green 165 and blue
    // 0.
    const int32_t r = int32_t((rgb >> 16) & 0xFF), g = int32_t((rgb >> 8) & 0xFF), b = int32_t(rgb & 0xFF);
    const KDR7VideoFormat vf = fd.GetVideoFormat();
    const bool sdFormat = static_cast<uint32_t>(vf) >= 32 && static_cast<uint32_t>(vf) <= 37;
    // SD and HD use different luma weights, so the same RGB colour needs different YCbCr codes.
    // Either the video format or the standard of the descriptor is enough to select the SD sums.
    const bool sd = sdFormat || fd.GetStandard() == KDR7_STANDARD_525 || fd.GetStandard() == KDR7_STANDARD_625;
    // The standard RGB to YCbCr sums, shifted right 14: the line converters' 10-bit form.
    const KDR7YCbCrValues v = KDR7RGBToYCbCr10(r, g, b, sd);
    MakeUnPacked10BitYCbCrBuffer(mpUnpackedLineBuff, uint16_t(v.y), uint16_t(v.cb), uint16_t(v.cr), mFrameWidth);
    EmitLine(mpUnpackedLineBuff, mFrameHeight);
    ReleaseLineBuffers();
    return true;
}

// =================================================================== dispatch

bool KDR7TestPatternGen::drawIt() {
    // Runs the drawer for mPatternNumber. It needs the line buffers already allocated and releases
    // them whether the drawer succeeds or not, so a second drawing has to go through an entry
    // point again. A select out of range or a missing buffer reaches the error report with ok
    // still false.
    bool ok = false;
    const uint32_t select = mPatternNumber;
    if (select < KDR7_TestPatt_All && mpUnpackedLineBuff && mpPackedLineBuff) {
        mLinesWritten = 0;
        switch (select) {
        // In 10-bit video range, luma 64 is black, luma 940 is white and chroma 512 is neutral.
        // The same numbers recur in the drawers below.
        case KDR7_TestPatt_Black: ok = DrawYCbCrFrame(64, 512, 512); break;
        case KDR7_TestPatt_White: ok = DrawYCbCrFrame(940, 512, 512); break;
        case KDR7_TestPatt_Border: ok = DrawBorderFrame(); break;
        case KDR7_TestPatt_LinearRamp: ok = DrawLinearRampFrame(); break;
        case KDR7_TestPatt_SlantRamp: ok = DrawSlantRampFrame(); break;
        case KDR7_TestPatt_ZonePlate: ok = DrawZonePlateFrame(); break;
        case KDR7_TestPatt_ColorQuadrant: ok = DrawColorQuadrantFrame(); break;
        case KDR7_TestPatt_ColorQuadrantBorder: ok = DrawQuadrantBorderFrame(); break;
        case KDR7_TestPatt_ColorQuadrantTsi: ok = DrawColorQuadrantFrameTsi(); break;
        case KDR7_TestPatt_ColorQuadrantTsi2: ok = DrawColorQuadrantFrameTsi2(); break;
        case KDR7_TestPatt_ZonePlate_12b_RGB: ok = Draw12BitZonePlate(); break;
        case KDR7_TestPatt_LinearRamp_12b_RGB: ok = Draw12BitRamp(); break;
        case KDR7_TestPatt_HLG_Narrow_12b_RGB: ok = DrawTestPatternNarrowHLG(); break;
        case KDR7_TestPatt_PQ_Narrow_12b_RGB: ok = DrawTestPatternNarrowPQ(); break;
        case KDR7_TestPatt_PQ_Wide_12b_RGB: ok = DrawTestPatternWidePQ(); break;
        // Selects without a case of their own are the segmented patterns. DrawSegmentedTestPattern
        // checks the number again before using it as a table index.
        default: ok = DrawSegmentedTestPattern(); break;
        }
    }
    ReleaseLineBuffers();
    if (!ok) {
        const KDR7TestPatternNames names = getTestPatternNames();
        // The names come out of a map keyed by select, numbered from 0 without gaps, so the select
        // can index the vector directly.
        if (select < names.size())
            TPG_ERROR("drawIt: Failed for pattern '" + names[select] + "'");
        else
            TPG_ERROR("drawIt: Failed for pattern " + std::to_string(select));
    }
    return ok;
}

// Finds the row of the segment table for the frame size. A quad or quad-quad frame reuses row 0,
// and its flag tells the caller to enlarge that data two or four times. On a size without a row,
// such as 720x480, it returns false and leaves standard untouched.
bool KDR7TestPatternGen::GetStandard(int& standard, bool& isQuad, bool& isQuadQuad) const {
    isQuad = isQuadQuad = false;
    const uint32_t w = mFrameWidth, h = mFrameHeight;
    // Has to come before the next test, which takes width 2048 at any height and would give this
    // frame row 0.
    if (w == 2048 && h == 1556)
        standard = 5;
    else if (w == 1920 || w == 2048)
        standard = 0;
    else if (w == 1280)
        standard = 1;
    else if (w == 720 && h == 486)
        standard = 2;
    else if (w == 720 && h == 576)
        standard = 3;
    else if ((w == 3840 || w == 4096) && h == 2160) {
        standard = 0;
        isQuad = true;
    } else if ((w == 7680 || w == 8192) && h == 4320) {
        standard = 0;
        isQuadQuad = true;
    } else
        return false;
    return true;
}

bool KDR7TestPatternGen::IsSDStandard() const {
    int standard = 0;
    bool quad = false, quadQuad = false;
    return GetStandard(standard, quad, quadQuad) && (standard == 2 || standard == 3);
}

// =================================================================== segmented

bool KDR7TestPatternGen::DrawSegmentedTestPattern() {
    int row = 0;
    bool isQuad = false, isQuadQuad = false;
    // safer: a select of 8 or more is refused, as the segment table has only 8 entries to read.
    if (static_cast<uint32_t>(mPatternNumber) >= kKDR7NumSegmentedPatterns || !GetStandard(row, isQuad, isQuadQuad))
        return false;
    // Each entry holds one list of segments per row of GetStandard. A segment is one stored line
    // of packed pixels with the range of frame lines that repeat it.
    const KDR7TestPatternEntry& entry = KDR7GetTestPatternSegments()[mPatternNumber];
    const uint32_t factor = isQuadQuad ? 4 : isQuad ? 2 : 1;
    // A 3840 or 7680 frame comes down to 1920 stored pixels, and a 4096 or 8192 frame to 2048.
    const uint32_t baseWidth = mFrameWidth / factor;  // pixels before widening
    uint16_t* line = mpUnpackedLineBuff;
    for (const KDR7TestPatternSegment& seg : entry.segments[row]) {
        if (!seg.data)
            continue;
        const uint32_t stored = KDR7StoredLinePixels(seg.data);
        // Stored 1920-pixel lines are stretched to 2048 so that the pattern spans the whole width.
        // The resampling runs in place, which the four samples per pixel of the line buffer leave
        // room for. The cast to short is harmless to the values, as 10-bit codes fit a signed
        // 16-bit type.
        if (baseWidth == 2048 && stored == 1920) {
            UnPack10BitYCbCrBuffer(seg.data, line, 1920);
            ReSampleYCbCrSampleLine(reinterpret_cast<short*>(line), reinterpret_cast<short*>(line), 1920, 2048);
        } else {
            // Other mismatches are not stretched. A longer stored line is cut at the base width,
            // and a shorter one is followed by black pixels up to it.
            const uint32_t n = std::min(baseWidth, stored);
            UnPack10BitYCbCrBuffer(seg.data, line, n);
            if (n < baseWidth)
                MakeUnPacked10BitYCbCrBuffer(line + 2 * n, 64, 512, 512, baseWidth - n);
        }
        if (factor > 1) {
            // Widen in place from the end: each pixel pair (Cb Y Cr Y) is
            // written factor times.
            for (uint32_t g = baseWidth / 2; g-- > 0;) {
                // Going backwards, the targets lie at or beyond the source, so groups still to be
                // read are not overwritten. With factor 2 and 1920 base pixels, group 959 goes to
                // 1918 and 1919 first. The local copy is needed because group 0 is written onto
                // itself, and memcpy must not be given overlapping ranges.
                uint16_t group[4];
                std::memcpy(group, line + 4 * g, sizeof(group));
                for (uint32_t r = 0; r < factor; ++r)
                    std::memcpy(line + 4 * (g * factor + r), group, sizeof(group));
            }
        }
        if (mPatternNumber == KDR7_TestPatt_MultiBurst || mPatternNumber == KDR7_TestPatt_LineSweep) {
            mSignalMask = 1;
            // Masking comes after the widening so that it covers the full frame width and not just
            // the base pixels.
            MaskUnPacked10BitYCbCrBuffer(line, 1, mFrameWidth);
        }
        ConvertLine(line);
        const uint64_t first = uint64_t(seg.startLine) * factor;
        const uint64_t last = (uint64_t(seg.endLine) + 1) * factor;  // exclusive
        for (uint64_t l = first; l < last && l < mFrameHeight; ++l)
            CopyPackedLineTo(static_cast<uint32_t>(l));
    }
    return true;
}

// =================================================================== computed 10-bit drawers

bool KDR7TestPatternGen::DrawYCbCrFrame(unsigned short y, unsigned short cb, unsigned short cr) {
    MakeUnPacked10BitYCbCrBuffer(mpUnpackedLineBuff, y, cb, cr, mFrameWidth);
    EmitLine(mpUnpackedLineBuff, mFrameHeight);
    return true;
}

bool KDR7TestPatternGen::DrawBorderFrame() {
    const uint32_t w = mFrameWidth, h = mFrameHeight;
    std::vector<uint16_t> inner(2 * size_t(w));
    MakeUnPacked10BitYCbCrBuffer(inner.data(), 64, 512, 512, w);
    // Sample 1 is the luma of the first pixel and sample 2w-1 that of the last. Raising just these
    // two to white on a black line draws the left and right edges one pixel wide.
    inner[1] = 940;
    inner[2 * size_t(w) - 1] = 940;
    MakeUnPacked10BitYCbCrBuffer(mpUnpackedLineBuff, 940, 512, 512, w);
    EmitLine(mpUnpackedLineBuff, 1);
    // Without this test a one-line frame would evaluate h - 2 as 4294967295 and fill its rows with
    // the inner line. At height 2 the inner count is 0 and the two white lines remain.
    if (h > 1) {
        EmitLine(inner.data(), h - 2);
        // Emitting the inner line has replaced the packed white line, so the bottom edge has to be
        // built and converted again.
        MakeUnPacked10BitYCbCrBuffer(mpUnpackedLineBuff, 940, 512, 512, w);
        EmitLine(mpUnpackedLineBuff, 1);
    }
    return true;
}

bool KDR7TestPatternGen::DrawLinearRampFrame() {
    // Runs from 64 at pixel 0 to 940 at pixel 876, then starts again at 64 on pixel 877. Chroma
    // takes the same code as luma, so the ramp exercises both channels and is not a neutral grey.
    for (uint32_t k = 0; k < mFrameWidth; ++k)
        mpUnpackedLineBuff[2 * k] = mpUnpackedLineBuff[2 * k + 1] = uint16_t(64 + k % 877);
    EmitLine(mpUnpackedLineBuff, mFrameHeight);
    return true;
}

bool KDR7TestPatternGen::DrawSlantRampFrame() {
    // The start repeats every 876 lines: later lines copy the line 876 above.
    for (uint32_t y = 0; y < mFrameHeight; ++y) {
        uint8_t* row = mpCurrentWritePtr + size_t(y) * mLinePitch;
        if (y >= 876) {
            std::memcpy(row, row - size_t(876) * mLinePitch, mLinePitch);
            continue;
        }
        for (uint32_t k = 0; k < mFrameWidth; ++k)
            mpUnpackedLineBuff[2 * k] = mpUnpackedLineBuff[2 * k + 1] = uint16_t(64 + (y + k) % 877);
        ConvertLine(mpUnpackedLineBuff);
        CopyPackedLineTo(y);
    }
    return true;
}

namespace {

// sin(scale x ((x - W/2)^2 + dy2)) for x = 0..W-1. The value is symmetric
// about the centre (x and W - x give the same square, bit for bit), so only
// the left half is computed.
void ZonePlateRow(std::vector<double>& s, const std::vector<double>& dx2, double dy2, double scale) {
    // Column 0 has no partner, since W - 0 lies outside the line, so it is computed on its own. At
    // width 1920, columns 0 to 960 are computed and column 961 takes the value of 959. At width 5,
    // columns 3 and 4 take those of 2 and 1.
    const size_t w = dx2.size();
    for (size_t x = 0; x <= w / 2 && x < w; ++x)
        s[x] = std::sin(scale * (dx2[x] + dy2));
    for (size_t x = w / 2 + 1; x < w; ++x)
        s[x] = s[w - x];
}

// Squared distance of each index from n/2. For 1920 it falls from 921600 at index 0 to 0 at index
// 960. The subtraction is done in double, so indexes below the centre do not wrap as unsigned
// numbers would.
std::vector<double> CentredSquares(uint32_t n) {
    std::vector<double> d(n);
    for (uint32_t i = 0; i < n; ++i)
        d[i] = (i - 0.5 * n) * (i - 0.5 * n);
    return d;
}

}  // namespace

bool KDR7TestPatternGen::DrawZonePlateFrame() {
    // The constant is half of pi. The phase grows with the square of the distance, so the
    // horizontal step per pixel is 2 x scale x distance. At the side of a 1920 line that is 1920 x
    // 1.5708 / 1921, about 1.57 radians, or just under a quarter of a cycle per pixel.
    const double scale = 1.5707963267949 / (double(mFrameWidth) + 1);
    const double level = mZonePlateLevel;
    const std::vector<double> dx2 = CentredSquares(mFrameWidth), dy2 = CentredSquares(mFrameHeight);
    std::vector<double> s(mFrameWidth);
    // Rows y and H - y are the same line: each is computed and converted
    // once and copied to both.
    for (uint32_t y = 0; y <= mFrameHeight / 2 && y < mFrameHeight; ++y) {
        ZonePlateRow(s, dx2, dy2[y], scale);
        for (uint32_t x = 0; x < mFrameWidth; ++x) {
            // At level 1 luma spans 64 to 940 and chroma 64 to 960, the nominal 10-bit ranges. At
            // the default level of 0.9 luma stays within 502.5 plus or minus 394.2, which gives
            // codes 108 to 896.
            mpUnpackedLineBuff[2 * x + 1] = Clamp10(438.0 * s[x] * level + 502.0 + 0.5);
            mpUnpackedLineBuff[2 * x] = Clamp10(448.0 * s[x] * level + 512.0 + 0.5);
        }
        ConvertLine(mpUnpackedLineBuff);
        CopyPackedLineTo(y);
        // Row 0 has no mirror row, and the middle row of an even height is its own mirror. In a
        // 1080-line frame, row 1 also fills row 1079, while row 540 is copied once.
        if (y > 0 && mFrameHeight - y != y)
            CopyPackedLineTo(mFrameHeight - y);
    }
    return true;
}

bool KDR7TestPatternGen::DrawColorQuadrantFrame() {
    const uint32_t w = mFrameWidth, half = mFrameHeight / 2;
    if (half == 0)
        return true;
    // The colour changes at w/2, but chroma is shared by a pixel pair. When w/2 is odd, the pair
    // across the middle takes Cb from the left colour and Cr from the right one.
    for (uint32_t k = 0; k < w; ++k)
        SetPixel(mpUnpackedLineBuff, k, k < w / 2 ? kTopLeft : kTopRight);
    EmitLine(mpUnpackedLineBuff, half);
    for (uint32_t k = 0; k < w; ++k)
        SetPixel(mpUnpackedLineBuff, k, k < w / 2 ? kBottomLeft : kBottomRight);
    EmitLine(mpUnpackedLineBuff, half);
    return true;
}

bool KDR7TestPatternGen::DrawQuadrantBorderFrame() {
    const uint32_t w = mFrameWidth;
    const size_t n = 2 * size_t(w);
    std::vector<uint16_t> a(n), b(n), m(n);
    MakeUnPacked10BitYCbCrBuffer(a.data(), 249, 412, 948, w);
    MakeUnPacked10BitYCbCrBuffer(b.data(), 127, 948, 472, w);
    MakeUnPacked10BitYCbCrBuffer(m.data(), 64, 512, 512, w);
    // Marks at the first and last pixels of each half of the line.
    auto set = [&](int64_t index, uint16_t value) {
        // Indexes are signed because start + w - 4 is negative for a frame narrower than four
        // pixels. Such marks are dropped here.
        if (index >= 0 && index < int64_t(n))
            m[size_t(index)] = value;
    };
    // The marks count samples, not pixels. A line has 2w samples, so its second half starts at
    // sample w, which is pixel 1920 of a 3840 line. The first three values are the Cb, Y and Cr of
    // a half's first pair, and the last four are the Cb, Y, Cr and Y of its last pair.
    for (int64_t start : {int64_t(0), int64_t(w)}) {
        set(start + 0, 849);
        set(start + 1, 312);
        set(start + 2, 908);
        set(start + int64_t(w) - 4, 175);
        set(start + int64_t(w) - 3, 688);
        set(start + int64_t(w) - 2, 117);
        set(start + int64_t(w) - 1, 688);
    }
    std::vector<uint32_t> packedA, packedB, packedM;
    // Keeps a copy of the packed line, because the next conversion reuses the buffer. The copy
    // spans at least mLinePitch bytes, which is what the loop below reads from it for a row.
    auto pack = [&](std::vector<uint16_t>& src, std::vector<uint32_t>& dst) {
        ConvertLine(src.data());
        dst.assign(mpPackedLineBuff, mpPackedLineBuff + (std::max<size_t>(size_t(w) * 8, mLinePitch) + 3) / 4);
    };
    pack(a, packedA);
    pack(b, packedB);
    pack(m, packedM);
    for (uint32_t y = 0; y < mFrameHeight; ++y) {
        // These are the first and last lines of the two 1080-line halves of a 2160-line frame. The
        // numbers are fixed and not derived from the height: a 1080-line frame gets its edge lines
        // at 0 and 1079, and in other heights just those listed lines that exist are marked.
        const std::vector<uint32_t>& src = (y == 0 || y == 1080) ? packedA : (y == 1079 || y == 2159) ? packedB : packedM;
        std::memcpy(mpCurrentWritePtr + size_t(y) * mLinePitch, src.data(), mLinePitch);
    }
    return true;
}

bool KDR7TestPatternGen::DrawColorQuadrantFrameTsi() {
    const uint32_t w = mFrameWidth;
    std::vector<uint16_t> even(2 * size_t(w)), odd(2 * size_t(w));
    for (uint32_t k = 0; k < w; ++k) {
        // Colours alternate by pixel pair: pixels 0 and 1 are left, 2 and 3 right, 4 and 5 left
        // again. Working in pairs keeps the Cb and Cr of a colour together. Splitting such a frame
        // by alternate pairs and alternate lines gives four pictures of one flat colour each.
        const bool left = ((k / 2) & 1) == 0;
        SetPixel(even.data(), k, left ? kTopLeft : kTopRight);
        SetPixel(odd.data(), k, left ? kBottomLeft : kBottomRight);
    }
    std::vector<uint32_t> packedEven;
    ConvertLine(even.data(), false);
    // The even line is copied out before the odd one is converted into the same buffer. After that
    // the rows need nothing but memcpy.
    packedEven.assign(mpPackedLineBuff, mpPackedLineBuff + (std::max<size_t>(size_t(w) * 8, mLinePitch) + 3) / 4);
    ConvertLine(odd.data(), false);  // stays in the packed line buffer
    for (uint32_t y = 0; y < mFrameHeight; ++y) {
        const void* src = (y & 1) ? static_cast<const void*>(mpPackedLineBuff) : packedEven.data();
        std::memcpy(mpCurrentWritePtr + size_t(y) * mLinePitch, src, mLinePitch);
    }
    return true;
}

bool KDR7TestPatternGen::DrawColorQuadrantFrameTsi2() {
    const int64_t W = mFrameWidth, H = mFrameHeight;
    // Half sizes for two crossed rectangles around the centre (c, l). At 1920x1080, a is 180 and f
    // is 90: the tall rectangle covers columns 870 to 1049 and rows 360 to 719, and the wide one
    // columns 780 to 1139 and rows 450 to 629.
    const int64_t a = H / 6, c = W / 2, l = H / 2, f = (2 * a) / 4;
    const size_t n = 2 * size_t(W);
    auto makeGrey = [&](std::vector<uint16_t>& v) {
        v.resize(n);
        MakeUnPacked10BitYCbCrBuffer(v.data(), 868, 513, 513, uint32_t(W));
    };
    auto blackRange = [&](std::vector<uint16_t>& v, int64_t from, int64_t to) {  // pixels from..to inclusive
        for (int64_t x = std::max<int64_t>(from, 0); x <= to && x < W; ++x) {
            v[size_t(2 * x)] = 512;
            v[size_t(2 * x + 1)] = 64;
        }
    };
    // Row templates on light grey: G is plain, P has the top or bottom edge of the tall rectangle,
    // Q that of the wide one, V the sides of the tall one, and D the sides of both. Edges are
    // three pixels thick, matching the three rows for which P and Q are used.
    std::vector<uint16_t> G, P, Q, V, D;
    makeGrey(G);
    makeGrey(P);
    makeGrey(Q);
    makeGrey(V);
    blackRange(P, c - f, c + f - 1);
    blackRange(Q, c - a, c + a - 1);
    blackRange(V, c - f, c - f + 2);
    blackRange(V, c + f - 3, c + f - 1);
    D = V;
    blackRange(D, c - a, c - a + 2);
    blackRange(D, c + a - 3, c + a - 1);
    std::vector<uint16_t> work(n);
    // From the top the rows run G, P, V, Q, D, Q, V, P, G. The tests are ordered by rising row, so
    // each one needs just its upper limit. At 1080 lines P covers rows 360 to 362, V runs to 449,
    // Q covers 450 to 452, and D runs to 626.
    for (int64_t k = 0; k < H; ++k) {
        const std::vector<uint16_t>* t;
        if (k < l - a)
            t = &G;
        else if (k < l - a + 3)
            t = &P;
        else if (k < l - f)
            t = &V;
        else if (k < l - f + 3)
            t = &Q;
        else if (k < l + f - 3)
            t = &D;
        else if (k < l + f)
            t = &Q;
        else if (k < l + a - 3)
            t = &V;
        else if (k < l + a)
            t = &P;
        else
            t = &G;
        // A fresh copy per row, because the diagonal pixels differ on every row and would pile up
        // in a shared template.
        work = *t;
        // Moves one pixel right per row, crossing a centred square as high as the frame. At
        // 1920x1080 it goes from pixel 420 on row 0 to pixel 1499 on row 1079. A frame higher than
        // wide makes the start negative, hence the signed arithmetic and the range tests.
        const int64_t d1 = (W - H) / 2 + k;
        if (d1 >= 0 && d1 < W) {
            work[size_t(2 * d1)] = 512;
            work[size_t(2 * d1 + 1)] = 64;
        }
        const int64_t j = W - (W - H) / 2 - k;
        if (j - 1 >= 0 && j - 1 < W)
            work[size_t(2 * (j - 1) + 1)] = 64;
        if (j >= 0 && j < W)
            work[size_t(2 * j)] = 512;
        EmitLine(work.data(), 1, false);
    }
    return true;
}

// =================================================================== 12-bit RGB

bool KDR7TestPatternGen::Prepare12BitRaster(const char* operation) {
    // Guards both the raster and the drawers behind it: the width is at least 1920 on success, so
    // Draw12BitRamp can divide by W - 1.
    if (!Is12BitRGBFormat(mPixelFormat) || mFrameWidth == 0 || mFrameWidth % 1920 != 0 || mFrameHeight == 0) {
        TPG_ERROR(std::string(operation) + ": frame " + std::to_string(mFrameWidth) + "x" +
                  std::to_string(mFrameHeight) + " " + FormatName(mPixelFormat) + " cannot take a 12-bit pattern");
        return false;
    }
    m12BitRasterWidth = mFrameWidth;
    m12BitRasterHeight = mFrameHeight;
    try {
        // Three 16-bit samples per pixel, row after row without padding. A 7680x4320 raster takes
        // 99,532,800 samples, about 199 MB, so running out of memory is a realistic outcome and is
        // reported as a failed drawing.
        m12BitRaster.assign(size_t(m12BitRasterWidth) * m12BitRasterHeight * 3 + 1, 0);
    } catch (const std::bad_alloc&) {
        TPG_ERROR(std::string(operation) + ": out of memory for the 12-bit raster");
        return false;
    }
    return true;
}

// The last step of the 12-bit drawers. It takes the finished raster, converts it row by row to the
// target format and writes it to the frame. A raster whose width differs from the frame, or which
// is too small for the rows, is refused before anything is read.
bool KDR7TestPatternGen::PrepareForOutput() {
    const uint32_t w = m12BitRasterWidth;
    const uint32_t rows = std::min(m12BitRasterHeight, mFrameHeight);
    if (w != mFrameWidth || m12BitRaster.size() < size_t(w) * rows * 3 || !mpCurrentWritePtr)
        return false;
    std::vector<RGBAlpha16BitPixel> pixels(w);
    // Large enough for 6 bytes per pixel and for a full pitch. It starts as zeros, so row bytes
    // beyond the converted pixels are written as zero rather than left undefined.
    std::vector<uint8_t> out(std::max<size_t>(size_t(w) * 6, mLinePitch), 0);
    for (uint32_t y = 0; y < rows; ++y) {
        const uint16_t* src = &m12BitRaster[size_t(y) * w * 3];
        for (uint32_t x = 0; x < w; ++x) {
            // The raster order is blue, green, red. The shift puts the 12-bit code in the top bits
            // of a 16-bit component, so 4095 becomes 65520 and the low four bits stay zero.
            pixels[x].Blue = uint16_t(src[3 * x] << 4);
            pixels[x].Green = uint16_t(src[3 * x + 1] << 4);
            pixels[x].Red = uint16_t(src[3 * x + 2] << 4);
            pixels[x].Alpha = 0;
        }
        if (mPixelFormat == KDR7_FBF_12BIT_RGB_PACKED) {
            Convert16BitARGBTo12BitRGBPacked(pixels.data(), out.data(), w);
        } else {
            // Little-endian 16-bit red, green, blue.
            uint8_t* d = out.data();
            for (uint32_t x = 0; x < w; ++x) {
                const uint16_t v[3] = {pixels[x].Red, pixels[x].Green, pixels[x].Blue};
                for (uint16_t c : v) {
                    *d++ = uint8_t(c & 0xFF);
                    *d++ = uint8_t(c >> 8);
                }
            }
        }
        std::memcpy(mpCurrentWritePtr + size_t(y) * mLinePitch, out.data(), mLinePitch);
    }
    return true;
}

bool KDR7TestPatternGen::Draw12BitZonePlate() {
    if (!Prepare12BitRaster("Draw12BitZonePlate"))
        return false;
    const uint32_t W = m12BitRasterWidth, H = m12BitRasterHeight;
    const double scale = 1.5707963267949 / (double(W) + 1);
    const std::vector<double> dx2 = CentredSquares(W), dy2 = CentredSquares(H);
    std::vector<double> s(W);
    for (uint32_t y = 0; y <= H / 2 && y < H; ++y) {
        ZonePlateRow(s, dx2, dy2[y], scale);
        uint16_t* row = &m12BitRaster[size_t(y) * W * 3];
        for (uint32_t x = 0; x < W; ++x) {
            // The level is fixed at 0.9 here and does not follow mZonePlateLevel. The swing is
            // 2031.5 x 0.9 = 1828.35 around 2048, so codes run from 219 to 3876 and need no
            // limiting. Even a factor of 1 would stay within 16 to 4079.
            const double v = s[x] * 2031.5 * 0.9 + 2047.5 + 0.5;
            const uint16_t code = static_cast<uint16_t>(static_cast<int32_t>(v));
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = code;
        }
        // The mirrored row is copied inside the raster before output, so the sine work is done for
        // about half the rows.
        if (y > 0 && H - y != y)
            std::memcpy(&m12BitRaster[size_t(H - y) * W * 3], row, size_t(W) * 3 * sizeof(uint16_t));
    }
    return PrepareForOutput();
}

bool KDR7TestPatternGen::Draw12BitRamp() {
    if (!Prepare12BitRaster("Draw12BitRamp"))
        return false;
    const uint32_t W = m12BitRasterWidth, H = m12BitRasterHeight;
    // Dividing by W - 1 spreads the codes from the first pixel to the last. At 1920 the step is
    // about 2.134, so pixel 1 truncates to 2 and pixel 959 to 2046. At 7680 the step is about
    // 0.53, so neighbouring pixels often share a code.
    const double step = 4095.0 / double(W - 1);
    uint16_t* first = m12BitRaster.data();
    for (uint32_t x = 0; x < W; ++x)
        first[3 * x] = first[3 * x + 1] = first[3 * x + 2] = static_cast<uint16_t>(double(x) * step);
    for (uint32_t y = 1; y < H; ++y)
        std::memcpy(&m12BitRaster[size_t(y) * W * 3], first, size_t(W) * 3 * sizeof(uint16_t));
    return PrepareForOutput();
}

namespace {

// A 12-bit colour, stored blue, green, red like the raster.
struct Code12 {
    // The member order matters: lines of this type are copied byte for byte into the raster, which
    // PrepareForOutput reads as blue, green, red. The RGB helper takes its arguments in the usual
    // order and swaps them.
    uint16_t b, g, r;
};
constexpr Code12 RGB(uint16_t r, uint16_t g, uint16_t b) { return Code12{b, g, r}; }
constexpr Code12 Grey(uint16_t v) { return Code12{v, v, v}; }

// Narrow-range constants.
constexpr Code12 NarrowWhite100 = Grey(3760), NarrowYellow100 = RGB(3760, 3760, 256),
                 NarrowCyan100 = RGB(256, 3760, 3760), NarrowGreen100 = RGB(256, 3760, 256),
                 NarrowMagenta100 = RGB(3760, 256, 3760), NarrowRed100 = RGB(3760, 256, 256),
                 NarrowBlue100 = RGB(256, 256, 3760);
// Narrow-range levels are a rounded 10-bit code times four. For 75 percent that is 64 + 0.75 x 876
// = 721, times 4 = 2884. For 58 percent it is 572.08, rounded to 572, giving 2288.
constexpr Code12 NarrowWhite75 = Grey(2884), NarrowYellow75 = RGB(2884, 2884, 256),
                 NarrowCyan75 = RGB(256, 2884, 2884), NarrowGreen75 = RGB(256, 2884, 256),
                 NarrowMagenta75 = RGB(2884, 256, 2884), NarrowRed75 = RGB(2884, 256, 256),
                 NarrowBlue75 = RGB(256, 256, 2884);
constexpr Code12 NarrowWhite58 = Grey(2288), NarrowYellow58 = RGB(2288, 2288, 256),
                 NarrowCyan58 = RGB(256, 2288, 2288), NarrowGreen58 = RGB(256, 2288, 256),
                 NarrowMagenta58 = RGB(2288, 256, 2288), NarrowRed58 = RGB(2288, 256, 256),
                 NarrowBlue58 = RGB(256, 256, 2288);
// The steps from 0 upward follow the same rule: 10 percent is 151.6, rounded to 152, giving 608,
// and 109 percent gives 1019 x 4 = 4076. The lowest step does not follow it and is held at 16.
constexpr Code12 NarrowStepMinus7 = Grey(16), NarrowBlack = Grey(256), NarrowStep0 = Grey(256),
                 NarrowStep10 = Grey(608), NarrowStep20 = Grey(956), NarrowStep30 = Grey(1308),
                 NarrowGrey40 = Grey(1656), NarrowStep40 = Grey(1656), NarrowStep50 = Grey(2008),
                 NarrowStep60 = Grey(2360), NarrowStep70 = Grey(2708), NarrowStep80 = Grey(3060),
                 NarrowStep90 = Grey(3408), NarrowStep100 = Grey(3760), NarrowStep109 = Grey(4076);
constexpr Code12 NarrowMinus2PercentBlack = Grey(192), Narrow2PercentBlack = Grey(320),
                 Narrow4PercentBlack = Grey(396);
constexpr Code12 NarrowYellow75_709 = RGB(2852, 2876, 1264), NarrowCyan75_709 = RGB(2152, 2836, 2872),
                 NarrowGreen75_709 = RGB(2048, 2824, 1184), NarrowMagenta75_709 = RGB(2604, 1144, 2820),
                 NarrowRed75_709 = RGB(2556, 1076, 656), NarrowBlue75_709 = RGB(908, 588, 2808);
constexpr Code12 NarrowYellow58_709 = RGB(2272, 2284, 1524), NarrowCyan58_709 = RGB(1936, 2264, 2284),
                 NarrowGreen58_709 = RGB(1896, 2256, 1472), NarrowMagenta58_709 = RGB(2144, 1444, 2256),
                 NarrowRed58_709 = RGB(2120, 1400, 1024), NarrowBlue58_709 = RGB(1268, 944, 2248);

// Full-range constants.
constexpr Code12 WideWhite100 = Grey(4095), WideYellow100 = RGB(4095, 4095, 0), WideCyan100 = RGB(0, 4095, 4095),
                 WideGreen100 = RGB(0, 4095, 0), WideMagenta100 = RGB(4095, 0, 4095), WideRed100 = RGB(4095, 0, 0),
                 WideBlue100 = RGB(0, 0, 4095);
constexpr Code12 WideWhite58 = Grey(2375), WideYellow58 = RGB(2375, 2375, 0), WideCyan58 = RGB(0, 2375, 2375),
                 WideGreen58 = RGB(0, 2375, 0), WideMagenta58 = RGB(2375, 0, 2375), WideRed58 = RGB(2375, 0, 0),
                 WideBlue58 = RGB(0, 0, 2375);
// Full-range levels are the percentage of 4095, rounded: 10 percent is 409.5 and becomes 410, and
// 50 percent is 2047.5 and becomes 2048.
constexpr Code12 WideBlack = Grey(0), WideStep0 = Grey(0), WideStep10 = Grey(410), WideStep20 = Grey(819),
                 WideStep30 = Grey(1229), WideGrey40 = Grey(1638), WideStep40 = Grey(1638), WideStep50 = Grey(2048),
                 WideStep60 = Grey(2457), WideStep70 = Grey(2867), WideStep80 = Grey(3276), WideStep90 = Grey(3686),
                 WideStep100 = Grey(4095);
constexpr Code12 Wide2PercentBlack = Grey(82), Wide4PercentBlack = Grey(164);
constexpr Code12 WideYellow58_709 = RGB(2356, 2370, 1480), WideCyan58_709 = RGB(1964, 2345, 2368),
                 WideGreen58_709 = RGB(1915, 2339, 1420), WideMagenta58_709 = RGB(2206, 1389, 2336),
                 WideRed58_709 = RGB(2178, 1337, 900), WideBlue58_709 = RGB(1184, 805, 2328);

// The three tables below fill this struct by position. Many neighbouring members have the same
// type, so moving one here without moving its value in every table can still compile and draw
// wrong levels.
struct HDRLevels {
    Code12 grey40;
    Code12 bars100[7];    // white, yellow, cyan, green, magenta, red, blue
    Code12 reference[7];  // the same series at the reference level
    Code12 steps[13];     // -7, 0, 10 .. 90, 100, 109
    Code12 black;
    uint16_t rampStart;
    Code12 rampEnd;
    Code12 minus2, plus2, plus4;
    Code12 patches709[6];  // yellow, cyan, green, magenta, red, blue
};

const HDRLevels kHLGNarrow{
    NarrowGrey40,
    {NarrowWhite100, NarrowYellow100, NarrowCyan100, NarrowGreen100, NarrowMagenta100, NarrowRed100, NarrowBlue100},
    {NarrowWhite75, NarrowYellow75, NarrowCyan75, NarrowGreen75, NarrowMagenta75, NarrowRed75, NarrowBlue75},
    {NarrowStepMinus7, NarrowStep0, NarrowStep10, NarrowStep20, NarrowStep30, NarrowStep40, NarrowStep50,
     NarrowStep60, NarrowStep70, NarrowStep80, NarrowStep90, NarrowStep100, NarrowStep109},
    NarrowBlack,
    16,
    NarrowStep109,
    NarrowMinus2PercentBlack,
    Narrow2PercentBlack,
    Narrow4PercentBlack,
    {NarrowYellow75_709, NarrowCyan75_709, NarrowGreen75_709, NarrowMagenta75_709, NarrowRed75_709,
     NarrowBlue75_709}};

// Differs from kHLGNarrow in two places: the reference bars and the 709 patches use the 58 percent
// level instead of 75. DrawHDRBars also takes the white of the stair sides and of the bottom white
// patch from the reference bars, so those change too.
const HDRLevels kPQNarrow{
    NarrowGrey40,
    {NarrowWhite100, NarrowYellow100, NarrowCyan100, NarrowGreen100, NarrowMagenta100, NarrowRed100, NarrowBlue100},
    {NarrowWhite58, NarrowYellow58, NarrowCyan58, NarrowGreen58, NarrowMagenta58, NarrowRed58, NarrowBlue58},
    {NarrowStepMinus7, NarrowStep0, NarrowStep10, NarrowStep20, NarrowStep30, NarrowStep40, NarrowStep50,
     NarrowStep60, NarrowStep70, NarrowStep80, NarrowStep90, NarrowStep100, NarrowStep109},
    NarrowBlack,
    16,
    NarrowStep109,
    NarrowMinus2PercentBlack,
    Narrow2PercentBlack,
    Narrow4PercentBlack,
    {NarrowYellow58_709, NarrowCyan58_709, NarrowGreen58_709, NarrowMagenta58_709, NarrowRed58_709,
     NarrowBlue58_709}};

// Full range has no codes below black or above 100 percent. The lowest step and the minus 2 patch
// therefore repeat black, the top step repeats 100 percent, and the ramp starts at 0 instead of
// 16.
const HDRLevels kPQWide{
    WideGrey40,
    {WideWhite100, WideYellow100, WideCyan100, WideGreen100, WideMagenta100, WideRed100, WideBlue100},
    {WideWhite58, WideYellow58, WideCyan58, WideGreen58, WideMagenta58, WideRed58, WideBlue58},
    {WideBlack, WideStep0, WideStep10, WideStep20, WideStep30, WideStep40, WideStep50, WideStep60, WideStep70,
     WideStep80, WideStep90, WideStep100, WideStep100},
    WideBlack,
    0,
    WideStep100,
    WideBlack,
    Wide2PercentBlack,
    Wide4PercentBlack,
    {WideYellow58_709, WideCyan58_709, WideGreen58_709, WideMagenta58_709, WideRed58_709, WideBlue58_709}};

// Builds one band line from the left, never past its width.
class BandLine {
public:
    explicit BandLine(uint32_t width) : mLine(width, Code12{0, 0, 0}) {}
    // Clipping at the line's end lets a layout wider than the line be cut off instead of writing
    // past the vector.
    void Run(uint32_t count, const Code12& colour) {
        for (uint32_t i = 0; i < count && mPos < mLine.size(); ++i)
            mLine[mPos++] = colour;
    }
    void Rest(const Code12& colour) { Run(uint32_t(mLine.size() - std::min<size_t>(mPos, mLine.size())), colour); }
    void Ramp(uint32_t count, uint32_t start, uint32_t step) {
        for (uint32_t i = 0; i < count && mPos < mLine.size(); ++i) {
            // The code is limited to 4095, so that too long a ramp stays flat at the top and does
            // not exceed 12 bits.
            const uint16_t v = static_cast<uint16_t>(std::min<uint32_t>(start + i * step, 4095));
            mLine[mPos++] = Grey(v);
        }
    }
    // Moves back to the left without clearing the pixels. A band that stopped short would show the
    // remains of the previous one, which is why the bands in DrawHDRBars end with Rest.
    void Reset() { mPos = 0; }
    const Code12* data() const { return mLine.data(); }

private:
    std::vector<Code12> mLine;
    size_t mPos = 0;
};

}  // namespace

// Builds five horizontal bands, each as one line repeated over its rows, and then outputs the
// raster. The variant picks the level table and the name used in messages; the layout is the same
// for the three variants.
bool KDR7TestPatternGen::DrawHDRBars(int variant) {
    static const char* const names[3] = {"DrawTestPatternNarrowHLG", "DrawTestPatternNarrowPQ",
                                         "DrawTestPatternWidePQ"};
    // Other widths that divide by 1920 (5760) have no bar geometry of their
    // own: refused rather than drawn with the 1920 geometry into a wider frame.
    if (!IsHDRBarWidth(mFrameWidth)) {
        TPG_ERROR(std::string(names[variant]) + ": Pixel width " + std::to_string(mFrameWidth) +
                  " not supported (1920, 3840 or 7680)");
        return false;
    }
    if (!Prepare12BitRaster(names[variant]))
        return false;
    const HDRLevels& L = variant == 0 ? kHLGNarrow : variant == 1 ? kPQNarrow : kPQWide;
    // Copies, because Init replaces its arguments with the nominal size. The raster's own width
    // and height stay in force for the bands.
    unsigned int gw = m12BitRasterWidth, gh = m12BitRasterHeight;
    HDRTPGeometry g{};
    g.Init(gw, gh);
    // The horizontal layout comes from the geometry; the bands are laid out
    // over the frame's own height.
    const uint32_t W = m12BitRasterWidth, H = m12BitRasterHeight;
    // The second band takes half the height, the first, third and fourth a twelfth each, and the
    // last one the rest. At 1080 lines b is 90 and the bands start at rows 0, 90, 630, 720 and
    // 810. Rows lost to rounding end up in the last band, which runs to H.
    const uint32_t b = H / 12;
    const uint32_t c = g.sideWidth, d = g.barWidth;
    BandLine line(W);
    auto fill = [&](uint32_t firstRow, uint32_t endRow) {  // endRow exclusive
        // Copies the finished line to the rows of the band and rewinds it for the next one. Rows
        // beyond the frame are left out.
        for (uint32_t y = firstRow; y < endRow && y < H; ++y)
            std::memcpy(&m12BitRaster[size_t(y) * W * 3], line.data(), size_t(W) * sizeof(Code12));
        line.Reset();
    };
    // The row copy in fill treats the line as raw raster samples, so padding in Code12 would shift
    // the colours across the row.
    static_assert(sizeof(Code12) == 3 * sizeof(uint16_t), "raster triplet");

    // 1: 100% bars between grey 40 sides.
    line.Run(c, L.grey40);
    // At 1920 the left side and seven bars take 240 + 7 x 206 = 1682 pixels. Rest fills the
    // remaining 238, so the right side is two pixels narrower than the left.
    for (const Code12& bar : L.bars100)
        line.Run(d, bar);
    line.Rest(L.grey40);
    fill(0, b);
    // 2: reference bars.
    line.Run(c, L.grey40);
    for (const Code12& bar : L.reference)
        line.Run(d, bar);
    line.Rest(L.grey40);
    fill(b, b + H / 2);
    // 3: the stair.
    line.Run(c, L.reference[0]);
    line.Run(d, L.steps[0]);
    // The first step took a full bar width; the other twelve get half a bar each. At 1920 that is
    // 240 + 206 + 12 x 103 = 1682, so the stair ends where the bars above it end.
    for (int s = 1; s < 13; ++s)
        line.Run(d / 2, L.steps[s]);
    line.Rest(L.reference[0]);
    fill(b + H / 2, 2 * b + H / 2);
    // 4: the ramp.
    line.Run(c, L.black);
    line.Run(g.rampLeadIn, Grey(L.rampStart));
    // At 1920 the narrow ramp covers 1015 pixels in steps of 4, from 16 to 16 + 1014 x 4 = 4072,
    // and then the tail holds 4076. The parts add up to 240 + 559 + 1015 + 106 = 1920, which
    // leaves nothing for Rest.
    line.Ramp(g.rampLength, L.rampStart, g.rampStep);
    line.Run(g.rampTail, L.rampEnd);
    line.Rest(L.rampEnd);
    fill(2 * b + H / 2, 3 * b + H / 2);
    // 5: 709 patches, pluge and reference white.
    for (int i = 0; i < 3; ++i)
        line.Run(c / 3, L.patches709[i]);
    // Three patches of c/3 stand on either side, 80 pixels each at 1920. Between them come patches
    // just below and just above black, separated by black, and then the white patch. The widths
    // again add up to 1920.
    line.Run(g.bottomBlack1, L.black);
    line.Run(g.plugePatch, L.minus2);
    line.Run(g.plugeGap, L.black);
    line.Run(g.plugePatch, L.plus2);
    line.Run(g.plugeGap, L.black);
    line.Run(g.plugePatch, L.plus4);
    line.Run(g.bottomBlack2, L.black);
    line.Run(g.whitePatch, L.reference[0]);
    line.Run(g.bottomBlack3, L.black);
    for (int i = 3; i < 6; ++i)
        line.Run(c / 3, L.patches709[i]);
    line.Rest(L.black);
    fill(3 * b + H / 2, H);
    return PrepareForOutput();
}

bool KDR7TestPatternGen::DrawTestPatternNarrowHLG() { return DrawHDRBars(0); }
bool KDR7TestPatternGen::DrawTestPatternNarrowPQ() { return DrawHDRBars(1); }
bool KDR7TestPatternGen::DrawTestPatternWidePQ() { return DrawHDRBars(2); }

// =================================================================== names

namespace {

// The order must follow the selects from Black upward, because CreateTPStringMap numbers these
// names by position. Index 0 becomes the first select after the segmented patterns, and index 14
// becomes 22.
const char* const kSyntheticNames[15] = {"Black",
                                         "White",
                                         "Border",
                                         "Linear Ramp",
                                         "Slant Ramp",
                                         "Zone Plate",
                                         "Color Quadrant",
                                         "Color Quadrant Border",
                                         "Color Quadrant Tsi",
                                         "Color Quadrant Tsi2",
                                         "ZonePlate 12b RGB",
                                         "LinearRamp 12b RGB",
                                         "HLG_Narrow 12b RGB",
                                         "PQ_Narrow 12b RGB",
                                         "PQ_Wide 12b RGB"};

// CSS Color Module named colours (no black, white, or "grey" spellings).
struct NamedColour {
    uint32_t rgb;
    const char* name;
};
// The array size must match the number of entries. A missing entry would leave a null name, from
// which CreateRGBStringMap would build a string. Where two names share a value, the earlier one is
// kept, so Aqua stands for 0x00FFFF and Fuchsia for 0xFF00FF.
const NamedColour kColours[120] = {
    {0xF0F8FF, "AliceBlue"},       {0xFAEBD7, "AntiqueWhite"},   {0x00FFFF, "Aqua"},
    {0x7FFFD4, "Aquamarine"},      {0xF0FFFF, "Azure"},          {0xF5F5DC, "Beige"},
    {0xFFE4C4, "Bisque"},          {0xFFEBCD, "BlanchedAlmond"}, {0x0000FF, "Blue"},
    {0x8A2BE2, "BlueViolet"},      {0xA52A2A, "Brown"},          {0xDEB887, "BurlyWood"},
    {0x5F9EA0, "CadetBlue"},       {0x7FFF00, "Chartreuse"},     {0xD2691E, "Chocolate"},
    {0xFF7F50, "Coral"},           {0x6495ED, "CornflowerBlue"}, {0xFFF8DC, "Cornsilk"},
    {0xDC143C, "Crimson"},         {0x00FFFF, "Cyan"},           {0x00008B, "DarkBlue"},
    {0x008B8B, "DarkCyan"},        {0xB8860B, "DarkGoldenRod"},  {0xA9A9A9, "DarkGray"},
    {0x006400, "DarkGreen"},       {0xBDB76B, "DarkKhaki"},      {0x8B008B, "DarkMagenta"},
    {0x556B2F, "DarkOliveGreen"},  {0xFF8C00, "DarkOrange"},     {0x9932CC, "DarkOrchid"},
    {0x8B0000, "DarkRed"},         {0xE9967A, "DarkSalmon"},     {0x8FBC8F, "DarkSeaGreen"},
    {0x483D8B, "DarkSlateBlue"},   {0x2F4F4F, "DarkSlateGray"},  {0x00CED1, "DarkTurquoise"},
    {0x9400D3, "DarkViolet"},      {0xFF1493, "DeepPink"},       {0x00BFFF, "DeepSkyBlue"},
    {0x696969, "DimGray"},         {0x1E90FF, "DodgerBlue"},     {0xB22222, "FireBrick"},
    {0xFFFAF0, "FloralWhite"},     {0x228B22, "ForestGreen"},    {0xFF00FF, "Fuchsia"},
    {0xDCDCDC, "Gainsboro"},       {0xFFD700, "Gold"},           {0xDAA520, "GoldenRod"},
    {0x808080, "Gray"},            {0x008000, "Green"},          {0xADFF2F, "GreenYellow"},
    {0xF0FFF0, "HoneyDew"},        {0xFF69B4, "HotPink"},        {0xCD5C5C, "IndianRed"},
    {0x4B0082, "Indigo"},          {0xFFFFF0, "Ivory"},          {0xF0E68C, "Khaki"},
    {0xE6E6FA, "Lavender"},        {0xFFF0F5, "LavenderBlush"},  {0x7CFC00, "LawnGreen"},
    {0xFFFACD, "LemonChiffon"},    {0xADD8E6, "LightBlue"},      {0xF08080, "LightCoral"},
    {0xE0FFFF, "LightCyan"},       {0xFAFAD2, "LightGoldenRodYellow"}, {0xD3D3D3, "LightGray"},
    {0x90EE90, "LightGreen"},      {0xFFB6C1, "LightPink"},      {0xFFA07A, "LightSalmon"},
    {0x20B2AA, "LightSeaGreen"},   {0x87CEFA, "LightSkyBlue"},   {0x778899, "LightSlateGray"},
    {0xB0C4DE, "LightSteelBlue"},  {0xFFFFE0, "LightYellow"},    {0x00FF00, "Lime"},
    {0x32CD32, "LimeGreen"},       {0xFAF0E6, "Linen"},          {0xFF00FF, "Magenta"},
    {0x800000, "Maroon"},          {0x66CDAA, "MediumAquaMarine"}, {0xBA55D3, "MediumOrchid"},
    {0x00FA9A, "MediumSpringGreen"}, {0x48D1CC, "MediumTurquoise"}, {0xF5FFFA, "MintCream"},
    {0x000080, "Navy"},            {0xFDF5E6, "OldLace"},        {0x808000, "Olive"},
    {0xFFA500, "Orange"},          {0x98FB98, "PaleGreen"},      {0xAFEEEE, "PaleTurquoise"},
    {0xFFDAB9, "PeachPuff"},       {0xDDA0DD, "Plum"},           {0x800080, "Purple"},
    {0x663399, "RebeccaPurple"},   {0xFF0000, "Red"},            {0xBC8F8F, "RosyBrown"},
    {0x4169E1, "RoyalBlue"},       {0x8B4513, "SaddleBrown"},    {0xFA8072, "Salmon"},
    {0xF4A460, "SandyBrown"},      {0x2E8B57, "SeaGreen"},       {0xFFF5EE, "SeaShell"},
    {0xA0522D, "Sienna"},          {0xC0C0C0, "Silver"},         {0x87CEEB, "SkyBlue"},
    {0x6A5ACD, "SlateBlue"},       {0x708090, "SlateGray"},      {0xFFFAFA, "Snow"},
    {0x00FF7F, "SpringGreen"},     {0x4682B4, "SteelBlue"},      {0xD2B48C, "Tan"},
    {0x008080, "Teal"},            {0xD8BFD8, "Thistle"},        {0xFF6347, "Tomato"},
    {0x40E0D0, "Turquoise"},       {0xEE82EE, "Violet"},         {0xF5DEB3, "Wheat"},
    {0xF5F5F5, "WhiteSmoke"},      {0xFFFF00, "Yellow"},         {0x9ACD32, "YellowGreen"},
};

// Written in lower case because CreateStringRGBMap inserts these names as they are, while the
// query is lowered before the lookup. Their values also occur in kColours, so getColorNames can
// turn an alias back into a listed name.
const NamedColour kAliases[7] = {
    {0xA9A9A9, "darkgrey"}, {0x2F4F4F, "darkslategrey"}, {0x696969, "dimgrey"},       {0x808080, "grey"},
    {0xD3D3D3, "lightgrey"}, {0x778899, "lightslategrey"}, {0x708090, "slategrey"},
};

typedef std::map<KDR7TestPatternSelect, std::string> TPStringMap;
typedef std::map<uint32_t, std::string> RGBStringMap;
typedef std::map<std::string, uint32_t> StringRGBMap;

void CreateTPStringMap(TPStringMap& m) {
    if (!m.empty())
        return;
    const KDR7TestPatternEntry* segments = KDR7GetTestPatternSegments();
    // Segmented names take the selects from 0 and the synthetic ones carry on from there, which
    // gives the unbroken numbering that drawIt and getTestPatternNames rely on.
    for (uint32_t i = 0; i < kKDR7NumSegmentedPatterns; ++i)
        m.emplace(KDR7TestPatternSelect(i), segments[i].name);
    for (uint32_t i = 0; i < 15; ++i)
        m.emplace(KDR7TestPatternSelect(kKDR7NumSegmentedPatterns + i), kSyntheticNames[i]);
}

void CreateRGBStringMap(RGBStringMap& m) {
    if (!m.empty())
        return;
    for (const NamedColour& c : kColours)
        m.emplace(c.rgb, c.name);  // never replaces: Cyan and Magenta stay out
}

void CreateStringRGBMap(StringRGBMap& m) {
    if (!m.empty())
        return;
    RGBStringMap byValue;
    CreateRGBStringMap(byValue);
    for (const auto& entry : byValue) {
        // Lowering changes the string in place, so it works on a copy. The keys come from the
        // value map, which holds one name per value: "aqua" is found, whereas "cyan" is not a key.
        std::string key(entry.second);
        m.emplace(zuk::lower(key), entry.first);
    }
    for (const NamedColour& c : kAliases)
        m.emplace(c.name, c.rgb);
}

}  // namespace

KDR7TestPatternNames KDR7TestPatternGen::getTestPatternNames() {
    TPStringMap m;
    CreateTPStringMap(m);
    KDR7TestPatternNames names;
    // The map iterates in order of its key, so the position of a name in the result equals its
    // select.
    for (const auto& entry : m)
        names.push_back(entry.second);
    return names;
}

KDR7ColorNames KDR7TestPatternGen::getColorNames() {
    RGBStringMap byValue;
    StringRGBMap byName;
    CreateRGBStringMap(byValue);
    CreateStringRGBMap(byName);
    KDR7ColorNames names;
    for (const auto& entry : byName) {
        // Goes from the lower-case key to its value and back to the spelling of the table. A
        // "grey" alias has the value of its "gray" name, so DarkGray comes up for "darkgray" and
        // again for "darkgrey". The order is that of the lower-case keys.
        const auto it = byValue.find(findRGBColorByName(entry.first));
        if (it != byValue.end())
            names.push_back(it->second);
    }
    return names;
}

// Matches the whole name, ignoring case. A pattern is entered in lower case and, if it contains
// spaces or percent signs, a second time without them: "Zone Plate" is found as "zone plate" and
// as "zoneplate". The query itself is just lowered, so its spaces must either match or be left out
// entirely.
KDR7TestPatternSelect KDR7TestPatternGen::findTestPatternByName(const std::string& name) {
    TPStringMap names;
    CreateTPStringMap(names);
    std::map<std::string, KDR7TestPatternSelect> lookup;
    for (const auto& entry : names) {
        std::string key(entry.second);
        zuk::lower(key);
        // Assignment replaces an existing key, so if two patterns came down to the same text, the
        // one with the higher select would win.
        lookup[key] = entry.first;
        bool changed = false;
        if (key.find(' ') != std::string::npos) {
            zuk::replace(key, " ", "");
            changed = true;
        }
        if (key.find('%') != std::string::npos) {
            zuk::replace(key, "%", "");
            changed = true;
        }
        if (changed)
            lookup[key] = entry.first;
    }
    std::string query(name);
    zuk::lower(query);
    const auto it = lookup.find(query);
    return it == lookup.end() ? KDR7_TestPatt_All : it->second;
}

// Returns the value as 0xRRGGBB, or 0 for an unknown name. The name must match in full apart from
// case; white space around it has to be removed by the caller, as DrawTestPattern does.
uint32_t KDR7TestPatternGen::findRGBColorByName(const std::string& name) {
    StringRGBMap byName;
    CreateStringRGBMap(byName);
    std::string query(name);
    zuk::lower(query);
    const auto it = byName.find(query);
    return it == byName.end() ? 0 : it->second;
}
