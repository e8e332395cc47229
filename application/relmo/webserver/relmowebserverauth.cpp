#include "relmowebserverauth.h"

#include "relmofilehandler.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QDeadlineTimer>
#include <QWaitCondition>
#include <QSet>
#include <QFutureWatcher>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QtEndian>
#include <QtConcurrent/QtConcurrentRun>

#include <sodium.h>

#include <optional>
#include <system_error>

#include "OAIApiRouter.h"
#include "relmohttpserver.h"
#include "relmowebserverauthgate.h"
#include "relmowebserverauthrequest.h"
#include "relmowebserverauthstate.h"
#include "relmorequestcheck.h"

#include <QHttpEngine/QHttpParser>
#include "configjson.h"
#include "relmowebserverloginfiles.h"

Q_LOGGING_CATEGORY(lcRelmoLogin, "relmo.login")

namespace {

const QString kInitialPasswordFile = QStringLiteral("initial-password");
const QString kApiKeyFile = QStringLiteral("apikey");
// The addresses that signed in within a day, kept across a restart.
const QString kSignedInFile = QStringLiteral("signed-in");
// The login's failures of the last hour, kept across a restart.
const QString kLoginStateFile = QStringLiteral("login-state");
constexpr qint64 kSignedInFileMaxBytes = 512 * 1024;
// More than a password hash ever holds.
constexpr qint64 kLoginFileMaxBytes = 64 * 1024;

// Salted Argon2id rather than an unsalted double SHA3-512: a fast unsalted
// hash taken with a stolen password file falls to an offline search.
// Argon2id cost of a stored password: two passes over 19 MiB, one lane. A
// login that needs the hash takes a few tens of milliseconds of the login
// worker; the back-off keeps a guesser to a few of them.
constexpr unsigned long long kHashOps = 2;
constexpr size_t kHashMemory = 19u * 1024u * 1024u;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray readTrimmed(const QString &path, bool *ok)
{
    // Never blocks in the open (a FIFO in the file's place): read only
    // when it is a regular file.
    const int fd = RelmoLoginFiles::openRegularFile(path);
    *ok = fd >= 0;
    if (!*ok)
        return QByteArray();
    QByteArray bytes = RelmoLoginFiles::readAndClose(fd, kLoginFileMaxBytes);
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes.trimmed();
}

bool isArgon2(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

// What an unknown user's password is checked against, so that a wrong user
// name costs as much as a wrong password: the hash of a random password
// nobody knows, made once, on the worker, at the first use.
const QString &dummyHash()
{
    static const QString hash = [] {
        QByteArray random(24, '\0');
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        return RelmoWebServerAuth::hashPassword(QString::fromLatin1(random.toBase64()));
    }();
    return hash;
}

void answer(QHttpSocket *socket, int status, const QByteArray &reason, const QByteArray &message,
            const QList<QPair<QByteArray, QByteArray>> &extraHeaders = {},
            std::optional<RelmoFileHandler::SignInPage> page = std::nullopt)
{
    // A person at a browser reads a page; programs get the JSON message.
    if ((status == 401 || status == 429) && RelmoFileHandler::wantsPage(socket)) {
        if (page)
            RelmoFileHandler::writeSignInPage(socket, status, reason, QString::fromUtf8(message), extraHeaders, *page);
        else
            RelmoFileHandler::writeSignInPage(socket, status, reason, QString::fromUtf8(message), extraHeaders);
        return;
    }
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("message"), QString::fromUtf8(message)}}).toJson(QJsonDocument::Compact);
    socket->setStatusCode(status, reason);
    for (const auto &header : extraHeaders)
        socket->setHeader(header.first, header.second);
    socket->setHeader("Content-Type", "application/json");
    socket->setHeader("Content-Length", QByteArray::number(body.size()));
    socket->writeHeaders();
    socket->write(body);
    socket->close();
}

// A refused login: the browser's own page for a person, the plain 401 for programs.
void refuseLogin(QHttpSocket *socket)
{
    if (RelmoFileHandler::wantsPage(socket))
        RelmoFileHandler::writeSignInPage(socket, 401, "UNAUTHORIZED", QString());
    else
        socket->writeError(401, "UNAUTHORIZED");
}

}  // namespace

const QByteArray RelmoWebServerAuth::kDeviceCookie = "relmo-device";

const char RelmoWebServerAuth::kCountsNotStoredMessage[] =
    "The service cannot store its login counts now, so it refuses sign-ins from devices that have not signed in "
    "before until it can. A browser that signed in before still gets in, and so does the API key from the host.";

const char RelmoWebServerAuth::kPasswordChangedMessage[] =
    "The password was changed; sign in with the new password.";

const char RelmoWebServerAuth::kPasswordChangeDevicesNote[] =
    "The browser that made this change now signs in as a new device. Browsers that signed in before (and copies "
    "of their cookies) stay devices of this unit and sign in with the new password; to end them all, stop the "
    "service, remove device-key from the configuration folder and start it again. While the account's budget of "
    "failed sign-ins is spent, that refuses every browser for the rest of the hour, and only the API key gets in.";

QHostAddress RelmoWebServerAuth::clientAddress(QHttpSocket *socket)
{
    if (!socket)
        return QHostAddress();
    // The HTTP socket owns the TCP socket it reads from (through its private part).
    const auto *tcp = socket->findChild<QTcpSocket *>();
    if (!tcp)
        return QHostAddress();
    // A dual-stack server sees IPv4 clients as IPv4-mapped IPv6 addresses.
    bool isV4 = false;
    const quint32 v4 = tcp->peerAddress().toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : tcp->peerAddress();
}

namespace {

RelmoRequestGuard::BodyKind bodyKind(const OpenAPI::OAIApiRouter *router, const QByteArray &method,
                                     const QString &path)
{
    if (!router || !path.startsWith(QLatin1String("/v2")))
        return RelmoRequestGuard::BodyKind::None;
    QStringList params;
    const OpenAPI::OAIApiOperation *op = router->match(method, path, &params);
    if (!op || !op->body || !*op->body)
        return RelmoRequestGuard::BodyKind::None;
    if (qstrcmp(op->body, "upload") == 0)
        return RelmoRequestGuard::BodyKind::Upload;
    return RelmoRequestGuard::BodyKind::Json;
}

}  // namespace

RelmoWebServerAuth::RelmoWebServerAuth(const QString &r, QObject *parent) : QObject(parent), realm(r)
{
    m_monotonic.start();
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
    m_stateWriter.setMaxThreadCount(1);
    m_stateLastRender.start();
    m_stateBox = std::make_shared<StateBox>();
    // Until ensureDeviceKey reads the stored one, the device key is random
    // too (its cookies then end with the process).
    for (QByteArray *key : {&m_tagKey, &m_deviceKey}) {
        key->resize(crypto_generichash_KEYBYTES);
        if (sodiumReady())
            randombytes_buf(key->data(), size_t(key->size()));
        else
            QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key->data()), key->size() / 4);
    }
}

RelmoWebServerAuth::~RelmoWebServerAuth()
{
    // Sign-ins not stored yet are stored now.
    if (m_signedInSave && m_signedInSave->isActive())
        saveSignedIn();
    // Counts not stored yet are stored now (a check waiting for them
    // on the worker goes on once they are).
    if (m_stateChanges != m_stateRendered)
        renderLoginState();
    // A running check finishes first; its result is dropped.
    m_worker.waitForDone();
    m_stateWriter.waitForDone();
}

QString RelmoWebServerAuth::signedInFilePath() const
{
    return passwordDir.filePath(kSignedInFile);
}

namespace {

// A file the login keeps across a restart, opened to be read back: never
// through a link and never blocking in the open (a FIFO named so would hold
// the start for ever); anything but a regular file is left out with a line
// (`what` is in it), and the next store replaces it. -1: nothing to read.
int openKept(const QString &path, const char *what)
{
    const int fd = RelmoLoginFiles::openRegularFile(path);
    if (fd == -1)
        qCWarning(lcRelmoLogin).noquote() << what << "in" << path << "were not read";
    return fd < 0 ? -1 : fd;
}

}  // namespace

void RelmoWebServerAuth::loadSignedIn()
{
    const QString path = signedInFilePath();
    const int fd = openKept(path, "the signed-in addresses");
    if (fd < 0)
        return;
    const int leftOut =
        m_queue.loadSignedIn(RelmoLoginFiles::readAndClose(fd, kSignedInFileMaxBytes).left(int(kSignedInFileMaxBytes)),
                             nowMs(), QDateTime::currentMSecsSinceEpoch());
    if (leftOut > 0)
        qCWarning(lcRelmoLogin).noquote()
            << "the signed-in addresses in" << path << QStringLiteral("had %1 line(s) left out").arg(leftOut)
            << "(not an address and a time of the last day)";
}

void RelmoWebServerAuth::saveSignedIn()
{
    if (m_signedInSave)
        m_signedInSave->stop();
    if (passwordFileName.isEmpty() || !passwordDir.exists())
        return;
    const QString path = signedInFilePath();
    const QByteArray text = m_queue.signedInText(nowMs(), QDateTime::currentMSecsSinceEpoch());
    // On the login worker: the event loop never waits for the disk.
    QtConcurrent::run(&m_worker, [path, text] {
        if (!writeFileAtomically(path, text))
            qCWarning(lcRelmoLogin).noquote() << "the signed-in addresses could not be stored in" << path
                                              << "(they are kept until the service stops)";
    });
}

struct RelmoWebServerAuth::StateBox {
    QMutex lock;
    QWaitCondition ended;  // a store has ended
    QByteArray text;       // the newest text to store
    quint64 change = 0;    // the changes it holds
    bool queued = false;   // a store job waits on the writer and will take `text`
    QByteArray onDisk;     // what the file holds, as far as known
    bool onDiskKnown = false;
    quint64 endedChange = 0;    // the newest change whose store has ended
    quint64 storedChange = 0;   // the newest change on disk
    StateFileWriter writer;
};

QString RelmoWebServerAuth::loginStateFilePath() const
{
    return passwordDir.filePath(kLoginStateFile);
}

namespace {

RelmoLoginState::Limits stateLimits(const RelmoLoginBackoff::Policy &backoff, const RelmoLoginBudget::Policy &budget)
{
    RelmoLoginState::Limits limits;
    limits.failures = 2 * budget.perHour;
    limits.addresses = backoff.maxClients;
    limits.devices = RelmoWebServerAuth::kDeviceEntries;
    limits.budgetWindowMs = budget.windowMs;
    limits.forgetMs = backoff.forgetMs;
    limits.maxLockMs = backoff.maxLockMs;
    limits.deviceLifetimeMs = RelmoWebServerAuth::kDeviceLifetimeMs;
    limits.deviceFailures = RelmoWebServerAuth::kDeviceFailures;
    return limits;
}

}  // namespace

void RelmoWebServerAuth::loadLoginState()
{
    const QString path = loginStateFilePath();
    const int fd = openKept(path, "the login's counts");
    if (fd < 0)
        return;
    const qint64 now = nowMs();
    const qint64 wall = wallMs();
    int leftOut = 0;
    RelmoLoginState::Reading reading;
    const RelmoLoginState state =
        RelmoLoginState::parse(RelmoLoginFiles::readAndClose(fd, RelmoLoginState::kMaxBytes),
                               RelmoLoginState::machineClock(wall), stateLimits(m_backoff.policy(), m_budget.policy()),
                               &leftOut, &reading);
    for (const RelmoLoginState::Failure &f : state.budget)
        m_budget.restore(now - (wall - f.atWallMs), f.prefix);
    for (const RelmoLoginState::Address &a : state.addresses)
        m_backoff.restore({a.client, a.failures, now - (wall - a.lastFailureWallMs),
                           now - (wall - a.lockedUntilWallMs), a.noFreeFailures});
    for (const RelmoLoginState::Device &d : state.devices) {
        if (m_deviceFailures.size() >= kDeviceEntries)
            break;
        DeviceFailures &entry = m_deviceFailures[d.id];
        entry.failures = qMax(entry.failures, d.failures);
        entry.endsWallMs = qMax(entry.endsWallMs, d.endsWallMs);
    }
    // The service always writes its "stored" line: an empty file is one
    // cut short or made by someone else (or by an earlier version with
    // nothing to keep), and the budget starts from nothing.
    if (reading.empty)
        qCWarning(lcRelmoLogin).noquote() << "the login's counts in" << path
                                          << "were empty: the account's budget, the addresses' failures and the "
                                             "cookies' failures start from nothing (the service never writes it "
                                             "empty; a file cut short or replaced?)";
    if (reading.shiftMs > RelmoLoginState::Limits().skewMs || reading.shiftMs < -RelmoLoginState::Limits().skewMs)
        qCInfo(lcRelmoLogin).noquote() << "the login's counts in" << path
                                       << QStringLiteral("were stored %1 s off the clock now; each keeps its age")
                                              .arg(reading.shiftMs / 1000);
    if (leftOut > 0)
        qCWarning(lcRelmoLogin).noquote() << "the login's counts in" << path
                                          << QStringLiteral("had %1 line(s) left out").arg(leftOut)
                                          << "(not an entry of the login's last hour)";
}

void RelmoWebServerAuth::setLoginStateWriter(StateFileWriter writer)
{
    QMutexLocker locked(&m_stateBox->lock);
    m_stateBox->writer = std::move(writer);
}

void RelmoWebServerAuth::storeLoginState(bool atOnce)
{
    if (passwordFileName.isEmpty() || !passwordDir.exists())
        return;
    ++m_stateChanges;
    scheduleLoginState(atOnce ? kLoginStateStoreEveryMs - m_stateLastRender.elapsed() : 1000);
}

void RelmoWebServerAuth::scheduleLoginState(qint64 delayMs)
{
    if (delayMs <= 0) {
        renderLoginState();
        return;
    }
    if (!m_stateSave) {
        m_stateSave = new QTimer(this);
        m_stateSave->setSingleShot(true);
        connect(m_stateSave, &QTimer::timeout, this, [this] {
            if (m_stateChanges != m_stateRendered || m_stateFailure.failing)
                renderLoginState();
        });
    }
    if (m_stateSave->isActive() && m_stateSave->remainingTime() <= delayMs)
        return;
    m_stateSave->start(int(qMin<qint64>(delayMs, kLoginStateRetryMs)));
}

void RelmoWebServerAuth::waitForStores()
{
    if (m_stateChanges != m_stateRendered)
        renderLoginState();
    m_stateWriter.waitForDone();
}

bool RelmoWebServerAuth::waitStored(const std::shared_ptr<StateBox> &box, quint64 change)
{
    QMutexLocker locked(&box->lock);
    // Bounded: a writer that never ends leaves the candidate unstored.
    QDeadlineTimer deadline(30000);
    while (box->endedChange < change)
        if (!box->ended.wait(&box->lock, deadline))
            break;
    return box->storedChange >= change;
}

void RelmoWebServerAuth::renderLoginState()
{
    if (m_stateSave)
        m_stateSave->stop();
    m_stateLastRender.restart();
    m_stateRendered = m_stateChanges;
    if (passwordFileName.isEmpty() || !passwordDir.exists()) {
        // No folder to store into (a login without files): the counts live
        // in memory as before, and nobody waits for a store in vain.
        QMutexLocker locked(&m_stateBox->lock);
        m_stateBox->endedChange = m_stateRendered;
        m_stateBox->storedChange = m_stateRendered;
        m_stateBox->ended.wakeAll();
        return;
    }
    const qint64 now = nowMs();
    const qint64 wall = wallMs();
    RelmoLoginState state;
    state.stored = RelmoLoginState::machineClock(wall);
    for (const auto &f : m_budget.saved(now, true))
        state.budget.append({wall - (now - f.first), f.second});
    for (const RelmoLoginBackoff::Saved &a : m_backoff.saved(now))
        state.addresses.append({a.client, a.failures, wall - (now - a.lastFailureMs), wall - (now - a.lockedUntilMs),
                                a.noFreeFailures});
    // A cookie's waiting candidates count as failed: a restart while they
    // wait gives it no new ones.
    QSet<QByteArray> ids;
    for (auto it = m_deviceFailures.constBegin(); it != m_deviceFailures.constEnd(); ++it)
        ids.insert(it.key());
    for (auto it = m_deviceWaiting.constBegin(); it != m_deviceWaiting.constEnd(); ++it)
        ids.insert(it.key());
    for (const QByteArray &id : ids) {
        const DeviceFailures f = m_deviceFailures.value(id);
        const int failures = qMin(kDeviceFailures, f.failures + m_deviceWaiting.value(id).size());
        if (failures > 0)
            state.devices.append({id, failures, f.endsWallMs > wall ? f.endsWallMs : wall + kDeviceLifetimeMs});
    }
    const std::shared_ptr<StateBox> box = m_stateBox;
    QMutexLocker locked(&box->lock);
    box->text = state.text();
    box->change = m_stateRendered;
    if (box->queued)
        return;  // the store waiting on the writer takes the newest text
    box->queued = true;
    const QString path = loginStateFilePath();
    // On a writer thread of its own: the event loop never waits for the
    // disk, nor the checks for one another's stores.
    QThreadPool *pool = &m_stateWriter;
    pool->start([box, path, this] {
        QByteArray text;
        quint64 change = 0;
        StateFileWriter writer;
        bool same = false;
        {
            QMutexLocker taken(&box->lock);
            text = box->text;
            change = box->change;
            box->queued = false;
            writer = box->writer;
            // The state moved without changing what the file holds (the
            // stamp line aside): nothing to write.
            same = box->onDiskKnown && box->onDisk == text.mid(text.indexOf('\n'));
        }
        int error = 0;
        QString step;
        if (!same)
            error = writer ? writer(path, text, step) : zuk::ConfigJson::writeFileDurably(path, text, step, 0600);
        {
            QMutexLocker taken(&box->lock);
            if (error == 0) {
                box->onDisk = text.mid(text.indexOf('\n'));
                box->onDiskKnown = true;
                box->storedChange = qMax(box->storedChange, change);
            } else {
                box->onDiskKnown = false;
            }
            box->endedChange = qMax(box->endedChange, change);
            box->ended.wakeAll();
        }
        const QString why =
            error == 0 ? QString()
                       : QStringLiteral("%1 (%2)").arg(QString::fromStdString(std::generic_category().message(error)), step);
        // The object outlives this job (its destructor waits for the writer).
        QMetaObject::invokeMethod(this, [this, why, error] { loginStateStored(error == 0, why); },
                                  Qt::QueuedConnection);
    });
}

void RelmoWebServerAuth::loginStateStored(bool ok, const QString &why)
{
    const QString path = loginStateFilePath();
    if (!ok) {
        if (!m_stateFailure.failing || m_stateFailure.errorText != why)
            qCWarning(lcRelmoLogin).noquote()
                << "the login's counts could not be stored in" << path << "-" << why
                << "(sign-ins from devices that have not signed in before are refused until they can be)";
        if (!m_stateFailure.failing)
            m_stateFailure.sinceMs = QDateTime::currentMSecsSinceEpoch();
        m_stateFailure.failing = true;
        m_stateFailure.errorText = why;
        scheduleLoginState(kLoginStateRetryMs);
        return;
    }
    if (m_stateFailure.failing)
        qCInfo(lcRelmoLogin).noquote() << "the login's counts are stored in" << path << "again";
    m_stateFailure = StoreFailure();
}

void RelmoWebServerAuth::setFilePath(const QString &dir, const QString &fileName)
{
    passwordDir.setPath(dir);
    passwordFileName = fileName;
}

QString RelmoWebServerAuth::passwordFilePath() const
{
    return passwordDir.filePath(passwordFileName);
}

QString RelmoWebServerAuth::initialPasswordFilePath() const
{
    return passwordDir.filePath(kInitialPasswordFile);
}

QString RelmoWebServerAuth::hashPassword(const QString &password)
{
    if (!sodiumReady())
        return QString();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), quint64(utf8.size()), kHashOps, kHashMemory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(out);
}

QString RelmoWebServerAuth::legacyHashPassword(const QString &password)
{
    const QByteArray inner = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha3_512);
    return QString::fromLatin1(QCryptographicHash::hash(inner, QCryptographicHash::Sha3_512).toHex());
}

bool RelmoWebServerAuth::verifyHash(const QString &stored, const QString &password)
{
    if (stored.isEmpty())
        return false;
    const QByteArray utf8 = password.toUtf8();
    if (isArgon2(stored)) {
        const QByteArray text = stored.toLatin1();  // NUL-terminated
        return sodiumReady() && text.size() < int(crypto_pwhash_STRBYTES) &&
               crypto_pwhash_str_verify(text.constData(), utf8.constData(), quint64(utf8.size())) == 0;
    }
    // The earlier form: the stored text is compared exactly, whatever it holds.
    return constantTimeEquals(legacyHashPassword(password).toUtf8(), stored.toUtf8());
}

bool RelmoWebServerAuth::needsRehash(const QString &stored)
{
    if (!stored.startsWith(QLatin1String("$argon2id$")) || !sodiumReady())
        return true;
    const QByteArray text = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(text.constData(), kHashOps, kHashMemory) != 0;
}

QString RelmoWebServerAuth::hashedPasswordFromFile() const
{
    if (passwordFileName.isEmpty() || !passwordDir.exists())
        return QString();
    bool ok = false;
    return QString::fromUtf8(readTrimmed(passwordFilePath(), &ok));
}

bool RelmoWebServerAuth::constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    // The length is not secret (hashes and keys have a fixed length).
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

bool RelmoWebServerAuth::writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QString step;
    return zuk::ConfigJson::writeFileDurably(path, bytes, step, 0600) == 0;
}

bool RelmoWebServerAuth::ensurePasswordFile(bool *created, QString *error)
{
    using Kind = RelmoLoginFiles::Kind;
    using State = RelmoLoginFiles::State;
    if (created)
        *created = false;
    const RelmoLoginFiles files(passwordDir.path());
    files.removeLeftovers();
    const State password = files.check(Kind::Password);
    QByteArray initial;
    const State initialState = files.check(Kind::InitialPassword, &initial);
    if (password == State::Link || initialState == State::Link) {
        if (error)
            *error = files.linkRefusal(password == State::Link ? Kind::Password : Kind::InitialPassword);
        return false;
    }
    // The stored password is still the initial one (its file carries the
    // mark) whatever became of the initial password's file: the forced
    // first change holds until a change, never lifted by a damaged file.
    const bool markedInitial = password == State::Valid && files.passwordIsInitial();
    const auto sayHowToGetANewOne = [&] {
        qCCritical(lcRelmoLogin).noquote()
            << "error: the stored password of admin is still the initial one, and" << initialPasswordFilePath()
            << "no longer holds it: if nobody knows it, remove" << passwordFilePath()
            << "and restart the service for a new initial password in" << initialPasswordFilePath();
    };
    if (password == State::Valid && initialState == State::Damaged) {
        // A damaged file beside the stored password opens nothing, and
        // replacing the password too would lock out whoever knows it (the
        // operator's changed one, or an initial one read before). Whoever
        // still needs the initial password finds it aside; removing
        // "password" makes a new initial one at the next start. One that
        // cannot be moved stays (with its line): it is never announced.
        initialInForce = markedInitial;
        files.keepAside(Kind::InitialPassword, QStringLiteral("is not an initial password the service wrote"), nullptr,
                        QStringLiteral("(the stored password is kept)"));
        if (markedInitial)
            sayHowToGetANewOne();
        return true;
    }
    if (password == State::Valid) {
        // An initial password that was never changed is still in force.
        const bool matches = initialState == State::Valid &&
                             verifyHash(hashedPasswordFromFile(), QString::fromUtf8(initial));
        initialInForce = matches || markedInitial;
        // A stop between storing a changed password and removing the
        // initial one left it behind: it would be announced as the login.
        if (initialState == State::Valid && !matches)
            files.keepStaleAside(Kind::InitialPassword, QStringLiteral("does not match the stored password"), nullptr);
        if (markedInitial && !matches)
            sayHowToGetANewOne();
        return true;
    }
    // A password nobody can know (a damaged hash) locks the unit: it is
    // kept aside, with a damaged initial password, and both are made anew,
    // so that whoever can read this folder can open the unit again.
    if (password == State::Damaged &&
        !files.keepAside(Kind::Password, QStringLiteral("is not a password hash of a known form"), error))
        return false;
    if (initialState == State::Damaged &&
        !files.keepAside(Kind::InitialPassword, QStringLiteral("is not an initial password the service wrote"), error))
        return false;
    if (!files.makeFolder(error))
        return false;
    const int alphabetSize = int(sizeof(RelmoLoginFiles::kInitialPasswordAlphabet)) - 1;
    QString clear;
    for (int i = 0; i < RelmoLoginFiles::kInitialPasswordLength; ++i)
        clear.append(QLatin1Char(RelmoLoginFiles::kInitialPasswordAlphabet[QRandomGenerator::system()->bounded(alphabetSize)]));
    const QString hash = hashPassword(clear);
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("the password could not be hashed (libsodium)");
        return false;
    }
    if (files.write(Kind::InitialPassword, clear.toUtf8() + '\n', error) != 0)
        return false;
    if (files.write(Kind::Password, RelmoLoginFiles::initialPasswordFile(hash.toUtf8()), error) != 0) {
        QFile::remove(initialPasswordFilePath());
        return false;
    }
    initialInForce = true;
    if (created)
        *created = true;
    if (password == State::Damaged || initialState == State::Damaged)
        qCCritical(lcRelmoLogin).noquote() << "error: a new initial password for admin is in" << initialPasswordFilePath();
    return true;
}

bool RelmoWebServerAuth::ensureLoginFiles(bool *created, QString *error, bool readKept)
{
    QString why;
    // A link in a login file's place stops the start: see RelmoLoginFiles.
    if (!RelmoLoginFiles(passwordDir.path()).refuseLinks(&why)) {
        if (error)
            *error = why;
        return false;
    }
    if (!ensurePasswordFile(created, &why)) {
        if (error)
            *error = QStringLiteral("the password could not be stored: %1").arg(why);
        return false;
    }
    if (!ensureApiKey(&why)) {
        if (error)
            *error = QStringLiteral("the API key could not be stored: %1").arg(why);
        return false;
    }
    if (!ensureDeviceKey(&why)) {
        if (error)
            *error = QStringLiteral("the key of the device cookies could not be stored: %1").arg(why);
        return false;
    }
    // Read once per start: their lines are said once.
    if (readKept) {
        loadSignedIn();
        loadLoginState();
    }
    return true;
}

namespace {

// A key file of 32 random bytes as hex text (the API key, the device key):
// read, or made when missing; a damaged one is kept aside and replaced.
bool ensureKeyFile(const QString &dir, RelmoLoginFiles::Kind kind, const QString &ends, QByteArray *key,
                   QString *error)
{
    const RelmoLoginFiles files(dir);
    const RelmoLoginFiles::State state = files.check(kind, key);
    const QString what = RelmoLoginFiles::kindName(kind);
    if (state == RelmoLoginFiles::State::Link) {
        if (error)
            *error = files.linkRefusal(kind);
        return false;
    }
    if (state == RelmoLoginFiles::State::Damaged &&
        !files.keepAside(kind, QStringLiteral("is not %1 the service wrote").arg(what), error))
        return false;
    if (state != RelmoLoginFiles::State::Valid) {
        QByteArray random(32, '\0');
        do
            QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        while (random.count('\0') == random.size());
        *key = random.toHex();
        if (files.write(kind, *key + '\n', error) != 0)
            return false;
        if (state == RelmoLoginFiles::State::Damaged)
            qCCritical(lcRelmoLogin).noquote() << "error: a new" << what.mid(what.indexOf(' ') + 1) << "is in"
                                               << files.path(kind) << "-" << ends;
        else
            qCWarning(lcRelmoLogin).noquote() << "the login file" << files.path(kind) << "was missing: a new"
                                              << what.mid(what.indexOf(' ') + 1) << "is in it -" << ends;
    }
    return true;
}

}  // namespace

bool RelmoWebServerAuth::ensureApiKey(QString *error)
{
    QByteArray key;
    if (!ensureKeyFile(passwordDir.path(), RelmoLoginFiles::Kind::ApiKey,
                       QStringLiteral("a key given to scripts before (if any) no longer opens the service"), &key, error))
        return false;
    apiKey = key;
    return true;
}

bool RelmoWebServerAuth::ensureDeviceKey(QString *error)
{
    // Kept in the folder, not made per process: a restart must not end the
    // cookies, or a guesser on a shared address keeps the operator out
    // after every restart.
    QByteArray key;
    if (!ensureKeyFile(passwordDir.path(), RelmoLoginFiles::Kind::DeviceKey,
                       QStringLiteral("every device cookie given before (if any) has ended"), &key, error))
        return false;
    m_deviceKey = QByteArray::fromHex(key);
    m_deviceFailures.clear();
    return true;
}

bool RelmoWebServerAuth::apiKeyMatches(const QByteArray &presented) const
{
    if (apiKey.isEmpty())
        return false;
    // Equal-length keyed digests: neither the length nor the bytes of the
    // presented value change the time the comparison takes.
    auto digest = [this](const QByteArray &bytes) {
        QByteArray out(crypto_generichash_BYTES, '\0');
        crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()),
                           reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()),
                           reinterpret_cast<const unsigned char *>(m_tagKey.constData()), size_t(m_tagKey.size()));
        return out;
    };
    return sodiumReady() && constantTimeEquals(digest(presented), digest(apiKey));
}

void RelmoWebServerAuth::add(const QString &user, const QString &hash)
{
    users.insert(user, hash);
    m_verified.clear();
}

QByteArray RelmoWebServerAuth::keyedDigest(const QByteArray &key, std::initializer_list<QByteArray> parts)
{
    crypto_generichash_state state;
    crypto_generichash_init(&state, reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()),
                            crypto_generichash_BYTES);
    for (const QByteArray &part : parts) {
        const quint32 length = quint32(part.size());  // lengths keep the parts apart
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(&length), sizeof length);
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(part.constData()),
                                  size_t(part.size()));
    }
    QByteArray digest(crypto_generichash_BYTES, '\0');
    crypto_generichash_final(&state, reinterpret_cast<unsigned char *>(digest.data()), size_t(digest.size()));
    return digest;
}

QByteArray RelmoWebServerAuth::credentialTag(const QString &user, const QString &password, const QString &hash) const
{
    return keyedDigest({user.toUtf8(), password.toUtf8(), hash.toUtf8()});
}

void RelmoWebServerAuth::rememberVerified(const QByteArray &tag, qint64 now)
{
    for (auto it = m_verified.begin(); it != m_verified.end();) {
        if (it.value() <= now)
            it = m_verified.erase(it);
        else
            ++it;
    }
    if (m_verified.size() >= kVerifiedEntries)
        m_verified.erase(m_verified.begin());
    m_verified.insert(tag, now + kVerifiedLifetimeMs);
}

bool RelmoWebServerAuth::verify(const QString &user, const QString &password)
{
    const auto it = users.constFind(user);
    if (it == users.constEnd() || !sodiumReady())
        return false;
    const qint64 now = nowMs();
    const QByteArray tag = credentialTag(user, password, it.value());
    const auto known = m_verified.constFind(tag);
    if (known != m_verified.constEnd() && known.value() > now)
        return true;
    if (!verifyHash(it.value(), password))
        return false;
    rememberVerified(tag, now);
    return true;
}

bool RelmoWebServerAuth::remembered(const QString &user, const QString &password) const
{
    const auto it = users.constFind(user);
    return it != users.constEnd() && rememberedTag(credentialTag(user, password, it.value()));
}

bool RelmoWebServerAuth::rememberedTag(const QByteArray &tag) const
{
    const auto known = m_verified.constFind(tag);
    return known != m_verified.constEnd() && known.value() > nowMs();
}

QByteArray RelmoWebServerAuth::passwordGeneration() const
{
    QByteArray hashes;
    for (auto it = users.constBegin(); it != users.constEnd(); ++it)
        hashes += it.key().toUtf8() + '\n' + it.value().toUtf8() + '\n';
    return hashes;
}

namespace {
constexpr int kDeviceIdBytes = 16;
}

QByteArray RelmoWebServerAuth::deviceCookieValue(const QByteArray &id, qint64 issuedWallMs, bool earlierForm) const
{
    QByteArray issued(8, '\0');
    qToBigEndian(quint64(issuedWallMs), issued.data());
    // The device and its time only: a password change leaves every device a
    // device (its next login still needs the new password). Cookies given
    // before took the stored hashes in too; they are taken until renewed.
    const QByteArray mac = earlierForm
                               ? keyedDigest(m_deviceKey, {QByteArray("device"), id, issued, passwordGeneration()})
                               : keyedDigest(m_deviceKey, {QByteArray("device-id"), id, issued});
    return (id + issued + mac).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

RelmoWebServerAuth::Device RelmoWebServerAuth::deviceOf(const QHttpHeaderMap &headers) const
{
    const QByteArray value =
        RelmoRequestGuard::cookieValue(RelmoRequestGuard::headerValue(headers, "Cookie"), kDeviceCookie);
    if (value.isEmpty() || !sodiumReady())
        return Device();
    const auto decoded = QByteArray::fromBase64Encoding(
        value, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                   QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kDeviceIdBytes + 8 + int(crypto_generichash_BYTES))
        return Device();
    const QByteArray id = decoded.decoded.left(kDeviceIdBytes);
    const qint64 issued = qint64(qFromBigEndian<quint64>(decoded.decoded.constData() + kDeviceIdBytes));
    const qint64 wall = wallMs();
    // Wall-clock times, so that it outlives a restart; a clock set back
    // by a minute or so leaves it valid.
    if (issued < 0 || !deviceAgeValid(issued, wall))
        return Device();
    bool earlierForm = false;
    if (!constantTimeEquals(deviceCookieValue(id, issued), value)) {
        if (!constantTimeEquals(deviceCookieValue(id, issued, true), value))
            return Device();
        earlierForm = true;
    }
    if (m_deviceFailures.value(id).failures >= kDeviceFailures)
        return Device();  // a stolen cookie's guesses are spent
    return Device{id, issued, earlierForm};
}

bool RelmoWebServerAuth::deviceAgeValid(qint64 issuedWallMs, qint64 wall) const
{
    // A clock set back (the page's manual date, an NTP correction) by no
    // more than a cookie's renewal hour leaves it valid; its next reply
    // renews it at the clock's new time.
    if (issuedWallMs > wall + kDeviceRenewAfterMs + kClockStepMs)
        return false;
    // A step forward seen while running does not age the cookies given
    // before it: their age is reckoned without it (and the first reply
    // after renews them at the new time).
    const qint64 offset = wall - nowMs();
    if (m_wallOffsetKnown && offset - m_wallOffset > kClockStepMs) {
        if (m_clockSteps.size() >= kClockSteps)
            m_clockSteps.erase(m_clockSteps.begin());
        m_clockSteps.push_back({wall - (offset - m_wallOffset), offset - m_wallOffset});
    }
    m_wallOffset = offset;
    m_wallOffsetKnown = true;
    qint64 age = wall - issuedWallMs;
    for (const ClockStep &step : m_clockSteps)
        if (issuedWallMs < step.fromWallMs + step.byMs)  // given before the step
            age -= step.byMs;
    return age < kDeviceLifetimeMs;
}

int RelmoWebServerAuth::deviceFailures(const QByteArray &value) const
{
    const auto decoded = QByteArray::fromBase64Encoding(
        value, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return m_deviceFailures.value(decoded.decoded.left(kDeviceIdBytes)).failures;
}

QByteArray RelmoWebServerAuth::offerDevice(QHttpSocket *socket, const Device &device) const
{
    if (!socket || !sodiumReady())
        return QByteArray();
    const qint64 wall = wallMs();
    // Renewed once an hour old, in the current form, and when the clock
    // has been set back past its time (so that it follows the clock).
    if (device.valid() && !device.earlierForm && device.issuedWallMs <= wall &&
        wall - device.issuedWallMs < kDeviceRenewAfterMs)
        return QByteArray();
    QByteArray id = device.id;
    if (id.isEmpty()) {
        id.resize(kDeviceIdBytes);
        randombytes_buf(id.data(), size_t(id.size()));
    }
    // HttpOnly: no script of a page reads it; SameSite=Strict: no other site's
    // page sends it. Not Secure: the service itself speaks plain HTTP (a
    // proxy in front may add TLS), and the cookie lets nobody in by itself.
    RelmoHttpServer::addReplyHeader(socket, "Set-Cookie",
                                    kDeviceCookie + '=' + deviceCookieValue(id, wall) + "; Path=/; Max-Age=" +
                                        QByteArray::number(kDeviceLifetimeMs / 1000) +
                                        "; HttpOnly; SameSite=Strict");
    return id;
}

void RelmoWebServerAuth::deviceFailed(const QByteArray &id, const QHostAddress &address, const char *what)
{
    const qint64 wall = wallMs();
    if (!m_deviceFailures.contains(id) && m_deviceFailures.size() >= kDeviceEntries) {
        // Bounded: ended cookies go first, then those with the fewest failures.
        for (auto it = m_deviceFailures.begin(); it != m_deviceFailures.end();)
            it = it->endsWallMs <= wall ? m_deviceFailures.erase(it) : std::next(it);
        while (m_deviceFailures.size() >= kDeviceEntries) {
            auto fewest = m_deviceFailures.begin();
            for (auto it = m_deviceFailures.begin(); it != m_deviceFailures.end(); ++it)
                if (it->failures < fewest->failures)
                    fewest = it;
            m_deviceFailures.erase(fewest);
        }
    }
    DeviceFailures &entry = m_deviceFailures[id];
    ++entry.failures;
    entry.endsWallMs = wall + kDeviceLifetimeMs;
    QString text = QStringLiteral("failed login (%1) from %2 with a device cookie, failure %3 of the cookie")
                       .arg(QLatin1String(what), address.toString())
                       .arg(entry.failures);
    if (entry.failures >= kDeviceFailures)
        text += QStringLiteral("; the cookie is no longer taken");
    qCWarning(lcRelmoLogin).noquote() << text;
}

RelmoHttpServer::Standing RelmoWebServerAuth::proofOf(const QByteArray &head) const
{
    using Standing = RelmoHttpServer::Standing;
    const int end = head.indexOf("\r\n\r\n");
    if (end < 0 || RelmoRequestCheck::checkHead(head.left(end)).status != 0)
        return Standing::Unknown;
    QByteArray method;
    QByteArray target;
    QHttpHeaderMap headers;
    if (!QHttpParser::parseRequestHeaders(head.left(end), method, target, headers) ||
        RelmoRequestGuard::checkSingleHeaders(head, headers).refused())
        return Standing::Unknown;
    if (!apiKey.isEmpty() && RelmoRequestGuard::headerCount(head, headers, "X-API-KEY") > 0 &&
        apiKeyMatches(RelmoRequestGuard::headerValue(headers, "X-API-KEY")))
        return Standing::ProvenByKey;
    // The cookie, not a remembered password: a password compared here would
    // be told right from wrong by who gets a place.
    return RelmoRequestGuard::headerCount(head, headers, "Cookie") <= 1 && deviceOf(headers).valid()
               ? Standing::Proven
               : Standing::Unknown;
}

QString RelmoWebServerAuth::rehashStored(const QString &dir, const QString &fileName, const QString &stored,
                                         const QString &password)
{
    // On the worker: the slow hash, and the file written only while it
    // still holds the hash that was checked (a password change comes first).
    if (!needsRehash(stored) || fileName.isEmpty() || !QDir(dir).exists())
        return QString();
    bool ok = false;
    if (QString::fromUtf8(readTrimmed(QDir(dir).filePath(fileName), &ok)) != stored || !ok)
        return QString();
    const QString hash = hashPassword(password);
    QString why = QStringLiteral("the password could not be hashed");
    if (hash.isEmpty() ||
        RelmoLoginFiles(dir).write(RelmoLoginFiles::Kind::Password, hash.toUtf8() + '\n', &why) != 0) {
        // The stored form still works; the next login tries again.
        qCWarning(lcRelmoLogin).noquote() << "could not store the password in its current form:" << why;
        return QString();
    }
    return hash;
}

void RelmoWebServerAuth::takeRehashed(const QString &user, const QString &password, const QString &stored,
                                      const QString &hash)
{
    if (hash.isEmpty() || users.value(user) != stored)
        return;
    users.insert(user, hash);
    // The password is unchanged: what was verified stays verified.
    m_verified.clear();
    rememberVerified(credentialTag(user, password, hash), nowMs());
    qCInfo(lcRelmoLogin).noquote() << "password file" << passwordFilePath() << "rewritten in the current form";
}

qint64 RelmoWebServerAuth::nowMs() const
{
    return m_clock ? m_clock() : m_monotonic.elapsed();
}

qint64 RelmoWebServerAuth::wallMs() const
{
    return m_wallClock ? m_wallClock() : QDateTime::currentMSecsSinceEpoch();
}

void RelmoWebServerAuth::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
    if (!m_clock) {
        m_wallClock = nullptr;
        return;
    }
    const qint64 base = QDateTime::currentMSecsSinceEpoch() - m_clock();
    m_wallClock = [this, base] { return base + m_clock() + m_wallStepMs; };
}

void RelmoWebServerAuth::loginFailed(const QByteArray &client, const QHostAddress &address, const char *what,
                                     qint64 now)
{
    const int refused = m_backoff.takeRefusals(client);
    const qint64 lock = m_backoff.failed(client, now, RelmoLoginQueue::prefixKey(address));
    QString text = QStringLiteral("failed login (%1) from %2, failure %3")
                       .arg(QLatin1String(what), address.toString())
                       .arg(m_backoff.failures(client));
    if (refused > 0)
        text += QStringLiteral(", %1 attempts refused before it").arg(refused);
    if (lock > 0)
        text += QStringLiteral("; its logins are refused for %1 s").arg((lock + 999) / 1000);
    qCWarning(lcRelmoLogin).noquote() << text;
    storeLoginState(false);
}

bool RelmoWebServerAuth::trustedAddress(const QHostAddress &address) const
{
    return trusted(RelmoLoginBackoff::clientKey(address));
}

bool RelmoWebServerAuth::trusted(const QByteArray &client) const
{
    const auto it = m_trusted.constFind(client);
    return it != m_trusted.constEnd() && it.value() > nowMs();
}

RelmoHttpServer::Standing RelmoWebServerAuth::standing(const QHostAddress &address)
{
    // The key takes IPv4-mapped addresses as IPv4 itself.
    const QByteArray client = RelmoLoginBackoff::clientKey(address);
    if (trusted(client))
        return RelmoHttpServer::Standing::Trusted;
    // A typo or two (the free failures) does not put an operator behind
    // every attacker.
    return failing(client) ? RelmoHttpServer::Standing::Failed : RelmoHttpServer::Standing::Unknown;
}

bool RelmoWebServerAuth::failing(const QByteArray &client) const
{
    return m_backoff.failing(client);
}

void RelmoWebServerAuth::trust(const QByteArray &client, qint64 now)
{
    if (m_trusted.size() >= 1024) {
        for (auto it = m_trusted.begin(); it != m_trusted.end();)
            it = it.value() <= now ? m_trusted.erase(it) : std::next(it);
        if (m_trusted.size() >= 1024)
            m_trusted.clear();
    }
    m_trusted.insert(client, now + kTrustedLifetimeMs);
    m_queue.signedIn(client, now);
    // Stored when the address is new, or its stored sign-in an hour old;
    // a second's sign-ins are stored together.
    const auto saved = m_signedInSaved.constFind(client);
    if (saved != m_signedInSaved.constEnd() && now - saved.value() < kSignedInSaveEveryMs)
        return;
    if (m_signedInSaved.size() >= RelmoLoginQueue::Limits().signedInEntries)
        m_signedInSaved.clear();
    m_signedInSaved.insert(client, now);
    if (!m_signedInSave) {
        m_signedInSave = new QTimer(this);
        m_signedInSave->setSingleShot(true);
        m_signedInSave->setInterval(1000);
        connect(m_signedInSave, &QTimer::timeout, this, &RelmoWebServerAuth::saveSignedIn);
    }
    if (!m_signedInSave->isActive())
        m_signedInSave->start();
}

bool RelmoWebServerAuth::passSignedIn(QHttpSocket *socket, const QString &path)
{
    if (!initialInForce || !path.startsWith(QLatin1String("/v2")) || path == QLatin1String("/v2/system/password") ||
        path == QLatin1String("/v2/buildInfo"))
        return true;
    answer(socket, 403, "FORBIDDEN", "The initial password must be changed before the service can be used.");
    return false;
}

bool RelmoWebServerAuth::process(QHttpSocket *socket, const QString &handlerPath)
{
    const QHttpHeaderMap headers = socket->headers();
    const QString path = OpenAPI::OAIApiRouter::requestPath(socket);
    // Kept: a repeated Authorization or X-API-KEY is refused (400) rather than
    // searched for one that fits, and a cross-site write is refused before the
    // login: a proxy and the service must never read one request two ways.
    RelmoRequestRefusal refusal = RelmoRequestGuard::checkSingleHeaders(relmoRequestHeaderBlock(socket), headers);
    if (!refusal.refused())
        refusal = RelmoRequestGuard::checkCrossSite(socket->method(), headers,
                                                    bodyKind(m_router, socket->method(), path));
    if (refusal.refused()) {
        answer(socket, refusal.status, refusal.reason, refusal.message);
        return false;
    }

    const QHostAddress address = clientAddress(socket);
    const QByteArray client = RelmoLoginBackoff::clientKey(address);
    const QByteArray prefix = RelmoLoginQueue::prefixKey(address);
    const qint64 now = nowMs();

    // What the request brings, read once.
    using namespace RelmoLoginGate;
    Input in;
    in.apiKeyCame = !apiKey.isEmpty() && RelmoRequestGuard::headerCount(QByteArray(), headers, "X-API-KEY") > 0;
    // A right key leaves the client's failed passwords as they are: it
    // proves nothing about the one who guesses them. Nor does it make the
    // address signed in for the places kept for signed-in clients: the
    // request is proven, its address is not.
    in.apiKeyRight = in.apiKeyCame && apiKeyMatches(RelmoRequestGuard::headerValue(headers, "X-API-KEY"));
    in.openPath = path == QLatin1String("/relmo-ndi_upnp_ssdp_1.xml") ||
                  path == QLatin1String("/files/relmo-ndi_upnp_ssdp_1.xml");
    QString user;
    QString password;
    if (RelmoRequestGuard::headerCount(QByteArray(), headers, "Authorization") > 0) {
        switch (RelmoRequestGuard::parseBasicCredentials(RelmoRequestGuard::headerValue(headers, "Authorization"),
                                                         &user, &password)) {
        case RelmoRequestGuard::BasicParse::Ok: in.credentials = Credentials::Password; break;
        case RelmoRequestGuard::BasicParse::ControlCharacters: in.credentials = Credentials::ControlCharacters; break;
        case RelmoRequestGuard::BasicParse::Malformed: in.credentials = Credentials::Malformed; break;
        }
    }
    in.hashing = sodiumReady();
    Check check;
    const bool candidate = in.credentials == Credentials::Password && in.hashing && !in.apiKeyRight && !in.openPath;
    Device device;
    if (candidate) {
        device = deviceOf(headers);
        check.socket = socket;
        check.path = path;
        check.handlerPath = handlerPath;
        check.user = user;
        check.password = password;
        check.hash = users.value(user);
        check.client = client;
        check.address = address;
        check.prefix = prefix;
        check.device = device.id;
        // The candidate's keyed hash tells equal candidates apart from
        // others, never a right one from a wrong one.
        check.tag = credentialTag(user, password, check.hash);
        in.userKnown = !check.hash.isEmpty();
        in.device = device.valid();
        if (in.device) {
            in.deviceFailures = m_deviceFailures.value(device.id).failures;
            const QHash<QByteArray, int> waiting = m_deviceWaiting.value(device.id);
            in.sameCandidateWaiting = waiting.contains(check.tag);
            in.deviceCandidates = waiting.size() - (in.sameCandidateWaiting ? 1 : 0);
        }
        in.trusted = trusted(client);
        in.addressWaiting = m_queue.waiting(client);
        in.justFailed = justFailed(check);
    }
    // The lock-out is asked (and a refusal of it counted) only where it answers.
    if (!in.device && !in.apiKeyRight && !in.openPath && in.credentials != Credentials::ControlCharacters) {
        in.lockedMs = m_backoff.lockedForMs(client, now);
        if (candidate && in.lockedMs <= 0)
            in.budgetWaitMs = m_budget.waitMs(prefix, now, &in.budgetOfPrefix);
    }

    const RelmoLoginGate::Verdict verdict = decide(in, Limits{kQueuedChecksPerClient, kDeviceFailures},
                                   [&] { return rememberedVerdict(check.tag); });
    const QByteArray seconds = QByteArray::number((verdict.retryMs + 999) / 1000);
    if (verdict.attempt)
        m_backoff.attempted(client);
    switch (verdict.action) {
    case Action::PassKey:
        RelmoHttpServer::setProven(socket, true);
        return true;
    case Action::PassOpen:
        return true;
    case Action::RefuseControl:
        answer(socket, 400, "BAD REQUEST", "User names and passwords may not hold control characters.");
        return false;
    case Action::RefuseLocked:
        answer(socket, 429, "TOO MANY REQUESTS",
               "Too many failed logins from this address; try again in " + seconds + " s.",
               {{"Retry-After", seconds}});
        return false;
    case Action::RefuseBudget:
        answer(socket, 429, "TOO MANY REQUESTS", budgetMessage(verdict.retryMs).toUtf8(),
               {{"Retry-After", seconds}}, RelmoFileHandler::SignInPage::AccountBudget);
        return false;
    case Action::RefusePrefixBudget:
        answer(socket, 429, "TOO MANY REQUESTS", prefixBudgetMessage(address, verdict.retryMs).toUtf8(),
               {{"Retry-After", seconds}}, RelmoFileHandler::SignInPage::NetworkBudget);
        return false;
    case Action::RefuseBusy:
        refuseUnchecked(check, false);
        return false;
    case Action::RefuseUnsigned:
        if (verdict.countFailure)
            loginFailed(client, address, in.credentials != Credentials::None ? "password" : "API key", now);
        socket->setHeader("WWW-Authenticate", "Basic realm=\"" + realm.toUtf8() + "\"");
        refuseLogin(socket);
        return false;
    case Action::PassRemembered:
        return passPassword(socket, path, client, device);
    case Action::WrongRemembered:
        wrongPassword(socket, check);
        return false;
    case Action::WrongAgain:
        refuseWrong(socket, replacedPassword(check));
        return false;
    case Action::Queue:
        // The slow check runs on the worker; an unknown user is checked
        // against a hash nobody knows, in the same queue, at the same cost.
        // While it waits its body is held back; the wait is bounded.
        check.budgeted = verdict.budgeted;
        if (check.budgeted && m_stateFailure.failing) {
            // Safer: a never-seen device waits until the counts can be stored (a restart would give it back).
            answer(socket, 503, "SERVICE UNAVAILABLE", kCountsNotStoredMessage,
                   {{"Retry-After", QByteArray::number(kLoginStateRetryMs / 1000)}});
            return false;
        }
        if (check.budgeted)
            m_budget.reserve(prefix);
        RelmoHttpServer::setAwaitingLogin(socket, true);
        queueCheck(std::move(check));
        return false;
    }
    return false;
}

QString RelmoWebServerAuth::budgetMessage(qint64 waitMs)
{
    const qint64 minutes = qMax<qint64>(1, (waitMs + 59999) / 60000);
    return QStringLiteral("Too many failed logins on this account: it refuses sign-ins from devices that have not "
                          "signed in before for %1 more minute%2. A browser that signed in before still gets in, "
                          "and so does the API key from the host.")
        .arg(minutes)
        .arg(minutes == 1 ? QString() : QStringLiteral("s"));
}

QString RelmoWebServerAuth::prefixBudgetMessage(const QHostAddress &address, qint64 waitMs)
{
    const qint64 minutes = qMax<qint64>(1, (waitMs + 59999) / 60000);
    return QStringLiteral("Too many failed logins from the network %1: it refuses sign-ins from its devices that "
                          "have not signed in before for %2 more minute%3. A browser that signed in before still "
                          "gets in, and so do devices of other networks and the API key from the host.")
        .arg(RelmoLoginQueue::prefixName(address))
        .arg(minutes)
        .arg(minutes == 1 ? QString() : QStringLiteral("s"));
}

RelmoLoginGate::Remembered RelmoWebServerAuth::rememberedVerdict(const QByteArray &tag) const
{
    // Every remembered tag is of the stored hash (a change forgets them all)
    // and the service has one user: another tag is another password.
    const qint64 now = nowMs();
    bool any = false;
    for (auto it = m_verified.constBegin(); it != m_verified.constEnd(); ++it) {
        if (it.value() <= now)
            continue;
        any = true;
        if (constantTimeEquals(it.key(), tag))
            return RelmoLoginGate::Remembered::Right;
    }
    return any ? RelmoLoginGate::Remembered::Wrong : RelmoLoginGate::Remembered::Unknown;
}

bool RelmoWebServerAuth::passPassword(QHttpSocket *socket, const QString &path, const QByteArray &client,
                                      const Device &device)
{
    // It leaves the address's failed logins as they are: a guesser beside
    // the operator must not have its back-off cleared by the operator.
    RelmoHttpServer::setProven(socket);
    trust(client, nowMs());
    offerDevice(socket, device);
    return passSignedIn(socket, path);
}

void RelmoWebServerAuth::wrongPassword(QHttpSocket *socket, const Check &check)
{
    const qint64 now = nowMs();
    // The password a change has just replaced: windows and scripts that
    // still send it are told so. Told only here, past the gate and after the
    // check, where every wrong candidate before it was counted: finding the
    // old password in a list costs a guesser the same budget as finding the
    // new one, so the one answer that tells it is not counted too. (Counted,
    // the stale windows of an address locked that address out after a few
    // changes, fresh windows of the operator included.)
    const bool replaced = replacedPassword(check);
    noteFailed(check, now);
    if (replaced || !check.device.isEmpty()) {
        if (!replaced)
            deviceFailed(check.device, check.address, "password");
        if (check.budgeted)
            m_budget.release(check.prefix);
    } else {
        m_budget.failed(check.prefix, now, check.budgeted);
        loginFailed(check.client, check.address, "password", now);
    }
    storeLoginState(true);
    refuseWrong(socket, replaced);
}

bool RelmoWebServerAuth::replacedPassword(const Check &check) const
{
    const QByteArray tag = credentialTag(check.user, check.password, QStringLiteral("replaced"));
    // The browser that made a change: its stale windows that share its
    // cookie never spend it with the password it replaced.
    if (!check.device.isEmpty()) {
        const auto changer = m_changers.constFind(check.device);
        // For the minute only: after it the replaced password is any wrong
        // candidate of the device, or the answer would tell it apart free.
        if (changer != m_changers.constEnd() && changer->untilMs > nowMs() &&
            constantTimeEquals(changer->replacedTag, tag))
            return true;
    }
    return m_replacedUntilMs > nowMs() && !m_replacedTag.isEmpty() && constantTimeEquals(tag, m_replacedTag);
}

void RelmoWebServerAuth::refuseWrong(QHttpSocket *socket, bool replaced)
{
    if (!socket || !socket->isOpen())
        return;
    if (replaced) {
        answer(socket, 401, "UNAUTHORIZED", kPasswordChangedMessage,
               {{"WWW-Authenticate", "Basic realm=\"" + realm.toUtf8() + "\""}});
        return;
    }
    socket->setHeader("WWW-Authenticate", "Basic realm=\"" + realm.toUtf8() + "\"");
    refuseLogin(socket);
}

void RelmoWebServerAuth::refuseUnchecked(const Check &check, bool knownWrong)
{
    if (check.budgeted)
        m_budget.release(check.prefix);
    QHttpSocket *s = check.socket;
    if (!s)
        return;
    RelmoHttpServer::setAwaitingLogin(s, false);
    if (!s->isOpen())
        return;
    if (knownWrong) {
        // The same credentials have just been checked and are wrong: no
        // second hash, and no second failure counted for one guess. A
        // window's polls sent at once with the replaced password are all
        // told it was changed, whichever of them was checked.
        refuseWrong(s, replacedPassword(check));
        return;
    }
    answer(s, 429, "TOO MANY REQUESTS", "The service is busy checking other logins; try again in 1 s.",
           {{"Retry-After", "1"}});
}

void RelmoWebServerAuth::refuseCountsNotStored(const Check &check)
{
    if (check.budgeted)
        m_budget.release(check.prefix);
    storeLoginState(false);  // its place, stored as failed, is free again
    QHttpSocket *s = check.socket;
    if (!s)
        return;
    RelmoHttpServer::setAwaitingLogin(s, false);
    if (s->isOpen())
        answer(s, 503, "SERVICE UNAVAILABLE", kCountsNotStoredMessage,
               {{"Retry-After", QByteArray::number(kLoginStateRetryMs / 1000)}});
}

void RelmoWebServerAuth::expireWaiting()
{
    const QList<quint64> expired = m_queue.expire(nowMs(), kCheckWaitMs);
    for (const quint64 id : expired)
        refuseUnchecked(takeCheck(id), false);
    if (m_queue.size() == 0 && m_waitTimer)
        m_waitTimer->stop();
}

RelmoWebServerAuth::Check RelmoWebServerAuth::takeCheck(quint64 id)
{
    Check check = m_checks.take(id);
    if (!check.device.isEmpty())
        leaveDeviceWaiting(check.device, check.tag);
    return check;
}

void RelmoWebServerAuth::leaveDeviceWaiting(const QByteArray &id, const QByteArray &tag)
{
    const auto device = m_deviceWaiting.find(id);
    if (device == m_deviceWaiting.end())
        return;
    const auto candidate = device->find(tag);
    if (candidate != device->end() && --candidate.value() <= 0)
        device->erase(candidate);
    if (device->isEmpty())
        m_deviceWaiting.erase(device);
}

QByteArray RelmoWebServerAuth::failedKey(const Check &check) const
{
    // Per cookie when it came with one, else per address.
    return keyedDigest({check.device.isEmpty() ? QByteArray("address") : QByteArray("device"),
                        check.device.isEmpty() ? check.client : check.device, check.tag});
}

bool RelmoWebServerAuth::justFailed(const Check &check) const
{
    const auto it = m_justFailed.constFind(failedKey(check));
    return it != m_justFailed.constEnd() && it.value() > nowMs();
}

void RelmoWebServerAuth::noteFailed(const Check &check, qint64 now)
{
    if (m_justFailed.size() >= kJustFailedEntries) {
        for (auto it = m_justFailed.begin(); it != m_justFailed.end();)
            it = it.value() <= now ? m_justFailed.erase(it) : std::next(it);
        if (m_justFailed.size() >= kJustFailedEntries)
            m_justFailed.erase(m_justFailed.begin());
    }
    // Not renewed by its repeats: a script that keeps sending it is counted
    // again once the window has passed.
    const QByteArray key = failedKey(check);
    if (!m_justFailed.contains(key) || m_justFailed.value(key) <= now)
        m_justFailed.insert(key, now + kJustFailedMs);
}

void RelmoWebServerAuth::queueCheck(Check check)
{
    const quint64 id = ++m_nextCheck;
    const QByteArray client = check.client;
    const QByteArray prefix = RelmoLoginQueue::prefixKey(check.address);
    if (!check.device.isEmpty())
        ++m_deviceWaiting[check.device][check.tag];
    m_checks.insert(id, std::move(check));
    const auto isFailing = [this](const QByteArray &c) { return failing(c); };
    quint64 dropped = 0;
    const RelmoLoginQueue::Admit admit = m_queue.push(client, prefix, id, nowMs(), isFailing, &dropped);
    if (admit != RelmoLoginQueue::Admit::Queued) {
        refuseUnchecked(takeCheck(id), false);
        return;
    }
    if (dropped != 0)
        refuseUnchecked(takeCheck(dropped), false);
    // A candidate of the budget or of a cookie is on disk before its check
    // runs (runNextCheck); one whose client leaves first costs no write.
    Check &queued = m_checks[id];
    if (queued.budgeted || !queued.device.isEmpty())
        queued.stateChange = ++m_stateChanges;
    // A request whose head has arrived is being served: its wait for the
    // check is bounded, then it is answered 429 busy.
    if (!m_waitTimer) {
        m_waitTimer = new QTimer(this);
        m_waitTimer->setInterval(250);
        connect(m_waitTimer, &QTimer::timeout, this, &RelmoWebServerAuth::expireWaiting);
    }
    if (!m_waitTimer->isActive())
        m_waitTimer->start();
    runNextCheck();
}

void RelmoWebServerAuth::runNextCheck()
{
    if (m_running != 0)
        return;
    quint64 id = 0;
    while (m_queue.pop(&id)) {
        const auto it = m_checks.constFind(id);
        if (it == m_checks.constEnd())
            continue;
        if (!it->socket || !it->socket->isOpen()) {
            if (it->budgeted)
                m_budget.release(it->prefix);
            takeCheck(id);  // the client went away: nothing to check
            continue;
        }
        if ((!it->device.isEmpty() || trusted(it->client)) && rememberedTag(it->tag)) {
            // The same credentials passed while this one waited (a browser
            // opens several connections at once): no second hash. Only for
            // whom a remembered password is taken from (see process).
            m_running = id;
            checkDone(id, true);
            return;
        }
        m_running = id;
        const QString hash = it->hash;
        const QString password = it->password;
        const QString dir = passwordDir.path();
        const QString fileName = passwordFileName;
        const std::function<void()> gate = m_workerGate;
        // Its candidate counted as failed goes to disk with the others
        // waiting now (one write for them all) before the hash runs.
        const quint64 change = it->stateChange;
        const bool budgeted = it->budgeted;
        const std::shared_ptr<StateBox> box = m_stateBox;
        if (change > m_stateRendered)
            scheduleLoginState(kLoginStateStoreEveryMs - m_stateLastRender.elapsed());
        // The result: whether the password matches, and the hash that now
        // stores it in the current form when the stored one was older;
        // `held`: not checked, its count could not be stored.
        struct Result {
            bool matches = false;
            QString rehashed;
            bool held = false;
        };
        auto *watcher = new QFutureWatcher<Result>(this);
        connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, id] {
            const Result result = watcher->result();
            watcher->deleteLater();
            if (result.held) {
                m_running = 0;
                refuseCountsNotStored(takeCheck(id));
                runNextCheck();
                return;
            }
            checkDone(id, result.matches, result.rehashed);
        });
        watcher->setFuture(QtConcurrent::run(&m_worker, [hash, password, dir, fileName, gate, change, budgeted, box] {
            // A device never seen before is not checked while its count
            // cannot be stored (a restart would give it back); a cookie's
            // candidate is, counted in memory: the operator's browsers get in.
            if (change != 0 && !waitStored(box, change) && budgeted)
                return Result{false, QString(), true};
            if (gate)
                gate();
            if (hash.isEmpty()) {
                verifyHash(dummyHash(), password);
                return Result{false, QString(), false};
            }
            if (!verifyHash(hash, password))
                return Result{false, QString(), false};
            return Result{true, rehashStored(dir, fileName, hash, password), false};
        }));
        return;
    }
}

void RelmoWebServerAuth::checkDone(quint64 id, bool matches, const QString &rehashed)
{
    m_running = 0;
    const Check check = takeCheck(id);
    const qint64 now = nowMs();
    if (check.socket)
        RelmoHttpServer::setAwaitingLogin(check.socket, false);
    // A password changed while the check ran: the old one proves nothing.
    const auto known = users.constFind(check.user);
    const bool current = !check.hash.isEmpty() && known != users.constEnd() && known.value() == check.hash;
    if (matches && current) {
        if (check.budgeted)
            m_budget.release(check.prefix);
        if (check.budgeted || !check.device.isEmpty())
            storeLoginState(false);  // its place, stored as failed while it waited, is free again
        rememberVerified(check.tag, now);  // made with the hash that is still stored
        // A new form of the stored hash comes before the cookie (a cookie of
        // the earlier form is bound to it).
        takeRehashed(check.user, check.password, check.hash, rehashed);
        // Its device (renewed, in the current form), or a new one.
        const Device device{check.device, -1};
        if (check.socket && check.socket->isOpen()) {
            if (passPassword(check.socket, check.path, check.client, device) && m_continue)
                m_continue(check.socket, check.handlerPath);
        } else {
            trust(check.client, now);
        }
    } else if (!matches) {
        wrongPassword(check.socket, check);
        // The address's other waiting checks are refused without a hash:
        // a fresh address gets one guess hashed per round, not sixteen.
        for (const quint64 other : m_queue.takeClient(check.client)) {
            const Check waiting = takeCheck(other);
            refuseUnchecked(waiting, waiting.tag == check.tag);
        }
        // The same candidate waiting with the same cookie elsewhere is as
        // wrong, and told so without a second hash or count.
        if (!check.device.isEmpty()) {
            QList<quint64> twins;
            for (auto it = m_checks.constBegin(); it != m_checks.constEnd(); ++it)
                if (it.key() != m_running && it->device == check.device && it->tag == check.tag)
                    twins.append(it.key());
            for (const quint64 other : twins) {
                m_queue.remove(other);
                refuseUnchecked(takeCheck(other), true);
            }
        }
    } else {
        // Right for the hash it was checked with, which a change has
        // replaced meanwhile: not counted, and told so.
        if (check.budgeted)
            m_budget.release(check.prefix);
        refuseWrong(check.socket, replacedPassword(check));
    }
    runNextCheck();
}

RelmoWebServerAuth::PasswordChange RelmoWebServerAuth::storeNewPassword(const PasswordChangeInput &in)
{
    PasswordChange out;
    if (!in.currentRemembered && !verifyHash(in.storedHash, in.currentPassword)) {
        out.currentWrong = true;
        out.message = QStringLiteral("Incorrect password, please try again.");
        return out;
    }
    out.currentVerified = true;
    if (in.newPassword.size() < kMinPasswordLength) {
        out.message = QStringLiteral("The new password must have at least %1 characters.").arg(kMinPasswordLength);
        return out;
    }
    if (in.newPassword == in.currentPassword) {
        out.message = QStringLiteral("The new password must differ from the current one.");
        return out;
    }
    const QString newHash = hashPassword(in.newPassword);
    if (newHash.isEmpty()) {
        out.message = QStringLiteral("Can not write new password to file, not updating password.");
        return out;
    }
    if (!QDir(in.dir).exists()) {
        out.message = QStringLiteral("Can not find password file, not updating password.");
        return out;
    }
    // The old password stays in force unless the new hash is on disk: the
    // file is written whole (hash and line end) and renamed into place, never
    // overwritten in place, so a failed write cannot leave half a hash.
    QString why;
    QString step;
    const int failed =
        in.writer ? in.writer(in.dir, newHash.toUtf8() + '\n', &why, &step)
                  : RelmoLoginFiles(in.dir).write(RelmoLoginFiles::Kind::Password, newHash.toUtf8() + '\n', &why, &step);
    if (failed != 0) {
        out.writeError = failed;
        // The file could not be made, or it was made and its bytes could
        // not be stored; either way the reason follows (kept: the operator
        // needs the errno text to mend the unit, the fixed text alone says
        // nothing of why).
        out.message = step == QLatin1String("create")
                          ? QStringLiteral("Can not write new password to file, not updating password: %1.").arg(why)
                          : QStringLiteral("Error while writing new password to file, this is bad: %1.").arg(why);
        qCWarning(lcRelmoLogin).noquote() << "password change not stored:" << why;
        return out;
    }
    QFile::remove(QDir(in.dir).filePath(kInitialPasswordFile));
    out.ok = true;
    out.newHash = newHash;
    out.message = QStringLiteral("Password successfully updated.");
    return out;
}

bool RelmoWebServerAuth::preparePasswordChange(const QString &user, const QString &currentPassword,
                                               const QString &newPassword, PasswordChangeInput *in,
                                               QString &message) const
{
    if (!users.contains(user)) {
        message = QStringLiteral("Username '%1' is not recognized.").arg(user);
        return false;
    }
    in->dir = passwordDir.path();
    in->storedHash = users.value(user);
    in->currentPassword = currentPassword;
    in->newPassword = newPassword;
    in->currentRemembered = remembered(user, currentPassword);
    in->writer = m_passwordWriter;
    return true;
}

void RelmoWebServerAuth::takePasswordChange(const QString &user, const PasswordChange &change)
{
    if (!change.ok)
        return;
    add(user, change.newHash);  // forgets every verified password
    initialInForce = false;
}

bool RelmoWebServerAuth::updatePassword(const QString &user, const QString &currentPassword,
                                        const QString &newPassword, QString &message, int *writeError)
{
    if (writeError)
        *writeError = 0;
    PasswordChangeInput in;
    if (!preparePasswordChange(user, currentPassword, newPassword, &in, message))
        return false;
    const PasswordChange change = storeNewPassword(in);
    takePasswordChange(user, change);
    message = change.message;
    if (writeError)
        *writeError = change.writeError;
    return change.ok;
}

void RelmoWebServerAuth::changePassword(const QString &user, const QString &currentPassword,
                                        const QString &newPassword, const QHostAddress &address, QObject *context,
                                        PasswordChangeDone done, QHttpSocket *socket)
{
    PasswordChangeInput in;
    QString message;
    if (!preparePasswordChange(user, currentPassword, newPassword, &in, message)) {
        done(false, message, 0, 0, 0);
        return;
    }
    // The current password is a guess like a login's: while the address is
    // locked out it is not checked at all, whatever let the request in (the
    // API key or a remembered login must not make the change an oracle).
    const QByteArray client = RelmoLoginBackoff::clientKey(address);
    const qint64 locked = m_backoff.lockedForMs(client, nowMs());
    if (locked > 0) {
        const int seconds = int((locked + 999) / 1000);
        done(false, QStringLiteral("Too many failed logins from this address; try again in %1 s.").arg(seconds), 0,
             429, seconds);
        return;
    }
    // One change at a time: two at once could each store their own hash.
    if (m_passwordChanging) {
        done(false, QStringLiteral("Another password change is in progress; try again once it has finished."), 0,
             409, 0);
        return;
    }
    // The current password is a candidate like a login's, whatever let the
    // request in (the API key too): with a device cookie it counts against
    // the cookie, else against the account's budget, which it meets first.
    const Device changerDevice = socket ? deviceOf(socket->headers()) : Device();
    const QByteArray prefix = RelmoLoginQueue::prefixKey(address);
    // Whether it is remembered is not looked at before it has passed.
    const bool budgeted = !changerDevice.valid();
    if (budgeted) {
        bool prefixOnly = false;
        const qint64 wait = m_budget.waitMs(prefix, nowMs(), &prefixOnly);
        if (wait > 0) {
            m_backoff.attempted(client);
            done(false, prefixOnly ? prefixBudgetMessage(address, wait) : budgetMessage(wait), 0, 429,
                 int((wait + 999) / 1000));
            return;
        }
        m_budget.reserve(prefix);
        storeLoginState(true);
    } else if (changerDevice.valid() &&
               m_deviceFailures.value(changerDevice.id).failures + m_deviceWaiting.value(changerDevice.id).size() >=
                   kDeviceFailures) {
        done(false, QStringLiteral("The service is busy checking other logins; try again in 1 s."), 0, 429, 1);
        return;
    }
    // While it is checked, the current password waits as one of the cookie's candidates.
    const QByteArray candidateTag = credentialTag(user, currentPassword, in.storedHash);
    if (changerDevice.valid())
        ++m_deviceWaiting[changerDevice.id][candidateTag];
    m_passwordChanging = true;
    const std::function<void()> gate = m_workerGate;
    const QPointer<QObject> guard(context);
    const QByteArray replacedTag = credentialTag(user, currentPassword, QStringLiteral("replaced"));
    const QPointer<QHttpSocket> changer(socket);
    auto *watcher = new QFutureWatcher<PasswordChange>(this);
    connect(watcher, &QFutureWatcher<PasswordChange>::finished, this,
            [this, watcher, user, guard, done, client, address, replacedTag, changer, changerDevice, prefix,
             budgeted, candidateTag] {
        const PasswordChange change = watcher->result();
        watcher->deleteLater();
        m_passwordChanging = false;
        if (changerDevice.valid())
            leaveDeviceWaiting(changerDevice.id, candidateTag);
        const qint64 now = nowMs();
        if (change.currentWrong) {
            loginFailed(client, address, "current password of a password change", now);
            if (budgeted)
                m_budget.failed(prefix, now, true);
            else if (changerDevice.valid())
                deviceFailed(changerDevice.id, address, "current password of a password change");
        } else if (budgeted) {
            m_budget.release(prefix);
        }
        storeLoginState(change.currentWrong);
        // Taken whether or not the client still waits: the file holds it.
        takePasswordChange(user, change);
        QString message = change.message;
        if (change.ok) {
            m_replacedTag = replacedTag;
            m_replacedUntilMs = now + kReplacedPasswordLifetimeMs;
            // Safer: the changing browser becomes a new device, so that a copy
            // of the cookie it carried (taken before the change) spends only
            // that cookie's five, never the renewed browser's.
            const QByteArray renewed =
                changer && changer->isOpen() ? offerDevice(changer, Device()) : QByteArray();
            if (!renewed.isEmpty()) {
                // Its windows still sending the old password are told it
                // changed for the minute, as everyone is.
                for (auto it = m_changers.begin(); it != m_changers.end();)
                    it = it->untilMs <= now ? m_changers.erase(it) : std::next(it);
                if (m_changers.size() >= kChangers)
                    m_changers.erase(m_changers.begin());
                m_changers.insert(renewed, Changer{replacedTag, now + kReplacedPasswordLifetimeMs});
            }
            // Sounder: the answer adds how the other devices stay and end
            // (the operator changing it after a theft must learn it).
            message += QLatin1Char(' ') + QLatin1String(kPasswordChangeDevicesNote);
        }
        if (guard)
            done(change.ok, message, change.writeError, 0, 0);
    });
    // The slow hashes run on the login worker, in turn with the login checks.
    // A budget's current password is checked once its place is on disk.
    const quint64 stateChange = budgeted ? m_stateChanges : 0;
    const std::shared_ptr<StateBox> box = m_stateBox;
    watcher->setFuture(QtConcurrent::run(&m_worker, [in, gate, stateChange, box] {
        if (stateChange != 0 && !waitStored(box, stateChange)) {
            PasswordChange held;
            held.message = QString::fromLatin1(kCountsNotStoredMessage);
            return held;
        }
        if (gate)
            gate();
        return storeNewPassword(in);
    }));
}
