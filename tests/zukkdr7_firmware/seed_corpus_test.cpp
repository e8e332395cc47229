// Seed corpora of the firmware fuzz entry points, generated here: valid
// bitfile headers and MCS packages. The committed seeds must equal what this
// generator makes; ZUK_FIRMWARE_WRITE_SEEDS=1 writes them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "firmwarefiles.h"

namespace {

using Seeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// One spec is changed from seed to seed, so a field set for one carries over to the next: the 64
// program bytes hold for the first three seeds, and userAccess must be set back to 0 for the
// third. Reordering the blocks changes the seeds.
Seeds BitfileSeeds()
{
    Seeds seeds;
    fwtest::BitfileSpec s;
    s.programBytes = 64;
    seeds.push_back({"plain", fwtest::MakeBitfile(s)});
    s.design = fwtest::DynamicDesign("mivo5", 0x01020101, "PARTIAL");
    s.userAccess = 0x01020101;
    seeds.push_back({"partial", fwtest::MakeBitfile(s)});
    s.design = "mivo5;UserID=0x01020001;CLEAR=TRUE;TANDEM=TRUE;COMPRESS=TRUE";
    s.userAccess = 0;
    s.zeroTerminate = false;
    seeds.push_back({"clear_unterminated", fwtest::MakeBitfile(s)});
    fwtest::BitfileSpec installed;  // the flash form: 256 bytes, erased after the header
    installed.design = "top;UserID=0x01050100;";
    installed.programBytes = 0x00800000;
    // Built with 169 program bytes, so that no 8 MiB file is made just to keep its first 256
    // bytes. The resize then fixes the length, filling with 0xFF if the result is shorter.
    std::vector<uint8_t> head = fwtest::MakeBitfile([&] {
        fwtest::BitfileSpec t = installed;
        t.programBytes = 169;
        return t;
    }());
    head.resize(256, 0xFF);
    // The four bytes behind the tag are the program length, high byte first. 00 80 00 00 restores
    // the 0x00800000 of the spec in place of the 169 used for building.
    head[fwtest::ProgramTagOffset(installed) + 1] = 0x00;
    head[fwtest::ProgramTagOffset(installed) + 2] = 0x80;
    head[fwtest::ProgramTagOffset(installed) + 3] = 0x00;
    head[fwtest::ProgramTagOffset(installed) + 4] = 0x00;
    seeds.push_back({"installed_header", head});
    return seeds;
}

Seeds McsSeeds()
{
    Seeds seeds;
    fwtest::BitfileSpec s;
    s.programBytes = 40;
    std::vector<std::string> lines = {"PACKAGE_NUMBER 3 DATE 2021/03/04"};
    fwtest::AppendPartition(lines, 0, fwtest::MakeBitfile(s));
    // Eight bytes fit before the segment ends at 0x02010000 and the other 16 go into 0x0201, so
    // the seed contains a partition that continues across segments.
    fwtest::AppendPartition(lines, 0x0200FFF8, std::vector<uint8_t>(24, 0xA5));
    fwtest::AppendPartition(lines, 0x03000000, std::vector<uint8_t>(20, 0x3C));
    fwtest::AppendRecord(lines, 0x01, 0, nullptr, 0);
    const std::string text = fwtest::JoinLines(lines);
    seeds.push_back({"package", std::vector<uint8_t>(text.begin(), text.end())});
    const std::string small = ":02000004000AF0\n:0400100001020304E2\n:00000001FF\n";
    seeds.push_back({"small", std::vector<uint8_t>(small.begin(), small.end())});
    return seeds;
}

// Compares by default and writes only if the variable is exactly "1"; in that mode nothing is
// checked, so a second run without it has to confirm the result. Files in the directory that the
// generator does not make go unnoticed.
void CheckOrWrite(const std::string& target, const Seeds& seeds)
{
    const std::string dir = std::string(ZUK_FIRMWARE_CORPUS_DIR) + "/" + target;
    const char* write = std::getenv("ZUK_FIRMWARE_WRITE_SEEDS");
    for (const auto& seed : seeds) {
        const std::string path = dir + "/" + seed.first;
        SCOPED_TRACE(path);
        if (write && std::string(write) == "1") {
            std::filesystem::create_directories(dir);
            // Binary mode keeps the newlines of the MCS text as they are, and truncation stops an
            // older, longer seed from leaving its tail behind.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(seed.second.data()), std::streamsize(seed.second.size()));
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        // A missing file ends the function here, so the seeds after it are not compared in that
        // run.
        ASSERT_TRUE(in.is_open());
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::vector<uint8_t> committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(committed, seed.second);
    }
}

TEST(FirmwareSeedCorpus, BitfileSeedsAreGenerated) { CheckOrWrite("zukkdr7_firmware_fuzz_bitfile", BitfileSeeds()); }

TEST(FirmwareSeedCorpus, McsSeedsAreGenerated) { CheckOrWrite("zukkdr7_firmware_fuzz_mcs", McsSeeds()); }

}  // namespace
