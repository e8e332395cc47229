// SDI to NDI end to end: the simulated card's input is captured by the real
// engine and published under the channel's name through the stand-in NDI
// runtime; a receiver checks the picture's frame counter, the field pairs, the
// tone's level and the timecode, also while one of the engine's threads, the
// card or the NDI transport is made late again and again.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e_support.h"
#include "enginedatavideoimage.h"
#include "enginesditondi.h"
#include "kdr7simtestapi.h"
#include "ndi.h"
#include "ndisource.h"
#include "streamsdatacontrol.h"
#include "streamsdataframe.h"
#include "streamspath.h"
#include "system/zuklock.h"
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
    int fields = 0;
    int fieldsOutOfOrder = 0;        // a field not after the one before it
    int64_t fieldsMissing = 0;       // fields skipped in the (picture, field) order
    int64_t picturesMissing = 0;     // pictures skipped (progressive)
    float peak0 = 0;
    int audioBlocks = 0;
    int audioChannels = 0;
};

// Receives until `pictures` pictures (or field pairs) came; the patience only
// ends a hung test. Each field is numbered 2 x picture + field: a field pair that
// arrives whole counts as a picture; every field or picture that does not
// follow the one before it is counted as missing.
Seen receive(const std::string& source, int pictures)
{
    Seen seen;
    NDIlib_recv_instance_t recv = zuk::Ndi::receiveCreate(zuk::NdiSource(source), "e2e",
                                                          NDIlib_recv_color_format_UYVY_BGRA,
                                                          NDIlib_recv_bandwidth_highest, true);
    if (!recv)
        return seen;
    const uint64_t end = ZUKTime::GetSystemMilliseconds() + uint64_t(e2e::kPatienceMs);
    int64_t lastField = -1;     // 2 n + f of the field before
    int64_t lastPicture = -1;
    while (int(seen.numbers.size()) < pictures && ZUKTime::GetSystemMilliseconds() < end) {
        NDIlib_video_frame_v2_t v;
        NDIlib_audio_frame_v2_t a;
        const NDIlib_frame_type_e t = zuk::Ndi::receiveCapture(recv, &v, &a, nullptr, 200);
        if (t == NDIlib_frame_type_video) {
            if (v.p_data && v.FourCC == NDIlib_FourCC_video_type_UYVY && v.yres > 8) {
                const bool field0 = v.frame_format_type == NDIlib_frame_format_type_field_0;
                const bool field1 = v.frame_format_type == NDIlib_frame_format_type_field_1;
                // Frame line 4 is row 2 of either field.
                const uint32_t n = frameNumberOf(v.p_data + size_t(field0 || field1 ? 2 : 4) * v.line_stride_in_bytes);
                if (!field0 && !field1) {
                    if (lastPicture >= 0 && int64_t(n) > lastPicture + 1)
                        seen.picturesMissing += int64_t(n) - lastPicture - 1;
                    if (lastPicture >= 0 && int64_t(n) <= lastPicture)
                        ++seen.fieldsOutOfOrder;
                    lastPicture = n;
                    seen.numbers.push_back(n);
                    seen.timecodes.push_back(v.timecode);
                } else {
                    ++seen.fields;
                    const int64_t key = 2 * int64_t(n) + (field1 ? 1 : 0);
                    if (lastField >= 0 && key <= lastField)
                        ++seen.fieldsOutOfOrder;
                    else if (lastField >= 0)
                        seen.fieldsMissing += key - lastField - 1;
                    if (field1 && lastField == key - 1) {
                        seen.numbers.push_back(n);
                        seen.timecodes.push_back(v.timecode);
                    }
                    lastField = key;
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

// Pictures (or field pairs) each case receives.
constexpr int kPictures = 90;

struct Case {
    uint32_t format;
    e2e::Stall stall;
};

class SdiToNdiE2E : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        sim = e2e::ResetSimulatorWithNdi();
    }
    void TearDown() override
    {
        if (sim)
            sim->ResetAll();
    }
    KDR7SimTestAPI* sim = nullptr;
};

} // namespace

// Whatever the load (or a stall), every picture the card captured and the
// engine did not have to drop reaches NDI once, in order, with both fields
// of a pair together; what is missing is what the card's ring or the NDI
// transport counted as dropped.
TEST_P(SdiToNdiE2E, PublishesTheInputUnderTheChannelName)
{
    const uint32_t format = GetParam().format;
    const e2e::Stall stall = GetParam().stall;
    sim->SetInputSignal(0, 1, format);
    e2e::Tile tile;  // outlives the engine it is connected to
    EngineSDIToNDI engine(0, 0);
    const std::string name = "E2E SDI " + std::to_string(format) + " " + e2e::StallName(stall);
    ASSERT_NO_FATAL_FAILURE(e2e::StartChannelZero(engine, tile, name));
    ASSERT_TRUE(e2e::WaitFor([&] { return engine.ChannelState(0) == kChannelRunning; })) << engine.ChannelState(0);

    const uint64_t transportBefore = e2e::Standin::Get().DroppedVideo();
    std::atomic<bool> receiving{true};
    std::thread staller([&] {
        e2e::Tile* tiles[] = {&tile};
        while (receiving) {
            e2e::ApplyStall(stall, 0, tiles, 1);
            for (int i = 0; i < 20 && receiving; ++i)
                ZUKTime::Sleep(20);
        }
    });
    const Seen seen = receive("E2E (" + name + ")", kPictures);
    receiving = false;
    staller.join();
    const uint64_t cardDrops = sim->Counters(0).drops;
    const uint64_t transportDrops = e2e::Standin::Get().DroppedVideo() - transportBefore;
    const int64_t gaps = engine.SendGaps(0);
    engine.Close();

    EXPECT_EQ(gaps, 0) << "the engine sends every frame it captured, in order";
    ASSERT_EQ(seen.numbers.size(), size_t(kPictures)) << "pictures received";
    EXPECT_EQ(seen.fieldsOutOfOrder, 0);
    const bool interlaced = format == KDR7_FORMAT_1080i_5994;
    if (interlaced) {
        EXPECT_LE(seen.fieldsMissing, int64_t(2 * cardDrops + transportDrops))
            << "fields lost beyond what the card and the transport dropped";
        EXPECT_EQ(seen.picturesMissing, 0);
    } else {
        EXPECT_LE(seen.picturesMissing, int64_t(cardDrops + transportDrops))
            << "pictures lost beyond what the card and the transport dropped";
    }
    // RP 188 counts 30 frames a second, so above 30 Hz two pictures share a
    // value: the timecode never goes back.
    for (size_t i = 1; i < seen.timecodes.size(); ++i)
        ASSERT_GE(seen.timecodes[i], seen.timecodes[i - 1]) << "timecode " << i;
    EXPECT_GT(seen.audioBlocks, 10);
    EXPECT_EQ(seen.audioChannels, 8);
    EXPECT_NEAR(seen.peak0, 0.1f, 0.005f) << "the -20 dBFS tone keeps its level";
}

namespace {

// A tile that keeps the bit depth of the pictures it is given.
class DepthTile : public e2e::Tile {
public:
    int Write(StreamsData& data) override
    {
        if (data.IsSameId(std::string("StreamsDataFrame"))) {
            StreamsData* image = static_cast<StreamsDataFrame&>(data).QueryData(0);
            if (image && image->IsSameId(std::string(kEngineDataVideoImageId)))
                bits = int(image->QueryInt64(EngineDataVideoImage::kBitsPerComponent));
        }
        return e2e::Tile::Write(data);
    }
    std::atomic<int> bits{0};
};

} // namespace

// A running channel set to P216 is restarted and captures 10-bit pictures
// from then on; set back, 8-bit ones again.
TEST(SdiToNdiPixelFormat, P216RestartsTheChannelInto10BitCapture)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_2500);
    DepthTile tile;
    tile.SetUnwatched(true);  // the times and depth of each picture, no conversion
    EngineSDIToNDI engine(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::StartChannelZero(engine, tile, "E2E SDI depth"));
    ASSERT_TRUE(e2e::WaitFor([&] { return engine.ChannelState(0) == kChannelRunning && tile.bits == 8; }))
        << engine.ChannelState(0) << " " << tile.bits;

    for (const auto& [format, bits] : {std::make_pair(1, 10), std::make_pair(0, 8)}) {
        const int64_t before = engine.ChannelRestarts(0);
        ASSERT_EQ(engine.SetPixelFormat(0, format), 0);
        ASSERT_TRUE(e2e::WaitFor([&] { return engine.ChannelRestarts(0) > before && !engine.ChannelRestarting(0); }));
        tile.bits = 0;
        EXPECT_TRUE(e2e::WaitFor([&] { return engine.ChannelState(0) == kChannelRunning && tile.bits != 0; }))
            << engine.ChannelState(0);
        EXPECT_EQ(tile.bits, bits) << "pixel format " << format;
    }
    engine.Close();
    sim->ResetAll();
}

// The monitor follows the channel's input: a new supported format restarts
// the channel, which runs again with the new format; no signal parks it as
// bad input with no status and no format; a signal it cannot send parks it
// as an unsupported input; a supported one again sets it running.
TEST(SdiToNdiMonitor, InputChangesRestartOrParkTheChannel)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080i_5994);
    e2e::Tile tile;
    EngineSDIToNDI engine(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::StartChannelZero(engine, tile, "E2E SDI monitor"));
    auto input = [&] {
        Engine::EngineChannel& c = engine.Channel(0);
        ZUKAutoLock hold(&c.inputLock);
        return std::make_pair(int(c.inputStatus), int(c.inputFormat));
    };
    auto reaches = [&](EngineChannelState state, int status, ZUK_VideoFormat format) {
        return e2e::WaitFor([&] {
            return engine.ChannelState(0) == state && input() == std::make_pair(status, int(format));
        });
    };
    EXPECT_TRUE(reaches(kChannelRunning, 1, ZUK_VideoFormat_1080i2997)) << engine.ChannelState(0);
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_2500);
    EXPECT_TRUE(reaches(kChannelRunning, 1, ZUK_VideoFormat_1080p25)) << engine.ChannelState(0);
    sim->SetInputSignal(0, 1, KDR7_FORMAT_UNKNOWN);
    EXPECT_TRUE(reaches(kChannelBadInput, 0, ZUK_VideoFormat_Unknown)) << engine.ChannelState(0);
    // 2K (2048 wide) is a format the card channel takes but the engine
    // does not send.
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_2K_2500);
    EXPECT_TRUE(reaches(kChannelBadInput, 2, ZUK_VideoFormat_2Kp25))
        << engine.ChannelState(0) << " " << input().first << " " << input().second;
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_2500);
    EXPECT_TRUE(reaches(kChannelRunning, 1, ZUK_VideoFormat_1080p25)) << engine.ChannelState(0);
    engine.Close();
    sim->ResetAll();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SdiToNdiE2E,
    ::testing::Values(Case{uint32_t(KDR7_FORMAT_1080p_5994_A), e2e::Stall::None},
                      Case{uint32_t(KDR7_FORMAT_1080i_5994), e2e::Stall::None},
                      Case{uint32_t(KDR7_FORMAT_1080i_5994), e2e::Stall::CardVertical},
                      Case{uint32_t(KDR7_FORMAT_1080i_5994), e2e::Stall::CardTransfer},
                      Case{uint32_t(KDR7_FORMAT_1080i_5994), e2e::Stall::CardClock},
                      Case{uint32_t(KDR7_FORMAT_1080i_5994), e2e::Stall::NdiSend},
                      Case{uint32_t(KDR7_FORMAT_1080i_5994), e2e::Stall::NdiLoss},
                      Case{uint32_t(KDR7_FORMAT_1080i_5994), e2e::Stall::Preview}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.format == KDR7_FORMAT_1080i_5994 ? "Interlaced" : "Progressive") +
               e2e::StallName(info.param.stall);
    });

TEST(SdiToNdiUhdE2E, FourInputsBecomeOneUhdStream)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;
    for (unsigned input = 1; input <= 4; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_4x1920x1080p_5994);
    EngineSDIToNDI engine(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(engine, Engine::k4K));
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(engine, 0, "E2E UHD"));
    ASSERT_EQ(engine.StartChannel(0), 0);

    NDIlib_recv_instance_t recv = zuk::Ndi::receiveCreate(zuk::NdiSource("E2E (E2E UHD)"), "e2e-uhd",
                                                          NDIlib_recv_color_format_UYVY_BGRA,
                                                          NDIlib_recv_bandwidth_highest, true);
    ASSERT_NE(recv, nullptr);
    int pictures = 0, width = 0, height = 0;
    const uint64_t end = ZUKTime::GetSystemMilliseconds() + uint64_t(e2e::kPatienceMs);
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
    EXPECT_EQ(pictures, 10);
    EXPECT_EQ(width, 3840);
    EXPECT_EQ(height, 2160);
}
