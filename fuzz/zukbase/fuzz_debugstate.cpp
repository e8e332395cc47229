// The debug log's state file of group destinations, on the entry point's
// private segment (fuzz/driver/private_log.cpp).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "system/zukdebug.h"
#include "system/zukfileio.h"

namespace {
struct StateFile {
    static std::string Folder()
    {
        std::string folder;
        ZUKFileIO::TempDirectory(folder);
        return folder;
    }
    StateFile() : path(Folder() + "/zukdebugstate-fuzz-" + std::to_string(getpid())) {}
    ~StateFile() { std::remove(path.c_str()); }
    std::string path;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static StateFile log;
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
