/*
 * Answers questions about pixel formats from one constant table indexed by format value, and
 * separately maps narrow rasters to their full-width counterparts. Object and static table queries
 * go through Row(), which range-checks the value before indexing, so a bad value reads as the
 * Unknown row. The raster functions do not read the table: they compare widths, heights and ratios
 * with fixed cases. Nothing here changes shared state, so the static calls need no set-up or
 * order.
 */
#include "system/zukpixelformat.h"

namespace {
// Code returned for formats that have none. Rows 47 to 62 hold 0 instead, so a caller testing for
// a missing code has to consider both values.
constexpr uint32_t kNone = 0x20202020;
}

// Row() uses the format value as the index, so rows must stay in enum order; an insertion in the
// middle would shift each later format. Four-character codes are not unique: rows 2, 10, 11 and 12
// share 0x32767579, so a code alone does not identify a format.
const ZUKPixelFormatEntry ZUKPixelFormatTable[ZUK_PixelFormat_Size] = {
    {0, kNone, 0, 0, 0, 0, 0, "Unknown"},
    {1, 0x76323130, 10, 0, 1, 1, 0, "10 Bit YCbCr"},
    {2, 0x32767579, 8, 0, 1, 1, 0, "8 Bit YCbCr"},
    {3, 0x62677241, 8, 0, 4, 1, 1, "8 Bit ARGB"},
    {4, 0x72676261, 8, 0, 4, 1, 1, "8 Bit RGBA"},
    {5, 0x31307262, 10, 0, 3, 1, 1, "10 Bit RGB"},
    {6, 0x59555932, 8, 0, 1, 1, 0, "8 Bit YCbCr Alternate"},
    {7, 0x61726742, 8, 0, 4, 1, 1, "8 Bit RGBA OpenGL"},
    {8, 0x5231306B, 10, 0, 3, 1, 1, "10 Bit RGB DPX"},
    {9, 0x64707832, 10, 0, 1, 1, 0, "10 Bit YCbCr DPX"},
    {10, 0x32767579, 8, 3, 1, 1, 0, "DVC Pro"},
    {11, 0x32767579, 8, 8, 1, 1, 0, "QRez"},
    {12, 0x32767579, 8, 6, 1, 1, 0, "HDV"},
    {13, 0x72676220, 8, 0, 3, 1, 1, "8 Bit RGB"},
    {14, 0x62677220, 8, 0, 3, 1, 1, "8 Bit BGR"},
    {15, kNone, 10, 0, 1, 1, 0, "10 Bit YCbCrA"},
    {16, 0x7231306B, 10, 0, 3, 1, 1, "10 Bit RGB DPX LE"},
    {17, kNone, 12, 0, 3, 1, 1, "RGB12"},
    {18, kNone, 12, 0, 3, 1, 1, "RGB12P"},
    {19, 0x6163706E, 8, 3, 1, 1, 0, "ProRes DVC Pro"},
    {20, 0x6163706E, 8, 6, 1, 1, 0, "ProRes HDV"},
    {21, kNone, 10, 0, 3, 1, 1, "RGB10Pack"},
    {22, kNone, 12, 0, 3, 1, 0, "12 Bit YCbCr444"},
    {23, kNone, 12, 0, 1, 1, 0, "12 Bit YCbCr422"},
    {24, 0x62343872, 16, 0, 3, 1, 1, "16 Bit RGB"},
    {25, kNone, 10, 0, 1, 1, 0, "10 Bit YCbCr 4K RQ"},
    {26, kNone, 10, 0, 5, 1, 1, "Bayer 10 Bit DPX LJ"},
    {27, kNone, 10, 0, 5, 1, 1, "Bayer 12 Bit DPX LJ"},
    {28, kNone, 10, 0, 5, 1, 1, "Bayer 10 Bit HS"},
    {29, kNone, 12, 0, 5, 1, 1, "Bayer 12 Bit HS"},
    {30, 0x43313273, 12, 0, 5, 1, 1, "Bayer 12 Bit Packed HS"},
    {31, 0x43313073, 10, 0, 5, 1, 1, "RAW 10 Bit"},
    {32, 0x43313068, 10, 0, 5, 1, 1, "RAW 10 Bit HS"},
    {33, kNone, 10, 0, 2, 3, 0, "10 Bit YCbCr 420 Packed 3-Plane"},
    {34, kNone, 10, 0, 1, 3, 0, "10 Bit YCbCr 422 Packed 3-Plane"},
    {35, kNone, 8, 0, 2, 3, 0, "8 Bit YCbCr 420 3-Plane"},
    {36, kNone, 8, 0, 1, 3, 0, "8 Bit YCbCr 422 3-Plane"},
    {37, 0x49343230, 8, 0, 2, 3, 0, "8 Bit YCbCr 420 3-Plane"},
    {38, 0x59343242, 8, 0, 1, 3, 0, "8 Bit YCbCr 422 3-Plane"},
    {39, 0x59330B0A, 10, 0, 2, 3, 0, "10 Bit YCbCr 420 Unpacked 3-Plane LE"},
    {40, 0x59330A0A, 10, 0, 1, 3, 0, "10 Bit YCbCr 422 Unpacked 3-Plane LE"},
    {41, 0x32593230, 10, 0, 2, 2, 0, "10 Bit YCbCr 420 Packed 2-Plane LE"},
    {42, 0x32593232, 10, 0, 1, 2, 0, "10 Bit YCbCr 422 Packed 2-Plane LE"},
    {43, 0x4E563132, 8, 0, 2, 2, 0, "8 Bit YCbCr 420 2-Plane"},
    {44, 0x4E563136, 8, 0, 1, 2, 0, "8 Bit YCbCr 422 2-Plane"},
    {45, 0x50303130, 10, 0, 2, 3, 0, "10 Bit YCbCr 420 Unpacked 2-Plane LE"},
    {46, 0x4E563230, 10, 0, 1, 3, 0, "10 Bit YCbCr 422 Unpacked 2-Plane LE"},
    // 47..62: valid values without a description.
    {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""},
    {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""},
    {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""},
    {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 0, ""},
};

const ZUKPixelFormatEntry& ZUKPixelFormat::Row(ZUK_PixelFormat value)
{
    // Index 0 stands in for values outside 1 to 62, such as -1 or 63, which therefore report bit
    // depth 0 and the name "Unknown".
    return ZUKPixelFormatTable[QueryIsValid(value) ? value : 0];
}

void ZUKPixelFormat::Set(ZUK_PixelFormat value)
{
    mValue = QueryIsValid(value) ? value : ZUK_PixelFormat_Unknown;
}

uint32_t ZUKPixelFormat::QueryFourCC() const { return Row(mValue).fourCC; }
const char* ZUKPixelFormat::QueryDisplayName() const { return Row(mValue).displayName; }
bool ZUKPixelFormat::QueryRgb() const { return Row(mValue).isRgb != 0; }
// The column may combine several bits, so test the result with a mask: DVC Pro yields 3, which is
// 1280To1920 (1) plus 960To1280 (2) and equals no single enumerator.
ZUKScaleType ZUKPixelFormat::QueryScaleType() const { return static_cast<ZUKScaleType>(Row(mValue).scaleType); }

bool ZUKPixelFormat::QueryIsValid(ZUK_PixelFormat value)
{
    // Unknown (0) counts as invalid, while 47 to 62 pass although they have no enumerator of their
    // own.
    return value >= 1 && value <= ZUK_PixelFormat_LastValid;
}

int32_t ZUKPixelFormat::QueryBitDepth(ZUK_PixelFormat value) { return Row(value).bitDepth; }
int32_t ZUKPixelFormat::QuerySubSampleType(ZUK_PixelFormat value) { return Row(value).subSampleType; }
int32_t ZUKPixelFormat::QueryPlaneCount(ZUK_PixelFormat value) { return Row(value).planeCount; }

bool ZUKPixelFormat::QueryFormatAtIndex(uint32_t index, ZUKPixelFormat& out)
{
    // Rejecting the index before the table read keeps index + 1 at 62 or below. On failure out
    // keeps its old value.
    if (index >= QueryNumberPossibleFormats())
        return false;
    // Row 0 is skipped, so index 0 yields format 1 and index 45 yields format 46.
    out.mValue = static_cast<ZUK_PixelFormat>(ZUKPixelFormatTable[index + 1].value);
    return true;
}

bool ZUKPixelFormat::QueryScaleType(int fullWidth, int scaledWidth, ZUK_PixelFormat& format, ZUKScaleType& scaleType)
{
    // The result is held locally so that format and scaleType stay untouched when the pair of
    // widths is not recognised.
    ZUKScaleType type;
    if (fullWidth == 1920 && scaledWidth == 1440)
        type = ZUK_ScaleType_1440To1920;
    else if (fullWidth == 1920 && scaledWidth == 1280)
        type = ZUK_ScaleType_1280To1920;
    else if (fullWidth == 1280 && scaledWidth == 960)
        type = ZUK_ScaleType_960To1280;
    else
        return false;
    format = ZUK_PixelFormat_8BitYCbCr;
    scaleType = type;
    return true;
}

bool ZUKPixelFormat::ConvertWidth(ZUKScaleType scaleType, int width, int& out)
{
    // Callers get the input width back when the function returns false, including for None and
    // QRez.
    out = width;
    switch (scaleType) {
    case ZUK_ScaleType_1280To1920:
        // The conversion works in both directions. The scale type has to settle the meaning of
        // 1280: here it is the narrow width and becomes 1920, while under 960To1280 it is the full
        // width and becomes 960.
        if (width == 1280) out = 1920;
        else if (width == 1920) out = 1280;
        else return false;
        return true;
    case ZUK_ScaleType_960To1280:
        if (width == 1280) out = 960;
        else if (width == 960) out = 1280;
        else return false;
        return true;
    case ZUK_ScaleType_1440To1920:
        if (width == 1440) out = 1920;
        else if (width == 1920) out = 1440;
        else return false;
        return true;
    default:
        return false;
    }
}

bool ZUKPixelFormat::ConvertAspect(ZUKScaleType scaleType, int h, int v, int& outH, int& outV)
{
    outH = h;
    outV = v;
    // Only a square ratio is converted; another one comes back unchanged with false.
    if (h != v)
        return false;
    switch (scaleType) {
    case ZUK_ScaleType_1280To1920:
        // The pixel ratio is full width over stored width: 1920 / 1280 is 3:2. Both cases below
        // reduce to 4:3, from 1280 / 960 and 1920 / 1440.
        outH = 3;
        outV = 2;
        return true;
    case ZUK_ScaleType_960To1280:
    case ZUK_ScaleType_1440To1920:
        outH = 4;
        outV = 3;
        return true;
    default:
        return false;
    }
}

int ZUKPixelFormat::QueryFullScaleWidth(int width, int height)
{
    // The height decides whether 1280 is a narrow raster: 1280x1080 widens to 1920, but 1280x720
    // is already full width and falls through unchanged.
    if ((width == 1280 || width == 1440) && height == 1080)
        return 1920;
    if (width == 960 && height == 720)
        return 1280;
    return width;
}

ZUK_PixelFormat ZUKPixelFormat::QueryScaledPixelFormat(int width, int height)
{
    // The formats chosen here agree with the scale bits in the table: DVC Pro carries the
    // 1280To1920 bit, and HDV carries both the 1440To1920 and 960To1280 bits.
    if (width == 1280 && height == 1080)
        return ZUK_PixelFormat_DVCPro;
    if ((width == 1440 && height == 1080) || (width == 960 && height == 720))
        return ZUK_PixelFormat_HDV;
    return ZUK_PixelFormat_Unknown;
}

bool ZUKPixelFormat::QueryIsScalable(uint32_t scaledWidth, uint32_t fullWidth, uint32_t aspectNumerator,
                                     uint32_t aspectDenominator, ZUK_PixelFormat* base, ZUK_PixelFormat* scaled)
{
    // Either output pointer may be null when the caller does not need that format.
    auto write = [&](ZUK_PixelFormat b, ZUK_PixelFormat s) {
        if (base)
            *base = b;
        if (scaled)
            *scaled = s;
    };
    // This test must precede the division below.
    if (aspectDenominator == 0) {
        write(ZUK_PixelFormat_Unknown, ZUK_PixelFormat_Unknown);
        return false;
    }
    // Square pixels need no scaling. This return skips write(), so base and scaled keep the
    // caller's values, unlike on the other false returns.
    if (aspectNumerator == aspectDenominator)
        return false;
    // Multiplying before dividing keeps the fraction: 1280 * 3 / 2 gives 1920, whereas 3 / 2 first
    // would truncate to 1 and give 1280.
    if (fullWidth == scaledWidth * aspectNumerator / aspectDenominator) {
        if (scaledWidth == 1280) {
            write(ZUK_PixelFormat_8BitYCbCr, ZUK_PixelFormat_DVCPro);
            return true;
        }
        if (scaledWidth == 1440 || scaledWidth == 960) {
            write(ZUK_PixelFormat_8BitYCbCr, ZUK_PixelFormat_HDV);
            return true;
        }
    }
    write(ZUK_PixelFormat_Unknown, ZUK_PixelFormat_Unknown);
    return false;
}
