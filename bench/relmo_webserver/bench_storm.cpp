// GET /v2/status while many operators write: ndirelmo runs on the simulated
// cards (its default set-up, every bank with its engine); one client asks
// for the status back to back, first alone, then while 64 writers (each from
// its own loopback address, 127.0.0.10 and up) write tile descriptions,
// settings and the statistics switch back to back. Printed: the status
// reads' p50 and p99 idle and under the storm with their ratios, and the
// writes' p99 under the storm against a settings write on the idle service.
// Goals: status p99 under the storm at most 3 times idle; write p99 at most
// 5 times an idle settings write.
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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

#include "servicelauncher.h"

namespace {

constexpr int kWriters = 64;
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

// One HTTP/1.0 exchange from `source` (a loopback address) to the service;
// the time it took in ms, or -1 when it failed or was not answered 2xx.
double exchange(const char* source, quint16 port, const std::string& request)
{
    const Clock::time_point start = Clock::now();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    double result = -1;
    std::string reply;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
        char buffer[16384];
        for (;;) {
            const int left = kDeadlineMs - int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               Clock::now() - start).count());
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0)
                break;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                if (n == 0 && reply.size() > 9 && reply.compare(0, 7, "HTTP/1.") == 0 && reply[9] == '2')
                    result = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
            reply.append(buffer, size_t(n));
        }
    }
    ::close(fd);
    if (result < 0)
        noteFailure(reply.empty() ? std::string("no reply (") + strerror(errno) + ")" : reply.substr(0, reply.find('\r')));
    return result;
}

std::string request(const char* method, const std::string& path, const std::string& key, const std::string& body = "")
{
    std::string r = std::string(method) + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\nX-API-KEY: " + key + "\r\n";
    if (!body.empty())
        r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    return r + "\r\n" + body;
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
    sleep(3);  // the engines and the status task settle

    // Idle: status reads alone, then settings writes alone.
    std::atomic<bool> stop{false};
    Samples idleGet, idleWrite;
    readStatus(port, key, idleGet, stop, 400);
    for (int i = 0; i < 100; ++i)
        idleWrite.add(exchange("127.0.0.3", port,
                               request("PUT", "/v2/settings", key,
                                       "{\"engineRefreshRate\": " + std::to_string(i % 2 ? 50 : 60) + "}")));

    // The storm.
    Samples stormGet, stormWrite;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const std::string source = "127.0.0." + std::to_string(10 + w);
            for (long round = 0; !stop && round < 100000; ++round)
                stormWrite.add(exchange(source.c_str(), port, writeFor(w, round, key)));
        });
    }
    std::thread reader([&] { readStatus(port, key, stormGet, stop, 1000000); });
    std::this_thread::sleep_for(std::chrono::seconds(stormSeconds));
    stop = true;
    reader.join();
    for (std::thread& t : writers)
        t.join();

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
    for (const auto& failure : s_failures)
        printf("failed: %ld x %s\n", failure.second, failure.first.c_str());
    printf("ratio get_p50_storm_to_idle %.2f\n", g50 > 0 ? s50 / g50 : 0);
    printf("ratio get_p99_storm_to_idle %.2f (goal <= 3)\n", g99 > 0 ? s99 / g99 : 0);
    printf("ratio write_p99_storm_to_idle_settings %.2f (goal <= 5)\n", w99 > 0 ? sw99 / w99 : 0);
    return 0;
}
