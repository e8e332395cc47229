// XDS decoder: packet assembly, interleaving, continue codes, capacities and reports.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "kdr7xdsdecodechannel608.h"

namespace {

// Gives each test a new decoder and reads its results from what it prints to std::cout, so the
// expectations depend on the exact log format.
class Xds : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CKDR7XDSDecodeChannel608::Create(xds));
    // Bit 0x2 turns on the printed lines that Feed collects; with a mask of 0 nothing is printed
    // and every expected report would be missing.
    xds->SetLogMask(0x2);
    // The label ends in a number that differs per decoder, so it is asked for and not written into
    // the tests.
    label = xds->GetLogLabel();
  }
  // Feeds pairs and returns the report lines (those with the "## label:      " prefix, prefix removed)
  // and the lines without a prefix, in order.
  std::vector<std::string> Feed(const std::vector<std::pair<int, int>>& pairs) {
    std::ostringstream captured;
    // The stream's own buffer must be back before captured goes out of scope, or std::cout would
    // keep a pointer to a destroyed buffer.
    std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
    for (const auto& p : pairs) xds->NewData(uint8_t(p.first), uint8_t(p.second), KDR7_CC608_Field2);
    std::cout.rdbuf(saved);
    std::vector<std::string> reports;
    std::istringstream in(captured.str());
    // Six spaces follow the colon in a report line but only three in a line tracing a byte pair,
    // so the prefix alone keeps the traces out.
    const std::string prefix = "## " + label + ":      ";
    for (std::string line; std::getline(in, line);) {
      if (line.compare(0, prefix.size(), prefix) == 0)
        reports.push_back(line.substr(prefix.size()));
      else if (line.compare(0, 6, "      ") == 0)
        reports.push_back(line);
    }
    return reports;
  }
  ZUKRefPtr<CKDR7XDSDecodeChannel608> xds;
  std::string label;
};

// The zero that pads an odd-length name is not shown. The byte after the end code 0x0F is 0x55
// here and 0 or 0x11 in other feeds, and the report is expected each time.
TEST_F(Xds, ProgramNameAndCapacity) {
  EXPECT_EQ((std::vector<std::string>{"Program Name = ABCDE"}),
            Feed({{0x01, 0x03}, {'A', 'B'}, {'C', 'D'}, {'E', 0}, {0x0F, 0x55}}));
  std::vector<std::pair<int, int>> longName = {{0x01, 0x03}};
  // Twenty pairs make 40 characters, eight more than the name holds.
  for (int i = 0; i < 20; ++i) longName.push_back({'a' + i % 26, 'b' + i % 26});
  longName.push_back({0x0F, 0});
  const std::vector<std::string> reports = Feed(longName);
  ASSERT_EQ(1u, reports.size());
  // The 15 is the length of "Program Name = ".
  EXPECT_EQ(15u + 32u, reports[0].size());  // the first 32 characters
}

TEST_F(Xds, InterleavedPacketsResumeWithContinueCodes) {
  // An odd class code starts a packet and the next even one continues it: 01 03 opens the program
  // name, 02 03 resumes it. Starting the call letters leaves the collected "News" in place, and 0F
  // ends only the packet being fed at that time.
  const std::vector<std::string> reports = Feed({{0x01, 0x03}, {'N', 'e'}, {'w', 's'},  // program name, paused
                                                 {0x05, 0x02}, {'K', 'A'}, {'B', 'C'}, {0x0F, 0x00},  // call letters
                                                 {0x02, 0x03}, {' ', '9'}, {0x0F, 0x00}});
  // Reports come in the order of the end codes, so the call letters, started second, are first.
  EXPECT_EQ((std::vector<std::string>{"Call Letters = KABC", "Program Name = News 9"}), reports);
  // A start code in the middle empties the collector again.
  EXPECT_EQ((std::vector<std::string>{"Program Name = XY"}),
            Feed({{0x01, 0x03}, {'A', 'B'}, {0x01, 0x03}, {'X', 'Y'}, {0x0F, 0x11}}));
}

// Numeric fields carry six bits per byte under a set bit 0x40, lowest part first. A length of 45
// 41 is minute 5 and hour 1, printed 01:05. A channel of 41 42 is 1 + 2 * 64 = 129. With 0x7F as
// second byte, six bits give 1 + 63 * 64 = 4033 and four bits give 1 + 15 * 64 = 961. Years count
// from 1990, so 0x62 (34) is 2024.
TEST_F(Xds, ReportTable) {
  struct Case {
    // The first pair is normally the start code, class then type, and 0F closes the packet. Rows
    // that open with characters test data that arrives with no packet open.
    std::vector<std::pair<int, int>> pairs;
    // Zero bytes are skipped but keep their place in an index: program types 20 00 25 00 report
    // entries 0 and 2. An empty list means nothing may be printed.
    std::vector<std::string> reports;
  } cases[] = {
      {{{0x05, 0x02}, {'K', 'A'}, {0x0F, 0}}, {"Call Letters data is incomplete"}},
      {{{0x05, 0x02}, {'W', 'A'}, {'B', 'C'}, {'D', 0}, {0x0F, 0}}, {"Call Letters = WABC-D "}},
      {{{0x01, 0x04}, {0x20, 0x00}, {0x25, 0x00}, {0x0F, 0}}, {"Program Type[0] = 0x20", "Program Type[2] = 0x25"}},
      {{{0x01, 0x05}, {0x48, 0x43}, {0x0F, 0}}, {"Content Advisory = US TV Parental Guidelines: TV-G ()"}},
      {{{0x01, 0x05}, {0x44, 0x40}, {0x0F, 0}}, {"Content Advisory = MPA: R"}},
      {{{0x01, 0x05}, {0x58, 0x42}, {0x0F, 0}}, {"Content Advisory = Canadian English Language Rating: C8+ - Children 8 years and older"}},
      {{{0x01, 0x02}, {0x45, 0x41}, {0x0F, 0}}, {"Program Length = 01:05"}},
      {{{0x01, 0x02}, {0x45, 0x41}, {0x4A, 0x42}, {0x0F, 0}}, {"Program Length = 01:05", "      Elapsed Time = 02:10"}},
      {{{0x01, 0x01}, {0x59, 0x50}, {0x4A, 0x4B}, {0x0F, 0}}, {"Program ID = 11/10 10:19"}},
      {{{0x07, 0x04}, {0x65, 0}, {0x0F, 0}}, {"Local Time Zone = 05:00 (DST)"}},
      {{{0x07, 0x40}, {0x41, 0x42}, {0x0F, 0}}, {"Out of Band Channel = 129"}},
      {{{0x07, 0x43}, {0x41, 0x60}, {0x42, 0x40}, {'A', 'B'}, {0x0F, 0}},
       {"User Channel = 1  (Remapped)", "Tune Channel = 2", "Channel ID = AB"}},
      {{{0x03, 0x01}, {'x', 'y'}, {0x0F, 0}}, {"Unknown Type!"}},
      {{{0x01, 0x7F}, {'x', 'y'}, {0x0F, 0}}, {"Unknown Type!"}},
      {{{'x', 'y'}, {0x0F, 0}}, {}},
      {{{0x09, 0x02}, {'T', 'O'}, {'R', 0}, {0x0F, 0}}, {"National Weather Service Message = TOR"}},
      {{{0x01, 0x11}, {'r', '2'}, {0x0F, 0}}, {"Program Desription Row #2 = r2"}},
      {{{0x01, 0x01}, {0x59, 0x50}, {0x0F, 0}}, {"Program ID data is incomplete"}},
      {{{0x01, 0x02}, {0x45, 0x41}, {0x4A, 0x42}, {0x4B, 0}, {0x0F, 0}},
       {"Program Length = 01:05", "      Elapsed Time = 02:10:11"}},
      {{{0x01, 0x05}, {0x78, 0x42}, {0x0F, 0}}, {"Content Advisory = Canadian French Language Rating: 8 ans+"}},
      {{{0x01, 0x05}, {0x58, 0x48}, {0x0F, 0}}, {"Content Advisory = Reserved: Not defined"}},
      {{{0x01, 0x05}, {0x48, 0x40}, {0x0F, 0}}, {"Content Advisory = US TV Parental Guidelines: None ()"}},
      {{{0x01, 0x06}, {0x48, 0x7F}, {0x0F, 0}}, {"Audio Services = 0x08 0x3F"}},
      {{{0x01, 0x07}, {0x41, 0x42}, {0x0F, 0}}, {"Captioning Service[0] = 0x01", "Captioning Service[1] = 0x02"}},
      {{{0x01, 0x08}, {0x40, 0x5F}, {0x0F, 0}}, {"Copy and Redistribution = 0x00 0x1F"}},
      {{{0x01, 0x0C}, {0x41, 0x42}, {0x43, 0x44}, {0x45, 0x46}, {0x5E, 0x41}, {0x4A, 0x40}, {'T', 'V'}, {0, 0},
        {0x0F, 0}},
       {"Composite Packet #1 = ", "      Program Type:     0x01 02 03 04 05", "      Content Advisory: 0x06",
        "      Length:  1:30", "      Elapsed: 0:10", "      Title: TV"}},
      {{{0x01, 0x0C}, {0x41, 0x42}, {0x43, 0x44}, {0x45, 0x46}, {0x5E, 0x41}, {0x0F, 0}},
       {"Composite Packet #1 data is incomplete"}},
      {{{0x01, 0x0D}, {0x5E, 0x4C}, {0x4F, 0x47}, {0x41, 0x42}, {0x43, 0x44}, {'K', 'A'}, {'B', 'C'}, {0x45, 0x46},
        {'N', 'B'}, {'C', 0}, {0x0F, 0}},
       {"Composite Packet #2 = ", "      Program Start:    7/15  12:30", "      Audio Services:   0x01 02",
        "      Caption Services: 0x03 04", "      Call Letters:     KABC", "      Native Channel:   0x05 06",
        "      Network Name:     NBC"}},
      {{{0x05, 0x01}, {'P', 'B'}, {'S', 0}, {0x0F, 0}}, {"Network Name = PBS"}},
      {{{0x05, 0x03}, {0x5E, 0x41}, {0x0F, 0}}, {"Tape Delay = 1:30"}},
      {{{0x05, 0x04}, {0x41, 0x42}, {0x4F, 0x5A}, {0x0F, 0}}, {"Transmission Signal ID = 0x0A 0F 02 01"}},
      {{{0x07, 0x01}, {0x5E, 0x4C}, {0x4F, 0x47}, {0x43, 0x62}, {0x0F, 0}}, {"Time of Day = 2024/3/7 (15) 12:30"}},
      {{{0x07, 0x01}, {0x5E, 0x4C}, {0x0F, 0}}, {"Time of Day data is incomplete"}},
      {{{0x07, 0x02}, {0x5E, 0x4C}, {0x4F, 0x47}, {0x45, 0x41}, {0x0F, 0}},
       {"Impulse Capture ID = 7/15 12:30  Length = 01:05"}},
      {{{0x07, 0x03}, {0x35, 0x0A}, {0x0F, 0}},
       {"Supplemental Data Location 0 = Field 2, Line 21", "Supplemental Data Location 1 = Field 1, Line 10"}},
      {{{0x07, 0x04}, {0x48, 0}, {0x0F, 0}}, {"Local Time Zone = 08:00 "}},
      // Six bits of b1 for the out-of-band channel, four for the other channel numbers.
      {{{0x07, 0x40}, {0x41, 0x7F}, {0x0F, 0}}, {"Out of Band Channel = 4033"}},
      {{{0x07, 0x41}, {0x41, 0x7F}, {0x0F, 0}}, {"Channel Map Pointer = 961"}},
      {{{0x07, 0x42}, {0x41, 0x40}, {0x45, 0x40}, {0x0F, 0}}, {"Channel = 1, Version = 5"}},
      // Not remapped: the identifier starts at b2 and shows at most 6 characters.
      {{{0x07, 0x43}, {0x41, 0x40}, {'W', 'X'}, {'Y', 'Z'}, {'1', '2'}, {'3', '4'}, {0x0F, 0}},
       {"User Channel = 1  ", "Channel ID = WXYZ12"}},
      {{{0x07, 0x43}, {0x41, 0x40}, {0x0F, 0}}, {"User Channel = 1  "}},
      {{{0x09, 0x01}, {'W', 'X'}, {0x0F, 0}}, {"National Weather Service Code = WX"}},
      // Classes without types.
      {{{0x03, 0x01}, {'a', 'b'}, {0x0F, 0}}, {"Unknown Type!"}},
      {{{0x0B, 0x01}, {'a', 'b'}, {0x0F, 0}}, {"Unknown Type!"}},
      {{{0x0D, 0x01}, {'a', 'b'}, {0x0F, 0}}, {"Unknown Type!"}},
      // An end code for a type of another class.
      {{{0x01, 0x03}, {'a', 'b'}, {0x06, 0x7F}, {0x0F, 0}}, {"Unknown Type!"}},
  };
  for (const Case& c : cases) {
    // A new decoder for each row keeps open packets and collected bytes of one row out of the
    // next; the row without a start code depends on that.
    ASSERT_TRUE(CKDR7XDSDecodeChannel608::Create(xds));
    xds->SetLogMask(0x2);
    // Must follow Create: with the old label Feed would match no report line and return only the
    // indented ones.
    label = xds->GetLogLabel();
    EXPECT_EQ(c.reports, Feed(c.pairs)) << c.pairs[0].first << " " << c.pairs[0].second;
  }
}

// Compares the raw output, because Feed drops the trace lines that matter here.
TEST_F(Xds, LogLinesAndMask) {
  std::ostringstream captured;
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  xds->NewData(0x01, 0x03, KDR7_CC608_Field2);
  xds->NewData('H', 'i', KDR7_CC608_Field2);
  xds->NewData(0x0F, 0x1D, KDR7_CC608_Field2);
  // With the mask cleared, the next start and end pair must add neither trace nor report; the
  // expected text ends with the first packet.
  xds->SetLogMask(0);
  xds->NewData(0x01, 0x03, KDR7_CC608_Field2);
  xds->NewData(0x0F, 0x1D, KDR7_CC608_Field2);
  std::cout.rdbuf(saved);
  // Each pair is traced as it arrives and the report follows the trace of the end code. Text pairs
  // show their characters after the hex values. The trace of the end code is the one line without
  // the leading "## ".
  EXPECT_EQ("## " + label + ":   Field 2 [XDS]: 0x01  0x03 - Current Class Start, Type = Program Name\n" +
                "## " + label + ":   Field 2 [XDS]: 0x48  0x69 : H i\n" + label +
                ":   Field 2 [XDS]: 0x0F  0x1D - Current Class End, Type = Program Name\n" + "## " + label +
                ":      Program Name = Hi\n",
            captured.str());
  EXPECT_EQ(0u, label.find("XDSDecodeChannel608-"));
  ZUKRefPtr<CKDR7XDSDecodeChannel608> second;
  CKDR7XDSDecodeChannel608::Create(second);
  // The prefix "XDSDecodeChannel608-" is 20 characters long, so the rest is the number. It rises
  // by one per decoder created, which holds here because no other is created between the two.
  EXPECT_EQ(std::stoi(label.substr(20)) + 1, std::stoi(second->GetLogLabel().substr(20)));
}

// The channel follows from the field, bit 0x08 of the first byte (data channel) and the command.
// 1C 2A in field 2 is a text command on data channel 2, hence Text4; 14 2C in field 2 is a caption
// command on data channel 1, hence CC3. A first byte of 0x05 in field 2 is an XDS class code.
TEST(XdsStatics, ChannelsTextsAndSubscribers) {
  EXPECT_EQ(KDR7_CC608_Text4, CKDR7XDSDecodeChannel608::GetCurrentChannel(0x1C, 0x2A, KDR7_CC608_Field2));
  EXPECT_EQ(KDR7_CC608_Text1, CKDR7XDSDecodeChannel608::GetCurrentChannel(0x15, 0x2B, KDR7_CC608_Field1));
  EXPECT_EQ(KDR7_CC608_XDS, CKDR7XDSDecodeChannel608::GetCurrentChannel(0x05, 0x01, KDR7_CC608_Field2));
  EXPECT_EQ(KDR7_CC608_CC3, CKDR7XDSDecodeChannel608::GetCurrentChannel(0x14, 0x2C, KDR7_CC608_Field2));
  EXPECT_EQ(KDR7_CC608_CC2, CKDR7XDSDecodeChannel608::GetCurrentChannel(0x19, 0x40, KDR7_CC608_Field1));
  EXPECT_EQ("Public Service", CKDR7XDSDecodeChannel608::GetClassString(KDR7_CC608_XDSClass_PublicService));
  // A value cast from outside the known classes must give the fallback text, as the type number 33
  // does below.
  EXPECT_EQ("Unknown", CKDR7XDSDecodeChannel608::GetClassString(KDR7_CC608_XDSClass(9)));
  EXPECT_EQ("Channel Map", CKDR7XDSDecodeChannel608::GetTypeString(30));
  EXPECT_EQ("Unknown Type", CKDR7XDSDecodeChannel608::GetTypeString(33));
  ZUKRefPtr<CKDR7XDSDecodeChannel608> xds;
  CKDR7XDSDecodeChannel608::Create(xds);
  // Only the addresses matter: they serve as two distinct subscriber contexts.
  int a = 0, b = 0;
  auto cb = [](void*, const KDR7Caption608ChangeInfo&) {};
  EXPECT_TRUE(xds->SubscribeChangeNotification(cb, &a));
  // A subscription is matched by callback and context together, so the right callback with another
  // context removes nothing, and the last call still finds its entry.
  EXPECT_FALSE(xds->UnsubscribeChangeNotification(cb, &b));
  EXPECT_TRUE(xds->UnsubscribeChangeNotification(cb, &a));
}

}  // namespace
