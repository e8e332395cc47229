// Growable byte buffer of the video engine, backed by anonymous memory
// mappings of its own instead of the heap (in huge pages from a picture's
// size on, private to the process). Holds the pixels of EngineDataVideoImage and
// the samples of EngineDataBlip. No locking: the owner serialises access.
#pragma once

#include <cstdint>

class EngineBuffer {
public:
    EngineBuffer() = default;
    explicit EngineBuffer(unsigned int size);
    EngineBuffer(const EngineBuffer&) = delete;
    virtual ~EngineBuffer();

    // Maps `size` fresh bytes (previous mapping released); null for 0 or when
    // the system refuses the mapping (the buffer is then empty).
    virtual void* Allocate(unsigned int size);
    virtual void Free();

    // New mapping of `size` bytes unless the size is unchanged; contents are not kept.
    void SetSize(unsigned int size);
    // Only the logical size changes when `size` fits the mapping (contents kept).
    void SetSizeWithReuse(unsigned int size);
    // Grows the logical size by `extra`, keeping the bytes already held.
    // False when a larger mapping could not be made (the buffer is unchanged).
    bool AppendSize(unsigned int extra);

    void* GetBuffer() const { return mAddress; }
    unsigned int GetSize() const { return mSize; }
    unsigned int GetActualSize() const { return mActualSize; }
    unsigned int GetSizeWithSector(unsigned int) const { return mSize; }

    // Writes `value` into `count` 32-bit words from the start (count < 0: size / 4).
    void SetVal32(unsigned int value, int count);
    static void SetVal32(void* destination, unsigned int value, unsigned int count);

    // Copies min(size, held size) bytes from `source` to the start.
    void Copy(const void* source, unsigned int size);
    static void Copy(void* destination, const void* source, unsigned int size);

    EngineBuffer& operator=(const EngineBuffer& other);
    bool operator==(const EngineBuffer& other) const;
    bool operator!=(const EngineBuffer& other) const { return !(*this == other); }
    EngineBuffer& operator+=(const EngineBuffer& other);

    // Mappings made and released by all buffers of the process: a running
    // channel's frame path makes and releases none.
    static uint64_t MappingsMade();
    static uint64_t MappingsReleased();

private:
    void* mAddress = nullptr;
    unsigned int mSize = 0;
    unsigned int mActualSize = 0;
};
