#include "streamsbuffer.h"

#include <atomic>
#include <cstring>

#include <immintrin.h>

#include "system/zukmemory.h"

namespace {

// Bytes a doubling fill copies at once once the seed has grown this far: the
// source stays in the first level of cache while the writes stream on.
constexpr size_t kFillChunk = 16384;

// Repeats the `length`-byte element already written at dst until `total` bytes
// are filled: the filled part doubles until it reaches kFillChunk (rounded to
// whole elements), then whole chunks are copied. Used for element lengths that
// do not divide 48.
void Replicate(uint8_t* dst, size_t length, size_t total)
{
    size_t filled = length;
    size_t chunkLimit = kFillChunk - kFillChunk % length;
    if (chunkLimit == 0)
        chunkLimit = length;
    while (filled < total && filled < chunkLimit) {
        const size_t n = (total - filled < filled) ? total - filled : filled;
        memcpy(dst + filled, dst, n);
        filled += n;
    }
    const size_t chunk = filled;
    while (filled < total) {
        const size_t n = (total - filled < chunk) ? total - filled : chunk;
        memcpy(dst + filled, dst, n);
        filled += n;
    }
}

// Writes `total` bytes of a 48-byte period (which holds a whole number of
// elements of 1, 2, 3, 4, 6, 8, 12, 16, 24 or 48 bytes) with vector stores only.
void Fill48(uint8_t* dst, const uint8_t (&period)[48], size_t total)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(period));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(period + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(period + 32));
    size_t i = 0;
    for (; i + 96 <= total; i += 96) {
        __m128i* p = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(p, a);
        _mm_storeu_si128(p + 1, b);
        _mm_storeu_si128(p + 2, c);
        _mm_storeu_si128(p + 3, a);
        _mm_storeu_si128(p + 4, b);
        _mm_storeu_si128(p + 5, c);
    }
    if (i + 48 <= total) {
        __m128i* p = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(p, a);
        _mm_storeu_si128(p + 1, b);
        _mm_storeu_si128(p + 2, c);
        i += 48;
    }
    if (i < total)
        memcpy(dst + i, period, total - i);
}

// The same with 32-byte stores over a 96-byte period, on processors with AVX2.
__attribute__((target("avx2"))) void Fill96(uint8_t* dst, const uint8_t (&period)[96], size_t total)
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(period));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(period + 32));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(period + 64));
    size_t i = 0;
    for (; i + 96 <= total; i += 96) {
        __m256i* p = reinterpret_cast<__m256i*>(dst + i);
        _mm256_storeu_si256(p, a);
        _mm256_storeu_si256(p + 1, b);
        _mm256_storeu_si256(p + 2, c);
    }
    if (i < total)
        memcpy(dst + i, period, total - i);
}

bool HaveAvx2()
{
    __builtin_cpu_init();  // this may run before the library's own constructors
    return __builtin_cpu_supports("avx2");
}

const bool kHaveAvx2 = HaveAvx2();

void* FillPattern(void* dst, const void* pattern, size_t length, uint32_t count)
{
    // Safer: a null pattern writes nothing rather than reading from address zero.
    if (dst == nullptr || pattern == nullptr || count == 0 || length == 0)
        return dst;
    const size_t total = length * count;
    if (kHaveAvx2 && total >= 256 && 96 % length == 0) {
        uint8_t period[96];
        for (size_t k = 0; k < 96; k += length)
            memcpy(period + k, pattern, length);
        Fill96(static_cast<uint8_t*>(dst), period, total);
        return dst;
    }
    if (48 % length == 0) {
        uint8_t period[48];
        for (size_t k = 0; k < 48; k += length)
            memcpy(period + k, pattern, length);
        Fill48(static_cast<uint8_t*>(dst), period, total);
        return dst;
    }
    memmove(dst, pattern, length);
    Replicate(static_cast<uint8_t*>(dst), length, total);
    return dst;
}

template <typename T>
void* FillWord(void* dst, T value, uint32_t count)
{
    return FillPattern(dst, &value, sizeof(T), count);
}

// Elements of `elementSize` bytes a member fill writes for a requested count. Safer: a
// count beyond the block is cut to what the block holds, so a fill never writes past it.
uint32_t MemberCount(int64_t count, uint32_t elementSize, uint32_t used, uint32_t actual)
{
    const uint64_t fit = actual / elementSize;
    if (count < 0)
        return used / elementSize;
    return uint32_t(uint64_t(count) < fit ? uint64_t(count) : fit);
}

}  // namespace

namespace {
std::atomic<uint64_t> gAllocations{0};
}  // namespace

void* StreamsBuffer::AllocateAligned(uint32_t size, uint32_t alignment)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return ZUKMemory::AllocateAligned(size, alignment);
}

uint64_t StreamsBuffer::Allocations() { return gAllocations.load(std::memory_order_relaxed); }

void StreamsBuffer::FreeAligned(void* address) { ZUKMemory::FreeAligned(address); }

StreamsBuffer::StreamsBuffer(uint32_t size) { SetSize(size); }

StreamsBuffer::StreamsBuffer(uint32_t size, uint32_t) { SetSize(size); }

StreamsBuffer::StreamsBuffer(const StreamsBuffer& other)
{
    SetSize(other.mSize);
    if (mBuffer && other.mBuffer)
        memcpy(mBuffer, other.mBuffer, mSize);
}

StreamsBuffer& StreamsBuffer::operator=(const StreamsBuffer& other)
{
    if (&other == this)
        return *this;
    SetSizeWithReuse(other.mSize);
    if (mBuffer && other.mBuffer && mSize == other.mSize)
        memcpy(mBuffer, other.mBuffer, mSize);
    return *this;
}

StreamsBuffer::~StreamsBuffer() { StreamsBuffer::Free(); }

void* StreamsBuffer::Allocate(uint32_t size)
{
    Free();
    if (size == 0)
        return nullptr;
    mBuffer = static_cast<uint8_t*>(AllocateAligned(size, mAlignment));
    // Sounder: a failed allocation leaves both sizes 0, since sizes without a block
    // would invite a caller to write that many bytes through null.
    if (mBuffer) {
        mSize = size;
        mActualSize = size;
    }
    return mBuffer;
}

void StreamsBuffer::Free()
{
    if (mBuffer)
        FreeAligned(mBuffer);
    mBuffer = nullptr;
    mSize = 0;
    mActualSize = 0;
}

void StreamsBuffer::SetSize(uint32_t size)
{
    if (size != mSize)
        Allocate(size);
}

void StreamsBuffer::SetSizeWithReuse(uint32_t size)
{
    if (mBuffer == nullptr || mActualSize < size)
        SetSize(size);
    else
        mSize = size;
}

void StreamsBuffer::SetSizeWithReuseWithSector(uint32_t size, uint32_t) { SetSizeWithReuse(size); }

bool StreamsBuffer::AppendSize(uint32_t extra)
{
    // Answers whether the buffer grew. Safer: a size past 32 bits is refused instead of
    // wrapping, and a failed allocation keeps the old block and its bytes.
    const uint64_t wanted = uint64_t(mSize) + extra;
    if (wanted > UINT32_MAX)
        return false;
    if (mBuffer && mActualSize >= wanted) {
        mSize = uint32_t(wanted);
        return true;
    }
    // Detach the old block, take a new one through the (virtual) allocator,
    // move the bytes, then hand the old block back through the (virtual) Free.
    uint8_t* old = mBuffer;
    const uint32_t oldSize = mSize;
    const uint32_t oldActual = mActualSize;
    mBuffer = nullptr;
    mSize = 0;
    mActualSize = 0;
    uint8_t* fresh = static_cast<uint8_t*>(Allocate(uint32_t(wanted)));
    if (fresh == nullptr) {
        mBuffer = old;
        mSize = oldSize;
        mActualSize = oldActual;
        return false;
    }
    const uint32_t freshActual = mActualSize;
    if (old) {
        memcpy(fresh, old, oldSize);
        mBuffer = old;
        mSize = oldSize;
        mActualSize = oldActual;
        Free();
    }
    mBuffer = fresh;
    mSize = uint32_t(wanted);
    mActualSize = freshActual;
    return true;
}

void* StreamsBuffer::SetVal8(void* dst, uint8_t value, uint32_t count)
{
    if (dst && count)
        memset(dst, value, count);
    return dst;
}

void* StreamsBuffer::SetVal16(void* dst, uint16_t value, uint32_t count) { return FillWord(dst, value, count); }

void* StreamsBuffer::SetVal24(void* dst, uint8_t b0, uint8_t b1, uint8_t b2, uint32_t count)
{
    const uint8_t pattern[3] = {b0, b1, b2};
    return FillPattern(dst, pattern, 3, count);
}

void* StreamsBuffer::SetVal32(void* dst, uint32_t value, uint32_t count) { return FillWord(dst, value, count); }

void* StreamsBuffer::SetVal48(void* dst, uint16_t w0, uint16_t w1, uint16_t w2, uint32_t count)
{
    const uint16_t pattern[3] = {w0, w1, w2};
    return FillPattern(dst, pattern, 6, count);
}

void* StreamsBuffer::SetVal64(void* dst, uint64_t value, uint32_t count) { return FillWord(dst, value, count); }

void* StreamsBuffer::SetVal128(void* dst, const uint32_t* words, uint32_t count)
{
    if (words == nullptr)  // safer: no words to repeat, nothing written
        return dst;
    uint32_t pattern[4];
    memcpy(pattern, words, sizeof pattern);
    return FillPattern(dst, pattern, 16, count);
}

void* StreamsBuffer::SetValFloat(void* dst, float value, uint32_t count) { return FillWord(dst, value, count); }

void* StreamsBuffer::SetValVar(void* dst, const void* pattern, int length, uint32_t count)
{
    if (length <= 0)
        return dst;
    return FillPattern(dst, pattern, size_t(length), count);
}

void StreamsBuffer::SetVal8(uint8_t value, int64_t count) { SetVal8(mBuffer, value, MemberCount(count, 1, mSize, mActualSize)); }

void StreamsBuffer::SetVal16(uint16_t value, int64_t count)
{
    SetVal16(mBuffer, value, MemberCount(count, 2, mSize, mActualSize));
}

void StreamsBuffer::SetVal24(uint8_t b0, uint8_t b1, uint8_t b2, int64_t count)
{
    SetVal24(mBuffer, b0, b1, b2, MemberCount(count, 3, mSize, mActualSize));
}

void StreamsBuffer::SetVal32(uint32_t value, int64_t count)
{
    SetVal32(mBuffer, value, MemberCount(count, 4, mSize, mActualSize));
}

void StreamsBuffer::SetVal48(uint16_t w0, uint16_t w1, uint16_t w2, int64_t count)
{
    SetVal48(mBuffer, w0, w1, w2, MemberCount(count, 6, mSize, mActualSize));
}

void StreamsBuffer::SetVal64(uint64_t value, int64_t count)
{
    SetVal64(mBuffer, value, MemberCount(count, 8, mSize, mActualSize));
}

void StreamsBuffer::SetVal128(const uint32_t* words, int64_t count)
{
    SetVal128(mBuffer, words, MemberCount(count, 16, mSize, mActualSize));
}

void StreamsBuffer::SetValFloat(float value, int64_t count)
{
    SetValFloat(mBuffer, value, MemberCount(count, 4, mSize, mActualSize));
}

void StreamsBuffer::SetValVar(const void* pattern, int length, int64_t count)
{
    if (length <= 0 || count < length)
        return;
    SetValVar(mBuffer, pattern, length, MemberCount(count, uint32_t(length), mSize, mActualSize));
}

void StreamsBuffer::Copy(void* dst, const void* src, uint32_t length)
{
    // Sounder: overlapping ranges (bytes moved within one block) stay defined, and a null
    // end copies nothing.
    if (dst && src && length)
        memmove(dst, src, length);
}

void StreamsBuffer::Copy(const void* src, uint32_t length) { Copy(mBuffer, src, length < mSize ? length : mSize); }

void StreamsBuffer::CopyWithPitch(void* dst, const void* src, int64_t srcPitch, int64_t dstPitch, uint32_t rows)
{
    if (dst == nullptr || src == nullptr)  // safer: a null end copies nothing
        return;
    const int64_t a = srcPitch < 0 ? -srcPitch : srcPitch;
    const int64_t b = dstPitch < 0 ? -dstPitch : dstPitch;
    const size_t rowBytes = size_t(a < b ? a : b);
    uint8_t* d = static_cast<uint8_t*>(dst);
    const uint8_t* s = static_cast<const uint8_t*>(src);
    for (uint32_t r = 0; r < rows; ++r) {
        memcpy(d, s, rowBytes);
        d += dstPitch;
        s += srcPitch;
    }
}

bool StreamsBuffer::CopyWithPitch(const void* src, int64_t srcPitch, int64_t dstPitch, uint32_t rows)
{
    if (rows == 0)
        return true;
    if (mBuffer == nullptr || src == nullptr)
        return false;
    const int64_t a = srcPitch < 0 ? -srcPitch : srcPitch;
    const int64_t b = dstPitch < 0 ? -dstPitch : dstPitch;
    const int64_t rowBytes = a < b ? a : b;
    // Safer: first and last destination rows must both lie inside the block (else false,
    // nothing copied), so a wrong pitch or row count cannot write past it.
    const int64_t last = dstPitch * int64_t(rows - 1);
    const int64_t low = last < 0 ? last : 0;
    const int64_t high = (last > 0 ? last : 0) + rowBytes;
    if (low < 0 || high > int64_t(mActualSize))
        return false;
    CopyWithPitch(mBuffer, src, srcPitch, dstPitch, rows);
    return true;
}

void StreamsBuffer::Copy2(void* dst, const void* src, uint32_t elementSize, uint32_t count, uint32_t dstStride,
                          uint32_t srcStride)
{
    if (dst == nullptr || src == nullptr || elementSize == 0)  // safer: a null end copies nothing
        return;
    uint8_t* d = static_cast<uint8_t*>(dst);
    const uint8_t* s = static_cast<const uint8_t*>(src);
    const size_t dStep = size_t(elementSize) + dstStride;
    const size_t sStep = size_t(elementSize) + srcStride;
    switch (elementSize) {
    case 1:
        for (uint32_t i = 0; i < count; ++i, d += dStep, s += sStep)
            *d = *s;
        break;
    case 2:
        for (uint32_t i = 0; i < count; ++i, d += dStep, s += sStep)
            memcpy(d, s, 2);
        break;
    case 3:
        for (uint32_t i = 0; i < count; ++i, d += dStep, s += sStep)
            memcpy(d, s, 3);
        break;
    case 4:
        for (uint32_t i = 0; i < count; ++i, d += dStep, s += sStep)
            memcpy(d, s, 4);
        break;
    case 8:
        for (uint32_t i = 0; i < count; ++i, d += dStep, s += sStep)
            memcpy(d, s, 8);
        break;
    default:
        for (uint32_t i = 0; i < count; ++i, d += dStep, s += sStep)
            memcpy(d, s, elementSize);
        break;
    }
}

void StreamsBuffer::Copy2(const void* src, uint32_t elementSize, uint32_t count, uint32_t dstStride, uint32_t srcStride)
{
    if (elementSize == 0 || mBuffer == nullptr)
        return;
    const uint64_t step = uint64_t(elementSize) + dstStride;
    const uint64_t fit = uint64_t(mSize) / step;
    if (count > fit)
        count = uint32_t(fit);
    Copy2(mBuffer, src, elementSize, count, dstStride, srcStride);
}

bool StreamsBuffer::operator==(const StreamsBuffer& other) const
{
    if (mSize != other.mSize || mBuffer == nullptr || other.mBuffer == nullptr)
        return false;
    return memcmp(mBuffer, other.mBuffer, mSize) == 0;
}

StreamsBuffer& StreamsBuffer::operator+=(const StreamsBuffer& other)
{
    if (other.mBuffer == nullptr || other.mSize == 0)
        return *this;
    // Sounder: a buffer appended to itself is copied first, as growing releases the very
    // bytes that are being appended.
    if (&other == this) {
        const StreamsBuffer copy(other);
        return *this += copy;
    }
    const uint32_t before = mSize;
    if (AppendSize(other.mSize))
        memcpy(mBuffer + before, other.mBuffer, other.mSize);
    return *this;
}
