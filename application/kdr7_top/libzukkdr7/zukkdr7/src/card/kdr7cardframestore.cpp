// Frame stores: direction, pixel format, enable state, frame numbers, layout
// bits, register write mode, and the device-wide frame-buffer size and count.
#include "kdr7card.h"
#include "kdr7cardregtables.h"

#include <cinttypes>
#include <cstdio>

#include "kdr7enumstrings.h"
#include "system/zukdebug.h"

namespace {
const uint32_t kRegCh1ControlNum = 1;
const uint32_t kFrameSizeMask = 0x300000;
const uint32_t kSizeSetBySWMask = 0x20000000;
const uint32_t kRegMultiRasterControl = 5956;
}  // namespace

uint32_t CKDR7Card::ChannelControlRegister(KDR7Channel channel)
{
    return gChannelToControlRegNum[channel];
}

// ---------------------------------------------------------------- mode

bool CKDR7Card::SetMode(KDR7Channel channel, KDR7Mode mode, bool)
{
    if (IsMultiRasterWidgetChannel(channel))
        return mode == KDR7_MODE_CAPTURE;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return WriteRegister(gChannelToControlRegNum[channel], mode, 0x1, 0);
}

bool CKDR7Card::SetMode(const KDR7ChannelSet& channels, KDR7Mode mode)
{
    unsigned failures = 0;
    for (KDR7Channel c : channels)
        if (!SetMode(c, mode, false))
            ++failures;
    return failures == 0;
}

bool CKDR7Card::GetMode(KDR7Channel channel, KDR7Mode& mode)
{
    if (IsMultiRasterWidgetChannel(channel)) {
        mode = KDR7_MODE_CAPTURE;
        return true;
    }
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(gChannelToControlRegNum[channel], v, 0x1, 0))
        return false;
    mode = static_cast<KDR7Mode>(v);
    return true;
}

// ---------------------------------------------------------------- pixel format

bool CKDR7Card::GetFrameBufferFormat(KDR7Channel channel, KDR7FrameBufferFormat& format)
{
    if (IsMultiRasterWidgetChannel(channel)) {
        format = KDR7_FBF_8BIT_YCBCR;
        return true;
    }
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t low = 0, high = 0;
    const bool a = ReadRegister(gChannelToControlRegNum[channel], low, 0x1E, 1);
    const bool b = ReadRegister(gChannelToControlRegNum[channel], high, 0x40, 6);
    if (!a || !b)
        return false;
    format = static_cast<KDR7FrameBufferFormat>((high << 4) | low);
    return true;
}

bool CKDR7Card::SetFrameBufferFormat(KDR7Channel channel, KDR7FrameBufferFormat format, bool,
                                     KDR7VPIDTransferCharacteristics transfer, KDR7VPIDColorimetry colorimetry,
                                     KDR7VPIDLuminance luminance)
{
    if (IsMultiRasterWidgetChannel(channel))
        return format == KDR7_FBF_8BIT_YCBCR;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    KDR7FrameGeometry previousGeometry = KDR7_FG_INVALID;
    KDR7FrameBufferFormat previous = KDR7_FBF_INVALID;
    if (!GetFrameGeometry(previousGeometry, KDR7_CHANNEL1) || !GetFrameBufferFormat(channel, previous))
        return false;

    const uint32_t reg = gChannelToControlRegNum[channel];
    bool written = WriteRegister(reg, format & 0xF, 0x1E, 1);
    if (written)
        written = WriteRegister(reg, (format >> 4) & 1, 0x40, 6);

    // The cache follows what the hardware holds now, whatever the writes did.
    uint32_t size = 0, count = 0;
    if (GetFBSizeAndCountFromHW(&size, &count)) {
        mFrameBufferSize = size;
        mNumFrameBuffers = count;
    } else {
        // Sized by the model's needs: for the format the channel holds now.
        KDR7FrameBufferFormat held = written ? format : previous;
        GetFrameBufferFormat(channel, held);
        if (IsBufferSizeChangeRequired(channel, previousGeometry, previous, held)) {
            const KDR7DeviceID id = GetDeviceID();
            mFrameBufferSize = KDR7DeviceGetFrameBufferSize(id, previousGeometry, held);
            mNumFrameBuffers = KDR7DeviceGetNumberFrameBuffers(id, previousGeometry, held);
        }
    }

    const std::string prefix = CardPrefix("SetFrameBufferFormat") + "'" + GetDisplayName();
    const std::string number = std::to_string(channel + 1);
    if (written && format != previous) {
        char sizeText[16];
        std::snprintf(sizeText, sizeof(sizeText), "%08X", mFrameBufferSize);
        ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, ZUK_DebugSeverity_Info, "kdr7register", __LINE__,
                         prefix + "': Channel " + number + " FBF changed from " +
                             KDR7FrameBufferFormatToString(previous, false) + " to " +
                             KDR7FrameBufferFormatToString(format, false) + " (FBSize=0x" + sizeText +
                             " numFBs=" + std::to_string(mNumFrameBuffers) + ")");
    } else if (!written) {
        ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, ZUK_DebugSeverity_Error, "kdr7register", __LINE__,
                         prefix + "': Failed to change channel " + number + " FBF from " +
                             KDR7FrameBufferFormatToString(previous, false) + " to " +
                             KDR7FrameBufferFormatToString(format, false));
    }

    // The descriptors are written after a failed format write too; a
    // descriptor that could not be written fails the call rather than being
    // reported as set.
    bool descriptors = SetVPIDTransferCharacteristics(transfer, channel);
    descriptors &= SetVPIDColorimetry(colorimetry, channel);
    descriptors &= SetVPIDLuminance(luminance, channel);
    return written && descriptors;
}

bool CKDR7Card::SetFrameBufferFormat(const KDR7ChannelSet& channels, KDR7FrameBufferFormat format, bool flag,
                                     KDR7VPIDTransferCharacteristics transfer, KDR7VPIDColorimetry colorimetry,
                                     KDR7VPIDLuminance luminance)
{
    unsigned failures = 0;
    for (KDR7Channel c : channels)
        if (!SetFrameBufferFormat(c, format, flag, transfer, colorimetry, luminance))
            ++failures;
    return failures == 0;
}

bool CKDR7Card::GetFrameInfo(KDR7Channel channel, KDR7FrameGeometry& geometry, KDR7FrameBufferFormat& format)
{
    if (!GetFrameGeometry(geometry, KDR7_CHANNEL1))
        return false;
    return GetFrameBufferFormat(channel, format);
}

bool CKDR7Card::GetLargestFrameBufferFormatInUse(KDR7FrameBufferFormat& format)
{
    KDR7FrameBufferFormat first = KDR7_FBF_INVALID;
    if (!GetFrameBufferFormat(KDR7_CHANNEL1, first))
        return false;
    const KDR7DeviceID id = GetDeviceID();
    KDR7FrameBufferFormat second = KDR7_FBF_8BIT_YCBCR;
    if (!GetFrameBufferFormat(KDR7_CHANNEL2, second)) {
        if (KDR7DeviceGetNumVideoChannels(id) >= 2)
            return false;
        second = KDR7_FBF_8BIT_YCBCR;
    }
    KDR7FrameGeometry geometry = KDR7_FG_INVALID;
    if (!GetFrameGeometry(geometry, KDR7_CHANNEL1))
        return false;
    format = KDR7DeviceGetFrameBufferSize(id, geometry, second) > KDR7DeviceGetFrameBufferSize(id, geometry, first)
                 ? second
                 : first;
    return true;
}

// ---------------------------------------------------------------- frame-buffer size

bool CKDR7Card::IsBufferSizeSetBySW()
{
    if (!KDR7DeviceSoftwareCanChangeFrameBufferSize(GetDeviceID()))
        return false;
    uint32_t bit = 0;
    return ReadRegister(kRegCh1ControlNum, bit, kSizeSetBySWMask, 29) && bit != 0;
}

bool CKDR7Card::IsBufferSizeChangeRequired(KDR7Channel, KDR7FrameGeometry current, KDR7FrameGeometry next,
                                           KDR7FrameBufferFormat format)
{
    const KDR7DeviceID id = GetDeviceID();
    return KDR7DeviceGetFrameBufferSize(id, current, format) != KDR7DeviceGetFrameBufferSize(id, next, format) &&
           KDR7DeviceCanChangeFrameBufferSize(id) && !IsBufferSizeSetBySW();
}

bool CKDR7Card::IsBufferSizeChangeRequired(KDR7Channel, KDR7FrameGeometry geometry, KDR7FrameBufferFormat current,
                                           KDR7FrameBufferFormat next)
{
    const KDR7DeviceID id = GetDeviceID();
    return KDR7DeviceGetFrameBufferSize(id, geometry, current) != KDR7DeviceGetFrameBufferSize(id, geometry, next) &&
           KDR7DeviceCanChangeFrameBufferSize(id) && !IsBufferSizeSetBySW();
}

bool CKDR7Card::GetFBSizeAndCountFromHW(uint32_t* size, uint32_t* count)
{
    if (!IsBufferSizeSetBySW())
        return false;
    uint32_t word = 0;
    if (!ReadRegister(kRegCh1ControlNum, word))
        return false;
    const uint32_t n = KDR7DeviceGetNumberFrameBuffers(GetDeviceID());
    uint32_t bytes = 0, frames = 0;
    switch ((word & kFrameSizeMask) >> 20) {
    case 0: bytes = 0x200000; frames = 4 * n; break;
    case 1: bytes = 0x400000; frames = 2 * n; break;
    case 2: bytes = 0x800000; frames = n; break;
    default: bytes = 0x1000000; frames = n / 2; break;
    }
    KDR7FrameGeometry geometry = KDR7_FG_INVALID;
    GetFrameGeometry(geometry, KDR7_CHANNEL1);
    if (geometry == KDR7_FG_4x1920x1080 || geometry == KDR7_FG_4x2048x1080) {
        bytes *= 4;
        frames /= 4;
    }
    if (size)
        *size = bytes;
    if (count)
        *count = frames;
    return true;
}

bool CKDR7Card::SetFrameBufferSize(KDR7Framesize size)
{
    if (!KDR7DeviceSoftwareCanChangeFrameBufferSize(GetDeviceID()))
        return false;
    if (static_cast<uint32_t>(size) > 3)
        return false;
    // One masked write of the size code and the "set by software" bit: the
    // rest of channel 1's control register is never rewritten from here.
    const uint32_t bits = (static_cast<uint32_t>(size) << 20) | kSizeSetBySWMask;
    if (!WriteRegister(kRegCh1ControlNum, bits, kFrameSizeMask | kSizeSetBySWMask, 0))
        return false;
    return GetFBSizeAndCountFromHW(&mFrameBufferSize, &mNumFrameBuffers);
}

bool CKDR7Card::SetFrameBufferSize(KDR7Channel channel, KDR7Framesize size)
{
    if (IS_CHANNEL_INVALID(channel) || static_cast<uint32_t>(size) > 3)
        return false;
    return WriteRegister(kRegCh1ControlNum, size, kFrameSizeMask, 20);
}

bool CKDR7Card::GetFrameBufferSize(KDR7Channel channel, KDR7Framesize& size)
{
    size = KDR7_FRAMESIZE_INVALID;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kRegCh1ControlNum, v, kFrameSizeMask, 20))
        return false;
    size = static_cast<KDR7Framesize>(v);
    return true;
}

// ---------------------------------------------------------------- layout bits

namespace {
template <typename T>
bool ReadField(CKDR7Card& card, KDR7Channel channel, uint32_t mask, uint32_t shift, T& out)
{
    if (card.IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!card.ReadRegister(gChannelToControlRegNum[channel], v, mask, shift))
        return false;
    out = static_cast<T>(v);
    return true;
}

bool WriteField(CKDR7Card& card, KDR7Channel channel, uint32_t value, uint32_t mask, uint32_t shift)
{
    if (card.IS_CHANNEL_INVALID(channel))
        return false;
    return card.WriteRegister(gChannelToControlRegNum[channel], value, mask, shift);
}
}  // namespace

bool CKDR7Card::SetFrameBufferOrientation(KDR7Channel channel, KDR7VideoFrameBufferOrientation value)
{
    if (IsMultiRasterWidgetChannel(channel))
        return value == 0;
    return WriteField(*this, channel, value, 0x400, 10);
}

bool CKDR7Card::GetFrameBufferOrientation(KDR7Channel channel, KDR7VideoFrameBufferOrientation& value)
{
    if (IsMultiRasterWidgetChannel(channel)) {
        value = KDR7_FRAMEBUFFER_ORIENTATION_TOPDOWN;
        return true;
    }
    return ReadField(*this, channel, 0x400, 10, value);
}

bool CKDR7Card::SetFrameBufferQuarterSizeMode(KDR7Channel channel, KDR7QuarterSizeExpandMode mode)
{
    return WriteField(*this, channel, mode, 0x800, 11);
}

bool CKDR7Card::GetFrameBufferQuarterSizeMode(KDR7Channel channel, KDR7QuarterSizeExpandMode& mode)
{
    return ReadField(*this, channel, 0x800, 11, mode);
}

bool CKDR7Card::SetEncodeAsPSF(KDR7Channel channel, KDR7EncodeAsPSF mode)
{
    return WriteField(*this, channel, mode, 0x40000, 18);
}

bool CKDR7Card::GetEncodeAsPSF(KDR7Channel channel, KDR7EncodeAsPSF& mode)
{
    return ReadField(*this, channel, 0x40000, 18, mode);
}

bool CKDR7Card::SetFrameBufferQuality(KDR7Channel channel, KDR7FrameBufferQuality quality)
{
    if (!WriteField(*this, channel, quality & 1, 0x20000, 17))
        return false;
    return WriteField(*this, channel, (quality >> 1) & 3, 0x6000000, 25);
}

bool CKDR7Card::GetFrameBufferQuality(KDR7Channel channel, KDR7FrameBufferQuality& quality)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    quality = KDR7_FBQUALITY_INVALID;
    uint32_t low = 0, high = 0;
    if (!ReadField(*this, channel, 0x20000, 17, low) || !ReadField(*this, channel, 0x6000000, 25, high))
        return false;
    quality = static_cast<KDR7FrameBufferQuality>((high << 1) + low);
    return true;
}

// ---------------------------------------------------------------- enable state

bool CKDR7Card::EnableChannel(KDR7Channel channel)
{
    if (IsMultiRasterWidgetChannel(channel))
        return SetMultiRasterBypassEnable(true);
    return WriteField(*this, channel, 0, 0x80, 7);
}

bool CKDR7Card::DisableChannel(KDR7Channel channel)
{
    if (IsMultiRasterWidgetChannel(channel))
        return SetMultiRasterBypassEnable(false);
    return WriteField(*this, channel, 1, 0x80, 7);
}

bool CKDR7Card::IsChannelEnabled(KDR7Channel channel, bool& enabled)
{
    if (IsMultiRasterWidgetChannel(channel))
        return GetMultiRasterBypassEnable(enabled);
    uint32_t disabled = 0;
    if (!ReadField(*this, channel, 0x80, 7, disabled))
        return false;
    enabled = disabled == 0;
    return true;
}

bool CKDR7Card::EnableChannels(const KDR7ChannelSet& channels, bool disableOthers)
{
    unsigned failures = 0;
    for (uint32_t c = 0; c < KDR7DeviceGetNumFrameStores(GetDeviceID()); ++c) {
        const KDR7Channel ch = static_cast<KDR7Channel>(c);
        if (channels.count(ch)) {
            if (!EnableChannel(ch))
                ++failures;
        } else if (disableOthers) {
            DisableChannel(ch);
        }
    }
    return failures == 0;
}

bool CKDR7Card::DisableChannels(const KDR7ChannelSet& channels)
{
    unsigned failures = 0;
    for (KDR7Channel c : channels)
        if (!DisableChannel(c))
            ++failures;
    return failures == 0;
}

bool CKDR7Card::GetEnabledChannels(KDR7ChannelSet& channels)
{
    channels.clear();
    unsigned failures = 0;
    for (uint32_t c = 0; c < KDR7DeviceGetNumFrameStores(GetDeviceID()); ++c) {
        bool enabled = false;
        if (!IsChannelEnabled(static_cast<KDR7Channel>(c), enabled))
            ++failures;
        else if (enabled)
            channels.insert(static_cast<KDR7Channel>(c));
    }
    return failures == 0;
}

bool CKDR7Card::GetDisabledChannels(KDR7ChannelSet& channels)
{
    channels.clear();
    unsigned failures = 0;
    for (uint32_t c = 0; c < KDR7DeviceGetNumFrameStores(GetDeviceID()); ++c) {
        bool enabled = false;
        if (!IsChannelEnabled(static_cast<KDR7Channel>(c), enabled))
            ++failures;
        else if (!enabled)
            channels.insert(static_cast<KDR7Channel>(c));
    }
    return failures == 0;
}

bool CKDR7Card::SetMultiRasterBypassEnable(bool enable)
{
    if (!HasMultiRasterWidget())
        return false;
    return WriteRegister(kRegMultiRasterControl, enable ? 1 : 0, 0x100000, 20);
}

bool CKDR7Card::GetMultiRasterBypassEnable(bool& enabled)
{
    if (!HasMultiRasterWidget())
        return false;
    bool any = false;
    for (uint32_t reg = 5952; reg <= 5955; ++reg) {
        uint32_t v = 0;
        if (!ReadRegister(reg, v))
            return false;
        any = any || (v & 0x1000000) != 0;
    }
    enabled = any;
    return true;
}

// ---------------------------------------------------------------- frame numbers

bool CKDR7Card::SetPCIAccessFrame(KDR7Channel channel, uint32_t frame, bool wait)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    const bool ok = WriteRegister(gChannelToPCIAccessFrameRegNum[channel], frame);
    if (wait)
        WaitForOutputVerticalInterrupt(channel, 1);
    return ok;
}

bool CKDR7Card::GetPCIAccessFrame(KDR7Channel channel, uint32_t& frame)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return ReadRegister(gChannelToPCIAccessFrameRegNum[channel], frame);
}

bool CKDR7Card::SetOutputFrame(KDR7Channel channel, uint32_t frame)
{
    if (IsMultiRasterWidgetChannel(channel) || IS_CHANNEL_INVALID(channel))
        return false;
    return WriteRegister(gChannelToOutputFrameRegNum[channel], frame);
}

bool CKDR7Card::GetOutputFrame(KDR7Channel channel, uint32_t& frame)
{
    if (IsMultiRasterWidgetChannel(channel)) {
        frame = 0;
        return false;
    }
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return ReadRegister(gChannelToOutputFrameRegNum[channel], frame);
}

bool CKDR7Card::SetInputFrame(KDR7Channel channel, uint32_t frame)
{
    if (IsMultiRasterWidgetChannel(channel))
        return WriteRegister(kRegMultiRasterControl, frame, 0xFF00, 8);
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return WriteRegister(gChannelToInputFrameRegNum[channel], frame);
}

bool CKDR7Card::GetInputFrame(KDR7Channel channel, uint32_t& frame)
{
    if (IsMultiRasterWidgetChannel(channel))
        return ReadRegister(kRegMultiRasterControl, frame, 0xFF00, 8);
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return ReadRegister(gChannelToInputFrameRegNum[channel], frame);
}

bool CKDR7Card::FlipFlopPage(KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t access = 0, output = 0;
    if (!ReadRegister(gChannelToPCIAccessFrameRegNum[channel], access))
        return false;
    bool ok = GetOutputFrame(channel, output);
    ok = ok && SetOutputFrame(channel, access);
    ok = ok && WriteRegister(gChannelToPCIAccessFrameRegNum[channel], output);
    if (!ok)
        return false;
    return WaitForOutputVerticalInterrupt(channel, 1);
}

// ---------------------------------------------------------------- register write mode

bool CKDR7Card::SetRegisterWriteMode(KDR7RegisterWriteMode mode, KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    if (IsMultiFormatActive())
        return WriteRegister(GlobalControlRegister(channel), mode, 0x300000, 20);
    const KDR7DeviceID id = GetDeviceID();
    if (KDR7DeviceCanDoMultiFormat(id)) {
        const uint32_t stores = KDR7DeviceGetNumFrameStores(id);
        for (uint32_t c = 0; c < stores && c < 8; ++c)
            if (!WriteRegister(GlobalControlRegister(static_cast<KDR7Channel>(c)), mode, 0x300000, 20))
                return false;
        return true;
    }
    return WriteRegister(0, mode, 0x300000, 20);
}

bool CKDR7Card::GetRegisterWriteMode(KDR7RegisterWriteMode& mode, KDR7Channel channel)
{
    uint32_t reg = 0;
    if (IsMultiFormatActive()) {
        if (IS_CHANNEL_INVALID(channel))
            return false;
        reg = GlobalControlRegister(channel);
    }
    uint32_t v = 0;
    if (!ReadRegister(reg, v, 0x300000, 20))
        return false;
    mode = static_cast<KDR7RegisterWriteMode>(v);
    return true;
}

bool CKDR7Card::SetRegisterWritemode(KDR7RegisterWriteMode mode, KDR7Channel channel)
{
    return SetRegisterWriteMode(mode, channel);
}

bool CKDR7Card::GetRegisterWritemode(KDR7RegisterWriteMode& mode, KDR7Channel channel)
{
    return GetRegisterWriteMode(mode, channel);
}
