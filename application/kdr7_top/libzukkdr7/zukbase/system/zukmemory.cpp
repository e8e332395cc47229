#include "system/zukmemory.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

#include "system/zukdebug.h"
#include "system/zuklock.h"

namespace {

constexpr size_t kStreamingMinimum = size_t(256) << 10;

struct SharedData {
    std::string name;
    void* address;
    size_t size;
    int32_t refCount;
    int fd;
};

int SetLength(int fd, long long length)
{
    return ftruncate(fd, static_cast<off_t>(length));
}

int GetLength(int fd, long long* length)
{
    struct stat st{};
    if (fstat(fd, &st) != 0)
        return -1;
    *length = static_cast<long long>(st.st_size);
    return 0;
}

// Never destroyed: reporters and late users may run during static destruction.
ZUKLock& SharedLock()
{
    static ZUKLock* lock = new ZUKLock("ZUKMemory shared list");
    return *lock;
}

std::list<SharedData>& SharedList()
{
    static std::list<SharedData>* list = new std::list<SharedData>;
    return *list;
}

constexpr size_t kSharedPage = 4096;

}  // namespace

void* ZUKMemory::Allocate(size_t size)
{
    if (size == 0) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKMemory::Allocate\t size is 0");
        return nullptr;
    }
    void* p = std::malloc(size);
    if (!p)
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKMemory::Allocate\t allocation failed");
    return p;
}

void ZUKMemory::Free(void* p)
{
    if (!p) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKMemory::Free\t memory address is NULL");
        return;
    }
    std::free(p);
}

void* ZUKMemory::AllocateAligned(size_t size, size_t alignment)
{
    if (size == 0) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKMemory::AllocateAligned\tsize is 0");
        return nullptr;
    }
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size) != 0 || !p) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKMemory::AllocateAligned\tallocation failed size=%d alignment=%d",
                         static_cast<int32_t>(size), static_cast<int>(alignment));
        return nullptr;
    }
    return p;
}

void ZUKMemory::FreeAligned(void* p)
{
    if (!p) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKMemory::FreeAligned\tmemory address is NULL");
        return;
    }
    std::free(p);
}

void* ZUKMemory::AllocateShared(size_t* size, const char* name, bool)
{
    ZUKAutoLock hold(&SharedLock());
    if (!size) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKMemory::AllocateShared  size is NULL");
        return nullptr;
    }
    if (*size == 0) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKMemory::AllocateShared  size is 0");
        return nullptr;
    }
    if (!name) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKMemory::AllocateShared  share name is NULL");
        return nullptr;
    }
    if (name[0] == '\0') {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKMemory::AllocateShared  share name is empty");
        return nullptr;
    }
    const std::string fullName = std::string("/") + name;
    for (SharedData& d : SharedList()) {
        if (d.name == fullName) {
            ++d.refCount;
            *size = d.size;
            return d.address;
        }
    }

    // Owner and group read/write, not 0666: no other local user may read the
    // log or write forged entries into it; the outside viewer runs as the same
    // user or in the same group. Created objects get exactly 0660 whatever the
    // umask; an existing object keeps the permissions it has.
    bool created = true;
    int fd = shm_open(fullName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0660);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = shm_open(fullName.c_str(), O_RDWR, 0660);
    }
    if (fd < 0) {
        syslog(LOG_ERR, "ZUKMemory::AllocateShared -- shm_open failed");
        return nullptr;
    }
    if (created)
        fchmod(fd, 0660);

    // An object this call made and could not size is removed again: left
    // behind it would be an empty segment of that name for the next user.
    auto refuse = [&]() -> void* {
        close(fd);
        if (created)
            shm_unlink(fullName.c_str());
        return nullptr;
    };
    const SharedSizeCalls& calls = SharedSizeCallsForTest();
    const size_t rounded = (*size + kSharedPage - 1) / kSharedPage * kSharedPage;
    // A length that cannot be set ends the call instead of mapping on: a
    // shorter object would fault (SIGBUS) on the first access past its end.
    if (calls.setLength(fd, static_cast<long long>(rounded)) != 0) {
        syslog(LOG_ERR, "ZUKMemory::AllocateShared -- ftruncate failed\n");
        return refuse();
    }
    // Never map past the object: a mapping beyond its end faults on access.
    // Like the other segment failures it goes to the system log only: the
    // debug log lives in a named segment itself and may be the one failing.
    long long length = 0;
    if (calls.getLength(fd, &length) != 0 || static_cast<uint64_t>(length) < rounded) {
        syslog(LOG_ERR, "ZUKMemory::AllocateShared -- '%s' is smaller than %zu bytes", fullName.c_str(), rounded);
        return refuse();
    }
    void* address = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
        const int err = errno;
        const std::string line = "ZUKMemory::AllocateShared: 'mmap' failed, '" + fullName + "' fd=" + std::to_string(fd) +
                                 " size=" + std::to_string(rounded) + " trunc=Y errno=" + std::to_string(err) + " -- " +
                                 std::strerror(err);
        syslog(LOG_ERR, "%s", line.c_str());
        return refuse();
    }
    SharedList().push_back(SharedData{fullName, address, rounded, 1, fd});
    *size = rounded;
    return address;
}

void ZUKMemory::FreeShared(void* address)
{
    ZUKAutoLock hold(&SharedLock());
    std::list<SharedData>& list = SharedList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->address != address)
            continue;
        if (--it->refCount > 0)
            return;
        munmap(it->address, it->size);
        close(it->fd);
        list.erase(it);
        return;
    }
    ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKMemory::FreeShared  memory not found");
}

ZUKMemory::SharedSizeCalls& ZUKMemory::SharedSizeCallsForTest()
{
    static SharedSizeCalls calls{SetLength, GetLength};
    return calls;
}

bool ZUKMemory::RemoveShared(const char* name)
{
    if (!name || !*name)
        return false;
    const std::string fullName = std::string("/") + name;
    return shm_unlink(fullName.c_str()) == 0;
}

void ZUKMemory::StoreStreaming(void* dst, const void* src, size_t size)
{
    if (size == 0)
        return;
    auto* d = static_cast<unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
#if defined(__SSE2__)
    // Up to the destination's first 16-byte boundary normally, then 64
    // bytes a step with non-temporal stores, the rest normally.
    const size_t head = std::min(size, (16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15);
    std::memcpy(d, s, head);
    d += head;
    s += head;
    size -= head;
    const size_t body = size & ~size_t(63);
    for (size_t i = 0; i < body; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 32));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 48), e);
    }
    d += body;
    s += body;
    size -= body;
#endif
    std::memcpy(d, s, size);
}

void ZUKMemory::StreamFence()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

void ZUKMemory::CopyStreaming(void* dst, const void* src, size_t size)
{
    if (size == 0)
        return;
    if (size < kStreamingMinimum) {
        std::memcpy(dst, src, size);
        return;
    }
    StoreStreaming(dst, src, size);
    // Non-temporal stores are weakly ordered: fence them before whatever
    // hands the block on.
    StreamFence();
}
