// Any bytes as a playout request or as the first line of a playout answer
// (the files between the simulated cards and kdr7sim-playout): read or
// refused, never a crash, and what is read is in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kdr7simplayoutfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    kdr7sim::PlayoutRequest r;
    if (kdr7sim::ParsePlayoutRequest(text, size, r) &&
        (r.card > 31 || r.output < 1 || r.output + r.links - 1 > 8 || (r.links != 1 && r.links != 2 && r.links != 4)))
        std::abort();
    kdr7sim::PlayoutHeader h;
    if (kdr7sim::ParsePlayoutHeader(text, size, h) &&
        (h.length > size || (h.kept && (h.width < 2 || h.width > 16384 || h.height > 16384 || h.division > 2))))
        std::abort();
    return 0;
}
