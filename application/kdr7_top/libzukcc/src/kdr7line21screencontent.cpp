// Caption screen runs and screen content.
#include "kdr7line21screencontent.h"

#include <iomanip>
#include <ostream>
#include <sstream>

namespace {
// Does the arithmetic on runs of caption cells and stores the text and attributes shown in them.
// Positions count cells row by row, 32 to a row, and a run is a start with a length, so it may
// cross rows. The run methods that change a position clamp it to the screen, and most return the
// run itself for chaining. Screen content keeps texts and attributes in two containers under the
// same runs; insert and remove change both together, which lookup and printing depend on.
const uint32_t kCells = 480;
uint16_t Clamp479(uint32_t value) { return uint16_t(value > kKDR7Line21LastScreenPos ? kKDR7Line21LastScreenPos : value); }
}  // namespace

// The last cell, inclusive: start 5 with length 3 ends at 7. This has a meaning just for a run
// that isn't empty; start 0 with length 0 wraps to 0xFFFF and is clamped to the last screen
// position.
KDR7Line21ScreenPos KDR7Line21CharRun::end() const { return Clamp479(uint16_t(start + length - 1)); }

bool KDR7Line21CharRun::intersects(const KDR7Line21CharRun& other) const {
  if (empty() || other.empty()) return false;
  return start <= other.end() && other.start <= end();
}

bool KDR7Line21CharRun::abuts(const KDR7Line21CharRun& other) const {
  // Runs 0 to 4 and 5 to 9 abut, in either order. Row borders don't matter: a run ending at 31
  // abuts one starting at 32.
  return uint32_t(other.end()) + 1 == start || uint32_t(end()) + 1 == other.start;
}

KDR7Line21CharRun& KDR7Line21CharRun::shorten(size_t n) {
  length = n >= length ? 0 : uint16_t(length - n);
  return *this;
}

KDR7Line21CharRun& KDR7Line21CharRun::lengthen(size_t n) {
  if (!n) return *this;
  if (empty()) {
    // An empty run has no last cell, so the cell before start takes its place when the room is
    // counted.
    const uint32_t room = kKDR7Line21LastScreenPos - Clamp479(uint16_t(start - 1));
    length = uint16_t(n <= room ? n : room);
    return *this;
  }
  // A run that already reaches past the screen is left as it is.
  if (uint32_t(start) + length > kCells) return *this;
  const uint32_t room = kKDR7Line21LastScreenPos - end();
  length = uint16_t(length + (n <= room ? n : room));
  return *this;
}

KDR7Line21CharRun& KDR7Line21CharRun::moveLeft(size_t n) {
  start = Clamp479(n > start ? 0 : uint32_t(start - n));
  return *this;
}

KDR7Line21CharRun& KDR7Line21CharRun::moveRight(size_t n) {
  if (!empty() && uint32_t(start) + length > kCells) {
    start = Clamp479(start);
    return *this;
  }
  const uint32_t last = empty() ? Clamp479(uint16_t(start - 1)) : end();
  // The run stops when its last cell reaches the end of the screen, so it moves less than n rather
  // than losing length.
  const uint32_t room = kKDR7Line21LastScreenPos - last;
  start = Clamp479(start + uint32_t(n <= room ? n : room));
  return *this;
}

KDR7Line21CharRun& KDR7Line21CharRun::setLength(size_t n) {
  // Growth goes through lengthen, so the result can be shorter than n when the screen ends first.
  return n > length ? lengthen(n - length) : shorten(length - n);
}

// A run ending at 40 grows to 63, the last cell of its row. The second loop condition is needed
// because lengthen adds nothing at the end of the screen and the loop would not finish.
KDR7Line21CharRun& KDR7Line21CharRun::extendToRowEnd() {
  if (empty() || uint32_t(start) + length > kCells) return *this;
  while (end() % 32 != 31 && end() < kKDR7Line21LastScreenPos) lengthen(1);
  return *this;
}

KDR7Line21CharRun& KDR7Line21CharRun::moveTo(KDR7Line21ScreenPos p) {
  if (p == start) return *this;
  start = Clamp479(p);
  // A run that would pass the end is cut, not moved back: length 20 at position 470 becomes 10.
  if (length && uint32_t(start) + length > kCells) length = uint16_t(kCells - start);
  return *this;
}

KDR7Line21CharRun& KDR7Line21CharRun::set(KDR7Line21ScreenPos p, uint16_t n) {
  start = Clamp479(p);
  length = (n && uint32_t(start) + n > kCells) ? uint16_t(kCells - start) : n;
  return *this;
}

// The ends may come in either order and both are included: 9 and 5 give start 5, length 5. The
// result is never empty.
KDR7Line21CharRun& KDR7Line21CharRun::setRange(KDR7Line21ScreenPos a, KDR7Line21ScreenPos b) {
  a = Clamp479(a);
  b = Clamp479(b);
  start = a < b ? a : b;
  length = uint16_t((a < b ? b - a : a - b) + 1);
  return *this;
}

KDR7Line21CharRun KDR7Line21CharRun::intersection(const KDR7Line21CharRun& other) const {
  if (!intersects(other)) return KDR7Line21CharRun(0, 0);
  // The overlap goes from the later start to the earlier end: 0 to 9 with 5 to 20 gives 5 to 9.
  const KDR7Line21ScreenPos first = start > other.start ? start : other.start;
  const KDR7Line21ScreenPos last = end() < other.end() ? end() : other.end();
  KDR7Line21CharRun result;
  result.setRange(first, last);
  return result;
}

std::ostream& KDR7Line21CharRun::print(std::ostream& out, bool rowColumn) const {
  if (empty()) return out << (rowColumn ? "(empty)" : "[]");
  // Positions are always decimal, whatever base the caller's stream is in;
  // the caller's base is given back afterwards.
  const std::ios_base::fmtflags flags = out.flags();
  out << std::dec;
  if (rowColumn) {
    // Rows and columns are printed from 1: start 33 with length 3 gives R2C2-R2C4, or [33-35] in
    // the other form.
    out << "R" << start / 32 + 1 << "C" << start % 32 + 1;
    if (length > 1) out << "-R" << end() / 32 + 1 << "C" << end() % 32 + 1;
  } else {
    out << "[" << start;
    if (length > 1) out << "-" << end();
    out << "]";
  }
  out.flags(flags);
  return out;
}

std::ostream& operator<<(std::ostream& out, const KDR7Line21CharRunSet& runs) {
  bool first = true;
  for (const KDR7Line21CharRun& run : runs) {
    if (!first) out << std::endl;
    first = false;
    run.print(out, true);
  }
  return out;
}

//---------------------------------------------------------------------------------------------

bool KDR7Line21ScreenContent::insert(const KDR7Line21CharRun& run, const CellTexts& cells,
                                     const KDR7Line21Attributes& attributes) {
  // There must be exactly one text for each cell of the run; on a refusal the stored content is
  // unchanged.
  if (run.empty() || uint32_t(run.start) + run.length > kCells || cells.size() != run.length) return false;
  CellTexts copy(cells);
  for (std::string& text : copy)
    if (text.empty()) text = " ";
  // Erasing first makes the new run the stored key; assigning over an equivalent key would keep
  // the old one.
  remove(run);
  mTexts[run] = copy;
  mAttributes[run] = attributes;
  return true;
}

KDR7Line21ScreenContent& KDR7Line21ScreenContent::remove(const KDR7Line21CharRun& run) {
  mTexts.erase(run);
  mAttributes.erase(run);
  return *this;
}

bool KDR7Line21ScreenContent::contentAt(const KDR7Line21CharRun& run, CellTexts& cells,
                                        KDR7Line21Attributes& attributes) const {
  // Both outputs are reset before the lookup, so a miss leaves no values from an earlier call.
  cells.clear();
  attributes = KDR7Line21Attributes();
  const auto text = mTexts.find(run);
  const auto attr = mAttributes.find(run);
  if (text == mTexts.end() || attr == mAttributes.end()) return false;
  cells = text->second;
  attributes = attr->second;
  return true;
}

KDR7Line21CharRunSet KDR7Line21ScreenContent::runs() const {
  KDR7Line21CharRunSet result;
  for (const auto& kv : mTexts) result.insert(kv.first);
  return result;
}

bool KDR7Line21ScreenContent::addNonUnderlinedSpace(uint16_t row, uint16_t column) {
  if (row < 1 || row > 15 || column > 33) return false;
  try {
    // Row goes in the high byte and column in the low one: row 2, column 5 is stored as 0x0205. A
    // failed allocation is reported as false.
    mNoUnderlineSpaces.push_back(uint16_t((row << 8) | column));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::ostream& KDR7Line21ScreenContent::print(std::ostream& out, bool rowColumn) const {
  auto text = mTexts.begin();
  auto attr = mAttributes.begin();
  // One step advances both iterators, which pairs each text with its own attributes because the
  // two containers hold the same runs.
  for (; text != mTexts.end() && attr != mAttributes.end(); ++text, ++attr) {
    text->first.print(out, rowColumn);
    out << " " << attr->second << " '";
    for (const std::string& cell : text->second) out << cell;
    out << "'" << std::endl;
  }
  return out;
}

std::string KDR7CodePointSetToString(const std::set<uint32_t>& codePoints) {
  std::ostringstream oss;
  bool first = true;
  for (uint32_t cp : codePoints) {
    if (!first) oss << ", ";
    first = false;
    // The top byte selects the character set and the two low bytes are printed in hex; bits 16 to
    // 23 are not shown. A set number above 6 gets an empty name instead of being cast to the enum.
    const uint32_t charSet = cp >> 24;
    oss << (charSet <= 6 ? KDR7Line21CharacterSetToStr(KDR7Line21CharacterSet(charSet)) : std::string()) << "|"
        << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << ((cp >> 8) & 0xFF) << "|" << std::setw(2)
        << (cp & 0xFF) << std::dec << std::nouppercase << std::setfill(' ');
  }
  return oss.str();
}
