// Raster layout of one frame in a card frame buffer, and SMPTE line numbering.
//
// A KDR7FormatDescriptor is obtained for a video standard (or video format), a
// frame-buffer pixel format and a VANC mode. It tells how many raster lines the
// frame has (VANC lines included), how many pixels and bytes each row of each
// plane holds, and where the active picture starts. Everything that addresses
// rows of a frame goes through it. Descriptors are plain values; the tables
// behind them are constant data, safe to read from any thread.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "kdr7types.h"

class KDR7Buffer;
class KDR7SegmentedXferInfo;

// Raster size in pixels by lines.
struct KDR7FrameDimensions {
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;

    KDR7FrameDimensions() = default;
    KDR7FrameDimensions(uint32_t width, uint32_t height) : mWidth(width), mHeight(height) {}
    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    bool operator==(const KDR7FrameDimensions& o) const { return mWidth == o.mWidth && mHeight == o.mHeight; }
    bool operator!=(const KDR7FrameDimensions& o) const { return !(*this == o); }
};

// Writes width "Wx" height "H" (1920Wx1080H).
std::ostream& operator<<(std::ostream& os, KDR7FrameDimensions dims);

// SMPTE line numbering of a video standard: the first active line of each
// field (VANC off) and whether field 1 is the top (first transmitted) field.
class KDR7SmpteLineNumber {
public:
    explicit KDR7SmpteLineNumber(KDR7Standard standard);

    // First active SMPTE line of field 0 (the first field of the frame) or
    // field 1; 0 for any other field ID.
    uint32_t GetFirstActiveLine(KDR7FieldID field) const;
    // Last SMPTE line of a field; 0 means no limit, and for a field ID above 1.
    uint32_t GetLastLine(KDR7FieldID field) const;

    uint32_t GetField1FirstLine() const { return mField1FirstLine; }
    uint32_t GetField2FirstLine() const { return mField2FirstLine; }
    bool IsField1Top() const { return mField1Top; }
    KDR7Standard GetStandard() const { return mStandard; }
    // Valid when a numbering is known for the standard.
    bool IsValid() const { return mField1FirstLine != 0 && static_cast<uint32_t>(mStandard) <= 15; }

    // Text forms, provided with the SDK's other composed printers.
    std::ostream& Print(std::ostream& os) const;
    std::string PrintLineNumber(unsigned int lineOffset, KDR7FieldID field) const;

private:
    uint32_t mField1FirstLine = 0;
    uint32_t mField2FirstLine = 0;
    bool mField1Top = true;
    KDR7Standard mStandard = KDR7_STANDARD_INVALID;
};

std::ostream& operator<<(std::ostream& os, const KDR7SmpteLineNumber& lineNumber);

class KDR7FormatDescriptor {
public:
    // An invalid descriptor.
    KDR7FormatDescriptor();
    // Raster lines, pixels per line, line pitch in 32-bit words, first active
    // line: one plane whose rows are pitch x 4 bytes; standard, format, pixel
    // format, VANC mode and geometry left invalid.
    KDR7FormatDescriptor(uint32_t numLines, uint32_t numPixels, uint32_t linePitch, uint32_t firstActiveLine);
    // From the descriptor table. Invalid for a VANC mode above 2, a pixel
    // format of 32 or more, a standard above 15, an invalid video format, a
    // combination the table does not hold, and (standard form only) a planar
    // pixel format with VANC lines.
    KDR7FormatDescriptor(KDR7Standard standard, KDR7FrameBufferFormat pixelFormat,
                         KDR7VANCMode vancMode = KDR7_VANCMODE_OFF);
    KDR7FormatDescriptor(KDR7VideoFormat videoFormat, KDR7FrameBufferFormat pixelFormat,
                         KDR7VANCMode vancMode = KDR7_VANCMODE_OFF);

    // Makes the descriptor invalid; returns false.
    bool MakeInvalid();

    // --- fields ---
    bool IsValid() const;
    bool IsPlanar() const;
    uint32_t GetRasterHeight() const { return numLines; }
    uint32_t GetRasterWidth() const { return numPixels; }
    uint32_t GetLinePitch() const { return linePitch; }  // 32-bit words of a plane-0 row
    uint32_t GetFirstActiveLine() const { return firstActiveLine; }
    uint32_t GetBytesPerRow(uint16_t plane = 0) const { return plane < 4 ? mLinePitch[plane] : 0; }
    uint16_t GetNumPlanes() const { return mNumPlanes; }
    KDR7Standard GetStandard() const { return mStandard; }
    KDR7VideoFormat GetVideoFormat() const { return mVideoFormat; }
    KDR7FrameBufferFormat GetPixelFormat() const { return mPixelFormat; }
    KDR7VANCMode GetVANCMode() const { return mVancMode; }
    KDR7FrameGeometry GetFrameGeometry() const { return mFrameGeometry; }

    // --- sizes ---
    // 0 when the plane does not exist; 2 for the chroma planes of 4:2:0 formats.
    uint32_t GetVerticalSampleRatio(uint16_t plane) const;
    // Sum over planes of lines x bytes per row / vertical ratio.
    uint32_t GetTotalBytes() const;
    // Total bytes rounded up to the DMA block that the size argument selects.
    uint32_t GetVideoWriteSize(uint32_t size = 0) const;
    bool Is2KFormat() const;
    KDR7FrameDimensions GetFullRasterDimensions() const;
    KDR7FrameDimensions GetVisibleRasterDimensions() const;
    std::string PlaneToString(uint16_t plane) const;

    // Equal raster lines, pixels, plane count, first active line and plane-0 row size.
    bool operator==(const KDR7FormatDescriptor& o) const;
    bool operator!=(const KDR7FormatDescriptor& o) const { return !(*this == o); }

    // --- byte offsets and rows ---
    // Plane holding the byte offset, 0xFFFF when none.
    uint16_t ByteOffsetToPlane(uint32_t byteOffset) const;
    // Row of the plane holding the byte offset; 0xFFFF when none.
    uint32_t ByteOffsetToRasterLine(uint32_t byteOffset) const;
    bool IsAtLineStart(uint32_t byteOffset) const;
    // Start of a row of a plane, 0xFFFFFFFF when the row or plane does not exist.
    uint32_t RasterLineToByteOffset(uint32_t row, uint16_t plane = 0) const;
    const void* GetRowAddress(const void* frameBase, uint32_t row, uint16_t plane = 0) const;
    void* GetWriteableRowAddress(void* frameBase, uint32_t row, uint16_t plane = 0) const;
    // Makes rowBuffer borrow one row of frameBuffer (after releasing what it owned).
    bool GetRowBuffer(const KDR7Buffer& frameBuffer, KDR7Buffer& rowBuffer, uint32_t row, uint16_t plane = 0) const;
    // First row (over the planes in order) whose bytes differ; 0xFFFFFFFF when none.
    bool GetFirstChangedRow(const void* frameA, const void* frameB, uint32_t& outRow) const;
    // Every row below the limit (0: all rows) whose bytes differ, plane by plane.
    bool GetChangedLines(std::vector<uint32_t>& outRows, const void* frameA, const void* frameB,
                         uint32_t rowLimit = 0) const;

    // --- SMPTE line numbers ---
    bool GetSMPTELineNumber(uint32_t row, uint32_t& outLine, bool& outIsField2) const;
    bool GetLineOffsetFromSMPTELine(uint32_t line, uint32_t& outRow) const;
    std::ostream& PrintSMPTELineNumber(std::ostream& os, uint32_t row, bool compact = true) const;

    // Describes the active picture (VANC lines skipped) as the source or the
    // destination side of a segmented transfer.
    bool GetSegmentedXferInfo(KDR7SegmentedXferInfo& outInfo, bool isSource = true) const;

    std::ostream& Print(std::ostream& os, bool detailed = false) const;

    // Fields, in the order the driver and SDK code have always laid them out.
    uint32_t numLines;         // raster lines, VANC lines included
    uint32_t numPixels;        // pixels per line
    uint32_t linePitch;        // plane-0 row length in 32-bit words
    uint32_t firstActiveLine;  // VANC lines above the picture
    KDR7Standard mStandard;
    KDR7VideoFormat mVideoFormat;
    KDR7FrameBufferFormat mPixelFormat;
    KDR7VANCMode mVancMode;
    uint32_t mLinePitch[4];    // bytes per row of planes 0..3
    uint16_t mNumPlanes;
    KDR7FrameGeometry mFrameGeometry;

private:
    uint32_t PlaneSize(uint16_t plane) const;
    uint32_t PlaneStart(uint16_t plane) const;
    void FinishPlanes();
    void ApplyVANCLines(uint32_t tableLines);
};

inline std::ostream& operator<<(std::ostream& os, const KDR7FormatDescriptor& fd) { return fd.Print(os); }

// Writes runs of consecutive offsets as first-last, single values as
// themselves, joined by "," (1-3,7,9-10).
std::ostream& KDR7PrintRasterLineOffsets(const std::vector<uint32_t>& offsets, std::ostream& os);
