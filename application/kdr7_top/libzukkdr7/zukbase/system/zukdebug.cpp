/*
 * Keeps a debug log in shared memory that several processes can map: a ring of messages, a
 * destination mask for each group and a table of statistics. Open maps or initialises the segment
 * and publishes it in gSegment; calls that need the log load that pointer and give up when it is
 * null. Report goes through Record, which drops messages of groups with a zero mask and otherwise
 * takes the next sequence number to pick a ring slot. Readers turn a sequence number back into
 * that slot through EntryFor. A statistics slot has to be allocated before it can be counted,
 * timed, read or freed.
 */
#include "system/zukdebug.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "system/zukatomic.h"
#include "system/zuklock.h"
#include "system/zukmemory.h"
#include "system/zuktime.h"

namespace L = ZUKDebugLayout;

namespace {

// Start of the segment, shared by the processes that map it, so its layout is a contract between
// them. Moving a field needs a new L::kVersion, which Open compares before it uses an existing
// log.
struct ShmHeader {
    uint32_t magic;
    uint32_t version;
    // Number of the newest message. Record increments it first and uses the result, so a new log
    // hands out 1 first, and 0 means nothing has been logged.
    uint64_t writeSequence;
    // At zero or below, Record drops messages in each process sharing the segment, without
    // counting them as ignored.
    int32_t clientRefCount;
    uint32_t ringCapacity;
    uint32_t fileFieldSize;
    uint32_t textFieldSize;
    uint32_t groupCount;
    uint32_t reserved;
    uint64_t accepted;
    uint64_t ignored;
    uint32_t statsCapacity;
    // Goes up when a slot is allocated or freed, not when its value changes, so a reader can
    // notice that its list of keys is out of date.
    uint32_t statsChangeCount;
    // 63 words of 8 bytes take 504 bytes, which from offset 64 puts the group table at 568.
    uint64_t statsBits[63];
    uint32_t groupDestination[L::kGroupCount];
};

// One message slot. The numeric fields take 56 bytes and the file name follows them, so the
// asserted text offset of 568 fixes L::kFieldSize at 512.
struct ShmEntry {
    // Tells which message the slot holds now. Slots are reused as the ring wraps, so a reader
    // compares this with the number it asked for.
    uint64_t sequence;
    uint64_t time;
    int64_t wallClock;
    int32_t group;
    uint32_t destination;
    int32_t severity;
    int32_t line;
    uint64_t processId;
    uint64_t threadId;
    char fileName[L::kFieldSize];
    char text[L::kFieldSize];
};

// The statistics come last, so a log that has none can end at L::kStatsOffset, the size TotalBytes
// reports for it.
struct ShmSegment {
    ShmHeader header;
    ShmEntry ring[L::kRingCapacity];
    ZUKDebugStat stats[L::kStatsCapacity];
};

// The segment may have been created by another program, and a shift in padding or field order
// would make the two misread each other. These checks stop the build instead.
static_assert(offsetof(ShmHeader, writeSequence) == 8, "layout");
static_assert(offsetof(ShmHeader, clientRefCount) == 16, "layout");
static_assert(offsetof(ShmHeader, accepted) == 40, "layout");
static_assert(offsetof(ShmHeader, statsCapacity) == 56, "layout");
static_assert(offsetof(ShmHeader, statsBits) == 64, "layout");
static_assert(offsetof(ShmHeader, groupDestination) == L::kGroupTableOffset, "layout");
static_assert(sizeof(ShmEntry) == L::kEntrySize, "layout");
static_assert(offsetof(ShmEntry, fileName) == 56, "layout");
static_assert(offsetof(ShmEntry, text) == 568, "layout");
static_assert(offsetof(ShmSegment, ring) == L::kRingOffset, "layout");
static_assert(offsetof(ShmSegment, stats) == L::kStatsOffset, "layout");
static_assert(sizeof(ShmSegment) == L::kTotalBytes, "layout");

// This process's mapping, null while the log is closed. Open stores it with release order once the
// header is ready, so a thread that loads it with acquire order sees that header complete.
std::atomic<ShmSegment*> gSegment{nullptr};
// Set by the first successful Open and not cleared by Close, so group names stay available after
// the log is closed.
std::atomic<bool> gLabelsReady{false};

// Never destroyed: reports may come during static destruction.
ZUKLock* ProcessLock()
{
    // Initialisation of a function static is thread-safe, so threads racing to the first call get
    // the same lock.
    static ZUKLock* lock = new ZUKLock("ZUKDebug open/close");
    return lock;
}

// The name goes behind a slash to form the object name, so a slash inside it is refused. Explicit
// ranges keep the test independent of the locale: "kdr7.log-2" passes, while "a/b", an empty name
// and one of 201 characters fail.
bool ValidSegmentName(const std::string& name)
{
    if (name.empty() || name.size() > 200)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    // Both consist of accepted characters, so the loop lets them through, yet they are directory
    // names.
    return name != "." && name != "..";
}

// Callers hold ProcessLock, because SetSegmentName changes the string through this reference. The
// environment is read on the first call only; a value that fails ValidSegmentName is passed over
// for the default name.
std::string& SegmentNameStorage()
{
    static std::string* name = [] {
        const char* env = std::getenv("ZUK_DEBUG_SHM_NAME");
        if (env && ValidSegmentName(env))
            return new std::string(env);
        return new std::string(ZUKDebug::kDefaultSegmentName);
    }();
    return *name;
}

// Indexed by severity, 0 to 7. Record replaces a severity outside that range with 4, "warning".
const char* const kSeverityNames[8] = {"emergency", "alert", "assert", "error",
                                       "warning",   "notice", "info",  "debug"};

// Builds the table once, on first use, and never frees it, so the pointers GetGroupString gives
// out stay usable until the process ends. Index 11 becomes "ZUK_DebugUnit_Enumeration"; an index
// past the 59 suffixes gets its own number in the name.
const std::string* GroupLabels()
{
    static const std::string* labels = [] {
        static const char* const suffixes[59] = {
            "Unknown", "Critical", "DriverGeneric", "ServiceGeneric", "UserGeneric", "VideoGeneric",
            "AudioGeneric", "TimecodeGeneric", "AncGeneric", "RoutingGeneric", "StatsGeneric", "Enumeration",
            "Application", "QuickTime", "ControlPanel", "Watcher", "Plugins", "CCLine21Decode",
            "CCLine21Encode", "CC608DataQueue", "CC608MsgQueue", "CC608Decode", "CC608DecodeChannel",
            "CC608DecodeScreen", "CC608Encode", "CC708Decode", "CC708Service", "CC708ServiceBlockQueue",
            "CC708Window", "CC708Encode", "CCFont", "SMPTEAnc", "ZUKAncData", "ZUKAncList", "Testing", "PnP",
            "Persistence", "Zarn", "DriverInterface", "VireRoroveruz", "NMOS", "App_DiskRead", "App_DiskWrite",
            "App_Decode", "App_Encode", "App_DMA", "App_Screen", "App_User1", "App_User2", "Anc2110Xmit",
            "Anc2110Rcv", "DemoPlayout", "DemoCapture", "CSC", "LUT", "Cables", "RPCServer", "RPCClient",
            "Firmware"};
        auto* out = new std::string[ZUK_DebugUnit_LabelCount];
        for (int i = 0; i < ZUK_DebugUnit_LabelCount; ++i) {
            if (i < 59)
                out[i] = std::string("ZUK_DebugUnit_") + suffixes[i];
            else
                out[i] = "ZUK_DebugUnit_Unused_" + std::to_string(i);
        }
        return out;
    }();
    return labels;
}

// Process and thread ids are cached; a fork starts a new generation so the
// child's threads query their ids again.
std::atomic<uint32_t> gForkGeneration{1};
// Zero until CurrentProcessId first runs, a value getpid does not return for a process asking
// about itself.
std::atomic<uint64_t> gProcessId{0};

// Runs in the child after a fork. The cached pid is not zero there, so CurrentProcessId would go
// on returning the parent's number unless it is replaced here.
void AfterFork()
{
    gProcessId.store(static_cast<uint64_t>(getpid()));
    gForkGeneration.fetch_add(1);
}

uint64_t CurrentProcessId()
{
    uint64_t pid = gProcessId.load(std::memory_order_relaxed);
    if (pid == 0) {
        // Registered before the pid is cached, so a later fork finds the handler in place. The
        // static makes this happen once, even if several threads arrive together.
        static const int registered = pthread_atfork(nullptr, nullptr, &AfterFork);
        (void)registered;
        pid = static_cast<uint64_t>(getpid());
        gProcessId.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

// Makes the system call once per thread and fork generation. The shared generation starts at 1 and
// the thread's copy at 0, which forces the first query; after a fork the child sees 2 and asks
// again. A failed call gives 0.
uint64_t CurrentThreadId()
{
    thread_local uint64_t tid = 0;
    thread_local uint32_t generation = 0;
    const uint32_t now = gForkGeneration.load(std::memory_order_relaxed);
    if (generation != now) {
        const long id = syscall(SYS_gettid);
        tid = id < 0 ? 0 : static_cast<uint64_t>(id);
        generation = now;
    }
    return tid;
}

// Copies at most L::kFieldSize - 1 bytes, that is 511, and adds a NUL; longer text is cut. src
// must not be null. Bytes after the NUL keep what an earlier message left there.
void CopyField(char* dst, const char* src)
{
    const size_t n = strnlen(src, L::kFieldSize - 1);
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// Fills one ring entry; `writeText` fills the text field, and the sequence is
// published last so a reader that finds it there reads a complete entry.
template <typename WriteText>
void Record(ShmSegment* seg, int32_t group, int32_t severity, const char* file, int32_t line, WriteText writeText)
{
    ShmHeader& h = seg->header;
    if (ZUKAtomic::Load(&h.clientRefCount) <= 0)
        return;
    // A bad group is mapped, not refused, so its message is still logged under group 0 if that
    // group has a mask.
    if (group < 0 || group >= static_cast<int32_t>(L::kGroupCount))
        group = 0;
    if (severity < 0 || severity > 7)
        severity = 4;
    const uint32_t mask = ZUKAtomic::Load(&h.groupDestination[group]);
    // Counted but given no sequence number, so the numbers have no gaps for messages that were
    // filtered out.
    if (mask == 0) {
        ZUKAtomic::Increment(&h.ignored);
        return;
    }
    // The atomic increment gives each writer, in whatever process, its own number. In a ring of 8
    // slots, sequence 9 would land in slot 1 and replace sequence 1. From here on EntryFor accepts
    // the number although the entry is still being filled, which is why readers look at the stored
    // sequence.
    const uint64_t s = ZUKAtomic::Increment(&h.writeSequence);
    ShmEntry& e = seg->ring[s % L::kRingCapacity];
    e.group = group;
    e.destination = mask;
    e.time = ZUKDebug::DebugTime();
    e.wallClock = static_cast<int64_t>(::time(nullptr));
    CopyField(e.fileName, file ? file : "unknown");
    e.line = line;
    e.severity = severity;
    e.processId = CurrentProcessId();
    e.threadId = CurrentThreadId();
    writeText(e.text);
    ZUKAtomic::Exchange(&e.sequence, s);
    ZUKAtomic::Increment(&h.accepted);
}

// The slot of sequence s, or a status: -5 closed, -4 beyond the write sequence.
ZUKStatus EntryFor(uint64_t sequence, ShmEntry*& entry)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    // Only the upper end is checked. An older number whose slot has been reused still succeeds and
    // yields the newer message, so callers have to compare GetMessageSequenceNumber with what they
    // asked for.
    if (sequence > ZUKAtomic::Load(&seg->header.writeSequence))
        return ZUK_STATUS_RANGE;
    entry = &seg->ring[sequence % L::kRingCapacity];
    return ZUK_STATUS_SUCCESS;
}

using TextField = char (ShmEntry::*)[L::kFieldSize];

// The text field of entry `sequence` copied out, up to its first NUL.
ZUKStatus CopyTextField(uint64_t sequence, TextField field, std::string& value)
{
    value.clear();
    ShmEntry* e = nullptr;
    const ZUKStatus st = EntryFor(sequence, e);
    if (st < 0)
        return st;
    try {
        // The length is bounded because another process may be refilling the field, so a NUL
        // inside it cannot be counted on. The assignment throws when memory runs out, which
        // becomes a status here.
        value.assign(e->*field, strnlen(e->*field, L::kFieldSize));
    } catch (...) {
        return ZUK_STATUS_FAIL;
    }
    return ZUK_STATUS_SUCCESS;
}

// The text field of entry `sequence` in place, in the shared ring.
ZUKStatus PointTextField(uint64_t sequence, TextField field, const char** value)
{
    if (!value)
        return ZUK_STATUS_NULL;
    // The pointer handed out leads into the ring itself, so its text changes when a later message
    // takes the slot, and it must not be used after Close.
    ShmEntry* e = nullptr;
    const ZUKStatus st = EntryFor(sequence, e);
    if (st < 0)
        return st;
    *value = e->*field;
    return ZUK_STATUS_SUCCESS;
}

bool GroupInRange(int32_t group)
{
    return group >= 0 && group < static_cast<int32_t>(L::kGroupCount);
}

// Checks before mapping: an existing object must be a log of ours (or still
// blank) and never smaller than the part we would read.
bool ExistingObjectAcceptable(const std::string& fullName)
{
    // Opened read-only and without O_CREAT, so the probe neither creates nor changes the object.
    const int fd = shm_open(fullName.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return true;  // absent (or not readable: AllocateShared decides)
    bool ok = true;
    struct stat st{};
    if (fstat(fd, &st) != 0) {
        ok = false;
    } else if (st.st_size > 0) {
        // The first 8 bytes are the magic and the version. A version of 0 counts as blank whatever
        // the magic, matching the case Open initialises. An object of 1 to 7 bytes gives a short
        // read and is refused.
        uint32_t head[2] = {0, 0};
        const ssize_t got = pread(fd, head, sizeof head, 0);
        const bool blank = got == static_cast<ssize_t>(sizeof head) ? head[1] == 0 : got == 0;
        if (!blank) {
            // A short one with our header is refused, not grown: its creator sizes
            // a log before it writes the version, so another program made or cut
            // it, and may cut it again under our mapping (SIGBUS on the next message).
            ok = got == static_cast<ssize_t>(sizeof head) && head[0] == L::kMagic && head[1] == L::kVersion &&
                 static_cast<uint64_t>(st.st_size) >= L::kStatsOffset;
        }
    }
    close(fd);
    return ok;
}

// Slot checks shared by the statistics operations.
ZUKStatus StatSlot(uint32_t slot, ZUKDebugStat*& stat, bool mustBeAllocated = true)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    // Two limits apply: the capacity recorded in the segment, which another program may have
    // written, and the fixed L::kStatsUsable of this build.
    if (slot >= ZUKAtomic::Load(&seg->header.statsCapacity) || slot >= L::kStatsUsable)
        return ZUK_STATUS_RANGE;
    // Skipped for StatAllocate, which works on a slot not yet taken. Other callers get
    // ZUK_STATUS_FAIL for a free slot.
    if (mustBeAllocated && !ZUKDebug::StatIsAllocated(slot))
        return ZUK_STATUS_FAIL;
    stat = &seg->stats[slot];
    return ZUK_STATUS_SUCCESS;
}

uint64_t& StatWord(ShmSegment* seg, uint32_t slot)
{
    return seg->header.statsBits[slot / 4];
}

uint64_t StatBit(uint32_t slot)
{
    return uint64_t(1) << (slot % 64);
}

}  // namespace

// ---------------------------------------------------------------- open/close

ZUKStatus ZUKDebug::Open(bool incrementRefCount)
{
    ZUKLock* lock = ProcessLock();
    if (!lock)
        return ZUK_STATUS_INITIALIZE;
    ZUKAutoLock hold(lock);
    // A log already open is left as it is: the call succeeds without raising the client count,
    // even with incrementRefCount set. Opens are therefore not counted per call, and a single
    // Close ends the mapping.
    if (gSegment.load())
        return ZUK_STATUS_SUCCESS;
    try {
        const std::string name = SegmentNameStorage();
        if (!ExistingObjectAcceptable("/" + name))
            return ZUK_STATUS_FAIL;
        size_t size = L::kTotalBytes;
        void* p = ZUKMemory::AllocateShared(&size, name.c_str(), false);
        if (!p)
            return ZUK_STATUS_FAIL;
        // The header and the ring must fit in the mapping; only the statistics part behind them
        // may be missing.
        if (size < L::kStatsOffset) {
            ZUKMemory::FreeShared(p);
            return ZUK_STATUS_FAIL;
        }
        auto* seg = static_cast<ShmSegment*>(p);
        ShmHeader& h = seg->header;
        if (h.version == 0) {
            std::memset(p, 0, L::kTotalBytes);
            h.magic = L::kMagic;
            h.writeSequence = 0;
            h.clientRefCount = 0;
            h.ringCapacity = L::kRingCapacity;
            h.fileFieldSize = L::kFieldSize;
            h.textFieldSize = L::kFieldSize;
            h.groupCount = L::kGroupCount;
            h.statsCapacity = L::kStatsCapacity;
            h.statsChangeCount = 0;
            // The memset left the other masks at zero, so a new log keeps messages of group 1
            // only, until SetDestination, Enable or RestoreState turns on others.
            h.groupDestination[1] = 2;
            // The version goes in last: another process opening meanwhile sees a blank
            // segment until the header is whole, never a half-made log.
            ZUKAtomic::Store(&h.version, L::kVersion);
        } else if (h.version != L::kVersion || h.magic != L::kMagic) {
            // The segment is open to every user: one without our magic is
            // not our log, whatever its version says, and is left alone.
            ZUKMemory::FreeShared(p);
            return ZUK_STATUS_FAIL;
        }
        if (incrementRefCount)
            ZUKAtomic::Increment(&h.clientRefCount);
        // The labels are built before the flag is set, and both come before the segment is
        // published, so a thread that sees the log open can also look up names.
        GroupLabels();
        gLabelsReady.store(true);
        gSegment.store(seg, std::memory_order_release);
        return ZUK_STATUS_SUCCESS;
    } catch (...) {
        ShmSegment* seg = gSegment.exchange(nullptr);
        if (seg)
            ZUKMemory::FreeShared(seg);
        return ZUK_STATUS_FAIL;
    }
}

ZUKStatus ZUKDebug::Close(bool decrementRefCount)
{
    ZUKAutoLock hold(ProcessLock());
    ShmSegment* seg = gSegment.load();
    if (!seg)
        return ZUK_STATUS_SUCCESS;
    if (decrementRefCount) {
        // Decrements only while the count is positive, so it does not fall below zero here: 1
        // becomes 0, and 0 stays 0. A failed exchange reloads current, so a change made by another
        // process is tested afresh.
        int32_t current = ZUKAtomic::Load(&seg->header.clientRefCount);
        while (current > 0 &&
               !__atomic_compare_exchange_n(&seg->header.clientRefCount, &current, current - 1, false,
                                            __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST)) {
        }
    }
    // Cleared before the mapping is released, so later calls find the log closed instead of
    // loading an address that is no longer valid.
    gSegment.store(nullptr, std::memory_order_release);
    ZUKMemory::FreeShared(seg);
    return ZUK_STATUS_SUCCESS;
}

bool ZUKDebug::IsOpen()
{
    return gSegment.load(std::memory_order_acquire) != nullptr;
}

ZUKStatus ZUKDebug::SetClientReferenceCount(int32_t count)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    // Replaces the count for all processes sharing the log. With zero or less this process also
    // gives up its mapping, and Close gets false because the count has already been set.
    ZUKAtomic::Exchange(&seg->header.clientRefCount, count);
    if (count <= 0)
        Close(false);
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKDebug::GetClientReferenceCount(int32_t& count)
{
    // Cleared first, so a closed log reads as zero clients even if the caller ignores the status.
    count = 0;
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    count = ZUKAtomic::Load(&seg->header.clientRefCount);
    return ZUK_STATUS_SUCCESS;
}

// Zero can stand for a closed log, because Open publishes no segment whose version differs from
// L::kVersion.
uint32_t ZUKDebug::Version()
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    return seg ? seg->header.version : 0;
}

uint32_t ZUKDebug::MessageRingCapacity()
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    return seg ? seg->header.ringCapacity : 0;
}

// The lock makes the read wait for an Open or Close in progress. It is released on return, so it
// does not keep the mapping alive for the caller.
void* ZUKDebug::GetPrivateDataLoc()
{
    ZUKAutoLock hold(ProcessLock());
    return gSegment.load();
}

uint32_t ZUKDebug::GetPrivateDataLen()
{
    ZUKAutoLock hold(ProcessLock());
    return gSegment.load() ? static_cast<uint32_t>(L::kTotalBytes) : 0;
}

ZUKStatus ZUKDebug::SetSegmentName(const std::string& name)
{
    ZUKAutoLock hold(ProcessLock());
    // The name is only used by Open. Changing it now would make SegmentName report a segment other
    // than the one mapped.
    if (gSegment.load())
        return ZUK_STATUS_BUSY;
    if (!ValidSegmentName(name))
        return ZUK_STATUS_BAD_PARAM;
    SegmentNameStorage() = name;
    return ZUK_STATUS_SUCCESS;
}

std::string ZUKDebug::SegmentName()
{
    ZUKAutoLock hold(ProcessLock());
    return SegmentNameStorage();
}

// ---------------------------------------------------------------- groups

ZUKStatus ZUKDebug::SetDestination(int32_t group, uint32_t mask)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    if (!GroupInRange(group))
        return ZUK_STATUS_RANGE;
    // Applies to each process sharing the log from its next message on. A mask of 0 turns the
    // group off.
    ZUKAtomic::Store(&seg->header.groupDestination[group], mask);
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKDebug::GetDestination(int32_t group, uint32_t& mask)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    if (!GroupInRange(group))
        return ZUK_STATUS_RANGE;
    mask = ZUKAtomic::Load(&seg->header.groupDestination[group]);
    return ZUK_STATUS_SUCCESS;
}

// Adds bits to the present mask: 0x2 with bits 0x4 gives 0x6. If the group is out of range or the
// log is closed, nothing is stored.
ZUKStatus ZUKDebug::Enable(int32_t group, uint32_t bits)
{
    uint32_t mask = 0;
    const ZUKStatus st = GetDestination(group, mask);
    if (st < 0)
        return st;
    return SetDestination(group, mask | bits);
}

// Clears only the given bits, so 0x6 with bits 0x2 leaves 0x4. The group stops logging once no bit
// is left.
ZUKStatus ZUKDebug::Disable(int32_t group, uint32_t bits)
{
    uint32_t mask = 0;
    const ZUKStatus st = GetDestination(group, mask);
    if (st < 0)
        return st;
    return SetDestination(group, mask & ~bits);
}

// Applies the mask test Record uses, so a caller can avoid building a message that would be
// dropped. It does not look at the client count, so true is no promise that the message will be
// kept.
bool ZUKDebug::IsActive(int32_t group)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg || !GroupInRange(group))
        return false;
    return ZUKAtomic::Load(&seg->header.groupDestination[group]) != 0;
}

// ---------------------------------------------------------------- reporting

void ZUKDebug::Report(int32_t group, int32_t severity, const char* file, int32_t line, const char* format, ...)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return;
    va_list args;
    va_start(args, format);
    try {
        Record(seg, group, severity, file, line, [&](char* text) {
            if (!format) {
                CopyField(text, "no message");
                return;
            }
            // args is captured by reference from the outer function, so formatting uses up a copy,
            // and the va_end there stays matched with its va_start.
            va_list copy;
            va_copy(copy, args);
            // Output beyond 511 bytes is cut. A negative result is a formatting error, and the
            // field is then emptied so that no text from an earlier message shows.
            if (vsnprintf(text, L::kFieldSize, format, copy) < 0)
                text[0] = '\0';
            va_end(copy);
        });
    } catch (...) {
    }
    va_end(args);
}

// Copies the text as it is, so a percent sign has no special meaning here. If the text holds a NUL
// byte, the string getter returns only what comes before it.
void ZUKDebug::Report(int32_t group, int32_t severity, const char* file, int32_t line, const std::string& text)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return;
    try {
        Record(seg, group, severity, file, line, [&](char* out) {
            const size_t n = text.size() < L::kFieldSize - 1 ? text.size() : L::kFieldSize - 1;
            std::memcpy(out, text.data(), n);
            out[n] = '\0';
        });
    } catch (...) {
    }
}

void ZUKDebug::AssertWithMessage(const char*, int32_t, const std::string&) {}

// ---------------------------------------------------------------- names

const char* ZUKDebug::GetSeverityString(int32_t severity)
{
    if (severity < 0 || severity > 7)
        return "severity range error";
    return kSeverityNames[severity];
}

// Gives an empty string for a severity outside 0 to 7, where GetSeverityString returns an error
// text.
std::string ZUKDebug::SeverityName(int32_t severity)
{
    if (severity < 0 || severity > 7)
        return std::string();
    return kSeverityNames[severity];
}

const char* ZUKDebug::GetGroupString(int32_t group)
{
    // Until the first successful Open, each index gives this text, even one in range.
    if (!gLabelsReady.load() || group < 0 || group >= ZUK_DebugUnit_LabelCount)
        return "index range error";
    const std::string& label = GroupLabels()[group];
    return label.empty() ? "no label" : label.c_str();
}

std::string ZUKDebug::GroupName(int32_t group)
{
    if (!gLabelsReady.load() || group < 0 || group >= ZUK_DebugUnit_LabelCount)
        return "<bad index>";
    const std::string& label = GroupLabels()[group];
    return label.empty() ? std::string("<empty>") : label;
}

// ---------------------------------------------------------------- reading

ZUKStatus ZUKDebug::GetSequenceNumber(uint64_t& sequence)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    // Highest number given out so far. Its message may still be being written, so the sequence
    // stored in the slot tells when it is complete.
    sequence = ZUKAtomic::Load(&seg->header.writeSequence);
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKDebug::GetMessagesAccepted(uint64_t& count)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    count = ZUKAtomic::Load(&seg->header.accepted);
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKDebug::GetMessagesIgnored(uint64_t& count)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    count = ZUKAtomic::Load(&seg->header.ignored);
    return ZUK_STATUS_SUCCESS;
}

// The getters made from this leave value untouched on failure. They do not check that the slot
// still holds the message asked for; GetMessageSequenceNumber serves for that.
#define ZUK_DEBUG_FIELD_GETTER(Name, Type, field)                    \
    ZUKStatus ZUKDebug::Name(uint64_t sequence, Type& value)         \
    {                                                                \
        ShmEntry* e = nullptr;                                       \
        const ZUKStatus st = EntryFor(sequence, e);                  \
        if (st < 0)                                                  \
            return st;                                               \
        value = e->field;                                            \
        return ZUK_STATUS_SUCCESS;                                   \
    }

// Returns the number stored in the slot, not the one passed in. With a ring of 8 slots and 9
// messages written, asking for 1 would return 9, which tells the caller that message 1 is gone.
ZUKStatus ZUKDebug::GetMessageSequenceNumber(uint64_t sequence, uint64_t& value)
{
    ShmEntry* e = nullptr;
    const ZUKStatus st = EntryFor(sequence, e);
    if (st < 0)
        return st;
    value = ZUKAtomic::Load(&e->sequence);
    return ZUK_STATUS_SUCCESS;
}

ZUK_DEBUG_FIELD_GETTER(GetMessageGroup, int32_t, group)
ZUK_DEBUG_FIELD_GETTER(GetMessageDestination, uint32_t, destination)
ZUK_DEBUG_FIELD_GETTER(GetMessageTime, uint64_t, time)
ZUK_DEBUG_FIELD_GETTER(GetMessageWallClockTime, int64_t, wallClock)
ZUK_DEBUG_FIELD_GETTER(GetMessageLineNumber, int32_t, line)
ZUK_DEBUG_FIELD_GETTER(GetMessageSeverity, int32_t, severity)
ZUK_DEBUG_FIELD_GETTER(GetProcessId, uint64_t, processId)
ZUK_DEBUG_FIELD_GETTER(GetThreadId, uint64_t, threadId)

#undef ZUK_DEBUG_FIELD_GETTER

ZUKStatus ZUKDebug::GetMessageFileName(uint64_t sequence, std::string& value)
{
    return CopyTextField(sequence, &ShmEntry::fileName, value);
}

ZUKStatus ZUKDebug::GetMessageFileName(uint64_t sequence, const char** value)
{
    return PointTextField(sequence, &ShmEntry::fileName, value);
}

ZUKStatus ZUKDebug::GetMessageText(uint64_t sequence, std::string& value)
{
    return CopyTextField(sequence, &ShmEntry::text, value);
}

ZUKStatus ZUKDebug::GetMessageText(uint64_t sequence, const char** value)
{
    return PointTextField(sequence, &ShmEntry::text, value);
}

// ---------------------------------------------------------------- state file

ZUKStatus ZUKDebug::SaveState(const std::string& path)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return ZUK_STATUS_FAIL;
    std::fprintf(f, "ZUKDebugVersion: %d\n", static_cast<int>(seg->header.version));
    std::fprintf(f, "ZUKDebugStateFileVersion: %d\n", static_cast<int>(L::kStateFileVersion));
    // Nearly every group is unset: a block of groups is first only or-ed
    // together, and looked at group by group when a destination is set.
    constexpr uint32_t kBlock = 64;
    static_assert(L::kGroupCount % kBlock == 0, "whole blocks of groups");
    uint32_t volatile* const destinations = seg->header.groupDestination;
    for (uint32_t first = 0; first < L::kGroupCount; first += kBlock) {
        uint32_t volatile* const block = destinations + first;
        uint32_t any = 0;
        for (uint32_t i = 0; i < kBlock; ++i)
            any |= ZUKAtomic::Load(block + i);
        if (any == 0)
            continue;
        // Group 70, for example, is i = 6 in the block starting at 64. Other threads or processes
        // can change a mask between the two passes, so each is loaded again and tested for zero.
        for (uint32_t i = 0; i < kBlock; ++i) {
            const uint32_t g = first + i;
            const uint32_t mask = ZUKAtomic::Load(block + i);
            if (mask == 0)
                continue;
            // RestoreState accepts both prefixes. Group 1 with mask 2 is written with " :
            // 00000002" after its number.
            std::fprintf(f,
                         g < static_cast<uint32_t>(ZUK_DebugUnit_LabelCount) ? "GroupDestination: %6d : %08x\n"
                                                                             : "CustomGroupDestination: %6d : %08x\n",
                         static_cast<int>(g), mask);
        }
    }
    // Sounder than success regardless: a file whose last bytes could not be written is not saved.
    const bool ok = std::fclose(f) == 0;
    return ok ? ZUK_STATUS_SUCCESS : ZUK_STATUS_FAIL;
}

ZUKStatus ZUKDebug::RestoreState(const std::string& path)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return ZUK_STATUS_FAIL;
    int version = 0;
    int fileVersion = 0;
    // The log's version and the file's must both match before a single mask is changed.
    if (std::fscanf(f, " ZUKDebugVersion: %d", &version) != 1 || version != static_cast<int>(seg->header.version) ||
        std::fscanf(f, " ZUKDebugStateFileVersion: %d", &fileVersion) != 1 ||
        fileVersion != static_cast<int>(L::kStateFileVersion)) {
        std::fclose(f);
        return ZUK_STATUS_FAIL;
    }
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        // Skip the rest of the version line and blank lines.
        const char* p = line;
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
        if (*p == '\0')
            continue;
        int group = -1;
        unsigned mask = 0;
        // The Custom form is tried only when the first pattern does not yield both numbers. A line
        // that fits neither ends the reading; masks stored up to there remain, and the call still
        // reports success.
        if (std::sscanf(p, "GroupDestination: %d : %x", &group, &mask) != 2 &&
            std::sscanf(p, "CustomGroupDestination: %d : %x", &group, &mask) != 2)
            break;
        // Group numbers beyond the table are passed over. Groups the file does not name keep their
        // present mask.
        if (GroupInRange(group))
            ZUKAtomic::Store(&seg->header.groupDestination[group], static_cast<uint32_t>(mask));
    }
    std::fclose(f);
    return ZUK_STATUS_SUCCESS;
}

uint64_t ZUKDebug::DebugTime()
{
    const int64_t c = ZUKTime::GetSystemCounter();
    const int64_t f = ZUKTime::GetSystemFrequency();
    // Converts ticks to microseconds in two parts, because c * 1000000 would overflow 64 bits once
    // c passes about 9.2e12. With c = 2500000000 and f = 1000000000, the whole seconds give
    // 2000000 and the remainder 500000, together 2500000.
    return static_cast<uint64_t>((c / f) * 1000000 + (c % f) * 1000000 / f);
}

// ---------------------------------------------------------------- statistics

uint32_t ZUKDebug::StatsCapacity()
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    return seg ? seg->header.statsCapacity : 0;
}

bool ZUKDebug::HasStats()
{
    return StatsCapacity() != 0;
}

uint32_t ZUKDebug::TotalBytes()
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return 0;
    return static_cast<uint32_t>(seg->header.statsCapacity ? L::kTotalBytes : L::kStatsOffset);
}

bool ZUKDebug::StatIsAllocated(uint32_t slot)
{
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg || slot >= seg->header.statsCapacity || slot >= L::kStatsUsable)
        return false;
    return (__atomic_load_n(&StatWord(seg, slot), __ATOMIC_SEQ_CST) & StatBit(slot)) != 0;
}

ZUKStatus ZUKDebug::StatReset(uint32_t slot)
{
    ZUKDebugStat* stat = nullptr;
    const ZUKStatus st = StatSlot(slot, stat);
    if (st < 0)
        return st;
    stat->Reset();
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKDebug::StatAllocate(uint32_t slot)
{
    ZUKDebugStat* stat = nullptr;
    const ZUKStatus st = StatSlot(slot, stat, false);
    if (st < 0)
        return st;
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    // Setting the bit and reading its old state is one atomic step, so of two callers racing for a
    // free slot only one finds the bit clear; the other gets ZUK_STATUS_FAIL.
    const uint64_t before = __atomic_fetch_or(&StatWord(seg, slot), StatBit(slot), __ATOMIC_SEQ_CST);
    if (before & StatBit(slot))
        return ZUK_STATUS_FAIL;
    ZUKAtomic::Increment(&seg->header.statsChangeCount);
    // StatReset refuses a slot that is not allocated, so it has to come after the claim.
    return StatReset(slot);
}

ZUKStatus ZUKDebug::StatFree(uint32_t slot)
{
    ZUKDebugStat* stat = nullptr;
    const ZUKStatus st = StatSlot(slot, stat);
    if (st < 0)
        return st;
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    // Reset while the slot is still owned. Once the bit is clear another process may claim the
    // slot, and a later reset would wipe its new values.
    stat->Reset();
    __atomic_fetch_and(&StatWord(seg, slot), ~StatBit(slot), __ATOMIC_SEQ_CST);
    ZUKAtomic::Increment(&seg->header.statsChangeCount);
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKDebug::StatGetInfo(uint32_t slot, ZUKDebugStat& out)
{
    ZUKDebugStat* stat = nullptr;
    const ZUKStatus st = StatSlot(slot, stat);
    if (st < 0)
        return st;
    // Copies only the part before fReserved2, so the rest of out keeps what the caller had there.
    std::memcpy(static_cast<void*>(&out), stat, offsetof(ZUKDebugStat, fReserved2));
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKDebug::StatGetSequenceNum(uint32_t& changeCount)
{
    changeCount = 0;
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    // Separates a log without statistics from a closed one, which gives ZUK_STATUS_INITIALIZE.
    if (seg->header.statsCapacity == 0)
        return ZUK_STATUS_FEATURE;
    changeCount = ZUKAtomic::Load(&seg->header.statsChangeCount);
    return ZUK_STATUS_SUCCESS;
}

namespace {
template <typename Insert>
ZUKStatus CollectKeys(uint32_t& changeCount, Insert insert)
{
    changeCount = 0;
    ShmSegment* seg = gSegment.load(std::memory_order_acquire);
    if (!seg)
        return ZUK_STATUS_INITIALIZE;
    const uint32_t capacity = seg->header.statsCapacity;
    if (capacity == 0)
        return ZUK_STATUS_FEATURE;
    try {
        // Walks the slots upwards from 0, so the vector form gets its keys in ascending order. If
        // insert throws, the keys gathered so far stay in the container and changeCount stays 0.
        for (uint32_t s = 0; s < capacity && s < L::kStatsUsable; ++s) {
            if (ZUKDebug::StatIsAllocated(s))
                insert(s);
        }
    } catch (...) {
        return ZUK_STATUS_FAIL;
    }
    changeCount = ZUKAtomic::Load(&seg->header.statsChangeCount);
    return ZUK_STATUS_SUCCESS;
}
}  // namespace

ZUKStatus ZUKDebug::StatGetKeys(std::vector<uint32_t>& keys, uint32_t& changeCount)
{
    keys.clear();
    return CollectKeys(changeCount, [&](uint32_t s) { keys.push_back(s); });
}

ZUKStatus ZUKDebug::StatGetKeys(std::set<uint32_t>& keys, uint32_t& changeCount)
{
    keys.clear();
    return CollectKeys(changeCount, [&](uint32_t s) { keys.insert(s); });
}

// Acts on the record inside the shared segment, not on a private copy, and the slot has to be
// allocated first.
ZUKStatus ZUKDebug::StatTimerStart(uint32_t slot)
{
    ZUKDebugStat* stat = nullptr;
    const ZUKStatus st = StatSlot(slot, stat);
    if (st < 0)
        return st;
    stat->Start();
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKDebug::StatTimerStop(uint32_t slot)
{
    ZUKDebugStat* stat = nullptr;
    const ZUKStatus st = StatSlot(slot, stat);
    if (st < 0)
        return st;
    stat->Stop();
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKDebug::StatCounterIncrement(uint32_t slot, uint32_t n)
{
    ZUKDebugStat* stat = nullptr;
    const ZUKStatus st = StatSlot(slot, stat);
    if (st < 0)
        return st;
    stat->IncrementCount(n, true);
    if (slot == 11) {
        uint32_t words[16];
        std::memcpy(words, stat, sizeof words);
        for (uint32_t w : words)
            std::fprintf(stderr, " %08X", w);
        std::fprintf(stderr, "\n");
    }
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKDebug::StatSetValue(uint32_t slot, uint32_t value)
{
    ZUKDebugStat* stat = nullptr;
    // The status is tested before stat is used, because StatSlot leaves the pointer null when it
    // fails.
    const ZUKStatus st = StatSlot(slot, stat);
    if (st < 0)
        return st;
    stat->SetValue(value);
    return ZUK_STATUS_SUCCESS;
}
