// Drawing test patterns into 1080p and 2160p frames in v210 and ARGB,
// against a memcpy of a frame of the same size (the least any frame fill can
// cost). The ratio table at the end gives pattern time / memcpy time.
//
// Patterns: "100% ColorBars" (stored lines, one conversion per band, the
// video engine's default), "Slant Ramp" (every line converted) and
// "Zone Plate" (every pixel computed).
#include "kdr7lineconvert.h"
#include "kdr7testpatterngen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Geometry {
    const char* name;
    uint32_t width, height;
};
const Geometry kGeometries[2] = {{"1080p", 1920, 1080}, {"2160p", 3840, 2160}};

struct Format {
    const char* name;
    KDR7FrameBufferFormat format;
};
const Format kFormats[2] = {{"v210", KDR7_FBF_10BIT_YCBCR}, {"ARGB", KDR7_FBF_ARGB}};

struct Pattern {
    const char* name;
    KDR7TestPatternSelect select;
};
const Pattern kPatterns[3] = {{"ColorBars100", KDR7_TestPatt_ColorBars100},
                              {"SlantRamp", KDR7_TestPatt_SlantRamp},
                              {"ZonePlate", KDR7_TestPatt_ZonePlate}};

size_t FrameBytes(const Geometry& g, const Format& f) {
    return size_t(CalcRowBytesForFormat(f.format, g.width)) * g.height;
}

void BM_Draw(benchmark::State& state, Geometry g, Format f, Pattern p) {
    std::vector<unsigned char> frame(FrameBytes(g, f));
    for (auto _ : state) {
        KDR7TestPatternGen gen;  // as the engine does: one generator per drawing
        gen.SetUseRGBSmpteRange(true);
        if (!gen.DrawTestPattern(p.select, g.width, g.height, f.format, frame)) {
            state.SkipWithError("draw failed");
            break;
        }
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.size()));
}

void BM_Memcpy(benchmark::State& state, Geometry g, Format f) {
    std::vector<unsigned char> source(FrameBytes(g, f), 0x40), frame(FrameBytes(g, f));
    for (auto _ : state) {
        std::memcpy(frame.data(), source.data(), frame.size());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.size()));
}

std::string DrawName(const Geometry& g, const Format& f, const Pattern& p) {
    return std::string("Draw/") + p.name + "/" + g.name + "/" + f.name;
}
std::string CopyName(const Geometry& g, const Format& f) { return std::string("Memcpy/") + g.name + "/" + f.name; }

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    for (const Geometry& g : kGeometries)
        for (const Format& f : kFormats) {
            benchmark::RegisterBenchmark(CopyName(g, f).c_str(), BM_Memcpy, g, f)->Unit(benchmark::kMicrosecond);
            for (const Pattern& p : kPatterns)
                benchmark::RegisterBenchmark(DrawName(g, f, p).c_str(), BM_Draw, g, f, p)
                    ->Unit(benchmark::kMicrosecond);
        }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime per frame, pattern drawing / memcpy of the same frame:\n");
    for (const Geometry& g : kGeometries)
        for (const Format& f : kFormats) {
            const auto copy = reporter.times.find(CopyName(g, f));
            for (const Pattern& p : kPatterns) {
                const auto draw = reporter.times.find(DrawName(g, f, p));
                if (copy == reporter.times.end() || draw == reporter.times.end() || copy->second <= 0) {
                    std::printf("  %-13s %-6s %-5s ratio: n/a\n", p.name, g.name, f.name);
                    continue;
                }
                std::printf("  %-13s %-6s %-5s %10.0f us vs %8.0f us  ratio %6.2f\n", p.name, g.name, f.name,
                            draw->second, copy->second, draw->second / copy->second);
            }
        }
    benchmark::Shutdown();
    return 0;
}
