// Golden texts of the interrupt, status and input-status decoders.
#include "kdr7enumstrings.h"
#include "regdecode_support.h"

using namespace regdecode;

namespace {

// Expected rate names come from the SDK's own enum-to-string function, so the tests pin which rate
// number a decoder extracts from the register, not how that rate is spelled.
std::string Rate(uint32_t v)
{
    return KDR7FrameRateToString(static_cast<KDR7FrameRate>(v), true);
}

}  // namespace

TEST(GoldenStatus, VerticalInterruptControl)
{
    // Bit 7 alone must turn on the UART Tx enable and leave the Rx enable and clear lines off.
    // Indexes count lines of text, not register bits: bit 7 shows up at index 6.
    const std::vector<std::string> lines = SplitLines(Decode(20, 1u << 7));
    // ASSERT ends the test on a wrong count; EXPECT would go on and index past the end of a
    // shorter vector.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[6], "UART Tx Interrupt EnableY");
    EXPECT_EQ(lines[7], "UART Rx Interrupt EnableN");
    EXPECT_EQ(lines[8], "UART Rx Interrupt ClearInactive");
    EXPECT_EQ(lines[0], "Output 1 Vertical Enable: N");
    EXPECT_EQ(lines[22], "Output 1 Vertical Clear: Inactive");
    const std::vector<std::string> all = SplitLines(Decode(20, 0xFFFFFFFF));
    EXPECT_EQ(all[13], "Output 4 Vertical Clear: Active");
    EXPECT_EQ(all[19], "Audio Out Wrap Interrupt ClearActive");
    EXPECT_EQ(all[20], "Input 2 Vertical Clear: Active");

    // Enables are listed upwards from Input 3 to Output 8, clears back down from Output 8 to Input
    // 3. Five bits are set, so exactly five lines read Y or Active: three enables and two clears.
    EXPECT_EQ(Decode(266, (1u << 1) | (1u << 11) | (1u << 12) | (1u << 16) | (1u << 30)),
              "Input 3 Vertical Enable: Y\nInput 4 Vertical Enable: N\nInput 5 Vertical Enable: N\n"
              "Input 6 Vertical Enable: N\nInput 7 Vertical Enable: N\nInput 8 Vertical Enable: Y\n"
              "Output 5 Vertical Enable: Y\nOutput 6 Vertical Enable: N\nOutput 7 Vertical Enable: N\n"
              "Output 8 Vertical Enable: N\nOutput 8 Vertical Clear: Active\nOutput 7 Vertical Clear: Inactive\n"
              "Output 6 Vertical Clear: Inactive\nOutput 5 Vertical Clear: Inactive\n"
              "Input 8 Vertical Clear: Inactive\nInput 7 Vertical Clear: Inactive\nInput 6 Vertical Clear: Inactive\n"
              "Input 5 Vertical Clear: Inactive\nInput 4 Vertical Clear: Inactive\nInput 3 Vertical Clear: Active");
}

TEST(GoldenStatus, StatusLinesFollowTheModel)
{
    // Models are picked by capability because the number of lines depends on it: outputs beyond
    // the second, serial ports and LTC inputs add lines, 19 on this model against 30 on the larger
    // one.
    const KDR7DeviceID small = Model([](KDR7DeviceID id) {
        return KDR7DeviceGetNumVideoOutputs(id) <= 2 && KDR7DeviceGetNumSerialPorts(id) == 0 &&
               KDR7DeviceGetNumLTCInputs(id) == 0;
    });
    const KDR7DeviceID big = Model([](KDR7DeviceID id) {
        return KDR7DeviceGetNumVideoOutputs(id) > 2 && KDR7DeviceGetNumSerialPorts(id) > 1 &&
               KDR7DeviceGetNumLTCInputs(id) != 0;
    });
    EXPECT_EQ(SplitLines(Decode(21, 0, small)).size(), 19u);
    // The three bits surface as three lines: Input 1's vertical blank, its field ID and LTC In 1
    // Present. The last one is found at index 26 only on a model that also prints the extra output
    // and UART lines before it.
    const std::vector<std::string> lines = SplitLines(Decode(21, (1u << 20) | (1u << 21) | (1u << 17), big));
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], "Input 1 Vertical Blank: Active");
    EXPECT_EQ(lines[1], "Input 1 Field ID: 1");
    EXPECT_EQ(lines[2], "Input 1 Vertical Interrupt: Inactive");
    EXPECT_EQ(lines[12], "Output 3 Vertical Blank: Inactive");
    EXPECT_EQ(lines[25], "Uart 2 Tx Interrupt: Inactive");
    EXPECT_EQ(lines[26], "LTC In 1 Present: Y");
    EXPECT_EQ(lines[29], "Audio 50Hz Interrupt: Inactive");

    // No model is passed, so DEVICE_ID_NOTFOUND applies and this register still prints all 32
    // lines. The four set bits account for the lines at 15, 16, 29 and 30.
    const std::vector<std::string> status2 = SplitLines(Decode(265, (1u << 10) | (1u << 11) | (1u << 22) | 1u));
    ASSERT_EQ(status2.size(), 32u);
    EXPECT_EQ(status2[15], "Input 8 Vertical Blank: Active");
    EXPECT_EQ(status2[16], "Input 8 Field ID: 1");
    EXPECT_EQ(status2[29], "Output 8 Vertical Interrupt: Active");
    EXPECT_EQ(status2[30], "HDMI In Hot-Plug Detect Interrupt: Active");
    EXPECT_EQ(status2[31], "HDMI In Chip Interrupt: Inactive");
}

TEST(GoldenStatus, InputStatus)
{
    // Input 1: rate 3 with bit 28 (11), 2K x 1556, progressive. Input 2: rate
    // 1, geometry 6 (reserved). Reference: rate 5, geometry 7 (invalid).
    const uint32_t value = 3u | (1u << 28) | (1u << 4) | (1u << 30) | (1u << 7) | (1u << 8) | (6u << 12) |
                           (5u << 16) | (7u << 20) | (1u << 24);
    // Bit 28 adds 8 to Input 1's three-bit rate, 3 + 8 = 11, and bit 30 likewise extends its
    // geometry field, which holds 1. The AES bits are inverted: bit 24 set makes channels 1-2
    // Invalid, while the clear bits read Valid.
    EXPECT_EQ(Decode(22, value), "Input 1 Frame Rate: " + Rate(11) +
                                     "\nInput 1 Geometry: 2K x 1556\nInput 1 Scan Mode: Progressive\n"
                                     "Input 2 Frame Rate: " +
                                     Rate(1) +
                                     "\nInput 2 Geometry: Reserved\nInput 2 Scan Mode: Interlaced\n"
                                     "Reference Frame Rate: " +
                                     Rate(5) +
                                     "\nReference Geometry: Invalid\nReference Scan Mode: Interlaced\n"
                                     "AES Channel 1-2: Invalid\nAES Channel 3-4: Valid\nAES Channel 5-6: Valid\n"
                                     "AES Channel 7-8: Valid");
    // Bit 31 is the high geometry bit of Input 2, so field value 3 no longer selects an ordinary
    // name and prints Invalid HI. The reference takes its 4 from bits 20 up. Each source has three
    // lines, which puts the two geometries at indexes 4 and 7.
    const std::vector<std::string> high = SplitLines(Decode(22, (3u << 12) | (1u << 31) | (4u << 20)));
    EXPECT_EQ(high[4], "Input 2 Geometry: Invalid HI");
    EXPECT_EQ(high[7], "Reference Geometry: KDR7_SG_1125");

    // Unlike register 22, this one prints the scan mode first, then rate and geometry. Input 4
    // reaches 2K x 1556 through low geometry bit 12 plus high bit 31; Input 3 has no geometry bit
    // set and reads Unknown.
    EXPECT_EQ(Decode(288, (1u << 7) | 2u | (1u << 12) | (1u << 31)),
              "Input 3 Scan Mode: Progressive\nInput 3 Frame Rate: " + Rate(2) +
                  "\nInput 3 Geometry: Unknown\nInput 4 Scan Mode: Interlaced\nInput 4 Frame Rate: " + Rate(0) +
                  "\nInput 4 Geometry: 2K x 1556");
    EXPECT_EQ(SplitLines(Decode(458, 0))[0], "Input 5 Scan Mode: Interlaced");
    // With three lines per input, index 3 is the first line of the register's second input.
    EXPECT_EQ(SplitLines(Decode(459, 0))[3], "Input 8 Scan Mode: Interlaced");
    // Called directly with a register number other than the three above, the decoder labels its
    // first input as 7, the same as for register 459.
    EXPECT_EQ(SplitLines(DecodeWith(KDR7RegDecoder::SDIInputStatus2Reg, 300, 0))[0], "Input 7 Scan Mode: Interlaced");
}

TEST(GoldenStatus, SDIInputLinks)
{
    const KDR7DeviceID twoInputs = Model([](KDR7DeviceID id) { return KDR7DeviceGetNumVideoInputs(id) == 2; });
    // All bits are set so that the empty text can only come from the model having no inputs beyond
    // the second, not from a zero value.
    EXPECT_EQ(Decode(287, 0xFFFFFFFF, twoInputs), "");
    // The direct call is needed here: through the database, register 233 decodes as LTC text, as
    // the ReferenceSelectAndLTC test shows.
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::SDIInputStatusReg, 233, 0xFFFFFFFF, twoInputs), "");

    const KDR7DeviceID plain = Model([](KDR7DeviceID id) {
        return KDR7DeviceGetNumVideoInputs(id) >= 1 && !KDR7DeviceCanDo12GSDI(id) &&
               !KDR7DeviceCanDo3GLevelConversion(id) && !KDR7DeviceCanDo425Mux(id);
    });
    // Bits 6 and 7 of each input's byte are the 6G and 12G flags. A model without 12G support does
    // not name them, yet they still suppress the 1.5G text, which is printed only when no speed
    // bit is set, so the speed stays blank.
    EXPECT_EQ(Decode(232, 0x0000C000 | 0x00C0, plain),
              "SDI In 1 Link Speed:\nSDI In 1 SMPTE Level B: N\nSDI In 1 Link A VPID Valid: N\n"
              "SDI In 1 Link B VPID Valid: N\nSDI In 1 3Gb-to-3Ga Conversion: n/a\n"
              "SDI In 2 Link Speed:\nSDI In 2 SMPTE Level B: N\nSDI In 2 Link A VPID Valid: N\n"
              "SDI In 2 Link B VPID Valid: N\nSDI In 2 3Gb-to-3Ga Conversion: n/a");
    EXPECT_EQ(SplitLines(Decode(232, 0, plain))[0], "SDI In 1 Link Speed: 1.5G");

    const KDR7DeviceID fast = Model([](KDR7DeviceID id) {
        return KDR7DeviceGetNumVideoInputs(id) >= 2 && KDR7DeviceCanDo12GSDI(id);
    });
    // Each input has its own byte. 0xC1 gives Input 1 bits 0, 6 and 7, hence 3G 6G 12G. 0x37 gives
    // Input 2 bit 0 for 3G and bit 2 for the conversion, while bits 1, 4 and 5 cover Level B and
    // the two VPID flags.
    const std::vector<std::string> lines = SplitLines(Decode(232, 0x000000C1 | (0x37u << 8), fast));
    // Only a minimum is checked, because the model found may have multiplexer sync lines after the
    // ten input lines.
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "SDI In 1 Link Speed: 3G 6G 12G");
    EXPECT_EQ(lines[5], "SDI In 2 Link Speed: 3G");
    EXPECT_EQ(lines[6], "SDI In 2 SMPTE Level B: Y");
    EXPECT_EQ(lines[7], "SDI In 2 Link A VPID Valid: Y");
    EXPECT_EQ(lines[8], "SDI In 2 Link B VPID Valid: Y");
    // The model was chosen for 12G alone, so whether it can convert levels is asked here; without
    // that ability the line reads n/a even though bit 2 is set.
    EXPECT_EQ(lines[9], KDR7DeviceCanDo3GLevelConversion(fast) ? "SDI In 2 3Gb-to-3Ga Conversion: Enabled"
                                                               : "SDI In 2 3Gb-to-3Ga Conversion: n/a");
    const KDR7DeviceID eight = Model([](KDR7DeviceID id) {
        return KDR7DeviceGetNumVideoInputs(id) > 4 && KDR7DeviceCanDo3GLevelConversion(id) && !KDR7DeviceCanDo12GSDI(id);
    });
    // Byte 0 is 0x04: conversion on, no speed bit, so Input 5 reads 1.5G. Byte 3 is 0x85: 3G and
    // conversion for Input 8, with bit 7 not shown because this model lacks 12G. Four inputs of
    // five lines make 20.
    const std::vector<std::string> upper = SplitLines(Decode(457, 0x85000004, eight));
    ASSERT_EQ(upper.size(), 20u);
    EXPECT_EQ(upper[0], "SDI In 5 Link Speed: 1.5G");
    EXPECT_EQ(upper[4], "SDI In 5 3Gb-to-3Ga Conversion: Enabled");
    EXPECT_EQ(upper[10], "SDI In 7 Link Speed: 1.5G");
    EXPECT_EQ(upper[15], "SDI In 8 Link Speed: 3G");
    EXPECT_EQ(upper[19], "SDI In 8 3Gb-to-3Ga Conversion: Enabled");
    EXPECT_EQ(Decode(457, 0, Model([](KDR7DeviceID id) { return KDR7DeviceGetNumVideoInputs(id) == 4; })), "");

    // The two-sample-interleave multiplexers' sync lines, on register 232 only.
    const KDR7DeviceID tsi = Model(KDR7DeviceCanDo425Mux);
    // Ten lines for two inputs come first, so the multiplexers start at index 10. Bit 17 fails the
    // second one only.
    const std::vector<std::string> tsiLines = SplitLines(Decode(232, 1u << 17, tsi));
    ASSERT_EQ(tsiLines.size(), 14u);
    EXPECT_EQ(tsiLines[10], "TsiMux1 Sync Fail: OK");
    EXPECT_EQ(tsiLines[11], "TsiMux2 Sync Fail: FAILED");
    EXPECT_EQ(tsiLines[13], "TsiMux4 Sync Fail: OK");
    // Register 287 prints nothing on a two-input model, so the check runs only with more inputs.
    // Ten lines even with all bits set show that no sync lines are added here.
    if (KDR7DeviceGetNumVideoInputs(tsi) > 2) {
        EXPECT_EQ(SplitLines(Decode(287, 0xFFFFFFFF, tsi)).size(), 10u);
    }
}

TEST(GoldenStatus, ReferenceSelectAndLTC)
{
    // In register 95, 0x7F0 sets bits 4 to 10, one for each of the seven lines, and the zero row
    // gives their opposite texts. In register 233 the LTC 1 input timing starts at bit 1, so 5 <<
    // 1 reads back as 5, and the output timings start at bits 16 and 20.
    ExpectGolden({
        {95, 0x7F0, DEVICE_ID_NOTFOUND,
         "BNC Select(Ulq): LTCIn1\nRef BNC (Sabrel): Enabled\nLTC Present (also Reg 21): Y\nLTC Emb Out Enable: Y\n"
         "LTC Emb In Enable: Y\nLTC Emb In Received: Y\nLTC BNC Out Source: E-E"},
        {95, 0, DEVICE_ID_NOTFOUND,
         "BNC Select(Ulq): Ref\nRef BNC (Sabrel): Disabled\nLTC Present (also Reg 21): N\nLTC Emb Out Enable: N\n"
         "LTC Emb In Enable: N\nLTC Emb In Received: N\nLTC BNC Out Source: Reg112/113"},
        {233, (5u << 1) | 1u | (1u << 5) | (7u << 16) | (2u << 20), DEVICE_ID_NOTFOUND,
         "LTC 1 Input Present: Y\nLTC 1 Input FB Timing Select): 0x05 (5)\nLTC 1 Bypass: Disabled\n"
         "LTC 1 Bypass Select: 1\nLTC 2 Input Present: N\nLTC 2 Input FB Timing Select): 0x00 (0)\n"
         "LTC 2 Bypass: Disabled\nLTC 2 Bypass Select: 0\nLTC 1 Output FB Timing Select): 0x07 (7)\n"
         "LTC 2 Output FB Timing Select): 0x02 (2)"},
    });
}
