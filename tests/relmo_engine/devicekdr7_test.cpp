#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "enginedevicekdr7.h"
#include "kdr7formatdescriptor.h"
#include "kdr7simtestapi.h"
#include "kdr7testpatterngen.h"
#include "streamsdatacontrol.h"
#include "streamsdatadevice.h"
#include "videoformatkdr7.h"
#include "zukrequire.h"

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
    ZUK_TEST_REQUIRE(d.Open() == 0, zuktest::kNoSimulatedCards);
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

// The frame paths' format: once known, a check costs one register read and
// the held format none; a format the card is given behind the channel's back
// shows at the next check, and setting the format through the channel makes
// the next check read it whole.
TEST(DeviceKdr7, HeldFormatIsCheckedWithOneRegisterRead)
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    DeviceKdr7 d(0, KDR7_CHANNEL1);
    ZUK_TEST_REQUIRE(sim != nullptr && d.Open() == 0, zuktest::kNoSimulatedCards);
    sim->ResetAll();
    d.mode = 0;
    const ZUK_VideoFormat first = ZUK_VideoFormat_1080i2997;
    d.setVideoFormat(first);
    EXPECT_EQ(d.checkVideoFormat(), first);
    EXPECT_EQ(d.videoFormat(), first);

    uint64_t reads = sim->Counters(0).registerReads;
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(d.checkVideoFormat(), first);
        ASSERT_EQ(d.heldVideoFormat(), first);
    }
    const uint64_t steady = sim->Counters(0).registerReads - reads;
    // Fifty checks, one read each; a whole read after a second passed on a
    // slow machine may add a few.
    EXPECT_GE(steady, 50u);
    EXPECT_LE(steady, 50u + 2 * 8u);

    // Behind the channel's back: the card's own format changes.
    const KDR7VideoFormat other = ZUKVideoFormatKdr7::QueryKdr7(ZUK_VideoFormat_1080p25);
    ASSERT_TRUE(d.card()->SetVideoFormat(other, false, false, KDR7_CHANNEL1));
    EXPECT_EQ(d.checkVideoFormat(), ZUK_VideoFormat_1080p25);
    EXPECT_EQ(d.heldVideoFormat(), ZUK_VideoFormat_1080p25);

    // Through the channel: the next check reads the whole format.
    d.setVideoFormat(ZUK_VideoFormat_720p5994);
    reads = sim->Counters(0).registerReads;
    EXPECT_EQ(d.heldVideoFormat(), ZUK_VideoFormat_720p5994);
    EXPECT_GT(sim->Counters(0).registerReads - reads, 2u);
    EXPECT_EQ(d.Close(), 0);
    sim->ResetAll();
}

// The debug prints: a pattern's figures, labels left-aligned in 13
// characters after two blanks; a time in 100 ns units as days, hours,
// minutes, seconds and frames at the time base's whole rate.
TEST(DeviceKdr7, DebugPrints)
{
    DevicePattern p;
    p.pattern = 13;
    p.frameBufferFormat = 1;
    p.width = 1920;
    p.height = 1080;
    p.rowBytes = 5120;
    testing::internal::CaptureStdout();
    DeviceKdr7::printPattern(&p);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Test Pattern:\n"
              "  Pattern      13\n"
              "  Pixelformat  1\n"
              "  Height       1080\n"
              "  Width        1920\n"
              "  Rowbytes     5120\n");
    testing::internal::CaptureStdout();
    // 1 day 1 hour 2 minutes 3 seconds, then 4 frames of 40 ms; 15 of 333,333 units.
    DeviceKdr7::printEpocToTimecode(864000000000L + 36000000000L + 1200000000L + 30000000L + 1600000L,
                                    ZUKTimeBase(25, 1));
    DeviceKdr7::printEpocToTimecode(5000000L, ZUKTimeBase(30000, 1001));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "tc=1:1:2:3:4\ntc=0:0:0:0:15\n");
}

// Pattern numbers outside 1 to 13 draw 100% colour bars (select 0) and keep
// the number given; 13 is the zone plate. The pattern's row bytes are the
// raster's row pitch.
TEST(DeviceKdr7, PatternNumbersOutsideTheListDrawColourBars)
{
    DeviceKdr7 d(0, KDR7_CHANNEL1);
    ZUK_TEST_REQUIRE(d.Open() == 0, zuktest::kNoSimulatedCards);
    d.mode = 0;
    d.setDirection(2);
    d.setVideoFormat(ZUK_VideoFormat_1080i2997);
    d.setPixelFormat(ZUK_PixelFormat_8BitYCbCr);
    const KDR7VideoFormat format = ZUKVideoFormatKdr7::QueryKdr7(ZUK_VideoFormat_1080i2997);
    KDR7VANCMode vanc = KDR7VANCMode(3);
    if (!d.card()->GetVANCMode(vanc, KDR7_CHANNEL1))
        vanc = KDR7VANCMode(3);
    const KDR7FormatDescriptor desc(format, KDR7_FBF_8BIT_YCBCR, vanc);
    auto drawn = [&](int select) {
        std::vector<unsigned char> data;
        KDR7TestPatternGen gen;
        EXPECT_TRUE(gen.DrawTestPattern(KDR7TestPatternSelect(select), desc.GetRasterWidth(), desc.GetRasterHeight(),
                                        KDR7_FBF_8BIT_YCBCR, data));
        return data;
    };
    const std::vector<unsigned char> bars = drawn(0);
    ASSERT_FALSE(bars.empty());
    ASSERT_NE(bars, drawn(1)) << "the two bar patterns differ";
    for (int number : {0, 14, -1}) {
        d.setPattern(number, true);
        EXPECT_EQ(d.pattern(true)->data, bars) << number;
        EXPECT_EQ(d.pattern(true)->pattern, number);
    }
    d.setPattern(13, true);
    EXPECT_EQ(d.pattern(true)->data, drawn(13));
    EXPECT_EQ(d.pattern(true)->width, 1920u);
    EXPECT_EQ(d.pattern(true)->height, desc.GetRasterHeight());
    EXPECT_EQ(d.pattern(true)->rowBytes, desc.GetLinePitch() * 4);
    EXPECT_EQ(d.pattern(true)->rowBytes, 1920u * 2u) << "8-bit 4:2:2: two bytes a pixel";
    EXPECT_EQ(d.pattern(false)->pattern, 0) << "pattern B untouched";
    EXPECT_EQ(d.Close(), 0);
}
