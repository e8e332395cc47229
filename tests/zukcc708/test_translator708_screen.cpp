// 608 captions through the 608-to-708 translator channel, shown by a small CEA-708 screen
// model: each 608 special and extended character becomes the same 708 character, and the
// rows of a caption land on the 708 screen where the 608 screen shows them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kdr7captiontranslatorchannel608to708.h"

namespace {

// Bytes are held as Parse608Data takes them, with the parity bit already off, so RCL is 0x14 0x20
// and not 0x94 0x20. A second byte of 0 is filler.
typedef std::pair<uint8_t, uint8_t> Pair;

// Encodes by range into one, two or three bytes, which covers code points up to 0xFFFF. The music
// note 0x266A becomes E2 99 AA.
std::string Utf8(uint32_t u) {
  std::string s;
  if (u < 0x80) {
    s += char(u);
  } else if (u < 0x800) {
    s += char(0xC0 | (u >> 6));
    s += char(0x80 | (u & 0x3F));
  } else {
    s += char(0xE0 | (u >> 12));
    s += char(0x80 | ((u >> 6) & 0x3F));
    s += char(0x80 | (u & 0x3F));
  }
  return s;
}

// The characters of the CEA-708 code sets: G0 is ASCII with the music note at 0x7F, G1 is
// Latin-1, G2 (after EXT1) holds the typographic and box-drawing characters.
std::string G0G1(uint8_t code) {
  // 0x7F is the one code that differs from its code point. The rest, 0x20-0x7E and 0xA0-0xFF, can
  // go straight to Utf8.
  if (code == 0x7F) return Utf8(0x266A);
  return Utf8(code);
}

std::string G2(uint8_t code) {
  static const std::map<uint8_t, uint32_t> kG2 = {
      {0x20, 0x20},   {0x21, 0xA0},   {0x25, 0x2026}, {0x2A, 0x160},  {0x2C, 0x152},  {0x30, 0x2588},
      {0x31, 0x2018}, {0x32, 0x2019}, {0x33, 0x201C}, {0x34, 0x201D}, {0x35, 0x2022}, {0x39, 0x2122},
      {0x3A, 0x161},  {0x3C, 0x153},  {0x3D, 0x2120}, {0x3F, 0x178},  {0x76, 0x215B}, {0x77, 0x215C},
      {0x78, 0x215D}, {0x79, 0x215E}, {0x7A, 0x2502}, {0x7B, 0x2510}, {0x7C, 0x2514}, {0x7D, 0x2500},
      {0x7E, 0x2518}, {0x7F, 0x250C}};
  const auto it = kG2.find(code);
  // A code missing from the table becomes a visible "?", so an unexpected G2 code fails a row
  // comparison instead of vanishing from it.
  return it == kG2.end() ? "?" : Utf8(it->second);
}

// A CEA-708 decoder's screen, as far as the translator's commands go: windows with their
// position, text cells and pen; a redefined window keeps its text.
class Screen708 {
 public:
  // Empty text means nothing was written here, which is different from a written space: Row lets
  // an empty cell show the window beneath, while a space covers it.
  struct Cell {
    std::string text;
    uint8_t fg = 0;
  };
  // cells has rows x columns entries once the window is defined. The pen and its colour belong to
  // the window, so switching windows and back resumes where writing stopped.
  struct Window {
    bool defined = false, visible = false, relative = false;
    int anchorPt = 0, anchorV = 0, rows = 1, columns = 32;
    std::vector<std::vector<Cell>> cells;
    int penRow = 0, penColumn = 0;
    uint8_t fg = 0x3F;
  };

  void Block(const std::vector<uint8_t>& block) {
    ASSERT_FALSE(block.empty());
    // The top three bits of the header are the service number. The value 7 announces an extended
    // header with one more byte, so the commands then start at index 2 instead of 1.
    size_t i = (block[0] >> 5) == 7 ? 2 : 1;
    while (i < block.size()) i += Command(block.data() + i, block.size() - i);
  }

  // The visible text of screen row 1-15, empty cells as spaces, trailing spaces dropped.
  std::string Row(int row) const {
    std::vector<std::string> line(32, " ");
    // Windows are painted in index order, so where two visible windows have text in the same cell
    // the higher index wins.
    for (const Window& w : mWindows) {
      if (!w.defined || !w.visible) continue;
      // Turns the 1-based screen row into a row of this window. With Top at 13, screen row 15 is
      // window row 1.
      const int r = row - 1 - Top(w);
      if (r < 0 || r >= w.rows) continue;
      for (int c = 0; c < w.columns && c < 32; ++c)
        if (!w.cells[size_t(r)][size_t(c)].text.empty()) line[size_t(c)] = w.cells[size_t(r)][size_t(c)].text;
    }
    std::string text;
    for (const std::string& s : line) text += s;
    // On a blank line find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is the
    // empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // The foreground colour byte of a visible cell (screen row 1-15, column 1-32); 0 when empty.
  uint8_t Foreground(int row, int column) const {
    for (const Window& w : mWindows) {
      const int r = row - 1 - Top(w);
      if (!w.defined || !w.visible || r < 0 || r >= w.rows || column > w.columns) continue;
      const Cell& cell = w.cells[size_t(r)][size_t(column - 1)];
      if (!cell.text.empty()) return cell.fg;
    }
    return 0;
  }

 private:
  // Gives the 0-based screen row of the window's first row. A relative anchor is a percentage of
  // 15 rows, an absolute one counts 5 steps per row. Anchor points 0-2 are on the top edge, 3-5 in
  // the middle and 6-8 on the bottom edge. Absolute 74 with point 6 and two rows gives 74 / 5 =
  // 14, then 14 + 1 - 2 = 13, which is screen row 14.
  static int Top(const Window& w) {
    const int r = w.relative ? w.anchorV * 15 / 100 : w.anchorV / 5;
    if (w.anchorPt <= 2) return r;
    if (w.anchorPt <= 5) return r - (w.rows - 1) / 2;
    return r + 1 - w.rows;
  }
  // Null before a window is selected, and also when the selected one has been deleted; text and
  // pen commands are then dropped.
  Window* Current() { return mCurrent >= 0 && mWindows[mCurrent].defined ? &mWindows[mCurrent] : nullptr; }
  void Put(const std::string& text) {
    Window* w = Current();
    // Text beyond the right edge is lost, not wrapped: in a 32-column window the pen stops at 32
    // and a 33rd character is ignored.
    if (!w || w->penRow >= w->rows || w->penColumn >= w->columns) return;
    w->cells[size_t(w->penRow)][size_t(w->penColumn)] = Cell{text, w->fg};
    ++w->penColumn;
  }
  // Leaves the pen where it is; the define command homes it separately for a new window.
  static void Clear(Window& w) {
    for (auto& row : w.cells)
      for (Cell& c : row) c = Cell();
  }
  // Bit i of the map selects window i, so 0x05 acts on windows 0 and 2.
  template <typename F>
  void ForMap(uint8_t map, F f) {
    for (int i = 0; i < 8; ++i)
      if (map & (1 << i)) f(mWindows[i]);
  }

  // Carries out one command at d and returns how many bytes it took. Block advances by that
  // number, so it has to be at least 1 or the loop there would not end.
  size_t Command(const uint8_t* d, size_t n) {
    const uint8_t c = d[0];
    // Limits a command's length to the bytes left, so one cut off at the end of the block ends the
    // loop exactly at the block's size.
    auto need = [&](size_t k) { return n >= k ? k : n; };
    if (c == 0x08) {
      // The row check matters because the pen location command can put the pen on a row the window
      // doesn't have.
      if (Window* w = Current(); w && w->penColumn > 0 && w->penRow < w->rows) {
        --w->penColumn;
        w->cells[size_t(w->penRow)][size_t(w->penColumn)] = Cell();
      }
      return 1;
    }
    if (c == 0x0D) {
      if (Window* w = Current()) {
        w->penColumn = 0;
        // Past the last row the window scrolls: with two rows, a return on row 1 drops row 0, adds
        // an empty row and leaves the pen on row 1.
        if (++w->penRow >= w->rows) {
          w->cells.erase(w->cells.begin());
          w->cells.emplace_back(size_t(w->columns));
          w->penRow = w->rows - 1;
        }
      }
      return 1;
    }
    if (c == 0x10 && n >= 2) {
      // Codes outside 0x20-0x7F print nothing, yet both bytes are still consumed so that the
      // second is not taken for a command.
      if (d[1] >= 0x20 && d[1] <= 0x7F) Put(d[1] == 0x20 ? " " : G2(d[1]));
      return 2;
    }
    // The remaining control codes have no effect here, but their size follows from their range:
    // one byte below 0x10, two for 0x10-0x17, three for 0x18-0x1F. Stepping by the wrong size
    // would turn parameters into text.
    if (c < 0x20) return c >= 0x18 ? need(3) : c >= 0x10 ? need(2) : 1;
    if (c <= 0x7F || c >= 0xA0) {
      Put(G0G1(c));
      return 1;
    }
    if (c <= 0x87) {
      mCurrent = c - 0x80;
      return 1;
    }
    switch (c) {
      case 0x88: ForMap(d[1], [](Window& w) { Clear(w); }); return need(2);
      // Copying defined keeps a window that doesn't exist from becoming visible.
      case 0x89: ForMap(d[1], [](Window& w) { w.visible = w.defined; }); return need(2);
      case 0x8A: ForMap(d[1], [](Window& w) { w.visible = false; }); return need(2);
      case 0x8B: ForMap(d[1], [](Window& w) { w.visible = w.defined && !w.visible; }); return need(2);
      case 0x8C:
        // Resetting the whole window also clears defined, so the next define command starts it
        // with empty cells and a homed pen.
        ForMap(d[1], [](Window& w) { w = Window(); });
        return need(2);
      // The delay takes no time in this model; its parameter byte is just stepped over.
      case 0x8D: return need(2);
      case 0x8E: return 1;
      case 0x8F: *this = Screen708(); return 1;
      case 0x90: return need(3);
      case 0x91:
        // Keeps the six colour bits and drops the two opacity bits above them. The change affects
        // characters written afterwards, as Put stores the colour in each cell.
        if (Window* w = Current(); w && n >= 2) w->fg = d[1] & 0x3F;
        return need(4);
      case 0x92:
        if (Window* w = Current(); w && n >= 3) {
          w->penRow = d[1] & 0x0F;
          w->penColumn = d[2] & 0x3F;
        }
        return need(3);
      case 0x97: return need(5);
      default: break;
    }
    if (c >= 0x98 && c <= 0x9F && n >= 7) {
      Window& w = mWindows[c - 0x98];
      // Must be read before defined is set, because it decides below whether text and pen are
      // reset or kept.
      const bool fresh = !w.defined;
      w.defined = true;
      w.visible = (d[1] & 0x20) != 0;
      w.relative = (d[2] & 0x80) != 0;
      w.anchorV = d[2] & 0x7F;
      // The horizontal anchor in d[3] is not used: Row and Foreground place each window's first
      // column at screen column 1.
      w.anchorPt = d[4] >> 4;
      // Sizes are sent as one less than the count, so 0x1 means two rows and 0x1F means 32
      // columns.
      w.rows = (d[4] & 0x0F) + 1;
      w.columns = (d[5] & 0x3F) + 1;
      // Resizing keeps the cells that still fit, which is how text survives a redefinition. Added
      // rows appear at the bottom, and a smaller size cuts from the bottom and right.
      w.cells.resize(size_t(w.rows));
      for (auto& row : w.cells) row.resize(size_t(w.columns));
      if (fresh) {
        Clear(w);
        w.penRow = w.penColumn = 0;
      }
      // Defining a window also selects it, so text that follows goes there without a separate
      // select command.
      mCurrent = c - 0x98;
      return 7;
    }
    // Codes without a case count as one byte, which keeps Block moving forward.
    return 1;
  }

  Window mWindows[8];
  int mCurrent = -1;
};

class Captions : public ::testing::Test {
 protected:
  // Tests also call this inside their loops to get a fresh channel. It leaves screen alone, so
  // they reset that themselves.
  void SetUp() override {
    ASSERT_TRUE(CKDR7CaptionTranslatorChannel608to708::Create(ch));
    ch->SetChannel(KDR7_CC608_CC1);
    ch->Set708ServiceNumber(1);
    ch->Set708TranslateEnable(true);
  }
  // Feeds the pairs and hands every queued block to the 708 screen.
  void Feed(const std::vector<Pair>& pairs) {
    for (const Pair& p : pairs) {
      std::string text;
      ch->Parse608Data(p.first, p.second, text);
    }
    // A service block is at most 33 bytes: two of header and 31 of data, the limit of the 5-bit
    // size field.
    uint8_t block[40];
    while (size_t n = ch->GetNextServiceBlockFromQueue(block)) screen.Block(std::vector<uint8_t>(block, block + n));
  }
  // The 608 screen's row as text, empty cells as spaces, trailing spaces dropped.
  std::string Row608(int row) {
    std::string text;
    for (uint16_t c = 1; c <= 32; ++c) text += ch->GetOnAirCharacter(uint16_t(row), c);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  CKDR7CaptionTranslatorChannel608to708Ptr ch;
  Screen708 screen;
};

const Pair RCL{0x14, 0x20}, RDC{0x14, 0x29}, EOC{0x14, 0x2F}, ENM{0x14, 0x2E};

// The preamble address code for a row (1-15) at column 1, white.
Pair Pac(int row) {
  // Indexed by row, with entry 0 unused. First bytes don't follow row order, hence a table: rows
  // 14 and 15 share 0x14 and differ by 0x20 in the second byte, while row 11 has 0x10 to itself.
  static const Pair kPac[16] = {{0, 0},       {0x11, 0x50}, {0x11, 0x70}, {0x12, 0x50}, {0x12, 0x70}, {0x15, 0x50},
                                {0x15, 0x70}, {0x16, 0x50}, {0x16, 0x70}, {0x17, 0x50}, {0x17, 0x70}, {0x10, 0x50},
                                {0x13, 0x50}, {0x13, 0x70}, {0x14, 0x50}, {0x14, 0x70}};
  return kPac[row];
}

std::vector<Pair> Text(const std::string& s) {
  std::vector<Pair> pairs;
  // An odd length is filled with 0: "TOP" becomes {'T','O'}, {'P',0}.
  for (size_t i = 0; i < s.size(); i += 2) pairs.push_back({uint8_t(s[i]), i + 1 < s.size() ? uint8_t(s[i + 1]) : 0});
  return pairs;
}

std::vector<Pair> Join(std::initializer_list<std::vector<Pair>> parts) {
  std::vector<Pair> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

// Every 608 special and extended character shows on the 708 screen as the same character;
// 708 has no em dash, so 0x12 0x2A shows as the horizontal line.
TEST_F(Captions, SpecialAndExtendedCharactersShowAsThemselves) {
  // The index is the second byte minus 0x30. Entry 9 is the transparent space, expected to show as
  // a plain space.
  const uint32_t k11[16] = {0xAE, 0xB0, 0xBD, 0xBF, 0x2122, 0xA2, 0xA3, 0x266A,
                            0xE0, 0x20, 0xE8, 0xE2, 0xEA, 0xEE, 0xF4, 0xFB};
  // For this table and the next the index is the second byte minus 0x20, so entry 10 here is 0x12
  // 0x2A, the em dash shown as 0x2500.
  const uint32_t k12[32] = {0xC1, 0xC9, 0xD3, 0xDA, 0xDC, 0xFC, 0x2018, 0xA1, 0x2A, 0x2019, 0x2500,
                            0xA9, 0x2120, 0x2022, 0x201C, 0x201D, 0xC0, 0xC2, 0xC7, 0xC8, 0xCA, 0xCB,
                            0xEB, 0xCE, 0xCF, 0xEF, 0xD4, 0xD9, 0xF9, 0xDB, 0xAB, 0xBB};
  const uint32_t k13[32] = {0xC3, 0xE3, 0xCD, 0xCC, 0xEC, 0xD2, 0xF2, 0xD5, 0xF5, 0x7B, 0x7D,
                            0x5C, 0x5E, 0x5F, 0x7C, 0x7E, 0xC4, 0xE4, 0xD6, 0xF6, 0xDF, 0xA5,
                            0xA4, 0xA6, 0xC5, 0xE5, 0xD8, 0xF8, 0x250C, 0x2510, 0x2514, 0x2518};
  struct Row {
    uint8_t first, second;
    uint32_t unicode;
  };
  std::vector<Row> rows;
  for (uint8_t i = 0; i < 16; ++i) rows.push_back({0x11, uint8_t(0x30 + i), k11[i]});
  for (uint8_t i = 0; i < 32; ++i) rows.push_back({0x12, uint8_t(0x20 + i), k12[i]});
  for (uint8_t i = 0; i < 32; ++i) rows.push_back({0x13, uint8_t(0x20 + i), k13[i]});
  for (const Row& r : rows) {
    for (const bool channel2 : {false, true}) {
      SCOPED_TRACE(testing::Message() << std::hex << int(r.first) << " " << int(r.second) << " channel 2 "
                                      << channel2);
      SetUp();
      screen = Screen708();
      const uint8_t first = uint8_t(r.first | (channel2 ? 0x08 : 0));
      // Has to follow SetUp, which selects CC1; the pairs below carry the channel 2 bit and belong
      // to CC2.
      if (channel2) ch->SetChannel(KDR7_CC608_CC2);
      const Pair rcl{uint8_t(RCL.first | (channel2 ? 0x08 : 0)), RCL.second};
      const Pair pac{uint8_t(Pac(15).first | (channel2 ? 0x08 : 0)), Pac(15).second};
      const Pair eoc{uint8_t(EOC.first | (channel2 ? 0x08 : 0)), EOC.second};
      // An extended character follows the standard character it replaces.
      std::vector<Pair> pairs = {rcl, pac};
      // A 0x11 special character takes a cell of its own, so only 'A' precedes it. For the
      // extended sets the 'x' is there to be overwritten, and both kinds end up as "A", the
      // character, "B".
      pairs.push_back(r.first == 0x11 ? Pair{'A', 0} : Pair{'A', 'x'});
      pairs.push_back({first, r.second});
      pairs.push_back({'B', 0});
      pairs.push_back(eoc);
      Feed(pairs);
      // The closing "B" shows that the character took exactly one cell, and an 'x' left behind
      // would fail the match.
      EXPECT_EQ("A" + Utf8(r.unicode) + "B", screen.Row(15));
    }
  }
}

// The rows of a pop-on caption show on the 708 screen where the 608 screen shows them,
// whichever order they were placed in.
TEST_F(Captions, PopOnRowsLandWhereThe608ScreenShowsThem) {
  struct Case {
    const char* name;
    std::vector<Pair> pairs;
    std::map<int, std::string> rows;
  };
  // Two preambles are written out because Pac has no indent. 0x13 0x54 is row 12 plus 4, an indent
  // of 8, so "X" follows eight spaces. 0x14 0x72 is row 15 with indent 4, so "CD" starts at column
  // 5 and leaves two blank cells after "AB". ENM empties the hidden memory, which after a swap
  // holds the previously displayed caption.
  const std::vector<Case> cases = {
      {"below", Join({{RCL, Pac(14)}, Text("TYPO FIXED"), {Pac(15)}, Text("HELLO WORLD"), {EOC}}),
       {{14, "TYPO FIXED"}, {15, "HELLO WORLD"}}},
      {"above", Join({{RCL, Pac(15)}, Text("HELLO WORLD"), {Pac(14)}, Text("TYPO FIXED"), {EOC}}),
       {{14, "TYPO FIXED"}, {15, "HELLO WORLD"}}},
      {"apart below", Join({{RCL, Pac(2)}, Text("TOP"), {Pac(15)}, Text("BOTTOM"), {EOC}}),
       {{2, "TOP"}, {15, "BOTTOM"}}},
      {"apart above", Join({{RCL, Pac(15)}, Text("BOTTOM"), {Pac(2)}, Text("TOP"), {EOC}}),
       {{2, "TOP"}, {15, "BOTTOM"}}},
      {"middle last", Join({{RCL, Pac(13)}, Text("ONE"), {Pac(15)}, Text("THREE"), {Pac(14)}, Text("TWO"), {EOC}}),
       {{13, "ONE"}, {14, "TWO"}, {15, "THREE"}}},
      {"upwards row by row", Join({{RCL, Pac(15)}, Text("C"), {Pac(14)}, Text("B"), {Pac(13)}, Text("A"), {EOC}}),
       {{13, "A"}, {14, "B"}, {15, "C"}}},
      {"above, indented", Join({{RCL, Pac(15)}, Text("HELLO"), {{0x13, 0x54}}, Text("X"), {EOC}}),
       {{12, "        X"}, {15, "HELLO"}}},
      {"above, special characters kept",
       Join({{RCL, Pac(15)}, {{'A', 0}, {0x11, 0x31}, {'C', 'x'}, {0x13, 0x37}}, {Pac(14)}, Text("UP"), {EOC}}),
       {{14, "UP"}, {15, "A" + Utf8(0xB0) + "C" + Utf8(0xA6)}}},
      {"above, gap inside a row", Join({{RCL, Pac(15)}, Text("AB"), {{0x14, 0x72}}, Text("CD"), {Pac(14)}, Text("UP"), {EOC}}),
       {{14, "UP"}, {15, "AB  CD"}}},
      {"second caption replaces the first",
       Join({{RCL, ENM, Pac(15)}, Text("FIRST"), {Pac(14)}, Text("ABOVE"), {EOC, RCL, ENM, Pac(15)}, Text("NEXT"),
             {EOC}}),
       {{15, "NEXT"}}},
      {"second caption also above",
       Join({{RCL, ENM, Pac(15)}, Text("ONE"), {EOC, RCL, ENM, Pac(15)}, Text("LOW"), {Pac(13)}, Text("HIGH"), {EOC}}),
       {{13, "HIGH"}, {15, "LOW"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    screen = Screen708();
    Feed(c.pairs);
    // All 15 rows are checked, not just those listed, so a copy left on an old row after the
    // window moved also fails.
    for (int row = 1; row <= 15; ++row) {
      const auto it = c.rows.find(row);
      const std::string expected = it == c.rows.end() ? "" : it->second;
      EXPECT_EQ(expected, screen.Row(row)) << "708 row " << row;
      // (The 608 screen writes the broken bar as "|".)
      if (c.name != std::string("above, special characters kept")) {
        EXPECT_EQ(expected, Row608(row)) << "608 row " << row;
      }
    }
  }
}

// A caption drawn again after a row was placed above it keeps its colours.
TEST_F(Captions, RowPlacedAboveKeepsColours) {
  // The mid-row code 0x11 0x28 switches to red and takes up a cell itself, which puts "B" in
  // column 3. Row 14 starts with a white preamble, so red must not carry over to "UP".
  Feed(Join({{RCL, Pac(15)}, Text("A"), {{0x11, 0x28}}, Text("B"), {Pac(14)}, Text("UP"), {EOC}}));
  EXPECT_EQ("UP", screen.Row(14));
  EXPECT_EQ("A B", screen.Row(15));
  EXPECT_EQ(KDR7_CC708WhiteColor.Encode(false), screen.Foreground(15, 1));
  EXPECT_EQ(KDR7_CC708RedColor.Encode(false), screen.Foreground(15, 3));
  EXPECT_EQ(KDR7_CC708WhiteColor.Encode(false), screen.Foreground(14, 1));
}

// Paint-on rows are shown as they are written, also a row placed above the first.
TEST_F(Captions, PaintOnRowAbove) {
  // There is no EOC because paint-on writes straight to the displayed caption; both rows have to
  // be visible from the text alone.
  Feed(Join({{RDC, Pac(15)}, Text("HELLO"), {Pac(14)}, Text("WORLD")}));
  EXPECT_EQ("WORLD", screen.Row(14));
  EXPECT_EQ("HELLO", screen.Row(15));
  EXPECT_EQ("WORLD", Row608(14));
  EXPECT_EQ("HELLO", Row608(15));
}
