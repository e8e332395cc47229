// Fixture of the firmware tests on the simulated cards: every card reset
// before and after each test, and the simulated flash at hand.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "kdr7simfirmwareapi.h"
#include "kdr7simtestapi.h"

class SimFirmwareTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        firmware = KDR7SimGetFirmwareAPI();
        ASSERT_NE(sim, nullptr) << "the simulated cards are not loaded (ZUK_KDR7_SIMULATOR)";
        ASSERT_NE(firmware, nullptr);
        sim->ResetAll();
    }
    void TearDown() override
    {
        ReleaseCards();
        if (sim) {
            sim->ClearFailures();
            sim->ResetAll();
        }
    }
    // Drops the test's card objects before the cards are reset.
    virtual void ReleaseCards() {}

    // IP cards answer ready only when their processor system says so.
    void MakeIPReady()
    {
        sim->PokeRegister(0, 0x40005, 1);
        sim->PokeRegister(0, 0x40004, 2);
    }
    std::vector<uint8_t> Flash(uint32_t address, size_t n)
    {
        std::vector<uint8_t> b(n);
        EXPECT_TRUE(firmware->ReadFlash(0, address, b.data(), n));
        return b;
    }
    void Fill(uint32_t address, size_t n, uint8_t value)
    {
        const std::vector<uint8_t> b(n, value);
        ASSERT_TRUE(firmware->WriteFlash(0, address, b.data(), n));
    }

    // The same for the processor system's flash behind the AXI SPI core.
    std::vector<uint8_t> SocFlash(uint32_t address, size_t n)
    {
        std::vector<uint8_t> b(n);
        EXPECT_TRUE(firmware->ReadSocFlash(0, address, b.data(), n));
        return b;
    }
    void FillSoc(uint32_t address, size_t n, uint8_t value)
    {
        const std::vector<uint8_t> b(n, value);
        ASSERT_TRUE(firmware->WriteSocFlash(0, address, b.data(), n));
    }

    KDR7SimTestAPI* sim = nullptr;
    KDR7SimFirmwareAPI* firmware = nullptr;
};
