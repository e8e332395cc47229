// SDI outputs, VANC geometry, output timing offsets and card-wide registers
// on the simulated card.
#include <cmath>

#include "card2fixture.h"
#include "system/zukdebugcapture.h"

namespace {

// One row gives a standard to set, the two register fields it must produce and the standard the
// getter must return with the link flags off and with 12G on. The base code sits in bits 0 to 2 of
// the output's register and the 2K width flag in bit 3.
struct OutputStandardRow {
    KDR7Standard standard;
    uint32_t base;
    uint32_t twoK;
    KDR7Standard plain;    // read back without 6G/12G
    KDR7Standard quadSet;  // read back with 12G set
};

// The quad standards share their codes with the single-link ones: 3840x2160p writes base 4 and no
// 2K flag, exactly as 1080p does. The register alone therefore cannot tell them apart, and the
// getter decides by the link speed flags. High frame rate is lost on the way back: 4096HFR writes
// 4 and 1 and reads as 2Kx1080p, or as 4096x2160p with 12G on. 720 and 525 have no quad form and
// read the same both ways.
const OutputStandardRow kOutputStandards[] = {
    {KDR7_STANDARD_1080, 0, 0, KDR7_STANDARD_1080, KDR7_STANDARD_3840i},
    {KDR7_STANDARD_720, 1, 0, KDR7_STANDARD_720, KDR7_STANDARD_720},
    {KDR7_STANDARD_525, 2, 0, KDR7_STANDARD_525, KDR7_STANDARD_525},
    {KDR7_STANDARD_1080p, 4, 0, KDR7_STANDARD_1080p, KDR7_STANDARD_3840x2160p},
    {KDR7_STANDARD_2Kx1080p, 4, 1, KDR7_STANDARD_2Kx1080p, KDR7_STANDARD_4096x2160p},
    {KDR7_STANDARD_2Kx1080i, 0, 1, KDR7_STANDARD_2Kx1080i, KDR7_STANDARD_4096i},
    {KDR7_STANDARD_3840x2160p, 4, 0, KDR7_STANDARD_1080p, KDR7_STANDARD_3840x2160p},
    {KDR7_STANDARD_4096x2160p, 4, 1, KDR7_STANDARD_2Kx1080p, KDR7_STANDARD_4096x2160p},
    {KDR7_STANDARD_3840HFR, 4, 0, KDR7_STANDARD_1080p, KDR7_STANDARD_3840x2160p},
    {KDR7_STANDARD_4096HFR, 4, 1, KDR7_STANDARD_2Kx1080p, KDR7_STANDARD_4096x2160p},
    {KDR7_STANDARD_3840i, 0, 0, KDR7_STANDARD_1080, KDR7_STANDARD_3840i},
    {KDR7_STANDARD_4096i, 0, 1, KDR7_STANDARD_2Kx1080i, KDR7_STANDARD_4096i},
};

TEST_F(Card2Test, OutputStandardWithItsFlags)
{
    OpenAs();
    // Indexed by the zero-based output number, so output 0 is checked in register 129 and output 1
    // in 130.
    const uint32_t regs[2] = {129, 130};
    for (uint16_t output = 0; output < 2; ++output) {
        const auto ch = static_cast<KDR7Channel>(output);
        for (const OutputStandardRow& r : kOutputStandards) {
            SCOPED_TRACE(::testing::Message() << "output " << output << " standard " << r.standard);
            // The previous row ended with 12G on. Both flags are cleared before the standard is
            // set, or the plain read-back would come out as the quad standard.
            ASSERT_TRUE(card->SetSDIOut12GEnable(ch, false));
            ASSERT_TRUE(card->SetSDIOut6GEnable(ch, false));
            ASSERT_TRUE(card->SetSDIOutputStandard(output, r.standard));
            EXPECT_EQ(Field(regs[output], 0x7, 0), r.base);
            EXPECT_EQ(Field(regs[output], 0x8, 3), r.twoK);
            // The preset is a value no row expects, so a getter that succeeds without storing a
            // result fails the comparison.
            KDR7Standard back = KDR7_STANDARD_INVALID;
            ASSERT_TRUE(card->GetSDIOutputStandard(output, back));
            EXPECT_EQ(back, r.plain);
            // The standard is not written again here. Only the flag changes, which shows that the
            // second result comes from combining the flag with the unchanged code.
            ASSERT_TRUE(card->SetSDIOut12GEnable(ch, true));
            ASSERT_TRUE(card->GetSDIOutputStandard(output, back));
            EXPECT_EQ(back, r.quadSet);
        }
    }
    EXPECT_FALSE(card->SetSDIOutputStandard(KDR7DeviceGetNumVideoOutputs(card->GetDeviceID()) + 1,
                                            KDR7_STANDARD_1080));
    // One read of register 129 on card 0 is made to fail. The result starts as a valid standard,
    // so finding INVALID afterwards proves that the getter overwrites it on failure too.
    sim->FailRegisterRead(0, 129, 1);
    KDR7Standard s = KDR7_STANDARD_1080;
    EXPECT_FALSE(card->GetSDIOutputStandard(0, s));
    EXPECT_EQ(s, KDR7_STANDARD_INVALID);
}

// 6G and 12G share a two-bit field at bit 16: 1 stands for 6G, 2 for 12G and 0 for neither. Each
// setter has to clear the other mode's bit as well as write its own.
TEST_F(Card2Test, SixAndTwelveGigabitModesExcludeEachOther)
{
    const KDR7DeviceID noRouting = FindModel(
        [](KDR7DeviceID id) { return KDR7DeviceCanDo12GSDI(id) && !KDR7DeviceCanDo12gRouting(id); });
    if (noRouting == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no 12G model without 12G routing";
    OpenAs(noRouting);
    // Output 1 is switched, yet the field changes in register 169 while 129 stays at 0. Code that
    // assumes a register per output would look in the wrong place on these models.
    ASSERT_TRUE(card->SetSDIOut12GEnable(KDR7_CHANNEL1, true));
    EXPECT_EQ(Field(169, 0x30000, 16), 2u) << "models without 12G routing use output 3's register";
    EXPECT_EQ(Field(129, 0x30000, 16), 0u);
    // 12G is still on at this point. The field must go from 2 to 1; a result of 3 would mean that
    // the 12G bit had been left behind.
    ASSERT_TRUE(card->SetSDIOut6GEnable(KDR7_CHANNEL1, true));
    EXPECT_EQ(Field(169, 0x30000, 16), 1u);
    ASSERT_TRUE(card->SetSDIOut6GEnable(KDR7_CHANNEL1, false));
    EXPECT_EQ(Field(169, 0x30000, 16), 0u);
    // Both bits are set directly, a state the setters do not produce. The getters must still give
    // one answer, and 12G wins: the 6G getter reports false although its bit is set.
    Poke(169, 0x30000);
    bool g6 = true, g12 = false;
    ASSERT_TRUE(card->GetSDIOut6GEnable(KDR7_CHANNEL1, g6));
    ASSERT_TRUE(card->GetSDIOut12GEnable(KDR7_CHANNEL1, g12));
    EXPECT_FALSE(g6);
    EXPECT_TRUE(g12);
}

// The transmit enables are single bits of register 256, starting at bit 24 for channel 1, so
// channel 5 is bit 28 and channel 2 bit 29.
TEST_F(Card2Test, TransmitterBitsAndSetForms)
{
    OpenAs();
    ASSERT_TRUE(card->SetSDITransmitEnable(KDR7_CHANNEL5, true));
    ASSERT_TRUE(card->SetSDITransmitEnable(KDR7_CHANNEL1, true));
    // The whole register is compared, so this also shows that enabling channel 1 left channel 5's
    // bit alone and touched no other bit.
    EXPECT_EQ(Peek(256), (1u << 24) | (1u << 28));
    // Channels count from 0, so the value 8 lies past channel 8. The set form reports failure for
    // the whole set if one member is refused, but it does not undo the members it could write.
    EXPECT_FALSE(card->SetSDITransmitEnable(KDR7ChannelSet{KDR7_CHANNEL2, static_cast<KDR7Channel>(8)}, true));
    EXPECT_EQ(Field(256, 1u << 29, 29), 1u) << "the valid member is still written";
    // An empty set has no member that could fail, so it counts as success.
    EXPECT_TRUE(card->SetSDITransmitEnable(KDR7ChannelSet{}, true));
    bool on = false;
    ASSERT_TRUE(card->GetSDITransmitEnable(KDR7_CHANNEL2, on));
    EXPECT_TRUE(on);
}

// ---------------------------------------------------------------- VANC

struct VancRow {
    KDR7VideoFormat format;
    KDR7VANCMode mode;
    KDR7FrameGeometry geometry;
    KDR7VANCMode readBack;
};

// 720p has a single geometry with VANC lines, 1280x740. Tall and taller both select it, so a
// request for taller reads back as tall. The 1080, 525 and 625 formats have different geometries
// for the two modes.
const VancRow kVanc[] = {
    {KDR7_FORMAT_1080i_5994, KDR7_VANCMODE_OFF, KDR7_FG_1920x1080, KDR7_VANCMODE_OFF},
    {KDR7_FORMAT_1080i_5994, KDR7_VANCMODE_TALL, KDR7_FG_1920x1112, KDR7_VANCMODE_TALL},
    {KDR7_FORMAT_1080i_5994, KDR7_VANCMODE_TALLER, KDR7_FG_1920x1114, KDR7_VANCMODE_TALLER},
    {KDR7_FORMAT_1080p_5994_A, KDR7_VANCMODE_TALL, KDR7_FG_1920x1112, KDR7_VANCMODE_TALL},
    {KDR7_FORMAT_1080p_2K_2398, KDR7_VANCMODE_TALLER, KDR7_FG_2048x1114, KDR7_VANCMODE_TALLER},
    {KDR7_FORMAT_1080p_2K_2398, KDR7_VANCMODE_OFF, KDR7_FG_2048x1080, KDR7_VANCMODE_OFF},
    {KDR7_FORMAT_720p_5994, KDR7_VANCMODE_TALL, KDR7_FG_1280x740, KDR7_VANCMODE_TALL},
    {KDR7_FORMAT_720p_5994, KDR7_VANCMODE_TALLER, KDR7_FG_1280x740, KDR7_VANCMODE_TALL},
    {KDR7_FORMAT_525_5994, KDR7_VANCMODE_TALL, KDR7_FG_720x508, KDR7_VANCMODE_TALL},
    {KDR7_FORMAT_525_5994, KDR7_VANCMODE_TALLER, KDR7_FG_720x514, KDR7_VANCMODE_TALLER},
    {KDR7_FORMAT_625_5000, KDR7_VANCMODE_TALL, KDR7_FG_720x598, KDR7_VANCMODE_TALL},
    {KDR7_FORMAT_625_5000, KDR7_VANCMODE_TALLER, KDR7_FG_720x612, KDR7_VANCMODE_TALLER},
    {KDR7_FORMAT_625_5000, KDR7_VANCMODE_OFF, KDR7_FG_720x576, KDR7_VANCMODE_OFF},
};

// The setter turns a mode into a geometry, and the getter must then report the mode that belongs
// to it. Checking both after each row keeps the two mappings consistent.
TEST_F(Card2Test, VancGeometryInBothDirections)
{
    OpenAs();
    for (const VancRow& r : kVanc) {
        SCOPED_TRACE(::testing::Message() << "format " << r.format << " mode " << r.mode);
        // Rows whose format the opened model cannot do are passed over, since setting the format
        // would fail there for reasons unrelated to VANC.
        if (!card->DeviceCanDoVideoFormat(r.format))
            continue;
        // The format has to be set first, because the geometry for a mode depends on it: tall is
        // 1920x1112 for 1080i but 720x508 for 525.
        ASSERT_TRUE(card->SetVideoFormat(r.format));
        ASSERT_TRUE(card->SetVANCMode(r.mode, KDR7_CHANNEL1));
        KDR7FrameGeometry g = KDR7_FG_INVALID;
        ASSERT_TRUE(card->GetFrameGeometry(g, KDR7_CHANNEL1));
        EXPECT_EQ(g, r.geometry);
        KDR7VANCMode back = KDR7_VANCMODE_INVALID;
        ASSERT_TRUE(card->GetVANCMode(back, KDR7_CHANNEL1));
        EXPECT_EQ(back, r.readBack);
        uint32_t lines = 0;
        ASSERT_TRUE(card->GetNumberActiveLines(lines));
        EXPECT_GT(lines, 0u);
    }
    EXPECT_FALSE(card->SetVANCMode(KDR7_VANCMODE_INVALID, KDR7_CHANNEL1));
    // Asking for taller without tall is a contradictory pair of flags and is refused, even though
    // the standard and geometry given are valid.
    EXPECT_FALSE(card->SetEnableVANCData(false, true, KDR7_STANDARD_1080, KDR7_FG_1920x1080, KDR7_CHANNEL1));
}

TEST_F(Card2Test, VancModeOfTheOtherDirectionAndActiveLines)
{
    OpenAs();
    ASSERT_TRUE(card->SetVideoFormat(KDR7_FORMAT_1080i_5994));
    ASSERT_TRUE(card->SetEnableVANCData(true, false, KDR7_CHANNEL2));  // folds onto channel 1
    KDR7FrameDimensions d = card->GetActiveFrameDimensions(KDR7_CHANNEL1);
    EXPECT_EQ(d.GetWidth(), 1920u);
    // Kept so that the height with VANC lines can be compared with the plain 1080 lines once the
    // mode is switched off again.
    const uint32_t tallLines = d.GetHeight();
    // Switched off through channel 1, although it was switched on through channel 2. The height
    // falling back to 1080 shows that both calls reached the same channel.
    ASSERT_TRUE(card->SetEnableVANCData(false, false, KDR7_CHANNEL1));
    d = card->GetActiveFrameDimensions(KDR7_CHANNEL1);
    EXPECT_EQ(d.GetHeight(), 1080u);
    EXPECT_GT(tallLines, 1080u);

    // What was chosen is logged by name; taller on 720p falls back to tall.
    card->SetMultiFormatMode(false);
    // The capture is created before the calls whose messages are looked up below; what was logged
    // earlier is not of interest.
    ZUKDebugCapture capture;
    ASSERT_TRUE(card->SetEnableVANCData(true, false, KDR7_CHANNEL1));
    EXPECT_TRUE(capture.Contains("SetVANCMode: '" + card->GetDisplayName() +
                                 "' Ch1: set to KDR7_VANCMODE_TALL for KDR7_STANDARD_1080 and KDR7_FG_1920x1112"));
    ASSERT_TRUE(card->SetVideoFormat(KDR7_FORMAT_720p_5994));
    // The call succeeds although 720p has no taller geometry. The only sign of the substitution,
    // apart from reading the mode back, is the logged message checked next.
    ASSERT_TRUE(card->SetVANCMode(KDR7_VANCMODE_TALLER, KDR7_CHANNEL1));
    EXPECT_TRUE(capture.Contains("SetVANCMode: 'taller' mode requested for 720p -- using 'tall' geometry instead"));

    ASSERT_TRUE(card->SetVANCShiftMode(KDR7_CHANNEL3, KDR7_VANCDATA_8BITSHIFT_ENABLE));
    EXPECT_TRUE(capture.Contains("SetVANCShiftMode: '" + card->GetDisplayName() + "' Ch3: Vanc data shift enabled"));
    EXPECT_EQ(Field(257, 0x80000000u, 31), 1u);
    // The pulldown registers do not follow channel order: channel 3 uses 165 and channel 2 uses
    // 166, with bit 2 in both.
    ASSERT_TRUE(card->SetPulldownMode(KDR7_CHANNEL3, true));
    EXPECT_EQ(Field(165, 0x4, 2), 1u);
    ASSERT_TRUE(card->SetPulldownMode(KDR7_CHANNEL2, true));
    EXPECT_EQ(Field(166, 0x4, 2), 1u);
}

// ---------------------------------------------------------------- timing offsets

TEST_F(Card2Test, HorizontalAndVerticalOffsetsClampAndStep)
{
    // The two kinds of model apply offsets in opposite directions. Models without routing setup
    // subtract the offset from the timing word, routed ones add it, so one of each is tried where
    // the model list offers it.
    const KDR7DeviceID plain = FindModel([](KDR7DeviceID id) { return !KDR7DeviceNeedsRoutingSetup(id); });
    const KDR7DeviceID routed = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceNeedsRoutingSetup(id) && KDR7DeviceGetNumVideoOutputs(id) > 0 &&
               KDR7DeviceCanDoVideoFormat(id, KDR7_FORMAT_1080i_5994);
    });
    for (KDR7DeviceID model : {plain, routed}) {
        if (model == DEVICE_ID_NOTFOUND)
            continue;
        SCOPED_TRACE(::testing::Message() << "model 0x" << std::hex << model);
        // Register contents and injected failures from the previous model must not carry over into
        // the next one.
        sim->ResetAll();
        OpenAs(model);
        // All expected words below are built from this sign: +1 on a routed model, -1 on a plain
        // one.
        const int sign = KDR7DeviceNeedsRoutingSetup(model) ? 1 : -1;
        // The word holds the vertical position in its high half and the horizontal one in its low
        // half. 0x08001000 is thus 2048 vertical and 4096 horizontal, the centre from which the
        // offsets are measured.
        ASSERT_TRUE(card->WriteOutputTimingControl(0x08001000, 0));
        ASSERT_TRUE(card->SetVideoHOffset(10, 0));
        uint32_t word = 0;
        ASSERT_TRUE(card->ReadOutputTimingControl(word, 0));
        // An offset of 10 gives 4106 on a routed model and 4086 on a plain one. The high half must
        // come through unchanged.
        EXPECT_EQ(word, static_cast<uint32_t>(0x08000000 | (4096 + sign * 10)));
        int offset = 0;
        ASSERT_TRUE(card->GetVideoHOffset(offset, 0));
        // The getter applies the same sign in reverse, so callers get back the 10 they set on
        // either kind of model.
        EXPECT_EQ(offset, 10);
        // Horizontal offsets are limited to 2048, so 5000 ends at 4096 + 2048 = 6144 or 4096 -
        // 2048 = 2048. The result counts from 4096 and not from the position left by the previous
        // call.
        ASSERT_TRUE(card->SetVideoHOffset(5000, 0));
        ASSERT_TRUE(card->ReadOutputTimingControl(word, 0));
        EXPECT_EQ(word & 0xFFFF, sign > 0 ? 6144u : 2048u);
        // Vertical offsets are limited to 1024. From 2048, -2000 becomes 2048 - 1024 = 1024 on a
        // routed model and 2048 + 1024 = 3072 on a plain one.
        ASSERT_TRUE(card->SetVideoVOffset(-2000, 0));
        ASSERT_TRUE(card->ReadOutputTimingControl(word, 0));
        EXPECT_EQ(word >> 16, sign > 0 ? 1024u : 3072u);
        // One step: the card makes it as three steps and two back.
        ASSERT_TRUE(card->WriteOutputTimingControl(0x08001000, 0));
        // Passing the sign as the offset makes the word rise by one on both kinds: 4096 + 1 when
        // it is added, 4096 - (-1) when it is subtracted. Only the final position is checked, so
        // the detour must end exactly one step away.
        ASSERT_TRUE(card->SetVideoHOffset(sign, 0));
        ASSERT_TRUE(card->ReadOutputTimingControl(word, 0));
        EXPECT_EQ(word & 0xFFFF, 4097u);
    }
}

// One format for an eight-channel device: the word goes to the timing
// registers 484 down to 478 first and to register 14 last, so a failure of
// register 14 leaves the others written and fails the call.
TEST_F(Card2Test, OneFormatTimingWordReachesEveryOutputRegister14Last)
{
    // Eight channels are needed for the full run of timing registers, and multi-format ability so
    // that the mode can be switched off explicitly below.
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceCanDoMultiFormat(id) && KDR7DeviceGetNumVideoChannels(id) == 8 &&
               KDR7DeviceGetNumVideoOutputs(id) >= 1;
    });
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no eight-channel multi-format model";
    OpenAs(model);
    // With multi-format off, a write for output 0 stands for the whole card and is copied to the
    // other outputs' registers.
    ASSERT_TRUE(card->SetMultiFormatMode(false));
    // Failing the last register of the sequence makes the order visible: had register 14 been
    // written first and stopped the call, 478 to 484 would not hold the word.
    sim->FailRegisterWrite(0, 14, 1);
    EXPECT_FALSE(card->WriteOutputTimingControl(0x08101010, 0));
    for (uint32_t reg = 478; reg <= 484; ++reg)
        EXPECT_EQ(Peek(reg), 0x08101010u) << "register " << reg;
    // The injected failure is used up after one write, so the same call now goes through and
    // register 14 catches up.
    ASSERT_TRUE(card->WriteOutputTimingControl(0x08101010, 0));
    EXPECT_EQ(Peek(14), 0x08101010u);
}

// ---------------------------------------------------------------- card-wide registers

TEST_F(Card2Test, FirmwareDateAndTimeAreValidatedBCD)
{
    OpenAs(FindModel([](KDR7DeviceID id) { return KDR7DeviceCanReportRunningFirmwareDate(id); }));
    // The register holds the date as decimal digits in hex nibbles, so 0x20210309 is 9 March 2021.
    // Besides month 13, day 0 and day 32, the table expects 31 December 2010 to be refused: a
    // proper calendar date can still be too early.
    struct DateRow {
        uint32_t reg;
        uint16_t y, m, d;
        bool ok;
    } dates[] = {{0x20210309, 2021, 3, 9, true},  {0x20101231, 2010, 12, 31, false},
                 {0x20211301, 2021, 13, 1, false}, {0x20210300, 2021, 3, 0, false},
                 {0x20210332, 2021, 3, 32, false}, {0x20240115, 2024, 1, 15, true}};
    for (const DateRow& r : dates) {
        Poke(88, r.reg);
        uint16_t y = 0, m = 0, d = 0;
        EXPECT_EQ(card->GetRunningFirmwareDate(y, m, d), r.ok) << std::hex << r.reg;
        // The parts are compared for refused rows as well. The reader fills them in before it
        // judges them, so 0x20211301 returns false and still yields month 13.
        EXPECT_EQ(y, r.y);
        EXPECT_EQ(m, r.m);
        EXPECT_EQ(d, r.d);
    }
    // Hours, minutes and seconds take two digits each. 23:59:59 is the last valid time, and
    // 24:00:00, 12:60:00 and 12:59:60 each break one limit.
    struct TimeRow {
        uint32_t reg;
        bool ok;
    } times[] = {{0x00235959, true}, {0x00240000, false}, {0x00126000, false}, {0x00125960, false}};
    for (const TimeRow& r : times) {
        Poke(89, r.reg);
        uint16_t h, m, s;
        EXPECT_EQ(card->GetRunningFirmwareTime(h, m, s), r.ok) << std::hex << r.reg;
    }
    Poke(88, 0x20210309);
    Poke(89, 0x00070500);
    std::string date, time;
    ASSERT_TRUE(card->GetRunningFirmwareDate(date, time));
    EXPECT_EQ(date, "2021/03/09");
    EXPECT_EQ(time, "07:05:00");
    // The date register is still valid here. An invalid time alone makes the text form fail, and
    // both strings are emptied so that no text from the earlier call survives.
    Poke(89, 0x00240000);
    EXPECT_FALSE(card->GetRunningFirmwareDate(date, time));
    EXPECT_TRUE(date.empty() && time.empty());
}

TEST_F(Card2Test, DieTemperatureInEveryScaleAndVoltage)
{
    OpenAs();
    double t = -1;
    ASSERT_TRUE(card->GetDieTemperature(t));
    EXPECT_NEAR(t, 44.8, 0.5) << "the simulated card runs at about 45 degrees";
    // One register carries both sensors: the temperature reading in the low half and the voltage
    // reading from bit 22 up. This single write therefore serves the scale table and the voltage
    // check.
    Poke(119, 0x9600u | (341u << 22));
    // All four values are the same reading. 22.15 °C is 22.15 * 1.8 + 32 = 71.87 °F and 22.15 +
    // 273.15 = 295.30 K, and 295.30 * 1.8 = 531.54 °R.
    const struct {
        KDR7DieTempScale scale;
        double value;
    } rows[] = {{KDR7DieTempScale_Celsius, 22.15},
                {KDR7DieTempScale_Fahrenheit, 71.87},
                {KDR7DieTempScale_Kelvin, 295.30},
                {KDR7DieTempScale_Rankine, 531.54}};
    for (const auto& r : rows) {
        ASSERT_TRUE(card->GetDieTemperature(t, r.scale));
        EXPECT_NEAR(t, r.value, 0.01) << r.scale;
    }
    // A scale outside the enumeration fails the call and sets the result to 0, replacing the value
    // from the last row.
    EXPECT_FALSE(card->GetDieTemperature(t, static_cast<KDR7DieTempScale>(4)));
    EXPECT_EQ(t, 0.0);
    double v = 0;
    ASSERT_TRUE(card->GetDieVoltage(v));
    // 341 of 1024 steps on a 3 volt scale is 0.999 volts.
    EXPECT_NEAR(v, 0.999, 0.001);
    sim->FailRegisterRead(0, 119, 1);
    EXPECT_FALSE(card->GetDieTemperature(t));
    EXPECT_EQ(t, 0.0);
}

TEST_F(Card2Test, SingleFieldsAndServices)
{
    OpenAs();
    ASSERT_TRUE(card->SetEveryFrameServices(KDR7_OEM_TASKS));
    // Preset to a mode other than the one just set, so the comparison cannot pass by leftover
    // value.
    KDR7EveryFrameTaskMode mode = KDR7_DISABLE_TASKS;
    ASSERT_TRUE(card->GetEveryFrameServices(mode));
    EXPECT_EQ(mode, KDR7_OEM_TASKS);
    EXPECT_TRUE(card->IsXilinxProgrammed());
    EXPECT_FALSE(card->SetVideoLimiting(KDR7_VIDEOLIMITING_INVALID));
    ASSERT_TRUE(card->SetVideoLimiting(KDR7_VIDEOLIMITING_LEGALBROADCAST));
    // Video limiting is a two-bit field at bit 11 of register 9, and legal broadcast is code 2.
    EXPECT_EQ(Field(9, 0x1800, 11), 2u);
    uint32_t* none = nullptr;
    EXPECT_FALSE(card->GetForce64(none));
    uint32_t line = 0;
    EXPECT_TRUE(card->ReadLineCount(line));

    // Both P2P answers come from this one register. The first value allows transfers but not being
    // a target; the second allows being a target.
    Poke(10371, 0xEB0B);
    EXPECT_TRUE(card->SupportsP2PTransfer());
    EXPECT_FALSE(card->SupportsP2PTarget());
    Poke(10371, 0xDB07);
    EXPECT_TRUE(card->SupportsP2PTarget());
}

TEST_F(Card2Test, FrameAddressOfAChannelRefusesFramesTheCardLacks)
{
    OpenAs();
    uint32_t* base = nullptr;
    ASSERT_TRUE(card->GetBaseAddress(&base));
    ASSERT_NE(base, nullptr);
    // Frames count from 0, so the number of frame buffers is itself the first frame that does not
    // exist.
    Poke(6, card->GetNumFrameBuffers());  // channel 2's PCI access frame
    uint32_t* a = nullptr;
    EXPECT_FALSE(card->GetBaseAddress(KDR7_CHANNEL2, &a));
    // The successful case is limited to directly addressable models, where the address of a single
    // frame can be handed out.
    if (KDR7DeviceIsDirectAddressable(card->GetDeviceID())) {
        Poke(6, 2);
        ASSERT_TRUE(card->GetBaseAddress(KDR7_CHANNEL2, &a));
        // The pointers are cast to bytes because the frame size is in bytes; subtracting the
        // 32-bit pointers directly would give a quarter of the distance.
        EXPECT_EQ(reinterpret_cast<uint8_t*>(a) - reinterpret_cast<uint8_t*>(base),
                  2 * static_cast<ptrdiff_t>(card->GetFrameBufferSize()));
    }
}

}  // namespace

namespace {

TEST_F(Card2Test, LevelConversionsFollowTheModel)
{
    // Eight inputs are needed because channel 8 is converted below, and two outputs because output
    // index 1 is used.
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceCanDo3GLevelConversion(id) && KDR7DeviceGetNumVideoInputs(id) >= 8 &&
               KDR7DeviceGetNumVideoOutputs(id) >= 2;
    });
    ASSERT_NE(model, DEVICE_ID_NOTFOUND);
    OpenAs(model);
    // The two members of the set land in different registers, bit 10 of 232 for channel 2 and bit
    // 26 of 457 for channel 8, so the bit position must be looked up per channel.
    ASSERT_TRUE(card->SetSDIInLevelBtoLevelAConversion(KDR7ChannelSet{KDR7_CHANNEL2, KDR7_CHANNEL8}, true));
    EXPECT_EQ(Field(232, 1u << 10, 10), 1u);
    EXPECT_EQ(Field(457, 1u << 26, 26), 1u);
    bool on = false;
    // The single form takes a zero-based input number: 7 is the channel 8 that the set form has
    // just switched.
    ASSERT_TRUE(card->GetSDIInLevelBtoLevelAConversion(7, on));
    EXPECT_TRUE(on);
    ASSERT_TRUE(card->SetSDIOutLevelAtoLevelBConversion(1, true));
    EXPECT_EQ(Field(130, 1u << 23, 23), 1u);
    EXPECT_FALSE(card->SetSDIInLevelBtoLevelAConversion(8, true));

    const KDR7DeviceID four = FindModel([](KDR7DeviceID id) {
        return KDR7DeviceCanDo3GLevelConversion(id) && KDR7DeviceGetNumVideoInputs(id) == 4;
    });
    if (four != DEVICE_ID_NOTFOUND) {
        sim->ResetAll();
        OpenAs(four);
        EXPECT_FALSE(card->GetSDIInLevelBtoLevelAConversion(7, on)) << "a four-input card has no input 8";
    }
    // Without the conversion feature even input 0 is refused, so the model is checked as well as
    // the input number.
    const KDR7DeviceID none = FindModel([](KDR7DeviceID id) { return !KDR7DeviceCanDo3GLevelConversion(id); });
    if (none != DEVICE_ID_NOTFOUND) {
        sim->ResetAll();
        OpenAs(none);
        EXPECT_FALSE(card->SetSDIInLevelBtoLevelAConversion(0, true));
    }
}

TEST_F(Card2Test, RelaysAndWatchdogKickBeforeChanging)
{
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) { return KDR7DeviceHasSDIRelays(id); });
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no model with SDI relays";
    OpenAs(model);
    // Relay numbers are 0 and 1. The number is checked before the watchdog is touched, which the
    // untouched kick register shows.
    EXPECT_FALSE(card->SetSDIRelayManualControl(KDR7_RELAY_STATE_1, 2));
    EXPECT_EQ(Peek(313), 0u) << "no kick for a relay the card lacks";
    ASSERT_TRUE(card->SetSDIRelayManualControl(KDR7_RELAY_STATE_1, 1));
    // A kick writes both 312 and 313. It comes before the relay control in register 310 is
    // changed.
    EXPECT_NE(Peek(313), 0u);
    EXPECT_NE(Peek(312), 0u);
    EXPECT_EQ(Field(310, 0x2, 1), 1u);
    KDR7RelayState state = KDR7_RELAY_STATE_INVALID;
    ASSERT_TRUE(card->GetSDIRelayManualControl(state, 1));
    EXPECT_EQ(state, KDR7_RELAY_STATE_1);
    // Only the kick is made to fail. The timeout register 311 staying at 0 shows that the setter
    // gives up before writing its own value.
    sim->FailRegisterWrite(0, 313, 1);
    EXPECT_FALSE(card->SetSDIWatchdogTimeout(100)) << "a failed kick stops the change";
    EXPECT_EQ(Peek(311), 0u);
}

TEST_F(Card2Test, SerialPortsOnProgrammableAndFixedModels)
{
    const KDR7DeviceID programmable =
        FindModel([](KDR7DeviceID id) { return KDR7DeviceCanDoProgrammableRS422(id) && KDR7DeviceGetNumSerialPorts(id) >= 1; });
    const KDR7DeviceID fixed =
        FindModel([](KDR7DeviceID id) { return !KDR7DeviceCanDoProgrammableRS422(id) && KDR7DeviceGetNumSerialPorts(id) >= 1; });
    if (programmable != DEVICE_ID_NOTFOUND) {
        OpenAs(programmable);
        // A rate the enumeration does not contain is refused even on a programmable port.
        EXPECT_FALSE(card->SetRS422BaudRate(KDR7_CHANNEL1, static_cast<KDR7_RS422_BAUD_RATE>(57600)));
        ASSERT_TRUE(card->SetRS422BaudRate(KDR7_CHANNEL1, KDR7_RS422_BAUD_RATE_9600));
        // The rate is stored as a code in bits 16 to 18 of register 72, where 9600 is 2.
        EXPECT_EQ(Field(72, 0x70000, 16), 2u);
        KDR7_RS422_BAUD_RATE rate = KDR7_RS422_BAUD_RATE_INVALID;
        ASSERT_TRUE(card->GetRS422BaudRate(KDR7_CHANNEL1, rate));
        EXPECT_EQ(rate, KDR7_RS422_BAUD_RATE_9600);
        // No parity comes last, after both other settings, so it must also clear what they left in
        // the register.
        for (KDR7_RS422_PARITY p : {KDR7_RS422_EVEN_PARITY, KDR7_RS422_ODD_PARITY, KDR7_RS422_NO_PARITY}) {
            ASSERT_TRUE(card->SetRS422Parity(KDR7_CHANNEL1, p));
            KDR7_RS422_PARITY back = KDR7_RS422_PARITY_INVALID;
            ASSERT_TRUE(card->GetRS422Parity(KDR7_CHANNEL1, back));
            EXPECT_EQ(back, p);
        }
        // Channel 2 is a missing port only on a model with a single one; with more ports this call
        // would be legitimate.
        if (KDR7DeviceGetNumSerialPorts(programmable) == 1) {
            EXPECT_FALSE(card->SetRS422Parity(KDR7_CHANNEL2, KDR7_RS422_NO_PARITY));
        }
    }
    if (fixed != DEVICE_ID_NOTFOUND) {
        sim->ResetAll();
        OpenAs(fixed);
        KDR7_RS422_BAUD_RATE rate = KDR7_RS422_BAUD_RATE_INVALID;
        // Fixed models still answer the getters, with the one setting they run at: 38400 baud and
        // odd parity. Only changing it is refused, as the last check shows with a rate that
        // programmable models accept.
        ASSERT_TRUE(card->GetRS422BaudRate(KDR7_CHANNEL1, rate));
        EXPECT_EQ(rate, KDR7_RS422_BAUD_RATE_38400);
        KDR7_RS422_PARITY parity = KDR7_RS422_PARITY_INVALID;
        ASSERT_TRUE(card->GetRS422Parity(KDR7_CHANNEL1, parity));
        EXPECT_EQ(parity, KDR7_RS422_ODD_PARITY);
        EXPECT_FALSE(card->SetRS422BaudRate(KDR7_CHANNEL1, KDR7_RS422_BAUD_RATE_9600));
    }
}

TEST_F(Card2Test, MailboxAndProgramStatusReadTheDriverRegisters)
{
    OpenAs();
    EXPECT_FALSE(card->AcquireMailBoxLock());
    // The lock request is answered by what register 10459 reads back: 0 means not acquired, 1
    // acquired.
    Poke(10459, 1);
    EXPECT_TRUE(card->AcquireMailBoxLock());
    Poke(10368, 1000);
    Poke(10369, 250);
    Poke(10370, 2);
    // The fields start at 9 so that a preset made by the call itself can be told apart from the
    // caller's old contents.
    SSC_GET_FIRMWARE_PROGRESS_STRUCT status = {9, 9, 9};
    // The state register holds 2 but cannot be read once. The call still succeeds, and the state
    // comes out as 5, which is neither the 2 nor the caller's 9.
    sim->FailRegisterRead(0, 10370, 1);
    ASSERT_TRUE(card->GetProgramStatus(&status));
    EXPECT_EQ(status.programTotalSize, 1000u);
    EXPECT_EQ(status.programProgress, 250u);
    EXPECT_EQ(status.programState, 5u) << "a word whose read fails keeps its preset";
    EXPECT_FALSE(card->GetProgramStatus(nullptr));
}

}  // namespace

namespace {

TEST_F(Card2Test, ReceiverStatisticsAndCounters)
{
    const KDR7DeviceID model = FindModel([](KDR7DeviceID id) { return KDR7DeviceCanDoSDIErrorChecks(id); });
    ASSERT_NE(model, DEVICE_ID_NOTFOUND);
    OpenAs(model);
    // The simulator counts inputs from 1, while the statistics are indexed from 0, so this signal
    // appears at index 1.
    sim->SetInputSignal(0, 2, KDR7_FORMAT_1080i_5994);
    KDR7SDIInStatistics stats;
    ASSERT_TRUE(card->ReadSDIStatistics(stats));
    KDR7SDIInputStatus input2, input1;
    ASSERT_TRUE(stats.GetSDIInputStatus(input2, 1));
    ASSERT_TRUE(stats.GetSDIInputStatus(input1, 0));
    EXPECT_NE(input2.mLocked, input1.mLocked) << "only input 2 carries a signal";
    // The statistics arrive through a driver message rather than through register reads, so the
    // failure is injected there.
    sim->FailMessage(0, KDR7_TYPE_SDI_STATISTICS, 1);
    EXPECT_FALSE(card->ReadSDIStatistics(stats));

    // The low half counts errors for A and the high half for B, giving 3 and 7.
    Poke(2065, 0x00070003);  // channel 3's CRC error counts
    EXPECT_EQ(card->GetCRCErrorCountA(KDR7_CHANNEL3), 3u);
    EXPECT_EQ(card->GetCRCErrorCountB(KDR7_CHANNEL3), 7u);
    // Bits 24 and 16 carry the error and lock flags, and the low bits the unlock count of 12, all
    // in channel 1's status register.
    Poke(2048, (1u << 24) | (1u << 16) | 12);
    EXPECT_TRUE(card->GetSDITRSError(KDR7_CHANNEL1));
    EXPECT_TRUE(card->GetSDILock(KDR7_CHANNEL1));
    EXPECT_EQ(card->GetSDIUnlockCount(KDR7_CHANNEL1), 12u);
    // The counters return a plain number and cannot report an error, so an invalid channel simply
    // yields 0.
    EXPECT_EQ(card->GetSDIUnlockCount(static_cast<KDR7Channel>(8)), 0u);
}

TEST_F(Card2Test, LinkSpeedSettersReportAFailedClearOfTheOtherMode)
{
    OpenAs();
    // The register holding the speed field depends on the model: the output's own with 12G
    // routing, 169 without it.
    const uint32_t reg = KDR7DeviceCanDo12gRouting(card->GetDeviceID()) ? 129 : 169;
    // One failure is enough to hit the first write, which clears the other mode. The setter must
    // report it even if the write of its own bit succeeds; the repeated call then finds the
    // failure used up.
    sim->FailRegisterWrite(0, reg, 1);
    EXPECT_FALSE(card->SetSDIOut6GEnable(KDR7_CHANNEL1, true));
    EXPECT_TRUE(card->SetSDIOut6GEnable(KDR7_CHANNEL1, true));
}

}  // namespace
