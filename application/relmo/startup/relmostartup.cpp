/*
 * Turns the command line into an options map and a checked port, prepares private folders, and
 * routes the process's signals. Quit signals travel from the handler through a static pipe to
 * QuitSignalWatcher, which leaves the event loop; fatal signals and uncaught exceptions write a
 * crash log and end the process. installSignalHandlers has to run before a QuitSignalWatcher is
 * made, because the watcher looks for the pipe only in its constructor. Folder and port checks
 * report failure through return values and texts, so the caller decides what to do.
 */
#include "relmostartup.h"

#include "crashlog.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDebug>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace relmo {

namespace {

// Read end first, write end second, both -1 until the pipe is made. Static because a signal
// handler receives nothing but the signal number.
int s_quitPipe[2] = {-1, -1};

// SIGTERM too: it is how a supervisor stops a service, and the stop must save and release the cards.
bool isQuitSignal(int signalNumber)
{
    return signalNumber == SIGHUP || signalNumber == SIGINT || signalNumber == SIGQUIT || signalNumber == SIGTERM;
}

// The one handler of every handled signal. A quit signal only writes its
// number into the quit pipe (QCoreApplication::exit is not safe in a signal
// handler; the event loop reads the pipe). Any other writes a crash log and
// ends the process with _exit, which, unlike quick_exit, may be called from
// a signal handler.
void signal_handler(int sig)
{
    if (isQuitSignal(sig)) {
        // The handler can interrupt code between a system call and its look at errno, so a failing
        // write here must not change the value that code sees.
        const int saved = errno;
        const unsigned char byte = static_cast<unsigned char>(sig);
        if (s_quitPipe[1] >= 0) {
            // The result can be ignored: the write end does not block, and if the pipe is full,
            // the unread bytes in it already wake the event loop.
            ssize_t written = ::write(s_quitPipe[1], &byte, 1);
            (void)written;
        }
        errno = saved;
        return;
    }
    zuk::write_crashlog_signal(sig);
    ::_exit(1);
}

// Runs in place of std::abort for an uncaught exception. A terminate handler must not return,
// hence the _exit.
void exception_handler()
{
    zuk::write_crashlog_exception();
    ::_exit(1);
}

void install(int signalNumber, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    // No further signals are held back while a handler runs, so a different signal can interrupt
    // it.
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

QString defaultConfigDir()
{
    return QStringLiteral("%1/%2").arg(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation),
                                       QStringLiteral("zuk"));
}

QString defaultLogDir()
{
    return QStringLiteral("%1/%2").arg(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
                                       QStringLiteral("zuk"));
}

// Refused rather than read as port 0: a mistyped port would leave the service on a port nobody knows.
bool parsePort(const QString& text, int& port, QString& error)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    // At most five digits keeps toInt within range. "70000" matches but fails the range check
    // below; "-1", "+80" and an empty text do not match and become 0, which is refused too.
    const int value = digits.match(text).hasMatch() ? text.toInt() : 0;
    if (value < 1 || value > 65535) {
        error = QStringLiteral("the port must be a number from 1 to 65535, not \"%1\"").arg(text);
        return false;
    }
    // Written only on success: after a refusal the caller's port keeps its earlier value.
    port = value;
    return true;
}

CommandLine parseCommandLine(const QStringList& arguments, const QString& applicationDir)
{
    CommandLine result;
    const QString configDir = defaultConfigDir();
    const QString logDir = defaultLogDir();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The NDIRelmo service: moves video, audio, captions and timecode between SDI\n"
        "on KDR7 cards and NDI, controlled through a REST API and a web interface on\n"
        "the given address and port. SIGTERM, SIGINT, SIGQUIT and SIGHUP end it in\n"
        "order (the configuration saved, the cards released).");
    parser.addHelpOption();
    const QCommandLineOption address({"a", "address"}, "Force the webserver ip address.", "a");
    const QCommandLineOption port({"p", "port"}, "Force the webserver port number.", "p", "8080");
    const QCommandLineOption www({"w", "www"},
                                 "Force the webserver root (for devel).\nThe special value @cwd can be used which "
                                 "will be replaced with the current working directory of the application.",
                                 "w", ":/www");
    const QCommandLineOption config({"c", "config"},
                                    QStringLiteral("%1\n%2").arg("The directory to load/save config file from. Default is:", configDir),
                                    "dir", configDir);
    const QCommandLineOption log({"l", "log"},
                                 QStringLiteral("%1\n%2").arg("The directory to store logs. Default is:", logDir), "dir",
                                 logDir);
    const QCommandLineOption noDiscovery({"n", "nodiscovery"}, "Disable discovery of NDI sources. Not recommended.");
    const QCommandLineOption reset({"r", "reset"}, "Force a reset of the config.");
    parser.addOptions({address, port, www, config, log, noDiscovery, reset});
    parser.process(arguments);

    qInfo() << "-- Command line args --";
    QMap<QString, QVariant>& map = result.options;
    // An option given with an empty value, such as "--port=", counts as not given: the result is
    // "8080", not an empty text. The address is read without this helper, so it stays empty when
    // not given.
    const auto valueOr = [&parser](const QCommandLineOption& option) {
        const QString value = parser.value(option);
        return value.isEmpty() ? option.defaultValues().value(0) : value;
    };
    map["address"] = parser.value(address);
    qInfo() << "address" << "=" << map["address"].toString();
    map["port"] = valueOr(port);
    qInfo() << "port" << "=" << map["port"].toString();
    QString root = valueOr(www);
    qInfo() << "www" << "=" << root;
    if (parser.isSet(www) && root.contains(QLatin1String("@cwd"))) {
        root.replace(QLatin1String("@cwd"), applicationDir);
        qInfo() << "www" << "expanded is =" << root;
    }
    map["www"] = root;
    map["configDir"] = valueOr(config);
    qInfo() << "config" << "=" << map["configDir"].toString();
    map["logDir"] = valueOr(log);
    qInfo() << "log" << "=" << map["logDir"].toString();
    bool noDiscoveryValue = false;
    qInfo() << "nodiscovery" << "=" << noDiscoveryValue;
    if (parser.isSet(noDiscovery)) {
        qInfo() << "nodiscovery" << "is present, not discovering NDI sources.";
        noDiscoveryValue = true;
    }
    // Stored the other way round from the switch: -n gives ndiDiscovery false, no switch gives
    // true.
    map["ndiDiscovery"] = !noDiscoveryValue;
    bool resetValue = false;
    qInfo() << "reset" << "=" << resetValue;
    if (parser.isSet(reset)) {
        qInfo() << "reset" << "is present, resetting config.";
        resetValue = true;
    }
    map["configReset"] = resetValue;
    map["configFileName"] = QStringLiteral("ndirelmo");
    map["configFileExtension"] = QStringLiteral("json");
    map["crashLogRootName"] = QStringLiteral("ndirelmo_crash");
    map["supportLogRootName"] = QStringLiteral("ndirelmo_supportlog");
    map["dbLogRootName"] = QStringLiteral("ndirelmo_dblog");

    QString error;
    // Checked last, so the options map is complete even when the port is refused; result.port then
    // stays 0 while the map keeps the text as given.
    if (!parsePort(map["port"].toString(), result.port, error)) {
        result.ok = false;
        result.exitCode = 1;
        result.message = error;
    }
    return result;
}

bool makePrivateFolder(const QString& path, QString* error, bool* changed)
{
    // Cleared first, so each failing return below leaves it false.
    if (changed)
        *changed = false;
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("the folder %1 %2").arg(path, why);
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("is not named"));
    // Made absolute and clean first, so that a trailing slash does not count as a level:
    // "/x/logs/" has the parent "/x".
    const QString parent = QFileInfo(QDir::cleanPath(QDir(path).absolutePath())).absolutePath();
    // Missing parents get the process's default permissions; only the last folder is made private.
    if (!QDir(parent).exists() && !QDir().mkpath(parent))
        return fail(QStringLiteral("cannot be made (its parent cannot be made)"));
    const QByteArray native = QFile::encodeName(path);
    // Made with 0700 at once, so a new folder is at no moment open to others. EEXIST is no failure
    // yet: the stat below tells whether the existing entry is a folder. It follows symbolic links,
    // so a link to a folder passes.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("cannot be made: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(QStringLiteral("is not a folder"));
    // 077 picks the permission bits of group and others: 0755 leaves 055 and goes on to be
    // corrected, 0700 leaves 0 and is done.
    if ((st.st_mode & 077) == 0)
        return true;
    // Checked before chmod because root could change another user's folder; such a folder is
    // refused, not altered. The mode is shown as four octal digits, for example 0755.
    if (st.st_uid != ::geteuid())
        return fail(QStringLiteral("belongs to another user and is open to others (mode %1)")
                        .arg(st.st_mode & 0777, 4, 8, QLatin1Char('0')));
    if (::chmod(native.constData(), 0700) != 0)
        return fail(QStringLiteral("cannot be made private: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (changed)
        *changed = true;
    return true;
}

// Takes the folder and root names that parseCommandLine put into the map; a key missing there
// gives an empty text.
QList<zuk::LogType> logKinds(const QMap<QString, QVariant>& options)
{
    const QString logDir = options.value("logDir").toString();
    return {zuk::LogType("crash log", logDir, options.value("crashLogRootName").toString(), 10, ".log", true),
            zuk::LogType("support log", logDir, options.value("supportLogRootName").toString(), 10, ".json", true)};
}

bool installSignalHandlers()
{
    // A repeated call keeps the existing pipe, so a watcher already listening on its read end goes
    // on working.
    bool piped = s_quitPipe[0] >= 0;
    // Non-blocking for both sides: the handler must not hang on a full pipe, and readPipe reads
    // until the pipe is empty, which would otherwise stall the event loop. O_CLOEXEC keeps the
    // ends out of programs started by exec.
    if (!piped && ::pipe2(s_quitPipe, O_CLOEXEC | O_NONBLOCK) == 0)
        piped = true;
    if (piped) {
        // SA_RESTART lets restartable system calls resume after the handler instead of failing
        // with EINTR.
        for (int signalNumber : {SIGINT, SIGHUP, SIGQUIT, SIGTERM})
            install(signalNumber, signal_handler, SA_RESTART);
    }
    // SA_RESETHAND restores the default action on delivery: if writing the crash log raises the
    // same signal again, the process ends instead of entering the handler anew.
    for (int signalNumber : {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGSYS, SIGTRAP})
        install(signalNumber, signal_handler, SA_RESETHAND);
    // A client that closes its connection while a reply is written must not
    // end the service: the write fails with EPIPE instead.
    install(SIGPIPE, SIG_IGN, 0);
    std::set_terminate(exception_handler);
    return piped;
}

QuitSignalWatcher::QuitSignalWatcher(QObject* parent)
    : QObject(parent)
{
    // Without a pipe there is nothing to watch: the object stays idle and lastSignal stays 0.
    if (s_quitPipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(s_quitPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignalWatcher::readPipe);
}

void QuitSignalWatcher::readPipe()
{
    unsigned char byte = 0;
    bool any = false;
    // Empties the pipe, since leftover bytes would activate the notifier again. With SIGINT and
    // then SIGTERM waiting, the last one is kept and exit is asked for once.
    while (::read(s_quitPipe[0], &byte, 1) == 1) {
        m_lastSignal = byte;
        any = true;
    }
    if (any) {  // logged: the journal then says why the service stopped
        qInfo() << "signal" << m_lastSignal << "received, shutting down";
        QCoreApplication::exit(0);
    }
}

} // namespace relmo
