// Bilinear resize of 4-byte pixels with AVX-512, one destination row per call, four destination pixels
// (sixteen float lanes) a step.
//
// Same mapping and the same single-precision arithmetic as the SSE4.1 kernel and its AVX2 twin:
// corner-to-corner, sy = (srcH / dstH) * y, sx the running sum of srcW / dstW, both source columns and
// rows clamped to the image; each component is (right * fx + left * (1 - fx)) per source row, then
// top * (1 - fy) + bottom * fy, scaled by 1/255 and 255 and rounded to nearest.
//
// The source pixels of four destination pixels lie in a window of 64 (or 128) bytes of the row: one
// load per row, and zero-masked byte permutations (vpermb, vpermt2b) put each component of the left
// and of the right pixels in its lane, ready for the conversion to float. The windows, permutations and
// weights depend on the widths only; they are worked out once per thread and width pair. Destination
// pixels whose window would be wider (downscaling by more than about nine) and the last pixels of a
// row go one at a time. Rows of sixteen pixels or more are packed to bytes sixteen pixels at once.
//
// Internal linkage for everything but the kernel: this source is built for AVX-512 (see
// avx2/zukconv_avx2_internal.h for why no inline function may be shared with other sources).
// GCC 12's AVX-512 intrinsics start their results from a deliberately undefined register, which its
// maybe-uninitialized analysis reports inside the system header.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "avx512/zukconv_avx512_scale.h"
#include "zukconv_scale_rows.h"

namespace {

constexpr int kStep = 4;  // destination pixels a step

// One destination pixel: its two source pixels (byte offsets in a row) and their weights.
struct Pixel {
  std::ptrdiff_t left, right;  // at pointer width: 4 x column stays defined for every width
  float fx, fx1;  // right * fx + left * fx1
};

// Four destination pixels: lane 4p + c holds component c of pixel p. One index vector serves both
// permutations: byte 0 of a lane selects the left pixel's component (which lands in bits 0-7), byte 2
// the right one's (bits 16-23, so it converts to 65536 times its value). The right pixel's weight is
// fx / 65536, which leaves the products exactly those with fx: powers of two scale without rounding,
// and no value here comes near either end of the exponent range.
struct alignas(64) Step {
  uint8_t index[64];  // bytes 0 and 2 of each lane: positions in the window
  float fxRight[16], fx1[16];
};

// Where the window of a step lies in a row, and how wide it is.
enum Width : int32_t { k64, k128, kPixelByPixel };
struct Window {
  std::ptrdiff_t base;   // byte offset in the row
  Width width;
  uint64_t mask0, mask1;  // bytes of [base, base + 64) and [base + 64, base + 128) inside the row
};

struct Layout {
  std::unique_ptr<Pixel[]> pixels;
  std::unique_ptr<Step[]> steps;
  std::unique_ptr<Window[]> windows;
  int32_t capacity = 0, forDst = -1, forSrc = -1;
  bool all64 = false;   // every window 64 bytes wide
  bool inside = false;  // and every one inside its row
};

uint64_t bytesBelow(int64_t n) {  // mask of the first n bytes of 64
  return n >= 64 ? ~uint64_t(0) : n <= 0 ? 0 : (uint64_t(1) << n) - 1;
}

// The layout of one width pair, the columns computed addition by addition as the SSE4.1 kernel does.
const Layout& layout(int32_t dstW, int32_t srcW) {
  thread_local Layout l;
  if (l.forDst == dstW && l.forSrc == srcW) return l;
  if (l.capacity < dstW) {
    l.pixels.reset(new Pixel[size_t(dstW)]);
    l.steps.reset(new Step[size_t(dstW / kStep + 1)]);
    l.windows.reset(new Window[size_t(dstW / kStep + 1)]);
    l.capacity = dstW;
  }
  forEachScaleColumn(dstW, srcW, [&](int32_t i, int32_t x0, int32_t x1, float fx) {
    l.pixels[size_t(i)] = {4 * std::ptrdiff_t(x0), 4 * std::ptrdiff_t(x1), fx, 1.0f - fx};
  });
  const int64_t rowBytes = 4 * int64_t(srcW);
  l.all64 = l.inside = true;
  for (int32_t s = 0; s < dstW / kStep; ++s) {
    const Pixel* p = &l.pixels[size_t(kStep) * size_t(s)];
    // Source columns never go down as destination columns go up.
    std::ptrdiff_t base = p[0].left;
    const std::ptrdiff_t span = p[kStep - 1].right + 4 - base;
    const Width width = span <= 64 ? k64 : span <= 128 ? k128 : kPixelByPixel;
    // Windows reaching past the row move left where the row is wide enough to hold them.
    const int32_t windowBytes = width == k64 ? 64 : 128;
    if (width != kPixelByPixel && base + windowBytes > rowBytes && rowBytes >= windowBytes)
      base = rowBytes - windowBytes;
    Window& w = l.windows[size_t(s)];
    w = {base, width, bytesBelow(rowBytes - base), bytesBelow(rowBytes - base - 64)};
    if (w.width != k64) l.all64 = false;
    if (base + 64 > rowBytes) l.inside = false;
    Step& st = l.steps[size_t(s)];
    std::memset(st.index, 0, sizeof st.index);
    for (int q = 0; q < kStep; ++q)
      for (int c = 0; c < 4; ++c) {
        const int lane = 4 * q + c;
        if (w.width != kPixelByPixel) {
          st.index[4 * lane] = uint8_t(p[q].left - base + c);
          st.index[4 * lane + 2] = uint8_t(p[q].right - base + c);
        }
        st.fxRight[lane] = p[q].fx * (1.0f / 65536.0f);
        st.fx1[lane] = p[q].fx1;
      }
  }
  l.forDst = dstW;
  l.forSrc = srcW;
  return l;
}

// The components of the left and the right (times 65536) source pixels of a step in one row, as floats.
template <Width W, bool kInside>
inline void sources(const uint8_t* row, const Window& w, const __m512i index, __m512& left, __m512& right) {
  const __m512i a = kInside ? _mm512_loadu_si512(row + w.base) : _mm512_maskz_loadu_epi8(w.mask0, row + w.base);
  const __mmask64 byte0 = 0x1111111111111111ULL, byte2 = 0x4444444444444444ULL;
  if (W == k64) {
    left = _mm512_cvtepi32_ps(_mm512_maskz_permutexvar_epi8(byte0, index, a));
    right = _mm512_cvtepi32_ps(_mm512_maskz_permutexvar_epi8(byte2, index, a));
  } else {
    const __m512i b = _mm512_maskz_loadu_epi8(w.mask1, row + w.base + 64);
    left = _mm512_cvtepi32_ps(_mm512_maskz_permutex2var_epi8(byte0, a, index, b));
    right = _mm512_cvtepi32_ps(_mm512_maskz_permutex2var_epi8(byte2, a, index, b));
  }
}

struct RowConstants {
  __m512 fy, fy1, inv255, k255;
};

// Four destination pixels as sixteen 32-bit lanes (0 to 255); kInside: the window lies inside the
// rows, and plain loads read it.
template <Width W, bool kInside = false>
inline __m512i fourPixels(const uint8_t* r0, const uint8_t* r1, const Window& w, const Step& s,
                          const RowConstants& k) {
  __m512 l0, q0, l1, q1;
  const __m512i index = _mm512_load_si512(s.index);
  sources<W, kInside>(r0, w, index, l0, q0);
  sources<W, kInside>(r1, w, index, l1, q1);
  const __m512 fx = _mm512_load_ps(s.fxRight), fx1 = _mm512_load_ps(s.fx1);
  const __m512 top = _mm512_add_ps(_mm512_mul_ps(q0, fx), _mm512_mul_ps(l0, fx1));
  const __m512 bottom = _mm512_add_ps(_mm512_mul_ps(l1, fx1), _mm512_mul_ps(q1, fx));
  const __m512 v = _mm512_add_ps(_mm512_mul_ps(top, k.fy1), _mm512_mul_ps(bottom, k.fy));
  return _mm512_cvtps_epi32(_mm512_mul_ps(_mm512_mul_ps(v, k.inv255), k.k255));
}

// One destination pixel, the same arithmetic on four lanes.
inline void onePixel(uint8_t* d, const uint8_t* r0, const uint8_t* r1, const Pixel& c, float fy) {
  auto px = [](const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(v)));
  };
  const __m128 fx = _mm_set1_ps(c.fx), fx1 = _mm_set1_ps(c.fx1);
  const __m128 top = _mm_add_ps(_mm_mul_ps(px(r0 + c.right), fx), _mm_mul_ps(px(r0 + c.left), fx1));
  const __m128 bottom = _mm_add_ps(_mm_mul_ps(px(r1 + c.left), fx1), _mm_mul_ps(px(r1 + c.right), fx));
  const __m128 v = _mm_add_ps(_mm_mul_ps(top, _mm_set1_ps(1.0f - fy)), _mm_mul_ps(bottom, _mm_set1_ps(fy)));
  const __m128i q =
      _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x3B808081))), _mm_set1_ps(255.0f)));
  const __m128i lowBytes = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const int32_t w = _mm_cvtsi128_si32(_mm_shuffle_epi8(q, lowBytes));
  std::memcpy(d, &w, 4);
}

}  // namespace

extern "C" void AVX512_Scale_BGRA_to_BGRA_Bilinear(void* dstRow, int32_t y, int32_t dstW, int32_t dstH,
                                                   const void* src, int32_t srcPitch, int32_t srcW, int32_t srcH) {
  BilinearRows rows;
  if (!bilinearRows(y, dstW, dstH, src, srcPitch, srcW, srcH, rows)) return;
  uint8_t* d = static_cast<uint8_t*>(dstRow);
  const uint8_t* r0 = rows.upper;
  const uint8_t* r1 = rows.lower;
  // Plain pointers: the layout is thread-local, and every access to it would look its address up again.
  const Layout& l = layout(dstW, srcW);
  const Pixel* const pixels = l.pixels.get();
  const Step* const stepsOf = l.steps.get();
  const Window* const windows = l.windows.get();
  const bool all64 = l.all64, inside = l.inside;
  const RowConstants k = {_mm512_set1_ps(rows.fy), _mm512_set1_ps(1.0f - rows.fy),
                          _mm512_castsi512_ps(_mm512_set1_epi32(0x3B808081)), _mm512_set1_ps(255.0f)};
  const int32_t steps = dstW / kStep;
  if (all64) {
    // Sixteen destination pixels a round: the lanes (all 0 to 255) packed to bytes, which leaves in
    // 32-bit slot 4i + j the pixel 4j + i.
    const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    std::ptrdiff_t s = 0;  // 16 * s stays defined for every width
    if (inside) {
      for (; s + 4 <= steps; s += 4) {
        const __m512i a = fourPixels<k64, true>(r0, r1, windows[s], stepsOf[s], k);
        const __m512i b = fourPixels<k64, true>(r0, r1, windows[s + 1], stepsOf[s + 1], k);
        const __m512i c = fourPixels<k64, true>(r0, r1, windows[s + 2], stepsOf[s + 2], k);
        const __m512i e = fourPixels<k64, true>(r0, r1, windows[s + 3], stepsOf[s + 3], k);
        const __m512i bytes = _mm512_packus_epi16(_mm512_packus_epi32(a, b), _mm512_packus_epi32(c, e));
        _mm512_storeu_si512(d + 16 * s, _mm512_permutexvar_epi32(order, bytes));
      }
    }
    for (; s + 4 <= steps; s += 4) {
      const __m512i a = fourPixels<k64>(r0, r1, windows[s], stepsOf[s], k);
      const __m512i b = fourPixels<k64>(r0, r1, windows[s + 1], stepsOf[s + 1], k);
      const __m512i c = fourPixels<k64>(r0, r1, windows[s + 2], stepsOf[s + 2], k);
      const __m512i e = fourPixels<k64>(r0, r1, windows[s + 3], stepsOf[s + 3], k);
      const __m512i bytes = _mm512_packus_epi16(_mm512_packus_epi32(a, b), _mm512_packus_epi32(c, e));
      _mm512_storeu_si512(d + 16 * s, _mm512_permutexvar_epi32(order, bytes));
    }
    for (; s < steps; ++s)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * s),
                       _mm512_cvtepi32_epi8(fourPixels<k64>(r0, r1, windows[s], stepsOf[s], k)));
  } else {
    for (std::ptrdiff_t s = 0; s < steps; ++s) {
      const Window& w = windows[s];
      uint8_t* out = d + 16 * s;
      if (w.width == kPixelByPixel) {
        for (int q = 0; q < kStep; ++q) onePixel(out + 4 * q, r0, r1, pixels[kStep * s + q], rows.fy);
      } else {
        const __m512i px = w.width == k64 ? fourPixels<k64>(r0, r1, w, stepsOf[s], k)
                                          : fourPixels<k128>(r0, r1, w, stepsOf[s], k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm512_cvtepi32_epi8(px));
      }
    }
  }
  for (std::ptrdiff_t i = std::ptrdiff_t(kStep) * steps; i < dstW; ++i) onePixel(d + 4 * i, r0, r1, pixels[i], rows.fy);
}
