// HDMI inputs (decoded from a simulated HDMI input), the HDMI output fields,
// and the HDMI HDR metadata with its every-frame gating.
#include <cstring>
#include <iostream>

#include "cardfixture.h"
#include "kdr7simpictureapi.h"
#include "kdr7utils.h"

namespace {

// Checks HDMI settings and status in both directions: a signal planted in the simulated input must
// come out of the getters, and values given to the setters must appear in the register fields.
// OpenWhere picks a model by its HDMI capabilities and replaces the open card, so one test can
// visit several models. The HDR tests use their own fixture and follow a value through two places,
// the driver's register and the hardware register, with the every-frame service setting deciding
// whether the hardware one is written. Several refused calls are also checked against the write
// counter.
class HdmiTest : public CardTest {
   protected:
    void SetUp() override
    {
        CardTest::SetUp();
        // The entry can be missing, and the fatal assertion in SetUp keeps the test body from
        // calling a null pointer.
        setInput = KDR7SimGetSetHdmiInput();
        ASSERT_NE(setInput, nullptr);
    }
    // Returns false with a printed note instead of skipping, which leaves the caller free to go on
    // with other models. On true, card is a new object and anything kept from the earlier one is
    // stale.
    bool OpenWhere(const std::function<bool(KDR7DeviceID)>& want, const char* what)
    {
        const KDR7DeviceID id = FindModel(want);
        if (id == DEVICE_ID_NOTFOUND) {
            std::cout << "[ skipped part ] no model " << what << "\n";
            return false;
        }
        card.reset();
        OpenAs(id);
        return true;
    }
    static uint32_t Inputs(KDR7DeviceID m) { return KDR7DeviceGetNumHDMIVideoInputs(m); }
    static uint32_t Version(KDR7DeviceID m) { return KDR7DeviceGetHDMIVersion(m); }
    KDR7SimSetHdmiInputEntry setInput = nullptr;
};

struct InputCase {
    KDR7SimHdmiSignal signal;
    bool locked;
    KDR7ULQHDMIColorSpace color;
    KDR7HDMIProtocol protocol;
    KDR7HDMIRange range;
};

}  // namespace

// The status an HDMI input reports, decoded for each HDMI hardware generation.
TEST_F(HdmiTest, InputStatusDecodedFromTheSimulatedInput)
{
    // Set once a version was found, so the test counts as skipped only when none of the three was.
    bool tested = false;
    for (uint32_t version : {1u, 2u, 4u}) {
        if (!OpenWhere([version](KDR7DeviceID m) { return Inputs(m) == 1 && Version(m) == version; },
                       "with one HDMI input of this version"))
            continue;
        tested = true;
        SCOPED_TRACE(::testing::Message() << "HDMI version " << version);
        KDR7SimHdmiSignal s;
        s.rgb = 1;
        // Signal depth 1 stands for 10 bits and 2 for 12 bits; version 1 gets the smaller depth
        // and an interlaced format.
        s.bitDepth = version == 1 ? 1 : 2;
        s.dvi = 1;
        s.twoChannelAudio = 1;
        s.fullRange = 1;
        s.videoFormat = version == 1 ? KDR7_FORMAT_1080i_5000 : KDR7_FORMAT_1080p_5000_A;
        ASSERT_EQ(setInput(0, 1, &s), 0);
        // Each result starts at a value other than the expected one, so a getter that returns true
        // without storing anything fails.
        bool locked = false;
        KDR7ULQHDMIColorSpace color = KDR7_ULQHDMIColorSpaceYCbCr;
        KDR7HDMIProtocol protocol = KDR7_HDMIProtocolHDMI;
        KDR7HDMIBitDepth depth = KDR7_HDMI8Bit;
        KDR7HDMIAudioChannels audio = KDR7_HDMIAudio8Channels;
        KDR7HDMIRange range = KDR7_HDMIRangeSMPTE;
        ASSERT_TRUE(card->GetHDMIInIsLocked(locked));
        ASSERT_TRUE(card->GetHDMIInputColor(color, KDR7_CHANNEL3)) << "one-input models ignore the channel";
        ASSERT_TRUE(card->GetHDMIInProtocol(protocol));
        ASSERT_TRUE(card->GetHDMIInBitDepth(depth));
        ASSERT_TRUE(card->GetHDMIInputAudioChannels(audio));
        ASSERT_TRUE(card->GetHDMIInVideoRange(range));
        EXPECT_TRUE(locked);
        EXPECT_EQ(color, KDR7_ULQHDMIColorSpaceRGB);
        EXPECT_EQ(protocol, KDR7_HDMIProtocolDVI);
        EXPECT_EQ(depth, version == 1 ? KDR7_HDMI10Bit : KDR7_HDMI12Bit);
        EXPECT_EQ(audio, KDR7_HDMIAudio2Channels);
        EXPECT_EQ(range, KDR7_HDMIRangeFull);
        EXPECT_EQ(card->GetHDMIInputVideoFormat(KDR7_CHANNEL1), KDR7VideoFormat(s.videoFormat));
        // Only some getters ignore the channel on a one-input model: colour was read through
        // channel 3, but the lock state refuses channel 2.
        EXPECT_FALSE(card->GetHDMIInIsLocked(locked, KDR7_CHANNEL2)) << "no second input";

        s = KDR7SimHdmiSignal();
        s.locked = 0;
        ASSERT_EQ(setInput(0, 1, &s), 0);
        // No signal is an answer, not an error: the two getters still return true, with locked
        // false and the audio at eight channels.
        ASSERT_TRUE(card->GetHDMIInIsLocked(locked));
        ASSERT_TRUE(card->GetHDMIInputAudioChannels(audio));
        EXPECT_FALSE(locked);
        EXPECT_EQ(audio, KDR7_HDMIAudio8Channels);
        // A received depth the field cannot name is stored but refused.
        if (version >= 2) {
            Poke(kRegHDMIInputControl, 0x3000);
            ASSERT_EQ(setInput(0, 1, nullptr), 0);
            EXPECT_FALSE(card->GetHDMIInBitDepth(depth));
            EXPECT_EQ(depth, KDR7_HDMIBitDepthInvalid);
        }
        // Only depths the model's inputs can report are accepted; nothing is written.
        const auto writes = sim->Counters(0).registerWrites;
        EXPECT_TRUE(card->SetHDMIInBitDepth(KDR7_HDMI10Bit));
        EXPECT_EQ(card->SetHDMIInBitDepth(KDR7_HDMI12Bit), version >= 2);
        EXPECT_FALSE(card->SetHDMIInBitDepth(KDR7_HDMIBitDepthInvalid));
        EXPECT_FALSE(card->SetHDMIInBitDepth(KDR7_HDMI8Bit, KDR7_CHANNEL2));
        EXPECT_EQ(sim->Counters(0).registerWrites, writes);
        setInput(0, 1, nullptr);
    }
    if (!tested)
        GTEST_SKIP() << "no model with one HDMI input";
}

TEST_F(HdmiTest, FourInputModelUsesPerInputRegisters)
{
    if (!OpenWhere([](KDR7DeviceID m) { return Inputs(m) == 4; }, "with four HDMI inputs"))
        GTEST_SKIP();
    KDR7SimHdmiSignal s;
    s.rgb = 1;
    s.fullRange = 1;
    // Inputs are counted from 1 here, so 4 matches KDR7_CHANNEL4.
    ASSERT_EQ(setInput(0, 4, &s), 0);
    KDR7ULQHDMIColorSpace color = KDR7_ULQHDMIColorSpaceYCbCr;
    KDR7HDMIRange range = KDR7_HDMIRangeSMPTE;
    ASSERT_TRUE(card->GetHDMIInputColor(color, KDR7_CHANNEL4));
    ASSERT_TRUE(card->GetHDMIInVideoRange(range, KDR7_CHANNEL4));
    EXPECT_EQ(color, KDR7_ULQHDMIColorSpaceRGB);
    EXPECT_EQ(range, KDR7_HDMIRangeFull);
    // Input 1 got no signal settings, so a YCbCr answer shows that the getter reads the register
    // of the input asked for.
    ASSERT_TRUE(card->GetHDMIInputColor(color, KDR7_CHANNEL1));
    EXPECT_EQ(color, KDR7_ULQHDMIColorSpaceYCbCr);
    EXPECT_FALSE(card->GetHDMIInputColor(color, KDR7_CHANNEL5));
    EXPECT_FALSE(card->GetHDMIInVideoRange(range, KDR7_CHANNEL5));
    uint32_t reg = 0;
    ASSERT_TRUE(card->GetHDMIInputStatusRegNum(reg, KDR7_CHANNEL4, true));
    EXPECT_EQ(reg, 12308u);

    // Audio channel 3/4 swap: the input's own control register on this model.
    if (card->GetDeviceID() == DEVICE_ID_MIVOHDMI) {
        // The swap goes to bit 5 of register 7446; the same bit of the common input control
        // register must stay clear.
        ASSERT_TRUE(card->SetHDMIInAudioChannel34Swap(true, KDR7_CHANNEL1));
        EXPECT_EQ(Field(7446, 0x20, 5), 1u);
        EXPECT_EQ(Field(kRegHDMIInputControl, 0x20, 5), 0u);
        bool swapped = false;
        ASSERT_TRUE(card->GetHDMIInAudioChannel34Swap(swapped, KDR7_CHANNEL1));
        EXPECT_TRUE(swapped);
    }
    bool enabled = false;
    // The sample rate converter is refused on channel 2 even though the model has four inputs.
    EXPECT_FALSE(card->SetHDMIInAudioSampleRateConverterEnable(true, KDR7_CHANNEL2));
    ASSERT_TRUE(card->SetHDMIInAudioSampleRateConverterEnable(true, KDR7_CHANNEL1));
    // The bit works in reverse: it is 0 while the converter is enabled, so a raw read must be
    // inverted.
    EXPECT_EQ(Field(kRegHDMIInputControl, 0x10, 4), 0u);
    ASSERT_TRUE(card->GetHDMIInAudioSampleRateConverterEnable(enabled, KDR7_CHANNEL1));
    EXPECT_TRUE(enabled);
}

TEST_F(HdmiTest, OutputFields)
{
    if (!OpenWhere([](KDR7DeviceID m) { return KDR7DeviceGetNumHDMIVideoOutputs(m) > 0 && Version(m) >= 2; },
                   "with an HDMI output"))
        GTEST_SKIP();
    const auto writes = sim->Counters(0).registerWrites;
    EXPECT_FALSE(card->SetHDMIOutColorSpace(KDR7_HDMIColorSpaceAuto));
    EXPECT_FALSE(card->SetHDMIOutSampleStructure(KDR7HDMISampleStructure(3)));
    EXPECT_FALSE(card->SetHDMIOutProtocol(KDR7_HDMIProtocolInvalid));
    EXPECT_FALSE(card->SetHDMIOutBitDepth(KDR7_HDMIBitDepthInvalid));
    // The rate field has four bits, 9 to 12, so 15 is the largest value it can hold; 16 cut to
    // four bits would become 0.
    for (int rate = 16; rate <= 18; ++rate)
        EXPECT_FALSE(card->SetHDMIOutVideoFPS(KDR7FrameRate(rate))) << rate;
    EXPECT_FALSE(card->SetHDMIOutVideoFPS(KDR7_FRAMERATE_UNKNOWN));
    EXPECT_EQ(sim->Counters(0).registerWrites, writes);

    // Bit 8 is set first because YCbCr is stored as 0, and a setter that did nothing would
    // otherwise pass.
    Poke(kRegHDMIOutControl, 0x100);
    ASSERT_TRUE(card->SetHDMIOutColorSpace(KDR7_HDMIColorSpaceYCbCr));
    EXPECT_EQ(Field(kRegHDMIOutControl, 0x100, 8), 0u);
    ASSERT_TRUE(card->SetHDMIOutVideoStandard(KDR7_STANDARD_3840x2160p));
    EXPECT_EQ(Field(kRegHDMIOutControl, 0xF, 0), 8u);
    ASSERT_TRUE(card->SetHDMIOutVideoFPS(KDR7_FRAMERATE_1498));
    EXPECT_EQ(Field(kRegHDMIOutControl, 0x1E00, 9), 14u);
    ASSERT_TRUE(card->SetHDMIOutBitDepth(KDR7_HDMI12Bit));
    // The depth is spread over several fields: for 12 bits, bit 14 is cleared and bits 20 and 21
    // hold 2.
    EXPECT_EQ(Field(kRegHDMIOutControl, 0x4000, 14), 0u);
    EXPECT_EQ(Field(kRegHDMIOutControl, 0x300000, 20), 2u);
    KDR7HDMIBitDepth depth = KDR7_HDMI8Bit;
    ASSERT_TRUE(card->GetHDMIOutBitDepth(depth));
    EXPECT_EQ(depth, KDR7_HDMI12Bit);
    ASSERT_TRUE(card->SetHDMIOutBitDepth(KDR7_HDMI10Bit));
    ASSERT_TRUE(card->GetHDMIOutBitDepth(depth));
    EXPECT_EQ(depth, KDR7_HDMI10Bit);
    // The depth setter also writes the input control register. If that write is refused it reports
    // failure but does not undo the others, so the output register already asks for 12 bits.
    sim->FailRegisterWrite(0, kRegHDMIInputControl, 1);
    EXPECT_FALSE(card->SetHDMIOutBitDepth(KDR7_HDMI12Bit)) << "a refused write fails the depth";
    EXPECT_EQ(Field(kRegHDMIOutControl, 0x300000, 20), 2u) << "the other writes were still made";

    ASSERT_TRUE(card->SetHDMIOutDecimateMode(true));
    ASSERT_TRUE(card->SetHDMIOutLevelBMode(true));
    ASSERT_TRUE(card->SetHDMIV2Mode(KDR7_HDMI_V2_4K_PLAYBACK));
    // The three settings share this register, and 0x112 has bits 1, 4 and 8 set with bits 0 and 2
    // clear, so no later write wiped out an earlier one.
    EXPECT_EQ(Peek(kRegRasterizerControl) & 0x117, 0x112u);
    bool prefer = false;
    ASSERT_TRUE(card->SetHDMIOutPrefer420(true));
    ASSERT_TRUE(card->GetHDMIOutPrefer420(prefer));
    EXPECT_TRUE(prefer);
    // Reads the colour space written at the start, to show that the depth, rate and standard
    // writes to the same register left bit 8 alone.
    KDR7HDMIColorSpace space = KDR7_HDMIColorSpaceAuto;
    ASSERT_TRUE(card->GetHDMIOutColorSpace(space));
    EXPECT_EQ(space, KDR7_HDMIColorSpaceYCbCr);
}

// A model without an HDMI output refuses the output fields without a write,
// while the settings kept in register 127 without a device check still work.
TEST_F(HdmiTest, OutputFieldsNeedAnHdmiOutput)
{
    if (!OpenWhere([](KDR7DeviceID m) { return KDR7DeviceGetNumHDMIVideoOutputs(m) == 0 && Version(m) >= 1; },
                   "with HDMI but no HDMI output"))
        GTEST_SKIP();
    const auto writes = sim->Counters(0).registerWrites;
    EXPECT_FALSE(card->SetHDMIOut3DPresent(true));
    EXPECT_FALSE(card->SetHDMIOutVideoFPS(KDR7_FRAMERATE_2500));
    EXPECT_FALSE(card->SetHDMIOutRange(KDR7_HDMIRangeFull));
    EXPECT_FALSE(card->SetHDMIOutColorSpace(KDR7_HDMIColorSpaceRGB));
    EXPECT_FALSE(card->SetHDMIOutProtocol(KDR7_HDMIProtocolDVI));
    EXPECT_FALSE(card->SetHDMIOutForceConfig(true));
    EXPECT_FALSE(card->SetHDMIOutPrefer420(true));
    EXPECT_FALSE(card->SetHDMIOutAudioChannel34Swap(true, KDR7_CHANNEL1));
    EXPECT_EQ(sim->Counters(0).registerWrites, writes);
    bool swapped = true;
    EXPECT_FALSE(card->GetHDMIOutAudioChannel34Swap(swapped, KDR7_CHANNEL1));
    EXPECT_FALSE(swapped);
    EXPECT_TRUE(card->EnableHDMIOutUserOverride(true));
    // The override for the output lives in bit 1 of the input control register, despite that
    // register's name.
    EXPECT_EQ(Field(kRegHDMIInputControl, 0x2, 1), 1u);
}

TEST_F(HdmiTest, OutputStatusWordFromVersionFour)
{
    if (OpenWhere([](KDR7DeviceID m) { return Version(m) == 3; }, "with HDMI version 3")) {
        KDR7HDMIOutputStatus status;
        status.mEnabled = 1;
        EXPECT_FALSE(card->GetHDMIOutStatus(status));
        EXPECT_EQ(status.mEnabled, 0);
    }
    if (!OpenWhere([](KDR7DeviceID m) { return Version(m) >= 4; }, "with HDMI version 4"))
        return;
    Poke(10641, 0x02231A34);  // rate 3, standard 4, depth 10, RGB, range, 4:2:0 off
    KDR7HDMIOutputStatus status;
    ASSERT_TRUE(card->GetHDMIOutStatus(status));
    EXPECT_EQ(status.mEnabled, 1);
    EXPECT_EQ(status.mVideoRate, KDR7FrameRate(3));
    EXPECT_EQ(status.mVideoStandard, KDR7Standard(4));
    EXPECT_EQ(status.mColorSpace, KDR7_HDMIColorSpaceRGB);
}

// ------------------------------------------------------------------ HDR

namespace {
class HdrTest : public CardTest {
   protected:
    // The skip leaves only this helper, so callers must return on IsSkipped before using card.
    void OpenHdr()
    {
        const KDR7DeviceID id = FindModel([](KDR7DeviceID m) { return KDR7DeviceCanDoHDMIHDROut(m); });
        if (id == DEVICE_ID_NOTFOUND)
            GTEST_SKIP() << "no model sends HDR on HDMI";
        OpenAs(id);
    }
};
}  // namespace

TEST_F(HdrTest, SettersFollowTheEveryFrameTasks)
{
    OpenHdr();
    if (IsSkipped())
        return;
    ASSERT_TRUE(card->SetEveryFrameServices(KDR7_STANDARD_TASKS));
    // With the standard tasks running, the setter stores the level in driver register 10570 only
    // and leaves hardware register 335 at 0; with tasks disabled it writes both.
    ASSERT_TRUE(card->SetHDMIHDRMaxContentLightLevel(1000));
    EXPECT_EQ(Peek(10570), 1000u);
    EXPECT_EQ(Peek(335), 0u);
    ASSERT_TRUE(card->SetEveryFrameServices(KDR7_DISABLE_TASKS));
    ASSERT_TRUE(card->SetHDMIHDRMaxContentLightLevel(1000));
    EXPECT_EQ(Field(335, 0xFFFF, 0), 1000u);
    Poke(336, 0xC1);
    ASSERT_TRUE(card->SetHDMIHDRElectroOpticalTransferFunction(2));
    // The function code goes in from bit 16, so 2 becomes 0x20000, and the bits 0xC1 already there
    // are kept.
    EXPECT_EQ(Peek(336), 0x200C1u);
    // Chromaticity bound: 50000 accepted, 50001 refused without a write.
    EXPECT_TRUE(card->SetHDMIHDRWhitePointY(50000));
    EXPECT_EQ(Field(333, 0xFFFF0000, 16), 50000u);
    const auto writes = sim->Counters(0).registerWrites;
    EXPECT_FALSE(card->SetHDMIHDRWhitePointY(50001));
    EXPECT_FALSE(card->SetHDMIHDRGreenPrimaryX(60000));
    EXPECT_EQ(sim->Counters(0).registerWrites, writes);
    // Either refused write fails the setter.
    sim->FailRegisterWrite(0, 10560, 1);
    EXPECT_FALSE(card->SetHDMIHDRGreenPrimaryX(100));
    sim->FailRegisterWrite(0, 331, 1);
    EXPECT_FALSE(card->SetHDMIHDRBluePrimaryY(100));
    // The driver register took 100 although the hardware write failed, so a failed setter can
    // leave the two registers different.
    EXPECT_EQ(Peek(10563), 100u);
    // A value the driver did not keep fails the setter even though the hardware took it.
    sim->FailRegisterWrite(0, 10570, 1);
    EXPECT_FALSE(card->SetHDMIHDRMaxContentLightLevel(777));
    EXPECT_EQ(Field(335, 0xFFFF, 0), 777u);
    EXPECT_EQ(Peek(10570), 1000u);
    // ... and so the record holding it.
    HDRRegValues kept;
    setHDRDefaultsForBT2020(kept);
    sim->FailRegisterWrite(0, 10569, 1);
    EXPECT_FALSE(card->SetHDRData(kept));
    // Minimum luminance sits in the upper half of 334 and reached the hardware even though the
    // record as a whole was reported as failed.
    EXPECT_EQ(Field(334, 0xFFFF0000, 16), uint32_t(kept.minMasteringLuminance));
    // A record with a failing value fails as a whole.
    HDRRegValues r;
    r.redPrimaryX = 50001;
    EXPECT_FALSE(card->SetHDRData(r));
    HDRFloatValues f;
    // Chromaticity is scaled by 50000, so 1.5 would become 75000, above the limit.
    f.whitePointX = 1.5f;
    EXPECT_FALSE(card->SetHDRData(f));
}

TEST_F(HdrTest, DefaultsLoadAndReadBack)
{
    OpenHdr();
    if (IsSkipped())
        return;
    // With tasks disabled the setters write the hardware registers, which this test reads.
    ASSERT_TRUE(card->SetEveryFrameServices(KDR7_DISABLE_TASKS));
    ASSERT_TRUE(RunWithClock([this] { return card->SetHDMIHDRBT2020(); }, kFieldNs));
    EXPECT_EQ(Field(336, 0x80, 7), 1u);
    EXPECT_TRUE(card->GetHDMIHDREnabled());
    HDRRegValues r;
    ASSERT_TRUE(card->GetHDRData(r));
    HDRRegValues want;
    setHDRDefaultsForBT2020(want);
    EXPECT_EQ(std::memcmp(&r, &want, sizeof(r)), 0);
    EXPECT_EQ(r.greenPrimaryY, 39850);
    // X and Y of a primary share one register, Y in the upper half.
    EXPECT_EQ(Peek(330), (39850u << 16) | 8500u);
    ASSERT_TRUE(RunWithClock([this] { return card->SetHDMIHDRDCIP3(); }, kFieldNs));
    ASSERT_TRUE(card->GetHDRData(r));
    EXPECT_EQ(r.maxMasteringLuminance, 744);
    EXPECT_EQ(r.redPrimaryX, 34000);
    HDRFloatValues f;
    ASSERT_TRUE(card->GetHDRData(f));
    // 34000 / 50000 = 0.68. One step of the stored value is 0.00002, so the tolerance of 1e-6 also
    // catches a result that is one off.
    EXPECT_NEAR(f.redPrimaryX, 0.68, 1e-6);
    EXPECT_NEAR(f.minMasteringLuminance, 0.005, 1e-6);
    ASSERT_TRUE(RunWithClock([this] { return card->EnableHDMIHDRDolbyVision(true); }, kFieldNs));
    // Bit 7 is the HDR enable checked above and bit 6 selects Dolby Vision, so Dolby Vision needs
    // both and the pair reads 3.
    EXPECT_EQ(Field(336, 0xC0, 6), 3u);
    EXPECT_TRUE(card->GetHDMIHDRDolbyVisionEnabled());
    ASSERT_TRUE(card->SetHDMIHDRConstantLuminance(true));
    EXPECT_TRUE(card->GetHDMIHDRConstantLuminance());
    EXPECT_EQ(Field(336, 1, 0), 1u);
}

TEST_F(HdrTest, ModelsWithoutHdrRefuse)
{
    const KDR7DeviceID id = FindModel([](KDR7DeviceID m) {
        // The model has an HDMI output, so the refusals come from the missing HDR ability and not
        // from a missing connector.
        return !KDR7DeviceCanDoHDMIHDROut(m) && KDR7DeviceGetNumHDMIVideoOutputs(m) > 0;
    });
    if (id == DEVICE_ID_NOTFOUND)
        GTEST_SKIP();
    OpenAs(id);
    const auto writes = sim->Counters(0).registerWrites;
    HDRRegValues r;
    EXPECT_FALSE(card->SetHDRData(r));
    EXPECT_FALSE(card->SetHDMIHDRBT2020());
    EXPECT_FALSE(card->EnableHDMIHDR(true));
    EXPECT_FALSE(card->GetHDRData(r));
    HDRFloatValues f;
    // A refused read leaves the float record alone, whereas a failed read of input metadata below
    // clears its record.
    f.redPrimaryX = 0.25f;
    EXPECT_FALSE(card->GetHDRData(f));
    EXPECT_EQ(f.redPrimaryX, 0.25f);
    EXPECT_EQ(sim->Counters(0).registerWrites, writes);
}

TEST_F(HdrTest, InputMetadataFromTheDriver)
{
    OpenAs();
    HDRRegValues r;
    r.greenPrimaryX = 9;
    EXPECT_FALSE(card->GetHDMIInDynamicRange(r, KDR7_CHANNEL2));
    EXPECT_EQ(r.greenPrimaryX, 0);
    Poke(10633, 0x2201);
    // Registers from 10633 on belong to input 2. Register 10634 packs Y over X for green and 10638
    // packs minimum over maximum luminance, so 50 and 1000 come back separately.
    Poke(10634, (39850u << 16) | 8500u);
    Poke(10638, (50u << 16) | 1000u);
    ASSERT_TRUE(card->GetHDMIInDynamicRange(r, KDR7_CHANNEL2));
    EXPECT_EQ(r.electroOpticalTransferFunction, 2);
    EXPECT_EQ(r.staticMetadataDescriptorID, 2);
    EXPECT_EQ(r.greenPrimaryX, 8500);
    EXPECT_EQ(r.greenPrimaryY, 39850);
    EXPECT_EQ(r.maxMasteringLuminance, 1000);
    EXPECT_EQ(r.minMasteringLuminance, 50);
    HDRFloatValues f;
    ASSERT_TRUE(card->GetHDMIInDynamicRange(f, KDR7_CHANNEL2));
    EXPECT_NEAR(f.greenPrimaryX, 0.17, 1e-6);
    EXPECT_FALSE(card->GetHDMIInDynamicRange(r, KDR7_CHANNEL3));

    // One word holds both answers for input 1: 0x13 decodes to 2020 colorimetry with Dolby Vision
    // on.
    Poke(10624, 0x13);
    KDR7HDMIColorimetry colorimetry = KDR7_HDMIColorimetryNoData;
    bool dolby = false;
    ASSERT_TRUE(card->GetHDMIInColorimetry(colorimetry, KDR7_CHANNEL1));
    ASSERT_TRUE(card->GetHDMIInDolbyVision(dolby, KDR7_CHANNEL1));
    EXPECT_EQ(colorimetry, KDR7_HDMIColorimetry2020);
    EXPECT_TRUE(dolby);
    EXPECT_FALSE(card->GetHDMIInColorimetry(colorimetry, KDR7_CHANNEL3));
    EXPECT_EQ(colorimetry, KDR7_HDMIColorimetryNoData);
}

// The output standard field has three bits on the first HDMI hardware, four
// later; a model without HDMI reports no standard.
TEST_F(HdmiTest, OutputStandardFieldFollowsTheHdmiVersion)
{
    for (uint32_t version : {1u, 2u}) {
        if (!OpenWhere([version](KDR7DeviceID m) {
                return Version(m) == version && KDR7DeviceGetNumHDMIVideoOutputs(m) > 0;
            }, "with an HDMI output of this version"))
            continue;
        Poke(kRegHDMIOutControl, 0);
        ASSERT_TRUE(card->SetHDMIOutVideoStandard(KDR7_STANDARD_3840i));  // 14 = 0b1110
        // Three bits keep only 0b110 of 0b1110, so version 1 stores 6 and later reports standard
        // 6, while both calls still return true.
        EXPECT_EQ(Peek(kRegHDMIOutControl), version == 1 ? 0x6u : 0xEu) << "version " << version;
        KDR7Standard standard = KDR7_STANDARD_INVALID;
        ASSERT_TRUE(card->GetHDMIOutVideoStandard(standard));
        EXPECT_EQ(standard, version == 1 ? KDR7Standard(6) : KDR7_STANDARD_3840i) << "version " << version;
    }
    if (!OpenWhere([](KDR7DeviceID m) { return Version(m) == 0; }, "without HDMI"))
        return;
    KDR7Standard standard = KDR7_STANDARD_1080;
    EXPECT_FALSE(card->GetHDMIOutVideoStandard(standard));
    EXPECT_EQ(standard, KDR7_STANDARD_INVALID);
    EXPECT_FALSE(card->SetHDMIOutVideoStandard(KDR7_STANDARD_1080));
}
