// Mixers and keyers on the simulated card: modes, input controls, mattes and
// the rest as register effects, the matte colour encoding and the log lines.
#include "cardfixture.h"
#include "kdr7lineconvert.h"
#include "system/zukdebugcapture.h"

namespace {

// Control registers indexed by mixer number from 0. They follow no regular step, so a lookup is
// needed, and loops over mixers must stop at four.
const uint32_t kControl[4] = {9, 247, 485, 488};

class MixerTest : public CardTest {
   protected:
    // Number of mixers on the opened model. Since mixers count from 0, it is also the first index
    // the model lacks.
    uint16_t mixers = 0;
    void OpenWithMixers(uint16_t atLeast)
    {
        const KDR7DeviceID id =
            FindModel([atLeast](KDR7DeviceID m) { return KDR7DeviceGetNumMixers(m) >= atLeast; });
        // The skip leaves only this helper, so the tests check IsSkipped() themselves before going
        // on.
        if (id == DEVICE_ID_NOTFOUND)
            GTEST_SKIP() << "no model with " << atLeast << " mixers";
        OpenAs(id);
        mixers = KDR7DeviceGetNumMixers(id);
    }
};

// One setter's effect on a mixer's control register, and its getter's view.
struct ControlRow {
    const char* what;
    std::function<bool(CKDR7Card&, uint16_t)> set;
    uint32_t mask;
    // The value expected after shifting the masked bits down to bit 0, not the bits in place:
    // foreground off is 3 here and 0x3000000 in the register.
    uint32_t field;
    // Starts its local variable from something other than the expected value, so a getter that
    // returns true without filling it in still fails.
    std::function<bool(CKDR7Card&, uint16_t)> readsBack;
};

// The masks do not overlap between different settings, and none of them covers bits 11 and 12,
// which the test uses as a background pattern.
const ControlRow kControlRows[] = {
    {"mode mix", [](CKDR7Card& c, uint16_t m) { return c.SetMixerMode(m, KDR7MIXERMODE_MIX); }, 0x3000000, 1,
     [](CKDR7Card& c, uint16_t m) {
         KDR7MixerKeyerMode v = KDR7MIXERMODE_INVALID;
         return c.GetMixerMode(m, v) && v == KDR7MIXERMODE_MIX;
     }},
    {"mode foreground off", [](CKDR7Card& c, uint16_t m) { return c.SetMixerMode(m, KDR7MIXERMODE_FOREGROUND_OFF); },
     0x3000000, 3,
     [](CKDR7Card& c, uint16_t m) {
         KDR7MixerKeyerMode v = KDR7MIXERMODE_INVALID;
         return c.GetMixerMode(m, v) && v == KDR7MIXERMODE_FOREGROUND_OFF;
     }},
    {"FG shaped",
     [](CKDR7Card& c, uint16_t m) { return c.SetMixerFGInputControl(m, KDR7MIXERINPUTCONTROL_SHAPED); }, 0x300000, 1,
     [](CKDR7Card& c, uint16_t m) {
         KDR7MixerKeyerInputControl v = KDR7MIXERINPUTCONTROL_INVALID;
         return c.GetMixerFGInputControl(m, v) && v == KDR7MIXERINPUTCONTROL_SHAPED;
     }},
    {"BG unshaped",
     [](CKDR7Card& c, uint16_t m) { return c.SetMixerBGInputControl(m, KDR7MIXERINPUTCONTROL_UNSHAPED); }, 0xC00000,
     2,
     [](CKDR7Card& c, uint16_t m) {
         KDR7MixerKeyerInputControl v = KDR7MIXERINPUTCONTROL_INVALID;
         return c.GetMixerBGInputControl(m, v) && v == KDR7MIXERINPUTCONTROL_UNSHAPED;
     }},
    {"VANC from FG", [](CKDR7Card& c, uint16_t m) { return c.SetMixerVancOutputFromForeground(m, true); }, 0x2000, 1,
     [](CKDR7Card& c, uint16_t m) {
         bool v = false;
         return c.GetMixerVancOutputFromForeground(m, v) && v;
     }},
    {"FG matte", [](CKDR7Card& c, uint16_t m) { return c.SetMixerFGMatteEnabled(m, true); }, 0x40000, 1,
     [](CKDR7Card& c, uint16_t m) {
         bool v = false;
         return c.GetMixerFGMatteEnabled(m, v) && v;
     }},
    {"BG matte", [](CKDR7Card& c, uint16_t m) { return c.SetMixerBGMatteEnabled(m, true); }, 0x80000, 1,
     [](CKDR7Card& c, uint16_t m) {
         bool v = false;
         return c.GetMixerBGMatteEnabled(m, v) && v;
     }},
    {"RGB range SMPTE", [](CKDR7Card& c, uint16_t m) { return c.SetMixerRGBRange(m, KDR7MIXERRGBRANGE_SMPTE); },
     0x4000, 1,
     [](CKDR7Card& c, uint16_t m) {
         KDR7MixerRGBRange v = KDR7MIXERRGBRANGE_FULL;
         return c.GetMixerRGBRange(m, v) && v == KDR7MIXERRGBRANGE_SMPTE;
     }},
};

}  // namespace

TEST_F(MixerTest, ControlFieldsAsRegisterEffects)
{
    OpenWithMixers(1);
    if (IsSkipped())
        return;
    for (uint16_t m = 0; m < mixers && m < 4; ++m) {
        for (const ControlRow& row : kControlRows) {
            SCOPED_TRACE(::testing::Message() << "mixer " << m << ": " << row.what);
            // Writing the whole register before each row also wipes the previous row's setting, so
            // the rows do not depend on their order.
            Poke(kControl[m], 0x1800);  // video limiting bits of register 9 and others stay
            ASSERT_TRUE(row.set(*card, m));
            // Nothing outside the row's own mask may change, which fails for a setter that
            // overwrites the register or shifts its value wrongly.
            EXPECT_EQ(Peek(kControl[m]) & ~row.mask, 0x1800u);
            // The shift is the position of the mask's lowest set bit: 0x300000 gives 20, so a
            // stored 0x100000 compares as 1.
            EXPECT_EQ(Field(kControl[m], row.mask, __builtin_ctz(row.mask)), row.field);
            EXPECT_TRUE(row.readsBack(*card, m));
        }
    }
    // Read-only status bits.
    Poke(9, 0x4000000);
    bool inSync = false, rgb = false;
    ASSERT_TRUE(card->GetMixerSyncStatus(0, inSync));
    ASSERT_TRUE(card->MixerHasRGBModeSupport(0, rgb));
    EXPECT_TRUE(inSync);
    EXPECT_TRUE(rgb);
    Poke(9, 0x8000000);
    ASSERT_TRUE(card->GetMixerSyncStatus(0, inSync));
    EXPECT_FALSE(inSync);
}

TEST_F(MixerTest, MatteColourAndCoefficientWithTheirLogLines)
{
    OpenWithMixers(1);
    if (IsSkipped())
        return;
    ZUKDebugCapture capture;
    // The pixel's members are ordered with luma in the middle, so 940 is y. It is stored less 64:
    // 876 is 0x36C, and shifted to bit 10 it makes 0xDB000. The chroma values go in unchanged at
    // bits 0 and 20, 0x200 and 0x20000000, for 0x200DB200 in total.
    ASSERT_TRUE(card->SetMixerMatteColor(0, YCbCr10BitPixel{512, 940, 512}));
    EXPECT_EQ(Peek(13), 0x200DB200u);
    EXPECT_TRUE(capture.Contains("::SetMixerMatteColor: '" + card->GetDisplayName() +
                                 "' Mixer1: set to YCbCr=876|512|512:36C|200|200, write 0x200DB200 into reg 13"));
    YCbCr10BitPixel back{0, 0, 0};
    ASSERT_TRUE(card->GetMixerMatteColor(0, back));
    EXPECT_EQ(back.y, 940);
    EXPECT_EQ(back.cb, 512);
    // A luma of 40 would go negative after subtracting 64 and is held at 0. The getter adds the 64
    // back, so the round trip gives 64, not 40.
    ASSERT_TRUE(card->SetMixerMatteColor(0, YCbCr10BitPixel{1, 40, 2}));
    EXPECT_EQ(Field(13, 0xFFC00, 10), 0u);
    ASSERT_TRUE(card->GetMixerMatteColor(0, back));
    EXPECT_EQ(back.y, 64) << "a luma below 64 reads back as 64";

    ASSERT_TRUE(card->SetMixerCoefficient(0, 0x10000));
    EXPECT_EQ(Peek(11), 0x10000u);
    // Log lines count mixers from 1, the calls from 0: index 0 appears as Mixer1, and index 1 as
    // Mixer2 below.
    EXPECT_TRUE(capture.Contains("Mixer1: mixCoeff=0x00010000"));
    uint32_t coefficient = 0;
    ASSERT_TRUE(card->GetMixerCoefficient(0, coefficient));
    EXPECT_EQ(coefficient, 0x10000u);
    ASSERT_TRUE(card->SetMixerMode(0, KDR7MIXERMODE_SPLIT));
    EXPECT_TRUE(capture.Contains("Mixer1: mode=KDR7MIXERMODE_SPLIT"));
    ASSERT_TRUE(card->SetMixerFGInputControl(0, KDR7MIXERINPUTCONTROL_SHAPED));
    EXPECT_TRUE(capture.Contains("Mixer1: FG input ctrl=KDR7MIXERINPUTCONTROL_SHAPED"));
    if (mixers >= 2) {
        // The bit is set first so that switching to the background has something to clear.
        Poke(247, 0x2000);
        ASSERT_TRUE(card->SetMixerVancOutputFromForeground(1, false));
        EXPECT_TRUE(capture.Contains("' Mixer2: Vanc from BG"));
        EXPECT_EQ(Field(247, 0x2000, 13), 0u);
    }
}

// A mixer the model lacks: false, no register access, no log line; presets stay.
TEST_F(MixerTest, MissingMixerIsRefusedQuietly)
{
    OpenWithMixers(1);
    if (IsSkipped())
        return;
    ZUKDebugCapture capture;
    // Taken after opening the card, whose own register traffic must not count.
    const auto before = sim->Counters(0);
    EXPECT_FALSE(card->SetMixerMode(mixers, KDR7MIXERMODE_MIX));
    EXPECT_FALSE(card->SetMixerCoefficient(4, 1));
    // Starts as a valid mode to show that the getter overwrites its output with INVALID even when
    // it refuses the mixer. The input control and the matte below follow the same pattern.
    KDR7MixerKeyerMode mode = KDR7MIXERMODE_MIX;
    EXPECT_FALSE(card->GetMixerMode(mixers, mode));
    EXPECT_EQ(mode, KDR7MIXERMODE_INVALID);
    KDR7MixerKeyerInputControl control = KDR7MIXERINPUTCONTROL_SHAPED;
    EXPECT_FALSE(card->GetMixerBGInputControl(mixers, control));
    EXPECT_EQ(control, KDR7MIXERINPUTCONTROL_INVALID);
    YCbCr10BitPixel matte{1, 2, 3};
    EXPECT_FALSE(card->GetMixerMatteColor(mixers, matte));
    EXPECT_EQ(matte.y, 0);
    const auto after = sim->Counters(0);
    EXPECT_EQ(after.registerWrites, before.registerWrites);
    EXPECT_EQ(after.registerReads, before.registerReads) << "the mixer check reads no register";
    EXPECT_FALSE(capture.Contains("Mixer"));
    // A valid mixer's getter is its one register read.
    ASSERT_TRUE(card->GetMixerMode(0, mode));
    // Exactly one more read than before: checking the mixer number must not cost a register access
    // even when the number is good.
    EXPECT_EQ(sim->Counters(0).registerReads, after.registerReads + 1);
    // A failed read keeps the preset.
    sim->FailRegisterRead(0, 9, 1);
    EXPECT_FALSE(card->GetMixerMode(0, mode));
    EXPECT_EQ(mode, KDR7MIXERMODE_INVALID);
}
