/* AVX-512 row kernels of the conversion library (prefix AVX512_): the 8-bit 4:2:2 to 4-byte RGB
 * kernels and the 4-byte RGB to 8-bit 4:2:2 ones, 32 pixels a step, byte for byte the output of the SSE4.1 kernel of the same name
 * (AMD64_) and of its AVX2 twin. They need AVX-512 F, BW and VBMI; the entry points choose them once, at
 * first use, where the processor and the operating system support all three (zukconv_dispatch.h). They read the
 * SSE4.1 tables, so AMD64_Init must have run first. C linkage. */
#ifndef ZUKCONV_AVX512_ZUKCONV_AVX512_H
#define ZUKCONV_AVX512_ZUKCONV_AVX512_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZUKCONV_AVX512_YUV8(SRC, STD)                                                \
  void AVX512_##SRC##_##STD##_To_RGBA8(void* dst, const void* src, int32_t count); \
  void AVX512_##SRC##_##STD##_To_BGRA8(void* dst, const void* src, int32_t count); \
  void AVX512_##SRC##_##STD##_To_ARGB8(void* dst, const void* src, int32_t count);
ZUKCONV_AVX512_YUV8(CbYCrY8, 601)
ZUKCONV_AVX512_YUV8(CbYCrY8, 709)
ZUKCONV_AVX512_YUV8(YCbYCr8, 601)
ZUKCONV_AVX512_YUV8(YCbYCr8, 709)
#undef ZUKCONV_AVX512_YUV8

#define ZUKCONV_AVX512_RGB422(SRC)                                                  \
  void AVX512_##SRC##_To_CbYCrY8_601(void* dst, const void* src, int32_t count); \
  void AVX512_##SRC##_To_CbYCrY8_709(void* dst, const void* src, int32_t count); \
  void AVX512_##SRC##_To_YCbYCr8_601(void* dst, const void* src, int32_t count); \
  void AVX512_##SRC##_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
ZUKCONV_AVX512_RGB422(RGBA8)
ZUKCONV_AVX512_RGB422(BGRA8)
ZUKCONV_AVX512_RGB422(ARGB8)
#undef ZUKCONV_AVX512_RGB422

#ifdef __cplusplus
}
#endif

#endif /* ZUKCONV_AVX512_ZUKCONV_AVX512_H */
