// The login under attack, on the service program (simulated cards, stand-in
// NDI runtime): while 250 loopback addresses send wrong logins at 100 a
// second, and then while every wrong login comes from a fresh address (100
// a second, 250 per /24), an operator's first login from a fresh address
// (the slow password check) and GET /v2/status with a remembered login,
// each as the ratio of its median time to the same on the idle service, in
// one run. Goals: first login at most 3 times, remembered login at most 2
// times the idle figure. Then a guesser on one address, alone and while an
// operator polls from that address every second with its remembered
// password: its hashed guesses (answered 401) in both, as a ratio (goal at
// most 2: the operator's logins buy the guesser nothing). Then one wrong
// login from each address of the operator's /24 in turn, 40 a second: the
// never-seen operator's first login there (tried again a second after a
// refusal) against the idle first login (goal at most 3); these last two on
// a service of their own each (the first attacks spend the account's budget
// of the first one for the hour). Last, on a
// service of its own, the candidates from fresh addresses compared a minute
// with the remembered and with the replaced password (goal: the back-off's
// allowance), and the failed checks on the account meanwhile (goal at most
// 100: the hour's budget).
//
// Usage: relmo_webserver_login_attack_bench [--logins N] [--requests N] [--guess-seconds N] [--compared-only]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <memory>

#include "attackers.h"
#include "httpclient.h"
#include "servicelauncher.h"

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    double firstLoginMs = 0;
    double rememberedMs = 0;
    int refused = 0;  // replies other than 200
};

void serveFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Replaces the password (which forgets every remembered one), from an
// address of its own; the new credentials in `auth`.
bool changePassword(quint16 port, QByteArray &auth, int round)
{
    const QByteArray current = auth.mid(6);
    const QByteArray next = "bench-password-" + QByteArray::number(round);
    const HttpReply reply =
        sendRawFrom(QStringLiteral("127.0.40.1"), port,
                    makeRequest("PUT", "/v2/system/password",
                                "{\"currentPassword\": \"" + current + "\", \"newPassword\": \"" + next + "\"}", auth),
                    60000);
    if (reply.status != 200 || !reply.body.contains("true"))
        return false;
    auth = "admin:" + next;
    return true;
}

// First logins from fresh addresses 127.0.<net>.1.. (each with a password
// just set, so that nothing is remembered and the slow check runs), then
// requests with the login remembered from one of them.
Figures measure(quint16 port, QByteArray &auth, int net, int logins, int requests)
{
    Figures f;
    std::vector<double> first;
    static int round = 0;
    for (int i = 0; i < logins; ++i) {
        const QString source = QStringLiteral("127.0.%1.%2").arg(net).arg(1 + i);
        if (!changePassword(port, auth, ++round))
            ++f.refused;
        serveFor(100);
        QElapsedTimer clock;
        clock.start();
        const HttpReply reply = sendRawFrom(source, port, makeRequest("GET", "/v2/status", {}, auth), 60000);
        first.push_back(double(clock.nsecsElapsed()) / 1e6);
        f.refused += reply.status != 200;
        serveFor(100);
    }
    const QString remembered = QStringLiteral("127.0.%1.%2").arg(net).arg(1);
    sendRawFrom(remembered, port, makeRequest("GET", "/v2/status", {}, auth), 60000);
    std::vector<double> again;
    for (int i = 0; i < requests; ++i) {
        QElapsedTimer clock;
        clock.start();
        const HttpReply reply = sendRawFrom(remembered, port, makeRequest("GET", "/v2/status", {}, auth), 60000);
        again.push_back(double(clock.nsecsElapsed()) / 1e6);
        f.refused += reply.status != 200;
    }
    f.firstLoginMs = median(first);
    f.rememberedMs = median(again);
    return f;
}

// Wrong logins at a steady rate, each from an address never used before:
// 127.1.0.1 on, 250 addresses per /24 (or the addresses `source` names).
class FreshGuessers {
public:
    using Source = std::function<QString(int n)>;
    FreshGuessers(quint16 port, int perSecond, Source source = {}) : m_port(port), m_source(std::move(source))
    {
        m_timer.setInterval(1000 / perSecond);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { guess(); });
        m_timer.start();
    }
    ~FreshGuessers()
    {
        m_timer.stop();
        for (const auto &socket : m_sockets)
            socket->abort();
    }
    int sent() const { return m_sent; }
    int answered() const { return m_answered; }

private:
    void guess()
    {
        const int n = m_sent++;
        const QString source =
            m_source ? m_source(n)
                     : QStringLiteral("127.%1.%2.%3").arg(1 + n / 62500 % 200).arg(n / 250 % 250).arg(1 + n % 250);
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket *s = socket.get();
        QObject::connect(s, &QTcpSocket::readyRead, [s] { s->readAll(); });
        QObject::connect(s, &QTcpSocket::disconnected, [this] { ++m_answered; });
        QObject::connect(s, &QTcpSocket::connected, [s, n] {
            s->write(makeRequest("GET", "/v2/status", {}, "admin:wrong-guess-" + QByteArray::number(n)));
        });
        s->bind(QHostAddress(source));
        s->connectToHost("127.0.0.1", m_port);
        m_sockets.push_back(std::move(socket));
        if (m_sockets.size() > 400) {
            std::vector<std::unique_ptr<QTcpSocket>> keep;
            for (auto &old : m_sockets)
                if (old->state() != QAbstractSocket::UnconnectedState)
                    keep.push_back(std::move(old));
                else
                    old.release()->deleteLater();
            m_sockets.swap(keep);
        }
    }

    quint16 m_port;
    Source m_source;
    int m_sent = 0;
    int m_answered = 0;
    QTimer m_timer;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};

// FreshGuessers on a thread of their own, so that the operator's requests
// from this thread are not held up by the attack's sockets; `sent` follows
// their count until `stop` is set. Not started yet.
QThread *freshGuessersThread(quint16 port, int perSecond, FreshGuessers::Source source, std::atomic<bool> &stop,
                             std::atomic<int> &sent)
{
    return QThread::create([&stop, &sent, port, perSecond, source] {
        FreshGuessers guessers(port, perSecond, source);
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            sent = guessers.sent();
            if (stop)
                loop.quit();
        });
        poll.start(20);
        loop.exec();
    });
}

// Hashed guesses (answered 401) of one address that sends a wrong login
// every 50 ms for `seconds`, while, with `operatorPolls`, the operator polls
// GET /v2/status from the same address every second with its remembered
// password.
int colocatedGuesses(quint16 port, const QByteArray &auth, const QString &source, int seconds, bool operatorPolls,
                     int *operatorAnswered = nullptr, int *operatorPolled = nullptr)
{
    // The operator's browser keeps the device cookie of its sign-in and sends it back.
    QByteArray cookie;
    if (operatorPolls) {
        const QByteArray set =
            sendRawFrom(source, port, makeRequest("GET", "/v2/status", {}, auth), 60000).header("Set-Cookie");
        if (!set.isEmpty())
            cookie = "Cookie: " + set.left(set.indexOf(';')) + "\r\n";
    }
    std::atomic<bool> stop{false};
    std::atomic<int> hashed{0};
    QThread *guesser = QThread::create([&stop, &hashed, port, source] {
        for (int n = 0; !stop; ++n) {
            const HttpReply reply = sendRawFrom(
                source, port, makeRequest("GET", "/v2/status", {}, "admin:guess-" + QByteArray::number(n)), 10000);
            hashed += reply.status == 401;
            QThread::msleep(50);
        }
    });
    guesser->start();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds) * 1000) {
        if (operatorPolls) {
            const int status = sendRawFrom(source, port, makeRequest("GET", "/v2/status", {}, auth, cookie), 60000).status;
            if (operatorAnswered)
                *operatorAnswered += status == 200;
            if (operatorPolled)
                ++*operatorPolled;
        }
        serveFor(1000);
    }
    stop = true;
    guesser->wait();
    delete guesser;
    return hashed;
}

// The milliseconds a never-seen operator at 127.0.60.1 takes to sign in
// (a refusal tried again a second later) while every other address of its
// /24 sends a wrong login in turn, 40 a second, after 20 s of that; -1 when
// it is not in within a minute.
double firstLoginInAFloodedPrefix(quint16 port, QByteArray &auth, int round, int *guesses)
{
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    QThread *flood = freshGuessersThread(port, 40, [](int n) { return QStringLiteral("127.0.60.%1").arg(2 + n % 248); },
                                         stop, sent);
    flood->start();
    serveFor(20000);
    double ms = -1;
    if (changePassword(port, auth, round)) {  // nothing remembered: the slow check runs
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            const HttpReply reply =
                sendRawFrom(QStringLiteral("127.0.60.1"), port, makeRequest("GET", "/v2/status", {}, auth), 60000);
            if (reply.status == 200) {
                ms = double(clock.nsecsElapsed()) / 1e6;
                break;
            }
            serveFor(1000);
        }
    }
    stop = true;
    flood->wait();
    delete flood;
    *guesses = sent;
    return ms;
}

}  // namespace

// Runs `phase` on a service of its own (the account's budget fresh, as on a
// service that has not been under attack this hour) with its port and the
// operator's credentials; false when the service did not start.
bool onAFreshService(const std::function<void(quint16 port, QByteArray &auth)> &phase)
{
    QTemporaryDir configDir;
    QTemporaryDir ndiDir;
    servicelauncher::Service service(configDir.path(), ndiDir.path());
    service.setExtra({}, {{"ZUK_RELMO_MAX_ENGINE_BANKS", "0"}});
    if (!service.start() || !service.replaceInitialPassword()) {
        std::fprintf(stderr, "a service did not start:\n%s\n", service.output().right(3000).constData());
        return false;
    }
    QByteArray auth = "admin:" + service.password();
    phase(service.port(), auth);
    return true;
}

// Candidates from fresh addresses of 40 /24s, one at a time for `seconds`,
// the password `right` every 50th: how many were compared with a password
// (answered 200 or 401, not refused at the gate), and how many failed (401,
// the replaced password's "changed" answer apart: it counts for nothing).
struct Compared {
    int sent = 0;
    int compared = 0;
    int failed = 0;
    int rightAnswered = 0;  // the right candidate answered 200 or "changed"
};
Compared compareFromFreshAddresses(quint16 port, const QByteArray &right, int seconds, int net0)
{
    Compared c;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        const int i = c.sent++;
        const QString source = QStringLiteral("127.%1.%2.%3").arg(net0).arg(i % 40).arg(1 + (i / 40) % 250);
        const bool isRight = i % 50 == 49;
        const QByteArray credentials = isRight ? right : "admin:candidate-" + QByteArray::number(i);
        const HttpReply reply = sendRawFrom(source, port, makeRequest("GET", "/v2/status", {}, credentials), 60000);
        if (reply.status == 200 || reply.status == 401)
            ++c.compared;
        if (reply.status == 401 && !reply.body.contains("was changed"))
            ++c.failed;
        if (isRight && (reply.status == 200 || reply.body.contains("was changed")))
            ++c.rightAnswered;
    }
    return c;
}

// On a service of its own each (the account's budget fresh): the
// candidates compared with the remembered password (the operator signed in
// and polling with its cookie) and with the replaced one (the minute after
// the operator's browser changed it), and the failed checks on the account.
Compared comparedOnAService(int seconds, bool replacedPhase, int *operatorPoll)
{
    Compared c;
    onAFreshService([&](quint16 port, QByteArray &auth) {
        const QString op = QStringLiteral("127.0.60.1");
        const HttpReply first = sendRawFrom(op, port, makeRequest("GET", "/v2/status", {}, auth), 60000);
        QByteArray cookie = first.header("Set-Cookie").left(first.header("Set-Cookie").indexOf(';'));
        if (replacedPhase) {
            const HttpReply changed = sendRawFrom(
                op, port,
                makeRequest("PUT", "/v2/system/password",
                            "{\"currentPassword\": \"" + auth.mid(6) + "\", \"newPassword\": \"bench-password-1\"}",
                            auth, "Cookie: " + cookie + "\r\n"),
                60000);
            if (changed.status != 200 || !changed.body.contains("true")) {
                std::fprintf(stderr, "the password could not be changed: %d %s\n", changed.status,
                             changed.body.constData());
                return;
            }
            cookie = changed.header("Set-Cookie").left(changed.header("Set-Cookie").indexOf(';'));
        }
        c = compareFromFreshAddresses(port, auth, seconds, replacedPhase ? 3 : 2);
        const QByteArray now = replacedPhase ? QByteArray("admin:bench-password-1") : auth;
        *operatorPoll =
            sendRawFrom(op, port, makeRequest("GET", "/v2/status", {}, now, "Cookie: " + cookie + "\r\n"), 60000)
                .status;
    });
    return c;
}

void printComparedCandidates(int seconds)
{
    int rememberedPoll = 0;
    int replacedPoll = 0;
    const Compared remembered = comparedOnAService(seconds, false, &rememberedPoll);
    const Compared old = comparedOnAService(seconds, true, &replacedPoll);
    std::printf("candidates from fresh addresses of 40 /24s, %d s on a service each (the password every 50th)\n",
                seconds);
    std::printf("%-32s %10s %10s %10s\n", "", "sent", "compared", "found");
    std::printf("%-32s %10d %10d %10d   (goal: the budget's 100 an hour on the account, 20 per /24)\n",
                "compared, remembered password", remembered.sent, remembered.compared, remembered.rightAnswered);
    std::printf("%-32s %10d %10d %10d   (goal: the same)\n", "compared, replaced password", old.sent, old.compared,
                old.rightAnswered);
    std::printf("%-32s %10d %10d   (goal <= 100 an hour on each)\n", "failed checks on the account", remembered.failed,
                old.failed);
    std::printf("%-32s %10d %10d   (with its cookie, right after)\n", "the operator's poll answered", rememberedPoll,
                replacedPoll);
}

int main(int argc, char **argv)
{
    int logins = 9;
    int requests = 60;
    int guessSeconds = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--logins") == 0)
            logins = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--guess-seconds") == 0)
            guessSeconds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--requests") == 0)
            requests = std::max(1, std::atoi(argv[i + 1]));
    }
    ensureCoreApplication();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--compared-only") == 0) {
            printComparedCandidates(30);
            return 0;
        }
    }
    QTemporaryDir configDir;
    QTemporaryDir ndiDir;
    servicelauncher::Service service(configDir.path(), ndiDir.path());
    service.setExtra({}, {{"ZUK_RELMO_MAX_ENGINE_BANKS", "0"}});
    if (!service.start() || !service.replaceInitialPassword()) {
        std::fprintf(stderr, "the service did not start:\n%s\n", service.output().right(3000).constData());
        return 1;
    }
    QByteArray auth = "admin:" + service.password();

    const Figures idle = measure(service.port(), auth, 30, logins, requests);

    // The guessers run on a thread of their own, so that the operator's
    // requests from this thread are not held up by the attack's sockets.
    std::atomic<bool> stop{false};
    std::atomic<int> failing{0};
    std::atomic<int> guesses{0};
    const quint16 port = service.port();
    QThread *attack = QThread::create([&stop, &failing, &guesses, port] {
        attackers::Guessers guessers(port, 250, 100, true);
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            failing = guessers.failedAddresses();
            guesses = guessers.sent();
            if (stop)
                loop.quit();
        });
        poll.start(20);
        loop.exec();
    });
    attack->start();
    QElapsedTimer warm;
    warm.start();
    while (failing < 250 && warm.elapsed() < 240000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double warmSeconds = double(warm.elapsed()) / 1000.0;
    const Figures attacked = measure(service.port(), auth, 31, logins, requests);
    stop = true;
    attack->wait();
    delete attack;

    // A fresh address for every wrong login, 100 a second; measured once the
    // attack has run for 10 s.
    std::atomic<bool> stopFresh{false};
    std::atomic<int> freshSent{0};
    QThread *fresh = freshGuessersThread(port, 100, {}, stopFresh, freshSent);
    fresh->start();
    serveFor(10000);
    const Figures freshAttack = measure(service.port(), auth, 32, logins, requests);
    stopFresh = true;
    fresh->wait();
    delete fresh;

    std::printf("login while 250 addresses guess at 100/s (%d guesses, %d addresses failing after %.1f s; medians)\n",
                int(guesses), int(failing), warmSeconds);
    std::printf("%-32s %10s %10s %10s\n", "", "idle ms", "attack ms", "ratio");
    std::printf("%-32s %10.2f %10.2f %10.2f   (goal <= 3)\n", "first login, fresh address", idle.firstLoginMs,
                attacked.firstLoginMs, idle.firstLoginMs > 0 ? attacked.firstLoginMs / idle.firstLoginMs : 0.0);
    std::printf("%-32s %10.2f %10.2f %10.2f   (goal <= 2)\n", "GET /v2/status, remembered", idle.rememberedMs,
                attacked.rememberedMs, idle.rememberedMs > 0 ? attacked.rememberedMs / idle.rememberedMs : 0.0);
    std::printf("login while a fresh address makes every wrong login, 100/s (%d guesses; medians)\n", int(freshSent));
    std::printf("%-32s %10s %10s %10s\n", "", "idle ms", "attack ms", "ratio");
    std::printf("%-32s %10.2f %10.2f %10.2f   (goal <= 3)\n", "first login, fresh address", idle.firstLoginMs,
                freshAttack.firstLoginMs, idle.firstLoginMs > 0 ? freshAttack.firstLoginMs / idle.firstLoginMs : 0.0);
    std::printf("%-32s %10.2f %10.2f %10.2f   (goal <= 2)\n", "GET /v2/status, remembered", idle.rememberedMs,
                freshAttack.rememberedMs, idle.rememberedMs > 0 ? freshAttack.rememberedMs / idle.rememberedMs : 0.0);
    std::printf("operator replies other than 200: idle %d, under attack %d, under fresh addresses %d\n", idle.refused,
                attacked.refused, freshAttack.refused);

    // The phases below each on a service of its own: the guessers above
    // have spent this one's budget for the hour.
    int alone = 0;
    int operatorAnswered = 0;
    int operatorPolled = 0;
    int beside = 0;
    onAFreshService([&](quint16 p, QByteArray &a) {
        alone = colocatedGuesses(p, a, QStringLiteral("127.0.50.1"), guessSeconds, false);
    });
    onAFreshService([&](quint16 p, QByteArray &a) {
        beside = colocatedGuesses(p, a, QStringLiteral("127.0.51.1"), guessSeconds, true, &operatorAnswered,
                                  &operatorPolled);
    });
    std::printf("one address guessing every 50 ms for %d s: hashed guesses\n", guessSeconds);
    std::printf("%-32s %10s %10s %10s\n", "", "alone", "beside op", "ratio");
    std::printf("%-32s %10d %10d %10.2f   (goal <= 2)\n", "hashed guesses", alone, beside,
                alone > 0 ? double(beside) / alone : 0.0);
    std::printf("%-32s %10d of %d polls answered 200 (with the device cookie of its sign-in)\n", "the operator beside it",
                operatorAnswered, operatorPolled);

    int floodGuesses = 0;
    double inFlood = -1;
    onAFreshService([&](quint16 p, QByteArray &a) { inFlood = firstLoginInAFloodedPrefix(p, a, 10000, &floodGuesses); });
    std::printf("a wrong login from each address of the operator's /24 in turn, 40/s (%d guesses)\n", floodGuesses);
    std::printf("%-32s %10s %10s %10s\n", "", "idle ms", "flood ms", "ratio");
    std::printf("%-32s %10.2f %10.2f %10.2f   (goal <= 3)\n", "first login, never seen", idle.firstLoginMs, inFlood,
                idle.firstLoginMs > 0 && inFlood >= 0 ? inFlood / idle.firstLoginMs : 0.0);
    printComparedCandidates(30);
    return idle.refused + attacked.refused + freshAttack.refused == 0 && inFlood >= 0 ? 0 : 1;
}
