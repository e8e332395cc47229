// 8-bit 4:2:2 YCbCr to 4-byte RGB with AVX-512, the arithmetic of the AVX2 twin
// (zukconv_avx2_yuv8_to_rgb.cpp) on registers twice as wide, with the rounding up folded into the
// conversion to integers (a conversion rounding toward plus infinity gives what rounding up and then
// truncating gives). Thirty-two pixels a step, a pair per 32-bit lane; a two-source byte permutation
// (VBMI) puts the packed results in pixel order. The last pixels of a row go to the AVX2 kernel.
//
// Internal linkage for everything but the kernels: this source is built for AVX-512 (see
// avx2/zukconv_avx2_internal.h for why no inline function may be shared with other sources).
// GCC 12's AVX-512 intrinsics start their results from a deliberately undefined register, which its
// maybe-uninitialized analysis reports inside the system header.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "avx2/zukconv_avx2_internal.h"
#include "avx512/zukconv_avx512.h"

namespace {

struct Coefficients {
  __m512 luma, cbBlue, cbGreen, crGreen, crRed;
};
Coefficients coefficients(Std s) {
  const YuvCoefficients c = yuv8Coefficients(s);
  return {_mm512_set1_ps(c.luma), _mm512_set1_ps(c.cbBlue), _mm512_set1_ps(c.cbGreen), _mm512_set1_ps(c.crGreen), _mm512_set1_ps(c.crRed)};
}

// Each 32-bit lane of 64 source bytes holds one pair (two pixels sharing Cb and Cr), so the pair's
// four samples come out by shifts and masks: each one dropped into the low byte of the float 2^23 (whose
// low mantissa bits are zero), giving 2^23 + sample, and the subtraction of 2^23 + offset leaves the
// sample minus its offset, exactly. The chroma products are then formed once per pair.
template <int BYTE>
inline __m512 sample(__m512i pairs, __m512 bias) {
  const __m512i magic = _mm512_set1_epi32(0x4B000000);  // 2^23
  __m512i v;
  if (BYTE == 3) {
    v = _mm512_or_si512(_mm512_srli_epi32(pairs, 24), magic);
  } else {
    const __m512i shifted = BYTE == 0 ? pairs : _mm512_srli_epi32(pairs, 8 * BYTE);
    v = _mm512_ternarylogic_epi32(shifted, _mm512_set1_epi32(0xFF), magic, 0xEA);  // (a & b) | c
  }
  // m * 1 - bias with one rounding: the exact difference is a small integer, so the result is the same
  // as a subtraction; the fused form runs on the multiplier ports, which this kernel leaves less busy.
  return _mm512_fmsub_ps(_mm512_castsi512_ps(v), _mm512_set1_ps(1.0f), bias);
}
// a + b as a * 1 + b with one rounding: the same sum, on the multiplier ports.
inline __m512 addOnMultiplier(__m512 a, __m512 b) { return _mm512_fmadd_ps(a, _mm512_set1_ps(1.0f), b); }
inline __m512i ceilInt(__m512 v) { return _mm512_cvt_roundps_epi32(v, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC); }

// Byte positions of blue, green, red and alpha within a destination pixel.
struct Layout {
  int blue, green, red, alpha;
};
constexpr Layout layoutOf(RgbOut o) {
  return o == kRGBA8 ? Layout{2, 1, 0, 3} : o == kBGRA8 ? Layout{0, 1, 2, 3} : Layout{3, 2, 1, 0};  // else ARGB8
}

// The packs leave, in each 128-bit quarter q of `bg`, the blue (bytes 0..7) and green (8..15) of pixels
// 8q + 0, 2, 4, 6, 1, 3, 5, 7 (even pixels first), and in `ra` their red and then 255s. These indices
// (two-source byte permutation: 64 + i is byte i of `ra`) put pixels 16h..16h+15 in destination order.
__m512i outputIndex(RgbOut o, int h) {
  const Layout l = layoutOf(o);
  alignas(64) int8_t m[64];
  for (int k = 0; k < 16; ++k) {
    const int pixel = 16 * h + k, q = pixel / 8, within = pixel % 8;
    const int j = 16 * q + within / 2 + 4 * (within & 1);
    m[4 * k + l.blue] = int8_t(j);
    m[4 * k + l.green] = int8_t(j + 8);
    m[4 * k + l.red] = int8_t(64 + j);
    m[4 * k + l.alpha] = int8_t(64 + 16 * q + 8);
  }
  return _mm512_load_si512(m);
}

template <Src422 S, Std STD, RgbOut O>
void yuv8ToRgb8Row(void* dstv, const void* srcv, int32_t n, void (*tailKernel)(void*, const void*, int32_t)) {
  if (n <= 0) return;
  constexpr int kCb = S == kCbYCrY ? 0 : 1, kY0 = S == kCbYCrY ? 1 : 0, kCr = S == kCbYCrY ? 2 : 3,
                kY1 = S == kCbYCrY ? 3 : 2;
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  const Coefficients k = coefficients(STD);
  const __m512 lumaBias = _mm512_set1_ps(8388608.0f + 16.0f), chromaBias = _mm512_set1_ps(8388608.0f + 128.0f);
  const __m512i out0 = outputIndex(O, 0), out1 = outputIndex(O, 1);
  const __m512i opaque = _mm512_set1_epi16(255);
  std::ptrdiff_t i = 0;  // i + 32 stays defined up to INT32_MAX pixels
  for (; i + 32 <= n; i += 32, s += 64, d += 128) {
    const __m512i pairs = _mm512_loadu_si512(s);
    const __m512 cb = sample<kCb>(pairs, chromaBias), cr = sample<kCr>(pairs, chromaBias);
    const __m512 y0 = _mm512_mul_ps(k.luma, sample<kY0>(pairs, lumaBias));
    const __m512 y1 = _mm512_mul_ps(k.luma, sample<kY1>(pairs, lumaBias));
    const __m512 cbBlue = _mm512_mul_ps(k.cbBlue, cb), cbGreen = _mm512_mul_ps(k.cbGreen, cb);
    const __m512 crGreen = _mm512_mul_ps(k.crGreen, cr), crRed = _mm512_mul_ps(k.crRed, cr);
    const __m512i blue = _mm512_packs_epi32(ceilInt(_mm512_add_ps(cbBlue, y0)), ceilInt(_mm512_add_ps(cbBlue, y1)));
    const __m512i green =
        _mm512_packs_epi32(ceilInt(_mm512_add_ps(_mm512_add_ps(cbGreen, y0), crGreen)),
                           ceilInt(_mm512_add_ps(_mm512_add_ps(cbGreen, y1), crGreen)));
    const __m512i red = _mm512_packs_epi32(ceilInt(addOnMultiplier(y0, crRed)), ceilInt(addOnMultiplier(y1, crRed)));
    const __m512i bg = _mm512_packus_epi16(blue, green), ra = _mm512_packus_epi16(red, opaque);
    _mm512_storeu_si512(d, _mm512_permutex2var_epi8(bg, out0, ra));
    _mm512_storeu_si512(d + 64, _mm512_permutex2var_epi8(bg, out1, ra));
  }
  if (i < n) tailKernel(d, s, int32_t(n - i));
}

}  // namespace

#define ZUK_AVX512_YUV8_RGB(SRC, SRCN, STD, STDN, OUT)                                                   \
  extern "C" void AVX512_##SRCN##_##STDN##_To_##OUT(void* d, const void* s, int32_t n) {                 \
    yuv8ToRgb8Row<SRC, STD, k##OUT>(d, s, n, AVX2_##SRCN##_##STDN##_To_##OUT);                           \
  }
#define ZUK_AVX512_YUV8_RGB_ALL(SRC, SRCN, STD, STDN) \
  ZUK_AVX512_YUV8_RGB(SRC, SRCN, STD, STDN, RGBA8)    \
  ZUK_AVX512_YUV8_RGB(SRC, SRCN, STD, STDN, BGRA8)    \
  ZUK_AVX512_YUV8_RGB(SRC, SRCN, STD, STDN, ARGB8)
ZUK_AVX512_YUV8_RGB_ALL(kCbYCrY, CbYCrY8, k601, 601)
ZUK_AVX512_YUV8_RGB_ALL(kCbYCrY, CbYCrY8, k709, 709)
ZUK_AVX512_YUV8_RGB_ALL(kYCbYCr, YCbYCr8, k601, 601)
ZUK_AVX512_YUV8_RGB_ALL(kYCbYCr, YCbYCr8, k709, 709)
