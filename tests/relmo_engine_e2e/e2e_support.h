// What the end-to-end engine tests share: waiting without timed assertions,
// the starvation hooks of the simulated cards and of the stand-in NDI
// runtime, and a tile that can be made slow.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine.h"
#include "ndi.h"
#include "kdr7simstallapi.h"
#include "kdr7simtestapi.h"
#include "standin_testhooks.h"
#include "streamslib.h"
#include "system/zuktime.h"

namespace e2e {

// How long a wait for progress may last before the test counts as hung.
// Nothing here is timed: a starved machine only makes the waits longer, so
// the bound is far above what any wait takes on a busy machine.
constexpr int kPatienceMs = 240000;

// Polls `done` every 20 ms until it holds or `ms` passed. The time only
// bounds a hung test.
template <typename Pred>
bool WaitFor(Pred done, int ms = kPatienceMs)
{
    const uint64_t end = ZUKTime::GetSystemMilliseconds() + uint64_t(ms);
    while (!done()) {
        if (ZUKTime::GetSystemMilliseconds() > end)
            return false;
        ZUKTime::Sleep(20);
    }
    return true;
}

// The simulated card with every card set back to its start, or null with
// the test marked skipped when there is no simulated card or no NDI runtime
// (the test then returns at once).
KDR7SimTestAPI* ResetSimulatorWithNdi();

// Sets an engine's type and opens it (gtest assertions: call through
// ASSERT_NO_FATAL_FAILURE).
void OpenEngine(Engine& engine, int32_t engineType);
// Names a channel's NDI source (NDI to SDI) or output (SDI to NDI).
void NameChannel(Engine& engine, int ch, const std::string& name);
// Opens a four-channel engine, names channel 0 `name`, connects `tile` as its
// sink and starts the channel (gtest assertions).
void StartChannelZero(Engine& engine, StreamsLib& tile, const std::string& name);

// Sends one progressive UYVY picture of `width` x `height` (rows packed) at
// rateN/rateD frames per second, with `timecode` (the runtime makes one up
// by default).
void SendUyvy(NDIlib_send_instance_t sender, uint8_t* picture, int width, int height, int rateN, int rateD,
              int64_t timecode = NDIlib_send_timecode_synthesize);

// The loaded stand-in NDI runtime's test hooks; every call does nothing when
// the runtime has none.
class Standin {
public:
    static Standin& Get();
    bool Hooked() const { return mDrop && mDelay && mSendDelay && mDropped; }
    void Drop(int video, int audio) const;
    void DelayDelivery(int count, unsigned ms) const;
    void DelaySend(int count, unsigned ms) const;
    // Frames the runtime dropped since it was loaded.
    uint64_t DroppedVideo() const;
    uint64_t DroppedAudio() const;

private:
    Standin();
    NdiStandinTestDropEntry mDrop = nullptr;
    NdiStandinTestDelayEntry mDelay = nullptr;
    NdiStandinTestSendDelayEntry mSendDelay = nullptr;
    NdiStandinTestDroppedEntry mDropped = nullptr;
};

// A tile of a channel (connect it at channel + 8): answers a small preview
// window and takes what it is given; Stall makes its next writes slow, as a
// preview thread that lost the processor.
class Tile : public StreamsLib {
public:
    int Query(StreamsData& data) override;
    int Write(StreamsData& data) override;
    void Stall(int writes, unsigned ms)
    {
        mStallMs = ms;
        mStalls = writes;
    }
    int64_t Writes() const { return mWrites; }
    // Answers that nobody watches its previews.
    void SetUnwatched(bool unwatched) { mUnwatched = unwatched; }
    // Writes that carried a frame's status, and of each the frame's number
    // less the audio blocks the tile had been given with it: the same for
    // every status when it is always the newest frame whose audio came.
    int64_t StatusWrites() const { return mStatusWrites; }
    std::vector<int64_t> StatusLeads() const
    {
        std::lock_guard<std::mutex> hold(mLeadsLock);
        return mLeads;
    }

private:
    std::atomic<bool> mUnwatched{false};
    std::atomic<int64_t> mStatusWrites{0};
    int64_t mAudioBlocks = 0;  // the writing thread's alone
    mutable std::mutex mLeadsLock;
    std::vector<int64_t> mLeads;
    std::atomic<int> mStalls{0};
    std::atomic<unsigned> mStallMs{0};
    std::atomic<int64_t> mWrites{0};
};

// One way to starve the engines, applied again and again while a test runs.
enum class Stall {
    None,
    CardVertical,   // the card's interrupts reach the transfer thread late
    CardTransfer,   // the card's frame transfers start late
    CardClock,      // the card's clock stands still, then catches up
    NdiReceive,     // deliveries to NDI receivers come late
    NdiSend,        // NDI video sends take long
    NdiLoss,        // NDI senders lose a picture and an audio block
    Preview,        // the tiles take long to write
};
const char* StallName(Stall s);
// Applies one stall: card hooks on `card`, preview stalls on the tiles.
void ApplyStall(Stall s, unsigned card, Tile* tiles[], int tileCount);

} // namespace e2e
