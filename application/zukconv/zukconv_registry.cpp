// Conversion registry: for each registered entry point its name and the bytes per pixel of its source
// and destination formats, looked up by routine address. Built before main, read-only afterwards.
#include <string>

#include "zukconv.h"

namespace {

// Maps a conversion routine's address to its name and bytes per pixel by scanning one constant
// array from the start. Packed and planar routines share the array: each row carries both pointer
// types, with a placeholder routine in the slot it does not use. The exported queries run the
// finder for their pointer type and copy values out of the row it returns.
struct ConvInfo {
  ZUKCONV_PackedRoutine packed;
  ZUKCONV_PlanarRoutine planar;
  float srcBytesPerPixel;
  float dstBytesPerPixel;
  std::string label;
  std::string planarLabel;
};

// One argument yields both pointer and label, so the two cannot drift apart. The trailing comma
// belongs to the macro, so rows need no separator.
#define ZUKCONV_ROW_PACKED(name, src, dst) \
  {ZUKCONV_##name, ZUKCONV_UNDEF_P_CONV, src, dst, "ZUKCONV_" #name, "ZUKCONV_UNDEF_P_CONV"},
#define ZUKCONV_ROW_PLANAR(name, src, dst) \
  {ZUKCONV_UNDEF_CONV, ZUKCONV_##name, src, dst, "ZUKCONV_UNDEF_CONV", "ZUKCONV_" #name},

const ConvInfo ConvInfoList[] = {
#include "zukconv_registry_rows.inc"
};

constexpr int kRows = static_cast<int>(sizeof(ConvInfoList) / sizeof(ConvInfoList[0]));
// A row gained or lost in the included list stops the build until this count is changed too.
static_assert(kRows == 341, "the registry holds 341 conversions");

const ConvInfo* findPacked(ZUKCONV_PackedRoutine routine) {
  for (const ConvInfo& row : ConvInfoList)
    if (row.packed == routine) return &row;
  return nullptr;
}

const ConvInfo* findPlanar(ZUKCONV_PlanarRoutine routine) {
  for (const ConvInfo& row : ConvInfoList)
    if (row.planar == routine) return &row;
  return nullptr;
}

// Outputs are zeroed before the row is checked, so an unknown routine gives false and 0 rather
// than stale values. Either output pointer may be null.
bool factors(const ConvInfo* row, float* src, float* dst) {
  if (src) *src = 0.0f;
  if (dst) *dst = 0.0f;
  if (!row) return false;
  if (src) *src = row->srcBytesPerPixel;
  if (dst) *dst = row->dstBytesPerPixel;
  return true;
}

}  // namespace

extern "C" bool ZUKCONV_Get_Conv_Func_Label(ZUKCONV_PackedRoutine routine, std::string& label) {
  label.clear();
  const ConvInfo* row = findPacked(routine);
  if (!row) return false;
  label = row->label;
  return true;
}

extern "C" bool ZUKCONV_Get_Conv_Func_Byte_Multipliers(ZUKCONV_PackedRoutine routine, float* srcBytesPerPixel,
                                                       float* dstBytesPerPixel) {
  return factors(findPacked(routine), srcBytesPerPixel, dstBytesPerPixel);
}

extern "C" bool ZUKCONV_Get_Planar_Conv_Func_Label(ZUKCONV_PlanarRoutine routine, std::string& label) {
  label.clear();
  const ConvInfo* row = findPlanar(routine);
  if (!row) return false;
  label = row->planarLabel;
  return true;
}

extern "C" bool ZUKCONV_Get_Planar_Conv_Func_Byte_Multipliers(ZUKCONV_PlanarRoutine routine, float* srcBytesPerPixel,
                                                              float* dstBytesPerPixel) {
  return factors(findPlanar(routine), srcBytesPerPixel, dstBytesPerPixel);
}
