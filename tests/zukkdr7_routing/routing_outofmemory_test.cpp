// The routing table's register writes when the heap runs out: a program of its
// own, as it replaces operator new with one that can be made to fail.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "kdr7signalrouter.h"
#include "zukreplacednew.h"

namespace {
// Allocations left before the next one fails (negative: none fails).
std::atomic<long> gAllocationsBeforeFailure{-1};
}  // namespace

void* zuktest::ReplacedAllocate(size_t size) noexcept
{
    long left = gAllocationsBeforeFailure.load();
    while (left >= 0 && !gAllocationsBeforeFailure.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0)
        return nullptr;
    return std::malloc(size ? size : 1);
}

TEST(RoutingTableOutOfMemory, RegisterWritesEmptyTheListAndAnswerFalse)
{
    CKDR7SignalRouter table;
    table.AddConnection(KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer1YUV);
    table.AddConnection(KDR7_XptSDIOut2Input, KDR7_XptFrameBuffer2YUV);
    std::vector<KDR7RegInfo> writes;
    ASSERT_TRUE(table.GetRegisterWrites(writes));  // builds the register database once
    ASSERT_EQ(writes.size(), 2u);
    writes.clear();
    writes.shrink_to_fit();
    // The list's first allocation succeeds, the one that grows it fails.
    bool answer = true;
    gAllocationsBeforeFailure = 1;
    EXPECT_NO_THROW(answer = table.GetRegisterWrites(writes));
    gAllocationsBeforeFailure = -1;
    EXPECT_FALSE(answer);
    EXPECT_TRUE(writes.empty());
    // With memory again the same table answers in full.
    EXPECT_TRUE(table.GetRegisterWrites(writes));
    EXPECT_EQ(writes.size(), 2u);
}
