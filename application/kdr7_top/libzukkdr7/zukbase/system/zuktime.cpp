#include "system/zuktime.h"

#include <ctime>

namespace {
constexpr int64_t kFrequency = 1000000000LL;

uint64_t CounterInUnits(double unit)
{
    const int64_t counter = ZUKTime::GetSystemCounter();
    const int64_t freq = ZUKTime::GetSystemFrequency();
    if (freq == 0)
        return 0;
    return static_cast<uint64_t>(static_cast<double>(counter) / static_cast<double>(freq) * unit);
}

void SleepFor(time_t sec, long nsec)
{
    timespec ts{sec, nsec};
    nanosleep(&ts, nullptr);
}
}  // namespace

int64_t ZUKTime::GetSystemCounter()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * kFrequency + ts.tv_nsec;
}

int64_t ZUKTime::GetSystemFrequency()
{
    return kFrequency;
}

int64_t ZUKTime::GetSystemTime()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

double ZUKTime::GetSystemSeconds()
{
    const int64_t freq = GetSystemFrequency();
    if (freq == 0)
        return 0.0;
    return static_cast<double>(GetSystemCounter()) / static_cast<double>(freq);
}

uint64_t ZUKTime::GetSystemMilliseconds() { return CounterInUnits(1000.0); }
uint64_t ZUKTime::GetSystemMicroseconds() { return CounterInUnits(1000000.0); }
uint64_t ZUKTime::GetSystemNanoseconds() { return CounterInUnits(1000000000.0); }

void ZUKTime::Sleep(int ms)
{
    if (ms > 0)
        SleepFor(ms / 1000, static_cast<long>(ms % 1000) * 1000000L);
}

void ZUKTime::SleepInMicroseconds(int us)
{
    if (us > 0)
        SleepFor(us / 1000000, static_cast<long>(us % 1000000) * 1000L);
}

void ZUKTime::SleepInNanoseconds(uint64_t ns)
{
    if (ns > 0)
        SleepFor(static_cast<time_t>(ns / 1000000000ULL), static_cast<long>(ns % 1000000000ULL));
}
