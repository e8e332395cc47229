// The source rows and columns of destination pixels in the library's row scalers: the row at
// sy = (srcHeight / dstHeight) * y in single precision, clamped to the image, and the row below it,
// with the weight of the lower row; the columns likewise, but with sx the running sum of
// srcWidth / dstWidth. Internal linkage on purpose: SSE4.1, AVX2 and AVX-512 sources include it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace {

struct ScaleRows {
  int32_t upper, lower;  // lower = upper + 1, or upper on the last row
  float fy;              // weight of the lower row (taken before clamping)
};

inline ScaleRows scaleRows(int32_t y, int32_t dstH, int32_t srcH) {
  const float sy = (float(srcH) / float(dstH)) * float(y);
  int32_t upper = int32_t(sy);
  const float fy = sy - float(upper);
  if (upper > srcH - 1) upper = srcH - 1;
  return {upper, upper + 1 < srcH ? upper + 1 : srcH - 1, fy};
}

// The two source rows of a bilinear scaler's destination row y: false for sizes below 1 or a negative
// row, which write nothing; rows past the end repeat the last one.
struct BilinearRows {
  const uint8_t* upper;
  const uint8_t* lower;
  float fy;
};
inline bool bilinearRows(int32_t y, int32_t dstW, int32_t dstH, const void* src, int32_t srcPitch, int32_t srcW,
                         int32_t srcH, BilinearRows& out) {
  if (dstW <= 0 || dstH <= 0 || srcW <= 0 || srcH <= 0 || y < 0) return false;
  if (y >= dstH) y = dstH - 1;
  const ScaleRows rows = scaleRows(y, dstH, srcH);
  const uint8_t* base = static_cast<const uint8_t*>(src);
  out = {base + std::ptrdiff_t(rows.upper) * srcPitch, base + std::ptrdiff_t(rows.lower) * srcPitch, rows.fy};
  return true;
}

// Calls f(i, left, right, fx) for destination columns i = 0 .. dstW - 1: the source column at sx (the
// sum of i steps of srcW / dstW, added one by one), clamped to the image, the column right of it (or
// itself on the last column), and the weight of the right one (taken before clamping).
template <class F>
inline void forEachScaleColumn(int32_t dstW, int32_t srcW, F&& f) {
  const float step = float(srcW) / float(dstW);
  const int32_t lastCol = srcW - 1;
  float sx = 0.0f;
  for (int32_t i = 0; i < dstW; ++i) {
    int32_t x0 = int32_t(sx);
    const float fx = sx - float(x0);
    if (x0 > lastCol) x0 = lastCol;
    f(i, x0, x0 + 1 < srcW ? x0 + 1 : x0, fx);
    sx += step;
  }
}

}  // namespace
