// One run of the ndirelmo program for the process tests: on simulated cards
// and the stand-in NDI runtime, in the test's own folders, on a free port.
// RELMO_PROGRAM, RELMO_KDR7_SIM_LIBRARY and RELMO_NDI_RUNTIME_DIR come from
// the build.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStringList>
#include <QTcpServer>

#include <csignal>
#include <functional>
#include <sys/types.h>

#include "httpclient.h"
#include "zuksegment.h"

namespace servicelauncher {

// Serves this thread's events for `ms`.
inline void serveFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Serves this thread's events until `done` holds, for `ms` at most; whether it holds.
inline bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// A port free now, below the kernel's range of ephemeral ports: the
// clients' connections of every test on the machine take their ports from
// that range, so one of them cannot take this port between the probe and
// the service's listen (on a busy machine they did, start after start).
// Only another test's choice can still meet it; the start then tries again.
inline quint16 freePort()
{
    int low = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
        bool ok = false;
        const int first = bounds.value(0).toInt(&ok);
        if (ok && first > 12000)
            low = first;
    }
    for (int attempt = 0; attempt < 200; ++attempt) {
        const quint16 port = quint16(10000 + QRandomGenerator::global()->bounded(low - 10000));
        QTcpServer probe;
        if (probe.listen(QHostAddress::Any, port))
            return port;
    }
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One run of ndirelmo in this test's folders.
class Service {
public:
    Service(const QString &configDir, const QString &ndiDir, const QString &homeDir = QString())
        : m_configDir(configDir), m_ndiDir(ndiDir), m_homeDir(homeDir.isEmpty() ? configDir : homeDir)
    {
    }
    ~Service()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }

    // The next starts run under this limit of open files (soft and hard),
    // as under "ulimit -n" in a container or another launcher; 0: inherited.
    void setDescriptorLimit(int limit) { m_descriptorLimit = limit; }

    // Further arguments and environment of the next starts; a null value
    // removes the variable (the program's own default then holds).
    void setExtra(const QStringList &arguments, const QMap<QString, QString> &environment)
    {
        m_extraArguments = arguments;
        m_extraEnvironment = environment;
    }

    // The next starts write the service's output to this file instead of a
    // pipe (for a benchmark that does not read it while it measures: a full
    // pipe would stall the service); output() reads it from there.
    void setOutputFile(const QString &path) { m_outputFile = path; }

    // Starts the service on a free port. Another test may take the port
    // between the probe and the service's listen: the service then ends
    // saying so, and is started again on another port. The output of every
    // attempt is kept: what the first one did to the stored files (a damaged
    // file kept aside, say) is said only by it.
    bool start()
    {
        m_output.clear();
        if (!m_outputFile.isEmpty())
            QFile::remove(m_outputFile);
        for (int attempt = 0; attempt < 8; ++attempt) {
            if (startOnce())
                return true;
            if (m_process.state() != QProcess::NotRunning || !m_output.contains("Could not load the webserver"))
                return false;
        }
        return false;
    }

    bool startOnce()
    {
        m_port = freePort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZUK_KDR7_SIMULATOR", "default");
        env.insert("ZUK_KDR7_SIMULATOR_LIBRARY", RELMO_KDR7_SIM_LIBRARY);
        env.insert("NDI_RUNTIME_DIR_V5", RELMO_NDI_RUNTIME_DIR);
        env.insert("NDI_STANDIN_DIR", m_ndiDir);
        env.insert("HOME", m_homeDir);  // a development unit writes its NDI file there
        // One bank drives an engine; the others keep their model only.
        env.insert("ZUK_RELMO_MAX_ENGINE_BANKS", "1");
        env.insert("ZUK_RELMO_MAX_ENGINE_DEVICES", "1");
        env.insert("ZUK_DEBUG_SHM_NAME", QString::fromStdString(zuktest::ChildSegmentName("relmo-process")));
        // The extra environment comes last, so that it can replace any of these.
        for (auto it = m_extraEnvironment.begin(); it != m_extraEnvironment.end(); ++it) {
            if (it.value().isNull())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        if (!m_outputFile.isEmpty())
            m_process.setStandardOutputFile(m_outputFile, QIODevice::Append);
        const QStringList arguments =
            QStringList{"-p", QString::number(m_port), "-c", m_configDir, "-l", m_homeDir + "/logs"} + m_extraArguments;
        if (m_descriptorLimit > 0)
            m_process.start("/bin/sh", QStringList{"-c", QStringLiteral("ulimit -n %1 && exec \"$0\" \"$@\"").arg(m_descriptorLimit),
                                                   RELMO_PROGRAM} + arguments);
        else
            m_process.start(RELMO_PROGRAM, arguments);
        if (!m_process.waitForStarted(30000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!m_output.contains("webserver started at:")) {
            if (m_process.state() == QProcess::NotRunning || clock.elapsed() > 240000) {
                collect();
                return false;
            }
            waitForMore(200);
            collect();
        }
        return true;
    }

    // Waits for the process to end; its exit code, or -1.
    int waitForExit(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (m_process.state() != QProcess::NotRunning && clock.elapsed() < ms) {
            m_process.waitForFinished(200);
            collect();
        }
        collect();
        if (m_process.state() != QProcess::NotRunning || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }

    QByteArray output()
    {
        collect();
        return m_output;
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Waits (at most `ms`) for more output; output() then reads it.
    void waitForReadyRead(int ms) { waitForMore(ms); }
    // Waits (bounded) until the output holds the text.
    bool waitForOutput(const QByteArray &text, int ms = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!output().contains(text) && clock.elapsed() < ms)
            waitForMore(100);
        return m_output.contains(text);
    }
    void kill9()
    {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(30000);
        collect();
    }
    void terminate() { ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM); }
    quint16 port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    QByteArray initialPassword() const
    {
        QFile file(m_configDir + "/initial-password");
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }
    // The operator's password once the initial one has been replaced.
    QByteArray password() const { return m_password.isEmpty() ? initialPassword() : m_password; }

    // Replaces the initial password, as an operator does at the first start.
    bool replaceInitialPassword()
    {
        const QByteArray initial = initialPassword();
        if (initial.isEmpty())
            return !m_password.isEmpty();
        const QByteArray body = "{\"currentPassword\": \"" + initial + "\", \"newPassword\": \"operator-password\"}";
        const HttpReply reply = sendRaw(m_port, makeRequest("PUT", "/v2/system/password", body, "admin:" + initial), 60000);
        if (reply.status != 200 || !QJsonDocument::fromJson(reply.body).object().value("successful").toBool())
            return false;
        m_password = "operator-password";
        return true;
    }

private:
    // The output so far: from the pipe, or the whole file.
    void collect()
    {
        if (m_outputFile.isEmpty()) {
            m_output += m_process.readAll();
            return;
        }
        QFile file(m_outputFile);
        if (file.open(QIODevice::ReadOnly))
            m_output = file.readAll();
    }
    // Waits (at most `ms`) for more output; a file gives no signal of it, so
    // that wait is a pause (cut short when the program ends).
    void waitForMore(int ms)
    {
        if (m_outputFile.isEmpty())
            m_process.waitForReadyRead(ms);
        else
            m_process.waitForFinished(ms);
    }

    QString m_configDir;
    QString m_ndiDir;
    QString m_homeDir;
    QProcess m_process;
    QByteArray m_output;
    quint16 m_port = 0;
    QByteArray m_password;
    int m_descriptorLimit = 0;
    QStringList m_extraArguments;
    QMap<QString, QString> m_extraEnvironment;
    QString m_outputFile;
};

}  // namespace servicelauncher
