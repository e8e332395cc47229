#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "system/zukfileio.h"

namespace {

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/zukfileioXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    void Touch(const std::string& name, const std::string& content = "")
    {
        std::ofstream(dir_ + "/" + name) << content;
    }
    std::string dir_;
};

}  // namespace

TEST_F(TempDir, OpenModesAndHandleErrors)
{
    ZUKFileIO f;
    const std::string path = dir_ + "/a.bin";
    EXPECT_EQ(f.Open(path, 0), ZUK_STATUS_BAD_PARAM);
    EXPECT_EQ(f.Open("", ZUK_FILE_WRITE), ZUK_STATUS_FAIL);
    EXPECT_EQ(f.Tell(), 0);
    EXPECT_EQ(f.Close(), ZUK_STATUS_FAIL);
    EXPECT_EQ(f.Sync(), ZUK_STATUS_FAIL);
    EXPECT_EQ(f.Seek(0, ZUK_FILE_SEEK_SET), ZUK_STATUS_FAIL);

    ASSERT_EQ(f.Open(path, ZUK_FILE_WRITE | ZUK_FILE_TRUNCATE), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(f.Open(dir_ + "/other", ZUK_FILE_WRITE), ZUK_STATUS_FAIL);  // keeps the first
    EXPECT_EQ(f.Write(std::string("hello")), 5u);
    EXPECT_EQ(f.Seek(0, static_cast<ZUKFileSetFlag>(3)), ZUK_STATUS_BAD_PARAM);
    // Sync flushes the stream's own buffer: another reader sees the bytes.
    ASSERT_EQ(f.Sync(), ZUK_STATUS_SUCCESS);
    {
        std::ifstream in(path);
        std::string s;
        in >> s;
        EXPECT_EQ(s, "hello");
    }
    int64_t ctime = 0, mtime = 0, size = 0;
    std::string where;
    ASSERT_EQ(f.FileInfo(ctime, mtime, size, where), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(size, 5);
    EXPECT_GT(mtime, 0);
    char* real = realpath(path.c_str(), nullptr);
    EXPECT_EQ(where, real);
    free(real);
    EXPECT_EQ(f.Close(), ZUK_STATUS_SUCCESS);
    EXPECT_FALSE(f.IsOpen());

    // Append-and-read keeps the content; adding CREATE truncates instead.
    ASSERT_EQ(f.Open(path, ZUK_FILE_READWRITE | ZUK_FILE_APPEND), ZUK_STATUS_SUCCESS);
    f.Write(std::string(" world"));
    f.Seek(0, ZUK_FILE_SEEK_SET);
    std::string all;
    EXPECT_EQ(f.Read(all, 100), 11u);
    EXPECT_EQ(all, "hello world");
    f.Close();
    ASSERT_EQ(f.Open(path, ZUK_FILE_READWRITE | ZUK_FILE_APPEND | ZUK_FILE_CREATE), ZUK_STATUS_SUCCESS);
    f.Seek(0, ZUK_FILE_SEEK_END);
    EXPECT_EQ(f.Tell(), 0);
    f.Close();

    EXPECT_EQ(f.Open(dir_ + "/missing/x", ZUK_FILE_READ), ZUK_STATUS_FAIL);
    EXPECT_FALSE(f.IsOpen());
}

TEST_F(TempDir, ReadAndTruncate)
{
    Touch("r.txt", "0123456789");
    ZUKFileIO f;
    ASSERT_EQ(f.Open(dir_ + "/r.txt", ZUK_FILE_READ), ZUK_STATUS_SUCCESS);
    uint8_t buf[4];
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(buf[3], '3');
    EXPECT_EQ(f.Tell(), 4);
    EXPECT_EQ(f.Seek(-2, ZUK_FILE_SEEK_END), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(f.Read(buf, 4), 2u);
    EXPECT_EQ(f.Read(buf, 4), 0u);
    f.Close();
    ASSERT_EQ(f.Open(dir_ + "/r.txt", ZUK_FILE_READWRITE | ZUK_FILE_APPEND), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(f.Truncate(3), ZUK_STATUS_SUCCESS);
    int64_t c, m, size;
    f.FileInfo(c, m, size);
    EXPECT_EQ(size, 3);
}

TEST_F(TempDir, DirectoryListingFilters)
{
    Touch("b.WAV");
    Touch("A.wav");
    Touch(".hidden.wav");
    Touch("c.txt");
    mkdir((dir_ + "/sub.wav").c_str(), 0700);
    std::vector<std::string> out{"kept"};
    ASSERT_EQ(ZUKFileIO::ReadDirectory(dir_, "*.wav", out), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", dir_ + "/A.wav", dir_ + "/b.WAV", dir_ + "/sub.wav"}));

    out.clear();
    ASSERT_EQ(ZUKFileIO::ReadDirectory(dir_, ".*", out), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(out.size(), 3u);  // ".", ".." and the hidden file: named explicitly

    out.clear();
    EXPECT_EQ(ZUKFileIO::ReadDirectory(dir_, "", out), ZUK_STATUS_FAIL);
    EXPECT_EQ(ZUKFileIO::ReadDirectory("", "*", out), ZUK_STATUS_FAIL);
    EXPECT_EQ(ZUKFileIO::ReadDirectory(dir_ + "/nope", "*", out), ZUK_STATUS_FAIL);
    EXPECT_TRUE(out.empty());

    // Backslashes are turned into slashes for the lookup but kept in results.
    std::string backslashed = dir_;
    backslashed.replace(backslashed.rfind('/'), 1, "\\");
    ASSERT_EQ(ZUKFileIO::ReadDirectory(backslashed, "c.TXT", out), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(out, (std::vector<std::string>{backslashed + "/c.txt"}));

    EXPECT_EQ(ZUKFileIO::DoesDirectoryContain(dir_, "*.txt"), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(ZUKFileIO::DoesDirectoryContain(dir_, "*.bit"), ZUK_STATUS_FAIL);
    EXPECT_EQ(ZUKFileIO::IsDirectoryEmpty(dir_), ZUK_STATUS_FAIL);
}

TEST_F(TempDir, EmptinessCountsEveryEntry)
{
    EXPECT_EQ(ZUKFileIO::IsDirectoryEmpty(dir_), ZUK_STATUS_SUCCESS);
    Touch("only.txt");
    EXPECT_EQ(ZUKFileIO::IsDirectoryEmpty(dir_), ZUK_STATUS_FAIL);  // one file is not empty
    ASSERT_EQ(ZUKFileIO::Delete(dir_ + "/only.txt"), ZUK_STATUS_SUCCESS);
    Touch(".dotfile");
    EXPECT_EQ(ZUKFileIO::IsDirectoryEmpty(dir_), ZUK_STATUS_FAIL);
}

TEST_F(TempDir, PathHelpers)
{
    std::string out = "x";
    EXPECT_EQ(ZUKFileIO::GetFileName("/a/b.txt", out), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(out, "b.txt");
    EXPECT_EQ(ZUKFileIO::GetFileName("b.txt", out), ZUK_STATUS_NOT_FOUND);
    EXPECT_EQ(out, "");
    EXPECT_EQ(ZUKFileIO::GetDirectoryName("/a/b.txt", out), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(out, "/a");
    EXPECT_EQ(ZUKFileIO::GetDirectoryName("/file", out), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(out, "");
    EXPECT_EQ(ZUKFileIO::GetFileName("/dir/", out), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(out, "");
    std::wstring wout;
    EXPECT_EQ(ZUKFileIO::GetFileName(std::wstring(L"/a/\u00e9.txt"), wout), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(wout, L"\u00e9.txt");

    EXPECT_TRUE(ZUKFileIO::FileExists(dir_));
    EXPECT_FALSE(ZUKFileIO::FileExists(dir_ + "/none"));
    EXPECT_EQ(ZUKFileIO::DoesDirectoryExist(dir_), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(ZUKFileIO::DoesDirectoryExist(""), ZUK_STATUS_FAIL);
    EXPECT_FALSE(ZUKFileIO::DirectoryExists(dir_ + "/none"));
    EXPECT_EQ(ZUKFileIO::Delete(dir_ + "/none"), ZUK_STATUS_FAIL);
    EXPECT_EQ(ZUKFileIO::Delete(std::string()), ZUK_STATUS_FAIL);

    std::string exe;
    EXPECT_EQ(ZUKFileIO::GetExecutablePath(exe), ZUK_STATUS_SUCCESS);
    EXPECT_NE(exe.find("zukbase"), std::string::npos);
    std::string cwd;
    EXPECT_EQ(ZUKFileIO::GetWorkingDirectory(cwd), ZUK_STATUS_SUCCESS);
    EXPECT_FALSE(cwd.empty());
}

TEST_F(TempDir, TempDirectoryPrefersTheFirstExistingVariable)
{
    const char* names[] = {"TMPDIR", "TMP", "TEMP", "TEMPDIR"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* n : names) {
        const char* v = getenv(n);
        if (v)
            saved.emplace_back(n, v);
        unsetenv(n);
    }
    setenv("TMPDIR", (dir_ + "/missing").c_str(), 1);
    setenv("TMP", dir_.c_str(), 1);
    std::string out;
    EXPECT_EQ(ZUKFileIO::TempDirectory(out), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(out, dir_);
    unsetenv("TMPDIR");
    unsetenv("TMP");
    EXPECT_EQ(ZUKFileIO::TempDirectory(out), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(out, "/tmp");
    for (auto& kv : saved)
        setenv(kv.first.c_str(), kv.second.c_str(), 1);
}
