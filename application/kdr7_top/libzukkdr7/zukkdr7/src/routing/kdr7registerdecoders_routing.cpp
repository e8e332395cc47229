// Register value decoders: SMPTE ST 352 payload identifiers of the SDI inputs
// and outputs, the crosspoint-select registers and the route ROM.
#include "kdr7enumstrings.h"
#include "kdr7registerdecoders.h"
#include "kdr7registerdecodertext.h"
#include "kdr7signalrouter.h"
#include "kdr7vpid.h"
#include "system/zukstring.h"

using namespace kdr7regtext;

namespace {

// Input crosspoints the routing decoders name.
bool IsNamedInput(uint32_t input)
{
    // A plain range test: 0 and values above 132 are refused, but gaps in the numbering pass, so
    // an input without a short name can still be printed.
    return input >= 1 && input <= 132;
}

// The payload's information pairs, one per line: label, a separator chosen by
// the label's last character, value. A pair without label prints nothing but
// still takes its line feed.
std::string VPIDText(uint32_t word)
{
    std::vector<std::pair<std::string, std::string>> info;
    CKDR7VPID(word).GetInfo(info);
    Lines out;
    for (const auto& pair : info) {
        const std::string& label = pair.first;
        // Tested first because back() on an empty string is undefined.
        if (label.empty()) {
            out.Add(std::string());
            continue;
        }
        const char last = label.back();
        const char* separator = last == ' ' ? "" : (last == ':' ? " " : ": ");
        out.Add(label + separator, pair.second);
    }
    return out.Text();
}

uint32_t ReverseBytes(uint32_t value)
{
    // Mirrors the byte order, for example 0x12345678 becomes 0x78563412; applying it twice gives
    // the original value back.
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

}  // namespace

std::string RegisterExpert::DecodeOutputVPID::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    return VPIDText(value);
}

std::string RegisterExpert::DecodeInputVPID::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // Input registers hold the payload bytes in the opposite order to output registers, so only
    // this decoder swaps them before parsing.
    return VPIDText(ReverseBytes(value));
}

std::string RegisterExpert::DecodeXptGroupReg::operator()(uint32_t reg, uint32_t value, KDR7DeviceID deviceID) const
{
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < 4; ++i) {
        const KDR7InputCrosspointID input = CKDR7RegisterExpert::GetInputCrosspointID(reg, i);
        if (!IsNamedInput(static_cast<uint32_t>(input)))
            continue;
        // Each of the four inputs owns one byte, the lowest byte belonging to index 0. With
        // 0x00000801, input 0 is fed by output 1 and input 1 by output 8; the zero bytes mean
        // black, so those inputs print no line.
        const uint32_t byte = Field(value, 8 * i, 8);
        if (byte == 0)
            continue;
        const KDR7OutputCrosspointID output = static_cast<KDR7OutputCrosspointID>(byte);
        std::string line = KDR7InputCrosspointIDToString(input, false) + " <== " +
                           KDR7OutputCrosspointIDToString(output, false);
        KDR7WidgetID widget;
        if (!CKDR7SignalRouter::GetWidgetForOutput(output, widget, deviceID))
            line += " (unimpl)";
        lines.push_back(line);
    }
    return zuk::join(lines, "\n");
}

std::string RegisterExpert::DecodeXptValidReg::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    KDR7InputCrosspointID input = KDR7_INPUT_CROSSPOINT_INVALID;
    KDR7OutputXptIDSet outputs;
    // The lookup runs first because it fills in the input that the range test then reads.
    if (!CKDR7SignalRouter::GetRouteROMInfoFromReg(reg, value, input, outputs, false) ||
        !IsNamedInput(static_cast<uint32_t>(input)))
        return std::string();
    std::vector<std::string> items;
    for (KDR7OutputCrosspointID output : outputs) {
        const std::string name = KDR7OutputCrosspointIDToString(output, true);
        const uint32_t id = static_cast<uint32_t>(output);
        // An output without a name is shown by its number in hex and decimal, so a set ROM bit is
        // not lost from the list.
        items.push_back(name.empty() ? Hex(id, 2) + "(" + Dec(id) + ")" : "'" + name + "'");
    }
    // Avoids a bare heading when no output is listed.
    if (items.empty())
        return std::string();
    return "Valid Xpts: " + zuk::join(items, ", ");
}
