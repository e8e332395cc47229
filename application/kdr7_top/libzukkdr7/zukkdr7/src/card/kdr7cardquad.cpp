// Grouping of channels for 4K and 8K rasters: quad mode (square division or
// two-sample interleave), quad-quad mode and quad-quad square division.
#include "kdr7card.h"
#include "kdr7cardregtables.h"

namespace {
// Bits used here: 3 and 12 switch square division for channels 1-4 and 5-8; 20 to 23 switch
// two-sample interleave for the channel pairs 1-2, 3-4, 5-6 and 7-8.
const uint32_t kGC2 = 267;       // global control 2
// Bits used here: 2 and 3 switch quad-quad for the first and second channel group, and 4 switches
// quad-quad square division.
const uint32_t kGC3 = 108;       // global control 3
const uint32_t kRegSDI3G = 232;  // SDI input 3G status (mux sync failure bits)

// One masked bit.
inline bool Bit(CKDR7Card& card, uint32_t reg, unsigned bit, bool on)
{
    // The mask confines the write to the one bit, so the other switches in the same register keep
    // their state.
    return card.WriteRegister(reg, on ? 1 : 0, 1u << bit, bit);
}

// Bit 24 of the global control registers of channels 1-4 (the two-sample
// interleave of a 12G-routing model running one format), in channel order;
// stops at the first failed write.
bool QuadRegsBit24(CKDR7Card& card, bool on)
{
    // Nothing is rolled back: if the third write fails, channels 1 and 2 already carry the new
    // setting.
    for (uint32_t c = 0; c < 4; ++c)
        if (!Bit(card, gChannelToGlobalControlRegNum[c], 24, on))
            return false;
    return true;
}
}  // namespace

// ---------------------------------------------------------------- quad

bool CKDR7Card::SetQuadFrameEnable(bool enable, KDR7Channel channel)
{
    const KDR7DeviceID id = GetDeviceID();
    if (!KDR7DeviceCanDo4KVideo(id))
        return false;
    // These models use two-sample interleave for quad mode; other 4K models use square division.
    const bool tsiModel = KDR7DeviceCanDo425Mux(id) || KDR7DeviceCanDo12gRouting(id);
    if (!enable) {
        // Both are always switched off; a failed write of either is reported.
        const bool tsi = SetTsiFrameEnable(false, channel);
        const bool squares = Set4kSquaresEnable(false, channel);
        // SetTsiFrameEnable returns false on a model without interleave, so its result counts only
        // where the model has it.
        return channel <= KDR7_CHANNEL8 && (tsi || !tsiModel) && squares;
    }
    // Whichever division is switched on, the called method also clears the bits of the other one
    // in global control 2.
    return tsiModel ? SetTsiFrameEnable(true, channel) : Set4kSquaresEnable(true, channel);
}

bool CKDR7Card::GetQuadFrameEnable(bool& enabled, KDR7Channel channel)
{
    bool squares = false;
    const bool squaresRead = Get4kSquaresEnable(squares, channel);
    const KDR7DeviceID id = OpenedDeviceID();
    if (KDR7DeviceCanDo425Mux(id) || KDR7DeviceCanDo12gRouting(id)) {
        bool tsi = false;
        const bool tsiRead = GetTsiFrameEnable(tsi, channel);
        // Either division counts as quad mode, but only when both states could be read.
        enabled = squaresRead && tsiRead && (squares || tsi);
    } else {
        enabled = squaresRead && squares;
    }
    return squaresRead;
}

// ---------------------------------------------------------------- square division

bool CKDR7Card::Set4kSquaresEnable(bool enable, KDR7Channel channel)
{
    if (!KDR7DeviceCanDo4KVideo(GetDeviceID()))
        return false;
    // The multi-raster channel is treated as permanently divided: enabling succeeds without a
    // register write, disabling returns false, and Get4kSquaresEnable reports it as on.
    if (IsMultiRasterWidgetChannel(channel))
        return enable;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // With multi-format active, only the half that holds the channel is changed; otherwise both
    // halves are switched together.
    const bool multiFormat = IsMultiFormatActive();
    const bool low = channel <= KDR7_CHANNEL4;
    if (!enable) {
        if (multiFormat)
            return Bit(*this, kGC2, low ? 3 : 12, false);
        return Bit(*this, kGC2, 3, false) && Bit(*this, kGC2, 12, false);
    }
    if (multiFormat) {
        if (low) {
            // Bits 20 and 21 are the interleave switches of pairs 1-2 and 3-4. They are cleared so
            // that this half isn't left with both divisions on. The format copy is reached only
            // after all three writes succeed.
            if (!Bit(*this, kGC2, 3, true) || !Bit(*this, kGC2, 20, false) || !Bit(*this, kGC2, 21, false))
                return false;
            return CopyVideoFormat(channel, KDR7_CHANNEL1, KDR7_CHANNEL4);
        }
        if (!Bit(*this, kGC2, 12, true) || !Bit(*this, kGC2, 22, false) || !Bit(*this, kGC2, 23, false))
            return false;
        return CopyVideoFormat(channel, KDR7_CHANNEL5, KDR7_CHANNEL8);
    }
    for (unsigned bit : {3u, 12u})
        if (!Bit(*this, kGC2, bit, true))
            return false;
    for (unsigned bit : {20u, 21u, 22u, 23u})
        if (!Bit(*this, kGC2, bit, false))
            return false;
    // On a 12G-routing model interleave is held in these registers instead, and GetTsiFrameEnable
    // would go on reporting it if they stayed set.
    if (!QuadRegsBit24(*this, false))
        return false;
    return CopyVideoFormat(channel, KDR7_CHANNEL1, KDR7_CHANNEL8);
}

bool CKDR7Card::Get4kSquaresEnable(bool& enabled, KDR7Channel channel)
{
    enabled = false;
    if (IsMultiRasterWidgetChannel(channel)) {
        enabled = true;
        return true;
    }
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    // One bit serves four channels, so channels 1 to 4 all report the same state.
    const unsigned bit = channel <= KDR7_CHANNEL4 ? 3 : 12;
    const bool ok = ReadRegister(kGC2, v, 1u << bit, bit);
    enabled = ok && v != 0;
    return ok;
}

// ---------------------------------------------------------------- two-sample interleave

bool CKDR7Card::SetTsiFrameEnable(bool enable, KDR7Channel channel)
{
    const KDR7DeviceID id = GetDeviceID();
    const bool routing12G = KDR7DeviceCanDo12gRouting(id);
    const bool mux = KDR7DeviceCanDo425Mux(id);
    if (!routing12G && !mux)
        return false;
    // As with square division, this channel can't be switched off and needs no write to be on.
    if (IsMultiRasterWidgetChannel(channel))
        return enable;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    const bool multiFormat = IsMultiFormatActive();
    // Two neighbouring channels share one bit. Channel 6 has index 5, so its bit is 22 and its
    // pair is channels 5 and 6.
    const unsigned pairBit = 20 + channel / 2;
    const KDR7Channel pairFirst = static_cast<KDR7Channel>(channel & ~1u);
    const KDR7Channel pairSecond = static_cast<KDR7Channel>(pairFirst + 1);

    if (!enable) {
        // 12G routing is tested first, so a model that has both abilities uses bit 24 of the
        // channel control registers, not the pair bits.
        if (routing12G) {
            if (multiFormat)
                return Bit(*this, GlobalControlRegister(channel), 24, false);
            return QuadRegsBit24(*this, false);
        }
        // Switching off clears interleave only; the square-division bits and the video formats are
        // left alone.
        if (multiFormat)
            return Bit(*this, kGC2, pairBit, false);
        for (unsigned bit : {20u, 21u, 22u, 23u})
            if (!Bit(*this, kGC2, bit, false))
                return false;
        return true;
    }

    if (routing12G) {
        // On these models bit 24 carries the interleave, so every square-division and pair bit in
        // global control 2 is cleared before it is set, in multi-format mode too.
        for (unsigned bit : {3u, 12u, 20u, 21u, 22u, 23u})
            if (!Bit(*this, kGC2, bit, false))
                return false;
        // Here the switch belongs to a single channel, so no format is copied to others.
        if (multiFormat)
            return Bit(*this, GlobalControlRegister(channel), 24, true);
        if (!QuadRegsBit24(*this, true))
            return false;
        return CopyVideoFormat(channel, KDR7_CHANNEL1, KDR7_CHANNEL8);
    }
    if (multiFormat) {
        // For channel 3 (index 2) this sets bit 21, clears bit 3 and then copies the format over
        // channels 3-4.
        if (!Bit(*this, kGC2, pairBit, true) || !Bit(*this, kGC2, channel <= KDR7_CHANNEL4 ? 3 : 12, false))
            return false;
        return CopyVideoFormat(channel, pairFirst, pairSecond);
    }
    // Square division goes off in both halves before all four pairs are switched to interleave. A
    // failed write ends the sequence with the earlier ones in place.
    for (unsigned bit : {3u, 12u})
        if (!Bit(*this, kGC2, bit, false))
            return false;
    for (unsigned bit : {20u, 21u, 22u, 23u})
        if (!Bit(*this, kGC2, bit, true))
            return false;
    return CopyVideoFormat(channel, KDR7_CHANNEL1, KDR7_CHANNEL8);
}

bool CKDR7Card::GetTsiFrameEnable(bool& enabled, KDR7Channel channel)
{
    enabled = false;
    const KDR7DeviceID id = OpenedDeviceID();
    const bool routing12G = KDR7DeviceCanDo12gRouting(id);
    if (!routing12G && !KDR7DeviceCanDo425Mux(id))
        return false;
    if (IsMultiRasterWidgetChannel(channel)) {
        enabled = true;
        return true;
    }
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (routing12G) {
        // Quad-quad mode counts as interleave whatever bit 24 holds. A model without 8K answers
        // false with success here, so the check falls through to bit 24.
        bool quadQuad = false;
        if (!GetQuadQuadFrameEnable(quadQuad, channel))
            return false;
        if (quadQuad) {
            enabled = true;
            return true;
        }
        if (!ReadRegister(GlobalControlRegister(channel), v, 1u << 24, 24))
            return false;
    } else {
        const unsigned bit = 20 + channel / 2;
        if (!ReadRegister(kGC2, v, 1u << bit, bit))
            return false;
    }
    enabled = v != 0;
    return true;
}

bool CKDR7Card::GetTsiMuxSyncFail(bool& failed, KDR7Channel channel)
{
    failed = false;
    if (!KDR7DeviceCanDo425Mux(OpenedDeviceID()) || IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kRegSDI3G, v, 0xF0000, 16))
        return false;
    // The four status bits are shifted down to bits 0-3, one per channel: a value of 4 marks
    // channel 3. Channels 5 to 8 have no bit and report no failure, with a true result.
    failed = channel < 4 && ((v >> channel) & 1) != 0;
    return true;
}

// ---------------------------------------------------------------- quad-quad

bool CKDR7Card::SetQuadQuadFrameEnable(bool enable, KDR7Channel channel)
{
    if (!KDR7DeviceCanDo8KVideo(GetDeviceID()))
        return false;
    // The multi-raster channel has no 8K group: nothing is written either way.
    if (IsMultiRasterWidgetChannel(channel))
        return false;
    const bool multiFormat = IsMultiFormatActive();
    // Channels 1-2 form the first group, switched by bit 2; the second group uses bit 3.
    const bool firstGroup = channel <= KDR7_CHANNEL2;
    if (!enable) {
        // Square division lies on top of quad-quad, so it is switched off before the group bits.
        // An invalid channel skips this step, which then fails the call only in multi-format mode.
        bool squaresOff = false;
        if (IS_CHANNEL_VALID(channel))
            squaresOff = SetQuadQuadSquaresEnable(false, channel);
        if (multiFormat) {
            if (!squaresOff)
                return false;
            return Bit(*this, kGC3, firstGroup ? 2 : 3, false);
        }
        const bool a = Bit(*this, kGC3, 2, false);
        const bool b = Bit(*this, kGC3, 3, false);
        // kept: every clear is still made, but a failed one of them is reported, not only the last
        return a && b && (squaresOff || IS_CHANNEL_INVALID(channel));
    }
    if (IS_CHANNEL_INVALID(channel))
        return false;
    if (multiFormat) {
        if (channel <= KDR7_CHANNEL4) {
            // Both channels of the group must be in quad mode before its bit is set: for channel
            // 4, channels 3 and 4 are enabled and then bit 3.
            const KDR7Channel a = firstGroup ? KDR7_CHANNEL1 : KDR7_CHANNEL3;
            if (!SetQuadFrameEnable(true, a) || !SetQuadFrameEnable(true, static_cast<KDR7Channel>(a + 1)))
                return false;
        }
        if (!Bit(*this, kGC3, firstGroup ? 2 : 3, true))
            return false;
        return firstGroup ? CopyVideoFormat(channel, KDR7_CHANNEL1, KDR7_CHANNEL2)
                          : CopyVideoFormat(channel, KDR7_CHANNEL3, KDR7_CHANNEL4);
    }
    bool quads = true;
    // With one format on the card, all four channels are put in quad mode, whichever was asked
    // for.
    for (KDR7Channel c : {KDR7_CHANNEL1, KDR7_CHANNEL2, KDR7_CHANNEL3, KDR7_CHANNEL4})
        if (!SetQuadFrameEnable(true, c)) {
            quads = false;
            break;
        }
    Bit(*this, kGC3, 2, true);
    if (!Bit(*this, kGC3, 3, true))
        return false;
    const bool copied = firstGroup ? CopyVideoFormat(channel, KDR7_CHANNEL1, KDR7_CHANNEL2)
                                   : CopyVideoFormat(channel, KDR7_CHANNEL3, KDR7_CHANNEL4);
    // The group bits and the copy are made even after a failed quad enable,
    // but that failure is reported, not hidden behind the copy's result.
    return copied && quads;
}

bool CKDR7Card::GetQuadQuadFrameEnable(bool& enabled, KDR7Channel channel)
{
    enabled = false;
    // A model without 8K is simply not in this mode, so that is no error. GetTsiFrameEnable relies
    // on it for 12G-routing models without 8K.
    if (!KDR7DeviceCanDo8KVideo(OpenedDeviceID()))
        return true;
    uint32_t v = 0;
    const unsigned bit = channel <= KDR7_CHANNEL2 ? 2 : 3;
    if (!ReadRegister(kGC3, v, 1u << bit, bit))
        return false;
    enabled = v != 0;
    return true;
}

// The channel is unnamed because a single bit switches this mode for the whole card.
bool CKDR7Card::SetQuadQuadSquaresEnable(bool enable, KDR7Channel)
{
    if (!KDR7DeviceCanDo8KVideo(GetDeviceID()))
        return false;
    // Clears only the top-level bit and leaves both groups in quad-quad mode.
    // SetQuadQuadFrameEnable calls this branch, so calling back from it would recurse.
    if (!enable)
        return Bit(*this, kGC3, 4, false);
    for (KDR7Channel c : {KDR7_CHANNEL1, KDR7_CHANNEL2, KDR7_CHANNEL3, KDR7_CHANNEL4})
        if (!SetQuadFrameEnable(true, c))
            return false;
    // Channels 1 and 3 stand for the two groups. Both must be on before bit 4 is set, so a failure
    // in either leaves that bit unwritten.
    if (!SetQuadQuadFrameEnable(true, KDR7_CHANNEL1) || !SetQuadQuadFrameEnable(true, KDR7_CHANNEL3))
        return false;
    return Bit(*this, kGC3, 4, true);
}

bool CKDR7Card::GetQuadQuadSquaresEnable(bool& enabled, KDR7Channel)
{
    // Unlike GetQuadQuadFrameEnable, this fails on a model without 8K and leaves the caller's
    // variable unchanged.
    if (!KDR7DeviceCanDo8KVideo(OpenedDeviceID()))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kGC3, v, 0x10, 4))
        return false;
    enabled = v != 0;
    return true;
}
