// Host-information probes over arbitrary command output (lspci, /proc text),
// and the text layout of arbitrary label/value pairs.
#include <cstdint>
#include <string>

#include "system/zuksysteminfo.h"

// Hands the input to the host probes as the output of whatever command they run, then formats both
// the probed result and a hand-built label/value list. The runner reports success each time and
// holds text by reference, so text must outlive info.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ZUKSystemInfoEnvironment env;
    env.fileRoot = "/nonexistent-fuzz-root";
    env.runner = [&text](const std::string&, std::string& output) {
        output = text;
        return ZUK_STATUS_SUCCESS;
    };
    ZUKSystemInfo info(ZUK_SystemInfoMemoryUnit_Kilobytes,
                       ZUK_SystemInfoSection_GPU | ZUK_SystemInfoSection_Memory | ZUK_SystemInfoSection_OS |
                           ZUK_SystemInfoSection_CPU,
                       env);
    // Width runs from 0 to 39: a first byte of 83 gives 3, an empty input 0.
    const size_t width = size ? data[0] % 40 : 0;
    info.ToString(width, size % 5);
    ZUKSystemInfoList list;
    const size_t half = size / 2;
    ZUKSystemInfo::append(list, text.substr(0, half), text.substr(half));
    ZUKSystemInfo::append(list, "Label", text);
    ZUKSystemInfo::append(list, text, "");
    ZUKSystemInfo::ToString(list, width, 3);
    return 0;
}
