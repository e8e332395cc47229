// Fixture of the card tests: the simulated-card fixture (tests/support) with
// the timings of 1080i59.94.
#pragma once

#include "simcardfixture.h"

class CardTest : public SimCardTest {
   protected:
    // One field of 1080i59.94 (and one frame of 59.94p): 1001/60000 s, rounded up.
    static constexpr uint64_t kFieldNs = 16683334;
    static constexpr uint64_t kTimeoutNs = 68000000;
    static constexpr uint32_t kGC2 = 267;
};
