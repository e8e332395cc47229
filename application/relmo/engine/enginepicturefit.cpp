/*
 * Places a picture inside a larger frame, either by copying its bytes unchanged or by converting
 * YCbCr with a separate key plane to 8-bit ARGB. On the copy path CopyCenterAndPillar picks a
 * routine by pixel layout; that routine blacks the destination, works out an offset the layout
 * allows and leaves the row copies to one shared helper. On the key path rows go through
 * convertPairs, which looks colours up in a table built on first use and then puts in the key byte
 * as alpha. The table is the only state shared between threads; the scratch line for black is per
 * thread. The black fill has to come before the picture is written, since it covers the whole
 * frame.
 */
#include "enginepicturefit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "fourcc.h"
#include "streamscolor.h"

namespace {

uint8_t clampByte(double v)
{
    // Clamping comes before the cast because converting an out-of-range double to uint8_t is
    // undefined. The cast truncates, so 128.46 gives 128.
    if (v < 0.0)
        return 0;
    if (v > 255.0)
        return 255;
    return uint8_t(v);
}

// Guards the one fill of gTable. The pointer is set before the entries are computed, so readers
// must come through YCbCrToRGBATable, which waits for the fill to end.
std::once_flag gTableOnce;
std::unique_ptr<RGBAlphaPixel[]> gTable;

void fillTable()
{
    // About 16.8 million entries of 4 bytes, 64 MiB, kept until the process ends.
    gTable.reset(new RGBAlphaPixel[size_t(256) * 256 * 256]);
    RGBAlphaPixel* p = gTable.get();
    // The loop nesting is the index formula: Cb outermost, then Y, then Cr, so p reaches entry Cb
    // * 65536 + Y * 256 + Cr in step. Reordering the loops would break the lookups in
    // convertPairs.
    for (int cb = 0; cb < 256; ++cb)
        for (int y = 0; y < 256; ++y)
            for (int cr = 0; cr < 256; ++cr)
                *p++ = YCbCrToRGBA(uint8_t(y), uint8_t(cb), uint8_t(cr));
}

// Common scheme of the three centring routines.
bool centre(const unsigned char* src, unsigned srcPitch, unsigned srcHeight, unsigned rowBytes, unsigned char* dst,
            unsigned dstPitch, unsigned dstHeight, unsigned xBytes, unsigned y)
{
    // Refuses a row that would run past the pitch into the next one.
    if (xBytes + rowBytes > dstPitch)
        return false;
    // Needs y <= dstHeight, or the unsigned subtraction wraps. Callers pass half the height
    // difference after checking that the source is no taller than the destination.
    const unsigned rows = std::min(srcHeight, dstHeight - y);
    for (unsigned r = 0; r < rows; ++r)
        std::memcpy(dst + size_t(y + r) * dstPitch + xBytes, src + size_t(r) * srcPitch, rowBytes);
    return true;
}

} // namespace

RGBAlphaPixel YCbCrToRGBA(uint8_t y, uint8_t cb, uint8_t cr)
{
    // Y 16 with neutral chroma 128 gives 0 in each colour; Y 235 gives 1.167786 * 219 = 255.7,
    // which clampByte cuts to 255.
    const double yy = 1.167786 * (double(y) - 16.0);
    const double dcb = double(cb) - 128.0;
    const double dcr = double(cr) - 128.0;
    RGBAlphaPixel px;
    px.Red = clampByte(yy + 1.797974 * dcr);
    px.Green = clampByte(yy - 0.213898 * dcb - 0.5345151 * dcr);
    px.Blue = clampByte(yy + 2.118591 * dcb);
    // Alpha stays 0 in the table; convertPairs overwrites it in its copy of the entry with the
    // pixel's key byte.
    px.Alpha = 0;
    return px;
}

const RGBAlphaPixel* YCbCrToRGBATable()
{
    // Threads arriving during the first fill block here until it is complete. If the allocation
    // throws, the flag stays unset and the next call tries again.
    std::call_once(gTableOnce, fillTable);
    return gTable.get();
}

bool SetBufferToBlack(ZUK_PixelFormat format, unsigned char* dst, unsigned pitch, unsigned rows, unsigned width)
{
    const StreamsFourcc code(format);
    if (!dst || format == ZUK_PixelFormat_Unknown || !code.QueryIsRecognized() || !code.QueryVideo())
        return false;
    // An empty area counts as success, but only after the pointer and format have been accepted.
    if (rows == 0 || width == 0)
        return true;
    const size_t lineSize = code.QueryBufferSize(width);
    // Safer: a line longer than the pitch is cut to it, so no row writes into the next or past the last.
    const size_t copy = std::min<size_t>(lineSize, pitch);
    // The line is built in place when it fits the pitch; otherwise in a
    // per-thread scratch line kept for the next call.
    if (lineSize <= pitch) {
        code.BuildScan(dst, int(width), StreamsColor());
    } else {
        // Only ever grows, so a thread allocates again only for a longer line than it has had
        // before.
        thread_local std::vector<unsigned char> scratch;
        if (scratch.size() < lineSize)
            scratch.resize(lineSize);
        code.BuildScan(scratch.data(), int(width), StreamsColor());
        std::memcpy(dst, scratch.data(), copy);
    }
    // Row 0 is the model for the others, so the format's line is built once. Bytes between the
    // line's end and the pitch are not copied.
    for (unsigned r = 1; r < rows; ++r)
        std::memcpy(dst + size_t(r) * pitch, dst, copy);
    return true;
}

bool CenterAndPillar16BytesPer6Pixels(const unsigned char* src, unsigned srcPitch, unsigned srcHeight,
                                      unsigned srcWidth, unsigned char* dst, unsigned dstPitch, unsigned dstHeight,
                                      unsigned dstWidth)
{
    SetBufferToBlack(ZUK_PixelFormat_10BitYCbCr, dst, dstPitch, dstHeight, dstWidth);
    if (dstWidth < srcWidth || dstHeight < srcHeight)
        return false;
    if (srcPitch % 16 || dstPitch % 16 || srcWidth % 6)
        return false;
    // Six pixels share one 16-byte group, so the offset is rounded down to a whole group. For 1434
    // pixels in 1920, 243 becomes 240, which is byte 640.
    const unsigned x = (dstWidth - srcWidth) / 2 / 6 * 6;
    // Compares with the pixels the pitch can hold in whole groups: 5120 bytes hold 1920.
    if (x >= dstPitch / 16 * 6)
        return false;
    return centre(src, srcPitch, srcHeight, srcWidth * 16 / 6, dst, dstPitch,
                  dstHeight, x * 16 / 6, (dstHeight - srcHeight) / 2);
}

bool CenterAndPillar4BytesPer2Pixels(const unsigned char* src, unsigned srcPitch, unsigned srcHeight,
                                     unsigned srcWidth, unsigned char* dst, unsigned dstPitch, unsigned dstHeight,
                                     unsigned dstWidth)
{
    SetBufferToBlack(ZUK_PixelFormat_8BitYCbCr, dst, dstPitch, dstHeight, dstWidth);
    if (dstWidth < srcWidth || dstHeight < srcHeight)
        return false;
    // Two pixels share one Cb and one Cr byte, so an odd offset would put Cb bytes where Cr
    // belongs. For 1278 pixels in 1920, 321 becomes 320, byte 640.
    const unsigned x = (dstWidth - srcWidth) / 2 & ~1u;
    if (x >= dstPitch / 2)
        return false;
    return centre(src, srcPitch, srcHeight, srcWidth * 2, dst, dstPitch, dstHeight,
                  2 * x, (dstHeight - srcHeight) / 2);
}

bool CenterAndPillar4BytesPerPixel(const unsigned char* src, unsigned srcPitch, unsigned srcHeight,
                                   unsigned srcWidth, unsigned char* dst, unsigned dstPitch, unsigned dstHeight,
                                   unsigned dstWidth)
{
    SetBufferToBlack(ZUK_PixelFormat_8BitARGB, dst, dstPitch, dstHeight, dstWidth);
    if (dstWidth < srcWidth || dstHeight < srcHeight)
        return false;
    if (srcPitch % 4 || dstPitch % 4)
        return false;
    // Each pixel stands alone in 4 bytes, so no rounding is needed: 1280 in 1920 starts at pixel
    // 320, byte 1280.
    const unsigned x = (dstWidth - srcWidth) / 2;
    if (x >= dstPitch / 4)
        return false;
    return centre(src, srcPitch, srcHeight, srcWidth * 4, dst, dstPitch, dstHeight,
                  4 * x, (dstHeight - srcHeight) / 2);
}

bool CopyCenterAndPillar(NDIlib_FourCC_video_type_e code, const unsigned char* src, unsigned srcPitch,
                         unsigned srcHeight, unsigned srcWidth, unsigned char* dst, unsigned dstPitch,
                         unsigned dstHeight, unsigned dstWidth)
{
    // A refusal here, or an unlisted code below, happens before the black fill and leaves the
    // destination as it was. With src equal to dst the fill would wipe the picture before it was
    // copied.
    if (!dstHeight || !srcHeight || !srcPitch || !dstPitch || !src || !dst || src == dst)
        return false;
    switch (code) {
    case NDIlib_FourCC_video_type_P216:
        return CenterAndPillar16BytesPer6Pixels(src, srcPitch, srcHeight, srcWidth, dst, dstPitch, dstHeight,
                                                dstWidth);
    case NDIlib_FourCC_video_type_UYVY:
    // Only the YCbCr rows are copied here; the key of a UYVA picture is carried by the ConvertKey
    // functions.
    case NDIlib_FourCC_video_type_UYVA:
        return CenterAndPillar4BytesPer2Pixels(src, srcPitch, srcHeight, srcWidth, dst, dstPitch, dstHeight,
                                               dstWidth);
    case NDIlib_FourCC_video_type_BGRA:
    case NDIlib_FourCC_video_type_BGRX:
    case NDIlib_FourCC_video_type_RGBA:
    case NDIlib_FourCC_video_type_RGBX:
        return CenterAndPillar4BytesPerPixel(src, srcPitch, srcHeight, srcWidth, dst, dstPitch, dstHeight,
                                             dstWidth);
    default:
        return false;
    }
}

namespace {

// Pixels of one row; the last pair interpolates with the pair that follows
// it in memory only when `nextFollows` (the next row of the same run).
void convertPairs(const unsigned char* yuv, const unsigned char* alpha, RGBAlphaPixel* out, unsigned width,
                  bool nextFollows)
{
    const RGBAlphaPixel* table = YCbCrToRGBATable();
    const unsigned pairs = width / 2;
    for (unsigned k = 0; k < pairs; ++k) {
        const unsigned char* p = yuv + 4 * k;
        const unsigned u = p[0], y0 = p[1], v = p[2], y1 = p[3];
        // Without a following pair, p[4] and p[6] may lie outside the buffer, so the pair's own
        // chroma stands in for them. A caller passing nextFollows must guarantee those bytes are
        // readable.
        const bool last = k + 1 == pairs && !nextFollows;
        const unsigned u2 = last ? u : p[4];
        const unsigned v2 = last ? v : p[6];
        RGBAlphaPixel a = table[size_t(u) * 65536 + y0 * 256 + v];
        // The second pixel lies between two chroma samples and takes their mean, rounded down: Cb
        // 100 and 103 give 101. The first pixel sits on its sample and uses it as is.
        RGBAlphaPixel b = table[size_t((u + u2) / 2) * 65536 + y1 * 256 + (v + v2) / 2];
        a.Alpha = alpha[2 * k];
        b.Alpha = alpha[2 * k + 1];
        out[2 * k] = a;
        out[2 * k + 1] = b;
    }
    if (width & 1) {
        // A lone last pixel of an odd row has a chroma pair of its own.
        const unsigned char* p = yuv + 4 * pairs;
        // In a row of 5 pixels this reads bytes 8 to 10 as Cb, Y and Cr, with the key at alpha[4].
        RGBAlphaPixel a = table[size_t(p[0]) * 65536 + p[1] * 256 + p[2]];
        a.Alpha = alpha[width - 1];
        out[width - 1] = a;
    }
}

} // namespace

void ConvertRowToRGBAlphaPixel(const unsigned char* yuv, const unsigned char* alpha, RGBAlphaPixel* out,
                               unsigned width)
{
    convertPairs(yuv, alpha, out, width, false);
}

// Treats the whole picture as one long row, so the last pair of a picture row averages its chroma
// with the first pair of the next. Null buffers are ignored silently.
void ConvertFrameToRGBAlphaPixel(const unsigned char* yuv, const unsigned char* alpha, RGBAlphaPixel* out,
                                 unsigned count)
{
    if (yuv && alpha && out)
        ConvertRowToRGBAlphaPixel(yuv, alpha, out, count);
}

void ConvertFieldsToRGBAlphaPixel(const unsigned char* yuv1, const unsigned char* alpha1, const unsigned char* yuv2,
                                  const unsigned char* alpha2, RGBAlphaPixel* out, unsigned width, unsigned height)
{
    if (!yuv1 || !alpha1 || !yuv2 || !alpha2 || !out)
        return;
    // Each field is one run of bytes: a row's last pair takes the mean with
    // the next row's first pair of the same field; the field's last pair,
    // with nothing of the field after it, takes its own chroma.
    for (unsigned r = 0; r < height; ++r) {
        // True only if another row of this field follows and the row ends on a whole pair.
        const bool next = r + 1 < height && width % 2 == 0;
        convertPairs(yuv1 + size_t(r) * width * 2, alpha1 + size_t(r) * width, out + size_t(2 * r) * width, width,
                     next);
        convertPairs(yuv2 + size_t(r) * width * 2, alpha2 + size_t(r) * width, out + size_t(2 * r + 1) * width, width,
                     next);
    }
}

namespace {

// Sets x and y only on success. Both are in pixels and rows, and x may be odd because ARGB pixels
// share nothing.
bool keyGeometry(unsigned srcWidth, unsigned rows, unsigned dstPitch, unsigned dstWidth, unsigned dstHeight,
                 unsigned& x, unsigned& y)
{
    if (!srcWidth || !rows || !dstWidth || !dstHeight || srcWidth > dstWidth || rows > dstHeight ||
        dstPitch < dstWidth * 4)
        return false;
    x = (dstWidth - srcWidth) / 2;
    y = (dstHeight - rows) / 2;
    return true;
}

} // namespace

bool ConvertKeyPicture(const unsigned char* yuv, unsigned yuvStride, const unsigned char* alpha,
                       unsigned alphaStride, unsigned srcWidth, unsigned srcHeight, unsigned char* dst,
                       unsigned dstPitch, unsigned dstWidth, unsigned dstHeight)
{
    unsigned x = 0, y = 0;
    if (!yuv || !alpha || !dst || !keyGeometry(srcWidth, srcHeight, dstPitch, dstWidth, dstHeight, x, y))
        return false;
    // At equal size every pixel is overwritten by the conversion, so the fill is skipped.
    if (srcWidth != dstWidth || srcHeight != dstHeight)
        SetBufferToBlack(ZUK_PixelFormat_8BitARGB, dst, dstPitch, dstHeight, dstWidth);
    for (unsigned r = 0; r < srcHeight; ++r) {
        // The row step is in bytes and the column step in pixels, so x is added after the cast.
        auto* out = reinterpret_cast<RGBAlphaPixel*>(dst + size_t(y + r) * dstPitch) + x;
        ConvertRowToRGBAlphaPixel(yuv + size_t(r) * yuvStride, alpha + size_t(r) * alphaStride, out, srcWidth);
    }
    return true;
}

bool ConvertKeyFields(const unsigned char* yuv1, const unsigned char* alpha1, const unsigned char* yuv2,
                      const unsigned char* alpha2, unsigned yuvStride, unsigned alphaStride, unsigned srcWidth,
                      unsigned fieldHeight, unsigned char* dst, unsigned dstPitch, unsigned dstWidth,
                      unsigned dstHeight)
{
    unsigned x = 0, y = 0;
    if (!yuv1 || !alpha1 || !yuv2 || !alpha2 || !dst ||
        !keyGeometry(srcWidth, fieldHeight * 2, dstPitch, dstWidth, dstHeight, x, y))
        return false;
    // Two fields of 243 rows in 1080 give 297, lowered to 296. An odd start would swap the fields'
    // lines; rounding down keeps the last row inside the frame.
    y &= ~1u;  // keep field 1 on even rows
    if (srcWidth != dstWidth || fieldHeight * 2 != dstHeight)
        SetBufferToBlack(ZUK_PixelFormat_8BitARGB, dst, dstPitch, dstHeight, dstWidth);
    for (unsigned r = 0; r < fieldHeight; ++r) {
        auto* even = reinterpret_cast<RGBAlphaPixel*>(dst + size_t(y + 2 * r) * dstPitch) + x;
        auto* odd = reinterpret_cast<RGBAlphaPixel*>(dst + size_t(y + 2 * r + 1) * dstPitch) + x;
        ConvertRowToRGBAlphaPixel(yuv1 + size_t(r) * yuvStride, alpha1 + size_t(r) * alphaStride, even, srcWidth);
        ConvertRowToRGBAlphaPixel(yuv2 + size_t(r) * yuvStride, alpha2 + size_t(r) * alphaStride, odd, srcWidth);
    }
    return true;
}

bool FitScaledSize(unsigned srcWidth, unsigned srcHeight, unsigned dstWidth, unsigned dstHeight, unsigned& width,
                   unsigned& height)
{
    if (!srcWidth || !srcHeight || !dstWidth || !dstHeight)
        return false;
    // The smaller ratio makes both sides fit: 1280 x 720 into 720 x 576 takes 0.5625, not 0.8,
    // giving 720 x 405 and, once even, 720 x 404.
    const double factor = std::min(double(dstWidth) / double(srcWidth), double(dstHeight) / double(srcHeight));
    width = unsigned(std::lround(double(srcWidth) * factor));
    height = unsigned(std::lround(double(srcHeight) * factor));
    width -= width & 1u;
    height -= height & 1u;
    // A very flat or narrow picture can shrink to 0 on one side: 1920 x 2 into 192 x 108 gives
    // height 0 and false, with width and height already written.
    return width && height;
}
