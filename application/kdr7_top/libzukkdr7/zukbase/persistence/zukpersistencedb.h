// SQLite layer of the preference store: one connection, its prepared
// statements and bounded retries on a busy or locked file. Every value is
// bound as a parameter; no SQL text is ever built from keys or values.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class ZUKPersistenceDBImplObject {
public:
    explicit ZUKPersistenceDBImplObject(const std::string& path);
    virtual ~ZUKPersistenceDBImplObject();
    ZUKPersistenceDBImplObject(const ZUKPersistenceDBImplObject&) = delete;
    ZUKPersistenceDBImplObject& operator=(const ZUKPersistenceDBImplObject&) = delete;

    // sqlite3_exec with up to six attempts; the last SQLite result code.
    int Execute(const std::string& sql);
    // PRAGMA quick_check: SQLITE_OK with `problem` empty when the file is
    // sound; else the error, or SQLITE_CORRUPT with the first problem found.
    int QuickCheck(std::string& problem);
    sqlite3* Handle() const { return mHandle; }
    const std::string& Path() const { return mPath; }
    int OpenResult() const { return mOpenResult; }
    bool IsOpen() const { return mHandle != nullptr && mOpenResult == 0; }

private:
    sqlite3* mHandle;
    std::string mPath;
    int32_t mOpenResult;
};

class ZUKPersistenceDBImplStatement {
public:
    ZUKPersistenceDBImplStatement() = default;
    virtual ~ZUKPersistenceDBImplStatement();
    ZUKPersistenceDBImplStatement(const ZUKPersistenceDBImplStatement&) = delete;
    ZUKPersistenceDBImplStatement& operator=(const ZUKPersistenceDBImplStatement&) = delete;

    void SetConnection(ZUKPersistenceDBImplObject* connection) { mConnection = connection; }
    int Prepare(const std::string& sql);
    // SQLITE_ROW (100), SQLITE_DONE (101), or the error of the last attempt.
    int Step();
    int Reset();
    // The text is copied by SQLite.
    int BindText(int index, const std::string& text);
    int BindBlob(int index, const void* bytes, uint64_t count);
    std::string ColumnText(int index);
    // `length` carries the capacity in and the stored byte count out; the
    // bytes are copied only when 0 < stored <= capacity.
    bool ColumnBlob(int index, void* destination, uint64_t& length);

    sqlite3_stmt* Handle() const { return mHandle; }
    const std::string& Sql() const { return mSql; }
    int PrepareResult() const { return mPrepareResult; }
    int32_t Attempts() const { return mAttempts; }
    void SetAttempts(int32_t attempts, int32_t pauseMicroseconds)
    {
        mAttempts = attempts;
        mPauseMicroseconds = pauseMicroseconds;
    }

private:
    ZUKPersistenceDBImplObject* mConnection = nullptr;
    sqlite3_stmt* mHandle = nullptr;
    std::string mSql;
    int32_t mPrepareResult = 1;
    int32_t mAttempts = 6;
    int32_t mPauseMicroseconds = 2500;
};

class ZUKPersistenceDBImpl {
public:
    enum Slot {
        kSelectExact = 0,
        kSelectAnyNumber = 1,
        kReplace = 2,
        kSelectBlobExact = 3,
        kSelectBlobAnyNumber = 4,
        kReplaceBlob = 5,
        kListExact = 6,
        kListAnyNumber = 7,
        kSlotCount = 8,
    };

    explicit ZUKPersistenceDBImpl(const std::string& path);
    virtual ~ZUKPersistenceDBImpl();
    ZUKPersistenceDBImpl(const ZUKPersistenceDBImpl&) = delete;
    ZUKPersistenceDBImpl& operator=(const ZUKPersistenceDBImpl&) = delete;

    bool IsOpen() const { return mConnection.IsOpen(); }
    ZUKPersistenceDBImplObject& Connection() { return mConnection; }
    ZUKPersistenceDBImplStatement& Statement(Slot slot) { return mStatements[slot]; }

    static const char* const kStatementSql[kSlotCount];
    static const char* const kCreatePersistence;
    static const char* const kCreateBlobs;

private:
    ZUKPersistenceDBImplObject mConnection;
    ZUKPersistenceDBImplStatement mStatements[kSlotCount];
};

// True when a debug-log viewer is attached (reports are formatted only then).
bool ZUKPersistenceLogging();

// How long a connection waits for another one's lock before an attempt
// fails (sqlite3_busy_timeout), in milliseconds; 5000 unless set.
int ZUKPersistenceBusyTimeoutMs();
void ZUKPersistenceSetBusyTimeoutMs(int milliseconds);
