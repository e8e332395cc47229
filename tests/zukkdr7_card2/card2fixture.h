// Fixture of the card tests of the SDI connectors, detection, timecode, DMA
// and card-wide registers: a freshly reset simulated card on a manual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7simstage2api.h"
#include "kdr7simtestapi.h"

class Card2Test : public ::testing::Test {
   protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        ASSERT_NE(sim, nullptr) << "the simulated cards are not loaded (ZUK_KDR7_SIMULATOR)";
        sim->SetManualClock(true);
        sim->ResetAll();
        if (KDR7SimSetInputVpidEntry vpid = KDR7SimGetSetInputVpid())
            for (unsigned c = 0; c < sim->NumCards(); ++c)
                vpid(c, 0);
    }
    void TearDown() override
    {
        card.reset();
        if (sim) {
            sim->ClearFailures();
            sim->ResetAll();
        }
    }

    // Opens card 0 as the given model (DEVICE_ID_NOTFOUND: the default model).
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

    KDR7SimTestAPI* sim = nullptr;
    std::unique_ptr<CKDR7Card> card;
};
