// Round trip end to end: a stand-in NDI sender feeds the NDI-to-SDI engine on
// card 1, whose SDI output 1 is cabled to SDI input 1 of card 0, where the
// SDI-to-NDI engine publishes what comes in. A receiver checks that the
// pictures come back bit-exact (8-bit YCbCr on both sides, so UYVY in and
// UYVY out), the audio sample-exact once the NDI-to-SDI ring has started,
// and the timecode of each picture carried with it; also while one thread
// kind, card or the NDI transport is made late again and again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "enginenditosdi.h"
#include "enginesditondi.h"
#include "kdr7simstage3api.h"
#include "kdr7simtestapi.h"
#include "ndi.h"
#include "ndisource.h"
#include "streamsdatacontrol.h"
#include "streamspath.h"
#include "system/zuktime.h"
#include "system/zuktimebase.h"
#include "zukrequire.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kStride = kWidth * 2;
constexpr int kChannels = 8;
constexpr int kRateN = 60000;
constexpr int kRateD = 1001;
// 01:00:00:00 at 60 frames a count, where the sender's timecodes start.
constexpr int64_t kFirstTimecodeFrame = 60 * 3600;

// Every picture is the same busy pattern of all 256 byte values except its
// first four bytes, which hold the picture's number.
std::vector<uint8_t> BasePicture()
{
    std::vector<uint8_t> p(size_t(kStride) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kStride; ++x)
            p[size_t(y) * kStride + size_t(x)] = uint8_t(x * 7 + y * 13 + (x * y >> 5));
    return p;
}

void StampNumber(uint8_t* picture, uint32_t n)
{
    std::memcpy(picture, &n, 4);
}

uint32_t NumberOf(const uint8_t* picture)
{
    uint32_t n;
    std::memcpy(&n, picture, 4);
    return n;
}

// The channel-0 counter of the audio runs from 1 to this and starts again
// (about 83 s at 48 kHz).
constexpr int64_t kCounterPeriod = 4000000;

// Audio sample k of channel c, exact in float and in 24-bit integers: a
// counter on channel 0 and fixed relations to it on the others.
int32_t SampleValue(int64_t k, int c)
{
    const int32_t base = int32_t(k % kCounterPeriod) + 1;  // never 0: silence is told apart
    switch (c) {
    case 0: return base;
    case 1: return -base;
    default: return int32_t((int64_t(base) * (2 * c + 1)) % 8388607) - 4194304;
    }
}

float ToFloat(int32_t v)
{
    return float(v) / 8388608.0f;
}

int32_t FromFloat(float f)
{
    return int32_t(std::lround(double(f) * 8388608.0));
}

// A 1080p59.94 UYVY source with eight channels of 48 kHz audio in 800/801
// sample blocks, paced by the clock.
class Source {
public:
    explicit Source(const std::string& name) : mName(name) {}
    ~Source() { stop(); }
    void start()
    {
        mRun = true;
        mThread = std::thread([this] { run(); });
    }
    void stop()
    {
        mRun = false;
        if (mThread.joinable())
            mThread.join();
    }

private:
    void run()
    {
        NDIlib_send_instance_t s = zuk::Ndi::sendCreate(mName, std::string(), false, false);
        std::vector<uint8_t> picture = BasePicture();
        std::vector<float> audio(size_t(801) * kChannels);
        const ZUKTimeBase tb(kRateN, kRateD);
        auto next = std::chrono::steady_clock::now();
        int64_t sample = 0;
        for (int64_t n = 0; mRun; ++n) {
            StampNumber(picture.data(), uint32_t(n));
            const int64_t timecode = tb.FramesToNanoseconds100(kFirstTimecodeFrame + n, false);
            e2e::SendUyvy(s, picture.data(), kWidth, kHeight, kRateN, kRateD, timecode);
            // 4004 samples every 5 frames at 59.94.
            const int count = int((n + 1) * 4004 / 5 - n * 4004 / 5);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < kChannels; ++c)
                    audio[size_t(i) * kChannels + size_t(c)] = ToFloat(SampleValue(sample + i, c));
            sample += count;
            NDIlib_audio_frame_interleaved_32f_t a;
            a.sample_rate = 48000;
            a.no_channels = kChannels;
            a.no_samples = count;
            a.timecode = timecode;
            a.p_data = audio.data();
            zuk::Ndi::sendAudio(s, &a);
            next += std::chrono::nanoseconds(int64_t(1000000000) * kRateD / kRateN);
            std::this_thread::sleep_until(next);
        }
        zuk::Ndi::sendDestroy(s);
    }

    std::string mName;
    std::atomic<bool> mRun{false};
    std::thread mThread;
};

struct Received {
    std::vector<uint32_t> numbers;      // picture numbers in arrival order
    std::vector<int64_t> timecodes;     // their timecodes
    int badPictures = 0;                // pictures that differ from what was sent
    std::string firstBad;
    int wrongFormat = 0;
    std::vector<std::vector<int32_t>> audio = std::vector<std::vector<int32_t>>(kChannels);
    int audioChannels = 0;
};

// Receives until `pictures` bit-exact pictures came; the patience only ends a
// hung test.
Received Receive(const std::string& source, int pictures)
{
    Received got;
    NDIlib_recv_instance_t recv = zuk::Ndi::receiveCreate(zuk::NdiSource(source), "roundtrip",
                                                          NDIlib_recv_color_format_UYVY_BGRA,
                                                          NDIlib_recv_bandwidth_highest, true);
    if (!recv)
        return got;
    std::vector<uint8_t> expected = BasePicture();
    const uint64_t end = ZUKTime::GetSystemMilliseconds() + uint64_t(e2e::kPatienceMs);
    while (int(got.numbers.size()) < pictures && ZUKTime::GetSystemMilliseconds() < end) {
        NDIlib_video_frame_v2_t v;
        NDIlib_audio_frame_v2_t a;
        const NDIlib_frame_type_e t = zuk::Ndi::receiveCapture(recv, &v, &a, nullptr, 200);
        if (t == NDIlib_frame_type_video) {
            if (!v.p_data || v.FourCC != NDIlib_FourCC_video_type_UYVY || v.xres != kWidth || v.yres != kHeight ||
                v.frame_format_type != NDIlib_frame_format_type_progressive) {
                ++got.wrongFormat;
            } else {
                const uint32_t n = NumberOf(v.p_data);
                StampNumber(expected.data(), n);
                bool same = true;
                for (int y = 0; y < kHeight && same; ++y)
                    same = std::memcmp(v.p_data + size_t(y) * size_t(v.line_stride_in_bytes),
                                       expected.data() + size_t(y) * kStride, kStride) == 0;
                if (same) {
                    got.numbers.push_back(n);
                    got.timecodes.push_back(v.timecode);
                } else if (got.badPictures++ == 0) {
                    got.firstBad = "picture after " + std::to_string(got.numbers.size()) + " good ones";
                }
            }
            zuk::Ndi::receiveFreeVideo(recv, &v);
        } else if (t == NDIlib_frame_type_audio) {
            got.audioChannels = a.no_channels;
            if (a.p_data) {
                const size_t stride = size_t(a.channel_stride_in_bytes) / sizeof(float);
                for (int c = 0; c < std::min(a.no_channels, kChannels); ++c)
                    for (int s = 0; s < a.no_samples; ++s)
                        got.audio[size_t(c)].push_back(FromFloat(a.p_data[size_t(c) * stride + size_t(s)]));
            }
            zuk::Ndi::receiveFreeAudio(recv, &a);
        }
    }
    zuk::Ndi::receiveDestroy(recv);
    return got;
}

// Outside a restart of the NDI-to-SDI channel, part of a frame's audio is
// never lost or silent.
#define ADD_FAILURE_IF_NO_RESTART(restarts, message) \
    do {                                              \
        if ((restarts) == 0)                          \
            ADD_FAILURE() << message;                 \
    } while (0)

// Bit-exact pictures each case receives.
constexpr int kPictures = 150;

struct CableGuard {
    ~CableGuard()
    {
        if (auto disconnect = KDR7SimGetDisconnectCable())
            disconnect(0, 1);
    }
};

struct Case {
    e2e::Stall stall;
    unsigned card;  // the card the stall is applied to: 1 NDI to SDI, 0 SDI to NDI
};

class RoundTripE2E : public ::testing::TestWithParam<Case> {};

} // namespace

// Whatever the load, and while one thread kind after the other is made late
// again and again, what comes back is exact: every picture bit for bit and
// in order, with its own timecode; the audio in order and unchanged, silent
// only for whole frames (a picture repeated on air), and jumping ahead only
// where a picture was dropped with its audio or the NDI transport lost an
// audio block.
TEST_P(RoundTripE2E, NdiThroughSdiAndBackIsExact)
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    ZUK_TEST_REQUIRE(sim != nullptr, zuktest::kNoSimulatedCards);
    ZUK_TEST_REQUIRE(zuk::Ndi::isValid(), zuktest::kNoNdiRuntime);
    const KDR7SimConnectCableEntry connect = KDR7SimGetConnectCable();
    ASSERT_NE(connect, nullptr);
    const e2e::Stall stall = GetParam().stall;
    sim->ResetAll();
    CableGuard guard;
    ASSERT_EQ(connect(1, 1, 0, 1), 0);
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);

    const std::string sourceName = std::string("RT SRC ") + e2e::StallName(stall);
    const std::string outName = std::string("RT OUT ") + e2e::StallName(stall);
    Source source(sourceName);
    source.start();

    // Card 1: NDI to SDI, channel 0 on SDI output 1.
    e2e::Tile outTile, inTile;  // outlive the engines they are connected to
    EngineNDIToSDI out(1, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(out, Engine::kFourChannels));
    ASSERT_EQ(out.Connect(outTile, Engine::kSinkBase), 0);
    ASSERT_EQ(out.SetBufferLevel(0), 0);
    ASSERT_EQ(out.SetRateType(1), 0);  // a 59.94 source plays out at 59.94, not 60
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(out, 0, "E2E (" + sourceName + ")"));
    ASSERT_EQ(out.StartChannel(0), 0);
    ASSERT_TRUE(e2e::WaitFor([&] { return out.ChannelState(0) == kChannelRunning && out.FramesWritten(0) > 10; }))
        << "state " << out.ChannelState(0) << " written " << out.FramesWritten(0);

    // Card 0: SDI to NDI, channel 0 on SDI input 1.
    EngineSDIToNDI in(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(in, Engine::kFourChannels));
    ASSERT_EQ(in.Connect(inTile, Engine::kSinkBase), 0);
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(in, 0, outName));
    ASSERT_EQ(in.StartChannel(0), 0);

    const uint64_t lostAudioBefore = e2e::Standin::Get().DroppedAudio();
    const int64_t restartsBefore = out.Restarts(0);
    std::atomic<bool> receiving{true};
    std::thread staller([&] {
        e2e::Tile* tiles[] = {&outTile, &inTile};
        while (receiving) {
            e2e::ApplyStall(stall, GetParam().card, tiles, 2);
            for (int i = 0; i < 20 && receiving; ++i)
                ZUKTime::Sleep(20);
        }
    });
    const Received got = Receive("E2E (" + outName + ")", kPictures);
    receiving = false;
    staller.join();
    const int64_t lostAudio = int64_t(e2e::Standin::Get().DroppedAudio() - lostAudioBefore);
    // A starved receive thread may see the source as lost and restart the
    // channel: its audio then starts again from a new alignment.
    const int64_t restarts = out.Restarts(0) - restartsBefore;
    const int64_t writeErrors = out.WriteErrors(0);
    const int64_t gaps = in.SendGaps(0);
    in.Close();
    out.Close();
    source.stop();
    sim->ResetAll();

    EXPECT_EQ(writeErrors, 0);
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(got.wrongFormat, 0);
    EXPECT_EQ(got.badPictures, 0) << got.firstBad;
    ASSERT_EQ(got.numbers.size(), size_t(kPictures)) << "pictures received bit-exact";
    // Pictures come in order; a picture may come again (the card repeated
    // it on air) or be skipped (dropped with its audio), never go back.
    int skipped = 0;
    for (size_t i = 1; i < got.numbers.size(); ++i) {
        ASSERT_GE(got.numbers[i], got.numbers[i - 1]) << "picture " << i << " comes back out of order";
        skipped += int(got.numbers[i] - got.numbers[i - 1]) - (got.numbers[i] != got.numbers[i - 1]);
    }

    // The timecode of each picture is the one it was sent with. Above 30 Hz
    // RP 188 counts frame pairs and the input, counting in pairs, reads the
    // pair's first frame, so an odd frame comes back as the even one before it.
    const ZUKTimeBase tb(kRateN, kRateD);
    for (size_t i = 0; i < got.numbers.size(); ++i)
        ASSERT_EQ(tb.Nanoseconds100ToFrames(got.timecodes[i], true),
                  (kFirstTimecodeFrame + int64_t(got.numbers[i])) & ~int64_t(1))
            << "picture " << got.numbers[i];

    // Audio: after the ring's start-up (silence until the first sample) the
    // samples come back in order and unchanged on every channel. Silence
    // comes only as whole frames (those of repeated pictures), and the
    // counter only jumps ahead where a frame was dropped with its audio.
    EXPECT_EQ(got.audioChannels, kChannels);
    const std::vector<int32_t>& c0 = got.audio[0];
    size_t first = 0;
    while (first < c0.size() && c0[first] == 0)
        ++first;
    ASSERT_LT(first, c0.size()) << "no audio came back";
    int64_t k = int64_t(c0[first]) - 1;  // the sample index the counter started at
    size_t silent = 0, samples = 0;
    int jumps = 0, partial = 0;
    for (size_t i = first; i < c0.size(); ++i) {
        if (c0[i] == 0) {
            ++silent;
            for (int c = 1; c < kChannels; ++c)
                ASSERT_EQ(got.audio[size_t(c)][i], 0) << "sample " << i << " channel " << c << " of a silent frame";
            continue;
        }
        if (silent && silent < 800u) {
            ++partial;
            ADD_FAILURE_IF_NO_RESTART(restarts, "silence of less than a frame before sample " << i);
        }
        silent = 0;
        if (c0[i] != SampleValue(k, 0)) {
            // How far the counter jumped ahead, also across its wrap (a run
            // starved for longer than the counter's period).
            const int64_t ahead = ((int64_t(c0[i]) - 1 - k) % kCounterPeriod + kCounterPeriod) % kCounterPeriod;
            ASSERT_LT(ahead, kCounterPeriod / 2) << "sample " << i << " goes back";
            if (ahead < 800) {
                ++partial;
                ADD_FAILURE_IF_NO_RESTART(restarts, "less than a frame of samples lost before sample " << i);
            }
            k += ahead;
            ++jumps;
        }
        for (int c = 0; c < kChannels; ++c)
            ASSERT_EQ(got.audio[size_t(c)][i], SampleValue(k, c)) << "sample " << i << " channel " << c;
        ++k;
        ++samples;
    }
    EXPECT_LE(partial, 2 * restarts) << "parts of frames lost or silent beyond the channel's restarts";
    EXPECT_LE(jumps, skipped + lostAudio + restarts + 1) << "audio lost without a dropped picture";
    EXPECT_GE(samples, 4800u) << "audio after start-up";
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, RoundTripE2E,
    ::testing::Values(Case{e2e::Stall::None, 1}, Case{e2e::Stall::CardVertical, 1}, Case{e2e::Stall::CardTransfer, 1},
                      Case{e2e::Stall::CardClock, 1}, Case{e2e::Stall::CardVertical, 0},
                      Case{e2e::Stall::CardTransfer, 0}, Case{e2e::Stall::CardClock, 0},
                      Case{e2e::Stall::NdiReceive, 0}, Case{e2e::Stall::NdiSend, 0}, Case{e2e::Stall::NdiLoss, 0},
                      Case{e2e::Stall::Preview, 0}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(e2e::StallName(info.param.stall)) + (info.param.card == 1 ? "NdiToSdi" : "");
    });
