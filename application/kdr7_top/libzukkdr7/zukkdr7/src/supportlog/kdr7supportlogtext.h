// Text helpers shared by the support logger's section writers
// (kdr7supportlog*.cpp). Numbers are formatted into their own strings, so the
// report stream's formatting is never touched by them.
#pragma once

#include <ostream>
#include <string>

#include "kdr7registerdecodertext.h"

namespace kdr7supportlog {

// One section heading: 95 '=', a blank, the title and a colon, then an empty
// line.
inline void makeHeader(std::ostream& os, const std::string& title)
{
    os << std::string(95, '=') << ' ' << title << ":\n\n";
}

// "0x" and the value in upper-case hexadecimal, zero-filled to `width` digits.
inline std::string xHEX0NStr(uint32_t value, uint16_t width)
{
    return kdr7regtext::Hex(value, width);
}

// The same without the "0x" prefix.
inline std::string HEX0NStr(uint32_t value, uint16_t width)
{
    return kdr7regtext::BareHex(value, width);
}

// A value in plain decimal; a text value unchanged.
inline std::string DECStr(uint64_t value)
{
    return std::to_string(value);
}
inline std::string DECStr(const std::string& value)
{
    return value;
}

// The text right-aligned in a field of `width` characters (blank fill); a
// longer text is written in full.
inline std::string Right(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

inline std::string Right(uint64_t value, size_t width)
{
    return Right(std::to_string(value), width);
}

}  // namespace kdr7supportlog
