// One simulated KDR7 card: what the kernel driver would answer for it.
//
// State is per card and process-wide: every descriptor opened on the card's
// node shares it. One mutex guards the state; interrupt waits release it while
// they sleep. Time comes from the shared KDR7SimClock and is applied lazily:
// every request first brings the card up to "now".
#ifndef KDR7SIMCARD_H
#define KDR7SIMCARD_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "kdr7simrender.h"
#include "kdr7simtestapi.h"

// The process-wide sim clock: monotonic nanoseconds since the simulator
// started, or a manually stepped value.
class KDR7SimClock {
   public:
    static KDR7SimClock& Get();
    uint64_t NowNs();
    void SetManual(bool manual);
    bool IsManual();
    void Advance(uint64_t ns);
    // Blocks until `deadlineNs` (sim time) passes or `wake` is notified;
    // the caller holds `lock`.
    void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wake, uint64_t deadlineNs);
    // Cards register their condition variables so a manual step wakes waiters.
    void AddListener(std::mutex* m, std::condition_variable_any* cv);

   private:
    KDR7SimClock();
    // Readers take no lock: NowNs runs on every card request. Writers
    // (mode changes, manual steps) are serialised by mMutex.
    std::mutex mMutex;
    std::atomic<bool> mManual{false};
    std::atomic<uint64_t> mManualNs{0};
    std::atomic<int64_t> mEpoch{0};
    std::vector<std::pair<std::mutex*, std::condition_variable_any*>> mListeners;
};

struct KDR7SimCardConfig {
    uint32_t boardID = 0x10538200;
    uint32_t driverVersion = 0x04400000;
    uint64_t memoryBytes = 0x40000000;
    uint32_t inputFormats[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // KDR7VideoFormat per SDI input, 0 = no signal
    // For an input carrying a 4K format: which of the signal's four links
    // (1-4) it carries; 0 takes it from the input's place in its group of
    // four (inputs 1-4, 5-8).
    uint32_t inputLinks[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

struct KDR7SimStage3;      // VireRoroveruz rings and audio: kdr7simring.cpp

// A picture held by the card: shared between a ring, what an output
// publishes and the captures of a cable.
typedef std::shared_ptr<const std::vector<uint8_t>> KDR7SimPicture;

// The bulk of a frame transfer, the picture copy between host memory and the
// card. It runs without the card's lock, so that other channels' requests and
// the card's verticals don't queue behind a whole frame: a playout picture is
// copied before the lock is taken, a captured one once the ring is settled
// and the lock released.
struct KDR7SimPictureCopy {
    KDR7SimPicture prepared;  // playout: the host's picture (kept only for a cable or kept playout)
    // Capture: the host buffer and what goes into it.
    uint8_t* out = nullptr;
    uint32_t bytes = 0;
    bool drawn = false;  // generated: the inputs `capture` names
    kdr7sim::CaptureSpec capture;
    bool cabled = false;  // what came in over a cable: `far`, black beyond it
    KDR7SimPicture far;
    // Copies the playout picture of transfer message `m` to card `card`, if
    // it has one and a cable from the card can show it.
    void Prepare(const uint8_t* m, unsigned card);
    // Writes the captured picture, if any.
    void Finish();
};

class KDR7SimCard {
   public:
    KDR7SimCard(unsigned index, const KDR7SimCardConfig& config);
    ~KDR7SimCard();
    KDR7SimCard(const KDR7SimCard&) = delete;
    KDR7SimCard& operator=(const KDR7SimCard&) = delete;

    // Device-node calls. Return 0 or -1 with errno set.
    int Ioctl(unsigned long request, void* argument);
    void* Mmap(size_t length, off_t offset);
    bool OwnsMapping(void* address) const;

    // Test interface.
    void Reset();
    bool Peek(uint32_t reg, uint32_t& value);
    bool Poke(uint32_t reg, uint32_t value);
    void SetBoardID(uint32_t id);
    void SetDriverVersion(uint32_t word);
    void FailRegisterRead(uint32_t reg, int times);
    void FailRegisterWrite(uint32_t reg, int times);
    void FailMessage(uint32_t type, int times);
    void FailRequest(unsigned number, int times);
    void FailOpen(int times);
    void ClearFailures();
    bool ConsumeOpenFailure();
    void PlantOwner(uint32_t code, int32_t pid);
    void GetOwner(uint32_t& code, int32_t& pid, uint32_t& refs);
    void SetInputSignal(unsigned input, uint32_t format, uint32_t link = 0);
    bool OutputPicture(unsigned output, unsigned links, KDR7SimOutputPicture& info, std::vector<uint8_t>& uyvy);
    KDR7SimCounters Counters();
    void ResetCounters();
    uint8_t* Memory(uint64_t& size);
    uint32_t InterruptCount(uint32_t kind);
    uint32_t RingState(uint32_t crosspoint);
    unsigned WaitersBlocked();
    void CountOpen();
    void CountClose();

    // Starvation hooks (kdr7simstallapi.h): the card's clock stands still for
    // `ms`; the next `count` interrupt waits return `ms` late; the next
    // `count` frame transfers start `ms` late.
    void Stall(unsigned kind, unsigned count, unsigned ms);
    // Brings the card up to now for a cable's far end; false when the card
    // is busy (its lock taken), so that two cards never wait on each other.
    bool TryAdvance();

    unsigned Index() const { return mIndex; }
    std::mutex& Mutex() { return mMutex; }
    std::condition_variable_any& Wake() { return mWake; }

   private:
    struct Ticker {  // one vertical-interrupt source
        uint64_t baseNs = 0;
        uint64_t baseCount = 0;
        uint64_t num = 0;  // ticks per second = num / den; 0 = not ticking
        uint64_t den = 1;
    };
    struct Ring {
        uint32_t state = 0;
        int32_t startFrame = 0, endFrame = 0, activeFrame = 0;
        uint32_t framesProcessed = 0, framesDropped = 0;
    };

    // All below run with mMutex held.
    // Sim time as this card sees it: held while its clock is stalled.
    uint64_t CardNowNs();
    void ResetLocked();
    bool InjectedFailure(std::map<uint32_t, int>& table, uint32_t key);
    bool ReadLocked(uint32_t reg, uint32_t& value, bool hooks);
    bool WriteLocked(uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift, bool hooks);
    uint32_t* Slot(uint32_t reg, bool create);
    void AdvanceLocked(uint64_t nowNs);
    void Rate(unsigned source, uint64_t& num, uint64_t& den);
    uint64_t CountAt(const Ticker& t, uint64_t nowNs) const;
    uint64_t NextTickNs(const Ticker& t, uint64_t nowNs) const;
    int SourceOfKind(uint32_t kind) const;  // ticker index or -1
    uint64_t FrameBytes();
    // Identity and derived registers (input status, field IDs, VPIDs): kdr7simstage2.cpp.
    void ResetStage2Locked();
    bool Stage2ReadLocked(uint32_t reg, uint32_t& value);
    bool Stage2InputReceivingLocked(unsigned input);  // 1-8: connector not transmitting
    // Flash controller, installed firmware header, dynamic design: kdr7simfirmware.cpp.
    void ResetFirmwareLocked();
    bool FirmwareReadLocked(uint32_t reg, uint32_t& value, bool& ok);  // true: handled (ok: success)
    void FirmwareWriteLocked(uint32_t reg, uint32_t value);
    int FirmwareBitstreamLocked(uint8_t* m);
    // VireRoroveruz rings, transfers, frame stamps, audio registers: kdr7simring.cpp.
    void ResetStage3Locked();
    void DestroyStage3();
    bool Stage3ReadLocked(uint32_t reg, uint32_t& value);
    void Stage3AdvanceLocked(uint64_t nowNs);
    int Stage3RingControl(void* argument);
    int Stage3LegacyStatus(void* argument);
    int Stage3LegacyStamp(void* argument);
    int Stage3Message(uint32_t type, uint8_t* m, KDR7SimPictureCopy& picture);
    int Stage3Transfer(uint8_t* m, uint64_t nowNs, KDR7SimPictureCopy& picture);
    uint32_t Stage3RingState(uint32_t crosspoint);
    uint32_t FieldsOfSource(unsigned source);
    uint64_t TickTimeNs(unsigned source, uint64_t count);
    // HDMI input words, LUT windows and codec messages: kdr7simpicture.cpp.
    void ResetStage4Locked();
    bool Stage4ReadLocked(uint32_t reg, uint32_t& value);
    bool Stage4WriteLocked(uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift);
    int Stage4Codec(void* argument);
    void Stage4HostLut(uint32_t& lut, uint32_t& bank);
    uint32_t* Stage4LutWord(uint32_t reg);
    int FrameStoreOfOutputLocked(unsigned output);  // 1-8, 0 black
    // The widget output an input crosspoint selects (0: none); false when the
    // crosspoint has no select register or it cannot be read.
    bool SelectedSourceLocked(uint32_t inputXpt, uint32_t& source);
    // Capture assembly (kdr7simring.cpp): what a widget input is fed from,
    // followed back through converters and muxes to an SDI input (1-8, its
    // second data stream when `ds2`); `csc` the first converter passed (-1).
    bool TraceToInputLocked(uint32_t inputXpt, unsigned& input, bool& ds2, int& csc);
    kdr7sim::Signal SignalOfInputLocked(unsigned input, bool ds2);
    // The signal a frame store input carries; an input never routed takes the channel's own input.
    kdr7sim::Signal StoreSignalLocked(uint32_t inputXpt, unsigned ownInput);
    kdr7sim::CaptureSpec CaptureSpecLocked(uint32_t channel, uint32_t layout, uint64_t frame);
    kdr7sim::Division DivisionOfChannelLocked(uint32_t channel, uint32_t& width, uint32_t& height);
    // What feeds SDI output 1-8 (its second data stream when `secondStream`):
    // frame store 1-8 (0 none), the store's second data stream, through a
    // converter's key output.
    int TraceOutputLocked(unsigned output, bool secondStream, bool& ds2, bool& key);
    void PublishOutputsLocked(uint32_t channel, const struct KDR7SimSlot& onAir, bool repeat);
    void KeepOnAirLocked(uint32_t channel, const struct KDR7SimSlot& onAir);

    int Serve(unsigned long request, void* argument);
    int ServeLocked(unsigned number, unsigned long request, void* argument, std::unique_lock<std::mutex>& lock,
                    KDR7SimPictureCopy& picture);
    int RegisterRequest(bool write, void* argument);
    int MessageRequest(void* argument, KDR7SimPictureCopy& picture);
    int InterruptControl(void* argument);
    int WaitForInterrupt(void* argument, std::unique_lock<std::mutex>& lock);
    int DmaRequest(unsigned number, void* argument);
    int RingControl(void* argument);
    int RingStatus(void* argument);

    int MsgReadRegisters(uint8_t* m);
    int MsgWriteRegisters(uint8_t* m);
    int MsgBankSelect(uint8_t* m);
    int MsgVirtualData(uint8_t* m);
    int MsgBufferLock(uint8_t* m);
    int MsgBitstream(uint8_t* m);
    int MsgSDIStatistics(uint8_t* m);

    unsigned mIndex;
    KDR7SimCardConfig mConfig;
    std::mutex mMutex;
    std::condition_variable_any mWake;

    uint32_t mBoardID = 0;
    uint32_t mDriverVersion = 0;
    std::unordered_map<uint32_t, uint32_t> mHardware;  // 0 .. 0xC001C
    std::vector<uint32_t> mVirtual;                    // 10000 .. 11023
    std::map<uint32_t, int> mReadFailures, mWriteFailures, mMessageFailures, mRequestFailures;
    int mOpenFailures = 0;
    uint32_t mReferences = 0;
    uint32_t mInputFormats[8];
    uint32_t mInputLinks[8];
    bool mInterruptEnabled[41];
    Ticker mTickers[16];  // 0-7 outputs (channels 1-8), 8-15 inputs 1-8
    std::map<uint32_t, std::vector<uint8_t>> mVirtualData;
    std::map<uint64_t, uint64_t> mLockedBuffers;  // address -> bytes
    uint64_t mAutoLockLimit = 0;
    std::map<uint32_t, Ring> mRings;
    KDR7SimCounters mCounters;
    unsigned mWaiters = 0;
    uint64_t mClockHeldNs = 0;       // card time while the clock is stalled
    uint64_t mClockHeldUntilNs = 0;  // sim time the stall ends
    std::atomic<uint64_t> mRequestCpuNs{0};
    std::atomic<uint64_t> mPictureCpuNs{0};
    std::atomic<int> mInterruptStalls{0};
    std::atomic<unsigned> mInterruptStallMs{0};
    std::atomic<int> mTransferStalls{0};
    std::atomic<unsigned> mTransferStallMs{0};

    KDR7SimStage3* mStage3 = nullptr;
    uint8_t* mMemory = nullptr;
    uint64_t mMemoryBytes = 0;
};

// The card of a device index, null when there is none (kdr7simport.cpp).
KDR7SimCard* KDR7SimCardAt(unsigned index);

// Whether playout pictures are kept (kdr7simring.cpp); the default comes
// from ZUK_KDR7_SIM_KEEP_PLAYOUT=1.
void KDR7SimKeepPlayout(bool on);
bool KDR7SimKeepPlayoutByDefault();
// Answers playout readers of other processes while ZUK_KDR7_SIM_PLAYOUT_DIR
// is set (kdr7simplayout.cpp); keeping is then on by default.
void KDR7SimStartPlayoutService();

#endif  // KDR7SIMCARD_H
