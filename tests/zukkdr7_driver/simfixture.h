// Fixture of the tests that run on the simulated cards (ZUK_KDR7_SIMULATOR is
// set for them by CMake).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kdr7simtestapi.h"
#include "lin/kdr7linuxdriverinterface.h"

class SimTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        ASSERT_NE(sim, nullptr) << "the simulated cards are not loaded (ZUK_KDR7_SIMULATOR)";
        sim->SetManualClock(false);
        sim->ResetAll();
    }
    void TearDown() override
    {
        if (sim) {
            sim->ClearFailures();
            sim->SetManualClock(false);
        }
    }
    // Blocks until `n` threads wait inside the simulated driver.
    void AwaitWaiters(unsigned n)
    {
        for (int i = 0; i < 20000 && sim->WaitersBlocked() < n; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        ASSERT_GE(sim->WaitersBlocked(), n);
    }

    static constexpr uint32_t kModel = 0x10538200;
    // One field of 1080i59.94 (and one frame of 59.94p): 1001/60000 s.
    static constexpr uint64_t kFieldNs = 16683334;
    KDR7SimTestAPI* sim = nullptr;
};
