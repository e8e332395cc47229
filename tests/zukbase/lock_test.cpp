#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "system/zukatomic.h"
#include "system/zuklock.h"

namespace {

// Runs `fn` on another thread and returns its result.
template <typename Fn>
auto OnOtherThread(Fn fn) -> decltype(fn())
{
    decltype(fn()) result{};
    std::thread t([&] { result = fn(); });
    t.join();
    return result;
}

}  // namespace

TEST(ZUKLockTest, RecursiveHoldIsReleasedOnlyByTheLastUnlock)
{
    ZUKLock lock("recursive");
    ASSERT_TRUE(lock.IsValid());
    ASSERT_EQ(lock.Lock(), ZUK_STATUS_SUCCESS);
    ASSERT_EQ(lock.Lock(0), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(OnOtherThread([&] { return lock.Lock(0); }), ZUK_STATUS_TIMEOUT);
    ASSERT_EQ(lock.Unlock(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(OnOtherThread([&] { return lock.Lock(0); }), ZUK_STATUS_TIMEOUT);
    ASSERT_EQ(lock.Unlock(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(OnOtherThread([&] {
                  ZUKStatus st = lock.Lock(0);
                  if (st == ZUK_STATUS_SUCCESS)
                      lock.Unlock();
                  return st;
              }),
              ZUK_STATUS_SUCCESS);
}

TEST(ZUKLockTest, BoundedWaitTimesOutWhileAnotherThreadHolds)
{
    ZUKLock lock(nullptr);
    ASSERT_EQ(lock.Lock(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(OnOtherThread([&] { return lock.Lock(100); }), ZUK_STATUS_TIMEOUT);
    lock.Unlock();
}

TEST(ZUKLockTest, WaiterGetsTheLockOnceReleased)
{
    ZUKLock lock("handoff");
    ASSERT_EQ(lock.Lock(), ZUK_STATUS_SUCCESS);
    std::atomic<int> result{1};
    std::thread waiter([&] {
        result = lock.Lock(ZUKLock::kInfinite);
        lock.Unlock();
    });
    lock.Unlock();
    waiter.join();
    EXPECT_EQ(result.load(), ZUK_STATUS_SUCCESS);
}

TEST(ZUKLockTest, NonOwnerCannotUnlock)
{
    ZUKLock lock("owned");
    EXPECT_EQ(lock.Unlock(), ZUK_STATUS_FAIL);  // free lock: nobody owns it
    ASSERT_EQ(lock.Lock(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(OnOtherThread([&] { return lock.Unlock(); }), ZUK_STATUS_FAIL);
    // The holder still has it.
    EXPECT_EQ(OnOtherThread([&] { return lock.Lock(0); }), ZUK_STATUS_TIMEOUT);
    EXPECT_EQ(lock.Unlock(), ZUK_STATUS_SUCCESS);
}

TEST(ZUKLockTest, CopyIsAnIndependentLock)
{
    ZUKLock original("original");
    ZUKLock copy(original);
    ASSERT_EQ(copy.Lock(), ZUK_STATUS_SUCCESS);
    EXPECT_EQ(OnOtherThread([&] {
                  ZUKStatus st = original.Lock(0);
                  if (st == ZUK_STATUS_SUCCESS)
                      original.Unlock();
                  return st;
              }),
              ZUK_STATUS_SUCCESS);
    original = copy;  // assignment shares nothing either
    EXPECT_EQ(OnOtherThread([&] {
                  ZUKStatus st = original.Lock(0);
                  if (st == ZUK_STATUS_SUCCESS)
                      original.Unlock();
                  return st;
              }),
              ZUK_STATUS_SUCCESS);
    copy.Unlock();
}

TEST(ZUKLockTest, AutoLockHoldsForItsScopeAndIgnoresNull)
{
    ZUKLock lock("scoped");
    {
        ZUKAutoLock hold(&lock);
        EXPECT_EQ(OnOtherThread([&] { return lock.Lock(0); }), ZUK_STATUS_TIMEOUT);
    }
    EXPECT_EQ(OnOtherThread([&] {
                  ZUKStatus st = lock.Lock(0);
                  if (st == ZUK_STATUS_SUCCESS)
                      lock.Unlock();
                  return st;
              }),
              ZUK_STATUS_SUCCESS);
    { ZUKAutoLock none(nullptr); }
}

TEST(ZUKLockTest, MutualExclusionUnderContention)
{
    ZUKLock lock("counter");
    int64_t plain = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                ZUKAutoLock hold(&lock);
                ++plain;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(plain, 80000);
}

TEST(ZUKAtomicTest, IncrementDecrementExchangeWrap)
{
    volatile uint32_t u32 = 0xFFFFFFFFu;
    EXPECT_EQ(ZUKAtomic::Increment(&u32), 0u);
    EXPECT_EQ(ZUKAtomic::Decrement(&u32), 0xFFFFFFFFu);
    volatile int32_t i32 = 0;
    EXPECT_EQ(ZUKAtomic::Decrement(&i32), -1);
    volatile int64_t i64 = 41;
    EXPECT_EQ(ZUKAtomic::Increment(&i64), 42);
    volatile uint64_t u64 = 0;
    EXPECT_EQ(ZUKAtomic::Decrement(&u64), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(ZUKAtomic::Exchange(&u64, 7ull), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(ZUKAtomic::Exchange(&u64, 7ull), 7ull);  // old value even when equal
    int a = 0, b = 0;
    void* volatile p = &a;
    EXPECT_EQ(ZUKAtomic::Exchange(&p, &b), &a);
    EXPECT_EQ(p, &b);
}

TEST(ZUKAtomicTest, ConcurrentIncrementsAreNotLost)
{
    volatile uint32_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50000; ++i)
                ZUKAtomic::Increment(&counter);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 200000u);
}
