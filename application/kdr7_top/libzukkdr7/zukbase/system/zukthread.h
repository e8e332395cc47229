// Worker thread with a start handshake, bounded stop, priority classes,
// real-time scheduling and an operating-system name.
#pragma once

#include <cstdint>

#include "system/zukstatus.h"

enum ZUKThreadPriority : int32_t {
    ZUK_ThreadPriority_Low = 1,
    ZUK_ThreadPriority_Normal = 2,
    ZUK_ThreadPriority_High = 3,
    ZUK_ThreadPriority_TimeCritical = 4,
    ZUK_ThreadPriority_AboveNormal = 5,
};

enum ZUKThreadRealTimePolicy : int32_t {
    ZUK_ThreadRealTimePolicy_FIFO = 0,
    ZUK_ThreadRealTimePolicy_RoundRobin = 1,
};

// Thread-state vocabulary of the engines (passed as an integer).
enum ZUKThreadState : int32_t {
    ZUK_ThreadState_Run = 0,
    ZUK_ThreadState_Pause = 1,
    ZUK_ThreadState_Stop = 2,
};

class ZUKThread;
class ZUKThreadImpl;

typedef void (*ZUKThreadCallback)(ZUKThread* thread, void* context);

// A joinable thread with a 1 MiB stack. It runs the attached callback once,
// or else ThreadRun(): ThreadInit, then ThreadLoop until it returns false or
// Terminate() is true, then ThreadFlush. Start returns once the thread runs.
// Stop sets the stop request, waits up to its time-out for the body to end and
// then joins it without bound, so bodies must end once Terminate() says so.
// A subclass that overrides the hooks must Stop the thread in its own
// destructor (the base destructor runs after the subclass is gone).
class ZUKThread {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    ZUKThread();
    virtual ~ZUKThread();
    ZUKThread(const ZUKThread&) = delete;
    ZUKThread& operator=(const ZUKThread&) = delete;

    virtual ZUKStatus Start();
    virtual ZUKStatus Stop(uint32_t timeoutMs = kInfinite);
    virtual ZUKStatus Kill(uint32_t timeoutMs = 0);
    virtual bool Active();
    virtual bool IsCurrentThread();
    virtual ZUKStatus SetPriority(ZUKThreadPriority priority);
    virtual ZUKStatus GetPriority(ZUKThreadPriority* priority);
    virtual ZUKStatus SetRealTime(ZUKThreadRealTimePolicy policy, int priority);
    virtual ZUKStatus ThreadRun();
    virtual ZUKStatus ThreadInit();
    virtual bool ThreadLoop();
    virtual ZUKStatus ThreadFlush();
    virtual bool Terminate();
    virtual ZUKStatus Attach(ZUKThreadCallback callback, void* context);
    virtual ZUKStatus SetThreadName(const char* name);

    // Kernel thread id of the calling thread; 0 when the query fails.
    static uint64_t GetThreadId();

private:
    ZUKThreadImpl* mImpl;
};
