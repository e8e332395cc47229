// SMPTE ST 2110-40 RTP: payload and packet headers, per-packet word packing, the list's
// payloads in the card's field anc buffers and the reader of device anc buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ancillarydata_rtpheaders.h"
#include "ancillarylist.h"
#include "kdr7publicinterface.h"

namespace {

// The library's word vectors hold values in network byte order. Wrapping a literal in this call
// lets the tests write a word as it reads on the wire, and the comparison holds on a host of
// either byte order.
u32 Net(u32 host) { return ZUKAncHostToNetwork32(host); }

// Builds a packet whose payload depends on its DID: byte i is did + 13 * i, cut to 8 bits, so DID
// 0x61 gives 0x61, 0x6E, 0x7B and so on. Neighbouring bytes differ, so a lost or shifted byte
// shows up when a packet is compared after a round trip.
ZUKAncillaryData Digital(u8 did, u8 sid, u32 size, u16 line, ZUKAncDataChannel channel = ZUKAncDataChannel_Y,
                         ZUKAncDataLink link = ZUKAncDataLink_A) {
  ZUKAncillaryData pkt;
  pkt.SetDID(did);
  pkt.SetSID(sid);
  std::vector<u8> payload(size);
  for (u32 i = 0; i < size; ++i) payload[i] = u8(did + 13 * i);
  // An empty vector may return a null data pointer, so a packet of size 0 is left without a
  // payload call and keeps a data count of 0.
  if (size) pkt.SetPayloadData(payload.data(), size);
  pkt.SetLocationLineNumber(line);
  pkt.SetLocationDataChannel(channel);
  pkt.SetLocationVideoLink(link);
  return pkt;
}

// The report hook is a plain function with no object to write to, so the messages collect in a
// global. The fixture empties it before each test, and a test that looks for a message after an
// earlier failure clears it again itself.
std::vector<std::string> gMessages;
void Capture(int, int, const char*, int, const std::string& message) { gMessages.push_back(message); }
bool Logged(const std::string& needle) {
  for (const std::string& m : gMessages)
    if (m.find(needle) != std::string::npos) return true;
  return false;
}

// Messages are cleared before the hook goes in, so that text logged by an earlier test cannot
// satisfy Logged. The hook is taken out afterwards because it outlives the fixture object.
class RtpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gMessages.clear();
    AncSetReportHook(Capture);
  }
  void TearDown() override { AncSetReportHook(nullptr); }
};

// A received payload: header then packet words.
std::vector<u32> Payload(const std::vector<u32>& packetWords, u8 count, u16 lengthBytes, u32 timeStamp = 0x1234) {
  // The count and the byte length come from the caller and are not checked against the packet
  // words. Tests rely on this to build headers that announce more packets or more bytes than
  // really follow.
  ZUKRTPAncPayloadHeader header;
  header.SetAncPacketCount(count).SetPayloadLength(lengthBytes).SetTimeStamp(timeStamp).SetField1();
  std::vector<u32> words;
  header.WriteToULWordVector(words, true);
  words.insert(words.end(), packetWords.begin(), packetWords.end());
  return words;
}

//---------------------------------------------------------------------------------------------
// Headers

TEST_F(RtpTest, PayloadHeaderWireLayout) {
  ZUKRTPAncPayloadHeader header;
  // The RTP word carries only the low 16 bits of the sequence number. The high half is set first
  // to show that reading word 0 replaces 0x0000 with 0x1234 and leaves 0xABCD alone.
  header.SetSequenceNumber(0xABCD0000);
  const u8 wire0[4] = {0x80, 0xE4, 0x12, 0x34};
  u32 element = 0;
  // Copying the bytes keeps them in wire order whatever the host's byte order. 0x80 is version 2,
  // and 0xE4 is the marker bit 0x80 plus payload type 0x64, which is 100.
  std::memcpy(&element, wire0, 4);
  ASSERT_TRUE(header.SetFromPacketHeaderULWordAtIndex(0, element));
  EXPECT_TRUE(header.IsEndOfFieldOrFrame());
  EXPECT_EQ(100, header.GetPayloadType());
  EXPECT_EQ(0xABCD1234u, header.GetSequenceNumber());
  EXPECT_FALSE(header.SetFromPacketHeaderULWordAtIndex(5, element));

  ZUKRTPAncPayloadHeader counted;
  // Word 4 starts with the packet count in its first byte. The field signal sits in the top two
  // bits of the second byte, so field 2, value 3, reads as 3 << 6 = 0xC0.
  counted.SetAncPacketCount(3).SetField2();
  const u32 word4 = counted.GetPacketHeaderULWordForIndex(4);
  const u8* bytes = reinterpret_cast<const u8*>(&word4);
  EXPECT_EQ(0x03, bytes[0]);
  EXPECT_EQ(0xC0, bytes[1]);
  EXPECT_EQ(0x00, bytes[2] | bytes[3]);

  std::ostringstream text;
  ZUKRTPAncPayloadHeader().Print(text);
  EXPECT_EQ(
      "0x80000000: V=2 P=0 X=0 CC=0 M=0 PT=0x00 Seq#=0x00000000 TS=0x00000000 SSRC=0x00000000 PayLen=0 AncCnt=0 "
      "F=p/noF",
      text.str());
}

TEST_F(RtpTest, PayloadHeaderReadsAndWritesVectors) {
  ZUKRTPAncPayloadHeader header;
  // The header is five words, so four are refused. Five zero words are read successfully, yet the
  // result is null and not valid: a caller must check more than the return value.
  EXPECT_FALSE(header.ReadFromULWordVector(std::vector<u32>(4, 0)));
  ASSERT_TRUE(header.ReadFromULWordVector(std::vector<u32>(5, 0)));
  EXPECT_TRUE(header.IsNULL());
  EXPECT_FALSE(header.IsValid());

  ZUKRTPAncPayloadHeader bad;
  bad.SetFieldSignal(1);
  EXPECT_FALSE(bad.IsValid());

  ZUKRTPAncPayloadHeader written;
  written.SetTimeStamp(0x01020304).SetSyncSourceID(0xCAFEF00D).SetSequenceNumber(0x12345678).SetPayloadLength(40);
  std::vector<u32> words(12, 0xFFFFFFFF);
  // With false the five header words overwrite the start of a vector that is already long enough.
  // Its size and the words from index 5 on must stay as they were.
  ASSERT_TRUE(written.WriteToULWordVector(words, false));
  ASSERT_EQ(12u, words.size());
  for (u32 i = 5; i < 12; ++i) EXPECT_EQ(0xFFFFFFFFu, words[i]);
  ZUKRTPAncPayloadHeader read;
  ASSERT_TRUE(read.ReadFromULWordVector(words));
  EXPECT_EQ(written, read);

  KDR7Buffer buffer(24);
  // The offset counts 32-bit words. The buffer has 6 words, so a 5-word header at offset 2 would
  // end at word 7 and is refused, while at offset 1 it ends exactly at the buffer's end.
  EXPECT_FALSE(written.WriteToBuffer(buffer, 2));
  ASSERT_TRUE(written.WriteToBuffer(buffer, 1));
  // The header starts at byte 4, so only a view beginning there is recognised.
  // BufferStartsWithRTPHeader looks at the very start and does not search ahead.
  KDR7Buffer tail(static_cast<u8*>(buffer.GetHostPointer()) + 4, 20);
  EXPECT_TRUE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(tail));
  EXPECT_FALSE(ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(buffer));
}

TEST_F(RtpTest, PacketHeaderWordAndLocation) {
  const ZUKAncDataLoc lineNine(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 9, 0xFFD, ZUKAncDataStream_1);
  // From the top, the word holds the C bit, 11 bits of line, 12 bits of horizontal offset, the S
  // flag and 7 bits of stream number. Here 9 << 20 is 0x00900000, 0xFFD << 8 is 0x000FFD00 and S
  // adds 0x80.
  EXPECT_EQ(Net(0x009FFD80), ZUKRTPAncPacketHeader(lineNine).GetULWord());

  const ZUKAncDataLoc linkB(ZUKAncDataLink_B, ZUKAncDataChannel_C, 571, 0x123, ZUKAncDataStream_1);
  // The link decides the stream number, so link B is sent as number 1 although the location names
  // data stream 1. Reading number 1 gives link B with data stream 2, so this location does not
  // come back unchanged.
  ZUKRTPAncPacketHeader header(linkB);
  EXPECT_TRUE(header.IsCBitSet());
  EXPECT_TRUE(header.IsSBitSet());
  EXPECT_EQ(1, header.GetStreamNumber());
  ZUKRTPAncPacketHeader read;
  ASSERT_TRUE(read.SetFromULWord(header.GetULWord()));
  const ZUKAncDataLoc back = read.AsDataLocation();
  EXPECT_EQ(ZUKAncDataLink_B, back.link);
  EXPECT_EQ(ZUKAncDataStream_2, back.stream);
  EXPECT_EQ(ZUKAncDataChannel_C, back.channel);
  EXPECT_EQ(571, back.lineNum);
  EXPECT_EQ(0x123, back.horizOffset);
  // Index 2 is one past the last word of a two-word vector, so there is nothing to read and the
  // call must refuse.
  EXPECT_FALSE(read.ReadFromULWordVector(std::vector<u32>(2), 2));
  std::ostringstream text;
  header.Print(text);
  EXPECT_EQ("0xA3B12381: C=1 Line=571 HOff=291 S=1 Strm=1", text.str());
}

TEST_F(RtpTest, PacketHeaderFromLocations) {
  struct Case {
    ZUKAncDataLink link;
    ZUKAncDataStream stream;
    bool sFlag;
    u8 streamNumber;
  } cases[] = {
      {ZUKAncDataLink_A, ZUKAncDataStream_3, true, 0},  // a known link gives the number
      {ZUKAncDataLink_Unknown, ZUKAncDataStream_4, true, 3},
      {ZUKAncDataLink_Unknown, ZUKAncDataStream_Unknown, false, 0},
      {ZUKAncDataLink(-1), ZUKAncDataStream(-1), false, 0},
  };
  // A known link wins over the data stream: link A gives number 0 even with stream 3. Without a
  // known link the stream gives its number less one, so stream 4 becomes 3. With neither, the S
  // flag stays clear and the low byte of the word is zero.
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.link) * 10 + int(c.stream));
    const ZUKRTPAncPacketHeader header(ZUKAncDataLoc(c.link, ZUKAncDataChannel_Y, 9, 0xFFD, c.stream));
    EXPECT_EQ(c.sFlag, header.IsSBitSet());
    EXPECT_EQ(c.streamNumber, header.GetStreamNumber());
    EXPECT_EQ(Net(0x009FFD00 | (c.sFlag ? 0x80u | c.streamNumber : 0u)), header.GetULWord());
  }
  // The line is kept whole; the word carries its low 11 bits. The offset keeps 12 bits.
  ZUKRTPAncPacketHeader wide;
  // Taking over a location does not mask the line as SetLineNumber does. The cut comes when the
  // word is built: 0x0809 & 0x7FF is 9, while the offset 0x1FFE is already stored as 0xFFE.
  wide = ZUKAncDataLoc(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 0x0809, 0x1FFE, ZUKAncDataStream_1);
  EXPECT_EQ(0x0809, wide.GetLineNumber());
  EXPECT_EQ(0xFFE, wide.GetHorizOffset());
  EXPECT_EQ(Net(0x009FFE80), wide.GetULWord());
  // Setters keep their bits.
  ZUKRTPAncPacketHeader set;
  // Each setter cuts its value to the width of its field, so oversized input cannot spill into a
  // neighbour. With every field full the word is all ones, which shows that the fields cover all
  // 32 bits; it needs no byte swap.
  set.SetLineNumber(0xFFFF).SetHorizOffset(0xFFFF).SetStreamNumber(0xFF).SetDataStreamFlag(true).SetCChannel();
  EXPECT_EQ(0x7FF, set.GetLineNumber());
  EXPECT_EQ(0xFFF, set.GetHorizOffset());
  EXPECT_EQ(0x7F, set.GetStreamNumber());
  EXPECT_EQ(0xFFFFFFFFu, set.GetULWord());
  set.SetDataStreamFlag(false).SetYChannel();
  EXPECT_EQ(Net(0x7FFFFF00), set.GetULWord());  // no stream number without the S flag
  std::vector<u32> words{7};
  // For a packet header false appends after the existing 7, while true empties the vector first.
  ASSERT_TRUE(set.WriteToULWordVector(words, false));
  EXPECT_EQ((std::vector<u32>{7, Net(0x7FFFFF00)}), words);
  ASSERT_TRUE(set.WriteToULWordVector(words, true));
  EXPECT_EQ((std::vector<u32>{Net(0x7FFFFF00)}), words);
}

TEST_F(RtpTest, PayloadHeaderTexts) {
  const char* const texts[] = {"p/noF", "BAD", "i/F1", "i/F2", "p/noF"};
  // Signal 4 gives the same text as 0, because only the low two bits are looked at.
  for (u8 f = 0; f < 5; ++f) EXPECT_EQ(texts[f], ZUKRTPAncPayloadHeader::FieldSignalToString(f));
  ZUKRTPAncPayloadHeader header;
  // Values are cut to their fields: payload type 0xE4 keeps 7 bits and becomes 0x64, and CC 0x13
  // keeps 4 bits and becomes 3. The first word is then 0x83 for version and CC, 0xE4 for marker
  // and type, and 0x2345 from the sequence number.
  header.SetPayloadType(0xE4).SetCCBits(0x13).SetEndOfFieldOrFrame().SetSequenceNumber(0x00012345);
  header.SetTimeStamp(0xDEADBEEF).SetSyncSourceID(0x1).SetPayloadLength(1234).SetAncPacketCount(7).SetFieldSignal(5);
  EXPECT_EQ(0x64, header.GetPayloadType());
  EXPECT_EQ(1, header.GetFieldSignal());  // 5 keeps its low 2 bits
  std::ostringstream text;
  header.Print(text);
  EXPECT_EQ(
      "0x83E42345: V=2 P=0 X=0 CC=3 M=EOF PT=0x64 Seq#=0x00012345 TS=0xDEADBEEF SSRC=0x00000001 PayLen=1234 "
      "AncCnt=7 F=BAD (invalid)",
      text.str());
  EXPECT_FALSE(header.IsValid());
  EXPECT_TRUE(header.SetField1().IsField1());
  EXPECT_TRUE(header.IsValid());
  // Starts at 1 so that the refused call can be seen to write 0 to its output instead of leaving
  // it alone.
  u32 word = 1;
  EXPECT_FALSE(header.GetPacketHeaderULWordForIndex(5, word));
  EXPECT_EQ(0u, word);
  EXPECT_EQ(0u, header.GetPacketHeaderULWordForIndex(5));
  // Word 3 pairs the high half of the sequence number with the payload length. 0x00012345 leaves
  // 0x0001 on top and 1234 is 0x04D2, so the word reads 0x000104D2 on the wire.
  EXPECT_EQ(Net(0x00011234 & 0xFFFF0000u) | Net(1234), header.GetPacketHeaderULWordForIndex(3));
}

//---------------------------------------------------------------------------------------------
// Packet words

TEST_F(RtpTest, PackedWordCounts) {
  struct Case {
    u32 dc;
    size_t words;
  };
  // A packet is one header word plus DC + 4 values of 10 bits (DID, SDID, DC, the data and the
  // checksum), rounded up to whole words. DC 2 gives 60 bits and 2 words, DC 3 gives 70 bits and
  // 3, and DC 12 gives 160 bits, which fill 5 words exactly.
  const Case cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 4}, {12, 6}, {13, 7}, {255, 82}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dc);
    ZUKAncillaryData pkt = Digital(0x61, 0x01, c.dc, 9);
    // The vector starts with a foreign word to show that GenerateTransmitData appends. The reader
    // then has to start at index 1.
    std::vector<u32> words{0xDEADBEEF};
    ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.GenerateTransmitData(words));
    EXPECT_EQ(1 + c.words, words.size());
    // And back: the index lands on the word after the packet.
    u16 index = 1;
    // This extra word stands for whatever follows in a real payload. The reader must not count it
    // as part of the packet, even where the packed bits end exactly on a word boundary.
    words.push_back(0x55555555);
    ZUKAncillaryData back;
    ASSERT_EQ(ZUK_STATUS_SUCCESS, back.InitWithReceivedData(words, index, false));
    EXPECT_EQ(1 + c.words, index);
    EXPECT_EQ(ZUK_STATUS_SUCCESS, back.Compare(pkt, false, true)) << back.CompareWithInfo(pkt, false, true);
    EXPECT_TRUE(back.ChecksumOK());
    EXPECT_EQ(ZUKAncBufferFormat_RTP, back.GetBufferFormat());
  }
}

TEST_F(RtpTest, PackedBitsOfAThreeBytePacket) {
  ZUKAncillaryData pkt = Digital(0x61, 0x02, 0, 9);
  const u8 cc[3] = {0x8F, 0x94, 0x2C};
  pkt.SetPayloadData(cc, 3);
  std::vector<u32> words;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.GenerateTransmitData(words));
  ASSERT_EQ(4u, words.size());
  // DID 0x161, SDID 0x102, DC 0x203, 0x18F, 0x194, 0x12C, checksum: 70 bits, MSB first.
  const u16 values[7] = {0x161, 0x102, 0x203, 0x18F, 0x194, 0x12C, pkt.Calculate9BitChecksum()};
  // Each value is a byte with even parity in bit 8 and the inverse of bit 8 in bit 9. 0x61 has
  // three ones and becomes 0x161; the count 0x03 has two and becomes 0x203. The expected words are
  // built bit by bit here, independently of the library's packer.
  std::vector<bool> bits;
  for (u16 v : values)
    for (int b = 9; b >= 0; --b) bits.push_back((v >> b) & 1);
  // The 70 bits need three words, so 26 zero bits fill the rest of the last one.
  bits.resize(96, false);
  for (int w = 0; w < 3; ++w) {
    u32 expected = 0;
    for (int b = 0; b < 32; ++b) expected = (expected << 1) | (bits[32 * w + b] ? 1 : 0);
    EXPECT_EQ(Net(expected), words[1 + w]) << "word " << w;
  }
}

TEST_F(RtpTest, PackedWordsOfAnEmptyPacketAndTheirReading) {
  // DID 0x145, SDID 0x101, DC 0x200 and checksum 0x246 are 40 bits, then 24 zero bits.
  ZUKAncillaryData pkt = Digital(0x45, 0x01, 0, 9);
  std::vector<u32> words;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.GenerateTransmitData(words));
  ASSERT_EQ(3u, words.size());
  // The checksum is the low 9 bits of 0x145 + 0x101 + 0x200, which is 0x046, with bit 9 the
  // inverse of bit 8: 0x246. Its top two bits end this word and the remaining eight, 0x46, start
  // the next.
  EXPECT_EQ(Net(0x51501802), words[1]);
  EXPECT_EQ(Net(0x46000000), words[2]);
  // The same words with a second packet after them: the index stops on its header word.
  words.push_back(words[0]);
  ZUKAncillaryData back;
  u16 index = 0;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, back.InitWithReceivedData(words, index, false));
  EXPECT_EQ(3, index);
  EXPECT_EQ(0x45, back.GetDID());
  EXPECT_EQ(0x46, back.GetChecksum());
}

TEST_F(RtpTest, RawPacketsAreSkippedAndOversizePayloadsRefused) {
  // A raw packet has no RTP form. It reports success and writes nothing, so one raw packet does
  // not fail a whole list, and its 720 bytes are not held against the limit of 255.
  ZUKAncillaryData raw = Digital(0, 0, 720, 21);
  raw.SetDataCoding(ZUKAncDataCoding_Raw);
  std::vector<u32> words;
  EXPECT_EQ(ZUK_STATUS_SUCCESS, raw.GenerateTransmitData(words));
  EXPECT_TRUE(words.empty());
  // DC is an 8-bit count, so 256 bytes cannot be expressed. The refusal leaves the output vector
  // untouched.
  ZUKAncillaryData big = Digital(0x61, 0x01, 256, 9);
  EXPECT_EQ(ZUK_STATUS_RANGE, big.GenerateTransmitData(words));
  EXPECT_TRUE(words.empty());
  EXPECT_TRUE(Logged("Data count exceeds 255"));
}

TEST_F(RtpTest, ReceivedPacketChecksLengthsAndChecksum) {
  ZUKAncillaryData pkt = Digital(0x41, 0x05, 12, 10);
  std::vector<u32> words;
  pkt.GenerateTransmitData(words);  // 6 words: header + 5
  ZUKAncillaryData back;
  // Cut short: the checksum and the last user data words are missing.
  for (size_t keep : {size_t(1), size_t(2), size_t(5)}) {
    std::vector<u32> shortWords(words.begin(), words.begin() + keep);
    u16 index = 0;
    EXPECT_LT(back.InitWithReceivedData(shortWords, index, true), 0) << keep;
  }
  EXPECT_TRUE(Logged("Incomplete/bad packet"));
  u16 index = 6;
  // The index already equals the vector's size, so not even a header word is left.
  EXPECT_EQ(ZUK_STATUS_RANGE, back.InitWithReceivedData(words, index, false));

  // Words that run out after DC + 3 values: every user data word, no checksum.
  // DC 13 gives 16 values up to the last data word, exactly 5 words; the
  // packet is refused even with checksum errors ignored, short by one value.
  ZUKAncillaryData thirteen = Digital(0x41, 0x05, 13, 10);
  std::vector<u32> full;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, thirteen.GenerateTransmitData(full));
  ASSERT_EQ(7u, full.size());  // header + 6
  const std::vector<u32> noChecksum(full.begin(), full.begin() + 6);
  gMessages.clear();
  index = 0;
  EXPECT_EQ(ZUK_STATUS_FAIL, back.InitWithReceivedData(noChecksum, index, true));
  EXPECT_TRUE(Logged("Incomplete/bad packet: 16 U16s, but missing 1 byte(s), expected DC=13 -- DID=0x41 SID=0x05"));

  // Wrong checksum: refused unless checksum errors are ignored.
  std::vector<u32> bad(words);
  // Sixteen values of 10 bits fill the five words exactly, so the checksum's lowest bit is also
  // the lowest bit of the last word.
  bad.back() = Net(ZUKAncNetworkToHost32(bad.back()) ^ 0x1);  // lowest checksum bit
  index = 0;
  EXPECT_EQ(ZUK_STATUS_FAIL, back.InitWithReceivedData(bad, index, false));
  index = 0;
  EXPECT_EQ(ZUK_STATUS_SUCCESS, back.InitWithReceivedData(bad, index, true));
  // GetChecksum returns the value as received, not a recalculated one, so a caller can still see
  // the mismatch after ignoring it.
  EXPECT_EQ(u8(pkt.Calculate8BitChecksum() ^ 1), back.GetChecksum());

  // A stream number that names no data stream is refused by the location setters.
  std::vector<u32> badStream(words);
  badStream[0] = Net(ZUKAncNetworkToHost32(badStream[0]) | 0x85);
  index = 0;
  EXPECT_EQ(ZUK_STATUS_RANGE, back.InitWithReceivedData(badStream, index, false));
  EXPECT_TRUE(Logged("SetLocationDataStream failed"));
}

//---------------------------------------------------------------------------------------------
// Lists as payloads

ZUKAncillaryList ThreePackets() {
  ZUKAncillaryList list;
  list.AddAncillaryData(Digital(0x61, 0x01, 40, 10));
  list.AddAncillaryData(Digital(0x60, 0x60, 16, 9, ZUKAncDataChannel_C));
  // Link B travels as stream number 1 and comes back as link B, data stream 2.
  ZUKAncillaryData linkB = Digital(0x41, 0x05, 7, 571, ZUKAncDataChannel_Y, ZUKAncDataLink_B);
  linkB.SetLocationDataStream(ZUKAncDataStream_2);
  list.AddAncillaryData(linkB);
  return list;
}

TEST_F(RtpTest, ListRoundTripWithOneOrManyPayloadsPerField) {
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi" : "single");
    ZUKAncillaryList list = ThreePackets();
    list.SetAllowMultiRTPTransmit(multi);
    u32 f1Bytes = 0, f2Bytes = 0;
    // Each payload is padded to an 8-byte boundary. The 16-byte packet makes 5 + 8 = 13 words,
    // padded to 14; the 40-byte one makes 5 + 15 = 20 and needs none.
    ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetIPTransmitDataLength(f1Bytes, f2Bytes, false, 563));
    // Packets: 40 bytes -> 1 + 14 words, 16 -> 1 + 7, 7 -> 1 + 4.
    EXPECT_EQ(multi ? 4u * ((5 + 8 + 1) + (5 + 15 + 0)) : 4u * (5 + 23 + 0), f1Bytes);
    EXPECT_EQ(4u * (5 + 5), f2Bytes);

    // The buffers are larger than the payloads and filled with a non-zero byte, so that bytes left
    // unwritten do not look like empty payload words.
    std::vector<u8> f1(f1Bytes + 64, 0xEE), f2(f2Bytes + 64, 0xEE);
    KDR7Buffer b1(f1.data(), u32(f1.size())), b2(f2.data(), u32(f2.size()));
    ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetIPTransmitData(b1, b2, false, 563));

    ZUKRTPAncPayloadHeader first;
    ASSERT_TRUE(first.ReadFromBuffer(b1));
    EXPECT_TRUE(first.IsField1());
    EXPECT_EQ(multi ? 1 : 2, first.GetAncPacketCount());
    // The marker belongs to the last payload of a field. With two payloads the first must not
    // carry it; a single payload must.
    EXPECT_EQ(!multi, first.IsEndOfFieldOrFrame());
    ZUKRTPAncPayloadHeader second;
    ASSERT_TRUE(second.ReadFromBuffer(b2));
    EXPECT_TRUE(second.IsField2());
    EXPECT_TRUE(second.IsEndOfFieldOrFrame());

    ZUKAncillaryList back;
    // The frame ID 5 passed here does not reach RTP packets. They take the payload's timestamp,
    // which was left at 0.
    ASSERT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromDeviceAncBuffers(b1, b2, back, 5));
    ASSERT_EQ(3u, back.CountAncillaryData());
    EXPECT_EQ(ZUK_STATUS_SUCCESS, back.Compare(list, false, true)) << back.CompareWithInfo(list, false, true);
    EXPECT_EQ(ZUKAncDataLink_B, back.GetAncillaryDataAtIndex(2)->GetLocationVideoLink());
    // The frame ID is the payload's RTP timestamp.
    EXPECT_EQ(0u, back.GetAncillaryDataAtIndex(0)->GetFrameID());
  }
}

TEST_F(RtpTest, ProgressiveRawOnlyListWritesEmptyPayload) {
  ZUKAncillaryList list;
  ZUKAncillaryData raw = Digital(0, 0, 20, 21);
  raw.SetDataCoding(ZUKAncDataCoding_Raw);
  list.AddAncillaryData(raw);
  u32 f1Bytes = 0, f2Bytes = 0;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetIPTransmitDataLength(f1Bytes, f2Bytes, true, 0));
  // Five header words are 20 bytes, padded to 24. The sequence number below counts the 20 without
  // the padding.
  EXPECT_EQ(24u, f1Bytes);
  EXPECT_EQ(0u, f2Bytes);
  KDR7Buffer b1(64), b2(64);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetIPTransmitData(b1, b2, true, 0));
  ZUKRTPAncPayloadHeader header;
  ASSERT_TRUE(header.ReadFromBuffer(b1));
  EXPECT_EQ(0, header.GetAncPacketCount());
  EXPECT_EQ(0, header.GetPayloadLength());
  EXPECT_EQ(20u, header.GetSequenceNumber());
  EXPECT_TRUE(header.IsProgressive());
}

TEST_F(RtpTest, MoreThan255PacketsInAFieldAreSkippedAndCounted) {
  ZUKAncillaryList list;
  for (u32 i = 0; i < 300; ++i) list.AddAncillaryData(Digital(0x50, u8(i), 1, 9));
  std::vector<std::vector<u32>> f1, f2;
  std::vector<u8> c1, c2;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetRTPPackets(f1, f2, c1, c2, true, 0));
  ASSERT_EQ(1u, f1.size());
  EXPECT_EQ(255, c1[0]);
  // A one-byte packet takes 3 words. The vectors hold packet words only, without the five words of
  // the payload header, which WriteRTPPackets adds later.
  EXPECT_EQ(255u * 3, f1[0].size());
  EXPECT_TRUE(Logged("Packet overflow: 45 pkts skipped"));

  // The payload reads back as 255 packets.
  KDR7Buffer b1(8192), b2;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetIPTransmitData(b1, b2, true, 0));
  ZUKAncillaryList back;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::AddFromDeviceAncBuffer(b1, back));
  EXPECT_EQ(255u, back.CountAncillaryData());
}

TEST_F(RtpTest, WriteRefusesMismatchedCountsAndBuffersTooSmall) {
  KDR7Buffer buffer(64);
  // Starts at 99 to show that the byte count is reset even when one payload with two packet counts
  // is refused.
  u32 bytes = 99;
  EXPECT_EQ(ZUK_STATUS_BAD_PARAM,
            ZUKAncillaryList::WriteRTPPackets(buffer, bytes, {{1, 2}}, std::vector<u8>{1, 1}, false, true));
  EXPECT_EQ(0u, bytes);
  EXPECT_EQ(ZUK_STATUS_FAIL,
            ZUKAncillaryList::WriteRTPPackets(buffer, bytes, {std::vector<u32>(20, 7)}, {1}, false, true));
  EXPECT_TRUE(Logged("PutU32s failed writing 20 U32s"));
}

TEST_F(RtpTest, ReceivedPayloadLengthsAreCheckedBeforeUse) {
  ZUKAncillaryData pkt = Digital(0x61, 0x01, 2, 9);
  std::vector<u32> packetWords;
  pkt.GenerateTransmitData(packetWords);  // 3 words
  ZUKAncillaryList list;
  // Count 1, length 8, but one word after the header.
  EXPECT_EQ(ZUK_STATUS_BADBUFFERCOUNT, list.AddReceivedAncillaryData(Payload({packetWords[0]}, 1, 8)));
  // No words at all after a header announcing packets.
  EXPECT_EQ(ZUK_STATUS_FAIL, list.AddReceivedAncillaryData(Payload({}, 1, 0)));
  // Header only, no packets announced.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.AddReceivedAncillaryData(Payload({}, 0, 0)));
  // Three words are shorter than the header, so this fails despite the right version bits. Five
  // zero words, in contrast, count as a payload with nothing in it and succeed.
  EXPECT_EQ(ZUK_STATUS_FAIL, list.AddReceivedAncillaryData(std::vector<u32>(3, Net(0x80000000))));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.AddReceivedAncillaryData(std::vector<u32>(5, 0)));  // null header
  EXPECT_TRUE(list.IsEmpty());

  // Three announced, two present: the two stay and the failure is returned.
  std::vector<u32> two(packetWords);
  two.insert(two.end(), packetWords.begin(), packetWords.end());
  // The length matches the words present, so the failure comes only when the third packet is read.
  // A failed call may therefore have added packets already.
  EXPECT_LT(list.AddReceivedAncillaryData(Payload(two, 3, u16(4 * two.size()), 0x77)), 0);
  ASSERT_EQ(2u, list.CountAncillaryData());
  EXPECT_EQ(0x77u, list.GetAncillaryDataAtIndex(1)->GetFrameID());
  EXPECT_TRUE(Logged("Failed at pkt[3] of 3"));
}

TEST_F(RtpTest, ChecksumErrorsStopTheReceiveUnlessIgnored) {
  ZUKAncillaryData pkt = Digital(0x61, 0x01, 5, 9);
  std::vector<u32> words;
  pkt.GenerateTransmitData(words);
  words.back() = Net(ZUKAncNetworkToHost32(words.back()) ^ 0x00400000);  // a bit of the checksum
  // The count and length still fit the words, so the mismatch between data and checksum is the one
  // reason to refuse this payload.
  const std::vector<u32> payload = Payload(words, 1, u16(4 * words.size()));
  ZUKAncillaryList strict;
  EXPECT_EQ(ZUK_STATUS_FAIL, strict.AddReceivedAncillaryData(payload));
  EXPECT_TRUE(strict.IsEmpty());
  ZUKAncillaryList lenient;
  lenient.SetIgnoreChecksumErrors(true);
  EXPECT_EQ(ZUK_STATUS_SUCCESS, lenient.AddReceivedAncillaryData(payload));
  EXPECT_EQ(1u, lenient.CountAncillaryData());
}

TEST_F(RtpTest, DeviceBufferWithTwoPayloadsAndMultiReceiveFlag) {
  ZUKAncillaryData a = Digital(0x61, 0x01, 3, 9), b = Digital(0x41, 0x05, 4, 10);
  std::vector<u32> wa, wb;
  a.GenerateTransmitData(wa);  // 4 words: 5 + 4 = 9 -> padded to 10
  b.GenerateTransmitData(wb);
  std::vector<u32> buffer = Payload(wa, 1, u16(4 * wa.size()));
  buffer.push_back(0);  // to the next 8-byte boundary
  const std::vector<u32> second = Payload(wb, 1, u16(4 * wb.size()));
  buffer.insert(buffer.end(), second.begin(), second.end());
  buffer.resize(buffer.size() + 6, 0);
  KDR7Buffer view(buffer.data(), u32(buffer.size() * 4));
  for (bool multi : {true, false}) {
    ZUKAncillaryList list;
    // With the flag off, reading stops after the first payload, and the second is dropped without
    // an error.
    list.SetAllowMultiRTPReceive(multi);
    EXPECT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::AddFromDeviceAncBuffer(view, list));
    EXPECT_EQ(multi ? 2u : 1u, list.CountAncillaryData());
  }
  // A header found within the first four words is taken; later ones are not searched for.
  std::vector<u32> shifted(3, 0);
  shifted.insert(shifted.end(), buffer.begin(), buffer.end());
  ZUKAncillaryList list;
  ZUKAncillaryList::AddFromDeviceAncBuffer(KDR7Buffer(shifted.data(), u32(shifted.size() * 4)), list);
  EXPECT_EQ(2u, list.CountAncillaryData());
  std::vector<u32> late(4, 0);
  late.insert(late.end(), buffer.begin(), buffer.end());
  // AddFromDeviceAncBuffer adds to what the list holds, so it has to be emptied between the cases.
  // The late header then yields success and no packets, just as a buffer without anc would.
  list.Clear();
  EXPECT_EQ(ZUK_STATUS_SUCCESS,
            ZUKAncillaryList::AddFromDeviceAncBuffer(KDR7Buffer(late.data(), u32(late.size() * 4)), list));
  EXPECT_TRUE(list.IsEmpty());

  // A length that claims more words than the buffer holds ends the scan.
  std::vector<u32> claims = Payload(wa, 1, 400);
  list.Clear();
  EXPECT_EQ(ZUK_STATUS_BADBUFFERCOUNT,
            ZUKAncillaryList::AddFromDeviceAncBuffer(KDR7Buffer(claims.data(), u32(claims.size() * 4)), list));
  // 400 bytes are 100 words, but only 4 follow the header. The length is checked first, so even
  // the complete packet at the start is not taken.
  EXPECT_TRUE(Logged("ZUK_STATUS_BADBUFFERCOUNT: 0 pkts added"));
}

TEST_F(RtpTest, ProgressivePayloadsAndTheirMarkers) {
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi" : "single");
    ZUKAncillaryList list;
    list.AddAncillaryData(Digital(0x61, 0x01, 3, 9));   // 1 + 3 words (7 10-bit words)
    list.AddAncillaryData(Digital(0x41, 0x05, 6, 10));  // 1 + 4 words (10 10-bit words)
    list.SetAllowMultiRTPTransmit(multi);
    // A progressive list writes nothing for field 2, so an unallocated second buffer is accepted.
    KDR7Buffer b1(256), b2;
    ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetIPTransmitData(b1, b2, true, 0));
    ZUKRTPAncPayloadHeader first;
    ASSERT_TRUE(first.ReadFromBuffer(b1));
    EXPECT_TRUE(first.IsProgressive());
    EXPECT_EQ(multi ? 1 : 2, first.GetAncPacketCount());
    EXPECT_EQ(multi ? 16 : 36, first.GetPayloadLength());
    EXPECT_EQ(multi ? 36u : 56u, first.GetSequenceNumber());  // the payload's bytes, header included
    EXPECT_EQ(!multi, first.IsEndOfFieldOrFrame());
    if (multi) {
      // The second payload starts on the next 8-byte boundary: 5 + 4 words, rounded up to 10.
      KDR7Buffer rest(static_cast<u8*>(b1.GetHostPointer()) + 40, 216);
      ZUKRTPAncPayloadHeader second;
      ASSERT_TRUE(second.ReadFromBuffer(rest));
      EXPECT_EQ(1, second.GetAncPacketCount());
      EXPECT_EQ(20, second.GetPayloadLength());
      EXPECT_TRUE(second.IsEndOfFieldOrFrame());
      EXPECT_TRUE(second.IsProgressive());
    }
    u32 f1Bytes = 0, f2Bytes = 0;
    // Packets of 4 and 5 words give 5 + 4 = 9, padded to 10, plus 5 + 5 = 10 words as two
    // payloads. Together they need 5 + 9 = 14, saving one header and the padding.
    ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetIPTransmitDataLength(f1Bytes, f2Bytes, true, 0));
    EXPECT_EQ(multi ? 4u * (10 + 10) : 4u * 14, f1Bytes);
    EXPECT_EQ(0u, f2Bytes);
  }
}

TEST_F(RtpTest, FieldOneFailureStillReadsFieldTwo) {
  ZUKAncillaryData a = Digital(0x61, 0x01, 3, 9);
  std::vector<u32> wa;
  a.GenerateTransmitData(wa);
  std::vector<u32> claims = Payload(wa, 1, 400);  // more words than the buffer holds
  ZUKAncillaryList sdi;
  sdi.AddAncillaryData(Digital(0x41, 0x05, 2, 571));
  std::vector<u8> vuru(64, 0);
  // Written as progressive, the packet goes to the first buffer although its line is 571. The
  // result is a VURU buffer used as field 2 next to an RTP one, so the kind is told for each
  // buffer separately.
  ASSERT_EQ(ZUK_STATUS_SUCCESS, sdi.GetAncillaryDataTransmitData(true, 0, vuru.data(), u32(vuru.size()), nullptr, 0));
  ZUKAncillaryList list;
  EXPECT_EQ(ZUK_STATUS_BADBUFFERCOUNT,
            ZUKAncillaryList::SetFromDeviceAncBuffers(KDR7Buffer(claims.data(), u32(claims.size() * 4)),
                                                      KDR7Buffer(vuru.data(), u32(vuru.size())), list, 4));
  // The status is that of field 1, yet field 2's packet is in the list. An error does not mean
  // that nothing was read.
  ASSERT_EQ(1u, list.CountAncillaryData());
  EXPECT_EQ(0x41, list.GetAncillaryDataAtIndex(0)->GetDID());
}

TEST_F(RtpTest, WordPrinters) {
  std::ostringstream two;
  PrintULWordsBE(two, {Net(0x12345678), Net(0xAB)});
  EXPECT_EQ("  2 U32s: 12345678 000000AB", two.str());
  std::vector<u32> many(34, Net(1));
  std::ostringstream cut;
  PrintULWordsBE(cut, many);
  const std::string text = cut.str();
  EXPECT_EQ(" 34 U32s: 00000001 ", text.substr(0, 19));
  EXPECT_EQ("00000001...", text.substr(text.size() - 11));
  // Each shown word prints as 00000001 and the leading count has no digit 1, so counting that
  // digit counts the words. The 34th is replaced by the dots.
  EXPECT_EQ(33u, size_t(std::count(text.begin(), text.end(), '1')));  // 33 words shown
  std::ostringstream payloads;
  payloads << ZUKAncRTPPayloads{{Net(0x12345678)}, {}};
  EXPECT_EQ("RTP PKT 001:  1 U32s: 12345678\nRTP PKT 002:  0 U32s: \n", payloads.str());
  // The stream's number format is left as it was.
  std::ostringstream after;
  // The 255 printed after the call would come out as FF if the hexadecimal setting were left on
  // the stream.
  PrintULWordsBE(after, {Net(0xFF)}) << " " << 255;
  EXPECT_EQ("  1 U32s: 000000FF 255", after.str());
}

TEST_F(RtpTest, OverflowTexts) {
  ZUKAncillaryList list;
  for (u32 i = 0; i < 257; ++i) list.AddAncillaryData(Digital(0x50, u8(i), 1, 600));
  std::vector<std::vector<u32>> f1, f2;
  std::vector<u8> c1, c2;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, list.GetRTPPackets(f1, f2, c1, c2, false, 563));
  EXPECT_EQ((std::vector<u8>{0}), c1);
  EXPECT_EQ((std::vector<u8>{255}), c2);
  EXPECT_TRUE(Logged("GetRTPPackets: Skipped pkt 256 of 257: F2 RTP pkt count overflow: [Dig|"));
  EXPECT_TRUE(Logged("GetRTPPackets: Packet overflow: 2 pkts skipped"));
  // One field's words stay below 65536 bytes: 255-byte packets take 1 + 81 words each
  // (259 10-bit words), so 199 fit in 16318 words and the 200th would reach 16400.
  ZUKAncillaryList big;
  for (u32 i = 0; i < 210; ++i) big.AddAncillaryData(Digital(0x50, u8(i), 255, 9));
  gMessages.clear();
  // The vectors still hold the results of the earlier call, so this also shows that GetRTPPackets
  // replaces their contents. It drops what does not fit and still returns success; the log is the
  // sign of the loss.
  ASSERT_EQ(ZUK_STATUS_SUCCESS, big.GetRTPPackets(f1, f2, c1, c2, true, 0));
  EXPECT_EQ(199, c1[0]);
  EXPECT_EQ(199u * 82, f1[0].size());
  EXPECT_TRUE(Logged("GetRTPPackets: Skipped pkt 200 of 210: F1 RTP pkt length overflow: "));
  EXPECT_TRUE(Logged("GetRTPPackets: Data overflow: " + std::to_string(11 * 82) + " U32s dropped"));
}

TEST_F(RtpTest, DeviceBuffersOfEitherKind) {
  // A VURU run is read as such.
  ZUKAncillaryList sdi;
  sdi.AddAncillaryData(Digital(0x61, 0x01, 3, 9));
  std::vector<u8> vuru(64, 0);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, sdi.GetAncillaryDataTransmitData(true, 0, vuru.data(), u32(vuru.size()), nullptr, 0));
  ZUKAncillaryList list;
  const KDR7Buffer f1(vuru.data(), u32(vuru.size()));
  EXPECT_TRUE(ZUKAncillaryList::BufferHasVURUData(f1));
  // A zero-filled second buffer holds neither kind of data. It adds no packets and is not an
  // error.
  std::vector<u8> zeros(64, 0);
  EXPECT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromDeviceAncBuffers(f1, KDR7Buffer(zeros.data(), 64), list, 3));
  ASSERT_EQ(1u, list.CountAncillaryData());
  // A VURU run has no RTP timestamp, so its packets take the frame ID passed in.
  EXPECT_EQ(3u, list.GetAncillaryDataAtIndex(0)->GetFrameID());
  // Two empty buffers succeed and leave the list empty although it held a packet:
  // SetFromDeviceAncBuffers replaces the list's contents, whereas AddFromDeviceAncBuffer adds to
  // them.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetFromDeviceAncBuffers(KDR7Buffer(), KDR7Buffer(), list));
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
