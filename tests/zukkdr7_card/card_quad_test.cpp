// Quad and quad-quad modes per model feature: the exact bits written and the
// channels that receive the format copy.
#include "cardfixture.h"

namespace {

// These tests switch quad modes on for one channel and check two effects: which control bits are
// set or cleared, and which channels end up with the programmed channel's format. The helpers
// support this in a fixed order: Open4K picks a model by its routing and multiplexer features,
// MarkChannels gives the channels recognisable rates, the setter runs, and Rate and Bits267 read
// the outcome. Marking must come before the setter, and again after a copy, or the rates no longer
// tell where a format came from. Bits of competing modes are often set beforehand to prove that
// the setter clears them.
const uint32_t kGlobalControl[8] = {0, 377, 378, 379, 380, 381, 382, 383};

class CardQuad : public CardTest {
   protected:
    // Both features must match exactly, so asking for no multiplexer rejects a model that has one.
    // On false no card has been opened, and the caller has to skip or try another combination.
    bool Open4K(bool routing12G, bool mux)
    {
        const KDR7DeviceID model = FindModel([=](KDR7DeviceID id) {
            return KDR7DeviceCanDo4KVideo(id) && KDR7DeviceCanDoMultiFormat(id) &&
                   KDR7DeviceCanDo12gRouting(id) == routing12G && KDR7DeviceCanDo425Mux(id) == mux;
        });
        if (model == DEVICE_ID_NOTFOUND)
            return false;
        OpenAs(model);
        return true;
    }
    // Channel c gets a distinct rate (c + 1) in its global control register.
    void MarkChannels()
    {
        // The rate field is three bits wide and the values run from 1 to 7, so channel 8 wraps
        // round to 1, the same rate as channel 1.
        for (uint32_t c = 0; c < 8; ++c)
            Poke(kGlobalControl[c], (Peek(kGlobalControl[c]) & ~0x7u) | (c % 7 + 1));
    }
    uint32_t Rate(uint32_t c) { return Field(kGlobalControl[c], 0x7, 0); }
    // Packs the named bits of kGC2 in list order, the first into bit 0. For {20, 3}, bit 20 set
    // and bit 3 clear give 1, while the reverse gives 2.
    uint32_t Bits267(std::initializer_list<unsigned> bits)
    {
        uint32_t v = Peek(kGC2), out = 0;
        unsigned i = 0;
        for (unsigned b : bits)
            out |= ((v >> b) & 1) << i++;
        return out;
    }
};

TEST_F(CardQuad, TwelveGRoutingSetsTheChannelsOwnBitAndCopiesNothing)
{
    if (!Open4K(true, false) && !Open4K(true, true))
        GTEST_SKIP() << "no 12G-routing model";
    ASSERT_TRUE(card->SetMultiFormatMode(true));
    // Switches on the square-division bits 3 and 12 and the multiplexer pair bits 20 to 23, all of
    // which the 12G path must clear.
    Poke(kGC2, Peek(kGC2) | (1u << 3) | (1u << 12) | (0xFu << 20));
    MarkChannels();
    ASSERT_TRUE(card->SetQuadFrameEnable(true, KDR7_CHANNEL1));
    EXPECT_EQ(Bits267({3, 12, 20, 21, 22, 23}), 0u);
    // Under 12G routing the mode is bit 24 of the channel's own control register, so channel 2's
    // register 377 stays clear.
    EXPECT_EQ(Field(0, 1u << 24, 24), 1u);
    EXPECT_EQ(Field(377, 1u << 24, 24), 0u);
    EXPECT_EQ(Rate(1), 2u) << "channel 2 keeps its own format";
    bool on = false;
    EXPECT_TRUE(card->GetQuadFrameEnable(on, KDR7_CHANNEL1));
    EXPECT_TRUE(on);
    ASSERT_TRUE(card->SetQuadFrameEnable(false, KDR7_CHANNEL1));
    EXPECT_EQ(Field(0, 1u << 24, 24), 0u);
}

TEST_F(CardQuad, MultiplexerSetsThePairBitAndCopiesToThePair)
{
    if (!Open4K(false, true))
        GTEST_SKIP() << "no multiplexer model without 12G routing";
    ASSERT_TRUE(card->SetMultiFormatMode(true));
    Poke(kGC2, Peek(kGC2) | (1u << 3));
    MarkChannels();
    ASSERT_TRUE(card->SetQuadFrameEnable(true, KDR7_CHANNEL1));
    // The value 1 means pair bit 20 is set and the planted square bit 3 has been cleared.
    EXPECT_EQ(Bits267({20, 3}), 1u);
    EXPECT_EQ(Rate(1), 1u) << "channel 2 carries channel 1's format";
    EXPECT_EQ(Rate(2), 3u) << "channel 3 is not in the pair";
    ASSERT_TRUE(card->SetMultiFormatMode(false));
    // Marked afresh because the pair copy above left channel 2 with channel 1's rate.
    MarkChannels();
    ASSERT_TRUE(card->SetQuadFrameEnable(true, KDR7_CHANNEL6));
    // With one format for the card, all four pair bits are set whichever channel is named, and
    // both square bits stay clear: 0xF.
    EXPECT_EQ(Bits267({20, 21, 22, 23, 3, 12}), 0xFu);
    for (uint32_t c = 0; c < 8; ++c)
        EXPECT_EQ(Rate(c), 6u) << "channel " << c + 1;  // the programmed channel's fields, copied to all
}

TEST_F(CardQuad, SquareDivisionOnAModelWithNeitherInterleave)
{
    if (Open4K(false, false)) {
        ASSERT_TRUE(card->SetMultiFormatMode(true));
        MarkChannels();
        ASSERT_TRUE(card->SetQuadFrameEnable(true, KDR7_CHANNEL2));
        // Channel 2 lies in the first group of four, so bit 3 is set and bit 12 is not. Channels 1
        // to 4 take its rate of 2, while channel 5 keeps its 5.
        EXPECT_EQ(Bits267({3, 12}), 1u);
        for (uint32_t c = 0; c < 4; ++c)
            EXPECT_EQ(Rate(c), 2u) << "channel " << c + 1;
        EXPECT_EQ(Rate(4), 5u);
        ASSERT_TRUE(card->SetMultiFormatMode(false));
    } else {
        // No multi-format model has square division only: the one-format case alone.
        const KDR7DeviceID model = FindModel([](KDR7DeviceID id) {
            return KDR7DeviceCanDo4KVideo(id) && !KDR7DeviceCanDo12gRouting(id) && !KDR7DeviceCanDo425Mux(id);
        });
        if (model == DEVICE_ID_NOTFOUND)
            GTEST_SKIP() << "no 4K model with square division only";
        OpenAs(model);
        // Both branches end with a 4K card open in one-format mode, which the rest of the test
        // relies on.
        card->SetMultiFormatMode(false);
    }
    // Plants the bits of the other two interleave modes, the pair bits here and bit 24 in the four
    // control registers below, so that their clearing can be checked.
    Poke(kGC2, Peek(kGC2) | (0xFu << 20));
    for (uint32_t r : {0u, 377u, 378u, 379u})
        Poke(r, Peek(r) | (1u << 24));
    MarkChannels();
    ASSERT_TRUE(card->SetQuadFrameEnable(true, KDR7_CHANNEL2));
    // The value 3 means that both square bits are set, one for each group of four channels, and
    // the four pair bits are gone.
    EXPECT_EQ(Bits267({3, 12, 20, 21, 22, 23}), 0x3u);
    for (uint32_t c = 0; c < 8; ++c)
        EXPECT_EQ(Rate(c), 2u) << "channel " << c + 1;
    for (uint32_t r : {0u, 377u, 378u, 379u})
        EXPECT_EQ(Field(r, 1u << 24, 24), 0u) << "register " << r;
}

TEST_F(CardQuad, QuadOffWithAnInvalidChannelFails)
{
    if (!Open4K(false, false) && !Open4K(false, true) && !Open4K(true, false))
        GTEST_SKIP() << "no 4K model";
    // The channel is checked for switching off as well as on.
    EXPECT_FALSE(card->SetQuadFrameEnable(false, KDR7_CHANNEL_INVALID));
}

TEST_F(CardQuad, QuadQuadOfTheSecondGroupCopiesToChannels3And4)
{
    const KDR7DeviceID model =
        FindModel([](KDR7DeviceID id) { return KDR7DeviceCanDo8KVideo(id) && KDR7DeviceCanDoMultiFormat(id); });
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no 8K multi-format model";
    OpenAs(model);
    ASSERT_TRUE(card->SetMultiFormatMode(true));
    MarkChannels();
    ASSERT_TRUE(card->SetQuadQuadFrameEnable(true, KDR7_CHANNEL6));
    // Channel 6 belongs to the second group, which is bit 3 of register 108; bit 2, the first
    // group's, must stay clear.
    EXPECT_EQ(Field(108, 0x8, 3), 1u);
    EXPECT_EQ(Field(108, 0x4, 2), 0u);
    // Rate counts from 0, so these are channels 3 and 4. Both take channel 6's rate, and channel 1
    // keeps its own.
    EXPECT_EQ(Rate(2), 6u);
    EXPECT_EQ(Rate(3), 6u);
    EXPECT_EQ(Rate(0), 1u);
}

TEST_F(CardTest, QuadQuadQueriesOnAModelWithout8K)
{
    const KDR7DeviceID model =
        FindModel([](KDR7DeviceID id) { return KDR7DeviceCanDo4KVideo(id) && !KDR7DeviceCanDo8KVideo(id); });
    ASSERT_NE(model, DEVICE_ID_NOTFOUND);
    OpenAs(model);
    // Starts as true to show that the query writes its answer. Without 8K the mode query succeeds
    // and says off, whereas the squares query fails.
    bool on = true;
    EXPECT_TRUE(card->GetQuadQuadFrameEnable(on, KDR7_CHANNEL1));
    EXPECT_FALSE(on);
    EXPECT_FALSE(card->GetQuadQuadSquaresEnable(on, KDR7_CHANNEL1));
}

// On a 12G-routing model with 8K, a failed quad-quad read is a failed read: the interleave
// bit is not consulted and the output stays off.
TEST_F(CardTest, TsiReadFailsWithTheQuadQuadRead)
{
    const KDR7DeviceID model =
        FindModel([](KDR7DeviceID id) { return KDR7DeviceCanDo12gRouting(id) && KDR7DeviceCanDo8KVideo(id); });
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no 12G-routing model with 8K video";
    OpenAs(model);
    Poke(0, Peek(0) | (1u << 24));  // channel 1's interleave bit set
    Poke(108, Peek(108) & ~0xCu);   // quad-quad off for both groups
    bool on = false;
    // A working read comes first. It proves that the interleave bit alone gives true here, so the
    // false below can only come from the failed read of register 108.
    ASSERT_TRUE(card->GetTsiFrameEnable(on, KDR7_CHANNEL1));
    EXPECT_TRUE(on);
    sim->FailRegisterRead(0, 108, 1);
    on = true;
    EXPECT_FALSE(card->GetTsiFrameEnable(on, KDR7_CHANNEL1));
    EXPECT_FALSE(on);
}

TEST_F(CardTest, MuxSyncFailureHasBitsForChannels1To4Only)
{
    const KDR7DeviceID model = FindModel(KDR7DeviceCanDo425Mux);
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no multiplexer model";
    OpenAs(model);
    // Sets bits 16 to 19, one for each of channels 1 to 4. Channel 5 has no bit, and its query
    // succeeds with false.
    Poke(232, Peek(232) | (0xFu << 16));
    bool failed = false;
    EXPECT_TRUE(card->GetTsiMuxSyncFail(failed, KDR7_CHANNEL4));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(card->GetTsiMuxSyncFail(failed, KDR7_CHANNEL5));
    EXPECT_FALSE(failed);
}

}  // namespace
