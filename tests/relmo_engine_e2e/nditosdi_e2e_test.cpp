// NDI to SDI end to end: a stand-in NDI sender feeds a channel of the real
// engine, whose frames and audio go out on the simulated card; a lost source
// is repeated and then restarted.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "enginenditosdi.h"
#include "kdr7simtestapi.h"
#include "ndi.h"
#include "streamsdatacontrol.h"
#include "streamspath.h"
#include "system/zuktime.h"

namespace {

// A 1080p30 UYVY source with two channels of 48 kHz audio, paced by the clock.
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
    int64_t sent() const { return mSent; }

private:
    void run()
    {
        NDIlib_send_instance_t s = zuk::Ndi::sendCreate(mName, std::string(), false, false);
        std::vector<uint8_t> picture(size_t(1920) * 1080 * 2, 0x80);
        std::vector<float> audio(1600 * 2);
        auto next = std::chrono::steady_clock::now();
        int64_t sample = 0;
        for (int64_t n = 0; mRun; ++n) {
            for (int i = 0; i < 1600; ++i, ++sample)
                audio[size_t(i) * 2] = audio[size_t(i) * 2 + 1] = 0.1f * float(std::sin(sample * 0.0654));
            picture[1] = uint8_t(16 + n % 200);
            NDIlib_video_frame_v2_t v;
            v.xres = 1920;
            v.yres = 1080;
            v.FourCC = NDIlib_FourCC_video_type_UYVY;
            v.frame_rate_N = 30;
            v.frame_rate_D = 1;
            v.frame_format_type = NDIlib_frame_format_type_progressive;
            v.line_stride_in_bytes = 3840;
            v.p_data = picture.data();
            zuk::Ndi::sendVideo(s, &v);
            NDIlib_audio_frame_interleaved_32f_t a;
            a.sample_rate = 48000;
            a.no_channels = 2;
            a.no_samples = 1600;
            a.p_data = audio.data();
            zuk::Ndi::sendAudio(s, &a);
            ++mSent;
            next += std::chrono::microseconds(33333);
            std::this_thread::sleep_until(next);
        }
        zuk::Ndi::sendDestroy(s);
    }

    std::string mName;
    std::atomic<bool> mRun{false};
    std::atomic<int64_t> mSent{0};
    std::thread mThread;
};

} // namespace

TEST(NdiToSdiE2E, SourcePlaysOutRepeatsWhenLostAndRestarts)
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    if (!sim)
        GTEST_SKIP() << "no simulated card";
    if (!zuk::Ndi::isValid())
        GTEST_SKIP() << "no NDI runtime";
    sim->ResetAll();

    Source source("E2E NS");
    source.start();
    EngineNDIToSDI engine(0, 0);
    StreamsDataControl type(2, 47);
    type.SetType(21, 0L);
    ASSERT_EQ(engine.Write(type), 0);
    ASSERT_EQ(engine.Open(), 0);
    ASSERT_EQ(engine.SetBufferLevel(0), 0);  // 10 frames of preroll
    ASSERT_EQ(engine.SetStatsLogging(true), 0);
    StreamsDataControl naming(2, 46);
    naming.SetType(13, 0L);
    naming.SetType(20, StreamsPath("E2E (E2E NS)"));
    ASSERT_EQ(engine.Write(naming), 0);
    ASSERT_EQ(engine.StartChannel(0), 0);

    EXPECT_TRUE(e2e::WaitFor([&] { return engine.ChannelState(0) == 4 && engine.FramesWritten(0) > 45; }, 30000))
        << "state " << engine.ChannelState(0) << " written " << engine.FramesWritten(0);
    EXPECT_EQ(engine.WriteErrors(0), 0);
    EXPECT_LT(std::llabs(engine.RingFill(0)), 48000) << "the ring holds well under a second";
    {
        // Statistics rows of this channel (file index 1 after logging was switched on).
        std::ifstream in("stats/D0_B0_C0_1.csv");
        std::string line;
        int video = 0, audio = 0, drift = 0;
        while (std::getline(in, line)) {
            video += line.rfind("Video, SYS, ", 0) == 0;
            audio += line.rfind("Audio,,,,,,, SYS, ", 0) == 0;
            drift += line.rfind("Drift,", 0) == 0 && line.find(" VD, ") != std::string::npos;
        }
        EXPECT_GT(video, 10);
        EXPECT_GT(audio, 10);
        EXPECT_GT(drift, 10);
    }

    // The source goes away: the last frame keeps going out.
    source.stop();
    const int64_t before = engine.FramesWritten(0);
    EXPECT_TRUE(e2e::WaitFor([&] { return engine.FramesWritten(0) - before >= 15; }, 30000))
        << "the last frame is repeated";
    // After two seconds without pictures the channel starts again and waits.
    EXPECT_TRUE(e2e::WaitFor([&] { return engine.ChannelState(0) == 1; }, 30000)) << engine.ChannelState(0);

    // The source returns and plays out again.
    Source again("E2E NS");
    again.start();
    EXPECT_TRUE(e2e::WaitFor([&] { return engine.ChannelState(0) == 4 && engine.FramesWritten(0) > 20; }, 30000))
        << "state " << engine.ChannelState(0) << " written " << engine.FramesWritten(0);
    engine.Close();
    again.stop();
    sim->ResetAll();
}

TEST(NdiToSdiE2E, FrameSynchroniserPlaysOutAtTheOutputRate)
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    if (!sim)
        GTEST_SKIP() << "no simulated card";
    if (!zuk::Ndi::isValid())
        GTEST_SKIP() << "no NDI runtime";
    sim->ResetAll();
    Source source("E2E FS");
    source.start();
    EngineNDIToSDI engine(0, 1);
    StreamsDataControl type(2, 47);
    type.SetType(21, 0L);
    ASSERT_EQ(engine.Write(type), 0);
    ASSERT_EQ(engine.Open(), 0);
    ASSERT_EQ(engine.SetBufferLevel(0), 0);
    ASSERT_EQ(engine.SetUseFrameSync(2, true), 0);
    StreamsDataControl naming(2, 46);
    naming.SetType(13, 2L);
    naming.SetType(20, StreamsPath("E2E (E2E FS)"));
    ASSERT_EQ(engine.Write(naming), 0);
    ASSERT_EQ(engine.StartChannel(2), 0);
    EXPECT_TRUE(e2e::WaitFor([&] { return engine.ChannelState(2) == 4 && engine.FramesWritten(2) > 45; }, 30000))
        << "state " << engine.ChannelState(2) << " written " << engine.FramesWritten(2);
    EXPECT_EQ(engine.WriteErrors(2), 0);
    engine.Close();
    source.stop();
    sim->ResetAll();
}
