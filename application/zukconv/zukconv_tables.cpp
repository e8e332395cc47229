// Storage and fill of the conversion library's lookup tables (see zukconv_tables.h).
//
// Every entry is computed in 32-bit floats in a fixed order, so that each refill stores exactly the
// bytes already there: a conversion running on another thread while an initialiser runs again reads
// the same values throughout.
#include "zukconv_tables.h"

// Precomputes colour conversion as per-component contributions, so that a pixel needs only table
// lookups and additions. C_Init drives two fillers: one writes a Y, Cb and Cr table together for
// conversion to RGB, the other writes one table per output sample for the way back. Both store
// unrounded, unclamped floats. The tables are zero until C_Init has run, so it must come before
// the first conversion.
#define ZUKCONV_TABLE(name, n) alignas(64) ZukConvColourEntry name[n]

extern "C" {

ZUKCONV_TABLE(y_0_255_To_rgb8_601_Table, 256);
ZUKCONV_TABLE(cb_0_255_To_rgb8_601_Table, 256);
ZUKCONV_TABLE(cr_0_255_To_rgb8_601_Table, 256);
ZUKCONV_TABLE(y_0_255_To_rgb8_709_Table, 256);
ZUKCONV_TABLE(cb_0_255_To_rgb8_709_Table, 256);
ZUKCONV_TABLE(cr_0_255_To_rgb8_709_Table, 256);
ZUKCONV_TABLE(y_0_1023_To_rgb8_601_Table, 1024);
ZUKCONV_TABLE(cb_0_1023_To_rgb8_601_Table, 1024);
ZUKCONV_TABLE(cr_0_1023_To_rgb8_601_Table, 1024);
ZUKCONV_TABLE(y_0_1023_To_rgb8_709_Table, 1024);
ZUKCONV_TABLE(cb_0_1023_To_rgb8_709_Table, 1024);
ZUKCONV_TABLE(cr_0_1023_To_rgb8_709_Table, 1024);
ZUKCONV_TABLE(y_0_1023_To_rgb10_601_Table, 1024);
ZUKCONV_TABLE(cb_0_1023_To_rgb10_601_Table, 1024);
ZUKCONV_TABLE(cr_0_1023_To_rgb10_601_Table, 1024);
ZUKCONV_TABLE(y_0_1023_To_rgb10_709_Table, 1024);
ZUKCONV_TABLE(cb_0_1023_To_rgb10_709_Table, 1024);
ZUKCONV_TABLE(cr_0_1023_To_rgb10_709_Table, 1024);
ZUKCONV_TABLE(rgb_0_255_To_Y8_601_Table, 256);
ZUKCONV_TABLE(rgb_0_255_To_Cb8_601_Table, 256);
ZUKCONV_TABLE(rgb_0_255_To_Cr8_601_Table, 256);
ZUKCONV_TABLE(rgb_0_255_To_Y8_709_Table, 256);
ZUKCONV_TABLE(rgb_0_255_To_Cb8_709_Table, 256);
ZUKCONV_TABLE(rgb_0_255_To_Cr8_709_Table, 256);
ZUKCONV_TABLE(rgb_0_1023_To_Y10_601_Table, 1024);
ZUKCONV_TABLE(rgb_0_1023_To_Cb10_601_Table, 1024);
ZUKCONV_TABLE(rgb_0_1023_To_Cr10_601_Table, 1024);
ZUKCONV_TABLE(rgb_0_1023_To_Y10_709_Table, 1024);
ZUKCONV_TABLE(rgb_0_1023_To_Cb10_709_Table, 1024);
ZUKCONV_TABLE(rgb_0_1023_To_Cr10_709_Table, 1024);

alignas(64) uint16_t rgb_12bit_To_10bit_Table[4096];

// Lanes of a pixel being assembled are alpha, blue, green, red (lane 0 first).
alignas(16) const uint8_t putRGBAShuffleMask[16] = {12, 8, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Each control byte names the source byte for its position: 4, 8, 12, 0 take the low bytes of the
// blue, green, red and alpha lanes, giving B, G, R, A in memory. These const arrays have external
// linkage only because the included header declares them extern first.
alignas(16) const uint8_t putBGRAShuffleMask[16] = {4, 8, 12, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
alignas(16) const uint8_t putARGBShuffleMask[16] = {0, 12, 8, 4, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
alignas(16) const uint8_t putBGRAShuffleMaskFloat[16] = {12, 8, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Widens four bytes to 32-bit lanes in reverse order: byte 3 lands in lane 0 and byte 0 in lane 3,
// upper bytes zero. putBGRAShuffleMaskFloat is the exact inverse, so the two must change together.
alignas(16) const uint8_t getBGRAShuffleMaskFloat[16] = {3, 0xFF, 0xFF, 0xFF, 2, 0xFF, 0xFF, 0xFF,
                                                         1, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF};

}  // extern "C"

namespace {

// Stretches the luma range: 8-bit 235 gives (235 - 16) * 1.1643828, about 255.
constexpr float kLuma = 1.1643828f;

// Cb has no red weight and Cr no blue one; fillToRgb stores 0 for those.
struct ChromaToRgb {
  float cbG, cbB, crR, crG;
};
constexpr ChromaToRgb k601ToRgb{-0.39176172f, 2.0172305f, 1.5960274f, -0.81296873f};
constexpr ChromaToRgb k709ToRgb{-0.21325f, 2.1124024f, 1.7927421f, -0.53291017f};

// Luma weights sum to about 0.8588, so 8-bit white gives 255 * 0.8588 + 16, about 235. Chroma
// weights cancel to about zero, so any grey lands on the chroma offset.
struct RgbToSample {
  float cR, cG, cB;
};
constexpr RgbToSample kY601{0.25678906f, 0.50412893f, 0.09790625f};
constexpr RgbToSample kCb601{-0.14822266f, -0.2909922f, 0.43921486f};
constexpr RgbToSample kCr601{0.43921486f, -0.36778906f, -0.07142578f};
constexpr RgbToSample kY709{0.18258594f, 0.61423045f, 0.06200781f};
constexpr RgbToSample kCb709{-0.10064453f, -0.33857033f, 0.43921486f};
constexpr RgbToSample kCr709{0.43921486f, -0.3989414f, -0.04027344f};

// YCbCr to RGB. `scale` multiplies the index first (0.25 for 10-bit input on the 8-bit scale, 1
// otherwise); lumaOffset/chromaOffset are 16/128 on the 8-bit scale and 64/512 on the 10-bit scale.
void fillToRgb(ZukConvColourEntry* y, ZukConvColourEntry* cb, ZukConvColourEntry* cr, int n, bool quarter,
               float lumaOffset, float chromaOffset, const ChromaToRgb& m) {
  for (int v = 0; v < n; ++v) {
    float u = static_cast<float>(v);
    // Scaling as a float keeps the two low bits: 940 becomes 235, and 941 becomes 235.25.
    if (quarter) u = 0.25f * u;
    // Inputs below the offset go negative: 8-bit 0 gives about -18.63. Nothing is clamped here.
    const float l = (u + (-lumaOffset)) * kLuma;
    const float c = u - chromaOffset;
    y[v] = {l, l, l};
    cb[v] = {0.0f, m.cbG * c, m.cbB * c};
    cr[v] = {m.crR * c, m.crG * c, 0.0f};
  }
}

// The index is a red, green or blue value, and its contribution is read from the member of that
// colour. The offset sits in r alone, so adding t[R].r, t[G].g and t[B].b counts it once. For
// 8-bit white with kY601 that is 81.48 + 128.55 + 24.97, about 235.
void fillFromRgb(ZukConvColourEntry* t, int n, const RgbToSample& c, float offset) {
  for (int v = 0; v < n; ++v) {
    const float f = static_cast<float>(v);
    const float red = c.cR * f;
    t[v] = {red + offset, c.cG * f, c.cB * f};
  }
}

}  // namespace

// Each count passed below must equal the length of its arrays, as the fillers write that many
// entries unchecked.
extern "C" int C_Init(void) {
  // 8-bit tables.
  fillToRgb(y_0_255_To_rgb8_601_Table, cb_0_255_To_rgb8_601_Table, cr_0_255_To_rgb8_601_Table, 256, false,
            16.0f, 128.0f, k601ToRgb);
  fillToRgb(y_0_255_To_rgb8_709_Table, cb_0_255_To_rgb8_709_Table, cr_0_255_To_rgb8_709_Table, 256, false,
            16.0f, 128.0f, k709ToRgb);
  fillFromRgb(rgb_0_255_To_Y8_601_Table, 256, kY601, 16.0f);
  fillFromRgb(rgb_0_255_To_Cb8_601_Table, 256, kCb601, 128.0f);
  fillFromRgb(rgb_0_255_To_Cr8_601_Table, 256, kCr601, 128.0f);
  fillFromRgb(rgb_0_255_To_Y8_709_Table, 256, kY709, 16.0f);
  fillFromRgb(rgb_0_255_To_Cb8_709_Table, 256, kCb709, 128.0f);
  fillFromRgb(rgb_0_255_To_Cr8_709_Table, 256, kCr709, 128.0f);
  // 10-bit tables.
  fillToRgb(y_0_1023_To_rgb8_601_Table, cb_0_1023_To_rgb8_601_Table, cr_0_1023_To_rgb8_601_Table, 1024, true,
            16.0f, 128.0f, k601ToRgb);
  fillToRgb(y_0_1023_To_rgb8_709_Table, cb_0_1023_To_rgb8_709_Table, cr_0_1023_To_rgb8_709_Table, 1024, true,
            16.0f, 128.0f, k709ToRgb);
  // Input and output are both 10-bit here, so the index is used unscaled and the offsets are four
  // times the 8-bit ones.
  fillToRgb(y_0_1023_To_rgb10_601_Table, cb_0_1023_To_rgb10_601_Table, cr_0_1023_To_rgb10_601_Table, 1024,
            false, 64.0f, 512.0f, k601ToRgb);
  fillToRgb(y_0_1023_To_rgb10_709_Table, cb_0_1023_To_rgb10_709_Table, cr_0_1023_To_rgb10_709_Table, 1024,
            false, 64.0f, 512.0f, k709ToRgb);
  // The 8-bit weights serve again because input and output grow together; only the offset changes.
  fillFromRgb(rgb_0_1023_To_Y10_601_Table, 1024, kY601, 64.0f);
  fillFromRgb(rgb_0_1023_To_Cb10_601_Table, 1024, kCb601, 512.0f);
  fillFromRgb(rgb_0_1023_To_Cr10_601_Table, 1024, kCr601, 512.0f);
  fillFromRgb(rgb_0_1023_To_Y10_709_Table, 1024, kY709, 64.0f);
  fillFromRgb(rgb_0_1023_To_Cb10_709_Table, 1024, kCb709, 512.0f);
  fillFromRgb(rgb_0_1023_To_Cr10_709_Table, 1024, kCr709, 512.0f);
  // 12-bit reduction table.
  for (int j = 0; j < 4096; ++j) {
    // The cast truncates, so this equals j >> 2: 7 gives 1.75, stored as 1, and 4095 gives
    // 1023.75, stored as 1023.
    int v = static_cast<int>(static_cast<double>(j) * 0.25);
    if (v > 1023) v = 1023;
    rgb_12bit_To_10bit_Table[j] = static_cast<uint16_t>(v);
  }
  return 1;
}
