// CEA-608 decode channel: byte-pair scenarios to screens, channel selection, notifications,
// statistics, debug views and on-air readers.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "kdr7captiondecodechannel608.h"

namespace {

typedef std::vector<std::pair<uint8_t, uint8_t>> Pairs;

class Decoder : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CKDR7CaptionDecodeChannel608::Create(dec)); }
  void Feed(const Pairs& pairs) {
    for (const auto& p : pairs) {
      std::string text;
      dec->Parse608Data(p.first, p.second, text);
    }
  }
  void Type(const std::string& chars) {
    for (size_t i = 0; i < chars.size(); i += 2)
      Feed({{uint8_t(chars[i]), uint8_t(i + 1 < chars.size() ? chars[i + 1] : 0)}});
  }
  // The displayed row as text, trailing blanks removed.
  std::string Row(uint16_t row) {
    std::string text;
    for (uint16_t c = 1; c <= 32; ++c) text += dec->GetOnAirCharacter(row, c);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  CKDR7CaptionDecodeChannel608Ptr dec;
};

const std::pair<uint8_t, uint8_t> RCL{0x14, 0x20}, BS{0x14, 0x21}, RU2{0x14, 0x25}, RU3{0x14, 0x26},
    RDC{0x14, 0x29}, TR{0x14, 0x2A}, EDM{0x14, 0x2C}, CR{0x14, 0x2D}, ENM{0x14, 0x2E}, EOC{0x14, 0x2F};

TEST(Parity, Helpers) {
  EXPECT_EQ(0x80, Add608OddParity(0x00));
  EXPECT_EQ(0x01, Add608OddParity(0x01));
  EXPECT_EQ(0x80, Add608OddParity(0x80));
  std::string text = "unchanged";
  EXPECT_TRUE(Check608Parity(0x94, 0x2C, text));
  EXPECT_EQ("unchanged", text);
  EXPECT_FALSE(Check608Parity(0x14, 0x2C, text));
  EXPECT_EQ("Chr1 parity bad", text);
  EXPECT_FALSE(Check608Parity(0x94, 0xAC, text));
  EXPECT_EQ("Chr2 parity bad", text);
  EXPECT_FALSE(Check608Parity(0x14, 0xAC, text));
  EXPECT_EQ("Chr1 and Chr2 parity bad", text);
}

TEST_F(Decoder, PopOnLoadsOffScreenUntilEndOfCaption) {
  Feed({RCL, ENM, {0x14, 0x70}});  // PAC: row 15, column 1
  Type("HELLO");
  EXPECT_EQ("", Row(15));
  Feed({EOC});
  EXPECT_EQ("HELLO", Row(15));
  EXPECT_EQ(1, dec->GetCurrentScreen());
  // The next caption loads into the old displayed memory, which EOC did not clear.
  Feed({{0x14, 0x70}});
  Type("BYE");
  Feed({EOC});
  EXPECT_EQ("BYE", Row(15));
  EXPECT_EQ(0, dec->GetCurrentScreen());
  Feed({EOC, EOC});  // repeats are not dropped here: two swaps
  EXPECT_EQ("BYE", Row(15));
  Feed({EOC});
  EXPECT_EQ("HELLO", Row(15));  // the loading memory keeps its content
  Feed({EDM});
  EXPECT_EQ("", Row(15));
}

TEST_F(Decoder, RollUpCarriageReturnAndWindowMoves) {
  Feed({RU2});
  EXPECT_EQ(KDR7_CC608_CapModeRollUp2, dec->GetCaptionMode());
  EXPECT_EQ(15, dec->GetRow());
  Type("AB");
  Feed({CR});
  Type("CD");
  EXPECT_EQ("AB", Row(14));
  EXPECT_EQ("CD", Row(15));
  Feed({CR});
  EXPECT_EQ("CD", Row(14));
  EXPECT_EQ("", Row(15));
  EXPECT_EQ(1, dec->GetColumn());
  EXPECT_EQ(15, dec->GetRow());

  // RU3 keeps the memories; a PAC on row 1 moves the 3-row window to base row 3.
  Type("EF");
  Feed({RU3, {0x11, 0x40}});
  EXPECT_EQ(3, dec->GetRollUpBaseRow());
  EXPECT_EQ(3, dec->GetRow());
  EXPECT_EQ("CD", Row(2));
  EXPECT_EQ("EF", Row(3));
  EXPECT_EQ("", Row(15));

  // Back to pop-on then roll-up clears both memories.
  Feed({RCL, RU2});
  EXPECT_EQ("", Row(2));
  EXPECT_EQ("", Row(3));
}

TEST_F(Decoder, MovingTheRollUpWindowKeepsItsRowsOnly) {
  struct Case {
    std::pair<uint8_t, uint8_t> mode;
    uint16_t newBase;
    std::vector<std::pair<uint16_t, std::string>> expected;  // every other row is empty
  } cases[] = {
      {RU3, 5, {{3, "R13"}, {4, "R14"}, {5, "R15"}}},
      {{0x14, 0x27}, 1, {{1, "R15"}}},  // RU4: only the base row fits above row 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newBase);
    ASSERT_TRUE(CKDR7CaptionDecodeChannel608::Create(dec));
    Feed({c.mode});
    ASSERT_EQ(15, dec->GetRollUpBaseRow());
    for (uint16_t row = 10; row <= 15; ++row) {
      dec->SetRow(row);
      dec->SetColumn(1);
      Type("R" + std::to_string(row));
    }
    dec->MoveRollUpWindow(c.newBase);
    EXPECT_EQ(c.newBase, dec->GetRollUpBaseRow());
    for (uint16_t row = 1; row <= 15; ++row) {
      std::string want;
      for (const auto& e : c.expected)
        if (e.first == row) want = e.second;
      EXPECT_EQ(want, Row(row)) << "row " << row;
    }
  }
}

TEST_F(Decoder, PaintOnWritesStraightToTheScreen) {
  Feed({RDC, {0x11, 0x40}});
  Type("XY");
  EXPECT_EQ("XY", Row(1));
  Feed({BS});
  EXPECT_EQ("X", Row(1));
  EXPECT_EQ(2, dec->GetColumn());
}

TEST_F(Decoder, PreambleAddressCodes) {
  struct Case {
    uint8_t b1, b2;
    uint16_t row, column;
  } cases[] = {{0x10, 0x60, 12, 1}, {0x14, 0x70, 15, 1}, {0x17, 0x7E, 10, 29}, {0x11, 0x60, 2, 1},
               {0x19, 0x52, 1, 5},  {0x15, 0x40, 5, 1},  {0x1F, 0x5F, 9, 29}};
  for (const Case& c : cases) {
    std::string text;
    ASSERT_TRUE(dec->Parse608Data(c.b1, c.b2, text));
    EXPECT_EQ(c.row, dec->GetRow()) << std::hex << int(c.b1) << " " << int(c.b2);
    EXPECT_EQ(c.column, dec->GetColumn()) << std::hex << int(c.b1) << " " << int(c.b2);
  }
}

// The colour, italics and underline a PAC sets are carried by the characters after it.
TEST_F(Decoder, PacAttributesApplyToFollowingCharacters) {
  Feed({RDC, {0x14, 0x48}});  // row 14, red
  Type("AB");
  KDR7Line21Attributes a;
  EXPECT_EQ("A", dec->GetOnAirCharacterWithAttributes(14, 1, a));
  EXPECT_EQ(KDR7_CC608_Red, a.GetFGColor());
  dec->GetOnAirCharacterWithAttributes(14, 2, a);
  EXPECT_EQ(KDR7_CC608_Red, a.GetFGColor());
  Feed({{0x14, 0x6F}});  // row 15, italics, underline
  Type("C");
  dec->GetOnAirCharacterWithAttributes(15, 1, a);
  EXPECT_TRUE(a.IsItalic());
  EXPECT_TRUE(a.IsUnderlined());
  EXPECT_EQ(KDR7_CC608_White, a.GetFGColor());
  Feed({{0x14, 0x74}});  // row 15, indent 8 -> column 9, white
  Type("D");
  dec->GetOnAirCharacterWithAttributes(15, 9, a);
  EXPECT_TRUE(a == KDR7Line21Attributes());
}

// CEA-608: a PAC sets the colour of what follows afresh, an indent PAC to
// white, so an earlier mid-row colour on the row no longer applies.
TEST_F(Decoder, IndentPacEndsAnEarlierMidRowColour) {
  Feed({RDC, {0x14, 0x70}, {0x11, 0x28}});  // row 15, column 1; mid-row red
  Type("AB");
  Feed({{0x14, 0x74}});  // indent PAC on the same row: column 9, white
  std::string text;
  dec->Parse608Data(0x10, 0x2A, text);  // background yellow, opaque
  EXPECT_EQ(0u, text.find("[BYO] (wht-yel-"));
  Type("C");
  KDR7Line21Attributes a;
  EXPECT_EQ("C", dec->GetOnAirCharacterWithAttributes(15, 9, a));
  EXPECT_EQ(KDR7_CC608_White, a.GetFGColor());
  EXPECT_EQ(KDR7_CC608_Yellow, a.GetBGColor());
  dec->GetOnAirCharacterWithAttributes(15, 2, a);
  EXPECT_EQ(KDR7_CC608_Red, a.GetFGColor());  // the cells before keep their red
}

TEST_F(Decoder, MidRowCodesAndAttributeCommands) {
  Feed({RDC, {0x14, 0x70}});
  Type("A");
  Feed({{0x11, 0x2E}});  // italics
  Type("xy");
  Feed({{0x11, 0x20}});  // plain white
  Type("z");
  KDR7Line21Attributes a;
  EXPECT_EQ(" ", dec->GetOnAirCharacterWithAttributes(15, 2, a));  // the mid-row code occupies a cell
  EXPECT_TRUE(a.IsItalic());
  EXPECT_EQ(0, dec->GetOnAirCharacter(15, 2, a));  // the font-only space has no code-point key
  dec->GetOnAirCharacterWithAttributes(15, 3, a);
  EXPECT_TRUE(a.IsItalic());
  dec->GetOnAirCharacterWithAttributes(15, 6, a);
  EXPECT_FALSE(a.IsItalic());
  EXPECT_EQ("A xy z", Row(15));

  KDR7Line21ScreenContent content;
  dec->GetScreenContent(content, dec->GetCurrentScreen());
  EXPECT_EQ(3u, content.runs().size());  // "A", italic " xy", white " z"

  std::string text;
  dec->Parse608Data(0x10, 0x25, text);  // background blue, semi-transparent
  EXPECT_EQ("[BBS] (wht-blu-tsl-fiu)", text);
  dec->Parse608Data(0x17, 0x2F, text);
  EXPECT_EQ("[FAU] (blk-blu-tsl-fiU)", text);
  Type("q");
  dec->GetOnAirCharacterWithAttributes(15, 7, a);
  EXPECT_EQ(KDR7_CC608_Blue, a.GetBGColor());
  EXPECT_EQ(KDR7_CC608_Black, a.GetFGColor());
}

TEST_F(Decoder, SpecialAndExtendedCharacters) {
  Feed({RDC, {0x14, 0x70}});
  Type("A");
  Feed({{0x11, 0x37}});  // music note
  EXPECT_EQ("A\xE2\x99\xAA", Row(15));
  Type("E");
  Feed({{0x12, 0x33}});  // È replaces the E before it
  EXPECT_EQ("A\xE2\x99\xAA\xC3\x88", Row(15));
  EXPECT_EQ(4, dec->GetColumn());
  Feed({{0x1A, 0x20}});  // channel-2 form: Á replaces the character before it again
  EXPECT_EQ(4, dec->GetColumn());

  // At the end of a row the extended character lands in column 32 too.
  Feed({{0x14, 0x70}});
  Type(std::string(31, 'x'));
  EXPECT_EQ(32, dec->GetColumn());
  Type("o");
  EXPECT_EQ(32, dec->GetColumn());
  Feed({{0x13, 0x33}});  // ö replaces o
  EXPECT_EQ("\xC3\xB6", dec->GetOnAirCharacter(15, 32));
  EXPECT_EQ("x", dec->GetOnAirCharacter(15, 31));
  // Backspace at column 32 clears 31 and 32.
  Feed({BS});
  EXPECT_EQ(" ", dec->GetOnAirCharacter(15, 32));
  EXPECT_EQ(" ", dec->GetOnAirCharacter(15, 31));
  EXPECT_EQ(31, dec->GetColumn());
}

TEST_F(Decoder, TabOffsetsAndColumnLimits) {
  Feed({RDC, {0x14, 0x70}});
  std::string text;
  EXPECT_TRUE(dec->Parse608Data(0x17, 0x22, text));
  EXPECT_EQ("[TO2] Tab Offset 2 Column", text);
  EXPECT_EQ(3, dec->GetColumn());
  Feed({{0x1F, 0x23}});
  EXPECT_EQ(6, dec->GetColumn());
  Type(std::string(33, 'k'));
  EXPECT_EQ(32, dec->GetColumn());
  dec->SetRow(0);
  EXPECT_EQ(1, dec->GetRow());
  dec->SetColumn(40);
  EXPECT_EQ(32, dec->GetColumn());
  dec->SetColumn(1);
  dec->IncrementColumn(-2);
  EXPECT_EQ(32, dec->GetColumn());
}

TEST_F(Decoder, TextMode) {
  ASSERT_TRUE(dec->SetChannel(KDR7_CC608_Text1));
  std::string text;
  EXPECT_TRUE(dec->Parse608Data(TR.first, TR.second, text));
  EXPECT_EQ(1, dec->GetRow());
  Type("Hi~");
  EXPECT_EQ("Hi~", Row(1));  // text mode stores 0x7E as the extended tilde 0x132F
  EXPECT_EQ(0x132Fu, dec->GetScreenCharacter(dec->GetCurrentScreen(), 1, 3));
  Feed({CR});
  EXPECT_EQ(2, dec->GetRow());
  EXPECT_EQ(1, dec->GetColumn());
  // Fill the last row to its end: the screen scrolls up one row.
  dec->SetRow(15);
  dec->SetColumn(1);
  Type("top");
  dec->SetRow(15);
  dec->SetColumn(32);
  Type("Z");
  EXPECT_EQ(15, dec->GetRow());
  EXPECT_EQ(1, dec->GetColumn());
  EXPECT_EQ("top", Row(14).substr(0, 3));
  EXPECT_EQ("", Row(15));

  // Text restart on a caption channel is a failure.
  ASSERT_TRUE(CKDR7CaptionDecodeChannel608::Create(dec));
  EXPECT_FALSE(dec->Parse608Data(TR.first, TR.second, text));
  EXPECT_EQ("[TR]  Text Restart", text);
  EXPECT_EQ(1u, dec->GetStats()[kParseFailed]);
}

// A text channel stays in pop-on mode, yet its characters go to the displayed memory:
// backspace and delete to end of row must erase them there.
TEST_F(Decoder, TextChannelEditsEraseWhatIsShown) {
  const std::pair<uint8_t, uint8_t> DER{0x14, 0x24};
  ASSERT_TRUE(dec->SetChannel(KDR7_CC608_Text1));
  Feed({TR});
  ASSERT_EQ(KDR7_CC608_CapModePopOn, dec->GetCaptionMode());
  Type("ABCDEF");
  ASSERT_EQ("ABCDEF", Row(1));
  Feed({BS});
  EXPECT_EQ("ABCDE", Row(1));
  EXPECT_EQ(6, dec->GetColumn());
  EXPECT_EQ(0u, dec->GetScreenCharacter(dec->GetCurrentScreen(), 1, 6));
  dec->SetColumn(3);
  Feed({DER});
  EXPECT_EQ("AB", Row(1));
  EXPECT_EQ(3, dec->GetColumn());
  for (uint16_t c = 3; c <= 32; ++c) EXPECT_EQ(0u, dec->GetScreenCharacter(dec->GetCurrentScreen(), 1, c)) << c;
  // The next character lands where the erased ones were.
  Type("x");
  EXPECT_EQ("ABx", Row(1));
}

TEST_F(Decoder, CharacterDataAndFailures) {
  Feed({RDC, {0x14, 0x70}});
  std::string text;
  EXPECT_TRUE(dec->Parse608Data(0x41, 0x00, text));
  EXPECT_EQ("A", text);
  text.clear();
  EXPECT_TRUE(dec->Parse608Data(0x00, 0x42, text));
  EXPECT_EQ("AB", Row(15));
  EXPECT_FALSE(dec->Parse608Data(0x00, 0x00, text));
  EXPECT_FALSE(dec->Parse608Data(0xFF, 0xFF, text));
  EXPECT_TRUE(dec->Parse608Data(0x11, 0x10, text));
  EXPECT_EQ("Unknown command code!", text);
  const std::vector<uint32_t> stats = dec->GetStats();
  EXPECT_EQ(2u, stats[kParseFailed]);
  EXPECT_EQ(3u, stats[kPlainChars]);
  EXPECT_EQ(1u, stats[kPACCmds]);
  EXPECT_EQ(1u, stats[kMiscCmds]);
  EXPECT_EQ("Total PAC Cmds", CKDR7CaptionDecodeChannel608::GetStatTitle(kPACCmds));
  EXPECT_EQ("", CKDR7CaptionDecodeChannel608::GetStatTitle(_CaptionDecode608Stats(12)));
  EXPECT_EQ("", CKDR7CaptionDecodeChannel608::GetStatTitle(_CaptionDecode608Stats(16)));
  EXPECT_TRUE(dec->Parse608Data(0x17, 0x25, text));
  EXPECT_EQ("Select KDR7_CC608_DoubleSizeCharacterSet", text);
  Type("C");
  EXPECT_EQ(KDR7_CC608_DoubleSizeCharacterSet, dec->GetOnAirCharacterSet(15, 3));
  EXPECT_EQ(KDR7_CC608_NumCharacterSets, dec->GetOnAirCharacterSet(0, 1));
}

TEST_F(Decoder, ChannelSelection) {
  struct Case {
    KDR7Line21Channel current;
    uint8_t b1, b2;
    KDR7Line21Field field;
    KDR7Line21Channel expected;
  } cases[] = {
      {KDR7_CC608_CC1, 0x14, 0x2A, KDR7_CC608_Field2, KDR7_CC608_Text3},
      {KDR7_CC608_CC2, 0x14, 0x2A, KDR7_CC608_Field2, KDR7_CC608_Text3},
      {KDR7_CC608_Text1, 0x1C, 0x2C, KDR7_CC608_Field1, KDR7_CC608_Text2},
      {KDR7_CC608_CC1, 0x1C, 0x2C, KDR7_CC608_Field1, KDR7_CC608_CC2},
      {KDR7_CC608_Text2, 0x15, 0x20, KDR7_CC608_Field2, KDR7_CC608_CC3},
      {KDR7_CC608_Text1, 0x1D, 0x2F, KDR7_CC608_Field2, KDR7_CC608_CC4},
      {KDR7_CC608_CC1, 0x1D, 0x2B, KDR7_CC608_Field1, KDR7_CC608_Text2},
      {KDR7_CC608_CC3, 0x05, 0x02, KDR7_CC608_Field1, KDR7_CC608_CC3},
      {KDR7_CC608_CC3, 0x05, 0x02, KDR7_CC608_Field2, KDR7_CC608_XDS},
      {KDR7_CC608_CC2, 0x41, 0x42, KDR7_CC608_Field2, KDR7_CC608_CC2},
      {KDR7_CC608_CC1, 0x00, 0x00, KDR7_CC608_Field2, KDR7_CC608_CC1},
      {KDR7_CC608_Text4, 0x11, 0x40, KDR7Line21Field(0), KDR7_CC608_Text3},
  };
  for (const Case& c : cases) {
    CKDR7CaptionDecodeChannel608Ptr d;
    ASSERT_TRUE(CKDR7CaptionDecodeChannel608::Create(d));
    d->SetChannel(c.current);
    EXPECT_EQ(c.expected, d->GetCurrentChannel(c.b1, c.b2, c.field))
        << std::hex << int(c.b1) << " " << int(c.b2) << " field " << c.field;
  }
}

struct Recorder {
  std::vector<std::string> records;
  static void Callback(void* user, const KDR7Caption608ChangeInfo& info) {
    std::ostringstream oss;
    oss << info;
    static_cast<Recorder*>(user)->records.push_back(oss.str());
  }
};

TEST_F(Decoder, NotificationsOncePerRealChange) {
  Recorder recorder, other;
  EXPECT_TRUE(dec->SubscribeChangeNotification(&Recorder::Callback, &other));
  EXPECT_TRUE(dec->SubscribeChangeNotification(&Recorder::Callback, &recorder));  // replaces
  EXPECT_FALSE(dec->UnsubscribeChangeNotification(&Recorder::Callback, &other));
  dec->SetRow(15);
  EXPECT_TRUE(recorder.records.empty());
  dec->SetRow(3);
  ASSERT_EQ(1u, recorder.records.size());
  EXPECT_EQ("{CC1 row chgd  15 => 3}", recorder.records[0]);
  recorder.records.clear();
  dec->EraseScreen(0);
  dec->EraseScreen(1);
  EXPECT_TRUE(recorder.records.empty());

  Feed({RDC});
  recorder.records.clear();
  Type("A");
  ASSERT_EQ(2u, recorder.records.size());  // the character and the column; default attributes change nothing
  EXPECT_EQ("{CC1 char chgd  [S0R3C1] '' => 'A'}", recorder.records[0]);
  EXPECT_EQ("{CC1 col chgd  1 => 2}", recorder.records[1]);
  recorder.records.clear();
  dec->SetChannel(KDR7_CC608_CC2);
  dec->SetChannel(KDR7_CC608_CC2);
  ASSERT_EQ(1u, recorder.records.size());
  EXPECT_EQ("{CC2 chl chgd from CC1}", recorder.records[0]);
  EXPECT_NE(std::string::npos, dec->GetLogLabel().find("-CC2-CC2"));

  EXPECT_TRUE(dec->UnsubscribeChangeNotification(&Recorder::Callback, &recorder));
  recorder.records.clear();
  dec->SetRow(9);
  EXPECT_TRUE(recorder.records.empty());
}

TEST_F(Decoder, DebugViewsAndInterestSets) {
  const std::string screen = dec->GetDebugPrintScreen(true);
  std::vector<std::string> lines;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(17u, lines.size());
  std::string top = "\xE2\x94\x8C";
  for (int i = 0; i < 32; ++i) top += "\xE2\x94\x80";
  top += "\xE2\x94\x90";
  EXPECT_EQ(top, lines[0]);
  EXPECT_EQ("\xE2\x94\x82" + std::string(32, ' ') + "\xE2\x94\x82", lines[5]);
  EXPECT_EQ(128u, dec->GetDebugPrintRow(1, false).size());
  dec->SetDebugRowsOfInterest(3, 5, false);
  dec->SetDebugRowsOfInterest(9, 9, true);
  dec->SetDebugRowsOfInterest(5, 3, false);
  dec->SetDebugColumnsOfInterest(65534, 65535, false);  // ends although last is the largest value
}

// The attribute view shows, per cell, what GetCharacterAttributes reports: a character's own
// attributes, or for an empty cell those in effect to its left.
TEST_F(Decoder, AttributeViewMatchesCellAttributes) {
  Feed({RDC, {0x14, 0x70}});
  Type("A");
  Feed({{0x11, 0x2E}});  // italics (the code takes a cell)
  Type("xy");
  Feed({{0x10, 0x25}});  // background blue, semi-transparent
  Type("q");
  Feed({{0x11, 0x20}});  // plain white again
  Type("z");
  Feed({{0x14, 0x50}});  // row 14: nothing but a mid-row code in column 4
  Feed({{0x11, 0x2E}});
  for (uint16_t row : {uint16_t(13), uint16_t(14), uint16_t(15)}) {
    std::string expected;
    for (uint16_t column = 1; column <= 32; ++column) {
      KDR7Line21Attributes a;
      ASSERT_TRUE(dec->GetCharacterAttributes(0, row, column, a));
      expected += " " + a.GetHexString();
    }
    EXPECT_EQ(expected, dec->GetDebugPrintRow(row, false)) << "row " << row;
  }
  EXPECT_NE(std::string::npos, dec->GetDebugPrintRow(15, false).find_first_not_of(' '));
  // Erasing clears every cell of the screen and the view with it.
  Feed({EDM});
  EXPECT_EQ(std::string(32 * 4, ' '), dec->GetDebugPrintRow(15, false));
  EXPECT_EQ("", Row(15));
}

TEST_F(Decoder, ScreenContentAndTestScreen) {
  Feed({RDC, {0x14, 0x70}});
  Type("AB");
  KDR7Line21ScreenContent content;
  dec->GetScreenContent(content, dec->GetCurrentScreen());
  const KDR7Line21CharRunSet runs = content.runs();
  ASSERT_EQ(1u, runs.size());
  EXPECT_EQ(448, runs.begin()->start);
  EXPECT_EQ(2, runs.begin()->length);
  EXPECT_EQ((std::vector<uint16_t>{0x0F00, 0x0F03}), content.nonUnderlinedSpaces());
  EXPECT_TRUE(dec->GetScreenContent(content, 2).runs().empty());

  EXPECT_TRUE(dec->SetScreenContent(KDR7Line21CharRun(0, 3), "abc", KDR7Line21Attributes(), 0));
  EXPECT_EQ(0x6100u, dec->GetScreenCharacter(0, 1, 1));
  EXPECT_EQ(0x6300u, dec->GetScreenCharacter(0, 1, 3));
  EXPECT_FALSE(dec->SetScreenContent(KDR7Line21CharRun(0, 3), "", KDR7Line21Attributes(), 0));
  EXPECT_FALSE(dec->SetScreenContent(KDR7Line21CharRun(0, 3), "abc", KDR7Line21Attributes(), 2));
  // An empty run writes nothing, not up to the end of the screen.
  EXPECT_FALSE(dec->SetScreenContent(KDR7Line21CharRun(10, 0), "abc", KDR7Line21Attributes(), 0));
  EXPECT_EQ(0u, dec->GetScreenCharacter(0, 1, 11));
  EXPECT_EQ(0u, dec->GetScreenCharacter(0, 15, 32));
  EXPECT_TRUE(dec->SetScreenContent(KDR7Line21CharRun(478, 2), "l*", KDR7Line21Attributes(), 0));
  EXPECT_EQ(0x6C00u, dec->GetScreenCharacter(0, 15, 31));
  EXPECT_EQ(0x1228u, dec->GetScreenCharacter(0, 15, 32));  // the extended asterisk, not its fallback
  // Fewer characters than cells: the last one repeats; a character 608 cannot carry fails.
  EXPECT_TRUE(dec->SetScreenContent(KDR7Line21CharRun(32, 4), "x\xC3\xA9", KDR7Line21Attributes(), 1));
  EXPECT_EQ(0x5C00u, dec->GetScreenCharacter(1, 2, 4));
  EXPECT_FALSE(dec->SetScreenContent(KDR7Line21CharRun(64, 2), "\xF0\x9F\x98\x80", KDR7Line21Attributes(), 1));

  CKDR7CaptionDecodeChannel608::sStaticBackBufferTestMode = true;
  EXPECT_EQ("B", dec->GetOnAirCharacter(2, 7));
  KDR7Line21Attributes a;
  dec->GetOnAirCharacterWithAttributes(5, 6, a);
  EXPECT_TRUE(a.IsItalic());
  CKDR7CaptionDecodeChannel608::sStaticBackBufferTestMode = false;
  EXPECT_EQ(" ", dec->GetOnAirCharacter(2, 7));
}

// A run goes on only while each cell's own stored attributes match it. Characters carry the pen's
// attributes, so a mid-row italics code in column 5 and the "xy" after it make one italic run.
TEST_F(Decoder, ScreenRunsFollowEachCellsStoredAttributes) {
  Feed({RDC, {0x14, 0x70}});
  Type("ABCD");
  Feed({{0x11, 0x2E}});  // italics, in column 5
  Type("xy");
  KDR7Line21ScreenContent content;
  dec->GetScreenContent(content, dec->GetCurrentScreen());
  const KDR7Line21CharRunSet runs = content.runs();
  struct Expected {
    uint16_t start, length;
    bool italic;
    std::vector<std::string> texts;
  };
  const Expected expected[] = {{448, 4, false, {"A", "B", "C", "D"}}, {452, 3, true, {" ", "x", "y"}}};
  ASSERT_EQ(2u, runs.size());
  auto run = runs.begin();
  for (const Expected& e : expected) {
    EXPECT_EQ(e.start, run->start);
    EXPECT_EQ(e.length, run->length);
    KDR7Line21ScreenContent::CellTexts texts;
    KDR7Line21Attributes attributes;
    ASSERT_TRUE(content.contentAt(*run, texts, attributes)) << e.start;
    EXPECT_EQ(e.italic, attributes.IsItalic()) << e.start;
    EXPECT_EQ(e.texts, std::vector<std::string>(texts.begin(), texts.end())) << e.start;
    ++run;
  }
  // Spaces before the first run and after the last.
  EXPECT_EQ((std::vector<uint16_t>{0x0F00, 0x0F08}), content.nonUnderlinedSpaces());
}

TEST_F(Decoder, ResetAndRefusals) {
  Feed({RU3, CR});
  Type("abc");
  EXPECT_FALSE(dec->SetCaptionMode(KDR7Line21Mode(6)));
  EXPECT_FALSE(dec->SetChannel(KDR7Line21Channel(9)));
  EXPECT_FALSE(dec->SetCurrentScreen(2));
  EXPECT_FALSE(dec->DoRollUpCaption(5));
  EXPECT_FALSE(dec->SetTextModeDisplayRowCount(16));
  EXPECT_FALSE(dec->SetScreenCharacter(2, 1, 1, 0x4100));
  EXPECT_FALSE(dec->SetScreenCharacter(0, 16, 1, 0x4100));
  EXPECT_EQ(0u, dec->GetScreenCharacter(0, 0, 1));
  dec->Reset();
  EXPECT_EQ(KDR7_CC608_CapModePopOn, dec->GetCaptionMode());
  EXPECT_EQ(15, dec->GetRow());
  EXPECT_EQ("", Row(15));
  EXPECT_EQ(0, dec->GetCurrentScreen());
}

}  // namespace
