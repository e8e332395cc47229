// Identity of the current process and existence of others.
#pragma once

#include <cstdint>

class ZUKProcessImpl;

class ZUKProcess {
public:
    ZUKProcess();
    virtual ~ZUKProcess();
    ZUKProcess(const ZUKProcess&) = delete;
    ZUKProcess& operator=(const ZUKProcess&) = delete;

    static uint64_t GetPid();
    // True when the process exists. A process of another user (the probe is
    // refused with EPERM) is alive too: callers rely on this never to take a
    // resource away from a live owner.
    static bool IsValid(uint64_t pid);
    // Bringing a process to the foreground has no meaning on Linux: false.
    static bool Activate(uint64_t pid);
    static bool Activate(const char* name);

private:
    ZUKProcessImpl* mImpl;
};
