// CEA-608 encoder: the exact byte pairs of captions, centring, long text, delays, priority,
// flushing, line-21 output, and the encoder -> decoder round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kdr7captiondecodechannel608.h"
#include "kdr7captionencoder608.h"
#include "kdr7line21captioner.h"
#include "kdr7lineconvert.h"

namespace {

// Pairs as transmitted, with odd parity in bit 7, unlike the bytes NextMessage returns.
typedef std::vector<std::pair<uint8_t, uint8_t>> Pairs;

class Encoder : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CKDR7CaptionEncoder608::Create(enc)); }
  // Every pair the field sends until it goes quiet (at most `limit`).
  Pairs Drain(KDR7Line21Field field, size_t limit = 1000) {
    // Stops at the first call that returns false. A delay in progress returns false too, so a
    // result of 0 pairs doesn't prove that the queue is empty.
    Pairs out;
    uint8_t b1 = 0, b2 = 0;
    while (out.size() < limit && enc->GetNextTransmitCaptionBytes(field, b1, b2)) out.push_back({b1, b2});
    return out;
  }
  // The bytes of the next queued message of the field.
  std::vector<uint8_t> NextMessage(KDR7Line21Field field) {
    std::vector<uint8_t> bytes;
    // Takes the whole message off the queue, bypassing the transmit path. Its bytes have no parity
    // yet: RCL reads 0x14 here and 0x94 in Drain. With nothing queued the result is an empty
    // vector.
    CKDR7Caption608MessagePtr m = enc->GetNextCaptionMessage(field);
    if (!m.Get()) return bytes;
    while (!m->IsPastEnd()) bytes.push_back(m->ReadNext());
    return bytes;
  }
  CKDR7CaptionEncoder608Ptr enc;
};

// Takes ints so that character literals and hex values can be mixed in one list without narrowing
// errors.
std::vector<uint8_t> V(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(uint8_t(v));
  return out;
}

TEST_F(Encoder, LabelsNumberEachEncoder) {
  const std::string label = enc->GetLogLabel();
  ASSERT_EQ(0u, label.find("CaptionEncoder608-"));
  CKDR7CaptionEncoder608Ptr second;
  ASSERT_TRUE(CKDR7CaptionEncoder608::Create(second));
  // The prefix is 18 characters long, so substr(18) is the number. It is compared relative to the
  // first encoder, because earlier tests in the same process have used up numbers as well.
  EXPECT_EQ("CaptionEncoder608-" + std::to_string(std::stoul(label.substr(18)) + 1), second->GetLogLabel());
}

TEST_F(Encoder, NothingQueuedSendsNullPairs) {
  uint8_t b1 = 0, b2 = 0;
  EXPECT_FALSE(enc->GetNextTransmitCaptionBytes(KDR7_CC608_Field1, b1, b2));
  // 0x80 is a zero byte with its odd parity bit set, the line-21 null. The outputs are filled in
  // even though the call returns false.
  EXPECT_EQ(0x80, b1);
  EXPECT_EQ(0x80, b2);
  CaptionData data;
  EXPECT_FALSE(enc->GetNextCaptionData(data));
  EXPECT_EQ(0x80, data.f1Byte1);
  EXPECT_EQ(0x80, data.f2Byte2);
  EXPECT_EQ(0x80, data.f3024Byte1);
  EXPECT_FALSE(enc->GetNextTransmitCaptionBytes(KDR7_CC608_Field_Invalid, b1, b2));
}

TEST_F(Encoder, PopOnCaptionExactPairs) {
  ASSERT_TRUE(enc->EnqueuePopOnMessage("HELLO", KDR7_CC608_CC1, 15, 1));
  // Parity sets bit 7 where a byte has an even number of ones: 0x14 has two and becomes 0x94, 'H'
  // 0x48 becomes 0xC8, 'E' 0x45 has three and stays. The order is load caption, preamble for row
  // 15, text padded to a whole pair, erase the displayed caption, swap. Control pairs go out
  // twice, text pairs once.
  EXPECT_EQ(Pairs({{0x94, 0x20},
                   {0x94, 0x20},
                   {0x94, 0x70},
                   {0x94, 0x70},
                   {0xC8, 0x45},
                   {0x4C, 0x4C},
                   {0x4F, 0x80},
                   {0x94, 0x2C},
                   {0x94, 0x2C},
                   {0x94, 0x2F},
                   {0x94, 0x2F}}),
            Drain(KDR7_CC608_Field1));
  // CC3 travels on field 2 with its own codes.
  ASSERT_TRUE(enc->EnqueuePopOnMessage("HI", KDR7_CC608_CC3, 1, 1));
  EXPECT_EQ(0u, enc->GetQueuedMessageCount(KDR7_CC608_Field1));
  // Field 2 changes the first byte of the control codes from 0x14 to 0x15, but the preamble for
  // row 1 remains 0x11 0x50, as it would be for CC1.
  EXPECT_EQ(
      V({0x15, 0x20, 0x15, 0x20, 0x11, 0x50, 0x11, 0x50, 'H', 'I', 0x15, 0x2C, 0x15, 0x2C, 0x15, 0x2F, 0x15, 0x2F}),
      NextMessage(KDR7_CC608_Field2));
}

TEST_F(Encoder, PopOnCentringAndRows) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<uint8_t> pacs;  // the first byte pair of every PAC, in order
  };
  // Row 0 and column 0 ask for centring. "HELLO" gives (32 - 5) / 2 = 13, and the 12 cells before
  // it are an indent of 12, so 0x50 + 6 = 0x56. "A" gives column 15, 14 cells, so indent 12 plus a
  // tab of 2. Blocks of one, two and four rows start at rows 7, 6 and 5. The empty second row of
  // "A\n" counts for the position but gets no preamble.
  const Case cases[] = {
      {"one row centred", "HELLO", V({0x16, 0x56})},               // row 7, column 13
      {"trailing line feed adds a row", "A\n", V({0x15, 0x76})},   // row 6, column 15 (+TO2)
      {"two rows", "HELLO\nWORLD!", V({0x15, 0x76, 0x16, 0x56})},  // rows 6 and 7
      {"fifth row ignored", "a\nb\nc\nd\ne", V({0x15, 0x56, 0x15, 0x76, 0x16, 0x56, 0x16, 0x76})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(enc->EnqueuePopOnMessage(c.text, KDR7_CC608_CC1, 0, 0));
    const std::vector<uint8_t> bytes = NextMessage(KDR7_CC608_Field1);
    std::vector<uint8_t> pacs;
    // Steps over two pairs at a time, the length of a doubled code. Text of any even length may
    // shift the alignment by one pair, but each doubled preamble is still met exactly once. Tab
    // offsets have a second byte below 0x40 and are not collected.
    for (size_t i = 0; i + 1 < bytes.size(); i += 4)
      if (bytes[i] >= 0x10 && bytes[i] <= 0x17 && bytes[i + 1] >= 0x40) {
        pacs.push_back(bytes[i]);
        pacs.push_back(bytes[i + 1]);
      }
    EXPECT_EQ(c.pacs, pacs);
  }
  // A single line feed: two empty rows, the displayed caption is cleared.
  ASSERT_TRUE(enc->EnqueuePopOnMessage("\n", KDR7_CC608_CC1, 0, 0));
  // No preamble appears because neither row has text; what remains is load, erase and swap.
  EXPECT_EQ(V({0x14, 0x20, 0x14, 0x20, 0x14, 0x2C, 0x14, 0x2C, 0x14, 0x2F, 0x14, 0x2F}),
            NextMessage(KDR7_CC608_Field1));
}

TEST_F(Encoder, TwoByteCodesArePaddedAndDoubled) {
  ASSERT_TRUE(enc->EnqueuePopOnMessage(std::string("abc\x11\x37", 5), KDR7_CC608_CC1, 2, 1));
  const std::vector<uint8_t> bytes = NextMessage(KDR7_CC608_Field1);
  // Three letters leave half a pair, so 0x80 fills it and the two-byte code starts on a pair
  // boundary. The code is then sent twice, like a control pair.
  const std::vector<uint8_t> row = V({0x61, 0x62, 0x63, 0x80, 0x11, 0x37, 0x11, 0x37});
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), row.begin(), row.end()), bytes.end());
  // Malformed text and rows wider than the screen are refused, nothing queued.
  EXPECT_FALSE(enc->EnqueuePopOnMessage(std::string("ab\x11", 3), KDR7_CC608_CC1, 1, 1));
  // The screen has 32 columns, so 33 characters are refused and 32 at column 1 just fit.
  EXPECT_FALSE(enc->EnqueuePopOnMessage(std::string(33, 'w'), KDR7_CC608_CC1, 1, 1));
  EXPECT_TRUE(enc->EnqueuePopOnMessage(std::string(32, 'w'), KDR7_CC608_CC1, 1, 1));
  EXPECT_FALSE(enc->EnqueuePopOnMessage("x", KDR7_CC608_Text1, 1, 1));
  EXPECT_FALSE(enc->EnqueuePopOnMessage("", KDR7_CC608_CC1, 1, 1));
  // Counts the 32-character caption alone: the first message was taken off by NextMessage and the
  // refused calls left nothing behind.
  EXPECT_EQ(1u, enc->GetQueuedMessageCount(KDR7_CC608_Field1));
}

TEST_F(Encoder, PenCommands) {
  KDR7Line21Attributes green;
  green.SetFGColor(KDR7_CC608_Green);
  CKDR7Caption608MessagePtr m;
  CKDR7Caption608Message::Create(m, KDR7_CC608_CC1);
  ASSERT_TRUE(enc->InsertPACAndPenModeCommands(KDR7_CC608_CC1, 1, 5, green, m));
  std::vector<uint8_t> bytes;
  while (!m->IsPastEnd()) bytes.push_back(m->ReadNext());
  // A colour preamble carries no indent and starts at column 1. Reaching column 5 takes four more
  // cells, and a tab offset moves three at most, hence 0x17 0x23 followed by 0x17 0x21, each
  // doubled.
  EXPECT_EQ(V({0x11, 0x42, 0x11, 0x42, 0x17, 0x23, 0x17, 0x23, 0x17, 0x21, 0x17, 0x21}), bytes);

  KDR7Line21Attributes blackItalic;
  blackItalic.SetFGColor(KDR7_CC608_Black);
  blackItalic.SetItalic();
  // Black is not among the preamble or mid-row colours. The preamble falls back to plain white,
  // 0x40 on row 1, and loses the italics too, while the mid-row call returns 0 for no command.
  EXPECT_EQ(0x1940, enc->GetColorPACCommand(KDR7_CC608_CC2, 1, blackItalic));
  EXPECT_EQ(0, enc->GetMidRowCommand(KDR7_CC608_CC2, blackItalic));

  KDR7Line21Attributes whiteItalicUnder;
  whiteItalicUnder.SetItalic();
  whiteItalicUnder.SetUnderline();
  // Row 14 has base 0x40; italics add 0x0E and underline adds 1, giving 0x4F.
  EXPECT_EQ(0x144F, enc->GetColorPACCommand(KDR7_CC608_CC1, 14, whiteItalicUnder));
  // CC4 gets 0x19, the same first byte CC2 would have: mid-row codes carry the channel bit but not
  // the field.
  EXPECT_EQ(0x192F, enc->GetMidRowCommand(KDR7_CC608_CC4, whiteItalicUnder));
  // Starts at a value neither call should return, so the checks show that tab is written each
  // time, also when the result is 0.
  uint16_t tab = 9;
  // Row 99 is clamped to 15. Column 31 has 30 cells before it: an indent of 28, which is 0x70 + 14
  // = 0x7E, and a remaining tab of 2.
  EXPECT_EQ(0x1C7E, enc->GetWhitePACCommand(KDR7_CC608_CC2, 99, 31, KDR7Line21Attributes(), tab));  // row 15
  EXPECT_EQ(2, tab);
  // Row 0 and column 0 are raised to 1 here; centring is not done at this level.
  EXPECT_EQ(0x1150, enc->GetWhitePACCommand(KDR7_CC608_CC1, 0, 0, KDR7Line21Attributes(), tab));
  EXPECT_EQ(0, tab);
}

TEST_F(Encoder, LongTextIsSplitAcrossMessages) {
  std::string text;
  // A repeating alphabet rather than one letter, so that characters lost, doubled or swapped at
  // the split change the joined text.
  for (int i = 0; i < 300; ++i) text += char('A' + i % 26);
  for (bool restart : {true, false}) {
    SCOPED_TRACE(restart);
    ASSERT_TRUE(enc->EnqueueTextMessage(text, restart, KDR7_CC608_Text1));
    ASSERT_EQ(2u, enc->GetQueuedMessageCount(KDR7_CC608_Field1));
    const std::vector<uint8_t> first = NextMessage(KDR7_CC608_Field1);
    const std::vector<uint8_t> second = NextMessage(KDR7_CC608_Field1);
    ASSERT_EQ(256u, first.size());
    // A restart sends one doubled code, 4 bytes. Continuing sends resume and carriage return, both
    // doubled, 8 bytes. The header counts towards the 256-byte message.
    const size_t header = restart ? 4 : 8;
    EXPECT_EQ(restart ? V({0x14, 0x2A, 0x14, 0x2A}) : V({0x14, 0x2B, 0x14, 0x2B, 0x14, 0x2D, 0x14, 0x2D}),
              std::vector<uint8_t>(first.begin(), first.begin() + header));
    EXPECT_EQ(V({0x14, 0x2B, 0x14, 0x2B}), std::vector<uint8_t>(second.begin(), second.begin() + 4));
    // With a restart the first message holds 252 characters, leaving 48 and a size of 52. Without
    // it, 248 fit, 52 are left and the size is 56. The second message needs its own 4-byte resume
    // code, since captions can be sent in between.
    EXPECT_EQ(4 + 300 - (256 - header), second.size());
    std::string back(first.begin() + header, first.end());
    back.append(second.begin() + 4, second.end());
    EXPECT_EQ(text, back);
  }
  // Exactly filling the first message queues it alone.
  ASSERT_TRUE(enc->EnqueueTextMessage(std::string(252, 'z'), true, KDR7_CC608_Text3));
  EXPECT_EQ(1u, enc->GetQueuedMessageCount(KDR7_CC608_Field2));
  EXPECT_EQ(0x15, NextMessage(KDR7_CC608_Field2)[0]);

  EXPECT_FALSE(enc->EnqueueTextMessage("x", true, KDR7_CC608_CC1));
  EXPECT_FALSE(enc->EnqueueTextMessage("line\nfeed", true, KDR7_CC608_Text1));
  EXPECT_FALSE(enc->EnqueueTextMessage("\x7F", true, KDR7_CC608_Text1));
  // Empty text succeeds but queues nothing, as the count below confirms, whereas an empty pop-on
  // caption is refused.
  EXPECT_TRUE(enc->EnqueueTextMessage("", true, KDR7_CC608_Text1));
  EXPECT_EQ(0u, enc->GetQueuedMessageCount(KDR7_CC608_Field1));
}

TEST_F(Encoder, DelaysHoldTheFieldAndCaptionsOvertakeLowPriority) {
  ASSERT_TRUE(enc->EnqueueDelay(3, KDR7_CC608_CC1));
  ASSERT_TRUE(enc->EnqueuePopOnMessage("HELLO", KDR7_CC608_CC1, 15, 1));
  uint8_t b1 = 0, b2 = 0;
  // Each call uses up one frame of the delay, returning false with null pairs. The fourth call
  // gets the caption's first pair.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(enc->GetNextTransmitCaptionBytes(KDR7_CC608_Field1, b1, b2));
    EXPECT_EQ(0x80, b1);
  }
  EXPECT_TRUE(enc->GetNextTransmitCaptionBytes(KDR7_CC608_Field1, b1, b2));
  EXPECT_EQ(0x94, b1);
  EXPECT_EQ(0x20, b2);
  // The caption has sent one pair by now; passing true discards the rest of it so that the next
  // part starts with nothing in progress.
  enc->Flush(KDR7_CC608_Field1, true);

  // A delay on a text channel waits like any low-priority message: a caption queued later goes first.
  ASSERT_TRUE(enc->EnqueueDelay(5, KDR7_CC608_Text1));
  ASSERT_TRUE(enc->EnqueueCaptionData(CaptionData(0x94, 0x2C)));
  EXPECT_TRUE(enc->GetNextTransmitCaptionBytes(KDR7_CC608_Field1, b1, b2));
  EXPECT_EQ(0x2C, b2);
  // The first call inside Drain starts the delay and uses one of its 5 frames. It returns false,
  // so Drain stops there and 4 frames remain.
  EXPECT_EQ(0u, Drain(KDR7_CC608_Field1).size());
  size_t bytes = 0, messages = 0;
  enc->GetQueueInfoForChannel(KDR7_CC608_Text1, bytes, messages);
  // A delay is stored as one byte per frame. A message already being sent counts in the bytes but
  // not in the number of messages.
  EXPECT_EQ(4u, bytes);  // the delay in progress, 4 frames left
  EXPECT_EQ(0u, messages);

  ASSERT_TRUE(enc->EnqueueDelay(300, KDR7_CC608_CC3));
  // At one byte per frame, 300 frames exceed the 256 bytes of a message, so the delay is split
  // into two. The byte total stays 300 because a delay has no header.
  EXPECT_EQ(2u, enc->GetQueuedMessageCount(KDR7_CC608_Field2));
  uint64_t inBytes = 0, inMessages = 0, outBytes = 0, outMessages = 0;
  enc->GetQueueStatsForChannel(KDR7_CC608_CC3, inBytes, inMessages, outBytes, outMessages);
  EXPECT_EQ(300u, inBytes);
  EXPECT_EQ(2u, inMessages);
  // A delay of zero frames is accepted as nothing to do, not treated as an error.
  EXPECT_TRUE(enc->EnqueueDelay(0, KDR7_CC608_CC1));
  EXPECT_FALSE(enc->EnqueueDelay(0xFFFFFFFF, KDR7_CC608_CC1));  // more than the queue can hold
  EXPECT_FALSE(enc->EnqueueDelay(5, KDR7_CC608_ChannelInvalid));
}

TEST_F(Encoder, ErasesGoToTheirField) {
  ASSERT_TRUE(enc->Erase(KDR7_CC608_CC4));
  // 0x1D combines the field 2 code 0x15 with the channel bit 0x08.
  EXPECT_EQ(V({0x1D, 0x2C, 0x1D, 0x2C}), NextMessage(KDR7_CC608_Field2));
  ASSERT_TRUE(enc->Erase(KDR7_CC608_Text1));
  // Erasing Text1 yields the same bytes as erasing CC1 would, as both use the first channel of
  // field 1.
  EXPECT_EQ(V({0x14, 0x2C, 0x14, 0x2C}), NextMessage(KDR7_CC608_Field1));
}

TEST_F(Encoder, FlushLetsTheMessageInProgressFinishUnlessAsked) {
  for (bool inProgressToo : {false, true}) {
    ASSERT_TRUE(enc->EnqueuePopOnMessage("ONE", KDR7_CC608_CC1, 15, 1));
    ASSERT_TRUE(enc->EnqueuePopOnMessage("TWO", KDR7_CC608_CC1, 15, 1));
    uint8_t b1 = 0, b2 = 0;
    enc->GetNextTransmitCaptionBytes(KDR7_CC608_Field1, b1, b2);
    enc->Flush(KDR7_CC608_Field1, inProgressToo);
    EXPECT_EQ(0u, enc->GetQueuedMessageCount(KDR7_CC608_Field1));
    // A three-letter caption is 10 pairs: 2 load, 2 preamble, 2 text, 2 erase, 2 swap. One was
    // sent before the flush, so 9 are left when the message may finish. "TWO" is dropped either
    // way.
    EXPECT_EQ(inProgressToo ? 0u : 9u, Drain(KDR7_CC608_Field1).size());
  }
  ASSERT_TRUE(enc->EnqueuePopOnMessage("A", KDR7_CC608_CC1, 15, 1));
  ASSERT_TRUE(enc->EnqueuePopOnMessage("B", KDR7_CC608_CC2, 15, 1));
  uint8_t b1 = 0, b2 = 0;
  // Puts CC1's caption in progress, so the flush that follows has to remove a half-sent message as
  // well as pick out one channel from the shared field queue.
  enc->GetNextTransmitCaptionBytes(KDR7_CC608_Field1, b1, b2);
  enc->FlushChannel(KDR7_CC608_CC1, true);
  const Pairs rest = Drain(KDR7_CC608_Field1);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(0x1C, rest[0].first & 0x7F);  // only CC2's caption is left
}

TEST_F(Encoder, RollUpRefusals) {
  EXPECT_FALSE(enc->EnqueueRollUpMessage("a\nb", KDR7_CC608_CapModeRollUp2, KDR7_CC608_CC1, 15, 1));
  EXPECT_FALSE(enc->EnqueueRollUpMessage("ab", KDR7_CC608_CapModePopOn, KDR7_CC608_CC1, 15, 1));
  EXPECT_FALSE(enc->EnqueueRollUpMessage("ab", KDR7_CC608_CapModeRollUp3, KDR7_CC608_Text1, 15, 1));
  // The refusals above cover a line feed, a mode that isn't roll-up and a text channel. The
  // accepted message selects four rows with 0x27, then sends a carriage return, a preamble and the
  // text; it needs no swap because roll-up text is displayed as it arrives.
  ASSERT_TRUE(enc->EnqueueRollUpMessage("ab", KDR7_CC608_CapModeRollUp4, KDR7_CC608_CC2, 15, 1));
  EXPECT_EQ(V({0x1C, 0x27, 0x1C, 0x27, 0x1C, 0x2D, 0x1C, 0x2D, 0x1C, 0x70, 0x1C, 0x70, 'a', 'b'}),
            NextMessage(KDR7_CC608_Field1));
}

TEST_F(Encoder, Line21OutputIntoAFrameBuffer) {
  // Three lines of 720 pixels at 2 bytes each, plus 16 guard bytes. The 0x33 fill makes a write
  // outside the intended line visible.
  std::vector<uint8_t> frame(3 * 1440 + 16, 0x33);
  EXPECT_FALSE(
      enc->EncodeNextCaptionBytesIntoLine21(nullptr, KDR7_FBF_8BIT_YCBCR, KDR7_FORMAT_525_5994, KDR7_CC608_Field1));
  EXPECT_FALSE(enc->EncodeNextCaptionBytesIntoLine21(frame.data(), KDR7_FBF_8BIT_YCBCR, KDR7_FORMAT_1080i_5994,
                                                     KDR7_CC608_Field1));
  EXPECT_FALSE(
      enc->EncodeNextCaptionBytesIntoLine21(frame.data(), KDR7_FBF_ARGB, KDR7_FORMAT_525_5994, KDR7_CC608_Field1));
  EXPECT_FALSE(enc->EncodeNextCaptionBytesIntoLine21(frame.data(), KDR7_FBF_8BIT_YCBCR, KDR7_FORMAT_525_5994,
                                                     KDR7_CC608_Field_Invalid));
  // Checked after all four refusals together: a null buffer, a raster that isn't 525-line, an
  // unsupported pixel format and an invalid field must leave the buffer untouched.
  for (uint8_t b : frame) ASSERT_EQ(0x33, b);

  ASSERT_TRUE(enc->EnqueuePopOnMessage("HI", KDR7_CC608_CC3, 15, 1));
  ASSERT_TRUE(enc->EncodeNextCaptionBytesIntoLine21(frame.data(), KDR7_FBF_8BIT_YCBCR, KDR7_FORMAT_525_5994,
                                                    KDR7_CC608_Field2));
  // Field 2 goes to the third line of the buffer, so the first two lines and the guard bytes must
  // keep their fill.
  for (size_t i = 0; i < 2 * 1440; ++i) ASSERT_EQ(0x33, frame[i]) << i;
  for (size_t i = 3 * 1440; i < frame.size(); ++i) ASSERT_EQ(0x33, frame[i]) << i;
  uint8_t b1 = 0, b2 = 0;
  ASSERT_TRUE(CKDR7Line21Captioner::DecodeLine(frame.data() + 2 * 1440, b1, b2));
  // Just the first pair of the caption is encoded per call. The decoded bytes still include
  // parity; 0x15 has three ones and 0x20 has one, so both look the same without it.
  EXPECT_EQ(0x15, b1);
  EXPECT_EQ(0x20, b2);
}

TEST_F(Encoder, Line21OutputIntoA10BitFrameBuffer) {
  // 10-bit 4:2:2 packs 6 pixels into four 32-bit words, so 720 pixels take 480 words. There are
  // three lines and four guard words.
  std::vector<uint32_t> frame(3 * 480 + 4, 0xDEADBEEF);
  ASSERT_TRUE(enc->EnqueueCaptionData(CaptionData(0xC8, 0x45)));
  ASSERT_TRUE(enc->EncodeNextCaptionBytesIntoLine21(frame.data(), KDR7_FBF_10BIT_YCBCR, KDR7_FORMAT_525_5994,
                                                    KDR7_CC608_Field1));
  // Field 1 uses the second line, one above that of field 2 in the 8-bit test.
  for (size_t i = 0; i < 480; ++i) ASSERT_EQ(0xDEADBEEFu, frame[i]);
  for (size_t i = 2 * 480; i < frame.size(); ++i) ASSERT_EQ(0xDEADBEEFu, frame[i]);
  std::vector<uint8_t> line(1440);
  // DecodeLine gets 8-bit samples, as in the test above, so the line is converted first.
  ASSERT_TRUE(ConvertLine_v210_to_2vuy(frame.data() + 480, line.data(), 720));
  uint8_t b1 = 0, b2 = 0;
  ASSERT_TRUE(CKDR7Line21Captioner::DecodeLine(line.data(), b1, b2));
  EXPECT_EQ(0xC8, b1);
  EXPECT_EQ(0x45, b2);
}

TEST_F(Encoder, CaptionsQueuedOnOneThreadWhileAnotherTransmits) {
  const int kCaptions = 200;
  std::thread producer([this] {
    // Each CaptionData holds a single pair and becomes one message, which lets the sender compare
    // pairs sent with captions queued.
    for (int i = 0; i < kCaptions; ++i) enc->EnqueueCaptionData(CaptionData(0x94, uint8_t(0x20 + i % 16)));
  });
  int sent = 0;
  uint8_t b1 = 0, b2 = 0;
  // A false return just means the producer has not caught up, so polling goes on. The limit on
  // spins turns a lost caption into a failed count instead of an endless loop.
  for (int spins = 0; sent < kCaptions && spins < 10000000; ++spins)
    if (enc->GetNextTransmitCaptionBytes(KDR7_CC608_Field1, b1, b2)) ++sent;
  // Join comes before the checks, as leaving the test with a joinable thread would terminate the
  // program.
  producer.join();
  EXPECT_EQ(kCaptions, sent);
  EXPECT_EQ(uint64_t(kCaptions), enc->GetDequeueMessageTally());
}

//---------------------------------------------------------------------------------------------
// Encoder -> decoder

class RoundTrip : public Encoder {
 protected:
  // Replaces the base SetUp for the test runner, so it has to call it itself; otherwise enc would
  // not be created.
  void SetUp() override {
    Encoder::SetUp();
    ASSERT_TRUE(CKDR7CaptionDecodeChannel608::Create(dec));
  }
  // Feeds what the field sends to the decoder as a receiver would: parity checked and
  // stripped, the repeated copy of a control pair skipped.
  void Play(KDR7Line21Field field) {
    std::pair<uint8_t, uint8_t> lastControl{0, 0};
    for (const auto& p : Drain(field)) {
      std::string error;
      ASSERT_TRUE(Check608Parity(p.first, p.second, error)) << error;
      const uint8_t b1 = p.first & 0x7F, b2 = p.second & 0x7F;
      // The repeat rule applies to control pairs alone. Two equal text pairs, such as "LL" twice,
      // are real text and both go through.
      const bool control = b1 >= 0x10 && b1 <= 0x1F;
      if (control && std::make_pair(b1, b2) == lastControl) {
        // Forgetting the pair after one skip means a third identical copy counts as a new command.
        // {0, 0} can't match a control pair, whose first byte is at least 0x10.
        lastControl = {0, 0};
        continue;
      }
      // Text or nulls between two equal control pairs also end the match, so the second one is
      // carried out again.
      lastControl = control ? std::make_pair(b1, b2) : std::make_pair(uint8_t(0), uint8_t(0));
      dec->Parse608Data(b1, b2, error);
    }
  }
  std::string Row(uint16_t row) {
    std::string text;
    for (uint16_t c = 1; c <= 32; ++c) text += dec->GetOnAirCharacter(row, c);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  CKDR7CaptionDecodeChannel608Ptr dec;
};

TEST_F(RoundTrip, PopOnTextLandsAtItsRowAndColumn) {
  ASSERT_TRUE(enc->EnqueuePopOnMessage("HELLO\nWORLD", KDR7_CC608_CC1, 0, 0));
  Play(KDR7_CC608_Field1);
  EXPECT_EQ(std::string(12, ' ') + "HELLO", Row(6));  // (32 - 5) / 2 = column 13
  EXPECT_EQ(std::string(12, ' ') + "WORLD", Row(7));

  KDR7Line21Attributes green;
  green.SetFGColor(KDR7_CC608_Green);
  ASSERT_TRUE(enc->EnqueuePopOnMessage("go", KDR7_CC608_CC1, 3, 7, green));
  Play(KDR7_CC608_Field1);
  EXPECT_EQ("", Row(6));  // the new caption replaced the old
  EXPECT_EQ("      go", Row(3));
  KDR7Line21Attributes attributes;
  // This overload also fills in the attributes, read at the column where the text starts. It shows
  // that the green survived the preamble and the tab offsets.
  dec->GetOnAirCharacter(3, 7, attributes);
  EXPECT_EQ(KDR7_CC608_Green, attributes.GetFGColor());

  // Every indent and tab-offset combination puts the text where it was asked.
  for (uint16_t column = 1; column <= 30; ++column) {
    ASSERT_TRUE(enc->EnqueuePopOnMessage("xyz", KDR7_CC608_CC1, 10, column));
    Play(KDR7_CC608_Field1);
    EXPECT_EQ(std::string(column - 1, ' ') + "xyz", Row(10)) << column;
  }
}

TEST_F(RoundTrip, PaintOnAndRollUpShowAsTheyArrive) {
  ASSERT_TRUE(enc->EnqueuePaintOnMessage("paint", true, KDR7_CC608_CC1, 2, 1));
  // The row is read right after playing, and nothing in either mode waits for a swap as pop-on
  // does.
  Play(KDR7_CC608_Field1);
  EXPECT_EQ("paint", Row(2));
  ASSERT_TRUE(enc->EnqueueRollUpMessage("rolling", KDR7_CC608_CapModeRollUp2, KDR7_CC608_CC1, 15, 1));
  Play(KDR7_CC608_Field1);
  EXPECT_EQ("rolling", Row(15));
}

}  // namespace
