// Fixture of the tests that run on the simulated cards (ZUK_KDR7_SIMULATOR is
// set for them by CMake).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kdr7simtestapi.h"
#include "zukwait.h"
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
    // Blocks until `n` threads wait inside the simulated driver. The bound
    // only turns a hang into a failure: on a loaded machine a thread may take
    // seconds to reach its wait.
    void AwaitWaiters(unsigned n)
    {
        zuktest::waitFor([&] { return sim->WaitersBlocked() >= n; }, 60000, 1);
        ASSERT_GE(sim->WaitersBlocked(), n);
    }

    static constexpr uint32_t kModel = 0x10538200;
    // One field of 1080i59.94 (and one frame of 59.94p): 1001/60000 s.
    static constexpr uint64_t kFieldNs = 16683334;
    KDR7SimTestAPI* sim = nullptr;
};
