// Whole-frame drivers: run a row routine over every row of a frame inside one OpenMP parallel region
// of the calling thread's team. Thread t of n takes the contiguous block of rows
// [t * (rows / n), t * (rows / n) + rows / n); the last thread runs on to the end, taking the remainder.
// With dynamic adjustment on, the team is no larger than the cores that are free when the frame starts
// (zukconv_team.h), so no row waits for a worker that has no core.
#include <omp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "avx2/zukconv_avx2.h"
#include "avx512/zukconv_avx512_scale.h"
#include "portable/zukconv_portable.h"
#include "sse/zukconv_sse.h"
#include "zukconv.h"
#include "zukconv_dispatch.h"
#include "zukconv_nearest_columns.h"
#include "zukconv_scale_rows.h"
#include "zukconv_team.h"

namespace {

struct Block {
  int begin;
  int end;
};

// The calling thread's block of `rows`; `even` starts every block on an even row.
Block myBlock(int rows, bool even) {
  const int n = omp_get_num_threads();
  const int t = omp_get_thread_num();
  int chunk = rows > 0 ? rows / n : 0;
  if (even) chunk &= ~1;
  const int begin = t * chunk;
  const int end = t == n - 1 ? rows : begin + chunk;
  return {begin, end};
}

inline uint8_t* rowAt(void* base, long long pitch, long long y) { return static_cast<uint8_t*>(base) + y * pitch; }
inline const uint8_t* rowAt(const void* base, long long pitch, long long y) {
  return static_cast<const uint8_t*>(base) + y * pitch;
}

}  // namespace

extern "C" void ZUKCONV_Frame(ZUKCONV_PackedRoutine routine, void* dst, int dstPitch, const void* src, int srcPitch,
                              int width, int height) {
#pragma omp parallel num_threads(zukconv::frameTeamSize())
  {
    const Block b = myBlock(height, false);
    for (int y = b.begin; y < b.end; ++y) routine(rowAt(dst, dstPitch, y), rowAt(src, srcPitch, y), width);
  }
}

extern "C" void ZUKCONV_Frame_Planar(ZUKCONV_PlanarRoutine routine, void* dstFrame, const void* srcFrame, int width,
                                     int height) {
  // Blocks start on even rows, so both rows of a 4:2:0 chroma pair go to one thread, 2k before 2k + 1.
#pragma omp parallel num_threads(zukconv::frameTeamSize())
  {
    const Block b = myBlock(height, true);
    for (int y = b.begin; y < b.end; ++y) routine(dstFrame, srcFrame, width, height, y);
  }
}

extern "C" void ZUKCONV_Frame_Scale(ZUKCONV_ScaleRoutine routine, void* dst, int dstPitch, int dstWidth,
                                    int dstHeight, const void* src, int srcPitch, int srcWidth, int srcHeight) {
#pragma omp parallel num_threads(zukconv::frameTeamSize())
  {
    const Block b = myBlock(dstHeight, false);
    for (int y = b.begin; y < b.end; ++y)
      routine(rowAt(dst, dstPitch, y), y, dstWidth, dstHeight, src, srcPitch, srcWidth, srcHeight);
  }
}

extern "C" void ZUKCONV_Frame_HalfRes(ZUKCONV_PackedRoutine routine, void* dst, int dstPitch, const void* src,
                                      int srcPitch, int width, int height) {
  const int rows = height / 2;
#pragma omp parallel num_threads(zukconv::frameTeamSize())
  {
    const Block b = myBlock(rows, false);
    for (int i = b.begin; i < b.end; ++i)
      routine(rowAt(dst, dstPitch, i), rowAt(src, srcPitch, 2LL * i), width);
  }
}

extern "C" void ZUKCONV_Frame_Deinterlace(ZUKCONV_PackedRoutine routine, void* dst, int dstPitch, const void* src,
                                          int srcPitch, int width, int height, int mode) {
  const int fieldRows = height / 2;
  const long long rowBytes = dstPitch < 0 ? -static_cast<long long>(dstPitch) : dstPitch;
  if (mode != 2 && mode != 3) {
    // One field, line-doubled.
    const long long first = mode == 1 ? 1 : 0;
#pragma omp parallel num_threads(zukconv::frameTeamSize())
    {
      const Block b = myBlock(fieldRows, false);
      for (int i = b.begin; i < b.end; ++i) {
        uint8_t* even = rowAt(dst, dstPitch, 2LL * i);
        routine(even, rowAt(src, srcPitch, first + 2LL * i), width);
        std::memcpy(rowAt(dst, dstPitch, 2LL * i + 1), even, static_cast<size_t>(rowBytes));
      }
    }
    return;
  }
  // Both fields averaged into a half-height image, then scaled back to full height by a 4-byte-pixel
  // scaler. With fewer than two rows there is no field image to scale, rows shorter than width 4-byte
  // pixels cannot hold it, and without memory for it nothing is converted.
  if (fieldRows < 1 || width < 1 || rowBytes < 4LL * width) return;
  uint8_t* field = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(rowBytes * fieldRows)));
  if (!field) return;
#pragma omp parallel num_threads(zukconv::frameTeamSize())
  {
    const Block b = myBlock(fieldRows, false);
    for (int i = b.begin; i < b.end; ++i) {
      uint8_t* r0 = rowAt(dst, dstPitch, 2LL * i);
      uint8_t* r1 = rowAt(dst, dstPitch, 2LL * i + 1);
      routine(r0, rowAt(src, srcPitch, 2LL * i), width);
      routine(r1, rowAt(src, srcPitch, 2LL * i + 1), width);
      uint8_t* out = field + rowBytes * i;
      for (long long k = 0; k < rowBytes; ++k) out[k] = static_cast<uint8_t>((unsigned(r0[k]) + unsigned(r1[k])) >> 1);
    }
  }
  const ZUKCONV_ScaleRoutine scaler =
      mode == 2 ? ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel : ZUKCONV_Scale_BGRA_to_BGRA_Bilinear;
  const int fieldPitch = static_cast<int>(rowBytes);
#pragma omp parallel num_threads(zukconv::frameTeamSize())
  {
    const Block b = myBlock(height, false);
    for (int y = b.begin; y < b.end; ++y)
      scaler(rowAt(dst, dstPitch, y), y, width, height, field, fieldPitch, width, fieldRows);
  }
  std::free(field);
}

namespace {

// The source rows a scale routine reads for destination row y: the library's scalers place the row at
// sy = (srcHeight / dstHeight) * y in single precision; bilinear ones read the row below it too.
enum class Rows { kUnknown, kNearest, kBilinear };
Rows rowsRead(ZUKCONV_ScaleRoutine s) {
  if (s == ZUKCONV_Scale_BGRA_to_BGRA_Bilinear || s == ZUKCONV_Scale_BGR_to_BGR_Bilinear ||
      s == AMD64_Scale_BGRA_to_BGRA_Bilinear || s == AVX2_Scale_BGRA_to_BGRA_Bilinear ||
      s == AVX512_Scale_BGRA_to_BGRA_Bilinear ||
      s == C_Scale_BGRA_to_BGRA_Bilinear || s == C_Scale_BGR_to_BGR_Bilinear)
    return Rows::kBilinear;
  if (s == ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel || s == ZUKCONV_Scale_BGR_to_BGR_NearestPixel ||
      s == C_Scale_BGRA_to_BGRA_NearestPixel || s == C_Scale_BGR_to_BGR_NearestPixel ||
      s == AMD64_Scale_BGRA_to_BGRA_NearestPixel || s == AMD64_Scale_BGR_to_BGR_NearestPixel ||
      s == AVX2_Scale_BGRA_to_BGRA_NearestPixel || s == AVX2_Scale_BGR_to_BGR_NearestPixel)
    return Rows::kNearest;
  return Rows::kUnknown;
}

// 8-bit 4:2:2 to RGB routines work out each pixel pair from its own four bytes alone, so a pair gives
// the same pixels wherever in a row it stands. With each, the AVX2 kernel converting picked pixels
// (zukconv_avx2.h), the bytes per pixel both write and the source byte order.
struct Pairwise {
  ZUKCONV_PackedRoutine routine, picked;
  int bpp;
  bool ycbycr;  // Y Cb Y Cr, else Cb Y Cr Y
};
#define ZUK_PAIRWISE(SRC, STD, OUT, BPP, YC) \
  {ZUKCONV_##SRC##_##STD##_To_##OUT, AVX2_##SRC##_##STD##_Picked_To_##OUT, BPP, YC}
#define ZUK_PAIRWISE_ALL(SRC, STD, YC)                                                                      \
  ZUK_PAIRWISE(SRC, STD, RGB8, 3, YC), ZUK_PAIRWISE(SRC, STD, BGR8, 3, YC), ZUK_PAIRWISE(SRC, STD, BGRA8, 4, YC), \
      ZUK_PAIRWISE(SRC, STD, RGBA8, 4, YC), ZUK_PAIRWISE(SRC, STD, ARGB8, 4, YC)
const Pairwise* pairwise(ZUKCONV_PackedRoutine r) {
  static const Pairwise kPairwise[] = {ZUK_PAIRWISE_ALL(CbYCrY8, 601, false), ZUK_PAIRWISE_ALL(CbYCrY8, 709, false),
                                       ZUK_PAIRWISE_ALL(YCbYCr8, 601, true), ZUK_PAIRWISE_ALL(YCbYCr8, 709, true)};
  for (const Pairwise& p : kPairwise)
    if (p.routine == r) return &p;
  return nullptr;
}
#undef ZUK_PAIRWISE_ALL
#undef ZUK_PAIRWISE

int nearestPixelBytes(ZUKCONV_ScaleRoutine s) {
  return s == ZUKCONV_Scale_BGR_to_BGR_NearestPixel || s == C_Scale_BGR_to_BGR_NearestPixel ||
                 s == AMD64_Scale_BGR_to_BGR_NearestPixel || s == AVX2_Scale_BGR_to_BGR_NearestPixel
             ? 3
             : 4;
}

// The source row of the first destination row after y that reads another row than sy, or -1.
int nextSourceRow(int y, int sy, int dstHeight, int srcHeight) {
  for (int z = y + 1; z < dstHeight; ++z) {
    const int r = nearestSourceRow(z, dstHeight, srcHeight);
    if (r != sy) return r;
  }
  return -1;
}

// A pairwise routine and a nearest-pixel scaler that at least halves the width: for each source row
// read, only the pairs holding the picked pixels are gathered into work row 0. With AVX2 (and a scaler
// of the pixel size the routine writes) the picked pixels alone are converted, straight into the
// destination row; otherwise each pair is converted whole (into work row 1) and each destination pixel
// taken from its pair. A destination row of the same source row as the one before is a copy of it.
// Either way the same bytes as converting whole rows.
void convertPickedPairs(const Pairwise& routine, int bpp, uint8_t* dst, int dstPitch, int dstWidth, int dstHeight,
                        const uint8_t* src, int srcPitch, int srcWidth, int srcHeight, uint8_t* work,
                        int workPitch) {
  const int32_t* cols = nearestColumns(srcWidth, dstWidth);
  const bool picked = routine.bpp == bpp && zukconv::cpuHasAvx2();
  uint8_t* pairs = work;
  uint8_t* converted = rowAt(work, workPitch, 1);
  int previous = -1;
  for (int y = 0; y < dstHeight; ++y) {
    uint8_t* out = rowAt(dst, dstPitch, y);
    const int sy = nearestSourceRow(y, dstHeight, srcHeight);
    if (sy == previous) {
      std::memcpy(out, rowAt(dst, dstPitch, y - 1), size_t(bpp) * size_t(dstWidth));
      continue;
    }
    previous = sy;
    const uint8_t* row = rowAt(src, srcPitch, sy);
    if (picked) {
      const int next = nextSourceRow(y, sy, dstHeight, srcHeight);
      const uint8_t* ahead = next < 0 ? nullptr : rowAt(src, srcPitch, next);
      AVX2_Gather_Picked_Pairs(pairs, row, cols, dstWidth, ahead, routine.ycbycr ? 1 : 0);
      routine.picked(out, pairs, dstWidth);
      continue;
    }
    for (int x = 0; x < dstWidth; ++x) std::memcpy(pairs + 4 * x, row + 4 * (cols[x] >> 1), 4);
    routine.routine(converted, pairs, 2 * dstWidth);
    if (bpp == 3)
      for (int x = 0; x < dstWidth; ++x) std::memcpy(out + 3 * x, converted + 3 * (2 * x + (cols[x] & 1)), 3);
    else
      for (int x = 0; x < dstWidth; ++x) std::memcpy(out + 4 * x, converted + 4 * (2 * x + (cols[x] & 1)), 4);
  }
}

}  // namespace

extern "C" void ZUKCONV_Frame_ConvertAndScale(ZUKCONV_PackedRoutine routine, ZUKCONV_ScaleRoutine scaler, void* dst,
                                              int dstPitch, int dstWidth, int dstHeight, const void* src,
                                              int srcPitch, int srcWidth, int srcHeight, void* work,
                                              int workPitch) {
  if (dstWidth < 1 || dstHeight < 1 || srcWidth < 1 || srcHeight < 1) return;
  const Rows kind = rowsRead(scaler);
  const Pairwise* pairs = kind == Rows::kNearest ? pairwise(routine) : nullptr;
  if (pairs && srcWidth % 2 == 0 && 2 * dstWidth <= srcWidth && srcHeight >= 2) {
    convertPickedPairs(*pairs, nearestPixelBytes(scaler), static_cast<uint8_t*>(dst), dstPitch, dstWidth,
                       dstHeight, static_cast<const uint8_t*>(src), srcPitch, srcWidth, srcHeight,
                       static_cast<uint8_t*>(work), workPitch);
    return;
  }
  if (kind == Rows::kUnknown) {
    for (int r = 0; r < srcHeight; ++r) routine(rowAt(work, workPitch, r), rowAt(src, srcPitch, r), srcWidth);
  } else {
    // The rows read never go down as y goes up, so a row at or above the highest one converted so far
    // has been converted already.
    int converted = -1;
    for (int y = 0; y < dstHeight; ++y) {
      const ScaleRows rows = scaleRows(y, dstHeight, srcHeight);
      const int row0 = rows.upper;
      const int last = kind == Rows::kBilinear ? rows.lower : row0;
      for (int r = converted + 1 > row0 ? converted + 1 : row0; r <= last; ++r)
        routine(rowAt(work, workPitch, r), rowAt(src, srcPitch, r), srcWidth);
      if (last > converted) converted = last;
    }
  }
  for (int y = 0; y < dstHeight; ++y)
    scaler(rowAt(dst, dstPitch, y), y, dstWidth, dstHeight, work, workPitch, srcWidth, srcHeight);
}
