// Drawing: plateau values at chosen points of every kind of pattern, in
// several geometries and pixel formats, with guard bytes after each frame;
// widening for UHD, 4096 and 8K frames; entry-point refusals.
#include "pattern_test_util.h"

#include "kdr7rasterutils.h"
#include "kdr7resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

using namespace tpgtest;

namespace {

// Both coordinates count from 0, line from the top of the frame and pixel from its left edge. The
// value holds 10-bit codes in the order luma, Cb, Cr.
struct Point {
    uint32_t line, pixel;
    Ycc value;
};

// One drawing with several probes. The frame is drawn once at width x height and then all its
// points are read back, so two points on either side of an edge pin that edge without a second
// drawing.
struct Case {
    KDR7TestPatternSelect select;
    uint32_t width, height;
    std::vector<Point> points;
};

// In these 10-bit codes luma runs from 64 for black to 940 for white and 512 means no chroma, so a
// grey differs from black in its first number alone.
constexpr Ycc kWhite{940, 512, 512};
constexpr Ycc kBlack{64, 512, 512};
// The four quadrant colours, by corner. In the plain quadrant pattern each fills its own quarter,
// while the Tsi case expects them interleaved: even lines alternate kTL and kTR every two pixels,
// odd lines kBL and kBR.
constexpr Ycc kTL{844, 350, 528}, kTR{833, 532, 431}, kBL{775, 387, 365}, kBR{623, 556, 667};

const Case kCases[] = {
    {KDR7_TestPatt_ColorBars100, 1920, 1080,
     {{0, 100, kWhite}, {1079, 300, {877, 64, 553}}, {540, 1500, {127, 960, 471}}, {17, 1800, kBlack}}},
    {KDR7_TestPatt_ColorBars100, 1920, 500, {{0, 100, kWhite}, {499, 300, {877, 64, 553}}}},
    {KDR7_TestPatt_ColorBars75, 1280, 720, {{0, 100, kWhite}, {719, 200, {674, 176, 543}}}},
    {KDR7_TestPatt_ColorBars100, 720, 486, {{0, 50, kWhite}, {485, 140, {840, 64, 585}}}},
    {KDR7_TestPatt_ColorBars75, 720, 576, {{0, 3, kBlack}, {575, 150, {646, 176, 567}}}},
    {KDR7_TestPatt_CheckField, 1920, 1080,
     {{0, 0, {400, 768, 768}},
      {0, 1, {408, 768, 768}},
      {1, 0, {408, 768, 768}},
      {2, 0, {400, 768, 768}},
      {542, 1000, {408, 768, 768}},
      {543, 0, {272, 512, 512}},
      {1079, 1919, {272, 512, 512}}}},
    {KDR7_TestPatt_CheckField, 2048, 1556,
     {{781, 1000, {408, 768, 768}}, {782, 1000, {272, 512, 512}}, {1555, 2047, {272, 512, 512}}}},
    {KDR7_TestPatt_CheckField, 1280, 720, {{1, 0, {400, 768, 768}}, {2, 0, {408, 768, 768}}, {361, 5, {272, 512, 512}}}},
    {KDR7_TestPatt_FlatField, 1920, 1080, {{0, 960, {502, 512, 512}}, {1079, 0, kBlack}}},
    {KDR7_TestPatt_MultiPattern, 1920, 1080,
     {{215, 300, {877, 64, 553}}, {216, 300, {674, 176, 543}}, {864, 1000, {4, 512, 512}}, {1079, 1700, {124, 512, 512}}}},
    {KDR7_TestPatt_MultiPattern, 3840, 2160, {{431, 600, {877, 64, 553}}, {432, 600, {674, 176, 543}}}},
    {KDR7_TestPatt_MultiBurst, 1920, 1080, {{0, 50, kWhite}, {0, 300, {PixelAt(StoredLine("Multiburst_1080_0"), 300).y, 512, 512}}}},
    {KDR7_TestPatt_Black, 1920, 1080, {{0, 0, kBlack}, {1079, 1919, kBlack}}},
    {KDR7_TestPatt_White, 720, 486, {{0, 0, kWhite}, {485, 719, kWhite}}},
    {KDR7_TestPatt_Border, 720, 486,
     {{0, 0, kWhite}, {485, 719, kWhite}, {1, 0, {940, 512, 512}}, {1, 719, {940, 512, 512}}, {1, 1, kBlack}, {240, 718, kBlack}}},
    {KDR7_TestPatt_LinearRamp, 1920, 1080, {{0, 876, {940, 940, 64}}, {1079, 877, {64, 64, 65}}, {5, 0, {64, 64, 65}}}},
    {KDR7_TestPatt_SlantRamp, 1920, 1080, {{0, 0, {64, 64, 65}}, {1, 0, {65, 65, 66}}, {876, 0, {64, 64, 65}}}},
    {KDR7_TestPatt_ZonePlate, 1920, 1080, {{540, 960, {502, 512, 512}}}},
    {KDR7_TestPatt_ColorQuadrant, 1920, 1080, {{539, 0, kTL}, {539, 1919, kTR}, {540, 0, kBL}, {1079, 1919, kBR}}},
    {KDR7_TestPatt_ColorQuadrantBorder, 1920, 1080,
     {{0, 500, {249, 412, 948}}, {1079, 500, {127, 948, 472}}, {500, 500, kBlack}, {500, 0, {312, 849, 908}}, {500, 1, {64, 849, 908}}, {500, 1918, {688, 175, 117}}}},
    {KDR7_TestPatt_ColorQuadrantBorder, 3840, 2160, {{1080, 7, {249, 412, 948}}, {2159, 7, {127, 948, 472}}, {1500, 1920, {312, 849, 908}}}},
    {KDR7_TestPatt_ColorQuadrantTsi, 1920, 1080, {{0, 0, kTL}, {0, 2, kTR}, {0, 4, kTL}, {1, 1, kBL}, {1, 3, kBR}, {1079, 1919, kBR}}},
    {KDR7_TestPatt_ColorQuadrantTsi2, 1920, 1080,
     {{0, 0, {868, 513, 513}}, {360, 870, {64, 512, 512}}, {362, 1049, {64, 512, 512}}, {360, 869, {868, 513, 513}},
      {450, 780, {64, 512, 512}}, {452, 1139, {64, 512, 512}}, {100, 520, {64, 512, 513}}}},
};

// Draws a case through the descriptor entry into a guarded v210 frame and
// checks its points.
TEST(DrawTestPattern, PlateauValuesAtChosenPointsWithGuardBytes) {
    // An ASSERT failure returns from the whole test, so the cases after it do not run; a failed
    // EXPECT is recorded and the loop goes on.
    for (const Case& c : kCases) {
        // The name list is indexed by the select's numeric value, so its order has to follow the
        // enum for this trace to name the right pattern.
        SCOPED_TRACE(KDR7TestPatternGen::getTestPatternNames()[c.select] + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        const KDR7FormatDescriptor fd = Descriptor(c.width, c.height, KDR7_FBF_10BIT_YCBCR);
        GuardedFrame frame(fd);
        KDR7TestPatternGen gen;
        ASSERT_TRUE(gen.DrawTestPattern(c.select, fd, frame.buffer));
        // Checked before the points, because a write beyond the last row would not show in the
        // values read from inside the frame.
        EXPECT_TRUE(frame.GuardIntact());
        for (const Point& p : c.points) {
            // The unpacked row alternates chroma and luma, two words per pixel: index 2 * pixel is
            // chroma and 2 * pixel + 1 is luma. Even pixels carry Cb and odd pixels Cr.
            const std::vector<uint16_t> line = UnpackRow(frame.Row(p.line), c.width);
            const uint16_t chroma = line[2 * size_t(p.pixel)];
            const Ycc got = PixelAt(line, p.pixel);
            // For the ramps the expectation names the pixel's own chroma
            // sample in cb and the next pixel's luma in cr.
            if (c.select == KDR7_TestPatt_LinearRamp || c.select == KDR7_TestPatt_SlantRamp) {
                EXPECT_EQ(got.y, p.value.y) << "line " << p.line << " pixel " << p.pixel;
                EXPECT_EQ(chroma, p.value.cb) << "line " << p.line << " pixel " << p.pixel;
                // Reads one pixel to the right, so a ramp point must not lie on the last pixel of
                // its line. For the point at pixel 876 this expects 64, the first code after the
                // wrap from 940.
                EXPECT_EQ(PixelAt(line, p.pixel + 1).y, p.value.cr) << "line " << p.line << " pixel " << p.pixel;
            } else {
                EXPECT_EQ(got, p.value) << "line " << p.line << " pixel " << p.pixel << " got " << got.y << "/"
                                        << got.cb << "/" << got.cr;
            }
        }
    }
}

// Compares packed bytes, not unpacked values, so a change in how the words are copied would show
// even where the samples agree. A row is 5120 bytes because v210 stores 6 pixels in 16 bytes: 1920
// / 6 * 16 = 5120.
TEST(DrawTestPattern, SegmentedFrameRepeatsTheStoredLineByteForByte) {
    const KDR7FormatDescriptor fd = Descriptor(1920, 1080, KDR7_FBF_10BIT_YCBCR);
    GuardedFrame frame(fd);
    KDR7TestPatternGen gen;
    ASSERT_TRUE(gen.DrawTestPattern(KDR7_TestPatt_ColorBars100, fd, frame.buffer));
    uint32_t pixels = 0;
    const uint32_t* stored = KDR7GetTestPatternLine("ColorBars100_1080_0", pixels);
    for (uint32_t l = 0; l < 1080; ++l)
        ASSERT_EQ(std::memcmp(frame.Row(l), stored, 5120), 0) << l;
}

TEST(DrawTestPattern, BurstAndSweepHaveNoChroma) {
    for (KDR7TestPatternSelect s : {KDR7_TestPatt_MultiBurst, KDR7_TestPatt_LineSweep}) {
        const KDR7FormatDescriptor fd = Descriptor(1920, 1080, KDR7_FBF_10BIT_YCBCR);
        GuardedFrame frame(fd);
        KDR7TestPatternGen gen;
        ASSERT_TRUE(gen.DrawTestPattern(s, fd, frame.buffer));
        // The mask is read after drawing, since it describes the pattern the generator drew last;
        // both of these selects must leave it at 1.
        EXPECT_EQ(gen.GetSignalMask(), 1);
        for (uint32_t l : {0u, 500u, 1079u}) {
            // For an even pixel k, index 2 * k is the Cb word of its pair. The value 512 there is
            // zero colour difference.
            const std::vector<uint16_t> c = UnpackRow(frame.Row(l), 1920);
            for (uint32_t k = 0; k < 1920; k += 2)
                ASSERT_EQ(c[2 * k], 512) << s << " line " << l << " pixel " << k;
        }
    }
}

// Unpacked 1920- or 2048-pixel line as the 1080 raster of a select shows it.
std::vector<uint16_t> BaseLine(KDR7TestPatternSelect s, uint32_t width, uint32_t line) {
    // Supplies the reference that the wider frames are compared with. It draws the complete
    // 1080-line frame on each call and keeps one row of it, so the reference passes through the
    // same drawing code as the frame under test.
    const KDR7FormatDescriptor fd = Descriptor(width, 1080, KDR7_FBF_10BIT_YCBCR);
    GuardedFrame frame(fd);
    KDR7TestPatternGen gen;
    // EXPECT is needed here because ASSERT expands to a plain return, which does not compile in a
    // function that returns a vector.
    EXPECT_TRUE(gen.DrawTestPattern(s, fd, frame.buffer));
    return UnpackRow(frame.Row(line), width);
}

// Wider frames are built from a 1920- or 2048-pixel raster by repeating pixel pairs across and
// lines down. This test rebuilds that relation from the small raster and compares all components
// of the chosen lines.
TEST(DrawTestPattern, UHDAnd8KWidenPairsAndLines) {
    struct Wide {
        uint32_t width, height, factor, base;
    };
    // Each entry keeps width = base * factor and height = 1080 * factor, for example 1920 * 4 =
    // 7680 and 1080 * 4 = 4320. The index arithmetic below relies on both.
    for (const Wide w : {Wide{3840, 2160, 2, 1920}, Wide{7680, 4320, 4, 1920}, Wide{4096, 2160, 2, 2048}}) {
        SCOPED_TRACE(w.width);
        const KDR7FormatDescriptor fd = Descriptor(w.width, w.height, KDR7_FBF_10BIT_YCBCR);
        GuardedFrame frame(fd);
        KDR7TestPatternGen gen;
        ASSERT_TRUE(gen.DrawTestPattern(KDR7_TestPatt_MultiPattern, fd, frame.buffer));
        EXPECT_TRUE(frame.GuardIntact());
        for (uint32_t baseLine : {0u, 215u, 216u, 700u, 1079u}) {
            const std::vector<uint16_t> base = BaseLine(KDR7_TestPatt_MultiPattern, w.base, baseLine);
            for (uint32_t r = 0; r < w.factor; ++r) {
                const std::vector<uint16_t> got = UnpackRow(frame.Row(baseLine * w.factor + r), w.width);
                // A group is four words, Cb Y Cr Y, covering two pixels. Whole groups are
                // repeated, not single pixels, because the two pixels share one chroma pair. With
                // factor 4, base group 10 must appear as groups 40 to 43 of the wide row.
                for (uint32_t g = 0; g < w.base / 2; ++g)
                    for (uint32_t rep = 0; rep < w.factor; ++rep)
                        for (int i = 0; i < 4; ++i)
                            ASSERT_EQ(got[4 * (g * w.factor + rep) + i], base[4 * g + i])
                                << "line " << baseLine << " group " << g;
            }
        }
    }
}

// No stored line is 2048 pixels wide in this path: the 1920-pixel line is stretched. The
// expectation is built by calling the same unpack and resample helpers directly, so this checks
// that the generator applies them, not the filter's own arithmetic.
TEST(DrawTestPattern, Width2048ResamplesTheStoredLine) {
    uint32_t pixels = 0;
    const uint32_t* stored = KDR7GetTestPatternLine("ColorBars75_1080_0", pixels);
    // Two words per pixel for 2048 pixels, with four words of extra room. The vector is sized for
    // the result, not the 1920-pixel source, because the resampling below runs in place.
    std::vector<uint16_t> expected(2 * 2048 + 4);
    UnPack10BitYCbCrBuffer(stored, expected.data(), 1920);
    // Source and destination are the same buffer, so the stretched line overwrites the unpacked
    // one.
    ReSampleYCbCrSampleLine(reinterpret_cast<short*>(expected.data()), reinterpret_cast<short*>(expected.data()),
                            1920, 2048);
    // The extra words are dropped before the comparison, since vector equality also compares
    // sizes.
    expected.resize(2 * 2048);
    EXPECT_EQ(BaseLine(KDR7_TestPatt_ColorBars75, 2048, 300), expected);
    // 4096 wide: the resampled line, each pair doubled.
    const KDR7FormatDescriptor fd = Descriptor(4096, 2160, KDR7_FBF_10BIT_YCBCR);
    GuardedFrame frame(fd);
    KDR7TestPatternGen gen;
    ASSERT_TRUE(gen.DrawTestPattern(KDR7_TestPatt_ColorBars75, fd, frame.buffer));
    // The last row is compared with the same expected line as row 300 of the smaller frame, which
    // holds because the bars repeat one line from top to bottom.
    const std::vector<uint16_t> got = UnpackRow(frame.Row(2159), 4096);
    for (uint32_t g = 0; g < 1024; ++g)
        for (int i = 0; i < 4; ++i) {
            // Base group g fills groups 2g and 2g + 1 of the wide row, which start at words 8g and
            // 8g + 4.
            ASSERT_EQ(got[8 * g + i], expected[4 * g + i]);
            ASSERT_EQ(got[8 * g + 4 + i], expected[4 * g + i]);
        }
}

// Draws the same colour bars in several RGB and YCbCr formats and inspects raw bytes, so the byte
// order and the range of each format are checked along with the conversion.
TEST(DrawTestPattern, OtherPixelFormats) {
    struct FormatCase {
        KDR7FrameBufferFormat format;
        bool narrow;
    };
    for (const FormatCase fc : {FormatCase{KDR7_FBF_ARGB, false}, FormatCase{KDR7_FBF_ARGB, true},
                                FormatCase{KDR7_FBF_8BIT_YCBCR, false}, FormatCase{KDR7_FBF_48BIT_RGB, false},
                                FormatCase{KDR7_FBF_12BIT_RGB_PACKED, false}, FormatCase{KDR7_FBF_24BIT_RGB, false}}) {
        SCOPED_TRACE(KDR7FrameBufferFormatToString(fc.format, false) + (fc.narrow ? " narrow" : ""));
        const KDR7FormatDescriptor fd = Descriptor(1920, 1080, fc.format);
        GuardedFrame frame(fd);
        KDR7TestPatternGen gen;
        // Has to be set before drawing, because the range is applied while the line is converted.
        // It matters for the second ARGB case; the other cases pass false.
        gen.SetUseRGBSmpteRange(fc.narrow);
        ASSERT_TRUE(gen.DrawTestPattern(KDR7_TestPatt_ColorBars100, fd, frame.buffer));
        EXPECT_TRUE(frame.GuardIntact());
        const uint8_t* row = frame.Row(1079);
        // Pixel positions inside the white bar and the black area, the same ones the 10-bit cases
        // use. Both are far from an edge, so a format's filtering or rounding there does not
        // disturb the value.
        const uint32_t white = 100, black = 1800;
        switch (fc.format) {
        case KDR7_FBF_ARGB: {
            // Full range spans 0 to 255, while narrow range puts black at 16 and white at 235.
            const uint8_t hi = fc.narrow ? 235 : 255, lo = fc.narrow ? 16 : 0;
            // Stops at 3 because the fourth byte of each pixel is alpha, which has no expectation
            // here.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(row[4 * white + i], hi);
                EXPECT_EQ(row[4 * black + i], lo);
            }
            // Yellow: red and green high, blue low.
            EXPECT_GE(row[4 * 300 + 2], hi - 5);
            // Byte 0 of an ARGB pixel is blue and byte 2 is red. The margin of 5 codes allows for
            // rounding on the way from YCbCr to RGB.
            EXPECT_LE(row[4 * 300 + 0], lo + 5);
            break;
        }
        case KDR7_FBF_8BIT_YCBCR:
            // Luma is the second byte of each pair and chroma the first. The values are the 10-bit
            // codes divided by 4: 940 / 4 = 235, 512 / 4 = 128 and 64 / 4 = 16.
            EXPECT_EQ(row[2 * white + 1], 235);
            EXPECT_EQ(row[2 * white], 128);
            EXPECT_EQ(row[2 * black + 1], 16);
            break;
        case KDR7_FBF_48BIT_RGB:
            for (int i = 0; i < 3; ++i) {
                // Bounds instead of exact values: the high byte must be saturated for white and
                // zero for black, whatever the low byte holds.
                EXPECT_GE(Word16(row, 3 * white + i), 0xFF00);
                EXPECT_LE(Word16(row, 3 * black + i), 0x00FF);
            }
            break;
        case KDR7_FBF_12BIT_RGB_PACKED: {
            uint16_t r, g, b;
            Packed12(row, white, r, g, b);
            EXPECT_GE(r, 0xFF0);
            EXPECT_GE(b, 0xFF0);
            // One pixel past the black position makes the index odd. At 36 bits a pixel, an odd
            // pixel starts halfway through a byte (1801 * 4.5 = 8104.5), so even and odd unpacking
            // are both exercised.
            Packed12(row, black + 1, r, g, b);
            EXPECT_LE(g, 0x00F);
            break;
        }
        case KDR7_FBF_24BIT_RGB:
            EXPECT_EQ(row[3 * white], 255);
            EXPECT_EQ(row[3 * black + 2], 0);
            break;
        default:
            break;
        }
    }
}

TEST(DrawTestPattern, NarrowFramesStayInsideTheirRows) {
    // Widths whose v210 rows are padded, and odd widths, in a few formats.
    for (uint32_t width : {1u, 2u, 6u, 50u, 721u}) {
        for (KDR7FrameBufferFormat f : {KDR7_FBF_10BIT_YCBCR, KDR7_FBF_ARGB, KDR7_FBF_8BIT_YCBCR}) {
            const KDR7FormatDescriptor fd = Descriptor(width, 7, f);
            // Selects 0 to 17 are tried in turn.
            for (uint32_t s = 0; s < 18; ++s) {
                GuardedFrame frame(fd);
                KDR7TestPatternGen gen;
                // The result is ignored on purpose: some of these geometries are refused, and a
                // refusal is as acceptable as a drawing as long as the guard bytes survive.
                gen.DrawTestPattern(KDR7TestPatternSelect(s), fd, frame.buffer);
                ASSERT_TRUE(frame.GuardIntact()) << "width " << width << " format " << f << " select " << s;
                // The width-and-height entry sizes its own vector (the
                // sanitizer catches any write past it).
                std::vector<unsigned char> v;
                gen.DrawTestPattern(KDR7TestPatternSelect(s), width, 7, f, v);
                // Expected for each select whether or not it can be drawn, so the vector has to be
                // sized before the pattern itself is accepted or refused.
                EXPECT_EQ(v.size(), size_t(7) * CalcRowBytesForFormat(f, width));
            }
        }
    }
}

TEST(DrawTestPattern, FirstActiveLineAndBlankTopLines) {
    for (bool blank : {false, true}) {
        // 1100 lines with the first active line at 20 leave 1080 lines of picture. Row() counts
        // from the top of the buffer, so the picture occupies rows 20 to 1099.
        const KDR7FormatDescriptor fd = Descriptor(1920, 1100, KDR7_FBF_10BIT_YCBCR, 20);
        // The fill byte 0x33 marks memory the generator has not touched, which is how the case
        // without blanking is recognised below.
        GuardedFrame frame(fd, 0x33);
        KDR7TestPatternGen gen;
        gen.SetBlankTopLines(blank);
        ASSERT_TRUE(gen.DrawTestPattern(KDR7_TestPatt_White, fd, frame.buffer));
        EXPECT_TRUE(frame.GuardIntact());
        EXPECT_EQ(PixelAt(UnpackRow(frame.Row(20), 1920), 7), kWhite);
        EXPECT_EQ(PixelAt(UnpackRow(frame.Row(1099), 1920), 7), kWhite);
        // With blanking on, the line just above the picture must be black; with it off, it must
        // still hold the fill byte.
        if (blank)
            EXPECT_EQ(PixelAt(UnpackRow(frame.Row(19), 1920), 7), kBlack);
        else
            EXPECT_EQ(frame.Row(19)[100], 0x33);
    }
}

// Each block sets up one reason for refusal, fills the buffer with a marker byte and checks that
// the marker survives, so a refusal has to come before the first write. The generator is shared
// between blocks, except where its untouched state is itself tested.
TEST(DrawTestPattern, RefusalsLeaveTheBufferUntouched) {
    const KDR7FormatDescriptor fd = Descriptor(1920, 1080, KDR7_FBF_10BIT_YCBCR);
    KDR7TestPatternGen gen;
    {
        GuardedFrame frame(fd, 0x11);
        EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_All, fd, frame.buffer));
        EXPECT_EQ(frame.Row(0)[0], 0x11);
    }
    {   // A buffer one byte short of the frame.
        std::vector<uint8_t> bytes(1080 * 5120, 0x22);
        // The vector holds the full frame and only the size given to the buffer is one less, so a
        // draw that ignored the limit would still stay in the vector's memory and show up as a
        // changed byte.
        KDR7Buffer buffer(bytes.data(), bytes.size() - 1);
        EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_White, fd, buffer));
        EXPECT_EQ(bytes[0], 0x22);
    }
    {   // Room for the active lines only, not for the lines above them.
        const KDR7FormatDescriptor tall = Descriptor(1920, 1100, KDR7_FBF_10BIT_YCBCR, 20);
        // The frame needs 1100 * 5120 bytes, including the 20 lines above the picture, and gets
        // 1080 * 5120. The size check therefore has to count from the start of the buffer, not
        // from the first active line.
        std::vector<uint8_t> bytes(1080 * 5120, 0x22);
        KDR7Buffer buffer(bytes.data(), bytes.size());
        EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_White, tall, buffer));
        EXPECT_EQ(bytes.back(), 0x22);
    }
    {   // Row bytes that do not match the pixel format.
        // The pitch is given in 32-bit words: 5120 / 4 + 1 = 1281 words or 5124 bytes, four more
        // than a 1920-pixel v210 row takes. The pixel format is set separately on the next line,
        // which lets the two disagree.
        KDR7FormatDescriptor odd(1080, 1920, 5120 / 4 + 1, 0);
        odd.mPixelFormat = KDR7_FBF_10BIT_YCBCR;
        GuardedFrame frame(odd, 0x11);
        EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_White, odd, frame.buffer));
        EXPECT_EQ(frame.Row(0)[0], 0x11);
    }
    {   // Planar descriptors are refused before anything changes.
        KDR7FormatDescriptor planar(KDR7_STANDARD_1080, KDR7_FBF_8BIT_YCBCR_420PL2);
        // Guards the test's own premise: with a single-plane descriptor the refusal below would
        // have a different cause.
        ASSERT_GT(planar.GetNumPlanes(), 1);
        // A new generator is needed because the shared one has already been given other frames.
        // Here width 0 and the All select must still be the initial values afterwards.
        KDR7TestPatternGen fresh;
        std::vector<uint8_t> bytes(planar.GetTotalBytes(), 0x44);
        KDR7Buffer buffer(bytes.data(), bytes.size());
        EXPECT_FALSE(fresh.DrawTestPattern(KDR7_TestPatt_White, planar, buffer));
        EXPECT_EQ(fresh.mFrameWidth, 0u);
        EXPECT_EQ(fresh.mPatternNumber, KDR7_TestPatt_All);
    }
    {   // A pixel format the line conversion cannot produce.
        const KDR7FormatDescriptor dv = Descriptor(1920, 1080, KDR7_FBF_8BIT_DVCPRO);
        GuardedFrame frame(dv, 0x11);
        EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_White, dv, frame.buffer));
        EXPECT_EQ(frame.Row(0)[0], 0x11);
    }
    {   // A first active line at the last line leaves nothing to draw: both entries refuse it.
        // Lines are numbered from 0, so with 486 lines the last valid first active line is 485,
        // and 486 leaves zero lines of picture.
        const KDR7FormatDescriptor top = Descriptor(720, 486, KDR7_FBF_10BIT_YCBCR, 486);
        GuardedFrame frame(top, 0x11);
        EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_White, top, frame.buffer));
        EXPECT_FALSE(gen.DrawTestPattern(std::string("AliceBlue"), top, frame.buffer));
        EXPECT_EQ(frame.Row(485)[0], 0x11);
        EXPECT_TRUE(frame.GuardIntact());
    }
    {   // A geometry without a segment table row.
        // 1080 lines alone do not make a geometry known: GetStandard also looks at the width and
        // rejects 1440.
        const KDR7FormatDescriptor g = Descriptor(1440, 1080, KDR7_FBF_10BIT_YCBCR);
        GuardedFrame frame(g, 0x11);
        EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_ColorBars100, g, frame.buffer));
        EXPECT_EQ(frame.Row(0)[0], 0x11);
    }
}

TEST(DrawTestPattern, VectorEntries) {
    KDR7TestPatternGen gen;
    // Starts far smaller than a frame, so the descriptor entry has to grow it.
    std::vector<unsigned char> frame(10, 1);
    // Descriptor entry: a whole frame; an empty descriptor gives nothing.
    const KDR7FormatDescriptor fd = Descriptor(720, 486, KDR7_FBF_ARGB);
    ASSERT_TRUE(gen.DrawTestPattern(KDR7_TestPatt_White, fd, frame));
    EXPECT_EQ(frame.size(), fd.GetTotalBytes());
    // The vector still holds the previous frame at this point. A refusal for an empty descriptor
    // must clear it, so that the caller is not left with an old picture.
    EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_White, KDR7FormatDescriptor(), frame));
    EXPECT_TRUE(frame.empty());
    // Width and height entry: exactly height x row bytes, shrinking a larger vector.
    frame.assign(10 * 1000 * 1000, 7);
    ASSERT_TRUE(gen.DrawTestPattern(KDR7_TestPatt_ColorBars100, 1920, 1080, KDR7_FBF_10BIT_YCBCR, frame));
    EXPECT_EQ(frame.size(), 1080u * 5120u);
    uint32_t pixels = 0;
    EXPECT_EQ(std::memcmp(frame.data(), KDR7GetTestPatternLine("ColorBars100_1080_0", pixels), 5120), 0);
    // Three refusals through the width and height entry: a select that is not a drawable pattern,
    // a height of zero and a planar pixel format.
    EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_All, 1920, 1080, KDR7_FBF_10BIT_YCBCR, frame));
    EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_White, 1920, 0, KDR7_FBF_10BIT_YCBCR, frame));
    EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_White, 1920, 1080, KDR7_FBF_8BIT_YCBCR_420PL2, frame));
}

// The segment table has 8 entries: the segmented drawer refuses a select past them instead of
// reading beyond the table.
TEST(DrawSegmentedTestPattern, RefusesSelectsPastTheTable) {
    // Valid indices run from 0 to 7, so 8 is the first one out of range; 1000 lies far beyond the
    // selects used elsewhere.
    for (uint32_t select : {8u, 9u, 22u, 23u, 1000u}) {
        KDR7TestPatternGen gen;
        std::vector<unsigned char> frame;
        // A successful draw first gives the generator a valid geometry and destination. The select
        // changed afterwards is then what separates the refused call from one that works.
        ASSERT_TRUE(gen.DrawTestPattern(KDR7_TestPatt_ColorBars100, 1920, 1080, KDR7_FBF_10BIT_YCBCR, frame));
        // Written straight into the member to bypass the entry points, which would send such a
        // select elsewhere or refuse it before the segmented drawer saw it.
        gen.mPatternNumber = KDR7TestPatternSelect(select);
        EXPECT_FALSE(gen.DrawSegmentedTestPattern()) << select;
    }
}

TEST(DrawTestPattern, ByNameDrawsPatternsAndFlatColours) {
    const KDR7FormatDescriptor fd = Descriptor(1920, 1080, KDR7_FBF_10BIT_YCBCR);
    KDR7TestPatternGen gen;
    {
        GuardedFrame frame(fd);
        // Leading and trailing white space around a name is ignored. A name that matches a pattern
        // also sets mPatternNumber, just as drawing by select does.
        ASSERT_TRUE(gen.DrawTestPattern(std::string(" White\n"), fd, frame.buffer));
        EXPECT_EQ(PixelAt(UnpackRow(frame.Row(1079), 1920), 1919), kWhite);
        EXPECT_EQ(gen.mPatternNumber, KDR7_TestPatt_White);
    }
    {
        GuardedFrame frame(fd);
        ASSERT_TRUE(gen.DrawTestPattern(std::string("AliceBlue"), fd, frame.buffer));
        EXPECT_TRUE(frame.GuardIntact());
        const int r = 0xF0, g = 0xF8, b = 0xFF;
        // The coefficients are fixed point with 14 fractional bits, hence the shift, and the
        // offsets 64 and 512 are added afterwards. AliceBlue gives Y = (13835670 >> 14) + 64 =
        // 908, Cb = 16 + 512 = 528 and Cr = -14 + 512 = 498. The shift rounds down, so -13.2
        // becomes -14 and not -13; a division would give another Cr.
        const Ycc hd{uint16_t(((11914 * r + 40095 * g + 4050 * b) >> 14) + 64),
                     uint16_t(((-6388 * r - 21595 * g + 28073 * b) >> 14) + 512),
                     uint16_t(((28017 * r - 25349 * g - 2566 * b) >> 14) + 512)};
        EXPECT_EQ(PixelAt(UnpackRow(frame.Row(0), 1920), 0), hd);
        EXPECT_EQ(PixelAt(UnpackRow(frame.Row(1079), 1920), 1919), hd);
    }
    {   // SD standards take the SD matrix.
        // The size is passed to Descriptor and the standard is then set by hand, because the
        // choice of matrix follows the standard.
        KDR7FormatDescriptor sd = Descriptor(720, 486, KDR7_FBF_10BIT_YCBCR);
        sd.mStandard = KDR7_STANDARD_525;
        GuardedFrame frame(sd);
        ASSERT_TRUE(gen.DrawTestPattern(std::string("red"), sd, frame.buffer));
        // Red with the SD coefficients works out as Y = 261 + 64 = 325, Cb = -152 + 512 = 360 and
        // Cr = 447 + 512 = 959.
        EXPECT_EQ(PixelAt(UnpackRow(frame.Row(485), 720), 5),
                  (Ycc{uint16_t(((16828 * 255) >> 14) + 64), uint16_t(((-9713 * 255) >> 14) + 512),
                       uint16_t(((28784 * 255) >> 14) + 512)}));
    }
    {
        GuardedFrame frame(fd, 0x11);
        // Neither a colour missing from the table nor a name that is empty once trimmed may draw
        // anything.
        EXPECT_FALSE(gen.DrawTestPattern(std::string("chartreuse2"), fd, frame.buffer));
        EXPECT_FALSE(gen.DrawTestPattern(std::string(" \t"), fd, frame.buffer));
        EXPECT_EQ(frame.Row(0)[0], 0x11);
    }
}

// A flat named colour and the line converter agree: the pattern's YCbCr is what the 10-bit
// RGB to YCbCr conversion gives for the same colour and matrix.
TEST(DrawTestPattern, FlatColourAgreesWithTheLineConverter) {
    struct C {
        const char* name;
        uint8_t r, g, b;
    };
    // The set mixes a tinted near-white, a saturated primary, a grey and two-component colours, so
    // an error in one matrix coefficient is unlikely to cancel out in all of them.
    const C colours[] = {{"AliceBlue", 0xF0, 0xF8, 0xFF}, {"red", 0xFF, 0, 0}, {"Silver", 0xC0, 0xC0, 0xC0},
                         {"Teal", 0, 0x80, 0x80}, {"Yellow", 0xFF, 0xFF, 0}};
    KDR7FormatDescriptor sd = Descriptor(720, 486, KDR7_FBF_10BIT_YCBCR);
    sd.mStandard = KDR7_STANDARD_525;
    const KDR7FormatDescriptor hd = Descriptor(1920, 1080, KDR7_FBF_10BIT_YCBCR);
    for (const C& c : colours) {
        // The cast gives both list elements the same type, pointer to const; without it the loop's
        // list type cannot be deduced, because sd is not const and hd is.
        for (const KDR7FormatDescriptor* fd : {static_cast<const KDR7FormatDescriptor*>(&sd), &hd}) {
            const bool isSD = fd == &sd;
            KDR7TestPatternGen gen;
            GuardedFrame frame(*fd);
            ASSERT_TRUE(gen.DrawTestPattern(std::string(c.name), *fd, frame.buffer));
            // Two pixels are converted because 4:2:2 shares one chroma pair between them. They are
            // identical, so averaging or dropping chroma gives the same result. The fields are in
            // the order blue, green, red, alpha.
            const RGBAlphaPixel px[2] = {{c.b, c.g, c.r, 0}, {c.b, c.g, c.r, 0}};
            uint16_t converted[4] = {};
            ConvertLineToYCbCr422(px, converted, 2, 0, isSD);
            // The converter writes Cb, Y, Cr, Y, while Ycc starts with luma, hence the swapped
            // indices.
            const Ycc want{converted[1], converted[0], converted[2]};
            EXPECT_EQ(PixelAt(UnpackRow(frame.Row(fd->numLines - 1), fd->numPixels), 3), want) << c.name << isSD;
        }
    }
}

TEST(GetStandard, RowsForGeometries) {
    struct G {
        uint32_t w, h;
        bool ok;
        int row;
        bool quad, quadQuad;
    };
    // Several sizes share a row: 1035 and 1080 lines and the larger rasters all use row 0, told
    // apart by the flags. The 8K size sets the second flag alone, not both. The last two entries
    // are near misses that must be refused.
    for (const G g : {G{2048, 1556, true, 5, false, false}, G{2048, 1080, true, 0, false, false},
                      G{1920, 1035, true, 0, false, false}, G{1280, 720, true, 1, false, false},
                      G{720, 486, true, 2, false, false}, G{720, 576, true, 3, false, false},
                      G{3840, 2160, true, 0, true, false}, G{8192, 4320, true, 0, false, true},
                      G{1440, 1080, false, 0, false, false}, G{720, 480, false, 0, false, false}}) {
        KDR7TestPatternGen gen;
        // GetStandard works from these two members, so they are set directly and nothing is drawn.
        gen.mFrameWidth = g.w;
        gen.mFrameHeight = g.h;
        // Starting values that differ from a row of 0 and from false flags, so a call that
        // returned true without writing its outputs would fail.
        int row = -1;
        bool quad = true, quadQuad = true;
        EXPECT_EQ(gen.GetStandard(row, quad, quadQuad), g.ok) << g.w << "x" << g.h;
        if (g.ok) {
            EXPECT_EQ(row, g.row);
            EXPECT_EQ(quad, g.quad);
            EXPECT_EQ(quadQuad, g.quadQuad);
        }
        // Rows 2 and 3 are the 486- and 576-line standards. A geometry that GetStandard refuses,
        // such as 720x480, must not count as SD either.
        EXPECT_EQ(gen.IsSDStandard(), g.ok && (g.row == 2 || g.row == 3));
    }
}

TEST(CanDrawTestPattern, SelectsFormatsAndWidths) {
    // This static check needs no generator and no buffer. The lines below cover a select that is
    // no pattern, a 12-bit select in a format without 12-bit RGB, a width that is no multiple of
    // 1920 and an empty descriptor.
    EXPECT_TRUE(KDR7TestPatternGen::canDrawTestPattern(KDR7_TestPatt_ZonePlate,
                                                       Descriptor(1920, 1080, KDR7_FBF_10BIT_YCBCR)));
    EXPECT_FALSE(KDR7TestPatternGen::canDrawTestPattern(KDR7_TestPatt_All, Descriptor(1920, 1080, KDR7_FBF_ARGB)));
    EXPECT_FALSE(KDR7TestPatternGen::canDrawTestPattern(KDR7_TestPatt_HLG_Narrow_12b_RGB,
                                                        Descriptor(3840, 2160, KDR7_FBF_10BIT_YCBCR)));
    EXPECT_TRUE(KDR7TestPatternGen::canDrawTestPattern(KDR7_TestPatt_HLG_Narrow_12b_RGB,
                                                       Descriptor(3840, 2160, KDR7_FBF_12BIT_RGB_PACKED)));
    EXPECT_FALSE(KDR7TestPatternGen::canDrawTestPattern(KDR7_TestPatt_LinearRamp_12b_RGB,
                                                        Descriptor(1000, 10, KDR7_FBF_48BIT_RGB)));
    EXPECT_FALSE(KDR7TestPatternGen::canDrawTestPattern(KDR7_TestPatt_White, KDR7FormatDescriptor()));
}

}  // namespace

namespace {

TEST(ZonePlate, EveryPixelFollowsTheFormula) {
    // The first pair spells out its type so that the loop's list type can be deduced. A width of
    // 96 fills its v210 groups of 48 pixels exactly, while 102 leaves a partial one.
    for (const auto& [w, h] : {std::pair<uint32_t, uint32_t>{96, 37}, {102, 40}, {1920, 9}}) {
        for (double level : {0.9, 0.5}) {
            const KDR7FormatDescriptor fd = Descriptor(w, h, KDR7_FBF_10BIT_YCBCR);
            GuardedFrame frame(fd);
            KDR7TestPatternGen gen;
            gen.SetZonePlateLevel(level);
            ASSERT_TRUE(gen.DrawTestPattern(KDR7_TestPatt_ZonePlate, fd, frame.buffer));
            EXPECT_TRUE(frame.GuardIntact());
            for (uint32_t y = 0; y < h; ++y) {
                const std::vector<uint16_t> c = UnpackRow(frame.Row(y), w);
                for (uint32_t x = 0; x < w; ++x) {
                    // The phase is pi / 2 / (w + 1) times the squared distance from the centre.
                    // Subtracting 0.5 * w turns the unsigned coordinate into a double, so pixels
                    // left of the centre give negative offsets and do not wrap.
                    const double s =
                        std::sin(1.5707963267949 / (w + 1) * ((x - 0.5 * w) * (x - 0.5 * w) + (y - 0.5 * h) * (y - 0.5 * h)));
                    // Luma swings around 502 by 438 * level, so at level 0.9 it stays between
                    // about 108 and 896. The 0.5 rounds to nearest, as the conversion to an
                    // integer truncates.
                    ASSERT_EQ(c[2 * x + 1], uint16_t(438 * s * level + 502 + 0.5)) << w << "x" << h << " " << x << "," << y;
                    // Chroma uses the sine of its own pixel, whether the word is Cb or Cr, around
                    // 512 with an amplitude of 448 * level.
                    ASSERT_EQ(c[2 * x], uint16_t(448 * s * level + 512 + 0.5)) << w << "x" << h << " " << x << "," << y;
                }
            }
        }
    }
    // Taller than the tables (UHD rows doubled, one spare line, VANC above).
    for (KDR7FrameBufferFormat f : {KDR7_FBF_10BIT_YCBCR, KDR7_FBF_12BIT_RGB_PACKED}) {
        // One line above the picture leaves 2161 active lines, while doubling 1080 table lines
        // covers 2160. The spare line is where an index could run past the tables.
        const KDR7FormatDescriptor fd = Descriptor(3840, 2162, f, 1);
        GuardedFrame frame(fd);
        for (uint32_t s : {0u, 5u, 7u, 15u, 17u, 19u, 22u}) {
            KDR7TestPatternGen gen;
            gen.DrawTestPattern(KDR7TestPatternSelect(s), fd, frame.buffer);
            ASSERT_TRUE(frame.GuardIntact()) << "format " << f << " select " << s;
        }
    }
}

}  // namespace

namespace {

// Every select in every supported format on frames of table widths but other
// heights (fewer lines than the pattern's table, one line, VANC lines above),
// through both entries: nothing is written past the frame.
TEST(DrawTestPattern, AnyGeometryStaysInsideTheFrame) {
    struct G {
        uint32_t width, lines, firstActive;
    };
    // The widths match known tables but the line counts are far below them, so drawing has to stop
    // at the frame's height. In {1280, 11, 2}, two of the eleven lines lie above the picture and
    // nine are left.
    const G geometries[] = {{1920, 1, 0}, {1920, 3, 0},  {1920, 61, 0},  {2048, 5, 0}, {3840, 7, 0},
                            {4096, 9, 0}, {7680, 3, 0},  {1280, 11, 2},  {720, 13, 0}, {720, 17, 1}};
    const KDR7FrameBufferFormat formats[] = {KDR7_FBF_10BIT_YCBCR, KDR7_FBF_8BIT_YCBCR_YUY2, KDR7_FBF_RGBA,
                                             KDR7_FBF_10BIT_DPX, KDR7_FBF_10BIT_YCBCR_DPX, KDR7_FBF_24BIT_BGR,
                                             KDR7_FBF_48BIT_RGB, KDR7_FBF_12BIT_RGB_PACKED, KDR7_FBF_10BIT_RGB_PACKED};
    for (const G& g : geometries) {
        for (KDR7FrameBufferFormat f : formats) {
            const KDR7FormatDescriptor fd = Descriptor(g.width, g.lines, f, g.firstActive);
            // The descriptor stores its pitch in 32-bit words. Where a format's row is not a
            // multiple of four bytes, the two sizes differ and the draw would be refused for its
            // row bytes, which is not what this test is after.
            if (fd.GetBytesPerRow(0) != CalcRowBytesForFormat(f, g.width))
                continue;  // row bytes not a whole number of words
            for (uint32_t s = 0; s <= 22; ++s) {
                GuardedFrame frame(fd);
                KDR7TestPatternGen gen;
                // Also brings the fill of the lines above the picture under the guard check.
                gen.SetBlankTopLines(true);
                gen.DrawTestPattern(KDR7TestPatternSelect(s), fd, frame.buffer);
                ASSERT_TRUE(frame.GuardIntact()) << g.width << "x" << g.lines << " format " << f << " select " << s;
                std::vector<unsigned char> v;
                // The vector has no guard bytes and no lines above the picture; it runs the second
                // entry with the same sizes.
                gen.DrawTestPattern(KDR7TestPatternSelect(s), g.width, g.lines, f, v);
            }
        }
    }
    // Taller than the tables (UHD rows doubled, one spare line, VANC above).
    for (KDR7FrameBufferFormat f : {KDR7_FBF_10BIT_YCBCR, KDR7_FBF_12BIT_RGB_PACKED}) {
        const KDR7FormatDescriptor fd = Descriptor(3840, 2162, f, 1);
        GuardedFrame frame(fd);
        for (uint32_t s : {0u, 5u, 7u, 15u, 17u, 19u, 22u}) {
            KDR7TestPatternGen gen;
            gen.DrawTestPattern(KDR7TestPatternSelect(s), fd, frame.buffer);
            ASSERT_TRUE(frame.GuardIntact()) << "format " << f << " select " << s;
        }
    }
}

}  // namespace
