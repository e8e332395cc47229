// Audio level analysis of one frame's audio block, as the tile measures it
// once per frame and channel: 16 interleaved 32-bit channels, 801 samples,
// 30% analysed, on each path the processor runs (the sample-by-sample reader
// every other block takes, SSE2 and AVX2 sums). Beside it the same block at
// 100% and with 14 silent channels, 2, 8 and 15 channels, and planar and
// big-endian blocks of the same size (always read sample by sample).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "audiobase.h"
#include "streamsaudioanalyze.h"
#include "streamsdataanalyze.h"
#include "streamsdatablip.h"

namespace {

// A block of `channels` x `samples` with noise at a different loudness on
// every channel (channels at or past `loud` silent); `type` Int32LE or
// Int32BE.
void Fill(StreamsDataBlip& blip, ZUKAudioBaseType type, bool interleaved, uint32_t channels, uint32_t samples,
          uint32_t loud, long percent)
{
    ZUKAudioBase format(48000, 4, channels, 0, 0, interleaved ? 1 : 0, 0);
    format.SetType(type);
    blip.SetType(StreamsDataBlip::kTypeFormat, format);
    blip.SetType(StreamsDataBlip::kTypeSize, long(samples) * channels * 4);
    blip.SetType(StreamsDataBlip::kTypePercent, percent);
    auto* bytes = static_cast<uint8_t*>(blip.QueryPointer(StreamsDataBlip::kTypeAddress));
    uint32_t seed = 2024;
    for (uint32_t i = 0; i < samples; ++i)
        for (uint32_t ch = 0; ch < channels; ++ch) {
            seed = seed * 1664525u + 1013904223u;
            const int32_t v = ch < loud ? int32_t(seed) >> (ch % 8) : 0;
            const uint64_t at = interleaved ? uint64_t(i) * channels + ch : uint64_t(ch) * samples + i;
            uint8_t* p = bytes + at * 4;
            for (int k = 0; k < 4; ++k)
                p[type == ZUKAudioBaseType_Int32BE ? 3 - k : k] = uint8_t(uint32_t(v) >> (8 * k));
        }
}

using RmsPath = StreamsAudioAnalyze::RmsPath;

void Run(benchmark::State& state, ZUKAudioBaseType type, bool interleaved, uint32_t channels, uint32_t loud,
         long percent, RmsPath path = RmsPath::Avx2)
{
    const uint32_t samples = 801;
    const RmsPath saved = StreamsAudioAnalyze::QueryRmsPath();
    if (StreamsAudioAnalyze::SetRmsPath(path) != path && path != RmsPath::Avx2) {
        StreamsAudioAnalyze::SetRmsPath(saved);
        state.SkipWithError("path not run by this processor");
        return;
    }
    StreamsDataBlip blip;
    Fill(blip, type, interleaved, channels, samples, loud, percent);
    StreamsAudioAnalyze analyser;
    StreamsDataAnalyze levels;  // kept from frame to frame, as the tile keeps its own
    for (auto _ : state) {
        if (analyser.GetPeakRMSValue(blip, levels) != 0)
            state.SkipWithError("block not analysed");
        benchmark::DoNotOptimize(levels.Levels().data());
        benchmark::ClobberMemory();
    }
    StreamsAudioAnalyze::SetRmsPath(saved);
    state.SetItemsProcessed(state.iterations());
    state.counters["ns/channel"] = benchmark::Counter(double(channels) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Int32LE_16ch_801_30(benchmark::State& s) { Run(s, ZUKAudioBaseType_Int32LE, true, 16, 16, 30); }
void BM_Int32LE_16ch_801_30_Generic(benchmark::State& s)
{
    Run(s, ZUKAudioBaseType_Int32LE, true, 16, 16, 30, RmsPath::Generic);
}
void BM_Int32LE_16ch_801_30_Sse2(benchmark::State& s)
{
    Run(s, ZUKAudioBaseType_Int32LE, true, 16, 16, 30, RmsPath::Sse2);
}
void BM_Int32LE_16ch_801_100(benchmark::State& s) { Run(s, ZUKAudioBaseType_Int32LE, true, 16, 16, 100); }
void BM_Int32LE_16ch_801_30_2loud(benchmark::State& s) { Run(s, ZUKAudioBaseType_Int32LE, true, 16, 2, 30); }
void BM_Int32LE_2ch_801_30(benchmark::State& s) { Run(s, ZUKAudioBaseType_Int32LE, true, 2, 2, 30); }
void BM_Int32LE_8ch_801_30(benchmark::State& s) { Run(s, ZUKAudioBaseType_Int32LE, true, 8, 8, 30); }
void BM_Int32LE_15ch_801_30(benchmark::State& s) { Run(s, ZUKAudioBaseType_Int32LE, true, 15, 15, 30); }
void BM_Int32LEPlanar_16ch_801_30(benchmark::State& s) { Run(s, ZUKAudioBaseType_Int32LE, false, 16, 16, 30); }
void BM_Int32BE_16ch_801_30(benchmark::State& s) { Run(s, ZUKAudioBaseType_Int32BE, true, 16, 16, 30); }

BENCHMARK(BM_Int32LE_16ch_801_30);
BENCHMARK(BM_Int32LE_16ch_801_30_Generic);
BENCHMARK(BM_Int32LE_16ch_801_30_Sse2);
BENCHMARK(BM_Int32LE_16ch_801_100);
BENCHMARK(BM_Int32LE_16ch_801_30_2loud);
BENCHMARK(BM_Int32LE_2ch_801_30);
BENCHMARK(BM_Int32LE_8ch_801_30);
BENCHMARK(BM_Int32LE_15ch_801_30);
BENCHMARK(BM_Int32LEPlanar_16ch_801_30);
BENCHMARK(BM_Int32BE_16ch_801_30);

}  // namespace

BENCHMARK_MAIN();
