// HDMI inputs (what they receive, how they take it in) and the HDMI output
// (standard, rate, sample structure, colour, range, depth, protocol, 3D,
// rasterizer modes and the driver's output status word).
//
// One-input models keep the input's status and control in registers 126 and
// 127; several-input models have a pair per input (GetHDMIInputStatusRegNum).
#include "kdr7card.h"

namespace {
// GetHDMIOutStatus reads this register whole, without mask or shift, and leaves the unpacking of
// its bits to KDR7HDMIOutputStatus.
const uint32_t kVRegHDMIOutStatus1 = 10641;
// Control registers of the inputs of several-input models.
const uint32_t kHDMIInControlRegs[4] = {7446, 9494, 11284, 12308};

// n must stay below 32. The unsigned 1 is what makes Bit(31) a valid 0x80000000, which
// GetHDMIInVideoRange needs.
inline uint32_t Bit(uint32_t n) { return 1u << n; }
}  // namespace

namespace {
// These three lookups depend on the device ID alone and gate the register accesses below. A
// version of 0 is taken as a model without HDMI by the video standard calls.
uint32_t HdmiVersion(CKDR7Card& card) { return KDR7DeviceGetHDMIVersion(card.GetDeviceID()); }
uint32_t HdmiInputs(CKDR7Card& card) { return KDR7DeviceGetNumHDMIVideoInputs(card.GetDeviceID()); }
uint32_t HdmiOutputs(CKDR7Card& card) { return KDR7DeviceGetNumHDMIVideoOutputs(card.GetDeviceID()); }
// The output-side operations answer false on a model without an HDMI output
// (a few settings of register 127, the standard getter and the V2 mode excepted).
bool HasHdmiOutput(CKDR7Card& card) { return HdmiOutputs(card) > 0; }

// Reads one field into a typed output, stored only after a successful read.
template <typename T>
bool ReadField(CKDR7Card& card, uint32_t reg, uint32_t mask, uint32_t shift, T& out)
{
    uint32_t v = 0;
    if (!card.ReadRegister(reg, v, mask, shift))
        return false;
    // The raw field is cast without a range check, so an enum passed here must number its values
    // as the register does. With mask 0xF0 and shift 4, a register holding 0x25 gives 2. For a
    // bool, a non-zero field becomes true.
    out = static_cast<T>(v);
    return true;
}

// The first input's control register 127 on a model with an HDMI input.
bool FirstInputOnly(CKDR7Card& card, KDR7Channel input) { return HdmiInputs(card) > 0 && input == KDR7_CHANNEL1; }
}  // namespace

// ------------------------------------------------------------- input status

bool CKDR7Card::GetHDMIInIsLocked(bool& locked, KDR7Channel input)
{
    // Cleared first, so a status that cannot be read leaves the input reported as unlocked as well
    // as returning false.
    locked = false;
    uint32_t v = 0;
    if (!GetHDMIInputStatus(v, input, false))
        return false;
    // The DVI model needs both low bits set, the others only bit 0: a status ending in binary 01
    // is locked elsewhere but not on that model.
    locked = GetDeviceID() == DEVICE_ID_MIVOULQDVI ? (v & 3) == 3 : (v & 1) != 0;
    return true;
}

bool CKDR7Card::GetHDMIInProtocol(KDR7HDMIProtocol& protocol, KDR7Channel input)
{
    protocol = KDR7_HDMIProtocolInvalid;
    uint32_t reg = 0;
    // The left side must succeed first, as it fills in reg. Its last argument picks one of the
    // input's two registers: false gives the status one, true the other.
    return GetHDMIInputStatusRegNum(reg, input, false) && ReadField(*this, reg, Bit(27), 27, protocol);
}

bool CKDR7Card::GetHDMIInBitDepth(KDR7HDMIBitDepth& depth, KDR7Channel input)
{
    depth = KDR7_HDMIBitDepthInvalid;
    uint32_t reg = 0;
    uint32_t v = 0;
    // Hardware up to version 1 has a single depth bit in the status register. Later versions have
    // a two-bit field, bits 12 and 13, in the input's other register; 0x2000 there reads as 2.
    if (HdmiVersion(*this) <= 1) {
        if (!GetHDMIInputStatusRegNum(reg, input, false) || !ReadRegister(reg, v, Bit(3), 3))
            return false;
    } else if (!GetHDMIInputStatusRegNum(reg, input, true) || !ReadRegister(reg, v, 0x3000, 12)) {
        return false;
    }
    // The raw number is stored before it is checked. A field value above KDR7_HDMI12Bit therefore
    // returns false with depth already overwritten, so depth is meaningful only after true.
    depth = static_cast<KDR7HDMIBitDepth>(v);
    return v <= KDR7_HDMI12Bit;
}

bool CKDR7Card::GetHDMIInputColor(KDR7ULQHDMIColorSpace& color, KDR7Channel input)
{
    const uint32_t inputs = HdmiInputs(*this);
    if (inputs == 0)
        return false;
    // With a single input the channel argument is not looked at: whatever channel is passed, the
    // answer is that of the one input. Only models with several inputs choose a register by
    // channel.
    if (inputs == 1)
        return ReadField(*this, kRegHDMIInputStatus, Bit(2), 2, color);
    uint32_t reg = 0;
    return GetHDMIInputStatusRegNum(reg, input, false) && ReadField(*this, reg, Bit(2), 2, color);
}

bool CKDR7Card::GetHDMIInVideoRange(KDR7HDMIRange& range, KDR7Channel input)
{
    const uint32_t inputs = HdmiInputs(*this);
    if (inputs == 0)
        return false;
    if (inputs == 1)
        return ReadField(*this, kRegHDMIInputControl, Bit(31), 31, range);
    uint32_t reg = 0;
    // On several-input models the range is in the input's second register, hence true here where
    // the colour lookup passes false. The bit position, 31, is the same as in register 127.
    return GetHDMIInputStatusRegNum(reg, input, true) && ReadField(*this, reg, Bit(31), 31, range);
}

bool CKDR7Card::GetHDMIInputAudioChannels(KDR7HDMIAudioChannels& channels, KDR7Channel input)
{
    channels = KDR7_HDMIAudioChannelsInvalid;
    if (input != KDR7_CHANNEL1)
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kRegHDMIInputStatus, v))
        return false;
    // A set bit means two channels and a clear bit eight, so these are the only two answers after
    // a successful read; KDR7_HDMIAudioChannelsInvalid remains on failure.
    channels = (v & Bit(12)) ? KDR7_HDMIAudio2Channels : KDR7_HDMIAudio8Channels;
    return true;
}

// ---------------------------------------------------------- input settings

bool CKDR7Card::SetHDMIInputRange(KDR7HDMIRange range, KDR7Channel input)
{
    // Bit 28 is the range setting of the input. It is separate from bit 31 of the same register,
    // which GetHDMIInVideoRange reads as status, so writing one does not change what the other
    // getter returns.
    return FirstInputOnly(*this, input) && WriteRegister(kRegHDMIInputControl, range, Bit(28), 28);
}

bool CKDR7Card::GetHDMIInputRange(KDR7HDMIRange& range, KDR7Channel input)
{
    return FirstInputOnly(*this, input) && ReadField(*this, kRegHDMIInputControl, Bit(28), 28, range);
}

bool CKDR7Card::SetHDMIInColorSpace(KDR7HDMIColorSpace space, KDR7Channel input)
{
    return FirstInputOnly(*this, input) && WriteRegister(kRegHDMIInputControl, space, 0x30, 4);
}

bool CKDR7Card::GetHDMIInColorSpace(KDR7HDMIColorSpace& space, KDR7Channel input)
{
    return FirstInputOnly(*this, input) && ReadField(*this, kRegHDMIInputControl, 0x30, 4, space);
}

bool CKDR7Card::SetHDMIInAudioSampleRateConverterEnable(bool enable, KDR7Channel input)
{
    // The register bit switches the converter off.
    return input == KDR7_CHANNEL1 && WriteRegister(kRegHDMIInputControl, enable ? 0 : 1, Bit(4), 4);
}

bool CKDR7Card::GetHDMIInAudioSampleRateConverterEnable(bool& enabled, KDR7Channel input)
{
    uint32_t off = 0;
    if (input != KDR7_CHANNEL1 || !ReadRegister(kRegHDMIInputControl, off, Bit(4), 4))
        return false;
    // Inverted to match the setter: the bit reads 1 when the converter is off. On failure the
    // caller's value is left as it was.
    enabled = off == 0;
    return true;
}

namespace {
// Audio channel 3/4 swap bit of an input: the input's own control register on
// the four-input model, register 127 elsewhere.
bool SwapRegister(CKDR7Card& card, KDR7Channel input, uint32_t& reg)
{
    // Channels count from zero, so the first test refuses inputs the model does not have. The
    // second keeps the index inside the four-entry register table whatever input count the model
    // reports.
    if (input >= HdmiInputs(card) || input >= 4)
        return false;
    reg = card.GetDeviceID() == DEVICE_ID_MIVOHDMI ? kHDMIInControlRegs[input] : kRegHDMIInputControl;
    return true;
}
}  // namespace

bool CKDR7Card::GetHDMIInAudioChannel34Swap(bool& swapped, KDR7Channel input)
{
    swapped = false;
    uint32_t reg = 0;
    return SwapRegister(*this, input, reg) && ReadField(*this, reg, Bit(5), 5, swapped);
}

bool CKDR7Card::SetHDMIInAudioChannel34Swap(bool swap, KDR7Channel input)
{
    uint32_t reg = 0;
    return SwapRegister(*this, input, reg) && WriteRegister(reg, swap ? 1 : 0, Bit(5), 5);
}

bool CKDR7Card::SetHDMIInBitDepth(KDR7HDMIBitDepth depth, KDR7Channel input)
{
    // The received depth is detected by the hardware: nothing is written. A
    // depth the model's inputs can report is accepted (the first HDMI
    // hardware tells 8 from 10 bits only).
    const KDR7HDMIBitDepth deepest = HdmiVersion(*this) <= 1 ? KDR7_HDMI10Bit : KDR7_HDMI12Bit;
    // The comparison relies on the depths being numbered in ascending order. KDR7_HDMI12Bit is
    // refused at version 1 and accepted at version 2; true means only that the depth is
    // acceptable, not that the input now runs at it.
    return input < HdmiInputs(*this) && depth <= deepest;
}

// ------------------------------------------------------------------- output

bool CKDR7Card::SetHDMIOut3DPresent(bool present)
{
    return HasHdmiOutput(*this) && WriteRegister(kRegHDMIOut3DControl, present ? 1 : 0, Bit(3), 3);
}

bool CKDR7Card::GetHDMIOut3DPresent(bool& present)
{
    return HasHdmiOutput(*this) && ReadField(*this, kRegHDMIOut3DControl, Bit(3), 3, present);
}

bool CKDR7Card::SetHDMIOut3DMode(KDR7HDMIOut3DMode mode)
{
    // The mode takes bits 4 to 7, next to the 3D present flag in bit 3. The two are written
    // separately, so choosing a mode does not switch 3D signalling on; SetHDMIOut3DPresent does
    // that.
    return HasHdmiOutput(*this) && WriteRegister(kRegHDMIOut3DControl, mode, 0xF0, 4);
}

bool CKDR7Card::GetHDMIOut3DMode(KDR7HDMIOut3DMode& mode)
{
    return HasHdmiOutput(*this) && ReadField(*this, kRegHDMIOut3DControl, 0xF0, 4, mode);
}

bool CKDR7Card::SetHDMIV2TxBypass(bool bypass)
{
    return HasHdmiOutput(*this) && WriteRegister(kRegHDMIOutControl, bypass ? 1 : 0, Bit(7), 7);
}

bool CKDR7Card::SetHDMIOutVideoStandard(KDR7Standard standard)
{
    const uint32_t version = HdmiVersion(*this);
    if (version == 0 || HdmiOutputs(*this) == 0)
        return false;
    // Version 1 has a three-bit field, values 0 to 7; later versions have four bits, 0 to 15.
    // GetHDMIOutVideoStandard has to choose its mask the same way or it would read back a
    // different number.
    return WriteRegister(kRegHDMIOutControl, standard, version == 1 ? 0x7 : 0xF, 0);
}

bool CKDR7Card::GetHDMIOutVideoStandard(KDR7Standard& standard)
{
    const uint32_t version = HdmiVersion(*this);
    if (version == 0) {
        // Only version 0 sets the invalid standard. If the register read fails further down, the
        // caller's value stays unchanged, so the return value has to be checked.
        standard = KDR7_STANDARD_INVALID;
        return false;
    }
    return ReadField(*this, kRegHDMIOutControl, version == 1 ? 0x7 : 0xF, 0, standard);
}

bool CKDR7Card::SetHDMIOutVideoFPS(KDR7FrameRate rate)
{
    // The field holds four bits: rates above 15 cannot be told to the output.
    if (!HasHdmiOutput(*this) || rate < KDR7_FRAMERATE_6000 || rate > 15)
        return false;
    // The rate occupies bits 9 to 12: a rate numbered 9 appears in the register as 0x1200.
    return WriteRegister(kRegHDMIOutControl, rate, 0x1E00, 9);
}

bool CKDR7Card::GetHDMIOutVideoFPS(KDR7FrameRate& rate)
{
    return HasHdmiOutput(*this) && ReadField(*this, kRegHDMIOutControl, 0x1E00, 9, rate);
}

bool CKDR7Card::SetHDMIOutSampleStructure(KDR7HDMISampleStructure structure)
{
    // Refused before any register access. The accepted values go as they are into the two-bit
    // field at bits 18 and 19, where 2 shows as 0x80000.
    if (structure > KDR7_HDMI_SampleStructure_YC444 || !HasHdmiOutput(*this))
        return false;
    return WriteRegister(kRegHDMIOutControl, structure, 0xC0000, 18);
}

bool CKDR7Card::GetHDMIOutSampleStructure(KDR7HDMISampleStructure& structure)
{
    return HasHdmiOutput(*this) && ReadField(*this, kRegHDMIOutControl, 0xC0000, 18, structure);
}

bool CKDR7Card::SetHDMIOutRange(KDR7HDMIRange range)
{
    if (range > KDR7_HDMIRangeFull || !HasHdmiOutput(*this))
        return false;
    return WriteRegister(kRegHDMIOutControl, range, Bit(28), 28);
}

bool CKDR7Card::GetHDMIOutRange(KDR7HDMIRange& range)
{
    return HasHdmiOutput(*this) && ReadField(*this, kRegHDMIOutControl, Bit(28), 28, range);
}

bool CKDR7Card::SetHDMIOutColorSpace(KDR7HDMIColorSpace space)
{
    if (space != KDR7_HDMIColorSpaceRGB && space != KDR7_HDMIColorSpaceYCbCr)
        return false;
    if (!HasHdmiOutput(*this))
        return false;
    // Bit 8 set means RGB and clear means YCbCr. The bit is chosen by case and not taken from the
    // enum's number, and GetHDMIOutColorSpace reverses the same mapping.
    if (space == KDR7_HDMIColorSpaceRGB)
        return WriteRegister(kRegHDMIOutControl, 1, Bit(8), 8);
    if (space == KDR7_HDMIColorSpaceYCbCr)
        return WriteRegister(kRegHDMIOutControl, 0, Bit(8), 8);
    return false;
}

bool CKDR7Card::GetHDMIOutColorSpace(KDR7HDMIColorSpace& space)
{
    uint32_t v = 0;
    if (!HasHdmiOutput(*this) || !ReadRegister(kRegHDMIOutControl, v, Bit(8), 8))
        return false;
    space = v ? KDR7_HDMIColorSpaceRGB : KDR7_HDMIColorSpaceYCbCr;
    return true;
}

bool CKDR7Card::SetULQHDMIOutColorSpace(KDR7ULQHDMIColorSpace space)
{
    // This is the same bit 8 that SetHDMIOutColorSpace writes, so the later of the two calls wins.
    // Here the enum's own number is written, and the model is not checked for an output.
    return WriteRegister(kRegHDMIOutControl, space, Bit(8), 8);
}

bool CKDR7Card::GetULQHDMIOutColorSpace(KDR7ULQHDMIColorSpace& space)
{
    uint32_t v = 0;
    const bool ok = ReadRegister(kRegHDMIOutControl, v, Bit(8), 8);
    // Assigned whether or not the read succeeded, so the value counts only when the call returns
    // true.
    space = static_cast<KDR7ULQHDMIColorSpace>(v);
    return ok;
}

bool CKDR7Card::SetHDMIOutBitDepth(KDR7HDMIBitDepth depth)
{
    if (HdmiOutputs(*this) == 0 || depth > KDR7_HDMI12Bit)
        return false;
    // The depth is spread over three fields in two registers, and all are rewritten each time so
    // that no trace of the previous depth remains. 10 bits sets only bit 14; 12 bits clears it,
    // puts 2 in bits 20 and 21 and sets bit 26 of register 127; 8 bits clears all three.
    const bool twelve = depth == KDR7_HDMI12Bit;
    // All three writes are made; any failure fails the whole.
    bool ok = WriteRegister(kRegHDMIOutControl, depth == KDR7_HDMI10Bit ? 1 : 0, Bit(14), 14);
    // The write stands to the left of && so that it runs even after an earlier failure; with ok
    // first, it would be skipped.
    ok = WriteRegister(kRegHDMIOutControl, twelve ? 2 : 0, 0x300000, 20) && ok;
    ok = WriteRegister(kRegHDMIInputControl, twelve ? 1 : 0, Bit(26), 26) && ok;
    return ok;
}

bool CKDR7Card::GetHDMIOutBitDepth(KDR7HDMIBitDepth& depth)
{
    depth = KDR7_HDMIBitDepthInvalid;
    uint32_t tenBit = 0, twelveBit = 0;
    if (!HasHdmiOutput(*this) || !ReadRegister(kRegHDMIOutControl, tenBit, Bit(14), 14) ||
        !ReadRegister(kRegHDMIInputControl, twelveBit, Bit(26), 26))
        return false;
    // The 12-bit flag is tested first and wins if both flags are set; with neither set the depth
    // is 8 bits. The two-bit field at bits 20 and 21 is not consulted.
    depth = twelveBit ? KDR7_HDMI12Bit : tenBit ? KDR7_HDMI10Bit : KDR7_HDMI8Bit;
    return true;
}

bool CKDR7Card::GetHDMIOutDownstreamBitDepth(KDR7HDMIBitDepth& depth)
{
    // Taken from bit 11 of the input status register, not from the fields SetHDMIOutBitDepth
    // writes, so it can differ from the configured depth. A single bit yields only 0 or 1.
    return HasHdmiOutput(*this) && ReadField(*this, kRegHDMIInputStatus, Bit(11), 11, depth);
}

bool CKDR7Card::GetHDMIOutDownstreamColorSpace(KDR7ULQHDMIColorSpace& space)
{
    return HasHdmiOutput(*this) && ReadField(*this, kRegHDMIInputStatus, Bit(10), 10, space);
}

bool CKDR7Card::SetHDMIOutProtocol(KDR7HDMIProtocol protocol)
{
    if (protocol > KDR7_HDMIProtocolDVI || !HasHdmiOutput(*this))
        return false;
    return WriteRegister(kRegHDMIOutControl, protocol, Bit(30), 30);
}

bool CKDR7Card::GetHDMIOutProtocol(KDR7HDMIProtocol& protocol)
{
    return HasHdmiOutput(*this) && ReadField(*this, kRegHDMIOutControl, Bit(30), 30, protocol);
}

bool CKDR7Card::SetHDMIOutForceConfig(bool force)
{
    return HasHdmiOutput(*this) && WriteRegister(kRegHDMIOutControl, force ? 1 : 0, Bit(1), 1);
}

bool CKDR7Card::GetHDMIOutForceConfig(bool& force)
{
    return HasHdmiOutput(*this) && ReadField(*this, kRegHDMIOutControl, Bit(1), 1, force);
}

bool CKDR7Card::SetHDMIOutPrefer420(bool prefer)
{
    // Although an output setting, this bit is in register 127 among the input's control bits, as
    // are the output's channel swap, user override, centre crop and 12-bit flag. The mask is
    // needed to leave those neighbours alone.
    return HasHdmiOutput(*this) && WriteRegister(kRegHDMIInputControl, prefer ? 1 : 0, Bit(7), 7);
}

bool CKDR7Card::GetHDMIOutPrefer420(bool& prefer)
{
    return HasHdmiOutput(*this) && ReadField(*this, kRegHDMIInputControl, Bit(7), 7, prefer);
}

// The channel is ignored: there is one swap bit for the output, bit 6, next to bit 5, which serves
// the input swap.
bool CKDR7Card::GetHDMIOutAudioChannel34Swap(bool& swapped, KDR7Channel)
{
    swapped = false;
    return HasHdmiOutput(*this) && ReadField(*this, kRegHDMIInputControl, Bit(6), 6, swapped);
}

bool CKDR7Card::SetHDMIOutAudioChannel34Swap(bool swap, KDR7Channel)
{
    return HasHdmiOutput(*this) && WriteRegister(kRegHDMIInputControl, swap ? 1 : 0, Bit(6), 6);
}

bool CKDR7Card::EnableHDMIOutUserOverride(bool enable)
{
    // Unlike most output settings, this one does not ask whether the model has an output; the
    // result is simply that of the register write. The centre crop calls work the same way.
    return WriteRegister(kRegHDMIInputControl, enable ? 1 : 0, Bit(1), 1);
}

bool CKDR7Card::GetEnableHDMIOutUserOverride(bool& enabled)
{
    uint32_t v = 0;
    const bool ok = ReadRegister(kRegHDMIInputControl, v, Bit(1), 1);
    // Set even when the read fails, so the return value decides whether enabled means anything.
    enabled = v != 0;
    return ok;
}

bool CKDR7Card::EnableHDMIOutCenterCrop(bool enable)
{
    return WriteRegister(kRegHDMIInputControl, enable ? 1 : 0, Bit(24), 24);
}

bool CKDR7Card::GetEnableHDMIOutCenterCrop(bool& enabled)
{
    uint32_t v = 0;
    const bool ok = ReadRegister(kRegHDMIInputControl, v, Bit(24), 24);
    enabled = v != 0;
    return ok;
}

namespace {
// The rasterizer bits of newer HDMI hardware with an output.
bool RasterizerOutput(CKDR7Card& card) { return HdmiVersion(card) >= 2 && HdmiOutputs(card) > 0; }
}  // namespace

bool CKDR7Card::SetHDMIOutDecimateMode(bool enable)
{
    // Needs HDMI version 2 or later as well as an output; otherwise it returns false and writes
    // nothing. Decimation, TSI and level B each have their own bit in this register and can be set
    // independently.
    return RasterizerOutput(*this) && WriteRegister(kRegRasterizerControl, enable ? 1 : 0, Bit(8), 8);
}

bool CKDR7Card::GetHDMIOutDecimateMode(bool& enabled)
{
    return RasterizerOutput(*this) && ReadField(*this, kRegRasterizerControl, Bit(8), 8, enabled);
}

bool CKDR7Card::SetHDMIOutTsiIO(bool enable)
{
    return RasterizerOutput(*this) && WriteRegister(kRegRasterizerControl, enable ? 1 : 0, Bit(2), 2);
}

bool CKDR7Card::GetHDMIOutTsiIO(bool& enabled)
{
    return RasterizerOutput(*this) && ReadField(*this, kRegRasterizerControl, Bit(2), 2, enabled);
}

bool CKDR7Card::SetHDMIOutLevelBMode(bool enable)
{
    return RasterizerOutput(*this) && WriteRegister(kRegRasterizerControl, enable ? 1 : 0, Bit(4), 4);
}

bool CKDR7Card::GetHDMIOutLevelBMode(bool& enabled)
{
    return RasterizerOutput(*this) && ReadField(*this, kRegRasterizerControl, Bit(4), 4, enabled);
}

bool CKDR7Card::SetHDMIV2Mode(KDR7HDMIV2Mode mode)
{
    // Only the version is checked, so a version 2 model that has inputs but no output accepts the
    // mode too. The field is bits 0 and 1, just below the TSI bit, and the mask keeps the other
    // rasterizer bits unchanged.
    return HdmiVersion(*this) >= 2 && WriteRegister(kRegRasterizerControl, mode, 0x3, 0);
}

bool CKDR7Card::GetHDMIV2Mode(KDR7HDMIV2Mode& mode)
{
    return HdmiVersion(*this) >= 2 && ReadField(*this, kRegRasterizerControl, 0x3, 0, mode);
}

bool CKDR7Card::GetHDMIOutStatus(KDR7HDMIOutputStatus& status)
{
    // Cleared before the checks, so a caller reusing the object does not keep an earlier status
    // when the model is too old or the read fails.
    status.Clear();
    // The status word is read only from version 4 on; versions 0 to 3 return false here.
    if (HdmiVersion(*this) <= 3)
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kVRegHDMIOutStatus1, v))
        return false;
    // True therefore needs both a successful read and a word that SetFromRegValue accepts.
    return status.SetFromRegValue(v);
}
