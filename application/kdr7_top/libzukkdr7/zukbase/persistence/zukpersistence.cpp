/*
 * Stores typed preferences in an SQLite file and reads them back, each row being found by key,
 * device name and device number. SetParams settles the file path, and the later calls work on that
 * path. A database object is opened inside the call that needs it and closed at the end of its
 * scope, so no connection is held between calls. Numbers, flags and strings travel as text in one
 * table, blobs as raw bytes in another. The type labels, the debug key set and the directory
 * overrides are shared by the whole process, each behind its own lock.
 */
#include "persistence/zukpersistence.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <set>

#include "persistence/zukpersistencedb.h"
#include "system/zukdebug.h"
#include "system/zukfileio.h"
#include "system/zuklock.h"
#include "system/zukstring.h"

namespace {

// Application id of a default-constructed object. SetParams compares against it to keep such an
// object out of the log.
constexpr const char* kNullDevice = "null_device";

// Process-wide state; never destroyed, so late users are safe.
ZUKLock& TypeLabelsLock()
{
    static ZUKLock* lock = new ZUKLock("sTypeLabelsVectorLock");
    return *lock;
}
std::vector<std::string>& TypeLabels()
{
    static auto* labels = new std::vector<std::string>;
    return *labels;
}
ZUKLock& LogKeysLock()
{
    static ZUKLock* lock = new ZUKLock("sLogKeysLock");
    return *lock;
}
std::set<std::string>& LogKeys()
{
    static auto* keys = new std::set<std::string>;
    return *keys;
}
std::mutex& OverrideMutex()
{
    static auto* m = new std::mutex;
    return *m;
}
std::string& UserOverride()
{
    static auto* s = new std::string;
    return *s;
}
std::string& SharedOverride()
{
    static auto* s = new std::string;
    return *s;
}

void Log(int severity, const std::string& text)
{
    ZUKDebug::Report(ZUK_DebugUnit_Persistence, severity, __FILE__, __LINE__, text);
}

// An empty set means that no filter is in force, so each key passes. Once one key has been added,
// the keys outside the set are silent.
bool KeyIsLogged(const std::string& key)
{
    ZUKAutoLock hold(&LogKeysLock());
    return LogKeys().empty() || LogKeys().count(key) != 0;
}

// An open result of 0 adds nothing to the log line, while a result of 14 adds "(14)" after the
// path.
std::string ErrorSuffix(int openResult)
{
    return openResult == 0 ? std::string() : "(" + std::to_string(openResult) + ")";
}

// Stored form of a value (also its log form); false for blobs and bad kinds.
bool ValueText(const void* value, ZUKPersistenceType type, std::string& text)
{
    switch (type) {
    case ZUKPersistence_Int: text = zuk::to_string(*static_cast<const int32_t*>(value)); return true;
    case ZUKPersistence_Bool: text = *static_cast<const bool*>(value) ? "1" : "0"; return true;
    case ZUKPersistence_Double: text = zuk::to_string(*static_cast<const double*>(value)); return true;
    // Going through c_str() cuts the string at its first zero byte. BindText cuts at the same
    // place, so the logged text and the stored text agree.
    case ZUKPersistence_String: text = static_cast<const std::string*>(value)->c_str(); return true;
    default: return false;
    }
}

// A null pointer, a blob and an unknown type give the fixed text, so the callers can log without
// checking the value first.
std::string LogValueText(const void* value, ZUKPersistenceType type)
{
    std::string text;
    if (!value || !ValueText(value, type, text))
        return "cannotLogValue";
    return text;
}

// GetValue and GetValuesInt both convert through here, so a stored integer reads the same way from
// either.
int32_t ParseInt(const std::string& text)
{
    return static_cast<int32_t>(zuk::stol(text, nullptr, 10));
}

// Reads column 0 of the current row into the caller's object.
bool ReadRow(ZUKPersistenceDBImplStatement& st, void* value, ZUKPersistenceType type, uint64_t size)
{
    switch (type) {
    case ZUKPersistence_Int: *static_cast<int32_t*>(value) = ParseInt(st.ColumnText(0)); return true;
    // The comparison is with 1, the text that ValueText writes for true. A stored "2" therefore
    // reads as false.
    case ZUKPersistence_Bool: *static_cast<bool*>(value) = zuk::stol(st.ColumnText(0), nullptr, 10) == 1; return true;
    case ZUKPersistence_Double: *static_cast<double*>(value) = zuk::stod(st.ColumnText(0), nullptr); return true;
    case ZUKPersistence_String: *static_cast<std::string*>(value) = st.ColumnText(0); return true;
    case ZUKPersistence_Blob: {
        // ColumnBlob takes the buffer's capacity in this variable and overwrites it with the
        // stored length. The copy keeps the caller's size unchanged. A 16-byte blob read with size
        // 8 fails and copies nothing.
        uint64_t length = size;
        return st.ColumnBlob(0, value, length);
    }
    default: return false;
    }
}

// path + tag + "_YYYY_MM_DD_HHMMSS" in local time; empty when the clock fails.
std::string stamped_name(const std::string& path, const char* tag)
{
    const time_t now = std::time(nullptr);
    if (now == static_cast<time_t>(-1))
        return std::string();
    struct tm local{};
    if (!localtime_r(&now, &local))
        return std::string();
    // The stamp takes 18 characters, as in "_2024_01_31_235959", so 64 bytes leave ample room.
    // strftime returns 0 when the text does not fit.
    char stamp[64];
    if (std::strftime(stamp, sizeof stamp, "_%Y_%m_%d_%H%M%S", &local) == 0)
        return std::string();
    return path + tag + stamp;
}

}  // namespace

// Each constructor runs this, so the list is cleared before it is filled and does not grow with
// the number of objects. The order of the labels must follow the numbers of ZUKPersistenceType,
// because TypeLabel uses the type as an index.
void ZUKPersistence::initTypeLabels()
{
    ZUKAutoLock hold(&TypeLabelsLock());
    std::vector<std::string>& labels = TypeLabels();
    labels.clear();
    for (const char* l : {"int", "bool", "double", "string", "blob", "end"})
        labels.push_back(l);
}

// Returns a copy made under the lock, since another constructor may be rebuilding the list. Type 4
// gives "blob", while 5 and above give "unk" although the list has a label "end" at index 5. The
// size check also covers a call made before the first object has filled the list.
std::string ZUKPersistence::TypeLabel(int32_t type)
{
    ZUKAutoLock hold(&TypeLabelsLock());
    const std::vector<std::string>& labels = TypeLabels();
    if (type < 0 || type > ZUKPersistence_Blob || static_cast<size_t>(type) >= labels.size())
        return "unk";
    return labels[static_cast<size_t>(type)];
}

ZUKPersistence::ZUKPersistence() : mShared(false), mSystemInfo(nullptr)
{
    // The system information must exist before SetParams runs, because SetParams asks it for the
    // store directory when no override is set.
    mSystemInfo = new ZUKSystemInfo(ZUK_SystemInfoMemoryUnit_Megabytes, ZUK_SystemInfoSection_Path);
    initTypeLabels();
    SetParams(kNullDevice, "", "", false);
}

ZUKPersistence::ZUKPersistence(const std::string& appId, const std::string& deviceName,
                               const std::string& deviceNumber, bool shared)
    : mShared(false), mSystemInfo(nullptr)
{
    mSystemInfo = new ZUKSystemInfo(ZUK_SystemInfoMemoryUnit_Megabytes, ZUK_SystemInfoSection_All);
    initTypeLabels();
    SetParams(appId, deviceName, deviceNumber, shared);
}

ZUKPersistence::~ZUKPersistence()
{
    delete mSystemInfo;
}

// The overrides are read when SetParams builds a path. An object that already has its path keeps
// it until its own SetParams is called again, so set the overrides before constructing the stores
// they are meant for.
void ZUKPersistence::SetStoreDirectoryOverride(const std::string& userDirectory, const std::string& sharedDirectory)
{
    std::lock_guard<std::mutex> hold(OverrideMutex());
    UserOverride() = userDirectory;
    SharedOverride() = sharedDirectory;
}

// Replaces the whole identity of the store and rebuilds the path from it. No file is opened or
// created here; that is left to the first call that needs the database.
void ZUKPersistence::SetParams(const std::string& appId, const std::string& deviceName,
                               const std::string& deviceNumber, bool shared)
{
    mAppId = appId;
    mDeviceName = deviceName;
    mDeviceNumber = deviceNumber;
    mShared = shared;
    std::string directory;
    {
        // The override is copied out under the mutex, which is released before the system
        // information is asked.
        std::lock_guard<std::mutex> hold(OverrideMutex());
        directory = shared ? SharedOverride() : UserOverride();
    }
    if (directory.empty() && mSystemInfo)
        mSystemInfo->GetValue(shared ? ZUK_SystemInfoTag_Path_SystemPersistenceStore
                                     : ZUK_SystemInfoTag_Path_UserPersistenceStore,
                              directory);
    // No separator is inserted, so the directory has to bring its own trailing slash: "/tmp/a/"
    // and "app" give "/tmp/a/app", whereas "/tmp/a" would give "/tmp/aapp".
    mPath = directory + mAppId;
    if (mAppId != kNullDevice && ZUKPersistenceLogging())
        Log(ZUK_DebugSeverity_Info,
            "SetParams: " + mPath + ": dev='" + mDeviceName + "' devNum='" + mDeviceNumber + "'");
}

void ZUKPersistence::GetParams(std::string& appId, std::string& deviceName, std::string& deviceNumber,
                               bool& shared) const
{
    appId = mAppId;
    deviceName = mDeviceName;
    deviceNumber = mDeviceNumber;
    shared = mShared;
}

bool ZUKPersistence::FileExists() const
{
    return ZUKFileIO::FileExists(mPath);
}

// Looks for the row of this exact device number first and falls back to a row with the same key
// and device name under another number. The result is true when a row was found and could be read
// into the caller's object.
bool ZUKPersistence::GetValue(const std::string& key, void* value, ZUKPersistenceType type, uint64_t size)
{
    // Opening the database creates a missing file, so without this check a plain read would leave
    // an empty store behind.
    if (!FileExists())
        return false;
    const bool logging = ZUKPersistenceLogging();
    bool result = false;
    // Kept outside the block so that the log line below can show it after the database has been
    // closed.
    int openResult;
    {
        ZUKPersistenceDBImpl db(mPath);
        openResult = db.Connection().OpenResult();
        // Safer: a null value or an unknown kind reads nothing instead of being written through.
        if (db.IsOpen() && value && type >= 0 && type < ZUKPersistence_End) {
            const bool blob = type == ZUKPersistence_Blob;
            ZUKPersistenceDBImplStatement& exact =
                db.Statement(blob ? ZUKPersistenceDBImpl::kSelectBlobExact : ZUKPersistenceDBImpl::kSelectExact);
            ZUKPersistenceDBImplStatement& fallback = db.Statement(
                blob ? ZUKPersistenceDBImpl::kSelectBlobAnyNumber : ZUKPersistenceDBImpl::kSelectAnyNumber);
            // SQLite refuses to bind to a statement that has been stepped and not reset, so the
            // reset has to come before the binds.
            exact.Reset();
            fallback.Reset();
            exact.BindText(1, key);
            exact.BindText(2, mDeviceName);
            exact.BindText(3, mDeviceNumber);
            fallback.BindText(1, key);
            fallback.BindText(2, mDeviceName);
            // The fallback is stepped when the exact query yields no row. An exact row that cannot
            // be read, such as a blob larger than the buffer, ends the search with false. The
            // fallback query has no ORDER BY, so with several device numbers SQLite decides which
            // row comes first.
            if (exact.Step() == SQLITE_ROW)
                result = ReadRow(exact, value, type, size);
            else if (fallback.Step() == SQLITE_ROW)
                result = ReadRow(fallback, value, type, size);
        }
    }
    // The line is written after a failed read too, and then shows the value the caller passed in,
    // which is its default.
    if (logging && KeyIsLogged(key)) {
        Log(ZUK_DebugSeverity_Info, "GetValue: " + mPath + ErrorSuffix(openResult) + ": '" + mDeviceName + "' " +
                                        mDeviceNumber + ":  key='" + key + "' " + TypeLabel(type) + " val='" +
                                        LogValueText(value, type) + "'");
    }
    return result;
}

// Unlike GetValue, this does not ask for an existing file: opening the database creates the file
// and its tables on the first write. It returns true once SQLite reports the statement as done.
bool ZUKPersistence::SetValue(const std::string& key, const void* value, ZUKPersistenceType type, uint64_t size)
{
    const bool logging = ZUKPersistenceLogging();
    bool result = false;
    int openResult;
    {
        ZUKPersistenceDBImpl db(mPath);
        openResult = db.Connection().OpenResult();
        // Safer: a null value or an unknown kind writes nothing instead of being read through.
        if (db.IsOpen() && value && type >= 0 && type < ZUKPersistence_End) {
            const bool blob = type == ZUKPersistence_Blob;
            // Stays empty for a blob, whose bytes are bound directly. For the other types let
            // through by the check above, ValueText fills it.
            std::string text;
            if (!blob)
                ValueText(value, type, text);
            ZUKPersistenceDBImplStatement& st =
                db.Statement(blob ? ZUKPersistenceDBImpl::kReplaceBlob : ZUKPersistenceDBImpl::kReplace);
            st.Reset();
            st.BindText(1, key);
            // Sounder: a value that could not be bound (a blob too big for SQLite) is not
            // written; stepping on would store an empty value and report it written.
            const int bound = blob ? st.BindBlob(2, value, size) : st.BindText(2, text);
            // Parameters 1 to 4 are the new row, while 5 to 7 look up the existing row whose id is
            // to be reused. Both groups must name the same key and device; with differing ones the
            // statement would replace another device's row or add a second row for this one.
            st.BindText(3, mDeviceName);
            st.BindText(4, mDeviceNumber);
            st.BindText(5, key);
            st.BindText(6, mDeviceName);
            st.BindText(7, mDeviceNumber);
            result = bound == SQLITE_OK && st.Step() == SQLITE_DONE;
        }
    }
    if (logging && KeyIsLogged(key)) {
        Log(ZUK_DebugSeverity_Notice, "SetValue: " + mPath + ErrorSuffix(openResult) + ": '" + mDeviceName + "' " +
                                          mDeviceNumber + ":  key='" + key + "' " + TypeLabel(type) + " val='" +
                                          LogValueText(value, type) + "'");
    }
    return result;
}

// Appends matching names and values in step, so that keys and values pushed here belong together
// by position. It searches the text table, which means that blobs are not listed.
bool ZUKPersistence::GetValuesString(const std::string& pattern, std::vector<std::string>& keys,
                                     std::vector<std::string>& values)
{
    if (!FileExists())
        return false;
    int openResult;
    {
        ZUKPersistenceDBImpl db(mPath);
        openResult = db.Connection().OpenResult();
        if (db.IsOpen()) {
            ZUKPersistenceDBImplStatement& exact = db.Statement(ZUKPersistenceDBImpl::kListExact);
            ZUKPersistenceDBImplStatement& any = db.Statement(ZUKPersistenceDBImpl::kListAnyNumber);
            exact.Reset();
            any.Reset();
            exact.BindText(1, pattern);
            exact.BindText(2, mDeviceName);
            exact.BindText(3, mDeviceNumber);
            any.BindText(1, pattern);
            any.BindText(2, mDeviceName);
            while (exact.Step() == SQLITE_ROW) {
                keys.push_back(exact.ColumnText(0));
                values.push_back(exact.ColumnText(1));
            }
            // Rows of other device numbers are taken when the list is still empty after the exact
            // query. The test covers the whole list, so entries the caller passed in count as well
            // and keep the fallback from running.
            if (keys.empty()) {
                while (any.Step() == SQLITE_ROW) {
                    keys.push_back(any.ColumnText(0));
                    values.push_back(any.ColumnText(1));
                }
            }
        }
    }
    // The debug key set is not consulted here, because a pattern does not stand for one single
    // key.
    if (ZUKPersistenceLogging())
        Log(ZUK_DebugSeverity_Info, "GetValuesString: " + mPath + ErrorSuffix(openResult) + ": query='" + pattern + "'");
    return !keys.empty();
}

namespace {
// Shared body of the typed queries. GetValuesString fills the keys and a local list of texts, then
// each text is converted and appended in the same order, which keeps values in step with the new
// keys. When the query fails, values is left untouched.
template <typename T, typename Convert>
bool GetValuesAs(ZUKPersistence& store, const char* name, const std::string& path, const std::string& pattern,
                 std::vector<std::string>& keys, std::vector<T>& values, Convert convert)
{
    if (!store.FileExists())
        return false;
    if (ZUKPersistenceLogging())
        Log(ZUK_DebugSeverity_Info, std::string(name) + ": " + path + ": query='" + pattern + "'");
    std::vector<std::string> texts;
    const bool ok = store.GetValuesString(pattern, keys, texts);
    if (ok)
        for (const std::string& t : texts)
            values.push_back(convert(t));
    return ok;
}
}  // namespace

bool ZUKPersistence::GetValuesInt(const std::string& pattern, std::vector<std::string>& keys,
                                  std::vector<int32_t>& values)
{
    return GetValuesAs(*this, "GetValuesInt", mPath, pattern, keys, values,
                       [](const std::string& t) { return ParseInt(t); });
}

// A listed flag is true when its text parses to 1, the same rule that GetValue applies to a single
// flag.
bool ZUKPersistence::GetValuesBool(const std::string& pattern, std::vector<std::string>& keys,
                                   std::vector<bool>& values)
{
    return GetValuesAs(*this, "GetValuesBool", mPath, pattern, keys, values,
                       [](const std::string& t) { return zuk::stol(t, nullptr, 10) == 1; });
}

bool ZUKPersistence::GetValuesDouble(const std::string& pattern, std::vector<std::string>& keys,
                                     std::vector<double>& values)
{
    return GetValuesAs(*this, "GetValuesDouble", mPath, pattern, keys, values,
                       [](const std::string& t) { return zuk::stod(t, nullptr); });
}

// Returns true for an existing file that passes the check. Otherwise code holds -1 for a missing
// file, or the SQLite code of the open or of the check. A corrupt file gives false even when a
// fresh store has replaced it, so the caller learns that its preferences are gone.
bool ZUKPersistence::StorageHealthCheck(int32_t& code, std::string& message)
{
    if (!FileExists()) {
        code = -1;
        message = "db file does not exist";
        return false;
    }
    std::string problem;
    {
        // The block closes the database before the file is renamed further down. A connection
        // still open would go on working on the renamed file.
        ZUKPersistenceDBImpl db(mPath);
        if (!db.IsOpen()) {
            code = db.Connection().OpenResult();
            message = sqlite3_errstr(code);
            return false;
        }
        // The open is lazy: only reading the file tells whether it is sound.
        code = db.Connection().QuickCheck(problem);
        if (code == SQLITE_OK) {
            message.clear();
            return true;
        }
        // These two codes say that the content itself is bad. With other codes the file may be
        // healthy, and moving it aside would lose good preferences.
        if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB) {
            message = sqlite3_errstr(code); // busy, no memory, ...: the file is not to blame
            return false;
        }
    }
    // A corrupt file is kept for inspection and a fresh store takes its place. Sounder than
    // reporting alone: every later read and write of the corrupt file would fail as well.
    const std::string aside = stamped_name(mPath, ".corrupt");
    if (!aside.empty() && std::rename(mPath.c_str(), aside.c_str()) == 0) {
        // SQLite finds a rollback journal by the name of its database. A journal left at the old
        // name could be played back into the fresh file, so it moves along and takes the name that
        // matches the file set aside.
        const std::string journal = mPath + "-journal";
        if (ZUKFileIO::FileExists(journal))
            std::rename(journal.c_str(), (aside + "-journal").c_str());
        // Constructing the object is enough to create the file and both tables; it is closed again
        // at the end of this branch.
        ZUKPersistenceDBImpl fresh(mPath);
        message = "db file is corrupt (" + problem + "), kept aside as '" + aside + "', fresh store made";
    } else {
        message = "db file is corrupt (" + problem + "), could not be moved aside";
    }
    // Written without asking ZUKPersistenceLogging, unlike the other log lines of this class.
    Log(ZUK_DebugSeverity_Error, "StorageHealthCheck: '" + mPath + "': " + message);
    return false;
}

namespace {
// The backup is a rename and not a copy, so on success nothing is left at the original path.
// DeletePrefFile relies on this and does not delete afterwards.
bool backup_pref_file(const std::string& path, bool log)
{
    if (!ZUKFileIO::FileExists(path))
        return false;
    const std::string backup = stamped_name(path, "");
    if (backup.empty())
        return false;
    const bool ok = std::rename(path.c_str(), backup.c_str()) == 0;
    if (log) {
        if (ok)
            Log(ZUK_DebugSeverity_Notice,
                "backup_pref_file: db file backed up, from '" + path + "' to '" + backup + "'");
        else
            Log(ZUK_DebugSeverity_Warning,
                "backup_pref_file: db file backup failed, from '" + path + "' to '" + backup + "'");
    }
    return ok;
}
}  // namespace

// The goal is that no file remains at the path, so a file that is already missing counts as
// success. With makeBackup the file is renamed; if that does not succeed, control goes on to the
// plain delete.
bool ZUKPersistence::DeletePrefFile(bool makeBackup)
{
    const bool logging = ZUKPersistenceLogging();
    if (!FileExists()) {
        if (logging)
            Log(ZUK_DebugSeverity_Warning, "DeletePrefFile: failed to delete db file, not found");
        return true;
    }
    if (makeBackup && backup_pref_file(mPath, logging)) {
        if (logging)
            Log(ZUK_DebugSeverity_Notice, "DeletePrefFile: db file '" + mPath + "' deleted");
        return true;
    }
    if (ZUKFileIO::Delete(mPath) == ZUK_STATUS_SUCCESS) {
        if (logging)
            Log(ZUK_DebugSeverity_Notice, "DeletePrefFile: db file '" + mPath + "' deleted");
        return true;
    }
    if (logging)
        Log(ZUK_DebugSeverity_Warning, "DeletePrefFile: failed to delete db file '" + mPath + "'");
    return false;
}

// Empties both tables but keeps the file and its schema, in contrast to DeletePrefFile. A missing
// file has nothing to clear and gives true.
bool ZUKPersistence::ClearPrefFile()
{
    const bool logging = ZUKPersistenceLogging();
    if (!FileExists()) {
        if (logging)
            Log(ZUK_DebugSeverity_Warning, "ClearPrefFile: failed, file not found");
        return true;
    }
    // The constructor creates missing tables, so the DELETE statements below find both even in a
    // file that had none.
    ZUKPersistenceDBImpl db(mPath);
    if (logging)
        Log(ZUK_DebugSeverity_Info, "ClearPrefFile: cleared existing db tables");
    if (!db.IsOpen())
        return false;
    return db.Connection().Execute("DELETE FROM persistence; DELETE FROM persistenceBlobs;") == SQLITE_OK;
}

// Adding the first key narrows the log from all keys to this one. Returns false when the key was
// already in the set.
bool ZUKPersistence::DebugLogAddKey(const std::string& key)
{
    ZUKAutoLock hold(&LogKeysLock());
    return LogKeys().insert(key).second;
}

bool ZUKPersistence::DebugLogHasKeys()
{
    ZUKAutoLock hold(&LogKeysLock());
    return !LogKeys().empty();
}

// Reports membership and not whether the key is logged: with an empty set this is false, yet
// GetValue and SetValue log the key.
bool ZUKPersistence::DebugLogHasKey(const std::string& key)
{
    ZUKAutoLock hold(&LogKeysLock());
    return LogKeys().count(key) != 0;
}

// Removing the last key empties the set, which turns logging back on for all keys.
bool ZUKPersistence::DebugLogRemoveKey(const std::string& key)
{
    ZUKAutoLock hold(&LogKeysLock());
    return LogKeys().erase(key) != 0;
}

bool ZUKPersistence::DebugLogRemoveAll()
{
    ZUKAutoLock hold(&LogKeysLock());
    LogKeys().clear();
    return true;
}
