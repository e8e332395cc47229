// Flash programmer: programming a whole MCS firmware package. Partitions are
// routed by their upper address: 0x0000-0x00FF the FPGA bitfile (main
// block), 0x0100-0x01FF the package information, 0x0200-0x02FF and
// 0x0300-0x03FF the SOC partitions (banks 2 and 3); on the QoIP models the
// boot loader (0x0400), kernel (0x0410) and package information (0x05F4) go
// through the AXI SPI accessor.
//
// Before anything is erased the package's bitfile must parse, be whole and be
// for this card's model, and every partition must fit its block.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "kdr7devicenames.h"
#include "kdr7flashaccess.h"
#include "kdr7flashprogram.h"
#include "system/zukdebug.h"

namespace {

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k)
        word |= uint32_t(at + k < bytes.size() ? bytes[at + k] : 0xFF) << (8 * k);
    return word;
}

}  // namespace

bool CKDR7MivoFlashProgram::SetMCSFile(const std::string& path)
{
    if (!mQuiet)
        std::cout << "Parsing MCS File" << std::endl;
    return mMcsFile.Open(path);
}

void CKDR7MivoFlashProgram::ParsePartitionFromFileLines(uint32_t upper, uint16_t& firstAddress)
{
    mPartitionData.clear();
    const bool next = !(upper == 0 || upper == 0x200);
    mMcsFile.GetPartition(mPartitionData, uint16_t(upper), firstAddress, next);
    mPartitionLength = uint32_t(mPartitionData.size());
}

bool CKDR7MivoFlashProgram::CheckPackageForDevice(std::string& why)
{
    std::vector<uint8_t> bitfile;
    uint16_t first = 0;
    if (mMcsFile.GetPartition(bitfile, 0, first, false) == 0) {
        why = "MCS package holds no bitfile";
        return false;
    }
    CKDR7Bitfile header;
    const std::string error = header.ParseHeaderFromBuffer(bitfile.data(), bitfile.size());
    if (!error.empty()) {
        why = "MCS package bitfile refused: " + error;
        return false;
    }
    if (uint64_t(header.Parser().programOffset) + header.Parser().programSize > bitfile.size()) {
        why = "MCS package bitfile is incomplete";
        return false;
    }
    const KDR7DeviceID device = GetDeviceID();
    if (!header.CanFlashDevice(device)) {
        why = "MCS package bitfile (design '" + header.GetDesignName() + "') is not for this device (" +
              KDR7DeviceIDToString(device, false) + ")";
        return false;
    }
    if (mSpiFlash)
        return true;
    // Every partition must fit the block it goes to.
    uint32_t mainBase = 0, mainSectors = 0;
    BlockLocation(MAIN_FLASHBLOCK, mainBase, mainSectors);
    if (uint64_t(bitfile.size()) + first > uint64_t(mainSectors) * mSectorSize) {
        why = "MCS package bitfile does not fit the main block";
        return false;
    }
    std::vector<uint8_t> info;
    if (mMcsFile.GetPartition(info, 0x0100, first, false) > mSectorSize) {
        why = "MCS package information does not fit its block";
        return false;
    }
    return true;
}

bool CKDR7MivoFlashProgram::ReadyForPackage(const char* notReady, bool cardFirst)
{
    if (!cardFirst && !mMcsFile.isReady()) {
        std::cerr << notReady << std::endl;
        return false;
    }
    if (!IsOpen()) {
        std::cerr << "Device not open" << std::endl;
        return false;
    }
    if (cardFirst && !mMcsFile.isReady()) {
        std::cerr << notReady << std::endl;
        return false;
    }
    // Nothing is erased for a package whose bitfile is not whole, not for this
    // card's model, or does not fit: a wrong or cut image would leave the card
    // unable to start.
    std::string why;
    if (!CheckPackageForDevice(why)) {
        std::cerr << why << std::endl;
        return false;
    }
    return true;
}

bool CKDR7MivoFlashProgram::VerifySOCPartition(FlashBlockID block, uint32_t address)
{
    SetFlashBlockIDBank(block);
    const uint32_t words = (mPartitionLength + 3) / 4;
    Progress(kVRegFlashSize, words);
    unsigned differences = 0;
    uint32_t percent = 0;
    // Every word of the partition is compared, not one in a hundred: a
    // verification that skips words would pass a partly written image.
    for (uint32_t k = 0; k < words; ++k, address += 4) {
        if (address == 0x1000000 && block == SOC1_FLASHBLOCK) {
            block = SOC2_FLASHBLOCK;
            SetFlashBlockIDBank(block);
            address = mSoc2Base;
        }
        Progress(kVRegFlashStatus, k);
        uint32_t read = 0;
        const uint32_t expected = WordAt(mPartitionData, 4 * size_t(k));
        const bool ok = ReadFlashWord(address, read);
        if (!ok || read != expected) {
            std::cerr << "Error " << k << " E(0x" << KDR7Hex8(expected) << "),R(0x" << (ok ? KDR7Hex8(read) : "read failed")
                      << ")" << std::endl;
            if (differences++ == 0)
                mLastVerifyFailure = address;
            if (differences > 1 || !ok)
                break;
        }
        percent = uint32_t(uint64_t(k) * 100 / words);
        if (!mQuiet)
            std::cout << "Program verify: " << percent << "%\r" << std::flush;
    }
    if (differences) {
        if (!mQuiet)
            std::cerr << "Program verify failed: " << percent << "%" << std::endl;
        return false;
    }
    if (!mQuiet)
        std::cout << "Program verify: 100%\t\t\t\t\t " << std::endl;
    return true;
}

bool CKDR7MivoFlashProgram::ProgramPartitionBlocks(uint32_t& h, FlashBlockID& g, uint32_t partition, bool counters)
{
    const uint32_t blocks = (mPartitionLength + 512) / 512;
    if (counters) {
        Progress(kVRegFlashSize, blocks);
        Progress(kVRegFlashStatus, 0);
    }
    for (uint32_t j = 0; j < blocks; ++j) {
        if (!ProgramBlock512(h, mPartitionData, size_t(j) * 512)) {
            SetBankSelect(BANK_0);
            ZUKDebug::Report(ZUK_DebugUnit_Firmware, ZUK_DebugSeverity_Error, __FILE__, __LINE__, "Programming partition %u failed at 0x%s", unsigned(partition), KDR7Hex8(h).c_str());
            return false;
        }
        if (!mQuiet)
            std::cout << "Partition " << partition << " program status: " << (uint64_t(j) * 100 / blocks) << "%\r"
                      << std::flush;
        if (j + 1 == blocks)
            break;
        if (counters)
            Progress(kVRegFlashStatus, j + 1);
        // The last block of the first SOC block's bank: go on in the second's.
        if (h == 0xFFFE00 && g == SOC1_FLASHBLOCK) {
            SetFlashBlockIDBank(SOC2_FLASHBLOCK);
            h = mSoc2Base;
            if (counters)
                Progress(kVRegFlashState, 10);
            g = SOC2_FLASHBLOCK;
        } else {
            h += 512;
        }
    }
    if (!mQuiet)
        std::cout << "Partition " << partition << " program status: 100%\t\t\t\t\t" << std::endl;
    return true;
}

bool CKDR7MivoFlashProgram::ProgramSOC(bool verify)
{
    // Through the flash registers the package is checked first; through the
    // SPI accessor the card is, with the accessor's own text: a shared first
    // check would leave that path's order and text unreachable. The package
    // reader answers ready whenever it exists, so only "Device not open" and
    // the package checks below can be seen today.
    if (!(mSpiFlash ? ReadyForPackage("MCS bitfile not ready", true) : ReadyForPackage("MCS bitfile not open", false)))
        return false;
    if (mSpiFlash) {
        struct Part {
            uint16_t upper;
            SpiFlashSection section;
            const char* missing;
        } parts[] = {
            {0x0400, SPI_FLASH_SECTION_UBOOT, "Could not find uboot data in MCS file"},
            {0x0410, SPI_FLASH_SECTION_KERNEL, "Could not find kernel data in MCS file"},
            {0x05F4, SPI_FLASH_SECTION_MCSINFO, "Could not find mcs info in MCS file"},
        };
        std::vector<uint8_t> data[3];
        for (int i = 0; i < 3; ++i) {
            uint16_t first = 0;
            if (mMcsFile.GetPartition(data[i], parts[i].upper, first, false) == 0) {
                std::cerr << parts[i].missing << std::endl;
                return false;
            }
            // Kept: a partition larger than its section would overwrite the next one.
            if (data[i].size() > mSpiFlash->Size(parts[i].section)) {
                ZUKDebug::Report(ZUK_DebugUnit_Firmware, ZUK_DebugSeverity_Error, __FILE__, __LINE__, "MCS partition 0x%s does not fit its flash section",
                                 KDR7Hex8(parts[i].upper).c_str());
                return false;
            }
        }
        for (int i = 0; i < 3; ++i) {
            const uint32_t at = mSpiFlash->Offset(parts[i].section);
            const uint32_t n = uint32_t(data[i].size());
            // A failed erase, write or check ends the package with false: the
            // card would otherwise start from a section reported as written.
            if (!mSpiFlash->Erase(at, n) || !mSpiFlash->Write(at, data[i], n) ||
                (verify && !mSpiFlash->Verify(at, data[i]))) {
                ZUKDebug::Report(ZUK_DebugUnit_Firmware, ZUK_DebugSeverity_Error, __FILE__, __LINE__, "Programming flash section at 0x%s failed", KDR7Hex8(at).c_str());
                return false;
            }
        }
        return true;
    }
    mBusyFailed = false;
    if (!mQuiet)
        std::cout << "Erase SOC Bank 1" << std::endl;
    bool ok = EraseBlock(SOC1_FLASHBLOCK);
    if (!mQuiet)
        std::cout << "Erase SOC Bank 2" << std::endl;
    ok = EraseBlock(SOC2_FLASHBLOCK) && ok;
    // Kept: a failed erase must not go on to program a half-erased chip.
    if (!ok) {
        ZUKDebug::Report(ZUK_DebugUnit_Firmware, ZUK_DebugSeverity_Error, __FILE__, __LINE__, "Erasing the SOC blocks failed");
        return false;
    }
    uint32_t u = 0x200;
    for (uint32_t c = 0;; ++c) {
        uint16_t first = 0;
        ParsePartitionFromFileLines(u, first);
        if (mPartitionData.empty())
            break;
        const uint32_t f = (u * 0x10000 - 0x2000000) | first;
        FlashBlockID g;
        uint32_t h;
        if (f < 0x1000000) {
            SetFlashBlockIDBank(SOC1_FLASHBLOCK);
            h = mSoc1Base + f;
            g = SOC1_FLASHBLOCK;
        } else {
            SetFlashBlockIDBank(SOC2_FLASHBLOCK);
            // f counts from the start of bank 2: the second SOC block's own
            // offset is what lies past bank 2's 16 MiB.
            h = mSoc2Base + (f - 0x1000000);
            g = SOC2_FLASHBLOCK;
        }
        const FlashBlockID startBlock = g;
        const uint32_t start = h;
        if (!ProgramPartitionBlocks(h, g, c, false))
            return false;
        if (verify && !VerifySOCPartition(startBlock, start)) {
            SetBankSelect(BANK_0);
            std::cerr << "Verify failed" << std::endl;
            return false;
        }
        IntelRecordInfo record;
        if (!mMcsFile.GetCurrentParsedRecord(record) || record.recordType != IRT_ELAR)
            break;
        u = record.address;
    }
    return Protect();
}

bool CKDR7MivoFlashProgram::ProgramFromMCS(bool verify)
{
    // The SPI accessor's package text stands in for the shared one, which
    // would otherwise leave it unreachable.
    if (!ReadyForPackage(mSpiFlash ? "MCS file not ready" : "MCS bitfile not open", false))
        return false;
    if (mSpiFlash) {
        mFlashBlockType = MAIN_FLASHBLOCK;
        uint16_t first = 0;
        std::vector<uint8_t> bitfile;
        mMcsFile.GetPartition(bitfile, 0, first, false);
        mBitfileLength = uint32_t(bitfile.size());
        // Said on standard error as well: a false result alone names no cause.
        if (!mBitfileBuffer.Allocate(mBitfileLength + 512)) {
            std::cerr << "Allocate " << (mBitfileLength + 512) << "-byte buffer failed" << std::endl;
            return false;
        }
        std::memset(mBitfileBuffer.GetHostPointer(), 0xFF, mBitfileLength + 512);
        std::memcpy(mBitfileBuffer.GetHostPointer(), bitfile.data(), bitfile.size());
        std::ostringstream errors;
        if (!mHeaderParser.ParseHeader(mBitfileBuffer, errors)) {
            std::cerr << "Can't parse header" << std::endl << errors.str() << std::endl;
            return false;
        }
        // A bitfile that did not program ends the package: its SOC partitions
        // would not start without it.
        const std::string failure = Program(verify);
        if (!failure.empty()) {
            std::cerr << failure << std::endl;
            return false;
        }
        return ProgramSOC(verify);
    }

    mBusyFailed = false;
    bool socErased = false;
    uint32_t u = 0;
    for (uint32_t i = 0;; ++i) {
        Progress(kVRegFlashState, 15);
        Progress(kVRegFlashSize, 6);
        Progress(kVRegFlashStatus, ++mMcsStepCount);
        uint16_t first = 0;
        ParsePartitionFromFileLines(u, first);
        uint32_t f = u * 0x10000;
        FlashBlockID g;
        uint32_t h;
        uint32_t verifyPhase;
        bool erased = true;
        if (u <= 0xFF) {
            if (!mQuiet)
                std::cout << "Erase Main Bitfile Bank" << std::endl;
            Progress(kVRegFlashState, 0);
            erased = EraseBlock(MAIN_FLASHBLOCK);
            Progress(kVRegFlashState, 3);
            if (mPartitionData.empty())
                break;
            SetFlashBlockIDBank(MAIN_FLASHBLOCK);
            f += first;
            h = mMainBase + f;
            g = MAIN_FLASHBLOCK;
            verifyPhase = 4;
        } else if (u <= 0x1FF) {
            if (!mQuiet)
                std::cout << "Erase Package Info Block" << std::endl;
            Progress(kVRegFlashState, 12);
            erased = EraseBlock(MCS_INFO_BLOCK);
            Progress(kVRegFlashState, 13);
            if (mPartitionData.empty())
                break;
            SetFlashBlockIDBank(MCS_INFO_BLOCK);
            h = mMcsInfoBase;
            g = MCS_INFO_BLOCK;
            f = (f - 0x1000000) | first;
            verifyPhase = 14;
        } else if (u <= 0x3FF) {
            if (!socErased) {
                if (!mQuiet)
                    std::cout << "Erase SOC Bank 1" << std::endl;
                Progress(kVRegFlashState, 6);
                erased = EraseBlock(SOC1_FLASHBLOCK);
                if (!mQuiet)
                    std::cout << "Erase SOC Bank 2" << std::endl;
                Progress(kVRegFlashState, 9);
                erased = EraseBlock(SOC2_FLASHBLOCK) && erased;
                socErased = true;
            }
            if (u < 0x300) {
                Progress(kVRegFlashState, 7);
                if (mPartitionData.empty())
                    break;
                SetFlashBlockIDBank(SOC1_FLASHBLOCK);
                f = (f - 0x2000000) | first;
                h = mSoc1Base + f;
                g = SOC1_FLASHBLOCK;
                verifyPhase = 8;
            } else {
                Progress(kVRegFlashState, 10);
                if (mPartitionData.empty())
                    break;
                SetFlashBlockIDBank(SOC2_FLASHBLOCK);
                f = (f - 0x3000000) | first;
                h = mSoc2Base + f;
                g = SOC2_FLASHBLOCK;
                verifyPhase = 11;
            }
        } else {
            break;
        }
        // Kept: a failed erase must not go on to program a half-erased chip.
        if (!erased) {
            SetBankSelect(BANK_0);
            ZUKDebug::Report(ZUK_DebugUnit_Firmware, ZUK_DebugSeverity_Error, __FILE__, __LINE__, "Erasing for partition %d failed", int(i));
            return false;
        }
        const FlashBlockID startBlock = g;
        const uint32_t start = h;
        if (!ProgramPartitionBlocks(h, g, i, true))
            return false;
        if (verify) {
            Progress(kVRegFlashState, verifyPhase);
            if (!VerifySOCPartition(startBlock, start)) {
                SetBankSelect(BANK_0);
                std::cerr << "Verify Error" << std::endl;
                return false;
            }
        }
        IntelRecordInfo record;
        if (!mMcsFile.GetCurrentParsedRecord(record) || record.recordType != IRT_ELAR)
            break;
        u = record.address;
    }
    const bool ok = Protect();
    SetWarmBootFirmwareReload(true);
    return ok;
}
