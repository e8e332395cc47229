// Cubic-convolution line resamplers.
#include "kdr7resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Cubic-convolution kernel with parameter -0.5: 1 at distance 0, 0 at distances 1 and 2 and
// beyond, and negative between 1 and 2. The zeros let a resampler reproduce source samples at
// integer positions; the negative lobes cause the overshoot tested below.
double Kernel(double x) {
    x = std::fabs(x);
    if (x <= 1)
        return 1.5 * x * x * x - 2.5 * x * x + 1;
    if (x < 2)
        return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
    return 0;
}

// A line with the margins the resamplers may touch: one element before and
// two after the samples, plus a sentinel region.
struct Line {
    // The 8 spare elements are one before the samples and seven after. Two of those seven are the
    // writable margin; the rest keep `fill`, so a stray write there shows.
    explicit Line(size_t n, short fill = 0) : store(n + 8, fill) {}
    short* data() { return store.data() + 1; }
    std::vector<short> store;
};

TEST(CubicCoef, IsTheKernelAtEveryThirtySecondAndEachPhaseSumsToOne) {
    // Index i stands for distance (i - 64) / 32, scaled by 65536. Index 80 is distance 0.5, where
    // the kernel is 0.5625, giving 36864; index 112 is distance 1.5, giving -0.0625 and -4096.
    for (int i = 0; i <= 128; ++i)
        EXPECT_EQ(CubicCoef[i], static_cast<int32_t>(std::lround(65536.0 * Kernel((i - 64) / 32.0)))) << i;
    EXPECT_EQ(CubicCoef[64], 65536);
    EXPECT_EQ(CubicCoef[80], 36864);
    EXPECT_EQ(CubicCoef[112], -4096);
    for (int i : {0, 32, 96, 128})
        EXPECT_EQ(CubicCoef[i], 0);
    // The four taps of one phase lie 32 entries apart. For f = 16 they are -4096 + 36864 + 36864 -
    // 4096 = 65536. The sum must be exact after rounding, or flat areas would change level.
    for (int f = 0; f < 32; ++f)
        EXPECT_EQ(CubicCoef[32 - f] + CubicCoef[64 - f] + CubicCoef[96 - f] + CubicCoef[128 - f], 65536) << f;
}

TEST(ReSampleLine, ConstantLineStaysConstantAndFillsExactlyTheDestination) {
    for (short level : {short(4), short(64), short(502), short(940), short(1019)}) {
        Line src(1920, level);
        std::vector<short> dst(2048 + 16, -1);
        ReSampleLine(src.data(), dst.data(), 0, 1920, 1920, 2048);
        for (int j = 0; j < 2048; ++j)
            ASSERT_EQ(dst[j], level) << j;
        for (size_t j = 2048; j < dst.size(); ++j)
            ASSERT_EQ(dst[j], -1) << "written past the destination at " << j;
    }
}

TEST(ReSampleLine, EdgesOvershootButStayInTheTenBitRange) {
    Line src(1920);
    for (int i = 0; i < 1920; ++i)
        src.data()[i] = (i / 7) % 2 ? 940 : 64;
    std::vector<short> dst(2048);
    ReSampleLine(src.data(), dst.data(), 0, 1920, 1920, 2048);
    const auto [lo, hi] = std::minmax_element(dst.begin(), dst.end());
    // Going past both source levels proves that the negative lobes take part; linear interpolation
    // would stay within 64 to 940.
    EXPECT_GT(*hi, 940);
    EXPECT_LT(*lo, 64);
    EXPECT_GE(*lo, 4);
    EXPECT_LE(*hi, 1019);
    // Full-scale edges saturate at the limits.
    for (int i = 0; i < 1920; ++i)
        src.data()[i] = (i / 3) % 2 ? 1019 : 4;
    ReSampleLine(src.data(), dst.data(), 0, 1920, 1920, 2048);
    EXPECT_EQ(*std::max_element(dst.begin(), dst.end()), 1019);
    EXPECT_EQ(*std::min_element(dst.begin(), dst.end()), 4);
}

TEST(ReSampleLine, WritesOnlyTheMappedRange) {
    Line src(100, 500);
    std::vector<short> dst(300, -1);
    ReSampleLine(src.data(), dst.data(), 50, 50, 100, 200);  // empty range
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](short v) { return v == -1; }));
    // Source range 25 to 50 scales by 200 / 100 to destination 50 up to, but not including, 100.
    ReSampleLine(src.data(), dst.data(), 25, 50, 100, 200);
    for (int j = 0; j < 300; ++j)
        EXPECT_EQ(dst[j], (j >= 50 && j < 100) ? 500 : -1) << j;
    // An end beyond the source is limited to it.
    std::fill(dst.begin(), dst.end(), short(-1));
    ReSampleLine(src.data(), dst.data(), 0, 60000, 100, 200);
    EXPECT_EQ(dst[199], 500);
    EXPECT_EQ(dst[200], -1);
}

TEST(ReSampleLine, ExtendsTheSourceEdgesInPlace) {
    const short v[4] = {100, 200, 300, 400};
    {
        Line src(4);
        std::copy(v, v + 4, src.data());
        std::vector<short> dst(8);
        ReSampleLine(src.data(), dst.data(), 0, 4, 4, 8);
        EXPECT_EQ(src.data()[-1], 100);
        EXPECT_EQ(src.data()[4], 400);
        EXPECT_EQ(src.data()[5], 400);
        EXPECT_EQ(dst[0], 100);
        // The destination step is half a source sample, so dst[2] falls exactly on source sample
        // 1.
        EXPECT_EQ(dst[2], 200);  // integer positions reproduce the source
    }
    // The extension comes first: an empty destination range still extends.
    Line src(4, -7);
    std::copy(v, v + 4, src.data());
    std::vector<short> dst(8, -1);
    ReSampleLine(src.data(), dst.data(), 2, 2, 4, 8);
    EXPECT_EQ(src.data()[-1], 100);
    EXPECT_EQ(src.data()[4], 400);
    EXPECT_EQ(src.data()[5], 400);
    // Only two elements after the samples are extended; the next one keeps the fill value.
    EXPECT_EQ(src.data()[6], -7);
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](short s) { return s == -1; }));

    std::vector<RGBAlphaPixel> store(4 + 8, RGBAlphaPixel{0, 0, 0, 0});
    RGBAlphaPixel* rgba = store.data() + 1;
    rgba[0] = RGBAlphaPixel{1, 2, 3, 4};
    rgba[3] = RGBAlphaPixel{5, 6, 7, 8};
    std::vector<RGBAlphaPixel> out(8);
    // The start lies after the end here, and the edge pixels must still be copied outwards, all
    // four channels included.
    ReSampleLine(rgba, out.data(), 3, 1, 4, 8);
    EXPECT_EQ(rgba[-1].Blue, 1);
    EXPECT_EQ(rgba[-1].Alpha, 4);
    EXPECT_EQ(rgba[4].Green, 6);
    EXPECT_EQ(rgba[5].Red, 7);
}

TEST(ReSampleRGBA, EachByteOnItsOwnLimitedToAByte) {
    std::vector<RGBAlphaPixel> store(64 + 8);
    RGBAlphaPixel* src = store.data() + 1;
    // Only green varies, so any mixing between channels would disturb the constant blue, red and
    // alpha.
    for (int i = 0; i < 64; ++i)
        src[i] = RGBAlphaPixel{10, uint8_t(i % 8 < 4 ? 0 : 255), 200, 255};
    std::vector<RGBAlphaPixel> dst(128);
    ReSampleLine(src, dst.data(), 0, 64, 64, 128);
    bool sawGreenStep = false;
    for (const RGBAlphaPixel& p : dst) {
        EXPECT_EQ(p.Blue, 10);
        EXPECT_EQ(p.Red, 200);
        EXPECT_EQ(p.Alpha, 255);
        sawGreenStep |= p.Green != 0 && p.Green != 255;
    }
    EXPECT_TRUE(sawGreenStep);  // green is interpolated between its steps
}

TEST(ReSampleYCbCrSampleLine, SameWidthReproducesAndWideningKeepsFlatColour) {
    std::vector<short> line(2 * 1920);
    for (int k = 0; k < 1920; ++k) {
        // Luma is at odd indices and chroma at even ones. The ramps stay between 64 and 939,
        // inside the 4 to 1019 limits, so clamping cannot hide a difference.
        line[2 * k + 1] = short(64 + (k * 7) % 876);
        line[2 * k] = short(100 + (k * 3) % 800);
    }
    std::vector<short> out(line.size());
    ReSampleYCbCrSampleLine(line.data(), out.data(), 1920, 1920);
    EXPECT_EQ(out, line);

    // Sized for the wider result, because the output overwrites the 1920 source pixels.
    std::vector<short> flat(2 * 2048);
    for (int k = 0; k < 1920; ++k) {
        flat[2 * k] = (k & 1) ? 600 : 300;  // Cb 300, Cr 600
        flat[2 * k + 1] = 700;
    }
    ReSampleYCbCrSampleLine(flat.data(), flat.data(), 1920, 2048);  // in place
    for (int k = 0; k < 2048; ++k) {
        ASSERT_EQ(flat[2 * k + 1], 700) << k;
        // Cb and Cr alternate from pixel to pixel, so filtering them as one sequence would give
        // values between 300 and 600.
        ASSERT_EQ(flat[2 * k], (k & 1) ? 600 : 300) << k;
    }
}

TEST(ReSampleAudio, StrideAndSaturation) {
    // One sample before and two after the range are readable.
    std::vector<short> store(100 + 3, 1000);
    short* src = store.data() + 1;
    std::vector<short> dst(2 * 200 + 4, 7);
    // Source samples 50 to 99 map to output samples 100 to 199, which stride 2 puts at even
    // indices 200 to 398. The odd indices, where a second interleaved channel would lie, must keep
    // their 7.
    ReSampleAudio(src, dst.data(), 50, 100, 100, 200, 2);
    for (int j = 0; j < int(dst.size()); ++j) {
        if (j % 2 == 0 && j / 2 >= 100 && j / 2 < 200)
            EXPECT_EQ(dst[j], 1000) << j;
        else
            EXPECT_EQ(dst[j], 7) << j;
    }
    // A full-scale step overshoots by an eighth half-way between samples:
    // the result saturates instead of wrapping negative.
    std::vector<short> step(16 + 3, -32767);
    // Element 9 of the store is sample 8 once the leading margin is skipped, so samples 0 to 7 are
    // low and 8 onwards high.
    for (size_t i = 9; i < step.size(); ++i)
        step[i] = 32767;
    std::vector<short> out(32, 0);
    ReSampleAudio(step.data() + 1, out.data(), 0, 16, 16, 32, 1);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), -32767);
    const int lastLow = 2 * 7, firstHigh = 2 * 8;
    EXPECT_EQ(out[lastLow + 1], 0);           // midway across the step
    // Position 8.5 weighs one low and three high samples: (1 + 9 + 9 - 1) / 16 = 1.125 of full
    // scale, about 36863, which would wrap negative in 16 bits.
    EXPECT_EQ(out[firstHigh + 1], 32767);     // the overshoot, saturated
    EXPECT_EQ(out[lastLow - 1], -32767);      // the undershoot, saturated
}

}  // namespace
