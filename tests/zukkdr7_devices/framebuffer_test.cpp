// Frame-buffer counts and sizes per model, and the video format implied by a
// channel's register state.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "kdr7devicefeatures.h"

namespace {

KDR7DeviceID Row(unsigned r) { return KDR7DeviceModelAtRow(r); }
constexpr uint32_t kUnit = 0x800000;

}  // namespace

TEST(FrameBuffers, CountPerModel) {
    // Expected 8 MiB frame counts, row by row.
    std::map<unsigned, uint32_t> expected;
    for (unsigned r = 1; r <= 66; ++r) expected[r] = 492;  // 38-50, 58-66
    for (unsigned r : {4, 9, 12}) expected[r] = 16;
    expected[10] = 24;
    for (unsigned r : {1, 2, 3, 7}) expected[r] = 32;
    expected[6] = 56;
    for (unsigned r : {8, 11}) expected[r] = 60;
    expected[27] = 63;
    expected[5] = 64;
    for (unsigned r : {13, 15, 20, 21, 22, 23, 24, 25, 26}) expected[r] = 107;
    for (unsigned r : {14, 16}) expected[r] = 109;
    expected[57] = 118;
    expected[17] = 120;
    for (unsigned r : {18, 19, 56}) expected[r] = 124;
    expected[32] = 126;
    for (unsigned r : {28, 29, 30, 31, 33, 34}) expected[r] = 252;
    expected[51] = 474;
    for (unsigned r : {35, 36, 52, 53, 55}) expected[r] = 480;
    for (unsigned r : {37, 54}) expected[r] = 488;
    for (const auto& kv : expected) {
        const KDR7DeviceID id = Row(kv.first);
        EXPECT_EQ(KDR7DeviceGetNumberFrameBuffers(id), kv.second) << "row " << kv.first;
        EXPECT_EQ(KDR7DeviceGetFrameBufferSize(id), kUnit);
        EXPECT_EQ(KDR7DeviceGetAudioFrameBuffer(id), kv.second - KDR7DeviceGetNumAudioSystems(id));
        EXPECT_EQ(KDR7DeviceGetAudioFrameBuffer2(id), kv.second - 2);
    }
    EXPECT_EQ(KDR7DeviceGetAudioFrameBuffer(Row(51)), 470u);
    EXPECT_EQ(KDR7DeviceGetAudioFrameBuffer2(Row(51)), 472u);
}

TEST(FrameBuffers, NonModelsHaveNoBuffersAndWrap) {
    for (uint32_t v : {0u, 0xFFFFFFFFu, 0x10646704u}) {
        const KDR7DeviceID id = static_cast<KDR7DeviceID>(v);
        EXPECT_EQ(KDR7DeviceGetNumberFrameBuffers(id), 0u);
        EXPECT_EQ(KDR7DeviceGetFrameBufferSize(id), kUnit);
        EXPECT_EQ(KDR7DeviceGetAudioFrameBuffer2(id), 0xFFFFFFFEu);
        EXPECT_EQ(KDR7DeviceGetAudioFrameBuffer(id), 0u);
        EXPECT_EQ(KDR7DeviceGetFrameBufferSize(id, KDR7_FG_4x4096x2160, KDR7_FBF_48BIT_RGB), kUnit);
        EXPECT_EQ(KDR7DeviceGetNumberFrameBuffers(id, KDR7_FG_1920x1080, KDR7_FBF_10BIT_YCBCR), 0u);
        EXPECT_EQ(KDR7DeviceGetAudioFrameBuffer(id, KDR7_FG_1920x1080, KDR7_FBF_10BIT_YCBCR), 0xFFFFFFFFu);
    }
}

TEST(FrameBuffers, RowTwelveKeepsOneUnitForEveryRaster) {
    const KDR7DeviceID id = Row(12);
    for (unsigned g = 0; g <= 20; ++g) {
        for (unsigned f = 0; f <= 32; ++f) {
            const bool wide = f == 16 || f == 17;
            EXPECT_EQ(KDR7DeviceGetFrameBufferSize(id, KDR7FrameGeometry(g), KDR7FrameBufferFormat(f)), kUnit);
            EXPECT_EQ(KDR7DeviceGetNumberFrameBuffers(id, KDR7FrameGeometry(g), KDR7FrameBufferFormat(f)),
                      wide ? 8u : 16u);
        }
    }
}

struct SizeCase {
    unsigned row;
    KDR7FrameGeometry geometry;
    KDR7FrameBufferFormat format;
    uint32_t factor;   // size in 8 MiB units
    uint32_t divisor;  // of the model's frame count
};

TEST(FrameBuffers, SizeAndCountRules) {
    const SizeCase cases[] = {
        // Older group (row 1: 32 frames).
        {1, KDR7_FG_1920x1080, KDR7_FBF_10BIT_YCBCR, 1, 1},
        {1, KDR7_FG_1920x1080, KDR7_FBF_48BIT_RGB, 1, 2},
        {1, KDR7_FG_2048x1080, KDR7_FBF_10BIT_YCBCR, 2, 2},
        {1, KDR7_FG_1920x1112, KDR7_FBF_12BIT_RGB_PACKED, 2, 4},
        {1, KDR7_FG_1920x1114, KDR7_FBF_10BIT_YCBCR, 1, 1},
        {57, KDR7_FG_4x4096x2160, KDR7_FBF_ARGB, 1, 1},
        // Newer group (row 28: 252 frames).
        {28, KDR7_FG_1920x1080, KDR7_FBF_10BIT_YCBCR, 1, 1},
        {28, KDR7_FG_1920x1080, KDR7_FBF_48BIT_RGB, 2, 4},
        {28, KDR7_FG_1920x1080, KDR7_FBF_10BIT_ARGB, 2, 2},
        {28, KDR7_FG_1920x1080, KDR7_FBF_16BIT_ARGB, 2, 2},
        {28, KDR7_FG_1920x1114, KDR7_FBF_10BIT_YCBCR, 2, 2},
        {28, KDR7_FG_2048x1556, KDR7_FBF_16BIT_ARGB, 4, 4},
        {28, KDR7_FG_4x1920x1080, KDR7_FBF_10BIT_YCBCR, 4, 4},
        {28, KDR7_FG_4x1920x1080, KDR7_FBF_10BIT_ARGB, 8, 8},
        {28, KDR7_FG_4x1920x1080, KDR7_FBF_16BIT_ARGB, 4, 8},  // size and count rules differ here
        {28, KDR7_FG_4x1920x1080, KDR7_FBF_48BIT_RGB, 8, 16},
        {28, KDR7_FG_4x2048x1080, KDR7_FBF_10BIT_YCBCR, 4, 8},
        {28, KDR7_FG_4x2048x1080, KDR7_FBF_ARGB, 8, 8},
        {28, KDR7_FG_4x2048x1080, KDR7_FBF_16BIT_ARGB, 4, 16},
        {28, KDR7_FG_4x3840x2160, KDR7_FBF_10BIT_YCBCR, 16, 16},
        {28, KDR7_FG_4x3840x2160, KDR7_FBF_48BIT_RGB, 32, 32},
        {28, KDR7_FG_4x4096x2160, KDR7_FBF_10BIT_DPX, 32, 16},
        {28, KDR7_FG_720x486, KDR7_FBF_48BIT_RGB, 1, 2},
        {28, KDR7_FG_INVALID, KDR7_FBF_10BIT_YCBCR, 1, 1},
    };
    for (const SizeCase& c : cases) {
        const KDR7DeviceID id = Row(c.row);
        EXPECT_EQ(KDR7DeviceGetFrameBufferSize(id, c.geometry, c.format), c.factor * kUnit)
            << "row " << c.row << " g " << c.geometry << " f " << c.format;
        EXPECT_EQ(KDR7DeviceGetNumberFrameBuffers(id, c.geometry, c.format),
                  KDR7DeviceGetNumberFrameBuffers(id) / c.divisor)
            << "row " << c.row << " g " << c.geometry << " f " << c.format;
        EXPECT_EQ(KDR7DeviceGetAudioFrameBuffer(id, c.geometry, c.format),
                  KDR7DeviceGetNumberFrameBuffers(id, c.geometry, c.format) - 1);
        EXPECT_EQ(KDR7DeviceGetAudioFrameBuffer2(id, c.geometry, c.format),
                  KDR7DeviceGetNumberFrameBuffers(id, c.geometry, c.format) - 2);
    }
}

TEST(FrameBuffers, ModelIndependentSizeFactor) {
    struct Case {
        KDR7FrameGeometry g;
        KDR7FrameBufferFormat f;
        uint32_t factor;
    };
    const Case cases[] = {
        {KDR7_FG_1920x1080, KDR7_FBF_10BIT_YCBCR, 1},    {KDR7_FG_1920x1080, KDR7_FBF_16BIT_ARGB, 2},
        {KDR7_FG_1920x1114, KDR7_FBF_48BIT_RGB, 2},      {KDR7_FG_2048x1112, KDR7_FBF_16BIT_ARGB, 4},
        {KDR7_FG_2048x1588, KDR7_FBF_10BIT_ARGB, 4},     {KDR7_FG_2048x1556, KDR7_FBF_10BIT_YCBCR, 2},
        {KDR7_FG_4x1920x1080, KDR7_FBF_12BIT_RGB_PACKED, 8}, {KDR7_FG_4x1920x1080, KDR7_FBF_ARGB, 4},
        {KDR7_FG_4x2048x1080, KDR7_FBF_16BIT_ARGB, 16},  {KDR7_FG_4x2048x1080, KDR7_FBF_ARGB, 8},
        {KDR7_FG_4x3840x2160, KDR7_FBF_48BIT_RGB, 24},   {KDR7_FG_4x3840x2160, KDR7_FBF_10BIT_ARGB, 22},
        {KDR7_FG_4x3840x2160, KDR7_FBF_16BIT_ARGB, 32},  {KDR7_FG_4x3840x2160, KDR7_FBF_8BIT_YCBCR, 16},
        {KDR7_FG_4x4096x2160, KDR7_FBF_10BIT_RGB_PACKED, 17}, {KDR7_FG_4x4096x2160, KDR7_FBF_10BIT_YCBCRA, 17},
        {KDR7_FG_4x4096x2160, KDR7_FBF_48BIT_RGB, 26},   {KDR7_FG_4x4096x2160, KDR7_FBF_10BIT_ARGB, 23},
        {KDR7_FG_4x4096x2160, KDR7_FBF_16BIT_ARGB, 34},  {KDR7_FG_4x4096x2160, KDR7_FBF_10BIT_YCBCR, 16},
        {KDR7_FG_1280x720, KDR7_FBF_16BIT_ARGB, 1},      {KDR7_FG_INVALID, KDR7_FBF_16BIT_ARGB, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Get8MBFrameSizeFactor(c.g, c.f), c.factor) << c.g << " " << c.f;
}

// ---------------------------------------------------------------------------
// Video format from channel state
// ---------------------------------------------------------------------------

namespace {

struct StateCase {
    KDR7Standard standard;
    KDR7FrameRate rate;
    KDR7FrameGeometry geometry;
    uint32_t levelB;
    bool progressive;
    bool squareDivision;
    bool ok;
    KDR7VideoFormat expected;
};

}  // namespace

TEST(FormatFromState, Table) {
    const StateCase cases[] = {
        // 1080 two-field family.
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2997, KDR7_FG_1920x1080, 0, false, true, true, KDR7_FORMAT_1080i_5994},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2997, KDR7_FG_1920x1080, 0, true, true, true, KDR7_FORMAT_1080psf_2997_2},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2997, KDR7_FG_1920x1080, 1, false, true, true, KDR7_FORMAT_1080p_5994_B},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2997, KDR7_FG_2048x1080, 1, false, true, true, KDR7_FORMAT_1080p_2K_5994_B},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_3000, KDR7_FG_1920x1080, 0, false, true, true, KDR7_FORMAT_1080i_6000},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_3000, KDR7_FG_2048x1080, 7, true, true, true, KDR7_FORMAT_1080p_2K_6000_B},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2500, KDR7_FG_1920x1080, 0, false, true, true, KDR7_FORMAT_1080i_5000},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2500, KDR7_FG_2048x1114, 0, false, true, true, KDR7_FORMAT_1080psf_2K_2500},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2500, KDR7_FG_1920x1080, 1, false, true, true, KDR7_FORMAT_1080p_5000_B},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2400, KDR7_FG_1920x1080, 0, false, true, true, KDR7_FORMAT_1080psf_2400},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2400, KDR7_FG_2048x1112, 0, false, true, true, KDR7_FORMAT_1080psf_2K_2400},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2400, KDR7_FG_1920x1080, 1, false, true, true, KDR7_FORMAT_1080p_2K_4800_B},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2398, KDR7_FG_1920x1080, 1, false, true, true, KDR7_FORMAT_1080p_2K_4795_B},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_2398, KDR7_FG_2048x1080, 0, true, true, true, KDR7_FORMAT_1080psf_2K_2398},
        {KDR7_STANDARD_3840i, KDR7_FRAMERATE_2500, KDR7_FG_4x1920x1080, 0, false, true, true, KDR7_FORMAT_4x1920x1080psf_2500},
        {KDR7_STANDARD_3840i, KDR7_FRAMERATE_2500, KDR7_FG_4x1920x1080, 0, false, false, true, KDR7_FORMAT_3840x2160psf_2500},
        {KDR7_STANDARD_4096i, KDR7_FRAMERATE_2997, KDR7_FG_4x2048x1080, 0, false, true, true, KDR7_FORMAT_4x2048x1080psf_2997},
        {KDR7_STANDARD_4096i, KDR7_FRAMERATE_2997, KDR7_FG_4x2048x1080, 0, false, false, true, KDR7_FORMAT_4096x2160psf_2997},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_6000, KDR7_FG_1920x1080, 0, false, true, false, KDR7_FORMAT_UNKNOWN},
        {KDR7_STANDARD_1080, KDR7_FRAMERATE_UNKNOWN, KDR7_FG_1920x1080, 0, false, true, false, KDR7_FORMAT_UNKNOWN},
        // 720p.
        {KDR7_STANDARD_720, KDR7_FRAMERATE_6000, KDR7_FG_1280x720, 1, true, true, true, KDR7_FORMAT_720p_6000},
        {KDR7_STANDARD_720, KDR7_FRAMERATE_5000, KDR7_FG_1280x740, 0, false, true, true, KDR7_FORMAT_720p_5000},
        {KDR7_STANDARD_720, KDR7_FRAMERATE_2398, KDR7_FG_1280x720, 0, false, true, true, KDR7_FORMAT_720p_2398},
        {KDR7_STANDARD_720, KDR7_FRAMERATE_3000, KDR7_FG_1280x720, 0, false, true, false, KDR7_FORMAT_UNKNOWN},
        // 525 and 625.
        {KDR7_STANDARD_525, KDR7_FRAMERATE_2997, KDR7_FG_720x486, 0, false, true, true, KDR7_FORMAT_525_5994},
        {KDR7_STANDARD_525, KDR7_FRAMERATE_2997, KDR7_FG_720x486, 0, true, true, true, KDR7_FORMAT_525psf_2997},
        {KDR7_STANDARD_525, KDR7_FRAMERATE_2400, KDR7_FG_720x486, 0, false, true, true, KDR7_FORMAT_525_2400},
        {KDR7_STANDARD_525, KDR7_FRAMERATE_2500, KDR7_FG_720x486, 0, false, true, false, KDR7_FORMAT_UNKNOWN},
        {KDR7_STANDARD_625, KDR7_FRAMERATE_UNKNOWN, KDR7_FG_720x576, 0, false, true, true, KDR7_FORMAT_625_5000},
        {KDR7_STANDARD_625, KDR7_FRAMERATE_6000, KDR7_FG_720x576, 0, true, true, true, KDR7_FORMAT_625psf_2500},
        // Progressive family.
        {KDR7_STANDARD_1080p, KDR7_FRAMERATE_6000, KDR7_FG_1920x1080, 1, true, true, true, KDR7_FORMAT_1080p_6000_A},
        {KDR7_STANDARD_1080p, KDR7_FRAMERATE_5994, KDR7_FG_2048x1080, 0, false, true, true, KDR7_FORMAT_1080p_2K_5994_A},
        {KDR7_STANDARD_1080p, KDR7_FRAMERATE_2997, KDR7_FG_2048x1112, 0, false, true, true, KDR7_FORMAT_1080p_2K_2997},
        {KDR7_STANDARD_1080p, KDR7_FRAMERATE_2500, KDR7_FG_1920x1080, 0, false, true, true, KDR7_FORMAT_1080p_2500},
        {KDR7_STANDARD_1080p, KDR7_FRAMERATE_6000, KDR7_FG_4x1920x1080, 0, false, false, true, KDR7_FORMAT_3840x2160p_6000},
        {KDR7_STANDARD_1080p, KDR7_FRAMERATE_6000, KDR7_FG_4x1920x1080, 0, false, true, true, KDR7_FORMAT_4x1920x1080p_6000},
        {KDR7_STANDARD_3840x2160p, KDR7_FRAMERATE_5000, KDR7_FG_4x2048x1080, 0, false, false, true, KDR7_FORMAT_4096x2160p_5000},
        {KDR7_STANDARD_7680, KDR7_FRAMERATE_2398, KDR7_FG_4x3840x2160, 0, false, true, true, KDR7_FORMAT_4x3840x2160p_2398},
        {KDR7_STANDARD_8192, KDR7_FRAMERATE_5994, KDR7_FG_4x4096x2160, 0, false, false, true, KDR7_FORMAT_4x4096x2160p_5994},
        {KDR7_STANDARD_4096HFR, KDR7_FRAMERATE_4800, KDR7_FG_4x2048x1080, 0, false, true, true, KDR7_FORMAT_4x2048x1080p_4800},
        {KDR7_STANDARD_4096HFR, KDR7_FRAMERATE_4795, KDR7_FG_4x2048x1080, 0, false, false, true, KDR7_FORMAT_4096x2160p_4795},
        {KDR7_STANDARD_8192, KDR7_FRAMERATE_4800, KDR7_FG_4x4096x2160, 0, false, true, true, KDR7_FORMAT_4x4096x2160p_4800},
        {KDR7_STANDARD_1080p, KDR7_FRAMERATE_4800, KDR7_FG_1920x1080, 0, false, true, true, KDR7_FORMAT_1080p_2K_4800_A},
        {KDR7_STANDARD_4096HFR, KDR7_FRAMERATE_12000, KDR7_FG_4x2048x1080, 0, false, true, true, KDR7_FORMAT_4x2048x1080p_12000},
        {KDR7_STANDARD_4096HFR, KDR7_FRAMERATE_11988, KDR7_FG_4x2048x1080, 0, false, false, true, KDR7_FORMAT_4096x2160p_11988},
        {KDR7_STANDARD_1080p, KDR7_FRAMERATE_12000, KDR7_FG_1920x1080, 0, false, true, true, KDR7_FORMAT_UNKNOWN},
        {KDR7_STANDARD_1080p, KDR7_FRAMERATE_1500, KDR7_FG_1920x1080, 0, false, true, false, KDR7_FORMAT_UNKNOWN},
        // 2K film.
        {KDR7_STANDARD_2K, KDR7_FRAMERATE_1498, KDR7_FG_2048x1556, 0, false, true, true, KDR7_FORMAT_2K_1498},
        {KDR7_STANDARD_2K, KDR7_FRAMERATE_2500, KDR7_FG_2048x1588, 0, false, true, true, KDR7_FORMAT_2K_2500},
        {KDR7_STANDARD_2K, KDR7_FRAMERATE_3000, KDR7_FG_2048x1556, 0, false, true, false, KDR7_FORMAT_UNKNOWN},
        // Standards without a mapping.
        {KDR7_STANDARD_2Kx1080p, KDR7_FRAMERATE_2400, KDR7_FG_2048x1080, 0, false, true, false, KDR7_FORMAT_UNKNOWN},
        {KDR7_STANDARD_2Kx1080i, KDR7_FRAMERATE_2500, KDR7_FG_2048x1080, 0, false, true, false, KDR7_FORMAT_UNKNOWN},
        {KDR7_STANDARD_INVALID, KDR7_FRAMERATE_2500, KDR7_FG_1920x1080, 0, false, true, false, KDR7_FORMAT_UNKNOWN},
    };
    for (const StateCase& c : cases) {
        KDR7VideoFormat out = KDR7VideoFormat(999);
        EXPECT_EQ(KDR7DeviceGetVideoFormatFromState_Ex2(&out, c.rate, c.geometry, c.standard, c.levelB, c.progressive,
                                                        c.squareDivision),
                  c.ok)
            << "std " << c.standard << " rate " << c.rate << " g " << c.geometry;
        EXPECT_EQ(out, c.expected) << "std " << c.standard << " rate " << c.rate << " g " << c.geometry;
    }
}

TEST(FormatFromState, ShorterFormsPassSquareDivisionAndInterlace) {
    KDR7VideoFormat out = KDR7_FORMAT_UNKNOWN;
    ASSERT_TRUE(KDR7DeviceGetVideoFormatFromState_Ex(&out, KDR7_FRAMERATE_6000, KDR7_FG_4x1920x1080,
                                                     KDR7_STANDARD_1080p, 0, false));
    EXPECT_EQ(out, KDR7_FORMAT_4x1920x1080p_6000);
    ASSERT_TRUE(KDR7DeviceGetVideoFormatFromState(&out, KDR7_FRAMERATE_6000, KDR7_FG_4x1920x1080,
                                                  KDR7_STANDARD_1080p, 0));
    EXPECT_EQ(out, KDR7_FORMAT_4x1920x1080p_6000);
    ASSERT_TRUE(KDR7DeviceGetVideoFormatFromState(&out, KDR7_FRAMERATE_2997, KDR7_FG_1920x1080,
                                                  KDR7_STANDARD_1080, 0));
    EXPECT_EQ(out, KDR7_FORMAT_1080i_5994);
    EXPECT_FALSE(KDR7DeviceGetVideoFormatFromState_Ex2(nullptr, KDR7_FRAMERATE_2997, KDR7_FG_1920x1080,
                                                       KDR7_STANDARD_1080, 0, false, true));
}
