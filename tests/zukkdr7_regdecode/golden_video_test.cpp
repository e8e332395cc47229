// Golden texts of the mixer/keyer, colour-space converter and LUT decoders.
#include "regdecode_support.h"

using namespace regdecode;

TEST(GoldenMixer, VideoProcessorSplitAndMatte)
{
    // The zero row pins the text of every field at 0. In the second row the split standard
    // occupies bits 28 to 30, and its value 7 has no name, so the number itself is printed between
    // question marks.
    ExpectGolden({
        {9, 0, DEVICE_ID_NOTFOUND,
         "Mode: Full Raster\nFG Control: Full Raster\nBG Control: Full Raster\nVANC Pass-Thru: Foreground\n"
         "FG Matte: Disabled\nBG Matte: Disabled\nInput Sync: in sync\nLimiting: Legal SDI\nSplit Video Std: 1080i"},
        {247, (2u << 24) | (1u << 20) | (3u << 22) | (1u << 13) | (3u << 18) | (1u << 27) | (3u << 11) | 0x70000000,
         DEVICE_ID_NOTFOUND,
         "Mode: Unshaped\nFG Control: Shaped\nBG Control: Shaped\nVANC Pass-Thru: Background\nFG Matte: Enabled\n"
         "BG Matte: Enabled\nInput Sync: not in sync\nLimiting: Off\nSplit Video Std: ?7?"},
    });
    // Bit 12 is the upper bit of the two-bit limiting field at bit 11, so the field holds 2. With
    // 0 for Legal SDI and 3 for Off above, this covers the third name.
    EXPECT_EQ(SplitLines(Decode(485, 0x40001000))[7], "Limiting: Legal Broadcast");
    EXPECT_EQ(SplitLines(Decode(488, 0x40000000))[8], "Split Video Std: 1080p");
    // Each half is printed as two numbers, the value with its low three bits cleared and those
    // three bits alone. Bit 30 is not part of the slope but selects Vertical, which is why the
    // slope stops at 3FF8.
    EXPECT_EQ(Decode(12, 0x7FFFFFFF), "Split Start: FFF8 0007\nSplit Slope: 3FF8 0007\nSplit Type: Vertical");
    // The low half 0x0009 splits into 0008 and 0001, the high half 0x0012 into 0010 and 0002.
    EXPECT_EQ(Decode(12, 0x00120009), "Split Start: 0008 0001\nSplit Slope: 0010 0002\nSplit Type: Horizontal");
    // Cb, Y and Cr are ten-bit fields from bits 0, 10 and 20, and Y is shown with 0x40 added:
    // 0x200E0200 holds 0x380 there and prints 3C0. The sum is not cut back to ten bits, so a full
    // field gives 43F.
    ExpectGolden({
        {13, 0, DEVICE_ID_NOTFOUND, "Flat Matte Cb: 000\nFlat Matte Y: 040\nFlat Matte Cr: 000"},
        {249, 0x200E0200, DEVICE_ID_NOTFOUND, "Flat Matte Cb: 200\nFlat Matte Y: 3C0\nFlat Matte Cr: 200"},
        {490, 0xFFFFFFFF, DEVICE_ID_NOTFOUND, "Flat Matte Cb: 3FF\nFlat Matte Y: 43F\nFlat Matte Cr: 3FF"},
    });
}

TEST(GoldenCSC, ClassicCoefficients)
{
    // The register number decides which pair of coefficients is named. The top digits 4 and B of
    // the first two rows are bitwise complements, so between them all four flag lines change. The
    // second coefficient of a pair is 13 bits wide from bit 14: 0x87FFC7FF yields 0x1FFF.
    ExpectGolden({
        {142, 0x4000C001, DEVICE_ID_NOTFOUND,
         "Video Key Sync Status: OK\nMake Alpha From Key Input: Disabled\nMatrix Select: Rec601\n"
         "Use Custom Coeffs: N\nCoefficient1: 0x0001\nCoefficient2: 0x0003"},
        {147, 0xB0001800, DEVICE_ID_NOTFOUND,
         "Video Key Sync Status: SyncFail\nMake Alpha From Key Input: Enabled\nMatrix Select: Rec709\n"
         "Use Custom Coeffs: Y\nCoefficient1: 0x0003\nCoefficient2: 0x0000"},
        {143, 0x00001800, DEVICE_ID_NOTFOUND, "RGB Range: Full (0x000-0x3FF)\nCoefficient3: 0x0003\nCoefficient4: 0x0000"},
        {471, 0x87FFC7FF, DEVICE_ID_NOTFOUND,
         "RGB Range: SMPTE (0x040-0x3C0)\nCoefficient3: 0x07FF\nCoefficient4: 0x1FFF"},
        {468, 0x00004001, DEVICE_ID_NOTFOUND, "Coefficient7: 0x0001\nCoefficient8: 0x0001"},
        {469, 0, DEVICE_ID_NOTFOUND, "Coefficient9: 0x0000\nCoefficient10: 0x0000"},
        {467, 0, DEVICE_ID_NOTFOUND, "Coefficient5: 0x0000\nCoefficient6: 0x0000"},
        {144, 0, DEVICE_ID_NOTFOUND, "Coefficient5: 0x0000\nCoefficient6: 0x0000"},
    });
}

TEST(GoldenCSC, Enhanced)
{
    // Converter blocks lie 64 registers apart, so the eighth starts at 5568; the rows add the
    // offset within a block.
    constexpr uint32_t kCSC1 = 5120, kCSC8 = 5120 + 7 * 64;
    // Component offsets are unsigned: 0x0400 is 1024, divided by 16 for the 12-bit reading (64)
    // and by 64 for the 10-bit one (16). The key input offset is sign and magnitude, so 0x8040 is
    // -(64 / 4) = -16 and 0x8000 prints as -0.00. Coefficients are shifted right by 9 with 0x8000
    // as 1.0 and bit 17 of the result as sign. Key gain is shifted by 4 with 0x1000 as 1.0:
    // 0x10018000 gives magnitude 0x1800, or -1.5.
    ExpectGolden({
        {kCSC1, 0x00003133, DEVICE_ID_NOTFOUND,
         "Filter select: ?\nFilter edge control: Filter to extended pixels\nOutput pixel format: ?\n"
         "Input pixel format: ?"},
        {kCSC8, 0x00001012, DEVICE_ID_NOTFOUND,
         "Filter select: Simple\nFilter edge control: Filter to black\nOutput pixel format: YCbCr 4:4:4\n"
         "Input pixel format: YCbCr 4:2:2"},
        {kCSC1 + 1, 0x04000400, DEVICE_ID_NOTFOUND,
         "Component 0 input offset: 64.0000 (12-bit), 16.00000 (10-bit)\n"
         "Component 1 input offset: 64.0000 (12-bit), 16.00000 (10-bit)"},
        {kCSC1 + 2, 0xFFFF0041, DEVICE_ID_NOTFOUND, "Component 2 input offset: 4.0625 (12-bit), 1.01562 (10-bit)"},
        {kCSC1 + 12, 0x00000000, DEVICE_ID_NOTFOUND,
         "Component A output offset: 0.0000 (12-bit), 0.00000 (10-bit)\n"
         "Component B output offset: 0.0000 (12-bit), 0.00000 (10-bit)"},
        {kCSC1 + 13, 0x0000FFFF, DEVICE_ID_NOTFOUND, "Component C output offset: 4095.9375 (12-bit), 1023.98438 (10-bit)"},
        {kCSC1 + 15, 0x04008040, DEVICE_ID_NOTFOUND,
         "Key input offset: -16.00 (12-bit), -4.0000 (10-bit)\nKey output offset: 64.0000 (12-bit), 16.00000 (10-bit)"},
        {kCSC1 + 15, 0x00008000, DEVICE_ID_NOTFOUND,
         "Key input offset: -0.00 (12-bit), -0.0000 (10-bit)\nKey output offset: 0.0000 (12-bit), 0.00000 (10-bit)"},
        {kCSC1 + 15, 0x00000043, DEVICE_ID_NOTFOUND,
         "Key input offset: 16.75 (12-bit), 4.1875 (10-bit)\nKey output offset: 0.0000 (12-bit), 0.00000 (10-bit)"},
        {kCSC1 + 14, 0x11, DEVICE_ID_NOTFOUND, "Key Source Select: Video Y Input\nKey Output Range: SMPTE Range"},
        {kCSC1 + 14, 0x0, DEVICE_ID_NOTFOUND, "Key Source Select: Key Input\nKey Output Range: Full Range"},
        {kCSC1 + 3, 0x01000000, DEVICE_ID_NOTFOUND, "A0 coefficient: 1.0000000000 (0x00008000)"},
        {kCSC1 + 3, 0x05000000, DEVICE_ID_NOTFOUND, "A0 coefficient: -1.0000000000 (0x00028000)"},
        {kCSC8 + 11, 0x00800000, DEVICE_ID_NOTFOUND, "C2 coefficient: 0.5000000000 (0x00004000)"},
        {kCSC1 + 16, 0x10018000, DEVICE_ID_NOTFOUND, "Key gain: -1.500000 (01001800)"},
        {kCSC1 + 16, 0x00001000, DEVICE_ID_NOTFOUND, "Key gain: 0.062500 (00000100)"},
    });
    // Only the low 16 bits count, so the ABCD half must leave no trace: 0x18 / 16 and 0x60 / 64
    // both give 1.5.
    EXPECT_EQ(RegisterExpert::DecodeEnhancedCSCOffset::U12Dot4ToFloat(0xABCD0018), "1.5000");
    EXPECT_EQ(RegisterExpert::DecodeEnhancedCSCOffset::U10Dot6ToFloat(0xABCD0060), "1.50000");
    using D = KDR7RegDecoder;
    // Coefficients occupy offsets 3 to 11 of a block. Outside that range the coefficient decoder
    // returns empty text, as the offset decoder does for a coefficient register.
    EXPECT_EQ(DecodeWith(D::EnhancedCSCCoefficient, kCSC1, 0x01000000), "");
    EXPECT_EQ(DecodeWith(D::EnhancedCSCCoefficient, kCSC1 + 12, 0x01000000), "");
    EXPECT_EQ(DecodeWith(D::EnhancedCSCOffset, kCSC1 + 3, 0x01000000), "");
}

TEST(GoldenLUT, ControlRegisters)
{
    const KDR7DeviceID v1 = Model([](KDR7DeviceID id) { return KDR7DeviceGetLUTVersion(id) == 1; });
    const KDR7DeviceID v2 = Model([](KDR7DeviceID id) { return KDR7DeviceGetLUTVersion(id) == 2; });
    // Registers 68 and 69 share a decoder text, but only 68 carries the LUT5 lines. On a V2 model
    // the V1 fields give way to a notice while the LUT3 and LUT4 bank lines remain; bit 30 is
    // LUT3. Register 376 on a V1 model prints the notice alone.
    ExpectGolden({
        {69, 0x000603FF, v1,
         "LUT Saturation Value: 0x03FF (1023)\nLUT Output Bank Select: Not Set\nLUT Mode: 3-Way (3)\n"
         "LUT3 Bank Select: Not Set\nLUT4 Bank Select: Not Set"},
        {68, 0xF0310000, v1,
         "LUT Saturation Value: 0x0000 (0)\nLUT Output Bank Select: Set\nLUT Mode: Off (0)\n"
         "LUT5 Host Bank Select: Set\nLUT5 Output Bank Select: Set\nLUT5 Select: Set\nConfig 2nd LUT Set: Y\n"
         "LUT3 Bank Select: Set\nLUT4 Bank Select: Set"},
        {68, 0x40000000, v2,
         "(Register data relevant for V1 LUT, this device has V2 LUT)\nLUT3 Bank Select: Set\n"
         "LUT4 Bank Select: Not Set"},
        {376, 0xFFFFFFFF, v1, "(Register data relevant for V2 LUT, this device has V1LUT)"},
    });
    // Eight LUTs with three lines each plus two 12-bit lines make 26. Bits 0 and 8 are LUT1's
    // enable and host bank, so its output bank stays 0.
    const std::vector<std::string> lines = SplitLines(Decode(376, 0x00000101, v2));
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "LUT1 Enabled: Y");
    EXPECT_EQ(lines[1], "LUT1 Host Access Bank Select: 1");
    EXPECT_EQ(lines[2], "LUT1 Output Bank Select: 0");
    EXPECT_EQ(lines[3], "LUT2 Enabled: N");
    EXPECT_EQ(lines[23], "LUT8 Output Bank Select: 0");
    EXPECT_EQ(lines[24], "12-Bit LUT mode: 10-bit");
    EXPECT_EQ(lines[25], "12-Bit LUT page reg: 0");
    const std::vector<std::string> all = SplitLines(Decode(376, 0xFFFFFFFF, v2));
    EXPECT_EQ(all[22], "LUT8 Host Access Bank Select: 1");
    EXPECT_EQ(all[24], "12-Bit LUT mode: 12-bit");
    EXPECT_EQ(all[25], "12-Bit LUT page reg: 3");
}

TEST(GoldenLUT, TableEntries)
{
    // Each register holds two ten-bit entries, the even one from bit 6 and the odd one from bit
    // 22, printed in decimal. A colour spans 512 registers, so the index is twice the distance
    // from its first register: 1024 + 5 holds Green 10 and 11, where 0x1900 >> 6 is 100 and 0x0C80
    // >> 6 is 50.
    ExpectGolden({
        {512, 0x00400040, DEVICE_ID_NOTFOUND, "Red[000]: 001\nRed[001]: 001"},
        {1023, 0xFFC00000, DEVICE_ID_NOTFOUND, "Red[1022]: 000\nRed[1023]: 1023"},
        {1535, 0xFFC0FFC0, DEVICE_ID_NOTFOUND, "Green[1022]: 1023\nGreen[1023]: 1023"},
        {1024 + 5, 0x0C801900, DEVICE_ID_NOTFOUND, "Green[010]: 100\nGreen[011]: 050"},
        {2047, 0xFFC0FFC0, DEVICE_ID_NOTFOUND, "Blue[1022]: 1023\nBlue[1023]: 1023"},
    });
    // Register 511 lies just below the first table entry, so the decoder must return empty text.
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::LUT, 511, 0xFFFFFFFF), "");
}
