// The login under attack, on the service program (simulated cards, stand-in
// NDI runtime), measured as what the account's budget leaves the operator.
// While 250 loopback addresses of two /24s send wrong logins at 100 a second
// (each /24 held to its fifth of the budget, so the budget is not spent):
// a never-seen device's first login from a /24 of its own (the slow password
// check) and GET /v2/status from the operator's browser (its device cookie,
// the password remembered), as ratios of their medians to the idle service
// (goals at most 3 and 2). Then while every wrong login comes from a fresh
// address (100 a second, 250 per /24), which spends the budget within
// seconds: the operator's browser's first login after a password change
// (its cookie, the slow check) and its remembered GET, against the same on
// the idle service, and a never-seen device with the right password, which
// the budget refuses (429, Retry-After the hour). Then a guesser on one
// address, alone and while an operator polls from that address every
// second with its cookie: its hashed guesses (answered 401) in both, as a
// ratio (goal at most 2). Then one wrong login from each address of the
// operator's /24 in turn, 40 a second: the operator's browser's first login
// there against the idle first login (goal at most 3); these on a service
// of their own each. Last, on a service of its own, the candidates from
// fresh addresses compared a minute with the remembered and with the
// replaced password, and the failed checks on the account meanwhile (goal
// at most 100: the hour's budget). Every row prints its figure; the bench
// exits 1 only when the operator was not answered or the refusal was not
// the budget's.
//
// With --close-after-head, only clients that close right after their head
// (wrong passwords from fresh addresses) for --guess-seconds: the operator's
// median beside them as a ratio to idle, and the bytes written to
// "login-state" a minute.
//
// Usage: relmo_webserver_login_attack_bench [--logins N] [--requests N] [--guess-seconds N] [--compared-only]
//        [--flood-rate N] [--close-after-head]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>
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
    QByteArray firstRefusal;  // what the first of them was
};

void serveFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The operator's browser: its address, and the device cookie it keeps.
const QString kOperator = QStringLiteral("127.0.40.1");
QByteArray cookieHeader(const HttpReply &reply, const QByteArray &kept)
{
    const QByteArray set = reply.header("Set-Cookie");
    return set.isEmpty() ? kept : "Cookie: " + set.left(set.indexOf(';')) + "\r\n";
}

// Replaces the password (which forgets every remembered one) from the
// operator's browser, with its cookie (`cookie`, renewed from the reply);
// the new credentials in `auth`.
bool changePassword(quint16 port, QByteArray &auth, int round, QByteArray *cookie = nullptr)
{
    const QByteArray current = auth.mid(6);
    const QByteArray next = "bench-password-" + QByteArray::number(round);
    const HttpReply reply =
        sendRawFrom(kOperator, port,
                    makeRequest("PUT", "/v2/system/password",
                                "{\"currentPassword\": \"" + current + "\", \"newPassword\": \"" + next + "\"}", auth,
                                cookie ? *cookie : QByteArray()),
                    60000);
    if (cookie)
        *cookie = cookieHeader(reply, *cookie);
    if (reply.status != 200 || !reply.body.contains("true")) {
        std::fprintf(stderr, "the password change was refused: %d %s\n", reply.status, reply.body.left(300).constData());
        return false;
    }
    auth = "admin:" + next;
    return true;
}

// First logins (each with a password just set by the operator's browser,
// so that nothing is remembered and the slow check runs): with
// `newDevices` from fresh addresses 127.0.<net>.1.. that never signed in
// (devices never seen, in a /24 of their own), else from the operator's
// browser with its cookie. Then requests with the login remembered, from
// the operator's browser with its cookie.
Figures measure(quint16 port, QByteArray &auth, QByteArray &cookie, int net, int logins, int requests,
                bool newDevices)
{
    Figures f;
    std::vector<double> first;
    static int round = 0;
    for (int i = 0; i < logins; ++i) {
        const QString source = newDevices ? QStringLiteral("127.0.%1.%2").arg(net).arg(1 + i) : kOperator;
        if (!changePassword(port, auth, ++round, &cookie)) {
            ++f.refused;
            if (f.firstRefusal.isEmpty())
                f.firstRefusal = "the password change";
        }
        serveFor(100);
        QElapsedTimer clock;
        clock.start();
        const HttpReply reply = sendRawFrom(source, port,
                                            makeRequest("GET", "/v2/status", {}, auth, newDevices ? QByteArray() : cookie),
                                            60000);
        first.push_back(double(clock.nsecsElapsed()) / 1e6);
        f.refused += reply.status != 200;
        if (reply.status != 200 && f.firstRefusal.isEmpty())
            f.firstRefusal = QByteArray::number(reply.status) + " " + reply.body.left(200);
        if (!newDevices)
            cookie = cookieHeader(reply, cookie);
        serveFor(100);
    }
    cookie = cookieHeader(sendRawFrom(kOperator, port, makeRequest("GET", "/v2/status", {}, auth, cookie), 60000), cookie);
    std::vector<double> again;
    for (int i = 0; i < requests; ++i) {
        QElapsedTimer clock;
        clock.start();
        const HttpReply reply = sendRawFrom(kOperator, port, makeRequest("GET", "/v2/status", {}, auth, cookie), 60000);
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

// The milliseconds the operator's browser at 127.0.60.1 (signed in once
// before, with its cookie) takes to sign in after a password change (a
// refusal tried again a second later) while every other address of its /24
// sends a wrong login in turn, 40 a second, after 20 s of that; -1 when it
// is not in within a minute. (A device never seen in that /24 waits for the
// hour once the /24 has spent its fifth of the budget: by design.)
double firstLoginInAFloodedPrefix(quint16 port, QByteArray &auth, int round, int *guesses)
{
    const QString op = QStringLiteral("127.0.60.1");
    QByteArray cookie = cookieHeader(sendRawFrom(op, port, makeRequest("GET", "/v2/status", {}, auth), 60000), {});
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    QThread *flood = freshGuessersThread(port, 40, [](int n) { return QStringLiteral("127.0.60.%1").arg(2 + n % 248); },
                                         stop, sent);
    flood->start();
    serveFor(20000);
    double ms = -1;
    if (changePassword(port, auth, round, &cookie)) {  // nothing remembered: the slow check runs
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            const HttpReply reply = sendRawFrom(op, port, makeRequest("GET", "/v2/status", {}, auth, cookie), 60000);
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

// Starts the service without engines, past its forced first change, and
// signs the operator's browser in once: `auth` its user and password,
// `cookie` the device cookie it keeps. False (said) when it did not start.
bool startSignedIn(servicelauncher::Service &service, QByteArray &auth, QByteArray &cookie)
{
    service.setExtra({}, {{"ZUK_RELMO_MAX_ENGINE_BANKS", "0"}});
    if (!service.start() || !service.replaceInitialPassword()) {
        std::fprintf(stderr, "the service did not start:\n%s\n", service.output().right(3000).constData());
        return false;
    }
    auth = "admin:" + service.password();
    cookie = cookieHeader(sendRawFrom(kOperator, service.port(), makeRequest("GET", "/v2/status", {}, auth), 60000), {});
    return true;
}

// Clients that close right after their head, each with a wrong password
// from an address never used before (up to 200 /24s), from four threads as
// `perSecond` in all, for `seconds`: the operator's remembered GET
// /v2/status with its cookie beside them, as a ratio of its median to the
// idle service's (goal at most 2), and what the service wrote to
// "login-state" meanwhile (each replacement's size, seen through inotify),
// per minute (goal: a few MiB an hour).
int printCloseAfterHeadFlood(int seconds, int requests, int perSecond)
{
    QTemporaryDir configDir;
    QTemporaryDir ndiDir;
    servicelauncher::Service service(configDir.path(), ndiDir.path());
    QByteArray auth;
    QByteArray cookie;
    if (!startSignedIn(service, auth, cookie))
        return 1;
    const quint16 port = service.port();
    int refused = 0;
    const auto poll = [&](int n, std::atomic<bool> *until) {
        std::vector<double> ms;
        for (int i = 0; i < n || (until && !*until); ++i) {
            QElapsedTimer clock;
            clock.start();
            const HttpReply reply = sendRawFrom(kOperator, port, makeRequest("GET", "/v2/status", {}, auth, cookie), 60000);
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            refused += reply.status != 200;
            serveFor(20);
        }
        return median(ms);
    };
    const double idle = poll(requests, nullptr);

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const QString statePath = configDir.filePath("login-state");
    if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(configDir.path()).constData(), IN_MOVED_TO) < 0) {
        std::fprintf(stderr, "inotify: %s\n", std::strerror(errno));
        return 1;
    }
    qint64 bytes = 0;
    int writes = 0;
    const auto drain = [&] {
        alignas(inotify_event) char buffer[16384];
        ssize_t got = 0;
        while ((got = ::read(watch, buffer, sizeof buffer)) > 0) {
            for (char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len > 0 && std::strcmp(event->name, "login-state") == 0) {
                    ++writes;
                    bytes += QFileInfo(statePath).size();
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
    };
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::vector<QThread *> flood;
    for (int t = 0; t < 4; ++t) {
        flood.push_back(QThread::create([&stop, &sent, port, perSecond] {
            QElapsedTimer paced;
            paced.start();
            for (qint64 own = 0; !stop; ++own) {
                // Each thread its quarter of the rate.
                const qint64 due = own * 4000 / qMax(1, perSecond);
                if (paced.elapsed() < due)
                    QThread::msleep(quint64(due - paced.elapsed()));
                const int n = sent++;
                QTcpSocket s;
                s.bind(QHostAddress(QStringLiteral("127.%1.%2.%3").arg(1 + n / 250 % 200).arg(n / 50000 % 250).arg(1 + n % 250)));
                s.connectToHost("127.0.0.1", port);
                if (!s.waitForConnected(1000))
                    continue;
                s.write(makeRequest("GET", "/v2/status", {}, "admin:closing-guess-" + QByteArray::number(n)));
                s.waitForBytesWritten(1000);
                s.abort();
            }
        }));
        flood.back()->start();
    }
    QElapsedTimer ran;
    ran.start();
    std::atomic<bool> over{false};
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, [&] { over = true; });
    end.start(seconds * 1000);
    QTimer inotifyPoll;
    QObject::connect(&inotifyPoll, &QTimer::timeout, drain);
    inotifyPoll.start(5);
    QTimer half;
    half.setSingleShot(true);
    int firstHalfWrites = 0;
    qint64 firstHalfBytes = 0;
    QObject::connect(&half, &QTimer::timeout, [&] {
        drain();
        firstHalfWrites = writes;
        firstHalfBytes = bytes;
    });
    half.start(seconds * 500);
    const double flooded = poll(0, &over);
    stop = true;
    for (QThread *t : flood) {
        t->wait();
        delete t;
    }
    const double minutes = double(ran.elapsed()) / 60000.0;
    serveFor(1500);
    drain();
    ::close(watch);
    std::printf("clients closing right after their head, fresh addresses, %.0f s (%d sent)\n", minutes * 60, int(sent));
    std::printf("%-32s %10s %10s %10s\n", "", "idle ms", "flood ms", "ratio");
    std::printf("%-32s %10.2f %10.2f %10.2f   (goal <= 2; its cookie)\n", "GET /v2/status, remembered", idle, flooded,
                idle > 0 ? flooded / idle : 0.0);
    // The budget fills in the first half (each compared candidate is one
    // store); the second half is what the flood costs from then on.
    std::printf("%-32s %10d %10.1f KiB (first half: %d, %.1f KiB)\n", "login-state replaced", writes,
                double(bytes) / 1024.0, firstHalfWrites, double(firstHalfBytes) / 1024.0);
    std::printf("%-32s %10.1f KiB/min %6.2f MiB/h   (goal: a few MiB an hour)\n", "  second half, written",
                double(bytes - firstHalfBytes) / 1024.0 / (minutes / 2),
                double(bytes - firstHalfBytes) / 1048576.0 / (minutes / 2) * 60.0);
    std::printf("operator replies other than 200: %d\n", refused);
    service.terminate();
    service.waitForExit(120000);
    return refused == 0 ? 0 : 1;
}

int main(int argc, char **argv)
{
    int logins = 9;
    int requests = 60;
    int guessSeconds = 30;
    int floodRate = 400;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--logins") == 0)
            logins = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--guess-seconds") == 0)
            guessSeconds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--requests") == 0)
            requests = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--flood-rate") == 0)
            floodRate = std::max(1, std::atoi(argv[i + 1]));
    }
    ensureCoreApplication();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--compared-only") == 0) {
            printComparedCandidates(30);
            return 0;
        }
        if (std::strcmp(argv[i], "--close-after-head") == 0)
            return printCloseAfterHeadFlood(guessSeconds, requests, floodRate);
    }
    QTemporaryDir configDir;
    QTemporaryDir ndiDir;
    servicelauncher::Service service(configDir.path(), ndiDir.path());
    QByteArray auth;
    QByteArray cookie;
    if (!startSignedIn(service, auth, cookie))
        return 1;

    const Figures idle = measure(service.port(), auth, cookie, 30, logins, requests, true);
    const Figures idleBrowser = measure(service.port(), auth, cookie, 30, logins, requests, false);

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
    // Their addresses lie in two /24s, each held to its fifth of the
    // account's budget: never-seen devices elsewhere still sign in.
    const Figures attacked = measure(service.port(), auth, cookie, 31, logins, requests, true);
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
    // By now they have spent the account's budget: the operator's browser
    // (its cookie) is what signs in, a never-seen device is refused.
    const Figures freshAttack = measure(service.port(), auth, cookie, 32, logins, requests, false);
    QElapsedTimer refusalClock;
    refusalClock.start();
    const HttpReply refusal =
        sendRawFrom(QStringLiteral("127.0.33.1"), port, makeRequest("GET", "/v2/status", {}, auth), 60000);
    const double refusalMs = double(refusalClock.nsecsElapsed()) / 1e6;
    stopFresh = true;
    fresh->wait();
    delete fresh;

    std::printf("login while 250 addresses guess at 100/s (%d guesses, %d addresses failing after %.1f s; medians)\n",
                int(guesses), int(failing), warmSeconds);
    std::printf("%-32s %10s %10s %10s\n", "", "idle ms", "attack ms", "ratio");
    std::printf("%-32s %10.2f %10.2f %10.2f   (goal <= 3; the budget not spent)\n", "first login, new device",
                idle.firstLoginMs, attacked.firstLoginMs,
                idle.firstLoginMs > 0 ? attacked.firstLoginMs / idle.firstLoginMs : 0.0);
    std::printf("%-32s %10.2f %10.2f %10.2f   (goal <= 2)\n", "GET /v2/status, remembered", idle.rememberedMs,
                attacked.rememberedMs, idle.rememberedMs > 0 ? attacked.rememberedMs / idle.rememberedMs : 0.0);
    std::printf("login while a fresh address makes every wrong login, 100/s (%d guesses; medians)\n", int(freshSent));
    std::printf("%-32s %10s %10s %10s\n", "", "idle ms", "attack ms", "ratio");
    std::printf("%-32s %10.2f %10.2f %10.2f   (goal <= 3; its cookie)\n", "first login, operator's browser",
                idleBrowser.firstLoginMs, freshAttack.firstLoginMs,
                idleBrowser.firstLoginMs > 0 ? freshAttack.firstLoginMs / idleBrowser.firstLoginMs : 0.0);
    std::printf("%-32s %10.2f %10.2f %10.2f   (goal <= 2; its cookie)\n", "GET /v2/status, remembered",
                idleBrowser.rememberedMs, freshAttack.rememberedMs,
                idleBrowser.rememberedMs > 0 ? freshAttack.rememberedMs / idleBrowser.rememberedMs : 0.0);
    const bool refusedByBudget = refusal.status == 429 && refusal.body.contains("not signed in before");
    std::printf("%-32s %10d %10.2f ms, Retry-After %s s   (goal: 429 of the budget, the right password)\n",
                "a never-seen device after it", refusal.status, refusalMs, refusal.header("Retry-After").constData());
    std::printf("operator replies other than 200: idle %d, under attack %d, under fresh addresses %d\n",
                idle.refused + idleBrowser.refused, attacked.refused, freshAttack.refused);
    for (const Figures *f : {&idle, &idleBrowser, &attacked, &freshAttack})
        if (!f->firstRefusal.isEmpty())
            std::printf("  the first of them: %s\n", f->firstRefusal.constData());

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
    std::printf("%-32s %10.2f %10.2f %10.2f   (goal <= 3; its cookie)\n", "first login, operator's browser",
                idleBrowser.firstLoginMs, inFlood,
                idleBrowser.firstLoginMs > 0 && inFlood >= 0 ? inFlood / idleBrowser.firstLoginMs : 0.0);
    printComparedCandidates(30);
    // Each row has its figure: the bench fails only when the service did
    // not answer what the budget leaves (the operator, or the refusal).
    return idle.refused + idleBrowser.refused + attacked.refused + freshAttack.refused == 0 && refusedByBudget &&
                   inFlood >= 0
               ? 0
               : 1;
}
