// Streams buffers: the video buffer pool taken and returned once per frame by
// 16 threads (against a fresh aligned allocation per frame), and the typed
// fills and pitched copies against memset and memcpy over a 1080p v210 frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fourcc.h"
#include "streamsbuffer.h"
#include "streamsvideobuffer.h"

namespace {

// v210 packs 6 pixels into 16 bytes, so 1920 pixels take 320 * 16 = 5120 bytes a row and the frame
// 5529600 bytes. That total divides by 3, 4 and 16, so each typed fill below covers the whole
// frame without a remainder.
constexpr uint32_t kFrameBytes = 5120 * 1080;  // 1920x1080 v210
constexpr uint32_t kRowBytes = 5120;
constexpr uint32_t kRows = 1080;

// Call this after the timing loop, when state.iterations() holds the final count.
void Record(benchmark::State& state, const char*, double bytesPerIteration)
{
    state.SetBytesProcessed(int64_t(bytesPerIteration * double(state.iterations())));
}

// A frame-sized buffer whose p lies on a 4096-byte boundary. The extra 4096 bytes leave room for
// the shift. p points into this object's own storage, so a copied Frame would still point into the
// original.
struct Frame {
    std::vector<uint8_t> storage;
    uint8_t* p;
    Frame() : storage(kFrameBytes + 4096)
    {
        // An address with remainder 16 moves up by 4080. With remainder 0 the inner result is
        // 4096, which the outer modulo turns into 0, so an aligned buffer is not shifted.
        p = storage.data() + (4096 - reinterpret_cast<uintptr_t>(storage.data()) % 4096) % 4096;
    }
};

// --- pool: one frame-sized video buffer taken and returned per frame ---
void BM_PoolPerFrame(benchmark::State& state)
{
    for (auto _ : state) {
        // The destructor runs at the end of each iteration, so giving the buffer back is timed
        // together with taking it.
        StreamsVideoBuffer frame(kFrameBytes);
        static_cast<uint8_t*>(frame.GetBuffer())[0] = 1;
        benchmark::DoNotOptimize(frame.GetBuffer());
    }
    // Counts frames rather than bytes, since an iteration writes only one byte of the buffer.
    state.SetItemsProcessed(state.iterations());
}
// With real time, the waiting of threads on each other counts too; CPU time would hide it.
BENCHMARK(BM_PoolPerFrame)->Threads(16)->UseRealTime();

void BM_SystemAllocPerFrame(benchmark::State& state)
{
    for (auto _ : state) {
        // Requests the pool's block size rather than kFrameBytes, so that the system allocator is
        // asked for blocks as large as the pool's.
        void* p = aligned_alloc(4096, StreamsVideoBuffer::kBlockSize);
        static_cast<uint8_t*>(p)[0] = 1;
        // Lets the pointer escape, which keeps the compiler from removing the allocation and its
        // free as a pair without effect.
        benchmark::DoNotOptimize(p);
        free(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SystemAllocPerFrame)->Threads(16)->UseRealTime();

// --- fills over one frame ---
void BM_Memset(benchmark::State& state)
{
    Frame f;
    for (auto _ : state) {
        memset(f.p, 0x10, kFrameBytes);
        // Makes the compiler assume that memory is read here, so the identical fills of successive
        // iterations cannot be merged or dropped.
        benchmark::ClobberMemory();
    }
    Record(state, "memset", kFrameBytes);
}
BENCHMARK(BM_Memset);

void BM_SetVal8(benchmark::State& state)
{
    Frame f;
    for (auto _ : state) {
        StreamsBuffer::SetVal8(f.p, 0x10, kFrameBytes);
        benchmark::ClobberMemory();
    }
    Record(state, "SetVal8", kFrameBytes);
}
BENCHMARK(BM_SetVal8);

void BM_SetVal32(benchmark::State& state)
{
    Frame f;
    for (auto _ : state) {
        // The count is in four-byte values: 5529600 / 4 = 1382400 of them cover the same bytes as
        // the memset peer.
        StreamsBuffer::SetVal32(f.p, 0x10801080u, kFrameBytes / 4);
        benchmark::ClobberMemory();
    }
    Record(state, "SetVal32", kFrameBytes);
}
BENCHMARK(BM_SetVal32);

void BM_SetVal24(benchmark::State& state)
{
    Frame f;
    for (auto _ : state) {
        StreamsBuffer::SetVal24(f.p, 1, 2, 3, kFrameBytes / 3);
        benchmark::ClobberMemory();
    }
    // Counts whole triples only; the rounding changes nothing at this frame size but would at one
    // not divisible by 3.
    Record(state, "SetVal24", kFrameBytes / 3 * 3);
}
BENCHMARK(BM_SetVal24);

void BM_SetVal128(benchmark::State& state)
{
    Frame f;
    const uint32_t group[4] = {0x20000200u, 0x00080000u, 0x20000200u, 0x00080000u};
    for (auto _ : state) {
        StreamsBuffer::SetVal128(f.p, group, kFrameBytes / 16);
        benchmark::ClobberMemory();
    }
    Record(state, "SetVal128", kFrameBytes);
}
BENCHMARK(BM_SetVal128);

// A black v210 frame painted line by line, as the engine does.
void BM_BuildScanV210Frame(benchmark::State& state)
{
    Frame f;
    const StreamsFourcc v210(StreamsFourccCode("v210"));
    const StreamsColor black;
    for (auto _ : state) {
        // Includes the cost of 1080 separate calls, one per row, which the single memset it is
        // compared with does not have.
        for (uint32_t row = 0; row < kRows; ++row)
            v210.BuildScan(f.p + size_t(row) * kRowBytes, 1920, black);
        benchmark::ClobberMemory();
    }
    Record(state, "BuildScan", kFrameBytes);
}
BENCHMARK(BM_BuildScanV210Frame);

// --- copies of one frame ---
void BM_Memcpy(benchmark::State& state)
{
    Frame a, b;
    memset(a.p, 1, kFrameBytes);
    for (auto _ : state) {
        memcpy(b.p, a.p, kFrameBytes);
        benchmark::ClobberMemory();
    }
    Record(state, "memcpy", kFrameBytes);
}
BENCHMARK(BM_Memcpy);

void BM_CopyWithPitch(benchmark::State& state)
{
    Frame a, b;
    memset(a.p, 1, kFrameBytes);
    for (auto _ : state) {
        StreamsBuffer::CopyWithPitch(b.p, a.p, kRowBytes, kRowBytes, kRows);
        benchmark::ClobberMemory();
    }
    Record(state, "CopyWithPitch", kFrameBytes);
}
BENCHMARK(BM_CopyWithPitch);

void BM_CopyWithPitchFlip(benchmark::State& state)
{
    Frame a, b;
    memset(a.p, 1, kFrameBytes);
    for (auto _ : state) {
        // The destination starts at its last row, 1079 * 5120 = 5524480 bytes in, and steps back a
        // row at a time, so source row 0 lands at the bottom. The cast must come before the minus:
        // negating the unsigned 32-bit value would give 4294962176 instead of -5120.
        StreamsBuffer::CopyWithPitch(b.p + size_t(kRows - 1) * kRowBytes, a.p, kRowBytes, -int64_t(kRowBytes), kRows);
        benchmark::ClobberMemory();
    }
    Record(state, "CopyWithPitchFlip", kFrameBytes);
}
BENCHMARK(BM_CopyWithPitchFlip);

// Ratios of the Streams operations against their peers, from the real times.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps one time per benchmark name for Finalize. Aggregates such as means are left out, and
    // with repetitions the last run overwrites the earlier ones.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                mTime[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        // The base class finishes its own output first, so the ratios follow the table.
        ConsoleReporter::Finalize();
        // Matches by prefix because the library appends suffixes such as the thread count to the
        // names. The map is sorted, so when both have run BM_CopyWithPitch is found before
        // BM_CopyWithPitchFlip. 0 means that nothing matched.
        const auto find = [&](const std::string& prefix) {
            for (const auto& kv : mTime)
                if (kv.first.rfind(prefix, 0) == 0)
                    return kv.second;
            return 0.0;
        };
        const auto ratio = [&](const char* what, const char* ours, const char* peer) {
            const double a = find(ours), b = find(peer);
            // Skips the line when either side did not run, for instance under a benchmark filter,
            // which also avoids dividing by zero.
            if (a > 0 && b > 0)
                printf("%-44s %6.2fx the time of %s\n", what, a / b, peer);
        };
        printf("\nRatios (below 1 is faster than the peer):\n");
        ratio("pool allocate/free per frame, 16 threads", "BM_PoolPerFrame", "BM_SystemAllocPerFrame");
        ratio("SetVal8 over a frame", "BM_SetVal8", "BM_Memset");
        ratio("SetVal32 over a frame", "BM_SetVal32", "BM_Memset");
        ratio("SetVal24 over a frame", "BM_SetVal24", "BM_Memset");
        ratio("SetVal128 over a frame", "BM_SetVal128", "BM_Memset");
        ratio("BuildScan v210 black frame", "BM_BuildScanV210Frame", "BM_Memset");
        ratio("CopyWithPitch frame", "BM_CopyWithPitch", "BM_Memcpy");
        ratio("CopyWithPitch bottom-up frame", "BM_CopyWithPitchFlip", "BM_Memcpy");
    }

private:
    std::map<std::string, double> mTime;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Calls the reporter's Finalize at the end, so the ratios are already printed when this
    // returns.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
