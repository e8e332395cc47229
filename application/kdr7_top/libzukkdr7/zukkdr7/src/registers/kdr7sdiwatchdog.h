// The SDI bypass relays' watchdog kick: the two words the firmware checks
// before it accepts a kick. The card writes kKDR7WatchdogKick2Value to
// register 313 and then kKDR7WatchdogKick1Value to register 312; the register
// value decoders compare both registers with the same words.
#pragma once

#include <cstdint>

constexpr uint32_t kKDR7RegWatchdogKick1 = 312;
constexpr uint32_t kKDR7RegWatchdogKick2 = 313;
constexpr uint32_t kKDR7WatchdogKick1Value = 0x5A5AA5A5;
constexpr uint32_t kKDR7WatchdogKick2Value = 0xA5A55A5A;
