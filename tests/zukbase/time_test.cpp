#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "system/zukprocess.h"
#include "system/zuktime.h"

TEST(ZUKTimeTest, CounterIsMonotonicAndUnitsAgree)
{
    EXPECT_EQ(ZUKTime::GetSystemFrequency(), 1000000000);
    int64_t last = ZUKTime::GetSystemCounter();
    for (int i = 0; i < 1000; ++i) {
        const int64_t now = ZUKTime::GetSystemCounter();
        ASSERT_GE(now, last);
        last = now;
    }
    const int64_t ms = ZUKTime::GetSystemTime();
    const uint64_t us = ZUKTime::GetSystemMicroseconds();
    const uint64_t ms2 = ZUKTime::GetSystemMilliseconds();
    // Taken in order, so each later reading is not before the earlier one.
    EXPECT_LE(static_cast<uint64_t>(ms), us / 1000 + 1);
    EXPECT_LE(us / 1000, ms2 + 1);
    EXPECT_GT(ZUKTime::GetSystemSeconds(), 0.0);
}

TEST(ZUKTimeTest, SleepsAtLeastTheRequestedTime)
{
    int64_t t0 = ZUKTime::GetSystemCounter();
    ZUKTime::Sleep(5);
    EXPECT_GE(ZUKTime::GetSystemCounter() - t0, 5000000);
    t0 = ZUKTime::GetSystemCounter();
    ZUKTime::SleepInMicroseconds(1500);
    EXPECT_GE(ZUKTime::GetSystemCounter() - t0, 1500000);
    t0 = ZUKTime::GetSystemCounter();
    ZUKTime::SleepInNanoseconds(2000000);
    EXPECT_GE(ZUKTime::GetSystemCounter() - t0, 2000000);
    // Non-positive values return at once (no bound asserted on how fast).
    ZUKTime::Sleep(0);
    ZUKTime::Sleep(-5);
    ZUKTime::SleepInMicroseconds(-1);
    ZUKTime::SleepInNanoseconds(0);
}

TEST(ZUKProcessTest, IdentityAndExistence)
{
    EXPECT_EQ(ZUKProcess::GetPid(), static_cast<uint64_t>(getpid()));
    EXPECT_TRUE(ZUKProcess::IsValid(ZUKProcess::GetPid()));
    EXPECT_FALSE(ZUKProcess::Activate(ZUKProcess::GetPid()));
    EXPECT_FALSE(ZUKProcess::Activate("anything"));

    // A child that has ended and been reaped no longer exists.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(ZUKProcess::IsValid(static_cast<uint64_t>(child)));
    EXPECT_FALSE(ZUKProcess::IsValid(0xFFFFFFFFFFull));
}

TEST(ZUKProcessTest, ProcessOfAnotherUserIsAlive)
{
    // pid 1 belongs to root; for an unprivileged caller the probe answers
    // EPERM, which must still count as alive. As root the probe succeeds.
    EXPECT_TRUE(ZUKProcess::IsValid(1));
}
