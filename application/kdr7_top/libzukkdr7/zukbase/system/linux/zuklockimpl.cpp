#include "system/linux/zuklockimpl.h"

#include <cerrno>
#include <ctime>

#include "system/linux/zukdeadline.h"
#include "system/zukdebug.h"

#if defined(__SANITIZE_THREAD__)
#define ZUK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZUK_THREAD_SANITIZER 1
#endif
#endif
#ifndef ZUK_THREAD_SANITIZER
#define ZUK_THREAD_SANITIZER 0
#endif

ZUKLockImpl::ZUKLockImpl(const char* name)
    : mName(name), mOwner(pthread_t()), mRecursion(0), mMutexValid(false), mMutex()
{
    pthread_mutexattr_t attr;
    int rc = pthread_mutexattr_init(&attr);
    if (rc != 0) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKLockImpl(%s) attr init reported error %d", DisplayName(), rc);
        // Sounder: an attribute that does not exist cannot be set, used or destroyed; the lock is left
        // without a mutex and says so (Lock answers ZUK_STATUS_FAIL).
        return;
    }
    rc = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    if (rc != 0)
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKLockImpl(%s) attr settype reported error %d", DisplayName(), rc);
    rc = pthread_mutex_init(&mMutex, &attr);
    if (rc != 0)
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKLockImpl(%s) mutex init reported error %d", DisplayName(), rc);
    else
        mMutexValid = true;
    rc = pthread_mutexattr_destroy(&attr);
    if (rc != 0)
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKLockImpl(%s) attr destroy reported error %d", DisplayName(), rc);
}

ZUKLockImpl::~ZUKLockImpl()
{
    if (!mMutexValid)  // safer: a mutex that was never made is not destroyed
        return;
    int rc = pthread_mutex_destroy(&mMutex);
    if (rc != 0)
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "~ZUKLockImpl(%s) mutex destroy reported error %d", DisplayName(), rc);
}

ZUKStatus ZUKLockImpl::Lock(uint32_t timeoutMs)
{
    const pthread_t self = pthread_self();
    // Only the owner itself can find its own handle here, so a relaxed read
    // decides correctly.
    if (pthread_equal(mOwner.load(std::memory_order_relaxed), self)) {
        ++mRecursion;
        return ZUK_STATUS_SUCCESS;
    }
    // Safer: a mutex that could not be made is never locked (undefined on an uninitialised one).
    if (!mMutexValid)
        return ZUK_STATUS_FAIL;

    // An uncontended lock needs no deadline: try first.
    int rc = pthread_mutex_trylock(&mMutex);
    if (rc == EBUSY && timeoutMs == 0) {
        rc = ETIMEDOUT;
    } else if (rc == EBUSY) {
#if ZUK_THREAD_SANITIZER
        // ThreadSanitizer does not model pthread_mutex_clocklock; its builds
        // wait against the realtime clock instead (tests only).
        timespec deadline;
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += timeoutMs / 1000;
        deadline.tv_nsec += long(timeoutMs % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        rc = pthread_mutex_timedlock(&mMutex, &deadline);
#else
        // Sounder than a wall-clock deadline: a clock step (NTP) neither cuts the wait short nor stretches it.
        const timespec deadline = ZUKLinux::MonotonicDeadline(timeoutMs);
        rc = pthread_mutex_clocklock(&mMutex, CLOCK_MONOTONIC, &deadline);
#endif
    }
    if (rc == ETIMEDOUT)
        return ZUK_STATUS_TIMEOUT;
    if (rc != 0) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKLockImpl::Lock(%s) mutex lock reported error %d", DisplayName(), rc);
        return ZUK_STATUS_FAIL;
    }
    mRecursion = 1;
    mOwner.store(self, std::memory_order_relaxed);
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKLockImpl::Unlock()
{
    if (!pthread_equal(mOwner.load(std::memory_order_relaxed), pthread_self()))
        return ZUK_STATUS_FAIL;
    if (--mRecursion > 0)
        return ZUK_STATUS_SUCCESS;
    mOwner.store(pthread_t(), std::memory_order_relaxed);
    pthread_mutex_unlock(&mMutex);
    return ZUK_STATUS_SUCCESS;
}
