// The replaceable allocation functions of a test program that watches its own
// heap: every form of operator new asks zuktest::ReplacedAllocate (null when
// it gives nothing; the throwing forms then throw std::bad_alloc), and every
// operator delete frees with std::free. Include it in exactly one source file
// of the program; that file defines ReplacedAllocate.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace zuktest {
void* ReplacedAllocate(std::size_t size) noexcept;

inline void* ReplacedAllocateOrThrow(std::size_t size)
{
    if (void* p = ReplacedAllocate(size))
        return p;
    throw std::bad_alloc();
}
}  // namespace zuktest

// The replacements pair malloc with free themselves; GCC cannot see that.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) { return zuktest::ReplacedAllocateOrThrow(size); }
void* operator new[](std::size_t size) { return zuktest::ReplacedAllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return zuktest::ReplacedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return zuktest::ReplacedAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
