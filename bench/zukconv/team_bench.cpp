// Whole-frame drivers on a busy machine: 2vuy to BGRA, 1920x1080, through ZUKCONV_Frame with a team of
// 8 threads fixed (dynamic adjustment off), with the team sized to the free cores (dynamic adjustment
// on, as ZUKCONV_Initialize(true) sets it), and on one thread. Other threads spin on all but a few
// cores while it runs (--busy=N, default cores - 4), under OpenMP's default wait policy, so that the
// figures show what a loaded service sees. A team that waits for a worker without a core shows in the
// slowest frames: the table prints the median and the slowest frame of each, and their ratios to the
// one-thread run.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "zukconv.h"

namespace {

constexpr int kW = 1920, kH = 1080;
enum Team { kFixed8, kFreeCores8, kOne };
const char* kTeamName[] = {"8 threads fixed", "8 threads, free cores", "1 thread"};

struct Figures {
  double medianMs, slowestMs;
};
std::map<int, Figures> g_figures;

void frames(benchmark::State& st) {
  const Team team = Team(st.range(0));
  ZUKCONV_Initialize(false);
  omp_set_num_threads(team == kOne ? 1 : 8);
  omp_set_dynamic(team == kFreeCores8 ? 1 : 0);
  std::vector<uint8_t> src(size_t(2) * kW * kH), dst(size_t(4) * kW * kH);
  std::mt19937 rng(1);
  for (auto& v : src) v = uint8_t(16 + rng() % 220);
  std::vector<double> ms;
  for (auto _ : st) {
    const auto t0 = std::chrono::steady_clock::now();
    ZUKCONV_Frame(ZUKCONV_CbYCrY8_709_To_BGRA8, dst.data(), 4 * kW, src.data(), 2 * kW, kW, kH);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    benchmark::ClobberMemory();
  }
  std::sort(ms.begin(), ms.end());
  const Figures f{ms[ms.size() / 2], ms.back()};
  st.counters["median_ms"] = f.medianMs;
  st.counters["slowest_ms"] = f.slowestMs;
  g_figures[team] = f;
}

}  // namespace

int main(int argc, char** argv) {
  int busy = int(std::thread::hardware_concurrency()) - 4;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--busy=", 7) == 0) {
      busy = std::atoi(argv[i] + 7);
      for (int j = i; j < argc - 1; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  if (busy < 0) busy = 0;
  std::atomic<bool> stop{false};
  std::vector<std::thread> spinners;
  for (int i = 0; i < busy; ++i)
    spinners.emplace_back([&stop] {
      volatile unsigned x = 0;
      while (!stop.load(std::memory_order_relaxed)) x = x + 1;
    });
  benchmark::RegisterBenchmark("frame/team", frames)
      ->DenseRange(kFixed8, kOne)
      ->Iterations(200)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  stop = true;
  for (auto& t : spinners) t.join();

  std::printf("\n2vuy -> BGRA 1080p frames with %d spinning threads on %u cores (OMP_WAIT_POLICY=%s)\n", busy,
              std::thread::hardware_concurrency(), std::getenv("OMP_WAIT_POLICY") ? std::getenv("OMP_WAIT_POLICY") : "default");
  std::printf("%-24s %10s %12s %16s %16s\n", "team", "median ms", "slowest ms", "median vs 1 thr", "slowest vs 1 thr");
  const auto one = g_figures.find(kOne);
  for (const auto& [team, f] : g_figures) {
    char a[16] = "n/a", b[16] = "n/a";
    if (one != g_figures.end()) {
      std::snprintf(a, sizeof a, "%.2fx", f.medianMs / one->second.medianMs);
      std::snprintf(b, sizeof b, "%.2fx", f.slowestMs / one->second.slowestMs);
    }
    std::printf("%-24s %10.3f %12.3f %16s %16s\n", kTeamName[team], f.medianMs, f.slowestMs, a, b);
  }
  std::printf("(below 1x the team is faster than one thread; a team that stalls shows a slowest frame far above\n"
              " its median.)\n");
  return 0;
}
