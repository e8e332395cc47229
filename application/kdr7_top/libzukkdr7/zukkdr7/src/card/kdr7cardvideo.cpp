// Video format, standard and geometry of a card's channels, multi-format mode,
// the multi-raster channel and the format copy between channels.
#include "kdr7card.h"
#include "kdr7cardregtables.h"

#include "kdr7sdkutils.h"
#include "kdr7utils.h"

namespace {
// Base of a run of words indexed by adding the channel value: a channel value of 2 lands on 10403.
// Nothing masks the sum, so the channel must be validated before it is added, as SetVideoFormat
// and CopyVideoFormat both do.
const uint32_t kVRegVideoFormatCh1 = 10401;
const uint32_t kVRegProgressivePicture = 10260;
const uint32_t kVRegSecondaryFormatSelect = 10021;
const uint32_t kRegGlobalControl2Num = 267;
const uint32_t kRegMultiRasterControl = 5956;
const uint32_t kRegMultiRasterStatus = 5959;
// Bit 16 alone, which is why each access to it passes a shift of 16. Mask and shift have to change
// together.
const uint32_t kMultiFormatMask = 0x10000;

// Both ranges are inclusive and depend on the numeric values of the format enum. Numbers 110 to
// 199 match neither this test nor the next one, so SetVideoFormat takes them down its non-quad
// branch. Renumbering or extending the enum means revisiting these bounds.
bool IsQuad4KFormat(uint32_t f) { return (f >= 80 && f <= 109) || (f >= 200 && f <= 307); }
bool IsQuadQuad8KFormat(uint32_t f) { return (f >= 350 && f <= 360) || (f >= 400 && f <= 414); }
}  // namespace

// Plain table lookup with no bounds check. Callers test IS_CHANNEL_INVALID first; a new caller
// must do the same or it indexes past the table.
uint32_t CKDR7Card::GlobalControlRegister(KDR7Channel channel)
{
    return gChannelToGlobalControlRegNum[channel];
}

// ---------------------------------------------------------------- multi-format

bool CKDR7Card::IsMultiFormatActive()
{
    // The yes-or-no form of the mode query. A device without the feature and a register read that
    // fails both answer false, which sends callers down the single-format path that works on
    // channel 1. Use GetMultiFormatMode where a failed read has to be told apart from "off".
    if (!KDR7DeviceCanDoMultiFormat(OpenedDeviceID()))
        return false;
    uint32_t on = 0;
    return ReadRegister(kRegGlobalControl2Num, on, kMultiFormatMask, 16) && on != 0;
}

// Changes only the mode flag. The per-channel format fields stay as they are, so once the mode is
// on each channel is read from whatever its own registers already hold.
bool CKDR7Card::SetMultiFormatMode(bool enable)
{
    if (!KDR7DeviceCanDoMultiFormat(GetDeviceID()))
        return false;
    return WriteRegister(kRegGlobalControl2Num, enable ? 1 : 0, kMultiFormatMask, 16);
}

// Returns success separately from the answer. On false, enabled is left as the caller had it,
// because the register is read into a local first.
bool CKDR7Card::GetMultiFormatMode(bool& enabled)
{
    if (!KDR7DeviceCanDoMultiFormat(OpenedDeviceID()))
        return false;
    uint32_t on = 0;
    if (!ReadRegister(kRegGlobalControl2Num, on, kMultiFormatMask, 16))
        return false;
    enabled = on != 0;
    return true;
}

// Any non-zero value in the low three bits of the status register counts as present. A failed read
// counts as absent, so the channel is then handled like an ordinary one.
bool CKDR7Card::HasMultiRasterWidget()
{
    if (!KDR7DeviceCanDoHDMIMultiView(OpenedDeviceID()))
        return false;
    uint32_t value = 0;
    return ReadRegister(kRegMultiRasterStatus, value, 0x7, 0) && value != 0;
}

// The widget is addressed by the channel value equal to the number of video channels: on a device
// with 4 of them, the value 4. Standard, geometry, rate and SMPTE 372 methods ask this before any
// range check or table lookup, because that value has its own control register rather than a
// global control register.
bool CKDR7Card::IsMultiRasterWidgetChannel(KDR7Channel channel)
{
    return HasMultiRasterWidget() && channel == KDR7DeviceGetNumVideoChannels(OpenedDeviceID());
}

// ---------------------------------------------------------------- format

bool CKDR7Card::SetVideoFormat(KDR7VideoFormat format, bool keepOffsets, bool, KDR7Channel channel)
{
    // Sampled once, before anything is written, and reused below to decide on the copy to all
    // channels and on the register write mode. With the mode off, whatever channel was asked for
    // becomes channel 1, whose registers then stand for the whole device.
    const bool multiFormat = IsMultiFormatActive();
    if (!multiFormat)
        channel = KDR7_CHANNEL1;
    const KDR7DeviceID id = GetDeviceID();

    int keptH = 0, keptV = 0;
    // Read before any format register is written, so these are the offsets in force under the old
    // format. With keepOffsets false the && stops at once and nothing is read. If either read
    // fails, neither offset is written back.
    const bool haveOffsets = keepOffsets && GetVideoHOffset(keptH, 0) && GetVideoVOffset(keptV, 0);

    // Runs ahead of every write, so a refused format leaves the device on its previous one. The
    // model is asked only about format numbers 200 to 271.
    if (format >= 200 && format <= 271 && !KDR7DeviceCanDoVideoFormat(id, format))
        return false;
    // refused: a channel beyond 8 would write a format word past the eight channels' own
    if (IS_CHANNEL_INVALID(channel))
        return false;

    KDR7Standard standard = GetKDR7StandardFromVideoFormat(format);
    // A segmented-frame picture is progressive but travels on an interlaced raster, so the three
    // progressive standards here are exchanged for their interlaced counterparts. SetStandard
    // reduces the result further: KDR7_STANDARD_2Kx1080i, for example, ends up in the register as
    // KDR7_STANDARD_1080.
    if (IsPSF(format)) {
        if (standard == KDR7_STANDARD_2Kx1080p)
            standard = KDR7_STANDARD_2Kx1080i;
        else if (standard == KDR7_STANDARD_3840x2160p)
            standard = KDR7_STANDARD_3840i;
        else if (standard == KDR7_STANDARD_4096x2160p)
            standard = KDR7_STANDARD_4096i;
    }
    const KDR7FrameGeometry geometry = GetKDR7FrameGeometryFromVideoFormat(format);
    const KDR7FrameRate rate = GetKDR7FrameRateFromVideoFormat(format);

    // Every step runs; the result says whether all of them took (a step that
    // failed is reported, never hidden behind true). Only a write-back whose
    // value could not be read is left out, and that counts as a failure.
    bool ok = true;
    ok &= SetStandard(standard, channel);
    // Has to come before the quad settings below: SetFrameGeometry measures the old frame size
    // through GetFrameGeometry, which takes the quad flags into account.
    ok &= SetFrameGeometry(geometry, keepOffsets, channel);
    ok &= SetFrameRate(rate, channel);
    ok &= SetSmpte372(IsVideoFormatB(format) ? 1 : 0, channel);
    // Keeps the exact format number next to the hardware fields. GetVideoFormat does not read it
    // back but works the format out from those fields, so this word and the registers have to be
    // written together.
    ok &= WriteRegister(kVRegVideoFormatCh1 + channel, format);

    if (IsQuad4KFormat(format)) {
        // The call stands on the left of || so that it runs on every model; the capability test
        // only excuses its failure on a device without 8K. Swapping the operands would skip the
        // call on such devices.
        ok &= SetQuadQuadFrameEnable(false, channel) || !KDR7DeviceCanDo8KVideo(id);
        bool squares = false;
        Get4kSquaresEnable(squares, channel);
        // Keeps the way the 4K picture is already divided: a channel in squares mode stays in
        // squares, and any other gets the plain quad frame.
        ok &= squares ? Set4kSquaresEnable(true, channel) : SetQuadFrameEnable(true, channel);
    } else if (IsQuadQuad8KFormat(format)) {
        bool squares = false;
        // An 8K question the device cannot answer falls back to the quad-quad frame. The explicit
        // reset matters when the getter fails, since its out value is then not relied on.
        if (!KDR7DeviceCanDo8KVideo(id) || !GetQuadQuadSquaresEnable(squares, channel))
            squares = false;
        ok &= squares ? SetQuadQuadSquaresEnable(true, channel) : SetQuadQuadFrameEnable(true, channel);
    } else {
        // Switching off a mode the model does not have is not a failure.
        const bool quadOff = SetQuadFrameEnable(false, channel);
        ok &= quadOff || !KDR7DeviceCanDo4KVideo(id);
        const bool quadQuadOff = SetQuadQuadFrameEnable(false, channel);
        ok &= quadQuadOff || !KDR7DeviceCanDo8KVideo(id);
        // With one format for the device, channel 1's registers are repeated on all eight
        // channels. This has to follow the setters above, because the copy takes its values from
        // the registers and not from the arguments.
        if (!multiFormat)
            ok &= CopyVideoFormat(channel, KDR7_CHANNEL1, KDR7_CHANNEL8);
    }

    // One word for the whole device, not one per channel, so the last format set on any channel
    // decides it. GetVideoFormat passes it to its lookup for every channel.
    ok &= SetProgressivePicture(IsProgressivePicture(format) ? 1 : 0);

    if (keepOffsets) {
        if (haveOffsets) {
            ok &= SetVideoHOffset(keptH, 0);
            ok &= SetVideoVOffset(keptV, 0);
        } else {
            ok = false;  // offsets that could not be read are not written back as zeros
        }
    } else if (!IS_OUTPUT_SPIGOT_INVALID(static_cast<uint16_t>(channel))) {
        // a channel without an output of its own has no timing word: skipped, not a failure
        ok &= WriteOutputTimingControl(0x08001000, static_cast<uint16_t>(channel));
    }

    // The quad settings above change what a frame occupies (a quadrant
    // geometry holds four times the frame): the cache follows the hardware.
    uint32_t size = 0, count = 0;
    // If the hardware gives no answer, the cache keeps what SetFrameGeometry left in it.
    if (GetFBSizeAndCountFromHW(&size, &count)) {
        mFrameBufferSize = size;
        mNumFrameBuffers = count;
    }

    if (KDR7DeviceCanDoMultiFormat(id) && !multiFormat) {
        // The initial value is only a placeholder: it is written nowhere, because the set below
        // runs only after a successful read.
        KDR7RegisterWriteMode mode = KDR7_REGWRITE_SYNCTOFRAME;
        if (GetRegisterWriteMode(mode, KDR7_CHANNEL1))
            ok &= SetRegisterWriteMode(mode, KDR7_CHANNEL1);
        else
            ok = false;  // safer: a mode that could not be read is not copied to every frame store as a guess
    }
    return ok;
}

bool CKDR7Card::SetVideoFormat(const KDR7ChannelSet& channels, KDR7VideoFormat format, bool keepOffsets)
{
    // Every channel is attempted even after one fails, and the result is true only if none did. An
    // empty set therefore returns true. With multi-format off, each pass collapses to channel 1
    // and programs the same registers again.
    unsigned failures = 0;
    for (KDR7Channel c : channels)
        if (!SetVideoFormat(format, keepOffsets, false, c))
            ++failures;
    return failures == 0;
}

bool CKDR7Card::GetVideoFormat(KDR7VideoFormat& format, KDR7Channel channel)
{
    // The multi-raster channel keeps its own value even with multi-format off, so that the getters
    // below can recognise it and divert to its control register. Every other channel becomes
    // channel 1.
    if (!IsMultiFormatActive() && !IsMultiRasterWidgetChannel(channel))
        channel = KDR7_CHANNEL1;
    // These starting values are what the lookup sees for a getter that fails before assigning
    // anything. The getters' own results are not checked; success or failure of this method is the
    // lookup's answer.
    KDR7Standard standard = KDR7_STANDARD_INVALID;
    KDR7FrameGeometry geometry = KDR7_FG_INVALID;
    KDR7FrameRate rate = KDR7_FRAMERATE_UNKNOWN;
    uint32_t smpte372 = 0, progressive = 0;
    GetStandard(standard, channel);
    GetFrameGeometry(geometry, channel);
    GetFrameRate(rate, channel);
    GetSmpte372(smpte372, channel);
    GetProgressivePicture(progressive);
    bool squares = false;
    // The division matters only for the two quad geometries. A device with 12G routing can use
    // either one and is asked; on the others a quad geometry is taken to mean squares.
    if (geometry == KDR7_FG_4x1920x1080 || geometry == KDR7_FG_4x2048x1080) {
        if (KDR7DeviceCanDo12gRouting(OpenedDeviceID()))
            Get4kSquaresEnable(squares, channel);
        else
            squares = true;
    }
    return KDR7DeviceGetVideoFormatFromState_Ex2(&format, rate, geometry, standard, smpte372, progressive != 0,
                                                 squares);
}

bool CKDR7Card::GetSupportedVideoFormats(KDR7VideoFormatSet& formats)
{
    return KDR7DeviceGetSupportedVideoFormats(GetDeviceID(), formats);
}

// ---------------------------------------------------------------- standard

bool CKDR7Card::SetStandard(KDR7Standard standard, KDR7Channel channel)
{
    // The widget's field is four bits wide and takes the standard as it is, without the reduction
    // to quarter size that ordinary channels go through.
    if (IsMultiRasterWidgetChannel(channel))
        return WriteRegister(kRegMultiRasterControl, standard, 0xF, 0);
    // Register 0 stays the target while multi-format is off, whatever the channel, and in that
    // case the channel is not validated either.
    uint32_t reg = 0;
    if (IsMultiFormatActive()) {
        if (IS_CHANNEL_INVALID(channel))
            return false;
        reg = GlobalControlRegister(channel);
    }
    // First of two reductions. An 8K standard is brought down one size here, and if the result is
    // one of the 4K cases in the switch it is brought down again. The register field has only
    // three bits (0x380, values 0 to 7); the larger size is carried by the quad and quad-quad
    // flags, which GetStandard uses to build it up again.
    if (standard == KDR7_STANDARD_7680 || standard == KDR7_STANDARD_8192)
        standard = GetQuarterSizedStandard(standard);
    switch (standard) {
    case KDR7_STANDARD_3840x2160p:
    case KDR7_STANDARD_4096x2160p:
    case KDR7_STANDARD_3840HFR:
    case KDR7_STANDARD_4096HFR:
    case KDR7_STANDARD_3840i:
    case KDR7_STANDARD_4096i:
        standard = GetQuarterSizedStandard(standard);
        break;
    default:
        break;
    }
    // This field does not keep the 2K width: KDR7_STANDARD_2Kx1080p is written as
    // KDR7_STANDARD_1080p and reads back as such. The width has to be taken from the frame
    // geometry.
    if (standard == KDR7_STANDARD_2Kx1080p)
        standard = KDR7_STANDARD_1080p;
    else if (standard == KDR7_STANDARD_2Kx1080i)
        standard = KDR7_STANDARD_1080;
    return WriteRegister(reg, standard, 0x380, 7);
}

bool CKDR7Card::GetStandard(KDR7Standard& standard, KDR7Channel channel)
{
    // The widget's value is returned as stored, with no quad scaling, matching the way SetStandard
    // writes it.
    if (IsMultiRasterWidgetChannel(channel)) {
        uint32_t v = 0;
        if (!ReadRegister(kRegMultiRasterControl, v, 0xF, 0))
            return false;
        standard = static_cast<KDR7Standard>(v);
        return true;
    }
    uint32_t reg = 0;
    if (!IsMultiFormatActive()) {
        // Register 0 goes with channel 1, so the quad flag read further down must come from
        // channel 1 too; otherwise the base standard and its multiplier could belong to different
        // channels.
        channel = KDR7_CHANNEL1;
    } else {
        if (IS_CHANNEL_INVALID(channel))
            return false;
        reg = GlobalControlRegister(channel);
    }
    uint32_t v = 0;
    if (!ReadRegister(reg, v, 0x380, 7))
        return false;
    standard = static_cast<KDR7Standard>(v);
    const KDR7DeviceID id = OpenedDeviceID();
    bool result = true;
    // Undoes the reduction made by SetStandard, one enlargement per flag: quad alone scales the
    // base standard once, quad and quad-quad together scale it twice. On a false return the out
    // value may already hold the base or the once-scaled standard, so callers must check the
    // result before using it.
    if (KDR7DeviceCanDo4KVideo(id)) {
        bool quad = false;
        if (!GetQuadFrameEnable(quad, channel))
            return false;
        if (quad)
            standard = Get4xSizedStandard(standard, false);
        if (KDR7DeviceCanDo8KVideo(id)) {
            bool quadQuad = false;
            result = GetQuadQuadFrameEnable(quadQuad, KDR7_CHANNEL1);
            if (result && quadQuad)
                standard = Get4xSizedStandard(standard, false);
        }
    }
    return result;
}

bool CKDR7Card::IsProgressiveStandard(bool& progressive, KDR7Channel channel)
{
    progressive = false;
    if (!IsMultiFormatActive())
        channel = KDR7_CHANNEL1;
    KDR7Standard standard = KDR7_STANDARD_INVALID;
    uint32_t smpte372 = 0;
    if (!GetStandard(standard, channel) || !GetSmpte372(smpte372, channel))
        return false;
    // The SMPTE 372 flag counts as progressive by itself, because level B formats such as
    // KDR7_FORMAT_1080p_6000_B run under the interlaced 1080 standard.
    progressive = standard == KDR7_STANDARD_720 || standard == KDR7_STANDARD_1080p || smpte372 != 0;
    return true;
}

bool CKDR7Card::IsSDStandard(bool& sd, KDR7Channel channel)
{
    sd = false;
    if (!IsMultiFormatActive())
        channel = KDR7_CHANNEL1;
    KDR7Standard standard = KDR7_STANDARD_INVALID;
    const bool ok = GetStandard(standard, channel);
    // A failed read gives sd as false along with a false result, so false alone does not prove
    // that the channel is HD.
    sd = ok && (standard == KDR7_STANDARD_525 || standard == KDR7_STANDARD_625);
    return ok;
}

// ---------------------------------------------------------------- geometry

bool CKDR7Card::SetFrameGeometry(KDR7FrameGeometry geometry, bool, KDR7Channel channel)
{
    // The widget's geometry is fixed: GetFrameGeometry reports KDR7_FG_4x1920x1080 for it and
    // there is no field to set.
    if (IsMultiRasterWidgetChannel(channel))
        return false;
    uint32_t reg = 0;
    if (IsMultiFormatActive()) {
        if (IS_CHANNEL_INVALID(channel))
            return false;
        reg = GlobalControlRegister(channel);
    } else {
        channel = KDR7_CHANNEL1;
    }
    KDR7FrameGeometry current = KDR7_FG_INVALID;
    KDR7FrameBufferFormat largest = KDR7_FBF_INVALID;
    // Both values are needed to work out the old frame size, so they are fetched before the
    // register changes. If either is unavailable, the method gives up with nothing written.
    if (!GetFrameGeometry(current, channel) || !GetLargestFrameBufferFormatInUse(largest))
        return false;
    const KDR7DeviceID id = GetDeviceID();
    KDR7FrameGeometry value = geometry;
    if (KDR7DeviceCanDo4KVideo(id)) {
        // The two tests are consecutive, not alternatives. An 8K geometry reduced by the first can
        // match the second and be reduced again, leaving a base geometry for the four-bit field
        // (0x78). The quad flags supply the missing factors on reading.
        if (value == KDR7_FG_4x3840x2160 || value == KDR7_FG_4x4096x2160)
            value = GetQuarterSizedGeometry(value);
        if (value == KDR7_FG_4x1920x1080 || value == KDR7_FG_4x2048x1080)
            value = GetQuarterSizedGeometry(value);
    }
    // Sizes are worked out from the full geometry that was asked for, not from the reduced value
    // written to the register; the reduced one would describe only a part of the frame.
    const uint32_t oldSize = KDR7DeviceGetFrameBufferSize(id, current, largest);
    const uint32_t newSize = KDR7DeviceGetFrameBufferSize(id, geometry, largest);
    const bool written = WriteRegister(reg, value, 0x78, 3);
    uint32_t size = 0, count = 0;
    const bool fromHardware = GetFBSizeAndCountFromHW(&size, &count);
    // The hardware's own answer wins. The computed size is used only when the hardware gives none,
    // the size really differs, and the device is able to change its buffer size.
    if (fromHardware) {
        mFrameBufferSize = size;
        mNumFrameBuffers = count;
    } else if (oldSize != newSize && KDR7DeviceCanChangeFrameBufferSize(id)) {
        mFrameBufferSize = newSize;
        mNumFrameBuffers = KDR7DeviceGetNumberFrameBuffers(id, geometry, largest);
    }
    return written;
}

bool CKDR7Card::GetFrameGeometry(KDR7FrameGeometry& geometry, KDR7Channel channel)
{
    geometry = KDR7_FG_INVALID;
    if (IsMultiRasterWidgetChannel(channel)) {
        geometry = KDR7_FG_4x1920x1080;
        return true;
    }
    uint32_t reg = 0;
    if (IsMultiFormatActive()) {
        if (IS_CHANNEL_INVALID(channel))
            return false;
        reg = GlobalControlRegister(channel);
    } else {
        channel = KDR7_CHANNEL1;
    }
    uint32_t v = 0;
    if (!ReadRegister(reg, v, 0x78, 3))
        return false;
    geometry = static_cast<KDR7FrameGeometry>(v);
    const KDR7DeviceID id = OpenedDeviceID();
    bool result = true;
    // Each flag adds one enlargement to the base geometry, in step with the reductions in
    // SetFrameGeometry. Devices with the 425 mux are included even without 4K support, and the 8K
    // test is independent of this one, unlike in GetStandard.
    if (KDR7DeviceCanDo4KVideo(id) || KDR7DeviceCanDo425Mux(id)) {
        bool quad = false;
        if (!GetQuadFrameEnable(quad, channel))
            return false;
        if (quad)
            geometry = Get4xSizedGeometry(geometry);
    }
    if (KDR7DeviceCanDo8KVideo(id)) {
        bool quadQuad = false;
        result = GetQuadQuadFrameEnable(quadQuad, KDR7_CHANNEL1);
        if (result && quadQuad)
            geometry = Get4xSizedGeometry(geometry);
    }
    return result;
}

// ---------------------------------------------------------------- rate

bool CKDR7Card::SetFrameRate(KDR7FrameRate rate, KDR7Channel channel)
{
    if (IsMultiRasterWidgetChannel(channel))
        return false;
    // The field holds four bits; a rate beyond them would program another rate.
    if (static_cast<uint32_t>(rate) > 15)
        return false;
    uint32_t reg = 0;
    if (IsMultiFormatActive()) {
        if (IS_CHANNEL_INVALID(channel))
            return false;
        reg = GlobalControlRegister(channel);
    }
    // The rate is split over two places: its low three bits in bits 0 to 2 and its fourth bit in
    // bit 22. Rate 9 (binary 1001) is written as 1 and 1. These are two separate writes, so if the
    // second fails the register is left with the new low bits and the old high bit.
    if (!WriteRegister(reg, rate & 0x7, 0x7, 0))
        return false;
    return WriteRegister(reg, (rate >> 3) & 1, 0x400000, 22);
}

bool CKDR7Card::GetFrameRate(KDR7FrameRate& rate, KDR7Channel channel)
{
    rate = KDR7_FRAMERATE_UNKNOWN;
    // The widget keeps its rate in bits 4 to 6 of the register whose bits 0 to 3 hold its
    // standard. Three bits reach no further than rate 7.
    if (IsMultiRasterWidgetChannel(channel)) {
        uint32_t v = 0;
        if (!ReadRegister(kRegMultiRasterControl, v, 0x70, 4))
            return false;
        rate = static_cast<KDR7FrameRate>(v);
        return true;
    }
    uint32_t reg = 0;
    if (IsMultiFormatActive()) {
        if (IS_CHANNEL_INVALID(channel))
            return false;
        reg = GlobalControlRegister(channel);
    }
    uint32_t low = 0, high = 0;
    if (!ReadRegister(reg, low, 0x7, 0))
        return false;
    if (!ReadRegister(reg, high, 0x400000, 22))
        return false;
    // Reverses the split in SetFrameRate: high 1 and low 1 give 8 + 1 = 9. Both parts are read
    // before rate is assigned, so a failed read leaves KDR7_FRAMERATE_UNKNOWN.
    rate = static_cast<KDR7FrameRate>((high << 3) | low);
    return true;
}

// ---------------------------------------------------------------- SMPTE 372, progressive picture

bool CKDR7Card::SetSmpte372(uint32_t value, KDR7Channel channel)
{
    // The widget has no such flag. Clearing it succeeds without a write, setting it is refused,
    // and GetSmpte372 reports 0 for it.
    if (IsMultiRasterWidgetChannel(channel))
        return value == 0;
    if (IsMultiFormatActive()) {
        if (IS_CHANNEL_INVALID(channel))
            return false;
        // Register, mask and shift each come from a table indexed by channel, so the three must be
        // taken for the same channel.
        return WriteRegister(gChannelToSmpte372RegisterNum[channel], value, gChannelToSmpte372Masks[channel], gChannelToSmpte372Shifts[channel]);
    }
    // One format for the device: channel 1's bit, whatever the channel.
    return WriteRegister(0, value, 0x8000, 15);
}

bool CKDR7Card::GetSmpte372(uint32_t& value, KDR7Channel channel)
{
    if (IsMultiRasterWidgetChannel(channel)) {
        value = 0;
        return true;
    }
    if (!IsMultiFormatActive())
        return ReadRegister(0, value, 0x8000, 15);  // channel 1's bit, whatever the channel
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return ReadRegister(gChannelToSmpte372RegisterNum[channel], value, gChannelToSmpte372Masks[channel], gChannelToSmpte372Shifts[channel]);
}

bool CKDR7Card::SetProgressivePicture(uint32_t value)
{
    return WriteRegister(kVRegProgressivePicture, value);
}

bool CKDR7Card::GetProgressivePicture(uint32_t& value)
{
    if (!ReadRegister(kVRegProgressivePicture, value)) {
        // Zeroed on failure so that GetVideoFormat, which ignores the result, goes on with "not
        // progressive".
        value = 0;
        return false;
    }
    return true;
}

bool CKDR7Card::SetSecondaryVideoFormat(KDR7VideoFormat format)
{
    return WriteRegister(kVRegSecondaryFormatSelect, format);
}

bool CKDR7Card::GetSecondaryVideoFormat(KDR7VideoFormat& format)
{
    uint32_t v = 0;
    if (!ReadRegister(kVRegSecondaryFormatSelect, v))
        return false;
    // Assigned only after a successful read; on failure the caller's value is untouched. The
    // stored number is cast without checking that it names a known format.
    format = static_cast<KDR7VideoFormat>(v);
    return true;
}

// ---------------------------------------------------------------- copy

bool CKDR7Card::CopyVideoFormat(KDR7Channel source, KDR7Channel first, KDR7Channel last)
{
    // Only the eight channels have registers: any other value is refused
    // before anything is read or written.
    if (IS_CHANNEL_INVALID(source) || IS_CHANNEL_INVALID(first) || IS_CHANNEL_INVALID(last))
        return false;
    // Quad flags are not among the fields copied. SetVideoFormat calls this only on its non-quad
    // branch, after asking for those flags to be switched off on the source channel.
    const uint32_t src = GlobalControlRegister(source);
    uint32_t standard = 0, rateLow = 0, rateHigh = 0, geometry = 0, smpte372 = 0, format = 0;
    // Everything is read before the first write, so a failed read leaves all targets unchanged.
    // The masks cover bits 0 to 9 and bit 22 of the global control register; the loop writes
    // through the same masks, and each target keeps its other bits.
    if (!ReadRegister(src, standard, 0x380, 7) || !ReadRegister(src, rateLow, 0x7, 0) ||
        !ReadRegister(src, rateHigh, 0x400000, 22) || !ReadRegister(src, geometry, 0x78, 3) ||
        !ReadRegister(gChannelToSmpte372RegisterNum[source], smpte372, gChannelToSmpte372Masks[source], gChannelToSmpte372Shifts[source]) ||
        !ReadRegister(kVRegVideoFormatCh1 + source, format))
        return false;
    // The range is inclusive and may contain the source, which just gets its own values back. If
    // first is greater than last, nothing is written and the result is true. A failure ends the
    // copy after that channel's six writes were tried, and channels already done keep the new
    // format.
    for (uint32_t c = first; c <= last; ++c) {
        const uint32_t reg = gChannelToGlobalControlRegNum[c];
        bool ok = WriteRegister(reg, standard, 0x380, 7);
        ok &= WriteRegister(reg, rateLow, 0x7, 0);
        ok &= WriteRegister(reg, rateHigh, 0x400000, 22);
        ok &= WriteRegister(reg, geometry, 0x78, 3);
        ok &= WriteRegister(gChannelToSmpte372RegisterNum[c], smpte372, gChannelToSmpte372Masks[c], gChannelToSmpte372Shifts[c]);
        ok &= WriteRegister(kVRegVideoFormatCh1 + c, format);
        if (!ok)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- input-status conversion

KDR7VideoFormat CKDR7Card::GetKDR7VideoFormat(KDR7FrameRate rate, uint8_t geometryCode, bool progressiveTransport,
                                              bool levelB, bool progressive)
{
    const KDR7Standard standard = GetKDR7StandardFromScanGeometry(geometryCode, progressiveTransport);
    // Passes true for squareDivision, so 4K input is reported as four quadrants:
    // KDR7_STANDARD_3840x2160p at KDR7_FRAMERATE_6000 gives KDR7_FORMAT_4x1920x1080p_6000, not
    // KDR7_FORMAT_3840x2160p_6000.
    return GetKDR7VideoFormat(rate, standard, levelB, geometryCode, progressive, true);
}

KDR7VideoFormat CKDR7Card::GetKDR7VideoFormat(KDR7FrameRate rate, KDR7Standard standard, bool levelB,
                                              uint8_t geometryCode, bool progressive, bool squareDivision)
{
    // Geometry code 8 selects the 2K-wide format wherever a rate exists in both widths; any other
    // code selects the 1920-wide one.
    const bool twoK = geometryCode == 8;
    auto pick = [twoK](KDR7VideoFormat k2, KDR7VideoFormat hd) { return twoK ? k2 : hd; };
    auto sq = [squareDivision](KDR7VideoFormat quadrants, KDR7VideoFormat single) {
        return squareDivision ? quadrants : single;
    };
    switch (standard) {
    case KDR7_STANDARD_1080:
    case KDR7_STANDARD_2Kx1080i:
        switch (rate) {
        // Here rate counts frames while the interlaced names count fields, so 30 frames gives
        // KDR7_FORMAT_1080i_6000. Level B carries twice the frame rate, hence
        // KDR7_FORMAT_1080p_6000_B for the same 30. levelB is looked at only when progressive is
        // set.
        case KDR7_FRAMERATE_3000:
            return !progressive ? KDR7_FORMAT_1080i_6000
                                : levelB ? KDR7_FORMAT_1080p_6000_B : KDR7_FORMAT_1080psf_3000_2;
        case KDR7_FRAMERATE_2997:
            return !progressive ? KDR7_FORMAT_1080i_5994
                                : levelB ? KDR7_FORMAT_1080p_5994_B : KDR7_FORMAT_1080psf_2997_2;
        case KDR7_FRAMERATE_2500:
            // Tested first, so at this rate a 2K geometry decides the format whatever progressive
            // and levelB say.
            if (twoK)
                return KDR7_FORMAT_1080psf_2K_2500;
            return !progressive ? KDR7_FORMAT_1080i_5000
                                : levelB ? KDR7_FORMAT_1080p_5000_B : KDR7_FORMAT_1080psf_2500_2;
        case KDR7_FRAMERATE_2400:
            // Level B doubles 24 to 48, and a 48 format is listed only in 2K width, so a 1920-wide
            // signal gives KDR7_FORMAT_UNKNOWN. Without level B the answer is segmented-frame, and
            // progressive is not consulted.
            if (levelB)
                return twoK ? KDR7_FORMAT_1080p_2K_4800_B : KDR7_FORMAT_UNKNOWN;
            return pick(KDR7_FORMAT_1080psf_2K_2400, KDR7_FORMAT_1080psf_2400);
        case KDR7_FRAMERATE_2398:
            if (levelB)
                return twoK ? KDR7_FORMAT_1080p_2K_4795_B : KDR7_FORMAT_UNKNOWN;
            return pick(KDR7_FORMAT_1080psf_2K_2398, KDR7_FORMAT_1080psf_2398);
        default:
            return KDR7_FORMAT_UNKNOWN;
        }
    case KDR7_STANDARD_720:
        switch (rate) {
        case KDR7_FRAMERATE_6000: return KDR7_FORMAT_720p_6000;
        case KDR7_FRAMERATE_5994: return KDR7_FORMAT_720p_5994;
        case KDR7_FRAMERATE_2398: return KDR7_FORMAT_720p_2398;
        case KDR7_FRAMERATE_5000: return KDR7_FORMAT_720p_5000;
        default: return KDR7_FORMAT_UNKNOWN;
        }
    case KDR7_STANDARD_525:
        switch (rate) {
        // Only this rate has both an interlaced and a segmented-frame variant; the other two 525
        // rates ignore progressive.
        case KDR7_FRAMERATE_2997: return progressive ? KDR7_FORMAT_525psf_2997 : KDR7_FORMAT_525_5994;
        case KDR7_FRAMERATE_2400: return KDR7_FORMAT_525_2400;
        case KDR7_FRAMERATE_2398: return KDR7_FORMAT_525_2398;
        default: return KDR7_FORMAT_UNKNOWN;
        }
    case KDR7_STANDARD_625:
        if (rate == KDR7_FRAMERATE_2500)
            return progressive ? KDR7_FORMAT_625psf_2500 : KDR7_FORMAT_625_5000;
        return KDR7_FORMAT_UNKNOWN;
    case KDR7_STANDARD_1080p:
    case KDR7_STANDARD_2Kx1080p:
        switch (rate) {
        case KDR7_FRAMERATE_6000: return pick(KDR7_FORMAT_1080p_2K_6000_A, KDR7_FORMAT_1080p_6000_A);
        case KDR7_FRAMERATE_5994: return pick(KDR7_FORMAT_1080p_2K_5994_A, KDR7_FORMAT_1080p_5994_A);
        case KDR7_FRAMERATE_3000: return pick(KDR7_FORMAT_1080p_2K_3000, KDR7_FORMAT_1080p_3000);
        case KDR7_FRAMERATE_2997: return pick(KDR7_FORMAT_1080p_2K_2997, KDR7_FORMAT_1080p_2997);
        case KDR7_FRAMERATE_2500: return pick(KDR7_FORMAT_1080p_2K_2500, KDR7_FORMAT_1080p_2500);
        case KDR7_FRAMERATE_2400: return pick(KDR7_FORMAT_1080p_2K_2400, KDR7_FORMAT_1080p_2400);
        case KDR7_FRAMERATE_2398: return pick(KDR7_FORMAT_1080p_2K_2398, KDR7_FORMAT_1080p_2398);
        case KDR7_FRAMERATE_5000: return pick(KDR7_FORMAT_1080p_2K_5000_A, KDR7_FORMAT_1080p_5000_A);
        // The 48 and 47.95 rates are offered in 2K width only, so the geometry code is not
        // consulted.
        case KDR7_FRAMERATE_4800: return KDR7_FORMAT_1080p_2K_4800_A;
        case KDR7_FRAMERATE_4795: return KDR7_FORMAT_1080p_2K_4795_A;
        case KDR7_FRAMERATE_12000: return KDR7_FORMAT_4x2048x1080p_12000;
        case KDR7_FRAMERATE_11988: return KDR7_FORMAT_4x2048x1080p_11988;
        default: return KDR7_FORMAT_UNKNOWN;
        }
    case KDR7_STANDARD_2K:
        switch (rate) {
        case KDR7_FRAMERATE_2500: return KDR7_FORMAT_2K_2500;
        case KDR7_FRAMERATE_2400: return KDR7_FORMAT_2K_2400;
        case KDR7_FRAMERATE_2398: return KDR7_FORMAT_2K_2398;
        case KDR7_FRAMERATE_1500: return KDR7_FORMAT_2K_1500;
        case KDR7_FRAMERATE_1498: return KDR7_FORMAT_2K_1498;
        default: return KDR7_FORMAT_UNKNOWN;
        }
    case KDR7_STANDARD_3840x2160p:
        switch (rate) {
        case KDR7_FRAMERATE_6000: return sq(KDR7_FORMAT_4x1920x1080p_6000, KDR7_FORMAT_3840x2160p_6000);
        case KDR7_FRAMERATE_5994: return sq(KDR7_FORMAT_4x1920x1080p_5994, KDR7_FORMAT_3840x2160p_5994);
        case KDR7_FRAMERATE_3000: return sq(KDR7_FORMAT_4x1920x1080p_3000, KDR7_FORMAT_3840x2160p_3000);
        case KDR7_FRAMERATE_2997: return sq(KDR7_FORMAT_4x1920x1080p_2997, KDR7_FORMAT_3840x2160p_2997);
        case KDR7_FRAMERATE_2500: return sq(KDR7_FORMAT_4x1920x1080p_2500, KDR7_FORMAT_3840x2160p_2500);
        case KDR7_FRAMERATE_2400: return sq(KDR7_FORMAT_4x1920x1080p_2400, KDR7_FORMAT_3840x2160p_2400);
        case KDR7_FRAMERATE_2398: return sq(KDR7_FORMAT_4x1920x1080p_2398, KDR7_FORMAT_3840x2160p_2398);
        case KDR7_FRAMERATE_5000: return sq(KDR7_FORMAT_4x1920x1080p_5000, KDR7_FORMAT_3840x2160p_5000);
        default: return KDR7_FORMAT_UNKNOWN;
        }
    case KDR7_STANDARD_4096x2160p:
        switch (rate) {
        case KDR7_FRAMERATE_6000: return sq(KDR7_FORMAT_4x2048x1080p_6000, KDR7_FORMAT_4096x2160p_6000);
        case KDR7_FRAMERATE_5994: return sq(KDR7_FORMAT_4x2048x1080p_5994, KDR7_FORMAT_4096x2160p_5994);
        case KDR7_FRAMERATE_3000: return sq(KDR7_FORMAT_4x2048x1080p_3000, KDR7_FORMAT_4096x2160p_3000);
        case KDR7_FRAMERATE_2997: return sq(KDR7_FORMAT_4x2048x1080p_2997, KDR7_FORMAT_4096x2160p_2997);
        case KDR7_FRAMERATE_2500: return sq(KDR7_FORMAT_4x2048x1080p_2500, KDR7_FORMAT_4096x2160p_2500);
        case KDR7_FRAMERATE_2400: return sq(KDR7_FORMAT_4x2048x1080p_2400, KDR7_FORMAT_4096x2160p_2400);
        case KDR7_FRAMERATE_2398: return sq(KDR7_FORMAT_4x2048x1080p_2398, KDR7_FORMAT_4096x2160p_2398);
        case KDR7_FRAMERATE_5000: return sq(KDR7_FORMAT_4x2048x1080p_5000, KDR7_FORMAT_4096x2160p_5000);
        // 48 and 47.95 are listed for the 4096-wide standard but not for the 3840-wide one, where
        // they give KDR7_FORMAT_UNKNOWN.
        case KDR7_FRAMERATE_4800: return sq(KDR7_FORMAT_4x2048x1080p_4800, KDR7_FORMAT_4096x2160p_4800);
        case KDR7_FRAMERATE_4795: return sq(KDR7_FORMAT_4x2048x1080p_4795, KDR7_FORMAT_4096x2160p_4795);
        default: return KDR7_FORMAT_UNKNOWN;
        }
    // The interlaced 4K standards return segmented-frame formats without looking at progressive,
    // and they stop at 30 frames; faster rates are unknown here.
    case KDR7_STANDARD_3840i:
        switch (rate) {
        case KDR7_FRAMERATE_3000: return sq(KDR7_FORMAT_4x1920x1080psf_3000, KDR7_FORMAT_3840x2160psf_3000);
        case KDR7_FRAMERATE_2997: return sq(KDR7_FORMAT_4x1920x1080psf_2997, KDR7_FORMAT_3840x2160psf_2997);
        case KDR7_FRAMERATE_2500: return sq(KDR7_FORMAT_4x1920x1080psf_2500, KDR7_FORMAT_3840x2160psf_2500);
        case KDR7_FRAMERATE_2400: return sq(KDR7_FORMAT_4x1920x1080psf_2400, KDR7_FORMAT_3840x2160psf_2400);
        case KDR7_FRAMERATE_2398: return sq(KDR7_FORMAT_4x1920x1080psf_2398, KDR7_FORMAT_3840x2160psf_2398);
        default: return KDR7_FORMAT_UNKNOWN;
        }
    case KDR7_STANDARD_4096i:
        switch (rate) {
        case KDR7_FRAMERATE_3000: return sq(KDR7_FORMAT_4x2048x1080psf_3000, KDR7_FORMAT_4096x2160psf_3000);
        case KDR7_FRAMERATE_2997: return sq(KDR7_FORMAT_4x2048x1080psf_2997, KDR7_FORMAT_4096x2160psf_2997);
        case KDR7_FRAMERATE_2500: return sq(KDR7_FORMAT_4x2048x1080psf_2500, KDR7_FORMAT_4096x2160psf_2500);
        case KDR7_FRAMERATE_2400: return sq(KDR7_FORMAT_4x2048x1080psf_2400, KDR7_FORMAT_4096x2160psf_2400);
        case KDR7_FRAMERATE_2398: return sq(KDR7_FORMAT_4x2048x1080psf_2398, KDR7_FORMAT_4096x2160psf_2398);
        default: return KDR7_FORMAT_UNKNOWN;
        }
    // The 8K formats have a single variant each, named as four 4K quadrants, so squareDivision has
    // no effect from here on.
    case KDR7_STANDARD_7680:
        switch (rate) {
        case KDR7_FRAMERATE_6000: return KDR7_FORMAT_4x3840x2160p_6000;
        case KDR7_FRAMERATE_5994: return KDR7_FORMAT_4x3840x2160p_5994;
        case KDR7_FRAMERATE_3000: return KDR7_FORMAT_4x3840x2160p_3000;
        case KDR7_FRAMERATE_2997: return KDR7_FORMAT_4x3840x2160p_2997;
        case KDR7_FRAMERATE_2500: return KDR7_FORMAT_4x3840x2160p_2500;
        case KDR7_FRAMERATE_2400: return KDR7_FORMAT_4x3840x2160p_2400;
        case KDR7_FRAMERATE_2398: return KDR7_FORMAT_4x3840x2160p_2398;
        case KDR7_FRAMERATE_5000: return KDR7_FORMAT_4x3840x2160p_5000;
        default: return KDR7_FORMAT_UNKNOWN;
        }
    case KDR7_STANDARD_8192:
        switch (rate) {
        case KDR7_FRAMERATE_6000: return KDR7_FORMAT_4x4096x2160p_6000;
        case KDR7_FRAMERATE_5994: return KDR7_FORMAT_4x4096x2160p_5994;
        case KDR7_FRAMERATE_3000: return KDR7_FORMAT_4x4096x2160p_3000;
        case KDR7_FRAMERATE_2997: return KDR7_FORMAT_4x4096x2160p_2997;
        case KDR7_FRAMERATE_2500: return KDR7_FORMAT_4x4096x2160p_2500;
        case KDR7_FRAMERATE_2400: return KDR7_FORMAT_4x4096x2160p_2400;
        case KDR7_FRAMERATE_2398: return KDR7_FORMAT_4x4096x2160p_2398;
        case KDR7_FRAMERATE_5000: return KDR7_FORMAT_4x4096x2160p_5000;
        case KDR7_FRAMERATE_4800: return KDR7_FORMAT_4x4096x2160p_4800;
        case KDR7_FRAMERATE_4795: return KDR7_FORMAT_4x4096x2160p_4795;
        default: return KDR7_FORMAT_UNKNOWN;
        }
    // Standards without a case of their own, the two HFR ones among them, have no format here.
    default:
        return KDR7_FORMAT_UNKNOWN;
    }
}
