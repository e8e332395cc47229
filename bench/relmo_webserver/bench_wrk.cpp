// Throughput and tail latency of the REST API, measured with wrk on loopback
// and printed as ratios to a trivial QHttpEngine handler that serves a fixed
// 1 KiB JSON reply in the same run (so the machine's speed cancels out).
// Also prints the process's resident memory before and after 100,000
// requests. Usage: relmo_webserver_bench [seconds per run, default 5]
#include <QCoreApplication>
#include <QFile>
#include <QHttpEngine/QHttpServer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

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

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (!wrksupport::wrkInstalled())
        return 1;
    wrksupport::RestStack stack;
    for (int i = 0; i < RelmoConfig::kLiveSlots; ++i)
        stack.config.insertVideoPreview(i, "data:image/jpeg;base64, " + QString(12000, 'A'), "01:00:00:00");
    stack.start();
    const QTemporaryDir &dir = stack.dir;
    QFile pw(dir.filePath("initial-password"));
    pw.open(QIODevice::ReadOnly);
    const QByteArray auth = "Basic " + ("admin:" + pw.readAll().trimmed()).toBase64();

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
