// The operation handlers on a configuration store: reads, merges, indexes out
// of range, the API-key operations, restart, password, previews, support log.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpSocket>

#include <atomic>
#include <memory>
#include <vector>
#include <cerrno>
#include <functional>
#include <system_error>

#include "OAIApiRouter.h"
#include "OAISchemaCheck.h"
#include "relmowebserverauth.h"
#include "relmowebserverauthbackoff.h"
#include "relmogzip.h"
#include "storefixture.h"

class Handlers : public StoreServerTest {
protected:
    void configure(RelmoWebServerApiHandler &h) override
    {
        h.setUploadPath(configDir.path() + "/upload.pkg");
        h.setStatsDirectory(configDir.path() + "/stats");
        h.setRestartRequest([this] { restarts++; });
        h.setRestartDelayMs(0);
    }
    QByteArray apiKey() const { return readFile(configDir.filePath("apikey")).trimmed(); }
    QJsonValue json(const HttpReply &reply)
    {
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    }

    // A test's clock may read the test's own locals; the server reads the
    // clock as it stops, after they are gone: the real clock by then.
    void TearDown() override
    {
        if (server)
            server->auth()->setClock({});
        StoreServerTest::TearDown();
    }

    std::atomic<int> restarts{0};
};

TEST_F(Handlers, ReadsAnswerTheStore)
{
    EXPECT_EQ(get("/v2/video/deviceCount").body, QByteArray::number(config->numVideoDevices()));
    EXPECT_EQ(get("/v2/video/banksPerDevice").body, QByteArray::number(config->numBanksPerDevice()));
    EXPECT_EQ(get("/v2/video/tilesPerBank").body, QByteArray::number(config->numTilesPerBank()));
    EXPECT_EQ(json(get("/v2/settings")).toObject(), config->settings().asJsonObject());
    EXPECT_EQ(json(get("/v2/video/device/0/bank/1/tile/2")).toObject(), config->tileAt(0, 1, 2).asJsonObject());
    EXPECT_EQ(json(get("/v2/net/device/1/stagedParams")).toObject(), config->netStagedParamsAt(1).asJsonObject());
    EXPECT_EQ(json(get("/v2/audio/peaks")).toArray().size(), 16);
    EXPECT_EQ(json(get("/v2/status/tiles")).toArray().size(), 16);
    EXPECT_EQ(json(get("/v2/video/devices")).toArray().size(), 2);
    // An index that addresses nothing is answered as missing, with its reason.
    const HttpReply missing = get("/v2/video/device/5");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.header("Content-Type"), "application/json");
    EXPECT_EQ(json(missing).toObject().value("message").toString(), "No video device 5: there are 2.");
}

// Every indexed operation, read or write, answers 404 with a JSON reason for
// an index past the end, negative, of letters or empty, and stores nothing.
TEST_F(Handlers, PathsThatNameNoEntryAre404)
{
    const QByteArray before = config->videoDevicesReply();
    const QList<OAINetDevice> netBefore = config->allNetDevices();
    ASSERT_GE(netBefore.size(), 1);
    const QByteArray netPast = QByteArray::number(netBefore.size());
    QSignalSpy tiles(config.get(), &RelmoConfig::tileChanged);
    QSignalSpy banks(config.get(), &RelmoConfig::bankChanged);
    QSignalSpy devices(config.get(), &RelmoConfig::videoDeviceChanged);
    const struct {
        const char *method;
        QByteArray path;
    } shapes[] = {
        {"GET", "/v2/video/device/{d}"},
        {"PUT", "/v2/video/device/{d}"},
        {"GET", "/v2/video/device/{d}/banks"},
        {"GET", "/v2/video/device/0/bank/{b}"},
        {"PUT", "/v2/video/device/0/bank/{b}"},
        {"GET", "/v2/video/device/{d}/bank/0"},
        {"GET", "/v2/video/device/0/bank/{b}/tiles"},
        {"GET", "/v2/video/device/{d}/bank/0/tiles"},
        {"GET", "/v2/video/device/0/bank/0/tile/{t}"},
        {"PUT", "/v2/video/device/0/bank/0/tile/{t}"},
        {"PUT", "/v2/video/device/0/bank/{b}/tile/0"},
        {"PUT", "/v2/video/device/{d}/bank/0/tile/0"},
        {"GET", "/v2/net/device/{n}/status"},
        {"GET", "/v2/net/device/{n}/config"},
        {"PUT", "/v2/net/device/{n}/config"},
        {"GET", "/v2/net/device/{n}/activeParams"},
        {"GET", "/v2/net/device/{n}/stagedParams"},
        {"PUT", "/v2/net/device/{n}/stagedParams"},
    };
    const QByteArray pastEnd[] = {"2", "2", "4", netPast};  // devices, banks, tiles, net devices
    const char *const marks[] = {"{d}", "{b}", "{t}", "{n}"};
    for (const auto &shape : shapes) {
        int which = 0;
        while (!shape.path.contains(marks[which]))
            ++which;
        for (const QByteArray &index : {pastEnd[which], QByteArray("99"), QByteArray("-1"), QByteArray("abc"),
                                        QByteArray("1x"), QByteArray("0x1"), QByteArray(" 1"), QByteArray("")}) {
            QByteArray path = shape.path;
            path.replace(marks[which], index.toPercentEncoding());
            const HttpReply reply = shape.method == QByteArray("GET") ? get(path) : put(path, "{\"ndiLabel\": \"X\"}");
            EXPECT_EQ(reply.status, 404) << shape.method << " " << path.constData();
            EXPECT_EQ(reply.header("Content-Type"), "application/json") << path.constData();
            EXPECT_FALSE(json(reply).toObject().value("message").toString().isEmpty()) << path.constData();
        }
    }
    EXPECT_EQ(config->videoDevicesReply(), before);
    EXPECT_EQ(config->allNetDevices().size(), netBefore.size());
    EXPECT_EQ(tiles.count() + banks.count() + devices.count(), 0);
    // The counts stay as they are, and the last entry of each list is found.
    EXPECT_EQ(get("/v2/video/deviceCount").body, "2");
    EXPECT_EQ(get("/v2/video/device/1/bank/1/tile/3").status, 200);
    EXPECT_EQ(get("/v2/video/device/01").status, 200);  // a leading zero is still decimal
    EXPECT_EQ(get("/v2/net/device/" + QByteArray::number(netBefore.size() - 1) + "/status").status, 200);
}

// A body is applied whole or not at all: every writing operation, given a
// valid member beside one it cannot take (an unknown enumeration text, a
// date-time that does not parse, a value of the wrong type), answers 400
// naming that member, stores nothing and signals nothing.
TEST_F(Handlers, BodiesWithOneMemberNotTakenChangeNothing)
{
    const QByteArray key = "X-API-KEY: " + apiKey() + "\r\n";
    const QByteArray tile = "/v2/video/device/0/bank/1/tile/2";
    const QByteArray bank = "/v2/video/device/1/bank/0";
    const QByteArray device = "/v2/video/device/1";
    const struct {
        QByteArray path;  // written with PUT, read back with GET ("" for none)
        QByteArray body;
        const char *refusal;
        QByteArray readPath;
    } cases[] = {
        {tile, R"({"description": "partial", "audioReferenceLevel": "AudioReferenceLevel99dB"})",
         "audioReferenceLevel: not one of AudioReferenceLevel0dB, AudioReferenceLevel6dB, AudioReferenceLevel10dB, "
         "AudioReferenceLevel20dB", tile},
        {tile, R"({"ndiLabel": "kept out", "testPatternChoice": "TestPatternNoise"})", "testPatternChoice: not one of ", tile},
        {tile, R"({"ndiLabel": "kept out", "fourkTransport": ""})", "fourkTransport: not one of ", tile},
        {tile, R"({"ndiLabel": "kept out", "sdiInTimecodeSource": " SdiInTimecodeSourceLTC"})", "sdiInTimecodeSource: not one of ", tile},
        {bank, R"({"ndiBufferLevel": "BankBufferLevelLowest", "mode": "BankMode8K"})", "mode: not one of BankModeChannel, ", bank},
        {bank, R"({"mode": "BankMode4K", "tiles": [{"ndiLabel": "x"}, {"videoEnabled": true, "ndiInTimecode": "Drop"}]})",
         "tiles[1].ndiInTimecode: not one of ", bank},
        {device, R"({"genlockSource": "GenlockSourceFreerun", "rateType": "SECAM"})", "rateType: not one of NTSC Integer, ", device},
        {device, R"({"rateType": "PAL", "direction": "DirectionSideways"})", "direction: not one of ", device},
        {device, R"({"rateType": "PAL", "banks": [{"mode": "BankModeChannel"}, {"tiles": [{}, {"ndiOutPixelFormat": "RGB"}]}]})",
         "banks[1].tiles[1].ndiOutPixelFormat: not one of ", device},
        {"/v2/settings", R"({"systemLocation": "kept out", "ndiSourceDiscoveryMode": "NdiSourceDiscoverySome"})",
         "ndiSourceDiscoveryMode: not one of ", "/v2/settings"},
        {"/v2/settings", R"({"systemLocation": "kept out", "ndiConfig": {"useDiscoveryServer": true, "receiveMode": "Carrier pigeon"}})",
         "ndiConfig.receiveMode: not one of ", "/v2/settings"},
        {"/v2/timeConfig", R"({"ntpAddress1": "kept.example.org", "mode": "Sundial"})", "mode: not one of Manual, Automatic",
         "/v2/timeConfig"},
        {"/v2/net/device/0/config", R"({"ipChangeCommit": 1, "ipConfig": "BOOTP"})", "ipConfig: not one of DHCP, Static",
         "/v2/net/device/0/config"},
        {"/v2/net/device/0/status", R"({"name": "kept out", "dhcpState": "Renewing"})", "dhcpState: not one of ",
         "/v2/net/device/0/status"},
        {"/v2/net/device/0/status", R"({"name": "kept out", "interfaceSetupState": "Broken"})", "interfaceSetupState: not one of ",
         "/v2/net/device/0/status"},
        {"/v2/system/status", R"({"runningVersion": "kept out", "reconfiguringTimestamp": "not-a-date"})",
         "reconfiguringTimestamp: not of the form its pattern gives", "/v2/system/status"},
        {"/v2/system/status", R"({"runningVersion": "kept out", "configSave": {"label": "x", "state": "StatusStateAwful"}})",
         "configSave.state: not one of ", "/v2/system/status"},
        // The operations without an enumeration or a date-time: a member of the wrong type.
        {"/v2/net/device/0/activeParams", R"({"address": "10.0.0.9", "dnsServer1": 5.5e300})", "dnsServer1: ",
         "/v2/net/device/0/activeParams"},
        {"/v2/net/device/0/stagedParams", R"({"address": "10.0.0.9", "gateway": ["x"]})", "gateway: not a string",
         "/v2/net/device/0/stagedParams"},
        {"/v2/system/config", R"({"hostName": "kept-out", "ssdpEnable": "yes"})", "ssdpEnable: not true or false", "/v2/system/config"},
        {"/v2/debug", R"({"statsLogging": "on"})", "statsLogging: not true or false", "/v2/debug"},
        {"/v2/favorites", R"([{"name": "kept out"}, {"name": {}}])", "[1].name: not a string", "/v2/favorites"},
        {"/v2/discovers", R"([{"hostName": "kept-out", "port": "80"}])", "[0].port: not a whole number", "/v2/discovers"},
        {"/v2/system/password", R"({"currentPassword": "x", "newPassword": 7})", "newPassword: not a string", ""},
        {"/v2/video/previews", R"([{"deviceIdx": 0}, {"tileIdx": "1"}])", "[1].tileIdx: not a whole number", ""},
        // A member sent as null is refused like any other not taken, in every kind of record.
        {tile, R"({"description": "x", "testPatternChoice": null})", "testPatternChoice: null where a value belongs", tile},
        {bank, R"({"mode": "BankMode4K", "ndiBufferLevel": null})", "ndiBufferLevel: null where a value belongs", bank},
        {device, R"({"rateType": "PAL", "genlockSource": null})", "genlockSource: null where a value belongs", device},
        {"/v2/settings", R"({"systemLocation": "kept out", "engineRefreshRate": null})",
         "engineRefreshRate: null where a value belongs", "/v2/settings"},
        {"/v2/settings", R"({"systemLocation": "kept out", "ndiConfig": {"discoveryServers": null}})",
         "ndiConfig.discoveryServers: null where a value belongs", "/v2/settings"},
        {"/v2/net/device/0/config", R"({"ipConfig": "Static", "ipChangeCommit": null})",
         "ipChangeCommit: null where a value belongs", "/v2/net/device/0/config"},
        {"/v2/net/device/0/status", R"({"name": "kept out", "linkErrors": null})", "linkErrors: null where a value belongs",
         "/v2/net/device/0/status"},
        {"/v2/system/status", R"({"runningVersion": "kept out", "updateMsg": null})", "updateMsg: null where a value belongs",
         "/v2/system/status"},
        {"/v2/system/config", R"({"hostName": "kept-out", "reboot": null})", "reboot: null where a value belongs",
         "/v2/system/config"},
        {"/v2/timeConfig", R"({"ntpAddress1": "kept.example.org", "timeZone": null})", "timeZone: null where a value belongs",
         "/v2/timeConfig"},
        {"/v2/debug", R"({"statsLogging": null})", "statsLogging: null where a value belongs", "/v2/debug"},
        {"/v2/favorites", R"([{"name": null}])", "[0].name: null where a value belongs", "/v2/favorites"},
        // A lone surrogate is no text.
        {tile, R"({"ndiLabel": "kept out", "description": "\ud800"})", "description: holds a lone surrogate", tile},
        {"/v2/settings", R"({"systemLocation": "x\udfff"})", "systemLocation: holds a lone surrogate", "/v2/settings"},
        // More update messages than are kept, and a fraction of a second that would not be kept.
        {"/v2/system/status", "{\"runningVersion\": \"kept out\", \"updateMsg\": [" + QByteArray("\"m\",").repeated(50) + "\"m\"]}",
         "updateMsg: more than 50 items", "/v2/system/status"},
        {"/v2/system/status", R"({"runningVersion": "kept out", "reconfiguringTimestamp": "2026-01-31T10:00:00.750Z"})",
         "reconfiguringTimestamp: not of the form its pattern gives", "/v2/system/status"},
    };
    QSignalSpy tiles(config.get(), &RelmoConfig::tileChanged);
    QSignalSpy banks(config.get(), &RelmoConfig::bankChanged);
    QSignalSpy devices(config.get(), &RelmoConfig::videoDeviceChanged);
    QSignalSpy settings(config.get(), &RelmoConfig::settingsChanged);
    QSignalSpy debug(config.get(), &RelmoConfig::debugChanged);
    QSignalSpy system(config.get(), &RelmoConfig::systemConfigChanged);
    for (const auto &c : cases) {
        const QByteArray before = c.readPath.isEmpty() ? QByteArray() : get(c.readPath).body;
        const HttpReply reply = put(c.path, c.body, key);
        EXPECT_EQ(reply.status, 400) << c.body.constData();
        EXPECT_EQ(reply.header("Content-Type"), "application/json") << c.body.constData();
        const QString message = json(reply).toObject().value("message").toString();
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.refusal))) << c.body.constData() << " -> " << message.toStdString();
        if (!c.readPath.isEmpty()) {
            EXPECT_EQ(get(c.readPath).body, before) << c.body.constData();
        }
    }
    EXPECT_EQ(tiles.count() + banks.count() + devices.count() + settings.count() + debug.count() + system.count(), 0);
    // The same bodies without the member that was not taken are applied.
    EXPECT_EQ(put(tile, R"({"description": "partial", "audioReferenceLevel": "audioreferencelevel6db"})").status, 200);
    EXPECT_EQ(config->tileAt(0, 1, 2).getDescription(), "partial");
    EXPECT_EQ(config->tileAt(0, 1, 2).getAudioReferenceLevel().asJson(), "AudioReferenceLevel6dB");
    EXPECT_EQ(put("/v2/system/status", R"({"reconfiguringTimestamp": "2026-01-31T12:00:00Z"})", key).status, 200);
    EXPECT_EQ(json(get("/v2/system/status")).toObject().value("reconfiguringTimestamp").toString(), "2026-01-31T12:00:00Z");
}

// A body without a member changes nothing, the debug record's as every other;
// a switch that is sent is stored.
TEST_F(Handlers, DebugWithoutItsSwitchChangesNothing)
{
    EXPECT_EQ(put("/v2/debug", R"({"statsLogging": true})").status, 200);
    EXPECT_TRUE(config->debug().isStatsLogging());
    EXPECT_EQ(put("/v2/debug", "{}").status, 200);
    EXPECT_TRUE(config->debug().isStatsLogging());
    EXPECT_EQ(json(get("/v2/debug")).toObject().value("statsLogging"), QJsonValue(true));
    EXPECT_EQ(put("/v2/debug", R"({"statsLogging": false})").status, 200);
    EXPECT_FALSE(config->debug().isStatsLogging());
    EXPECT_EQ(put("/v2/debug", "{}").status, 200);
    EXPECT_FALSE(config->debug().isStatsLogging());
}

// A list a client empties is answered as the empty list it sent, not as
// no member.
TEST_F(Handlers, AnEmptiedListIsAnsweredEmpty)
{
    const QByteArray key = "X-API-KEY: " + apiKey() + "\r\n";
    EXPECT_EQ(put("/v2/settings", R"({"ndiConfig": {"discoveryServers": ["a.example"]}})").status, 200);
    EXPECT_EQ(put("/v2/settings", R"({"ndiConfig": {"discoveryServers": []}})").status, 200);
    EXPECT_EQ(json(get("/v2/settings")).toObject().value("ndiConfig").toObject().value("discoveryServers"),
              QJsonValue(QJsonArray()));
    EXPECT_EQ(put("/v2/system/status", R"({"updateMsg": ["one"]})", key).status, 200);
    EXPECT_EQ(put("/v2/system/status", R"({"updateMsg": []})", key).status, 200);
    EXPECT_EQ(json(get("/v2/system/status")).toObject().value("updateMsg"), QJsonValue(QJsonArray()));
}

TEST_F(Handlers, WritesMergeAndSignal)
{
    QSignalSpy tiles(config.get(), &RelmoConfig::tileChanged);
    EXPECT_EQ(put("/v2/video/device/0/bank/1/tile/2", "{\"ndiLabel\": \"CAM 7\"}").status, 200);
    EXPECT_EQ(tiles.count(), 1);
    EXPECT_EQ(config->tileAt(0, 1, 2).getNdiLabel(), "CAM 7");
    // Past the last tile: 404, nothing stored, no signal.
    EXPECT_EQ(put("/v2/video/device/0/bank/1/tile/9", "{\"ndiLabel\": \"X\"}").status, 404);
    EXPECT_EQ(tiles.count(), 1);
    // A letter index names no entry: never entry 0.
    const QString label0 = config->tileAt(0, 0, 1).getNdiLabel();
    EXPECT_EQ(put("/v2/video/device/x/bank/0/tile/1", "{\"ndiLabel\": \"L\"}").status, 404);
    EXPECT_EQ(config->tileAt(0, 0, 1).getNdiLabel(), label0);
    // Debug merges as every record: a switch left out keeps its value.
    EXPECT_EQ(put("/v2/debug", "{\"statsLogging\": true}").status, 200);
    EXPECT_TRUE(config->debug().isStatsLogging());
    EXPECT_EQ(put("/v2/debug", "{}").status, 200);
    EXPECT_TRUE(config->debug().is_stats_logging_Set());
    EXPECT_TRUE(config->debug().isStatsLogging());
    // Favourites are open to a logged-in client and replaced whole.
    EXPECT_EQ(put("/v2/favorites", "[{}, {}]").status, 200);
    EXPECT_EQ(config->allFavorites().size(), 2);
    EXPECT_EQ(put("/v2/favorites", "[]").status, 200);
    EXPECT_EQ(config->allFavorites().size(), 0);
}

TEST_F(Handlers, LoggingDirIsNotSettable)
{
    const QString before = config->settings().getLoggingDir();
    EXPECT_EQ(put("/v2/settings", "{\"loggingDir\": \"/etc\", \"systemLocation\": \"rack 4\"}").status, 200);
    EXPECT_EQ(config->settings().getLoggingDir(), before);
    EXPECT_EQ(config->settings().getSystemLocation(), "rack 4");
}

TEST_F(Handlers, ApiKeyOperations)
{
    const QByteArray body = "{\"runningVersion\": \"9.9\"}";
    const HttpReply refused = put("/v2/system/status", body);
    EXPECT_EQ(refused.status, 404);
    EXPECT_EQ(refused.body, QByteArray("\"Not available for public modification\n\""));
    EXPECT_EQ(refused.body.size(), 40);
    EXPECT_NE(config->systemStatus().getRunningVersion(), "9.9");
    EXPECT_EQ(put("/v2/system/status", body, "X-API-KEY: wrong\r\n").status, 404);
    EXPECT_EQ(put("/v2/system/status", body, "X-API-KEY: " + apiKey() + "\r\n").status, 200);
    EXPECT_EQ(config->systemStatus().getRunningVersion(), "9.9");
    // The key alone, without a password, passes the login and the check.
    EXPECT_EQ(sendRaw(port, makeRequest("PUT", "/v2/discovers", "[{}]", {}, "x-api-key: " + apiKey() + "\r\n")).status, 200);
    EXPECT_EQ(config->allSystemDiscovers().size(), 1);
    for (const char *path : {"/v2/net/device/0/status", "/v2/net/device/0/activeParams"})
        EXPECT_EQ(put(path, "{}").status, 404) << path;
    // No GET returns the key or a hash.
    for (const char *path : {"/v2/settings", "/v2/system/config", "/v2/system/status", "/v2/status"}) {
        const HttpReply reply = get(path);
        EXPECT_FALSE(reply.body.contains(apiKey())) << path;
        EXPECT_FALSE(reply.body.contains(readFile(configDir.filePath("password")).trimmed())) << path;
    }
}

TEST_F(Handlers, RestartSavesAndRequestsTheOrderlyStop)
{
    EXPECT_EQ(put("/v2/system/config", "{\"hostName\": \"unit-7\"}").status, 200);
    EXPECT_EQ(restarts.load(), 0);
    EXPECT_TRUE(readFile(configDir.filePath("ndirelmo.json")).contains("unit-7"));  // saved before the reply
    EXPECT_EQ(put("/v2/system/config", "{\"refresh\": true}").status, 200);
    const OpenAPI::OAISystemStatus status = config->systemStatus();
    EXPECT_TRUE(status.isReconfiguring());
    EXPECT_EQ(status.getReconfiguringMsg(), "restarting the application");
    for (int i = 0; i < 2000 && restarts.load() == 0; ++i)
        QThread::msleep(5);
    EXPECT_EQ(restarts.load(), 1);
}

// A client that closes its connection while the save of a restart runs
// still gets the restart it asked for: the change is on disk, and a service
// left running would use settings other than the stored ones.
TEST_F(Handlers, ARestartHappensWhenItsClientClosesDuringTheSave)
{
    std::atomic<bool> saving{false};
    config->setFileWriter([&](const QString &path, const QByteArray &bytes, QString &step) {
        saving = true;
        QThread::msleep(300);
        return zuk::ConfigJson::writeFileDurably(path, bytes, step);
    });
    QTcpSocket client;
    client.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(makeRequest("PUT", "/v2/system/config", "{\"refresh\": true, \"hostName\": \"unit-9\"}", adminAuth()));
    ASSERT_TRUE(serveUntil([&] {
        client.waitForBytesWritten(5);
        return saving.load();
    }));
    client.abort();
    EXPECT_TRUE(serveUntil([&] { return restarts.load() > 0; }, 20000));
    EXPECT_EQ(restarts.load(), 1);
    EXPECT_TRUE(readFile(configDir.filePath("ndirelmo.json")).contains("unit-9"));
    config->setFileWriter(nullptr);
}

TEST_F(Handlers, PasswordChange)
{
    auto change = [&](const QByteArray &body) { return json(put("/v2/system/password", body)).toObject(); };
    QJsonObject reply = change("{\"newPassword\": \"abcdefghij\"}");
    EXPECT_EQ(reply.value("successful").toBool(true), false);
    EXPECT_EQ(reply.value("message").toString(), "Missing param, either current or new password missing.");
    reply = change("{\"currentPassword\": \"nope\", \"newPassword\": \"abcdefghij\"}");
    EXPECT_EQ(reply.value("message").toString(), "Incorrect password, please try again.");
    reply = change("{\"currentPassword\": \"" + password + "\", \"newPassword\": \"short\"}");
    EXPECT_FALSE(reply.value("successful").toBool(true));
    reply = change("{\"currentPassword\": \"" + password + "\", \"newPassword\": \"abcdefghij\"}");
    EXPECT_TRUE(reply.value("successful").toBool());
    EXPECT_EQ(reply.value("message").toString(), QStringLiteral("Password successfully updated. ") +
                                                   RelmoWebServerAuth::kPasswordChangeDevicesNote);
    EXPECT_FALSE(QFile::exists(configDir.filePath("initial-password")));
    EXPECT_EQ(get("/v2/settings").status, 401);
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/settings", {}, "admin:abcdefghij")).status, 200);
}

// The slow hashes of a password change run on the login worker: the event
// loop serves other requests meanwhile, and the reply comes once the new
// hash is stored.
TEST_F(Handlers, PasswordChangeWaitsForTheLoginWorkerNotTheEventLoop)
{
    QSemaphore entered;
    QSemaphore proceed;
    server->auth()->setWorkerGate([&] {
        entered.release();
        proceed.acquire();
    });
    const QByteArray key = "X-API-KEY: " + apiKey() + "\r\n";
    QTcpSocket client;
    client.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(makeRequest("PUT", "/v2/system/password",
                             "{\"currentPassword\": \"" + password + "\", \"newPassword\": \"a new password\"}",
                             QByteArray(), key));
    ASSERT_TRUE(serveUntil([&] { return entered.tryAcquire(); })) << "the password change never reached the worker";
    // The worker is busy with the change: the event loop still answers.
    const HttpReply other = sendRaw(port, makeRequest("GET", "/v2/buildInfo", {}, QByteArray(), key));
    EXPECT_EQ(other.status, 200);
    // A second change meanwhile is refused, not run against a stale hash.
    const HttpReply second = put("/v2/system/password", "{\"currentPassword\": \"" + password +
                                                             "\", \"newPassword\": \"another password\"}",
                                 key);
    EXPECT_EQ(second.status, 409);
    EXPECT_FALSE(json(second).toObject().value("successful").toBool(true));
    EXPECT_EQ(client.bytesAvailable(), 0) << "answered before the new hash was stored";
    EXPECT_TRUE(RelmoWebServerAuth::verifyHash(QString::fromUtf8(readFile(configDir.filePath("password")).trimmed()),
                                               QString::fromUtf8(password)));

    proceed.release(1000);
    const QByteArray raw = serveUntilClosed(client, 60000);
    server->auth()->setWorkerGate(nullptr);
    ASSERT_TRUE(raw.startsWith("HTTP/1.0 200 OK\r\n")) << raw.constData();
    const QJsonObject reply = QJsonDocument::fromJson(raw.mid(raw.indexOf("\r\n\r\n") + 4)).object();
    EXPECT_TRUE(reply.value("successful").toBool());
    EXPECT_EQ(reply.value("message").toString(), QStringLiteral("Password successfully updated. ") +
                                                   RelmoWebServerAuth::kPasswordChangeDevicesNote);
    EXPECT_TRUE(RelmoWebServerAuth::verifyHash(QString::fromUtf8(readFile(configDir.filePath("password")).trimmed()),
                                               "a new password"));
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/settings", {}, "admin:a new password")).status, 200);
}

TEST_F(Handlers, Previews)
{
    config->insertVideoPreview(0, 1, 2, "data:image/jpeg;base64, AAAA", "01:02:03:04");
    EXPECT_EQ(put("/v2/video/previews", "[]").body, "[\n]\n");
    const QJsonArray list =
        json(put("/v2/video/previews", "[{\"deviceIdx\": 0, \"bankIdx\": 1, \"tileIdx\": 2}, "
                                       "{\"deviceIdx\": 0, \"bankIdx\": 1, \"tileIdx\": 2}, {}]"))
            .toArray();
    // A tile asked for twice is answered once.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).toObject().value("data").toString(), "data:image/jpeg;base64, AAAA");
    EXPECT_EQ(list.at(0).toObject().value("timecode").toString(), "01:02:03:04");
    EXPECT_EQ(list.at(1).toObject().value("data").toString("unset"), "");
    // No more entries than the system has tiles.
    const int tiles = config->numVideoDevices() * config->numBanksPerDevice() * config->numTilesPerBank();
    ASSERT_GT(tiles, 0);
    QByteArray all = "[";
    for (int i = 0; i < tiles; ++i)
        all += QByteArray(i ? "," : "") + "{\"deviceIdx\": 0, \"bankIdx\": 1, \"tileIdx\": 2}";
    EXPECT_EQ(json(put("/v2/video/previews", all + "]")).toArray().size(), 1);
    const HttpReply tooMany = put("/v2/video/previews", all + ",{}]");
    EXPECT_EQ(tooMany.status, 400);
    EXPECT_TRUE(tooMany.body.contains("tile coordinates")) << tooMany.body.constData();
    // Asking marks the tiles asked for as watched, and only those.
    EXPECT_TRUE(config->previewWatched(config->absIndexForTile(0, 1, 2)));
    EXPECT_FALSE(config->previewWatched(config->absIndexForTile(0, 1, 3)));
    put("/v2/video/previews", "[{\"deviceIdx\": 0, \"bankIdx\": 0, \"tileIdx\": 9}]");
    EXPECT_FALSE(config->previewWatched(9)) << "a tile out of range names no other tile";
}

TEST_F(Handlers, SupportLogWithoutTheModelIsEmpty)
{
    const HttpReply reply = get("/v2/supportlog");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(json(reply).toObject(), QJsonObject());
}

// With a writer (the application model's in the service): the file name from
// the root name, the serial number reduced to file-name characters and the
// time; the log's text in the reply; nothing when it could not be written.
TEST_F(Handlers, SupportLogNamesTheFileAndReturnsTheText)
{
    QStringList paths;
    bool succeed = true;
    handler->setSupportLogWriter([&](const QString &path, QString &contents) {
        paths << path;
        contents = "{\"log\": 1}";
        return succeed;
    }, "ndirelmo_supportlog");
    const QString logDir = config->settings().getLoggingDir();
    const QRegularExpression stamp("^\\d{4}-\\d{2}-\\d{2}T\\d{2}-\\d{2}-\\d{2}\\.json$");

    QJsonObject reply = json(get("/v2/supportlog")).toObject();
    ASSERT_EQ(paths.size(), 1);
    QString name = reply.value("name").toString();
    EXPECT_EQ(paths.at(0), logDir + "/" + name);
    ASSERT_TRUE(name.startsWith("ndirelmo_supportlog_"));
    EXPECT_TRUE(stamp.match(name.mid(20)).hasMatch()) << name.toStdString();
    EXPECT_EQ(reply.value("contents").toString(), "{\"log\": 1}");

    ASSERT_TRUE(config->insert("status/systemSerialNumber", QStringLiteral("1A/../2B c")));
    reply = json(get("/v2/supportlog")).toObject();
    name = reply.value("name").toString();
    ASSERT_TRUE(name.startsWith("ndirelmo_supportlog_1A2Bc_")) << name.toStdString();
    EXPECT_TRUE(stamp.match(name.mid(26)).hasMatch()) << name.toStdString();
    EXPECT_EQ(paths.at(1), logDir + "/" + name);

    succeed = false;
    const HttpReply failed = get("/v2/supportlog");
    EXPECT_EQ(failed.status, 200);
    EXPECT_EQ(json(failed).toObject(), QJsonObject());
}

TEST_F(Handlers, AcceptEula)
{
    EXPECT_EQ(sendRaw(port, makeRequest("POST", "/v2/acceptEula", QByteArray(), adminAuth())).status, 200);
    EXPECT_TRUE(QFile::exists(eulaPath(config.get())));
    EXPECT_TRUE(config->status().isEulaAccepted());
}

// A marker that cannot be made is reported, not acknowledged.
TEST_F(Handlers, AcceptEulaThatCannotBeRecordedIs500)
{
    ASSERT_TRUE(QDir().mkpath(eulaPath(config.get()) + "/in-the-way"));
    const HttpReply reply = sendRaw(port, makeRequest("POST", "/v2/acceptEula", QByteArray(), adminAuth()));
    EXPECT_EQ(reply.status, 500);
    EXPECT_TRUE(reply.body.contains("could not be recorded")) << reply.body.constData();
    EXPECT_FALSE(config->status().isEulaAccepted());
}

// Every GET of the API description answers, on a store with its defaults, a
// reply that fits the schema the description gives it (the route table and
// the description are checked to agree by the openapi routes test).
TEST_F(Handlers, EveryDescribedGetFitsItsSchema)
{
    // One statistics file, so that the archive has something to send.
    ASSERT_TRUE(QDir().mkpath(configDir.path() + "/stats"));
    QFile csv(configDir.path() + "/stats/D1_B0_C0_1.csv");
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("Video, SYS, 1, TC, 2, TS, 3,\n");
    csv.close();
    int checked = 0;
    for (const OpenAPI::OAIApiOperation *op : OpenAPI::apiOperations()) {
        if (QByteArray(op->method) != "GET")
            continue;
        QString path = QString::fromLatin1(op->path);
        path.replace("{devIdx}", "0").replace("{bankIdx}", "1").replace("{tileIdx}", "2");
        const HttpReply reply = get(path.toUtf8());
        const QByteArray kind = op->reply;
        ASSERT_EQ(reply.status, 200) << op->operationId;
        ++checked;
        if (kind == "count") {
            EXPECT_EQ(reply.header("Content-Type"), "text/plain") << op->operationId;
            bool ok = false;
            reply.body.toInt(&ok);
            EXPECT_TRUE(ok) << op->operationId;
        } else if (kind == "file") {
            EXPECT_EQ(reply.header("Content-Type"), "application/octet-stream") << op->operationId;
        } else {
            EXPECT_EQ(reply.header("Content-Type"), "application/json") << op->operationId;
            const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
            const QString schema = QString::fromLatin1(kind).section(':', 1);
            QString where;
            if (kind.startsWith("list:")) {
                ASSERT_TRUE(doc.isArray()) << op->operationId;
                for (const QJsonValue &item : doc.array())
                    EXPECT_TRUE(OpenAPI::jsonFitsSchema(schema, item, &where)) << op->operationId << ' ' << where.toStdString();
            } else {
                ASSERT_TRUE(doc.isObject()) << op->operationId;
                EXPECT_TRUE(OpenAPI::jsonFitsSchema(schema, doc.object(), &where)) << op->operationId << ' ' << where.toStdString();
            }
        }
    }
    EXPECT_EQ(checked, 28);  // every GET
}

// Every JSON read whose answer is over 1 KiB comes gzip-encoded when the
// request takes gzip, and decompresses to the JSON a plain request gets;
// the two most polled replies, kept serialised by the store, too.
TEST_F(Handlers, EveryJsonReplyOverOneKibIsCompressedWhenAsked)
{
    // The status as the status task keeps it: its rows carry their history.
    ASSERT_TRUE(config->updateStatus([](OAIStatus &status) {
        OAIStatusInfo cpu;
        cpu.setLabel(QStringLiteral("CPU usage system"));
        cpu.setValue(QStringLiteral("12 %"));
        QList<double> history;
        for (int i = 0; i < 120; ++i)
            history.append(10 + (i * 7) % 13 + i / 100.0);
        cpu.setGraphHistory(history);
        status.setCpuUsageSystem(cpu);
    }));
    // Each of these answers more than 1 KiB here, as on a unit.
    const QSet<QByteArray> large = {"getAllStatus", "getAllVideoDevices", "getVideoDeviceAtIndex",
                                    "getAllBanksForGivenVideoDeviceIndex", "getBankForGivenVideoDeviceIndex",
                                    "getAllTilesForGivenVideoDeviceAndBankIndex", "getAllStatusOfTiles",
                                    "getAllAudioPeaks", "getAllNetDevices"};
    QSet<QByteArray> seenLarge;
    for (const OpenAPI::OAIApiOperation *op : OpenAPI::apiOperations()) {
        const QByteArray kind = op->reply;
        if (QByteArray(op->method) != "GET" || !(kind.startsWith("rec:") || kind.startsWith("list:")))
            continue;
        QString path = QString::fromLatin1(op->path);
        path.replace("{devIdx}", "0").replace("{bankIdx}", "1").replace("{tileIdx}", "2");
        const HttpReply plain = get(path.toUtf8());
        ASSERT_EQ(plain.status, 200) << op->operationId;
        EXPECT_EQ(plain.header("Content-Encoding"), "") << op->operationId << ": not asked for";
        const HttpReply gz = get(path.toUtf8(), "Accept-Encoding: gzip, deflate\r\n");
        ASSERT_EQ(gz.status, 200) << op->operationId;
        EXPECT_EQ(gz.header("Content-Type"), "application/json") << op->operationId;
        EXPECT_EQ(gz.header("Content-Length").toInt(), gz.body.size()) << op->operationId;
        if (plain.body.size() < 1024) {
            EXPECT_EQ(gz.header("Content-Encoding"), "") << op->operationId << ": too small to pay";
            continue;
        }
        seenLarge.insert(op->operationId);
        EXPECT_EQ(plain.header("Vary"), "Accept-Encoding") << op->operationId;
        EXPECT_EQ(gz.header("Vary"), "Accept-Encoding") << op->operationId;
        EXPECT_EQ(gz.header("Content-Encoding"), "gzip") << op->operationId << " (" << plain.body.size() << " bytes)";
        EXPECT_LT(gz.body.size(), plain.body.size()) << op->operationId;
        EXPECT_EQ(RelmoGzip::decompress(gz.body), plain.body) << op->operationId;
    }
    for (const QByteArray &id : large)
        EXPECT_TRUE(seenLarge.contains(id)) << id.constData() << " answered less than 1 KiB";
}

// Every write that changes the stored configuration is in the file when it
// is answered, not a timer tick later.
TEST_F(Handlers, WritesAreOnDiskWhenAnswered)
{
    const auto saved = [this] {
        return QJsonDocument::fromJson(readFile(configDir.filePath("ndirelmo.json"))).object().value("v2").toObject();
    };
    const QByteArray key = "x-api-key: " + apiKey() + "\r\n";
    const struct {
        const char *path;
        const char *body;
        QByteArray extra;
        std::function<bool(const QJsonObject &)> check;
    } cases[] = {
        {"/v2/settings", "{\"systemLocation\": \"rack 9\"}", {},
         [](const QJsonObject &t) { return t["settings"].toObject()["systemLocation"] == "rack 9"; }},
        {"/v2/video/device/1/bank/0/tile/3", "{\"ndiLabel\": \"CAM 11\"}", {},
         [](const QJsonObject &t) {
             return t["video"].toObject()["devices"].toArray()[1].toObject()["banks"].toArray()[0].toObject()["tiles"]
                        .toArray()[3].toObject()["ndiLabel"] == "CAM 11";
         }},
        {"/v2/video/device/0/bank/1", "{\"ndiBufferLevel\": \"BankBufferLevelHigher\"}", {},
         [](const QJsonObject &t) {
             return t["video"].toObject()["devices"].toArray()[0].toObject()["banks"].toArray()[1].toObject()
                        ["ndiBufferLevel"] == "BankBufferLevelHigher";
         }},
        {"/v2/debug", "{\"statsLogging\": true}", {},
         [](const QJsonObject &t) { return t["debug"].toObject()["statsLogging"] == true; }},
        {"/v2/favorites", "[{\"name\": \"FAV A\"}]", {},
         [](const QJsonObject &t) { return t["favorites"].toArray()[0].toObject()["name"] == "FAV A"; }},
        {"/v2/timeConfig", "{\"ntpAddress1\": \"ntp.example.org\"}", {},
         [](const QJsonObject &t) { return t["timeConfig"].toObject()["ntpAddress1"] == "ntp.example.org"; }},
        {"/v2/net/device/1/stagedParams", "{\"address\": \"10.1.2.3\"}", {},
         [](const QJsonObject &t) {
             return t["net"].toObject()["devices"].toArray()[1].toObject()["stagedParams"].toObject()["address"]
                    == "10.1.2.3";
         }},
        {"/v2/system/status", "{\"runningVersion\": \"9.9.9\"}", key,
         [](const QJsonObject &t) { return t["system"].toObject()["status"].toObject()["runningVersion"] == "9.9.9"; }},
    };
    for (const auto &c : cases) {
        const HttpReply reply = put(c.path, c.body, c.extra);
        EXPECT_EQ(reply.status, 200) << c.path << reply.raw.left(300).constData();
        EXPECT_TRUE(c.check(saved())) << c.path;
    }
}

// The time configuration names the zone the host runs beside the stored
// one; it is never stored, and a client cannot set it.
TEST_F(Handlers, TimeConfigNamesTheHostZoneWithoutStoringIt)
{
    const QJsonObject first = json(get("/v2/timeConfig")).toObject();
    EXPECT_EQ(first["hostTimeZone"].toString(), config->hostTimeZone());
    EXPECT_FALSE(config->hostTimeZone().isEmpty());
    EXPECT_EQ(first["timeZone"], config->timeConfig().asJsonObject()["timeZone"]);
    EXPECT_EQ(put("/v2/timeConfig", "{\"hostTimeZone\": \"Mars/Olympus\", \"ntpAddress1\": \"ntp.example.org\"}").status, 200);
    EXPECT_FALSE(readFile(configDir.filePath("ndirelmo.json")).contains("hostTimeZone"));
    EXPECT_FALSE(config->timeConfig().is_host_time_zone_Set());
    EXPECT_EQ(json(get("/v2/timeConfig")).toObject()["hostTimeZone"].toString(), config->hostTimeZone());
}

// A save that fails answers its write 507 (no space) or 500 with the reason,
// shows a status row until a save works again, and keeps the old file.
TEST_F(Handlers, AFailedSaveIsReportedToTheWriterAndInTheSystemStatus)
{
    ASSERT_EQ(put("/v2/settings", "{\"systemLocation\": \"before\"}").status, 200);
    const QByteArray before = readFile(configDir.filePath("ndirelmo.json"));
    const struct {
        int error;
        int status;
        const char *reason;
    } cases[] = {{ENOSPC, 507, "No space left on device"}, {EIO, 500, "Input/output error"}};
    for (const auto &c : cases) {
        config->setFileWriter([&](const QString &, const QByteArray &, QString &step) {
            step = "write";
            return c.error;
        });
        const HttpReply reply = put("/v2/settings", "{\"systemLocation\": \"after\"}");
        EXPECT_EQ(reply.status, c.status);
        EXPECT_TRUE(reply.body.contains(c.reason)) << reply.body.constData();
        EXPECT_EQ(readFile(configDir.filePath("ndirelmo.json")), before);
        const QJsonObject row = json(get("/v2/system/status")).toObject()["configSave"].toObject();
        EXPECT_EQ(row["state"], "StatusStateBad");
        EXPECT_TRUE(row["value"].toString().contains(c.reason)) << row["value"].toString().toStdString();
        // The stored record never holds the row.
        EXPECT_FALSE(readFile(configDir.filePath("ndirelmo.json")).contains("configSave"));
    }
    config->setFileWriter(nullptr);
    EXPECT_EQ(put("/v2/settings", "{\"systemLocation\": \"again\"}").status, 200);
    EXPECT_TRUE(readFile(configDir.filePath("ndirelmo.json")).contains("again"));
    EXPECT_FALSE(json(get("/v2/system/status")).toObject().contains("configSave"));
}

// A failed save answers the system configuration 507/500 and arms no
// restart: a restart would lose the change that is not on disk.
TEST_F(Handlers, AFailedSaveOfARestartAnswersAndDoesNotRestart)
{
    const struct {
        int error;
        int status;
    } cases[] = {{ENOSPC, 507}, {EIO, 500}};
    for (const auto &c : cases) {
        config->setFileWriter([&](const QString &, const QByteArray &, QString &step) {
            step = "write";
            return c.error;
        });
        const HttpReply reply = put("/v2/system/config", "{\"refresh\": true, \"hostName\": \"unit-8\"}");
        EXPECT_EQ(reply.status, c.status);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(restarts.load(), 0);
        EXPECT_FALSE(config->systemStatus().isReconfiguring());
    }
    config->setFileWriter(nullptr);
}

// A new password that cannot be stored: 507 (no space) or 500 with the
// reason in the usual SystemPasswordResponse; the old password stays in
// force and the file is unchanged.
TEST_F(Handlers, APasswordThatCannotBeStoredAnswers507Or500)
{
    const QByteArray before = readFile(configDir.filePath("password"));
    const struct {
        int error;
        int status;
    } cases[] = {{ENOSPC, 507}, {EIO, 500}};
    for (const auto &c : cases) {
        server->auth()->setPasswordFileWriter([&](const QString &dir, const QByteArray &, QString *why, QString *step) {
            *step = "write";
            *why = dir + "/password: " + QString::fromStdString(std::generic_category().message(c.error)) + " (write)";
            return c.error;
        });
        const HttpReply reply =
            put("/v2/system/password", "{\"currentPassword\": \"" + password + "\", \"newPassword\": \"abcdefghij\"}");
        EXPECT_EQ(reply.status, c.status);
        const QJsonObject body = json(reply).toObject();
        EXPECT_FALSE(body.value("successful").toBool(true));
        const QString message = body.value("message").toString();
        EXPECT_TRUE(message.startsWith("Error while writing new password to file, this is bad: ")) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromStdString(std::generic_category().message(c.error))))
            << message.toStdString();
        EXPECT_EQ(readFile(configDir.filePath("password")), before);
    }
    server->auth()->setPasswordFileWriter(nullptr);
    EXPECT_EQ(put("/v2/system/password", "{\"currentPassword\": \"" + password + "\", \"newPassword\": \"abcdefghij\"}")
                  .status,
              200);
}

namespace {
// Collects the messages of the login's logging category.
struct LoginWarnings {
    static QStringList &texts()
    {
        static QStringList list;
        return list;
    }
    static void handler(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        if (context.category && QByteArray(context.category) == "relmo.login")
            texts().append(text);
    }
    LoginWarnings() : previous(qInstallMessageHandler(&LoginWarnings::handler)) { texts().clear(); }
    ~LoginWarnings() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};
}  // namespace

// The browser that changes the password gets a new device in the change's
// reply (a copy of its earlier cookie cannot spend it), and a cookie proves
// a device, not a password, so every other device stays one too. For the
// replaced password's minute its windows and a stale script still polling
// with the old password are told it changed and count for nothing, and
// with a guesser locking that address out, the browser goes on.
TEST_F(Handlers, TheChangingBrowserOutlivesItsStaleWindows)
{
    qint64 now = 1000000;
    server->auth()->setClock([&now] { return now; });
    const auto cookieOf = [](const HttpReply &reply) {
        const QByteArray line = reply.header("Set-Cookie");
        return line.left(line.indexOf(';'));
    };
    const QByteArray old = adminAuth();
    const HttpReply first = get("/v2/settings");
    ASSERT_EQ(first.status, 200);
    const QByteArray before = cookieOf(first);
    ASSERT_TRUE(before.startsWith("relmo-device="));
    const HttpReply changed =
        put("/v2/system/password", "{\"currentPassword\": \"" + password + "\", \"newPassword\": \"abcdefghij\"}",
            "Cookie: " + before + "\r\n");
    ASSERT_EQ(changed.status, 200) << changed.body.constData();
    const QByteArray after = cookieOf(changed);
    ASSERT_TRUE(after.startsWith("relmo-device=")) << changed.header("Set-Cookie").constData();
    // A new device: its id (the cookie's first bytes) is another.
    EXPECT_NE(QByteArray::fromBase64(after.mid(13), QByteArray::Base64UrlEncoding).left(16),
              QByteArray::fromBase64(before.mid(13), QByteArray::Base64UrlEncoding).left(16));
    const auto poll = [&](const QByteArray &credentials, const QByteArray &cookie) {
        return sendRaw(port, makeRequest("GET", "/v2/settings", {}, credentials,
                                         cookie.isEmpty() ? QByteArray() : "Cookie: " + cookie + "\r\n"));
    };
    // A stale script of the address (no cookie) is told the password
    // changed and counts for nothing; a guesser beside it locks the
    // address out.
    const QByteArray client = RelmoLoginBackoff::clientKey(QHostAddress::LocalHost);
    const int failuresBefore = server->auth()->backoff().failures(client);
    for (int i = 0; i < 12; ++i) {
        const HttpReply stale = poll(old, {});
        EXPECT_EQ(QJsonDocument::fromJson(stale.body).object().value("message").toString(),
                  QString::fromLatin1(RelmoWebServerAuth::kPasswordChangedMessage))
            << i;
    }
    EXPECT_EQ(server->auth()->backoff().failures(client), failuresBefore);
    for (int i = 0; i < 12; ++i)
        poll("admin:guess-" + QByteArray::number(i), {});
    EXPECT_GT(server->auth()->backoff().lockedForMs(client, now), 0);
    for (int i = 0; i < 12; ++i) {
        const HttpReply stale = poll(old, after);
        EXPECT_EQ(stale.status, 401) << i;
        EXPECT_EQ(QJsonDocument::fromJson(stale.body).object().value("message").toString(),
                  QString::fromLatin1(RelmoWebServerAuth::kPasswordChangedMessage));
    }
    EXPECT_EQ(server->auth()->deviceFailures(after.mid(13)), 0);
    EXPECT_EQ(poll("admin:abcdefghij", after).status, 200);
    // The cookie given before the change is still a device: with the new
    // password it is let in past the address's lock-out.
    EXPECT_EQ(poll("admin:abcdefghij", before).status, 200);
    // Past the replaced password's minute the old password is a wrong
    // candidate of the cookie like any other (else the answer tells it apart).
    now += 10 * RelmoWebServerAuth::kReplacedPasswordLifetimeMs;
    const HttpReply stale = poll(old, after);
    EXPECT_EQ(stale.status, 401);
    EXPECT_NE(QJsonDocument::fromJson(stale.body).object().value("message").toString(),
              QString::fromLatin1(RelmoWebServerAuth::kPasswordChangedMessage));
    EXPECT_EQ(server->auth()->deviceFailures(after.mid(13)), 1);
    EXPECT_EQ(poll("admin:abcdefghij", after).status, 200);
}

// A password change while the account's budget is spent (the operator's
// first move under a guessing attack): every browser that signed in
// before is still a device, and gets in with the new password; a device
// never seen is refused by the budget. The old password with another
// browser's cookie, past its minute, is a wrong candidate of that cookie.
TEST_F(Handlers, APasswordChangeUnderASpentBudgetKeepsTheOtherBrowsers)
{
    qint64 now = 1000000;
    RelmoWebServerAuth *auth = server->auth();
    auth->setClock([&now] { return now; });
    const auto cookieOf = [](const HttpReply &reply) {
        const QByteArray line = reply.header("Set-Cookie");
        return line.left(line.indexOf(';'));
    };
    const auto from = [&](const QString &source, const QByteArray &credentials, const QByteArray &cookie) {
        return sendRawFrom(source, port, makeRequest("GET", "/v2/settings", {}, credentials,
                                                     cookie.isEmpty() ? QByteArray() : "Cookie: " + cookie + "\r\n"));
    };
    const QByteArray a = cookieOf(from("127.0.1.1", adminAuth(), {}));
    const QByteArray b = cookieOf(from("127.0.2.1", adminAuth(), {}));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    for (int i = 0; i < auth->budget().policy().perHour; ++i)
        auth->budget().failed(QByteArray("4:") + QByteArray::number(1000 + i % 40), now, false);
    const QByteArray old = adminAuth();
    const HttpReply changed =
        sendRawFrom("127.0.1.1", port,
                    makeRequest("PUT", "/v2/system/password",
                                "{\"currentPassword\": \"" + password + "\", \"newPassword\": \"abcdefghij\"}",
                                adminAuth(), "Cookie: " + a + "\r\nContent-Type: application/json\r\n"));
    ASSERT_TRUE(QJsonDocument::fromJson(changed.body).object().value("successful").toBool()) << changed.body.constData();
    const HttpReply other = from("127.0.2.1", "admin:abcdefghij", b);
    EXPECT_EQ(other.status, 200) << other.body.constData();
    EXPECT_EQ(from("127.0.1.1", "admin:abcdefghij", a).status, 200);
    EXPECT_EQ(from("127.0.3.1", "admin:abcdefghij", {}).status, 429);
    now += RelmoWebServerAuth::kReplacedPasswordLifetimeMs + 1000;
    EXPECT_EQ(from("127.0.2.1", old, b).status, 401);
    EXPECT_EQ(auth->deviceFailures(b.mid(13)), 1);
}

// The current password of a change is a login of the client's address,
// whatever let the request in (here the API key): a wrong one counts as a
// failed login, logged with the address and never the text, and past the
// free failures the change is refused 429 without a check; a right one
// clears nothing (failures end with time). For a minute after the change the replaced password
// is answered 401 "changed", counted as no failure.
TEST_F(Handlers, ThePasswordChangeIsALoginOfTheClient)
{
    LoginWarnings log;
    qint64 now = 1000000;
    server->auth()->setClock([&now] { return now; });
    RelmoLoginBackoff &backoff = server->auth()->backoff();
    const QByteArray client = RelmoLoginBackoff::clientKey(QHostAddress::LocalHost);
    const QByteArray key = "X-API-KEY: " + apiKey() + "\r\n";
    auto change = [&](const QByteArray &current, const QByteArray &next) {
        return sendRaw(port, makeRequest("PUT", "/v2/system/password",
                                         "{\"currentPassword\": \"" + current + "\", \"newPassword\": \"" + next + "\"}",
                                         QByteArray(), key));
    };
    const int free = backoff.policy().freeFailures;
    for (int i = 1; i <= free + 1; ++i) {
        const HttpReply reply = change("guess-" + QByteArray::number(i), "abcdefghij");
        EXPECT_EQ(reply.status, 200) << i;
        EXPECT_EQ(json(reply).toObject().value("message").toString(), "Incorrect password, please try again.");
        EXPECT_EQ(backoff.failures(client), i);
    }
    // Locked out: even the right password is not checked.
    const HttpReply locked = change(password, "abcdefghij");
    EXPECT_EQ(locked.status, 429);
    EXPECT_FALSE(locked.header("Retry-After").isEmpty());
    EXPECT_FALSE(json(locked).toObject().value("successful").toBool(true));
    EXPECT_EQ(backoff.failures(client), free + 1);
    bool named = false;
    for (const QString &text : LoginWarnings::texts()) {
        EXPECT_FALSE(text.contains("guess-")) << text.toStdString();
        named = named || (text.contains("127.0.0.1") && text.contains("password change"));
    }
    EXPECT_TRUE(named) << LoginWarnings::texts().join('\n').toStdString();

    // Once the lock has passed, the right current password changes it; the
    // address's failures are not cleared by it, they end with time (here
    // they are forgotten, counted anew from the next).
    now += backoff.policy().forgetMs + 1000;
    const HttpReply changed = change(password, "abcdefghij");
    EXPECT_EQ(changed.status, 200);
    EXPECT_TRUE(json(changed).toObject().value("successful").toBool());

    // Windows still polling with the replaced password are told it changed,
    // and never locked out for it: those answers count for nothing.
    const int failuresBefore = backoff.failures(client);
    const int polls = free + 3;
    for (int i = 0; i < polls; ++i) {
        const HttpReply old = get("/v2/settings");
        EXPECT_EQ(old.status, 401);
        EXPECT_EQ(QJsonDocument::fromJson(old.body).object().value("message").toString(),
                  QString::fromLatin1(RelmoWebServerAuth::kPasswordChangedMessage));
        EXPECT_FALSE(old.header("WWW-Authenticate").isEmpty());
    }
    EXPECT_EQ(backoff.failures(client), failuresBefore);
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/settings", {}, "admin:abcdefghij")).status, 200);
    // A minute later it is a wrong password like any other.
    now += RelmoWebServerAuth::kReplacedPasswordLifetimeMs;
    const HttpReply late = get("/v2/settings");
    EXPECT_EQ(late.status, 401);
    EXPECT_NE(QJsonDocument::fromJson(late.body).object().value("message").toString(),
              QString::fromLatin1(RelmoWebServerAuth::kPasswordChangedMessage));
    // Counted like any wrong password (the failures before are forgotten
    // by now: counted anew).
    EXPECT_EQ(backoff.failures(client), 1);
    server->auth()->setClock(nullptr);
}

TEST_F(Handlers, ListsAClientCanGrowAreBounded)
{
    const auto list = [](int n, const QByteArray &element) {
        QByteArray body = "[";
        for (int i = 0; i < n; ++i)
            body += (i ? "," : "") + element;
        return body + "]";
    };
    const QByteArray key = "x-api-key: " + apiKey() + "\r\n";
    EXPECT_EQ(put("/v2/favorites", list(RelmoConfig::kMaxFavorites, "{}")).status, 200);
    const HttpReply favorites = put("/v2/favorites", list(RelmoConfig::kMaxFavorites + 1, "{}"));
    EXPECT_EQ(favorites.status, 400);
    EXPECT_TRUE(favorites.body.contains("favorites"));
    EXPECT_EQ(config->allFavorites().size(), RelmoConfig::kMaxFavorites);
    EXPECT_EQ(put("/v2/discovers", list(RelmoConfig::kMaxSystemDiscovers + 1, "{}"), key).status, 400);
    EXPECT_EQ(put("/v2/discovers", list(3, "{}"), key).status, 200);
    EXPECT_EQ(config->allSystemDiscovers().size(), 3);
    const QByteArray servers = "{\"ndiConfig\": {\"discoveryServers\": "
                               + list(RelmoConfig::kMaxDiscoveryServers + 1, "\"10.0.0.1\"") + "}}";
    EXPECT_EQ(put("/v2/settings", servers).status, 400);
    EXPECT_LE(config->settings().getNdiConfig().getDiscoveryServers().size(), 1);
}

// Support logs asked for while one is being built take its result: 16
// requests whose clients left at once, and the one after them, cost one
// build, and that one is answered when it ends (it once waited for a
// build of each).
TEST_F(Handlers, SupportLogsAskedForMeanwhileTakeTheRunningBuild)
{
    std::atomic<int> builds{0};
    QSemaphore started, finish;
    handler->setSupportLogWriter([&](const QString &, QString &contents) {
        ++builds;
        started.release();
        finish.acquire();
        contents = "{\"log\": 3}";
        return true;
    }, "ndirelmo_supportlog");
    const QByteArray request = makeRequest("GET", "/v2/supportlog", {}, adminAuth());
    std::vector<std::unique_ptr<QTcpSocket>> gone;
    for (int i = 0; i < 16; ++i) {
        gone.emplace_back(new QTcpSocket);
        gone.back()->connectToHost("127.0.0.1", port);
        ASSERT_TRUE(gone.back()->waitForConnected(5000));
        gone.back()->write(request);
        gone.back()->flush();
    }
    QElapsedTimer clock;
    clock.start();
    while (!started.tryAcquire() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Every request is in before the clients leave.
    serveUntil([] { return false; }, 500);
    for (auto &socket : gone)
        socket->abort();
    waitForOpenConnectionsAtMost(0);

    QTcpSocket next;
    QByteArray raw;
    QObject::connect(&next, &QTcpSocket::readyRead, [&] { raw += next.readAll(); });
    next.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(next.waitForConnected(5000));
    next.write(request);
    serveUntil([] { return false; }, 300);
    finish.release();  // one build only may end
    clock.restart();
    while (next.state() != QAbstractSocket::UnconnectedState && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(raw.startsWith("HTTP/1.0 200 OK")) << raw.left(200).constData();
    EXPECT_EQ(QJsonDocument::fromJson(raw.mid(raw.indexOf("\r\n\r\n") + 4)).object().value("contents").toString(),
              "{\"log\": 3}");
    EXPECT_EQ(builds.load(), 1);
    finish.release(64);  // the old form's queue of builds, if any, ends
    RelmoWebServerApiHandler::waitForSupportLogs();
    QCoreApplication::processEvents();
    // The next request after that build starts one of its own.
    finish.release();
    EXPECT_EQ(json(get("/v2/supportlog")).toObject().value("contents").toString(), "{\"log\": 3}");
}

// The support log is built off the event loop: other requests are answered
// meanwhile, the reply follows when the log is ready, and a client that has
// left by then is no harm.
TEST_F(Handlers, SupportLogIsBuiltWhileOtherRequestsAreServed)
{
    QSemaphore started, finish;
    handler->setSupportLogWriter([&](const QString &, QString &contents) {
        started.release();
        finish.acquire();
        contents = "{\"log\": 2}";
        return true;
    }, "ndirelmo_supportlog");
    const QByteArray request = makeRequest("GET", "/v2/supportlog", {}, adminAuth());
    auto waitStarted = [&] {
        QElapsedTimer clock;
        clock.start();
        while (!started.tryAcquire() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };

    QTcpSocket log;
    QByteArray raw;
    QObject::connect(&log, &QTcpSocket::readyRead, [&] { raw += log.readAll(); });
    log.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(log.waitForConnected(5000));
    log.write(request);
    waitStarted();
    EXPECT_EQ(get("/v2/settings").status, 200);  // served while the log is being built
    EXPECT_TRUE(raw.isEmpty());
    finish.release();
    QElapsedTimer clock;
    clock.start();
    while (log.state() != QAbstractSocket::UnconnectedState && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QByteArray body = raw.mid(raw.indexOf("\r\n\r\n") + 4);
    EXPECT_TRUE(raw.startsWith("HTTP/1.0 200 OK")) << raw.constData();
    EXPECT_EQ(QJsonDocument::fromJson(body).object().value("contents").toString(), "{\"log\": 2}");

    // The client leaves before the log is ready.
    QTcpSocket gone;
    gone.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(gone.waitForConnected(5000));
    gone.write(request);
    waitStarted();
    gone.abort();
    waitForOpenConnectionsAtMost(0);
    finish.release();
    RelmoWebServerApiHandler::waitForSupportLogs();
    QCoreApplication::processEvents();
    EXPECT_EQ(get("/v2/settings").status, 200);
}

// On a unit with a serial number, a time write whose command the host
// refuses (or cannot run) is answered 502 with the step, its reason and
// what the host holds; the record is stored as asked.
TEST_F(Handlers, ATimeCommandTheHostRefusesIsNotAnsweredAsDone)
{
    const struct {
        const char *what;
        const char *body;
        std::function<int(const QStringList &)> exitOf;  // exit code per command line
        int status;
        QStringList said;  // parts of the message
    } cases[] = {
        {"set-time refused", "{\"mode\": \"Manual\", \"dateTime\": \"2024-03-01T12:30:00\"}",
         [](const QStringList &c) { return c.value(1) == "set-time" ? 1 : 0; }, 502,
         {"\"timedatectl set-time 2024-03-01 12:30:00\" failed (exit code 1)", "time zone Etc/UTC, NTP off"}},
        {"no timedatectl", "{\"mode\": \"Manual\"}",
         [](const QStringList &c) { return c.value(0) == "timedatectl" ? -2 : 0; }, 502,
         {"\"timedatectl set-timezone Etc/UTC\" failed (could not be started)", "The host is left as it was",
          "not done: \"timedatectl set-ntp false\""}},
        {"set-ntp true refused", "{\"mode\": \"Automatic\", \"ntpAddress1\": \"ntp.example.org\"}",
         [](const QStringList &c) { return c.mid(1) == QStringList{"set-ntp", "true"} ? 3 : 0; }, 502,
         {"\"timedatectl set-ntp true\" failed (exit code 3)", "not done: \"systemctl start systemd-timesyncd\""}},
        {"every step done", "{\"mode\": \"Automatic\", \"ntpAddress1\": \"ntp2.example.org\"}",
         [](const QStringList &) { return 0; }, 200, {}},
    };
    QTemporaryDir unitDir;
    ASSERT_TRUE(unitDir.isValid());
    QMap<QString, QVariant> o = config->options();
    o["configDir"] = unitDir.path();
    o["serialNumber"] = "SN-0012345";
    o["timesyncdConfPath"] = unitDir.path() + "/timesyncd.conf";
    auto unit = std::make_unique<RelmoConfig>(o);
    handler->setConfig(unit.get());
    for (const auto &c : cases) {
        QList<QStringList> ran;
        RelmoConfig::setCommandRunner([&ran, &c](const QString &program, const QStringList &arguments) {
            ran.append(QStringList{program} + arguments);
            return c.exitOf(ran.last());
        });
        const HttpReply reply = put("/v2/timeConfig", c.body);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.constData();
        const QString message = QJsonDocument::fromJson(reply.body).object().value("message").toString();
        for (const QString &part : c.said)
            EXPECT_TRUE(message.contains(part)) << c.what << ": " << message.toStdString();
        // Stored as asked, whatever the host took; the date and time never.
        const QJsonObject asked = QJsonDocument::fromJson(c.body).object();
        const QJsonObject stored = json(get("/v2/timeConfig")).toObject();
        for (auto it = asked.begin(); it != asked.end(); ++it)
            EXPECT_EQ(stored.value(it.key()), it.key() == "dateTime" ? QJsonValue("") : it.value()) << c.what;
        // Nothing runs after a command that failed.
        if (c.status != 200) {
            ASSERT_FALSE(ran.isEmpty());
            EXPECT_NE(c.exitOf(ran.last()), 0) << c.what;
        }
    }
    handler->setConfig(config.get());
    RelmoConfig::setCommandRunner([](const QString &, const QStringList &) { return 0; });
}
