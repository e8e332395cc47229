// Audio systems: configuration, capture and playout engines, engine start
// with its memory-overlap report, and audio DMA.
//
// Every setting is a masked register request; nothing is cached in the
// object. Values that do not fit their register field are refused rather than
// stored as some other value.
#include <cinttypes>
#include <cstdio>

#include "kdr7card.h"
#include "kdr7cardaudit.h"
#include "kdr7cardregtables.h"
#include "kdr7devicefeatures.h"
#include "system/zukdebug.h"
#include "system/zukstring.h"

namespace {

// Configures the audio systems, starts and stops their capture and playout engines and moves audio
// by DMA. Register fields are picked from tables by audio system and reached mainly through
// AudField and AudFieldRead, which check the index first. Buffer size and device type decide where
// a system's audio lies in card memory, and the DMA methods add the caller's offset to that
// address. An engine start arms the optional wait for vertical blanking, releases the reset and
// then reports memory overlaps without failing because of them.
constexpr uint32_t kControl[8] = {24, 240, 278, 279, 440, 444, 448, 452};
// Like the other tables here it has eight entries, and the register numbers follow no regular
// step, so an index must be checked before use. WriteAudioSource and ReadAudioSource index this
// one by channel.
constexpr uint32_t kSource[8] = {25, 241, 280, 281, 441, 445, 449, 453};
constexpr uint32_t kOutLast[8] = {26, 242, 283, 285, 442, 446, 450, 454};
constexpr uint32_t kInLast[8] = {27, 243, 284, 286, 443, 447, 451, 455};
constexpr uint32_t kDelay[8] = {19, 87, 304, 305, 492, 493, 494, 495};
// Two neighbouring outputs share one register, the control register of the even audio system of
// the pair: outputs 2 and 3 both use 278, which is kControl[2].
constexpr uint32_t kAudCtrlRegsForSDIOutputs[8] = {24, 24, 278, 278, 440, 440, 448, 448};
// The switch in GetAudioSystemInputSource is the inverse of this table, so a change here needs the
// same change there.
constexpr uint32_t sAudioSourceToRegValues[5] = {1, 0, 9, 10, 11};  // by KDR7AudioSource

constexpr uint32_t kR_AudioRate192 = 115;
constexpr uint32_t kVRegSuspendSystemAudio = 10374;

// Distance from the start of a system's buffer to its capture area: 4 MB for the big buffer, 1 MB
// for the standard one.
constexpr uint32_t kBigReadOffset = 0x400000, kStdReadOffset = 0x100000;
// Each wrap address lies a little below the matching read offset, by 0x4000 for big and 0x1000 for
// standard, so playout wraps before it reaches the capture area.
constexpr uint32_t kBigWrap = 0x3FC000, kStdWrap = 0xFF000;

enum Which : uint32_t { kWhichControl = 0, kWhichSource = 1, kWhichDelay = 2 };

// Does no range check of its own; AudField and AudFieldRead validate the system before they call
// it. Any selector other than control or source yields the delay register.
uint32_t RegOf(uint32_t which, uint32_t as)
{
    return which == kWhichControl ? kControl[as] : which == kWhichSource ? kSource[as] : kDelay[as];
}

// The cast to unsigned makes a negative value large, so one comparison rejects both ends of the
// range.
bool Valid(KDR7AudioSystem as)
{
    return uint32_t(as) <= 7;
}

}  // namespace

// The mask is given in register position and the value unshifted. For audio system index 2,
// control, mask 0x100, shift 8 and value 1, it sets bit 8 of register 278 and leaves the other
// bits to their own setters.
bool CKDR7Card::AudField(KDR7AudioSystem as, uint32_t which, uint32_t mask, uint32_t shift, uint32_t value)
{
    if (!Valid(as))
        return false;
    return WriteRegister(RegOf(which, uint32_t(as)), value, mask, shift);
}

// The value comes back shifted down to bit 0, so getters can compare it or cast it to an enum
// directly.
bool CKDR7Card::AudFieldRead(KDR7AudioSystem as, uint32_t which, uint32_t mask, uint32_t shift, uint32_t& value)
{
    if (!Valid(as))
        return false;
    return ReadRegister(RegOf(which, uint32_t(as)), value, mask, shift);
}

// ---------------------------------------------------------------- configuration

bool CKDR7Card::SetNumberAudioChannels(uint32_t count, KDR7AudioSystem as)
{
    if (!Valid(as))
        return false;
    // Bit 20 selects 16 channels and overrules bit 16, which tells 8 from 6. It is therefore
    // cleared first here, while a request for 16 can leave bit 16 as it is.
    if (count == 6 || count == 8) {
        if (!AudField(as, kWhichControl, 0x100000, 20, 0))
            return false;
        return AudField(as, kWhichControl, 0x10000, 16, count == 8 ? 1 : 0);
    }
    if (count == 16)
        return AudField(as, kWhichControl, 0x100000, 20, 1);
    return false;
}

// A failing system does not stop the loop, so the remaining ones are still set. An empty set gives
// true.
bool CKDR7Card::SetNumberAudioChannels(uint32_t count, const KDR7AudioSystemSet& systems)
{
    bool ok = true;
    for (KDR7AudioSystem as : systems)
        if (!SetNumberAudioChannels(count, as))
            ok = false;
    return ok;
}

bool CKDR7Card::GetNumberAudioChannels(uint32_t& count, KDR7AudioSystem as)
{
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichControl, 0x100000, 20, v))
        return false;
    // Bit 20 is looked at first because bit 16 may still hold an older choice between 6 and 8
    // channels.
    if (v) {
        count = 16;
        return true;
    }
    if (!AudFieldRead(as, kWhichControl, 0x10000, 16, v))
        return false;
    count = v ? 8 : 6;
    return true;
}

bool CKDR7Card::SetAudioRate(KDR7AudioRate rate, KDR7AudioSystem as)
{
    if (!Valid(as))
        return false;  // outside the register tables
    // The first audio system does not take 192 kHz, so the request is refused before either
    // register changes.
    if (rate == KDR7_AUDIO_192K && as == KDR7_AUDIOSYSTEM_1)
        return false;
    // The rate is spread over two registers: bit 18 of the control register means 96 kHz and the
    // system's own bit in the shared register means 192 kHz. Both are written each time to clear
    // the previous rate, so going from 96 to 192 kHz turns 1/0 into 0/1.
    const bool a = AudField(as, kWhichControl, 0x40000, 18, rate == KDR7_AUDIO_96K ? 1 : 0);
    const bool b =
        WriteRegister(kR_AudioRate192, rate == KDR7_AUDIO_192K ? 1 : 0, 1u << uint32_t(as), uint32_t(as));
    return a && b;
}

bool CKDR7Card::GetAudioRate(KDR7AudioRate& rate, KDR7AudioSystem as)
{
    if (!Valid(as))
        return false;
    uint32_t r96 = 0, r192 = 0;
    if (!AudFieldRead(as, kWhichControl, 0x40000, 18, r96))
        return false;
    if (!ReadRegister(kR_AudioRate192, r192, 1u << uint32_t(as), uint32_t(as)))
        return false;
    // With both bits set there is no matching rate: the read fails and the caller's value stays as
    // it was.
    if (!r96 && !r192)
        rate = KDR7_AUDIO_48K;
    else if (r96 && !r192)
        rate = KDR7_AUDIO_96K;
    else if (!r96 && r192)
        rate = KDR7_AUDIO_192K;
    else
        return false;
    return true;
}

bool CKDR7Card::SetAudioBufferSize(KDR7AudioBufferSize size, KDR7AudioSystem as)
{
    if (!Valid(as))
        return false;
    // Big is accepted on every device, so it is handled before the stacked-audio test, which
    // refuses the standard size.
    if (size == KDR7_AUDIO_BUFFER_BIG)
        return AudField(as, kWhichControl, 0x80000000, 31, 1);
    // A size other than standard or big has no bit pattern: refused, not
    // written as standard by the mask.
    if (KDR7DeviceCanDoStackedAudio(GetDeviceID()) || uint32_t(size) > 1)
        return false;
    return AudField(as, kWhichControl, 0x80000000, 31, uint32_t(size));
}

bool CKDR7Card::SetAudioBufferSize(KDR7AudioBufferSize size, const KDR7AudioSystemSet& systems)
{
    bool ok = true;
    for (KDR7AudioSystem as : systems)
        if (!SetAudioBufferSize(size, as))
            ok = false;
    return ok;
}

bool CKDR7Card::GetAudioBufferSize(KDR7AudioBufferSize& size, KDR7AudioSystem as)
{
    // The result already says big when a later step fails, so callers must look at the return
    // value before they use the size.
    size = KDR7_AUDIO_BUFFER_BIG;
    if (!Valid(as))
        return false;
    // Stacked devices have only the big size, so the register is not asked.
    if (KDR7DeviceCanDoStackedAudio(GetDeviceID()))
        return true;
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichControl, 0x80000000, 31, v))
        return false;
    size = KDR7AudioBufferSize(v);
    return true;
}

bool CKDR7Card::SetAudio20BitMode(KDR7AudioSystem as, bool enable)
{
    // The 20-bit mode exists only on IP devices; elsewhere the bit is left alone.
    if (!Valid(as) || !KDR7DeviceCanDoIP(GetDeviceID()))
        return false;
    return AudField(as, kWhichControl, 0x4, 2, enable ? 1 : 0);
}

bool CKDR7Card::GetAudio20BitMode(KDR7AudioSystem as, bool& enabled)
{
    if (!Valid(as) || !KDR7DeviceCanDoIP(GetDeviceID()))
        return false;
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichControl, 0x4, 2, v))
        return false;
    enabled = v != 0;
    return true;
}

bool CKDR7Card::SetAudioLoopBack(KDR7AudioLoopBack mode, KDR7AudioSystem as)
{
    if (!Valid(as) || uint32_t(mode) > 1)
        return false;
    // Loopback runs on the reference clock, so switching it on also changes the clock selection.
    // Switching it off does not restore the earlier clock.
    if (mode == KDR7_AUDIO_LOOPBACK_ON)
        SetEmbeddedAudioClock(KDR7_EMBEDDED_AUDIO_CLOCK_REFERENCE, as);
    return AudField(as, kWhichControl, 0x8, 3, uint32_t(mode));
}

bool CKDR7Card::SetAudioLoopBack(KDR7AudioLoopBack mode, const KDR7AudioSystemSet& systems)
{
    bool ok = true;
    for (KDR7AudioSystem as : systems)
        if (!SetAudioLoopBack(mode, as))
            ok = false;
    return ok;
}

bool CKDR7Card::GetAudioLoopBack(KDR7AudioLoopBack& mode, KDR7AudioSystem as)
{
    // 2 is outside the values the setter accepts, so a failed read cannot be mistaken for on or
    // off.
    mode = KDR7AudioLoopBack(2);
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichControl, 0x8, 3, v))
        return false;
    mode = KDR7AudioLoopBack(v);
    return true;
}

bool CKDR7Card::SetAudioAnalogLevel(KDR7AudioLevel level, KDR7AudioSystem as)
{
    // Refused above the two-bit field: masked, a larger level would set another.
    if (uint32_t(level) > 3)
        return false;
    return AudField(as, kWhichControl, 0x60000000, 29, uint32_t(level));
}

bool CKDR7Card::GetAudioAnalogLevel(KDR7AudioLevel& level, KDR7AudioSystem as)
{
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichControl, 0x60000000, 29, v))
        return false;
    level = KDR7AudioLevel(v);
    return true;
}

bool CKDR7Card::SetEncodedAudioMode(KDR7EncodedAudioMode mode, KDR7AudioSystem as)
{
    // One bit holds the mode: a larger value would be written as 0 unnoticed.
    if (uint32_t(mode) > 1)
        return false;
    return AudField(as, kWhichControl, 0x80000, 19, uint32_t(mode));
}

bool CKDR7Card::GetEncodedAudioMode(KDR7EncodedAudioMode& mode, KDR7AudioSystem as)
{
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichControl, 0x80000, 19, v))
        return false;
    mode = KDR7EncodedAudioMode(v);
    return true;
}

bool CKDR7Card::SetEmbeddedAudioClock(KDR7EmbeddedAudioClock clock, KDR7AudioSystem as)
{
    // Only reference (0) and video input (1) exist; 2 is the invalid value.
    if (uint32_t(clock) > 1)
        return false;
    return AudField(as, kWhichSource, 0x400000, 22, uint32_t(clock));
}

bool CKDR7Card::GetEmbeddedAudioClock(KDR7EmbeddedAudioClock& clock, KDR7AudioSystem as)
{
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichSource, 0x400000, 22, v))
        return false;
    clock = KDR7EmbeddedAudioClock(v);
    return true;
}

// Works in up to three steps: the source code, then the embedded input, then the video input
// clock. The last two apply only to embedded and HDMI sources; for the others the input argument
// is ignored and the clock selection stays.
bool CKDR7Card::SetAudioSystemInputSource(KDR7AudioSystem as, KDR7AudioSource source, KDR7EmbeddedAudioInput input)
{
    if (!Valid(as) || uint32_t(as) >= GetNumSupported(2046) || uint32_t(source) > 4)
        return false;
    if (!AudField(as, kWhichSource, 0xFFFF, 0, sAudioSourceToRegValues[source]))
        return false;
    if (source != KDR7_AUDIO_EMBEDDED && source != KDR7_AUDIO_HDMI)
        return true;
    // The source is set; a failure to select the embedded input is still a
    // failure of the whole request.
    if (!SetEmbeddedAudioInput(input, as))
        return false;
    return SetEmbeddedAudioClock(KDR7_EMBEDDED_AUDIO_CLOCK_VIDEO_INPUT, as);
}

bool CKDR7Card::GetAudioSystemInputSource(KDR7AudioSystem as, KDR7AudioSource& source, KDR7EmbeddedAudioInput& input)
{
    if (!Valid(as))
        return false;
    // Both results start as invalid. The input is filled in only for the embedded source, so for
    // the other sources callers get the invalid value along with true.
    source = KDR7_AUDIO_SOURCE_INVALID;
    input = KDR7_EMBEDDED_AUDIO_INPUT_INVALID;
    if (uint32_t(as) >= GetNumSupported(2046))
        return false;
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichSource, 0xFFFF, 0, v))
        return false;
    // The setter writes 16 bits, but the lowest four are enough to tell its codes apart.
    switch (v & 0xF) {
    case 0: source = KDR7_AUDIO_AES; return true;
    case 1:
        source = KDR7_AUDIO_EMBEDDED;
        GetEmbeddedAudioInput(input, as);
        return true;
    case 9: source = KDR7_AUDIO_ANALOG; return true;
    case 10: source = KDR7_AUDIO_HDMI; return true;
    case 11: source = KDR7_AUDIO_MIC; return true;
    default: return false;
    }
}

// The input number is split over two separate bits: its lowest bit goes to bit 16 and the next one
// to bit 23. Input 3 sets both, input 2 only bit 23. The third bit, which tells inputs 4-7 from
// 0-3, is not stored.
bool CKDR7Card::SetEmbeddedAudioInput(KDR7EmbeddedAudioInput input, KDR7AudioSystem as)
{
    if (!Valid(as) || uint32_t(input) > 7)
        return false;
    const bool b16 = AudField(as, kWhichSource, 0x10000, 16, uint32_t(input) & 1);
    const KDR7DeviceID id = GetDeviceID();
    if (KDR7DeviceGetNumVideoInputs(id) > 2 || KDR7DeviceGetNumHDMIVideoInputs(id) > 1 || uint32_t(input) > 3)
        return AudField(as, kWhichSource, 0x800000, 23, (uint32_t(input) >> 1) & 1);
    return b16;
}

bool CKDR7Card::GetEmbeddedAudioInput(KDR7EmbeddedAudioInput& input, KDR7AudioSystem as)
{
    if (!Valid(as))
        return false;
    uint32_t b16 = 0;
    if (KDR7DeviceGetNumVideoInputs(GetDeviceID()) > 2) {
        uint32_t b23 = 0;
        if (!AudFieldRead(as, kWhichSource, 0x10000, 16, b16) || !AudFieldRead(as, kWhichSource, 0x800000, 23, b23))
            return false;
        // The missing third bit is taken from the audio system: those with index 4-7 belong to
        // inputs 4-7. With index 5, bit 23 set and bit 16 clear the result is 2 + 0 + 4 = 6.
        input = KDR7EmbeddedAudioInput(2 * b23 + b16 + (uint32_t(as) > 3 ? 4 : 0));
        return true;
    }
    if (!AudFieldRead(as, kWhichSource, 0x10000, 16, b16))
        return false;
    input = KDR7EmbeddedAudioInput(b16);
    return true;
}

// Channels above 7 have no source-select register: refused.
bool CKDR7Card::WriteAudioSource(uint32_t value, KDR7Channel channel)
{
    if (uint32_t(channel) > 7)
        return false;
    // Written without a mask, so the whole register is replaced, including the clock, erase, AES
    // sync, non-PCM and embedded input bits that other setters keep there.
    return WriteRegister(kSource[channel], value);
}

bool CKDR7Card::ReadAudioSource(uint32_t& value, KDR7Channel channel)
{
    if (uint32_t(channel) > 7)
        return false;
    return ReadRegister(kSource[channel], value);
}

namespace {
// Bit positions for the audio system number, highest binary digit first. The second data stream
// uses the bit just above each of these.
constexpr uint32_t kDS1Bits[3] = {18, 28, 30};
constexpr uint32_t kDS2Bits[3] = {19, 29, 31};
}  // namespace

// Stores the audio system number as three scattered bits of the output's control register. For
// index 5, binary 101, the first data stream gets bit 18 = 1, bit 28 = 0 and bit 30 = 1. Each bit
// is a separate write, so after a failure the selection can be a mix of old and new digits.
static bool WriteOutputAudioSystem(CKDR7Card& card, KDR7Channel output, KDR7AudioSystem as, const uint32_t* bits)
{
    if (uint32_t(output) > 7 || uint32_t(output) >= KDR7DeviceGetNumVideoOutputs(card.GetDeviceID()) ||
        uint32_t(as) >= card.GetNumSupported(2046) || uint32_t(as) > 7)
        return false;
    const uint32_t v = uint32_t(as);
    const uint32_t values[3] = {(v >> 2) & 1, (v >> 1) & 1, v & 1};
    for (int i = 0; i < 3; ++i)
        if (!card.WriteRegister(gChannelToSDIOutControlRegNum[output], values[i], 1u << bits[i], bits[i]))
            return false;
    return true;
}

// Puts the three digits back together with the weights 4, 2 and 1. The result is invalid until all
// three have been read, so a partial number is never returned.
static bool ReadOutputAudioSystem(CKDR7Card& card, KDR7Channel output, KDR7AudioSystem& as, const uint32_t* bits)
{
    as = KDR7_AUDIOSYSTEM_INVALID;
    if (uint32_t(output) > 7 || uint32_t(output) >= KDR7DeviceGetNumVideoOutputs(card.GetDeviceID()))
        return false;
    uint32_t b[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (!card.ReadRegister(gChannelToSDIOutControlRegNum[output], b[i], 1u << bits[i], bits[i]))
            return false;
    as = KDR7AudioSystem(4 * b[0] + 2 * b[1] + b[2]);
    return true;
}

bool CKDR7Card::SetSDIOutputAudioSystem(KDR7Channel output, KDR7AudioSystem as)
{
    return WriteOutputAudioSystem(*this, output, as, kDS1Bits);
}

// One flag picks the data stream for the whole set. All outputs are tried even after one has
// failed.
bool CKDR7Card::SetSDIOutputAudioSystem(const KDR7ChannelSet& outputs, KDR7AudioSystem as, bool dataStream2)
{
    bool ok = true;
    for (KDR7Channel c : outputs)
        if (!(dataStream2 ? SetSDIOutputDS2AudioSystem(c, as) : SetSDIOutputAudioSystem(c, as)))
            ok = false;
    return ok;
}

bool CKDR7Card::GetSDIOutputAudioSystem(KDR7Channel output, KDR7AudioSystem& as)
{
    return ReadOutputAudioSystem(*this, output, as, kDS1Bits);
}

bool CKDR7Card::SetSDIOutputDS2AudioSystem(KDR7Channel output, KDR7AudioSystem as)
{
    return WriteOutputAudioSystem(*this, output, as, kDS2Bits);
}

bool CKDR7Card::GetSDIOutputDS2AudioSystem(KDR7Channel output, KDR7AudioSystem& as)
{
    return ReadOutputAudioSystem(*this, output, as, kDS2Bits);
}

bool CKDR7Card::SetAudioOutputEmbedderState(KDR7Channel output, const bool& enable)
{
    if (uint32_t(output) > 7 || uint32_t(output) >= KDR7DeviceGetNumVideoOutputs(GetDeviceID()))
        return false;
    // The register is shared by two outputs: the even one owns bit 13, the odd one bit 15. Output
    // 5 uses bit 15 of register 440.
    const uint32_t bit = (uint32_t(output) & 1) ? 15 : 13;
    // The bit means disabled, so enabling writes 0.
    return WriteRegister(kAudCtrlRegsForSDIOutputs[output], enable ? 0 : 1, 1u << bit, bit);
}

bool CKDR7Card::GetAudioOutputEmbedderState(KDR7Channel output, bool& enabled)
{
    enabled = true;
    if (uint32_t(output) > 7 || uint32_t(output) >= KDR7DeviceGetNumVideoOutputs(GetDeviceID()))
        return false;
    const uint32_t bit = (uint32_t(output) & 1) ? 15 : 13;
    uint32_t v = 0;
    if (!ReadRegister(kAudCtrlRegsForSDIOutputs[output], v, 1u << bit, bit))
        return false;
    enabled = v == 0;
    return true;
}

// Serves both directions for single bits of the source register. A caller passes either set or get
// and null for the other; with set given it writes and does not touch get.
static bool SourceBit(CKDR7Card& card, KDR7AudioSystem as, uint32_t bit, const bool* set, bool* get)
{
    if (uint32_t(as) > 7 || uint32_t(as) >= card.GetNumSupported(2047))
        return false;
    if (set)
        return card.WriteRegister(kSource[as], *set ? 1 : 0, 1u << bit, bit);
    uint32_t v = 0;
    if (!card.ReadRegister(kSource[as], v))
        return false;
    *get = ((v >> bit) & 1) != 0;
    return true;
}

bool CKDR7Card::SetAudioOutputEraseMode(KDR7AudioSystem as, const bool& erase)
{
    return SourceBit(*this, as, 19, &erase, nullptr);
}

bool CKDR7Card::GetAudioOutputEraseMode(KDR7AudioSystem as, bool& erase)
{
    erase = false;
    return SourceBit(*this, as, 19, nullptr, &erase);
}

bool CKDR7Card::SetAudioOutputAESSyncModeBit(KDR7AudioSystem as, const bool& aesSync)
{
    return SourceBit(*this, as, 18, &aesSync, nullptr);
}

bool CKDR7Card::GetAudioOutputAESSyncModeBit(KDR7AudioSystem as, bool& aesSync)
{
    aesSync = false;
    return SourceBit(*this, as, 18, nullptr, &aesSync);
}

bool CKDR7Card::SetMultiLinkAudioMode(KDR7AudioSystem as, bool enable)
{
    // Refused on devices without multi-link audio; the getter then also reports false as the mode.
    if (!Valid(as) || !KDR7DeviceCanDoMultiLinkAudio(GetDeviceID()))
        return false;
    return AudField(as, kWhichControl, 0x800000, 23, enable ? 1 : 0);
}

bool CKDR7Card::GetMultiLinkAudioMode(KDR7AudioSystem as, bool& enabled)
{
    enabled = false;
    if (!Valid(as) || !KDR7DeviceCanDoMultiLinkAudio(GetDeviceID()))
        return false;
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichControl, 0x800000, 23, v))
        return false;
    enabled = v != 0;
    return true;
}

bool CKDR7Card::SetSuspendHostAudio(bool suspend)
{
    // One flag for the whole card, with no audio system involved.
    return WriteRegister(kVRegSuspendSystemAudio, suspend ? 1 : 0);
}

bool CKDR7Card::GetSuspendHostAudio(bool& suspended)
{
    uint32_t v = 0;
    if (!ReadRegister(kVRegSuspendSystemAudio, v))
        return false;
    suspended = v != 0;
    return true;
}

// ---------------------------------------------------------------- PCM

namespace {

// Non-PCM bit of each channel pair of each audio system: audio systems 0-3 in
// kRegPCMControl4321, 4-7 in kRegPCMControl8765, eight bits per audio system.
struct AudioPairField {
    uint32_t reg, mask, shift;
};
// Filled at compile time, so looking up a field costs no calculation and the table cannot change
// at run time.
struct AudioPairFieldTable {
    AudioPairField entry[8][8];
    constexpr AudioPairFieldTable() : entry{}
    {
        for (uint32_t as = 0; as < 8; ++as)
            for (uint32_t pair = 0; pair < 8; ++pair) {
                // Each system owns one byte of its register and each pair one bit of that byte.
                // System index 5 and pair 2 give shift 8 * 1 + 2 = 10 in kRegPCMControl8765.
                const uint32_t shift = 8 * (as % 4) + pair;
                entry[as][pair] = {as < 4 ? uint32_t(kRegPCMControl4321) : uint32_t(kRegPCMControl8765),
                                   1u << shift, shift};
            }
    }
};
constexpr AudioPairFieldTable gAudioEngineChannelPairToFieldInformation;

}  // namespace

// Hands out only register and shift; callers build the one-bit mask from the shift. On false both
// outputs are left unset and must not be used.
static bool PCMField(KDR7AudioSystem as, KDR7AudioChannelPair pair, uint32_t& reg, uint32_t& shift)
{
    if (uint32_t(as) > 7 || uint32_t(pair) > 7)
        return false;  // the table holds eight pairs per audio system
    const AudioPairField& f = gAudioEngineChannelPairToFieldInformation.entry[as][pair];
    reg = f.reg;
    shift = f.shift;
    return true;
}

// This single bit marks the whole audio system as non-PCM. It is separate from the bits per
// channel pair and needs no device support for them.
bool CKDR7Card::SetAudioPCMControl(KDR7AudioSystem as, bool nonPCM)
{
    return AudField(as, kWhichSource, 0x20000, 17, nonPCM ? 1 : 0);
}

bool CKDR7Card::GetAudioPCMControl(KDR7AudioSystem as, bool& nonPCM)
{
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichSource, 0x20000, 17, v))
        return false;
    nonPCM = v != 0;
    return true;
}

bool CKDR7Card::SetAudioPCMControl(KDR7AudioSystem as, KDR7AudioChannelPair pair, bool nonPCM)
{
    uint32_t reg, shift;
    if (!KDR7DeviceCanDoPCMControl(GetDeviceID()) || !PCMField(as, pair, reg, shift))
        return false;
    return WriteRegister(reg, nonPCM ? 1 : 0, 1u << shift, shift);
}

bool CKDR7Card::GetAudioPCMControl(KDR7AudioSystem as, KDR7AudioChannelPair pair, bool& nonPCM)
{
    uint32_t reg, shift, v = 0;
    if (!KDR7DeviceCanDoPCMControl(GetDeviceID()) || !PCMField(as, pair, reg, shift))
        return false;
    if (!ReadRegister(reg, v, 1u << shift, shift))
        return false;
    nonPCM = v != 0;
    return true;
}

// Sets the complete state of the eight pairs: a pair missing from the set is switched back to PCM.
// The bit for the whole system is not changed, and while it is set the matching getter keeps
// reporting all active pairs.
bool CKDR7Card::SetAudioPCMControl(KDR7AudioSystem as, const KDR7AudioChannelPairs& pairs)
{
    if (!Valid(as) || !KDR7DeviceCanDoPCMControl(GetDeviceID()))
        return false;
    for (uint32_t p = 0; p < 8; ++p)
        if (!SetAudioPCMControl(as, KDR7AudioChannelPair(p), pairs.count(KDR7AudioChannelPair(p)) != 0))
            return false;
    return true;
}

bool CKDR7Card::GetAudioPCMControl(KDR7AudioSystem as, KDR7AudioChannelPairs& pairs)
{
    pairs.clear();
    if (!Valid(as))
        return false;
    uint32_t count = 0, whole = 0;
    if (!GetNumberAudioChannels(count, as) || !AudFieldRead(as, kWhichSource, 0x20000, 17, whole))
        return false;
    // The bit for the whole system outranks the pair bits, so every pair in use is listed: 16
    // channels give pairs 0-7, 6 channels give pairs 0-2.
    if (whole) {
        for (uint32_t p = 0; p < count / 2; ++p)
            pairs.insert(KDR7AudioChannelPair(p));
        return true;
    }
    // Without control per pair, a clear system bit means that nothing is non-PCM, so the empty set
    // is a valid answer.
    if (!KDR7DeviceCanDoPCMControl(GetDeviceID()))
        return true;
    uint32_t v = 0;
    // One read fetches the bits of all eight pairs, so they come from the same moment.
    if (!ReadRegister(uint32_t(as) < 4 ? kRegPCMControl4321 : kRegPCMControl8765, v))
        return false;
    for (uint32_t p = 0; p < 8; ++p)
        if ((v >> (8 * (uint32_t(as) % 4) + p)) & 1)
            pairs.insert(KDR7AudioChannelPair(p));
    return true;
}

// ---------------------------------------------------------------- engines

bool CKDR7Card::StopAudioInput(KDR7AudioSystem as)
{
    // The bit holds the engine in reset, so 1 stops it and StartAudioEngine clears it to run. Bit
    // 8 belongs to capture and bit 9 to playout.
    return AudField(as, kWhichControl, 0x100, 8, 1);
}

bool CKDR7Card::StopAudioOutput(KDR7AudioSystem as)
{
    return AudField(as, kWhichControl, 0x200, 9, 1);
}

bool CKDR7Card::IsAudioInputRunning(KDR7AudioSystem as, bool& running)
{
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichControl, 0x100, 8, v))
        return false;
    // Running means that the reset bit is clear. It does not show whether capture into memory is
    // enabled, which is a separate bit.
    running = v == 0;
    return true;
}

bool CKDR7Card::IsAudioOutputRunning(KDR7AudioSystem as, bool& running)
{
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichControl, 0x200, 9, v))
        return false;
    // A paused output still counts as running, because pause has its own bit and leaves the reset
    // bit alone.
    running = v == 0;
    return true;
}

bool CKDR7Card::GetAudioInputReset(KDR7AudioSystem as, bool& reset)
{
    bool running = false;
    if (!IsAudioInputRunning(as, running))
        return false;
    reset = !running;
    return true;
}

bool CKDR7Card::GetAudioOutputReset(KDR7AudioSystem as, bool& reset)
{
    bool running = false;
    if (!IsAudioOutputRunning(as, running))
        return false;
    reset = !running;
    return true;
}

bool CKDR7Card::SetAudioInputReset(KDR7AudioSystem as, bool reset)
{
    // Leaving reset goes through the normal start without a wait, so it also produces the overlap
    // report.
    return reset ? StopAudioInput(as) : StartAudioInput(as, false);
}

bool CKDR7Card::SetAudioOutputReset(KDR7AudioSystem as, bool reset)
{
    return reset ? StopAudioOutput(as) : StartAudioOutput(as, false);
}

bool CKDR7Card::SetAudioOutputPause(KDR7AudioSystem as, bool pause)
{
    return AudField(as, kWhichControl, 0x800, 11, pause ? 1 : 0);
}

bool CKDR7Card::GetAudioOutputPause(KDR7AudioSystem as, bool& paused)
{
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichControl, 0x800, 11, v))
        return false;
    paused = v != 0;
    return true;
}

bool CKDR7Card::SetAudioCaptureEnable(KDR7AudioSystem as, bool enable)
{
    return AudField(as, kWhichControl, 0x1, 0, enable ? 1 : 0);
}

bool CKDR7Card::GetAudioCaptureEnable(KDR7AudioSystem as, bool& enabled)
{
    uint32_t v = 0;
    if (!AudFieldRead(as, kWhichControl, 0x1, 0, v))
        return false;
    enabled = v != 0;
    return true;
}

bool CKDR7Card::SetAudioPlayCaptureModeEnable(KDR7AudioSystem as, bool enable)
{
    if (!Valid(as))
        return false;
    // The systems use bits 4 to 11 of one register shared by all of them, so index 7 lands on bit
    // 11.
    const uint32_t bit = 4 + uint32_t(as);
    return WriteRegister(kRegGlobalControl2, enable ? 1 : 0, 1u << bit, bit);
}

bool CKDR7Card::GetAudioPlayCaptureModeEnable(KDR7AudioSystem as, bool& enabled)
{
    enabled = false;
    if (!Valid(as))
        return false;
    const uint32_t bit = 4 + uint32_t(as);
    uint32_t v = 0;
    if (!ReadRegister(kRegGlobalControl2, v, 1u << bit, bit))
        return false;
    enabled = v != 0;
    return true;
}

bool CKDR7Card::SetAudioInputDelay(KDR7AudioSystem as, uint32_t delay)
{
    // A delay above the 13-bit field is refused: masked, it would set another delay.
    if (!Valid(as) || !KDR7DeviceCanDoAudioDelay(GetDeviceID()) || delay > 0x1FFF)
        return false;
    // Input and output delay share one register. The mask limits this write to the low 13 bits, so
    // the output delay in bits 16-28 survives.
    return AudField(as, kWhichDelay, 0x1FFF, 0, delay);
}

bool CKDR7Card::GetAudioInputDelay(KDR7AudioSystem as, uint32_t& delay)
{
    if (!Valid(as) || !KDR7DeviceCanDoAudioDelay(GetDeviceID()))
        return false;
    return AudFieldRead(as, kWhichDelay, 0x1FFF, 0, delay);
}

bool CKDR7Card::SetAudioOutputDelay(KDR7AudioSystem as, uint32_t delay)
{
    // As for the input delay: a value above 13 bits would set another delay.
    if (!Valid(as) || !KDR7DeviceCanDoAudioDelay(GetDeviceID()) || delay > 0x1FFF)
        return false;
    return AudField(as, kWhichDelay, 0x1FFF0000, 16, delay);
}

bool CKDR7Card::GetAudioOutputDelay(KDR7AudioSystem as, uint32_t& delay)
{
    if (!Valid(as) || !KDR7DeviceCanDoAudioDelay(GetDeviceID()))
        return false;
    return AudFieldRead(as, kWhichDelay, 0x1FFF0000, 16, delay);
}

bool CKDR7Card::CanDoAudioWaitForVBI()
{
    uint32_t v = 0;
    // A failed read also gives false, so the caller cannot tell it from a card that lacks the
    // feature.
    return ReadRegister(kRegCanDoStatus, v) && (v & 0x2);
}

bool CKDR7Card::GetAudioReadOffset(uint32_t& offset, KDR7AudioSystem as)
{
    KDR7AudioBufferSize size;
    if (!GetAudioBufferSize(size, as))
        return false;
    // The offset counts from the start of the system's own buffer, not from the start of card
    // memory.
    offset = size == KDR7_AUDIO_BUFFER_BIG ? kBigReadOffset : kStdReadOffset;
    return true;
}

bool CKDR7Card::GetAudioWrapAddress(uint32_t& address, KDR7AudioSystem as)
{
    KDR7AudioBufferSize size;
    if (!GetAudioBufferSize(size, as))
        return false;
    address = size == KDR7_AUDIO_BUFFER_BIG ? kBigWrap : kStdWrap;
    return true;
}

// Turns an offset within a system's buffer into an absolute card address. Stacked devices reserve
// fixed blocks at the top of memory, while others use the last frame buffer. The incoming offset
// is added as given, without a check against the buffer's size.
bool CKDR7Card::GetAudioMemoryOffset(uint64_t inOffset, uint64_t& outAbsOffset, KDR7AudioSystem as,
                                     bool captureBuffer)
{
    outAbsOffset = 0;
    if (uint32_t(as) >= GetNumSupported(2047) || !Valid(as))
        return false;
    const KDR7DeviceID id = GetDeviceID();
    uint64_t base;
    if (KDR7DeviceCanDoStackedAudio(id)) {
        const uint64_t memory = KDR7DeviceGetActiveMemorySize(id);
        // Blocks are 8 MB each and count down from the top. With 0x80000000 bytes of memory,
        // system index 1 needs 0x1000000 below the top and starts at 0x7F000000.
        const uint64_t below = (uint64_t(as) + 1) * 0x800000ULL;
        if (memory < below)
            return false;  // no block below the bottom of memory: no offset to give
        base = memory - below;
    } else {
        KDR7FrameGeometry g = KDR7_FG_INVALID;
        KDR7FrameBufferFormat f = KDR7_FBF_INVALID;
        // The channel with the same number as the audio system supplies the frame layout, so
        // changing its geometry or pixel format can move the audio buffer.
        if (!GetFrameGeometry(g, KDR7Channel(as)) || !GetFrameBufferFormat(KDR7Channel(as), f))
            return false;
        const uint64_t count = KDR7DeviceGetNumberFrameBuffers(id, g, f);
        if (count == 0)
            return false;  // no frame buffer in this layout holds the audio buffer
        // The buffer lies in the last frame: with 32 frames of 8 MB it starts at 31 * 0x800000 =
        // 0xF800000.
        base = (count - 1) * uint64_t(KDR7DeviceGetFrameBufferSize(id, g, f));
    }
    uint64_t out = inOffset + base;
    if (captureBuffer) {
        uint32_t readOffset = 0;
        if (!GetAudioReadOffset(readOffset, as))
            return false;  // an unknown buffer size gives no trustworthy offset: a guessed
                           // 4-MB capture area lies past the end of a 1-MB buffer's
        out += readOffset;
    }
    outAbsOffset = out;
    return true;
}

bool CKDR7Card::ReadAudioLastIn(uint32_t& value, KDR7AudioSystem as)
{
    if (!Valid(as))
        return false;
    return ReadRegister(kInLast[as], value);
}

bool CKDR7Card::ReadAudioLastOut(uint32_t& value, KDR7AudioSystem as)
{
    if (!Valid(as))
        return false;
    return ReadRegister(kOutLast[as], value);
}

bool CKDR7Card::ReadAudioLastIn(uint32_t& value, KDR7Channel channel)
{
    // The channel number is used directly as the audio system number, and the range check happens
    // in the called overload.
    return ReadAudioLastIn(value, KDR7AudioSystem(channel));
}

bool CKDR7Card::ReadAudioLastOut(uint32_t& value, KDR7Channel channel)
{
    return ReadAudioLastOut(value, KDR7AudioSystem(channel));
}

bool CKDR7Card::WriteAudioLastOut(uint32_t&, KDR7Channel)
{
    // The position of the output engine can only be read; a write is refused without touching the
    // card.
    return false;
}

bool CKDR7Card::WriteAudioLastOut(uint32_t, KDR7AudioSystem)
{
    return false;
}

bool CKDR7Card::GetRawAudioTimer(uint32_t& value, KDR7AudioSystem as)
{
    if (!Valid(as))
        return false;
    // The same counter register is read whatever the audio system; the argument is only checked
    // for range.
    return ReadRegister(kRegAud1Counter, value);
}

bool CKDR7Card::StartAudioInput(KDR7AudioSystem as, bool waitForVBI)
{
    return StartAudioEngine(as, waitForVBI, false);
}

bool CKDR7Card::StartAudioOutput(KDR7AudioSystem as, bool waitForVBI)
{
    return StartAudioEngine(as, waitForVBI, true);
}

bool CKDR7Card::StartAudioEngine(KDR7AudioSystem as, bool waitForVBI, bool output)
{
    if (!Valid(as))
        return false;
    if (waitForVBI) {
        // Without support for the wait the start is refused rather than carried out at once, and
        // the engine stays as it was.
        if (!CanDoAudioWaitForVBI())
            return false;
        // The wait is armed while the engine is still in reset. If the reset were released first,
        // the engine could begin before the wait took effect.
        const uint32_t arm = output ? 14 : 10;
        if (!AudField(as, kWhichControl, 1u << arm, arm, 1))
            return false;
    }
    const uint32_t reset = output ? 9 : 8;
    if (!AudField(as, kWhichControl, 1u << reset, reset, 0))
        return false;

    // From here on nothing changes the result: the engine has been released, and an overlap is
    // only reported.
    SDRAMAuditor audit;
    audit.AssessDevice(*this, true);
    std::vector<uint32_t> freeR, used, conflicting;
    audit.GetRegions(freeR, used, conflicting);
    const std::string me = "Aud" + std::to_string(uint32_t(as) + 1);
    for (uint32_t r : conflicting) {
        // A region packs its first 8 MB frame in the upper 16 bits and the frame count in the
        // lower ones. 0x003E0002 means first 62 and count 2, printed as 062-063.
        const uint32_t first = r >> 16, count = r & 0xFFFF;
        std::set<std::string> tags;
        // Only the first frame's tags are fetched, and they stand for the whole region.
        audit.GetTagsForFrameIndex(static_cast<uint16_t>(first), tags);
        bool mine = false;
        for (const std::string& t : tags)
            if (t == me || t.compare(0, me.size() + 1, me + " ") == 0)
                mine = true;
        if (!mine)
            continue;
        char range[48];
        if (count < 2)
            std::snprintf(range, sizeof(range), "8MB Frm  %03u", first);
        else
            std::snprintf(range, sizeof(range), "8MB Frms %03u-%03u", first, first + count - 1);
        char head[48];
        // The object's address marks the message, so that reports of several open card objects can
        // be told apart.
        std::snprintf(head, sizeof(head), " %016" PRIX64 "::", static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)));
        ZUKDebug::Report(6, 4, __FILE__, __LINE__,
                         std::string(head) + (output ? "StartAudioOutput" : "StartAudioInput") + ": " + me +
                             " memory overlap/interference: " + range + ": " + zuk::join(tags, ", "));
    }
    return true;
}

// ---------------------------------------------------------------- audio DMA

bool CKDR7Card::DMAReadAudio(KDR7AudioSystem as, uint32_t* buffer, uint32_t offset, uint32_t bytes)
{
    if (!buffer || bytes == 0)
        return false;
    uint64_t card = 0;
    // The offset counts from the start of the system's buffer, since the capture flag is false. To
    // read captured audio the caller must add the value from GetAudioReadOffset.
    if (!GetAudioMemoryOffset(offset, card, as, false) || card > 0xFFFFFFFFull)
        return false;  // the DMA request carries a 32-bit card offset
    // Frame 0 is passed because the card address is already absolute.
    return DmaTransfer(KDR7_DMA_FIRST_AVAILABLE, true, 0, buffer, static_cast<uint32_t>(card), bytes, true);
}

bool CKDR7Card::DMAWriteAudio(KDR7AudioSystem as, const uint32_t* buffer, uint32_t offset, uint32_t bytes)
{
    if (!buffer || bytes == 0)
        return false;
    uint64_t card = 0;
    // An address above 4 GB is refused as well, because the cast below would cut it down to a
    // different place in card memory.
    if (!GetAudioMemoryOffset(offset, card, as, false) || card > 0xFFFFFFFFull)
        return false;
    // DmaTransfer takes a non-const pointer for both directions. With the read flag false the host
    // buffer is the source of the transfer.
    return DmaTransfer(KDR7_DMA_FIRST_AVAILABLE, false, 0, const_cast<uint32_t*>(buffer), static_cast<uint32_t>(card),
                       bytes, true);
}
