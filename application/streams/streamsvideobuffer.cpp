#include "streamsvideobuffer.h"

#include <cstring>
#include <vector>

#include "system/zuklock.h"

namespace {

// The pool lives for the whole process (never destroyed, so buffers released
// during static destruction still find it). Made on first use, which also
// covers video buffers created by other static initialisers.
struct VideoPool {
    ZUKLock s_lock{"StreamsVideoBuffer"};  // held around every change of s_pool
    std::vector<void*> s_pool;             // used as a stack: last released, first taken
    int32_t s_totalBuffer = 0;             // blocks ever created
};

VideoPool& Pool()
{
    static VideoPool* pool = new VideoPool();
    return *pool;
}

// Built before main so that the first frame does not pay for it.
const bool s_poolReady = (Pool(), true);

}  // namespace

StreamsVideoBuffer::StreamsVideoBuffer(uint32_t size) { Allocate(size); }

StreamsVideoBuffer::StreamsVideoBuffer(uint32_t size, uint32_t) { Allocate(size); }

StreamsVideoBuffer::StreamsVideoBuffer(const StreamsBuffer& other) : StreamsBuffer()
{
    if (Allocate(other.GetSize()) && other.GetBuffer())
        memcpy(mBuffer, other.GetBuffer(), mSize);
}

// Sounder than the implicit copy, which would copy the block's address and size into a
// base buffer and later put a short private block into the pool: a copy takes a pooled block.
StreamsVideoBuffer::StreamsVideoBuffer(const StreamsVideoBuffer& other) : StreamsBuffer()
{
    if (Allocate(other.GetSize()) && other.GetBuffer())
        memcpy(mBuffer, other.GetBuffer(), mSize);
}

// Declared with the copy above (the same reason): the base assignment reuses the pooled block.
StreamsVideoBuffer& StreamsVideoBuffer::operator=(const StreamsVideoBuffer& other)
{
    StreamsBuffer::operator=(other);
    return *this;
}

StreamsVideoBuffer::~StreamsVideoBuffer() { StreamsVideoBuffer::Free(); }

void* StreamsVideoBuffer::Allocate(uint32_t size)
{
    // Safer: a request beyond the pooled block is refused (null, the block held stays),
    // so no write can go past the block.
    if (size == 0 || size > kBlockSize)
        return nullptr;
    Free();
    VideoPool& pool = Pool();
    void* block = nullptr;
    {
        ZUKAutoLock hold(&pool.s_lock);
        if (!pool.s_pool.empty()) {
            block = pool.s_pool.back();
            pool.s_pool.pop_back();
        }
    }
    if (block == nullptr) {
        // A new block is made outside the lock, so that other threads' releases and takes
        // do not wait for a 53 MB allocation; it joins the pool when released. The count
        // of blocks ever created is the same either way.
        block = AllocateAligned(kBlockSize, mAlignment);
        if (block == nullptr)  // failure reported to the caller: null, nothing held
            return nullptr;
        ZUKAutoLock hold(&pool.s_lock);
        ++pool.s_totalBuffer;
    }
    mBuffer = static_cast<uint8_t*>(block);
    mSize = size;
    // Also after AppendSize, whose base form would say size + extra: the block is the pool's
    // whole block, and saying so lets later appends grow in place.
    mActualSize = kBlockSize;
    mPooled = true;
    return mBuffer;
}

void StreamsVideoBuffer::Free()
{
    if (mBuffer) {
        if (mPooled) {
            VideoPool& pool = Pool();
            ZUKAutoLock hold(&pool.s_lock);
            pool.s_pool.push_back(mBuffer);
        } else {
            FreeAligned(mBuffer);
        }
    }
    mBuffer = nullptr;
    mSize = 0;
    mActualSize = 0;
    mPooled = false;
}

int32_t StreamsVideoBuffer::QueryTotalBuffers()
{
    VideoPool& pool = Pool();
    ZUKAutoLock hold(&pool.s_lock);
    return pool.s_totalBuffer;
}

uint32_t StreamsVideoBuffer::QueryFreeBuffers()
{
    VideoPool& pool = Pool();
    ZUKAutoLock hold(&pool.s_lock);
    return uint32_t(pool.s_pool.size());
}
