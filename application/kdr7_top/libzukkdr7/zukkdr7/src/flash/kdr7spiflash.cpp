// AXI SPI flash accessor (see kdr7spiflash.h).
#include "kdr7spiflash.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "kdr7flashaccess.h"
#include "kdr7flashprogram.h"

namespace {

// Drives a SPI flash through the registers of a SPI core on the card. SpiTransfer carries out a
// transaction: it resets the FIFOs, selects the chip, sends the command, moves data and deselects.
// The identification, status, Read, Write and Erase methods build on it. The constructor opens the
// card and identifies the flash, setting the sizes that Size and SectorOf depend on. New contents
// need Erase, then Write, with Verify as the check; both changing steps enable writing before each
// command and wait for the flash to finish. Progress goes to the card's progress registers along
// the way.
const uint32_t kControlResetFifos = 0xE6;
// This value contains the kInhibit bit and kControlResetFifos does not. Bytes queued after it wait
// until the bit is cleared, whereas after a FIFO reset they go out as they are written.
const uint32_t kControlInhibited = 0x186;
const uint32_t kInhibit = 0x100;

}  // namespace

// Passes when `actual` begins with `expected`; extra bytes at its end are ignored, and an empty
// `expected` passes. A shorter `actual` fails.
bool verify_vectors(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual, bool verbose)
{
    if (expected.empty())
        return true;
    if (actual.size() >= expected.size() && std::equal(expected.begin(), expected.end(), actual.begin()))
        return true;
    if (verbose) {
        const size_t n = std::min(expected.size(), actual.size());
        // `first` equal to n means no mismatch found yet. For expected 1,2,3 and actual 1,9,8,
        // `first` becomes 1 and `others` 1. If `actual` is merely too short, `first` stays at its
        // length and the byte read back is shown as 0x00.
        size_t first = n, others = 0;
        for (size_t i = 0; i < n; ++i) {
            if (expected[i] != actual[i]) {
                if (first == n)
                    first = i;
                else
                    ++others;
            }
        }
        char e[8], r[8];
        std::snprintf(e, sizeof e, "0x%02x", first < expected.size() ? expected[first] : 0);
        std::snprintf(r, sizeof r, "0x%02x", first < actual.size() ? actual[first] : 0);
        std::cout << "Verifying write of: " << expected.size() << " bytes, failed at byte index: " << first
                  << ", byte written to device should be: " << e << ", byte read back from device is: " << r << ".\n"
                  << "There are " << others << " other mismatches after this." << std::endl;
    }
    return false;
}

CKDR7AxiSpiFlash::CKDR7AxiSpiFlash(int deviceIndex, bool verbose)
    : mCoreBase(0x300000), mFlashSize(0), mSectorSize(0)
{
    verbosity = verbose;
    // Registers are addressed by word number, so byte offsets are divided by 4: 0x300060 becomes
    // 0xC0018.
    mRegControl = (mCoreBase + 0x60) / 4;
    mRegTransmit = (mCoreBase + 0x68) / 4;
    mRegReceive = (mCoreBase + 0x6C) / 4;
    mRegSelect = (mCoreBase + 0x70) / 4;
    mCard.Open(uint16_t(deviceIndex));
    // Needs the open card and comes before the identification, which already uses the core.
    SpiReset();
    uint8_t manufacturer = 0, type = 0, density = 0, architecture = 0, family = 0;
    if (FlashDeviceInfo(manufacturer, type, density, architecture, family)) {
        // The density code is a power of two: 0x18 is 2^24 or 16 MiB, 0x19 is 32 MiB. Any other
        // code leaves the size at 0, and an unknown architecture does the same to the sector size,
        // a case SectorOf and Erase handle separately.
        mFlashSize = density == 0x18 ? 0x1000000 : density == 0x19 ? 0x2000000 : 0;
        mSectorSize = architecture == 0 ? 0x40000 : architecture == 1 ? 0x10000 : 0;
    }
    uint8_t ignored = 0;
    FlashReadConfig(ignored);
    FlashReadStatus(ignored);
}

CKDR7AxiSpiFlash::~CKDR7AxiSpiFlash() { mCard.Close(); }

bool CKDR7AxiSpiFlash::DeviceSupported(KDR7DeviceID device) { return KDR7FlashPackageInfoThroughAxi(device); }

// SpiResetFifos asks this at the start of each SpiTransfer, so on a closed or unsupported card a
// transfer fails before a command byte is sent.
bool CKDR7AxiSpiFlash::KDR7DeviceOk() { return mCard.IsOpen() && DeviceSupported(mCard.GetDeviceID()); }

// The last three sections lie back to back and end at 0x2000000, so this layout needs a 32 MiB
// flash. An unknown section gives 0xFFFFFFFF rather than 0, which is a real offset.
uint32_t CKDR7AxiSpiFlash::Offset(SpiFlashSection section)
{
    switch (section) {
    case SPI_FLASH_SECTION_UBOOT: return 0;
    case SPI_FLASH_SECTION_KERNEL: return 0x100000;
    case SPI_FLASH_SECTION_MCSINFO: return 0x1F40000;
    case SPI_FLASH_SECTION_MAC: return 0x1F80000;
    case SPI_FLASH_SECTION_SPARE: return 0x1FC0000;
    case SPI_FLASH_SECTION_TOTAL: return 0;
    default: return 0xFFFFFFFF;
    }
}

// ProgramSOC compares partitions with these sizes before erasing anything. An unknown section has
// size 0, so no data fits it.
uint32_t CKDR7AxiSpiFlash::Size(SpiFlashSection section)
{
    switch (section) {
    case SPI_FLASH_SECTION_UBOOT: return 0x80000;
    case SPI_FLASH_SECTION_KERNEL: return 0xC00000;
    case SPI_FLASH_SECTION_MCSINFO:
    case SPI_FLASH_SECTION_MAC:
    case SPI_FLASH_SECTION_SPARE: return 0x40000;
    case SPI_FLASH_SECTION_TOTAL: return mFlashSize;
    default: return 0;
    }
}

bool CKDR7AxiSpiFlash::ReadCore(uint32_t reg, uint32_t& value)
{
    // The board ID is read ahead of the core access and both its value and its result are dropped;
    // the return value speaks for the core register alone.
    uint32_t board = 0;
    mCard.ReadRegister(kRegBoardID, board);
    return mCard.ReadRegister(reg, value);
}

bool CKDR7AxiSpiFlash::WriteCore(uint32_t reg, uint32_t value)
{
    uint32_t board = 0;
    mCard.ReadRegister(kRegBoardID, board);
    return mCard.WriteRegister(reg, value);
}

// The result is ignored on purpose of the signature: a progress value that cannot be written does
// not fail the flash operation.
void CKDR7AxiSpiFlash::Progress(uint32_t reg, uint32_t value) { mCard.WriteRegister(reg, value); }

void CKDR7AxiSpiFlash::StartProgress(uint32_t phase, uint32_t size)
{
    Progress(kVRegFlashState, phase);
    Progress(kVRegFlashSize, size);
    Progress(kVRegFlashStatus, 0);
}

void CKDR7AxiSpiFlash::SpiReset()
{
    if (!KDR7DeviceOk())
        return;
    WriteCore(mRegSelect, 0);
    SpiResetFifos();
    uint8_t bank = 0;
    // Read first so that the other bits survive: 0x01 becomes 0x81. If the register cannot be
    // read, nothing is written.
    if (FlashReadBankAddress(bank))
        FlashWriteBankAddress(uint8_t(bank | 0x80));  // 4-byte addressing
}

bool CKDR7AxiSpiFlash::SpiResetFifos() { return KDR7DeviceOk() && WriteCore(mRegControl, kControlResetFifos); }

bool CKDR7AxiSpiFlash::SpiEnableWrite(bool enable)
{
    uint32_t control = 0;
    // The opcode (0x06 enables writing, 0x04 disables it) is queued while the core is inhibited,
    // then the chip is selected, and clearing the inhibit bit sends it.
    bool ok = WriteCore(mRegControl, kControlInhibited) && WriteCore(mRegTransmit, enable ? 0x06 : 0x04) &&
              WriteCore(mRegSelect, 0) && ReadCore(mRegControl, control) &&
              WriteCore(mRegControl, control & ~kInhibit);
    // Deselecting and inhibiting again stand before `ok` in their expressions, so they are
    // attempted even if an earlier step failed.
    ok = WriteCore(mRegSelect, 1) && ok;
    ok = ReadCore(mRegControl, control) && WriteCore(mRegControl, control | kInhibit) && ok;
    return ok;
}

// With empty `data` this reads `count` bytes and appends them to `out`; otherwise it sends up to
// `count` bytes of `data`. A count of 0xFFFFFFFF with empty `data` means command only.
bool CKDR7AxiSpiFlash::SpiTransfer(const std::vector<uint8_t>& command, const std::vector<uint8_t>& data,
                                   std::vector<uint8_t>& out, uint32_t count)
{
    if (command.empty())
        return false;
    bool ok = SpiResetFifos() && WriteCore(mRegSelect, 0);
    uint32_t dropped = 0;
    // SPI receives a byte for each one sent. Commands of several bytes discard theirs here; a
    // one-byte command leaves its byte in the FIFO for the data phase to drop.
    for (uint8_t b : command) {
        ok = ok && WriteCore(mRegTransmit, b);
        if (command.size() > 1)
            ok = ok && ReadCore(mRegReceive, dropped);
    }
    const uint8_t opcode = command[0];
    // The two erase commands consist of opcode and address, so they have no data phase.
    if (ok && opcode != 0x21 && opcode != 0xDC) {
        if (data.empty()) {
            if (count != 0xFFFFFFFF) {
                // One extra byte is sent and one dropped. After a one-byte command the dropped
                // byte is the one received during the opcode, and reads then run one behind:
                // sending the next zero returns the first answer byte. After the read command 0x0C
                // it is the dummy byte which that command requires.
                ok = WriteCore(mRegTransmit, 0) && ReadCore(mRegReceive, dropped);
                for (uint32_t i = 0; i < count && ok; ++i) {
                    uint32_t byte = 0;
                    ok = WriteCore(mRegTransmit, 0) && ReadCore(mRegReceive, byte);
                    if (ok)
                        out.push_back(uint8_t(byte));
                }
            }
        } else {
            // Bytes received while sending stay in the FIFO; the reset at the start of the next
            // transfer clears them.
            const size_t n = std::min<size_t>(count, data.size());
            for (size_t i = 0; i < n && ok; ++i)
                ok = WriteCore(mRegTransmit, data[i]);
        }
    }
    // Always deselect, even after a failure, so the next transaction starts clean.
    return WriteCore(mRegSelect, 1) && ok;
}

bool CKDR7AxiSpiFlash::FlashDeviceInfo(uint8_t& manufacturer, uint8_t& memoryType, uint8_t& density,
                                       uint8_t& sectorArchitecture, uint8_t& family)
{
    std::vector<uint8_t> id;
    // The outputs are set only when all six bytes arrived, so on false the caller's values stay as
    // they were. The fourth byte is not used.
    if (!SpiTransfer({0x9F}, {}, id, 6) || id.size() != 6)
        return false;
    manufacturer = id[0];
    memoryType = id[1];
    density = id[2];
    sectorArchitecture = id[4];
    family = id[5];
    return true;
}

namespace {
bool ReadOneByte(CKDR7AxiSpiFlash& flash, uint8_t opcode, uint8_t& value)
{
    std::vector<uint8_t> out;
    if (!flash.SpiTransfer({opcode}, {}, out, 1) || out.size() != 1)
        return false;
    value = out[0];
    return true;
}
}  // namespace

bool CKDR7AxiSpiFlash::FlashReadConfig(uint8_t& value) { return ReadOneByte(*this, 0x35, value); }
bool CKDR7AxiSpiFlash::FlashReadStatus(uint8_t& value) { return ReadOneByte(*this, 0x05, value); }
bool CKDR7AxiSpiFlash::FlashReadBankAddress(uint8_t& value) { return ReadOneByte(*this, 0x16, value); }

bool CKDR7AxiSpiFlash::FlashWriteBankAddress(uint8_t value)
{
    std::vector<uint8_t> out;
    return SpiTransfer({0x17}, {value}, out, 1);
}

// Appends the address with its high byte first, so the opcode must already be in the vector:
// 0x1F40000 adds 01 F4 00 00.
void CKDR7AxiSpiFlash::FlashFixAddress(uint32_t address, std::vector<uint8_t>& bytes)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(address >> shift));
}

bool CKDR7AxiSpiFlash::WaitForFlash()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(mBusyTimeoutMs);
    for (;;) {
        uint8_t status = 0;
        // Bit 0 of the status is set while the flash is busy. A failed status read counts as busy
        // and is tried again until the deadline, and the status is polled at least once whatever
        // the timeout.
        if (FlashReadStatus(status) && (status & 1) == 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

void CKDR7AxiSpiFlash::PrintProgress(const char* label, uint64_t done, uint64_t total, int& shown)
{
    if (!verbosity || total == 0)
        return;
    const int p = int(double(done) / double(total) * 100.0);
    if (p != shown) {
        std::cout << label << " status: " << p << "%\t  \r" << std::flush;
        shown = p;
    }
}

// Appends to `out` without clearing it, in pieces of up to 256 bytes: 600 bytes are read as 256,
// 256 and 88. A length of 0 succeeds with nothing read.
bool CKDR7AxiSpiFlash::Read(uint32_t address, std::vector<uint8_t>& out, uint32_t length)
{
    const uint32_t phase = address < 0x100000 ? 8 : 11;
    StartProgress(phase, length);
    uint64_t done = 0;
    int shown = -1;
    bool ok = true;
    for (uint32_t page = 0; uint64_t(page) * 256 < length && ok; ++page) {
        std::vector<uint8_t> command = {0x0C};
        FlashFixAddress(address + 256 * page, command);
        const uint32_t n = uint32_t(std::min<uint64_t>(256, length - uint64_t(page) * 256));
        const size_t before = out.size();
        // Comparing the size before and after makes sure the piece arrived complete.
        ok = SpiTransfer(command, {}, out, n) && out.size() == before + n && WaitForFlash();
        done += n;
        PrintProgress("Verify", done, length, shown);
        Progress(kVRegFlashState, phase);
        Progress(kVRegFlashStatus, uint32_t(done));
    }
    if (verbosity)
        std::cout << "Verify" << " status: 100%\t  " << std::endl;
    return ok;
}

// Programming can only turn one bits into zeros, so the range must be erased beforehand. The
// length is cut to the bytes supplied, which keeps the iterators below in range.
bool CKDR7AxiSpiFlash::Write(uint32_t address, std::vector<uint8_t> bytes, uint32_t length)
{
    length = uint32_t(std::min<uint64_t>(length, bytes.size()));
    const uint32_t phase = address < 0x100000 ? 7 : 10;
    StartProgress(phase, length);
    uint64_t done = 0;
    int shown = -1;
    bool ok = true;
    // Chunks never cross a 256-byte page of the flash: a page program that
    // did would wrap to the start of its page.
    for (size_t from = 0; from < length && ok;) {
        const uint32_t at = address + uint32_t(from);
        std::vector<uint8_t> command = {0x12};
        FlashFixAddress(at, command);
        // The first chunk runs up to the next page boundary: 300 bytes at 0x1F0 go out as 16, 256
        // and 28.
        const size_t n = std::min<size_t>(256 - (at & 0xFF), length - from);
        const std::vector<uint8_t> data(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(from + n));
        std::vector<uint8_t> none;
        // The flash drops its write permission after each program command, so it is enabled anew
        // for each chunk, and the wait must finish before the next command.
        ok = SpiEnableWrite(true) && SpiTransfer(command, data, none, uint32_t(n)) && WaitForFlash();
        ok = SpiEnableWrite(false) && ok;
        done += n;
        from += n;
        PrintProgress("Program", done, length, shown);
        Progress(kVRegFlashStatus, uint32_t(done));
    }
    if (verbosity)
        std::cout << "Program" << " status: 100%\t  " << std::endl;
    return ok;
}

// Sectors of up to 128 KiB imply a mixed layout: 32 sectors of 4 KiB first, then full ones
// numbered from 32. With 64 KiB sectors, 0x3000 is sector 3, and 0x35000 is sector 33 starting at
// 0x30000. With 256 KiB sectors the numbering is plain division.
void CKDR7AxiSpiFlash::SectorOf(uint32_t address, uint32_t& index, uint8_t& opcode, uint32_t& start) const
{
    const uint32_t s = mSectorSize;
    if (s != 0 && s <= 0x20000) {
        if (address < 0x20000) {
            index = address / 4096;
            opcode = 0x21;
            start = index * 4096;
        } else {
            index = 32 + (address - 0x20000) / s;
            opcode = 0xDC;
            start = 0x20000 + (index - 32) * s;
        }
    } else if (s != 0) {
        index = address / s;
        opcode = 0xDC;
        start = index * s;
    } else {
        index = 0;
        opcode = 0x21;
        start = address;
    }
}

// Erases whole sectors, so data sharing the first or last sector with the range is lost too. A
// length of 0 still erases the sector holding the address.
bool CKDR7AxiSpiFlash::Erase(uint32_t address, uint32_t length)
{
    const uint32_t phase = address < 0x100000 ? 6 : 9;
    auto eraseAt = [this](uint8_t opcode, uint32_t at) {
        std::vector<uint8_t> command = {opcode}, none;
        FlashFixAddress(at, command);
        bool ok = SpiEnableWrite(true) && SpiTransfer(command, {}, none, 0) && WaitForFlash();
        return SpiEnableWrite(false) && ok;
    };
    uint32_t first = 0, last = 0, start = 0;
    uint8_t opcode = 0x21;
    SectorOf(address, first, opcode, start);
    if (mSectorSize == 0)
        return eraseAt(0x21, address);
    // The end is the last byte inside the range, so a range ending on a boundary leaves the next
    // sector alone: 0x40000 bytes from 0x100000 end at 0x13FFFF. The sum is made in 64 bits and
    // capped instead of wrapping.
    const uint32_t end = length ? uint32_t(std::min<uint64_t>(uint64_t(address) + length - 1, 0xFFFFFFFFu)) : address;
    uint8_t lastOpcode = 0;
    SectorOf(end, last, lastOpcode, start);
    bool ok = eraseAt(opcode, address);
    if (last > first) {
        StartProgress(phase, last - first);
        int shown = 0;
        // Turns each index back into a start address, the reverse of SectorOf: with 64 KiB
        // sectors, index 33 gives 0x30000. A failed erase ends the loop.
        for (uint32_t index = first + 1; index <= last && ok; ++index) {
            uint32_t at = 0, unused = 0;
            uint8_t op = 0;
            // The start address of sector `index`.
            if (mSectorSize <= 0x20000 && index < 32)
                at = index * 4096;
            else if (mSectorSize <= 0x20000)
                at = 0x20000 + (index - 32) * mSectorSize;
            else
                at = index * mSectorSize;
            // Called for the opcode, which changes where the 4 KiB sectors end. Passing `at` twice
            // works because the address is taken by value.
            SectorOf(at, unused, op, at);
            ok = eraseAt(op, at);
            PrintProgress("Erase", index - first, last - first, shown);
            Progress(kVRegFlashState, phase);
            Progress(kVRegFlashStatus, index - first);
        }
        if (verbosity)
            std::cout << "Erase" << " status: 100%\t  " << std::endl;
    }
    return ok;
}

// Holds the whole range in memory before comparing. A failed read is a failed verification.
bool CKDR7AxiSpiFlash::Verify(uint32_t address, const std::vector<uint8_t>& expected)
{
    std::vector<uint8_t> read;
    if (!Read(address, read, uint32_t(expected.size())))
        return false;
    return verify_vectors(expected, read, verbosity);
}

bool KDR7ReadPackageInfoThroughAxi(uint16_t deviceIndex, std::string& text)
{
    text.clear();
    // The accessor lives only for this call, and its destructor closes the card on both returns.
    CKDR7AxiSpiFlash flash(deviceIndex, false);
    std::vector<uint8_t> bytes;
    if (!flash.Read(flash.Offset(SPI_FLASH_SECTION_MCSINFO), bytes, 256))
        return false;
    const std::string raw(bytes.begin(), bytes.end());
    text = raw.substr(0, raw.find('\0'));
    return true;
}
