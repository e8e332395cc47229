// Colours, rectangles and metadata.
#include <gtest/gtest.h>

#include <cstring>

#include "streamscolor.h"
#include "streamsmetadata.h"
#include "streamsrect.h"

// Checks three value types: colours converted between colour spaces, rectangles that keep their
// edges in order, and metadata text held by entry type. A colour keeps its components together
// with the space they were given in, and Query converts them to the space asked for. Rectangle
// operations change the object in place, so later checks build on earlier moves. Out-of-range enum
// values are passed on purpose, to fix what stays untouched and what is zeroed.
TEST(StreamsColor, ConversionsAndClamping)
{
    StreamsColor black;
    double y, u, v, a;
    // A default colour is opaque black. Neutral chroma is half of the 0 to 255 range, 127.5, and
    // the integer getter below rounds it up to 128.
    black.Query(y, u, v, a, StreamsColorSpaceYuv8);
    EXPECT_DOUBLE_EQ(y, 0);
    EXPECT_DOUBLE_EQ(u, 127.5);
    EXPECT_DOUBLE_EQ(v, 127.5);
    EXPECT_DOUBLE_EQ(a, 255);
    int32_t iy, iu, iv, ia;
    black.Query(iy, iu, iv, ia, StreamsColorSpaceYuv8);
    EXPECT_EQ(iu, 128);
    EXPECT_EQ(ia, 255);

    StreamsColor white(255, 255, 255, StreamsColorSpaceRgb8);
    int32_t r, g, b, al;
    white.Query(r, g, b, al, StreamsColorSpaceRgb10);
    EXPECT_EQ(r, 1023);
    EXPECT_EQ(al, 1023);

    // Without an alpha argument the integer form takes 255 in any space, while the double form
    // takes the full value of the space, 1023 here. Writing 100.0 for 100 therefore changes the
    // opacity.
    StreamsColor ints(100, 0, 0, StreamsColorSpaceRgb10);
    ints.Query(r, g, b, al, StreamsColorSpaceRgb10);
    EXPECT_EQ(al, 255);
    StreamsColor doubles(100.0, 0.0, 0.0, StreamsColorSpaceRgb10);
    doubles.Query(r, g, b, al, StreamsColorSpaceRgb10);
    EXPECT_EQ(al, 1023);

    StreamsColor clamped(300.0, -5.0, 10.0, 255.0, StreamsColorSpaceRgb8);
    double c[4];
    clamped.Query(c, StreamsColorSpaceRgb8);
    EXPECT_EQ(c[0], 255);
    EXPECT_EQ(c[1], 0);
    EXPECT_EQ(c[2], 10);

    StreamsColor unchanged(1.0, 2.0, 3.0, StreamsColorSpaceRgb8);
    // An unknown space makes Set do nothing, whereas Query still writes its output and fills it
    // with zeros.
    unchanged.Set(9.0, 9.0, 9.0, StreamsColorSpace(11));
    unchanged.Set(9.0, 9.0, 9.0, StreamsColorSpace(-1));
    EXPECT_TRUE(unchanged == StreamsColor(1.0, 2.0, 3.0, StreamsColorSpaceRgb8));
    unchanged.Query(c, StreamsColorSpace(11));
    EXPECT_EQ(c[0] + c[1] + c[2] + c[3], 0);

    // Equality compares the space too and converts nothing. Components may differ slightly: 0.005
    // apart is equal, 0.02 is not.
    EXPECT_TRUE(StreamsColor(1.0, 2.0, 3.0, StreamsColorSpaceRgb8) != StreamsColor(1.0, 2.0, 3.0, StreamsColorSpaceYuv8));
    EXPECT_TRUE(StreamsColor(1.0, 2.0, 3.0, StreamsColorSpaceRgb8) == StreamsColor(1.005, 2.0, 3.0, StreamsColorSpaceRgb8));
    EXPECT_TRUE(StreamsColor(1.0, 2.0, 3.0, StreamsColorSpaceRgb8) != StreamsColor(1.02, 2.0, 3.0, StreamsColorSpaceRgb8));

    StreamsColor rgb(0.2, 0.5, 0.7, 1.0, StreamsColorSpaceRgbUnit);
    double yuv[4];
    rgb.Query(yuv, StreamsColorSpaceYuvUnit);
    StreamsColor back(yuv, StreamsColorSpaceYuvUnit);
    double out[4];
    back.Query(out, StreamsColorSpaceRgbUnit);
    // Compared with a tolerance because the two conversions use rounded factors and do not cancel
    // exactly.
    EXPECT_NEAR(out[0], 0.2, 1e-3);
    EXPECT_NEAR(out[1], 0.5, 1e-3);
    EXPECT_NEAR(out[2], 0.7, 1e-3);

    StreamsColor yuvBlack(0.0, 0.5, 0.5, StreamsColorSpaceYuvUnit);
    yuvBlack.Query(out, StreamsColorSpaceRgbUnit);
    EXPECT_NEAR(out[0] + out[1] + out[2], 0.0, 1e-12);

    StreamsColor video(16.0, 16.0, 16.0, StreamsColorSpaceRgb8Video);
    video.Query(out, StreamsColorSpaceRgb8);
    EXPECT_DOUBLE_EQ(out[0], 0);
    StreamsColor videoTop(239.0, 239.0, 239.0, StreamsColorSpaceRgb8Video);
    videoTop.Query(out, StreamsColorSpaceRgb8);
    EXPECT_DOUBLE_EQ(out[0], 255);
}

TEST(StreamsRect, OrderingContainmentClipAndMoves)
{
    // Corners may come in any order: 10 and 5 become left 5 and right 10, 20 and 8 become top 8
    // and bottom 20.
    StreamsRect r(10, 20, 5, 8);
    EXPECT_EQ(r, StreamsRect(5, 8, 10, 20));
    StreamsRect box(0, 0, 10, 10);
    EXPECT_TRUE(box.QueryWithin(0, 0));
    // Points on the right and bottom edges are outside, so x runs from 0 to 9. A rectangle still
    // lies within itself, as the last check shows.
    EXPECT_FALSE(box.QueryWithin(10, 5));
    EXPECT_FALSE(box.QueryWithin(5, 10));
    EXPECT_TRUE(box.QueryWithin(box));

    StreamsRect a(5, 5, 20, 20);
    EXPECT_TRUE(a.Clip(box));
    EXPECT_EQ(a, StreamsRect(5, 5, 10, 10));
    StreamsRect b(20, 20, 30, 30);
    // Without overlap the result is false and the rectangle collapses to an empty one at the
    // nearest corner of the box, 10, 10.
    EXPECT_FALSE(b.Clip(box));
    EXPECT_EQ(b, StreamsRect(10, 10, 10, 10));

    StreamsRect c(0, 0, 10, 10);
    // Moves only that corner and keeps the other at 10, 10. Since 50 lies beyond the right edge,
    // the edges change places and give 10 to 50.
    c.SetUpperLeft(50, 0);
    EXPECT_EQ(c, StreamsRect(10, 0, 50, 10));
    StreamsRect z(3, 4, 13, 24);
    z.ZeroBase();
    EXPECT_EQ(z, StreamsRect(0, 0, 10, 20));
    StreamsRect rel;
    // Takes a size, not a second corner: 3 + 10 = 13 and 4 + 20 = 24.
    rel.SetRel(3, 4, 10, 20);
    EXPECT_EQ(rel, StreamsRect(3, 4, 13, 24));
    StreamsRect m(0, 0, 10, 10);
    m.Delta(-5, 2);
    EXPECT_EQ(m, StreamsRect(-5, 2, 5, 12));
    m.SetX(int64_t(1920), int64_t(0));
    EXPECT_EQ(m.QueryWidth64(), 1920);
    EXPECT_GE(m.QueryHeight(), 0);
    StreamsRect u(0, 0, 1, 1);
    u.Union(StreamsRect(5, -3, 6, 2));
    EXPECT_EQ(u, StreamsRect(0, -3, 6, 2));
    int32_t x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(z.QueryRel(&x, &y, &w, &h));
    EXPECT_EQ(h, 20);
    EXPECT_FALSE(z.QueryRel(&x, nullptr, &w, &h));
}

TEST(StreamsMetadata, EntriesTitlesAndBuffers)
{
    StreamsMetadata m;
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(m.QueryExists(StreamsMetadataString(i)));
    // Valid types are 0 to 6, so 7 is the first one refused.
    EXPECT_FALSE(StreamsMetadata::QueryValidType(StreamsMetadataString(7)));
    EXPECT_FALSE(m.Set("x", StreamsMetadataString(7)));
    EXPECT_TRUE(m.Set("abcdefgh", StreamsMetadataName));
    EXPECT_TRUE(m.Set("ab", StreamsMetadataTape));
    char buf[4];
    memset(buf, 'z', sizeof buf);
    // Text longer than the buffer is cut with no closing zero, so the result is not a C string.
    // Shorter text is padded with zeros, which the 'z' filling makes visible.
    EXPECT_TRUE(m.Query(buf, 4, StreamsMetadataName));
    EXPECT_EQ(memcmp(buf, "abcd", 4), 0);
    memset(buf, 'z', sizeof buf);
    EXPECT_TRUE(m.Query(buf, 4, StreamsMetadataTape));
    EXPECT_EQ(memcmp(buf, "ab\0\0", 4), 0);
    // The text's own bytes go out, a zero byte inside it and what follows included.
    EXPECT_TRUE(m.Set(std::string("a\0c", 3), StreamsMetadataTake));
    memset(buf, 'z', sizeof buf);
    EXPECT_TRUE(m.Query(buf, 4, StreamsMetadataTake));
    EXPECT_EQ(memcmp(buf, "a\0c\0", 4), 0);
    std::string title = "keep";
    // Gives the label of the type, not stored text: no scene has been set, yet the answer is true.
    EXPECT_TRUE(m.QueryTitle(title, StreamsMetadataScene));
    EXPECT_EQ(title, "Scene");
    title = "keep";
    EXPECT_FALSE(m.QueryTitle(title, StreamsMetadataString(7)));
    EXPECT_EQ(title, "keep");
    StreamsMetadata n(m);
    n.Set("other", StreamsMetadataScene);
    EXPECT_TRUE(n != m);
    n.Reset();
    // Both have to be reset, since the copy n and the original m each hold their own entries.
    m.Reset();
    EXPECT_TRUE(n == m);
}
