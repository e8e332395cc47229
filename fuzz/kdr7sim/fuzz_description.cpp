// Any bytes as a simulator description: accepted or refused, never a crash.
#include <cstddef>
#include <cstdint>

extern "C" int ZukKdr7SimParseDescription(const char* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZukKdr7SimParseDescription(reinterpret_cast<const char*>(data), size);
    return 0;
}
