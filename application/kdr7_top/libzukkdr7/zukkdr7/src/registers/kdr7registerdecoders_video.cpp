// Register value decoders: mixer/keyer control, split and flat matte; the
// classic and enhanced colour-space converters; the colour look-up tables.
#include <cmath>

#include "kdr7devicefeatures.h"
#include "kdr7registerdecoders.h"
#include "kdr7registerdecodertext.h"

using namespace kdr7regtext;

namespace {

// Shaping field of the mixer: 0 full raster, else the lower bit.
const char* Shaping(uint32_t field)
{
    // Zero is tested first because its low bit is also clear: field 2 is Unshaped, 1 and 3 are
    // Shaped, and 0 must not fall into Unshaped.
    if (field == 0)
        return "Full Raster";
    return (field & 1u) ? "Shaped" : "Unshaped";
}

// Fixed notation without any blank.
std::string FixedNoBlanks(double value, unsigned decimals)
{
    return Fixed(value, decimals, 0);
}

// The colour-space converter whose coefficient register this is: one of the
// eight registers at the same place of each converter's group of five.
bool IsOneOf(uint32_t reg, const uint32_t (&regs)[8])
{
    for (uint32_t r : regs)
        if (r == reg)
            return true;
    return false;
}

// The two coefficient lines of a classic converter register.
void AddCoefficients(kdr7regtext::Lines& out, uint32_t value, unsigned firstNumber)
{
    const uint32_t first = (value & 0x7FFu) | ((value >> 11) & 3u);
    const uint32_t second = Field(value, 14, 13);
    out.Add("Coefficient" + Dec(firstNumber) + ": ", Hex(first, 4));
    out.Add("Coefficient" + Dec(firstNumber + 1) + ": ", Hex(second, 4));
}

// An unsigned offset line of the enhanced converter.
std::string UnsignedOffset(uint32_t half)
{
    // The same 16 bits are read in both scalings, since nothing here tells which depth is in use.
    // Half 0x0400 gives 64.0000 (12-bit), 16.00000 (10-bit).
    return RegisterExpert::DecodeEnhancedCSCOffset::U12Dot4ToFloat(half) + " (12-bit), " +
           RegisterExpert::DecodeEnhancedCSCOffset::U10Dot6ToFloat(half) + " (10-bit)";
}

}  // namespace

// ---------------------------------------------------------------------------
// Mixer/keyer, split, flat matte
// ---------------------------------------------------------------------------

std::string RegisterExpert::DecodeVidProcControl::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    static const char* const kSplitStandards[8] = {"1080i", "720p", "480i", "576i", "1080p", "1556i", "?6?", "?7?"};
    // Bit 11 switches limiting off and outranks bit 12, which chooses between the two limits just
    // when bit 11 is clear.
    const char* limiting = Bit(value, 11) ? "Off" : Pick(value, 12, "Legal Broadcast", "Legal SDI");
    Lines out;
    out.Add("Mode: ", Shaping(Field(value, 24, 2)));
    out.Add("FG Control: ", Shaping(Field(value, 20, 2)));
    out.Add("BG Control: ", Shaping(Field(value, 22, 2)));
    out.Add("VANC Pass-Thru: ", Pick(value, 13, "Background", "Foreground"));
    out.Add("FG Matte: ", EnabledDisabled(value, 18));
    out.Add("BG Matte: ", EnabledDisabled(value, 19));
    out.Add("Input Sync: ", Pick(value, 27, "not in sync", "in sync"));
    out.Add("Limiting: ", limiting);
    out.Add("Split Video Std: ", kSplitStandards[Field(value, 28, 3)]);
    return out.Text();
}

// Start and slope are each shown as two parts, the bits from 3 up and the low three bits, both
// left in place and not shifted down. Value 0x40080013 gives start 0010 0003, slope 0008 0000 and,
// from bit 30, type Vertical.
std::string RegisterExpert::DecodeSplitControl::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    const uint32_t upper = value >> 16;
    Lines out;
    out.Add("Split Start: ", BareHex(value & 0xFFF8u, 4) + " " + BareHex(value & 7u, 4));
    // The mask 0x3FF8 drops the top two bits of the half, so the type flag at bit 30 does not show
    // up as part of the slope.
    out.Add("Split Slope: ", BareHex(upper & 0x3FF8u, 4) + " " + BareHex(upper & 7u, 4));
    out.Add("Split Type: ", Pick(value, 30, "Vertical", "Horizontal"));
    return out.Text();
}

std::string RegisterExpert::DecodeFlatMatteValue::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    out.Add("Flat Matte Cb: ", BareHex(Field(value, 0, 10), 3));
    // Luma has 64 added for display, so a stored 0 prints as 040. Cb and Cr are printed as stored.
    out.Add("Flat Matte Y: ", BareHex(Field(value, 10, 10) + 64, 3));
    out.Add("Flat Matte Cr: ", BareHex(Field(value, 20, 10), 3));
    return out.Text();
}

// ---------------------------------------------------------------------------
// Colour-space converters
// ---------------------------------------------------------------------------

std::string RegisterExpert::DecodeEnhancedCSCOffset::U12Dot4ToFloat(uint32_t value)
{
    // Bits above the low 16 are dropped, so callers may pass a wider word. The rest is twelve
    // integer bits and four fraction bits: 0x0018 is 1 + 8/16, printed as 1.5000.
    const uint32_t h = value & 0xFFFFu;
    return FixedNoBlanks((h >> 4) + (h & 0xFu) / 16.0, 4);
}

// Here the binary point is two places further up than in U12Dot4ToFloat, so the same bits give a
// quarter of the value: 0x0018 is 0 + 24/64, printed as 0.37500.
std::string RegisterExpert::DecodeEnhancedCSCOffset::U10Dot6ToFloat(uint32_t value)
{
    const uint32_t h = value & 0xFFFFu;
    return FixedNoBlanks((h >> 6) + (h & 0x3Fu) / 64.0, 5);
}

std::string RegisterExpert::DecodeEnhancedCSCMode::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    static const char* const kFilters[4] = {"Full", "Simple", "None", "?"};
    static const char* const kFormats[4] = {"RGB 4:4:4", "YCbCr 4:4:4", "YCbCr 4:2:2", "?"};
    Lines out;
    out.Add("Filter select: ", kFilters[Field(value, 12, 2)]);
    out.Add("Filter edge control: ", std::string("Filter to ") + Pick(value, 8, "extended pixels", "black"));
    out.Add("Output pixel format: ", kFormats[Field(value, 4, 2)]);
    out.Add("Input pixel format: ", kFormats[Field(value, 0, 2)]);
    return out.Text();
}

std::string RegisterExpert::DecodeEnhancedCSCKeyMode::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    out.Add("Key Source Select: ", Pick(value, 0, "Video Y Input", "Key Input"));
    out.Add("Key Output Range: ", Pick(value, 4, "SMPTE Range", "Full Range"));
    return out.Text();
}

// The place of the register within its block of 32 decides what the word holds, so one decoder
// serves several converter blocks. Places without an offset give an empty string; at places 2 and
// 13 the upper half is ignored.
std::string RegisterExpert::DecodeEnhancedCSCOffset::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    const uint32_t low = value & 0xFFFFu, high = value >> 16;
    Lines out;
    switch (reg % 32) {
        case 1:
            out.Add("Component 0 input offset: ", UnsignedOffset(low));
            out.Add("Component 1 input offset: ", UnsignedOffset(high));
            break;
        case 2:
            out.Add("Component 2 input offset: ", UnsignedOffset(low));
            break;
        case 12:
            out.Add("Component A output offset: ", UnsignedOffset(low));
            out.Add("Component B output offset: ", UnsignedOffset(high));
            break;
        case 13:
            out.Add("Component C output offset: ", UnsignedOffset(low));
            break;
        case 15: {
            // The key input offset is signed, as a sign bit and a magnitude and not as two's
            // complement. Low half 0x8006 is negative; with two fraction bits it is 1 + 2 x 0.25,
            // printed as -1.50, and with four it is 6 x 0.0625, printed as -0.3750.
            const bool negative = Bit(low, 15);
            double twelve = ((low >> 2) & 0x1FFFu) + (low & 3u) * 0.25;
            double ten = ((low >> 4) & 0x7FFu) + (low & 0xFu) * 0.0625;
            if (negative) {
                twelve = -twelve;
                ten = -ten;
            }
            out.Add("Key input offset: ", FixedNoBlanks(twelve, 2) + " (12-bit), " + FixedNoBlanks(ten, 4) + " (10-bit)");
            out.Add("Key output offset: ", UnsignedOffset(high));
            break;
        }
        default:
            break;
    }
    return out.Text();
}

// As in DecodeEnhancedCSCOffset, the place within the block of 32 selects the meaning: 3 to 11 are
// the nine matrix coefficients, 16 is the key gain, and other places give an empty string.
std::string RegisterExpert::DecodeEnhancedCSCCoefficient::operator()(uint32_t reg, uint32_t value,
                                                                     KDR7DeviceID) const
{
    static const char* const kNames[9] = {"A0", "A1", "A2", "B0", "B1", "B2", "C0", "C1", "C2"};
    const uint32_t position = reg % 32;
    if (position >= 3 && position <= 11) {
        // An 18-bit sign-and-magnitude number starting at bit 9: sign at its bit 17, two integer
        // bits, fifteen fraction bits. Value 0x01000000 shifts down to 0x8000, which is
        // 1.0000000000.
        const uint32_t x = Field(value, 9, 18);
        double magnitude = ((x >> 15) & 3u) + (x & 0x7FFFu) * std::ldexp(1.0, -15);
        if (Bit(x, 17))
            magnitude = -magnitude;
        return std::string(kNames[position - 3]) + " coefficient: " + FixedNoBlanks(magnitude, 10) + " (" +
               Hex(x, 8) + ")";
    }
    if (position == 16) {
        // The gain is wider, 25 bits from bit 4 with the sign at its bit 24 and twelve bits on
        // each side of the point. Value 0x00010000 becomes 0x1000, a gain of 1.000000.
        const uint32_t y = Field(value, 4, 25);
        double gain = ((y >> 12) & 0xFFFu) + (y & 0xFFFu) * std::ldexp(1.0, -12);
        if (Bit(y, 24))
            gain = -gain;
        return "Key gain: " + FixedNoBlanks(gain, 6) + " (" + BareHex(y, 8) + ")";
    }
    return std::string();
}

// The register number decides between two layouts, because bit 31 is the RGB range in the
// registers for coefficients 3 and 4 and the custom-coefficient flag in the others. A number not
// in the list is taken as holding coefficients 1 and 2.
std::string RegisterExpert::DecodeCSCoeff1234::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    static const uint32_t kCoeff34[8] = {143, 148, 292, 297, 348, 461, 466, 471};
    Lines out;
    if (IsOneOf(reg, kCoeff34)) {
        out.Add("RGB Range: ", Pick(value, 31, "SMPTE (0x040-0x3C0)", "Full (0x000-0x3FF)"));
        AddCoefficients(out, value, 3);
    } else {
        out.Add("Video Key Sync Status: ", Pick(value, 28, "SyncFail", "OK"));
        out.Add("Make Alpha From Key Input: ", EnabledDisabled(value, 29));
        out.Add("Matrix Select: ", Pick(value, 30, "Rec601", "Rec709"));
        out.Add("Use Custom Coeffs: ", YesNo(value, 31));
        AddCoefficients(out, value, 1);
    }
    return out.Text();
}

std::string RegisterExpert::DecodeCSCoeff567890::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    static const uint32_t kCoeff78[8] = {145, 150, 294, 299, 350, 463, 468, 473};
    static const uint32_t kCoeff910[8] = {146, 151, 295, 300, 351, 464, 469, 474};
    // The two lists do not overlap, so the order of the tests does not matter; a register in
    // neither is taken to hold coefficients 5 and 6.
    const unsigned first = IsOneOf(reg, kCoeff78) ? 7 : (IsOneOf(reg, kCoeff910) ? 9 : 5);
    Lines out;
    AddCoefficients(out, value, first);
    return out.Text();
}

// ---------------------------------------------------------------------------
// Colour look-up tables
// ---------------------------------------------------------------------------

std::string RegisterExpert::DecodeLUTV1ControlReg::operator()(uint32_t reg, uint32_t value,
                                                              KDR7DeviceID deviceID) const
{
    static const char* const kModes[5] = {"Off", "RGB", "YCbCr", "3-Way", "Invalid"};
    const uint32_t version = KDR7DeviceGetLUTVersion(deviceID);
    Lines out;
    // The bits below 30 are decoded just for LUT version 1. On other versions a note takes their
    // place, while the LUT3 and LUT4 bank lines follow in both cases.
    if (version == 1) {
        const uint32_t mode = Field(value, 17, 2);
        out.Add("LUT Saturation Value: ", HexDec(Field(value, 0, 10), 4));
        out.Add("LUT Output Bank Select: ", SetNotSet(value, 16));
        out.Add("LUT Mode: ", std::string(kModes[mode]) + " (" + Dec(mode) + ")");
        if (reg == 68) {
            out.Add("LUT5 Host Bank Select: ", SetNotSet(value, 20));
            out.Add("LUT5 Output Bank Select: ", SetNotSet(value, 21));
            out.Add("LUT5 Select: ", SetNotSet(value, 28));
            out.Add("Config 2nd LUT Set: ", YesNo(value, 29));
        }
    } else {
        out.Add("(Register data relevant for V1 LUT, this device has V" + Dec(version) + " LUT)");
    }
    out.Add("LUT3 Bank Select: ", SetNotSet(value, 30));
    out.Add("LUT4 Bank Select: ", SetNotSet(value, 31));
    return out.Text();
}

std::string RegisterExpert::DecodeLUTV2ControlReg::operator()(uint32_t, uint32_t value, KDR7DeviceID deviceID) const
{
    const uint32_t version = KDR7DeviceGetLUTVersion(deviceID);
    if (version != 2)
        return "(Register data relevant for V2 LUT, this device has V" + Dec(version) + "LUT)";
    Lines out;
    // Each table has one bit in each of three bytes: LUT n uses bits n - 1, n + 7 and n + 15, so
    // LUT 8 takes bits 7, 15 and 23 and the loop stays below the page and mode bits from 24 up.
    for (unsigned n = 1; n <= 8; ++n) {
        out.Add("LUT" + Dec(n) + " Enabled: ", YesNo(value, n - 1));
        out.Add("LUT" + Dec(n) + " Host Access Bank Select: ", Pick(value, n + 7, "1", "0"));
        out.Add("LUT" + Dec(n) + " Output Bank Select: ", Pick(value, n + 15, "1", "0"));
    }
    out.Add("12-Bit LUT mode: ", Pick(value, 28, "12-bit", "10-bit"));
    out.Add("12-Bit LUT page reg: ", Dec(Field(value, 24, 2)));
    return out.Text();
}

// Each register holds two neighbouring table entries, so 512 registers cover 1024 entries of a
// colour. Register 1025 is index 1 of green and gives Green[002] from bits 6 to 15 and Green[003]
// from bits 22 to 31.
std::string RegisterExpert::DecodeLUT::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    const char* colour = nullptr;
    uint32_t index = 0;
    if (reg >= 512 && reg <= 1023) {
        colour = "Red[";
        index = reg - 512;
    } else if (reg >= 1024 && reg <= 1535) {
        colour = "Green[";
        index = reg - 1024;
    } else if (reg >= 1536) {
        colour = "Blue[";
        index = reg - 1536;
    } else {
        return std::string();  // below the table registers
    }
    // Blue has no upper bound above, so the index can be large; doubling it in 64 bits keeps the
    // entry number from wrapping.
    const uint64_t even = 2 * uint64_t(index);
    Lines out;
    out.Add(colour + Dec0(even, 3) + "]: ", Dec0(Field(value, 6, 10), 3));
    out.Add(colour + Dec0(even + 1, 3) + "]: ", Dec0(Field(value, 22, 10), 3));
    return out.Text();
}
