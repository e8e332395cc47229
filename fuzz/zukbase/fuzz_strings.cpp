// Text helpers over arbitrary bytes: UTF-8 decoding, number parsing, splits.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "system/zukstring.h"

// Runs one input through the zuk text helpers and traps when a round trip changes the bytes.
// Separators are cut from the input itself, so its content and length steer the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::wstring wide;
    // A std::range_error skips the comparison; any other exception escapes and ends the run.
    try {
        zuk::string_to_wstring(text, wide);
        std::string back;
        zuk::wstring_to_string(wide, back);
        if (back != text)
            __builtin_trap();  // valid UTF-8 round-trips exactly
    } catch (const std::range_error&) {
    }
    size_t used = 0;
    for (int base : {0, 10, 16})
        (void)zuk::stol(text, &used, base), (void)zuk::stoul(text, &used, base);
    (void)zuk::stod(text, &used);
    if (used > size)
        __builtin_trap();
    const char sep = size ? static_cast<char>(data[0]) : ',';
    const auto pieces = zuk::split(text, sep);
    if (!text.empty() && zuk::join(pieces, std::string(1, sep)) != text)
        __builtin_trap();
    // Zero to two leading bytes: size 5 gives two, size 6 an empty separator, which split and
    // replace still receive although the join is not compared.
    const std::string sep2 = text.substr(0, size % 3);
    const auto parts = zuk::split(text, sep2);
    if (!sep2.empty() && zuk::join(parts, sep2) != text)
        __builtin_trap();
    std::string copy = text;
    zuk::strip(copy, zuk::WHITESPACE);
    zuk::replace(copy, sep2, "xy");
    char small[7];
    zuk::safer_strncpy(small, text.c_str(), text.size(), sizeof small);
    zuk::string_to_cstring(text, small, sizeof small);
    return 0;
}
