#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "enginedevicekdr7.h"
#include "streamsdatacontrol.h"
#include "streamsdatadevice.h"
#include "videoformatkdr7.h"

TEST(DeviceKdr7, NoCardAnswersNoCard)
{
    DeviceKdr7 d(-1, KDR7_CHANNEL1);
    EXPECT_EQ(d.Open(), 6);
    StreamsDataDevice device;
    EXPECT_EQ(d.Query(device), 3);
    StreamsDataControl stop(EngineCommand::kKeyCommand, EngineCommand::kStop);
    EXPECT_EQ(d.Write(stop), 3);
    EXPECT_EQ(d.initForStreaming(), 7);
    EXPECT_EQ(d.waitForVerticalInterrupt(), 3);
    DeviceKdr7 beyond(99, KDR7_CHANNEL1);
    EXPECT_EQ(beyond.Open(), 6);
}

TEST(DeviceKdr7, CrosspointsAndFrameCountTimecode)
{
    const int playout[] = {0, 1, 6, 7, 10, 11, 12, 13};
    const int capture[] = {2, 3, 8, 9, 14, 15, 16, 17};
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(int(DeviceKdr7::getCrossPt(KDR7Channel(ch), false)), playout[ch]);
        EXPECT_EQ(int(DeviceKdr7::getCrossPt(KDR7Channel(ch), true)), capture[ch]);
    }
    EXPECT_EQ(int(DeviceKdr7::getCrossPt(KDR7Channel(9), true)), 2);
    DeviceKdr7 d(-1, KDR7_CHANNEL1);
    d.timecodeSource = 7;
    long tc = 0;
    bool drop = true;
    d.getInputTimeCode(tc, 0, drop, ZUKTimeBase(30000, 1001));
    EXPECT_EQ(tc, 36000000000L);
    EXPECT_TRUE(drop);
}

TEST(DeviceKdr7, SimulatedCardOpensAndSharesTheVerticalWait)
{
    DeviceKdr7 d(0, KDR7_CHANNEL1);
    if (d.Open() != 0)
        GTEST_SKIP() << "no simulated card";
    d.mode = 0;
    d.setDirection(2);
    EXPECT_EQ(d.direction(), 2);
    d.setVideoFormat(ZUK_VideoFormat(ZUKVideoFormatKdr7(KDR7VideoFormat(6)).Query()));
    // Two threads wait at once: one waits on the card, the other only for it.
    std::atomic<int> zero{0}, three{0};
    auto wait = [&] {
        const int r = d.waitForVerticalInterrupt();
        (r == 3 ? three : zero)++;
    };
    for (int i = 0; i < 5; ++i) {
        std::thread a(wait), b(wait);
        a.join();
        b.join();
    }
    EXPECT_EQ(zero + three, 10);
    EXPECT_GE(zero.load(), 5);
    EXPECT_EQ(d.Close(), 0);
}
