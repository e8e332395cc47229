// Row entry points: each body is one call of the kernel it is bound to, with the arguments unchanged,
// which the compiler turns into a single jump. The binding list (zukconv_bindings.inc) names for every
// entry point the SSE4.1 kernel of the same name (AMD64_) or the portable one (C_). A few entry points
// also name an AVX2 twin (AVX2_) and some an AVX-512 one (AVX512_) of their kernel, byte-identical in
// output; the first call picks the widest the processor runs and keeps the choice for the process's life.
// That one processor test departs from a purely build-time binding on purpose: the bytes are the same, and
// one build then uses the wider units wherever the processor has them.
#include "zukconv.h"

#include "avx2/zukconv_avx2.h"
#include "avx512/zukconv_avx512.h"
#include "avx512/zukconv_avx512_scale.h"
#include "portable/zukconv_portable.h"
#include "sse/zukconv_sse.h"
#include "zukconv_dispatch.h"

zukconv::Simd zukconv::cpuSimd() {
  static const Simd level = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi"))
      return Simd::kAvx512;
    return __builtin_cpu_supports("avx2") ? Simd::kAvx2 : Simd::kSse41;
  }();
  return level;
}

#define ZUKCONV_BIND_PACKED(name, kernel) \
  extern "C" void ZUKCONV_##name(void* dst, const void* src, int n) { kernel(dst, src, n); }
#define ZUKCONV_BIND_PLANAR(name, kernel)                                          \
  extern "C" void ZUKCONV_##name(void* dst, const void* src, int w, int h, int r) { \
    kernel(dst, src, w, h, r);                                                     \
  }
#define ZUKCONV_BIND_SCALE(name, kernel)                                                             \
  extern "C" void ZUKCONV_##name(void* dst, int y, int dw, int dh, const void* src, int pitch, int sw, \
                                 int sh) {                                                           \
    kernel(dst, y, dw, dh, src, pitch, sw, sh);                                                      \
  }
#define ZUKCONV_BIND_PACKED_AVX2(name, kernel, avx2)                                                  \
  extern "C" void ZUKCONV_##name(void* dst, const void* src, int n) {                                \
    static const ZUKCONV_PackedRoutine chosen = zukconv::chooseKernel<ZUKCONV_PackedRoutine>(        \
        zukconv::cpuSimd(), kernel, avx2);                                                           \
    chosen(dst, src, n);                                                                             \
  }
#define ZUKCONV_BIND_PACKED_AVX512(name, kernel, avx2, avx512)                                        \
  extern "C" void ZUKCONV_##name(void* dst, const void* src, int n) {                                \
    static const ZUKCONV_PackedRoutine chosen = zukconv::chooseKernel<ZUKCONV_PackedRoutine>(        \
        zukconv::cpuSimd(), kernel, avx2, avx512);                                                   \
    chosen(dst, src, n);                                                                             \
  }
#define ZUKCONV_BIND_SCALE_AVX2(name, kernel, avx2)                                                  \
  extern "C" void ZUKCONV_##name(void* dst, int y, int dw, int dh, const void* src, int pitch, int sw, \
                                 int sh) {                                                           \
    static const ZUKCONV_ScaleRoutine chosen =                                                       \
        zukconv::chooseKernel<ZUKCONV_ScaleRoutine>(zukconv::cpuSimd(), kernel, avx2);                  \
    chosen(dst, y, dw, dh, src, pitch, sw, sh);                                                      \
  }

#define ZUKCONV_BIND_SCALE_AVX512(name, kernel, avx2, avx512)                                        \
  extern "C" void ZUKCONV_##name(void* dst, int y, int dw, int dh, const void* src, int pitch, int sw, \
                                 int sh) {                                                           \
    static const ZUKCONV_ScaleRoutine chosen = zukconv::chooseKernel<ZUKCONV_ScaleRoutine>(          \
        zukconv::cpuSimd(), kernel, avx2, avx512);                                                   \
    chosen(dst, y, dw, dh, src, pitch, sw, sh);                                                      \
  }

#include "zukconv_bindings.inc"

void ZUKCONV_UNDEF_CONV(void*, const void*, int) {}
void ZUKCONV_UNDEF_P_CONV(void*, const void*, int, int, int) {}
