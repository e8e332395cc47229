// Interrupt enables, event subscriptions, interrupt and event counts, field
// identity and the vertical-interrupt waits of a card's channels.
#include "kdr7card.h"

namespace {
// Maps a channel to its input or output vertical interrupt kind and hands that kind to the card's
// general interrupt, subscription, count and wait calls. The single-channel methods check the
// channel before the lookup, and the overloads for a channel set run them through ForEach.
// Interrupt counts are requested through GetInterruptCount, while event counts are read from
// mInterruptEventCounts in this object. Field identity is read from register bits, and the field
// waits combine it with one or two vertical waits.
const INTERRUPT_ENUMS kOutputKinds[8] = {eOutput1, eOutput2, eOutput3, eOutput4,
                                         eOutput5, eOutput6, eOutput7, eOutput8};
const INTERRUPT_ENUMS kInputKinds[8] = {eInput1, eInput2, eInput3, eInput4, eInput5, eInput6, eInput7, eInput8};
// Stands for "no such channel". It is one above the highest kind that SubscribeEvent and
// UnsubscribeEvent accept, so both refuse it.
const INTERRUPT_ENUMS kNoKind = static_cast<INTERRUPT_ENUMS>(41);

// Position of one channel's field flag: register number and bit number within it.
struct FieldBit {
    uint32_t reg;
    uint32_t bit;
};
// Indexed by channel from 0. The layout follows no formula, so it has to stay a table: output 1 is
// bit 23 of register 21, output 2 is bit 5 of the same register, and outputs 5 to 8 are in
// register 265.
const FieldBit kOutputField[8] = {{21, 23}, {21, 5}, {21, 3}, {21, 1}, {265, 9}, {265, 7}, {265, 5}, {265, 3}};
const FieldBit kInputField[8] = {{21, 21}, {21, 19}, {265, 21}, {265, 19}, {265, 17}, {265, 15}, {265, 13}, {265, 11}};

// Applies to each single wait, not to a whole call: three repeats can block for up to about 204
// ms.
const uint32_t kWaitTimeoutMs = 68;

INTERRUPT_ENUMS OutputKind(KDR7Channel c) { return c <= KDR7_CHANNEL8 ? kOutputKinds[c] : kNoKind; }
INTERRUPT_ENUMS InputKind(KDR7Channel c) { return c <= KDR7_CHANNEL8 ? kInputKinds[c] : kNoKind; }

// True for the 16 kinds in the two tables above; DisableInterrupt uses it to decide which kinds it
// leaves enabled.
bool IsVerticalKind(uint32_t kind)
{
    for (int i = 0; i < 8; ++i)
        if (kOutputKinds[i] == kind || kInputKinds[i] == kind)
            return true;
    return false;
}

// Calls `one` for each channel of the set in ascending order; true when none failed.
template <typename F>
bool ForEach(const KDR7ChannelSet& channels, F one)
{
    // Counting failures instead of returning at the first one lets the remaining channels still be
    // handled. An empty set counts as success.
    unsigned failures = 0;
    for (KDR7Channel c : channels)
        if (!one(c))
            ++failures;
    return failures == 0;
}
}  // namespace

// ---------------------------------------------------------------- enables

bool CKDR7Card::EnableInterrupt(INTERRUPT_ENUMS kind)
{
    return ConfigureInterrupt(true, kind);
}

bool CKDR7Card::DisableInterrupt(INTERRUPT_ENUMS kind)
{
    // Vertical interrupts stay enabled once enabled: other users of the card
    // pace themselves on them.
    if (IsVerticalKind(kind))
        return true;
    return ConfigureInterrupt(false, kind);
}

// A channel outside 1-8 has no vertical interrupt: refused without a request.
bool CKDR7Card::EnableOutputInterrupt(KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && EnableInterrupt(OutputKind(channel));
}

bool CKDR7Card::EnableInputInterrupt(KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && EnableInterrupt(InputKind(channel));
}

bool CKDR7Card::EnableInputInterrupt(const KDR7ChannelSet& channels)
{
    return ForEach(channels, [this](KDR7Channel c) { return EnableInputInterrupt(c); });
}

// A valid channel maps to a vertical kind, which DisableInterrupt leaves enabled, so the result is
// true and no request is made. An invalid channel returns false.
bool CKDR7Card::DisableOutputInterrupt(KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && DisableInterrupt(OutputKind(channel));
}

bool CKDR7Card::DisableInputInterrupt(KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && DisableInterrupt(InputKind(channel));
}

bool CKDR7Card::DisableInputInterrupt(const KDR7ChannelSet& channels)
{
    return ForEach(channels, [this](KDR7Channel c) { return DisableInputInterrupt(c); });
}

// The masks are stored one at a time: if the second read fails, mask1 already holds its new value
// while mask2 is unchanged.
bool CKDR7Card::GetCurrentInterruptMasks(KDR7InterruptMask& mask1, KDR7Interrupt2Mask& mask2)
{
    uint32_t first = 0;
    if (!ReadRegister(20, first))
        return false;
    mask1 = first;
    uint32_t second = 0;
    if (!ReadRegister(266, second))
        return false;
    mask2 = second;
    return true;
}

// ---------------------------------------------------------------- subscriptions

bool CKDR7Card::SubscribeEvent(INTERRUPT_ENUMS kind)
{
    // Kinds run from 0 to 40. The check comes first because at() throws on an index outside the
    // container instead of returning false.
    if (kind > 40)
        return false;
    return ConfigureSubscription(true, kind, mInterruptEventHandles.at(kind));
}

bool CKDR7Card::UnsubscribeEvent(INTERRUPT_ENUMS kind)
{
    if (kind > 40)
        return false;
    return ConfigureSubscription(false, kind, mInterruptEventHandles.at(kind));
}

bool CKDR7Card::SubscribeOutputVerticalEvent(KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && SubscribeEvent(OutputKind(channel));
}

bool CKDR7Card::SubscribeOutputVerticalEvent(const KDR7ChannelSet& channels)
{
    return ForEach(channels, [this](KDR7Channel c) { return SubscribeOutputVerticalEvent(c); });
}

bool CKDR7Card::SubscribeInputVerticalEvent(KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && SubscribeEvent(InputKind(channel));
}

bool CKDR7Card::SubscribeInputVerticalEvent(const KDR7ChannelSet& channels)
{
    return ForEach(channels, [this](KDR7Channel c) { return SubscribeInputVerticalEvent(c); });
}

bool CKDR7Card::UnsubscribeOutputVerticalEvent(KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && UnsubscribeEvent(OutputKind(channel));
}

bool CKDR7Card::UnsubscribeOutputVerticalEvent(const KDR7ChannelSet& channels)
{
    return ForEach(channels, [this](KDR7Channel c) { return UnsubscribeOutputVerticalEvent(c); });
}

bool CKDR7Card::UnsubscribeInputVerticalEvent(KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && UnsubscribeEvent(InputKind(channel));
}

bool CKDR7Card::UnsubscribeInputVerticalEvent(const KDR7ChannelSet& channels)
{
    return ForEach(channels, [this](KDR7Channel c) { return UnsubscribeInputVerticalEvent(c); });
}

// ---------------------------------------------------------------- counts

bool CKDR7Card::GetOutputVerticalInterruptCount(uint32_t& count, KDR7Channel channel)
{
    // Cleared before the channel check, so a refused call leaves 0 and not a stale count.
    count = 0;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return GetInterruptCount(OutputKind(channel), count);
}

bool CKDR7Card::GetInputVerticalInterruptCount(uint32_t& count, KDR7Channel channel)
{
    count = 0;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return GetInterruptCount(InputKind(channel), count);
}

bool CKDR7Card::GetOutputVerticalEventCount(uint32_t& count, KDR7Channel channel)
{
    count = 0;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // Comes from the count kept in this object, with no request to the driver, so a valid channel
    // succeeds.
    count = mInterruptEventCounts.at(OutputKind(channel));
    return true;
}

bool CKDR7Card::GetInputVerticalEventCount(uint32_t& count, KDR7Channel channel)
{
    count = 0;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    count = mInterruptEventCounts.at(InputKind(channel));
    return true;
}

bool CKDR7Card::SetOutputVerticalEventCount(uint32_t count, KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && SetInterruptEventCount(OutputKind(channel), count);
}

bool CKDR7Card::SetInputVerticalEventCount(uint32_t count, KDR7Channel channel)
{
    return IS_CHANNEL_VALID(channel) && SetInterruptEventCount(InputKind(channel), count);
}

// ---------------------------------------------------------------- field identity

// A channel outside 1-8 reports field 0; so does a failed register read.
bool CKDR7Card::GetOutputFieldID(KDR7Channel channel, KDR7FieldID& field)
{
    field = KDR7_FIELD0;
    if (IS_CHANNEL_INVALID(channel))
        return true;
    uint32_t v = 0;
    // The read result is not checked; v starts at 0 for that case. For output 2 the table gives
    // register 21, bit 5, so a word of 0x20 yields field 1.
    ReadRegister(kOutputField[channel].reg, v);
    field = static_cast<KDR7FieldID>((v >> kOutputField[channel].bit) & 1);
    return true;
}

bool CKDR7Card::GetInputFieldID(KDR7Channel channel, KDR7FieldID& field)
{
    field = KDR7_FIELD0;
    if (IS_CHANNEL_INVALID(channel))
        return true;
    uint32_t v = 0;
    ReadRegister(kInputField[channel].reg, v);
    field = static_cast<KDR7FieldID>((v >> kInputField[channel].bit) & 1);
    return true;
}

// ---------------------------------------------------------------- waits

bool CKDR7Card::WaitVertical(INTERRUPT_ENUMS kind, uint16_t repeatCount)
{
    // Counting starts at 1 and the test follows the wait, so a count of 1 waits once. With 65535
    // the loop ends before i could wrap around.
    for (uint16_t i = 1;; ++i) {
        const bool ok = WaitForInterrupt(kind, kWaitTimeoutMs);
        if (i >= repeatCount || !ok)
            return ok;
    }
}

bool CKDR7Card::WaitForOutputVerticalInterrupt(KDR7Channel channel, uint16_t repeatCount)
{
    // A repeat count of 0 is refused here because WaitVertical would still wait once.
    if (repeatCount == 0 || IS_CHANNEL_INVALID(channel))
        return false;
    return WaitVertical(OutputKind(channel), repeatCount);
}

bool CKDR7Card::WaitForInputVerticalInterrupt(KDR7Channel channel, uint16_t repeatCount)
{
    if (repeatCount == 0 || IS_CHANNEL_INVALID(channel))
        return false;
    return WaitVertical(InputKind(channel), repeatCount);
}

// Waits for one vertical, then looks at which field is current. If it is the other one, a second
// vertical is awaited and the field is not read again, which relies on the fields alternating.
bool CKDR7Card::WaitForOutputFieldID(KDR7FieldID field, KDR7Channel channel)
{
    const bool first = WaitForOutputVerticalInterrupt(channel, 1);
    KDR7FieldID current = KDR7_FIELD0;
    GetOutputFieldID(channel, current);
    // The first wait's result counts only when the field already matches; otherwise the second
    // wait alone decides, even if the first timed out.
    if (current == field)
        return first;
    return WaitForOutputVerticalInterrupt(channel, 1);
}

bool CKDR7Card::WaitForInputFieldID(KDR7FieldID field, KDR7Channel channel)
{
    // Same sequence as for outputs. An invalid channel makes both waits fail, so the answer is
    // false whichever field is asked for.
    const bool first = WaitForInputVerticalInterrupt(channel, 1);
    KDR7FieldID current = KDR7_FIELD0;
    GetInputFieldID(channel, current);
    if (current == field)
        return first;
    return WaitForInputVerticalInterrupt(channel, 1);
}
