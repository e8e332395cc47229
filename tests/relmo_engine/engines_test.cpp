// Commands, setters and open/close rules of both engines (no card needed: a
// card that does not open leaves the channels without one), and the restarts
// the setters post to the engine's monitor.
#include <gtest/gtest.h>

#include "enginenditosdi.h"
#include "enginesditondi.h"
#include "streamsdatacontrol.h"
#include "streamspath.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

int setType(Engine& e, long type)
{
    StreamsDataControl c(EngineCommand::kKeyCommand, EngineCommand::kSetEngineType);
    c.SetType(EngineCommand::kKeyEngineType, type);
    return e.Write(c);
}

int setName(Engine& e, long ch, const char* name)
{
    StreamsDataControl c(EngineCommand::kKeyCommand, EngineCommand::kSetNdiName);
    c.SetType(EngineCommand::kKeyChannel, ch);
    c.SetType(EngineCommand::kKeyName, StreamsPath(name));
    return e.Write(c);
}

} // namespace

template <typename E>
class EngineCommands : public ::testing::Test {};
using Engines = ::testing::Types<EngineSDIToNDI, EngineNDIToSDI>;
TYPED_TEST_SUITE(EngineCommands, Engines);

TYPED_TEST(EngineCommands, TypeOpenCloseAndCommandAnswers)
{
    TypeParam e(5, 1);
    EXPECT_EQ(e.Open(), 19) << "no engine type yet";
    EXPECT_EQ(setType(e, 5), 19);
    EXPECT_EQ(e.EngineType(), 3);
    StreamsDataControl unknown(EngineCommand::kKeyCommand, 48);  // no command
    EXPECT_EQ(e.Write(unknown), 3);
    EXPECT_EQ(setName(e, 0, "closed"), 19) << "closed engine";

    EXPECT_EQ(setType(e, 2), 0);
    ASSERT_EQ(e.Open(), 0);
    EXPECT_EQ(e.Open(), 0) << "second open changes nothing";
    EXPECT_EQ(setName(e, 1, "x"), 19) << "channel 1 of a 4K engine";
    EXPECT_EQ(setName(e, 0, "x"), 0);
    EXPECT_EQ(e.StartChannel(2), 1);
    EXPECT_EQ(e.StopChannel(0), 0);
    EXPECT_EQ(e.Close(), 0);
    EXPECT_EQ(e.EngineType(), 3);
    EXPECT_EQ(e.Open(), 19) << "type must be written again";
}

TEST(EngineSDIToNDICommands, SettersAndSupportedInputs)
{
    EngineSDIToNDI e(5, 1);
    EXPECT_EQ(e.CardChannel(0), KDR7Channel(4)) << "bank 1 drives card channels 4-7";
    ASSERT_EQ(setType(e, 0), 0);
    ASSERT_EQ(e.Open(), 0);
    EXPECT_EQ(e.SetTimecodeSrc(0, 8), 1);
    EXPECT_EQ(e.SetTimecodeSrc(0, 7), 0);
    EXPECT_EQ(e.SetPixelFormat(0, 2), 1);
    EXPECT_EQ(e.SetPixelFormat(3, 1), 0);
    struct Case {
        ZUK_VideoFormat f;
        bool four;
    } cases[] = {{ZUK_VideoFormat_525i2997, true}, {ZUK_VideoFormat_1080sf25, false}, {ZUK_VideoFormat_1080p5994, true},
                 {ZUK_VideoFormat_UHDp5994, false}, {ZUK_VideoFormat_1080i25, true}};
    for (const Case& c : cases)
        EXPECT_EQ(e.IsValidSDIInput(c.f), c.four) << c.f;
    e.Close();
    ASSERT_EQ(setType(e, 2), 0);
    EXPECT_FALSE(e.IsValidSDIInput(ZUK_VideoFormat_525i2997));
    EXPECT_TRUE(e.IsValidSDIInput(ZUK_VideoFormat_UHDp5994));
    EXPECT_TRUE(e.IsValidSDIInput(ZUK_VideoFormat_4Kp4795));
    EXPECT_FALSE(e.IsValidSDIInput(ZUK_VideoFormat_UHDsf25));
}

// Every video format against the supported inputs of each engine type: 525i,
// 625i, 720p and 1080p at eight rates and 1080i at three in the types of four
// channels and of video plus key; the 4K type without the two SD ones but
// with UHDp at eight rates and 4Kp at ten; no segmented frames, nothing in
// type none.
TEST(EngineSDIToNDICommands, SupportedInputsOfEveryType)
{
    const ZUK_VideoFormat sd[] = {ZUK_VideoFormat_525i2997, ZUK_VideoFormat_625i25};
    const ZUK_VideoFormat hd[] = {
        ZUK_VideoFormat_720p2398,  ZUK_VideoFormat_720p24,    ZUK_VideoFormat_720p25,    ZUK_VideoFormat_720p2997,
        ZUK_VideoFormat_720p30,    ZUK_VideoFormat_720p50,    ZUK_VideoFormat_720p5994,  ZUK_VideoFormat_720p60,
        ZUK_VideoFormat_1080i25,   ZUK_VideoFormat_1080i2997, ZUK_VideoFormat_1080i30,   ZUK_VideoFormat_1080p2398,
        ZUK_VideoFormat_1080p24,   ZUK_VideoFormat_1080p25,   ZUK_VideoFormat_1080p2997, ZUK_VideoFormat_1080p30,
        ZUK_VideoFormat_1080p50,   ZUK_VideoFormat_1080p5994, ZUK_VideoFormat_1080p60};
    const ZUK_VideoFormat uhd[] = {
        ZUK_VideoFormat_UHDp2398, ZUK_VideoFormat_UHDp24,  ZUK_VideoFormat_UHDp25,   ZUK_VideoFormat_UHDp2997,
        ZUK_VideoFormat_UHDp30,   ZUK_VideoFormat_UHDp50,  ZUK_VideoFormat_UHDp5994, ZUK_VideoFormat_UHDp60,
        ZUK_VideoFormat_4Kp2398,  ZUK_VideoFormat_4Kp24,   ZUK_VideoFormat_4Kp25,    ZUK_VideoFormat_4Kp2997,
        ZUK_VideoFormat_4Kp30,    ZUK_VideoFormat_4Kp4795, ZUK_VideoFormat_4Kp48,    ZUK_VideoFormat_4Kp50,
        ZUK_VideoFormat_4Kp5994,  ZUK_VideoFormat_4Kp60};
    auto in = [](const ZUK_VideoFormat* list, size_t n, int f) {
        return std::find(list, list + n, ZUK_VideoFormat(f)) != list + n;
    };
    for (long type = 0; type <= 3; ++type) {
        EngineSDIToNDI e(5, 0);  // a new engine has type none
        if (type < 3) {
            ASSERT_EQ(setType(e, type), 0);
        }
        int supported = 0;
        for (int f = 0; f < int(ZUK_VideoFormat_Size); ++f) {
            bool expected = false;
            if (type == 0 || type == 1)
                expected = in(sd, 2, f) || in(hd, std::size(hd), f);
            else if (type == 2)
                expected = in(hd, std::size(hd), f) || in(uhd, std::size(uhd), f);
            EXPECT_EQ(e.IsValidSDIInput(ZUK_VideoFormat(f)), expected) << "type " << type << " format " << f;
            supported += expected;
        }
        EXPECT_EQ(supported, type == 3 ? 0 : 21 + (type == 2 ? 16 : 0)) << type;
    }
}

// Opening starts a channel's processor readings and timing pairs over.
TEST(EngineSDIToNDICommands, OpenStartsTheFiguresOver)
{
    EngineSDIToNDI e(5, 0);
    Engine::EngineChannel& c = e.Channel(1);
    c.prevClock = 77;
    c.prevTotal = 5;
    c.prevIdle = 4;
    c.previewCount = 3;
    c.previewSum = 300;
    c.frameCounter = 9;
    ASSERT_EQ(setType(e, 0), 0);
    ASSERT_EQ(e.Open(), 0);
    EXPECT_EQ(c.prevClock, -1) << "the first process load after an open is empty";
    EXPECT_EQ(c.prevTotal, 0u);
    EXPECT_EQ(c.prevIdle, 0u);
    EXPECT_EQ(c.previewCount, 0);
    EXPECT_EQ(c.previewSum, 0);
    EXPECT_EQ(c.frameCounter, 0);
    EXPECT_STREQ(c.name, "dev 5 bank 0 chan 1");
    EXPECT_FALSE(e.CpuUsageCurrentProcess(1).isValid());
    e.Close();
}

// A P216 buffer of line stride x lines x 2 bytes, kept while the picture's
// size stays, made again when it changes, and gone after the free.
TEST(EngineSDIToNDICommands, P216BufferFollowsThePictureSize)
{
    EngineP216VideoFrame f;
    f.frame.xres = 1920;
    f.frame.yres = 1080;
    f.frame.line_stride_in_bytes = 2 * 1920;
    ASSERT_TRUE(EngineSDIToNDI::AllocateP216Buffer(f));
    ASSERT_NE(f.buffer, nullptr);
    EXPECT_EQ(f.frame.p_data, f.buffer);
    EXPECT_EQ(f.bufferSize, 3840u * 1080u * 2u);
    EXPECT_EQ(f.width, 1920);
    EXPECT_EQ(f.height, 1080);
    unsigned char* first = f.buffer;
    first[f.bufferSize - 1] = 7;
    ASSERT_TRUE(EngineSDIToNDI::AllocateP216Buffer(f));
    EXPECT_EQ(f.buffer, first) << "same size: the buffer stays";
    EXPECT_EQ(f.buffer[f.bufferSize - 1], 7);

    f.frame.xres = 3840;
    f.frame.yres = 2160;
    f.frame.line_stride_in_bytes = 2 * 3840;
    ASSERT_TRUE(EngineSDIToNDI::AllocateP216Buffer(f));
    EXPECT_EQ(f.bufferSize, 7680u * 2160u * 2u);
    EXPECT_EQ(f.width, 3840);
    EXPECT_EQ(f.height, 2160);
    f.buffer[f.bufferSize - 1] = 1;  // the whole size is there

    f.frame.line_stride_in_bytes = 0;
    EXPECT_FALSE(EngineSDIToNDI::AllocateP216Buffer(f)) << "no size, no buffer";
    EngineSDIToNDI::DeAllocateP216Buffer(f);
    EXPECT_EQ(f.buffer, nullptr);
    EXPECT_EQ(f.frame.p_data, nullptr);
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(f.height, 0);
}

TEST(EngineNDIToSDICommands, EngineSettingsAndDepths)
{
    EngineNDIToSDI e(5, 0);
    ASSERT_EQ(setType(e, 1), 0);
    EXPECT_EQ(e.SetBufferLevel(1), 1) << "closed";
    EXPECT_EQ(e.ResetAudioParams(0), 1) << "closed";
    EXPECT_EQ(e.ResetVideoParams(0), 1) << "closed";
    ASSERT_EQ(e.Open(), 0);
    EXPECT_EQ(e.ResetAudioParams(1), 1) << "channel 1 is not valid in video plus key";
    EXPECT_EQ(e.ResetVideoParams(4), 1);
    EXPECT_EQ(e.ResetAudioParams(2), 0);
    EXPECT_EQ(e.ResetVideoParams(2), 0);
    EXPECT_EQ(e.RateType(), 0);
    EXPECT_EQ(e.BufferLevel(), 2);
    struct Depth {
        int level, queue, ring;
    } depths[] = {{0, 10, 4}, {1, 13, 5}, {2, 18, 7}, {3, 16, 6}, {4, 18, 7}, {7, 18, 7}};
    for (const Depth& d : depths) {
        EXPECT_EQ(e.SetBufferLevel(d.level), 0);
        EXPECT_EQ(e.GetRecQueueSize(), d.queue) << d.level;
        EXPECT_EQ(e.GetAcTxBufferLevel(), d.ring) << d.level;
    }
    EXPECT_EQ(e.SetRateType(3), 1);
    EXPECT_EQ(e.SetRateType(2), 0);
    EXPECT_EQ(e.SetGenlockSource(0), 1) << "already the stored value";
    EXPECT_EQ(e.SetGenlockSource(1), 0);
    EXPECT_EQ(e.SetUseFrameSync(0, true), 0);
    EXPECT_FALSE(e.UseFrameSync(0)) << "video plus key never uses the frame synchroniser";
    EXPECT_EQ(e.SetVideoConvertMode(1, 1), 1) << "channel 1 is not valid in video plus key";
    EXPECT_EQ(e.SetVideoConvertMode(2, 2), 1);
    EXPECT_EQ(e.SetDropFrame(2, 1), 0);
    e.Close();
}

namespace {

// Restarts for changed settings run on the engine's monitor, not on the
// caller's thread. A gate holds the monitor inside a restart for as long as
// the test wants: what the test does meanwhile shows what does not wait.
class RestartGate {
public:
    explicit RestartGate(Engine& engine)
        : mEngine(engine)
    {
        Engine::SetRestartObserver([this](Engine& e, int ch) {
            if (&e != &mEngine)
                return;
            std::unique_lock<std::mutex> hold(mLock);
            mOrder.push_back(ch);
            mChanged.notify_all();
            // Bounded, so that a fault shows as a failed check, not a hang.
            mChanged.wait_for(hold, std::chrono::seconds(30), [this] { return mOpen; });
        });
    }
    ~RestartGate() { Engine::SetRestartObserver(nullptr); }
    void Open()
    {
        std::lock_guard<std::mutex> hold(mLock);
        mOpen = true;
        mChanged.notify_all();
    }
    // Until the monitor has begun `count` restarts.
    bool WaitForRestarts(size_t count)
    {
        std::unique_lock<std::mutex> hold(mLock);
        return mChanged.wait_for(hold, std::chrono::seconds(30), [&] { return mOrder.size() >= count; });
    }
    std::vector<int> Order()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mOrder;
    }

private:
    Engine& mEngine;
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mOpen = false;
    std::vector<int> mOrder;
};

std::string ndiName(Engine& e, int ch)
{
    std::string name;
    e.Channel(ch).ndiName.Query(name);
    return name;
}

} // namespace

TEST(EngineRestarts, ABurstOfRenamesEndsWithTheLastNameAndAtMostTwoRestarts)
{
    EngineSDIToNDI e(5, 0);
    ASSERT_EQ(setType(e, 0), 0);
    ASSERT_EQ(e.Open(), 0);
    ASSERT_EQ(e.StartChannel(1), 0);
    ASSERT_NE(e.ChannelState(1), kChannelStopped);
    {
        RestartGate gate(e);
        EXPECT_EQ(setName(e, 1, "first"), 0);
        ASSERT_TRUE(gate.WaitForRestarts(1)) << "the monitor takes the first rename";
        // The restart is held: every rename below is answered meanwhile.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(setName(e, 1, ("burst " + std::to_string(i)).c_str()), 0);
        EXPECT_TRUE(e.ChannelRestarting(1));
        gate.Open();
        e.WaitForPendingRestarts();
    }
    EXPECT_EQ(ndiName(e, 1), "burst 19");
    EXPECT_GE(e.ChannelRestarts(1), 1);
    EXPECT_LE(e.ChannelRestarts(1), 2) << "the waiting renames are made in one restart";
    EXPECT_FALSE(e.ChannelRestarting(1));
    EXPECT_NE(e.ChannelState(1), kChannelStopped) << "running again";
    e.Close();
}

TEST(EngineRestarts, StoppedChannelsAtOnceOthersInCallOrderAndCloseWaits)
{
    EngineSDIToNDI e(5, 0);
    ASSERT_EQ(setType(e, 0), 0);
    ASSERT_EQ(e.Open(), 0);
    // A stopped channel with nothing waiting takes a change at once.
    EXPECT_EQ(setName(e, 3, "stopped"), 0);
    EXPECT_FALSE(e.ChannelRestarting(3));
    EXPECT_EQ(ndiName(e, 3), "stopped");

    std::vector<std::pair<int, bool>> told;
    std::mutex toldLock;
    e.SetRestartListener([&](int ch, bool on) {
        std::lock_guard<std::mutex> hold(toldLock);
        told.emplace_back(ch, on);
    });
    for (int ch : {0, 1, 2})
        ASSERT_EQ(e.RequestChannelStart(ch), 0);
    {
        RestartGate gate(e);
        EXPECT_EQ(setName(e, 2, "two"), 0);
        ASSERT_TRUE(gate.WaitForRestarts(1));
        EXPECT_EQ(setName(e, 0, "zero"), 0);
        EXPECT_EQ(e.SetPixelFormat(1, 1), 0);
        EXPECT_EQ(e.RequestChannelStop(2), 0) << "behind the restart of channel 2";
        EXPECT_EQ(setName(e, 2, "two again"), 0);
        EXPECT_EQ(e.RequestChannelStart(3), 0) << "stopped and idle: started at once";
        EXPECT_NE(e.ChannelState(3), kChannelStopped);
        gate.Open();
        // Close waits for every restart still waiting.
        e.WaitForPendingRestarts();
        EXPECT_EQ(gate.Order(), (std::vector<int>{2, 0, 1, 2}));
    }
    EXPECT_EQ(ndiName(e, 0), "zero");
    EXPECT_EQ(ndiName(e, 2), "two again");
    EXPECT_EQ(e.ChannelState(2), kChannelStopped) << "the stop came after the first rename";
    EXPECT_NE(e.ChannelState(0), kChannelStopped);
    EXPECT_NE(e.ChannelState(1), kChannelStopped);
    {
        std::lock_guard<std::mutex> hold(toldLock);
        // Each channel is told it restarts and, at its end, that it is done.
        for (int ch : {0, 1, 2}) {
            std::vector<bool> states;
            for (const auto& t : told)
                if (t.first == ch)
                    states.push_back(t.second);
            ASSERT_FALSE(states.empty()) << ch;
            EXPECT_TRUE(states.front()) << ch;
            EXPECT_FALSE(states.back()) << ch;
        }
    }
    // Posted while running, then closed: the change is made, the close
    // does not leave it behind.
    EXPECT_EQ(setName(e, 0, "at close"), 0);
    e.Close();
    EXPECT_EQ(ndiName(e, 0), "at close");
    EXPECT_FALSE(e.ChannelRestarting(0));
}
