// The output timing word (vertical timing in the high half, horizontal in the
// low half) of each output.
#include "kdr7card.h"
#include "kdr7cardregtables.h"

bool CKDR7Card::WriteOutputTimingControl(uint32_t value, uint16_t output)
{
    if (output >= 8 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    if (IsMultiFormatActive())
        return WriteRegister(gChannelToOutputTimingCtrlRegNum[output], value);
    if (!WriteRegister(gChannelToOutputTimingCtrlRegNum[0], value))
        return false;
    if (!KDR7DeviceCanDoMultiFormat(GetDeviceID()))
        return true;
    // One format for the whole device: every output runs the same timing.
    bool ok = true;
    for (uint16_t o = 1; o < 8 && !IS_OUTPUT_SPIGOT_INVALID(o); ++o)
        ok &= WriteRegister(gChannelToOutputTimingCtrlRegNum[o], value);
    return ok;
}

bool CKDR7Card::ReadOutputTimingControl(uint32_t& value, uint16_t output)
{
    if (output >= 8 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    return ReadRegister(IsMultiFormatActive() ? gChannelToOutputTimingCtrlRegNum[output] : gChannelToOutputTimingCtrlRegNum[0], value);
}
