// The support-log operation of ndirelmo as a process on the two simulated
// cards (the first one streaming while the reports read it): only behind the
// login and never with the initial password; once the initial password is
// replaced, GET /v2/supportlog writes a private file into the log directory,
// returns its text with a report of each card and the crash logs of the log
// directory only, and shows none of the login's secrets.
#include <gtest/gtest.h>

#include "zukleftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>

#include "httpclient.h"
#include "zuksegment.h"

namespace {

// Budgets for a busy machine running sanitizer builds; nothing is timed.
constexpr int kStartMs = 240000;
constexpr int kStopMs = 120000;
constexpr int kSupportLogMs = 400000;

quint16 freePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

QByteArray readTrimmed(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class SupportLogProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"cfg", "log", "home", "ndi"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(sub));
        port = freePort();
        ASSERT_NE(port, 0);

        // A crash log of the log directory, and one beside it that the
        // support log must not take.
        writeFile(dir.path() + "/log/ndirelmo_crash_planted.log", "crash log of the log directory");
        writeFile(dir.path() + "/ndirelmo_crash_elsewhere.log", "crash log outside the log directory");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZUK_KDR7_SIMULATOR", "default");
        env.insert("ZUK_KDR7_SIMULATOR_LIBRARY", KDR7_SIM_LIBRARY);
        env.insert("NDI_RUNTIME_DIR_V5", NDI_RUNTIME_DIR);
        env.insert("NDI_STANDIN_DIR", dir.path() + "/ndi");
        env.insert("NDI_STANDIN_HOST", "SUPPORT");
        env.insert("HOME", dir.path() + "/home");
        env.insert("XDG_CONFIG_HOME", dir.path() + "/home/.config");
        env.insert("XDG_CACHE_HOME", dir.path() + "/home/.cache");
        env.insert("ZUK_DEBUG_SHM_NAME", QString::fromStdString(zuktest::ChildSegmentName("service")));
        // The first bank of the first card streams, the rest idles: the
        // reports read a card that an engine drives.
        env.insert("ZUK_RELMO_MAX_ENGINE_DEVICES", "1");
        env.insert("ZUK_RELMO_MAX_ENGINE_BANKS", "1");
        service.setProcessEnvironment(env);
        service.setProcessChannelMode(QProcess::MergedChannels);
        service.setStandardOutputFile(dir.path() + "/service.out");
        service.setWorkingDirectory(dir.path());
        service.start(SERVICE_PROGRAM, {"-p", QString::number(port), "-a", "127.0.0.1", "-c", dir.path() + "/cfg",
                                        "-l", dir.path() + "/log"});
        ASSERT_TRUE(service.waitForStarted(30000));

        // Listening, with its initial password written.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kStartMs) {
            ASSERT_EQ(service.state(), QProcess::Running) << serviceOutput();
            initial = readTrimmed(dir.path() + "/cfg/initial-password");
            if (!initial.isEmpty() && sendRaw(port, makeRequest("GET", "/v2/buildInfo"), 2000).complete)
                break;
            QThread::msleep(250);
        }
        ASSERT_FALSE(initial.isEmpty()) << serviceOutput();
    }
    void TearDown() override
    {
        if (service.state() != QProcess::NotRunning) {
            ::kill(pid_t(service.processId()), SIGINT);  // the orderly stop
            if (!service.waitForFinished(kStopMs)) {
                service.kill();
                service.waitForFinished(5000);
            }
        }
    }
    std::string serviceOutput() const { return readTrimmed(dir.path() + "/service.out").right(4000).toStdString(); }

    QTemporaryDir dir;
    QProcess service;
    quint16 port = 0;
    QByteArray initial;
};

}  // namespace

TEST_F(SupportLogProcess, GetReturnsAndWritesBothCardReports)
{
    // Without a login, with a wrong one, and with the initial password still
    // in force: no support log.
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/supportlog"), kSupportLogMs).status, 401);
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/supportlog", QByteArray(), "admin:wrong"), kSupportLogMs).status,
              401);
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/supportlog", QByteArray(), "admin:" + initial), kSupportLogMs)
                  .status,
              403);
    EXPECT_TRUE(QDir(dir.path() + "/log").entryList({"ndirelmo_supportlog_*"}, QDir::Files).isEmpty());

    const QByteArray password = "Support-Log-Process-42";
    const HttpReply changed =
        sendRaw(port, makeRequest("PUT", "/v2/system/password",
                                  QJsonDocument(QJsonObject{{"currentPassword", QString::fromUtf8(initial)},
                                                            {"newPassword", QString::fromUtf8(password)}})
                                      .toJson(QJsonDocument::Compact),
                                  "admin:" + initial));
    ASSERT_EQ(changed.status, 200) << changed.raw.toStdString();
    ASSERT_TRUE(QJsonDocument::fromJson(changed.body).object().value("successful").toBool())
        << changed.body.toStdString();

    const HttpReply reply =
        sendRaw(port, makeRequest("GET", "/v2/supportlog", QByteArray(), "admin:" + password), kSupportLogMs);
    ASSERT_EQ(reply.status, 200) << reply.raw.left(2000).toStdString() << serviceOutput();
    const QJsonObject log = QJsonDocument::fromJson(reply.body).object();
    // Root name, the time stamp (the simulated unit has no serial number),
    // ".json".
    const QString name = log.value("name").toString();
    ASSERT_TRUE(name.startsWith("ndirelmo_supportlog_")) << reply.body.left(2000).toStdString();
    ASSERT_TRUE(name.endsWith(".json"));
    EXPECT_EQ(name.size(), QString("ndirelmo_supportlog_2024-03-05T14-07-09.json").size()) << name.toStdString();
    const QString contents = log.value("contents").toString();

    // The file in the log directory holds the returned text, is private to
    // the service, and no temporary file is left beside it.
    const QString path = dir.path() + "/log/" + name;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), contents);
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(zuktest::leftoverTemporaries(dir.path() + "/log"), "");

    const QJsonObject document = QJsonDocument::fromJson(contents.toUtf8()).object();
    EXPECT_EQ(document.keys(), QStringList({"crashLogs", "dmi", "kdr7Status", "nvme", "status", "storage",
                                            "sysStatus", "syslogs"}));
    const QJsonArray cards = document.value("kdr7Status").toArray();
    ASSERT_EQ(cards.size(), 2);
    for (const QJsonValue& card : cards) {
        const QString report = card.toObject().value("supportlog").toString();
        EXPECT_TRUE(report.startsWith("Begin KDR7 Support Log\nVersion: 2\n")) << report.left(200).toStdString();
        EXPECT_TRUE(report.endsWith("End KDR7 Support Log"));
        for (const char* part : {" Info:", "DEVICE INFO", "Installed Bitfile Build Date", " VireRoroveruz:",
                                 " Audio:", " Routing:"})
            EXPECT_TRUE(report.contains(part)) << part;
        EXPECT_FALSE(report.contains(" Regs:"));
    }
    // The first card's first channels run: its table shows them running.
    EXPECT_TRUE(cards.at(0).toObject().value("supportlog").toString().contains("Running"));

    const QJsonArray crashLogs = document.value("crashLogs").toArray();
    ASSERT_EQ(crashLogs.size(), 1) << QJsonDocument(crashLogs).toJson().toStdString();
    EXPECT_EQ(crashLogs.at(0).toObject().value("crashlog").toString(), "crash log of the log directory");

    // No secret of the login.
    for (const char* secretFile : {"password", "apikey"}) {
        const QByteArray secret = readTrimmed(dir.path() + "/cfg/" + secretFile);
        ASSERT_FALSE(secret.isEmpty()) << secretFile;
        EXPECT_FALSE(reply.body.contains(secret)) << secretFile;
        EXPECT_FALSE(contents.toUtf8().contains(secret)) << secretFile;
    }
    EXPECT_FALSE(reply.body.contains(initial));
    EXPECT_FALSE(reply.body.contains(password));

    // The API key opens the operation as well.
    const QByteArray key = readTrimmed(dir.path() + "/cfg/apikey");
    const HttpReply byKey = sendRaw(
        port, makeRequest("GET", "/v2/supportlog", QByteArray(), QByteArray(), "X-API-KEY: " + key + "\r\n"),
        kSupportLogMs);
    EXPECT_EQ(byKey.status, 200);
    EXPECT_TRUE(QJsonDocument::fromJson(byKey.body).object().contains("contents"));

    ::kill(pid_t(service.processId()), SIGINT);
    ASSERT_TRUE(service.waitForFinished(kStopMs)) << serviceOutput();
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(service.exitCode(), 0) << serviceOutput();
}
