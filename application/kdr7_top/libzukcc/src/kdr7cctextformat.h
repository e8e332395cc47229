// Small number texts shared by the caption library's log and dump messages.
#pragma once

#include <iomanip>
#include <sstream>
#include <string>

namespace kdr7cctext {

// Two upper-case hex digits of the low byte of v ("0A").
inline std::string Hex2(unsigned v) {
  std::ostringstream oss;
  oss << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << (v & 0xFF);
  return oss.str();
}

// v in decimal, zero-padded to at least two digits ("07", "15", "123").
inline std::string Dec2(unsigned v) {
  std::ostringstream oss;
  oss << std::setw(2) << std::setfill('0') << v;
  return oss.str();
}

}  // namespace kdr7cctext
