// The service program's login against a guesser and other web sites: wrong
// logins held back, repeated Authorization headers, cross-site writes, and a
// password file of the earlier form taken and rewritten, and the login's
// counts kept across a crash.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "httpclient.h"
#include "servicelauncher.h"
#include "zuksegment.h"

namespace {

mode_t fileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

// SHA3-512 over the raw SHA3-512 digest of "legacy-password": a password file
// as the service wrote it before its hashes were salted.
const QByteArray kLegacyHash =
    QCryptographicHash::hash(QCryptographicHash::hash("legacy-password", QCryptographicHash::Sha3_512),
                             QCryptographicHash::Sha3_512)
        .toHex();

class LoginProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        ASSERT_TRUE(configDir.isValid() && ndiDir.isValid());
        // Every log line says its level.
        service.setExtra({}, {{"ZUK_DEBUG_SHM_NAME", QString::fromStdString(zuktest::ChildSegmentName("login-process"))},
                              {"QT_MESSAGE_PATTERN", "[%{type}] %{if-category}%{category}: %{endif}%{message}"}});
    }
    bool start() { return service.start(); }
    QByteArray log() { return service.output(); }
    // The output so far, once it holds `needle` `times` times or after `ms`.
    QByteArray logOnce(const QByteArray &needle, int times = 1, int ms = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (log().count(needle) < times && clock.elapsed() < ms && service.running())
            service.waitForReadyRead(100);
        return service.output();
    }

    HttpReply send(const QByteArray &request) { return sendRaw(service.port(), request, 60000); }
    HttpReply getAs(const QByteArray &auth) { return send(makeRequest("GET", "/v2/status", {}, auth)); }

    QTemporaryDir configDir;
    QTemporaryDir ndiDir;
    servicelauncher::Service service{configDir.path(), ndiDir.path()};
};

}  // namespace

TEST_F(LoginProcess, EarlierPasswordFileIsTakenAndRewritten)
{
    {
        QFile file(configDir.filePath("password"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kLegacyHash + "\n");
    }
    ASSERT_TRUE(start()) << service.output().constData();
    EXPECT_EQ(getAs("admin:not-it-at-all").status, 401);
    EXPECT_EQ(QFile(configDir.filePath("password")).size(), kLegacyHash.size() + 1);

    EXPECT_EQ(getAs("admin:legacy-password").status, 200);
    QFile file(configDir.filePath("password"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_TRUE(stored.startsWith("$argon2id$v=19$")) << stored.constData();
    EXPECT_FALSE(stored.contains(kLegacyHash));
    EXPECT_EQ(fileMode(configDir.filePath("password")), mode_t(0600));
    EXPECT_EQ(getAs("admin:legacy-password").status, 200);
    EXPECT_EQ(getAs("admin:not-it-at-all").status, 401);

    // The failed logins are warnings with the address, without the password;
    // the sign-in between them cleared no count.
    const QByteArray warning = "[warning] relmo.login: failed login (password) from 127.0.0.1, failure ";
    const QByteArray text = logOnce(warning + "2");
    EXPECT_EQ(text.count(warning + "1"), 1) << text.constData();
    EXPECT_EQ(text.count(warning + "2"), 1) << text.constData();
    EXPECT_FALSE(text.contains("not-it-at-all"));
    EXPECT_FALSE(text.contains("legacy-password"));
}

TEST_F(LoginProcess, RepeatedAuthorizationAndCrossSiteWritesAreRefused)
{
    {
        QFile file(configDir.filePath("password"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kLegacyHash + "\n");
    }
    ASSERT_TRUE(start()) << service.output().constData();
    const QByteArray basic = "Authorization: Basic " + QByteArray("admin:legacy-password").toBase64() + "\r\n";
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(service.port()) + "\r\n";
    auto request = [&](const QByteArray &method, const QByteArray &path, const QByteArray &headers,
                       const QByteArray &body) {
        return method + ' ' + path + " HTTP/1.1\r\n" + host + basic + headers +
               "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    EXPECT_EQ(send(request("GET", "/v2/status", basic, {})).status, 400);
    EXPECT_EQ(send(request("GET", "/v2/status", "authorization: Basic " + QByteArray("admin:x").toBase64() + "\r\n", {}))
                  .status,
              400);

    const QByteArray settings = send(request("GET", "/v2/settings", {}, {})).body;
    ASSERT_TRUE(QJsonDocument::fromJson(settings).isObject()) << settings.constData();
    const QByteArray multipart = "Content-Type: multipart/form-data; boundary=b\r\n";
    const QByteArray upload = "--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"f\"\r\n"
                              "Content-Type: application/octet-stream\r\n\r\nabc\r\n--b--\r\n";
    struct Case {
        const char *what;
        QByteArray method;
        QByteArray path;
        QByteArray headers;
        QByteArray body;
        int status;
    } cases[] = {
        {"text/plain", "PUT", "/v2/settings", "Content-Type: text/plain\r\n", settings, 415},
        {"form", "PUT", "/v2/settings", "Content-Type: application/x-www-form-urlencoded\r\n", settings, 415},
        {"no content type", "PUT", "/v2/settings", "", settings, 415},
        {"foreign origin", "PUT", "/v2/settings",
         "Content-Type: application/json\r\nOrigin: http://evil.example\r\n", settings, 403},
        {"POST from a foreign origin", "POST", "/v2/acceptEula", "Origin: http://evil.example\r\n", {}, 403},
        {"POST as a form", "POST", "/v2/acceptEula", "Content-Type: application/x-www-form-urlencoded\r\n", "a=b", 415},
        {"upload without X-Requested-With", "POST", "/v2/upload", multipart, upload, 403},
        {"upload from a foreign origin", "POST", "/v2/upload",
         multipart + "X-Requested-With: XMLHttpRequest\r\nOrigin: http://evil.example\r\n", upload, 403},
        {"JSON from this origin", "PUT", "/v2/settings",
         "Content-Type: application/json\r\nOrigin: http://127.0.0.1:" + QByteArray::number(service.port()) + "\r\n", settings,
         200},
    };
    for (const Case &c : cases)
        EXPECT_EQ(send(request(c.method, c.path, c.headers, c.body)).status, c.status) << c.what;
}

TEST_F(LoginProcess, ThousandWrongLoginsAreHeldBackThenTheRightOnePasses)
{
    {
        QFile file(configDir.filePath("password"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kLegacyHash + "\n");
    }
    ASSERT_TRUE(start()) << service.output().constData();
    ASSERT_EQ(getAs("admin:legacy-password").status, 200);  // stored in the slow form from here on

    QElapsedTimer clock;
    clock.start();
    int checked = 0;  // answered 401: the password was looked at
    int heldBack = 0;  // answered 429
    QByteArray retryAfter;
    for (int i = 0; i < 1000; ++i) {
        const HttpReply reply = getAs("admin:guess-" + QByteArray::number(i));
        if (reply.status == 401) {
            ++checked;
        } else if (reply.status == 429) {
            ++heldBack;
            retryAfter = reply.header("Retry-After");
        } else {
            ADD_FAILURE() << "status " << reply.status << " for guess " << i;
        }
    }
    const qint64 seconds = clock.elapsed() / 1000 + 1;
    EXPECT_EQ(checked + heldBack, 1000);
    // Five free failures, then lock-outs of 1, 2, 4, ... s: however slow the
    // machine, no more than one check a second gets through after the first five.
    EXPECT_LE(checked, 5 + seconds) << "in " << seconds << " s";
    EXPECT_GE(heldBack, 1000 - 5 - seconds);
    ASSERT_FALSE(retryAfter.isEmpty());

    // The right password passes once the client waits as told.
    int status = 0;
    for (int attempt = 0; attempt < 4 && status != 200; ++attempt) {
        const HttpReply reply = getAs("admin:legacy-password");
        status = reply.status;
        if (status == 429)
            QThread::msleep(1000 * reply.header("Retry-After").toULong() + 100);
    }
    EXPECT_EQ(status, 200);
    const QByteArray text = logOnce("logins are refused for");
    EXPECT_FALSE(text.contains("guess-")) << "a password reached the log";
    EXPECT_TRUE(text.contains("logins are refused for"));
}

// The answer "the password was changed" is no oracle: from an address locked
// out by guesses, a list of candidates holding the replaced password is
// answered 429 throughout, the replaced one like any other.
TEST_F(LoginProcess, TheReplacedPasswordIsNotToldToALockedOutAddress)
{
    ASSERT_TRUE(start()) << log().right(2000).constData();
    const QByteArray replaced = service.initialPassword();
    ASSERT_TRUE(service.replaceInitialPassword());
    const QString guesser = QStringLiteral("127.0.30.1");
    auto guess = [&](const QByteArray &password) {
        return sendRawFrom(guesser, service.port(), makeRequest("GET", "/v2/status", {}, "admin:" + password), 60000);
    };
    // Wrong guesses until the address is locked out.
    int tries = 0;
    while (guess("guess-" + QByteArray::number(tries)).status != 429 && tries < 20)
        ++tries;
    ASSERT_LT(tries, 20);
    // Right after the lock-out began (the first one lasts a second): the
    // replaced password is refused unchecked, as any other candidate is.
    const HttpReply first = guess(replaced);
    EXPECT_EQ(first.status, 429) << first.raw.left(300).constData();
    EXPECT_FALSE(first.body.contains("was changed")) << first.body.constData();
    // Candidates that come later are refused or counted as failures, never
    // answered faster than the back-off lets them in.
    int locked = 0;
    for (int i = 0; i < 40; ++i)
        locked += guess("candidate-" + QByteArray::number(i)).status == 429;
    EXPECT_GT(locked, 30);
    // The operator's address is not locked: it is told.
    const HttpReply own = getAs("admin:" + replaced);
    EXPECT_EQ(own.status, 401);
    EXPECT_TRUE(own.body.contains("was changed")) << own.body.constData();
}

// The device cookie outlives a restart: its key is "device-key" in the
// configuration folder (0600). After the restart a guesser on the
// operator's address locks it out again; the operator's browser, with the
// cookie it got before the restart, is still answered there, a client
// without it is not.
TEST_F(LoginProcess, TheDeviceCookieOutlivesARestart)
{
    ASSERT_TRUE(start()) << log().right(2000).constData();
    ASSERT_TRUE(service.replaceInitialPassword());
    const QString shared = QStringLiteral("127.0.31.1");
    const QByteArray auth = "admin:" + service.password();
    auto from = [&](const QByteArray &credentials, const QByteArray &cookie) {
        return sendRawFrom(shared, service.port(),
                           makeRequest("GET", "/v2/status", {}, credentials,
                                       cookie.isEmpty() ? QByteArray() : "Cookie: " + cookie + "\r\n"),
                           60000);
    };
    const HttpReply first = from(auth, {});
    ASSERT_EQ(first.status, 200) << first.raw.left(300).constData();
    const QByteArray setCookie = first.header("Set-Cookie");
    const QByteArray cookie = setCookie.left(setCookie.indexOf(';'));
    ASSERT_TRUE(cookie.startsWith("relmo-device=")) << setCookie.constData();
    EXPECT_EQ(fileMode(configDir.filePath("device-key")), mode_t(0600));

    service.terminate();
    ASSERT_EQ(service.waitForExit(60000), 0) << log().right(2000).constData();
    ASSERT_TRUE(start()) << log().right(2000).constData();
    int tries = 0;
    while (from("admin:guess-" + QByteArray::number(tries), {}).status != 429 && tries < 20)
        ++tries;
    ASSERT_LT(tries, 20);
    EXPECT_EQ(from(auth, {}).status, 429);
    const HttpReply browser = from(auth, cookie);
    EXPECT_EQ(browser.status, 200) << browser.raw.left(300).constData();
}

// A crash right after a /24 has spent its share of the account's budget
// gives that /24 no new candidates: the failed checks are on disk
// ("login-state") before their answers, and read back at the start.
TEST_F(LoginProcess, ACrashGivesAGuesserNoNewCandidates)
{
    ASSERT_TRUE(start()) << log().right(2000).constData();
    ASSERT_TRUE(service.replaceInitialPassword());
    const QByteArray auth = "admin:" + service.password();
    auto from = [&](const QString &source, const QByteArray &credentials) {
        return sendRawFrom(source, service.port(), makeRequest("GET", "/v2/status", {}, credentials), 60000);
    };
    // One candidate from each of 20 addresses of one /24: no lock-out, the
    // /24's fifth of the budget spent.
    for (int i = 1; i <= 20; ++i)
        ASSERT_EQ(from(QStringLiteral("127.0.32.%1").arg(i), "admin:guess-" + QByteArray::number(i)).status, 401) << i;
    ASSERT_EQ(from(QStringLiteral("127.0.32.99"), auth).status, 429);
    service.kill9();
    service.waitForExit(60000);
    ASSERT_TRUE(start()) << log().right(2000).constData();
    const HttpReply after = from(QStringLiteral("127.0.32.98"), auth);
    EXPECT_EQ(after.status, 429) << after.raw.left(400).constData();
    EXPECT_TRUE(after.body.contains("not signed in before")) << after.body.constData();
    // Elsewhere the account's budget still takes the operator.
    EXPECT_EQ(from(QStringLiteral("127.0.33.1"), auth).status, 200);
    EXPECT_EQ(fileMode(configDir.filePath("login-state")), mode_t(0600));
}
