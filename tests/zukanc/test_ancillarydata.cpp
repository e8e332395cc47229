// SMPTE 291 packet: state, setters, payload, checksum and parity, comparison, text forms.
#include <gtest/gtest.h>

#include <sstream>

#include "ancillarydata.h"

namespace {

// Builds on a default packet, so whatever the arguments do not cover keeps its default: link A,
// stream 1, channel Y, the any-VANC offset and a stored checksum of 0x00. The checksum is not
// computed here, so tests that need a matching one set it themselves and the text forms show CS00.
ZUKAncillaryData MakePacket(u8 did, u8 sid, std::vector<u8> payload, u16 line = 9) {
  ZUKAncillaryData pkt;
  pkt.SetDID(did);
  pkt.SetSID(sid);
  // SetPayloadData refuses a size of zero with ZUK_STATUS_NULL, so an empty payload has to skip
  // the call or the expectation inside would fail.
  if (!payload.empty()) {
    EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.SetPayloadData(payload.data(), u32(payload.size())));
  }
  pkt.SetLocationLineNumber(line);
  return pkt;
}

TEST(AncPacket, NewPacketState) {
  ZUKAncillaryData pkt;
  EXPECT_TRUE(pkt.IsVanc());
  EXPECT_FALSE(pkt.IsHanc());
  EXPECT_TRUE(pkt.IsLumaChannel());
  EXPECT_TRUE(pkt.IsDigital());
  EXPECT_TRUE(pkt.IsEmpty());
  EXPECT_EQ(ZUKAncDataSpace_VANC, pkt.GetLocationVideoSpace());
  EXPECT_EQ(0u, pkt.GetStreamInfo());
  EXPECT_TRUE(pkt.HasStreamInfo());
  // No checksum has been set yet, but DID 0, SID 0 and DC 0 add up to 0, which equals the stored
  // value of a new packet.
  EXPECT_TRUE(pkt.ChecksumOK());
  EXPECT_EQ(nullptr, pkt.GetPayloadData());
  EXPECT_EQ(ZUKAncDataType_Unknown, pkt.GetAncillaryDataType());
  EXPECT_EQ(ZUKAncBufferFormat_Unknown, pkt.GetBufferFormat());
  EXPECT_FALSE(pkt.GotValidReceiveData());
  // A location made with no arguments: link unknown, stream 1, channel unknown, line 0, offset 0.
  const ZUKAncDataLoc loc;
  EXPECT_EQ(ZUKAncDataLink_Unknown, loc.link);
  EXPECT_EQ(ZUKAncDataStream_1, loc.stream);
  EXPECT_EQ(ZUKAncDataChannel_Unknown, loc.channel);
  EXPECT_EQ(0, loc.lineNum);
  EXPECT_EQ(0, loc.horizOffset);
  // The packet's own location.
  EXPECT_EQ(ZUKAncDataLink_A, pkt.GetLocationVideoLink());
  EXPECT_EQ(ZUKAncDataChannel_Y, pkt.GetLocationDataChannel());
  EXPECT_EQ(0, pkt.GetLocationLineNumber());
  EXPECT_EQ(0xFFD, pkt.GetLocationHorizOffset());
  EXPECT_EQ(0u, pkt.GetFrameID());
  EXPECT_EQ(0u, pkt.UserData());
  // Both counters start at 9 so that a call which leaves them untouched cannot give the zero sum.
  // Zero is expected although `pkt` is alive at this point.
  u32 constructed = 9, destructed = 9;
  ZUKAncillaryData::GetInstanceCounts(constructed, destructed);
  EXPECT_EQ(0u, constructed + destructed + ZUKAncillaryData::GetNumActiveInstances());
}

TEST(AncPacket, RangeCheckedSettersLeaveOldValue) {
  ZUKAncillaryData pkt;
  // The casts make values outside the accepted range, below it as well as above. The getters
  // further down then read the defaults, which shows that a refused setter writes nothing.
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.SetLocationVideoLink(ZUKAncDataLink(2)));
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.SetLocationVideoLink(ZUKAncDataLink(-1)));
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.SetLocationDataStream(ZUKAncDataStream(4)));
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.SetLocationDataChannel(ZUKAncDataChannel(2)));
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.SetDataCoding(ZUKAncDataCoding(2)));
  EXPECT_EQ(ZUKAncDataLink_A, pkt.GetLocationVideoLink());
  EXPECT_EQ(ZUKAncDataStream_1, pkt.GetLocationDataStream());
  EXPECT_EQ(ZUKAncDataChannel_Y, pkt.GetLocationDataChannel());
  EXPECT_EQ(ZUKAncDataCoding_Digital, pkt.GetDataCoding());

  // The offset is cut to twelve bits instead of being refused: 0x1FFE becomes 0xFFE. That value
  // also turns the packet into a HANC one, because the video space follows from the offset and has
  // no setter call of its own here.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.SetLocationHorizOffset(0x1FFE));
  EXPECT_EQ(0xFFE, pkt.GetLocationHorizOffset());
  EXPECT_TRUE(pkt.IsHanc());
  EXPECT_EQ(ZUKAncDataSpace_HANC, pkt.GetLocationVideoSpace());
}

// Pins the order in which SetDataLocation applies the fields: link first, then stream, with
// channel, offset and line after it. There is no rollback, so a caller that gets ZUK_STATUS_RANGE
// may hold a partly changed location.
TEST(AncPacket, SetDataLocationStopsAtFirstFailure) {
  ZUKAncillaryData pkt;
  pkt.SetLocationLineNumber(5);
  ZUKAncDataLoc loc(ZUKAncDataLink_B, ZUKAncDataChannel_C, 300, 0x100, ZUKAncDataStream(7));
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.SetDataLocation(loc));
  EXPECT_EQ(ZUKAncDataLink_B, pkt.GetLocationVideoLink());  // set before the failure
  EXPECT_EQ(ZUKAncDataStream_1, pkt.GetLocationDataStream());
  EXPECT_EQ(ZUKAncDataChannel_Y, pkt.GetLocationDataChannel());
  EXPECT_EQ(ZUKAncHorizOffset_AnyVanc, pkt.GetLocationHorizOffset());
  EXPECT_EQ(5, pkt.GetLocationLineNumber());

  loc.stream = ZUKAncDataStream_2;
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.SetDataLocation(loc));
  EXPECT_EQ(300, pkt.GetLocationLineNumber());
  EXPECT_EQ(0x100, pkt.GetLocationHorizOffset());
  // The stream info counts from zero: stream 2 reads as 1, and the new packet in the first test,
  // on stream 1, reads as 0.
  EXPECT_EQ(1u, pkt.GetStreamInfo());
}

TEST(AncPacket, EvenParityTable) {
  // Bit 8 makes the number of ones even and bit 9 is its complement. 0x61 has three ones, so bit 8
  // is set and the word is 0x161; 0x03 has two, so bit 9 is set instead and the word is 0x203.
  struct Case {
    u8 value;
    u16 word;
  } cases[] = {{0x00, 0x200}, {0x01, 0x101}, {0x03, 0x203}, {0x61, 0x161}, {0xFF, 0x2FF}, {0x80, 0x180}, {0x7F, 0x17F}};
  for (const Case& c : cases) EXPECT_EQ(c.word, ZUKAncillaryData::AddEvenParity(c.value)) << int(c.value);
  // Every word holds an even number of ones in bits 0-8 and bit 9 is the complement of bit 8.
  for (unsigned v = 0; v < 256; ++v) {
    const u16 w = ZUKAncillaryData::AddEvenParity(u8(v));
    EXPECT_EQ(0, __builtin_popcount(w & 0x1FF) % 2);
    EXPECT_NE((w >> 8) & 1, (w >> 9) & 1);
    EXPECT_EQ(v, w & 0xFFu);
  }
}

TEST(AncPacket, ChecksumTable) {
  // The 8-bit sum runs over DID, SID, DC and payload bytes: 0x61 + 0x01 + 0x02 + 0x01 + 0x02 =
  // 0x67. The 9-bit sum adds the parity words instead: 0x161 + 0x101 + 0x102 + 0x101 + 0x102 =
  // 0x567, modulo 512 that is 0x167, and with bit 8 set bit 9 stays clear.
  struct Case {
    u8 did, sid;
    std::vector<u8> payload;
    u8 cs8;
    u16 cs9;
  } cases[] = {
      {0x61, 0x01, {0x01, 0x02}, 0x67, 0x167},
      // Empty packet: three words 0x200 sum to 0x600; modulo 512 that is 0, bit 8 clear so bit 9 set.
      {0x00, 0x00, {}, 0x00, 0x200},
      // 2 x 0x260 + 0x110 + 16 x 0x200 = 0x25D0 -> 0x1D0, bit 8 set so bit 9 stays clear.
      {0x60, 0x60, std::vector<u8>(16, 0), 0xD0, 0x1D0},
  };
  for (const Case& c : cases) {
    ZUKAncillaryData pkt = MakePacket(c.did, c.sid, c.payload);
    EXPECT_EQ(c.cs8, pkt.Calculate8BitChecksum());
    EXPECT_EQ(c.cs9, pkt.Calculate9BitChecksum());
  }
  // Every payload byte counts, also beyond the 255th, while the DC counts modulo 256.
  ZUKAncillaryData big = MakePacket(0x01, 0x02, std::vector<u8>(300, 1));
  // 300 & 0xFF is 44, so the sum is 1 + 2 + 44 + 300 = 347, which is 0x5B modulo 256. Stopping at
  // 255 payload bytes would give 0x2E.
  EXPECT_EQ(u8((1 + 2 + (300 & 0xFF) + 300) & 0xFF), big.Calculate8BitChecksum());
}

TEST(AncPacket, SetChecksumValidation) {
  ZUKAncillaryData pkt = MakePacket(0x61, 0x01, {0x01, 0x02});
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.SetChecksum(0x67, true));
  EXPECT_TRUE(pkt.ChecksumOK());
  // Validation reports a mismatch but does not prevent the store: 0x66 is in the packet
  // afterwards. Without the second argument, as in the last call, a wrong value is accepted with
  // success.
  EXPECT_EQ(ZUK_STATUS_FAIL, pkt.SetChecksum(0x66, true));
  EXPECT_EQ(0x66, pkt.GetChecksum());
  EXPECT_FALSE(pkt.ChecksumOK());
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.SetChecksum(0x12));
}

TEST(AncPacket, PayloadOperations) {
  ZUKAncillaryData pkt = MakePacket(0x41, 0x05, {1, 2, 3});
  u8 buffer[4] = {0};
  EXPECT_EQ(ZUK_STATUS_NULL, pkt.GetPayloadData(nullptr, 1));
  // The size is the number of bytes asked for, not the room in the buffer: four bytes would fit,
  // but the payload has three, so the call is refused.
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.GetPayloadData(buffer, 4));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.GetPayloadData(buffer, 3));
  EXPECT_EQ(3, buffer[2]);
  // Reading past the end gives 0, which a caller cannot tell from a real zero byte without
  // checking the DC. Writing there is refused; note that the value comes before the index.
  EXPECT_EQ(0, pkt.GetPayloadByteAtIndex(3));
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.SetPayloadByteAtIndex(9, 3));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.SetPayloadByteAtIndex(9, 2));
  EXPECT_EQ(9, pkt.GetPayloadByteAtIndex(2));

  const u8 one = 7;
  EXPECT_EQ(ZUK_STATUS_NULL, pkt.SetPayloadData(&one, 0));
  EXPECT_EQ(ZUK_STATUS_NULL, pkt.SetPayloadData(nullptr, 3));
  EXPECT_EQ(3u, pkt.GetDC());  // old payload kept
  EXPECT_EQ(ZUK_STATUS_NULL, pkt.AppendPayloadData(nullptr, 1));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.AppendPayloadData(&one, 1));
  EXPECT_EQ(4u, pkt.GetDC());

  // A packet may append its own payload to itself.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.AppendPayload(pkt));
  // The payload is now 1, 2, 9, 7 twice over. Appending to itself works only if the source bytes
  // stay readable while the packet's own storage grows. The assertion stops the test before
  // indexes 4 and 7 are read from a payload that is too short.
  ASSERT_EQ(8u, pkt.GetDC());
  EXPECT_EQ(pkt.GetPayloadByteAtIndex(0), pkt.GetPayloadByteAtIndex(4));
  EXPECT_EQ(7, pkt.GetPayloadByteAtIndex(7));
  // The cast picks the pointer overload; the call above passed the packet itself.
  EXPECT_EQ(ZUK_STATUS_NULL, pkt.AppendPayload(static_cast<const ZUKAncillaryData*>(nullptr)));

  ZUKAncU16Vector words;
  // With true the words carry parity, so payload byte 1 comes out as 0x101. The vector holds the
  // eight payload words alone, without DID, SID, DC or checksum.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.GetPayloadData(words, true));
  ASSERT_EQ(8u, words.size());
  EXPECT_EQ(ZUKAncillaryData::AddEvenParity(1), words[0]);
}

TEST(AncPacket, CompareAndCopy) {
  ZUKAncillaryData a = MakePacket(0x61, 0x01, {1, 2, 3});
  a.SetChecksum(a.Calculate8BitChecksum());
  ZUKAncillaryData b(a);
  EXPECT_TRUE(a == b);
  b.SetChecksum(0x00);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  // The flags after the packet mean ignore location and ignore checksum, in that order. The
  // equality operator ignores neither, so the same pair is unequal above.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, a.Compare(b, false, true));

  // A zero horizontal offset matches any offset; two different non-zero offsets do not.
  ZUKAncillaryData c(a), d(a);
  c.SetLocationHorizOffset(0);
  d.SetLocationHorizOffset(0x10);
  EXPECT_EQ(ZUK_STATUS_SUCCESS, c.Compare(d, false, false));
  c.SetLocationHorizOffset(0x20);
  EXPECT_EQ(ZUK_STATUS_FAIL, c.Compare(d, false, false));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, c.Compare(d, true, false));

  ZUKAncillaryData e(a);
  // Payload bytes are compared even when location and checksum are both ignored.
  e.SetPayloadByteAtIndex(0xEE, 2);
  EXPECT_EQ(ZUK_STATUS_FAIL, a.Compare(e, true, true));

  const ZUKAncillaryData* none = nullptr;
  ZUKAncillaryData fromNull(none);
  EXPECT_TRUE(fromNull.IsEmpty());
  // The clone belongs to the caller, who has to delete it.
  ZUKAncillaryData* clone = a.Clone();
  ASSERT_NE(nullptr, clone);
  EXPECT_TRUE(*clone == a);
  delete clone;

  a.Clear();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(0, a.GetDID());
}

TEST(AncText, EnumerationTexts) {
  // Values out of range do not share one fallback text: a link gives one question mark, a coding
  // three, and streams, data types and channel selections an empty string.
  EXPECT_EQ("?", ZUKAncDataLinkToString(ZUKAncDataLink(5), false));
  EXPECT_EQ("B", ZUKAncDataLinkToString(ZUKAncDataLink_B, true));
  EXPECT_EQ("", ZUKAncDataStreamToString(ZUKAncDataStream(4), true));
  EXPECT_EQ("ZUKAncDataStream_3", ZUKAncDataStreamToString(ZUKAncDataStream_3, false));
  EXPECT_EQ("???", ZUKAncDataCodingToString(ZUKAncDataCoding(2), true));
  EXPECT_EQ("", ZUKAncDataTypeToString(ZUKAncDataType(14), true));
  EXPECT_EQ("", ZUKAncDataTypeToString(ZUKAncDataType(-1), true));
  EXPECT_EQ("CEA608 Line21", ZUKAncDataTypeToString(ZUKAncDataType_Cea608_Line21, true));
  EXPECT_EQ("ZUKAncDataType_HDR_HLG", ZUKAncDataTypeToString(ZUKAncDataType_HDR_HLG, false));
  EXPECT_EQ("Y+C", AncChannelSearchSelectToString(AncChannelSearch_Both, true));
  EXPECT_EQ("", AncChannelSearchSelectToString(AncChannelSearchSelect(3), true));
  EXPECT_EQ("FBVANC", ZUKAncBufferFormatToString(ZUKAncBufferFormat_FBVANC, true));
  EXPECT_EQ("L21", ZUKAncLineNumberToString(21));
  EXPECT_EQ("OVFL", ZUKAncLineNumberToString(0x7FD));
  EXPECT_EQ("UNKN", ZUKAncHorizOffsetToString(0));
  EXPECT_EQ("HANC", ZUKAncHorizOffsetToString(0xFFE));
  EXPECT_EQ("+100", ZUKAncHorizOffsetToString(100));
}

TEST(AncText, DIDSIDNames) {
  struct Case {
    u8 did, sid;
    const char* name;
  } cases[] = {
      {0x61, 0x02, "SMPTE-334 SD CEA-608 CC"},
      {0x61, 0x03, ""},
      {0x00, 0x77, "SMPTE-291 Control Packet"},
      {0x08, 0x07, ""},
      {0xA2, 0x33, "SMPTE-299M 3G HD Aud Ctrl 6"},
      {0xA7, 0x00, "SMPTE-299M 3G HD Aud Data 5"},
      {0xE0, 0x00, "SMPTE-299M HD Aud Ctrl 4"},
      {0xEF, 0x00, "SMPTE-272M SD Aud Ctrl 1"},
      {0xFC, 0x00, "SMPTE-272M SD Aud Ext Data 2"},
      {0xFF, 0x00, "SMPTE-272M SD Aud Data 1"},
      {0xF9, 0x00, "SMPTE-272M SD Aud Data 4"},
      {0x5F, 0xD5, "ARIB STD-B37 ??? Captions"},
      {0x5F, 0xDF, "ARIB STD-B37 HD Captions"},
      {0x5F, 0x01, "ARIB STD-B37 ???"},
      {0x44, 0x14, "RP-214 KLV Encoded MetaD & Essence"},
      {0x45, 0x0A, ""},
      {0xD2, 0x00, "ZUK QA F1 Test Packet"},
      {0x60, 0x60, "SMPTE-12M ATC Timecode"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.name, ZUKAncillaryData::DIDSIDToString(c.did, c.sid)) << std::hex << int(c.did) << " " << int(c.sid);
}

TEST(AncText, PacketText) {
  ZUKAncillaryData pkt = MakePacket(0x61, 0x01, {1, 2, 3});
  // The argument caps the payload bytes shown: 32 shows all three, 2 cuts after two and adds dots,
  // 0 drops the payload part with its colon. Frame ID and buffer format appear once they are set.
  EXPECT_EQ("[Dig|A|DS1|Y|L9|VANC|x61x01|CS00|DC=3|SMPTE-334 HD CEA-708 CC]: 010203", pkt.AsString(32));
  EXPECT_EQ("[Dig|A|DS1|Y|L9|VANC|x61x01|CS00|DC=3|SMPTE-334 HD CEA-708 CC]: 0102...", pkt.AsString(2));
  pkt.SetFrameID(0x12).SetBufferFormat(ZUKAncBufferFormat_SDI);
  EXPECT_EQ("[Dig|A|DS1|Y|L9|VANC|x61x01|CS00|DC=3|FRx00000012|SDI|SMPTE-334 HD CEA-708 CC]", pkt.AsString(0));

  std::ostringstream dump;
  ZUKAncillaryData five = MakePacket(1, 1, {1, 2, 3, 4, 5});
  five.DumpPayload(dump);
  EXPECT_EQ("Payload:\t 01 02 03 04  05\n", dump.str());
  std::ostringstream none;
  ZUKAncillaryData().DumpPayload(none);
  EXPECT_EQ("(NULL payload)\n", none.str());
  std::ostringstream longDump;
  // A dump line holds 32 bytes, so the 33rd starts a second line, which is indented differently
  // from the first.
  MakePacket(1, 1, std::vector<u8>(33, 0xAB)).DumpPayload(longDump);
  const std::string text = longDump.str();
  EXPECT_EQ("\t\t    AB\n", text.substr(text.find('\n') + 1));

  std::ostringstream printed;
  // Without the payload the text ends at the Valid line and has no final newline; with it, both
  // lines end in one.
  pkt.Print(printed, false);
  EXPECT_NE(std::string::npos, printed.str().find("Loc:\t\tA|DS1|Y|L9|VANC\n"));
  EXPECT_EQ("Valid:\t\tNo", printed.str().substr(printed.str().rfind('\n') + 1));
  std::ostringstream whole;
  pkt.Print(whole, true);
  EXPECT_EQ("Type:\t\tSMPTE-334 HD CEA-708 CC\nDID:\t\t0x61\nSID:\t\t0x01\nDC:\t\t3\nCS:\t\t0x00\n"
            "Loc:\t\tA|DS1|Y|L9|VANC\nCoding:\t\tDig\nFrame:\t\t0x00000012\nFormat:\t\tSDI\nValid:\t\tNo\n"
            "Payload:\t 01 02 03\n",
            whole.str());
  EXPECT_EQ("A|DS1|Y|L9|VANC", ZUKAncDataLocToString(pkt.GetDataLocation(), true));
  EXPECT_EQ("ZUKAncDataLink_A|ZUKAncDataStream_1|ZUKAncDataChannel_Y|L9|VANC",
            ZUKAncDataLocToString(pkt.GetDataLocation(), false));
}

TEST(AncText, DifferenceReports) {
  ZUKAncDataLoc a(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 9, 100), b(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 10, 200);
  EXPECT_EQ("Line 9 != 10, HOffset 100 != 200", a.CompareWithInfo(b));
  ZUKAncDataLoc c(ZUKAncDataLink_B, ZUKAncDataChannel_Y, 9, 100);
  EXPECT_EQ("Link A != B", a.CompareWithInfo(c));
  EXPECT_EQ("", a.CompareWithInfo(a));
  ZUKAncDataLoc d(ZUKAncDataLink_A, ZUKAncDataChannel_C, 9, 0, ZUKAncDataStream_2);
  EXPECT_EQ("DS1 != DS2, Data Channel Y != C", a.CompareWithInfo(d));  // offset 0 matches any

  ZUKAncillaryData three = MakePacket(0x61, 0x01, {1, 2, 3});
  ZUKAncillaryData four = MakePacket(0x61, 0x01, {1, 2, 3, 4});
  EXPECT_EQ("", three.CompareWithInfo(three));
  const std::string info = four.CompareWithInfo(three, true, true);
  EXPECT_EQ("DC mismatch: 0x0004 != 0x0003", info.substr(0, info.find('\n')));
  // The longer payload is compared only as far as the shorter one goes; the rest counts as mismatched.
  EXPECT_NE(std::string::npos, info.find("1 of 4 (25.00%) mismatched payload bytes, starting at offset 3"));
  // Seen from the shorter packet its own three bytes all match, so no payload line follows the DC
  // line. The report is therefore not symmetric.
  EXPECT_EQ("DC mismatch: 0x0003 != 0x0004", three.CompareWithInfo(four));
  // The percentage is right-aligned in five characters.
  std::vector<u8> bytes(100, 7);
  ZUKAncillaryData hundred = MakePacket(0x61, 0x01, bytes);
  bytes[42] = 8;
  ZUKAncillaryData other = MakePacket(0x62, 0x01, bytes);
  EXPECT_EQ("DID mismatch: 0x61 != 0x62\n1 of 100 ( 1.00%) mismatched payload bytes, starting at offset 42",
            hundred.CompareWithInfo(other, true, true));
  // With both ignore flags false the checksum and location lines appear too. The order is fixed:
  // DID, checksum, location, coding, payload.
  other.SetChecksum(0x5A);
  other.SetDataCoding(ZUKAncDataCoding_Raw);
  other.SetLocationLineNumber(10);
  EXPECT_EQ("DID mismatch: 0x61 != 0x62\nCS mismatch: 0x00 != 0x5A\nLocation mismatch: Line 9 != 10\n"
            "DataCoding mismatch: Dig != Ana\n1 of 100 ( 1.00%) mismatched payload bytes, starting at offset 42",
            hundred.CompareWithInfo(other, false, false));
}

}  // namespace
