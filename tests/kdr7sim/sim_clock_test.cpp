// The simulated vertical-interrupt clock: ticks fall at exact multiples of
// the period, a rate change loses no tick, and the manual clock stays put.
#include <gtest/gtest.h>

#include "kdr7simtestapi.h"

namespace {

class SimClock : public ::testing::Test {
   protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        ASSERT_NE(sim, nullptr);
        sim->SetManualClock(true);
        sim->ResetAll();  // counting starts now
    }
    void TearDown() override
    {
        if (sim)
            sim->SetManualClock(false);
    }
    KDR7SimTestAPI* sim = nullptr;
};

TEST_F(SimClock, TicksFallAtExactMultiplesOfTheFieldPeriod)
{
    const uint32_t output1 = 0;
    const uint32_t start = sim->InterruptCount(0, output1);
    // 1080i59.94: one field every 1001/60000 s = 16683333.3 ns.
    struct Step {
        uint64_t advance;
        uint32_t ticks;
    };
    const Step steps[] = {
        {16683333, 0}, {1, 1}, {16683333, 2}, {16683333 * 8 + 3, 10}, {16516500000ull, 1000},
    };
    for (const Step& s : steps) {
        sim->AdvanceClockNs(s.advance);
        EXPECT_EQ(sim->InterruptCount(0, output1) - start, s.ticks) << s.advance;
    }
    // The manual clock does not move by itself.
    const uint64_t t = sim->NowNs();
    EXPECT_EQ(sim->NowNs(), t);
}

TEST_F(SimClock, RateChangesLoseNoTickAndChannelsRunApart)
{
    const uint32_t output1 = 0, output2 = 34;
    sim->AdvanceClockNs(16683334 * 3);
    EXPECT_EQ(sim->InterruptCount(0, output1), 3u);
    // Channel 1 to 25 progressive frames per second (rate 5, standard 4);
    // channel 2 keeps 59.94 fields (multi-format off: it follows register 0,
    // so switch multi-format on first).
    sim->PokeRegister(0, 267, 1u << 16);
    sim->PokeRegister(0, 0, (4u << 7) | 5u);
    sim->AdvanceClockNs(1000000000);
    EXPECT_EQ(sim->InterruptCount(0, output1), 3u + 25u);
    EXPECT_EQ(sim->InterruptCount(0, output2), 3u + 59u);
    // The other card is not affected.
    EXPECT_EQ(sim->InterruptCount(1, output1), 3u + 59u);
    // Inputs count only with a signal (the default description feeds card 0's
    // inputs and leaves card 1's without).
    EXPECT_EQ(sim->InterruptCount(1, 2), 0u);
}

}  // namespace
