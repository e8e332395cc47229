/* The kernel header is usable from C: the library's entry points are C. */
#include "sse/zukconv_sse.h"

void (*zukconv_sse_c_check(void))(void*, const void*, int32_t) {
  return AMD64_CbYCrY8_601_To_BGRA8;
}
