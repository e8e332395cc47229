// Base services benchmarks. Besides the usual console table this prints the
// ratios that matter:
//   - Report with the log closed / open without a reader / recording, each
//     against the cost of an empty call (how close to "one test" they are);
//   - ZUKLock lock/unlock pairs against std::recursive_mutex (below 1: slower).
// The debug log runs on a private segment, never the machine's "zuk-shm-debug".
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "system/zukdebug.h"
#include "system/zuklock.h"
#include "system/zukmemory.h"

namespace {

// The process id keeps simultaneous runs apart, and it stays the same within a run, so
// ClosePrivate builds the very name that OpenPrivate used.
std::string PrivateName()
{
    return "zuk-shm-debug-bench-" + std::to_string(getpid());
}

// The order matters: whatever log an earlier benchmark left is closed first, and the name is set
// before Open so that the log opens on the private segment. Pair each call with ClosePrivate.
void OpenPrivate(bool reader)
{
    ZUKDebug::Close(false);
    ZUKDebug::SetSegmentName(PrivateName());
    ZUKDebug::Open(reader);
    ZUKDebug::SetDestination(ZUK_DebugUnit_VideoGeneric, 1);
}

// Removes the segment by name after closing the log, so the next benchmark does not start on this
// one's contents. The library may call a benchmark function several times while it settles the
// iteration count, so this pair can run repeatedly, outside the timed loop.
void ClosePrivate()
{
    ZUKDebug::Close(true);
    ZUKMemory::RemoveShared(PrivateName().c_str());
}

// noinline keeps a real call in the loop and DoNotOptimize keeps both arguments in use; otherwise
// the compiler could delete the baseline that the Report times are divided by.
__attribute__((noinline)) void EmptyCall(int group, int value)
{
    benchmark::DoNotOptimize(group);
    benchmark::DoNotOptimize(value);
}

void BM_EmptyCall(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
        EmptyCall(ZUK_DebugUnit_VideoGeneric, ++i);
}
BENCHMARK(BM_EmptyCall);

void BM_ReportClosed(benchmark::State& state)
{
    // Sets the closed state explicitly, so the result does not depend on which benchmarks ran
    // before.
    ZUKDebug::Close(false);
    int i = 0;
    for (auto _ : state)
        ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, 7, __FILE__, __LINE__, "frame %d", ++i);
}
BENCHMARK(BM_ReportClosed);

void BM_ReportOpenNoReader(benchmark::State& state)
{
    OpenPrivate(false);
    int i = 0;
    for (auto _ : state)
        ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, 7, __FILE__, __LINE__, "frame %d", ++i);
    ClosePrivate();
}
BENCHMARK(BM_ReportOpenNoReader);

void BM_ReportRecording(benchmark::State& state)
{
    OpenPrivate(true);
    int i = 0;
    for (auto _ : state)
        ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, 7, __FILE__, __LINE__, "frame %d", ++i);
    ClosePrivate();
}
BENCHMARK(BM_ReportRecording);

void BM_ReportRecordingText(benchmark::State& state)
{
    OpenPrivate(true);
    // Built before the loop, so that constructing this string is not part of the measured time.
    const std::string text = "a fixed text of moderate length for the string form";
    for (auto _ : state)
        ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, 7, __FILE__, __LINE__, text);
    ClosePrivate();
}
BENCHMARK(BM_ReportRecordingText);

void BM_ZUKLockPair(benchmark::State& state)
{
    // Static, so that all threads of the four-thread run contend for one lock; a plain local would
    // give each thread its own.
    static ZUKLock lock("bench");
    for (auto _ : state) {
        lock.Lock();
        lock.Unlock();
    }
}
// Setting Threads explicitly adds "/threads:1" or "/threads:4" to the reported names, and main
// looks them up in that form.
BENCHMARK(BM_ZUKLockPair)->Threads(1)->Threads(4);

void BM_RecursiveMutexPair(benchmark::State& state)
{
    static std::recursive_mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        mutex.unlock();
    }
}
BENCHMARK(BM_RecursiveMutexPair)->Threads(1)->Threads(4);

void BM_ZUKAutoLockNested(benchmark::State& state)
{
    static ZUKLock lock("nested");
    for (auto _ : state) {
        // The same thread takes the lock twice, so this works only with a recursive lock. The
        // guards are destroyed in reverse order, inner before outer, within the timed iteration.
        ZUKAutoLock outer(&lock);
        ZUKAutoLock inner(&lock);
    }
}
BENCHMARK(BM_ZUKAutoLockNested);

void BM_RecursiveMutexNested(benchmark::State& state)
{
    static std::recursive_mutex mutex;
    for (auto _ : state) {
        std::lock_guard<std::recursive_mutex> outer(mutex);
        std::lock_guard<std::recursive_mutex> inner(mutex);
    }
}
BENCHMARK(BM_RecursiveMutexNested);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // Leaves out aggregates and failed runs, so their names stay absent from the map and
            // PrintRatio skips them. A repeated name keeps its last time.
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Time per iteration under the full benchmark name, suffixes included. The ratios hold because
    // all benchmarks here report in the same default unit.
    std::map<std::string, double> times;
};

// Divides the time of a by that of b: 12 ns against 2 ns prints 6.00, and a value below 1 means
// that a was faster. Names must match exactly. If either is missing, or b's time is not positive,
// the line is silently left out.
void PrintRatio(const RatioReporter& rep, const char* label, const std::string& a, const std::string& b)
{
    auto ia = rep.times.find(a);
    auto ib = rep.times.find(b);
    if (ia == rep.times.end() || ib == rep.times.end() || ib->second <= 0)
        return;
    std::printf("%-44s %8.2f\n", label, ia->second / ib->second);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The column widths match those in PrintRatio, so a change to one needs the same change in the
    // other.
    std::printf("\n%-44s %8s\n", "ratio (time / time)", "ratio");
    PrintRatio(reporter, "Report closed / empty call", "BM_ReportClosed", "BM_EmptyCall");
    PrintRatio(reporter, "Report open, no reader / empty call", "BM_ReportOpenNoReader", "BM_EmptyCall");
    PrintRatio(reporter, "Report recording (format) / empty call", "BM_ReportRecording", "BM_EmptyCall");
    PrintRatio(reporter, "Report recording (text) / empty call", "BM_ReportRecordingText", "BM_EmptyCall");
    PrintRatio(reporter, "ZUKLock pair / recursive_mutex (1 thread)", "BM_ZUKLockPair/threads:1",
               "BM_RecursiveMutexPair/threads:1");
    PrintRatio(reporter, "ZUKLock pair / recursive_mutex (4 threads)", "BM_ZUKLockPair/threads:4",
               "BM_RecursiveMutexPair/threads:4");
    // These two are registered without Threads, so their names carry no suffix.
    PrintRatio(reporter, "ZUKAutoLock nested / recursive_mutex nested", "BM_ZUKAutoLockNested",
               "BM_RecursiveMutexNested");
    benchmark::Shutdown();
    return 0;
}
