// Deadlines on the monotonic clock for the Linux lock and thread waits: a
// wall-clock step (NTP, timedatectl) must neither cut a wait short nor stretch
// it, so the timed lock and the exit condition wait on CLOCK_MONOTONIC.
#pragma once

#include <cstdint>
#include <ctime>

namespace ZUKLinux {

// Now plus timeoutMs on CLOCK_MONOTONIC; 0xFFFFFFFF (wait for ever) is a year ahead.
inline timespec MonotonicDeadline(uint32_t timeoutMs)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    if (timeoutMs == 0xFFFFFFFFu) {
        ts.tv_sec += 31536000;  // 365 days
        ts.tv_nsec = 0;
        return ts;
    }
    ts.tv_sec += timeoutMs / 1000;
    ts.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (ts.tv_nsec > 999999999L) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    return ts;
}

}  // namespace ZUKLinux
