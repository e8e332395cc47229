// Interrupt enables, subscriptions and vertical waits against the simulated
// card's clock.
#include "cardfixture.h"

namespace {

// The fixture opens the default card and then zeroes the simulator's counters, so the requests and
// waits a test sees come from its own calls. Tests compare those counters with the boolean results
// to tell calls settled inside the card class from calls that reach the driver. Blocking waits go
// through RunWithClock, with kFieldNs where verticals should arrive and kTimeoutNs where the wait
// should run out; calls that are refused at once are made directly.
class CardWaits : public CardTest {
   protected:
    void SetUp() override
    {
        // A fatal assertion leaves just the function it is in, so the wrapper is what stops this
        // SetUp from going on after the base set-up has failed.
        ASSERT_NO_FATAL_FAILURE(CardTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenAs());
        // Comes last because opening the card may itself send requests.
        sim->ResetCounters();
    }
    uint64_t Waits() { return sim->Counters(0).waits; }
    uint64_t Requests() { return sim->Counters(0).requests; }
};

TEST_F(CardWaits, CountZeroOrAnInvalidChannelSendsNothing)
{
    EXPECT_FALSE(card->WaitForOutputVerticalInterrupt(KDR7_CHANNEL1, 0));
    EXPECT_FALSE(card->WaitForInputVerticalInterrupt(KDR7_CHANNEL_INVALID, 1));
    EXPECT_FALSE(card->WaitForOutputVerticalInterrupt(KDR7_CHANNEL_INVALID, 1));
    EXPECT_EQ(Requests(), 0u);
}

TEST_F(CardWaits, TheFirstTimeOutEndsARepeatedWait)
{
    // Input 3 has no signal: its wait times out after 68 ms of sim time.
    sim->SetInputSignal(0, 3, 0);
    // Four verticals are asked for, but the first time-out ends the call after one 68 ms wait
    // rather than four, which would take 272 ms.
    EXPECT_FALSE(RunWithClock([this] { return card->WaitForInputVerticalInterrupt(KDR7_CHANNEL3, 4); }, kTimeoutNs));
    EXPECT_EQ(Waits(), 1u);
    EXPECT_EQ(sim->Counters(0).waitTimeouts, 1u);
}

TEST_F(CardWaits, ARepeatedWaitMakesOneRequestPerVertical)
{
    EXPECT_TRUE(RunWithClock([this] { return card->WaitForOutputVerticalInterrupt(KDR7_CHANNEL5, 4); }, kFieldNs));
    EXPECT_EQ(Waits(), 4u);
    EXPECT_EQ(sim->Counters(0).waitTimeouts, 0u);
    uint32_t events = 0;
    EXPECT_TRUE(card->GetOutputVerticalEventCount(events, KDR7_CHANNEL5));
    EXPECT_EQ(events, 4u);
    EXPECT_TRUE(card->SetOutputVerticalEventCount(0, KDR7_CHANNEL5));
    EXPECT_TRUE(card->GetOutputVerticalEventCount(events, KDR7_CHANNEL5));
    EXPECT_EQ(events, 0u);
}

TEST_F(CardWaits, AFieldWaitTakesOneOrTwoVerticals)
{
    // 1080i59.94 on input 1: fields alternate every 1001/60000 s.
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080i_5994);
    for (int i = 0; i < 4; ++i) {
        KDR7FieldID now = KDR7_FIELD_INVALID;
        ASSERT_TRUE(card->GetInputFieldID(KDR7_CHANNEL1, now));
        // After the next vertical the field flips: waiting for the other field takes one wait,
        // waiting for the current one takes two.
        const KDR7FieldID want = i % 2 ? now : (now == KDR7_FIELD0 ? KDR7_FIELD1 : KDR7_FIELD0);
        // The counter keeps growing across the rounds, so each round is judged by the difference.
        const uint64_t before = Waits();
        EXPECT_TRUE(RunWithClock([this, want] { return card->WaitForInputFieldID(want, KDR7_CHANNEL1); }, kFieldNs));
        EXPECT_EQ(Waits() - before, i % 2 ? 2u : 1u) << "round " << i;
        KDR7FieldID after = KDR7_FIELD_INVALID;
        card->GetInputFieldID(KDR7_CHANNEL1, after);
        EXPECT_EQ(after, want);
    }
}

TEST_F(CardWaits, VerticalDisablesSendNothingOtherKindsDo)
{
    EXPECT_TRUE(card->DisableOutputInterrupt(KDR7_CHANNEL2));
    EXPECT_TRUE(card->DisableInputInterrupt(KDR7ChannelSet{KDR7_CHANNEL1, KDR7_CHANNEL8}));
    EXPECT_EQ(Requests(), 0u);
    // Disabling a kind that is not a vertical does reach the driver, unlike the two calls above,
    // which succeed without a request.
    EXPECT_TRUE(card->DisableInterrupt(eAudio));
    EXPECT_EQ(Requests(), 1u);
    EXPECT_TRUE(card->EnableOutputInterrupt(KDR7_CHANNEL2));
    EXPECT_FALSE(card->EnableInputInterrupt(KDR7_CHANNEL_INVALID));
    // The enable for output 2 is the second request; the refused invalid channel adds none.
    EXPECT_EQ(Requests(), 2u);
}

TEST_F(CardWaits, SubscriptionsCheckKindAndChannel)
{
    EXPECT_FALSE(card->SubscribeEvent(static_cast<INTERRUPT_ENUMS>(41)));
    EXPECT_TRUE(card->SubscribeEvent(eOutput8));
    // One invalid member turns the result false, while the empty set below counts as success.
    EXPECT_FALSE(card->SubscribeInputVerticalEvent(KDR7ChannelSet{KDR7_CHANNEL1, KDR7_CHANNEL2, KDR7_CHANNEL_INVALID}));
    EXPECT_TRUE(card->SubscribeInputVerticalEvent(KDR7ChannelSet{}));
    EXPECT_TRUE(card->UnsubscribeOutputVerticalEvent(KDR7ChannelSet{KDR7_CHANNEL1, KDR7_CHANNEL8}));
    uint32_t count = 9;
    EXPECT_FALSE(card->GetOutputVerticalEventCount(count, KDR7_CHANNEL_INVALID));
    // A refused event count clears its output from 9 to 0, whereas a failed mask read leaves its
    // outputs as they were.
    EXPECT_EQ(count, 0u);
}

TEST_F(CardWaits, InterruptCountsAndMasks)
{
    RunWithClock([this] { return card->WaitForOutputVerticalInterrupt(KDR7_CHANNEL1, 3); }, kFieldNs);
    uint32_t count = 0;
    EXPECT_TRUE(card->GetOutputVerticalInterruptCount(count, KDR7_CHANNEL1));
    // Compared with the simulator's own count, since three verticals is just the lower bound.
    EXPECT_EQ(count, sim->InterruptCount(0, eOutput1));
    EXPECT_GE(count, 3u);
    Poke(20, 0x12345678);
    Poke(266, 0x9ABCDEF0);
    KDR7InterruptMask m1 = 0;
    KDR7Interrupt2Mask m2 = 0;
    EXPECT_TRUE(card->GetCurrentInterruptMasks(m1, m2));
    EXPECT_EQ(m1, 0x12345678u);
    EXPECT_EQ(m2, 0x9ABCDEF0u);
    m1 = m2 = 1;
    // Fails the read of the first mask. Both outputs must keep their 1, so a caller never gets one
    // new mask beside an old one.
    sim->FailRegisterRead(0, 20, 1);
    EXPECT_FALSE(card->GetCurrentInterruptMasks(m1, m2));
    EXPECT_EQ(m1, 1u);
    EXPECT_EQ(m2, 1u);
}

TEST_F(CardWaits, FieldIDBitsOfTheLastChannel)
{
    Poke(265, 0);
    sim->SetInputSignal(0, 8, KDR7_FORMAT_1080i_5000);
    KDR7FieldID f = KDR7_FIELD_INVALID;
    // Three reads one field apart see the field bit in both states. Register 265 holds channel 8's
    // input field in bit 11 and its output field in bit 3.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(card->GetInputFieldID(KDR7_CHANNEL8, f));
        EXPECT_EQ(uint32_t(f), (Peek(265) >> 11) & 1);
        sim->AdvanceClockNs(20000000);  // one field of 50 Hz
    }
    ASSERT_TRUE(card->GetOutputFieldID(KDR7_CHANNEL8, f));
    EXPECT_EQ(uint32_t(f), (Peek(265) >> 3) & 1);
}

}  // namespace
