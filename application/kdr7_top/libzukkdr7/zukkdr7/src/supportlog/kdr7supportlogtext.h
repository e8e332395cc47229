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
inline void Heading(std::ostream& os, const std::string& title)
{
    os << std::string(95, '=') << ' ' << title << ":\n\n";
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
