// Flash programmer: reading blocks, the package-information text, the
// installed bitfile header and whether it is the firmware running, and dumps
// (Motorola S-records, EDID as Intel HEX, hex listings). A word that cannot be
// read is reported and ends the operation with false; nothing is skipped.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <sstream>

#include "kdr7devicefeatures.h"
#include "kdr7flashaccess.h"
#include "kdr7flashprogram.h"
#include "system/zukdebug.h"
#include "system/zukstring.h"
#include "system/zuktime.h"

// Reads flash word by word for copies into a host buffer, the package text, the bitfile header and
// text dumps. Words come from ReadFlashWord at an address inside the selected bank, so the bank is
// chosen first; the block reads and the S-record dumps put it back to BANK_0 when they end.
// ReadHeader leaves its result in mHeaderParser, where IsInstalledFWRunning picks up the date. The
// S-record dumps build lines with DumpWords and S3Line and, like the EDID dump, send them through
// SRecordOutput. SetDumpFile has to come before a dump meant for a file; otherwise the lines go to
// standard output.
CKDR7FlashProgress CKDR7FlashProgress::nullUpdater;

namespace {

// Every ReadFlash message, on the console and in the debug log, opens with this.
const char* const kReadFlash = "ReadFlash: ";

void Report(int32_t severity, const std::string& text)
{
    ZUKDebug::Report(ZUK_DebugUnit_Firmware, severity, "kdr7mivoflashprogram", __LINE__, text);
}

}  // namespace

// ---------------------------------------------------------------- reading

bool CKDR7MivoFlashProgram::ReadFlash(KDR7Buffer& buffer, FlashBlockID block, CKDR7FlashProgress& progress)
{
    uint32_t base = 0, sectors = 0;
    BlockLocation(block, base, sectors);
    // The amount read follows mBitfileLength, not the size of the block. It is rounded to whole
    // words with at least one byte to spare: 10 gives 12, 8 gives 12, and 0 still gives 4, so
    // `words` is not zero when the percentage divides by it.
    const uint32_t bytes = (mBitfileLength + 4) / 4 * 4, words = bytes / 4;
    // A buffer that is already large enough is used as it is. A smaller one is replaced only if
    // the SDK allocated it, because memory owned by the caller cannot be resized here.
    if (buffer.IsNULL() || buffer.GetByteCount() < bytes) {
        if (!buffer.IsNULL() && !buffer.IsAllocatedBySDK()) {
            const std::string text = "Unable to resize target buffer (not alloc'd by SDK)";
            std::cerr << "## ERROR:    " << kReadFlash << text << std::endl;
            Report(ZUK_DebugSeverity_Error, kReadFlash + text);
            return false;
        }
        if (!buffer.Allocate(bytes)) {
            const std::string text = "Failed to allocate " + std::to_string(bytes) + "-byte target buffer";
            std::cerr << "## ERROR:    " << kReadFlash << text << std::endl;
            Report(ZUK_DebugSeverity_Error, kReadFlash + text);
            return false;
        }
    }
    progress.UpdatePercentage(0);
    // The bank comes from mFlashBlockType, while `block` gives the start address and the name in
    // the messages. Both have to mean the same block for the read to match what is reported.
    const BankSelect bank =
        mFlashBlockType == FAILSAFE_FLASHBLOCK ? (SPIVersion() == 5 ? BANK_2 : BANK_1) : BANK_0;
    SetBankSelect(bank);
    Progress(kVRegFlashState, 4);
    Progress(kVRegFlashSize, words);
    const std::string what = "0x" + KDR7Hex8(bytes) + " (" + std::to_string(bytes) + ") bytes from '" +
                             FlashBlockIDToString(block, true) + "' address 0x" + KDR7Hex8(base);
    std::cerr << "## DEBUG:    " << kReadFlash << "About to read " << what << std::endl;
    Report(ZUK_DebugSeverity_Debug, kReadFlash + ("About to read " + what));
    uint32_t* out = static_cast<uint32_t*>(buffer.GetHostPointer());
    uint32_t address = base;
    uint64_t shown = 0;
    for (uint32_t i = 0; i < words; ++i) {
        CrossBank(address);
        // A word that cannot be read ends the read: the buffer must not pass
        // for the flash contents with a hole in it.
        if (!ReadFlashWord(address, out[i])) {
            SetBankSelect(BANK_0);
            const std::string text = "Read failure at address 0x" + KDR7Hex8(address) + " dword=" + std::to_string(i);
            std::cerr << "## ERROR:    " << kReadFlash << text << std::endl;
            Report(ZUK_DebugSeverity_Error, kReadFlash + text);
            return false;
        }
        Progress(kVRegFlashStatus, i);
        // The product is formed in 64 bits because (i + 1) * 100 would overflow 32 bits on a large
        // image. The callback runs only when the whole percentage changes: with 200 words the
        // first word gives 0 and stays silent, the second gives 1. A false answer from it cancels
        // the read.
        const uint64_t percent = uint64_t(i + 1) * 100 / words;
        if (percent != shown) {
            shown = percent;
            if (!progress.UpdatePercentage(percent)) {
                SetBankSelect(BANK_0);
                const std::string text = "Cancelled at " + std::to_string(percent) + "% addr=0x" + KDR7Hex8(address) +
                                         " dword=" + std::to_string(i + 1);
                std::cerr << "## ERROR:    " << kReadFlash << text << std::endl;
                Report(ZUK_DebugSeverity_Error, kReadFlash + text);
                return false;
            }
        }
        // One console line for each 65536 words, which is 256 KiB read.
        if ((i + 1) % 65536 == 0)
            std::cerr << "0x" << KDR7Hex8(i + 1) << " of 0x" << KDR7Hex8(words) << std::endl;
        address += 4;
    }
    SetBankSelect(BANK_0);
    progress.UpdatePercentage(100);
    std::cout << "## NOTE:  " << kReadFlash << "Successfully read " << what << std::endl;
    Report(ZUK_DebugSeverity_Notice, kReadFlash + ("Successfully read " + what));
    return true;
}

bool CKDR7MivoFlashProgram::ReadInfoString()
{
    std::string text;
    if (mSpiFlash) {
        // The accessor's verbosity is put back before the result is looked at, so a failed read
        // restores it too.
        const bool verbose = mSpiFlash->GetVerbosity();
        mSpiFlash->SetVerbosity(false);
        std::vector<uint8_t> bytes;
        const bool ok = mSpiFlash->Read(mSpiFlash->Offset(SPI_FLASH_SECTION_MCSINFO), bytes, 256);
        mSpiFlash->SetVerbosity(verbose);
        if (!ok)
            return false;
        text.assign(bytes.begin(), bytes.end());
    } else {
        if (mFlashJedecID != 0x010220 || !IsIPDevice())
            return false;
        SetFlashBlockIDBank(MCS_INFO_BLOCK);
        // The zero fill matters: if the loop stops early, the bytes not reached are NULs, and the
        // cut at the first NUL below finds the end of the text. Without a NUL, find gives npos and
        // the full 256 bytes are kept.
        std::string raw(256, '\0');
        bool ok = true;
        for (uint32_t i = 0; i < 64; ++i) {
            uint32_t word = 0;
            // A failed read gives false and keeps the last text: a cut one
            // would pass for the package information.
            if (!ReadFlashWord(mMcsInfoBase + 4 * i, word)) {
                ok = false;
                break;
            }
            // The low byte of a word is the first character: 0x44434241 becomes "ABCD".
            for (uint32_t k = 0; k < 4; ++k)
                raw[4 * i + k] = char(word >> (8 * k));
            // Only a word that is zero throughout stops the reading. Text ending inside a word is
            // cut later, at its first NUL.
            if (word == 0)
                break;
        }
        SetBankSelect(BANK_0);
        if (!ok)
            return false;
        text = raw.substr(0, raw.find('\0'));
    }
    // Erased flash reads as 0xFF, so two such bytes in a row mark where writing stopped. A block
    // that is wholly erased gives an empty text and still returns true.
    const size_t erased = text.find("\xFF\xFF");
    if (erased != std::string::npos)
        text.resize(erased);
    mInfoString = text;
    return true;
}

// Reads the first 512 bytes of the block as 128 words and parses them into mHeaderParser,
// replacing what it held. The bank goes back to BANK_0 on success and failure alike, and the
// parser's error text is dropped, so the caller learns only that it failed.
bool CKDR7MivoFlashProgram::ReadHeader(FlashBlockID block)
{
    uint32_t base = 0, sectors = 0;
    BlockLocation(block, base, sectors);
    SetFlashBlockIDBank(block);
    KDR7Buffer header(512);
    uint8_t* bytes = static_cast<uint8_t*>(header.GetHostPointer());
    // Without host memory `ok` starts false, which skips both the loop and the parse.
    bool ok = bytes != nullptr;
    for (uint32_t i = 0; i < 128 && ok; ++i) {
        uint32_t word = 0;
        ok = ReadFlashWord(base + 4 * i, word);  // a header with an unread word is not parsed
        for (uint32_t k = 0; k < 4; ++k)
            bytes[4 * i + k] = uint8_t(word >> (8 * k));
    }
    std::ostringstream discarded;
    ok = ok && mHeaderParser.ParseHeader(header, discarded);
    SetBankSelect(BANK_0);
    return ok;
}

// The return value says whether the two dates could be compared; the answer itself is in
// `running`. Only dates count, so two images built on the same day are taken as the same. The main
// block's header replaces the contents of mHeaderParser on the way.
bool CKDR7MivoFlashProgram::IsInstalledFWRunning(bool& running, std::ostream& messages)
{
    running = false;
    uint16_t year = 0, month = 0, day = 0;
    if (!GetRunningFirmwareDate(year, month, day)) {
        // Models that cannot report the date get false without a warning, since nothing has gone
        // wrong there.
        if (KDR7DeviceCanReportRunningFirmwareDate(GetDeviceID()))
            messages << "## WARNING:  Failed to get running firmware date/time" << std::endl;
        return false;
    }
    // Both dates are set to 11:00 with daylight saving off, so neighbouring days lie exactly 86400
    // seconds apart and the comparison below can rely on that. std::tm counts years from 1900 and
    // months from 0: 2021/3/5 becomes 121, 2, 5.
    auto at11 = [](long y, long m, long d) {
        std::tm t = {};
        t.tm_year = int(y - 1900);
        t.tm_mon = int(m - 1);
        t.tm_mday = int(d);
        t.tm_hour = 11;
        t.tm_isdst = 0;
        return std::mktime(&t);
    };
    const std::time_t t1 = at11(year, month, day);
    if (!ReadHeader(MAIN_FLASHBLOCK)) {
        messages << "## WARNING:  Failed to ReadHeader or ParseHeader" << std::endl;
        return false;
    }
    const std::string date = mHeaderParser.date;
    // At least ten characters are required so that the substr calls below stay inside the text.
    // "2021/03/05" splits into 2021, 03 and 05.
    if (date.size() <= 9 || date[4] != '/') {
        messages << "## WARNING:  Bad installed firmware date '" << date << "'" << std::endl;
        return false;
    }
    const std::time_t t2 = at11(zuk::stol(date.substr(0, 4)), zuk::stol(date.substr(5, 2)), zuk::stol(date.substr(8, 2)));
    // With 2021/03/05 running, an installed 2021/03/06 gives 86400 and still counts as running,
    // with a warning. 2021/03/07 gives 172800 and 2021/03/04 gives -86400; both leave `running`
    // false while the method returns true.
    const double d = std::difftime(t2, t1);
    if (d == 0) {
        running = true;
    } else if (d > 0 && d <= 86400) {
        messages << "## WARNING:  Installed firmware date is 1 day past running firmware date" << std::endl;
        running = true;
    }
    return true;
}

// ---------------------------------------------------------------- dumps

bool CKDR7MivoFlashProgram::SetDumpFile(const std::string& path)
{
    if (mDumpFd >= 0)
        ::close(mDumpFd);
    // O_EXCL makes the open fail if the path already exists, so an earlier dump is not
    // overwritten. After a failure mDumpFd is negative, and SRecordOutput falls back to standard
    // output.
    mDumpFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return mDumpFd >= 0;
}

void CKDR7MivoFlashProgram::SRecordOutput(const std::string& text)
{
    if (mDumpFd < 0) {
        std::cout << text << std::endl;
        return;
    }
    const std::string line = text + "\n";
    // write may accept only part of the line, so the loop carries on from the bytes already taken.
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(mDumpFd, line.data() + done, line.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
}

// Appends eight hex digits a word to `hex` without clearing it, low byte first, which is the order
// of the bytes in flash. On false, `hex` still holds the words read before the failure.
bool CKDR7MivoFlashProgram::DumpWords(uint32_t address, uint32_t count, bool byteSwap, std::string& hex)
{
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t word = 0;
        // Reported and ended: a dump line made from a failed read would show
        // words the flash does not hold.
        if (!ReadFlashWord(address + 4 * i, word)) {
            Report(ZUK_DebugSeverity_Error, "Read failure at flash address 0x" + KDR7Hex8(address + 4 * i));
            return false;
        }
        // The swap reverses the bytes within a word: 0x11223344 prints as 44332211 without it and
        // as 11223344 with it.
        if (byteSwap)
            word = (word >> 24) | ((word >> 8) & 0xFF00) | ((word << 8) & 0xFF0000) | (word << 24);
        char b[12];
        std::snprintf(b, sizeof b, "%02x%02x%02x%02x", word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF, word >> 24);
        hex += b;
    }
    return true;
}

namespace {

// "S3" data line of `data` (hex text, two digits a byte) at `address`.
std::string S3Line(uint32_t address, const std::string& data)
{
    // The count byte covers four address bytes, the data and the checksum, hence n + 5. The
    // checksum is the inverted low byte of the sum of count, address and data. For "0102" at
    // address 0x10 the count is 7 and the sum 7 + 0x10 + 3 = 0x1A, so the line is
    // S307000000100102e5.
    const unsigned n = unsigned(data.size() / 2);
    unsigned sum = (n + 5) + (address >> 24) + ((address >> 16) & 0xFF) + ((address >> 8) & 0xFF) + (address & 0xFF);
    for (size_t i = 0; i < data.size(); i += 2)
        sum += unsigned(std::stoul(data.substr(i, 2), nullptr, 16));
    char head[16], tail[4];
    std::snprintf(head, sizeof head, "S3%02x%08x", n + 5, address);
    std::snprintf(tail, sizeof tail, "%02x", (~sum) & 0xFF);
    return std::string(head) + data + tail;
}

}  // namespace

// Dumps the whole chip, 32 bytes a line. The address printed runs on through the chip, while
// readAddress starts again at 0 in each bank: with 16 MiB banks, the line for 0x1000020 is read
// from bank 1 at 0x20.
bool CKDR7MivoFlashProgram::CreateSRecord(bool byteSwap)
{
    SRecordOutput("S0030000FC");
    uint32_t readAddress = 0;
    bool ok = true;
    for (uint64_t r = 0; r < mFlashSize && ok; r += 32) {
        if (ROMHasBankSelect() && mBankSize && r % mBankSize == 0) {
            const uint64_t k = r / mBankSize;
            SetBankSelect(k >= 1 && k <= 3 ? BankSelect(k) : BANK_0);
            readAddress = 0;
        }
        // A short last line still reads whole words and then trims the text: 10 bytes left means 3
        // words, or 24 digits, cut to 20.
        const uint32_t n = uint32_t(std::min<uint64_t>(32, mFlashSize - r));
        std::string hex;
        ok = DumpWords(readAddress, (n + 3) / 4, byteSwap, hex);
        readAddress += 4 * ((n + 3) / 4);
        if (ok)
            SRecordOutput(S3Line(uint32_t(r), hex.substr(0, 2 * n)));
    }
    SetBankSelect(BANK_0);
    // The end record is written after a failed read as well, so the return value is what tells a
    // cut dump from a whole one.
    SRecordOutput("S705FFF001000A");
    return ok;
}

// Dumps a single bank with addresses counted from the start of that bank, not of the chip.
bool CKDR7MivoFlashProgram::CreateBankRecord(BankSelect bank)
{
    SRecordOutput("S0030000FC");
    bool ok = true;
    for (uint64_t a = 0; a < mBankSize && ok; a += 32) {
        if (ROMHasBankSelect())
            SetBankSelect(bank);
        // The comparison comes before the subtraction because the sizes are unsigned; a chip
        // smaller than its bank size ends the dump at the chip's end.
        const uint32_t n = uint32_t(std::min<uint64_t>(32, mFlashSize > a ? mFlashSize - a : 0));
        if (n == 0)
            break;
        std::string hex;
        ok = DumpWords(uint32_t(a), (n + 3) / 4, false, hex);
        if (ok)
            SRecordOutput(S3Line(uint32_t(a), hex.substr(0, 2 * n)));
    }
    SetBankSelect(BANK_0);
    SRecordOutput("S705FFF001000A");
    return ok;
}

// Prints 256 EDID bytes as sixteen Intel HEX lines of 16 bytes. The end record appears only if
// each byte was read.
bool CKDR7MivoFlashProgram::CreateEDIDIntelRecord()
{
    for (uint32_t k = 0; k < 16; ++k) {
        uint8_t data[16];
        unsigned sum = 0x10 + 16 * k;
        for (uint32_t j = 0; j < 16; ++j) {
            uint32_t value = 0;
            // A failed I2C access ends the dump (reported) rather than print a guessed byte.
            if (!WriteRegister(91, 0x2000050 + (16 * k + j) * 0x100)) {
                Report(ZUK_DebugSeverity_Error, "EDID address write failed at byte " + std::to_string(16 * k + j));
                return false;
            }
            ZUKTime::Sleep(100);
            if (!ReadRegister(92, value)) {
                Report(ZUK_DebugSeverity_Error, "EDID read failed at byte " + std::to_string(16 * k + j));
                return false;
            }
            data[j] = uint8_t(value >> 8);
            sum += data[j];
        }
        char line[64];
        int at = std::snprintf(line, sizeof line, ":1000%02x00", 16 * k);
        for (uint32_t j = 0; j < 16; ++j)
            at += std::snprintf(line + at, sizeof line - size_t(at), "%02x", data[j]);
        std::snprintf(line + at, sizeof line - size_t(at), "%02x", (0x100 - (sum & 0xFF)) & 0xFF);
        SRecordOutput(line);
    }
    SRecordOutput(":00000001FF");
    return true;
}

// Answers whether the listing was made (the dump forms say so too), and a
// programmer without a flash layout lists nothing: no bank holds the address.
bool CKDR7MivoFlashProgram::DisplayData(uint32_t address, uint32_t count)
{
    if (mBankSize == 0)
        return false;
    // Splits a chip-wide address into bank and offset. With 16 MiB banks, 0x1000040 is bank 1,
    // offset 0x40, and `head` adds the bank's start again so that the listing shows 01000040.
    const uint32_t k = address / mBankSize;
    SetBankSelect(BankSelect(k));
    uint32_t a = address % mBankSize;
    auto head = [&](uint32_t at) {
        char b[16];
        std::snprintf(b, sizeof b, "%08x: ", at + k * mBankSize);
        return std::string(b);
    };
    std::string line = head(a);
    uint32_t inLine = 0;
    for (uint32_t i = 0; i < count; ++i, a += 4) {
        uint32_t word = 0;
        // As for the dumps: a listing never shows a word that was not read.
        if (!ReadFlashWord(a, word)) {
            Report(ZUK_DebugSeverity_Error, "Read failure at flash address 0x" + KDR7Hex8(a + k * mBankSize));
            return false;
        }
        // Swapped so that the digits follow the byte order in flash: 0x44332211 is listed as
        // 11223344.
        word = (word >> 24) | ((word >> 8) & 0xFF00) | ((word << 8) & 0xFF0000) | (word << 24);
        char b[16];
        std::snprintf(b, sizeof b, "%08x  ", word);
        line += b;
        if (++inLine == 4) {
            if (!mQuiet)
                std::cout << line << std::endl;
            line = head(a + 4);
            inLine = 0;
        }
    }
    // Prints a last line of fewer than four words. When count is a multiple of four, only an
    // unused line head is left, and it is dropped.
    if (inLine && !mQuiet)
        std::cout << line << std::endl;
    return true;
}
