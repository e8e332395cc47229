// Portable stand-ins for conversions whose entry points belong to SIMD kernels that have no portable
// twin (float RGB sources, half-width DPX, 10-bit 4:2:2 in DPX words). An entry point runs one of these
// only while the library is built without the SIMD kernel of its name. Internal to the library.
#pragma once

namespace zukconv {
namespace fallback {

#define ZUKCONV_FALLBACK_PACKED(name) void name(void* dst, const void* src, int n);
#include "portable/fallback_list.inc"
#undef ZUKCONV_FALLBACK_PACKED

}  // namespace fallback
}  // namespace zukconv
