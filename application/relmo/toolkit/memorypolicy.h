#pragma once

#include <cstddef>

namespace zuk {

// Blocks from this size on (a 720p picture and up) come from mappings of
// their own, made for each block and given back to the system when it is
// freed.
constexpr size_t kMappedBlockSize = size_t(1) << 20;

// Sets the process's allocator for pictures once at start, before the first
// engine runs (the service's main, and the benchmarks that measure it). With
// glibc's default the size from which blocks are mapped rises to the largest
// block freed so far (up to 32 MB): after the first 4K frame is freed every
// later frame comes from the allocator's heaps, where the frames of the 4K
// and the four-channel modes leave each other holes that fit only in part,
// and the resident memory crept up over bank switches while the memory in
// use stayed flat. A fixed size keeps every frame mapped. False when glibc's
// allocator refused it (nothing changes then); true, with nothing to set,
// under an allocator of its own (a sanitizer's, another C library's).
bool setMappedBlockSize();

}  // namespace zuk
