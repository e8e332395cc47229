// The support log: one JSON document for a support engineer, with the
// service's status records, a diagnostic report of every card, the newest
// crash logs, the system journal of the boot and of the last two minutes,
// and the host's hardware and storage inventory.
//
// Host programs are started directly with their arguments as a list (never
// through a shell), each with a time-out and a bound on its output; what the
// shell pipelines of older versions cut out of their output (first line,
// a field) is cut here. Crash logs are read only from the log directory given
// on the command line. Texts from outside (reports, crash logs, program
// output) have the service's secrets removed before they go into the document.
#include "relmoappmodel.h"

#include "kdr7supportlogger.h"
#include "relmodevicemodel.h"
#include "relmosupportlogparse.h"
#include "configjson.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kCrashLogsTaken = 3;
// Kept: a crash log is read up to 4 MiB, so a runaway file cannot swell the document without bound.
constexpr qint64 kCrashLogMaxBytes = 4 * 1024 * 1024;

// The trimmed contents of one of the service's secret files, if any.
QString secretIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // As the login reads its files: up to the first NUL (a password file
    // carries a mark after one while the initial password is in force).
    QByteArray bytes = file.read(64 * 1024);
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes).trimmed();
}

}  // namespace

QString RelmoAppModel::runSupportCommand(const QString& program, const QStringList& arguments, int timeoutMs,
                                         qint64 maxBytes)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return QString();
    QByteArray output;
    bool cut = false;
    while (true) {
        output += process.read(maxBytes + 1 - output.size());
        if (output.size() > maxBytes) {
            output.truncate(int(maxBytes));
            cut = true;
            break;
        }
        if (process.state() == QProcess::NotRunning) {
            if (process.bytesAvailable() == 0)
                break;
            continue;
        }
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            process.kill();
            process.waitForFinished(1000);
            return QString();
        }
        process.waitForReadyRead(int(left));  // data, the end, or the time-out
    }
    if (cut) {
        process.kill();
        process.waitForFinished(1000);
    }
    const int zero = output.indexOf('\0');
    QString text = QString::fromUtf8(zero < 0 ? output : output.left(zero));
    if (cut)
        text += QStringLiteral("\n[output cut after %1 bytes]\n").arg(maxBytes);
    return text;
}

// Answers whether a document was made (the save's own test of the text), so a
// caller need not inspect the text to tell a failed build from a made one.
bool RelmoAppModel::generateSupportLog(QString& text)
{
    const SupportCommandRunner run =
        m_supportRunner ? m_supportRunner : [](const QString& program, const QStringList& arguments, int timeoutMs) {
            return runSupportCommand(program, arguments, timeoutMs);
        };
    auto command = [&run](const QString& program, const QStringList& arguments) {
        return run(program, arguments, kSupportCommandTimeoutMs);
    };

    // The secrets of the login, which no part of the document may show.
    QStringList secrets;
    for (const char* name : {"password", "apikey", "initial-password"}) {
        const QString secret = secretIn(QDir(m_configDir).filePath(QLatin1String(name)));
        if (secret.size() >= 6)
            secrets << secret;
    }
    // Also any Authorization or X-API-KEY line, Basic credentials and the
    // clear admin:password form that a crash log or the journal may carry.
    auto clean = [&secrets](const QString& value) { return relmo_supportlog::redactSecrets(value, secrets); };
    // Crash logs and the journal hold whatever programs printed: a line that
    // assigns a password ("password=", "passwd:", "\"password\": ...") goes
    // whole, since its clear text may stand anywhere on it.
    auto cleanLog = [&clean](const QString& value) { return relmo_supportlog::removeCredentialLines(clean(value)); };

    // The status records hold no secret.
    QJsonObject document;
    document.insert(QStringLiteral("sysStatus"), m_config->systemStatus().asJsonObject());
    document.insert(QStringLiteral("status"), m_config->status().asJsonObject());

    // One report per card, by the card index of its device model.
    QJsonArray cards;
    for (const RelmoDeviceModel* device : m_deviceModels) {
        CKDR7SupportLogger logger(static_cast<uint16_t>(device->index()), KDR7_SUPPORTLOG_SERVICE);
        cards.append(QJsonObject{{QStringLiteral("supportlog"), clean(QString::fromStdString(logger.ToString()))}});
    }
    document.insert(QStringLiteral("kdr7Status"), cards);

    // The newest crash logs of the service's own log directory: the one the
    // command line gave, not the settings' loggingDir, which a client can
    // set to any folder.
    QJsonArray crashLogs;
    const QString logDir = m_options.value(QStringLiteral("logDir")).toString();
    if (!logDir.isEmpty() && !m_crashLogRootName.isEmpty()) {
        // Safer without symbolic links: no link in the folder pulls another file into the document.
        const QFileInfoList files =
            QDir(logDir).entryInfoList(QStringList() << m_crashLogRootName + QStringLiteral("*.log"),
                                       QDir::Files | QDir::NoSymLinks, QDir::Time);
        int taken = 0;
        for (const QFileInfo& info : files) {
            if (taken == kCrashLogsTaken)
                break;
            QFile file(info.absoluteFilePath());
            // Sounder: an unreadable log takes no place, so the document still
            // carries the three newest that can be read.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.read(kCrashLogMaxBytes);
            const int zero = bytes.indexOf('\0');
            crashLogs.append(QJsonObject{
                {QStringLiteral("crashlog"), cleanLog(QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero)))}});
            ++taken;
        }
    }
    document.insert(QStringLiteral("crashLogs"), crashLogs);

    // The journal from boot to the end of the boot (its duration, else two
    // minutes), and the newest lines.
    const int bootSeconds = relmo_supportlog::bootSeconds(
        command(QStringLiteral("systemd-analyze"), {QStringLiteral("time")}), [&command](const QString& total) {
            return command(QStringLiteral("systemd-analyze"), {QStringLiteral("timespan"), total});
        });
    const QString bootEnd =
        relmo_supportlog::bootWindowEnd(command(QStringLiteral("uptime"), {QStringLiteral("-s")}), bootSeconds);
    QJsonArray journals;
    journals.append(QJsonObject{
        {QStringLiteral("boot"),
         cleanLog(command(QStringLiteral("journalctl"), {QStringLiteral("-b"), QStringLiteral("--until"), bootEnd}))}});
    journals.append(QJsonObject{
        {QStringLiteral("last_2_minutes"),
         cleanLog(command(QStringLiteral("journalctl"), {QStringLiteral("--lines"), QStringLiteral("1000"),
                                                      QStringLiteral("--since"), QStringLiteral("2 minutes ago")}))}});
    document.insert(QStringLiteral("syslogs"), journals);

    document.insert(QStringLiteral("dmi"), clean(command(QStringLiteral("dmidecode"), {}).trimmed()));
    document.insert(QStringLiteral("nvme"), clean(command(QStringLiteral("nvme"), {QStringLiteral("list")}).trimmed()));
    QString storage = command(QStringLiteral("lsblk"), {QStringLiteral("-o"),
                                                        QStringLiteral("NAME,RM,RO,TYPE,STATE,PATH,SIZE,SERIAL,MODEL,REV")})
                          .trimmed();
    if (storage.isEmpty())
        storage = command(QStringLiteral("lsblk"),
                          {QStringLiteral("-o"), QStringLiteral("NAME,RM,RO,TYPE,STATE,SIZE,SERIAL,MODEL,REV")})
                      .trimmed();
    document.insert(QStringLiteral("storage"), clean(storage));

    const QByteArray json = QJsonDocument(document).toJson(QJsonDocument::Indented);
    const int zero = json.indexOf('\0');
    text = QString::fromUtf8(zero < 0 ? json : json.left(zero));
    return !text.isEmpty();
}

bool RelmoAppModel::generateAndSaveSupportLog(const QString& path, QString& text)
{
    bool written = false;
    if (generateSupportLog(text)) {
        // A private file beside the target, renamed into place when whole.
        const QFileInfo target(path);
        // Named as every durable write's temporary, so that the start's sweep of the log folder takes what a kill left.
        QTemporaryFile temp(zuk::ConfigJson::temporaryPathPattern(target.absoluteFilePath()));
        if (temp.open()) {
            const QByteArray bytes = text.toUtf8();
            if (temp.write(bytes) == bytes.size() && temp.flush() && ::fsync(temp.handle()) == 0) {
                temp.close();
                written = std::rename(QFile::encodeName(temp.fileName()).constData(),
                                      QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
                if (written)
                    temp.setAutoRemove(false);
            }
        }
        if (!written)  // logged as well: the caller sees only false
            qWarning() << "support log: could not write" << path;
    }
    m_logRoller.roll(true);
    return written;
}
