// What firmware a card has installed: the bitfile header at the start of its
// flash, and the package information of IP cards. Driver-interface
// operations, read through the flash controller registers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "kdr7bitfile.h"
#include "kdr7devicefeatures.h"
#include "kdr7driverinterface.h"
#include "kdr7flashaccess.h"
#include "system/zukstring.h"

namespace {

// Bitfile type of the firmware of each model; 0 (invalid) when not listed.
uint32_t BitfileTypeOf(uint32_t id)
{
    struct Row {
        uint32_t id;
        uint32_t type;
    };
    static const Row kTypes[] = {
        {0x10244800, 22}, {0x10293000, 23}, {0x10294700, 24}, {0x10266400, 27}, {0x10280300, 28},
        {0x10294900, 29}, {0x10322950, 30}, {0x10352300, 31}, {0x10378800, 32}, {0x10402100, 33},
        {0x10416000, 35}, {0x10478300, 37}, {0x10478350, 38}, {0x10518400, 39}, {0x10518450, 40},
        {0x10538200, 41}, {0x10565400, 42}, {0x10634500, 43}, {0x10646700, 44}, {0x10646701, 45},
        {0x10646702, 46}, {0x10646703, 47}, {0x10646705, 49}, {0x10646706, 53}, {0x10646707, 79},
        {0x10710800, 50}, {0x10710850, 51}, {0x10710851, 52}, {0x10710852, 80}, {0x10756600, 54},
        {0x10767400, 55}, {0x10798400, 56}, {0x10798401, 57}, {0x10798402, 59}, {0x10798403, 62},
        {0x10798404, 64}, {0x10798420, 89}, {0x10832400, 58}, {0x10832401, 60}, {0x10832402, 63},
        {0x10832403, 65}, {0x10879000, 61}, {0x10920600, 66}, {0x10922400, 88}, {0x10922499, 90},
        {0x10266401, KDR7_BITFILE_NUMBITFILETYPES}, {0x10668200, KDR7_BITFILE_NUMBITFILETYPES},
    };
    for (const Row& r : kTypes)
        if (r.id == uint32_t(id))
            return r.type;
    if (id >= 0x10798405 && id <= 0x10798410)
        return 67 + (id - 0x10798405);
    if (id >= 0x10922401 && id <= 0x10922407)
        return 81 + (id - 0x10922401);
    return 0;
}

void CopyText(char* target, size_t width, const std::string& text)
{
    std::memset(target, 0, width);
    std::memcpy(target, text.data(), text.size() < width - 1 ? text.size() : width - 1);
}

}  // namespace

bool CKDR7DriverInterface::DriverGetBitFileInformation(BITFILE_INFO_STRUCT& info, KDR7BitFileType)
{
    std::memset(&info, 0, sizeof(info));
    if (IsRemote() || !KDR7DeviceHasSPIFlash(_boardID))
        return false;
    // A header that cannot be read is reported as such, never as empty texts.
    const bool read = ParseFlashHeader(info);
    info.bitFileType = BitfileTypeOf(_boardID);
    info.whichFPGA = 0;
    info.checksum = 0;
    info.structVersion = sizeof(BITFILE_INFO_STRUCT);
    info.projectNumber = 0;
    const std::string design = std::string(info.designNameStr, strnlen(info.designNameStr, sizeof info.designNameStr));
    CopyText(info.designNameStr, sizeof info.designNameStr, design + ".bit");
    return read;
}

bool CKDR7DriverInterface::ParseFlashHeader(BITFILE_INFO_STRUCT& info)
{
    if (!IsDeviceReady(false))
        return false;
    KDR7FlashRegisterAccess flash(*this);
    const uint16_t version = KDR7DeviceGetSPIFlashVersion(_boardID);
    if (version == 4) {
        uint32_t ready = 0;
        if (!ReadRegister(0x40002, ready) || ready != 1)
            return false;
    }
    if ((version == 3 || version == 4 || version == 5) && !flash.SelectBank(0))
        return false;
    KDR7Buffer header(256);
    if (header.IsNULL())
        return false;
    uint8_t* bytes = static_cast<uint8_t*>(header.GetHostPointer());
    for (uint32_t address = 0; address < 256; address += 4) {
        uint32_t word = 0;
        if (!ReadFlashULWord(address, word, KDR7FlashRegisterAccess::kBusyPolls))
            return false;
        for (int i = 0; i < 4; ++i)
            bytes[address + uint32_t(i)] = uint8_t(word >> (8 * i));
    }
    CKDR7Bitfile bitfile;
    if (!bitfile.ParseHeaderFromBuffer(header).empty())
        return false;
    CopyText(info.dateStr, sizeof info.dateStr, bitfile.GetDate());
    CopyText(info.timeStr, sizeof info.timeStr, bitfile.GetTime());
    CopyText(info.designNameStr, sizeof info.designNameStr, bitfile.GetDesignName());
    CopyText(info.partNameStr, sizeof info.partNameStr, bitfile.GetPartName());
    info.numBytes = bitfile.GetProgramStreamLength();
    return true;
}

bool CKDR7DriverInterface::GetPackageInformation(PACKAGE_INFO_STRUCT& info)
{
    if (!IsDeviceReady(false) || !IsIPDevice())
        return false;
    uint32_t device = 0;
    if (!ReadRegister(kRegBoardIDNumber, device))
        device = _boardID;
    std::string text;
    if (KDR7FlashPackageInfoThroughAxi(KDR7DeviceID(device))) {
        if (!KDR7ReadPackageInfoThroughAxi(GetIndexNumber(), text))
            return false;
    } else {
        KDR7FlashRegisterAccess flash(*this);
        if (!flash.SelectBank(1))
            return false;
        std::string raw;
        for (uint32_t address = 0xF40000; address <= 0xF400FC; address += 4) {
            uint32_t word = 0;
            if (!flash.ReadWord(address, word))
                return false;
            for (int i = 0; i < 4; ++i)
                raw.push_back(char(word >> (8 * i)));
        }
        text = raw.substr(0, raw.find('\0'));
    }
    std::vector<std::string> tokens;
    size_t start = 0;
    for (;;) {
        const size_t blank = text.find(' ', start);
        tokens.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    if (tokens.size() < 8)
        return false;
    std::string time = tokens[2];
    time.erase(std::remove(time.begin(), time.end(), '\n'), time.end());
    info.buildNumber = tokens[4];
    info.packageNumber = tokens[7];
    info.date = tokens[1];
    info.time = time;
    return true;
}
