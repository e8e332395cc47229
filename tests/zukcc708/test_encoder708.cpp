// CDP and SMPTE 334 packet builder, caption channel packets, service blocks and commands.
#include <gtest/gtest.h>

#include <tuple>

#include "cc708_test_helpers.h"
#include "kdr7captionencoder708.h"
#include "system/zukdebugcapture.h"

using namespace cc708test;

namespace {

// Each test gets its own encoder, so the CDP sequence number, the caption channel packet and the
// service table carry over between builds within a test but not from one test to the next.
class Encoder : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs with an enc that was
  // not created.
  void SetUp() override { ASSERT_TRUE(CKDR7CaptionEncoder708::Create(enc)); }
  std::vector<uint16_t> Words() const { return enc->GetSMPTE334DataVector(); }
  // The CDP bytes of the packet just built.
  std::vector<uint8_t> CdpBytes() const {
    // The first six words are the three-word start pattern, two identifiers and the data count,
    // and the last word is the checksum; none of them belongs to the CDP. Masking with 0xFF drops
    // the parity in bits 8 and 9, so 0x296 gives 0x96. The test i + 1 < size also copes with an
    // empty vector, where size - 1 would wrap round.
    std::vector<uint8_t> bytes;
    const auto w = Words();
    for (size_t i = 6; i + 1 < w.size(); ++i) bytes.push_back(uint8_t(w[i] & 0xFF));
    return bytes;
  }
  // Returns as many bytes as the encoder's recorded packet size, so a test that writes commands
  // straight into the buffer must call SetCaptionChannelPacketSize first.
  std::vector<uint8_t> Block() const {
    return std::vector<uint8_t>(enc->GetCaptionChannelPacket(),
                                enc->GetCaptionChannelPacket() + enc->GetCaptionChannelPacketSize());
  }
  CKDR7CaptionEncoder708Ptr enc;
};

std::vector<uint8_t> Repeat(std::vector<uint8_t> unit, size_t times) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

// Checks the whole packet word by word, parity included. The count word 0x22B holds 0x2B = 43 CDP
// bytes: 9 up to the triplets, 10 triplets of 3, and a 4-byte footer. With 6 words in front and a
// checksum behind, that makes 50 words.
TEST_F(Encoder, EmptyFrameAt5994MatchesTheWorkedExample) {
  uint16_t* words = nullptr;
  size_t count = 0;
  ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_5994, KDR7_CC608_Field1, words, count));
  std::vector<uint16_t> expected = {0x000, 0x3FF, 0x3FF, 0x161, 0x101, 0x22B, 0x296, 0x269, 0x22B,
                                    0x17F, 0x143, 0x200, 0x200, 0x272, 0x1EA, 0x1F8, 0x180, 0x180};
  // With no 608 data, the one 608 triplet is still sent as F8 80 80, and nine FA 00 00 padding
  // triplets bring the total to the 10 announced by 0xEA.
  for (int i = 0; i < 9; ++i) expected.insert(expected.end(), {0x2FA, 0x200, 0x200});
  expected.insert(expected.end(), {0x274, 0x200, 0x200, 0x282, 0x18D});
  EXPECT_EQ(expected, std::vector<uint16_t>(words, words + count));
  EXPECT_EQ(1, enc->GetCDPSequenceNumber());
}

// The length byte 0x59 is 89: 9 bytes up to the triplets, 20 triplets (60), a service section of 2
// + 2 * 7 = 16, and a 4-byte footer. Of the triplets, two are 608, two carry the four packet bytes
// and sixteen are padding.
TEST_F(Encoder, FrameAt2997WithServicesMatchesTheWorkedExample) {
  enc->Set608CaptionData(KDR7_CC608_Field1, 0x94, 0x2C, true);
  const uint8_t packet[] = {0x02, 0x22, 0x8C, 0x01};
  ASSERT_TRUE(enc->SetCaptionChannelPacket(packet, 4));
  // Fixes the number that appears in both header and footer, so the checksum can be predicted. A
  // successful build moves the counter on, which is why it is set to 5 again before the second
  // build.
  enc->SetCDPSequenceNumber(5);
  ASSERT_TRUE(enc->SetServiceInfoActive(0, true));
  ASSERT_TRUE(enc->SetServiceInfoActive(1, true));
  ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_2997, KDR7_CC608_Field1));
  const auto expected = Concat({{0x96, 0x69, 0x59, 0x4F, 0x7F, 0x00, 0x05, 0x72, 0xF4, 0xFC, 0x94, 0x2C, 0xF9, 0x80,
                                 0x80, 0xFF, 0x02, 0x22, 0xFE, 0x8C, 0x01},
                                Repeat({0xFA, 0x00, 0x00}, 16),
                                {0x73, 0xF2, 0xE0, 0x65, 0x6E, 0x67, 0x7E, 0x3F, 0xFF, 0xE1, 0x65, 0x6E, 0x67, 0xC1,
                                 0x3F, 0xFF, 0x74, 0x00, 0x05, 0x9E}});
  EXPECT_EQ(expected, CdpBytes());
  const auto w = Words();
  ASSERT_EQ(96u, w.size());
  EXPECT_EQ((std::vector<uint16_t>{0x000, 0x3FF, 0x3FF, 0x161, 0x101, 0x259}), std::vector<uint16_t>(w.begin(), w.begin() + 6));
  EXPECT_EQ(0x2BB, w.back());

  // The same frame without services.
  enc->SetCDPSequenceNumber(5);
  // Without services the 16-byte section goes, leaving 73 bytes (0x49) and 80 words, and the flags
  // byte falls from 0x7F to 0x43.
  enc->SetServiceInfoActive(0, false);
  enc->SetServiceInfoActive(1, false);
  ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_2997, KDR7_CC608_Field1));
  const auto w2 = Words();
  ASSERT_EQ(80u, w2.size());
  EXPECT_EQ(0x149, w2[5]);
  EXPECT_EQ(0x149, w2[8]);
  EXPECT_EQ(0x143, w2[10]);
  const auto cdp2 = CdpBytes();
  // The checksum 0x3F also proves that the 608 pair and the channel packet are still sent in the
  // second build: with them the bytes before it add up to 0x19C1, and 0x3F brings that to 0x1A00.
  EXPECT_EQ((std::vector<uint8_t>{0x74, 0x00, 0x05, 0x3F}), std::vector<uint8_t>(cdp2.end() - 4, cdp2.end()));
  EXPECT_EQ(0x1AB, w2.back());
}

// Per rate: the rate code, cc_count, the markers of the 608 triplets with both fields and the
// extra pair present, and whether the 608 data was dropped.
TEST_F(Encoder, FrameRateTableLaysOutTriplets) {
  // An empty markers608 means that the rate has no 608 triplets, so the pairs handed to the
  // encoder are dropped and reported.
  struct Row {
    KDR7FrameRate rate;
    uint8_t code;
    size_t ccCount;
    std::vector<uint8_t> markers608;
  };
  const std::vector<Row> rows = {
      {KDR7_FRAMERATE_2398, 1, 25, {0xFC, 0xFD, 0xFC}}, {KDR7_FRAMERATE_2400, 2, 25, {0xFC, 0xFD, 0xFC}},
      {KDR7_FRAMERATE_2500, 3, 24, {}},                 {KDR7_FRAMERATE_2997, 4, 20, {0xFC, 0xFD}},
      {KDR7_FRAMERATE_3000, 5, 20, {0xFC, 0xFD}},       {KDR7_FRAMERATE_5000, 6, 12, {}},
      {KDR7_FRAMERATE_5994, 7, 10, {0xFC}},             {KDR7_FRAMERATE_6000, 8, 10, {0xFC}}};
  CaptionData data(0x94, 0x20, 0x15, 0x2C);
  data.f3024Present = true;
  data.f3024Byte1 = 0x91;
  data.f3024Byte2 = 0x31;
  for (const Row& row : rows) {
    // Made anew for each row, so that a report raised at one rate cannot satisfy the check for the
    // next.
    ZUKDebugCapture capture;
    enc->Set608CaptionData(data);
    // Keeps the channel packet empty, so each triplet after the 608 ones must be FA padding.
    enc->InitCaptionChannelPacket();
    ASSERT_TRUE(enc->MakeSMPTE334AncPacket(row.rate, KDR7_CC608_Field1)) << row.rate;
    const auto cdp = CdpBytes();
    // The 13 fixed bytes are 9 before the triplets and 4 of footer. At 23.98 fps this gives 13 + 3
    // * 25 = 88.
    ASSERT_EQ(13 + 3 * row.ccCount, cdp.size()) << row.rate;
    EXPECT_EQ(cdp.size(), cdp[2]);
    // The rate code sits in the upper four bits, so code 4 gives 0x4F.
    EXPECT_EQ(uint8_t(row.code << 4 | 0x0F), cdp[3]);
    EXPECT_EQ(uint8_t(0xE0 | row.ccCount), cdp[8]);
    for (size_t t = 0; t < row.ccCount; ++t) {
      const uint8_t marker = cdp[9 + 3 * t];
      EXPECT_EQ(t < row.markers608.size() ? row.markers608[t] : 0xFA, marker) << row.rate << " triplet " << t;
    }
    // The last CDP byte is chosen so that all the bytes together add up to 0 modulo 256.
    unsigned sum = 0;
    for (uint8_t b : cdp) sum += b;
    EXPECT_EQ(0u, sum % 256);
    EXPECT_EQ(row.markers608.empty(), capture.Contains("CEA608 caption data present")) << row.rate;
  }
  ZUKDebugCapture capture;
  enc->Set608CaptionData(data);
  ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_2500, KDR7_CC608_Field1));
  EXPECT_TRUE(capture.Contains("InsertCDPData:  CEA608 caption data present, but CEA708 stipulates zero CEA608 "
                               "data triplets of 24 (max) for KDR7_FRAMERATE_2500"));
}

// At 60 fps there is room for one 608 triplet, so the field argument decides which pair is sent:
// field 2 gives marker 0xFD with 0x15 0x2C.
TEST_F(Encoder, SingleTripletRatesCarryTheRequestedField) {
  enc->Set608CaptionData(CaptionData(0x94, 0x20, 0x15, 0x2C));
  ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_6000, KDR7_CC608_Field2));
  const auto cdp = CdpBytes();
  EXPECT_EQ((std::vector<uint8_t>{0xFD, 0x15, 0x2C}), std::vector<uint8_t>(cdp.begin() + 9, cdp.begin() + 12));
  // A field value outside the enumeration is not refused; it is treated as field 1, hence marker
  // 0xFC.
  ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_6000, KDR7Line21Field(7)));
  EXPECT_EQ(0xFC, CdpBytes()[9]);
}

// A refused rate must leave no words behind and must not use up a sequence number, or a receiver
// would see a gap in the count.
TEST_F(Encoder, UnsupportedRateIsRefusedWithTheCounterUnchanged) {
  ZUKDebugCapture capture;
  enc->SetCDPSequenceNumber(41);
  for (KDR7FrameRate rate : {KDR7_FRAMERATE_UNKNOWN, KDR7FrameRate(9), KDR7FrameRate(11), KDR7FrameRate(13)}) {
    EXPECT_FALSE(enc->MakeSMPTE334AncPacket(rate, KDR7_CC608_Field1)) << rate;
    EXPECT_EQ(0u, enc->GetSMPTE334Size());
    EXPECT_TRUE(enc->GetSMPTE334DataVector().empty());
    EXPECT_EQ(41, enc->GetCDPSequenceNumber());
  }
  EXPECT_TRUE(capture.Contains("InsertCDPHeader failed for"));
}

// At 29.97 fps two 608 triplets fill bytes 9 to 14, so the channel packet starts at byte 15. Its
// first triplet is marked 0xFF and the following ones 0xFE. Five bytes need three triplets, the
// last filled up with a zero.
TEST_F(Encoder, DtvccTripletsCarryThePacketAndCutAtCapacity) {
  const uint8_t five[] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(enc->SetCaptionChannelPacket(five, 5));
  ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_2997, KDR7_CC608_Field1));
  auto cdp = CdpBytes();
  EXPECT_EQ((std::vector<uint8_t>{0xFF, 1, 2, 0xFE, 3, 4, 0xFE, 5, 0, 0xFA, 0, 0}),
            std::vector<uint8_t>(cdp.begin() + 15, cdp.begin() + 27));
  // Fifty bytes would need 25 triplets, but 20 - 2 = 18 are free, so 36 bytes go out and the rest
  // is cut while the call still succeeds. Each byte holds its position counted from 1, so the last
  // value sent shows where the cut fell.
  std::vector<uint8_t> big(50);
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i + 1);
  ASSERT_TRUE(enc->SetCaptionChannelPacket(big.data(), big.size()));
  ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_2997, KDR7_CC608_Field1));
  cdp = CdpBytes();
  EXPECT_EQ(36, cdp[15 + 3 * 17 + 2]);  // the last DTVCC triplet ends with byte 36
  // The footer follows directly after the eighteenth triplet, at byte 15 + 54 = 69.
  EXPECT_EQ(0x74, cdp[15 + 3 * 18]);
}

// The 16-bit number goes high byte first into bytes 5 and 6 and again into the footer, just before
// the checksum. Both copies must agree, also across the wrap from 0xFFFF to 0.
TEST_F(Encoder, SequenceCounterWrapsAndMatchesHeaderAndFooter) {
  enc->SetCDPSequenceNumber(0xFFFF);
  for (uint16_t expected : {uint16_t(0xFFFF), uint16_t(0x0000)}) {
    ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_5994, KDR7_CC608_Field1));
    const auto cdp = CdpBytes();
    EXPECT_EQ(expected, uint16_t(cdp[5] << 8 | cdp[6]));
    EXPECT_EQ(expected, uint16_t(cdp[cdp.size() - 3] << 8 | cdp[cdp.size() - 2]));
  }
  // Reset does not restart the counter: after 0xFFFF and 0 the next number is 1, and the packet
  // built after the reset carries it.
  enc->Reset();
  ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_5994, KDR7_CC608_Field1));
  EXPECT_EQ(1, CdpBytes()[6]);
}

// One CDP lists at most 15 services, so 20 go out as 15 and then 5, after which the rotation
// starts again. The low four bits of the section's second byte hold the count: 0xEF is 0xE0 with
// 15, and 0x95 is 0x90 with 5.
TEST_F(Encoder, TwentyServicesRotateOverTwoCdps) {
  for (int i = 1; i <= 20; ++i) ASSERT_TRUE(enc->SetServiceInfoActive(i, true));
  const std::vector<std::pair<uint8_t, size_t>> expected = {{0xEF, 15}, {0x95, 5}, {0xEF, 15}};
  for (auto [svcByte, count] : expected) {
    ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_5994, KDR7_CC608_Field1));
    const auto cdp = CdpBytes();
    // The service section comes after the 9 leading bytes and the 10 triplets of 59.94 fps, at
    // byte 39.
    const size_t section = 9 + 30;
    ASSERT_EQ(0x73, cdp[section]);
    EXPECT_EQ(svcByte, cdp[section + 1]);
    EXPECT_EQ(cdp.size(), cdp[2]);
    EXPECT_EQ(13 + 30 + 2 + 7 * count, cdp.size());
    // Bits 0x70 of the service byte are repeated two places lower in the header flags. 0xEF gives
    // 0x63 | 0x18 = 0x7B, and 0x95 gives 0x63 | 0x04 = 0x67.
    EXPECT_EQ(uint8_t(0x43 | 0x20 | ((svcByte & 0x70) >> 2)), cdp[4]);
    unsigned sum = 0;
    for (uint8_t b : cdp) sum += b;
    EXPECT_EQ(0u, sum % 256);
  }
}

// A finished CDP is wrapped in 7 more words, so 249 bytes fill exactly 256. One byte more is
// refused, and the size then reads 0, so the earlier packet is not left to be sent by mistake.
TEST_F(Encoder, WrapsReadyMadeCdps) {
  std::vector<uint8_t> cdp(249, 0x11);
  uint16_t* words = nullptr;
  size_t count = 0;
  ASSERT_TRUE(enc->MakeSMPTE334AncPacketFromCDP(cdp.data(), cdp.size(), words, count));
  EXPECT_EQ(256u, count);
  EXPECT_EQ(CKDR7SMPTEAncData::AddEvenParity(249), words[5]);
  EXPECT_FALSE(AncParityOrChecksumFailed(words, count));
  cdp.push_back(0x11);
  EXPECT_FALSE(enc->MakeSMPTE334AncPacketFromCDP(cdp.data(), cdp.size(), words, count));
  EXPECT_EQ(0u, enc->GetSMPTE334Size());
}

TEST_F(Encoder, InsertsItsPacketIntoAFrameOrReportsThatItDidNot) {
  Frame frame(KDR7_FORMAT_1080i_5994, KDR7_FBF_10BIT_YCBCR);
  EXPECT_FALSE(enc->InsertSMPTE334AncPacketInVideoFrame(frame.data(), frame.format, frame.pixels, 8, 1));  // none yet
  ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_2997, KDR7_CC608_Field1));
  EXPECT_TRUE(enc->InsertSMPTE334AncPacketInVideoFrame(frame.data(), frame.format, frame.pixels, 8, 1));
  // Differs from the successful call above in its last argument alone, so the refusal comes from
  // the position and not from the packet or the frame.
  EXPECT_FALSE(enc->InsertSMPTE334AncPacketInVideoFrame(frame.data(), frame.format, frame.pixels, 8, 3700));
  EXPECT_FALSE(enc->InsertSMPTE334AncPacketInVideoFrame(frame.data(), frame.format, KDR7_FBF_ARGB, 8, 1));
}

// ------------------------------------------------------------------ caption channel packets

TEST_F(Encoder, PacketHeaderSizeCodesRoundUp) {
  // The code counts byte pairs including the header byte itself, rounded up: 2 data bytes make 3
  // in all, code 2. Sizes 126 and 127 need 64 pairs, which six bits cannot hold, and are coded as
  // 0; 128 is too long.
  const std::vector<std::pair<size_t, uint8_t>> codes = {{1, 1}, {2, 2}, {3, 2}, {125, 63}, {126, 0}, {127, 0}};
  for (auto [size, code] : codes) {
    size_t out = 0;
    enc->InitCaptionChannelPacket();
    ASSERT_TRUE(enc->MakeCaptionChannelPacketHeader(0, size, out)) << size;
    EXPECT_EQ(code, enc->GetCaptionChannelPacket()[0] & 0x3F) << size;
  }
  size_t out = 0;
  EXPECT_FALSE(enc->MakeCaptionChannelPacketHeader(0, 128, out));
  EXPECT_EQ(0, enc->GetCaptionChannelPacket()[0] & 0x3F);
}

// The top two bits of the header hold a number that runs 0 to 3 and starts again. The headers are
// written at successive positions so that all five can be read afterwards.
TEST_F(Encoder, PacketHeaderSequenceNumbersCycle) {
  size_t out = 0;
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(enc->MakeCaptionChannelPacketHeader(size_t(i), 3, out));
    seen.push_back(enc->GetCaptionChannelPacket()[i] >> 6);
  }
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 0}), seen);
  // Position 256 lies outside the buffer. The refused call must not advance the number, so the
  // next header carries 1, following the 0 seen last.
  EXPECT_FALSE(enc->MakeCaptionChannelPacketHeader(256, 3, out));
  ASSERT_TRUE(enc->MakeCaptionChannelPacketHeader(5, 3, out));
  EXPECT_EQ(1, enc->GetCaptionChannelPacket()[5] >> 6);
}

TEST_F(Encoder, ServiceBlockHeaders) {
  struct Row {
    int service;
    size_t size;
    bool ok;
    std::vector<uint8_t> bytes;
  };
  // Services 1 to 6 fit in the top three bits with the size in the low five: 6 << 5 | 31 is 0xDF.
  // From 7 on those bits are all set and the number goes in a second byte, so service 9 with size
  // 2 gives 0xE2 0x09.
  const std::vector<Row> rows = {{6, 31, true, {0xDF}},        {1, 2, true, {0x22}},     {7, 0, true, {0xE0, 0x07}},
                                 {63, 5, true, {0xE5, 0x3F}},  {9, 2, true, {0xE2, 0x09}}, {64, 1, false, {}},
                                 {-1, 1, false, {}},           {1, 32, false, {}},       {0, 1, false, {}}};
  for (const Row& row : rows) {
    enc->InitCaptionChannelPacket();
    size_t out = 0;
    EXPECT_EQ(row.ok, enc->MakeServiceBlockHeader(0, row.service, row.size, out)) << row.service;
    if (row.ok) {
      EXPECT_EQ(row.bytes.size(), out);
      EXPECT_EQ(row.bytes, std::vector<uint8_t>(enc->GetCaptionChannelPacket(), enc->GetCaptionChannelPacket() + out));
    }
  }
  size_t out = 0;
  // At the last buffer position a one-byte header fits, but the two-byte header of service 9 does
  // not.
  EXPECT_TRUE(enc->MakeServiceBlockHeader(255, 1, 0, out));
  EXPECT_FALSE(enc->MakeServiceBlockHeader(255, 9, 0, out));
}

TEST_F(Encoder, DeleteWindowsBlocksAndFramePacket) {
  for (auto [service, expected] : std::vector<std::pair<int, std::vector<uint8_t>>>{
           {1, {0x22, 0x8C, 0x01}}, {9, {0xE2, 0x09, 0x8C, 0x01}}}) {
    enc->InitCaptionChannelPacket();
    // The command is written first, behind a gap as long as the header will be. The block size,
    // end - h = 2, is then known when the header is filled in.
    const size_t h = service <= 6 ? 1 : 2;
    size_t end = 0;
    ASSERT_TRUE(enc->MakeDeleteWindowsCommand(h, 0x01, end));
    ASSERT_TRUE(enc->MakeServiceBlockHeader(0, service, end - h));
    enc->SetCaptionChannelPacketSize(end);
    EXPECT_EQ(expected, Block());
  }
  enc->InitCaptionChannelPacket();
  // Here the sizes are known beforehand and everything is written front to back, with p as both
  // input and output position: 1 after the packet header, 2 after the block header, 4 after the
  // command. The packet size 3 covers the block header and the command.
  size_t p = 0;
  ASSERT_TRUE(enc->MakeCaptionChannelPacketHeader(0, 3, p));
  ASSERT_TRUE(enc->MakeServiceBlockHeader(p, 1, 2, p));
  ASSERT_TRUE(enc->MakeDeleteWindowsCommand(p, 0x01, p));
  enc->SetCaptionChannelPacketSize(p);
  EXPECT_EQ((std::vector<uint8_t>{0x02, 0x22, 0x8C, 0x01}), Block());
}

TEST_F(Encoder, CommandBytesAndRefusals) {
  size_t out = 0;
  enc->InitCaptionChannelPacket();
  ASSERT_TRUE(enc->MakeDefineWindowCommand(0, 0, CC708WindowParms(), out));
  EXPECT_EQ((std::vector<uint8_t>{0x98, 0x1B, 0x00, 0x00, 0x00, 0x1F, 0x14}),
            std::vector<uint8_t>(enc->GetCaptionChannelPacket(), enc->GetCaptionChannelPacket() + out));
  ASSERT_TRUE(enc->MakeSetPenColorCommand(0, CC708PenColor(), out));
  EXPECT_EQ((std::vector<uint8_t>{0x91, 0x3F, 0x00, 0x3F}),
            std::vector<uint8_t>(enc->GetCaptionChannelPacket(), enc->GetCaptionChannelPacket() + out));

  // The command is 7 bytes long, so 249 is the last position where it fits in the 256-byte buffer.
  ASSERT_TRUE(enc->MakeDefineWindowCommand(249, 7, CC708WindowParms(), out));
  EXPECT_FALSE(enc->MakeDefineWindowCommand(250, 7, CC708WindowParms(), out));
  EXPECT_FALSE(enc->MakeDefineWindowCommand(0, 8, CC708WindowParms(), out));
  EXPECT_TRUE(enc->MakeSetCurrentWindowCommand(255, 7, out));
  EXPECT_FALSE(enc->MakeSetCurrentWindowCommand(0, 8, out));
  // A one-byte command still fits at position 255, whereas the two-byte clear command does not.
  EXPECT_TRUE(enc->MakeResetCommand(255, out));
  EXPECT_FALSE(enc->MakeClearWindowsCommand(255, 1, out));
  EXPECT_TRUE(enc->MakeSetPenLocationCommand(0, CC708PenLocation(14, 41), out));
  EXPECT_FALSE(enc->MakeSetPenLocationCommand(0, CC708PenLocation(15, 0), out));
  EXPECT_FALSE(enc->MakeSetPenLocationCommand(0, CC708PenLocation(0, 42), out));
  EXPECT_FALSE(enc->MakeSetPenLocationCommand(0, CC708PenLocation(-1, 0), out));
  CC708WindowAttr attr;
  attr.printDir = 2;
  EXPECT_FALSE(enc->MakeSetWindowAttributesCommand(0, attr, out));
  // Moves off the value just refused, so that the next refusal can be put down to borderType.
  attr.printDir = 1;
  attr.borderType = 6;
  EXPECT_FALSE(enc->MakeSetWindowAttributesCommand(0, attr, out));
  CC708PenAttr pen;
  pen.penSize = 3;
  EXPECT_FALSE(enc->MakeSetPenAttributesCommand(0, pen, out));
  CC708PenColor color;
  color.edge.opacity = 4;
  EXPECT_FALSE(enc->MakeSetPenColorCommand(0, color, out));
}

// A channel packet holds 1 to 255 bytes here. A refused one leaves the recorded size untouched, so
// it still reads 0 after the first call.
TEST_F(Encoder, CaptionChannelPacketBuffer) {
  std::vector<uint8_t> bytes(256, 7);
  EXPECT_FALSE(enc->SetCaptionChannelPacket(bytes.data(), 256));
  EXPECT_EQ(0u, enc->GetCaptionChannelPacketSize());
  EXPECT_FALSE(enc->SetCaptionChannelPacket(bytes.data(), 0));
  EXPECT_TRUE(enc->SetCaptionChannelPacket(bytes.data(), 255));
  EXPECT_EQ(255u, enc->GetCaptionChannelPacketSize());
  EXPECT_FALSE(enc->SetCaptionChannelPacketSize(257));
}

namespace {

// A builder whose header or cc_data step takes more words than the standard one (say a
// time-code section), leaving the later steps without room.
class LongStepEncoder : public CKDR7CaptionEncoder708 {
 public:
  // Both default to 0, which makes the class behave like the standard encoder until a test sets
  // them.
  size_t extraAfterHeader = 0, extraAfterData = 0;
  bool InsertCDPHeader(size_t& index, KDR7FrameRate rate, int sequence) override {
    const bool ok = CKDR7CaptionEncoder708::InsertCDPHeader(index, rate, sequence);
    // The base class has already written its words and moved index; the extra words are only
    // skipped, which is enough to push the next step towards the end of the buffer.
    index += extraAfterHeader;
    return ok;
  }
  bool InsertCDPData(size_t& index, KDR7FrameRate rate, KDR7Line21Field field) override {
    const bool ok = CKDR7CaptionEncoder708::InsertCDPData(index, rate, field);
    if (ok) index += extraAfterData;
    return ok;
  }
};

}  // namespace

// A step that finds no room writes nothing, and the packet is then not built: a true would send
// a CDP without its cc_data or without its footer and checksum.
TEST(EncoderSteps, AStepWithoutRoomFailsAndTheFrameHasNoPacket) {
  struct Case {
    size_t afterHeader, afterData;
    const char* report;
  };
  // At 29.97 fps the header ends at word 13 and the cc_data section at 75.
  const Case cases[] = {
      {182, 0, "InsertCDPData failed for"},   // cc_data would start at 195 and needs 62 words
      {0, 178, "InsertCDPFooter failed at"},  // the footer would start at 253
  };
  for (const Case& c : cases) {
    ZUKDebugCapture capture;
    CKDR7CaptionEncoder708Ptr enc(new LongStepEncoder);
    // The cast is valid because the object was created as a LongStepEncoder on the line above. The
    // plain pointer must not be used after enc lets go of the object.
    auto* e = static_cast<LongStepEncoder*>(enc.Get());
    e->extraAfterHeader = c.afterHeader;
    e->extraAfterData = c.afterData;
    // A number that is not the default shows that a failed build does not use it up.
    enc->SetCDPSequenceNumber(9);
    EXPECT_FALSE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_2997, KDR7_CC608_Field1)) << c.report;
    EXPECT_EQ(0u, enc->GetSMPTE334Size()) << c.report;
    EXPECT_EQ(9, enc->GetCDPSequenceNumber()) << c.report;
    EXPECT_TRUE(capture.Contains(c.report)) << c.report;
  }

  CKDR7CaptionEncoder708Ptr enc;
  ASSERT_TRUE(CKDR7CaptionEncoder708::Create(enc));
  // The steps are called directly to show that a refusal leaves index where it was. A triplet from
  // 254 would end at 257 and a footer from 253 likewise, one past the 256 words.
  size_t index = 254;
  EXPECT_FALSE(enc->InsertCDPDataTriplet(index, true, 2, 1, 2));
  EXPECT_EQ(254u, index);
  index = 253;
  EXPECT_FALSE(enc->InsertCDPFooter(index, 6, 0));
  EXPECT_EQ(253u, index);
  index = 254 - 3 * 20 + 1;  // one word short of a 29.97 fps section
  EXPECT_FALSE(enc->InsertCDPData(index, KDR7_FRAMERATE_2997, KDR7_CC608_Field1));
  // The start is 195, and 195 + 62 = 257. One word earlier the section would end exactly at 256.
  EXPECT_EQ(size_t(254 - 3 * 20 + 1), index);
}
