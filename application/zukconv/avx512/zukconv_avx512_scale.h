/* AVX-512 bilinear resize of 4-byte pixels (prefix AVX512_), byte for byte the output of the SSE4.1
 * kernel of the same name (AMD64_) and of its AVX2 twin. It needs AVX-512 F, BW and VBMI; the entry
 * point chooses it once, at first use, where the processor and the operating system support them
 * (zukconv_dispatch.h). C linkage. */
#ifndef ZUKCONV_AVX512_ZUKCONV_AVX512_SCALE_H
#define ZUKCONV_AVX512_ZUKCONV_AVX512_SCALE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void AVX512_Scale_BGRA_to_BGRA_Bilinear(void* dstRow, int32_t y, int32_t dstW, int32_t dstH, const void* src,
                                        int32_t srcPitch, int32_t srcW, int32_t srcH);

#ifdef __cplusplus
}
#endif

#endif /* ZUKCONV_AVX512_ZUKCONV_AVX512_SCALE_H */
