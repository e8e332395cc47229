// NDI to SDI end to end: a stand-in NDI sender feeds a channel of the real
// engine, whose frames and audio go out on the simulated card; a lost source
// makes the channel play out what it has, start over and wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QTemporaryDir>

#include "e2e_support.h"
#include "enginenditosdi.h"
#include "enginestatus.h"
#include "kdr7simtestapi.h"
#include "ndi.h"
#include "streamsdatacontrol.h"
#include "streamsdataframe.h"
#include "streamspath.h"
#include "system/zuktime.h"

namespace {

// A 1080p UYVY source (30 frames per second unless told otherwise) with two
// channels of 48 kHz audio, paced by the clock.
class Source {
public:
    explicit Source(const std::string& name, int rate = 30, int width = 1920, int height = 1080)
        : mName(name), mRate(rate), mWidth(width), mHeight(height)
    {
    }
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
        std::vector<uint8_t> picture(size_t(mWidth) * size_t(mHeight) * 2, 0x80);
        const int samples = 48000 / mRate;
        std::vector<float> audio(size_t(samples) * 2);
        auto next = std::chrono::steady_clock::now();
        int64_t sample = 0;
        for (int64_t n = 0; mRun; ++n) {
            for (int i = 0; i < samples; ++i, ++sample)
                audio[size_t(i) * 2] = audio[size_t(i) * 2 + 1] = 0.1f * float(std::sin(sample * 0.0654));
            picture[1] = uint8_t(16 + n % 200);
            e2e::SendUyvy(s, picture.data(), mWidth, mHeight, mRate, 1);
            NDIlib_audio_frame_interleaved_32f_t a;
            a.sample_rate = 48000;
            a.no_channels = 2;
            a.no_samples = samples;
            a.p_data = audio.data();
            zuk::Ndi::sendAudio(s, &a);
            ++mSent;
            next += std::chrono::microseconds(1000000 / mRate);
            std::this_thread::sleep_until(next);
        }
        zuk::Ndi::sendDestroy(s);
    }

    std::string mName;
    int mRate;
    int mWidth;
    int mHeight;
    std::atomic<bool> mRun{false};
    std::atomic<int64_t> mSent{0};
    std::thread mThread;
};

} // namespace

// Nothing here is timed: every wait is for progress (however long a loaded
// machine takes), and what is checked holds under any load. While the source
// is gone the channel goes on playing out (what was queued, then the last
// frame again, as far as the output gets before the loss is seen) until it
// starts over and waits; frames written only grow until then.
TEST(NdiToSdiE2E, LostSourceStartsOverAndPlaysAgain)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;

    Source source("E2E NS");
    source.start();
    QTemporaryDir statsDir;
    ASSERT_TRUE(statsDir.isValid());
    Engine::SetStatsDirectory(statsDir.path() + "/stats");  // made by the engine
    EngineNDIToSDI engine(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(engine, Engine::kFourChannels));
    ASSERT_EQ(engine.SetBufferLevel(0), 0);  // 10 frames of preroll
    ASSERT_EQ(engine.SetStatsLogging(true), 0);
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(engine, 0, "E2E (E2E NS)"));
    ASSERT_EQ(engine.StartChannel(0), 0);

    ASSERT_TRUE(e2e::WaitFor([&] { return engine.ChannelState(0) == kChannelRunning && engine.FramesWritten(0) > 45; }))
        << "state " << engine.ChannelState(0) << " written " << engine.FramesWritten(0);
    EXPECT_EQ(engine.WriteErrors(0), 0);
    // The ring never holds more audio than the frames of the pool carry (and
    // the block on its way): a stalled card transfer drops frames with their
    // audio rather than letting the ring run ahead.
    EXPECT_LT(std::llabs(engine.RingFill(0)), int64_t(Engine::kMainFrames + 2) * 1600);
    {
        // Statistics rows of this channel (file index 1 after logging was
        // switched on); the receive thread writes one per picture and audio
        // block, and flushes the picture rows.
        std::ifstream in((statsDir.path() + "/stats/D0_B0_C0_1.csv").toStdString());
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

    // The source goes away. Until the channel starts over, frames written and
    // received only grow (the counters are read in this order, the restart
    // count last: a restart zeroes them after counting itself).
    source.stop();
    const int64_t restartsAtStop = engine.Restarts(0);
    int64_t written = 0, received = 0, wentBack = 0;
    ASSERT_TRUE(e2e::WaitFor([&] {
        const int64_t r = engine.FramesReceived(0);
        const int64_t w = engine.FramesWritten(0);
        if (engine.Restarts(0) != restartsAtStop)
            return engine.ChannelState(0) == kChannelStarted;
        wentBack += w < written || r < received;
        written = std::max(written, w);
        received = std::max(received, r);
        return false;
    })) << "without pictures the channel starts again and waits; state " << engine.ChannelState(0);
    EXPECT_EQ(wentBack, 0) << "frames written or received went back without a restart";
    // How much of the queue, and how many repeats of the last frame, go out
    // before the loss is seen (two seconds without a picture) depends on the
    // output getting its verticals in that time, which a loaded machine does
    // not promise (a run beside other tests saw the restart with one frame
    // still queued), so it is not checked here.
    EXPECT_EQ(engine.WriteErrors(0), 0);

    // The source returns and plays out again.
    Source again("E2E NS");
    again.start();
    EXPECT_TRUE(e2e::WaitFor([&] { return engine.ChannelState(0) == kChannelRunning && engine.FramesWritten(0) > 20; }))
        << "state " << engine.ChannelState(0) << " written " << engine.FramesWritten(0);
    EXPECT_EQ(engine.WriteErrors(0), 0);
    engine.Close();
    again.stop();
    sim->ResetAll();
}

TEST(NdiToSdiE2E, FrameSynchroniserPlaysOutAtTheOutputRate)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;
    Source source("E2E FS");
    source.start();
    EngineNDIToSDI engine(0, 1);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(engine, Engine::kFourChannels));
    ASSERT_EQ(engine.SetBufferLevel(0), 0);
    ASSERT_EQ(engine.SetUseFrameSync(2, true), 0);
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(engine, 2, "E2E (E2E FS)"));
    ASSERT_EQ(engine.StartChannel(2), 0);
    EXPECT_TRUE(e2e::WaitFor([&] { return engine.ChannelState(2) == kChannelRunning && engine.FramesWritten(2) > 45; }))
        << "state " << engine.ChannelState(2) << " written " << engine.FramesWritten(2);
    EXPECT_EQ(engine.WriteErrors(2), 0);
    engine.Close();
    source.stop();
    sim->ResetAll();
}

// Resetting a running channel's figures starts them over without stopping
// the channel: frames received and written, which otherwise only grow until a
// restart, go back and grow again, and playout goes on. A restart by the
// monitor (a loaded machine that misses pictures for two seconds) also zeroes
// them, so a reset that saw one is tried again.
TEST(NdiToSdiE2E, ResetFiguresOfARunningChannelStartsThemOver)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;

    Source source("E2E RS");
    source.start();
    EngineNDIToSDI engine(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(engine, Engine::kFourChannels));
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(engine, 1, "E2E (E2E RS)"));
    ASSERT_EQ(engine.StartChannel(1), 0);
    ASSERT_TRUE(e2e::WaitFor([&] {
        return engine.ChannelState(1) == kChannelRunning && engine.FramesWritten(1) > 60 &&
               engine.FramesReceived(1) > 60;
    })) << "state " << engine.ChannelState(1) << " written " << engine.FramesWritten(1);

    bool startedOver = false;
    for (int attempt = 0; attempt < 5 && !startedOver; ++attempt) {
        const int64_t restarts = engine.Restarts(1);
        int64_t written = engine.FramesWritten(1), received = engine.FramesReceived(1);
        ASSERT_EQ(engine.ResetAudioParams(1), 0);
        ASSERT_EQ(engine.ResetVideoParams(1), 0);
        bool writtenBack = false, receivedBack = false;
        ASSERT_TRUE(e2e::WaitFor([&] {
            const int64_t r = engine.FramesReceived(1);
            const int64_t w = engine.FramesWritten(1);
            writtenBack = writtenBack || w < written;
            receivedBack = receivedBack || r < received;
            written = std::max(written, w);
            received = std::max(received, r);
            return (writtenBack && receivedBack) || engine.Restarts(1) != restarts;
        }));
        startedOver = engine.Restarts(1) == restarts;
    }
    ASSERT_TRUE(startedOver) << "the monitor restarted the channel at every attempt";
    EXPECT_TRUE(e2e::WaitFor([&] {
        return engine.ChannelState(1) == kChannelRunning && engine.FramesWritten(1) > 30 &&
               engine.FramesReceived(1) > 30;
    })) << "the figures grow again; state " << engine.ChannelState(1) << " written " << engine.FramesWritten(1);
    EXPECT_EQ(engine.WriteErrors(1), 0);
    engine.Close();
    source.stop();
    sim->ResetAll();
}

namespace {

// A tile that keeps the NDI and SDI formats of the last status it was given.
class StatusTile : public e2e::Tile {
public:
    int Write(StreamsData& data) override
    {
        if (data.IsSameId("StreamsDataFrame"))
            if (StreamsData* st = static_cast<StreamsDataFrame&>(data).QueryDataByType("EngineStatus", 0)) {
                mSdi = int(st->QueryInt(EngineStatus::kSdiFormat));
                mNdi = int(st->QueryInt(EngineStatus::kNdiFormat));
                ++mStatuses;
            }
        return e2e::Tile::Write(data);
    }
    std::atomic<int> mSdi{-1}, mNdi{-1}, mStatuses{0};
};

} // namespace

// A connected source whose rate the card cannot play (PAL on a card set to
// NTSC fractional) plays nothing, but its tile still learns the source's
// format, with no SDI format: the operator is told why, not "no signal".
TEST(NdiToSdiE2E, UnplayableRateStillReportsTheSourceFormat)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;

    Source source("E2E PAL", 25);
    source.start();
    EngineNDIToSDI engine(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(engine, Engine::kFourChannels));
    ASSERT_EQ(engine.SetRateType(1), 0);  // NTSC fractional
    StatusTile tile;
    ASSERT_EQ(engine.Connect(tile, Engine::kSinkBase), 0);
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(engine, 0, "E2E (E2E PAL)"));
    ASSERT_EQ(engine.StartChannel(0), 0);

    ASSERT_TRUE(e2e::WaitFor([&] { return tile.mStatuses.load() >= 3; })) << "sent " << source.sent();
    EXPECT_EQ(tile.mNdi.load(), int(ZUK_VideoFormat_1080p25));
    EXPECT_EQ(tile.mSdi.load(), 0);
    EXPECT_EQ(engine.FramesWritten(0), 0);
    engine.StopChannel(0);
    engine.Close();
    source.stop();
}

// A UHD source on a channel of four plays nothing and says why through its
// tile; no frame is prepared for it, so nothing is printed once per picture.
TEST(NdiToSdiE2E, SourceOutsideTheModeIsReportedWithoutAMessagePerPicture)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;

    Source source("E2E UHD", 30, 3840, 2160);
    source.start();
    EngineNDIToSDI engine(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(engine, Engine::kFourChannels));
    StatusTile tile;
    ASSERT_EQ(engine.Connect(tile, Engine::kSinkBase), 0);
    testing::internal::CaptureStdout();
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(engine, 0, "E2E (E2E UHD)"));
    ASSERT_EQ(engine.StartChannel(0), 0);
    const bool reported = e2e::WaitFor([&] { return tile.mStatuses.load() >= 3; });
    const int64_t sent = source.sent();
    engine.StopChannel(0);
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    engine.Close();
    source.stop();

    ASSERT_TRUE(reported) << "sent " << sent;
    EXPECT_EQ(tile.mSdi.load(), 0);
    EXPECT_EQ(engine.FramesWritten(0), 0);
    EXPECT_EQ(printed.find("bad pointer"), std::string::npos) << printed.substr(0, 2000);
}
