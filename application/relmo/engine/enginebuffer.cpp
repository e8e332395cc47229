#include "enginebuffer.h"

#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <cstring>

namespace {

std::atomic<uint64_t> gMade{0};
std::atomic<uint64_t> gReleased{0};

// Buffers of a picture's size are mapped in whole 2 MiB pages where the
// kernel has them to give (transparent huge pages): the preview reads one row
// in every seven of a frame that no cache holds, and with 4 KiB pages nearly
// every row read also missed the address translation, each miss a walk
// through page tables that were not in any cache either. The mapping is
// private to the process and left out of child processes (the service starts
// helper programs), so a fork neither shares nor copies the frames.
constexpr size_t kHugePage = size_t(2) << 20;

size_t mappedLength(unsigned int size)
{
    return size >= kHugePage ? (size_t(size) + kHugePage - 1) / kHugePage * kHugePage : size_t(size);
}

void* mapBytes(unsigned int size)
{
    const size_t length = mappedLength(size);
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    madvise(p, length, MADV_DONTFORK);
    if (length >= kHugePage)
        madvise(p, length, MADV_HUGEPAGE);  // a hint: without huge pages the mapping works as before
    gMade.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void unmapBytes(void* address, unsigned int size)
{
    munmap(address, mappedLength(size));
    gReleased.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

uint64_t EngineBuffer::MappingsMade() { return gMade.load(std::memory_order_relaxed); }

uint64_t EngineBuffer::MappingsReleased() { return gReleased.load(std::memory_order_relaxed); }

EngineBuffer::EngineBuffer(unsigned int size) { SetSize(size); }

EngineBuffer::~EngineBuffer() { Free(); }

void* EngineBuffer::Allocate(unsigned int size)
{
    Free();
    if (size == 0)
        return nullptr;
    // A size the system refuses to map leaves the buffer empty (null, 0).
    mAddress = mapBytes(size);
    if (mAddress) {
        mSize = size;
        mActualSize = size;
    }
    return mAddress;
}

void EngineBuffer::Free()
{
    if (mAddress)
        unmapBytes(mAddress, mActualSize);
    mAddress = nullptr;
    mSize = 0;
    mActualSize = 0;
}

void EngineBuffer::SetSize(unsigned int size)
{
    if (size == mSize && (mAddress || size == 0))
        return;
    Allocate(size);
}

void EngineBuffer::SetSizeWithReuse(unsigned int size)
{
    if (mAddress && size <= mActualSize) {
        mSize = size;
        return;
    }
    SetSize(size);
}

bool EngineBuffer::AppendSize(unsigned int extra)
{
    const uint64_t wanted = uint64_t(mSize) + extra;
    if (wanted > UINT32_MAX)
        return false;
    if (mAddress && wanted <= mActualSize) {
        mSize = unsigned(wanted);
        return true;
    }
    if (wanted == 0)
        return true;
    void* fresh = mapBytes(unsigned(wanted));
    if (fresh == nullptr)
        return false;
    if (mAddress && mSize)
        memcpy(fresh, mAddress, mSize);
    if (mAddress)
        unmapBytes(mAddress, mActualSize);
    mAddress = fresh;
    mSize = unsigned(wanted);
    mActualSize = unsigned(wanted);
    return true;
}

void EngineBuffer::SetVal32(unsigned int value, int count)
{
    // Never beyond the buffer: a count above size / 4 fills what it holds.
    const unsigned words = count < 0 ? mSize / 4 : unsigned(count);
    SetVal32(mAddress, value, words > mSize / 4 ? mSize / 4 : words);
}

void EngineBuffer::SetVal32(void* destination, unsigned int value, unsigned int count)
{
    if (destination == nullptr || count == 0)
        return;
    auto* w = static_cast<uint32_t*>(destination);
    for (unsigned i = 0; i < count; ++i)
        w[i] = value;
}

void EngineBuffer::Copy(const void* source, unsigned int size)
{
    if (mAddress == nullptr || source == nullptr)
        return;
    memmove(mAddress, source, size < mSize ? size : mSize);
}

void EngineBuffer::Copy(void* destination, const void* source, unsigned int size)
{
    if (destination && source && size)
        memmove(destination, source, size);
}

EngineBuffer& EngineBuffer::operator=(const EngineBuffer& other)
{
    if (&other == this)
        return *this;
    SetSizeWithReuse(other.mSize);
    if (mAddress && other.mAddress && mSize == other.mSize)
        memcpy(mAddress, other.mAddress, mSize);
    return *this;
}

bool EngineBuffer::operator==(const EngineBuffer& other) const
{
    if (mAddress == nullptr || other.mAddress == nullptr || mSize != other.mSize)
        return false;
    return memcmp(mAddress, other.mAddress, mSize) == 0;
}

EngineBuffer& EngineBuffer::operator+=(const EngineBuffer& other)
{
    if (other.mAddress == nullptr || other.mSize == 0)
        return *this;
    const unsigned before = mSize;
    const unsigned add = other.mSize;
    // Appending a buffer to itself: the source moves with the new mapping.
    const bool self = &other == this;
    if (!AppendSize(add))
        return *this;
    memcpy(static_cast<char*>(mAddress) + before, self ? mAddress : other.mAddress, add);
    return *this;
}
