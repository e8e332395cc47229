// Generated firmware files for the firmware tests: FPGA bitfiles with a
// tagged header and a program stream, partial bitstreams that name their
// design to the simulated card, and MCS packages. Nothing here is copied from
// real firmware; every byte is made up by the functions below.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kdr7mcsfile.h"

namespace fwtest {

const uint8_t kLeadIn[13] = {0x00, 0x09, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x00, 0x00, 0x01};
const uint8_t kSync[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66};

struct BitfileSpec {
    std::string design = "sabrel_88;COMPRESS=TRUE";
    std::string part = "7k160tffg676";
    std::string date = "2019/09/24";
    std::string time = "13:28:51";
    bool zeroTerminate = true;   // text fields end in one zero byte
    uint32_t programBytes = 1200;  // program stream length (the 'e' field)
    uint32_t syncAt = 16;          // position of the sync word in the program stream
    uint32_t userAccess = 0;       // non-zero: the stream writes this user ID (a partial design)
    uint8_t fill = 0x5A;           // bytes of the program stream besides sync and packets
};

inline void PutField(std::vector<uint8_t>& b, char tag, const std::string& text, bool zero)
{
    const size_t n = text.size() + (zero ? 1 : 0);
    b.push_back(uint8_t(tag));
    b.push_back(uint8_t(n >> 8));
    b.push_back(uint8_t(n));
    b.insert(b.end(), text.begin(), text.end());
    if (zero)
        b.push_back(0);
}

// Offset of the 'e' tag of a header built from `s` (the program stream
// starts 5 bytes later).
inline size_t ProgramTagOffset(const BitfileSpec& s)
{
    const size_t z = s.zeroTerminate ? 1 : 0;
    return 13 + 4 * 3 + s.design.size() + s.part.size() + s.date.size() + s.time.size() + 4 * z;
}

inline std::vector<uint8_t> ProgramStream(const BitfileSpec& s)
{
    std::vector<uint8_t> p(s.programBytes, s.fill);
    for (size_t i = 0; i < 8 && s.syncAt + i < p.size(); ++i)
        p[s.syncAt + i] = kSync[i];
    if (s.userAccess && s.syncAt + 16 <= p.size()) {
        const uint8_t packet[8] = {0x30, 0x01, 0xA0, 0x01, uint8_t(s.userAccess >> 24), uint8_t(s.userAccess >> 16),
                                   uint8_t(s.userAccess >> 8), uint8_t(s.userAccess)};
        for (size_t i = 0; i < 8; ++i)
            p[s.syncAt + 8 + i] = packet[i];
    }
    return p;
}

inline std::vector<uint8_t> MakeBitfile(const BitfileSpec& s)
{
    std::vector<uint8_t> b(kLeadIn, kLeadIn + 13);
    PutField(b, 'a', s.design, s.zeroTerminate);
    PutField(b, 'b', s.part, s.zeroTerminate);
    PutField(b, 'c', s.date, s.zeroTerminate);
    PutField(b, 'd', s.time, s.zeroTerminate);
    b.push_back('e');
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(s.programBytes >> shift));
    const std::vector<uint8_t> p = ProgramStream(s);
    b.insert(b.end(), p.begin(), p.end());
    return b;
}

// Design field of a dynamic-loading bitfile.
inline std::string DynamicDesign(const std::string& name, uint32_t userID, const std::string& kind)
{
    char id[16];
    std::snprintf(id, sizeof id, "%08X", userID);
    return name + ";UserID=0x" + id + ";" + kind + "=TRUE";
}

// ---------------------------------------------------------------- MCS

inline void AppendRecord(std::vector<std::string>& lines, uint8_t type, uint16_t address, const uint8_t* data,
                         size_t n)
{
    lines.push_back(KDR7IntelHexRecord(type, address, data, n));
}

// Records for `bytes` at linear address `start`: an extended linear address
// record at the start and whenever the upper 16 bits change, data records of
// up to `perRecord` bytes that never cross a 64 KiB boundary.
inline void AppendPartition(std::vector<std::string>& lines, uint32_t start, const std::vector<uint8_t>& bytes,
                            size_t perRecord = 16)
{
    uint32_t upper = 0xFFFFFFFF;
    for (size_t at = 0; at < bytes.size();) {
        const uint32_t address = start + uint32_t(at);
        if ((address >> 16) != upper) {
            upper = address >> 16;
            const uint8_t u[2] = {uint8_t(upper >> 8), uint8_t(upper)};
            AppendRecord(lines, 0x04, 0, u, 2);
        }
        size_t n = std::min(perRecord, bytes.size() - at);
        n = std::min<size_t>(n, 0x10000 - (address & 0xFFFF));
        AppendRecord(lines, 0x00, uint16_t(address & 0xFFFF), bytes.data() + at, n);
        at += n;
    }
}

inline std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

// ---------------------------------------------------------------- files

class TempDir {
   public:
    TempDir()
    {
        char pattern[] = "/tmp/zukfwXXXXXX";
        const char* made = ::mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (path.rfind("/tmp/zukfw", 0) == 0)  // scratch-name: not a file (the mkdtemp folder's prefix)
            std::filesystem::remove_all(path, ignored);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string file = path + "/" + name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    }
    std::string Write(const std::string& name, const std::string& text) const
    {
        return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::string path;
};

}  // namespace fwtest
