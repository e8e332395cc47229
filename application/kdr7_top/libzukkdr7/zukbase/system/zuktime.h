// The system's monotonic clock and sleeps.
#pragma once

#include <cstdint>

class ZUKTime {
public:
    // Monotonic clock in nanoseconds (arbitrary origin, never goes backwards).
    static int64_t GetSystemCounter();
    // Counts per second of GetSystemCounter: always 1,000,000,000.
    static int64_t GetSystemFrequency();
    // Monotonic milliseconds, exact integer arithmetic.
    static int64_t GetSystemTime();
    static double GetSystemSeconds();
    // The unit forms are computed in double precision and truncated.
    static uint64_t GetSystemMilliseconds();
    static uint64_t GetSystemMicroseconds();
    static uint64_t GetSystemNanoseconds();

    // Sleeps; nothing for a value <= 0. A signal may end a sleep early.
    static void Sleep(int ms);
    static void SleepInMicroseconds(int us);
    static void SleepInNanoseconds(uint64_t ns);
};
