// SDI payload identifiers: the receivers' byte order, link validity, output
// insertion and the HDR descriptors.
#include "cardfixture.h"
#include "kdr7simstage2api.h"
#include "kdr7utils.h"
#include "kdr7vpid.h"

namespace {

class CardVpid : public CardTest {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CardTest::SetUp());
        setVpid = KDR7SimGetSetInputVpid();
        ASSERT_NE(setVpid, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenAs());
    }
    void TearDown() override
    {
        // SetUp can stop before the entry point is resolved, and googletest still runs TearDown
        // then, so the pointer is tested first. The identifiers are switched off while the
        // simulator fixture is still up.
        if (setVpid)
            setVpid(0, 0);
        CardTest::TearDown();
    }
    KDR7SimSetInputVpidEntry setVpid = nullptr;
};

TEST_F(CardVpid, WrittenInputIdentifiersAreHeldByteSwapped)
{
    ASSERT_TRUE(card->WriteSDIInVPID(KDR7_CHANNEL1, 0x04030201, 0x08070605));
    EXPECT_EQ(Peek(188), 0x01020304u);
    EXPECT_EQ(Peek(189), 0x05060708u);
    EXPECT_FALSE(card->WriteSDIInVPID(KDR7_CHANNEL_INVALID, 1, 2));
}

TEST_F(CardVpid, NoValidLinkANoIdentifier)
{
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    // Both start nonzero, so the zeros below show that a failed read clears its outputs instead of
    // leaving them.
    uint32_t a = 7, b = 7;
    EXPECT_FALSE(card->GetVPIDValidA(KDR7_CHANNEL1));
    EXPECT_FALSE(card->ReadSDIInVPID(KDR7_CHANNEL1, a, b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 0u);
}

TEST_F(CardVpid, ReceivedIdentifierMatchesTheFormatOnTheInput)
{
    setVpid(0, 1);
    struct Row {
        unsigned input;
        KDR7VideoFormat format;
        bool linkB;
    };
    for (const Row& r : {Row{1, KDR7_FORMAT_1080p_5994_A, false}, Row{2, KDR7_FORMAT_1080i_5000, false},
                         Row{8, KDR7_FORMAT_1080p_5994_B, true}}) {
        SCOPED_TRACE(r.input);
        sim->SetInputSignal(0, r.input, r.format);
        // Simulator inputs count from 1 and channels from 0, so input 8 is the channel with value
        // 7.
        const KDR7Channel ch = static_cast<KDR7Channel>(r.input - 1);
        uint32_t a = 0, b = 0;
        ASSERT_TRUE(card->ReadSDIInVPID(ch, a, b));
        CKDR7VPID expected;
        expected.SetVPID(r.format, false, false, IsVideoFormatB(r.format), false, VPIDChannel_1);
        EXPECT_EQ(a, expected.GetVPID());
        EXPECT_EQ(CKDR7VPID(a).GetVideoFormat(), r.format);
        EXPECT_EQ(card->GetVPIDValidB(ch), r.linkB);
        // The second word is nonzero exactly when the signal is level B; the other rows must
        // report no link B and a zero word.
        EXPECT_EQ(b != 0, r.linkB);
    }
}

TEST_F(CardVpid, OutputIdentifierInsertAndClear)
{
    // A leftover value here shows that the second word really is overwritten.
    Poke(235, 0x55);
    ASSERT_TRUE(card->SetSDIOutVPID(0x01020304, 0x05060708, 0));
    EXPECT_EQ(Peek(234), 0x01020304u);
    EXPECT_EQ(Peek(235), 0x05060708u);
    EXPECT_EQ(Field(129, 0xC000000, 26), 3u);
    uint32_t a = 0, b = 0;
    EXPECT_TRUE(card->GetSDIOutVPID(a, b, 0));
    EXPECT_EQ(a, 0x01020304u);
    // A zero first word means no insertion: both bits of the field drop from 3 to 0, and the
    // second register is cleared too although 0x99 was passed for it.
    ASSERT_TRUE(card->SetSDIOutVPID(0, 0x99, 0));
    EXPECT_EQ(Field(129, 0xC000000, 26), 0u);
    EXPECT_EQ(Peek(234), 0u);
    EXPECT_EQ(Peek(235), 0u);
    EXPECT_FALSE(card->SetSDIOutVPID(1, 1, 9));
}

TEST_F(CardVpid, HDRDescriptorsPerChannel)
{
    ASSERT_TRUE(card->SetVPIDRGBRange(KDR7VPIDRGBRange_Full, KDR7_CHANNEL3));
    EXPECT_EQ(Peek(10595), 1u);
    ASSERT_TRUE(card->SetVPIDColorimetry(KDR7VPIDColorimetry_UHDTV, KDR7_CHANNEL8));
    EXPECT_EQ(Peek(10552), 2u);
    sim->ResetCounters();
    EXPECT_FALSE(card->SetVPIDRGBRange(KDR7VPIDRGBRange_Full, KDR7_CHANNEL_INVALID));
    EXPECT_EQ(sim->Counters(0).registerWrites, 0u);
    // Starts at a value other than the one written, so a getter that leaves it alone fails the
    // check.
    KDR7VPIDColorimetry c = KDR7VPIDColorimetry_Rec709;
    EXPECT_TRUE(card->GetVPIDColorimetry(c, KDR7_CHANNEL8));
    EXPECT_EQ(c, KDR7VPIDColorimetry_UHDTV);
}

}  // namespace
