// Fixture of the routing tests on the simulated cards: a freshly reset card
// of a chosen model, opened through the card class.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7simtestapi.h"

class RoutingCardTest : public ::testing::Test {
   public:
    // The first model of the SDK's table that has every widget listed.
    static KDR7DeviceID ModelWith(std::initializer_list<KDR7WidgetID> widgets)
    {
        for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
            const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
            if (id == DEVICE_ID_NOTFOUND || KDR7DeviceGetMaxRegisterNumber(id) < 509)
                continue;
            bool all = true;
            for (KDR7WidgetID w : widgets)
                all = all && KDR7DeviceCanDoWidget(id, w);
            if (all)
                return id;
        }
        return DEVICE_ID_NOTFOUND;
    }

   protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        ASSERT_NE(sim, nullptr) << "the simulated cards are not loaded (ZUK_KDR7_SIMULATOR)";
        sim->ResetAll();
    }
    void TearDown() override
    {
        card.reset();
        if (sim)
            sim->ClearFailures();
    }

    void OpenAs(KDR7DeviceID model)
    {
        ASSERT_NE(model, DEVICE_ID_NOTFOUND);
        sim->SetBoardID(0, model);
        card.reset(new CKDR7Card(0, ""));
        ASSERT_TRUE(card->IsOpen());
        ASSERT_EQ(card->GetDeviceID(), model);
    }

    uint32_t Peek(uint32_t reg)
    {
        uint32_t v = 0;
        EXPECT_TRUE(sim->PeekRegister(0, reg, v)) << "register " << reg;
        return v;
    }
    void Poke(uint32_t reg, uint32_t value) { ASSERT_TRUE(sim->PokeRegister(0, reg, value)); }

    KDR7SimTestAPI* sim = nullptr;
    std::unique_ptr<CKDR7Card> card;
};
