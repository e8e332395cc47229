// Mixers and keyers: mode, input controls, mix coefficient, flat mattes,
// VANC source, RGB range and sync status of up to four mixers.
#include <cstdio>

#include "kdr7card.h"
#include "kdr7cardregtables.h"
#include "kdr7enumstrings.h"
#include "kdr7lineconvert.h"
#include "system/zukdebug.h"

namespace {

// Fields of a mixer control register.
struct Field {
    // The mask holds the field's bits in place and the shift is the position of its lowest bit, so
    // the two must agree. Field values are handled unshifted: input control 2 in the FG field
    // (mask 0x300000, shift 20) stands in the register as 0x200000.
    uint32_t mask;
    uint32_t shift;
};
// All nine fields live in the one control register of a mixer and none overlap: single bits 13,
// 14, 18, 19, 26 and 27, and two-bit fields at 20, 22 and 24.
const Field kVancFromFG = {0x2000, 13};
const Field kRGBRange = {0x4000, 14};
const Field kFGMatte = {0x40000, 18};
const Field kBGMatte = {0x80000, 19};
const Field kFGInput = {0x300000, 20};
const Field kBGInput = {0xC00000, 22};
const Field kMode = {0x3000000, 24};
const Field kRGBSupport = {0x4000000, 26};
const Field kOutOfSync = {0x8000000, 27};
}  // namespace

namespace {
// `model` is the board ID cached at open (OpenedDeviceID): checking a mixer number reads no register.
bool MixerValid(KDR7DeviceID model, uint16_t mixer)
{
    // The fixed limit holds whatever count the model reports; the model's own count then narrows
    // it. With two mixers, indexes 0 and 1 pass and 2 is refused.
    return mixer < 4 && mixer < KDR7DeviceGetNumMixers(model);
}

bool ReadControl(CKDR7Card& card, KDR7DeviceID model, uint16_t mixer, const Field& f, uint32_t& value)
{
    // The check has to stand left of the &&: it keeps an out-of-range mixer from indexing the
    // register table. In that case value stays as the caller set it.
    return MixerValid(model, mixer) && card.ReadRegister(gIndexToVidProcControlRegNum[mixer], value, f.mask, f.shift);
}

bool WriteControl(CKDR7Card& card, KDR7DeviceID model, uint16_t mixer, const Field& f, uint32_t value)
{
    // The same guard as in ReadControl. False means either a refused mixer or a failed write; the
    // caller can't tell which.
    return MixerValid(model, mixer) && card.WriteRegister(gIndexToVidProcControlRegNum[mixer], value, f.mask, f.shift);
}
}  // namespace

// "<prefix>'<display name>' Mixer<n>"
static std::string MixerLogStart(CKDR7Card& card, const std::string& prefix, uint16_t mixer)
{
    // Mixer indexes are zero-based in the API but one-based in the log, so index 0 prints as
    // Mixer1.
    return prefix + "'" + card.GetDisplayName() + "' Mixer" + std::to_string(mixer + 1);
}

// As a macro it reports the line of the setter that uses it, not a line of a shared helper. It
// needs `this`, so it works only inside member functions.
#define MIXER_LOG(op, mixer, rest)                                                                    \
    ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, ZUK_DebugSeverity_Info, "kdr7card", __LINE__,        \
                     MixerLogStart(*this, CardPrefix(op), mixer) + (rest))

// ------------------------------------------------------------------- getters

bool CKDR7Card::GetMixerVancOutputFromForeground(uint16_t mixer, bool& fromForeground)
{
    uint32_t v = 0;
    if (!ReadControl(*this, OpenedDeviceID(), mixer, kVancFromFG, v))
        return false;
    // Written only after a good read; on failure the caller's variable keeps its old value.
    fromForeground = v != 0;
    return true;
}

bool CKDR7Card::GetMixerFGInputControl(uint16_t mixer, KDR7MixerKeyerInputControl& control)
{
    // Set before the read, so a refused mixer or a failed read leaves INVALID rather than a stale
    // value.
    control = KDR7MIXERINPUTCONTROL_INVALID;
    uint32_t v = 0;
    if (!ReadControl(*this, OpenedDeviceID(), mixer, kFGInput, v))
        return false;
    control = static_cast<KDR7MixerKeyerInputControl>(v);
    return true;
}

bool CKDR7Card::GetMixerBGInputControl(uint16_t mixer, KDR7MixerKeyerInputControl& control)
{
    control = KDR7MIXERINPUTCONTROL_INVALID;
    uint32_t v = 0;
    if (!ReadControl(*this, OpenedDeviceID(), mixer, kBGInput, v))
        return false;
    control = static_cast<KDR7MixerKeyerInputControl>(v);
    return true;
}

bool CKDR7Card::GetMixerMode(uint16_t mixer, KDR7MixerKeyerMode& mode)
{
    mode = KDR7MIXERMODE_INVALID;
    uint32_t v = 0;
    if (!ReadControl(*this, OpenedDeviceID(), mixer, kMode, v))
        return false;
    // The field is two bits wide, so the cast sees values 0 to 3 only.
    mode = static_cast<KDR7MixerKeyerMode>(v);
    return true;
}

bool CKDR7Card::GetMixerCoefficient(uint16_t mixer, uint32_t& coefficient)
{
    coefficient = 0;
    // The coefficient fills a register of its own, so there is no mask and the mixer check is made
    // here instead of in ReadControl.
    return MixerValid(OpenedDeviceID(), mixer) && ReadRegister(gIndexToVidProcMixCoeffRegNum[mixer], coefficient);
}

bool CKDR7Card::GetMixerSyncStatus(uint16_t mixer, bool& inSync)
{
    uint32_t v = 0;
    if (!ReadControl(*this, OpenedDeviceID(), mixer, kOutOfSync, v))
        return false;
    // The register bit has the opposite sense: 1 means out of sync, so a zero field is reported as
    // in sync.
    inSync = v == 0;
    return true;
}

bool CKDR7Card::GetMixerFGMatteEnabled(uint16_t mixer, bool& enabled)
{
    enabled = false;
    uint32_t v = 0;
    if (!ReadControl(*this, OpenedDeviceID(), mixer, kFGMatte, v))
        return false;
    enabled = v != 0;
    return true;
}

bool CKDR7Card::GetMixerBGMatteEnabled(uint16_t mixer, bool& enabled)
{
    enabled = false;
    uint32_t v = 0;
    if (!ReadControl(*this, OpenedDeviceID(), mixer, kBGMatte, v))
        return false;
    enabled = v != 0;
    return true;
}

bool CKDR7Card::MixerHasRGBModeSupport(uint16_t mixer, bool& supported)
{
    // False together with a false result means the support is unknown; false with a true result
    // means the register bit is clear.
    supported = false;
    uint32_t v = 0;
    if (!ReadControl(*this, OpenedDeviceID(), mixer, kRGBSupport, v))
        return false;
    supported = v != 0;
    return true;
}

bool CKDR7Card::GetMixerRGBRange(uint16_t mixer, KDR7MixerRGBRange& range)
{
    uint32_t v = 0;
    if (!ReadControl(*this, OpenedDeviceID(), mixer, kRGBRange, v))
        return false;
    // A one-bit field gives 0 (full) or 1 (SMPTE), so a successful read can't produce the INVALID
    // value.
    range = static_cast<KDR7MixerRGBRange>(v);
    return true;
}

bool CKDR7Card::GetMixerMatteColor(uint16_t mixer, YCbCr10BitPixel& color)
{
    color.cb = color.y = color.cr = 0;
    uint32_t v = 0;
    if (!MixerValid(OpenedDeviceID(), mixer) || !ReadRegister(gMatteColorRegs[mixer], v))
        return false;
    color.cb = static_cast<uint16_t>(v & 0x3FF);
    // Cb sits in bits 0-9, luma in 10-19 and Cr in 20-29. Luma is stored less the black offset of
    // 64, which is added back here: 0x20000200 reads as Cb 512, Y 64, Cr 512.
    color.y = static_cast<uint16_t>(((v >> 10) & 0x3FF) + 64);
    color.cr = static_cast<uint16_t>((v >> 20) & 0x3FF);
    return true;
}

// ------------------------------------------------------------- plain setters

bool CKDR7Card::SetMixerFGMatteEnabled(uint16_t mixer, bool enable)
{
    // WriteControl does the mixer check for the plain setters, so they need none of their own.
    return WriteControl(*this, OpenedDeviceID(), mixer, kFGMatte, enable ? 1 : 0);
}

bool CKDR7Card::SetMixerBGMatteEnabled(uint16_t mixer, bool enable)
{
    return WriteControl(*this, OpenedDeviceID(), mixer, kBGMatte, enable ? 1 : 0);
}

bool CKDR7Card::SetMixerRGBRange(uint16_t mixer, KDR7MixerRGBRange range)
{
    return WriteControl(*this, OpenedDeviceID(), mixer, kRGBRange, range);
}

// ----------------------------------------------------------- logging setters

bool CKDR7Card::SetMixerVancOutputFromForeground(uint16_t mixer, bool fromForeground)
{
    // Checked ahead of the log call so that a refused mixer leaves no log line. The log comes
    // before the write and so records the request, not its success.
    if (!MixerValid(OpenedDeviceID(), mixer))
        return false;
    MIXER_LOG("SetMixerVancOutputFromForeground", mixer, std::string(": Vanc from ") + (fromForeground ? "FG" : "BG"));
    return WriteControl(*this, OpenedDeviceID(), mixer, kVancFromFG, fromForeground ? 1 : 0);
}

bool CKDR7Card::SetMixerFGInputControl(uint16_t mixer, KDR7MixerKeyerInputControl control)
{
    if (!MixerValid(OpenedDeviceID(), mixer))
        return false;
    MIXER_LOG("SetMixerFGInputControl", mixer, ": FG input ctrl=" + KDR7MixerInputControlToString(control, false));
    return WriteControl(*this, OpenedDeviceID(), mixer, kFGInput, control);
}

bool CKDR7Card::SetMixerBGInputControl(uint16_t mixer, KDR7MixerKeyerInputControl control)
{
    if (!MixerValid(OpenedDeviceID(), mixer))
        return false;
    MIXER_LOG("SetMixerBGInputControl", mixer, ": BG input ctrl=" + KDR7MixerInputControlToString(control, false));
    return WriteControl(*this, OpenedDeviceID(), mixer, kBGInput, control);
}

bool CKDR7Card::SetMixerMode(uint16_t mixer, KDR7MixerKeyerMode mode)
{
    if (!MixerValid(OpenedDeviceID(), mixer))
        return false;
    MIXER_LOG("SetMixerMode", mixer, ": mode=" + KDR7MixerKeyerModeToString(mode, false));
    return WriteControl(*this, OpenedDeviceID(), mixer, kMode, mode);
}

bool CKDR7Card::SetMixerCoefficient(uint16_t mixer, uint32_t coefficient)
{
    if (!MixerValid(OpenedDeviceID(), mixer))
        return false;
    char b[16];
    // The text is ten characters plus the terminator, which fits the buffer.
    std::snprintf(b, sizeof(b), "0x%08X", coefficient);
    MIXER_LOG("SetMixerCoefficient", mixer, std::string(": mixCoeff=") + b);
    return WriteRegister(gIndexToVidProcMixCoeffRegNum[mixer], coefficient);
}

bool CKDR7Card::SetMixerMatteColor(uint16_t mixer, YCbCr10BitPixel color)
{
    if (!MixerValid(OpenedDeviceID(), mixer))
        return false;
    // Values below 64 are pinned to 0 before the subtraction, which would otherwise wrap round as
    // unsigned. Y 940 becomes 876 and Y 30 becomes 0.
    const uint32_t luma = (color.y < 64 ? 0u : uint32_t(color.y) - 64) & 0x3FF;
    const uint32_t cb = color.cb & 0x3FF;
    const uint32_t cr = color.cr & 0x3FF;
    // The inverse of the unpacking in GetMixerMatteColor. Y 940 with Cb and Cr 512 gives 0x200 |
    // 0xDB000 | 0x20000000 = 0x200DB200.
    const uint32_t value = cb | (luma << 10) | (cr << 20);
    char b[160];
    // The log shows the luma as stored, after the offset is removed, so a caller's Y of 940
    // appears as 876 and 36C.
    std::snprintf(b, sizeof(b), ": set to YCbCr=%u|%u|%u:%03X|%03X|%03X, write 0x%08X into reg %u", luma, cb, cr,
                  luma, cb, cr, value, gMatteColorRegs[mixer]);
    MIXER_LOG("SetMixerMatteColor", mixer, std::string(b));
    return WriteRegister(gMatteColorRegs[mixer], value);
}

#undef MIXER_LOG
