// Register value decoders: vertical-interrupt control, status, input status,
// SDI link state, reference select and LTC.
#include "kdr7devicefeatures.h"
#include "kdr7enumstrings.h"
#include "kdr7registerdecoders.h"
#include "kdr7registerdecodertext.h"

using namespace kdr7regtext;

namespace {

// Input geometry of a three-bit field with the high flag.
const char* InputGeometry(uint32_t field, bool high)
{
    static const char* const kLow[8] = {"Unknown", "525", "625", "750", "1125", "1250", "Reserved", "Reserved"};
    // With the high flag set the field is read against a separate list, so the same bits change
    // meaning: field 1 is 525 with the flag clear and 2K x 1556 with it set, and fields 2 to 7
    // give Invalid HI.
    if (high) {
        if (field == 0)
            return "2K x 1080";
        if (field == 1)
            return "2K x 1556";
        return "Invalid HI";
    }
    return kLow[field & 7u];
}

// Frame rate from a three-bit field and the bit that becomes its bit 3.
std::string InputFrameRate(uint32_t value, unsigned shift, unsigned highBit)
{
    // The fourth rate bit lies apart from the other three in the register, so it is put back with
    // weight 8. For input 1, value 0x10000001 has field 1 and bit 28 set, giving rate 1 | 8 = 9.
    const uint32_t rate = Field(value, shift, 3) | (Bit(value, highBit) ? 8u : 0u);
    return KDR7FrameRateToString(static_cast<KDR7FrameRate>(rate), true);
}

}  // namespace

// Walks a table of single-bit flags and writes one line for each row, whatever the value or the
// device. Bits 3, 9 to 14, 16 and 28 have no row and so leave no trace in the text.
std::string RegisterExpert::DecodeVidIntControl::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    struct Row {
        const char* label;
        unsigned bit;
        bool clear;  // "Active"/"Inactive" rather than "Y"/"N"
    };
    // Rows run in ascending bit order, which is also the order of the output lines. The clear flag
    // changes just the wording, not the way the bit is read.
    static const Row kRows[] = {
        {"Output 1 Vertical Enable: ", 0, false},
        {"Input 1 Vertical Enable: ", 1, false},
        {"Input 2 Vertical Enable: ", 2, false},
        {"Audio Out Wrap Interrupt Enable: ", 4, false},
        {"Audio In Wrap Interrupt Enable: ", 5, false},
        {"Wrap Rate Interrupt Enable: ", 6, false},
        {"UART Tx Interrupt Enable", 7, false},
        {"UART Rx Interrupt Enable", 8, false},
        {"UART Rx Interrupt Clear", 15, true},
        {"UART 2 Tx Interrupt Enable", 17, false},
        {"Output 2 Vertical Enable: ", 18, false},
        {"Output 3 Vertical Enable: ", 19, false},
        {"Output 4 Vertical Enable: ", 20, false},
        {"Output 4 Vertical Clear: ", 21, true},
        {"Output 3 Vertical Clear: ", 22, true},
        {"Output 2 Vertical Clear: ", 23, true},
        {"UART Tx Interrupt Clear", 24, true},
        {"Wrap Rate Interrupt Clear", 25, true},
        {"UART 2 Tx Interrupt Clear", 26, true},
        {"Audio Out Wrap Interrupt Clear", 27, true},
        {"Input 2 Vertical Clear: ", 29, true},
        {"Input 1 Vertical Clear: ", 30, true},
        {"Output 1 Vertical Clear: ", 31, true},
    };
    Lines out;
    for (const Row& row : kRows)
        out.Add(row.label, row.clear ? ActiveInactive(value, row.bit) : YesNo(value, row.bit));
    return out.Text();
}

// Labels and bit numbers both come from the port number n, so each loop covers one unbroken run of
// bits. The clear loops count down because their bits are in reverse port order, which keeps the
// lines in ascending bit order.
std::string RegisterExpert::DecodeVidIntControl2::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    for (unsigned n = 3; n <= 4; ++n)
        out.Add("Input " + Dec(n) + " Vertical Enable: ", YesNo(value, n - 2));
    for (unsigned n = 5; n <= 8; ++n)
        out.Add("Input " + Dec(n) + " Vertical Enable: ", YesNo(value, n + 3));
    for (unsigned n = 5; n <= 8; ++n)
        out.Add("Output " + Dec(n) + " Vertical Enable: ", YesNo(value, n + 7));
    // Output 8 is at bit 24 - 8 = 16 and output 5 at bit 19; the inputs below run from bit 25 for
    // input 8 to bit 30 for input 3. The unsigned counters stop long before they could wrap below
    // zero.
    for (unsigned n = 8; n >= 5; --n)
        out.Add("Output " + Dec(n) + " Vertical Clear: ", ActiveInactive(value, 24 - n));
    for (unsigned n = 8; n >= 3; --n)
        out.Add("Input " + Dec(n) + " Vertical Clear: ", ActiveInactive(value, 33 - n));
    return out.Text();
}

// Builds the text port by port and leaves out some lines for hardware the device does not report,
// so the number of lines depends on deviceID while their order stays fixed.
std::string RegisterExpert::DecodeStatusReg::operator()(uint32_t, uint32_t value, KDR7DeviceID deviceID) const
{
    // The three bit numbers are passed in because a port's interrupt bit is not next to its blank
    // and field bits. Input 1 with value 0x00300000 has bits 20 and 21 set and bit 30 clear: blank
    // Active, Field ID 1, interrupt Inactive.
    auto addPort = [&](Lines& out, const char* port, unsigned blank, unsigned field, unsigned interrupt) {
        out.Add(std::string(port) + " Vertical Blank: ", ActiveInactive(value, blank));
        out.Add(std::string(port) + " Field ID: ", Pick(value, field, "1", "0"));
        out.Add(std::string(port) + " Vertical Interrupt: ", ActiveInactive(value, interrupt));
    };
    const unsigned serialPorts = KDR7DeviceGetNumSerialPorts(deviceID);
    Lines out;
    addPort(out, "Input 1", 20, 21, 30);
    addPort(out, "Input 2", 18, 19, 29);
    addPort(out, "Output 1", 22, 23, 31);
    addPort(out, "Output 2", 4, 5, 8);
    if (KDR7DeviceGetNumVideoOutputs(deviceID) > 2) {
        addPort(out, "Output 3", 2, 3, 7);
        addPort(out, "Output 4", 0, 1, 6);
    }
    out.Add("Aux Vertical Interrupt: ", ActiveInactive(value, 12));
    out.Add("I2C 1 Interrupt: ", ActiveInactive(value, 14));
    out.Add("I2C 2 Interrupt: ", ActiveInactive(value, 13));
    out.Add("Chunk Rate Interrupt: ", ActiveInactive(value, 16));
    if (serialPorts != 0) {
        out.Add("Generic UART Interrupt: ", ActiveInactive(value, 9));
        out.Add("Uart 1 Rx Interrupt: ", ActiveInactive(value, 15));
        out.Add("Uart 1 Tx Interrupt: ", ActiveInactive(value, 24));
    }
    if (serialPorts > 1)
        out.Add("Uart 2 Tx Interrupt: ", ActiveInactive(value, 26));
    if (KDR7DeviceGetNumLTCInputs(deviceID) != 0)
        out.Add("LTC In 1 Present: ", YesNo(value, 17));
    out.Add("Wrap Rate Interrupt: ", ActiveInactive(value, 25));
    out.Add("Audio Out Wrap Interrupt: ", ActiveInactive(value, 27));
    out.Add("Audio 50Hz Interrupt: ", ActiveInactive(value, 28));
    return out.Text();
}

// Bit positions come from tables indexed by port number less the first port, 3 for inputs and 5
// for outputs. Together with bits 0 and 1 the six tables use each of the 32 bits once, so a
// changed entry would collide with another line.
std::string RegisterExpert::DecodeStatus2Reg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    static const uint8_t kInBlank[6] = {20, 18, 16, 14, 12, 10};
    static const uint8_t kInField[6] = {21, 19, 17, 15, 13, 11};
    static const uint8_t kInInterrupt[6] = {30, 29, 28, 27, 26, 25};
    static const uint8_t kOutBlank[4] = {8, 6, 4, 2};
    static const uint8_t kOutField[4] = {9, 7, 5, 3};
    static const uint8_t kOutInterrupt[4] = {31, 24, 23, 22};
    Lines out;
    for (unsigned n = 3; n <= 8; ++n) {
        const std::string port = "Input " + Dec(n);
        out.Add(port + " Vertical Blank: ", ActiveInactive(value, kInBlank[n - 3]));
        out.Add(port + " Field ID: ", Pick(value, kInField[n - 3], "1", "0"));
        out.Add(port + " Vertical Interrupt: ", ActiveInactive(value, kInInterrupt[n - 3]));
    }
    for (unsigned n = 5; n <= 8; ++n) {
        const std::string port = "Output " + Dec(n);
        out.Add(port + " Vertical Blank: ", ActiveInactive(value, kOutBlank[n - 5]));
        out.Add(port + " Field ID: ", Pick(value, kOutField[n - 5], "1", "0"));
        out.Add(port + " Vertical Interrupt: ", ActiveInactive(value, kOutInterrupt[n - 5]));
    }
    out.Add("HDMI In Hot-Plug Detect Interrupt: ", ActiveInactive(value, 0));
    out.Add("HDMI In Chip Interrupt: ", ActiveInactive(value, 1));
    return out.Text();
}

// Each input has a byte of its own in the low half plus two extension bits in the top nibble:
// input 1 uses bits 28 and 30, input 2 bits 29 and 31. The reference takes bits 16 to 23, and bits
// 3 and 11 are not shown.
std::string RegisterExpert::DecodeInputStatusReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    static const char* const kRefGeometry[8] = {"KDR7_SG_UNKNOWN", "KDR7_SG_525",  "KDR7_SG_625", "KDR7_SG_750",
                                                "KDR7_SG_1125",    "KDR7_SG_1250", "Invalid",     "Invalid"};
    Lines out;
    out.Add("Input 1 Frame Rate: ", InputFrameRate(value, 0, 28));
    out.Add("Input 1 Geometry: ", InputGeometry(Field(value, 4, 3), Bit(value, 30)));
    out.Add("Input 1 Scan Mode: ", Pick(value, 7, "Progressive", "Interlaced"));
    out.Add("Input 2 Frame Rate: ", InputFrameRate(value, 8, 29));
    out.Add("Input 2 Geometry: ", InputGeometry(Field(value, 12, 3), Bit(value, 31)));
    out.Add("Input 2 Scan Mode: ", Pick(value, 15, "Progressive", "Interlaced"));
    out.Add("Reference Frame Rate: ", KDR7FrameRateToString(static_cast<KDR7FrameRate>(Field(value, 16, 4)), true));
    out.Add("Reference Geometry: ", kRefGeometry[Field(value, 20, 3)]);
    out.Add("Reference Scan Mode: ", Pick(value, 23, "Progressive", "Interlaced"));
    // A set bit means the channel pair is invalid, so four clear bits read as four valid pairs.
    out.Add("AES Channel 1-2: ", Pick(value, 24, "Invalid", "Valid"));
    out.Add("AES Channel 3-4: ", Pick(value, 25, "Invalid", "Valid"));
    out.Add("AES Channel 5-6: ", Pick(value, 26, "Invalid", "Valid"));
    out.Add("AES Channel 7-8: ", Pick(value, 27, "Invalid", "Valid"));
    return out.Text();
}

// The register number picks the pair of inputs, while the bit layout stays that of
// DecodeInputStatusReg: 288 means inputs 3 and 4, 458 inputs 5 and 6, and any other number falls
// back to inputs 7 and 8.
std::string RegisterExpert::DecodeSDIInputStatus2Reg::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    const char* first = "Input 7";
    const char* second = "Input 8";
    if (reg == 288) {
        first = "Input 3";
        second = "Input 4";
    } else if (reg == 458) {
        first = "Input 5";
        second = "Input 6";
    }
    Lines out;
    out.Add(std::string(first) + " Scan Mode: ", Pick(value, 7, "Progressive", "Interlaced"));
    out.Add(std::string(first) + " Frame Rate: ", InputFrameRate(value, 0, 28));
    out.Add(std::string(first) + " Geometry: ", InputGeometry(Field(value, 4, 3), Bit(value, 30)));
    out.Add(std::string(second) + " Scan Mode: ", Pick(value, 15, "Progressive", "Interlaced"));
    out.Add(std::string(second) + " Frame Rate: ", InputFrameRate(value, 8, 29));
    out.Add(std::string(second) + " Geometry: ", InputGeometry(Field(value, 12, 3), Bit(value, 31)));
    return out.Text();
}

// Reads one status byte for each input. The register number must match one of three known
// registers and the device must have enough inputs for it; in other cases the result is an empty
// string.
std::string RegisterExpert::DecodeSDIInputStatusReg::operator()(uint32_t reg, uint32_t value,
                                                                KDR7DeviceID deviceID) const
{
    const unsigned inputs = KDR7DeviceGetNumVideoInputs(deviceID);
    unsigned firstInput = 0, count = 0;
    if (reg == 232 && inputs >= 1) {
        firstInput = 1;
        count = 2;
    } else if (reg == 287 && inputs > 2) {
        firstInput = 3;
        count = 2;
    } else if (reg == 457 && inputs > 4) {
        firstInput = 5;
        count = 4;
    } else {
        return std::string();
    }
    const bool can12G = KDR7DeviceCanDo12GSDI(deviceID);
    const bool canLevelConversion = KDR7DeviceCanDo3GLevelConversion(deviceID);
    Lines out;
    for (unsigned i = 0; i < count; ++i) {
        // Input i of the register sits in byte i, and the tests below use bit numbers within that
        // byte. In register 457, i = 2 is input 7 and takes bits 16 to 23.
        const uint32_t b = Field(value, 8 * i, 8);
        const std::string prefix = "SDI In " + Dec(firstInput + i) + " ";
        std::string speed;
        // Rates add up instead of excluding each other: byte 0x41 gives 3G 6G on a 12G device and
        // just 3G on another. Each word brings its own leading blank because the label ends at the
        // colon.
        if (Bit(b, 0))
            speed += " 3G";
        if (can12G) {
            if (Bit(b, 6))
                speed += " 6G";
            if (Bit(b, 7))
                speed += " 12G";
        }
        if (!Bit(b, 0) && !Bit(b, 6) && !Bit(b, 7))
            speed += " 1.5G";
        out.Add(prefix + "Link Speed:", speed);
        out.Add(prefix + "SMPTE Level B: ", YesNo(b, 1));
        out.Add(prefix + "Link A VPID Valid: ", YesNo(b, 4));
        out.Add(prefix + "Link B VPID Valid: ", YesNo(b, 5));
        if (canLevelConversion)
            out.Add(prefix + "3Gb-to-3Ga Conversion: ", EnabledDisabled(b, 2));
        else
            out.Add(prefix + "3Gb-to-3Ga Conversion: n/a");
    }
    // Register 232 uses its low 16 bits for two inputs, which leaves bits 16 to 19 for the four
    // mux flags, here 15 + n. A set bit is the failure.
    if (reg == 232 && KDR7DeviceCanDo425Mux(deviceID))
        for (unsigned n = 1; n <= 4; ++n)
            out.Add("TsiMux" + Dec(n) + " Sync Fail: ", Pick(value, 15 + n, "FAILED", "OK"));
    return out.Text();
}

std::string RegisterExpert::DecodeFS1RefSelectReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    out.Add("BNC Select(Ulq): ", Pick(value, 4, "LTCIn1", "Ref"));
    out.Add("Ref BNC (Sabrel): ", EnabledDisabled(value, 5));
    out.Add("LTC Present (also Reg 21): ", YesNo(value, 6));
    out.Add("LTC Emb Out Enable: ", YesNo(value, 7));
    out.Add("LTC Emb In Enable: ", YesNo(value, 8));
    out.Add("LTC Emb In Received: ", YesNo(value, 9));
    out.Add("LTC BNC Out Source: ", Pick(value, 10, "E-E", "Reg112/113"));
    return out.Text();
}

// The two LTC inputs have the same layout eight bits apart, so bit 4 for input 1 matches bit 12
// for input 2; the output timing fields start at bits 16 and 20. Timing fields are three bits wide
// and come out in both bases, 5 as 0x05 (5).
std::string RegisterExpert::DecodeLTCStatusControlReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    out.Add("LTC 1 Input Present: ", YesNo(value, 0));
    out.Add("LTC 1 Input FB Timing Select): ", HexDec(Field(value, 1, 3), 2));
    out.Add("LTC 1 Bypass: ", EnabledDisabled(value, 4));
    out.Add("LTC 1 Bypass Select: ", Dec(Field(value, 5, 1)));
    out.Add("LTC 2 Input Present: ", YesNo(value, 8));
    out.Add("LTC 2 Input FB Timing Select): ", HexDec(Field(value, 9, 3), 2));
    out.Add("LTC 2 Bypass: ", EnabledDisabled(value, 12));
    out.Add("LTC 2 Bypass Select: ", Dec(Field(value, 13, 1)));
    out.Add("LTC 1 Output FB Timing Select): ", HexDec(Field(value, 16, 3), 2));
    out.Add("LTC 2 Output FB Timing Select): ", HexDec(Field(value, 20, 3), 2));
    return out.Text();
}
