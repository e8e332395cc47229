// Host information gathered as labelled text values, and an aligned text
// layout for any list of (label, value) pairs.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "system/zukstatus.h"

enum ZUKSystemInfoTag : int32_t {
    ZUK_SystemInfoTag_System_Model = 0,
    ZUK_SystemInfoTag_System_Bios = 1,
    ZUK_SystemInfoTag_System_Name = 2,
    ZUK_SystemInfoTag_System_BootTime = 3,
    ZUK_SystemInfoTag_OS_ProductName = 4,
    ZUK_SystemInfoTag_OS_Version = 5,
    ZUK_SystemInfoTag_OS_Build = 6,
    ZUK_SystemInfoTag_OS_KernelVersion = 7,
    ZUK_SystemInfoTag_CPU_Type = 8,
    ZUK_SystemInfoTag_CPU_NumCores = 9,
    ZUK_SystemInfoTag_Memory_Total = 10,
    ZUK_SystemInfoTag_Memory_Used = 11,
    ZUK_SystemInfoTag_Memory_Free = 12,
    ZUK_SystemInfoTag_GPU_Type = 13,
    ZUK_SystemInfoTag_Path_UserHome = 14,
    ZUK_SystemInfoTag_Path_UserPersistenceStore = 15,
    ZUK_SystemInfoTag_Path_SystemPersistenceStore = 16,
    ZUK_SystemInfoTag_Path_Applications = 17,
    ZUK_SystemInfoTag_Path_Utilities = 18,
    ZUK_SystemInfoTag_Path_Firmware = 19,
    ZUK_SystemInfoTag_Count = 20,
};

// Section bits (a 32-bit set).
typedef uint32_t ZUKSystemInfoSections;
enum : uint32_t {
    ZUK_SystemInfoSection_CPU = 0x1,
    ZUK_SystemInfoSection_GPU = 0x2,
    ZUK_SystemInfoSection_Memory = 0x4,
    ZUK_SystemInfoSection_OS = 0x8,
    ZUK_SystemInfoSection_Path = 0x10,
    ZUK_SystemInfoSection_System = 0x20,
    ZUK_SystemInfoSection_All = 0xFFFFFFFF,
};

enum ZUKSystemInfoMemoryUnit : int32_t {
    ZUK_SystemInfoMemoryUnit_Bytes = 0,
    ZUK_SystemInfoMemoryUnit_Kilobytes = 1,
    ZUK_SystemInfoMemoryUnit_Megabytes = 2,
    ZUK_SystemInfoMemoryUnit_Gigabytes = 3,
};

typedef std::vector<std::pair<std::string, std::string>> ZUKSystemInfoList;

// Runs one shell command and collects its standard output. Returns a
// negative status (with empty output) when the command cannot be started.
typedef std::function<ZUKStatus(const std::string& command, std::string& output)> ZUKSystemInfoCommandRunner;

// Where the probes look: the command runner and the root under which the
// fixed system files ("/etc/os-release", "/etc/redhat-release") are tested.
// Tests inject a fake runner and a temporary root.
struct ZUKSystemInfoEnvironment {
    ZUKSystemInfoCommandRunner runner;  // empty: run through the shell (popen)
    std::string fileRoot;               // empty: the real root
};

class ZUKSystemInfoImpl;

class ZUKSystemInfo {
public:
    ZUKSystemInfo(ZUKSystemInfoMemoryUnit unit = ZUK_SystemInfoMemoryUnit_Megabytes,
                  ZUKSystemInfoSections sections = ZUK_SystemInfoSection_All);
    ZUKSystemInfo(ZUKSystemInfoMemoryUnit unit, ZUKSystemInfoSections sections,
                  const ZUKSystemInfoEnvironment& environment);
    virtual ~ZUKSystemInfo();
    ZUKSystemInfo(const ZUKSystemInfo&) = delete;
    ZUKSystemInfo& operator=(const ZUKSystemInfo&) = delete;

    // Gathers the sections (values of other sections are kept). Failure when
    // no section bit is set or a command could not be started.
    virtual ZUKStatus Rescan(ZUKSystemInfoSections sections);
    virtual ZUKStatus GetValue(ZUKSystemInfoTag tag, std::string& value) const;
    virtual ZUKStatus GetLabel(ZUKSystemInfoTag tag, std::string& label) const;
    virtual ZUKStatus GetLabelValuePairs(ZUKSystemInfoList& pairs, bool clearFirst = true) const;
    virtual ZUKStatus ToString(std::string& out) const;
    virtual std::string ToString(size_t maxValueWidth, size_t gutterWidth) const;

    static std::string ToString(const ZUKSystemInfoList& pairs, size_t maxValueWidth, size_t gutterWidth);
    static ZUKSystemInfoList& append(ZUKSystemInfoList& pairs, const std::string& label, const std::string& value);

    // Environment used by objects built without an explicit one (tests).
    static void SetDefaultEnvironment(const ZUKSystemInfoEnvironment& environment);
    static ZUKSystemInfoEnvironment DefaultEnvironment();

private:
    ZUKSystemInfoImpl* mImpl;
};

std::ostream& operator<<(std::ostream& os, const ZUKSystemInfo& info);
std::ostream& operator<<(std::ostream& os, const std::pair<std::string, std::string>& pair);
std::ostream& operator<<(std::ostream& os, const ZUKSystemInfoList& pairs);
