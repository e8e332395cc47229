// Whole-raster helpers: single-colour lines and frames, black lines in a
// pixel format, the four quadrants of a raster, centring an RGBA image and
// copying a clipped rectangle between two rasters.
//
// Quadrants are numbered 0 top-left, 1 top-right, 2 bottom-left, 3
// bottom-right; each is half the rows and half the row bytes. None of the
// functions writes outside the rasters it is given. Stateless and thread-safe.
#pragma once

#include "kdr7lineconvert.h"
#include "kdr7types.h"

#include <cstdint>

// ---- unpacked 10-bit lines (2n components) and 8-bit lines (2n bytes)
void Make10BitBlackLine(uint16_t * components, uint32_t pixels);
void Make10BitWhiteLine(uint16_t * components, uint32_t pixels);
void Make10BitLine(uint16_t * components, uint16_t y, uint16_t cb, uint16_t cr, uint32_t pixels);
// 2vuy (Cb Y Cr Y) for KDR7_FBF_8BIT_YCBCR, Y Cb Y Cr for any other format.
void Make8BitBlackLine(uint8_t * line, uint32_t pixels, KDR7FrameBufferFormat format = KDR7_FBF_8BIT_YCBCR);
void Make8BitWhiteLine(uint8_t * line, uint32_t pixels, KDR7FrameBufferFormat format = KDR7_FBF_8BIT_YCBCR);
void Make8BitLine(uint8_t * line, uint8_t y, uint8_t cb, uint8_t cr, uint32_t pixels,
                  KDR7FrameBufferFormat format = KDR7_FBF_8BIT_YCBCR);

// ---- frame fills
// Packs one colour into every raster line (as v210 words) of the raster the
// standard, pixel format and VANC mode describe. False for a null base or a
// raster whose rows cannot hold a v210 line.
bool Fill10BitYCbCrVideoFrame(void * base, KDR7Standard standard, KDR7FrameBufferFormat format,
                              const YCbCr10BitPixel & colour, KDR7VANCMode vancMode = KDR7_VANCMODE_OFF);
// Writes one 8-bit colour line per raster line. False for a null base or a
// raster whose rows cannot hold the line.
bool Fill8BitYCbCrVideoFrame(void * base, KDR7Standard standard, KDR7FrameBufferFormat format,
                             const YCbCrPixel & colour, KDR7VANCMode vancMode = KDR7_VANCMODE_OFF);
// 2160 lines of 4096 (is4096) or 3840 pixels as one run of 8-bit lines.
void Fill4k8BitYCbCrVideoFrame(uint32_t * base, KDR7FrameBufferFormat format, const YCbCrPixel & colour, bool unused1,
                               bool is4096, bool unused2);

// Black in the pixel format (YCbCr studio black; RGB components 0 with opaque
// alpha) on the first lineCount lines. v210 lines get whole 16-byte groups,
// 8-bit YCbCr lines bytesPerLine / 2 pixels, the RGB formats whole pixels.
// False for a null base, zero sizes and other pixel formats.
bool SetRasterLinesBlack(KDR7FrameBufferFormat format, uint8_t * base, uint32_t bytesPerLine, uint16_t lineCount);

// ---- quadrants
// Copies quadrants 0, 1, 2, 3 of the source one after another into the
// destination (each height / 2 rows of rowBytes / 2 bytes).
void StackQuadrants(const uint8_t * source, uint32_t unused, uint32_t height, uint32_t rowBytes,
                    uint8_t * destination);
// Copies one quadrant of the source into consecutive destination rows; the
// right-hand quadrants start `shift` bytes further left (shift is limited to
// the quadrant's row bytes).
void CopyFromQuadrant(const uint8_t * source, uint32_t height, uint32_t rowBytes, uint32_t quadrant,
                      uint8_t * destination, uint32_t shift);
// The inverse: a quadrant image of rows x rowBytes into a destination of
// twice the rows and twice the row bytes.
void CopyToQuadrant(const uint8_t * source, uint32_t rows, uint32_t rowBytes, uint32_t quadrant,
                    uint8_t * destination, uint32_t shift);

// Centres a 4-byte-per-pixel image in a frame: zero padding where the frame is
// larger, the middle of the image where it is smaller.
void CopyRGBAImageToFrame(const uint8_t * source, uint32_t sourceWidth, uint32_t sourceHeight, uint8_t * destination,
                          uint32_t destinationWidth, uint32_t destinationHeight);

// Copies a rectangle of the source raster to a position in the destination
// raster of the same pixel format, clipped to both. False for bad arguments
// (null or identical rasters, zero sizes, positions outside the rasters,
// alignment the pixel format cannot address) and unsupported formats.
bool CopyRaster(KDR7FrameBufferFormat format, uint8_t * destination, uint32_t destinationBytesPerLine,
                uint16_t destinationLines, uint16_t destinationTopLine, uint16_t destinationLeftPixel,
                const uint8_t * source, uint32_t sourceBytesPerLine, uint16_t sourceLines, uint16_t sourceTopLine,
                uint16_t sourceLineCount, uint16_t sourceLeftPixel, uint16_t sourcePixelCount);
