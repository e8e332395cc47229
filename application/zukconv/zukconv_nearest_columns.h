// Where the nearest-pixel row scalers read: the source row at
// sy = (srcHeight / dstHeight) * y and, per destination pixel, the source
// column at the running sum of srcWidth / dstWidth, both in single precision,
// truncated and clamped to the image, as the portable scalers compute them.
// The columns of the last width pair are kept per thread, so a scaler called
// row by row computes them once per picture size. Internal linkage on
// purpose: SSE4.1 and AVX2 sources include it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace {

inline int32_t nearestClamp(int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }

inline int32_t nearestSourceRow(int32_t y, int32_t dstH, int32_t srcH) {
  const float fy = (float(srcH) / float(dstH)) * float(y);
  return nearestClamp(int32_t(fy), srcH - 1);
}

// The first byte of the source row that destination row `y` reads.
inline const uint8_t* nearestSourceRowStart(const void* src, int32_t srcPitch, int32_t y, int32_t dstH,
                                            int32_t srcH) {
  return static_cast<const uint8_t*>(src) + static_cast<long long>(nearestSourceRow(y, dstH, srcH)) * srcPitch;
}

// The columns one thread keeps. Not a std::vector: its members are templates of external linkage, and
// the copy compiled into an AVX2 source could be the one the linker keeps for the whole program.
struct NearestColumns {
  int32_t* columns = nullptr;
  int32_t capacity = 0;
  int32_t keptSrc = 0;
  int32_t keptDst = 0;
  NearestColumns() = default;
  NearestColumns(const NearestColumns&) = delete;
  NearestColumns& operator=(const NearestColumns&) = delete;
  ~NearestColumns() { delete[] columns; }
};

inline const int32_t* nearestColumns(int32_t srcW, int32_t dstW) {
  thread_local NearestColumns kept;
  if (kept.keptSrc != srcW || kept.keptDst != dstW) {
    if (kept.capacity < dstW) {
      // Nothing is kept while allocating, so a failed allocation leaves no stale columns behind.
      delete[] kept.columns;
      kept.columns = nullptr;
      kept.capacity = kept.keptSrc = kept.keptDst = 0;
      kept.columns = new int32_t[size_t(dstW)];
      kept.capacity = dstW;
    }
    const float step = float(srcW) / float(dstW);
    float fx = 0.0f;
    for (int32_t x = 0; x < dstW; ++x) {
      kept.columns[x] = nearestClamp(int32_t(fx), srcW - 1);
      fx = fx + step;
    }
    kept.keptSrc = srcW;
    kept.keptDst = dstW;
  }
  return kept.columns;
}

inline bool nearestBadArgs(int32_t y, int32_t dw, int32_t dh, int32_t sw, int32_t sh) {
  return dw < 1 || dh < 1 || sw < 1 || sh < 1 || y < 0 || y >= dh;
}

}  // namespace
