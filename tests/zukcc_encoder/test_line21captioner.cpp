// The line-21 waveform codec, and the same waveform from the ancillary library's line-21 packet.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ancillarydata_cea608.h"
#include "kdr7line21captioner.h"

namespace {

// Checks that two caption bytes survive being encoded into a 720-pixel video line and decoded
// again. A line is 1440 bytes, chroma in the even ones and luma in the odd, so pixel px has its
// luma at 2 * px + 1. Tests copy the encoder's line with this helper before they alter it or
// encode again, then decode through the pointer or the vector form.
std::vector<uint8_t> Line(const uint8_t* line) { return std::vector<uint8_t>(line, line + 1440); }

TEST(Line21Captioner, EncodesAndDecodesPairs) {
  CKDR7Line21Captioner captioner;
  // Parity is neither added nor checked: 0x00, 0xFF and 0x14 have an even number of 1 bits and
  // must still come back unchanged.
  const std::pair<uint8_t, uint8_t> pairs[] = {
      {0x94, 0x2C}, {0x80, 0x80}, {0x00, 0xFF}, {0x14, 0x2C} /* bad parity */, {0xC8, 0x45}};
  for (const auto& p : pairs) {
    const uint8_t* line = captioner.EncodeLine(p.first, p.second);
    uint8_t b1 = 0, b2 = 0;
    ASSERT_TRUE(CKDR7Line21Captioner::DecodeLine(line, b1, b2));
    EXPECT_EQ(p.first, b1);
    EXPECT_EQ(p.second, b2);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CKDR7Line21Captioner::DecodeLine(Line(line), bytes));
    EXPECT_EQ(p.first, bytes[0]);
  }
  const uint8_t* line = captioner.EncodeLine(0x94, 0x2C);
  // The pointer form returns the address of the luma byte, the vector form its index, 2 * 291 + 1
  // = 583.
  EXPECT_EQ(line + 2 * 291 + 1, CKDR7Line21Captioner::FindFirstDataBit_NTSC(line));
  EXPECT_EQ(size_t(2 * 291 + 1), CKDR7Line21Captioner::FindFirstDataBit_NTSC(Line(line)));
  for (int i = 0; i < 720; ++i) EXPECT_EQ(0x80, line[2 * i]);
}

TEST(Line21Captioner, LaterEncodesRewriteOnlyTheDataPixels) {
  CKDR7Line21Captioner captioner;
  // Copied at once, so the comparison holds even if the next encode writes into the same buffer.
  const std::vector<uint8_t> first = Line(captioner.EncodeLine(0xFF, 0xFF));
  const std::vector<uint8_t> second = Line(captioner.EncodeLine(0x01, 0x02));
  for (int px = 0; px < 720; ++px) {
    if (px < 276 || px > 710) {
      EXPECT_EQ(first[2 * px + 1], second[2 * px + 1]) << px;
    }
  }
  EXPECT_EQ(0x10, second[2 * 719 + 1]);
  EXPECT_EQ(0x7E, second[2 * 275 + 1]);  // the 1 start bit
}

TEST(Line21Captioner, DecoderFindsShiftedWaveformsAndRefusesOthers) {
  CKDR7Line21Captioner captioner;
  const std::vector<uint8_t> line = Line(captioner.EncodeLine(0xC8, 0x45));
  for (int shift : {1, 5, 9, 10}) {
    std::vector<uint8_t> moved(1440);
    for (int px = 0; px < 720; ++px) {
      moved[2 * px] = 0x80;
      moved[2 * px + 1] = px < shift ? 0x10 : line[2 * (px - shift) + 1];
    }
    uint8_t b1 = 0, b2 = 0;
    const bool ok = CKDR7Line21Captioner::DecodeLine(moved.data(), b1, b2);
    EXPECT_EQ(shift <= 9, ok) << shift;
    // A failed decode sets both bytes to 0xFF, replacing the zeros they started with.
    EXPECT_EQ(ok ? 0xC8 : 0xFF, b1);
  }
  std::vector<uint8_t> blank(1440, 0x10);
  uint8_t b1 = 0, b2 = 0;
  EXPECT_FALSE(CKDR7Line21Captioner::DecodeLine(blank.data(), b1, b2));
  EXPECT_EQ(0xFF, b2);
  // A line too short to hold the waveform is refused, not read past its end.
  std::vector<uint8_t> bytes;
  // 1000 bytes still include the first data bit at index 583, so finding that bit is not enough to
  // accept a line.
  EXPECT_FALSE(CKDR7Line21Captioner::DecodeLine(std::vector<uint8_t>(line.begin(), line.begin() + 1000), bytes));
  EXPECT_EQ(std::vector<uint8_t>({0xFF, 0xFF}), bytes);
  EXPECT_EQ(CKDR7Line21Captioner::kNotFound, CKDR7Line21Captioner::FindFirstDataBit_NTSC(std::vector<uint8_t>()));
}

TEST(Line21Captioner, ThresholdsDifferByOne) {
  CKDR7Line21Captioner captioner;
  std::vector<uint8_t> line = Line(captioner.EncodeLine(0x01, 0x00));
  const size_t first = CKDR7Line21Captioner::FindFirstDataBit_NTSC(line);
  // Bits are sent lowest first, so the only 1 bit of 0x01 sits here and losing it turns the byte
  // into 0x00.
  line[first] = 0x47;  // data bit 0 sampled at exactly 0x47 reads as 0
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(CKDR7Line21Captioner::DecodeLine(line, bytes));
  EXPECT_EQ(0x00, bytes[0]);
  line[2 * (20 + 7) + 1] = 0x47;  // a clock crest of exactly 0x47 still counts
  EXPECT_TRUE(CKDR7Line21Captioner::DecodeLine(line, bytes));
}

TEST(Line21Captioner, SameLumaAsTheAncillaryLine21Packet) {
  CKDR7Line21Captioner captioner;
  // Steps of 17 give 0x00, 0x11 and so on up to 0xFF: 16 values, or 64 pairs with the four second
  // bytes.
  for (int b1 = 0; b1 < 256; b1 += 17) {
    for (int b2 : {0x00, 0x2C, 0x80, 0xFF}) {
      ZUKAncillaryData_Cea608_Line21 packet;
      packet.SetCEA608Bytes(uint8_t(b1), uint8_t(b2));
      ASSERT_EQ(ZUK_STATUS_SUCCESS, packet.GeneratePayloadData());
      ASSERT_EQ(720u, packet.GetDC());
      const uint8_t* line = captioner.EncodeLine(uint8_t(b1), uint8_t(b2));
      for (u32 px = 0; px < 720; ++px)
        ASSERT_EQ(packet.GetPayloadByteAtIndex(px), line[2 * px + 1]) << b1 << "/" << b2 << " pixel " << px;
    }
  }
}

TEST(Line21Captioner, LabelsCountCaptioners) {
  CKDR7Line21Captioner a, b;
  const std::string la = a.GetLogLabel(), lb = b.GetLogLabel();
  // The prefix has 21 characters, so substr(21) starts at the number. Only the difference is
  // compared, as captioners made earlier may have raised the count.
  ASSERT_EQ(0u, la.find("CKDR7Line21Captioner-"));
  EXPECT_EQ(std::stoul(la.substr(21)) + 1, std::stoul(lb.substr(21)));
}

}  // namespace
