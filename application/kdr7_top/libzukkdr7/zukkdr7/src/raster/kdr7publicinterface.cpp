// Host buffer, segmented transfer description and the small text forms of lists and sets.
#include "kdr7publicinterface.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <new>

#include "kdr7enumstrings.h"
#include "kdr7utils.h"
#include "system/zukmemory.h"

// Implements a host memory view that either borrows caller memory or owns a heap block, plus
// strided copies and text output. Flag bits in mFlags record ownership and which allocator
// supplied the block, and Set, Allocate and ReleaseOwned are the steps that change them. Copies,
// typed reads and writes, searches and dumps work on the address and byte count those steps leave
// behind. KDR7SegmentedXferInfo supplies offsets, pitches and lengths in elements, which the
// segmented CopyFrom scales to bytes. The struct here pins the 24-byte layout at compile time,
// because driver messages embed it.
struct KDR7BufferLayoutCheck {
    static_assert(sizeof(KDR7Buffer) == 24, "KDR7Buffer is 24 bytes inside every driver message");
    static_assert(offsetof(KDR7Buffer, mAddress) == 0, "address at offset 0");
    static_assert(offsetof(KDR7Buffer, mByteCount) == 8, "byte count at offset 8");
    static_assert(offsetof(KDR7Buffer, mFlags) == 12, "flags at offset 12");
    static_assert(offsetof(KDR7Buffer, mReserved) == 16, "reserved word at offset 16");
};

namespace {

// Alignment used by later page-aligned allocations; blocks that already exist are unaffected. It
// is a lone number that guards no other data, so relaxed atomic access is enough.
std::atomic<size_t> gDefaultPageSize{4096};

uint64_t ToAddress(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

// Both branches report failure as a null return rather than an exception, which Allocate depends
// on. The two kinds of block need different release calls, so the caller must remember which
// branch was taken; kFlagPageAligned does that.
uint8_t* AllocateBytes(size_t n, bool pageAligned, size_t alignment) {
    if (pageAligned) return static_cast<uint8_t*>(ZUKMemory::AllocateAligned(n, alignment));  // reports failures
    return new (std::nothrow) uint8_t[n];
}

// Moves the lowest byte of v into r once per byte of T, so the first byte taken ends up highest.
// For 0x1234 r becomes 0x34, then 0x3412. The casts bring the result back to T after integer
// promotion of narrow types.
template <typename T>
T SwapBytes(T v) {
    T r = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        r = static_cast<T>((r << 8) | (v & 0xFF));
        v = static_cast<T>(v >> 8);
    }
    return r;
}

// Puts the stream into plain decimal with space fill, not into whatever state the caller had set.
// The field width needs no reset because the stream drops it after each formatted item.
void RestoreStream(std::ostream& os) { os << std::dec << std::nouppercase << std::setfill(' '); }

}  // namespace

// ---------------------------------------------------------------------------
// KDR7Buffer: construction and memory
// ---------------------------------------------------------------------------

KDR7Buffer::KDR7Buffer(const void* address, unsigned long byteCount) {
    // Each field is tested against the other argument, so a null address or a zero count leaves
    // both fields zero and the buffer is never half set. The memory is borrowed: no ownership flag
    // is set here.
    mAddress = byteCount ? ToAddress(address) : 0;
    mByteCount = address ? static_cast<uint32_t>(byteCount) : 0;
}

KDR7Buffer::KDR7Buffer(unsigned long byteCount) {
    // A constructor cannot return the result of Allocate, so a failed allocation shows up only as
    // an empty buffer; callers have to test IsNULL afterwards.
    if (byteCount) Allocate(byteCount, false);
}

// Makes a deep copy: even when the source only borrows its memory, the new buffer owns its block.
// The copy is requested without page alignment, whatever the source had.
KDR7Buffer::KDR7Buffer(const KDR7Buffer& other) {
    if (other.IsNULL()) return;
    if (Allocate(other.mByteCount, false)) SetFrom(other);
}

// Assigns contents, not the pointer. Any path that needs a new block goes through Allocate, and an
// empty source empties this buffer as well.
KDR7Buffer& KDR7Buffer::operator=(const KDR7Buffer& other) {
    if (this == &other) return *this;
    if (other.IsNULL()) {
        Set(nullptr, 0);
        return *this;
    }
    // With equal sizes the bytes are written into the memory already held. If this buffer borrows,
    // that means the caller's memory is overwritten and the buffer goes on borrowing it.
    if (mByteCount == other.mByteCount && !IsNULL()) {
        SetFrom(other);
        return *this;
    }
    const uint64_t o = other.mAddress;
    // Half-open overlap test: ranges that merely touch do not count. With a block at 1000 of 100
    // bytes, a source starting at 1100 passes, while one at 1050 is staged.
    if (IsAllocatedBySDK() && !IsNULL() && o < mAddress + mByteCount && o + other.mByteCount > mAddress) {
        // The source borrows part of this buffer's own block, which Allocate
        // is about to free: copy it out first instead of reading freed memory.
        const KDR7Buffer staged(other);
        // The staged copy has its own block, so the nested assignment cannot meet the overlap case
        // again.
        return *this = staged;
    }
    if (Allocate(other.mByteCount, false)) SetFrom(other);
    return *this;
}

KDR7Buffer::~KDR7Buffer() { ReleaseOwned(); }

// Does nothing for borrowed memory, whose address and count stay as they are. For an owned block
// it clears the flags together with the address, so a second call, for instance from the
// destructor after Deallocate, finds nothing to free.
void KDR7Buffer::ReleaseOwned() {
    if (!(mFlags & kFlagOwned)) return;
    if (mAddress != 0 && mByteCount != 0) {
        // The release call must match the allocator chosen in AllocateBytes; mixing aligned memory
        // with delete[] is undefined behaviour.
        if (mFlags & kFlagPageAligned)
            ZUKMemory::FreeAligned(GetHostPointer());
        else
            delete[] static_cast<uint8_t*>(GetHostPointer());
    }
    mFlags &= ~(kFlagOwned | kFlagPageAligned);
    mAddress = 0;
    mByteCount = 0;
}

// Drops any owned block and then borrows the given memory, which the caller must keep alive. Null
// with zero is a valid request for an empty buffer and returns true; an address without a count,
// or a count without an address, returns false and also leaves the buffer empty.
bool KDR7Buffer::Set(const void* address, unsigned long byteCount) {
    // Borrowing from the block this buffer is about to free would leave it
    // pointing at released memory: refuse, and end up empty.
    const uint64_t a = ToAddress(address);
    // Has to be computed before ReleaseOwned, which zeroes the address and count it compares
    // against.
    const bool intoOwnBlock = IsAllocatedBySDK() && !IsNULL() && a >= mAddress && a < mAddress + mByteCount;
    ReleaseOwned();
    if (intoOwnBlock) {
        mAddress = 0;
        mByteCount = 0;
        return false;
    }
    const uint32_t count = static_cast<uint32_t>(byteCount);
    mAddress = count ? ToAddress(address) : 0;
    mByteCount = address ? count : 0;
    const bool hasAddress = address != nullptr;
    const bool hasCount = count != 0;
    if (hasAddress != hasCount) {
        mAddress = 0;
        mByteCount = 0;
        return false;
    }
    return true;
}

bool KDR7Buffer::SetAndFill(const void* address, unsigned long byteCount, uint8_t fill) {
    if (!Set(address, byteCount)) return false;
    // Set accepts a null address with a zero count as success, so this second test is what keeps
    // memset away from an empty buffer.
    if (IsNULL()) return false;
    std::memset(GetHostPointer(), fill, mByteCount);
    return true;
}

// Leaves the buffer owning a zeroed block of the requested size, replacing borrowed memory if
// necessary. A zero count succeeds and leaves it empty; a failed allocation returns false and
// leaves it empty too, since the old block is released first.
bool KDR7Buffer::Allocate(unsigned long byteCount, bool pageAligned) {
    const uint32_t count = static_cast<uint32_t>(byteCount);
    // A block of the right size is kept, but not an unaligned one for a
    // page-aligned request: that memory goes to DMA, which needs the alignment.
    const bool keep = IsAllocatedBySDK() && !IsNULL() && mByteCount == count && (!pageAligned || IsPageAligned());
    if (!keep) {
        Set(nullptr, 0);
        if (count == 0) return true;
        uint8_t* block = AllocateBytes(count, pageAligned, DefaultPageSize());
        if (block == nullptr) return false;
        // Ownership is marked only after Set, because Set starts with ReleaseOwned. Set itself
        // leaves the block as borrowed, and without the flags below it would never be freed.
        Set(block, count);
        mFlags |= kFlagOwned;
        if (pageAligned) mFlags |= kFlagPageAligned;
    }
    // Zeroed whole, the last 1 to 3 bytes too: no byte of an owned block is
    // left uninitialised for a reader or the driver to see.
    std::memset(GetHostPointer(), 0, mByteCount);
    return true;
}

// Frees only an owned block. A borrowing buffer keeps its address and count, and the result is
// true in both cases.
bool KDR7Buffer::Deallocate() {
    if (IsAllocatedBySDK()) ReleaseOwned();
    return true;
}

// Replaces the buffer's contents with an owned copy of the source bytes, so a borrowing buffer
// stops borrowing. A zero count empties the buffer, whereas a null source with a count is refused
// and leaves the buffer as it was.
bool KDR7Buffer::CopyFrom(const void* source, uint32_t byteCount) {
    if (byteCount == 0) return Set(nullptr, 0);
    if (source == nullptr) return false;
    const uint64_t s = ToAddress(source);
    if (!IsNULL() && s < mAddress + mByteCount && s + byteCount > mAddress) {
        // The source lies in this buffer's own memory, which Allocate is about
        // to zero or free: copy through a separate block.
        KDR7Buffer staged;
        if (!staged.Allocate(byteCount, false)) return false;
        std::memcpy(staged.GetHostPointer(), source, byteCount);
        // The staged block is separate live memory, so the nested call passes the overlap test and
        // goes straight to Allocate and memcpy.
        return CopyFrom(staged.GetHostPointer(), byteCount);
    }
    if (!Allocate(byteCount, false)) return false;
    std::memcpy(GetHostPointer(), source, byteCount);
    return true;
}

void* KDR7Buffer::GetHostAddress(uint32_t byteOffset, bool fromEnd) const {
    if (IsNULL() || byteOffset >= mByteCount) return nullptr;
    uint8_t* base = static_cast<uint8_t*>(GetHostPointer());
    return fromEnd ? base + (mByteCount - byteOffset) : base + byteOffset;
}

// Turns target into a borrowed window on this buffer's memory; nothing is copied, so the window is
// valid only while this memory lives. A range that does not fit leaves target empty, and the
// caller sees that only by testing it.
KDR7Buffer& KDR7Buffer::Segment(KDR7Buffer& target, uint32_t byteOffset, uint32_t byteCount) const {
    target.Set(nullptr, 0);
    // The sum is formed in 64 bits. In 32 bits, offset 16 plus count 0xFFFFFFF8 would wrap to 8
    // and look as if it fitted.
    if (byteOffset < mByteCount && uint64_t(byteOffset) + byteCount <= mByteCount && !IsNULL())
        target.Set(static_cast<uint8_t*>(GetHostPointer()) + byteOffset, byteCount);
    return target;
}

size_t KDR7Buffer::DefaultPageSize() { return gDefaultPageSize.load(std::memory_order_relaxed); }

bool KDR7Buffer::SetDefaultPageSize(size_t pageSize) {
    // Only powers of two have no bit in common with the value one below: 4096 & 4095 is 0, while
    // 6000 & 5999 is not. Zero needs its own test, because it would pass the bit test.
    if (pageSize == 0 || (pageSize & (pageSize - 1)) != 0) return false;
    gDefaultPageSize.store(pageSize, std::memory_order_relaxed);
    return true;
}

size_t KDR7Buffer::HostPageSize() { return static_cast<size_t>(getpagesize()); }

// ---------------------------------------------------------------------------
// KDR7Buffer: typed access
// ---------------------------------------------------------------------------

template <typename T>
bool KDR7Buffer::GetWords(std::vector<T>& out, unsigned long offset, unsigned long maxCount, bool swap) const {
    out.clear();
    if (IsNULL()) return false;
    const unsigned long whole = mByteCount / sizeof(T);
    // The offset may not pass the whole elements, and its byte must lie inside the buffer.
    if (offset > whole || offset * sizeof(T) >= mByteCount) return false;
    unsigned long n = whole - offset;
    if (maxCount != 0 && maxCount < n) n = maxCount;
    try {
        out.resize(n);
    } catch (const std::bad_alloc&) {
        // Swapping with a temporary gives the vector's storage back, which clear alone need not
        // do.
        std::vector<T>().swap(out);
        return false;
    }
    // A byte copy is used because a borrowed address may not be aligned for T, and reading through
    // a T pointer would then be undefined.
    if (n != 0) std::memcpy(out.data(), static_cast<const uint8_t*>(GetHostPointer()) + offset * sizeof(T), n * sizeof(T));
    if (swap)
        for (T& v : out) v = SwapBytes(v);
    return true;
}

bool KDR7Buffer::GetU8s(std::vector<uint8_t>& out, unsigned long byteOffset, unsigned long maxCount) const {
    return GetWords(out, byteOffset, maxCount, false);
}
bool KDR7Buffer::GetU16s(std::vector<uint16_t>& out, unsigned long offset, unsigned long maxCount, bool swap) const {
    return GetWords(out, offset, maxCount, swap);
}
bool KDR7Buffer::GetU32s(std::vector<uint32_t>& out, unsigned long offset, unsigned long maxCount, bool swap) const {
    return GetWords(out, offset, maxCount, swap);
}
bool KDR7Buffer::GetU64s(std::vector<uint64_t>& out, unsigned long offset, unsigned long maxCount, bool swap) const {
    return GetWords(out, offset, maxCount, swap);
}

// Adds to what the vector already holds, unlike the getters above, which clear it first.
bool KDR7Buffer::AppendU8s(std::vector<uint8_t>& out) const {
    if (mAddress == 0) return false;
    if (mByteCount == 0) return true;
    const uint8_t* p = static_cast<const uint8_t*>(GetHostPointer());
    try {
        out.insert(out.end(), p, p + mByteCount);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Writes all the values or none: the room is checked before the first element is stored. With ten
// bytes and 32-bit elements, offset 1 leaves room for one value, so a vector of two is refused. An
// empty vector succeeds on any non-empty buffer.
template <typename T>
bool KDR7Buffer::PutWords(const std::vector<T>& values, unsigned long offset, bool swap) {
    if (IsNULL()) return false;
    if (values.empty()) return true;
    if (offset > mByteCount || offset * sizeof(T) >= mByteCount) return false;  // first test keeps the product small
    const unsigned long whole = mByteCount / sizeof(T);
    const unsigned long room = offset < whole ? whole - offset : 0;
    if (values.size() > room) return false;
    uint8_t* dst = static_cast<uint8_t*>(GetHostPointer()) + offset * sizeof(T);
    for (size_t i = 0; i < values.size(); ++i) {
        const T v = swap ? SwapBytes(values[i]) : values[i];
        // Copied bytewise for the same alignment reason as in GetWords.
        std::memcpy(dst + i * sizeof(T), &v, sizeof(T));
    }
    return true;
}

bool KDR7Buffer::PutU8s(const std::vector<uint8_t>& values, unsigned long byteOffset) {
    return PutWords(values, byteOffset, false);
}
bool KDR7Buffer::PutU16s(const std::vector<uint16_t>& values, unsigned long offset, bool swap) {
    return PutWords(values, offset, swap);
}
bool KDR7Buffer::PutU32s(const std::vector<uint32_t>& values, unsigned long offset, bool swap) {
    return PutWords(values, offset, swap);
}
bool KDR7Buffer::PutU64s(const std::vector<uint64_t>& values, unsigned long offset, bool swap) {
    return PutWords(values, offset, swap);
}

// Takes exactly the requested number of bytes or all that remain, without looking for a
// terminator, so zero bytes end up inside the string.
bool KDR7Buffer::GetString(std::string& out, unsigned long byteOffset, unsigned long maxLength) const {
    out.clear();
    if (IsNULL() || byteOffset >= mByteCount) return false;
    unsigned long n = mByteCount - byteOffset;
    if (maxLength != 0 && maxLength < n) n = maxLength;
    try {
        out.assign(static_cast<const char*>(GetHostPointer()) + byteOffset, n);
    } catch (const std::bad_alloc&) {
        std::string().swap(out);
        return false;
    }
    return true;
}

// Failure cannot be told apart here: a bad offset simply gives an empty string. Use the overload
// returning bool where that matters.
std::string KDR7Buffer::GetString(unsigned long byteOffset, unsigned long maxLength) const {
    std::string s;
    GetString(s, byteOffset, maxLength);
    return s;
}

// Swaps in place, so borrowed memory changes for its owner too. Only whole elements are touched:
// ten bytes swapped as 32-bit words leave the last two as they were.
template <typename T>
bool KDR7Buffer::SwapWords() {
    if (IsNULL()) return false;
    uint8_t* p = static_cast<uint8_t*>(GetHostPointer());
    const size_t n = mByteCount / sizeof(T);
    for (size_t i = 0; i < n; ++i) {
        T v;
        std::memcpy(&v, p + i * sizeof(T), sizeof(T));
        v = SwapBytes(v);
        std::memcpy(p + i * sizeof(T), &v, sizeof(T));
    }
    return true;
}

bool KDR7Buffer::ByteSwap16() { return SwapWords<uint16_t>(); }
bool KDR7Buffer::ByteSwap32() { return SwapWords<uint32_t>(); }
bool KDR7Buffer::ByteSwap64() { return SwapWords<uint64_t>(); }

// ---------------------------------------------------------------------------
// KDR7Buffer: copies between buffers
// ---------------------------------------------------------------------------

bool KDR7Buffer::SetFrom(const KDR7Buffer& other) {
    if (IsNULL() || other.IsNULL()) return false;
    if (mByteCount == other.mByteCount && mAddress == other.mAddress) return true;
    std::memmove(GetHostPointer(), other.GetHostPointer(), std::min(mByteCount, other.mByteCount));
    return true;
}

// Copies between existing blocks and never allocates, so both buffers must already be large
// enough. The sums are widened to 64 bits to keep large offsets from wrapping past the tests.
bool KDR7Buffer::CopyFrom(const KDR7Buffer& source, uint32_t sourceOffset, uint32_t targetOffset,
                          uint32_t byteCount) {
    if (IsNULL() || source.IsNULL()) return false;
    if (uint64_t(sourceOffset) + byteCount > source.mByteCount) return false;
    if (uint64_t(targetOffset) + byteCount > mByteCount) return false;
    std::memmove(static_cast<uint8_t*>(GetHostPointer()) + targetOffset,
                 static_cast<const uint8_t*>(source.GetHostPointer()) + sourceOffset, byteCount);
    return true;
}

// Copies equal-length segments at independent source and destination pitches. The target must
// already have its memory, and an empty description is refused.
bool KDR7Buffer::CopyFrom(const KDR7Buffer& source, const KDR7SegmentedXferInfo& info) {
    if (info.getSegmentCount() == 0 || info.getSegmentLength() == 0 || IsNULL() || source.IsNULL()) return false;
    const unsigned s = info.getElementSizeCode();
    // The size code is the base-2 logarithm of the element size, so shifting turns elements into
    // bytes. With code 1, a length of 100 and a pitch of 128 become 200 and 256 bytes.
    const uint64_t segBytes = uint64_t(info.getSegmentLength()) << s;
    uint64_t srcOff = uint64_t(info.getSourceOffset()) << s;
    uint64_t dstOff = uint64_t(info.getDestOffset()) << s;
    const uint64_t srcPitch = uint64_t(info.getSourcePitch()) << s;
    const uint64_t dstPitch = uint64_t(info.getDestPitch()) << s;
    for (uint32_t seg = 0; seg < info.getSegmentCount(); ++seg) {
        // Bounds are tested per segment, not for count times pitch, so the gap after the last
        // segment need not exist. Four segments of 200 bytes at a pitch of 256 need 968 bytes, not
        // 1024. Segments ahead of a failing one have already been written when false is returned.
        if (srcOff >= source.mByteCount || dstOff >= mByteCount) return false;
        if (segBytes + srcOff > source.mByteCount || segBytes + dstOff > mByteCount) return false;
        std::memmove(static_cast<uint8_t*>(GetHostPointer()) + dstOff,
                     static_cast<const uint8_t*>(source.GetHostPointer()) + srcOff, segBytes);
        srcOff += srcPitch;
        dstOff += dstPitch;
    }
    return true;
}

// Exchanges the memory without copying it. Sizes and flags must be equal because only the
// addresses move: if an owned and a borrowed buffer were swapped, the flags would lead one to free
// memory it does not own and the other to leak its block.
bool KDR7Buffer::SwapWith(KDR7Buffer& other) {
    if (IsNULL() || other.IsNULL()) return false;
    if (mByteCount != other.mByteCount || mFlags != other.mFlags) return false;
    std::swap(mAddress, other.mAddress);
    return true;
}

// ---------------------------------------------------------------------------
// KDR7Buffer: comparison and search
// ---------------------------------------------------------------------------

bool KDR7Buffer::IsContentEqual(const KDR7Buffer& other, uint32_t byteOffset, uint32_t byteCount) const {
    if (IsNULL() || other.IsNULL() || mByteCount != other.mByteCount) return false;
    if (mAddress == other.mAddress) return true;
    if (byteOffset >= mByteCount) return false;
    const uint32_t n = std::min(byteCount, mByteCount - byteOffset);
    return std::memcmp(static_cast<const uint8_t*>(GetHostPointer()) + byteOffset,
                       static_cast<const uint8_t*>(other.GetHostPointer()) + byteOffset, n) == 0;
}

// The search includes inOutOffset itself, so a caller stepping through differences must add one
// before calling again. 0xFFFFFFFF on return means no further difference; passing that value back
// in gives false, which ends such a loop.
bool KDR7Buffer::NextDifference(const KDR7Buffer& other, uint32_t& inOutOffset) const {
    if (inOutOffset == 0xFFFFFFFF || IsNULL() || other.IsNULL() || mByteCount != other.mByteCount) return false;
    if (mAddress == other.mAddress) {
        inOutOffset = 0xFFFFFFFF;
        return true;
    }
    if (inOutOffset >= mByteCount) return false;
    const uint8_t* a = static_cast<const uint8_t*>(GetHostPointer());
    const uint8_t* b = static_cast<const uint8_t*>(other.GetHostPointer());
    for (uint32_t i = inOutOffset; i < mByteCount; ++i) {
        if (a[i] != b[i]) {
            inOutOffset = i;
            return true;
        }
    }
    inOutOffset = 0xFFFFFFFF;
    return true;
}

// Treats both buffers as rings and reports the changed range inclusively. A true result with first
// and last both equal to the size means no change; the same values with false mean the buffers
// could not be compared.
bool KDR7Buffer::GetRingChangedByteRange(const KDR7Buffer& other, uint32_t& first, uint32_t& last) const {
    const uint32_t n = mByteCount;
    first = last = n;
    if (IsNULL() || other.IsNULL() || mByteCount != other.mByteCount) return false;
    if (mAddress == other.mAddress) return true;
    if (n < 3) return false;
    const uint8_t* a = static_cast<const uint8_t*>(GetHostPointer());
    const uint8_t* b = static_cast<const uint8_t*>(other.GetHostPointer());

    uint32_t firstDiff = 0;
    while (firstDiff < n && a[firstDiff] == b[firstDiff]) ++firstDiff;
    if (firstDiff == n) return true;  // nothing changed

    // Cannot run below firstDiff, where a difference is known to exist, so the unsigned index
    // never wraps.
    uint32_t lastDiff = n - 1;
    while (lastDiff > firstDiff && a[lastDiff] == b[lastDiff]) --lastDiff;

    // The change wraps past the end of the ring only when it touches both
    // the last and the first byte. A change that starts at byte 0 without
    // reaching the end is reported from 0, and a change of every byte as the
    // whole ring (0 to n - 1), never as "nothing changed" (first = last = n);
    // two disjoint runs always give first > last, so the range never has to be
    // exchanged a second time.
    const bool wraps = a[0] != b[0] && a[n - 1] != b[n - 1];
    if (!wraps) {
        first = firstDiff;
        last = lastDiff;
        return true;
    }
    // Walks forward from byte 0 and below backward from the last byte. In a ring of 8 where bytes
    // 0, 1, 6 and 7 differ, leadEnd stops at 1 and trailStart at 6, giving first 6 and last 1.
    uint32_t leadEnd = 0;  // last changed byte of the run starting at 0
    while (leadEnd + 1 < n && a[leadEnd + 1] != b[leadEnd + 1]) ++leadEnd;
    if (leadEnd == n - 1) {  // every byte changed
        first = 0;
        last = n - 1;
        return true;
    }
    uint32_t trailStart = n - 1;  // first changed byte of the run ending at n - 1
    while (trailStart > 0 && a[trailStart - 1] != b[trailStart - 1]) --trailStart;
    first = trailStart;  // first > last: the range runs from first over the end to last
    last = leadEnd;
    return true;
}

// Collects the offset of each match, overlapping ones included: the pattern AA in AAAA gives 0, 1
// and 2. Finding nothing still returns true, with an empty set; false means the search could not
// be made.
bool KDR7Buffer::FindAll(std::set<uint32_t>& outOffsets, const KDR7Buffer& pattern) const {
    outOffsets.clear();
    if (IsNULL() || pattern.IsNULL() || pattern.mByteCount > mByteCount) return false;
    const uint8_t* a = static_cast<const uint8_t*>(GetHostPointer());
    const uint8_t* p = static_cast<const uint8_t*>(pattern.GetHostPointer());
    const uint32_t plen = pattern.mByteCount;
    for (uint32_t off = 0; off + plen <= mByteCount; ++off)
        if (a[off] == p[0] && std::memcmp(a + off, p, plen) == 0) outOffsets.insert(off);
    return true;
}

// ---------------------------------------------------------------------------
// KDR7Buffer: text
// ---------------------------------------------------------------------------

std::ostream& KDR7Buffer::Print(std::ostream& os) const {
    // The case of the prefix is information: 0X marks an owned block, 0x borrowed memory.
    os << (IsAllocatedBySDK() ? "0X" : "0x") << std::hex << std::uppercase << std::setw(16) << std::setfill('0')
       << mAddress;
    RestoreStream(os);
    return os << "/" << mByteCount;
}

std::ostream& operator<<(std::ostream& os, const KDR7Buffer& buffer) { return buffer.Print(os); }

std::string KDR7Buffer::AsString(uint16_t maxBytes) const {
    std::ostringstream oss;
    oss << "0x" << std::hex << std::uppercase << std::setw(16) << std::setfill('0') << mAddress;
    RestoreStream(oss);
    oss << ":" << mByteCount << " bytes";
    if (maxBytes != 0 && mAddress != 0) {
        // At most 256 bytes are shown whatever the caller asks for, which bounds the text at 512
        // hex digits.
        const uint32_t n = std::min<uint32_t>(std::min<uint32_t>(maxBytes, 256), mByteCount);
        oss << ":" << std::hex << std::uppercase << std::setfill('0');
        const uint8_t* p = static_cast<const uint8_t*>(GetHostPointer());
        for (uint32_t i = 0; i < n; ++i) oss << std::setw(2) << unsigned(p[i]);
    }
    return oss.str();
}

// Writes the bytes in groups and rows, with an optional address before and ASCII text after each
// row. Unsupported radices, a zero group size or a start beyond the end write nothing. With
// groupsPerRow 0 everything goes on one line, and addresses and ASCII are switched off.
std::ostream& KDR7Buffer::Dump(std::ostream& os, size_t startOffset, size_t byteCount, size_t radix,
                               size_t bytesPerGroup, size_t groupsPerRow, size_t addressRadix, bool showAscii,
                               size_t addressOffset) const {
    if (IsNULL()) return os;
    if (radix != 2 && radix != 8 && radix != 10 && radix != 16) return os;
    if (addressRadix != 0 && addressRadix != 8 && addressRadix != 10 && addressRadix != 16) return os;
    if (bytesPerGroup == 0 || startOffset >= mByteCount) return os;
    const size_t available = mByteCount - startOffset;
    const size_t total = (byteCount == 0 || byteCount > available) ? available : byteCount;
    const size_t colWidth = radix == 2 ? 8 : radix == 8 ? 4 : radix == 10 ? 3 : 2;
    const bool rows = groupsPerRow != 0;
    const bool addresses = rows && addressRadix != 0;
    const bool ascii = rows && showAscii;
    const uint8_t* p = static_cast<const uint8_t*>(GetHostPointer()) + startOffset;
    // Saved because the helpers below leave the stream in decimal with space fill, which may not
    // be how the caller had it.
    const std::ios_base::fmtflags savedFlags = os.flags();
    const char savedFill = os.fill();

    auto writeAddress = [&](size_t dumped) {
        // Counts from the first dumped byte, not from the start of the buffer; a caller wanting
        // real offsets passes them in through addressOffset.
        const uint64_t value = uint64_t(dumped) + addressOffset;
        if (addressRadix == 16)
            os << std::hex << std::uppercase;
        else if (addressRadix == 8)
            os << std::oct;
        else
            os << std::dec;
        os << std::setw(16) << std::setfill('0') << value << ": ";
        os << std::dec << std::nouppercase << std::setfill(' ');
    };
    auto writeByte = [&](uint8_t b) {
        switch (radix) {
            case 2:
                for (int bit = 7; bit >= 0; --bit) os << (((b >> bit) & 1) ? '1' : '0');
                break;
            case 8: os << "o" << std::oct << unsigned(b) << std::dec; break;
            case 10: os << std::dec << std::setw(3) << std::setfill('0') << unsigned(b) << std::setfill(' '); break;
            default:
                os << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << unsigned(b) << std::dec
                   << std::nouppercase << std::setfill(' ');
                break;
        }
    };

    std::string asciiText;
    size_t inGroup = 0, groupsInRow = 0;
    bool lineEnded = false;
    if (addresses) writeAddress(0);
    for (size_t i = 0; i < total; ++i) {
        const uint8_t b = p[i];
        writeByte(b);
        lineEnded = false;
        if (ascii) asciiText.push_back(std::isprint(b) ? static_cast<char>(b) : '.');
        if (++inGroup < bytesPerGroup) continue;
        inGroup = 0;
        if (rows && ++groupsInRow == groupsPerRow) {
            groupsInRow = 0;
            if (ascii) {
                os << " " << asciiText;
                asciiText.clear();
            }
            os << "\n";
            lineEnded = true;
            // The address is written only when another byte follows, so a dump that ends exactly
            // on a full row has no bare address line after it.
            if (addresses && i + 1 < total) writeAddress(i + 1);
        } else {
            os << " ";
        }
    }
    // Pads a short last row so that its ASCII text lines up with the rows above. In hex with four
    // groups of four, a last row of 6 bytes has used 13 columns; 5 spaces complete the group and
    // 18 stand for the two missing groups, reaching column 36 as in a full row.
    if (ascii && !lineEnded) {
        size_t groupsDone = groupsInRow;
        if (inGroup != 0) {
            os << std::string((bytesPerGroup - inGroup) * colWidth + 1, ' ');
            ++groupsDone;
        }
        if (groupsDone < groupsPerRow)
            os << std::string((groupsPerRow - groupsDone) * (bytesPerGroup * colWidth + 1), ' ');
        os << asciiText;
    }
    if (!lineEnded) os << "\n";
    os.flags(savedFlags);
    os.fill(savedFill);
    return os;
}

std::string& KDR7Buffer::Dump(std::string& out, size_t startOffset, size_t byteCount, size_t radix,
                              size_t bytesPerGroup, size_t groupsPerRow, size_t addressRadix, bool showAscii,
                              size_t addressOffset) const {
    std::ostringstream oss;
    Dump(oss, startOffset, byteCount, radix, bytesPerGroup, groupsPerRow, addressRadix, showAscii, addressOffset);
    out = oss.str();
    return out;
}

// ---------------------------------------------------------------------------
// KDR7SegmentedXferInfo
// ---------------------------------------------------------------------------

namespace {

// Unit texts by element size in bytes.
const char* const kUnitText[10] = {"", " U8", " U16", "", " U32", "", "", "", " U64", ""};

}  // namespace

KDR7SegmentedXferInfo& KDR7SegmentedXferInfo::reset() {
    *this = KDR7SegmentedXferInfo();
    return *this;
}

KDR7SegmentedXferInfo& KDR7SegmentedXferInfo::swapSourceAndDestination() {
    std::swap(mSourceOffset, mDestOffset);
    std::swap(mSourcePitch, mDestPitch);
    return *this;
}

// Stores the size as a code in the two low flag bits, leaving the direction bits alone. Sizes
// other than 1, 2, 4 and 8 are refused and change nothing.
bool KDR7SegmentedXferInfo::setElementLength(uint32_t bytes) {
    uint32_t code;
    switch (bytes) {
        case 1: code = 0; break;
        case 2: code = 1; break;
        case 4: code = 2; break;
        case 8: code = 3; break;
        default: return false;
    }
    mFlags = (mFlags & ~3u) | code;
    return true;
}

// The bit is set for the flipped direction, so a cleared flag word stands for top-down.
KDR7SegmentedXferInfo& KDR7SegmentedXferInfo::setSourceDirection(bool topDown) {
    if (topDown)
        mFlags &= ~kSourceFlipped;
    else
        mFlags |= kSourceFlipped;
    return *this;
}

KDR7SegmentedXferInfo& KDR7SegmentedXferInfo::setDestDirection(bool topDown) {
    if (topDown)
        mFlags &= ~kDestFlipped;
    else
        mFlags |= kDestFlipped;
    return *this;
}

// Looks at the source side only, with the offset in elements. For source offset 10, pitch 100 and
// length 20, offset 115 falls in the second segment (110 to 129), while 50 lies in the gap.
bool KDR7SegmentedXferInfo::containsElementAtOffset(uint32_t offset) const {
    if (!isValid()) return false;
    if (mSegmentCount == 1) return offset >= mSourceOffset && uint64_t(offset) < uint64_t(mSourceOffset) + mSegmentLength;
    if (offset < mSourceOffset) return false;
    for (uint32_t i = 0; i < mSegmentCount; ++i) {
        const uint64_t start = uint64_t(mSourceOffset) + uint64_t(i) * mSourcePitch;
        // Segment starts never decrease, as the pitch is unsigned, so once a start lies beyond the
        // offset no later segment can hold it.
        if (start > offset) return false;
        if (offset < start + mSegmentLength) return true;
    }
    return false;
}

// Compares element size and geometry. The direction flags take no part, since only the size code
// is read from the flag word.
bool KDR7SegmentedXferInfo::operator!=(const KDR7SegmentedXferInfo& o) const {
    return getElementSizeCode() != o.getElementSizeCode() || mSegmentCount != o.mSegmentCount ||
           mSegmentLength != o.mSegmentLength || mSourceOffset != o.mSourceOffset ||
           mSourcePitch != o.mSourcePitch || mDestOffset != o.mDestOffset || mDestPitch != o.mDestPitch;
}

std::ostream& KDR7SegmentedXferInfo::Print(std::ostream& os, bool dumpSegments) const {
    if (!isValid()) return os << "(invalid)";
    if (dumpSegments) return os;
    auto hex8 = [&os](uint32_t v) {
        os << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << v;
        RestoreStream(os);
    };
    os << std::dec << mSegmentCount << " x " << mSegmentLength << kUnitText[getElementLength()] << " segs";
    if (mSourceOffset != 0) {
        os << " srcOff=";
        hex8(mSourceOffset);
    }
    // A pitch has no effect with a single segment, so spans and their VF marks appear only from
    // two segments on.
    if (mSegmentCount > 1) {
        os << " srcSpan=";
        hex8(mSourcePitch);
        if (mFlags & kSourceFlipped) os << " VF";
    }
    if (mDestOffset != 0) {
        os << " dstOff=";
        hex8(mDestOffset);
    }
    if (mSegmentCount > 1) {
        os << " dstSpan=";
        hex8(mDestPitch);
        if (mFlags & kDestFlipped) os << " VF";
    }
    os << " totElm=" << getTotalElements() << " totByt=";
    hex8(getTotalBytes());
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7SegmentedXferInfo& info) { return info.Print(os, false); }

// Produces setter calls that rebuild this description. Lines for zero offsets, a zero destination
// pitch and one-byte elements are left out, so the text relies on segInfo starting in its default
// state. An invalid description gives an empty string.
std::string KDR7SegmentedXferInfo::getSourceCode(bool includeDeclaration) const {
    if (!isValid()) return std::string();
    const std::string v = "segInfo";
    const std::string comment =
        getElementSizeCode() == 0 ? "\t// bytes" : std::string("\t// ") + kUnitText[getElementLength()] + "s";
    std::ostringstream oss;
    if (includeDeclaration) oss << "KDR7SegmentedXferInfo " << v << ";\n";
    if (getElementSizeCode() != 0) oss << v << ".setElementLength(" << getElementLength() << ");\n";
    oss << v << ".setSegmentCount(" << mSegmentCount << ");\n";
    oss << v << ".setSegmentLength(" << mSegmentLength << ");" << comment << "\n";
    if (mSourceOffset != 0) oss << v << ".setSourceOffset(" << mSourceOffset << ");" << comment << "\n";
    oss << v << ".setSourcePitch(" << mSourcePitch << ");" << comment << "\n";
    if (mFlags & kSourceFlipped) oss << v << ".setSourceDirection(false);\n";
    if (mDestOffset != 0) oss << v << ".setDestOffset(" << mDestOffset << ");" << comment << "\n";
    if (mDestPitch != 0) oss << v << ".setDestPitch(" << mDestPitch << ");" << comment << "\n";
    if (mFlags & kDestFlipped) oss << v << ".setDestDirection(false);\n";
    return oss.str();
}

// ---------------------------------------------------------------------------
// Channel and audio-system collections
// ---------------------------------------------------------------------------

KDR7ChannelSet KDR7MakeChannelSet(KDR7Channel first, uint16_t count) {
    KDR7ChannelSet s;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t ch = uint64_t(first) + i;
        if (ch <= 7) s.insert(static_cast<KDR7Channel>(ch));
    }
    return s;
}

KDR7ChannelSet KDR7MakeChannelSet(const KDR7ChannelList& channels) {
    return KDR7ChannelSet(channels.begin(), channels.end());
}

// Goes through the set, so the list comes out in ascending order, without duplicates and under the
// same limit of 7.
KDR7ChannelList KDR7MakeChannelList(KDR7Channel first, uint16_t count) {
    const KDR7ChannelSet s = KDR7MakeChannelSet(first, count);
    return KDR7ChannelList(s.begin(), s.end());
}

KDR7ChannelList KDR7MakeChannelList(const KDR7ChannelSet& channels) {
    return KDR7ChannelList(channels.begin(), channels.end());
}

KDR7AudioSystemSet KDR7MakeAudioSystemSet(KDR7AudioSystem first, uint16_t count) {
    KDR7AudioSystemSet s;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t a = uint64_t(first) + i;
        if (a <= 7) s.insert(static_cast<KDR7AudioSystem>(a));
    }
    return s;
}

namespace {

// The compact form prints one-based numbers separated by bars after the prefix, so enum values 0
// and 2 in a channel set read Ch{1|3}. The long form leaves out the prefix and joins the names
// from the text callback with commas.
template <typename C, typename Text>
std::ostream& PrintCollection(std::ostream& os, const C& items, bool compact, const char* prefix, char open,
                              char close, Text text) {
    if (compact) os << prefix;
    os << open;
    bool first = true;
    for (const auto& item : items) {
        if (!first) os << (compact ? "|" : ",");
        first = false;
        if (compact)
            os << std::dec << (static_cast<uint32_t>(item) + 1);
        else
            os << text(item);
    }
    return os << close;
}

}  // namespace

std::ostream& KDR7PrintChannelList(const KDR7ChannelList& channels, bool compact, std::ostream& os) {
    return PrintCollection(os, channels, compact, "Ch", '[', ']',
                           [](KDR7Channel c) { return KDR7ChannelToString(c, false); });
}

std::ostream& KDR7PrintChannelSet(const KDR7ChannelSet& channels, bool compact, std::ostream& os) {
    return PrintCollection(os, channels, compact, "Ch", '{', '}',
                           [](KDR7Channel c) { return KDR7ChannelToString(c, false); });
}

std::ostream& KDR7PrintAudioSystemSet(const KDR7AudioSystemSet& systems, bool compact, std::ostream& os) {
    return PrintCollection(os, systems, compact, "AudSys", '{', '}',
                           [](KDR7AudioSystem a) { return KDR7AudioSystemToString(a, false); });
}

std::string KDR7ChannelListToStr(const KDR7ChannelList& channels, bool compact) {
    std::ostringstream oss;
    KDR7PrintChannelList(channels, compact, oss);
    return oss.str();
}

std::string KDR7ChannelSetToStr(const KDR7ChannelSet& channels, bool compact) {
    std::ostringstream oss;
    KDR7PrintChannelSet(channels, compact, oss);
    return oss.str();
}

std::string KDR7AudioSystemSetToStr(const KDR7AudioSystemSet& systems, bool compact) {
    std::ostringstream oss;
    KDR7PrintAudioSystemSet(systems, compact, oss);
    return oss.str();
}

// ---------------------------------------------------------------------------
// Word vectors
// ---------------------------------------------------------------------------

namespace {

// Prints the decimal element count, the label and then the words, zero-padded to the full width of
// T. The 16-bit values 0xFF and 0x1234 give "2 UWords: 00FF 1234".
template <typename T>
std::ostream& PrintWords(std::ostream& os, const std::vector<T>& words, const char* label) {
    os << std::dec << words.size() << label;
    bool first = true;
    for (T w : words) {
        if (!first) os << " ";
        first = false;
        os << std::hex << std::uppercase << std::setw(int(sizeof(T) * 2)) << std::setfill('0') << uint64_t(w);
    }
    RestoreStream(os);
    return os;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const std::vector<uint16_t>& words) {
    return PrintWords(os, words, " UWords: ");
}

std::ostream& operator<<(std::ostream& os, const std::vector<uint32_t>& words) {
    return PrintWords(os, words, " ULWords: ");
}

std::ostream& operator<<(std::ostream& os, const std::vector<uint64_t>& words) {
    return PrintWords(os, words, " ULWord64s: ");
}

// Unlike the stream operators, this prints no count or label, and every word has a leading space,
// the first included.
std::ostream& KDR7PrintULWordVector(const std::vector<uint32_t>& words, std::ostream& os) {
    for (uint32_t w : words) os << " " << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << w;
    RestoreStream(os);
    return os;
}

// ---- Audio test tone into a buffer

bool AddAudioTone(unsigned int & bytesWritten, KDR7Buffer & buffer, unsigned int & currentSample,
                  unsigned int numSamples, double sampleRate, double amplitude, double frequency,
                  unsigned int numBits, bool byteSwap, unsigned int numChannels) {
    // Cleared before the size check, so a refused call reports zero bytes and leaves currentSample
    // as it was.
    bytesWritten = 0;
    // Each sample of each channel takes one 4-byte word whatever numBits is: 48000 samples of 16
    // channels need 3072000 bytes. The check has to come first, because the overload called below
    // gets a bare pointer and no buffer size.
    const uint64_t needed = uint64_t(numSamples) * numChannels * 4;
    if (buffer.IsNULL() || buffer.GetByteCount() < needed)
        return false;
    bytesWritten = AddAudioTone(static_cast<unsigned int *>(buffer.GetHostPointer()), currentSample, numSamples,
                                sampleRate, amplitude, frequency, numBits, byteSwap, numChannels);
    return true;
}
