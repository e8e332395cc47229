// The simulated cards' firmware side (see kdr7simfirmwareapi.h): the SPI
// configuration flash behind the flash controller registers, the installed
// firmware header at its start, and the partially reconfigurable design that
// bitstream writes change.
//
// State lives per card index in gFirmware, guarded by its own mutex; card
// requests take it while they hold the card's mutex (card, then firmware),
// the test interface takes only the firmware mutex.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "kdr7bitfile.h"
#include "kdr7simcard.h"
#include "kdr7simfirmwareapi.h"

// Models two SPI flash chips per card as state machines that move only when a register is touched.
// Host writes arrive in FirmwareWriteLocked: register 58 runs a command on the main chip with the
// address from register 59 and data queued through register 60, while the AXI SPI registers clock
// bytes into the second chip, whose program and erase commands act when chip select is released.
// FirmwareReadLocked returns the results and counts busy periods down, one status read at a time.
// FirmwareBitstreamLocked follows the clear-then-write order of partial designs. The exported test
// object works on the same per-card state.
#define KDR7SIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Bytes in one bank, the 16 MiB that a 24-bit address can reach; Absolute adds one of these for
// each step of the selected bank.
const uint32_t kBank = 0x1000000;
const unsigned kMaxCards = 32;
const uint32_t kRegRunningUserID = 195;
const uint32_t kVRegBaseFirmwareDeviceID = 10640;

// Sizes must be powers of two and the chip size a multiple of the sector, because addresses are
// wrapped, divided and masked by them.
struct Chip {
    uint32_t jedec, size, sector;
};
// The first entry is the chip that every card gets at reset. Lookups stop at the first matching
// jedec value, so the values must stay unique.
const Chip kChips[] = {
    {0x010219, 0x2000000, 0x10000}, {0x010220, 0x4000000, 0x40000}, {0x012018, 0x1000000, 0x10000},
    {0xC84018, 0x1000000, 0x10000}, {0xEF4018, 0x1000000, 0x10000}, {0x202018, 0x1000000, 0x40000},
    {0xC22018, 0x1000000, 0x40000}, {0x20BA20, 0x4000000, 0x10000}, {0x9D6019, 0x4000000, 0x10000},
};

// Status reads for which the busy bit stays set after a command.
const uint32_t kBusySectorErase = 4, kBusyChipErase = 24, kBusyProgram = 1, kBusyStatus = 1;

// One flash chip's bytes, kept per erase sector (absent: erased).
struct Storage {
    Chip chip = kChips[0];
    // The key is address / chip.sector and each vector holds chip.sector bytes. A change of chip
    // must therefore empty the map, or old vectors would have the wrong length for the new sector
    // size.
    std::map<uint32_t, std::vector<uint8_t>> sectors;
};

struct Firmware {
    std::mutex mutex;
    Storage main;  // the configuration flash behind the flash controller registers
    Storage soc;   // the processor system's flash behind the AXI SPI core
    uint32_t status = 0;
    bool writeEnabled = false;
    uint32_t bank = 0;
    // Counts status reads still to be answered as busy, not time, so a host that never polls
    // register 58 stays locked out of further commands.
    uint32_t busy = 0;
    // Words written to register 60, at most 128. The next accepted command takes them all,
    // whichever command it is.
    std::vector<uint32_t> din;
    bool stuck = false;
    // Flash addresses of injected faults, -1 for none. Each covers the whole aligned 32-bit word
    // around it and applies to both chips.
    int64_t failProgramAt = -1, failReadAt = -1;
    KDR7SimFlashCounters counters;
    // Model whose header ResetFlash writes. It is taken at card reset and does not follow a later
    // partial write that changes the card's model.
    uint32_t installedBoard = 0;
    // dynamic design
    uint32_t designID = 0, designVersion = 0;
    // Set by a clear bitstream and used up by the next successful partial write, which is refused
    // without it.
    bool cleared = false;
    uint32_t baseBoard = 0;  // model of the base firmware, taken when first needed
    // A positive count refuses that many partial writes and runs down to zero; a negative one
    // refuses them until it is set again.
    int partialFailures = 0;
    uint32_t bitstreamWrites = 0;
    // AXI SPI core in front of the same chip (4-byte address commands)
    struct Spi {
        uint32_t control = 0x180;  // master transaction inhibit set
        bool selected = false;
        std::vector<uint8_t> txQueue;  // bytes held while transactions are inhibited
        std::vector<uint8_t> rx;       // received bytes, oldest first
        std::vector<uint8_t> frame;    // bytes of the current transaction
        bool writeEnabled = false;
        uint32_t busy = 0;             // status reads with write-in-progress set
        uint8_t bankRegister = 0;
    } spi;
};
Firmware gFirmware[kMaxCards];

// Register numbers of the AXI SPI core at 0x300000 (byte offset / 4).
const uint32_t kSpiControl = 0xC0018, kSpiTx = 0xC001A, kSpiRx = 0xC001B, kSpiSelect = 0xC001C;

uint32_t Get32(const uint8_t* m, size_t offset)
{
    uint32_t v;
    std::memcpy(&v, m + offset, 4);
    return v;
}
void Put32(uint8_t* m, size_t offset, uint32_t v) { std::memcpy(m + offset, &v, 4); }

uint8_t ByteAt(const Storage& f, uint32_t address)
{
    // Addresses past the end wrap round, so reads can't leave the chip. Looking up with find, not
    // operator[], keeps reads from creating sectors.
    address %= f.chip.size;
    auto it = f.sectors.find(address / f.chip.sector);
    return it == f.sectors.end() ? 0xFF : it->second[address % f.chip.sector];
}

uint8_t& SlotAt(Storage& f, uint32_t address)
{
    address %= f.chip.size;
    // The lookup creates a missing sector, which is then filled with 0xFF so that its other bytes
    // still read as erased.
    std::vector<uint8_t>& s = f.sectors[address / f.chip.sector];
    if (s.empty())
        s.assign(f.chip.sector, 0xFF);
    return s[address % f.chip.sector];
}

// Absolute flash address of a controller address in the selected bank.
uint32_t Absolute(const Firmware& f, uint32_t address)
{
    // Summed in 64 bits because a large address plus a bank offset could overflow 32. With bank 1,
    // address 0x100 becomes 0x1000100 on a 32 MiB chip and wraps to 0x100 on a 16 MiB one.
    return uint32_t((uint64_t(f.bank) * kBank + address) % f.main.chip.size);
}

// The bitfile header of the installed firmware of a model.
std::vector<uint8_t> InstalledHeader(uint32_t boardWord)
{
    const KDR7DeviceID board = KDR7DeviceID(boardWord);
    std::vector<uint8_t> b = {0x00, 0x09, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x00, 0x00, 0x01};
    // Writes a key byte, a big-endian 16-bit length that counts the closing zero, the text and the
    // zero. The ten characters of "2024/01/15" thus get the length bytes 00 0B.
    auto field = [&b](char key, const std::string& text) {
        b.push_back(uint8_t(key));
        const size_t n = text.size() + 1;
        b.push_back(uint8_t(n >> 8));
        b.push_back(uint8_t(n));
        b.insert(b.end(), text.begin(), text.end());
        b.push_back(0);
    };
    std::string design = CKDR7Bitfile::GetPrimaryHardwareDesignName(board);
    if (design.empty())
        design = "sim_kdr7";
    const uint32_t designID = CKDR7Bitfile::ConvertToDesignID(board);
    if (designID != 0) {
        char user[32];
        // Same layout that FirmwareBitstreamLocked takes apart: design ID in the top byte, bitfile
        // ID in bits 8-15. Design 0x0A with bitfile 0x02 gives 0x0A000201.
        std::snprintf(user, sizeof user, ";UserID=0x%02X00%02X01;", designID, CKDR7Bitfile::ConvertToBitfileID(board));
        design += user;
    } else {
        design += ";COMPRESS=TRUE;";
    }
    field('a', design);
    field('b', "xc7k160tffg676");
    field('c', "2024/01/15");
    field('d', "12:30:00");
    const uint32_t length = 0x00800000;
    // This last section has a four-byte length and no closing zero, so it can't go through
    // field(). Only the first eight bytes of its data are stored; the rest of the announced length
    // reads as erased flash.
    b.push_back('e');
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(length >> shift));
    for (uint8_t x : {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66})
        b.push_back(x);
    return b;
}

void ResetFlash(Firmware& f, bool header)
{
    // Both chips lose their contents, but chip types, injected faults, counters and design state
    // stay. The caller holds the mutex and must have set the chip types first, since the header is
    // stored by sector size.
    f.main.sectors.clear();
    f.soc.sectors.clear();
    f.status = 0x9C;  // protected, as programming leaves it
    f.writeEnabled = false;
    f.bank = 0;
    f.busy = 0;
    f.din.clear();
    f.spi = Firmware::Spi();
    if (header) {
        const std::vector<uint8_t> h = InstalledHeader(f.installedBoard);
        for (size_t i = 0; i < h.size(); ++i)
            SlotAt(f.main, uint32_t(i)) = h[i];
    }
}

// Any of bits 2-4 protects the whole chip. The reset value 0x9C has all three set, so a host must
// write the status register before it can program or erase.
bool Protected(const Firmware& f) { return (f.status & 0x1C) != 0; }

// One write-enabled operation: consumes the latch; false (counted) when the
// latch was not set or the flash is protected.
bool Permit(Firmware& f, bool needUnprotected)
{
    // Status writes pass needUnprotected as false, otherwise protection could never be lifted. As
    // the latch is cleared even on refusal, each operation needs its own 0x06 command first.
    const bool ok = f.writeEnabled && !(needUnprotected && Protected(f));
    f.writeEnabled = false;
    if (!ok)
        ++f.counters.refused;
    return ok;
}

// Dropping the entry is the erase, because a missing sector reads as 0xFF.
void EraseSector(Storage& f, uint32_t absolute) { f.sectors.erase((absolute % f.chip.size) / f.chip.sector); }

// Finds the user ID written to the configuration's user-access register.
bool PartialUserID(const uint8_t* bytes, size_t count, uint32_t& user)
{
    static const uint8_t kPacket[4] = {0x30, 0x01, 0xA0, 0x01};
    // The packet may start at any byte offset. The bound leaves room for the four value bytes
    // after it, which are big-endian: 30 01 A0 01 0A 00 02 01 yields 0x0A000201. The first match
    // wins, and `user` is untouched when there is none.
    for (size_t i = 0; i + 8 <= count; ++i) {
        if (std::memcmp(bytes + i, kPacket, 4) == 0) {
            user = (uint32_t(bytes[i + 4]) << 24) | (uint32_t(bytes[i + 5]) << 16) | (uint32_t(bytes[i + 6]) << 8) |
                   bytes[i + 7];
            return true;
        }
    }
    return false;
}


// 4-byte address of an SPI frame (bytes 1-4).
uint32_t FrameAddress(const std::vector<uint8_t>& frame)
{
    // The frame must hold at least five bytes; callers check the length or the byte index before
    // they ask.
    return (uint32_t(frame[1]) << 24) | (uint32_t(frame[2]) << 16) | (uint32_t(frame[3]) << 8) | frame[4];
}

// The byte the flash drives while the host sends frame byte `index`.
uint8_t SpiAnswer(Firmware& f, size_t index)
{
    const std::vector<uint8_t>& frame = f.spi.frame;
    // While the command byte itself is being sent the flash has nothing to answer yet.
    if (index == 0)
        return 0xFF;
    const uint8_t density = f.soc.chip.size == 0x1000000 ? 0x18 : f.soc.chip.size == 0x2000000 ? 0x19 : 0x20;
    // The third byte follows the chip's size and the fifth its sector size. The reset chip,
    // 0x010219 with 32 MiB and 64 KiB sectors, answers 01 02 19 4D 01 80.
    const uint8_t id[6] = {uint8_t(f.soc.chip.jedec >> 16), uint8_t(f.soc.chip.jedec >> 8), density, 0x4D,
                           uint8_t(f.soc.chip.sector == 0x40000 ? 0 : 1), 0x80};
    switch (frame[0]) {
    case 0x9F: return index - 1 < 6 ? id[index - 1] : 0xFF;
    case 0x05: {
        // Every byte clocked after the command is a status read of its own. After a sector erase
        // the first four show bit 0 set and the fifth shows it clear; bit 1 is the write-enable
        // latch.
        const bool busy = f.stuck || f.spi.busy > 0;
        if (f.spi.busy > 0)
            --f.spi.busy;
        return uint8_t((busy ? 1 : 0) | (f.spi.writeEnabled ? 2 : 0));
    }
    case 0x35: return 0x02;
    case 0x16: return f.spi.bankRegister;
    case 0x0C:
        // Indexes 1-4 carry the address and 5 is the dummy byte, so the first data byte is at
        // index 6 and comes from the address itself.
        if (index < 6)
            return 0xFF;  // address and dummy byte
        if (f.failReadAt >= 0 && int64_t((FrameAddress(frame) + (index - 6)) & ~3u) == (f.failReadAt & ~int64_t(3)))
            return 0x00;  // a bad cell reads wrong
        return ByteAt(f.soc, uint32_t(FrameAddress(frame) + (index - 6)));
    default: return 0xFF;
    }
}

// Clocks one byte through the selected flash.
void SpiClock(Firmware& f, uint8_t byte)
{
    // Without a selected chip the byte is lost and no answer is queued.
    if (!f.spi.selected)
        return;
    // Must come before the answer is worked out, since SpiAnswer reads the command and address
    // from the frame.
    f.spi.frame.push_back(byte);
    const uint8_t answer = SpiAnswer(f, f.spi.frame.size() - 1);
    // Each byte sent produces one received byte, so a host also has to read off the answers to its
    // command and address bytes. Answers beyond 256 unread ones are dropped.
    if (f.spi.rx.size() < 256)
        f.spi.rx.push_back(answer);
}

// Chip select released: the frame's command takes effect.
void SpiEndFrame(Firmware& f)
{
    std::vector<uint8_t> frame;
    // Takes the frame and leaves an empty one behind, so the next transaction starts from its own
    // command byte.
    frame.swap(f.spi.frame);
    if (frame.empty())
        return;
    const bool busy = f.stuck || f.spi.busy > 0;
    switch (frame[0]) {
    case 0x06: f.spi.writeEnabled = true; break;
    case 0x04: f.spi.writeEnabled = false; break;
    case 0x17:
        if (frame.size() >= 2)
            f.spi.bankRegister = frame[1];
        break;
    case 0x12:
    case 0x21:
    case 0xDC: {
        if (frame.size() < 5 || busy || !f.spi.writeEnabled) {
            ++f.counters.refused;
            break;
        }
        const uint32_t address = FrameAddress(frame) % f.soc.chip.size;
        if (frame[0] == 0x12) {
            for (size_t i = 5; i < frame.size() && i < 5 + 256; ++i) {
                // Programming 4 bytes at 0x10FE fills 0x10FE, 0x10FF, 0x1000 and 0x1001.
                const uint32_t at = (address & ~0xFFu) | ((address + uint32_t(i - 5)) & 0xFF);  // wraps in its page
                if (f.failProgramAt >= 0 && int64_t(at & ~3u) == (f.failProgramAt & ~int64_t(3)))
                    continue;
                // Programming can only turn ones into zeros: 0xF0 written over 0x0F leaves 0x00.
                // Getting ones back takes an erase.
                SlotAt(f.soc, at) &= frame[i];
            }
            ++f.counters.pagePrograms;
            f.spi.busy = kBusyProgram;
        } else {
            // 4 KiB parameter sectors below 128 KiB on chips of 64 KiB sectors.
            const uint32_t size = frame[0] == 0x21 ? 0x1000 : f.soc.chip.sector;
            // Rounds down to the start of the erased block, so any address inside it will do.
            const uint32_t start = address & ~(size - 1);
            if (size == f.soc.chip.sector)
                EraseSector(f.soc, start);
            else
                for (uint32_t i = 0; i < size; ++i)
                    if (f.soc.sectors.count((start + i) / f.soc.chip.sector))
                        SlotAt(f.soc, start + i) = 0xFF;
            ++f.counters.sectorErases;
            f.spi.busy = kBusySectorErase;
        }
        f.spi.writeEnabled = false;
        break;
    }
    default: break;
    }
}

void SpiFlushQueue(Firmware& f)
{
    // Lets a host queue a whole command first and send it by clearing bit 0x100. Callers run this
    // after each change to the control, select or transmit register. Bytes released while no chip
    // is selected are lost in SpiClock.
    if (f.spi.control & 0x100)
        return;  // transactions inhibited
    for (uint8_t b : f.spi.txQueue)
        SpiClock(f, b);
    f.spi.txQueue.clear();
}
}  // namespace

// ---------------------------------------------------------------- card side

void KDR7SimCard::ResetFirmwareLocked()
{
    if (mIndex >= kMaxCards)
        return;
    Firmware& f = gFirmware[mIndex];
    std::lock_guard<std::mutex> g(f.mutex);
    f.main.chip = kChips[0];
    f.soc.chip = kChips[0];
    // Reads mBoardID, so the card's reset must have set the model before it calls this.
    f.installedBoard = mBoardID;
    ResetFlash(f, true);
    f.stuck = false;
    f.failProgramAt = f.failReadAt = -1;
    f.counters = KDR7SimFlashCounters();
    f.designID = f.designVersion = 0;
    f.cleared = false;
    f.baseBoard = 0;
    f.partialFailures = 0;
    f.bitstreamWrites = 0;
}

bool KDR7SimCard::FirmwareReadLocked(uint32_t reg, uint32_t& value, bool& ok)
{
    // Returning false leaves the register to the caller; `ok` is then not set.
    if (mIndex >= kMaxCards ||
        (reg != 58 && reg != 61 && reg != kVRegBaseFirmwareDeviceID && reg != kSpiControl && reg != kSpiRx))
        return false;
    Firmware& f = gFirmware[mIndex];
    std::lock_guard<std::mutex> g(f.mutex);
    if (reg == kSpiControl || reg == kSpiRx) {
        ok = true;
        if (reg == kSpiControl) {
            value = f.spi.control;
        } else if (f.spi.rx.empty()) {
            value = 0;
        } else {
            // Reading consumes the byte, so two reads return two successive answers. An empty
            // queue reads as 0.
            value = f.spi.rx.front();
            f.spi.rx.erase(f.spi.rx.begin());
        }
        return true;
    }
    if (reg == kVRegBaseFirmwareDeviceID) {
        if (f.designID == 0)
            return false;  // kept by the driver only for dynamic designs: plain storage
        // Fixed at first use, so that it keeps naming the base model after a partial write has
        // changed mBoardID.
        if (f.baseBoard == 0)
            f.baseBoard = mBoardID;
        value = f.baseBoard;
        ok = true;
        return true;
    }
    uint32_t* s = Slot(reg, false);
    const uint32_t stored = s ? *s : 0;
    ok = true;
    if (reg == 58) {
        // Each read uses up one busy count. After a page program the first read has bit 0x100 set
        // and the second has it clear, unless the chip is held stuck.
        const bool busy = f.stuck || f.busy > 0;
        if (f.busy > 0)
            --f.busy;
        value = (stored & ~0x100u) | (busy ? 0x100u : 0u);
        return true;
    }
    // Data out: a word read fails when a test injected a read error there.
    uint32_t* c = Slot(58, false);
    uint32_t* a = Slot(59, false);
    // The fault depends on registers 58 and 59 still holding the read command and its address at
    // the time the data is fetched.
    if (c && (*c & 0xFF) == 0x0B && a && f.failReadAt >= 0 &&
        int64_t(Absolute(f, *a & ~3u)) == (f.failReadAt & ~int64_t(3))) {
        ok = false;
        return true;
    }
    value = stored;
    return true;
}

void KDR7SimCard::FirmwareWriteLocked(uint32_t reg, uint32_t value)
{
    if (mIndex >= kMaxCards || (reg != 58 && reg != 60 && reg != kSpiControl && reg != kSpiTx && reg != kSpiSelect))
        return;
    Firmware& f = gFirmware[mIndex];
    std::lock_guard<std::mutex> g(f.mutex);
    switch (reg) {
    case kSpiControl:
        // Bits 0x20 and 0x40 are one-time queue resets and are not kept in the control value. They
        // act before the flush, so bytes dropped here never reach the flash.
        if (value & 0x20)
            f.spi.txQueue.clear();
        if (value & 0x40)
            f.spi.rx.clear();
        f.spi.control = value & ~0x60u;
        SpiFlushQueue(f);
        return;
    case kSpiTx:
        f.spi.txQueue.push_back(uint8_t(value));
        SpiFlushQueue(f);
        return;
    case kSpiSelect: {
        // Chip select is active low: writing 0 in bit 0 selects. Releasing it ends the frame and
        // runs the command. The new state must be stored before the flush, or bytes queued ahead
        // of the select would be clocked into no chip.
        const bool select = (value & 1) == 0;
        if (f.spi.selected && !select)
            SpiEndFrame(f);
        if (select && !f.spi.selected)
            f.spi.frame.clear();
        f.spi.selected = select;
        SpiFlushQueue(f);
        return;
    }
    default: break;
    }
    if (reg == 60) {
        if (f.din.size() < 128)
            f.din.push_back(value);
        return;
    }
    // Leaves before the queued data words are taken, so they remain for the next accepted command.
    if (f.stuck || f.busy > 0)
        return;  // a busy chip ignores commands
    uint32_t* a = Slot(59, false);
    const uint32_t address = a ? *a : 0;
    uint32_t* out = Slot(61, true);
    std::vector<uint32_t> words;
    // Every accepted command empties the queue, including write enable. A host therefore sends
    // 0x06 first, then queues its words, then sends 0x02; words queued before the 0x06 would be
    // gone.
    words.swap(f.din);
    switch (value & 0xFF) {
    case 0x01:  // write status (plain or the extended form 0x10001)
        if (Permit(f, false)) {
            // The low byte of the last queued word becomes the status, or 0 when nothing was
            // queued. Writing 0 lifts the protection.
            f.status = words.empty() ? 0 : words.back() & 0xFF;
            f.busy = kBusyStatus;
        }
        break;
    case 0x02: {  // page program of the queued words
        if (!Permit(f, true))
            break;
        const uint32_t base = Absolute(f, address);
        for (size_t w = 0; w < words.size(); ++w) {
            const uint32_t at = uint32_t((uint64_t(base) + 4 * w) % f.main.chip.size);
            if (f.failProgramAt >= 0 && int64_t(at) == (f.failProgramAt & ~int64_t(3)))
                continue;  // a bad cell keeps its old value
            // Words are stored lowest byte first, so 0x44332211 puts 0x11 at the lowest address.
            // The AND keeps bits that are already zero.
            for (unsigned k = 0; k < 4; ++k)
                SlotAt(f.main, (at + k) % f.main.chip.size) &= uint8_t(words[w] >> (8 * k));
        }
        ++f.counters.pagePrograms;
        f.busy = kBusyProgram;
        break;
    }
    case 0x06:
        f.writeEnabled = true;
        break;
    case 0x0B: {
        // The word is left in register 61 for the host to fetch. Reading needs no write enable and
        // starts no busy period.
        const uint32_t at = Absolute(f, address & ~3u);
        uint32_t word = 0;
        for (unsigned k = 0; k < 4; ++k)
            word |= uint32_t(ByteAt(f.main, (at + k) % f.main.chip.size)) << (8 * k);
        if (out)
            *out = word;
        break;
    }
    case 0x16:
    case 0xC8:
        if (out)
            *out = f.bank;
        break;
    case 0x17:
    case 0xC5:
        // The bank number comes from the address register. Two bits give four 16 MiB banks, enough
        // for the largest chip in the table at 64 MiB.
        f.bank = address & 0x3;
        f.writeEnabled = false;
        ++f.counters.bankWrites;
        break;
    case 0x9F:
        if (out)
            *out = f.main.chip.jedec;
        break;
    case 0xC7:
        if (Permit(f, true)) {
            f.main.sectors.clear();
            ++f.counters.chipErases;
            f.busy = kBusyChipErase;
        }
        break;
    case 0xD8:
        if (Permit(f, true)) {
            EraseSector(f.main, Absolute(f, address));
            ++f.counters.sectorErases;
            f.busy = kBusySectorErase;
        }
        break;
    default:
        break;
    }
}

int KDR7SimCard::FirmwareBitstreamLocked(uint8_t* m)
{
    const uint32_t flags = Get32(m, 56);
    Firmware* f = mIndex < kMaxCards ? &gFirmware[mIndex] : nullptr;
    std::unique_lock<std::mutex> g;
    if (f)
        g = std::unique_lock<std::mutex>(f->mutex);
    // Answered before any write in the same message, so the status shows the design as it was on
    // entry. Design 0x0A in version 3 gives a fourth word of 0x0A030000.
    if (flags & 0x20) {
        const uint32_t word3 = f && f->designID ? (f->designID << 24) | ((f->designVersion & 0xFF) << 16) : 0;
        const uint32_t status[6] = {0x00000001, 0x00000000, 0x00000001, word3, 0x00000000, 0x00000000};
        for (unsigned i = 0; i < 6; ++i)
            Put32(m, 64 + 4 * i, status[i]);
    }
    if (!(flags & 0x01) || !f)
        return 0;
    uint64_t address = 0;
    std::memcpy(&address, m + 32, 8);
    const uint32_t count = Get32(m, 40);
    // The message carries a host address that is read directly, so `count` bytes there must be
    // readable in this process.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address));
    if (!bytes || count == 0) {
        errno = EINVAL;
        return -1;
    }
    if (f->designID == 0) {  // a static design takes the bytes and stays as it is
        ++f->bitstreamWrites;
        return 0;
    }
    // Has to happen before a partial write replaces mBoardID, or the base model would be lost.
    if (f->baseBoard == 0)
        f->baseBoard = mBoardID;
    if (flags & 0x02) {  // the clear bitstream of the running design
        f->cleared = true;
        ++f->bitstreamWrites;
        return 0;
    }
    uint32_t user = 0;
    // Taken before the count is lowered, so a count of 1 refuses exactly one write.
    const bool refused = f->partialFailures != 0;
    if (f->partialFailures > 0)
        --f->partialFailures;
    // The new design must have the running design's ID in its top byte. A failed attempt leaves
    // `cleared` set, so the host can retry without sending the clear bitstream again.
    if (refused || !f->cleared || !PartialUserID(bytes, count, user) || (user >> 24) != f->designID) {
        errno = EIO;
        return -1;
    }
    const KDR7DeviceID model = CKDR7Bitfile::ConvertToDeviceID(user >> 24, (user >> 8) & 0xFF);
    if (model == DEVICE_ID_NOTFOUND) {
        errno = EIO;
        return -1;
    }
    // Nothing is changed until every check has passed. From here the card reports the new model
    // and needs another clear before the next partial write.
    f->cleared = false;
    ++f->bitstreamWrites;
    *Slot(kRegRunningUserID, true) = user;
    mBoardID = model;
    return 0;
}

// ---------------------------------------------------------------- test interface

namespace {

class FirmwareAPI : public KDR7SimFirmwareAPI {
   public:
    bool SetFlashChip(unsigned card, uint32_t jedecID) override
    {
        if (card >= kMaxCards)
            return false;
        for (const Chip& c : kChips) {
            if (c.jedec == jedecID) {
                Firmware& f = gFirmware[card];
                std::lock_guard<std::mutex> g(f.mutex);
                f.main.chip = c;
                // Rewrites the header on the new chip but also empties the second chip, so tests
                // should load that one's contents afterwards.
                ResetFlash(f, true);
                return true;
            }
        }
        return false;
    }
    uint32_t FlashSize(unsigned card) override { return card < kMaxCards ? Locked(card).chip.size : 0; }
    uint32_t FlashSectorSize(unsigned card) override { return card < kMaxCards ? Locked(card).chip.sector : 0; }
    bool WriteFlash(unsigned card, uint32_t address, const uint8_t* bytes, size_t count) override
    {
        return bytes && Change(card, [&](Firmware& f) {
                   // The sum is 64-bit so that it can't wrap, and the whole range is checked
                   // first, so a refused call stores nothing. Bytes are set outright, without the
                   // latch, the protection or the AND of real programming.
                   if (uint64_t(address) + count > f.main.chip.size)
                       return false;
                   for (size_t i = 0; i < count; ++i)
                       SlotAt(f.main, uint32_t(address + i)) = bytes[i];
                   return true;
               });
    }
    bool ReadFlash(unsigned card, uint32_t address, uint8_t* bytes, size_t count) override
    {
        return bytes && Change(card, [&](Firmware& f) {
                   if (uint64_t(address) + count > f.main.chip.size)
                       return false;
                   for (size_t i = 0; i < count; ++i)
                       bytes[i] = ByteAt(f.main, uint32_t(address + i));
                   return true;
               });
    }
    bool SetSocFlashChip(unsigned card, uint32_t jedecID) override
    {
        for (const Chip& c : kChips)
            if (c.jedec == jedecID)
                return Change(card, [&c](Firmware& f) {
                    f.soc.chip = c;
                    f.soc.sectors.clear();
                    return true;
                });
        return false;
    }
    bool WriteSocFlash(unsigned card, uint32_t address, const uint8_t* bytes, size_t count) override
    {
        return bytes && Change(card, [&](Firmware& f) {
                   if (uint64_t(address) + count > f.soc.chip.size)
                       return false;
                   for (size_t i = 0; i < count; ++i)
                       SlotAt(f.soc, uint32_t(address + i)) = bytes[i];
                   return true;
               });
    }
    bool ReadSocFlash(unsigned card, uint32_t address, uint8_t* bytes, size_t count) override
    {
        return bytes && Change(card, [&](Firmware& f) {
                   if (uint64_t(address) + count > f.soc.chip.size)
                       return false;
                   for (size_t i = 0; i < count; ++i)
                       bytes[i] = ByteAt(f.soc, uint32_t(address + i));
                   return true;
               });
    }
    void EraseFlash(unsigned card) override
    {
        // The installed firmware header goes too. The comma operator gives the lambda the bool
        // that Change returns.
        Change(card, [](Firmware& f) { return f.main.sectors.clear(), true; });
    }
    uint32_t FlashStatusRegister(unsigned card) override { return card < kMaxCards ? Locked(card).status : 0; }
    uint32_t FlashBank(unsigned card) override { return card < kMaxCards ? Locked(card).bank : 0; }
    KDR7SimFlashCounters FlashCounters(unsigned card) override
    {
        return card < kMaxCards ? Locked(card).counters : KDR7SimFlashCounters();
    }
    void SetFlashStuckBusy(unsigned card, bool on) override
    {
        Change(card, [on](Firmware& f) { return f.stuck = on, true; });
    }
    void FailFlashProgramAt(unsigned card, int64_t address) override
    {
        Change(card, [address](Firmware& f) { return f.failProgramAt = address, true; });
    }
    void FailFlashReadAt(unsigned card, int64_t address) override
    {
        Change(card, [address](Firmware& f) { return f.failReadAt = address, true; });
    }
    void SetDynamicDesign(unsigned card, uint32_t designID, uint32_t designVersion) override
    {
        Change(card, [=](Firmware& f) {
            // Cut to 8 bits because each value fills one byte of the status word, and the ID is
            // compared with the top byte of a user ID.
            f.designID = designID & 0xFF;
            f.designVersion = designVersion & 0xFF;
            f.cleared = false;
            f.baseBoard = 0;
            return true;
        });
    }
    void FailPartialWrites(unsigned card, int times) override
    {
        Change(card, [times](Firmware& f) { return f.partialFailures = times, true; });
    }
    uint32_t BitstreamWrites(unsigned card) override { return card < kMaxCards ? Locked(card).bitstreamWrites : 0; }

   private:
    // Runs `change` on a card's state under its lock; false for an unknown card.
    template <typename Fn>
    bool Change(unsigned card, Fn change)
    {
        if (card >= kMaxCards)
            return false;
        // The mutex is not recursive, so `change` must not call back into this interface for the
        // same card.
        std::lock_guard<std::mutex> g(gFirmware[card].mutex);
        return change(gFirmware[card]);
    }
    // A snapshot of the card's state taken under its lock.
    struct Snapshot {
        Chip chip;
        uint32_t status, bank, bitstreamWrites;
        KDR7SimFlashCounters counters;
    };
    Snapshot Locked(unsigned card)
    {
        // The index is not checked here; callers compare it with kMaxCards first. The copy leaves
        // out the sector contents, which keeps it small.
        Firmware& f = gFirmware[card];
        std::lock_guard<std::mutex> g(f.mutex);
        return Snapshot{f.main.chip, f.status, f.bank, f.bitstreamWrites, f.counters};
    }
};

FirmwareAPI gFirmwareAPI;

}  // namespace

// The object is static and has no state of its own, so callers may keep the pointer but must not
// delete it.
KDR7SIM_EXPORT KDR7SimFirmwareAPI* ZukKdr7SimFirmwareAPI() { return &gFirmwareAPI; }

// Older switch of the stuck busy bit (kdr7simstage2api.h).
KDR7SIM_EXPORT void ZukKdr7SimSetFlashStuckBusy(unsigned card, int on) { gFirmwareAPI.SetFlashStuckBusy(card, on != 0); }
