/*
 * Wraps an SQLite connection and its prepared statements for the preference store. A database
 * object opens the file, creates the two tables if needed and prepares one statement per slot;
 * callers then reset, bind, step and read columns in that order. Failed executes, prepares and
 * steps are repeated after short pauses, on top of SQLite's own wait for locks. A statement that
 * could not be prepared keeps a null handle, and its methods answer with an error instead of
 * reaching SQLite. Diagnostics are written when a debug client is attached.
 */
#include "persistence/zukpersistencedb.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include "system/zukdebug.h"
#include "system/zuktime.h"

namespace {

constexpr int kGroup = ZUK_DebugUnit_Persistence;
// Six attempts have five pauses between them, so the pauses add 5 x 2500 = 12500 microseconds at
// most. Waiting for a lock inside SQLite comes on top of that in each attempt.
constexpr int kExecuteAttempts = 6;
constexpr int kExecutePause = 2500;

void Log(int severity, const std::string& text)
{
    ZUKDebug::Report(kGroup, severity, __FILE__, __LINE__, text);
}

// A null message becomes a pair of empty quotes, since building a std::string from a null pointer
// is undefined.
std::string Quoted(const char* s)
{
    return std::string("\"") + (s ? s : "") + "\"";
}

// One R3 line for a failed attempt.
void ReportAttempt(const char* operation, int attempt, int attempts, int code, const char* message,
                   const char* what, const std::string& sql)
{
    if (!ZUKPersistenceLogging())
        return;
    // A failure that will be tried again is a warning, and the last one is an error: with six
    // attempts, 1 to 5 warn and 6 reports the error.
    Log(attempt < attempts ? ZUK_DebugSeverity_Warning : ZUK_DebugSeverity_Error,
        std::string(operation) + ": sqlite> attempt: " + std::to_string(attempt) + " of " + std::to_string(attempts) +
            ", error code: " + std::to_string(code) + " with message: " + Quoted(message) + what + sql);
}

void ReportNoHandle(const char* operation, const char* action, const std::string& sql)
{
    if (ZUKPersistenceLogging())
        Log(ZUK_DebugSeverity_Error,
            std::string(operation) + ": " + action + "statement handle invalid for statement: " + sql);
}

}  // namespace

namespace {
// Atomic because connections may be opened in one thread while another changes the value.
std::atomic<int> sBusyTimeoutMs{5000};
}  // namespace

int ZUKPersistenceBusyTimeoutMs()
{
    return sBusyTimeoutMs.load();
}

// A connection takes the value over when it opens, so a change reaches later connections and not
// those already open. Negative input is stored as 0, which makes SQLite report a lock at once
// instead of waiting.
void ZUKPersistenceSetBusyTimeoutMs(int milliseconds)
{
    sBusyTimeoutMs.store(milliseconds < 0 ? 0 : milliseconds);
}

// The count starts at 0, so logging stays off if the call leaves it unset.
bool ZUKPersistenceLogging()
{
    int32_t clients = 0;
    ZUKDebug::GetClientReferenceCount(clients);
    return clients > 0;
}

// ---------------------------------------------------------------- connection

ZUKPersistenceDBImplObject::ZUKPersistenceDBImplObject(const std::string& path)
    : mHandle(nullptr), mPath(path), mOpenResult(1)
{
    // SQLite usually hands back a handle even when the open fails. It carries the error message
    // used below and still has to be closed by the destructor.
    mOpenResult = sqlite3_open_v2(mPath.c_str(), &mHandle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (mOpenResult == SQLITE_OK) {
        // Another connection's short lock is waited for, not failed on: a
        // preference written by another thread or process at the same moment
        // would otherwise be lost after six quick attempts.
        sqlite3_busy_timeout(mHandle, ZUKPersistenceBusyTimeoutMs());
        // Must follow the timeout, because this statement can itself meet a lock. In this mode the
        // rollback journal is a "-journal" file beside the database, the name that
        // StorageHealthCheck looks for.
        Execute("PRAGMA journal_mode=DELETE;");
    } else if (ZUKPersistenceLogging()) {
        Log(ZUK_DebugSeverity_Error, "ZUKPersistenceDBImplObject: sqlite> error code: " + std::to_string(mOpenResult) +
                                         " with message: " + Quoted(mHandle ? sqlite3_errmsg(mHandle) : nullptr) +
                                         " when opening DB at: " + mPath);
    }
}

// sqlite3_close refuses with SQLITE_BUSY while prepared statements exist, so the statements of
// this connection have to be finalized first.
ZUKPersistenceDBImplObject::~ZUKPersistenceDBImplObject()
{
    if (!mHandle)
        return;
    const int rc = sqlite3_close(mHandle);
    if (rc != SQLITE_OK && ZUKPersistenceLogging()) {
        Log(ZUK_DebugSeverity_Error, "~ZUKPersistenceDBImplObject: sqlite> error code: " + std::to_string(rc) +
                                         " with message: " + Quoted(sqlite3_errmsg(mHandle)) +
                                         " when closing DB at: " + mPath);
    }
}

int ZUKPersistenceDBImplObject::Execute(const std::string& sql)
{
    int rc = SQLITE_ERROR;
    for (int attempt = 1; attempt <= kExecuteAttempts; ++attempt) {
        rc = sqlite3_exec(mHandle, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            break;
        ReportAttempt("Execute", attempt, kExecuteAttempts, rc, sqlite3_errstr(rc), " when executing statement: ", sql);
        if (attempt < kExecuteAttempts)
            ZUKTime::SleepInMicroseconds(kExecutePause);
    }
    return rc;
}

// Returns SQLITE_OK for a sound file, SQLITE_CORRUPT when the check lists problems, or the code of
// the call that failed. The caller replaces the file on the strength of this code, so a busy
// database must not come back as corrupt.
int ZUKPersistenceDBImplObject::QuickCheck(std::string& problem)
{
    problem.clear();
    if (!mHandle)
        return SQLITE_ERROR;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(mHandle, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        // A sound file gives a single row "ok", a damaged one gives a row for each problem. The
        // first problem is kept while the loop runs on to the final code.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            // Copied at once, because SQLite's pointer is valid only until the next step.
            const std::string line = text ? reinterpret_cast<const char*>(text) : "";
            if (line != "ok" && problem.empty())
                problem = line.empty() ? "quick_check failed" : line;
        }
        // Reaching the end means that the check itself ran, so the rows decide. Another code, such
        // as SQLITE_NOTADB, is passed on unchanged.
        if (rc == SQLITE_DONE)
            rc = problem.empty() ? SQLITE_OK : SQLITE_CORRUPT;
    }
    // The message is fetched before finalizing, while the failed call is still the latest one on
    // this connection.
    if (rc != SQLITE_OK && problem.empty())
        problem = sqlite3_errmsg(mHandle);
    sqlite3_finalize(st);
    return rc;
}

// ---------------------------------------------------------------- statement

ZUKPersistenceDBImplStatement::~ZUKPersistenceDBImplStatement()
{
    sqlite3_finalize(mHandle);
}

// Needs SetConnection first. The SQL is stored before the checks so that later messages can name
// the statement even when preparing failed.
int ZUKPersistenceDBImplStatement::Prepare(const std::string& sql)
{
    mSql = sql;
    if (!mConnection || !mConnection->Handle()) {
        if (ZUKPersistenceLogging())
            Log(ZUK_DebugSeverity_Error, "Prepare: sqlite> DB handle invalid for path: " +
                                             Quoted(mConnection ? mConnection->Path().c_str() : "") +
                                             ", could not prepare statement: " + mSql);
        return SQLITE_ERROR;
    }
    mPrepareResult = SQLITE_ERROR;
    if (mAttempts <= 0)
        return SQLITE_ERROR;
    for (int attempt = 1; attempt <= mAttempts; ++attempt) {
        // Drops the statement of an earlier call or attempt, which would otherwise leak and keep
        // the connection from closing. Finalizing a null handle does nothing.
        sqlite3_finalize(mHandle);
        mHandle = nullptr;
        mPrepareResult =
            sqlite3_prepare_v3(mConnection->Handle(), mSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &mHandle, nullptr);
        if (mPrepareResult == SQLITE_OK)
            break;
        ReportAttempt("Prepare", attempt, mAttempts, mPrepareResult, sqlite3_errmsg(mConnection->Handle()),
                      " when preparing statement: ", mSql);
        if (attempt < mAttempts)
            ZUKTime::SleepInMicroseconds(mPauseMicroseconds);
    }
    // A null handle is the mark of failure that Step, Reset, the bind methods and the column
    // methods test for.
    if (mPrepareResult != SQLITE_OK) {
        sqlite3_finalize(mHandle);
        mHandle = nullptr;
    }
    return mPrepareResult;
}

// Returns SQLITE_ROW when a row can be read, SQLITE_DONE at the end, or the error of the last
// attempt. The checks run from the connection down to the statement, so the log names the
// outermost cause.
int ZUKPersistenceDBImplStatement::Step()
{
    if (!mConnection) {
        if (ZUKPersistenceLogging())
            Log(ZUK_DebugSeverity_Error, "Step: sqlite> could not step, DB handle invalid");
        return SQLITE_ERROR;
    }
    if (!mConnection->IsOpen()) {
        if (ZUKPersistenceLogging())
            Log(ZUK_DebugSeverity_Error, "Step: sqlite> could not step, DB not opened at: " + mConnection->Path());
        return SQLITE_ERROR;
    }
    if (!mHandle) {
        if (ZUKPersistenceLogging())
            Log(ZUK_DebugSeverity_Error,
                "Step: sqlite> could not step, statement handle invalid for statement: " + mSql);
        return SQLITE_ERROR;
    }
    if (mAttempts <= 0)
        return SQLITE_ERROR;
    int rc = SQLITE_ERROR;
    for (int attempt = 1; attempt <= mAttempts; ++attempt) {
        rc = sqlite3_step(mHandle);
        if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
            break;
        if (ZUKPersistenceLogging()) {
            // The expanded text contains the bound values and is built just for the log. SQLite
            // allocates it, so it goes back through sqlite3_free, and it can be null when memory
            // runs out.
            char* expanded = sqlite3_expanded_sql(mHandle);
            ReportAttempt("Step", attempt, mAttempts, rc, sqlite3_errstr(rc), " when stepping statement: ",
                          expanded ? std::string(expanded) : std::string());
            sqlite3_free(expanded);
        }
        if (attempt < mAttempts)
            ZUKTime::SleepInMicroseconds(mPauseMicroseconds);
    }
    return rc;
}

// Makes the statement ready to run from the start. SQLite keeps the bound values across a reset,
// so a caller that reuses the statement must bind each parameter anew.
int ZUKPersistenceDBImplStatement::Reset()
{
    if (!mHandle) {
        ReportNoHandle("Reset", "sqlite> could not reset, ", mSql);
        return SQLITE_ERROR;
    }
    return sqlite3_reset(mHandle);
}

// Parameter indexes start at 1, matching ?1 in the SQL, whereas the column indexes of ColumnText
// and ColumnBlob start at 0.
int ZUKPersistenceDBImplStatement::BindText(int index, const std::string& text)
{
    if (!mHandle) {
        ReportNoHandle("BindText", "sqlite> could not bind text, ", mSql);
        return SQLITE_ERROR;
    }
    // Up to the first zero byte, copied by SQLite (SQLITE_TRANSIENT, not
    // SQLITE_STATIC): a caller's temporary text is never read after it is gone.
    return sqlite3_bind_text(mHandle, index, text.c_str(), -1, SQLITE_TRANSIENT);
}

int ZUKPersistenceDBImplStatement::BindBlob(int index, const void* bytes, uint64_t count)
{
    if (!mHandle) {
        ReportNoHandle("BindBlob", "sqlite> could not bind blob, ", mSql);
        return SQLITE_ERROR;
    }
    // Sounder: a count above 2^31-1 would wrap in the signed 32-bit length and bind the wrong bytes; refused as too big.
    if (count > 0x7FFFFFFFull)
        return SQLITE_TOOBIG;
    return sqlite3_bind_blob(mHandle, index, bytes, static_cast<int>(count), SQLITE_TRANSIENT);
}

// SQL NULL and a missing handle both give an empty string, so the result alone does not tell them
// from a stored empty text. The text is copied and stays valid after the next step.
std::string ZUKPersistenceDBImplStatement::ColumnText(int index)
{
    if (!mHandle) {
        ReportNoHandle("ColumnText", "sqlite> could not get column text, ", mSql);
        return std::string();
    }
    const unsigned char* text = sqlite3_column_text(mHandle, index);
    if (!text)
        return std::string();
    return std::string(reinterpret_cast<const char*>(text));
}

// On entry length is the room at destination, on return the stored size, even when the copy is
// refused. With room for 8 bytes and 16 stored, length becomes 16, nothing is copied and the
// result is false. An empty blob also gives false.
bool ZUKPersistenceDBImplStatement::ColumnBlob(int index, void* destination, uint64_t& length)
{
    if (!mHandle) {
        ReportNoHandle("ColumnBlob", "sqlite> could not get column blob, ", mSql);
        length = 0;
        return false;
    }
    const uint64_t capacity = length;
    // The blob is fetched before its size, the order SQLite advises, because a conversion made by
    // the first call could change the byte count.
    const void* blob = sqlite3_column_blob(mHandle, index);
    const int stored = sqlite3_column_bytes(mHandle, index);
    length = static_cast<uint64_t>(stored < 0 ? 0 : stored);
    if (stored <= 0 || length > capacity || !blob || !destination)  // safer: nothing copied into null
        return false;
    std::memcpy(destination, blob, static_cast<size_t>(length));
    return true;
}

// ---------------------------------------------------------------- database

const char* const ZUKPersistenceDBImpl::kStatementSql[kSlotCount] = {
    "SELECT value FROM persistence WHERE name=?1 AND dev_name=?2 AND dev_num=?3",
    "SELECT value FROM persistence WHERE name=?1 AND dev_name=?2",
    "INSERT OR REPLACE INTO persistence (id, name, value, dev_name, dev_num) SELECT id, ?1, ?2, ?3, ?4 FROM ( SELECT "
    "NULL ) LEFT JOIN ( SELECT * FROM persistence WHERE name=?5 AND dev_name=?6 AND dev_num=?7)",
    "SELECT value FROM persistenceBlobs WHERE name=?1 AND dev_name=?2 AND dev_num=?3",
    "SELECT value FROM persistenceBlobs WHERE name=?1 AND dev_name=?2",
    "INSERT OR REPLACE INTO persistenceBlobs (id, name, value, dev_name, dev_num) SELECT id, ?1, ?2, ?3, ?4 FROM ( "
    "SELECT NULL ) LEFT JOIN ( SELECT * FROM persistenceBlobs WHERE name=?5 AND dev_name=?6 AND dev_num=?7)",
    "SELECT name, value FROM persistence WHERE name LIKE ?1 AND dev_name=?2 AND dev_num=?3",
    "SELECT name, value FROM persistence WHERE name LIKE ?1 AND dev_name=?2",
};

// The table has no unique rule over name and device, so one row per combination depends on the
// replace statement. Its LEFT JOIN yields one row even without a match: a found id of 7 replaces
// row 7, while a NULL id makes SQLite assign a new one. SQLite does not enforce the CHAR lengths.
const char* const ZUKPersistenceDBImpl::kCreatePersistence =
    "CREATE TABLE IF NOT EXISTS persistence(id INTEGER, name CHAR(255), value CHAR(64), dev_name CHAR(64), dev_num "
    "CHAR(64), PRIMARY KEY(id))";
// A separate table means that the same key can hold a text value and a blob side by side without
// either replacing the other.
const char* const ZUKPersistenceDBImpl::kCreateBlobs =
    "CREATE TABLE IF NOT EXISTS persistenceBlobs(id INTEGER, name CHAR(255), value BLOB, dev_name CHAR(64), dev_num "
    "CHAR(64), PRIMARY KEY(id))";

// If the open fails, the constructor returns before giving the statements a connection. Callers
// must therefore check IsOpen before using them.
ZUKPersistenceDBImpl::ZUKPersistenceDBImpl(const std::string& path) : mConnection(path)
{
    if (!mConnection.IsOpen()) {
        if (ZUKPersistenceLogging())
            Log(ZUK_DebugSeverity_Error,
                "ZUKPersistenceDBImpl: sqlite> could not prepare statements DB not opened at: " + path);
        return;
    }
    {
        ZUKPersistenceDBImplStatement createPersistence;
        ZUKPersistenceDBImplStatement createBlobs;
        createPersistence.SetConnection(&mConnection);
        createBlobs.SetConnection(&mConnection);
        createPersistence.Prepare(kCreatePersistence);
        createBlobs.Prepare(kCreateBlobs);
        // The tables have to exist before the loop below, since SQLite cannot prepare a statement
        // that names a missing table.
        createPersistence.Step();
        createBlobs.Step();
        for (int slot = 0; slot < kSlotCount; ++slot) {
            mStatements[slot].SetConnection(&mConnection);
            // The result is not checked here. A slot that failed keeps a null handle, and stepping
            // it later returns SQLITE_ERROR, so the failure reaches the call that uses it.
            mStatements[slot].Prepare(kStatementSql[slot]);
        }
    }
}

// Members are destroyed in reverse order: the statements from slot 7 down to
// slot 0, then the connection, which closes the file.
ZUKPersistenceDBImpl::~ZUKPersistenceDBImpl() = default;
