// The service program behind its login: start on simulated cards, the REST
// API over HTTP, a setting that reaches the engine and survives a restart,
// and the restart operation's orderly exit.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "httpclient.h"

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One run of ndirelmo in this test's folders.
class Service {
public:
    Service(const QString &configDir, const QString &ndiDir) : m_configDir(configDir), m_ndiDir(ndiDir) {}
    ~Service()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }

    bool start()
    {
        m_port = freePort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZUK_KDR7_SIMULATOR", "default");
        env.insert("ZUK_KDR7_SIMULATOR_LIBRARY", RELMO_KDR7_SIM_LIBRARY);
        env.insert("NDI_RUNTIME_DIR_V5", RELMO_NDI_RUNTIME_DIR);
        env.insert("NDI_STANDIN_DIR", m_ndiDir);
        env.insert("HOME", m_configDir);  // a development unit writes its NDI file there
        // One bank drives an engine; the others keep their model only.
        env.insert("ZUK_RELMO_MAX_ENGINE_BANKS", "1");
        env.insert("ZUK_RELMO_MAX_ENGINE_DEVICES", "1");
        env.insert("ZUK_DEBUG_SHM_NAME", "zuk-shm-debug-test-relmo-process");
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_output.clear();
        m_process.start(RELMO_PROGRAM, {"-p", QString::number(m_port), "-c", m_configDir, "-l", m_configDir + "/logs"});
        if (!m_process.waitForStarted(30000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!m_output.contains("webserver started at:")) {
            if (m_process.state() == QProcess::NotRunning || clock.elapsed() > 240000)
                return false;
            m_process.waitForReadyRead(200);
            m_output += m_process.readAll();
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
            m_output += m_process.readAll();
        }
        m_output += m_process.readAll();
        if (m_process.state() != QProcess::NotRunning || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }

    QByteArray output() { return m_output += m_process.readAll(); }
    quint16 port() const { return m_port; }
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
    QString m_configDir;
    QString m_ndiDir;
    QProcess m_process;
    QByteArray m_output;
    quint16 m_port = 0;
    QByteArray m_password;
};

class ServiceProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        service.reset(new Service(configDir.path(), ndiDir.path()));
    }
    HttpReply call(const QByteArray &method, const QByteArray &path, const QByteArray &body = QByteArray())
    {
        return sendRaw(service->port(), makeRequest(method, path, body, "admin:" + service->password()), 60000);
    }
    QTemporaryDir configDir;
    QTemporaryDir ndiDir;
    std::unique_ptr<Service> service;
};

QList<int> testPatternsOfChannel0(const QByteArray &output)
{
    QList<int> values;
    const QRegularExpression line(QStringLiteral("---> SetTestPattern=0 (\\d+)"));
    auto it = line.globalMatch(QString::fromUtf8(output));
    while (it.hasNext())
        values << it.next().captured(1).toInt();
    return values;
}

}  // namespace

TEST_F(ServiceProcess, LoginWithTheInitialPasswordAndEveryCollection)
{
    ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
    EXPECT_GE(service->password().size(), 16);
    EXPECT_FALSE(service->output().contains(service->password()));  // never in the log
    EXPECT_EQ(sendRaw(service->port(), makeRequest("GET", "/v2/settings"), 60000).status, 401);
    // The initial password opens nothing but the password change.
    EXPECT_EQ(call("GET", "/v2/settings").status, 403);
    ASSERT_TRUE(service->replaceInitialPassword());
    EXPECT_TRUE(service->initialPassword().isEmpty());
    for (const char *path : {"/v2/audio/peaks", "/v2/favorites", "/v2/net/devices", "/v2/settings", "/v2/sources",
                             "/v2/status", "/v2/status/tiles", "/v2/discovers", "/v2/video/devices", "/v2/buildInfo",
                             "/v2/debug", "/v2/system/config", "/v2/system/status", "/v2/timeConfig"}) {
        const HttpReply reply = call("GET", path);
        EXPECT_EQ(reply.status, 200) << path;
        EXPECT_FALSE(QJsonDocument::fromJson(reply.body).isNull()) << path;
    }
    EXPECT_EQ(call("GET", "/v2/video/deviceCount").body, "2");
    const QJsonArray devices = QJsonDocument::fromJson(call("GET", "/v2/video/devices").body).array();
    EXPECT_EQ(devices.size(), 2);
    EXPECT_EQ(call("GET", "/").header("Location"), "/index.html");
    EXPECT_EQ(call("GET", "/index.html").status, 200);
    EXPECT_TRUE(call("GET", "/api/openapi.yaml").body.contains("/video/device/{devIdx}/bank/{bankIdx}"));
    EXPECT_EQ(call("PUT", "/v2/system/config", "{\"refresh\": true}").status, 200);
    EXPECT_EQ(service->waitForExit(120000), 0);
}

TEST_F(ServiceProcess, TileSettingReachesTheEngineAndSurvivesARestart)
{
    ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
    ASSERT_TRUE(service->replaceInitialPassword());
    const QByteArray bank = "/v2/video/device/0/bank/0";
    const QJsonObject before = QJsonDocument::fromJson(call("GET", bank).body).object();
    const QString oldChoice = before["tiles"].toArray().at(0).toObject()["testPatternChoice"].toString();
    const QString newChoice = oldChoice == "TestPatternZonePlate" ? "TestPatternRamp" : "TestPatternZonePlate";
    // A setting of the bank's first tile, which its engine applies at once.
    EXPECT_EQ(call("PUT", bank + "/tile/0", "{\"testPatternChoice\": \"" + newChoice.toUtf8() + "\"}").status, 200);
    const QJsonObject after = QJsonDocument::fromJson(call("GET", bank).body).object();
    EXPECT_EQ(after["tiles"].toArray().at(0).toObject()["testPatternChoice"].toString(), newChoice);
    EXPECT_EQ(call("PUT", "/v2/system/config", "{\"refresh\": true}").status, 200);
    ASSERT_EQ(service->waitForExit(120000), 0);
    // The engine got the new pattern for channel 0 after the one it started with.
    const QList<int> patterns = testPatternsOfChannel0(service->output());
    ASSERT_GE(patterns.size(), 2) << service->output().right(3000).constData();
    EXPECT_NE(patterns.last(), patterns.first());
    // Saved, and read back by the next start.
    QFile saved(configDir.filePath("ndirelmo.json"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains(newChoice.toUtf8()));
    ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
    ASSERT_TRUE(service->replaceInitialPassword());
    const QJsonObject again = QJsonDocument::fromJson(call("GET", bank).body).object();
    EXPECT_EQ(again["tiles"].toArray().at(0).toObject()["testPatternChoice"].toString(), newChoice);
    EXPECT_EQ(call("PUT", "/v2/system/config", "{\"refresh\": true}").status, 200);
    EXPECT_EQ(service->waitForExit(120000), 0);
}

TEST_F(ServiceProcess, RefreshEndsInAnOrderlyExitWithTheConfigurationSaved)
{
    ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
    ASSERT_TRUE(service->replaceInitialPassword());
    EXPECT_EQ(call("PUT", "/v2/system/config", "{\"hostName\": \"unit-42\", \"refresh\": true}").status, 200);
    const QJsonObject status = QJsonDocument::fromJson(call("GET", "/v2/system/status").body).object();
    EXPECT_EQ(status["reconfiguringMsg"].toString(), "restarting the application");
    EXPECT_EQ(service->waitForExit(120000), 0);
    QFile saved(configDir.filePath("ndirelmo.json"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("unit-42"));
    // The engines were stopped on the way out.
    EXPECT_TRUE(service->output().contains("EngineSDIToNDI::Close")) << service->output().right(2000).constData();
}
