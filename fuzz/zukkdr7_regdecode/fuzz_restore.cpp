// Fuzz entry point of the register restore's log parser: any text as a saved
// support log, checked for any model.
//
// Input: byte 0 picks the model (row of the SDK's table), the rest is the log.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kdr7devicefeatures.h"
#include "kdr7supportlogregisters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const KDR7DeviceID model = KDR7DeviceModelAtRow(1 + data[0] % kKDR7NumDeviceModels);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<KDR7RestoreWrite> writes;
    std::string error;
    const bool accepted = KDR7ParseSupportLogRegisters(text, model, writes, error);
    // A refused log yields no write and a reason.
    if (!accepted && (!writes.empty() || error.empty()))
        __builtin_trap();
    return 0;
}
