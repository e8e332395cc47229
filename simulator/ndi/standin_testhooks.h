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
// The next `video` video frames and `audio` audio frames senders send are lost.
typedef void (*NdiStandinTestDropEntry)(int video, int audio);
// The next `count` frames that reach a receiver are held `ms` first; what
// follows them waits behind.
typedef void (*NdiStandinTestDelayEntry)(int count, unsigned ms);
// The next `count` video sends take `ms` longer (the sending thread is held).
typedef void (*NdiStandinTestSendDelayEntry)(int count, unsigned ms);
// Frames the runtime dropped since it was loaded: told to, or queues full.
typedef void (*NdiStandinTestDroppedEntry)(uint64_t* video, uint64_t* audio);

namespace ndistandin {
namespace testhooks {

// True when this frame is to be lost (and counts it).
bool dropOnSend(bool video);
// Counts a frame a full queue dropped.
void countDropped(bool video);
// Holds a delivery, or a send, when a delay is pending.
void delayDelivery();
void delaySend();

} // namespace testhooks
} // namespace ndistandin
