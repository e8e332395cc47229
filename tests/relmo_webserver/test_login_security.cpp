// What slows password guessing and keeps other web sites out: the salted slow
// password hash and the migration from the earlier form, the failed-login
// back-off, the cache of verified passwords, repeated headers and the
// cross-site rules.
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>
#include <QSemaphore>
#include <QThread>
#include <QDir>
#include <QTest>

#include "relmoconfig.h"
#include "relmoconnectionmanager.h"
#include "relmofilehandler.h"
#include "relmowebserverauthbackoff.h"
#include "relmowebserverauthgate.h"
#include "relmowebserverauthstate.h"
#include "relmowebserverauthrequest.h"
#include "relmowebserverapihandler.h"
#include "relmowebserverloginqueue.h"
#include "storefixture.h"
#include "webfixture.h"
#include "zukleftovers.h"

#include <QSet>
#include <atomic>
#include <functional>
#include <vector>

#include <memory>

namespace {

QHttpHeaderMap headerMap(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QHttpHeaderMap map;
    for (const auto &h : list)
        map.insert(QByteArray(h.first), QByteArray(h.second));
    return map;
}

// Collects the messages of the login's logging category.
struct LoginLog {
    struct Entry {
        QtMsgType type;
        QString text;
    };
    static QList<Entry> &entries()
    {
        static QList<Entry> list;
        return list;
    }
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (context.category && QByteArray(context.category) == "relmo.login")
            entries().append({type, text});
    }
    LoginLog() : previous(qInstallMessageHandler(&LoginLog::handler)) { entries().clear(); }
    ~LoginLog() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

}  // namespace

TEST(PasswordHash, Argon2idIsSaltedAndVerifies)
{
    const QString password = QString::fromUtf8("p\xc3\xa4ss:word");
    const QString a = RelmoWebServerAuth::hashPassword(password);
    const QString b = RelmoWebServerAuth::hashPassword(password);
    ASSERT_TRUE(a.startsWith("$argon2id$v=19$")) << a.toStdString();
    EXPECT_NE(a, b);  // a fresh salt each time
    EXPECT_FALSE(a.contains(password));
    EXPECT_TRUE(RelmoWebServerAuth::verifyHash(a, password));
    EXPECT_TRUE(RelmoWebServerAuth::verifyHash(b, password));
    EXPECT_FALSE(RelmoWebServerAuth::verifyHash(a, "pass:word"));
    EXPECT_FALSE(RelmoWebServerAuth::verifyHash(a, QString()));
    EXPECT_FALSE(RelmoWebServerAuth::needsRehash(a));
}

TEST(PasswordHash, StoredFormsAndRehash)
{
    const QString legacy = RelmoWebServerAuth::legacyHashPassword("secret-pass");
    struct Case {
        const char *what;
        QString stored;
        QString password;
        bool verifies;
        bool needsRehash;
    } cases[] = {
        {"earlier form", legacy, "secret-pass", true, true},
        {"earlier form, wrong password", legacy, "secret-pas", false, true},
        {"earlier form in upper case", legacy.toUpper(), "secret-pass", false, true},
        {"empty", QString(), "", false, true},
        {"broken argon2 text", "$argon2id$v=19$m=19456,t=2,p=1$broken", "secret-pass", false, true},
        {"argon2i, not argon2id", "$argon2i$v=19$m=19456,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaA", "x", false, true},
        {"cheaper argon2id", "$argon2id$v=19$m=1024,t=1,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaA", "x", false,
         true},
        {"any other text", "not a hash", "not a hash", false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RelmoWebServerAuth::verifyHash(c.stored, c.password), c.verifies) << c.what;
        EXPECT_EQ(RelmoWebServerAuth::needsRehash(c.stored), c.needsRehash) << c.what;
    }
}

TEST(LoginBackoff, FreeFailuresThenDoublingUpToTheCap)
{
    RelmoLoginBackoff::Policy policy;
    policy.freeFailures = 3;
    policy.firstLockMs = 1000;
    policy.maxLockMs = 5000;
    RelmoLoginBackoff backoff(policy);
    const QByteArray a = "a";
    qint64 now = 100;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(backoff.lockedForMs(a, now), 0);
        EXPECT_EQ(backoff.failed(a, now), 0) << i;
    }
    const qint64 expected[] = {1000, 2000, 4000, 5000, 5000};
    for (qint64 lock : expected) {
        EXPECT_EQ(backoff.failed(a, now), lock);
        EXPECT_EQ(backoff.lockedForMs(a, now + 1), lock - 1);  // refused while locked
        EXPECT_EQ(backoff.lockedForMs(a, now + lock), 0);
        now += lock;
    }
    EXPECT_EQ(backoff.failures(a), 8);
    EXPECT_EQ(backoff.takeRefusals(a), 5);
    EXPECT_EQ(backoff.takeRefusals(a), 0);
    // Another client is not affected; failures end only with time.
    EXPECT_EQ(backoff.failed("b", now), 0);
    EXPECT_EQ(backoff.failed(a, now + policy.forgetMs + 1), 0);
    EXPECT_EQ(backoff.failures(a), 1);
}

TEST(LoginBackoff, FailuresAreForgottenAndClientsBounded)
{
    RelmoLoginBackoff::Policy policy;
    policy.freeFailures = 1;
    policy.forgetMs = 10000;
    policy.maxClients = 3;
    RelmoLoginBackoff backoff(policy);
    EXPECT_EQ(backoff.failed("a", 0), 0);
    EXPECT_GT(backoff.failed("a", 1), 0);
    // Long after its last failure the count starts again.
    EXPECT_EQ(backoff.failed("a", 20000), 0);
    EXPECT_EQ(backoff.failures("a"), 1);
    backoff.failed("b", 20001);
    backoff.failed("c", 20002);
    backoff.failed("d", 20003);  // full: the oldest, "a", goes
    EXPECT_EQ(backoff.trackedClients(), 3);
    EXPECT_EQ(backoff.failures("a"), 0);
    EXPECT_EQ(backoff.failures("d"), 1);
}

// A full table makes room with clients that are neither locked out nor past
// their free failures, the fewest failures first: cheap failures from fresh
// addresses never push a locked-out guesser out to give it new free guesses.
// A table full of locked-out clients takes no newcomer.
TEST(LoginBackoff, AFullTableNeverGivesUpALockedOrEscalatedClient)
{
    RelmoLoginBackoff::Policy policy;
    policy.freeFailures = 2;
    policy.firstLockMs = 1000;
    policy.maxClients = 3;
    RelmoLoginBackoff backoff(policy);
    for (int i = 0; i < 3; ++i)
        backoff.failed("locked", i);  // locked at its third, until 1002
    for (int i = 0; i < 3; ++i)
        backoff.failed("escalated", 10 + i);  // its lock over at 1012, still past its free failures
    backoff.failed("one", 20);
    backoff.failed("two", 1100);  // full: "one" is the only one that may go
    EXPECT_EQ(backoff.failures("one"), 0);
    EXPECT_EQ(backoff.failures("two"), 1);
    for (int i = 0; i < 100; ++i)
        backoff.failed("fresh-" + QByteArray::number(i), 1101 + i);
    EXPECT_EQ(backoff.trackedClients(), 3);
    EXPECT_EQ(backoff.failures("locked"), 3);
    EXPECT_EQ(backoff.failures("escalated"), 3);
    EXPECT_EQ(backoff.failed("locked", 1300), 2000);  // no free guess given back
    // Only locked and failing clients left: a newcomer is not tracked (the
    // account's budget holds it).
    backoff.failed("fresh-99", 1301);
    backoff.failed("fresh-99", 1302);
    EXPECT_EQ(backoff.failed("newcomer", 1303), 0);
    EXPECT_EQ(backoff.trackedClients(), 3);
    EXPECT_EQ(backoff.failures("newcomer"), 0);
    EXPECT_EQ(backoff.failures("fresh-99"), 3);
}

// The account's budget: a rolling hour of failed checks, a fifth of it per
// prefix; checks in flight hold their place.
TEST(LoginBudget, ARollingHourAndAFifthPerPrefix)
{
    RelmoLoginBudget budget;  // the service's: 100 an hour, 20 per prefix
    const RelmoLoginBudget::Policy &policy = budget.policy();
    EXPECT_EQ(policy.perHour, 100);
    EXPECT_EQ(policy.perPrefix, 20);
    const auto prefix = [](int i) { return "10.0." + QByteArray::number(i); };
    for (int i = 0; i < policy.perPrefix; ++i) {
        EXPECT_EQ(budget.waitMs(prefix(0), 1000 + i), 0) << i;
        budget.failed(prefix(0), 1000 + i, false);
    }
    // The prefix has had its fifth: until its first failure leaves the hour.
    bool prefixOnly = false;
    EXPECT_EQ(budget.waitMs(prefix(0), 2000, &prefixOnly), 1000 + policy.windowMs - 2000);
    EXPECT_TRUE(prefixOnly);  // the account has room: the prefix alone waits
    EXPECT_EQ(budget.waitMs(prefix(1), 2000), 0);
    for (int p = 1; p < 5; ++p)
        for (int i = 0; i < policy.perPrefix; ++i)
            budget.failed(prefix(p), 3000, false);
    EXPECT_EQ(budget.failures(3000), policy.perHour);
    // The account has had its hour, whatever the prefix.
    EXPECT_EQ(budget.waitMs(prefix(9), 3000, &prefixOnly), 1000 + policy.windowMs - 3000);
    EXPECT_FALSE(prefixOnly);
    EXPECT_GT(budget.waitMs(prefix(0), 3000, &prefixOnly), 0);
    EXPECT_FALSE(prefixOnly);  // its fifth and the account's hour both spent
    EXPECT_EQ(budget.waitMs(prefix(9), 1000 + policy.windowMs), 0);
    EXPECT_EQ(budget.failures(1000 + policy.windowMs), policy.perHour - 1);
    // A reservation holds a place until it fails or is released.
    budget.reserve(prefix(9));
    EXPECT_GT(budget.waitMs(prefix(8), 1000 + policy.windowMs), 0);
    budget.release(prefix(9));
    EXPECT_EQ(budget.waitMs(prefix(8), 1000 + policy.windowMs), 0);
    budget.reserve(prefix(9));
    budget.failed(prefix(9), 1000 + policy.windowMs, true);
    EXPECT_EQ(budget.reserved(), 0);
    EXPECT_EQ(budget.failures(prefix(9), 1000 + policy.windowMs), 1);
    EXPECT_EQ(budget.failures(3000 + 2 * policy.windowMs), 0);
}

// Failures spread over the addresses of one /24 (or IPv6 /48): past the
// prefix's bound within a window, its addresses that fail get no free
// failures, so each further guess of the prefix starts a lock-out.
TEST(LoginBackoff, APrefixPastItsBoundGivesItsAddressesNoFreeFailures)
{
    RelmoLoginBackoff::Policy policy;  // the service's: 5 free, 20 a minute per prefix
    RelmoLoginBackoff backoff(policy);
    auto address = [](const char *text) { return QHostAddress(QString::fromLatin1(text)); };
    auto fail = [&](const char *text, qint64 now) {
        const QHostAddress a = address(text);
        return backoff.failed(RelmoLoginBackoff::clientKey(a), now, RelmoLoginQueue::prefixKey(a));
    };
    for (int i = 1; i <= policy.prefixFailures; ++i)
        EXPECT_EQ(fail(QStringLiteral("10.1.2.%1").arg(i).toLatin1().constData(), i), 0) << i;
    EXPECT_EQ(backoff.prefixFailures(RelmoLoginQueue::prefixKey(address("10.1.2.200")), 30), policy.prefixFailures);
    // The next address of the prefix: locked at its first failure.
    EXPECT_EQ(fail("10.1.2.100", 30), policy.firstLockMs);
    EXPECT_TRUE(backoff.failing(RelmoLoginBackoff::clientKey(address("10.1.2.100"))));
    // An address seen before loses its free failures at its next one.
    EXPECT_EQ(fail("10.1.2.1", 31), 2 * policy.firstLockMs);
    // Another /24, and an IPv6 /48 beside it, are not touched.
    EXPECT_EQ(fail("10.1.3.1", 32), 0);
    for (int i = 1; i <= policy.prefixFailures + 1; ++i)
        fail(QStringLiteral("2001:db8:1:%1::1").arg(i, 0, 16).toLatin1().constData(), 40);
    EXPECT_GT(fail("2001:db8:1:ff::1", 41), 0);
    EXPECT_EQ(fail("2001:db8:2::1", 41), 0);
    // A minute on the prefix has its free failures again.
    EXPECT_EQ(fail("10.1.2.101", 30 + policy.prefixWindowMs), 0);
}

TEST(LoginBackoff, ClientKeysAreThePlacesKeys)
{
    using B = RelmoLoginBackoff;
    struct Pair {
        const char *a;
        const char *b;
        bool sameClient;
    };
    const Pair pairs[] = {
        {"192.0.2.7", "::ffff:192.0.2.7", true},
        {"192.0.2.7", "192.0.2.8", false},
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff::9", true},  // a remote host holds its /64
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"fe80::1", "fe80::2", false},  // link-local neighbours all share fe80::/64
        {"fe80::1", "fe80::1", true},
        {"::1", "127.0.0.1", false},
    };
    for (const Pair &p : pairs) {
        const QHostAddress a{QString::fromLatin1(p.a)};
        const QHostAddress b{QString::fromLatin1(p.b)};
        EXPECT_EQ(B::clientKey(a) == B::clientKey(b), p.sameClient) << p.a << " " << p.b;
        EXPECT_EQ(B::clientKey(a), RelmoConnectionManager::clientKey(a).toUtf8()) << p.a;
    }
    // Two hosts on this server's own IPv6 networks, where the /64 is the
    // whole segment, are two clients.
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv6Protocol || ip.isLinkLocal() || ip.isLoopback() ||
                entry.prefixLength() < 32 || entry.prefixLength() > 64)
                continue;
            Q_IPV6ADDR other = ip.toIPv6Address();
            other[15] ^= 1;
            EXPECT_NE(B::clientKey(ip), B::clientKey(QHostAddress(other))) << ip.toString().toStdString();
            EXPECT_EQ(B::clientKey(ip), RelmoConnectionManager::clientKey(ip).toUtf8());
        }
}

TEST(RequestGuard, JsonContentTypes)
{
    struct Case {
        const char *type;
        bool json;
    } cases[] = {
        {"application/json", true},
        {"Application/JSON", true},
        {"application/json; charset=utf-8", true},
        {"application/json;charset=\"UTF-8\"", true},
        {"application/json;", true},
        {"application/json; charset=iso-8859-1", false},
        {"application/json; boundary=x", false},
        {"application/jsonx", false},
        {"text/plain", false},
        {"application/x-www-form-urlencoded", false},
        {"multipart/form-data; boundary=x", false},
        {"text/plain; application/json", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RelmoRequestGuard::isJsonContentType(c.type), c.json) << c.type;
}

TEST(RequestGuard, OriginAgainstHost)
{
    struct Case {
        const char *origin;
        const char *host;
        bool match;
    } cases[] = {
        {"http://unit.local:8080", "unit.local:8080", true},
        {"http://UNIT.local:8080", "unit.LOCAL:8080", true},
        {"http://unit.local", "unit.local", true},
        {"http://unit.local", "unit.local:80", true},
        {"https://unit.local", "unit.local", true},  // behind a TLS proxy
        {"http://[::1]:8080", "[::1]:8080", true},
        {"http://127.0.0.1:8080", "127.0.0.1:8080", true},
        {"http://unit.local:8081", "unit.local:8080", false},
        {"http://evil.example", "unit.local", false},
        {"http://unit.local.evil.example", "unit.local", false},
        {"https://unit.local", "unit.local:80", false},
        {"null", "unit.local", false},
        {"", "unit.local", false},
        {"http://unit.local", "", false},
        {"file://unit.local", "unit.local", false},
        {"http://user@unit.local", "unit.local", false},
        {"http://unit.local/path", "unit.local", false},
        {"unit.local", "unit.local", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RelmoRequestGuard::originMatchesHost(c.origin, c.host), c.match) << c.origin << " / " << c.host;
}

TEST(RequestGuard, CrossSiteRules)
{
    using K = RelmoRequestGuard::BodyKind;
    const char *json = "application/json";
    const char *multipart = "multipart/form-data; boundary=b";
    struct Case {
        const char *what;
        const char *method;
        QHttpHeaderMap headers;
        K body;
        int status;
    } cases[] = {
        {"JSON write", "PUT", headerMap({{"Content-Type", json}, {"Content-Length", "2"}}), K::Json, 0},
        {"text/plain", "PUT", headerMap({{"Content-Type", "text/plain"}, {"Content-Length", "2"}}), K::Json, 415},
        {"form", "POST", headerMap({{"content-type", "application/x-www-form-urlencoded"}}), K::Json, 415},
        {"no content type", "PUT", headerMap({{"Content-Length", "2"}}), K::Json, 415},
        {"no content type, empty body", "PUT", headerMap({}), K::Json, 415},
        {"body on an operation without one", "POST", headerMap({{"Content-Length", "5"}}), K::None, 415},
        {"chunked body", "POST", headerMap({{"Transfer-Encoding", "chunked"}}), K::None, 415},
        {"no body, no type", "POST", headerMap({{"Content-Length", "0"}}), K::None, 0},
        {"DELETE with a body", "DELETE", headerMap({{"Content-Length", "3"}}), K::None, 415},
        {"same origin", "PUT", headerMap({{"Content-Type", json}, {"Origin", "http://h:1"}, {"Host", "h:1"}}), K::Json, 0},
        {"foreign origin", "PUT", headerMap({{"Content-Type", json}, {"Origin", "http://x"}, {"Host", "h"}}), K::Json, 403},
        {"empty origin", "POST", headerMap({{"Origin", ""}, {"Host", "h"}}), K::None, 403},
        {"foreign origin, no body", "POST", headerMap({{"Origin", "http://x"}, {"Host", "h"}}), K::None, 403},
        {"foreign origin, OPTIONS", "OPTIONS", headerMap({{"Origin", "http://x"}, {"Host", "h"}}), K::None, 403},
        {"foreign origin, GET", "GET", headerMap({{"Origin", "http://x"}, {"Host", "h"}}), K::Json, 0},
        {"foreign origin, HEAD", "HEAD", headerMap({{"Origin", "http://x"}, {"Host", "h"}}), K::None, 0},
        {"GET with text body", "GET", headerMap({{"Content-Type", "text/plain"}, {"Content-Length", "2"}}), K::None, 0},
        {"upload", "POST", headerMap({{"Content-Type", multipart}, {"X-Requested-With", "XMLHttpRequest"}}), K::Upload, 0},
        {"upload without the header", "POST", headerMap({{"Content-Type", multipart}}), K::Upload, 403},
        {"upload with an empty header", "POST", headerMap({{"Content-Type", multipart}, {"X-Requested-With", " "}}),
         K::Upload, 403},
        {"upload as text", "POST", headerMap({{"Content-Type", "text/plain"}, {"X-Requested-With", "x"}}), K::Upload, 415},
        {"upload from another origin", "POST",
         headerMap({{"Content-Type", multipart}, {"X-Requested-With", "x"}, {"Origin", "http://x"}, {"Host", "h"}}),
         K::Upload, 403},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RelmoRequestGuard::checkCrossSite(c.method, c.headers, c.body).status, c.status) << c.what;
}

TEST(RequestGuard, RepeatedHeadersAndBasicCredentials)
{
    const QHttpHeaderMap one = headerMap({{"Authorization", "Basic x"}, {"Host", "h"}});
    const QByteArray twice = "GET / HTTP/1.1\r\nHost: h\r\nAuthorization: Basic x\r\nauthorization : Basic y\r\n\r\n";
    EXPECT_EQ(RelmoRequestGuard::headerCount("GET / HTTP/1.1\r\nHost: h\r\n\r\n", one, "authorization"), 1);
    EXPECT_EQ(RelmoRequestGuard::headerCount(twice, one, "Authorization"), 2);
    EXPECT_EQ(RelmoRequestGuard::headerCount(QByteArray(), one, "X-API-KEY"), 0);
    // Spellings that differ in case are apart in the parsed map.
    EXPECT_EQ(RelmoRequestGuard::checkSingleHeaders(QByteArray(), headerMap({{"Origin", "a"}, {"ORIGIN", "b"}})).status,
              400);
    EXPECT_EQ(RelmoRequestGuard::checkSingleHeaders(twice, one).status, 400);
    EXPECT_EQ(RelmoRequestGuard::checkSingleHeaders("GET / HTTP/1.1\r\nX-Api-Key: a\r\nX-API-KEY: b\r\n\r\n", one).status,
              400);
    EXPECT_EQ(RelmoRequestGuard::checkSingleHeaders("GET / HTTP/1.1\r\nHost: h\r\nAccept: a\r\nAccept: b\r\n\r\n", one)
                  .status,
              0);

    struct Case {
        QByteArray value;
        bool ok;
        QString user;
        QString password;
    } cases[] = {
        {"Basic " + QByteArray("admin:pa:ss").toBase64(), true, "admin", "pa:ss"},
        {"basic " + QByteArray("admin:").toBase64(), true, "admin", ""},
        {"Basic", false, {}, {}},
        {"Basic " + QByteArray("admin").toBase64(), false, {}, {}},
        {"Basic !!!!", false, {}, {}},
        {"Bearer " + QByteArray("admin:x").toBase64(), false, {}, {}},
        {"Basic  " + QByteArray("admin:x").toBase64(), false, {}, {}},
        {"Basic " + QByteArray("admin:pw\0rest", 13).toBase64(), false, {}, {}},
        {"Basic " + QByteArray("admin:\xff\xfe").toBase64(), false, {}, {}},
        {"Basic " + QByteArray("admin:p\xc3\xa4ss \xef\xbf\xbd").toBase64(), true, "admin",
         QString::fromUtf8("p\xc3\xa4ss \xef\xbf\xbd")},
    };
    for (const Case &c : cases) {
        QString user;
        QString password;
        EXPECT_EQ(RelmoRequestGuard::parseBasic(c.value, &user, &password), c.ok) << c.value.constData();
        if (c.ok) {
            EXPECT_EQ(user, c.user);
            EXPECT_EQ(password, c.password);
        }
    }
}

TEST(RequestGuard, CookieValues)
{
    struct Case {
        const char *header;
        const char *value;
    } cases[] = {
        {"relmo-device=abc", "abc"},
        {"theme=dark; relmo-device=abc; x=1", "abc"},
        {"  relmo-device = abc  ", "abc"},
        {"relmo-device=\"abc\"", "abc"},
        {"relmo-device=abc; relmo-device=def", "abc"},  // the first
        {"relmo-devices=abc", ""},
        {"xrelmo-device=abc", ""},
        {"relmo-device", ""},
        {"relmo-device=", ""},
        {"", ""},
        {";;;=;", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RelmoRequestGuard::cookieValue(c.header, "relmo-device"), QByteArray(c.value)) << c.header;
}

// The gate as one decision, row by row: what a request brings and what the
// login knows of its address, its cookie and the account, and the verdict.
// Nothing that tells a right password from a wrong one (the remembered one)
// is asked before everything a wrong candidate meets has been passed.
TEST(LoginGate, Verdicts)
{
    using namespace RelmoLoginGate;
    const Limits limits{8, 5};
    const auto password = [] {
        Input in;
        in.credentials = Credentials::Password;
        return in;
    };
    const auto device = [&](int failures, int others, bool same = false) {
        Input in = password();
        in.device = true;
        in.deviceFailures = failures;
        in.deviceCandidates = others;
        in.sameCandidateWaiting = same;
        return in;
    };
    const auto with = [](Input in, const std::function<void(Input &)> &change) {
        change(in);
        return in;
    };
    struct Row {
        const char *what;
        Input in;
        Remembered remembered;
        Action action;
        qint64 retryMs;
        bool asked;  // the remembered password was looked at
        bool countFailure = false;
        bool attempt = false;
        bool budgeted = false;
    };
    const Row rows[] = {
        {"the API key, even while locked out", with(Input(), [](Input &i) { i.apiKeyCame = i.apiKeyRight = true; i.lockedMs = 9000; }),
         Remembered::Unknown, Action::PassKey, 0, false},
        {"the open path", with(Input(), [](Input &i) { i.openPath = true; }), Remembered::Unknown, Action::PassOpen, 0, false},
        {"control characters", with(Input(), [](Input &i) { i.credentials = Credentials::ControlCharacters; i.lockedMs = 5; }),
         Remembered::Unknown, Action::RefuseControl, 0, false},
        {"no credentials", Input(), Remembered::Unknown, Action::RefuseUnsigned, 0, false},
        {"no credentials, locked", with(Input(), [](Input &i) { i.lockedMs = 3000; }), Remembered::Unknown,
         Action::RefuseLocked, 3000, false},
        {"a wrong API key", with(Input(), [](Input &i) { i.apiKeyCame = true; }), Remembered::Unknown,
         Action::RefuseUnsigned, 0, false, true},
        {"malformed credentials", with(Input(), [](Input &i) { i.credentials = Credentials::Malformed; }),
         Remembered::Unknown, Action::RefuseUnsigned, 0, false, true},
        {"a password, no hash to be had", with(password(), [](Input &i) { i.hashing = false; }), Remembered::Unknown,
         Action::RefuseUnsigned, 0, false, true},
        {"a password from a locked address", with(password(), [](Input &i) { i.lockedMs = 2000; i.trusted = true; }),
         Remembered::Right, Action::RefuseLocked, 2000, false},
        {"the account's budget spent", with(password(), [](Input &i) { i.budgetWaitMs = 600000; i.trusted = true; }),
         Remembered::Right, Action::RefuseBudget, 600000, false, false, true},
        {"the /24's fifth spent, the account's room left",
         with(password(), [](Input &i) { i.budgetWaitMs = 500000; i.budgetOfPrefix = true; i.trusted = true; }),
         Remembered::Right, Action::RefusePrefixBudget, 500000, false, false, true},
        {"a device skips the /24's fifth",
         with(device(0, 0), [](Input &i) { i.budgetWaitMs = 500000; i.budgetOfPrefix = true; }), Remembered::Unknown,
         Action::Queue, 0, true},
        {"the address's checks full", with(password(), [](Input &i) { i.addressWaiting = 8; }), Remembered::Unknown,
         Action::RefuseBusy, 1000, false, false, true},
        {"a stranger's candidate", password(), Remembered::Right, Action::Queue, 0, false, false, false, true},
        {"a stranger's candidate that just failed", with(password(), [](Input &i) { i.justFailed = true; }),
         Remembered::Unknown, Action::WrongAgain, 0, false},
        {"a trusted address, remembered right", with(password(), [](Input &i) { i.trusted = true; }), Remembered::Right,
         Action::PassRemembered, 0, true},
        {"a trusted address, remembered wrong", with(password(), [](Input &i) { i.trusted = true; }), Remembered::Wrong,
         Action::WrongRemembered, 0, true},
        {"a trusted address, the same wrong again", with(password(), [](Input &i) { i.trusted = true; i.justFailed = true; }),
         Remembered::Wrong, Action::WrongAgain, 0, true},
        {"a trusted address, an unknown user", with(password(), [](Input &i) { i.trusted = true; i.userKnown = false; }),
         Remembered::Right, Action::WrongRemembered, 0, false},
        {"a trusted address, nothing remembered", with(password(), [](Input &i) { i.trusted = true; }),
         Remembered::Unknown, Action::Queue, 0, true, false, false, true},
        {"a device skips the lock-out and the budget",
         with(device(0, 0), [](Input &i) { i.lockedMs = 60000; i.budgetWaitMs = 600000; }), Remembered::Unknown,
         Action::Queue, 0, true},
        {"a device, remembered right", device(4, 0), Remembered::Right, Action::PassRemembered, 0, true},
        {"a device, remembered wrong", device(4, 0), Remembered::Wrong, Action::WrongRemembered, 0, true},
        {"a device with 3 failures and 2 waiting", device(3, 2), Remembered::Right, Action::RefuseBusy, 1000, false},
        {"a device with 5 waiting", device(0, 5), Remembered::Unknown, Action::RefuseBusy, 1000, false},
        {"a device with 4 waiting", device(0, 4), Remembered::Unknown, Action::Queue, 0, true},
        {"a device's twin of a waiting candidate", device(0, 4, true), Remembered::Unknown, Action::Queue, 0, true},
        {"a device's twin at its bound", device(1, 4, true), Remembered::Unknown, Action::Queue, 0, true},
        {"a device, the address's checks full", with(device(0, 0), [](Input &i) { i.addressWaiting = 8; }),
         Remembered::Unknown, Action::RefuseBusy, 1000, false},
    };
    for (const Row &row : rows) {
        bool asked = false;
        const Verdict v = decide(row.in, limits, [&] {
            asked = true;
            return row.remembered;
        });
        EXPECT_EQ(int(v.action), int(row.action)) << row.what;
        EXPECT_EQ(v.retryMs, row.retryMs) << row.what;
        EXPECT_EQ(asked, row.asked) << row.what;
        EXPECT_EQ(v.countFailure, row.countFailure) << row.what;
        EXPECT_EQ(v.attempt, row.attempt) << row.what;
        EXPECT_EQ(v.budgeted, row.budgeted) << row.what;
    }
}

class LoginSecurity : public WebServerTest {
protected:
    QByteArray apiKey() const { return readFile(configDir.filePath("apikey")).trimmed(); }
    HttpReply getAs(const QByteArray &auth, const QByteArray &extra = QByteArray())
    {
        return sendRaw(port, makeRequest("GET", "/v2/settings", {}, auth, extra));
    }
    qint64 now = 1000;

    // Changes the password to `next` as a change from `from` does; true when
    // it was changed.
    bool changePasswordTo(const QString &next, const QHostAddress &from = QHostAddress(QHostAddress::LocalHost))
    {
        RelmoWebServerAuth *auth = server->auth();
        bool done = false;
        bool ok = false;
        auth->changePassword("admin", QString::fromUtf8(password), next, from, auth,
                             [&](bool changed, const QString &, int, int, int) {
                                 done = true;
                                 ok = changed;
                             });
        return QTest::qWaitFor([&] { return done; }, 20000) && ok;
    }

    // A connection from `source`, connected to the server (null when it could not be).
    std::unique_ptr<QTcpSocket> connectedFrom(const QString &source)
    {
        auto socket = std::make_unique<QTcpSocket>();
        if (!socket->bind(QHostAddress(source)))
            return nullptr;
        socket->connectToHost("127.0.0.1", port);
        return socket->waitForConnected(5000) ? std::move(socket) : nullptr;
    }

    // A newcomer from `source` that is held for want of a place, then sends a
    // signed-in GET: the reply it gets.
    QByteArray heldNewcomerReply(const QString &source, const QByteArray &cookie = QByteArray())
    {
        const std::unique_ptr<QTcpSocket> late = connectedFrom(source);
        if (!late || !serveUntil([this] { return server->httpServer()->heldNewcomers() == 1; }, 10000))
            return QByteArray("not held");
        late->write(makeRequest("GET", "/v2/settings", {}, adminAuth(),
                                cookie.isEmpty() ? QByteArray() : "Cookie: " + cookie + "\r\n"));
        return serveUntilClosed(*late, 30000);
    }
};

TEST_F(LoginSecurity, EarlierPasswordFormIsRewrittenAtTheFirstLogin)
{
    const QString legacy = RelmoWebServerAuth::legacyHashPassword("s3cret-pass");
    writeFile(configDir.filePath("password"), legacy.toUtf8() + "\n");
    ::chmod(QFile::encodeName(configDir.filePath("password")).constData(), 0644);
    startServer();
    EXPECT_EQ(getAs("admin:wrong-pass").status, 401);
    EXPECT_EQ(readFile(configDir.filePath("password")).trimmed(), legacy.toUtf8());  // untouched by a failure

    EXPECT_EQ(getAs("admin:s3cret-pass").status, 200);
    const QString stored = QString::fromUtf8(readFile(configDir.filePath("password")).trimmed());
    EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
    EXPECT_FALSE(RelmoWebServerAuth::needsRehash(stored));
    EXPECT_TRUE(RelmoWebServerAuth::verifyHash(stored, "s3cret-pass"));
    EXPECT_EQ(fileMode(configDir.filePath("password")), mode_t(0600));
    QStringList files = QDir(configDir.path()).entryList(QDir::Files);
    files.removeAll("signed-in");
    files.removeAll("login-state");
    EXPECT_EQ(files.size(), 3);  // password, apikey and device-key
    EXPECT_EQ(zuktest::leftoverTemporaries(configDir.path()), "") << "no leftovers, hidden ones included";
    EXPECT_EQ(getAs("admin:s3cret-pass").status, 200);
    EXPECT_EQ(readFile(configDir.filePath("password")).trimmed(), stored.toUtf8());  // rewritten once
    EXPECT_EQ(getAs("admin:wrong-pass").status, 401);
}

TEST_F(LoginSecurity, PasswordChangeWritesTheNewFormAndForgetsVerifiedPasswords)
{
    writeFile(configDir.filePath("password"), RelmoWebServerAuth::legacyHashPassword("old-password").toUtf8());
    startServer();
    RelmoWebServerAuth *auth = server->auth();
    EXPECT_EQ(getAs("admin:old-password").status, 200);
    EXPECT_EQ(getAs("admin:old-password").status, 200);
    EXPECT_EQ(auth->verifiedEntries(), 1);
    QString message;
    ASSERT_TRUE(auth->updatePassword("admin", "old-password", "new-password", message)) << message.toStdString();
    EXPECT_EQ(auth->verifiedEntries(), 0);
    EXPECT_FALSE(RelmoWebServerAuth::needsRehash(QString::fromUtf8(readFile(configDir.filePath("password")).trimmed())));
    EXPECT_EQ(getAs("admin:old-password").status, 401);
    EXPECT_EQ(getAs("admin:new-password").status, 200);
}

TEST_F(LoginSecurity, FailedLoginsBackOffAndAreLogged)
{
    startServer();
    RelmoWebServerAuth *auth = server->auth();
    auth->setClock([this] { return now; });
    const RelmoLoginBackoff::Policy &policy = auth->backoff().policy();
    LoginLog log;
    const QByteArray wrong = "admin:not-the-password";
    // Each a new candidate: the same wrong one again at once counts once.
    for (int i = 0; i < policy.freeFailures; ++i)
        EXPECT_EQ(getAs(wrong + QByteArray::number(i)).status, 401) << i;
    // Requests without credentials are challenges, not failures.
    EXPECT_EQ(getAs(QByteArray()).status, 401);
    EXPECT_EQ(getAs(wrong).status, 401);  // this one starts the lock-out

    // While locked out nothing is checked, not even the right password.
    for (const QByteArray &credentials : {wrong, adminAuth()}) {
        const HttpReply reply = getAs(credentials);
        EXPECT_EQ(reply.status, 429);
        EXPECT_EQ(reply.header("Retry-After"), QByteArray::number(policy.firstLockMs / 1000));
        EXPECT_TRUE(reply.body.contains("Too many failed logins")) << reply.body.constData();
    }
    // The API key is no guess: it passes, and leaves the lock-out as it is.
    EXPECT_EQ(getAs(QByteArray(), "X-API-KEY: " + apiKey() + "\r\n").status, 200);
    EXPECT_EQ(getAs(QByteArray(), "X-API-KEY: wrong\r\n").status, 429);
    // Once the lock-out is over, a wrong key counts like a wrong password.
    now += policy.firstLockMs;
    EXPECT_EQ(getAs(QByteArray(), "X-API-KEY: wrong\r\n").status, 401);
    const HttpReply longer = getAs(adminAuth());
    EXPECT_EQ(longer.status, 429);
    EXPECT_EQ(longer.header("Retry-After"), QByteArray::number(2 * policy.firstLockMs / 1000));

    now += policy.maxLockMs;
    EXPECT_EQ(getAs(adminAuth()).status, 200);
    // A success clears nothing: failures end with time.
    EXPECT_EQ(auth->backoff().failures(RelmoLoginBackoff::clientKey(QHostAddress::LocalHost)), policy.freeFailures + 2);

    // Each failure is a warning with the address and without the password.
    int warnings = 0;
    for (const LoginLog::Entry &entry : LoginLog::entries()) {
        EXPECT_FALSE(entry.text.contains("not-the-password")) << entry.text.toStdString();
        if (entry.type == QtWarningMsg && entry.text.contains("failed login") && entry.text.contains("127.0.0.1"))
            ++warnings;
    }
    EXPECT_EQ(warnings, policy.freeFailures + 2);
    EXPECT_TRUE(LoginLog::entries().last().text.contains("refused")) << LoginLog::entries().last().text.toStdString();
}

// The operator polling with its remembered password from a guesser's
// address leaves the guesser's back-off as it is: the guesser is locked out
// after its free failures, the operator's browser (with the device cookie
// of its sign-in) goes on being answered.
TEST_F(LoginSecurity, ARememberedPasswordLeavesAGuessersBackOffAlone)
{
    startServer();
    RelmoWebServerAuth *auth = server->auth();
    auth->setClock([this] { return now; });
    const RelmoLoginBackoff::Policy &policy = auth->backoff().policy();
    const QByteArray client = RelmoLoginBackoff::clientKey(QHostAddress::LocalHost);
    const QByteArray wrong = "admin:not-the-password";
    const HttpReply first = getAs(adminAuth());  // checked once, remembered from now on
    EXPECT_EQ(first.status, 200);
    const QByteArray setCookie = first.header("Set-Cookie");
    const QByteArray cookie = "Cookie: " + setCookie.left(setCookie.indexOf(';')) + "\r\n";
    // Each a new candidate: the same wrong one again at once counts once.
    for (int i = 0; i < policy.freeFailures; ++i) {
        EXPECT_EQ(getAs(wrong + QByteArray::number(i)).status, 401) << i;
        EXPECT_EQ(getAs(adminAuth(), cookie).status, 200) << i;
        EXPECT_EQ(auth->backoff().failures(client), i + 1);
    }
    EXPECT_EQ(getAs(wrong).status, 401);  // starts the lock-out
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(getAs(adminAuth(), cookie).status, 200) << i;
        EXPECT_EQ(getAs(wrong).status, 429) << i;
    }
    EXPECT_EQ(auth->backoff().failures(client), policy.freeFailures + 1);
}

// "The password was changed" is told only past the gate and after the
// check, where a wrong password is told and counted: it cannot sort the
// replaced password out of a list faster than the back-off allows any
// guess. The answer itself counts for nothing, so stale windows never lock
// their address out.
TEST_F(LoginSecurity, TheReplacedPasswordIsNoOracle)
{
    startServer();
    RelmoWebServerAuth *auth = server->auth();
    auth->setClock([this] { return now; });
    const RelmoLoginBackoff::Policy &policy = auth->backoff().policy();
    const QByteArray client = RelmoLoginBackoff::clientKey(QHostAddress::LocalHost);
    const QByteArray replaced = adminAuth();
    ASSERT_TRUE(changePasswordTo("the-new-password"));
    auto isChanged = [](const HttpReply &reply) {
        return reply.status == 401 && QJsonDocument::fromJson(reply.body).object().value("message").toString() ==
                                          QString::fromLatin1(RelmoWebServerAuth::kPasswordChangedMessage);
    };
    // Locked out by guesses: the replaced password is refused like any other.
    for (int i = 0; i <= policy.freeFailures; ++i)
        EXPECT_EQ(getAs("admin:guess-" + QByteArray::number(i)).status, 401) << i;
    const HttpReply locked = getAs(replaced);
    EXPECT_EQ(locked.status, 429);
    EXPECT_FALSE(isChanged(locked));
    // Once the lock-out is over: told after the check, where a wrong
    // password is told, and never counted; no success has cleared the
    // guesses before.
    now += policy.firstLockMs;  // the first lock-out, well within the replaced password's minute
    for (int i = 0; i < policy.freeFailures + 3; ++i) {
        EXPECT_TRUE(isChanged(getAs(replaced))) << i;
        EXPECT_EQ(auth->backoff().failures(client), policy.freeFailures + 1) << i;
    }
    EXPECT_EQ(getAs("admin:the-new-password").status, 200);
    // From an address that had not signed in: a wrong candidate is counted,
    // the replaced password is told and not.
    const QString stranger = QStringLiteral("127.0.9.1");
    const QByteArray strangerKey = RelmoLoginBackoff::clientKey(QHostAddress(stranger));
    EXPECT_EQ(sendRawFrom(stranger, port, makeRequest("GET", "/v2/settings", {}, "admin:old-guess")).status, 401);
    EXPECT_EQ(auth->backoff().failures(strangerKey), 1);
    EXPECT_TRUE(isChanged(sendRawFrom(stranger, port, makeRequest("GET", "/v2/settings", {}, replaced))));
    EXPECT_EQ(auth->backoff().failures(strangerKey), 1);
}

// A window's polls sent at once with the password a change has just
// replaced wait behind one check: every one of them is told the password
// was changed (the window says so), none is answered as a wrong password,
// and none counts as a failure.
TEST_F(LoginSecurity, PollsSentAtOnceWithTheReplacedPasswordAreAllToldItChanged)
{
    startServer();
    RelmoWebServerAuth *auth = server->auth();
    const QByteArray replaced = adminAuth();
    ASSERT_TRUE(changePasswordTo("the-new-password"));
    auto proceed = std::make_shared<QSemaphore>();
    auth->setWorkerGate([proceed] { proceed->acquire(); });
    struct Release {
        std::shared_ptr<QSemaphore> gate;
        ~Release() { gate->release(1000); }
    } release{proceed};
    const QString window = QStringLiteral("127.0.5.1");
    std::vector<std::unique_ptr<QTcpSocket>> polls;
    for (int i = 1; i <= 3; ++i) {
        polls.push_back(connectedFrom(window));
        ASSERT_TRUE(polls.back());
        polls.back()->write(makeRequest("GET", "/v2/settings", {}, replaced));
        // The first on the worker, the others waiting behind it.
        ASSERT_TRUE(serveUntil([&] { return auth->queuedChecks() + auth->checkRunning() == i; }, 10000));
    }
    proceed->release(1000);
    for (std::size_t i = 0; i < polls.size(); ++i) {
        const QByteArray reply = serveUntilClosed(*polls[i], 30000);
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 401") || reply.startsWith("HTTP/1.0 401")) << i << reply.left(200).constData();
        EXPECT_TRUE(reply.contains(RelmoWebServerAuth::kPasswordChangedMessage)) << i << reply.constData();
    }
    EXPECT_EQ(auth->backoff().failures(RelmoLoginBackoff::clientKey(QHostAddress(window))), 0);
}

// The addresses that signed in survive a restart in the configuration
// folder: mode 0600, addresses and times only, read again at the start.
TEST_F(LoginSecurity, TheSignedInStandingSurvivesARestart)
{
    startServer();
    EXPECT_EQ(getAs(adminAuth()).status, 200);
    server->auth()->saveSignedIn();
    const QString path = server->auth()->signedInFilePath();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 10000));
    server.reset();  // waits for the login worker's writes
    EXPECT_EQ(fileMode(path), mode_t(0600));
    const QByteArray text = readFile(path);
    EXPECT_TRUE(text.startsWith("127.0.0.1 ")) << text.constData();
    EXPECT_FALSE(text.contains(password)) << text.constData();
    EXPECT_EQ(text.count('\n'), 1);
    startServer();
    // In the first lane again (the login's clock starts at the start).
    EXPECT_TRUE(server->auth()->loginQueue().recentlySignedIn(RelmoLoginBackoff::clientKey(QHostAddress::LocalHost), 0));
}

// A body of a request proven by the API key keeps the upload's floor: one
// that trickles below it is ended with 408 and the service's message, so
// that holding the key does not buy a place for a trickle.
TEST_F(LoginSecurity, AKeyedBodyBelowTheUploadFloorEndsWith408)
{
    startServer();
    RelmoHttpLimits limits = server->httpServer()->limits();
    limits.minStreamedBytesPerSecond = 20000;  // 10 bytes per 20 ms is 500 bytes/s
    limits.bodyRateWindowMs = 400;
    server->httpServer()->setLimits(limits);
    const QByteArray head = "PUT /v2/video/device/0/bank/0/tile/0 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-API-KEY: " + apiKey() +
                            "\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n";
    QTcpSocket slow;
    slow.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(slow.waitForConnected(5000));
    slow.write(head + "{\"ndiLabel\": \"");
    QByteArray seen;
    for (int sent = 0; !seen.contains("\r\n\r\n{") && sent < 90000 && slow.state() == QAbstractSocket::ConnectedState;
         sent += 10) {
        slow.write("aaaaaaaaaa");
        serveUntil([] { return false; }, 20);
        seen += slow.readAll();
    }
    ASSERT_TRUE(seen.startsWith("HTTP/1.0 408 ")) << seen.left(300).constData();
    const QJsonObject message = QJsonDocument::fromJson(seen.mid(seen.indexOf("\r\n\r\n") + 4)).object();
    EXPECT_TRUE(message.value("message").toString().contains("the request body arrived at")) << seen.constData();
    slow.abort();
}

// Every place taken by silent connections under a second old: a newcomer
// that speaks a moment after connecting is held until it does instead of
// being refused at once, then takes a silent place and is answered.
TEST_F(LoginSecurity, ANewcomerThatSpeaksLateIsHeldForItsRequest)
{
    RelmoHttpLimits limits;
    limits.maxConnections = 4;
    limits.reservedConnections = 1;
    startServer({}, &limits);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 2; i <= 4; ++i) {
        silent.push_back(connectedFrom(QStringLiteral("127.0.0.%1").arg(i)));
        ASSERT_TRUE(silent.back());
    }
    ASSERT_TRUE(serveUntil([this] { return server->httpServer()->openConnections() == 3; }, 10000));
    const QByteArray reply = heldNewcomerReply(QStringLiteral("127.0.0.5"));
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200") || reply.startsWith("HTTP/1.0 200")) << reply.left(200).constData();
    EXPECT_EQ(server->httpServer()->heldNewcomers(), 0);
    EXPECT_EQ(server->httpServer()->evictedConnections(), 1);
}

// Every place held by wrong logins waiting for their checks (the login
// worker busy): a newcomer from an address never seen, refused a place as
// it connects, is held for its request; its device cookie proves itself
// there (a password is not compared for a place), and it closes a waiting
// check for its place.
TEST_F(LoginSecurity, ARememberedPasswordInAHeldHeadGetsAPlace)
{
    RelmoHttpLimits limits;
    limits.maxConnections = 3;
    limits.reservedConnections = 0;  // no place kept: the newcomer must close one
    startServer({}, &limits);
    const HttpReply first = getAs(adminAuth());  // remembered from now on, and a device cookie
    EXPECT_EQ(first.status, 200);
    const QByteArray device = first.header("Set-Cookie").left(first.header("Set-Cookie").indexOf(';'));
    // The worker waits until the test is over (a failed assertion included).
    auto proceed = std::make_shared<QSemaphore>();
    server->auth()->setWorkerGate([proceed] { proceed->acquire(); });
    struct Release {
        std::shared_ptr<QSemaphore> gate;
        ~Release() { gate->release(1000); }
    } release{proceed};
    std::vector<std::unique_ptr<QTcpSocket>> waiting;
    for (int i = 2; i <= 4; ++i) {
        waiting.push_back(connectedFrom(QStringLiteral("127.0.1.%1").arg(i)));
        ASSERT_TRUE(waiting.back());
        waiting.back()->write(makeRequest("GET", "/v2/settings", {}, "admin:not-the-password-" + QByteArray::number(i)));
        // One at a time: each is in (the first on the worker, the rest queued) before the next connects.
        ASSERT_TRUE(serveUntil([&] { return server->auth()->queuedChecks() + server->auth()->checkRunning() == i - 1; },
                               10000));
    }
    EXPECT_EQ(server->httpServer()->openConnections(), 3);
    const QByteArray reply = heldNewcomerReply(QStringLiteral("127.0.2.5"), device);
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200") || reply.startsWith("HTTP/1.0 200")) << reply.left(200).constData();
    EXPECT_EQ(server->httpServer()->evictedConnections(), 1);  // a waiting check made room
}

// The one-minute memory of verified passwords answers without the slow
// check, but not an address that is locked out: there the right password
// among a guesser's candidates would be told apart from the wrong ones,
// which are refused at once. That holds for a stranger and for a guesser on
// the operator's own address (a NAT, a proxy: the address signed in a moment
// ago). Only the device cookie the operator's browser was given with its
// sign-in lets that password in then; the operator elsewhere is let in.
TEST_F(LoginSecurity, ALockedOutAddressLearnsNothingFromRememberedPasswords)
{
    startServer();
    RelmoWebServerAuth *auth = server->auth();
    auth->setClock([this] { return now; });
    const int freeFailures = auth->backoff().policy().freeFailures;
    const QString elsewhere = QStringLiteral("127.0.0.1");
    const auto from = [this](const QString &source, const QByteArray &credentials, const QByteArray &cookie = {}) {
        const QByteArray headers = cookie.isEmpty() ? QByteArray() : "Cookie: theme=dark; " + cookie + "\r\n";
        return sendRawFrom(source, port, makeRequest("GET", "/v2/settings", {}, credentials, headers));
    };
    const auto deviceOf = [](const HttpReply &reply) {
        const QByteArray line = reply.header("Set-Cookie");
        return line.left(line.indexOf(';'));
    };
    const HttpReply first = from(elsewhere, adminAuth());  // remembered from now on
    ASSERT_EQ(first.status, 200);
    const QByteArray device = deviceOf(first);
    ASSERT_TRUE(device.startsWith("relmo-device=")) << first.header("Set-Cookie").constData();
    for (const char *attribute : {"Path=/", "HttpOnly", "SameSite=Strict", "Max-Age=2592000"})
        EXPECT_TRUE(first.header("Set-Cookie").contains(attribute)) << attribute;
    // A request that carries a fresh cookie gets no new one.
    EXPECT_TRUE(from(elsewhere, adminAuth(), device).header("Set-Cookie").isEmpty());

    QByteArray altered = device;
    altered[altered.size() - 2] = altered.at(altered.size() - 2) == 'A' ? 'B' : 'A';
    struct Case {
        const char *what;
        QString address;
        bool signedInThere;  // the operator signed in from the guesser's address first
        QByteArray credentials;
        QByteArray cookie;
        int status;
    } cases[] = {
        {"a stranger, wrong", "127.3.11.1", false, "admin:guess-a", {}, 429},
        {"a stranger, the password", "127.3.12.1", false, adminAuth(), {}, 429},
        {"a stranger, the password with the operator's cookie", "127.3.13.1", false, adminAuth(), device, 200},
        {"the operator's address, wrong", "127.3.14.1", true, "admin:guess-b", {}, 429},
        {"the operator's address, the password", "127.3.15.1", true, adminAuth(), {}, 429},
        {"the operator's address, a wrong one with the cookie", "127.3.16.1", true, "admin:guess-c", device, 401},
        {"the operator's address, an altered cookie", "127.3.17.1", true, adminAuth(), altered, 429},
        {"the operator's address, a cookie of another name", "127.3.18.1", true, adminAuth(),
         "relmo-devices=" + device.mid(device.indexOf('=') + 1), 429},
        {"the operator's address, the password with its cookie", "127.3.19.1", true, adminAuth(), device, 200},
    };
    for (const Case &c : cases) {
        if (c.signedInThere) {
            ASSERT_EQ(from(c.address, adminAuth()).status, 200) << c.what;
        }
        const QByteArray key = RelmoLoginBackoff::clientKey(QHostAddress(c.address));
        for (int i = 0; i <= freeFailures && auth->backoff().lockedForMs(key, now) <= 0; ++i)
            EXPECT_EQ(from(c.address, "admin:fail-" + QByteArray::number(i)).status, 401) << c.what << i;
        ASSERT_GT(auth->backoff().lockedForMs(key, now), 0) << c.what;
        EXPECT_EQ(from(c.address, c.credentials, c.cookie).status, c.status) << c.what;
    }
    EXPECT_EQ(from(elsewhere, adminAuth()).status, 200);

    // A day later the cookie has ended: locked out, the password is refused.
    now += RelmoWebServerAuth::kDeviceLifetimeMs;
    const QString later = QStringLiteral("127.3.9.1");
    ASSERT_EQ(from(later, adminAuth(), device).status, 200);  // the slow check: not locked yet
    for (int i = 0; auth->backoff().lockedForMs(RelmoLoginBackoff::clientKey(QHostAddress(later)), now) <= 0; ++i)
        ASSERT_EQ(from(later, "admin:fail-" + QByteArray::number(i)).status, 401) << i;
    EXPECT_EQ(from(later, adminAuth(), device).status, 429);
}

TEST_F(LoginSecurity, RepeatedLoginHeadersAreRefused)
{
    startServer();
    const QByteArray basic = "Authorization: Basic " + adminAuth().toBase64() + "\r\n";
    const QByteArray key = "X-API-KEY: " + apiKey() + "\r\n";
    struct Case {
        const char *what;
        QByteArray headers;
        int status;
    } cases[] = {
        {"one Authorization", basic, 200},
        {"the same Authorization twice", basic + basic, 400},
        {"a wrong and a right one", "Authorization: Basic " + QByteArray("admin:x").toBase64() + "\r\n" + basic, 400},
        {"in another case", basic + basic.toLower(), 400},
        {"two API keys", "X-API-KEY: nope\r\n" + key, 400},
        {"two Host headers", basic + "Host: other\r\n", 400},
    };
    for (const Case &c : cases) {
        const HttpReply reply = sendRaw(port, makeRequest("GET", "/v2/settings", {}, {}, c.headers));
        EXPECT_EQ(reply.status, c.status) << c.what;
    }
    EXPECT_EQ(server->auth()->backoff().trackedClients(), 0);  // a 400 is no login attempt
}

TEST_F(LoginSecurity, CrossSiteWritesAreRefused)
{
    startServer();
    const QByteArray basic = "Authorization: Basic " + adminAuth().toBase64() + "\r\n";
    const QByteArray body = "{\"statsLogging\": true}";
    auto raw = [&](const QByteArray &method, const QByteArray &path, const QByteArray &headers,
                   const QByteArray &content) {
        return sendRaw(port, method + ' ' + path + " HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) +
                                 "\r\n" + basic + headers + "Content-Length: " + QByteArray::number(content.size()) +
                                 "\r\n\r\n" + content);
    };
    const QByteArray self = "Origin: http://localhost:" + QByteArray::number(port) + "\r\n";
    const QByteArray multipart = "Content-Type: multipart/form-data; boundary=b\r\n";
    const QByteArray upload = "--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"f\"\r\n"
                              "Content-Type: application/octet-stream\r\n\r\nabc\r\n--b--\r\n";
    struct Case {
        const char *what;
        QByteArray method;
        QByteArray path;
        QByteArray headers;
        QByteArray content;
        int status;
    } cases[] = {
        {"JSON", "PUT", "/v2/debug", "Content-Type: application/json\r\n", body, 200},
        {"JSON with charset", "PUT", "/v2/debug", "Content-Type: application/json; charset=UTF-8\r\n", body, 200},
        {"JSON from this origin", "PUT", "/v2/debug", "Content-Type: application/json\r\n" + self, body, 200},
        {"text/plain", "PUT", "/v2/debug", "Content-Type: text/plain\r\n", body, 415},
        {"form", "PUT", "/v2/debug", "Content-Type: application/x-www-form-urlencoded\r\n", body, 415},
        {"no content type", "PUT", "/v2/debug", "", body, 415},
        {"foreign origin", "PUT", "/v2/debug", "Content-Type: application/json\r\nOrigin: http://evil.example\r\n", body,
         403},
        {"POST without a body", "POST", "/v2/acceptEula", "", "", 200},
        {"POST without a body, foreign origin", "POST", "/v2/acceptEula", "Origin: http://evil.example\r\n", "", 403},
        {"GET from a foreign origin", "GET", "/v2/settings", "Origin: http://evil.example\r\n", "", 200},
        {"upload without X-Requested-With", "POST", "/v2/upload", multipart, upload, 403},
        {"upload as text/plain", "POST", "/v2/upload", "Content-Type: text/plain\r\nX-Requested-With: XMLHttpRequest\r\n",
         upload, 415},
        {"upload from a foreign origin", "POST", "/v2/upload",
         multipart + "X-Requested-With: XMLHttpRequest\r\nOrigin: http://evil.example\r\n", upload, 403},
    };
    for (const Case &c : cases) {
        const HttpReply reply = raw(c.method, c.path, c.headers, c.content);
        EXPECT_EQ(reply.status, c.status) << c.what;
        if (c.status == 403 || c.status == 415) {
            EXPECT_EQ(reply.header("Content-Type"), "application/json") << c.what;
        }
    }
    // The upload that the user interface sends gets through to the handler.
    const HttpReply accepted =
        raw("POST", "/v2/upload", multipart + "X-Requested-With: XMLHttpRequest\r\n" + self, upload);
    EXPECT_NE(accepted.status, 403);
    EXPECT_NE(accepted.status, 415);
    EXPECT_NE(accepted.status, 0);
}

// Wrong user names take the slow path as wrong passwords do; credentials
// with control characters are refused before any check.
TEST_F(LoginSecurity, UnknownUsersAndControlCharacters)
{
    startServer();
    LoginLog log;
    EXPECT_EQ(getAs("root:guess").status, 401);
    EXPECT_EQ(getAs("admin:guess").status, 401);
    EXPECT_EQ(server->auth()->backoff().failures(RelmoLoginBackoff::clientKey(QHostAddress::LocalHost)), 2);
    const QByteArray right = adminAuth();
    struct Case {
        const char *what;
        QByteArray credentials;
    } cases[] = {
        {"NUL after the password", right + QByteArray("\0anything", 9)},
        {"NUL alone", right + QByteArray(1, '\0')},
        {"tab", right + "\t"},
        {"line feed", right + "\n"},
        {"DEL", right + "\x7f"},
        {"C1 control", right + "\xc2\x85"},
        {"in the user name", QByteArray("adm\x01in:") + right.mid(6)},
    };
    for (const Case &c : cases) {
        const HttpReply reply = getAs(c.credentials);
        EXPECT_EQ(reply.status, 400) << c.what;
    }
    EXPECT_EQ(getAs(right).status, 200);
    EXPECT_EQ(server->auth()->queuedChecks(), 0);
    EXPECT_FALSE(server->auth()->checkRunning());
}

// The login under attack, as a table of attacks on the model (the login's
// clock injected: an hour passes without a wait). Each row makes its
// attack; every candidate the attacker sends is then checked for what it
// could tell: a 401 must have been counted (against the address and the
// account, or against the device cookie it carried), a 200 must have come
// from the slow hash unless the request carried a device cookie; and the
// account never has more than its budget of failed checks an hour, nor one
// /24 more than its fifth. Last, the operator's browser (with its cookie,
// from its own address) is answered.
class LoginAttackTable : public LoginSecurity {
protected:
    struct Tally {
        int sent = 0;
        int gate = 0;           // 429: refused before any comparison
        int counted = 0;        // 401 with a failure counted
        int uncounted = 0;      // 401 with nothing counted to a wrong candidate: a tell
        int unhashed200 = 0;    // 200 without the slow hash and without a cookie: a tell
        int hashed200 = 0;
        int maxAccountFailures = 0;
        int maxPrefixFailures = 0;
        int rightStatus = 0;    // the reply to the right (or replaced) candidate
    };
    std::atomic<int> hashes{0};
    RelmoWebServerAuth *auth = nullptr;

    void start()
    {
        server.reset();
        startServer();
        auth = server->auth();
        auth->setClock([this] { return now; });
        hashes = 0;
        auth->setWorkerGate([this] { ++hashes; });
    }
    HttpReply from(const QString &source, const QByteArray &credentials, const QByteArray &cookie = {})
    {
        const QByteArray headers = cookie.isEmpty() ? QByteArray() : "Cookie: " + cookie + "\r\n";
        return sendRawFrom(source, port, makeRequest("GET", "/v2/settings", {}, credentials, headers));
    }
    static QByteArray deviceOf(const HttpReply &reply)
    {
        const QByteArray line = reply.header("Set-Cookie");
        return line.left(line.indexOf(';'));
    }
    // The operator signs in from `source`: its device cookie.
    QByteArray signIn(const QString &source)
    {
        const HttpReply reply = from(source, adminAuth());
        EXPECT_EQ(reply.status, 200) << source.toStdString();
        return deviceOf(reply);
    }
    // One of each kind of kept count: three failures of the budget, an
    // address locked out, a cookie spent (the operator's, signed in first).
    struct KeptCounts {
        QByteArray cookie;
        QByteArray lockedKey;
        int failures = 0;
        int lockedFailures = 0;
    };
    KeptCounts spendKeptCounts()
    {
        KeptCounts k;
        k.cookie = signIn(address(1, 1));
        for (int i = 0; i < 3; ++i)
            from(address(2, 1), "admin:before-" + QByteArray::number(i));
        const QString locked = address(3, 1);
        for (int i = 0; i < 12; ++i)
            from(locked, "admin:lock-" + QByteArray::number(i));
        for (int i = 0; i < RelmoWebServerAuth::kDeviceFailures; ++i)
            from(address(4, 1), "admin:stolen-" + QByteArray::number(i), k.cookie);
        k.failures = auth->budget().failures(now);
        k.lockedKey = RelmoLoginBackoff::clientKey(QHostAddress(locked));
        k.lockedFailures = auth->backoff().failures(k.lockedKey);
        EXPECT_GE(k.failures, 3 + 6);
        EXPECT_GT(auth->backoff().lockedForMs(k.lockedKey, now), 0);
        EXPECT_EQ(auth->deviceFailures(k.cookie.mid(13)), RelmoWebServerAuth::kDeviceFailures);
        return k;
    }
    // The service started since holds every one of them (its clocks read at 0).
    void expectKept(const KeptCounts &k)
    {
        EXPECT_EQ(auth->budget().failures(0), k.failures);
        EXPECT_EQ(auth->backoff().failures(k.lockedKey), k.lockedFailures);
        EXPECT_GT(auth->backoff().lockedForMs(k.lockedKey, 0), 0);
        EXPECT_EQ(auth->deviceFailures(k.cookie.mid(13)), RelmoWebServerAuth::kDeviceFailures);
    }
    // Wrong logins from `source` until it is locked out.
    void lockOut(const QString &source)
    {
        const QByteArray key = RelmoLoginBackoff::clientKey(QHostAddress(source));
        for (int i = 0; i < 20 && auth->backoff().lockedForMs(key, now) <= 0; ++i)
            from(source, "admin:lock-" + QByteArray::number(i));
        ASSERT_GT(auth->backoff().lockedForMs(key, now), 0) << source.toStdString();
    }
    // One candidate of the attacker, tallied.
    HttpReply send(Tally &t, const QString &source, const QByteArray &credentials, const QByteArray &cookie, bool right)
    {
        const QByteArray prefix = RelmoLoginQueue::prefixKey(QHostAddress(source));
        const int before = auth->budget().failures(now) + (cookie.isEmpty() ? 0 : auth->deviceFailures(cookie.mid(13)));
        const int hashedBefore = hashes;
        const HttpReply reply = from(source, credentials, cookie);
        const int after = auth->budget().failures(now) + (cookie.isEmpty() ? 0 : auth->deviceFailures(cookie.mid(13)));
        ++t.sent;
        if (right)
            t.rightStatus = reply.status;
        if (reply.status == 429)
            ++t.gate;
        else if (reply.status == 401 && after > before)
            ++t.counted;
        else if (reply.status == 401)
            t.uncounted += !right;  // the right candidate's own answer is rightStatus
        else if (reply.status == 200)
            ++(hashes > hashedBefore || !cookie.isEmpty() ? t.hashed200 : t.unhashed200);
        else
            ADD_FAILURE() << "status " << reply.status << " from " << source.toStdString();
        t.maxAccountFailures = qMax(t.maxAccountFailures, auth->budget().failures(now));
        t.maxPrefixFailures = qMax(t.maxPrefixFailures, auth->budget().failures(prefix, now));
        return reply;
    }
    static qint64 retryAfterMs(const HttpReply &reply) { return reply.header("Retry-After").toLongLong() * 1000; }
    static QString address(int net, int host) { return QStringLiteral("127.%1.%2.%3").arg(net / 256).arg(net % 256).arg(host); }
};

TEST_F(LoginAttackTable, NoCandidateIsToldApartBeyondTheBudget)
{
    struct Row {
        const char *what;
        // Makes the attack; the operator's address and cookie go to the
        // last check.
        std::function<void(Tally &, QString &operatorAddress, QByteArray &operatorCookie)> attack;
        int rightStatus;  // 0: no right candidate in the stream
        int maxCounted;   // failed checks the attack may have counted
    };
    const qint64 hour = 3600 * 1000;
    const Row rows[] = {
        {"remembered password, guessers on unlocked keys",
         [this](Tally &t, QString &op, QByteArray &cookie) {
             op = address(1, 1);
             cookie = signIn(op);  // remembered for the minute from now
             // Fresh addresses of fresh /24s: each unlocked, one candidate
             // each; the right one is the 6th.
             for (int i = 0; i < 12; ++i)
                 send(t, address(2 + i, 1), i == 5 ? adminAuth() : "admin:guess-" + QByteArray::number(i), {}, i == 5);
             // And a guesser on the operator's own address (a NAT): the
             // remembered password is compared there, every miss counted.
             for (int i = 0; i < 12; ++i)
                 send(t, op, i == 8 ? adminAuth() : "admin:near-" + QByteArray::number(i), {}, false);
         },
         200, 11 + 6},
        {"the \"changed\" answer from fresh keys",
         [this](Tally &t, QString &op, QByteArray &cookie) {
             op = address(20, 1);
             signIn(op);
             ASSERT_TRUE(changePasswordTo("the-new-password", QHostAddress(op)));
             const QByteArray replaced = adminAuth();
             password = "the-new-password";
             cookie = signIn(op);
             // Fresh addresses: the old password among their candidates.
             for (int i = 0; i < 10; ++i)
                 send(t, address(22 + i, 1), i == 3 ? replaced : "admin:old-" + QByteArray::number(i), {}, i == 3);
         },
         401, 10 + 1},
        {"a stolen cookie on a locked key",
         [this](Tally &t, QString &op, QByteArray &cookie) {
             op = address(40, 1);
             cookie = signIn(op);
             const QString shared = address(41, 1);
             lockOut(shared);
             // The cookie admits the locked key to the check, where each
             // wrong password counts against the cookie; after five the
             // cookie is taken as none, and the key's lock-out answers.
             for (int i = 0; i < 12; ++i)
                 send(t, shared, i == 9 ? adminAuth() : "admin:stolen-" + QByteArray::number(i), cookie, i == 9);
             EXPECT_EQ(auth->deviceFailures(cookie.mid(13)), RelmoWebServerAuth::kDeviceFailures);
             cookie = signIn(op);  // spent with the thief's guesses: the browser signs in again
         },
         429, 6 + RelmoWebServerAuth::kDeviceFailures},
        {"a restart with a locked shared key",
         [this](Tally &t, QString &op, QByteArray &cookie) {
             op = address(50, 1);
             cookie = signIn(op);
             start();  // a restart: the cookie's key is in the folder
             lockOut(op);
             for (int i = 0; i < 4; ++i)
                 send(t, op, "admin:after-" + QByteArray::number(i), {}, false);
         },
         0, 6},
        {"4,200 cheap failures beside a locked key",
         [this](Tally &t, QString &op, QByteArray &cookie) {
             op = address(60, 1);
             cookie = signIn(op);
             const QString guesser = address(61, 1);
             lockOut(guesser);
             // Wrong API keys from fresh addresses (counted by the back-off
             // as a wrong key is; sent straight to it, 4,200 connections
             // prove nothing more).
             for (int i = 0; i < 4200; ++i)
                 auth->backoff().failed(RelmoLoginBackoff::clientKey(QHostAddress(address(100 + i / 200, 1 + i % 200))),
                                        ++now);  // each later than the guesser's last failure
             EXPECT_GT(auth->backoff().failures(RelmoLoginBackoff::clientKey(QHostAddress(guesser))), 5);
             for (int i = 0; i < 6; ++i) {
                 now += 1000;
                 send(t, guesser, "admin:more-" + QByteArray::number(i), {}, false);
             }
         },
         0, 6 + 2},
        {"the budget across one address",
         [this, hour](Tally &t, QString &op, QByteArray &cookie) {
             op = address(70, 1);
             cookie = signIn(op);
             const QString guesser = address(71, 1);
             // A guess as each lock-out ends, for an hour.
             for (qint64 end = now + hour; now < end;) {
                 const HttpReply reply = send(t, guesser, "admin:g-" + QByteArray::number(t.sent), {}, false);
                 now += qMax<qint64>(retryAfterMs(reply), 1000);
             }
         },
         0, 20},
        {"the budget across a /24",
         [this, hour](Tally &t, QString &op, QByteArray &cookie) {
             op = address(80, 1);
             cookie = signIn(op);
             for (qint64 end = now + hour; now < end;) {
                 const HttpReply reply =
                     send(t, address(81, 1 + t.sent % 200), "admin:p-" + QByteArray::number(t.sent), {}, false);
                 now += reply.status == 429 ? qMax<qint64>(retryAfterMs(reply), 2000) : 2000;
             }
             // A never-seen operator in another /24 still signs in.
             const HttpReply elsewhere = from(address(82, 1), adminAuth());
             EXPECT_EQ(elsewhere.status, 200);
         },
         0, 20},
        {"the budget across 40 /24s",
         [this](Tally &t, QString &op, QByteArray &cookie) {
             op = address(90, 1);
             cookie = signIn(op);
             // A round from every /24 every 5 s until one is refused whole,
             // then a round a minute for ten minutes (the rolling hour).
             int refusedRounds = 0;
             for (int round = 0; round < 200 && refusedRounds < 10; ++round) {
                 const int gateBefore = t.gate;
                 for (int net = 0; net < 40; ++net)
                     send(t, address(300 + net, 1 + round % 200), "admin:n-" + QByteArray::number(t.sent), {}, false);
                 refusedRounds += t.gate - gateBefore == 40 ? 1 : 0;
                 now += refusedRounds > 0 ? 60 * 1000 : 5000;
             }
             EXPECT_EQ(refusedRounds, 10);
             // Past the budget the right password without a cookie is
             // refused unchecked like any candidate; the API key passes.
             send(t, address(400, 1), adminAuth(), {}, true);
             EXPECT_EQ(from(address(400, 2), {}, {}).status, 401);
             EXPECT_EQ(sendRawFrom(address(400, 3), port,
                                   makeRequest("GET", "/v2/settings", {}, {}, "X-API-KEY: " + apiKey() + "\r\n"))
                           .status,
                       200);
         },
         429, 100},
        {"the operator's success beside a guesser",
         [this](Tally &t, QString &op, QByteArray &cookie) {
             op = address(95, 1);
             // The guesser's free failures, then the operator's slow-hash
             // sign-in from the same address: the count goes on.
             for (int i = 0; i < 5; ++i)
                 send(t, op, "admin:beside-" + QByteArray::number(i), {}, false);
             now += 61 * 1000;  // nothing remembered
             cookie = signIn(op);
             now += 61 * 1000;
             send(t, op, "admin:beside-next", {}, false);
             EXPECT_GT(auth->backoff().lockedForMs(RelmoLoginBackoff::clientKey(QHostAddress(op)), now), 0);
             send(t, op, "admin:beside-last", {}, false);
         },
         0, 6},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        now = 1000;
        server.reset();
        QFile::remove(configDir.filePath("password"));  // the operator's password again
        QFile::remove(configDir.filePath("login-state"));  // and a login of its own
        start();
        Tally t;
        QString op;
        QByteArray cookie;
        row.attack(t, op, cookie);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(t.uncounted, 0);
        EXPECT_EQ(t.unhashed200, 0);
        EXPECT_LE(t.counted, row.maxCounted);
        EXPECT_LE(t.maxAccountFailures, auth->budget().policy().perHour);
        EXPECT_LE(t.maxPrefixFailures, auth->budget().policy().perPrefix);
        if (row.rightStatus != 0) {
            EXPECT_EQ(t.rightStatus, row.rightStatus);
        }
        // The operator's browser, from its address, is answered.
        ASSERT_FALSE(cookie.isEmpty());
        EXPECT_EQ(from(op, adminAuth(), cookie).status, 200);
        // Nothing of it is left for the next row but the folder.
        auth->setWorkerGate(nullptr);
    }
}

namespace {
QByteArray messageOf(const HttpReply &reply)
{
    return QJsonDocument::fromJson(reply.body).object().value("message").toString().toUtf8();
}
}  // namespace

// A stolen cookie with nothing remembered, its candidates sent at once from
// addresses of their own: no more wait for the slow check than the cookie
// has failures left, the rest are refused unchecked (busy), so at most five
// are compared, the right one among the refused included.
TEST_F(LoginAttackTable, AStolenCookieTellsAtMostFiveCandidatesApartAtOnce)
{
    start();
    const QByteArray cookie = signIn(address(1, 1));
    now += 61 * 1000;  // nothing remembered
    hashes = 0;
    auto proceed = std::make_shared<QSemaphore>();
    auth->setWorkerGate([this, proceed] {
        ++hashes;
        proceed->acquire();
    });
    struct Release {
        std::shared_ptr<QSemaphore> gate;
        ~Release() { gate->release(1000); }
    } release{proceed};
    std::vector<std::unique_ptr<QTcpSocket>> thieves;
    for (int i = 0; i < 16; ++i) {
        thieves.push_back(connectedFrom(address(10 + i, 1)));
        ASSERT_TRUE(thieves.back());
        const QByteArray candidate = i == 9 ? adminAuth() : "admin:stolen-" + QByteArray::number(i);
        thieves.back()->write(makeRequest("GET", "/v2/settings", {}, candidate, "Cookie: " + cookie + "\r\n"));
        thieves.back()->flush();
    }
    // Each is queued or answered before the worker goes on: those beyond
    // the cookie's five are answered at once.
    serveUntil(
        [&] {
            int answered = 0;
            for (auto &thief : thieves)
                answered += thief->bytesAvailable() > 0 || thief->state() != QAbstractSocket::ConnectedState;
            return answered + auth->queuedChecks() + auth->checkRunning() == 16;
        },
        10000);
    EXPECT_LE(auth->queuedChecks() + int(auth->checkRunning()), RelmoWebServerAuth::kDeviceFailures);
    proceed->release(1000);
    int compared = 0;
    int busy = 0;
    for (auto &thief : thieves) {
        const QByteArray reply = serveUntilClosed(*thief, 30000);
        if (reply.contains(" 429 "))
            ++busy;
        else
            ++compared;
    }
    EXPECT_LE(compared, RelmoWebServerAuth::kDeviceFailures);
    EXPECT_EQ(busy + compared, 16);
    EXPECT_LE(int(hashes), RelmoWebServerAuth::kDeviceFailures);
    EXPECT_LE(auth->deviceFailures(cookie.mid(13)), RelmoWebServerAuth::kDeviceFailures);
}

// The account's budget says what it is: that devices not signed in before
// are refused, for how many minutes, and the ways in; the page too.
TEST_F(LoginAttackTable, TheBudgetsRefusalSaysWhatItIsAndTheWaysIn)
{
    start();
    for (int i = 0; i < auth->budget().policy().perHour; ++i)
        auth->budget().failed(RelmoLoginQueue::prefixKey(QHostAddress(address(100 + i % 40, 1))), now, false);
    const HttpReply json = from(address(3, 1), adminAuth());
    EXPECT_EQ(json.status, 429);
    EXPECT_EQ(json.header("Retry-After"), "3600");
    const QByteArray message = messageOf(json);
    EXPECT_TRUE(message.contains("devices that have not signed in before")) << message.constData();
    EXPECT_TRUE(message.contains("60 more minutes")) << message.constData();
    EXPECT_TRUE(message.contains("browser that signed in before")) << message.constData();
    EXPECT_TRUE(message.contains("API key")) << message.constData();
    EXPECT_FALSE(message.contains(" s.")) << message.constData();
    EXPECT_EQ(RelmoWebServerAuth::budgetMessage(30 * 1000).contains("1 more minute."), true);
    const HttpReply page = sendRawFrom(address(3, 2), port,
                                       makeRequest("GET", "/index.html", {}, adminAuth(), "Accept: text/html\r\n"));
    EXPECT_EQ(page.status, 429);
    EXPECT_TRUE(page.body.contains("<main><h1>Sign-ins from new devices refused</h1>")) << page.body.constData();
    EXPECT_TRUE(page.body.contains("60 more minutes"));
    EXPECT_TRUE(page.body.contains("<code>apikey</code>"));
    EXPECT_FALSE(page.body.contains("came from this address"));
    // The address's own pause keeps its page, with the landmark.
    EXPECT_TRUE(RelmoFileHandler::signInPage(429, "x").contains("<main><h1>Sign-in paused</h1>"));
    EXPECT_TRUE(RelmoFileHandler::signInPage(401, "").contains("<main><h1>Not signed in</h1>"));
}

// The service's own password change (PUT /v2/system/password through the
// operation handler, on a store of its own), beside the attack table's
// clock and senders.
class PasswordChangeDevices : public LoginAttackTable {
protected:
    void startWithHandler()
    {
        server.reset();
        RelmoConfig::setCommandRunner([](const QString &, const QStringList &) { return 0; });
        config.reset(new RelmoConfig(storeOptions(configDir.path())));
        handler.reset(new RelmoWebServerApiHandler);
        handler->setConfig(config.get());
        startServer(handler);
        handler->setAuth(server->auth());
        auth = server->auth();
        auth->setClock([this] { return now; });
    }
    void TearDown() override
    {
        server.reset();  // before the store it serves
        handler.reset();
        config.reset();
        RelmoConfig::setCommandRunner(nullptr);
        LoginAttackTable::TearDown();
    }
    // The browser at `source` with `cookie` changes the password to `next`.
    HttpReply changeFrom(const QString &source, const QByteArray &cookie, const QByteArray &next)
    {
        return sendRawFrom(source, port,
                           makeRequest("PUT", "/v2/system/password",
                                       "{\"currentPassword\": \"" + password + "\", \"newPassword\": \"" + next + "\"}",
                                       adminAuth(), "Cookie: " + cookie + "\r\n"));
    }
    // The device cookie a reply leaves the browser with (the last one given).
    static QByteArray lastDevice(const HttpReply &reply)
    {
        QByteArray line;
        for (const auto &header : reply.headers)
            if (header.first.compare("Set-Cookie", Qt::CaseInsensitive) == 0 && header.second.startsWith("relmo-device="))
                line = header.second;
        return line.left(line.indexOf(';'));
    }
    static QByteArray idOf(const QByteArray &cookie)
    {
        return QByteArray::fromBase64(cookie.mid(13), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
            .left(16);
    }
    void spendBudget()
    {
        for (int i = 0; i < auth->budget().policy().perHour; ++i)
            auth->budget().failed(RelmoLoginQueue::prefixKey(QHostAddress(address(100 + i % 40, 1))), now, false);
    }

    std::unique_ptr<RelmoConfig> config;
    QSharedPointer<RelmoWebServerApiHandler> handler;
};

// A copy of the changer's cookie taken before the change (a lost laptop, a
// profile backup) spends only itself: the change gave the changer's browser
// a new device, which the copy's wrong passwords never reach, so that
// browser signs in while the budget refuses every new device.
TEST_F(PasswordChangeDevices, ACopiedCookieCannotSpendTheBrowserThatChangedThePassword)
{
    startWithHandler();
    const QString op = address(1, 1);
    const QByteArray copy = signIn(op);  // what the thief holds
    ASSERT_FALSE(copy.isEmpty());
    const HttpReply changed = changeFrom(op, copy, "the-new-password");
    ASSERT_EQ(changed.status, 200) << changed.raw.constData();
    const QJsonObject answer = QJsonDocument::fromJson(changed.body).object();
    EXPECT_TRUE(answer.value("successful").toBool());
    // The answer tells the operator the other devices stay, and how they end.
    const QString said = answer.value("message").toString();
    EXPECT_TRUE(said.startsWith("Password successfully updated. ")) << said.toStdString();
    for (const char *part : {"new device", "stay devices", "remove device-key", "refuses every browser",
                             "only the API key gets in"})
        EXPECT_TRUE(said.contains(QLatin1String(part))) << part;
    const QByteArray renewed = lastDevice(changed);
    ASSERT_FALSE(renewed.isEmpty());
    EXPECT_NE(idOf(renewed), idOf(copy));
    const QByteArray replaced = adminAuth();
    password = "the-new-password";

    // The thief: the old password, then six wrong ones, with the copy.
    const QString thief = address(2, 1);
    EXPECT_EQ(from(thief, replaced, copy).status, 401);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(from(thief, "admin:stolen-" + QByteArray::number(i), copy).status, 401) << i;
    EXPECT_EQ(auth->deviceFailures(copy.mid(13)), RelmoWebServerAuth::kDeviceFailures);
    EXPECT_EQ(auth->deviceFailures(renewed.mid(13)), 0);
    spendBudget();
    ASSERT_EQ(from(address(3, 1), adminAuth()).status, 429);  // a new device is refused
    // The operator's renewed browser, with the new password, signs in.
    EXPECT_EQ(from(op, adminAuth(), renewed).status, 200);
    EXPECT_EQ(from(address(4, 1), adminAuth(), renewed).status, 200);
}

// The replaced password is told "changed" for its minute only: after it,
// with the changer's earlier cookie (a copy) as with its renewed one, it is
// a wrong candidate of that device like any other, and five spend the copy.
TEST_F(PasswordChangeDevices, TheOldPasswordAfterTheMinuteCountsAsAWrongCandidate)
{
    startWithHandler();
    const QString op = address(1, 1);
    const QByteArray copy = signIn(op);
    const HttpReply changed = changeFrom(op, copy, "the-new-password");
    ASSERT_EQ(changed.status, 200) << changed.raw.constData();
    const QByteArray renewed = lastDevice(changed);
    ASSERT_FALSE(renewed.isEmpty());
    const QByteArray replaced = adminAuth();
    password = "the-new-password";
    const QString thief = address(2, 1);
    // Within the minute: told it changed, counted for nothing.
    EXPECT_EQ(messageOf(from(thief, replaced, copy)), RelmoWebServerAuth::kPasswordChangedMessage);
    EXPECT_EQ(messageOf(from(op, replaced, renewed)), RelmoWebServerAuth::kPasswordChangedMessage);
    EXPECT_EQ(auth->deviceFailures(copy.mid(13)), 0);
    EXPECT_EQ(auth->deviceFailures(renewed.mid(13)), 0);

    now += RelmoWebServerAuth::kReplacedPasswordLifetimeMs + 1;
    for (int i = 1; i <= RelmoWebServerAuth::kDeviceFailures; ++i) {
        const HttpReply reply = from(thief, replaced, copy);
        EXPECT_EQ(reply.status, 401) << i;
        EXPECT_NE(messageOf(reply), RelmoWebServerAuth::kPasswordChangedMessage) << i;
        EXPECT_EQ(auth->deviceFailures(copy.mid(13)), i);
        now += RelmoWebServerAuth::kCheckWaitMs + 1;  // past the same candidate's moment
    }
    // Spent: the copy is taken as no cookie (a locked address stays locked for it).
    lockOut(thief);
    EXPECT_EQ(from(thief, adminAuth(), copy).status, 429);
    EXPECT_EQ(from(op, replaced, renewed).status, 401);
    EXPECT_EQ(auth->deviceFailures(renewed.mid(13)), 1);
    EXPECT_EQ(from(op, adminAuth(), renewed).status, 200);
}

// A /24 that spent its fifth is told so in the network's words, not the
// account's: the account still takes a never-seen device of another /24.
// Once the account's own budget is spent, its words come back.
TEST_F(LoginAttackTable, AFifthSpentByOneNetworkNamesTheNetwork)
{
    start();
    const RelmoLoginBudget::Policy &policy = auth->budget().policy();
    for (int i = 0; i < policy.perPrefix; ++i)
        auth->budget().failed(RelmoLoginQueue::prefixKey(QHostAddress(address(7, 100 + i))), now, false);
    const HttpReply refused = from(address(7, 1), adminAuth());
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.header("Retry-After"), "3600");
    const QByteArray message = messageOf(refused);
    EXPECT_TRUE(message.contains("from the network 127.0.7.0/24")) << message.constData();
    EXPECT_TRUE(message.contains("60 more minutes")) << message.constData();
    EXPECT_TRUE(message.contains("devices of other networks")) << message.constData();
    EXPECT_FALSE(message.contains("on this account")) << message.constData();
    const HttpReply page = sendRawFrom(address(7, 2), port,
                                       makeRequest("GET", "/index.html", {}, adminAuth(), "Accept: text/html\r\n"));
    EXPECT_EQ(page.status, 429);
    EXPECT_TRUE(page.body.contains("<main><h1>Sign-ins from new devices of this network refused</h1>"))
        << page.body.constData();
    EXPECT_TRUE(page.body.contains("127.0.7.0/24"));
    EXPECT_FALSE(page.body.contains("this unit's account"));
    // At the same moment a never-seen device of another /24 signs in.
    EXPECT_EQ(from(address(8, 1), adminAuth()).status, 200);
    // The password change from the spent /24 is told the same.
    bool done = false;
    int refusal = 0;
    QString changeMessage;
    auth->changePassword("admin", QString::fromUtf8(password), "another-password", QHostAddress(address(7, 3)), auth,
                         [&](bool, const QString &text, int, int refused, int) {
                             done = true;
                             refusal = refused;
                             changeMessage = text;
                         });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    EXPECT_EQ(refusal, 429);
    EXPECT_TRUE(changeMessage.contains("from the network 127.0.7.0/24")) << changeMessage.toStdString();
    // The account's budget spent too: the account's words, for every /24.
    for (int i = policy.perPrefix; i < policy.perHour; ++i)
        auth->budget().failed(RelmoLoginQueue::prefixKey(QHostAddress(address(200 + i % 40, 1))), now, false);
    for (const QString &source : {address(7, 4), address(9, 1)}) {
        const QByteArray account = messageOf(from(source, adminAuth()));
        EXPECT_TRUE(account.startsWith("Too many failed logins on this account")) << account.constData();
    }
}

// The budget's pages say when a browser that signed in before is refused
// with the new devices: each case named there is one where its cookie is
// not taken, and such a browser gets that page.
TEST_F(LoginAttackTable, TheBudgetsPageSaysWhenABrowserThatSignedInBeforeIsRefused)
{
    struct Row {
        const char *what;
        const char *said;  // on the page
        // Makes the operator's cookie one that is not taken; the cookie.
        std::function<QByteArray(const QString &op)> make;
    };
    const Row rows[] = {
        {"five wrong passwords with a copy", "five wrong passwords were sent with that cookie",
         [this](const QString &op) {
             const QByteArray cookie = signIn(op);
             for (int i = 0; i < RelmoWebServerAuth::kDeviceFailures; ++i)
                 from(address(2, 1), "admin:copy-" + QByteArray::number(i), cookie);
             return cookie;
         }},
        {"30 days without a sign-in", "it has not signed in for 30 days",
         [this](const QString &op) {
             const QByteArray cookie = signIn(op);
             now += RelmoWebServerAuth::kDeviceLifetimeMs;
             return cookie;
         }},
        {"the clock set back", "clock was set back by more than an hour",
         [this](const QString &op) {
             const QByteArray cookie = signIn(op);
             auth->stepWallClock(-2 * 3600 * 1000);
             return cookie;
         }},
        {"device-key replaced", "<code>device-key</code> of the configuration folder was removed or replaced",
         [this](const QString &op) {
             const QByteArray cookie = signIn(op);
             server.reset();
             QFile::remove(configDir.filePath("device-key"));
             start();
             return cookie;
         }},
        {"no cookie sent", "the browser no longer sends the cookie", [](const QString &) { return QByteArray(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        now = 1000;
        server.reset();
        QFile::remove(configDir.filePath("login-state"));
        start();
        const QString op = address(1, 1);
        const QByteArray cookie = row.make(op);
        for (int i = 0; i < auth->budget().policy().perHour; ++i)
            auth->budget().failed(RelmoLoginQueue::prefixKey(QHostAddress(address(100 + i % 40, 1))), now, false);
        const QByteArray headers = "Accept: text/html\r\n" + (cookie.isEmpty() ? QByteArray() : "Cookie: " + cookie + "\r\n");
        const HttpReply page = sendRawFrom(op, port, makeRequest("GET", "/index.html", {}, adminAuth(), headers));
        EXPECT_EQ(page.status, 429);
        EXPECT_TRUE(page.body.contains("<main><h1>Sign-ins from new devices refused</h1>")) << page.body.constData();
        EXPECT_TRUE(page.body.contains(row.said)) << page.body.constData();
        EXPECT_TRUE(RelmoFileHandler::signInPage(RelmoFileHandler::SignInPage::NetworkBudget, "x").contains(row.said));
    }
}

// The current password of a change is a candidate of the account's budget
// whatever let the request in (here none: the API key's path): a wrong one
// spends it, and once it is spent the change is refused unchecked.
TEST_F(LoginAttackTable, ThePasswordChangesCurrentPasswordMeetsTheBudget)
{
    start();
    const auto change = [&](const QString &current, int *refusal) {
        bool done = false;
        bool ok = false;
        auth->changePassword("admin", current, "another-password", QHostAddress(address(5, 1)), auth,
                             [&](bool changed, const QString &, int, int refused, int) {
                                 done = true;
                                 ok = changed;
                                 *refusal = refused;
                             });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        return ok;
    };
    int refusal = 0;
    EXPECT_FALSE(change("wrong-current", &refusal));
    EXPECT_EQ(refusal, 0);
    EXPECT_EQ(auth->budget().failures(now), 1);
    EXPECT_EQ(auth->budget().reserved(), 0);
    for (int i = 1; i < auth->budget().policy().perHour; ++i)
        auth->budget().failed(RelmoLoginQueue::prefixKey(QHostAddress(address(100 + i % 40, 1))), now, false);
    const int hashed = hashes;
    EXPECT_FALSE(change(QString::fromUtf8(password), &refusal));  // the right one, unchecked
    EXPECT_EQ(refusal, 429);
    EXPECT_EQ(int(hashes), hashed);
}

// Identical wrong credentials count once per address or cookie, on the
// remembered password's path as on the slow one.
TEST_F(LoginAttackTable, TheSameWrongPasswordAtOnceCountsOnce)
{
    start();
    const QString op = address(1, 1);
    const QByteArray cookie = signIn(op);  // remembered, the address trusted
    const QByteArray key = RelmoLoginBackoff::clientKey(QHostAddress(op));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(from(op, "admin:one-typo").status, 401) << i;
    EXPECT_EQ(auth->backoff().failures(key), 1);
    EXPECT_EQ(auth->backoff().lockedForMs(key, now), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(from(address(2, 1), "admin:typo-again", cookie).status, 401) << i;
    EXPECT_EQ(auth->deviceFailures(cookie.mid(13)), 1);
    EXPECT_EQ(from(op, adminAuth(), cookie).status, 200);
    // Once the moment has passed, a repeat counts again.
    now += RelmoWebServerAuth::kCheckWaitMs + 1;
    EXPECT_EQ(from(op, "admin:one-typo").status, 401);
    EXPECT_EQ(auth->backoff().failures(key), 2);
}

// Cookies rest on the wall clock: one set back within the renewal hour, or
// stepped forward past the cookies' lifetime while the service runs, leaves
// them valid (the cookie is what lets a locked address's browser in here).
TEST_F(LoginAttackTable, CookiesOutliveTheWallClocksSteps)
{
    start();
    const QString op = address(1, 1);
    const QByteArray cookie = signIn(op);
    lockOut(op);
    ASSERT_EQ(from(op, adminAuth()).status, 429);
    auth->stepWallClock(-50 * 60 * 1000);
    const HttpReply back = from(op, adminAuth(), cookie);
    EXPECT_EQ(back.status, 200);
    EXPECT_FALSE(deviceOf(back).isEmpty());  // renewed at the clock's new time
    auth->stepWallClock(RelmoWebServerAuth::kDeviceLifetimeMs + 3600 * 1000);
    EXPECT_EQ(from(op, adminAuth(), cookie).status, 200);
    EXPECT_EQ(from(op, adminAuth(), deviceOf(back)).status, 200);
    // A clock set back beyond the renewal hour before a cookie's time
    // leaves it none (it cannot have been given in the future).
    const QByteArray now2 = deviceOf(from(op, adminAuth(), cookie));
    ASSERT_FALSE(now2.isEmpty());
    auth->stepWallClock(-3 * 3600 * 1000);
    EXPECT_EQ(from(op, adminAuth(), now2).status, 429);
}

// The budget's failures of the hour, the locked addresses and the spent
// cookies survive a restart in "login-state" (mode 0600, never through a
// link, lines out of their windows left out).
TEST_F(LoginAttackTable, TheLoginsCountsSurviveARestart)
{
    start();
    const KeptCounts kept = spendKeptCounts();
    if (HasFailure())
        return;
    auth->waitForStores();
    const QString path = configDir.filePath("login-state");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(fileMode(path), mode_t(0600));
    EXPECT_FALSE(readFile(path).contains("lock-"));
    const QByteArray text = readFile(path);

    server.reset();
    writeFile(path, text + "failure 1 4:1\naddress nonsense\n");
    startServer();
    auth = server->auth();
    expectKept(kept);

    // A link in its place is not followed.
    server.reset();
    writeFile(configDir.filePath("kept-state"), text);
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(configDir.filePath("kept-state"), path));
    startServer();
    EXPECT_EQ(server->auth()->budget().failures(0), 0);
    QFile::remove(configDir.filePath("kept-state"));
}

// The kept counts keep their ages whatever the wall clock did while the
// service was stopped: one set back 30 minutes (a clock that ran ahead and
// is corrected at boot) or forward 30 minutes drops no failure, no locked
// address and no spent cookie at the next start.
TEST_F(LoginAttackTable, TheKeptCountsSurviveAClockStepWhileStopped)
{
    for (const qint64 step : {30LL * 60 * 1000, -30LL * 60 * 1000}) {
        SCOPED_TRACE(step);
        QFile::remove(configDir.filePath("login-state"));
        start();
        auth->stepWallClock(step);  // the store's clock, `step` off the next start's
        const KeptCounts kept = spendKeptCounts();
        if (HasFailure())
            return;
        auth->waitForStores();
        server.reset();
        startServer();  // the real clocks: `step` away from the store's
        auth = server->auth();
        expectKept(kept);
    }
}

namespace {

// The log lines written while it lives (from any thread).
class LogLines {
public:
    LogLines()
    {
        s_sink = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            QMutexLocker locked(&s_sink->m_lock);
            s_sink->m_lines.append(text);
        });
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_sink = nullptr;
    }
    int count(const QString &part)
    {
        QMutexLocker locked(&m_lock);
        int n = 0;
        for (const QString &line : m_lines)
            n += line.contains(part);
        return n;
    }
    QString all()
    {
        QMutexLocker locked(&m_lock);
        return m_lines.join('\n');
    }

private:
    static inline LogLines *s_sink = nullptr;
    QtMessageHandler m_previous = nullptr;
    QMutex m_lock;
    QStringList m_lines;
};

}  // namespace

// A kept file with CR LF line ends is read whole; an empty one is said as
// it is (the service never writes it empty), once.
TEST_F(LoginAttackTable, AnEmptyOrCrLfCountsFileIsReadAsItIs)
{
    start();
    for (int i = 0; i < 3; ++i)
        from(address(2, 1), "admin:before-" + QByteArray::number(i));
    const QString locked = address(3, 1);
    for (int i = 0; i < 12; ++i)
        from(locked, "admin:lock-" + QByteArray::number(i));
    const int failures = auth->budget().failures(now);
    const QByteArray lockedKey = RelmoLoginBackoff::clientKey(QHostAddress(locked));
    const int lockedFailures = auth->backoff().failures(lockedKey);
    auth->waitForStores();
    const QString path = configDir.filePath("login-state");
    const QByteArray kept = readFile(path);
    server.reset();

    QByteArray crlf = kept;
    crlf.replace("\n", "\r\n");
    writeFile(path, crlf);
    {
        LogLines log;
        startServer();
        EXPECT_EQ(log.count("left out"), 0) << log.all().toStdString();
    }
    EXPECT_EQ(server->auth()->budget().failures(0), failures);
    EXPECT_EQ(server->auth()->backoff().failures(lockedKey), lockedFailures);
    server.reset();

    writeFile(path, QByteArray());
    LogLines log;
    startServer();
    EXPECT_EQ(log.count(QStringLiteral("the login's counts in %1 were empty").arg(path)), 1) << log.all().toStdString();
    EXPECT_EQ(server->auth()->budget().failures(0), 0);
}

// While the counts cannot be stored (the disk full), a device never seen
// before is not compared, so a restart gives a guesser nothing back: 503,
// no hash, nothing counted. The operator's browser and the API key get in,
// the reason is kept for the status row, and once a store succeeds again
// new devices are compared as before.
TEST_F(LoginAttackTable, NewDevicesWaitWhileTheCountsCannotBeStored)
{
    start();
    const QString op = address(1, 1);
    const QByteArray cookie = signIn(op);
    auth->waitForStores();
    // Shared: the hook outlives the test's scope until the server goes.
    const auto full = std::make_shared<std::atomic<bool>>(true);
    auth->setLoginStateWriter([full](const QString &path, const QByteArray &bytes, QString &step) {
        if (!*full)
            return zuk::ConfigJson::writeFileDurably(path, bytes, step, 0600);
        step = QStringLiteral("write");
        return ENOSPC;
    });
    const int hashedBefore = hashes;
    for (int i = 0; i < 4; ++i) {
        const HttpReply reply = from(address(10 + i, 1), "admin:guess-" + QByteArray::number(i));
        EXPECT_EQ(reply.status, 503) << i;
        EXPECT_TRUE(reply.body.contains("refuses sign-ins from devices that have not signed in before")) << i;
    }
    EXPECT_EQ(hashes, hashedBefore);
    EXPECT_EQ(auth->budget().failures(now), 0);
    const RelmoWebServerAuth::StoreFailure failure = auth->loginStateFailure();
    EXPECT_TRUE(failure.failing);
    EXPECT_TRUE(failure.errorText.contains(QString::fromStdString(std::generic_category().message(ENOSPC))))
        << failure.errorText.toStdString();
    EXPECT_EQ(from(op, adminAuth(), cookie).status, 200);
    EXPECT_EQ(sendRawFrom(address(14, 1), port, makeRequest("GET", "/v2/settings", {}, {}, "X-API-KEY: " + apiKey() + "\r\n"))
                  .status,
              200);
    *full = false;
    ASSERT_TRUE(serveUntil([&] { return !auth->loginStateFailure().failing; }, 60000));
    EXPECT_EQ(from(address(15, 1), "admin:guess-after").status, 401);
    EXPECT_EQ(auth->budget().failures(now), 1);
}

// A directory in the file's place: no restart gives a guesser a candidate
// compared, however often the service starts; the operator's browser gets in.
TEST_F(LoginAttackTable, ADirectoryInTheCountsPlaceHoldsNewDevicesAcrossRestarts)
{
    start();
    const QString op = address(1, 1);
    const QByteArray cookie = signIn(op);
    server.reset();
    const QString path = configDir.filePath("login-state");
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkdir(path));
    for (int restart = 0; restart < 3; ++restart) {
        SCOPED_TRACE(restart);
        startServer();
        RelmoWebServerAuth *restarted = server->auth();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(from(address(20 + 10 * restart + i, 1), "admin:guess-" + QByteArray::number(i)).status, 503) << i;
        EXPECT_EQ(restarted->budget().failures(0) + restarted->budget().reserved(), 0);
        EXPECT_EQ(from(op, adminAuth(), cookie).status, 200);
        server.reset();
    }
    QDir().rmdir(path);
}

// Candidates that wait in the queue cost no write; once they run, they
// share the writes (one text at most every kLoginStateStoreEveryMs), and
// each is still counted.
TEST_F(LoginAttackTable, WaitingCandidatesShareTheCountsWrites)
{
    start();
    // Shared: the hooks outlive the test's scope until the server goes.
    const auto writesMade = std::make_shared<std::atomic<int>>(0);
    std::atomic<int> &writes = *writesMade;
    auth->setLoginStateWriter([writesMade](const QString &path, const QByteArray &bytes, QString &step) {
        ++*writesMade;
        return zuk::ConfigJson::writeFileDurably(path, bytes, step, 0600);
    });
    const auto holding = std::make_shared<std::atomic<bool>>(true);
    std::atomic<bool> &hold = *holding;
    struct Release {
        std::shared_ptr<std::atomic<bool>> hold;
        ~Release() { *hold = false; }  // a failed assertion leaves no worker held
    } release{holding};
    auth->setWorkerGate([this, holding] {
        ++hashes;
        while (*holding)
            QThread::msleep(1);
    });
    constexpr int kWaiting = 16;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i <= kWaiting; ++i) {
        clients.push_back(connectedFrom(address(40 + i, 1)));
        ASSERT_TRUE(clients.back());
        clients.back()->write(makeRequest("GET", "/v2/settings", {}, "admin:batch-" + QByteArray::number(i)));
        if (i == 0) {
            ASSERT_TRUE(serveUntil([&] { return hashes == 1; }));  // the first holds the worker
        }
    }
    ASSERT_TRUE(serveUntil([&] { return auth->queuedChecks() == kWaiting; }));
    const int beforeRun = writes;
    EXPECT_LE(beforeRun, 1);  // the first candidate's own
    QElapsedTimer ran;
    ran.start();
    hold = false;
    for (auto &client : clients) {
        const QByteArray reply = serveUntilClosed(*client, 60000);
        EXPECT_EQ(reply.left(reply.indexOf('\r')).mid(9, 3), "401") << reply.left(200).constData();
    }
    const qint64 elapsed = ran.elapsed();
    EXPECT_EQ(hashes, kWaiting + 1);
    EXPECT_EQ(auth->budget().failures(now), kWaiting + 1);
    // At most one text per store interval (and the last one), whatever the load.
    EXPECT_LE(writes - beforeRun, 2 + elapsed / RelmoWebServerAuth::kLoginStateStoreEveryMs)
        << writes << " writes in " << elapsed << " ms";
}

// The kept counts as text: what is written is read back the same; what
// lies outside the login's windows, or is no entry, is left out.
TEST(LoginState, TextAndItsWindows)
{
    const qint64 wall = 1766900000000;
    RelmoLoginState state;
    state.budget = {{wall - 1000, "4:1"}, {wall - 3599000, "6:20010db80001"}};
    state.addresses = {{"192.0.2.7", 7, wall - 2000, wall + 30000, true}};
    state.devices = {{QByteArray(16, 'x'), 5, wall + 1000}};
    int leftOut = -1;
    const RelmoLoginState back = RelmoLoginState::parse(state.text(), wall, RelmoLoginState::Limits(), &leftOut);
    EXPECT_EQ(leftOut, 0);
    EXPECT_EQ(back.text(), state.text());
    const char *const bad[] = {
        "failure 1 4:1",                                     // beyond the hour
        "failure 1766990000000 4:1",                         // a day ahead: no clock's correction
        "failure -5 4:1",
        "failure 1766899999000 has space",
        "address 192.0.2.7 0 1766899999000 0 0",             // no failures
        "address 192.0.2.7 3 1766899000000 0 0",             // forgotten
        "address 192.0.2.7 3 1766899999000 1766909999000 0", // locked past the longest lock
        "address 192.0.2.7 3 1766899999000 0 2",
        "device 7878 5 1766900001000",                       // no device id
        "device 78787878787878787878787878787878 6 1766900001000",
        "device 78787878787878787878787878787878 5 1766899999000",  // ended
        "device 78787878787878787878787878787878 5 99999999999999999999",
        "",
    };
    for (const char *line : bad) {
        if (!*line)
            continue;
        const RelmoLoginState none = RelmoLoginState::parse(line, wall, RelmoLoginState::Limits(), &leftOut);
        EXPECT_EQ(leftOut, 1) << line;
        EXPECT_TRUE(none.text().isEmpty()) << line;
    }
}

// Each kept time keeps the age it had at the store: the wall clock's steps
// while stopped give nothing back; only time the same boot's clock measured
// ages them. A text of the earlier form ahead of the clock is taken from its
// newest entry; CR LF line ends read as LF.
TEST(LoginState, EveryTimeKeepsItsAgeWhateverTheWallClock)
{
    const qint64 wall = 1766900000000;
    const qint64 halfHour = 30 * 60 * 1000;
    const QByteArray boot(32, 'a');
    const QByteArray otherBoot(32, 'b');
    RelmoLoginState state;
    state.stored = {wall, boot, 5000000};
    state.budget = {{wall - 1000, "4:1"}};
    state.addresses = {{"192.0.2.7", 7, wall - 2000, wall + 30000, true}};
    state.devices = {{QByteArray(16, 'x'), 5, wall + 60000}};
    QByteArray earlier = state.text();
    earlier.remove(0, earlier.indexOf('\n') + 1);  // no "stored" line
    struct Row {
        const char *what;
        QByteArray text;
        RelmoLoginState::Clock now;
        qint64 aged;  // what the entries have aged by
    };
    const Row rows[] = {
        {"set back, another boot", state.text(), {wall - halfHour, otherBoot, 100}, 0},
        {"set forward, another boot", state.text(), {wall + halfHour, otherBoot, 100}, 0},
        {"set forward two hours, no boot clock", state.text(), {wall + 4 * halfHour, {}, -1}, 0},
        {"set back, the same boot 10 s on", state.text(), {wall - halfHour, boot, 5010000}, 10000},
        {"set forward, the same boot 10 s on", state.text(), {wall + halfHour, boot, 5010000}, 10000},
        {"CR LF, set back", QByteArray(state.text()).replace("\n", "\r\n"), {wall - halfHour, otherBoot, 1}, 0},
        {"the earlier form, set back", earlier, {wall - halfHour, otherBoot, 1}, 0},
    };
    for (const Row &row : rows) {
        int leftOut = -1;
        const RelmoLoginState back = RelmoLoginState::parse(row.text, row.now, RelmoLoginState::Limits(), &leftOut);
        EXPECT_EQ(leftOut, 0) << row.what;
        // The earlier form's newest entry (the failure) is now.
        const qint64 base = row.text.startsWith("stored") ? row.now.wallMs - row.aged : row.now.wallMs + 1000;
        ASSERT_EQ(back.budget.size(), 1) << row.what;
        EXPECT_EQ(back.budget.at(0).atWallMs, base - 1000) << row.what;
        ASSERT_EQ(back.addresses.size(), 1) << row.what;
        EXPECT_EQ(back.addresses.at(0).lastFailureWallMs, base - 2000) << row.what;
        EXPECT_EQ(back.addresses.at(0).lockedUntilWallMs, base + 30000) << row.what;
        ASSERT_EQ(back.devices.size(), 1) << row.what;
        EXPECT_EQ(back.devices.at(0).endsWallMs, base + 60000) << row.what;
    }
    // Two hours of the same boot: the hour's failure and the address are gone.
    int leftOut = -1;
    const RelmoLoginState later = RelmoLoginState::parse(state.text(), {wall + 4 * halfHour, boot, 5000000 + 4 * halfHour},
                                                         RelmoLoginState::Limits(), &leftOut);
    EXPECT_EQ(leftOut, 3);  // the failure, the address and the cookie's entry (ended)
    EXPECT_TRUE(later.budget.isEmpty());
    RelmoLoginState::Reading reading;
    RelmoLoginState::parse(" \n", {wall, boot, 1}, RelmoLoginState::Limits(), &leftOut, &reading);
    EXPECT_TRUE(reading.empty);
    RelmoLoginState::parse(state.text(), {wall, boot, 1}, RelmoLoginState::Limits(), &leftOut, &reading);
    EXPECT_FALSE(reading.empty);
    EXPECT_TRUE(reading.stored);
}
