// Fixture of the card tests of the SDI connectors, detection, timecode, DMA
// and card-wide registers: the simulated-card fixture (tests/support) with no
// payload identifier on any input, and every card reset afterwards.
#pragma once

#include "kdr7simstage2api.h"
#include "simcardfixture.h"

class Card2Test : public SimCardTest {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SimCardTest::SetUp());
        if (KDR7SimSetInputVpidEntry vpid = KDR7SimGetSetInputVpid())
            for (unsigned c = 0; c < sim->NumCards(); ++c)
                vpid(c, 0);
    }
    void TearDown() override
    {
        SimCardTest::TearDown();
        if (sim)
            sim->ResetAll();
    }
};
