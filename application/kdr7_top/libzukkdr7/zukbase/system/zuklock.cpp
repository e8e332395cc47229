/*
 * Forwards locking to a ZUKLockImpl that each ZUKLock owns, keeping the platform part out of the
 * header.
 */
#include "system/zuklock.h"

#include "system/linux/zuklockimpl.h"

ZUKLock::ZUKLock(const char* name) : mImpl(new ZUKLockImpl(name)) {}

// The source is ignored: sharing its implementation would make both destructors delete it.
ZUKLock::ZUKLock(const ZUKLock&) : mImpl(new ZUKLockImpl(nullptr)) {}

ZUKLock::~ZUKLock()
{
    delete mImpl;
}

ZUKStatus ZUKLock::Lock(uint32_t timeoutMs)
{
    return mImpl ? mImpl->Lock(timeoutMs) : ZUK_STATUS_FAIL;
}

ZUKStatus ZUKLock::Unlock()
{
    return mImpl ? mImpl->Unlock() : ZUK_STATUS_FAIL;
}

bool ZUKLock::IsValid() const
{
    return mImpl != nullptr;
}

ZUKLock& ZUKLock::operator=(const ZUKLock&)
{
    return *this;
}

bool ZUKLock::HasMutex() const
{
    return mImpl && mImpl->HasMutex();
}
