// Register value decoders: global and channel control, and the registers that
// describe the card itself (temperature and voltage, SDI directions, up/down
// converter, bypass relays and watchdog, bitfile, board and firmware IDs).
#include <cmath>

#include "kdr7devicefeatures.h"
#include "kdr7devicenames.h"
#include "kdr7enumstrings.h"
#include "kdr7registerdecoders.h"
#include "kdr7registerdecodertext.h"

using namespace kdr7regtext;

namespace {

// Frame rate of the global control registers: bits 0-2, bit 22 as bit 3.
KDR7FrameRate GlobalFrameRate(uint32_t value)
{
    // Shifting right by 19 moves bit 22 to bit 3 and the mask 8 drops its neighbours, so the two
    // pieces join into a code from 0 to 15. For 0x00400001 the low piece is 1 and the high piece
    // is 8, which gives frame rate code 9.
    return static_cast<KDR7FrameRate>((value & 7u) | ((value >> 19) & 8u));
}

}  // namespace

// ---------------------------------------------------------------------------
// Global and channel control
// ---------------------------------------------------------------------------

std::string RegisterExpert::DecodeGlobalControlReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // Each Add call reads its bits straight from the register value, so the order of the calls
    // sets only the order of the text. The enum converters get true here to ask for their display
    // text, while DecodeGlobalControlChanReg passes false for the same fields.
    Lines out;
    out.Add("Frame Rate: ", KDR7FrameRateToString(GlobalFrameRate(value), true));
    out.Add("Frame Geometry: ", KDR7FrameGeometryToString(static_cast<KDR7FrameGeometry>(Field(value, 3, 4)), true));
    out.Add("Standard: ", KDR7StandardToString(static_cast<KDR7Standard>(Field(value, 7, 3)), true));
    out.Add("Reference Source: ",
            KDR7ReferenceSourceToString(static_cast<KDR7ReferenceSource>(Field(value, 10, 3)), true));
    out.Add("Ch 2 link B 1080p 50/60: ", OnOff(value, 15));
    // One character per LED, with bit 16 leftmost and bit 19 rightmost. 0x00050000 has bits 16 and
    // 18 set and gives "*.*.".
    std::string leds;
    for (unsigned bit = 16; bit <= 19; ++bit)
        leds += Bit(value, bit) ? '*' : '.';
    out.Add("LEDs ", leds);
    out.Add("Register Clocking: ",
            KDR7RegisterWriteModeToString(static_cast<KDR7RegisterWriteMode>(Field(value, 20, 2)), true));
    out.Add("Ch 1 RP-188 output: ", EnabledDisabled(value, 28));
    out.Add("Ch 2 RP-188 output: ", EnabledDisabled(value, 29));
    // Two separate bits share this line: bit 31 picks the channel and bit 30 the bank. The leading
    // literal is made a std::string because two plain character pointers cannot be joined with +.
    out.Add(std::string("Color Correction: Channel: ") + Pick(value, 31, "2", "1") + " Bank " + Pick(value, 30, "1", "0"));
    return out.Text();
}

// The channel numbers continue those of DecodeGlobalControlReg, which shows link B for channel 2
// and RP-188 output for channels 1 and 2. This register carries link B for channels 4, 6 and 8 and
// RP-188 output for channels 3 to 8.
std::string RegisterExpert::DecodeGlobalControl2::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // Entry n belongs to audio system n + 1, so systems 1 to 8 use bits 4 to 11 in order.
    static const uint32_t kAudioMasks[8] = {0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800};
    // The order of the entries matters, because entry n is printed as channel n + 3. Channels 3 to
    // 6 use bits 28 to 31, but channels 7 and 8 sit below them at bits 26 and 27, so a plain shift
    // by n could not replace the table. For n = 4 the mask is 0x4000000, labelled channel 7.
    static const uint32_t kRP188Masks[6] = {0x10000000, 0x20000000, 0x40000000, 0x80000000, 0x4000000, 0x8000000};
    // Only even channels appear: entry n is channel 4 + 2n, so bits 13, 14 and 15 are channels 4,
    // 6 and 8.
    static const uint32_t kLinkBMasks[3] = {0x2000, 0x4000, 0x8000};
    static const uint32_t kTsiMasks[4] = {0x100000, 0x200000, 0x400000, 0x800000};
    Lines out;
    // This bit is shown on its own and not merged with the three-bit reference source that
    // DecodeGlobalControlReg prints, since a decoder is handed the value of one register at a
    // time.
    out.Add("Reference source bit 4: ", SetNotSet(value, 0));
    out.Add("Quad Mode Channel 1-4: ", SetNotSet(value, 3));
    out.Add("Quad Mode Channel 5-8: ", SetNotSet(value, 12));
    out.Add("Independent Channel Mode: ", SetNotSet(value, 16));
    out.Add("2MB Frame Support: ", Pick(value, 17, "Supported", "Unsupported"));
    out.Add("Audio Mixer: ", Pick(value, 18, "Present", "Not Present"));
    out.Add("Is QELV Product: ", YesNo(value, 19));
    for (unsigned n = 0; n < 8; ++n)
        out.Add("Audio " + Dec(n + 1) + " Play/Capture Mode: ", (value & kAudioMasks[n]) ? "On" : "Off");
    for (unsigned n = 0; n < 6; ++n)
        out.Add("Ch " + Dec(n + 3) + " RP188 Output: ", (value & kRP188Masks[n]) ? "Enabled" : "Disabled");
    for (unsigned n = 0; n < 3; ++n)
        out.Add("Ch " + Dec(4 + 2 * n) + " 1080p50/p60 Link-B Mode: ", (value & kLinkBMasks[n]) ? "Enabled" : "Disabled");
    for (unsigned n = 0; n < 4; ++n)
        out.Add("Ch " + Dec(n + 1) + "/" + Dec(n + 2) + " 2SI Mode: ", (value & kTsiMasks[n]) ? "Enabled" : "Disabled");
    out.Add("2SI Min Align Delay 1-4: ", EnabledDisabled(value, 24));
    out.Add("2SI Min Align Delay 5-8: ", EnabledDisabled(value, 25));
    return out.Text();
}

std::string RegisterExpert::DecodeGlobalControl3::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    out.Add("Bidirectional analog audio 1-4: ", Pick(value, 0, "Receive", "Transmit"));
    out.Add("Bidirectional analog audio 5-8: ", Pick(value, 1, "Receive", "Transmit"));
    out.Add("VU Meter Audio Select: ", Pick(value, 5, "AudMixer", "AudSys1"));
    out.Add("Quad Quad Mode FrameStores 1-2: ", EnabledDisabled(value, 2));
    out.Add("Quad Quad Mode FrameStores 3-4: ", EnabledDisabled(value, 3));
    out.Add("Quad Quad Squares Mode 1-4: ", EnabledDisabled(value, 4));
    out.Add("Frame Pulse Enable: ", EnabledDisabled(value, 6));
    // The source number in bits 8 to 11 is printed only while the frame pulse is enabled, so the
    // text has one line fewer when bit 6 is clear.
    if (Bit(value, 6))
        out.Add("Frame Pulse Ref Src: ", Dec(Field(value, 8, 4)));
    return out.Text();
}

std::string RegisterExpert::DecodeGlobalControlChanReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    // The rate, geometry and standard fields sit at the same positions as in
    // DecodeGlobalControlReg, and the rate goes through the same GlobalFrameRate, so bit 22 counts
    // here too. A change to that helper affects both decoders.
    out.Add("Frame Rate: ", KDR7FrameRateToString(GlobalFrameRate(value), false));
    out.Add("Frame Geometry: ", KDR7FrameGeometryToString(static_cast<KDR7FrameGeometry>(Field(value, 3, 4)), false));
    out.Add("Standard: ", KDR7StandardToString(static_cast<KDR7Standard>(Field(value, 7, 3)), false));
    return out.Text();
}

std::string RegisterExpert::DecodeChannelControlReg::operator()(uint32_t reg, uint32_t value,
                                                                KDR7DeviceID deviceID) const
{
    // The five-bit format code is split around bit 5: bits 1 to 4 become its low four bits and bit
    // 6 becomes bit 4. For 0x42 the low part is 1 and the high part 16, giving format 17.
    const uint32_t format = ((value >> 1) & 15u) | ((value >> 2) & 16u);
    Lines out;
    out.Add("Mode: ", Pick(value, 0, "Capture", "Display"));
    out.Add("Format: ", KDR7FrameBufferFormatToString(static_cast<KDR7FrameBufferFormat>(format), false));
    // This bit works the other way round from the other enable bits here, hence DisabledEnabled
    // and not EnabledDisabled: when it is set, the channel is disabled.
    out.Add("Channel: ", DisabledEnabled(value, 7));
    out.Add("Viper Squeeze: ", Pick(value, 9, "Squeeze", "Normal"));
    out.Add("Flip Vertical: ", Pick(value, 10, "Upside Down", "Normal"));
    out.Add("DRT Display: ", OnOff(value, 11));
    out.Add("Frame Buffer Mode: ", Pick(value, 12, "Field", "Frame"));
    out.Add("Dither: ", Pick(value, 16, "Dither 8-bit inputs", "No dithering"));
    // The two-bit field is an exponent, so the codes 0, 1, 2 and 3 give 2, 4, 8 and 16 MB.
    out.Add("Frame Size: ", Dec(1u << (Field(value, 20, 2) + 1)) + " MB");
    // The override line appears only for register 1 and only on devices whose frame buffer size
    // software can change. For other channel control registers bit 29 is left out of the text.
    if (reg == 1 && KDR7DeviceSoftwareCanChangeFrameBufferSize(deviceID))
        out.Add("Frame Size Override: ", EnabledDisabled(value, 29));
    out.Add("RGB Range: ", Pick(value, 24, "Black = 0x40", "Black = 0"));
    out.Add("VANC Data Shift: ", Pick(value, 31, "Enabled", "Normal 8 bit conversion"));
    return out.Text();
}

std::string RegisterExpert::DecodeChannelControlExtReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    out.Add("Input Video 2:1 Decimate: ", EnabledDisabled(value, 0));
    out.Add("HDMI Rx Direct: ", EnabledDisabled(value, 1));
    out.Add("3:2 Pulldown Mode: ", EnabledDisabled(value, 2));
    return out.Text();
}

std::string RegisterExpert::DecodeFBControlReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    // The on/off state is added without a label, unlike the format line below it, which takes its
    // five-bit code from bits 15 to 19.
    out.Add(OnOff(value, 29));
    out.Add("Format: ", HexDec(Field(value, 15, 5), 4));
    return out.Text();
}

std::string RegisterExpert::DecodeVidControlReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    out.Add("Aspect Ratio: ", Pick(value, 31, "16x9", "4x3"));
    out.Add("Depth: ", Pick(value, 30, "Monochrome", "Color"));
    return out.Text();
}

// ---------------------------------------------------------------------------
// Device, firmware and watchdog
// ---------------------------------------------------------------------------

std::string RegisterExpert::DecodeSysmonVccIntDieTemp::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // The temperature is a ten-bit code in bits 6 to 15, scaled to kelvin and then shifted to
    // Celsius. Code 614 gives 614 * 503.975 / 1024 - 273.15, about 29.04 degrees, which the next
    // line turns into about 84.27 Fahrenheit.
    const double celsius = Field(value, 6, 10) * 503.975 / 1024.0 - 273.15;
    const double fahrenheit = celsius * 9.0 / 5.0 + 32.0;
    // The voltage code is the top ten bits, with 3.0 volts as the full scale. Dividing by 1024.0
    // keeps the sum in floating point, where an integer division would give 0 for every code. Code
    // 341 gives about 1.00 volt.
    const double volts = Field(value, 22, 10) / 1024.0 * 3.0;
    Lines out;
    out.Add("Die Temperature: " + Fixed(celsius, 2, 5) + " Celcius  (" + Fixed(fahrenheit, 2, 5) + " Fahrenheit)");
    out.Add("Core Voltage: " + Fixed(volts, 2, 5) + " Volts DC");
    return out.Text();
}

std::string RegisterExpert::DecodeSDITransmitCtrl::operator()(uint32_t, uint32_t value, KDR7DeviceID deviceID) const
{
    // Without bidirectional connectors the direction bits have no meaning, so a fixed text is
    // returned before the value is looked at.
    if (!KDR7DeviceHasBiDirectionalSDI(deviceID))
        return "(Bi-directional SDI not supported)";
    const unsigned inputs = KDR7DeviceGetNumVideoInputs(deviceID);
    const unsigned outputs = KDR7DeviceGetNumVideoOutputs(deviceID);
    // A bidirectional connector can count as an input and as an output, so the larger of the two
    // counts is used and not their sum.
    const unsigned count = inputs > outputs ? inputs : outputs;
    if (count == 0)
        return "(No SDI inputs or outputs)";
    // Bits 28-31 are connectors 1-4, bits 24-27 connectors 5-8.
    const uint32_t mask = ((value >> 20) & 0xF0u) | (value >> 28);
    Lines out;
    // Connector i reads mask bit i - 1. For 0x11000000 the mask is 0x11, so SDI 1 and SDI 5 are
    // shown as outputs. The bound of 32 keeps the bit index at 31 or below whatever count the
    // device reports.
    for (unsigned i = 1; i <= count && i <= 32; ++i)
        out.Add("SDI " + Dec(i) + ": ", Bit(mask, i - 1) ? "Output/Transmit" : "Input/Receive");
    return out.Text();
}

std::string RegisterExpert::DecodeConversionCtrl::operator()(uint32_t, uint32_t value, KDR7DeviceID deviceID) const
{
    Lines out;
    // The same register has two layouts, and the device decides which one applies. With UFC
    // version 0 it holds a bitfile ID and memory test flags, and the early return keeps those bits
    // from being read as converter settings. Bits 23 to 26, for example, are the bitfile ID here
    // and the input frame rate below.
    if (KDR7DeviceGetUFCVersion(deviceID) == 0) {
        out.Add("Bitfile ID: ", Hex(Field(value, 23, 4), 2));
        out.Add("Memory Test: Start: ", YesNo(value, 28));
        out.Add("Memory Test: Done: ", YesNo(value, 29));
        out.Add("Memory Test: Passed: ", YesNo(value, 30));
        return out.Text();
    }
    out.Add("Input Video Standard: ", KDR7StandardToString(static_cast<KDR7Standard>(Field(value, 0, 3)), true));
    out.Add("Input Video Frame Rate: ", KDR7FrameRateToString(static_cast<KDR7FrameRate>(Field(value, 23, 4)), true));
    out.Add("Output Video Standard: ", KDR7StandardToString(static_cast<KDR7Standard>(Field(value, 12, 3)), true));
    out.Add("Output Video Frame Rate: ",
            KDR7FrameRateToString(static_cast<KDR7FrameRate>(Field(value, 27, 4)), true));
    out.Add("Up Convert Mode: ", KDR7UpConvertModeToString(static_cast<KDR7UpConvertMode>(Field(value, 8, 3)), true));
    out.Add("Down Convert Mode: ",
            KDR7DownConvertModeToString(static_cast<KDR7DownConvertMode>(Field(value, 4, 2)), true));
    out.Add("SD Anamorphic ISO Convert Mode: ",
            KDR7IsoConvertModeToString(static_cast<KDR7IsoConvertMode>(Field(value, 20, 3)), true));
    out.Add("DownCvt 2-3 Pulldown: ", EnabledDisabled(value, 6));
    out.Add("Vert Filter Preload: ", DisabledEnabled(value, 7));
    out.Add("Output Vid Std PsF (Deint Mode): ", EnabledDisabled(value, 15));
    // This one-bit mode is printed as the number 0 or 1, not as a name.
    out.Add("Up Conv Line21 Pass|Blank Mode: ", Dec(Field(value, 17, 1)));
    out.Add("UFC Clock: ", EnabledDisabled(value, 31));
    return out.Text();
}

std::string RegisterExpert::DecodeRelayCtrlStat::operator()(uint32_t, uint32_t value, KDR7DeviceID deviceID) const
{
    if (!KDR7DeviceHasSDIRelays(deviceID))
        return "(SDI bypass relays not supported)";
    Lines out;
    // The register groups three pairs of bits, each with SDI1-SDI2 first: the requested relay
    // state in bits 0 and 1, the watchdog enables in bits 4 and 5, and the reported position in
    // bits 8 and 9. Control and position are separate lines, so a difference between them stays
    // visible.
    out.Add("SDI1-SDI2 Relay Control: ", Pick(value, 0, "Thru Device", "Device Bypassed"));
    out.Add("SDI3-SDI4 Relay Control: ", Pick(value, 1, "Thru Device", "Device Bypassed"));
    out.Add("SDI1-SDI2 Relay Watchdog: ", EnabledDisabled(value, 4));
    out.Add("SDI3-SDI4 Relay Watchdog: ", EnabledDisabled(value, 5));
    out.Add("SDI1-SDI2 Relay Position: ", Pick(value, 8, "Thru Device", "Device Bypassed"));
    out.Add("SDI3-SDI4 Relay Position: ", Pick(value, 9, "Thru Device", "Device Bypassed"));
    out.Add("Watchdog Timer Status: ", Pick(value, 12, "Thru Device", "Device Bypassed"));
    return out.Text();
}

std::string RegisterExpert::DecodeWatchdogTimeout::operator()(uint32_t, uint32_t value, KDR7DeviceID deviceID) const
{
    if (!KDR7DeviceHasSDIRelays(deviceID))
        return "(SDI bypass relays not supported)";
    Lines out;
    out.Add("Watchdog Timeout [8-ns ticks]: ", HexDec(value, 8));
    // One tick is 8 ns, so ticks * 8 / 1000 gives microseconds, and 125000000 ticks come out as
    // 1000000 usec or 1000 msec. Multiplying by 8.0 moves the sum to double first; in 32-bit
    // integers it would wrap from 0x20000000 ticks upward.
    out.Add("Watchdog Timeout [usec]: ", Float(value * 8.0 / 1000.0));
    out.Add("Watchdog Timeout [msec]: ", Float(value * 8.0 / 1000.0 / 1000.0));
    return out.Text();
}

std::string RegisterExpert::DecodeWatchdogKick::operator()(uint32_t reg, uint32_t value, KDR7DeviceID deviceID) const
{
    if (!KDR7DeviceHasSDIRelays(deviceID))
        return "(SDI bypass relays not supported)";
    // The two kick registers expect different values, so the register number selects which one to
    // compare with. Any register other than kKDR7RegWatchdogKick1 is checked against the second
    // value.
    const uint32_t expected = reg == kKDR7RegWatchdogKick1 ? kKDR7WatchdogKick1Value : kKDR7WatchdogKick2Value;
    if (value == expected)
        return Hex(value, 8) + " (Normal)";
    return Hex(value, 8) + " (Not expected, should be " + Hex(expected, 8) + ")";
}

std::string RegisterExpert::DecodeBitfileDateTime::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    if (reg == 88) {
        // The date is packed as BCD, so its hex digits read as decimal ones. 0x20230415 has year
        // 0x2023, month 0x04 and day 0x15, and is shown as 04/15/2023.
        const uint32_t month = Field(value, 8, 8), day = Field(value, 0, 8), year = Field(value, 16, 16);
        // The limits are written in hex to match the BCD fields: 0x12 is December and 0x31 is day
        // 31. The year must be above 0x2015, so 2015 itself is not accepted. A value outside the
        // limits is shown as raw hex.
        if (month >= 0x01 && month <= 0x12 && year > 0x2015 && day >= 0x01 && day <= 0x31)
            return "Bitfile Date: " + BareHex(month, 2) + "/" + BareHex(day, 2) + "/" + BareHex(year, 4);
        return "Bitfile Date: " + Hex(value, 8);
    }
    if (reg == 89) {
        // The time uses the same BCD form, one byte each for hours, minutes and seconds.
        // 0x00134502 is shown as 13:45:02, and the top byte is not looked at.
        const uint32_t hours = Field(value, 16, 8), minutes = Field(value, 8, 8), seconds = Field(value, 0, 8);
        if (hours <= 0x23 && minutes <= 0x5F && seconds <= 0x5F)
            return "Bitfile Time: " + BareHex(hours, 2) + ":" + BareHex(minutes, 2) + ":" + BareHex(seconds, 2);
        return "Bitfile Time: " + Hex(value, 8);
    }
    // Only registers 88 and 89 are handled; any other number gives an empty string.
    return std::string();
}

std::string RegisterExpert::DecodeBoardID::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // The whole register value is the device ID. The names come from this value and not from the
    // device ID passed to the decoder, which is unused.
    const KDR7DeviceID board = static_cast<KDR7DeviceID>(value);
    const std::string name = KDR7DeviceIDToString(board, false);
    const std::string retail = KDR7DeviceIDToString(board, true);
    Lines out;
    out.Add("KDR7DeviceID: ", KDR7DeviceIDString(board));
    out.Add("Device Name: '" + name + "'");
    // The retail name gets its own line only when it differs from the plain one, to avoid printing
    // the same name twice.
    if (retail != name)
        out.Add("Retail Device Name: '" + retail + "'");
    return out.Text();
}

std::string RegisterExpert::DecodeDynFWUpdateCounts::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    // The attempts are in the upper half and the successes in the lower half, so 0x00050004 means
    // five attempts and four successes.
    out.Add("# attempts: ", Dec(Field(value, 16, 16)));
    out.Add("# successes: ", Dec(Field(value, 0, 16)));
    return out.Text();
}

std::string RegisterExpert::DecodeFWUserID::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // A value of zero is taken as holding no IDs, and gives an empty string where the code below
    // would print four zero lines.
    if (value == 0)
        return std::string();
    Lines out;
    out.Add("Current Design ID: ", Hex(Field(value, 24, 8), 4));
    out.Add("Current Design Version: ", Hex(Field(value, 16, 8), 4));
    out.Add("Current Bitfile ID: ", Hex(Field(value, 8, 8), 4));
    out.Add("Current Bitfile Version: ", Hex(Field(value, 0, 8), 4));
    return out.Text();
}

std::string RegisterExpert::DecodeCanDoStatus::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    out.Add("Has CanConnect Xpt Route ROM: ", YesNo(value, 0));
    out.Add("AudioSystems can start on VBI: ", YesNo(value, 1));
    return out.Text();
}

std::string RegisterExpert::DecodeCPLDVersion::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    // The version is two bits wide, so it can only be 0 to 3.
    out.Add("CPLD Version: ", Dec(Field(value, 0, 2)));
    out.Add("Failsafe Bitfile Loaded: ", Pick(value, 4, "Yes", "No"));
    out.Add("Force Reload: ", YesNo(value, 8));
    return out.Text();
}
