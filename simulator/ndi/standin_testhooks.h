// Test hooks of the stand-in NDI runtime: deliveries to receivers held back
// or frames lost on purpose, and a count of every frame the runtime dropped
// (told to, or because a queue was full). Tests reach them with dlsym on the
// loaded runtime:
//
//   auto drop = reinterpret_cast<NdiStandinTestDropEntry>(dlsym(runtime, NDI_STANDIN_TEST_DROP));
//   drop(2, 0);   // the next two video frames any sender sends are lost
#pragma once

#include <cstdint>

#define NDI_STANDIN_TEST_DROP "NdiStandinTestDrop"
#define NDI_STANDIN_TEST_DELAY "NdiStandinTestDelay"
#define NDI_STANDIN_TEST_DROPPED "NdiStandinTestDropped"
#define NDI_STANDIN_TEST_SEND_DELAY "NdiStandinTestSendDelay"
#define NDI_STANDIN_TEST_CALL_CPU "NdiStandinTestCallCpu"
// The next `video` video frames and `audio` audio frames senders send are lost.
typedef void (*NdiStandinTestDropEntry)(int video, int audio);
// The next `count` frames that reach a receiver are held `ms` first; what
// follows them waits behind.
typedef void (*NdiStandinTestDelayEntry)(int count, unsigned ms);
// The next `count` video sends take `ms` longer (the sending thread is held).
typedef void (*NdiStandinTestSendDelayEntry)(int count, unsigned ms);
// Frames the runtime dropped since it was loaded: told to, or queues full.
typedef void (*NdiStandinTestDroppedEntry)(uint64_t* video, uint64_t* audio);
// Processor time (ns) the runtime's functions took on their callers'
// threads since it was loaded: sending, receiving, frame synchronisation and
// the rest (`calls`), and the conversion utilities (`conversions`). Counted
// only when NDI_STANDIN_ACCOUNT_CPU=1 is set as the runtime is loaded
// (benchmarks); otherwise both stay 0 and the calls cost nothing extra.
typedef void (*NdiStandinTestCallCpuEntry)(uint64_t* calls, uint64_t* conversions);

namespace ndistandin {
namespace testhooks {

// True when this frame is to be lost (and counts it).
bool dropOnSend(bool video);
// Counts a frame a full queue dropped.
void countDropped(bool video);
// Holds a delivery, or a send, when a delay is pending.
void delayDelivery();
void delaySend();
// Adds processor time spent inside a function of the runtime's table.
void countCallCpu(bool conversion, uint64_t ns);

} // namespace testhooks
} // namespace ndistandin
