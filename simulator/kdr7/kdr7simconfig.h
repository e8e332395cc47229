// The description of the simulated cards (the JSON file that
// ZUK_KDR7_SIMULATOR names). "default" is two cards of model 0x10538200:
// card 0 receives 1080p59.94 (KDR7_FORMAT_1080p_5994_A) on every SDI input,
// card 1 receives no signal. A file without "cards" gives the same two cards
// with no signal on any input.
//
//   { "clock": "real" | "manual",
//     "cards": [ { "boardID": "0x10538200", "driverVersion": "0x04400000",
//                  "memoryMiB": 1024,
//                  "inputs": [ { "input": 1, "format": 3 },
//                              { "input": 5, "format": 211, "link": 1 } ] }, ... ] }
//
// Every key is optional; numbers may be JSON numbers or decimal/"0x" texts;
// "format" is a KDR7VideoFormat number (0: no signal). A 4K format makes the
// input one link of a 4K signal: the quad formats (4x1920x1080, 4x2048x1080)
// square division, the 3840 and 4096 x 2160 formats two-sample interleave
// (SMPTE ST 425-5), of the one picture of the input's group of four (inputs
// 1-4, 5-8); "link" (1-4, only with a 4K format) says which link, by default
// (input - 1) % 4 + 1, so inputs 5-8 with format 211 carry one
// 3840x2160p59.94 picture. Unknown keys are refused.
#ifndef KDR7SIMCONFIG_H
#define KDR7SIMCONFIG_H

#include <string>
#include <vector>

#include "kdr7simcard.h"

struct KDR7SimDescription {
    bool manualClock = false;
    std::vector<KDR7SimCardConfig> cards = std::vector<KDR7SimCardConfig>(2);
};

bool KDR7SimParseDescription(const std::string& text, KDR7SimDescription& out, std::string& error);

#endif  // KDR7SIMCONFIG_H
