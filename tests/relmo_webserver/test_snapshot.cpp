// GET /v2/status and /v2/video/devices answer from the store's serialised
// snapshots: the bytes are those the records serialise to at the time of the
// request, in every state of the store, and a change shows in the next GET.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

#include "OAIHelpers.h"
#include "storefixture.h"

namespace {

// The reply bodies built from the records, as the generic writer does.
QByteArray statusAsSent(const RelmoConfig &config)
{
    // The expected bytes are built from the record on each call, so a reply served from an
    // outdated snapshot differs from them. Indentation matters too, since the comparison is byte
    // for byte.
    return QJsonDocument(OpenAPI::toJsonValue(config.status()).toObject()).toJson(QJsonDocument::Indented);
}

QByteArray devicesAsSent(const RelmoConfig &config)
{
    return QJsonDocument(OpenAPI::toJsonValue(config.allVideoDevices()).toArray()).toJson(QJsonDocument::Indented);
}

OAIStatusInfo info(const QString &value)
{
    OAIStatusInfo i;
    i.setValue(value);
    return i;
}

}  // namespace

class ReplySnapshots : public StoreServerTest {
protected:
    // Fetches both replies and compares each with the bytes the store's records give right after
    // the reply. The expectations don't stop the test, so both bodies are stored even after a
    // mismatch and the next step is still compared with what the server really sent.
    void expectReplies(const char *state)
    {
        const HttpReply status = get("/v2/status");
        EXPECT_EQ(status.status, 200) << state;
        EXPECT_EQ(status.body, statusAsSent(*config)) << state;
        EXPECT_EQ(status.header("Content-Type"), "application/json") << state;
        EXPECT_EQ(status.header("Content-Length"), QByteArray::number(status.body.size())) << state;
        const HttpReply devices = get("/v2/video/devices");
        EXPECT_EQ(devices.status, 200) << state;
        EXPECT_EQ(devices.body, devicesAsSent(*config)) << state;
        EXPECT_EQ(devices.header("Content-Type"), "application/json") << state;
        EXPECT_EQ(devices.header("Content-Length"), QByteArray::number(devices.body.size())) << state;
        lastStatus = status.body;
        lastDevices = devices.body;
    }

    QByteArray lastStatus;
    QByteArray lastDevices;
};

TEST_F(ReplySnapshots, SameBytesAsTheRecordsInEveryStateAndChangesShowInTheNextGet)
{
    // One change to the store and which replies it must alter. A false flag is checked as strictly
    // as a true one: that body has to stay the same byte for byte.
    struct Step {
        const char *name;
        std::function<void(RelmoConfig &)> change;
        bool statusChanges;
        bool devicesChange;
    };
    OAITile tile;
    tile.setNdiLabel("CAM 7");
    // The steps run in this order on one store, each starting from what the one before left.
    // "status figures again" therefore has to use a new value, 4.0 after 3.5, or the body would
    // not change.
    const Step steps[] = {
        {"status figures", [](RelmoConfig &c) {
             c.updateStatus([](OAIStatus &s) {
                 s.setCpuUsageApplication(info("3.5"));
                 s.setSystemUptime("1 day");
                 s.setFirmwareForVideoDevices({"1.2", "1.3"});
             });
         }, true, false},
        {"status figures again", [](RelmoConfig &c) {
             c.updateStatus([](OAIStatus &s) { s.setCpuUsageApplication(info("4.0")); });
         }, true, false},
        {"status replaced whole", [](RelmoConfig &c) {
             OAIStatus s;
             s.setSystemOsName("Debian");
             c.insert(s);
         }, true, false},
        {"tile merged", [&](RelmoConfig &c) { c.insert(0, 1, 2, tile); }, false, true},
        {"device list replaced whole", [](RelmoConfig &c) {
             // The lists are local copies, so the new label has to be put back level by level:
             // tiles into the bank, banks into the device, devices into the store. The store needs
             // at least two devices, and four tiles in the first bank of the second.
             QList<OAIVideoDevice> devices = c.allVideoDevices();
             QList<OAIBank> banks = devices[1].getBanks();
             QList<OAITile> tiles = banks[0].getTiles();
             tiles[3].setNdiLabel("studio B");
             banks[0].setTiles(tiles);
             devices[1].setBanks(banks);
             c.insert(devices);
         }, false, true},
        {"unrelated key", [](RelmoConfig &c) { c.zuk::ConfigJson::insert(QStringLiteral("settings/x"), 1); }, false, false},
        {"key below the status", [](RelmoConfig &c) {
             // The qualified call picks the base class's insert by key path, so the change arrives
             // beneath the status record and not through updateStatus.
             c.zuk::ConfigJson::insert(QStringLiteral("status/systemUptime"), QStringLiteral("9 days"));
         }, true, false},
        {"key above the device list", [](RelmoConfig &c) {
             // Writes the parent object, not the list itself, under a key with slashes at both
             // ends. The device reply must still notice, as its list is now one entry shorter.
             QJsonObject video = c.value(QStringLiteral("video")).toObject();
             QJsonArray devices = video.value("devices").toArray();
             devices.removeLast();
             video.insert("devices", devices);
             c.zuk::ConfigJson::insert(QStringLiteral("/video/"), video);
         }, false, true},
        {"status removed", [](RelmoConfig &c) { c.remove(QStringLiteral("status")); }, true, false},
        {"status back", [](RelmoConfig &c) { c.updateStatus([](OAIStatus &s) { s.setEulaAccepted(true); }); }, true, false},
        {"store reset", [](RelmoConfig &c) { c.load(true); }, true, true},
    };
    // Fills lastStatus and lastDevices before the first step. Without it that step would be
    // compared with empty arrays, and its unchanged device list would count as changed.
    expectReplies("start");
    for (const Step &step : steps) {
        // Taken before the change, because expectReplies overwrites both members.
        const QByteArray statusBefore = lastStatus;
        const QByteArray devicesBefore = lastDevices;
        step.change(*config);
        expectReplies(step.name);
        EXPECT_EQ(lastStatus != statusBefore, step.statusChanges) << step.name;
        EXPECT_EQ(lastDevices != devicesBefore, step.devicesChange) << step.name;
    }
}

TEST_F(ReplySnapshots, RestWritesShowInTheNextGet)
{
    expectReplies("start");
    EXPECT_EQ(put("/v2/video/device/0/bank/1/tile/2", "{\"ndiLabel\": \"CAM 9\"}").status, 200);
    expectReplies("after a tile write");
    // expectReplies only shows that reply and store agree, which would also hold if the write had
    // been lost. Finding the label proves that it arrived.
    EXPECT_TRUE(lastDevices.contains("CAM 9"));
    const QByteArray statusBefore = lastStatus;
    EXPECT_EQ(sendRaw(port, makeRequest("POST", "/v2/acceptEula", QByteArray(), adminAuth())).status, 200);
    expectReplies("after the user agreement");
    EXPECT_NE(lastStatus, statusBefore);
}
