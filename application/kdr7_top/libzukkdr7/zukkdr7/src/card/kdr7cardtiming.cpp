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
    const KDR7DeviceID id = GetDeviceID();
    if (!KDR7DeviceCanDoMultiFormat(id))
        return WriteRegister(gChannelToOutputTimingCtrlRegNum[0], value);
    // One format for the whole device: every timing register the device has,
    // from the last down, then output 1's. A register that could not be written
    // leaves an output on another timing, so its failure is reported too.
    const uint32_t channels = KDR7DeviceGetNumVideoChannels(id);
    const uint32_t others = channels == 8 ? 7 : channels == 4 ? 3 : channels == 2 ? 1 : 0;
    bool ok = true;
    for (uint32_t o = others; o >= 1; --o)
        ok &= WriteRegister(gChannelToOutputTimingCtrlRegNum[o], value);
    return WriteRegister(gChannelToOutputTimingCtrlRegNum[0], value) && ok;
}

bool CKDR7Card::ReadOutputTimingControl(uint32_t& value, uint16_t output)
{
    if (output >= 8 || IS_OUTPUT_SPIGOT_INVALID(output))
        return false;
    return ReadRegister(IsMultiFormatActive() ? gChannelToOutputTimingCtrlRegNum[output] : gChannelToOutputTimingCtrlRegNum[0], value);
}
