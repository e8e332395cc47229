// SMPTE 291 packets in VANC lines: words and checksums, the packet check, the searches in 8-
// and 10-bit frames, insertion, the caption line table, the VANC walk and compressed packets.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "cc708_test_helpers.h"
#include "kdr7lineconvert.h"
#include "kdr7publicinterface.h"
#include "kdr7smpteancdata.h"
#include "system/zukdebugcapture.h"

using namespace cc708test;
using A = CKDR7SMPTEAncData;

TEST(SmpteAncWords, ParityAndHeaderChecksum) {
  for (auto [byte, word] : std::vector<std::pair<uint8_t, uint16_t>>{
           {0x00, 0x200}, {0x01, 0x101}, {0x03, 0x203}, {0x61, 0x161}, {0xFF, 0x2FF}, {0x96, 0x296}})
    EXPECT_EQ(word, A::AddEvenParity(byte)) << int(byte);
  uint16_t words[7] = {};
  auto* header = reinterpret_cast<KDR7_SMPTEAncHeader*>(words);
  ASSERT_TRUE(A::MakeAncHeader(header, 0x61, 0x01, 0));
  EXPECT_EQ((std::vector<uint16_t>{0x000, 0x3FF, 0x3FF, 0x161, 0x101, 0x200}), std::vector<uint16_t>(words, words + 6));
  ASSERT_TRUE(A::CalculateAncChecksum(header));
  EXPECT_EQ(0x262, words[6]);
  EXPECT_FALSE(A::MakeAncHeader(nullptr, 1, 2, 3));
  EXPECT_FALSE(A::CalculateAncChecksum(nullptr));
  EXPECT_FALSE(A::SetAncFooterChecksum(nullptr, 0));
}

TEST(SmpteAncWords, ChecksumCoversEveryUserWord) {
  for (unsigned dc : {253u, 254u, 255u}) {
    std::vector<uint16_t> words(dc + 8, 0xABC);  // the guard word after the checksum stays
    std::vector<uint8_t> user(dc, 0x5A);
    auto packet = Packet(0x41, 0x07, user);
    std::copy(packet.begin(), packet.end(), words.begin());
    words[6 + dc] = 0;
    ASSERT_TRUE(A::CalculateAncChecksum(reinterpret_cast<KDR7_SMPTEAncHeader*>(words.data())));
    EXPECT_EQ(packet[6 + dc], words[6 + dc]) << dc;
    EXPECT_EQ(0xABC, words[7 + dc]);
    EXPECT_FALSE(AncParityOrChecksumFailed(words.data(), dc + 7));
  }
}

TEST(SmpteAncWords, PacketCheckFindsEachDefect) {
  const auto good = Packet(0x61, 0x01, {1, 2, 3});
  EXPECT_FALSE(AncParityOrChecksumFailed(good.data(), good.size()));
  auto parity = good;
  parity[7] ^= 0x100;
  EXPECT_TRUE(AncParityOrChecksumFailed(parity.data(), parity.size()));
  auto checksumWord = good;
  checksumWord.back() ^= 0x200;
  EXPECT_TRUE(AncParityOrChecksumFailed(checksumWord.data(), checksumWord.size()));
  auto math = good;
  math.back() = uint16_t(((math.back() + 1) & 0x1FF) | (((math.back() + 1) & 0x100) ? 0 : 0x200));
  EXPECT_TRUE(AncParityOrChecksumFailed(math.data(), math.size()));
  // A null packet is refused like every null pointer (false); no words hold no checksum.
  EXPECT_FALSE(AncParityOrChecksumFailed(nullptr, 7));
  EXPECT_TRUE(AncParityOrChecksumFailed(good.data(), 0));
}

TEST(SmpteAncText, ChannelNamesAndCaptionLines) {
  EXPECT_EQ("kKDR7SMPTEAncChannel_Both", KDR7SMPTEAncChannelSelectToString(kKDR7SMPTEAncChannel_Both, false));
  EXPECT_EQ("Y+C", KDR7SMPTEAncChannelSelectToString(kKDR7SMPTEAncChannel_Both, true));
  EXPECT_EQ("?", KDR7SMPTEAncChannelSelectToString(KDR7_SMPTEAncChannelSelect(7), true));
  const std::vector<std::tuple<KDR7VideoFormat, bool, uint32_t>> lines = {
      {KDR7_FORMAT_1080i_5994, true, 9},  {KDR7_FORMAT_1080i_5994, false, 572}, {KDR7_FORMAT_720p_5994, false, 9},
      {KDR7_FORMAT_720p_5994, true, 9},   {KDR7_FORMAT_1080p_3000, true, 10},   {KDR7_FORMAT_525_5994, true, 11},
      {KDR7_FORMAT_525_5994, false, 274}, {KDR7_FORMAT_625_5000, false, 321},   {KDR7_FORMAT_1080p_2K_6000_A, true, 0},
      {KDR7VideoFormat(0), true, 0}};
  for (auto [format, field1, line] : lines)
    EXPECT_EQ(line, A::GetCaptionAncLineNumber(format, field1)) << int(format) << field1;
}

// ------------------------------------------------------------------ search and insertion

struct FrameCase {
  KDR7VideoFormat format;
  KDR7FrameBufferFormat pixels;
};

class SmpteAncFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SmpteAncFrames, InsertThenFindInEachChannel) {
  Frame frame(GetParam().format, GetParam().pixels);
  ASSERT_TRUE(frame.fd.IsValid());
  ASSERT_GT(frame.fd.GetFirstActiveLine(), 4u);
  const auto cdp = Packet(0x61, 0x01, {0x96, 0x69, 0x10, 0x20, 0x30});
  const auto other = Packet(0x41, 0x05, {7, 8, 9, 10});
  ASSERT_TRUE(A::InsertAnc(other.data(), other.size(), 2, 1, frame.data(), frame.format, frame.pixels));
  ASSERT_TRUE(A::InsertAnc(cdp.data(), cdp.size(), 3, 1, frame.data(), frame.format, frame.pixels));
  ASSERT_TRUE(A::InsertAnc(other.data(), other.size(), 3, 0, frame.data(), frame.format, frame.pixels));

  uint16_t words[262] = {};
  uint32_t count = 0;
  bool error = true;
  ASSERT_TRUE(A::FindAnc(0x61, 0x01, frame.data(), kKDR7SMPTEAncChannel_Y, frame.format, frame.pixels, words, count,
                         262, error));
  EXPECT_FALSE(error);
  EXPECT_EQ(cdp, std::vector<uint16_t>(words, words + count));

  // Any DID: the first packet in luma is the one on line 2; the chroma one is found in C only.
  uint32_t line = 0, pixel = 0;
  ASSERT_TRUE(A::FindAnc(0x2FF, 0x2FF, frame.data(), kKDR7SMPTEAncChannel_Y, frame.format, frame.pixels, words,
                         count, 262, error, 1, line, pixel));
  EXPECT_EQ(2u, line);
  EXPECT_EQ(other, std::vector<uint16_t>(words, words + count));
  line = 3;
  pixel = 0;
  ASSERT_TRUE(A::FindAnc(0x41, 0x05, frame.data(), kKDR7SMPTEAncChannel_C, frame.format, frame.pixels, words, count,
                         262, error, 1, line, pixel));
  EXPECT_EQ(3u, line);
  EXPECT_EQ(0u, pixel);
  // Searching on behind the packet finds nothing more on that line.
  ++pixel;
  EXPECT_FALSE(A::FindAnc(0x41, 0x05, frame.data(), kKDR7SMPTEAncChannel_C, frame.format, frame.pixels, words,
                          count, 262, error, 100, line, pixel));

  // A short maximum cuts the packet and flags it.
  ASSERT_TRUE(A::FindAnc(0x61, 0x01, frame.data(), kKDR7SMPTEAncChannel_Y, frame.format, frame.pixels, words, count,
                         9, error));
  EXPECT_EQ(9u, count);
  EXPECT_TRUE(error);

  // The buffer form reads the same packet.
  KDR7Buffer buffer(frame.data(), frame.words.size() * 4);
  std::vector<uint16_t> found;
  uint16_t l16 = 0, p16 = 0;
  ASSERT_TRUE(A::FindAnc(0x61, 0x01, buffer, frame.fd, kKDR7SMPTEAncChannel_Y, found, error, 1, l16, p16));
  EXPECT_EQ(cdp, found);
  EXPECT_EQ(3, l16);
}

// Rows with noise, a lone all-ones sample or a flag in mid-row hold no packet the searches
// take: they are passed over, and the packet below them is found on its own line.
TEST_P(SmpteAncFrames, NoiseRowsAbovePacketArePassedOver) {
  Frame frame(GetParam().format, GetParam().pixels);
  const uint32_t rowBytes = frame.fd.GetBytesPerRow(0);
  for (uint32_t row = 0; row < 3; ++row) {
    auto* bytes = static_cast<uint8_t*>(frame.fd.GetWriteableRowAddress(frame.data(), row, 0));
    for (uint32_t i = 0; i < rowBytes; ++i) bytes[i] = uint8_t(i * 37 + 5 + row);
    if (row == 1) {
      if (frame.pixels == KDR7_FBF_10BIT_YCBCR)
        frame.words[row * rowBytes / 4 + 5] = 0x3FFu << 10;
      else
        bytes[40] = 0x00, bytes[42] = 0xFF, bytes[44] = 0xFF;  // a chroma flag, not at the start
    }
  }
  const auto cdp = Packet(0x61, 0x01, {0x96, 0x69, 0x10, 0x20});
  ASSERT_TRUE(A::InsertAnc(cdp.data(), cdp.size(), 3, 1, frame.data(), frame.format, frame.pixels));
  uint16_t words[262] = {};
  uint32_t count = 0, line = 0, pixel = 0;
  bool error = true;
  ASSERT_TRUE(A::FindAnc(0x2FF, 0x2FF, frame.data(), kKDR7SMPTEAncChannel_Y, frame.format, frame.pixels, words,
                         count, 262, error, 1, line, pixel));
  EXPECT_EQ(3u, line);
  EXPECT_FALSE(error);
  EXPECT_EQ(cdp, std::vector<uint16_t>(words, words + count));
  line = pixel = 0;
  EXPECT_FALSE(A::FindAnc(0x2FF, 0x2FF, frame.data(), kKDR7SMPTEAncChannel_C, frame.format, frame.pixels, words,
                          count, 262, error, 1, line, pixel));
}

INSTANTIATE_TEST_SUITE_P(Formats, SmpteAncFrames,
                         ::testing::Values(FrameCase{KDR7_FORMAT_1080i_5994, KDR7_FBF_10BIT_YCBCR},
                                           FrameCase{KDR7_FORMAT_1080i_5994, KDR7_FBF_8BIT_YCBCR},
                                           FrameCase{KDR7_FORMAT_720p_5994, KDR7_FBF_10BIT_YCBCR},
                                           FrameCase{KDR7_FORMAT_1080p_3000, KDR7_FBF_8BIT_YCBCR}));

// Nothing written, or a packet the line cannot hold, answers false (the frame untouched).
TEST(SmpteAncInsert, RefusesWhatDoesNotFit) {
  Frame frame(KDR7_FORMAT_1080i_5994, KDR7_FBF_8BIT_YCBCR);
  const auto cdp = Packet(0x61, 0x01, {1, 2, 3});
  const auto before = frame.words;
  EXPECT_FALSE(A::InsertAnc(cdp.data(), cdp.size(), 0, 1, frame.data(), frame.format, KDR7_FBF_ARGB));
  EXPECT_FALSE(A::InsertAnc(cdp.data(), 0, 0, 1, frame.data(), frame.format, frame.pixels));
  EXPECT_FALSE(A::InsertAnc(cdp.data(), cdp.size(), 0, 2 * 1920 - 2 * 9, frame.data(), frame.format, frame.pixels));
  EXPECT_FALSE(A::InsertAnc(cdp.data(), cdp.size(), frame.fd.GetRasterHeight(), 1, frame.data(), frame.format,
                            frame.pixels));
  EXPECT_EQ(before, frame.words);
  // 2vuy stores the low bytes: 00 FF FF 61 01 ... in the luma samples.
  ASSERT_TRUE(A::InsertAnc(cdp.data(), cdp.size(), 0, 1, frame.data(), frame.format, frame.pixels));
  const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
  EXPECT_EQ((std::vector<uint8_t>{0x00, 0xFF, 0xFF, 0x61, 0x01, 0x03}),
            (std::vector<uint8_t>{bytes[1], bytes[3], bytes[5], bytes[7], bytes[9], bytes[11]}));
}

// A packet written into a 10-bit line changes the words its samples lie in and no other: the
// rest of the line, and the row's padding after the last pixel, keep their bits (1280 and 2048
// pixels end inside a v210 word).
TEST(SmpteAncInsert, TenBitWriteKeepsEveryWordNoPacketTouches) {
  for (KDR7VideoFormat format : {KDR7_FORMAT_720p_5994, KDR7_FORMAT_1080i_5994, KDR7_FORMAT_1080p_2K_6000_A}) {
    Frame frame(format, KDR7_FBF_10BIT_YCBCR);
    ASSERT_TRUE(frame.fd.IsValid()) << format;
    const uint32_t rowWords = frame.fd.GetBytesPerRow(0) / 4, line = 2;
    uint32_t* row = static_cast<uint32_t*>(frame.fd.GetWriteableRowAddress(frame.data(), line, 0));
    // Every field of the row, padding included, holds a value no packet word has here.
    for (uint32_t w = 0; w < rowWords; ++w) row[w] = 0x2AAu | 0x2AAu << 10 | 0x2AAu << 20 | 3u << 30;
    const std::vector<uint32_t> before(row, row + rowWords);
    const auto packet = Packet(0x61, 0x01, {1, 2, 3, 4, 5});
    const uint32_t first = 31;  // luma samples 31, 33 ... 53: words 10 to 17
    ASSERT_TRUE(A::InsertAnc(packet.data(), packet.size(), line, first, frame.data(), format, frame.pixels));
    const uint32_t lastSample = first + 2 * uint32_t(packet.size() - 1);
    for (uint32_t w = 0; w < rowWords; ++w) {
      if (w >= first / 3 && w <= lastSample / 3) continue;
      ASSERT_EQ(before[w], row[w]) << "format " << format << ", word " << w;
    }
    std::vector<uint16_t> samples(2 * frame.fd.GetRasterWidth() + 8);
    UnpackLine_10BitYUVto16BitYUV(row, samples.data(), frame.fd.GetRasterWidth());
    for (size_t i = 0; i < packet.size(); ++i) EXPECT_EQ(packet[i], samples[first + 2 * i]) << i;
    EXPECT_EQ(0x2AA, samples[first - 1]);
    EXPECT_EQ(0x2AA, samples[lastSample + 1]);
  }
}

TEST(SmpteAncSearch, RefusedArgumentsAndUnsearchableFrames) {
  Frame frame(KDR7_FORMAT_720p_5994, KDR7_FBF_8BIT_YCBCR);  // 1280 pixels: 8-bit lines cannot be unpacked
  const auto cdp = Packet(0x61, 0x01, {1, 2, 3});
  ASSERT_TRUE(A::InsertAnc(cdp.data(), cdp.size(), 1, 1, frame.data(), frame.format, frame.pixels));
  uint16_t words[262];
  uint32_t count = 0;
  EXPECT_FALSE(A::FindAnc(0x61, 0x01, frame.data(), kKDR7SMPTEAncChannel_Y, frame.format, frame.pixels, words, count,
                          262));
  EXPECT_FALSE(A::FindAnc(0x61, 0x01, nullptr, kKDR7SMPTEAncChannel_Y, frame.format, frame.pixels, words, count, 262));
  EXPECT_FALSE(A::FindAnc(0x61, 0x01, frame.data(), kKDR7SMPTEAncChannel_Y, frame.format, KDR7_FBF_ARGB, words,
                          count, 262));
  bool error = false;
  uint32_t line = 0, pixel = 0;
  EXPECT_FALSE(A::FindAnc(0x61, 0x01, frame.data(), kKDR7SMPTEAncChannel_Y, frame.format, frame.pixels, words, count,
                          262, error, 0, line, pixel));
  // A video format without a raster has no VANC line: the search ends as not found.
  {
    ZUKDebugCapture capture;
    ASSERT_GE(capture.OpenStatus(), 0);
    EXPECT_FALSE(A::FindAnc(0x61, 0x01, frame.data(), kKDR7SMPTEAncChannel_Y, KDR7VideoFormat(0), frame.pixels, words,
                            count, 262));
    EXPECT_TRUE(capture.Contains("FindAnc:\tPacket with DID=0x0061 SID=0x0001 not found in Y in every 1 lines 0-"));
  }
  // The buffer form never reads rows beyond the buffer it was given.
  Frame big(KDR7_FORMAT_1080i_5994, KDR7_FBF_10BIT_YCBCR);
  ASSERT_TRUE(A::InsertAnc(cdp.data(), cdp.size(), 20, 1, big.data(), big.format, big.pixels));
  KDR7Buffer small(big.data(), big.fd.GetBytesPerRow(0) * 10);
  std::vector<uint16_t> found;
  uint16_t l16 = 0, p16 = 0;
  EXPECT_FALSE(A::FindAnc(0x61, 0x01, small, big.fd, kKDR7SMPTEAncChannel_Y, found, error, 1, l16, p16));
}

TEST(SmpteAncLines, PacketsOfOneLine) {
  std::vector<uint16_t> line(2 * 720, 0x040);
  const auto a = Packet(0x61, 0x01, {1, 2}), b = Packet(0x41, 0x07, {3});
  for (size_t i = 0; i < a.size(); ++i) line[1 + 2 * i] = a[i];
  for (size_t i = 0; i < b.size(); ++i) line[101 + 2 * i] = b[i];
  std::vector<std::vector<uint16_t>> packets;
  std::vector<uint16_t> positions;
  ASSERT_TRUE(A::GetAncPacketsFromVANCLine(line, kKDR7SMPTEAncChannel_Y, packets, positions));
  ASSERT_EQ(2u, packets.size());
  EXPECT_EQ(a, packets[0]);
  EXPECT_EQ(b, packets[1]);
  EXPECT_EQ((std::vector<uint16_t>{1, 101}), positions);
  EXPECT_FALSE(A::GetAncPacketsFromVANCLine(std::vector<uint16_t>(11, 0), kKDR7SMPTEAncChannel_Y, packets, positions));
}

// A line of T samples: a packet whose last word is the line's last sample, or one that starts in
// the last thirteen samples, is not taken; a defective packet ends the scan, keeping those before.
TEST(SmpteAncLines, LineEndsAndDefectsEndTheScan) {
  const auto p = Packet(0x61, 0x01, {1, 2});  // 9 words over 17 samples of a 100-sample line
  std::vector<std::vector<uint16_t>> packets;
  std::vector<uint16_t> positions;
  for (auto [first, found] : std::vector<std::pair<size_t, bool>>{{81, true}, {83, false}}) {
    std::vector<uint16_t> line(100, 0x040);
    for (size_t i = 0; i < p.size(); ++i) line[first + 2 * i] = p[i];
    EXPECT_EQ(found, A::GetAncPacketsFromVANCLine(line, kKDR7SMPTEAncChannel_Y, packets, positions)) << first;
    EXPECT_EQ(found ? 1u : 0u, packets.size()) << first;
  }
  std::vector<uint16_t> line(2 * 720, 0x040);
  auto bad = Packet(0x41, 0x07, {3});
  bad[6] ^= 0x100;  // a parity error in the user word
  for (size_t i = 0; i < p.size(); ++i) line[1 + 2 * i] = p[i];
  for (size_t i = 0; i < bad.size(); ++i) line[101 + 2 * i] = bad[i];
  EXPECT_FALSE(A::GetAncPacketsFromVANCLine(line, kKDR7SMPTEAncChannel_Y, packets, positions));
  ASSERT_EQ(1u, packets.size());
  EXPECT_EQ(p, packets[0]);
  EXPECT_EQ((std::vector<uint16_t>{1}), positions);
  // A count larger than the whole line.
  std::vector<uint16_t> shortLine(40, 0x040);
  const auto big = Packet(0x41, 0x07, std::vector<uint8_t>(40, 1));
  for (size_t i = 0; i < 6; ++i) shortLine[i] = big[i];
  EXPECT_FALSE(A::GetAncPacketsFromVANCLine(shortLine, kKDR7SMPTEAncChannel_Both, packets, positions));
  EXPECT_TRUE(packets.empty());
}

// The search takes a packet only when the sample after its last word lies in the line.
TEST(SmpteAncSearch, PacketsAtTheLineEnd) {
  Frame frame(KDR7_FORMAT_1080i_5994, KDR7_FBF_10BIT_YCBCR);
  const auto p = Packet(0x61, 0x01, {1, 2, 3});  // 10 words
  const uint32_t samples = 2 * 1920;
  // Last word on the second-to-last luma sample: found; two samples later: not found.
  ASSERT_TRUE(A::InsertAnc(p.data(), p.size(), 4, samples - 1 - 2 * 9 - 2, frame.data(), frame.format, frame.pixels));
  uint16_t words[262];
  uint32_t count = 0, line = 0, pixel = 0;
  bool error = true;
  ASSERT_TRUE(A::FindAnc(0x61, 0x01, frame.data(), kKDR7SMPTEAncChannel_Y, frame.format, frame.pixels, words, count,
                         262, error, 1, line, pixel));
  EXPECT_EQ(4u, line);
  EXPECT_FALSE(error);
  Frame last(KDR7_FORMAT_1080i_5994, KDR7_FBF_10BIT_YCBCR);
  std::vector<uint16_t> unpacked(samples + 8, 0x040);
  for (size_t i = 0; i < p.size(); ++i) unpacked[samples - 1 - 2 * 9 + 2 * i] = p[i];  // last word = last sample
  PackLine_16BitYUVto10BitYUV(unpacked.data(), static_cast<uint32_t*>(last.fd.GetWriteableRowAddress(last.data(), 4, 0)),
                              1920);
  line = pixel = 0;
  EXPECT_FALSE(A::FindAnc(0x61, 0x01, last.data(), kKDR7SMPTEAncChannel_Y, last.format, last.pixels, words, count, 262,
                          error, 1, line, pixel));
  // A flag sequence in the last twelve samples is never a candidate, though the packet fits.
  Frame tail(KDR7_FORMAT_1080i_5994, KDR7_FBF_10BIT_YCBCR);
  const auto empty = Packet(0x61, 0x01, {});
  std::fill(unpacked.begin(), unpacked.end(), 0x040);
  for (size_t i = 0; i < empty.size(); ++i) unpacked[samples - 12 + i] = empty[i];
  PackLine_16BitYUVto10BitYUV(unpacked.data(), static_cast<uint32_t*>(tail.fd.GetWriteableRowAddress(tail.data(), 4, 0)),
                              1920);
  line = pixel = 0;
  EXPECT_FALSE(A::FindAnc(0x61, 0x01, tail.data(), kKDR7SMPTEAncChannel_Both, tail.format, tail.pixels, words, count,
                          262, error, 1, line, pixel));
}

// 8-bit lines: a packet at a stream's first sample is read with its parity restored and its
// checksum recomputed whatever byte is stored; the unpacking wants N >= 12 and a multiple of 4.
TEST(SmpteAncLines, EightBitUnpacking) {
  const auto p = Packet(0x61, 0x01, {0x96, 0x69});
  std::vector<uint8_t> line(2 * 24, 0x10);
  for (size_t i = 0; i < p.size(); ++i) line[1 + 2 * i] = uint8_t(p[i]);
  line[1 + 2 * 8] = 0x55;  // a wrong stored checksum byte
  std::vector<uint16_t> words;
  ASSERT_TRUE(A::UnpackLine_8BitYUVtoUWordSequence(line.data(), words, 24));
  ASSERT_EQ(48u, words.size());
  for (size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i], words[1 + 2 * i]) << i;
  EXPECT_EQ(0x10u << 2, words[0]);
  EXPECT_EQ(0x10u << 2, words[1 + 2 * 9]);
  // Preceded by a non-flag sample in its stream, the same packet is only widened samples.
  std::vector<uint8_t> late(2 * 24, 0x10);
  for (size_t i = 0; i < p.size(); ++i) late[3 + 2 * i] = uint8_t(p[i]);
  ASSERT_TRUE(A::UnpackLine_8BitYUVtoUWordSequence(late.data(), words, 24));
  EXPECT_EQ(0x3FCu, words[5]);
  EXPECT_EQ(uint16_t(0x61 << 2), words[9]);
  for (uint32_t pixels : {8u, 22u}) {
    EXPECT_FALSE(A::UnpackLine_8BitYUVtoUWordSequence(line.data(), words, pixels)) << pixels;
    EXPECT_EQ(std::vector<uint16_t>(2 * pixels, 0), words) << pixels;
  }
  EXPECT_FALSE(A::UnpackLine_8BitYUVtoUWordSequence(nullptr, words, 24));
}

// The refusals of the 8-bit unpacking are quiet: the lines of the anc library's own unpacker
// are not this class's.
TEST(SmpteAncLines, EightBitRefusalsLogNothing) {
  std::vector<uint8_t> line(2 * 24, 0x10);
  std::vector<uint16_t> words;
  std::vector<uint16_t> out(2 * 24);
  ZUKDebugCapture capture;
  ASSERT_GE(capture.OpenStatus(), 0);
  for (uint32_t pixels : {8u, 22u, 18u}) {
    SCOPED_TRACE(pixels);
    EXPECT_FALSE(A::UnpackLine_8BitYUVtoUWordSequence(line.data(), words, pixels));
    EXPECT_FALSE(UnPackAndShiftAnc8BitLineData(line.data(), out.data(), pixels));
  }
  EXPECT_FALSE(A::UnpackLine_8BitYUVtoUWordSequence(nullptr, words, 24));
  EXPECT_FALSE(UnPackAndShiftAnc8BitLineData(nullptr, out.data(), 24));
  EXPECT_FALSE(capture.Contains("Unpack8BitYCbCrToU16sVANCLine")) << capture.Texts().size();
  EXPECT_EQ(0u, capture.Count());
  EXPECT_TRUE(A::UnpackLine_8BitYUVtoUWordSequence(line.data(), words, 24));
}

// ------------------------------------------------------------------ VANC walk

TEST(SmpteAncWalk, InterlacedVisitsFieldOneThenFieldTwo) {
  const KDR7FormatDescriptor fd(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_TALL);
  const KDR7SmpteLineNumber numbering(KDR7_STANDARD_1080);
  ASSERT_EQ(32u, fd.GetFirstActiveLine());
  std::vector<std::tuple<int, uint32_t, uint32_t>> visited;
  KDR7_SMPTEAncChannelSelect channel;
  uint32_t line = 0, raster = 0;
  for (bool more = A::FirstVancLineAndChannel(fd, numbering, channel, line, raster); more;
       more = A::NextVancLineAndChannel(fd, numbering, channel, line, raster))
    visited.emplace_back(channel, line, raster);
  ASSERT_EQ(64u, visited.size());
  for (uint32_t i = 0; i < 32; ++i) {
    const uint32_t k = i % 16, field2 = i / 16;
    EXPECT_EQ(std::make_tuple(0, field2 ? 568 + k : 5 + k, 2 * k + field2), visited[2 * i]) << i;
    EXPECT_EQ(std::make_tuple(1, field2 ? 568 + k : 5 + k, 2 * k + field2), visited[2 * i + 1]) << i;
    EXPECT_EQ(2 * k + field2, A::GetVancLineOffset(fd, numbering, field2 ? 568 + k : 5 + k));
  }
  EXPECT_EQ(0u, A::GetVancLineOffset(fd, numbering, 100));
}

TEST(SmpteAncWalk, ProgressiveVisitsEveryLineInOrder) {
  const KDR7FormatDescriptor fd(KDR7_STANDARD_720, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_TALL);
  const KDR7SmpteLineNumber numbering(KDR7_STANDARD_720);
  const uint32_t V = fd.GetFirstActiveLine(), F1 = numbering.GetField1FirstLine();
  ASSERT_GT(V, 0u);
  KDR7_SMPTEAncChannelSelect channel;
  uint32_t line = 0, raster = 0, visits = 0;
  for (bool more = A::FirstVancLineAndChannel(fd, numbering, channel, line, raster); more;
       more = A::NextVancLineAndChannel(fd, numbering, channel, line, raster), ++visits) {
    EXPECT_EQ(visits % 2 ? kKDR7SMPTEAncChannel_C : kKDR7SMPTEAncChannel_Y, channel);
    EXPECT_EQ(F1 - V + visits / 2, line);
    EXPECT_EQ(visits / 2, raster);
  }
  EXPECT_EQ(2 * V, visits);
}

// ------------------------------------------------------------------ compressed packets

TEST(SmpteAncCompressed, PacketRoundTripAndLocation) {
  const auto packet = Packet(0x61, 0x01, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  uint8_t bytes[32] = {};
  uint32_t written = 99;
  EXPECT_FALSE(A::CompressAncPacket(packet.data(), bytes, 16, written, kKDR7SMPTEAncChannel_Y, 321));
  EXPECT_EQ(0u, written);
  ASSERT_TRUE(A::CompressAncPacket(packet.data(), bytes, 17, written, kKDR7SMPTEAncChannel_Y, 321));
  EXPECT_EQ(17u, written);
  EXPECT_EQ(0xC1, bytes[0]);
  EXPECT_EQ(0x42, bytes[1]);
  uint16_t words[262] = {};
  uint32_t count = 0, line = 0;
  bool located = false;
  KDR7_SMPTEAncChannelSelect channel = kKDR7SMPTEAncChannel_C;
  A::DecompressAncPacket(bytes, words, count, located, channel, line);
  EXPECT_TRUE(located);
  EXPECT_EQ(kKDR7SMPTEAncChannel_Y, channel);
  EXPECT_EQ(321u, line);
  EXPECT_EQ(packet, std::vector<uint16_t>(words, words + count));
}

TEST(SmpteAncCompressed, FindInRunTakesWholePacketsOnly) {
  std::vector<uint8_t> run(22, 0);
  run[5] = 3;             // first packet: DC 3, 10 bytes
  run[10 + 3] = 0x61;     // second: DID 0x61 SDID 0x01, DC 5, 12 bytes
  run[10 + 4] = 0x01;
  run[10 + 5] = 5;
  const uint8_t* start = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(A::FindCompressedAnc(0x61, 0x01, run.data(), 22, start, size));
  EXPECT_EQ(run.data() + 10, start);
  EXPECT_EQ(12u, size);
  EXPECT_FALSE(A::FindCompressedAnc(0x61, 0x01, run.data(), 21, start, size));  // cut by the end of the run
  EXPECT_EQ(nullptr, start);
  EXPECT_FALSE(A::FindCompressedAnc(0x61, 0x01, nullptr, 22, start, size));
}

class SmpteAncRun : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SmpteAncRun, ExtractThenEmbedRestoresEveryPacket) {
  Frame frame(GetParam().format, GetParam().pixels);
  const KDR7SmpteLineNumber numbering(GetKDR7StandardFromVideoFormat(frame.format));
  const auto a = Packet(0x61, 0x01, {9, 8, 7}), b = Packet(0x41, 0x05, {1}), c = Packet(0x45, 0x01, {2, 2});
  const uint32_t lineA = A::GetCaptionAncLineNumber(frame.format, true);
  ASSERT_TRUE(A::InsertAncAtSmpteLine(a.data(), a.size(), lineA, 1, frame.data(), frame.format, frame.pixels));
  ASSERT_TRUE(A::InsertAncAtSmpteLine(b.data(), b.size(), lineA, 0, frame.data(), frame.format, frame.pixels));
  ASSERT_TRUE(A::InsertAncAtSmpteLine(c.data(), c.size(), lineA + 1, 1, frame.data(), frame.format, frame.pixels));
  std::vector<uint8_t> run(256, 0);
  uint32_t written = 0;
  ASSERT_TRUE(A::ExtractCompressedAnc(frame.data(), run.data(), 256, written, frame.format, frame.pixels));
  EXPECT_EQ(a.size() + b.size() + c.size(), written);
  Frame blank(frame.format, frame.pixels);
  ASSERT_TRUE(A::EmbedCompressedAnc(run.data(), blank.data(), written, blank.format, blank.pixels));
  EXPECT_EQ(frame.words, blank.words);
  // Too little room: packets are passed over, never cut, and the walk ends.
  uint32_t partial = 0;
  EXPECT_TRUE(A::ExtractCompressedAnc(frame.data(), run.data(), 12, partial, frame.format, frame.pixels));
  EXPECT_EQ(a.size(), partial);  // the luma packet fits; the chroma one after it does not
}

INSTANTIATE_TEST_SUITE_P(Formats, SmpteAncRun,
                         ::testing::Values(FrameCase{KDR7_FORMAT_1080i_5994, KDR7_FBF_10BIT_YCBCR},
                                           FrameCase{KDR7_FORMAT_1080i_5994, KDR7_FBF_8BIT_YCBCR},
                                           FrameCase{KDR7_FORMAT_720p_5994, KDR7_FBF_10BIT_YCBCR},
                                           FrameCase{KDR7_FORMAT_1080p_3000, KDR7_FBF_8BIT_YCBCR}));

TEST(SmpteAncCompressed, UnlocatedPacketsFillPositionsInWalkOrder) {
  Frame frame(KDR7_FORMAT_1080i_5994, KDR7_FBF_10BIT_YCBCR);
  std::vector<uint8_t> run;
  for (uint8_t i = 0; i < 3; ++i) {
    const auto p = Packet(0x50, i, {i});
    uint8_t bytes[16];
    uint32_t n = 0;
    ASSERT_TRUE(A::CompressAncPacket(p.data(), bytes, 16, n, kKDR7SMPTEAncChannel_Y, 0));
    bytes[0] &= 0x7F;  // no location
    run.insert(run.end(), bytes, bytes + n);
  }
  ASSERT_TRUE(A::EmbedCompressedAnc(run.data(), frame.data(), uint32_t(run.size()), frame.format, frame.pixels));
  // Y then C of raster line 0, then Y of raster line 2 (field 1's next VANC line).
  const std::vector<std::tuple<KDR7_SMPTEAncChannelSelect, uint32_t, uint8_t>> expected = {
      {kKDR7SMPTEAncChannel_Y, 0, 0}, {kKDR7SMPTEAncChannel_C, 0, 1}, {kKDR7SMPTEAncChannel_Y, 2, 2}};
  for (auto [channel, raster, sdid] : expected) {
    uint16_t words[262];
    uint32_t count = 0, line = raster, pixel = 0;
    bool error = true;
    ASSERT_TRUE(A::FindAnc(0x50, sdid, frame.data(), channel, frame.format, frame.pixels, words, count, 262, error, 1,
                           line, pixel));
    EXPECT_EQ(raster, line);
    EXPECT_EQ(0u, pixel);
    EXPECT_FALSE(error);
  }
}

// A UHD raster has no VANC lines in tall mode: nothing is embedded into its picture and nothing
// in the picture's first line is taken for a packet.
TEST(SmpteAncCompressed, UhdRasterHasNoVancPositions) {
  Frame frame(KDR7_FORMAT_3840x2160p_2398, KDR7_FBF_10BIT_YCBCR);
  ASSERT_TRUE(frame.fd.IsValid());
  ASSERT_EQ(0u, frame.fd.GetFirstActiveLine());
  const auto p = Packet(0x61, 0x01, {9, 8, 7});
  std::vector<uint8_t> run;
  for (bool located : {false, true}) {
    uint8_t bytes[16];
    uint32_t n = 0;
    ASSERT_TRUE(A::CompressAncPacket(p.data(), bytes, 16, n, kKDR7SMPTEAncChannel_Y, 9));
    if (!located) bytes[0] &= 0x7F;
    run.insert(run.end(), bytes, bytes + n);
  }
  const auto blank = frame.words;
  EXPECT_FALSE(A::EmbedCompressedAnc(run.data(), frame.data(), uint32_t(run.size()), frame.format, frame.pixels));
  EXPECT_TRUE(blank == frame.words);
  ASSERT_TRUE(A::InsertAnc(p.data(), p.size(), 0, 1, frame.data(), frame.format, frame.pixels));
  std::vector<uint8_t> out(64, 0);
  uint32_t written = 0;
  EXPECT_FALSE(A::ExtractCompressedAnc(frame.data(), out.data(), uint32_t(out.size()), written, frame.format,
                                       frame.pixels));
  EXPECT_EQ(0u, written);
}

// Hostile runs and frames: every one is handled inside its bounds (AddressSanitizer watches).
TEST(SmpteAncCompressed, HostileRunsStayInBounds) {
  const std::vector<std::vector<uint8_t>> runs = {
      {}, {0x80}, {0x80, 0, 0, 0x61, 0x01, 0xFF}, {0x80, 0, 0, 0x61, 0x01, 200, 1, 2, 3},
      std::vector<uint8_t>(6, 0xFF), std::vector<uint8_t>(300, 0x00), std::vector<uint8_t>(7, 0x00)};
  for (const auto& bytes : runs) {
    Frame frame(KDR7_FORMAT_1080i_5994, KDR7_FBF_10BIT_YCBCR);
    // Copy into an exact-size heap block so that any over-read is caught.
    std::vector<uint8_t> exact(bytes);
    const uint8_t* start = nullptr;
    uint32_t size = 0;
    A::FindCompressedAnc(0x61, 0x01, exact.empty() ? nullptr : exact.data(), uint32_t(exact.size()), start, size);
    A::EmbedCompressedAnc(exact.empty() ? nullptr : exact.data(), frame.data(), uint32_t(exact.size()), frame.format,
                          frame.pixels);
  }
  // A frame whose VANC lines are full of flag sequences with huge counts.
  Frame frame(KDR7_FORMAT_1080i_5994, KDR7_FBF_8BIT_YCBCR);
  auto* bytes = reinterpret_cast<uint8_t*>(frame.data());
  for (uint32_t row = 0; row < frame.fd.GetFirstActiveLine(); ++row)
    for (uint32_t i = 0; i + 12 <= 2 * 1920; i += 12) {
      uint8_t* p = bytes + row * frame.fd.GetBytesPerRow(0) + i;
      const uint8_t pattern[12] = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x61, 0x61, 0x01, 0x01, 0xFF, 0xFF};
      std::copy(pattern, pattern + 12, p);
    }
  std::vector<uint8_t> out(64);
  uint32_t written = 0;
  A::ExtractCompressedAnc(frame.data(), out.data(), uint32_t(out.size()), written, frame.format, frame.pixels);
  EXPECT_LE(written, out.size());
}
