// One packet in the card's anc-buffer format: header bytes, sizes, write -> read round trips,
// raw lines in pieces, and refusal of short, truncated and overrunning buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ancillarydata.h"

namespace {

const ZUKAncDataLoc kDefaultLoc(ZUKAncDataLink_B, ZUKAncDataChannel_Y, 9, 0, ZUKAncDataStream_1);

// Sample i is (seed + 7 * i) mod 256, so the default seed gives 1, 8, 15 and so on. As 7 is odd, a
// value recurs only after 256 samples; data shifted by one 255-byte piece therefore cannot match
// by accident.
std::vector<u8> Ramp(u32 n, u8 seed = 1) {
  std::vector<u8> v(n);
  for (u32 i = 0; i < n; ++i) v[i] = u8(seed + i * 7);
  return v;
}

ZUKAncillaryData MakePacket(ZUKAncDataCoding coding, ZUKAncDataChannel channel, u16 offset, u16 line, u32 size) {
  ZUKAncillaryData pkt;
  pkt.SetDID(0x61);
  pkt.SetSID(0x01);
  pkt.SetDataCoding(coding);
  pkt.SetLocationDataChannel(channel);
  pkt.SetLocationHorizOffset(offset);
  pkt.SetLocationLineNumber(line);
  // Size 0 leaves the payload unset, because an empty vector's data() may be null and the
  // empty-packet cases should not depend on how SetPayloadData treats that.
  if (size) {
    const std::vector<u8> data = Ramp(size);
    pkt.SetPayloadData(data.data(), size);
  }
  return pkt;
}

TEST(AncVuru, HeaderBytes) {
  struct Case {
    ZUKAncDataCoding coding;
    ZUKAncDataChannel channel;
    u16 offset, line;
    u8 h2, h3;
  } cases[] = {
      {ZUKAncDataCoding_Digital, ZUKAncDataChannel_Y, 0xFFD, 9, 0xA0, 0x09},
      {ZUKAncDataCoding_Digital, ZUKAncDataChannel_Y, 0xFFD, 284, 0xA2, 0x1C},
      {ZUKAncDataCoding_Raw, ZUKAncDataChannel_Y, 0xFFD, 21, 0xE0, 0x15},
      {ZUKAncDataCoding_Digital, ZUKAncDataChannel_C, 0xFFE, 1125, 0x98, 0x65},
      {ZUKAncDataCoding_Digital, ZUKAncDataChannel_C, 0x123, 2047, 0x8F, 0x7F},
  };
  for (const Case& c : cases) {
    const ZUKAncillaryData pkt = MakePacket(c.coding, c.channel, c.offset, c.line, 3);
    EXPECT_EQ(c.h2, pkt.GetVURUHeaderByte2()) << c.line;
    EXPECT_EQ(c.h3, pkt.GetVURUHeaderByte3()) << c.line;
  }
}

TEST(AncVuru, DigitalPacketBytes) {
  ZUKAncillaryData pkt = MakePacket(ZUKAncDataCoding_Digital, ZUKAncDataChannel_Y, 0xFFD, 9, 0);
  const u8 payload[3] = {0x10, 0x20, 0x30};
  pkt.SetPayloadData(payload, 3);
  u8 buffer[16];
  u32 written = 0;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.GenerateTransmitData(buffer, sizeof buffer, written));
  ASSERT_EQ(10u, written);
  // Six header bytes, the payload and one checksum byte make 3 + 7 = 10. The checksum is the low
  // eight bits of DID + SID + count + payload, here 0xC5; the 0xFF marker and the two location
  // bytes are not summed.
  const std::vector<u8> expected = {0xFF, 0xA0, 0x09, 0x61, 0x01, 0x03, 0x10, 0x20, 0x30, u8(0x61 + 0x01 + 3 + 0x60)};
  EXPECT_EQ(expected, std::vector<u8>(buffer, buffer + written));
}

// A digital packet costs its payload plus 7. Raw data is split into pieces of up to 255 bytes,
// each with its own 7 bytes of overhead: 256 becomes 262 + 8 = 270, and 720 needs three pieces,
// 720 + 21 = 741. An exact multiple such as 510 adds no empty trailing piece, and an empty raw
// payload takes no space at all.
TEST(AncVuru, PacketSizes) {
  struct Case {
    ZUKAncDataCoding coding;
    u32 dc;
    ZUKStatus status;
    u32 size;
  } cases[] = {
      {ZUKAncDataCoding_Digital, 0, ZUK_STATUS_SUCCESS, 7},
      {ZUKAncDataCoding_Digital, 255, ZUK_STATUS_SUCCESS, 262},
      {ZUKAncDataCoding_Digital, 256, ZUK_STATUS_RANGE, 0},  // more than one SMPTE 291 packet holds
      {ZUKAncDataCoding_Raw, 0, ZUK_STATUS_SUCCESS, 0},
      {ZUKAncDataCoding_Raw, 1, ZUK_STATUS_SUCCESS, 8},
      {ZUKAncDataCoding_Raw, 255, ZUK_STATUS_SUCCESS, 262},
      {ZUKAncDataCoding_Raw, 256, ZUK_STATUS_SUCCESS, 270},
      {ZUKAncDataCoding_Raw, 510, ZUK_STATUS_SUCCESS, 524},
      {ZUKAncDataCoding_Raw, 720, ZUK_STATUS_SUCCESS, 741},
  };
  for (const Case& c : cases) {
    const ZUKAncillaryData pkt = MakePacket(c.coding, ZUKAncDataChannel_Y, 0xFFD, 21, c.dc);
    // Starts non-zero so that the refused 256-byte digital case proves the size is reset to 0 on
    // failure too.
    u32 size = 99;
    EXPECT_EQ(c.status, pkt.GetRawPacketSize(size)) << c.dc;
    EXPECT_EQ(c.size, size) << c.dc;
  }
}

// Write a packet and read it back for a table of locations and sizes.
TEST(AncVuru, RoundTripOverLocationsAndSizes) {
  const u16 lines[] = {1, 9, 21, 127, 128, 284, 1125, 2047};
  const u32 sizes[] = {0, 1, 3, 254, 255};
  const ZUKAncDataChannel channels[] = {ZUKAncDataChannel_C, ZUKAncDataChannel_Y};
  const u16 offsets[] = {ZUKAncHorizOffset_AnyVanc, ZUKAncHorizOffset_AnyHanc};
  for (u16 line : lines)
    for (u32 size : sizes)
      for (ZUKAncDataChannel channel : channels)
        for (u16 offset : offsets) {
          ZUKAncillaryData out = MakePacket(ZUKAncDataCoding_Digital, channel, offset, line, size);
          out.SetLocationVideoLink(ZUKAncDataLink_B);  // a written packet does not carry the link
          // Five spare bytes filled with 0xEE act as a guard area behind the size + 7 bytes of the
          // packet.
          std::vector<u8> buffer(size + 7 + 5, 0xEE);
          u32 written = 0;
          ASSERT_EQ(ZUK_STATUS_SUCCESS, out.GenerateTransmitData(buffer.data(), buffer.size(), written));
          ASSERT_EQ(size + 7, written);
          EXPECT_EQ(0xEE, buffer[written]);  // nothing written past the packet

          ZUKAncillaryData in;
          u32 consumed = 0;
          ASSERT_EQ(ZUK_STATUS_SUCCESS, in.InitWithReceivedData(buffer.data(), written, kDefaultLoc, consumed));
          EXPECT_EQ(written, consumed);
          EXPECT_EQ(line, in.GetLocationLineNumber());
          EXPECT_EQ(channel, in.GetLocationDataChannel());
          EXPECT_EQ(offset, in.GetLocationHorizOffset());
          EXPECT_EQ(ZUKAncDataLink_B, in.GetLocationVideoLink());  // from the default location
          EXPECT_EQ(ZUKAncBufferFormat_SDI, in.GetBufferFormat());
          EXPECT_TRUE(in.ChecksumOK());
          // Parsing a buffer does not set the valid-receive flag, even when the checksum matches,
          // so callers cannot use the flag as a parse result.
          EXPECT_FALSE(in.GotValidReceiveData());
          EXPECT_EQ(ZUK_STATUS_SUCCESS, in.Compare(out, false, true)) << in.CompareWithInfo(out, false, true);
        }
}

TEST(AncVuru, RawLineInPieces) {
  ZUKAncillaryData raw = MakePacket(ZUKAncDataCoding_Raw, ZUKAncDataChannel_Y, 0xFFD, 21, 720);
  raw.SetChecksum(0x5A);
  std::vector<u8> buffer(741, 0);
  u32 written = 0;
  // One byte short of 741 fails as a whole: no count is reported for the pieces that would have
  // fitted.
  EXPECT_EQ(ZUK_STATUS_FAIL, raw.GenerateTransmitData(buffer.data(), 740, written));
  EXPECT_EQ(0u, written);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, raw.GenerateTransmitData(buffer.data(), buffer.size(), written));
  ASSERT_EQ(741u, written);
  // Each full piece occupies 255 + 7 = 262 bytes, so the pieces begin at 0, 262 and 524; the last
  // carries 720 - 510 = 210 samples.
  const u32 pieceStarts[3] = {0, 262, 524};
  const u32 pieceSizes[3] = {255, 255, 210};
  const std::vector<u8> samples = Ramp(720);
  u32 sample = 0;
  for (int p = 0; p < 3; ++p) {
    const u8* piece = buffer.data() + pieceStarts[p];
    EXPECT_EQ(0xFF, piece[0]);
    EXPECT_EQ(0xE0, piece[1]);
    EXPECT_EQ(21, piece[2]);
    EXPECT_EQ(pieceSizes[p], piece[5]);
    // The sample index runs on across pieces, which checks that no sample is dropped or repeated
    // at a piece boundary.
    for (u32 i = 0; i < pieceSizes[p]; ++i) ASSERT_EQ(samples[sample++], piece[6 + i]);
    EXPECT_EQ(0x5A, piece[6 + pieceSizes[p]]);  // the stored checksum field, not a computed one
  }
}

TEST(AncVuru, WriteRefusals) {
  u8 buffer[400];
  // The non-zero start makes the zero below evidence that a refused write clears the count.
  u32 written = 7;
  ZUKAncillaryData emptyRaw = MakePacket(ZUKAncDataCoding_Raw, ZUKAncDataChannel_Y, 0xFFD, 21, 0);
  EXPECT_EQ(ZUK_STATUS_FAIL, emptyRaw.GenerateTransmitData(buffer, sizeof buffer, written));
  EXPECT_EQ(0u, written);

  // A digital payload over 255 bytes cannot be one packet: refused, nothing written.
  ZUKAncillaryData tooBig = MakePacket(ZUKAncDataCoding_Digital, ZUKAncDataChannel_Y, 0xFFD, 9, 300);
  // A written packet would begin with 0xFF, so a zero that survives shows the refusal came before
  // any output.
  buffer[0] = 0x00;
  EXPECT_EQ(ZUK_STATUS_RANGE, tooBig.GenerateTransmitData(buffer, sizeof buffer, written));
  EXPECT_EQ(0u, written);
  EXPECT_EQ(0x00, buffer[0]);

  ZUKAncillaryData small = MakePacket(ZUKAncDataCoding_Digital, ZUKAncDataChannel_Y, 0xFFD, 9, 3);
  // Three payload bytes need exactly 10, so 9 is the largest size that must fail and 10 the
  // smallest that must succeed.
  EXPECT_EQ(ZUK_STATUS_FAIL, small.GenerateTransmitData(buffer, 9, written));
  EXPECT_EQ(ZUK_STATUS_FAIL, small.GenerateTransmitData(nullptr, 100, written));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, small.GenerateTransmitData(buffer, 10, written));
}

TEST(AncVuru, ReadRefusalsAndEdges) {
  ZUKAncillaryData pkt;
  u32 consumed = 99;
  EXPECT_EQ(ZUK_STATUS_NULL, pkt.InitWithReceivedData(nullptr, 100, kDefaultLoc, consumed));
  EXPECT_EQ(0u, consumed);

  const u8 shortBuffer[6] = {0xFF, 0xA0, 0x09, 0x61, 0x01, 0x00};
  // Seven bytes is the minimum for a packet with no payload. On a refusal for range, the consumed
  // count is the whole buffer length rather than zero.
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.InitWithReceivedData(shortBuffer, 6, kDefaultLoc, consumed));
  EXPECT_EQ(6u, consumed);

  // DC of 5 reports 12 bytes in a 9-byte buffer: refused without reading past the end.
  std::vector<u8> overrun = {0xFF, 0xA0, 0x09, 0x61, 0x01, 0x05, 1, 2, 3};
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.InitWithReceivedData(overrun.data(), overrun.size(), kDefaultLoc, consumed));
  EXPECT_EQ(9u, consumed);
  EXPECT_TRUE(pkt.IsEmpty());

  const u8 noPacket[8] = {0x00, 0xA0, 0x09, 0x61, 0x01, 0x00, 0x00, 0x00};
  // A first byte other than 0xFF means no packet, which is reported as success with nothing
  // consumed. Callers must therefore check the consumed count as well as the status, or a scanning
  // loop would never advance.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.InitWithReceivedData(noPacket, 8, kDefaultLoc, consumed));
  EXPECT_EQ(0u, consumed);
  EXPECT_EQ(0, pkt.GetDID());

  // The checksum is 0x41 + 0x01 + 0x00 = 0x42, and with no payload it follows the count byte
  // directly.
  const u8 emptyPacket[7] = {0xFF, 0xA0, 0x09, 0x41, 0x01, 0x00, 0x42};
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.InitWithReceivedData(emptyPacket, 7, kDefaultLoc, consumed));
  EXPECT_EQ(7u, consumed);
  EXPECT_TRUE(pkt.IsEmpty());
  EXPECT_EQ(0x42, pkt.GetChecksum());

  // Header byte 2 without bit 7: the whole default location stays, format unknown, coding digital.
  const u8 noLoc[8] = {0xFF, 0x5F, 0x7F, 0x41, 0x01, 0x01, 0x33, 0x00};
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.InitWithReceivedData(noLoc, 8, kDefaultLoc, consumed));
  EXPECT_EQ(9, pkt.GetLocationLineNumber());
  EXPECT_EQ(0, pkt.GetDataLocation().horizOffset);
  EXPECT_EQ(ZUKAncDataLink_B, pkt.GetLocationVideoLink());
  EXPECT_EQ(ZUKAncBufferFormat_Unknown, pkt.GetBufferFormat());
  EXPECT_TRUE(pkt.IsDigital());

  // Field-2 caption line: A2 1C gives line 284 on Y in VANC.
  const u8 f2[10] = {0xFF, 0xA2, 0x1C, 0x61, 0x02, 0x03, 0x15, 0x94, 0x2C, 0x00};
  // 0xA2 holds the presence bit, the Y bit and line bits worth 2 * 128; adding 0x1C, which is 28,
  // gives 284. The stream is taken from the default location.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.InitWithReceivedData(f2, 10, kDefaultLoc, consumed));
  EXPECT_EQ(284, pkt.GetLocationLineNumber());
  EXPECT_TRUE(pkt.IsLumaChannel());
  EXPECT_TRUE(pkt.IsVanc());
  EXPECT_EQ(ZUKAncDataStream_1, pkt.GetLocationDataStream());

  // The vector overload reports an empty vector with the same status as a null pointer.
  EXPECT_EQ(ZUK_STATUS_NULL, pkt.InitWithReceivedData(ZUKAncByteVector(), kDefaultLoc));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.InitWithReceivedData(ZUKAncByteVector(f2, f2 + 10), kDefaultLoc));
}

// Every truncation of a valid packet is refused or read as "no packet", never read past its end.
TEST(AncVuru, EveryTruncationIsSafe) {
  ZUKAncillaryData out = MakePacket(ZUKAncDataCoding_Digital, ZUKAncDataChannel_Y, 0xFFD, 10, 40);
  std::vector<u8> bytes(47);
  u32 written = 0;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, out.GenerateTransmitData(bytes.data(), bytes.size(), written));
  // Below 7 bytes the header check refuses; from 7 to 46 the count byte asks for 47, more than is
  // there. Both paths must give the same status and consume all n bytes.
  for (u32 n = 1; n < written; ++n) {
    std::vector<u8> copy(bytes.begin(), bytes.begin() + n);  // exact-size heap block for the sanitizer
    ZUKAncillaryData in;
    u32 consumed = 0;
    EXPECT_EQ(ZUK_STATUS_RANGE, in.InitWithReceivedData(copy.data(), copy.size(), kDefaultLoc, consumed)) << n;
    EXPECT_EQ(n, consumed);
  }
}

}  // namespace
