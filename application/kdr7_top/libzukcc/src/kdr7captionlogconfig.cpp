// Caption log configuration: masks, labels, the CAPTIONLOG reader and dump helpers.
#include "kdr7captionlogconfig.h"

#include <cctype>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <sstream>

#include "system/zukdebug.h"
#include "system/zuklock.h"

namespace {

// Constant initialisation sets this to zero before any constructor runs, so the value stored by
// the environment reader below is not overwritten during startup.
uint64_t gDefaultCaptionLogMask = 0;
bool sZUKCCDebugEnabled = false;
std::once_flag gDebugOpenOnce;

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Reads CAPTIONLOG once, among the static initialisers.
class EnvironmentVariableReader {
 public:
  // An unset variable is read as an empty text, which fails the format check, so the default mask
  // then keeps its value.
  EnvironmentVariableReader() {
    const char* value = std::getenv("CAPTIONLOG");
    bool applies = false;
    const uint64_t mask = ParseCaptionLogEnvironmentValue(value ? value : "", applies);
    if (applies) SetDefaultCaptionLogMask(mask);
  }
};
// Configs copy the default mask at construction, so a static one built before this object starts
// with mask 0.
EnvironmentVariableReader gEnvironmentVariableReader;

std::string print_address_offset(size_t radix, size_t offset) {
  std::ostringstream oss;
  if (radix == 8)
    oss << std::oct;
  else if (radix == 10)
    oss << std::dec;
  else
    oss << std::hex << std::uppercase;
  oss << std::setw(16) << std::setfill('0') << offset << ": ";
  return oss.str();
}

// Each byte is widened to unsigned because a stream would print a uint8_t as a character. Radix 2
// writes the high bit first, so 5 gives 00000101.
std::string ByteText(uint8_t byte, size_t radix) {
  std::ostringstream oss;
  switch (radix) {
    case 2:
      for (int bit = 7; bit >= 0; --bit) oss << (((byte >> bit) & 1) ? '1' : '0');
      break;
    case 8:
      oss << "o" << std::oct << unsigned(byte);
      break;
    case 10:
      oss << std::dec << std::setw(3) << std::setfill('0') << unsigned(byte);
      break;
    default:
      oss << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << unsigned(byte);
      break;
  }
  return oss.str();
}

}  // namespace

// Accepts exactly 18 characters: a lowercase "0x" prefix and 16 more. Those 16 are checked only
// while reading, which stops at the first non-hex character and keeps the digits gathered so far.
uint64_t ParseCaptionLogEnvironmentValue(const std::string& value, bool& applies) {
  applies = value.size() == 18 && value[0] == '0' && value[1] == 'x';
  if (!applies) return 0;
  uint64_t mask = 0;
  for (size_t i = 2; i < value.size() && IsHexDigit(value[i]); ++i) {
    const char c = char(std::tolower(static_cast<unsigned char>(value[i])));
    // Each digit shifts the earlier ones up by four bits, so "1f" gives 1, then 16 + 15 = 31.
    // Sixteen digits fill the 64 bits exactly.
    mask = (mask << 4) | uint64_t(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return mask;
}

// Affects only configs constructed afterwards, since each copies the default into its own mask.
void SetDefaultCaptionLogMask(uint64_t mask) { gDefaultCaptionLogMask = mask; }
uint64_t GetDefaultCaptionLogMask() { return gDefaultCaptionLogMask; }
void SetDefaultCaptionLogOutputStream(std::ostream&) {}
std::ostream& GetDefaultCaptionLogOutputStream() { return std::cout; }

// The set iterates in ascending order, so rows 14 and 2 give "2,14"; an empty set gives an empty
// string.
std::string Line21RowSetToString(const std::set<int>& rows) {
  std::ostringstream oss;
  bool first = true;
  for (int row : rows) {
    if (!first) oss << ",";
    first = false;
    oss << row;
  }
  return oss.str();
}

//---------------------------------------------------------------------------------------------

CKDR7CaptionLogConfig::CKDR7CaptionLogConfig(const std::string& label)
    : mLogMask(GetDefaultCaptionLogMask()), mLogLabel(label), mLock(new ZUKLock(nullptr)) {
  ZUKAutoLock lock(mLock);
  // The first config constructed in the process opens the debug system; constructors running at
  // the same time wait here until that has finished.
  std::call_once(gDebugOpenOnce, [] {
    if (!sZUKCCDebugEnabled) {
      ZUKDebug::Open(false);
      sZUKCCDebugEnabled = true;
    }
  });
}

CKDR7CaptionLogConfig::~CKDR7CaptionLogConfig() { delete mLock; }

uint64_t CKDR7CaptionLogConfig::SetLogMask(uint64_t mask) {
  const uint64_t previous = mLogMask;
  mLogMask = mask;
  return previous;
}

uint64_t CKDR7CaptionLogConfig::GetLogMask() const { return mLogMask; }

// With log mask 6 and argument 3 only bit 1 is shared, so the "any" test passes and the "all" test
// fails. An argument of 0 passes "all" and fails "any".
bool CKDR7CaptionLogConfig::TestLogMask(uint64_t mask, bool all) const {
  const uint64_t logMask = GetLogMask();
  return all ? (logMask & mask) == mask : (logMask & mask) != 0;
}

void CKDR7CaptionLogConfig::SetLogLabel(const std::string& label) {
  ZUKAutoLock lock(mLock);
  mLogLabel = label;
}

void CKDR7CaptionLogConfig::AppendToLogLabel(const std::string& text) {
  ZUKAutoLock lock(mLock);
  mLogLabel += text;
}

const std::string& CKDR7CaptionLogConfig::GetLogLabel() const {
  ZUKAutoLock lock(mLock);
  return mLogLabel;
}

void CKDR7CaptionLogConfig::SetLogStream(std::ostream&) {}
std::ostream& CKDR7CaptionLogConfig::LogIf(uint64_t) const { return Log(); }
std::ostream& CKDR7CaptionLogConfig::Log() const { return std::cout; }

// Only 0 to 7 reach the lookup; a negative number converted to uint32_t becomes large and gets the
// range error text.
std::string CKDR7CaptionLogConfig::GetSeverityLabel(uint32_t severity) {
  return severity > 7 ? std::string("severity range error")
                      : std::string(ZUKDebug::GetSeverityString(int32_t(severity)));
}

// The limit argument sets how many bytes are shown: 0A FF 10 with limit 2 gives "0AFF...".
std::string CKDR7CaptionLogConfig::HexDump32Bytes(const void* buffer, size_t length, size_t limit) {
  if (!buffer) return std::string();
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  std::ostringstream oss;
  oss << std::hex << std::uppercase << std::setfill('0');
  for (size_t i = 0; i < length && i < limit; ++i) oss << std::setw(2) << unsigned(bytes[i]);
  if (length > limit) oss << "...";
  return oss.str();
}

// The pointer carries no length, so the caller must supply at least 2 * to + 2 readable bytes,
// where "to" is the last pixel after clamping to 719.
std::ostream& CKDR7CaptionLogConfig::DumpYBytes_2vuy(const uint8_t* line, std::ostream& out, uint32_t fromX,
                                                     uint32_t toX, bool ruler, uint32_t mark1, uint32_t mark2) {
  const uint32_t from = fromX < 719 ? fromX : 719;
  const uint32_t to = toX < 719 ? toX : 719;
  if (!line || to < from) return out;
  const uint32_t kNoMark = 9999;
  // A second mark before the first has no sound length: no mark line then.
  const bool marks = mark1 != kNoMark && mark2 != kNoMark && mark1 >= from && mark1 <= to && mark2 >= from &&
                     mark2 <= to && mark2 >= mark1;
  // Matches the three columns of the leading "..." so that ruler and marks stay above and below
  // their pixels.
  const char* indent = fromX ? "   " : "";
  if (ruler) {
    out << indent;
    for (uint32_t i = from; i <= to; ++i) {
      if (i % 100)
        out << "   ";
      else
        out << "  " << i / 100;
    }
    out << std::endl << indent;
    for (uint32_t i = from; i <= to; ++i) {
      if (i % 10)
        out << "   ";
      else
        out << "  " << (i % 100) / 10;
    }
    out << std::endl << indent;
    for (uint32_t i = from; i <= to; ++i) out << "  " << i % 10;
    out << std::endl;
  }
  if (fromX) out << "...";
  for (uint32_t i = from; i <= to; ++i) {
    static const char digits[] = "0123456789ABCDEF";
    // Luma sits in the odd bytes of 2vuy, so pixel 5 is read from byte 11.
    const uint8_t y = line[2 * i + 1];
    out << ' ' << digits[y >> 4] << digits[y & 0xF];
  }
  if (toX < 719) out << "...";
  out << std::endl;
  if (marks) {
    // Each pixel takes three columns. From pixel 0, marks 2 and 4 give six spaces and then ten
    // characters: nine across pixels 2 to 4, plus the closing bracket. Unequal marks differ by at
    // least 1, so the repeat count cannot go below zero.
    out << indent << std::string(3 * (mark1 - from), ' ');
    if (mark1 == mark2)
      out << " ^^";
    else
      out << "[^^" << std::string(3 * (mark2 - mark1) - 3, '^') << "^^^]";
    out << std::endl;
  }
  return out;
}

std::ostream& CKDR7CaptionLogConfig::DumpYBytes_2vuy(const std::vector<uint8_t>& line, std::ostream& out,
                                                     size_t fromX, size_t toX, bool ruler, size_t mark1,
                                                     size_t mark2) {
  // A full line is 720 pixels of two bytes; refusing shorter vectors keeps the pointer overload
  // inside the data.
  if (line.size() < 1440) return out;
  // Saturates because a plain cast would wrap 0x100000000 to pixel 0 instead of leaving it beyond
  // the line.
  auto clamp32 = [](size_t v) { return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(v); };
  return DumpYBytes_2vuy(line.data(), out, clamp32(fromX), clamp32(toX), ruler, clamp32(mark1), clamp32(mark2));
}

std::ostream& CKDR7CaptionLogConfig::DumpMemory(const void* memory, size_t count, std::ostream& out, size_t radix,
                                                size_t bytesPerGroup, size_t groupsPerLine, size_t addressRadix,
                                                bool showAscii, size_t addressOffset) {
  if (!memory) return out;
  if (radix != 2 && radix != 8 && radix != 10 && radix != 16) return out;
  if (addressRadix != 0 && addressRadix != 8 && addressRadix != 10 && addressRadix != 16) return out;
  if (!bytesPerGroup) return out;
  const size_t width = radix == 2 ? 8 : radix == 8 ? 4 : radix == 10 ? 3 : 2;
  // Zero groups per line means one unbroken run, for which addresses and the ASCII column are
  // switched off.
  const bool lines = groupsPerLine != 0;
  const bool address = lines && addressRadix != 0;
  const bool ascii = lines && showAscii;
  const uint8_t* bytes = static_cast<const uint8_t*>(memory);
  std::string asciiText;
  if (address) out << print_address_offset(addressRadix, addressOffset);
  size_t inGroup = 0, groupsInLine = 0;
  for (size_t i = 0; i < count; ++i) {
    out << ByteText(bytes[i], radix);
    if (ascii) asciiText += (bytes[i] >= 0x20 && bytes[i] <= 0x7E) ? char(bytes[i]) : '.';
    if (++inGroup < bytesPerGroup) continue;
    inGroup = 0;
    ++groupsInLine;
    if (!lines || groupsInLine < groupsPerLine) {
      out << ' ';
      continue;
    }
    if (ascii) {
      out << ' ' << asciiText;
      asciiText.clear();
    }
    out << std::endl;
    groupsInLine = 0;
    // The next address is written only if bytes remain, so a dump ending on a full line leaves no
    // dangling address.
    if (i + 1 < count && address) out << print_address_offset(addressRadix, addressOffset + i + 1);
  }
  // A last line that was completed inside the loop already has its ASCII text and line end.
  if (count == 0 || (inGroup == 0 && groupsInLine == 0)) return out;
  if (inGroup) {
    if (ascii) {
      ++groupsInLine;
      // Pads the partial group to full width so the ASCII column lines up. In hex with four groups
      // of four, 6 bytes fill 9 + 4 columns; 5 spaces here and 18 for the two absent groups reach
      // 36, as on a full line.
      out << std::string(width * (bytesPerGroup - inGroup) + 1, ' ');
      if (groupsInLine < groupsPerLine)
        out << std::string((groupsPerLine - groupsInLine) * (bytesPerGroup * width + 1), ' ');
      out << asciiText;
    }
    out << std::endl;
    return out;
  }
  // Reached when the data ends on a group boundary in mid-line; a full line resets the group
  // count, so the subtraction stays positive.
  if (ascii) out << std::string((groupsPerLine - groupsInLine) * (bytesPerGroup * width + 1), ' ') << asciiText;
  out << std::endl;
  return out;
}
