#include "system/linux/zuksysteminfoimpl.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system/zukdebug.h"
#include "system/zukfileio.h"
#include "system/zukstring.h"

ZUKStatus ZUKSystemInfoRunShell(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return ZUK_STATUS_FAIL;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe))
        output += buf;
    pclose(pipe);
    return ZUK_STATUS_SUCCESS;
}

namespace {

struct UnitInfo {
    const char* text;
    double divisor;
};

UnitInfo UnitFor(int32_t unit)
{
    switch (unit) {
    case ZUK_SystemInfoMemoryUnit_Kilobytes: return {"KB", 1024.0};
    case ZUK_SystemInfoMemoryUnit_Megabytes: return {"MB", 1048576.0};
    case ZUK_SystemInfoMemoryUnit_Gigabytes: return {"GB", 1073741824.0};
    default: return {"B", 1.0};
    }
}

int64_t MemoryBytes(std::string text)
{
    const bool kb = text.find(" kB") != std::string::npos;
    if (kb)
        zuk::replace(text, " kB", "");
    int64_t value = static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
    if (value < 0)
        value = 0;  // a memory size is never negative
    int64_t bytes = value;
    // Safer: a figure too big to count in bytes is clamped instead of overflowing (undefined).
    if (kb && __builtin_mul_overflow(value, int64_t(1024), &bytes))
        bytes = INT64_MAX;
    return bytes;
}

std::string MemoryText(int64_t bytes, const UnitInfo& unit)
{
    const double d = static_cast<double>(bytes) / unit.divisor;
    // Safer: clamped, as a double beyond the 64-bit range has no defined integer value.
    const int64_t v = d >= 9.2233720368547758e18 ? INT64_MAX : static_cast<int64_t>(d);
    return std::to_string(v) + " " + unit.text;
}

}  // namespace

ZUKSystemInfoImpl::ZUKSystemInfoImpl(int32_t memoryUnit, const ZUKSystemInfoEnvironment& environment)
    : mMemoryUnit(memoryUnit), mEnvironment(environment), mCommandFailed(false)
{
}

bool ZUKSystemInfoImpl::SystemFileExists(const std::string& path) const
{
    return ZUKFileIO::FileExists(mEnvironment.fileRoot + path);
}

std::string ZUKSystemInfoImpl::SystemFileArgument(const std::string& path) const
{
    if (mEnvironment.fileRoot.empty())
        return path;
    // An injected root is quoted for the shell as one word.
    std::string quoted = "'";
    for (char c : mEnvironment.fileRoot + path) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string ZUKSystemInfoImpl::zuk_cmd(const std::string& command)
{
    std::string output;
    ZUKStatus st;
    try {
        st = mEnvironment.runner ? mEnvironment.runner(command, output) : ZUKSystemInfoRunShell(command, output);
    } catch (...) {
        st = ZUK_STATUS_FAIL;
    }
    if (st < 0) {
        // A command that cannot be started (popen() failed!) yields an empty
        // value and the scan reports failure; nothing is thrown out of the
        // scan, so a host short of processes or memory cannot end the service
        // through a host-information query.
        mCommandFailed = true;
        output.clear();
        ZUKDebug::Report(0, 3, __FILE__, __LINE__, "ZUKSystemInfo::zuk_cmd\t popen() failed!");
    }
    return output;
}

std::string ZUKSystemInfoImpl::zuk_productname()
{
    std::string result = zuk_cmd("lsb_release -d -s 2>/dev/null");
    zuk::strip(result, zuk::WHITESPACE);
    zuk::strip(result, "\"");
    if (result.empty()) {
        if (SystemFileExists("/etc/redhat-release"))
            result = zuk_cmd("cat " + SystemFileArgument("/etc/redhat-release") + " 2>/dev/null");
        else if (SystemFileExists("/etc/os-release"))
            result = zuk_cmd("cat " + SystemFileArgument("/etc/os-release") +
                             " 2>/dev/null | grep 'PRETTY_NAME' | head -n 1 | cut -d '=' -f 2 | "
                             "tr -d '\"' | tr -d '\n'");
    }
    return zuk::strip(result, zuk::WHITESPACE);
}

std::string ZUKSystemInfoImpl::zuk_osversion()
{
    std::string result = zuk_cmd("lsb_release -r -s 2>/dev/null");
    if (result.empty() && SystemFileExists("/etc/os-release"))
        result = zuk_cmd("cat " + SystemFileArgument("/etc/os-release") +
                         " 2>/dev/null | grep 'VERSION_ID' | head -n 1 | cut -d '=' -f 2 | "
                         "tr -d '\"' | tr -d '\n'");
    return zuk::strip(result, zuk::WHITESPACE);
}

std::string ZUKSystemInfoImpl::zuk_procfs(const std::string& file, const std::string& key)
{
    return zuk_cmd("cat /proc/" + file + " | grep '" + key +
                   "' | head -n 1 | cut -d ':' -f 2 | xargs | tr -d '\n' | tr -s ' '");
}

std::string ZUKSystemInfoImpl::zuk_uptime()
{
    std::string result = zuk_cmd("date -d \"`cut -f1 -d. /proc/uptime` seconds ago\" \"+%Y-%m-%d %H:%M:%S\"");
    zuk::strip(result, zuk::WHITESPACE);
    if (result.empty()) {
        result = zuk_cmd("uptime -s 2>/dev/null");
        zuk::strip(result, zuk::WHITESPACE);
    }
    return result;
}

void ZUKSystemInfoImpl::get_vendor_and_device(const std::map<std::string, std::string>& record,
                                              std::vector<std::string>& list)
{
    if (record.size() < 2)
        return;
    auto pick = [&](const char* first, const char* second) {
        auto it = record.find(first);
        if (it != record.end())
            return it->second;
        it = record.find(second);
        return it != record.end() ? it->second : std::string();
    };
    list.push_back(pick("SVendor", "Vendor") + " " + pick("SDevice", "Device"));
}

std::string ZUKSystemInfoImpl::zuk_getgputype()
{
    const std::string output = zuk_cmd("lspci -vmm | grep VGA -A 4");
    std::vector<std::string> lines;
    zuk::split(output, '\n', lines);
    std::map<std::string, std::string> record;
    std::vector<std::string> adapters;
    for (const std::string& line : lines) {
        if (line == "--" || line.empty()) {
            if (record.size() > 1) {
                get_vendor_and_device(record, adapters);
                record.clear();
            }
            continue;
        }
        std::vector<std::string> pieces;
        zuk::split(line, ':', pieces);
        if (pieces.size() < 2)
            continue;
        std::string key = pieces[0];
        zuk::strip(key, zuk::WHITESPACE);
        std::string value = pieces[1];
        for (size_t i = 2; i < pieces.size(); ++i)
            value += ":" + pieces[i];
        zuk::strip(value, zuk::WHITESPACE);
        if (key == "Class")
            record.clear();
        else if (key == "Vendor" || key == "Device" || key == "SVendor" || key == "SDevice")
            record[key] = value;
    }
    if (record.size() > 1)
        get_vendor_and_device(record, adapters);
    return zuk::join(adapters, ", ");
}

ZUKStatus ZUKSystemInfoImpl::Rescan(ZUKSystemInfoSections sections)
{
    ZUKStatus result = ZUK_STATUS_FAIL;
    mCommandFailed = false;
    if (sections & ZUK_SystemInfoSection_System) {
        result = ZUK_STATUS_SUCCESS;
        mValues[ZUK_SystemInfoTag_System_Model] = zuk_cmd("uname -m | tr -d '\n'");
        std::vector<char> host(4096, '\0');
        if (gethostname(host.data(), host.size() - 1) != 0)
            host[0] = '\0';
        mValues[ZUK_SystemInfoTag_System_Name] = std::string(host.data());
        mValues[ZUK_SystemInfoTag_System_BootTime] = zuk_uptime();
    }
    if (sections & ZUK_SystemInfoSection_OS) {
        result = ZUK_STATUS_SUCCESS;
        mValues[ZUK_SystemInfoTag_OS_ProductName] = zuk_productname();
        mValues[ZUK_SystemInfoTag_OS_Version] = zuk_osversion();
        mValues[ZUK_SystemInfoTag_OS_Build] = zuk_cmd("uname -v | tr -d '\n'");
        mValues[ZUK_SystemInfoTag_OS_KernelVersion] = zuk_cmd("uname -r | tr -d '\n'");
    }
    if (sections & ZUK_SystemInfoSection_CPU) {
        result = ZUK_STATUS_SUCCESS;
        mValues[ZUK_SystemInfoTag_CPU_Type] = zuk_procfs("cpuinfo", "model name");
        mValues[ZUK_SystemInfoTag_CPU_NumCores] = std::to_string(sysconf(_SC_NPROCESSORS_ONLN));
    }
    if (sections & ZUK_SystemInfoSection_Memory) {
        result = ZUK_STATUS_SUCCESS;
        const int64_t total = MemoryBytes(zuk_procfs("meminfo", "MemTotal"));
        const int64_t free = MemoryBytes(zuk_procfs("meminfo", "MemFree"));
        const UnitInfo unit = UnitFor(mMemoryUnit);
        mValues[ZUK_SystemInfoTag_Memory_Total] = MemoryText(total, unit);
        mValues[ZUK_SystemInfoTag_Memory_Used] = MemoryText(total - free, unit);  // both >= 0: no overflow
        mValues[ZUK_SystemInfoTag_Memory_Free] = MemoryText(free, unit);
    }
    if (sections & ZUK_SystemInfoSection_GPU) {
        result = ZUK_STATUS_SUCCESS;
        mValues[ZUK_SystemInfoTag_GPU_Type] = zuk_getgputype();
    }
    if (sections & ZUK_SystemInfoSection_Path) {
        result = ZUK_STATUS_SUCCESS;
        if (const char* home = std::getenv("HOME")) {
            mValues[ZUK_SystemInfoTag_Path_UserHome] = home;
            mValues[ZUK_SystemInfoTag_Path_UserPersistenceStore] = std::string(home) + "/.zuk/config/";
        }
        mValues[ZUK_SystemInfoTag_Path_SystemPersistenceStore] = "/opt/zuk/config/";
        mValues[ZUK_SystemInfoTag_Path_Applications] = "/opt/zuk/bin/";
        mValues[ZUK_SystemInfoTag_Path_Utilities] = "/opt/zuk/bin/";
        mValues[ZUK_SystemInfoTag_Path_Firmware] = "/opt/zuk/firmware/";
    }
    // A command that could not start fails the scan the caller asked for (see zuk_cmd).
    if (mCommandFailed)
        result = ZUK_STATUS_FAIL;
    return result;
}
