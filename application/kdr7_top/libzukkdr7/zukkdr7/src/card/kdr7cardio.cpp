// SDI connectors (transmitters, output standards, link speeds, level
// conversions, relays and watchdog, receiver counters), the output timing
// offsets, and the VANC geometry, data shift and pulldown of the frame stores.
#include <cinttypes>
#include <cstdio>

#include "kdr7card.h"
#include "kdr7cardregtables.h"
#include "kdr7enumstrings.h"
#include "kdr7formatdescriptor.h"
#include "kdr7sdiwatchdog.h"
#include "system/zukdebug.h"

namespace {
// Turns settings of SDI connectors and frame stores into masked register reads and writes.
// Single-channel methods take register and bit from tables or constants, and channel-set overloads
// repeat them through ForEach. Reading an output standard combines its standard bits with the 2K,
// 6G and 12G bits, so those setters affect its result. Relay and watchdog settings are written
// only after a successful kick. Horizontal and vertical offsets share one word per output, so each
// setter keeps the other half. VANC modes are stored as frame geometry, and the raster-size
// getters build on them.
const uint32_t kRegGlobalControlNum = 0;
const uint32_t kRegSDITransmitControlNum = 256;
const uint32_t kRegDC1Num = 354;
// Also holds the 6G and 12G bits for all outputs on models without 12G routing; see
// QuadSpeedRegister.
const uint32_t kRegSDIOut3ControlNum = 169;
// Bit layout as used below, with relay 0 or 1 added to the first bit: manual control from bit 0,
// watchdog enable from bit 4, relay position from bit 8. Bit 12 is the watchdog status.
const uint32_t kRegWatchdogControlStatusNum = 310;
const uint32_t kRegWatchdogTimeoutNum = 311;
const uint32_t kRegWatchdogKick1Num = kKDR7RegWatchdogKick1;
const uint32_t kRegWatchdogKick2Num = kKDR7RegWatchdogKick2;
const uint32_t kRegCh1ControlExtendedNum = 165;
const uint32_t kRegCh2ControlExtendedNum = 166;

// Words the firmware checks before it accepts a watchdog kick, written in
// this order (the register decoders check for the same words).
const uint32_t kWatchdogKickFirst = kKDR7WatchdogKick2Value;
const uint32_t kWatchdogKickSecond = kKDR7WatchdogKick1Value;

// Read together with the shifts below, indexed by input from 0. Inputs 1 and 2 share register 232
// at bits 2 and 10, while inputs 5 to 8 share register 457 at bits 2, 10, 18 and 26.
const uint32_t kLevelBtoARegs[8] = {232, 232, 287, 287, 457, 457, 457, 457};
const uint32_t kLevelBtoAShifts[8] = {2, 10, 2, 10, 2, 10, 18, 26};

// The range is symmetric about the nominal value: 2048 steps either way horizontally, 1024
// vertically.
const int kNominalH = 4096, kMinH = 2048, kMaxH = 6144;
const int kNominalV = 2048, kMinV = 1024, kMaxV = 3072;

// n must be 0 to 31, as a larger shift of a 32-bit value is undefined.
inline uint32_t Bit(unsigned n) { return 1u << n; }

// Applies the setter to the whole set even after a failure, so one refused channel does not keep
// the others from being set. The result is true when none failed, which includes an empty set.
template <typename SetOne>
bool ForEach(const KDR7ChannelSet& set, SetOne one)
{
    unsigned failures = 0;
    for (KDR7Channel c : set)
        if (!one(c))
            ++failures;
    return failures == 0;
}
}  // namespace

// ---------------------------------------------------------------- dual link

bool CKDR7Card::SetDualLinkOutputEnable(bool enable)
{
    // The value is given unshifted, together with the mask and the shift of its bit; the setters
    // below follow the same pattern.
    return WriteRegister(kRegGlobalControlNum, enable ? 1 : 0, Bit(27), 27);
}

bool CKDR7Card::GetDualLinkOutputEnable(bool& enabled)
{
    // Cleared first, so a failed read leaves false in the caller's flag.
    enabled = false;
    uint32_t v = 0;
    if (!ReadRegister(kRegGlobalControlNum, v, Bit(27), 27))
        return false;
    enabled = v != 0;
    return true;
}

bool CKDR7Card::SetDualLinkInputEnable(bool enable)
{
    return WriteRegister(kRegGlobalControlNum, enable ? 1 : 0, Bit(23), 23);
}

bool CKDR7Card::GetDualLinkInputEnable(bool& enabled)
{
    enabled = false;
    uint32_t v = 0;
    if (!ReadRegister(kRegGlobalControlNum, v, Bit(23), 23))
        return false;
    enabled = v != 0;
    return true;
}

// ---------------------------------------------------------------- transmitters

bool CKDR7Card::SetSDITransmitEnable(KDR7Channel channel, bool enable)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // The transmit bits of the channels share one register, so mask and shift come from
    // per-channel tables.
    return WriteRegister(kRegSDITransmitControlNum, enable ? 1 : 0, sSDIXmitEnableMasks[channel], sSDIXmitEnableShifts[channel]);
}

bool CKDR7Card::SetSDITransmitEnable(const KDR7ChannelSet& channels, bool enable)
{
    return ForEach(channels, [&](KDR7Channel c) { return SetSDITransmitEnable(c, enable); });
}

bool CKDR7Card::GetSDITransmitEnable(KDR7Channel channel, bool& enabled)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kRegSDITransmitControlNum, v, sSDIXmitEnableMasks[channel], sSDIXmitEnableShifts[channel]))
        return false;
    // Assigned only after a successful read; on failure the caller's flag keeps its old value.
    enabled = v != 0;
    return true;
}

// ---------------------------------------------------------------- output standard and link speed

namespace {
bool SetOutBit(CKDR7Card& card, uint32_t reg, unsigned bit, bool on)
{
    return card.WriteRegister(reg, on ? 1 : 0, Bit(bit), bit);
}

bool GetOutBit(CKDR7Card& card, uint32_t reg, unsigned bit, bool& on)
{
    uint32_t v = 0;
    if (!card.ReadRegister(reg, v, Bit(bit), bit))
        return false;
    on = v != 0;
    return true;
}
}  // namespace

// Splits a standard into what the output register can hold: a base standard in the low three bits
// and a separate 2K flag in bit 3. 4096x2160p becomes 1080p with the flag set, and 3840x2160p
// becomes 1080p with it clear. The quad size itself is not recorded here; GetSDIOutputStandard
// infers it from the 6G and 12G bits.
bool CKDR7Card::SetSDIOutputStandard(uint16_t output, KDR7Standard standard)
{
    if (output > 7 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    uint32_t base = standard;
    bool twoK = false;
    switch (standard) {
    case KDR7_STANDARD_2Kx1080p:
    case KDR7_STANDARD_4096x2160p:
    case KDR7_STANDARD_4096HFR: base = KDR7_STANDARD_1080p; twoK = true; break;
    case KDR7_STANDARD_2Kx1080i:
    case KDR7_STANDARD_4096i: base = KDR7_STANDARD_1080; twoK = true; break;
    case KDR7_STANDARD_3840x2160p:
    case KDR7_STANDARD_3840HFR: base = KDR7_STANDARD_1080p; break;
    case KDR7_STANDARD_3840i: base = KDR7_STANDARD_1080; break;
    // Other standards are written under their own number, with the 2K flag cleared.
    default: break;
    }
    // The base goes first; if this write fails the 2K flag is not touched.
    if (!WriteRegister(gChannelToSDIOutControlRegNum[output], base, 0x7, 0))
        return false;
    return SetSDIOut2Kx1080Enable(static_cast<KDR7Channel>(output), twoK);
}

bool CKDR7Card::SetSDIOutputStandard(const KDR7ChannelSet& outputs, KDR7Standard standard)
{
    return ForEach(outputs, [&](KDR7Channel c) { return SetSDIOutputStandard(static_cast<uint16_t>(c), standard); });
}

// Rebuilds the standard from the base bits, the 2K flag and the link speed. Base 1080p with the 2K
// flag and 12G on gives 4096x2160p; without 6G or 12G it gives 2Kx1080p. The HFR standards are
// stored with the same bits as the plain ones, so they come back as 3840x2160p or 4096x2160p.
bool CKDR7Card::GetSDIOutputStandard(uint16_t output, KDR7Standard& standard)
{
    if (output > 7 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    uint32_t base = 0;
    if (!ReadRegister(gChannelToSDIOutControlRegNum[output], base, 0x7, 0)) {
        standard = KDR7_STANDARD_INVALID;
        return false;
    }
    const KDR7Channel ch = static_cast<KDR7Channel>(output);
    bool twoK = false, g6 = false, g12 = false;
    // Stops at the first failed read and leaves the later flags false. The standard is still
    // filled in from what was read, but the result is false.
    bool ok = GetSDIOut2Kx1080Enable(ch, twoK) && GetSDIOut6GEnable(ch, g6) && GetSDIOut12GEnable(ch, g12);
    // Either speed marks a quad-size picture. If both bits are set, the 6G getter reports false
    // but the 12G getter reports true, so the test still holds.
    const bool quad = g6 || g12;
    KDR7Standard s = static_cast<KDR7Standard>(base);
    if (base == KDR7_STANDARD_1080) {
        if (twoK)
            s = quad ? KDR7_STANDARD_4096i : KDR7_STANDARD_2Kx1080i;
        else if (quad)
            s = KDR7_STANDARD_3840i;
    } else if (base == KDR7_STANDARD_1080p) {
        if (twoK)
            s = quad ? KDR7_STANDARD_4096x2160p : KDR7_STANDARD_2Kx1080p;
        else if (quad)
            s = KDR7_STANDARD_3840x2160p;
    }
    standard = s;
    return ok;
}

// The 2K, 3G and 3Gb switches are single bits, 3, 24 and 25, of the output's control register. The
// getters leave the caller's flag alone on an invalid channel or a failed read.
bool CKDR7Card::SetSDIOut2Kx1080Enable(KDR7Channel channel, bool enable)
{
    return !IS_CHANNEL_INVALID(channel) && SetOutBit(*this, gChannelToSDIOutControlRegNum[channel], 3, enable);
}
bool CKDR7Card::GetSDIOut2Kx1080Enable(KDR7Channel channel, bool& enabled)
{
    return !IS_CHANNEL_INVALID(channel) && GetOutBit(*this, gChannelToSDIOutControlRegNum[channel], 3, enabled);
}
bool CKDR7Card::SetSDIOut3GEnable(KDR7Channel channel, bool enable)
{
    return !IS_CHANNEL_INVALID(channel) && SetOutBit(*this, gChannelToSDIOutControlRegNum[channel], 24, enable);
}
bool CKDR7Card::GetSDIOut3GEnable(KDR7Channel channel, bool& enabled)
{
    return !IS_CHANNEL_INVALID(channel) && GetOutBit(*this, gChannelToSDIOutControlRegNum[channel], 24, enabled);
}
bool CKDR7Card::SetSDIOut3GbEnable(KDR7Channel channel, bool enable)
{
    return !IS_CHANNEL_INVALID(channel) && SetOutBit(*this, gChannelToSDIOutControlRegNum[channel], 25, enable);
}
bool CKDR7Card::GetSDIOut3GbEnable(KDR7Channel channel, bool& enabled)
{
    return !IS_CHANNEL_INVALID(channel) && GetOutBit(*this, gChannelToSDIOutControlRegNum[channel], 25, enabled);
}

namespace {
// Register of the 6G/12G bits: the output's own, or output 3's on models
// without 12G routing.
uint32_t QuadSpeedRegister(CKDR7Card& card, KDR7Channel channel)
{
    return KDR7DeviceCanDo12gRouting(card.GetDeviceID()) ? gChannelToSDIOutControlRegNum[channel] : kRegSDIOut3ControlNum;
}
}  // namespace

// On models without 12G routing the channel is checked but does not select the register: a change
// made for one output holds for all of them.
bool CKDR7Card::SetSDIOut6GEnable(KDR7Channel channel, bool enable)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // 6G and 12G exclude each other; a failed clear of the other is reported.
    const uint32_t reg = QuadSpeedRegister(*this, channel);
    // Turning 6G off leaves the 12G bit alone; only turning it on clears the other one.
    const bool cleared = !enable || SetOutBit(*this, reg, 17, false);
    // The write stands before the && so that it runs even when the clear failed. Swapping the
    // operands would skip it.
    return SetOutBit(*this, reg, 16, enable) && cleared;
}

bool CKDR7Card::SetSDIOut12GEnable(KDR7Channel channel, bool enable)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // Mirror of the 6G setter: bit 16 is cleared before bit 17 is set, so no moment arises with
    // both bits newly on.
    const uint32_t reg = QuadSpeedRegister(*this, channel);
    const bool cleared = !enable || SetOutBit(*this, reg, 16, false);
    return SetOutBit(*this, reg, 17, enable) && cleared;
}

// 12G takes precedence: with bits 16 and 17 both set this reports false and GetSDIOut12GEnable
// reports true. If the 12G bit cannot be read, the flag shows the 6G bit alone and the result is
// false.
bool CKDR7Card::GetSDIOut6GEnable(KDR7Channel channel, bool& enabled)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    const uint32_t reg = QuadSpeedRegister(*this, channel);
    bool g6 = false, g12 = false;
    if (!GetOutBit(*this, reg, 16, g6)) {
        enabled = false;
        return false;
    }
    const bool ok = GetOutBit(*this, reg, 17, g12);
    enabled = g6 && !(ok && g12);
    return ok;
}

bool CKDR7Card::GetSDIOut12GEnable(KDR7Channel channel, bool& enabled)
{
    return !IS_CHANNEL_INVALID(channel) && GetOutBit(*this, QuadSpeedRegister(*this, channel), 17, enabled);
}

// ---------------------------------------------------------------- level conversions

bool CKDR7Card::SetSDIInLevelBtoLevelAConversion(uint16_t input, bool enable)
{
    // The range test keeps the index within the eight-entry tables. Models without level
    // conversion are refused before any register is touched.
    if (!KDR7DeviceCanDo3GLevelConversion(OpenedDeviceID()) || input > 7 || IS_INPUT_SPIGOT_INVALID(input))
        return false;
    // For example, input index 5 selects register 457, bit 10.
    return SetOutBit(*this, kLevelBtoARegs[input], kLevelBtoAShifts[input], enable);
}

bool CKDR7Card::SetSDIInLevelBtoLevelAConversion(const KDR7ChannelSet& inputs, bool enable)
{
    return ForEach(inputs,
                   [&](KDR7Channel c) { return SetSDIInLevelBtoLevelAConversion(static_cast<uint16_t>(c), enable); });
}

bool CKDR7Card::GetSDIInLevelBtoLevelAConversion(uint16_t input, bool& enabled)
{
    if (!KDR7DeviceCanDo3GLevelConversion(OpenedDeviceID()) || input > 7 || IS_INPUT_SPIGOT_INVALID(input))
        return false;
    return GetOutBit(*this, kLevelBtoARegs[input], kLevelBtoAShifts[input], enabled);
}

bool CKDR7Card::SetSDIOutLevelAtoLevelBConversion(uint16_t output, bool enable)
{
    if (!KDR7DeviceCanDo3GLevelConversion(GetDeviceID()) || output > 7 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    // Level A to B conversion is bit 23 of the output's control register; the RGB level A
    // conversion further down is bit 22 of the same register.
    return SetOutBit(*this, gChannelToSDIOutControlRegNum[output], 23, enable);
}

bool CKDR7Card::SetSDIOutLevelAtoLevelBConversion(const KDR7ChannelSet& outputs, bool enable)
{
    return ForEach(outputs,
                   [&](KDR7Channel c) { return SetSDIOutLevelAtoLevelBConversion(static_cast<uint16_t>(c), enable); });
}

bool CKDR7Card::GetSDIOutLevelAtoLevelBConversion(uint16_t output, bool& enabled)
{
    if (!KDR7DeviceCanDo3GLevelConversion(GetDeviceID()) || output > 7 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    uint32_t v = 0;
    const bool ok = ReadRegister(gChannelToSDIOutControlRegNum[output], v, Bit(23), 23);
    // A failed read gives false here, but an unsupported model or invalid output returns earlier
    // and leaves the flag as it was.
    enabled = ok && v != 0;
    return ok;
}

bool CKDR7Card::SetSDIOutRGBLevelAConversion(uint16_t output, bool enable)
{
    if (!KDR7DeviceCanDoRGBLevelAConversion(GetDeviceID()) || output > 7 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    return SetOutBit(*this, gChannelToSDIOutControlRegNum[output], 22, enable);
}

bool CKDR7Card::SetSDIOutRGBLevelAConversion(const KDR7ChannelSet& outputs, bool enable)
{
    return ForEach(outputs,
                   [&](KDR7Channel c) { return SetSDIOutRGBLevelAConversion(static_cast<uint16_t>(c), enable); });
}

bool CKDR7Card::GetSDIOutRGBLevelAConversion(uint16_t output, bool& enabled)
{
    if (!KDR7DeviceCanDoRGBLevelAConversion(GetDeviceID()) || output > 7 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    uint32_t v = 0;
    const bool ok = ReadRegister(gChannelToSDIOutControlRegNum[output], v, Bit(22), 22);
    enabled = ok && v != 0;
    return ok;
}

// ---------------------------------------------------------------- SDI 1/2 horizontal timing

bool CKDR7Card::SetSDI1OutHTiming(uint32_t value) { return WriteRegister(gChannelToSDIOutControlRegNum[0], value, 0xFF000000, 24); }
bool CKDR7Card::GetSDI1OutHTiming(uint32_t* value)
{
    // A null pointer is refused before the read. The field is the top byte of the register, so the
    // value is 0 to 255.
    return value && ReadRegister(gChannelToSDIOutControlRegNum[0], *value, 0xFF000000, 24);
}
bool CKDR7Card::SetSDI2OutHTiming(uint32_t value) { return WriteRegister(gChannelToSDIOutControlRegNum[1], value, 0xFF000000, 24); }
bool CKDR7Card::GetSDI2OutHTiming(uint32_t* value)
{
    return value && ReadRegister(gChannelToSDIOutControlRegNum[1], *value, 0xFF000000, 24);
}

// ---------------------------------------------------------------- relays and watchdog

bool CKDR7Card::KickSDIWatchdog()
{
    if (!KDR7DeviceHasSDIRelays(GetDeviceID()))
        return false;
    if (!WriteRegister(kRegWatchdogKick2Num, kWatchdogKickFirst))
        return false;
    return WriteRegister(kRegWatchdogKick1Num, kWatchdogKickSecond);
}

bool CKDR7Card::GetSDIWatchdogStatus(KDR7RelayState& state)
{
    if (!KDR7DeviceHasSDIRelays(GetDeviceID()))
        return false;
    // Set after the model check, so an unsupported card leaves the state untouched while a failed
    // read leaves it invalid.
    state = KDR7_RELAY_STATE_INVALID;
    uint32_t v = 0;
    if (!ReadRegister(kRegWatchdogControlStatusNum, v, Bit(12), 12))
        return false;
    // The bit is cast directly, so the two relay states must keep the enum values 0 and 1.
    state = static_cast<KDR7RelayState>(v);
    return true;
}

namespace {
// Shared by the position and manual-control getters, which differ in their first bit. Position of
// relay 1, for example, is bit 8 + 1 = 9. Only relays 0 and 1 exist.
bool ReadRelayBit(CKDR7Card& card, KDR7RelayState& state, uint16_t relay, unsigned bit0)
{
    if (!KDR7DeviceHasSDIRelays(card.GetDeviceID()) || relay > 1)
        return false;
    state = KDR7_RELAY_STATE_INVALID;
    uint32_t v = 0;
    const unsigned bit = bit0 + relay;
    if (!card.ReadRegister(kRegWatchdogControlStatusNum, v, Bit(bit), bit))
        return false;
    state = static_cast<KDR7RelayState>(v);
    return true;
}
}  // namespace

bool CKDR7Card::GetSDIRelayPosition(KDR7RelayState& state, uint16_t relay) { return ReadRelayBit(*this, state, relay, 8); }
bool CKDR7Card::GetSDIRelayManualControl(KDR7RelayState& state, uint16_t relay)
{
    return ReadRelayBit(*this, state, relay, 0);
}

bool CKDR7Card::SetSDIRelayManualControl(KDR7RelayState state, uint16_t relay)
{
    if (!KDR7DeviceHasSDIRelays(GetDeviceID()) || relay > 1)
        return false;
    // Without a successful kick the control register is not written and the call fails.
    if (!KickSDIWatchdog())
        return false;
    // Only state 1 sets the bit; another state, including the invalid one, writes 0.
    return WriteRegister(kRegWatchdogControlStatusNum, state == KDR7_RELAY_STATE_1 ? 1 : 0, Bit(relay), relay);
}

bool CKDR7Card::GetSDIWatchdogEnable(bool& enabled, uint16_t relay)
{
    if (!KDR7DeviceHasSDIRelays(GetDeviceID()) || relay > 1)
        return false;
    enabled = false;
    uint32_t v = 0;
    const unsigned bit = 4 + relay;
    if (!ReadRegister(kRegWatchdogControlStatusNum, v, Bit(bit), bit))
        return false;
    enabled = v != 0;
    return true;
}

bool CKDR7Card::SetSDIWatchdogEnable(bool enable, uint16_t relay)
{
    if (!KDR7DeviceHasSDIRelays(GetDeviceID()) || relay > 1)
        return false;
    // The kick comes directly before the write it is meant to admit, as in the other setters of
    // this group, so no other register access should go between them.
    if (!KickSDIWatchdog())
        return false;
    const unsigned bit = 4 + relay;
    return WriteRegister(kRegWatchdogControlStatusNum, enable ? 1 : 0, Bit(bit), bit);
}

bool CKDR7Card::GetSDIWatchdogTimeout(uint32_t& value)
{
    if (!KDR7DeviceHasSDIRelays(GetDeviceID()))
        return false;
    // Cleared once the model is known to have relays, so a failed read does not leave a stale
    // timeout.
    value = 0;
    return ReadRegister(kRegWatchdogTimeoutNum, value);
}

bool CKDR7Card::SetSDIWatchdogTimeout(uint32_t value)
{
    // The model check stands first, so a card without relays is never sent a kick.
    if (!KDR7DeviceHasSDIRelays(GetDeviceID()) || !KickSDIWatchdog())
        return false;
    return WriteRegister(kRegWatchdogTimeoutNum, value);
}

// ---------------------------------------------------------------- 4K DC modes

namespace {
// Unlike GetOutBit, this assigns the flag whatever the read returns, so callers need the result to
// tell "off" from "not read".
bool GetDCBit(CKDR7Card& card, unsigned bit, bool& enabled)
{
    uint32_t v = 0;
    const bool ok = card.ReadRegister(kRegDC1Num, v, Bit(bit), bit);
    enabled = v != 0;
    return ok;
}
}  // namespace

// The four modes are independent bits 0 to 3 of one register: RGB, YCC444, PSF in and PSF out.
// Setting one does not clear another here.
bool CKDR7Card::Enable4KDCRGBMode(bool enable) { return SetOutBit(*this, kRegDC1Num, 0, enable); }
bool CKDR7Card::GetEnable4KDCRGBMode(bool& enabled) { return GetDCBit(*this, 0, enabled); }
bool CKDR7Card::Enable4KDCYCC444Mode(bool enable) { return SetOutBit(*this, kRegDC1Num, 1, enable); }
bool CKDR7Card::GetEnable4KDCYCC444Mode(bool& enabled) { return GetDCBit(*this, 1, enabled); }
bool CKDR7Card::Enable4KDCPSFInMode(bool enable) { return SetOutBit(*this, kRegDC1Num, 2, enable); }
bool CKDR7Card::GetEnable4KDCPSFInMode(bool& enabled) { return GetDCBit(*this, 2, enabled); }
bool CKDR7Card::Enable4KPSFOutMode(bool enable) { return SetOutBit(*this, kRegDC1Num, 3, enable); }
bool CKDR7Card::GetEnable4KPSFOutMode(bool& enabled) { return GetDCBit(*this, 3, enabled); }

// ---------------------------------------------------------------- receiver counters

namespace {
// Common path of the receiver getters. A model without error checks and an invalid channel both
// yield 0, so callers cannot tell these cases from a real zero count or an unset flag.
uint32_t ReceiverField(CKDR7Card& card, KDR7Channel channel, const uint32_t (&regs)[8], uint32_t mask, uint32_t shift)
{
    if (!KDR7DeviceCanDoSDIErrorChecks(card.GetDeviceID()) || card.IS_CHANNEL_INVALID(channel))
        return 0;
    uint32_t v = 0;
    // The result is dropped on purpose of the signature: the getters return a bare value and have
    // no way to report a failed read.
    card.ReadRegister(regs[channel], v, mask, shift);
    return v;
}
}  // namespace

bool CKDR7Card::GetSDITRSError(KDR7Channel channel)
{
    return ReceiverField(*this, channel, gChannelToRXSDIStatusRegs, Bit(24), 24) != 0;
}
bool CKDR7Card::GetSDILock(KDR7Channel channel)
{
    return ReceiverField(*this, channel, gChannelToRXSDIStatusRegs, Bit(16), 16) != 0;
}
// Status register layout as used here: unlock count in bits 0 to 15, lock in bit 16, TRS error in
// bit 24.
uint32_t CKDR7Card::GetSDIUnlockCount(KDR7Channel channel)
{
    return ReceiverField(*this, channel, gChannelToRXSDIStatusRegs, 0xFFFF, 0);
}
// Both CRC counts share one register, A in the low half and B in the high half: 0x00030005 means 5
// errors for A and 3 for B.
uint32_t CKDR7Card::GetCRCErrorCountA(KDR7Channel channel)
{
    return ReceiverField(*this, channel, gChannelToRXSDICRCErrorCountRegs, 0xFFFF, 0);
}
uint32_t CKDR7Card::GetCRCErrorCountB(KDR7Channel channel)
{
    return ReceiverField(*this, channel, gChannelToRXSDICRCErrorCountRegs, 0xFFFF0000, 16);
}

// The structure is sent to the driver as a message, so it must begin with its KDR7_HEADER. Closed
// and remote cards are refused, and after a failure the structure is cleared again so that no
// partial counts remain.
bool CKDR7Card::ReadSDIStatistics(KDR7SDIInStatistics& statistics)
{
    statistics.Clear();
    if (!IsOpen() || !KDR7DeviceCanDoSDIErrorChecks(GetDeviceID()) || IsRemote())
        return false;
    const bool ok = KDR7Message(reinterpret_cast<KDR7_HEADER*>(&statistics));
    if (!ok)
        statistics.Clear();
    return ok;
}

// ---------------------------------------------------------------- output timing offsets

bool CKDR7Card::GetNominalMinMaxHV(int& nominalH, int& minH, int& maxH, int& nominalV, int& minV, int& maxV)
{
    KDR7VideoFormat format = KDR7_FORMAT_UNKNOWN;
    if (!GetVideoFormat(format, KDR7_CHANNEL1))
        return false;
    nominalH = kNominalH;
    minH = kMinH;
    maxH = kMaxH;
    nominalV = kNominalV;
    minV = kMinV;
    maxV = kMaxV;
    return true;
}

// Converts an offset to an absolute position around the nominal 4096, clamps it and writes it to
// the low half of the output's timing word. The vertical half is carried over from the word read.
bool CKDR7Card::SetVideoHOffset(int offset, uint16_t output)
{
    int nH, loH, hiH, nV, loV, hiV;
    if (!GetNominalMinMaxHV(nH, loH, hiH, nV, loV, hiV))
        return false;
    const bool plus = KDR7DeviceNeedsRoutingSetup(GetDeviceID());
    // The sign of the offset depends on the model. The sum is made in 64 bits so that an extreme
    // offset is clamped instead of overflowing: 5000 gives 9096, limited to 6144, or -904, limited
    // to 2048.
    const int64_t wanted = plus ? int64_t(nH) + offset : int64_t(nH) - offset;
    const int h = static_cast<int>(wanted > hiH ? hiH : wanted < loH ? loH : wanted);
    uint32_t word = 0;
    if (!ReadOutputTimingControl(word, output))
        return false;
    const int current = static_cast<int>(word & 0xFFFF);
    // Builds a timing word with a new horizontal part and the vertical part as read.
    auto with = [&](int value) { return (word & 0xFFFF0000u) | (static_cast<uint32_t>(value) & 0xFFFF); };
    if (h == current)
        return true;
    // From 4096 to 4097, for example, 4099 is written first and 4097 after the line count has
    // moved.
    if (h == current + 1 || h == current - 1) {
        // A one-step change is made as three steps, then two back one line later.
        const int over = h == current + 1 ? current + 3 : current - 3;
        if (!WriteOutputTimingControl(with(over), output))
            return false;
        uint32_t first = 0, line = 0;
        ReadLineCount(first);
        bool moved = false;
        // The bound keeps a stopped line counter from hanging the call. If it runs out, the call
        // fails and the register keeps the intermediate value.
        for (uint32_t i = 0; i < 1000002 && !moved; ++i) {
            ReadLineCount(line);
            moved = line != first;
        }
        if (!moved)
            return false;
        return WriteOutputTimingControl(with(h), output);
    }
    return WriteOutputTimingControl(with(h), output);
}

bool CKDR7Card::GetVideoHOffset(int& offset, uint16_t output)
{
    int nH, loH, hiH, nV, loV, hiV;
    uint32_t word = 0;
    if (!GetNominalMinMaxHV(nH, loH, hiH, nV, loV, hiV) || !ReadOutputTimingControl(word, output))
        return false;
    const int h = static_cast<int>(word & 0xFFFF);
    // Undoes the sign rule of SetVideoHOffset: a position of 4100 reads as 4 on models that add
    // the offset and as -4 on the others.
    offset = KDR7DeviceNeedsRoutingSetup(GetDeviceID()) ? h - nH : nH - h;
    return true;
}

// Like the horizontal setter, with nominal 2048 and limits 1024 to 3072, but it writes in one go
// without special handling of single steps.
bool CKDR7Card::SetVideoVOffset(int offset, uint16_t output)
{
    int nH, loH, hiH, nV, loV, hiV;
    uint32_t word = 0;
    if (!GetNominalMinMaxHV(nH, loH, hiH, nV, loV, hiV) || !ReadOutputTimingControl(word, output))
        return false;
    const bool plus = KDR7DeviceNeedsRoutingSetup(GetDeviceID());
    const int64_t wanted = plus ? int64_t(nV) + offset : int64_t(nV) - offset;
    const int v = static_cast<int>(wanted > hiV ? hiV : wanted < loV ? loV : wanted);
    // The clamp keeps v positive and well below 16 bits, so it fits the high half; the low half
    // keeps the horizontal position.
    return WriteOutputTimingControl((static_cast<uint32_t>(v) << 16) | (word & 0xFFFF), output);
}

bool CKDR7Card::GetVideoVOffset(int& offset, uint16_t output)
{
    int nH, loH, hiH, nV, loV, hiV;
    uint32_t word = 0;
    if (!GetNominalMinMaxHV(nH, loH, hiH, nV, loV, hiV) || !ReadOutputTimingControl(word, output))
        return false;
    const int v = static_cast<int>(word >> 16);
    offset = KDR7DeviceNeedsRoutingSetup(GetDeviceID()) ? v - nV : nV - v;
    return true;
}

// ---------------------------------------------------------------- VANC geometry

namespace {
// These two tests find the width family of the current geometry, VANC rows included, so that
// SetVANCMode can change the height and keep the width.
bool Is1920Wide(KDR7FrameGeometry g)
{
    return g == KDR7_FG_1920x1080 || g == KDR7_FG_1920x1112 || g == KDR7_FG_1920x1114;
}
bool Is2048Wide1080(KDR7FrameGeometry g)
{
    return g == KDR7_FG_2048x1080 || g == KDR7_FG_2048x1112 || g == KDR7_FG_2048x1114;
}
}  // namespace

// Expresses the mode as a frame geometry: the channel's standard, and for 1080 also the current
// width, select a geometry with no, some or more extra lines, which is then written. On models
// without routing setup the video limiting is switched along with it.
bool CKDR7Card::SetVANCMode(KDR7VANCMode mode, KDR7Channel channel)
{
    // Without multi-format operation channel 1 governs all channels, so its settings are read and
    // written whichever channel was passed.
    if (!IsMultiFormatActive())
        channel = KDR7_CHANNEL1;
    // Such channels have no VANC: "off" already holds and succeeds, another mode is refused. The
    // test comes before the channel check, which it bypasses.
    if (IsMultiRasterWidgetChannel(channel))
        return mode == KDR7_VANCMODE_OFF;
    if (mode > KDR7_VANCMODE_TALLER || IS_CHANNEL_INVALID(channel))
        return false;
    KDR7Standard standard = KDR7_STANDARD_INVALID;
    KDR7FrameGeometry current = KDR7_FG_INVALID;
    GetStandard(standard, channel);
    GetFrameGeometry(current, channel);
    // The two reads above are not checked; this range test on the standard is what decides whether
    // to go on.
    if (standard > KDR7_STANDARD_4096i)
        return false;
    const std::string prefix = CardPrefix("SetVANCMode");
    auto warn = [&](const std::string& text) {
        ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, ZUK_DebugSeverity_Warning, __FILE__, __LINE__, prefix + text);
    };
    const bool off = mode == KDR7_VANCMODE_OFF, tall = mode == KDR7_VANCMODE_TALL;
    KDR7FrameGeometry g = current;
    switch (standard) {
    case KDR7_STANDARD_1080:
    case KDR7_STANDARD_1080p:
        // A 1920x1080 store set to tall becomes 1920x1112, and a 2048x1080 one becomes 2048x1114
        // for taller. A geometry in neither family is written back unchanged.
        if (Is1920Wide(current))
            g = off ? KDR7_FG_1920x1080 : tall ? KDR7_FG_1920x1112 : KDR7_FG_1920x1114;
        else if (Is2048Wide1080(current))
            g = off ? KDR7_FG_2048x1080 : tall ? KDR7_FG_2048x1112 : KDR7_FG_2048x1114;
        break;
    case KDR7_STANDARD_2Kx1080p:
    case KDR7_STANDARD_2Kx1080i:
        g = off ? KDR7_FG_2048x1080 : tall ? KDR7_FG_2048x1112 : KDR7_FG_2048x1114;
        break;
    // 720p has a single VANC geometry, so taller falls back to 1280x740 with a warning and
    // GetVANCMode later reports tall. The 2K standard below behaves the same way with 2048x1588.
    case KDR7_STANDARD_720:
        if (mode == KDR7_VANCMODE_TALLER)
            warn("'taller' mode requested for 720p -- using 'tall' geometry instead");
        g = off ? KDR7_FG_1280x720 : KDR7_FG_1280x740;
        break;
    case KDR7_STANDARD_525:
        g = off ? KDR7_FG_720x486 : tall ? KDR7_FG_720x508 : KDR7_FG_720x514;
        break;
    case KDR7_STANDARD_625:
        g = off ? KDR7_FG_720x576 : tall ? KDR7_FG_720x598 : KDR7_FG_720x612;
        break;
    case KDR7_STANDARD_2K:
        if (mode == KDR7_VANCMODE_TALLER)
            warn("'taller' mode requested for 2K standard '" + KDR7StandardToString(standard, false) +
                 "' -- using 'tall' instead");
        g = off ? KDR7_FG_2048x1556 : KDR7_FG_2048x1588;
        break;
    default:
        if (!off)
            warn("'tall' or 'taller' mode requested for '" + KDR7StandardToString(standard, false) +
                 "' -- using non-VANC geometry instead");
        break;
    }
    // The geometry write decides the result: a mode that did not reach the
    // hardware is reported as a failure, not as set.
    bool ok = SetFrameGeometry(g, false, channel);
    ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, ZUK_DebugSeverity_Info, __FILE__, __LINE__,
                     prefix + "'" + GetDisplayName() + "' Ch" + std::to_string(channel + 1) + ": set to " +
                         KDR7VANCModeToString(mode, false) + " for " + KDR7StandardToString(standard, false) +
                         " and " + KDR7FrameGeometryToString(g, false));
    // Runs even if the geometry write failed, and either failure makes the result false.
    // SetVideoLimiting is given no channel, so with several channels the last call decides.
    if (!KDR7DeviceNeedsRoutingSetup(GetDeviceID()))
        ok &= SetVideoLimiting(off ? KDR7_VIDEOLIMITING_LEGALSDI : KDR7_VIDEOLIMITING_OFF);
    return ok;
}

bool CKDR7Card::SetVANCMode(const KDR7ChannelSet& channels, KDR7VANCMode mode)
{
    return ForEach(channels, [&](KDR7Channel c) { return SetVANCMode(mode, c); });
}

// The standard and geometry arguments are ignored; the main overload reads both from the card.
bool CKDR7Card::SetVANCMode(KDR7VANCMode mode, KDR7Standard, KDR7FrameGeometry, KDR7Channel channel)
{
    return SetVANCMode(mode, channel);
}

namespace {
// "Taller" has no effect unless VANC is enabled.
KDR7VANCMode VancModeOf(bool enable, bool taller)
{
    return !enable ? KDR7_VANCMODE_OFF : taller ? KDR7_VANCMODE_TALLER : KDR7_VANCMODE_TALL;
}
}  // namespace

bool CKDR7Card::SetEnableVANCData(bool enable, bool taller, KDR7Channel channel)
{
    if (!IsMultiFormatActive())
        channel = KDR7_CHANNEL1;
    return SetVANCMode(VancModeOf(enable, taller), channel);
}

bool CKDR7Card::SetEnableVANCData(bool enable, bool taller, KDR7Standard, KDR7FrameGeometry, KDR7Channel channel)
{
    // This overload refuses the contradictory pair, whereas the shorter ones treat it as off.
    if (!enable && taller)
        return false;
    return SetVANCMode(VancModeOf(enable, taller), channel);
}

bool CKDR7Card::SetEnableVANCData(const KDR7ChannelSet& channels, bool enable, bool taller)
{
    return SetVANCMode(channels, VancModeOf(enable, taller));
}

// Reverse of SetVANCMode: looks up the geometry under the channel's standard. The mode is invalid
// when the call fails, and a geometry that is not a VANC one for the standard counts as off.
bool CKDR7Card::GetVANCMode(KDR7VANCMode& mode, KDR7Channel channel)
{
    if (!IsMultiFormatActive())
        channel = KDR7_CHANNEL1;
    if (IsMultiRasterWidgetChannel(channel)) {
        mode = KDR7_VANCMODE_OFF;
        return true;
    }
    mode = KDR7_VANCMODE_INVALID;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    KDR7Standard standard = KDR7_STANDARD_INVALID;
    KDR7FrameGeometry g = KDR7_FG_INVALID;
    GetStandard(standard, channel);
    GetFrameGeometry(g, channel);
    if (standard > KDR7_STANDARD_4096i)
        return false;
    mode = KDR7_VANCMODE_OFF;
    switch (standard) {
    case KDR7_STANDARD_1080:
    case KDR7_STANDARD_1080p:
    case KDR7_STANDARD_2Kx1080p:
    case KDR7_STANDARD_2Kx1080i:
        // Width does not matter here: both families are tested under all four 1080-line standards.
        if (g == KDR7_FG_1920x1112 || g == KDR7_FG_2048x1112)
            mode = KDR7_VANCMODE_TALL;
        else if (g == KDR7_FG_1920x1114 || g == KDR7_FG_2048x1114)
            mode = KDR7_VANCMODE_TALLER;
        break;
    case KDR7_STANDARD_720:
        if (g == KDR7_FG_1280x740)
            mode = KDR7_VANCMODE_TALL;
        break;
    case KDR7_STANDARD_525:
        if (g == KDR7_FG_720x508)
            mode = KDR7_VANCMODE_TALL;
        else if (g == KDR7_FG_720x514)
            mode = KDR7_VANCMODE_TALLER;
        break;
    case KDR7_STANDARD_625:
        if (g == KDR7_FG_720x598)
            mode = KDR7_VANCMODE_TALL;
        else if (g == KDR7_FG_720x612)
            mode = KDR7_VANCMODE_TALLER;
        break;
    case KDR7_STANDARD_2K:
        if (g == KDR7_FG_2048x1588)
            mode = KDR7_VANCMODE_TALL;
        break;
    default:
        break;
    }
    return true;
}

// Sets bit 31 of the channel's control register. Unlike SetVANCMode it does not redirect to
// channel 1, so the bit goes to the channel passed.
bool CKDR7Card::SetVANCShiftMode(KDR7Channel channel, KDR7VANCDataShiftMode mode)
{
    if (IsMultiRasterWidgetChannel(channel))
        return mode == KDR7_VANCDATA_NORMAL;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // Reported before the write, so the message shows the request and not its outcome.
    ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, ZUK_DebugSeverity_Info, "kdr7register", __LINE__,
                     CardPrefix("SetVANCShiftMode") + "'" + GetDisplayName() + "' Ch" +
                         std::to_string(channel + 1) + ": Vanc data shift " + (mode ? "enabled" : "disabled"));
    return WriteRegister(gChannelToControlRegNum[channel], mode ? 1 : 0, 0x80000000u, 31);
}

bool CKDR7Card::SetVANCShiftMode(const KDR7ChannelSet& channels, KDR7VANCDataShiftMode mode)
{
    return ForEach(channels, [&](KDR7Channel c) { return SetVANCShiftMode(c, mode); });
}

bool CKDR7Card::GetVANCShiftMode(KDR7Channel channel, KDR7VANCDataShiftMode& mode)
{
    if (IsMultiRasterWidgetChannel(channel)) {
        mode = KDR7_VANCDATA_NORMAL;
        return true;
    }
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(gChannelToControlRegNum[channel], v, 0x80000000u, 31))
        return false;
    // The read delivers 0 or 1, which is cast directly; the mode keeps its old value if the read
    // fails.
    mode = static_cast<KDR7VANCDataShiftMode>(v);
    return true;
}

bool CKDR7Card::SetPulldownMode(KDR7Channel channel, bool enable)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // Channel 2 uses register 166 and the other valid channels use register 165; GetPulldownMode
    // must choose in the same way.
    const uint32_t reg = channel == KDR7_CHANNEL2 ? kRegCh2ControlExtendedNum : kRegCh1ControlExtendedNum;
    return WriteRegister(reg, enable ? 1 : 0, 0x4, 2);
}

bool CKDR7Card::GetPulldownMode(KDR7Channel channel, bool& enabled)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    const uint32_t reg = channel == KDR7_CHANNEL2 ? kRegCh2ControlExtendedNum : kRegCh1ControlExtendedNum;
    uint32_t v = 0;
    if (!ReadRegister(reg, v, 0x4, 2))
        return false;
    enabled = v != 0;
    return true;
}

bool CKDR7Card::GetNumberActiveLines(uint32_t& lines)
{
    lines = 0;
    KDR7Standard standard = KDR7_STANDARD_INVALID;
    KDR7VANCMode vanc = KDR7_VANCMODE_INVALID;
    if (!GetStandard(standard, KDR7_CHANNEL1) || !GetVANCMode(vanc, KDR7_CHANNEL1))
        return false;
    // The descriptor needs a pixel format, so 10-bit YCbCr is passed whatever the frame store
    // holds; only the raster height is used. Standard and VANC mode are those of channel 1.
    const KDR7FormatDescriptor fd(standard, KDR7_FBF_10BIT_YCBCR, vanc);
    lines = fd.GetRasterHeight();
    return lines != 0;
}

bool CKDR7Card::GetActiveFrameDimensions(KDR7FrameDimensions& dimensions, KDR7Channel channel)
{
    dimensions = KDR7FrameDimensions();
    KDR7Standard standard = KDR7_STANDARD_INVALID;
    KDR7VANCMode vanc = KDR7_VANCMODE_INVALID;
    // The reads are skipped while the card is not programmed. A failure at any of the three steps
    // leaves the dimensions as reset above, and the size test at the end turns that into false.
    if (IsXilinxProgrammed() && GetStandard(standard, channel) && GetVANCMode(vanc, channel)) {
        const KDR7FormatDescriptor fd(standard, KDR7_FBF_10BIT_YCBCR, vanc);
        dimensions = KDR7FrameDimensions(fd.GetRasterWidth(), fd.GetRasterHeight());
    }
    return dimensions.GetWidth() != 0 && dimensions.GetHeight() != 0;
}

// Drops the result of the other overload, so callers recognise a failure by a zero width or
// height.
KDR7FrameDimensions CKDR7Card::GetActiveFrameDimensions(KDR7Channel channel)
{
    KDR7FrameDimensions d;
    GetActiveFrameDimensions(d, channel);
    return d;
}
