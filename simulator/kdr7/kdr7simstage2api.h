// Test switches of the simulated cards' derived registers (input status,
// payload identifiers). Reached like the main test interface: through the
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

#endif  // KDR7SIMSTAGE2API_H
