// Typed packet kinds and the type factory: CEA-608 (VANC and line 21), CEA-708,
// timecode (ATC, VITC) and frame status.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ancillarydata_cea608.h"
#include "ancillarydata_cea708.h"
#include "ancillarydata_framestatusinfo.h"
#include "ancillarydata_timecode.h"
#include "ancillarydatafactory.h"
#include "system/zuktimebase.h"
#include "system/zuktimecode.h"

namespace {

// Makes an untyped packet as a receiver would hand it to the factory. The payload is filled with
// 0x10, the low level of the line-21 and VITC waveforms tested below, so a raw 720-byte packet is
// a flat line without a signal. Size 0 leaves the payload out, for callers that set their own
// bytes afterwards.
ZUKAncillaryData Generic(ZUKAncDataCoding coding, u8 did, u8 sid, u32 size, u16 line = 9,
                         ZUKAncDataChannel channel = ZUKAncDataChannel_Y, u16 offset = ZUKAncHorizOffset_AnyVanc) {
  ZUKAncillaryData pkt;
  pkt.SetDataCoding(coding);
  pkt.SetDID(did);
  pkt.SetSID(sid);
  pkt.SetLocationLineNumber(line);
  pkt.SetLocationDataChannel(channel);
  pkt.SetLocationHorizOffset(offset);
  if (size) {
    std::vector<u8> data(size, 0x10);
    pkt.SetPayloadData(data.data(), size);
  }
  return pkt;
}

// The report hook is a plain function and cannot carry state, so the messages are collected in
// this global; a test has to clear it before it counts them.
std::vector<std::string> gReports;
// Keeps messages of severity 4 and below and drops the others, so reports with a higher number do
// not disturb the expected count.
void CaptureReport(int, int severity, const char*, int, const std::string& message) {
  if (severity <= 4) gReports.push_back(message);
}

//---------------------------------------------------------------------------------------------
// Factory recognition table, boundary sizes included

TEST(AncFactory, RecognitionTable) {
  const ZUKAncDataCoding D = ZUKAncDataCoding_Digital, R = ZUKAncDataCoding_Raw;
  // Digital kinds are told by DID and SID, most of them with an exact size: 16 bytes for ATC, 3
  // for CEA-608, 11 and 8 for frame status, with a neighbouring size next to each as the
  // counterexample. CEA-708 takes any of the sizes listed, 0 included, and either coding, but not
  // offset 0xFFE or 0x100. The raw kinds have DID and SID 0 and are told by line: 14 and 277, 21
  // and 284.
  struct Case {
    ZUKAncDataCoding coding;
    u8 did, sid;
    u32 size;
    u16 line;
    ZUKAncDataChannel channel;
    u16 offset;
    ZUKAncDataType expected;
  } cases[] = {
      {D, 0x60, 0x60, 16, 9, ZUKAncDataChannel_Y, 0xFFE, ZUKAncDataType_Timecode_ATC},
      {D, 0x60, 0x60, 15, 9, ZUKAncDataChannel_Y, 0xFFE, ZUKAncDataType_Unknown},
      {D, 0x60, 0x60, 17, 9, ZUKAncDataChannel_Y, 0xFFE, ZUKAncDataType_Unknown},
      {R, 0x60, 0x60, 16, 9, ZUKAncDataChannel_Y, 0xFFE, ZUKAncDataType_Unknown},
      {R, 0x00, 0x00, 720, 14, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Timecode_VITC},
      {R, 0x00, 0x00, 720, 277, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Timecode_VITC},
      {R, 0x00, 0x00, 720, 21, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Cea608_Line21},
      {R, 0x00, 0x00, 720, 284, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Cea608_Line21},
      {R, 0x00, 0x00, 1, 284, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Cea608_Line21},
      {R, 0x00, 0x00, 720, 22, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Unknown},
      {D, 0x00, 0x00, 720, 21, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Unknown},
      {D, 0x61, 0x01, 0, 9, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Cea708},
      {R, 0x61, 0x01, 300, 9, ZUKAncDataChannel_C, 0xFFD, ZUKAncDataType_Cea708},
      {D, 0x61, 0x01, 10, 9, ZUKAncDataChannel_Y, 0xFFE, ZUKAncDataType_Unknown},
      {D, 0x61, 0x01, 10, 9, ZUKAncDataChannel_Y, 0x100, ZUKAncDataType_Unknown},
      {D, 0x61, 0x02, 3, 9, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Cea608_Vanc},
      {D, 0x61, 0x02, 2, 9, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Unknown},
      {D, 0x61, 0x02, 4, 9, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Unknown},
      {D, 0x52, 0x4D, 11, 9, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_FrameStatusInfo524D},
      {D, 0x52, 0x4D, 10, 9, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Unknown},
      {D, 0x52, 0x51, 8, 9, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_FrameStatusInfo5251},
      {D, 0x52, 0x51, 9, 9, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Unknown},
      {D, 0x41, 0x01, 4, 9, ZUKAncDataChannel_Y, 0xFFD, ZUKAncDataType_Unknown},
  };
  for (const Case& c : cases) {
    const ZUKAncillaryData pkt = Generic(c.coding, c.did, c.sid, c.size, c.line, c.channel, c.offset);
    EXPECT_EQ(c.expected, ZUKAncillaryDataFactory::GuessAncillaryDataType(pkt))
        << pkt.AsString(0) << " size " << c.size;
  }
  // A null packet is answered with Unknown and not dereferenced.
  EXPECT_EQ(ZUKAncDataType_Unknown, ZUKAncillaryDataFactory::GuessAncillaryDataType(nullptr));
  EXPECT_EQ(ZUKAncDataType_Unknown, ZUKAncillaryData_Cea608::RecognizeThisAncillaryData(nullptr));
  // The packet is a good CEA-608 VANC one, yet the shared CEA-608 class answers Unknown for it, as
  // does the shared timecode class. Recognition is left to the concrete kinds, so asking a base
  // class tells nothing about a packet.
  const ZUKAncillaryData vanc608 = Generic(D, 0x61, 0x02, 3);
  EXPECT_EQ(ZUKAncDataType_Unknown, ZUKAncillaryData_Cea608::RecognizeThisAncillaryData(&vanc608));
  EXPECT_EQ(ZUKAncDataType_Unknown, ZUKAncillaryData_Timecode::RecognizeThisAncillaryData(&vanc608));
}

TEST(AncFactory, CreateKinds) {
  const ZUKAncillaryData generic = Generic(ZUKAncDataCoding_Digital, 0x41, 0x01, 4);
  // Create returns a new object that the caller owns, hence the unique_ptr. Type Unknown is not an
  // error: it gives a plain copy equal to the source.
  std::unique_ptr<ZUKAncillaryData> copy(ZUKAncillaryDataFactory::Create(ZUKAncDataType_Unknown, generic));
  ASSERT_TRUE(copy);
  EXPECT_TRUE(*copy == generic);
  const ZUKAncDataType nullTypes[] = {ZUKAncDataType_Smpte2016_3, ZUKAncDataType_Smpte352, ZUKAncDataType_Smpte2051,
                                      ZUKAncDataType_HDR_SDR, ZUKAncDataType_HDR_HLG, ZUKAncDataType(99)};
  // These types, and the out-of-range 99, have no class to create, so the result is null even
  // though the packet itself is good. A caller must check the pointer before using it.
  for (ZUKAncDataType type : nullTypes) EXPECT_EQ(nullptr, ZUKAncillaryDataFactory::Create(type, generic));
  EXPECT_EQ(nullptr, ZUKAncillaryDataFactory::Create(ZUKAncDataType_Unknown, nullptr));

  // A kind whose payload does not parse is still made, with the valid flag false.
  const ZUKAncillaryData noClock = Generic(ZUKAncDataCoding_Raw, 0, 0, 720, 21);
  std::unique_ptr<ZUKAncillaryData> line21(ZUKAncillaryDataFactory::Create(ZUKAncDataType_Cea608_Line21, noClock));
  ASSERT_TRUE(line21);
  auto* typed = dynamic_cast<ZUKAncillaryData_Cea608_Line21*>(line21.get());
  ASSERT_NE(nullptr, typed);
  u8 b1 = 0, b2 = 0;
  bool got = true;
  typed->GetCEA608Bytes(b1, b2, got);
  EXPECT_EQ(0x80, b1);
  EXPECT_EQ(0x80, b2);
  EXPECT_FALSE(got);
  EXPECT_EQ(720u, typed->GetDC());
}

// Every kind the factory makes carries its data type and has parsed its payload once.
TEST(AncFactory, CreatedKindsCarryTheirTypeAndParsedPayload) {
  const ZUKAncDataCoding D = ZUKAncDataCoding_Digital, R = ZUKAncDataCoding_Raw;
  // The types are both the expected guess and the input of Create, so recognition and creation are
  // checked against the same table. The ATC row uses the default VANC offset, which shows that its
  // recognition does not depend on the 0xFFE used in the table above.
  struct Case {
    ZUKAncillaryData packet;
    ZUKAncDataType type;
  } cases[] = {
      {Generic(D, 0x60, 0x60, 16), ZUKAncDataType_Timecode_ATC},
      {Generic(R, 0, 0, 720, 277), ZUKAncDataType_Timecode_VITC},
      {Generic(D, 0x61, 0x01, 10), ZUKAncDataType_Cea708},
      {Generic(D, 0x61, 0x02, 3), ZUKAncDataType_Cea608_Vanc},
      {Generic(R, 0, 0, 720, 21), ZUKAncDataType_Cea608_Line21},
      {Generic(D, 0x52, 0x4D, 11), ZUKAncDataType_FrameStatusInfo524D},
      {Generic(D, 0x52, 0x51, 8), ZUKAncDataType_FrameStatusInfo5251},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    ASSERT_EQ(c.type, ZUKAncillaryDataFactory::GuessAncillaryDataType(&c.packet));
    std::unique_ptr<ZUKAncillaryData> typed(ZUKAncillaryDataFactory::Create(c.type, &c.packet));
    ASSERT_TRUE(typed);
    EXPECT_EQ(c.type, typed->GetAncillaryDataType());
    EXPECT_EQ(c.packet.GetDC(), typed->GetDC());
  }
  // The 608 VANC payload parsed: field, line and the two bytes.
  ZUKAncillaryData vanc = Generic(D, 0x61, 0x02, 0);
  const u8 payload[3] = {0x80 | 9, 0x94, 0x2C};
  vanc.SetPayloadData(payload, 3);
  std::unique_ptr<ZUKAncillaryData> typed(ZUKAncillaryDataFactory::Create(ZUKAncDataType_Cea608_Vanc, vanc));
  ASSERT_TRUE(typed);
  EXPECT_TRUE(typed->GotValidReceiveData());
  // The cast pointer only looks into the object; `typed` keeps the ownership.
  auto* cc = dynamic_cast<ZUKAncillaryData_Cea608_Vanc*>(typed.get());
  ASSERT_NE(nullptr, cc);
  EXPECT_FALSE(cc->IsField2());
  EXPECT_EQ(9, cc->GetLineNumber());
  // The raw kinds are told apart by line alone: a line-21 waveform on line 14 is VITC.
  ZUKAncillaryData_Cea608_Line21 waveform;
  waveform.SetCEA608Bytes(0x94, 0x2C);
  waveform.GeneratePayloadData();
  ZUKAncillaryData onLine14(waveform);
  onLine14.SetLocationLineNumber(14);
  EXPECT_EQ(ZUKAncDataType_Timecode_VITC, ZUKAncillaryDataFactory::GuessAncillaryDataType(onLine14));
  EXPECT_EQ(ZUKAncDataType_Cea608_Line21, ZUKAncillaryDataFactory::GuessAncillaryDataType(waveform));
}

// Typing a received packet never moves it to another line.
TEST(AncFactory, RecognitionKeepsLineNumbers) {
  struct Case {
    u16 line;
    ZUKAncDataType type;
  } cases[] = {{284, ZUKAncDataType_Cea608_Line21},
               {21, ZUKAncDataType_Cea608_Line21},
               {277, ZUKAncDataType_Timecode_VITC},
               {14, ZUKAncDataType_Timecode_VITC}};
  for (const Case& c : cases) {
    const ZUKAncillaryData raw = Generic(ZUKAncDataCoding_Raw, 0, 0, 720, c.line);
    ASSERT_EQ(c.type, ZUKAncillaryDataFactory::GuessAncillaryDataType(raw));
    std::unique_ptr<ZUKAncillaryData> typed(ZUKAncillaryDataFactory::Create(c.type, raw));
    ASSERT_TRUE(typed);
    EXPECT_EQ(c.line, typed->GetLocationLineNumber());
    std::unique_ptr<ZUKAncillaryData> clone(typed->Clone());
    EXPECT_EQ(c.line, clone->GetLocationLineNumber());
  }
  // Packets made for output start on their kind's line.
  EXPECT_EQ(21, ZUKAncillaryData_Cea608_Line21().GetLocationLineNumber());
  EXPECT_EQ(14, ZUKAncillaryData_Timecode_VITC().GetLocationLineNumber());
}

//---------------------------------------------------------------------------------------------
// CEA-608

TEST(AncCea608, OddParity) {
  // Bit 7 is chosen so that the byte has an odd number of ones: 0x14 has two and becomes 0x94,
  // 0x2C has three and stays. A byte that already has its parity bit, such as 0x94, comes back
  // unchanged, so a second pass does no harm.
  struct Case {
    u8 in, out;
  } cases[] = {{0x00, 0x80}, {0x01, 0x01}, {0x14, 0x94}, {0x94, 0x94}, {0x7F, 0x7F}, {0x2C, 0x2C}, {0x2D, 0xAD}, {0x20, 0x20}};
  for (const Case& c : cases) EXPECT_EQ(c.out, ZUKAncillaryData_Cea608::AddOddParity(c.in)) << int(c.in);
  for (unsigned v = 0; v < 256; ++v)
    EXPECT_EQ(1, __builtin_popcount(ZUKAncillaryData_Cea608::AddOddParity(u8(v))) % 2);
}

TEST(AncCea608, VancPayload) {
  ZUKAncillaryData_Cea608_Vanc pkt;
  EXPECT_EQ(0x61, pkt.GetDID());
  EXPECT_EQ(0x02, pkt.GetSID());
  EXPECT_EQ(12, pkt.GetLineNumber());
  // Five bits are kept of the line: 0x35 & 0x1F is 0x15. Field 2 leaves bit 7 clear, so the first
  // payload byte is 0x15; the same line in field 1 is the 0x95 parsed below.
  pkt.SetLine(true, 0x35);
  pkt.SetCEA608Bytes(0x94, 0x2C);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.GeneratePayloadData());
  ASSERT_EQ(3u, pkt.GetDC());
  EXPECT_EQ(0x15, pkt.GetPayloadByteAtIndex(0));
  EXPECT_EQ(0x94, pkt.GetPayloadByteAtIndex(1));
  EXPECT_EQ(0x2C, pkt.GetPayloadByteAtIndex(2));
  // GeneratePayloadData also stores the matching checksum; no separate call is needed.
  EXPECT_TRUE(pkt.ChecksumOK());

  const u8 f1[3] = {0x95, 0x94, 0x2C};
  ZUKAncillaryData generic = Generic(ZUKAncDataCoding_Digital, 0x61, 0x02, 0);
  generic.SetPayloadData(f1, 3);
  ZUKAncillaryData_Cea608_Vanc parsed(&generic);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, parsed.ParsePayloadData());
  EXPECT_FALSE(parsed.IsField2());
  EXPECT_EQ(21, parsed.GetLineNumber());
  u8 c1 = 0, c2 = 0;
  bool got = false;
  // The character form strips the parity bit, so 0x94 reads as 0x14, while 0x2C has bit 7 clear
  // and stays the same.
  parsed.GetCEA608Characters(c1, c2, got);
  EXPECT_EQ(0x14, c1);
  EXPECT_EQ(0x2C, c2);
  EXPECT_TRUE(got);

  ZUKAncillaryData shortOne = Generic(ZUKAncDataCoding_Digital, 0x61, 0x02, 2);
  ZUKAncillaryData_Cea608_Vanc bad(&shortOne);
  bad.SetLine(true, 3);
  EXPECT_EQ(ZUK_STATUS_FAIL, bad.ParsePayloadData());
  EXPECT_EQ(12, bad.GetLineNumber());
  EXPECT_FALSE(bad.IsField2());
  EXPECT_FALSE(bad.GotValidReceiveData());
}

TEST(AncCea608, PrintShowsPrintableCharacters) {
  ZUKAncillaryData_Cea608_Vanc pkt;
  pkt.SetCEA608Bytes(0x94, 0xAC);
  std::ostringstream oss;
  ZUKAncillaryData_Cea608& base = pkt;
  // The qualified name calls the shared CEA-608 Print directly, bypassing the VANC kind's own
  // version, which would add its line number at the end. The bytes print in full, while the
  // character in brackets is without parity: 0xAC shows as a comma, and 0x14 is not printable and
  // is left out.
  base.ZUKAncillaryData_Cea608::Print(oss, false);
  const std::string text = oss.str();
  EXPECT_EQ("Byte1=0x94 Byte2=0xac (',')", text.substr(text.rfind('\n') + 1));
  std::ostringstream full;
  pkt.Print(full, false);
  EXPECT_EQ(0u, full.str().find("SMPTE-334 SD CEA-608 CC(Dig)\n"));
  EXPECT_EQ("Line: 12", full.str().substr(full.str().rfind('\n') + 1));
}

// Encode a byte pair into a line-21 waveform, shift it, decode.
TEST(AncCea608, Line21EncodeDecodeWithShifts) {
  // 0xFF and 0x00 have an even number of ones. They must come back as they are, so neither the
  // encoder nor the decoder corrects or rejects parity.
  const u8 pairs[][2] = {{0x94, 0x2C}, {0x80, 0x80}, {0xFF, 0x01}, {0x00, 0xFE}, {0x15, 0x2A}};
  for (const auto& pair : pairs) {
    ZUKAncillaryData_Cea608_Line21 out;
    out.SetCEA608Bytes(pair[0], pair[1]);
    ASSERT_EQ(ZUK_STATUS_SUCCESS, out.GeneratePayloadData());
    ASSERT_EQ(720u, out.GetDC());
    EXPECT_EQ(ZUKAncDataCoding_Raw, out.GetDataCoding());
    const std::vector<u8> line(out.GetPayloadData(), out.GetPayloadData() + 720);

    // The encoder's rising edge is at sample 20: shifts of up to 9 samples keep it by sample 29.
    for (int shift = -10; shift <= 10; ++shift) {
      std::vector<u8> shifted(720, ZUKAncillaryData_Cea608_Line21::kLevelLow);
      for (int i = 0; i < 720; ++i) {
        // A positive shift moves the waveform later in the line. Samples without a source keep the
        // low level, as blanking would, so a shift cannot bring in false edges from the other end.
        const int from = i - shift;
        if (from >= 0 && from < 720) shifted[i] = line[from];
      }
      ZUKAncillaryData raw = Generic(ZUKAncDataCoding_Raw, 0, 0, 0, 284);
      raw.SetPayloadData(shifted.data(), 720);
      ZUKAncillaryData_Cea608_Line21 in(&raw);
      // Parsing succeeds even where no clock is found; `got` alone tells whether the bytes are
      // real.
      ASSERT_EQ(ZUK_STATUS_SUCCESS, in.ParsePayloadData());
      u8 b1 = 0, b2 = 0;
      bool got = false;
      in.GetCEA608Bytes(b1, b2, got);
      // Within the loop this fails for shift 10 alone: the rising edge moves from sample 20 to 30,
      // past the last position at which the decoder still accepts it. At -10 the edge is at sample
      // 10 and still decodes.
      const bool shouldDecode = shift >= -10 && shift <= 9;
      EXPECT_EQ(shouldDecode, got) << "shift " << shift;
      if (shouldDecode) {
        EXPECT_EQ(pair[0], b1) << "shift " << shift;
        EXPECT_EQ(pair[1], b2) << "shift " << shift;
      }
      EXPECT_EQ(284, in.GetLocationLineNumber());
    }
  }
}

// Each bit takes 27 samples, lowest bit first. Byte 1 starts at 279 and byte 2 at 279 + 8 x 27 =
// 495; its last bit starts at 684 and ends before 711, from where the line is low. With 0x01 and
// 0x80 the first and the last data bit are high, so both ends of the layout are checked.
TEST(AncCea608, Line21Layout) {
  ZUKAncillaryData_Cea608_Line21 out;
  out.SetCEA608Bytes(0x01, 0x80);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, out.GeneratePayloadData());
  const u8* s = out.GetPayloadData();
  for (int i = 0; i < 14; ++i) EXPECT_EQ(0x10, s[i]);
  EXPECT_EQ(0x10, s[14]);   // clock cycle start
  EXPECT_EQ(0x7D, s[27]);   // clock peak
  EXPECT_EQ(0x24, s[248]);  // rising into the 1 start bit
  EXPECT_EQ(0x7E, s[251]);
  EXPECT_EQ(0x7E, s[279]);  // bit 0 of byte 1 is 1
  EXPECT_EQ(0x10, s[279 + 27]);
  EXPECT_EQ(0x7E, s[495 + 7 * 27]);  // parity bit of byte 2
  for (int i = 711; i < 720; ++i) EXPECT_EQ(0x10, s[i]);

  // A later generation only rewrites the caption bits.
  out.SetCEA608Bytes(0x80, 0x01);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, out.GeneratePayloadData());
  u8 b1 = 0, b2 = 0;
  bool ok = false;
  // DecodeLine works on the packet's own payload and returns the bytes directly, so this reads
  // what was encoded and not the bytes stored by SetCEA608Bytes.
  ASSERT_EQ(ZUK_STATUS_SUCCESS, out.DecodeLine(b1, b2, ok));
  EXPECT_TRUE(ok);
  EXPECT_EQ(0x80, b1);
  EXPECT_EQ(0x01, b2);

  // A data start index that would write past the line is refused.
  EXPECT_EQ(ZUK_STATUS_FAIL, out.EncodeLine(1, 2, 700));
  EXPECT_EQ(ZUK_STATUS_FAIL, out.EncodeLine(1, 2, 0));
  u32 start = 0;
  EXPECT_EQ(ZUK_STATUS_FAIL, out.InitEncodeBuffer(400, start));
}

TEST(AncCea608, Line21Failures) {
  ZUKAncillaryData flat = Generic(ZUKAncDataCoding_Raw, 0, 0, 720, 21);
  ZUKAncillaryData_Cea608_Line21 in(&flat);
  // The stored pair is set beforehand to show that a line without a clock leaves it alone. Such a
  // line is a normal result, with success and the valid flag false; a failure status is kept for
  // payloads that are missing or too short.
  in.SetCEA608Bytes(0x11, 0x22);
  EXPECT_EQ(ZUK_STATUS_SUCCESS, in.ParsePayloadData());
  EXPECT_FALSE(in.GotValidReceiveData());
  u8 b1 = 0, b2 = 0;
  bool got = true;
  in.GetCEA608Bytes(b1, b2, got);
  EXPECT_EQ(0x11, b1);  // unchanged

  ZUKAncillaryData shortLine = Generic(ZUKAncDataCoding_Raw, 0, 0, 719, 21);
  ZUKAncillaryData_Cea608_Line21 tooShort(&shortLine);
  EXPECT_EQ(ZUK_STATUS_FAIL, tooShort.ParsePayloadData());
  bool ok = true;
  // On a short line DecodeLine does write its outputs: the byte still holds 0x11 from above and
  // becomes 0xFF, and the flag is cleared.
  EXPECT_EQ(ZUK_STATUS_FAIL, tooShort.DecodeLine(b1, b2, ok));
  EXPECT_EQ(0xFF, b1);
  EXPECT_FALSE(ok);

  ZUKAncillaryData_Cea608_Line21 empty;
  EXPECT_EQ(ZUK_STATUS_FAIL, empty.ParsePayloadData());

  bool clockOk = true;
  EXPECT_EQ(nullptr, ZUKAncillaryData_Cea608_Line21::CheckDecodeClock(nullptr, clockOk));
  EXPECT_FALSE(clockOk);
}

//---------------------------------------------------------------------------------------------
// CEA-708 and frame status

TEST(AncCea708, RecognitionParsingAndGeneration) {
  // The hook stays installed until it is set back to nullptr, and other tests recognise CEA-708
  // packets too, so it is removed as soon as the messages are checked.
  AncSetReportHook(&CaptureReport);
  gReports.clear();
  const ZUKAncillaryData onY = Generic(ZUKAncDataCoding_Digital, 0x61, 0x01, 4, 9, ZUKAncDataChannel_Y);
  EXPECT_EQ(ZUKAncDataType_Cea708, ZUKAncillaryData_Cea708::RecognizeThisAncillaryData(&onY));
  EXPECT_TRUE(gReports.empty());
  // A packet on the C channel is still recognised; the unusual place is reported once, not
  // refused.
  const ZUKAncillaryData onC = Generic(ZUKAncDataCoding_Digital, 0x61, 0x01, 4, 9, ZUKAncDataChannel_C);
  EXPECT_EQ(ZUKAncDataType_Cea708, ZUKAncillaryData_Cea708::RecognizeThisAncillaryData(&onC));
  ASSERT_EQ(1u, gReports.size());
  EXPECT_EQ("RecognizeThisAncillaryData: CEA708 packet on C-channel", gReports[0]);
  AncSetReportHook(nullptr);

  ZUKAncillaryData_Cea708 empty;
  EXPECT_EQ(ZUKAncDataType_Cea708, empty.GetAncillaryDataType());
  EXPECT_EQ(ZUK_STATUS_FAIL, empty.ParsePayloadData());
  const u8 one = 0x96;
  // One byte is enough for parsing to succeed, whereas a packet without a payload fails. The
  // content is not judged here.
  empty.SetPayloadData(&one, 1);
  EXPECT_EQ(ZUK_STATUS_SUCCESS, empty.ParsePayloadData());
  EXPECT_TRUE(empty.GotValidReceiveData());

  ZUKAncillaryData other = Generic(ZUKAncDataCoding_Digital, 0x41, 0x07, 5);
  ZUKAncillaryData_Cea708 pkt(&other);
  // Generation makes a CEA-708 packet out of whatever it was built from: DID and SID change from
  // 0x41/0x07 to 0x61/0x01, the checksum is renewed to match, and the five payload bytes stay.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.GeneratePayloadData());
  EXPECT_EQ(0x61, pkt.GetDID());
  EXPECT_EQ(0x01, pkt.GetSID());
  EXPECT_TRUE(pkt.ChecksumOK());
  EXPECT_EQ(5u, pkt.GetDC());
}

TEST(AncFrameStatus, ParseTables) {
  struct Case524D {
    u8 byte10;
    bool recording;
  } cases524D[] = {{0x02, true}, {0x01, true}, {0x04, false}, {0x00, false}};
  for (const Case524D& c : cases524D) {
    ZUKAncillaryData generic = Generic(ZUKAncDataCoding_Digital, 0x52, 0x4D, 11);
    // The recording state comes from payload byte 10, the last of the eleven, so a shorter payload
    // could not carry it.
    generic.SetPayloadByteAtIndex(c.byte10, 10);
    ZUKAncillaryData_FrameStatusInfo524D pkt(&generic);
    EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.ParsePayloadData());
    EXPECT_EQ(c.recording, pkt.IsRecording()) << int(c.byte10);
  }
  // In these rows bit 7 marks the frame as not valid, and recording needs bit 5 set with bit 6
  // clear. So 0xA0 is recording but not valid, and 0x60 is valid but not recording.
  struct Case5251 {
    u8 byte0;
    bool recording, valid;
  } cases5251[] = {{0x20, true, true}, {0xA0, true, false}, {0x60, false, true}, {0x80, false, false}};
  for (const Case5251& c : cases5251) {
    ZUKAncillaryData generic = Generic(ZUKAncDataCoding_Digital, 0x52, 0x51, 8);
    generic.SetPayloadByteAtIndex(c.byte0, 0);
    ZUKAncillaryData_FrameStatusInfo5251 pkt(&generic);
    EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt.ParsePayloadData());
    EXPECT_EQ(c.recording, pkt.IsRecording()) << int(c.byte0);
    EXPECT_EQ(c.valid, pkt.IsValidFrame()) << int(c.byte0);
  }
  ZUKAncillaryData nine = Generic(ZUKAncDataCoding_Digital, 0x52, 0x51, 9);
  // Byte 0 would read as recording and not valid if it were parsed. The size of nine is refused
  // first, so the two getters give the defaults, which are the opposite of both.
  nine.SetPayloadByteAtIndex(0xA0, 0);
  ZUKAncillaryData_FrameStatusInfo5251 bad(&nine);
  EXPECT_EQ(ZUK_STATUS_FAIL, bad.ParsePayloadData());
  EXPECT_TRUE(bad.IsValidFrame());
  EXPECT_FALSE(bad.IsRecording());
  std::ostringstream oss;
  bad.Print(oss);
  EXPECT_EQ("Recording: Inactive", oss.str().substr(oss.str().rfind('\n') + 1));
}

//---------------------------------------------------------------------------------------------
// Timecode

TEST(AncTimecode, SetGetOverEveryFormat) {
  struct Case {
    ZUKAncillaryData_Timecode_Format format;
    u32 fps;
  } formats[] = {{kTCFormat60fps, 60}, {kTCFormat50fps, 50}, {kTCFormat48fps, 48},
                 {kTCFormat30fps, 30}, {kTCFormat25fps, 25}, {kTCFormat24fps, 24}};
  for (const Case& c : formats) {
    // First, second, middle and last frame of a second: for 60 fps 0, 1, 30 and 59. The upper half
    // matters for formats above 30 fps, where two frames share one frame number and differ in the
    // field flag.
    for (u32 frames : {0u, 1u, c.fps / 2, c.fps - 1}) {
      ZUKAncillaryData_Timecode tc;
      ASSERT_EQ(ZUK_STATUS_SUCCESS, tc.SetTime(c.format, 23, 59, 58, frames));
      // Drop-frame and colour-frame flags lie in the same digit as the frame tens. They are set
      // after the time so that GetTime has to mask them out.
      tc.SetDropFrameFlag(true, c.format);
      tc.SetColorFrameFlag(true, c.format);
      u32 h = 0, m = 0, s = 0, f = 0;
      ASSERT_EQ(ZUK_STATUS_SUCCESS, tc.GetTime(c.format, h, m, s, f));
      EXPECT_EQ(23u, h);
      EXPECT_EQ(59u, m);
      EXPECT_EQ(58u, s);
      EXPECT_EQ(frames, f) << "format " << c.format;
    }
    ZUKAncillaryData_Timecode tc;
    // Each call is one past its limit: the frame count itself, hour 24, minute 60, second 60. The
    // string stays at zero, so a refused call writes none of the fields, the valid ones included.
    EXPECT_EQ(ZUK_STATUS_RANGE, tc.SetTime(c.format, 1, 0, 0, c.fps));
    EXPECT_EQ(ZUK_STATUS_RANGE, tc.SetTime(c.format, 24, 0, 0, 0));
    EXPECT_EQ(ZUK_STATUS_RANGE, tc.SetTime(c.format, 0, 60, 0, 0));
    EXPECT_EQ(ZUK_STATUS_RANGE, tc.SetTime(c.format, 0, 0, 60, 0));
    EXPECT_EQ("00:00:00:00", tc.TimecodeString());
  }
  ZUKAncillaryData_Timecode tc;
  EXPECT_EQ(ZUK_STATUS_RANGE, tc.SetTime(kTCFormatUnknown, 1, 0, 0, 0));
  EXPECT_EQ(ZUK_STATUS_RANGE, tc.SetTime(ZUKAncillaryData_Timecode_Format(7), 1, 0, 0, 0));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, tc.SetTime(kTCFormat30fps, 23, 59, 59, 29));
  EXPECT_EQ("23:59:59:29", tc.TimecodeString());
  EXPECT_EQ(ZUK_STATUS_RANGE, tc.SetTime(kTCFormat30fps, 1, 0, 0, 30));
  EXPECT_EQ("23:59:59:29", tc.TimecodeString());  // a refused time changes nothing
}

TEST(AncTimecode, FlagPositions) {
  // Digits count from frame units at 0 to hour tens at 7. The 25 and 50 fps formats place three
  // flags differently: the field flag is in digit 7 instead of 3, binary group flag 0 in digit 3
  // instead of 5 and flag 2 in digit 5 instead of 7.
  struct Case {
    ZUKAncillaryData_Timecode_Format format;
    u8 fieldDigit, bg0Digit, bg2Digit;
  } cases[] = {{kTCFormatUnknown, 3, 5, 7}, {kTCFormat60fps, 3, 5, 7}, {kTCFormat50fps, 7, 3, 5},
               {kTCFormat48fps, 3, 5, 7},   {kTCFormat30fps, 3, 5, 7}, {kTCFormat25fps, 7, 3, 5},
               {kTCFormat24fps, 3, 5, 7}};
  for (const Case& c : cases) {
    ZUKAncillaryData_Timecode tc;
    u8 value = 0;
    tc.SetDropFrameFlag(true, c.format);
    tc.GetTimeHexValue(1, value);
    EXPECT_EQ(0x4, value);
    tc.SetColorFrameFlag(true, c.format);
    tc.GetTimeHexValue(1, value);
    // Drop-frame is bit 2 and colour-frame bit 3 of the frame tens digit, so both together read
    // 0x4 + 0x8 = 0xC with zero frames.
    EXPECT_EQ(0xC, value);
    tc.SetFieldIdFlag(true, c.format);
    tc.GetTimeHexValue(c.fieldDigit, value);
    EXPECT_EQ(0x8, value) << "format " << c.format;

    // A second object is needed because flags share digits: at 25 fps the field flag is bit 3 of
    // digit 7, and with binary group flag 1 in bit 2 that digit would read 0xC instead of the
    // expected 0x4.
    ZUKAncillaryData_Timecode bg;
    bg.SetBinaryGroupFlag(1, c.format);
    bg.GetTimeHexValue(c.bg0Digit, value);
    EXPECT_EQ(0x8, value) << "format " << c.format;
    // The argument holds all three flags as bits 0 to 2, and each call replaces the whole set: 2
    // sets flag 1 and clears the flag 0 set before.
    bg.SetBinaryGroupFlag(2, c.format);
    bg.GetTimeHexValue(c.bg0Digit, value);
    EXPECT_EQ(0x0, value);
    bg.GetTimeHexValue(7, value);
    EXPECT_EQ(0x4, value);
    bg.SetBinaryGroupFlag(4, c.format);
    bg.GetTimeHexValue(c.bg2Digit, value);
    EXPECT_EQ(0x8, value) << "format " << c.format;
    u8 flags = 0;
    bg.SetBinaryGroupFlag(7, c.format);
    EXPECT_EQ(ZUK_STATUS_SUCCESS, bg.GetBinaryGroupFlag(flags, c.format));
    EXPECT_EQ(7, flags);
  }
  ZUKAncillaryData_Timecode tc;
  bool flag = false;
  u8 flags = 0;
  const ZUKAncillaryData_Timecode_Format bad = ZUKAncillaryData_Timecode_Format(7);
  EXPECT_EQ(ZUK_STATUS_RANGE, tc.SetDropFrameFlag(true, bad));
  EXPECT_EQ(ZUK_STATUS_RANGE, tc.GetFieldIdFlag(flag, bad));
  EXPECT_EQ(ZUK_STATUS_RANGE, tc.SetBinaryGroupFlag(7, bad));
  EXPECT_EQ(ZUK_STATUS_RANGE, tc.GetBinaryGroupFlag(flags, bad));
  // There are eight digits and eight binary groups, so index 8 is the first one refused.
  EXPECT_EQ(ZUK_STATUS_RANGE, tc.SetTimeHexValue(8, 1));
  EXPECT_EQ(ZUK_STATUS_RANGE, tc.SetBinaryGroupHexValue(8, 1));

  // Field pairs: 59 frames at 60 are frame 29 with the field ID flag.
  ZUKAncillaryData_Timecode pairs;
  pairs.SetTime(kTCFormat60fps, 10, 0, 0, 59);
  u8 frameUnits = 0, secondTens = 0;
  pairs.GetTimeHexValue(0, frameUnits);
  pairs.GetTimeHexValue(3, secondTens);
  EXPECT_EQ(9, frameUnits);
  // The seconds are 0, so the digit shows the field flag alone.
  EXPECT_EQ(0x8, secondTens);
  // The drop-frame flag survives SetTimeDigits.
  pairs.SetDropFrameFlag(true, kTCFormat30fps);
  // The digits go from hour tens to frame units. Frame tens 3 is written into the digit that holds
  // the drop-frame flag, so the setter must keep the upper bits.
  pairs.SetTimeDigits(0, 1, 0, 2, 0, 3, 3, 4);
  pairs.GetDropFrameFlag(flag, kTCFormat30fps);
  EXPECT_TRUE(flag);
  EXPECT_EQ("01:02:03:34", pairs.TimecodeString());
}

TEST(AncTimecode, FormatFromFrameRate) {
  // Rates over 1001 map to the format of their rounded rate: 30000/1001 is about 29.97 frames per
  // second and uses the 30 fps layout.
  struct Case {
    int64 scale, duration;
    ZUKAncillaryData_Timecode_Format format;
  } cases[] = {{24000, 1001, kTCFormat24fps}, {24, 1, kTCFormat24fps},       {25, 1, kTCFormat25fps},
               {30000, 1001, kTCFormat30fps}, {30, 1, kTCFormat30fps},       {48, 1, kTCFormat48fps},
               {50, 1, kTCFormat50fps},       {60000, 1001, kTCFormat60fps}, {60, 1, kTCFormat60fps}};
  for (const Case& c : cases)
    EXPECT_EQ(c.format, ZUKAncillaryData_Timecode::GetTimecodeFormatFromFrameRate(c.scale, c.duration))
        << c.scale << "/" << c.duration;
}

// Timecode -> packet -> timecode over the frame rates a card runs at, drop-frame included.
TEST(AncTimecode, TimecodeSetGetRoundTrip) {
  struct Case {
    int64 scale, duration;
    bool drop;
  } cases[] = {{24, 1, false},      {24000, 1001, false}, {25, 1, false}, {30000, 1001, true},
               {30000, 1001, false}, {30, 1, false},      {50, 1, false}, {60000, 1001, true}, {60, 1, false}};
  for (const Case& c : cases) {
    const ZUKTimeBase timeBase(c.scale, c.duration);
    for (u32 hmsf : {0u, 1u, 3723u * 30u + 17u, 86399u * 24u}) {
      ZUKTimeCode in;
      // The number is used twice: divided by 86400 it gives the start hour, and its remainder
      // modulo 100000 is added as frames. The last one, 2073576, starts at hour 23 and adds 73576
      // frames, which at 24 fps is 23:51:05:16.
      in.SetHmsf(hmsf / (3600 * 24) % 24, 0, 0, 0, timeBase, c.drop);  // a start inside the day
      in += int(hmsf % 100000);
      u32 h = 0, m = 0, s = 0, f = 0;
      in.QueryHmsf(h, m, s, f, timeBase, c.drop);
      // A packet holds hours up to 23, so a time past midnight would be refused by SetTimecode and
      // is left out.
      if (h > 23) continue;
      ZUKAncillaryData_Timecode_ATC pkt;
      ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.SetTimecode(in, timeBase, c.drop)) << c.scale << "/" << c.duration;
      ZUKTimeCode out;
      ZUKTimeBase readBase(timeBase);
      ASSERT_EQ(ZUK_STATUS_SUCCESS, pkt.GetTimecode(out, readBase));
      EXPECT_EQ(in.QueryFrame(), out.QueryFrame()) << c.scale << "/" << c.duration << " frame " << in.QueryFrame();
      // Starts as the opposite of the expected value, so a getter that writes nothing fails the
      // check.
      bool dropFlag = !c.drop;
      pkt.GetDropFrameFlag(dropFlag, ZUKAncillaryData_Timecode::GetTimecodeFormatFromTimeBase(timeBase));
      EXPECT_EQ(c.drop, dropFlag);
    }
  }
  // A time base whose frame numbers do not fit its format (34 fps counts frames the 30-frame
  // layout cannot hold): refused, the packet keeps its time and flags.
  const ZUKTimeBase tb34(34, 1);
  ZUKAncillaryData_Timecode_ATC pkt;
  pkt.SetTime(kTCFormat30fps, 1, 2, 3, 4);
  ZUKTimeCode odd;
  // At 34 fps frame 32 is a regular frame of a second, but the 30 fps format ends at 29. The call
  // also asks for drop-frame, and the flag must not be set once the time is refused.
  odd.SetHmsf(0, 0, 1, 32, tb34, false);
  EXPECT_EQ(ZUK_STATUS_RANGE, pkt.SetTimecode(odd, tb34, true));
  EXPECT_EQ("01:02:03:04", pkt.TimecodeString());
  bool drop = true;
  pkt.GetDropFrameFlag(drop, kTCFormat30fps);
  EXPECT_FALSE(drop);
  EXPECT_EQ(kTCFormat30fps, ZUKAncillaryData_Timecode::GetTimecodeFormatFromTimeBase(ZUKTimeBase(30000, 1001)));
  EXPECT_EQ(kTCFormat60fps, ZUKAncillaryData_Timecode::GetTimecodeFormatFromTimeBase(ZUKTimeBase(60000, 1001)));
}

TEST(AncTimecode, AtcPayloadRoundTrip) {
  ZUKAncillaryData_Timecode_ATC out;
  out.SetTime(kTCFormat30fps, 12, 34, 56, 21);
  // The groups are passed from 8 down to 1, so here each group holds its own number and a swapped
  // order shows in the payload.
  out.SetBinaryGroups(8, 7, 6, 5, 4, 3, 2, 1);
  out.SetDBB(0x01, 0x00);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, out.GeneratePayloadData());
  ASSERT_EQ(16u, out.GetDC());
  EXPECT_TRUE(out.IsHanc());
  EXPECT_TRUE(out.ChecksumOK());
  EXPECT_EQ(0x18, out.GetPayloadByteAtIndex(0));  // frame units 1, DBB1 bit 0
  EXPECT_EQ(0x10, out.GetPayloadByteAtIndex(1));  // binary group 1
  // Byte 0 is left out because it carries the DBB1 bit in its low half; elsewhere that half is
  // zero for this packet.
  for (u32 i = 1; i < 16; ++i) EXPECT_EQ(0, out.GetPayloadByteAtIndex(i) & 0x0F) << i;
  // SMPTE 12-2: the user data words alternate time digits (frame units first) and binary
  // groups (group 1 first) in bits 7-4; bit 3 of words 1-8 carries DBB1, of 9-16 DBB2.
  const u8 expected[16] = {0x18, 0x10, 0x20, 0x20, 0x60, 0x30, 0x50, 0x40,
                           0x40, 0x50, 0x30, 0x60, 0x20, 0x70, 0x10, 0x80};
  for (u32 i = 0; i < 16; ++i) EXPECT_EQ(expected[i], out.GetPayloadByteAtIndex(i)) << "byte " << i;
  ZUKAncillaryData_Timecode_ATC secondDbb;
  // 0x81 has its first and last bit set, which land in bytes 8 and 15: bit n of DBB2 goes to byte
  // 8 + n.
  secondDbb.SetDBB(0x00, 0x81);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, secondDbb.GeneratePayloadData());
  for (u32 i = 0; i < 16; ++i)
    EXPECT_EQ(i == 8 || i == 15 ? 0x08 : 0x00, secondDbb.GetPayloadByteAtIndex(i) & 0x08) << "byte " << i;

  // The cast hands the packet over as a generic one, so time, DBB bytes and binary groups have to
  // be rebuilt from the sixteen payload bytes by ParsePayloadData.
  ZUKAncillaryData_Timecode_ATC in(static_cast<const ZUKAncillaryData*>(&out));
  ASSERT_EQ(ZUK_STATUS_SUCCESS, in.ParsePayloadData());
  EXPECT_EQ("12:34:56:21", in.TimecodeString());
  u8 dbb1 = 9, dbb2 = 9;
  in.GetDBB(dbb1, dbb2);
  EXPECT_EQ(0x01, dbb1);
  EXPECT_EQ(0x00, dbb2);
  u8 bg[8];
  // The arguments run from group 8 to group 1, so filling the array backwards puts group n at
  // index n - 1.
  in.GetBinaryGroups(bg[7], bg[6], bg[5], bg[4], bg[3], bg[2], bg[1], bg[0]);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(i + 1, bg[i]);

  ZUKAncillaryData_Timecode_ATC typeTest;
  ZUKAncillaryData_Timecode_ATC_DBB1PayloadType type;
  typeTest.SetDBB1(0x03);
  typeTest.GetDBB1PayloadType(type);
  EXPECT_EQ(ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_Unknown, type);
  typeTest.SetLocationLineNumber(300);
  typeTest.SetDBB1PayloadType(ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC2);
  EXPECT_EQ(300, typeTest.GetLocationLineNumber());
  typeTest.SetDBB1PayloadType(ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_LTC);
  EXPECT_EQ(9, typeTest.GetLocationLineNumber());

  ZUKAncillaryData shortAtc = Generic(ZUKAncDataCoding_Digital, 0x60, 0x60, 15);
  ZUKAncillaryData_Timecode_ATC bad(&shortAtc);
  // A stored 5 becomes 0 when parsing fails, so a rejected packet does not keep an old DBB value.
  bad.SetDBB1(5);
  EXPECT_EQ(ZUK_STATUS_FAIL, bad.ParsePayloadData());
  bad.GetDBB1(dbb1);
  EXPECT_EQ(0, dbb1);
}

TEST(AncTimecode, VitcLineRoundTrip) {
  const ZUKAncillaryData_Timecode_VITC_Type types[] = {ZUKAncillaryData_Timecode_VITC_Type_Timecode,
                                                       ZUKAncillaryData_Timecode_VITC_Type_FilmData,
                                                       ZUKAncillaryData_Timecode_VITC_Type_ProdData};
  for (ZUKAncillaryData_Timecode_VITC_Type type : types) {
    ZUKAncillaryData_Timecode_VITC out;
    out.SetTime(kTCFormat25fps, 9, 59, 30, 24);
    out.SetBinaryGroups(0xF, 0xE, 0xD, 0xC, 0xB, 0xA, 0x9, 0x8);
    ASSERT_EQ(ZUK_STATUS_SUCCESS, out.SetVITCDataType(type));
    ASSERT_EQ(ZUK_STATUS_SUCCESS, out.GeneratePayloadData());
    ASSERT_EQ(720u, out.GetDC());

    ZUKAncillaryData raw = Generic(ZUKAncDataCoding_Raw, 0, 0, 0, 277);
    raw.SetPayloadData(out.GetPayloadData(), 720);
    std::unique_ptr<ZUKAncillaryData> typed(
        ZUKAncillaryDataFactory::Create(ZUKAncillaryDataFactory::GuessAncillaryDataType(raw), raw));
    auto* in = dynamic_cast<ZUKAncillaryData_Timecode_VITC*>(typed.get());
    ASSERT_NE(nullptr, in);
    EXPECT_TRUE(in->GotValidReceiveData());
    EXPECT_EQ(type, in->GetVITCDataType());
    EXPECT_EQ("09:59:30:24", in->TimecodeString());
    EXPECT_EQ(277, in->GetLocationLineNumber());

    // One data sample pulled low (bit 7 of group 7, binary group 8 = 0xF) breaks the CRC.
    std::vector<u8> broken(out.GetPayloadData(), out.GetPayloadData() + 720);
    // The index is 35 + 525 + 63 = 623. Group 7 starts at 26 + 525 = 551, so this is its sample
    // 72, within the last seven samples, where bit 7 lies.
    const u32 sample = 35 + 75 * 7 + 63;
    // The sample must be high beforehand, or pulling it to 0x10 would change nothing and the CRC
    // would still fit.
    ASSERT_GT(broken[sample], 102);
    broken[sample] = 0x10;
    ZUKAncillaryData_Timecode_VITC check;
    // A fresh decoder is used, so the Unknown type afterwards comes from a refused line and not
    // from an earlier success.
    EXPECT_FALSE(check.DecodeLine(broken.data()));
    EXPECT_EQ(ZUKAncillaryData_Timecode_VITC_Type_Unknown, check.GetVITCDataType());
  }
  ZUKAncillaryData_Timecode_VITC out;
  // Unknown is a decoding result and cannot be asked for when generating; value 4 is past the
  // three real types.
  EXPECT_EQ(ZUK_STATUS_RANGE, out.SetVITCDataType(ZUKAncillaryData_Timecode_VITC_Type_Unknown));
  EXPECT_EQ(ZUK_STATUS_RANGE, out.SetVITCDataType(ZUKAncillaryData_Timecode_VITC_Type(4)));
  out.SetVITCDataType(ZUKAncillaryData_Timecode_VITC_Type_Timecode);
  out.SetTime(kTCFormat30fps, 1, 2, 3, 4);
  out.GeneratePayloadData();
  std::vector<u8> line(out.GetPayloadData(), out.GetPayloadData() + 720);
  ZUKAncillaryData_Timecode_VITC in;
  // The untouched line decodes first, which proves that the failure below comes from sample 10
  // alone.
  EXPECT_TRUE(in.DecodeLine(line.data()));
  line[10] = 0xC0;  // sample 10 must be low
  EXPECT_FALSE(in.DecodeLine(line.data()));

  ZUKAncillaryData shortLine = Generic(ZUKAncDataCoding_Raw, 0, 0, 719, 14);
  ZUKAncillaryData_Timecode_VITC tooShort(&shortLine);
  EXPECT_EQ(ZUK_STATUS_FAIL, tooShort.ParsePayloadData());
  EXPECT_EQ("RP-201 Film Data (CRC=0xFF)",
            ZUKAncillaryData_Timecode_VITC::VITCTypeToString(ZUKAncillaryData_Timecode_VITC_Type_FilmData));
  EXPECT_EQ("??", ZUKAncillaryData_Timecode_VITC::VITCTypeToString(ZUKAncillaryData_Timecode_VITC_Type(9)));
}

// The VITC waveform of time 00:00:00:00 with zero binary groups, sample by sample. Every group
// is 1, 0 and eight zero bits, so the CRC register (rotate left, bit into bit 0) runs 0x02,
// 0x0A, 0x2A, 0xAA, 0xA8, 0xA0, 0x80, 0x00 over the eight groups and is 0x02 after the CRC
// group's synchronising pair: type 1 sends 0x02, type 2 0xFD, type 3 0x0D, first bit first.
TEST(AncTimecode, VitcWaveformSamples) {
  struct Case {
    ZUKAncillaryData_Timecode_VITC_Type type;
    u8 crc;
  } cases[] = {{ZUKAncillaryData_Timecode_VITC_Type_Timecode, 0x02},
               {ZUKAncillaryData_Timecode_VITC_Type_FilmData, 0xFD},
               {ZUKAncillaryData_Timecode_VITC_Type_ProdData, 0x0D}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    ZUKAncillaryData_Timecode_VITC vitc;
    ASSERT_EQ(ZUK_STATUS_SUCCESS, vitc.SetVITCDataType(c.type));
    ASSERT_EQ(ZUK_STATUS_SUCCESS, vitc.GeneratePayloadData());
    ASSERT_EQ(720u, vitc.GetDC());
    const u8* s = vitc.GetPayloadData();
    // The first group starts at sample 26. Nine groups of 75 samples follow, eight for data and
    // one for the CRC, each made of five pairs of 15 samples, the synchronising pair first.
    for (u32 i = 0; i < 26; ++i) EXPECT_EQ(0x10, s[i]) << i;
    // The first synchronising pair from low: rise, high, fall, low.
    const u8 syncPair[15] = {0x2A, 0x68, 0xA6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0,
                             0x94, 0x3C, 0x10, 0x10, 0x10, 0x10, 0x10};
    // The same 15 levels fit every group because the bit before each one is a zero, so the pair
    // always rises from low.
    for (u32 g = 0; g < 9; ++g)
      for (u32 i = 0; i < 15; ++i) EXPECT_EQ(syncPair[i], s[26 + 75 * g + i]) << "group " << g << " sample " << i;
    // Zero data bits stay low.
    for (u32 g = 0; g < 8; ++g)
      for (u32 i = 15; i < 75; ++i) EXPECT_EQ(0x10, s[26 + 75 * g + i]) << "group " << g << " sample " << i;
    // The CRC bits, first bit (bit 7) first: each bit's level at the end of its 8 or 7 samples.
    for (u32 b = 0; b < 8; ++b) {
      // The CRC group starts at 626, so its data pairs start at 641, 656, 671 and 686. A pair
      // gives 8 samples to its first bit and 7 to its second, hence the ends at 7 and 14; the last
      // bit ends at sample 700.
      const u32 pairStart = 26 + 75 * 8 + 15 * (1 + b / 2);
      const u32 last = pairStart + (b % 2 ? 14 : 7);
      const bool bit = (c.crc >> (7 - b)) & 1;
      EXPECT_EQ(bit ? 0xC0 : 0x10, s[last]) << "CRC bit " << b;
    }
    // After the last CRC bit: a 4-sample fall when it was 1, then low to the end.
    const bool lastBit = c.crc & 1;
    const u8 fall[4] = {0xA6, 0x68, 0x2A, 0x10};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(lastBit ? fall[i] : 0x10, s[701 + i]) << i;
    for (u32 i = 705; i < 720; ++i) EXPECT_EQ(0x10, s[i]) << i;
    ZUKAncillaryData_Timecode_VITC back;
    // The type is not stored apart from the CRC: decoding tells the three apart by which variant
    // fits the data.
    EXPECT_TRUE(back.DecodeLine(s));
    EXPECT_EQ(c.type, back.GetVITCDataType());
  }
  // Type 1, CRC 0x02: the fourth CRC pair (bits 1 and 0 = 1, 0) rises from the low bit before.
  ZUKAncillaryData_Timecode_VITC vitc;
  vitc.SetVITCDataType(ZUKAncillaryData_Timecode_VITC_Type_Timecode);
  vitc.GeneratePayloadData();
  const u8 pair[15] = {0x2A, 0x68, 0xA6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x94, 0x3C, 0x10, 0x10, 0x10, 0x10, 0x10};
  // 686 is 626 + 4 x 15, the start of the fourth data pair. Its bits are 1 and 0, as in a
  // synchronising pair, and the bit before is low too, so the levels are the same.
  for (u32 i = 0; i < 15; ++i) EXPECT_EQ(pair[i], vitc.GetPayloadData()[686 + i]) << i;
  EXPECT_EQ(ZUKAncDataCoding_Raw, vitc.GetDataCoding());
  EXPECT_EQ(0, vitc.GetDID());
  EXPECT_TRUE(vitc.ChecksumOK());
}

TEST(AncTimecode, PrintForms) {
  ZUKAncillaryData_Timecode_ATC atc;
  atc.SetTime(kTCFormat30fps, 1, 23, 45, 12);
  // DBB1 comes first, then DBB2. The values differ and 0x0A has a leading zero, so the text checks
  // show a swap, a missing zero or lower-case digits.
  atc.SetDBB(0x7E, 0x0A);
  std::ostringstream oss;
  atc.Print(oss);
  const std::string text = oss.str();
  EXPECT_EQ(0u, text.find("SMPTE-12M ATC Timecode(Dig)\n"));
  EXPECT_NE(std::string::npos, text.find("\nTime: 01:23:45:12\n"));
  EXPECT_NE(std::string::npos, text.find("\nDrop Frame Flag: Non-drop\n"));
  EXPECT_NE(std::string::npos, text.find("\nBinary Group: 00:00:00:00\n"));
  // The DBB2 line closes the text without a newline, so it is compared as everything after the
  // last one; the other lines are searched with the newlines around them.
  EXPECT_EQ("DBB2: 0x0A", text.substr(text.rfind('\n') + 1));
  EXPECT_NE(std::string::npos, text.find("\nDBB1: 0x7E\n"));
}

}  // namespace
