// SMPTE 334 caption decoder: builder-to-decoder round trips, caption channel packets across
// CDPs, sequence numbers, service information and hostile CDPs.
#include <gtest/gtest.h>

#include "cc708_test_helpers.h"
#include "kdr7captiondecoder708.h"
#include "kdr7captionencoder708.h"
#include "system/zukdebugcapture.h"

using namespace cc708test;

namespace {

class Decoder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CKDR7CaptionDecoder708::Create(dec));
    ASSERT_TRUE(CKDR7CaptionEncoder708::Create(enc));
  }
  bool Feed(const std::vector<uint8_t>& cdp) {
    // An exact-size copy on the heap: a read past the CDP is caught.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[cdp.size() + 1]);
    std::copy(cdp.begin(), cdp.end(), exact.get());
    return dec->SetSMPTE334AncData(exact.get(), cdp.size()) && dec->ParseSMPTE334AncPacket();
  }
  // The CDP of the encoder's last packet.
  std::vector<uint8_t> Built() const {
    const auto w = enc->GetSMPTE334DataVector();
    std::vector<uint8_t> bytes;
    for (size_t i = 6; i + 1 < w.size(); ++i) bytes.push_back(uint8_t(w[i]));
    return bytes;
  }
  std::vector<std::vector<uint8_t>> Blocks(size_t service) {
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t> block;
    while (dec->GetNextServiceBlockFromQueue(service, block)) blocks.push_back(block);
    return blocks;
  }
  CKDR7CaptionDecoder708Ptr dec;
  CKDR7CaptionEncoder708Ptr enc;
};

}  // namespace

TEST_F(Decoder, StartsEmptyOnCc1) {
  EXPECT_EQ(KDR7_CC608_CC1, dec->GetDisplayChannel());
  EXPECT_FALSE(dec->SetDisplayChannel(KDR7Line21Channel(9)));
  EXPECT_TRUE(dec->SetDisplayChannel(KDR7_CC608_CC3));
  EXPECT_EQ(KDR7_CC608_CC3, dec->GetDisplayChannel());
  const CaptionData none = dec->GetCC608CaptionData();
  EXPECT_FALSE(none.f1Present);
  EXPECT_FALSE(none.f2Present);
  EXPECT_EQ(0x80, none.f1Byte1);
  EXPECT_EQ(0x80, none.f2Byte2);
  EXPECT_EQ(0, none.f3024Byte1);
}

TEST_F(Decoder, RoundTripOf608PairsAndDtvccPackets) {
  const std::vector<std::pair<uint8_t, uint8_t>> f1 = {{0x94, 0x2C}, {0xC8, 0xE5}, {0x80, 0x80}, {0x94, 0x2F}};
  const uint8_t packet[] = {0x02, 0x22, 0x8C, 0x01};
  for (size_t i = 0; i < f1.size(); ++i) {
    CaptionData data(f1[i].first, f1[i].second, 0x15, uint8_t(0x20 + i));
    enc->Set608CaptionData(data);
    ASSERT_TRUE(enc->SetCaptionChannelPacket(packet, sizeof(packet)));
    ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_2997, KDR7_CC608_Field1));
    ASSERT_TRUE(Feed(Built())) << i;
    EXPECT_EQ(f1[i].first, dec->GetCurrentFrameCC608Data().f1Byte1);
  }
  // Null pairs are seen in the frame but not queued.
  for (size_t i = 0; i < f1.size(); ++i) {
    if (f1[i].first == 0x80) continue;
    const CaptionData got = dec->GetCC608CaptionData();
    EXPECT_TRUE(got.f1Present);
    EXPECT_EQ(f1[i].first, got.f1Byte1);
    EXPECT_EQ(f1[i].second, got.f1Byte2);
  }
  EXPECT_FALSE(dec->GetCC608CaptionData().f1Present);
  EXPECT_EQ(4u, Blocks(1).size());  // one DLW block per frame
}

TEST_F(Decoder, FindsThePacketInAFrame) {
  Frame frame(KDR7_FORMAT_1080i_5994, KDR7_FBF_10BIT_YCBCR);
  enc->Set608CaptionData(CaptionData(0x94, 0x2C));
  ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_2997, KDR7_CC608_Field1));
  ASSERT_TRUE(enc->InsertSMPTE334AncPacketInVideoFrame(frame.data(), frame.format, frame.pixels, 8, 1));
  bool error = true;
  ASSERT_TRUE(dec->FindSMPTE334AncPacketInVideoFrame(frame.data(), frame.format, frame.pixels, error));
  EXPECT_FALSE(error);
  ASSERT_TRUE(dec->ParseSMPTE334AncPacket());
  EXPECT_EQ(0x94, dec->GetCC608CaptionData().f1Byte1);
  Frame blank(KDR7_FORMAT_1080i_5994, KDR7_FBF_10BIT_YCBCR);
  EXPECT_FALSE(dec->FindSMPTE334AncPacketInVideoFrame(blank.data(), blank.format, blank.pixels));
  EXPECT_FALSE(dec->ParseSMPTE334AncPacket());
}

// A caption channel packet of 8 bytes (size code 4) whose start travels in one CDP and its
// rest in the next: the blocks come out once the packet is complete.
std::vector<uint8_t> FirstHalf(uint16_t seq) {
  return Cdp(seq, CcData({{0xFF, 0x04, 0x41}, {0xFE, 0x42, 0x41}}));  // header 04: 8 bytes; block 41 = svc 2, 1 byte
}
std::vector<uint8_t> SecondHalf(uint16_t seq) {
  return Cdp(seq, CcData({{0xFE, 0x44, 0x41}, {0xFE, 0x46, 0x00}}));
}

TEST_F(Decoder, PacketSpanningTwoCdpsAcrossTheSequenceWrap) {
  ASSERT_TRUE(Feed(Cdp(0xFFFE, CcData({{0xFA, 0, 0}}))));
  ASSERT_TRUE(Feed(FirstHalf(0xFFFF)));
  EXPECT_TRUE(Blocks(2).empty());
  ZUKDebugCapture capture;
  ASSERT_TRUE(Feed(SecondHalf(0x0000)));
  EXPECT_FALSE(capture.Contains("discontiguous"));
  // 04 | 41 42 | 41 44 | 41 46 | 00: three service 2 blocks of one byte each.
  const auto blocks = Blocks(2);
  ASSERT_EQ(3u, blocks.size());
  EXPECT_EQ((std::vector<uint8_t>{0x41, 0x42}), blocks[0]);
  EXPECT_EQ((std::vector<uint8_t>{0x41, 0x44}), blocks[1]);
  EXPECT_EQ((std::vector<uint8_t>{0x41, 0x46}), blocks[2]);
}

TEST_F(Decoder, RepeatedSequenceIsDiscontiguousAndDropsThePacketInProgress) {
  ASSERT_TRUE(Feed(FirstHalf(10)));
  ZUKDebugCapture capture;
  ASSERT_TRUE(Feed(SecondHalf(10)));
  EXPECT_TRUE(capture.Contains("New frame 10 discontiguous with prior frame 10"));
  EXPECT_TRUE(Blocks(2).empty());
}

TEST_F(Decoder, HeaderFooterMismatchChangesNothing) {
  ASSERT_TRUE(Feed(Cdp(1, CcData({{0xFC, 0x94, 0x2C}}))));
  EXPECT_EQ(1, dec->GetPrevSequenceNumber());
  ZUKDebugCapture capture;
  EXPECT_FALSE(Feed(Cdp(2, CcData({{0xFC, 0xC1, 0xC2}}), 3)));
  EXPECT_TRUE(capture.Contains("Header and Footer sequence numbers (2, 3) don't match"));
  EXPECT_EQ(1, dec->GetPrevSequenceNumber());
  EXPECT_EQ(0x94, dec->GetCC608CaptionData().f1Byte1);
  EXPECT_FALSE(dec->GetCC608CaptionData().f1Present);
}

// A CDP with a wrong checksum or footer identifier is used as it is, but counted and
// logged, so that a damaged caption stream shows.
TEST_F(Decoder, DamagedCdpsAreUsedAndCounted) {
  struct Case {
    const char* what;
    bool breakChecksum, breakFooterId;
    uint64_t badChecksum, badFooterId;  // counted so far
    const char* logged;                 // nullptr: nothing logged
  };
  const Case cases[] = {
      {"sound", false, false, 0, 0, nullptr},
      {"checksum", true, false, 1, 0, "checksum "},
      {"footer identifier", false, true, 1, 1, "footer id 75 != 74"},
      {"both", true, true, 2, 2, "footer id 75 != 74, checksum "},
      {"sound again", false, false, 2, 2, nullptr},
  };
  uint16_t sequence = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> cdp = Cdp(sequence, CcData({{0xFC, 0xC1, uint8_t(0xC2 + sequence)}}));
    if (c.breakFooterId) {
      cdp[cdp.size() - 4] = 0x75;
      cdp.back() = uint8_t(cdp.back() - 1);  // the checksum still balances
    }
    if (c.breakChecksum) cdp.back() = uint8_t(cdp.back() + 1);
    ZUKDebugCapture capture;
    ASSERT_TRUE(Feed(cdp));
    const CaptionData got = dec->GetCC608CaptionData();
    EXPECT_TRUE(got.f1Present);  // used as it is
    EXPECT_EQ(0xC1, got.f1Byte1);
    EXPECT_EQ(0xC2 + sequence, got.f1Byte2);
    const CKDR7CaptionDecoder708::Statistics statistics = dec->GetStatistics();
    EXPECT_EQ(sequence, statistics.parsed);
    EXPECT_EQ(c.badChecksum, statistics.badChecksum);
    EXPECT_EQ(c.badFooterId, statistics.badFooterId);
    if (c.logged) {
      EXPECT_TRUE(capture.Contains("Damaged CDP " + std::to_string(sequence) + ": " + c.logged));
      EXPECT_TRUE(capture.Contains("-- used as it is"));
    } else {
      EXPECT_FALSE(capture.Contains("Damaged CDP"));
    }
    ++sequence;
  }
  // Refused CDPs are not counted as parsed; Reset keeps the counts, ResetStatistics clears them.
  EXPECT_FALSE(Feed(Cdp(sequence, CcData({{0xFC, 0xC1, 0xC2}}), uint16_t(sequence + 1))));
  dec->Reset();
  EXPECT_EQ(5u, dec->GetStatistics().parsed);
  EXPECT_EQ(2u, dec->GetStatistics().badChecksum);
  dec->ResetStatistics();
  EXPECT_EQ(0u, dec->GetStatistics().parsed);
  EXPECT_EQ(0u, dec->GetStatistics().badChecksum);
  EXPECT_EQ(0u, dec->GetStatistics().badFooterId);
}

TEST_F(Decoder, RefusedCdpIsNotParsedAgain) {
  ASSERT_TRUE(Feed(Cdp(1, CcData({{0xFC, 0x94, 0x2C}}))));
  dec->GetCC608CaptionData();
  std::vector<uint8_t> tooLong(256, 0x96);
  EXPECT_FALSE(dec->SetSMPTE334AncData(tooLong.data(), tooLong.size()));
  EXPECT_FALSE(dec->ParseSMPTE334AncPacket());
  EXPECT_FALSE(dec->SetSMPTE334AncData(static_cast<const uint8_t*>(nullptr), 10));
  EXPECT_FALSE(dec->ParseSMPTE334AncPacket());
  EXPECT_FALSE(dec->GetCC608CaptionData().f1Present);
}

TEST_F(Decoder, ServiceInformationAccumulatesUntilComplete) {
  // Start (0xC0 | 1 entry): service 3 in French; then complete without start: service 5.
  const std::vector<uint8_t> first = {0x73, 0xC1, 0xE3, 'f', 'r', 'e', 0xC3, 0xBF, 0xFF};
  const std::vector<uint8_t> second = {0x73, 0x91, 0xE5, 's', 'p', 'a', 0x7E, 0x7F, 0xFF};
  ASSERT_TRUE(Feed(Cdp(1, Concat2(CcData({{0xFA, 0, 0}}), first))));
  EXPECT_FALSE(dec->GetAllServiceInfoPtr()->serviceInfo[3].bSvcActive);
  ASSERT_TRUE(Feed(Cdp(2, Concat2(CcData({{0xFA, 0, 0}}), second))));
  const KDR7_CC708ServiceData* info = dec->GetAllServiceInfoPtr();
  EXPECT_TRUE(info->serviceInfo[3].bSvcActive);
  EXPECT_TRUE(info->serviceInfo[3].language.IsEqual(KDR7_CC708SvcLang_French));
  EXPECT_TRUE(info->serviceInfo[3].digitalCC);
  EXPECT_TRUE(info->serviceInfo[3].easyReader);
  EXPECT_TRUE(info->serviceInfo[5].bSvcActive);
  EXPECT_TRUE(info->serviceInfo[5].wideAspect);
  EXPECT_FALSE(info->serviceInfo[5].digitalCC);
  EXPECT_EQ(5, dec->GetService(5).GetServiceInfo().captionSvcNumber);
  EXPECT_TRUE(dec->GetService(5).GetServiceInfo().bSvcActive);
}

TEST_F(Decoder, ResetEmptiesEveryUsedServiceAndItsInformation) {
  const uint8_t packet[] = {0x02, 0x22, 0x8C, 0x01};
  const auto feedPacket = [&] {
    enc->Set608CaptionData(CaptionData(0x94, 0x2C, 0x15, 0x20));
    ASSERT_TRUE(enc->SetCaptionChannelPacket(packet, sizeof(packet)));
    ASSERT_TRUE(enc->MakeSMPTE334AncPacket(KDR7_FRAMERATE_2997, KDR7_CC608_Field1));
    ASSERT_TRUE(Feed(Built()));
  };
  CKDR7CaptionDecoder708Ptr fresh;
  ASSERT_TRUE(CKDR7CaptionDecoder708::Create(fresh));
  for (int round = 0; round < 3; ++round) {
    feedPacket();
    // Service information, complete at once: service 5 in Spanish.
    const std::vector<uint8_t> info = {0x73, 0xD1, 0xE5, 's', 'p', 'a', 0x7E, 0x7F, 0xFF};
    ASSERT_TRUE(Feed(Cdp(uint16_t(10 + round), Concat2(CcData({{0xFA, 0, 0}}), info))));
    EXPECT_TRUE(dec->GetService(5).GetServiceInfo().bSvcActive) << round;
    dec->Reset();
    EXPECT_TRUE(Blocks(1).empty()) << round;
    for (size_t s = 0; s < 64; ++s) {
      EXPECT_EQ(fresh->GetService(s).GetServiceNumber(), dec->GetService(s).GetServiceNumber()) << s;
      EXPECT_EQ(fresh->GetService(s).GetServiceInfo().bSvcActive, dec->GetService(s).GetServiceInfo().bSvcActive)
          << s;
    }
    // The decoder works on after the reset.
    feedPacket();
    EXPECT_EQ(1u, Blocks(1).size()) << round;
    dec->Reset();
  }
}

// Hostile CDPs, one table: none may read outside the bytes given (AddressSanitizer checks).
TEST_F(Decoder, HostileCdpsAreRefusedOrHandledInBounds) {
  struct Row {
    const char* name;
    std::vector<uint8_t> cdp;
    bool parses;
  };
  std::vector<uint8_t> manyStarts;
  for (int i = 0; i < 31; ++i) manyStarts.insert(manyStarts.end(), {0xFF, 0x01, 0x00});
  std::vector<uint8_t> manyStartsSection = {0x72, 0xFF};
  manyStartsSection.insert(manyStartsSection.end(), manyStarts.begin(), manyStarts.end());
  const std::vector<Row> rows = {
      {"empty", {}, false},
      {"identifier only", {0x96, 0x69}, false},
      {"ten bytes", {0x96, 0x69, 10, 0x7F, 0x43, 0, 1, 0x74, 0, 1}, false},
      {"bad identifier", {0x69, 0x96, 11, 0x7F, 0x43, 0, 1, 0x74, 0, 1, 0}, false},
      {"header only", {0x96, 0x69, 11, 0x7F, 0x43, 0, 1, 0x74, 0, 1, 0}, true},
      {"cc_data id at the footer", Cdp(1, {0x72}), false},
      {"cc_count beyond the data", Cdp(1, {0x72, 0xFF, 0xFC, 0x94}), false},
      {"cc_count reaching into the footer", Cdp(1, {0x72, 0xE2, 0xFC, 0x94, 0x2C, 0xFC}), false},
      {"svc count beyond the data", Cdp(1, Concat2(CcData({{0xFA, 0, 0}}), {0x73, 0xDF, 0xE1, 'e'})), false},
      {"svc header cut", Cdp(1, Concat2(CcData({{0xFA, 0, 0}}), {0x73})), false},
      {"time code only", Cdp(1, {0x71, 1, 2}), true},
      {"twenty-six packet starts", Cdp(1, manyStartsSection), true},
      {"data without a start", Cdp(1, CcData({{0xFE, 1, 2}, {0xFE, 3, 4}})), true},
      {"oversize packet", Cdp(1, CcData({{0xFF, 0x00, 0xFF}, {0xFE, 0xFF, 0xFF}})), true},
      {"extended header at the end", Cdp(1, CcData({{0xFF, 0x01, 0xE1}})), true},
      {"no marker bits", Cdp(1, CcData({{0x04, 0x94, 0x2C}})), true},
  };
  for (const Row& row : rows) {
    ZUKDebugCapture capture;
    EXPECT_EQ(row.parses, Feed(row.cdp)) << row.name;
    for (size_t s = 0; s < 64; ++s) Blocks(s);
  }
  // cc_valid alone makes a triplet count: the one without marker bits is a field-1 pair.
  const CaptionData pair = dec->GetCC608CaptionData();
  EXPECT_TRUE(pair.f1Present);
  EXPECT_EQ(0x94, pair.f1Byte1);
  EXPECT_EQ(0x2C, pair.f1Byte2);
}

// Packet sizes from the start triplet's size code, and the assembly errors with their records.
TEST_F(Decoder, PacketAssemblyLimitsAndMessages) {
  ZUKDebugCapture capture;
  // Size code 1: two bytes, the start triplet alone completes the packet (41 = service 2, 1 byte,
  // whose data byte would lie past the packet: nothing is handed on).
  ASSERT_TRUE(Feed(Cdp(1, CcData({{0xFF, 0x01, 0x21}}))));
  EXPECT_FALSE(capture.Contains("is not started!"));
  // Size code 0: 128 bytes, so 31 further data triplets still do not overfill it.
  std::vector<std::vector<uint8_t>> triplets = {{0xFF, 0x00, 0x21}};
  for (int i = 0; i < 30; ++i) triplets.push_back({0xFE, 0x00, 0x00});
  ASSERT_TRUE(Feed(Cdp(2, CcData(triplets))));
  EXPECT_FALSE(capture.Contains("has exceeded size"));
  EXPECT_FALSE(capture.Contains("is full!"));
  // Data without a packet start: record 0, free.
  capture.Clear();
  ASSERT_TRUE(Feed(Cdp(10, CcData({{0xFE, 1, 2}}))));
  EXPECT_EQ(2u, [&] {
    size_t n = 0;
    for (const auto& t : capture.Texts())
      if (t.find("CaptionChannelPacketInfo[0] is not started! (status = 0)") != std::string::npos) ++n;
    return n;
  }());
  // A 26th start within one CDP: no record left (index 25), then its bytes and the next start.
  capture.Clear();
  std::vector<std::vector<uint8_t>> starts(27, std::vector<uint8_t>{0xFF, 0x02, 0x00});  // 4 bytes: left open
  ASSERT_TRUE(Feed(Cdp(20, CcData(starts))));
  EXPECT_TRUE(capture.Contains("StartNewCaptionChannelPacketInfo:  out of CaptionChannelPacketInfo structs! 25"));
  EXPECT_TRUE(capture.Contains("AddCaptionChannelPacketInfoData:  Invalid CaptionChannelPacketInfo index: 25"));
  EXPECT_TRUE(capture.Contains("StartNewCaptionChannelPacketInfo:  Invalid CaptionChannelPacketInfo index: 25"));
  // Invalid triplets are named and change nothing; valid ones are named with their type.
  capture.Clear();
  ASSERT_TRUE(Feed(Cdp(30, CcData({{0xF8, 0x94, 0x2C}, {0xFD, 0x15, 0x20}}))));
  EXPECT_TRUE(capture.Contains("2 triplets processed: [0: invalid] [1: valid cc_type=608F2] "));
  const CaptionData pair = dec->GetCC608CaptionData();
  EXPECT_FALSE(pair.f1Present);
  EXPECT_TRUE(pair.f2Present);
}

// An extended block header takes its service number from the next byte, below 7 included; a
// ccsvcinfo section without a cc_data section is still read at the same place.
TEST_F(Decoder, ExtendedHeadersAndServiceInfoWithoutCcData) {
  // Packet of 4 bytes: header 02, block header E1 (service 7, 1 byte), number 03, data 0x41.
  ASSERT_TRUE(Feed(Cdp(1, CcData({{0xFF, 0x02, 0xE1}, {0xFE, 0x03, 0x41}}))));
  const auto blocks = Blocks(3);
  ASSERT_EQ(1u, blocks.size());
  EXPECT_EQ(0x41, blocks[0].back());
  ZUKDebugCapture capture;
  // svc_info_start, change and complete, one entry: service 1 in 'spa', digital.
  ASSERT_TRUE(Feed(Cdp(2, {0x73, 0xF1, 0xC1, 's', 'p', 'a', 0xC0, 0x3F, 0xFF})));
  EXPECT_TRUE(capture.Contains("No CDP Data -- 73 != 72KDR7_CC708_CDPDataId"));
  const KDR7_CC708ServiceData* info = dec->GetAllServiceInfoPtr();
  EXPECT_TRUE(info->serviceInfo[1].bSvcActive);
  EXPECT_TRUE(info->serviceInfo[1].language.IsEqual(KDR7_CC708SvcLang_Spanish));
}

TEST_F(Decoder, OutOfRangeServiceQueuesAreRefused) {
  std::vector<uint8_t> out(4, 1);
  size_t a, b;
  int s;
  bool e;
  EXPECT_FALSE(dec->GetNextServiceBlockInfoFromQueue(64, a, b, s, e));
  EXPECT_FALSE(dec->GetNextServiceBlockDataFromQueue(64, out));
  EXPECT_TRUE(out.empty());
  uint8_t raw[33];
  EXPECT_FALSE(dec->GetNextServiceBlockFromQueue(64, raw));
}
