#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "system/zukdebug.h"
#include "system/zukdebugcapture.h"
#include "system/zukmemory.h"
#include "system/zuktime.h"

namespace L = ZUKDebugLayout;

namespace {

// Opens the log on a private segment without attaching a reader; removes the
// segment afterwards.
class PrivateLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = ZUKDebug::SegmentName();
        ZUKDebug::Close(false);
        name_ = "zuk-shm-debug-test-" + std::to_string(getpid());
        ZUKMemory::RemoveShared(name_.c_str());
        ASSERT_EQ(ZUKDebug::SetSegmentName(name_), ZUK_STATUS_SUCCESS);
    }
    void TearDown() override
    {
        ZUKDebug::Close(false);
        ZUKMemory::RemoveShared(name_.c_str());
        ZUKDebug::SetSegmentName(previous_);
    }
    std::string name_;
    std::string previous_;
};

uint64_t Seq()
{
    uint64_t s = 0;
    ZUKDebug::GetSequenceNumber(s);
    return s;
}

}  // namespace

TEST(ZUKDebugNames, SeveritiesAndGroupLabels)
{
    EXPECT_STREQ(ZUKDebug::GetSeverityString(0), "emergency");
    EXPECT_STREQ(ZUKDebug::GetSeverityString(7), "debug");
    EXPECT_STREQ(ZUKDebug::GetSeverityString(8), "severity range error");
    EXPECT_EQ(ZUKDebug::SeverityName(-1), "");
    EXPECT_EQ(ZUKDebug::SeverityName(4), "warning");
    {
        ZUKDebugCapture capture;
        ASSERT_GE(capture.OpenStatus(), 0);
        EXPECT_STREQ(ZUKDebug::GetGroupString(36), "ZUK_DebugUnit_Persistence");
        EXPECT_STREQ(ZUKDebug::GetGroupString(58), "ZUK_DebugUnit_Firmware");
        EXPECT_STREQ(ZUKDebug::GetGroupString(-1), "index range error");
        EXPECT_EQ(ZUKDebug::GroupName(60), "ZUK_DebugUnit_Unused_60");
        EXPECT_EQ(ZUKDebug::GroupName(85), "<bad index>");
    }
}

TEST_F(PrivateLog, ClosedLogDoesNothing)
{
    EXPECT_FALSE(ZUKDebug::IsOpen());
    ZUKDebug::Report(1, 3, __FILE__, __LINE__, "dropped %d", 1);
    EXPECT_FALSE(ZUKDebug::IsActive(1));
    uint64_t s = 0;
    EXPECT_EQ(ZUKDebug::GetSequenceNumber(s), ZUK_STATUS_INITIALIZE);
    EXPECT_EQ(ZUKDebug::Close(true), ZUK_STATUS_SUCCESS);
    int32_t count = 5;
    EXPECT_EQ(ZUKDebug::GetClientReferenceCount(count), ZUK_STATUS_INITIALIZE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ZUKDebug::GetPrivateDataLoc(), nullptr);
    EXPECT_EQ(ZUKDebug::GetPrivateDataLen(), 0u);
}

TEST_F(PrivateLog, FreshSegmentIsInitialisedAndNothingIsRecordedWithoutReader)
{
    ASSERT_EQ(ZUKDebug::Open(false), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(ZUKDebug::Version(), 110u);
    EXPECT_EQ(ZUKDebug::MessageRingCapacity(), 4096u);
    EXPECT_EQ(ZUKDebug::GetPrivateDataLen(), 4704824u);
    const auto* bytes = static_cast<const uint8_t*>(ZUKDebug::GetPrivateDataLoc());
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), "GUBD");
    uint32_t mask = 0;
    ASSERT_EQ(ZUKDebug::GetDestination(1, mask), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(mask, 2u);
    EXPECT_TRUE(ZUKDebug::IsActive(1));  // no reader needed for IsActive

    ZUKDebug::Report(1, 3, __FILE__, __LINE__, "nobody listens");
    uint64_t ignored = 99;
    ZUKDebug::GetMessagesIgnored(ignored);
    EXPECT_EQ(Seq(), 0u);
    EXPECT_EQ(ignored, 0u);
}

TEST_F(PrivateLog, GroupMaskDecidesBetweenIgnoredAndRecorded)
{
    ASSERT_EQ(ZUKDebug::Open(true), ZUK_STATUS_SUCCESS);
    ASSERT_EQ(ZUKDebug::SetDestination(2, 0), ZUK_STATUS_SUCCESS);
    ZUKDebug::Report(2, 3, "file.cpp", 10, "off");
    uint64_t ignored = 0, accepted = 0;
    ZUKDebug::GetMessagesIgnored(ignored);
    EXPECT_EQ(ignored, 1u);
    EXPECT_EQ(Seq(), 0u);

    ASSERT_EQ(ZUKDebug::SetDestination(2, 1), ZUK_STATUS_SUCCESS);
    ZUKDebug::Report(2, 3, "file.cpp", 11, "on %s=%d", "x", 5);
    ASSERT_EQ(Seq(), 1u);
    ZUKDebug::GetMessagesAccepted(accepted);
    EXPECT_EQ(accepted, 1u);

    // Slot 1 in the raw layout carries the message.
    const auto* bytes = static_cast<const uint8_t*>(ZUKDebug::GetPrivateDataLoc());
    const uint8_t* entry = bytes + L::kRingOffset + L::kEntrySize * 1;
    uint64_t rawSeq = 0;
    std::memcpy(&rawSeq, entry, 8);
    EXPECT_EQ(rawSeq, 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(entry + 568), "on x=5");
    EXPECT_STREQ(reinterpret_cast<const char*>(entry + 56), "file.cpp");

    std::string text;
    int32_t group = -1, severity = -1, line = -1;
    uint32_t dest = 0;
    uint64_t pid = 0, tid = 0;
    EXPECT_EQ(ZUKDebug::GetMessageText(1, text), ZUK_STATUS_SUCCESS);
    ZUKDebug::GetMessageGroup(1, group);
    ZUKDebug::GetMessageSeverity(1, severity);
    ZUKDebug::GetMessageLineNumber(1, line);
    ZUKDebug::GetMessageDestination(1, dest);
    ZUKDebug::GetProcessId(1, pid);
    ZUKDebug::GetThreadId(1, tid);
    EXPECT_EQ(text, "on x=5");
    EXPECT_EQ(group, 2);
    EXPECT_EQ(severity, 3);
    EXPECT_EQ(line, 11);
    EXPECT_EQ(dest, 1u);
    EXPECT_EQ(pid, static_cast<uint64_t>(getpid()));
    EXPECT_NE(tid, 0u);
    EXPECT_EQ(ZUKDebug::GetMessageText(2, text), ZUK_STATUS_RANGE);
    EXPECT_EQ(ZUKDebug::GetMessageText(1, static_cast<const char**>(nullptr)), ZUK_STATUS_NULL);
}

TEST_F(PrivateLog, NormalisationOfGroupSeverityFileAndLength)
{
    ASSERT_EQ(ZUKDebug::Open(true), ZUK_STATUS_SUCCESS);
    ZUKDebug::SetDestination(0, 1);
    ZUKDebug::SetDestination(5, 1);
    ZUKDebug::Report(70000, 9, nullptr, 1, std::string(600, 'a'));
    ZUKDebug::Report(5, -1, std::string(700, 'f').c_str(), 2, static_cast<const char*>(nullptr));
    int32_t group = -1, severity = -1;
    std::string text, file;
    ZUKDebug::GetMessageGroup(1, group);
    ZUKDebug::GetMessageSeverity(1, severity);
    ZUKDebug::GetMessageText(1, text);
    ZUKDebug::GetMessageFileName(1, file);
    EXPECT_EQ(group, 0);
    EXPECT_EQ(severity, 4);
    EXPECT_EQ(text, std::string(511, 'a'));
    EXPECT_EQ(file, "unknown");
    ZUKDebug::GetMessageSeverity(2, severity);
    ZUKDebug::GetMessageText(2, text);
    ZUKDebug::GetMessageFileName(2, file);
    EXPECT_EQ(severity, 4);
    EXPECT_EQ(text, "no message");
    EXPECT_EQ(file, std::string(511, 'f'));
}

TEST_F(PrivateLog, RingWrapsAfter4096Messages)
{
    ASSERT_EQ(ZUKDebug::Open(true), ZUK_STATUS_SUCCESS);
    for (int i = 1; i <= 4097; ++i)
        ZUKDebug::Report(1, 6, __FILE__, __LINE__, "m%d", i);
    EXPECT_EQ(Seq(), 4097u);
    uint64_t s = 0;
    ZUKDebug::GetMessageSequenceNumber(1, s);
    EXPECT_EQ(s, 4097u);
    std::string text;
    ZUKDebug::GetMessageText(4097, text);
    EXPECT_EQ(text, "m4097");
    ZUKDebug::GetMessageSequenceNumber(2, s);
    EXPECT_EQ(s, 2u);
}

TEST_F(PrivateLog, SecondOpenCountsTheReaderOnce)
{
    ASSERT_EQ(ZUKDebug::Open(true), ZUK_STATUS_SUCCESS);
    ASSERT_EQ(ZUKDebug::Open(true), ZUK_STATUS_SUCCESS);
    int32_t count = 0;
    ZUKDebug::GetClientReferenceCount(count);
    EXPECT_EQ(count, 1);
    ZUKDebug::Close(true);
    ZUKDebug::Close(true);  // closed already: count stays
    ASSERT_EQ(ZUKDebug::Open(false), ZUK_STATUS_SUCCESS);
    ZUKDebug::GetClientReferenceCount(count);
    EXPECT_EQ(count, 0);
    ZUKDebug::Close(true);  // never below 0
    ASSERT_EQ(ZUKDebug::Open(false), ZUK_STATUS_SUCCESS);
    ZUKDebug::GetClientReferenceCount(count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ZUKDebug::SetClientReferenceCount(0), ZUK_STATUS_SUCCESS);
    EXPECT_FALSE(ZUKDebug::IsOpen());
}

TEST_F(PrivateLog, ForeignVersionOrMagicIsRefusedWithoutTouchingIt)
{
    ASSERT_EQ(ZUKDebug::Open(false), ZUK_STATUS_SUCCESS);
    auto* bytes = static_cast<uint8_t*>(ZUKDebug::GetPrivateDataLoc());
    const uint32_t v111 = 111;
    std::memcpy(bytes + 4, &v111, 4);
    ZUKDebug::Close(false);
    EXPECT_EQ(ZUKDebug::Open(false), ZUK_STATUS_FAIL);
    EXPECT_FALSE(ZUKDebug::IsOpen());

    // A segment of right version but foreign magic is refused as well.
    size_t size = 4096;
    auto* raw = static_cast<uint8_t*>(ZUKMemory::AllocateShared(&size, name_.c_str()));
    ASSERT_NE(raw, nullptr);  // maps only the first page
    const uint32_t v110 = 110, magic = 0x12345678;
    std::memcpy(raw + 4, &v110, 4);
    std::memcpy(raw, &magic, 4);
    ZUKMemory::FreeShared(raw);
    EXPECT_EQ(ZUKDebug::Open(false), ZUK_STATUS_FAIL);

    // A small object that is not ours is neither grown nor mapped past its end.
    ZUKMemory::RemoveShared(name_.c_str());
    size = 4096;
    raw = static_cast<uint8_t*>(ZUKMemory::AllocateShared(&size, name_.c_str()));
    ASSERT_NE(raw, nullptr);
    std::memset(raw, 0x5A, 8);
    ZUKMemory::FreeShared(raw);
    EXPECT_EQ(ZUKDebug::Open(false), ZUK_STATUS_FAIL);
}

TEST_F(PrivateLog, StateFileSavesAndRestoresMasks)
{
    ASSERT_EQ(ZUKDebug::Open(false), ZUK_STATUS_SUCCESS);
    ZUKDebug::SetDestination(100, 0x10);
    char path[] = "/tmp/zukdebugstateXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(ZUKDebug::SaveState(path), ZUK_STATUS_SUCCESS);
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(),
              "ZUKDebugVersion: 110\n"
              "ZUKDebugStateFileVersion: 510\n"
              "GroupDestination:      1 : 00000002\n"
              "CustomGroupDestination:    100 : 00000010\n");

    ZUKDebug::SetDestination(1, 0);
    ZUKDebug::SetDestination(100, 0);
    ZUKDebug::SetDestination(7, 3);  // absent from the file: kept
    ASSERT_EQ(ZUKDebug::RestoreState(path), ZUK_STATUS_SUCCESS);
    uint32_t m1 = 0, m100 = 0, m7 = 0;
    ZUKDebug::GetDestination(1, m1);
    ZUKDebug::GetDestination(100, m100);
    ZUKDebug::GetDestination(7, m7);
    EXPECT_EQ(m1, 2u);
    EXPECT_EQ(m100, 0x10u);
    EXPECT_EQ(m7, 3u);

    {
        std::ofstream bad(path);
        bad << "ZUKDebugVersion: 109\nZUKDebugStateFileVersion: 510\n";
    }
    EXPECT_EQ(ZUKDebug::RestoreState(path), ZUK_STATUS_FAIL);
    EXPECT_EQ(ZUKDebug::RestoreState("/nonexistent/dir/state"), ZUK_STATUS_FAIL);
    std::remove(path);
}

TEST_F(PrivateLog, StateFileHoldsEverySetGroupInOrder)
{
    ASSERT_EQ(ZUKDebug::Open(false), ZUK_STATUS_SUCCESS);
    // Groups at the ends of the range and on both sides of block edges.
    const int32_t groups[] = {0, 1, 63, 64, 127, 4096, 65534, 65535};
    for (int32_t g : groups)
        ASSERT_EQ(ZUKDebug::SetDestination(g, uint32_t(g) + 1), ZUK_STATUS_SUCCESS) << g;
    char path[] = "/tmp/zukdebugstateXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(ZUKDebug::SaveState(path), ZUK_STATUS_SUCCESS);
    std::ifstream in(path);
    std::string line;
    std::vector<int32_t> saved;
    while (std::getline(in, line)) {
        int group = -1;
        unsigned mask = 0;
        if (std::sscanf(line.c_str(), "%*[A-Za-z]: %d : %x", &group, &mask) == 2) {
            EXPECT_EQ(mask, uint32_t(group) + 1) << line;
            saved.push_back(group);
        }
    }
    EXPECT_EQ(saved, std::vector<int32_t>(std::begin(groups), std::end(groups)));
    std::remove(path);
}

TEST(ZUKDebugCaptureTest, CapturesReportsFromManyThreads)
{
    ZUKDebugCapture capture;
    ASSERT_GE(capture.OpenStatus(), 0);
    EXPECT_NE(capture.SegmentName(), ZUKDebug::kDefaultSegmentName);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                ZUK_REPORT(200 + t, ZUK_DebugSeverity_Info, "thread %d message %d", t, i);
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(capture.Count(), 400u);
    EXPECT_EQ(capture.Count(201), 100u);
    EXPECT_TRUE(capture.Contains("thread 3 message 99"));
    capture.Clear();
    EXPECT_EQ(capture.Count(), 0u);
    ZUKDebug::Report(9, 3, __FILE__, 42, std::string("after clear"));
    const auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].line, 42);
    EXPECT_EQ(messages[0].group, 9);
}

TEST(ZUKDebugCaptureTest, ReportsFromAnotherProcessShareTheRing)
{
    ZUKDebugCapture capture;
    ASSERT_GE(capture.OpenStatus(), 0);
    ZUK_REPORT(7, ZUK_DebugSeverity_Notice, "parent before fork");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < 100; ++i)
            ZUK_REPORT(7, ZUK_DebugSeverity_Notice, "child %d", i);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ZUK_REPORT(7, ZUK_DebugSeverity_Notice, "parent after fork");
    size_t fromChild = 0;
    for (const auto& m : capture.Messages()) {
        if (m.text.rfind("child ", 0) == 0) {
            ++fromChild;
            EXPECT_EQ(m.processId, static_cast<uint64_t>(child));
            EXPECT_EQ(m.threadId, static_cast<uint64_t>(child));  // the child's only thread
        } else {
            EXPECT_EQ(m.processId, static_cast<uint64_t>(getpid()));
        }
    }
    EXPECT_EQ(fromChild, 100u);
    EXPECT_EQ(capture.Count(7), 102u);
}
