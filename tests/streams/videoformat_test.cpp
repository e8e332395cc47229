// Video format table, searches, aspects, scan guesses and the KDR7 maps.
#include <gtest/gtest.h>

#include <string>

#include "videoformat.h"
#include "videoformatkdr7.h"

// Checks the format table and the lookups built on it: by size and rate, by index, and to and from
// the KDR7 enums. A format's number is also its row in the table, and 0 stands for no match, so
// the tests can use plain numbers for formats. Searches take a size, a rate and scan flags and
// give one number. The KDR7 maps are not one to one, so the round trips start from the side where
// the way back is settled.
TEST(ZUKVideoFormat, TableRowsAreIndexedByValue)
{
    // Guards the order of the rows: one inserted or moved without renumbering would make a lookup
    // by number land on another format.
    for (int i = 0; i < ZUK_VideoFormat_Size; ++i)
        EXPECT_EQ(ZUKVideoFormatTable[i].format, i);
    EXPECT_STREQ(ZUKVideoFormat::QueryDisplayName(ZUK_VideoFormat(17)), "1080i29.97");
    EXPECT_EQ(ZUKVideoFormat::QueryFrameRate(ZUK_VideoFormat(47)), ZUK_FrameRate_1498);
}

TEST(ZUKVideoFormat, SearchWithInterlaceAndPsf)
{
    // The flags pick among rows of equal size and rate: 1920x1080 at 30000 / 1001 is 27 when
    // progressive, 22 as PsF and 17 when interlaced. At 720x576 the plain progressive request gets
    // the same 7 as the interlaced one. A rate that is not in the table, 29000 / 1000, gives 0.
    const struct {
        int w, h, num, den;
        bool interlaced, psf;
        int expected;
    } rows[] = {
        {1920, 1080, 30000, 1001, false, false, 27}, {1920, 1080, 30000, 1001, false, true, 22},
        {1920, 1080, 30000, 1001, true, false, 17},  {1280, 720, 30000, 1001, true, false, 11},
        {720, 486, 30000, 1001, false, false, 5},    {720, 576, 25000, 1000, true, false, 7},
        {720, 576, 25000, 1000, false, false, 7}, {720, 576, 25000, 1000, false, true, 6},    {3840, 2160, 24000, 1001, false, true, 54},
        {3840, 2160, 24000, 1001, false, false, 59}, {1920, 1080, 29000, 1000, false, false, 0},
        {2048, 1080, 30000, 1001, true, false, 40},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ZUKVideoFormat(r.w, r.h, r.num, r.den, r.interlaced, r.psf).Query(), r.expected)
            << r.w << "x" << r.h << " " << r.interlaced << r.psf;
    // 29.97 is not exactly 30000 / 1001, so the search by double allows a small difference, but
    // 29.0 is too far off. With no flags given the answer is 17, the interlaced format.
    EXPECT_EQ(ZUKVideoFormat(1920, 1080, 29.97).Query(), 17);
    // With a rate of 0 / 0 the size alone finds a format.
    EXPECT_EQ(ZUKVideoFormat(720, 486, 0, 0).Query(), 1);
    EXPECT_EQ(ZUKVideoFormat(1920, 1080, 29.0).Query(), 0);
}

TEST(ZUKVideoFormat, FlagsAndRates)
{
    ZUKVideoFormat f;
    // 100 is one past the last format, and setting it leaves 0 rather than an invalid number.
    f.Set(ZUK_VideoFormat(100));
    EXPECT_EQ(f.Query(), 0);
    EXPECT_FALSE(ZUKVideoFormat::QueryIsDrop(ZUK_VideoFormat(0)));
    EXPECT_TRUE(ZUKVideoFormat::QueryIsDrop(ZUK_VideoFormat(1)));
    EXPECT_TRUE(ZUKVideoFormat::QueryIsHD(ZUK_VideoFormat(32)));
    EXPECT_FALSE(ZUKVideoFormat::QueryIsHD(ZUK_VideoFormat(47)));
    EXPECT_TRUE(ZUKVideoFormat::QueryIsHFR(ZUK_VideoFormat(42)));
    EXPECT_FALSE(ZUKVideoFormat::QueryIsHFR(ZUK_VideoFormat(28)));
    EXPECT_TRUE(ZUKVideoFormat::QueryIsProgressive(ZUK_VideoFormat(22)));
    // PsF and progressive are not exclusive: format 22 answers true to both.
    EXPECT_TRUE(ZUKVideoFormat::QueryIsPSF(ZUK_VideoFormat(22)));
    EXPECT_EQ(ZUKVideoFormat::QueryFrameRate(29.97), ZUK_FrameRate_2997);
    EXPECT_EQ(ZUKVideoFormat::QueryFrameRate(29.5), ZUK_FrameRate_None);
    EXPECT_EQ(ZUKVideoFormat::QueryNumberPossibleRates(), 12);
    // The order is checked as well as the content, because callers reach these rates by index. The
    // fractions are not reduced: 25 frames a second is 25000 / 1000.
    const int expected[12][2] = {{30000, 1001}, {60000, 1001}, {24000, 1001}, {24000, 1000},
                                 {25000, 1000}, {30000, 1000}, {50000, 1000}, {60000, 1000},
                                 {48000, 1001}, {48000, 1000}, {15000, 1001}, {15000, 1000}};
    for (int i = 0; i < 12; ++i) {
        int num = 0, den = 0;
        ASSERT_TRUE(ZUKVideoFormat::QueryUniqueRateAtIndex(i, num, den));
        EXPECT_EQ(num, expected[i][0]);
        EXPECT_EQ(den, expected[i][1]);
    }
    int num, den;
    EXPECT_FALSE(ZUKVideoFormat::QueryUniqueRateAtIndex(12, num, den));
    ZUKVideoFormat out;
    // Indexes skip format 0, so index 98 is format 99 and index 99 is already past the end.
    EXPECT_TRUE(ZUKVideoFormat::QueryFormatAtIndex(98, out));
    EXPECT_EQ(out.Query(), 99);
    EXPECT_FALSE(ZUKVideoFormat::QueryFormatAtIndex(99, out));
    int64_t scale = 0, duration = 0;
    ZUKVideoFormat(ZUK_VideoFormat(30)).QueryTimebase().GetFrameRate(scale, duration);
    EXPECT_EQ(scale, 60000);
    EXPECT_EQ(duration, 1001);
}

// The float forms of the indexed rates and aspects: num / den where the
// integer form finds the index, 0 and false where it does not.
TEST(ZUKVideoFormat, IndexedRatiosAsFloats)
{
    using IntForm = bool (*)(int, int&, int&);
    using FloatForm = bool (*)(int, float&);
    const struct {
        const char* name;
        // The integer and float forms share one name, so the types of these two members decide
        // which overload each address below refers to.
        IntForm ints;
        FloatForm floats;
        // One more than this has to fail in the float form, so it must grow along with the table.
        int last;  // the last index found
    } forms[] = {
        {"rate", &ZUKVideoFormat::QueryRateAtIndex, &ZUKVideoFormat::QueryRateAtIndex, 98},
        {"unique rate", &ZUKVideoFormat::QueryUniqueRateAtIndex, &ZUKVideoFormat::QueryUniqueRateAtIndex, 11},
        {"aspect", &ZUKVideoFormat::QueryAspectAtIndex, &ZUKVideoFormat::QueryAspectAtIndex, 15},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        for (int index : {0, form.last}) {
            int num = 0, den = 0;
            ASSERT_TRUE(form.ints(index, num, den));
            float value = -1;
            // An index can exist with a denominator of 0. The integer form still succeeds there,
            // while the float form answers false and 0 instead of dividing.
            EXPECT_EQ(form.floats(index, value), den != 0);
            EXPECT_FLOAT_EQ(value, den != 0 ? float(num) / float(den) : 0.0f);
        }
        for (int index : {-1, form.last + 1}) {
            float value = -1;
            EXPECT_FALSE(form.floats(index, value));
            EXPECT_EQ(value, 0.0f);
        }
    }
}

TEST(ZUKVideoFormat, AspectsAndScanGuess)
{
    int n = 0, d = 0;
    // The ratio is returned as stored, 1024 / 702 and not 512 / 351. Where no aspect is found the
    // answer is false, but the outputs are still set, to 1 / 1.
    EXPECT_TRUE(ZUKVideoFormat::QueryAspect(720, 576, n, d, true));
    EXPECT_EQ(n, 1024);
    EXPECT_EQ(d, 702);
    EXPECT_FALSE(ZUKVideoFormat::QueryAspect(1920, 1080, n, d, true));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(d, 1);
    EXPECT_TRUE(ZUKVideoFormat::QueryAspect2(720, 480, n, d, false));
    EXPECT_EQ(n, 10);
    EXPECT_EQ(d, 11);

    // The first two rows have the same size and differ only in the code, which alone turns the
    // field order from lower to upper first. For the second code the order depends on the size:
    // 720x576 is upper first, 720x480 lower first.
    const struct {
        uint32_t fourcc;
        int w, h;
        bool answer;
        StreamsInterlaceType scan;
    } rows[] = {
        {0x64767364u, 720, 576, true, StreamsInterlaceLowerFirst},
        {0x32767579u, 720, 576, true, StreamsInterlaceUpperFirst},
        {0x32767579u, 640, 480, false, StreamsInterlaceProgressive},
        {0x32767579u, 1920, 1080, true, StreamsInterlaceUpperFirst},
        {0x32767579u, 1280, 720, true, StreamsInterlaceProgressive},
        {0x32767579u, 3840, 2160, true, StreamsInterlaceProgressive},
        {0x32767579u, 720, 480, true, StreamsInterlaceLowerFirst},
    };
    for (const auto& r : rows) {
        // Starts at a value the 640x480 row does not expect, which shows that a failed guess still
        // writes progressive.
        StreamsInterlaceType scan = StreamsInterlaceUpperFirst;
        EXPECT_EQ(ZUKVideoFormat::GuessInterlace(r.fourcc, r.w, r.h, scan), r.answer) << r.w << "x" << r.h;
        EXPECT_EQ(scan, r.scan) << r.w << "x" << r.h;
    }
}

TEST(ZUKVideoFormatKdr7, MapsBothWays)
{
    EXPECT_EQ(ZUKVideoFormatKdr7::QueryKdr7(ZUK_VideoFormat(29)), KDR7_FORMAT_1080p_5000_A);
    // The A and B variants both lead to format 29, but 29 leads back only to A.
    EXPECT_EQ(ZUKVideoFormatKdr7(KDR7_FORMAT_1080p_5000_B).Query(), 29);
    EXPECT_EQ(ZUKVideoFormatKdr7::QueryKdr7(ZUK_VideoFormat(9)), KDR7_FORMAT_UNKNOWN);
    EXPECT_EQ(ZUKVideoFormatKdr7::QueryKdr7(ZUK_VideoFormat(70)), KDR7_FORMAT_UNKNOWN);
    EXPECT_EQ(ZUKVideoFormatKdr7(KDR7_FORMAT_525_5994).Query(), 1);
    EXPECT_EQ(ZUKVideoFormatKdr7(KDR7_FORMAT_3840x2160p_5994).Query(), 65);
    EXPECT_EQ(ZUKVideoFormatKdr7(KDR7_FORMAT_4x4096x2160p_6000).Query(), 99);
    EXPECT_EQ(ZUKVideoFormatKdr7(KDR7_FORMAT_4096x2160p_4795_B).Query(), 0);

    // Every mapped format comes back to a format of the same raster and rate
    // (row 2 shares its KDR7 format with row 1).
    for (int i = 1; i < ZUK_VideoFormat_Size; ++i) {
        // Starts from the table's own formats because the other direction loses information:
        // 1080p_5000_B would come back as 1080p_5000_A.
        const KDR7VideoFormat k = ZUKVideoFormatKdr7::QueryKdr7(ZUK_VideoFormat(i));
        if (k == KDR7_FORMAT_UNKNOWN)
            continue;
        const ZUK_VideoFormat back = ZUKVideoFormatKdr7(k).Query();
        if (i == 2) {
            EXPECT_EQ(back, 1);
            continue;
        }
        EXPECT_EQ(back, i) << ZUKVideoFormat::QueryDisplayName(ZUK_VideoFormat(i));
    }
}

TEST(ZUKPixelFormatKdr7, MapsBothWays)
{
    EXPECT_EQ(ZUKPixelFormatKdr7::QueryKdr7(ZUK_PixelFormat(1)), KDR7_FBF_10BIT_YCBCR);
    EXPECT_EQ(ZUKPixelFormatKdr7::QueryKdr7(ZUK_PixelFormat(11)), KDR7_FBF_INVALID);
    EXPECT_EQ(ZUKPixelFormatKdr7::QueryKdr7(ZUK_PixelFormat(0)), KDR7_FBF_10BIT_ARGB);
    // A 0 from this side is ambiguous: 16BIT_ARGB and INVALID both give it, although format 0
    // itself maps to 10BIT_ARGB.
    EXPECT_EQ(ZUKPixelFormatKdr7(KDR7_FBF_16BIT_ARGB).Query(), 0);
    EXPECT_EQ(ZUKPixelFormatKdr7(KDR7_FBF_8BIT_YCBCR_420PL3).Query(), 37);
    EXPECT_EQ(ZUKPixelFormatKdr7(KDR7_FBF_INVALID).Query(), 0);
    // Holds only while the rows pair off one to one. If two rows shared a KDR7 format but not a
    // pixel format, or the reverse, one of the two lookups would fail.
    for (const ZUKPixelFormatKdr7Entry& row : ZUKPixelFormatKdr7Table) {
        EXPECT_EQ(ZUKPixelFormatKdr7(KDR7FrameBufferFormat(row.kdr7Format)).Query(), row.format);
        EXPECT_EQ(ZUKPixelFormatKdr7::QueryKdr7(ZUK_PixelFormat(row.format)), row.kdr7Format);
    }
}
