// Test hooks of the stand-in NDI runtime (standin_testhooks.h).
#include "standin_testhooks.h"

#include <atomic>
#include <chrono>
#include <thread>

// C linkage keeps the names unmangled and default visibility keeps them exported, so dlsym finds
// the strings given in the header.
#define NDI_STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::atomic<int> gDropVideo{0};
std::atomic<int> gDropAudio{0};
std::atomic<int> gDelayCount{0};
std::atomic<unsigned> gDelayMs{0};
std::atomic<int> gSendDelayCount{0};
std::atomic<unsigned> gSendDelayMs{0};
std::atomic<uint64_t> gDroppedVideo{0};
std::atomic<uint64_t> gDroppedAudio{0};
std::atomic<uint64_t> gCallCpuNs{0};
std::atomic<uint64_t> gConversionCpuNs{0};

// Takes one from a pending count; false when none was left.
bool takeOne(std::atomic<int>& pending)
{
    int n = pending.load();
    // A failed exchange reloads n, so the loop tests the fresh value again. Threads racing for the
    // last one cannot both get it, and the count never goes below zero.
    while (n > 0)
        if (pending.compare_exchange_weak(n, n - 1))
            return true;
    return false;
}

} // namespace

namespace ndistandin {
namespace testhooks {

bool dropOnSend(bool video)
{
    // A frame lost on request is counted here, so the caller must not call countDropped for it as
    // well.
    if (!takeOne(video ? gDropVideo : gDropAudio))
        return false;
    countDropped(video);
    return true;
}

void countDropped(bool video)
{
    (video ? gDroppedVideo : gDroppedAudio).fetch_add(1);
}

void delayDelivery()
{
    if (takeOne(gDelayCount))
        std::this_thread::sleep_for(std::chrono::milliseconds(gDelayMs.load()));
}

void delaySend()
{
    if (takeOne(gSendDelayCount))
        std::this_thread::sleep_for(std::chrono::milliseconds(gSendDelayMs.load()));
}

void countCallCpu(bool conversion, uint64_t ns)
{
    (conversion ? gConversionCpuNs : gCallCpuNs).fetch_add(ns, std::memory_order_relaxed);
}

} // namespace testhooks
} // namespace ndistandin

NDI_STANDIN_EXPORT void NdiStandinTestDrop(int video, int audio)
{
    // The new number replaces whatever was still pending instead of adding to it, so 0 cancels the
    // rest.
    gDropVideo = video > 0 ? video : 0;
    gDropAudio = audio > 0 ? audio : 0;
}

NDI_STANDIN_EXPORT void NdiStandinTestDelay(int count, unsigned ms)
{
    // The length is stored before the count: a thread that takes one of the new delays then
    // already reads the new length.
    gDelayMs = ms;
    gDelayCount = count > 0 ? count : 0;
}

NDI_STANDIN_EXPORT void NdiStandinTestSendDelay(int count, unsigned ms)
{
    gSendDelayMs = ms;
    gSendDelayCount = count > 0 ? count : 0;
}

NDI_STANDIN_EXPORT void NdiStandinTestDropped(uint64_t* video, uint64_t* audio)
{
    // Either pointer may be null when only the other total is wanted.
    if (video)
        *video = gDroppedVideo.load();
    if (audio)
        *audio = gDroppedAudio.load();
}

NDI_STANDIN_EXPORT void NdiStandinTestCallCpu(uint64_t* calls, uint64_t* conversions)
{
    if (calls)
        *calls = gCallCpuNs.load(std::memory_order_relaxed);
    if (conversions)
        *conversions = gConversionCpuNs.load(std::memory_order_relaxed);
}
