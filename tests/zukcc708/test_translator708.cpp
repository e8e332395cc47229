// 608-to-708 translation: the translator channel's 708 commands per 608 event, character
// tables, the translator's channel tracking, duplicate suppression, packet capacity, and
// 608 pairs through the translator and the SMPTE 334 decoder back to 608 pairs and 708 blocks.
#include <gtest/gtest.h>

#include <tuple>

#include "kdr7captiondecoder708.h"
#include "kdr7captiondecodechannel608.h"
#include "kdr7captiontranslator608to708.h"
#include "kdr7captiontranslatorchannel608to708.h"
#include "kdr7smpteancdata.h"

namespace {
typedef std::vector<uint8_t> Bytes;
typedef std::pair<uint8_t, uint8_t> Pair;

// Plain 7-bit values with no parity bit, which is the form Parse608Data gets in the channel tests;
// Field1 adds the parity for the translator tests. PAC14 and PAC15 share the first byte 0x14, and
// only the second byte tells row 14 (0x50) from row 15 (0x70).
const Pair RCL{0x14, 0x20}, RU2{0x14, 0x25}, EOC{0x14, 0x2F}, EDM{0x14, 0x2C}, ENM{0x14, 0x2E}, CR{0x14, 0x2D},
    PAC15{0x14, 0x70}, PAC14{0x14, 0x50}, DER{0x14, 0x24};

// Empties the channel's queue, so a later call sees only what was queued in between. Tests also
// call it and drop the result to discard set-up blocks. Each returned block keeps its service
// block header.
std::vector<Bytes> Drain(CKDR7CaptionTranslatorChannel608to708& channel) {
  std::vector<Bytes> blocks;
  // Room for the largest service block: a two-byte extended header and 31 data bytes.
  uint8_t block[33];
  while (size_t n = channel.GetNextServiceBlockFromQueue(block)) blocks.emplace_back(block, block + n);
  return blocks;
}

// Drives one channel directly, without the translator in front of it. Service number 1 fixes the
// header byte of each expected block: 1 << 5 gives 0x20, plus the data size, so a one-character
// block starts with 0x21.
class Channel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CKDR7CaptionTranslatorChannel608to708::Create(ch));
    ch->SetChannel(KDR7_CC608_CC1);
    ch->Set708ServiceNumber(1);
    // A new channel has translation off, and then blocks are built but not queued, so without this
    // line Drain would find nothing.
    ch->Set708TranslateEnable(true);
  }
  void Feed(std::initializer_list<Pair> pairs) {
    for (const Pair& p : pairs) {
      std::string text;
      ch->Parse608Data(p.first, p.second, text);
    }
  }
  CKDR7CaptionTranslatorChannel608to708Ptr ch;
};

// Expected Define Window block for service 1: header 0x27 is 0x20 plus seven bytes, the command
// byte and six parameters. In p1, 0x20 is the visible bit, so 0x1B is a hidden window and 0x3B a
// shown one. In p2, 0x80 marks a relative anchor. The low four bits of p4 hold the row count less
// one, and p5 the column count less one, so 0x61 means two rows and 0x1F means 32 columns.
Bytes Define(uint8_t window, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4, uint8_t p5, uint8_t p6) {
  return {0x27, uint8_t(0x98 + window), p1, p2, p3, p4, p5, p6};
}
// Set Pen Attributes, Set Pen Color and Set Pen Location to row 0, column 0. They follow each new
// window definition in this order.
const Bytes kSPA = {0x23, 0x90, 0x05, 0x03}, kSPC = {0x24, 0x91, 0x3F, 0x00, 0x3F}, kSPL00 = {0x23, 0x92, 0x00, 0x00};
}  // namespace

TEST_F(Channel, FreshChannelState) {
  for (int w = 0; w < 8; ++w) {
    EXPECT_FALSE(ch->IsWindowDefined(w));
    EXPECT_EQ(1u, ch->GetWindowStatus(w).parms.rowCount);
    EXPECT_FALSE(ch->GetWindowStatus(w).parms.visible);
  }
  EXPECT_EQ(-1, ch->GetDisplayedPopOnWindow());
  // Starting from 1 makes window 0 the first one that pop-on captions use.
  EXPECT_EQ(1, ch->GetLastPopOnWindow());
  int w = 9;
  bool isNew = false;
  // The query changes state: the first call reports the window as new, and the same call repeated
  // returns the same window as no longer new.
  ASSERT_TRUE(ch->GetCurrentEditWindowID(&w, KDR7_CC608_CapModePopOn, &isNew));
  EXPECT_EQ(0, w);
  EXPECT_TRUE(isNew);
  ASSERT_TRUE(ch->GetCurrentEditWindowID(&w, KDR7_CC608_CapModePopOn, &isNew));
  EXPECT_EQ(0, w);
  EXPECT_FALSE(isNew);
  testing::internal::CaptureStdout();
  // 9 is no caption mode, so the call fails, sets the window to -1 and prints a message, which is
  // why stdout is captured first.
  EXPECT_FALSE(ch->GetCurrentEditWindowID(&w, KDR7Line21Mode(9), &isNew));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("can't find an edit window!"));
  EXPECT_EQ(-1, w);
}

TEST_F(Channel, PopOnCaptionsAlternateWindows) {
  Feed({RCL, PAC15, {'H', 'I'}, EOC});
  // Row 15 becomes anchor 70, as (15 - 1) * 5. The window is defined hidden, filled, and shown
  // only by the last block, Display Windows with mask 0x01 for window 0.
  const std::vector<Bytes> first = {Define(0, 0x1B, 70, 0, 0x00, 0x1F, 0x14), kSPA, kSPC, kSPL00,
                                    {0x21, 'H'}, {0x21, 'I'}, {0x22, 0x89, 0x01}};
  EXPECT_EQ(first, Drain(*ch));
  Feed({RCL, PAC15, {'O', 'K'}, EOC});
  // The second caption is built in window 1 while window 0 is still on screen. At EOC the old
  // window is deleted (mask 0x01) before the new one is displayed (mask 0x02).
  const std::vector<Bytes> second = {Define(1, 0x1B, 70, 0, 0x00, 0x1F, 0x14), kSPA, kSPC, kSPL00,
                                     {0x21, 'O'}, {0x21, 'K'}, {0x22, 0x8C, 0x01}, {0x22, 0x89, 0x02}};
  EXPECT_EQ(second, Drain(*ch));
  EXPECT_EQ(1, ch->GetDisplayedPopOnWindow());
}

TEST_F(Channel, RollUpAndPaintOn) {
  Feed({RU2});
  // Roll-up windows are visible from the start. Before any row is given, the relative anchor is 0,
  // with two rows (0x61) for RU2.
  const std::vector<Bytes> rollUp = {Define(0, 0x3B, 0x80, 0, 0x61, 0x1F, 0x10), kSPA, kSPC,
                                     {0x23, 0x92, 0x00, 0x00}};
  auto blocks = Drain(*ch);
  ASSERT_EQ(4u, blocks.size());
  EXPECT_EQ(rollUp[0], blocks[0]);
  Feed({PAC15});
  blocks = Drain(*ch);
  ASSERT_EQ(4u, blocks.size());
  // The row code defines the same window again, now with relative anchor 99, instead of moving it.
  EXPECT_EQ(Define(0, 0x3B, 0x80 | 99, 0, 0x61, 0x1F, 0x10), blocks[0]);
  EXPECT_EQ((Bytes{0x23, 0x92, 0x01, 0x00}), blocks[3]);  // row 15 is the window's second row
  // The zero second byte yields no character block, so the four blocks are the letter, the
  // carriage return and two more that are only counted.
  Feed({{'A', 0x00}, CR});
  blocks = Drain(*ch);
  ASSERT_EQ(4u, blocks.size());
  EXPECT_EQ((Bytes{0x21, 'A'}), blocks[0]);
  EXPECT_EQ((Bytes{0x21, 0x0D}), blocks[1]);

  // Paint-on gets its own channel so that no roll-up window or mode carries over from the steps
  // above.
  CKDR7CaptionTranslatorChannel608to708Ptr paint;
  ASSERT_TRUE(CKDR7CaptionTranslatorChannel608to708::Create(paint));
  paint->Set708ServiceNumber(1);
  paint->Set708TranslateEnable(true);
  std::string text;
  paint->Parse608Data(0x14, 0x29, text);  // Resume Direct Captioning
  paint->Parse608Data(0x14, 0x50, text);  // row 14
  const auto painted = Drain(*paint);
  ASSERT_EQ(4u, painted.size());
  // Row 14 gives (14 - 1) * 5 = 65. The visible bit is set because paint-on has no EOC to show the
  // window later.
  EXPECT_EQ(Define(0, 0x3B, 65, 0, 0x00, 0x1F, 0x14), painted[0]);  // visible, anchor 65
}

TEST_F(Channel, ErasesAndDeleteToEndOfRow) {
  Feed({ENM});
  // Mask 0xFF deletes all eight windows, even though none has been defined yet.
  EXPECT_EQ((std::vector<Bytes>{{0x22, 0x8C, 0xFF}}), Drain(*ch));
  Feed({EDM});
  // No pop-on window is on display here, so erasing the displayed memory queues nothing.
  EXPECT_TRUE(Drain(*ch).empty());
  Feed({RCL, PAC15, {0x14, 0x7E}});  // indent to column 29
  Drain(*ch);
  // The letters take columns 29 and 30, leaving 31 and 32 to clear. That makes two transparent
  // spaces (0x10, 0x20), and as writing them moves the pen, a Set Pen Location follows.
  Feed({{'a', 'b'}, DER});
  const auto blocks = Drain(*ch);
  ASSERT_EQ(2u + 2u + 1u, blocks.size());
  EXPECT_EQ((Bytes{0x22, 0x10, 0x20}), blocks[2]);
  EXPECT_EQ((Bytes{0x22, 0x10, 0x20}), blocks[3]);
  EXPECT_EQ(0x92, blocks[4][1]);
}

TEST_F(Channel, CharactersAndSpecialCharacters) {
  Feed({RCL, PAC15});
  Drain(*ch);
  Feed({{0x41, 0x00}});
  EXPECT_EQ((std::vector<Bytes>{{0x21, 0x41}}), Drain(*ch));
  Feed({{0x7F, 0x2A}});
  // One pair can give two blocks of different length: 0x7F needs the 0x10 prefix and a second
  // byte, while 0x2A maps to the single byte 0xE1.
  EXPECT_EQ((std::vector<Bytes>{{0x22, 0x10, 0x30}, {0x21, 0xE1}}), Drain(*ch));
  // 0x19 is the second data channel's form of 0x11, and the channel accepts it and gives the same
  // note character 0x7F.
  Feed({{0x19, 0x37}});
  EXPECT_EQ((std::vector<Bytes>{{0x21, 0x7F}}), Drain(*ch));
  // An extended character replaces the plain one sent before it as a fallback, so a backspace
  // (0x08) removes the 'e' first.
  Feed({{'e', 0x00}, {0x12, 0x26}});
  EXPECT_EQ((std::vector<Bytes>{{0x21, 'e'}, {0x21, 0x08}, {0x22, 0x10, 0x31}}), Drain(*ch));
}

TEST(TranslatorTables, SpecialAndExtendedCharacters) {
  // Columns are the two 608 bytes, the 708 code and its second byte. The second byte is 0 unless
  // the code is the prefix 0x10. Pairs that are not special characters, such as 0x11 0x20 and 0x14
  // 0x30, give 0 in both outputs.
  const std::vector<std::tuple<uint8_t, uint8_t, uint8_t, uint8_t>> table = {
      {0x11, 0x30, 0xAE, 0}, {0x11, 0x31, 0xB0, 0}, {0x11, 0x34, 0x10, 0x39}, {0x12, 0x29, 0x10, 0x32}, {0x11, 0x37, 0x7F, 0}, {0x11, 0x39, 0x10, 0x20},
      {0x11, 0x3F, 0xFB, 0}, {0x12, 0x20, 0xC1, 0},    {0x12, 0x26, 0x10, 0x31}, {0x12, 0x2A, 0x10, 0x7D},
      {0x12, 0x3F, 0xBB, 0}, {0x13, 0x20, 0xC3, 0},    {0x13, 0x37, 0xA6, 0}, {0x13, 0x3F, 0x10, 0x7E},
      {0x19, 0x37, 0x7F, 0}, {0x1B, 0x34, 0xDF, 0},    {0x11, 0x20, 0x00, 0},    {0x14, 0x30, 0x00, 0}};
  for (auto [b1, b2, code, second] : table) {
    // Presetting 0xEE proves that both outputs are written even when the result is 0.
    uint8_t c = 0xEE, s = 0xEE;
    CKDR7CaptionTranslatorChannel608to708::Convert608SpecialCharacterTo708(b1, b2, c, s);
    EXPECT_EQ(code, c) << int(b1) << " " << int(b2);
    EXPECT_EQ(second, s) << int(b1) << " " << int(b2);
  }
  const std::vector<std::tuple<uint8_t, uint8_t, uint8_t>> basic = {
      {0x2A, 0xE1, 0}, {0x5C, 0xE9, 0}, {0x7E, 0xF1, 0}, {0x7F, 0x10, 0x30}, {0x41, 0x41, 0}};
  for (auto [c608, code, second] : basic) {
    uint8_t c = 0, s = 0xEE;
    CKDR7CaptionTranslatorChannel608to708::Convert608CharacterTo708(c608, c, s);
    EXPECT_EQ(code, c);
    EXPECT_EQ(second, s);
  }
}

TEST(TranslatorChannel, WindowRowOffsetAndPenLocation) {
  CKDR7CaptionTranslatorChannel608to708Ptr ch;
  ASSERT_TRUE(CKDR7CaptionTranslatorChannel608to708::Create(ch));
  std::string text;
  ch->Parse608Data(0x14, 0x25, text);  // roll-up 2: window 0 bottom-anchored
  ch->Parse608Data(0x14, 0x70, text);  // row 15 → anchor 99
  // Rows count from 0 here: row 15 is 14, and a two-row window ending there starts at 13. The pen
  // row inside it is then 14 - 13 = 1. This holds although translation was never enabled on this
  // channel, so window state does not depend on it.
  EXPECT_EQ(13, ch->GetWindowRowOffset(0));
  // 9 is outside the eight windows and gives offset 0.
  EXPECT_EQ(0, ch->GetWindowRowOffset(9));
  CC708PenLocation location;
  ch->GetCurrentPenLocation(location, 0);
  EXPECT_EQ(1, location.row);
  ch->GetCurrentPenLocation(location, 5);  // undefined window: the screen row
  EXPECT_EQ(14, location.row);
}

TEST(TranslatorChannel, ServiceNumbersAndEnable) {
  CKDR7CaptionTranslatorChannel608to708Ptr ch;
  ASSERT_TRUE(CKDR7CaptionTranslatorChannel608to708::Create(ch));
  // Service numbers fit in six bits, so 63 is the highest and 64 leaves the number at 0.
  ch->Set708ServiceNumber(64);
  EXPECT_EQ(0, ch->Get708ServiceNumber());
  EXPECT_TRUE(ch->QueueServiceBlock_CharacterData(7, 'A'));  // disabled: built, not queued
  EXPECT_TRUE(ch->GetQueue().IsEmpty());
  ch->Set708TranslateEnable(true);
  EXPECT_FALSE(ch->QueueServiceBlock_CharacterData(0, 'A'));
  ASSERT_TRUE(ch->QueueServiceBlock_CharacterData(7, 'A'));
  // The block takes its service from the call's argument, not from the channel's own number, which
  // is 0. Services above 6 put 7 in the header, (7 << 5) | 1 = 0xE1, and the real number in the
  // next byte.
  EXPECT_EQ((std::vector<Bytes>{{0xE1, 0x07, 'A'}}), Drain(*ch));
}

// ------------------------------------------------------------------ translator

namespace {
class Translator : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CKDR7CaptionTranslator608to708::Create(tr)); }
  static CaptionData Field1(Pair p) {
    CaptionData d;
    d.Clear();
    d.f1Present = true;
    d.f1Byte1 = Add608OddParity(p.first);
    d.f1Byte2 = Add608OddParity(p.second);
    return d;
  }
  CKDR7CaptionTranslator608to708Ptr tr;
};
}  // namespace

TEST_F(Translator, DuplicateControlCodesAreDroppedPerField) {
  // Resume Direct Captioning three times on field 1: decoded, dropped, decoded.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(tr->Translate608CCData(Field1({0x14, 0x29})));
  EXPECT_EQ(KDR7_CC608_CapModePaintOn, tr->GetChannel(KDR7_CC608_CC1).GetCaptionMode());
  // Erase Non-displayed Memory twice: one Delete Windows block.
  tr->GetChannel(KDR7_CC608_CC1).Reset();
  ASSERT_TRUE(tr->Translate608CCData(Field1(ENM)));
  ASSERT_TRUE(tr->Translate608CCData(Field1(ENM)));
  EXPECT_EQ(1u, Drain(tr->GetChannel(KDR7_CC608_CC1)).size());
  // The same code on field 2 right after field 1 is decoded on both fields (CC1 and CC3).
  CaptionData both = Field1(ENM);
  both.f2Present = true;
  // Field 2 uses 0x15 where field 1 uses 0x14 for the same command.
  both.f2Byte1 = Add608OddParity(0x15);
  both.f2Byte2 = Add608OddParity(0x2E);
  // A null pair separates the erases, and the next ENM on field 1 counts as a new command.
  ASSERT_TRUE(tr->Translate608CCData(Field1({0x80, 0x80})));
  ASSERT_TRUE(tr->Translate608CCData(both));
  EXPECT_EQ(1u, Drain(tr->GetChannel(KDR7_CC608_CC1)).size());
  EXPECT_EQ(1u, Drain(tr->GetChannel(KDR7_CC608_CC3)).size());
}

TEST_F(Translator, EraseOnATextChannelActsOnItsCaptionChannel) {
  ASSERT_TRUE(tr->Translate608CCData(Field1({0x14, 0x2A})));  // Text Restart: field 1 in Text1
  // Drops whatever the restart queued, so the final check on Text1 sees only the effect of the
  // erase.
  Drain(tr->GetChannel(KDR7_CC608_Text1));
  ASSERT_TRUE(tr->Translate608CCData(Field1(ENM)));
  EXPECT_EQ(1u, Drain(tr->GetChannel(KDR7_CC608_CC1)).size());
  EXPECT_TRUE(Drain(tr->GetChannel(KDR7_CC608_Text1)).empty());
}

TEST_F(Translator, CapacityPerRateLeavesTheRestQueued) {
  CKDR7CaptionTranslatorChannel608to708& cc1 = tr->GetChannel(KDR7_CC608_CC1);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(cc1.QueueServiceBlock_CharacterData(1, uint8_t('a' + i)));
  uint16_t* words = nullptr;
  size_t count = 0;
  ASSERT_TRUE(tr->CreateSMPTE334Anc(KDR7_FRAMERATE_5994, KDR7_CC608_Field1, words, count));
  const uint8_t* packet = nullptr;
  size_t size = 0;
  tr->GetCaptionChannelPacket(packet, size);
  // 18 bytes hold the packet header, one service block header, 14 characters ('a' to 'n') and two
  // zero bytes of fill. The single-character blocks are merged under one header.
  ASSERT_EQ(18u, size);
  // The mask removes the two sequence bits; the size code 9 counts byte pairs, so 9 * 2 = 18.
  EXPECT_EQ(0x09, packet[0] & 0x3F);
  EXPECT_EQ(0x20 | 14, packet[1]);
  EXPECT_EQ('a', packet[2]);
  EXPECT_EQ('n', packet[15]);
  EXPECT_EQ(0, packet[16]);
  EXPECT_EQ(0, packet[17]);
  // Depth is in bytes, and each queued block is a header and a character, so the 20 - 14 = 6
  // blocks left take 12 bytes.
  EXPECT_EQ(6u, cc1.GetQueue().GetCurrentDepth() / 2);
  EXPECT_GT(count, 0u);
  // An unknown frame rate fails and also sets the word count to 0.
  EXPECT_FALSE(tr->CreateSMPTE334Anc(KDR7FrameRate(11), KDR7_CC608_Field1, words, count));
  EXPECT_EQ(0u, count);
}

// An extended service (number above 6) takes a two-byte block header; its blocks
// fill the packet up to the same place as a standard service's.
TEST_F(Translator, ExtendedServiceFillsThePacket) {
  ASSERT_TRUE(tr->Set708ServiceNumber(KDR7_CC608_CC1, 10));
  CKDR7CaptionTranslatorChannel608to708& cc1 = tr->GetChannel(KDR7_CC608_CC1);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(cc1.QueueServiceBlock_CharacterData(10, uint8_t('a' + i)));
  uint16_t* words = nullptr;
  size_t count = 0;
  ASSERT_TRUE(tr->CreateSMPTE334Anc(KDR7_FRAMERATE_5994, KDR7_CC608_Field1, words, count));
  const uint8_t* packet = nullptr;
  size_t size = 0;
  tr->GetCaptionChannelPacket(packet, size);
  ASSERT_EQ(18u, size);
  // The extra header byte costs one character: 13 fit ('a' to 'm'), ending at the same byte 15,
  // and 7 blocks of three bytes remain queued.
  EXPECT_EQ(0xE0 | 13, packet[1]);
  EXPECT_EQ(10, packet[2]);
  EXPECT_EQ('a', packet[3]);
  EXPECT_EQ('m', packet[15]);
  EXPECT_EQ(0, packet[16]);
  EXPECT_EQ(0, packet[17]);
  EXPECT_EQ(7u, cc1.GetQueue().GetCurrentDepth() / 3);
}

TEST_F(Translator, SettingsRefuseOutOfRangeChannels) {
  EXPECT_FALSE(tr->SetDisplayChannel(KDR7_CC608_XDS));
  EXPECT_FALSE(tr->Set708ServiceNumber(KDR7_CC608_XDS, 1));
  EXPECT_EQ(0, tr->Get708ServiceNumber(KDR7_CC608_XDS));
  EXPECT_EQ(5, tr->Get708ServiceNumber(KDR7_CC608_Text1));
  EXPECT_TRUE(tr->Get708TranslateEnable(KDR7_CC608_CC4));
  // Two channels may share a service number: CC1 already uses 1 by default.
  EXPECT_TRUE(tr->Set708ServiceNumber(KDR7_CC608_CC3, 1));
  EXPECT_EQ(1, tr->Get708ServiceNumber(KDR7_CC608_CC3));
}

// A 608 stream as it arrives (parity, doubled control codes, XDS on field 2) through the
// translator and the CDP into the decoder: the same 608 pairs come out, and the 708 blocks
// describe the 608 screen.
TEST_F(Translator, RoundTripThroughTheDecoder) {
  std::vector<CaptionData> frames;
  for (Pair p : {RCL, RCL, PAC15, PAC15, Pair{'H', 'I'}, EOC, EOC}) {
    CaptionData d = Field1(p);
    d.f2Present = true;  // XDS on field 2: start, type, data, end
    d.f2Byte1 = Add608OddParity(0x01);
    d.f2Byte2 = Add608OddParity(0x03);
    frames.push_back(d);
  }
  CKDR7CaptionDecoder708Ptr dec;
  ASSERT_TRUE(CKDR7CaptionDecoder708::Create(dec));
  // One decoder serves all frames, since its service 1 queue collects blocks from each packet and
  // is read only after the loop.
  for (const CaptionData& frame : frames) {
    ASSERT_TRUE(tr->Translate608CCData(frame));
    uint16_t* words = nullptr;
    size_t count = 0;
    ASSERT_TRUE(tr->CreateSMPTE334Anc(KDR7_FRAMERATE_2997, KDR7_CC608_Field1, words, count));
    ASSERT_GT(count, 7u);
    std::vector<uint16_t> packet(words, words + count);
    EXPECT_FALSE(AncParityOrChecksumFailed(packet.data(), packet.size()));
    // Skips the six words before the payload (three flag words, DID, SDID and data count) and
    // leaves out the checksum at the end, hence count - 7.
    ASSERT_TRUE(dec->SetSMPTE334AncData(packet.data() + 6, count - 7));
    ASSERT_TRUE(dec->ParseSMPTE334AncPacket());
    const CaptionData got = dec->GetCC608CaptionData();
    EXPECT_TRUE(got.f1Present);
    // The doubled control codes must come back too: duplicates are dropped for the translation
    // only, not from the 608 pairs the packet carries.
    EXPECT_EQ(frame.f1Byte1, got.f1Byte1);
    EXPECT_EQ(frame.f1Byte2, got.f1Byte2);
    EXPECT_EQ(frame.f2Byte1, got.f2Byte1);
  }
  std::vector<Bytes> blocks;
  std::vector<uint8_t> block;
  while (dec->GetNextServiceBlockFromQueue(1, block)) blocks.push_back(block);
  // The same blocks as for a pop-on caption sent once, so doubling the codes adds nothing.
  const std::vector<Bytes> expected = {Define(0, 0x1B, 70, 0, 0x00, 0x1F, 0x14), kSPA, kSPC, kSPL00,
                                       {0x21, 'H'}, {0x21, 'I'}, {0x22, 0x89, 0x01}};
  EXPECT_EQ(expected, blocks);
  // Carried out by a 708 service, the blocks show window 0 on the row the 608 screen shows.
  CKDR7Caption708Service service;
  // The one-byte block header is skipped, and the returned size must match the rest, so each block
  // holds exactly one whole command.
  for (const Bytes& b : blocks) ASSERT_EQ(b.size() - 1, service.Parse708Command(b.data() + 1, b.size() - 1));
  const CKDR7Caption708Window& window = service.GetWindow(0);
  EXPECT_TRUE(window.IsDefined());
  EXPECT_TRUE(window.GetVisible());
  // Turns the anchor back into a 608 row: 70 / 5 + 1 = 15.
  EXPECT_EQ(15u, window.GetWindowParms().anchorV / 5 + 1);
  EXPECT_EQ(1u, window.GetWindowParms().rowCount);
  EXPECT_EQ(32u, window.GetWindowParms().colCount);
  EXPECT_EQ("HI", [&] {
    std::string row;
    KDR7Line21Attributes a;
    for (uint16_t c = 1; c <= 2; ++c) row += char(tr->GetChannel(KDR7_CC608_CC1).GetOnAirCharacter(15, c, a));
    return row;
  }());
  const KDR7_CC708ServiceData* info = dec->GetAllServiceInfoPtr();
  EXPECT_TRUE(info->serviceInfo[0].bSvcActive);
  EXPECT_TRUE(info->serviceInfo[1].bSvcActive);
  EXPECT_TRUE(info->serviceInfo[8].bSvcActive);
}
