// The device-node seam without a simulator, and with one that cannot load.
#include <gtest/gtest.h>

#include "lin/kdr7deviceport.h"
#include "lin/kdr7linuxdriverinterface.h"

TEST(SimulatorSelection, NodesReachTheSystemOrNothing)
{
    EXPECT_FALSE(KDR7DevicePortIsSimulated());
    EXPECT_EQ(KDR7DevicePortSimulatorSymbol("ZukKdr7SimTestAPI"), nullptr);
    CKDR7LinuxDriverInterface card;
    // This machine has no KDR7 card, and a missing simulator never stands in.
    EXPECT_FALSE(card.Open(uint16_t(0)));
#ifdef KDR7SIM_EXPECT_REFUSING
    errno = 0;
    EXPECT_EQ(KDR7GetDevicePort().Open("/dev/zukkdr70", 2), -1);
    EXPECT_EQ(errno, ENODEV);
#endif
    // Other paths always reach the system.
    int fd = KDR7GetDevicePort().Open("/dev/null", 2);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(KDR7GetDevicePort().Close(fd), 0);
}
