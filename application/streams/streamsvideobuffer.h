// StreamsBuffer whose blocks come from a process-wide pool of fixed-size
// blocks (one 4096x2160 frame at 6 bytes per pixel) that are recycled, never
// returned to the system. Any thread may allocate and free; each block has at
// most one owner at a time.
#pragma once

#include "streamsbuffer.h"

class StreamsVideoBuffer : public StreamsBuffer {
public:
    static constexpr uint32_t kBlockSize = 4096u * 2160u * 6u;  // 53,084,160 bytes

    StreamsVideoBuffer() = default;
    explicit StreamsVideoBuffer(uint32_t size);
    StreamsVideoBuffer(uint32_t size, uint32_t sector);
    explicit StreamsVideoBuffer(const StreamsBuffer& other);
    StreamsVideoBuffer(const StreamsVideoBuffer& other);
    StreamsVideoBuffer& operator=(const StreamsVideoBuffer& other);
    // The block goes back to the pool.
    ~StreamsVideoBuffer() override;

    // 0: null, the block held stays. Above kBlockSize: null, nothing changes.
    // Otherwise the held block goes back to the pool and the most recently
    // released block (or a new one) is taken.
    void* Allocate(uint32_t size) override;
    void Free() override;

    // Blocks ever created, and blocks currently waiting in the pool.
    static int32_t QueryTotalBuffers();
    static uint32_t QueryFreeBuffers();

private:
    bool mPooled = false;
};
