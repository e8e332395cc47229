// Test interface of the simulated KDR7 cards.
//
// The simulator is a shared library that the device-node seam loads when
// ZUK_KDR7_SIMULATOR is set (see lin/kdr7deviceport.h). Tests reach its state
// through this interface: time (a manual clock), input signals, failure
// injection, back doors for registers and stream ownership, and counters.
//
//   KDR7SimTestAPI* sim = KDR7SimGetTestAPI();   // null: no simulator loaded
//   sim->SetManualClock(true);
//   sim->AdvanceClockNs(16683350);
//
// Card numbers are the device indexes (0 .. NumCards()-1). Channels, inputs
// and outputs count from 1.
#ifndef KDR7SIMTESTAPI_H
#define KDR7SIMTESTAPI_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lin/kdr7deviceport.h"

struct KDR7SimCounters {
    uint64_t opens = 0;
    uint64_t closes = 0;
    uint64_t requests = 0;         // every ioctl reaching the card
    uint64_t registerReads = 0;    // request 49
    uint64_t registerWrites = 0;   // request 48
    uint64_t messages = 0;         // request 255 accepted
    uint64_t messagesRefused = 0;  // request 255 refused (framing or injected)
    uint64_t dmaTransfers = 0;     // DMA requests carried out
    uint64_t dmaRefused = 0;       // DMA requests refused (bounds, null host)
    uint64_t waits = 0;            // request 221 answered
    uint64_t waitTimeouts = 0;     // of those, timed out
    uint64_t drops = 0;            // frames a VireRoroveruz ring dropped
    uint64_t reinits = 0;          // VireRoroveruz channels initialised again
    uint64_t unlockedTransfers = 0;  // transfers from host memory no buffer lock covers
    // Processor time the requests took on their callers' threads, in ns;
    // counted only when ZUK_KDR7_SIM_ACCOUNT_CPU=1 (benchmarks).
    uint64_t requestCpuNs = 0;
    // Of that, the picture stores of captures and copies from cables: the
    // bytes a card's DMA engine writes into host memory without the host's
    // processor.
    uint64_t pictureCpuNs = 0;
};

// What an SDI output carries (KDR7SimTestAPI::OutputPicture).
struct KDR7SimOutputPicture {
    uint32_t width = 0, height = 0;
    uint32_t division = 0;  // of the frame store: 0 one picture, 1 square division, 2 two-sample interleave
    bool key = false;       // the output carries a key: alpha as luma
    uint64_t frames = 0;    // frames the frame store has put on air
};

class KDR7SimTestAPI {
   public:
    virtual unsigned NumCards() = 0;
    // Every card back to its reset state (registers, ownership, memory,
    // failures, counters, inputs); the clock keeps running (or its mode).
    virtual void ResetAll() = 0;

    // ---- Clock ----
    // Manual: sim time stands still until AdvanceClockNs moves it; waits and
    // their time-outs run in sim time. Switching keeps the current sim time.
    virtual void SetManualClock(bool manual) = 0;
    virtual void AdvanceClockNs(uint64_t ns) = 0;
    virtual uint64_t NowNs() = 0;
    // Threads blocked in an interrupt wait right now (all cards).
    virtual unsigned WaitersBlocked() = 0;

    // ---- Registers (no hooks, no injected failures) ----
    virtual bool PeekRegister(unsigned card, uint32_t reg, uint32_t& value) = 0;
    virtual bool PokeRegister(unsigned card, uint32_t reg, uint32_t value) = 0;
    // Identity answered by register 50 and by the driver-version register.
    virtual void SetBoardID(unsigned card, uint32_t id) = 0;
    virtual void SetDriverVersion(unsigned card, uint32_t word) = 0;

    // ---- Failure injection: `times` next attempts fail; < 0 always; 0 clears ----
    virtual void FailRegisterRead(unsigned card, uint32_t reg, int times) = 0;
    virtual void FailRegisterWrite(unsigned card, uint32_t reg, int times) = 0;
    // Message of a type ('regR', 'regW', ...) refused as a whole.
    virtual void FailMessage(unsigned card, uint32_t type, int times) = 0;
    // Any request by its number (48, 49, 146, 220, 221, 255 ...).
    virtual void FailRequest(unsigned card, unsigned number, int times) = 0;
    // The next opens of the card's node fail (ENOENT).
    virtual void FailOpen(unsigned card, int times) = 0;
    virtual void ClearFailures() = 0;

    // ---- Stream ownership back door ----
    virtual void PlantOwner(unsigned card, uint32_t appCode, int32_t pid) = 0;
    virtual void GetOwner(unsigned card, uint32_t& appCode, int32_t& pid, uint32_t& references) = 0;

    // ---- Inputs ----
    // Signal on SDI input 1..8 as a KDR7VideoFormat (0: no signal).
    // A 4K format on an input is one link of a 4K signal: the quad formats
    // (4x1920x1080, 4x2048x1080) square division, the 3840 and 4096 x 2160
    // formats two-sample interleave (SMPTE ST 425-5). The signal is the
    // picture of the input's group of four (inputs 1-4, 5-8), quadrant k
    // naming the group's input k + 1; the input carries its link
    // (input - 1) % 4 + 1, or the link (1-4) SetInputLink names. The
    // input reports the link's own 1080-line status and its payload
    // identifier (a 1080-line one for square division, a 2160-line quad-link
    // one with the link number for two-sample interleave).
    virtual void SetInputSignal(unsigned card, unsigned input, uint32_t videoFormat) = 0;
    virtual void SetInputLink(unsigned card, unsigned input, uint32_t videoFormat, unsigned link) = 0;

    // ---- Playout ----
    // While on, each frame store's picture going on air is kept (a copy per
    // frame); off after a reset unless ZUK_KDR7_SIM_KEEP_PLAYOUT=1 or
    // ZUK_KDR7_SIM_PLAYOUT_DIR (readers in other processes) is set.
    virtual void KeepPlayout(bool on) = 0;
    // What SDI output `output` (1-8) carries now, as 8-bit Cb Y Cr Y rows of
    // 2 x width bytes, followed back through the card's routing to a frame
    // store: with `links` 1 that output's own stream (its quadrant or
    // interleaved samples when the store runs a 4K division, the key as luma
    // from a converter's key output); with `links` 4, outputs output to
    // output + 3 as the four links of one 4K signal, put together as the
    // store divides them; with `links` 2, outputs output and output + 1
    // with their two data streams each (two-sample interleave at 30 frames
    // a second or less). False when nothing was kept for it.
    virtual bool OutputPicture(unsigned card, unsigned output, unsigned links, KDR7SimOutputPicture& info,
                               std::vector<uint8_t>& uyvy) = 0;

    // ---- Counters and memory ----
    virtual KDR7SimCounters Counters(unsigned card) = 0;
    virtual void ResetCounters() = 0;
    // The card's frame memory (bytes); null for an unknown card.
    virtual uint8_t* CardMemory(unsigned card, uint64_t& size) = 0;
    // Interrupt count of a kind on a card at sim time now.
    virtual uint32_t InterruptCount(unsigned card, uint32_t kind) = 0;
    // VireRoroveruz ring state (KDR7VireRoroveruzState) of a crosspoint.
    virtual uint32_t RingState(unsigned card, uint32_t crosspoint) = 0;

   protected:
    ~KDR7SimTestAPI() = default;
};

#define KDR7_SIM_TESTAPI_NAME "ZukKdr7SimTestAPI"
typedef KDR7SimTestAPI* (*KDR7SimTestAPIEntry)();

// The loaded simulator's test interface, or null when no simulator runs.
inline KDR7SimTestAPI* KDR7SimGetTestAPI()
{
    void* sym = KDR7DevicePortSimulatorSymbol(KDR7_SIM_TESTAPI_NAME);
    return sym ? reinterpret_cast<KDR7SimTestAPIEntry>(sym)() : nullptr;
}

#endif  // KDR7SIMTESTAPI_H
