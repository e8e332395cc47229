#pragma once

// Start-up pieces of the service program: the command line turned into the
// options map, the log kinds, and the process's signal handling.
//
// Quit signals (SIGHUP, SIGINT, SIGQUIT, and SIGTERM, the stop signal of
// service supervisors, so that a supervised stop saves the configuration too)
// only write one byte into a pipe, the one thing a signal handler may safely
// do; the event loop reads the pipe and ends with code 0. A signal that arrives during start-up waits in the pipe
// and ends the loop as soon as it runs. SIGPIPE is ignored: a closed socket
// must not end the service. The fatal signals write a crash log and end the
// process at once with code 1.

#include "logpruning.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace relmo {

QString defaultConfigDir();
QString defaultLogDir();

// A listen port: decimal digits only, 1 to 65535. False with a message
// otherwise: a text that is no port would have the service listen on a port
// the system picks (or on a port cut to 16 bits), where nobody finds it.
bool parsePort(const QString& text, int& port, QString& error);

struct CommandLine
{
    QMap<QString, QVariant> options;
    int port = 0;
    bool ok = true;       // false: end the program with exitCode
    int exitCode = 0;
    QString message;      // printed on standard error when not ok
};

// Parses the arguments of the application object. -h/--help prints the usage
// and ends the program (code 0), an unknown option or a missing value prints
// the parser's error (code 1); those two leave through the parser itself.
CommandLine parseCommandLine(const QStringList& arguments, const QString& applicationDir);

QList<zuk::LogType> logKinds(const QMap<QString, QVariant>& options);

// Makes the folder (and its parents) when missing, and keeps the folder
// itself private to the service's user: made with mode 0700, and set to 0700
// when it is ours and open to others. The configuration and log folders hold
// the login files, support logs and crash logs. False (with the reason) when
// it cannot be made or made private; `changed` tells whether its mode was
// corrected.
bool makePrivateFolder(const QString& path, QString* error = nullptr, bool* changed = nullptr);

// Installs the signal handlers and the quit pipe; call once, before anything
// long runs. Returns false when the pipe could not be made (the quit signals
// then use their default action).
bool installSignalHandlers();

// Reads the quit pipe inside the event loop and asks the application to end
// with code 0. Create after the application object.
class QuitSignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignalWatcher(QObject* parent = nullptr);

    // The last quit signal received (0 before any).
    int lastSignal() const { return m_lastSignal; }

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    int m_lastSignal = 0;
};

} // namespace relmo
