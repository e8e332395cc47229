// The source rows of a destination row in the library's row scalers: the row at
// sy = (srcHeight / dstHeight) * y in single precision, clamped to the image, and the row below it,
// with the weight of the lower row. Internal linkage on purpose: SSE4.1 and AVX2 sources include it.
#pragma once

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

}  // namespace
