// MCS firmware package reader and writer (see kdr7mcsfile.h).
#include "kdr7mcsfile.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <iostream>

#include "kdr7bitfile.h"
#include "kdr7publicinterface.h"
#include "system/zukdebug.h"

namespace {

const char* const kEOFRecord = ":00000001FF";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The byte of two hex digits at `at`, -1 when they are not hex or not there.
int HexByte(const std::string& line, size_t at)
{
    if (at + 2 > line.size())
        return -1;
    const int hi = HexDigit(line[at]), lo = HexDigit(line[at + 1]);
    return hi < 0 || lo < 0 ? -1 : (hi << 4) | lo;
}

std::string Hex(unsigned value, int digits)
{
    char b[16];
    std::snprintf(b, sizeof b, "%0*X", digits, value);
    return b;
}

IntelRecordType TypeOf(int code)
{
    switch (code) {
    case 0x00: return IRT_DATA;
    case 0x01: return IRT_EOF;
    case 0x02: return IRT_ESAR;
    case 0x04: return IRT_ELAR;
    default: return IRT_UNKNOWN;
    }
}

// Why a record line is malformed; empty when it is a good record.
std::string RecordFault(const std::string& line)
{
    if (line[0] != ':')
        return "record does not start with ':'";
    if (line.size() < 11)
        return "record of " + std::to_string(line.size()) + " characters is too short";
    for (size_t i = 1; i < line.size(); ++i)
        if (HexDigit(line[i]) < 0)
            return "non-hexadecimal character at column " + std::to_string(i + 1);
    const int count = HexByte(line, 1);
    if (line.size() != size_t(11 + 2 * count))
        return "byte count " + std::to_string(count) + " does not match the record's " +
               std::to_string(line.size()) + " characters";
    unsigned sum = 0;
    for (size_t i = 1; i + 1 < line.size(); i += 2)
        sum += unsigned(HexByte(line, i));
    if ((sum & 0xFF) != 0) {
        const unsigned stated = unsigned(HexByte(line, line.size() - 2));
        const unsigned expected = (stated - sum) & 0xFF;
        return "checksum 0x" + Hex(stated, 2) + " should be 0x" + Hex(expected, 2);
    }
    const int type = HexByte(line, 7);
    if (type == 0x04 && count != 2)
        return "extended linear address record with " + std::to_string(count) + " data bytes";
    if (type == 0x01 && count != 0)
        return "end-of-file record with " + std::to_string(count) + " data bytes";
    if (type > 0x05)
        return "unknown record type 0x" + Hex(unsigned(type), 2);
    return std::string();
}

std::string AscTime(std::time_t t)
{
    std::tm parts;
    char b[64];
    if (!localtime_r(&t, &parts) || !asctime_r(&parts, b))
        return "\n";
    return b;
}

}  // namespace

std::string KDR7IntelHexRecord(uint8_t type, uint16_t address, const uint8_t* data, size_t count)
{
    std::string line = ":" + Hex(unsigned(count), 2) + Hex(address, 4) + Hex(type, 2);
    unsigned sum = unsigned(count) + (address >> 8) + (address & 0xFF) + type;
    for (size_t i = 0; i < count; ++i) {
        line += Hex(data[i], 2);
        sum += data[i];
    }
    return line + Hex((0x100 - (sum & 0xFF)) & 0xFF, 2);
}

CKDR7MCSfile::CKDR7MCSfile() : mFileSize(0), mCurrent(0), mFound(0) { Close(); }

CKDR7MCSfile::~CKDR7MCSfile() { Close(); }

void CKDR7MCSfile::Close()
{
    if (mStream.is_open())
        mStream.close();
    mStream.clear();
    mLines.clear();
    mLineCount = 0;
    mFileSize = 0;
    mCurrent = mFound = 0;
    mGenerationStamp.clear();
    mInfoLine.clear();
    mBitfileDate.clear();
    mBitfileTime.clear();
    mBitfileDesign.clear();
    mBitfilePartName.clear();
}

void CKDR7MCSfile::SetLastError(const std::string& text, bool append)
{
    ZUKDebug::Report(ZUK_DebugUnit_Firmware, ZUK_DebugSeverity_Error, "kdr7mcsfile", __LINE__, text);
    if (append) {
        if (!mLastError.empty())
            mLastError += "\n";
        mLastError += text;
    } else {
        mLastError = text;
    }
}

bool CKDR7MCSfile::Open(const std::string& path)
{
    Close();
    struct stat st;
    const bool known = ::stat(path.c_str(), &st) == 0;
    mStream.open(path, std::ios::in | std::ios::binary);
    if (!mStream.is_open())
        return false;
    mFileSize = known ? uint32_t(st.st_size) : 0;
    mGenerationStamp = "Generation Time: " + AscTime(std::time(nullptr)) +
                       "\tOriginal MCS Time: " + AscTime(known ? st.st_ctime : 0) + "\n";
    if (!ReadLines(0) || !ValidateLines()) {
        const std::string reason = mLastError;
        Close();
        mLastError = reason;
        return false;
    }
    GetMCSInfo();
    mStream.close();
    return true;
}

bool CKDR7MCSfile::GetMCSHeaderInfo(const std::string& path)
{
    Close();
    mStream.open(path, std::ios::in | std::ios::binary);
    if (!mStream.is_open())
        return false;
    if (!ReadLines(50) || !ValidateLines()) {
        const std::string reason = mLastError;
        Close();
        mLastError = reason;
        return false;
    }
    GetMCSInfo();
    return true;
}

uint32_t CKDR7MCSfile::GetFileByteStream(uint32_t maxLines)
{
    if (!mStream.is_open())
        return 0;
    ReadLines(maxLines);
    return mFileSize;
}

bool CKDR7MCSfile::ReadLines(uint32_t maxLines)
{
    // The standard streams stay synchronised with the C library's: this
    // reader runs inside the service, whose other output must keep its order.
    mStream.clear();
    mStream.seekg(0);
    mLines.clear();
    const bool limited = maxLines != 0 && maxLines < kMaxLines;
    const uint32_t n = limited ? maxLines : kMaxLines;
    std::string line;
    uint32_t i = 0;
    for (; i < n && std::getline(mStream, line); ++i) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        mLines.push_back(line);
    }
    mCurrent = mFound = 0;
    if (limited) {
        mLines.resize(size_t(n) + 1);
        mLines[i] = kEOFRecord;
        mLineCount = mLines.size();
        return true;
    }
    // A longer package is refused rather than cut at the limit: a cut image
    // would go into the flash without its end.
    if (std::getline(mStream, line)) {
        SetLastError("MCS package has more than " + std::to_string(kMaxLines) + " lines; refused");
        return false;
    }
    mLineCount = mLines.size();
    mLines.resize(kMaxLines);
    return true;
}

bool CKDR7MCSfile::ValidateLines()
{
    for (size_t i = 0; i < mLineCount; ++i) {
        const std::string& line = mLines[i];
        if (line.empty() || (i == 0 && line[0] != ':'))
            continue;  // blank line, or the package information text
        const std::string fault = RecordFault(line);
        if (!fault.empty()) {
            SetLastError("Malformed MCS record at line " + std::to_string(i + 1) + ": " + fault);
            return false;
        }
    }
    return true;
}

bool CKDR7MCSfile::ParseCurrentRecord(IntelRecordInfo& record)
{
    const std::string empty;
    const std::string& line = mCurrent < mLines.size() ? mLines[mCurrent] : empty;
    if (line.empty() || line == ":") {
        record.recordType = IRT_UNKNOWN;
        return false;
    }
    record.linearAddress = 0;
    if (line[0] != ':') {
        record.byteCount = 0;
        record.recordType = IRT_DATA;
        return true;
    }
    const int count = HexByte(line, 1), hi = HexByte(line, 3), lo = HexByte(line, 5), type = HexByte(line, 7);
    if (count < 0 || hi < 0 || lo < 0 || type < 0) {
        record.recordType = IRT_UNKNOWN;
        return false;
    }
    record.byteCount = uint8_t(count);
    record.address = uint16_t((hi << 8) | lo);
    record.recordType = TypeOf(type);
    if (record.recordType == IRT_ELAR) {
        const int a = HexByte(line, 9), b = HexByte(line, 11);
        if (a < 0 || b < 0) {
            record.recordType = IRT_UNKNOWN;
            return false;
        }
        record.address = uint16_t((a << 8) | b);
    }
    return true;
}

bool CKDR7MCSfile::GetCurrentParsedRecord(IntelRecordInfo& record)
{
    IntelRecordInfo parsed;
    const bool ok = ParseCurrentRecord(parsed);
    record.byteCount = parsed.byteCount;
    record.address = parsed.address;
    record.recordType = parsed.recordType;
    return ok;
}

bool CKDR7MCSfile::FindExtendedLinearAddressRecord(uint16_t upper)
{
    const std::string key = ":02000004" + Hex(upper, 4);
    for (size_t i = 0; i < mLineCount; ++i) {  // the empty entries after the last line never match
        if (mLines[i].compare(0, key.size(), key) == 0) {
            mFound = i;
            return true;
        }
    }
    mFound = mLines.size();
    return false;
}

uint32_t CKDR7MCSfile::GetPartition(std::vector<uint8_t>& bytes, uint16_t upper, uint16_t& firstAddress, bool next)
{
    if (!isReady())
        return 0;
    IntelRecordInfo record;
    uint32_t segment = upper;
    if (!next) {
        if (!FindExtendedLinearAddressRecord(upper))
            return 0;
        mCurrent = mFound;
    } else {
        if (!ParseCurrentRecord(record) || record.recordType != IRT_ELAR)
            return 0;
        segment = record.address;
        mFound = mCurrent;
    }
    ++mCurrent;
    if (!ParseCurrentRecord(record) || record.recordType != IRT_DATA)
        return uint32_t(bytes.size());
    firstAddress = record.address;
    for (;;) {
        const std::string& line = mLines[mCurrent];
        for (size_t k = 0; k < record.byteCount; ++k) {
            const int b = HexByte(line, 9 + 2 * k);
            if (b < 0)
                break;
            bytes.push_back(uint8_t(b));
        }
        ++mCurrent;
        if (!ParseCurrentRecord(record))
            break;
        if (record.recordType == IRT_DATA)
            continue;
        if (record.recordType == IRT_ELAR && uint32_t(record.address) == segment + 1) {
            segment = record.address;
            ++mCurrent;
            if (ParseCurrentRecord(record) && record.recordType == IRT_DATA)
                continue;
        }
        break;
    }
    return uint32_t(bytes.size());
}

void CKDR7MCSfile::GetMCSInfo()
{
    std::vector<uint8_t> bytes;
    uint16_t first = 0;
    if (GetPartition(bytes, 0, first, false) > 0) {
        CKDR7Bitfile bitfile;
        bitfile.ParseHeaderFromBuffer(bytes.data(), bytes.size());
        mBitfileDate = bitfile.GetDate();
        mBitfileTime = bitfile.GetTime();
        mBitfileDesign = bitfile.GetDesignName();
        mBitfilePartName = bitfile.GetPartName();
    }
    mInfoLine = mLines.empty() ? std::string() : mLines.front();
}

std::string CKDR7MCSfile::GetMCSPackageVersionString() const
{
    const size_t number = mInfoLine.find("PACKAGE_NUMBER");
    const size_t date = mInfoLine.find("DATE");
    if (number == std::string::npos || date == std::string::npos || date <= number)
        return std::string();
    return mInfoLine.substr(number, date - 1 - number);
}

std::string CKDR7MCSfile::GetMCSPackageDateString() const
{
    const size_t date = mInfoLine.find("DATE");
    if (date == std::string::npos || date + 5 > mInfoLine.size())
        return std::string();
    return mInfoLine.substr(date + 5);
}

int CKDR7MCSfile::IRecordOutput(const std::string& line) { return std::puts(line.c_str()); }

bool CKDR7MCSfile::InsertBitFile(const std::string& bitfilePath, const std::string& packagePath,
                                 const std::string& comment)
{
    const std::string prefix = "CKDR7MCSfile::InsertBitFile: ";
    if (!Open(packagePath)) {
        SetLastError(prefix + "mcsFile '" + packagePath + "' not found");
        return false;
    }
    // Nothing is written for a package that has no partitions to keep.
    if (!FindExtendedLinearAddressRecord(0x0200)) {
        SetLastError("FindExtendedLinearAddressRecord failed");
        return false;
    }
    CKDR7Bitfile bitfile;
    if (!bitfile.Open(bitfilePath)) {
        SetLastError(prefix + "Bitfile '" + bitfilePath + "' not found");
        return false;
    }
    const uint64_t length = bitfile.GetFileStreamLength();
    // The bitfile must end below the stamp's segment 0x01F4.
    if (length > 0x1F40000ull) {
        SetLastError(prefix + "Bitfile of " + std::to_string(length) + " bytes overlaps segment 0x01F4");
        return false;
    }
    std::string stamp = mGenerationStamp;
    if (!comment.empty())
        stamp += comment;
    if (stamp.size() >= 0x10000) {
        SetLastError(prefix + "Generation stamp of " + std::to_string(stamp.size()) + " bytes exceeds 64 KiB");
        return false;
    }
    KDR7Buffer buffer;
    if (!buffer.Allocate(static_cast<unsigned long>(length + 512))) {
        SetLastError(prefix + "Unable to allocate " + std::to_string(length + 512) + "-byte bitfile buffer");
        return false;
    }
    // The stream reader gives the whole file or nothing, so a short read
    // shows as 0 bytes read.
    if (!bitfile.GetFileByteStream(buffer)) {
        SetLastError(prefix + " Invalid bitfile length, read 0 bytes, expected " + std::to_string(length));
        return false;
    }
    const uint8_t* data = static_cast<const uint8_t*>(buffer.GetHostPointer());
    for (uint64_t at = 0; at < length; at += 16) {
        if ((at & 0xFFFF) == 0) {
            const uint8_t upper[2] = {uint8_t(at >> 24), uint8_t(at >> 16)};
            IRecordOutput(KDR7IntelHexRecord(0x04, 0, upper, 2));
        }
        const size_t n = size_t(length - at < 16 ? length - at : 16);
        IRecordOutput(KDR7IntelHexRecord(0x00, uint16_t(at & 0xFFFF), data + at, n));
    }
    if (!stamp.empty()) {
        const uint8_t upper[2] = {0x01, 0xF4};
        IRecordOutput(KDR7IntelHexRecord(0x04, 0, upper, 2));
        const uint8_t* s = reinterpret_cast<const uint8_t*>(stamp.data());
        for (size_t at = 0; at < stamp.size(); at += 16)
            IRecordOutput(KDR7IntelHexRecord(0x00, uint16_t(at), s + at,
                                             stamp.size() - at < 16 ? stamp.size() - at : 16));
    }
    FindExtendedLinearAddressRecord(0x0200);
    for (size_t i = mFound; i < mLineCount; ++i)  // up to the package's last line
        IRecordOutput(mLines[i]);
    return true;
}
