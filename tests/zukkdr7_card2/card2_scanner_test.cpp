// The device scanner and opening by specification, on three simulated cards.
#include <sstream>

#include "card2fixture.h"
#include "kdr7devicenames.h"
#include "kdr7devicescanner.h"

namespace {

TEST_F(Card2Test, ScanFindsExactlyTheSimulatedCards)
{
    // The scan runs inside the constructor, so the list is complete as soon as the object exists.
    CKDR7DeviceScanner scanner(true);
    ASSERT_EQ(scanner.GetNumDevices(), sim->NumCards());
    for (unsigned i = 0; i < sim->NumCards(); ++i) {
        KDR7DeviceInfo info;
        ASSERT_TRUE(scanner.GetDeviceInfo(i, info));
        EXPECT_EQ(info.deviceIndex, i);
        EXPECT_EQ(info.deviceId, static_cast<KDR7DeviceID>(0x10538200));
        EXPECT_EQ(CKDR7Card::SerialNum64ToString(info.serialNumber), "SIM0000" + std::to_string(i));
        // Cards of the same model share a name, so the index is appended to keep the identifiers
        // distinct.
        EXPECT_EQ(info.identifier, KDR7DeviceIDToString(info.deviceId, false) + " - " + std::to_string(i));
        EXPECT_EQ(info.numVideoInputs, KDR7DeviceGetNumVideoInputs(info.deviceId));
    }
    KDR7DeviceInfo none;
    // Indexes count from 0, which makes the number of cards the first invalid one.
    EXPECT_FALSE(scanner.GetDeviceInfo(sim->NumCards(), none));
    EXPECT_TRUE(scanner.DeviceIDPresent(static_cast<KDR7DeviceID>(0x10538200)));
    EXPECT_FALSE(scanner.DeviceIDPresent(DEVICE_ID_MIVOHDMI));
}

TEST_F(Card2Test, AGapOrAnUnknownBoardStopsTheScan)
{
    ASSERT_GE(sim->NumCards(), 3u) << "the test description has three cards";
    // With a count of -1 the failure lasts until it is cleared. Card index 1 stays closed
    // throughout the scan, and index 2 is not listed although it could be opened.
    sim->FailOpen(1, -1);
    CKDR7DeviceScanner gap(true);
    ASSERT_EQ(gap.GetNumDevices(), 1u) << "card 2 is never reached";
    sim->ClearFailures();

    // A board the SDK does not know is refused when it opens, so it ends the
    // scan like a missing card; the cards before it are listed.
    sim->SetBoardID(1, DEVICE_ID_NOTFOUND);
    CKDR7DeviceScanner unknown(true);
    ASSERT_EQ(unknown.GetNumDevices(), 1u);
    EXPECT_EQ(unknown.GetDeviceInfoList()[0].deviceIndex, 0u);
    sim->ResetAll();

    sim->FailOpen(0, -1);
    CKDR7DeviceScanner empty(true);
    EXPECT_EQ(empty.GetNumDevices(), 0u);
    CKDR7Card c;
    // Opening by index fails for the same reason as the scan and must leave the card object
    // closed.
    EXPECT_FALSE(CKDR7DeviceScanner::GetDeviceAtIndex(0, c));
    EXPECT_FALSE(c.IsOpen());
}

TEST_F(Card2Test, ListComparison)
{
    CKDR7DeviceScanner scanner(true);
    const KDR7DeviceInfoList before = scanner.GetDeviceInfoList();
    KDR7DeviceInfoList added, removed;
    // The return value tells whether anything was added or removed, so equal lists give false.
    EXPECT_FALSE(CKDR7DeviceScanner::CompareDeviceInfoLists(before, before, added, removed));
    EXPECT_TRUE(added.empty() && removed.empty());

    // Three cards become two, with a different serial number at index 1. A changed record counts
    // as both removed and added, so one card is added and two are removed: the old card 1 and the
    // missing card 2.
    KDR7DeviceInfoList after = before;
    after[1].serialNumber ^= 1;  // another card at the same index
    after.pop_back();            // and the last card gone
    KDR7DeviceInfo unknown;
    unknown.deviceId = DEVICE_ID_NOTFOUND;
    KDR7DeviceInfoList grown = before;
    grown.push_back(unknown);
    EXPECT_TRUE(CKDR7DeviceScanner::CompareDeviceInfoLists(before, after, added, removed));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], after[1]);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0], before[1]);
    EXPECT_EQ(removed[1], before[2]);
    EXPECT_FALSE(CKDR7DeviceScanner::CompareDeviceInfoLists(before, grown, added, removed))
        << "a record without a model is never added";

    CKDR7DeviceScanner copy(scanner);
    EXPECT_EQ(copy.GetDeviceInfoList(), before);
    // The first record gets the highest index, so sorting by index must move it to the end.
    copy.GetDeviceInfoList()[0].deviceIndex = 9;
    copy.SortDeviceInfoList();
    EXPECT_EQ(copy.GetDeviceInfoList().back().deviceIndex, 9u);
}

TEST_F(Card2Test, SerialTextsAndLookups)
{
    // A result of 0 means the text is not a legal number. Short texts need a prefix or enough
    // digits: "0x1" and "abc" are accepted, "12" is not. Sixteen digits fill 64 bits, so seventeen
    // are refused.
    struct HexRow {
        const char* text;
        uint64_t value;
    } hex[] = {{"0x1", 1},        {"0X1", 1},  {"12", 0},         {"0x", 0},
               {"0xg", 0},        {"abc", 0xabc}, {"0123456789abcdef", 0x0123456789abcdefull},
               {"0123456789abcdef0", 0}};
    for (const HexRow& r : hex)
        EXPECT_EQ(CKDR7DeviceScanner::IsLegalHexSerialNumber(r.text), r.value) << r.text;
    // A legal serial number has 8 or 9 letters or digits; 7, 10 or a hyphen is refused.
    EXPECT_TRUE(CKDR7DeviceScanner::IsLegalSerialNumber("ABCD1234"));
    EXPECT_TRUE(CKDR7DeviceScanner::IsLegalSerialNumber("ABCD12345"));
    EXPECT_FALSE(CKDR7DeviceScanner::IsLegalSerialNumber("ABCD123"));
    EXPECT_FALSE(CKDR7DeviceScanner::IsLegalSerialNumber("ABCD123456"));
    EXPECT_FALSE(CKDR7DeviceScanner::IsLegalSerialNumber("ABCD-234"));
    // The second argument is the greatest length. Empty text passes, so a caller that needs a
    // number must check for that separately.
    EXPECT_TRUE(CKDR7DeviceScanner::IsLegalDecimalNumber("", 2));
    EXPECT_FALSE(CKDR7DeviceScanner::IsLegalDecimalNumber("123", 2));
    EXPECT_FALSE(CKDR7DeviceScanner::IsLegalDecimalNumber("1a", 2));

    CKDR7Card c;
    // The serial is given in lower case, so the match must ignore case.
    ASSERT_TRUE(CKDR7DeviceScanner::GetFirstDeviceWithSerial("sim00002", c));
    EXPECT_EQ(c.GetIndexNumber(), 2);
    EXPECT_EQ(CKDR7DeviceScanner::GetDeviceRefName(c), "SIM00002");
    ASSERT_TRUE(CKDR7DeviceScanner::GetDeviceWithSerial(c.GetSerialNumber(), c));
    EXPECT_EQ(c.GetIndexNumber(), 2);
    // The card object is still open from the lookup before. A failed lookup has to close it, so
    // that the caller does not go on using the earlier card.
    EXPECT_FALSE(CKDR7DeviceScanner::GetFirstDeviceWithSerial("nosuch", c));
    EXPECT_FALSE(c.IsOpen());

    const std::string model = KDR7DeviceIDToString(static_cast<KDR7DeviceID>(0x10538200), false);
    std::string lowered = model;
    for (char& ch : lowered)
        ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    // All three cards are the same model, so a lookup by name or by ID yields the lowest index.
    ASSERT_TRUE(CKDR7DeviceScanner::GetFirstDeviceWithName(lowered, c));
    EXPECT_EQ(c.GetIndexNumber(), 0);
    EXPECT_FALSE(CKDR7DeviceScanner::GetFirstDeviceWithName("two words", c));
    ASSERT_TRUE(CKDR7DeviceScanner::GetFirstDeviceWithID(static_cast<KDR7DeviceID>(0x10538200), c));
    EXPECT_EQ(c.GetIndexNumber(), 0);
    EXPECT_FALSE(CKDR7DeviceScanner::GetFirstDeviceFromArgument("list", c));
    EXPECT_FALSE(c.IsOpen());

    std::ostringstream os;
    CKDR7DeviceScanner::PrintDeviceList(os, CKDR7DeviceScanner(true).GetDeviceInfoList());
    EXPECT_NE(os.str().find("3 available devices:"), std::string::npos) << os.str();
    // The number is the serial text with its first character in the lowest byte: read from the
    // right, 53 49 4D is "SIM", followed by four 30s for the zeros and 31 for the 1.
    EXPECT_NE(os.str().find("SIM00001 | 31303030304D4953"), std::string::npos) << os.str();
}

TEST_F(Card2Test, OpeningByLocalSpecification)
{
    // The first argument is 0 in all three cases, yet the card opened is the one the specification
    // names, by index here and by serial number below.
    CKDR7Card byIndex(0, "kdr7local://2");
    ASSERT_TRUE(byIndex.IsOpen());
    EXPECT_EQ(byIndex.GetIndexNumber(), 2);
    CKDR7Card bySerial(0, "kdr7local://SIM00001");
    ASSERT_TRUE(bySerial.IsOpen());
    EXPECT_EQ(bySerial.GetIndexNumber(), 1);
    // The text has the form of a serial number but belongs to no card. The object must stay closed
    // instead of falling back to card 0.
    CKDR7Card missing(0, "kdr7local://ZZZZ9999");
    EXPECT_FALSE(missing.IsOpen());
}

}  // namespace
