// FPGA bitfiles: the tagged header of a Xilinx ".bit" file, its reader, and
// the maps between the designs they name and the card models.
//
// Header layout (big-endian numbers, offsets from the start of the file):
//   0   13 bytes lead-in 00 09 0F F0 0F F0 0F F0 0F F0 00 00 01
//   13  'a' + u16 length + design field ("name;Param=...;UserID=0x..;")
//   ..  'b' + u16 length + FPGA part name
//   ..  'c' + u16 length + date "yyyy/mm/dd"
//   ..  'd' + u16 length + time "hh:mm:ss"
//   E   'e' + u32 program length, then the program stream, which carries the
//       sync word FF FF FF FF AA 99 55 66 within its first 1000 bytes.
// The same header starts a card's flash (the installed firmware).
//
// Every byte of a header is treated as hostile: each length is checked
// against what remains, nothing is read past the end, and a refusal names
// what was wrong and where.
#ifndef KDR7BITFILE_H
#define KDR7BITFILE_H

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>

#include "kdr7publicinterface.h"
#include "kdr7types.h"

class KDR7BitfileHeaderParser {
   public:
    KDR7BitfileHeaderParser() { Clear(); }

    void Clear();
    // Parses a header held in `header`; problems go to `errors` as text. True
    // exactly when no problem was found.
    bool ParseHeader(const KDR7Buffer& header, std::ostream& errors);

    bool SetRawDesign(const std::string& text, std::ostream& errors);
    bool SetDate(const std::string& text, std::ostream& errors);
    bool SetTime(const std::string& text, std::ostream& errors);
    bool SetProgramOffsetBytes(uint32_t value, std::ostream& errors);
    bool SetProgramSizeBytes(uint32_t value, std::ostream& errors);

    // Leading run of ASCII letters, digits and '_' of the raw design.
    std::string DesignName() const;

    std::string date;
    std::string time;
    std::string partName;
    std::string rawDesign;
    uint32_t userID;
    uint32_t programOffset;
    uint32_t programSize;
    uint32_t designID;
    uint32_t designVersion;
    uint32_t bitfileID;
    uint32_t bitfileVersion;
    bool valid;

    // Size of the header copy the reader parses.
    static constexpr uint32_t kHeaderBytes = 512;
    // Longest part of the design and part fields that is used.
    static constexpr uint32_t kMaxDesignBytes = 128;
    // Window of the program stream searched for the sync word.
    static constexpr uint32_t kSyncSearchLimit = 1000;
};

class CKDR7Bitfile {
   public:
    CKDR7Bitfile();
    virtual ~CKDR7Bitfile();
    CKDR7Bitfile(const CKDR7Bitfile&) = delete;
    CKDR7Bitfile& operator=(const CKDR7Bitfile&) = delete;

    // Opens a bitfile and parses its first 512 bytes; true only when the file
    // was opened, read and parsed cleanly. The file stays open.
    virtual bool Open(const std::string& path);
    virtual void Close();
    // Parse a header from memory (no file); the last-error text, empty on success.
    virtual std::string ParseHeaderFromBuffer(const uint8_t* bytes, size_t count);
    virtual std::string ParseHeaderFromBuffer(const KDR7Buffer& buffer);

    virtual std::string GetDate() const { return mParser.date; }
    virtual std::string GetTime() const { return mParser.time; }
    virtual std::string GetDesignName() const { return mParser.DesignName(); }
    virtual std::string GetPartName() const { return mParser.partName; }
    virtual std::string GetLastError() const { return mLastError; }
    virtual bool IsTandem() const;
    virtual bool IsPartial() const;
    virtual bool IsClear() const;
    virtual bool IsCompress() const;
    virtual uint32_t GetDesignID() const { return mParser.designID; }
    virtual uint32_t GetDesignVersion() const { return mParser.designVersion; }
    virtual uint32_t GetBitfileID() const { return mParser.bitfileID; }
    virtual uint32_t GetBitfileVersion() const { return mParser.bitfileVersion; }
    virtual uint32_t GetUserID() const { return mParser.userID; }
    // Whether this (parsed) bitfile may be written into the flash of `device`.
    virtual bool CanFlashDevice(KDR7DeviceID device) const;
    // The card model the bitfile is built for; DEVICE_ID_NOTFOUND when none.
    virtual KDR7DeviceID GetDeviceID() const;
    virtual uint32_t GetProgramStreamLength() const { return mReady ? mParser.programSize : 0; }
    virtual uint64_t GetFileStreamLength() const { return mReady ? mFileLength : 0; }
    virtual bool GetProgramByteStream(KDR7Buffer& out);
    virtual bool GetFileByteStream(KDR7Buffer& out);
    virtual void SetLastError(const std::string& text, bool append = false);

    // The header as parsed (raw design, program offset and size, ...).
    const KDR7BitfileHeaderParser& Parser() const { return mParser; }
    std::string GetRawDesign() const { return mParser.rawDesign; }

    // ---- design-to-device maps ----
    static std::string GetPrimaryHardwareDesignName(KDR7DeviceID device);
    static KDR7DeviceID ConvertToDeviceID(uint32_t designID, uint32_t bitfileID);
    static uint32_t ConvertToDesignID(KDR7DeviceID device);
    static uint32_t ConvertToBitfileID(KDR7DeviceID device);
    // Model whose primary design name equals `name`, without regard to case.
    static KDR7DeviceID GetDeviceIDFromHardwareDesignName(const std::string& name);

   private:
    // Reads `count` bytes at `offset` of the open file into `out` (sized as
    // needed); `what` names the bytes in the messages.
    bool ReadFileRange(KDR7Buffer& out, uint64_t offset, uint64_t count, const std::string& what,
                       bool programBytes);

    std::ifstream mFileStream;
    KDR7Buffer mHeaderBuffer;
    KDR7BitfileHeaderParser mParser;
    std::string mLastError;
    uint64_t mFileLength;
    bool mReady;
};

// The (design ID, bitfile ID) -> model map of newer firmware.
class CDesignPairToIDMapMaker {
   public:
    // Fills the map; callers hold its lock and call it only while it is empty.
    static void Init();
};

// Design name -> model map (primary names and their aliases, case-sensitive).
class CDesignNameToIDMapMaker {
   public:
    static KDR7DeviceID DesignNameToID(const std::string& name);
};

#endif  // KDR7BITFILE_H
