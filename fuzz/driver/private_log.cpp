// Linked into every fuzz entry point and every benchmark program: the debug
// log runs on a segment of the process's own, and no segment is left in
// /dev/shm however the process ends.
//
// The segment is named by ZUK_DEBUG_SHM_NAME (scripts/fuzz and the corpus
// replays set one per target); without one, or when it names the machine's
// segment, "zuk-shm-debug-fuzz-<program>" is used instead (a benchmark's:
// "zuk-shm-debug-bench-<program>", ZUK_PRIVATE_LOG_KIND). The log is opened
// at start-up and its name removed at once: the mapping lives on in this
// process only, so a crash or a fuzzer's quick exit leaves nothing behind. At
// exit the name is removed once more, should anything have opened it again,
// with the segments of the programs it started under names of the form
// "<its name>-…".
#include <dirent.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "system/zukdebug.h"
#include "system/zukmemory.h"

#ifndef ZUK_PRIVATE_LOG_KIND
#define ZUK_PRIVATE_LOG_KIND "fuzz"
#endif

namespace {

// The segment's name; set before any other initialiser of the program runs.
char gName[256];

bool OurName(const char* name)
{
    return name && *name && std::strlen(name) < sizeof gName && std::strcmp(name, ZUKDebug::kDefaultSegmentName) != 0;
}

__attribute__((constructor(101))) void ChooseSegment()
{
    const char* env = std::getenv("ZUK_DEBUG_SHM_NAME");
    if (OurName(env)) {
        std::strcpy(gName, env);
        return;
    }
    std::string name = std::string(ZUKDebug::kDefaultSegmentName) + "-" ZUK_PRIVATE_LOG_KIND "-";
    for (const char* c = program_invocation_short_name; *c && name.size() < 200; ++c) {
        const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                        *c == '_' || *c == '-' || *c == '.';
        name += ok ? *c : '_';
    }
    std::strcpy(gName, name.c_str());
    setenv("ZUK_DEBUG_SHM_NAME", gName, 1);
}

struct PrivateLog {
    PrivateLog()
    {
        ZUKDebug::Open(false);
        Remove();
    }
    ~PrivateLog()
    {
        Remove();
        RemoveChildren();
    }
    static void Remove()
    {
        // Only the name this process uses, never the machine's log.
        const std::string current = ZUKDebug::SegmentName();
        if (current == gName && OurName(gName))
            ZUKMemory::RemoveShared(gName);
    }
    // The segments of the programs this one started and named after its own
    // ("<name>-…", as a benchmark's services are).
    static void RemoveChildren()
    {
        if (!OurName(gName))
            return;
        const std::string prefix = std::string(gName) + "-";
        if (DIR* dir = opendir("/dev/shm")) {
            while (const dirent* entry = readdir(dir)) {
                if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
                    shm_unlink((std::string("/") + entry->d_name).c_str());
            }
            closedir(dir);
        }
    }
};

PrivateLog gLog;

}  // namespace
