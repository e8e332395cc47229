// Fixture of the tests on a simulated card: a freshly reset card on a manual
// clock, opened through the card class, with register access and a way to run
// an operation that waits for interrupts.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7simtestapi.h"

// A fixture deriving from this one calls ASSERT_NO_FATAL_FAILURE(SimCardTest::SetUp())
// (and likewise OpenAs): an assertion in a called function returns only from
// that function, and without the simulator `sim` is null.
class SimCardTest : public ::testing::Test {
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

    // Opens card 0 as the given model (DEVICE_ID_NOTFOUND: the default model),
    // closing the card opened before.
    void OpenAs(KDR7DeviceID model = DEVICE_ID_NOTFOUND)
    {
        card.reset();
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

    uint32_t Peek(uint32_t reg, unsigned cardIndex = 0)
    {
        uint32_t v = 0;
        EXPECT_TRUE(sim->PeekRegister(cardIndex, reg, v)) << "register " << reg;
        return v;
    }
    void Poke(uint32_t reg, uint32_t value) { ASSERT_TRUE(sim->PokeRegister(0, reg, value)); }
    uint32_t Field(uint32_t reg, uint32_t mask, uint32_t shift) { return (Peek(reg) & mask) >> shift; }

    // How RunWithClock moves sim time while the operation waits on card 0.
    enum class ClockSteps {
        // Once for each interrupt wait, never again before that wait has been
        // answered.
        PerAnsweredWait,
        // Whenever the operation is blocked in a wait (a wait on an input
        // without signal then times out in sim time).
        WhileBlocked,
    };

    // Runs `op` on another thread and moves sim time by `stepNs` as `steps`
    // says until it ends. A waiter still blocked a second of real time after
    // a step gets another step, so one step that did not answer a wait cannot
    // stall the run on a busy machine; the whole run is bounded by real time,
    // not by a count of polls (each poll can oversleep on a loaded machine).
    template <typename Op>
    bool RunWithClock(Op op, uint64_t stepNs, ClockSteps steps = ClockSteps::PerAnsweredWait)
    {
        using Clock = std::chrono::steady_clock;
        auto f = std::async(std::launch::async, op);
        bool advanced = false;
        uint64_t answeredAtAdvance = 0;
        Clock::time_point lastAdvance = Clock::now();
        const Clock::time_point end = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < end) {
            if (f.wait_for(std::chrono::microseconds(50)) == std::future_status::ready)
                return f.get();
            if (sim->WaitersBlocked() == 0)
                continue;
            if (steps == ClockSteps::WhileBlocked) {
                sim->AdvanceClockNs(stepNs);
                continue;
            }
            const uint64_t answered = sim->Counters(0).waits;
            if (!advanced || answered != answeredAtAdvance || Clock::now() - lastAdvance > std::chrono::seconds(1)) {
                answeredAtAdvance = answered;
                advanced = true;
                lastAdvance = Clock::now();
                sim->AdvanceClockNs(stepNs);
            }
        }
        ADD_FAILURE() << "operation never finished";
        sim->AdvanceClockNs(1000000000);
        return f.get();
    }

    KDR7SimTestAPI* sim = nullptr;
    std::unique_ptr<CKDR7Card> card;
};
