// HDMI HDR metadata: the static metadata of the HDMI output (kept by the
// driver in virtual registers and, while the driver's every-frame tasks are
// off, written into the output's HDR registers), HDR and Dolby Vision
// signalling, the BT.2020 and DCI-P3 defaults, and what the driver extracted
// from an HDMI input's infoframes.
#include "kdr7card.h"

namespace {
const uint32_t kRegHDRControl = 336;

// One output value: its virtual register and its hardware field.
struct HdrValue {
    uint32_t virtualReg;
    uint32_t reg;
    uint32_t mask;
    uint32_t shift;
};
const HdrValue kGreenX = {10560, 330, 0xFFFF, 0};
const HdrValue kGreenY = {10561, 330, 0xFFFF0000, 16};
const HdrValue kBlueX = {10562, 331, 0xFFFF, 0};
const HdrValue kBlueY = {10563, 331, 0xFFFF0000, 16};
const HdrValue kRedX = {10564, 332, 0xFFFF, 0};
const HdrValue kRedY = {10565, 332, 0xFFFF0000, 16};
const HdrValue kWhiteX = {10566, 333, 0xFFFF, 0};
const HdrValue kWhiteY = {10567, 333, 0xFFFF0000, 16};
const HdrValue kMasterMax = {10568, 334, 0xFFFF, 0};
const HdrValue kMasterMin = {10569, 334, 0xFFFF0000, 16};
const HdrValue kMaxCLL = {10570, 335, 0xFFFF, 0};
const HdrValue kMaxFALL = {10571, 335, 0xFFFF0000, 16};
const HdrValue kConstantLuminance = {10559, kRegHDRControl, 0x1, 0};
const HdrValue kEOTF = {10558, kRegHDRControl, 0xFF0000, 16};
const HdrValue kDescriptorID = {10557, kRegHDRControl, 0xFF000000, 24};

const uint32_t kMaxChromaticity = 50000;

// Input infoframe registers of the first and second HDMI input.
const uint32_t kVRegAviInfo[2] = {10624, 10632};
const uint32_t kVRegDrmInfo[2] = {10625, 10633};

template <typename T>
bool GetOutput(CKDR7Card& card, const HdrValue& v, T& out)
{
    if (!KDR7DeviceCanDoHDMIHDROut(card.GetDeviceID()))
        return false;
    uint32_t value = 0;
    if (!card.ReadRegister(v.virtualReg, value))
        return false;
    out = static_cast<T>(value);
    return true;
}
}  // namespace

// Writes one output value: always into its virtual register and, while the
// driver's every-frame tasks are off, into its hardware field too. A failure
// of either write fails the call.
bool CKDR7Card::HdrOutputValue(uint32_t virtualReg, uint32_t value, uint32_t reg, uint32_t mask, uint32_t shift,
                               bool chromaticity)
{
    KDR7EveryFrameTaskMode mode = KDR7_OEM_TASKS;  // unreadable counts as driver-owned
    GetEveryFrameServices(mode);
    if (chromaticity && value > kMaxChromaticity)
        return false;
    if (!KDR7DeviceCanDoHDMIHDROut(GetDeviceID()))
        return false;
    const bool kept = WriteRegister(virtualReg, value);
    if (mode == KDR7_STANDARD_TASKS || mode == KDR7_OEM_TASKS)
        return kept;
    // The green primary's x, the first value of a record, is not put into
    // the hardware when the driver did not keep it.
    if (!kept && virtualReg == kGreenX.virtualReg)
        return false;
    const bool written = WriteRegister(reg, value, mask, shift);
    // Sounder: both writes count; a value the driver did not keep would read back wrong
    // from its virtual register, so success of the hardware write alone is not success.
    return kept && written;
}

bool CKDR7Card::HdrOutputGet(uint32_t virtualReg, uint32_t& value)
{
    return KDR7DeviceCanDoHDMIHDROut(GetDeviceID()) && ReadRegister(virtualReg, value);
}

#define HDR_SETTER(name, field, chroma, type)                                                           \
    bool CKDR7Card::Set##name(type value)                                                              \
    {                                                                                                  \
        return HdrOutputValue(field.virtualReg, value, field.reg, field.mask, field.shift, chroma);     \
    }                                                                                                  \
    bool CKDR7Card::Get##name(type& value) { return GetOutput(*this, field, value); }

HDR_SETTER(HDMIHDRGreenPrimaryX, kGreenX, true, uint16_t)
HDR_SETTER(HDMIHDRGreenPrimaryY, kGreenY, true, uint16_t)
HDR_SETTER(HDMIHDRBluePrimaryX, kBlueX, true, uint16_t)
HDR_SETTER(HDMIHDRBluePrimaryY, kBlueY, true, uint16_t)
HDR_SETTER(HDMIHDRRedPrimaryX, kRedX, true, uint16_t)
HDR_SETTER(HDMIHDRRedPrimaryY, kRedY, true, uint16_t)
HDR_SETTER(HDMIHDRWhitePointX, kWhiteX, true, uint16_t)
HDR_SETTER(HDMIHDRWhitePointY, kWhiteY, true, uint16_t)
HDR_SETTER(HDMIHDRMaxMasteringLuminance, kMasterMax, false, uint16_t)
HDR_SETTER(HDMIHDRMinMasteringLuminance, kMasterMin, false, uint16_t)
HDR_SETTER(HDMIHDRMaxContentLightLevel, kMaxCLL, false, uint16_t)
HDR_SETTER(HDMIHDRMaxFrameAverageLightLevel, kMaxFALL, false, uint16_t)
HDR_SETTER(HDMIHDRElectroOpticalTransferFunction, kEOTF, false, uint8_t)
HDR_SETTER(HDMIHDRStaticMetadataDescriptorID, kDescriptorID, false, uint8_t)

#undef HDR_SETTER

bool CKDR7Card::SetHDMIHDRConstantLuminance(bool constant)
{
    return HdrOutputValue(kConstantLuminance.virtualReg, constant ? 1 : 0, kConstantLuminance.reg,
                          kConstantLuminance.mask, kConstantLuminance.shift, false);
}

bool CKDR7Card::GetHDMIHDRConstantLuminance()
{
    uint32_t v = 0;
    return HdrOutputGet(kConstantLuminance.virtualReg, v) && v != 0;
}

// ----------------------------------------------------------------- switches

namespace {
// Writes one signalling bit of register 336, then lets a frame go out with
// it (the wait's result does not change the outcome).
bool WriteSwitch(CKDR7Card& card, uint32_t bit, bool enable)
{
    if (!KDR7DeviceCanDoHDMIHDROut(card.GetDeviceID()))
        return false;
    const bool ok = card.WriteRegister(kRegHDRControl, enable ? 1 : 0, 1u << bit, bit);
    card.WaitForOutputFieldID(KDR7_FIELD0, KDR7_CHANNEL1);
    return ok;
}

bool ReadSwitch(CKDR7Card& card, uint32_t bit)
{
    uint32_t v = 0;
    return KDR7DeviceCanDoHDMIHDROut(card.GetDeviceID()) && card.ReadRegister(kRegHDRControl, v, 1u << bit, bit) &&
           v != 0;
}
const uint32_t kHdrEnableBit = 7;
const uint32_t kDolbyVisionBit = 6;
}  // namespace

bool CKDR7Card::EnableHDMIHDR(bool enable) { return WriteSwitch(*this, kHdrEnableBit, enable); }
bool CKDR7Card::EnableHDMIHDRDolbyVision(bool enable) { return WriteSwitch(*this, kDolbyVisionBit, enable); }
bool CKDR7Card::GetHDMIHDREnabled() { return ReadSwitch(*this, kHdrEnableBit); }
bool CKDR7Card::GetHDMIHDRDolbyVisionEnabled() { return ReadSwitch(*this, kDolbyVisionBit); }

// ------------------------------------------------------------------ records

bool CKDR7Card::SetHDRData(const HDRRegValues& v)
{
    // Every value is set even after a refusal; any refusal fails the record. Sounder
    // than always true: a true after a refused or failed write would read as a record set.
    bool ok = SetHDMIHDRGreenPrimaryX(v.greenPrimaryX);
    ok = SetHDMIHDRGreenPrimaryY(v.greenPrimaryY) && ok;
    ok = SetHDMIHDRBluePrimaryX(v.bluePrimaryX) && ok;
    ok = SetHDMIHDRBluePrimaryY(v.bluePrimaryY) && ok;
    ok = SetHDMIHDRRedPrimaryX(v.redPrimaryX) && ok;
    ok = SetHDMIHDRRedPrimaryY(v.redPrimaryY) && ok;
    ok = SetHDMIHDRWhitePointX(v.whitePointX) && ok;
    ok = SetHDMIHDRWhitePointY(v.whitePointY) && ok;
    ok = SetHDMIHDRMaxMasteringLuminance(v.maxMasteringLuminance) && ok;
    ok = SetHDMIHDRMinMasteringLuminance(v.minMasteringLuminance) && ok;
    ok = SetHDMIHDRMaxContentLightLevel(v.maxContentLightLevel) && ok;
    ok = SetHDMIHDRMaxFrameAverageLightLevel(v.maxFrameAverageLightLevel) && ok;
    ok = SetHDMIHDRElectroOpticalTransferFunction(v.electroOpticalTransferFunction) && ok;
    ok = SetHDMIHDRStaticMetadataDescriptorID(v.staticMetadataDescriptorID) && ok;
    return ok;
}

bool CKDR7Card::SetHDRData(const HDRFloatValues& values)
{
    HDRRegValues r;
    if (!convertHDRFloatToRegisterValues(values, r))
        return false;
    return SetHDRData(r);  // sounder: the record's own result, not true after a failed write
}

bool CKDR7Card::GetHDRData(HDRRegValues& v)
{
    // A value that cannot be read keeps the caller's; any such value fails the record.
    // Sounder than always true: a true would pass off the caller's old values as read.
    bool ok = GetHDMIHDRGreenPrimaryX(v.greenPrimaryX);
    ok = GetHDMIHDRGreenPrimaryY(v.greenPrimaryY) && ok;
    ok = GetHDMIHDRBluePrimaryX(v.bluePrimaryX) && ok;
    ok = GetHDMIHDRBluePrimaryY(v.bluePrimaryY) && ok;
    ok = GetHDMIHDRRedPrimaryX(v.redPrimaryX) && ok;
    ok = GetHDMIHDRRedPrimaryY(v.redPrimaryY) && ok;
    ok = GetHDMIHDRWhitePointX(v.whitePointX) && ok;
    ok = GetHDMIHDRWhitePointY(v.whitePointY) && ok;
    ok = GetHDMIHDRMaxMasteringLuminance(v.maxMasteringLuminance) && ok;
    ok = GetHDMIHDRMinMasteringLuminance(v.minMasteringLuminance) && ok;
    ok = GetHDMIHDRMaxContentLightLevel(v.maxContentLightLevel) && ok;
    ok = GetHDMIHDRMaxFrameAverageLightLevel(v.maxFrameAverageLightLevel) && ok;
    ok = GetHDMIHDRElectroOpticalTransferFunction(v.electroOpticalTransferFunction) && ok;
    ok = GetHDMIHDRStaticMetadataDescriptorID(v.staticMetadataDescriptorID) && ok;
    return ok;
}

bool CKDR7Card::GetHDRData(HDRFloatValues& values)
{
    HDRRegValues r;  // all zero
    // Sounder: a failed read answers false and leaves the caller's values alone instead of
    // converting a record that was not read.
    if (!GetHDRData(r))
        return false;
    return convertHDRRegisterToFloatValues(r, values);
}

namespace {
// Defaults that could not be loaded (a model without HDMI HDR, a refused
// write) are reported as such: a true there would be a plain fault, claiming
// defaults the card never got.
bool LoadDefaults(CKDR7Card& card, const HDRRegValues& defaults)
{
    if (!KDR7DeviceCanDoHDMIHDROut(card.GetDeviceID()))
        return false;
    bool ok = card.EnableHDMIHDR(false);
    ok = card.SetHDRData(defaults) && ok;
    ok = card.EnableHDMIHDR(true) && ok;
    return ok;
}
}  // namespace

bool CKDR7Card::SetHDMIHDRBT2020()
{
    HDRRegValues r;
    setHDRDefaultsForBT2020(r);
    return LoadDefaults(*this, r);
}

bool CKDR7Card::SetHDMIHDRDCIP3()
{
    HDRRegValues r;
    setHDRDefaultsForDCIP3(r);
    return LoadDefaults(*this, r);
}

// ------------------------------------------------------------- HDMI inputs

bool CKDR7Card::GetHDMIInDynamicRange(HDRRegValues& values, KDR7Channel input)
{
    values = HDRRegValues();
    if (input != KDR7_CHANNEL1 && input != KDR7_CHANNEL2)
        return false;
    const uint32_t info = kVRegDrmInfo[input];
    uint32_t word = 0;
    if (!ReadRegister(info, word) || (word & 1) == 0)
        return false;
    values.electroOpticalTransferFunction = static_cast<uint8_t>((word >> 8) & 0xF);
    values.staticMetadataDescriptorID = static_cast<uint8_t>((word >> 12) & 0xF);
    uint16_t* const pairs[6][2] = {
        {&values.greenPrimaryX, &values.greenPrimaryY},
        {&values.bluePrimaryX, &values.bluePrimaryY},
        {&values.redPrimaryX, &values.redPrimaryY},
        {&values.whitePointX, &values.whitePointY},
        {&values.maxMasteringLuminance, &values.minMasteringLuminance},
        {&values.maxContentLightLevel, &values.maxFrameAverageLightLevel},
    };
    for (uint32_t i = 0; i < 6; ++i) {
        uint32_t w = 0;  // an unreadable word reads as zero
        ReadRegister(info + 1 + i, w);
        *pairs[i][0] = static_cast<uint16_t>(w & 0xFFFF);
        *pairs[i][1] = static_cast<uint16_t>(w >> 16);
    }
    return true;
}

bool CKDR7Card::GetHDMIInDynamicRange(HDRFloatValues& values, KDR7Channel input)
{
    values = HDRFloatValues();
    HDRRegValues r;
    if (!GetHDMIInDynamicRange(r, input))
        return false;
    return convertHDRRegisterToFloatValues(r, values);
}

namespace {
// One field of an input's AVI info word (first or second HDMI input).
bool ReadAviInfo(CKDR7Card& card, KDR7Channel input, uint32_t mask, uint32_t shift, uint32_t& value)
{
    return (input == KDR7_CHANNEL1 || input == KDR7_CHANNEL2) &&
           card.ReadRegister(kVRegAviInfo[input], value, mask, shift);
}
}  // namespace

bool CKDR7Card::GetHDMIInColorimetry(KDR7HDMIColorimetry& colorimetry, KDR7Channel input)
{
    colorimetry = KDR7_HDMIColorimetryNoData;
    uint32_t v = 0;
    if (!ReadAviInfo(*this, input, 0xF, 0, v))
        return false;
    colorimetry = static_cast<KDR7HDMIColorimetry>(v);
    return true;
}

bool CKDR7Card::GetHDMIInDolbyVision(bool& dolbyVision, KDR7Channel input)
{
    dolbyVision = false;
    uint32_t v = 0;
    if (!ReadAviInfo(*this, input, 0x10, 4, v))
        return false;
    dolbyVision = v != 0;
    return true;
}
