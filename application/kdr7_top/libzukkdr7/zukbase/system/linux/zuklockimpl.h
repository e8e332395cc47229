// Linux implementation of ZUKLock over a recursive POSIX mutex.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "system/zukstatus.h"

class ZUKLockImpl {
public:
    explicit ZUKLockImpl(const char* name);
    ~ZUKLockImpl();

    ZUKStatus Lock(uint32_t timeoutMs);
    ZUKStatus Unlock();
    bool HasMutex() const { return mMutexValid; }

private:
    const char* DisplayName() const { return mName ? mName : "<unnamed>"; }

    const char* mName;
    std::atomic<pthread_t> mOwner;
    uint32_t mRecursion;
    bool mMutexValid;
    pthread_mutex_t mMutex;
};
