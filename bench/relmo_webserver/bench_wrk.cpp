// Throughput and tail latency of the REST API, measured with wrk on loopback
// and printed as ratios to a trivial QHttpEngine handler that serves a fixed
// 1 KiB JSON reply in the same run (so the machine's speed cancels out).
// Also prints the operator's GET median while 32 and 200 senders of refused
// bodies (413) are drained, as a ratio to the idle one, with what the drains
// read a second against their bound, and the process's resident memory
// before and after 100,000 requests.
// Usage: relmo_webserver_bench [seconds per run, default 5]
//        relmo_webserver_bench drains   (the drain rows alone; no wrk needed)
#include <QCoreApplication>
#include <QFile>
#include <QHttpEngine/QHttpServer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "httpclient.h"
#include "relmoconfig.h"
#include "relmowebserver.h"
#include "relmowebserverapihandler.h"
#include "relmowebserverauth.h"
#include "wrk_support.h"

namespace {

using wrksupport::JsonReply;
using wrksupport::WrkResult;
using wrksupport::runWrk;

qint64 residentKiB()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    const auto m = QRegularExpression("VmRSS:\\s+(\\d+)").match(QString::fromUtf8(status.readAll()));
    return m.captured(1).toLongLong();
}

// The median time of `count` GETs of `path` with the API key, one after
// the other, each on a connection of its own, in milliseconds.
double medianGetMs(quint16 port, const QByteArray &path, const QByteArray &key, int count)
{
    const QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: localhost\r\nX-API-KEY: " + key + "\r\n\r\n";
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const int fd = connectLoopback(port, 10000);
        if (fd < 0)
            continue;
        bool ok = ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size();
        QByteArray reply;
        char buffer[65536];
        for (ssize_t got; ok && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, int(got));
        ::close(fd);
        if (reply.startsWith("HTTP/1.0 200") || reply.startsWith("HTTP/1.1 200"))
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs `work` on a thread while this thread's event loop serves.
template <typename Work>
auto serveWhile(Work work) -> decltype(work())
{
    std::atomic<bool> done{false};
    decltype(work()) result{};
    std::thread thread([&] {
        result = work();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    thread.join();
    return result;
}

// Senders without credentials that declare a gigabyte (413) and send as
// fast as the server reads, a new connection as each one ends; each from a
// loopback address of its own (none is refused a place: every one drains).
class TooLargeFlood {
public:
    TooLargeFlood(quint16 port, int senders)
    {
        for (int i = 0; i < senders; ++i)
            m_threads.emplace_back([this, port, i] {
                const QString source = QStringLiteral("127.0.%1.%2").arg(40 + i / 200).arg(1 + i % 200);
                const QByteArray head = "PUT /v2/debug HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
                                        "Content-Length: 1000000000\r\n\r\n";
                const QByteArray filler(256 * 1024, 'x');
                while (!m_stop) {
                    const int fd = connectLoopback(port, 200, source);
                    if (fd < 0) {
                        QThread::msleep(10);
                        continue;
                    }
                    bool open = ::send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL) > 0;
                    while (!m_stop && open) {
                        const ssize_t sent = ::send(fd, filler.constData(), size_t(filler.size()), MSG_NOSIGNAL);
                        // Held back by the server (the time-out): try again.
                        open = sent > 0 || errno == EAGAIN || errno == EWOULDBLOCK;
                    }
                    ::close(fd);
                }
            });
    }
    ~TooLargeFlood()
    {
        m_stop = true;  // each sender stops within its send time-out
        for (std::thread &t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// The operator's GET median while `senders` refused senders are drained, as
// a ratio to the idle median, and what the drains read a second against
// their bound (the budget of all drains).
void drainRows(RelmoWebServer &server, const QByteArray &key, const std::vector<int> &crowds)
{
    const quint16 port = server.serverPort();
    const int count = 400;
    const double bound = double(server.httpServer()->limits().drainTotalBytesPerSecond) / (1024.0 * 1024.0);
    std::printf("\n%-48s %8s %8s %8s %10s %10s\n", "refused senders drained", "idle ms", "flood ms", "ratio",
                "MiB/s", "of bound");
    for (const int senders : crowds) {
        const double idle = serveWhile([&] { return medianGetMs(port, "/v2/status", key, count); });
        double flooded = 0;
        qint64 drained = 0;
        qint64 elapsed = 1;
        {
            TooLargeFlood flood(port, senders);
            serveWhile([] {  // the flood under way
                QThread::msleep(1000);
                return 0;
            });
            const qint64 drainedBefore = server.httpServer()->drainedBytes();
            QElapsedTimer clock;
            clock.start();
            flooded = serveWhile([&] { return medianGetMs(port, "/v2/status", key, count); });
            // At least a few seconds: drains linger up to 5 s each.
            serveWhile([&] {
                QThread::msleep(quint64(qMax<qint64>(0, 5000 - clock.elapsed())));
                return 0;
            });
            drained = server.httpServer()->drainedBytes() - drainedBefore;
            elapsed = qMax<qint64>(1, clock.elapsed());
        }
        const double mibs = double(drained) / (1024.0 * 1024.0) / (double(elapsed) / 1000.0);
        char label[64];
        std::snprintf(label, sizeof label, "%d senders (goal: ratio <= 2, MiB/s <= bound)", senders);
        std::printf("%-48s %8.2f %8.2f %8.2f %10.1f %10.2f\n", label, idle, flooded, idle > 0 ? flooded / idle : 0.0,
                    mibs, bound > 0 ? mibs / bound : 0.0);
        // The flood's connections end (their drains linger) before the next row.
        serveWhile([] {
            QThread::msleep(6000);
            return 0;
        });
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool drainsOnly = argc > 1 && std::strcmp(argv[1], "drains") == 0;
    const int seconds = argc > 1 && !drainsOnly ? std::atoi(argv[1]) : 5;
    if (!drainsOnly && !wrksupport::wrkInstalled())
        return 1;
    wrksupport::RestStack stack;
    for (int i = 0; i < RelmoConfig::kLiveSlots; ++i)
        stack.config.insertVideoPreview(i, "data:image/jpeg;base64, " + QString(12000, 'A'), "01:00:00:00");
    stack.start();
    const QTemporaryDir &dir = stack.dir;
    QFile pw(dir.filePath("initial-password"));
    pw.open(QIODevice::ReadOnly);
    const QByteArray auth = "Basic " + ("admin:" + pw.readAll().trimmed()).toBase64();
    auto apiKey = [&dir] {
        QFile keyFile(dir.filePath("apikey"));
        keyFile.open(QIODevice::ReadOnly);
        return keyFile.readAll().trimmed();
    };
    if (drainsOnly) {
        drainRows(stack.server, apiKey(), {32, 200});
        RelmoConfig::setCommandRunner(nullptr);
        return 0;
    }

    JsonReply fixed;
    fixed.body = "{\"data\": \"" + QByteArray(1024 - 13, 'x') + "\"}";
    QHttpServer trivial(&fixed);
    trivial.listen(QHostAddress::LocalHost, 0);

    QByteArray coordinates = "[";
    for (int i = 0; i < 16; ++i)
        coordinates += QByteArray(i ? "," : "") + QString("{\"deviceIdx\":%1,\"bankIdx\":%2,\"tileIdx\":%3}")
                                                      .arg(i / 8).arg((i / 4) % 2).arg(i % 4).toUtf8();
    coordinates += "]";
    QFile script(dir.filePath("previews.lua"));
    script.open(QIODevice::WriteOnly);
    script.write("wrk.method = \"PUT\"\nwrk.body = '" + coordinates + "'\nwrk.headers[\"Content-Type\"] = \"application/json\"\n");
    script.close();

    const QString base = stack.base();
    const QString trivialUrl = QString("http://127.0.0.1:%1/fixed").arg(trivial.serverPort());
    const QStringList common{"-t", "2", "-c", "16", "-d", QString("%1s").arg(seconds), "--latency"};
    const QStringList authHeader{"-H", "Authorization: " + QString::fromLatin1(auth)};

    const qint64 before = residentKiB();
    std::printf("%-28s %12s %10s %14s %10s\n", "route", "req/s", "p99 ms", "req/s ratio", "p99 ratio");
    const WrkResult reference = runWrk(common + QStringList{trivialUrl});
    std::printf("%-28s %12.0f %10.2f %14s %10s\n", "trivial 1 KiB handler", reference.requestsPerSecond,
                reference.p99Ms, "1.00", "1.00");
    struct Route {
        const char *name;
        QStringList args;
    } routes[] = {
        {"GET /v2/status", common + authHeader + QStringList{base + "/v2/status"}},
        {"GET /v2/audio/peaks", common + authHeader + QStringList{base + "/v2/audio/peaks"}},
        {"PUT /v2/video/previews x16", common + authHeader + QStringList{"-s", script.fileName(), base + "/v2/video/previews"}},
    };
    for (const Route &route : routes) {
        const WrkResult r = runWrk(route.args);
        std::printf("%-28s %12.0f %10.2f %14.2f %10.2f\n", route.name, r.requestsPerSecond, r.p99Ms,
                    reference.requestsPerSecond > 0 ? r.requestsPerSecond / reference.requestsPerSecond : 0.0,
                    reference.p99Ms > 0 ? r.p99Ms / reference.p99Ms : 0.0);
    }
    // The operator's GET while 32 and 200 senders without credentials
    // declare a gigabyte each (413) and send as fast as the server reads.
    drainRows(stack.server, apiKey(), {32, 200});

    // Memory: before and after at least 100,000 more requests.
    const qint64 warm = residentKiB();
    qint64 served = 0;
    while (served < 100000)
        served += runWrk(QStringList{"-t", "2", "-c", "16", "-d", "3s"} + authHeader + QStringList{base + "/v2/status"}).requests;
    const qint64 after = residentKiB();
    std::printf("\nresident memory: %lld KiB at start, %lld KiB after the runs above, %lld KiB after %lld more requests "
                "(ratio %.3f)\n",
                static_cast<long long>(before), static_cast<long long>(warm), static_cast<long long>(after),
                static_cast<long long>(served), warm > 0 ? double(after) / double(warm) : 0.0);
    RelmoConfig::setCommandRunner(nullptr);
    return 0;
}
