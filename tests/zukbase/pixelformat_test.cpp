/*
 * Checks the pixel format table and the lookups built on it. A format object is set from a number
 * and answers from the row with that number, so the first tests tie rows, numbers and indices
 * together and probe values with no row. The last test covers the helpers that match squeezed
 * picture widths with their full widths and name the format that goes with them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "system/zukpixelformat.h"

TEST(ZUKPixelFormatTest, TableRowsMatchTheirValues)
{
    // Lookups use the value as the row index, so a row out of place would describe the wrong
    // format.
    for (int v = 0; v <= 46; ++v)
        EXPECT_EQ(ZUKPixelFormatTable[v].value, v);
    const ZUKPixelFormat v210(ZUK_PixelFormat_10BitYCbCr);
    // The code holds the characters v, 2, 1, 0 as 0x76, 0x32, 0x31, 0x30, with the first in the
    // highest byte.
    EXPECT_EQ(v210.QueryFourCC(), 0x76323130u);
    EXPECT_STREQ(v210.QueryDisplayName(), "10 Bit YCbCr");
    EXPECT_EQ(v210.QueryBitDepth(), 10);
    EXPECT_EQ(v210.QuerySubSampleType(), ZUK_SubSample_422);
    EXPECT_FALSE(v210.QueryRgb());
    const ZUKPixelFormat rgb48(ZUK_PixelFormat_16BitRGB);
    EXPECT_STREQ(rgb48.QueryDisplayName(), "16 Bit RGB");
    EXPECT_TRUE(rgb48.QueryRgb());
    EXPECT_EQ(ZUKPixelFormat(ZUK_PixelFormat_HDV).QueryScaleType(), 6);
    EXPECT_EQ(ZUKPixelFormat::QueryPlaneCount(ZUK_PixelFormat_10BitYCbCr420Unpacked2PlaneLE), 3);
    // The static queries take any number; 99 is outside the table and gives depth 0.
    EXPECT_EQ(ZUKPixelFormat::QueryBitDepth(static_cast<ZUK_PixelFormat>(99)), 0);
}

TEST(ZUKPixelFormatTest, ValidityAndEmptyRows)
{
    ZUKPixelFormat f;
    // 47 has no description but is still an accepted value: it is kept, counts as valid and
    // answers with zeros and an empty name. 63 and -1 are out of range and turn into 0, the
    // Unknown format.
    f.Set(static_cast<ZUK_PixelFormat>(47));
    EXPECT_EQ(f.Query(), 47);
    EXPECT_TRUE(f.QueryIsValid());
    EXPECT_EQ(f.QueryFourCC(), 0u);
    EXPECT_STREQ(f.QueryDisplayName(), "");
    EXPECT_EQ(f.QueryBitDepth(), 0);
    f.Set(static_cast<ZUK_PixelFormat>(63));
    EXPECT_EQ(f.Query(), 0);
    f.Set(static_cast<ZUK_PixelFormat>(-1));
    EXPECT_EQ(f.Query(), 0);
    EXPECT_STREQ(f.QueryDisplayName(), "Unknown");
}

TEST(ZUKPixelFormatTest, FormatAtIndex)
{
    std::multiset<int> seen;
    // Index i gives value i + 1, so index 0 is format 1 and index 45 is format 46. Indices 46 to
    // 61 still succeed but give 0, and 62 is the first to fail.
    for (uint32_t i = 0; i < 62; ++i) {
        ZUKPixelFormat f;
        ASSERT_TRUE(ZUKPixelFormat::QueryFormatAtIndex(i, f));
        if (i < 46)
            EXPECT_EQ(f.Query(), static_cast<int>(i + 1));
        else
            EXPECT_EQ(f.Query(), 0);
        seen.insert(f.Query());
    }
    // Each real format must turn up exactly once.
    for (int v = 1; v <= 46; ++v)
        EXPECT_EQ(seen.count(v), 1u);
    ZUKPixelFormat untouched(ZUK_PixelFormat_8BitRGB);
    EXPECT_FALSE(ZUKPixelFormat::QueryFormatAtIndex(62, untouched));
    // As an unsigned number, -1 is the largest index, so it fails like 62 and the output keeps its
    // format.
    EXPECT_FALSE(ZUKPixelFormat::QueryFormatAtIndex(static_cast<uint32_t>(-1), untouched));
    EXPECT_EQ(untouched.Query(), ZUK_PixelFormat_8BitRGB);
}

TEST(ZUKPixelFormatTest, AnamorphicHelpers)
{
    struct WidthCase {
        ZUKScaleType type;
        int in, out;
        bool ok;
    };
    const WidthCase widths[] = {
        {ZUK_ScaleType_1440To1920, 1280, 1280, false}, {ZUK_ScaleType_960To1280, 960, 1280, true},
        {ZUK_ScaleType_960To1280, 1280, 960, true},    {ZUK_ScaleType_1280To1920, 1920, 1280, true},
        {ZUK_ScaleType_1440To1920, 1440, 1920, true},  {ZUK_ScaleType_QRez, 1920, 1920, false},
    };
    // A scale type works in both directions: 960 becomes 1280, and 1280 becomes 960. A width that
    // is neither of the pair is passed through with a false result, which the -1 start makes
    // visible.
    for (const WidthCase& c : widths) {
        int out = -1;
        EXPECT_EQ(ZUKPixelFormat::ConvertWidth(c.type, c.in, out), c.ok);
        EXPECT_EQ(out, c.out);
    }
    int h = 0, v = 0;
    EXPECT_TRUE(ZUKPixelFormat::ConvertAspect(ZUK_ScaleType_1280To1920, 1, 1, h, v));
    // Both numbers are packed into one for the comparison: 3:2 gives 32, 4:3 gives 43 and 16:9
    // gives 1609. Any equal pair counts as square, while 16:9 is returned unchanged.
    EXPECT_EQ(h * 10 + v, 32);
    EXPECT_TRUE(ZUKPixelFormat::ConvertAspect(ZUK_ScaleType_960To1280, 5, 5, h, v));
    EXPECT_EQ(h * 10 + v, 43);
    EXPECT_FALSE(ZUKPixelFormat::ConvertAspect(ZUK_ScaleType_960To1280, 16, 9, h, v));
    EXPECT_EQ(h * 100 + v, 1609);

    EXPECT_EQ(ZUKPixelFormat::QueryFullScaleWidth(1440, 1080), 1920);
    // The height decides too: 1440 is a squeezed width at 1080 lines but not at 720.
    EXPECT_EQ(ZUKPixelFormat::QueryFullScaleWidth(1440, 720), 1440);
    EXPECT_EQ(ZUKPixelFormat::QueryFullScaleWidth(960, 720), 1280);
    EXPECT_EQ(ZUKPixelFormat::QueryScaledPixelFormat(1280, 1080), ZUK_PixelFormat_DVCPro);
    EXPECT_EQ(ZUKPixelFormat::QueryScaledPixelFormat(960, 720), ZUK_PixelFormat_HDV);
    EXPECT_EQ(ZUKPixelFormat::QueryScaledPixelFormat(1920, 1080), ZUK_PixelFormat_Unknown);

    ZUK_PixelFormat fmt = ZUK_PixelFormat_Unknown;
    ZUKScaleType st = ZUK_ScaleType_None;
    EXPECT_TRUE(ZUKPixelFormat::QueryScaleType(1920, 1440, fmt, st));
    EXPECT_EQ(st, ZUK_ScaleType_1440To1920);
    EXPECT_EQ(fmt, ZUK_PixelFormat_8BitYCbCr);
    EXPECT_FALSE(ZUKPixelFormat::QueryScaleType(1920, 1000, fmt, st));

    ZUK_PixelFormat base = ZUK_PixelFormat_QRez, scaled = ZUK_PixelFormat_QRez;
    // The ratio must fit exactly: 1280 * 3 / 2 is 1920, and 1440 * 4 / 3 is 1920, so 1921 is
    // refused.
    EXPECT_TRUE(ZUKPixelFormat::QueryIsScalable(1280, 1920, 3, 2, &base, &scaled));
    EXPECT_EQ(base, ZUK_PixelFormat_8BitYCbCr);
    EXPECT_EQ(scaled, ZUK_PixelFormat_DVCPro);
    base = scaled = ZUK_PixelFormat_QRez;
    EXPECT_FALSE(ZUKPixelFormat::QueryIsScalable(1280, 1920, 2, 2, &base, &scaled));
    EXPECT_EQ(base, ZUK_PixelFormat_QRez);  // nothing written
    // Unlike the ratio 2:2, which writes nothing, a zero in the ratio sets the output to Unknown.
    // Either output pointer may be null.
    EXPECT_FALSE(ZUKPixelFormat::QueryIsScalable(1280, 1920, 3, 0, &base, nullptr));
    EXPECT_EQ(base, ZUK_PixelFormat_Unknown);
    EXPECT_TRUE(ZUKPixelFormat::QueryIsScalable(1440, 1920, 4, 3, &base, &scaled));
    EXPECT_EQ(scaled, ZUK_PixelFormat_HDV);
    EXPECT_FALSE(ZUKPixelFormat::QueryIsScalable(1440, 1921, 4, 3, &base, &scaled));
    EXPECT_EQ(scaled, ZUK_PixelFormat_Unknown);
}
