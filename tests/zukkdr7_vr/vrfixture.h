// Fixture of the VireRoroveruz, audio and audit tests: a freshly reset
// simulated card on a manual clock, opened through the card class, with
// helpers to step time and to read the pictures the simulated inputs send.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7simtestapi.h"

class VrTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        ASSERT_NE(sim, nullptr) << "the simulated cards are not loaded (ZUK_KDR7_SIMULATOR)";
        sim->SetManualClock(true);
        sim->ResetAll();
        card.reset(new CKDR7Card(0, ""));
        ASSERT_TRUE(card->IsOpen());
    }
    void TearDown() override
    {
        card.reset();
        if (sim) {
            sim->ClearFailures();
            sim->SetManualClock(false);
        }
    }

    uint32_t Peek(uint32_t reg)
    {
        uint32_t v = 0;
        EXPECT_TRUE(sim->PeekRegister(0, reg, v)) << "register " << reg;
        return v;
    }
    void Poke(uint32_t reg, uint32_t value) { ASSERT_TRUE(sim->PokeRegister(0, reg, value)); }

    // Runs `op` on another thread, stepping sim time by `stepNs` while it is
    // blocked in an interrupt wait, until it ends.
    template <typename Op>
    bool RunWithClock(Op op, uint64_t stepNs)
    {
        auto f = std::async(std::launch::async, op);
        for (int i = 0; i < 200000; ++i) {
            if (f.wait_for(std::chrono::microseconds(50)) == std::future_status::ready)
                return f.get();
            if (sim->WaitersBlocked() > 0)
                sim->AdvanceClockNs(stepNs);  // a wait on an input without signal times out in sim time
        }
        ADD_FAILURE() << "operation never finished";
        sim->AdvanceClockNs(1000000000);
        return f.get();
    }

    KDR7VireRoroveruzState State(KDR7Channel channel)
    {
        VIREROROVERUZ_STATUS st;
        EXPECT_TRUE(card->VireRoroveruzGetStatus(channel, st));
        return st.mState;
    }

    bool Stop(KDR7Channel channel)
    {
        return RunWithClock([&] { return card->VireRoroveruzStop(channel, false); }, kFrame5994Ns);
    }

    // Luma (10-bit) of pixel x on one v210 line.
    static uint32_t V210Luma(const uint8_t* line, uint32_t x)
    {
        uint32_t w[4];
        std::memcpy(w, line + (x / 6) * 16, 16);
        static const int word[6] = {0, 1, 1, 2, 3, 3};
        static const int shift[6] = {10, 0, 20, 10, 0, 20};
        return (w[word[x % 6]] >> shift[x % 6]) & 0x3FF;
    }
    // The 32-bit number carried by 32 blocks of 16 pixels on a line.
    static uint32_t V210Number(const uint8_t* line)
    {
        uint32_t n = 0;
        for (uint32_t b = 0; b < 32; ++b)
            n = (n << 1) | (V210Luma(line, b * 16 + 8) > 502 ? 1u : 0u);
        return n;
    }

    static constexpr uint64_t kFrame5994Ns = 16683334;   // 1001/60000 s, rounded up
    static constexpr uint64_t kFrame2997Ns = 33366667;   // 1001/30000 s, rounded up
    static constexpr uint32_t kV210Line1080 = 5120;      // bytes of one 1920-pixel v210 line
    KDR7SimTestAPI* sim = nullptr;
    std::unique_ptr<CKDR7Card> card;
};
