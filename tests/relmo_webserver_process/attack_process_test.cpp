// The service program against what a host on the operator's network can do:
// silent connections from many addresses, wrong logins from many addresses,
// two uploads at once, an oversized previews list, a NUL in a password, HEAD,
// and the folders it keeps private. Every attacker runs in this process on
// loopback addresses (127.0.0.0/8), bounded in count and time.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "httpclient.h"
#include "attackers.h"
#include "servicelauncher.h"

namespace {

[[maybe_unused]] mode_t folderMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : mode_t(07777);
}

// What the service said of its web server, its warnings and errors (the end of it).
[[maybe_unused]] QByteArray webServerLines(const QByteArray &output)
{
    QByteArray said;
    for (const QByteArray &line : output.split('\n'))
        if (line.contains("web server") || line.contains("warning") || line.contains("critical"))
            said += line + '\n';
    return said.right(6000);
}

using servicelauncher::serveFor;
using servicelauncher::waitUntil;
using attackers::Guessers;
using attackers::SilentCrowd;

class AttackProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        ASSERT_TRUE(configDir.isValid() && ndiDir.isValid());
    }
    void startAndSignIn()
    {
        ASSERT_TRUE(service.start()) << service.output().right(2000).constData();
        ASSERT_TRUE(service.replaceInitialPassword());
    }
    QByteArray auth() const { return "admin:" + service.password(); }
    HttpReply from(const QString &source, const QByteArray &request)
    {
        return sendRawFrom(source, service.port(), request, 60000);
    }
    // Signs in from `source` as a browser does and returns the header line
    // that carries the device cookie of that sign-in.
    QByteArray browserSignIn(const QString &source)
    {
        const HttpReply signIn = from(source, makeRequest("GET", "/v2/status", {}, auth()));
        EXPECT_EQ(signIn.status, 200) << signIn.raw.left(600).constData();
        const QByteArray setCookie = signIn.header("Set-Cookie");
        EXPECT_TRUE(setCookie.startsWith("relmo-device=")) << signIn.raw.left(600).constData();
        return "Cookie: " + setCookie.left(setCookie.indexOf(';')) + "\r\n";
    }

    // The wait that means an operator's write beside a crowd was starved:
    // kStarvedMs (the crowd's connections end at their 5 s head deadline, so
    // a place turns over well within it), plus ten times the slowest of the
    // same write without the crowd, sent from `source` in this run first (a
    // machine slow for everyone is slow without any crowd too, and under
    // load the save and the password's hash take their time).
    static constexpr int kStarvedMs = 30000;
    int starvationWait(const QString &source, const QByteArray &extraHeaders = QByteArray())
    {
        qint64 slowest = 0;
        for (int i = 0; i < 5; ++i) {
            const QByteArray body = "{\"ndiLabel\": \"Alone " + QByteArray::number(i) + "\"}";
            QElapsedTimer took;
            took.start();
            const HttpReply reply = sendBodyFirstFrom(
                source, service.port(), makeRequest("PUT", "/v2/video/device/0/bank/0/tile/0", body, auth(), extraHeaders),
                kStarvedMs);
            slowest = qMax(slowest, took.elapsed());
            EXPECT_EQ(reply.status, 200) << "without the crowd: " << reply.raw.left(300).constData();
            serveFor(100);
        }
        // The slowest counts at most at the wait it had itself.
        return int(kStarvedMs + 10 * qMin<qint64>(slowest, kStarvedMs));
    }

    QTemporaryDir configDir;
    QTemporaryDir ndiDir;
    servicelauncher::Service service{configDir.path(), ndiDir.path()};
};

}  // namespace

#ifdef RELMO_ATTACK_TESTS
// Twenty addresses hold sixteen connections each that send nothing, or a byte
// every two seconds, and open them again when cut: an operator at another
// address signs in for the first time and reads the status, every time.
TEST_F(AttackProcess, SilentConnectionsFromManyAddressesLockNobodyOut)
{
    startAndSignIn();
    for (const int trickleMs : {0, 2000}) {
        SCOPED_TRACE(trickleMs ? "a byte every 2 s" : "nothing sent");
        QStringList sources;
        for (int i = 2; i <= 21; ++i)
            sources << QStringLiteral("127.0.0.%1").arg(i);
        SilentCrowd crowd(service.port(), sources, 16, trickleMs);
        // The crowd fills the service: more than it holds, so it is cut and
        // comes back all the time.
        ASSERT_TRUE(waitUntil([&] { return crowd.reopened() > 64; }, 60000)) << crowd.reopened();  // 320 > 256
        serveFor(500);
        // Fresh addresses (no remembered login) and one that signed in.
        int served = 0;
        for (int round = 0; round < 12; ++round) {
            const QString source = QStringLiteral("127.0.%1.%2").arg(10 + trickleMs / 1000).arg(1 + round);
            const HttpReply first = from(source, makeRequest("GET", "/v2/status", {}, auth()));
            EXPECT_EQ(first.status, 200) << source.toStdString() << " complete " << first.complete << " " << first.raw.left(200).constData();
            const HttpReply again = from(source, makeRequest("GET", "/v2/status", {}, auth()));
            EXPECT_EQ(again.status, 200) << source.toStdString() << ' ' << again.statusLine.constData();
            served += (first.status == 200) + (again.status == 200);
            serveFor(250);
        }
        EXPECT_EQ(served, 24);
        EXPECT_GT(crowd.reopened(), 0);  // the crowd's connections were cut and came back
    }
    if (HasFailure())
        ADD_FAILURE() << service.output().right(3000).constData();
}

// One upload at a time: a second one while the first is still arriving is
// refused (409) with a message; a declared size beyond the free space is
// refused (507) before its body; the first then completes.
TEST_F(AttackProcess, OneUploadAtATimeWithinTheFreeSpace)
{
    // An upload limit far above any disk, so that the free space decides.
    service.setExtra({}, {{"ZUK_RELMO_MAX_UPLOAD_BYTES", QString::number(1LL << 50)}});
    startAndSignIn();
    const QByteArray file(200000, 'u');
    const QByteArray body = "--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"f.pkg\"\r\n"
                            "Content-Type: application/octet-stream\r\n\r\n" +
                            file + "\r\n--b--\r\n";
    const QByteArray head = "POST /v2/upload HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic " + auth().toBase64() +
                            "\r\nContent-Type: multipart/form-data; boundary=b\r\nX-Requested-With: XMLHttpRequest\r\n"
                            "Content-Length: ";
    QTcpSocket first;
    QByteArray firstReply;
    QObject::connect(&first, &QTcpSocket::readyRead, [&] { firstReply += first.readAll(); });
    first.connectToHost("127.0.0.1", service.port());
    ASSERT_TRUE(waitUntil([&] { return first.state() == QAbstractSocket::ConnectedState; }, 30000));
    first.write(head + QByteArray::number(body.size()) + "\r\n\r\n" + body.left(body.size() / 2));
    // The first upload has begun once it is in the update messages.
    auto uploadsStarted = [&] {
        const HttpReply status = sendRaw(service.port(), makeRequest("GET", "/v2/system/status", {}, auth()));
        return status.body.count("Upload started");
    };
    ASSERT_TRUE(waitUntil([&] { return uploadsStarted() >= 1; }, 30000));

    const HttpReply second = sendRaw(service.port(), head + QByteArray::number(body.size()) + "\r\n\r\n" + body, 60000);
    EXPECT_EQ(second.status, 409) << second.raw.left(300).constData();
    EXPECT_TRUE(QJsonDocument::fromJson(second.body).object().value("message").toString().contains("another upload"))
        << second.body.constData();

    first.write(body.mid(body.size() / 2));
    ASSERT_TRUE(waitUntil([&] { return first.state() == QAbstractSocket::UnconnectedState; }, 60000));
    EXPECT_TRUE(firstReply.startsWith("HTTP/1.0 200")) << firstReply.left(300).constData();
    QFile stored(configDir.filePath("upload/upload.pkg"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), file);
    // Nothing of the refused ones is left beside it.
    EXPECT_EQ(QDir(configDir.filePath("upload")).entryList(QDir::Files | QDir::Hidden), QStringList{"upload.pkg"});
    // Once the first is done, the next may come; one beyond the free space
    // is refused before its body.
    const HttpReply tooBig = sendRaw(service.port(), head + QByteArray::number(1LL << 49) + "\r\n\r\n" + "--b", 60000);
    EXPECT_EQ(tooBig.status, 507) << tooBig.raw.left(300).constData();
    EXPECT_TRUE(QJsonDocument::fromJson(tooBig.body).object().value("message").toString().contains("free space"))
        << tooBig.body.constData();
    EXPECT_EQ(sendRaw(service.port(), head + QByteArray::number(body.size()) + "\r\n\r\n" + body, 60000).status, 200);
    EXPECT_EQ(QDir(configDir.filePath("upload")).entryList(QDir::Files | QDir::Hidden), QStringList{"upload.pkg"});
}

// The requests of the smaller attacks, each answered as it must be.
TEST_F(AttackProcess, PreviewsNulPasswordsAndHead)
{
    startAndSignIn();
    // 20,000 copies of one tile: refused, with a short reply.
    QByteArray many = "[";
    for (int i = 0; i < 20000; ++i)
        many += QByteArray(i ? "," : "") + "{\"deviceIdx\":0,\"bankIdx\":0,\"tileIdx\":0}";
    many += "]";
    const HttpReply previews = sendRaw(service.port(), makeRequest("PUT", "/v2/video/previews", many, auth()), 60000);
    EXPECT_EQ(previews.status, 400);
    EXPECT_LT(previews.raw.size(), 4096);
    // Every tile once: answered, one entry each.
    QByteArray all = "[";
    for (int d = 0; d < 2; ++d)
        for (int b = 0; b < 2; ++b)
            for (int t = 0; t < 4; ++t)
                all += QString("%1{\"deviceIdx\":%2,\"bankIdx\":%3,\"tileIdx\":%4}")
                           .arg(all.size() > 1 ? "," : "").arg(d).arg(b).arg(t).toUtf8();
    all += "]";
    const HttpReply every = sendRaw(service.port(), makeRequest("PUT", "/v2/video/previews", all, auth()), 60000);
    EXPECT_EQ(every.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(every.body).array().size(), 16);

    // A NUL (or another control character) in the credentials: 400, never a login.
    for (const QByteArray &tail : {QByteArray("\0anything", 9), QByteArray(1, '\0'), QByteArray("\n")}) {
        const HttpReply reply = sendRaw(service.port(), makeRequest("GET", "/v2/status", {}, auth() + tail), 60000);
        EXPECT_EQ(reply.status, 400) << tail.toHex().constData();
    }
    EXPECT_EQ(sendRaw(service.port(), makeRequest("GET", "/v2/status", {}, auth())).status, 200);

    // HEAD: the headers of GET, no body.
    const HttpReply page = sendRaw(service.port(), makeRequest("GET", "/index.html", {}, auth()));
    const HttpReply head = sendRaw(service.port(), makeRequest("HEAD", "/index.html", {}, auth()));
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty()) << head.body.left(80).constData();
    EXPECT_EQ(head.header("Content-Length"), page.header("Content-Length"));
    const HttpReply challenged = sendRaw(service.port(), makeRequest("HEAD", "/v2/status"));
    EXPECT_EQ(challenged.status, 401);
    EXPECT_TRUE(challenged.body.isEmpty());

    // Texts and numbers out of their bounds are not stored.
    const QByteArray tile = "/v2/video/device/0/bank/0/tile/0";
    EXPECT_EQ(sendRaw(service.port(), makeRequest("PUT", tile, "{\"ndiLabel\": \"A\\nB\"}", auth())).status, 400);
    EXPECT_EQ(sendRaw(service.port(), makeRequest("PUT", "/v2/settings", "{\"engineRefreshRate\": -1}", auth())).status,
              400);
    EXPECT_EQ(sendRaw(service.port(), makeRequest("PUT", "/v2/system/config", "{\"ndiVersion\": -1}", auth())).status,
              400);
    const HttpReply debug = sendRaw(service.port(), makeRequest("PUT", "/v2/debug", "{}", auth()));
    EXPECT_EQ(debug.status, 200);
    const QJsonObject stored =
        QJsonDocument::fromJson(sendRaw(service.port(), makeRequest("GET", "/v2/debug", {}, auth())).body).object();
    EXPECT_EQ(stored.value("statsLogging"), QJsonValue(false));
}

// The configuration and log folders are private: made 0700, and a folder
// open to others is set to 0700 at the start.
TEST_F(AttackProcess, ConfigurationAndLogFoldersAre0700)
{
    const QString config = configDir.filePath("made/config");
    const QString logs = configDir.filePath("logs");
    ASSERT_TRUE(QDir().mkpath(logs));
    ASSERT_EQ(::chmod(QFile::encodeName(logs).constData(), 0755), 0);
    servicelauncher::Service other(config, ndiDir.path(), configDir.path());
    ASSERT_TRUE(other.start()) << other.output().right(2000).constData();
    EXPECT_EQ(folderMode(config), mode_t(0700));
    EXPECT_EQ(folderMode(logs), mode_t(0700));
    EXPECT_TRUE(other.output().contains("set to 0700")) << other.output().right(2000).constData();
}
#endif  // RELMO_ATTACK_TESTS

#ifdef RELMO_GUESS_TESTS
// 250 addresses send wrong logins at 100 a second: once the attack is under
// way (every address has failed; each starts with a wrong API key, which
// fails at once), an operator signing in from a fresh address passes at the
// first try, and a remembered login is never held up.
TEST_F(AttackProcess, GuessesFromManyAddressesKeepNoOperatorOut)
{
    startAndSignIn();
    Guessers guessers(service.port(), 250, 100, true);
    ASSERT_TRUE(waitUntil([&] { return guessers.failedAddresses() >= 250; }, 240000))
        << guessers.failedAddresses() << " addresses failed so far";
    serveFor(2000);
    QByteArray credentials = auth();
    for (int round = 0; round < 5; ++round) {
        // A password just set: nothing is remembered, the slow check runs.
        const QByteArray next = "operator-password-" + QByteArray::number(round);
        const HttpReply change = from(QStringLiteral("127.0.21.1"),
                                      makeRequest("PUT", "/v2/system/password",
                                                  "{\"currentPassword\": \"" + credentials.mid(6) +
                                                      "\", \"newPassword\": \"" + next + "\"}",
                                                  credentials));
        ASSERT_EQ(change.status, 200) << change.raw.left(300).constData();
        ASSERT_TRUE(QJsonDocument::fromJson(change.body).object().value("successful").toBool()) << change.body.constData();
        credentials = "admin:" + next;
        const QString fresh = QStringLiteral("127.0.20.%1").arg(1 + round);
        const HttpReply first = from(fresh, makeRequest("GET", "/v2/status", {}, credentials));
        EXPECT_EQ(first.status, 200) << fresh.toStdString() << " complete " << first.complete << ' '
                                     << first.raw.left(200).constData();
        const HttpReply remembered = from(fresh, makeRequest("GET", "/v2/status", {}, credentials));
        EXPECT_EQ(remembered.status, 200) << fresh.toStdString();
        serveFor(500);
    }
    // The guesses were checked (401), held back (429) or, beyond the
    // queue, refused as busy (429): none passed.
    EXPECT_GT(guessers.sent(), 300);
    EXPECT_GT(guessers.answered(401), 0);
    EXPECT_EQ(guessers.answered(200), 0);
    if (HasFailure())
        ADD_FAILURE() << service.output().right(3000).constData();
}

#endif  // RELMO_GUESS_TESTS

#ifdef RELMO_PLACES_TESTS
// Sixteen silent connections from the operator's own address (a NAT or a
// proxy; on IPv6 any host of a remote /64): the address's own silent
// connections make room, and the signed-in operator is answered every time.
TEST_F(AttackProcess, SilentConnectionsOnTheOperatorsAddressLeaveItAPlace)
{
    startAndSignIn();
    const QString home = QStringLiteral("127.0.0.5");
    ASSERT_EQ(from(home, makeRequest("GET", "/v2/status", {}, auth())).status, 200);  // signed in from there
    SilentCrowd crowd(service.port(), {home}, 16, 0);
    ASSERT_TRUE(waitUntil([&] { return crowd.connected() == 16; }, 30000)) << crowd.connected();
    serveFor(500);
    int served = 0;
    for (int round = 0; round < 20; ++round) {
        const HttpReply reply = from(home, makeRequest("GET", "/v2/status", {}, auth()));
        EXPECT_EQ(reply.status, 200) << round << ' ' << reply.statusLine.constData();
        served += reply.status == 200;
        serveFor(500);
    }
    EXPECT_EQ(served, 20);
    EXPECT_GT(crowd.reopened(), 0);  // its silent connections were closed for the operator's
    if (HasFailure())
        ADD_FAILURE() << service.output().right(3000).constData();
}

// One mistyped password, then 15 addresses hold 16 silent connections each
// (every place an untrusted client may take): the operator's next login
// from the address of the typo is answered every time.
TEST_F(AttackProcess, OneTypoPutsTheOperatorBehindNoAttacker)
{
    startAndSignIn();
    const QString home = QStringLiteral("127.0.0.6");
    EXPECT_EQ(from(home, makeRequest("GET", "/v2/status", {}, "admin:operator-pasword")).status, 401);
    QStringList sources;
    for (int i = 2; i <= 16; ++i)
        sources << QStringLiteral("127.0.3.%1").arg(i);
    SilentCrowd crowd(service.port(), sources, 16, 0);
    ASSERT_TRUE(waitUntil([&] { return crowd.connected() >= 200; }, 60000)) << crowd.connected();
    serveFor(500);
    int served = 0;
    for (int round = 0; round < 12; ++round) {
        const HttpReply reply = from(home, makeRequest("GET", "/v2/status", {}, auth()));
        EXPECT_EQ(reply.status, 200) << round << ' ' << reply.statusLine.constData();
        served += reply.status == 200;
        serveFor(500);
    }
    EXPECT_EQ(served, 12);
    if (HasFailure())
        ADD_FAILURE() << service.output().right(3000).constData();
}

// Under a limit of 256 open files the service takes a connection cap that
// fits (and logs it), and while 240 connections trickle their heads (more
// than every place) an operator's write every 0.5 s is answered each time,
// each within the wait that means starvation (starvationWait: 30 s beyond
// ten times the same write without the crowd); no accept fails for want of
// a descriptor.
TEST_F(AttackProcess, UnderALowDescriptorLimitTheOperatorsWritesAreAnswered)
{
    service.setDescriptorLimit(256);
    startAndSignIn();
    const QRegularExpressionMatch fitted =
        QRegularExpression("at most (\\d+) connections [^;]*; (\\d+) open files allowed, (\\d+) in use")
            .match(QString::fromUtf8(service.output()));
    ASSERT_TRUE(fitted.hasMatch()) << service.output().right(3000).constData();
    EXPECT_EQ(fitted.captured(2).toInt(), 256);
    const int cap = fitted.captured(1).toInt();
    EXPECT_LT(cap + fitted.captured(3).toInt(), 256);
    const QString op = QStringLiteral("127.0.0.7");
    const int wait = starvationWait(op);
    ASSERT_FALSE(HasFailure());
    QStringList sources;
    for (int i = 2; i <= 16; ++i)
        sources << QStringLiteral("127.0.4.%1").arg(i);
    SilentCrowd crowd(service.port(), sources, 16, 1000);
    ASSERT_TRUE(waitUntil([&] { return crowd.reopened() > 64; }, 60000)) << crowd.reopened();
    int answered = 0;
    qint64 slowest = 0;
    for (int round = 0; round < 40; ++round) {
        // A stored field of a tile (a label): the write is on disk when answered.
        const QByteArray body = "{\"ndiLabel\": \"Studio " + QByteArray::number(round) + "\"}";
        const QByteArray request = makeRequest("PUT", "/v2/video/device/0/bank/0/tile/0", body, auth());
        // Blocking calls on a thread of their own while this thread serves
        // the crowd's events: the operator's client is not slowed down by
        // the attack's sockets in this process.
        QElapsedTimer took;
        took.start();
        const HttpReply reply = sendBodyFirstFrom(op, service.port(), request, wait);
        slowest = qMax(slowest, took.elapsed());
        EXPECT_EQ(reply.status, 200) << round << ' ' << reply.complete << " after " << took.elapsed() << " ms of "
                                     << wait << ' ' << reply.raw.left(300).constData();
        answered += reply.status == 200;
        serveFor(500);
    }
    EXPECT_EQ(answered, 40);
    EXPECT_LE(slowest, wait);
    EXPECT_FALSE(service.output().contains("could not be accepted"));
    if (HasFailure())
        ADD_FAILURE() << webServerLines(service.output()).constData();
}

// 16 connections on the operator's own address (a NAT, a proxy), each with a
// whole head and a wrong password of its own (one password sent again at
// once counts once), each sent again when answered: their
// checks wait at most half the address's places, and the operator's
// connections close the oldest of them. The address is soon locked out by
// those failures: the operator's browser, polling every 0.3 s with its
// remembered password and the device cookie of its sign-in, is answered
// every time but for a few, while the password without that cookie (what a
// guesser there may try among its candidates) is refused like any of them.
TEST_F(AttackProcess, WaitingChecksOnTheOperatorsAddressLeaveItItsAnswers)
{
    startAndSignIn();
    const QString home = QStringLiteral("127.0.0.8");
    const QByteArray cookie = browserSignIn(home);  // signed in from there
    ASSERT_FALSE(HasFailure());
    SilentCrowd crowd(service.port(), {home}, 16, 0, [](int n) {
        return makeRequest("GET", "/v2/status", {}, "admin:not-the-password-" + QByteArray::number(n));
    });
    ASSERT_TRUE(waitUntil([&] { return crowd.otherReplies() >= 32; }, 30000)) << crowd.otherReplies();
    int served = 0;
    int unavailable = 0;
    int lockedRounds = 0;
    int told = 0;
    const int rounds = 30;
    for (int round = 0; round < rounds; ++round) {
        const HttpReply reply = from(home, makeRequest("GET", "/v2/status", {}, auth(), cookie));
        served += reply.status == 200;
        unavailable += reply.status == 503;
        // A candidate, then the password, without the cookie: while the
        // address is locked both are refused unchecked; the password is never
        // let in right after a candidate was refused for the lock-out.
        // A round counts only when the lock-out still held when the password
        // came: its refusal said how long it had left (whole seconds, rounded
        // up), and the password was answered well within that. (A candidate
        // refused because the checks are busy says nothing of a lock-out.)
        QElapsedTimer pair;
        pair.start();
        const HttpReply wrong = from(home, makeRequest("GET", "/v2/status", {}, "admin:candidate-" + QByteArray::number(round)));
        const int right = from(home, makeRequest("GET", "/v2/status", {}, auth())).status;
        const qint64 tookMs = pair.elapsed();
        const int leftSeconds = wrong.header("Retry-After").toInt();
        const bool lockedThrough = wrong.status == 429 && wrong.body.contains("Too many failed logins") &&
                                   tookMs < (leftSeconds - 1) * 1000LL;
        lockedRounds += lockedThrough;
        told += lockedThrough && right == 200;
        serveFor(300);
    }
    EXPECT_GE(served * 100, rounds * 95) << served;
    EXPECT_EQ(unavailable, 0);
    // The crowd keeps the address locked out most of the time.
    EXPECT_GE(lockedRounds * 2, rounds) << lockedRounds;
    EXPECT_EQ(told, 0) << "the password was told apart from a refused candidate " << told << " times of " << lockedRounds;
    if (HasFailure())
        ADD_FAILURE() << service.output().right(3000).constData();
}

// Under a hard limit of 256 open files, 240 clients with the API key send
// a write's head and trickle its body a byte a second: their bodies are
// ended like slow uploads (408), they never take the places kept for
// signed-in clients, and the operator's browser, signed in from another
// address, has at least nine writes in ten answered, each within the wait
// that means starvation (starvationWait). (It sends its device cookie, as a
// browser does: at the connection cap the cookie proves a head at once, a
// password alone is never compared there.)
TEST_F(AttackProcess, KeyedTricklersUnderALowDescriptorLimitLeaveTheOperatorItsWrites)
{
    service.setDescriptorLimit(256);
    startAndSignIn();
    QFile keyFile(configDir.filePath("apikey"));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const QByteArray key = keyFile.readAll().trimmed();
    const QString op = QStringLiteral("127.0.0.9");
    const QByteArray cookie = browserSignIn(op);  // signed in first
    const int wait = starvationWait(op, cookie);
    ASSERT_FALSE(HasFailure());
    QStringList sources;
    for (int i = 1; i <= 240; ++i)
        sources << QStringLiteral("127.0.6.%1").arg(i);
    const QByteArray head = "PUT /v2/video/device/0/bank/0/tile/0 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-API-KEY: " + key +
                            "\r\nContent-Type: application/json\r\nContent-Length: 4096\r\n\r\n{";
    SilentCrowd crowd(service.port(), sources, 1, 1000, head);
    // The crowd presses on every place it may take: most of it connected at
    // once, or every trickler on average cut and back (the service stops
    // taking connections from the kernel's queue while its own is full, so
    // how many are connected at once depends on how fast it cuts them).
    ASSERT_TRUE(waitUntil([&] { return crowd.connected() >= 200 || crowd.reopened() >= 240; }, 60000))
        << crowd.connected() << ' ' << crowd.reopened();
    serveFor(1000);
    int answered = 0;
    qint64 slowest = 0;
    const int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        const QByteArray body = "{\"ndiLabel\": \"Studio " + QByteArray::number(round) + "\"}";
        QElapsedTimer took;
        took.start();
        const HttpReply reply = sendBodyFirstFrom(op, service.port(),
                                                  makeRequest("PUT", "/v2/video/device/0/bank/0/tile/0", body, auth(), cookie),
                                                  wait);
        // A write that is answered is answered within the wait.
        if (reply.status == 200)
            slowest = qMax(slowest, took.elapsed());
        answered += reply.status == 200;
        serveFor(500);
    }
    EXPECT_GE(answered * 10, rounds * 9) << answered << " answered within " << wait << " ms";
    EXPECT_LE(slowest, wait);
    EXPECT_FALSE(service.output().contains("could not be accepted"));
    if (HasFailure())
        ADD_FAILURE() << webServerLines(service.output()).constData();
}

#endif  // RELMO_PLACES_TESTS
