// The source rows of a destination row in the library's row scalers: the row at
// sy = (srcHeight / dstHeight) * y in single precision, clamped to the image, and the row below it,
// with the weight of the lower row. Internal linkage on purpose: SSE4.1 and AVX2 sources include it.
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

}  // namespace
