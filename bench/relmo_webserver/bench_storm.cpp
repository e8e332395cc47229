// GET /v2/status while many operators write: ndirelmo runs on the simulated
// cards (its default set-up, every bank with its engine); one client asks
// for the status back to back, alone and while 64 writers (each from its own
// loopback address, 127.0.0.10 and up) write tile descriptions, settings and
// the statistics switch back to back, in rounds (idle, storm). Printed: the status
// reads' p50 and p99 idle and under the storm with their ratios, and the
// writes' p99 under the storm against a settings write on the idle service.
// Beside it, the anchor: a trivial QHttpEngine handler in this process (its
// own thread) that answers every write at once and the status read with the
// bytes the service answered, under the same storm (the same writers and
// requests), its storm in each round right after the service's.
// Goals: status p99 under the storm at most 3 times idle; write p99 at most
// 5 times an idle settings write; status p99 under the storm at most 2 times
// the trivial handler's.
// Usage: relmo_webserver_storm_bench [storm seconds, default 20] [tiles]
// ("tiles": every writer writes tile descriptions, to tell their share apart)
// The service is started by the process tests' launcher (servicelauncher.h);
// RELMO_PROGRAM, RELMO_KDR7_SIM_LIBRARY and RELMO_NDI_RUNTIME_DIR come from
// the build. Only loopback addresses are used; every loop is bounded.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <QHttpEngine/QHttpHandler>
#include <QHttpEngine/QHttpServer>
#include <QHttpEngine/QHttpSocket>


#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopbackclient.h"
#include "servicelauncher.h"

namespace {

constexpr int kWriters = 64;
constexpr int kRounds = 3;  // storm rounds on each server, alternated
constexpr int kDeadlineMs = 30000;  // one request at most

using Clock = std::chrono::steady_clock;

// Why exchanges failed: the reply's status line, or what went wrong first.
std::mutex s_failureLock;
std::map<std::string, long> s_failures;

void noteFailure(const std::string& why)
{
    std::lock_guard<std::mutex> hold(s_failureLock);
    ++s_failures[why];
}

// One exchange from `source` (a loopback address); the time it took in ms,
// or -1 when it failed or was not answered 2xx.
double exchange(const char* source, quint16 port, const std::string& request)
{
    const loopbackclient::Exchange result = loopbackclient::exchange(source, port, request, kDeadlineMs);
    if (result.ok())
        return result.ms;
    noteFailure(result.reply.empty() ? "no reply (" + result.error + ")" : result.reply.substr(0, result.reply.find('\r')));
    return -1;
}

std::string request(const char* method, const std::string& path, const std::string& key, const std::string& body = "")
{
    return loopbackclient::request(method, path, key, body);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
}

struct Samples {
    std::mutex lock;
    std::vector<double> ms;
    long failed = 0;
    void add(double v)
    {
        std::lock_guard<std::mutex> hold(lock);
        if (v < 0)
            ++failed;
        else
            ms.push_back(v);
    }
};

// Back-to-back status reads from 127.0.0.2 until `stop` (at most `count`).
void readStatus(quint16 port, const std::string& key, Samples& out, const std::atomic<bool>& stop, int count)
{
    const std::string get = request("GET", "/v2/status", key);
    for (int i = 0; i < count && !stop; ++i)
        out.add(exchange("127.0.0.2", port, get));
}

bool s_tilesOnly = false;

std::string writeFor(int writer, long round, const std::string& key)
{
    switch (s_tilesOnly ? 0 : writer % 8) {
    case 6:
        return request("PUT", "/v2/settings", key,
                       "{\"engineRefreshRate\": " + std::to_string(round % 2 ? 50 : 60) + "}");
    case 7:
        return request("PUT", "/v2/debug", key, std::string("{\"statsLogging\": ") + (round % 2 ? "true" : "false") + "}");
    default: {
        // Tile descriptions across both cards and every bank and tile.
        const int tile = writer % 16;
        const std::string path = "/v2/video/device/" + std::to_string(tile / 8) + "/bank/" + std::to_string(tile / 4 % 2) +
                                 "/tile/" + std::to_string(tile % 4);
        return request("PUT", path, key,
                       "{\"description\": \"W" + std::to_string(writer) + " R" + std::to_string(round) + "\"}");
    }
    }
}

// The anchor: what QHttpEngine costs with no work behind it. A write is
// answered 200 once its body is in; the status read with `status`.
class TrivialHandler : public QHttpHandler {
public:
    explicit TrivialHandler(QByteArray status) : m_status(std::move(status)) {}

protected:
    void process(QHttpSocket* socket, const QString&) override
    {
        if (socket->method() == "GET") {
            socket->setHeader("Content-Type", "application/json");
            socket->setHeader("Content-Length", QByteArray::number(m_status.size()));
            socket->write(m_status);
            socket->close();
            return;
        }
        if (socket->bytesAvailable() >= socket->contentLength()) {
            answerWrite(socket);
            return;
        }
        connect(socket, &QIODevice::readChannelFinished, socket, [socket] { answerWrite(socket); });
    }

private:
    static void answerWrite(QHttpSocket* socket)
    {
        socket->readAll();
        socket->writeHeaders();
        socket->close();
    }

    QByteArray m_status;
};

// The body of one status reply, or empty.
QByteArray statusBody(quint16 port, const std::string& key)
{
    const loopbackclient::Exchange result =
        loopbackclient::exchange(nullptr, port, request("GET", "/v2/status", key), kDeadlineMs);
    return result.ok() ? QByteArray::fromStdString(result.body()) : QByteArray();
}

// 64 writers back to back and one reader for `seconds`.
void storm(quint16 port, const std::string& key, int seconds, Samples& reads, Samples& writes)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const std::string source = "127.0.0." + std::to_string(10 + w);
            for (long round = 0; !stop && round < 100000; ++round)
                writes.add(exchange(source.c_str(), port, writeFor(w, round, key)));
        });
    }
    std::thread reader([&] { readStatus(port, key, reads, stop, 1000000); });
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    reader.join();
    for (std::thread& t : writers)
        t.join();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int stormSeconds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    s_tilesOnly = argc > 2 && std::string(argv[2]) == "tiles";
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    for (const char* sub : {"config", "ndi", "home"})
        QDir(dir.path()).mkpath(sub);
    const std::string key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";  // hex, as the service wants
    {
        QFile file(dir.path() + "/config/apikey");
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(key.c_str());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The process tests' launcher, with the program's own engine limits (a
    // null value drops the launcher's: every bank with its engine) and the
    // output in a file nobody has to read during the storm.
    servicelauncher::Service service(dir.path() + "/config", dir.path() + "/ndi", dir.path() + "/home");
    service.setExtra({}, {{"ZUK_RELMO_MAX_ENGINE_BANKS", QString()}, {"ZUK_RELMO_MAX_ENGINE_DEVICES", QString()}});
    service.setOutputFile(dir.path() + "/service.log");
    if (!service.start()) {
        fprintf(stderr, "ndirelmo did not start:\n%s\n", service.output().right(3000).constData());
        return 1;
    }
    const quint16 port = service.port();
    sleep(2);  // the engines and the status task settle (and a second before each round)

    std::atomic<bool> stop{false};
    Samples idleGet, idleWrite;
    // The anchor, on a thread of its own, answering with the service's bytes.
    const QByteArray status = statusBody(port, key);
    if (status.isEmpty()) {
        fprintf(stderr, "the service's status reply could not be read\n");
        return 1;
    }
    QThread anchorThread;
    auto* trivial = new TrivialHandler(status);
    auto* anchor = new QHttpServer(trivial);
    if (!anchor->listen(QHostAddress::LocalHost, 0)) {
        fprintf(stderr, "the trivial handler could not listen\n");
        return 1;
    }
    const quint16 anchorPort = anchor->serverPort();
    auto* keeper = new QObject;  // ends the anchor on its own thread
    for (QObject* object : {static_cast<QObject*>(trivial), static_cast<QObject*>(anchor), keeper})
        object->moveToThread(&anchorThread);
    anchorThread.start();

    // Rounds: the idle service (status reads alone, then settings writes
    // alone), the service under the storm, the anchor under the storm.
    Samples stormGet, stormWrite, anchorGet, anchorWrite;
    const int roundSeconds = std::max(2, stormSeconds / kRounds);
    for (int round = 0; round < kRounds; ++round) {
        sleep(1);  // what the last storm left to do (bank tasks, closing connections) is done
        readStatus(port, key, idleGet, stop, 400);
        for (int i = 0; i < 40; ++i)
            idleWrite.add(exchange("127.0.0.3", port,
                                   request("PUT", "/v2/settings", key,
                                           "{\"engineRefreshRate\": " + std::to_string(i % 2 ? 50 : 60) + "}")));
        storm(port, key, roundSeconds, stormGet, stormWrite);
        storm(anchorPort, key, roundSeconds, anchorGet, anchorWrite);
    }
    QMetaObject::invokeMethod(keeper, [anchor, trivial] {
        anchor->close();
        delete anchor;
        delete trivial;
    }, Qt::BlockingQueuedConnection);
    anchorThread.quit();
    anchorThread.wait();
    delete keeper;

    service.terminate();
    service.waitForExit(60000);  // killed by the launcher when it has not ended

    const double g50 = percentile(idleGet.ms, 0.5), g99 = percentile(idleGet.ms, 0.99);
    const double s50 = percentile(stormGet.ms, 0.5), s99 = percentile(stormGet.ms, 0.99);
    const double w99 = percentile(idleWrite.ms, 0.99), sw99 = percentile(stormWrite.ms, 0.99);
    printf("GET /v2/status idle:  p50 %.2f ms  p99 %.2f ms  (%zu reads, %ld failed)\n", g50, g99, idleGet.ms.size(),
           idleGet.failed);
    printf("GET /v2/status storm: p50 %.2f ms  p99 %.2f ms  (%zu reads, %ld failed)\n", s50, s99, stormGet.ms.size(),
           stormGet.failed);
    printf("writes storm: p50 %.2f ms  p99 %.2f ms  max %.2f ms  (%zu writes by %d clients, %ld failed)\n",
           percentile(stormWrite.ms, 0.5), sw99, percentile(stormWrite.ms, 1.0), stormWrite.ms.size(), kWriters,
           stormWrite.failed);
    printf("settings write idle: p99 %.2f ms\n", w99);
    const double t50 = percentile(anchorGet.ms, 0.5), t99 = percentile(anchorGet.ms, 0.99);
    printf("trivial QHttpEngine handler, GET /v2/status storm: p50 %.2f ms  p99 %.2f ms  (%zu reads, %ld failed; "
           "%zu writes, %ld failed)\n",
           t50, t99, anchorGet.ms.size(), anchorGet.failed, anchorWrite.ms.size(), anchorWrite.failed);
    for (const auto& failure : s_failures)
        printf("failed: %ld x %s\n", failure.second, failure.first.c_str());
    printf("ratio get_p50_storm_to_idle %.2f\n", g50 > 0 ? s50 / g50 : 0);
    printf("ratio get_p99_storm_to_idle %.2f (goal <= 3)\n", g99 > 0 ? s99 / g99 : 0);
    printf("ratio write_p99_storm_to_idle_settings %.2f (goal <= 5)\n", w99 > 0 ? sw99 / w99 : 0);
    printf("ratio get_p99_storm_service_to_trivial %.2f (goal <= 2)\n", t99 > 0 ? s99 / t99 : 0);
    return 0;
}
