// Input-format detection and reference selection on the simulated card, and
// the timecode registers.
#include "card2fixture.h"
#include "kdr7utils.h"
#include "kdr7vpid.h"

namespace {

struct SignalRow {
    KDR7VideoFormat signal;
    KDR7VideoFormat withoutVpid;
    KDR7VideoFormat withVpid;
};

// What the card reports for a signal on every input, with the receivers'
// payload identifiers off and on. Level B without an identifier looks like
// 1080i (the progressive hint is false).
const SignalRow kSignals[] = {
    {KDR7_FORMAT_1080p_5994_A, KDR7_FORMAT_1080p_5994_A, KDR7_FORMAT_1080p_5994_A},
    {KDR7_FORMAT_1080i_5994, KDR7_FORMAT_1080i_5994, KDR7_FORMAT_1080i_5994},
    {KDR7_FORMAT_720p_5994, KDR7_FORMAT_720p_5994, KDR7_FORMAT_720p_5994},
    {KDR7_FORMAT_525_5994, KDR7_FORMAT_525_5994, KDR7_FORMAT_525_5994},
    {KDR7_FORMAT_1080p_5994_B, KDR7_FORMAT_1080i_5994, KDR7_FORMAT_1080p_5994_B},
    {KDR7_FORMAT_UNKNOWN, KDR7_FORMAT_UNKNOWN, KDR7_FORMAT_UNKNOWN},
};

TEST_F(Card2Test, SDIInputFormatOfEveryInputWithAndWithoutPayloadIdentifier)
{
    OpenAs();
    KDR7SimSetInputVpidEntry vpid = KDR7SimGetSetInputVpid();
    ASSERT_NE(vpid, nullptr);
    for (bool withVpid : {false, true}) {
        vpid(0, withVpid ? 1 : 0);
        for (const SignalRow& row : kSignals) {
            SCOPED_TRACE(::testing::Message() << "signal " << row.signal << (withVpid ? " with" : " without")
                                              << " VPID");
            for (unsigned input = 1; input <= 8; ++input)
                sim->SetInputSignal(0, input, row.signal);
            for (unsigned c = 0; c < 8; ++c) {
                const auto ch = static_cast<KDR7Channel>(c);
                EXPECT_EQ(card->GetSDIInputVideoFormat(ch), withVpid ? row.withVpid : row.withoutVpid)
                    << "input " << c + 1;
                // Adding c relies on the eight SDI sources having consecutive values.
                EXPECT_EQ(card->GetInputVideoFormat(static_cast<KDR7InputSource>(KDR7_INPUTSOURCE_SDI1 + c)),
                          withVpid ? row.withVpid : row.withoutVpid);
            }
        }
    }
}

// Each link of a square-division signal is a 1080p signal of its own; each
// link of a two-sample-interleave signal names the 2160-line picture in its
// payload identifier (SMPTE ST 425-5), which the card reports.
TEST_F(Card2Test, UltraHDSignalReportsEachQuarterLinkAndChangesWhileRunning)
{
    OpenAs();
    for (unsigned input = 5; input <= 8; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_4x1920x1080p_5994);
    for (unsigned c = 4; c < 8; ++c)
        EXPECT_EQ(card->GetSDIInputVideoFormat(static_cast<KDR7Channel>(c)), KDR7_FORMAT_1080p_5994_A);
    for (unsigned input = 5; input <= 8; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_3840x2160p_5994);
    for (unsigned c = 4; c < 8; ++c) {
        EXPECT_EQ(card->GetSDIInputVideoFormat(static_cast<KDR7Channel>(c)), KDR7_FORMAT_3840x2160p_5994);
        uint32_t a = 0, b = 0;
        ASSERT_TRUE(card->ReadSDIInVPID(static_cast<KDR7Channel>(c), a, b));
        EXPECT_EQ(a >> 24, 0xC0u) << "2160-line quad link, level A";
        // Bits 6 and 7 number the links from 0, so input 5 (c = 4) must hold 0 and input 8 (c = 7)
        // must hold 3.
        EXPECT_EQ((a >> 6) & 3, c - 4) << "the link's number";
    }
    EXPECT_EQ(card->GetSDIInputVideoFormat(KDR7_CHANNEL1), KDR7_FORMAT_UNKNOWN);
    // The signal goes away and comes back as another format on the open card.
    sim->SetInputSignal(0, 6, KDR7_FORMAT_UNKNOWN);
    EXPECT_EQ(card->GetSDIInputVideoFormat(KDR7_CHANNEL6), KDR7_FORMAT_UNKNOWN);
    // No reopen and no reset lies between the changes, so an answer cached from the earlier signal
    // would fail here.
    sim->SetInputSignal(0, 6, KDR7_FORMAT_1080i_5994);
    EXPECT_EQ(card->GetSDIInputVideoFormat(KDR7_CHANNEL6), KDR7_FORMAT_1080i_5994);
}

TEST_F(Card2Test, TransmittingConnectorAndInvalidChannelsReportNoFormat)
{
    OpenAs();
    sim->SetInputSignal(0, 3, KDR7_FORMAT_1080p_5994_A);
    // The signal stays on input 3 throughout. While the connector transmits, the query must ignore
    // it, and once transmit is off the same signal must be found again without being set a second
    // time.
    ASSERT_TRUE(card->SetSDITransmitEnable(KDR7_CHANNEL3, true));
    EXPECT_EQ(card->GetSDIInputVideoFormat(KDR7_CHANNEL3), KDR7_FORMAT_UNKNOWN);
    ASSERT_TRUE(card->SetSDITransmitEnable(KDR7_CHANNEL3, false));
    EXPECT_EQ(card->GetSDIInputVideoFormat(KDR7_CHANNEL3), KDR7_FORMAT_1080p_5994_A);

    // Channels run from 0 to 7, so 8 is the first value past the end. The geometry query answers
    // it with 20 and the 3G query fails.
    const auto bad = static_cast<KDR7Channel>(8);
    EXPECT_EQ(card->GetSDIInputVideoFormat(bad), KDR7_FORMAT_UNKNOWN);
    EXPECT_EQ(card->GetSDIInputRate(bad), KDR7_FRAMERATE_UNKNOWN);
    EXPECT_EQ(card->GetSDIInputGeometry(bad), 20u);
    bool flag = true;
    EXPECT_FALSE(card->GetSDIInput3GPresent(flag, bad));
    EXPECT_TRUE(flag) << "an invalid channel leaves the flag alone";
    EXPECT_EQ(card->GetInputVideoFormat(KDR7_INPUTSOURCE_INVALID), KDR7_FORMAT_UNKNOWN);
}

TEST_F(Card2Test, ReferenceInputAndAnalogFormats)
{
    OpenAs();
    EXPECT_EQ(card->GetReferenceVideoFormat(), KDR7_FORMAT_UNKNOWN) << "no reference by default";
    // Reference status: 1080i59.94 (rate 4, 1125 lines, interlaced), then 720p59.94.
    Poke(22, (4u << 16) | (4u << 20));
    // Rate is in the bits from 16, the line-count code in the bits from 20 and the progressive
    // flag in bit 23. Here the word is 0x00440000, with bit 23 clear for interlaced.
    EXPECT_EQ(card->GetReferenceVideoFormat(), KDR7_FORMAT_1080i_5994);
    Poke(22, (2u << 16) | (3u << 20) | (1u << 23));
    EXPECT_EQ(card->GetReferenceVideoFormat(), KDR7_FORMAT_720p_5994);
    sim->FailRegisterRead(0, 22, 1);
    EXPECT_EQ(card->GetReferenceVideoFormat(), KDR7_FORMAT_UNKNOWN);

    // Bit 16 has to be set for a format to be reported at all. Alone it means 525 lines; with bits
    // 15 and 18 together it means 625 lines; with bit 15 but not 18 the combination matches
    // neither and the answer is unknown.
    struct Composite {
        uint32_t status;
        KDR7VideoFormat format;
    } rows[] = {{0, KDR7_FORMAT_UNKNOWN},
                {1u << 16, KDR7_FORMAT_525_5994},
                {(1u << 16) | (1u << 15) | (1u << 18), KDR7_FORMAT_625_5000},
                {(1u << 16) | (1u << 15), KDR7_FORMAT_UNKNOWN},
                {(1u << 15) | (1u << 18), KDR7_FORMAT_UNKNOWN}};
    for (const Composite& r : rows) {
        Poke(81, r.status);
        EXPECT_EQ(card->GetAnalogCompositeInputVideoFormat(), r.format) << std::hex << r.status;
    }
    Poke(81, 0);
    EXPECT_EQ(card->GetAnalogInputVideoFormat(), KDR7_FORMAT_UNKNOWN) << "not locked";
}

// What GetReference gives back after SetReference(source) on a model.
KDR7ReferenceSource ExpectedReadBack(KDR7DeviceID id, KDR7ReferenceSource s)
{
    // Some sources from KDR7_REFERENCE_INPUT5 on share their low codes with earlier ones and are
    // told apart by one more bit, expected on models with more than four video channels or IP.
    // Without it such a source reads back as whatever its low code means alone.
    const bool ip = KDR7DeviceCanDoIP(id);
    const bool upperBit = KDR7DeviceGetNumVideoChannels(id) > 4 || ip;
    // Both tables are indexed by the distance from KDR7_REFERENCE_INPUT5. Entries 4 and 5 share
    // code 4, and 6 and 7 share code 5, so the code alone cannot name the source that was set. The
    // last three entries do not use the upper bit.
    static const uint32_t code[11] = {0, 1, 2, 3, 4, 4, 5, 5, 4, 6, 7};
    static const bool upper[11] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
    const unsigned row = s < KDR7_REFERENCE_INPUT5 ? 0 : s - KDR7_REFERENCE_INPUT5;
    const uint32_t c = s < KDR7_REFERENCE_INPUT5 ? static_cast<uint32_t>(s) : code[row];
    // Example: KDR7_REFERENCE_INPUT6 has code 1. With the upper bit it comes back as low[1], which
    // is itself; on a model without the bit it falls through to the source whose number is 1.
    if (s >= KDR7_REFERENCE_INPUT5 && upper[row] && upperBit) {
        static const KDR7ReferenceSource low[4] = {KDR7_REFERENCE_INPUT5, KDR7_REFERENCE_INPUT6,
                                                   KDR7_REFERENCE_INPUT7, KDR7_REFERENCE_INPUT8};
        if (c < 4)
            return low[c];
        // PTP survives the round trip on IP models. On others with the upper bit, a PTP source
        // comes back as the PCR source of the same SFP, since both have the same code.
        const bool ptp = ip && (s == KDR7_REFERENCE_SFP1_PTP || s == KDR7_REFERENCE_SFP2_PTP);
        if (c == 4)
            return ptp ? KDR7_REFERENCE_SFP1_PTP : KDR7_REFERENCE_SFP1_PCR;
        return ptp ? KDR7_REFERENCE_SFP2_PTP : KDR7_REFERENCE_SFP2_PCR;
    }
    // This model reads codes 4, 6 and 7 as its extra HDMI inputs, whichever source put them there.
    // Elsewhere the code goes back as a source number unchanged.
    if (id == DEVICE_ID_MIVOHDMI) {
        if (c == 4)
            return KDR7_REFERENCE_HDMI_INPUT2;
        if (c == 6)
            return KDR7_REFERENCE_HDMI_INPUT3;
        if (c == 7)
            return KDR7_REFERENCE_HDMI_INPUT4;
    }
    return static_cast<KDR7ReferenceSource>(c);
}

TEST_F(Card2Test, ReferenceRoundTripOverAllSourcesAndModels)
{
    // The models cover the branches of ExpectedReadBack: upper bit without IP, neither, IP, and
    // the HDMI model. The HDMI model is kept out of the second search because it decodes codes 4,
    // 6 and 7 differently.
    const KDR7DeviceID eight = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceGetNumVideoChannels(id) == 8 && !KDR7DeviceCanDoIP(id);
    });
    const KDR7DeviceID four = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceGetNumVideoChannels(id) <= 4 && !KDR7DeviceCanDoIP(id) && id != DEVICE_ID_MIVOHDMI;
    });
    const KDR7DeviceID ip = FindModel([](KDR7DeviceID id) { return KDR7DeviceCanDoIP(id); });
    for (KDR7DeviceID model : {eight, four, ip, static_cast<KDR7DeviceID>(DEVICE_ID_MIVOHDMI)}) {
        ASSERT_NE(model, DEVICE_ID_NOTFOUND);
        SCOPED_TRACE(::testing::Message() << "model 0x" << std::hex << model);
        sim->ResetAll();
        OpenAs(model);
        for (uint32_t s = 0; s <= KDR7_REFERENCE_HDMI_INPUT4; ++s) {
            const auto source = static_cast<KDR7ReferenceSource>(s);
            ASSERT_TRUE(card->SetReference(source)) << "source " << s;
            KDR7ReferenceSource back = KDR7_REFERENCE_INVALID;
            ASSERT_TRUE(card->GetReference(back));
            EXPECT_EQ(back, ExpectedReadBack(model, source)) << "source " << s;
        }
    }
}

TEST_F(Card2Test, ReferenceInput6WritesTheUpperBitAndAFailedWriteIsReported)
{
    OpenAs(FindModel([](KDR7DeviceID id) { return KDR7DeviceGetNumVideoChannels(id) == 8 && !KDR7DeviceCanDoIP(id); }));
    ASSERT_TRUE(card->SetReference(KDR7_REFERENCE_INPUT6));
    EXPECT_EQ(Field(267, 0x1, 0), 1u);
    EXPECT_EQ(Field(0, 0x1C00, 10), 1u);
    // Input 2 does not use the upper bit, but the bit must be cleared after input 6 or the code
    // would still read as one of inputs 5 to 8. So register 267 is written here as well, and its
    // failure has to reach the caller.
    sim->FailRegisterWrite(0, 267, 1);
    EXPECT_FALSE(card->SetReference(KDR7_REFERENCE_INPUT2)) << "the register-267 write failed";
}

TEST_F(Card2Test, ExternalReferenceTakesTheConnectorFromLTCAndClearsFramePulse)
{
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceCanDoLTCInOnRefPort(id) && KDR7DeviceCanDoFramePulseSelect(id);
    });
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no model with LTC on the reference port and frame-pulse select";
    OpenAs(model);
    // Both fields start set, so the zeros below come from SetReference and not from the reset
    // state.
    Poke(95, 0x30);
    Poke(108, 0x40);
    ASSERT_TRUE(card->SetReference(KDR7_REFERENCE_EXTERNAL));
    EXPECT_EQ(Field(95, 0x30, 4), 0u);
    EXPECT_EQ(Field(108, 0x40, 6), 0u);
    Poke(108, 0x40);
    ASSERT_TRUE(card->SetReference(KDR7_REFERENCE_EXTERNAL, true));
    EXPECT_EQ(Field(108, 0x40, 6), 1u) << "kept when asked";
}

// ---------------------------------------------------------------- timecode

TEST_F(Card2Test, RP188DirectionDataFilterAndBypass)
{
    OpenAs();
    ASSERT_TRUE(card->SetRP188Mode(KDR7_CHANNEL6, KDR7_RP188_OUTPUT));
    EXPECT_EQ(Field(267, 1u << 31, 31), 1u);
    KDR7_RP188Mode mode = KDR7_RP188_INVALID;
    ASSERT_TRUE(card->GetRP188Mode(KDR7_CHANNEL6, mode));
    EXPECT_EQ(mode, KDR7_RP188_OUTPUT);
    // Channel 1's mode comes from register 0. When that read fails, mode must turn invalid and not
    // keep the output value from channel 6.
    sim->FailRegisterRead(0, 0, 1);
    EXPECT_FALSE(card->GetRP188Mode(KDR7_CHANNEL1, mode));
    EXPECT_EQ(mode, KDR7_RP188_INVALID);

    EXPECT_FALSE(card->SetRP188Data(KDR7_CHANNEL1, KDR7_RP188()));
    Poke(29, 0xFF000000);
    // The first word keeps 8 bits: 0x1AB is stored and read back as 0xAB, while the other two
    // words pass through whole.
    ASSERT_TRUE(card->SetRP188Data(KDR7_CHANNEL5, KDR7_RP188(0x1AB, 0x12345678, 0x9ABCDEF0)));
    EXPECT_EQ(Peek(342) & 0xFF, 0xABu);
    EXPECT_EQ(Peek(340), 0x12345678u);
    EXPECT_EQ(Peek(341), 0x9ABCDEF0u);
    KDR7_RP188 back;
    ASSERT_TRUE(card->GetRP188Data(KDR7_CHANNEL5, back));
    EXPECT_EQ(back, KDR7_RP188(0xAB, 0x12345678, 0x9ABCDEF0));

    ASSERT_TRUE(card->SetRP188SourceFilter(KDR7_CHANNEL1, 0x1FF));
    EXPECT_EQ(Peek(29) >> 24, 0xFFu);
    ASSERT_TRUE(card->SetRP188BypassSource(KDR7_CHANNEL3, 2));
    // The field holds a code, not the input index: index 2 is stored as 1. The same code read for
    // channel 7 below gives 6, the matching position in the upper four inputs.
    EXPECT_EQ(Field(268, 0x600000, 21), 1u);
    uint16_t input = 99;
    ASSERT_TRUE(card->GetRP188BypassSource(KDR7_CHANNEL3, input));
    EXPECT_EQ(input, 2);
    Poke(427, 1u << 21);
    ASSERT_TRUE(card->GetRP188BypassSource(KDR7_CHANNEL7, input));
    EXPECT_EQ(input, 6);
    EXPECT_FALSE(card->SetRP188BypassSource(KDR7_CHANNEL1, 8));
    ASSERT_TRUE(card->EnableRP188Bypass(KDR7_CHANNEL2));
    bool on = false;
    ASSERT_TRUE(card->IsRP188BypassEnabled(KDR7_CHANNEL2, on));
    EXPECT_TRUE(on);
}

TEST_F(Card2Test, LTCClockChannelsRoundTripForEveryChannel)
{
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceGetNumLTCInputs(id) >= 2 && KDR7DeviceGetNumLTCOutputs(id) >= 1 &&
               KDR7DeviceCanDoMultiFormat(id);
    });
    ASSERT_NE(model, DEVICE_ID_NOTFOUND);
    OpenAs(model);
    for (uint16_t input = 0; input < 2; ++input) {
        for (unsigned c = 0; c < 8; ++c) {
            const auto ch = static_cast<KDR7Channel>(c);
            ASSERT_TRUE(card->SetAnalogLTCInClockChannel(input, ch));
            KDR7Channel back = static_cast<KDR7Channel>(99);
            ASSERT_TRUE(card->GetAnalogLTCInClockChannel(input, back));
            EXPECT_EQ(back, ch) << "input " << input;
        }
    }
    // Channel 3 on input 1 is field value 1 in bits 9-11; channel 1 is 7.
    ASSERT_TRUE(card->SetAnalogLTCInClockChannel(1, KDR7_CHANNEL3));
    EXPECT_EQ(Field(233, 0xE00, 9), 1u);
    ASSERT_TRUE(card->SetAnalogLTCInClockChannel(0, KDR7_CHANNEL1));
    EXPECT_EQ(Field(233, 0xE, 1), 7u);

    ASSERT_TRUE(card->SetMultiFormatMode(false));
    EXPECT_FALSE(card->SetAnalogLTCOutClockChannel(0, KDR7_CHANNEL2)) << "only in multi-format mode";
    ASSERT_TRUE(card->SetMultiFormatMode(true));
    ASSERT_TRUE(card->SetAnalogLTCOutClockChannel(0, KDR7_CHANNEL1));
    KDR7Channel out = static_cast<KDR7Channel>(99);
    ASSERT_TRUE(card->GetAnalogLTCOutClockChannel(0, out));
    EXPECT_EQ(out, KDR7_CHANNEL1);

    KDR7_RP188 tc;
    // Inputs count from 0, so the number of inputs is the first index past the end. A refused read
    // must leave tc invalid.
    EXPECT_FALSE(card->ReadAnalogLTCInput(KDR7DeviceGetNumLTCInputs(model), tc));
    EXPECT_FALSE(tc.IsValid());
    Poke(254, 0x01020304);
    Poke(255, 0x05060708);
    ASSERT_TRUE(card->ReadAnalogLTCInput(1, tc));
    EXPECT_EQ(tc, KDR7_RP188(0, 0x01020304, 0x05060708));
}

TEST_F(Card2Test, LTCInputEnableIsActiveLowOnOneModel)
{
    for (KDR7DeviceID model : {static_cast<KDR7DeviceID>(DEVICE_ID_SABREL24), static_cast<KDR7DeviceID>(0x10538200)}) {
        sim->ResetAll();
        OpenAs(model);
        ASSERT_TRUE(card->SetLTCInputEnable(true));
        // With the input enabled, both bits of the field are clear on this model (0) and set on
        // the other (3). The getter below must hide that polarity and report true on both.
        const uint32_t bits = model == DEVICE_ID_SABREL24 ? 0u : 3u;
        EXPECT_EQ(Field(95, 0x30, 4), bits);
        bool on = false;
        ASSERT_TRUE(card->GetLTCOnReference(on));
        EXPECT_TRUE(on);
    }
}

}  // namespace

namespace {

// A card whose receivers report a 6G or 12G link (the simulated inputs carry
// 4K as four 3G links): the link-speed queries are virtual.
class TwelveGCard : public CKDR7Card {
   public:
    // The base constructor opens device 0 at once, so the board ID has to be set in the simulator
    // before a TwelveGCard is created.
    TwelveGCard() : CKDR7Card(0, "") {}
    // Claims a 12G link on whatever channel is asked for, signal or not, while the format under it
    // still comes from the simulated input.
    bool GetSDIInput12GPresent(bool& present, KDR7Channel) override
    {
        present = true;
        return true;
    }
};

TEST_F(Card2Test, TwelveGigabitInputReportsTheQuadSizedFormat)
{
    const KDR7DeviceID routed = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceCanDo12GIn(id, 0) && KDR7DeviceCanDo12gRouting(id);
    });
    const KDR7DeviceID unrouted = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceCanDo12GIn(id, 0) && !KDR7DeviceCanDo12gRouting(id);
    });
    // One of the two kinds may be missing from the device list, and is skipped below, but with
    // neither the test would pass without checking anything.
    ASSERT_TRUE(routed != DEVICE_ID_NOTFOUND || unrouted != DEVICE_ID_NOTFOUND);
    for (KDR7DeviceID model : {routed, unrouted}) {
        if (model == DEVICE_ID_NOTFOUND)
            continue;
        SCOPED_TRACE(::testing::Message() << "model 0x" << std::hex << model);
        sim->ResetAll();
        sim->SetBoardID(0, model);
        sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
        TwelveGCard twelve;
        ASSERT_TRUE(twelve.IsOpen());
        const KDR7VideoFormat f = twelve.GetSDIInputVideoFormat(KDR7_CHANNEL1);
        EXPECT_EQ(f, GetQuadSizedVideoFormat(KDR7_FORMAT_1080p_5994_A, model == unrouted));
        EXPECT_NE(f, KDR7_FORMAT_1080p_5994_A);
        // The override still reports 12G, so this shows that a missing signal stays unknown and is
        // not turned into a quad-sized format.
        sim->SetInputSignal(0, 1, KDR7_FORMAT_UNKNOWN);
        EXPECT_EQ(twelve.GetSDIInputVideoFormat(KDR7_CHANNEL1), KDR7_FORMAT_UNKNOWN);
    }
}

}  // namespace
