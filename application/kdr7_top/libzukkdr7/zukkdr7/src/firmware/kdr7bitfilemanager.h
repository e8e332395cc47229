// In-memory catalogue of FPGA bitfiles for dynamic firmware loading.
//
// Each entry records where a bitfile lies and the design identity stamped in
// its header. GetBitStream picks the entry that fits a wanted identity and
// hands out its program bitstream, read from disk once and cached after that.
// Bitfiles are read only from the paths and directories the caller gives;
// nothing in a file's contents is ever turned into a path.
#ifndef KDR7BITFILEMANAGER_H
#define KDR7BITFILEMANAGER_H

#include <cstdint>
#include <string>
#include <vector>

#include "kdr7publicinterface.h"
#include "kdr7types.h"

enum : uint32_t {
    KDR7_BITFILE_FLAG_TANDEM = 1,
    KDR7_BITFILE_FLAG_PARTIAL = 2,
    KDR7_BITFILE_FLAG_CLEAR = 4,
};

struct KDR7BitfileInfo {
    std::string bitfilePath;
    std::string designName;
    uint32_t designID = 0;
    uint32_t designVersion = 0;
    uint32_t bitfileID = 0;
    uint32_t bitfileVersion = 0;
    uint32_t bitfileFlags = 0;
    KDR7DeviceID deviceID = KDR7DeviceID(0);
};

typedef std::vector<KDR7BitfileInfo> KDR7BitfileInfoList;

class CKDR7BitfileManager {
   public:
    CKDR7BitfileManager() = default;
    virtual ~CKDR7BitfileManager();
    CKDR7BitfileManager(const CKDR7BitfileManager&) = delete;
    CKDR7BitfileManager& operator=(const CKDR7BitfileManager&) = delete;

    virtual bool AddFile(const std::string& path);
    // AddFile for every "*.bit" in the directory (any letter case, dot files
    // skipped, alphabetical order); true once the directory was listed.
    virtual bool AddDirectory(const std::string& path);
    virtual void Clear();
    virtual uint32_t GetNumBitfiles() const { return uint32_t(mCatalogue.size()); }
    virtual const KDR7BitfileInfoList& GetBitfileInfoList() const { return mCatalogue; }
    // Copies the program bitstream of the entry that fits into `bitstream`:
    // the earliest entry of exactly `bitfileVersion`, or, for version 0xFF,
    // the earliest of the highest version. `flags` is a mask of the kinds taken.
    virtual bool GetBitStream(KDR7Buffer& bitstream, uint32_t designID, uint32_t designVersion, uint32_t bitfileID,
                              uint32_t bitfileVersion, uint32_t flags);

    // Makes sure the cache slot of catalogue entry `index` holds its bitstream.
    // Throws std::out_of_range for an index past the catalogue.
    bool ReadBitstream(size_t index);
    // Catalogue index GetBitStream would take, or -1 when none fits.
    int FindBitfile(uint32_t designID, uint32_t designVersion, uint32_t bitfileID, uint32_t bitfileVersion,
                    uint32_t flags);

   private:
    KDR7BitfileInfoList mCatalogue;
    std::vector<KDR7Buffer> mCache;
};

#endif  // KDR7BITFILEMANAGER_H
