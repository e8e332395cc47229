// Row entry points: each body is one call of the kernel it is bound to, with the arguments unchanged,
// which the compiler turns into a single jump. The binding list (zukconv_bindings.inc) names for every
// entry point the SSE4.1 kernel of the same name (AMD64_) or the portable one (C_); there is no
// processor test and no dispatch at run time.
#include "zukconv.h"

#include "portable/zukconv_portable.h"
#include "sse/zukconv_sse.h"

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

#include "zukconv_bindings.inc"

void ZUKCONV_UNDEF_CONV(void*, const void*, int) {}
void ZUKCONV_UNDEF_P_CONV(void*, const void*, int, int, int) {}
