// Typed key/value preference store in an SQLite file, scoped by device name
// and device number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "system/zuksysteminfo.h"

enum ZUKPersistenceType : int32_t {
    ZUKPersistence_Int = 0,     // int32_t*
    ZUKPersistence_Bool = 1,    // bool*
    ZUKPersistence_Double = 2,  // double*
    ZUKPersistence_String = 3,  // std::string*
    ZUKPersistence_Blob = 4,    // byte buffer; size = its length
    ZUKPersistence_End = 5,
};

class ZUKPersistence {
public:
    // Path section only; application id "null_device".
    ZUKPersistence();
    // The file is <store directory><appId>: the shared store ("/opt/zuk/config/")
    // when `shared`, else the user's ($HOME/.zuk/config/).
    ZUKPersistence(const std::string& appId, const std::string& deviceName, const std::string& deviceNumber,
                   bool shared);
    virtual ~ZUKPersistence();
    ZUKPersistence(const ZUKPersistence&) = delete;
    ZUKPersistence& operator=(const ZUKPersistence&) = delete;

    void SetParams(const std::string& appId, const std::string& deviceName, const std::string& deviceNumber,
                   bool shared);
    void GetParams(std::string& appId, std::string& deviceName, std::string& deviceNumber, bool& shared) const;
    void PathToPrefFile(std::string& path) const { path = mPath; }
    bool FileExists() const;

    // Exact device number first, then any number of the same device name. On
    // failure the caller's object keeps its value (the default).
    bool GetValue(const std::string& key, void* value, ZUKPersistenceType type, uint64_t size = 0);
    bool SetValue(const std::string& key, const void* value, ZUKPersistenceType type, uint64_t size = 0);

    // SQL LIKE over the keys (the pattern's wildcards are the caller's); the
    // lists are appended to. True when `keys` is not empty afterwards.
    bool GetValuesString(const std::string& pattern, std::vector<std::string>& keys, std::vector<std::string>& values);
    bool GetValuesInt(const std::string& pattern, std::vector<std::string>& keys, std::vector<int32_t>& values);
    bool GetValuesBool(const std::string& pattern, std::vector<std::string>& keys, std::vector<bool>& values);
    bool GetValuesDouble(const std::string& pattern, std::vector<std::string>& keys, std::vector<double>& values);

    bool StorageHealthCheck(int32_t& code, std::string& message);
    bool DeletePrefFile(bool makeBackup);
    bool ClearPrefFile();

    static bool DebugLogAddKey(const std::string& key);
    static bool DebugLogHasKeys();
    static bool DebugLogHasKey(const std::string& key);
    static bool DebugLogRemoveKey(const std::string& key);
    static bool DebugLogRemoveAll();

    // Store directories used instead of the system information's (tests and
    // tools); an empty text restores the normal directory. Each must end in '/'.
    static void SetStoreDirectoryOverride(const std::string& userDirectory, const std::string& sharedDirectory);

    static std::string TypeLabel(int32_t type);

private:
    static void initTypeLabels();

    std::string mAppId;
    std::string mDeviceName;
    bool mShared;
    std::string mDeviceNumber;
    std::string mPath;
    ZUKSystemInfo* mSystemInfo;
};
