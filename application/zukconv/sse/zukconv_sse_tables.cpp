// Colour lookup tables of the SSE4.1 kernels and their initialisation.
//
// Every colour conversion of the kernels adds table entries instead of
// multiplying: each entry is one single-precision product of a matrix
// coefficient and an (exact) offset sample value, so the kernels only add,
// limit, round and reorder.
#include "sse/zukconv_sse_internal.h"

extern "C" {
#define ZUK_SSE_TABLE(name, n) alignas(16) float name[n][4];
ZUK_SSE_TABLE(y_0_255_To_rgba8_601_Table, 256)
ZUK_SSE_TABLE(cb_0_255_To_rgba8_601_Table, 256)
ZUK_SSE_TABLE(cr_0_255_To_rgba8_601_Table, 256)
ZUK_SSE_TABLE(y_0_255_To_rgba8_709_Table, 256)
ZUK_SSE_TABLE(cb_0_255_To_rgba8_709_Table, 256)
ZUK_SSE_TABLE(cr_0_255_To_rgba8_709_Table, 256)
ZUK_SSE_TABLE(y_0_1023_To_rgba8_601_Table, 1024)
ZUK_SSE_TABLE(cb_0_1023_To_rgba8_601_Table, 1024)
ZUK_SSE_TABLE(cr_0_1023_To_rgba8_601_Table, 1024)
ZUK_SSE_TABLE(y_0_1023_To_rgba8_709_Table, 1024)
ZUK_SSE_TABLE(cb_0_1023_To_rgba8_709_Table, 1024)
ZUK_SSE_TABLE(cr_0_1023_To_rgba8_709_Table, 1024)
ZUK_SSE_TABLE(y_0_1023_To_rgba10_601_Table, 1024)
ZUK_SSE_TABLE(cb_0_1023_To_rgba10_601_Table, 1024)
ZUK_SSE_TABLE(cr_0_1023_To_rgba10_601_Table, 1024)
ZUK_SSE_TABLE(y_0_1023_To_rgba10_709_Table, 1024)
ZUK_SSE_TABLE(cb_0_1023_To_rgba10_709_Table, 1024)
ZUK_SSE_TABLE(cr_0_1023_To_rgba10_709_Table, 1024)
ZUK_SSE_TABLE(r_0_255_To_cby0crx_601_Table, 256)
ZUK_SSE_TABLE(g_0_255_To_cby0crx_601_Table, 256)
ZUK_SSE_TABLE(b_0_255_To_cby0crx_601_Table, 256)
ZUK_SSE_TABLE(r_0_255_To_xxxy1_601_Table, 256)
ZUK_SSE_TABLE(g_0_255_To_xxxy1_601_Table, 256)
ZUK_SSE_TABLE(b_0_255_To_xxxy1_601_Table, 256)
ZUK_SSE_TABLE(r_0_255_To_cby0crx_709_Table, 256)
ZUK_SSE_TABLE(g_0_255_To_cby0crx_709_Table, 256)
ZUK_SSE_TABLE(b_0_255_To_cby0crx_709_Table, 256)
ZUK_SSE_TABLE(r_0_255_To_xxxy1_709_Table, 256)
ZUK_SSE_TABLE(g_0_255_To_xxxy1_709_Table, 256)
ZUK_SSE_TABLE(b_0_255_To_xxxy1_709_Table, 256)
ZUK_SSE_TABLE(r_0_1023_To_cby0crx_601_Table, 1024)
ZUK_SSE_TABLE(g_0_1023_To_cby0crx_601_Table, 1024)
ZUK_SSE_TABLE(b_0_1023_To_cby0crx_601_Table, 1024)
ZUK_SSE_TABLE(r_0_1023_To_xxxy1_601_Table, 1024)
ZUK_SSE_TABLE(g_0_1023_To_xxxy1_601_Table, 1024)
ZUK_SSE_TABLE(b_0_1023_To_xxxy1_601_Table, 1024)
ZUK_SSE_TABLE(r_0_1023_To_cby0crx_709_Table, 1024)
ZUK_SSE_TABLE(g_0_1023_To_cby0crx_709_Table, 1024)
ZUK_SSE_TABLE(b_0_1023_To_cby0crx_709_Table, 1024)
ZUK_SSE_TABLE(r_0_1023_To_xxxy1_709_Table, 1024)
ZUK_SSE_TABLE(g_0_1023_To_xxxy1_709_Table, 1024)
ZUK_SSE_TABLE(b_0_1023_To_xxxy1_709_Table, 1024)
#undef ZUK_SSE_TABLE
}

namespace zukconv_sse {

namespace {

// Studio-range luma scale and the colour-difference coefficients.
constexpr float kLuma = 1.1643828f;
struct ChromaCoef {
  float kB;   // Cb to blue
  float kGb;  // Cb to green
  float kGr;  // Cr to green
  float kR;   // Cr to red
};
constexpr ChromaCoef kChroma[2] = {
    {2.0172305f, -0.39176172f, -0.81296873f, 1.5960274f},  // BT.601
    {2.1124024f, -0.21325f, -0.53291017f, 1.7927421f},     // BT.709
};
// RGB to YCbCr coefficients (R, G, B) of Y, Cb (U) and Cr (V).
struct RgbCoef {
  const float* y;
  const float* u;
  const float* v;
};
constexpr RgbCoef kRgb[2] = {
    {coefRGBToY_601, coefRGBToU_601, coefRGBToV_601},
    {coefRGBToY_709, coefRGBToU_709, coefRGBToV_709},
};

void setLanes(Table& t, float l0, float l1, float l2, float l3) {
  t[0] = l0;
  t[1] = l1;
  t[2] = l2;
  t[3] = l3;
}

// Luma entry (0, y, y, y) and chroma entries for one centred value c.
void fillYuvEntry(Table* y, Table* cb, Table* cr, int i, float yOff, float c, const ChromaCoef& k) {
  const float l = kLuma * yOff;
  setLanes(y[i], 0.0f, l, l, l);
  setLanes(cb[i], 0.0f, k.kB * c, k.kGb * c, 0.0f);
  setLanes(cr[i], 0.0f, 0.0f, k.kGr * c, k.kR * c);
}

// Pair-table entries of one RGB index value a.
void fillRgbEntry(const RgbToYuvTables& t, int i, float a, const RgbCoef& k) {
  auto* rc = const_cast<Table*>(t.rc);
  auto* gc = const_cast<Table*>(t.gc);
  auto* bc = const_cast<Table*>(t.bc);
  auto* rx = const_cast<Table*>(t.rx);
  auto* gx = const_cast<Table*>(t.gx);
  auto* bx = const_cast<Table*>(t.bx);
  setLanes(rc[i], 0.0f, k.v[0] * a, k.y[0] * a, k.u[0] * a);
  setLanes(gc[i], 0.0f, k.v[1] * a, k.y[1] * a, k.u[1] * a);
  setLanes(bc[i], 0.0f, k.v[2] * a, k.y[2] * a, k.u[2] * a);
  setLanes(rx[i], k.y[0] * a, 0.0f, 0.0f, 0.0f);
  setLanes(gx[i], k.y[1] * a, 0.0f, 0.0f, 0.0f);
  setLanes(bx[i], k.y[2] * a, 0.0f, 0.0f, 0.0f);
}

Table* mut(const Table* t) { return const_cast<Table*>(t); }

}  // namespace
}  // namespace zukconv_sse

extern "C" int AMD64_Init(void) {
  using namespace zukconv_sse;
  for (int s = 0; s < 2; ++s) {
    const Std std = s == 0 ? k601 : k709;
    const ChromaCoef& ck = kChroma[s];
    const RgbCoef& rk = kRgb[s];
    const YuvToRgbTables t8 = yuv8ToRgb8(std);
    const YuvToRgbTables t10_8 = yuv10ToRgb8(std);
    const YuvToRgbTables t10_10 = yuv10ToRgb10(std);
    const RgbToYuvTables r8 = rgb8ToYuv(std);
    const RgbToYuvTables r10 = rgb10ToYuv(std);
    for (int i = 0; i < 256; ++i) {
      const float a = float(i);
      fillRgbEntry(r8, i, a, rk);
      fillYuvEntry(mut(t8.y), mut(t8.cb), mut(t8.cr), i, a - 16.0f, a - 128.0f, ck);
    }
    for (int i = 0; i < 1024; ++i) {
      const float a = float(i);
      fillRgbEntry(r10, i, a, rk);
      const float q = 0.25f * a;
      fillYuvEntry(mut(t10_8.y), mut(t10_8.cb), mut(t10_8.cr), i, q - 16.0f, q - 128.0f, ck);
      fillYuvEntry(mut(t10_10.y), mut(t10_10.cb), mut(t10_10.cr), i, a - 64.0f, a - 512.0f, ck);
    }
  }
  return 1;
}
