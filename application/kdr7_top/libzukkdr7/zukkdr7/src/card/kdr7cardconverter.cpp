// The hardware format converter (up/down/cross conversion, pulldown,
// deinterlace), the analog video DAC and ADC, the proc-amp and the stereo
// compressor.
#include "kdr7card.h"
#include "kdr7utils.h"

namespace {
const uint32_t kRegAnalogInputControl = 82;

struct Field {
    uint32_t reg;
    uint32_t mask;
    uint32_t shift;
};
const Field kConvInStandard = {kRegConversionControl, 0x7, 0};
const Field kConvDownMode = {kRegConversionControl, 0x30, 4};
const Field kConvPulldown = {kRegConversionControl, 0x40, 6};
const Field kConvUpMode = {kRegConversionControl, 0x700, 8};
const Field kConvOutStandard = {kRegConversionControl, 0x7000, 12};
const Field kConvDeinterlace = {kRegConversionControl, 0x8000, 15};
// Both line-21 fields use mask 0x30000: pass-through shifted by 16,
// automatic by 17 (so it reaches bit 17 only).
const Field kConvPassLine21 = {kRegConversionControl, 0x30000, 16};
const Field kConvAutoLine21 = {kRegConversionControl, 0x30000, 17};
const Field kConvIsoMode = {kRegConversionControl, 0x700000, 20};
const Field kConvInRate = {kRegConversionControl, 0x7800000, 23};
const Field kConvOutRate = {kRegConversionControl, 0x78000000, 27};
const Field kConvEnable = {kRegConversionControl, 0x80000000, 31};
const Field kDACStandard = {kRegAnalogOutControl, 0xE000, 13};
const Field kDACMode = {kRegAnalogOutControl, 0x1E00000, 21};
const Field kADCMode = {kRegAnalogInputControl, 0x1F, 0};
const Field kStereoOutputMode = {kRegStereoCompressor, 0xF, 0};
const Field kStereoFlipMode = {kRegStereoCompressor, 0xF0, 4};
const Field kStereoFlipLeftHorz = {kRegStereoCompressor, 0x10, 4};
const Field kStereoFlipLeftVert = {kRegStereoCompressor, 0x20, 5};
const Field kStereoFlipRightHorz = {kRegStereoCompressor, 0x40, 6};
const Field kStereoFlipRightVert = {kRegStereoCompressor, 0x80, 7};
const Field kStereoStandard = {kRegStereoCompressor, 0x700, 8};
const Field kStereoLeftSource = {kRegStereoCompressor, 0xFF0000, 16};
const Field kStereoRightSource = {kRegStereoCompressor, 0xFF000000, 24};
// Proc-amp coefficients of frame store 1 (12 bits each).
const Field kProcAmpC1Y = {84, 0xFFF, 0};
const Field kProcAmpC1CB = {84, 0xFFF0000, 16};
const Field kProcAmpC1CR = {85, 0xFFF, 0};
const Field kProcAmpC2CB = {85, 0xFFF0000, 16};
const Field kProcAmpC2CR = {86, 0xFFF, 0};
const Field kProcAmpOffsetY = {86, 0xFFF0000, 16};

// The rate fields hold four bits: a higher rate would be written as another
// rate, so it is refused.
const uint32_t kMaxFieldRate = 15;

bool Set(CKDR7Card& card, const Field& f, uint32_t value) { return card.WriteRegister(f.reg, value, f.mask, f.shift); }

// Typed getter: the output changes only after a successful read.
template <typename T>
bool Get(CKDR7Card& card, const Field& f, T& out)
{
    uint32_t v = 0;
    if (!card.ReadRegister(f.reg, v, f.mask, f.shift))
        return false;
    out = static_cast<T>(v);
    return true;
}

// Converter fields of each conversion mode 0-30.
struct ConversionRow {
    KDR7Standard in;
    KDR7Standard out;
    uint32_t pulldown;
    uint32_t deinterlace;
};
const KDR7Standard S1080 = KDR7_STANDARD_1080, S720 = KDR7_STANDARD_720, S525 = KDR7_STANDARD_525,
                   S625 = KDR7_STANDARD_625, S1080p = KDR7_STANDARD_1080p;
const ConversionRow kConversions[31] = {
    {S1080, S525, 0, 0},  {S1080, S625, 0, 0}, {S720, S525, 0, 0},   {S720, S625, 0, 0},   {S525, S1080, 0, 0},
    {S525, S720, 0, 0},   {S625, S1080, 0, 0}, {S625, S720, 0, 0},   {S720, S1080, 0, 0},  {S720, S1080, 0, 0},
    {S720, S1080, 0, 0},  {S1080, S525, 0, 0}, {S1080, S525, 1, 0},  {S1080, S525, 0, 0},  {S1080, S525, 0, 0},
    {S1080, S525, 1, 0},  {S1080, S525, 0, 0}, {S1080, S720, 0, 0},  {S1080, S720, 0, 0},  {S1080, S720, 0, 0},
    {S1080, S720, 0, 0},  {S720, S1080, 0, 0}, {S525, S1080, 0, 0},  {S525, S525, 0, 0},   {S625, S625, 0, 0},
    {S525, S525, 0, 1},   {S625, S625, 0, 1},  {S1080, S1080, 0, 1}, {S1080, S1080, 0, 1}, {S1080, S1080, 0, 1},
    {S1080p, S720, 0, 0},
};

// Analog output modes 0-14: DAC mode code and DAC standard.
struct DacRow {
    uint32_t code;
    KDR7Standard standard;
};
const DacRow kDacModes[15] = {
    {12, S525}, {8, S525}, {9, S525},   {10, S525},  {1, S525}, {2, S525}, {12, S625}, {8, S625},
    {0, S625},  {12, S1080}, {12, S1080}, {12, S720}, {8, S1080}, {8, S1080}, {8, S720},
};
}  // namespace

// ---------------------------------------------------------------- converter

bool CKDR7Card::SetConverterInStandard(KDR7Standard standard) { return Set(*this, kConvInStandard, standard); }
bool CKDR7Card::GetConverterInStandard(KDR7Standard& standard) { return Get(*this, kConvInStandard, standard); }
bool CKDR7Card::SetConverterOutStandard(KDR7Standard standard) { return Set(*this, kConvOutStandard, standard); }
bool CKDR7Card::GetConverterOutStandard(KDR7Standard& standard) { return Get(*this, kConvOutStandard, standard); }

bool CKDR7Card::SetConverterInRate(KDR7FrameRate rate)
{
    return rate <= kMaxFieldRate && Set(*this, kConvInRate, rate);
}
bool CKDR7Card::GetConverterInRate(KDR7FrameRate& rate) { return Get(*this, kConvInRate, rate); }
bool CKDR7Card::SetConverterOutRate(KDR7FrameRate rate)
{
    return rate <= kMaxFieldRate && Set(*this, kConvOutRate, rate);
}
bool CKDR7Card::GetConverterOutRate(KDR7FrameRate& rate) { return Get(*this, kConvOutRate, rate); }
bool CKDR7Card::SetUpConvertMode(KDR7UpConvertMode mode) { return Set(*this, kConvUpMode, mode); }
bool CKDR7Card::GetUpConvertMode(KDR7UpConvertMode& mode) { return Get(*this, kConvUpMode, mode); }
bool CKDR7Card::SetDownConvertMode(KDR7DownConvertMode mode) { return Set(*this, kConvDownMode, mode); }
bool CKDR7Card::GetDownConvertMode(KDR7DownConvertMode& mode) { return Get(*this, kConvDownMode, mode); }
bool CKDR7Card::SetIsoConvertMode(KDR7IsoConvertMode mode) { return Set(*this, kConvIsoMode, mode); }
bool CKDR7Card::GetIsoConvertMode(KDR7IsoConvertMode& mode) { return Get(*this, kConvIsoMode, mode); }
bool CKDR7Card::SetConverterPulldown(uint32_t value) { return Set(*this, kConvPulldown, value); }
bool CKDR7Card::GetConverterPulldown(uint32_t& value)
{
    return ReadRegister(kConvPulldown.reg, value, kConvPulldown.mask, kConvPulldown.shift);
}
bool CKDR7Card::SetDeinterlaceMode(uint32_t value) { return Set(*this, kConvDeinterlace, value); }
bool CKDR7Card::GetDeinterlaceMode(uint32_t& value)
{
    return ReadRegister(kConvDeinterlace.reg, value, kConvDeinterlace.mask, kConvDeinterlace.shift);
}
bool CKDR7Card::SetUCPassLine21(uint32_t value) { return Set(*this, kConvPassLine21, value); }
bool CKDR7Card::GetUCPassLine21(uint32_t& value)
{
    return ReadRegister(kConvPassLine21.reg, value, kConvPassLine21.mask, kConvPassLine21.shift);
}
bool CKDR7Card::SetUCAutoLine21(uint32_t value) { return Set(*this, kConvAutoLine21, value); }
bool CKDR7Card::GetUCAutoLine21(uint32_t& value)
{
    return ReadRegister(kConvAutoLine21.reg, value, kConvAutoLine21.mask, kConvAutoLine21.shift);
}
bool CKDR7Card::SetEnableConverter(bool enable) { return Set(*this, kConvEnable, enable ? 1 : 0); }

bool CKDR7Card::GetEnableConverter(bool& enabled)
{
    uint32_t v = enabled ? 1 : 0;
    const bool ok = ReadRegister(kConvEnable.reg, v, kConvEnable.mask, kConvEnable.shift);
    enabled = v != 0;
    return ok;
}

bool CKDR7Card::SetConversionMode(KDR7ConversionMode mode)
{
    if (mode > KDR7_CONVMODE_1080p_3000_TO_720p_6000)
        return false;
    const ConversionRow& row = kConversions[mode];
    // Every field is written; a refused write fails the conversion.
    bool ok = SetConverterInStandard(row.in);
    ok = SetConverterOutStandard(row.out) && ok;
    if (KDR7DeviceGetUFCVersion(GetDeviceID()) == 2) {
        ok = SetConverterInRate(GetKDR7FrameRateFromVideoFormat(GetInputForConversionMode(mode))) && ok;
        ok = SetConverterOutRate(GetKDR7FrameRateFromVideoFormat(GetOutputForConversionMode(mode))) && ok;
    }
    ok = SetConverterPulldown(row.pulldown) && ok;
    ok = SetDeinterlaceMode(row.deinterlace) && ok;
    return ok;
}

bool CKDR7Card::GetConversionMode(KDR7ConversionMode& mode)
{
    KDR7Standard in = KDR7_STANDARD_INVALID, out = KDR7_STANDARD_INVALID;
    const bool read = GetConverterInStandard(in) && GetConverterOutStandard(out);
    mode = KDR7_CONVMODE_INVALID;
    // a standard that could not be read is reported as a failure, not classified
    if (!read || in > KDR7_STANDARD_1080p)
        return false;
    struct Pair {
        KDR7Standard in, out;
        KDR7ConversionMode mode;
    };
    static const Pair kPairs[] = {
        {S1080, S525, KDR7_CONVMODE_1080i_5994_TO_525_5994}, {S1080, S625, KDR7_CONVMODE_1080i_5000_TO_625_5000},
        {S720, S525, KDR7_CONVMODE_720p_5994_TO_525_5994},   {S720, S625, KDR7_CONVMODE_720p_5000_TO_625_5000},
        {S525, S1080, KDR7_CONVMODE_525_5994_TO_1080i_5994}, {S525, S720, KDR7_CONVMODE_525_5994_TO_720p_5994},
        {S525, S525, KDR7_CONVMODE_525_5994_TO_525_5994},    {S625, S1080, KDR7_CONVMODE_625_5000_TO_1080i_5000},
        {S625, S720, KDR7_CONVMODE_625_5000_TO_720p_5000},   {S625, S625, KDR7_CONVMODE_625_5000_TO_625_5000},
        {S1080p, S720, KDR7_CONVMODE_1080p_3000_TO_720p_6000},
    };
    for (const Pair& p : kPairs)
        if (p.in == in && p.out == out)
            mode = p.mode;
    return true;
}

// ------------------------------------------------------------ analog DAC/ADC

bool CKDR7Card::SetULQVideoDACStandard(KDR7Standard standard) { return Set(*this, kDACStandard, standard); }
bool CKDR7Card::GetULQVideoDACStandard(KDR7Standard& standard) { return Get(*this, kDACStandard, standard); }
bool CKDR7Card::SetULQVideoDACMode(KDR7ULQVideoDACMode code) { return Set(*this, kDACMode, code); }
bool CKDR7Card::GetULQVideoDACMode(KDR7ULQVideoDACMode& code) { return Get(*this, kDACMode, code); }

bool CKDR7Card::SetULQVideoDACMode(KDR7VideoDACMode mode)
{
    if (mode > 14)
        return false;
    if (!SetULQVideoDACMode(static_cast<KDR7ULQVideoDACMode>(kDacModes[mode].code)))
        return false;
    return SetULQVideoDACStandard(kDacModes[mode].standard);
}

bool CKDR7Card::GetULQVideoDACMode(KDR7VideoDACMode& mode)
{
    KDR7ULQVideoDACMode code = KDR7_ULQ_VideoDACMode_Code0;
    KDR7Standard standard = KDR7_STANDARD_INVALID;
    if (!GetULQVideoDACMode(code) || !GetULQVideoDACStandard(standard))
        return false;
    // The first mode of the table with this pair (modes 10 and 13 read back as 9 and 12).
    for (uint32_t m = 0; m < 15; ++m) {
        if (kDacModes[m].code == uint32_t(code) && kDacModes[m].standard == standard) {
            mode = m;
            return true;
        }
    }
    return false;
}

bool CKDR7Card::SetAnalogInputADCMode(KDR7LSVideoADCMode mode) { return Set(*this, kADCMode, mode); }
bool CKDR7Card::GetAnalogInputADCMode(KDR7LSVideoADCMode& mode) { return Get(*this, kADCMode, mode); }

// ------------------------------------------------------------------ proc-amp

#define PROCAMP_VREG(name, reg)                                                      \
    bool CKDR7Card::Write##name(uint32_t value) { return WriteRegister(reg, value); } \
    bool CKDR7Card::Read##name(uint32_t& value) { return ReadRegister(reg, value); }

PROCAMP_VREG(SDProcAmpControlsInitialized, 10200)
PROCAMP_VREG(SDBrightnessAdjustment, 10201)
PROCAMP_VREG(SDContrastAdjustment, 10202)
PROCAMP_VREG(SDSaturationAdjustment, 10203)
PROCAMP_VREG(SDHueAdjustment, 10204)
PROCAMP_VREG(SDCbOffsetAdjustment, 10205)
PROCAMP_VREG(SDCrOffsetAdjustment, 10206)
PROCAMP_VREG(HDProcAmpControlsInitialized, 10220)
PROCAMP_VREG(HDBrightnessAdjustment, 10221)
PROCAMP_VREG(HDContrastAdjustment, 10222)
PROCAMP_VREG(HDSaturationAdjustmentCb, 10223)
PROCAMP_VREG(HDSaturationAdjustmentCr, 10224)
PROCAMP_VREG(HDCbOffsetAdjustment, 10226)
PROCAMP_VREG(HDCrOffsetAdjustment, 10227)
#undef PROCAMP_VREG

#define PROCAMP_FIELD(name, field)                                                        \
    bool CKDR7Card::Write##name(uint32_t value) { return Set(*this, field, value); }      \
    bool CKDR7Card::Read##name(uint32_t& value)                                          \
    {                                                                                    \
        return ReadRegister(field.reg, value, field.mask, field.shift);                  \
    }

PROCAMP_FIELD(ProcAmpC1YAdjustment, kProcAmpC1Y)
PROCAMP_FIELD(ProcAmpC1CBAdjustment, kProcAmpC1CB)
PROCAMP_FIELD(ProcAmpC1CRAdjustment, kProcAmpC1CR)
PROCAMP_FIELD(ProcAmpC2CBAdjustment, kProcAmpC2CB)
PROCAMP_FIELD(ProcAmpC2CRAdjustment, kProcAmpC2CR)
PROCAMP_FIELD(ProcAmpOffsetYAdjustment, kProcAmpOffsetY)
#undef PROCAMP_FIELD

// --------------------------------------------------------- stereo compressor

#define STEREO_FIELD(name, field)                                                           \
    bool CKDR7Card::SetStereoCompressor##name(uint32_t value) { return Set(*this, field, value); } \
    bool CKDR7Card::GetStereoCompressor##name(uint32_t& value)                              \
    {                                                                                      \
        return ReadRegister(field.reg, value, field.mask, field.shift);                    \
    }

STEREO_FIELD(FlipMode, kStereoFlipMode)
STEREO_FIELD(FlipLeftHorz, kStereoFlipLeftHorz)
STEREO_FIELD(FlipLeftVert, kStereoFlipLeftVert)
STEREO_FIELD(FlipRightHorz, kStereoFlipRightHorz)
STEREO_FIELD(FlipRightVert, kStereoFlipRightVert)
#undef STEREO_FIELD

bool CKDR7Card::SetStereoCompressorOutputMode(KDR7StereoCompressorOutputMode mode)
{
    return Set(*this, kStereoOutputMode, mode);
}
bool CKDR7Card::GetStereoCompressorOutputMode(KDR7StereoCompressorOutputMode& mode)
{
    return Get(*this, kStereoOutputMode, mode);
}
bool CKDR7Card::SetStereoCompressorStandard(KDR7Standard standard) { return Set(*this, kStereoStandard, standard); }
bool CKDR7Card::GetStereoCompressorStandard(KDR7Standard& standard) { return Get(*this, kStereoStandard, standard); }
bool CKDR7Card::SetStereoCompressorLeftSource(KDR7OutputCrosspointID source)
{
    return Set(*this, kStereoLeftSource, source);
}
bool CKDR7Card::GetStereoCompressorLeftSource(KDR7OutputCrosspointID& source)
{
    return Get(*this, kStereoLeftSource, source);
}
bool CKDR7Card::SetStereoCompressorRightSource(KDR7OutputCrosspointID source)
{
    return Set(*this, kStereoRightSource, source);
}
bool CKDR7Card::GetStereoCompressorRightSource(KDR7OutputCrosspointID& source)
{
    return Get(*this, kStereoRightSource, source);
}
