// Team size of the whole-frame drivers: the calling thread's OpenMP team, limited to the free cores.
#include "zukconv_team.h"

#include <omp.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace zukconv {

int teamForFreeCores(int maxThreads, int usableCpus, int runnable) {
  if (maxThreads < 1) maxThreads = 1;
  if (usableCpus < 1) usableCpus = 1;
  if (runnable < 1) runnable = 1;  // this thread at least
  const int others = runnable - 1;
  const int free = usableCpus - others;
  const int team = free < maxThreads ? free : maxThreads;
  return team < 1 ? 1 : team;
}

namespace {

// Threads ready to run on the machine (the fourth field of /proc/loadavg, "running/total"); 0 if unknown.
int runnableThreads() {
  std::FILE* f = std::fopen("/proc/loadavg", "re");
  if (!f) return 0;
  double a, b, c;
  int running = 0, total = 0;
  const int got = std::fscanf(f, "%lf %lf %lf %d/%d", &a, &b, &c, &running, &total);
  std::fclose(f);
  return got == 5 ? running : 0;
}

int usableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return omp_get_num_procs();
  return CPU_COUNT(&set);
}

// Free cores, measured at most every 50 ms by whichever thread comes first; others read the last figure.
int freeCores(int maxThreads) {
  using Clock = std::chrono::steady_clock;
  static std::atomic<long long> measuredAt{-1};
  static std::atomic<int> cpus{1}, runnable{1};
  const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
  long long last = measuredAt.load(std::memory_order_acquire);
  if ((last < 0 || now - last >= 50) && measuredAt.compare_exchange_strong(last, now, std::memory_order_acq_rel)) {
    cpus.store(usableCpus(), std::memory_order_relaxed);
    const int r = runnableThreads();
    runnable.store(r > 0 ? r : 1, std::memory_order_relaxed);
  }
  return teamForFreeCores(maxThreads, cpus.load(std::memory_order_relaxed), runnable.load(std::memory_order_relaxed));
}

}  // namespace

int frameTeamSize() {
  const int maxThreads = omp_get_max_threads();
  return omp_get_dynamic() ? freeCores(maxThreads) : maxThreads;
}

}  // namespace zukconv
