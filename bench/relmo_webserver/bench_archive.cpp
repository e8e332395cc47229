// The statistics archive on the service program: ndirelmo runs on the
// simulated cards; its statistics folder gets one file of random bytes
// (100 MB by default, so the archive is as large), and one client asks for
// GET /v2/csvFiles and reads the reply at about 25 MB/s. Printed: the
// service's resident memory before the request and its peak while the
// archive was made and sent, the rise in MB and as a share of the archive's
// size. Goal: the rise stays under 16 MB (the reply is sent from the file,
// never held whole). Under AddressSanitizer the freed chunks would sit in
// its quarantine, so the service runs with a quarantine of none.
// Usage: relmo_webserver_archive_bench [megabytes, default 100]
// The service is started by the process tests' launcher (servicelauncher.h);
// RELMO_PROGRAM, RELMO_KDR7_SIM_LIBRARY and RELMO_NDI_RUNTIME_DIR come from
// the build. Only loopback is used; every wait is bounded.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "servicelauncher.h"

namespace {

using Clock = std::chrono::steady_clock;

long residentKiB(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long megabytes = argc > 1 ? std::max(1L, std::atol(argv[1])) : 100;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    for (const char* sub : {"config/stats", "ndi", "home"})
        QDir(dir.path()).mkpath(sub);
    const std::string key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    {
        QFile file(dir.path() + "/config/apikey");
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(key.c_str());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile stats(dir.path() + "/config/stats/D1_B0_C0_1.csv");
        if (!stats.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1 << 20, '\0');
        for (long i = 0; i < megabytes; ++i) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            if (stats.write(block) != block.size())
                return 1;
        }
    }
    // The process tests' launcher, with the program's own engine limits (a
    // null value drops the launcher's) and the output in a file nobody has
    // to read while the archive is sent.
    servicelauncher::Service service(dir.path() + "/config", dir.path() + "/ndi", dir.path() + "/home");
    service.setExtra({}, {{"ZUK_RELMO_MAX_ENGINE_BANKS", QString()},
                          {"ZUK_RELMO_MAX_ENGINE_DEVICES", QString()},
                          {"ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=0:thread_local_quarantine_size_kb=0"}});
    service.setOutputFile(dir.path() + "/service.log");
    if (!service.start()) {
        fprintf(stderr, "ndirelmo did not start:\n%s\n", service.output().right(3000).constData());
        return 1;
    }
    const quint16 port = service.port();
    const qint64 pid = service.processId();
    sleep(3);  // the engines and the status task settle

    const long before = residentKiB(pid);
    long peak = before;
    const int fd = connectTo(port);
    if (fd < 0)
        return 1;
    const std::string request = "GET /v2/csvFiles HTTP/1.0\r\nHost: 127.0.0.1\r\nX-API-KEY: " + key + "\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
        return 1;
    // Read at about 25 MB/s: 256 KiB every 10 ms, sampling the service's
    // memory as it goes.
    long long received = 0;
    std::string head;
    static char buffer[256 * 1024];
    const Clock::time_point start = Clock::now();
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 120000) <= 0)
            break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        if (head.size() < 4096)
            head.append(buffer, size_t(std::min<ssize_t>(n, 4096)));
        received += n;
        peak = std::max(peak, residentKiB(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (Clock::now() - start > std::chrono::minutes(10))
            break;
    }
    ::close(fd);
    peak = std::max(peak, residentKiB(pid));
    service.terminate();
    service.waitForExit(60000);  // killed by the launcher when it has not ended
    const bool ok = head.rfind("HTTP/1.0 200", 0) == 0;
    const double riseMB = double(peak - before) / 1024.0;
    printf("archive reply: %s, %lld bytes received\n", ok ? "200" : "not 200", received);
    printf("service RSS before %.1f MB, peak while sending %.1f MB: rise %.1f MB (%.3f of the reply)\n",
           double(before) / 1024.0, double(peak) / 1024.0, riseMB, received > 0 ? riseMB * 1048576.0 / double(received) : 0.0);
    printf("goal: rise under 16 MB: %s\n", ok && riseMB < 16.0 ? "met" : "missed");
    return ok ? 0 : 1;
}
