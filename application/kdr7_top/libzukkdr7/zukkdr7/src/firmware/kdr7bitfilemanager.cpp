// Bitfile catalogue for dynamic firmware loading (see kdr7bitfilemanager.h).
#include "kdr7bitfilemanager.h"

#include <cstdio>
#include <stdexcept>

#include "kdr7bitfile.h"
#include "kdr7flashaccess.h"
#include "system/zukdebug.h"
#include "system/zukfileio.h"

namespace {

std::string Hex8(uint32_t value) { return "0x" + KDR7Hex8(value); }

void Log(int32_t severity, const char* operation, const std::string& text)
{
    ZUKDebug::Report(ZUK_DebugUnit_Firmware, severity, "kdr7bitfilemanager", __LINE__,
                     std::string(operation) + ": " + text);
}

uint32_t FlagsOf(const CKDR7Bitfile& bitfile)
{
    if (bitfile.IsTandem())
        return KDR7_BITFILE_FLAG_TANDEM;
    if (bitfile.IsClear())
        return KDR7_BITFILE_FLAG_CLEAR;
    if (bitfile.IsPartial())
        return KDR7_BITFILE_FLAG_PARTIAL;
    return 0;
}

}  // namespace

CKDR7BitfileManager::~CKDR7BitfileManager() { Clear(); }

bool CKDR7BitfileManager::AddFile(const std::string& path)
{
    if (!ZUKFileIO::FileExists(path)) {
        Log(ZUK_DebugSeverity_Error, "AddFile", "Bitfile path '" + path + "' not found");
        return false;
    }
    CKDR7Bitfile bitfile;
    if (!bitfile.Open(path)) {
        Log(ZUK_DebugSeverity_Error, "AddFile", "Bitfile '" + path + "' failed to open");
        return false;
    }
    KDR7BitfileInfo info;
    info.bitfilePath = path;
    info.designName = bitfile.GetDesignName();
    info.designID = bitfile.GetDesignID();
    info.designVersion = bitfile.GetDesignVersion();
    info.bitfileID = bitfile.GetBitfileID();
    info.bitfileVersion = bitfile.GetBitfileVersion();
    info.bitfileFlags = FlagsOf(bitfile);
    info.deviceID = bitfile.GetDeviceID();

    std::string refusal;
    if (info.designID == 0 || info.designID >= 255)
        refusal = "Invalid design ID " + Hex8(info.designID);
    else if (info.designVersion >= 255)
        refusal = "Invalid design version " + Hex8(info.designVersion);
    else if (info.bitfileID >= 255)
        refusal = "Invalid bitfile ID " + Hex8(info.bitfileID);
    else if (info.bitfileVersion >= 255)
        refusal = "Invalid bitfile version " + Hex8(info.bitfileVersion);
    else if (info.bitfileFlags == 0)
        refusal = "No flags set";
    else if (info.deviceID == 0)
        refusal = "Device ID is zero";
    if (!refusal.empty()) {
        Log(ZUK_DebugSeverity_Error, "AddFile", refusal + " for bitfile '" + path + "'");
        return false;
    }
    mCatalogue.push_back(info);
    Log(ZUK_DebugSeverity_Notice, "AddFile", "Bitfile '" + path + "' successfully added to bitfile manager");
    return true;
}

bool CKDR7BitfileManager::AddDirectory(const std::string& path)
{
    if (ZUK_FAILURE(ZUKFileIO::DoesDirectoryExist(path))) {
        Log(ZUK_DebugSeverity_Error, "AddDirectory", "Bitfile directory '" + path + "' not found");
        return false;
    }
    std::vector<std::string> files;
    if (ZUK_FAILURE(ZUKFileIO::ReadDirectory(path, "*.bit", files))) {
        Log(ZUK_DebugSeverity_Error, "AddDirectory", "ReadDirectory '" + path + "' failed");
        return false;
    }
    const size_t before = mCatalogue.size();
    for (const std::string& file : files)
        AddFile(file);
    Log(ZUK_DebugSeverity_Notice, "AddDirectory",
        std::to_string(mCatalogue.size() - before) + " bitfile(s) added from directory '" + path + "'");
    return true;
}

void CKDR7BitfileManager::Clear()
{
    if (!mCatalogue.empty() || !mCache.empty())
        Log(ZUK_DebugSeverity_Notice, "Clear",
            std::to_string(mCatalogue.size()) + " bitfile(s), " + std::to_string(mCache.size()) +
                " cached bitstream(s) cleared");
    mCatalogue.clear();
    mCache.clear();
}

int CKDR7BitfileManager::FindBitfile(uint32_t designID, uint32_t designVersion, uint32_t bitfileID,
                                     uint32_t bitfileVersion, uint32_t flags)
{
    int newest = -1;
    const uint32_t count = GetNumBitfiles();
    for (uint32_t i = 0; i < count && i < mCatalogue.size(); ++i) {
        const KDR7BitfileInfo& e = mCatalogue[i];
        if (e.designID != designID || e.designVersion != designVersion || e.bitfileID != bitfileID ||
            (e.bitfileFlags & flags) == 0)
            continue;
        if (e.bitfileVersion == bitfileVersion)
            return int(i);
        if (newest < 0 || e.bitfileVersion > mCatalogue[size_t(newest)].bitfileVersion)
            newest = int(i);
    }
    return bitfileVersion == 0xFF ? newest : -1;
}

bool CKDR7BitfileManager::GetBitStream(KDR7Buffer& bitstream, uint32_t designID, uint32_t designVersion,
                                       uint32_t bitfileID, uint32_t bitfileVersion, uint32_t flags)
{
    const int index = FindBitfile(designID, designVersion, bitfileID, bitfileVersion, flags);
    if (index < 0 || !ReadBitstream(size_t(index))) {
        Log(ZUK_DebugSeverity_Error, "GetBitStream",
            "No bitstream found for designID=" + Hex8(designID) + " designVers=" + Hex8(designVersion) +
                " bitfileID=" + Hex8(bitfileID) + " bitfileVers=" + Hex8(bitfileVersion));
        return false;
    }
    bitstream = mCache[size_t(index)];
    return true;
}

bool CKDR7BitfileManager::ReadBitstream(size_t index)
{
    if (index < mCache.size() && !mCache[index].IsNULL())
        return true;
    const KDR7BitfileInfo& entry = mCatalogue.at(index);
    CKDR7Bitfile bitfile;
    if (!bitfile.Open(entry.bitfilePath)) {
        Log(ZUK_DebugSeverity_Error, "ReadBitstream", "Bitfile '" + entry.bitfilePath + "' failed to open");
        return false;
    }
    KDR7Buffer bits;
    if (!bitfile.GetProgramByteStream(bits)) {
        Log(ZUK_DebugSeverity_Error, "ReadBitstream",
            "GetProgramByteStream failed for bitfile '" + entry.bitfilePath + "'");
        return false;
    }
    if (mCache.size() <= index)
        mCache.resize(index + 1);
    mCache[index] = bits;
    Log(ZUK_DebugSeverity_Debug, "ReadBitstream",
        "Cached " + std::to_string(bits.GetByteCount()) + "-byte bitstream for '" + entry.bitfilePath +
            "' at index " + std::to_string(index));
    return true;
}
