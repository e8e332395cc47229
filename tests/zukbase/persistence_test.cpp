#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "persistence/zukpersistence.h"
#include "persistence/zukpersistencedb.h"
#include "system/zukdebug.h"
#include "system/zukdebugcapture.h"
#include "system/zukfileio.h"
#include "system/zuksysteminfo.h"

namespace {

// Shell commands the host scans of the stores asked for (the fixture's
// stand-in runner answers each with nothing).
std::atomic<int> gScanCommands{0};

// Holds what the tests must put back. The settings it changes belong to the whole process, so two
// of these tests cannot share a process at the same time.
class Store : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zukprefXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // The trailing slash is part of the value, because the tests build paths by plain
        // concatenation.
        dir_ = std::string(tmpl) + "/";
        ZUKPersistence::SetStoreDirectoryOverride(dir_ + "user/", dir_ + "shared/");
        // The store does not create a missing directory (MissingFileAndDirectory relies on that),
        // so both must exist before the first write.
        mkdir((dir_ + "user").c_str(), 0700);
        mkdir((dir_ + "shared").c_str(), 0700);
        // A key left by another test would filter the log and hide lines that a capture looks for.
        ZUKPersistence::DebugLogRemoveAll();
        busyTimeoutMs_ = ZUKPersistenceBusyTimeoutMs();
        ZUKSystemInfoEnvironment quiet;
        // Replies with success and empty output and counts the call, so a scan neither runs real
        // commands nor depends on the machine.
        quiet.runner = [](const std::string&, std::string& output) {
            ++gScanCommands;
            output.clear();
            return ZUK_STATUS_SUCCESS;
        };
        ZUKSystemInfo::SetDefaultEnvironment(quiet);
        // HostScanOfEachConstructor reads this count, so it has to start from zero for each test.
        gScanCommands = 0;
    }
    // GoogleTest calls this even when an ASSERT has ended the test body early, so the process-wide
    // settings do not leak into the next test.
    void TearDown() override
    {
        ZUKSystemInfo::SetDefaultEnvironment(ZUKSystemInfoEnvironment());
        ZUKPersistenceSetBusyTimeoutMs(busyTimeoutMs_);
        // StoreDirectories runs without this fixture and expects the built-in directories, so no
        // override may outlive a test.
        ZUKPersistence::SetStoreDirectoryOverride("", "");
        ZUKPersistence::DebugLogRemoveAll();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    // Another connection holding the file's exclusive lock.
    static sqlite3* HoldExclusive(const std::string& path)
    {
        // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first
        // access. With a rollback journal it keeps out readers as well as writers. The caller owns
        // the returned connection and has to commit and close it.
        sqlite3* holder = nullptr;
        if (sqlite3_open(path.c_str(), &holder) != SQLITE_OK ||
            sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // sqlite3_open usually hands back a connection even when it fails, so it is closed on
            // this path too; closing null does nothing.
            sqlite3_close(holder);
            return nullptr;
        }
        return holder;
    }

    // A file that cannot be opened gives the same empty string as an empty file, so a caller
    // comparing contents should first check that it got something.
    static std::string ReadAll(const std::string& path)
    {
        std::string bytes;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            // The character is kept in an int so that a 0xFF byte is not taken for EOF.
            for (int c; (c = std::fgetc(f)) != EOF;)
                bytes += char(c);
            std::fclose(f);
        }
        return bytes;
    }

    // Rows of the persistence table as "name|value|dev_name|dev_num|id".
    std::vector<std::string> Rows(const std::string& path, const char* table = "persistence")
    {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        // Opening read-only means that looking at a missing store does not create it; the caller
        // just gets no rows.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return rows;
        }
        // A table name cannot be bound as a parameter, so it is pasted into the text. Ordering by
        // id gives the order in which rows were first inserted.
        const std::string sql = std::string("SELECT name, value, dev_name, dev_num, id FROM ") + table + " ORDER BY id";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        // If the table is missing, prepare leaves the statement null and the loop is skipped, so
        // the result is an empty list.
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < 5; ++c) {
                // A NULL column comes back as a null pointer and is shown as empty text.
                const unsigned char* t = sqlite3_column_text(st, c);
                row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

    // Root of this test's files, with its trailing slash; removed with all its contents at the
    // end.
    std::string dir_;
    // The timeout found at set-up, since a test may shorten it.
    int busyTimeoutMs_ = 0;
};

}  // namespace

// Runs without the fixture because it checks the directories used when no override is set. Only
// paths are asked for here; no value is read or written.
TEST(ZUKPersistencePaths, StoreDirectories)
{
    const char* savedHome = getenv("HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = savedHome ? savedHome : "";
    setenv("HOME", "/home/op", 1);
    std::string path;
    {
        ZUKPersistence shared("demoapp", "card", "00000000", true);
        shared.PathToPrefFile(path);
        EXPECT_EQ(path, "/opt/zuk/config/demoapp");
        ZUKPersistence user("demoapp", "card", "00000000", false);
        user.PathToPrefFile(path);
        EXPECT_EQ(path, "/home/op/.zuk/config/demoapp");
        std::string app, dev, num;
        // Starts as true so that the false expected below can only come from GetParams.
        bool isShared = true;
        user.GetParams(app, dev, num, isShared);
        EXPECT_EQ(app + "," + dev + "," + num, "demoapp,card,00000000");
        EXPECT_FALSE(isShared);
    }
    unsetenv("HOME");
    {
        // Without HOME the user store has no directory to put in front, so the path is the bare
        // application name, relative to the working directory.
        ZUKPersistence noHome("demoapp", "card", "0", false);
        noHome.PathToPrefFile(path);
        EXPECT_EQ(path, "demoapp");
        ZUKPersistence defaults;
        defaults.PathToPrefFile(path);
        EXPECT_EQ(path, "null_device");
    }
    // HOME is put back only if it existed; otherwise it stays unset, as it was found.
    if (savedHome)
        setenv("HOME", saved.c_str(), 1);
}

// Values of every type but blob are stored as text in one table. The test first looks at that
// text, then reads it back through the typed calls.
TEST_F(Store, TypedValuesAndTheirStoredForms)
{
    ZUKPersistence store("prefs", "card", "1", false);
    std::string path;
    store.PathToPrefFile(path);
    EXPECT_EQ(path, dir_ + "user/prefs");
    // Building a store and asking for its path create no file; the first SetValue does.
    EXPECT_FALSE(store.FileExists());

    const int32_t i = -7;
    const bool b = true;
    const double d = 0.1;
    // The length of 11 (4 + 1 + 6) is needed to carry the zero byte into the string. The stored
    // text ends at that byte, so only "text" comes back.
    const std::string s = std::string("text\0hidden", 11);
    ASSERT_TRUE(store.SetValue("i", &i, ZUKPersistence_Int));
    ASSERT_TRUE(store.SetValue("b", &b, ZUKPersistence_Bool));
    ASSERT_TRUE(store.SetValue("d", &d, ZUKPersistence_Double));
    ASSERT_TRUE(store.SetValue("s", &s, ZUKPersistence_String));
    const double half = 1.5;
    ASSERT_TRUE(store.SetValue("h", &half, ZUKPersistence_Double));
    // The bool is stored as 1, and these doubles are written with six decimals: 0.1 becomes
    // "0.100000". The ids 1 to 5 follow the order of the writes.
    EXPECT_EQ(Rows(path), (std::vector<std::string>{"i|-7|card|1|1", "b|1|card|1|2", "d|0.100000|card|1|3",
                                                    "s|text|card|1|4", "h|1.500000|card|1|5"}));

    int32_t gi = 0;
    bool gb = false;
    double gd = 0;
    std::string gs;
    EXPECT_TRUE(store.GetValue("i", &gi, ZUKPersistence_Int));
    EXPECT_TRUE(store.GetValue("b", &gb, ZUKPersistence_Bool));
    EXPECT_TRUE(store.GetValue("d", &gd, ZUKPersistence_Double));
    EXPECT_TRUE(store.GetValue("s", &gs, ZUKPersistence_String));
    EXPECT_EQ(gi, -7);
    EXPECT_TRUE(gb);
    EXPECT_DOUBLE_EQ(gd, 0.1);
    EXPECT_EQ(gs, "text");
    // The type passed on reading decides how the text is parsed, whatever type wrote it. An int
    // parse stops at the decimal point, and gi held -7 before, so the 1 was really written.
    EXPECT_TRUE(store.GetValue("h", &gi, ZUKPersistence_Int));
    EXPECT_EQ(gi, 1);  // "1.500000" read as an int

    int32_t missing = 42;
    EXPECT_FALSE(store.GetValue("nope", &missing, ZUKPersistence_Int));
    EXPECT_EQ(missing, 42);  // the default stays
    // ZUKPersistence_End is not a value type: both calls refuse it, although the key exists.
    EXPECT_FALSE(store.GetValue("i", &missing, ZUKPersistence_End));
    EXPECT_FALSE(store.SetValue("i", &i, ZUKPersistence_End));
}

// A row is identified by device name, device number and key together. The three stores share one
// file and differ only in name or number.
TEST_F(Store, OneRowPerDeviceNameNumberAndKey)
{
    ZUKPersistence one("prefs", "card", "1", false);
    ZUKPersistence two("prefs", "card", "2", false);
    ZUKPersistence other("prefs", "deck", "1", false);
    int32_t v = 10;
    ASSERT_TRUE(one.SetValue("gain", &v, ZUKPersistence_Int));
    v = 11;
    ASSERT_TRUE(one.SetValue("gain", &v, ZUKPersistence_Int));
    std::string path;
    one.PathToPrefFile(path);
    EXPECT_EQ(Rows(path), (std::vector<std::string>{"gain|11|card|1|1"}));  // replaced in place

    // Device 2 falls back to device 1 of the same name; another name does not.
    int32_t got = 0;
    EXPECT_TRUE(two.GetValue("gain", &got, ZUKPersistence_Int));
    EXPECT_EQ(got, 11);
    // Reset to a value no store holds, so that a failed read can be seen to leave the output
    // alone.
    got = -1;
    EXPECT_FALSE(other.GetValue("gain", &got, ZUKPersistence_Int));
    EXPECT_EQ(got, -1);

    // Once device 2 has a row of its own, the fall-back no longer applies to it, and device 1
    // keeps its 11.
    v = 20;
    ASSERT_TRUE(two.SetValue("gain", &v, ZUKPersistence_Int));
    EXPECT_EQ(Rows(path).size(), 2u);
    EXPECT_TRUE(two.GetValue("gain", &got, ZUKPersistence_Int));
    EXPECT_EQ(got, 20);
    EXPECT_TRUE(one.GetValue("gain", &got, ZUKPersistence_Int));
    EXPECT_EQ(got, 11);

    // A listing prefers the device's own rows too: only 20 is returned, although device 1 also has
    // a key that matches.
    std::vector<std::string> keys, values;
    EXPECT_TRUE(two.GetValuesString("ga%", keys, values));
    EXPECT_EQ(values, std::vector<std::string>{"20"});
}

// Patterns go to SQL LIKE unescaped, while keys with quotes or wildcards are stored as plain data.
TEST_F(Store, LikeListingsTakeThePatternAsGiven)
{
    ZUKPersistence store("prefs", "card", "0", false);
    const char* keys[] = {"video%gain", "video_mode", "videoXmode", "audio%gain", "it's \"quoted\"; --"};
    // Each value is the key's index, which the typed listings further down rely on: the video keys
    // hold 0, 1 and 2, and the audio key holds 3.
    for (int k = 0; k < 5; ++k) {
        const int32_t v = k;
        ASSERT_TRUE(store.SetValue(keys[k], &v, ZUKPersistence_Int)) << keys[k];
    }
    struct Case {
        std::string pattern;
        std::vector<std::string> expect;
    };
    // '%' and '_' are LIKE wildcards, also where keys contain them literally.
    const Case cases[] = {
        {"video%", {"video%gain", "video_mode", "videoXmode"}},
        {"video_mode", {"video_mode", "videoXmode"}},
        {"%gain", {"video%gain", "audio%gain"}},
        {"it's%", {"it's \"quoted\"; --"}},
        {"nothing%", {}},
    };
    // With empty lists going in, the result is true exactly when something matched. "video_mode"
    // also finds "videoXmode", because the underscore stands for any one character.
    for (const Case& c : cases) {
        std::vector<std::string> k, v;
        EXPECT_EQ(store.GetValuesString(c.pattern, k, v), !c.expect.empty()) << c.pattern;
        EXPECT_EQ(k, c.expect) << c.pattern;
        EXPECT_EQ(k.size(), v.size());
    }
    // The odd key is just a key: the table is intact.
    int32_t got = -1;
    EXPECT_TRUE(store.GetValue("it's \"quoted\"; --", &got, ZUKPersistence_Int));
    EXPECT_EQ(got, 4);

    // A caller's non-empty list: no fall-back query and the result is true.
    ZUKPersistence otherNumber("prefs", "card", "9", false);
    // Device number 9 has no rows of its own. The call does not empty the lists it is given, so
    // the one entry already there counts as a result and stops the fall-back.
    std::vector<std::string> k{"given"}, v{"x"};
    EXPECT_TRUE(otherNumber.GetValuesString("video%", k, v));
    EXPECT_EQ(k.size(), 1u);
    // Both lists are emptied, so the same call now goes on to the rows of device number 0.
    k.clear();
    v.clear();
    EXPECT_TRUE(otherNumber.GetValuesString("video%", k, v));  // fall-back over device numbers
    EXPECT_EQ(k.size(), 3u);

    // As bools, only the text "1" reads as true; "0", "2" and "yes" all give false.
    const std::string texts[] = {"1", "0", "2", "yes"};
    for (int t = 0; t < 4; ++t)
        store.SetValue("flag" + std::to_string(t), &texts[t], ZUKPersistence_String);
    std::vector<std::string> fk;
    std::vector<bool> fv;
    ASSERT_TRUE(store.GetValuesBool("flag%", fk, fv));
    EXPECT_EQ(fv, (std::vector<bool>{true, false, false, false}));
    std::vector<int32_t> iv;
    // The key list is reused, and a leftover entry would make the next call return true without
    // any match.
    fk.clear();
    ASSERT_TRUE(store.GetValuesInt("video%", fk, iv));
    EXPECT_EQ(iv, (std::vector<int32_t>{0, 1, 2}));
    std::vector<double> dv;
    fk.clear();
    ASSERT_TRUE(store.GetValuesDouble("audio%", fk, dv));
    EXPECT_EQ(dv, std::vector<double>{3.0});
}

// A blob needs its byte count on writing and the buffer's capacity on reading. The 0xEE fill shows
// which bytes a read has touched.
TEST_F(Store, BlobBounds)
{
    ZUKPersistence store("prefs", "card", "0", false);
    const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(store.SetValue("blob", ten, ZUKPersistence_Blob, sizeof ten));
    uint8_t small[8];
    std::memset(small, 0xEE, sizeof small);
    // Ten stored bytes do not fit in eight, and the read fails as a whole instead of returning the
    // first eight.
    EXPECT_FALSE(store.GetValue("blob", small, ZUKPersistence_Blob, sizeof small));
    EXPECT_EQ(small[0], 0xEE);  // nothing copied
    uint8_t big[16];
    std::memset(big, 0xEE, sizeof big);
    EXPECT_TRUE(store.GetValue("blob", big, ZUKPersistence_Blob, sizeof big));
    EXPECT_EQ(std::memcmp(big, ten, 10), 0);
    // The buffer holds 16 bytes but the blob only 10, so the byte just after the blob must keep
    // its fill.
    EXPECT_EQ(big[10], 0xEE);
    // A capacity equal to the blob's size is enough.
    EXPECT_TRUE(store.GetValue("blob", big, ZUKPersistence_Blob, 10));
    // An empty blob can be stored, but reading it returns false, just as for a key that is not
    // there.
    ASSERT_TRUE(store.SetValue("empty", ten, ZUKPersistence_Blob, 0));
    EXPECT_FALSE(store.GetValue("empty", big, ZUKPersistence_Blob, sizeof big));
    // A count beyond SQLite's blob length is refused before any byte is read, and nothing is stored.
    EXPECT_FALSE(store.SetValue("huge", ten, ZUKPersistence_Blob, 0x80000000ull));
    EXPECT_FALSE(store.GetValue("huge", big, ZUKPersistence_Blob, sizeof big));
    // Blobs live in their own table: a text read of the key finds nothing.
    std::string s = "default";
    EXPECT_FALSE(store.GetValue("blob", &s, ZUKPersistence_String));
    EXPECT_EQ(s, "default");
}

TEST_F(Store, LockHeldByAnotherConnectionFailsClearlyAndLosesNothing)
{
    // The lock is held throughout: a short wait per attempt shows the same.
    ZUKPersistenceSetBusyTimeoutMs(20);
    ZUKDebugCapture capture;
    ZUKPersistence store("prefs", "card", "0", false);
    const int32_t v = 5;
    // Written before the lock is taken, so that the file and its tables exist and there is an old
    // value to find again.
    ASSERT_TRUE(store.SetValue("kept", &v, ZUKPersistence_Int));
    std::string path;
    store.PathToPrefFile(path);

    sqlite3* holder = HoldExclusive(path);
    ASSERT_NE(holder, nullptr);
    // Drops the lines logged by the first write, so the attempts found below belong to the locked
    // calls.
    capture.Clear();
    const int32_t w = 6;
    EXPECT_FALSE(store.SetValue("kept", &w, ZUKPersistence_Int));
    int32_t got = -1;
    EXPECT_FALSE(store.GetValue("kept", &got, ZUKPersistence_Int));
    EXPECT_EQ(got, -1);
    // Error code 5 is SQLITE_BUSY. A locked call is tried six times before it gives up, and the
    // busy timeout applies to each attempt, hence the short one set above.
    EXPECT_TRUE(capture.Contains("sqlite> attempt: 1 of 6, error code: 5"));
    EXPECT_TRUE(capture.Contains("sqlite> attempt: 6 of 6, error code: 5"));
    int32_t code = 0;
    std::string message;
    // The lock has to be gone before the store is used again; the calls below would otherwise fail
    // as well.
    ASSERT_EQ(sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);

    // Still 5: the refused write of 6 left nothing behind, and the same store object works again
    // without being rebuilt.
    EXPECT_TRUE(store.GetValue("kept", &got, ZUKPersistence_Int));
    EXPECT_EQ(got, 5);
    EXPECT_TRUE(store.SetValue("kept", &w, ZUKPersistence_Int));
    EXPECT_TRUE(store.StorageHealthCheck(code, message));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(message, "");
}

// Another connection holding the file for a moment is waited for: neither
// write is lost.
TEST_F(Store, AShortLockIsWaitedForAndNoWriteIsLost)
{
    // The busy timeout is left at its default here, because the wait itself is under test.
    ZUKPersistence store("prefs", "card", "0", false);
    const int32_t v = 1;
    ASSERT_TRUE(store.SetValue("a", &v, ZUKPersistence_Int));
    std::string path;
    store.PathToPrefFile(path);
    sqlite3* holder = HoldExclusive(path);
    ASSERT_NE(holder, nullptr);
    // Lets go of the lock after 300 ms, while the main thread is expected to be waiting in its
    // first SetValue. The main thread leaves the connection alone until the join.
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    });
    const int32_t a = 2, b = 3;
    const bool first = store.SetValue("a", &a, ZUKPersistence_Int);
    const bool second = store.SetValue("b", &b, ZUKPersistence_Int);
    // Joined before the connection is closed, since the thread still uses it, and before the
    // results are checked, since destroying a running std::thread ends the process.
    release.join();
    sqlite3_close(holder);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    int32_t got = 0;
    EXPECT_TRUE(store.GetValue("a", &got, ZUKPersistence_Int));
    EXPECT_EQ(got, 2);
    EXPECT_TRUE(store.GetValue("b", &got, ZUKPersistence_Int));
    EXPECT_EQ(got, 3);
}

// The health check reads the file: garbage or a truncated store is reported,
// kept aside for inspection, logged, and a fresh store takes its place.
TEST_F(Store, HealthCheckFindsACorruptFileKeepsItAsideAndStartsAfresh)
{
    enum Damage { kGarbage, kTruncated };
    for (Damage damage : {kGarbage, kTruncated}) {
        SCOPED_TRACE(damage == kGarbage ? "garbage" : "truncated");
        // Each kind of damage gets its own store name, so the second round does not meet files
        // from the first.
        const std::string name = damage == kGarbage ? "garbage" : "truncated";
        ZUKPersistence store(name, "card", "0", false);
        std::string path;
        store.PathToPrefFile(path);
        if (damage == kGarbage) {
            FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            // These bytes do not begin with the SQLite file header, so the file is no database at
            // all. The store has not been written yet, so this is the file's first content.
            for (int i = 0; i < 3000; ++i)
                std::fputc((i * 7919) & 0xFF, f);
            std::fclose(f);
        } else {
            // 400 values of at least 201 bytes make more than 80,000 bytes, spread over many
            // pages. Cutting the file in half then removes pages that its header and tables still
            // refer to.
            const std::string padding(200, 'p');
            for (int i = 0; i < 400; ++i) {
                const std::string value = padding + std::to_string(i);
                ASSERT_TRUE(store.SetValue("key" + std::to_string(i), &value, ZUKPersistence_String));
            }
            struct stat st;
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            ASSERT_EQ(truncate(path.c_str(), st.st_size / 2), 0);
        }
        // Read before the check, because the check moves the damaged file away.
        const std::string before = ReadAll(path);
        ASSERT_FALSE(before.empty());
        ZUKDebugCapture capture;
        int32_t code = 0;
        std::string message;
        EXPECT_FALSE(store.StorageHealthCheck(code, message));
        // Either code is accepted, as the one SQLite reports depends on where it first meets the
        // damage.
        EXPECT_TRUE(code == SQLITE_CORRUPT || code == SQLITE_NOTADB) << code;
        EXPECT_NE(message.find("corrupt"), std::string::npos) << message;
        EXPECT_TRUE(capture.Contains("StorageHealthCheck: '" + path + "': db file is corrupt"));
        // The damaged bytes are kept, next to the store.
        const size_t quote = message.find("kept aside as '");
        ASSERT_NE(quote, std::string::npos) << message;
        // The searched text is 15 characters long, so the file name starts at quote + 15 and runs
        // up to the next quote.
        const std::string aside = message.substr(quote + 15, message.find('\'', quote + 15) - quote - 15);
        // ".corrupt" has 8 characters. Only the beginning is compared, so the name may go on after
        // it.
        EXPECT_EQ(aside.compare(0, path.size() + 8, path + ".corrupt"), 0) << aside;
        EXPECT_TRUE(ReadAll(aside) == before);
        // The fresh store works and is healthy.
        const int32_t v = 42;
        // The same store object is used on purpose: it must carry on with the new file and not
        // with the one moved aside.
        EXPECT_TRUE(store.SetValue("after", &v, ZUKPersistence_Int));
        int32_t got = 0;
        EXPECT_TRUE(store.GetValue("after", &got, ZUKPersistence_Int));
        EXPECT_EQ(got, 42);
        EXPECT_TRUE(store.StorageHealthCheck(code, message));
        EXPECT_EQ(code, 0);
    }
}

TEST_F(Store, MissingFileAndDirectory)
{
    ZUKDebugCapture capture;
    ZUKPersistence store("absent", "card", "0", false);
    int32_t v = 3;
    capture.Clear();
    // Reading from a store that was never written is normal for a caller with defaults: it fails
    // without a log line, and v keeps its 3.
    EXPECT_FALSE(store.GetValue("k", &v, ZUKPersistence_Int));
    EXPECT_EQ(capture.Count(ZUK_DebugUnit_Persistence), 0u);  // no log line
    std::vector<std::string> k, vals;
    EXPECT_FALSE(store.GetValuesString("%", k, vals));
    int32_t code = 0;
    std::string message;
    EXPECT_FALSE(store.StorageHealthCheck(code, message));
    // -1 is not an SQLite result code; it is the store's own answer for a file that does not
    // exist.
    EXPECT_EQ(code, -1);
    EXPECT_EQ(message, "db file does not exist");
    // Clearing or deleting an absent store counts as success, since there is nothing left to
    // remove; the delete still logs that it found no file.
    EXPECT_TRUE(store.ClearPrefFile());
    EXPECT_TRUE(store.DeletePrefFile(false));
    EXPECT_TRUE(capture.Contains("DeletePrefFile: failed to delete db file, not found"));

    // Set before the next store is built. A write creates a missing file, but not a missing
    // directory.
    ZUKPersistence::SetStoreDirectoryOverride(dir_ + "missing/", dir_ + "missing/");
    ZUKPersistence lost("x", "card", "0", false);
    EXPECT_FALSE(lost.SetValue("k", &v, ZUKPersistence_Int));
    EXPECT_FALSE(ZUKFileIO::DirectoryExists(dir_ + "missing"));
    EXPECT_TRUE(capture.Contains("when opening DB at: " + dir_ + "missing/x"));

    // A directory where the file should be: the open result and its text.
    mkdir((dir_ + "user/adir").c_str(), 0700);
    ZUKPersistence::SetStoreDirectoryOverride(dir_ + "user/", "");
    ZUKPersistence dirStore("adir", "card", "0", false);
    EXPECT_FALSE(dirStore.StorageHealthCheck(code, message));
    // 14 is SQLITE_CANTOPEN, and the message is SQLite's own text for it. The path does exist, so
    // the answer differs from the missing file above.
    EXPECT_EQ(code, 14);
    EXPECT_EQ(message, "unable to open database file");
}

// The four-argument store scans the whole host once; the default one only
// its store directories, which runs no command.
TEST_F(Store, HostScanOfEachConstructor)
{
    {
        ZUKPersistence defaults;
        EXPECT_EQ(gScanCommands.load(), 0);
    }
    ZUKPersistence store("prefs", "card", "0", false);
    // The count was still 0 after the block above, so all of these commands come from this
    // constructor.
    EXPECT_GE(gScanCommands.load(), 10);
    std::string path;
    store.PathToPrefFile(path);
    EXPECT_EQ(path, dir_ + "user/prefs");
}

TEST_F(Store, FreshFileHasBothTablesInRollbackJournalMode)
{
    // The last argument selects the shared directory, which the path below confirms.
    ZUKPersistence store("fresh", "card", "0", true);
    const bool t = true;
    ASSERT_TRUE(store.SetValue("k", &t, ZUKPersistence_Bool));
    std::string path;
    store.PathToPrefFile(path);
    EXPECT_EQ(path, dir_ + "shared/fresh");
    EXPECT_FALSE(ZUKFileIO::FileExists(path + "-wal"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // One bool is enough to create both tables, the one for text values and the one for blobs.
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    sqlite3_finalize(st);
    // Write-ahead logging is recorded in the file, so this second connection would report it.
    // "delete" is the rollback mode in which the journal is removed at each commit.
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "delete");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(Store, ClearDeleteAndBackup)
{
    ZUKPersistence store("demo", "card", "0", false);
    const int32_t v = 1;
    ASSERT_TRUE(store.SetValue("a", &v, ZUKPersistence_Int));
    ASSERT_TRUE(store.SetValue("b", &v, ZUKPersistence_Blob, sizeof v));
    // Clearing removes the rows of both tables but keeps the file, which Rows can still open.
    ASSERT_TRUE(store.ClearPrefFile());
    std::string path;
    store.PathToPrefFile(path);
    EXPECT_TRUE(Rows(path).empty());
    EXPECT_TRUE(Rows(path, "persistenceBlobs").empty());

    ASSERT_TRUE(store.SetValue("a", &v, ZUKPersistence_Int));
    // With true the file is kept as a dated backup, so the store's own path is free afterwards.
    ASSERT_TRUE(store.DeletePrefFile(true));
    EXPECT_FALSE(store.FileExists());
    std::vector<std::string> backups;
    ASSERT_EQ(ZUKFileIO::ReadDirectory(dir_ + "user", "demo_*", backups), ZUK_STATUS_SUCCESS);
    ASSERT_EQ(backups.size(), 1u);
    // "<path>_YYYY_MM_DD_HHMMSS"
    const std::string stamp = backups[0].substr(path.size());
    // One underscore and 4 digits, then twice an underscore and 2 digits, then an underscore and 6
    // digits: 5 + 3 + 3 + 7 = 18. The underscores therefore sit at 0, 5, 8 and 11.
    ASSERT_EQ(stamp.size(), 18u) << backups[0];
    EXPECT_EQ(backups[0].substr(0, path.size()), path);
    for (size_t i = 0; i < stamp.size(); ++i) {
        if (i == 0 || i == 5 || i == 8 || i == 11)
            EXPECT_EQ(stamp[i], '_') << stamp;
        else
            EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9') << stamp;
    }
    EXPECT_EQ(Rows(backups[0]).size(), 1u);  // the backup keeps the rows

    // The same object creates its file again after the delete.
    ASSERT_TRUE(store.SetValue("a", &v, ZUKPersistence_Int));
    ASSERT_TRUE(store.DeletePrefFile(false));
    EXPECT_FALSE(store.FileExists());
}

TEST_F(Store, LogKeysLimitTheLogLines)
{
    EXPECT_TRUE(ZUKPersistence::DebugLogAddKey("watched"));
    // Adding a key twice reports false, and the key stays in the list.
    EXPECT_FALSE(ZUKPersistence::DebugLogAddKey("watched"));
    EXPECT_TRUE(ZUKPersistence::DebugLogHasKeys());
    EXPECT_TRUE(ZUKPersistence::DebugLogHasKey("watched"));
    {
        // While the list holds a key, value lines for other keys are dropped. The SetParams line
        // names no key and is logged all the same.
        ZUKDebugCapture capture;
        ZUKPersistence store("prefs", "card", "3", false);
        const int32_t v = 9;
        store.SetValue("watched", &v, ZUKPersistence_Int);
        store.SetValue("other", &v, ZUKPersistence_Int);
        std::string path;
        store.PathToPrefFile(path);
        EXPECT_TRUE(capture.Contains("SetValue: " + path + ": 'card' 3:  key='watched' int val='9'"));
        EXPECT_FALSE(capture.Contains("key='other'"));
        EXPECT_TRUE(capture.Contains("SetParams: " + path + ": dev='card' devNum='3'"));
        // An empty list means no filter, so "other" is logged from here on. The capture keeps its
        // earlier lines, so the check that it is absent has to come before this.
        ZUKPersistence::DebugLogRemoveAll();
        int32_t got = 0;
        store.GetValue("other", &got, ZUKPersistence_Int);
        EXPECT_TRUE(capture.Contains("GetValue: " + path + ": 'card' 3:  key='other' int val='9'"));
        const uint8_t bytes[2] = {1, 2};
        store.SetValue("raw", bytes, ZUKPersistence_Blob, 2);
        // A blob's bytes are not written to the log; a fixed text takes their place.
        EXPECT_TRUE(capture.Contains("key='raw' blob val='cannotLogValue'"));
    }
    // The list is already empty: removing one key reports that it was not found, while removing
    // all still succeeds.
    EXPECT_FALSE(ZUKPersistence::DebugLogRemoveKey("watched"));
    EXPECT_TRUE(ZUKPersistence::DebugLogRemoveAll());
    EXPECT_FALSE(ZUKPersistence::DebugLogHasKeys());
}

TEST_F(Store, DatabaseLayerStatements)
{
    const std::string path = dir_ + "user/raw";
    ZUKPersistenceDBImpl db(path);
    ASSERT_TRUE(db.IsOpen());
    // Opening the database also prepares every statement slot, so none may be left without a
    // handle.
    for (int s = 0; s < ZUKPersistenceDBImpl::kSlotCount; ++s)
        EXPECT_NE(db.Statement(static_cast<ZUKPersistenceDBImpl::Slot>(s)).Handle(), nullptr) << s;
    // A statement with no connection must answer each call with an error or an empty value.
    ZUKPersistenceDBImplStatement loose;
    EXPECT_EQ(loose.Step(), SQLITE_ERROR);
    EXPECT_EQ(loose.Reset(), SQLITE_ERROR);
    EXPECT_EQ(loose.ColumnText(0), "");
    // The length goes in as the capacity and comes out as the size read, so a failure has to set
    // it to 0.
    uint64_t len = 10;
    EXPECT_FALSE(loose.ColumnBlob(0, nullptr, len));
    EXPECT_EQ(len, 0u);
    // The text is kept even though preparing failed, so it can still be asked for.
    EXPECT_EQ(loose.Prepare("SELECT 1"), SQLITE_ERROR);  // no connection
    EXPECT_EQ(loose.Sql(), "SELECT 1");

    ZUKPersistenceDBImpl missing(dir_ + "nodir/db");
    EXPECT_FALSE(missing.IsOpen());
    // The failed open keeps its SQLite code for the caller, and the missing directory is not
    // created.
    EXPECT_EQ(missing.Connection().OpenResult(), SQLITE_CANTOPEN);
    EXPECT_FALSE(ZUKFileIO::DirectoryExists(dir_ + "nodir"));
}
