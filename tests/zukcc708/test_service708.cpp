// CEA-708 service-block queue, caption service (command sizes, interpreter, block splitting)
// and the command text dump.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "kdr7caption708service.h"
#include "kdr7caption708serviceblockqueue.h"
#include "system/zukdebugcapture.h"

namespace {
typedef std::vector<uint8_t> Bytes;

// Empties the queue and joins its blocks in order, headers included. A pop that returns 0 ends the
// loop, and since each pop replaces the contents of block, one vector serves for all of them.
Bytes PopAll(CKDR7Caption708ServiceBlockQueue& q) {
  Bytes all, block;
  while (q.PopServiceBlock(block)) all.insert(all.end(), block.begin(), block.end());
  return all;
}
}  // namespace

// Queue framing: pushed blocks, then what a peek and each pop form report.
TEST(ServiceBlockQueue, FramingTable) {
  // One queue content with the results expected from it. The peek columns are checked even where
  // peeks is false, because the outputs are filled in that case too.
  struct Row {
    const char* name;
    Bytes pushed;
    bool peeks;
    size_t blockSize, dataSize;
    int service;
    bool extended;
    size_t popWhole;   // PopServiceBlock on a fresh queue
    size_t popData;    // PopServiceBlockData on a fresh queue
    Bytes data;        // what PopServiceBlockData delivered
  };
  // A header byte holds the service number in its top 3 bits and the data size in the low 5: 0x22
  // is service 1 with 2 bytes. Service 7 means that the real number follows, so 0xE2 0x05 is
  // service 5. The peeked block size leaves out that extra byte, hence 3 where the pop returns 4.
  // In the last row 0x25 promises 5 bytes but one is queued: the peek still succeeds, while both
  // pops return 0.
  const std::vector<Row> rows = {
      {"standard", {0x22, 0x8A, 0x01}, true, 3, 2, 1, false, 3, 2, {0x8A, 0x01}},
      {"extended", {0xE2, 0x05, 0x41, 0x42}, true, 3, 2, 5, true, 4, 2, {0x41, 0x42}},
      {"size zero", {0x20}, true, 1, 0, 1, false, 1, 0, {}},
      {"extended header cut", {0xE2}, false, 3, 2, 7, false, 0, 0, {}},
      {"premature", {0x25, 0x41}, true, 6, 5, 1, false, 0, 0, {0x41}},
  };
  for (const Row& row : rows) {
    // Created anew for each row, so that a message from an earlier row cannot satisfy the check at
    // the end of the loop.
    ZUKDebugCapture capture;
    // A pop consumes the block, so each pop form gets its own queue with the same bytes.
    CKDR7Caption708ServiceBlockQueue q1, q2;
    ASSERT_TRUE(q1.PushServiceBlock(row.pushed.data(), row.pushed.size())) << row.name;
    ASSERT_TRUE(q2.PushServiceBlock(row.pushed.data(), row.pushed.size()));
    // These start values match no expected result except extended = true in one row, so a peek
    // that left an output unset would show.
    size_t blockSize = 99, dataSize = 99;
    int service = 99;
    bool extended = true;
    EXPECT_EQ(row.peeks, q1.PeekNextServiceBlockInfo(blockSize, dataSize, service, extended)) << row.name;
    EXPECT_EQ(row.blockSize, blockSize) << row.name;
    EXPECT_EQ(row.dataSize, dataSize) << row.name;
    EXPECT_EQ(row.service, service) << row.name;
    EXPECT_EQ(row.extended, extended) << row.name;
    // Peeking must leave the queued bytes in place.
    EXPECT_EQ(row.pushed.size(), q1.GetCurrentDepth());
    // 33 bytes hold the largest block: a header, an extended header and the 31 data bytes a 5-bit
    // size can state.
    uint8_t whole[33];
    EXPECT_EQ(row.popWhole, q1.PopServiceBlock(whole)) << row.name;
    Bytes data;
    EXPECT_EQ(row.popData, q2.PopServiceBlockData(data)) << row.name;
    // In the premature row the data pop returns 0 and yet delivers the one byte that was there, so
    // a caller must go by the return value and not by the vector.
    EXPECT_EQ(row.data, data) << row.name;
    // A block that cannot be completed is discarded with whatever was queued, so the queue is
    // empty in the failing rows too.
    EXPECT_TRUE(q1.IsEmpty());
    EXPECT_TRUE(q2.IsEmpty());
    EXPECT_EQ(row.popWhole == 0, capture.Contains("Queue emptied prematurely")) << row.name;
  }
}

// Each log line is the channel string, ": ", the operation, ": " and the message.
TEST(ServiceBlockQueue, LogLines) {
  ZUKDebugCapture capture;
  CKDR7Caption708ServiceBlockQueue q;
  EXPECT_FALSE(q.PushServiceBlock(nullptr, 3));
  const Bytes extended = {0xE2, 0x05, 0x41, 0x42};
  ASSERT_TRUE(q.PushServiceBlock(extended.data(), extended.size()));
  size_t blockSize = 0, dataSize = 0;
  int service = 0;
  bool isExtended = false;
  ASSERT_TRUE(q.PeekNextServiceBlockInfo(blockSize, dataSize, service, isExtended));
  Bytes block;
  ASSERT_EQ(4u, q.PopServiceBlock(block));
  EXPECT_EQ(0u, q.PopServiceBlock(block));
  EXPECT_EQ(0u, q.PopServiceBlockData(block));
  q.Flush();
  // Changed last, because the channel is the prefix of each line. The message about the change
  // already carries the new prefix [1] and quotes the old one, [-10].
  q.SetDebugChannel(10);
  // The push and pop lines count the whole block, 4 bytes, while the peek line counts the 2 data
  // bytes.
  for (const char* line : {"[-10]: PushServiceBlock: byteCount=3, NULL svcBlkData pointer",
                           "[-10]: PushServiceBlock: 4-byte Service Block, now 4 byte(s) queued E2 05 41 42",
                           "[-10]: PeekNextServiceBlockInfo: 2-byte Service Block pending:  Svc 5 +Extended",
                           "[-10]: PopServiceBlock: Popped 4-byte Service Block, remaining: 0 byte(s) queued",
                           "[-10]: PopServiceBlock: Queue empty", "[-10]: PopServiceBlockData: Queue empty",
                           "[-10]: Flush: Queue flushed", "[1]: SetDebugChannel: Log channel changed -- was [-10]"})
    EXPECT_TRUE(capture.Contains(line)) << line;
}

TEST(ServiceBlockQueue, OrderTalliesFlushAndRefusals) {
  CKDR7Caption708ServiceBlockQueue q;
  const Bytes a = {0x22, 0x8A, 0x01}, b = {0xE1, 0x0A, 0x41};
  EXPECT_FALSE(q.PushServiceBlock(nullptr, 3));
  EXPECT_FALSE(q.PushServiceBlock(a.data(), 0));
  ASSERT_TRUE(q.PushServiceBlock(a.data(), a.size()));
  ASSERT_TRUE(q.PushServiceBlock(b.data(), b.size()));
  // The two refused pushes are not counted: 2 blocks of 3 bytes give a byte tally of 6.
  EXPECT_EQ(2u, q.GetEnqueueTally());
  EXPECT_EQ(6u, q.GetEnqueueByteTally());
  EXPECT_EQ(6u, q.GetHighestDepth());
  Bytes block;
  ASSERT_EQ(3u, q.PopServiceBlock(block));
  EXPECT_EQ(a, block);
  q.Flush();
  EXPECT_TRUE(q.IsEmpty());
  // The tallies and the highest depth are running records, which neither a pop nor a flush lowers.
  EXPECT_EQ(2u, q.GetEnqueueTally());
  EXPECT_EQ(6u, q.GetHighestDepth());
  EXPECT_EQ(0u, q.PopServiceBlock(block));
  // The cast selects the raw pointer form of the pop.
  EXPECT_EQ(0u, q.PopServiceBlock(static_cast<uint8_t*>(nullptr)));
}

TEST(ServiceBlockQueue, DepthLimitDropsOldestWholeBlocks) {
  CKDR7Caption708ServiceBlockQueue q;
  // The limit is in bytes. The loop pushes 20 * 3 = 60 bytes, of which 13 whole blocks (39 bytes)
  // fit, so blocks 0 to 6 are dropped and block 7 is the oldest left. The drop tally counts
  // blocks, not bytes.
  ASSERT_TRUE(q.SetMaximumDepth(40));
  for (uint8_t i = 0; i < 20; ++i) {
    const Bytes block = {0x22, i, i};
    ASSERT_TRUE(q.PushServiceBlock(block.data(), block.size()));
  }
  EXPECT_LE(q.GetCurrentDepth(), 40u);
  EXPECT_EQ(7u, q.GetDropTally());
  Bytes block;
  ASSERT_EQ(3u, q.PopServiceBlock(block));
  EXPECT_EQ((Bytes{0x22, 7, 7}), block);  // framing kept: the oldest whole blocks went
}

TEST(ServiceBlockQueue, PrintAndChannelText) {
  CKDR7Caption708ServiceBlockQueue q;
  // A new queue reports -10 until a channel is set.
  EXPECT_EQ("[-10]", q.GetChannelString());
  q.SetDebugChannel(10);
  EXPECT_EQ("[1]", q.GetChannelString());
  q.SetDebugChannel(0);
  EXPECT_EQ("[CC1]", q.GetChannelString());
  const Bytes three = {0x22, 0x8A, 0x01};
  q.PushServiceBlock(three.data(), 3);
  std::ostringstream oss;
  oss << q;
  EXPECT_EQ("3 byte(s) queued 22 8A 01", oss.str());
  q.Flush();
  // The push does not check framing: 0xAB would announce an 11-byte block, yet all 40 bytes are
  // accepted.
  const Bytes forty(40, 0xAB);
  q.PushServiceBlock(forty.data(), forty.size());
  std::ostringstream dump, plain;
  q.Print(dump, true);
  q.Print(plain, false);
  EXPECT_EQ("40 byte(s) queued", plain.str());
  EXPECT_NE(std::string::npos, dump.str().find("AB..."));
  // 17 characters for "40 byte(s) queued", then 33 bytes at three characters each (a space and two
  // digits), then "...": 119 in total, with the last 7 bytes left out.
  EXPECT_EQ(17u + 33u * 3u + 3u, dump.str().size());
}

// ------------------------------------------------------------------ service

TEST(Caption708Service, CommandSizesOverEveryCodeRange) {
  CKDR7Caption708Service service;
  struct Row {
    Bytes bytes;
    size_t size;
  };
  // The size is what the command needs, not what was passed in: 0x97 alone gives 5, so callers
  // must compare it with the bytes they have. It is 0 when the bytes cannot tell yet. After 0x10
  // the second byte decides, and for 0x90 to 0x9F the low 5 bits of a third byte add the length:
  // 0x05 gives 3 + 5 = 8 and 0x1F gives 3 + 31 = 34.
  const std::vector<Row> rows = {
      {{0x00}, 1},         {{0x0F}, 1},         {{0x10}, 0},           {{0x10, 0x07}, 2},    {{0x10, 0x08}, 3},
      {{0x10, 0x17}, 4},   {{0x10, 0x1F}, 5},   {{0x10, 0x20}, 2},     {{0x10, 0x80}, 6},    {{0x10, 0x8F}, 7},
      {{0x10, 0x90}, 0},   {{0x10, 0x90, 0x05}, 8}, {{0x10, 0x9F, 0x1F}, 34}, {{0x10, 0xA0}, 2}, {{0x11}, 2},
      {{0x17}, 2},         {{0x18}, 3},         {{0x1F}, 3},           {{0x41}, 1},          {{0x87}, 1},
      {{0x88}, 2},         {{0x8D}, 2},         {{0x8E}, 1},           {{0x8F}, 1},          {{0x90}, 3},
      {{0x91}, 4},         {{0x92}, 3},         {{0x93}, 1},           {{0x96}, 1},          {{0x97}, 5},
      {{0x98}, 7},         {{0x9F}, 7},         {{0xA0}, 1},           {{0xFF}, 1},          {{}, 0}};
  for (const Row& row : rows)
    EXPECT_EQ(row.size, service.GetCommandSize(row.bytes.empty() ? nullptr : row.bytes.data(), row.bytes.size()))
        << int(row.bytes.empty() ? -1 : row.bytes[0]);
}

TEST(Caption708Service, SplitsBlocksIntoCommands) {
  CKDR7Caption708Service one, ten;
  KDR7_CC708ServiceInfo info;
  info.captionSvcNumber = 1;
  one.SetServiceInfo(info);
  info.captionSvcNumber = 10;
  ten.SetServiceInfo(info);
  const Bytes block = {0x8A, 0x01, 0x41, 0x42};
  ASSERT_TRUE(one.ParseInputServiceBlockToLocalQueue(block.data(), block.size()));
  // The accessor returns a const queue, but PopAll has to remove blocks from it. Because q is a
  // reference, it also shows what the later parses add.
  CKDR7Caption708ServiceBlockQueue& q = const_cast<CKDR7Caption708ServiceBlockQueue&>(one.GetLocalQueue());
  // Each command gets a block of its own: 0x8A takes one parameter, so its header is 1 << 5 | 2 =
  // 0x22, and the two characters follow under 0x21.
  EXPECT_EQ((Bytes{0x22, 0x8A, 0x01, 0x21, 0x41, 0x21, 0x42}), PopAll(q));
  const Bytes a = {0x41};
  ASSERT_TRUE(ten.ParseInputServiceBlockToLocalQueue(a.data(), 1));
  Bytes got;
  ten.PopServiceBlock(got);
  // Service 10 does not fit in 3 bits, so the header carries 7 (0xE1 is 7 << 5 | 1) and the next
  // byte the number itself.
  EXPECT_EQ((Bytes{0xE1, 0x0A, 0x41}), got);
  // A command cut short: what came before stays queued.
  const Bytes cut = {0x41, 0x90, 0x05};
  EXPECT_FALSE(one.ParseInputServiceBlockToLocalQueue(cut.data(), cut.size()));
  EXPECT_EQ((Bytes{0x21, 0x41}), PopAll(q));
  // A variable-length command longer than a block's size field is refused, never understated.
  Bytes longCommand = {0x10, 0x9F, 0x1F};
  // At 3 + 31 = 34 bytes the command is complete, so the refusal is due to its length: the size
  // field ends at 31.
  longCommand.resize(34, 0x20);
  EXPECT_FALSE(one.ParseInputServiceBlockToLocalQueue(longCommand.data(), longCommand.size()));
  EXPECT_TRUE(q.IsEmpty());
  // A null pointer with a count of zero is an empty block, which succeeds and queues nothing.
  EXPECT_TRUE(one.ParseInputServiceBlockToLocalQueue(nullptr, 0));
}

TEST(Caption708Service, InterpreterDrivesWindows) {
  CKDR7Caption708Service service;
  EXPECT_EQ(0, service.GetCurrentWindow());
  EXPECT_FALSE(service.GetServiceInfo().digitalCC);
  EXPECT_FALSE(service.SetCurrentWindow(8));
  EXPECT_FALSE(service.SetCurrentWindow(-1));
  // 0x9B is 0x98 + 3 and defines window 3. Bit 5 of 0x3B makes it visible, the low 4 bits of 0x61
  // give 1 + 1 = 2 rows, and 0x1F gives 31 + 1 = 32 columns.
  const Bytes define = {0x9B, 0x3B, 0x80, 0x10, 0x61, 0x1F, 0x14};
  ASSERT_EQ(7u, service.Parse708Command(define.data(), define.size()));
  EXPECT_EQ(3, service.GetCurrentWindow());
  EXPECT_TRUE(service.GetWindow(3).IsDefined());
  EXPECT_EQ(2u, service.GetWindow(3).GetWindowParms().rowCount);
  EXPECT_EQ(32u, service.GetWindow(3).GetWindowParms().colCount);
  EXPECT_TRUE(service.GetWindow(3).GetVisible());
  // Pen colours go to the current window, which the definition above set to 3. 0x30 holds two bits
  // each for opacity, red, green and blue: 00 11 00 00, so red is 3 and green 0.
  const Bytes spc = {0x91, 0x30, 0x00, 0x3F};
  ASSERT_EQ(4u, service.Parse708Command(spc.data(), spc.size()));
  EXPECT_EQ(3u, service.GetWindow(3).GetPenColor().fg.red);
  EXPECT_EQ(0u, service.GetWindow(3).GetPenColor().fg.green);
  // The mask 0xFF toggles all eight windows. Window 3 was visible and is now hidden; window 0
  // becomes visible although it was not defined here.
  const Bytes toggle = {0x8B, 0xFF};
  ASSERT_EQ(2u, service.Parse708Command(toggle.data(), toggle.size()));
  EXPECT_FALSE(service.GetWindow(3).GetVisible());
  EXPECT_TRUE(service.GetWindow(0).GetVisible());
  // 0x09 has bits 0 and 3 set, so windows 0 and 3 are deleted. A deleted window also loses its
  // number, which goes back to 0.
  const Bytes del = {0x8C, 0x09};
  ASSERT_EQ(2u, service.Parse708Command(del.data(), del.size()));
  EXPECT_FALSE(service.GetWindow(3).IsDefined());
  EXPECT_EQ(0, service.GetWindow(3).GetWindowID());
  // Parameter bytes not all there: nothing is read.
  EXPECT_EQ(0u, service.Parse708Command(define.data(), 6));
  EXPECT_EQ(0u, service.Parse708Command(nullptr, 3));
  ZUKDebugCapture capture;
  const Bytes undefined = {0x93};
  // An undefined code still consumes its one byte, so a caller that steps by the returned size
  // moves on.
  EXPECT_EQ(1u, service.Parse708Command(undefined.data(), 1));
  EXPECT_TRUE(capture.Contains("0x93: C1 Data - [???]"));
  const Bytes reset = {0x8F};
  EXPECT_EQ(1u, service.Parse708Command(reset.data(), 1));
  EXPECT_EQ(0, service.GetCurrentWindow());
}

TEST(Caption708Service, CommandTextDump) {
  CKDR7Caption708Service service;
  struct Row {
    Bytes bytes;
    size_t size;
    std::string text;
  };
  // The text must match to the space. For mask 0x81 the windows are listed from 7 down to 0 with a
  // blank for each one not selected, hence six spaces. The variable-length header 0x45 splits into
  // type 1 (top 2 bits) and 5 data bytes; in the last row those bytes are absent, so the size is 0
  // and the text stays empty.
  const std::vector<Row> rows = {
      {{0x41}, 1, "         0x41: G0 Data - 'A'"},
      {{0x10, 0x20}, 2, "         0x10 0x20: G2 Data - [EXT1], [TSP]  (2-byte code)"},
      {{0x10, 0xA0}, 2, "         0x10 0xA0: G3 Data - [EXT1], CC  (2-byte code)"},
      {{0x10, 0xA1}, 2, "         0x10 0xA1: G3 Data - [EXT1], ???  (2-byte code)"},
      {{0x10, 0x92, 0x45, 0, 0, 0, 0, 0}, 8,
       "         0x10 0x92 0x45: C3 Data - [EXT1], ??? ??? variable length (type 1: 5 data bytes) code"},
      {{0x8D, 0x0A}, 2, "         0x8D: C1 Data - [DLY], Delay = 10/10 seconds"},
      {{0x88, 0x81}, 2, "         0x88: C1 Data - [CLW], ClearWindows 0x81 (7      0)"},
      {{0x93}, 1, "         0x93: C1 Data - [???]"},
      {{0x0D}, 1, "         0x0D: C0 Data - [CR]"},
      {{0x18, 0, 0}, 3, "         0x18 0x00 0x00: C0 Data - [P16]  3-byte command"},
      {{0x10, 0x92, 0x45}, 0, ""},
  };
  for (const Row& row : rows) {
    std::string text;
    EXPECT_EQ(row.size, service.Describe708Command(row.bytes.data(), row.bytes.size(), text));
    EXPECT_EQ(row.text, text);
  }
  std::string text;
  const Bytes df = {0x98, 0x3B, 0x80, 0x10, 0x61, 0x1F, 0x14};
  ASSERT_EQ(7u, service.Describe708Command(df.data(), df.size(), text));
  // A position of 0 means that the text starts with this line.
  EXPECT_EQ(0u, text.find("         0x98: C1 Data - [DF0], DefineWindow0\n"));
  // The dump shows the stored count, and "(+1)" marks that the window has one row more.
  EXPECT_NE(std::string::npos, text.find("row count = 1 (+1)"));
  EXPECT_EQ(12, std::count(text.begin(), text.end(), '\n'));
  ZUKDebugCapture capture;
  EXPECT_EQ(0u, service.DebugParse708Command(nullptr, 1));
  EXPECT_TRUE(capture.Contains("DebugParse708Command:  bad params"));
  // Starting one byte into the definition, 0x3B is read as an ordinary one-byte character.
  EXPECT_EQ(1u, service.DebugParse708Command(df.data() + 1, 1));
}

// Hostile command streams: every command cut by one byte, each in a heap block of exactly
// its size, is neither carried out, described nor queued (AddressSanitizer checks the reads).
TEST(Caption708Service, CommandsCutShortAreNotRead) {
  const std::vector<Bytes> commands = {
      {0x10, 0x08, 1},       {0x10, 0x17, 1, 2},     {0x10, 0x1F, 1, 2, 3},          {0x10, 0x80, 1, 2, 3, 4},
      {0x10, 0x8F, 1, 2, 3, 4, 5},                  {0x10, 0x92, 0x45, 1, 2, 3, 4, 5}, {0x11, 0x41},
      {0x1F, 0x41, 0x42},    {0x88, 0x01},            {0x8D, 0x0A},                   {0x90, 0x05, 0x03},
      {0x91, 0x3F, 0x00, 0x3F}, {0x92, 0x01, 0x02},   {0x97, 0, 0, 0, 0},             {0x9C, 0x3B, 0x80, 0x10, 0x61, 0x1F, 0x14}};
  CKDR7Caption708Service service;
  KDR7_CC708ServiceInfo info;
  // Service 3 fits the 3-bit field, so each block below has a single header byte.
  info.captionSvcNumber = 3;
  service.SetServiceInfo(info);
  for (const Bytes& whole : commands) {
    const size_t n = whole.size() - 1;
    std::unique_ptr<uint8_t[]> cut(new uint8_t[n]);
    std::copy(whole.begin(), whole.begin() + long(n), cut.get());
    std::string text;
    // The second byte is printed as well because several commands start with 0x10.
    EXPECT_EQ(0u, service.Parse708Command(cut.get(), n)) << int(whole[0]) << " " << int(whole[1]);
    EXPECT_EQ(0u, service.Describe708Command(cut.get(), n, text));
    EXPECT_FALSE(service.ParseInputServiceBlockToLocalQueue(cut.get(), n));
    EXPECT_TRUE(service.GetLocalQueue().IsEmpty());
    // Whole, the same command is carried out and queued as one block.
    EXPECT_EQ(whole.size(), service.Parse708Command(whole.data(), whole.size())) << int(whole[0]) << " " << int(whole[1]);
    EXPECT_TRUE(service.ParseInputServiceBlockToLocalQueue(whole.data(), whole.size()));
    Bytes block;
    // The command plus one header byte. This pop also empties the queue, which the next round's
    // IsEmpty check relies on.
    ASSERT_EQ(whole.size() + 1, service.PopServiceBlock(block));
    // 0x60 is service 3 shifted left by 5; the longest command here has 8 bytes, so the length
    // stays within the low 5 bits.
    EXPECT_EQ(0x60 | whole.size(), block[0]);
  }
}
