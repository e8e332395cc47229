// The flash programmer: a card object that knows the layout of its card's
// configuration flash and erases, programs and verifies it through the flash
// controller registers (kdr7flashaccess.h).
//
// The flash is a chip of 16 to 64 MiB, seen through 16 MiB bank windows on
// models with bank select. Its blocks (main and fail-safe firmware, SOC
// partitions, MAC addresses, package information) lie where the chip's JEDEC
// ID and the model's SPI flash version put them.
//
// Safety rules kept by every operation here:
//   - every busy poll has a time-out; a flash that stays busy is a failure;
//   - nothing is erased before the image has been checked to be whole and
//     for this card's model;
//   - verification compares every word written and names the first
//     difference.
#ifndef KDR7FLASHPROGRAM_H
#define KDR7FLASHPROGRAM_H

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "kdr7bitfile.h"
#include "kdr7card.h"
#include "kdr7mcsfile.h"
#include "kdr7spiflash.h"

typedef enum _FlashBlockID : uint32_t {
    MAIN_FLASHBLOCK = 0,
    FAILSAFE_FLASHBLOCK = 1,
    AUTO_FLASHBLOCK = 2,
    SOC1_FLASHBLOCK = 3,
    SOC2_FLASHBLOCK = 4,
    MAC_FLASHBLOCK = 5,
    MCS_INFO_BLOCK = 6,
} FlashBlockID;

typedef enum _BankSelect : uint32_t {
    BANK_0 = 0,
    BANK_1 = 1,
    BANK_2 = 2,
    BANK_3 = 3,
} BankSelect;

typedef enum _FLASH_COMMAND : uint32_t {
    FLASH_CMD_WRITE_STATUS = 0x01,
    FLASH_CMD_PAGE_PROGRAM = 0x02,
    FLASH_CMD_WRITE_ENABLE = 0x06,
    FLASH_CMD_READ_WORD = 0x0B,
    FLASH_CMD_READ_BANK = 0x16,
    FLASH_CMD_WRITE_BANK = 0x17,
    FLASH_CMD_READ_ID = 0x9F,
    FLASH_CMD_WRITE_EXT_ADDR = 0xC5,
    FLASH_CMD_CHIP_ERASE = 0xC7,
    FLASH_CMD_READ_EXT_ADDR = 0xC8,
    FLASH_CMD_SECTOR_ERASE = 0xD8,
} _FLASH_COMMAND;

// Progress of the long flash operations, kept by the driver.
enum : uint32_t {
    kVRegFlashSize = 10368,
    kVRegFlashStatus = 10369,
    kVRegFlashState = 10370,
};

// The size of a file in bytes; false when it cannot be opened or measured.
bool getFileSize(const std::string& path, uint64_t& size);

// Progress of ReadFlash: UpdatePercentage answers false to cancel.
class CKDR7FlashProgress {
   public:
    virtual ~CKDR7FlashProgress() = default;
    virtual bool UpdatePercentage(uint64_t) { return true; }
    static CKDR7FlashProgress nullUpdater;
};

// A MAC address, byte 0 first (bytes 0-2: the organisationally unique identifier).
struct MacAddr {
    uint8_t mac[6] = {0, 0, 0, 0, 0, 0};
    // "0xAA:0xBB:..." (29 characters).
    std::string AsString() const;
    bool operator==(const MacAddr& other) const;
};

class CKDR7MivoFlashProgram : public CKDR7Card {
   public:
    CKDR7MivoFlashProgram();
    explicit CKDR7MivoFlashProgram(uint16_t deviceIndex);
    ~CKDR7MivoFlashProgram() override;

    virtual bool SetBoard(uint16_t deviceIndex, uint32_t value);

    // ---- layout and primitives ----
    void SetQuietMode();
    bool SetMBReset();
    bool SetDeviceProperties();
    uint32_t ReadDeviceID();
    bool WriteCommand(_FLASH_COMMAND command);
    // Waits for the busy bit to clear; false when it has not within the time-out.
    bool WaitForFlashNOTBusy(uint32_t timeoutMs = 0);
    bool ProgramFlashValue(uint32_t address, uint32_t value);
    bool FastProgramFlash256(uint32_t address, const uint32_t* words);
    bool EraseSector(uint32_t address);
    bool EraseChip(uint16_t unused = 0);
    bool ROMHasBankSelect();
    uint32_t ReadBankSelect();
    bool SetBankSelect(BankSelect bank);
    bool SetFlashBlockIDBank(FlashBlockID block);
    static std::string FlashBlockIDToString(FlashBlockID block, bool shortForm);
    void DetermineFlashTypeAndBlockNumberFromFileName(const std::string& fileName);
    // Reads one flash word of the selected bank.
    bool ReadFlashWord(uint32_t address, uint32_t& word);

    // ---- erase, program, verify ----
    bool EraseBlock(FlashBlockID block);
    bool CheckFlashErasedWithBlockID(FlashBlockID block);
    bool SetBitFile(const std::string& path, std::ostream& errors, FlashBlockID block);
    // Empty on success, else the failure.
    std::string Program(bool fullVerify);
    bool VerifyFlash(FlashBlockID block, bool fullVerify);
    bool FullProgram(const std::vector<uint8_t>& image);
    // Raw bytes of a file into the flash at a byte address.
    bool ProgramCustom(const std::string& path, uint32_t address, std::ostream& errors);

    // ---- reading and dumps ----
    bool ReadFlash(KDR7Buffer& buffer, FlashBlockID block, CKDR7FlashProgress& progress);
    bool ReadInfoString();
    const std::string& InfoString() const { return mInfoString; }
    bool ReadHeader(FlashBlockID block);
    bool IsInstalledFWRunning(bool& running, std::ostream& messages);
    // Dumps go to standard output, or to the file set here (created
    // exclusively: an existing file or link is never overwritten).
    bool SetDumpFile(const std::string& path);
    virtual void SRecordOutput(const std::string& text);
    bool CreateSRecord(bool byteSwap);
    bool CreateBankRecord(BankSelect bank);
    bool CreateEDIDIntelRecord();
    bool DisplayData(uint32_t address, uint32_t count);

    // ---- MAC addresses ----
    bool ReadMACAddresses(MacAddr& first, MacAddr& second);
    bool ProgramMACAddresses(const MacAddr* first, const MacAddr* second);
    bool CheckAndFixMACs();
    bool MakeMACsFromSerial(const std::string& serial, MacAddr* first, MacAddr* second);

    // ---- MCS packages ----
    bool SetMCSFile(const std::string& path);
    void ParsePartitionFromFileLines(uint32_t upper, uint16_t& firstAddress);
    bool ProgramSOC(bool verify);
    bool VerifySOCPartition(FlashBlockID block, uint32_t address);
    bool ProgramFromMCS(bool verify);
    const std::vector<uint8_t>& PartitionData() const { return mPartitionData; }
    CKDR7SpiFlash* SpiFlash() const { return mSpiFlash.get(); }

    // ---- inspection (tests, tools) ----
    uint32_t FlashSize() const { return mFlashSize; }
    uint32_t BankSize() const { return mBankSize; }
    uint32_t SectorSize() const { return mSectorSize; }
    uint32_t FlashJedecID() const { return mFlashJedecID; }
    FlashBlockID FlashBlockType() const { return mFlashBlockType; }
    // Base address and sector count of a block.
    void BlockLocation(FlashBlockID block, uint32_t& base, uint32_t& sectors) const;
    uint32_t MacBase() const { return mMacBase; }
    uint32_t McsInfoBase() const { return mMcsInfoBase; }
    uint32_t FailSafeBase() const { return mFailSafeBase; }
    bool ExtendedAddressCommands() const { return mExtendedAddressCommands; }
    // Address of the first difference of the last failed verification.
    uint32_t LastVerifyFailure() const { return mLastVerifyFailure; }
    const KDR7BitfileHeaderParser& HeaderParser() const { return mHeaderParser; }
    // Time-out of one busy wait (a chip erase waits 120 times as long).
    void SetBusyTimeoutMs(uint32_t ms) { mBusyTimeoutMs = ms ? ms : 1; }

   protected:
    uint16_t SPIVersion();
    void Progress(uint32_t reg, uint32_t value);
    // Bank switch of the upward walks on SPI flash version 5.
    void CrossBank(uint32_t& address);
    // The protect sequence that ends the programming operations.
    bool Protect();
    // One 512-byte block of 128 words from `bytes` (0xFF past its end).
    bool ProgramBlock512(uint32_t address, const std::vector<uint8_t>& bytes, size_t offset);
    // The package's bitfile (partition 0) is whole and for this card.
    bool CheckPackageForDevice(std::string& why);
    // The package is open, the card too, and the package is for this card
    // (reasons on standard error).
    // `notReady`: the text for a package that is not ready; `cardFirst`: the
    // card is checked before the package.
    bool ReadyForPackage(const char* notReady, bool cardFirst);
    // Programs the partition in 512-byte blocks from h (moving on from the
    // first SOC block's bank to the second's); `counters` keeps the progress
    // registers.
    bool ProgramPartitionBlocks(uint32_t& h, FlashBlockID& g, uint32_t partition, bool counters);
    // Prints a dump line (SRecordOutput) and counts failed reads.
    bool DumpWords(uint32_t address, uint32_t count, bool byteSwap, std::string& hex);

    KDR7Buffer mBitfileBuffer;
    uint32_t mBitfileLength = 0;
    KDR7BitfileHeaderParser mHeaderParser;
    std::string mBitfileName;
    std::string mInfoString;
    uint32_t mFlashSize = 0;
    uint32_t mBankSize = 0;
    uint32_t mSectorSize = 0;
    uint32_t mMainBase = 0, mFailSafeBase = 0, mMacBase = 0, mMcsInfoBase = 0;
    uint32_t mSoc1Base = 0, mSoc2Base = 0;
    uint32_t mMainSectors = 0, mSoc1Sectors = 0, mSoc2Sectors = 0, mFailSafeSectors = 0;
    FlashBlockID mFlashBlockType = MAIN_FLASHBLOCK;
    uint32_t mFlashJedecID = 0;
    bool mQuiet = false;
    uint32_t mMcsStepCount = 0;
    CKDR7MCSfile mMcsFile;
    std::vector<uint8_t> mPartitionData;
    uint32_t mFailSafeReserve = 0;
    bool mExtendedAddressCommands = false;
    uint32_t mBusyTimeoutMs = 5000;
    uint32_t mLastVerifyFailure = 0xFFFFFFFF;
    bool mBusyFailed = false;  // a wait timed out since the operation began
    std::unique_ptr<CKDR7SpiFlash> mSpiFlash;
    // Byte length of the package partition just fetched (kept apart from the
    // bank size, which later operations still need).
    uint32_t mPartitionLength = 0;
    int mDumpFd = -1;
};

#endif  // KDR7FLASHPROGRAM_H
