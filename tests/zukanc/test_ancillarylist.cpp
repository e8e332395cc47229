// The frame's packet list: ownership, finding, sorting, comparing, printing, the analog
// line map, and the card field anc buffers in both directions.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ancillarydata_cea608.h"
#include "ancillarydata_cea708.h"
#include "ancillarydata_timecode.h"
#include "ancillarylist.h"
#include "kdr7publicinterface.h"

namespace {

// Payload bytes count up from the DID, so packets with different DIDs also differ in their data:
// DID 0x61 with size 3 carries 0x61, 0x62, 0x63. Size 0 skips SetPayloadData and leaves the packet
// without a payload.
ZUKAncillaryData Packet(u8 did, u8 sid, u16 line, u16 offset = ZUKAncHorizOffset_AnyVanc, u32 size = 3) {
  ZUKAncillaryData pkt;
  pkt.SetDID(did);
  pkt.SetSID(sid);
  pkt.SetLocationLineNumber(line);
  pkt.SetLocationHorizOffset(offset);
  std::vector<u8> data(size);
  for (u32 i = 0; i < size; ++i) data[i] = u8(did + i);
  if (size) pkt.SetPayloadData(data.data(), size);
  return pkt;
}

// Shared by the whole test program and only ever appended to by the hook, so a test must clear it
// before the step whose messages it wants to count.
std::vector<std::string> gDebugLines;
// Keeps the message text and drops the other hook arguments.
void CaptureAll(int, int, const char*, int, const std::string& message) { gDebugLines.push_back(message); }

// The line map is static, so a change made through one list is seen by all of them and would leak
// into the next test without this fixture.
class AncListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from the map a new list makes.
    ZUKAncillaryList::ClearAnalogAncillaryDataTypeMap();
    // Constructing a list puts the default caption lines back into the map that was just cleared.
    // The object itself is not used.
    ZUKAncillaryList fresh;
  }
  // Takes the hook out even when a test stops early on a failed ASSERT, so later tests do not log
  // into gDebugLines.
  void TearDown() override { AncSetReportHook(nullptr); }
};

TEST_F(AncListTest, NewListAndLineMap) {
  ZUKAncillaryList list;
  EXPECT_EQ(0u, list.CountAncillaryData());
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(list.AllowMultiRTPReceive());
  EXPECT_FALSE(list.AllowMultiRTPTransmit());
  EXPECT_FALSE(list.IgnoreChecksumErrors());
  for (u16 line : {20, 21, 22, 283, 284, 285})
    EXPECT_EQ(ZUKAncDataType_Cea608_Line21, ZUKAncillaryList::GetAnalogAncillaryDataTypeForLine(line));
  EXPECT_EQ(ZUKAncDataType_Unknown, ZUKAncillaryList::GetAnalogAncillaryDataTypeForLine(19));

  EXPECT_EQ(ZUK_STATUS_BAD_PARAM, ZUKAncillaryList::SetAnalogAncillaryDataTypeForLine(21, ZUKAncDataType(14)));
  EXPECT_EQ(ZUKAncDataType_Unknown, ZUKAncillaryList::GetAnalogAncillaryDataTypeForLine(21));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetAnalogAncillaryDataTypeForLine(14, ZUKAncDataType_Timecode_VITC));
  // Setting Unknown is the accepted way to unmap a line, so it returns success where the bad type
  // above did not.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, ZUKAncillaryList::SetAnalogAncillaryDataTypeForLine(22, ZUKAncDataType_Unknown));
  ZUKAncLineTypeMap map;
  ZUKAncillaryList::GetAnalogAncillaryDataTypeMap(map);
  EXPECT_EQ(5u, map.size());
  EXPECT_EQ(ZUKAncDataType_Timecode_VITC, map[14]);
  ZUKAncillaryList::ClearAnalogAncillaryDataTypeMap();
  EXPECT_EQ(ZUKAncDataType_Unknown, ZUKAncillaryList::GetAnalogAncillaryDataTypeForLine(284));
  ZUKAncillaryList::SetAnalogAncillaryDataTypeMap(map);
  EXPECT_EQ(ZUKAncDataType_Cea608_Line21, ZUKAncillaryList::GetAnalogAncillaryDataTypeForLine(284));
}

TEST_F(AncListTest, OwnershipAddRemoveDelete) {
  ZUKAncillaryList list;
  ZUKAncillaryData mine = Packet(0x61, 0x01, 9);
  // The cast selects the pointer overload. AddAncillaryData also accepts a packet or a whole list.
  EXPECT_EQ(ZUK_STATUS_NULL, list.AddAncillaryData(static_cast<const ZUKAncillaryData*>(nullptr)));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.AddAncillaryData(mine));
  // Both overloads store a copy. Adding the same object twice therefore gives two entries at
  // different addresses, and neither of them is the caller's object.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.AddAncillaryData(&mine));
  ASSERT_EQ(2u, list.CountAncillaryData());
  EXPECT_NE(list.GetAncillaryDataAtIndex(0), list.GetAncillaryDataAtIndex(1));
  // An index equal to the count is already past the end and yields null.
  EXPECT_EQ(nullptr, list.GetAncillaryDataAtIndex(2));

  EXPECT_EQ(ZUK_STATUS_NOT_FOUND, list.RemoveAncillaryData(&mine));  // the caller's object is not in the list
  ZUKAncillaryData* held = list.GetAncillaryDataAtIndex(0);
  // Packets are matched by address, not by content, which is why this pointer is found while
  // &mine, with equal contents, was not.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.RemoveAncillaryData(held));
  EXPECT_EQ(1u, list.CountAncillaryData());
  EXPECT_EQ(0x61, held->GetDID());  // still alive: the caller owns it now
  delete held;
  // The list disposes of this packet itself, so no delete follows here, unlike for the removed one
  // above.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.DeleteAncillaryData(list.GetAncillaryDataAtIndex(0)));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(ZUK_STATUS_NULL, list.DeleteAncillaryData(nullptr));

  // Adding a list to itself is refused because of its identity, not its contents: the list is
  // empty at this point.
  EXPECT_EQ(ZUK_STATUS_BAD_PARAM, list.AddAncillaryData(list));
  ZUKAncillaryList other;
  other.AddAncillaryData(Packet(1, 2, 10));
  other.AddAncillaryData(Packet(3, 4, 11));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.AddAncillaryData(other));
  EXPECT_EQ(2u, list.CountAncillaryData());

  ZUKAncillaryList copy(list);
  ZUKAncillaryList assigned;
  assigned = list;
  // Self-assignment must not empty the list before copying from it. The Compare of assigned below
  // would fail if the packets were lost.
  assigned = assigned;
  EXPECT_EQ(ZUK_STATUS_SUCCESS, copy.Compare(list, false, false));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, assigned.Compare(list, false, false));
  // Copying a list copies its packets too. Two lists sharing pointers would both believe they own
  // the same packet.
  EXPECT_NE(copy.GetAncillaryDataAtIndex(0), list.GetAncillaryDataAtIndex(0));
}

TEST_F(AncListTest, ClearLogsOnlyWhenSomethingWasDeleted) {
  AncSetReportHook(&CaptureAll);
  ZUKAncillaryList list;
  gDebugLines.clear();
  list.Clear();
  EXPECT_TRUE(gDebugLines.empty());
  for (int i = 0; i < 3; ++i) list.AddAncillaryData(Packet(0x41, 0x05, 10));
  // Drops whatever was logged while adding, so that the count below covers Clear alone.
  gDebugLines.clear();
  list.Clear();
  // One message reports the whole clear with its total, not one message for each packet.
  ASSERT_EQ(1u, gDebugLines.size());
  EXPECT_EQ("Clear: 3 packet(s) deleted -- list emptied", gDebugLines[0]);
}

TEST_F(AncListTest, FindByTypeAndID) {
  ZUKAncillaryList list;
  list.AddAncillaryData(Packet(0x61, 0x01, 9));
  ZUKAncillaryData_Cea608_Vanc vanc;
  vanc.GeneratePayloadData();
  list.AddAncillaryData(vanc);
  list.AddAncillaryData(Packet(0x41, 0x01, 10));
  list.AddAncillaryData(Packet(0x61, 0x02, 11));
  // 0xFF acts as a wildcard for either ID. DID 0x61 matches entries 0, 1 and 3, the caption packet
  // among them, and SID 0x01 on the next line matches entries 0 and 2.
  EXPECT_EQ(3u, list.CountAncillaryDataWithID(0x61, 0xFF));
  EXPECT_EQ(2u, list.CountAncillaryDataWithID(0xFF, 0x01));
  EXPECT_EQ(4u, list.CountAncillaryDataWithID(0xFF, 0xFF));
  EXPECT_EQ(list.GetAncillaryDataAtIndex(2), list.GetAncillaryDataWithID(0xFF, 0xFF, 2));
  // The last argument counts matches from zero, not list positions. The caption packet at index 1
  // is match 0 for 0x61/0x02, so match 1 is index 3 and match 2 does not exist.
  EXPECT_EQ(list.GetAncillaryDataAtIndex(3), list.GetAncillaryDataWithID(0x61, 0x02, 1));
  EXPECT_EQ(nullptr, list.GetAncillaryDataWithID(0x61, 0x02, 2));
  // Type and ID are separate searches: entry 3 has the caption packet's DID and SID but was added
  // as a generic packet, so it is not counted here.
  EXPECT_EQ(1u, list.CountAncillaryDataWithType(ZUKAncDataType_Cea608_Vanc));
  EXPECT_EQ(list.GetAncillaryDataAtIndex(1), list.GetAncillaryDataWithType(ZUKAncDataType_Cea608_Vanc, 0));
  // Generic packets keep the type Unknown whatever their IDs are. Entry 0 is match 0 and entry 2
  // is match 1. For the same reason the search for Cea708 finds nothing, although entry 0 is
  // 0x61/0x01.
  EXPECT_EQ(list.GetAncillaryDataAtIndex(2), list.GetAncillaryDataWithType(ZUKAncDataType_Unknown, 1));
  EXPECT_EQ(nullptr, list.GetAncillaryDataWithType(ZUKAncDataType_Cea708, 0));

  std::ostringstream ids;
  ids << list.GetAncillaryPacketIDs();
  // Each ID is the DID in the high byte and the SID in the low byte, listed in ascending order
  // with duplicates merged: four packets give three IDs because 0x6102 occurs twice.
  EXPECT_EQ("0x4101 0x6101 0x6102", ids.str());
}

TEST_F(AncListTest, SortCompareAndPrint) {
  ZUKAncillaryList list;
  list.AddAncillaryData(Packet(0x01, 0x03, 10, 0x100));
  list.AddAncillaryData(Packet(0x02, 0x02, 9, 0xFFE));
  list.AddAncillaryData(Packet(0x03, 0x01, 9, 0xFFD));
  // Copied before the sort, this list keeps the DID order 1, 2, 3 for the comparisons below.
  ZUKAncillaryList unsorted(list);
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.SortListByLocation());
  EXPECT_EQ(0x03, list.GetAncillaryDataAtIndex(0)->GetDID());
  EXPECT_EQ(0x02, list.GetAncillaryDataAtIndex(1)->GetDID());
  EXPECT_EQ(0x01, list.GetAncillaryDataAtIndex(2)->GetDID());

  // Packets are compared position by position, so the same three packets in another order do not
  // match.
  EXPECT_EQ(ZUK_STATUS_FAIL, list.Compare(unsorted));
  const std::string info = list.CompareWithInfo(unsorted);
  EXPECT_EQ(0u, info.find("Pkt 1 of 3: "));
  std::vector<std::string> diffs;
  EXPECT_FALSE(list.CompareWithInfo(diffs, unsorted));
  EXPECT_EQ(2u, diffs.size());  // the middle packets are equal
  EXPECT_EQ(0u, diffs[0].find("Pkt 1 of 3:\nLHS ["));

  // The SIDs run opposite to the DIDs, so this sort again puts DID 3 (SID 1) first, and the DID
  // sort that follows turns the list round.
  list.SortListBySID();
  EXPECT_EQ(0x03, list.GetAncillaryDataAtIndex(0)->GetDID());
  list.SortListByDID();
  EXPECT_EQ(0x01, list.GetAncillaryDataAtIndex(0)->GetDID());
  // The DID sort has brought back the order 1, 2, 3 in which the unsorted list was built, so the
  // two match again.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.Compare(unsorted, false, false));

  ZUKAncillaryList shorter;
  // Differing counts are reported on their own, without any packet being compared. Two empty lists
  // count as equal.
  EXPECT_EQ("Packet count mismatch: 3 vs 0", list.CompareWithInfo(shorter));
  EXPECT_TRUE(ZUKAncillaryList().CompareWithInfo(diffs, shorter));

  std::ostringstream empty;
  shorter.Print(empty);
  EXPECT_EQ("0 pkts:\n", empty.str());
  std::ostringstream printed;
  list.Print(printed, true);
  EXPECT_EQ(0u, printed.str().find("3 pkts:\nPkt001: [Dig|A|DS1|Y|L10|+256|x01x03|"));
  EXPECT_NE(std::string::npos, printed.str().find("\nPkt003: "));
}

// A VURU byte run: build it from packets with the packet writer.
std::vector<u8> Vuru(std::vector<ZUKAncillaryData*> packets, u32 trailingZeros = 8) {
  // The packets are passed by pointer and their payloads are generated in place, so a caller can
  // later compare what was read with what its own object holds.
  std::vector<u8> bytes;
  for (ZUKAncillaryData* pkt : packets) {
    u32 size = 0;
    // Must come before the size is asked for, because typed packets build their payload here and
    // the size depends on it.
    EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt->GeneratePayloadData());
    EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt->GetRawPacketSize(size));
    std::vector<u8> one(size);
    u32 written = 0;
    EXPECT_EQ(ZUK_STATUS_SUCCESS, pkt->GenerateTransmitData(one.data(), one.size(), written));
    bytes.insert(bytes.end(), one.begin(), one.begin() + written);
  }
  // Zeros after the last packet stand for the unused rest of a buffer. The reader accepts them as
  // the end of the data.
  bytes.insert(bytes.end(), trailingZeros, 0);
  return bytes;
}

TEST_F(AncListTest, ReadVuruRun) {
  ZUKAncillaryList list;
  const u8 zero[8] = {0};
  // A null pointer and a zero length give the same error, while a buffer of only zeros is a valid
  // frame without packets.
  EXPECT_EQ(ZUK_STATUS_NULL, list.AddReceivedAncillaryData(nullptr, 8));
  EXPECT_EQ(ZUK_STATUS_NULL, list.AddReceivedAncillaryData(zero, 0));
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.AddReceivedAncillaryData(zero, 8));
  EXPECT_TRUE(list.IsEmpty());

  ZUKAncillaryData_Cea608_Vanc vanc;
  vanc.SetLine(false, 21);
  vanc.SetCEA608Bytes(0x94, 0x2C);
  ZUKAncillaryData cdp = Packet(0x61, 0x01, 9, 0xFFD, 40);
  ZUKAncillaryData emptyDigital = Packet(0x41, 0x05, 10, 0xFFD, 0);
  std::vector<u8> run = Vuru({&vanc, &emptyDigital, &cdp});
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.AddReceivedAncillaryData(run.data(), u32(run.size()), 7));
  ASSERT_EQ(2u, list.CountAncillaryData());  // the DC 0 packet is read but not kept
  EXPECT_EQ(ZUKAncDataType_Cea608_Vanc, list.GetAncillaryDataAtIndex(0)->GetAncillaryDataType());
  // This packet went in as a generic one. The reader picks the type from the received DID and SID,
  // here 0x61/0x01.
  EXPECT_EQ(ZUKAncDataType_Cea708, list.GetAncillaryDataAtIndex(1)->GetAncillaryDataType());
  EXPECT_EQ(7u, list.GetAncillaryDataAtIndex(0)->GetFrameID());
  EXPECT_EQ(ZUKAncBufferFormat_SDI, list.GetAncillaryDataAtIndex(1)->GetBufferFormat());
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.ParseAllAncillaryData());
  // The cast succeeds only if the list holds an object of the caption class itself, and not merely
  // a generic packet marked with that type.
  auto* typed = dynamic_cast<ZUKAncillaryData_Cea608_Vanc*>(list.GetAncillaryDataWithType(ZUKAncDataType_Cea608_Vanc));
  ASSERT_NE(nullptr, typed);
  u8 b1 = 0, b2 = 0;
  bool got = false;
  typed->GetCEA608Bytes(b1, b2, got);
  EXPECT_EQ(0x94, b1);
  EXPECT_EQ(0x2C, b2);
  EXPECT_TRUE(got);

  ZUKAncillaryList noFrame;
  noFrame.AddReceivedAncillaryData(run.data(), u32(run.size()), 0);
  EXPECT_EQ(0u, noFrame.GetAncillaryDataAtIndex(0)->GetFrameID());
}

// A 720-sample line-21 packet goes out as three pieces and comes back as one packet.
TEST_F(AncListTest, RawLineSplitAndRejoined) {
  ZUKAncillaryData_Cea608_Line21 caption;
  caption.SetLocationLineNumber(284);
  caption.SetCEA608Bytes(0x94, 0x20);
  ZUKAncillaryData_Cea608_Line21 second;
  second.SetCEA608Bytes(0x15, 0x2C);
  ZUKAncillaryData digital = Packet(0x41, 0x05, 21);

  // Same line, same flags, back to back: one packet.
  caption.GeneratePayloadData();
  std::vector<u8> run = Vuru({&caption});
  // The 720 samples are cut into pieces of 255, 255 and 210 bytes. Each piece adds 7 bytes around
  // its payload, so 720 + 21 = 741, plus the 8 trailing zeros from Vuru.
  ASSERT_EQ(741u + 8, run.size());
  ZUKAncillaryList list;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, list.AddReceivedAncillaryData(run.data(), u32(run.size())));
  ASSERT_EQ(1u, list.CountAncillaryData());
  ZUKAncillaryData* joined = list.GetAncillaryDataAtIndex(0);
  EXPECT_EQ(720u, joined->GetDC());
  EXPECT_EQ(284, joined->GetLocationLineNumber());
  EXPECT_EQ(ZUKAncDataType_Cea608_Line21, joined->GetAncillaryDataType());
  EXPECT_EQ(0, memcmp(joined->GetPayloadData(), caption.GetPayloadData(), 720));
  // Joining restores only the samples. The caption bytes are available after parsing has decoded
  // them from the waveform.
  ASSERT_EQ(ZUK_STATUS_SUCCESS, list.ParseAllAncillaryData());
  u8 b1 = 0, b2 = 0;
  bool got = false;
  static_cast<ZUKAncillaryData_Cea608_Line21*>(joined)->GetCEA608Bytes(b1, b2, got);
  EXPECT_TRUE(got);
  EXPECT_EQ(0x94, b1);
  EXPECT_EQ(0x20, b2);

  // Two lines on the same line number separated by a digital packet stay two packets.
  second.GeneratePayloadData();
  caption.SetLocationLineNumber(21);
  std::vector<u8> separated = Vuru({&caption, &digital, &second});
  ZUKAncillaryList two;
  ASSERT_EQ(ZUK_STATUS_SUCCESS, two.AddReceivedAncillaryData(separated.data(), u32(separated.size())));
  ASSERT_EQ(3u, two.CountAncillaryData());
  EXPECT_EQ(720u, two.GetAncillaryDataAtIndex(0)->GetDC());
  EXPECT_EQ(720u, two.GetAncillaryDataAtIndex(2)->GetDC());

  // An unmapped raw line is still joined, and stays a generic packet (a new list maps the
  // caption lines again, so unmap after making it).
  ZUKAncillaryList generic;
  ZUKAncillaryList::SetAnalogAncillaryDataTypeForLine(284, ZUKAncDataType_Unknown);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, generic.AddReceivedAncillaryData(run.data(), u32(run.size())));
  ASSERT_EQ(1u, generic.CountAncillaryData());
  EXPECT_EQ(ZUKAncDataType_Unknown, generic.GetAncillaryDataAtIndex(0)->GetAncillaryDataType());
  EXPECT_EQ(720u, generic.GetAncillaryDataAtIndex(0)->GetDC());
}

TEST_F(AncListTest, ReadTruncatedAndOverrunningRuns) {
  ZUKAncillaryData a = Packet(0x41, 0x05, 10, 0xFFD, 20);
  ZUKAncillaryData b = Packet(0x61, 0x01, 11, 0xFFD, 30);
  // No trailing zeros here, so the run ends exactly with the second packet: 20 + 7 = 27 bytes,
  // then 30 + 7 = 37, 64 in all.
  const std::vector<u8> run = Vuru({&a, &b}, 0);
  // Cut the run at every length: the first packet is kept whenever it is whole, nothing is
  // read past the end, and a cut inside a packet is reported.
  for (u32 n = 1; n <= run.size(); ++n) {
    // An exact copy of n bytes, so that a memory checker can catch a read beyond the cut, which
    // would go unnoticed inside the full run.
    std::vector<u8> cut(run.begin(), run.begin() + n);
    ZUKAncillaryList list;
    const ZUKStatus status = list.AddReceivedAncillaryData(cut.data(), n);
    const u32 whole = (n >= 27 ? 1u : 0u) + (n == run.size() ? 1u : 0u);
    EXPECT_EQ(whole, list.CountAncillaryData()) << n;
    // Only a cut on a packet boundary succeeds. At n = 40, for example, the first packet is kept
    // and the status is still RANGE, so a failed read can leave packets in the list.
    if (n == 27 || n == run.size())
      EXPECT_EQ(ZUK_STATUS_SUCCESS, status) << n;
    else
      EXPECT_EQ(ZUK_STATUS_RANGE, status) << n;
  }
}

TEST_F(AncListTest, WriteFieldBuffers) {
  ZUKAncillaryList list;
  list.AddAncillaryData(Packet(0x61, 0x01, 284, 0xFFD, 5));
  list.AddAncillaryData(Packet(0x41, 0x05, 21, 0xFFD, 4));
  list.AddAncillaryData(Packet(0x61, 0x02, 21, 0xFFE, 3));

  u32 f1Size = 0, f2Size = 0;
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.GetAncillaryDataTransmitSize(false, 264, f1Size, f2Size));
  EXPECT_EQ(11u + 10u, f1Size);
  EXPECT_EQ(12u, f2Size);
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.GetAncillaryDataTransmitSize(true, 264, f1Size, f2Size));
  EXPECT_EQ(33u, f1Size);
  EXPECT_EQ(0u, f2Size);

  // 45 bytes are five groups of 8 and 5 bytes over. The 0xEE fill shows which bytes the write
  // leaves alone.
  std::vector<u8> f1(45, 0xEE), f2(45, 0xEE);
  ASSERT_EQ(ZUK_STATUS_SUCCESS,
            list.GetAncillaryDataTransmitData(false, 264, f1.data(), u32(f1.size()), f2.data(), u32(f2.size())));
  // Field 1 holds line 21 VANC then line 21 HANC, packed; the rest of each 8-byte group is zero.
  EXPECT_EQ(0xFF, f1[0]);
  EXPECT_EQ(0x41, f1[3]);
  // The first packet takes bytes 0 to 10, so the second starts at 11 without alignment and has its
  // DID at 11 + 3 = 14. It ends at byte 20, and 21 is the first zero.
  EXPECT_EQ(0xFF, f1[11]);
  EXPECT_EQ(0xB0, f1[12]);  // luma, HANC, line bits 10-7 zero
  EXPECT_EQ(0x61, f1[14]);
  EXPECT_EQ(0x00, f1[21]);
  EXPECT_EQ(0x00, f1[39]);
  for (u32 i = 40; i < 45; ++i) EXPECT_EQ(0xEE, f1[i]);  // 1 to 7 trailing bytes keep their contents
  EXPECT_EQ(0xFF, f2[0]);
  EXPECT_EQ(0xA2, f2[1]);
  EXPECT_EQ(0x1C, f2[2]);

  ZUKAncillaryList readBack;
  readBack.AddReceivedAncillaryData(f1.data(), u32(f1.size()));
  readBack.AddReceivedAncillaryData(f2.data(), u32(f2.size()));
  ASSERT_EQ(3u, readBack.CountAncillaryData());
  // Read back with field 1 first, the packets come in the order 21, 21, 284, whereas 284 was added
  // first. Since comparison goes by position, this holds only if the written list is in location
  // order by now.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, readBack.Compare(list, false, true)) << readBack.CompareWithInfo(list, false, true);

  // Progressive: everything lands in field 1, field 2 is only zeroed.
  std::fill(f2.begin(), f2.end(), 0xEE);
  ASSERT_EQ(ZUK_STATUS_SUCCESS,
            list.GetAncillaryDataTransmitData(true, 264, f1.data(), u32(f1.size()), f2.data(), u32(f2.size())));
  EXPECT_EQ(0x00, f2[0]);
  ZUKAncillaryList progressive;
  progressive.AddReceivedAncillaryData(f1.data(), u32(f1.size()));
  EXPECT_EQ(3u, progressive.CountAncillaryData());

  // A field-1 buffer too small for its second packet: the first is written, then the failure.
  std::vector<u8> tight(15, 0xEE);
  EXPECT_EQ(ZUK_STATUS_FAIL, list.GetAncillaryDataTransmitData(false, 264, tight.data(), u32(tight.size()),
                                                               f2.data(), u32(f2.size())));
  // The first packet needs 11 of the 15 bytes, which leaves 4 for one that needs 10. A failed
  // write therefore does not mean an untouched buffer.
  EXPECT_EQ(0xFF, tight[0]);
  // Only the whole group, bytes 0 to 7, was zeroed beforehand, and bytes 8 to 10 belong to the
  // first packet, so byte 11 still shows the fill.
  EXPECT_EQ(0xEE, tight[11]);  // nothing of the second packet written
  // A missing field-2 buffer silently drops the field-2 packets.
  EXPECT_EQ(ZUK_STATUS_SUCCESS, list.GetAncillaryDataTransmitData(false, 264, f1.data(), u32(f1.size()), nullptr, 0));
}

TEST_F(AncListTest, OversizedDigitalPacketIsRefusedOnWrite) {
  ZUKAncillaryList list;
  list.AddAncillaryData(Packet(0x41, 0x05, 10, 0xFFD, 256));
  u32 f1Size = 0, f2Size = 0;
  EXPECT_EQ(ZUK_STATUS_RANGE, list.GetAncillaryDataTransmitSize(false, 264, f1Size, f2Size));
  // 600 bytes would easily hold 256 + 7, so the refusal comes from the payload size and not from
  // lack of room. A digital packet is not split the way a raw line is, and 255 bytes is the most
  // one packet carries.
  std::vector<u8> f1(600, 0xEE), f2(8, 0xEE);
  EXPECT_EQ(ZUK_STATUS_RANGE,
            list.GetAncillaryDataTransmitData(false, 264, f1.data(), u32(f1.size()), f2.data(), u32(f2.size())));
  EXPECT_EQ(0x00, f1[0]);  // zeroed, no packet
}

// A captured frame: anc buffer -> typed packets -> written back into field 1 and field 2 buffers.
TEST_F(AncListTest, CapturedFrameRoundTripThroughCardBuffers) {
  ZUKAncillaryData_Cea708 cdp;
  std::vector<u8> cdpBytes(60);
  for (size_t i = 0; i < cdpBytes.size(); ++i) cdpBytes[i] = u8(0x96 + i);
  cdp.SetPayloadData(cdpBytes.data(), u32(cdpBytes.size()));
  cdp.SetLocationLineNumber(9);
  ZUKAncillaryData_Cea608_Line21 f1Caption, f2Caption;
  f1Caption.SetCEA608Bytes(0x94, 0x2C);
  f2Caption.SetCEA608Bytes(0x15, 0x2F);
  f2Caption.SetLocationLineNumber(284);
  ZUKAncillaryData_Timecode_ATC atc;
  atc.SetTime(kTCFormat30fps, 10, 20, 30, 15);
  atc.SetLocationLineNumber(10);

  ZUKAncillaryList out;
  out.AddAncillaryData(cdp);
  out.AddAncillaryData(f1Caption);
  out.AddAncillaryData(f2Caption);
  out.AddAncillaryData(atc);
  // 4096 is a multiple of 8, so no trailing bytes are left as they were, and the whole buffers can
  // be compared at the end.
  KDR7Buffer f1(4096), f2(4096);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, out.GetTransmitData(f1, f2, false, 264));

  ZUKAncillaryList in;
  ASSERT_EQ(ZUK_STATUS_SUCCESS,
            in.AddReceivedAncillaryData(static_cast<const u8*>(f1.GetHostPointer()), f1.GetByteCount(), 1));
  ASSERT_EQ(ZUK_STATUS_SUCCESS,
            in.AddReceivedAncillaryData(static_cast<const u8*>(f2.GetHostPointer()), f2.GetByteCount(), 1));
  ASSERT_EQ(ZUK_STATUS_SUCCESS, in.ParseAllAncillaryData());
  // The two raw caption lines were written as three pieces each. Four packets here means that both
  // were joined again in their own buffer.
  ASSERT_EQ(4u, in.CountAncillaryData());
  EXPECT_EQ(1u, in.CountAncillaryDataWithType(ZUKAncDataType_Cea708));
  EXPECT_EQ(2u, in.CountAncillaryDataWithType(ZUKAncDataType_Cea608_Line21));
  EXPECT_EQ(1u, in.CountAncillaryDataWithType(ZUKAncDataType_Timecode_ATC));
  // Match 1 is the field 2 caption because the field 1 buffer was read into the list first.
  auto* f2In = dynamic_cast<ZUKAncillaryData_Cea608_Line21*>(in.GetAncillaryDataWithType(ZUKAncDataType_Cea608_Line21, 1));
  ASSERT_NE(nullptr, f2In);
  EXPECT_EQ(284, f2In->GetLocationLineNumber());
  u8 b1 = 0, b2 = 0;
  bool got = false;
  f2In->GetCEA608Bytes(b1, b2, got);
  EXPECT_TRUE(got);
  EXPECT_EQ(0x15, b1);
  EXPECT_EQ(0x2F, b2);
  auto* atcIn = dynamic_cast<ZUKAncillaryData_Timecode_ATC*>(in.GetAncillaryDataWithType(ZUKAncDataType_Timecode_ATC));
  ASSERT_NE(nullptr, atcIn);
  EXPECT_TRUE(atcIn->GotValidReceiveData());
  EXPECT_EQ("10:20:30:15", atcIn->TimecodeString());
  const ZUKAncillaryData* cdpIn = in.GetAncillaryDataWithType(ZUKAncDataType_Cea708);
  EXPECT_TRUE(cdpIn->ChecksumOK());
  EXPECT_EQ(0, memcmp(cdpIn->GetPayloadData(), cdpBytes.data(), cdpBytes.size()));

  // Written back again, the buffers are byte for byte the same.
  KDR7Buffer f1Again(4096), f2Again(4096);
  ASSERT_EQ(ZUK_STATUS_SUCCESS, in.GetTransmitData(f1Again, f2Again, false, 264));
  // Comparing all 4096 bytes checks the packet order, the splitting of the raw lines, the
  // checksums and the zero fill together, not just the payloads.
  EXPECT_EQ(0, memcmp(f1.GetHostPointer(), f1Again.GetHostPointer(), 4096));
  EXPECT_EQ(0, memcmp(f2.GetHostPointer(), f2Again.GetHostPointer(), 4096));
}

}  // namespace
