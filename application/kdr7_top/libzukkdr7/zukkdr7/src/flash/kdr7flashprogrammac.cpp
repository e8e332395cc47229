// Flash programmer: the two MAC addresses of an IP card, kept in a 16-byte
// record at the start of the MAC block (or the MAC section of the SPI flash):
//   bytes 0-3 first address bytes 3, 2, 1, 0; bytes 6-7 its bytes 5, 4;
//   bytes 8-11 and 14-15 the same for the second address (4-5, 12-13 unused).
#include <cstdio>
#include <iostream>

#include "kdr7flashaccess.h"
#include "kdr7flashprogram.h"

namespace {

// The maker's organisationally unique identifier (locally administered).
const uint8_t kOUI[3] = {0x02, 0x5A, 0x4B};

void Decode(const uint8_t* record, MacAddr& first, MacAddr& second)
{
    for (int a = 0; a < 2; ++a) {
        const uint8_t* r = record + 8 * a;
        MacAddr& m = a == 0 ? first : second;
        m.mac[0] = r[3];
        m.mac[1] = r[2];
        m.mac[2] = r[1];
        m.mac[3] = r[0];
        m.mac[4] = r[7];
        m.mac[5] = r[6];
    }
}

std::vector<uint8_t> Encode(const MacAddr& first, const MacAddr& second)
{
    std::vector<uint8_t> record(16, 0);
    for (int a = 0; a < 2; ++a) {
        uint8_t* r = record.data() + 8 * a;
        const MacAddr& m = a == 0 ? first : second;
        r[0] = m.mac[3];
        r[1] = m.mac[2];
        r[2] = m.mac[1];
        r[3] = m.mac[0];
        r[6] = m.mac[5];
        r[7] = m.mac[4];
    }
    return record;
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// Serial-number families and the MAC blocks they own.
struct Family {
    const char* prefix;
    size_t numberAt;
    long low, high;
    const char* range;  // the valid serial numbers, for the warning
};
const Family kDemo = {"DEMO", 4, 1, 128, "DEMO1 to DEMO128"};
const Family kProductionA = {"ZKA", 4, 1000, 9191, "ZKA-1000 to ZKA-9191"};
const Family kEngineering = {"ENG", 5, 0, 127, "ENG-0 to ENG-127 (number from the sixth character)"};
const Family kProductionB = {"ZKB", 4, 0, 8191, "ZKBA0 to ZKBD8191"};
const char kSeries[4] = {'A', 'B', 'C', 'D'};
const uint32_t kSeriesOffset[4] = {0x300000, 0x304000, 0x308000, 0x30C000};

bool Number(const std::string& serial, size_t at, long& n)
{
    int value = 0;
    if (serial.size() <= at || std::sscanf(serial.c_str() + at, "%d", &value) != 1)
        return false;
    n = value;
    return true;
}

bool InRange(const Family& f, long n)
{
    if (n >= f.low && n <= f.high)
        return true;
    std::cerr << "## WARNING:  Serial number " << n << " is out of range; valid serial numbers are " << f.range
              << std::endl;
    return false;
}

}  // namespace

std::string MacAddr::AsString() const
{
    char b[32];
    std::snprintf(b, sizeof b, "0x%02X:0x%02X:0x%02X:0x%02X:0x%02X:0x%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
    return b;
}

bool MacAddr::operator==(const MacAddr& other) const
{
    for (int i = 0; i < 6; ++i)
        if (mac[i] != other.mac[i])
            return false;
    return true;
}

bool CKDR7MivoFlashProgram::ReadMACAddresses(MacAddr& first, MacAddr& second)
{
    if (!IsIPDevice())
        return false;
    std::vector<uint8_t> record;
    if (mSpiFlash) {
        const bool verbose = mSpiFlash->GetVerbosity();
        mSpiFlash->SetVerbosity(false);
        const bool ok = mSpiFlash->Read(mSpiFlash->Offset(SPI_FLASH_SECTION_MAC), record, 16);
        mSpiFlash->SetVerbosity(verbose);
        if (!ok || record.size() < 16)
            return false;
    } else {
        SetFlashBlockIDBank(MAC_FLASHBLOCK);
        bool ok = true;
        for (uint32_t i = 0; i < 4 && ok; ++i) {
            uint32_t word = 0;
            ok = ReadFlashWord(mMacBase + 4 * i, word);
            for (int k = 0; k < 4; ++k)
                record.push_back(uint8_t(word >> (8 * k)));
        }
        SetBankSelect(BANK_0);
        // A word that cannot be read gives false: the caller's addresses are
        // not replaced with bytes the flash did not give.
        if (!ok)
            return false;
    }
    Decode(record.data(), first, second);
    return true;
}

bool CKDR7MivoFlashProgram::ProgramMACAddresses(const MacAddr* first, const MacAddr* second)
{
    if (!IsIPDevice() || !first || !second)
        return false;
    const std::vector<uint8_t> record = Encode(*first, *second);
    if (mSpiFlash) {
        const bool verbose = mSpiFlash->GetVerbosity();
        mSpiFlash->SetVerbosity(false);
        const uint32_t at = mSpiFlash->Offset(SPI_FLASH_SECTION_MAC);
        // Erase, write and a read-back check must all hold for true: addresses
        // reported as written must be the ones the card will use.
        const bool ok = mSpiFlash->Erase(at, 16) && mSpiFlash->Write(at, record, 16) && mSpiFlash->Verify(at, record);
        mSpiFlash->SetVerbosity(verbose);
        return ok;
    }
    // Kept: a failed erase must not go on to program a half-erased block, and
    // the words written are read back, so true means the addresses are there.
    if (!EraseBlock(MAC_FLASHBLOCK))
        return false;
    SetFlashBlockIDBank(MAC_FLASHBLOCK);
    bool ok = true;
    for (uint32_t i = 0; i < 4 && ok; ++i)
        ok = ProgramFlashValue(mMacBase + 4 * i, WordAt(record, 4 * i));
    for (uint32_t i = 0; i < 4 && ok; ++i) {
        uint32_t word = 0;
        ok = ReadFlashWord(mMacBase + 4 * i, word) && word == WordAt(record, 4 * i);
    }
    ok = ok && WriteCommand(FLASH_CMD_WRITE_ENABLE) && WaitForFlashNOTBusy() &&
         WriteRegister(kRegTolmxFlashDIN, 0x9C) && WriteCommand(FLASH_CMD_WRITE_STATUS) && WaitForFlashNOTBusy();
    return SetBankSelect(BANK_0) && ok;
}

bool CKDR7MivoFlashProgram::CheckAndFixMACs()
{
    MacAddr first, second;
    if (ReadMACAddresses(first, second) && first.mac[1] == kOUI[1] && second.mac[1] == kOUI[1])
        return true;
    if (!mQuiet)
        std::cout << "Reprogramming the Mac Addresses!" << std::endl;
    std::string serial;
    if (!GetSerialNumberString(serial) || !MakeMACsFromSerial(serial, &first, &second))
        return false;
    return ProgramMACAddresses(&first, &second);
}

bool CKDR7MivoFlashProgram::MakeMACsFromSerial(const std::string& serial, MacAddr* first, MacAddr* second)
{
    if (!first || !second)
        return false;
    MacAddr m;
    m.mac[0] = kOUI[0];
    m.mac[1] = kOUI[1];
    m.mac[2] = kOUI[2];
    long n = 0;
    auto put16 = [&m](uint8_t fixed, uint32_t value) {
        m.mac[3] = fixed;
        m.mac[4] = uint8_t(value >> 8);
        m.mac[5] = uint8_t(value);
    };
    if (serial.compare(0, 4, kDemo.prefix) == 0) {
        if (!Number(serial, kDemo.numberAt, n))
            return false;
        if (!InRange(kDemo, n))
            return false;
        m.mac[3] = 0xFE;
        m.mac[4] = 0xFF;
        m.mac[5] = uint8_t(2 * (n - 1));
    } else if (serial.compare(0, 3, kProductionA.prefix) == 0) {
        if (!Number(serial, kProductionA.numberAt, n))
            return false;
        if (!InRange(kProductionA, n))
            return false;
        put16(0x10, uint32_t(2 * n + 0x1000));
    } else if (serial.compare(0, 3, kEngineering.prefix) == 0) {
        if (!Number(serial, kEngineering.numberAt, n))
            return false;
        if (!InRange(kEngineering, n))  // a negative number would wrap into another block
            return false;
        put16(0x20, uint32_t(2 * n + 0x0100));
    } else if (serial.compare(0, 3, kProductionB.prefix) == 0) {
        int series = -1;
        for (int i = 0; i < 4; ++i)
            if (serial.size() > 3 && serial[3] == kSeries[i])
                series = i;
        if (series < 0)
            return false;
        if (!Number(serial, kProductionB.numberAt, n))
            return false;
        if (!InRange(kProductionB, n))
            return false;
        const uint32_t value = uint32_t(2 * n) + kSeriesOffset[series];
        m.mac[3] = uint8_t(value >> 16);
        m.mac[4] = uint8_t(value >> 8);
        m.mac[5] = uint8_t(value);
    } else {
        std::cerr << "Unrecognized or unspecified serial number '" << serial << "'" << std::endl;
        return false;
    }
    *first = m;
    *second = m;
    second->mac[5] = uint8_t(m.mac[5] + 1);
    return true;
}
