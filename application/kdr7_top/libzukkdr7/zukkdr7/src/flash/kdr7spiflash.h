// SPI flash accessors. On the QoIP models the configuration flash is an SPI
// NOR chip with 4-byte addressing behind an AXI Quad SPI core in the card's
// register space (core base 0x300000; control 0x60, transmit 0x68, receive
// 0x6C, slave select 0x70). CKDR7AxiSpiFlash drives the core byte by byte.
//
// Read, Write and Erase report the real outcome: a failed register access or
// a flash whose write-in-progress bit does not clear within the time-out
// makes them fail.
#ifndef KDR7SPIFLASH_H
#define KDR7SPIFLASH_H

#include <cstdint>
#include <string>
#include <vector>

#include "kdr7card.h"

typedef enum _SpiFlashSection : uint32_t {
    SPI_FLASH_SECTION_UBOOT = 0,
    SPI_FLASH_SECTION_KERNEL = 1,
    SPI_FLASH_SECTION_MCSINFO = 3,
    SPI_FLASH_SECTION_MAC = 4,
    SPI_FLASH_SECTION_SPARE = 5,
    SPI_FLASH_SECTION_TOTAL = 6,
} SpiFlashSection;

class CKDR7SpiFlash {
   public:
    virtual ~CKDR7SpiFlash() = default;
    // Appends `length` bytes read from `address` to `out`.
    virtual bool Read(uint32_t address, std::vector<uint8_t>& out, uint32_t length) = 0;
    // Programs min(length, bytes) bytes from `address` in 256-byte pages.
    virtual bool Write(uint32_t address, std::vector<uint8_t> bytes, uint32_t length) = 0;
    // Erases the sectors that hold [address, address + length).
    virtual bool Erase(uint32_t address, uint32_t length) = 0;
    virtual bool Verify(uint32_t address, const std::vector<uint8_t>& expected) = 0;
    virtual uint32_t Size(SpiFlashSection section) = 0;
    virtual uint32_t Offset(SpiFlashSection section) = 0;
    virtual void SetVerbosity(bool verbose) { verbosity = verbose; }
    virtual bool GetVerbosity() const { return verbosity; }

   protected:
    bool verbosity = false;
};

class CKDR7AxiSpiFlash : public CKDR7SpiFlash {
   public:
    CKDR7AxiSpiFlash(int deviceIndex, bool verbose);
    ~CKDR7AxiSpiFlash() override;

    static bool DeviceSupported(KDR7DeviceID device);
    bool KDR7DeviceOk();

    bool Read(uint32_t address, std::vector<uint8_t>& out, uint32_t length) override;
    bool Write(uint32_t address, std::vector<uint8_t> bytes, uint32_t length) override;
    bool Erase(uint32_t address, uint32_t length) override;
    bool Verify(uint32_t address, const std::vector<uint8_t>& expected) override;
    uint32_t Size(SpiFlashSection section) override;
    uint32_t Offset(SpiFlashSection section) override;

    void SpiReset();
    bool SpiResetFifos();
    bool SpiEnableWrite(bool enable);
    bool SpiTransfer(const std::vector<uint8_t>& command, const std::vector<uint8_t>& data, std::vector<uint8_t>& out,
                     uint32_t count);
    bool FlashDeviceInfo(uint8_t& manufacturer, uint8_t& memoryType, uint8_t& density, uint8_t& sectorArchitecture,
                         uint8_t& family);
    bool FlashReadConfig(uint8_t& value);
    bool FlashReadStatus(uint8_t& value);
    bool FlashReadBankAddress(uint8_t& value);
    bool FlashWriteBankAddress(uint8_t value);
    static void FlashFixAddress(uint32_t address, std::vector<uint8_t>& bytes);

    uint32_t FlashSize() const { return mFlashSize; }
    uint32_t SectorSize() const { return mSectorSize; }
    // Time-out of one wait for the flash's write-in-progress bit.
    void SetBusyTimeoutMs(uint32_t ms) { mBusyTimeoutMs = ms ? ms : 1; }

   private:
    bool ReadCore(uint32_t reg, uint32_t& value);
    bool WriteCore(uint32_t reg, uint32_t value);
    // Polls the status register until write-in-progress clears (bounded).
    bool WaitForFlash();
    // Sector index, opcode and start address of an address (erase layout).
    void SectorOf(uint32_t address, uint32_t& index, uint8_t& opcode, uint32_t& start) const;
    void Progress(uint32_t reg, uint32_t value);
    // Phase, size, and no progress yet.
    void StartProgress(uint32_t phase, uint32_t size);
    void PrintProgress(const char* label, uint64_t done, uint64_t total, int& shown);

    uint32_t mCoreBase;
    uint32_t mFlashSize;
    uint32_t mSectorSize;
    CKDR7Card mCard;
    uint32_t mRegControl, mRegTransmit, mRegReceive, mRegSelect;
    uint32_t mBusyTimeoutMs = 5000;
};

// Compares what was written with what was read back; with `verbose` the
// first difference and the count of later ones go to standard output.
bool verify_vectors(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual, bool verbose);

#endif  // KDR7SPIFLASH_H
