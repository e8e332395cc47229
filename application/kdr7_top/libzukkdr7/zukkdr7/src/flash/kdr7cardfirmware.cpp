// Card operations of the firmware area: the installed firmware's build date
// and time, dynamic (partial) firmware loading, and programming the main
// flash block from a bitfile.
//
// Dynamic loading turns a card that runs a partially reconfigurable design
// into another model: the "clear" bitstream of the running design is written,
// then the "partial" bitstream of the wanted model. Both come from one
// process-wide bitfile catalogue, filled by AddDynamicBitfile/Directory.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "kdr7bitfile.h"
#include "kdr7bitfilemanager.h"
#include "kdr7card.h"
#include "kdr7devicenames.h"
#include "kdr7flashaccess.h"
#include "kdr7flashprogram.h"
#include "system/zukdebug.h"

namespace {

// Shared by the card objects of the process: a bitfile added through one card is found by lookups
// made through another.
CKDR7BitfileManager s_BitfileManager;

const uint32_t kVRegBaseFirmwareDeviceID = 10640;

// The reported line number is that of this helper, so it is the same for each message; the text
// alone tells the failures of LoadDynamicDevice apart.
void LogDynamic(int32_t severity, const std::string& text)
{
    ZUKDebug::Report(ZUK_DebugUnit_Firmware, severity, "kdr7dynamicdevice", __LINE__, "LoadDynamicDevice: " + text);
}

// Status word 3 of the bitstream status, 0 when the card is closed or the
// request fails.
uint32_t StatusWord3(CKDR7Card& card)
{
    std::vector<unsigned int> status;
    // A closed card, a failed request and a reply of fewer than four words all give 0, which the
    // callers read as "not a dynamic design". The size test also guards the index 3 below.
    if (!card.IsOpen() || !card.BitstreamStatus(status) || status.size() < 4)
        return 0;
    return status[3];
}

}  // namespace

// ---------------------------------------------------------------- installed firmware

bool CKDR7Card::GetInstalledBitfileInfo(uint32_t& programBytes, std::string& date, std::string& time)
{
    // The outputs are cleared before the first check, so a caller that gets false finds empty
    // strings and 0, not values left from an earlier card.
    date.clear();
    time.clear();
    programBytes = 0;
    if (!IsOpen())
        return false;
    BITFILE_INFO_STRUCT record;
    if (!DriverGetBitFileInformation(record, KDR7_MainBitFile))
        return false;
    // strnlen stops at the size of the field, so a text that fills its array with no terminating
    // zero is not read past the end. The time below is taken the same way.
    date = std::string(record.dateStr, strnlen(record.dateStr, sizeof record.dateStr));
    time = std::string(record.timeStr, strnlen(record.timeStr, sizeof record.timeStr));
    programBytes = record.numBytes;
    return true;
}

std::string CKDR7Card::GetFPGAVersionString(KDR7XilinxFPGA fpga)
{
    // Just index 0 has a record to ask for; another index gives the same text as a failed request,
    // so the caller cannot tell the two apart.
    if (fpga != 0)
        return "Unavailable";
    uint32_t bytes = 0;
    std::string date, time;
    if (!GetInstalledBitfileInfo(bytes, date, time))
        return "Unavailable";
    return date + " at " + time;
}

// ---------------------------------------------------------------- dynamic loading

bool CKDR7Card::IsDynamicDevice() { return StatusWord3(*this) != 0; }

bool CKDR7Card::IsDynamicFirmwareLoaded()
{
    if (!IsDynamicDevice())
        return false;
    // Only the low 16 bits decide: 0x00030000 counts as not loaded, 0x00030001 as loaded. A
    // register that cannot be read is taken as 0, hence as not loaded.
    uint32_t counts = 0;
    if (!ReadRegister(kVRegDynFirmwareUpdateCounts, counts))
        counts = 0;
    return (counts & 0xFFFF) != 0;
}

// DEVICE_ID_NOTFOUND stands for both a card without a dynamic design and a failed read. A value
// that was read is cast as it is, without a check that it names a known model.
KDR7DeviceID CKDR7Card::GetBaseDeviceID()
{
    uint32_t id = 0;
    if (!IsDynamicDevice() || !ReadRegister(kVRegBaseFirmwareDeviceID, id))
        return DEVICE_ID_NOTFOUND;
    return KDR7DeviceID(id);
}

// Builds the four-part key for catalogue lookups. A non-zero user ID is split by bytes: 0x01020304
// gives 1, 2, 3, 4. Callers must refuse a key whose first part is 0, as no design ID is known
// then.
void CKDR7Card::RunningDesignIdentity(uint32_t statusWord3, uint32_t identity[4])
{
    uint32_t user = 0;
    if (GetRunningFirmwareUserID(user) && user != 0) {
        identity[0] = user >> 24;
        identity[1] = (user >> 16) & 0xFF;
        identity[2] = (user >> 8) & 0xFF;
        identity[3] = user & 0xFF;
        return;
    }
    // Without a user ID, the top two bytes of the status word give design and version, the present
    // model gives the bitfile ID, and the last part is 0xFF, as in the lookup of a partial
    // bitstream.
    identity[0] = statusWord3 >> 24;
    identity[1] = (statusWord3 >> 16) & 0xFF;
    identity[2] = CKDR7Bitfile::ConvertToBitfileID(GetDeviceID());
    identity[3] = 0xFF;
}

std::set<KDR7DeviceID> CKDR7Card::GetDynamicDeviceIDs()
{
    std::set<KDR7DeviceID> ids;
    if (!IsOpen() || GetDeviceID() == 0)
        return ids;
    const uint32_t word3 = StatusWord3(*this);
    if (word3 == 0)
        return ids;
    uint32_t identity[4];
    RunningDesignIdentity(word3, identity);
    if (identity[0] == 0)
        return ids;
    // The clear bitstream is fetched just to see that it exists: LoadDynamicDevice has to write it
    // first, so without it no model can be loaded and the set stays empty.
    KDR7Buffer clear;
    if (!s_BitfileManager.GetBitStream(clear, identity[0], identity[1], identity[2], identity[3],
                                       KDR7_BITFILE_FLAG_CLEAR) ||
        clear.IsNULL())
        return ids;
    // Offers the partial bitfiles whose design and version equal the running ones. Several
    // bitfiles for one model give one entry, as the result is a set.
    for (const KDR7BitfileInfo& entry : s_BitfileManager.GetBitfileInfoList()) {
        if (entry.designID == identity[0] && entry.designVersion == identity[1] &&
            (entry.bitfileFlags & KDR7_BITFILE_FLAG_PARTIAL) != 0) {
            const KDR7DeviceID id = CKDR7Bitfile::ConvertToDeviceID(entry.designID, entry.bitfileID);
            if (id != DEVICE_ID_NOTFOUND)  // a bitfile ID no model has is not offered
                ids.insert(id);
        }
    }
    return ids;
}

// The order is ascending by device ID and free of duplicates, since the list is copied from a set.
std::vector<KDR7DeviceID> CKDR7Card::GetDynamicDeviceList()
{
    const std::set<KDR7DeviceID> ids = GetDynamicDeviceIDs();
    return std::vector<KDR7DeviceID>(ids.begin(), ids.end());
}

// The set is built anew for each call, so bitfiles added since the last call count and a changed
// running design is noticed.
bool CKDR7Card::CanLoadDynamicDevice(KDR7DeviceID device)
{
    const std::set<KDR7DeviceID> ids = GetDynamicDeviceIDs();
    return ids.count(device) != 0;
}

// Changes the card in two writes, after every check has passed. A false from before the first
// write leaves the card as it was; a false from a failed write does not promise that, as nothing
// here restores the old design.
bool CKDR7Card::LoadDynamicDevice(KDR7DeviceID newDevice)
{
    if (!IsOpen()) {
        LogDynamic(ZUK_DebugSeverity_Error, "Device not open");
        return false;
    }
    const KDR7DeviceID current = GetDeviceID();
    if (current == 0) {
        LogDynamic(ZUK_DebugSeverity_Error, "Current device ID is zero");
        return false;
    }
    // Taken before the writes, so the closing notice pairs the name of the old model with that of
    // the new one.
    const std::string name = GetDisplayName();
    std::vector<unsigned int> status;
    if (!BitstreamStatus(status) || status.size() < 4) {
        LogDynamic(ZUK_DebugSeverity_Error, "Unable to read current bitstream status for " + name);
        return false;
    }
    if (status[3] == 0) {
        LogDynamic(ZUK_DebugSeverity_Error, "Bitstream version is zero for " + name);
        return false;
    }
    uint32_t identity[4];
    RunningDesignIdentity(status[3], identity);
    if (identity[0] == 0) {
        LogDynamic(ZUK_DebugSeverity_Error, "Current design ID is zero for " + name);
        return false;
    }
    // Both bitstreams are in memory before either is sent. Fetching the partial one after the
    // clear write could leave the card cleared with nothing to load.
    KDR7Buffer clear, partial;
    if (!s_BitfileManager.GetBitStream(clear, identity[0], identity[1], identity[2], identity[3],
                                       KDR7_BITFILE_FLAG_CLEAR) ||
        clear.IsNULL()) {
        LogDynamic(ZUK_DebugSeverity_Error, "GetBitStream 'clear' failed for " + name);
        return false;
    }
    // The partial bitfile is looked up by the model's bitfile ID; a model the
    // running design has no such ID for (an unknown model gives 0, another
    // design's model a pair of its own) would fetch another model's partial
    // image, so its partial bitstream counts as not found and nothing is sent.
    const uint32_t partialID = CKDR7Bitfile::ConvertToBitfileID(newDevice);
    if (CKDR7Bitfile::ConvertToDeviceID(identity[0], partialID) != newDevice ||
        !s_BitfileManager.GetBitStream(partial, identity[0], identity[1], partialID, 0xFF, KDR7_BITFILE_FLAG_PARTIAL) ||
        partial.IsNULL()) {
        LogDynamic(ZUK_DebugSeverity_Error, "GetBitStream 'partial' failed for " + name);
        return false;
    }
    if (!BitstreamWrite(clear, true, true)) {
        LogDynamic(ZUK_DebugSeverity_Error, "BitstreamWrite failed writing 'clear' bitstream for " + name);
        return false;
    }
    if (!BitstreamWrite(partial, false, true)) {
        LogDynamic(ZUK_DebugSeverity_Error, "BitstreamWrite failed writing 'partial' bitstream for " + name);
        return false;
    }
    LogDynamic(ZUK_DebugSeverity_Notice, name + " dynamically changed to '" + KDR7DeviceIDToString(newDevice, false) +
                                             "' (0x" + KDR7Hex8(newDevice) + ")");
    return true;
}

bool CKDR7Card::AddDynamicBitfile(const std::string& path) { return s_BitfileManager.AddFile(path); }

bool CKDR7Card::AddDynamicDirectory(const std::string& path) { return s_BitfileManager.AddDirectory(path); }

// ---------------------------------------------------------------- main flash

bool CKDR7Card::ProgramMainFlash(const std::string& bitfilePath, bool reset, bool quiet)
{
    auto log = [this](const std::string& text) {
        ZUKDebug::Report(ZUK_DebugUnit_UserGeneric, ZUK_DebugSeverity_Error, "kdr7register", __LINE__,
                         CardPrefix("ProgramMainFlash") + text);
    };
    // A separate card object for the same index does the work, with its own image buffer and flash
    // layout, and is gone when this method returns.
    CKDR7MivoFlashProgram programmer(GetIndexNumber());
    if (quiet)
        programmer.SetQuietMode();
    std::ostringstream messages;
    const bool accepted = programmer.SetBitFile(bitfilePath, messages, MAIN_FLASHBLOCK);
    // The answer is not used: SetMBReset gives false for models it has no reset for, and that must
    // not stop the programming.
    if (reset)
        programmer.SetMBReset();
    if (!accepted) {
        log(messages.str());
        return false;
    }
    // An empty string means success; any other text is the reason. The false does not shorten the
    // check, because VerifyFlash compares every word whatever this flag says.
    const std::string failure = programmer.Program(false);
    if (!failure.empty()) {
        log(failure);
        return false;
    }
    return true;
}
