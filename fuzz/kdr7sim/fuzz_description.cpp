// Any bytes as a simulator description: accepted or refused, never a crash.
// The simulator reads the description with Qt's JSON parser as it is: a text
// that may repeat a key is read with leak checking off (fuzz/driver/json_keys.h).
#include <cstddef>
#include <cstdint>

#include "json_keys.h"

extern "C" int ZukKdr7SimParseDescription(const char* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const zukfuzz::LeakCheckOff off(zukfuzz::MayRepeatJsonKey(text, size));
    ZukKdr7SimParseDescription(text, size);
    return 0;
}
