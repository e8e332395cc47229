// Heap, aligned and named shared-memory allocation.
#pragma once

#include <cstddef>

class ZUKMemory {
public:
    ZUKMemory() = default;
    virtual ~ZUKMemory() = default;

    // Heap block; null (reported) for a zero size or an exhausted heap.
    static void* Allocate(size_t size);
    static void Free(void* p);

    // Block aligned to `alignment` (a power of two, multiple of the pointer size).
    static void* AllocateAligned(size_t size, size_t alignment);
    static void FreeAligned(void* p);

    // memcpy for large blocks the copying thread does not read again (whole
    // pictures handed on to another thread or a device): the stores bypass
    // the processor's caches, which spares reading the destination in and
    // evicting everything else. Blocks under 256 KiB are copied normally.
    // The copy is complete and visible to other threads on return.
    static void CopyStreaming(void* dst, const void* src, size_t size);
    // The same stores for a block of any size, without the closing fence:
    // for a picture written out a row at a time from a buffer the thread
    // keeps in its cache. StreamFence() ends such a run before the picture
    // is handed on.
    static void StoreStreaming(void* dst, const void* src, size_t size);
    static void StreamFence();

    // Maps the named shared segment "/<name>", creating it (mode 0660) when it
    // does not exist and sizing it to *size rounded up to 4096. A name already
    // mapped by this process returns the same address with one more reference.
    // On return *size holds the mapped size. Null on any failure, including a
    // failed resize. `flag` has no effect.
    static void* AllocateShared(size_t* size, const char* name, bool flag = false);
    // Releases one reference; the last one unmaps. The named object stays.
    static void FreeShared(void* address);

    // Removes the named object from the system (test and tool use). True when
    // it existed and was removed.
    static bool RemoveShared(const char* name);

    // The two calls AllocateShared sizes a segment with and then checks its
    // length with; tests put failing ones in place to reach those failures.
    // Each answers 0 on success, -1 (errno set) on failure.
    struct SharedSizeCalls {
        int (*setLength)(int fd, long long length);
        int (*getLength)(int fd, long long* length);
    };
    static SharedSizeCalls& SharedSizeCallsForTest();
};
