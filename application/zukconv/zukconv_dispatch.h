// Run-time choice between the SSE4.1 kernels and their AVX2 twins (which give the same bytes).
#pragma once

namespace zukconv {

// True when the processor has AVX2 and the operating system keeps its registers; read once.
bool cpuHasAvx2();

// The kernel an entry point runs on a processor with or without AVX2.
template <typename Routine>
Routine chooseKernel(bool avx2, Routine sse41, Routine avx2Kernel) {
  return avx2 ? avx2Kernel : sse41;
}

}  // namespace zukconv
