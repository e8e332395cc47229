// Colour-space converters on the simulated card: single fields, custom
// coefficients in both forms, the method of enhanced converters.
#include <cstring>

#include "cardfixture.h"

namespace {

// Checks the colour-space converter settings against raw register words, over channels that keep
// ten coefficients in five consecutive registers, two per register. The top bits of the first two
// registers also hold the single settings, so a coefficient write must leave those bits alone.
// Coefficients builds the test records, Same compares them, and OpenWithConverters chooses a model
// with standard or enhanced converters and must come first. Enhanced models keep the method in
// separate registers, where one channel can decide for a group of four.
const uint32_t kCoeffRegs[8] = {142, 147, 291, 296, 347, 460, 465, 470};  // coefficients 1-2 per channel

// Fills ten different values from one seed, so swapped coefficients are noticed. With seed 0x100
// and mask 0x7FF the first three are 0x100, 0x4A5 and 0x04A, the last one being 0x84A with its
// high bit cut off.
ColorSpaceConverterCustomCoefficients Coefficients(uint32_t seed, uint32_t mask)
{
    ColorSpaceConverterCustomCoefficients c;
    uint32_t* f[10] = {&c.Coefficient1, &c.Coefficient2, &c.Coefficient3, &c.Coefficient4, &c.Coefficient5,
                       &c.Coefficient6, &c.Coefficient7, &c.Coefficient8, &c.Coefficient9, &c.Coefficient10};
    for (uint32_t i = 0; i < 10; ++i)
        *f[i] = (seed + i * 0x3A5) & mask;
    return c;
}

// Compares raw bytes, which works only while the record has no padding.
bool Same(const ColorSpaceConverterCustomCoefficients& a, const ColorSpaceConverterCustomCoefficients& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

class CscTest : public CardTest {
   protected:
    // A skip returns only from this helper, not from the test that called it, so the caller must
    // check IsSkipped and return before it touches card.
    void OpenWithConverters(bool enhanced)
    {
        const KDR7DeviceID id = FindModel([enhanced](KDR7DeviceID m) {
            return KDR7DeviceGetNumCSCs(m) >= 8 && KDR7DeviceCanDoEnhancedCSC(m) == enhanced;
        });
        if (id == DEVICE_ID_NOTFOUND)
            GTEST_SKIP() << "no model with eight " << (enhanced ? "enhanced" : "standard") << " converters";
        OpenAs(id);
    }
};

}  // namespace

// Both coefficient forms round-trip over their whole code range on every
// channel's registers, and the 13-bit odd coefficient is stored split.
TEST_F(CscTest, CustomCoefficientsRoundTripOverTheWholeRange)
{
    OpenWithConverters(false);
    if (IsSkipped())
        return;
    for (KDR7Channel ch : {KDR7_CHANNEL1, KDR7_CHANNEL5, KDR7_CHANNEL8}) {
        // Channel 1 walks all 8192 codes, while the other two move in steps of 97 and so check a
        // sample of 85 codes each.
        for (uint32_t code = 0; code <= 0x1FFF; code += (ch == KDR7_CHANNEL1 ? 1 : 97)) {
            const auto in = Coefficients(code, 0x1FFF);
            ASSERT_TRUE(card->SetColorSpaceCustomCoefficients12Bit(in, ch));
            ColorSpaceConverterCustomCoefficients out;
            ASSERT_TRUE(card->GetColorSpaceCustomCoefficients12Bit(out, ch));
            ASSERT_TRUE(Same(in, out)) << "13-bit code " << code << " channel " << ch;
            if (code > 0x7FF)
                continue;
            const auto in11 = Coefficients(code, 0x7FF);
            ASSERT_TRUE(card->SetColorSpaceCustomCoefficients(in11, ch));
            ASSERT_TRUE(card->GetColorSpaceCustomCoefficients(out, ch));
            ASSERT_TRUE(Same(in11, out)) << "11-bit code " << code << " channel " << ch;
        }
    }
    ColorSpaceConverterCustomCoefficients c;
    c.Coefficient1 = 0x1235;
    c.Coefficient2 = 0x1235;
    ASSERT_TRUE(card->SetColorSpaceCustomCoefficients12Bit(c, KDR7_CHANNEL1));
    // The split puts the upper 11 bits at the bottom and the lower two at bits 11 and 12: 0x1235
    // gives 0x48D and 1, so the field reads 0x48D | 0x800 = 0xC8D. The even coefficient is stored
    // whole from bit 14.
    EXPECT_EQ(Field(142, 0x1FFF, 0), 0xC8Du);
    EXPECT_EQ(Field(142, 0x7FFC000, 14), 0x1235u);
    // 11-bit form: bits beyond the field are dropped, the control bits above stay.
    Poke(142, 0xF0000000);
    c.Coefficient1 = 0x0FFF;
    c.Coefficient2 = 0;
    ASSERT_TRUE(card->SetColorSpaceCustomCoefficients(c, KDR7_CHANNEL1));
    EXPECT_EQ(Peek(142), 0xF00007FFu);
}

// A refused write stops the coefficient write: earlier pairs are new, later ones old.
TEST_F(CscTest, CoefficientWriteStopsAtTheFirstFailure)
{
    OpenWithConverters(false);
    if (IsSkipped())
        return;
    const auto before = Coefficients(0x100, 0x7FF);
    ASSERT_TRUE(card->SetColorSpaceCustomCoefficients(before, KDR7_CHANNEL2));
    const auto after = Coefficients(0x222, 0x7FF);
    sim->FailRegisterWrite(0, 149, 1);  // channel 2, coefficients 5-6
    EXPECT_FALSE(card->SetColorSpaceCustomCoefficients(after, KDR7_CHANNEL2));
    ColorSpaceConverterCustomCoefficients out;
    ASSERT_TRUE(card->GetColorSpaceCustomCoefficients(out, KDR7_CHANNEL2));
    // Coefficients 3 and 4 sit in register 148, written before the refused 149, and there is no
    // rollback, so the card is left with a mix.
    EXPECT_EQ(out.Coefficient4, after.Coefficient4);
    EXPECT_EQ(out.Coefficient5, before.Coefficient5);
    EXPECT_EQ(out.Coefficient10, before.Coefficient10);
    // Register 150 holds coefficients 7 and 8, so coefficient 9, kept one register later, must not
    // have been stored in the caller's record.
    sim->FailRegisterRead(0, 150, 1);
    ColorSpaceConverterCustomCoefficients kept;
    kept.Coefficient9 = 77;
    EXPECT_FALSE(card->GetColorSpaceCustomCoefficients12Bit(kept, KDR7_CHANNEL2));
    EXPECT_EQ(kept.Coefficient9, 77u);
}

// The single-bit fields as a table of register effects.
TEST_F(CscTest, SingleFieldsAsRegisterEffects)
{
    OpenWithConverters(false);
    if (IsSkipped())
        return;
    for (KDR7Channel ch : {KDR7_CHANNEL1, KDR7_CHANNEL4, KDR7_CHANNEL8}) {
        SCOPED_TRACE(::testing::Message() << "channel " << ch);
        // The channel value is used as a zero-based index, and coefficients 3 and 4 sit in the
        // register right after 1 and 2.
        const uint32_t reg12 = kCoeffRegs[ch], reg34 = kCoeffRegs[ch] + 1;
        Poke(reg12, 0);
        Poke(reg34, 0);
        ASSERT_TRUE(card->SetColorSpaceMatrixSelect(KDR7_Rec601Matrix, ch));
        EXPECT_EQ(Peek(reg12), 0x40000000u);
        ASSERT_TRUE(card->SetColorSpaceUseCustomCoefficient(1, ch));
        ASSERT_TRUE(card->SetColorSpaceMakeAlphaFromKey(true, ch));
        EXPECT_EQ(Peek(reg12), 0xE0000000u);
        ASSERT_TRUE(card->SetColorSpaceRGBBlackRange(KDR7_CSC_RGB_RANGE_SMPTE, ch));
        EXPECT_EQ(Peek(reg34), 0x80000000u);
        EXPECT_FALSE(card->SetColorSpaceRGBBlackRange(KDR7_CSC_RGB_RANGE_INVALID, ch));
        EXPECT_EQ(Peek(reg34), 0x80000000u);

        KDR7ColorSpaceMatrixType matrix = KDR7_Rec709Matrix;
        uint32_t use = 0, alpha = 0;
        KDR7_CSC_RGB_Range range = KDR7_CSC_RGB_RANGE_FULL;
        ASSERT_TRUE(card->GetColorSpaceMatrixSelect(matrix, ch));
        ASSERT_TRUE(card->GetColorSpaceUseCustomCoefficient(use, ch));
        ASSERT_TRUE(card->GetColorSpaceMakeAlphaFromKey(alpha, ch));
        ASSERT_TRUE(card->GetColorSpaceRGBBlackRange(range, ch));
        EXPECT_EQ(matrix, KDR7_Rec601Matrix);
        EXPECT_EQ(use, 1u);
        EXPECT_EQ(alpha, 1u);
        EXPECT_EQ(range, KDR7_CSC_RGB_RANGE_SMPTE);

        bool failed = true;
        ASSERT_TRUE(card->GetColorSpaceVideoKeySyncFail(failed, ch));
        EXPECT_FALSE(failed);
        Poke(reg12, 0x10000000);
        ASSERT_TRUE(card->GetColorSpaceVideoKeySyncFail(failed, ch));
        EXPECT_TRUE(failed);
    }
    // An invalid channel touches nothing and reports the invalid values.
    const auto writes = sim->Counters(0).registerWrites;
    EXPECT_FALSE(card->SetColorSpaceMatrixSelect(KDR7_Rec709Matrix, KDR7_CHANNEL_INVALID));
    KDR7_CSC_RGB_Range range = KDR7_CSC_RGB_RANGE_FULL;
    EXPECT_FALSE(card->GetColorSpaceRGBBlackRange(range, KDR7_CHANNEL_INVALID));
    EXPECT_EQ(range, KDR7_CSC_RGB_RANGE_INVALID);
    // False is also the healthy answer, so only the return value tells a bad channel from a
    // converter in sync.
    bool failed = true;
    EXPECT_FALSE(card->GetColorSpaceVideoKeySyncFail(failed, KDR7_CHANNEL_INVALID));
    EXPECT_FALSE(failed);
    EXPECT_EQ(sim->Counters(0).registerWrites, writes);
}

TEST_F(CscTest, EnhancedMethodPerChannelAndPerGroup)
{
    OpenWithConverters(true);
    if (IsSkipped())
        return;
    const auto writes = sim->Counters(0).registerWrites;
    // The group method is taken through channel 1, the first of its group, and refused through
    // channel 2; "none" is not a method that can be set.
    EXPECT_FALSE(card->SetColorSpaceMethod(KDR7_CSC_METHOD_ENHANCED_GROUP4, KDR7_CHANNEL2));
    EXPECT_FALSE(card->SetColorSpaceMethod(KDR7_CSC_METHOD_NONE, KDR7_CHANNEL1));
    EXPECT_EQ(sim->Counters(0).registerWrites, writes);

    ASSERT_TRUE(card->SetColorSpaceMethod(KDR7_CSC_METHOD_ENHANCED, KDR7_CHANNEL3));
    // Channel registers lie 64 apart: 5120 for channel 1, 5248 for channel 3, 5376 for channel 5.
    // Bits 28 and 29 hold 2 for enhanced, 3 for the group and 0 for standard.
    EXPECT_EQ(Peek(5248), 0x20000000u);
    EXPECT_EQ(card->GetColorSpaceMethod(KDR7_CHANNEL3), KDR7_CSC_METHOD_ENHANCED);
    EXPECT_EQ(card->GetColorSpaceMethod(KDR7_CHANNEL2), KDR7_CSC_METHOD_STANDARD);
    ASSERT_TRUE(card->SetColorSpaceMethod(KDR7_CSC_METHOD_ENHANCED_GROUP4, KDR7_CHANNEL1));
    EXPECT_EQ(Field(5120, 0x30000000, 0), 0x30000000u);
    // The group value in channel 1's register decides for channels 1 to 4: channel 3 now reports
    // the group although its own register was set to enhanced above.
    for (KDR7Channel ch : {KDR7_CHANNEL1, KDR7_CHANNEL2, KDR7_CHANNEL3, KDR7_CHANNEL4})
        EXPECT_EQ(card->GetColorSpaceMethod(ch), KDR7_CSC_METHOD_ENHANCED_GROUP4) << ch;
    EXPECT_EQ(card->GetColorSpaceMethod(KDR7_CHANNEL5), KDR7_CSC_METHOD_STANDARD);
    ASSERT_TRUE(card->SetColorSpaceMethod(KDR7_CSC_METHOD_STANDARD, KDR7_CHANNEL1));
    EXPECT_EQ(Field(5120, 0x30000000, 0), 0u);

    // A refused write is reported, and a failed read leaves "standard".
    sim->FailRegisterWrite(0, 5376, 1);
    EXPECT_FALSE(card->SetColorSpaceMethod(KDR7_CSC_METHOD_ENHANCED, KDR7_CHANNEL5));
    sim->FailRegisterRead(0, 5376, 1);
    KDR7ColorSpaceMethod method = KDR7_CSC_METHOD_NONE;
    // Channel 6 fails on the register of channel 5, because the first channel of its group of four
    // is consulted too.
    EXPECT_FALSE(card->GetColorSpaceMethod(method, KDR7_CHANNEL6));
    EXPECT_EQ(method, KDR7_CSC_METHOD_STANDARD);
}

TEST_F(CscTest, StandardAndAbsentConverters)
{
    OpenWithConverters(false);
    if (IsSkipped())
        return;
    const auto writes = sim->Counters(0).registerWrites;
    // A standard converter has no method to store, so asking for standard succeeds without a
    // write.
    EXPECT_TRUE(card->SetColorSpaceMethod(KDR7_CSC_METHOD_STANDARD, KDR7_CHANNEL1));
    EXPECT_FALSE(card->SetColorSpaceMethod(KDR7_CSC_METHOD_ENHANCED, KDR7_CHANNEL1));
    EXPECT_EQ(sim->Counters(0).registerWrites, writes);
    KDR7ColorSpaceMethod method = KDR7_CSC_METHOD_NONE;
    EXPECT_TRUE(card->GetColorSpaceMethod(method, KDR7_CHANNEL2));
    EXPECT_EQ(method, KDR7_CSC_METHOD_STANDARD);
    EXPECT_EQ(card->GetColorSpaceMethod(KDR7_CHANNEL_INVALID), KDR7_CSC_METHOD_NONE);

    const KDR7DeviceID none = FindModel([](KDR7DeviceID m) { return KDR7DeviceGetNumCSCs(m) == 0; });
    if (none == DEVICE_ID_NOTFOUND)
        return;
    card.reset();
    OpenAs(none);
    EXPECT_EQ(card->GetColorSpaceMethod(KDR7_CHANNEL1), KDR7_CSC_METHOD_NONE);
    method = KDR7_CSC_METHOD_ENHANCED;
    EXPECT_FALSE(card->GetColorSpaceMethod(method, KDR7_CHANNEL1));
    EXPECT_EQ(method, KDR7_CSC_METHOD_NONE);
    // Without a converter even the standard method is refused, unlike on the model above.
    EXPECT_FALSE(card->SetColorSpaceMethod(KDR7_CSC_METHOD_STANDARD, KDR7_CHANNEL1));
}
