/*
 * Drives ZUKThread through its life: start, stop with a time limit, restart, cancellation,
 * priority and naming. Most tests attach a function and a context object that the thread fills and
 * the test then reads; one derives a class and overrides the init, loop and flush steps. Stop
 * joins the thread, which is what makes the plain context fields readable afterwards. Contexts are
 * declared before the thread object, so they are destroyed after it.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "system/zukdebug.h"
#include "system/zukdebugcapture.h"
#include "system/zukthread.h"
#include "system/zuktime.h"

namespace {

// Shared by the test and the thread. The plain members carry no lock: overrunMs is set before
// Start, and name is read after Stop has joined or after sawRunning was seen to be true.
struct Body {
    std::atomic<int> runs{0};
    std::atomic<bool> sawRunning{false};
    int overrunMs = 0;  // keeps running this long after the stop request
    char name[32] = {};
};

// Ends only once a stop is requested, so a test can rely on the thread staying active until its
// Stop call.
void LoopUntilTerminated(ZUKThread* thread, void* context)
{
    auto* body = static_cast<Body*>(context);
    ++body->runs;
    // Records the name as the thread itself sees it, before the first wait, so it is filled even
    // if Stop follows Start at once.
    pthread_getname_np(pthread_self(), body->name, sizeof body->name);
    while (!thread->Terminate())
        ZUKTime::Sleep(1);
    if (body->overrunMs > 0)
        ZUKTime::Sleep(body->overrunMs);
}

void RunOnce(ZUKThread*, void* context)
{
    ++static_cast<Body*>(context)->runs;
}

class CountingThread : public ZUKThread {
public:
    // Stop has to run here, not in the base destructor: by then the members and overrides of this
    // class are gone while the thread could still be using them.
    ~CountingThread() override { Stop(); }
    ZUKStatus ThreadInit() override { return initResult; }
    bool ThreadLoop() override
    {
        ++loops;
        ZUKTime::Sleep(1);
        // Returning false ends the loop. With maxLoops at 3 the third pass compares 3 < 3, so
        // exactly three passes run.
        return loops < maxLoops;
    }
    ZUKStatus ThreadFlush() override
    {
        flushed = true;
        return ZUK_STATUS_SUCCESS;
    }
    // This and maxLoops are plain values read by the thread, so they must be set before Start.
    ZUKStatus initResult = ZUK_STATUS_SUCCESS;
    int maxLoops = 1000000;
    std::atomic<int> loops{0};
    std::atomic<bool> flushed{false};
};

}  // namespace

TEST(ZUKThreadTest, StartReturnsOnceRunningAndSecondStartCreatesNothing)
{
    Body body;
    ZUKThread thread;
    ASSERT_EQ(thread.Attach(&LoopUntilTerminated, &body), ZUK_STATUS_SUCCESS);
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    EXPECT_TRUE(thread.Active());
    EXPECT_FALSE(thread.IsCurrentThread());
    // Starting a running thread succeeds without a second run of the body; the count of 1 after
    // Stop confirms it.
    EXPECT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(thread.Stop(1000), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(body.runs.load(), 1);
    EXPECT_FALSE(thread.Active());
    // Restart after a stop runs the body again.
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(thread.Stop(1000), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(body.runs.load(), 2);
}

TEST(ZUKThreadTest, StopOfANeverStartedThreadSucceeds)
{
    ZUKThread thread;
    // Even a limit of 0 succeeds, because there is no thread to wait for.
    EXPECT_EQ(thread.Stop(0), ZUK_STATUS_SUCCESS);
    EXPECT_FALSE(thread.Active());
    EXPECT_FALSE(thread.IsCurrentThread());
}

TEST(ZUKThreadTest, StopOnAnOverrunningBodyReportsTimeoutAndStillJoins)
{
    ZUKDebugCapture capture;
    Body body;
    body.overrunMs = 300;
    ZUKThread thread;
    thread.Attach(&LoopUntilTerminated, &body);
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    // The body sleeps 300 ms past the request, so the 50 ms limit expires and the result is a
    // failure. The limit affects the result, not how long Stop blocks: it still joins.
    EXPECT_EQ(thread.Stop(50), ZUK_STATUS_FAIL);
    // Stop returned only after the body ended: the thread is gone.
    EXPECT_FALSE(thread.Active());
    // On Linux, 110 is ETIMEDOUT, so this line shows that the limit ran out and not some other
    // wait error.
    EXPECT_TRUE(capture.Contains("::Stop pthread_cond_timedwait returned error 110"));
}

TEST(ZUKThreadTest, BodyThatEndsByItselfIsReaped)
{
    Body body;
    ZUKThread thread;
    thread.Attach(&RunOnce, &body);
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    // Polls for at least two seconds in total before giving up, so a thread that never ends fails
    // the next check instead of hanging the test.
    for (int i = 0; i < 2000 && thread.Active(); ++i)
        ZUKTime::Sleep(1);
    EXPECT_FALSE(thread.Active());
    EXPECT_EQ(body.runs.load(), 1);
    // Stop after the body has ended by itself is still valid and reports success.
    EXPECT_EQ(thread.Stop(10), ZUK_STATUS_SUCCESS);
}

TEST(ZUKThreadTest, DefaultLoopRunsInitLoopFlushAndNegativeInitStops)
{
    CountingThread t;
    t.maxLoops = 3;
    ASSERT_EQ(t.Start(), ZUK_STATUS_SUCCESS);
    for (int i = 0; i < 2000 && t.Active(); ++i)
        ZUKTime::Sleep(1);
    EXPECT_EQ(t.loops.load(), 3);
    EXPECT_TRUE(t.flushed.load());

    CountingThread refused;
    refused.initResult = ZUK_STATUS_FAIL;
    // Start succeeds although ThreadInit fails: init runs on the new thread, and its result is not
    // passed back to the caller. What shows the refusal is that neither loop nor flush ran.
    ASSERT_EQ(refused.Start(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(refused.Stop(1000), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(refused.loops.load(), 0);
    EXPECT_FALSE(refused.flushed.load());
}

TEST(ZUKThreadTest, EscapingExceptionIsReported)
{
    ZUKDebugCapture capture;
    ZUKThread thread;
    // An int is thrown because it does not derive from std::exception, so a handler for that type
    // alone would miss it. The exception must not leave the thread, as that would end the process.
    thread.Attach([](ZUKThread*, void*) { throw 42; }, nullptr);
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(thread.Stop(1000), ZUK_STATUS_SUCCESS);
    EXPECT_TRUE(capture.Contains("::ThreadProcStatic exception in thread function"));
}

TEST(ZUKThreadTest, PriorityClassesAndRealTimePolicy)
{
    ZUKThread thread;
    ZUKThreadPriority p = ZUK_ThreadPriority_Low;
    EXPECT_EQ(thread.SetPriority(ZUK_ThreadPriority_High), ZUK_STATUS_SUCCESS);  // only recorded
    EXPECT_EQ(thread.GetPriority(&p), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(p, ZUK_ThreadPriority_High);
    EXPECT_EQ(thread.GetPriority(nullptr), ZUK_STATUS_INITIALIZE);
    // The policy is checked before the state: the thread is not running here either, yet the
    // answer is a range error and not the plain failure of the next call.
    EXPECT_EQ(thread.SetRealTime(static_cast<ZUKThreadRealTimePolicy>(2), 50), ZUK_STATUS_RANGE);
    EXPECT_EQ(thread.SetRealTime(ZUK_ThreadRealTimePolicy_RoundRobin, 90), ZUK_STATUS_FAIL);  // not running

    Body body;
    thread.Attach(&LoopUntilTerminated, &body);
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    // Out of range values are refused while the thread runs as well, and the valid call after them
    // still succeeds.
    EXPECT_EQ(thread.SetPriority(static_cast<ZUKThreadPriority>(0)), ZUK_STATUS_RANGE);
    EXPECT_EQ(thread.SetPriority(static_cast<ZUKThreadPriority>(6)), ZUK_STATUS_RANGE);
    EXPECT_EQ(thread.SetPriority(ZUK_ThreadPriority_Low), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(thread.Stop(1000), ZUK_STATUS_SUCCESS);
}

TEST(ZUKThreadTest, NameGivenBeforeStartIsTheThreadsOwnAndCut)
{
    char before[32] = {};
    pthread_getname_np(pthread_self(), before, sizeof before);
    Body body;
    ZUKThread thread;
    EXPECT_EQ(thread.SetThreadName("abcdefghijklmnopqrst"), ZUK_STATUS_SUCCESS);
    thread.Attach(&LoopUntilTerminated, &body);
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(thread.Stop(1000), ZUK_STATUS_SUCCESS);
    // Linux limits a thread name to 15 characters and a terminator, so the 20 letters are cut
    // after "o".
    EXPECT_STREQ(body.name, "abcdefghijklmno");
    char after[32] = {};
    pthread_getname_np(pthread_self(), after, sizeof after);
    // The name must land on the new thread; the calling thread keeps its own.
    EXPECT_STREQ(before, after);
}

// A name given while the thread runs names that thread only; the next start
// comes up with the name given before Start.
TEST(ZUKThreadTest, NameGivenWhileRunningIsNotKeptForTheNextStart)
{
    Body body;
    ZUKThread thread;
    ASSERT_EQ(thread.SetThreadName("before-start"), ZUK_STATUS_SUCCESS);
    thread.Attach(
        [](ZUKThread* self, void* context) {
            auto* body = static_cast<Body*>(context);
            ++body->runs;
            pthread_getname_np(pthread_self(), body->name, sizeof body->name);
            // Set after the name is written: the test waits for this flag before it reads the
            // name, so swapping the two steps would let it read a half-written one.
            body->sawRunning = true;
            while (!self->Terminate())
                ZUKTime::Sleep(1);
        },
        &body);
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    while (!body.sawRunning)
        ZUKTime::Sleep(1);
    EXPECT_STREQ(body.name, "before-start");
    EXPECT_EQ(thread.SetThreadName("while-running"), ZUK_STATUS_SUCCESS);
    // The wait has no limit because the restart below needs the old thread to be gone, and the
    // body ends soon after the request.
    EXPECT_EQ(thread.Stop(ZUKThread::kInfinite), ZUK_STATUS_SUCCESS);
    body.sawRunning = false;
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(thread.Stop(ZUKThread::kInfinite), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(body.runs.load(), 2);
    EXPECT_STREQ(body.name, "before-start");
}

// A cancelled body unwinds: its locals are destroyed, the cancellation is
// not taken for an exception of the body, and Stop joins.
TEST(ZUKThreadTest, CancellationUnwindsTheBodyAndIsNotReportedAsAnException)
{
#if defined(__SANITIZE_ADDRESS__) && !defined(__clang__)
    GTEST_SKIP() << "thread cancellation under GCC AddressSanitizer";  // as in KillCancelsARunningBody...
#endif
    ZUKDebugCapture capture;
    struct Ctx {
        std::atomic<bool> running{false};
        std::atomic<bool> unwound{false};
    } ctx;
    ZUKThread thread;
    thread.Attach(
        [](ZUKThread*, void* c) {
            auto* ctx = static_cast<Ctx*>(c);
            // Its destructor is the evidence: it runs only if cancelling the thread unwinds the
            // stack instead of dropping it.
            struct Local {
                Ctx* ctx;
                ~Local() { ctx->unwound = true; }
            } local{ctx};
            // Set once local exists. The test holds back Kill until it sees this, otherwise a
            // cancel could arrive before there is anything to unwind.
            ctx->running = true;
            for (;;)
                ZUKTime::Sleep(1);
        },
        &ctx);
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    while (!ctx.running)
        ZUKTime::Sleep(1);
    EXPECT_EQ(thread.Kill(0), ZUK_STATUS_SUCCESS);
    // Kill only requests the cancellation; Stop is still needed to wait for the thread's end and
    // join it.
    EXPECT_EQ(thread.Stop(ZUKThread::kInfinite), ZUK_STATUS_SUCCESS);
    EXPECT_TRUE(ctx.unwound.load());
    EXPECT_FALSE(capture.Contains("exception in thread function"));
}

// The kernel's id of the calling thread (gettid), not the process id nor a
// pthread handle: on the main thread it is the process id, on another thread
// that thread's own id.
TEST(ZUKThreadTest, KernelThreadIdOfCaller)
{
    EXPECT_EQ(ZUKThread::GetThreadId(), static_cast<uint64_t>(gettid()));
    EXPECT_EQ(ZUKThread::GetThreadId(), static_cast<uint64_t>(getpid())) << "the main thread's id is the process id";
    uint64_t reported = 0;
    pid_t kernel = 0;
    std::thread other([&] {
        reported = ZUKThread::GetThreadId();
        kernel = gettid();
    });
    // The join makes reported and kernel readable here without atomics.
    other.join();
    EXPECT_EQ(reported, static_cast<uint64_t>(kernel));
    EXPECT_NE(reported, ZUKThread::GetThreadId());
}

TEST(ZUKThreadTest, KillCancelsARunningBodyAndStopStillJoins)
{
#if defined(__SANITIZE_ADDRESS__) && !defined(__clang__)
    // GCC's AddressSanitizer runtime aborts inside its own stack bookkeeping
    // when a cancelled thread unwinds; clang's runtime and plain builds run it.
    GTEST_SKIP() << "thread cancellation under GCC AddressSanitizer";
#endif
    Body body;
    ZUKThread thread;
    // The body never looks at Terminate(): only cancellation ends it.
    thread.Attach(
        [](ZUKThread*, void* context) {
            ++static_cast<Body*>(context)->runs;
            for (;;)
                ZUKTime::Sleep(1);
        },
        &body);
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(thread.Kill(0), ZUK_STATUS_SUCCESS);
    // An unlimited wait can end here only because of the Kill before it, since the body ignores
    // the stop request.
    EXPECT_EQ(thread.Stop(ZUKThread::kInfinite), ZUK_STATUS_SUCCESS);
    EXPECT_FALSE(thread.Active());
    EXPECT_EQ(body.runs.load(), 1);
    EXPECT_EQ(thread.Kill(0), ZUK_STATUS_SUCCESS);  // nothing running
}

TEST(ZUKThreadTest, CallsFromItsOwnBodyNeverWaitForAStoppingThread)
{
    // The results start at 1, which none of the checks below expect, so a call that was never
    // reached shows up as a failure.
    struct Ctx {
        std::atomic<int> result{1};
        std::atomic<int> priority{1};
        std::atomic<int> start{1};
        std::atomic<bool> sawTerminate{false};
    } ctx;
    ZUKThread thread;
    thread.Attach(
        [](ZUKThread* self, void* c) {
            auto* ctx = static_cast<Ctx*>(c);
            ZUKTime::Sleep(20);  // let the other thread enter Stop and hold the thread lock
            ctx->start = self->Start();
            ctx->priority = self->SetPriority(ZUK_ThreadPriority_Normal);
            // A thread cannot join itself, so Stop from its own body must fail at once even with
            // no time limit. The stop request still stands, which the following Terminate
            // confirms.
            ctx->result = self->Stop(ZUKThread::kInfinite);
            ctx->sawTerminate = self->Terminate();
        },
        &ctx);
    ASSERT_EQ(thread.Start(), ZUK_STATUS_SUCCESS);
    // The outer Stop succeeds only if none of the three calls in the body waits for the lock it
    // holds.
    EXPECT_EQ(thread.Stop(5000), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(ctx.start.load(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(ctx.priority.load(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(ctx.result.load(), ZUK_STATUS_FAIL);
    EXPECT_TRUE(ctx.sawTerminate.load());
}
