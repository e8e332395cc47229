// Test-pattern generator: draws one of 23 named test patterns, or one flat
// named colour, into a caller's frame buffer in any single-plane frame-buffer
// pixel format the line conversion knows.
//
// Selects 0-7 are stored segmented signals (colour bars, ramp, multiburst,
// line sweep, SDI check field, flat field, a multi-band pattern), 8-17 are
// computed 10-bit YCbCr patterns (black, white, border, ramps, zone plate,
// colour quadrants), 18-22 are 12-bit RGB patterns (zone plate, ramp and the
// BT.2111 HDR colour bars in HLG and PQ) for 48-bit RGB and packed 12-bit RGB
// frames whose width divides by 1920.
//
// 10-bit YCbCr patterns are built line by line as unpacked components (Cb, Y,
// Cr, Y per pixel pair), converted once per distinct line with
// ConvertUnpacked10BitYCbCrToPixelFormat and copied to every line showing it.
//
// Nothing is ever read or written outside the caller's frame: frames of fewer
// lines than a pattern's table are drawn within their lines, and a buffer
// smaller than the frame is refused. A generator is used by one thread for one
// drawing at a time; the static name operations are thread-safe.
#pragma once

#include "kdr7formatdescriptor.h"
#include "kdr7publicinterface.h"
#include "kdr7types.h"

#include <cstdint>
#include <string>
#include <vector>

typedef enum _KDR7TestPatternSelect : uint32_t {
    KDR7_TestPatt_ColorBars100 = 0,           // "100% ColorBars"
    KDR7_TestPatt_ColorBars75 = 1,            // "75% ColorBars"
    KDR7_TestPatt_Ramp = 2,                   // "Ramp"
    KDR7_TestPatt_MultiBurst = 3,             // "Multiburst"
    KDR7_TestPatt_LineSweep = 4,              // "Linesweep"
    KDR7_TestPatt_CheckField = 5,             // "Check Field"
    KDR7_TestPatt_FlatField = 6,              // "Flat Field"
    KDR7_TestPatt_MultiPattern = 7,           // "Multi Pattern"
    KDR7_TestPatt_Black = 8,                  // "Black"
    KDR7_TestPatt_White = 9,                  // "White"
    KDR7_TestPatt_Border = 10,                // "Border"
    KDR7_TestPatt_LinearRamp = 11,            // "Linear Ramp"
    KDR7_TestPatt_SlantRamp = 12,             // "Slant Ramp"
    KDR7_TestPatt_ZonePlate = 13,             // "Zone Plate"
    KDR7_TestPatt_ColorQuadrant = 14,         // "Color Quadrant"
    KDR7_TestPatt_ColorQuadrantBorder = 15,   // "Color Quadrant Border"
    KDR7_TestPatt_ColorQuadrantTsi = 16,      // "Color Quadrant Tsi"
    KDR7_TestPatt_ColorQuadrantTsi2 = 17,     // "Color Quadrant Tsi2"
    KDR7_TestPatt_ZonePlate_12b_RGB = 18,     // "ZonePlate 12b RGB"
    KDR7_TestPatt_LinearRamp_12b_RGB = 19,    // "LinearRamp 12b RGB"
    KDR7_TestPatt_HLG_Narrow_12b_RGB = 20,    // "HLG_Narrow 12b RGB"
    KDR7_TestPatt_PQ_Narrow_12b_RGB = 21,     // "PQ_Narrow 12b RGB"
    KDR7_TestPatt_PQ_Wide_12b_RGB = 22,       // "PQ_Wide 12b RGB"
    KDR7_TestPatt_All = 23,                   // no pattern
    KDR7_TestPatt_FIRST_12b_PATTERN = KDR7_TestPatt_ZonePlate_12b_RGB,
    KDR7_TestPatt_INVALID = KDR7_TestPatt_All,
} KDR7TestPatternSelect;

typedef std::vector<std::string> KDR7TestPatternNames;
typedef std::vector<std::string> KDR7ColorNames;

// ----------------------------------------------------- segmented patterns

// One band of a segmented pattern: lines first..last repeat one stored
// packed 10-bit YCbCr line. A segment without line data is empty.
struct KDR7TestPatternSegment {
    uint32_t startLine;
    uint32_t endLine;
    const uint32_t* data;
};

// Rows of the band table: 0 1920/2048-wide (1080 lines), 1 1280-wide,
// 2 720x486, 3 720x576, 4 unused copy of row 0, 5 2048x1556.
constexpr int kKDR7TestPatternStandards = 6;
constexpr int kKDR7TestPatternSegmentsPerStandard = 8;
constexpr int kKDR7NumSegmentedPatterns = 8;

struct KDR7TestPatternEntry {
    const char* name;
    KDR7TestPatternSegment segments[kKDR7TestPatternStandards][kKDR7TestPatternSegmentsPerStandard];
};

// The eight segmented patterns (selects 0-7); the stored lines are built on
// the first call (thread-safe) and never change afterwards.
const KDR7TestPatternEntry* KDR7GetTestPatternSegments();
// A stored line by its name (for example "ColorBars100_1080_0"), with its
// pixel count (1920, 1280 or 720; a 1280-pixel line is padded to 1296); null
// and 0 for an unknown name.
const uint32_t* KDR7GetTestPatternLine(const std::string& name, uint32_t& pixels);
// Pixels of a stored line (0 for memory that is not a stored line).
uint32_t KDR7StoredLinePixels(const uint32_t* words);

// ------------------------------------------------------- HDR geometry

// Horizontal layout of the BT.2111 HDR bars for 1920, 3840 and 7680 wide
// rasters.
struct HDRTPGeometry {
    uint32_t width, height;
    uint32_t sideWidth, barWidth, spare1;
    uint32_t bottomBlack1, plugePatch, plugeGap, bottomBlack2, whitePatch, bottomBlack3, spare2;
    uint32_t rampLeadIn, rampLength, rampTail, spare3, spare4;
    uint32_t rampStep;

    // Fills the record for width 7680 or 3840 and sets height to 4320 or
    // 2160; any other width gets the 1920 column and width 1920, height 1080.
    void Init(unsigned int& width, unsigned int& height);
};

// ------------------------------------------------------------ generator

class KDR7TestPatternGen {
public:
    KDR7TestPatternGen();
    virtual ~KDR7TestPatternGen();
    KDR7TestPatternGen(const KDR7TestPatternGen&) = delete;
    KDR7TestPatternGen& operator=(const KDR7TestPatternGen&) = delete;

    // Draws the pattern whose name matches (see findTestPatternByName),
    // else fills the active lines with the named colour.
    virtual bool DrawTestPattern(const std::string& name, const KDR7FormatDescriptor& formatDesc,
                                 KDR7Buffer& buffer);
    // Draws into the active lines (from the first active line) of a buffer
    // laid out as the descriptor says.
    virtual bool DrawTestPattern(KDR7TestPatternSelect select, const KDR7FormatDescriptor& formatDesc,
                                 KDR7Buffer& buffer);
    // Replaces the vector with a whole frame of the descriptor's size.
    virtual bool DrawTestPattern(KDR7TestPatternSelect select, const KDR7FormatDescriptor& formatDesc,
                                 std::vector<unsigned char>& frame);
    // Sizes the vector to exactly height x CalcRowBytesForFormat(format, width)
    // and draws into it from its first byte.
    virtual bool DrawTestPattern(KDR7TestPatternSelect select, unsigned int width, unsigned int height,
                                 KDR7FrameBufferFormat pixelFormat, std::vector<unsigned char>& frame);

    // --- drawers (work on the members; true on success) ---
    virtual bool DrawSegmentedTestPattern();
    virtual bool DrawYCbCrFrame(unsigned short y, unsigned short cb, unsigned short cr);
    virtual bool DrawBorderFrame();
    virtual bool DrawLinearRampFrame();
    virtual bool DrawSlantRampFrame();
    virtual bool DrawZonePlateFrame();
    virtual bool DrawQuadrantBorderFrame();
    virtual bool DrawColorQuadrantFrame();
    virtual bool DrawColorQuadrantFrameTsi();
    virtual bool DrawColorQuadrantFrameTsi2();
    virtual bool DrawTestPatternNarrowHLG();
    virtual bool DrawTestPatternNarrowPQ();
    virtual bool DrawTestPatternWidePQ();
    virtual bool Draw12BitRamp();
    virtual bool Draw12BitZonePlate();
    // Writes the 12-bit raster to the frame: 48-bit RGB as little-endian
    // 16-bit red, green, blue words (code << 4), packed 12-bit RGB in its
    // packed big-endian layout (two pixels in nine bytes).
    virtual bool PrepareForOutput();
    virtual bool drawIt();

    // --- owner settings ---
    void SetUseRGBSmpteRange(bool smpteRange) { mRGBSmpteRange = smpteRange; }
    bool GetUseRGBSmpteRange() const { return mRGBSmpteRange; }
    void SetAlphaFromLuma(bool alphaFromLuma) { mAlphaFromLuma = alphaFromLuma; }
    bool GetAlphaFromLuma() const { return mAlphaFromLuma; }
    void SetBlankTopLines(bool blank) { mBlankTopLines = blank; }
    bool GetBlankTopLines() const { return mBlankTopLines; }
    void SetZonePlateLevel(double level) { mZonePlateLevel = level; }
    double GetZonePlateLevel() const { return mZonePlateLevel; }
    int32_t GetSignalMask() const { return mSignalMask; }

    // Row of the segment table for the frame geometry (see the table rows
    // above); false for geometries without one.
    bool GetStandard(int& standard, bool& isQuad, bool& isQuadQuad) const;
    bool IsSDStandard() const;

    // --- static operations ---
    static bool canDrawTestPattern(KDR7TestPatternSelect select, const KDR7FormatDescriptor& formatDesc);
    // The 23 pattern names in select order.
    static KDR7TestPatternNames getTestPatternNames();
    // One display name per colour key (125, aliases repeating their colour's name).
    static KDR7ColorNames getColorNames();
    // The select of a pattern name (letter case ignored; blanks and '%' may
    // be left out together), else KDR7_TestPatt_All.
    static KDR7TestPatternSelect findTestPatternByName(const std::string& name);
    // 0xRRGGBB of a colour name (letter case ignored), else 0.
    static uint32_t findRGBColorByName(const std::string& name);

    // Whether the line conversion can produce the pixel format.
    static bool IsSupportedPixelFormat(KDR7FrameBufferFormat format);

    // --- state of the current drawing (public to the drawers) ---
    KDR7TestPatternSelect mPatternNumber;
    KDR7FrameBufferFormat mPixelFormat;
    uint32_t mFrameWidth;
    uint32_t mFrameHeight;
    uint32_t mLinePitch;       // bytes per target line
    uint32_t mDataLinePitch;   // bytes of one 10-bit YCbCr line of the frame width
    uint32_t mBufferSize;      // frame height x line pitch
    uint8_t* mpCurrentWritePtr;
    uint32_t* mpPackedLineBuff;     // one converted line (>= frame width x 8 bytes)
    uint16_t* mpUnpackedLineBuff;   // one unpacked line, frame width x 4 entries
    bool mRGBSmpteRange;
    bool mAlphaFromLuma;
    bool mBlankTopLines;
    double mZonePlateLevel;
    int32_t mSignalMask;
    uint32_t m12BitRasterWidth;
    uint32_t m12BitRasterHeight;
    std::vector<uint16_t> m12BitRaster;  // blue, green, red code values per pixel

protected:
    // Allocates and blackens the two line buffers; false when out of memory.
    bool AllocateLineBuffers();
    void ReleaseLineBuffers();
    // Converts the unpacked line `components` and copies it to `count` target
    // lines from the write position (never past the frame's last line).
    void EmitLine(uint16_t* components, uint32_t count, bool useFlags = true);
    // Converts the unpacked line into the packed line buffer.
    void ConvertLine(uint16_t* components, bool useFlags = true);
    // Copies the packed line buffer to target line `line` (counted from the
    // first drawn line); ignored past the frame.
    void CopyPackedLineTo(uint32_t line);
    // Sizes the 12-bit raster for the frame; false when it cannot be drawn.
    bool Prepare12BitRaster(const char* operation);
    bool DrawHDRBars(int variant);

private:
    std::vector<uint32_t> mPackedStore;
    std::vector<uint16_t> mUnpackedStore;
    uint32_t mLinesWritten;  // lines emitted through EmitLine since the start
};
