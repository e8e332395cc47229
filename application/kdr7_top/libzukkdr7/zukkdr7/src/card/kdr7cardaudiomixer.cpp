// Audio outputs besides SDI embedding: the on-board mixer, the monitor and
// headphone outputs, HDMI output audio, the AES output map, analog direction,
// and the detection of present and PCM channel pairs.
#include <algorithm>
#include <map>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"

namespace {

// Several of these registers are shared by unrelated settings, so each field below is reached
// through its own mask and shift. Widening a mask would overwrite a neighbour that another method
// owns.
constexpr uint32_t kR_InputStatus = 22;
constexpr uint32_t kR_Aud1SourceSelect = 25;
constexpr uint32_t kR_GlobalControl3 = 108;
// Bit 5 is the upper half of the HDMI source choice, bits 16-17 the audio format and bit 29 the
// channel count.
constexpr uint32_t kR_HDMIOutControl = 125;
// Bits 16-17 hold the HDMI audio rate, bits 20-23 the audio system and bits 29-30 the low part of
// the channel pair.
constexpr uint32_t kR_HDMIInputControl = 127;
// Three outputs share this word: bits 0-15 hold the four AES nibbles, bits 16-21 the monitor
// source and bits 24-31 the HDMI source on devices with HDMI version 3 or lower.
constexpr uint32_t kR_AudioOutputSourceMap = 190;
constexpr uint32_t kR_MixerInputSelects = 2304;
// The low three bits select the main input's pair; bits 8-15 hold the exponent of the level sample
// count.
constexpr uint32_t kR_MixerChannelSelect = 2308;
// Bits 0-15 mute the output channels, and bits 16-21 mute the three inputs, two bits each.
constexpr uint32_t kR_MixerMutes = 2309;
constexpr uint32_t kR_MixerOutputGain = 2312;
constexpr uint32_t kR_MixerOutputGain2 = 2313;
constexpr uint32_t kR_HeadphoneGain = 2368;
// Indexed by audio system together with the group table below: the register comes from here, the
// byte within it from there. System 6 gives register 456 and group 2, so its eight pairs sit in
// bits 16-23.
constexpr uint32_t sAudioDetectRegs[8] = {23, 23, 282, 282, 456, 456, 456, 456};
constexpr uint32_t sAudioDetectGroups[8] = {0, 1, 0, 1, 0, 1, 2, 3};
constexpr uint32_t gAESChannelMappingShifts[4] = {0, 4, 8, 12};

}  // namespace

// ---------------------------------------------------------------- mixer

bool CKDR7Card::GetAudioMixerInputAudioSystem(KDR7AudioMixerInput input, KDR7AudioSystem& as)
{
    if (!IsSupported(84))
        return false;
    as = KDR7_AUDIOSYSTEM_INVALID;
    // The result is already set to the invalid system here, so a bad input or a failed read cannot
    // leave the caller's old value looking current.
    if (uint32_t(input) > 2)
        return false;
    // Each input has a nibble of which three bits are used: Aux2 gives shift 8 and mask 0x700.
    const uint32_t shift = 4 * uint32_t(input);
    uint32_t v = 0;
    if (!ReadRegister(kR_MixerInputSelects, v, 0x7u << shift, shift))
        return false;
    as = KDR7AudioSystem(v);
    return true;
}

bool CKDR7Card::SetAudioMixerInputAudioSystem(KDR7AudioMixerInput input, KDR7AudioSystem as)
{
    if (!IsSupported(84) || uint32_t(input) > 2)
        return false;
    // The field holds three bits: audio systems 0-7 and no more.
    if (uint32_t(as) > KDR7DeviceGetNumAudioSystems(GetDeviceID()) || uint32_t(as) > 7)
        return false;
    const uint32_t shift = 4 * uint32_t(input);
    return WriteRegister(kR_MixerInputSelects, uint32_t(as), 0x7u << shift, shift);
}

bool CKDR7Card::GetAudioMixerInputChannelSelect(KDR7AudioMixerInput input, KDR7AudioChannelPair& pair)
{
    if (!IsSupported(84))
        return false;
    // 64 lies outside the selectable pairs 0-7, so it marks the result as unset until a value has
    // been found.
    pair = KDR7AudioChannelPair(64);
    if (uint32_t(input) > 2)
        return false;
    // The auxiliary inputs have no selector field. They report pair 0 without a register read, and
    // the setter refuses them.
    if (input != KDR7_AudioMixerInputMain) {
        pair = KDR7AudioChannelPair(0);
        return true;
    }
    uint32_t v = 0;
    if (!ReadRegister(kR_MixerChannelSelect, v, 0x7, 0))
        return false;
    pair = KDR7AudioChannelPair(v);
    return true;
}

bool CKDR7Card::SetAudioMixerInputChannelSelect(KDR7AudioMixerInput input, KDR7AudioChannelPair pair)
{
    if (!IsSupported(84) || input != KDR7_AudioMixerInputMain || uint32_t(pair) > 7)
        return false;
    return WriteRegister(kR_MixerChannelSelect, uint32_t(pair), 0x7, 0);
}

// Maps an input and channel to a gain register, and doubles as the range check for both gain
// accessors. On false, reg is left unset and must not be used.
static bool MixerGainRegister(KDR7AudioMixerInput input, KDR7AudioMixerChannel channel, uint32_t& reg)
{
    static const uint32_t ch1[3] = {2305, 2306, 2307};
    static const uint32_t ch2[3] = {2305, 2310, 2311};
    if (uint32_t(input) > 2 || uint32_t(channel) > 1)
        return false;
    // The main input has one register, 2305, for both channels, so setting the gain of either
    // changes both. Aux1 uses 2306 and 2310, Aux2 2307 and 2311.
    reg = channel == KDR7_AudioMixerChannel1 ? ch1[input] : ch2[input];
    return true;
}

bool CKDR7Card::GetAudioMixerInputGain(KDR7AudioMixerInput input, KDR7AudioMixerChannel channel, uint32_t& gain)
{
    if (!IsSupported(84))
        return false;
    gain = 0;
    uint32_t reg;
    if (!MixerGainRegister(input, channel, reg))
        return false;
    return ReadRegister(reg, gain);
}

bool CKDR7Card::SetAudioMixerInputGain(KDR7AudioMixerInput input, KDR7AudioMixerChannel channel, uint32_t gain)
{
    uint32_t reg;
    if (!IsSupported(84) || !MixerGainRegister(input, channel, reg))
        return false;
    return WriteRegister(reg, gain);
}

bool CKDR7Card::GetAudioMixerOutputGain(uint32_t& gain)
{
    gain = 0;
    if (!IsSupported(84))
        return false;
    return ReadRegister(kR_MixerOutputGain, gain);
}

bool CKDR7Card::SetAudioMixerOutputGain(uint32_t gain)
{
    if (!IsSupported(84))
        return false;
    // The output gain is kept in two registers that receive the same value. The getter reads the
    // first one alone, so they have to stay equal for its answer to describe both.
    WriteRegister(kR_MixerOutputGain, gain);
    return WriteRegister(kR_MixerOutputGain2, gain);
}

bool CKDR7Card::GetAudioMixerOutputChannelsMute(KDR7AudioChannelsMute16& mutes)
{
    mutes.reset();
    if (!IsSupported(84))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kR_MixerMutes, v, 0xFFFF, 0))
        return false;
    mutes = KDR7AudioChannelsMute16(v);
    return true;
}

bool CKDR7Card::SetAudioMixerOutputChannelsMute(KDR7AudioChannelsMute16 mutes)
{
    if (!IsSupported(84))
        return false;
    return WriteRegister(kR_MixerMutes, static_cast<uint32_t>(mutes.to_ulong()), 0xFFFF, 0);
}

bool CKDR7Card::GetAudioMixerInputChannelsMute(KDR7AudioMixerInput input, KDR7AudioChannelsMute16& mutes)
{
    mutes.reset();
    if (!IsSupported(84) || uint32_t(input) > 2)
        return false;
    // The input mutes start above the sixteen output mutes: Main uses bits 16-17, Aux1 bits 18-19
    // and Aux2 bits 20-21. The result therefore fills bits 0 and 1 of the set and leaves the rest
    // clear.
    const uint32_t shift = 16 + 2 * uint32_t(input);
    uint32_t v = 0;
    if (!ReadRegister(kR_MixerMutes, v, 0x3u << shift, shift))
        return false;
    mutes = KDR7AudioChannelsMute16(v);
    return true;
}

bool CKDR7Card::SetAudioMixerInputChannelsMute(KDR7AudioMixerInput input, KDR7AudioChannelsMute16 mutes)
{
    if (!IsSupported(84) || uint32_t(input) > 2)
        return false;
    const uint32_t shift = 16 + 2 * uint32_t(input);
    // An input has two channels, so bits 2-15 of the caller's set are dropped. For Aux1 with only
    // the second channel muted, the value 2 goes in at shift 18 and sets bit 19.
    return WriteRegister(kR_MixerMutes, static_cast<uint32_t>(mutes.to_ulong()) & 0x3, 0x3u << shift, shift);
}

bool CKDR7Card::GetAudioMixerLevelsSampleCount(uint32_t& count)
{
    count = 0;
    uint32_t v = 0;
    if (!ReadRegister(kR_MixerChannelSelect, v, 0xFF00, 8))
        return false;
    // The register stores an exponent, not a count: 9 means 512 samples. Masking with 31 keeps the
    // shift below the width of the 32-bit type, beyond which it would be undefined.
    count = 1u << (v & 31);
    return true;
}

bool CKDR7Card::SetAudioMixerLevelsSampleCount(uint32_t count)
{
    // Zero has no logarithm, and 32768 gives 15, the largest exponent written here.
    if (count < 1 || count > 32768)
        return false;
    // Finds the highest set bit, which rounds down to a power of two. A count of 1000 ends at 9,
    // because 1000 >> 10 is 0, and the getter then reports 512.
    uint32_t log2 = 0;
    while ((count >> (log2 + 1)) != 0)
        ++log2;
    return WriteRegister(kR_MixerChannelSelect, log2, 0xFF00, 8);
}

// Reads the given registers in one batch and appends two levels per register in ascending register
// order. Callers must clear levels first. They build the list from a sorted set of pairs, so that
// order is also the order of the pairs.
static bool ReadLevels(CKDR7Card& card, const std::vector<uint32_t>& regsByPair, size_t pairCount,
                       std::vector<uint32_t>& levels)
{
    std::vector<uint32_t> regs = regsByPair;
    // Removing duplicates needs sorted input, since std::unique drops only adjacent repeats.
    std::sort(regs.begin(), regs.end());
    regs.erase(std::unique(regs.begin(), regs.end()), regs.end());
    std::vector<KDR7RegInfo> infos;
    for (uint32_t r : regs) {
        KDR7RegInfo i;
        i.registerNumber = r;
        i.registerValue = 0;
        i.registerMask = 0xFFFFFFFF;
        i.registerShift = 0;
        infos.push_back(i);
    }
    if (!card.ReadRegisters(infos)) {
        // A failed read still yields two zeros per requested pair, so the vector has its usual
        // size although the result is false.
        levels.assign(2 * pairCount, 0);
        return false;
    }
    for (const KDR7RegInfo& i : infos) {
        // An entry with all four fields at 0xFFFFFFFF counts as carrying no reading and gives
        // zeros. A real register whose value happens to be 0xFFFFFFFF still gives two levels of
        // 65535.
        const bool invalid = i.registerNumber == 0xFFFFFFFF && i.registerValue == 0xFFFFFFFF &&
                             i.registerMask == 0xFFFFFFFF && i.registerShift == 0xFFFFFFFF;
        const uint32_t v = invalid ? 0 : i.registerValue;
        // One register carries both channels of a pair, low half first: 0x00120034 appends 0x34
        // and then 0x12.
        levels.push_back(v & 0xFFFF);
        levels.push_back(v >> 16);
    }
    return true;
}

bool CKDR7Card::GetAudioMixerOutputLevels(const KDR7AudioChannelPairs& pairs, std::vector<uint32_t>& levels)
{
    levels.clear();
    if (!IsSupported(84))
        return false;
    // An empty request stands for all eight pairs. The copy lets that default be filled in without
    // touching the caller's set.
    KDR7AudioChannelPairs chosen = pairs;
    if (chosen.empty())
        for (uint32_t p = 0; p < 8; ++p)
            chosen.insert(KDR7AudioChannelPair(p));
    std::vector<uint32_t> regs;
    for (KDR7AudioChannelPair p : chosen) {
        // A single pair out of range rejects the whole request before any register is read, and
        // levels stays empty rather than zero-filled.
        if (uint32_t(p) > 7)
            return false;
        // Pairs 0-7 map to registers 2328-2335. With all pairs requested, pair 3 comes from 2331
        // and lands at indexes 6 and 7.
        regs.push_back(2328 + uint32_t(p));
    }
    return ReadLevels(*this, regs, chosen.size(), levels);
}

bool CKDR7Card::GetAudioMixerInputLevels(KDR7AudioMixerInput input, const KDR7AudioChannelPairs& pairs,
                                         std::vector<uint32_t>& levels)
{
    levels.clear();
    if (!IsSupported(84) || uint32_t(input) > 2)
        return false;
    KDR7AudioChannelPairs chosen = pairs;
    // The default depends on the input: eight pairs for Main, but only pair 0 for an auxiliary
    // input, which would reject the others in the loop below.
    if (chosen.empty()) {
        if (input == KDR7_AudioMixerInputMain)
            for (uint32_t p = 0; p < 8; ++p)
                chosen.insert(KDR7AudioChannelPair(p));
        else
            chosen.insert(KDR7AudioChannelPair(0));
    }
    std::vector<uint32_t> regs;
    for (KDR7AudioChannelPair p : chosen) {
        if (input == KDR7_AudioMixerInputMain) {
            if (uint32_t(p) > 7)
                return false;
            // Main uses registers 2320-2327, one per pair, while each auxiliary input has a single
            // register for its one pair.
            regs.push_back(2320 + uint32_t(p));
        } else {
            if (uint32_t(p) != 0)
                return false;
            regs.push_back(input == KDR7_AudioMixerInputAux1 ? 2318 : 2319);
        }
    }
    return ReadLevels(*this, regs, chosen.size(), levels);
}

// ---------------------------------------------------------------- monitor and headphone

bool CKDR7Card::SetAudioOutputMonitorSource(KDR7AudioChannelPair pair, KDR7AudioSystem as)
{
    // The six-bit field holds (audio system << 4) | pair: audio systems 0-3
    // only; larger ones would read back as another source.
    if (uint32_t(pair) > 7 || uint32_t(as) > 3)
        return false;
    // Audio system 2 with pair 5 is stored as 0x25, which the getter splits back at bit 4.
    return WriteRegister(kR_AudioOutputSourceMap, (uint32_t(as) << 4) | uint32_t(pair), 0x3F0000, 16);
}

bool CKDR7Card::GetAudioOutputMonitorSource(KDR7AudioChannelPair& pair, KDR7AudioSystem& as)
{
    uint32_t v = 0;
    if (!ReadRegister(kR_AudioOutputSourceMap, v, 0x3F0000, 16))
        return false;
    pair = KDR7AudioChannelPair(v & 0xF);
    as = KDR7AudioSystem(v >> 4);
    return true;
}

bool CKDR7Card::SetAudioOutputMonitorSource(KDR7AudioChannelPair pair, KDR7Channel channel)
{
    // The channel number is used directly as the audio system number, so the limit of 0-3 applies
    // to channels as well.
    return SetAudioOutputMonitorSource(pair, KDR7AudioSystem(channel));
}

bool CKDR7Card::GetAudioOutputMonitorSource(KDR7AudioChannelPair& pair, KDR7Channel& channel)
{
    // Reads into a local first, so channel keeps its old value if the read fails.
    KDR7AudioSystem as;
    if (!GetAudioOutputMonitorSource(pair, as))
        return false;
    channel = KDR7Channel(as);
    return true;
}

bool CKDR7Card::GetHeadphoneOutputGain(uint32_t& gain)
{
    gain = 0;
    if (!KDR7DeviceHasRotaryEncoder(GetDeviceID()))
        return false;
    // The gain was zeroed before the device check, so a device without the rotary encoder reports
    // 0 along with false.
    return ReadRegister(kR_HeadphoneGain, gain, 0x3F00, 8);
}

bool CKDR7Card::SetHeadphoneOutputGain(uint32_t gain)
{
    // A gain above the six-bit field is refused: masked, it would set another gain.
    if (!KDR7DeviceHasRotaryEncoder(GetDeviceID()) || gain > 0x3F)
        return false;
    return WriteRegister(kR_HeadphoneGain, gain, 0x3F00, 8);
}

// ---------------------------------------------------------------- HDMI output audio

bool CKDR7Card::SetHDMIOutAudioChannels(KDR7HDMIAudioChannels channels)
{
    // Only 0 (two) and 1 (eight) exist; a larger value would land on bit 29 as 0.
    if (uint32_t(channels) > 1)
        return false;
    return WriteRegister(kR_HDMIOutControl, uint32_t(channels), 0x20000000, 29);
}

bool CKDR7Card::GetHDMIOutAudioChannels(KDR7HDMIAudioChannels& channels)
{
    uint32_t v = 0;
    if (!ReadRegister(kR_HDMIOutControl, v, 0x20000000, 29))
        return false;
    channels = KDR7HDMIAudioChannels(v);
    return true;
}

bool CKDR7Card::SetHDMIOutAudioSource2Channel(KDR7AudioChannelPair pair, KDR7AudioSystem as)
{
    if (uint32_t(pair) > 63)
        return false;
    // Devices up to HDMI version 3 keep the whole source in the top byte of the output map. Later
    // ones split it over the two HDMI control registers, so setter and getter must branch on the
    // same test.
    if (KDR7DeviceGetHDMIVersion(GetDeviceID()) <= 3) {
        // (audio system << 4) | pair in eight bits; the reader takes pair & 7:
        // a pair above 7 or an audio system above 15 would read back as another.
        if (uint32_t(pair) > 7 || uint32_t(as) > 15)
            return false;
        return WriteRegister(kR_AudioOutputSourceMap, (uint32_t(as) << 4) | uint32_t(pair), 0xFF000000, 24);
    }
    // Pair = 4 × (bit 5 of 125) + bits 29-30 of 127: pairs 0-7, and the audio
    // system has four bits; anything larger would be stored as another source.
    if (uint32_t(pair) > 7 || uint32_t(as) > 15)
        return false;
    WriteRegister(kR_HDMIInputControl, uint32_t(as), 0xF00000, 20);
    // The pair is split into an upper bit and two lower bits: pair 6 writes 1 here and 2 in the
    // next write, and the getter rebuilds 4 * 1 + 2.
    WriteRegister(kR_HDMIOutControl, uint32_t(pair) > 3 ? 1 : 0, 0x20, 5);
    WriteRegister(kR_HDMIInputControl, uint32_t(pair) & 3, 0x60000000, 29);
    // The channel count is part of choosing a source on these devices: without this step the
    // output could stay in the eight-channel mode set by the other source setter.
    return SetHDMIOutAudioChannels(KDR7_HDMIAudio2Channels);
}

bool CKDR7Card::GetHDMIOutAudioSource2Channel(KDR7AudioChannelPair& pair, KDR7AudioSystem& as)
{
    uint32_t v = 0;
    if (KDR7DeviceGetHDMIVersion(GetDeviceID()) <= 3) {
        if (!ReadRegister(kR_AudioOutputSourceMap, v, 0xFF000000, 24))
            return false;
        // The byte does not record which setter wrote it. The eight-channel setter stores system 1
        // with octet 0 as 0x54, which this getter would report as pair 4 of system 5, so use the
        // getter that matches the last setter.
        pair = KDR7AudioChannelPair(v & 7);
        as = KDR7AudioSystem(v >> 4);
        return true;
    }
    if (!ReadRegister(kR_HDMIInputControl, v, 0xF00000, 20))
        return false;
    as = KDR7AudioSystem(v);
    // The audio system has been assigned by now while the pair has not, so after a false return
    // the two outputs may not belong together.
    uint32_t low = 0, high = 0;
    if (!ReadRegister(kR_HDMIInputControl, low, 0x60000000, 29))
        return false;
    const bool ok = ReadRegister(kR_HDMIOutControl, high, 0x20, 5);
    if (ok)
        pair = KDR7AudioChannelPair(4 * high + low);
    return ok;
}

bool CKDR7Card::SetHDMIOutAudioSource8Channel(KDR7Audio8ChannelSelect octet, KDR7AudioSystem as)
{
    if (uint32_t(octet) > 15)
        return false;
    if (KDR7DeviceGetHDMIVersion(GetDeviceID()) <= 3) {
        // Each audio system counts as four consecutive quads, and the byte names two of them, the
        // first in the low nibble. System 1 starts at quad 4: octet 0 gives 0x54 and octet 1 gives
        // 0x76. System 4 would need 0x110, which the size check refuses.
        const uint32_t a = 4 * uint32_t(as);
        const uint32_t v = uint32_t(octet) == 0 ? (a | ((a + 1) << 4)) : ((a + 2) | ((a + 3) << 4));
        if (v > 0xFF)
            return false;  // does not fit the eight-bit field
        return WriteRegister(kR_AudioOutputSourceMap, v, 0xFF000000, 24);
    }
    // Bits 20-23 hold the audio system: one above 15 would select another.
    if (uint32_t(as) > 15)
        return false;
    WriteRegister(kR_HDMIInputControl, uint32_t(as), 0xF00000, 20);
    // The same bit serves as the upper part of the pair in two-channel mode; here it picks the
    // octet.
    WriteRegister(kR_HDMIOutControl, uint32_t(octet) == 1 ? 1 : 0, 0x20, 5);
    return SetHDMIOutAudioChannels(KDR7_HDMIAudio8Channels);
}

bool CKDR7Card::GetHDMIOutAudioSource8Channel(KDR7Audio8ChannelSelect& octet, KDR7AudioSystem& as)
{
    uint32_t v = 0;
    if (KDR7DeviceGetHDMIVersion(GetDeviceID()) <= 3) {
        if (!ReadRegister(kR_AudioOutputSourceMap, v, 0xFF000000, 24))
            return false;
        // The low nibble is enough to decode both values, because the high nibble is always one
        // quad further in what the setter writes. For 0x76 the low two bits are 2, giving octet 1,
        // and the next two give system 1.
        octet = KDR7Audio8ChannelSelect((v & 3) ? 1 : 0);
        as = KDR7AudioSystem((v >> 2) & 3);
        return true;
    }
    uint32_t b5 = 0;
    if (!ReadRegister(kR_HDMIOutControl, b5, 0x20, 5))
        return false;
    octet = KDR7Audio8ChannelSelect(b5 ? 1 : 0);
    if (!ReadRegister(kR_HDMIInputControl, v, 0xF00000, 20))
        return false;
    as = KDR7AudioSystem(v);
    return true;
}

bool CKDR7Card::SetHDMIOutAudioRate(KDR7AudioRate rate)
{
    // 3 fits the field but is KDR7_AUDIO_RATE_INVALID: no rate to program.
    if (uint32_t(rate) > 2)
        return false;
    return WriteRegister(kR_HDMIInputControl, uint32_t(rate), 0x30000, 16);
}

bool CKDR7Card::GetHDMIOutAudioRate(KDR7AudioRate& rate)
{
    uint32_t v = 0;
    if (!ReadRegister(kR_HDMIInputControl, v, 0x30000, 16))
        return false;
    rate = KDR7AudioRate(v);
    return true;
}

// The audio format field: bits 16-17 of the HDMI output control register,
// written and read with the same mask and shift.
bool CKDR7Card::SetHDMIOutAudioFormat(KDR7AudioFormat format)
{
    // The field is two bits wide, but the setter accepts only 0 and 1.
    if (uint32_t(format) > 1)
        return false;
    return WriteRegister(kR_HDMIOutControl, uint32_t(format), 0x30000, 16);
}

bool CKDR7Card::GetHDMIOutAudioFormat(KDR7AudioFormat& format)
{
    uint32_t v = 0;
    if (!ReadRegister(kR_HDMIOutControl, v, 0x30000, 16))
        return false;
    format = KDR7AudioFormat(v);
    return true;
}

// ---------------------------------------------------------------- AES and analog

bool CKDR7Card::SetAESOutputSource(KDR7Audio4ChannelSelect group, KDR7AudioSystem as, KDR7Audio4ChannelSelect quad)
{
    // One nibble per group: 4 × audio system + quad, so audio systems 0-3
    // and quads 0-3 only.
    if (uint32_t(group) > 3 || uint32_t(as) > 3 || uint32_t(quad) > 3)
        return false;
    const uint32_t shift = gAESChannelMappingShifts[group];
    // Group 2 with system 1 and quad 3 stores 4 * 1 + 3 = 7 in bits 8-11. The mask covers one
    // nibble, so the other groups and the monitor and HDMI fields are outside the write.
    return WriteRegister(kR_AudioOutputSourceMap, 4 * uint32_t(as) + uint32_t(quad), 0xFu << shift, shift);
}

bool CKDR7Card::GetAESOutputSource(KDR7Audio4ChannelSelect group, KDR7AudioSystem& as, KDR7Audio4ChannelSelect& quad)
{
    as = KDR7_AUDIOSYSTEM_INVALID;
    quad = KDR7_AUDIO_CHANNEL_QUAD_INVALID;
    const uint32_t channels = KDR7DeviceGetNumAESAudioOutputChannels(GetDeviceID());
    // A group exists only if the device has enough AES outputs for it and those before it: group 2
    // needs 12 channels. Both outputs were set to their invalid values above and stay so on
    // failure.
    if (uint32_t(group) > 3 || channels < 4 * (uint32_t(group) + 1) || channels < 4)
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kR_AudioOutputSourceMap, v))
        return false;
    const uint32_t nibble = (v >> gAESChannelMappingShifts[group]) & 0xF;
    as = KDR7AudioSystem((nibble >> 2) & 3);
    quad = KDR7Audio4ChannelSelect(nibble & 3);
    return true;
}

bool CKDR7Card::SetAnalogAudioTransmitEnable(KDR7Audio4ChannelSelect quad, bool enable)
{
    if (!KDR7DeviceHasBiDirectionalAnalogAudio(GetDeviceID()) || uint32_t(quad) > 1)
        return false;
    // The hardware bit has the opposite sense of the parameter: 0 transmits and 1 receives. Quad 0
    // is bit 0 and quad 1 is bit 1.
    return WriteRegister(kR_GlobalControl3, enable ? 0 : 1, 1u << uint32_t(quad), uint32_t(quad));
}

bool CKDR7Card::GetAnalogAudioTransmitEnable(KDR7Audio4ChannelSelect quad, bool& enabled)
{
    enabled = false;
    if (!KDR7DeviceHasBiDirectionalAnalogAudio(GetDeviceID()) || uint32_t(quad) > 1)
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kR_GlobalControl3, v, 1u << uint32_t(quad), uint32_t(quad)))
        return false;
    enabled = v == 0;
    return true;
}

bool CKDR7Card::SetAnalogAudioIOConfiguration(KDR7AnalogAudioIO config)
{
    const uint32_t c = uint32_t(config);
    if (c > 3)
        return false;
    // Configuration 1 makes this call pass false and the next pass true: channels 1-4 receive and
    // 5-8 transmit. The two writes are separate, so if the second fails the first quad keeps its
    // new direction.
    if (!SetAnalogAudioTransmitEnable(KDR7Audio4ChannelSelect(0), c == 0 || c == 2))
        return false;
    return SetAnalogAudioTransmitEnable(KDR7Audio4ChannelSelect(1), c == 0 || c == 1);
}

bool CKDR7Card::GetAnalogAudioIOConfiguration(KDR7AnalogAudioIO& config)
{
    bool t0 = false, t1 = false;
    if (!GetAnalogAudioTransmitEnable(KDR7Audio4ChannelSelect(0), t0) ||
        !GetAnalogAudioTransmitEnable(KDR7Audio4ChannelSelect(1), t1))
        return false;
    // Inverts the setter's mapping: a receiving first quad adds 1 and a receiving second quad adds
    // 2. With only the second transmitting the sum is 1, the 4In_4Out value.
    config = KDR7AnalogAudioIO((t1 ? 0 : 2) + (t0 ? 0 : 1));
    return true;
}

// ---------------------------------------------------------------- detection

bool CKDR7Card::GetDetectedAudioChannelPairs(KDR7AudioSystem as, KDR7AudioChannelPairs& pairs)
{
    pairs.clear();
    if (uint32_t(as) > 7)
        return false;
    uint32_t v = 0;
    if (!ReadRegister(sAudioDetectRegs[as], v))
        return false;
    // The group selects a byte of the register and the pair a bit within it. For audio system 5
    // the group is 1, so pair 3 is tested at bit 8 + 3 = 11.
    for (uint32_t p = 0; p < 8; ++p)
        if ((v >> (8 * sAudioDetectGroups[as] + p)) & 1)
            pairs.insert(KDR7AudioChannelPair(p));
    return true;
}

bool CKDR7Card::IsAudioChannelPairPresent(KDR7AudioSystem as, KDR7AudioChannelPair pair, bool& present)
{
    present = false;
    KDR7AudioChannelPairs pairs;
    const bool ok = GetDetectedAudioChannelPairs(as, pairs);
    // A pair above 7 is not an error: it can never be in the set, so the call succeeds with
    // present false.
    if (ok)
        present = pairs.count(pair) != 0;
    return ok;
}

bool CKDR7Card::GetDetectedAESChannelPairs(KDR7AudioChannelPairs& pairs)
{
    pairs.clear();
    if (!KDR7DeviceCanDoAESAudioIn(GetDeviceID()))
        return false;
    uint32_t a = 0, b = 0;
    if (!ReadRegister(kR_InputStatus, a) || !ReadRegister(kR_Aud1SourceSelect, b))
        return false;
    // Pairs 0-3 come from bits 24-27 of one register and pairs 4-7 from bits 28-31 of the other. A
    // set bit means the pair is absent, so a mask of 0xFE reports pair 0 alone.
    const uint32_t mask = ((a >> 24) & 0xF) | (((b >> 28) & 0xF) << 4);
    for (uint32_t p = 0; p < 8; ++p)
        if (!((mask >> p) & 1))
            pairs.insert(KDR7AudioChannelPair(p));
    return true;
}

// Pairs 0-7 from bits 0-7 of the low mask, pairs 8-31 from bits 8-31 of the
// high mask (pair n from bit n).
static void BitMasksToKDR7AudioChannelPairs(uint32_t low, uint32_t high, KDR7AudioChannelPairs& pairs)
{
    for (uint32_t p = 0; p < 8; ++p)
        if ((low >> p) & 1)
            pairs.insert(KDR7AudioChannelPair(p));
    for (uint32_t p = 8; p < 32; ++p)
        if ((high >> p) & 1)
            pairs.insert(KDR7AudioChannelPair(p));
}

// Shared by the two PCM getters, which differ only in whether the masks are inverted. The
// registers flag pairs without PCM, and whether a pair is present at all is not consulted.
static bool InputPCMSets(CKDR7Card& card, KDR7Channel input, KDR7AudioChannelPairs& pairs, bool withPCM)
{
    pairs.clear();
    const KDR7DeviceID id = card.GetDeviceID();
    if (!KDR7DeviceCanDoPCMDetection(id) || uint32_t(input) > 7 || uint32_t(input) >= KDR7DeviceGetNumVideoInputs(id))
        return false;
    uint32_t low = 0, high = 0;
    // Each input owns two consecutive registers: input 3 uses 2136 for pairs 0-7 and 2137 for the
    // higher pairs.
    if (!card.ReadRegister(2130 + 2 * uint32_t(input), low))
        return false;
    const bool readHigh = KDR7DeviceGetMaxAudioChannels(id) > 16;
    if (readHigh && !card.ReadRegister(2131 + 2 * uint32_t(input), high))
        return false;
    if (withPCM) {
        low = ~low;
        // Inverted only if it was read. On a device with 16 channels or fewer, high must stay 0,
        // or its complement would report pairs 8-31 as carrying PCM.
        if (readHigh)
            high = ~high;
    }
    BitMasksToKDR7AudioChannelPairs(low, high, pairs);
    return true;
}

bool CKDR7Card::GetInputAudioChannelPairsWithPCM(KDR7Channel input, KDR7AudioChannelPairs& pairs)
{
    return InputPCMSets(*this, input, pairs, true);
}

bool CKDR7Card::GetInputAudioChannelPairsWithoutPCM(KDR7Channel input, KDR7AudioChannelPairs& pairs)
{
    return InputPCMSets(*this, input, pairs, false);
}

bool CKDR7Card::InputAudioChannelPairHasPCM(KDR7Channel input, KDR7AudioChannelPair pair, bool& hasPCM)
{
    if (uint32_t(pair) > 63)
        return false;
    // The set holds pairs up to 31 at most, so pairs 32-63 pass the range check and get false.
    // hasPCM is written only on success, so callers must check the return value first.
    KDR7AudioChannelPairs pairs;
    const bool ok = GetInputAudioChannelPairsWithPCM(input, pairs);
    if (ok)
        hasPCM = pairs.count(pair) != 0;
    return ok;
}
