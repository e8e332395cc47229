// Interrupt waits and counts on the simulated card, mostly on a manual clock
// so that every wait ends exactly where the test moves time.
#include <future>
#include <vector>

#include "simfixture.h"
#include "system/zukdebugcapture.h"

namespace {

// Checks when interrupt waits end and what they add to the counts. On the manual clock a test
// starts the blocking wait on another thread, calls AwaitWaiters until it is really blocked, moves
// the clock and then collects the result. That order matters: time moved too early would pass
// before the wait began, and nothing would move it again. The fixture opens card 0, and tests that
// need card 1 or a second descriptor open their own interface.
class SimInterrupts : public SimTest {
   protected:
    void SetUp() override
    {
        SimTest::SetUp();
        ASSERT_TRUE(card.Open(uint16_t(0)));
    }
    CKDR7LinuxDriverInterface card;
};

TEST_F(SimInterrupts, WaitCompletesOnTheNextFieldAndCountsAnEvent)
{
    sim->SetManualClock(true);
    // The wait blocks its thread, so it runs apart from the one that has to move the clock.
    auto wait = std::async(std::launch::async, [this] { return card.WaitForInterrupt(eOutput1, 68); });
    AwaitWaiters(1);
    sim->AdvanceClockNs(kFieldNs);
    EXPECT_TRUE(wait.get());
    unsigned int events = 0;
    card.GetInterruptEventCount(eOutput1, events);
    // The completed wait itself added this event; nothing here bumps the count by hand.
    EXPECT_EQ(events, 1u);
}

TEST_F(SimInterrupts, InputWithoutSignalTimesOutAfterItsTimeOutInSimTime)
{
    // The default description feeds every input of card 0; card 1 has none.
    CKDR7LinuxDriverInterface silent;
    ASSERT_TRUE(silent.Open(uint16_t(1)));
    sim->SetManualClock(true);
    auto wait = std::async(std::launch::async, [&silent] { return silent.WaitForInterrupt(eInput1, 68); });
    AwaitWaiters(1);
    // 67 ms, one short of the 68 ms time-out, so the wait must still be blocked.
    sim->AdvanceClockNs(67000000);
    // These 20 ms are real time, which does not move the manual clock; they give a wait that ends
    // too early the chance to show it.
    EXPECT_EQ(wait.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    // Completes the 68 ms, and the wait returns false.
    sim->AdvanceClockNs(1000000);
    EXPECT_FALSE(wait.get());
    // Starts at 9 so that the zero below must have been written by the call.
    unsigned int events = 9;
    silent.GetInterruptEventCount(eInput1, events);
    EXPECT_EQ(events, 0u);  // a time-out is not an event
    EXPECT_EQ(sim->Counters(1).waitTimeouts, 1u);
}

TEST_F(SimInterrupts, InputWithSignalTicksAtItsOwnRate)
{
    sim->SetManualClock(true);
    sim->SetInputSignal(0, 3, KDR7_FORMAT_1080i_6000);  // 60 fields per second
    auto wait = std::async(std::launch::async, [this] { return card.WaitForInterrupt(eInput3, 100); });
    AwaitWaiters(1);
    // At 60 fields per second a field lasts about 16.7 ms, so 50 ms reaches a tick while staying
    // below the 100 ms time-out.
    sim->AdvanceClockNs(50000000);  // longer than any frame period
    EXPECT_TRUE(wait.get());
}

TEST_F(SimInterrupts, SixteenWaitersOnTwoDescriptorsAllWake)
{
    sim->SetManualClock(true);
    CKDR7LinuxDriverInterface second;
    ASSERT_TRUE(second.Open(uint16_t(0)));
    std::vector<std::future<bool>> waits;
    for (int i = 0; i < 16; ++i) {
        // Even numbers use card and odd ones second, which puts eight waiters on each descriptor.
        CKDR7LinuxDriverInterface* c = i % 2 ? &second : &card;
        waits.push_back(std::async(std::launch::async, [c] { return c->WaitForInterrupt(eOutput1, 68); }));
    }
    // All sixteen must be blocked before the single step below; a late one would wait on a stopped
    // clock and get() would never return.
    AwaitWaiters(16);
    sim->AdvanceClockNs(kFieldNs);
    for (auto& w : waits)
        EXPECT_TRUE(w.get());
    EXPECT_EQ(sim->WaitersBlocked(), 0u);
}

TEST_F(SimInterrupts, CountsAreSharedAcrossDescriptorsAndFollowTheRate)
{
    sim->SetManualClock(true);
    CKDR7LinuxDriverInterface second;
    ASSERT_TRUE(second.Open(uint16_t(0)));
    unsigned int a = 0, b = 0;
    ASSERT_TRUE(card.GetInterruptCount(eOutput1, a));
    sim->AdvanceClockNs(10 * kFieldNs);  // 1080i59.94: one interrupt per field
    ASSERT_TRUE(card.GetInterruptCount(eOutput1, a));
    ASSERT_TRUE(second.GetInterruptCount(eOutput1, b));
    // Two descriptors of one card agree, so the count belongs to the card and not to the interface
    // object.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, sim->InterruptCount(0, eOutput1));

    // 1080p60 on channel 1: rate 1, standard 4 (progressive): 60 per second.
    ASSERT_TRUE(card.WriteRegister(0, (4u << 7) | 1u, 0x387, 0));
    // A new base taken after the format change, so that b - a holds only interrupts at the new
    // rate.
    ASSERT_TRUE(card.GetInterruptCount(eOutput1, a));
    sim->AdvanceClockNs(1000000000);
    ASSERT_TRUE(card.GetInterruptCount(eOutput1, b));
    EXPECT_EQ(b - a, 60u);

    ZUKDebugCapture capture;
    EXPECT_FALSE(card.GetInterruptCount(eDMA1, a));
    EXPECT_TRUE(capture.Contains("Unsupported interrupt count request. Only vertical input interrupts counted."));
    EXPECT_TRUE(card.ConfigureInterrupt(true, eOutput2));
    EXPECT_TRUE(card.ConfigureInterrupt(false, eInput8));
}

TEST_F(SimInterrupts, RealClockWaitsEndByThemselves)
{
    // Without a signal no tick can end the wait on input 2, which leaves its 30 ms time-out.
    sim->SetInputSignal(0, 2, 0);  // input 2 without signal
    EXPECT_TRUE(card.WaitForInterrupt(eOutput1, 200));
    EXPECT_FALSE(card.WaitForInterrupt(eInput2, 30));
}

TEST_F(SimInterrupts, SubscriptionsAndEventTables)
{
    unsigned int* handle = reinterpret_cast<unsigned int*>(0x1);
    EXPECT_TRUE(card.ConfigureSubscription(true, static_cast<INTERRUPT_ENUMS>(45), handle));  // Linux: nothing to do
    EXPECT_EQ(card.GetInterruptEvent(static_cast<INTERRUPT_ENUMS>(41)), nullptr);
    unsigned int c = 5;
    EXPECT_FALSE(card.GetInterruptEventCount(static_cast<INTERRUPT_ENUMS>(41), c));
    // The failed call still overwrites the 5 with zero, so callers do not keep an old count.
    EXPECT_EQ(c, 0u);
    EXPECT_FALSE(card.SetInterruptEventCount(static_cast<INTERRUPT_ENUMS>(41), 5));
    // Value 41 has no event count, so this bump must pass without effect; the next one, on a valid
    // interrupt, counts from zero to 1.
    card.BumpEventCount(static_cast<INTERRUPT_ENUMS>(41));
    card.BumpEventCount(eOutput8);
    EXPECT_TRUE(card.GetInterruptEventCount(eOutput8, c));
    EXPECT_EQ(c, 1u);
}

}  // namespace
