// Register value decoders: audio systems (detection, control, source select,
// output source map, PCM control) and the audio mixer.
#include <cmath>
#include <sstream>

#include "kdr7enumstrings.h"
#include "kdr7registerdecoders.h"
#include "kdr7registerdecodertext.h"

using namespace kdr7regtext;

namespace {

// The names joined by ", " with the SDK's list printer.
std::string JoinNames(const std::vector<std::string>& names)
{
    // The stream is local to the call, which keeps decoders free of shared state when several
    // threads use them.
    std::ostringstream os;
    os << names;
    return os.str();
}

std::string SystemAndPair(uint32_t system, uint32_t pair)
{
    // The raw fields are cast to the enums without a range check, so the text for a value with no
    // enumerator is left to the name functions.
    return KDR7AudioSystemToString(static_cast<KDR7AudioSystem>(system), true) + ", Channels " +
           KDR7AudioChannelPairToString(static_cast<KDR7AudioChannelPair>(pair), true);
}

std::string SystemAndQuad(uint32_t system, uint32_t quad)
{
    return KDR7AudioSystemToString(static_cast<KDR7AudioSystem>(system), true) + ", Channels " +
           KDR7AudioChannelQuadToString(static_cast<KDR7Audio4ChannelSelect>(quad), true);
}

}  // namespace

// ---------------------------------------------------------------------------
// Audio systems
// ---------------------------------------------------------------------------

std::string RegisterExpert::DecodeAudDetectReg::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    // Only these two registers are decoded; any other number gives an empty text, not a message.
    if (reg != 23 && reg != 282)
        return std::string();
    Lines out;
    // Each bit stands for one channel pair. Bit i belongs to group i / 2, counted from 0, and odd
    // bits are the group's second pair: bit 5 gives "Group 2 CH 3-4".
    for (unsigned i = 0; i < 8; ++i)
        out.Add("Group " + Dec(i / 2) + " CH " + ((i & 1) ? "3-4: " : "1-2: "), Pick(value, i, "Present", "Absent"));
    return out.Text();
}

std::string RegisterExpert::DecodeAudControlReg::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    // Number of the first of the two SDI outputs this register's embedder lines name; 0 means the
    // register has none and the lines are left out. Register 278 gives 3, so the lines name
    // SDIOut3 and SDIOut4.
    unsigned firstOutput = 0;
    switch (reg) {
        case 24: firstOutput = 1; break;
        case 278: firstOutput = 3; break;
        case 440: firstOutput = 5; break;
        case 448: firstOutput = 7; break;
        default: break;
    }
    Lines out;
    out.Add("Audio Capture: ", EnabledDisabled(value, 0));
    out.Add("Audio Loopback: ", EnabledDisabled(value, 3));
    out.Add("Audio Input: ", DisabledEnabled(value, 8));
    out.Add("Audio Output: ", DisabledEnabled(value, 9));
    if (firstOutput) {
        out.Add("Audio Embedder SDIOut" + Dec(firstOutput) + ": ", DisabledEnabled(value, 13));
        out.Add("Audio Embedder SDIOut" + Dec(firstOutput + 1) + ": ", DisabledEnabled(value, 15));
    }
    out.Add("A/V Sync Mode: ", EnabledDisabled(value, 15));
    out.Add("AES Rate Converter: ", DisabledEnabled(value, 19));
    // Bit 20 takes precedence: when it is set, bit 16 has no effect on the text. Bit 16 chooses
    // between 8 and 6 channels only while bit 20 is clear.
    out.Add("Audio Buffer Format: ",
            Bit(value, 20) ? "16-Channel " : (Bit(value, 16) ? "8-Channel " : "6-Channel "));
    out.Add(Pick(value, 18, "96kHz", "48kHz"));
    out.Add(Pick(value, 18, "96kHz Support", "48kHz Support"));
    out.Add("Slave Mode (64-chl): ", EnabledDisabled(value, 23));
    // Fixed text that depends on no bit of the value.
    out.Add("K-box, Monitor: Ch 1/2");
    out.Add("K-Box Input: ", Pick(value, 26, "XLR", "BNC"));
    out.Add("K-Box: ", Pick(value, 27, "Present", "Absent"));
    out.Add("Cable: ", Pick(value, 28, "XLR", "BNC"));
    out.Add("Audio Buffer Size: ", Pick(value, 31, "4 MB", "1 MB"));
    return out.Text();
}

std::string RegisterExpert::DecodeAudSourceSelectReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    const uint32_t source = Field(value, 0, 4);
    // Source codes other than 0, 1 and 5 keep this empty text, so the line is still added but
    // names no source.
    const char* sourceText = "";
    if (source == 0)
        sourceText = "AES Input";
    else if (source == 1 || source == 5)
        sourceText = "Embedded Groups 1 and 2";
    Lines out;
    out.Add("Audio Source: ", sourceText);
    // The input number is split over two separate bits: bit 16 counts 1, bit 23 counts 2, and 1 is
    // added because inputs are numbered from 1. Bit 23 alone gives input 3; both bits give input
    // 4.
    out.Add("Embedded Source Select: Video Input ", Dec(1 + Field(value, 16, 1) + 2 * Field(value, 23, 1)));
    out.Add("AES Sync Mode bit (fib): ", EnabledDisabled(value, 18));
    out.Add("PCM disabled: ", YesNo(value, 17));
    out.Add("Erase head enable: ", YesNo(value, 19));
    out.Add("Embedded Clock Select: ", Pick(value, 22, "Video Input", "Board Reference"));
    out.Add("3G audio source: ", Pick(value, 21, "Data stream 2", "Data stream 1"));
    return out.Text();
}

std::string RegisterExpert::DecodeAudOutputSrcMap::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // Built once, on the first call; the language makes that initialisation thread-safe, and the
    // list is only read afterwards. The order of the nested loops makes the index 4 * (system - 1)
    // + quad, so code 6 is "AudSys2, Audio Channels 9-12".
    static const std::vector<std::string> kSources = [] {
        static const char* const kQuads[4] = {"1-4", "5-8", "9-12", "13-16"};
        std::vector<std::string> names;
        for (unsigned system = 1; system <= 4; ++system)
            for (const char* quad : kQuads)
                names.push_back("AudSys" + Dec(system) + ", Audio Channels " + quad);
        return names;
    }();
    static const char* const kAESOutputs[4] = {"AES Outputs 1-4", "AES Outputs 5-8", "AES Outputs 9-12",
                                               "AES Outputs 13-16"};
    Lines out;
    // Bits 0 to 15 hold one four-bit code per group of AES outputs. Sixteen codes match the
    // sixteen names, so the lookup cannot leave the list.
    for (unsigned i = 0; i < 4; ++i)
        out.Add(std::string(kAESOutputs[i]) + " Source: ", kSources[Field(value, 4 * i, 4)]);
    out.Add("Analog Audio Monitor Output Source: ", SystemAndPair(Field(value, 20, 2), Field(value, 16, 4)));
    // Bits 24 to 31 are printed under two readings, because this register alone does not tell
    // whether HDMI carries 2 or 8 channels. With 0x25 in that byte, the 2-channel reading is
    // system code 2, pair code 5; the 8-channel reading is system code 1, quad code 1 for outputs
    // 1-4 and system code 0, quad code 2 for outputs 5-8.
    out.Add("HDMI 2-Chl Audio Output Source: ", SystemAndPair(Field(value, 28, 4), Field(value, 24, 4)));
    out.Add("or HDMI 8-Chl Audio Output 1-4 Source: ", SystemAndQuad(Field(value, 26, 2), Field(value, 24, 2)));
    out.Add("or HDMI 8-Chl Audio Output 5-8 Source: ", SystemAndQuad(Field(value, 30, 2), Field(value, 28, 2)));
    return out.Text();
}

std::string RegisterExpert::DecodePCMControlReg::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    // Register 496 covers audio systems 1 to 4; any other number is taken as the register for
    // systems 5 to 8.
    const unsigned first = reg == 496 ? 1 : 5;
    Lines out;
    for (unsigned k = 0; k < 4; ++k) {
        // One byte per audio system, lowest byte first, with one bit per channel pair. A byte of
        // 0x81 lists "1-2" and "15-16"; a zero byte prints "normal".
        const uint32_t byte = Field(value, 8 * k, 8);
        std::string line = "Audio System " + Dec(first + k) + ": ";
        if (byte == 0) {
            line += "normal";
        } else {
            line += "non-PCM channels";
            for (unsigned j = 0; j < 8; ++j)
                if (Bit(byte, j))
                    line += "  " + Dec(2 * j + 1) + "-" + Dec(2 * j + 2);
        }
        out.Add(line);
    }
    return out.Text();
}

// ---------------------------------------------------------------------------
// Audio mixer
// ---------------------------------------------------------------------------

std::string RegisterExpert::DecodeAudioMixerInputSelectReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // Each mixer input has a four-bit system code that is cast unchecked, as in SystemAndPair.
    auto system = [](uint32_t field) { return KDR7AudioSystemToString(static_cast<KDR7AudioSystem>(field), false); };
    Lines out;
    out.Add("Main Input Source: " + system(Field(value, 0, 4)) + " (bits 0-3)");
    out.Add("Aux Input 1 Source: " + system(Field(value, 4, 4)) + " (bits 4-7)");
    out.Add("Aux Input 2 Source: " + system(Field(value, 8, 4)) + " (bits 8-11)");
    return out.Text();
}

std::string RegisterExpert::DecodeAudioMixerGainRegs::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // The gain is a fixed-point number with 16 fraction bits, so 0x10000 is a factor of 1.0.
    constexpr uint32_t kUnity = 0x10000;
    if (value == kUnity)
        return "Gain: 0 dB (Unity)";
    // Unity has already returned, so a value above 0xFFFF is above unity. Choosing the order of
    // the subtraction by this flag keeps the unsigned distance from wrapping.
    const bool above = value > 0xFFFF;
    const uint32_t distance = above ? value - kUnity : kUnity - value;
    const char* sign = above ? "+" : "-";
    // Float supplies a minus sign for the dB figure but no plus, while the distance has its sign
    // added by hand. 0x20000 gives "6.0206 dB, +0x010000 (+65536) above"; 0x8000 gives "-6.0206
    // dB, -0x008000 (-32768) below". A value of 0 has an infinite logarithm and prints as "-inf
    // dB".
    return "Gain: " + Float(20.0 * std::log10(value / 65536.0)) + " dB, " + sign + Hex(distance, 6) + " (" + sign +
           Dec(distance) + ") " + (above ? "above" : "below") + " unity gain";
}

std::string RegisterExpert::DecodeAudioMixerChannelSelectReg::operator()(uint32_t, uint32_t value,
                                                                         KDR7DeviceID) const
{
    const uint32_t exponent = Field(value, 8, 8);
    // Counts that do not fit 64 bits print as the power itself.
    const std::string count = exponent < 64 ? Dec(uint64_t(1) << exponent) : "2^" + Dec(exponent);
    Lines out;
    out.Add("Main Input Source Channel Pair: " +
            KDR7AudioChannelPairToString(static_cast<KDR7AudioChannelPair>(Field(value, 0, 3)), false) + " (bits 0-2)");
    out.Add("Level Measurement Sample Count: " + count + " (bits 8-15)");
    return out.Text();
}

std::string RegisterExpert::DecodeAudioMixerLevelsReg::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    // Label order follows the register order from 2318: two aux inputs, then eight main input
    // pairs, then eight main output pairs, 18 in all. Register 2320 is main input channels 1|2 and
    // 2328 is main output channels 1|2. Inserting a label shifts every register after it.
    static const std::vector<std::string> kLabels = [] {
        std::vector<std::string> labels = {"Aux Input 1", "Aux Input 2"};
        for (const char* kind : {"Main Input", "Main Output"})
            for (unsigned k = 0; k < 8; ++k)
                labels.push_back(std::string(kind) + " Audio Channels " + Dec(2 * k + 1) + "|" + Dec(2 * k + 2));
        return labels;
    }();
    // Other registers carry no label of their own; their number stands in.
    const std::string label = (reg >= 2318 && reg - 2318 < kLabels.size()) ? kLabels[reg - 2318] : "Reg " + Dec(reg);
    Lines out;
    // The low half is the left level and the high half the right: 0x0001FFFF gives left "0xFFFF
    // (65535)" and right "0x0001 (1)".
    out.Add(label + " Left Level:", HexDec(Field(value, 0, 16), 4));
    out.Add(label + " Right Level:", HexDec(Field(value, 16, 16), 4));
    return out.Text();
}

void RegisterExpert::DecodeAudioMixerMutesReg::SplitAudioChannelSet2(uint32_t twoBits, std::vector<std::string>& set,
                                                                     std::vector<std::string>& clear)
{
    static const char* const kNames[2] = {"L", "R"};
    // Callers pass the same lists again and again, so names from an earlier call must go first.
    set.clear();
    clear.clear();
    for (unsigned bit = 0; bit < 2; ++bit)
        (Bit(twoBits, bit) ? set : clear).push_back(kNames[bit]);
    if (set.empty())
        set.push_back("<none>");
    if (clear.empty())
        clear.push_back("<none>");
}

std::string RegisterExpert::DecodeAudioMixerMutesReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    std::vector<std::string> muted, unmuted;
    // A set bit means muted. Bits 0 to 15 are the main output channels, printed from 1, so bit 0
    // is channel 1.
    for (unsigned channel = 0; channel < 16; ++channel)
        (Bit(value, channel) ? muted : unmuted).push_back(Dec(channel + 1));
    if (muted.empty())
        muted.push_back("<none>");
    if (unmuted.empty())
        unmuted.push_back("<none>");
    Lines out;
    // These two lines must be added before the loop below, which reuses both lists and overwrites
    // the main output's channels.
    out.Add("Main Output Muted/Disabled Channels: ", JoinNames(muted));
    out.Add("Main Output Unmuted/Enabled Channels: ", JoinNames(unmuted));
    static const char* const kInputs[3] = {"Main Input", "Aux Input 1", "Aux Input 2"};
    for (unsigned input = 0; input < 3; ++input) {
        // Each input has two bits, left then right: 16-17 for the main input, 18-19 for aux 1 and
        // 20-21 for aux 2. With 0x00040001, output channel 1 is muted, and aux 1 has "L" muted and
        // "R" unmuted.
        SplitAudioChannelSet2(Field(value, 16 + 2 * input, 2), muted, unmuted);
        out.Add(std::string(kInputs[input]) + " Muted/Disabled Channels: ", JoinNames(muted));
        out.Add(std::string(kInputs[input]) + " Unmuted/Enabled Channels: ", JoinNames(unmuted));
    }
    return out.Text();
}
