// Starvation hooks of the simulated cards, for tests that make the engines'
// threads late on purpose. Reached through the device-node seam's symbol
// lookup; null when no simulator runs.
//
//   auto stall = KDR7SimGetStall();
//   stall(1, KDR7_SIM_STALL_INTERRUPT, 3, 80);  // card 1: the next 3 verticals reach their waiter 80 ms late
#ifndef KDR7SIMSTALLAPI_H
#define KDR7SIMSTALLAPI_H

#include "lin/kdr7deviceport.h"

enum : unsigned {
    // The card's clock stands still for `ms` (count unused), then catches up
    // at once: no vertical, no capture and nothing new on air meanwhile.
    KDR7_SIM_STALL_CLOCK = 0,
    // The next `count` interrupt waits that see their interrupt return `ms`
    // late (the waiting thread was not scheduled).
    KDR7_SIM_STALL_INTERRUPT = 1,
    // The next `count` frame transfers (DMA requests and VireRoroveruz
    // transfers) start `ms` late.
    KDR7_SIM_STALL_TRANSFER = 2,
};

#define KDR7_SIM_STALL_NAME "ZukKdr7SimStall"
// card: device index. Answers 0, or -1 for an unknown card or kind.
typedef int (*KDR7SimStallEntry)(unsigned card, unsigned kind, unsigned count, unsigned ms);

inline KDR7SimStallEntry KDR7SimGetStall()
{
    return reinterpret_cast<KDR7SimStallEntry>(KDR7DevicePortSimulatorSymbol(KDR7_SIM_STALL_NAME));
}

#endif  // KDR7SIMSTALLAPI_H
