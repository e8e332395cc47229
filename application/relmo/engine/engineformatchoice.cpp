/*
 * Turns the description of an NDI picture into the formats its output needs. The free functions
 * keep no state: the searches walk the KDR7 format numbers upwards, so the lowest matching number
 * wins, and the framework side works from ZUKVideoFormatTable. EngineFormatChoice::update runs
 * them in a fixed order, card format first, then the source format it maps to, then output and
 * conversion mode, which both depend on the source. An unknown format is an ordinary value that
 * passes down this chain, not an error.
 */
#include "engineformatchoice.h"

#include <cstring>

#include "engine.h"
#include "kdr7sdkutils.h"
#include "kdr7utils.h"
#include "videoformatkdr7.h"

namespace EngineFormat {

namespace {

// Inclusive end of the searches, which therefore loop with <=.
constexpr int kLastFormat = 414;

bool interlacedTransport(KDR7VideoFormat f)
{
    return !IsProgressiveTransport(f);
}

// Rate and transport scan have to match exactly and PSF formats are turned away, so a "closest"
// format can differ from the picture in raster but not in timing.
bool candidate(int value, KDR7FrameRate rate, bool interlaced)
{
    const KDR7VideoFormat f = KDR7VideoFormat(value);
    return GetKDR7FrameRateFromVideoFormat(f) == rate && interlacedTransport(f) == interlaced && !IsPSF(f);
}

} // namespace

bool IsExcluded(KDR7VideoFormat format)
{
    const int v = int(format);
    return (v >= 18 && v <= 20) || (v >= 117 && v <= 121) || (v >= 213 && v <= 215) || (v >= 267 && v <= 271) ||
           (v >= 300 && v <= 307) || (v >= 358 && v <= 360) || (v >= 410 && v <= 414);
}

bool IsHDAndSDGroup(KDR7VideoFormat format)
{
    const int v = int(format);
    return (v >= 1 && v <= 30) || (v >= 32 && v <= 37) || (v >= 110 && v <= 121);
}

// Both dimensions have to be equal. Of several formats with the same raster the lowest number is
// returned, and KDR7_FORMAT_UNKNOWN when there is none.
KDR7VideoFormat GetExactVideoFormat(KDR7FrameRate rate, unsigned short height, unsigned short width,
                                    bool interlaced, bool hdGroup)
{
    for (int v = 1; v <= kLastFormat; ++v) {
        const KDR7VideoFormat f = KDR7VideoFormat(v);
        if (IsExcluded(f) || IsHDAndSDGroup(f) != hdGroup || !candidate(v, rate, interlaced))
            continue;
        if (GetDisplayHeight(f) == height && GetDisplayWidth(f) == width)
            return f;
    }
    return KDR7_FORMAT_UNKNOWN;
}

// Never answers a format smaller than the picture in either dimension, so the picture can be
// centred in it without cropping. Without an exact match it takes the first format that is large
// enough by number, which need not be the smallest one.
KDR7VideoFormat GetClosestVideoFormat(KDR7FrameRate rate, unsigned short height, unsigned short width,
                                      bool interlaced, bool hdGroup)
{
    const KDR7VideoFormat exact = GetExactVideoFormat(rate, height, width, interlaced, hdGroup);
    if (exact != KDR7_FORMAT_UNKNOWN)
        return exact;
    auto bigEnough = [&](KDR7VideoFormat f) { return GetDisplayHeight(f) >= height && GetDisplayWidth(f) >= width; };
    if (hdGroup) {
        // Formats 32 to 37 are tried ahead of the general walk, which would reach 1 to 30 first.
        // None of them is in an excluded range, so that test is not needed here.
        for (int v = 32; v <= 37; ++v)
            if (candidate(v, rate, interlaced) && bigEnough(KDR7VideoFormat(v)))
                return KDR7VideoFormat(v);
    }
    for (int v = 1; v <= kLastFormat; ++v) {
        const KDR7VideoFormat f = KDR7VideoFormat(v);
        // For the HD/SD group this leaves 1-17, 21-30, 32-37 and 110-116.
        if (IsExcluded(f) || IsHDAndSDGroup(f) != hdGroup || !candidate(v, rate, interlaced))
            continue;
        if (bigEnough(f))
            return f;
    }
    return KDR7_FORMAT_UNKNOWN;
}

KDR7VideoFormat Kdr7VideoFormatFromNdiFrame(const NDIlib_video_frame_v2_t& frame, int32_t engineType)
{
    if (frame.FourCC != NDIlib_FourCC_video_type_UYVY && frame.FourCC != NDIlib_FourCC_video_type_UYVA &&
        frame.FourCC != NDIlib_FourCC_video_type_BGRA)
        return KDR7_FORMAT_UNKNOWN;
    // The search takes 16-bit sizes. Height is limited to 0x7fff because a field's height is
    // doubled below: 32767 * 2 = 65534 still fits.
    if (frame.xres <= 0 || frame.yres <= 0 || frame.xres > 0xffff || frame.yres > 0x7fff)
        return KDR7_FORMAT_UNKNOWN;
    const bool field = frame.frame_format_type == NDIlib_frame_format_type_field_0 ||
                       frame.frame_format_type == NDIlib_frame_format_type_field_1;
    // A single field of 540 lines is searched as a picture of 1080 lines.
    const int height = field ? frame.yres * 2 : frame.yres;
    const bool interlaced = frame.frame_format_type != NDIlib_frame_format_type_progressive;
    return GetClosestVideoFormat(kdr7FrameRate(frame), (unsigned short)height, (unsigned short)frame.xres, interlaced,
                                 engineType != 2);
}

bool IsFractionalFormat(ZUK_VideoFormat format)
{
    if (format <= ZUK_VideoFormat_Unknown || format >= ZUK_VideoFormat_Size)
        return false;
    return ZUKVideoFormatTable[format].rateDenominator == 1001;
}

// Matched by display name, so the spelling here has to equal the table's exactly; a renamed table
// entry would no longer count as PAL.
bool IsPALFormat(ZUK_VideoFormat format)
{
    static const char* const kPal[] = {"625sf25", "625i25",  "720p25",     "720p50",  "1080i25", "1080sf25",
                                       "1080p25", "1080p50", "2Ksf25",     "2Kp25",   "2Kp50",   "2K1556sf25",
                                       "UHDsf25", "UHDp25",  "UHDp50",     "4Ksf25",  "4Kp25",   "4Kp50"};
    if (format <= ZUK_VideoFormat_Unknown || format >= ZUK_VideoFormat_Size)
        return false;
    const char* name = ZUKVideoFormatTable[format].displayName;
    for (const char* p : kPal)
        if (std::strcmp(p, name) == 0)
            return true;
    return false;
}

namespace {

// Looks for the same raster, scan, PSF flag and rate numerator with the other denominator, for
// example 30000/1001 to 30000/1000. Unknown when the table has no such partner.
ZUK_VideoFormat sibling(ZUK_VideoFormat format, int denominator)
{
    if (format <= ZUK_VideoFormat_Unknown || format >= ZUK_VideoFormat_Size)
        return ZUK_VideoFormat_Unknown;
    const ZUKVideoFormatEntry& a = ZUKVideoFormatTable[format];
    for (int v = 1; v < ZUK_VideoFormat_Size; ++v) {
        const ZUKVideoFormatEntry& b = ZUKVideoFormatTable[v];
        if (b.width == a.width && b.height == a.height && b.scan == a.scan && b.isPSF == a.isPSF &&
            b.rateNumerator == a.rateNumerator && b.rateDenominator == denominator)
            return ZUK_VideoFormat(v);
    }
    return ZUK_VideoFormat_Unknown;
}

} // namespace

ZUK_VideoFormat ClosestNonFractional(ZUK_VideoFormat format)
{
    return sibling(format, 1000);
}

ZUK_VideoFormat ClosestFractional(ZUK_VideoFormat format)
{
    return sibling(format, 1001);
}

// PAL and NTSC families are never converted into each other: a PAL source goes out under the PAL
// rate type alone, and other sources under the two NTSC types alone.
ZUK_VideoFormat SDIVideoFormat(ZUK_VideoFormat source, int32_t rateType)
{
    if (source <= ZUK_VideoFormat_Unknown || source >= ZUK_VideoFormat_Size)
        return ZUK_VideoFormat_Unknown;
    if (rateType == kRatePal)
        return IsPALFormat(source) ? source : ZUK_VideoFormat_Unknown;
    if (IsPALFormat(source))
        return ZUK_VideoFormat_Unknown;
    if (rateType == kRateNtscInteger && IsFractionalFormat(source))
        return ClosestNonFractional(source);
    if (rateType == kRateNtscFractional && !IsFractionalFormat(source))
        return ClosestFractional(source);
    return source;
}

int GetFracConvertMode(ZUK_VideoFormat source, int32_t rateType)
{
    if (rateType == kRateNtscInteger && IsFractionalFormat(source))
        return 1;
    // The range is tested here because IsFractionalFormat also answers false for an unknown
    // format, which would otherwise pass as an integer rate.
    if (rateType == kRateNtscFractional && source > ZUK_VideoFormat_Unknown && source < ZUK_VideoFormat_Size &&
        !IsFractionalFormat(source) && !IsPALFormat(source))
        return 2;
    return 0;
}

ZUK_VideoFormat DefaultOutputFormat(int32_t rateType)
{
    switch (rateType) {
    case kRatePal:
        return ZUK_VideoFormat_1080i25;
    case kRateNtscFractional:
        return ZUK_VideoFormat_1080i2997;
    default:
        return ZUK_VideoFormat_1080i30;
    }
}

ZUK_PixelFormat SourcePixelFormat(NDIlib_FourCC_video_type_e code, int32_t engineType)
{
    // The engine type is tested before the code, so in type 1 a UYVA picture gets the ARGB format
    // too.
    if (engineType == 1 || code == NDIlib_FourCC_video_type_BGRA)
        return ZUK_PixelFormat_8BitARGB;
    if (code == NDIlib_FourCC_video_type_UYVY)
        return ZUK_PixelFormat_8BitYCbCr;
    if (code == NDIlib_FourCC_video_type_P216)
        return ZUK_PixelFormat_10BitYCbCr;
    return ZUK_PixelFormat_Unknown;
}

} // namespace EngineFormat

// The stored description may stay, since update does not compare it while mValid is false. The
// count of computations runs on.
void EngineFormatChoice::reset()
{
    mValid = false;
    mResult = Result();
}

// True means that the search ran, not that the result differs from the one before.
bool EngineFormatChoice::update(const NDIlib_video_frame_v2_t& frame, int32_t engineType, int32_t rateType)
{
    if (mValid && mFourcc == uint32_t(frame.FourCC) && mWidth == frame.xres && mHeight == frame.yres &&
        mRateN == frame.frame_rate_N && mRateD == frame.frame_rate_D && mType == int(frame.frame_format_type) &&
        mEngineType == engineType && mRateType == rateType)
        return false;
    mValid = true;
    mFourcc = uint32_t(frame.FourCC);
    mWidth = frame.xres;
    mHeight = frame.yres;
    mRateN = frame.frame_rate_N;
    mRateD = frame.frame_rate_D;
    mType = int(frame.frame_format_type);
    mEngineType = engineType;
    mRateType = rateType;
    ++mComputations;

    Result r;
    r.card = EngineFormat::Kdr7VideoFormatFromNdiFrame(frame, engineType);
    ZUKVideoFormatKdr7 zuk(r.card);
    r.source = r.card == KDR7_FORMAT_UNKNOWN ? ZUK_VideoFormat_Unknown : ZUK_VideoFormat(zuk.Query());
    r.output = EngineFormat::SDIVideoFormat(r.source, rateType);
    r.pixel = EngineFormat::SourcePixelFormat(frame.FourCC, engineType);
    r.fracMode = EngineFormat::GetFracConvertMode(r.source, rateType);
    // Separates a raster or rate that has no card format in this mode from a pixel code that is
    // not supported, which leaves outsideMode false.
    if (r.card == KDR7_FORMAT_UNKNOWN && frame.xres > 0 && frame.yres > 0 &&
        (frame.FourCC == NDIlib_FourCC_video_type_UYVY || frame.FourCC == NDIlib_FourCC_video_type_UYVA ||
         frame.FourCC == NDIlib_FourCC_video_type_BGRA)) {
        r.outsideMode = true;
        // Engine type 2 has already searched outside the HD/SD group, so a second search would
        // find nothing new.
        if (engineType != 2) {
            const KDR7VideoFormat wide = EngineFormat::Kdr7VideoFormatFromNdiFrame(frame, 2);
            if (wide != KDR7_FORMAT_UNKNOWN)
                r.outsideFormat = ZUK_VideoFormat(ZUKVideoFormatKdr7(wide).Query());
        }
    }
    mResult = r;
    return true;
}
