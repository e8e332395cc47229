// CEA-608 caption messages and the per-field message queue.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "kdr7caption608message.h"
#include "kdr7caption608messagequeue.h"
#include "system/zukdebug.h"
#include "system/zukdebugcapture.h"

namespace {

// Checks caption messages, which hold up to 256 bytes, and the queue that hands them out. Make
// builds a filled message for a channel and Text renders one as a string, so that contents and
// read position can be compared at once. The queue keeps caption channels in a high-priority FIFO
// and the others in a low-priority one, and a take serves the high one first. Its tallies and
// highest depth outlive the messages they counted, so tests that need fresh numbers start with a
// new queue.
CKDR7Caption608MessagePtr Make(KDR7Line21Channel channel, const std::string& bytes = "AB",
                               KDR7_CC608_CaptionMessageType type = KDR7_CC608_CaptionMessageType_Data) {
  CKDR7Caption608MessagePtr message;
  // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so cannot be
  // used in a function that returns one.
  EXPECT_TRUE(CKDR7Caption608Message::Create(message, channel, type));
  EXPECT_TRUE(message->Add608String(bytes));
  return message;
}

std::string Text(const CKDR7Caption608MessagePtr& message) {
  std::ostringstream oss;
  oss << message;
  return oss.str();
}

TEST(Caption608Message, NewMessageIsEmptyAndReadsZero) {
  CKDR7Caption608MessagePtr m;
  ASSERT_TRUE(CKDR7Caption608Message::Create(m, KDR7_CC608_CC1));
  EXPECT_EQ(0, m->GetLength());
  EXPECT_FALSE(m->HasData());
  EXPECT_TRUE(m->IsPastEnd());
  EXPECT_EQ(0, m->GetBytesRemaining());
  EXPECT_EQ(256, m->GetRemainingByteCapacity());
  // Reading at the end gives 0 and does not advance. As 0 is also a valid byte, only IsPastEnd
  // tells the two apart.
  EXPECT_EQ(0, m->ReadNext());
  EXPECT_EQ(0, m->GetReadPosition());
}

TEST(Caption608Message, CommandsArePairedAndDoubled) {
  CKDR7Caption608MessagePtr m = Make(KDR7_CC608_CC1, "A");
  // A command must start at an even offset, so the odd length 1 is first padded with 0x00. The
  // command then goes in twice: 1 + 1 + 4 = 6 bytes.
  ASSERT_TRUE(m->Add608Command(0x142F));
  EXPECT_EQ("[MSG+CC1+DAT: at 0, 6 bytes: 4100142F142F]", Text(m));
  const uint8_t expected[6] = {0x41, 0x00, 0x14, 0x2F, 0x14, 0x2F};
  for (uint8_t b : expected) EXPECT_EQ(b, m->ReadNext());
  EXPECT_TRUE(m->IsPastEnd());
  EXPECT_EQ("[MSG+CC1+DAT: at 6, 6 bytes: 4100142F142F]", Text(m));
}

TEST(Caption608Message, AddsThatDoNotFitChangeNothing) {
  struct Case {
    size_t stored;
    bool command, pair, threeBytes;
  };
  // A command takes 4 bytes plus a pad byte at an odd length: 252 + 4 = 256 just fits, while 253 +
  // 1 + 4 = 258 does not. Three bytes fit at 253 but not at 254.
  const Case cases[] = {{252, true, true, true},
                        {253, false, true, true},
                        {254, false, true, false},
                        {255, false, false, false},
                        {256, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    for (int op = 0; op < 3; ++op) {
      // Each operation gets a new message, since a successful add would change the length the next
      // one starts from.
      CKDR7Caption608MessagePtr m = Make(KDR7_CC608_CC2, std::string(c.stored, 'x'));
      const bool ok = op == 0 ? m->Add608Command(0x1C2C) : (op == 1 ? m->AddBytePair(1, 2) : m->Add608String("abc"));
      const bool expected = op == 0 ? c.command : (op == 1 ? c.pair : c.threeBytes);
      EXPECT_EQ(expected, ok) << "op " << op;
      if (!ok) {
        // This also covers the pad byte: a command refused at 253 must not leave the length at
        // 254.
        EXPECT_EQ(c.stored, m->GetLength());
      }
    }
  }
  CKDR7Caption608MessagePtr m;
  CKDR7Caption608Message::Create(m, KDR7_CC608_CC1);
  // A string that is too long is refused whole, not cut to 256 bytes, so the same message can
  // still take a full 256 below.
  EXPECT_FALSE(m->Add608String(std::string(257, 'y')));
  EXPECT_EQ(0, m->GetLength());
  EXPECT_TRUE(m->Add608String(std::string(256, 'y')));
}

TEST(Caption608Message, PriorityFollowsTheChannel) {
  for (uint32_t c = 0; c < 12; ++c) {
    CKDR7Caption608MessagePtr m = Make(KDR7Line21Channel(c));
    EXPECT_EQ(c <= 3, m->IsHighPriority()) << c;
    EXPECT_NE(m->IsHighPriority(), m->IsLowPriority());
  }
  // A negative channel value is of low priority.
  EXPECT_TRUE(Make(KDR7Line21Channel(-1))->IsLowPriority());
  // A signed test for at most 3 alone would let -1 through as high priority.
  EXPECT_FALSE(Make(KDR7Line21Channel(-1))->IsHighPriority());
  // The length of a delay message is its number of frames, one byte for each, so 30 zero bytes
  // print as 30 frames. The sign before the channel shows the priority, + for high and - for low.
  EXPECT_EQ("[MSG+CC2+DEL:1 frame]",
            Text(Make(KDR7_CC608_CC2, std::string(1, '\0'), KDR7_CC608_CaptionMessageType_Delay)));
  EXPECT_EQ("[MSG-Tx1-DEL:30 frames]",
            Text(Make(KDR7_CC608_Text1, std::string(30, '\0'), KDR7_CC608_CaptionMessageType_Delay)));
  EXPECT_EQ("[MSG+CC1+DAT: at 0, 1 byte: 41]", Text(Make(KDR7_CC608_CC1, "A")));
  EXPECT_EQ("[null MSG-DAT]", Text(CKDR7Caption608MessagePtr()));
}

TEST(Caption608MessageQueue, CaptionsOvertakeTextAndKeepTheirOrder) {
  CKDR7Caption608MessageQueue queue;
  CKDR7Caption608MessagePtr text = Make(KDR7_CC608_Text1), cc = Make(KDR7_CC608_CC1);
  ASSERT_TRUE(queue.EnqueueCaptionMessage(text));
  ASSERT_TRUE(queue.EnqueueCaptionMessage(cc));
  EXPECT_EQ(cc.Get(), queue.GetNextCaptionMessage().Get());
  EXPECT_EQ(text.Get(), queue.GetNextCaptionMessage().Get());
  // An empty queue answers with a null pointer, which is what ends a loop that drains it.
  EXPECT_EQ(nullptr, queue.GetNextCaptionMessage().Get());
  EXPECT_FALSE(queue.EnqueueCaptionMessage(CKDR7Caption608MessagePtr()));
  EXPECT_FALSE(queue.EnqueueCaptionMessage(Make(KDR7_CC608_ChannelInvalid)));

  CKDR7Caption608MessagePtr a = Make(KDR7_CC608_CC1), b = Make(KDR7_CC608_CC1), c = Make(KDR7_CC608_CC1),
                            d = Make(KDR7_CC608_CC3);
  // CC3 shares the FIFO with CC1, so d lies between a and b. Flushing CC3 must take it out of the
  // middle without disturbing the others.
  for (auto m : {a, d, b, c}) queue.EnqueueCaptionMessage(m);
  const uint64_t tally = queue.GetEnqueueMessageTally();
  EXPECT_EQ(0u, queue.Flush(KDR7_CC608_Text3));
  EXPECT_EQ(1u, queue.Flush(KDR7_CC608_CC3));
  for (auto m : {a, b, c}) EXPECT_EQ(m.Get(), queue.GetNextCaptionMessage().Get());
  EXPECT_EQ(tally, queue.GetEnqueueMessageTally());  // flushes change no tally
}

TEST(Caption608MessageQueue, CountsAndTallies) {
  CKDR7Caption608MessageQueue queue;
  queue.SetLogLabel("CaptionEncoder608-1-MsgQueF1");
  queue.EnqueueCaptionMessage(Make(KDR7_CC608_CC1, std::string(12, 'c')));
  std::ostringstream line;
  queue.Print(line);
  EXPECT_EQ("CaptionEncoder608-1-MsgQueF1 has 12 bytes in 1 msgs\n", line.str());
  queue.EnqueueCaptionMessage(Make(KDR7_CC608_CC1, std::string(30, '\0'), KDR7_CC608_CaptionMessageType_Delay));
  queue.EnqueueCaptionMessage(Make(KDR7_CC608_XDS, "xyz"));
  // Without a channel the count leaves out the delay's 30 bytes: 12 + 3 = 15. With a channel it
  // includes them: 12 + 30 = 42.
  EXPECT_EQ(15u, queue.GetQueuedByteCount());
  EXPECT_EQ(42u, queue.GetQueuedByteCount(KDR7_CC608_CC1));
  EXPECT_EQ(2u, queue.GetQueuedMessageCount(KDR7_CC608_CC1));
  EXPECT_EQ(1u, queue.GetQueuedMessageCount(KDR7_CC608_XDS));
  // Channel values on which nothing was queued give 0, even one far too large to index a table of
  // channels.
  EXPECT_EQ(0u, queue.GetEnqueueByteTally(KDR7Line21Channel(9)));
  EXPECT_EQ(0u, queue.GetEnqueueByteTally(KDR7Line21Channel(0xFFFFFFFF)));
  // Unlike the queued byte count, the tally includes the delay: 12 + 30 + 3 = 45.
  EXPECT_EQ(45u, queue.GetEnqueueByteTally());
  queue.GetNextCaptionMessage();
  EXPECT_EQ(12u, queue.GetDequeueByteTally(KDR7_CC608_CC1));
  EXPECT_EQ(1u, queue.GetDequeueMessageTally());
  EXPECT_EQ(1u, queue.Flush(KDR7_CC608_XDS));

  CKDR7Caption608MessageQueue depth;
  for (int i = 0; i < 5; ++i) depth.EnqueueCaptionMessage(Make(KDR7_CC608_CC1));
  for (int i = 0; i < 3; ++i) depth.EnqueueCaptionMessage(Make(KDR7_CC608_Text1));
  // The depth is that of a single FIFO, so 5 captions and 3 texts give 5, not 8.
  EXPECT_EQ(5u, depth.GetHighestQueueDepth());
  EXPECT_EQ(8u, depth.Flush());
  depth.EnqueueCaptionMessage(Make(KDR7_CC608_CC1));
  // Neither the flush nor the new, shallower queue lowers the mark.
  EXPECT_EQ(5u, depth.GetHighestQueueDepth());
  std::ostringstream empty;
  depth.GetNextCaptionMessage();
  depth.Print(empty, true);
  EXPECT_EQ(" has 0 bytes in 0 msgs\n", empty.str());
}

TEST(Caption608MessageQueue, ReportsAndDetailedPrint) {
  CKDR7Caption608MessageQueue queue;
  queue.SetLogLabel("Q");
  // Capturing starts before the first call on the queue that reports, because the list below is
  // compared from its first entry on.
  ZUKDebugCapture capture;
  ASSERT_GE(capture.OpenStatus(), 0);
  EXPECT_FALSE(queue.EnqueueCaptionMessage(CKDR7Caption608MessagePtr()));
  ASSERT_TRUE(queue.EnqueueCaptionMessage(Make(KDR7_CC608_CC1, "AB")));
  ASSERT_TRUE(queue.EnqueueCaptionMessage(Make(KDR7_CC608_Text1, "C")));
  ASSERT_TRUE(queue.EnqueueCaptionMessage(Make(KDR7_CC608_CC3, "D")));
  std::ostringstream detail;
  // Captions are listed before text whatever their order of arrival, and the numbering starts
  // again at 1 for the second FIFO.
  queue.Print(detail, true);
  EXPECT_EQ("Q has 4 bytes in 2 msgs:\n"
            "1:  [MSG+CC1+DAT: at 0, 2 bytes: 4142]\n"
            "2:  [MSG+CC3+DAT: at 0, 1 byte: 44]\n"
            "1:  [MSG-Tx1-DAT: at 0, 1 byte: 43]\n",
            detail.str());
  EXPECT_EQ(1u, queue.Flush(KDR7_CC608_CC3));
  queue.GetNextCaptionMessage();
  EXPECT_EQ(1u, queue.Flush());
  EXPECT_EQ(nullptr, queue.GetNextCaptionMessage().Get());

  struct Expected {
    int severity;
    std::string text;
  };
  // One entry for each reporting call above, in call order. The hi and lo counts are those after
  // the change, so the first push already shows 1 hi.
  const Expected expected[] = {
      {4, "EnqueueCaptionMessage:  Attempt to push empty message"},
      {6, "EnqueueCaptionMessage:  Pushed [MSG+CC1+DAT: at 0, 2 bytes: 4142], 1 hi + 0 lo msgs queued"},
      {6, "EnqueueCaptionMessage:  Pushed [MSG-Tx1-DAT: at 0, 1 byte: 43], 1 hi + 1 lo msgs queued"},
      {6, "EnqueueCaptionMessage:  Pushed [MSG+CC3+DAT: at 0, 1 byte: 44], 2 hi + 1 lo msgs queued"},
      {6, "Flush:  Flushed 1 CC3 msgs"},
      {6, "GetNextCaptionMessage:  Popped [MSG+CC1+DAT: at 0, 2 bytes: 4142], 0 hi + 1 lo msgs remain"},
      {6, "Flush:  Flushed 1 msgs"},
      {7, "GetNextCaptionMessage:  Queue empty, returning null message"},
  };
  std::vector<ZUKDebugCapture::Message> messages;
  for (const ZUKDebugCapture::Message& m : capture.Messages())
    if (m.group == ZUK_DebugUnit_CC608MsgQueue) messages.push_back(m);
  // ASSERT, because the loop runs over the captured messages and would index past the end of
  // expected if there were more of them.
  ASSERT_EQ(sizeof expected / sizeof expected[0], messages.size());
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(expected[i].severity, messages[i].severity) << i;
    EXPECT_EQ(expected[i].text, messages[i].text) << i;
    EXPECT_EQ("libzukcc/src/kdr7caption608messagequeue", messages[i].file) << i;
  }
}

// The highest depth is read without the queue's lock while another thread queues and takes.
TEST(Caption608MessageQueue, HighestDepthReadWhileAnotherThreadQueues) {
  CKDR7Caption608MessageQueue queue;
  std::atomic<bool> done(false);
  std::thread writer([&queue, &done] {
    // The rounds queue 3 to 7 messages and then drain them all, so the depth peaks at 7, first in
    // round 4.
    for (int round = 0; round < 200; ++round) {
      for (int i = 0; i < 3 + round % 5; ++i) queue.EnqueueCaptionMessage(Make(KDR7_CC608_CC1));
      while (queue.GetNextCaptionMessage().Get()) {
      }
    }
    done = true;
  });
  uint64_t last = 0;
  while (!done) {
    // The checks in this loop must not return early: destroying the writer thread before it is
    // joined would call std::terminate.
    const uint64_t depth = queue.GetHighestQueueDepth();
    EXPECT_GE(depth, last);  // it only grows
    EXPECT_LE(depth, 7u);
    last = depth;
  }
  writer.join();
  // Exact values are checked only after the join, as the loop above may end before it has seen the
  // peak.
  EXPECT_EQ(7u, queue.GetHighestQueueDepth());
  EXPECT_EQ(queue.GetEnqueueMessageTally(), queue.GetDequeueMessageTally());
}

TEST(Caption608MessageQueue, DepthLimitDropsTheOldestAndCountsThem) {
  CKDR7Caption608MessageQueue queue;
  EXPECT_FALSE(queue.SetMaximumDepth(0));
  ASSERT_TRUE(queue.SetMaximumDepth(3));
  CKDR7Caption608MessagePtr m[5];
  for (int i = 0; i < 5; ++i) {
    m[i] = Make(KDR7_CC608_CC1, std::string(1, char('a' + i)));
    // A push into a full FIFO still succeeds: d pushes out a, and e pushes out b, which leaves c,
    // d and e and a drop tally of 2.
    ASSERT_TRUE(queue.EnqueueCaptionMessage(m[i]));
  }
  queue.EnqueueCaptionMessage(Make(KDR7_CC608_Text1));  // the other FIFO has room of its own
  EXPECT_EQ(2u, queue.GetDropTally());
  // The limit of 3 applies to each FIFO, so 3 captions and 1 text stay queued.
  EXPECT_EQ(4u, queue.GetQueuedMessageCount());
  for (int i = 2; i < 5; ++i) EXPECT_EQ(m[i].Get(), queue.GetNextCaptionMessage().Get());
}

}  // namespace
