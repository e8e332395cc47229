// A running channel makes no memory per frame: across many frames in steady
// running, in both directions at once, no engine buffer is mapped or
// unmapped, no Streams buffer is allocated, and the card never reads or
// writes host memory outside the pooled frames' locked buffers. A channel
// without a signal costs nothing while it waits for one.
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "enginebuffer.h"
#include "enginenditosdi.h"
#include "enginesditondi.h"
#include "kdr7simtestapi.h"
#include "ndi.h"
#include "streamsbuffer.h"

namespace {

// A 1080p59.94 UYVY source with two channels of audio, paced by the clock.
class PacedSource {
public:
    explicit PacedSource(std::string name) : mName(std::move(name)) { mThread = std::thread([this] { run(); }); }
    ~PacedSource()
    {
        mRun = false;
        mThread.join();
    }

private:
    void run()
    {
        NDIlib_send_instance_t s = zuk::Ndi::sendCreate(mName, std::string(), false, false);
        std::vector<uint8_t> picture(size_t(1920) * 1080 * 2, 0x80);
        std::vector<float> audio(801 * 2, 0.0f);
        auto next = std::chrono::steady_clock::now();
        for (int64_t n = 0; mRun; ++n) {
            e2e::SendUyvy(s, picture.data(), 1920, 1080, 60000, 1001);
            NDIlib_audio_frame_interleaved_32f_t a;
            a.sample_rate = 48000;
            a.no_channels = 2;
            a.no_samples = n % 5 == 1 || n % 5 == 3 ? 800 : 801;
            a.p_data = audio.data();
            zuk::Ndi::sendAudio(s, &a);
            next += std::chrono::microseconds(16683);
            std::this_thread::sleep_until(next);
        }
        zuk::Ndi::sendDestroy(s);
    }
    std::string mName;
    std::atomic<bool> mRun{true};
    std::thread mThread;
};

// The times each thread of this process went to sleep of its own accord, by
// thread name (threads of one name added up).
std::map<std::string, long> VoluntarySwitchesByName()
{
    std::map<std::string, long> found;
    DIR* d = opendir("/proc/self/task");
    if (!d)
        return found;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::string name;
        std::getline(std::ifstream(task + "/comm"), name);
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                found[name] += std::stol(line.substr(24));
    }
    closedir(d);
    return found;
}

}  // namespace

TEST(SteadyStateE2E, NoMemoryIsMadePerFrame)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);

    // Bank 0 captures input 1; bank 1 plays a source out.
    PacedSource source("E2E STEADY IN");
    EngineSDIToNDI capture(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(capture, Engine::kFourChannels));
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(capture, 0, "E2E STEADY OUT"));
    e2e::Tile tiles[2];
    ASSERT_EQ(capture.Connect(tiles[0], 8), 0);
    ASSERT_EQ(capture.StartChannel(0), 0);
    EngineNDIToSDI playout(0, 1);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(playout, Engine::kFourChannels));
    ASSERT_EQ(playout.SetRateType(1), 0);
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(playout, 0, "E2E (E2E STEADY IN)"));
    ASSERT_EQ(playout.Connect(tiles[1], 8), 0);
    ASSERT_EQ(playout.StartChannel(0), 0);

    // Start-up makes the pools and sizes every buffer; then both channels
    // run for a while before the counting starts.
    ASSERT_TRUE(e2e::WaitFor([&] { return capture.FramesSent(0) > 60 && playout.FramesWritten(0) > 60; }, 60000))
        << "sent " << capture.FramesSent(0) << " written " << playout.FramesWritten(0);
    const uint64_t made = EngineBuffer::MappingsMade(), released = EngineBuffer::MappingsReleased();
    const uint64_t allocations = StreamsBuffer::Allocations();
    ASSERT_GT(made, 0u) << "the pools' pictures are mapped at start-up";
    ASSERT_GT(allocations, 0u) << "the pools' audio blocks are allocated at start-up";
    const uint64_t unlocked = sim->Counters(0).unlockedTransfers;
    const int64_t sent = capture.FramesSent(0), written = playout.FramesWritten(0);
    const int64_t previews = tiles[0].Writes() + tiles[1].Writes();

    const int kFrames = 120;
    EXPECT_TRUE(e2e::WaitFor([&] {
        return capture.FramesSent(0) - sent >= kFrames && playout.FramesWritten(0) - written >= kFrames;
    }, 60000)) << "sent " << capture.FramesSent(0) - sent << " written " << playout.FramesWritten(0) - written;
    EXPECT_GT(tiles[0].Writes() + tiles[1].Writes(), previews) << "previews and audio went to the tiles";
    EXPECT_EQ(EngineBuffer::MappingsMade() - made, 0u);
    EXPECT_EQ(EngineBuffer::MappingsReleased() - released, 0u);
    EXPECT_EQ(StreamsBuffer::Allocations() - allocations, 0u);
    EXPECT_EQ(sim->Counters(0).unlockedTransfers - unlocked, 0u);

    playout.Close();
    capture.Close();
    capture.Disconnect(8);
    playout.Disconnect(8);
    sim->ResetAll();
}

// A running capture channel reads the card's registers sparingly: its frame
// paths use the format the channel holds and check it with one register read
// per frame; the whole format is read only when that word changes (or once a
// second), and the monitor looks at the input once a second. Counted per
// frame sent, so the figure holds at any speed. Per frame of an interlaced
// input: the ring's status and the transfer (three reads in the card class),
// the field of the vertical wait (one), the format check (one); then about
// one more in every three frames for the whole reads and the monitor. Reading
// the whole format twice a frame cost some thirty more.
TEST(SteadyStateE2E, RegisterReadsPerCapturedFrame)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080i_5994);

    e2e::Tile tile;  // outlives the engine it is connected to
    EngineSDIToNDI capture(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::StartChannelZero(capture, tile, "E2E READS OUT"));
    ASSERT_TRUE(e2e::WaitFor([&] { return capture.FramesSent(0) > 30; }, 60000));

    const int64_t sent = capture.FramesSent(0);
    const uint64_t reads = sim->Counters(0).registerReads;
    ASSERT_TRUE(e2e::WaitFor([&] { return capture.FramesSent(0) - sent >= 180; }, 120000));
    const double frames = double(capture.FramesSent(0) - sent);
    const double perFrame = double(sim->Counters(0).registerReads - reads) / frames;
    RecordProperty("register_reads_per_frame", std::to_string(perFrame));
    std::printf("register reads per captured frame: %.2f\n", perFrame);
    EXPECT_LE(perFrame, 6.5);

    capture.Close();
    capture.Disconnect(8);
    sim->ResetAll();
}

// A started capture channel whose input has no signal takes nothing from the
// card: its card-transfer thread waits for the channel's state to change
// instead of for every vertical, and its send and preview threads wait for
// that change instead of waking on their time-outs. Counted in waits and in
// sleeps, so a slow machine only lowers the figures. A signal that arrives
// then still starts the channel.
TEST(SteadyStateE2E, ChannelWithoutSignalIdles)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;
    for (unsigned input = 1; input <= 4; ++input)
        sim->SetInputSignal(0, input, 0);  // no signal on the bank's inputs
    e2e::Tile tile;  // outlives the engine it is connected to
    EngineSDIToNDI capture(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::StartChannelZero(capture, tile, "E2E IDLE OUT"));
    ZUKTime::Sleep(300);  // the start's own waits are over

    const uint64_t waits = sim->Counters(0).waits;
    const std::map<std::string, long> before = VoluntarySwitchesByName();
    ZUKTime::Sleep(1500);
    const std::map<std::string, long> after = VoluntarySwitchesByName();
    EXPECT_EQ(sim->Counters(0).waits - waits, 0u) << "vertical waits of a channel without a signal";
    // Waking on time-outs made some 20 (send, preview) to 90 (card transfer)
    // sleeps in this time; waiting for a change, each thread sleeps about
    // once a second.
    for (const char* name : {"S-N DMA 0", "S-N SND 0", "S-N GUI 0", "S-N DMA 1", "S-N SND 1", "S-N GUI 1"}) {
        ASSERT_TRUE(after.count(name)) << name;
        EXPECT_LE(after.at(name) - before.at(name), 4) << name;
    }
    EXPECT_EQ(capture.FramesSent(0), 0);

    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    EXPECT_TRUE(e2e::WaitFor([&] { return capture.FramesSent(0) > 30; })) << "a signal that arrives starts the channel";
    EXPECT_GT(tile.Writes(), 0);

    capture.Close();
    capture.Disconnect(8);
    sim->ResetAll();
}

// Nobody watching a tile, its preview thread wakes a third as often: each
// frame's audio still reaches the tile, in order, and the times and status
// it keeps are those of the newest frame of each wake-up. Counted in frames,
// so the figures hold at any speed.
TEST(SteadyStateE2E, UnwatchedTileGetsEveryFramesAudioAndTheNewestStatus)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    e2e::Tile tile;  // outlives the engine it is connected to
    tile.SetUnwatched(true);
    EngineSDIToNDI capture(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::StartChannelZero(capture, tile, "E2E UNWATCHED OUT"));
    ASSERT_TRUE(e2e::WaitFor([&] { return capture.FramesSent(0) > 30; }));

    const int64_t sent = capture.FramesSent(0), writes = tile.Writes(), statuses = tile.StatusWrites();
    ASSERT_TRUE(e2e::WaitFor([&] { return capture.FramesSent(0) - sent >= 240; }));
    capture.Close();
    capture.Disconnect(8);
    const int64_t frames = capture.FramesSent(0) - sent;
    // Every frame sent reached the tile once: the counts were taken one
    // after the other, so they differ by at most the frames between the send
    // and the tile (a pool's worth).
    EXPECT_LE(tile.Writes() - writes, frames + Engine::kMainFrames);
    EXPECT_GE(tile.Writes() - writes, frames - Engine::kMainFrames);
    // One status in every six frames or so (a picture's pace is one in two).
    EXPECT_LE(tile.StatusWrites() - statuses, frames / 4);
    EXPECT_GT(tile.StatusWrites() - statuses, 0);
    const std::vector<int64_t> leads = tile.StatusLeads();
    ASSERT_FALSE(leads.empty());
    for (size_t i = 1; i < leads.size(); ++i)
        EXPECT_EQ(leads[i], leads[0]) << "status " << i << " is not of the newest frame given to the tile";
    sim->ResetAll();
}
