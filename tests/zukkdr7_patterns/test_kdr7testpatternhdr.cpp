// 12-bit RGB patterns: HDR bar values at their points, the 12-bit ramp and
// zone plate, 48-bit and packed 12-bit output, and their refusals.
#include "pattern_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace tpgtest;

namespace {

// Full 12-bit code values from 0 to 4095. The comparison operator is what lets the test macros
// compare whole pixels.
struct Rgb {
    uint16_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Draws a 12-bit select into a guarded frame of either 12-bit format and
// reads code values back.
class Frame12 {
public:
    // Draws on construction. The result is stored in ok, because an ASSERT cannot be used in a
    // constructor; callers have to check it before they trust the values from At.
    Frame12(KDR7TestPatternSelect s, uint32_t w, uint32_t h, KDR7FrameBufferFormat f = KDR7_FBF_48BIT_RGB)
        : mFormat(f), mFd(Descriptor(w, h, f)), mFrame(mFd) {
        ok = mGen.DrawTestPattern(s, mFd, mFrame.buffer);
    }
    // Hides the two layouts behind one accessor, so the same table of points serves both.
    // Coordinates are x then y and are not range-checked here.
    Rgb At(uint32_t x, uint32_t y) const {
        const uint8_t* row = mFrame.Row(y);
        if (mFormat == KDR7_FBF_48BIT_RGB) {
            // Words are the code value shifted left by 4.
            const uint16_t r = Word16(row, 3 * x), g = Word16(row, 3 * x + 1), b = Word16(row, 3 * x + 2);
            // The 12-bit code sits in the upper bits of the word, so the low four must be zero.
            // The shifts below would otherwise hide stray bits.
            EXPECT_EQ(r & 0xF, 0);
            return Rgb{uint16_t(r >> 4), uint16_t(g >> 4), uint16_t(b >> 4)};
        }
        Rgb v{};
        Packed12(row, x, v.r, v.g, v.b);
        return v;
    }
    bool GuardIntact() const { return mFrame.GuardIntact(); }
    bool ok = false;

private:
    // Members are initialised in the order they are declared: mFrame is built from mFd, so mFd has
    // to stay above it.
    KDR7FrameBufferFormat mFormat;
    KDR7FormatDescriptor mFd;
    GuardedFrame mFrame;
    KDR7TestPatternGen mGen;
};

struct HDRPoint {
    KDR7TestPatternSelect select;
    uint32_t width, height, x, y;
    Rgb value;
};

// Points of one frame must stay next to each other, because the test redraws when select or size
// changes. At 1920 the bars start at pixel 240 and are 206 wide, ending at 240 + 7 * 206 = 1682;
// stair steps are 103 wide. Narrow codes are rounded in 10 bits and multiplied by 4: 10% is 64 +
// 87.6, rounded to 152, giving 608. Full range takes 4095 * 0.1, rounded to 410. The narrow ramp
// is 16 + 4 * (x - 799), so pixel 1813 holds 4072.
const HDRPoint kHDRPoints[] = {
    // HLG narrow 1920x1080: bands of 90, 540, 90, 90 and 270 rows.
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 0, 0, {1656, 1656, 1656}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 300, 0, {3760, 3760, 3760}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 1681, 89, {256, 256, 3760}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 1682, 89, {1656, 1656, 1656}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 500, 100, {2884, 2884, 256}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 445, 629, {2884, 2884, 2884}},  // stair band starts at 630
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 446, 630, {256, 256, 256}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 300, 630, {16, 16, 16}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 549, 700, {608, 608, 608}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 652, 700, {956, 956, 956}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 755, 700, {1308, 1308, 1308}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 1579, 719, {4076, 4076, 4076}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 1682, 719, {2884, 2884, 2884}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 239, 720, {256, 256, 256}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 798, 720, {16, 16, 16}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 799, 809, {16, 16, 16}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 800, 809, {20, 20, 20}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 1813, 760, {4072, 4072, 4072}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 1814, 760, {4076, 4076, 4076}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 0, 810, {2852, 2876, 1264}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 376, 900, {192, 192, 192}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 445, 900, {192, 192, 192}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 446, 900, {256, 256, 256}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 514, 900, {320, 320, 320}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 721, 1079, {396, 396, 396}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 960, 1079, {2884, 2884, 2884}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 1397, 1079, {2884, 2884, 2884}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 1398, 1079, {256, 256, 256}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, 1919, 1079, {908, 588, 2808}},
    // PQ narrow: 58% reference; the white patch matches the 58% bars.
    {KDR7_TestPatt_PQ_Narrow_12b_RGB, 1920, 1080, 300, 100, {2288, 2288, 2288}},
    {KDR7_TestPatt_PQ_Narrow_12b_RGB, 1920, 1080, 1000, 1000, {2288, 2288, 2288}},
    {KDR7_TestPatt_PQ_Narrow_12b_RGB, 1920, 1080, 100, 1000, {1936, 2264, 2284}},
    // PQ full range: -7 and 0 merge into 309 pixels of 0, 100 and 109 into 206 of 4095.
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 1920, 1080, 446, 700, {0, 0, 0}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 1920, 1080, 548, 700, {0, 0, 0}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 1920, 1080, 549, 700, {410, 410, 410}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 1920, 1080, 1476, 700, {4095, 4095, 4095}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 1920, 1080, 1681, 700, {4095, 4095, 4095}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 1920, 1080, 400, 900, {0, 0, 0}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 1920, 1080, 1813, 760, {4056, 4056, 4056}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 1920, 1080, 0, 0, {1638, 1638, 1638}},
    // UHD: the ramp band covers rows 1440-1619 and rises by 2 from pixel 1598.
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 3840, 2160, 1597, 1440, {0, 0, 0}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 3840, 2160, 1598, 1440, {0, 0, 0}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 3840, 2160, 1599, 1619, {2, 2, 2}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 3840, 2160, 1600, 1500, {4, 4, 4}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 3840, 2160, 1600, 1439, {1229, 1229, 1229}},  // stair, step 30
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 3840, 2160, 1600, 1620, {0, 0, 0}},
    // 8K on a short frame (bands follow the frame's height: 120 rows, b = 10):
    // the ramp step is 1 and ends at 4075 (narrow) or 4059 (full range).
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 7680, 120, 960 + 2236 + 4059, 80, {4075, 4075, 4075}},
    {KDR7_TestPatt_HLG_Narrow_12b_RGB, 7680, 120, 960 + 2236 + 1, 89, {17, 17, 17}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 7680, 120, 960 + 2236 + 4059, 80, {4059, 4059, 4059}},
    {KDR7_TestPatt_PQ_Wide_12b_RGB, 7680, 120, 960 + 2236 + 4060, 80, {4095, 4095, 4095}},
    // The 12-bit ramp and zone plate.
    {KDR7_TestPatt_LinearRamp_12b_RGB, 1920, 4, 0, 0, {0, 0, 0}},
    {KDR7_TestPatt_LinearRamp_12b_RGB, 1920, 4, 1, 3, {2, 2, 2}},
    {KDR7_TestPatt_LinearRamp_12b_RGB, 1920, 4, 1919, 0, {4095, 4095, 4095}},
    {KDR7_TestPatt_LinearRamp_12b_RGB, 3840, 4, 1, 0, {1, 1, 1}},
    {KDR7_TestPatt_LinearRamp_12b_RGB, 3840, 4, 3839, 3, {4095, 4095, 4095}},
    {KDR7_TestPatt_ZonePlate_12b_RGB, 1920, 1080, 960, 540, {2048, 2048, 2048}},
};

TEST(HDRBars, ValuesAtTheirPointsInBothTwelveBitFormats) {
    for (KDR7FrameBufferFormat f : {KDR7_FBF_48BIT_RGB, KDR7_FBF_12BIT_RGB_PACKED}) {
        // Consecutive points of one frame share one drawing.
        std::unique_ptr<Frame12> frame;
        // Points into the static table at the entry that caused the last drawing, so it stays
        // valid for the whole loop; null forces the first drawing.
        const HDRPoint* drawn = nullptr;
        for (const HDRPoint& p : kHDRPoints) {
            SCOPED_TRACE(KDR7TestPatternGen::getTestPatternNames()[p.select] + " " + std::to_string(p.width) + "x" +
                         std::to_string(p.height) + " " + KDR7FrameBufferFormatToString(f, false) + " at (" +
                         std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
            if (!drawn || drawn->select != p.select || drawn->width != p.width || drawn->height != p.height) {
                // Replaces the previous frame and frees it, so at most one finished frame is kept
                // while the 8K-wide and UHD cases run.
                frame.reset(new Frame12(p.select, p.width, p.height, f));
                drawn = &p;
                ASSERT_TRUE(frame->ok);
                EXPECT_TRUE(frame->GuardIntact());
            }
            const Rgb got = frame->At(p.x, p.y);
            // Rgb has no stream operator, so the codes are printed by hand to make a failure
            // readable.
            EXPECT_EQ(got, p.value) << got.r << "/" << got.g << "/" << got.b;
        }
    }
}

TEST(HDRBars, FramesOfOtherHeightsAreDrawnWithinTheirLines) {
    // A height of 100 is not divisible by 12, the unit the bands are measured in (1 + 6 + 1 + 1 +
    // 3). The top row must still show the first band's white bar.
    Frame12 shortFrame(KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 100);
    ASSERT_TRUE(shortFrame.ok);
    EXPECT_TRUE(shortFrame.GuardIntact());
    EXPECT_EQ(shortFrame.At(300, 0), (Rgb{3760, 3760, 3760}));
    // A single line is fewer than the five bands, so the checks are limited to success and intact
    // guard bytes.
    Frame12 one(KDR7_TestPatt_PQ_Narrow_12b_RGB, 3840, 1);
    ASSERT_TRUE(one.ok);
    EXPECT_TRUE(one.GuardIntact());
}

TEST(TwelveBitPatterns, Refusals) {
    KDR7TestPatternGen gen;
    {   // Not 12-bit RGB: false without drawing.
        const KDR7FormatDescriptor fd = Descriptor(3840, 2160, KDR7_FBF_10BIT_YCBCR);
        GuardedFrame frame(fd, 0x11);
        EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_HLG_Narrow_12b_RGB, fd, frame.buffer));
        EXPECT_EQ(frame.Row(0)[0], 0x11);
    }
    {   // Width not divisible by 1920.
        const KDR7FormatDescriptor fd = Descriptor(1000, 10, KDR7_FBF_48BIT_RGB);
        GuardedFrame frame(fd, 0x11);
        EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_LinearRamp_12b_RGB, fd, frame.buffer));
        EXPECT_EQ(frame.Row(0)[0], 0x11);
    }
    {   // HDR bars need a 1920, 3840 or 7680 layout; the 12-bit ramp takes any multiple.
        // 5760 is 3 * 1920, so it passes the divisibility rule and fails for lack of a bar layout.
        // Drawing the ramp with the same generator and frame afterwards shows that the format and
        // buffer were acceptable.
        const KDR7FormatDescriptor fd = Descriptor(5760, 4, KDR7_FBF_48BIT_RGB);
        GuardedFrame frame(fd, 0x11);
        EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_PQ_Wide_12b_RGB, fd, frame.buffer));
        EXPECT_EQ(frame.Row(0)[0], 0x11);
        EXPECT_TRUE(frame.GuardIntact());
        EXPECT_TRUE(gen.DrawTestPattern(KDR7_TestPatt_LinearRamp_12b_RGB, fd, frame.buffer));
        EXPECT_TRUE(frame.GuardIntact());
    }
    std::vector<unsigned char> v;
    // The vector entry follows the same two rules: width 1000 and then an 8-bit format are
    // refused, while 1920 in packed 12-bit is drawn.
    EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_ZonePlate_12b_RGB, 1000, 10, KDR7_FBF_48BIT_RGB, v));
    EXPECT_FALSE(gen.DrawTestPattern(KDR7_TestPatt_ZonePlate_12b_RGB, 1920, 10, KDR7_FBF_ARGB, v));
    EXPECT_TRUE(gen.DrawTestPattern(KDR7_TestPatt_ZonePlate_12b_RGB, 1920, 10, KDR7_FBF_12BIT_RGB_PACKED, v));
    // Three 12-bit components take 36 bits, so a row is 1920 * 36 / 8 = 8640 bytes and ten rows
    // are 86400.
    EXPECT_EQ(v.size(), 10u * 1920u * 36u / 8u);
}

TEST(TwelveBitPatterns, PackedAndSixteenBitCarryTheSameCodes) {
    Frame12 wide(KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, KDR7_FBF_48BIT_RGB);
    Frame12 packed(KDR7_TestPatt_HLG_Narrow_12b_RGB, 1920, 1080, KDR7_FBF_12BIT_RGB_PACKED);
    ASSERT_TRUE(wide.ok && packed.ok);
    // One row from each of the five bands. The odd step of 7 lands on even and odd pixels alike,
    // which start at different bit positions in the packed format.
    for (uint32_t y : {0u, 100u, 650u, 760u, 1000u})
        for (uint32_t x = 0; x < 1920; x += 7)
            ASSERT_EQ(wide.At(x, y), packed.At(x, y)) << x << "," << y;
}

TEST(HDRGeometry, InitPicksTheColumn) {
    // Init takes width and height by reference and may change both, so the test looks at the
    // arguments as well as the geometry.
    HDRTPGeometry g{};
    unsigned int w = 3840, h = 0;
    g.Init(w, h);
    EXPECT_EQ(h, 2160u);
    EXPECT_EQ(g.rampStep, 2u);
    // The pieces of the ramp band have to add up to the full width; a gap or excess would shift or
    // overrun the row.
    EXPECT_EQ(g.sideWidth + g.rampLeadIn + g.rampLength + g.rampTail, 3840u);
    // Init has no column for 5760 and falls back to 1920x1080, rewriting both arguments. A caller
    // that wants a refusal has to compare the width itself, as drawing such a frame must fail.
    w = 5760;
    g.Init(w, h);
    EXPECT_EQ(w, 1920u);
    EXPECT_EQ(h, 1080u);
    w = 7680;
    g.Init(w, h);
    // 238 is the width right of the bars at 1920, scaled by 4 for this column: 952 pixels, leaving
    // 6728 for the left side and the seven bars.
    EXPECT_EQ(g.sideWidth + 7 * g.barWidth + 238 * 4, 7680u);
    // The ramp step is 1 at this width, so 4060 pixels count from offset 0 to 4059, which matches
    // the last ramp codes in the table of points.
    EXPECT_EQ(g.rampLength, 4060u);
}

}  // namespace

namespace {

TEST(TwelveBitPatterns, ZonePlateFollowsTheFormula) {
    const uint32_t w = 1920, h = 25;
    Frame12 frame(KDR7_TestPatt_ZonePlate_12b_RGB, w, h);
    ASSERT_TRUE(frame.ok);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; x += 3) {
            // The level is not set here, so 0.9 is the generator's starting value. The result lies
            // between about 219 and 3876, so it is positive and the cast below truncates
            // downwards; at the centre of a frame it is 2047.5 + 0.5 = 2048.
            const double v = std::sin(1.5707963267949 / (w + 1) * ((x - 0.5 * w) * (x - 0.5 * w) + (y - 0.5 * h) * (y - 0.5 * h))) *
                                 2031.5 * 0.9 + 2047.5 + 0.5;
            const uint16_t code = uint16_t(int32_t(v));
            // The pattern is grey, so the same code is expected in all three components.
            ASSERT_EQ(frame.At(x, y), (Rgb{code, code, code})) << x << "," << y;
        }
}

}  // namespace
