// Run-time choice between the SSE4.1 kernels and their AVX2 and AVX-512 twins (which give the same bytes).
#pragma once

namespace zukconv {

// The widest kernels this processor and operating system can run; read once.
enum class Simd { kSse41, kAvx2, kAvx512 };
Simd cpuSimd();
inline bool cpuHasAvx2() { return cpuSimd() != Simd::kSse41; }

// The kernel an entry point runs at a given level: the AVX-512 twin where there is one and the level
// allows it, else the AVX2 twin from AVX2 up, else the SSE4.1 (or portable) kernel.
template <typename Routine>
Routine chooseKernel(Simd level, Routine sse41, Routine avx2Kernel, Routine avx512Kernel = nullptr) {
  if (level == Simd::kAvx512 && avx512Kernel) return avx512Kernel;
  return level == Simd::kSse41 ? sse41 : avx2Kernel;
}

}  // namespace zukconv
