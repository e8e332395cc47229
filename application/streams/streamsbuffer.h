// Owned, 4096-byte aligned memory block with a used size and an allocated size,
// typed fills, pitched and strided copies, assignment, appending and comparison.
#pragma once

#include <cstdint>

class StreamsBuffer {
public:
    static constexpr uint32_t kAlignment = 4096;

    static void* AllocateAligned(uint32_t size, uint32_t alignment);
    static void FreeAligned(void* address);
    // Blocks taken through AllocateAligned by all buffers of the process.
    static uint64_t Allocations();

    StreamsBuffer() = default;
    explicit StreamsBuffer(uint32_t size);
    StreamsBuffer(uint32_t size, uint32_t sector);
    StreamsBuffer(const StreamsBuffer& other);
    StreamsBuffer& operator=(const StreamsBuffer& other);
    virtual ~StreamsBuffer();

    // Drops the block and obtains one of exactly `size` bytes (null for 0).
    // When no memory can be had, the buffer is left empty (both sizes 0).
    virtual void* Allocate(uint32_t size);
    virtual void Free();

    // A different size reallocates (contents discarded); an equal size keeps all.
    void SetSize(uint32_t size);
    // Reallocates only when the block is too small; otherwise only the used size changes.
    void SetSizeWithReuse(uint32_t size);
    void SetSizeWithReuseWithSector(uint32_t size, uint32_t sector);
    // Grows the used size by `extra`, keeping the used bytes (moving them to a
    // larger block when needed). False, and nothing changed, when it cannot.
    bool AppendSize(uint32_t extra);

    void* GetBuffer() const { return mBuffer; }
    void* GetAlignedBuffer() const { return mBuffer; }
    uint32_t GetSize() const { return mSize; }
    uint32_t GetSizeWithSector(uint32_t) const { return mSize; }
    uint32_t GetActualSize() const { return mActualSize; }
    uint32_t GetAlignment() const { return mAlignment; }

    // --- fills: the value repeated `count` times from `dst` (nothing for a null
    // address or a count of 0). Words are stored little-endian (machine order).
    static void* SetVal8(void* dst, uint8_t value, uint32_t count);
    static void* SetVal16(void* dst, uint16_t value, uint32_t count);
    static void* SetVal24(void* dst, uint8_t b0, uint8_t b1, uint8_t b2, uint32_t count);
    static void* SetVal32(void* dst, uint32_t value, uint32_t count);
    static void* SetVal48(void* dst, uint16_t w0, uint16_t w1, uint16_t w2, uint32_t count);
    static void* SetVal64(void* dst, uint64_t value, uint32_t count);
    static void* SetVal128(void* dst, const uint32_t* words, uint32_t count);
    static void* SetValFloat(void* dst, float value, uint32_t count);
    // count x length bytes of the pattern; nothing for a length of 0 or less.
    static void* SetValVar(void* dst, const void* pattern, int length, uint32_t count);

    // Member fills on the block: a negative count fills as many whole elements
    // as the used size holds; a larger count is cut to what the block holds.
    void SetVal8(uint8_t value, int64_t count = -1);
    void SetVal16(uint16_t value, int64_t count = -1);
    void SetVal24(uint8_t b0, uint8_t b1, uint8_t b2, int64_t count = -1);
    void SetVal32(uint32_t value, int64_t count = -1);
    void SetVal48(uint16_t w0, uint16_t w1, uint16_t w2, int64_t count = -1);
    void SetVal64(uint64_t value, int64_t count = -1);
    void SetVal128(const uint32_t* words, int64_t count = -1);
    void SetValFloat(float value, int64_t count = -1);
    // Writes only when length > 0 and count >= length (cut to the block).
    void SetValVar(const void* pattern, int length, int64_t count);

    // --- copies ---
    static void Copy(void* dst, const void* src, uint32_t length);
    // min(length, used size) bytes into the block.
    void Copy(const void* src, uint32_t length);
    // `rows` rows of min(|srcPitch|, |dstPitch|) bytes; negative pitches walk backward.
    static void CopyWithPitch(void* dst, const void* src, int64_t srcPitch, int64_t dstPitch, uint32_t rows);
    // The same into the block; false (nothing copied) when a row would fall outside it.
    bool CopyWithPitch(const void* src, int64_t srcPitch, int64_t dstPitch, uint32_t rows);
    // `count` elements of `elementSize` bytes; after each element the destination
    // and source skip a further dstStride and srcStride bytes.
    static void Copy2(void* dst, const void* src, uint32_t elementSize, uint32_t count, uint32_t dstStride,
                      uint32_t srcStride);
    // Into the block; count limited to used size / (elementSize + dstStride).
    void Copy2(const void* src, uint32_t elementSize, uint32_t count, uint32_t dstStride, uint32_t srcStride);

    // Equal used sizes, both blocks present and equal used bytes.
    bool operator==(const StreamsBuffer& other) const;
    bool operator!=(const StreamsBuffer& other) const { return !(*this == other); }
    // Appends the other buffer's used bytes (nothing for an empty one).
    StreamsBuffer& operator+=(const StreamsBuffer& other);

protected:
    uint8_t* mBuffer = nullptr;
    uint32_t mSize = 0;
    uint32_t mActualSize = 0;
    uint32_t mAlignment = kAlignment;
};
