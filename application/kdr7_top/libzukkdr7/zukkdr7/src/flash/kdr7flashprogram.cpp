// Flash programmer: layout, primitives, erase, program and verify (see
// kdr7flashprogram.h).
#include "kdr7flashprogram.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "kdr7devicefeatures.h"
#include "kdr7devicenames.h"
#include "kdr7flashaccess.h"
#include "system/zukdebug.h"

namespace {

// What the programmer must know of a flash chip before it can lay out blocks. In each row of the
// table the reserve comes to 256 KiB: 4 sectors of 0x10000 or 1 of 0x40000.
struct ChipGeometry {
    uint32_t jedec, flashSize, sectorSize, failSafeReserve;
    // Picks the other pair of bank commands in ReadBankSelect and SetBankSelect, and another value
    // for the write-status command in WriteCommand.
    bool extended;
};
// Searched for an exact match with the 24-bit ID that ReadDeviceID returns. A chip without a row
// gets sizes of zero and is refused, so support for a new chip starts with a row here.
const ChipGeometry kChipGeometry[] = {
    {0x010219, 0x2000000, 0x10000, 4, false}, {0x010220, 0x4000000, 0x40000, 1, false},
    {0x012018, 0x1000000, 0x10000, 4, false}, {0xC84018, 0x1000000, 0x10000, 4, false},
    {0xEF4018, 0x1000000, 0x10000, 4, false}, {0x202018, 0x1000000, 0x40000, 1, false},
    {0xC22018, 0x1000000, 0x40000, 1, false}, {0x20BA20, 0x4000000, 0x10000, 4, true},
    {0x9D6019, 0x4000000, 0x10000, 4, false},
};

// Flash addresses in this class are mostly offsets within one 16 MiB bank, with the bank selected
// separately. A chip of 0x2000000 bytes has two banks, one of 0x4000000 has four.
const uint32_t kBankBytes = 0x1000000;

// The read-back word of a verify line: "read failed" where no word came back,
// as the preset 0 would pass for a word the flash holds.
std::string ReadBackText(bool readOk, uint32_t read) { return readOk ? KDR7Hex8(read) : "read failed"; }

}  // namespace

// Measures by seeking to the end. The size is 0 whenever the answer is false, but an empty file
// gives true with 0, so callers must test for that themselves.
bool getFileSize(const std::string& path, uint64_t& size)
{
    size = 0;
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open() || !file.seekg(0, std::ios::end))
        return false;
    const std::streamoff end = file.tellg();
    if (end < 0)
        return false;
    size = uint64_t(end);
    return true;
}

// ---------------------------------------------------------------- construction

CKDR7MivoFlashProgram::CKDR7MivoFlashProgram() = default;

// The answer is dropped here: an unknown chip leaves sizes of zero, and SetBitFile runs the same
// step again and reports the failure.
CKDR7MivoFlashProgram::CKDR7MivoFlashProgram(uint16_t deviceIndex) : CKDR7Card(deviceIndex, std::string())
{
    SetDeviceProperties();
}

// Descriptor 0 is a valid one, so the test is for negative values and not for zero.
CKDR7MivoFlashProgram::~CKDR7MivoFlashProgram()
{
    mSpiFlash.reset();
    if (mDumpFd >= 0)
        ::close(mDumpFd);
    mBitfileBuffer.Deallocate();
}

// The register is written only after the new card is open and its flash is recognized; a failure
// before that leaves the register alone.
bool CKDR7MivoFlashProgram::SetBoard(uint16_t deviceIndex, uint32_t value)
{
    if (!Open(deviceIndex) || !SetDeviceProperties())
        return false;
    return WriteRegister(0, value, 0x30000, 16);
}

// Both steps are needed: the flag serves the flash object that SetDeviceProperties may create
// later, the call serves the one that exists already.
void CKDR7MivoFlashProgram::SetQuietMode()
{
    mQuiet = true;
    if (mSpiFlash)
        mSpiFlash->SetVerbosity(false);
}

// The value depends on the model, and a model outside the two groups is refused before anything is
// written. The second register is written only when the first accepted its value.
bool CKDR7MivoFlashProgram::SetMBReset()
{
    if (!IsIPDevice())
        return false;
    const KDR7DeviceID id = GetDeviceID();
    uint32_t value;
    if (id >= 0x10710850 && id <= 0x10710852)
        value = 2;
    else if (id == 0x10646700 || id == 0x10646706 || id == 0x10646707)
        value = 1;
    else
        return false;
    if (!WriteRegister(0x40000, value))
        return false;
    return WriteRegister(0x40002, 1);
}

uint16_t CKDR7MivoFlashProgram::SPIVersion() { return KDR7DeviceGetSPIFlashVersion(GetDeviceID()); }

// The result is dropped on purpose of the flow: a progress display that cannot be updated does not
// stop an erase or a write.
void CKDR7MivoFlashProgram::Progress(uint32_t reg, uint32_t value) { WriteRegister(reg, value); }

// Reads the chip ID, takes the geometry from the table and derives base and sector count of each
// block from the SPI version. It must run after the card is open, and again when another card is
// opened, as the layout belongs to the card.
bool CKDR7MivoFlashProgram::SetDeviceProperties()
{
    mFlashJedecID = ReadDeviceID();
    const ChipGeometry* chip = nullptr;
    for (const ChipGeometry& g : kChipGeometry)
        if (g.jedec == mFlashJedecID)
            chip = &g;
    // Sizes of zero mark an unknown chip. Program, FullProgram and ProgramCustom test for them
    // before they divide by a size or erase anything.
    if (!chip) {
        mFlashSize = mBankSize = mSectorSize = 0;
        return false;
    }
    mFlashSize = chip->flashSize;
    mBankSize = kBankBytes;
    mSectorSize = chip->sectorSize;
    mFailSafeReserve = chip->failSafeReserve;
    mExtendedAddressCommands = chip->extended;
    // Sectors of the whole chip: 0x4000000 / 0x10000 = 1024, for instance. The layouts below are
    // fractions of this number.
    const uint32_t s = mFlashSize / mSectorSize;
    bool known = true;
    switch (SPIVersion()) {
    // Main and fail-safe share one bank here. With 16 MiB and 0x10000 sectors, main has 128
    // sectors from 0, fail-safe 124 from 0x800000 up to 0xFC0000, and the MAC sector at 0xFE0000
    // lies in the reserve behind it.
    case 2:
        mMainSectors = s / 2;
        mFailSafeSectors = mMainSectors - mFailSafeReserve;
        mMainBase = 0;
        mFailSafeBase = 0x800000;
        mMacBase = mBankSize - 2 * mSectorSize;
        break;
    case 3:
        // Each block has a bank of its own, hence the bases of 0. With 256 sectors of 0x40000, a
        // bank holds 64 and fail-safe takes 61, ending at 0xF40000 exactly where the MCS info
        // sector begins; the MAC sector follows at 0xF80000.
        if (mFlashJedecID == 0x010220) {
            mSoc1Base = mSoc2Base = 0;
            mMainSectors = mSoc1Sectors = mSoc2Sectors = s / 4;
            mFailSafeSectors = s / 4 - 3;
        } else {
            mMainSectors = s / 2;
            mFailSafeSectors = s / 2 - mFailSafeReserve;
        }
        mMainBase = mFailSafeBase = 0;
        mMacBase = mBankSize - 2 * mSectorSize;
        mMcsInfoBase = mMacBase - mSectorSize;
        break;
    // Four banks, one block in each. With 1024 sectors of 0x10000, fail-safe gets 252 and ends at
    // 0xFC0000, below the MCS info sector at 0xFD0000 and the MAC sector at 0xFE0000.
    case 4:
        mSoc1Base = mSoc2Base = 0;
        mMainSectors = mSoc1Sectors = mSoc2Sectors = s / 4;
        mFailSafeSectors = s / 4 - 4;
        mMainBase = mFailSafeBase = 0;
        mMacBase = mBankSize - 2 * mSectorSize;
        mMcsInfoBase = mMacBase - mSectorSize;
        break;
    // A block is half the chip: with 64 MiB that is 32 MiB, or two banks. Loops over a block must
    // therefore change the bank at 0x1000000 and restart the address at 0, as CrossBank does.
    case 5:
        mMainBase = mFailSafeBase = 0;
        mMainSectors = s / 2;
        mFailSafeSectors = s / 2 - mFailSafeReserve;
        break;
    default:
        if (KDR7DeviceHasSPIFlash(GetDeviceID())) {
            mMainSectors = s / 4;
            mFailSafeSectors = s / 4 - 1;
            mMainBase = 0;
            mFailSafeBase = 0xC00000;
            mMacBase = mBankSize - 2 * mSectorSize;
        } else {
            known = false;
        }
        break;
    }
    // Rebuilt because the model may have changed. Whether this object exists also decides which of
    // its two ways ProgramCustom takes.
    mSpiFlash.reset();
    if (CKDR7AxiSpiFlash::DeviceSupported(GetDeviceID()))
        mSpiFlash.reset(new CKDR7AxiSpiFlash(GetIndexNumber(), !mQuiet));
    return known;
}

// ---------------------------------------------------------------- primitives

uint32_t CKDR7MivoFlashProgram::ReadDeviceID()
{
    if (!IsOpen())
        return 0;
    uint32_t id = 0;
    // The pattern of the flash reads: send the command, wait until the controller is idle, then
    // fetch the data register. Fetched earlier, the register need not hold the answer yet. A
    // failure gives 0, which no table row has.
    if (!WriteCommand(FLASH_CMD_READ_ID) || !WaitForFlashNOTBusy() || !ReadRegister(kRegTolmxFlashDOUT, id))
        return 0;
    return id & 0xFFFFFF;
}

bool CKDR7MivoFlashProgram::WriteCommand(_FLASH_COMMAND command)
{
    // The command code is itself the value for the control register, except for write-status on
    // chips with extended address commands, which takes 0x10001.
    const uint32_t value = command == FLASH_CMD_WRITE_STATUS && mExtendedAddressCommands ? 0x10001u : command;
    return WriteRegister(kRegTolmxFlashControlStatus, value);
}

bool CKDR7MivoFlashProgram::WaitForFlashNOTBusy(uint32_t timeoutMs)
{
    uint32_t board = 0;
    ReadRegister(kRegBoardID, board);
    // A timeout of 0 means the default. The steady clock keeps the deadline right when the system
    // time is changed during a long erase.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs ? timeoutMs : mBusyTimeoutMs);
    for (;;) {
        uint32_t status = 0;
        // A status that cannot be read counts as busy, so a card that stopped answering ends in
        // the timeout and not in a false "ready". The status is read at least once, however short
        // the timeout.
        if (ReadRegister(kRegTolmxFlashControlStatus, status) && (status & 0x100) == 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline) {
            // The flag stays set until an operation clears it, so EraseBlock also learns of
            // timeouts in calls whose answer it does not test.
            mBusyFailed = true;
            return false;
        }
    }
}

// Data and address must be in their registers before the page-program command, which starts the
// write. Serial flash drops its write enable after each program or erase, so the enable is sent
// anew for every write.
bool CKDR7MivoFlashProgram::ProgramFlashValue(uint32_t address, uint32_t value)
{
    return WriteCommand(FLASH_CMD_WRITE_ENABLE) && WaitForFlashNOTBusy() && WriteRegister(kRegTolmxFlashDIN, value) &&
           WriteRegister(kRegTolmxFlashAddress, address) && WriteCommand(FLASH_CMD_PAGE_PROGRAM) &&
           WaitForFlashNOTBusy();
}

// Sends one page of 64 words, 256 bytes, through the single data register, then the address and
// the command. The caller selects the bank, passes a page-aligned address and supplies 64 readable
// words, also for a short last page.
bool CKDR7MivoFlashProgram::FastProgramFlash256(uint32_t address, const uint32_t* words)
{
    if (!WriteCommand(FLASH_CMD_WRITE_ENABLE) || !WaitForFlashNOTBusy())
        return false;
    for (unsigned i = 0; i < 64; ++i)
        if (!WriteRegister(kRegTolmxFlashDIN, words[i]))
            return false;
    return WriteRegister(kRegTolmxFlashAddress, address) && WriteCommand(FLASH_CMD_PAGE_PROGRAM) &&
           WaitForFlashNOTBusy();
}

// The address is an offset in the selected bank, so the right bank must be chosen first. The whole
// sector is erased, whatever part of it the caller needs.
bool CKDR7MivoFlashProgram::EraseSector(uint32_t address)
{
    return WriteRegister(kRegTolmxFlashAddress, address) && WriteCommand(FLASH_CMD_WRITE_ENABLE) &&
           WaitForFlashNOTBusy() && WriteCommand(FLASH_CMD_SECTOR_ERASE) && WaitForFlashNOTBusy();
}

// The status register is set to 0 first, because Protect leaves other values in it. That write
// uses up the write enable, so a second one precedes the erase. The wait is 120 times the usual
// one, as a whole chip takes far longer than a page.
bool CKDR7MivoFlashProgram::EraseChip(uint16_t)
{
    return WriteRegister(kRegTolmxFlashControlStatus, 0) && WriteCommand(FLASH_CMD_WRITE_ENABLE) &&
           WaitForFlashNOTBusy() && WriteRegister(kRegTolmxFlashDIN, 0) && WriteCommand(FLASH_CMD_WRITE_STATUS) &&
           WaitForFlashNOTBusy() && WriteCommand(FLASH_CMD_WRITE_ENABLE) && WaitForFlashNOTBusy() &&
           WriteCommand(FLASH_CMD_CHIP_ERASE) && WaitForFlashNOTBusy(mBusyTimeoutMs * 120);
}

bool CKDR7MivoFlashProgram::ROMHasBankSelect() { return KDR7DeviceROMHasBankSelect(GetDeviceID()); }

// The answer 0 can mean bank 0, a ROM without bank select or a failed read, so it serves for
// display and not as proof of the selected bank.
uint32_t CKDR7MivoFlashProgram::ReadBankSelect()
{
    if (!ROMHasBankSelect())
        return 0;
    uint32_t bank = 0;
    if (!WriteCommand(mExtendedAddressCommands ? FLASH_CMD_READ_EXT_ADDR : FLASH_CMD_READ_BANK) ||
        !WaitForFlashNOTBusy() || !ReadRegister(kRegTolmxFlashDOUT, bank))
        return 0;
    return bank & 0xF;
}

bool CKDR7MivoFlashProgram::SetBankSelect(BankSelect bank)
{
    // True without any command, so callers can select banks without asking first whether the ROM
    // has them.
    if (!ROMHasBankSelect())
        return true;
    // The bank number travels in the address register. Any flash address must therefore be written
    // after the bank select and not before it.
    const bool ok = WriteCommand(FLASH_CMD_WRITE_ENABLE) && WaitForFlashNOTBusy() &&
                    WriteRegister(kRegTolmxFlashAddress, bank) &&
                    WriteCommand(mExtendedAddressCommands ? FLASH_CMD_WRITE_EXT_ADDR : FLASH_CMD_WRITE_BANK) &&
                    WaitForFlashNOTBusy();
    if (!mQuiet)
        std::cout << "selected bank: " << ReadBankSelect() << std::endl;
    return ok;
}

// On version 5 main fills banks 0 and 1, so fail-safe starts in bank 2; on the other versions it
// is in bank 1. AUTO_FLASHBLOCK has no bank and gives false: it must be resolved to a real block
// first.
bool CKDR7MivoFlashProgram::SetFlashBlockIDBank(FlashBlockID block)
{
    switch (block) {
    case MAIN_FLASHBLOCK: return SetBankSelect(BANK_0);
    case FAILSAFE_FLASHBLOCK: return SetBankSelect(SPIVersion() == 5 ? BANK_2 : BANK_1);
    case SOC1_FLASHBLOCK: return SetBankSelect(BANK_2);
    case SOC2_FLASHBLOCK: return SetBankSelect(BANK_3);
    case MAC_FLASHBLOCK:
    case MCS_INFO_BLOCK: return SetBankSelect(BANK_1);
    default: return false;
    }
}

std::string CKDR7MivoFlashProgram::FlashBlockIDToString(FlashBlockID block, bool shortForm)
{
    switch (block) {
    case MAIN_FLASHBLOCK: return shortForm ? "Main" : "MAIN_FLASHBLOCK";
    case FAILSAFE_FLASHBLOCK: return shortForm ? "FailSafe" : "FAILSAFE_FLASHBLOCK";
    case AUTO_FLASHBLOCK: return shortForm ? "Auto" : "AUTO_FLASHBLOCK";
    case SOC1_FLASHBLOCK: return shortForm ? "SOC1" : "SOC1_FLASHBLOCK";
    case SOC2_FLASHBLOCK: return shortForm ? "SOC2" : "SOC2_FLASHBLOCK";
    case MAC_FLASHBLOCK: return shortForm ? "Mac" : "MAC_FLASHBLOCK";
    case MCS_INFO_BLOCK: return shortForm ? "MCS" : "MCS_INFO_BLOCK";
    default: return std::string();
    }
}

// A name with "_fs_" in it goes to the fail-safe block; a name without that mark goes to main.
void CKDR7MivoFlashProgram::DetermineFlashTypeAndBlockNumberFromFileName(const std::string& fileName)
{
    mFlashBlockType = fileName.find("_fs_") != std::string::npos ? FAILSAFE_FLASHBLOCK : MAIN_FLASHBLOCK;
}

// The base is an offset in the block's bank and not a chip address, so it is of use only together
// with SetFlashBlockIDBank. A block without a case of its own gets the location of main.
void CKDR7MivoFlashProgram::BlockLocation(FlashBlockID block, uint32_t& base, uint32_t& sectors) const
{
    switch (block) {
    case FAILSAFE_FLASHBLOCK: base = mFailSafeBase; sectors = mFailSafeSectors; break;
    case SOC1_FLASHBLOCK: base = mSoc1Base; sectors = mSoc1Sectors; break;
    case SOC2_FLASHBLOCK: base = mSoc2Base; sectors = mSoc2Sectors; break;
    case MAC_FLASHBLOCK: base = mMacBase; sectors = 1; break;
    case MCS_INFO_BLOCK: base = mMcsInfoBase; sectors = 1; break;
    default: base = mMainBase; sectors = mMainSectors; break;
    }
}

// Word keeps its old value when a step before the last fails. Callers have to test the answer,
// since a preset 0 could equal the word they expect.
bool CKDR7MivoFlashProgram::ReadFlashWord(uint32_t address, uint32_t& word)
{
    return WriteRegister(kRegTolmxFlashAddress, address) && WriteCommand(FLASH_CMD_READ_WORD) &&
           WaitForFlashNOTBusy() && ReadRegister(kRegTolmxFlashDOUT, word);
}

// The test for equality works because callers start at a page-aligned base and add 256, so they
// meet the boundary exactly: with base 0, page 65536 has address 0x1000000 and becomes address 0
// of the next bank.
void CKDR7MivoFlashProgram::CrossBank(uint32_t& address)
{
    if (SPIVersion() == 5 && address == mBankSize) {
        SetBankSelect(mFlashBlockType == FAILSAFE_FLASHBLOCK ? BANK_3 : BANK_1);
        address = 0;
    }
}

bool CKDR7MivoFlashProgram::Protect()
{
    const bool ok = WriteCommand(FLASH_CMD_WRITE_ENABLE) && WaitForFlashNOTBusy() &&
                    WriteRegister(kRegTolmxFlashDIN, 0x1C) && WriteCommand(FLASH_CMD_WRITE_STATUS) &&
                    WaitForFlashNOTBusy() && WriteCommand(FLASH_CMD_WRITE_ENABLE) && WaitForFlashNOTBusy() &&
                    WriteRegister(kRegTolmxFlashDIN, 0x9C) && WriteCommand(FLASH_CMD_WRITE_STATUS) &&
                    WaitForFlashNOTBusy();
    // Bank 0 is selected first in this expression, so the card returns to it even when the protect
    // sequence failed.
    return SetBankSelect(BANK_0) && ok;
}

bool CKDR7MivoFlashProgram::ProgramBlock512(uint32_t address, const std::vector<uint8_t>& bytes, size_t offset)
{
    if (!WriteCommand(FLASH_CMD_WRITE_ENABLE) || !WaitForFlashNOTBusy())
        return false;
    for (size_t w = 0; w < 128; ++w) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) {
            // The first byte goes into the lowest bits: 11 22 33 44 becomes 0x44332211. Past the
            // end of the data 0xFF is used, the value of erased flash, so the rest of a short last
            // block stays blank.
            const size_t at = offset + 4 * w + k;
            word |= uint32_t(at < bytes.size() ? bytes[at] : 0xFF) << (8 * k);
        }
        if (!WriteRegister(kRegTolmxFlashDIN, word))
            return false;
    }
    return WriteRegister(kRegTolmxFlashAddress, address) && WriteCommand(FLASH_CMD_PAGE_PROGRAM) &&
           WaitForFlashNOTBusy();
}

// ---------------------------------------------------------------- erase

bool CKDR7MivoFlashProgram::EraseBlock(FlashBlockID block)
{
    if (!IsOpen())
        return false;
    // Cleared so that the result below reflects timeouts of this erase and not of an earlier
    // operation.
    mBusyFailed = false;
    SetFlashBlockIDBank(block);
    bool ok = WriteCommand(FLASH_CMD_WRITE_ENABLE) && WaitForFlashNOTBusy() && WriteRegister(kRegTolmxFlashDIN, 0) &&
              WriteCommand(FLASH_CMD_WRITE_STATUS) && WaitForFlashNOTBusy();
    uint32_t base = 0, n = 0;
    BlockLocation(block, base, n);
    Progress(kVRegFlashSize, n);
    // Counts sectors within the present bank while i counts them within the block. On version 5
    // with 0x10000 sectors, i = 256 reaches 0x1000000: the next bank is selected and the address
    // starts again from the base.
    uint32_t sinceSwitch = 0;
    // Stops at the first sector that does not erase and answers false: what
    // follows would program onto flash that is not blank.
    for (uint32_t i = 0; i < n && ok; ++i, ++sinceSwitch) {
        if (SPIVersion() == 5 && uint64_t(i) * mSectorSize == mBankSize) {
            SetBankSelect(block == FAILSAFE_FLASHBLOCK ? BANK_3 : BANK_1);
            sinceSwitch = 0;
        }
        ok = EraseSector(base + mSectorSize * sinceSwitch);
        Progress(kVRegFlashStatus, i);
        if (!mQuiet)
            std::cout << "Erase status: " << (uint64_t(i) * 100 / n) << "%\r" << std::flush;
    }
    Progress(kVRegFlashStatus, n);
    if (!mQuiet)
        std::cout << (ok ? "Erase status: 100%\t\t\t\t" : "Erase failed\t\t\t\t") << std::endl;
    // Bank 0 is restored whether or not the erase worked. The busy flag in the result covers the
    // bank selects above, whose answers are not tested.
    const bool bankOk = SetBankSelect(BANK_0);
    return ok && bankOk && !mBusyFailed;
}

bool CKDR7MivoFlashProgram::CheckFlashErasedWithBlockID(FlashBlockID block)
{
    uint32_t base = 0, n = 0;
    BlockLocation(block, base, n);
    SetFlashBlockIDBank(block);
    const uint64_t words = uint64_t(n) * mSectorSize / 4;
    bool erased = true;
    for (uint64_t i = 0; i < words; ++i) {
        uint32_t word = 0;
        // A word that cannot be read counts as not erased, and the first such word ends the check.
        if (!ReadFlashWord(uint32_t(base + 4 * i), word) || word != 0xFFFFFFFF) {
            erased = false;
            break;
        }
        if (!mQuiet)
            std::cout << "Erase verify: " << (i * 100 / words) << "%\r" << std::flush;
    }
    if (erased && !mQuiet)
        std::cout << "Erase verify: 100%\t\t\t\t\t   " << std::endl;
    SetBankSelect(BANK_0);
    return erased;
}

// ---------------------------------------------------------------- bitfile programming

bool CKDR7MivoFlashProgram::SetBitFile(const std::string& path, std::ostream& errors, FlashBlockID block)
{
    // The old image is dropped before anything can fail, so a refused file cannot leave the
    // previous one to be programmed under the new name.
    mBitfileBuffer.Deallocate();
    mBitfileLength = 0;
    mBitfileName = path;
    if (block == AUTO_FLASHBLOCK) {
        // Resolved here, since the later steps need a real block for bank and base. It has to come
        // before the range test, which is meant for blocks named by the caller.
        DetermineFlashTypeAndBlockNumberFromFileName(path);
    } else if (block > FAILSAFE_FLASHBLOCK) {
        errors << "Invalid flash block ID " << uint32_t(block);
        return false;
    } else {
        mFlashBlockType = block;
    }
    struct stat st;
    const uint64_t length = ::stat(path.c_str(), &st) == 0 ? uint64_t(st.st_size) : 0;
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        errors << "Cannot open bitfile '" << path << "'";
        return false;
    }
    // Refused before the allocation: an empty file has no header to parse and
    // a size past any flash would only ask for memory that can never be written.
    if (length == 0 || length > 0x10000000) {
        errors << "Bitfile '" << path << "' has an unusable size of " << length << " bytes";
        return false;
    }
    // The 512 spare bytes cover reads past the file: Program sends whole pages, up to 256 bytes
    // beyond the end. A file of 1024 bytes gives 5 pages, or 1280 bytes, out of a buffer of 1536.
    if (!mBitfileBuffer.Allocate(static_cast<unsigned long>(length + 512))) {
        errors << "Allocate " << (length + 512) << "-byte buffer failed";
        return false;
    }
    // 0xFF is what erased flash holds, so the padding in the last page changes nothing there and
    // also passes the comparison in VerifyFlash.
    std::memset(mBitfileBuffer.GetHostPointer(), 0xFF, size_t(length + 512));
    // A short read is refused: the 0xFF padding would stand in for the missing
    // bytes and be programmed as if it were the firmware.
    file.read(static_cast<char*>(mBitfileBuffer.GetHostPointer()), std::streamsize(length));
    if (file.gcount() != std::streamsize(length)) {
        errors << "Read failure in bitfile '" << path << "'";
        mBitfileBuffer.Deallocate();
        return false;
    }
    mBitfileLength = uint32_t(length);
    if (!mHeaderParser.ParseHeader(mBitfileBuffer, errors)) {
        // Freed, so a later Program() says "Bitfile not open" instead of
        // writing a file whose header did not parse into the card's flash.
        mBitfileBuffer.Deallocate();
        mBitfileLength = 0;
        return false;
    }
    if (!SetDeviceProperties()) {
        errors << "Device not recognized";
        return false;
    }
    return true;
}

// Returns an empty string for success and otherwise the reason. The order is fixed: check the
// image, erase, write pages, compare, protect, and only then ask for the reload at warm boot. Up
// to the erase, a refusal leaves the flash contents unchanged.
std::string CKDR7MivoFlashProgram::Program(bool fullVerify)
{
    if (mBitfileBuffer.IsNULL() || mBitfileLength == 0)
        return "Bitfile not open";
    if (!IsOpen())
        return "Device not open";
    // Check the image before anything is erased: whole, for this model, and
    // inside its block.
    if (!mHeaderParser.valid ||
        uint64_t(mHeaderParser.programOffset) + mHeaderParser.programSize > mBitfileLength)
        return "Bitfile '" + mBitfileName + "' is incomplete: " + std::to_string(mBitfileLength) +
               " bytes, its header promises " +
               std::to_string(uint64_t(mHeaderParser.programOffset) + mHeaderParser.programSize);
    CKDR7Bitfile bitfile;
    bitfile.ParseHeaderFromBuffer(mBitfileBuffer);
    const KDR7DeviceID device = GetDeviceID();
    if (!bitfile.CanFlashDevice(device))
        return "Bitfile '" + mBitfileName + "' (design '" + bitfile.GetDesignName() + "') is not for this device (" +
               KDR7DeviceIDToString(device, false) + ")";
    uint32_t a = 0, sectors = 0;
    BlockLocation(mFlashBlockType, a, sectors);
    // The 256 extra bytes leave room for the padded last page. A block of 128 sectors of 0x10000
    // holds 8388608 bytes, so the largest file is 8388352. The 64-bit sums keep large values from
    // wrapping.
    if (mSectorSize == 0 || uint64_t(mBitfileLength) + 256 > uint64_t(sectors) * mSectorSize)
        return "Bitfile '" + mBitfileName + "' does not fit the " + FlashBlockIDToString(mFlashBlockType, true) +
               " block";

    // States for whoever watches the register: a start value by block, then 3 while pages are
    // written and 4 while VerifyFlash compares.
    switch (mFlashBlockType) {
    case FAILSAFE_FLASHBLOCK: Progress(kVRegFlashState, 2); break;
    case SOC1_FLASHBLOCK: Progress(kVRegFlashState, 6); break;
    case SOC2_FLASHBLOCK: Progress(kVRegFlashState, 9); break;
    case MAIN_FLASHBLOCK: Progress(kVRegFlashState, 0); break;
    default: break;
    }
    // Kept: a failed erase must not go on to program a half-erased chip.
    if (!EraseBlock(mFlashBlockType)) {
        SetBankSelect(BANK_0);
        return "Erase failed";
    }
    mBusyFailed = false;
    // Needed again, because EraseBlock ends with bank 0 selected; without it a fail-safe image
    // would be written over main.
    SetFlashBlockIDBank(mFlashBlockType);
    Progress(kVRegFlashState, 3);
    // At least one byte of padding follows the file: 1000 bytes give 4 pages, 1024 bytes give 5,
    // the last one blank.
    const uint32_t pages = (mBitfileLength + 256) / 256;
    Progress(kVRegFlashSize, pages);
    const uint32_t* words = static_cast<const uint32_t*>(mBitfileBuffer.GetHostPointer());
    for (uint32_t i = 0; i < pages; ++i) {
        // Before the write and not after it, so the page that starts at the boundary already goes
        // to address 0 of the new bank.
        CrossBank(a);
        // A page that does not program ends with its address: verifying a
        // half-written block would only report the same fault later.
        if (!FastProgramFlash256(a, words + 64 * size_t(i))) {
            SetBankSelect(BANK_0);
            return "Program failed at page " + std::to_string(i) + " (flash address 0x" + KDR7Hex8(a) + ")";
        }
        Progress(kVRegFlashStatus, i);
        a += 256;
        if (!mQuiet)
            std::cout << "Program status: " << (uint64_t(i) * 100 / pages) << "%  \r" << std::flush;
    }
    if (!mQuiet)
        std::cout << "Program status: 100%\t\t\t\t   " << std::endl;
    SetBankSelect(BANK_0);
    if (!VerifyFlash(mFlashBlockType, fullVerify)) {
        SetBankSelect(BANK_0);
        return "Program Didn't Verify";  // the differing words are on standard error, the first in LastVerifyFailure
    }
    const bool protectedOk = Protect();
    // Asked for once the image has verified, even when protecting failed: the flash holds the
    // right firmware by then, and the returned text still reports the protection.
    SetWarmBootFirmwareReload(true);
    // An unprotected chip is said, not passed over: a stray write could then
    // change the firmware just programmed.
    return protectedOk ? std::string() : "Protecting the flash failed";
}

bool CKDR7MivoFlashProgram::VerifyFlash(FlashBlockID block, bool)
{
    // Every word written is compared (one sample per page would let a bad
    // word through).
    uint32_t a = 0, sectors = 0;
    BlockLocation(block, a, sectors);
    // One word past the last full one, so a trailing part of a word is compared too. For 1000
    // bytes this is 251 words; the last is padding, which lies within the pages that were written.
    const uint32_t n = (mBitfileLength + 4) / 4;
    // The parameter gives the address range, but the bank comes from mFlashBlockType. The two must
    // name the same block, as they do in the call from Program.
    const uint32_t bankIndex =
        mFlashBlockType == FAILSAFE_FLASHBLOCK ? (SPIVersion() == 5 ? BANK_2 : BANK_1) : BANK_0;
    uint32_t bank = bankIndex;
    SetBankSelect(BankSelect(bankIndex));
    Progress(kVRegFlashState, 4);
    Progress(kVRegFlashSize, n);
    const uint32_t* words = static_cast<const uint32_t*>(mBitfileBuffer.GetHostPointer());
    // Preset to a value that stands for "no difference found", so an old address does not outlive
    // a new run.
    mLastVerifyFailure = 0xFFFFFFFF;
    unsigned differences = 0;
    uint32_t shown = 999, percent = 0;
    for (uint32_t i = 0; i < n && words; ++i, a += 4) {
        // Done here and not through CrossBank, because the bank number is also needed for the
        // failure address.
        if (SPIVersion() == 5 && a == mBankSize) {
            bank = mFlashBlockType == FAILSAFE_FLASHBLOCK ? BANK_3 : BANK_1;
            SetBankSelect(BankSelect(bank));
            a = 0;
        }
        uint32_t read = 0;
        const bool ok = ReadFlashWord(a, read);
        if (!ok || read != words[i]) {
            std::cerr << "Error " << i << " E(" << KDR7Hex8(words[i]) << "),R(" << ReadBackText(ok, read) << ")"
                      << std::endl;
            // Keeps the first difference as an address in the whole chip: bank 1 and offset 0x100
            // give 0x1000100. A second difference is still printed but ends the loop.
            if (differences++ == 0)
                mLastVerifyFailure = uint32_t(uint64_t(bank) * mBankSize + a);
            // A read that failed stops the walk: the word is not known to match
            // and a card that stopped answering would only repeat the error.
            if (differences > 1 || !ok)
                break;
        }
        percent = uint32_t(uint64_t(i) * 100 / n);
        Progress(kVRegFlashStatus, i);
        if (!mQuiet && percent != shown) {
            std::cout << "Program verify: " << percent << "%\r" << std::flush;
            shown = percent;
        }
    }
    SetBankSelect(BANK_0);
    // A missing buffer skips the loop with no differences counted, so it is tested here as well:
    // nothing compared must not pass as verified.
    if (differences || !words) {
        if (!mQuiet)
            std::cout << "Program verify failed: " << percent << "%" << std::endl;
        return false;
    }
    if (!mQuiet)
        std::cout << "Program verify: 100%\t\t\t\t\t " << std::endl;
    return true;
}

// Writes the image across the whole chip from bank 0 upward, without the block layout or the
// buffer of SetBitFile. True needs a complete write, a matching read-back and a completed protect
// sequence.
bool CKDR7MivoFlashProgram::FullProgram(const std::vector<uint8_t>& image)
{
    if (!IsOpen())
        return false;
    // Checked before the chip erase: an image that is not a bitfile of this
    // model, or that does not fit, would leave the card with no firmware to boot.
    CKDR7Bitfile bitfile;
    // The header parser returns its error text, so empty means parsed; it gets at most the first
    // 512 bytes. A flash size of 0 is an unknown chip. The 256 bytes leave room for the padded
    // last page.
    if (image.empty() || mFlashSize == 0 || image.size() + 256 > mFlashSize ||
        !bitfile.ParseHeaderFromBuffer(image.data(), image.size() < 512 ? image.size() : 512).empty() ||
        !bitfile.CanFlashDevice(GetDeviceID())) {
        if (!mQuiet)
            ZUKDebug::Report(ZUK_DebugUnit_Firmware, ZUK_DebugSeverity_Error, __FILE__, __LINE__, "Flash image refused: not a whole image for this device");
        return false;
    }
    if (!mQuiet)
        std::cout << "Erasing ROM" << std::endl;
    mBusyFailed = false;
    // A failed erase ends here: pages programmed over bits still set from the
    // old image hold neither, and the card must not be told it was programmed.
    if (!EraseChip()) {
        SetBankSelect(BANK_0);
        return false;
    }
    SetBankSelect(BANK_0);
    Progress(kVRegFlashState, 3);
    const uint32_t pages = uint32_t((image.size() + 256) / 256);
    Progress(kVRegFlashSize, pages);
    // Whole pages, padded with erased bytes, never read past the image.
    std::vector<uint32_t> padded(size_t(pages) * 64, 0xFFFFFFFF);
    std::memcpy(padded.data(), image.data(), image.size());
    uint32_t a = 0, bank = 0;
    bool ok = true;
    for (uint32_t i = 0; i < pages && ok; ++i) {
        if (a == mBankSize) {
            // The size check keeps the pages within the chip, so on a chip of four banks the count
            // ends at 3 and does not wrap to overwrite bank 0.
            bank = (bank + 1) % 4;
            SetBankSelect(BankSelect(bank));
            a = 0;
        }
        // The first page that fails stops the write: a flash left half-written
        // must not be reported programmed.
        ok = FastProgramFlash256(a, padded.data() + 64 * size_t(i));
        Progress(kVRegFlashStatus, i);
        if (!mQuiet && i % 100 == 0)
            std::cout << "Program status: " << (uint64_t(i) * 100 / pages) << "%\r" << std::flush;
        a += 256;
    }
    if (!mQuiet)
        std::cout << "Program status: 100%\t\t\t\t   " << std::endl;
    // Read back every word of the image: a whole-chip write answers true only
    // when the chip holds the image, as the card boots from it.
    bank = 0;
    SetBankSelect(BANK_0);
    a = 0;
    // Rounded up to whole words: 1001 bytes give 251 words, the last filled with the padding that
    // was written too. After a failed page the loop does not run at all.
    for (size_t w = 0; w < (image.size() + 3) / 4 && ok; ++w, a += 4) {
        if (a == mBankSize) {
            bank = (bank + 1) % 4;
            SetBankSelect(BankSelect(bank));
            a = 0;
        }
        uint32_t read = 0;
        const bool readOk = ReadFlashWord(a, read);
        if (!readOk || read != padded[w]) {
            // Chip-wide address as in VerifyFlash, but here the first difference ends the
            // comparison.
            mLastVerifyFailure = uint32_t(uint64_t(bank) * mBankSize + a);
            std::cerr << "Error " << w << " E(" << KDR7Hex8(padded[w]) << "),R(" << ReadBackText(readOk, read) << ")"
                      << std::endl;
            ok = false;
        }
    }
    // The protect sequence is checked: a chip left unprotected lets a stray
    // write change the firmware just programmed, so that is a failure too.
    const bool protectedOk = WriteCommand(FLASH_CMD_WRITE_ENABLE) && WaitForFlashNOTBusy() &&
                             WriteRegister(kRegTolmxFlashDIN, 0x1C) && WriteCommand(FLASH_CMD_WRITE_STATUS) &&
                             WaitForFlashNOTBusy() && SetBankSelect(BANK_0) && WriteCommand(FLASH_CMD_WRITE_ENABLE) &&
                             WaitForFlashNOTBusy() && WriteRegister(kRegTolmxFlashDIN, 0x9C) &&
                             WriteCommand(FLASH_CMD_WRITE_STATUS) && WaitForFlashNOTBusy();
    // Selected once more outside the chain above, which stops at its first failure and may not
    // have reached its own bank select.
    SetBankSelect(BANK_0);
    // No reload is asked for an image that did not verify.
    if (ok)
        SetWarmBootFirmwareReload(true);
    // A failed protect sequence gives false even though the image is in place and its reload was
    // asked for, so false does not mean the old firmware is still there.
    return ok && protectedOk;
}

// ---------------------------------------------------------------- raw files

namespace {

// The whole file, or false: one readsome() takes only what the stream has
// buffered, and the rest of the file would be lost while the write says done.
bool ReadWholeFile(const std::string& path, uint64_t size, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return false;
    // Memory is taken for the size the caller measured, so callers limit that size first. If the
    // file has shrunk since, fewer bytes arrive and the answer is false.
    bytes.assign(size_t(size), 0);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    return file.gcount() == std::streamsize(size);
}

}  // namespace

// Writes a file as it is, with no header check, to a byte address in the chip. Models with a flash
// object go through that; the others use the register sequence, which is confined to one bank and
// to 8 MiB.
bool CKDR7MivoFlashProgram::ProgramCustom(const std::string& path, uint32_t address, std::ostream& errors)
{
    if (!IsOpen()) {
        errors << "Device not open" << std::endl;
        return false;
    }
    uint64_t size = 0;
    std::vector<uint8_t> bytes;
    // A short read is said as a file that cannot be opened, never written in
    // part (see ReadWholeFile).
    auto readFile = [&]() {
        // Uses the size held by the enclosing method, so getFileSize and the limits must come
        // first. A file of 0 bytes reads without error and is refused by the next test.
        if (!ReadWholeFile(path, size, bytes)) {
            errors << "Unable to open file '" << path << "'" << std::endl;
            return false;
        }
        if (bytes.empty()) {
            errors << "No data read from custom file '" << path << "'" << std::endl;
            return false;
        }
        return true;
    };
    if (mSpiFlash) {
        if (!getFileSize(path, size)) {
            errors << "getFileSize failed for '" << path << "'" << std::endl;
            return false;
        }
        const uint64_t total = mSpiFlash->Size(SPI_FLASH_SECTION_TOTAL);
        // The end of the write is bounded too: past the end of the flash the
        // addresses wrap and would overwrite its start.
        if (size > total || uint64_t(address) + size > total) {
            errors << "File size " << size << " exceeds max flash size " << total << std::endl;
            return false;
        }
        if (!readFile())
            return false;
        // Must come before the write, because programming can clear bits of flash but cannot set
        // them again.
        if (!mSpiFlash->Erase(address, uint32_t(bytes.size()))) {
            errors << "Error erasing sectors, addr=0x" << KDR7Hex8(address) << " length=" << bytes.size() << std::endl;
            return false;
        }
        // Read back: a write the flash did not take must not be reported done.
        if (!mSpiFlash->Write(address, bytes, uint32_t(bytes.size())) || !mSpiFlash->Verify(address, bytes)) {
            errors << "Error writing custom file '" << path << "' at 0x" << KDR7Hex8(address) << std::endl;
            return false;
        }
        return true;
    }
    // An unknown flash has no geometry: the offset and sector count below
    // would divide by zero.
    if (mBankSize == 0 || mSectorSize == 0) {
        errors << "Device not recognized" << std::endl;
        return false;
    }
    // Address 0x1040000 splits into bank 1 and offset 0x40000.
    const uint32_t offset = address % mBankSize, bankIndex = address / mBankSize;
    // A sector is the smallest unit the erase knows: starting inside one would also erase the data
    // in front of the address.
    if (offset % mSectorSize != 0) {
        errors << "Write not on sector boundary -- unsupported";
        return false;
    }
    // Bank 4 and up have no bank select: the write would land in another bank.
    if (bankIndex > 3) {
        errors << "Address 0x" << KDR7Hex8(address) << " lies past the last bank";
        return false;
    }
    if (!getFileSize(path, size)) {
        errors << "Error getting file size for '" << path << "'";
        return false;
    }
    if (size > 0x800000) {
        errors << "File size " << size << " exceeds max supported size " << 8388608;
        return false;
    }
    // Past the end of its bank the controller address wraps to the bank's
    // start and would overwrite what lies there.
    if (uint64_t(offset) + size > mBankSize) {
        errors << "File size " << size << " at 0x" << KDR7Hex8(address) << " runs past the end of its bank";
        return false;
    }
    if (!readFile())
        return false;
    const uint32_t n = uint32_t(bytes.size());
    mBusyFailed = false;
    // The status register is cleared before the first erase, as Protect leaves other values in it;
    // the closing Protect sets them again.
    bool ok = SetBankSelect(BankSelect(bankIndex)) && WriteCommand(FLASH_CMD_WRITE_ENABLE) && WaitForFlashNOTBusy() &&
              WriteRegister(kRegTolmxFlashDIN, 0) && WriteCommand(FLASH_CMD_WRITE_STATUS) && WaitForFlashNOTBusy();
    // Rounded up: 70000 bytes need 2 sectors of 0x10000. Sectors are erased whole, so data behind
    // the end of the file in the last one is lost.
    const uint32_t sectors = (n + mSectorSize - 1) / mSectorSize;
    for (uint32_t j = 0; j < sectors && ok; ++j) {
        if (!mQuiet) {
            char line[64];
            std::snprintf(line, sizeof line, "Erasing sectors - %3u of %3u\r", j, sectors);
            std::cout << line << std::flush;
        }
        ok = EraseSector(offset + j * mSectorSize);
    }
    ok = ok && WriteCommand(FLASH_CMD_WRITE_ENABLE) && WaitForFlashNOTBusy();
    // Rounded up as well: 1000 bytes give 2 blocks, and ProgramBlock512 fills the second with 0xFF
    // past the end of the data.
    const uint32_t blocks = (n + 511) / 512;
    for (uint32_t l = 0; l < blocks && ok; ++l) {
        ok = ProgramBlock512(offset + 512 * l, bytes, size_t(l) * 512);
        if (!mQuiet) {
            char line[96];
            std::snprintf(line, sizeof line, "Program status: %u%% (%4u of %4u blocks)\r", l * 100 / blocks, l, blocks);
            std::cout << line << std::flush;
        }
    }
    // Read back every word written: a block the flash did not take must not be
    // reported written.
    for (uint32_t w = 0; w < (n + 3) / 4 && ok; ++w) {
        uint32_t expected = 0, read = 0;
        // Puts the word together as ProgramBlock512 does, with the same padding; the two must stay
        // alike or a good write would fail this comparison.
        for (uint32_t k = 0; k < 4; ++k)
            expected |= uint32_t(4 * w + k < n ? bytes[4 * w + k] : 0xFF) << (8 * k);
        const bool readOk = ReadFlashWord(offset + 4 * w, read);
        if (!readOk || read != expected) {
            // Counted from the address the caller gave, which still includes the bank, while the
            // read above uses the offset within the bank.
            mLastVerifyFailure = address + 4 * w;
            errors << "Verify failed at 0x" << KDR7Hex8(address + 4 * w) << " E(" << KDR7Hex8(expected) << "),R("
                   << ReadBackText(readOk, read) << ")" << std::endl;
            ok = false;
        }
    }
    // Protect stands first so that it runs after a failed write too: the flash was opened for
    // writing above and must not be left that way. It also returns the card to bank 0.
    return Protect() && ok;
}
