// SDI payload identifiers (SMPTE ST 352) received on inputs and inserted on
// outputs, and the per-channel HDR descriptors kept by the driver.
#include "kdr7card.h"
#include "kdr7cardregtables.h"

namespace {
// Indexed by channel 0 to 7. For one channel the A and B masks are neighbouring bits of the same
// status register, for example 0x10 and 0x20 for channel 0.
const uint32_t kValidAMasks[8] = {0x10, 0x1000, 0x10, 0x1000, 0x10, 0x1000, 0x100000, 0x10000000};
const uint32_t kValidBMasks[8] = {0x20, 0x2000, 0x20, 0x2000, 0x20, 0x2000, 0x200000, 0x20000000};
// The register numbers follow no fixed step, so they have to be looked up by channel. The B entry
// is one above its A entry in both the input and the output tables.
const uint32_t kInVPIDARegs[8] = {188, 238, 306, 308, 410, 412, 421, 430};
const uint32_t kInVPIDBRegs[8] = {189, 239, 307, 309, 411, 413, 422, 431};
const uint32_t kOutVPIDARegs[8] = {234, 236, 271, 276, 338, 414, 423, 432};
const uint32_t kOutVPIDBRegs[8] = {235, 237, 272, 277, 339, 415, 424, 433};

// Transfer, colorimetry and luminance are interleaved per channel, hence the step of 3: channel 2
// uses 10536, 10537 and 10538. The last one, for channel 7, is 10553, well below the RGB range
// block.
const uint32_t kVRegTransfer1 = 10530;    // + 3 x channel
const uint32_t kVRegColorimetry1 = 10531;  // + 3 x channel
const uint32_t kVRegLuminance1 = 10532;    // + 3 x channel
const uint32_t kVRegRGBRange1 = 10593;     // + channel

// Reverses the byte order, so 0x11223344 becomes 0x44332211. It is its own inverse, which lets the
// input reader and writer share it.
inline uint32_t Swap32(uint32_t v)
{
    return ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
}
}  // namespace

bool CKDR7Card::GetVPIDValidA(KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    // A failed register read also gives false, so the result alone does not tell it from an absent
    // identifier.
    return ReadRegister(gChannelToSDIInput3GStatusRegNum[channel], v, kValidAMasks[channel], 0) && v != 0;
}

bool CKDR7Card::GetVPIDValidB(KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    return ReadRegister(gChannelToSDIInput3GStatusRegNum[channel], v, kValidBMasks[channel], 0) && v != 0;
}

// Succeeds when link A carries an identifier; link B is optional and comes back as 0 if its valid
// bit is clear. An invalid channel or a failed read leaves both outputs untouched, while a missing
// link A sets both to 0 and still returns false.
bool CKDR7Card::ReadSDIInVPID(KDR7Channel channel, uint32_t& linkA, uint32_t& linkB)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t status = 0;
    if (!ReadRegister(gChannelToSDIInput3GStatusRegNum[channel], status))
        return false;
    if ((status & kValidAMasks[channel]) == 0) {
        linkA = linkB = 0;
        return false;
    }
    uint32_t a = 0, b = 0;
    // The status is read again after link A's identifier, so link B is judged by the newer state
    // and not by the one that admitted link A.
    if (!ReadRegister(kInVPIDARegs[channel], a) || !ReadRegister(gChannelToSDIInput3GStatusRegNum[channel], status))
        return false;
    if ((status & kValidBMasks[channel]) != 0 && !ReadRegister(kInVPIDBRegs[channel], b))
        return false;
    // One device ID delivers the identifiers in the order callers expect; for the others the bytes
    // are swapped. WriteSDIInVPID makes the same choice, and the two must stay in step for a
    // written value to read back unchanged.
    const bool swap = GetDeviceID() != DEVICE_ID_MIVOULQ;
    linkA = swap ? Swap32(a) : a;
    linkB = swap ? Swap32(b) : b;
    return true;
}

bool CKDR7Card::WriteSDIInVPID(KDR7Channel channel, uint32_t linkA, uint32_t linkB)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    if (GetDeviceID() != DEVICE_ID_MIVOULQ) {
        linkA = Swap32(linkA);
        linkB = Swap32(linkB);
    }
    if (!WriteRegister(kInVPIDARegs[channel], linkA))
        return false;
    return WriteRegister(kInVPIDBRegs[channel], linkB);
}

// A non-zero linkA turns insertion on for both links. A zero linkA turns it off and clears both
// identifiers, whatever linkB holds.
bool CKDR7Card::SetSDIOutVPID(uint32_t linkA, uint32_t linkB, uint16_t output)
{
    // The output number indexes tables of eight entries, so the limit is tested here as well as by
    // the macro.
    if (output >= 8 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    const uint32_t control = gChannelToSDIOutControlRegNum[output];
    if (linkA != 0) {
        // The identifiers go in before control bits 27 and 26 are set, so the bits do not come on
        // over old values. The chain stops at the first failed write, and earlier writes stay in
        // place.
        return WriteRegister(kOutVPIDARegs[output], linkA) && WriteRegister(kOutVPIDBRegs[output], linkB) &&
               WriteRegister(control, 1, 1u << 27, 27) && WriteRegister(control, 1, 1u << 26, 26);
    }
    // Reverse order of the branch above: the control bits go off first, then the identifiers are
    // zeroed.
    return WriteRegister(control, 0, 1u << 27, 27) && WriteRegister(control, 0, 1u << 26, 26) &&
           WriteRegister(kOutVPIDARegs[output], 0) && WriteRegister(kOutVPIDBRegs[output], 0);
}

// Returns the stored identifiers without looking at the control bits. If link A's read fails, link
// B is not attempted.
bool CKDR7Card::GetSDIOutVPID(uint32_t& linkA, uint32_t& linkB, uint16_t output)
{
    if (output >= 8 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    if (!ReadRegister(kOutVPIDARegs[output], linkA))
        return false;
    return ReadRegister(kOutVPIDBRegs[output], linkB);
}

// ---------------------------------------------------------------- HDR descriptors

namespace {
// Lets the typed getters share one raw 32-bit read. The output is assigned only after a successful
// read, so a caller's default survives a failure.
template <typename T>
bool ReadDescriptor(CKDR7Card& card, uint32_t reg, T& out)
{
    uint32_t v = 0;
    if (!card.ReadRegister(reg, v))
        return false;
    out = static_cast<T>(v);
    return true;
}
}  // namespace

bool CKDR7Card::SetVPIDTransferCharacteristics(KDR7VPIDTransferCharacteristics value, KDR7Channel channel)
{
    // The channel test comes first and short-circuits, so no register number is formed from an
    // invalid channel. The other descriptor accessors rely on the same order.
    return IS_CHANNEL_VALID(channel) && WriteRegister(kVRegTransfer1 + 3 * channel, value);
}

bool CKDR7Card::GetVPIDTransferCharacteristics(KDR7VPIDTransferCharacteristics& value, KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && ReadDescriptor(*this, kVRegTransfer1 + 3 * channel, value);
}

bool CKDR7Card::SetVPIDColorimetry(KDR7VPIDColorimetry value, KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && WriteRegister(kVRegColorimetry1 + 3 * channel, value);
}

bool CKDR7Card::GetVPIDColorimetry(KDR7VPIDColorimetry& value, KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && ReadDescriptor(*this, kVRegColorimetry1 + 3 * channel, value);
}

bool CKDR7Card::SetVPIDLuminance(KDR7VPIDLuminance value, KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && WriteRegister(kVRegLuminance1 + 3 * channel, value);
}

bool CKDR7Card::GetVPIDLuminance(KDR7VPIDLuminance& value, KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && ReadDescriptor(*this, kVRegLuminance1 + 3 * channel, value);
}

bool CKDR7Card::SetVPIDRGBRange(KDR7VPIDRGBRange value, KDR7Channel channel)
{
    // This descriptor has a block of its own with a step of 1, so channel 7 lands on 10600.
    return IS_CHANNEL_VALID(channel) && WriteRegister(kVRegRGBRange1 + channel, value);
}

bool CKDR7Card::GetVPIDRGBRange(KDR7VPIDRGBRange& value, KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && ReadDescriptor(*this, kVRegRGBRange1 + channel, value);
}
