// The service program ndirelmo (and ndirelmo-v4, the same source built for
// the NDI 4 runtime): parses the command line, prepares crash logs, signals
// and the process-wide libraries, builds the application model, runs the
// event loop and shuts down in order.
#include "ndi.h"
#include "relmoappmodel.h"
#include "relmostartup.h"
#include "relmowebserver.h"
#include "relmowebserverapihandler.h"
#include "system/zukdebug.h"
#include "zukconv.h"
#include "crashlog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHostAddress>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    qSetMessagePattern("%{time ddd dd hh:mm:ss.zzz} %{appname}[%{threadid}]: (%{type}) %{message}");
    QCoreApplication::setOrganizationName("zuk");
    QCoreApplication::setOrganizationDomain("zuk.tv");
    QCoreApplication::setApplicationName("NDIRelmo");
    QCoreApplication app(argc, argv);

    relmo::CommandLine commandLine = relmo::parseCommandLine(app.arguments(), QCoreApplication::applicationDirPath());
    if (!commandLine.ok) {
        std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(commandLine.message));
        return commandLine.exitCode;
    }
    const QMap<QString, QVariant>& options = commandLine.options;

    zuk::setup_crashlog_path(options.value("logDir").toString(), options.value("crashLogRootName").toString());
    relmo::installSignalHandlers();
    relmo::QuitSignalWatcher quitWatcher;
    const QList<zuk::LogType> logKinds = relmo::logKinds(options);
    zuk::LogRoller::roll(logKinds, true);
    ZUKDebug::Open(false);
    ZUKCONV_Initialize(true);

    qInfo() << "-- Loading Config --";
    static RelmoAppModel* model = new RelmoAppModel(options, logKinds);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, []() {
        RelmoWebServerApiHandler::waitForSupportLogs();  // no support log reads a card past here
        model->cleanup();
        zuk::Ndi::destroy();
        ZUKDebug::Close(false);
    }, Qt::DirectConnection);

    const int port = commandLine.port;
    QHostAddress listenAddress(QHostAddress::Any);
    QString report;
    const QString address = options.value("address").toString();
    if (!address.isEmpty()) {
        listenAddress.setAddress(address);
        report = QStringLiteral("%1:%2").arg(address).arg(port);
    } else {
        report = QStringLiteral("%1:%2 and %3:%4")
                     .arg(QStringLiteral("127.0.0.1"))
                     .arg(port)
                     .arg(model->networkControlInterfaceIP())
                     .arg(port);
    }

    qInfo() << "-- Starting Server --";
    std::unique_ptr<RelmoWebServer> server(
        new RelmoWebServer(model, listenAddress, port, options.value("www").toString()));
    if (!server->start()) {
        qCritical().noquote() << "error: Could not load the webserver! Check to make sure port" << port
                              << "not already being used. Maybe a zombie process?";
        return 1;
    }
    qInfo().noquote() << "webserver started at:" << report;
    const QString initialPassword = server->initialPasswordHint();
    if (!initialPassword.isEmpty())
        qInfo().noquote() << "login: user admin, initial password in" << initialPassword
                          << "(readable by this service's user only; changing the password removes it)";

    const int code = app.exec();
    server.reset();
    return code;
}
