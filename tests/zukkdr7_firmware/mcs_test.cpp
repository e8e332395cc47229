// MCS firmware packages: partitions across extended-address records, record
// checks, the line limit, package information and writing a new package.
#include <gtest/gtest.h>

#include <cstring>

#include "firmwarefiles.h"
#include "kdr7mcsfile.h"

namespace {

using fwtest::AppendPartition;
using fwtest::AppendRecord;

// Byte i is seed + 7*i modulo 256, so Bytes(48, 3) begins 3, 10, 17. Since 7 is odd, the pattern
// repeats only after 256 bytes, and a dropped, doubled or swapped chunk of a shorter partition
// shows up in a comparison.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed)
{
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(seed + i * 7);
    return b;
}

// A package: information line, the bitfile at 0, a partition at 0x0200FFF0
// that continues into segment 0x0201, one at 0x03000000, end of file.
struct Package {
    Package()
    {
        bitfile = fwtest::MakeBitfile(fwtest::BitfileSpec());
        // Placed at 0x0200FFF0, the 48 bytes leave 16 before the segment ends at 0x02010000, so
        // the other 32 need a second extended-address record. A shorter block would no longer test
        // the continuation.
        soc1 = Bytes(48, 3);
        soc2 = Bytes(40, 9);
        lines.push_back("PACKAGE_NUMBER 12 DATE 2021/03/04");
        AppendPartition(lines, 0, bitfile);
        AppendPartition(lines, 0x0200FFF0, soc1);
        AppendPartition(lines, 0x03000000, soc2);
        AppendRecord(lines, 0x01, 0, nullptr, 0);
    }
    std::string Write(const fwtest::TempDir& dir, const std::string& name = "package.mcs") const
    {
        return dir.Write(name, fwtest::JoinLines(lines));
    }
    std::vector<uint8_t> bitfile, soc1, soc2;
    std::vector<std::string> lines;
};

TEST(McsFile, PartitionsContinueAcrossSegmentsAndStopAtJumps)
{
    fwtest::TempDir dir;
    Package package;
    CKDR7MCSfile mcs;
    ASSERT_TRUE(mcs.Open(package.Write(dir))) << mcs.GetLastError();

    EXPECT_EQ(mcs.GetBitfileDesignString(), "sabrel_88");
    EXPECT_EQ(mcs.GetBitfileDateString(), "2019/09/24");
    EXPECT_EQ(mcs.GetBitfileTimeString(), "13:28:51");
    EXPECT_EQ(mcs.GetBitfilePartNameString(), "7k160tffg676");
    EXPECT_EQ(mcs.GetMCSPackageVersionString(), "PACKAGE_NUMBER 12");
    EXPECT_EQ(mcs.GetMCSPackageDateString(), "2021/03/04");

    std::vector<uint8_t> bytes;
    // Starts at a value that no check expects, so the later comparison with 0 proves that
    // GetPartition stored the start offset.
    uint16_t first = 0xFFFF;
    EXPECT_EQ(mcs.GetPartition(bytes, 0, first, false), package.bitfile.size());
    EXPECT_EQ(bytes, package.bitfile);
    EXPECT_EQ(first, 0u);

    bytes.clear();
    // The argument is the upper half of the address 0x0200FFF0, and the lower half comes back in
    // first. The returned count covers both segments, because 0x0201 directly follows 0x0200.
    EXPECT_EQ(mcs.GetPartition(bytes, 0x0200, first, false), 48u);
    EXPECT_EQ(bytes, package.soc1);  // 16 bytes in 0x0200, 32 in 0x0201
    EXPECT_EQ(first, 0xFFF0u);
    IntelRecordInfo record;
    // The record that ended the partition stays current. Here it is the jump to 0x0300, and its
    // address member holds the extended address taken from the record's data. The next call
    // depends on this position.
    ASSERT_TRUE(mcs.GetCurrentParsedRecord(record));
    EXPECT_EQ(record.recordType, IRT_ELAR);
    EXPECT_EQ(record.address, 0x0300u);

    bytes.clear();
    // With true as the last argument the 0 does not select the bitfile at address 0. Reading goes
    // on from the current record, so this call must directly follow the one that stopped at
    // 0x0300.
    EXPECT_EQ(mcs.GetPartition(bytes, 0, first, true), 40u);
    EXPECT_EQ(bytes, package.soc2);
    ASSERT_TRUE(mcs.GetCurrentParsedRecord(record));
    EXPECT_EQ(record.recordType, IRT_EOF);
    bytes.clear();
    EXPECT_EQ(mcs.GetPartition(bytes, 0, first, true), 0u);  // nothing follows
    EXPECT_EQ(mcs.GetPartition(bytes, 0x0400, first, false), 0u);
}

// Both files hold the same record and differ only in the case of the hex digits. Each opens, so
// the record check takes either case, but the search matches the upper-case text alone. The second
// Open also has to drop the first file's lines, or the search would still succeed.
TEST(McsFile, ExtendedAddressSearchIsExact)
{
    fwtest::TempDir dir;
    CKDR7MCSfile mcs;
    ASSERT_TRUE(mcs.Open(dir.Write("upper.mcs", ":02000004000AF0\n:00000001FF\n")));
    EXPECT_TRUE(mcs.FindExtendedLinearAddressRecord(0x000A));
    ASSERT_TRUE(mcs.Open(dir.Write("lower.mcs", ":02000004000af0\n:00000001FF\n")));
    EXPECT_FALSE(mcs.FindExtendedLinearAddressRecord(0x000A));
}

TEST(McsFile, MalformedRecordsAreRefusedWithLine)
{
    // Each case breaks one rule. In the checksum row the bytes add up to 0x10 + 0x78 = 0x88, so
    // the last byte has to be 0x100 - 0x88 = 0x78. The rows for type and address size carry
    // correct checksums (0x09 + 0xF7 = 0x100), so that they reach the later checks. Columns count
    // from 1 with the colon as column 1, which puts the G at 12.
    struct Case {
        const char* name;
        std::string second;  // the package's second line
        std::string message;
    } cases[] = {
        {"checksum", ":10000000000102030405060708090A0B0C0D0E0F79",
         "Malformed MCS record at line 2: checksum 0x79 should be 0x78"},
        {"no colon", "10000000000102030405060708090A0B0C0D0E0F78",
         "Malformed MCS record at line 2: record does not start with ':'"},
        {"count mismatch", ":1000000000010203040506070809",
         "Malformed MCS record at line 2: byte count 16 does not match the record's 29 characters"},
        {"not hex", ":0200000400G0F0", "Malformed MCS record at line 2: non-hexadecimal character at column 12"},
        {"short", ":0000", "Malformed MCS record at line 2: record of 5 characters is too short"},
        {"bad type", ":00000009F7", "Malformed MCS record at line 2: unknown record type 0x09"},
        {"address record size", ":0100000400FB",
         "Malformed MCS record at line 2: extended linear address record with 1 data bytes"},
    };
    fwtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKDR7MCSfile mcs;
        EXPECT_FALSE(mcs.Open(dir.Write("bad.mcs", "PACKAGE_NUMBER 1 DATE 2020/01/01\n" + c.second + "\n")));
        EXPECT_EQ(mcs.GetLastError(), c.message);
        EXPECT_TRUE(mcs.Lines().empty());
    }
}

TEST(McsFile, LineLimitRefusesInsteadOfCutting)
{
    fwtest::TempDir dir;
    CKDR7MCSfile mcs;
    // Newlines alone make kMaxLines empty lines, which Open accepts without treating them as
    // malformed records. One more newline is the smallest file over the limit.
    const std::string atLimit(CKDR7MCSfile::kMaxLines, '\n');
    ASSERT_TRUE(mcs.Open(dir.Write("limit.mcs", atLimit)));
    EXPECT_EQ(mcs.Lines().size(), size_t(CKDR7MCSfile::kMaxLines));
    EXPECT_FALSE(mcs.Open(dir.Write("over.mcs", atLimit + "\n")));
    EXPECT_EQ(mcs.GetLastError(), "MCS package has more than 2000000 lines; refused");
}

TEST(McsFile, FullReadKeepsAFixedTable)
{
    fwtest::TempDir dir;
    std::vector<std::string> lines = {"PACKAGE_NUMBER 3 DATE 2020/05/06"};
    // Bytes(2, 0) is 0x00, 0x07, so this record selects segment 0x0007. The search for 0x0200 at
    // the end therefore passes a real address record and the empty entries without a match.
    AppendRecord(lines, 0x04, 0, Bytes(2, 0).data(), 2);
    AppendRecord(lines, 0x00, 0, Bytes(16, 7).data(), 16);
    lines.push_back(":00000001FF");
    CKDR7MCSfile mcs;
    ASSERT_TRUE(mcs.Open(dir.Write("small.mcs", fwtest::JoinLines(lines))));
    // After a successful Open the table has kMaxLines entries however short the file is, with
    // empty strings behind the four real lines. Its size therefore says nothing about the file's
    // length, unlike after a refused Open, where it is 0.
    ASSERT_EQ(mcs.Lines().size(), size_t(CKDR7MCSfile::kMaxLines));
    EXPECT_EQ(mcs.Lines()[3], ":00000001FF");
    EXPECT_EQ(mcs.Lines()[4], "");
    EXPECT_EQ(mcs.Lines().back(), "");
    EXPECT_FALSE(mcs.FindExtendedLinearAddressRecord(0x0200));
}

TEST(McsFile, HeaderInfoReadsFiftyLines)
{
    fwtest::TempDir dir;
    std::vector<std::string> lines = {"DATE 2020/05/06"};
    for (int i = 0; i < 9; ++i)
        AppendRecord(lines, 0x00, uint16_t(16 * i), Bytes(16, uint8_t(i)).data(), 16);
    CKDR7MCSfile mcs;
    ASSERT_TRUE(mcs.GetMCSHeaderInfo(dir.Write("ten.mcs", fwtest::JoinLines(lines))));
    // The file has ten lines, one of information and nine of data, and no end record. The header
    // read still gives 51 entries and puts an end-of-file record right behind the last line read,
    // at index 10.
    ASSERT_EQ(mcs.Lines().size(), 51u);
    EXPECT_EQ(mcs.Lines()[10], ":00000001FF");
    // The information line has no PACKAGE_NUMBER, so the version is empty while the date is still
    // found: the two are taken from the line independently.
    EXPECT_EQ(mcs.GetMCSPackageVersionString(), "");
    EXPECT_EQ(mcs.GetMCSPackageDateString(), "2020/05/06");
    EXPECT_FALSE(mcs.GetMCSHeaderInfo(dir.path + "/missing.mcs"));
}

// Collects what InsertBitFile writes.
class CapturingMCS : public CKDR7MCSfile {
   public:
    // InsertBitFile passes its output here line by line, so the test can check exact positions
    // without a file. The result 0 lets the run go on to success.
    int IRecordOutput(const std::string& line) override
    {
        out.push_back(line);
        return 0;
    }
    std::vector<std::string> out;
};

TEST(McsFile, InsertBitFileWritesRecordsAndWrapsTheAddress)
{
    fwtest::TempDir dir;
    Package package;
    const std::string packagePath = package.Write(dir);
    fwtest::BitfileSpec spec;
    spec.programBytes = 70000 - 87;  // 70,000-byte file: crosses one 64 KiB boundary
    const std::vector<uint8_t> bitfile = fwtest::MakeBitfile(spec);
    ASSERT_EQ(bitfile.size(), 70000u);
    const std::string bitfilePath = dir.Write("new.bit", bitfile);

    CapturingMCS mcs;
    ASSERT_TRUE(mcs.InsertBitFile(bitfilePath, packagePath, "note")) << mcs.GetLastError();
    const std::vector<std::string>& out = mcs.out;
    // Guards the fixed indexes below, the highest of which is 4377.
    ASSERT_GT(out.size(), 4380u);
    EXPECT_EQ(out[0], ":020000040000FA");
    EXPECT_EQ(out[1].substr(0, 9), ":10000000");
    // Index 0 is the address record for segment 0 and indexes 1 to 4096 are its data. The other
    // 70,000 - 65,536 = 4464 bytes make 279 records from index 4098 on, so the stamp's address
    // record lands at 4098 + 279 = 4377.
    EXPECT_EQ(out[4097], ":020000040001F9");  // 4096 records of 16 bytes fill segment 0
    EXPECT_EQ(out[4098].substr(0, 9), ":10000000");
    // 70,000 = 4375 records of 16 bytes; then the stamp at segment 0x01F4.
    EXPECT_EQ(out[4377], ":0200000401F405");
    // The stamp holds times and the caller's note, so its number of records is not fixed and the
    // kept partitions must be searched for. The bound turns a missing record into a failed
    // assertion.
    size_t tail = 0;
    while (tail < out.size() && out[tail] != ":020000040200F8")
        ++tail;
    ASSERT_LT(tail, out.size());
    EXPECT_EQ(out.back(), ":00000001FF");

    // The written package reads back: the bitfile whole, the stamp, the SOC data.
    const std::string written = dir.Write("written.mcs", fwtest::JoinLines(out));
    CKDR7MCSfile check;
    ASSERT_TRUE(check.Open(written)) << check.GetLastError();
    std::vector<uint8_t> bytes;
    uint16_t first = 0;
    EXPECT_EQ(check.GetPartition(bytes, 0, first, false), 70000u);
    EXPECT_EQ(bytes, bitfile);
    bytes.clear();
    ASSERT_GT(check.GetPartition(bytes, 0x01F4, first, false), 0u);
    const std::string stamp(bytes.begin(), bytes.end());
    EXPECT_EQ(stamp.rfind("Generation Time: ", 0), 0u);
    EXPECT_NE(stamp.find("\tOriginal MCS Time: "), std::string::npos);
    EXPECT_EQ(stamp.substr(stamp.size() - 4), "note");
    bytes.clear();
    EXPECT_EQ(check.GetPartition(bytes, 0x0200, first, false), 48u);
    EXPECT_EQ(bytes, package.soc1);
}

TEST(McsFile, InsertBitFileFailures)
{
    fwtest::TempDir dir;
    const std::string bitfilePath = dir.Write("new.bit", fwtest::MakeBitfile(fwtest::BitfileSpec()));
    CapturingMCS mcs;
    EXPECT_FALSE(mcs.InsertBitFile(bitfilePath, dir.path + "/none.mcs", ""));
    EXPECT_EQ(mcs.GetLastError(), "CKDR7MCSfile::InsertBitFile: mcsFile '" + dir.path + "/none.mcs' not found");
    // A package without partitions to keep: nothing is written.
    const std::string bare = dir.Write("bare.mcs", ":00000001FF\n");
    EXPECT_FALSE(mcs.InsertBitFile(bitfilePath, bare, ""));
    EXPECT_EQ(mcs.GetLastError(), "FindExtendedLinearAddressRecord failed");
    EXPECT_TRUE(mcs.out.empty());
    Package package;
    EXPECT_FALSE(mcs.InsertBitFile(dir.path + "/none.bit", package.Write(dir), ""));
    EXPECT_EQ(mcs.GetLastError(), "CKDR7MCSfile::InsertBitFile: Bitfile '" + dir.path + "/none.bit' not found");
    EXPECT_TRUE(mcs.out.empty());
}

TEST(McsFile, IntelHexRecordChecksum)
{
    // The record bytes 02, 00, 00, 04, 00 and 0A add up to 0x10, and the checksum is the two's
    // complement, 0xF0. The end record sums to 0x01, which gives 0xFF, and takes a null pointer
    // because its length is 0.
    const uint8_t upper[2] = {0x00, 0x0A};
    EXPECT_EQ(KDR7IntelHexRecord(0x04, 0, upper, 2), ":02000004000AF0");
    EXPECT_EQ(KDR7IntelHexRecord(0x01, 0, nullptr, 0), ":00000001FF");
}

TEST(McsFile, LastErrorAppendsAndSurvivesClose)
{
    CKDR7MCSfile mcs;
    // Appending to an empty error adds no leading newline. Close keeps the text, so a caller can
    // still read why something failed after closing; passing false replaces it.
    mcs.SetLastError("first", true);
    mcs.SetLastError("second", true);
    EXPECT_EQ(mcs.GetLastError(), "first\nsecond");
    mcs.Close();
    EXPECT_EQ(mcs.GetLastError(), "first\nsecond");
    mcs.SetLastError("third", false);
    EXPECT_EQ(mcs.GetLastError(), "third");
}

}  // namespace
