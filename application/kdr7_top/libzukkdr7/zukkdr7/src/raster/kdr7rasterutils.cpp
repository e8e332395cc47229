// Whole-raster helpers.
#include "kdr7rasterutils.h"

#include "kdr7formatdescriptor.h"

#include <algorithm>
#include <cstring>
#include <vector>

// ============================================================ lines

void Make10BitLine(uint16_t * c, uint16_t y, uint16_t cb, uint16_t cr, uint32_t pixels) {
    MakeUnPacked10BitYCbCrBuffer(c, y, cb, cr, pixels);
}

// 64 is black luma and 512 is neutral chroma in 10-bit video range, so the line has no colour.
// White differs only in its luma, 940.
void Make10BitBlackLine(uint16_t * c, uint32_t pixels) { Make10BitLine(c, 64, 512, 512, pixels); }
void Make10BitWhiteLine(uint16_t * c, uint32_t pixels) { Make10BitLine(c, 940, 512, 512, pixels); }

void Make8BitLine(uint8_t * line, uint8_t y, uint8_t cb, uint8_t cr, uint32_t pixels, KDR7FrameBufferFormat format) {
    if (!line)
        return;
    // Each pattern covers two pixels, which share one Cb and one Cr. Indexing with i & 3 repeats
    // it, so an odd pixel count ends halfway: three pixels in the first order give Cb Y Cr Y Cb Y.
    const uint8_t vuy[4] = {cb, y, cr, y};
    const uint8_t yuy2[4] = {y, cb, y, cr};
    const uint8_t * pattern = format == KDR7_FBF_8BIT_YCBCR ? vuy : yuy2;
    for (uint32_t i = 0; i < 2 * pixels; ++i)
        line[i] = pattern[i & 3];
}

void Make8BitBlackLine(uint8_t * line, uint32_t pixels, KDR7FrameBufferFormat format) {
    Make8BitLine(line, 16, 128, 128, pixels, format);
}

void Make8BitWhiteLine(uint8_t * line, uint32_t pixels, KDR7FrameBufferFormat format) {
    Make8BitLine(line, 235, 128, 128, pixels, format);
}

// ============================================================ frame fills

bool Fill10BitYCbCrVideoFrame(void * base, KDR7Standard standard, KDR7FrameBufferFormat format,
                              const YCbCr10BitPixel & colour, KDR7VANCMode vancMode) {
    if (!base)
        return false;
    const KDR7FormatDescriptor fd(standard, format, vancMode);
    // The pitch counts 32-bit words, not bytes: it is compared with a word count below and
    // advances a uint32_t pointer.
    const uint32_t pixels = fd.GetRasterWidth(), lines = fd.GetRasterHeight(), pitch = fd.GetLinePitch();
    // The line is sized from the raster, and the packed line must fit a row.
    if (!fd.IsValid() || pixels == 0 || lines == 0 || uint64_t(pitch) < KDR7V210WordsForPixels(pixels))
        return false;
    // Two components per pixel, luma and one alternating chroma. The unpacked line is built once
    // and packed again into every row, since all rows are the same.
    std::vector<uint16_t> line(size_t(2) * pixels);
    Make10BitLine(line.data(), colour.y, colour.cb, colour.cr, pixels);
    uint32_t * row = static_cast<uint32_t *>(base);
    for (uint32_t l = 0; l < lines; ++l, row += pitch)
        PackLine_16BitYUVto10BitYUV(line.data(), row, pixels);
    return true;
}

bool Fill8BitYCbCrVideoFrame(void * base, KDR7Standard standard, KDR7FrameBufferFormat format,
                             const YCbCrPixel & colour, KDR7VANCMode vancMode) {
    if (!base)
        return false;
    const KDR7FormatDescriptor fd(standard, format, vancMode);
    // Row bytes come from plane 0, the only plane filled.
    const uint32_t pixels = fd.GetRasterWidth(), lines = fd.GetRasterHeight(), rowBytes = fd.GetBytesPerRow(0);
    // Zero pixels or lines are not refused here, unlike in the 10-bit fill: the call then writes
    // nothing and returns true.
    if (!fd.IsValid() || fd.GetNumPlanes() == 0 || uint64_t(rowBytes) < 2ull * pixels)
        return false;
    uint8_t * row = static_cast<uint8_t *>(base);
    // Only 2 * pixels bytes are written per row while the pointer moves by rowBytes, so any row
    // padding keeps its old content.
    for (uint32_t l = 0; l < lines; ++l, row += rowBytes)
        Make8BitLine(row, colour.y, colour.cb, colour.cr, pixels, format);
    return true;
}

void Fill4k8BitYCbCrVideoFrame(uint32_t * base, KDR7FrameBufferFormat format, const YCbCrPixel & colour, bool,
                               bool is4096, bool) {
    if (!base)
        return;
    const uint32_t width = is4096 ? 4096 : 3840;
    uint8_t * row = reinterpret_cast<uint8_t *>(base);
    // Rows follow each other without padding, so the buffer must hold 2 * width * 2160 bytes:
    // 16,588,800 for a width of 3840. No descriptor is consulted, and nothing here can check the
    // size.
    for (uint32_t l = 0; l < 2160; ++l, row += size_t(2) * width)
        Make8BitLine(row, colour.y, colour.cb, colour.cr, width, format);
}

bool SetRasterLinesBlack(KDR7FrameBufferFormat format, uint8_t * base, uint32_t bytesPerLine, uint16_t lineCount) {
    if (!base || bytesPerLine == 0 || lineCount == 0)
        return false;
    // One black line in the format, then copied onto every line.
    std::vector<uint8_t> line(bytesPerLine);
    uint32_t length = 0;
    switch (format) {
    case KDR7_FBF_10BIT_YCBCR: {
        // Each word holds three 10-bit components from the low bits up. 0x20010200 is 512, 64, 512
        // (chroma, luma, chroma) and 0x04080040 is 64, 512, 64. Cb and Cr are equal in black, so
        // two alternating words make the whole six-pixel group.
        static const uint32_t kGroup[4] = {0x20010200u, 0x04080040u, 0x20010200u, 0x04080040u};
        // Rounds down to whole groups: 100 bytes per line give a length of 96. The last 4 bytes
        // are not copied, so they keep what the raster held.
        length = bytesPerLine / 16 * 16;
        for (uint32_t o = 0; o < length; o += 16)
            std::memcpy(&line[o], kGroup, 16);
        break;
    }
    case KDR7_FBF_8BIT_YCBCR:
        length = bytesPerLine / 2 * 2;
        Make8BitBlackLine(line.data(), bytesPerLine / 2, format);
        break;
    case KDR7_FBF_ARGB:   // B G R A
    case KDR7_FBF_ABGR:   // R G B A
    case KDR7_FBF_RGBA: {  // A R G B
        length = bytesPerLine / 4 * 4;
        // Alpha is the first byte for KDR7_FBF_RGBA and the last for the other two; the colour
        // bytes are 0 in any order.
        const uint8_t pixel[4] = {uint8_t(format == KDR7_FBF_RGBA ? 0xFF : 0), 0, 0,
                                  uint8_t(format == KDR7_FBF_RGBA ? 0 : 0xFF)};
        for (uint32_t o = 0; o < length; o += 4)
            std::memcpy(&line[o], pixel, 4);
        break;
    }
    case KDR7_FBF_10BIT_RGB: {
        // Red, green and blue 0 with both alpha bits set.
        length = bytesPerLine / 4 * 4;
        const uint32_t word = 0xC0000000u;
        for (uint32_t o = 0; o < length; o += 4)
            std::memcpy(&line[o], &word, 4);
        break;
    }
    // An unsupported format leaves before the copy loop, so the raster is untouched.
    default:
        return false;
    }
    for (uint32_t l = 0; l < lineCount; ++l)
        std::memcpy(base + size_t(l) * bytesPerLine, line.data(), length);
    return true;
}

// ============================================================ quadrants

void StackQuadrants(const uint8_t * source, uint32_t, uint32_t height, uint32_t rowBytes, uint8_t * destination) {
    if (!source || !destination || height < 2)
        return;
    // Halves round down, so with an odd height of 5 each quadrant has 2 rows and the last source
    // row is not copied.
    const uint32_t h = height / 2, r = rowBytes / 2;
    // With rowBytes 8 and height 4, h is 2 and r is 4, and the quadrants start at bytes 0, 4, 16
    // and 20.
    const size_t offsets[4] = {0, r, size_t(rowBytes) * h, size_t(rowBytes) * h + r};
    uint8_t * out = destination;
    // The output pointer is never reset between quadrants, which is what stacks them; source rows
    // still step by the full rowBytes.
    for (size_t q = 0; q < 4; ++q)
        for (uint32_t row = 0; row < h; ++row, out += r)
            std::memcpy(out, source + offsets[q] + size_t(row) * rowBytes, r);
}

void CopyFromQuadrant(const uint8_t * source, uint32_t height, uint32_t rowBytes, uint32_t quadrant,
                      uint8_t * destination, uint32_t shift) {
    if (!source || !destination)
        return;
    const uint32_t h = height / 2, r = rowBytes / 2;
    // Without the limit, r - shift below would wrap around as an unsigned value. With rowBytes 16
    // and shift 2, quadrant 1 copies bytes 6 to 13 of each row.
    shift = std::min(shift, r);
    size_t start = 0;
    switch (quadrant) {
    case 1: start = r - shift; break;
    case 2: start = size_t(rowBytes) * h; break;
    case 3: start = size_t(rowBytes) * h + r - shift; break;
    // Any number other than 1, 2 or 3 is treated as quadrant 0.
    default: start = 0; break;
    }
    for (uint32_t row = 0; row < h; ++row)
        std::memcpy(destination + size_t(row) * r, source + start + size_t(row) * rowBytes, r);
}

void CopyToQuadrant(const uint8_t * source, uint32_t rows, uint32_t rowBytes, uint32_t quadrant,
                    uint8_t * destination, uint32_t shift) {
    if (!source || !destination)
        return;
    // Here rowBytes and rows describe the quadrant image, whereas CopyFromQuadrant takes the
    // height and row bytes of the full raster. The limit again keeps the unsigned subtraction from
    // wrapping.
    shift = std::min(shift, rowBytes);
    size_t start = 0;
    switch (quadrant) {
    case 1: start = rowBytes - shift; break;
    case 2: start = size_t(2) * rowBytes * rows; break;
    // With rowBytes 8, rows 2 and shift 0 this is 32 + 8 = 40: byte 8 of the third 16-byte
    // destination row.
    case 3: start = size_t(2) * rowBytes * rows + rowBytes - shift; break;
    default: start = 0; break;
    }
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(destination + start + size_t(row) * 2 * rowBytes, source + size_t(row) * rowBytes, rowBytes);
}

void CopyRGBAImageToFrame(const uint8_t * src, uint32_t sw, uint32_t sh, uint8_t * dst, uint32_t dw, uint32_t dh) {
    if (!src || !dst || dw == 0 || dh == 0)
        return;
    // Vertical placement.
    uint32_t padTop = 0, padBottom = 0, skipRows = 0, rows;
    if (dh > sh) {
        // An odd difference puts the extra row at the bottom: a frame of 7 rows and an image of 4
        // give 1 row above and 2 below.
        padTop = (dh - sh) / 2;
        padBottom = dh - sh - padTop;
        rows = sh;
    } else {
        // Equal heights also come here and skip nothing. An image of 7 rows in a frame of 4 shows
        // rows 1 to 4.
        skipRows = (sh - dh) / 2;
        rows = dh;
    }
    // Horizontal placement.
    uint32_t padLeft = 0, padRight = 0, skipPixels = 0, pixels;
    if (dw > sw) {
        padLeft = (dw - sw) / 2;
        padRight = dw - sw - padLeft;
        pixels = sw;
    } else {
        skipPixels = (sw - dw) / 2;
        pixels = dw;
    }
    const size_t dstRow = size_t(dw) * 4, srcRow = size_t(sw) * 4;
    uint8_t * out = dst;
    std::memset(out, 0, dstRow * padTop);
    out += dstRow * padTop;
    for (uint32_t r = 0; r < rows; ++r, out += dstRow) {
        // Left padding, image pixels and right padding add up to dw, so every byte of the row is
        // written. Padding has zero alpha too.
        std::memset(out, 0, size_t(padLeft) * 4);
        std::memcpy(out + size_t(padLeft) * 4, src + (size_t(skipRows) + r) * srcRow + size_t(skipPixels) * 4,
                    size_t(pixels) * 4);
        std::memset(out + size_t(padLeft + pixels) * 4, 0, size_t(padRight) * 4);
    }
    // The loop has left the pointer just past the last image row, where the bottom padding begins.
    std::memset(out, 0, dstRow * padBottom);
}

// ============================================================ raster copy

bool CopyRaster(KDR7FrameBufferFormat format, uint8_t * dst, uint32_t dstBpl, uint16_t dstLines, uint16_t dstTop,
                uint16_t dstLeft, const uint8_t * src, uint32_t srcBpl, uint16_t srcLines, uint16_t srcTop,
                uint16_t srcLineCount, uint16_t srcLeft, uint16_t srcPixelCount) {
    if (!dst || !src || dst == src || dstBpl == 0 || srcBpl == 0 || dstLines == 0 || srcLines == 0 ||
        dstTop >= dstLines || srcTop >= srcLines)
        return false;

    // A group of groupPixels pixels takes groupBytes bytes.
    uint32_t groupBytes = 0, groupPixels = 1;
    bool groupedPositions = false;  // positions and counts must be whole groups
    switch (format) {
    case KDR7_FBF_10BIT_YCBCR:
    case KDR7_FBF_10BIT_YCBCR_DPX:
        // Six pixels are 12 components, three to a 32-bit word, hence four words. A pixel inside a
        // group has no byte address of its own.
        groupBytes = 16, groupPixels = 6, groupedPositions = true;
        break;
    case KDR7_FBF_8BIT_YCBCR:
    case KDR7_FBF_8BIT_YCBCR_YUY2:
        groupBytes = 2;
        // Neighbouring pixels share Cb and Cr, so an odd left position would swap the chroma
        // order. The pixel count may still be odd.
        if ((srcLeft & 1) || (dstLeft & 1))
            return false;
        break;
    case KDR7_FBF_ARGB:
    case KDR7_FBF_RGBA:
    case KDR7_FBF_10BIT_RGB:
    case KDR7_FBF_ABGR:
    case KDR7_FBF_10BIT_DPX:
    case KDR7_FBF_10BIT_DPX_LE:
        groupBytes = 4;
        break;
    case KDR7_FBF_24BIT_RGB:
    case KDR7_FBF_24BIT_BGR:
        groupBytes = 3;
        break;
    case KDR7_FBF_48BIT_RGB:
        groupBytes = 6;
        break;
    case KDR7_FBF_12BIT_RGB_PACKED:
        // Eight pixels of three 12-bit components are 288 bits, or 36 bytes, the shortest run that
        // ends on a 32-bit word.
        groupBytes = 36, groupPixels = 8, groupedPositions = true;
        break;
    case KDR7_FBF_10BIT_RAW_YCBCR:
        groupBytes = 20, groupPixels = 16, groupedPositions = true;
        break;
    default:
        return false;
    }
    // Two-byte formats are exempt: an odd last byte is simply dropped by the division below.
    if (groupBytes != 2 && (srcBpl % groupBytes || dstBpl % groupBytes))
        return false;
    if (groupedPositions && (srcLeft % groupPixels || dstLeft % groupPixels || srcPixelCount % groupPixels))
        return false;
    // Width in pixels that a row can hold: 5120 bytes of 10-bit YCbCr are 320 groups, so 1920
    // pixels.
    const uint64_t srcW = uint64_t(srcBpl / groupBytes) * groupPixels;
    const uint64_t dstW = uint64_t(dstBpl / groupBytes) * groupPixels;
    // Both left positions must lie inside their rows, or the subtractions that clip the width
    // would wrap.
    if (srcLeft >= srcW || dstLeft >= dstW)
        return false;

    uint64_t width = srcPixelCount;
    // For grouped formats all terms are multiples of the group, so the clipped width is too: 12
    // pixels from 1914 in a 1920-pixel row become 6.
    if (srcLeft + width > srcW)
        width = srcW - srcLeft;
    if (dstLeft + width > dstW)
        width = dstW - dstLeft;
    uint32_t lines = srcLineCount;
    // The top lines were checked against the raster heights at entry, so these differences are at
    // least 1.
    if (uint32_t(srcTop) + lines > srcLines)
        lines = srcLines - srcTop;
    if (uint32_t(dstTop) + lines > dstLines)
        lines = dstLines - dstTop;
    // An empty request with valid positions counts as success, not as a bad argument.
    if (lines == 0 || width == 0)
        return true;

    // Dividing before multiplying is exact because the width is whole groups: 12 pixels of 10-bit
    // YCbCr are 2 groups, 32 bytes.
    const size_t bytes = size_t(width / groupPixels * groupBytes);
    const size_t srcOffset = size_t(srcLeft) / groupPixels * groupBytes;
    const size_t dstOffset = size_t(dstLeft) / groupPixels * groupBytes;
    // Bytes outside the rectangle are left alone. memmove allows a row's source and destination
    // bytes to overlap, since only identical base pointers are refused above.
    for (uint32_t i = 0; i < lines; ++i)
        std::memmove(dst + size_t(dstTop + i) * dstBpl + dstOffset, src + size_t(srcTop + i) * srcBpl + srcOffset,
                     bytes);
    return true;
}
