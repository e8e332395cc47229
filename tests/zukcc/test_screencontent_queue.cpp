// Caption screen runs and content, the byte-pair queue and the change record.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "kdr7caption608changeinfo.h"
#include "kdr7caption608dataqueue.h"
#include "kdr7line21screencontent.h"

namespace {

std::string RC(const KDR7Line21CharRun& run, bool rowColumn = true) {
  std::ostringstream oss;
  run.print(oss, rowColumn);
  return oss.str();
}

TEST(CharRun, ShapesAndTexts) {
  const KDR7Line21CharRun run(30, 5);
  EXPECT_EQ("R1C31-R2C3", RC(run));
  EXPECT_EQ("[30-34]", RC(run, false));
  EXPECT_EQ("R3C1", RC(KDR7Line21CharRun(64, 1)));
  EXPECT_EQ("[64]", RC(KDR7Line21CharRun(64, 1), false));
  EXPECT_EQ("(empty)", RC(KDR7Line21CharRun(5, 0)));
  EXPECT_EQ("[]", RC(KDR7Line21CharRun(5, 0), false));
  // Decimal on a stream left in hexadecimal, which keeps its base afterwards.
  std::ostringstream hex;
  hex << std::hex;
  run.print(hex, false);
  hex << 255;
  EXPECT_EQ("[30-34]ff", hex.str());

  const KDR7Line21CharRun a(10, 10), b(19, 7), c(20, 6);
  EXPECT_TRUE(a.intersects(b));
  EXPECT_FALSE(a.abuts(b));
  EXPECT_TRUE(a.abuts(c));
  EXPECT_TRUE(c.abuts(a));
  EXPECT_TRUE(a.intersection(KDR7Line21CharRun(15, 16)) == KDR7Line21CharRun(15, 5));
  EXPECT_TRUE(a.intersection(c) == KDR7Line21CharRun(0, 0));

  auto lengthen = [](KDR7Line21CharRun r, size_t n) { return r.lengthen(n); };
  EXPECT_TRUE(lengthen({470, 5}, 100) == KDR7Line21CharRun(470, 10));
  EXPECT_TRUE(lengthen({0, 480}, 1) == KDR7Line21CharRun(0, 480));
  EXPECT_TRUE(lengthen({0, 0}, 5) == KDR7Line21CharRun(0, 0));  // no cell before 0: no room
  EXPECT_TRUE(KDR7Line21CharRun(470, 5).moveRight(100) == KDR7Line21CharRun(475, 5));
  EXPECT_TRUE(KDR7Line21CharRun(50, 5).moveLeft(100) == KDR7Line21CharRun(0, 5));
  EXPECT_TRUE(KDR7Line21CharRun(0, 10).moveTo(475) == KDR7Line21CharRun(475, 5));
  EXPECT_TRUE(KDR7Line21CharRun(475, 10) == KDR7Line21CharRun(475, 5));
  EXPECT_TRUE(KDR7Line21CharRun().setRange(40, 35) == KDR7Line21CharRun(35, 6));
  EXPECT_TRUE(KDR7Line21CharRun(40, 35) == KDR7Line21CharRun().set(40, 35));
  EXPECT_EQ(2, KDR7Line21CharRun(1, 5).shorten(3).length);
  EXPECT_EQ(0, KDR7Line21CharRun(1, 5).shorten(5).length);
  EXPECT_EQ(0, KDR7Line21CharRun(1, 5).shorten(9).length);
  EXPECT_EQ(0, KDR7Line21CharRun(1, 5).setLength(0).length);
  EXPECT_EQ(9, KDR7Line21CharRun(1, 5).setLength(9).length);
  EXPECT_TRUE(KDR7Line21CharRun(33, 2).extendToRowEnd() == KDR7Line21CharRun(33, 31));
  EXPECT_TRUE(KDR7Line21CharRun(62, 2).extendToRowEnd() == KDR7Line21CharRun(62, 2));

  KDR7Line21CharRunSet runs = {KDR7Line21CharRun(64, 1), KDR7Line21CharRun(30, 5)};
  std::ostringstream oss;
  oss << runs;
  EXPECT_EQ("R1C31-R2C3\nR3C1", oss.str());
}

TEST(ScreenContent, InsertRemoveAndSpaces) {
  KDR7Line21ScreenContent content;
  const KDR7Line21Attributes red(KDR7_CC608_Red, KDR7_CC608_Black, KDR7_CC608_Opaque);
  EXPECT_FALSE(content.insert(KDR7Line21CharRun(10, 3), {"a", "b"}, red));
  EXPECT_FALSE(content.insert(KDR7Line21CharRun(10, 0), {}, red));
  EXPECT_TRUE(content.insert(KDR7Line21CharRun(10, 3), {"a", "", "c"}, red));
  KDR7Line21ScreenContent::CellTexts cells;
  KDR7Line21Attributes attributes;
  ASSERT_TRUE(content.contentAt(KDR7Line21CharRun(10, 3), cells, attributes));
  EXPECT_EQ((KDR7Line21ScreenContent::CellTexts{"a", " ", "c"}), cells);
  EXPECT_TRUE(attributes == red);
  EXPECT_TRUE(content.insert(KDR7Line21CharRun(10, 3), {"x", "y", "z"}, KDR7Line21Attributes()));
  EXPECT_TRUE(content.insert(KDR7Line21CharRun(10, 6), {"1", "2", "3", "4", "5", "6"}, red));
  EXPECT_EQ(2u, content.runs().size());
  ASSERT_TRUE(content.contentAt(KDR7Line21CharRun(10, 3), cells, attributes));
  EXPECT_EQ("x", cells[0]);
  std::ostringstream printed;
  content.print(printed, false);
  EXPECT_EQ("[10-12] (wht-blk-opq-fiu) 'xyz'\n[10-15] (red-blk-opq-fiu) '123456'\n", printed.str());
  content.remove(KDR7Line21CharRun(10, 3));
  EXPECT_FALSE(content.contentAt(KDR7Line21CharRun(10, 3), cells, attributes));
  EXPECT_TRUE(cells.empty());
  EXPECT_TRUE(attributes == KDR7Line21Attributes());

  EXPECT_FALSE(content.addNonUnderlinedSpace(0, 5));
  EXPECT_FALSE(content.addNonUnderlinedSpace(16, 5));
  EXPECT_FALSE(content.addNonUnderlinedSpace(3, 34));
  EXPECT_TRUE(content.addNonUnderlinedSpace(15, 33));
  ASSERT_EQ(1u, content.nonUnderlinedSpaces().size());
  EXPECT_EQ(0x0F21, content.nonUnderlinedSpaces()[0]);

  EXPECT_EQ("DoubleSize|11|42", KDR7CodePointSetToString({0x01001142}));
  EXPECT_EQ("|00|41", KDR7CodePointSetToString({0x07000041}));
  EXPECT_EQ("Default|41|00, Default|61|00", KDR7CodePointSetToString({0x6100, 0x4100}));
  EXPECT_EQ("", KDR7CodePointSetToString({}));
}

TEST(DataQueue, PushPopFlushAndLabels) {
  CKDR7Caption608DataQueue queue(KDR7_CC608_Field1);
  EXPECT_EQ(0u, queue.GetLogLabel().find("Caption608DataQue-"));
  uint8_t b1 = 0, b2 = 0;
  bool got = true;
  EXPECT_FALSE(queue.Pop608Data(b1, b2, got));
  EXPECT_EQ(0x80, b1);
  EXPECT_EQ(0x80, b2);
  EXPECT_FALSE(got);
  EXPECT_EQ(0u, queue.GetDequeueTally());

  EXPECT_TRUE(queue.Push608Data(0x94, 0x2C, true));
  EXPECT_TRUE(queue.Push608Data(0x80, 0x80, false));
  EXPECT_TRUE(queue.Pop608Data(b1, b2, got));
  EXPECT_EQ(0x94, b1);
  EXPECT_TRUE(got);
  EXPECT_TRUE(queue.Pop608Data(b1, b2, got));
  EXPECT_FALSE(got);
  EXPECT_EQ(2u, queue.GetEnqueueTally());
  EXPECT_EQ(2u, queue.GetDequeueTally());
  EXPECT_EQ(2u, queue.GetMaximumDepth());
  EXPECT_TRUE(queue.IsEmpty());

  for (int i = 0; i < 3; ++i) queue.Push608Data(1, 2, true);
  queue.Flush();
  EXPECT_EQ(0u, queue.GetCurrentDepth());
  EXPECT_EQ(5u, queue.GetEnqueueTally());
  EXPECT_EQ(3u, queue.GetMaximumDepth());

  // Labels count across the process.
  CKDR7Caption608DataQueue a(KDR7Line21Field(0)), b(KDR7Line21Field(5));
  const int na = std::stoi(a.GetLogLabel().substr(18)), nb = std::stoi(b.GetLogLabel().substr(18));
  EXPECT_EQ(na + 1, nb);

  ZUKRefPtr<CKDR7Caption608DataQueue> held;
  ASSERT_TRUE(CKDR7Caption608DataQueue::Create(held, KDR7_CC608_Field2));
  EXPECT_TRUE(held->IsEmpty());
}

// A producer that outruns its consumer: the oldest pairs go, the newest stay, memory is bounded.
TEST(DataQueue, DepthLimitDropsOldest) {
  CKDR7Caption608DataQueue queue(KDR7_CC608_Field2);
  EXPECT_EQ(CKDR7Caption608DataQueue::kDefaultMaximumLength, queue.GetMaximumLength());
  EXPECT_FALSE(queue.SetMaximumLength(0));
  ASSERT_TRUE(queue.SetMaximumLength(4));
  for (int i = 0; i < 10; ++i) queue.Push608Data(uint8_t(i), 0, true);
  EXPECT_EQ(4u, queue.GetCurrentDepth());
  EXPECT_EQ(6u, queue.GetDropTally());
  EXPECT_EQ(10u, queue.GetEnqueueTally());
  EXPECT_EQ(4u, queue.GetMaximumDepth());
  uint8_t b1 = 0, b2 = 0;
  bool got = false;
  queue.Pop608Data(b1, b2, got);
  EXPECT_EQ(6, b1);
  queue.SetMaximumLength(1);
  EXPECT_EQ(1u, queue.GetCurrentDepth());
  EXPECT_EQ(8u, queue.GetDropTally());
  queue.Pop608Data(b1, b2, got);
  EXPECT_EQ(9, b1);

  // Producer and consumer on two threads.
  CKDR7Caption608DataQueue shared(KDR7_CC608_Field1);
  std::thread producer([&] {
    for (int i = 0; i < 2000; ++i) shared.Push608Data(uint8_t(i), 1, true);
  });
  size_t popped = 0;
  for (int i = 0; i < 2000; ++i)
    if (shared.Pop608Data(b1, b2, got)) ++popped;
  producer.join();
  EXPECT_EQ(shared.GetEnqueueTally(), popped + shared.GetCurrentDepth() + shared.GetDropTally());
  EXPECT_LE(shared.GetMaximumDepth(), CKDR7Caption608DataQueue::kDefaultMaximumLength);
}

std::string Text(const KDR7Caption608ChangeInfo& info) {
  std::ostringstream oss;
  oss << info;
  return oss.str();
}

TEST(ChangeInfo, PrintForms) {
  EXPECT_EQ("{CC1 draw screen}", Text(KDR7Caption608ChangeInfo(KDR7_CC608_CC1)));
  EXPECT_EQ("{CC3 chl chgd from CC1}", Text(KDR7Caption608ChangeInfo(KDR7_CC608_CC1, KDR7_CC608_CC3)));
  EXPECT_EQ("{Tx1 row chgd  15 => 3}",
            Text(KDR7Caption608ChangeInfo(KDR7_CC608_Text1, KDR7Caption608ChangeInfo::kRowChanged, 15, 3)));
  EXPECT_EQ("{CC2 mode chgd  1 => 4}",
            Text(KDR7Caption608ChangeInfo(KDR7_CC608_CC2, KDR7Caption608ChangeInfo::kModeChanged, 1, 4)));
  EXPECT_EQ("{CC1 char chgd  [S1R15C2] '' => 'é'}",
            Text(KDR7Caption608ChangeInfo(KDR7_CC608_CC1, 1, 15, 2, 0, 0x5C00)));
  KDR7Line21Attributes flashing(KDR7_CC608_Red, KDR7_CC608_Blue, KDR7_CC608_SemiTransparent, true, false, true);
  EXPECT_EQ("{CC1 attr chgd  [S0R1C1] (wht-blk-opq-fiu) => (red-blu-tsl-FIu)}",
            Text(KDR7Caption608ChangeInfo(KDR7_CC608_CC1, 0, 1, 1, KDR7Line21Attributes(), flashing)));
  KDR7Line21Attributes badOpacity(KDR7_CC608_Black, KDR7_CC608_Black, KDR7Line21Opacity(3), true, true, true);
  Text(KDR7Caption608ChangeInfo(KDR7_CC608_CC1, 0, 1, 1, badOpacity, badOpacity));  // stays inside the table
  EXPECT_EQ("{??}", Text(KDR7Caption608ChangeInfo(KDR7_CC608_CC1, 0, 1, 2)));

  // Numbers are decimal whatever base the caller's stream was left in, and that base stays.
  std::ostringstream hex;
  hex << std::hex << KDR7Caption608ChangeInfo(KDR7_CC608_CC1, 1, 15, 12, 0, 0x4100) << " " << 255;
  EXPECT_EQ("{CC1 char chgd  [S1R15C12] '' => 'A'} ff", hex.str());
}

}  // namespace
