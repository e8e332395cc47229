/*
 * Forwards process queries to the Linux implementation class; each object owns one implementation
 * instance, which the static calls do not use.
 */
#include "system/zukprocess.h"

#include "system/linux/zukprocessimpl.h"

ZUKProcess::ZUKProcess() : mImpl(new ZUKProcessImpl) {}

ZUKProcess::~ZUKProcess()
{
    delete mImpl;
}

uint64_t ZUKProcess::GetPid()
{
    return ZUKProcessImpl::GetPid();
}

bool ZUKProcess::IsValid(uint64_t pid)
{
    return ZUKProcessImpl::IsValid(pid);
}

bool ZUKProcess::Activate(uint64_t)
{
    return false;
}

bool ZUKProcess::Activate(const char*)
{
    return false;
}
