// The image converter on the engine's two picture jobs, against libswscale called directly (linked,
// one thread, the same scaling flags as the converter's quality 0):
//  - 1920x1080 UYVY to BGRA at the same size;
//  - 1920x1080 UYVY to a 512x288 BGRA preview.
// The converter runs with FFmpeg not allowed (conversion library) and allowed (libswscale through its
// run-time binding). Prints frames per second and the ratio against direct libswscale.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "imageconvert.h"

namespace {

constexpr int kW = 1920, kH = 1080;
enum Job { SameSize = 0, Preview = 1 };
enum Engine { Library = 0, ConverterFfmpeg = 1, SwscaleDirect = 2 };

int targetW(Job j) { return j == SameSize ? kW : 512; }
int targetH(Job j) { return j == SameSize ? kH : 288; }

std::vector<unsigned char> source() {
  std::vector<unsigned char> b(static_cast<size_t>(kW) * 2 * kH);
  std::mt19937 rng(1);
  for (auto& x : b) x = static_cast<unsigned char>(rng());
  return b;
}

std::map<std::pair<int, int>, double> g_fps;

void BM_Image(benchmark::State& state) {
  const Job job = static_cast<Job>(state.range(0));
  const Engine engine = static_cast<Engine>(state.range(1));
  const int tw = targetW(job), th = targetH(job);
  std::vector<unsigned char> src = source();
  std::vector<unsigned char> dst(static_cast<size_t>(tw) * 4 * th);
  if (engine == SwscaleDirect) {
    SwsContext* ctx = sws_getContext(kW, kH, AV_PIX_FMT_UYVY422, tw, th, AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr,
                                     nullptr, nullptr);
    const uint8_t* sp[4] = {src.data(), nullptr, nullptr, nullptr};
    const int sl[4] = {kW * 2, 0, 0, 0};
    uint8_t* dp[4] = {dst.data(), nullptr, nullptr, nullptr};
    const int dl[4] = {tw * 4, 0, 0, 0};
    for (auto _ : state) {
      sws_scale(ctx, sp, sl, 0, kH, dp, dl);
      benchmark::ClobberMemory();
    }
    sws_freeContext(ctx);
  } else {
    zuk::ImageConvert conv(zuk::ImageConvert::Fast);
    if (engine == ConverterFfmpeg && !conv.ffmpegAvailable()) {
      state.SkipWithError("FFmpeg runtime libraries not found");
      return;
    }
    zuk::Image s(kW, kH, kW * 2, zuk::fourcc("2vuy"), zuk::Image::Progressive, src.data());
    zuk::Image t(tw, th, tw * 4, zuk::fourcc("BGRA"), zuk::Image::Progressive, dst.data());
    for (auto _ : state) {
      if (!conv.convert(s, t, engine == ConverterFfmpeg)) {
        state.SkipWithError("conversion failed");
        break;
      }
      benchmark::ClobberMemory();
    }
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Image)
    ->ArgsProduct({{SameSize, Preview}, {Library, ConverterFfmpeg, SwscaleDirect}})
    ->ArgNames({"job", "engine"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      int job = 0, engine = 0;
      const std::string name = r.benchmark_name();
      const auto pos = name.find('/');
      if (pos == std::string::npos || std::sscanf(name.c_str() + pos, "/job:%d/engine:%d", &job, &engine) != 2) continue;
      const auto it = r.counters.find("fps");
      if (it != r.counters.end()) g_fps[{job, engine}] = it->second.value;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const char* jobs[] = {"1080p UYVY->BGRA", "1080p UYVY->BGRA 512x288"};
  std::printf("\n%-26s %14s %14s %14s %10s %10s\n", "job", "library fps", "conv+sws fps", "swscale fps",
              "lib/sws", "conv/sws");
  for (int j = 0; j < 2; ++j) {
    const auto l = g_fps.find({j, Library}), c = g_fps.find({j, ConverterFfmpeg}), s = g_fps.find({j, SwscaleDirect});
    if (l == g_fps.end() || s == g_fps.end()) continue;
    const double conv = c == g_fps.end() ? 0.0 : c->second;
    std::printf("%-26s %14.1f %14.1f %14.1f %9.2fx %9.2fx\n", jobs[j], l->second, conv, s->second,
                l->second / s->second, conv / s->second);
  }
  return 0;
}
