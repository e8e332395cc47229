// Bitfile catalogue: what is accepted, which entry a request selects, and the
// bitstream cache.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "firmwarefiles.h"
#include "kdr7bitfilemanager.h"
#include "system/zukdebugcapture.h"

namespace {

using fwtest::DynamicDesign;

class BitfileManagerTest : public ::testing::Test {
   protected:
    // A dynamic bitfile of design 1 (Mivo 5 family) written to the temp dir.
    std::string Add(const std::string& name, uint32_t userID, const std::string& kind, uint8_t fill = 0x11)
    {
        fwtest::BitfileSpec s;
        s.design = DynamicDesign("mivo5", userID, kind);
        s.fill = fill;
        return dir.Write(name, fwtest::MakeBitfile(s));
    }
    // The first program byte the selected bitstream carries (its fill).
    int Select(uint32_t d, uint32_t dv, uint32_t b, uint32_t bv, uint32_t flags)
    {
        KDR7Buffer out;
        if (!manager.GetBitStream(out, d, dv, b, bv, flags))
            return -1;
        return static_cast<const uint8_t*>(out.GetHostPointer())[0];
    }
    fwtest::TempDir dir;
    CKDR7BitfileManager manager;
};

TEST_F(BitfileManagerTest, SelectionExactNewestEarliestAndMask)
{
    ASSERT_TRUE(manager.AddFile(Add("v3.bit", 0x01020503, "PARTIAL", 0x33)));
    ASSERT_TRUE(manager.AddFile(Add("v5.bit", 0x01020505, "PARTIAL", 0x55)));
    ASSERT_TRUE(manager.AddFile(Add("v5b.bit", 0x01020505, "PARTIAL", 0x5B)));
    ASSERT_TRUE(manager.AddFile(Add("clear.bit", 0x01020007, "CLEAR", 0xCC)));
    ASSERT_EQ(manager.GetNumBitfiles(), 4u);

    struct Case {
        uint32_t version, flags;
        int fill;
    } cases[] = {
        {0xFF, KDR7_BITFILE_FLAG_PARTIAL, 0x55},  // newest; the earlier of two equal versions
        {3, KDR7_BITFILE_FLAG_PARTIAL, 0x33},     // exact
        {4, KDR7_BITFILE_FLAG_PARTIAL, -1},       // no such version and not "newest"
        {5, KDR7_BITFILE_FLAG_CLEAR, -1},         // mask excludes partials
        {3, KDR7_BITFILE_FLAG_PARTIAL | KDR7_BITFILE_FLAG_CLEAR, 0x33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(Select(1, 2, 5, c.version, c.flags), c.fill);
    }
    EXPECT_EQ(Select(1, 2, 0, 0xFF, KDR7_BITFILE_FLAG_CLEAR), 0xCC);
    EXPECT_EQ(Select(1, 3, 5, 0xFF, KDR7_BITFILE_FLAG_PARTIAL), -1);  // other design version
}

TEST_F(BitfileManagerTest, FlagsFollowTheFirstMatchingKind)
{
    ASSERT_TRUE(manager.AddFile(dir.Write("tp.bit", fwtest::MakeBitfile([] {
        fwtest::BitfileSpec s;
        s.design = "mivo5;UserID=0x01020304;TANDEM=TRUE;PARTIAL=TRUE";
        return s;
    }()))));
    ASSERT_TRUE(manager.AddFile(Add("cp.bit", 0x01020305, "PARTIAL=TRUE;CLEAR")));
    const KDR7BitfileInfoList& list = manager.GetBitfileInfoList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].bitfileFlags, uint32_t(KDR7_BITFILE_FLAG_TANDEM));
    EXPECT_EQ(list[1].bitfileFlags, uint32_t(KDR7_BITFILE_FLAG_CLEAR));
    EXPECT_EQ(list[0].designName, "mivo5");
    EXPECT_EQ(uint32_t(list[0].deviceID), 0x10798403u);  // design 1, bitfile 3
    EXPECT_EQ(Select(1, 2, 3, 4, KDR7_BITFILE_FLAG_PARTIAL), -1);
}

TEST_F(BitfileManagerTest, RefusedFiles)
{
    ZUKDebugCapture capture;
    struct Case {
        const char* name;
        std::string design;
        std::string message;
    } cases[] = {
        {"d0.bit", DynamicDesign("mivo5", 0x00020304, "PARTIAL"), "Invalid design ID 0x00000000"},
        {"dff.bit", DynamicDesign("mivo5", 0xFF020304, "PARTIAL"), "Invalid design ID 0x000000FF"},
        {"dvff.bit", DynamicDesign("mivo5", 0x01FF0304, "PARTIAL"), "Invalid design version 0x000000FF"},
        {"bff.bit", DynamicDesign("mivo5", 0x0102FF04, "PARTIAL"), "Invalid bitfile ID 0x000000FF"},
        {"bvff.bit", DynamicDesign("mivo5", 0x010203FF, "PARTIAL"), "Invalid bitfile version 0x000000FF"},
        {"noflag.bit", "mivo5;UserID=0x01020304;COMPRESS=TRUE", "No flags set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fwtest::BitfileSpec s;
        s.design = c.design;
        const std::string path = dir.Write(c.name, fwtest::MakeBitfile(s));
        EXPECT_FALSE(manager.AddFile(path));
        EXPECT_TRUE(capture.Contains("AddFile: " + c.message + " for bitfile '" + path + "'"));
    }
    EXPECT_TRUE(manager.AddFile(Add("bv254.bit", 0x010203FE, "PARTIAL")));  // 254 is a version
    EXPECT_FALSE(manager.AddFile(dir.path + "/none.bit"));
    EXPECT_TRUE(capture.Contains("AddFile: Bitfile path '" + dir.path + "/none.bit' not found"));
    EXPECT_EQ(manager.GetNumBitfiles(), 1u);
}

TEST_F(BitfileManagerTest, DirectoriesAndTheCache)
{
    ZUKDebugCapture capture;
    const std::string sub = dir.path + "/bits";
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    auto write = [&](const std::string& name, uint32_t user) {
        fwtest::BitfileSpec s;
        s.design = DynamicDesign("mivo5", user, "PARTIAL");
        const std::vector<uint8_t> b = fwtest::MakeBitfile(s);
        std::FILE* f = std::fopen((sub + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    };
    write("b.bit", 0x01020102);
    write("a.BIT", 0x01020101);
    write(".c.bit", 0x01020103);
    write("d.txt", 0x01020104);
    ASSERT_TRUE(manager.AddDirectory(sub));
    ASSERT_EQ(manager.GetNumBitfiles(), 2u);
    EXPECT_EQ(manager.GetBitfileInfoList()[0].bitfilePath, sub + "/a.BIT");
    EXPECT_EQ(manager.GetBitfileInfoList()[1].bitfilePath, sub + "/b.bit");
    EXPECT_TRUE(capture.Contains("AddDirectory: 2 bitfile(s) added from directory '" + sub + "'"));

    // Adding the same file twice gives two entries.
    ASSERT_TRUE(manager.AddFile(sub + "/a.BIT"));
    EXPECT_EQ(manager.GetNumBitfiles(), 3u);

    // The bitstream is read once; later requests use the cache even when the
    // file is gone.
    KDR7Buffer first;
    ASSERT_TRUE(manager.GetBitStream(first, 1, 2, 1, 1, KDR7_BITFILE_FLAG_PARTIAL));
    EXPECT_EQ(first.GetByteCount(), 1200u);
    ASSERT_EQ(std::remove((sub + "/a.BIT").c_str()), 0);
    KDR7Buffer second;
    EXPECT_TRUE(manager.GetBitStream(second, 1, 2, 1, 1, KDR7_BITFILE_FLAG_PARTIAL));
    EXPECT_TRUE(second.IsContentEqual(first));
    EXPECT_THROW(manager.ReadBitstream(7), std::out_of_range);

    EXPECT_FALSE(manager.AddDirectory(dir.path + "/nothing"));
    capture.Clear();
    manager.Clear();
    EXPECT_TRUE(capture.Contains("Clear: 3 bitfile(s), 1 cached bitstream(s) cleared"));
    capture.Clear();
    manager.Clear();
    EXPECT_FALSE(capture.Contains("cleared"));
    EXPECT_EQ(manager.GetNumBitfiles(), 0u);
}

}  // namespace
