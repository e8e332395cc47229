// Conversions of single raster lines between the card's frame-buffer pixel
// formats and the working forms of the SDK: 8-bit RGBAlphaPixel lines,
// unpacked 10-bit YCbCr component lines (one 16-bit value per component, in
// the order Cb0 Y0 Cr0 Y1 Cb2 Y2 ...) and 8-bit 2vuy lines; v210 packing
// and unpacking; and the byte length of a raster row.
//
// n is always the pixel count of the line. Functions returning bool return
// false and write nothing for a null pointer or n = 0. No function reads or
// writes past the data of n pixels: a v210 line of n pixels is
// ceil(2n / 3) words, whatever n is.
//
// Colour arithmetic is 16.16 fixed point, rounded half away from zero and
// clamped. All functions are stateless and thread-safe.
#pragma once

#include "kdr7types.h"

#include <cstdint>
#include <ostream>
#include <vector>

class KDR7Buffer;
class KDR7FormatDescriptor;

// 8-bit pixel in the memory order of KDR7_FBF_ARGB (blue, green, red, alpha).
struct RGBAlphaPixel {
    uint8_t Blue;
    uint8_t Green;
    uint8_t Red;
    uint8_t Alpha;
};

// 10-bit components (0..1023) in 16-bit fields.
struct RGBAlpha10BitPixel {
    uint16_t Blue;
    uint16_t Green;
    uint16_t Red;
    uint16_t Alpha;
};

// 16-bit components (0..65535).
struct RGBAlpha16BitPixel {
    uint16_t Blue;
    uint16_t Green;
    uint16_t Red;
    uint16_t Alpha;
};

struct YCbCrPixel {
    uint8_t cb;
    uint8_t y;
    uint8_t cr;
};

struct YCbCr10BitPixel {
    uint16_t cb;
    uint16_t y;
    uint16_t cr;
};

static_assert(sizeof(RGBAlphaPixel) == 4, "packed pixel");
static_assert(sizeof(RGBAlpha10BitPixel) == 8, "packed pixel");
static_assert(sizeof(YCbCr10BitPixel) == 6, "packed pixel");

// Number of v210 words holding the 2n components of n pixels.
inline uint32_t KDR7V210WordsForPixels(uint32_t pixels) { return static_cast<uint32_t>((2ull * pixels + 2) / 3); }

// ============================================================ row sizes

// Bytes of one raster row of that many pixels (0 for formats without a rule).
uint32_t CalcRowBytesForFormat(KDR7FrameBufferFormat format, uint32_t pixels);

// ====================================================== v210 pack/unpack

// v210 words -> 2n components (bits 0-9, 10-19, 20-29 of each word).
void UnPack10BitYCbCrBuffer(const uint32_t * words, uint16_t * components, uint32_t pixels);
void UnpackLine_10BitYUVto16BitYUV(const uint32_t * words, uint16_t * components, uint32_t pixels);
// 2n components -> v210 words: c0 + c1 << 10 + c2 << 20 (no masking, so a
// component above 1023 spills into the next field). The last word of a line
// whose component count is not a multiple of 3 has zeros in its unused fields.
void PackTo10BitYCbCrBuffer(const uint16_t * components, uint32_t * words, uint32_t pixels);
void PackLine_16BitYUVto10BitYUV(const uint16_t * components, uint32_t * words, uint32_t pixels);
// Packs the vector (at least 2n elements) into the words.
bool PackLine_UWordSequenceTo10BitYUV(const std::vector<uint16_t> & components, uint32_t * words, uint32_t pixels);
// Clears the vector; false for a null source or fewer than 6 pixels; else
// unpacks the (n / 6) x 4 words of the whole 6-pixel groups.
bool UnpackLine_10BitYUVtoUWordSequence(const void * source, std::vector<uint16_t> & components, uint32_t pixels);
// Clears the vector; unpacks one whole line pitch (padding words included) of
// a v210 raster row described by the descriptor.
bool UnpackLine_10BitYUVtoUWordSequence(const void * row, const KDR7FormatDescriptor & fd,
                                        std::vector<uint16_t> & components);
// Same for row `line` of plane 0 of a frame buffer.
bool UnpackLine_10BitYUVtoU16s(std::vector<uint16_t> & components, const KDR7Buffer & frameBuffer,
                               const KDR7FormatDescriptor & fd, uint16_t line);
// Packs groups of 12 components into row `line` of a v210 frame buffer, from
// the row's start, while 12 remain and until 2 x pixels per line are packed.
bool YUVComponentsTo10BitYUVPackedBuffer(const std::vector<uint16_t> & components, KDR7Buffer & frameBuffer,
                                         const KDR7FormatDescriptor & fd, uint16_t line);

// Fills 2n components with the pattern Cb, Y, Cr, Y.
void MakeUnPacked10BitYCbCrBuffer(uint16_t * components, uint16_t y, uint16_t cb, uint16_t cr, uint32_t pixels);
// Per pixel pair, overwrites the components whose keep bit is clear: bit 0
// luma (else 64), bit 1 Cb (else 512), bit 2 Cr (else 512); masks 7 and above
// leave the line unchanged.
void MaskUnPacked10BitYCbCrBuffer(uint16_t * components, uint16_t mask, uint32_t pixels);
void MaskYCbCrLine(uint16_t * components, uint16_t mask, uint32_t pixels);

// ================================================ from 8-bit sources

bool ConvertLine_2vuy_to_v210(const uint8_t * source, uint32_t * destination, uint32_t pixels);
bool ConvertLine_2vuy_to_yuy2(const uint8_t * source, uint16_t * destination, uint32_t pixels);
// Writes exactly 2n bytes (8-bit values from bits 2-9, 12-19, 22-29).
bool ConvertLine_v210_to_2vuy(const uint32_t * source, uint8_t * destination, uint32_t pixels);
// Appends 3 bytes per word until the vector holds at least 2n bytes.
bool ConvertLine_v210_to_2vuy(const uint32_t * source, std::vector<uint8_t> & destination, uint32_t pixels);
bool ConvertLine_8bitABGR_to_10bitABGR(const uint8_t * source, uint32_t * destination, uint32_t pixels);
bool ConvertLine_8bitABGR_to_10bitRGBDPX(const uint8_t * source, uint32_t * destination, uint32_t pixels);
bool ConvertLine_8bitABGR_to_10bitRGBDPXLE(const uint8_t * source, uint32_t * destination, uint32_t pixels);
bool ConvertLine_8bitABGR_to_24bitRGB(const uint8_t * source, uint8_t * destination, uint32_t pixels);
bool ConvertLine_8bitABGR_to_24bitBGR(const uint8_t * source, uint8_t * destination, uint32_t pixels);
// Writes only the high byte of each 16-bit component; pass a zeroed buffer.
bool ConvertLine_8bitABGR_to_48bitRGB(const uint8_t * source, uint16_t * destination, uint32_t pixels);

// ====================================================== RGB <-> YCbCr

// RGB to 4:2:2 (even pixels write Cb Y Cr, odd pixels Y); the output starts
// (startPixel rounded down to even) x 2 elements in. n <= 0 does nothing.
void ConvertLineToYCbCr422(const RGBAlphaPixel * source, uint8_t * destination, int pixels, int startPixel,
                           bool sdMatrix);
void ConvertLineToYCbCr422(const RGBAlphaPixel * source, uint16_t * destination, int pixels, int startPixel,
                           bool sdMatrix);

// YCbCr 4:2:2 to RGB. The odd pixel of a pair takes the mean of its pair's and
// the next pair's chroma (its own pair's on the last pair). smpteRange keeps
// studio range; otherwise the output is full range. Alpha is 0 unless
// alphaFromLuma, which puts the pair's first luma >> 2 into both pixels.
void ConvertLinetoRGB(const uint8_t * source2vuy, RGBAlphaPixel * destination, uint32_t pixels, bool sdMatrix,
                      bool smpteRange);
void ConvertLinetoRGB(const uint16_t * components, RGBAlphaPixel * destination, uint32_t pixels, bool sdMatrix,
                      bool smpteRange, bool alphaFromLuma);
void ConvertLineto10BitRGB(const uint16_t * components, RGBAlpha10BitPixel * destination, uint32_t pixels,
                           bool sdMatrix, bool smpteRange);
void ConvertLineto16BitRGB(const uint16_t * components, RGBAlpha16BitPixel * destination, uint32_t pixels,
                           bool sdMatrix, bool smpteRange);

// ============================================ reorderings and repackings

void ConvertRGBALineToRGB(RGBAlphaPixel * line, uint32_t pixels);  // in place to R G B bytes
void ConvertRGBALineToBGR(RGBAlphaPixel * line, uint32_t pixels);  // in place to B G R bytes
void ConvertARGBToRGB(const uint8_t * source, uint8_t * destination, uint32_t pixels);
void ConvertARGBToBGR(const uint8_t * source, uint8_t * destination, uint32_t pixels);
void Convert16BitARGBTo16BitRGBEx(const uint16_t * source, uint16_t * destination, uint32_t pixels);
void Convert16BitARGBTo16BitRGB(const RGBAlpha16BitPixel * source, uint16_t * destination, uint32_t pixels);
// Big-endian stream of the top 12 bits of red, green, blue (8 pixels = 36 bytes).
void Convert16BitARGBTo12BitRGBPacked(const RGBAlpha16BitPixel * source, uint8_t * destination, uint32_t pixels);
void ConvertARGBYCbCrToRGBA(uint8_t * line, uint32_t pixels);
void ConvertARGBYCbCrToABGR(uint8_t * line, uint32_t pixels);
void Convert8BitYCbCrToYUY2(uint8_t * line, uint32_t pixels);
void ConvertLineto8BitYCbCr(uint16_t * components, uint8_t * destination, uint32_t pixels);
void ConvertLineTo8BitYCbCr(const uint16_t * components, uint8_t * destination, uint32_t pixels);
void ConvertLineto10BitYCbCrA(const uint16_t * components, uint32_t * destination, uint32_t pixels);
void ConvertLineto10BitRGB(const RGBAlphaPixel * source, uint32_t * destination, uint32_t pixels);
void ConvertRGBLineto10BitRGB(const RGBAlphaPixel * source, RGBAlpha10BitPixel * destination, uint32_t pixels);
void PackRGB10BitFor10BitRGB(RGBAlpha10BitPixel * line, uint32_t pixels);
void PackRGB10BitFor10BitDPX(RGBAlpha10BitPixel * line, uint32_t pixels, bool bigEndian = true);
void PackRGB10BitFor10BitRGBPacked(RGBAlpha10BitPixel * line, uint32_t pixels);
void UnPack10BitDPXtoRGBAlpha10BitPixel(RGBAlpha10BitPixel * destination, const uint32_t * words, uint32_t pixels,
                                        bool bigEndian = true);
void UnPack10BitDPXtoForRP215withEndianSwap(uint16_t * destination, const uint32_t * words, uint32_t pixels);
void UnPack10BitDPXtoForRP215(uint16_t * destination, const uint32_t * words, uint32_t pixels);
void RePackLineDataForYCbCrDPX(uint32_t * words, uint32_t count);

// Converts an unpacked 10-bit YCbCr line into the pixel format at `destination`
// (BT.601 below 1280 pixels, BT.709 from 1280). The destination must hold the
// intermediate form: 8 bytes per pixel for the 16-bit RGB paths, 4 otherwise.
// Other pixel formats leave the destination untouched.
void ConvertUnpacked10BitYCbCrToPixelFormat(uint16_t * components, uint32_t * destination, uint32_t pixels,
                                            KDR7FrameBufferFormat format, bool smpteRange, bool alphaFromLuma);
