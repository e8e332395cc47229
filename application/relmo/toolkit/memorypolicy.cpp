#include "memorypolicy.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZUK_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZUK_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace zuk {

bool setMappedBlockSize()
{
#if defined(__GLIBC__) && !defined(ZUK_SANITIZER_ALLOCATOR)
    // A fixed threshold also turns off glibc's moving one (and the trim
    // threshold it drags along, which stays at its default).
    return mallopt(M_MMAP_THRESHOLD, int(kMappedBlockSize)) == 1;
#else
    // A sanitizer's allocator or another C library's keeps its own rules.
    return true;
#endif
}

}  // namespace zuk
