// Golden texts of the anc extractor/inserter decoders and the HDMI decoders.
#include <sstream>

#include "kdr7enumstrings.h"
#include "kdr7messages.h"
#include "regdecode_support.h"

using namespace regdecode;

namespace {

// Compares decoder output with fixed texts. Decode and ExpectGolden go by register number, while
// DecodeWith names the decoder, which lets a test pair it with a register it does not serve. Where
// the text depends on the hardware, the device is picked by capability through Model. The
// extractor and inserter blocks used here are laid out 64 registers apart, so kIns8 is 4608 + 7 *
// 64 = 5056, and their decoders choose labels by the offset within a block.
constexpr uint32_t kExt1 = 4096, kExt2 = 4096 + 64, kIns1 = 4608, kIns8 = 4608 + 7 * 64;

// Supplies the display name that the HDMI output decoder may add in brackets after its own name
// for a standard.
std::string StandardText(uint32_t v)
{
    return KDR7StandardToString(static_cast<KDR7Standard>(v), true);
}

}  // namespace

TEST(GoldenAnc, Extractor)
{
    // Each row holds register, value, device and expected text. Line pairs keep F1 in the low half
    // and F2 in the high half: 0x002A0015 gives 21 and 42. Line numbers use 11 bits, so 0xF800
    // reads as 0. Status values hold a 24-bit byte count with the overrun flag at bit 28, so
    // 0x10000100 means 256 bytes and an overrun. DIDs are listed from the lowest byte up.
    ExpectGolden({
        {kExt1, 0x03000000, DEVICE_ID_NOTFOUND,
         "HANC Y enable: N\nVANC Y enable: N\nHANC C enable: N\nVANC C enable: N\nProgressive video: N\n"
         "Synchronize: unknown\nMemory writes: Enabled\nSD Y+C Demux: Disabled\nMetadata from: MSBs"},
        {kExt2, 0xD1011111, DEVICE_ID_NOTFOUND,
         "HANC Y enable: Y\nVANC Y enable: Y\nHANC C enable: Y\nVANC C enable: Y\nProgressive video: Y\n"
         "Synchronize: frame\nMemory writes: Disabled\nSD Y+C Demux: Enabled\nMetadata from: LSBs"},
        {kExt1 + 5, 0x002A0015, DEVICE_ID_NOTFOUND, "F1 cutoff line: 21\nF2 cutoff line: 42"},
        {kExt2 + 5, 0x002A0015, DEVICE_ID_NOTFOUND, "F1 cutoff line: 21\nF2 cutoff line: 42"},
        {kExt1 + 9, 0xF800F800, DEVICE_ID_NOTFOUND, "F1 VBL start line: 0\nF2 VBL start line: 0"},
        {kExt1 + 11, 0x07FF0001, DEVICE_ID_NOTFOUND, "Field ID high on line: 1\nField ID low on line: 2047"},
        {kExt1 + 17, 0x00020001, DEVICE_ID_NOTFOUND, "F1 analog start line: 1\nF2 analog start line: 2"},
        {kExt1 + 6, 0x00FFFFFF, DEVICE_ID_NOTFOUND, "Total bytes: 16777215\nOverrun: N"},
        {kExt1 + 7, 0x10000100, DEVICE_ID_NOTFOUND, "Total F1 bytes: 256\nOverrun: Y"},
        {kExt1 + 8, 0, DEVICE_ID_NOTFOUND, "Total F2 bytes: 0\nOverrun: N"},
        {kExt1 + 12, 0x00000045, DEVICE_ID_NOTFOUND, "Ignoring DIDs 45, 00, 00, 00"},
        {kExt1 + 16, 0xA1B2C3D4, DEVICE_ID_NOTFOUND, "Ignoring DIDs D4, C3, B2, A1"},
        {kExt1 + 18, 0x12345678, DEVICE_ID_NOTFOUND, "Each 1 bit specifies capturing F1 Y line as analog, else digital"},
        {kExt1 + 21, 0, DEVICE_ID_NOTFOUND, "Each 1 bit specifies capturing F2 C line as analog, else digital"},
    });
    // Positions a decoder does not know.
    using D = KDR7RegDecoder;
    EXPECT_EQ(DecodeWith(D::AncExtFieldLinesReg, kExt1 + 6, 0x002A0015), "Invalid register type");
    // Only the label depends on the offset. For an unknown one the error text takes the label's
    // place, and the count and overrun are still printed, so the count 0 follows "type" directly.
    EXPECT_EQ(DecodeWith(D::AncExtStatusReg, kExt1 + 5, 0), "Invalid register type0\nOverrun: N");
    EXPECT_EQ(DecodeWith(D::AncExtStatusReg, kExt1, 0x10000005), "Invalid register type5\nOverrun: Y");
    // Offset 22 is one past the last analog filter register in the table above.
    EXPECT_EQ(DecodeWith(D::AncExtAnalogFilterReg, kExt1 + 22, 0), "Invalid register type");
    // The text explains what the bits mean and must not change with the value, so both extremes
    // are tried.
    for (uint32_t value : {0u, 0xFFFFFFFFu})
        EXPECT_EQ(Decode(kExt1 + 20, value), "Each 1 bit specifies capturing F1 C line as analog, else digital");
}

TEST(GoldenAnc, Inserter)
{
    // Values are chosen to show where fields lie. 0x12345678 splits into 0x5678 = 22136 for F1 and
    // 0x1234 = 4660 for F2. All ones at offset 4 show the field widths: 10 bits for the HANC delay
    // (1023) and 11 for the VANC delay (2047). Byte counts are split over two registers, the low
    // parts at offset 0 and the high parts at offset 14.
    ExpectGolden({
        {kIns1, 0x12345678, DEVICE_ID_NOTFOUND, "F1 byte count low: 22136\nF2 byte count low: 4660"},
        {kIns1 + 4, 0xFFFFFFFF, DEVICE_ID_NOTFOUND, "HANC pixel delay: 1023\nVANC pixel delay: 2047"},
        {kIns1 + 5, 0x00150014, DEVICE_ID_NOTFOUND, "F1 first active line: 20\nF2 first active line: 21"},
        {kIns1 + 6, 0x0FFF07FF, DEVICE_ID_NOTFOUND, "Active line length: 2047\nTotal line length: 4095"},
        {kIns1 + 8, 0x00020001, DEVICE_ID_NOTFOUND, "Field ID high on line: 1\nField ID low on line: 2"},
        {kIns8 + 11, 0x00110010, DEVICE_ID_NOTFOUND, "F1 chroma blnk start line: 16\nF2 chroma blnk start line: 17"},
        {kIns8 + 14, 0xFFFF0001, DEVICE_ID_NOTFOUND, "F1 byte count high: 1\nF2 byte count high: 65535"},
        {kIns1 + 1, 0x80000000, DEVICE_ID_NOTFOUND,
         "HANC Y enable: N\nVANC Y enable: N\nHANC C enable: N\nVANC C enable: N\nPayload Y insert: N\n"
         "Payload C insert: N\nPayload F1 insert: N\nPayload F2 insert: N\nProgressive video: N\n"
         "Memory reads: Enabled\nSD Packet Split: Enabled"},
        {kIns1 + 1, 0x11331111, DEVICE_ID_NOTFOUND,
         "HANC Y enable: Y\nVANC Y enable: Y\nHANC C enable: Y\nVANC C enable: Y\nPayload Y insert: Y\n"
         "Payload C insert: Y\nPayload F1 insert: Y\nPayload F2 insert: Y\nProgressive video: Y\n"
         "Memory reads: Disabled\nSD Packet Split: Disabled"},
        {kIns1 + 12, 0xFFFFFFFF, DEVICE_ID_NOTFOUND, "Each 1 bit specifies if chroma in F1 should be blanked or passed thru"},
        {kIns8 + 13, 0, DEVICE_ID_NOTFOUND, "Each 1 bit specifies if chroma in F2 should be blanked or passed thru"},
    });
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::AncInsValuePairReg, kIns1 + 7, 0), "Invalid register type");
    // Offset 11 is a value pair register, one below the first chroma blanking register at offset
    // 12.
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::AncInsChromaBlankReg, kIns1 + 11, 0), "Invalid register type");
}

TEST(GoldenHDMI, InputControl)
{
    // Sets three multi-bit fields and leaves the rest at 0: 10 from bit 20 is the Tx source, 2
    // from bit 2 the audio channel pair, and 3 from bit 29 the Tx_ch12_sel line.
    const std::vector<std::string> lines = SplitLines(Decode(127, (10u << 20) | (2u << 2) | (3u << 29)));
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[2], "HDMI In Audio Chan Select: " +
                            KDR7AudioChannelPairToString(static_cast<KDR7AudioChannelPair>(2), true));
    EXPECT_EQ(lines[14], "Tx Src Sel: 10 (0x000A)");
    EXPECT_EQ(lines[18], "Tx_ch12_sel: 3 (0x0003)");
    EXPECT_EQ(lines[19], "Input AVI Gamut: Narrow Range (SMPTE)");
    EXPECT_EQ(lines[20], "EDID: Not Set");
    // With all bits set the flag lines must show their other text; the EDID line, for example,
    // goes from "Not Set" to "Set".
    const std::vector<std::string> all = SplitLines(Decode(127, 0xFFFFFFFF));
    EXPECT_EQ(all[0], "HDMI In EDID Write-Enable: Enabled");
    EXPECT_EQ(all[10], "H polarity: Inverted");
    EXPECT_EQ(all[17], "RGB Input Gamut: Full Range");
    EXPECT_EQ(all[19], "Input AVI Gamut: Full Range");
    EXPECT_EQ(all[20], "EDID: Set");
}

TEST(GoldenHDMI, InputStatus)
{
    // The position of the video standard field depends on the HDMI version, so one device of each
    // kind is needed.
    const KDR7DeviceID v1 = Model([](KDR7DeviceID id) { return KDR7DeviceGetHDMIVersion(id) == 1; });
    const KDR7DeviceID v2 = Model([](KDR7DeviceID id) { return KDR7DeviceGetHDMIVersion(id) >= 2; });
    // For version 1, the 4 placed at bit 24 is the standard, 1080p, and the 12 at bit 28 is the
    // video rate, which has no name and prints "invalid". The next check puts 2 in the same rate
    // field and gets 59.94.
    const uint32_t value = 0x0F | (1u << 12) | (1u << 13) | (1u << 14) | (4u << 24) | (1u << 27) | (12u << 28);
    EXPECT_EQ(Decode(126, value, v1),
              "HDMI Input: Locked\nHDMI Input: Stable\nColor Mode: RGB\nBitdepth: 10-bit\nAudio Channels: 2\n"
              "Scan Mode: Progressive\nStandard: SD\nVideo Standard: 1080p\nProtocol: DVI\nVideo Rate : invalid");
    EXPECT_EQ(SplitLines(Decode(126, 2u << 28, v1))[9], "Video Rate : 59.94");
    EXPECT_EQ(SplitLines(Decode(126, 0, v1))[4], "Audio Channels: 8");
    // The newer hardware reads bits 4-9; indexes past the table are invalid.
    EXPECT_EQ(SplitLines(Decode(126, 9u << 4, v2))[7], "Video Standard: 4096p");
    // Index 20 is inside the table but has an empty name, so nothing follows the label. Index 63,
    // the largest the six bits can hold, is past the table.
    EXPECT_EQ(SplitLines(Decode(126, 20u << 4, v2))[7], "Video Standard: ");
    EXPECT_EQ(SplitLines(Decode(126, 63u << 4, v2))[7], "Video Standard: invalid");
}

TEST(GoldenHDMI, OutputControl)
{
    const KDR7DeviceID none = Model([](KDR7DeviceID id) { return KDR7DeviceGetHDMIVersion(id) == 0; });
    const KDR7DeviceID v1 = Model([](KDR7DeviceID id) { return KDR7DeviceGetHDMIVersion(id) == 1; });
    const KDR7DeviceID v2 = Model([](KDR7DeviceID id) { return KDR7DeviceGetHDMIVersion(id) >= 2; });
    // These two devices differ in having HDMI inputs, which decides whether the audio loopback
    // line is printed.
    const KDR7DeviceID outOnly = Model([](KDR7DeviceID id) {
        return KDR7DeviceGetNumHDMIVideoOutputs(id) != 0 && KDR7DeviceGetNumHDMIVideoInputs(id) == 0;
    });
    const KDR7DeviceID inAndOut = Model([](KDR7DeviceID id) {
        return KDR7DeviceGetNumHDMIVideoOutputs(id) != 0 && KDR7DeviceGetNumHDMIVideoInputs(id) != 0;
    });
    // Builds the expected first line: the decoder's own name alone if it equals the library's
    // display name, otherwise with the display name in brackets. An empty entry still leaves the
    // space before the bracket.
    auto standardLine = [](const std::string& entry, uint32_t field) {
        const std::string display = StandardText(field);
        return "Video Standard: " + (display == entry ? entry : entry + " (" + display + ")");
    };
    // The low 4 is the standard, 1080p, and the 2 from bit 9 is the rate, 59.94.
    const uint32_t value = 4u | (1u << 8) | (2u << 9) | (1u << 13) | (1u << 15) | (2u << 20) | (1u << 18) |
                           (1u << 16) | (1u << 28) | (1u << 29) | (1u << 31);
    const std::string rest = "\nColor Mode: RGB\nVideo Rate: 59.94\nScan Mode: Progressive\nBit Depth: 8-bit\n"
                             "Output Color Sampling: 4:4:4\nOutput Bit Depth: 12\nSrc Color Sampling: RGB\n"
                             "Src Bits Per Component: 10\nOutput Range: Full\nAudio Channels: 8\nOutput: HDMI";
    // A version 1 device may or may not have both HDMI inputs and outputs, so the loopback line is
    // expected only if it has.
    EXPECT_EQ(Decode(125, value, v1), standardLine("1080p", 4) + rest +
                                          (KDR7DeviceGetNumHDMIVideoInputs(v1) && KDR7DeviceGetNumHDMIVideoOutputs(v1)
                                               ? "\nAudio Loopback: On"
                                               : ""));
    // Standard 8 is named "UHD" on the newer hardware, while version 1 has no name for it and
    // shows only the display name.
    EXPECT_EQ(SplitLines(Decode(125, 8, v2))[0], standardLine("UHD", 8));
    EXPECT_EQ(SplitLines(Decode(125, 8, v1))[0], standardLine("", 8));
    EXPECT_EQ(SplitLines(Decode(125, 5, none))[0], standardLine("", 5));
    // Twelve lines are the standard line and the eleven in rest; a device that also has inputs
    // gets the loopback line after them.
    EXPECT_EQ(SplitLines(Decode(125, 0, outOnly)).size(), 12u);
    EXPECT_EQ(SplitLines(Decode(125, 0, inAndOut)).back(), "Audio Loopback: Off");
    // An unnamed rate is left blank here, whereas the input status prints "invalid".
    EXPECT_EQ(SplitLines(Decode(125, 15u << 9, v2))[2], "Video Rate: ");

    // In these registers the standard is in the low bits and bit 24 turns capture mode on.
    // Standard 9 is named "4K"; 12 has no name.
    EXPECT_EQ(Decode(5952, 9u | (1u << 24)), standardLine("4K", 9) + "\nCapture Mode: Enabled");
    EXPECT_EQ(Decode(5955, 12u), standardLine("", 12) + "\nCapture Mode: Disabled");
}

TEST(GoldenHDMI, OutputStatusIsTheStatusTypesPrint)
{
    // The expected text comes from the status type itself, so the decoder must follow any change
    // in its Print.
    for (uint32_t value : {0u, 0x00000030u, 0x12345678u, 0xFFFFFFFFu}) {
        KDR7HDMIOutputStatus status;
        status.SetFromRegValue(value);
        std::ostringstream os;
        status.Print(os);
        EXPECT_EQ(Decode(10641, value), os.str()) << value;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It pins some fixed text, which the comparison above does not.
    EXPECT_EQ(Decode(10641, 0).rfind("Enabled: N", 0), 0u);
}

TEST(GoldenHDMI, HDRMetadata)
{
    const KDR7DeviceID hdr = Model(KDR7DeviceCanDoHDMIHDROut);
    const KDR7DeviceID sdr = Model([](KDR7DeviceID id) { return !KDR7DeviceCanDoHDMIHDROut(id); });
    // Primaries are in steps of 0.00002, X in the low half: 0x0BB8 = 3000 gives 0.06 and 0x3D09 =
    // 15625 gives 0.3125. 0xC350 = 50000 is exactly 1.0 and still valid; 0xC351 is one too many
    // and is shown in hex as invalid. In register 336 the top byte is the descriptor ID, and the
    // byte below it selects the EOTF, with 2 for ST 2084 and 3 for HLG. A device without HDR
    // output gives empty text.
    ExpectGolden({
        {330, 0x3D090BB8, hdr, "X: 0.06000\nY: 0.31250"},
        {333, 0xC350C351, hdr, "X: C351(invalid)\nY: 1.00000"},
        {334, 0x00320FA0, hdr, "Min: 0.00050\nMax: 4000.00000"},
        {335, 0x00640FA0, hdr, "Max Content Light Level: 4000.00000\nMax Frame Light Level: 100.00000"},
        {330, 0x3D090BB8, sdr, ""},
        {336, 0xFFFFFFFF, sdr, ""},
        {336, 0x00020080, hdr,
         "HDMI Out Dolby Vision Enabled: N\nHDMI HDR Out Enabled: Y\nConstant Luminance: N\nEOTF: SMPTE ST 2084\n"
         "Static MetaData Desc ID: 00 (0)"},
        {336, 0x01030041, hdr,
         "HDMI Out Dolby Vision Enabled: Y\nHDMI HDR Out Enabled: N\nConstant Luminance: Y\nEOTF: HLG\n"
         "Static MetaData Desc ID: 01 (1)"},
        {336, 0xFF070000, hdr,
         "HDMI Out Dolby Vision Enabled: N\nHDMI HDR Out Enabled: N\nConstant Luminance: N\nEOTF: HLG\n"
         "Static MetaData Desc ID: FF (255)"},
    });
    // 329 and 336 lie outside the primaries, so even an HDR device must give empty text.
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::HDMIOutHDRPrimary, 329, 0x3D090BB8, hdr), "");
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::HDMIOutHDRPrimary, 336, 0x3D090BB8, hdr), "");
}
