// SMPTE 291 packets as words in VANC lines: packet words, 8-bit line expansion, the packet
// search with its parity and checksum checks, and whole lists written into and read back
// from the VANC lines of SD and HD frame buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ancillarydata_cea608.h"
#include "ancillarylist.h"
#include "kdr7formatdescriptor.h"
#include "kdr7lineconvert.h"
#include "kdr7publicinterface.h"

namespace {

// Builds a packet through its setters for the tests below. An empty payload skips SetPayloadData,
// because data() of an empty vector may be null. The default location is luma with no fixed
// horizontal position, the form the frame writer will place by itself.
ZUKAncillaryData Digital(u8 did, u8 sid, std::vector<u8> payload, u16 line,
                         ZUKAncDataChannel channel = ZUKAncDataChannel_Y, u16 offset = ZUKAncHorizOffset_AnyVanc) {
  ZUKAncillaryData pkt;
  pkt.SetDID(did);
  pkt.SetSID(sid);
  if (!payload.empty()) pkt.SetPayloadData(payload.data(), u32(payload.size()));
  pkt.SetLocationLineNumber(line);
  pkt.SetLocationDataChannel(channel);
  pkt.SetLocationHorizOffset(offset);
  return pkt;
}

// Gives a repeatable payload that steps by 7 and wraps modulo 256: Bytes(3, 50) is 50, 57, 64.
// Since 7 and 256 share no factor, no value recurs within 256 bytes, so a shifted or truncated
// payload shows up in a comparison.
std::vector<u8> Bytes(u32 count, u8 seed) {
  std::vector<u8> out(count);
  for (u32 i = 0; i < count; ++i) out[i] = u8(seed + 7 * i);
  return out;
}

// Filled by Capture while a test runs and emptied by SetUp. Tests that compare the whole vector
// also clear it themselves, because helpers such as SearchLine::Put log too.
std::vector<std::string> gMessages;
void Capture(int, int, const char*, int, const std::string& message) { gMessages.push_back(message); }
// Matches a substring in any message since the last clear, so it proves neither the order of
// messages nor that no others were logged. Tests that need that compare gMessages itself.
bool Logged(const std::string& needle) {
  for (const std::string& m : gMessages)
    if (m.find(needle) != std::string::npos) return true;
  return false;
}

// Routes library reports into gMessages for the length of one test. The vector is emptied before
// the hook goes in, so no test sees another's messages.
class VancTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gMessages.clear();
    AncSetReportHook(Capture);
  }
  // The hook is global state; passing null takes Capture out again, so reports made outside these
  // tests do not pile up in gMessages.
  void TearDown() override { AncSetReportHook(nullptr); }
};

//---------------------------------------------------------------------------------------------
// Packet words

TEST_F(VancTest, DigitalPacketWordsCarryParityAndChecksum) {
  ZUKAncillaryData pkt = Digital(0x61, 0x01, {0x01, 0x02}, 9);
  std::vector<u16> words;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.GenerateTransmitData(words));
  // Bit 8 makes the ones in bits 0-8 even and bit 9 is its inverse: 0x61 has three ones, so it
  // becomes 0x161. The checksum adds the low nine bits from DID to the last data word: 0x161 +
  // 0x101 + 0x102 + 0x101 + 0x102 = 0x567, kept to nine bits as 0x167. Bit 8 is set there, so bit
  // 9 stays clear.
  EXPECT_EQ((std::vector<u16>{0x000, 0x3FF, 0x3FF, 0x161, 0x101, 0x102, 0x101, 0x102, 0x167}), words);
  // Appending keeps what was there.
  ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.GenerateTransmitData(words));
  // Two calls of 9 words each. A caller who wants one packet alone must pass an empty vector.
  EXPECT_EQ(18u, words.size());
  EXPECT_TRUE(Logged("Appended 9 UWords"));
}

TEST_F(VancTest, RawPacketWordsAreItsSamplesAlone) {
  ZUKAncillaryData pkt = Digital(0, 0, {0x10, 0x7E}, 21);
  // Raw coding drops the flag, the header, the checksum and the parity bits. With parity 0x10
  // would be 0x110 and 0x7E would be 0x27E; here both are merely widened.
  pkt.SetDataCoding(ZUKAncDataCoding_Raw);
  std::vector<u16> words;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.GenerateTransmitData(words));
  EXPECT_EQ((std::vector<u16>{0x010, 0x07E}), words);

  std::vector<u16> parity, plain;
  const ZUKAncillaryData ends = Digital(1, 1, {0x00, 0xFF}, 9);
  ends.GetPayloadData(parity, true);
  ends.GetPayloadData(plain, false);
  // Zero ones and eight ones are both even, so bit 8 is clear and bit 9 set at both ends of the
  // byte range.
  EXPECT_EQ((std::vector<u16>{0x200, 0x2FF}), parity);
  EXPECT_EQ((std::vector<u16>{0x000, 0x0FF}), plain);
}

TEST_F(VancTest, PayloadOver255BytesIsRefusedAndNothingAppended) {
  // The data count travels in the low eight bits of one word, so 255 is the largest payload that
  // can be expressed; 256 is the first size to be refused.
  ZUKAncillaryData pkt = Digital(0x61, 0x01, Bytes(256, 1), 9);
  std::vector<u16> words{1, 2, 3};
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.GenerateTransmitData(words));
  // The caller's vector must be left as it was on failure, since it may already hold earlier
  // packets.
  EXPECT_EQ(3u, words.size());
  EXPECT_TRUE(Logged("Failed: ZUK_STATUS_RANGE: origSize=3"));
}

TEST_F(VancTest, SetFromSMPTE334ChecksLengthsBeforeReading) {
  // A packet with DC 2 needs 7 + 2 = 9 words; the three zeros after it are surplus. The word 0x1AA
  // has the wrong parity for 0xAA, and the checksum is not the true sum, which would be 0x1CA.
  // This reader takes both as they are and checks lengths alone.
  const u16 words[12] = {0x000, 0x3FF, 0x3FF, 0x161, 0x102, 0x102, 0x1AA, 0x2BB, 0x1CC, 0, 0, 0};
  const ZUKAncDataLoc loc(ZUKAncDataLink_B, ZUKAncDataChannel_C, 12, ZUKAncHorizOffset_AnyVanc, ZUKAncDataStream_2);
  ZUKAncillaryData pkt;
  EXPECT_EQ(ZUK_STATUS_NULL, pkt.SetFromSMPTE334(nullptr, 9, loc));
  // Six words are one short of the smallest packet of seven, so DC could not be relied on. Eight
  // words pass that minimum but fall one short of what DC 2 asks for.
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.SetFromSMPTE334(words, 6, loc));
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.SetFromSMPTE334(words, 8, loc));
  // The exact length and a longer buffer must give the same packet: DC decides where it ends, not
  // the count passed in.
  for (u32 count : {9u, 12u}) {
    ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.SetFromSMPTE334(words, count, loc));
    EXPECT_EQ(0x61, pkt.GetDID());
    EXPECT_EQ(0x02, pkt.GetSID());
    ASSERT_EQ(2u, pkt.GetDC());
    EXPECT_EQ(0xAA, pkt.GetPayloadByteAtIndex(0));
    EXPECT_EQ(0xBB, pkt.GetPayloadByteAtIndex(1));
    // The checksum is stored as received, low byte only, and not recomputed.
    EXPECT_EQ(0xCC, pkt.GetChecksum());
    EXPECT_TRUE(pkt.IsDigital());
    EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.GetDataLocation().Compare(loc));
  }
}

//---------------------------------------------------------------------------------------------
// 8-bit line expansion

TEST_F(VancTest, EightBitLineWidthIsChecked) {
  std::vector<u8> line(1920 * 2, 0x10);
  std::vector<u16> words;
  // Ten pixels are below the minimum of 12, which the last call in this test shows to be accepted.
  // Fourteen are enough but break the multiple-of-4 rule, which has its own message.
  EXPECT_FALSE(ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(line.data(), words, 10));
  EXPECT_FALSE(ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(line.data(), words, 14));
  EXPECT_TRUE(Logged("width in pixels 14 not multiple of 4"));
  EXPECT_FALSE(ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(nullptr, words, 12));
  // The vector has already been sized to 12 pixels * 2 words although the null source was refused.
  // Its size therefore says nothing about success; look at the returned bool.
  EXPECT_EQ(24u, words.size());
  EXPECT_TRUE(ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(line.data(), words, 12));
  // An ordinary sample is shifted left by two: 0x10 becomes 0x040.
  EXPECT_EQ(0x040, words[5]);
}

TEST_F(VancTest, EightBitLumaPacketGetsParityAndRecomputedChecksum) {
  std::vector<u8> line(1920 * 2, 0x10);
  // Eight-bit buffers cannot hold bits 8 and 9, so the expansion has to rebuild them. The checksum
  // byte 0x99 is deliberately wrong: it must be replaced by the computed 0x167, not widened.
  const u8 luma[] = {0x00, 0xFF, 0xFF, 0x61, 0x01, 0x02, 0x01, 0x02, 0x99 /* stale checksum */, 0x20};
  // Bytes alternate chroma, luma, so luma sample i sits at 2 * i + 1.
  for (size_t i = 0; i < sizeof(luma); ++i) line[2 * i + 1] = luma[i];
  std::vector<u16> words;
  ASSERT_TRUE(ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(line.data(), words, 1920));
  // The flag bytes 0x00, 0xFF, 0xFF become 0x000, 0x3FF, 0x3FF and the packet words get parity.
  // The byte after the checksum is video again and is only shifted: 0x20 to 0x080.
  const u16 expected[] = {0x000, 0x3FF, 0x3FF, 0x161, 0x101, 0x102, 0x101, 0x102, 0x167, 0x080};
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(expected[i], words[2 * i + 1]) << "luma " << i;
  EXPECT_EQ(0x040, words[0]);  // chroma widened

  std::vector<std::vector<u16>> packets;
  std::vector<u16> offsets;
  ASSERT_TRUE(ZUKAncillaryData::GetAncPacketsFromVANCLine(words, AncChannelSearch_Y, packets, offsets));
  ASSERT_EQ(1u, packets.size());
  // Offsets count words of the interleaved line, not samples of the searched channel, so the first
  // luma word is 1.
  EXPECT_EQ(1u, offsets[0]);
  // The same vectors are passed again on purpose: the search must drop the packet left over from
  // the luma call.
  ASSERT_TRUE(ZUKAncillaryData::GetAncPacketsFromVANCLine(words, AncChannelSearch_C, packets, offsets));
  EXPECT_TRUE(packets.empty());
}

//---------------------------------------------------------------------------------------------
// Packet search

struct SearchLine {
  std::vector<u16> words;
  // Places the packet's words from `start` every `stride` words.
  void Put(const ZUKAncillaryData& pkt, u32 start, u32 stride) {
    // Generates into a fresh vector, because GenerateTransmitData appends. The call also logs a
    // message, which is why tests that compare gMessages clear it after their last Put.
    ZUKAncillaryData copy(pkt);
    std::vector<u16> w;
    copy.GenerateTransmitData(w);
    // There is no bounds check: start + (packet words - 1) * stride must lie inside the line.
    // Stride 2 keeps a packet within one channel, stride 1 uses consecutive words.
    for (size_t k = 0; k < w.size(); ++k) words[start + k * stride] = w[k];
  }
};

TEST_F(VancTest, SearchRefusesBadSelectAndShortLines) {
  std::vector<std::vector<u16>> packets;
  std::vector<u16> offsets;
  // The selects in use run from 0 to 2, so 3 is the first value outside the range.
  EXPECT_FALSE(ZUKAncillaryData::GetAncPacketsFromVANCLine(std::vector<u16>(100, 0x40), AncChannelSearchSelect(3),
                                                           packets, offsets));
  EXPECT_TRUE(Logged("Bad search select value 3"));
  // A line needs at least 12 words, tested on both sides of the limit. The 12-word line has no
  // packet and still returns true: finding nothing is not an error.
  EXPECT_FALSE(
      ZUKAncillaryData::GetAncPacketsFromVANCLine(std::vector<u16>(11, 0x40), AncChannelSearch_Both, packets, offsets));
  EXPECT_TRUE(
      ZUKAncillaryData::GetAncPacketsFromVANCLine(std::vector<u16>(12, 0x40), AncChannelSearch_Both, packets, offsets));
}

// The first packet is intact and the second is damaged in one word. The search must return false,
// name the damage, and still hand over the packet it found before.
TEST_F(VancTest, SearchDetectsParityAndChecksumErrorsKeepingEarlierPackets) {
  struct Case {
    const char* name;
    u32 word;   // word of the second packet to change
    u16 value;  // new value
    const char* message;
  };
  // Second packet: 0x000 0x3FF 0x3FF 0x241 0x105 0x203(DC) ...
  const Case cases[] = {
      {"dc parity", 5, 0x103, "Parity error at word 5"},
      {"user data changed", 6, 0x1FE ^ 0x300, "Checksum math error"},
      {"checksum bits 8 and 9 equal", 9, 0, "Checksum word error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gMessages.clear();
    SearchLine line{std::vector<u16>(3840, 0x040)};
    line.Put(Digital(0x61, 0x01, {0x01, 0x02}, 9), 1, 2);
    // Starts at word 41, clear of the first packet, whose nine words at stride 2 end at word 17.
    // Both starts are odd, so both packets are luma.
    line.Put(Digital(0x41, 0x05, {0x11, 0x22, 0x33}, 9), 41, 2);
    u16& target = line.words[41 + c.word * 2];
    // The checksum is 0x2AF with bit 8 clear, so bit 9 is cleared too, giving 0x0AF. The nine bits
    // that carry the sum are unchanged; only the rule that bit 9 is the inverse of bit 8 is
    // broken.
    if (c.word == 9)
      target = u16((target & 0x1FF) | ((target & 0x100) << 1));  // bit 9 made equal to bit 8
    else
      target = c.value;
    std::vector<std::vector<u16>> packets;
    std::vector<u16> offsets;
    EXPECT_FALSE(ZUKAncillaryData::GetAncPacketsFromVANCLine(line.words, AncChannelSearch_Y, packets, offsets));
    EXPECT_TRUE(Logged(c.message));
    ASSERT_EQ(1u, packets.size());
    EXPECT_EQ(0x161, packets[0][3]);
  }
}

TEST_F(VancTest, SearchRefusesPacketRunningPastTheLine) {
  SearchLine line{std::vector<u16>(3840, 0x040)};
  // At stride 1 the packet ends at word 3802, inside the line; this copy is only a source for the
  // loop below.
  line.Put(Digital(0x61, 0x01, Bytes(255, 3), 9), 3840 - 300 + 1, 1);  // DC 255, 262 words, luma stride would need 523
  std::vector<u16> y(3840, 0x040);
  // Spreads the packet over luma positions from word 3541. Just 150 of its 262 words have room,
  // the last one landing on 3541 + 2 * 149 = 3839. The search must refuse it from the data count,
  // before reading beyond the line.
  for (u32 k = 0; k < 150; ++k) y[3840 - 300 + 1 + 2 * k] = line.words[3840 - 300 + 1 + k];
  std::vector<std::vector<u16>> packets;
  std::vector<u16> offsets;
  EXPECT_FALSE(ZUKAncillaryData::GetAncPacketsFromVANCLine(y, AncChannelSearch_Y, packets, offsets));
  EXPECT_TRUE(Logged("past end of line: 3541 + 262 >= 3840"));
}

// The texts of the word writer and of the search, whole.
TEST_F(VancTest, WordAndSearchTexts) {
  ZUKAncillaryData pkt = Digital(0x61, 0x01, {0x01, 0x02}, 9);
  std::vector<u16> words;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.GenerateTransmitData(words));
  // The whole vector is compared, so an extra message or a changed character fails the test,
  // unlike with Logged.
  EXPECT_EQ(
      (std::vector<std::string>{"GenerateTransmitData:  Generated 9 UWords from "
                                "[Dig|A|DS1|Y|L9|VANC|x61x01|CS00|DC=2|SMPTE-334 HD CEA-708 CC]: 0102\n"
                                "9 UWords: 0000 03FF 03FF 0161 0101 0102 0101 0102 0167"}),
      gMessages);

  struct Case {
    const char* name;
    u32 word;   // word of the second packet to change
    u16 value;  // new value
    std::string message;
  };
  // Second packet: 0x000 0x3FF 0x3FF 0x241 0x205 0x203 0x211 0x222 0x233 0x2AF.
  const Case cases[] = {
      // Bit 9 cleared: a parity error while bits 0-8, and so the sum, stay right.
      {"dc parity", 5, 0x003, "CheckAncParityAndChecksum:  Parity error at word 5:  got 0x03, expected 0x203"},
      {"checksum bits 8 and 9 equal", 9, 0x0AF,
       "CheckAncParityAndChecksum:  Checksum word error:  got 0xAF, expected 0x2AF"},
      {"user data changed", 6, 0x212, "CheckAncParityAndChecksum:  Checksum math error:  got 0xAF, expected 0xB0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchLine line{std::vector<u16>(3840, 0x040)};
    line.Put(Digital(0x61, 0x01, {0x01, 0x02}, 9), 1, 2);
    line.Put(Digital(0x41, 0x05, {0x11, 0x22, 0x33}, 9), 41, 2);
    // Pins the undamaged checksum first: 0x41 + 0x05 + 0x03 + 0x11 + 0x22 + 0x33 = 0xAF with bit 8
    // clear, hence bit 9 set. The case values rest on it.
    ASSERT_EQ(0x2AF, line.words[41 + 9 * 2]);
    line.words[41 + c.word * 2] = c.value;
    gMessages.clear();
    std::vector<std::vector<u16>> packets;
    std::vector<u16> offsets;
    EXPECT_FALSE(ZUKAncillaryData::GetAncPacketsFromVANCLine(line.words, AncChannelSearch_Y, packets, offsets));
    // One message for the good packet and one for the fault: a damaged packet is not announced as
    // found.
    ASSERT_EQ(2u, gMessages.size());
    // DC is printed as the full word with its parity bits, 0x102 = 258, not as the count 2. The
    // pixel is the word index halved, 1 / 2 = 0.
    EXPECT_EQ("GetAncPacketsFromVANCLine:  Found ANC packet in Y: DID=0x0161 SDID=0x0101 word=1 DC=258 pix=0",
              gMessages[0]);
    EXPECT_EQ(c.message, gMessages[1]);
  }

  std::vector<std::vector<u16>> packets;
  std::vector<u16> offsets;
  // A packet longer than the whole line.
  SearchLine shortLine{std::vector<u16>(100, 0x040)};
  // Only the flag and the data count are set. DC 255 means 7 + 255 = 262 words against a line of
  // 100. The other header words hold 0x040, which has bad parity, yet a single message is
  // expected, so the length must be tested before parity.
  shortLine.words[0] = 0x000;
  shortLine.words[1] = shortLine.words[2] = 0x3FF;
  shortLine.words[5] = ZUKAncillaryData::AddEvenParity(0xFF);
  gMessages.clear();
  EXPECT_FALSE(ZUKAncillaryData::GetAncPacketsFromVANCLine(shortLine.words, AncChannelSearch_Both, packets, offsets));
  EXPECT_EQ((std::vector<std::string>{"GetAncPacketsFromVANCLine:  packet totalCount 262 exceeds max 100"}), gMessages);
  // With every word searched, a packet of T words starting at W - T is refused.
  SearchLine end{std::vector<u16>(3840, 0x040)};
  // 13 data bytes make 20 words, filling 3820 to 3839. The rule asks for start + count below the
  // line length, so ending on the very last word is already too far.
  end.Put(Digital(0x61, 0x01, Bytes(13, 5), 9), 3840 - 20, 1);
  gMessages.clear();
  EXPECT_FALSE(ZUKAncillaryData::GetAncPacketsFromVANCLine(end.words, AncChannelSearch_Both, packets, offsets));
  EXPECT_EQ((std::vector<std::string>{"GetAncPacketsFromVANCLine:  past end of line: 3820 + 20 >= 3840"}), gMessages);
  // One word earlier it fits.
  SearchLine fits{std::vector<u16>(3840, 0x040)};
  // Covers words 3819 to 3838 and leaves one word free, the latest start this length may have.
  fits.Put(Digital(0x61, 0x01, Bytes(13, 5), 9), 3840 - 21, 1);
  EXPECT_TRUE(ZUKAncillaryData::GetAncPacketsFromVANCLine(fits.words, AncChannelSearch_Both, packets, offsets));
  ASSERT_EQ(1u, packets.size());
  EXPECT_EQ(3819u, offsets[0]);
  EXPECT_EQ(20u, packets[0].size());
}

//---------------------------------------------------------------------------------------------
// Lists in the VANC lines of a frame

struct Raster {
  const char* name;
  KDR7Standard standard;
  KDR7FrameBufferFormat format;
  // True where luma and chroma are separate packet streams searched one after the other, false
  // where all words of the line form one stream.
  bool hd;
};

// Tests pick entries by index: 0 and 1 are taken as SD, 1 as SD 10-bit, 2 as HD 10-bit and 3 as HD
// 8-bit. Append new rasters at the end.
const Raster kRasters[] = {
    {"SD 8-bit", KDR7_STANDARD_525, KDR7_FBF_8BIT_YCBCR, false},
    {"SD 10-bit", KDR7_STANDARD_525, KDR7_FBF_10BIT_YCBCR, false},
    {"HD 10-bit", KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR, true},
    {"HD 8-bit", KDR7_STANDARD_1080, KDR7_FBF_8BIT_YCBCR, true},
};

class VancFrame {
 public:
  // Owns a format descriptor with tall VANC and a frame buffer sized from it. Every row gets known
  // content, so what a test reads back is what it wrote.
  explicit VancFrame(const Raster& r) : fd(r.standard, r.format, KDR7_VANCMODE_TALL), buffer(fd.GetTotalBytes()) {
    // Blank the frame: black video in either format.
    std::vector<u16> blank;
    // One chroma and one luma word per pixel, 2 * width in all. 0x200 and 0x040 are the ten-bit
    // forms of the 0x80 and 0x10 written in the 8-bit branch.
    for (u32 i = 0; i < fd.GetRasterWidth(); ++i) {
      blank.push_back(0x200);
      blank.push_back(0x040);
    }
    for (u32 row = 0; row < fd.GetRasterHeight(); ++row) {
      if (fd.GetPixelFormat() == KDR7_FBF_10BIT_YCBCR) {
        YUVComponentsTo10BitYUVPackedBuffer(blank, buffer, fd, u16(row));
      } else {
        u8* p = static_cast<u8*>(fd.GetWriteableRowAddress(buffer.GetHostPointer(), row));
        for (u32 i = 0; i < fd.GetRasterWidth(); ++i) {
          p[2 * i] = 0x80;
          p[2 * i + 1] = 0x10;
        }
      }
    }
  }
  // Converts a buffer row counted from 0 into the SMPTE line number that packets carry. The second
  // output is dropped, since packets here are located by line number alone.
  u16 LineOfRow(u32 row) const {
    u32 line = 0;
    bool f2 = false;
    fd.GetSMPTELineNumber(row, line, f2);
    return u16(line);
  }
  // Must stay declared before buffer: members are initialized in declaration order, and the
  // buffer's size is asked of this descriptor.
  KDR7FormatDescriptor fd;
  KDR7Buffer buffer;
};

TEST_F(VancTest, WriteThenReadLumaAndChromaPacketsOnOneLine) {
  for (const Raster& r : kRasters) {
    SCOPED_TRACE(r.name);
    VancFrame frame(r);
    const u16 line = frame.LineOfRow(2);
    const u16 otherLine = frame.LineOfRow(5);
    ZUKAncillaryList list;
    list.AddAncillaryData(Digital(0x61, 0x01, Bytes(20, 1), line, ZUKAncDataChannel_Y));
    list.AddAncillaryData(Digital(0x41, 0x05, Bytes(9, 50), line, ZUKAncDataChannel_C));
    // Shares line and channel with the first packet, so the writer has to place it behind that one
    // instead of over it.
    list.AddAncillaryData(Digital(0x60, 0x60, Bytes(16, 90), line, ZUKAncDataChannel_Y));  // second luma packet
    list.AddAncillaryData(Digital(0x61, 0x02, {0x8F, 0x94, 0x2C}, otherLine, ZUKAncDataChannel_Y));
    ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetVANCTransmitData(frame.buffer, frame.fd));

    ZUKAncillaryList back;
    ASSERT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromVANCData(frame.buffer, frame.fd, back, 77));
    ASSERT_EQ(4u, back.CountAncillaryData());
    // Every packet comes back, in line order; HD keeps each packet's channel.
    for (u32 i = 0; i < list.CountAncillaryData(); ++i) {
      const ZUKAncillaryData* sent = list.GetAncillaryDataAtIndex(i);
      // Looked up by DID and SID, which differ for all four packets, so the comparison does not
      // depend on the order in which the reader returns them.
      const ZUKAncillaryData* got = back.GetAncillaryDataWithID(sent->GetDID(), sent->GetSID());
      ASSERT_NE(nullptr, got) << "packet " << i;
      EXPECT_EQ(ZUK_STATUS_SUCCESS, got->Compare(*sent, true, true)) << got->CompareWithInfo(*sent);
      EXPECT_EQ(sent->GetLocationLineNumber(), got->GetLocationLineNumber());
      EXPECT_EQ(ZUKAncHorizOffset_AnyVanc, got->GetLocationHorizOffset());
      // On SD there is a single stream and the reader reports it as chroma, so a packet sent as
      // luma comes back with another channel there.
      EXPECT_EQ(r.hd ? sent->GetLocationDataChannel() : ZUKAncDataChannel_C, got->GetLocationDataChannel());
      EXPECT_EQ(ZUKAncBufferFormat_FBVANC, got->GetBufferFormat());
      EXPECT_EQ(77u, got->GetFrameID());
    }
    // Of the four ID pairs sent, just 0x61/0x02 is classed as CEA-608 in VANC.
    EXPECT_EQ(1u, back.CountAncillaryDataWithType(ZUKAncDataType_Cea608_Vanc));
  }
}

TEST_F(VancTest, PacketThatDoesNotFitOnItsLineIsRefusedNotOverwritten) {
  VancFrame frame(kRasters[3]);  // HD 8-bit: 1920 luma words per line
  const u16 line = frame.LineOfRow(3);
  ZUKAncillaryList list;
  // Seven packets take 7 * 262 = 1834 of the 1920 luma words; an eighth would need 2096.
  for (u8 k = 0; k < 8; ++k) list.AddAncillaryData(Digital(0x50, u8(k + 1), Bytes(255, k), line));  // 262 words
  // The call reports success although one packet was refused. The loss shows in the log only, so
  // callers cannot learn of it from the status.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.GetVANCTransmitData(frame.buffer, frame.fd));
  EXPECT_TRUE(Logged("No room for packet on line"));
  EXPECT_TRUE(Logged("FAILURES: "));
  ZUKAncillaryList back;
  ZUKAncillaryList::SetFromVANCData(frame.buffer, frame.fd, back);
  ASSERT_EQ(7u, back.CountAncillaryData());
  // The refused packet is the last one added; the first seven keep their order and are not
  // disturbed by it.
  for (u8 k = 0; k < 7; ++k) EXPECT_EQ(k + 1, back.GetAncillaryDataAtIndex(k)->GetSID());
}

TEST_F(VancTest, CorruptedWordsInTheFrameAreNotRead) {
  VancFrame frame(kRasters[1]);  // SD 10-bit
  const u16 line = frame.LineOfRow(1);
  ZUKAncillaryList list;
  list.AddAncillaryData(Digital(0x61, 0x01, Bytes(6, 4), line));
  ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetVANCTransmitData(frame.buffer, frame.fd));
  std::vector<u16> comps;
  // Works on the raw row 1, the same row whose SMPTE number was given to the packet above.
  ASSERT_TRUE(UnpackLine_10BitYUVtoU16s(comps, frame.buffer, frame.fd, 1));
  // On SD the packet starts at component 0 with consecutive words, so 6 is the first data word and
  // 7 the second. Flipping one bit changes the count of ones, which the parity bits then
  // contradict.
  comps[7] ^= 0x001;  // a user data word loses its parity
  ASSERT_TRUE(YUVComponentsTo10BitYUVPackedBuffer(comps, frame.buffer, frame.fd, 1));
  ZUKAncillaryList back;
  // A damaged packet is dropped and logged, but the frame read as a whole still succeeds with an
  // empty list.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromVANCData(frame.buffer, frame.fd, back));
  EXPECT_TRUE(back.IsEmpty());
  EXPECT_TRUE(Logged("Parity error at word 7"));
}

TEST_F(VancTest, SDTenBitPacketKeepsTheLineContentAfterItsLastGroup) {
  // A packet of 7 + DC words, padded with 0x040 to whole 12-component groups; every component
  // past the last group keeps what the line held.
  struct Case {
    u32 dc;
    size_t padded;  // components the packet and its padding cover
  } cases[] = {{5, 12}, {17, 24}, {29, 36}, {6, 24}, {1, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dc);
    VancFrame frame(kRasters[1]);  // SD 10-bit
    const u16 row = 4;
    std::vector<u16> content;
    ASSERT_TRUE(UnpackLine_10BitYUVtoU16s(content, frame.buffer, frame.fd, row));
    // Values stay within 0x100 to 0x2FF, so the old content can be mistaken neither for the
    // padding 0x040 nor for the flag words 0x000 and 0x3FF.
    for (size_t i = 0; i < content.size(); ++i) content[i] = u16(0x100 + (i * 37) % 0x200);
    ASSERT_TRUE(YUVComponentsTo10BitYUVPackedBuffer(content, frame.buffer, frame.fd, row));

    ZUKAncillaryList list;
    ZUKAncillaryData pkt = Digital(0x41, 0x05, Bytes(c.dc, 3), frame.LineOfRow(row));
    std::vector<u16> words;
    ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.GenerateTransmitData(words));
    ASSERT_EQ(7 + c.dc, words.size());
    list.AddAncillaryData(pkt);
    ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetVANCTransmitData(frame.buffer, frame.fd));

    std::vector<u16> after;
    ASSERT_TRUE(UnpackLine_10BitYUVtoU16s(after, frame.buffer, frame.fd, row));
    ASSERT_EQ(content.size(), after.size());
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i], after[i]) << "component " << i;
    for (size_t i = words.size(); i < c.padded; ++i) EXPECT_EQ(0x040, after[i]) << "component " << i;
    size_t changed = 0;
    // Counts the differences and reports once, instead of failing separately for each component of
    // a long line.
    for (size_t i = c.padded; i < after.size(); ++i) changed += after[i] != content[i];
    EXPECT_EQ(0u, changed) << "components past " << c.padded << " overwritten";
  }
}

TEST_F(VancTest, WriterSkipsPositionedPacketsAndRefusesRawPacketsOnHD) {
  VancFrame hd(kRasters[2]);
  ZUKAncillaryList positioned;
  // An explicit horizontal offset of 0x100 asks for a fixed position, which this writer does not
  // serve. Skipping it is no failure, so the status stays success.
  positioned.AddAncillaryData(Digital(0x61, 0x01, {1, 2}, hd.LineOfRow(2), ZUKAncDataChannel_Y, 0x100));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, positioned.GetVANCTransmitData(hd.buffer, hd.fd));

  ZUKAncillaryList raw;
  ZUKAncillaryData_Cea608_Line21 cc;
  cc.SetCEA608Bytes(0x94, 0x2C);
  raw.AddAncillaryData(cc);
  // The only packet in the list is refused and the call fails. Compare the list of eight where one
  // refusal among written packets still gives success.
  EXPECT_EQ(ZUK_STATUS_FAIL, raw.GetVANCTransmitData(hd.buffer, hd.fd));

  const KDR7FormatDescriptor noVanc(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_OFF);
  ZUKAncillaryList any;
  EXPECT_EQ(ZUK_STATUS_BAD_PARAM, any.GetVANCTransmitData(hd.buffer, noVanc));
  EXPECT_EQ(ZUK_STATUS_BAD_PARAM, ZUKAncillaryList::SetFromVANCData(hd.buffer, noVanc, any));
  // Far smaller than the VANC region; the reader has to check the size before touching the rows.
  KDR7Buffer small(100);
  EXPECT_EQ(ZUK_STATUS_FAIL, ZUKAncillaryList::SetFromVANCData(small, hd.fd, any));
}

TEST_F(VancTest, LineTwentyOneWaveformLandsAsLumaOfItsSDRow) {
  // Runs over the two SD entries of kRasters only, since raw packets are refused on HD.
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(kRasters[r].name);
    VancFrame frame(kRasters[r]);
    ZUKAncillaryList list;
    ZUKAncillaryData_Cea608_Line21 cc;
    // Both bytes already carry odd parity in bit 7 (three ones each), as CEA-608 characters do,
    // and they must come back with that bit intact.
    cc.SetCEA608Bytes(0xC8, 0x45);
    list.AddAncillaryData(cc);
    // A digital packet in the VANC as well: the raw packet may not take a used row.
    list.AddAncillaryData(Digital(0x61, 0x01, {1}, frame.LineOfRow(1)));
    ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetVANCTransmitData(frame.buffer, frame.fd));
    u32 row = 0;
    ASSERT_TRUE(frame.fd.GetLineOffsetFromSMPTELine(21, row));
    std::vector<u8> luma(720);
    if (kRasters[r].format == KDR7_FBF_8BIT_YCBCR) {
      const u8* p = static_cast<const u8*>(frame.fd.GetRowAddress(frame.buffer.GetHostPointer(), row));
      for (u32 i = 0; i < 720; ++i) luma[i] = p[2 * i + 1];
      // Chroma must be neutral, so the waveform exists in luma alone.
      EXPECT_EQ(0x80, p[0]);
    } else {
      std::vector<u16> comps;
      ASSERT_TRUE(UnpackLine_10BitYUVtoU16s(comps, frame.buffer, frame.fd, u16(row)));
      // The decoder works on 8-bit luma, so ten-bit samples lose their two lowest bits.
      for (u32 i = 0; i < 720; ++i) luma[i] = u8(comps[2 * i + 1] >> 2);
    }
    bool ok = false;
    // Finds the clock run-in and returns where the character bits start. The pointer is meant for
    // DecodeCharacters and may be used only once ok is true.
    const u8* first = ZUKAncillaryData_Cea608_Line21::CheckDecodeClock(luma.data(), ok);
    ASSERT_TRUE(ok);
    u8 b1 = 0, b2 = 0;
    ZUKAncillaryData_Cea608_Line21::DecodeCharacters(first, b1, b2);
    EXPECT_EQ(0xC8, b1);
    EXPECT_EQ(0x45, b2);
  }
}

TEST_F(VancTest, ReaderAndWriterRefusalTexts) {
  VancFrame hd(kRasters[2]);
  KDR7Buffer none;
  ZUKAncillaryList list;
  const KDR7FormatDescriptor invalid;
  const KDR7FormatDescriptor noVanc(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_OFF);
  const KDR7FormatDescriptor argb(KDR7_STANDARD_1080, KDR7_FBF_ARGB, KDR7_VANCMODE_TALL);
  KDR7Buffer small(100);
  // Size of the VANC region: the rows above the first active line times the bytes of one row. It
  // is computed here so that the expected text follows the descriptor.
  const std::string region = std::to_string(u64(hd.fd.GetFirstActiveLine()) * hd.fd.GetBytesPerRow(0));
  EXPECT_EQ(ZUK_STATUS_NULL, ZUKAncillaryList::SetFromVANCData(none, hd.fd, list));
  EXPECT_EQ(ZUK_STATUS_BAD_PARAM, ZUKAncillaryList::SetFromVANCData(hd.buffer, invalid, list));
  EXPECT_EQ(ZUK_STATUS_BAD_PARAM, ZUKAncillaryList::SetFromVANCData(hd.buffer, noVanc, list));
  EXPECT_EQ(ZUK_STATUS_FAIL, ZUKAncillaryList::SetFromVANCData(small, hd.fd, list));
  // Sized for the ARGB frame, so that the size check passes and the call gets as far as the pixel
  // format check.
  KDR7Buffer big(argb.GetTotalBytes());
  EXPECT_EQ(ZUK_STATUS_UNSUPPORTED, ZUKAncillaryList::SetFromVANCData(big, argb, list));
  EXPECT_EQ((std::vector<std::string>{
                "SetFromVANCData: ZUK_STATUS_NULL: NULL frame buffer pointer",
                "SetFromVANCData: ZUK_STATUS_BAD_PARAM: bad KDR7FormatDescriptor",
                "SetFromVANCData: ZUK_STATUS_BAD_PARAM: format descriptor has no VANC lines",
                "SetFromVANCData: ZUK_STATUS_FAIL: 100-byte frame buffer smaller than " + region + "-byte VANC region",
                "SetFromVANCData: ZUK_STATUS_UNSUPPORTED: frame buffer format KDR7_FBF_ARGB not '2vuy' nor 'v210'",
            }),
            gMessages);

  // The writer's messages are compared as a whole next, so the reader's five must go first.
  gMessages.clear();
  EXPECT_EQ(ZUK_STATUS_NULL, list.GetVANCTransmitData(none, hd.fd));
  EXPECT_EQ(ZUK_STATUS_BAD_PARAM, list.GetVANCTransmitData(hd.buffer, invalid));
  EXPECT_EQ(ZUK_STATUS_BAD_PARAM, list.GetVANCTransmitData(hd.buffer, noVanc));
  EXPECT_EQ(ZUK_STATUS_UNSUPPORTED, list.GetVANCTransmitData(big, argb));
  // The refused reads above left the list empty. Writing an empty list is a success that changes
  // nothing and leaves just a note in the log.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.GetVANCTransmitData(hd.buffer, hd.fd));
  std::ostringstream described;
  // The expected message embeds the descriptor's own description, so it is taken from Print
  // instead of being spelled out.
  argb.Print(described, true);
  EXPECT_EQ((std::vector<std::string>{
                "GetVANCTransmitData: ZUK_STATUS_NULL: null frame buffer",
                "GetVANCTransmitData: ZUK_STATUS_BAD_PARAM: Invalid format descriptor",
                "GetVANCTransmitData: ZUK_STATUS_BAD_PARAM: Not a VANC geometry",
                "GetVANCTransmitData: ZUK_STATUS_UNSUPPORTED: unsupported pixel format: " + described.str(),
                "GetVANCTransmitData: List is empty",
            }),
            gMessages);

  // A packet on no data channel is skipped: neither written nor a failure.
  ZUKAncillaryData odd = Digital(0x61, 0x01, {1, 2}, hd.LineOfRow(2));
  // Set straight through the returned reference, bypassing the channel setter. In the message the
  // channel's place between the bars is then empty.
  odd.GetDataLocation().channel = ZUKAncDataChannel_Unknown;
  list.AddAncillaryData(odd);
  gMessages.clear();
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.GetVANCTransmitData(hd.buffer, hd.fd));
  EXPECT_TRUE(Logged("GetVANCTransmitData: Skipped packet with invalid data channel A|DS1||L"));
  EXPECT_FALSE(Logged("FAILURES: "));
}

// Link, channel and line are kept as given. The data stream always becomes 1 here although 3 is
// passed, and a fixed offset such as 0x123 turns into the any-position VANC value, while the two
// any-position values pass through unchanged.
TEST_F(VancTest, AddVANCDataLocationIsWhatTheCardHeaderCarries) {
  struct Case {
    ZUKAncDataLink link;
    ZUKAncDataChannel channel;
    u16 line, offset, expectedOffset;
  } cases[] = {
      {ZUKAncDataLink_B, ZUKAncDataChannel_C, 571, 0x123, ZUKAncHorizOffset_AnyVanc},
      {ZUKAncDataLink_A, ZUKAncDataChannel_Y, 9, ZUKAncHorizOffset_AnyHanc, ZUKAncHorizOffset_AnyHanc},
      {ZUKAncDataLink_A, ZUKAncDataChannel_Y, 1125, ZUKAncHorizOffset_AnyVanc, ZUKAncHorizOffset_AnyVanc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ZUKAncillaryList list;
    const ZUKAncDataLoc loc(c.link, c.channel, c.line, c.offset, ZUKAncDataStream_3);
    std::vector<u16> words;
    Digital(0x41, 0x05, {0x11, 0x22}, 9).GenerateTransmitData(words);
    ASSERT_EQ(ZUK_STATUS_SUCCESS, list.AddVANCData(words, loc, 5));
    ASSERT_EQ(1u, list.CountAncillaryData());
    const ZUKAncillaryData* got = list.GetAncillaryDataAtIndex(0);
    EXPECT_EQ(c.link, got->GetLocationVideoLink());
    EXPECT_EQ(c.channel, got->GetLocationDataChannel());
    EXPECT_EQ(c.line, got->GetLocationLineNumber());
    EXPECT_EQ(c.expectedOffset, got->GetLocationHorizOffset());
    EXPECT_EQ(ZUKAncDataStream_1, got->GetLocationDataStream());
    EXPECT_EQ(ZUKAncBufferFormat_FBVANC, got->GetBufferFormat());
    EXPECT_EQ(5u, got->GetFrameID());
    EXPECT_EQ(0x22, got->GetPayloadByteAtIndex(1));
  }
}

TEST_F(VancTest, AddVANCDataChecksTheWords) {
  ZUKAncillaryList list;
  const ZUKAncDataLoc loc(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 9, 0x123, ZUKAncDataStream_1);
  // Six words are fewer than the smallest packet of seven; this is tested before the content, as
  // the words form no flag either.
  EXPECT_EQ(ZUK_STATUS_RANGE, list.AddVANCData(std::vector<u16>(6, 0x3FF), loc));
  // Long enough, but the first word is 0x001 where the flag needs 0x000.
  EXPECT_EQ(ZUK_STATUS_FAIL, list.AddVANCData({0x001, 0x3FF, 0x3FF, 0x161, 0x101, 0x200, 0x262}, loc));
  // A well-formed packet without data: 0x161 + 0x101 + 0x000 in nine bits gives 0x062, and bit 9
  // is set because bit 8 is clear. It is accepted, yet adds nothing to the list.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.AddVANCData({0x000, 0x3FF, 0x3FF, 0x161, 0x101, 0x200, 0x262}, loc));
  EXPECT_TRUE(list.IsEmpty());  // DC 0
  // A DC that claims more words than given is refused by the packet reader.
  EXPECT_LT(list.AddVANCData({0x000, 0x3FF, 0x3FF, 0x161, 0x101, 0x105, 0x262}, loc), 0);
  EXPECT_TRUE(list.IsEmpty());
}


//---------------------------------------------------------------------------------------------
// Rows the reader skips

// Every 8-bit line the expansion accepts: one whose streams do not begin with the ancillary
// data flag widens to plain samples in which no search finds a packet, and the pointer form
// writes the same words as the vector form, whatever the vector held before.
TEST_F(VancTest, EightBitLineWithoutLeadingFlagWidensToPlainSamples) {
  struct Case {
    const char* name;
    std::vector<u8> head;  // the line's first bytes, the rest count up
    // Indexed by the single-stream argument: entry 0 for separate chroma and luma, entry 1 for one
    // interleaved stream. The flag bytes of one layout are plain samples in the other, so no case
    // here is true for both.
    bool begins[2];        // two streams, one stream
  };
  const Case cases[] = {
      {"counting", {}, {false, false}},
      {"flag later in the line", {0x10, 0x11, 0x20, 0x21, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, {false, false}},
      {"chroma flag", {0x00, 0x11, 0xFF, 0x22, 0xFF, 0x33}, {true, false}},
      {"luma flag", {0x11, 0x00, 0x22, 0xFF, 0x33, 0xFF}, {true, false}},
      {"interleaved flag", {0x00, 0xFF, 0xFF, 0x61, 0x01, 0x01, 0x05, 0x66}, {false, true}},
      {"all ones", std::vector<u8>(48, 0xFF), {false, false}},
  };
  for (const Case& c : cases) {
    std::vector<u8> line(48 * 2);
    for (size_t i = 0; i < line.size(); ++i) line[i] = i < c.head.size() ? c.head[i] : u8(3 * i + 1);
    for (int single = 0; single < 2; ++single) {
      SCOPED_TRACE(std::string(c.name) + (single ? " single" : " two streams"));
      EXPECT_EQ(c.begins[single], ZUKAncillaryData::VANCLine8BitBeginsWithPacket(line.data(), 48, single));
      // Starts longer than the 96 words needed and full of 0x3FF, so leftovers or a wrong final
      // size would show against the direct form.
      std::vector<u16> words(500, 0x3FF);
      ASSERT_TRUE(ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(line.data(), words, 48, single));
      // The pointer form cannot size its output: the caller must provide 2 words per pixel, here
      // 48 * 2.
      std::vector<u16> direct(96, 0x155);
      ASSERT_TRUE(ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(line.data(), direct.data(), 48, single));
      EXPECT_EQ(direct, words);
      // Lines that begin with a packet get parity and a checksum, so the plain shift below does
      // not describe them.
      if (c.begins[single]) continue;
      // Shifting turns 0xFF into 0x3FC, never 0x3FF. A flag in the middle of such a line therefore
      // cannot look like one to the search, which is why a reader may skip the row.
      for (size_t i = 0; i < words.size(); ++i) ASSERT_EQ(u16(line[i] << 2), words[i]) << "word " << i;
      for (int select = 0; select < 3; ++select) {
        std::vector<std::vector<u16>> packets;
        std::vector<u16> offsets;
        ZUKAncillaryData::GetAncPacketsFromVANCLine(words, AncChannelSearchSelect(select), packets, offsets);
        EXPECT_TRUE(packets.empty());
      }
    }
  }
  // Lines the expansion refuses are never skipped, so they are still reported.
  EXPECT_TRUE(ZUKAncillaryData::VANCLine8BitBeginsWithPacket(nullptr, 48));
  EXPECT_TRUE(ZUKAncillaryData::VANCLine8BitBeginsWithPacket(std::vector<u8>(16).data(), 8));
}

// The packets read from a frame equal those of expanding and searching every VANC row, for
// frames whose rows hold packets, flags in mid-row, stray all-ones words and noise.
TEST_F(VancTest, FrameReadFindsWhatSearchingEveryRowFinds) {
  for (const Raster& r : kRasters) {
    SCOPED_TRACE(r.name);
    VancFrame frame(r);
    const u32 rows = frame.fd.GetFirstActiveLine();
    // Packets and noise go into rows up to 6, which must all lie in the VANC region.
    ASSERT_GE(rows, 8u);
    ZUKAncillaryList list;
    list.AddAncillaryData(Digital(0x61, 0x01, Bytes(9, 1), frame.LineOfRow(2), ZUKAncDataChannel_Y));
    list.AddAncillaryData(Digital(0x41, 0x05, Bytes(3, 2), frame.LineOfRow(2), ZUKAncDataChannel_C));
    list.AddAncillaryData(Digital(0x60, 0x60, Bytes(16, 3), frame.LineOfRow(5), ZUKAncDataChannel_Y));
    ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetVANCTransmitData(frame.buffer, frame.fd));
    const u32 pixels = frame.fd.GetRasterWidth();
    // Rows 2 and 5 hold the written packets, so the disturbances go into rows between and after
    // them.
    for (u32 row : {3u, 4u, 6u}) {
      std::vector<u16> comps(size_t(pixels) * 2, 0x040);
      for (size_t i = 0; i < comps.size(); ++i) comps[i] = u16((i * 37 + row) & 0x3FF);
      if (row == 3) comps[2] = 0x3FF;  // a lone all-ones word
      if (row == 4) {                  // a good packet, but not at the line's start
        SearchLine good{std::vector<u16>(comps.size(), 0x040)};
        // Consecutive words from 40. A search over all words can meet this flag; on HD each
        // channel sees every second word and thus no complete flag.
        good.Put(Digital(0x62, 0x02, Bytes(4, 5), 9), 40, 1);
        comps = good.words;
      }
      if (r.format == KDR7_FBF_10BIT_YCBCR) {
        ASSERT_TRUE(YUVComponentsTo10BitYUVPackedBuffer(comps, frame.buffer, frame.fd, u16(row)));
      } else {
        u8* p = static_cast<u8*>(frame.fd.GetWriteableRowAddress(frame.buffer.GetHostPointer(), row));
        for (size_t i = 0; i < comps.size(); ++i) p[i] = u8(comps[i] >> 2);
        // On HD the chroma bytes 00, FF, FF form a leading flag, so the row may not be skipped. On
        // SD the single stream reads 00, 10, FF, which is no flag.
        if (row == 4) p[0] = 0x00, p[2] = 0xFF, p[4] = 0xFF, p[6] = 0x05;  // chroma stream: flag and noise
      }
    }

    // What searching every row gives.
    std::vector<std::string> expected;
    for (u32 row = 0; row < rows; ++row) {
      std::vector<u16> words;
      if (r.format == KDR7_FBF_10BIT_YCBCR) {
        ASSERT_TRUE(UnpackLine_10BitYUVtoU16s(words, frame.buffer, frame.fd, u16(row)));
      } else {
        const void* p = frame.fd.GetRowAddress(frame.buffer.GetHostPointer(), row, 0);
        ASSERT_TRUE(ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(p, words, pixels, !r.hd));
      }
      // HD searches luma and then chroma; SD makes one pass over all words, so the second entry
      // goes unused there.
      const AncChannelSearchSelect selects[2] = {r.hd ? AncChannelSearch_Y : AncChannelSearch_Both,
                                                 AncChannelSearch_C};
      for (int pass = 0; pass < (r.hd ? 2 : 1); ++pass) {
        std::vector<std::vector<u16>> packets;
        std::vector<u16> offsets;
        // The result is ignored on purpose: packets found before a damaged one still count, and
        // noise may well make the search fail.
        ZUKAncillaryData::GetAncPacketsFromVANCLine(words, selects[pass], packets, offsets);
        for (const std::vector<u16>& w : packets)
          expected.push_back(std::to_string(frame.LineOfRow(row)) + ":" + std::to_string(w[3] & 0xFF) + "/" +
                             std::to_string(w[4] & 0xFF) + "/" + std::to_string(w.size()));
      }
    }
    ZUKAncillaryList back;
    ASSERT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromVANCData(frame.buffer, frame.fd, back, 1));
    std::vector<std::string> got;
    for (u32 i = 0; i < back.CountAncillaryData(); ++i) {
      const ZUKAncillaryData* pkt = back.GetAncillaryDataAtIndex(i);
      got.push_back(std::to_string(pkt->GetLocationLineNumber()) + ":" + std::to_string(pkt->GetDID()) + "/" +
                    std::to_string(pkt->GetSID()) + "/" + std::to_string(pkt->GetDC() + 7));
    }
    // Both sides are sorted because the order in which the reader adds packets is not what is
    // tested here; duplicates still count.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    // The three packets written must be among the expected ones; without this, two empty results
    // would pass as equal.
    EXPECT_GE(expected.size(), 3u);
    EXPECT_EQ(expected, got);
  }
}

}  // namespace
