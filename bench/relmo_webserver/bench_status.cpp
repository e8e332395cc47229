// What GET /v2/status and GET /v2/video/devices cost on the service's REST
// stack, measured with wrk on loopback (-t4 -c64, as a status page poller
// fleet would load it) and printed as ratios to a trivial QHttpEngine handler
// that serves a fixed reply of the same size in the same run, so the
// machine's speed and the reply size cancel out. A third row per route
// serialises the record at every request (the reply built without the
// store's snapshot) on a bare handler, for comparison.
// Each row is the median of three runs that take turns with the others.
// Usage: relmo_webserver_status_bench [seconds per run, default 3]
#include <QCoreApplication>
#include <QHttpEngine/QHttpServer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "relmoconfig.h"
#include "relmostatus.h"
#include "relmowebserver.h"
#include "relmowebserverapihandler.h"
#include "relmowebserverauth.h"
#include "wrk_support.h"

namespace {

using wrksupport::JsonReply;
using wrksupport::WrkResult;
using wrksupport::runWrk;

constexpr int kRounds = 3;

// The median rate and the median p99 of a set of runs.
WrkResult median(std::vector<WrkResult> runs)
{
    WrkResult result;
    std::sort(runs.begin(), runs.end(),
              [](const WrkResult &a, const WrkResult &b) { return a.requestsPerSecond < b.requestsPerSecond; });
    result.requestsPerSecond = runs[runs.size() / 2].requestsPerSecond;
    std::sort(runs.begin(), runs.end(), [](const WrkResult &a, const WrkResult &b) { return a.p99Ms < b.p99Ms; });
    result.p99Ms = runs[runs.size() / 2].p99Ms;
    return result;
}

// A status record as the status task keeps it: every gauge with its full
// graph history, two network interfaces, two cards.
OAIStatus busyStatus()
{
    auto row = [](const QString &label, double value) {
        OAIStatusInfo info = relmoStatusRow(label, 60, 80);
        for (int i = 0; i < 100; ++i)
            updateStatusInfo(info, value + (i % 7) * 0.37, QString::number(value, 'f', 1) + " %", true);
        return info;
    };
    OAIStatus status;
    status.setCpuUsageApplication(row("Application CPU", 12.5));
    status.setCpuUsageSystem(row("System CPU", 23.25));
    status.setCpuTemperature(row("CPU temperature", 51));
    status.setMemoryUsage(row("Memory", 37.5));
    status.setOverall(row("Overall", 0));
    QList<OAIStatus_networkUsage> network;
    for (int i = 0; i < 2; ++i) {
        OAIStatus_networkUsage usage;
        usage.setRx(row("rx", 31.5 + i));
        usage.setTx(row("tx", 12.25 + i));
        network.append(usage);
    }
    status.setNetworkUsage(network);
    status.setVideoTemperature({row("Card 1", 48), row("Card 2", 49)});
    status.setSystemDate("2026-12-18");
    status.setSystemTime("12:00:00");
    status.setSystemUptime("3 days, 4:05");
    status.setSystemOsName("Debian GNU/Linux 12 (bookworm)");
    status.setSystemAppSwVersion("1.8.0.18");
    status.setFirmwareForVideoDevices({"2026-11-02", "2026-11-02"});
    status.setReferenceFormat({"1080p50", "1080p50"});
    status.setEulaAccepted(true);
    return status;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
    if (!wrksupport::wrkInstalled())
        return 1;
    wrksupport::RestStack stack;
    RelmoConfig &config = stack.config;
    config.insert(busyStatus());
    // The API key login: the rows measure the reply, not a password hash
    // (login_bench.sh measures that).
    const QByteArray apiKey = "bench-status-api-key-0123456789abcdef";
    stack.server.auth()->setApiKey(QString::fromLatin1(apiKey));
    stack.start();

    JsonReply fixed;
    QHttpServer trivial(&fixed);
    trivial.listen(QHostAddress::LocalHost, 0);
    JsonReply perRequest;
    QHttpServer rebuilding(&perRequest);
    rebuilding.listen(QHostAddress::LocalHost, 0);

    const QStringList common{"-t", "4", "-c", "64", "-d", QString("%1s").arg(seconds), "--latency"};
    const QStringList keyHeader{"-H", "X-API-KEY: " + QString::fromLatin1(apiKey)};
    const QString base = stack.base();
    const QString trivialUrl = QString("http://127.0.0.1:%1/fixed").arg(trivial.serverPort());
    const QString rebuildingUrl = QString("http://127.0.0.1:%1/rebuilt").arg(rebuilding.serverPort());

    struct Route {
        const char *path;
        std::function<QByteArray()> fresh;
    } routes[] = {
        {"/v2/status", [&] { return config.freshStatusReply(); }},
        {"/v2/video/devices", [&] { return config.freshVideoDevicesReply(); }},
    };
    std::printf("%-56s %10s %12s %10s %12s %10s\n", "run", "bytes", "req/s", "p99 ms", "req/s ratio", "p99 ratio");
    for (const Route &route : routes) {
        const QByteArray body = route.fresh();
        fixed.body = body;
        perRequest.build = route.fresh;
        // The three runs take turns, several times, and each row reports its
        // median: on a busy machine a burst of other work then falls on one
        // run of each kind rather than on one kind.
        std::vector<WrkResult> references, snapshots, rebuilts;
        for (int round = 0; round < kRounds; ++round) {
            references.push_back(runWrk(common + QStringList{trivialUrl}));
            snapshots.push_back(runWrk(common + keyHeader + QStringList{base + route.path}));
            rebuilts.push_back(runWrk(common + QStringList{rebuildingUrl}));
        }
        const WrkResult reference = median(references);
        const WrkResult snapshot = median(snapshots);
        const WrkResult rebuilt = median(rebuilts);
        auto row = [&](const QString &name, const WrkResult &r) {
            std::printf("%-56s %10d %12.0f %10.2f %12.2f %10.2f\n", qPrintable(name), int(body.size()),
                        r.requestsPerSecond, r.p99Ms,
                        reference.requestsPerSecond > 0 ? r.requestsPerSecond / reference.requestsPerSecond : 0.0,
                        reference.p99Ms > 0 ? r.p99Ms / reference.p99Ms : 0.0);
        };
        row(QString("trivial handler, fixed reply of that size"), reference);
        row(QString("GET %1 (service, snapshot)").arg(route.path), snapshot);
        row(QString("bare handler, %1 serialised per request").arg(route.path), rebuilt);
    }
    RelmoConfig::setCommandRunner(nullptr);
    return 0;
}
