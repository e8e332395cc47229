// Register database: lazy build, disposal, and concurrent first use.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "kdr7registerexpert.h"
#include "system/zukdebugcapture.h"

namespace {

using RE = CKDR7RegisterExpert;

// Checks when the shared register database is built, when it is dropped and what it reports,
// through static calls alone. Two counters carry the checks: the instance tally, which grows with
// each build, and the living count, which returns to 0 on disposal. The tally runs on across
// tests, so expectations are relative to a value read beforehand. Tests that need a fresh build
// call Deallocate first, because the database outlives the test that built it. The last two tests
// race queries against the first build and against disposal.
TEST(RegDbLifecycle, BuiltOnFirstQueryAndRebuiltAfterDeallocate)
{
    // The result is ignored here, because an earlier test may or may not have left a database
    // behind.
    RE::Deallocate();
    ASSERT_FALSE(RE::IsAllocated());
    EXPECT_FALSE(RE::IsAllocated());  // asking does not build
    EXPECT_FALSE(RE::Deallocate());
    EXPECT_EQ(RE::GetLivingInstanceCount(), 0u);

    const uint32_t tally = RE::GetInstanceTally();
    EXPECT_EQ(RE::GetDisplayName(0), "kRegGlobalControl");
    EXPECT_TRUE(RE::IsAllocated());
    EXPECT_EQ(RE::GetInstanceTally(), tally + 1);
    EXPECT_EQ(RE::GetLivingInstanceCount(), 1u);

    // Allocate returns true in both cases, so only the unchanged tally shows that nothing was
    // built.
    EXPECT_TRUE(RE::Allocate());  // already there: no second build
    EXPECT_EQ(RE::GetInstanceTally(), tally + 1);

    EXPECT_TRUE(RE::Deallocate());
    EXPECT_EQ(RE::GetLivingInstanceCount(), 0u);
    EXPECT_FALSE(RE::IsAllocated());

    // A different kind of query must trigger the build as well, hence the second step of the
    // tally.
    uint32_t reg = 0, index = 0;
    EXPECT_TRUE(RE::GetCrosspointSelectGroupRegisterInfo(KDR7_XptFrameBuffer1Input, reg, index));
    EXPECT_EQ(RE::GetInstanceTally(), tally + 2);
    EXPECT_EQ(RE::GetLivingInstanceCount(), 1u);

    EXPECT_TRUE(RE::Deallocate());
    EXPECT_TRUE(RE::Allocate());
    EXPECT_EQ(RE::GetInstanceTally(), tally + 3);
    EXPECT_EQ(RE::GetLivingInstanceCount(), 1u);
}

// The build and the disposal each write their line in group 11: the counts
// of living and built databases, and after the build the container sizes,
// the class-name cache still empty.
TEST(RegDbLifecycle, BuildAndDisposalReportTheirCounts)
{
    // Dropping the old database before the capture opens keeps its disposal line out of the
    // captured text and makes the Allocate below a real build.
    RE::Deallocate();
    ZUKDebugCapture capture;
    ASSERT_GE(capture.OpenStatus(), 0);
    // The build line counts the new database too, so the expected total is one above the current
    // tally.
    const uint32_t total = RE::GetInstanceTally() + 1;
    ASSERT_TRUE(RE::Allocate());
    std::vector<std::string> lines = capture.Texts(11);
    ASSERT_EQ(lines.size(), 2u);
    const std::string built = "::RegisterExpert: 1 extant, " + std::to_string(total) + " total";
    // The first 18 characters are "0x" and 16 lower-case hex digits, which vary from run to run,
    // so only their shape is checked.
    ASSERT_EQ(lines[0].size(), 18 + built.size()) << lines[0];
    EXPECT_EQ(lines[0].compare(0, 2, "0x"), 0);
    // The search starts after "0x" and must stop at position 18, the first colon of
    // "::RegisterExpert".
    EXPECT_EQ(lines[0].find_first_not_of("0123456789abcdef", 2), 18u) << lines[0];
    EXPECT_EQ(lines[0].substr(18), built);
    // Both build lines must start with the same 18 characters, which ties them to one instance.
    const std::string prefix = lines[0].substr(0, 18) + "::RegisterExpert: ";
    EXPECT_EQ(lines[1].compare(0, prefix.size(), prefix), 0) << lines[1];
    EXPECT_NE(lines[1].find("RegsToStrsMap="), std::string::npos);
    EXPECT_NE(lines[1].find(" XptRegInfoToInpXptsMap="), std::string::npos);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 13), " RegClasses=0") << lines[1];

    capture.Clear();
    EXPECT_TRUE(RE::Deallocate());
    lines = capture.Texts(11);
    ASSERT_EQ(lines.size(), 1u);
    // Disposal lowers the extant count to 0 but leaves the total as it was.
    EXPECT_EQ(lines[0], prefix.substr(0, 18) + "::~RegisterExpert: 0 extant, " + std::to_string(total) + " total");
}

TEST(RegDbLifecycle, ConcurrentFirstUseBuildsOneCatalogue)
{
    RE::Deallocate();
    ASSERT_FALSE(RE::IsAllocated());
    const uint32_t tally = RE::GetInstanceTally();

    constexpr int kThreads = 16;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::string> names(kThreads);
    // One whole element per thread (a std::vector<bool> packs the threads'
    // flags into shared words).
    std::vector<char> routed(kThreads, 0);
    std::vector<size_t> routingSizes(kThreads, 0);
    std::vector<std::thread> threads;
    // With 16 threads and t % 4, four threads run each kind of query.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Threads report in and then spin on the gate, so the first queries start close
            // together instead of in the order of thread creation.
            ready.fetch_add(1);
            while (!go.load())
                std::this_thread::yield();
            // Each thread starts with a different kind of query.
            switch (t % 4) {
            case 0: names[t] = RE::GetDisplayName(377); break;
            case 1: {
                uint32_t reg = 0, index = 0;
                routed[t] = RE::GetCrosspointSelectGroupRegisterInfo(KDR7_XptHDMIOutQ2Input, reg, index) &&
                            reg == 357 && index == 1;
                break;
            }
            case 2: routingSizes[t] = RE::GetRegistersForClass("kRegClass_Routing").size(); break;
            default: names[t] = RE::GetDisplayName(10006); break;
            }
        });
    }
    while (ready.load() < kThreads)
        std::this_thread::yield();
    go.store(true);
    // The result slots are plain, not atomic; joining first is what makes reading them below well
    // defined.
    for (std::thread& th : threads)
        th.join();

    EXPECT_EQ(RE::GetInstanceTally(), tally + 1);
    EXPECT_EQ(RE::GetLivingInstanceCount(), 1u);
    for (int t = 0; t < kThreads; ++t) {
        switch (t % 4) {
        case 0: EXPECT_EQ(names[t], "kRegGlobalControlCh2"); break;
        case 1: EXPECT_TRUE(routed[t]); break;
        case 2: EXPECT_EQ(routingSizes[t], 35u); break;
        default: EXPECT_EQ(names[t], "VIRTUALREG_START+6"); break;
        }
    }
}

TEST(RegDbLifecycle, QueriesAndDeallocationFromManyThreadsStayConsistent)
{
    constexpr int kThreads = 8;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Only thread 0 disposes, in rounds 0, 50, 100 and 150, while the others keep
                // querying. An answer must be the same whether the database was there or had to be
                // rebuilt.
                if (t == 0 && i % 50 == 0)
                    RE::Deallocate();
                if (RE::GetDisplayName(4096) != "Extract 1 Control")
                    failures.fetch_add(1);
                if (RE::GetInputCrosspointID(402, 2) != KDR7_XptCSC6VidInput)
                    failures.fetch_add(1);
                if (!RE::IsRegisterInClass(10608, "kRegClass_ReadOnly"))
                    failures.fetch_add(1);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_LE(RE::GetLivingInstanceCount(), 1u);
}

}  // namespace
