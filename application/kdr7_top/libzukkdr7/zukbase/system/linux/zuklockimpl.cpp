#include "system/linux/zuklockimpl.h"

#include <cerrno>
#include <ctime>

#include "system/zukdebug.h"

namespace {

timespec MonotonicDeadline(uint32_t timeoutMs)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    if (timeoutMs == 0xFFFFFFFFu) {
        ts.tv_sec += 31536000;  // 365 days
        ts.tv_nsec = 0;
        return ts;
    }
    ts.tv_sec += timeoutMs / 1000;
    ts.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (ts.tv_nsec > 999999999L) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    return ts;
}

}  // namespace

ZUKLockImpl::ZUKLockImpl(const char* name)
    : mName(name), mOwner(pthread_t()), mRecursion(0), mMutexValid(false), mMutex()
{
    pthread_mutexattr_t attr;
    int rc = pthread_mutexattr_init(&attr);
    if (rc != 0) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKLockImpl(%s) attr init reported error %d", DisplayName(), rc);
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
    if (!mMutexValid)
        return;
    int rc = pthread_mutex_destroy(&mMutex);
    if (rc != 0)
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "~ZUKLockImpl(%s) mutex destroy reported error %d", DisplayName(), rc);
}

ZUKStatus ZUKLockImpl::Lock(uint32_t timeoutMs)
{
    const pthread_t self = pthread_self();
    // Only the owner itself can find its own handle here.
    // Only the owner itself can find its own handle here, so a relaxed read
    // decides correctly.
    if (pthread_equal(mOwner.load(std::memory_order_relaxed), self)) {
        ++mRecursion;
        return ZUK_STATUS_SUCCESS;
    }
    if (!mMutexValid)
        return ZUK_STATUS_FAIL;

    // An uncontended lock needs no deadline: try first.
    int rc = pthread_mutex_trylock(&mMutex);
    if (rc == EBUSY && timeoutMs == 0) {
        rc = ETIMEDOUT;
    } else if (rc == EBUSY) {
        const timespec deadline = MonotonicDeadline(timeoutMs);
        rc = pthread_mutex_clocklock(&mMutex, CLOCK_MONOTONIC, &deadline);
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
