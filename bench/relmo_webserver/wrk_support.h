// What the wrk benchmarks of the REST stack share: the service's REST stack
// on loopback, a bare QHttpEngine handler that serves a JSON reply (the
// reference every figure is a ratio to) and a runner that starts wrk as a
// child process and reads its figures.
#pragma once

#include <QEventLoop>
#include <QHttpEngine/QHttpHandler>
#include <QHttpEngine/QHttpSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include "relmoconfig.h"
#include "relmowebserver.h"
#include "relmowebserverapihandler.h"
#include "relmowebserverauth.h"

namespace wrksupport {

// Serves `body`, or what `build` gives when it is set, at every request.
class JsonReply : public QHttpHandler {
public:
    QByteArray body;
    std::function<QByteArray()> build;
    void process(QHttpSocket *socket, const QString &) override
    {
        const QByteArray bytes = build ? build() : body;
        socket->setHeader("Content-Type", "application/json");
        socket->setHeader("Content-Length", QByteArray::number(bytes.size()));
        socket->write(bytes);
        socket->close();
    }
};

struct WrkResult {
    double requestsPerSecond = 0;
    double p99Ms = 0;
    qint64 requests = 0;
};

inline double toMs(const QString &value, const QString &unit)
{
    const double v = value.toDouble();
    if (unit == "us")
        return v / 1000.0;
    if (unit == "s")
        return v * 1000.0;
    return v;
}

// Runs wrk as a child process while this thread's event loop serves. What
// wrk printed goes to stderr when the run served nothing or saw errors.
inline WrkResult runWrk(const QStringList &args)
{
    QProcess wrk;
    wrk.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&wrk, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
    QObject::connect(&wrk, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    wrk.start("wrk", args);
    loop.exec();
    const QString out = QString::fromUtf8(wrk.readAll());
    WrkResult result;
    result.requestsPerSecond = QRegularExpression("Requests/sec:\\s+([0-9.]+)").match(out).captured(1).toDouble();
    const auto p99 = QRegularExpression("\\s99%\\s+([0-9.]+)(us|ms|s)").match(out);
    result.p99Ms = toMs(p99.captured(1), p99.captured(2));
    result.requests = QRegularExpression("(\\d+) requests in").match(out).captured(1).toLongLong();
    if (result.requests == 0 || result.requestsPerSecond <= 0 || out.contains("Non-2xx"))
        std::fprintf(stderr, "wrk said:\n%s\n", qPrintable(out));
    return result;
}

// Whether wrk can be run; says so on stderr when it cannot.
inline bool wrkInstalled()
{
    if (!QStandardPaths::findExecutable("wrk").isEmpty())
        return true;
    std::fprintf(stderr, "wrk is not installed (scripts/setup installs it)\n");
    return false;
}

inline QMap<QString, QVariant> scratchOptions(const QTemporaryDir &dir)
{
    return {{"configFileName", "ndirelmo"}, {"configFileExtension", "json"}, {"configDir", dir.path()},
            {"logDir", dir.path() + "/logs"}, {"serialNumber", QString()},
            {"timesyncdConfPath", dir.path() + "/timesyncd.conf"}};
}

// The service's store, API handler and web server in a scratch folder, on
// loopback at a port of the system's choice. The connection caps are lifted:
// wrk runs all its connections from one address. `start()` once the store
// holds what the bench serves.
struct RestStack {
    QTemporaryDir dir;
    bool noCommands = [] {
        RelmoConfig::setCommandRunner([](const QString &, const QStringList &) { return 0; });
        return true;
    }();
    RelmoConfig config{scratchOptions(dir)};
    QSharedPointer<RelmoWebServerApiHandler> handler{new RelmoWebServerApiHandler};
    RelmoWebServer server{dir.path(), handler, QHostAddress::LocalHost, 0, ":/www"};

    RestStack()
    {
        handler->setConfig(&config);
        handler->setAuth(server.auth());
        RelmoHttpLimits limits;
        limits.maxConnections = 256;
        limits.maxConnectionsPerAddress = 256;
        server.httpServer()->setLimits(limits);
    }
    void start() { server.start(); }
    QString base() const { return QString("http://127.0.0.1:%1").arg(server.serverPort()); }
};

} // namespace wrksupport
