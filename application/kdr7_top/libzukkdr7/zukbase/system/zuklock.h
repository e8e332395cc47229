// Recursive mutual-exclusion lock with a bounded acquisition, and its scoped holder.
#pragma once

#include <cstdint>

#include "system/zukstatus.h"

class ZUKLockImpl;

// Named recursive lock. The name is borrowed (not copied) and only shown in
// failure reports; the caller keeps it alive as long as the lock.
class ZUKLock {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    explicit ZUKLock(const char* name = nullptr);
    // A copy is a fresh, unnamed, independent lock.
    ZUKLock(const ZUKLock& other);
    virtual ~ZUKLock();

    // Acquires the lock; a nested acquisition by the owner succeeds at once.
    // ZUK_STATUS_TIMEOUT when the lock stays held by another thread for
    // timeoutMs milliseconds (0xFFFFFFFF: no bound). Waits run on the
    // monotonic clock, so a change of the system time does not affect them.
    virtual ZUKStatus Lock(uint32_t timeoutMs = kInfinite);
    // Releases one acquisition; ZUK_STATUS_FAIL when the caller is not the owner.
    virtual ZUKStatus Unlock();
    // True when the object has its implementation.
    virtual bool IsValid() const;
    // Assignment does nothing: a lock's identity is not copied.
    virtual ZUKLock& operator=(const ZUKLock& other);

    // True when the platform mutex was made successfully.
    bool HasMutex() const;

private:
    ZUKLockImpl* mImpl;
};

// Holds a ZUKLock (unbounded wait) for its own lifetime; a null lock is ignored.
class ZUKAutoLock {
public:
    explicit ZUKAutoLock(ZUKLock* lock) : mLock(lock)
    {
        if (mLock)
            mLock->Lock(ZUKLock::kInfinite);
    }
    virtual ~ZUKAutoLock()
    {
        if (mLock)
            mLock->Unlock();
    }
    ZUKAutoLock(const ZUKAutoLock&) = delete;
    ZUKAutoLock& operator=(const ZUKAutoLock&) = delete;

private:
    ZUKLock* mLock;
};
