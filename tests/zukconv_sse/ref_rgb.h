// Scalar model of the packed RGB source layouts: one pixel's components at
// full precision and their reduction to 8-bit or 10-bit table indices.
#ifndef TESTS_ZUKCONV_SSE_REF_RGB_H
#define TESTS_ZUKCONV_SSE_REF_RGB_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace ref {

enum class Src { RGB8, BGR8, RGBA8, BGRA8, ARGB8, RGB48_LE, B64A, A64B, DPX_LE, DPX_BE, RGB12Packed, BGRF, FRGB };

inline double bytesPerPixel(Src s) {
  switch (s) {
    case Src::RGB8: case Src::BGR8: return 3;
    case Src::RGBA8: case Src::BGRA8: case Src::ARGB8: case Src::DPX_LE: case Src::DPX_BE: return 4;
    case Src::RGB48_LE: return 6;
    case Src::B64A: case Src::A64B: return 8;
    case Src::RGB12Packed: return 4.5;
    default: return 16;
  }
}
inline size_t srcBytes(Src s, int n) {
  if (s == Src::RGB12Packed) return size_t(9 * (n / 2) + (n % 2 ? 5 : 0));
  return size_t(bytesPerPixel(s) * n);
}
inline bool isFloat(Src s) { return s == Src::BGRF || s == Src::FRGB; }

inline float readFloat(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}
// Float scaled by m, below 0 or NaN gives 0, above m gives m, truncated.
inline int floatIndex(float f, float m) {
  float v = f * m;
  if (!(v > 0.0f)) v = 0.0f;
  if (v > m) v = m;
  return int(v);
}

struct Px {
  int r, g, b;
};

// Raw components of pixel i: bytes, 16-bit words, 10-bit fields or 12-bit
// samples; for float layouts the floats are returned through f.
inline Px raw(Src s, const uint8_t* src, int i, float f[3] = nullptr) {
  auto be16 = [](const uint8_t* p) { return (p[0] << 8) | p[1]; };
  auto le16 = [](const uint8_t* p) { return p[0] | (p[1] << 8); };
  switch (s) {
    case Src::RGB8: { const uint8_t* p = src + 3 * i; return {p[0], p[1], p[2]}; }
    case Src::BGR8: { const uint8_t* p = src + 3 * i; return {p[2], p[1], p[0]}; }
    case Src::RGBA8: { const uint8_t* p = src + 4 * i; return {p[0], p[1], p[2]}; }
    case Src::BGRA8: { const uint8_t* p = src + 4 * i; return {p[2], p[1], p[0]}; }
    case Src::ARGB8: { const uint8_t* p = src + 4 * i; return {p[1], p[2], p[3]}; }
    case Src::RGB48_LE: { const uint8_t* p = src + 6 * i; return {le16(p), le16(p + 2), le16(p + 4)}; }
    case Src::B64A: { const uint8_t* p = src + 8 * i; return {be16(p + 2), be16(p + 4), be16(p + 6)}; }
    case Src::A64B: { const uint8_t* p = src + 8 * i; return {be16(p + 4), be16(p + 2), be16(p)}; }
    case Src::DPX_LE:
    case Src::DPX_BE: {
      const uint8_t* p = src + 4 * i;
      const uint32_t w = s == Src::DPX_LE ? (p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24))
                                          : ((uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
      return {int((w >> 22) & 1023), int((w >> 12) & 1023), int((w >> 2) & 1023)};
    }
    case Src::RGB12Packed: {
      // Most-significant-bit-first stream of 12-bit samples R0 G0 B0 R1 G1 B1.
      const uint8_t* p = src + 9 * (i / 2);
      int v[6] = {};
      const int first = 3 * (i % 2);  // only this pixel's samples: a lone last pixel has no partner bytes
      for (int k = first; k < first + 3; ++k) {
        const int bit = 12 * k;  // bit offset from the start of the unit
        const int byte = bit / 8;
        const int hi = (p[byte] << 8) | p[byte + 1];
        v[k] = bit % 8 == 0 ? hi >> 4 : hi & 0xFFF;
      }
      const int o = 3 * (i % 2);
      return {v[o], v[o + 1], v[o + 2]};
    }
    case Src::BGRF:
    case Src::FRGB: {
      const uint8_t* p = src + 16 * i;
      const float a = readFloat(p), b = readFloat(p + 4), c = readFloat(p + 8), d = readFloat(p + 12);
      if (s == Src::BGRF) { f[0] = c; f[1] = b; f[2] = a; } else { f[0] = b; f[1] = c; f[2] = d; }
      return {0, 0, 0};
    }
  }
  return {0, 0, 0};
}

inline Px index8(Src s, const uint8_t* src, int i) {
  float f[3];
  const Px c = raw(s, src, i, f);
  switch (s) {
    case Src::RGB48_LE: case Src::B64A: case Src::A64B: return {c.r >> 8, c.g >> 8, c.b >> 8};
    case Src::DPX_LE: case Src::DPX_BE: return {c.r >> 2, c.g >> 2, c.b >> 2};
    case Src::RGB12Packed: return {c.r >> 4, c.g >> 4, c.b >> 4};
    case Src::BGRF: case Src::FRGB: return {floatIndex(f[0], 255.0f), floatIndex(f[1], 255.0f), floatIndex(f[2], 255.0f)};
    default: return c;
  }
}
inline Px index10(Src s, const uint8_t* src, int i) {
  float f[3];
  const Px c = raw(s, src, i, f);
  switch (s) {
    case Src::RGB48_LE: case Src::B64A: case Src::A64B: return {c.r >> 6, c.g >> 6, c.b >> 6};
    case Src::DPX_LE: case Src::DPX_BE: return c;
    case Src::RGB12Packed: return {c.r >> 2, c.g >> 2, c.b >> 2};
    case Src::BGRF: case Src::FRGB:
      return {floatIndex(f[0], 1023.0f), floatIndex(f[1], 1023.0f), floatIndex(f[2], 1023.0f)};
    default: return {c.r * 4, c.g * 4, c.b * 4};
  }
}

// Random float pixels: mostly in -0.3..1.3, with NaN, infinities and exact
// values sprinkled in.
inline void randomFloats(uint8_t* p, size_t size, std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-0.3f, 1.3f);
  const float specials[] = {NAN, INFINITY, -INFINITY, 0.0f, 1.0f, 0.5f, -0.0f, 0.999f};
  for (size_t i = 0; i + 4 <= size; i += 4) {
    const uint32_t k = rng() % 16;
    const float f = k < 8 ? specials[k] : u(rng);
    std::memcpy(p + i, &f, 4);
  }
}

}  // namespace ref

#endif  // TESTS_ZUKCONV_SSE_REF_RGB_H
