// Register value decoders: HDMI input control and status, HDMI output control,
// status and MR control, and the HDR metadata the HDMI output sends.
#include <sstream>

#include "kdr7devicefeatures.h"
#include "kdr7enumstrings.h"
#include "kdr7messages.h"
#include "kdr7registerdecoders.h"
#include "kdr7registerdecodertext.h"

using namespace kdr7regtext;

namespace {

// Output standard names of the second and later HDMI hardware (also the MR
// control's standards); 16 entries, the unnamed ones empty.
const char* const kHDMIV2Standards[16] = {"1080i",    "720p",     "480i", "576i", "1080p", "1556i", "2Kx1080p",
                                          "2Kx1080i", "UHD",      "4K",   "",     "",      "",      "",
                                          "",         ""};

// The table entry, then " (" + the standard's display text + ")" when the two
// differ.
std::string StandardWithDisplayForm(const char* entry, uint32_t field)
{
    // The same field value that selected the table entry is converted here as a KDR7Standard.
    // Where the two numberings name a code differently, the result shows both forms.
    const std::string display = KDR7StandardToString(static_cast<KDR7Standard>(field), true);
    // The comparison is by text, not by pointer, because display is a std::string. The entry must
    // not be null, since it is compared with and copied into a string.
    if (display == entry)
        return entry;
    return std::string(entry) + " (" + display + ")";
}

// Chromaticity code in units of 0.00002, valid up to 50000.
std::string Chromaticity(uint32_t code)
{
    // The limit of 50000 stands for 1.0, the largest value a chromaticity coordinate can take.
    // Code 15635 gives 0.31270, while 50001 is shown as its hex digits and marked invalid, not
    // scaled.
    if (code > 50000)
        return BareHex(code, 4) + "(invalid)";
    return Fixed(code * 0.00002, 5, 7);
}

}  // namespace

std::string RegisterExpert::DecodeHDMIInputControl::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    out.Add("HDMI In EDID Write-Enable: ", EnabledDisabled(value, 0));
    out.Add("HDMI Force Output Params: ", SetNotSet(value, 1));
    // The channel pair is a two-bit code, so the cast to the enum receives only 0 to 3.
    out.Add("HDMI In Audio Chan Select: ",
            KDR7AudioChannelPairToString(static_cast<KDR7AudioChannelPair>(Field(value, 2, 2)), true));
    out.Add("hdmi_rx_8ch_src_off: ", YesNo(value, 4));
    out.Add("Swap HDMI In Audio Ch. 3/4: ", YesNo(value, 5));
    out.Add("Swap HDMI Out Audio Ch. 3/4: ", YesNo(value, 6));
    out.Add("HDMI Prefer 420: ", SetNotSet(value, 7));
    out.Add("hdmi_rx_spdif_err: ", SetNotSet(value, 8));
    out.Add("hdmi_rx_afifo_under: ", SetNotSet(value, 9));
    out.Add("hdmi_rx_afifo_empty: ", SetNotSet(value, 10));
    out.Add("H polarity: ", Pick(value, 16, "Inverted", "Normal"));
    out.Add("V polarity: ", Pick(value, 17, "Inverted", "Normal"));
    out.Add("F polarity: ", Pick(value, 18, "Inverted", "Normal"));
    out.Add("DE polarity: ", Pick(value, 19, "Inverted", "Normal"));
    // The four-bit selector is printed twice, in decimal and in hex, since it has no names here.
    // The two-bit Tx_ch12_sel below is handled the same way.
    out.Add("Tx Src Sel: ", Dec(Field(value, 20, 4)) + " (" + Hex(Field(value, 20, 4), 4) + ")");
    out.Add("Tx Center Cut: ", SetNotSet(value, 24));
    out.Add("Tx 12 bit: ", SetNotSet(value, 26));
    out.Add("RGB Input Gamut: ", Pick(value, 28, "Full Range", "Narrow Range (SMPTE)"));
    out.Add("Tx_ch12_sel: ", Dec(Field(value, 29, 2)) + " (" + Hex(Field(value, 29, 2), 4) + ")");
    out.Add("Input AVI Gamut: ", Pick(value, 31, "Full Range", "Narrow Range (SMPTE)"));
    // The EDID flag shares bit 31 with the AVI gamut.
    out.Add("EDID: ", SetNotSet(value, 31));
    return out.Text();
}

std::string RegisterExpert::DecodeHDMIInputStatus::operator()(uint32_t, uint32_t value, KDR7DeviceID deviceID) const
{
    // Only the first ten entries have text. The language sets the other 22 to null pointers, which
    // is why the lookup below tests the entry before using it and puts an empty text in its place.
    static const char* const kStandards[32] = {"1080i", "720p", "480i", "576i", "1080p", "SXGA", "2K1080p",
                                               "2K1080i", "3840p", "4096p"};  // 10 to 31 unnamed
    static const char* const kRates[11] = {"invalid", "60.00", "59.94", "30.00", "29.97", "25.00",
                                           "24.00",   "23.98", "50.00", "48.00", "47.95"};
    // The device's HDMI version decides where the standard is stored: six bits from bit 4 for
    // version 2 and later, three bits from bit 24 for older ones. The old field can only give 0 to
    // 7, while the new one can reach 63, and 32 to 63 are shown as invalid.
    const uint32_t standard =
        KDR7DeviceGetHDMIVersion(deviceID) >= 2 ? Field(value, 4, 6) : Field(value, 24, 3);
    // The newer hardware's six-bit index reaches past the table.
    const char* standardText = standard < 32 ? (kStandards[standard] ? kStandards[standard] : "") : "invalid";
    // The rate code has four bits but the table has 11 entries, so codes 11 to 15 must be caught
    // before the lookup. Code 2 gives 59.94, and both code 0 and the codes past the table read
    // "invalid".
    const uint32_t rate = Field(value, 28, 4);
    Lines out;
    out.Add("HDMI Input: ", Pick(value, 0, "Locked", "Unlocked"));
    out.Add("HDMI Input: ", Pick(value, 1, "Stable", "Unstable"));
    out.Add("Color Mode: ", Pick(value, 2, "RGB", "YCbCr"));
    out.Add("Bitdepth: ", Pick(value, 3, "10-bit", "8-bit"));
    out.Add("Audio Channels: ", Pick(value, 12, "2", "8"));
    out.Add("Scan Mode: ", Pick(value, 13, "Progressive", "Interlaced"));
    out.Add("Standard: ", Pick(value, 14, "SD", "HD"));
    out.Add("Video Standard: ", standardText);
    out.Add("Protocol: ", Pick(value, 27, "DVI", "HDMI"));
    out.Add("Video Rate : ", rate <= 10 ? kRates[rate] : "invalid");
    return out.Text();
}

std::string RegisterExpert::DecodeHDMIOutputControl::operator()(uint32_t, uint32_t value,
                                                                KDR7DeviceID deviceID) const
{
    // The first hardware version differs from kHDMIV2Standards from code 5 on: 5 is SXGA here and
    // 1556i there.
    static const char* const kV1Standards[16] = {"1080i", "720p", "480i", "576i", "1080p", "SXGA", "", "", "",
                                                 "",      "",     "",     "",     "",      "",     ""};
    // Each table in this function has as many entries as its field has codes, 16 for four bits and
    // 4 for two bits, so the lookups need no range check. Widening a field means extending its
    // table as well.
    static const char* const kRates[16] = {"",      "60.00", "59.94", "30.00", "29.97", "25.00", "24.00", "23.98",
                                           "50.00", "48.00", "47.95", "",      "",      "",      "",      ""};
    // This table serves two fields: the output bit depth in bits 20 and 21 and the source depth in
    // bits 16 and 17.
    static const char* const kBitDepths[4] = {"8", "10", "12", "Unknown/invalid"};
    static const char* const kSampling[4] = {"YC422", "RGB", "YC420", "Unknown/invalid"};
    const uint32_t version = KDR7DeviceGetHDMIVersion(deviceID);
    const uint32_t standard = Field(value, 0, 4);
    // The HDMI version picks the table: version 1 has its own, later versions share
    // kHDMIV2Standards, and version 0 gets an empty entry, so only the display form is left to
    // show.
    const char* entry = version == 0 ? "" : (version == 1 ? kV1Standards[standard] : kHDMIV2Standards[standard]);
    Lines out;
    out.Add("Video Standard: ", StandardWithDisplayForm(entry, standard));
    out.Add("Color Mode: ", Pick(value, 8, "RGB", "YCbCr"));
    out.Add("Video Rate: ", kRates[Field(value, 9, 4)]);
    out.Add("Scan Mode: ", Pick(value, 13, "Progressive", "Interlaced"));
    out.Add("Bit Depth: ", Pick(value, 14, "10-bit", "8-bit"));
    out.Add("Output Color Sampling: ", Pick(value, 15, "4:4:4", "4:2:2"));
    out.Add("Output Bit Depth: ", kBitDepths[Field(value, 20, 2)]);
    out.Add("Src Color Sampling: ", kSampling[Field(value, 18, 2)]);
    out.Add("Src Bits Per Component: ", kBitDepths[Field(value, 16, 2)]);
    out.Add("Output Range: ", Pick(value, 28, "Full", "SMPTE"));
    out.Add("Audio Channels: ", Pick(value, 29, "8", "2"));
    out.Add("Output: ", Pick(value, 30, "DVI", "HDMI"));
    // Loopback needs both ends, so the line is added only for devices with at least one HDMI input
    // and one HDMI output.
    if (KDR7DeviceGetNumHDMIVideoInputs(deviceID) != 0 && KDR7DeviceGetNumHDMIVideoOutputs(deviceID) != 0)
        out.Add("Audio Loopback: ", OnOff(value, 31));
    return out.Text();
}

std::string RegisterExpert::DecodeHDMIOutMRControl::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    const uint32_t standard = Field(value, 0, 4);
    Lines out;
    // The names come from kHDMIV2Standards whatever the HDMI version of the device, unlike in
    // DecodeHDMIOutputControl, which chooses between two tables.
    out.Add("Video Standard: ", StandardWithDisplayForm(kHDMIV2Standards[standard], standard));
    out.Add("Capture Mode: ", EnabledDisabled(value, 24));
    return out.Text();
}

std::string RegisterExpert::DecodeHDMIOutputStatus::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // The bit layout and the wording of this register live in KDR7HDMIOutputStatus, not here. The
    // object is cleared, filled from the value and then printed, in that order, and the stream
    // collects the text.
    KDR7HDMIOutputStatus status;
    status.Clear();
    status.SetFromRegValue(value);
    std::ostringstream os;
    status.Print(os);
    return os.str();
}

std::string RegisterExpert::DecodeHDMIOutHDRPrimary::operator()(uint32_t reg, uint32_t value,
                                                                KDR7DeviceID deviceID) const
{
    // Devices without HDMI HDR output get an empty string, whatever the register holds.
    if (!KDR7DeviceCanDoHDMIHDROut(deviceID))
        return std::string();
    Lines out;
    // The register number selects the layout. Registers 330 to 333 each hold one chromaticity
    // pair, with X in the lower half and Y in the upper half. A number outside 330 to 335 adds no
    // lines.
    switch (reg) {
        case 330:
        case 331:
        case 332:
        case 333:
            out.Add("X: ", Chromaticity(Field(value, 0, 16)));
            out.Add("Y: ", Chromaticity(Field(value, 16, 16)));
            break;
        case 334:
            // The minimum is in the upper half and the maximum in the lower half. Register 335 is
            // the other way round in print order, with the lower half shown first.
            out.Add("Min: ", Fixed(Field(value, 16, 16) * 0.00001, 5, 7));
            out.Add("Max: ", Fixed(Field(value, 0, 16), 5, 7));
            break;
        case 335:
            out.Add("Max Content Light Level: ", Fixed(Field(value, 0, 16), 5, 7));
            out.Add("Max Frame Light Level: ", Fixed(Field(value, 16, 16), 5, 7));
            break;
        default:
            break;
    }
    return out.Text();
}

std::string RegisterExpert::DecodeHDMIOutHDRControl::operator()(uint32_t, uint32_t value,
                                                                KDR7DeviceID deviceID) const
{
    if (!KDR7DeviceCanDoHDMIHDROut(deviceID))
        return std::string();
    static const char* const kTransfer[4] = {"Trad Gamma SDR", "Trad Gamma HDR", "SMPTE ST 2084", "HLG"};
    const uint32_t eotf = Field(value, 16, 8);
    const uint32_t descriptor = Field(value, 24, 8);
    Lines out;
    out.Add("HDMI Out Dolby Vision Enabled: ", YesNo(value, 6));
    out.Add("HDMI HDR Out Enabled: ", YesNo(value, 7));
    out.Add("Constant Luminance: ", YesNo(value, 0));
    // The field is eight bits wide but the table has four entries, so the index is capped at 3.
    // Any code above 3 is therefore shown with the last name.
    out.Add("EOTF: ", kTransfer[eotf > 3 ? 3 : eotf]);
    out.Add("Static MetaData Desc ID: ", BareHex(descriptor, 2) + " (" + Dec(descriptor) + ")");
    return out.Text();
}
