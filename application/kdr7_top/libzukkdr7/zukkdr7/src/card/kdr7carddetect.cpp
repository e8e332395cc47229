// Reference selection and input-format detection (SDI, HDMI, analog,
// composite, reference input), and the timecode registers (RP 188 per
// channel, analog LTC inputs and outputs).
#include "kdr7card.h"
#include "kdr7cardregtables.h"
#include "kdr7utils.h"
#include "kdr7vpid.h"

namespace {
// Register numbers shared by the methods below. Several of them pack unrelated settings into one
// register, 95 and 233 above all, which is why most writes in this group carry a mask.
const uint32_t kRegGlobalControlNum = 0;
const uint32_t kRegStatusNum = 21;
const uint32_t kRegInputStatusNum = 22;
const uint32_t kRegAnalogInputStatusNum = 81;
const uint32_t kRegFS1ReferenceSelectNum = 95;
const uint32_t kRegGlobalControl3Num = 108;
const uint32_t kRegLTCAnalogBits0_31Num = 112;
const uint32_t kRegLTCAnalogBits32_63Num = 113;
const uint32_t kRegHDMIInputStatusNum = 126;
const uint32_t kRegHDMIInputControlNum = 127;
const uint32_t kRegLTCStatusControlNum = 233;
const uint32_t kRegLTC2AnalogBits0_31Num = 254;
const uint32_t kRegLTC2AnalogBits32_63Num = 255;
const uint32_t kRegGlobalControl2Num = 267;
const uint32_t kVRegInputSelect = 10020;

// Reference sources 8 to 18: select code and the two bits of register 267.
const uint32_t kRefSelectCode[11] = {0, 1, 2, 3, 4, 4, 5, 5, 4, 6, 7};
// Together with the select code these bits tell apart sources that share a code. Code 4 stands for
// three of them: upper 1 with PTP 1 is row 4, upper 1 with PTP 0 is row 5, and upper 0 is row 8.
// GetReference decodes the same combinations, so the tables and that method must change together.
const uint32_t kRefUpperBit[11] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
const uint32_t kRefPTPBit[11] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0};

// HDMI inputs of models with several.
const uint32_t kHDMIInStatusRegs[4] = {7445, 9493, 11283, 12307};
// Each input's control register directly follows its status register, and both tables are indexed
// by the zero-based input.
const uint32_t kHDMIInControlRegs[4] = {7446, 9494, 11284, 12308};

// RP 188 registers and direction bits, by channel.
const uint16_t kRP188InputOfCode[4] = {0, 2, 1, 3};

inline uint32_t Bit(unsigned n) { return 1u << n; }
}  // namespace

// ---------------------------------------------------------------- reference

bool CKDR7Card::SetReference(KDR7ReferenceSource source, bool keepFramePulseSelect)
{
    const KDR7DeviceID id = GetDeviceID();
    // Every step's result counts: a reference connector still carrying LTC,
    // or a select extension not written, leaves the card on another reference.
    bool ok = true;
    if (source == KDR7_REFERENCE_EXTERNAL && KDR7DeviceCanDoLTCInOnRefPort(id))
        ok &= SetLTCInputEnable(false);  // the connector carries the reference, not LTC
    // A frame pulse reference chosen earlier is switched off along with the change unless the
    // caller asks to keep it.
    if (KDR7DeviceCanDoFramePulseSelect(id) && !keepFramePulseSelect)
        ok &= EnableFramePulseReference(false);
    // Sources below KDR7_REFERENCE_INPUT5 are written as their own enum value with both extension
    // bits zero; only the later ones go through the tables.
    uint32_t code = source, upper = 0, ptp = 0;
    if (source >= KDR7_REFERENCE_INPUT5 && source <= KDR7_REFERENCE_HDMI_INPUT4) {
        const unsigned row = source - KDR7_REFERENCE_INPUT5;
        code = kRefSelectCode[row];
        upper = kRefUpperBit[row];
        ptp = kRefPTPBit[row];
    }
    // The PTP bit is written only on IP devices, and written as 0 for sources that do not use it,
    // so a PTP choice made earlier does not linger.
    const bool ip = IsIPDevice();
    if (ip)
        ok &= WriteRegister(kRegGlobalControl2Num, ptp, Bit(1), 1);
    // The upper bit is written even when it is 0. Otherwise, after input 6 (code 1, upper 1),
    // choosing a source with code 1 and upper 0 would still be decoded as input 6.
    if (KDR7DeviceGetNumVideoChannels(id) > 4 || ip)
        ok &= WriteRegister(kRegGlobalControl2Num, upper, Bit(0), 0);
    // The select is a three-bit field, bits 10-12, so the code has to be 0 to 7. It is written
    // even if an earlier step failed, because &= does not skip its right-hand side; the failure
    // still shows in the result.
    ok &= WriteRegister(kRegGlobalControlNum, code, 0x1C00, 10);
    return ok;
}

bool CKDR7Card::GetReference(KDR7ReferenceSource& source)
{
    uint32_t code = 0;
    const bool ok = ReadRegister(kRegGlobalControlNum, code, 0x1C00, 10);
    if (ok)
        source = static_cast<KDR7ReferenceSource>(code);
    // The three-bit code alone is ambiguous. The same conditions as in SetReference decide whether
    // the extension bits are there to be read.
    const KDR7DeviceID id = GetDeviceID();
    const bool ip = IsIPDevice();
    if (KDR7DeviceGetNumVideoChannels(id) > 4 || ip) {
        uint32_t upper = 0;
        ReadRegister(kRegGlobalControl2Num, upper, Bit(0), 0);
        // Only codes 0 to 5 have a meaning with the upper bit set; 6 and 7 go on to the checks
        // below. Code 2 with the upper bit gives input 7, and code 5 gives the second SFP as PTP
        // or PCR, depending on the PTP bit.
        if (upper && source <= 5) {
            uint32_t ptp = 0;
            if (ip)
                ReadRegister(kRegGlobalControl2Num, ptp, Bit(1), 1);
            static const KDR7ReferenceSource upperSources[4] = {KDR7_REFERENCE_INPUT5, KDR7_REFERENCE_INPUT6,
                                                                KDR7_REFERENCE_INPUT7, KDR7_REFERENCE_INPUT8};
            if (source <= 3)
                source = upperSources[source];
            else if (source == 4)
                source = ptp ? KDR7_REFERENCE_SFP1_PTP : KDR7_REFERENCE_SFP1_PCR;
            else
                source = ptp ? KDR7_REFERENCE_SFP2_PTP : KDR7_REFERENCE_SFP2_PCR;
            return ok;
        }
    }
    // With the upper bit clear, codes 4, 6 and 7 are rows 8 to 10 of the tables, the HDMI inputs 2
    // to 4. Only the device model shows that they mean those inputs here, so other models keep the
    // plain code.
    if (id == DEVICE_ID_MIVOHDMI) {
        if (source == 4)
            source = KDR7_REFERENCE_HDMI_INPUT2;
        else if (source == 6)
            source = KDR7_REFERENCE_HDMI_INPUT3;
        else if (source == 7)
            source = KDR7_REFERENCE_HDMI_INPUT4;
    }
    return ok;
}

bool CKDR7Card::EnableFramePulseReference(bool enable)
{
    if (!KDR7DeviceCanDoFramePulseSelect(GetDeviceID()))
        return false;
    return WriteRegister(kRegGlobalControl3Num, enable ? 1 : 0, Bit(6), 6);
}

bool CKDR7Card::GetEnableFramePulseReference(bool& enabled)
{
    if (!KDR7DeviceCanDoFramePulseSelect(GetDeviceID()))
        return false;
    uint32_t v = 0;
    const bool ok = ReadRegister(kRegGlobalControl3Num, v, Bit(6), 6);
    // A failed read reports false rather than leaving the old value; a device without the feature
    // leaves enabled untouched.
    enabled = ok && v != 0;
    return ok;
}

bool CKDR7Card::SetFramePulseReference(KDR7ReferenceSource source)
{
    if (!KDR7DeviceCanDoFramePulseSelect(GetDeviceID()))
        return false;
    // The frame pulse select has a field of its own, bits 8-11 of the register whose bit 6 turns
    // it on. The enum value goes in directly, without the code tables of SetReference, and four
    // bits hold 0 to 15.
    return WriteRegister(kRegGlobalControl3Num, source, 0xF00, 8);
}

bool CKDR7Card::GetFramePulseReference(KDR7ReferenceSource& source)
{
    if (!KDR7DeviceCanDoFramePulseSelect(GetDeviceID()))
        return false;
    uint32_t v = 0;
    const bool ok = ReadRegister(kRegGlobalControl3Num, v, 0xF00, 8);
    source = static_cast<KDR7ReferenceSource>(ok ? v : 0);
    return ok;
}

// ---------------------------------------------------------------- input select

bool CKDR7Card::SetInputVideoSelect(KDR7InputVideoSelect select) { return WriteRegister(kVRegInputSelect, select); }

bool CKDR7Card::GetInputVideoSelect(KDR7InputVideoSelect& select)
{
    uint32_t v = 0;
    // The selection takes up the whole register, so no mask is needed; select changes only after a
    // good read.
    if (!ReadRegister(kVRegInputSelect, v))
        return false;
    select = v;
    return true;
}

// ---------------------------------------------------------------- SDI input status

KDR7FrameRate CKDR7Card::GetSDIInputRate(KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return KDR7_FRAMERATE_UNKNOWN;
    const uint32_t reg = gChannelToSDIInputStatusRegNum[channel];
    // The rate code is split over two fields of the status register: the low part and a high part
    // worth 8. Low 2 and high 1 make code 10.
    uint32_t low = 0, high = 0;
    ReadRegister(reg, low, gChannelToSDIInputRateMask[channel], gChannelToSDIInputRateShift[channel]);
    ReadRegister(reg, high, gChannelToSDIInputRateHighMask[channel], gChannelToSDIInputRateHighShift[channel]);
    const uint32_t code = high * 8 + low;
    // Code 0 and codes above 18 are not cast to the enum but reported as unknown, which
    // GetSDIInputVideoFormat takes as its sign to give up.
    return code >= 1 && code <= 18 ? static_cast<KDR7FrameRate>(code) : KDR7_FRAMERATE_UNKNOWN;
}

uint32_t CKDR7Card::GetSDIInputGeometry(KDR7Channel channel)
{
    // 20 is the answer for no known geometry, used both for an invalid channel and for codes above
    // 19.
    if (IS_CHANNEL_INVALID(channel))
        return 20;
    const uint32_t reg = gChannelToSDIInputStatusRegNum[channel];
    uint32_t low = 0, high = 0;
    ReadRegister(reg, low, gChannelToSDIInputGeometryMask[channel], gChannelToSDIInputGeometryShift[channel]);
    ReadRegister(reg, high, gChannelToSDIInputGeometryHighMask[channel], gChannelToSDIInputGeometryHighShift[channel]);
    // Built like the rate, with the high field worth 8: high 2 and low 3 make 19, the largest code
    // passed on unchanged.
    const uint32_t code = high * 8 + low;
    return code > 19 ? 20 : code;
}

bool CKDR7Card::GetSDIInputIsProgressive(KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    // False covers three cases that the caller cannot tell apart: an interlaced signal, an invalid
    // channel and a failed read.
    return ReadRegister(gChannelToSDIInputStatusRegNum[channel], v, gChannelToSDIInputProgressiveMask[channel],
                        gChannelToSDIInputProgressiveShift[channel]) &&
           v != 0;
}

namespace {
// Shared by the four link-speed queries, which differ only in their mask and shift tables. Taking
// the tables as references to arrays of eight makes the compiler reject a table of another length.
// For an invalid channel present is not written, so callers should initialise it.
bool LinkBit(CKDR7Card& card, bool& present, KDR7Channel channel, const uint32_t (&masks)[8],
             const uint32_t (&shifts)[8])
{
    if (card.IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    const bool ok = card.ReadRegister(gChannelToSDIInput3GStatusRegNum[channel], v, masks[channel], shifts[channel]);
    present = ok && v != 0;
    return ok;
}
}  // namespace

bool CKDR7Card::GetSDIInput3GPresent(bool& present, KDR7Channel channel)
{
    return LinkBit(*this, present, channel, gChannelToSDIIn3GModeMask, gChannelToSDIIn3GModeShift);
}
bool CKDR7Card::GetSDIInput3GbPresent(bool& present, KDR7Channel channel)
{
    return LinkBit(*this, present, channel, gChannelToSDIIn3GbModeMask, gChannelToSDIIn3GbModeShift);
}
bool CKDR7Card::GetSDIInput6GPresent(bool& present, KDR7Channel channel)
{
    return LinkBit(*this, present, channel, gChannelToSDIIn6GModeMask, gChannelToSDIIn6GModeShift);
}
bool CKDR7Card::GetSDIInput12GPresent(bool& present, KDR7Channel channel)
{
    return LinkBit(*this, present, channel, gChannelToSDIIn12GModeMask, gChannelToSDIIn12GModeShift);
}

// ---------------------------------------------------------------- formats

KDR7VideoFormat CKDR7Card::GetInputVideoFormat(KDR7InputSource source, bool progressivePicture)
{
    if (source == KDR7_INPUTSOURCE_ANALOG1)
        return GetAnalogInputVideoFormat();
    // The subtraction turns the source into a zero-based channel and relies on the HDMI sources
    // being consecutive in the enum; the SDI branch relies on the same.
    if (source >= KDR7_INPUTSOURCE_HDMI1 && source <= KDR7_INPUTSOURCE_HDMI4)
        return GetHDMIInputVideoFormat(static_cast<KDR7Channel>(source - KDR7_INPUTSOURCE_HDMI1));
    if (source >= KDR7_INPUTSOURCE_SDI1 && source <= KDR7_INPUTSOURCE_SDI8)
        return GetSDIInputVideoFormat(static_cast<KDR7Channel>(source - KDR7_INPUTSOURCE_SDI1), progressivePicture);
    return KDR7_FORMAT_UNKNOWN;
}

KDR7VideoFormat CKDR7Card::GetSDIInputVideoFormat(KDR7Channel channel, bool progressivePicture)
{
    if (IS_CHANNEL_INVALID(channel))
        return KDR7_FORMAT_UNKNOWN;
    const KDR7DeviceID id = OpenedDeviceID();
    CKDR7VPID vpid;
    bool vpidValid = false;
    // The payload identifier is read only when the channel flags it as valid, and it counts only
    // if the read succeeds too.
    if (GetVPIDValidA(channel)) {
        uint32_t a = 0, b = 0;
        if (ReadSDIInVPID(channel, a, b)) {
            vpid.SetVPID(a);
            vpidValid = true;
        }
    }
    const KDR7FrameRate rate = GetSDIInputRate(channel);
    const uint32_t geometry = GetSDIInputGeometry(channel);
    // Only a version 1 identifier is used for the format. Any other version is treated like none:
    // the scan then comes from the receiver's status bit and the picture type from the caller's
    // argument.
    const bool useVpid = vpidValid && vpid.GetVersion() == VPIDVersion_1;
    bool progressiveTransport, progressive;
    if (useVpid) {
        progressiveTransport = vpid.GetProgressiveTransport();
        progressive = vpid.GetProgressivePicture();
    } else {
        progressiveTransport = GetSDIInputIsProgressive(channel);
        progressive = progressivePicture;
    }
    // Without a detected rate there is no format, even if a payload identifier was read.
    if (rate == KDR7_FRAMERATE_UNKNOWN)
        return KDR7_FORMAT_UNKNOWN;
    const uint8_t geo = static_cast<uint8_t>(geometry);
    if (KDR7DeviceCanDo3GIn(id, channel) || KDR7DeviceCanDo12GIn(id, channel)) {
        bool g3 = false;
        GetSDIInput3GPresent(g3, channel);
        if (useVpid) {
            KDR7VideoFormat f = vpid.GetVideoFormat();
            // When the identifier does not map to a format, the receiver's measurements are tried.
            // This uses the measured transport bit and the caller's progressivePicture, not the
            // two values taken from the identifier that just failed to give an answer.
            if (f == KDR7_FORMAT_UNKNOWN)
                f = GetKDR7VideoFormat(rate, geo, GetSDIInputIsProgressive(channel), g3, progressivePicture);
            return f;
        }
        KDR7VideoFormat f = GetKDR7VideoFormat(rate, geo, progressiveTransport, g3, progressive);
        // The receiver's rate and geometry give the base format only. On a 6G or 12G link that
        // format is turned into its quad-sized counterpart; an unknown base format has nothing to
        // scale and is returned as it is.
        if (KDR7DeviceCanDo12GIn(id, channel) && f != KDR7_FORMAT_UNKNOWN) {
            bool g6 = false, g12 = false;
            GetSDIInput6GPresent(g6, channel);
            GetSDIInput12GPresent(g12, channel);
            if (g6 || g12)
                f = GetQuadSizedVideoFormat(f, !KDR7DeviceCanDo12gRouting(id));
            if (vpid.IsStandardMultiLink4320())
                f = GetQuadSizedVideoFormat(f, true);
        }
        return f;
    }
    if (KDR7DeviceCanDo292In(id, channel)) {
        bool g3 = false;
        // These two models take the 3G flag from channel 1, whichever channel was asked for; on
        // other devices in this branch it stays false.
        if (id == DEVICE_ID_MIVOULQ || id == DEVICE_ID_MIVOULQDVI)
            GetSDIInput3GPresent(g3, KDR7_CHANNEL1);
        return GetKDR7VideoFormat(rate, geo, progressiveTransport, g3, progressive);
    }
    return KDR7_FORMAT_UNKNOWN;
}

bool CKDR7Card::GetHDMIInputStatusRegNum(uint32_t& reg, KDR7Channel input, bool control)
{
    reg = 0;
    const uint32_t inputs = KDR7DeviceGetNumHDMIVideoInputs(GetDeviceID());
    // Inputs are zero-based, so an input equal to the count is already out of range, and a device
    // without HDMI inputs refuses every request.
    if (inputs == 0 || input >= inputs)
        return false;
    // A device with one input uses the fixed pair 126 and 127, and one with several uses the
    // tables. The tables have four rows, so a fifth input is refused even if the device reports
    // one.
    if (inputs == 1)
        reg = control ? kRegHDMIInputControlNum : kRegHDMIInputStatusNum;
    else if (input < 4)
        reg = control ? kHDMIInControlRegs[input] : kHDMIInStatusRegs[input];
    else
        return false;
    return true;
}

bool CKDR7Card::GetHDMIInputStatus(uint32_t& value, KDR7Channel input, bool control)
{
    uint32_t reg = 0;
    // The lookup comes first in the &&, so a failed one never leads to a read of register 0, the
    // value reg then holds.
    return GetHDMIInputStatusRegNum(reg, input, control) && ReadRegister(reg, value);
}

KDR7VideoFormat CKDR7Card::GetHDMIInputVideoFormat(KDR7Channel channel)
{
    uint32_t v = 0;
    // Bit 0 has to be set for the rest of the status word to be decoded; without it the format is
    // unknown.
    if (!GetHDMIInputStatus(v, channel, false) || !(v & 1))
        return KDR7_FORMAT_UNKNOWN;
    const uint32_t version = KDR7DeviceGetHDMIVersion(GetDeviceID());
    const KDR7FrameRate rate = static_cast<KDR7FrameRate>((v >> 28) & 0xF);
    if (version == 0)
        return KDR7_FORMAT_UNKNOWN;
    if (version == 1) {
        // HDMI version 1 has a three-bit standard in bits 24-26. Value 5 is answered directly as
        // 1080p 60, without using the rate field.
        const uint32_t standard = (v >> 24) & 0x7;
        if (standard == 5)
            return KDR7_FORMAT_1080p_6000_A;
        return GetKDR7VideoFormat(rate, static_cast<KDR7Standard>(standard), false, 0, false, true);
    }
    // Later versions have a six-bit standard in bits 4-9 instead; the rate stays in bits 28-31 for
    // both layouts.
    const uint32_t standard = (v >> 4) & 0x3F;
    // The two 2K standards need geometry 8 to be told from their narrower counterparts; 0 is
    // passed for the rest.
    const uint8_t geometry = (standard == KDR7_STANDARD_2Kx1080p || standard == KDR7_STANDARD_2Kx1080i) ? 8 : 0;
    return GetKDR7VideoFormat(rate, static_cast<KDR7Standard>(standard), false, geometry, false, true);
}

KDR7VideoFormat CKDR7Card::GetAnalogInputVideoFormat()
{
    uint32_t v = 0;
    // Bit 0 gates the analog fields, while the composite query below reads the same register and
    // is gated by bit 16.
    if (!ReadRegister(kRegAnalogInputStatusNum, v) || !(v & 1))
        return KDR7_FORMAT_UNKNOWN;
    return GetKDR7VideoFormat(static_cast<KDR7FrameRate>((v >> 28) & 0xF), static_cast<KDR7Standard>((v >> 24) & 7),
                              false, 0, false, true);
}

KDR7VideoFormat CKDR7Card::GetAnalogCompositeInputVideoFormat()
{
    uint32_t v = 0;
    if (!ReadRegister(kRegAnalogInputStatusNum, v) || !(v & Bit(16)))
        return KDR7_FORMAT_UNKNOWN;
    // Two bits have to agree: both clear is 525 lines, both set is 625 lines. Just one of them set
    // matches neither standard and is reported as unknown.
    const bool b15 = (v & Bit(15)) != 0, b18 = (v & Bit(18)) != 0;
    if (!b15 && !b18)
        return KDR7_FORMAT_525_5994;
    if (b15 && b18)
        return KDR7_FORMAT_625_5000;
    return KDR7_FORMAT_UNKNOWN;
}

KDR7VideoFormat CKDR7Card::GetReferenceVideoFormat()
{
    uint32_t v = 0;
    if (!ReadRegister(kRegInputStatusNum, v))
        return KDR7_FORMAT_UNKNOWN;
    // Rate is in bits 16-19, geometry in bits 20-22 and the progressive flag in bit 23. A status
    // of 0x00A30000, for example, gives rate 3, geometry 2 and progressive.
    return GetKDR7VideoFormat(static_cast<KDR7FrameRate>((v >> 16) & 0xF), static_cast<uint8_t>((v >> 20) & 7),
                              (v & Bit(23)) != 0, false, false);
}

// ---------------------------------------------------------------- RP 188

bool CKDR7Card::SetRP188Mode(KDR7Channel channel, KDR7_RP188Mode mode)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return WriteRegister(gChannelToRP188ModeGCRegisterNum[channel], mode, gChannelToRP188ModeMasks[channel], gChannelToRP188ModeShifts[channel]);
}

bool CKDR7Card::GetRP188Mode(KDR7Channel channel, KDR7_RP188Mode& mode)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    const bool ok = ReadRegister(gChannelToRP188ModeGCRegisterNum[channel], v, gChannelToRP188ModeMasks[channel], gChannelToRP188ModeShifts[channel]);
    // A failed read sets the mode to invalid, while an invalid channel returns earlier and leaves
    // the caller's mode alone.
    mode = ok ? static_cast<KDR7_RP188Mode>(v) : KDR7_RP188_INVALID;
    return ok;
}

bool CKDR7Card::GetRP188Data(KDR7Channel channel, KDR7_RP188& data)
{
    data = KDR7_RP188();
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // The DBB value is only the low byte of its register; bits 21-31 hold the bypass source, the
    // bypass switch and the source filter. The reads stop at the first failure, so data may then
    // be partly filled.
    return ReadRegister(gChlToRP188DBBRegNum[channel], data.fDBB, 0xFF, 0) && ReadRegister(gChlToRP188Bits031RegNum[channel], data.fLo) &&
           ReadRegister(gChlToRP188Bits3263RegNum[channel], data.fHi);
}

bool CKDR7Card::SetRP188Data(KDR7Channel channel, const KDR7_RP188& data)
{
    if (IS_CHANNEL_INVALID(channel) || !data.IsValid())
        return false;
    // The mask keeps the filter and bypass settings in the upper bits of the DBB register. The
    // three writes are separate, so a failure part way leaves the new DBB beside old timecode
    // bits.
    return WriteRegister(gChlToRP188DBBRegNum[channel], data.fDBB & 0xFF, 0xFF, 0) &&
           WriteRegister(gChlToRP188Bits031RegNum[channel], data.fLo) && WriteRegister(gChlToRP188Bits3263RegNum[channel], data.fHi);
}

bool CKDR7Card::SetRP188SourceFilter(KDR7Channel channel, uint16_t filter)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // The filter is the top byte of the DBB register, so only its low eight bits have a place
    // there.
    return WriteRegister(gChlToRP188DBBRegNum[channel], filter, 0xFF000000, 24);
}

bool CKDR7Card::GetRP188SourceFilter(KDR7Channel channel, uint16_t& filter)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(gChlToRP188DBBRegNum[channel], v, 0xFF000000, 24))
        return false;
    filter = static_cast<uint16_t>(v);
    return true;
}

bool CKDR7Card::IsRP188BypassEnabled(KDR7Channel channel, bool& enabled)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(gChlToRP188DBBRegNum[channel], v))
        return false;
    enabled = (v & Bit(23)) != 0;
    return true;
}

bool CKDR7Card::EnableRP188Bypass(KDR7Channel channel)
{
    return !IS_CHANNEL_INVALID(channel) && WriteRegister(gChlToRP188DBBRegNum[channel], 1, Bit(23), 23);
}

bool CKDR7Card::DisableRP188Bypass(KDR7Channel channel)
{
    return !IS_CHANNEL_INVALID(channel) && WriteRegister(gChlToRP188DBBRegNum[channel], 0, Bit(23), 23);
}

bool CKDR7Card::SetRP188BypassSource(KDR7Channel channel, uint16_t input)
{
    // The input is a zero-based index into an eight-entry table, so 7 is the last one allowed.
    if (IS_CHANNEL_INVALID(channel) || input > 7)
        return false;
    // The field has two bits, so it can name only one of four inputs. Which group of four is meant
    // is not stored; GetRP188BypassSource works it out from the channel.
    return WriteRegister(gChlToRP188DBBRegNum[channel], gSDIOutToRP188Input[input], 0x600000, 21);
}

bool CKDR7Card::GetRP188BypassSource(KDR7Channel channel, uint16_t& input)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t code = 0;
    if (!ReadRegister(gChlToRP188DBBRegNum[channel], code, 0x600000, 21))
        return false;
    // Codes 1 and 2 stand for inputs 2 and 1, in crossed order. Channels 5-8 use the upper four
    // inputs: code 2 on channel 6 gives 1 + 4 = 5, the sixth input counted from zero.
    input = static_cast<uint16_t>(kRP188InputOfCode[code & 3] + (channel >= KDR7_CHANNEL5 ? 4 : 0));
    return true;
}

// ---------------------------------------------------------------- analog LTC

bool CKDR7Card::SetLTCInputEnable(bool enable)
{
    const uint32_t bit = (GetDeviceID() == DEVICE_ID_SABREL24) ? !enable : enable;  // active low there
    // Both bits are kept equal, and GetLTCInputEnable relies on that by reading only bit 4. If the
    // first write is refused, the second is not tried.
    return WriteRegister(kRegFS1ReferenceSelectNum, bit, Bit(4), 4) &&
           WriteRegister(kRegFS1ReferenceSelectNum, bit, Bit(5), 5);
}

bool CKDR7Card::GetLTCInputEnable(bool& enabled)
{
    uint32_t v = 0;
    if (!ReadRegister(kRegFS1ReferenceSelectNum, v, Bit(4), 4))
        return false;
    // Undoes the inversion made in SetLTCInputEnable for the one model where a 0 bit means
    // enabled.
    enabled = (GetDeviceID() == DEVICE_ID_SABREL24) ? v == 0 : v != 0;
    return true;
}

// LTC on the reference connector and the LTC input are one switch here, so changing either changes
// both. SetReference turns it off when the external reference is chosen.
bool CKDR7Card::SetLTCOnReference(bool enable) { return SetLTCInputEnable(enable); }
bool CKDR7Card::GetLTCOnReference(bool& enabled) { return GetLTCInputEnable(enabled); }

bool CKDR7Card::GetLTCInputPresent(bool& present, uint16_t input)
{
    if (input >= KDR7DeviceGetNumLTCInputs(GetDeviceID()))
        return false;
    uint32_t v = 0;
    if (input == 0) {
        // The first input has two presence bits, and either one is enough. A failed or zero read
        // here is not final: it goes on to register 233, whose read decides the result.
        if (ReadRegister(kRegStatusNum, v, Bit(17), 17) && v) {
            present = true;
            return true;
        }
        if (!ReadRegister(kRegLTCStatusControlNum, v, Bit(0), 0))
            return false;
        present = v != 0;
        return true;
    }
    // Any input other than 0 that passes the count check is answered from bit 8, the presence bit
    // of the second input.
    if (!ReadRegister(kRegLTCStatusControlNum, v, Bit(8), 8))
        return false;
    present = v != 0;
    return true;
}

bool CKDR7Card::ReadAnalogLTCInput(uint16_t input, KDR7_RP188& data)
{
    data = KDR7_RP188();
    if (input >= KDR7DeviceGetNumLTCInputs(GetDeviceID()))
        return false;
    // The analog registers supply only the two 32-bit halves of the timecode, so DBB is set to 0
    // instead of keeping the default.
    data.fDBB = 0;
    return ReadRegister(input == 0 ? kRegLTCAnalogBits0_31Num : kRegLTC2AnalogBits0_31Num, data.fLo) &&
           ReadRegister(input == 0 ? kRegLTCAnalogBits32_63Num : kRegLTC2AnalogBits32_63Num, data.fHi);
}

bool CKDR7Card::WriteAnalogLTCOutput(uint16_t output, const KDR7_RP188& data)
{
    if (output >= KDR7DeviceGetNumLTCOutputs(GetDeviceID()))
        return false;
    // The outputs use the same register numbers as ReadAnalogLTCInput: 112 and 113 for the first,
    // 254 and 255 for the second. The halves are written one after the other, so a failure on the
    // second leaves a mixed timecode. DBB is not sent.
    return WriteRegister(output == 0 ? kRegLTCAnalogBits0_31Num : kRegLTC2AnalogBits0_31Num, data.fLo) &&
           WriteRegister(output == 0 ? kRegLTCAnalogBits32_63Num : kRegLTC2AnalogBits32_63Num, data.fHi);
}

bool CKDR7Card::SetLTCEmbeddedOutEnable(bool enable)
{
    // Shares register 95 with the LTC input bits 4 and 5, so the mask is needed to leave those as
    // they are.
    return WriteRegister(kRegFS1ReferenceSelectNum, enable ? 1 : 0, Bit(8), 8);
}

bool CKDR7Card::GetLTCEmbeddedOutEnable(bool& enabled)
{
    uint32_t v = 0;
    if (!ReadRegister(kRegFS1ReferenceSelectNum, v, Bit(8), 8))
        return false;
    enabled = v != 0;
    return true;
}

// A clock-channel field holds the channel minus one, modulo 8 (channel 2 is
// 0, channel 1 is 7); reading undoes exactly that, so every channel
// round-trips.
namespace {
inline uint32_t ClockField(KDR7Channel c) { return (static_cast<uint32_t>(c) + 7) % 8; }
inline KDR7Channel ClockChannel(uint32_t field) { return static_cast<KDR7Channel>((field + 1) % 8); }
}  // namespace

bool CKDR7Card::SetAnalogLTCInClockChannel(uint16_t input, KDR7Channel channel)
{
    if (input >= KDR7DeviceGetNumLTCInputs(GetDeviceID()) || IS_CHANNEL_INVALID(channel))
        return false;
    // Register 233 holds a three-bit clock field for each input: bits 1-3 for the first and 9-11
    // for the second, each just above that input's presence bit. Channel 3 on the first input is
    // stored as 1 and so appears as 0x2 in the register.
    return input == 0 ? WriteRegister(kRegLTCStatusControlNum, ClockField(channel), 0xE, 1)
                      : WriteRegister(kRegLTCStatusControlNum, ClockField(channel), 0xE00, 9);
}

bool CKDR7Card::GetAnalogLTCInClockChannel(uint16_t input, KDR7Channel& channel)
{
    if (input >= KDR7DeviceGetNumLTCInputs(GetDeviceID()))
        return false;
    uint32_t v = 0;
    if (!(input == 0 ? ReadRegister(kRegLTCStatusControlNum, v, 0xE, 1)
                     : ReadRegister(kRegLTCStatusControlNum, v, 0xE00, 9)))
        return false;
    channel = ClockChannel(v);
    return true;
}

bool CKDR7Card::SetAnalogLTCOutClockChannel(uint16_t output, KDR7Channel channel)
{
    bool multiFormat = false;
    // An output clock channel can be chosen only in multi-format mode; in single-format mode, or
    // when the mode cannot be read, the request is refused. The mode is queried last, after the
    // range checks have passed.
    if (output >= KDR7DeviceGetNumLTCOutputs(GetDeviceID()) || IS_CHANNEL_INVALID(channel) ||
        !GetMultiFormatMode(multiFormat) || !multiFormat)
        return false;
    // The output fields are bits 16-18 and 20-22 of the register that also holds the input clock
    // fields.
    return output == 0 ? WriteRegister(kRegLTCStatusControlNum, ClockField(channel), 0x70000, 16)
                       : WriteRegister(kRegLTCStatusControlNum, ClockField(channel), 0x700000, 20);
}

bool CKDR7Card::GetAnalogLTCOutClockChannel(uint16_t output, KDR7Channel& channel)
{
    bool multiFormat = false;
    if (output >= KDR7DeviceGetNumLTCOutputs(GetDeviceID()) || !GetMultiFormatMode(multiFormat) || !multiFormat)
        return false;
    uint32_t v = 0;
    if (!(output == 0 ? ReadRegister(kRegLTCStatusControlNum, v, 0x70000, 16)
                      : ReadRegister(kRegLTCStatusControlNum, v, 0x700000, 20)))
        return false;
    // A three-bit field yields 0 to 7, and ClockChannel maps each of these to one of the eight
    // channels, so no range check is needed.
    channel = ClockChannel(v);
    return true;
}
