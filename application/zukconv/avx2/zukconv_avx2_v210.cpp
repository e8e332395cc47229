// 8-bit 2vuy to 10-bit v210, two six-pixel groups a step: every source byte keeps its place in the
// sample sequence and is multiplied by 4, exactly as the portable kernel does; the row's last groups
// and its partial group go to the portable kernel.
#include "avx2/zukconv_avx2_internal.h"
#include "portable/zukconv_portable.h"

extern "C" void AVX2_CbYCrY8_To_v210(void* dst, const void* src, int32_t n) {
  if (n < 1) return;
  const uint8_t* s = static_cast<const uint8_t*>(src);
  uint8_t* d = static_cast<uint8_t*>(dst);
  // Per 128-bit half (one group of twelve bytes): word k = b(3k) * 4 + b(3k+1) * 4096 (a multiply-add of
  // the two bytes as 16-bit halves) | b(3k+2) << 22 (the byte placed at the top, shifted down by 2).
  const __m256i low = _mm256_setr_epi8(0, -1, 1, -1, 3, -1, 4, -1, 6, -1, 7, -1, 9, -1, 10, -1,  //
                                       0, -1, 1, -1, 3, -1, 4, -1, 6, -1, 7, -1, 9, -1, 10, -1);
  const __m256i high = _mm256_setr_epi8(-1, -1, -1, 2, -1, -1, -1, 5, -1, -1, -1, 8, -1, -1, -1, 11,  //
                                        -1, -1, -1, 2, -1, -1, -1, 5, -1, -1, -1, 8, -1, -1, -1, 11);
  const __m256i factors = _mm256_set1_epi32(4 | (4096 << 16));
  int32_t groups = n / 6;
  // Each step reads 16 bytes from the start of its second group: a third group must follow in the row.
  for (; groups >= 3; groups -= 2, s += 24, d += 32, n -= 12) {
    const __m256i v = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(s + 12), reinterpret_cast<const __m128i*>(s));
    const __m256i w = _mm256_or_si256(_mm256_madd_epi16(_mm256_shuffle_epi8(v, low), factors),
                                      _mm256_srli_epi32(_mm256_shuffle_epi8(v, high), 2));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), w);
  }
  C_CbYCrY8_To_v210(d, s, n);
}
