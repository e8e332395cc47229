// Plain scalar model of the SSE kernels' arithmetic: the same table values,
// single-precision sums in the same order, the same limits and rounding,
// written one sample at a time. The kernels must match it bit for bit.
#ifndef TESTS_ZUKCONV_SSE_REF_MODEL_H
#define TESTS_ZUKCONV_SSE_REF_MODEL_H

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ref {

using Entry = std::array<float, 4>;
using Tab = std::vector<Entry>;

// An entry is added lane by lane. For YCbCr input the lanes are unused, B, G, R; for RGB input
// they are second luma, Cr, first luma, Cb.
struct Tables {
  // [std][...]: std 0 = BT.601, 1 = BT.709.
  Tab y8[2], cb8[2], cr8[2];        // 8-bit in, 8-bit scale
  // The index is multiplied by 0.25 and keeps its fraction, so code 326 acts as 81.5.
  Tab y10_8[2], cb10_8[2], cr10_8[2];  // 10-bit in, 8-bit scale
  Tab y10[2], cb10[2], cr10[2];     // 10-bit in, 10-bit scale
  // The c tables serve the first pixel of a pair and the x tables the second, which contributes
  // luma only.
  Tab rc8[2], gc8[2], bc8[2], rx8[2], gx8[2], bx8[2];
  Tab rc10[2], gc10[2], bc10[2], rx10[2], gx10[2], bx10[2];
};

// Built on the first call and shared afterwards. All arithmetic stays in float, since double
// intermediates could change the last bit of an entry.
inline const Tables& tables() {
  static const Tables t = [] {
    Tables t;
    const float K = 1.1643828f;
    const float kB[2] = {2.0172305f, 2.1124024f}, kGb[2] = {-0.39176172f, -0.21325f};
    const float kGr[2] = {-0.81296873f, -0.53291017f}, kR[2] = {1.5960274f, 1.7927421f};
    // Columns are R, G, B. Each luma row sums to about 219/255, so 255 spans 16 to 235 once the
    // offset is added; the chroma rows below sum to about 0, so grey stays neutral.
    const float cy[2][3] = {{0.25678906f, 0.50412893f, 0.09790625f}, {0.18258594f, 0.61423045f, 0.06200781f}};
    const float cu[2][3] = {{-0.14822266f, -0.2909922f, 0.43921486f}, {-0.10064453f, -0.33857033f, 0.43921486f}};
    const float cv[2][3] = {{0.43921486f, -0.36778906f, -0.07142578f}, {0.43921486f, -0.3989414f, -0.04027344f}};
    for (int s = 0; s < 2; ++s) {
      // yo and co are the luma and chroma zero points on the scaled range, subtracted before the
      // gain is applied.
      auto yuv = [&](Tab& y, Tab& cb, Tab& cr, int n, float scale, float yo, float co) {
        y.resize(n); cb.resize(n); cr.resize(n);
        for (int i = 0; i < n; ++i) {
          const float u = scale * float(i);
          const float l = K * (u - yo), c = u - co;
          y[i] = {0.0f, l, l, l};
          cb[i] = {0.0f, kB[s] * c, kGb[s] * c, 0.0f};
          cr[i] = {0.0f, 0.0f, kGr[s] * c, kR[s] * c};
        }
      };
      yuv(t.y8[s], t.cb8[s], t.cr8[s], 256, 1.0f, 16.0f, 128.0f);
      yuv(t.y10_8[s], t.cb10_8[s], t.cr10_8[s], 1024, 0.25f, 16.0f, 128.0f);
      yuv(t.y10[s], t.cb10[s], t.cr10[s], 1024, 1.0f, 64.0f, 512.0f);
      // No offset is included here: six entries are summed per pair, so the caller must add it
      // once at the end.
      auto rgb = [&](Tab* c, Tab* x, int n) {
        for (int k = 0; k < 3; ++k) {
          c[k].resize(n); x[k].resize(n);
          for (int i = 0; i < n; ++i) {
            const float a = float(i);
            c[k][i] = {0.0f, cv[s][k] * a, cy[s][k] * a, cu[s][k] * a};
            x[k][i] = {cy[s][k] * a, 0.0f, 0.0f, 0.0f};
          }
        }
      };
      Tab c8[3], x8[3], c10[3], x10[3];
      rgb(c8, x8, 256);
      rgb(c10, x10, 1024);
      t.rc8[s] = c8[0]; t.gc8[s] = c8[1]; t.bc8[s] = c8[2];
      t.rx8[s] = x8[0]; t.gx8[s] = x8[1]; t.bx8[s] = x8[2];
      t.rc10[s] = c10[0]; t.gc10[s] = c10[1]; t.bc10[s] = c10[2];
      t.rx10[s] = x10[0]; t.gx10[s] = x10[1]; t.bx10[s] = x10[2];
    }
    return t;
  }();
  return t;
}

// Writes one 8-bit RGB pixel (r, g, b) with alpha 255 in a named layout.
enum class Rgb { RGBA8, BGRA8, ARGB8, RGB8, BGR8 };
inline int bpp(Rgb o) { return (o == Rgb::RGB8 || o == Rgb::BGR8) ? 3 : 4; }
// Values are narrowed to bytes without a check, so callers must limit them to 0..255 first.
inline void putRgb(uint8_t* d, Rgb o, int r, int g, int b) {
  switch (o) {
    case Rgb::RGBA8: d[0] = r; d[1] = g; d[2] = b; d[3] = 255; break;
    case Rgb::BGRA8: d[0] = b; d[1] = g; d[2] = r; d[3] = 255; break;
    case Rgb::ARGB8: d[0] = 255; d[1] = r; d[2] = g; d[3] = b; break;
    case Rgb::RGB8: d[0] = r; d[1] = g; d[2] = b; break;
    case Rgb::BGR8: d[0] = b; d[1] = g; d[2] = r; break;
  }
}

// NaN fails both comparisons and is returned unchanged.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// The top byte is widened before the shift because 255 << 24 does not fit in an int.
inline uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
inline uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
inline void putLe32(uint8_t* p, uint32_t v) { p[0] = v; p[1] = v >> 8; p[2] = v >> 16; p[3] = v >> 24; }
inline void putBe32(uint8_t* p, uint32_t v) { p[0] = v >> 24; p[1] = v >> 16; p[2] = v >> 8; p[3] = v; }

}  // namespace ref

#endif  // TESTS_ZUKCONV_SSE_REF_MODEL_H
