// `ndirelmo` as a process on the simulated cards: after the initial password
// is changed, the support-log operation writes a support log with a report
// of both cards into the log directory and returns it, only behind the login.
#include <gtest/gtest.h>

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
#include <memory>
#include <sys/types.h>

#include "httpclient.h"

namespace {

// QCoreApplication keeps references to argc and argv, so these must live as long as the object and
// are static. The object is created on the first call and reused afterwards; the result is null if
// another instance already existed by then.
QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "ndirelmo_process_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app;
}

// Listening on port 0 lets the system choose a free port. The server closes when the function
// returns, which releases the port for the service to bind. A result of 0 means that listening
// failed.
quint16 freePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

// A file that cannot be opened gives the same empty result as an empty one, so a caller can poll
// for a file that does not exist yet.
QByteArray readTrimmed(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// Starts a fresh service for each test, with its directories below one temporary directory. dir is
// declared before service, so the process object is destroyed before the directory is removed.
class ServiceProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        program = qEnvironmentVariable("RELMO_NDIRELMO");
        // The skip leaves SetUp at once, but TearDown still runs; it then finds no process and
        // does nothing.
        if (program.isEmpty())
            GTEST_SKIP() << "RELMO_NDIRELMO is not set";
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"config", "log", "home", "run", "ndi", "stats"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(sub));
        port = freePort();
        ASSERT_NE(port, 0);

        // Starts from the caller's environment and replaces only what would tie the service to
        // this machine: home, runtime directory, cards, NDI runtime and output paths.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path() + "/home");
        env.insert("XDG_RUNTIME_DIR", dir.path() + "/run");
        env.insert("ZUK_KDR7_SIMULATOR", "default");
        env.insert("NDI_RUNTIME_DIR_V5", qEnvironmentVariable("RELMO_NDI_RUNTIME_DIR"));
        env.insert("NDI_STANDIN_DIR", dir.path() + "/ndi");
        env.insert("NDI_STANDIN_HOST", "RELMOTEST");
        // The process ID in the name keeps test runs at the same time from sharing one memory
        // segment.
        env.insert("ZUK_DEBUG_SHM_NAME", QString("zuk-shm-debug-proctest-%1").arg(QCoreApplication::applicationPid()));
        env.insert("ZUK_RELMO_STATS_DIR", dir.path() + "/stats");
        env.insert("ZUK_RELMO_UPLOAD_PATH", dir.path() + "/upload.pkg");
        // Leaks are not reported, while any other AddressSanitizer finding aborts the service.
        env.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
        // The first bank of the first card streams, the rest idles: every
        // card call of the reports waits behind the simulated streams.
        env.insert("ZUK_RELMO_MAX_ENGINE_DEVICES", "1");
        env.insert("ZUK_RELMO_MAX_ENGINE_BANKS", "1");
        service.setProcessEnvironment(env);
        // Merging sends standard error into service.log too, so the log quoted in failure messages
        // holds both.
        service.setProcessChannelMode(QProcess::MergedChannels);
        service.setStandardOutputFile(dir.path() + "/service.log");
        service.start(program, {"-p", QString::number(port), "-a", "127.0.0.1", "-c", dir.path() + "/config", "-l",
                                dir.path() + "/log"});
        ASSERT_TRUE(service.waitForStarted(30000));

        // Listening, with its initial password written.
        QElapsedTimer clock;
        clock.start();
        // Ready means both that the password file has content and that the HTTP server gives a
        // complete reply. Either may come first, so each round checks both. The status of the
        // reply does not matter here.
        while (clock.elapsed() < 120000) {
            ASSERT_EQ(service.state(), QProcess::Running) << serviceLog();
            initial = readTrimmed(dir.path() + "/config/initial-password");
            if (!initial.isEmpty() && sendRaw(port, makeRequest("GET", "/v2/buildInfo"), 2000).complete)
                break;
            QThread::msleep(200);
        }
        ASSERT_FALSE(initial.isEmpty()) << serviceLog();
    }
    void TearDown() override
    {
        // Also runs after a failed SetUp. The state check matters: without a process the ID is 0,
        // and kill with 0 would signal the test's own process group. A service that has not
        // stopped 60 seconds after SIGINT is killed.
        if (service.state() != QProcess::NotRunning) {
            ::kill(pid_t(service.processId()), SIGINT);  // the orderly stop
            if (!service.waitForFinished(60000)) {
                service.kill();
                service.waitForFinished(5000);
            }
        }
    }
    std::string serviceLog() const
    {
        // Only the last 4000 bytes, to keep failure messages readable.
        return readTrimmed(dir.path() + "/service.log").right(4000).toStdString();
    }

    QString program;
    QTemporaryDir dir;
    QProcess service;
    quint16 port = 0;
    QByteArray initial;
};

}  // namespace

TEST_F(ServiceProcess, SupportLogHoldsBothCardReports)
{
    const QByteArray password = "Support-Log-Test-42";
    // The initial password is sent twice, as the login and as currentPassword in the body. The
    // requests for the support log further down log in with the new one.
    const HttpReply changed =
        sendRaw(port, makeRequest("PUT", "/v2/system/password",
                                  QJsonDocument(QJsonObject{{"currentPassword", QString::fromUtf8(initial)},
                                                            {"newPassword", QString::fromUtf8(password)}})
                                      .toJson(QJsonDocument::Compact),
                                  "admin:" + initial));
    ASSERT_EQ(changed.status, 200) << changed.raw.toStdString();
    // Status 200 is not enough: the body carries its own success flag, which is checked
    // separately.
    ASSERT_TRUE(QJsonDocument::fromJson(changed.body).object().value("successful").toBool())
        << changed.body.toStdString();

    // Only behind the login.
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/supportlog"), 120000).status, 401);
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/supportlog", QByteArray(), "admin:wrong"), 120000).status, 401);

    // The long limit allows for the reports of both cards, whose card calls wait behind the
    // running stream.
    const HttpReply reply = sendRaw(port, makeRequest("GET", "/v2/supportlog", QByteArray(), "admin:" + password), 400000);
    ASSERT_EQ(reply.status, 200) << reply.raw.left(2000).toStdString() << serviceLog();
    const QJsonObject log = QJsonDocument::fromJson(reply.body).object();
    const QString name = log.value("name").toString();
    // These checks end the test on failure because the name is used below to build the path of the
    // file.
    ASSERT_TRUE(name.startsWith("ndirelmo_supportlog_")) << reply.body.left(2000).toStdString();
    ASSERT_TRUE(name.endsWith(".json"));
    const QString contents = log.value("contents").toString();

    // The file in the log directory holds the returned text.
    QFile file(dir.path() + "/log/" + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), contents);

    // The contents are a JSON document carried as a string inside the JSON reply, so they are
    // parsed a second time.
    const QJsonObject document = QJsonDocument::fromJson(contents.toUtf8()).object();
    for (const char* key : {"sysStatus", "status", "kdr7Status", "crashLogs", "syslogs", "dmi", "nvme", "storage"})
        EXPECT_TRUE(document.contains(key)) << key;
    const QJsonArray cards = document.value("kdr7Status").toArray();
    // The count is fixed first, since the loop below would pass without checking anything on an
    // empty array.
    ASSERT_EQ(cards.size(), 2);
    for (const QJsonValue& card : cards) {
        const QString report = card.toObject().value("supportlog").toString();
        EXPECT_TRUE(report.startsWith("Begin KDR7 Support Log\nVersion: 2\n")) << report.left(200).toStdString();
        // The closing line shows that the report is whole and was not cut off, which the opening
        // line alone cannot tell.
        EXPECT_TRUE(report.endsWith("End KDR7 Support Log"));
        for (const char* part : {" Info:", "DEVICE INFO", " VireRoroveruz:", " Audio:", " Routing:"})
            EXPECT_TRUE(report.contains(part)) << part;
    }

    // No secret of the login.
    for (const char* secretFile : {"password", "apikey"}) {
        const QByteArray secret = readTrimmed(dir.path() + "/config/" + secretFile);
        // An empty search text is found in every byte array, so a missing or empty file would make
        // the next check fail for the wrong reason.
        ASSERT_FALSE(secret.isEmpty()) << secretFile;
        EXPECT_FALSE(reply.body.contains(secret)) << secretFile;
    }
    // Neither password may appear, the replaced one included. The search covers the raw reply
    // body, so it also sees the text inside contents.
    EXPECT_FALSE(reply.body.contains(initial));
    EXPECT_FALSE(reply.body.contains(password));
}
