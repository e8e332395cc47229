// The service program behind its login: start on simulated cards, the REST
// API over HTTP, a setting that reaches the engine and survives a restart,
// the restart operation's orderly exit, acknowledged writes that survive
// SIGKILL, and a configuration folder on a full file system.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QVector>
#include <QTcpSocket>
#include <QFileInfo>
#include <QHostAddress>

#include <QJsonValue>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

#include "httpclient.h"
#include "zukrequire.h"
#include "smallfilesystem.h"
#include "servicelauncher.h"

namespace {

using servicelauncher::Service;

// Base of the tests below. gtest builds a new fixture for each test, so configuration, API key and
// passwords start fresh and nothing carries over. SetUp makes the Service but does not start it: a
// test first sets arguments or environment with setExtra(), or puts another Service in its place,
// and then calls start(). Members are destroyed in reverse order, so the service goes before the
// two folders whose paths it was given.
class ServiceProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the first Qt object that needs an application: the sockets and processes
        // used by the tests get their events through it.
        ensureCoreApplication();
        service.reset(new Service(configDir.path(), ndiDir.path()));
    }
    // Sends one request as admin and blocks until it is answered or 60 s have passed. Port and
    // password are asked of the service at the time of the call, so the same line works before and
    // after replaceInitialPassword() and after a restart. Where a test needs the connection open
    // while it does something else, it uses a socket of its own instead.
    HttpReply call(const QByteArray &method, const QByteArray &path, const QByteArray &body = QByteArray())
    {
        return sendRaw(service->port(), makeRequest(method, path, body, "admin:" + service->password()), 60000);
    }
    QTemporaryDir configDir;
    QTemporaryDir ndiDir;
    std::unique_ptr<Service> service;
};

// Picks the engine's test pattern numbers for channel 0 out of the log, in the order they were
// printed, so first() is the one from the start and last() the newest. From "---> SetTestPattern=0
// (2)", "---> SetTestPattern=1 (5)" and "---> SetTestPattern=0 (7)" it returns 2 and 7. The list
// is empty when the engine printed no such line, so check its size before taking first() or
// last().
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

// Walks through the stages of access in order: no login gives 401, the initial password gives 403,
// and after the password change the same path gives 200. The 401 and 403 checks must stay ahead of
// replaceInitialPassword(), as they describe the state before it.
TEST_F(ServiceProcess, LoginWithTheInitialPasswordAndEveryCollection)
{
    // ASSERT, not EXPECT: without a running service each later request would fail too and bury the
    // cause. The end of the service's output goes into the message.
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
        // A body that does not parse gives a null document, while an empty array or object does
        // not, so a collection without entries passes.
        EXPECT_FALSE(QJsonDocument::fromJson(reply.body).isNull()) << path;
    }
    // The count is a bare number, neither object nor array, so it is compared as text. It has to
    // agree with the length of the device list read next.
    EXPECT_EQ(call("GET", "/v2/video/deviceCount").body, "2");
    const QJsonArray devices = QJsonDocument::fromJson(call("GET", "/v2/video/devices").body).array();
    EXPECT_EQ(devices.size(), 2);
    EXPECT_EQ(call("GET", "/").header("Location"), "/index.html");
    EXPECT_EQ(call("GET", "/index.html").status, 200);
    // The braces are literal text: this is a path template as the API description spells it,
    // without the /v2 prefix that requests carry.
    EXPECT_TRUE(call("GET", "/api/openapi.yaml").body.contains("/video/device/{devIdx}/bank/{bankIdx}"));
    // Setting refresh makes the service end itself, and exit code 0 shows that it went through its
    // normal shutdown. Most tests here finish this way, so a failure on the way out is noticed in
    // them as well.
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
    // The new value must differ from the present one, or the engine check below would have no
    // change to see. A tile at TestPatternZonePlate is set to TestPatternRamp; a tile at anything
    // else is set to TestPatternZonePlate.
    const QString newChoice = oldChoice == "TestPatternZonePlate" ? "TestPatternRamp" : "TestPatternZonePlate";
    // A setting of the bank's first tile, which its engine applies at once.
    EXPECT_EQ(call("PUT", bank + "/tile/0", "{\"testPatternChoice\": \"" + newChoice.toUtf8() + "\"}").status, 200);
    const QJsonObject after = QJsonDocument::fromJson(call("GET", bank).body).object();
    EXPECT_EQ(after["tiles"].toArray().at(0).toObject()["testPatternChoice"].toString(), newChoice);
    EXPECT_EQ(call("PUT", "/v2/system/config", "{\"refresh\": true}").status, 200);
    // The log and the saved file are looked at once the process is gone, when it can neither print
    // nor write more.
    ASSERT_EQ(service->waitForExit(120000), 0);
    // The engine got the new pattern for channel 0 after the one it started with.
    const QList<int> patterns = testPatternsOfChannel0(service->output());
    // Two entries are the least that can show a change: one from the start and one from the PUT.
    // With a single entry first() and last() would be the same element, and on an empty list they
    // may not be called at all, hence the ASSERT.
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
    // The host name and the restart travel in one body, so the test also shows that a change
    // arriving together with refresh is still saved before the exit.
    EXPECT_EQ(call("PUT", "/v2/system/config", "{\"hostName\": \"unit-42\", \"refresh\": true}").status, 200);
    // This request is made after the restart was accepted, so the service has to go on answering
    // for a moment and say what it is doing. It must come before waitForExit(), after which nobody
    // is listening.
    const QJsonObject status = QJsonDocument::fromJson(call("GET", "/v2/system/status").body).object();
    EXPECT_EQ(status["reconfiguringMsg"].toString(), "restarting the application");
    // Wait first, then open the file: the checks below are about what the exit leaves behind.
    EXPECT_EQ(service->waitForExit(120000), 0);
    QFile saved(configDir.filePath("ndirelmo.json"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("unit-42"));
    // The engines were stopped on the way out.
    EXPECT_TRUE(service->output().contains("EngineSDIToNDI::Close")) << service->output().right(2000).constData();
}

namespace {

// One kind of acknowledged write and where its value reads back.
struct WriteKind {
    QByteArray path;
    // Builds the JSON body around the value. The value is inserted without escaping, so it must
    // not hold quotes or backslashes; the test's values consist of letters, digits and a dash.
    std::function<QByteArray(const QString &value)> body;
    QByteArray readPath;
    // The inverse of body: takes the parsed reply of readPath and must return exactly the value
    // that was put in. A missing member gives an empty string, which does not match.
    std::function<QString(const QJsonValue &reply)> read;
    // Set for a path that admin's login alone does not open: a write to it without the key is
    // answered 404.
    bool needsApiKey = false;
};

// The kinds go out at the same moment with the same value, so each must have a path of its own, or
// one write could overwrite another. Body and reader belong together: for the time configuration
// "r0-12345" is sent as "r0-12345.example.org", and the reader removes ".example.org" again. A new
// kind is added as one more row.
QList<WriteKind> writeKinds()
{
    // A local that the readers use after this function has returned, which is why they capture it
    // by copy with [=]. A capture by reference would dangle.
    const auto object = [](const QJsonValue &v) { return v.toObject(); };
    return {
        {"/v2/settings", [](const QString &v) { return "{\"systemLocation\": \"" + v.toUtf8() + "\"}"; },
         "/v2/settings", [=](const QJsonValue &r) { return object(r)["systemLocation"].toString(); }},
        {"/v2/video/device/1/bank/1/tile/2", [](const QString &v) { return "{\"ndiLabel\": \"" + v.toUtf8() + "\"}"; },
         "/v2/video/device/1/bank/1/tile/2", [=](const QJsonValue &r) { return object(r)["ndiLabel"].toString(); }},
        {"/v2/video/device/1/bank/0/tile/0",
         [](const QString &v) { return "{\"description\": \"" + v.toUtf8() + "\"}"; },
         "/v2/video/device/1/bank/0/tile/0", [=](const QJsonValue &r) { return object(r)["description"].toString(); }},
        {"/v2/favorites", [](const QString &v) { return "[{\"name\": \"" + v.toUtf8() + "\"}]"; }, "/v2/favorites",
         [](const QJsonValue &r) { return r.toArray().at(0).toObject()["name"].toString(); }},
        {"/v2/system/status", [](const QString &v) { return "{\"runningVersion\": \"" + v.toUtf8() + "\"}"; },
         "/v2/system/status", [=](const QJsonValue &r) { return object(r)["runningVersion"].toString(); }, true},
        {"/v2/system/config", [](const QString &v) { return "{\"hostName\": \"" + v.toUtf8() + "\"}"; },
         "/v2/system/config", [=](const QJsonValue &r) { return object(r)["hostName"].toString(); }},
        {"/v2/timeConfig", [](const QString &v) { return "{\"ntpAddress1\": \"" + v.toUtf8() + ".example.org\"}"; },
         "/v2/timeConfig", [=](const QJsonValue &r) { return object(r)["ntpAddress1"].toString().remove(".example.org"); }},
    };
}

// A file that cannot be opened gives the same empty result as an empty file. A caller that needs
// the content has to notice this itself, here through the status of the request that carries the
// key.
QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Wraps array or object replies in one type for the readers of WriteKind. A body that does not
// parse ends as an empty object, so the reader returns an empty string and the comparison fails,
// with no separate error path.
QJsonValue jsonOf(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

}  // namespace

// Each round sends one write of every kind at once, and the service is
// killed with SIGKILL as soon as the last is acknowledged; after the restart
// every acknowledged value is there. RELMO_DURABLE_ROUNDS sets the number of
// rounds (default 4; the acceptance run uses 50).
TEST_F(ServiceProcess, AcknowledgedWritesSurviveSigkill)
{
    const int rounds = qEnvironmentVariableIsSet("RELMO_DURABLE_ROUNDS") ? qEnvironmentVariableIntValue("RELMO_DURABLE_ROUNDS") : 4;
    const QList<WriteKind> kinds = writeKinds();
    ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
    ASSERT_TRUE(service->replaceInitialPassword());
    for (int round = 0; round < rounds; ++round) {
        // The round number keeps a value left from an earlier round from passing as this round's.
        // In round 2, at a clock reading that ends in 12345 ms, the value is "r2-12345".
        const QString value = QStringLiteral("r%1-%2").arg(round).arg(QDateTime::currentMSecsSinceEpoch() % 100000);
        // Sized before the threads start and not resized while they run: each thread writes only
        // its own element, and this thread reads them after the waits. That is why no lock is
        // needed.
        QVector<int> statuses(kinds.size(), 0);
        std::vector<std::unique_ptr<QThread>> clients;
        const quint16 port = service->port();
        const QByteArray auth = "admin:" + service->password();
        // A whole header line with its own line end. trimmed() takes off a newline at the end of
        // the key file, which would otherwise break the request head in two.
        const QByteArray key = "X-API-KEY: " + readFileBytes(configDir.filePath("apikey")).trimmed() + "\r\n";
        for (int k = 0; k < kinds.size(); ++k) {
            const QByteArray request =
                makeRequest("PUT", kinds[k].path, kinds[k].body(value), auth, kinds[k].needsApiKey ? key : QByteArray());
            // The request and the port are captured by copy, so the threads do not touch the
            // service object. statuses is captured by reference and has to outlive them, which the
            // waits below ensure.
            clients.emplace_back(QThread::create([&statuses, k, port, request] {
                statuses[k] = sendRaw(port, request, 60000).status;
            }));
            clients.back()->start();
        }
        // All threads are joined before the first ASSERT of the round. An ASSERT returns from the
        // test, and destroying a QThread that is still running aborts the program.
        for (auto &client : clients)
            client->wait();
        // Directly after the last answer, with the status checks put off until later, to leave the
        // service as little time as possible for a late save. SIGKILL cannot be caught, so nothing
        // can be saved on the way out either. What the process had already written to its files
        // outlives it, so this covers the death of the process, not a power cut.
        service->kill9();
        for (int k = 0; k < kinds.size(); ++k)
            ASSERT_EQ(statuses[k], 200) << kinds[k].path.constData() << " round " << round;
        // Starts on the same configuration folder, so the values read below can only come from
        // what was on disk at the kill.
        ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
        for (const WriteKind &kind : kinds) {
            const HttpReply reply = call("GET", kind.readPath);
            ASSERT_EQ(reply.status, 200) << kind.readPath.constData();
            EXPECT_EQ(kind.read(jsonOf(reply.body)), value) << kind.path.constData() << " round " << round;
        }
    }
    service->kill9();
}

// The configuration folder on a full file system: writes are answered 507
// with the reason, the system status shows a row, a warning names the file,
// the old file stays whole, and the stop with the change unsaved ends with
// code 1.
TEST_F(ServiceProcess, AFullFileSystemIsReportedAndTheStopFails)
{
    QTemporaryDir mountPoint;
    QTemporaryDir home;
    SmallFileSystem fs(mountPoint.path());
    // The service must see a file system that is really full, which takes a
    // mount of its own: root only (CI runs this as root). For other users the
    // same failure is made in process (ConfigTest.FailedWriteIsRetried,
    // Handlers.AFailedSaveIsReportedToTheWriterAndInTheSystemStatus).
    if (!fs.mounted())
        GTEST_SKIP() << "mounting the small tmpfs this test fills needs root (CI runs it as root); mount: "
                     << std::strerror(fs.error()) << (geteuid() == 0 ? "" : " (not root)");
    // Takes the place of the service made in SetUp, which was not started. Its configuration
    // folder is the small mount, while home lies outside it and does not use up the space the test
    // fills.
    service.reset(new Service(mountPoint.path(), ndiDir.path(), home.path()));
    ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
    ASSERT_TRUE(service->replaceInitialPassword());
    // Saved while there is room, so that a complete file exists before the file system fills up.
    ASSERT_EQ(call("PUT", "/v2/settings", "{\"systemLocation\": \"kept\"}").status, 200);

    fs.fill();
    HttpReply reply = call("PUT", "/v2/settings", "{\"systemLocation\": \"not saved\"}");
    EXPECT_EQ(reply.status, 507) << reply.raw.left(400).constData();
    EXPECT_TRUE(reply.body.contains("No space left on device")) << reply.body.constData();
    QJsonObject row = QJsonDocument::fromJson(call("GET", "/v2/system/status").body).object()["configSave"].toObject();
    EXPECT_EQ(row["state"].toString(), "StatusStateBad");
    EXPECT_TRUE(row["value"].toString().contains("No space left on device"));
    // Two blanks and quotes, the way QDebug prints a string after a text that ends in a blank: for
    // a mount at /tmp/x it reads problem writing:  "/tmp/x/ndirelmo.json". The log reaches the
    // test apart from the HTTP reply, so the text is waited for.
    const QByteArray warning = "problem writing:  \"" + mountPoint.filePath("ndirelmo.json").toUtf8() + "\"";
    EXPECT_TRUE(service->waitForOutput(warning)) << service->output().right(3000).constData();

    // Space again: the next write saves, and the row goes.
    fs.free();
    EXPECT_EQ(call("PUT", "/v2/settings", "{\"systemLocation\": \"saved again\"}").status, 200);
    EXPECT_FALSE(QJsonDocument::fromJson(call("GET", "/v2/system/status").body).object().contains("configSave"));

    // Full again, and stopped with a change not on disk.
    fs.fill();
    EXPECT_EQ(call("PUT", "/v2/settings", "{\"systemLocation\": \"lost\"}").status, 507);
    service->terminate();
    // Code 1 instead of the 0 of an orderly exit: whoever started the service can tell from it
    // that a change was lost.
    EXPECT_EQ(service->waitForExit(120000), 1);
    EXPECT_TRUE(service->output().contains("could not be saved at shutdown")) << service->output().right(3000).constData();
    QFile saved(mountPoint.filePath("ndirelmo.json"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file must still parse and hold the last value that was saved, not "lost". A file cut
    // short would give an empty document and thus an empty string here.
    const QJsonObject tree = QJsonDocument::fromJson(saved.readAll()).object()["v2"].toObject();
    EXPECT_EQ(tree["settings"].toObject()["systemLocation"].toString(), "saved again");
    // The service is a member of the fixture and would outlive fs and the folders of this test. It
    // is dropped here so that it is gone before they are.
    service.reset();
}

using servicelauncher::waitUntil;

// Nothing outside the web root and the html folder is served: absolute,
// doubled and encoded names, and links out of the -w folder, are 404.
TEST_F(ServiceProcess, FilesOutsideTheRootsAreNotServed)
{
    QTemporaryDir www;
    QFile index(www.filePath("index.html"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Known content: the request for /index.html at the end must return exactly this. It proves
    // that the -w folder is being served, so the 404s do not come from a server that serves
    // nothing.
    index.write("<html>work</html>");
    index.close();
    // A symbolic link holds just a path, so it can be made before the service has written its key
    // file.
    ASSERT_TRUE(QFile::link(configDir.filePath("apikey"), www.filePath("leak")));
    ASSERT_TRUE(QFile::link("/etc", www.filePath("etc")));
    // Command line arguments take effect at the start, so this has to precede start().
    service->setExtra({"-w", www.path()}, {});
    ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
    ASSERT_TRUE(service->replaceInitialPassword());
    QFile keyFile(configDir.filePath("apikey"));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const QByteArray key = keyFile.readAll().trimmed();
    // An empty key would be contained in every body, and the checks in the loop would say nothing
    // about a leak.
    ASSERT_FALSE(key.isEmpty());
    const QByteArray config = QFile::encodeName(configDir.path());
    // With a configuration folder /tmp/abc the two built names are "///tmp/abc/apikey" and
    // "/%2ftmp/abc/apikey". mid(1) drops the leading slash because the encoded %2f stands in for
    // it. %2e%2e is an encoded "..".
    for (const QByteArray &path : QList<QByteArray>{"//etc/passwd", "/%2fetc/shadow", "/%2fetc/passwd", "/files//etc/passwd",
                                                   "//tmp/", "//" + config + "/apikey", "/%2f" + config.mid(1) + "/apikey",
                                                   "/leak", "/etc/passwd", "/etc/", "/files/%2e%2e/%2e%2e/etc/passwd"}) {
        const HttpReply reply = call("GET", path);
        EXPECT_EQ(reply.status, 404) << path.constData();
        // Lines of a passwd file begin with a user name and a colon, so "root:" would show that
        // its content got out, whatever the status says.
        EXPECT_FALSE(reply.body.contains("root:")) << path.constData();
        EXPECT_FALSE(reply.body.contains(key)) << path.constData();
    }
    EXPECT_EQ(call("GET", "/index.html").body, "<html>work</html>");
    EXPECT_EQ(call("PUT", "/v2/system/config", "{\"refresh\": true}").status, 200);
    EXPECT_EQ(service->waitForExit(120000), 0);
}

// One host with 100 connections that send part of a head and then a byte
// now and then holds no more than its share: another host is served while
// they are held, and the head deadline ends them. Beyond its share a
// newcomer of that host closes the host's own oldest one, or is refused
// (503) when it comes before there is one to close; none is answered.
TEST_F(ServiceProcess, SlowClientsOfOneHostLockNobodyOut)
{
    ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
    ASSERT_TRUE(service->replaceInitialPassword());
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    // Full size from the start: the handlers keep a reference to the vector and write by index, so
    // it must not shrink or be replaced while the sockets live.
    std::vector<QByteArray> got(100);
    for (int i = 0; i < 100; ++i) {
        slow.emplace_back(new QTcpSocket);
        QTcpSocket *socket = slow.back().get();
        QObject::connect(socket, &QTcpSocket::readyRead, [socket, &got, i] { got[size_t(i)] += socket->readAll(); });
        slow.back()->bind(QHostAddress("127.0.0.2"));
        slow.back()->connectToHost("127.0.0.1", service->port());
    }
    // connectToHost() only begins a connection. A socket counts as settled once it has left the
    // lookup and connecting states, whether it is connected, was refused or is already closed
    // again; all of these are expected here.
    auto settled = [&] {
        for (const auto &socket : slow)
            if (socket->state() == QAbstractSocket::ConnectingState || socket->state() == QAbstractSocket::HostLookupState)
                return false;
        return true;
    };
    ASSERT_TRUE(waitUntil(settled, 60000));
    for (const auto &socket : slow)
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write("GET /v2/status HTTP/1.1\r\n");
    for (int round = 0; round < 3; ++round) {
        // A condition that stays false turns waitUntil into a pause of 300 ms. The X bytes add to
        // a header line without ending it, so the head stays incomplete through all three rounds.
        waitUntil([] { return false; }, 300);
        for (const auto &socket : slow)
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->write("X");
    }
    // Counts connections that are open and have received nothing. A socket that got a 503 but has
    // not yet seen its end is left out by the second condition.
    auto held = [&] {
        int count = 0;
        for (size_t i = 0; i < slow.size(); ++i)
            count += slow[i]->state() == QAbstractSocket::ConnectedState && got[i].isEmpty();
        return count;
    };
    const HttpReply served = call("GET", "/v2/status");
    // Counted right after the reply, before any check, because the number falls as deadlines pass.
    // With at most 16 held, at least 84 of the 100 must have been closed or refused by then.
    const int heldWhenServed = held();
    EXPECT_EQ(served.status, 200);
    EXPECT_GT(heldWhenServed, 0);  // served while the slow clients were still held
    EXPECT_LE(heldWhenServed, 16);
    // The rest were closed for their own host's newcomers or refused, and
    // the held ones end at their deadline: no head of them was ever whole.
    EXPECT_TRUE(waitUntil([&] { return held() == 0; }, 120000));
    for (const QByteArray &reply : got)
        EXPECT_TRUE(reply.isEmpty() || reply.startsWith("HTTP/1.0 503")) << reply.left(60).constData();
    EXPECT_EQ(call("PUT", "/v2/system/config", "{\"refresh\": true}").status, 200);
    EXPECT_EQ(service->waitForExit(120000), 0);
}

// While a support log is being built (its journal command made slow here),
// other requests are answered.
TEST_F(ServiceProcess, SupportLogLeavesOtherRequestsServed)
{
    QTemporaryDir bin;
    const QString started = bin.filePath("journal-started");
    QFile journal(bin.filePath("journalctl"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    // Stands in for the system's journalctl: it leaves a marker file when it starts, takes 3 s,
    // and prints a word that can be found again in the finished log.
    journal.write("#!/bin/sh\ntouch '" + QFile::encodeName(started) + "'\nsleep 3\necho journal\n");
    journal.close();
    // Without the execute right the search through PATH would pass over this file and find the
    // real command.
    journal.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    service->setExtra({}, {{"PATH", bin.path() + ":" + qEnvironmentVariable("PATH")}});
    ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
    ASSERT_TRUE(service->replaceInitialPassword());

    QTcpSocket log;
    QByteArray raw;
    QObject::connect(&log, &QTcpSocket::readyRead, [&] { raw += log.readAll(); });
    log.connectToHost("127.0.0.1", service->port());
    ASSERT_TRUE(log.waitForConnected(10000));
    // Sent on a socket of its own because call() would block until the log is complete, and the
    // point is to make other requests meanwhile.
    log.write(makeRequest("GET", "/v2/supportlog", {}, "admin:" + service->password()));
    // The marker shows that the journal command is running. Before that, quick answers to other
    // requests would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(started); }, 120000));
    for (int i = 0; i < 3; ++i) {
        const HttpReply status = call("GET", "/v2/status");
        EXPECT_EQ(status.status, 200);
        EXPECT_TRUE(raw.isEmpty()) << "the support log came first";
    }
    // The reply is HTTP/1.0, where the server's closing of the connection marks the end of the
    // body.
    EXPECT_TRUE(waitUntil([&] { return log.state() == QAbstractSocket::UnconnectedState; }, 120000));
    raw += log.readAll();
    EXPECT_TRUE(raw.startsWith("HTTP/1.0 200 OK")) << raw.left(200).constData();
    const QJsonObject reply = QJsonDocument::fromJson(raw.mid(raw.indexOf("\r\n\r\n") + 4)).object();
    EXPECT_TRUE(reply.value("name").toString().endsWith(".json"));
    EXPECT_TRUE(reply.value("contents").toString().contains("journal"));
    EXPECT_EQ(call("PUT", "/v2/system/config", "{\"refresh\": true}").status, 200);
    EXPECT_EQ(service->waitForExit(120000), 0);
}

// Refusals a client sees although it sends its body first, bodies of more
// than one length, the security headers and the private upload folder.
TEST_F(ServiceProcess, RefusalsHeadersAndUploadFolder)
{
    ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
    ASSERT_TRUE(service->replaceInitialPassword());
    const QByteArray auth = "admin:" + service->password();
    const QByteArray big = "{\"statsLogging\": \"" + QByteArray(12 * 1024 * 1024, 'x') + "\"}";
    // The body is 12 MiB (12582912 bytes) plus its JSON wrapping. Closing a TCP connection with
    // unread input can reset it and destroy a reply still on its way, so complete is checked as
    // well as the status.
    const HttpReply tooLarge = sendBodyFirst(service->port(), makeRequest("PUT", "/v2/debug", big, auth));
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_TRUE(tooLarge.complete);
    // Also the login's refusal that comes before the body has arrived.
    const HttpReply noLogin =
        sendBodyFirst(service->port(), makeRequest("PUT", "/v2/debug", QByteArray(900 * 1024, 'y')));
    EXPECT_EQ(noLogin.status, 401);
    EXPECT_TRUE(noLogin.complete);
    const QByteArray body = "{\"statsLogging\": true}";
    // Left open on purpose: no length and no blank line at the end, so that each request below
    // adds its own.
    const QByteArray head =
        "PUT /v2/debug HTTP/1.1\r\nContent-Type: application/json\r\nAuthorization: Basic " + auth.toBase64() + "\r\n";
    const QByteArray length = "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // The body is 22 bytes long. Refused are the same length sent twice, 22 together with 3, and
    // "+22" with a sign. The fourth request differs from them only in having one plain length and
    // gets 200, so the refusals are due to the length headers alone.
    EXPECT_EQ(sendRaw(service->port(), head + length + length + "\r\n" + body, 60000).status, 400);
    EXPECT_EQ(sendRaw(service->port(), head + length + "Content-Length: 3\r\n\r\n" + body, 60000).status, 400);
    EXPECT_EQ(sendRaw(service->port(), head + "Content-Length: +" + QByteArray::number(body.size()) + "\r\n\r\n" + body, 60000)
                  .status,
              400);
    EXPECT_EQ(sendRaw(service->port(), head + length + "\r\n" + body, 60000).status, 200);

    const HttpReply page = call("GET", "/index.html");
    const HttpReply api = call("GET", "/api/index.html");
    for (const HttpReply &reply : {page, api}) {
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.header("X-Frame-Options"), "DENY");
        EXPECT_EQ(reply.header("X-Content-Type-Options"), "nosniff");
        EXPECT_TRUE(reply.header("Content-Security-Policy").contains("frame-ancestors 'none'"));
        // The semicolon is part of the check: it must follow 'self' directly, so no further script
        // source can stand after it.
        EXPECT_TRUE(reply.header("Content-Security-Policy").contains("script-src 'self';"));
    }

    const QByteArray boundary = "----relmo";
    const QByteArray file = "package bytes";
    const QByteArray multipart = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"p.pkg\"\r\n"
                                 "Content-Type: application/octet-stream\r\n\r\n" + file + "\r\n--" + boundary + "--\r\n";
    const HttpReply upload = sendRaw(
        service->port(),
        makeRequest("POST", "/v2/upload", multipart, auth,
                    "Content-Type: multipart/form-data; boundary=" + boundary + "\r\nX-Requested-With: XMLHttpRequest\r\n"),
        60000);
    EXPECT_EQ(upload.status, 200) << upload.raw.left(300).constData();
    // The stored name is fixed: the client called its file p.pkg, and that name does not decide
    // where the bytes go.
    QFile stored(configDir.filePath("upload/upload.pkg"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), file);
    // Masks out the owner's rights and wants nothing left: a folder with mode 0700 passes, one
    // with 0750 does not.
    EXPECT_EQ(QFileInfo(configDir.filePath("upload")).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                                      | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    EXPECT_EQ(call("PUT", "/v2/system/config", "{\"refresh\": true}").status, 200);
    EXPECT_EQ(service->waitForExit(120000), 0);
}

// Every operation is called, for its usual answer and for the refusals a
// client can meet, and every answer is checked against the API description
// (status, content type, schema with formats, no member outside it).
TEST_F(ServiceProcess, EveryAnswerOfEveryOperationIsDescribed)
{
    const QString node = QStringLiteral(RELMO_NODE_EXECUTABLE);
    const QString checker = QStringLiteral(RELMO_CHECK_ANSWERS_DIR "/check-answers.js");
    // Checked before the service is started, so a machine without the tools finds out at once.
    // Whether that is a skip or a failure is up to MustNotSkip().
    const bool ready = QFileInfo(node).isExecutable() && QFileInfo::exists(QStringLiteral(RELMO_CHECK_ANSWERS_DIR "/node_modules/ajv"));
    if (!ready) {
        const char *what = "node with the packages of tests/relmo_rest/node (scripts/setup) is missing";
        if (zuktest::MustNotSkip())
            FAIL() << zuktest::FailText(what);
        GTEST_SKIP() << zuktest::SkipText(what);
    }
    QJsonArray answers;
    // Every reply of this test goes through here, which is what puts it before the checker. The
    // body is kept as base64 because it may be something other than JSON text. The check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    const auto record = [&answers](const QByteArray &method, const QByteArray &path, const HttpReply &reply) {
        EXPECT_TRUE(reply.complete) << method.constData() << " " << path.constData();
        answers.append(QJsonObject{{"method", QString::fromLatin1(method)},
                                   {"path", QString::fromUtf8(path)},
                                   {"status", reply.status},
                                   {"contentType", QString::fromLatin1(reply.header("Content-Type"))},
                                   {"body", QString::fromLatin1(reply.body.toBase64())}});
        return reply;
    };
    ASSERT_TRUE(service->start()) << service->output().right(2000).constData();
    // Takes the login as an argument, since the first two requests are made before the password
    // change and without a login. op below fixes the new login and returns just the status.
    const auto raw = [&](const QByteArray &method, const QByteArray &path, const QByteArray &body, const QByteArray &auth,
                         const QByteArray &extra = QByteArray()) {
        return record(method, path, sendRaw(service->port(), makeRequest(method, path, body, auth, extra), 60000));
    };
    // Before the initial password is replaced, and without a login.
    EXPECT_EQ(raw("GET", "/v2/settings", {}, "admin:" + service->password()).status, 403);
    EXPECT_EQ(raw("GET", "/v2/settings", {}, {}).status, 401);
    ASSERT_TRUE(service->replaceInitialPassword());
    const QByteArray auth = "admin:" + service->password();
    const QByteArray key = "X-API-KEY: " + readFileBytes(configDir.filePath("apikey")).trimmed() + "\r\n";
    const auto op = [&](const QByteArray &method, const QByteArray &path, const QByteArray &body = QByteArray(),
                        const QByteArray &extra = QByteArray()) { return raw(method, path, body, auth, extra).status; };
    // Every read.
    for (const char *path :
         {"/v2/audio/peaks", "/v2/favorites", "/v2/net/devices", "/v2/settings", "/v2/sources", "/v2/status",
          "/v2/status/tiles", "/v2/discovers", "/v2/video/devices", "/v2/buildInfo", "/v2/debug", "/v2/system/config",
          "/v2/system/status", "/v2/timeConfig", "/v2/video/deviceCount", "/v2/video/banksPerDevice",
          "/v2/video/tilesPerBank", "/v2/video/device/1", "/v2/video/device/1/banks", "/v2/video/device/1/bank/1",
          "/v2/video/device/1/bank/1/tiles", "/v2/video/device/1/bank/1/tile/3", "/v2/net/device/0/status",
          "/v2/net/device/0/config", "/v2/net/device/0/activeParams", "/v2/net/device/0/stagedParams",
          "/v2/supportlog"})
        EXPECT_EQ(op("GET", path), 200) << path;
    // Either answer is accepted, and whichever comes is recorded and checked against the
    // description like the others.
    const int archive = op("GET", "/v2/csvFiles");
    EXPECT_TRUE(archive == 200 || archive == 404) << archive;
    // Every write, taken.
    const QByteArray tile = "/v2/video/device/0/bank/1/tile/2";
    EXPECT_EQ(op("PUT", tile, R"({"ndiLabel": "CAM 2", "audioReferenceLevel": "AudioReferenceLevel6dB"})"), 200);
    EXPECT_EQ(op("PUT", "/v2/video/device/0/bank/1", R"({"ndiBufferLevel": "BankBufferLevelStandard"})"), 200);
    EXPECT_EQ(op("PUT", "/v2/video/device/0", R"({"genlockSource": "GenlockSourceFreerun"})"), 200);
    EXPECT_EQ(op("PUT", "/v2/settings", R"({"systemLocation": "rack 4"})"), 200);
    EXPECT_EQ(op("PUT", "/v2/favorites", R"([{"name": "CAM 1"}])"), 200);
    EXPECT_EQ(op("PUT", "/v2/discovers", R"([{"hostName": "unit-9", "port": 80}])", key), 200);
    EXPECT_EQ(op("PUT", "/v2/debug", R"({"statsLogging": false})"), 200);
    EXPECT_EQ(op("PUT", "/v2/timeConfig", R"({"ntpAddress1": "pool.example.org"})"), 200);
    EXPECT_EQ(op("PUT", "/v2/system/config", R"({"ssdpEnable": true})"), 200);
    EXPECT_EQ(op("PUT", "/v2/system/status", R"({"runningVersion": "1.0"})", key), 200);
    EXPECT_EQ(op("PUT", "/v2/system/password", R"({"currentPassword": ""})"), 200);
    EXPECT_EQ(op("PUT", "/v2/video/previews", R"([{"deviceIdx": 0, "bankIdx": 0, "tileIdx": 0}])"), 200);
    EXPECT_EQ(op("PUT", "/v2/net/device/0/stagedParams", R"({"dnsSearch": "example.org"})"), 200);
    EXPECT_EQ(op("PUT", "/v2/net/device/0/config", R"({"ipChangeCommit": 0})"), 200);
    EXPECT_EQ(op("PUT", "/v2/net/device/0/activeParams", R"({"dnsSearch": "example.org"})", key), 200);
    EXPECT_EQ(op("PUT", "/v2/net/device/0/status", R"({"linkErrors": 0})", key), 200);
    EXPECT_EQ(op("POST", "/v2/acceptEula", {}), 200);
    // The refusals of the bodies, the paths and the key.
    EXPECT_EQ(op("PUT", tile, R"({"description": "partial", "audioReferenceLevel": "AudioReferenceLevel99dB"})"), 400);
    EXPECT_EQ(op("PUT", tile, R"({"description": )"), 400);  // not JSON: the library's page
    EXPECT_EQ(op("PUT", "/v2/system/status", R"({"reconfiguringTimestamp": "not-a-date"})", key), 400);
    EXPECT_EQ(op("PUT", tile, "{}", "Content-Type: text/plain\r\n"), 415);
    // Two devices have the indices 0 and 1, so 2 is the first one past the end. Likewise tile 4
    // below, as a bank's tiles go up to 3.
    EXPECT_EQ(op("GET", "/v2/video/device/2"), 404);
    EXPECT_EQ(op("GET", "/v2/video/device/abc/bank/0"), 404);
    EXPECT_EQ(op("PUT", "/v2/video/device/0/bank/0/tile/4", "{}"), 404);
    EXPECT_EQ(op("GET", "/v2/net/device/99/status"), 404);
    EXPECT_EQ(op("PUT", "/v2/net/device/0/status", "{}"), 404);  // no API key
    EXPECT_EQ(op("PUT", "/v2/system/status", "{}"), 404);
    // The upload: only the part named file, multipart, with X-Requested-With.
    const QByteArray boundary = "----relmo";
    const auto multipart = [&](const QByteArray &part) {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + part + "\"; filename=\"p.pkg\"\r\n"
               "Content-Type: application/octet-stream\r\n\r\npackage\r\n--" + boundary + "--\r\n";
    };
    const QByteArray form = "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n";
    // Each of the three refusals leaves out one thing the upload needs: the part's name, then the
    // X-Requested-With header, then the multipart type. The last request has all three and gets
    // 200.
    EXPECT_EQ(op("POST", "/v2/upload", multipart("other"), form + "X-Requested-With: XMLHttpRequest\r\n"), 400);
    // Must stay ahead of the accepted upload, which creates this very file.
    EXPECT_FALSE(QFile::exists(configDir.filePath("upload/upload.pkg")));
    EXPECT_EQ(op("POST", "/v2/upload", multipart("file"), form), 403);
    EXPECT_EQ(op("POST", "/v2/upload", multipart("file"), "X-Requested-With: XMLHttpRequest\r\n"), 415);
    EXPECT_EQ(op("POST", "/v2/upload", multipart("file"), form + "X-Requested-With: XMLHttpRequest\r\n"), 200);
    // Last: the restart, for an orderly exit.
    EXPECT_EQ(op("PUT", "/v2/system/config", R"({"refresh": true})"), 200);
    EXPECT_EQ(service->waitForExit(120000), 0);

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QFile file(work.filePath("answers.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(answers).toJson());
    // Closed before the checker starts, so that the buffered end of the file is on disk when it
    // reads it.
    file.close();
    QProcess check;
    check.setWorkingDirectory(QStringLiteral(RELMO_CHECK_ANSWERS_DIR));
    // Error output joins normal output, so the failure messages below show whatever the checker
    // had to say.
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(node, {checker, QStringLiteral(RELMO_OPENAPI_YAML), file.fileName()});
    ASSERT_TRUE(check.waitForFinished(120000));
    const QByteArray out = check.readAll();
    EXPECT_EQ(check.exitCode(), 0) << out.constData();
    // Asked for besides the exit code, so that a checker that ends without reaching its summary
    // does not count as passed.
    EXPECT_TRUE(out.contains(" passed, 0 failed")) << out.constData();
}
