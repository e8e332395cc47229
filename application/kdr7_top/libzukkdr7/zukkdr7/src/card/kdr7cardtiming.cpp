// The output timing word (vertical timing in the high half, horizontal in the
// low half) of each output.
#include "kdr7card.h"

namespace {
const uint32_t kTimingRegs[8] = {14, 478, 479, 480, 481, 482, 483, 484};
}  // namespace

bool CKDR7Card::WriteOutputTimingControl(uint32_t value, uint16_t output)
{
    if (output >= 8 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    if (IsMultiFormatActive())
        return WriteRegister(kTimingRegs[output], value);
    if (!WriteRegister(kTimingRegs[0], value))
        return false;
    if (!KDR7DeviceCanDoMultiFormat(GetDeviceID()))
        return true;
    // One format for the whole device: every output runs the same timing.
    bool ok = true;
    for (uint16_t o = 1; o < 8 && !IS_OUTPUT_SPIGOT_INVALID(o); ++o)
        ok &= WriteRegister(kTimingRegs[o], value);
    return ok;
}

bool CKDR7Card::ReadOutputTimingControl(uint32_t& value, uint16_t output)
{
    if (output >= 8 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    return ReadRegister(IsMultiFormatActive() ? kTimingRegs[output] : kTimingRegs[0], value);
}
