// Debug reporting entry points and the shared-memory debug log.
//
// Every part of the SDK reports through the static ZUKDebug::Report calls with
// a group (reporting unit) and a severity. Messages are recorded in the shared
// segment "zuk-shm-debug" only while the log is open in this process, an
// outside viewer is attached (client reference count > 0) and the group has a
// non-zero destination mask; otherwise a report costs one test. Reports never
// fail towards the caller and never throw.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "system/zukdebugstat.h"
#include "system/zukstatus.h"

enum ZUKDebugSeverity : int32_t {
    ZUK_DebugSeverity_Emergency = 0,
    ZUK_DebugSeverity_Alert = 1,
    ZUK_DebugSeverity_Assert = 2,
    ZUK_DebugSeverity_Error = 3,
    ZUK_DebugSeverity_Warning = 4,
    ZUK_DebugSeverity_Notice = 5,
    ZUK_DebugSeverity_Info = 6,
    ZUK_DebugSeverity_Debug = 7,
};

enum ZUKDebugUnit : int32_t {
    ZUK_DebugUnit_Unknown = 0,
    ZUK_DebugUnit_Critical = 1,
    ZUK_DebugUnit_DriverGeneric = 2,
    ZUK_DebugUnit_ServiceGeneric = 3,
    ZUK_DebugUnit_UserGeneric = 4,
    ZUK_DebugUnit_VideoGeneric = 5,
    ZUK_DebugUnit_AudioGeneric = 6,
    ZUK_DebugUnit_TimecodeGeneric = 7,
    ZUK_DebugUnit_AncGeneric = 8,
    ZUK_DebugUnit_RoutingGeneric = 9,
    ZUK_DebugUnit_StatsGeneric = 10,
    ZUK_DebugUnit_Enumeration = 11,
    ZUK_DebugUnit_Application = 12,
    ZUK_DebugUnit_QuickTime = 13,
    ZUK_DebugUnit_ControlPanel = 14,
    ZUK_DebugUnit_Watcher = 15,
    ZUK_DebugUnit_Plugins = 16,
    ZUK_DebugUnit_CCLine21Decode = 17,
    ZUK_DebugUnit_CCLine21Encode = 18,
    ZUK_DebugUnit_CC608DataQueue = 19,
    ZUK_DebugUnit_CC608MsgQueue = 20,
    ZUK_DebugUnit_CC608Decode = 21,
    ZUK_DebugUnit_CC608DecodeChannel = 22,
    ZUK_DebugUnit_CC608DecodeScreen = 23,
    ZUK_DebugUnit_CC608Encode = 24,
    ZUK_DebugUnit_CC708Decode = 25,
    ZUK_DebugUnit_CC708Service = 26,
    ZUK_DebugUnit_CC708ServiceBlockQueue = 27,
    ZUK_DebugUnit_CC708Window = 28,
    ZUK_DebugUnit_CC708Encode = 29,
    ZUK_DebugUnit_CCFont = 30,
    ZUK_DebugUnit_SMPTEAnc = 31,
    ZUK_DebugUnit_ZUKAncData = 32,
    ZUK_DebugUnit_ZUKAncList = 33,
    ZUK_DebugUnit_Testing = 34,
    ZUK_DebugUnit_PnP = 35,
    ZUK_DebugUnit_Persistence = 36,
    ZUK_DebugUnit_Zarn = 37,
    ZUK_DebugUnit_DriverInterface = 38,
    ZUK_DebugUnit_VireRoroveruz = 39,
    ZUK_DebugUnit_NMOS = 40,
    ZUK_DebugUnit_App_DiskRead = 41,
    ZUK_DebugUnit_App_DiskWrite = 42,
    ZUK_DebugUnit_App_Decode = 43,
    ZUK_DebugUnit_App_Encode = 44,
    ZUK_DebugUnit_App_DMA = 45,
    ZUK_DebugUnit_App_Screen = 46,
    ZUK_DebugUnit_App_User1 = 47,
    ZUK_DebugUnit_App_User2 = 48,
    ZUK_DebugUnit_Anc2110Xmit = 49,
    ZUK_DebugUnit_Anc2110Rcv = 50,
    ZUK_DebugUnit_DemoPlayout = 51,
    ZUK_DebugUnit_DemoCapture = 52,
    ZUK_DebugUnit_CSC = 53,
    ZUK_DebugUnit_LUT = 54,
    ZUK_DebugUnit_Cables = 55,
    ZUK_DebugUnit_RPCServer = 56,
    ZUK_DebugUnit_RPCClient = 57,
    ZUK_DebugUnit_Firmware = 58,
    ZUK_DebugUnit_LabelCount = 85,       // groups 59..84 are "Unused_<n>"
    ZUK_DebugUnit_FirstCustom = 85,      // 85..65535: custom groups, no label
    ZUK_DebugUnit_Count = 65536,
};

// Shared segment geometry (the format shared with the viewer).
namespace ZUKDebugLayout {
constexpr uint32_t kMagic = 0x44425547;  // "GUBD" in memory order
constexpr uint32_t kVersion = 110;
constexpr uint32_t kStateFileVersion = 510;
constexpr uint32_t kRingCapacity = 4096;
constexpr uint32_t kFieldSize = 512;
constexpr uint32_t kGroupCount = 65536;
constexpr uint32_t kStatsCapacity = 256;
constexpr uint32_t kStatsUsable = 252;   // slots 252..255 would overlay group masks
constexpr size_t kGroupTableOffset = 568;
constexpr size_t kRingOffset = 262712;
constexpr size_t kEntrySize = 1080;
constexpr size_t kStatsOffset = 4686392;
constexpr size_t kStatSize = 72;
constexpr size_t kTotalBytes = 4704824;
}  // namespace ZUKDebugLayout

class ZUKDebug {
public:
    static constexpr const char* kDefaultSegmentName = "zuk-shm-debug";

    // ---- Opening and readers ----
    // Maps (and when fresh initialises) the segment; with incrementRefCount the
    // caller counts as a reader. A second Open in the process changes nothing.
    static ZUKStatus Open(bool incrementRefCount = false);
    // Unmaps; with decrementRefCount first lowers the reader count (not below 0).
    static ZUKStatus Close(bool decrementRefCount = false);
    static bool IsOpen();
    static ZUKStatus SetClientReferenceCount(int32_t count);
    static ZUKStatus GetClientReferenceCount(int32_t& count);
    static uint32_t Version();
    static uint32_t MessageRingCapacity();
    static bool IsDebugBuild() { return false; }
    static void* GetPrivateDataLoc();
    static uint32_t GetPrivateDataLen();

    // Name of the segment Open maps (without the leading '/'). Tests and tools
    // use a private name; refused with ZUK_STATUS_BUSY while the log is open
    // and ZUK_STATUS_BAD_PARAM for a name that is not [A-Za-z0-9._-]{1,200}.
    // The default is "zuk-shm-debug", or the environment variable
    // ZUK_DEBUG_SHM_NAME when it holds a valid name.
    static ZUKStatus SetSegmentName(const std::string& name);
    static std::string SegmentName();

    // ---- Groups ----
    static ZUKStatus SetDestination(int32_t group, uint32_t mask);
    static ZUKStatus GetDestination(int32_t group, uint32_t& mask);
    static ZUKStatus Enable(int32_t group, uint32_t bits);
    static ZUKStatus Disable(int32_t group, uint32_t bits);
    static bool IsActive(int32_t group);

    // ---- Reporting ----
    static void Report(int32_t group, int32_t severity, const char* file, int32_t line, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    static void Report(int32_t group, int32_t severity, const char* file, int32_t line, const std::string& text);
    static void AssertWithMessage(const char* file, int32_t line, const std::string& message);

    // ---- Names ----
    static const char* GetSeverityString(int32_t severity);
    static std::string SeverityName(int32_t severity);
    static const char* GetGroupString(int32_t group);
    static std::string GroupName(int32_t group);

    // ---- Reading (viewer side) ----
    static ZUKStatus GetSequenceNumber(uint64_t& sequence);
    static ZUKStatus GetMessagesAccepted(uint64_t& count);
    static ZUKStatus GetMessagesIgnored(uint64_t& count);
    static ZUKStatus GetMessageSequenceNumber(uint64_t sequence, uint64_t& value);
    static ZUKStatus GetMessageGroup(uint64_t sequence, int32_t& value);
    static ZUKStatus GetMessageDestination(uint64_t sequence, uint32_t& value);
    static ZUKStatus GetMessageTime(uint64_t sequence, uint64_t& value);
    static ZUKStatus GetMessageWallClockTime(uint64_t sequence, int64_t& value);
    static ZUKStatus GetMessageLineNumber(uint64_t sequence, int32_t& value);
    static ZUKStatus GetMessageSeverity(uint64_t sequence, int32_t& value);
    static ZUKStatus GetProcessId(uint64_t sequence, uint64_t& value);
    static ZUKStatus GetThreadId(uint64_t sequence, uint64_t& value);
    static ZUKStatus GetMessageFileName(uint64_t sequence, std::string& value);
    static ZUKStatus GetMessageFileName(uint64_t sequence, const char** value);
    static ZUKStatus GetMessageText(uint64_t sequence, std::string& value);
    static ZUKStatus GetMessageText(uint64_t sequence, const char** value);

    // ---- State file of group destinations ----
    static ZUKStatus SaveState(const std::string& path);
    static ZUKStatus RestoreState(const std::string& path);

    // Current message time: monotonic microseconds.
    static uint64_t DebugTime();

    // ---- Statistics ----
    static uint32_t StatsCapacity();
    static bool HasStats();
    static uint32_t TotalBytes();
    static bool StatIsAllocated(uint32_t slot);
    static ZUKStatus StatReset(uint32_t slot);
    static ZUKStatus StatAllocate(uint32_t slot);
    static ZUKStatus StatFree(uint32_t slot);
    static ZUKStatus StatGetInfo(uint32_t slot, ZUKDebugStat& out);
    static ZUKStatus StatGetSequenceNum(uint32_t& changeCount);
    static ZUKStatus StatGetKeys(std::vector<uint32_t>& keys, uint32_t& changeCount);
    static ZUKStatus StatGetKeys(std::set<uint32_t>& keys, uint32_t& changeCount);
    static ZUKStatus StatTimerStart(uint32_t slot);
    static ZUKStatus StatTimerStop(uint32_t slot);
    static ZUKStatus StatCounterIncrement(uint32_t slot, uint32_t n = 1);
    static ZUKStatus StatSetValue(uint32_t slot, uint32_t value);
};

// Reports with the caller's file and line.
#define ZUK_REPORT(group, severity, ...) ZUKDebug::Report((group), (severity), __FILE__, __LINE__, __VA_ARGS__)
