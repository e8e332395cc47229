// Value types shared by the SDK and the kernel-driver interface:
//   - KDR7Buffer: a block of host memory, borrowed or owned, as it travels
//     inside every driver message (24 bytes, fixed layout);
//   - KDR7SegmentedXferInfo: a transfer made of equal segments at a pitch;
//   - text forms of channel / audio-system collections and word vectors, and
//     the digit-grouping facet behind CommaStr.
// The driver message structures (kdr7messages.h) and their remote-device
// encoding (kdr7rpc.h) build on this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <locale>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kdr7types.h"

class KDR7SegmentedXferInfo;

// ---------------------------------------------------------------------------
// KDR7Buffer
// ---------------------------------------------------------------------------

// Host memory block. Borrowing buffers (built over caller memory, Set,
// Segment) never free what they point at and must not outlive it; owning
// buffers (sized constructor, copies, Allocate, CopyFrom of raw bytes) free
// their block themselves. A buffer with a null address or a zero byte count is
// empty. No operation throws; failures are false or null results.
//
// The layout is a contract with the kernel driver: address (u64), byte count
// (u32), flags (u32: bit 0 owned, bit 1 page-aligned, other bits carried as
// they are), reserved (u64, always 0).
class KDR7Buffer {
public:
    static constexpr uint32_t kFlagOwned = 0x1;
    static constexpr uint32_t kFlagPageAligned = 0x2;

    // Borrows [address, address + byteCount); a null address or a zero count
    // gives an empty buffer.
    KDR7Buffer(const void* address, unsigned long byteCount);
    // Owns a zero-filled block of byteCount bytes (empty for 0).
    explicit KDR7Buffer(unsigned long byteCount = 0);
    // Always owns a copy of the source's bytes, even when the source borrows.
    KDR7Buffer(const KDR7Buffer& other);
    // Same byte count: copies into the existing memory (owned or borrowed);
    // otherwise owns a new copy. An empty source empties the target.
    KDR7Buffer& operator=(const KDR7Buffer& other);
    ~KDR7Buffer();

    // --- state ---
    bool IsNULL() const { return mAddress == 0 || mByteCount == 0; }
    bool IsAllocatedBySDK() const { return (mFlags & kFlagOwned) != 0; }
    bool IsPageAligned() const { return (mFlags & kFlagPageAligned) != 0; }
    uint32_t GetByteCount() const { return mByteCount; }
    uint32_t GetFlags() const { return mFlags; }
    void* GetHostPointer() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(mAddress)); }
    uint64_t GetRawHostAddress() const { return mAddress; }
    // Address at a byte offset (from the end when fromEnd: base + count - offset);
    // null when empty or the offset is not below the byte count.
    void* GetHostAddress(uint32_t byteOffset, bool fromEnd = false) const;

    // --- memory ---
    // Releases owned memory, then borrows. True when address and length are
    // both given or both absent; false (buffer empty) when only one is.
    bool Set(const void* address, unsigned long byteCount);
    bool SetAndFill(const void* address, unsigned long byteCount, uint8_t fill);
    // Owns a zero-filled block of byteCount bytes, page-aligned on request.
    // An owned block of the same size is kept when it satisfies the alignment.
    bool Allocate(unsigned long byteCount, bool pageAligned = false);
    // Frees owned memory and empties the buffer; leaves a borrowing buffer alone.
    bool Deallocate();
    // Owns a copy of byteCount bytes at source (0 empties; null source fails).
    bool CopyFrom(const void* source, uint32_t byteCount);
    // Makes target borrow [offset, offset + count) of this buffer; empty when
    // the range does not fit. Returns target.
    KDR7Buffer& Segment(KDR7Buffer& target, uint32_t byteOffset, uint32_t byteCount) const;

    static size_t DefaultPageSize();
    // Accepts only non-zero powers of two.
    static bool SetDefaultPageSize(size_t pageSize);
    static size_t HostPageSize();

    // --- typed access (offsets and counts in elements) ---
    bool GetU8s(std::vector<uint8_t>& out, unsigned long byteOffset = 0, unsigned long maxCount = 0) const;
    bool GetU16s(std::vector<uint16_t>& out, unsigned long offset = 0, unsigned long maxCount = 0, bool swap = false) const;
    bool GetU32s(std::vector<uint32_t>& out, unsigned long offset = 0, unsigned long maxCount = 0, bool swap = false) const;
    bool GetU64s(std::vector<uint64_t>& out, unsigned long offset = 0, unsigned long maxCount = 0, bool swap = false) const;
    bool AppendU8s(std::vector<uint8_t>& out) const;
    bool PutU8s(const std::vector<uint8_t>& values, unsigned long byteOffset = 0);
    bool PutU16s(const std::vector<uint16_t>& values, unsigned long offset = 0, bool swap = false);
    bool PutU32s(const std::vector<uint32_t>& values, unsigned long offset = 0, bool swap = false);
    bool PutU64s(const std::vector<uint64_t>& values, unsigned long offset = 0, bool swap = false);
    bool GetString(std::string& out, unsigned long byteOffset = 0, unsigned long maxLength = 0) const;
    std::string GetString(unsigned long byteOffset = 0, unsigned long maxLength = 0) const;
    bool ByteSwap16();
    bool ByteSwap32();
    bool ByteSwap64();

    // --- copies between buffers ---
    // Copies min(counts) bytes from the start of other; keeps size and ownership.
    bool SetFrom(const KDR7Buffer& other);
    bool CopyFrom(const KDR7Buffer& source, uint32_t sourceOffset, uint32_t targetOffset, uint32_t byteCount);
    // Segment by segment as the description says (offsets, pitches in elements).
    bool CopyFrom(const KDR7Buffer& source, const KDR7SegmentedXferInfo& info);
    // Exchanges the addresses of two buffers of equal size and flags.
    bool SwapWith(KDR7Buffer& other);

    // --- comparison and search ---
    bool IsContentEqual(const KDR7Buffer& other, uint32_t byteOffset = 0, uint32_t byteCount = 0xFFFFFFFF) const;
    // Moves inOutOffset to the next differing byte at or after it; 0xFFFFFFFF
    // when none is left.
    bool NextDifference(const KDR7Buffer& other, uint32_t& inOutOffset) const;
    // Changed byte range between this ring (newer) and an earlier copy. first >
    // last marks a range that wraps past the end; first = last = N when
    // nothing changed; 0..N-1 when every byte changed.
    bool GetRingChangedByteRange(const KDR7Buffer& other, uint32_t& outFirst, uint32_t& outLast) const;
    // Every byte offset at which the pattern's bytes occur.
    bool FindAll(std::set<uint32_t>& outOffsets, const KDR7Buffer& pattern) const;

    // --- text ---
    std::ostream& Print(std::ostream& os) const;
    std::string AsString(uint16_t maxBytes = 0) const;
    std::ostream& Dump(std::ostream& os, size_t startOffset = 0, size_t byteCount = 0, size_t radix = 16,
                       size_t bytesPerGroup = 4, size_t groupsPerRow = 8, size_t addressRadix = 16,
                       bool showAscii = false, size_t addressOffset = 0) const;
    std::string& Dump(std::string& out, size_t startOffset = 0, size_t byteCount = 0, size_t radix = 16,
                      size_t bytesPerGroup = 4, size_t groupsPerRow = 8, size_t addressRadix = 16,
                      bool showAscii = false, size_t addressOffset = 0) const;

private:
    void ReleaseOwned();
    template <typename T>
    bool GetWords(std::vector<T>& out, unsigned long offset, unsigned long maxCount, bool swap) const;
    template <typename T>
    bool PutWords(const std::vector<T>& values, unsigned long offset, bool swap);
    template <typename T>
    bool SwapWords();

    uint64_t mAddress = 0;
    uint32_t mByteCount = 0;
    uint32_t mFlags = 0;
    [[maybe_unused]] uint64_t mReserved = 0;  // for the driver; never touched

    friend struct KDR7BufferLayoutCheck;
};

std::ostream& operator<<(std::ostream& os, const KDR7Buffer& buffer);

// ---------------------------------------------------------------------------
// KDR7SegmentedXferInfo
// ---------------------------------------------------------------------------

// A transfer of segmentCount segments of segmentLength elements, taken every
// sourcePitch elements from sourceOffset and laid down every destPitch
// elements from destOffset. Elements are 1, 2, 4 or 8 bytes. Valid when the
// segment count and length are both non-zero.
class KDR7SegmentedXferInfo {
public:
    KDR7SegmentedXferInfo() = default;

    KDR7SegmentedXferInfo& reset();
    KDR7SegmentedXferInfo& swapSourceAndDestination();

    // Element size in bytes: 1, 2, 4 or 8 (anything else is refused).
    bool setElementLength(uint32_t bytes);
    KDR7SegmentedXferInfo& setSegmentCount(uint32_t n) { mSegmentCount = n; return *this; }
    KDR7SegmentedXferInfo& setSegmentLength(uint32_t n) { mSegmentLength = n; return *this; }
    KDR7SegmentedXferInfo& setSourceOffset(uint32_t n) { mSourceOffset = n; return *this; }
    KDR7SegmentedXferInfo& setSourcePitch(uint32_t n) { mSourcePitch = n; return *this; }
    // false: source traversed bottom to top (vertically flipped).
    KDR7SegmentedXferInfo& setSourceDirection(bool topDown);
    KDR7SegmentedXferInfo& setDestOffset(uint32_t n) { mDestOffset = n; return *this; }
    KDR7SegmentedXferInfo& setDestPitch(uint32_t n) { mDestPitch = n; return *this; }
    KDR7SegmentedXferInfo& setDestDirection(bool topDown);

    uint32_t getElementLength() const { return 1u << (mFlags & 3u); }
    uint32_t getElementSizeCode() const { return mFlags & 3u; }
    uint32_t getFlags() const { return mFlags; }
    uint32_t getSegmentCount() const { return mSegmentCount; }
    uint32_t getSegmentLength() const { return mSegmentLength; }
    uint32_t getSourceOffset() const { return mSourceOffset; }
    uint32_t getSourcePitch() const { return mSourcePitch; }
    bool getSourceDirection() const { return (mFlags & kSourceFlipped) == 0; }
    uint32_t getDestOffset() const { return mDestOffset; }
    uint32_t getDestPitch() const { return mDestPitch; }
    bool getDestDirection() const { return (mFlags & kDestFlipped) == 0; }
    uint32_t getTotalElements() const { return mSegmentCount * mSegmentLength; }
    uint32_t getTotalBytes() const { return getTotalElements() << (mFlags & 3u); }

    bool isValid() const { return mSegmentCount != 0 && mSegmentLength != 0; }
    // Whether a source element offset falls inside one of the segments.
    bool containsElementAtOffset(uint32_t elementOffset) const;

    // Compares everything but the direction bits.
    bool operator!=(const KDR7SegmentedXferInfo& o) const;
    bool operator==(const KDR7SegmentedXferInfo& o) const { return !(*this != o); }

    std::ostream& Print(std::ostream& os, bool dumpSegments = false) const;
    // Source text that rebuilds this description in a variable named segInfo.
    std::string getSourceCode(bool includeDeclaration = true) const;

private:
    static constexpr uint32_t kSourceFlipped = 1u << 8;
    static constexpr uint32_t kDestFlipped = 1u << 9;

    uint32_t mFlags = 0;
    uint32_t mSegmentCount = 0;
    uint32_t mSegmentLength = 0;
    uint32_t mSourceOffset = 0;
    uint32_t mDestOffset = 0;
    uint32_t mSourcePitch = 0;
    uint32_t mDestPitch = 0;
};

std::ostream& operator<<(std::ostream& os, const KDR7SegmentedXferInfo& info);

// ---------------------------------------------------------------------------
// Channel and audio-system collections
// ---------------------------------------------------------------------------

using KDR7ChannelSet = std::set<KDR7Channel>;
using KDR7ChannelList = std::vector<KDR7Channel>;
using KDR7AudioSystemSet = std::set<KDR7AudioSystem>;

// Channels first .. first + count - 1 that lie in 0..7.
KDR7ChannelSet KDR7MakeChannelSet(KDR7Channel first, uint16_t count);
KDR7ChannelSet KDR7MakeChannelSet(const KDR7ChannelList& channels);
KDR7ChannelList KDR7MakeChannelList(KDR7Channel first, uint16_t count);
KDR7ChannelList KDR7MakeChannelList(const KDR7ChannelSet& channels);
// Audio systems first .. first + count - 1 that lie in 0..7.
KDR7AudioSystemSet KDR7MakeAudioSystemSet(KDR7AudioSystem first, uint16_t count);

// Compact: Ch[1|3] / Ch{1|3} / AudSys{1|2}; otherwise the enumerator names
// joined by "," inside the same brackets.
std::ostream& KDR7PrintChannelList(const KDR7ChannelList& channels, bool compact, std::ostream& os);
std::ostream& KDR7PrintChannelSet(const KDR7ChannelSet& channels, bool compact, std::ostream& os);
std::ostream& KDR7PrintAudioSystemSet(const KDR7AudioSystemSet& systems, bool compact, std::ostream& os);
std::string KDR7ChannelListToStr(const KDR7ChannelList& channels, bool compact = true);
std::string KDR7ChannelSetToStr(const KDR7ChannelSet& channels, bool compact = true);
std::string KDR7AudioSystemSetToStr(const KDR7AudioSystemSet& systems, bool compact = true);

// ---------------------------------------------------------------------------
// Word vectors
// ---------------------------------------------------------------------------

// Count, a label, then each word in upper-case hexadecimal of its full width.
std::ostream& operator<<(std::ostream& os, const std::vector<uint16_t>& words);
std::ostream& operator<<(std::ostream& os, const std::vector<uint32_t>& words);
std::ostream& operator<<(std::ostream& os, const std::vector<uint64_t>& words);
// " XXXXXXXX" per word.
std::ostream& KDR7PrintULWordVector(const std::vector<uint32_t>& words, std::ostream& os);

// ---------------------------------------------------------------------------
// Digit grouping
// ---------------------------------------------------------------------------

// Number punctuation with "," between groups of three digits.
class ThousandsSeparator : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

// Decimal text of a number with thousands separators (1234567 -> 1,234,567).
template <typename T>
std::string CommaStr(const T& value) {
    std::ostringstream oss;
    oss.imbue(std::locale(std::locale::classic(), new ThousandsSeparator));
    oss << value;
    return oss.str();
}
