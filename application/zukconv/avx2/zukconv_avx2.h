/* AVX2 row kernels of the conversion library (prefix AVX2_).
 *
 * Each kernel gives byte for byte the output of the kernel its entry point ran before: the SSE4.1
 * kernel of the same name (AMD64_; the same single-precision products, sums in the same order, the same
 * rounding and limits) or, for 2vuy to v210, the portable one (C_). They run eight to sixteen pixels
 * a step and hand the last pixels of a row to that kernel.
 * The entry points choose them once, at first use, when the processor and the operating system
 * support AVX2 (zukconv_dispatch.h); elsewhere the SSE4.1 kernels run as before. The colour kernels
 * read the SSE4.1 tables, so AMD64_Init must have run first. C linkage. */
#ifndef ZUKCONV_AVX2_ZUKCONV_AVX2_H
#define ZUKCONV_AVX2_ZUKCONV_AVX2_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZUKCONV_AVX2_YUV8(SRC, STD)                                     \
  void AVX2_##SRC##_##STD##_To_RGBA8(void* dst, const void* src, int32_t count); \
  void AVX2_##SRC##_##STD##_To_BGRA8(void* dst, const void* src, int32_t count); \
  void AVX2_##SRC##_##STD##_To_ARGB8(void* dst, const void* src, int32_t count); \
  void AVX2_##SRC##_##STD##_To_RGB8(void* dst, const void* src, int32_t count);  \
  void AVX2_##SRC##_##STD##_To_BGR8(void* dst, const void* src, int32_t count);
ZUKCONV_AVX2_YUV8(CbYCrY8, 601)
ZUKCONV_AVX2_YUV8(CbYCrY8, 709)
ZUKCONV_AVX2_YUV8(YCbYCr8, 601)
ZUKCONV_AVX2_YUV8(YCbYCr8, 709)
/* v210 to 8-bit RGB (the SSE4.1 kernels' bytes: truncated sums, odd pixels' chroma averaged). */
ZUKCONV_AVX2_YUV8(v210, 601)
ZUKCONV_AVX2_YUV8(v210, 709)
#undef ZUKCONV_AVX2_YUV8

/* Picked pixels of 8-bit 4:2:2 to 8-bit RGB, one destination pixel per 4-byte source entry: a pair of
 * the source order whose first Y has been replaced by the Y of the pixel picked from it (CbYCrY8:
 * Cb Y Cr -, YCbYCr8: Y Cb - Cr; the fourth byte is not read). Each gives the bytes the row kernel of
 * the same conversion gives for the first pixel of that pair; count is the number of entries. The
 * nearest-pixel preview (ZUKCONV_Frame_ConvertAndScale) runs them. */
#define ZUKCONV_AVX2_YUV8_PICKED(SRC, STD)                                                  \
  void AVX2_##SRC##_##STD##_Picked_To_RGBA8(void* dst, const void* picked, int32_t count); \
  void AVX2_##SRC##_##STD##_Picked_To_BGRA8(void* dst, const void* picked, int32_t count); \
  void AVX2_##SRC##_##STD##_Picked_To_ARGB8(void* dst, const void* picked, int32_t count); \
  void AVX2_##SRC##_##STD##_Picked_To_RGB8(void* dst, const void* picked, int32_t count);  \
  void AVX2_##SRC##_##STD##_Picked_To_BGR8(void* dst, const void* picked, int32_t count);
ZUKCONV_AVX2_YUV8_PICKED(CbYCrY8, 601)
ZUKCONV_AVX2_YUV8_PICKED(CbYCrY8, 709)
ZUKCONV_AVX2_YUV8_PICKED(YCbYCr8, 601)
ZUKCONV_AVX2_YUV8_PICKED(YCbYCr8, 709)
#undef ZUKCONV_AVX2_YUV8_PICKED

/* The entries the picked-pixel kernels read, for one source row of 8-bit 4:2:2 pairs: entry x is the
 * pair holding pixel cols[x] of `row`, with the Y of that pixel in place of the pair's first Y
 * (ycbycr: Y Cb Y Cr pairs, else Cb Y Cr Y). Every cache line of `next` (the next source row to be
 * gathered, or null) that its pairs span is prefetched in step: the source of a preview is seldom in
 * any cache, and eight loads a step keep more of them waiting on memory at once. */
void AVX2_Gather_Picked_Pairs(uint8_t* entries, const uint8_t* row, const int32_t* cols, int32_t count,
                              const uint8_t* next, int ycbycr);

#define ZUKCONV_AVX2_RGB422(SRC)                                           \
  void AVX2_##SRC##_To_CbYCrY8_601(void* dst, const void* src, int32_t count); \
  void AVX2_##SRC##_To_CbYCrY8_709(void* dst, const void* src, int32_t count); \
  void AVX2_##SRC##_To_YCbYCr8_601(void* dst, const void* src, int32_t count); \
  void AVX2_##SRC##_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
ZUKCONV_AVX2_RGB422(RGBA8)
ZUKCONV_AVX2_RGB422(BGRA8)
ZUKCONV_AVX2_RGB422(ARGB8)
#undef ZUKCONV_AVX2_RGB422

void AVX2_CbYCrY8_To_v210(void* dst, const void* src, int32_t count);

void AVX2_Scale_BGRA_to_BGRA_Bilinear(void* dstRow, int32_t y, int32_t dstW, int32_t dstH, const void* src,
                                      int32_t srcPitch, int32_t srcW, int32_t srcH);
void AVX2_Scale_BGR_to_BGR_NearestPixel(void* dstRow, int32_t y, int32_t dstW, int32_t dstH, const void* src,
                                        int32_t srcPitch, int32_t srcW, int32_t srcH);
void AVX2_Scale_BGRA_to_BGRA_NearestPixel(void* dstRow, int32_t y, int32_t dstW, int32_t dstH, const void* src,
                                          int32_t srcPitch, int32_t srcW, int32_t srcH);

#ifdef __cplusplus
}
#endif

#endif /* ZUKCONV_AVX2_ZUKCONV_AVX2_H */
