// Linux back end of ZUKSystemInfo: shell probes over /proc, /etc and tools.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "system/zuksysteminfo.h"

class ZUKSystemInfoImpl {
public:
    ZUKSystemInfoImpl(int32_t memoryUnit, const ZUKSystemInfoEnvironment& environment);
    virtual ~ZUKSystemInfoImpl() = default;
    virtual ZUKStatus Rescan(ZUKSystemInfoSections sections);

    std::map<int32_t, std::string> mLabels;
    std::map<int32_t, std::string> mValues;
    int32_t mMemoryUnit;

    // Probes (public for tests of the back end).
    std::string zuk_cmd(const std::string& command);
    std::string zuk_productname();
    std::string zuk_osversion();
    std::string zuk_procfs(const std::string& file, const std::string& key);
    std::string zuk_uptime();
    std::string zuk_getgputype();
    static void get_vendor_and_device(const std::map<std::string, std::string>& record,
                                      std::vector<std::string>& list);

private:
    bool SystemFileExists(const std::string& path) const;
    std::string SystemFileArgument(const std::string& path) const;

    ZUKSystemInfoEnvironment mEnvironment;
    bool mCommandFailed;
};

// Runs a command through the shell; a negative status when it cannot start.
ZUKStatus ZUKSystemInfoRunShell(const std::string& command, std::string& output);
