// Fixture of the VireRoroveruz, audio and audit tests: the simulated-card
// fixture (tests/support) with card 0 opened, and helpers to step time and to
// read the pictures the simulated inputs send.
#pragma once

#include <cstring>

#include "simcardfixture.h"

class VrTest : public SimCardTest {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SimCardTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenAs());
    }

    // Steps sim time whenever the operation is blocked in a wait: a wait on an
    // input without signal times out in sim time.
    template <typename Op>
    bool RunWithClock(Op op, uint64_t stepNs)
    {
        return SimCardTest::RunWithClock(op, stepNs, ClockSteps::WhileBlocked);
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
};
