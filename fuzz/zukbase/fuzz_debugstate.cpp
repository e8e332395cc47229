// The debug log's state file of group destinations, on a private segment.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "system/zukdebug.h"
#include "system/zukmemory.h"

namespace {
struct PrivateLog {
    PrivateLog()
    {
        name = "zuk-shm-debug-fuzz-" + std::to_string(getpid());
        ZUKDebug::SetSegmentName(name);
        ZUKDebug::Open(false);
        // The mapping outlives the name: nothing is left behind however the
        // fuzzer ends.
        ZUKMemory::RemoveShared(name.c_str());
        path = "/tmp/zukdebugstate-fuzz-" + std::to_string(getpid());
    }
    ~PrivateLog()
    {
        ZUKDebug::Close(false);
        ZUKMemory::RemoveShared(name.c_str());
        std::remove(path.c_str());
    }
    std::string name;
    std::string path;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PrivateLog log;
    FILE* f = std::fopen(log.path.c_str(), "wb");
    if (!f)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    ZUKDebug::RestoreState(log.path);
    ZUKDebug::SaveState(log.path);
    // What was saved must restore.
    if (ZUKDebug::RestoreState(log.path) != ZUK_STATUS_SUCCESS)
        __builtin_trap();
    return 0;
}
