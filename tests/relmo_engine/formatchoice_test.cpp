// Card video format for an NDI source: the closest format, the output format
// under each rate type and the 1000/1001 mode, and the choice kept until the
// source's picture description changes.
#include <gtest/gtest.h>

#include "engineformatchoice.h"
#include "kdr7sdkutils.h"
#include "kdr7utils.h"

namespace {

// Builds a picture description by setting just the code, size, rate and scan; no pixel buffer is
// attached. The rate is the ratio n/d, so 60000/1001 stands for 59.94 and 25/1 for 25. For a
// single field, h counts the lines of that field: a 1080-line interlaced picture is passed as 540.
NDIlib_video_frame_v2_t picture(NDIlib_FourCC_video_type_e code, int w, int h, int n, int d,
                                NDIlib_frame_format_type_e type)
{
    NDIlib_video_frame_v2_t f;
    f.FourCC = code;
    f.xres = w;
    f.yres = h;
    f.frame_rate_N = n;
    f.frame_rate_D = d;
    f.frame_format_type = type;
    return f;
}

} // namespace

TEST(EngineFormatChoiceTest, ClosestCardFormatOfAPicture)
{
    using namespace EngineFormat;
    // The expected values show which properties win. In the 1440x540 row the field's 540 lines
    // count as half of 1080, the narrower width still matches, and 30000/1001 frames become 59.94
    // fields, giving 1080i_5994. In the 720p24 row the rate is kept and the raster gives way,
    // giving 1080p_2400.
    struct Case {
        const char* name;
        NDIlib_video_frame_v2_t frame;
        int engineType;
        KDR7VideoFormat want;
    } cases[] = {
        {"720p59.94", picture(NDIlib_FourCC_video_type_UYVY, 1280, 720, 60000, 1001, NDIlib_frame_format_type_progressive),
         0, KDR7_FORMAT_720p_5994},
        {"1440x1080 fields at 29.97",
         picture(NDIlib_FourCC_video_type_UYVY, 1440, 540, 30000, 1001, NDIlib_frame_format_type_field_0), 0,
         KDR7_FORMAT_1080i_5994},
        {"720p24 has no 720-line format",
         picture(NDIlib_FourCC_video_type_UYVY, 1280, 720, 24000, 1000, NDIlib_frame_format_type_progressive), 0,
         KDR7_FORMAT_1080p_2400},
        {"BGRA 1080p25", picture(NDIlib_FourCC_video_type_BGRA, 1920, 1080, 25, 1, NDIlib_frame_format_type_progressive),
         0, KDR7_FORMAT_1080p_2500},
        // The level-B formats are never chosen: 1080p50 goes out as level A.
        {"1080p50 level A", picture(NDIlib_FourCC_video_type_UYVY, 1920, 1080, 50, 1, NDIlib_frame_format_type_progressive),
         0, KDR7_FORMAT_1080p_5000_A},
        {"P216 has no format",
         picture(NDIlib_FourCC_video_type_P216, 1920, 1080, 25, 1, NDIlib_frame_format_type_progressive), 0,
         KDR7_FORMAT_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kdr7VideoFormatFromNdiFrame(c.frame, c.engineType), c.want) << c.name;

    // A 4K engine searches outside the HD/SD group, where the quad formats
    // come before the single-link UHD ones.
    const KDR7VideoFormat uhd = Kdr7VideoFormatFromNdiFrame(
        picture(NDIlib_FourCC_video_type_UYVY, 3840, 2160, 60000, 1001, NDIlib_frame_format_type_progressive), 2);
    // The exact enumerator is left open and held to a numeric range, so this check depends on the
    // numbering of KDR7VideoFormat. The width and rate checks after it then require that 3840
    // pixels and 60000/1001 both survive the search.
    EXPECT_GE(int(uhd), 80);
    EXPECT_LE(int(uhd), 109);
    EXPECT_EQ(GetDisplayWidth(uhd), 3840u);
    EXPECT_EQ(GetKDR7FrameRateFromVideoFormat(uhd), KDR7_FRAMERATE_5994);
}

TEST(EngineFormatChoiceTest, OutputFormatAndConversionModeByRateType)
{
    using namespace EngineFormat;
    // Mode 1 goes with a 1000/1001 source under the integer rate type, mode 2 with an integer
    // source under the fractional one, and 0 with no conversion. Mode and output are separate
    // answers: 525i2997 under the integer type has mode 1 although its output is Unknown, so a
    // nonzero mode does not promise an output.
    struct Case {
        ZUK_VideoFormat source;
        int rateType;
        ZUK_VideoFormat output;
        int mode;
    } cases[] = {
        {ZUK_VideoFormat_1080p2997, kRateNtscInteger, ZUK_VideoFormat_1080p30, 1},
        {ZUK_VideoFormat_1080i30, kRateNtscFractional, ZUK_VideoFormat_1080i2997, 2},
        {ZUK_VideoFormat_1080i30, kRateNtscInteger, ZUK_VideoFormat_1080i30, 0},
        {ZUK_VideoFormat_1080p2997, kRatePal, ZUK_VideoFormat_Unknown, 0},
        {ZUK_VideoFormat_1080i25, kRatePal, ZUK_VideoFormat_1080i25, 0},
        {ZUK_VideoFormat_1080i25, kRateNtscInteger, ZUK_VideoFormat_Unknown, 0},
        {ZUK_VideoFormat_1080p50, kRateNtscFractional, ZUK_VideoFormat_Unknown, 0},
        {ZUK_VideoFormat_525i2997, kRateNtscInteger, ZUK_VideoFormat_Unknown, 1},  // no 525 at 30
        {ZUK_VideoFormat_525i24, kRateNtscFractional, ZUK_VideoFormat_525i2398, 2},
        {ZUK_VideoFormat_2Kp4795, kRateNtscInteger, ZUK_VideoFormat_2Kp48, 1},
        {ZUK_VideoFormat_8Kp50, kRatePal, ZUK_VideoFormat_Unknown, 0},  // not in the PAL family
        {ZUK_VideoFormat_525p5994, kRateNtscInteger, ZUK_VideoFormat_Unknown, 1},   // no 525p60
        {ZUK_VideoFormat_525sf2997, kRateNtscInteger, ZUK_VideoFormat_Unknown, 1},  // no 525sf30
        {ZUK_VideoFormat_720p50, kRatePal, ZUK_VideoFormat_720p50, 0},
        {ZUK_VideoFormat_720p50, kRateNtscFractional, ZUK_VideoFormat_Unknown, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SDIVideoFormat(c.source, c.rateType), c.output) << c.source << " under " << c.rateType;
        EXPECT_EQ(GetFracConvertMode(c.source, c.rateType), c.mode) << c.source << " under " << c.rateType;
    }
    // Formats of 25 and 50 frames per second have no 1000/1001 sibling.
    EXPECT_EQ(ClosestFractional(ZUK_VideoFormat_1080p25), ZUK_VideoFormat_Unknown);
    // This is why 720p50 under the fractional rate type has neither an output nor a conversion
    // mode in the table above.
    EXPECT_EQ(ClosestFractional(ZUK_VideoFormat_720p50), ZUK_VideoFormat_Unknown);
    EXPECT_EQ(ClosestNonFractional(ZUK_VideoFormat_1080p2997), ZUK_VideoFormat_1080p30);
    // The default depends on the rate type alone; the three results are all 1080i and differ just
    // in rate.
    EXPECT_EQ(DefaultOutputFormat(kRatePal), ZUK_VideoFormat_1080i25);
    EXPECT_EQ(DefaultOutputFormat(kRateNtscFractional), ZUK_VideoFormat_1080i2997);
    EXPECT_EQ(DefaultOutputFormat(kRateNtscInteger), ZUK_VideoFormat_1080i30);
    // The second argument matters as much as the code: the same UYVY picture reads as ARGB with 1
    // and as YCbCr with 0.
    EXPECT_EQ(SourcePixelFormat(NDIlib_FourCC_video_type_UYVY, 1), ZUK_PixelFormat_8BitARGB);
    EXPECT_EQ(SourcePixelFormat(NDIlib_FourCC_video_type_UYVY, 0), ZUK_PixelFormat_8BitYCbCr);
    // P216 has a pixel format here even though the closest-format search finds no card format for
    // it, so a known pixel format does not mean the picture can be output.
    EXPECT_EQ(SourcePixelFormat(NDIlib_FourCC_video_type_P216, 0), ZUK_PixelFormat_10BitYCbCr);
    EXPECT_EQ(SourcePixelFormat(NDIlib_FourCC_video_type_NV12, 0), ZUK_PixelFormat_Unknown);
}

TEST(EngineFormatChoiceTest, ChosenOnceUntilTheSourceChanges)
{
    EngineFormatChoice choice;
    auto f = picture(NDIlib_FourCC_video_type_UYVY, 1920, 1080, 30000, 1001, NDIlib_frame_format_type_progressive);
    // update returns true when it made a new choice and false when it kept the stored one.
    EXPECT_TRUE(choice.update(f, 0, kRateNtscInteger));
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(choice.update(f, 0, kRateNtscInteger));
    EXPECT_EQ(choice.computations(), 1);
    // The card format keeps the source's 29.97, while the rate type shows in the output, 30, and
    // in mode 1, which bridges the two.
    EXPECT_EQ(choice.result().card, KDR7_FORMAT_1080p_2997);
    EXPECT_EQ(choice.result().source, ZUK_VideoFormat_1080p2997);
    EXPECT_EQ(choice.result().output, ZUK_VideoFormat_1080p30);
    EXPECT_EQ(choice.result().fracMode, 1);

    // A new rate type, raster or scan is a new choice.
    EXPECT_TRUE(choice.update(f, 0, kRateNtscFractional));
    EXPECT_EQ(choice.result().output, ZUK_VideoFormat_1080p2997);
    // Three fields change before one update, so they cost one computation. The denominator stays
    // 1001, which makes the new rate 60000/1001, or 59.94. The total of 3 is the first choice, the
    // rate type change and this one.
    f.xres = 1280;
    f.yres = 720;
    f.frame_rate_N = 60000;
    EXPECT_TRUE(choice.update(f, 0, kRateNtscFractional));
    EXPECT_EQ(choice.result().source, ZUK_VideoFormat_720p5994);
    EXPECT_EQ(choice.computations(), 3);
    // The pixel code alone also forces a new choice. update returns true even though nothing fits,
    // so true means changed, not playable, and the earlier 720p result is replaced by Unknown.
    f.FourCC = NDIlib_FourCC_video_type_P216;
    EXPECT_TRUE(choice.update(f, 0, kRateNtscFractional));
    EXPECT_EQ(choice.result().source, ZUK_VideoFormat_Unknown);
    EXPECT_EQ(choice.result().output, ZUK_VideoFormat_Unknown);
}

TEST(EngineFormatChoiceTest, ARasterTheModeCannotPlayIsNamedForTheStatus)
{
    struct Case {
        NDIlib_FourCC_video_type_e code;
        int w, h;
        int32_t engineType;
        bool outside;
        // Unknown has two meanings here, a raster the mode can play or one too large for any
        // format, so it has to be read together with outside.
        ZUK_VideoFormat named;
    };
    const Case cases[] = {
        // UHD on a channel of four: no card format holds it; on a 4K channel it plays.
        {NDIlib_FourCC_video_type_UYVY, 3840, 2160, 0, true, ZUK_VideoFormat_UHDp5994},
        {NDIlib_FourCC_video_type_BGRA, 3840, 2160, 1, true, ZUK_VideoFormat_UHDp5994},
        {NDIlib_FourCC_video_type_UYVY, 3840, 2160, 2, false, ZUK_VideoFormat_Unknown},
        // Larger than any card raster, in every mode: nothing to name.
        {NDIlib_FourCC_video_type_UYVY, 16384, 8640, 0, true, ZUK_VideoFormat_Unknown},
        {NDIlib_FourCC_video_type_UYVY, 16384, 8640, 2, true, ZUK_VideoFormat_Unknown},
        // HD plays; a pixel code the engine does not play is not a raster matter.
        {NDIlib_FourCC_video_type_UYVY, 1280, 720, 0, false, ZUK_VideoFormat_Unknown},
        {NDIlib_FourCC_video_type_P216, 3840, 2160, 0, false, ZUK_VideoFormat_Unknown},
    };
    for (const Case& c : cases) {
        // A fresh object for each row keeps one row's stored choice from reaching the next.
        EngineFormatChoice choice;
        // Every row runs at 60000/1001, which is why the named format is UHDp5994 and not another
        // UHD rate.
        choice.update(picture(c.code, c.w, c.h, 60000, 1001, NDIlib_frame_format_type_progressive), c.engineType,
                      kRateNtscFractional);
        EXPECT_EQ(choice.result().outsideMode, c.outside) << c.w << "x" << c.h << " type " << c.engineType;
        EXPECT_EQ(choice.result().outsideFormat, c.named) << c.w << "x" << c.h << " type " << c.engineType;
        // The reverse is not checked, because an Unknown output does not imply a raster outside
        // the mode: the P216 row is inside it and still has no card format.
        if (c.outside) {
            EXPECT_EQ(choice.result().output, ZUK_VideoFormat_Unknown);
        }
    }
}
