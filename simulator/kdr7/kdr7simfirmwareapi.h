// Test interface of the simulated cards' firmware side: the configuration
// flash behind the flash controller registers (58-61) and the partially
// reconfigurable design that bitstream writes change.
//
// The configuration flash is an SPI NOR chip chosen by its JEDEC ID (size and sector size
// per ID, 16 MiB banks selected through the bank register). Erasing sets
// bytes to 0xFF; programming only clears bits; erase and program need the
// write-enable latch and an unprotected status register (block-protect bits
// 0x1C clear); the busy bit (register 58 bit 8) stays set for a few status
// reads after each erase or program. After a reset the flash is erased and
// starts with the bitfile header of the card's installed firmware. The AXI
// SPI core (register window 0xC0018-0xC001C) reaches a second chip, the
// processor system's flash, with 4-byte address commands, 4 KiB parameter
// sectors below 128 KiB on chips of 64 KiB sectors, write enable and the
// write-in-progress status bit.
//
// A dynamic card runs a design (design ID and version in bitstream status
// word 3). Writing its "clear" bitstream (fragment flag) empties the
// reconfigurable region; a following "partial" bitstream whose configuration
// data write the user-access register (type-1 packet 0x3001A001 + the user ID)
// of the same design makes the card that model: register 195 holds the user
// ID and register 50 the model of (design ID, bitfile ID).
//
//   KDR7SimFirmwareAPI* fw = KDR7SimGetFirmwareAPI();   // null: no simulator
#ifndef KDR7SIMFIRMWAREAPI_H
#define KDR7SIMFIRMWAREAPI_H

#include <cstddef>
#include <cstdint>

#include "lin/kdr7deviceport.h"

struct KDR7SimFlashCounters {
    uint64_t sectorErases = 0;
    uint64_t chipErases = 0;
    uint64_t pagePrograms = 0;
    uint64_t refused = 0;  // erase/program/status writes without write enable or while protected
    uint64_t bankWrites = 0;
};

class KDR7SimFirmwareAPI {
   public:
    // ---- Flash ----
    // Another chip (erases the flash and writes the installed header again);
    // false for an ID the simulator does not know.
    virtual bool SetFlashChip(unsigned card, uint32_t jedecID) = 0;
    virtual uint32_t FlashSize(unsigned card) = 0;
    virtual uint32_t FlashSectorSize(unsigned card) = 0;
    // Raw access to the flash bytes at absolute addresses (no erase rules).
    virtual bool WriteFlash(unsigned card, uint32_t address, const uint8_t* bytes, size_t count) = 0;
    virtual bool ReadFlash(unsigned card, uint32_t address, uint8_t* bytes, size_t count) = 0;
    // Every byte back to 0xFF (no installed header).
    virtual void EraseFlash(unsigned card) = 0;
    // The processor system's flash behind the AXI SPI core (QoIP models), a
    // chip of its own: its identity, and raw access to its bytes.
    virtual bool SetSocFlashChip(unsigned card, uint32_t jedecID) = 0;
    virtual bool WriteSocFlash(unsigned card, uint32_t address, const uint8_t* bytes, size_t count) = 0;
    virtual bool ReadSocFlash(unsigned card, uint32_t address, uint8_t* bytes, size_t count) = 0;
    virtual uint32_t FlashStatusRegister(unsigned card) = 0;
    virtual uint32_t FlashBank(unsigned card) = 0;
    virtual KDR7SimFlashCounters FlashCounters(unsigned card) = 0;
    // ---- Flash faults ----
    // The busy bit never clears.
    virtual void SetFlashStuckBusy(unsigned card, bool on) = 0;
    // The word at this absolute address never takes a program (-1: none).
    virtual void FailFlashProgramAt(unsigned card, int64_t address) = 0;
    // Reading the word at this absolute address fails (-1: none).
    virtual void FailFlashReadAt(unsigned card, int64_t address) = 0;

    // ---- Dynamic firmware ----
    // The card runs a partially reconfigurable design (design ID 0: it does not).
    virtual void SetDynamicDesign(unsigned card, uint32_t designID, uint32_t designVersion) = 0;
    // The next `times` partial bitstream writes are refused (< 0 always, 0 clears).
    virtual void FailPartialWrites(unsigned card, int times) = 0;
    // Bitstream writes accepted so far (clear and partial).
    virtual uint32_t BitstreamWrites(unsigned card) = 0;

   protected:
    ~KDR7SimFirmwareAPI() = default;
};

#define KDR7_SIM_FIRMWARE_API_NAME "ZukKdr7SimFirmwareAPI"
typedef KDR7SimFirmwareAPI* (*KDR7SimFirmwareAPIEntry)();

inline KDR7SimFirmwareAPI* KDR7SimGetFirmwareAPI()
{
    void* sym = KDR7DevicePortSimulatorSymbol(KDR7_SIM_FIRMWARE_API_NAME);
    return sym ? reinterpret_cast<KDR7SimFirmwareAPIEntry>(sym)() : nullptr;
}

#endif  // KDR7SIMFIRMWAREAPI_H
