// Shared helpers of the SSE4.1 kernels (not part of the library's interface).
#ifndef ZUKCONV_SSE_ZUKCONV_SSE_INTERNAL_H
#define ZUKCONV_SSE_ZUKCONV_SSE_INTERNAL_H

#include <smmintrin.h>  // SSE4.1 (includes SSSE3 and SSE2)

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sse/zukconv_sse.h"

namespace zukconv_sse {

using Table = float[4];  // one table entry: four float lanes

// Studio-range sample levels: the lowest and highest Y and Cb/Cr written.
constexpr float fBlackLevel8 = 16.0f;
constexpr float fWhiteLevelLuma8 = 235.0f;
constexpr float fWhiteLevelChroma8 = 240.0f;
constexpr float fBlackLevel10 = 64.0f;
constexpr float fWhiteLevelLuma10 = 940.0f;
constexpr float fWhiteLevelChroma10 = 960.0f;

// RGB to YCbCr coefficients, each for R, G and B: Y, U (gives Cb) and V
// (gives Cr).
constexpr float coefRGBToY_601[3] = {0.25678906f, 0.50412893f, 0.09790625f};
constexpr float coefRGBToU_601[3] = {-0.14822266f, -0.2909922f, 0.43921486f};
constexpr float coefRGBToV_601[3] = {0.43921486f, -0.36778906f, -0.07142578f};
constexpr float coefRGBToY_709[3] = {0.18258594f, 0.61423045f, 0.06200781f};
constexpr float coefRGBToU_709[3] = {-0.10064453f, -0.33857033f, 0.43921486f};
constexpr float coefRGBToV_709[3] = {0.43921486f, -0.3989414f, -0.04027344f};

// Offsets, lower and upper limits of the RGB to YCbCr sums, lanes (Y, Cr, Y,
// Cb) or (Y1, Cr, Y0, Cb).
inline __m128 yuvOffset8() { return _mm_setr_ps(fBlackLevel8, 128.0f, fBlackLevel8, 128.0f); }
inline __m128 yuvLow8() { return _mm_set1_ps(fBlackLevel8); }
inline __m128 yuvHigh8() { return _mm_setr_ps(fWhiteLevelLuma8, fWhiteLevelChroma8, fWhiteLevelLuma8, fWhiteLevelChroma8); }
inline __m128 yuvOffset10() { return _mm_setr_ps(fBlackLevel10, 512.0f, fBlackLevel10, 512.0f); }
inline __m128 yuvLow10() { return _mm_set1_ps(fBlackLevel10); }
inline __m128 yuvHigh10() {
  return _mm_setr_ps(fWhiteLevelLuma10, fWhiteLevelChroma10, fWhiteLevelLuma10, fWhiteLevelChroma10);
}

// Colour standard selector of the table-driven kernels.
enum Std { k601 = 0, k709 = 1 };

// YCbCr to RGB tables of one standard and one input/output scale.
struct YuvToRgbTables {
  const Table* y;
  const Table* cb;
  const Table* cr;
};

// RGB to YCbCr pair tables of one standard and one input range.
struct RgbToYuvTables {
  const Table* rc;  // r cby0crx
  const Table* gc;  // g cby0crx
  const Table* bc;  // b cby0crx
  const Table* rx;  // r xxxy1
  const Table* gx;  // g xxxy1
  const Table* bx;  // b xxxy1
};

inline YuvToRgbTables yuv8ToRgb8(Std s) {
  return s == k601 ? YuvToRgbTables{y_0_255_To_rgba8_601_Table, cb_0_255_To_rgba8_601_Table,
                                    cr_0_255_To_rgba8_601_Table}
                   : YuvToRgbTables{y_0_255_To_rgba8_709_Table, cb_0_255_To_rgba8_709_Table,
                                    cr_0_255_To_rgba8_709_Table};
}
inline YuvToRgbTables yuv10ToRgb8(Std s) {
  return s == k601 ? YuvToRgbTables{y_0_1023_To_rgba8_601_Table, cb_0_1023_To_rgba8_601_Table,
                                    cr_0_1023_To_rgba8_601_Table}
                   : YuvToRgbTables{y_0_1023_To_rgba8_709_Table, cb_0_1023_To_rgba8_709_Table,
                                    cr_0_1023_To_rgba8_709_Table};
}
inline YuvToRgbTables yuv10ToRgb10(Std s) {
  return s == k601 ? YuvToRgbTables{y_0_1023_To_rgba10_601_Table, cb_0_1023_To_rgba10_601_Table,
                                    cr_0_1023_To_rgba10_601_Table}
                   : YuvToRgbTables{y_0_1023_To_rgba10_709_Table, cb_0_1023_To_rgba10_709_Table,
                                    cr_0_1023_To_rgba10_709_Table};
}
inline RgbToYuvTables rgb8ToYuv(Std s) {
  return s == k601 ? RgbToYuvTables{r_0_255_To_cby0crx_601_Table, g_0_255_To_cby0crx_601_Table,
                                    b_0_255_To_cby0crx_601_Table, r_0_255_To_xxxy1_601_Table,
                                    g_0_255_To_xxxy1_601_Table,   b_0_255_To_xxxy1_601_Table}
                   : RgbToYuvTables{r_0_255_To_cby0crx_709_Table, g_0_255_To_cby0crx_709_Table,
                                    b_0_255_To_cby0crx_709_Table, r_0_255_To_xxxy1_709_Table,
                                    g_0_255_To_xxxy1_709_Table,   b_0_255_To_xxxy1_709_Table};
}
inline RgbToYuvTables rgb10ToYuv(Std s) {
  return s == k601 ? RgbToYuvTables{r_0_1023_To_cby0crx_601_Table, g_0_1023_To_cby0crx_601_Table,
                                    b_0_1023_To_cby0crx_601_Table, r_0_1023_To_xxxy1_601_Table,
                                    g_0_1023_To_xxxy1_601_Table,   b_0_1023_To_xxxy1_601_Table}
                   : RgbToYuvTables{r_0_1023_To_cby0crx_709_Table, g_0_1023_To_cby0crx_709_Table,
                                    b_0_1023_To_cby0crx_709_Table, r_0_1023_To_xxxy1_709_Table,
                                    g_0_1023_To_xxxy1_709_Table,   b_0_1023_To_xxxy1_709_Table};
}

inline __m128 ld(const Table* t, uint32_t i) { return _mm_load_ps(t[i]); }

// Unaligned scalar access.
inline uint32_t rd32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void wr32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint16_t rd16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void wr16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline uint16_t rd16be(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t bswap32(uint32_t v) { return __builtin_bswap32(v); }

// Scaler: the low bytes of lanes 3, 2, 1, 0 back to bytes 0..3, and bytes
// 3, 2, 1, 0 of a pixel, zero-extended, into lanes 0..3; together they keep
// the byte order of the pixel.
inline __m128i putBGRAFloatMask() { return _mm_setr_epi8(12, 8, 4, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1); }
inline __m128i getBGRAFloatMask() { return _mm_setr_epi8(3, -1, -1, -1, 2, -1, -1, -1, 1, -1, -1, -1, 0, -1, -1, -1); }

// Destination layouts of 8-bit RGB outputs.
enum RgbOut { kRGBA8, kBGRA8, kARGB8, kRGB8, kBGR8 };

// pshufb mask that turns four pixels held as bytes (alpha, blue, green, red)
// into four 4-byte pixels of the given layout, or twelve bytes of a 3-byte
// layout followed by four zero bytes.
inline __m128i abgrToLayoutMask(RgbOut o) {
  switch (o) {
    case kRGBA8: return _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    case kBGRA8: return _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12);
    case kARGB8: return _mm_setr_epi8(0, 3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13);
    case kRGB8: return _mm_setr_epi8(3, 2, 1, 7, 6, 5, 11, 10, 9, 15, 14, 13, -1, -1, -1, -1);
    case kBGR8: default:
      return _mm_setr_epi8(1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, -1, -1, -1, -1);
  }
}
// Alpha byte positions (all 0xFF) of four 4-byte pixels of a layout.
inline __m128i alphaBits(RgbOut o) {
  switch (o) {
    case kRGBA8:
    case kBGRA8: return _mm_set1_epi32(int32_t(0xFF000000u));
    case kARGB8: return _mm_set1_epi32(0x000000FF);
    default: return _mm_setzero_si128();
  }
}
constexpr int bytesPerPixel(RgbOut o) { return (o == kRGB8 || o == kBGR8) ? 3 : 4; }

// Stores the first k (1..4) pixels of a 16-byte block of 4-byte pixels, or of
// a 12-byte block of 3-byte pixels.
inline void storePixels(uint8_t* d, __m128i v, int k, int bpp) {
  alignas(16) uint8_t tmp[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(tmp), v);
  std::memcpy(d, tmp, size_t(k) * size_t(bpp));
}
inline void storeFull(uint8_t* d, __m128i v, int bpp) {
  if (bpp == 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
  } else {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v);
    wr32(d + 8, uint32_t(_mm_extract_epi32(v, 2)));
  }
}

}  // namespace zukconv_sse

#endif  // ZUKCONV_SSE_ZUKCONV_SSE_INTERNAL_H
