// The card's configuration-flash controller, reached through four registers:
//   58 control/status: write a command code; read: bit 8 set while busy
//   59 address: byte address (or bank number) of the next command
//   60 data in: words to program, or the status-register value
//   61 data out: the word read, the JEDEC ID or the bank register
// Every busy poll is bounded: a flash that stays busy makes the operation
// fail instead of hanging its caller.
#ifndef KDR7FLASHACCESS_H
#define KDR7FLASHACCESS_H

#include <cstdint>
#include <string>

#include "kdr7types.h"

class CKDR7DriverInterface;

class KDR7FlashRegisterAccess {
   public:
    // Status reads a busy wait makes before it gives up.
    static constexpr uint32_t kBusyPolls = 1000;

    explicit KDR7FlashRegisterAccess(CKDR7DriverInterface& device) : mDevice(device) {}

    // Reads register 58 until bit 8 is clear; false when it never clears
    // within `polls` reads (a failed read counts as busy).
    bool WaitNotBusy(uint32_t polls = kBusyPolls);
    // Writes `command` (register 58) and waits for it to finish.
    bool Command(uint32_t command, uint32_t polls = kBusyPolls);
    // Selects a 16 MiB bank (register 59 = bank, command 0x17).
    bool SelectBank(uint32_t bank);
    // Reads the word at a byte address of the selected bank (command 0x0B).
    bool ReadWord(uint32_t address, uint32_t& word);

   private:
    CKDR7DriverInterface& mDevice;
};

// Eight upper-case hexadecimal digits with leading zeros (no "0x").
std::string KDR7Hex8(uint32_t value);

// The three models whose package information lies in flash section 3 behind
// the AXI SPI flash accessor rather than in bank 1.
bool KDR7FlashPackageInfoThroughAxi(KDR7DeviceID device);
// The package text (up to its first zero byte) of such a card, by device index;
// defined beside the AXI SPI flash accessor that reads it.
bool KDR7ReadPackageInfoThroughAxi(uint16_t deviceIndex, std::string& text);

#endif  // KDR7FLASHACCESS_H
