// Unaligned little-endian fields of the request and message records the
// simulated cards read and answer.
#ifndef KDR7SIMBYTES_H
#define KDR7SIMBYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kdr7sim {

template <typename T>
T Get(const uint8_t* p, size_t offset)
{
    T v;
    std::memcpy(&v, p + offset, sizeof(T));
    return v;
}

template <typename T>
void Put(uint8_t* p, size_t offset, T v)
{
    std::memcpy(p + offset, &v, sizeof(T));
}

}  // namespace kdr7sim

#endif  // KDR7SIMBYTES_H
