#include "system/zukthread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "system/linux/zukthreadimpl.h"
#include "system/zukdebug.h"
#include "system/zuktime.h"

ZUKThread::ZUKThread() : mImpl(new ZUKThreadImpl(this)) {}

ZUKThread::~ZUKThread()
{
    delete mImpl;
}

ZUKStatus ZUKThread::Start() { return mImpl->Start(); }
ZUKStatus ZUKThread::Stop(uint32_t timeoutMs) { return mImpl->Stop(timeoutMs); }
ZUKStatus ZUKThread::Kill(uint32_t) { return mImpl->Kill(); }
bool ZUKThread::Active() { return mImpl->Active(); }
bool ZUKThread::IsCurrentThread() { return mImpl->IsCurrentThread(); }
ZUKStatus ZUKThread::SetPriority(ZUKThreadPriority priority) { return mImpl->SetPriority(priority); }
ZUKStatus ZUKThread::GetPriority(ZUKThreadPriority* priority) { return mImpl->GetPriority(priority); }

ZUKStatus ZUKThread::SetRealTime(ZUKThreadRealTimePolicy policy, int priority)
{
    return mImpl->SetRealTime(policy, priority);
}

ZUKStatus ZUKThread::ThreadRun()
{
    const ZUKStatus init = ThreadInit();
    if (init < 0)
        return init;
    while (!Terminate()) {
        if (!ThreadLoop())
            break;
    }
    return ThreadFlush();
}

ZUKStatus ZUKThread::ThreadInit() { return ZUK_STATUS_SUCCESS; }

bool ZUKThread::ThreadLoop()
{
    ZUKDebug::Report(0, 4, __FILE__, __LINE__, "ZUKThread::ThreadLoop\t looping doing nothing");
    ZUKTime::Sleep(1000);
    return true;
}

ZUKStatus ZUKThread::ThreadFlush() { return ZUK_STATUS_SUCCESS; }
bool ZUKThread::Terminate() { return mImpl->Terminate(); }

ZUKStatus ZUKThread::Attach(ZUKThreadCallback callback, void* context)
{
    return mImpl->Attach(callback, context);
}

ZUKStatus ZUKThread::SetThreadName(const char* name) { return mImpl->SetThreadName(name); }

uint64_t ZUKThread::GetThreadId()
{
    const long tid = syscall(SYS_gettid);
    return tid < 0 ? 0 : static_cast<uint64_t>(tid);
}
