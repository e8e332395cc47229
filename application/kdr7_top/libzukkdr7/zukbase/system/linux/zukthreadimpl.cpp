#include "system/linux/zukthreadimpl.h"

#include <cxxabi.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "system/linux/zukdeadline.h"
#include "system/zukdebug.h"
#include "system/zuktime.h"

#define THREAD_REPORT(...) ZUKDebug::Report(0, 3, __FILE__, __LINE__, __VA_ARGS__)

namespace {

constexpr size_t kStackSize = 1048576;

std::string OsName(const char* name)
{
    std::string n(name ? name : "");
    if (n.size() > 15)
        n.resize(15);  // the kernel keeps 15 characters
    return n;
}

}  // namespace

ZUKThreadImpl::ZUKThreadImpl(ZUKThread* owner)
    : mOwner(owner),
      mHandle(),
      mHasHandle(false),
      mKernelTid(0),
      mPriority(ZUK_ThreadPriority_Normal),
      mCallback(nullptr),
      mContext(nullptr),
      mThreadLock(nullptr),
      mStarted(false),
      mStartMutex(),
      mStartCond(),
      mTerminate(false),
      mEnded(false),
      mExitMutex(),
      mExitCond()
{
    int rc = pthread_mutex_init(&mStartMutex, nullptr);
    if (rc != 0)
        THREAD_REPORT("ZUKThreadImpl(%p) start mutex init reported error %d", static_cast<void*>(mOwner), rc);
    pthread_condattr_t cattr;
    pthread_condattr_init(&cattr);
    pthread_condattr_setclock(&cattr, CLOCK_MONOTONIC);
    rc = pthread_cond_init(&mStartCond, &cattr);
    if (rc != 0)
        THREAD_REPORT("ZUKThreadImpl(%p) start cond init reported error %d", static_cast<void*>(mOwner), rc);
    rc = pthread_mutex_init(&mExitMutex, nullptr);
    if (rc != 0)
        THREAD_REPORT("ZUKThreadImpl(%p) exit mutex init reported error %d", static_cast<void*>(mOwner), rc);
    rc = pthread_cond_init(&mExitCond, &cattr);
    if (rc != 0)
        THREAD_REPORT("ZUKThreadImpl(%p) exit cond init reported error %d", static_cast<void*>(mOwner), rc);
    pthread_condattr_destroy(&cattr);
}

ZUKThreadImpl::~ZUKThreadImpl()
{
    Stop(0xFFFFFFFFu);
    int rc = pthread_mutex_destroy(&mStartMutex);
    if (rc != 0)
        THREAD_REPORT("~ZUKThreadImpl(%p) start mutex destroy reported error %d", static_cast<void*>(mOwner), rc);
    rc = pthread_cond_destroy(&mStartCond);
    if (rc != 0)
        THREAD_REPORT("~ZUKThreadImpl(%p) start cond destroy reported error %d", static_cast<void*>(mOwner), rc);
    rc = pthread_mutex_destroy(&mExitMutex);
    if (rc != 0)
        THREAD_REPORT("~ZUKThreadImpl(%p) exit mutex destroy reported error %d", static_cast<void*>(mOwner), rc);
    rc = pthread_cond_destroy(&mExitCond);
    if (rc != 0)
        THREAD_REPORT("~ZUKThreadImpl(%p) exit cond destroy reported error %d", static_cast<void*>(mOwner), rc);
}

bool ZUKThreadImpl::HasHandle()
{
    std::lock_guard<std::mutex> hold(mHandleMutex);
    return mHasHandle;
}

ZUKStatus ZUKThreadImpl::Start()
{
    // Called by the running thread itself: it is running. (Taking the thread
    // lock here could wait forever on a Stop that waits for this body.)
    if (IsCurrentThread())
        return ZUK_STATUS_SUCCESS;
    ZUKAutoLock hold(&mThreadLock);
    if (Active())
        return ZUK_STATUS_SUCCESS;

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        THREAD_REPORT("ZUKThreadImpl::Start(%p) error setting thread attributes", static_cast<void*>(mOwner));
        return ZUK_STATUS_FAIL;
    }
    if (pthread_attr_setstacksize(&attr, kStackSize) != 0 ||
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_JOINABLE) != 0) {
        THREAD_REPORT("ZUKThreadImpl::Start(%p) error setting thread attributes", static_cast<void*>(mOwner));
        pthread_attr_destroy(&attr);
        return ZUK_STATUS_FAIL;
    }
    mTerminate.store(false);
    mEnded.store(false);

    int rc = pthread_mutex_lock(&mStartMutex);
    if (rc != 0) {
        THREAD_REPORT("ZUKThreadImpl::Start(%p) error %d locking start mutex", static_cast<void*>(mOwner), rc);
        pthread_attr_destroy(&attr);
        return ZUK_STATUS_FAIL;
    }
    mStarted.store(false);
    pthread_t handle;
    rc = pthread_create(&handle, &attr, &ZUKThreadImpl::ThreadProcStatic, this);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        THREAD_REPORT("ZUKThreadImpl::Start(%p) error %d creating thread", static_cast<void*>(mOwner), rc);
        pthread_mutex_unlock(&mStartMutex);
        return ZUK_STATUS_FAIL;
    }
    {
        std::lock_guard<std::mutex> h(mHandleMutex);
        mHandle = handle;
        mHasHandle = true;
    }
    ZUKStatus result = ZUK_STATUS_SUCCESS;
    while (!mStarted.load()) {
        rc = pthread_cond_wait(&mStartCond, &mStartMutex);
        if (rc != 0) {
            THREAD_REPORT("ZUKThread(%p)::Start pthread_cond_wait returned error %d", static_cast<void*>(mOwner), rc);
            result = ZUK_STATUS_FAIL;
            break;
        }
    }
    rc = pthread_mutex_unlock(&mStartMutex);
    if (rc != 0) {
        THREAD_REPORT("ZUKThread(%p)::Start error %d unlocking start mutex", static_cast<void*>(mOwner), rc);
        result = ZUK_STATUS_FAIL;
    }
    return result;
}

void* ZUKThreadImpl::ThreadProcStatic(void* arg)
{
    static_cast<ZUKThreadImpl*>(arg)->ThreadProc();
    return nullptr;
}

void ZUKThreadImpl::ThreadProc()
{
    const long tid = syscall(SYS_gettid);
    if (tid > 0)
        mKernelTid.store(static_cast<int32_t>(tid));
    {
        std::lock_guard<std::mutex> hold(mNameMutex);
        if (!mPendingName.empty())
            pthread_setname_np(pthread_self(), mPendingName.c_str());
    }

    int rc = pthread_mutex_lock(&mStartMutex);
    if (rc != 0) {
        THREAD_REPORT("ZUKThread(%p)::ThreadProcStatic error %d locking start mutex", static_cast<void*>(mOwner), rc);
        return;
    }
    mStarted.store(true);
    rc = pthread_cond_signal(&mStartCond);
    if (rc != 0) {
        THREAD_REPORT("ZUKThread(%p)::ThreadProcStatic error %d signaling start cond variable",
                      static_cast<void*>(mOwner), rc);
        pthread_mutex_unlock(&mStartMutex);
        return;
    }
    rc = pthread_mutex_unlock(&mStartMutex);
    if (rc != 0) {
        THREAD_REPORT("ZUKThread(%p)::ThreadProcStatic error %d unlocking start mutex", static_cast<void*>(mOwner), rc);
        return;
    }

    // Says "ended" to a waiting Stop on every way out, cancellation included.
    struct EndSignal {
        ZUKThreadImpl* impl;
        ~EndSignal() { impl->SignalEnded(); }
    } endSignal{this};
    try {
        if (mCallback)
            mCallback(mOwner, mContext);
        else
            mOwner->ThreadRun();
    } catch (abi::__forced_unwind&) {
        throw;  // cancellation (Kill) unwinds the thread: it must go on to its end
    } catch (...) {
        THREAD_REPORT("ZUKThread(%p)::ThreadProcStatic exception in thread function", static_cast<void*>(mOwner));
    }
}

void ZUKThreadImpl::SignalEnded()
{
    mEnded.store(true);
    int rc = pthread_mutex_lock(&mExitMutex);
    if (rc != 0) {
        THREAD_REPORT("ZUKThread(%p)::ThreadProcStatic error %d locking exit mutex", static_cast<void*>(mOwner), rc);
        return;
    }
    rc = pthread_cond_signal(&mExitCond);
    if (rc != 0)
        THREAD_REPORT("ZUKThread(%p)::ThreadProcStatic error %d signaling cond variable", static_cast<void*>(mOwner), rc);
    rc = pthread_mutex_unlock(&mExitMutex);
    if (rc != 0)
        THREAD_REPORT("ZUKThread(%p)::ThreadProcStatic error %d unlocking exit mutex", static_cast<void*>(mOwner), rc);
}

ZUKStatus ZUKThreadImpl::Stop(uint32_t timeoutMs)
{
    if (IsCurrentThread()) {
        // A thread cannot wait for its own end (and must not wait for the
        // thread lock, which a stopping thread holds): ask it to stop and let
        // the body return; joining is left to another thread.
        mTerminate.store(true);
        THREAD_REPORT("ZUKThread(%p)::Stop called from its own thread", static_cast<void*>(mOwner));
        return ZUK_STATUS_FAIL;
    }
    ZUKAutoLock hold(&mThreadLock);
    if (!Active())
        return ZUK_STATUS_SUCCESS;

    int rc = pthread_mutex_lock(&mExitMutex);
    if (rc != 0) {
        THREAD_REPORT("ZUKThreadImpl::Stop(%p) error %d locking exit mutex", static_cast<void*>(mOwner), rc);
        return ZUK_STATUS_FAIL;
    }
    // Sounder than a wall-clock deadline: a clock step (NTP) neither cuts the wait short nor stretches it.
    const timespec deadline = ZUKLinux::MonotonicDeadline(timeoutMs);
    mTerminate.store(true);
    ZUKStatus result = ZUK_STATUS_SUCCESS;
    bool timedOut = false;
    while (!mEnded.load()) {
        rc = pthread_cond_timedwait(&mExitCond, &mExitMutex, &deadline);
        if (rc != 0) {
            THREAD_REPORT("ZUKThread(%p)::Stop pthread_cond_timedwait returned error %d", static_cast<void*>(mOwner), rc);
            result = ZUK_STATUS_FAIL;
            timedOut = true;
            break;
        }
    }
    rc = pthread_mutex_unlock(&mExitMutex);
    if (rc != 0) {
        if (timedOut)
            THREAD_REPORT("ZUKThread(%p)::Stop error %d unlocking timeout mutex", static_cast<void*>(mOwner), rc);
        else
            THREAD_REPORT("ZUKThread(%p)::Stop error %d unlocking exit mutex", static_cast<void*>(mOwner), rc);
        result = ZUK_STATUS_FAIL;
    }

    pthread_t handle;
    {
        std::lock_guard<std::mutex> h(mHandleMutex);
        if (!mHasHandle)
            return result;  // reaped meanwhile by Active()
        handle = mHandle;
        mHasHandle = false;
    }
    rc = pthread_join(handle, nullptr);
    if (rc != 0) {
        THREAD_REPORT("ZUKThread(%p)::Stop error %d from pthread_join", static_cast<void*>(mOwner), rc);
        result = ZUK_STATUS_FAIL;
    }
    mKernelTid.store(0);
    return result;
}

bool ZUKThreadImpl::Active()
{
    std::lock_guard<std::mutex> hold(mHandleMutex);
    return RunningLocked();
}

bool ZUKThreadImpl::RunningLocked()
{
    if (!mHasHandle)
        return false;
    if (pthread_equal(mHandle, pthread_self()))
        return true;
    const int rc = pthread_tryjoin_np(mHandle, nullptr);
    if (rc == 0) {
        mHasHandle = false;
        mKernelTid.store(0);
        return false;
    }
    return true;
}

bool ZUKThreadImpl::IsCurrentThread()
{
    std::lock_guard<std::mutex> hold(mHandleMutex);
    return mHasHandle && pthread_equal(mHandle, pthread_self());
}

ZUKStatus ZUKThreadImpl::Kill()
{
    // The running thread itself does not take the thread lock (see Start).
    ZUKAutoLock hold(IsCurrentThread() ? nullptr : &mThreadLock);
    int rc = 0;
    {
        // Sounder: the test and the cancel under one hold of the handle, so that an Active()
        // on another thread cannot reap the thread in between and leave a handle that names
        // a thread gone.
        std::lock_guard<std::mutex> h(mHandleMutex);
        if (!RunningLocked())
            return ZUK_STATUS_SUCCESS;
        rc = pthread_cancel(mHandle);
    }
    if (rc != 0) {
        THREAD_REPORT("ZUKThread(%p)::Kill error %d from pthread_cancel", static_cast<void*>(mOwner), rc);
        return ZUK_STATUS_FAIL;
    }
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKThreadImpl::SetPriority(ZUKThreadPriority priority)
{
    // The running thread itself does not take the thread lock (see Start).
    ZUKAutoLock hold(IsCurrentThread() ? nullptr : &mThreadLock);
    mPriority = priority;
    if (!Active())
        return ZUK_STATUS_SUCCESS;
    const int32_t tid = mKernelTid.load();
    if (tid == 0)
        return ZUK_STATUS_FAIL;

    int policy = SCHED_OTHER;
    int schedPriority = 0;
    int nice = 0;
    switch (priority) {
    case ZUK_ThreadPriority_Low: nice = 10; break;
    case ZUK_ThreadPriority_Normal: nice = 0; break;
    case ZUK_ThreadPriority_High: nice = -10; break;
    case ZUK_ThreadPriority_TimeCritical:
        policy = SCHED_RR;
        schedPriority = 90;
        nice = 90;
        break;
    case ZUK_ThreadPriority_AboveNormal: nice = -5; break;
    default:
        THREAD_REPORT("ZUKThread(%p)::SetPriority: bad thread priority %d", static_cast<void*>(mOwner),
                      static_cast<int>(priority));
        return ZUK_STATUS_RANGE;
    }
    sched_param param{};
    param.sched_priority = schedPriority;
    int rc = 0;
    {
        // As in Kill: the thread named is the one still held, never one reaped meanwhile.
        std::lock_guard<std::mutex> h(mHandleMutex);
        if (!RunningLocked())
            return ZUK_STATUS_SUCCESS;  // ended meanwhile: the class is recorded, as for a stopped thread
        rc = pthread_setschedparam(mHandle, policy, &param);
    }
    if (rc != 0) {
        THREAD_REPORT("ZUKThread(%p)::SetPriority: error %d setting sched param: policy = %d, priority = %d\n",
                      static_cast<void*>(mOwner), rc, policy, schedPriority);
        return ZUK_STATUS_FAIL;
    }
    rc = setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
    if (rc == -1) {
        THREAD_REPORT("ZUKThread(%p)::SetPriority: error %d setting nice level: %d\n", static_cast<void*>(mOwner), rc,
                      nice);
        return ZUK_STATUS_FAIL;
    }
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKThreadImpl::GetPriority(ZUKThreadPriority* priority) const
{
    if (!priority)
        return ZUK_STATUS_INITIALIZE;
    *priority = mPriority;
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKThreadImpl::SetRealTime(ZUKThreadRealTimePolicy policy, int priority)
{
    int sysPolicy;
    if (policy == ZUK_ThreadRealTimePolicy_FIFO) {
        sysPolicy = SCHED_FIFO;
    } else if (policy == ZUK_ThreadRealTimePolicy_RoundRobin) {
        sysPolicy = SCHED_RR;
    } else {
        THREAD_REPORT("ZUKThread(%p)::SetRealTime: bad thread policy %d", static_cast<void*>(mOwner),
                      static_cast<int>(policy));
        return ZUK_STATUS_RANGE;
    }
    bool running = false;
    for (int i = 0; i < 30; ++i) {
        if (Active()) {
            running = true;
            break;
        }
        ZUKTime::Sleep(1);
    }
    if (!running) {
        THREAD_REPORT("ZUKThread(%p)::SetRealTime: Failed to set realtime thread is not running\n",
                      static_cast<void*>(mOwner));
        return ZUK_STATUS_FAIL;
    }
    sched_param param{};
    param.sched_priority = priority;
    int rc = 0;
    {
        // As in Kill: the thread named is the one still held, never one reaped meanwhile.
        std::lock_guard<std::mutex> h(mHandleMutex);
        if (!mHasHandle)
            return ZUK_STATUS_FAIL;
        rc = pthread_setschedparam(mHandle, sysPolicy, &param);
    }
    if (rc != 0) {
        THREAD_REPORT("ZUKThread(%p)::SetRealTime: error %d setting sched param: policy = %d, priority = %d\n",
                      static_cast<void*>(mOwner), rc, sysPolicy, priority);
        return ZUK_STATUS_FAIL;
    }
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKThreadImpl::Attach(ZUKThreadCallback callback, void* context)
{
    mCallback = callback;
    mContext = context;
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKThreadImpl::SetThreadName(const char* name)
{
    const std::string osName = OsName(name);
    int rc = 0;
    {
        // A running thread takes the name at once and it is not kept: only a name given
        // before Start is applied by the next thread as it starts. The handle is held
        // while naming, as in Kill.
        std::lock_guard<std::mutex> h(mHandleMutex);
        if (!mHasHandle) {
            std::lock_guard<std::mutex> hold(mNameMutex);
            mPendingName = osName;
            return ZUK_STATUS_SUCCESS;  // applied by the thread as it starts
        }
        rc = pthread_setname_np(mHandle, osName.c_str());
    }
    if (rc != 0) {
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "Failed to set thread name to %s", osName.c_str());
        return ZUK_STATUS_FAIL;
    }
    return ZUK_STATUS_SUCCESS;
}
