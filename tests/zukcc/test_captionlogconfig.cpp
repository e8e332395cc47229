// Caption log configuration: CAPTIONLOG values, masks, labels and the dump helpers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kdr7captionlogconfig.h"

namespace {

// Checks the log configuration: how an environment value becomes a mask, how an object takes its
// mask and label, and the exact text of the dump helpers. The dump tests write into string streams
// and compare whole strings, so each space and line end counts. The default mask is state shared
// by the whole process; the test that changes it saves the old value and puts it back right after
// constructing its object.
TEST(CaptionLogConfig, CaptionLogValues) {
  // The field applies says whether the value's shape is accepted: exactly 18 characters starting
  // with a lower-case "0x". The digits are not part of that test, so sixteen non-digits still
  // apply and give mask 0.
  struct Case {
    const char* value;
    bool applies;
    uint64_t mask;
  } cases[] = {
      {"", false, 0},
      {"0x3", false, 0},
      {"0x00000000000000003", false, 0},  // 19 characters
      {"0x0000000000000003", true, 3},
      {"0x00000000000000aB", true, 0xAB},
      {"0x00000000000000Ab", true, 0xAB},
      {"0X0000000000000003", false, 0},
      {"1x0000000000000003", false, 0},
      {"0xghijklmnopqrstuv", true, 0},
      {"0x12z4000000000000", true, 0x12},  // reading stops at the first non-digit
      {"0xFFFFFFFFFFFFFFFF", true, ~uint64_t(0)},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a parser that never sets the flag fails.
    bool applies = !c.applies;
    EXPECT_EQ(c.mask, ParseCaptionLogEnvironmentValue(c.value, applies)) << c.value;
    EXPECT_EQ(c.applies, applies) << c.value;
  }
}

TEST(CaptionLogConfig, MasksAndLabels) {
  const uint64_t saved = GetDefaultCaptionLogMask();
  SetDefaultCaptionLogMask(3);
  CKDR7CaptionLogConfig object("cc-1");
  SetDefaultCaptionLogMask(saved);
  EXPECT_EQ(3u, object.GetLogMask());  // copied at construction, later changes do not reach it
  // False asks whether any bit is shared, true whether all are present. With mask 3, 6 & 3 is 2,
  // which is not 6, so the second check fails. Mask 0 passes "all" and fails "any".
  EXPECT_TRUE(object.TestLogMask(2, false));
  EXPECT_FALSE(object.TestLogMask(6, true));
  EXPECT_TRUE(object.TestLogMask(0, true));
  EXPECT_FALSE(object.TestLogMask(0, false));
  // The setter returns the mask it replaces.
  EXPECT_EQ(3u, object.SetLogMask(5));
  EXPECT_EQ(5u, object.GetLogMask());

  EXPECT_EQ("cc-1", object.GetLogLabel());
  object.SetLogLabel("dec");
  object.AppendToLogLabel("-7");
  EXPECT_EQ("dec-7", object.GetLogLabel());
  std::ostringstream ignored;
  // Setting a stream does not redirect the object: its log output stays on std::cout.
  object.SetLogStream(ignored);
  EXPECT_EQ(&std::cout, &object.Log());
  EXPECT_EQ(&std::cout, &object.LogIf(0));
  EXPECT_EQ(&std::cout, &GetDefaultCaptionLogOutputStream());

  // Objects made on several threads at once.
  std::vector<std::thread> threads;
  // Each thread has its own object, so they share only what construction reads. Nothing is
  // compared here; a crash or a thread checker would reveal a problem.
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([] {
      CKDR7CaptionLogConfig a("x");
      a.AppendToLogLabel("y");
    });
  // Every thread must be joined before the vector goes away, because destroying a joinable
  // std::thread ends the program.
  for (std::thread& t : threads) t.join();
}

TEST(CaptionLogConfig, TextHelpers) {
  EXPECT_EQ("error", CKDR7CaptionLogConfig::GetSeverityLabel(3));
  EXPECT_EQ("debug", CKDR7CaptionLogConfig::GetSeverityLabel(7));
  EXPECT_EQ("severity range error", CKDR7CaptionLogConfig::GetSeverityLabel(8));
  const uint8_t bytes[3] = {0x01, 0xAB, 0xFF};
  EXPECT_EQ("01ABFF", CKDR7CaptionLogConfig::HexDump32Bytes(bytes, 3, 32));
  // The limit of 2 wins over the count of 40, so the three-byte array is not read past its end;
  // the dots mark the cut.
  EXPECT_EQ("01AB...", CKDR7CaptionLogConfig::HexDump32Bytes(bytes, 40, 2));
  EXPECT_EQ("", CKDR7CaptionLogConfig::HexDump32Bytes(nullptr, 3, 32));
  EXPECT_EQ("1,2,15", Line21RowSetToString({15, 1, 2}));
  EXPECT_EQ("", Line21RowSetToString({}));
}

TEST(CaptionLogConfig, DumpMemory) {
  const std::string text = "ABCDEFGHIJ";
  std::ostringstream oss;
  // Ten bytes at eight a line leave two for the second line, whose address is 8. Its hex part is
  // padded from 4 to 18 characters so that the ASCII column lines up.
  CKDR7CaptionLogConfig::DumpMemory(text.data(), text.size(), oss, 16, 4, 2, 16, true, 0);
  EXPECT_EQ(std::string(16, '0') + ": 41424344 45464748 ABCDEFGH\n" + std::string(15, '0') + "8: 494A" +
                std::string(14, ' ') + "IJ\n",
            oss.str());

  // Address radix 0 drops the address, and offset is added to the address shown, not to the data
  // pointer. An unsupported radix or zero bytes per group writes nothing, whereas zero groups per
  // line still prints. A count of 0 writes the address alone, without a line end.
  struct Case {
    size_t radix, bytesPerGroup, groupsPerLine, addressRadix;
    bool ascii;
    size_t count, offset;
    std::string expected;
  } cases[] = {
      {16, 4, 2, 0, false, 8, 0, "41424344 45464748\n"},
      {16, 4, 2, 0, true, 4, 0, "41424344 " + std::string(9, ' ') + "ABCD\n"},
      {10, 2, 0, 0, false, 3, 0, "065066 067\n"},
      {8, 1, 4, 10, false, 2, 255, std::string(13, '0') + "255: o101 o102 \n"},
      {2, 1, 1, 0, false, 1, 0, "01000001\n"},
      {16, 4, 2, 16, false, 0, 255, std::string(14, '0') + "FF: "},
      {3, 4, 2, 16, false, 4, 0, ""},
      {16, 0, 2, 16, false, 4, 0, ""},
      {16, 4, 2, 7, false, 4, 0, ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    CKDR7CaptionLogConfig::DumpMemory(text.data(), c.count, out, c.radix, c.bytesPerGroup, c.groupsPerLine,
                                      c.addressRadix, c.ascii, c.offset);
    EXPECT_EQ(c.expected, out.str()) << "radix " << c.radix << " count " << c.count;
  }
  std::ostringstream none;
  CKDR7CaptionLogConfig::DumpMemory(nullptr, 4, none);
  EXPECT_EQ("", none.str());
}

TEST(CaptionLogConfig, DumpYBytes) {
  // 1440 bytes are 720 pixels of two bytes. Y is the second byte of each pixel, so the dump shows
  // 20 40 60 and skips 10 30 50.
  std::vector<uint8_t> line(1440, 0);
  const uint8_t start[6] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
  std::copy(start, start + 6, line.begin());
  std::ostringstream oss;
  CKDR7CaptionLogConfig::DumpYBytes_2vuy(line, oss, 0, 2, false);
  EXPECT_EQ(" 20 40 60...\n", oss.str());

  std::ostringstream marked;
  // The ruler writes pixel numbers downwards, one digit a row, so numbers below 10 fill only the
  // last row. Dots at either end show that the line continues there. The brackets sit in the gaps
  // around pixels 2 and 3.
  CKDR7CaptionLogConfig::DumpYBytes_2vuy(line.data(), marked, 1, 3, true, 2, 3);
  EXPECT_EQ("            \n"
            "            \n"
            "     1  2  3\n"
            "... 40 60 00...\n"
            "      [^^^^^]\n",
            marked.str());

  std::ostringstream same;
  // When both marks name the same pixel there are no brackets, just two carets under its digits.
  CKDR7CaptionLogConfig::DumpYBytes_2vuy(line.data(), same, 0, 1, false, 1, 1);
  EXPECT_EQ(" 20 40...\n    ^^\n", same.str());

  // Marks out of order or out of range give no mark line; short vectors, null lines and
  // reversed ranges write nothing.
  std::ostringstream reversedMarks, shortLine, nullLine, reversed;
  CKDR7CaptionLogConfig::DumpYBytes_2vuy(line.data(), reversedMarks, 0, 3, false, 3, 1);
  EXPECT_EQ(" 20 40 60 00...\n", reversedMarks.str());
  CKDR7CaptionLogConfig::DumpYBytes_2vuy(std::vector<uint8_t>(1439), shortLine, 0, 3);
  CKDR7CaptionLogConfig::DumpYBytes_2vuy(static_cast<const uint8_t*>(nullptr), nullLine, 0, 3);
  CKDR7CaptionLogConfig::DumpYBytes_2vuy(line, reversed, 5, 3);
  EXPECT_EQ("", shortLine.str() + nullLine.str() + reversed.str());

  std::ostringstream full;
  CKDR7CaptionLogConfig::DumpYBytes_2vuy(line, full, 700, 5000);
  // Three leading dots, 20 pixels (700 to 719) of three characters and a line end make 64.
  EXPECT_EQ(3u + 20 * 3 + 1, full.str().size());  // clamped to pixel 719, no trailing dots
}

}  // namespace
