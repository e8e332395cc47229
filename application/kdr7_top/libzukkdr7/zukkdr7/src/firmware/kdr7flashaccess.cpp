// Flash controller register access (see kdr7flashaccess.h).
#include "kdr7flashaccess.h"

#include "kdr7driverinterface.h"

#include <cstdio>

std::string KDR7Hex8(uint32_t value)
{
    char b[16];
    std::snprintf(b, sizeof b, "%08X", value);
    return b;
}

bool KDR7FlashRegisterAccess::WaitNotBusy(uint32_t polls)
{
    for (uint32_t i = 0; i < polls; ++i) {
        uint32_t status = 0;
        if (mDevice.ReadRegister(kRegTolmxFlashControlStatus, status) && (status & 0x100) == 0)
            return true;
    }
    return false;
}

bool KDR7FlashRegisterAccess::Command(uint32_t command, uint32_t polls)
{
    return mDevice.WriteRegister(kRegTolmxFlashControlStatus, command) && WaitNotBusy(polls);
}

bool KDR7FlashRegisterAccess::SelectBank(uint32_t bank)
{
    return mDevice.WriteRegister(kRegTolmxFlashAddress, bank) && Command(0x17);
}

bool KDR7FlashRegisterAccess::ReadWord(uint32_t address, uint32_t& word)
{
    return mDevice.WriteRegister(kRegTolmxFlashAddress, address) && Command(0x0B) &&
           mDevice.ReadRegister(kRegTolmxFlashDOUT, word);
}

bool KDR7FlashPackageInfoThroughAxi(KDR7DeviceID device)
{
    return device == 0x10710850 || device == 0x10710851 || device == 0x10710852;
}
