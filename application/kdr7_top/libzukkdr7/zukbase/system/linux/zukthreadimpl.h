// Linux implementation of ZUKThread over POSIX threads.
#pragma once

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <string>

#include "system/zuklock.h"
#include "system/zukthread.h"

// Holds the POSIX side of one ZUKThread: its pthread handle, its callback with context, and
// separate mutex and condition pairs for start and exit. ThreadProcStatic has the plain signature
// pthread_create requires, since a member function such as ThreadProc cannot be passed there.
class ZUKThreadImpl {
public:
    explicit ZUKThreadImpl(ZUKThread* owner);
    ~ZUKThreadImpl();

    ZUKStatus Start();
    ZUKStatus Stop(uint32_t timeoutMs);
    ZUKStatus Kill();
    // std::mutex is not recursive, so code already holding mHandleMutex has to use RunningLocked
    // instead.
    bool Active();
    bool IsCurrentThread();
    ZUKStatus SetPriority(ZUKThreadPriority priority);
    ZUKStatus GetPriority(ZUKThreadPriority* priority) const;
    ZUKStatus SetRealTime(ZUKThreadRealTimePolicy policy, int priority);
    bool Terminate() const { return mTerminate.load(); }
    ZUKStatus Attach(ZUKThreadCallback callback, void* context);
    ZUKStatus SetThreadName(const char* name);

private:
    static void* ThreadProcStatic(void* arg);
    void ThreadProc();
    void SignalEnded();
    bool HasHandle();
    // Active()'s probe with mHandleMutex already held (reaps an ended thread).
    bool RunningLocked();

    ZUKThread* mOwner;
    std::mutex mHandleMutex;  // guards mHandle/mHasHandle against concurrent probes
    pthread_t mHandle;
    // pthread_t has no portable invalid value, so this flag tells whether mHandle holds a thread.
    bool mHasHandle;
    std::atomic<int32_t> mKernelTid;
    ZUKThreadPriority mPriority;
    ZUKThreadCallback mCallback;
    void* mContext;
    ZUKLock mThreadLock;

    std::atomic<bool> mStarted;
    pthread_mutex_t mStartMutex;
    pthread_cond_t mStartCond;

    std::atomic<bool> mTerminate;
    std::atomic<bool> mEnded;
    pthread_mutex_t mExitMutex;
    pthread_cond_t mExitCond;

    std::mutex mNameMutex;
    std::string mPendingName;
};
