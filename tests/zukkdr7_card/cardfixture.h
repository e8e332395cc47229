// Fixture of the card tests: a freshly reset simulated card of a chosen model
// on a manual clock, opened through the card class.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7simtestapi.h"

// A fixture deriving from this one calls ASSERT_NO_FATAL_FAILURE(CardTest::SetUp())
// (and likewise OpenAs): an assertion in a called function returns only from
// that function, and without the simulator `sim` is null.
class CardTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        ASSERT_NE(sim, nullptr) << "the simulated cards are not loaded (ZUK_KDR7_SIMULATOR)";
        sim->SetManualClock(true);
        sim->ResetAll();
    }
    void TearDown() override
    {
        card.reset();
        if (sim) {
            sim->ClearFailures();
            sim->SetManualClock(false);
        }
    }

    // Opens card 0 as the given model (DEVICE_ID_NOTFOUND: the default model).
    void OpenAs(KDR7DeviceID model = DEVICE_ID_NOTFOUND)
    {
        if (model != DEVICE_ID_NOTFOUND)
            sim->SetBoardID(0, model);
        card.reset(new CKDR7Card(0, ""));
        ASSERT_TRUE(card->IsOpen());
    }

    // The first model of the SDK's table that satisfies `want`.
    static KDR7DeviceID FindModel(const std::function<bool(KDR7DeviceID)>& want)
    {
        for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
            KDR7DeviceID id = KDR7DeviceModelAtRow(row);
            if (id != DEVICE_ID_NOTFOUND && want(id))
                return id;
        }
        return DEVICE_ID_NOTFOUND;
    }

    uint32_t Peek(uint32_t reg)
    {
        uint32_t v = 0;
        EXPECT_TRUE(sim->PeekRegister(0, reg, v)) << "register " << reg;
        return v;
    }
    void Poke(uint32_t reg, uint32_t value) { ASSERT_TRUE(sim->PokeRegister(0, reg, value)); }
    uint32_t Field(uint32_t reg, uint32_t mask, uint32_t shift) { return (Peek(reg) & mask) >> shift; }

    // Runs `op` on another thread and moves sim time by `stepNs` once for each
    // interrupt wait it makes on card 0 (never again before that wait has been
    // answered), until it ends.
    template <typename Op>
    bool RunWithClock(Op op, uint64_t stepNs)
    {
        auto f = std::async(std::launch::async, op);
        bool advanced = false;
        uint64_t answeredAtAdvance = 0;
        for (int i = 0; i < 200000; ++i) {
            if (f.wait_for(std::chrono::microseconds(50)) == std::future_status::ready)
                return f.get();
            const uint64_t answered = sim->Counters(0).waits;
            if (sim->WaitersBlocked() > 0 && (!advanced || answered != answeredAtAdvance)) {
                answeredAtAdvance = answered;
                advanced = true;
                sim->AdvanceClockNs(stepNs);
            }
        }
        ADD_FAILURE() << "operation never finished";
        sim->AdvanceClockNs(1000000000);
        return f.get();
    }

    // One field of 1080i59.94 (and one frame of 59.94p): 1001/60000 s, rounded up.
    static constexpr uint64_t kFieldNs = 16683334;
    static constexpr uint64_t kTimeoutNs = 68000000;
    static constexpr uint32_t kGC2 = 267;
    KDR7SimTestAPI* sim = nullptr;
    std::unique_ptr<CKDR7Card> card;
};
