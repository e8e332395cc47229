// The service program ndirelmo (and ndirelmo-v4, the same source built for
// the NDI 4 runtime): parses the command line, prepares crash logs, signals
// and the process-wide libraries, builds the application model, runs the
// event loop and shuts down in order.
#include "ndi.h"
#include "relmoappmodel.h"
#include "relmostartup.h"
#include "relmowebserver.h"
#include "relmowebserverapihandler.h"
#include "relmowebserverauth.h"
#include "system/zukdebug.h"
#include "zukconv.h"
#include "crashlog.h"
#include "memorypolicy.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHostAddress>

#include <cstdio>
#include <memory>

namespace {

RelmoAppModel* s_model = nullptr;
// An orderly stop that could not save the configuration ends with code 1.
bool s_configurationSaved = true;

// The orderly stop: engines and tasks stopped, cards released, the
// configuration saved, then the NDI runtime and the debug log let go. Runs
// when the event loop ends (a quit signal) and when start-up fails after the
// model was built, so that nothing of the model outlives main.
void shutdownService()
{
    RelmoWebServerApiHandler::waitForSupportLogs();  // no support log reads a card past here
    if (s_model)
        s_configurationSaved = s_model->cleanup();
    zuk::Ndi::destroy();
    ZUKDebug::Close(false);
}

// Nobody could open a service without its password and API key: both are
// made (or found well-formed) before anything else starts. The web server
// checks them again when it is built and finds them in place.
bool prepareLoginFiles(const QString& configDir, QString* error)
{
    RelmoWebServerAuth auth(QString::fromLatin1(RelmoWebServer::kRealm));
    auth.setFilePath(configDir, QStringLiteral("password"));
    return auth.ensureLoginFiles(nullptr, error, false);  // the web server's reads the kept files
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread or frame exists: frames stay in mappings of their own.
    const bool mappedBlocks = zuk::setMappedBlockSize();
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

    // The configuration and log folders hold the login files, support logs
    // and crash logs: private to the service's user.
    for (const char* key : {"configDir", "logDir"}) {
        QString why;
        bool changed = false;
        if (!relmo::makePrivateFolder(options.value(key).toString(), &why, &changed))
            qWarning().noquote() << "warning:" << why;
        else if (changed)
            qInfo().noquote() << "the folder" << options.value(key).toString() << "was open to others; set to 0700";
    }
    zuk::setup_crashlog_path(options.value("logDir").toString(), options.value("crashLogRootName").toString());
    relmo::installSignalHandlers();
    relmo::QuitSignalWatcher quitWatcher;
    const QList<zuk::LogType> logKinds = relmo::logKinds(options);
    zuk::LogRoller::roll(logKinds, true);
    ZUKDebug::Open(false);
    ZUKCONV_Initialize(true);
    if (!mappedBlocks)
        qWarning() << "warning: the allocator keeps its own size for mapped blocks; the resident memory may grow over "
                      "bank switches";

    // The login files are checked (a damaged one kept aside) and made before
    // any card or engine is opened: a start that cannot store them ends here,
    // before a card is claimed or an NDI source appears, and with nothing
    // built there is nothing to stop or save.
    QString loginFilesError;
    if (!prepareLoginFiles(options.value("configDir").toString(), &loginFilesError)) {
        qCritical().noquote() << "error: cannot start without the login files -" << loginFilesError;
        ZUKDebug::Close(false);
        return 1;
    }

    qInfo() << "-- Loading Config --";
    s_model = new RelmoAppModel(options, logKinds);
    RelmoAppModel* model = s_model;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, &shutdownService, Qt::DirectConnection);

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

    std::unique_ptr<RelmoWebServer> server(
        new RelmoWebServer(model, listenAddress, port, options.value("www").toString()));
    if (!server->loginFilesError().isEmpty()) {
        // Nobody could open a service without its password: it ends here,
        // and its supervisor's log shows why.
        qCritical().noquote() << "error: cannot start without the login files -" << server->loginFilesError();
        server.reset();
        shutdownService();
        return 1;
    }
    qInfo() << "-- Starting Server --";
    if (!server->start()) {
        qCritical().noquote() << "error: Could not load the webserver! Check to make sure port" << port
                              << "not already being used. Maybe a zombie process?";
        // The model's engines and tasks are running: stop them in order,
        // as a quit signal does, before the process ends.
        server.reset();
        shutdownService();
        return 1;
    }
    qInfo().noquote() << "webserver started at:" << report;
    const QString initialPassword = server->initialPasswordHint();
    if (!initialPassword.isEmpty())
        qInfo().noquote() << "login: user admin, initial password in" << initialPassword
                          << "(readable by this service's user only; changing the password removes it)";

    const int code = app.exec();
    server.reset();
    return code == 0 && !s_configurationSaved ? 1 : code;
}
