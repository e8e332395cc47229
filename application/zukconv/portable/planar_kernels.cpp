// Portable planar row routines: one row r of a frame between the planar YCbCr layouts (420PL2 = NV12,
// 422PL2 = NV16, 420PL3 = I420, 422PL3, with 8-bit samples or 16-bit little-endian words holding
// 10 bits) and the packed 2vuy and v210 layouts or 8-bit RGB with alpha.
//
// Planes are tightly packed and follow the luma plane: PL2 has one plane of interleaved Cb, Cr (Cb
// first); PL3 a Cb plane then a Cr plane, each w / 2 samples wide. 4:2:0 luma rows 2c and 2c + 1 share
// chroma row c. A v210 row occupies whole 128-byte blocks of 48 pixels.
//
// Beyond the nominal contract (even width, even 4:2:0 height, 0 <= r < h) the routines stay inside the
// frames: a row index outside the frame converts nothing; with an odd width the last, single pixel
// keeps its luma and takes neutral chroma when read (nothing is stored for its missing chroma); a 4:2:0
// frame of odd height has no chroma row for its last row, which then reads neutral chroma and writes
// none. A partial v210 group at the end of a row is converted pixel by pixel up to the last pixel;
// fields of its last word that no pixel of the row fills are zero. Stopping after the group's second
// (PL2) or third word would leave the last pixels of the row unconverted, as the two last pixels of
// every 4096-pixel row (6 * 682 + 4), which would then show what the destination held before.
// Pair and group indexes are std::ptrdiff_t, so byte offsets such as 4 * pair stay defined for every width.
#include <cstddef>
#include <cstdint>

#include "portable/pixel_formats.h"
#include "portable/zukconv_portable.h"

using namespace zukconv::portable;

namespace {

constexpr bool k601 = false;
constexpr bool k709 = true;
constexpr bool kPL2 = false;
constexpr bool kPL3 = true;
constexpr bool k420 = true;
constexpr bool k422 = false;
constexpr int kYCbYCr8 = 1;
constexpr int kYCbYCr10 = 2;
constexpr int kv210 = 2;  // the 10-bit planar samples, as spelled in RGB conversion names

// Addresses of what row r of a planar frame uses.
struct PlanarRow {
  uint8_t* y = nullptr;   // luma row
  uint8_t* cb = nullptr;  // PL2: interleaved chroma row; PL3: Cb row
  uint8_t* cr = nullptr;  // PL3: Cr row
  bool chroma = false;    // the frame has the chroma row that row r uses
};

template <bool Is420, bool Pl3>
PlanarRow planarRow(const void* frame, int u, int w, int h, int r) {
  uint8_t* base = static_cast<uint8_t*>(const_cast<void*>(frame));
  PlanarRow p;
  const long long lw = w, lh = h, lu = u;
  p.y = base + lu * lw * r;
  uint8_t* cstart = base + lu * lw * lh;
  const long long chromaRows = Is420 ? lh / 2 : lh;
  const long long c = Is420 ? r / 2 : r;
  p.chroma = c < chromaRows;
  if (!p.chroma) return p;
  if constexpr (!Pl3) {
    p.cb = cstart + lu * lw * c;
  } else {
    const long long cw = lw / 2;
    p.cb = cstart + lu * cw * c;
    p.cr = cstart + lu * cw * chromaRows + lu * cw * c;
  }
  return p;
}

inline uint32_t getSample(const uint8_t* row, int u, long long i) {
  return u == 1 ? row[i] : (ld16le(row + 2 * i) & 0x3FF);
}
inline void putSample(uint8_t* row, int u, long long i, uint32_t v) {
  if (u == 1) row[i] = uint8_t(v);
  else st16le(row + 2 * i, v & 0x3FF);
}

// Chroma pair k of a planar row (PL2: samples 2k and 2k + 1 of the interleaved row; PL3: sample k).
template <bool Pl3>
inline void getChroma(const PlanarRow& p, int u, std::ptrdiff_t k, uint32_t& cb, uint32_t& cr) {
  if constexpr (Pl3) {
    cb = getSample(p.cb, u, k);
    cr = getSample(p.cr, u, k);
  } else {
    cb = getSample(p.cb, u, 2 * k);
    cr = getSample(p.cb, u, 2 * k + 1);
  }
}
template <bool Pl3>
inline void putChroma(const PlanarRow& p, int u, std::ptrdiff_t k, uint32_t cb, uint32_t cr) {
  if constexpr (Pl3) {
    putSample(p.cb, u, k, cb);
    putSample(p.cr, u, k, cr);
  } else {
    putSample(p.cb, u, 2 * k, cb);
    putSample(p.cb, u, 2 * k + 1, cr);
  }
}

inline bool rowOutside(int w, int h, int r) { return w < 1 || h < 1 || r < 0 || r >= h; }

inline uint8_t* v210Row(const void* frame, int w, int r) {
  const long long stride = (static_cast<long long>(w) + 47) / 48 * 128;
  return static_cast<uint8_t*>(const_cast<void*>(frame)) + stride * r;
}

// Groups of six pixels (the last one partial) in a row of w pixels; (w + 5) / 6 would overflow near INT_MAX.
inline std::ptrdiff_t v210Groups(int w) { return (std::ptrdiff_t(w) + 5) / 6; }

// Number of words of a v210 group that hold the first m pixels (m = 1..6).
inline int v210Words(int m) { return m >= 6 ? 4 : (2 * m - 1) / 3 + 1; }

// Sample sequence of a v210 group: Cb0 Y0 Cr0 Y1 Cb1 Y2 Cr1 Y3 Cb2 Y4 Cr2 Y5.
inline int seqY(int j) { return 2 * j + 1; }
inline int seqCb(int k) { return 4 * k; }
inline int seqCr(int k) { return 4 * k + 2; }

// ---- planar to packed 4:2:2 ----

template <bool Is420, bool Pl3, int U>
void planarTo2vuy(void* dst, const void* src, int w, int h, int r) {
  if (rowOutside(w, h, r)) return;
  const PlanarRow p = planarRow<Is420, Pl3>(src, U, w, h, r);
  uint8_t* o = static_cast<uint8_t*>(dst) + 2LL * w * r;
  const int shift = U == 1 ? 0 : 2;
  const std::ptrdiff_t pairs = w / 2;
  for (std::ptrdiff_t k = 0; k < pairs; ++k) {
    uint32_t cb = 512 >> (2 - shift), cr = cb;
    if (p.chroma) getChroma<Pl3>(p, U, k, cb, cr);
    o[4 * k] = uint8_t((cb >> shift) & 0xFF);
    o[4 * k + 1] = uint8_t((getSample(p.y, U, 2 * k) >> shift) & 0xFF);
    o[4 * k + 2] = uint8_t((cr >> shift) & 0xFF);
    o[4 * k + 3] = uint8_t((getSample(p.y, U, 2 * k + 1) >> shift) & 0xFF);
  }
  if (w & 1) {
    o[4 * pairs] = 128;
    o[4 * pairs + 1] = uint8_t((getSample(p.y, U, w - 1) >> shift) & 0xFF);
  }
}

template <bool Is420, bool Pl3, int U>
void planarToV210(void* dst, const void* src, int w, int h, int r) {
  if (rowOutside(w, h, r)) return;
  const PlanarRow p = planarRow<Is420, Pl3>(src, U, w, h, r);
  uint8_t* o = v210Row(dst, w, r);
  const int shift = U == 1 ? 2 : 0;
  const std::ptrdiff_t groups = v210Groups(w);
  for (std::ptrdiff_t g = 0; g < groups; ++g) {
    const int m = w - 6 * g < 6 ? int(w - 6 * g) : 6;
    uint32_t f[12] = {};
    for (int j = 0; j < m; ++j) f[seqY(j)] = getSample(p.y, U, 6 * g + j) << shift;
    if (p.chroma) {
      for (int k = 0; k < m / 2; ++k) {
        uint32_t cb, cr;
        getChroma<Pl3>(p, U, 3 * g + k, cb, cr);
        f[seqCb(k)] = cb << shift;
        f[seqCr(k)] = cr << shift;
      }
    }
    const int words = v210Words(m);
    for (int k = 0; k < words; ++k) st32le(o + 16 * g + 4 * k, v210Word(f[3 * k], f[3 * k + 1], f[3 * k + 2]));
  }
}

template <bool Is420, bool Pl3, int U, bool ToV210>
struct PlanarToPacked {
  static void run(void* d, const void* s, int w, int h, int r) {
    if constexpr (ToV210) planarToV210<Is420, Pl3, U>(d, s, w, h, r);
    else planarTo2vuy<Is420, Pl3, U>(d, s, w, h, r);
  }
};

// ---- packed 4:2:2 to planar ----

template <bool Is420, bool Pl3, int U>
void twoVuyToPlanar(void* dst, const void* src, int w, int h, int r) {
  if (rowOutside(w, h, r)) return;
  const PlanarRow p = planarRow<Is420, Pl3>(dst, U, w, h, r);
  const uint8_t* s = static_cast<const uint8_t*>(src) + 2LL * w * r;
  const std::ptrdiff_t pairs = w / 2;
  for (std::ptrdiff_t k = 0; k < pairs; ++k) {
    putSample(p.y, U, 2 * k, s[4 * k + 1]);
    putSample(p.y, U, 2 * k + 1, s[4 * k + 3]);
    if (p.chroma) putChroma<Pl3>(p, U, k, s[4 * k], s[4 * k + 2]);
  }
  if (w & 1) putSample(p.y, U, w - 1, s[4 * pairs + 1]);
}

template <bool Is420, bool Pl3, int U>
void v210ToPlanar(void* dst, const void* src, int w, int h, int r) {
  if (rowOutside(w, h, r)) return;
  const PlanarRow p = planarRow<Is420, Pl3>(dst, U, w, h, r);
  const uint8_t* s = v210Row(src, w, r);
  const std::ptrdiff_t groups = v210Groups(w);
  for (std::ptrdiff_t g = 0; g < groups; ++g) {
    const int m = w - 6 * g < 6 ? int(w - 6 * g) : 6;
    uint32_t f[12] = {};
    const int words = v210Words(m);
    for (int k = 0; k < words; ++k) {
      const uint32_t word = ld32le(s + 16 * g + 4 * k);
      f[3 * k] = word & 0x3FF;
      f[3 * k + 1] = (word >> 10) & 0x3FF;
      f[3 * k + 2] = (word >> 20) & 0x3FF;
    }
    auto cv = [](uint32_t field) { return U == 1 ? (field >> 2) & 0xFF : field; };
    for (int j = 0; j < m; ++j) putSample(p.y, U, 6 * g + j, cv(f[seqY(j)]));
    if (p.chroma)
      for (int k = 0; k < m / 2; ++k) putChroma<Pl3>(p, U, 3 * g + k, cv(f[seqCb(k)]), cv(f[seqCr(k)]));
  }
}

template <bool FromV210, bool Is420, bool Pl3, int U>
struct PackedToPlanar {
  static void run(void* d, const void* s, int w, int h, int r) {
    if constexpr (FromV210) v210ToPlanar<Is420, Pl3, U>(d, s, w, h, r);
    else twoVuyToPlanar<Is420, Pl3, U>(d, s, w, h, r);
  }
};

// ---- planar to RGB ----

template <bool Is420, bool Pl3, int U, bool Bt709, class D>
void planarToRgb(void* dst, const void* src, int w, int h, int r) {
  if (rowOutside(w, h, r)) return;
  const PlanarRow p = planarRow<Is420, Pl3>(src, U, w, h, r);
  uint8_t* o = static_cast<uint8_t*>(dst) + 4LL * w * r;
  const ToRgbTables t = U == 1 ? toRgb8From8(Bt709) : toRgb8From10(Bt709);
  constexpr bool roundUp = U == 1;
  const uint32_t neutral = U == 1 ? 128 : 512;
  for (std::ptrdiff_t k = 0; 2 * k < w; ++k) {
    uint32_t cb = neutral, cr = neutral;
    if (p.chroma && 2 * k + 1 < w) getChroma<Pl3>(p, U, k, cb, cr);
    for (std::ptrdiff_t i = 2 * k; i < 2 * k + 2 && i < w; ++i) {
      Px px = ycbcrToRgb<roundUp>(t, getSample(p.y, U, i), cb, cr, 255);
      px.a = 255;
      D::write(o, i, px);
    }
  }
}

template <bool Is420, bool Pl3, int U, bool Bt709, class D>
struct PlanarToRgb {
  static void run(void* d, const void* s, int w, int h, int r) { planarToRgb<Is420, Pl3, U, Bt709, D>(d, s, w, h, r); }
};

// ---- RGB to planar ----

template <class S, bool Is420, bool Pl3, int U, bool Bt709>
void rgbToPlanar(void* dst, const void* src, int w, int h, int r) {
  if (rowOutside(w, h, r)) return;
  const PlanarRow p = planarRow<Is420, Pl3>(dst, U, w, h, r);
  const uint8_t* s = static_cast<const uint8_t*>(src) + 4LL * w * r;
  const FromRgbTables t = U == 1 ? fromRgb8(Bt709) : fromRgb10(Bt709);
  const int hi = U == 1 ? 255 : 1023;
  const int shift = U == 1 ? 0 : 2;
  for (int i = 0; i < w; ++i) {
    const Px px = S::read(s, i);
    const uint32_t R = px.r << shift, G = px.g << shift, B = px.b << shift;
    putSample(p.y, U, i, uint32_t(toYcbcrSample(t.y, R, G, B, hi)));
    if ((i & 1) == 0 && i + 1 < w && p.chroma)
      putChroma<Pl3>(p, U, i / 2, uint32_t(toYcbcrSample(t.cb, R, G, B, hi)),
                     uint32_t(toYcbcrSample(t.cr, R, G, B, hi)));
  }
}

template <class S, bool Is420, bool Pl3, int U, bool Bt709>
struct RgbToPlanar {
  static void run(void* d, const void* s, int w, int h, int r) { rgbToPlanar<S, Is420, Pl3, U, Bt709>(d, s, w, h, r); }
};

}  // namespace

#define ZUKCONV_PLANAR_ARGS void *dst, const void *src, int w, int h, int r
#define ZUKCONV_C_PLANAR_TO_PACKED(SUB, PL, S, D)                                             \
  extern "C" void C_##SUB##PL##_##S##_To_##D(ZUKCONV_PLANAR_ARGS) {                          \
    PlanarToPacked<k##SUB, k##PL, k##S, sizeof(#D) == 5 && #D[0] == 'v'>::run(dst, src, w, h, r); \
  }
#define ZUKCONV_C_PACKED_TO_PLANAR(S, SUB, PL, D)                                   \
  extern "C" void C_##S##_To_##SUB##PL##_##D(ZUKCONV_PLANAR_ARGS) {                \
    PackedToPlanar<#S[0] == 'v', k##SUB, k##PL, k##D>::run(dst, src, w, h, r);     \
  }
#define ZUKCONV_C_PLANAR_TO_RGB(SUB, PL, S, M, D)                                  \
  extern "C" void C_##SUB##PL##_##S##_##M##_To_##D(ZUKCONV_PLANAR_ARGS) {          \
    PlanarToRgb<k##SUB, k##PL, k##S, k##M, D>::run(dst, src, w, h, r);             \
  }
#define ZUKCONV_C_RGB_TO_PLANAR(S, SUB, PL, D, M)                                  \
  extern "C" void C_##S##_To_##SUB##PL##_##D##_##M(ZUKCONV_PLANAR_ARGS) {          \
    RgbToPlanar<S, k##SUB, k##PL, k##D, k##M>::run(dst, src, w, h, r);             \
  }

ZUKCONV_C_PACKED_TO_PLANAR(2vuy, 420, PL2, YCbYCr8)
ZUKCONV_C_PACKED_TO_PLANAR(2vuy, 420, PL3, YCbYCr8)
ZUKCONV_C_PACKED_TO_PLANAR(2vuy, 422, PL2, YCbYCr8)
ZUKCONV_C_PACKED_TO_PLANAR(2vuy, 422, PL3, YCbYCr8)
ZUKCONV_C_PLANAR_TO_PACKED(420, PL2, YCbYCr10, 2vuy)
ZUKCONV_C_PLANAR_TO_PACKED(420, PL2, YCbYCr10, v210)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, YCbYCr8, 601, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, YCbYCr8, 601, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, YCbYCr8, 601, RGBA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, YCbYCr8, 709, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, YCbYCr8, 709, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, YCbYCr8, 709, RGBA8)
ZUKCONV_C_PLANAR_TO_PACKED(420, PL2, YCbYCr8, 2vuy)
ZUKCONV_C_PLANAR_TO_PACKED(420, PL2, YCbYCr8, v210)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, v210, 601, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, v210, 601, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, v210, 601, RGBA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, v210, 709, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, v210, 709, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL2, v210, 709, RGBA8)
ZUKCONV_C_PLANAR_TO_PACKED(420, PL3, YCbYCr10, 2vuy)
ZUKCONV_C_PLANAR_TO_PACKED(420, PL3, YCbYCr10, v210)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, YCbYCr8, 601, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, YCbYCr8, 601, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, YCbYCr8, 601, RGBA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, YCbYCr8, 709, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, YCbYCr8, 709, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, YCbYCr8, 709, RGBA8)
ZUKCONV_C_PLANAR_TO_PACKED(420, PL3, YCbYCr8, 2vuy)
ZUKCONV_C_PLANAR_TO_PACKED(420, PL3, YCbYCr8, v210)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, v210, 601, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, v210, 601, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, v210, 601, RGBA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, v210, 709, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, v210, 709, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(420, PL3, v210, 709, RGBA8)
ZUKCONV_C_PLANAR_TO_PACKED(422, PL2, YCbYCr10, 2vuy)
ZUKCONV_C_PLANAR_TO_PACKED(422, PL2, YCbYCr10, v210)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, YCbYCr8, 601, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, YCbYCr8, 601, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, YCbYCr8, 601, RGBA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, YCbYCr8, 709, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, YCbYCr8, 709, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, YCbYCr8, 709, RGBA8)
ZUKCONV_C_PLANAR_TO_PACKED(422, PL2, YCbYCr8, 2vuy)
ZUKCONV_C_PLANAR_TO_PACKED(422, PL2, YCbYCr8, v210)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, v210, 601, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, v210, 601, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, v210, 601, RGBA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, v210, 709, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, v210, 709, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL2, v210, 709, RGBA8)
ZUKCONV_C_PLANAR_TO_PACKED(422, PL3, YCbYCr10, 2vuy)
ZUKCONV_C_PLANAR_TO_PACKED(422, PL3, YCbYCr10, v210)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, YCbYCr8, 601, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, YCbYCr8, 601, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, YCbYCr8, 601, RGBA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, YCbYCr8, 709, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, YCbYCr8, 709, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, YCbYCr8, 709, RGBA8)
ZUKCONV_C_PLANAR_TO_PACKED(422, PL3, YCbYCr8, 2vuy)
ZUKCONV_C_PLANAR_TO_PACKED(422, PL3, YCbYCr8, v210)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, v210, 601, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, v210, 601, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, v210, 601, RGBA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, v210, 709, ARGB8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, v210, 709, BGRA8)
ZUKCONV_C_PLANAR_TO_RGB(422, PL3, v210, 709, RGBA8)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 420, PL2, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 420, PL2, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 420, PL2, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 420, PL2, v210, 709)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 420, PL3, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 420, PL3, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 420, PL3, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 420, PL3, v210, 709)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 422, PL2, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 422, PL2, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 422, PL2, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 422, PL2, v210, 709)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 422, PL3, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 422, PL3, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 422, PL3, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(ARGB8, 422, PL3, v210, 709)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 420, PL2, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 420, PL2, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 420, PL2, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 420, PL2, v210, 709)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 420, PL3, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 420, PL3, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 420, PL3, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 420, PL3, v210, 709)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 422, PL2, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 422, PL2, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 422, PL2, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 422, PL2, v210, 709)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 422, PL3, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 422, PL3, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 422, PL3, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(BGRA8, 422, PL3, v210, 709)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 420, PL2, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 420, PL2, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 420, PL2, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 420, PL2, v210, 709)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 420, PL3, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 420, PL3, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 420, PL3, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 420, PL3, v210, 709)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 422, PL2, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 422, PL2, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 422, PL2, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 422, PL2, v210, 709)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 422, PL3, YCbYCr8, 601)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 422, PL3, YCbYCr8, 709)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 422, PL3, v210, 601)
ZUKCONV_C_RGB_TO_PLANAR(RGBA8, 422, PL3, v210, 709)
ZUKCONV_C_PACKED_TO_PLANAR(v210, 420, PL2, YCbYCr10)
ZUKCONV_C_PACKED_TO_PLANAR(v210, 420, PL2, YCbYCr8)
ZUKCONV_C_PACKED_TO_PLANAR(v210, 420, PL3, YCbYCr10)
ZUKCONV_C_PACKED_TO_PLANAR(v210, 420, PL3, YCbYCr8)
ZUKCONV_C_PACKED_TO_PLANAR(v210, 422, PL2, YCbYCr10)
ZUKCONV_C_PACKED_TO_PLANAR(v210, 422, PL2, YCbYCr8)
ZUKCONV_C_PACKED_TO_PLANAR(v210, 422, PL3, YCbYCr10)
ZUKCONV_C_PACKED_TO_PLANAR(v210, 422, PL3, YCbYCr8)
