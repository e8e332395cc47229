// Signal routing of the simulated KDR7 cards: what an SDI output carries.
// Reached like the main test interface, through the device-node seam's
// symbol lookup; null when no simulator is loaded.
#ifndef KDR7SIMROUTINGAPI_H
#define KDR7SIMROUTINGAPI_H

#include "lin/kdr7deviceport.h"

#define KDR7_SIM_SDI_OUTPUT_SOURCE_NAME "ZukKdr7SimSdiOutputSource"
// The frame store (1-8) whose picture SDI output `output` (1-8) of a card
// carries, following the output's crosspoint-select byte through colour-space
// converters and 425 muxes (both pass the picture through); 0 when the route
// is black or ends anywhere else, so the output carries black; -1 for an
// unknown card or output.
typedef int (*KDR7SimSdiOutputSourceEntry)(unsigned card, unsigned output);

inline KDR7SimSdiOutputSourceEntry KDR7SimGetSdiOutputSource()
{
    void* sym = KDR7DevicePortSimulatorSymbol(KDR7_SIM_SDI_OUTPUT_SOURCE_NAME);
    return reinterpret_cast<KDR7SimSdiOutputSourceEntry>(sym);
}

#define KDR7_SIM_SET_ROUTE_ROM_NAME "ZukKdr7SimSetRouteROM"
// on != 0: the card's firmware carries a route ROM (register 67 bit 0) that
// lets every input crosspoint take every output of a widget the card's model
// has; 0: no route ROM (the default; routes are then never validated).
// 0 on success, -1 for an unknown card.
typedef int (*KDR7SimSetRouteROMEntry)(unsigned card, int on);

inline KDR7SimSetRouteROMEntry KDR7SimGetSetRouteROM()
{
    void* sym = KDR7DevicePortSimulatorSymbol(KDR7_SIM_SET_ROUTE_ROM_NAME);
    return reinterpret_cast<KDR7SimSetRouteROMEntry>(sym);
}

#endif  // KDR7SIMROUTINGAPI_H
