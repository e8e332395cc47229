// Fitting a received NDI picture into the card's frame (NDI to SDI): a plain
// copy at equal size, otherwise the picture centred on black (pillarbox or
// letterbox) in the card's pixel layout, and the conversion of a picture with
// a key plane ("UYVA") to 8-bit ARGB through a process-wide lookup table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ndi_lib.h"
#include "system/zukpixelformat.h"

// One 8-bit ARGB pixel of the card's frame store, in memory order.
struct RGBAlphaPixel {
    uint8_t Blue;
    uint8_t Green;
    uint8_t Red;
    uint8_t Alpha;
};

// The YCbCr-to-RGBA table (256^3 entries, index Cb x 65536 + Y x 256 + Cr,
// studio-range BT.709). Filled once per process on first use; readers on other
// engines never see it rewritten.
const RGBAlphaPixel* YCbCrToRGBATable();
// The table's entry as computed (for tests of single values).
RGBAlphaPixel YCbCrToRGBA(uint8_t y, uint8_t cb, uint8_t cr);

// Fills `rows` rows of `width` pixels, `pitch` bytes apart, with black of the
// pixel format; false (nothing written) for a format without a layout.
bool SetBufferToBlack(ZUK_PixelFormat format, unsigned char* dst, unsigned pitch, unsigned rows, unsigned width);

// Centres the source in the destination on black. False for zero sizes or
// pitches, missing or identical buffers, a source larger than the destination,
// or a layout the routine cannot place; the black fill comes first, so a
// refused fit leaves a black picture.
bool CopyCenterAndPillar(NDIlib_FourCC_video_type_e code, const unsigned char* src, unsigned srcPitch,
                         unsigned srcHeight, unsigned srcWidth, unsigned char* dst, unsigned dstPitch,
                         unsigned dstHeight, unsigned dstWidth);
bool CenterAndPillar16BytesPer6Pixels(const unsigned char* src, unsigned srcPitch, unsigned srcHeight,
                                      unsigned srcWidth, unsigned char* dst, unsigned dstPitch, unsigned dstHeight,
                                      unsigned dstWidth);
bool CenterAndPillar4BytesPer2Pixels(const unsigned char* src, unsigned srcPitch, unsigned srcHeight,
                                     unsigned srcWidth, unsigned char* dst, unsigned dstPitch, unsigned dstHeight,
                                     unsigned dstWidth);
bool CenterAndPillar4BytesPerPixel(const unsigned char* src, unsigned srcPitch, unsigned srcHeight,
                                   unsigned srcWidth, unsigned char* dst, unsigned dstPitch, unsigned dstHeight,
                                   unsigned dstWidth);

// One row of `width` "UYVY" pixels and their key bytes to ARGB. Odd pixels take
// the mean of their pair's chroma and the next pair's; the row's last pair uses
// its own, so nothing outside the row is read.
void ConvertRowToRGBAlphaPixel(const unsigned char* yuv, const unsigned char* alpha, RGBAlphaPixel* out,
                               unsigned width);
// A key picture ("UYVA": YCbCr rows `yuvStride` apart, key rows `alphaStride`
// apart) to ARGB, row by row, centred on black in a destination of `dstWidth`
// x `dstHeight` pixels `dstPitch` bytes apart. With two fields (field2 given)
// field 1 gives the even and field 2 the odd destination rows, each field
// `srcHeight` rows high. False for zero sizes, missing buffers or a source
// larger than the destination.
bool ConvertKeyPicture(const unsigned char* yuv, unsigned yuvStride, const unsigned char* alpha,
                       unsigned alphaStride, unsigned srcWidth, unsigned srcHeight, unsigned char* dst,
                       unsigned dstPitch, unsigned dstWidth, unsigned dstHeight);
bool ConvertKeyFields(const unsigned char* yuv1, const unsigned char* alpha1, const unsigned char* yuv2,
                      const unsigned char* alpha2, unsigned yuvStride, unsigned alphaStride, unsigned srcWidth,
                      unsigned fieldHeight, unsigned char* dst, unsigned dstPitch, unsigned dstWidth,
                      unsigned dstHeight);

// `count` "UYVY" pixels read as one run, with their key bytes, written one
// after another from `out` (a picture whose rows are exactly as wide as the
// frame's). The run's last pair takes its own chroma.
void ConvertFrameToRGBAlphaPixel(const unsigned char* yuv, const unsigned char* alpha, RGBAlphaPixel* out,
                                 unsigned count);
// Two fields of `height` rows of `width` pixels each, rows and key bytes read
// one after another, into 2 x `height` rows of `width` pixels: field 1 the
// even rows, field 2 the odd ones.
void ConvertFieldsToRGBAlphaPixel(const unsigned char* yuv1, const unsigned char* alpha1, const unsigned char* yuv2,
                                  const unsigned char* alpha2, RGBAlphaPixel* out, unsigned width, unsigned height);

// Byte address buffer + a x b + c x d (a row and a byte offset of a "2vuy"
// picture).
inline unsigned char* GetReadAddress2vuy(unsigned char* buffer, unsigned a, unsigned b, unsigned c, unsigned d)
{
    return buffer + size_t(a) * b + size_t(c) * d;
}
inline unsigned char* GetWriteAddress2vuy(unsigned char* buffer, unsigned a, unsigned b, unsigned c, unsigned d)
{
    return buffer + size_t(a) * b + size_t(c) * d;
}

// Size of a picture scaled to fit a frame, keeping its aspect: factor
// min(dstW / srcW, dstH / srcH), each side rounded half away from zero and
// made even. False for a zero size.
bool FitScaledSize(unsigned srcWidth, unsigned srcHeight, unsigned dstWidth, unsigned dstHeight, unsigned& width,
                   unsigned& height);
