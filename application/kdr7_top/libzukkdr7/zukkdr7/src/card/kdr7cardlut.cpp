// Colour-correction LUT control: banks open to the host and feeding the
// picture, enables, colour-correction modes and saturation, the 12-bit plane
// select, and the frame-memory locations and load triggers of the 3D and
// per-channel 1D LUT tables.
//
// Version-1 LUT hardware spreads its controls over registers 0, 68 and 69;
// version 2 has one control register (376) with a bit per LUT.
#include <cinttypes>
#include <cstdio>

#include "kdr7card.h"
#include "system/zukdebug.h"

namespace {
// Sets and reads back the colour-correction LUT controls of a card through masked register fields.
// Callers name a LUT by its zero-based channel; the bank methods look up the device's LUT version
// first, then use either the single control register or the scattered version-1 bits. Nothing is
// cached, so getters read the card afresh. Several settings share one register, and the masks are
// what keeps the neighbouring ones intact. For tables held in frame memory, the location has to be
// in its register before the load trigger of that register is pulsed.
const uint32_t kRegCh1ColorCorrection = 68;
const uint32_t kRegCh2ColorCorrection = 69;
const uint32_t kReg3DLUTLocation = 343;
const uint32_t kReg1DLUTLocation = 2200;  // + channel

// The location counts 32-bit words, so its 30 bits reach 4 GiB. Bit 31 of the same register is the
// load trigger, which is why the two are written under separate masks.
const uint32_t kLocationMask = 0x3FFFFFFF;
const uint32_t kLoadMask = 0x80000000;
const uint32_t kBlockBytes = 1u << 18;  // 256 KiB

// Set bits of each 4-bit value.
const uint8_t kBitsSet[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// Channels other than channel 1 all resolve to register 69, so a mode or saturation written for
// channel 3 is also what channel 2 reads back. Callers check the channel first.
inline uint32_t ColorCorrectionRegister(KDR7Channel channel)
{
    return channel == KDR7_CHANNEL1 ? kRegCh1ColorCorrection : kRegCh2ColorCorrection;
}

// Prints the low 16 bits only, always as four digits: an enable set of 0x05 appears as 0x0005.
std::string Hex4(uint32_t v)
{
    char b[16];
    std::snprintf(b, sizeof(b), "0x%04X", v & 0xFFFF);
    return b;
}
}  // namespace

// The reported line number is that of the call below, the same for every message, so the operation
// name is what tells the reader where a message came from.
void CKDR7Card::LutLog(int severity, const char* operation, const std::string& text) const
{
    ZUKDebug::Report(ZUK_DebugUnit_LUT, severity, "kdr7csclut", __LINE__, CardPrefix(operation) + text);
}

// ------------------------------------------------------------ simple fields

bool CKDR7Card::Has12BitLUTSupport()
{
    // Bit 28 of the control register reports the 12-bit capability. A failed read counts as no
    // support, so callers fall back to 10-bit handling or refuse.
    uint32_t v = 0;
    return ReadRegister(kRegLUTV2Control, v, 0x10000000, 28) && v == 1;
}

// The mode occupies bits 17 and 18, between the saturation in bits 0 to 9 and the version-1 bank
// and window bits higher up in the same register.
bool CKDR7Card::SetColorCorrectionMode(KDR7Channel channel, KDR7ColorCorrectionMode mode)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return WriteRegister(ColorCorrectionRegister(channel), mode, 0x60000, 17);
}

// Reads into a local first, so the caller's mode is left unchanged when the channel is invalid or
// the read fails.
bool CKDR7Card::GetColorCorrectionMode(KDR7Channel channel, KDR7ColorCorrectionMode& mode)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(ColorCorrectionRegister(channel), v, 0x60000, 17))
        return false;
    mode = static_cast<KDR7ColorCorrectionMode>(v);
    return true;
}

bool CKDR7Card::SetColorCorrectionSaturation(KDR7Channel channel, uint32_t saturation)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return WriteRegister(ColorCorrectionRegister(channel), saturation, 0x3FF, 0);
}

bool CKDR7Card::GetColorCorrectionSaturation(KDR7Channel channel, uint32_t& saturation)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return ReadRegister(ColorCorrectionRegister(channel), saturation, 0x3FF, 0);
}

// This is bit 29 of register 68, the same bit that SetColorCorrectionHostAccessBank rewrites on
// version-1 hardware: 0 for LUTs 1, 2 and 5, 1 for LUTs 3 and 4. A value set here lasts only until
// the next such call.
bool CKDR7Card::SetLUTControlSelect(KDR7LUTControlSelect select)
{
    return WriteRegister(kRegCh1ColorCorrection, select, 0x20000000, 29);
}

bool CKDR7Card::GetLUTControlSelect(KDR7LUTControlSelect& select)
{
    uint32_t v = 0;
    if (!ReadRegister(kRegCh1ColorCorrection, v, 0x20000000, 29))
        return false;
    select = static_cast<KDR7LUTControlSelect>(v);
    return true;
}

// The 12-bit window shows one plane at a time, so this has to run before each plane is
// transferred. The support bit is read again on every call, which makes a plane change cost a read
// as well as a write.
bool CKDR7Card::Set12BitLUTPlaneSelect(KDR7LUTPlaneSelect plane)
{
    if (!Has12BitLUTSupport())
        return false;
    return WriteRegister(kRegLUTV2Control, plane, 0x3000000, 24);
}

bool CKDR7Card::Get12BitLUTPlaneSelect(KDR7LUTPlaneSelect& plane)
{
    if (!Has12BitLUTSupport())
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kRegLUTV2Control, v, 0x3000000, 24))
        return false;
    plane = static_cast<KDR7LUTPlaneSelect>(v);
    return true;
}

// Register 376 gives each LUT one bit in three groups: enable in bits 0 to 7, host bank in bits 8
// to 15 and output bank in bits 16 to 23. LUT 3 has index 2, so its output bank is bit 18.
bool CKDR7Card::SetLUTV2OutputBank(KDR7Channel lut, uint32_t bank)
{
    if (IS_CHANNEL_INVALID(lut))
        return false;
    return WriteRegister(kRegLUTV2Control, bank, 1u << (16 + lut), 16 + lut);
}

bool CKDR7Card::GetLUTV2OutputBank(KDR7Channel lut, uint32_t& bank)
{
    if (IS_CHANNEL_INVALID(lut))
        return false;
    return ReadRegister(kRegLUTV2Control, bank, 1u << (16 + lut), 16 + lut);
}

// -------------------------------------------------------------- output bank

bool CKDR7Card::SetColorCorrectionOutputBank(KDR7Channel lut, uint32_t bank)
{
    if (IS_CHANNEL_INVALID(lut))
        return false;
    if (KDR7DeviceGetLUTVersion(GetDeviceID()) == 2)
        return SetLUTV2OutputBank(lut, bank);
    // Version 1 has no regular layout: LUTs 1 and 5 keep their bit in register 68, LUTs 2 to 4 in
    // register 69. The getter below must use the same pairs. Channels 6 to 8 have no bit and fail.
    switch (lut) {
    case KDR7_CHANNEL1: return WriteRegister(kRegCh1ColorCorrection, bank, 1u << 16, 16);
    case KDR7_CHANNEL2: return WriteRegister(kRegCh2ColorCorrection, bank, 1u << 16, 16);
    case KDR7_CHANNEL3: return WriteRegister(kRegCh2ColorCorrection, bank, 1u << 30, 30);
    case KDR7_CHANNEL4: return WriteRegister(kRegCh2ColorCorrection, bank, 1u << 31, 31);
    case KDR7_CHANNEL5: return WriteRegister(kRegCh1ColorCorrection, bank, 1u << 21, 21);
    default: return false;
    }
}

bool CKDR7Card::GetColorCorrectionOutputBank(KDR7Channel lut, uint32_t& bank)
{
    if (IS_CHANNEL_INVALID(lut))
        return false;
    if (KDR7DeviceGetLUTVersion(GetDeviceID()) == 2)
        return GetLUTV2OutputBank(lut, bank);
    switch (lut) {
    case KDR7_CHANNEL1: return ReadRegister(kRegCh1ColorCorrection, bank, 1u << 16, 16);
    case KDR7_CHANNEL2: return ReadRegister(kRegCh2ColorCorrection, bank, 1u << 16, 16);
    case KDR7_CHANNEL3: return ReadRegister(kRegCh2ColorCorrection, bank, 1u << 30, 30);
    case KDR7_CHANNEL4: return ReadRegister(kRegCh2ColorCorrection, bank, 1u << 31, 31);
    case KDR7_CHANNEL5: return ReadRegister(kRegCh1ColorCorrection, bank, 1u << 21, 21);
    default: return false;
    }
}

// ------------------------------------------------------- host-access bank

bool CKDR7Card::SetColorCorrectionHostAccessBank(KDR7ColorCorrectionHostAccessBank value)
{
    if (KDR7DeviceGetLUTVersion(GetDeviceID()) == 2)
        return SetLUTV2HostAccessBank(value);
    // The value combines LUT and bank as 2 x LUT index + bank, so 0 to 3 address LUTs 1 and 2, 4
    // to 7 LUTs 3 and 4, and 8 and 9 LUT 5.
    const uint32_t v = value;
    if (v > KDR7_CCHOSTACCESS_CH5BANK1)
        return false;
    if (v <= KDR7_CCHOSTACCESS_CH4BANK1) {
        // LUTs 1 to 4: leave LUT 5's window first where the model has one.
        if (KDR7DeviceGetNumLUTs(GetDeviceID()) == 5 || GetDeviceID() == DEVICE_ID_QO4KUFC) {
            if (!WriteRegister(kRegCh1ColorCorrection, 0, 1u << 28, 28))
                return false;
        }
        if (v <= KDR7_CCHOSTACCESS_CH2BANK1) {
            // Bit 29 chooses which LUT pair the host sees, so it is cleared for LUTs 1 and 2
            // before their two-bit selection goes to the global control register.
            if (!WriteRegister(kRegCh1ColorCorrection, 0, 1u << 29, 29))
                return false;
            return WriteRegister(kRegGlobalControl, v, 0xC0000000, 30);
        }
        if (!WriteRegister(kRegCh1ColorCorrection, 1, 1u << 29, 29))
            return false;
        // The pair has its own two-bit field in register 68, counted from zero again: LUT 3 bank 1
        // is value 5 and is written as 1.
        return WriteRegister(kRegCh1ColorCorrection, v - 4, 0xC0000000, 30);
    }
    // LUT 5.
    if (!WriteRegister(kRegCh1ColorCorrection, 0, 1u << 29, 29) ||
        !WriteRegister(kRegGlobalControl, 0, 0xC0000000, 30) ||
        !WriteRegister(kRegCh1ColorCorrection, 1, 1u << 28, 28))
        return false;
    // LUT 5 has a single bank bit, so values 8 and 9 become 0 and 1. It is written last, after the
    // other pairs' selections were reset and the LUT 5 window was opened by bit 28.
    return WriteRegister(kRegCh1ColorCorrection, v - 8, 1u << 20, 20);
}

bool CKDR7Card::SetLUTV2HostAccessBank(KDR7ColorCorrectionHostAccessBank value)
{
    const uint32_t v = value;
    if (v > KDR7_CCHOSTACCESS_CH8BANK1)
        return false;
    // Undoes the 2 x LUT + bank packing: value 5 gives bit 8 + 2 = 10 and bank 1, which is LUT 3.
    // Other LUTs keep their own host bank bit.
    const uint32_t bit = 8 + v / 2;
    return WriteRegister(kRegLUTV2Control, v % 2, 1u << bit, bit);
}

bool CKDR7Card::GetColorCorrectionHostAccessBank(KDR7ColorCorrectionHostAccessBank& value, KDR7Channel lut)
{
    if (IS_CHANNEL_INVALID(lut))
        return false;
    if (KDR7DeviceGetLUTVersion(GetDeviceID()) == 2)
        return GetLUTV2HostAccessBank(value, lut);
    uint32_t field = 0;
    bool ok = false;
    switch (lut) {
    case KDR7_CHANNEL1:
    case KDR7_CHANNEL2:
        // LUTs 1 and 2 share this field, so the answer names whichever of them was selected last:
        // asking for LUT 1 can return 3, which is LUT 2 bank 1. LUTs 3 and 4 share theirs in the
        // same way.
        ok = ReadRegister(kRegGlobalControl, field, 0xC0000000, 30);
        if (ok)
            value = static_cast<KDR7ColorCorrectionHostAccessBank>(field);
        return ok;
    case KDR7_CHANNEL3:
    case KDR7_CHANNEL4:
        ok = ReadRegister(kRegCh1ColorCorrection, field, 0xC0000000, 30);
        // The output is assigned even when the read failed, so only the return value tells whether
        // it means anything.
        value = static_cast<KDR7ColorCorrectionHostAccessBank>(field + 4);
        return ok;
    case KDR7_CHANNEL5:
        ok = ReadRegister(kRegCh1ColorCorrection, field, 1u << 20, 20);
        value = static_cast<KDR7ColorCorrectionHostAccessBank>(field + 8);
        return ok;
    default:
        return false;
    }
}

bool CKDR7Card::GetLUTV2HostAccessBank(KDR7ColorCorrectionHostAccessBank& value, KDR7Channel lut)
{
    if (IS_CHANNEL_INVALID(lut))
        return false;
    uint32_t bit = 0;
    const bool ok = ReadRegister(kRegLUTV2Control, bit, 1u << (8 + lut), 8 + lut);
    // A failed read gives LUTs 2 to 8 their bank-0 value; LUT 1's output stays as it was.
    if (ok || lut != KDR7_CHANNEL1)
        value = static_cast<KDR7ColorCorrectionHostAccessBank>(2 * lut + (ok ? bit : 0));
    return ok;
}

// ------------------------------------------------------------------- enable

bool CKDR7Card::SetLUTEnable(bool enable, KDR7Channel lut)
{
    static const char* const kOp = "SetLUTEnable";
    if (IS_CHANNEL_INVALID(lut)) {
        LutLog(ZUK_DebugSeverity_Error, kOp, "Bad LUT number (> 7): " + std::to_string(lut));
        return false;
    }
    if (KDR7DeviceGetLUTVersion(GetDeviceID()) != 2)
        return true;  // version-1 LUTs have no enable bit
    const std::string lutNumber = std::to_string(lut + 1);
    uint32_t before = 0;
    // A redundant request is only reported; the write below still takes place. The comparison
    // covers this LUT's bit alone.
    if (ReadRegister(kRegLUTV2Control, before) && (((before >> lut) & 1) != 0) == enable)
        LutLog(ZUK_DebugSeverity_Warning, kOp,
               GetDisplayName() + " V2 LUT" + lutNumber + " Enable bit already " + (enable ? "set" : "clear"));
    before &= 0xFF;
    if (enable) {
        // Runs before the write, so a single bit already set is enough for the warning, because
        // this call adds another. With LUT 3 enabled (0x04) and LUT 1 requested, the count is 1
        // and the message shows 0x0004.
        if (kBitsSet[before & 0xF] + kBitsSet[before >> 4] > 0)
            LutLog(ZUK_DebugSeverity_Warning, kOp,
                   GetDisplayName() + " Setting V2 LUT" + lutNumber + " Enable bit: multiple Enable bits set: " +
                       Hex4(before));
    }
    if (!WriteRegister(kRegLUTV2Control, enable ? 1 : 0, 1u << lut, lut)) {
        LutLog(ZUK_DebugSeverity_Error, kOp,
               GetDisplayName() + " WriteRegister kRegLUTV2Control failed, enable=" + (enable ? "1" : "0"));
        return false;
    }
    if (!enable) {
        uint32_t after = 0;
        // Reads back the whole enable group, so a bit left set for another LUT is reported too.
        // This is a warning and does not change the result.
        if (ReadRegister(kRegLUTV2Control, after, 0xFF, 0) && after != 0)
            LutLog(ZUK_DebugSeverity_Warning, kOp,
                   GetDisplayName() + " Clearing V2 LUT" + lutNumber + " Enable bit: still has Enable bit(s) set: " +
                       Hex4(after));
    }
    return true;
}

// ----------------------------------------------------------- table location

namespace {
// Word location of a table in frame memory: frame x frame bytes + block x
// 256 KiB, in 64 bits. False when it lies beyond the card's memory or does
// not fit the 30-bit location field.
bool TableLocation(uint64_t frameBytes, uint32_t frame, uint32_t block, uint64_t memoryBytes, uint32_t& words)
{
    // The block is widened before the multiplication because block 16384 alone reaches 4 GiB and
    // would wrap to 0 in 32 bits. Frame 2, block 1 with 8 MiB frames gives 17039360 bytes, or word
    // 4259840.
    const uint64_t bytes = uint64_t(frame) * frameBytes + uint64_t(block) * kBlockBytes;
    // A memory size of 0 skips this limit and leaves the 30-bit check as the only one.
    if (memoryBytes != 0 && bytes >= memoryBytes)
        return false;
    const uint64_t w = bytes / 4;
    if (w > kLocationMask)
        return false;
    words = static_cast<uint32_t>(w);
    return true;
}
}  // namespace

namespace {
// Writes the table location register `reg` from channel 1's frame size.
bool WriteTableLocation(CKDR7Card& card, uint32_t reg, uint32_t frame, uint32_t block)
{
    // Channel 1's frame size places the tables of every channel; without it
    // there is no location to compute.
    KDR7Framesize code = KDR7_FRAMESIZE_INVALID;
    if (!card.GetFrameBufferSize(KDR7_CHANNEL1, code))
        return false;
    uint64_t frameBytes = KDR7FramesizeToByteCount(code);
    if (frameBytes == 0)
        return false;
    bool quad = false, quadQuad = false;
    // Quad and quad-quad each multiply the frame by four, so both together give 16 times the plain
    // size. A flag that cannot be read counts as off.
    if (card.GetQuadFrameEnable(quad, KDR7_CHANNEL1) && quad)
        frameBytes *= 4;
    if (card.GetQuadQuadFrameEnable(quadQuad, KDR7_CHANNEL1) && quadQuad)
        frameBytes *= 4;
    uint32_t words = 0;
    if (!TableLocation(frameBytes, frame, block, KDR7DeviceGetActiveMemorySize(card.GetDeviceID()), words))
        return false;
    // The mask leaves bit 31 alone, so setting a location does not start a load.
    return card.WriteRegister(reg, words, kLocationMask, 0);
}
}  // namespace

bool CKDR7Card::Set3DLUTTableLocation(uint32_t frame, uint32_t block)
{
    return WriteTableLocation(*this, kReg3DLUTLocation, frame, block);
}

bool CKDR7Card::Set1DLUTTableLocation(KDR7Channel channel, uint32_t frame, uint32_t block)
{
    // Registers past channel 8's belong to other units.
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return WriteTableLocation(*this, kReg1DLUTLocation + channel, frame, block);
}

bool CKDR7Card::Load3DLUTTable()
{
    // The trigger is cleared first so that the second write is a change from 0 to 1 even if the
    // bit was still set. The mask keeps the location written earlier. Only the second write
    // decides the result.
    WriteRegister(kReg3DLUTLocation, 0, kLoadMask, 31);
    return WriteRegister(kReg3DLUTLocation, 1, kLoadMask, 31);
}

bool CKDR7Card::Load1DLUTTable(KDR7Channel channel)
{
    // As for the location: registers past channel 8's belong to other units.
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // Same 0-then-1 pulse as for the 3D table, on the channel's own register, so other channels'
    // tables are not triggered.
    WriteRegister(kReg1DLUTLocation + channel, 0, kLoadMask, 31);
    return WriteRegister(kReg1DLUTLocation + channel, 1, kLoadMask, 31);
}
