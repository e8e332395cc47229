// Row entry points: each body is one call of the kernel it is bound to, with the arguments unchanged,
// which the compiler turns into a single jump. The binding list (zukconv_bindings.inc) names for every
// entry point the SSE4.1 kernel of the same name (AMD64_) or the portable one (C_). A few entry points
// also name an AVX2 twin of their SSE4.1 kernel (AVX2_, byte-identical output); the first call picks
// it when the processor has AVX2 and keeps the choice for the life of the process.
#include "zukconv.h"

#include "avx2/zukconv_avx2.h"
#include "portable/zukconv_portable.h"
#include "sse/zukconv_sse.h"
#include "zukconv_dispatch.h"

bool zukconv::cpuHasAvx2() {
  static const bool avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return avx2;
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
        zukconv::cpuHasAvx2(), kernel, avx2);                                                        \
    chosen(dst, src, n);                                                                             \
  }
#define ZUKCONV_BIND_SCALE_AVX2(name, kernel, avx2)                                                  \
  extern "C" void ZUKCONV_##name(void* dst, int y, int dw, int dh, const void* src, int pitch, int sw, \
                                 int sh) {                                                           \
    static const ZUKCONV_ScaleRoutine chosen =                                                       \
        zukconv::chooseKernel<ZUKCONV_ScaleRoutine>(zukconv::cpuHasAvx2(), kernel, avx2);           \
    chosen(dst, y, dw, dh, src, pitch, sw, sh);                                                      \
  }

#include "zukconv_bindings.inc"

void ZUKCONV_UNDEF_CONV(void*, const void*, int) {}
void ZUKCONV_UNDEF_P_CONV(void*, const void*, int, int, int) {}
