/*
 * Exercises timing logs, running averages, memory blocks and named segments, and the statistics
 * slots of the debug log. Where log output matters, a ZUKDebugCapture is constructed first, and
 * the checks then read back the messages it collected. The debug log lives in a named segment too,
 * which is why segment failures must stay out of it. The size hooks, the statistic names and the
 * ZUKLog state belong to the whole process, so a test that changes one either puts it back or
 * relies on finding it unset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "system/zukdebug.h"
#include "system/zukdebugcapture.h"
#include "system/zukmemory.h"
#include "system/zuktime.h"
#include "system/zuktimelog.h"

TEST(ZUKTimeLogTest, ReportsOnlyWhileTheGroupIsOn)
{
    ZUKDebugCapture capture;
    // With destination 0 the group is off: the three print calls below must add no message, though
    // PrintDelta still takes its measurement.
    ZUKDebug::SetDestination(44, 0);
    ZUKTimeLog log("DMA", 44);
    ZUKTime::Sleep(2);
    log.PrintDelta("off", true);
    log.PrintValue(5, "off");
    log.Print("off");
    EXPECT_GE(log.GetLastDelta(), 2000);  // measured even though nothing printed
    EXPECT_EQ(capture.Count(44), 0u);

    ZUKDebug::SetDestination(44, 1);
    log.PrintValue(1234, "text");
    log.PrintValue(7);
    log.Print("hello");
    log.PrintReset();
    const auto msgs = capture.Messages();
    ASSERT_EQ(msgs.size(), 4u);
    EXPECT_EQ(msgs[0].text, "DMA-text = 1234");
    EXPECT_EQ(msgs[0].severity, 7);
    EXPECT_EQ(msgs[0].group, 44);
    EXPECT_EQ(msgs[1].text, "DMA = 7");
    EXPECT_EQ(msgs[2].text, "DMA-hello");
    EXPECT_EQ(msgs[3].text, "DMA-(** Reset **) = 0");
}

TEST(ZUKTimeLogTest, ThresholdSuppressesShortDeltas)
{
    ZUKDebugCapture capture;
    ZUKTimeLog log(std::string("T"), 45);
    log.PrintDelta(60000000, "slow", false);  // a minute: never reached here
    EXPECT_EQ(capture.Count(45), 0u);
    ZUKTime::Sleep(2);
    log.PrintDelta(1000, "slow", false);
    EXPECT_EQ(capture.Count(45), 1u);
    EXPECT_TRUE(capture.Contains("T-slow = "));
}

TEST(ZUKRunAverageTest, WindowOfSamples)
{
    ZUKRunAverage avg(4);
    EXPECT_EQ(avg.LastValue(), -1);
    EXPECT_EQ(avg.Average(), 0);
    avg.Mark(10);
    avg.Mark(20);
    EXPECT_EQ(avg.MarkAverage(30), 20);
    EXPECT_EQ(avg.LastValue(), 30);
    avg.Mark(40);
    // The fifth mark overwrites the oldest, 10, so the sum is 140 over 4 slots. Before the window
    // was full, the average above divided by the marks made so far: 60 / 3 = 20.
    EXPECT_EQ(avg.MarkAverage(50), 35);  // slots 50,20,30,40
    EXPECT_EQ(avg.LastValue(), 50);
    avg.Reset();
    EXPECT_EQ(avg.LastValue(), -1);
    avg.Resize(2);
    avg.Mark(1);
    avg.Mark(3);
    avg.Mark(5);
    EXPECT_EQ(avg.Average(), 4);

    ZUKRunTimeAverage t(3);
    ZUKTime::Sleep(1);
    EXPECT_GE(t.MarkDeltaTime(), 1000);
    EXPECT_GE(t.MarkDeltaAverage(), 0);
    EXPECT_EQ(t.Count(), 2u);
    t.Reset();
    EXPECT_EQ(t.Count(), 0u);

    // Holds only while nothing earlier in this process has left ZUKLog initialized, so a test that
    // builds one before this point could break it.
    EXPECT_FALSE(ZUKLog::IsInitialized());
    ZUKLog marker;
    EXPECT_TRUE(ZUKLog::IsInitialized());
}

TEST(ZUKMemoryTest, HeapAndAlignedBlocks)
{
    ZUKDebugCapture capture;
    // A size of zero gives null and a message, and freeing null is reported as well instead of
    // being ignored as free() does.
    EXPECT_EQ(ZUKMemory::Allocate(0), nullptr);
    EXPECT_TRUE(capture.Contains("ZUKMemory::Allocate\t size is 0"));
    ZUKMemory::Free(nullptr);
    EXPECT_TRUE(capture.Contains("ZUKMemory::Free\t memory address is NULL"));
    void* p = ZUKMemory::Allocate(100);
    ASSERT_NE(p, nullptr);
    ZUKMemory::Free(p);
    void* a = ZUKMemory::AllocateAligned(100, 4096);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 4096, 0u);
    ZUKMemory::FreeAligned(a);
    EXPECT_EQ(ZUKMemory::AllocateAligned(0, 64), nullptr);
    ZUKMemory::FreeAligned(nullptr);
    EXPECT_TRUE(capture.Contains("ZUKMemory::FreeAligned\tmemory address is NULL"));
}

TEST(ZUKMemoryTest, NamedSegmentsAreSharedAndCounted)
{
    ZUKDebugCapture capture;
    // The process id keeps parallel runs apart, and the removal clears an object that an earlier
    // process with the same id left behind.
    const std::string name = "zuk-test-seg-" + std::to_string(getpid());
    ZUKMemory::RemoveShared(name.c_str());
    size_t size = 4704824;
    auto* a = static_cast<uint8_t*>(ZUKMemory::AllocateShared(&size, name.c_str()));
    ASSERT_NE(a, nullptr);
    // Sizes are rounded up to whole pages and written back: 4704824 needs 1149 pages of 4096,
    // which is 4706304. The second call asks for 10 bytes, yet gets the same address and the full
    // size of the segment already mapped.
    EXPECT_EQ(size, 4706304u);
    size_t size2 = 10;
    auto* b = static_cast<uint8_t*>(ZUKMemory::AllocateShared(&size2, name.c_str()));
    EXPECT_EQ(a, b);
    EXPECT_EQ(size2, 4706304u);
    a[100] = 0x5A;
    ZUKMemory::FreeShared(a);
    EXPECT_EQ(b[100], 0x5A);  // still mapped: one reference left
    ZUKMemory::FreeShared(b);

    // The object keeps its contents for the next mapping; created 0660.
    size = 4096 * 2000;
    // The request is now 8192000 bytes, more than the object was sized for, so it must grow
    // without losing byte 100. Releasing the last reference does not delete the object; that takes
    // RemoveShared.
    auto* c = static_cast<uint8_t*>(ZUKMemory::AllocateShared(&size, name.c_str()));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c[100], 0x5A);
    struct stat st{};
    ASSERT_EQ(stat(("/dev/shm/" + name).c_str(), &st), 0);
    // A plain create under a umask of 022 would leave 0640, so the mode must not depend on the
    // umask.
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    ZUKMemory::FreeShared(c);
    EXPECT_TRUE(ZUKMemory::RemoveShared(name.c_str()));

    int local = 0;
    capture.Clear();
    ZUKMemory::FreeShared(&local);
    EXPECT_TRUE(capture.Contains("ZUKMemory::FreeShared  memory not found"));
    size = 0;
    EXPECT_EQ(ZUKMemory::AllocateShared(&size, name.c_str()), nullptr);
    size = 1;
    EXPECT_EQ(ZUKMemory::AllocateShared(&size, ""), nullptr);
    EXPECT_EQ(ZUKMemory::AllocateShared(&size, nullptr), nullptr);
    EXPECT_EQ(ZUKMemory::AllocateShared(nullptr, name.c_str()), nullptr);
    EXPECT_TRUE(capture.Contains("ZUKMemory::AllocateShared  share name is empty"));
}

// A segment the system refuses is reported to the system log alone: the debug
// log lives in a named segment itself, so nothing of it reaches the capture.
TEST(ZUKMemoryTest, SegmentFailuresStayOutOfTheDebugLog)
{
    ZUKDebugCapture capture;
    // If the log had not opened, a count of zero messages would prove nothing.
    ASSERT_GE(capture.OpenStatus(), 0);
    const std::string longName(300, 'z');
    // A slash inside the name and a length above the usual 255-character limit both make the
    // system refuse the object.
    for (const std::string& name : {std::string("zuk-test-seg/inner"), longName}) {
        capture.Clear();
        size_t size = 4096;
        EXPECT_EQ(ZUKMemory::AllocateShared(&size, name.c_str()), nullptr) << name;
        EXPECT_EQ(capture.Count(), 0u) << name;
    }
}

// Sizing and checking a segment fail the same way: nothing in the debug log,
// a null result, and an object this call made is gone again; one that was
// there before is left as it was.
namespace {
// Number of length checks made, reset by the test before each call under study. It tells whether
// AllocateShared went on to the check after sizing.
int gLengthChecks = 0;
int FailSetLength(int, long long)
{
    errno = EFBIG;
    return -1;
}
int FailGetLength(int, long long*)
{
    ++gLengthChecks;
    errno = EIO;
    return -1;
}
// Succeeds but reports 4096 bytes, half of the 8192 the test asks for, so the comparison of sizes
// has to catch it.
int ShortGetLength(int, long long* length)
{
    ++gLengthChecks;
    *length = 4096;
    return 0;
}
int CountedGetLength(int fd, long long* length)
{
    ++gLengthChecks;
    struct stat st{};
    if (fstat(fd, &st) != 0)
        return -1;
    *length = st.st_size;
    return 0;
}
}  // namespace

TEST(ZUKMemoryTest, SizingFailuresStayOutOfTheDebugLogAndLeaveNoSegment)
{
    struct Case {
        const char* what;
        int (*setLength)(int, long long);
        int (*getLength)(int, long long*);
        int lengthChecks;  // a failed sizing ends the call before the check
    };
    const Case cases[] = {
        {"ftruncate fails", FailSetLength, CountedGetLength, 0},
        {"fstat fails", nullptr, FailGetLength, 1},
        {"fstat finds it short", nullptr, ShortGetLength, 1},
    };
    ZUKDebugCapture capture;
    ASSERT_GE(capture.OpenStatus(), 0);
    // The reference reaches the live hooks while saved is a copy, so assigning saved back undoes
    // the change.
    ZUKMemory::SharedSizeCalls& calls = ZUKMemory::SharedSizeCallsForTest();
    const ZUKMemory::SharedSizeCalls saved = calls;
    const std::string name = "zuk-test-size-" + std::to_string(getpid());
    const std::string path = "/dev/shm/" + name;
    ZUKMemory::RemoveShared(name.c_str());
    for (const Case& c : cases) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (existing ? ", object there before" : ", new object"));
            // The object is made with the real calls and marked, then released without removal, so
            // the failing call meets it as an older object.
            if (existing) {
                size_t size = 4096;
                auto* p = static_cast<uint8_t*>(ZUKMemory::AllocateShared(&size, name.c_str()));
                ASSERT_NE(p, nullptr);
                p[10] = 0x77;
                ZUKMemory::FreeShared(p);
            }
            capture.Clear();
            gLengthChecks = 0;
            calls.setLength = c.setLength ? c.setLength : saved.setLength;
            calls.getLength = c.getLength;
            size_t size = 8192;
            void* p = ZUKMemory::AllocateShared(&size, name.c_str());
            // Put back at once, because the reopening further down must run with the real calls.
            calls = saved;
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(gLengthChecks, c.lengthChecks);
            EXPECT_EQ(capture.Count(), 0u);
            struct stat st{};
            if (!existing) {
                EXPECT_NE(stat(path.c_str(), &st), 0) << "a segment was left in /dev/shm";
            } else {
                ASSERT_EQ(stat(path.c_str(), &st), 0) << "an existing segment was removed";
                size = 4096;
                auto* q = static_cast<uint8_t*>(ZUKMemory::AllocateShared(&size, name.c_str()));
                ASSERT_NE(q, nullptr);
                EXPECT_EQ(q[10], 0x77);
                ZUKMemory::FreeShared(q);
            }
            if (p)
                ZUKMemory::FreeShared(p);
            ZUKMemory::RemoveShared(name.c_str());
        }
    }
}

TEST(ZUKDebugStatTest, SlotArithmetic)
{
    ZUKDebugStat s;
    s.Reset();
    EXPECT_EQ(s.fMin, 0xFFFFFFFFu);
    EXPECT_EQ(s.Minimum(0), 0xFFFFFFFFu);
    EXPECT_EQ(s.Maximum(0), 0u);
    EXPECT_EQ(s.Average(), 0.0);
    EXPECT_FALSE(s.Stop());  // never started
    // Twelve values go into eleven slots, so 120 overwrites 10 at index 0. The average covers the
    // stored values alone, 770 / 11 = 70, while fMin keeps the 10 that was overwritten.
    for (uint32_t v = 1; v <= 12; ++v)
        s.SetValue(v * 10);
    EXPECT_EQ(s.fCount, 12u);
    EXPECT_EQ(s.fValues[0], 120u);  // twelfth value at index 0
    EXPECT_EQ(s.fMin, 10u);
    EXPECT_EQ(s.fMax, 120u);
    EXPECT_DOUBLE_EQ(s.Average(), (120.0 + 20 + 30 + 40 + 50 + 60 + 70 + 80 + 90 + 100 + 110) / 11);
    EXPECT_FALSE(s.IncrementCount(0));
    ZUKDebugStat full = s;
    // At the limit the flag decides: false refuses the step, true lets the counter wrap to 0.
    // Going below 0 is refused in the same way.
    full.fCount = 0xFFFFFFFFu;
    EXPECT_FALSE(full.IncrementCount(1, false));
    EXPECT_TRUE(full.IncrementCount(1, true));
    EXPECT_EQ(full.fCount, 0u);
    EXPECT_FALSE(full.DecrementCount(1, false));
    std::ostringstream os;
    ZUKDebugStat one;
    one.Reset();
    one.SetValue(5);
    one.fLastTime = 9;
    os << one;
    EXPECT_EQ(os.str(), "5 (min), 5 (avg), 5 (max), 1 (cnt), 9");
}

TEST(ZUKDebugStatTest, KeyNames)
{
    EXPECT_EQ(ZUKDebugStat::StatKeyName(0), "RdReg");
    EXPECT_EQ(ZUKDebugStat::StatKeyName(25), "ACXferRPCDec");
    EXPECT_EQ(ZUKDebugStat::StatKeyName(26), "");
    EXPECT_EQ(ZUKDebugStat::NamedStatKeys().size(), 26u);
    // An empty name takes the key out of the named list. The table outlives the test, so the name
    // is set again at the end for tests that run later.
    EXPECT_TRUE(ZUKDebugStat::SetStatKeyName(22, ""));
    EXPECT_EQ(ZUKDebugStat::StatKeyName(22), "");
    EXPECT_EQ(ZUKDebugStat::NamedStatKeys().size(), 25u);
    ZUKDebugStat::SetStatKeyName(22, "KDR7Msg");
    EXPECT_EQ(ZUKDebugStat::NamedStatKeys().size(), 26u);
}

TEST(ZUKDebugStatsTest, SlotsInTheSharedLog)
{
    // Needs the debug log closed, which is why it comes before the capture is constructed.
    EXPECT_EQ(ZUKDebug::StatsCapacity(), 0u);  // closed
    EXPECT_EQ(ZUKDebug::StatTimerStart(0), ZUK_STATUS_INITIALIZE);
    ZUKDebugCapture capture;
    EXPECT_EQ(ZUKDebug::StatsCapacity(), 256u);
    EXPECT_TRUE(ZUKDebug::HasStats());
    EXPECT_EQ(ZUKDebug::TotalBytes(), 4704824u);
    ZUKDebugStat before;
    EXPECT_EQ(ZUKDebug::StatTimerStart(0), ZUK_STATUS_FAIL);  // not allocated
    EXPECT_EQ(ZUKDebug::StatGetInfo(0, before), ZUK_STATUS_FAIL);
    uint32_t change0 = 0;
    ASSERT_EQ(ZUKDebug::StatGetSequenceNum(change0), ZUK_STATUS_SUCCESS);

    ASSERT_EQ(ZUKDebug::StatAllocate(5), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(ZUKDebug::StatAllocate(5), ZUK_STATUS_FAIL);
    EXPECT_EQ(ZUKDebug::StatAllocate(256), ZUK_STATUS_RANGE);
    // By the formula below, slot 252 would have its bit in the word at 64 + 8 * 63 = 568.
    EXPECT_EQ(ZUKDebug::StatAllocate(252), ZUK_STATUS_RANGE);  // would overlay group masks
    EXPECT_TRUE(ZUKDebug::StatIsAllocated(5));
    ASSERT_EQ(ZUKDebug::StatTimerStart(5), ZUK_STATUS_SUCCESS);
    ZUKTime::SleepInMicroseconds(250);
    ASSERT_EQ(ZUKDebug::StatTimerStop(5), ZUK_STATUS_SUCCESS);
    ZUKDebugStat info;
    ASSERT_EQ(ZUKDebug::StatGetInfo(5, info), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(info.fCount, 1u);
    EXPECT_GE(info.fValues[0], 250u);
    EXPECT_EQ(info.fMin, info.fMax);
    std::vector<uint32_t> keys;
    uint32_t change = 0;
    ASSERT_EQ(ZUKDebug::StatGetKeys(keys, change), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(keys, std::vector<uint32_t>{5});
    // Only the successful allocation counts; the three refused ones leave the number alone.
    EXPECT_EQ(change, change0 + 1);

    // Bit of slot s: bit (s mod 64) of the 64-bit word at 64 + 8*(s div 4).
    ASSERT_EQ(ZUKDebug::StatAllocate(70), ZUK_STATUS_SUCCESS);
    const auto* seg = static_cast<const uint8_t*>(ZUKDebug::GetPrivateDataLoc());
    uint64_t word = 0;
    // Slot 70 uses offset 64 + 8 * 17 = 200 and bit 6; slot 5 uses offset 64 + 8 = 72 and bit 5.
    std::memcpy(&word, seg + 64 + 8 * (70 / 4), 8);
    EXPECT_EQ(word, uint64_t(1) << 6);
    std::memcpy(&word, seg + 64 + 8 * (5 / 4), 8);
    EXPECT_EQ(word, uint64_t(1) << 5);

    ASSERT_EQ(ZUKDebug::StatSetValue(70, 42), ZUK_STATUS_SUCCESS);
    ASSERT_EQ(ZUKDebug::StatCounterIncrement(70, 3), ZUK_STATUS_SUCCESS);
    ZUKDebug::StatGetInfo(70, info);
    EXPECT_EQ(info.fCount, 4u);
    EXPECT_EQ(ZUKDebug::StatFree(70), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(ZUKDebug::StatFree(70), ZUK_STATUS_FAIL);
    std::set<uint32_t> keySet;
    ZUKDebug::StatGetKeys(keySet, change);
    EXPECT_EQ(keySet, std::set<uint32_t>{5});
    // Two allocations and one free make three; setting a value, counting and the failed second
    // free do not change the number.
    EXPECT_EQ(change, change0 + 3);
    // Group masks of groups 0 and 1 were not disturbed by the statistics.
    uint32_t m1 = 0;
    ZUKDebug::GetDestination(1, m1);
    EXPECT_EQ(m1, 1u);
}
