// Login of the web server: HTTP Basic for the user "admin" against the hash in
// the password file, or the API key in the X-API-KEY header. Before the login
// every request passes the cross-site checks (relmowebserverauthrequest.h);
// failed logins slow their client down (relmowebserverauthbackoff.h).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QSet>
#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <QHttpEngine/QHttpSocket>

#include "relmohttpserver.h"
#include "relmowebserverauthbackoff.h"
#include "relmowebserverauthgate.h"
#include "relmowebserverloginqueue.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace OpenAPI {
class OAIApiRouter;
}

class RelmoWebServerAuth : public QObject {
    Q_OBJECT

public:
    // Kept: a new password is refused under 8 characters or equal to the
    // current one; an empty password would leave the service open to anyone.
    static constexpr int kMinPasswordLength = 8;
    static constexpr int kInitialPasswordLength = 20;
    // How long a verified password is taken without the slow hash again, and
    // how many such entries are kept.
    static constexpr qint64 kVerifiedLifetimeMs = 60 * 1000;
    static constexpr int kVerifiedEntries = 32;
    // Password checks that need the slow hash run one at a time on a worker
    // thread of their own, never on the event loop. They wait in a queue
    // of lanes: addresses that signed in within 24 hours, then never-seen
    // ones (so many per /24 or /48 each second), then failing ones, in turn
    // within a lane (relmowebserverloginqueue.h); a login beyond the queue's
    // bounds, or one that has waited kCheckWaitMs, is answered 429 "busy"
    // (Retry-After 1) without being checked. Once a check of an address
    // fails, its other waiting checks are refused without a hash. Remembered
    // passwords pass without the hash and are not held up.
    // Half of what one address may hold connections: its other places stay
    // free for connections that prove themselves (beyond, 429 at once).
    static constexpr int kQueuedChecksPerClient = 8;
    static constexpr int kQueuedChecks = 64;
    static constexpr int kNewClientsPerPrefixPerSecond = 4;
    static constexpr qint64 kCheckWaitMs = 5000;
    // How long an address that signed in with the password counts as
    // trusted for the connections the server keeps in reserve.
    static constexpr qint64 kTrustedLifetimeMs = kVerifiedLifetimeMs;
    // A browser that signs in with the password is given a device cookie
    // (kDeviceCookie): a random device id and the wall-clock time it was
    // given, under a keyed hash whose key is the file "device-key" of the
    // configuration folder (so it outlives a restart and a password
    // change); the changing browser gets one of a new device with the
    // change (a copy of its earlier one stays a device of its own). It proves
    // a device that once signed in, not a password: a request carrying it
    // skips the address's back-off and the account's budget and meets the
    // normal check (remembered password or slow hash); its wrong passwords
    // count against the cookie, its waiting candidates with them, and one
    // with kDeviceFailures of them is taken as no cookie. 30 days long,
    // renewed on use once an hour old.
    static constexpr qint64 kDeviceLifetimeMs = 30LL * 24 * 3600 * 1000;
    static constexpr qint64 kDeviceRenewAfterMs = 3600 * 1000;
    static constexpr int kDeviceFailures = 5;
    // Cookies with failures kept at most (in memory and in the login's
    // kept counts, so that a restart gives none its failures back).
    static constexpr int kDeviceEntries = 4096;
    static const QByteArray kDeviceCookie;

    explicit RelmoWebServerAuth(const QString &realm, QObject *parent = nullptr);
    ~RelmoWebServerAuth() override;

    void setFilePath(const QString &dir, const QString &fileName);
    QString passwordFilePath() const;
    // The file that holds the initial password in clear while it is unchanged.
    QString initialPasswordFilePath() const;

    // Salted Argon2id, not a double SHA3-512: a fast unsalted hash of a stolen
    // password file is brute-forced offline at billions of guesses a second.
    // The stored form of a password: Argon2id with a random salt (libsodium),
    // as its self-describing text "$argon2id$v=19$m=...,t=...,p=1$salt$hash".
    // Cost: a few tens of milliseconds on one core. Empty when it fails.
    static QString hashPassword(const QString &password);
    // The earlier stored form, still accepted: hex text of SHA3-512 over the
    // raw SHA3-512 digest of the UTF-8 password (unsalted).
    static QString legacyHashPassword(const QString &password);
    // Whether `password` matches a stored hash of either form; the comparison
    // takes the same time wherever the two differ.
    static bool verifyHash(const QString &stored, const QString &password);
    // True when a stored hash is not Argon2id with the current cost.
    static bool needsRehash(const QString &stored);

    // The stored hash: the file's text up to a NUL, trimmed; empty when the
    // file is missing or unreadable.
    QString hashedPasswordFromFile() const;

    // Makes sure a password is stored: without a usable password file a random
    // initial password is made, its hash stored in the password file and the
    // clear text in the initial-password file (both 0600). A password file
    // that is not a hash of a known form, or a damaged initial-password
    // file, is kept aside (relmowebserverloginfiles.h) and both are made
    // anew. True when a password is stored afterwards; `created` tells
    // whether one was made now; on false `error` says which file and why.
    bool ensurePasswordFile(bool *created = nullptr, QString *error = nullptr);

    // The API key: read from the file "apikey" in the password directory, made
    // there (32 random bytes as hex, mode 0600) when missing; a file that is
    // not hex text is kept aside and replaced. On false `error` says why.
    bool ensureApiKey(QString *error = nullptr);
    // The key of the device cookies: "device-key" in the password
    // directory, made and checked like the API key (a damaged one is kept
    // aside and replaced, which ends every cookie). On false `error` says why.
    bool ensureDeviceKey(QString *error = nullptr);
    // The login files, the password's first; on false `error` names the
    // one that could not be stored and why. Then (with `readKept`) the
    // kept sign-ins and counts are read, with their lines; a check of the
    // files before the service is built leaves that to the web server's.
    bool ensureLoginFiles(bool *created, QString *error, bool readKept = true);
    void setApiKey(const QString &key) { apiKey = key.toUtf8(); }
    // Compared through keyed hashes of both sides: the time taken does not
    // depend on the presented value.
    bool apiKeyMatches(const QByteArray &presented) const;

    void add(const QString &user, const QString &hash);
    // True when the user is registered and the password matches its hash. A
    // match is remembered for a short time (keyed by a keyed hash of user,
    // password and stored hash, never the password), so that a client that
    // sends its credentials with every request pays the slow hash once.
    bool verify(const QString &user, const QString &password);
    // True when verify would take the password without the slow hash.
    bool remembered(const QString &user, const QString &password) const;
    // Whether a request head (request line and headers with their empty
    // line) carries a valid device cookie (Proven) or the API key
    // (ProvenByKey): a credential that proves itself without the slow hash;
    // else Unknown. No password is compared, nothing counted or changed.
    RelmoHttpServer::Standing proofOf(const QByteArray &head) const;

    // Gives the request checks the operations of the REST API, to tell which
    // requests carry a JSON body and which is the upload.
    void setRouter(const OpenAPI::OAIApiRouter *router) { m_router = router; }

    // True lets the request go on; false means it has been answered, or
    // waits for its password check: 400 for a repeated Authorization,
    // X-API-KEY, Origin, Host or Content-Type header or for credentials with
    // control characters, 403 or 415 for a cross-site write, 429 with
    // Retry-After while the client is locked out after failed logins or
    // beyond the check queue's bounds, 401, or 403 for an API request
    // signed in with the initial password. A request whose password check
    // passes later goes on through the continuation.
    bool process(QHttpSocket *socket, const QString &path);
    // Where a request goes on after its password check has passed (the rest
    // of the handler tree).
    void setContinuation(std::function<void(QHttpSocket *, const QString &)> next) { m_continue = std::move(next); }

    // True while the address signed in with the password within
    // kTrustedLifetimeMs: it may use the server's reserved connections (the
    // API key proves its request, not its address).
    bool trustedAddress(const QHostAddress &address) const;
    // Trusted, else failing (past the back-off's free failures), else unknown.
    RelmoHttpServer::Standing standing(const QHostAddress &address);
    // The file that keeps the addresses signed in within the last day
    // across a restart (addresses and times only, mode 0600, at most the
    // login queue's bound of entries); read by ensureLoginFiles.
    QString signedInFilePath() const;
    // Stores the signed-in addresses now (tests; else a second after a new one).
    void saveSignedIn();
    // The file that keeps the account's failed checks of the hour, the
    // addresses with failures and the cookies with failures across a
    // restart (relmowebserverauthstate.h); read by ensureLoginFiles.
    QString loginStateFilePath() const;
    // Stores them, coalesced: the text is made on this thread at most every
    // kLoginStateStoreEveryMs (`atOnce`: as soon as that allows, else within
    // a second) and written durably by a writer thread of its own, and only
    // when it differs from what the file holds. A check whose candidate
    // counts (of the budget or of a cookie) runs only once a store that
    // holds it as failed is on disk, so a crash gives a guesser nothing;
    // the checks waiting together share one write.
    void storeLoginState(bool atOnce = true);
    static constexpr qint64 kLoginStateStoreEveryMs = 250;
    // While the counts cannot be stored, a store is tried again this often,
    // and sign-ins from devices that have not signed in before are refused
    // (503, kCountsNotStoredMessage): a restart would give their candidates
    // back. A browser that signed in before and the API key still get in.
    static constexpr qint64 kLoginStateRetryMs = 5000;
    static const char kCountsNotStoredMessage[];
    struct StoreFailure {
        bool failing = false;
        QString errorText;  // the errno's text and the failed step
        qint64 sinceMs = 0;  // wall clock, when storing began to fail
    };
    // Whether the login's counts cannot be stored now, and why.
    StoreFailure loginStateFailure() const { return m_stateFailure; }
    // Tests and benchmarks: writes the counts in place of the durable write
    // (same arguments; the errno, 0 when written, the failed step in `step`),
    // on the writer thread.
    using StateFileWriter = std::function<int(const QString &path, const QByteArray &bytes, QString &step)>;
    void setLoginStateWriter(StateFileWriter writer);
    // Tests: blocks until the stores asked for so far are on disk (or failed).
    void waitForStores();
    const RelmoLoginQueue &loginQueue() const { return m_queue; }
    // Checks waiting for the slow hash, and whether one runs now.
    int queuedChecks() const { return m_queue.size(); }
    bool checkRunning() const { return m_running != 0; }

    // While the initial password is in force, a browser signed in with it may
    // load the user interface and change the password, and nothing else.
    bool initialPasswordInForce() const { return initialInForce; }

    // A new hash that cannot be written leaves the old password in force;
    // `writeError` (when given) gets the errno, 0 for every other outcome.
    // Runs the slow hashes on the calling thread; the REST operation uses
    // changePassword.
    bool updatePassword(const QString &user, const QString &currentPassword, const QString &newPassword,
                        QString &message, int *writeError = nullptr);
    // The same with the slow hashes and the write on the login worker:
    // `done` runs on this object's thread once the new hash is stored (or
    // the change refused), unless `context` is gone by then. `refusal` is
    // 409 while another change is in progress, 429 while `client` is locked
    // out after failed logins (then `retryAfterS` is the wait), else 0. The
    // current password is a login of `client`, whatever credential carried
    // the request: a wrong one counts as its failed login (the back-off, a
    // warning with the address), a right one clears its failures. Once the
    // change is stored, the replaced password is answered as changed for
    // kReplacedPasswordLifetimeMs (see process).
    using PasswordChangeDone =
        std::function<void(bool ok, const QString &message, int writeError, int refusal, int retryAfterS)>;
    // `socket` (when given) is the change's own request: its reply gets the
    // cookie of a new device id, so that a copy of the cookie it carried
    // (taken before the change) cannot spend the changer's; for the replaced
    // password's minute that device's windows that still send the replaced
    // password are told it changed. With a valid cookie
    // the current password counts against the cookie, else against the
    // account's budget, which refuses it (429) once spent.
    void changePassword(const QString &user, const QString &currentPassword, const QString &newPassword,
                        const QHostAddress &client, QObject *context, PasswordChangeDone done,
                        QHttpSocket *socket = nullptr);
    // How long after a change a login with the replaced password is answered
    // 401 with kPasswordChangedMessage. It is told only where a wrong
    // password is told (past the gate, after the check), where every wrong
    // candidate is counted; the answer itself is not.
    static constexpr qint64 kReplacedPasswordLifetimeMs = 60 * 1000;
    static const char kPasswordChangedMessage[];
    // The client address of a request (IPv4-mapped IPv6 as IPv4).
    static QHostAddress clientAddress(QHttpSocket *socket);
    // Tests: runs on the login worker before each of its jobs (a check or a
    // password change), to hold the worker busy.
    void setWorkerGate(std::function<void()> gate) { m_workerGate = std::move(gate); }
    // Tests: writes the new password file in place of RelmoLoginFiles::write
    // (same arguments and result: the errno, 0 when written), on the worker.
    using PasswordFileWriter =
        std::function<int(const QString &dir, const QByteArray &bytes, QString *why, QString *step)>;
    void setPasswordFileWriter(PasswordFileWriter writer) { m_passwordWriter = std::move(writer); }

    // Equal length and bytes, in time that does not depend on where they differ.
    static bool constantTimeEquals(const QByteArray &a, const QByteArray &b);
    // Writes bytes to a file through a private temporary file in the same
    // folder (mode 0600) that replaces the file whole; the file and the folder
    // are synced before it returns true.
    static bool writeFileAtomically(const QString &path, const QByteArray &bytes);

    // The failed-login back-off, and the clock it runs on (milliseconds of a
    // monotonic clock; tests replace it).
    RelmoLoginBackoff &backoff() { return m_backoff; }
    // The wall clock of the device cookies moves with it.
    void setClock(std::function<qint64()> clock);
    // Tests: steps the wall clock of setClock without the monotonic one.
    void stepWallClock(qint64 ms) { m_wallStepMs += ms; }
    // The account's budget refuses a sign-in from a device not signed in
    // before for `waitMs`: what it is told.
    static QString budgetMessage(qint64 waitMs);
    // The same when only the fifth of `address`'s /24 (IPv6 /48) is spent:
    // the network is named, not the account.
    static QString prefixBudgetMessage(const QHostAddress &address, qint64 waitMs);
    // What a password change's answer adds once the new password is stored:
    // the changer is a new device, the others stay devices, how to end them.
    static const char kPasswordChangeDevicesNote[];
    // The failed checks of the account from clients without a device cookie.
    RelmoLoginBudget &budget() { return m_budget; }
    // Failures counted against the device cookie `value` (the cookie's text).
    int deviceFailures(const QByteArray &value) const;
    // Verified passwords remembered now.
    int verifiedEntries() const { return m_verified.size(); }

private:
    // One password check waiting for or running on the worker.
    struct Check {
        QPointer<QHttpSocket> socket;
        QString path;         // as the login rules see it (with its leading "/")
        QString handlerPath;  // as the handler tree passed it on
        QString user;
        QString password;
        QString hash;  // the user's stored hash; empty for an unknown user
        QByteArray client;
        QHostAddress address;
        QByteArray tag;  // keyed hash of user, password and stored hash
        QByteArray prefix;  // RelmoLoginQueue::prefixKey of the address
        QByteArray device;  // id of a valid device cookie it carried; empty: none
        bool budgeted = false;  // holds a place of the account's budget
        quint64 stateChange = 0;  // the store that holds it as failed
    };
    struct PasswordChangeInput {
        QString dir;
        QString storedHash;
        QString currentPassword;
        QString newPassword;
        bool currentRemembered = false;
        PasswordFileWriter writer;
    };
    struct PasswordChange {
        bool ok = false;
        bool currentVerified = false;  // the current password was right
        bool currentWrong = false;     // the current password was checked and wrong
        QString message;
        int writeError = 0;
        QString newHash;
    };
    bool preparePasswordChange(const QString &user, const QString &currentPassword, const QString &newPassword,
                               PasswordChangeInput *in, QString &message) const;
    // The slow part of a password change, on any thread.
    static PasswordChange storeNewPassword(const PasswordChangeInput &in);
    void takePasswordChange(const QString &user, const PasswordChange &change);
    // On the worker: the stored hash in the current form, written into the
    // file; empty when none is needed or it could not be stored.
    static QString rehashStored(const QString &dir, const QString &fileName, const QString &stored,
                                const QString &password);
    void takeRehashed(const QString &user, const QString &password, const QString &stored, const QString &hash);

    void queueCheck(Check check);
    // Takes a check out of m_checks and of its device's waiting candidates.
    Check takeCheck(quint64 id);
    void leaveDeviceWaiting(const QByteArray &id, const QByteArray &tag);
    // The same candidate that failed for the same address (or cookie)
    // within kJustFailedMs is wrong again without a hash or a count: sent at
    // once, identical credentials count once, whatever the path.
    static constexpr qint64 kJustFailedMs = kCheckWaitMs;
    static constexpr int kJustFailedEntries = 1024;
    QByteArray failedKey(const Check &check) const;
    bool justFailed(const Check &check) const;
    void noteFailed(const Check &check, qint64 now);
    QHash<QByteArray, qint64> m_justFailed;  // keyed hash of who and candidate -> until
    // Candidates of each device cookie waiting for the slow check: tag -> count.
    QHash<QByteArray, QHash<QByteArray, int>> m_deviceWaiting;
    void runNextCheck();
    void checkDone(quint64 id, bool matches, const QString &rehashed = QString());
    // The initial-password rule for a request that signed in with the
    // password: true lets it on, false has answered 403.
    bool passSignedIn(QHttpSocket *socket, const QString &path);
    void trust(const QByteArray &client, qint64 nowMs);
    void loadSignedIn();
    void loadLoginState();
    struct StateBox;
    std::shared_ptr<StateBox> m_stateBox;
    QTimer *m_stateSave = nullptr;
    // Changes of the counts so far, and how many of them the last text made holds.
    quint64 m_stateChanges = 0;
    quint64 m_stateRendered = 0;
    QElapsedTimer m_stateLastRender;  // real time: a bound on the disk's writes
    // Asks for a text within `delayMs` (no later than an earlier ask).
    void scheduleLoginState(qint64 delayMs);
    // Makes the text of the counts now and hands it to the writer.
    void renderLoginState();
    void loginStateStored(bool ok, const QString &why);
    // On the login worker: waits until the store holding change `change`
    // has ended; true when it is on disk.
    static bool waitStored(const std::shared_ptr<StateBox> &box, quint64 change);
    StoreFailure m_stateFailure;
    QThreadPool m_stateWriter;  // one thread: the login-state file's writes
    static constexpr qint64 kSignedInSaveEveryMs = 60 * 60 * 1000;
    QHash<QByteArray, qint64> m_signedInSaved;  // client -> when its sign-in was last stored
    QTimer *m_signedInSave = nullptr;

    // A keyed hash (m_tagKey) of the parts, each with its length.
    QByteArray keyedDigest(std::initializer_list<QByteArray> parts) const { return keyedDigest(m_tagKey, parts); }
    static QByteArray keyedDigest(const QByteArray &key, std::initializer_list<QByteArray> parts);
    QByteArray credentialTag(const QString &user, const QString &password, const QString &hash) const;
    bool rememberedTag(const QByteArray &tag) const;
    // A device cookie of a request, or nothing valid (id empty).
    struct Device {
        QByteArray id;
        qint64 issuedWallMs = -1;
        bool earlierForm = false;  // given before a change of the password ended no cookie
        bool valid() const { return !id.isEmpty(); }
    };
    // The stored hashes, bound into the cookies of the earlier form.
    QByteArray passwordGeneration() const;
    QByteArray deviceCookieValue(const QByteArray &id, qint64 issuedWallMs, bool earlierForm = false) const;
    // Whether a cookie given at `issuedWallMs` is within its lifetime at
    // the wall-clock time `wall`, the clock's steps seen while running
    // taken out.
    bool deviceAgeValid(qint64 issuedWallMs, qint64 wall) const;
    static constexpr qint64 kClockStepMs = 60 * 1000;
    static constexpr int kClockSteps = 8;
    struct ClockStep {
        qint64 fromWallMs;  // the wall clock just before the step
        qint64 byMs;
    };
    mutable std::vector<ClockStep> m_clockSteps;
    mutable qint64 m_wallOffset = 0;  // wall clock minus the monotonic one, last seen
    mutable bool m_wallOffsetKnown = false;
    qint64 m_wallStepMs = 0;  // tests: the wall clock's steps under setClock
    // The device id a change gave its browser -> keyed hash of the password
    // the change replaced, told as changed to that device's windows for the
    // replaced password's minute (also when a later change replaced another).
    struct Changer {
        QByteArray replacedTag;
        qint64 untilMs = 0;
    };
    QHash<QByteArray, Changer> m_changers;
    static constexpr int kChangers = 16;
    // The request's device cookie when it is ours, of the stored password,
    // within its lifetime and not past kDeviceFailures.
    Device deviceOf(const QHttpHeaderMap &headers) const;
    // Gives the request's reply a device cookie: the same device renewed
    // once it is kDeviceRenewAfterMs old, a new device when it had none.
    // The id given (empty when none was).
    QByteArray offerDevice(QHttpSocket *socket, const Device &device) const;
    void deviceFailed(const QByteArray &id, const QHostAddress &address, const char *what);
    // What the remembered passwords say of a tag: it is right, it is
    // wrong (a password is remembered and this is not it), or unknown
    // (nothing remembered).
    RelmoLoginGate::Remembered rememberedVerdict(const QByteArray &tag) const;
    // A password found wrong (by the check or by the remembered one): counted
    // against the device or the address and the account, and answered 401,
    // with kPasswordChangedMessage when it is the replaced password.
    void wrongPassword(QHttpSocket *socket, const Check &check);
    // The credentials of `check` are the password a change replaced within
    // its minute.
    bool replacedPassword(const Check &check) const;
    // 401 "changed" or the plain 401 of a wrong login.
    void refuseWrong(QHttpSocket *socket, bool replaced);
    // The request passes with the password: proven, its address signed in,
    // its device cookie given or renewed.
    bool passPassword(QHttpSocket *socket, const QString &path, const QByteArray &client, const Device &device);
    qint64 wallMs() const;
    void rememberVerified(const QByteArray &tag, qint64 nowMs);
    void loginFailed(const QByteArray &client, const QHostAddress &address, const char *what, qint64 nowMs);
    qint64 nowMs() const;

    QString realm;
    QDir passwordDir;
    QString passwordFileName;
    QMap<QString, QString> users;
    QByteArray apiKey;
    bool initialInForce = false;

    const OpenAPI::OAIApiRouter *m_router = nullptr;
    RelmoLoginBackoff m_backoff;
    QElapsedTimer m_monotonic;
    std::function<qint64()> m_clock;
    std::function<qint64()> m_wallClock;
    QByteArray m_tagKey;                  // random per process, for credentialTag and apiKeyMatches
    QByteArray m_deviceKey;               // of the device cookies: "device-key", else random per process
    struct DeviceFailures {
        int failures = 0;
        qint64 endsWallMs = 0;  // when the cookie ends at the latest
    };
    QHash<QByteArray, DeviceFailures> m_deviceFailures;  // device id -> its failures
    RelmoLoginBudget m_budget;
    QHash<QByteArray, qint64> m_verified;  // tag -> expiry
    QHash<QByteArray, qint64> m_trusted;   // client -> expiry
    // The password replaced by the last change, as a keyed hash (never the
    // text), and until when it is answered as changed.
    QByteArray m_replacedTag;
    qint64 m_replacedUntilMs = 0;
    std::function<void(QHttpSocket *, const QString &)> m_continue;
    RelmoLoginQueue m_queue{RelmoLoginQueue::Limits{kQueuedChecksPerClient, kQueuedChecks,
                                                    kNewClientsPerPrefixPerSecond, 24LL * 3600 * 1000, 4096}};
    QTimer *m_waitTimer = nullptr;         // answers checks that waited too long
    // Past the back-off's free failures: the client's checks wait last.
    bool failing(const QByteArray &client) const;
    // Signed in within kTrustedLifetimeMs (trustedAddress by the client's key).
    bool trusted(const QByteArray &client) const;
    void expireWaiting();
    // Answers a check that is not run: 429 busy, or 401 when it carries the
    // credentials that have just failed.
    void refuseUnchecked(const Check &check, bool knownWrong);
    // Answers a check of a never-seen device whose count could not be stored (503).
    void refuseCountsNotStored(const Check &check);
    QHash<quint64, Check> m_checks;        // waiting and running, by id
    quint64 m_nextCheck = 0;
    quint64 m_running = 0;                 // id of the running check; 0: none
    bool m_passwordChanging = false;
    std::function<void()> m_workerGate;
    PasswordFileWriter m_passwordWriter;
    QThreadPool m_worker;                  // one thread for the slow hash
};
