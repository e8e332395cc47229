// Test switches of the simulated cards' derived registers (input status,
// payload identifiers, flash controller). Reached like the main test interface: through the
// device-node seam's symbol lookup; null when no simulator is loaded.
#ifndef KDR7SIMSTAGE2API_H
#define KDR7SIMSTAGE2API_H

#include "lin/kdr7deviceport.h"

#define KDR7_SIM_SET_INPUT_VPID_NAME "ZukKdr7SimSetInputVpid"
// on != 0: the card's SDI receivers report a payload identifier (built from
// the input's format) in their VPID registers; 0: none (the default).
typedef void (*KDR7SimSetInputVpidEntry)(unsigned card, int on);

inline KDR7SimSetInputVpidEntry KDR7SimGetSetInputVpid()
{
    void* sym = KDR7DevicePortSimulatorSymbol(KDR7_SIM_SET_INPUT_VPID_NAME);
    return reinterpret_cast<KDR7SimSetInputVpidEntry>(sym);
}

#define KDR7_SIM_SET_FLASH_STUCK_BUSY_NAME "ZukKdr7SimSetFlashStuckBusy"
// on != 0: the flash controller's busy bit (register 58 bit 8) never clears.
typedef void (*KDR7SimSetFlashStuckBusyEntry)(unsigned card, int on);

inline KDR7SimSetFlashStuckBusyEntry KDR7SimGetSetFlashStuckBusy()
{
    return reinterpret_cast<KDR7SimSetFlashStuckBusyEntry>(
        KDR7DevicePortSimulatorSymbol(KDR7_SIM_SET_FLASH_STUCK_BUSY_NAME));
}

#endif  // KDR7SIMSTAGE2API_H
