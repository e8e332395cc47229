// AVX2 steps of the v210 packer, built for AVX2 (the packer runs them only where
// the processor has it). Two groups of twelve components a step, one per 128-bit
// half, with the SSE4.1 form's shuffles and multiply-add in each half: word =
// c0 + 1024 c1 (one signed multiply-add of the 16-bit pair) + (c2 << 20), which
// wraps as the portable form's 32-bit sum does. Nothing here has external linkage
// but the one function: an inline function compiled for AVX2 could otherwise be
// the copy the linker keeps for code that runs on any processor.
#include "kdr7v210pack.h"

#include <immintrin.h>

uint32_t KDR7PackV210StepsAvx2(const uint16_t * c, uint32_t * words, uint32_t total) {
    const __m256i ab0 = _mm256_setr_epi8(0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15, -1, -1, -1, -1,  //
                                         0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15, -1, -1, -1, -1);
    const __m256i ab1 = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 4, 5,  //
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 4, 5);
    const __m256i cc0 = _mm256_setr_epi8(4, 5, -1, -1, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                                         4, 5, -1, -1, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i cc1 = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 0, 1, -1, -1, 6, 7, -1, -1,  //
                                         -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, -1, -1, 6, 7, -1, -1);
    const __m256i factors = _mm256_set1_epi32(0x04000001);  // (1, 1024) per 16-bit pair
    __m256i seen = _mm256_setzero_si256();
    uint32_t i = 0;
    for (; i + 24 <= total; i += 24, words += 8) {
        // Components 0-7 and 12-19 of the step, and 8-11 and 20-23.
        const __m256i v0 = _mm256_loadu2_m128i(reinterpret_cast<const __m128i *>(c + i + 12),
                                               reinterpret_cast<const __m128i *>(c + i));
        const __m256i v1 = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(c + i + 8))),
            _mm_loadl_epi64(reinterpret_cast<const __m128i *>(c + i + 20)), 1);
        seen = _mm256_or_si256(seen, _mm256_or_si256(v0, v1));
        const __m256i ab = _mm256_or_si256(_mm256_shuffle_epi8(v0, ab0), _mm256_shuffle_epi8(v1, ab1));
        const __m256i third = _mm256_or_si256(_mm256_shuffle_epi8(v0, cc0), _mm256_shuffle_epi8(v1, cc1));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(words),
                            _mm256_add_epi32(_mm256_madd_epi16(ab, factors), _mm256_slli_epi32(third, 20)));
    }
    return _mm256_testz_si256(seen, _mm256_set1_epi16(int16_t(0x8000))) ? i : 0;
}
