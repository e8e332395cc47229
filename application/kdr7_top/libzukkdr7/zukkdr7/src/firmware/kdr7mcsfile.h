// MCS firmware packages: Intel HEX text whose extended linear address records
// divide a flash image into partitions of consecutive 64 KiB segments (the
// FPGA bitfile from segment 0, further partitions higher up). The first line
// may be a package information text ("... PACKAGE_NUMBER n DATE yyyy/mm/dd").
//
// Every line is checked when the package is read: each record must be
// well-formed hexadecimal of the length its byte count gives, of a known
// type, with a correct checksum; a package with more lines than the limit is
// refused rather than cut short. A refusal names the line and the fault.
#ifndef KDR7MCSFILE_H
#define KDR7MCSFILE_H

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

enum IntelRecordType : uint32_t {
    IRT_UNKNOWN = 0,
    IRT_DATA = 1,
    IRT_EOF = 2,
    IRT_ESAR = 3,
    IRT_ELAR = 4,
};

struct IntelRecordInfo {
    uint8_t byteCount = 0;
    uint16_t address = 0;
    uint32_t linearAddress = 0;
    IntelRecordType recordType = IRT_UNKNOWN;
    uint8_t data[256] = {};
    uint8_t checksum = 0;
};

class CKDR7MCSfile {
   public:
    // Most lines a package may have.
    static constexpr uint32_t kMaxLines = 2000000;

    CKDR7MCSfile();
    virtual ~CKDR7MCSfile();
    CKDR7MCSfile(const CKDR7MCSfile&) = delete;
    CKDR7MCSfile& operator=(const CKDR7MCSfile&) = delete;

    // Reads the whole package; false when it cannot be read or is malformed
    // (the reason in GetLastError).
    virtual bool Open(const std::string& path);
    virtual void Close();
    // Writes a package in which the bitfile replaces partitions below segment
    // 0x0200 of `packagePath`, line by line through IRecordOutput.
    virtual bool InsertBitFile(const std::string& bitfilePath, const std::string& packagePath,
                               const std::string& comment);
    // Output of InsertBitFile: standard output here; derived classes may redirect.
    virtual int IRecordOutput(const std::string& line);
    // Reads at most `maxLines` lines (0: all) of the open stream; the package size.
    virtual uint32_t GetFileByteStream(uint32_t maxLines);
    virtual bool isReady() const { return true; }
    virtual bool FindExtendedLinearAddressRecord(uint16_t upper);
    virtual bool GetCurrentParsedRecord(IntelRecordInfo& record);
    // Appends one partition's bytes; the sequence's size afterwards, 0 when
    // the upper address is not found.
    virtual uint32_t GetPartition(std::vector<uint8_t>& bytes, uint16_t upper, uint16_t& firstAddress, bool next);
    virtual std::string GetBitfileDateString() const { return mBitfileDate; }
    virtual std::string GetBitfileDesignString() const { return mBitfileDesign; }
    virtual std::string GetBitfilePartNameString() const { return mBitfilePartName; }
    virtual std::string GetBitfileTimeString() const { return mBitfileTime; }
    virtual std::string GetMCSPackageVersionString() const;
    virtual std::string GetMCSPackageDateString() const;
    // Reads only the first 50 lines (the stream stays open).
    virtual bool GetMCSHeaderInfo(const std::string& path);
    virtual std::string GetLastError() const { return mLastError; }
    virtual void SetLastError(const std::string& text, bool append = false);
    virtual bool ParseCurrentRecord(IntelRecordInfo& record);
    virtual void GetMCSInfo();

    // The line table (for tests and tools): after a full read kMaxLines
    // entries, those past the package's last line empty.
    const std::vector<std::string>& Lines() const { return mLines; }

   private:
    // Checks every line read; false with the reason set when one is malformed.
    bool ValidateLines();
    bool ReadLines(uint32_t maxLines);

    std::ifstream mStream;
    uint32_t mFileSize;
    std::vector<std::string> mLines;
    size_t mLineCount = 0;  // lines read; a full read pads the table with empty entries after them
    size_t mCurrent;
    size_t mFound;
    std::string mGenerationStamp;
    std::string mInfoLine;
    std::string mBitfileDate, mBitfileTime, mBitfileDesign, mBitfilePartName;
    std::string mLastError;
};

// One Intel HEX record line (upper-case hex, checksum appended).
std::string KDR7IntelHexRecord(uint8_t type, uint16_t address, const uint8_t* data, size_t count);

#endif  // KDR7MCSFILE_H
