// Compiled into every test program (zuk_test): when the program ends, pass
// or fail, the debug-log segment its ZUK_DEBUG_SHM_NAME names is removed,
// and with it every segment named after it ("<name>-…": those of the
// programs the test starts, which derive their names from the test's). The
// machine's "zuk-shm-debug" is never touched, nor any name that does not
// start with "zuk-shm-debug-".
//
// Only the process that first ran with the name removes it: a test program
// started by another test (which inherits ZUK_TEST_SEGMENT_OWNER) leaves the
// segment to the one that started it. A program that aborts (a failed check
// of a sanitizer, an assert) removes its own segment on the way out; one
// killed outright leaves it, and scripts/test lists and removes what a run
// left and fails then.
#include <dirent.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char gName[256];
char gPath[sizeof "/dev/shm/" + sizeof gName];
pid_t gOwner = 0;

bool Ours(const char* name)
{
    static const char kPrefix[] = "zuk-shm-debug-";
    return name && std::strlen(name) < sizeof gName && std::strncmp(name, kPrefix, sizeof kPrefix - 1) == 0 &&
           std::strchr(name, '/') == nullptr;
}

void RemoveSegments()
{
    if (gOwner == 0 || getpid() != gOwner)
        return;
    shm_unlink((std::string("/") + gName).c_str());
    const std::string children = std::string(gName) + "-";
    if (DIR* dir = opendir("/dev/shm")) {
        while (const dirent* entry = readdir(dir)) {
            if (std::strncmp(entry->d_name, children.c_str(), children.size()) == 0)
                shm_unlink((std::string("/") + entry->d_name).c_str());
        }
        closedir(dir);
    }
}

// On abort only the test's own segment goes: unlink is safe in a signal
// handler, reading the folder is not.
void RemoveOnAbort(int signal)
{
    if (gOwner != 0 && getpid() == gOwner)
        unlink(gPath);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

__attribute__((constructor(101))) void TakeSegmentName()
{
    const char* name = std::getenv("ZUK_DEBUG_SHM_NAME");
    if (!Ours(name) || std::getenv("ZUK_TEST_SEGMENT_OWNER"))
        return;
    std::strcpy(gName, name);
    std::strcpy(gPath, "/dev/shm/");
    std::strcat(gPath, name);
    gOwner = getpid();
    setenv("ZUK_TEST_SEGMENT_OWNER", std::to_string(gOwner).c_str(), 1);
    std::atexit(RemoveSegments);
    struct sigaction current {};
    if (sigaction(SIGABRT, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction onAbort {};
        onAbort.sa_handler = RemoveOnAbort;
        sigemptyset(&onAbort.sa_mask);
        sigaction(SIGABRT, &onAbort, nullptr);
    }
}

}  // namespace
