// Team size of the whole-frame drivers.
#pragma once

namespace zukconv {

// The team for a caller whose OpenMP team size is maxThreads, on a machine where this process may run
// on usableCpus cores and `runnable` threads are ready to run now (this one included): maxThreads
// limited to the cores that nothing else wants, at least 1. A team larger than the free cores would
// have workers wait for cores that other work holds, and the whole frame would wait for them.
int teamForFreeCores(int maxThreads, int usableCpus, int runnable);

// The team the whole-frame drivers start: with OpenMP dynamic adjustment on (as ZUKCONV_Initialize(true)
// sets it), the calling thread's team size limited to the free cores, the machine's load read from
// /proc/loadavg at most every 50 ms; with dynamic adjustment off, the team size the caller set.
int frameTeamSize();

}  // namespace zukconv
