// Runs of cells on a 15 x 32 caption screen, and a screen's visible content as runs
// of text with one attribute set each.
#ifndef ZUKCC_KDR7LINE21SCREENCONTENT_H
#define ZUKCC_KDR7LINE21SCREENCONTENT_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kdr7caption608types.h"

typedef uint16_t KDR7Line21ScreenPos;  // row * 32 + column, 0-479
const KDR7Line21ScreenPos kKDR7Line21LastScreenPos = 479;

class KDR7Line21CharRun {
 public:
  KDR7Line21CharRun(KDR7Line21ScreenPos startIn = 0, uint16_t lengthIn = 0) : start(0), length(0) {
    set(startIn, lengthIn);
  }

  bool empty() const { return length == 0; }
  // Last cell: start + length - 1 (start - 1 for an empty run), clamped to 479.
  KDR7Line21ScreenPos end() const;
  bool intersects(const KDR7Line21CharRun& other) const;
  bool abuts(const KDR7Line21CharRun& other) const;
  KDR7Line21CharRun& shorten(size_t n);
  KDR7Line21CharRun& lengthen(size_t n);
  KDR7Line21CharRun& moveLeft(size_t n);
  KDR7Line21CharRun& moveRight(size_t n);
  KDR7Line21CharRun& setLength(size_t n);
  KDR7Line21CharRun& extendToRowEnd();
  KDR7Line21CharRun& moveTo(KDR7Line21ScreenPos p);
  KDR7Line21CharRun& set(KDR7Line21ScreenPos p, uint16_t n);
  // The two-position set: named apart because both forms take two 16-bit
  // values (a position is a uint16_t), so an overload could not tell them apart.
  KDR7Line21CharRun& setRange(KDR7Line21ScreenPos a, KDR7Line21ScreenPos b);
  KDR7Line21CharRun intersection(const KDR7Line21CharRun& other) const;
  std::ostream& print(std::ostream& out, bool rowColumn = true) const;

  uint32_t key() const { return (uint32_t(start + 1) << 16) | length; }
  bool operator<(const KDR7Line21CharRun& other) const { return key() < other.key(); }
  bool operator==(const KDR7Line21CharRun& other) const { return start == other.start && length == other.length; }

  KDR7Line21ScreenPos start;
  uint16_t length;
};

typedef std::set<KDR7Line21CharRun> KDR7Line21CharRunSet;
std::ostream& operator<<(std::ostream& out, const KDR7Line21CharRunSet& runs);

class KDR7Line21ScreenContent {
 public:
  typedef std::vector<std::string> CellTexts;

  bool insert(const KDR7Line21CharRun& run, const CellTexts& cells, const KDR7Line21Attributes& attributes);
  KDR7Line21ScreenContent& remove(const KDR7Line21CharRun& run);
  bool contentAt(const KDR7Line21CharRun& run, CellTexts& cells, KDR7Line21Attributes& attributes) const;
  KDR7Line21CharRunSet runs() const;
  // Row 1-15 and column up to 33, counted from 1; stored as (row << 8) | column.
  bool addNonUnderlinedSpace(uint16_t row, uint16_t column);
  const std::vector<uint16_t>& nonUnderlinedSpaces() const { return mNoUnderlineSpaces; }
  std::ostream& print(std::ostream& out, bool rowColumn = true) const;

 private:
  std::map<KDR7Line21CharRun, KDR7Line21Attributes> mAttributes;
  std::map<KDR7Line21CharRun, CellTexts> mTexts;
  std::vector<uint16_t> mNoUnderlineSpaces;
};

// Each code point as "charSetName|cc1|cc2", joined by ", ".
std::string KDR7CodePointSetToString(const std::set<uint32_t>& codePoints);

#endif  // ZUKCC_KDR7LINE21SCREENCONTENT_H
