// Shared helpers of the AVX2 kernels (not part of the library's interface).
//
// Everything here has internal linkage on purpose, and the AVX2 sources use no inline function of the
// SSE4.1 kernels' helpers: these sources are built for AVX2, and the linker keeps one copy of an inline
// function with external linkage for the whole program, which could then be an AVX2 copy running in
// SSE4.1 code on a processor without AVX2.
#ifndef ZUKCONV_AVX2_ZUKCONV_AVX2_INTERNAL_H
#define ZUKCONV_AVX2_ZUKCONV_AVX2_INTERNAL_H

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "avx2/zukconv_avx2.h"
#include "sse/zukconv_sse.h"

namespace {

// Colour standard of the table-driven kernels.
enum Std { k601, k709 };

// Destination layouts of 8-bit RGB outputs.
enum RgbOut { kRGBA8, kBGRA8, kARGB8, kRGB8, kBGR8 };
constexpr int bytesPerPixel(RgbOut o) { return (o == kRGB8 || o == kBGR8) ? 3 : 4; }

// The five products of the 8-bit YCbCr to RGB tables of one standard, read back from the tables: entry v
// holds coefficient * (v - offset), so entry offset + 1 holds the coefficient.
struct YuvCoefficients {
  float luma, cbBlue, cbGreen, crGreen, crRed;
};
inline YuvCoefficients yuv8Coefficients(Std s) {
  const auto& y = s == k601 ? y_0_255_To_rgba8_601_Table : y_0_255_To_rgba8_709_Table;
  const auto& cb = s == k601 ? cb_0_255_To_rgba8_601_Table : cb_0_255_To_rgba8_709_Table;
  const auto& cr = s == k601 ? cr_0_255_To_rgba8_601_Table : cr_0_255_To_rgba8_709_Table;
  return {y[17][1], cb[129][1], cb[129][2], cr[129][2], cr[129][3]};
}

// The same five products of the 10-bit YCbCr to 8-bit RGB tables: entry v holds coefficient * (v / 4 -
// offset), which is exactly (coefficient / 4) * (v - 4 * offset); entries 65 and 513 hold coefficient / 4.
inline YuvCoefficients yuv10Coefficients(Std s) {
  const auto& y = s == k601 ? y_0_1023_To_rgba8_601_Table : y_0_1023_To_rgba8_709_Table;
  const auto& cb = s == k601 ? cb_0_1023_To_rgba8_601_Table : cb_0_1023_To_rgba8_709_Table;
  const auto& cr = s == k601 ? cr_0_1023_To_rgba8_601_Table : cr_0_1023_To_rgba8_709_Table;
  return {y[65][1], cb[513][1], cb[513][2], cr[513][2], cr[513][3]};
}

// Coefficient of each component in each sample of the RGB to YCbCr pair tables, read back from the
// tables (entry 1 holds coefficient * 1; lanes 1 Cr, 2 Y0, 3 Cb).
struct RgbCoefficients {
  float yr, yg, yb, ur, ug, ub, vr, vg, vb;
};
inline RgbCoefficients rgb8Coefficients(Std s) {
  const auto& r = s == k601 ? r_0_255_To_cby0crx_601_Table : r_0_255_To_cby0crx_709_Table;
  const auto& g = s == k601 ? g_0_255_To_cby0crx_601_Table : g_0_255_To_cby0crx_709_Table;
  const auto& b = s == k601 ? b_0_255_To_cby0crx_601_Table : b_0_255_To_cby0crx_709_Table;
  return {r[1][2], g[1][2], b[1][2], r[1][3], g[1][3], b[1][3], r[1][1], g[1][1], b[1][1]};
}

// Source byte orders of 8-bit 4:2:2.
enum Src422 { kCbYCrY, kYCbYCr };

// 4-byte RGB sources and 8-bit 4:2:2 destinations of the RGB to 4:2:2 kernels.
enum Src4 { kFromRGBA, kFromBGRA, kFromARGB };
enum Dst422 { kToCbYCrY, kToYCbYCr };

// Bit offsets of red, green and blue in a little-endian 32-bit pixel.
constexpr int redShift(Src4 s) { return s == kFromRGBA ? 0 : s == kFromBGRA ? 16 : 8; }
constexpr int greenShift(Src4 s) { return s == kFromARGB ? 16 : 8; }
constexpr int blueShift(Src4 s) { return s == kFromRGBA ? 16 : s == kFromBGRA ? 0 : 24; }

inline void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint32_t load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

#endif  // ZUKCONV_AVX2_ZUKCONV_AVX2_INTERNAL_H
