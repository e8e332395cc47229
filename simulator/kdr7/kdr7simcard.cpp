/*
 * Simulates one card behind an ioctl and mmap style interface, driven by a clock that runs in real
 * time or is stepped by hand. Ioctl hands a request to Serve, which takes the card lock and lets
 * ServeLocked pick a handler by request number; structured messages go one step further through
 * MessageRequest. Registers, counters, injected failures and interrupt tickers share that one
 * lock, and methods ending in Locked expect it to be held. Interrupts are not events but counts
 * computed from time and rate, so AdvanceLocked has to run around anything that may change a rate.
 */
#include "kdr7simcard.h"

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <thread>

#include "kdr7devicefeatures.h"
#include "kdr7simbytes.h"
#include "kdr7utils.h"

// ---------------------------------------------------------------- clock

KDR7SimClock& KDR7SimClock::Get()
{
    static KDR7SimClock* clock = new KDR7SimClock();  // lives until exit, used by waiters to the end
    return *clock;
}

// The epoch is the real time at construction, so simulated time starts near zero instead of at the
// host's uptime.
KDR7SimClock::KDR7SimClock()
{
    mEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                 .count();
}

// Takes no lock, which is what lets SetManual call it while holding mMutex. In real mode the
// result is the steady clock minus the epoch; in manual mode it is the stored value, which moves
// only when Advance adds to it.
uint64_t KDR7SimClock::NowNs()
{
    if (mManual.load(std::memory_order_acquire))
        return mManualNs.load(std::memory_order_acquire);
    int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return static_cast<uint64_t>(now - mEpoch.load(std::memory_order_acquire));
}

void KDR7SimClock::SetManual(bool manual)
{
    {
        // The lock serialises mode changes with each other and with Advance, so no step is added
        // to the manual time halfway through a switch.
        std::lock_guard<std::mutex> g(mMutex);
        if (manual == mManual.load())
            return;
        const uint64_t now = NowNs();
        if (manual) {
            // The frozen time is stored before the flag is set below. A reader that sees manual
            // mode therefore also sees a valid manual time, not a stale one.
            mManualNs.store(now, std::memory_order_release);
        } else {
            // Real time resumes from the manual time: move the epoch so that
            // sim time never goes backwards.
            int64_t real = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
            // With the manual time at 5 s and the steady clock at 100 s, the epoch becomes 95 s,
            // and the next real reading is again 5 s.
            mEpoch.store(real - static_cast<int64_t>(mManualNs.load()), std::memory_order_release);
        }
        mManual.store(manual, std::memory_order_release);
    }
    // Runs outside the block above because Advance locks the same non-recursive mutex.
    Advance(0);  // wake every waiter so it re-reads the clock mode
}

bool KDR7SimClock::IsManual() { return mManual.load(std::memory_order_acquire); }

// Adds to the time in manual mode only; in real mode the amount is ignored and the call merely
// wakes the waiters. The caller must not hold a listening card's lock, since each one is taken in
// turn below.
void KDR7SimClock::Advance(uint64_t ns)
{
    std::vector<std::pair<std::mutex*, std::condition_variable_any*>> listeners;
    {
        std::lock_guard<std::mutex> g(mMutex);
        if (mManual.load())
            mManualNs.fetch_add(ns, std::memory_order_acq_rel);
        // The list is copied so that the clock's lock is released before a card's lock is taken.
        // The card constructor takes them the other way round, its own first and then the clock's
        // in AddListener, so holding both here could deadlock.
        listeners = mListeners;
    }
    for (auto& l : listeners) {
        // Taking the card's lock orders this wake-up after any waiter that
        // read the old time, so no wake-up is lost.
        { std::lock_guard<std::mutex> g(*l.first); }
        l.second->notify_all();
    }
}

// Blocks with the lock released and returns with it held again. A return does not mean the
// deadline has passed: wake-ups can be spurious or come from a mode change, so the caller must
// read the time again and loop.
void KDR7SimClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wake, uint64_t deadlineNs)
{
    const bool manual = mManual.load(std::memory_order_acquire);
    const int64_t epoch = mEpoch.load(std::memory_order_acquire);
    if (manual) {
        // Manual time has no relation to real time, so the deadline cannot be turned into a
        // timeout. The waiter sleeps until Advance notifies it and then judges the new time
        // itself.
        wake.wait(lock);
        return;
    }
    // The deadline may be UINT64_MAX, meaning no tick is due. Capping it at half the signed range
    // keeps the conversion positive and leaves room to add the epoch without overflow.
    auto when = std::chrono::steady_clock::time_point(
        std::chrono::nanoseconds(epoch + static_cast<int64_t>(std::min<uint64_t>(deadlineNs, INT64_MAX / 2))));
    wake.wait_until(lock, when);
}

void KDR7SimClock::AddListener(std::mutex* m, std::condition_variable_any* cv)
{
    std::lock_guard<std::mutex> g(mMutex);
    mListeners.emplace_back(m, cv);
}

// ---------------------------------------------------------------- helpers

namespace {

constexpr uint32_t kMaxHardwareRegister = 0xC001C;
// The virtual registers, 10000 to 11023, lie inside the numeric range of the hardware registers,
// which ends at 0xC001C (786460). Code that tells the two apart has to test for the virtual range
// first.
constexpr uint32_t kFirstVirtual = 10000;
constexpr uint32_t kLastVirtual = 11023;
constexpr uint32_t kVRegDriverVersion = 10000;
constexpr uint32_t kVRegApplicationPID = 10184;
constexpr uint32_t kVRegApplicationCode = 10185;
constexpr uint32_t kVRegReleaseApplication = 10186;
constexpr uint32_t kVRegForceApplicationPID = 10187;
constexpr uint32_t kVRegForceApplicationCode = 10188;
constexpr uint32_t kVRegBA0MemorySize = 10320;
constexpr uint32_t kVRegBA1MemorySize = 10321;
constexpr uint32_t kVRegBA2MemorySize = 10325;
constexpr uint32_t kVRegAcquireReferenceCount = 10326;
constexpr uint32_t kVRegReleaseReferenceCount = 10327;
// A bit mask indexed by interrupt kind: bit k set means InterruptControl answers a count query for
// kind k. The lowest digit, 0xD, admits kinds 0, 2 and 3 and refuses kind 1.
constexpr uint64_t kCountedKinds = 0x1FDE301000DULL;

constexpr uint32_t kHeaderTag = 0x4B445237;   // "KDR7"
constexpr uint32_t kTrailerTag = 0x6B647237;  // "kdr7"

// Packs the first character into the highest byte, so "stat" becomes 0x73746174. The array
// reference of length 5 makes the compiler reject a literal that is not four characters plus its
// terminator.
constexpr uint32_t FourCC(const char (&s)[5])
{
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
           uint32_t(uint8_t(s[3]));
}

struct MessageKind {
    uint32_t type;
    uint32_t size;
};
// Type and size are matched as a pair, so a valid type carrying another type's size is refused. A
// new message kind needs an entry here as well as a branch in MessageRequest.
constexpr MessageKind kMessageKinds[] = {
    {FourCC("stat"), 120}, {FourCC("xfer"), 600}, {FourCC("xfst"), 280}, {FourCC("stmp"), 200},
    {FourCC("regR"), 128}, {FourCC("regW"), 104}, {FourCC("bnkS"), 96},  {FourCC("vdat"), 72},
    {FourCC("sdiS"), 64},  {FourCC("dblg"), 192}, {FourCC("bflk"), 200}, {FourCC("btst"), 264},
};

// Request codes the card answers, with their numbers.
struct RequestCode {
    unsigned long code;
    unsigned number;
};
// The low byte of a code equals its number: 0x4010BB30 ends in 0x30, which is 48. Bits 16 to 29
// hold the argument size, here 0x10 or 16 bytes, and ServeLocked uses them to tell whether an
// argument is required.
constexpr RequestCode kRequests[] = {
    {0x4010BB30, 48},  {0xC010BB31, 49},  {0xC008BB78, 120}, {0x4030BB92, 146}, {0x4030BB93, 147},
    {0x4038BB94, 148}, {0x4038BB95, 149}, {0x4030BBAF, 175}, {0x4030BBB0, 176}, {0x4038BBB1, 177},
    {0x4038BBB2, 178}, {0x4040BBB3, 179}, {0x400CBBDC, 220}, {0x400CBBDD, 221}, {0x400CBBE6, 230},
    {0x0000BBE7, 231}, {0x0000BBE8, 232}, {0x4048BBFA, 250}, {0xC050BBFB, 251}, {0xC0A8BBFC, 252},
    {0xC380BBFD, 253}, {0xC0A8BBFE, 254}, {0xC078BBFF, 255},
};

using kdr7sim::Get;
using kdr7sim::Put;

struct HostBuffer {
    uint8_t* address;
    uint32_t bytes;
};
// Reads a buffer description out of a message: an 8-byte host address followed by a 4-byte length.
// Nothing is checked here; callers pass the result to Holds or test it themselves before touching
// the memory.
HostBuffer BufferAt(const uint8_t* m, size_t offset)
{
    return HostBuffer{reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(Get<uint64_t>(m, offset))),
                      Get<uint32_t>(m, offset + 8)};
}
// Room for `count` items of `width` bytes: bounded and non-null when needed.
bool Holds(const HostBuffer& b, uint64_t count, uint64_t width)
{
    // An empty transfer touches no memory, so a null address is accepted with it.
    if (count == 0)
        return true;
    return b.address != nullptr && count * width <= b.bytes;
}

int Fail(int e)
{
    errno = e;
    return -1;
}

// The trailer ends the message, or stands just ahead of a final pad word
// (status and transfer messages).
bool TrailerAt(const uint8_t* m, uint32_t size)
{
    return Get<uint32_t>(m, size - 4) == kTrailerTag || Get<uint32_t>(m, size - 8) == kTrailerTag;
}

// A message of a known type and size, with its header and trailer. The size
// is checked against the type's own before the trailer is read, so a damaged
// size never sends the check outside the message.
bool WellFormedMessage(const uint8_t* m)
{
    if (!m)
        return false;
    // These reads cover the first 24 bytes before the size is known, so the caller must supply at
    // least that much readable memory.
    const uint32_t tag = Get<uint32_t>(m, 0), type = Get<uint32_t>(m, 4), size = Get<uint32_t>(m, 16),
                   pointerSize = Get<uint32_t>(m, 20);
    bool known = false;
    for (const MessageKind& k : kMessageKinds)
        if (k.type == type && k.size == size)
            known = true;
    return tag == kHeaderTag && known && pointerSize == 8 && TrailerAt(m, size);
}

}  // namespace

// ---------------------------------------------------------------- card

KDR7SimCard::KDR7SimCard(unsigned index, const KDR7SimCardConfig& config)
    : mIndex(index), mConfig(config), mVirtual(kLastVirtual - kFirstVirtual + 1, 0)
{
    mMemoryBytes = config.memoryBytes;
    // Pages are allocated by the kernel when first touched and start as zeros, so a large
    // configured memory costs little until it is used. If the mapping fails the card still exists
    // with null memory and size 0, and transfers and Mmap are refused.
    void* m = ::mmap(nullptr, mMemoryBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    mMemory = m == MAP_FAILED ? nullptr : static_cast<uint8_t*>(m);
    if (!mMemory)
        mMemoryBytes = 0;
    std::lock_guard<std::mutex> g(mMutex);
    ResetLocked();
    KDR7SimClock::Get().AddListener(&mMutex, &mWake);
}

KDR7SimCard::~KDR7SimCard()
{
    DestroyStage3();
    if (mMemory)
        ::munmap(mMemory, mMemoryBytes);
}

void KDR7SimCard::Reset()
{
    std::lock_guard<std::mutex> g(mMutex);
    ResetLocked();
    // Dropping the pages keeps the mapping at the same address, so pointers already handed out by
    // Mmap or Memory stay valid across a reset.
    if (mMemory)
        ::madvise(mMemory, mMemoryBytes, MADV_DONTNEED);  // private anonymous: reads back zeros
}

// Needs mMutex held. The order matters: registers, stage 2 state and input formats are restored
// before the ticker loop, because Rate reads them to find the starting rates. mWaiters is left
// alone, since threads still blocked will decrement it when they wake.
void KDR7SimCard::ResetLocked()
{
    mBoardID = mConfig.boardID;
    mDriverVersion = mConfig.driverVersion;
    mHardware.clear();
    std::fill(mVirtual.begin(), mVirtual.end(), 0);
    // 1080i59.94 on every channel: rate 4 (29.97), geometry 0, standard 0.
    mHardware[kRegGlobalControl] = 4;
    // These seven words belong to channels 2 to 8. Rate reaches them as 376 + source, with source
    // running from 1 to 7.
    for (uint32_t r = 377; r <= 383; ++r)
        mHardware[r] = 4;
    // Channel 1: 8 MB frames (bits 20-21 = 2), channel disabled (bit 7).
    mHardware[kRegCh1Control] = 0x00200080;
    for (uint32_t r : {5u, 257u, 260u, 384u, 388u, 392u, 396u})
        mHardware[r] = 0x80;
    for (uint32_t v = 10401; v <= 10408; ++v)
        mVirtual[v - kFirstVirtual] = 2;
    mVirtual[10260 - kFirstVirtual] = 0;
    ResetStage2Locked();
    ResetFirmwareLocked();
    mReadFailures.clear();
    mWriteFailures.clear();
    mMessageFailures.clear();
    mRequestFailures.clear();
    mOpenFailures = 0;
    mReferences = 0;
    std::memcpy(mInputFormats, mConfig.inputFormats, sizeof(mInputFormats));
    std::memcpy(mInputLinks, mConfig.inputLinks, sizeof(mInputLinks));
    std::fill(std::begin(mInterruptEnabled), std::end(mInterruptEnabled), false);
    mVirtualData.clear();
    mLockedBuffers.clear();
    mAutoLockLimit = 0;
    mRings.clear();
    mCounters = KDR7SimCounters();
    mClockHeldNs = mClockHeldUntilNs = 0;
    mInterruptStalls = 0;
    mTransferStalls = 0;
    uint64_t now = CardNowNs();
    // Each ticker starts again from a count of zero at the present time, with the rate that the
    // freshly reset registers and inputs give it.
    for (unsigned s = 0; s < 16; ++s) {
        mTickers[s] = Ticker();
        mTickers[s].baseNs = now;
        Rate(s, mTickers[s].num, mTickers[s].den);
    }
    ResetStage3Locked();
    ResetStage4Locked();
}

// A positive entry counts down and is erased at zero: a value of 2 fails two calls and lets the
// third pass. A negative entry is never decremented, so it fails until it is removed. Asking uses
// up one failure, so call this once per real attempt.
bool KDR7SimCard::InjectedFailure(std::map<uint32_t, int>& table, uint32_t key)
{
    auto it = table.find(key);
    if (it == table.end())
        return false;
    if (it->second > 0 && --it->second == 0)
        table.erase(it);
    return true;
}

// Virtual registers live in a dense array and hardware registers in a sparse table. Null means the
// number is out of range or, when create is false, that the hardware register was never written.
uint32_t* KDR7SimCard::Slot(uint32_t reg, bool create)
{
    if (reg >= kFirstVirtual && reg <= kLastVirtual)
        return &mVirtual[reg - kFirstVirtual];
    if (reg > kMaxHardwareRegister)
        return nullptr;
    auto it = mHardware.find(reg);
    if (it != mHardware.end())
        return &it->second;
    if (!create)
        return nullptr;
    return &mHardware[reg];
}

// The first source that claims the register wins: fixed values, then firmware, stage 2, stage 4,
// stage 3, and last the plain store, where a register never written reads as zero. Internal
// callers pass hooks as false so that their own reads neither fail nor use up an injected failure.
bool KDR7SimCard::ReadLocked(uint32_t reg, uint32_t& value, bool hooks)
{
    if (hooks && InjectedFailure(mReadFailures, reg))
        return false;
    switch (reg) {
    case kRegBoardID:
        value = mBoardID;
        return true;
    case kVRegDriverVersion:
        value = mDriverVersion;
        return true;
    case kVRegBA1MemorySize:
        // Capped instead of truncated: a memory of exactly 4 GiB would otherwise be reported as 0.
        value = static_cast<uint32_t>(std::min<uint64_t>(mMemoryBytes, 0xFFFFFFFFu));
        return true;
    case kVRegAcquireReferenceCount:
        value = mReferences;
        return true;
    default:
        break;
    }
    // The switch above has already answered kVRegBA1MemorySize, so this range covers its
    // neighbours only.
    if (reg >= kVRegBA0MemorySize && reg <= kVRegBA2MemorySize) {
        value = 0;  // registers, driver buffers, flash, codec: not offered
        return true;
    }
    if (reg > kMaxHardwareRegister && !(reg >= kFirstVirtual && reg <= kLastVirtual))
        return false;
    // Two answers come back: the return value says whether firmware owns the register, and
    // firmwareOk whether that read succeeded. A register can thus be claimed and still fail.
    bool firmwareOk = true;
    if (FirmwareReadLocked(reg, value, firmwareOk))
        return firmwareOk;
    if (Stage2ReadLocked(reg, value))
        return true;
    if (Stage4ReadLocked(reg, value))
        return true;
    if (mStage3 && Stage3ReadLocked(reg, value))
        return true;
    uint32_t* s = Slot(reg, false);
    value = s ? *s : 0;
    return true;
}

bool KDR7SimCard::WriteLocked(uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift, bool hooks)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, so such a shift is refused before
    // it is used.
    if (shift > 31)
        return false;
    if (hooks && InjectedFailure(mWriteFailures, reg))
        return false;
    if (Stage4WriteLocked(reg, value, mask, shift))
        return true;
    uint32_t* s = Slot(reg, true);
    if (!s)
        return false;
    // Bits outside the mask keep their old value. With 0x00200080 stored, writing 1 with mask
    // 0x00300000 and shift 20 gives a field of 0x00100000 and a merged word of 0x00100080.
    const uint32_t field = (value << shift) & mask;
    const uint32_t merged = (*s & ~mask) | field;
    uint32_t& ownerPid = mVirtual[kVRegApplicationPID - kFirstVirtual];
    uint32_t& ownerCode = mVirtual[kVRegApplicationCode - kFirstVirtual];
    switch (reg) {
    case kRegBoardID:
    case kVRegDriverVersion:
        return true;  // read-only: the write is ignored
    case kVRegApplicationCode:
        // The claim: refused while another process owns the card.
        if (ownerPid != 0 && ownerPid != static_cast<uint32_t>(::getpid()))
            return false;
        // Just the code is stored by a claim. The process number arrives as a separate write to
        // kVRegApplicationPID, which takes the ordinary path at the end; a process number of 0
        // means the card is free.
        ownerCode = merged;
        return true;
    case kVRegReleaseApplication:
        // Release works only when the written value names the current owner, and it also drops the
        // reference count. A mismatch changes nothing yet still reports success.
        if (field != 0 && field == ownerPid) {
            ownerPid = 0;
            ownerCode = 0;
            mReferences = 0;
        }
        return true;
    case kVRegForceApplicationPID:
        // The forced writes skip the ownership test and store the field alone, so bits outside the
        // mask become zero instead of being kept.
        ownerPid = field;
        return true;
    case kVRegForceApplicationCode:
        ownerCode = field;
        return true;
    case kVRegAcquireReferenceCount:
        // The written value is a command, not a new count: 0 clears the references, 1 adds one and
        // other values are ignored.
        if (field == 0)
            mReferences = 0;
        else if (field == 1)
            ++mReferences;
        return true;
    case kVRegReleaseReferenceCount:
        // The test for a positive count keeps surplus releases from wrapping the unsigned counter.
        if (field == 1 && mReferences > 0)
            --mReferences;
        return true;
    default:
        break;
    }
    if (reg >= kVRegBA0MemorySize && reg <= kVRegBA2MemorySize)
        return true;  // sizes are the driver's: ignored
    *s = merged;
    // Firmware gets the merged word, not the caller's raw value, so it sees the register as it now
    // stands.
    FirmwareWriteLocked(reg, merged);
    return true;
}

// Vertical-interrupt sources: 0-7 outputs of channels 1-8, 8-15 SDI inputs 1-8.
void KDR7SimCard::Rate(unsigned source, uint64_t& num, uint64_t& den)
{
    // Yields ticks per second as the fraction num / den. A num of 0 means the source does not
    // tick, which CountAt and NextTickNs test before dividing.
    num = 0;
    den = 1;
    KDR7FrameRate rate;
    unsigned fields;
    if (source < 8) {
        uint32_t reg = kRegGlobalControl;
        uint32_t gc2 = 0;
        ReadLocked(kRegGlobalControl2, gc2, false);
        // Channel 1 always follows the global control word. The other channels follow it too,
        // until bit 16 of the second global word gives each its own register.
        if (source > 0 && (gc2 & 0x10000))
            reg = 376 + source;
        uint32_t word = 0;
        ReadLocked(reg, word, false);
        // The rate code is split: bits 0 to 2 hold its low part and bit 22 supplies bit 3. A word
        // of 0x00400001 therefore gives 1 + 8 = 9.
        rate = static_cast<KDR7FrameRate>((word & 0x7) | (((word >> 22) & 1) << 3));
        uint32_t standard = (word >> 7) & 0x7;
        fields = (standard == KDR7_STANDARD_1080 || standard == KDR7_STANDARD_525 || standard == KDR7_STANDARD_625) ? 2 : 1;
    } else {
        uint32_t format = mInputFormats[source - 8];
        // Formats are indexed from 0 but stage 2 numbers inputs from 1, so source 8 is array entry
        // 0 and input 1.
        if (format == 0 || !Stage2InputReceivingLocked(source - 7))
            return;  // no signal: no vertical interrupt
        rate = GetKDR7FrameRateFromVideoFormat(static_cast<KDR7VideoFormat>(format));
        fields = IsProgressiveTransport(static_cast<KDR7VideoFormat>(format)) ? 1 : 2;
    }
    unsigned n = 0, d = 0;
    if (rate == KDR7_FRAMERATE_UNKNOWN || !GetFramesPerSecond(rate, n, d) || n == 0 || d == 0) {
        // The fields value is set to 1 with the fallback because 60000/1001 is already a vertical
        // rate; doubling it for an interlaced standard would give about 119.88 Hz.
        n = 60000;  // nothing programmed: 59.94 Hz
        d = 1001;
        fields = 1;
    }
    num = uint64_t(n) * fields;
    den = d;
}

// Whole ticks since the base, rounded down: at 60000/1001 one second after the base gives 59. The
// product needs 128 bits, since nanoseconds times 60000 would overflow 64 bits after about 85
// hours. A time at or before the base returns the base count, so the count does not run backwards.
uint64_t KDR7SimCard::CountAt(const Ticker& t, uint64_t nowNs) const
{
    if (t.num == 0 || nowNs <= t.baseNs)
        return t.baseCount;
    unsigned __int128 elapsed = nowNs - t.baseNs;
    return t.baseCount + static_cast<uint64_t>(elapsed * t.num / (static_cast<unsigned __int128>(1000000000ULL) * t.den));
}

// Rounds up so that CountAt already includes the tick at the time returned. For the first tick at
// 60000/1001 the exact time is 16683333.3 ns; 16683334 counts as 1, while 16683333 would still
// count as 0 and wake the waiter too early.
uint64_t KDR7SimCard::NextTickNs(const Ticker& t, uint64_t nowNs) const
{
    if (t.num == 0)
        return UINT64_MAX;
    unsigned __int128 k = CountAt(t, nowNs) - t.baseCount + 1;
    unsigned __int128 scaled = k * 1000000000ULL * t.den;
    unsigned __int128 offset = (scaled + t.num - 1) / t.num;
    return t.baseNs + static_cast<uint64_t>(offset);
}

void KDR7SimCard::AdvanceLocked(uint64_t nowNs)
{
    for (unsigned s = 0; s < 16; ++s) {
        uint64_t num, den;
        Rate(s, num, den);
        Ticker& t = mTickers[s];
        // An unchanged rate must leave the base alone. Moving it on every call would throw away
        // the fraction of a tick gathered so far, and a card asked often enough would never tick
        // at all.
        if (num == t.num && den == t.den)
            continue;
        // A new rate starts counting from now; no tick is lost or repeated.
        t.baseCount = CountAt(t, nowNs);
        t.baseNs = nowNs;
        t.num = num;
        t.den = den;
    }
}

// Maps an interrupt kind to its ticker: kind 34 is source 1, kind 24 is source 10. Kinds with no
// ticker give -1, which callers must test before indexing mTickers.
int KDR7SimCard::SourceOfKind(uint32_t kind) const
{
    static const uint32_t outputs[8] = {0, 34, 35, 36, 37, 38, 39, 40};
    static const uint32_t inputs[8] = {2, 3, 24, 25, 29, 30, 31, 32};
    for (int i = 0; i < 8; ++i) {
        if (outputs[i] == kind)
            return i;
        if (inputs[i] == kind)
            return 8 + i;
    }
    return -1;
}

uint64_t KDR7SimCard::FrameBytes()
{
    uint32_t c1 = 0, gc = 0;
    ReadLocked(kRegCh1Control, c1, false);
    ReadLocked(kRegGlobalControl, gc, false);
    // Bits 20 and 21 count only while bit 29 is set; a 2 there then selects 8 MB. Otherwise the
    // size follows from the board, the geometry and the pixel format.
    if (c1 & (1u << 29)) {
        static const uint64_t sizes[4] = {2u << 20, 4u << 20, 8u << 20, 16u << 20};
        return sizes[(c1 >> 20) & 3];
    }
    auto geometry = static_cast<KDR7FrameGeometry>((gc >> 3) & 0xF);
    // The format code is split as well: bits 1 to 4 are its low part and bit 6 its top bit, so
    // 0x42 gives 1 + 16 = 17.
    auto format = static_cast<KDR7FrameBufferFormat>(((c1 >> 1) & 0xF) | (((c1 >> 6) & 1) << 4));
    return KDR7DeviceGetFrameBufferSize(static_cast<KDR7DeviceID>(mBoardID), geometry, format);
}

// ---------------------------------------------------------------- requests

namespace {

// The environment is read once, on first use, and the answer is kept for the life of the process.
// Setting the variable later has no effect.
bool AccountCpu()
{
    static const bool on = [] {
        const char* v = getenv("ZUK_KDR7_SIM_ACCOUNT_CPU");
        return v && v[0] == '1';
    }();
    return on;
}

uint64_t ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return uint64_t(t.tv_sec) * 1000000000ULL + uint64_t(t.tv_nsec);
}

}  // namespace

int KDR7SimCard::Ioctl(unsigned long request, void* argument)
{
    if (!AccountCpu())
        return Serve(request, argument);
    // This is processor time of the calling thread, so time spent blocked in a wait or asleep in a
    // stall is not counted. The picture copy made in Serve is included here and also summed on its
    // own.
    const uint64_t start = ThreadCpuNs();
    const int rc = Serve(request, argument);
    mRequestCpuNs.fetch_add(ThreadCpuNs() - start, std::memory_order_relaxed);
    return rc;
}

int KDR7SimCard::Serve(unsigned long request, void* argument)
{
    unsigned number = 0;
    for (const RequestCode& r : kRequests)
        if (r.code == request)
            number = r.number;
    // No table entry is numbered 0, so 0 stands for a code that was not found.
    if (number == 0)
        return Fail(ENOTTY);
    // A stalled frame transfer starts late, as when the thread that asked
    // for it lost the processor on the way.
    const bool transfer = (number >= 146 && number <= 149) || (number >= 175 && number <= 178) ||
                          (number == 255 && argument && Get<uint32_t>(static_cast<uint8_t*>(argument), 4) == FourCC("xfer"));
    // Two threads can both see one stall left, but fetch_sub gives the old value 1 to just one of
    // them, so one stall delays one transfer. The sleep comes before the card lock is taken,
    // leaving the card free for others.
    if (transfer && mTransferStalls.load() > 0 && mTransferStalls.fetch_sub(1) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(mTransferStallMs.load()));
    KDR7SimPictureCopy picture;
    // Done before the lock is taken, and only for a message that passes the full check, since
    // Prepare is handed the raw argument.
    if (transfer && number == 255 && WellFormedMessage(static_cast<const uint8_t*>(argument)))
        picture.Prepare(static_cast<const uint8_t*>(argument), mIndex);
    int rc;
    {
        // Blocking, not spinning: the channels of a card all wake at the
        // same vertical and ask at once, and a spinning waiter would burn
        // processor time that a benchmark puts on the service.
        std::unique_lock<std::mutex> lock(mMutex);
        rc = ServeLocked(number, request, argument, lock, picture);
    }
    // Finish runs after the card lock is released, so other requests are not held up by it. A
    // failed request skips it.
    if (rc == 0) {
        // Timed apart when the card counts its time: these are the stores a
        // card's DMA engine makes without the host's processor.
        const bool timed = picture.out && AccountCpu();
        const uint64_t start = timed ? ThreadCpuNs() : 0;
        picture.Finish();
        if (timed)
            mPictureCpuNs.fetch_add(ThreadCpuNs() - start, std::memory_order_relaxed);
    }
    return rc;
}

// Needs the card lock held, and passes it on because WaitForInterrupt releases it while blocked.
// The request is counted before the failure hook, so injected failures show up in the total.
int KDR7SimCard::ServeLocked(unsigned number, unsigned long request, void* argument,
                             std::unique_lock<std::mutex>& lock, KDR7SimPictureCopy& picture)
{
    ++mCounters.requests;
    if (InjectedFailure(mRequestFailures, number))
        return Fail(EIO);
    // Settles rate changes made since the last request, so the handler works with tickers that
    // match the current registers and inputs.
    AdvanceLocked(CardNowNs());
    // Extracts the argument size from the code. For 0x4010BB30 it is 0x10, so a null argument is
    // refused; for 0x0000BBE7 it is 0 and null is acceptable.
    const bool needsPayload = (request >> 16) & 0x3FFF;
    if (needsPayload && !argument)
        return Fail(EFAULT);
    switch (number) {
    case 48:
    case 49:
    case 255: {
        int rc = number == 255 ? MessageRequest(argument, picture) : RegisterRequest(number == 48, argument);
        // A write may change a rate: what follows counts at the new one.
        if (number != 49)
            AdvanceLocked(CardNowNs());
        return rc;
    }
    case 220:
        return InterruptControl(argument);
    case 221:
        return WaitForInterrupt(argument, lock);
    case 146: case 147: case 148: case 149:
    case 175: case 176: case 177: case 178:
        return DmaRequest(number, argument);
    case 230:
        Put<uint32_t>(static_cast<uint8_t*>(argument), 8, 1);
        return 0;
    case 231:
    case 232:
        return 0;
    case 250:
        return Stage3RingControl(argument);
    case 251:
        return Stage3LegacyStatus(argument);
    case 252:
        return Stage3LegacyStamp(argument);
    case 120:
        return Stage4Codec(argument);
    default:       // 179 peer-to-peer, 253/254 legacy transfers
        return Fail(EOPNOTSUPP);
    }
}

int KDR7SimCard::RegisterRequest(bool write, void* argument)
{
    uint8_t* p = static_cast<uint8_t*>(argument);
    uint32_t reg = Get<uint32_t>(p, 0), value = Get<uint32_t>(p, 4), mask = Get<uint32_t>(p, 8),
             shift = Get<uint32_t>(p, 12);
    if (shift > 31)
        return Fail(EINVAL);
    if (write) {
        ++mCounters.registerWrites;
        return WriteLocked(reg, value, mask, shift, true) ? 0 : Fail(EIO);
    }
    ++mCounters.registerReads;
    // The caller gets the field moved down to bit 0: a register holding 0x00200080, read with mask
    // 0x00300000 and shift 20, returns 2.
    uint32_t full = 0;
    if (!ReadLocked(reg, full, true))
        return Fail(EIO);
    Put<uint32_t>(p, 4, (full & mask) >> shift);
    return 0;
}

int KDR7SimCard::InterruptControl(void* argument)
{
    uint8_t* p = static_cast<uint8_t*>(argument);
    uint32_t kind = Get<uint32_t>(p, 0), enable = Get<uint32_t>(p, 4), count = Get<uint32_t>(p, 8);
    // In this query the third word is used both ways: it names the kind on entry and holds the
    // count on return. The bound of 40 is tested before the mask is shifted, since a shift of 64
    // or more would be undefined.
    if (kind == 12) {  // count query: word 3 names the counted kind
        if (count > 40 || !((kCountedKinds >> count) & 1))
            return Fail(EINVAL);
        int s = SourceOfKind(count);
        uint64_t n = s < 0 ? 0 : CountAt(mTickers[s], CardNowNs());
        Put<uint32_t>(p, 8, static_cast<uint32_t>(n));
        return 0;
    }
    if (kind > 40)
        return Fail(EINVAL);
    mInterruptEnabled[kind] = enable != 0;
    return 0;
}

// Waits for a tick later than the moment of entry; ticks that came before do not satisfy it. A
// timeout of 0 gives up on the first pass. A kind without a ticker is accepted and runs to its
// timeout.
int KDR7SimCard::WaitForInterrupt(void* argument, std::unique_lock<std::mutex>& lock)
{
    uint8_t* p = static_cast<uint8_t*>(argument);
    uint32_t kind = Get<uint32_t>(p, 0), timeoutMs = Get<uint32_t>(p, 4);
    if (kind > 40)
        return Fail(EINVAL);
    KDR7SimClock& clock = KDR7SimClock::Get();
    int source = SourceOfKind(kind);
    uint64_t now = CardNowNs();
    const uint64_t deadline = now + uint64_t(timeoutMs) * 1000000ULL;
    const uint64_t startCount = source < 0 ? 0 : CountAt(mTickers[source], now);
    uint32_t success = 0;
    for (;;) {
        // Repeated on every pass because the lock is released while waiting, and another thread
        // may have changed the rate or the input signal meanwhile.
        AdvanceLocked(now);
        if (source >= 0 && CountAt(mTickers[source], now) > startCount) {
            success = 1;
            break;
        }
        if (now >= deadline)
            break;
        uint64_t next = source < 0 ? UINT64_MAX : NextTickNs(mTickers[source], now);
        // A stalled card clock ticks again only when the stall ends.
        const uint64_t until = clock.NowNs() < mClockHeldUntilNs ? mClockHeldUntilNs : std::min(next, deadline);
        // Raised while the lock is still held. When WaitersBlocked reports this thread, it has
        // therefore already released the lock inside the wait, and a test can advance the clock
        // without the wake-up being missed.
        ++mWaiters;
        clock.WaitUntil(lock, mWake, until);  // releases the card lock while blocked
        --mWaiters;
        now = CardNowNs();
    }
    // The lock is given up during the sleep so that other requests go on, and taken again because
    // the counters below and the caller both rely on it.
    if (success && mInterruptStalls.load() > 0 && mInterruptStalls.fetch_sub(1) > 0) {
        // The interrupt reaches the waiting thread late.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(mInterruptStallMs.load()));
        lock.lock();
    }
    ++mCounters.waits;
    if (!success)
        ++mCounters.waitTimeouts;
    // A timeout is not an error: the call returns 0 either way, and this word tells the two
    // outcomes apart.
    Put<uint32_t>(p, 8, success);
    return 0;
}

// Copies between host and card memory at once, before returning. A plain transfer is treated as a
// single segment, so both forms share the bounds check and the copy loop.
int KDR7SimCard::DmaRequest(unsigned number, void* argument)
{
    const uint8_t* p = static_cast<const uint8_t*>(argument);
    const bool segmented = (number >= 148 && number <= 149) || (number >= 177 && number <= 178);
    const bool read = number == 146 || number == 148 || number == 175 || number == 177;
    uint32_t frame = Get<uint32_t>(p, 8);
    uint8_t* host = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(Get<uint64_t>(p, 16)));
    uint32_t source = Get<uint32_t>(p, 24), destination = Get<uint32_t>(p, 28), bytes = Get<uint32_t>(p, 32);
    uint64_t segments = 1, hostPitch = 0, cardPitch = 0, cardOffset, hostOffset;
    if (segmented) {
        segments = Get<uint32_t>(p, 40);
        hostPitch = Get<uint32_t>(p, 44);
        cardPitch = Get<uint32_t>(p, 48);
        // A segment count of 0 means one segment; without this, segments - 1 below would wrap to a
        // huge number.
        if (segments == 0)
            segments = 1;
        cardOffset = read ? source : destination;
        hostOffset = 0;
    } else {
        cardOffset = read ? source : destination;
        hostOffset = read ? destination : source;
    }
    if (!host || !mMemory || segments > (1u << 20)) {
        ++mCounters.dmaRefused;
        return Fail(EFAULT);
    }
    // The sums use 128 bits so that a large frame number or pitch cannot wrap round and slip under
    // the memory limit.
    unsigned __int128 cardStart = static_cast<unsigned __int128>(frame) * FrameBytes() + cardOffset;
    // The last segment ends after its bytes, not after a whole pitch. Three segments of 1920 bytes
    // at a pitch of 4096 reach 2 * 4096 + 1920 = 10112 bytes past the start.
    unsigned __int128 cardEnd = cardStart + static_cast<unsigned __int128>(segments - 1) * cardPitch + bytes;
    if (cardEnd > mMemoryBytes) {
        ++mCounters.dmaRefused;
        return Fail(EINVAL);
    }
    // Host memory is the caller's, as for the real driver; only the card side
    // is bounded here. Transfers outside every locked buffer are counted.
    uint64_t hostStart = reinterpret_cast<uintptr_t>(host) + hostOffset;
    uint64_t hostEnd = hostStart + (segments - 1) * hostPitch + bytes;
    // The range has to lie inside one locked buffer; two adjoining ones do not add up. With
    // automatic locking on, everything counts as covered. The result affects the counter alone,
    // and the transfer goes ahead regardless.
    bool covered = mAutoLockLimit != 0;
    for (auto& b : mLockedBuffers)
        if (hostStart >= b.first && hostEnd <= b.first + b.second)
            covered = true;
    if (!covered)
        ++mCounters.unlockedTransfers;
    // memmove is needed because Mmap hands out the card memory itself, so a host address can point
    // into it and the two ranges may overlap.
    for (uint64_t s = 0; s < segments; ++s) {
        uint8_t* card = mMemory + static_cast<uint64_t>(cardStart) + s * cardPitch;
        uint8_t* h = host + hostOffset + s * hostPitch;
        if (read)
            std::memmove(h, card, bytes);
        else
            std::memmove(card, h, bytes);
    }
    ++mCounters.dmaTransfers;
    return 0;
}

int KDR7SimCard::RingControl(void* argument)
{
    const uint8_t* p = static_cast<const uint8_t*>(argument);
    uint32_t command = Get<uint32_t>(p, 0), crosspoint = Get<uint32_t>(p, 4);
    Ring& r = mRings[crosspoint];
    switch (command) {
    case 0:  // initialise
        if (r.state != KDR7_VIREROROVERUZSTATE_DISABLED)
            ++mCounters.reinits;
        r = Ring();
        r.state = KDR7_VIREROROVERUZSTATE_INITIALIZING;
        r.startFrame = Get<int32_t>(p, 8);
        r.endFrame = Get<int32_t>(p, 12);
        r.activeFrame = r.startFrame;
        return 0;
    case 1:  // start
        if (r.state == KDR7_VIREROROVERUZSTATE_DISABLED)
            return Fail(EINVAL);
        r.state = KDR7_VIREROROVERUZSTATE_RUNNING;
        return 0;
    case 2:  // stop
    case 9:  // abort
        r.state = KDR7_VIREROROVERUZSTATE_DISABLED;
        return 0;
    case 3:  // pause or resume
        if (r.state == KDR7_VIREROROVERUZSTATE_RUNNING)
            r.state = KDR7_VIREROROVERUZSTATE_PAUSED;
        else if (r.state == KDR7_VIREROROVERUZSTATE_PAUSED)
            r.state = KDR7_VIREROROVERUZSTATE_RUNNING;
        else
            return Fail(EINVAL);
        return 0;
    case 6:  // flush
    case 7:  // pre-roll
        return r.state == KDR7_VIREROROVERUZSTATE_DISABLED ? Fail(EINVAL) : 0;
    default:
        return Fail(EINVAL);
    }
}

int KDR7SimCard::RingStatus(void* argument)
{
    uint8_t* p = static_cast<uint8_t*>(argument);
    uint32_t crosspoint = Get<uint32_t>(p, 0);
    auto it = mRings.find(crosspoint);
    Ring r = it == mRings.end() ? Ring() : it->second;
    Put<uint32_t>(p, 4, r.state);
    Put<int32_t>(p, 8, r.startFrame);
    Put<int32_t>(p, 12, r.endFrame);
    Put<int32_t>(p, 16, r.activeFrame);
    Put<uint64_t>(p, 40, CardNowNs() / 100);  // 100 ns units
    Put<uint32_t>(p, 56, r.framesProcessed);
    Put<uint32_t>(p, 60, r.framesDropped);
    Put<uint32_t>(p, 64, 0);
    return 0;
}

// ---------------------------------------------------------------- messages

int KDR7SimCard::MessageRequest(void* argument, KDR7SimPictureCopy& picture)
{
    uint8_t* m = static_cast<uint8_t*>(argument);
    const uint32_t type = Get<uint32_t>(m, 4);
    // The format is checked first, so a malformed message does not use up an injected failure
    // meant for a proper one.
    if (!WellFormedMessage(m) || InjectedFailure(mMessageFailures, type)) {
        ++mCounters.messagesRefused;
        return Fail(EINVAL);
    }
    int rc;
    // A type can be in the size table and still have no branch here, as with "xfst"; it passes the
    // format check and then fails with EOPNOTSUPP.
    if (type == FourCC("regR"))
        rc = MsgReadRegisters(m);
    else if (type == FourCC("regW"))
        rc = MsgWriteRegisters(m);
    else if (type == FourCC("bnkS"))
        rc = MsgBankSelect(m);
    else if (type == FourCC("vdat"))
        rc = MsgVirtualData(m);
    else if (type == FourCC("bflk"))
        rc = MsgBufferLock(m);
    else if (type == FourCC("btst"))
        rc = MsgBitstream(m);
    else if (type == FourCC("dblg"))
        rc = 0;
    else if (type == FourCC("sdiS"))
        rc = MsgSDIStatistics(m);
    else if (type == FourCC("stat") || type == FourCC("stmp") || type == FourCC("xfer"))
        rc = Stage3Message(type, m, picture);
    else
        rc = Fail(EOPNOTSUPP);
    if (rc == 0)
        ++mCounters.messages;
    else
        ++mCounters.messagesRefused;
    return rc;
}

// The results are packed without gaps. If registers 10, 11 and 12 are asked for and 11 fails, the
// outputs hold 10 and 12 with their values and the count is 2, so the host must pair values
// through the returned register list.
int KDR7SimCard::MsgReadRegisters(uint8_t* m)
{
    uint32_t n = Get<uint32_t>(m, 32);
    HostBuffer in = BufferAt(m, 40), outRegs = BufferAt(m, 72), outValues = BufferAt(m, 96);
    if (n > (1u << 20) || !Holds(in, n, 4) || !Holds(outRegs, n, 4) || !Holds(outValues, n, 4))
        return Fail(EINVAL);
    uint32_t good = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t reg = Get<uint32_t>(in.address, i * 4u), value = 0;
        if (!ReadLocked(reg, value, true))
            continue;  // left out: the host counts it as bad
        Put<uint32_t>(outRegs.address, good * 4u, reg);
        Put<uint32_t>(outValues.address, good * 4u, value);
        ++good;
    }
    Put<uint32_t>(m, 64, good);
    return 0;
}

// Takes records of 16 bytes: register, value, mask and shift. A failed write neither stops the
// loop nor undoes earlier ones, and the message itself still succeeds, so the host has to look at
// the failure count.
int KDR7SimCard::MsgWriteRegisters(uint8_t* m)
{
    uint32_t n = Get<uint32_t>(m, 32);
    HostBuffer writes = BufferAt(m, 40), failures = BufferAt(m, 72);
    if (n > (1u << 20) || !Holds(writes, n, 16))
        return Fail(EINVAL);
    uint32_t failed = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* r = writes.address + uint64_t(i) * 16;
        if (WriteLocked(Get<uint32_t>(r, 0), Get<uint32_t>(r, 4), Get<uint32_t>(r, 8), Get<uint32_t>(r, 12), true))
            continue;
        // The list of failed indexes is optional and may be short. Entries that do not fit are
        // dropped, while the count goes on.
        if (Holds(failures, failed + 1, 2))
            Put<uint16_t>(failures.address, failed * 2u, static_cast<uint16_t>(i));
        ++failed;
    }
    Put<uint32_t>(m, 64, failed);
    return 0;
}

// Selects a bank and then reads or writes one register under the same hold of the card lock, so no
// other request can switch the bank in between. If the second step fails, the bank stays selected.
int KDR7SimCard::MsgBankSelect(uint8_t* m)
{
    uint32_t writing = Get<uint32_t>(m, 32);
    HostBuffer bank = BufferAt(m, 40), reg = BufferAt(m, 64);
    if (!Holds(bank, 1, 16) || !Holds(reg, 1, 16))
        return Fail(EINVAL);
    const uint8_t* b = bank.address;
    if (!WriteLocked(Get<uint32_t>(b, 0), Get<uint32_t>(b, 4), Get<uint32_t>(b, 8), Get<uint32_t>(b, 12), true))
        return Fail(EIO);
    uint8_t* r = reg.address;
    uint32_t number = Get<uint32_t>(r, 0), mask = Get<uint32_t>(r, 8), shift = Get<uint32_t>(r, 12);
    if (shift > 31)
        return Fail(EINVAL);
    if (writing)
        return WriteLocked(number, Get<uint32_t>(r, 4), mask, shift, true) ? 0 : Fail(EIO);
    uint32_t value = 0;
    if (!ReadLocked(number, value, true))
        return Fail(EIO);
    Put<uint32_t>(r, 4, (value & mask) >> shift);
    return 0;
}

// Keeps blocks of bytes by tag. A write replaces the whole earlier block, even with a shorter one,
// and reading a tag never written fails with ENOENT.
int KDR7SimCard::MsgVirtualData(uint8_t* m)
{
    uint32_t tag = Get<uint32_t>(m, 32), writing = Get<uint32_t>(m, 36);
    HostBuffer block = BufferAt(m, 40);
    if (block.bytes > (16u << 20) || !Holds(block, block.bytes, 1))
        return Fail(EINVAL);
    if (writing) {
        mVirtualData[tag].assign(block.address, block.address + block.bytes);
        return 0;
    }
    auto it = mVirtualData.find(tag);
    if (it == mVirtualData.end())
        return Fail(ENOENT);
    // Copies the smaller of the two sizes. If the caller's buffer is larger than the stored block,
    // the rest of it keeps its old contents.
    std::memcpy(block.address, it->second.data(), std::min<size_t>(block.bytes, it->second.size()));
    return 0;
}

int KDR7SimCard::MsgBufferLock(uint8_t* m)
{
    HostBuffer b = BufferAt(m, 32);
    uint32_t flags = Get<uint32_t>(m, 56);
    uint64_t limit = Get<uint64_t>(m, 64);
    switch (flags) {
    case 0x01: case 0x05: case 0x81: case 0x85:
        if (!b.address || b.bytes == 0)
            return Fail(EINVAL);
        // Buffers are keyed by start address: locking the same address again replaces the length,
        // and unlocking needs that exact address.
        mLockedBuffers[reinterpret_cast<uintptr_t>(b.address)] = b.bytes;
        return 0;
    case 0x08:
        return mLockedBuffers.erase(reinterpret_cast<uintptr_t>(b.address)) ? 0 : Fail(ENOENT);
    case 0x02:
        mLockedBuffers.clear();
        return 0;
    case 0x50: case 0x54:
        // Other code here tests only whether the limit is zero; its size is not compared with
        // anything. Setting a limit of 0 therefore equals switching automatic locking off.
        mAutoLockLimit = limit;
        return 0;
    case 0x60:
        mAutoLockLimit = 0;
        return 0;
    default:
        return Fail(EINVAL);
    }
}

int KDR7SimCard::MsgBitstream(uint8_t* m) { return FirmwareBitstreamLocked(m); }

// Fills eight records of 32 bytes, one per input, so the buffer must hold 256 bytes. An input that
// has no signal or is not receiving reports a count of 0 and cleared flags, but still carries the
// time stamp.
int KDR7SimCard::MsgSDIStatistics(uint8_t* m)
{
    HostBuffer b = BufferAt(m, 32);
    if (!Holds(b, 8, 32))
        return Fail(EINVAL);
    uint64_t now = CardNowNs();
    for (unsigned i = 0; i < 8; ++i) {
        uint8_t* r = b.address + i * 32;
        std::memset(r, 0, 32);
        bool present = mInputFormats[i] != 0 && Stage2InputReceivingLocked(i + 1);
        Put<uint64_t>(r, 8, present ? CountAt(mTickers[8 + i], now) : 0);
        Put<uint64_t>(r, 16, now / 1000);
        r[24] = present;
        r[25] = present;
        r[26] = present;
    }
    return 0;
}

// ---------------------------------------------------------------- windows

void* KDR7SimCard::Mmap(size_t length, off_t offset)
{
    std::lock_guard<std::mutex> g(mMutex);
    if (offset != 0 || !mMemory || length == 0 || length > mMemoryBytes) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    // Each call returns the same address and creates no new mapping. Whoever releases a window
    // should ask OwnsMapping first, because a real munmap would take the card's memory away.
    return mMemory;
}

// Recognises the start address only; an address further inside the card memory is not matched.
bool KDR7SimCard::OwnsMapping(void* address) const { return address && address == mMemory; }

// ---------------------------------------------------------------- test interface

bool KDR7SimCard::Peek(uint32_t reg, uint32_t& value)
{
    std::lock_guard<std::mutex> g(mMutex);
    return ReadLocked(reg, value, false);
}

// Stores straight into the slot, without mask, ownership rule, failure hook or firmware notice.
// Registers whose reads are answered elsewhere, such as the board ID, keep reading their own
// value.
bool KDR7SimCard::Poke(uint32_t reg, uint32_t value)
{
    std::lock_guard<std::mutex> g(mMutex);
    uint32_t* s = Slot(reg, true);
    if (!s)
        return false;
    // This call settles any change still pending and the one after the store picks up the new
    // value, so ticks up to now count at the old rate and later ones at the new.
    AdvanceLocked(CardNowNs());
    *s = value;
    AdvanceLocked(CardNowNs());
    return true;
}

// Lasts until the next reset, which restores the configured ID. Frame sizes taken from the device
// table change with it.
void KDR7SimCard::SetBoardID(uint32_t id)
{
    std::lock_guard<std::mutex> g(mMutex);
    mBoardID = id;
}

void KDR7SimCard::SetDriverVersion(uint32_t word)
{
    std::lock_guard<std::mutex> g(mMutex);
    mDriverVersion = word;
}

// Turns the public convention into table entries: 0 removes the failure, a positive number fails
// that many times, and a negative one fails until cleared. A stored entry is therefore never 0.
static void SetFailure(std::map<uint32_t, int>& table, uint32_t key, int times)
{
    if (times == 0)
        table.erase(key);
    else
        table[key] = times;
}

void KDR7SimCard::FailRegisterRead(uint32_t reg, int times)
{
    std::lock_guard<std::mutex> g(mMutex);
    SetFailure(mReadFailures, reg, times);
}
void KDR7SimCard::FailRegisterWrite(uint32_t reg, int times)
{
    std::lock_guard<std::mutex> g(mMutex);
    SetFailure(mWriteFailures, reg, times);
}
void KDR7SimCard::FailMessage(uint32_t type, int times)
{
    std::lock_guard<std::mutex> g(mMutex);
    SetFailure(mMessageFailures, type, times);
}
void KDR7SimCard::FailRequest(unsigned number, int times)
{
    std::lock_guard<std::mutex> g(mMutex);
    SetFailure(mRequestFailures, number, times);
}
void KDR7SimCard::FailOpen(int times)
{
    std::lock_guard<std::mutex> g(mMutex);
    mOpenFailures = times;
}
void KDR7SimCard::ClearFailures()
{
    std::lock_guard<std::mutex> g(mMutex);
    mReadFailures.clear();
    mWriteFailures.clear();
    mMessageFailures.clear();
    mRequestFailures.clear();
    mOpenFailures = 0;
}
// Follows the same convention as the failure tables: positive counts run down to 0, negative ones
// stay in force.
bool KDR7SimCard::ConsumeOpenFailure()
{
    std::lock_guard<std::mutex> g(mMutex);
    if (mOpenFailures == 0)
        return false;
    if (mOpenFailures > 0)
        --mOpenFailures;
    return true;
}

// Bypasses the claim check in WriteLocked, so a test can make the card appear to belong to another
// process. The reference count is not touched.
void KDR7SimCard::PlantOwner(uint32_t code, int32_t pid)
{
    std::lock_guard<std::mutex> g(mMutex);
    mVirtual[kVRegApplicationCode - kFirstVirtual] = code;
    mVirtual[kVRegApplicationPID - kFirstVirtual] = static_cast<uint32_t>(pid);
}

void KDR7SimCard::GetOwner(uint32_t& code, int32_t& pid, uint32_t& refs)
{
    std::lock_guard<std::mutex> g(mMutex);
    code = mVirtual[kVRegApplicationCode - kFirstVirtual];
    pid = static_cast<int32_t>(mVirtual[kVRegApplicationPID - kFirstVirtual]);
    refs = mReferences;
}

// Inputs are numbered from 1 to 8 and a format of 0 means no signal. Values out of range are
// ignored without notice.
void KDR7SimCard::SetInputSignal(unsigned input, uint32_t format, uint32_t link)
{
    std::lock_guard<std::mutex> g(mMutex);
    if (input < 1 || input > 8 || link > 4)
        return;
    AdvanceLocked(CardNowNs());
    mInputFormats[input - 1] = format;
    mInputLinks[input - 1] = link;
    AdvanceLocked(CardNowNs());
}

// The two processor times are atomics kept outside mCounters, because Ioctl and Serve add to them
// without holding the card lock. They are merged into the copy here.
KDR7SimCounters KDR7SimCard::Counters()
{
    std::lock_guard<std::mutex> g(mMutex);
    KDR7SimCounters c = mCounters;
    c.requestCpuNs = mRequestCpuNs.load(std::memory_order_relaxed);
    c.pictureCpuNs = mPictureCpuNs.load(std::memory_order_relaxed);
    return c;
}

void KDR7SimCard::ResetCounters()
{
    std::lock_guard<std::mutex> g(mMutex);
    mCounters = KDR7SimCounters();
    mRequestCpuNs = 0;
    mPictureCpuNs = 0;
}

// Takes no lock, so direct access to the memory is not ordered against transfers; a test has to
// see to that itself. The pointer is null and the size 0 if the mapping failed.
uint8_t* KDR7SimCard::Memory(uint64_t& size)
{
    size = mMemoryBytes;
    return mMemory;
}

// Rates are settled first so that a pending change is counted from now on. Kinds without a ticker
// return 0, and the count wraps at 32 bits.
uint32_t KDR7SimCard::InterruptCount(uint32_t kind)
{
    std::lock_guard<std::mutex> g(mMutex);
    uint64_t now = CardNowNs();
    AdvanceLocked(now);
    int s = SourceOfKind(kind);
    return s < 0 ? 0 : static_cast<uint32_t>(CountAt(mTickers[s], now));
}

uint32_t KDR7SimCard::RingState(uint32_t crosspoint)
{
    std::lock_guard<std::mutex> g(mMutex);
    return Stage3RingState(crosspoint);
}

unsigned KDR7SimCard::WaitersBlocked()
{
    std::lock_guard<std::mutex> g(mMutex);
    return mWaiters;
}

void KDR7SimCard::CountOpen()
{
    std::lock_guard<std::mutex> g(mMutex);
    ++mCounters.opens;
}

void KDR7SimCard::CountClose()
{
    std::lock_guard<std::mutex> g(mMutex);
    ++mCounters.closes;
}
