// SDI to NDI end to end: the simulated card's input is captured by the real
// engine and published under the channel's name through the stand-in NDI
// runtime; a receiver checks the picture's frame counter, the tone's level and
// the timecode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "enginesditondi.h"
#include "kdr7simtestapi.h"
#include "ndi.h"
#include "ndisource.h"
#include "streamsdatacontrol.h"
#include "streamspath.h"
#include "system/zuktime.h"

namespace {

// The simulated input draws its frame number on lines 0-15 as 32 blocks of
// 16 pixels, most significant bit first.
uint32_t frameNumberOf(const uint8_t* row)
{
    uint32_t n = 0;
    for (int bit = 0; bit < 32; ++bit)
        n = (n << 1) | (row[2 * (bit * 16 + 8) + 1] > 128 ? 1u : 0u);
    return n;
}

struct Seen {
    std::vector<uint32_t> numbers;   // one per picture (a field pair counts once)
    std::vector<int64_t> timecodes;
    int fieldPairsBroken = 0;
    int fields = 0;
    float peak0 = 0;
    int audioBlocks = 0;
    int audioChannels = 0;
};

Seen receive(const std::string& source, int pictures, int timeoutMs)
{
    Seen seen;
    NDIlib_recv_instance_t recv = zuk::Ndi::receiveCreate(zuk::NdiSource(source), "e2e",
                                                          NDIlib_recv_color_format_UYVY_BGRA,
                                                          NDIlib_recv_bandwidth_highest, true);
    if (!recv)
        return seen;
    const uint64_t end = ZUKTime::GetSystemMilliseconds() + uint64_t(timeoutMs);
    int64_t pendingField = -1;
    while (int(seen.numbers.size()) < pictures && ZUKTime::GetSystemMilliseconds() < end) {
        NDIlib_video_frame_v2_t v;
        NDIlib_audio_frame_v2_t a;
        const NDIlib_frame_type_e t = zuk::Ndi::receiveCapture(recv, &v, &a, nullptr, 200);
        if (t == NDIlib_frame_type_video) {
            if (v.p_data && v.FourCC == NDIlib_FourCC_video_type_UYVY && v.yres > 8) {
                const bool field = v.frame_format_type == NDIlib_frame_format_type_field_0 ||
                                   v.frame_format_type == NDIlib_frame_format_type_field_1;
                // Frame line 4 is row 2 of either field.
                const uint32_t n = frameNumberOf(v.p_data + size_t(field ? 2 : 4) * v.line_stride_in_bytes);
                if (!field) {
                    seen.numbers.push_back(n);
                    seen.timecodes.push_back(v.timecode);
                } else if (v.frame_format_type == NDIlib_frame_format_type_field_0) {
                    ++seen.fields;
                    pendingField = n;
                } else {
                    ++seen.fields;
                    if (pendingField != int64_t(n))
                        ++seen.fieldPairsBroken;
                    seen.numbers.push_back(n);
                    seen.timecodes.push_back(v.timecode);
                    pendingField = -1;
                }
            }
            zuk::Ndi::receiveFreeVideo(recv, &v);
        } else if (t == NDIlib_frame_type_audio) {
            ++seen.audioBlocks;
            seen.audioChannels = a.no_channels;
            for (int s = 0; s < a.no_samples && a.p_data; ++s)
                seen.peak0 = std::max(seen.peak0, std::fabs(a.p_data[s]));
            zuk::Ndi::receiveFreeAudio(recv, &a);
        }
    }
    zuk::Ndi::receiveDestroy(recv);
    return seen;
}

class SdiToNdiE2E : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        if (!sim)
            GTEST_SKIP() << "no simulated card";
        if (!zuk::Ndi::isValid())
            GTEST_SKIP() << "no NDI runtime";
        sim->ResetAll();
    }
    void TearDown() override
    {
        if (sim)
            sim->ResetAll();
    }
    KDR7SimTestAPI* sim = nullptr;
};

} // namespace

TEST_P(SdiToNdiE2E, PublishesTheInputUnderTheChannelName)
{
    const uint32_t format = GetParam();
    sim->SetInputSignal(0, 1, format);
    EngineSDIToNDI engine(0, 0);
    StreamsDataControl type(2, 47);
    type.SetType(21, 0L);
    ASSERT_EQ(engine.Write(type), 0);
    ASSERT_EQ(engine.Open(), 0);
    const std::string name = "E2E SDI " + std::to_string(format);
    StreamsDataControl naming(2, 46);
    naming.SetType(13, 0L);
    naming.SetType(20, StreamsPath(name));
    ASSERT_EQ(engine.Write(naming), 0);
    ASSERT_EQ(engine.StartChannel(0), 0);

    const Seen seen = receive("E2E (" + name + ")", 90, 8000);
    const EngineChannelState state = engine.ChannelState(0);
    const int64_t gaps = engine.SendGaps(0);
    engine.Close();

    EXPECT_EQ(state, 4);
    EXPECT_EQ(gaps, 0);
    ASSERT_GE(seen.numbers.size(), 60u) << "pictures received";
    for (size_t i = 1; i < seen.numbers.size(); ++i)
        ASSERT_EQ(seen.numbers[i], seen.numbers[i - 1] + 1) << "picture " << i;
    // RP 188 counts 30 frames a second, so above 30 Hz two pictures share a
    // value: the timecode never goes back and advances with the pictures.
    for (size_t i = 1; i < seen.timecodes.size(); ++i)
        ASSERT_GE(seen.timecodes[i], seen.timecodes[i - 1]) << "timecode " << i;
    const int64_t frame100ns = 333667;
    EXPECT_GE(seen.timecodes.back() - seen.timecodes.front(),
              int64_t(seen.timecodes.size() / 2 - 2) * (frame100ns - 1000));
    if (format == KDR7_FORMAT_1080i_5994) {
        EXPECT_EQ(seen.fieldPairsBroken, 0);
        EXPECT_GE(seen.fields, 120);
    }
    EXPECT_GT(seen.audioBlocks, 30);
    EXPECT_EQ(seen.audioChannels, 8);
    EXPECT_NEAR(seen.peak0, 0.1f, 0.005f) << "the -20 dBFS tone keeps its level";
}

INSTANTIATE_TEST_SUITE_P(Formats, SdiToNdiE2E,
                         ::testing::Values(uint32_t(KDR7_FORMAT_1080p_5994_A), uint32_t(KDR7_FORMAT_1080i_5994)));

TEST(SdiToNdiUhdE2E, FourInputsBecomeOneUhdStream)
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    if (!sim)
        GTEST_SKIP() << "no simulated card";
    if (!zuk::Ndi::isValid())
        GTEST_SKIP() << "no NDI runtime";
    sim->ResetAll();
    for (unsigned input = 1; input <= 4; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_4x1920x1080p_5994);
    EngineSDIToNDI engine(0, 0);
    StreamsDataControl type(2, 47);
    type.SetType(21, 2L);
    ASSERT_EQ(engine.Write(type), 0);
    ASSERT_EQ(engine.Open(), 0);
    StreamsDataControl naming(2, 46);
    naming.SetType(13, 0L);
    naming.SetType(20, StreamsPath("E2E UHD"));
    ASSERT_EQ(engine.Write(naming), 0);
    ASSERT_EQ(engine.StartChannel(0), 0);

    NDIlib_recv_instance_t recv = zuk::Ndi::receiveCreate(zuk::NdiSource("E2E (E2E UHD)"), "e2e-uhd",
                                                          NDIlib_recv_color_format_UYVY_BGRA,
                                                          NDIlib_recv_bandwidth_highest, true);
    ASSERT_NE(recv, nullptr);
    int pictures = 0, width = 0, height = 0;
    const uint64_t end = ZUKTime::GetSystemMilliseconds() + 8000;
    while (pictures < 10 && ZUKTime::GetSystemMilliseconds() < end) {
        NDIlib_video_frame_v2_t v;
        NDIlib_audio_frame_v2_t a;
        const NDIlib_frame_type_e t = zuk::Ndi::receiveCapture(recv, &v, &a, nullptr, 200);
        if (t == NDIlib_frame_type_video) {
            ++pictures;
            width = v.xres;
            height = v.yres;
            zuk::Ndi::receiveFreeVideo(recv, &v);
        } else if (t == NDIlib_frame_type_audio) {
            zuk::Ndi::receiveFreeAudio(recv, &a);
        }
    }
    zuk::Ndi::receiveDestroy(recv);
    engine.Close();
    sim->ResetAll();
    EXPECT_GE(pictures, 10);
    EXPECT_EQ(width, 3840);
    EXPECT_EQ(height, 2160);
}
