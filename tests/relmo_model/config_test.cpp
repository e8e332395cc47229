// Configuration and state store: load and defaults, merges and their signals,
// live slots, saving, and the time configuration through a recording runner.
#include <gtest/gtest.h>

#include "recordingengines.h"
#include "relmoconfig.h"
#include "zukleftovers.h"

#include "OAISchemaCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fixture that gives each test its own temporary folder, in which the store's file, its kept
// copies and the files beside it are created. A test puts a file there with writeFile or
// writeTree, builds a store over the folder with make, and looks at what was written with
// savedTree. ConfigLoadTest and TimeConfigTest build on it. The command runner is static in
// RelmoConfig, so the fixture clears it on both sides of a test and no test sees the runner of
// another.
class ConfigTest : public ::testing::Test {
public:
    // The application object is asked for before a store is built. A fatal failure here, such as
    // an unusable temporary folder, makes gtest skip the test body, so the bodies need not check
    // the folder again.
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        RelmoConfig::setCommandRunner(nullptr);
    }
    // Runners made by Recorder hold a pointer to a recorder that is a member of the fixture.
    // Clearing the static runner here, before the fixture is destroyed, keeps it from pointing at
    // a dead object.
    void TearDown() override { RelmoConfig::setCommandRunner(nullptr); }

    // Options for a store over the test's folder. Callers that need another set, such as one
    // without "logDir" or with a serial number, take this map and change it before building the
    // store themselves.
    QMap<QString, QVariant> options(bool reset = false) const
    {
        QMap<QString, QVariant> o = modelTestOptions(dir.path());
        o["configReset"] = reset;
        return o;
    }
    QString filePath() const { return dir.path() + "/ndirelmo.json"; }
    // Takes raw bytes rather than JSON so that a test can store a truncated document. WriteOnly
    // replaces what the file held, and the bytes reach the disk when f is closed at the end of the
    // function. The assertion ends this helper only, not the test that calls it.
    void writeFile(const QByteArray& bytes) const
    {
        QFile f(filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Wraps the tree in "v2", the top-level key the store reads its own record from. Any other
    // top-level key counts as a foreign record, as the "v3" load case shows.
    void writeTree(const QJsonObject& tree) const
    {
        writeFile(QJsonDocument(QJsonObject{{"v2", tree}}).toJson());
    }
    // A file that cannot be opened or parsed gives an empty object, which to the caller looks the
    // same as a file without the key. Tests that care whether the file is there at all ask
    // QFile::exists instead.
    QJsonObject savedTree() const
    {
        QFile f(filePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object().value("v2").toObject();
    }
    // Each call builds a new store over the same folder, so a second call in one test plays the
    // part of a restart that reads what the first store saved.
    std::unique_ptr<RelmoConfig> make(bool reset = false) { return std::make_unique<RelmoConfig>(options(reset)); }

    QTemporaryDir dir;
};

// A count of 0 leaves "count" out of the tree, so the store falls back on its own default of 2
// devices. Any other number is written as given and may differ from the number of records in the
// list.
QJsonObject deviceTree(const QJsonArray& devices, int count = 0)
{
    QJsonObject video{{"devices", devices}};
    if (count)
        video["count"] = count;
    return QJsonObject{{"video", video}};
}

} // namespace

// ---- Load: one table of stored files ----

struct LoadCase {
    // Shown through SCOPED_TRACE when a check fails, since the test's own name carries just the
    // row number.
    const char* name;
    // Runs before the store exists, because the constructor is what reads the file. It gets the
    // fixture, whose helpers are public so that these lambdas can call them.
    std::function<void(ConfigTest&)> prepare;
    // Runs on the store built after prepare. The folder's path is passed along for cases that look
    // at files next to the store's own.
    std::function<void(RelmoConfig&, const QString& dir)> check;
};

// The parameter is a position in loadCases(), not the case itself; the test looks its row up by
// it.
class ConfigLoadTest : public ConfigTest, public ::testing::WithParamInterface<int> {};

// Each row pairs a file on disk with what a store loaded from it must answer. The rows are
// independent, since each one runs as a test of its own with a new folder, so their order carries
// no meaning.
static std::vector<LoadCase> loadCases()
{
    return {
        {"no file",
         [](ConfigTest&) {},
         [](RelmoConfig& c, const QString&) {
             // These defaults fix the sizes used throughout the tests: 2 devices of 2 banks of 4
             // tiles, which makes 16 tiles with absolute indexes 0 to 15.
             EXPECT_EQ(c.numVideoDevices(), 2);
             EXPECT_EQ(c.numBanksPerDevice(), 2);
             EXPECT_EQ(c.numTilesPerBank(), 4);
             const QList<OAIVideoDevice> devices = c.allVideoDevices();
             ASSERT_EQ(devices.size(), 2);
             for (const OAIVideoDevice& d : devices) {
                 EXPECT_EQ(d.getDirection().getValue(), OAIDirection::DirectionSdiToNdi);
                 EXPECT_EQ(d.getRateType().asJson(), "NTSC Fractional");
                 ASSERT_EQ(d.getBanks().size(), 2);
                 for (const OAIBank& b : d.getBanks()) {
                     EXPECT_EQ(b.getMode().getValue(), OAIBankMode::BankModeChannel);
                     ASSERT_EQ(b.getTiles().size(), 4);
                     // Position 3 is the last tile of a bank, so the defaults are shown to reach
                     // the end of the list and not just its first record.
                     EXPECT_TRUE(b.getTiles().at(3).isEnabled());
                     EXPECT_TRUE(b.getTiles().at(3).is_description_Set());
                 }
             }
             EXPECT_EQ(c.allNetDevices().size(), 2);
             EXPECT_EQ(c.netStagedParamsAt(0).getAddress(), "192.168.1.2");
             EXPECT_EQ(c.netStagedParamsAt(1).getAddress(), "192.168.1.3");
             EXPECT_EQ(c.netActiveParamsAt(1).getAddress(), "");
             EXPECT_EQ(c.settings().getAudio().getMaxChannels(), 8);
             EXPECT_EQ(c.settings().getEngineRefreshRate(), 100);
             EXPECT_EQ(c.settings().getNdiConfig().getReceiveMode().getValue(),
                       OAINdiConfigReceiveMode::NdiConfigReceiveSingleTcp);
             EXPECT_EQ(c.settings().getNdiConfig().getDiscoveryServers(), QList<QString>() << "");
             EXPECT_EQ(c.systemConfig().getHostName(), "NDI-RELMO");
             EXPECT_EQ(c.systemConfig().getNdiVersion(), 5);
             EXPECT_EQ(c.timeConfig().getMode().asJson(), "Automatic");
             EXPECT_EQ(c.timeConfig().getTimeZone(), "(UTC) Coordinated Universal Time");
             EXPECT_FALSE(c.debug().isStatsLogging());
             // Device 0, bank 1, tile 2 has the absolute index (0 * 2 + 1) * 4 + 2 = 6, and the
             // descriptions count from one, hence 07.
             EXPECT_EQ(c.tileAt(0, 1, 2).getDefaultHdDescription(), "HD CH 07");
         }},
        {"fewer stored devices than the count",
         [](ConfigTest& t) {
             // The 0 keeps "count" out of the file, so the default of 2 applies to a list of one.
             // The first device must keep its stored direction, the opposite of the default, and
             // the second is made up from defaults with its banks and tiles.
             t.writeTree(deviceTree(QJsonArray{QJsonObject{{"direction", "DirectionNdiToSdi"}}}, 0));
         },
         [](RelmoConfig& c, const QString&) {
             ASSERT_EQ(c.allVideoDevices().size(), 2);
             EXPECT_EQ(c.videoDeviceAt(0).getDirection().getValue(), OAIDirection::DirectionNdiToSdi);
             EXPECT_EQ(c.videoDeviceAt(1).getDirection().getValue(), OAIDirection::DirectionSdiToNdi);
             EXPECT_EQ(c.allTiles(1, 1).size(), 4);
         }},
        {"more stored devices than the count",
         [](ConfigTest& t) {
             // Three records against a count of 2. The third carries a rate type that differs from
             // the default, so the check can tell a kept record from one that was rebuilt.
             t.writeTree(deviceTree(QJsonArray{QJsonObject{}, QJsonObject{}, QJsonObject{{"rateType", "PAL"}}}, 2));
         },
         [](RelmoConfig& c, const QString&) {
             // The surplus record stays in the list and can be read as a device, while the tile
             // lookup goes by the count and finds nothing for index 2.
             ASSERT_EQ(c.allVideoDevices().size(), 3);
             EXPECT_EQ(c.videoDeviceAt(2).getRateType().asJson(), "PAL");
             EXPECT_EQ(c.allTiles(2, 0).size(), 0) << "a device past the count reads as absent";
         }},
        {"wrong-typed fields read as unset and get their defaults",
         [](ConfigTest& t) {
             // Wrong types stand beside a correct one on purpose: audioEnabled is a proper false
             // and must survive, which shows that one bad field does not cost its record the good
             // ones.
             QJsonObject tile{{"enabled", "yes"}, {"description", QJsonArray{1}}, {"audioEnabled", false}};
             QJsonObject bank{{"mode", 7}, {"tiles", QJsonArray{tile}}};
             QJsonObject tree = deviceTree(QJsonArray{QJsonObject{{"banks", QJsonArray{bank}}}}, 2);
             // The refresh rate falls back to 100. The audio record holds mute but no maxChannels,
             // so the stored member stays and the missing one is filled with 8.
             tree["settings"] = QJsonObject{{"engineRefreshRate", "fast"}, {"audio", QJsonObject{{"mute", true}}}};
             t.writeTree(tree);
         },
         [](RelmoConfig& c, const QString&) {
             const OAITile tile = c.tileAt(0, 0, 0);
             EXPECT_TRUE(tile.isEnabled());
             EXPECT_EQ(tile.getDescription(), "");
             EXPECT_FALSE(tile.isAudioEnabled());
             EXPECT_EQ(c.bankAt(0, 0).getMode().getValue(), OAIBankMode::BankModeChannel);
             EXPECT_EQ(c.settings().getEngineRefreshRate(), 100);
             EXPECT_TRUE(c.settings().getAudio().isMute());
             EXPECT_EQ(c.settings().getAudio().getMaxChannels(), 8);
         }},
        {"the three default descriptions per bank mode are rewritten at every load",
         [](ConfigTest& t) {
             // The tile has one text the store owns and one the user owns. After the load "old"
             // must be gone and "CAM" still there.
             QJsonObject tile{{"defaultHdDescription", "old"}, {"description", "CAM"}};
             QJsonObject bank{{"tiles", QJsonArray{tile, tile, tile, tile}}};
             QJsonObject device{{"banks", QJsonArray{bank, bank}}};
             t.writeTree(deviceTree(QJsonArray{device, device}, 2));
         },
         [](RelmoConfig& c, const QString&) {
             // Device 1, bank 0, tile 3 is index (1 * 2 + 0) * 4 + 3 = 11, channel 12 when counted
             // from one. Its pair is 11 - 12 and its group of four is 09 - 12.
             const OAITile t = c.tileAt(1, 0, 3);
             EXPECT_EQ(t.getDescription(), "CAM");
             EXPECT_EQ(t.getDefaultHdDescription(), "HD CH 12");
             EXPECT_EQ(t.getDefaultVpkDescription(), "V+K GRP 11 - 12");
             EXPECT_EQ(t.getDefault4kDescription(), "4K GRP 09 - 12");
             // Index 5 is channel 06, the second of its pair and the second of its four, so the
             // ranges must start below the tile's own number: 05 - 06 and 05 - 08.
             EXPECT_EQ(c.tileAt(0, 1, 1).getDefaultVpkDescription(), "V+K GRP 05 - 06");
             EXPECT_EQ(c.tileAt(0, 1, 1).getDefault4kDescription(), "4K GRP 05 - 08");
         }},
        {"defaults fill only the fields a stored record lacks",
         [](ConfigTest& t) {
             // The tile stores just `enabled`, with the value that is not the default, so each
             // other member in the expected object below has to come from the defaults.
             QJsonObject bank{{"tiles", QJsonArray{QJsonObject{{"enabled", false}}}}};
             QJsonObject tree = deviceTree(QJsonArray{QJsonObject{{"banks", QJsonArray{bank}}}}, 2);
             // Filling does not go equally deep everywhere. A stored audio record gets its missing
             // members, but a stored ndiConfig is taken as it stands, so its receive mode and
             // servers stay unset.
             tree["settings"] = QJsonObject{{"ndiConfig", QJsonObject{{"useDiscoveryServer", true}}}};
             // The two net devices show both sides of the rule: the first has no stagedParams and
             // gets a complete default set, the second has one with an address and gets no subnet
             // or gateway added.
             tree["net"] = QJsonObject{{"devices", QJsonArray{QJsonObject{},
                                                              QJsonObject{{"stagedParams",
                                                                           QJsonObject{{"address", "10.1.1.1"}}}}}}};
             t.writeTree(tree);
         },
         [](RelmoConfig& c, const QString&) {
             // Every default of a tile, with `enabled` as stored.
             const QJsonObject tile{
                 {"audioEnabled", true},
                 {"audioReferenceLevel", "AudioReferenceLevel0dB"},
                 {"description", ""},
                 {"enabled", false},
                 {"fourkTransport", "FourKTransportSquares"},
                 {"ndiLabel", ""},
                 {"ndiOutPixelFormat", "NdiOutPixelFormat8BitUYVY"},
                 {"ndiSource", ""},
                 {"ndiInVideoConvertChoice", "VideoConvertActual"},
                 {"ndiInTimecode", "NdiInTimecodeNonDrop"},
                 {"sdiInTimecodeSource", "SdiInTimecodeSourceAuto"},
                 {"sdiOutPixelFormat", "SdiOutPixelFormat8BitYCbCr"},
                 {"testPatternChoice", "TestPatternBars100"},
                 {"testPatternEnabled", false},
                 {"videoEnabled", true},
                 {"frameSyncEnabled", false},
                 {"defaultHdDescription", "HD CH 01"},
                 {"defaultVpkDescription", "V+K GRP 01 - 02"},
                 {"default4kDescription", "4K GRP 01 - 04"},
             };
             // Comparing the whole object also catches a member too many or too few, which a check
             // of single getters would miss. A new member with a default on the tile has to be
             // added to the list above.
             EXPECT_EQ(c.tileAt(0, 0, 0).asJsonObject(), tile);
             const OAINdiConfig ndi = c.settings().getNdiConfig();
             EXPECT_TRUE(ndi.isUseDiscoveryServer());
             EXPECT_FALSE(ndi.is_receive_mode_Set());
             EXPECT_FALSE(ndi.is_discovery_servers_Set());
             const OAINetParams staged = c.netStagedParamsAt(1);
             EXPECT_EQ(staged.getAddress(), "10.1.1.1");
             EXPECT_FALSE(staged.is_subnet_Set());
             EXPECT_FALSE(staged.is_gateway_Set());
             EXPECT_EQ(c.netStagedParamsAt(0).getAddress(), "192.168.1.2");
             EXPECT_EQ(c.netStagedParamsAt(0).getSubnet(), "255.255.255.0");
             EXPECT_EQ(c.netStagedParamsAt(0).getGateway(), "192.168.1.1");
         }},
        {"an unparsable file is kept aside and defaults are used",
         [](ConfigTest& t) { t.writeFile("{\"v2\": {\"video\": "); },
         [](RelmoConfig& c, const QString& dir) {
             // keptAsidePath is for a file that could not be parsed at all. A file that parses but
             // holds values the store cannot take is reported through unreadCopyPath instead, as
             // in the next case.
             EXPECT_FALSE(c.keptAsidePath().isEmpty());
             QFile aside(c.keptAsidePath());
             ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
             EXPECT_EQ(aside.readAll(), QByteArray("{\"v2\": {\"video\": "));
             EXPECT_EQ(c.allVideoDevices().size(), 2);
             // With the broken file kept elsewhere, the defaults can be saved under the normal
             // name without losing the bytes that were there.
             EXPECT_TRUE(c.save());
             EXPECT_TRUE(QFile::exists(dir + "/ndirelmo.json"));
         }},
        {"values of the wrong type are named and the original is kept before the first save",
         [](ConfigTest& t) {
             // A number for a text, texts for a number and a switch, and a count written as a
             // text: each is valid JSON, so the file parses and the faults are found field by
             // field.
             t.writeTree(QJsonObject{
                 {"settings", QJsonObject{{"systemLocation", 7}, {"engineRefreshRate", "fast"}}},
                 {"debug", QJsonObject{{"statsLogging", "yes"}}},
                 {"video", QJsonObject{{"count", "2"}}},
             });
         },
         [](RelmoConfig& c, const QString& dir) {
             // Fields are named by their path with slashes. The comparison includes the order,
             // which is alphabetical by path.
             EXPECT_EQ(c.unreadFields(), QStringList({"debug/statsLogging", "settings/engineRefreshRate",
                                                      "settings/systemLocation", "video/count"}));
             ASSERT_FALSE(c.unreadCopyPath().isEmpty());
             EXPECT_TRUE(c.unreadCopyPath().startsWith(dir + "/ndirelmo.json.unread-"));
             // The copy is opened before save is called, so it must already have been made by the
             // load. It holds the 7 that the store itself no longer has.
             QFile kept(c.unreadCopyPath());
             ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
             EXPECT_EQ(QJsonDocument::fromJson(kept.readAll()).object().value("v2").toObject()
                           .value("settings").toObject().value("systemLocation"), QJsonValue(7));
             EXPECT_TRUE(c.save());
         }},
        {"a file this service saved is read back whole: nothing to keep aside",
         [](ConfigTest& t) {
             // The file is produced by a real store instead of by hand, so this case fails as soon
             // as save writes something that load does not recognise. That first store is gone
             // before the one under test is built.
             auto first = t.make();
             first->insert("settings/systemLocation", "studio 4");
             ASSERT_TRUE(first->save());
         },
         [](RelmoConfig& c, const QString& dir) {
             EXPECT_TRUE(c.unreadFields().isEmpty()) << c.unreadFields().join(", ").toStdString();
             EXPECT_TRUE(c.unreadCopyPath().isEmpty());
             // Searches the folder as well, so a copy that was made but not reported by
             // unreadCopyPath would still be found.
             EXPECT_TRUE(QDir(dir).entryList({"ndirelmo.json.unread-*"}).isEmpty());
             EXPECT_EQ(c.settings().getSystemLocation(), "studio 4");
         }},
        {"another version's record is carried over and kept aside once",
         [](ConfigTest& t) { t.writeFile("{\"v3\": {\"settings\": {\"systemLocation\": \"future\"}}}"); },
         [](RelmoConfig& c, const QString& dir) {
             // A foreign record is named by its top-level key alone and not field by field, since
             // its layout is not known to this store.
             EXPECT_EQ(c.unreadFields(), QStringList({"v3"}));
             EXPECT_TRUE(QFile::exists(c.unreadCopyPath()));
             ASSERT_TRUE(c.save());
             QFile saved(dir + "/ndirelmo.json");
             ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
             // After the save the root holds both records side by side: "v3" with its text
             // unchanged and the store's own "v2". Dropping the foreign key here would lose the
             // settings of the version that wrote it.
             const QJsonObject root = QJsonDocument::fromJson(saved.readAll()).object();
             EXPECT_EQ(root.value("v3").toObject().value("settings").toObject().value("systemLocation"),
                       QJsonValue("future"));
             EXPECT_TRUE(root.value("v2").isObject());
         }},
    };
}

TEST_P(ConfigLoadTest, Fixture)
{
    // The table is built anew for each run and the row is copied out, so nothing refers to the
    // temporary list afterwards.
    const LoadCase lc = loadCases().at(size_t(GetParam()));
    SCOPED_TRACE(lc.name);
    // The order is fixed: file first, store second, check last. A store built before prepare would
    // have loaded an empty folder and the file would never be read.
    lc.prepare(*this);
    auto config = make();
    lc.check(*config, dir.path());
}

// The range is counted from the table, so a new row becomes a test without a change here. The
// count is taken when the tests are registered, before any fixture exists, so building the table
// must not depend on one.
INSTANTIATE_TEST_SUITE_P(Files, ConfigLoadTest, ::testing::Range(0, int(loadCases().size())));

// The engines take 2, 8 or 16 audio channels: a stored count between them
// loads as the next count up (no channel chosen is dropped) and is named as
// a replaced value, with the original kept aside; a count they take loads
// as it is.
TEST_F(ConfigTest, StoredAudioChannelCountLoadsAsACountTheEnginesTake)
{
    // The pairs sit on both sides of each step: 2 stays while 3 goes up to 8, and 8 stays while 9
    // goes up to 16.
    const struct {
        int stored;
        int loaded;
    } cases[] = {{2, 2}, {3, 8}, {4, 8}, {7, 8}, {8, 8}, {9, 16}, {15, 16}, {16, 16}};
    for (const auto& c : cases) {
        // Removes the file saved by the previous round and any original kept beside it, so that
        // each round judges a load from its own file alone.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.path() + "/" + name);
        writeTree(QJsonObject{{"settings", QJsonObject{{"audio", QJsonObject{{"maxChannels", c.stored}}}}}});
        auto config = make();
        EXPECT_EQ(config->settings().getAudio().getMaxChannels(), c.loaded) << c.stored;
        // One condition drives both expectations. For a stored 3, loaded as 8, the field is named
        // and a copy exists; for a stored 8 neither may happen.
        const bool replaced = c.stored != c.loaded;
        EXPECT_EQ(config->unreadFields().contains("settings/audio/maxChannels"), replaced) << c.stored;
        EXPECT_EQ(config->unreadCopyPath().isEmpty(), !replaced) << c.stored;
        ASSERT_TRUE(config->save());
        // The replaced value is what goes to disk, so after one save a stored 9 has become 16 and
        // the next load has nothing left to correct.
        EXPECT_EQ(savedTree().value("settings").toObject().value("audio").toObject().value("maxChannels"),
                  QJsonValue(c.loaded)) << c.stored;
    }
    // The helper takes any int, not just stored ones: -5, 0 and 1 end at 2, and 17 and 40 end at
    // 16. The condition tests the smallest count first, so each number falls to the first engine
    // count that is not below it.
    for (int count : {-5, 0, 1, 2, 3, 8, 9, 16, 17, 40})
        EXPECT_EQ(RelmoConfig::engineAudioChannelCount(count), count <= 2 ? 2 : count <= 8 ? 8 : 16) << count;
}

// Stored values a request would be refused (texts too long in code points,
// with a control character or a lone surrogate; lists too long; nulls in
// lists) are replaced at the load, named as unread with the original kept,
// so that every record answers what the description allows and is taken
// when written back as read. Values at the bounds stay.
TEST_F(ConfigTest, StoredValuesBeyondTheRulesAreReplacedAtTheLoad)
{
    const QString emoji = QString::fromUtf8("\xf0\x9f\x8e\xa5"); // one code point, two UTF-16 units
    QString atBound;
    // 253 of these make a text of 253 code points but 506 UTF-16 units. A check that used
    // QString::size would refuse it, so this text proves the bound is counted in code points.
    for (int i = 0; i < 253; ++i)
        atBound += emoji;
    QJsonArray servers;
    for (int i = 0; i < 40; ++i)
        servers.append(QStringLiteral("ds%1.example.org").arg(i));
    // The null goes in between ds2 and ds3, making 41 entries. It must be dropped before the list
    // is cut to its bound, or position 3 would not hold ds3 afterwards.
    servers.insert(3, QJsonValue());
    // Three entries that cannot be taken: a null, a null name, and a name with a control
    // character. The literal is split in two because b is a hex digit, and "\x01b" would be read
    // as one character.
    QJsonArray favorites{QJsonValue(), QJsonObject{{"name", QJsonValue()}}, QJsonObject{{"name", "a\x01" "b"}}};
    for (int i = 0; i < 300; ++i)
        favorites.append(QJsonObject{{"name", QStringLiteral("CAM %1").arg(i)}});
    // The same text with one more character is 254 code points, just past the bound, so the two
    // members of one tile show both outcomes.
    QJsonObject tile{{"description", atBound}, {"ndiLabel", atBound + "x"}};
    QJsonObject tree = deviceTree(QJsonArray{QJsonObject{{"banks", QJsonArray{QJsonObject{{"tiles", QJsonArray{tile}}}}}}}, 2);
    // One fault per text: too long, a tab, half of a surrogate pair. The support text is proper
    // and must come through next to them.
    tree["settings"] = QJsonObject{
        {"systemLocation", QString(1025, QLatin1Char('x'))},
        {"systemOrganizationName", "Zuk\tTV"},
        {"systemOrganizationUserOrTeam", QString(QChar(0xd800))},
        {"systemOrganizationSupportInfo", "kept"},
        {"ndiConfig", QJsonObject{{"discoveryServers", servers}}},
    };
    tree["favorites"] = favorites;
    // In a list of texts the bad entries go and the good ones stay: the line feed and the null are
    // dropped, which leaves "ok".
    tree["system"] = QJsonObject{{"status", QJsonObject{{"updateMsg", QJsonArray{"ok", "bad\nline", QJsonValue()}}}}};
    writeTree(tree);
    auto config = make();

    const OAITile loadedTile = config->tileAt(0, 0, 0);
    EXPECT_EQ(loadedTile.getDescription(), atBound) << "253 code points are within the bound";
    EXPECT_EQ(loadedTile.getNdiLabel(), "");
    const OAISettings settings = config->settings();
    EXPECT_EQ(settings.getSystemLocation(), "");
    EXPECT_EQ(settings.getSystemOrganizationName(), "");
    EXPECT_EQ(settings.getSystemOrganizationUserOrTeam(), "");
    EXPECT_EQ(settings.getSystemOrganizationSupportInfo(), "kept");
    const QList<QString> kept = settings.getNdiConfig().getDiscoveryServers();
    // The list is compared with the constant rather than a number, so the test follows the bound
    // as long as it stays within the 40 servers stored here.
    ASSERT_EQ(kept.size(), RelmoConfig::kMaxDiscoveryServers);
    EXPECT_EQ(kept.first(), "ds0.example.org");
    EXPECT_EQ(kept.at(3), "ds3.example.org") << "the null is dropped, not kept as a text";
    const QList<OAIFavoriteSource> favoritesLoaded = config->allFavorites();
    ASSERT_EQ(favoritesLoaded.size(), RelmoConfig::kMaxFavorites);
    // The three bad entries stood in front, so the first one left is the fourth stored. The cut to
    // the bound takes entries from the end.
    EXPECT_EQ(favoritesLoaded.first().getName(), "CAM 0") << "null favourites and refused names are dropped";
    EXPECT_EQ(config->systemStatus().getUpdateMsg(), QList<QString>{"ok"});

    // Every record as read is taken back by the request check.
    QString where;
    // jsonSchemaRefusal answers the reason for a refusal and an empty text when the value is
    // accepted. Just the first pair spells out its type; the others take it from there.
    for (const auto& [schema, value] :
         {std::pair<QString, QJsonValue>{"Settings", settings.asJsonObject()},
          {"Tile", loadedTile.asJsonObject()},
          {"SystemStatus", config->systemStatus().asJsonObject()},
          {"TimeConfig", config->timeConfig().asJsonObject()}}) {
        EXPECT_TRUE(jsonSchemaRefusal(schema, value).isEmpty()) << schema.toStdString() << ": "
                                                                  << jsonSchemaRefusal(schema, value).toStdString();
    }
    // Lists go through readRecordList, which follows the same convention: an empty answer means
    // that each record was accepted.
    QList<OAIFavoriteSource> back;
    EXPECT_TRUE(readRecordList("FavoriteSource", toJsonValue(favoritesLoaded), back).isEmpty());

    const QStringList unread = config->unreadFields();
    // Records in lists are named by position, such as favorites/0 for the null in front. The paths
    // are checked one by one because the full list also names the other replaced entries.
    for (const char* path : {"settings/systemLocation", "settings/systemOrganizationName",
                             "settings/systemOrganizationUserOrTeam", "favorites/0", "video/devices/0/banks/0/tiles/0/ndiLabel"})
        EXPECT_TRUE(unread.contains(path)) << path << " in " << unread.join(", ").toStdString();
    // The counterpart of the loop above: values that were kept, one of them exactly at the bound,
    // must not be reported.
    EXPECT_FALSE(unread.contains("settings/systemOrganizationSupportInfo"));
    EXPECT_FALSE(unread.contains("video/devices/0/banks/0/tiles/0/description"));
    ASSERT_FALSE(config->unreadCopyPath().isEmpty());
    QFile copy(config->unreadCopyPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy has all 303 stored favourites, the 3 bad ones and the 300 named ones, while the
    // file saved below is cut to the bound.
    EXPECT_EQ(QJsonDocument::fromJson(copy.readAll()).object().value("v2").toObject().value("favorites").toArray().size(),
              favorites.size());
    ASSERT_TRUE(config->save());
    EXPECT_EQ(savedTree().value("favorites").toArray().size(), RelmoConfig::kMaxFavorites);
}

// The update request stands after a restart while the uploaded package is
// stored, and is cleared when the package is gone; either way no value is
// reported as unread.
TEST_F(ConfigTest, UpdateRequestFollowsTheStoredPackage)
{
    for (bool packageStored : {true, false}) {
        // Removes the folder itself along with its content, so the package of the first round
        // cannot be found in the second. mkpath then creates the folder again together with its
        // upload subfolder.
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/upload"));
        // Both rounds store the request as true. The false expected in the second round can
        // therefore only come from the load having looked for the package.
        writeTree(QJsonObject{{"system", QJsonObject{{"config", QJsonObject{{"updateRequest", true}}}}}});
        if (packageStored) {
            QFile package(dir.path() + "/upload/upload.pkg");
            ASSERT_TRUE(package.open(QIODevice::WriteOnly));
            package.write("package");
        }
        auto config = make();
        EXPECT_EQ(config->uploadedPackagePath(), dir.path() + "/upload/upload.pkg");
        EXPECT_EQ(config->systemConfig().isUpdateRequest(), packageStored) << packageStored;
        EXPECT_TRUE(config->unreadFields().isEmpty()) << config->unreadFields().join(", ").toStdString();
    }
}

// The zone the host runs, named as the time-zone list names it.
TEST_F(ConfigTest, HostTimeZoneIsNamedAsTheListNamesIt)
{
    // Three names of the same zone lead to one row of the list, Berlin leads to a row shared by
    // several cities, and a name the list does not have is shown unchanged.
    const struct {
        const char* host;
        const char* shown;
    } cases[] = {
        {"Etc/UTC", "(UTC) Coordinated Universal Time"},
        {"UTC", "(UTC) Coordinated Universal Time"},
        {"Etc/GMT", "(UTC) Coordinated Universal Time"},
        {"Europe/Berlin", "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna"},
        {"Mars/Olympus", "Mars/Olympus"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(relmoTimeZoneDisplayName(c.host), c.shown) << c.host;
        QMap<QString, QVariant> o = options();
        // The zone is handed in through an option, so the result does not depend on the machine
        // the test runs on.
        o["hostTimeZone"] = c.host;
        RelmoConfig config(o);
        EXPECT_EQ(config.hostTimeZone(), c.shown) << c.host;
        EXPECT_FALSE(config.timeConfig().is_host_time_zone_Set()) << "never stored";
    }
}

TEST_F(ConfigTest, ResetIgnoresTheStoredFile)
{
    // The stored direction is the opposite of the default. With the default value in the file the
    // test would pass whether or not the reset was honoured.
    writeTree(deviceTree(QJsonArray{QJsonObject{{"direction", "DirectionNdiToSdi"}}}, 1));
    auto config = make(true);
    EXPECT_EQ(config->videoDeviceAt(0).getDirection().getValue(), OAIDirection::DirectionSdiToNdi);
}

// A stored loggingDir has no effect: the path from the options takes its place at the load.
TEST_F(ConfigTest, LoggingDirFollowsTheCommandLineOnly)
{
    QJsonObject tree;
    tree["settings"] = QJsonObject{{"loggingDir", "/somewhere/else"}};
    writeTree(tree);
    auto config = make();
    EXPECT_EQ(config->settings().getLoggingDir(), dir.path() + "/logs");
}

// Without a "logDir" option the logging folder defaults to the
// configuration folder, and the constructor then puts the option's value
// (empty) in its place, whatever was stored.
TEST_F(ConfigTest, LoggingDirWithoutTheOption)
{
    QMap<QString, QVariant> o = options();
    o.remove("logDir");
    RelmoConfig config(o);
    EXPECT_EQ(config.settings().getLoggingDir(), "");
    OAISettings fresh;
    config.filloutDefaults(fresh);
    EXPECT_EQ(fresh.getLoggingDir(), dir.path());
}

// An absolute index is (device * banks + bank) * tiles + tile. The counts are read from the store
// at each call and not fixed when it is built.
TEST_F(ConfigTest, IndexArithmeticFollowsTheStoredCounts)
{
    auto config = make();
    // (1 * 2 + 0) * 4 + 3 = 11. The number for the user interface counts from one, so device 0,
    // bank 1, tile 0 with index 4 is shown as 5.
    EXPECT_EQ(config->absTileIndex(1, 0, 3), 11);
    EXPECT_EQ(config->absTileForUI(0, 1, 0), 5);
    config->insert(QStringLiteral("video/banksPerDevice"), 3);
    // With three banks per device the same formula gives (1 * 3 + 0) * 4 + 0 = 12 at once, without
    // a reload.
    EXPECT_EQ(config->absTileIndex(1, 0, 0), 12);
}

// ---- Merges ----

TEST_F(ConfigTest, TileMergeChangesOnlySetFields)
{
    auto config = make();
    // The first write gives two members values of their own, so that the second write has
    // something it could wrongly wipe out.
    OAITile first;
    first.setNdiSource("HOST (CAM)");
    first.setDescription("Studio A");
    ASSERT_TRUE(config->insert(0, 1, 2, first));

    // Created after the first write, so the count below belongs to the second one alone.
    QSignalSpy spy(config.get(), &RelmoConfig::tileChanged);
    OAITile change;
    change.setEnabled(false);
    // The default descriptions belong to the store. A write that sets one is accepted, but the
    // text is ignored and the tile keeps "HD CH 07".
    change.setDefaultHdDescription("not mine");
    ASSERT_TRUE(config->insert(0, 1, 2, change));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 1);
    EXPECT_EQ(spy.at(0).at(2).toInt(), 2);
    // The signal carries the tile as its fourth argument, after the device, bank and tile
    // position, and the record in it already has the change.
    EXPECT_FALSE(spy.at(0).at(3).value<OAITile>().isEnabled());

    const OAITile stored = config->tileAt(0, 1, 2);
    EXPECT_FALSE(stored.isEnabled());
    EXPECT_EQ(stored.getNdiSource(), "HOST (CAM)");
    EXPECT_EQ(stored.getDescription(), "Studio A");
    EXPECT_EQ(stored.getDefaultHdDescription(), "HD CH 07");
    EXPECT_TRUE(config->tileAt(0, 1, 1).isEnabled()) << "neighbours untouched";
}

// A merge at each level leaves the stored list exactly as rebuilding every
// record of it would.
TEST_F(ConfigTest, MergesStoreTheListAsARebuildWould)
{
    auto config = make();
    OAITile tile;
    tile.setDescription("Studio B");
    tile.setNdiOutPixelFormat(OAINdiOutPixelFormat(QStringLiteral("NdiOutPixelFormat16BitP216")));
    OAIBank bank;
    bank.setMode(OAIBankMode(QStringLiteral("BankMode4K")));
    OAIVideoDevice device;
    device.setDirection(OAIDirection(QStringLiteral("DirectionNdiToSdi")));
    // Reads the whole list into records and writes it out again. Merges work on the stored JSON,
    // so comparing it with this result finds a member written in another form or left behind that
    // a record would not write.
    auto rebuilt = [&] { return videoDeviceListAsJsonArray(config->allVideoDevices()); };
    // The number of leading indexes selects the level: three for a tile, two for a bank, one for a
    // device. The comparison follows each write, so a failure points to the level that caused it.
    ASSERT_TRUE(config->insert(1, 0, 3, tile));
    EXPECT_EQ(config->valueAsArray(QStringLiteral("video/devices")), rebuilt());
    ASSERT_TRUE(config->insert(0, 1, bank));
    EXPECT_EQ(config->valueAsArray(QStringLiteral("video/devices")), rebuilt());
    ASSERT_TRUE(config->insert(1, device));
    EXPECT_EQ(config->valueAsArray(QStringLiteral("video/devices")), rebuilt());
    EXPECT_EQ(config->tileAt(1, 0, 3).getDescription(), "Studio B");
    EXPECT_EQ(config->bankAt(0, 1).getMode().getValue(), OAIBankMode::BankMode4K);
    EXPECT_EQ(config->videoDeviceAt(1).getDirection().getValue(), OAIDirection::DirectionNdiToSdi);
    EXPECT_EQ(config->tileAt(1, 0, 3).getDescription(), "Studio B") << "the device merge keeps its tiles";
}

// A tile write patches only the members it sets into the stored tile: for
// every member, written alone or together with others (an unknown enum
// value and an enum set to nothing among them, which the record leaves
// out), the stored list is the one rebuilding every record gives.
TEST_F(ConfigTest, TileWritesStoreWhatTheRecordWouldWrite)
{
    // set works on a tile in which nothing is set yet, so the members it touches are exactly the
    // ones the write carries.
    struct Case {
        const char* name;
        std::function<void(OAITile&)> set;
    };
    // All cases go to the same tile of one store and their effects add up. That is why the
    // description of the first case and the source of the second can be checked after the last
    // one.
    const std::vector<Case> cases = {
        {"description", [](OAITile& t) { t.setDescription("Studio C"); }},
        {"ndi label and source", [](OAITile& t) { t.setNdiLabel("CAM 1"); t.setNdiSource("HOST (CAM 2)"); }},
        {"switches off", [](OAITile& t) {
             t.setEnabled(false); t.setAudioEnabled(false); t.setVideoEnabled(false);
             t.setTestPatternEnabled(true); t.setFrameSyncEnabled(false); }},
        {"enums", [](OAITile& t) {
             t.setNdiOutPixelFormat(OAINdiOutPixelFormat(QStringLiteral("NdiOutPixelFormat16BitP216")));
             t.setFourkTransport(OAIFourKTransport(QStringLiteral("FourKTransport2si")));
             t.setTestPatternChoice(OAITestPatternChoice(QStringLiteral("TestPatternBars75"))); }},
        {"the other enums", [](OAITile& t) {
             t.setAudioReferenceLevel(OAIAudioReferenceLevel(QStringLiteral("AudioReferenceLevel20dB")));
             t.setNdiInVideoConvertChoice(OAIVideoConvertChoice(QStringLiteral("VideoConvertScale")));
             t.setNdiInTimecode(OAINdiInTimecode(QStringLiteral("NdiInTimecodeDrop")));
             t.setSdiInTimecodeSource(OAISdiInTimecodeSource(QStringLiteral("SdiInTimecodeSourceLTC"))); }},
        {"an unknown enum value", [](OAITile& t) {
             t.setSdiOutPixelFormat(OAISdiOutPixelFormat(QStringLiteral("NoSuchFormat"))); }},
        {"an enum set to nothing", [](OAITile& t) { t.setNdiOutPixelFormat(OAINdiOutPixelFormat()); }},
        {"the store's own descriptions", [](OAITile& t) {
             t.setDefaultHdDescription("not mine"); t.setDefault4kDescription("nor this"); }},
        {"nothing", [](OAITile&) {}},
    };
    auto config = make();
    auto rebuilt = [&] { return videoDeviceListAsJsonArray(config->allVideoDevices()); };
    // Digs the tile out of the raw JSON, at the position the writes use: device 0, bank 1, tile 3.
    // Reading it with tileAt would go through a record and hide differences in the stored form.
    auto storedTile = [&] {
        const QJsonObject bank =
            config->valueAsArray(QStringLiteral("video/devices")).at(0).toObject().value("banks").toArray().at(1).toObject();
        return bank.value("tiles").toArray().at(3).toObject();
    };
    for (const Case& c : cases) {
        OAITile tile;
        c.set(tile);
        // Taken before the write and then merged in memory, which gives an expectation that does
        // not come from the code under test. Read after the write it would already contain the
        // change and prove nothing.
        OAITile expected = config->tileAt(0, 1, 3);
        updateOnlySetParams(expected, tile);
        ASSERT_TRUE(config->insert(0, 1, 3, tile)) << c.name;
        EXPECT_EQ(storedTile(), expected.asJsonObject()) << c.name;
        EXPECT_EQ(config->valueAsArray(QStringLiteral("video/devices")), rebuilt()) << c.name;
    }
    const OAITile stored = config->tileAt(0, 1, 3);
    EXPECT_EQ(stored.getDescription(), "Studio C");
    EXPECT_EQ(stored.getNdiSource(), "HOST (CAM 2)");
    EXPECT_FALSE(stored.isEnabled());
    // Index 7 is channel 08. The case that sets default descriptions ran before this, so its text
    // was discarded rather than stored.
    EXPECT_EQ(stored.getDefaultHdDescription(), "HD CH 08");
}

// Lists inside a merge carry no identifiers: the first entry goes to the first bank or tile, the
// second to the second, and an entry that sets nothing is the way to skip a position.
TEST_F(ConfigTest, BankAndDeviceMergesGoByPosition)
{
    auto config = make();
    OAITile labelled;
    labelled.setNdiLabel("L");
    OAIBank bank;
    // Six tiles for a bank of four: position 0 has a label, 1 to 3 set nothing, and 4 and 5 have
    // labels that must not create new tiles.
    bank.setTiles(QList<OAITile>() << labelled << OAITile() << OAITile() << OAITile() << labelled << labelled);
    ASSERT_TRUE(config->insert(1, 0, bank));
    EXPECT_EQ(config->tileAt(1, 0, 0).getNdiLabel(), "L");
    EXPECT_EQ(config->tileAt(1, 0, 1).getNdiLabel(), "");
    EXPECT_EQ(config->allTiles(1, 0).size(), 4) << "extra tiles are ignored";
    EXPECT_EQ(config->bankAt(1, 0).getMode().getValue(), OAIBankMode::BankModeChannel);

    OAIBank mode;
    mode.setMode(OAIBankMode(QStringLiteral("BankMode4K")));
    OAIVideoDevice device;
    device.setDirection(OAIDirection(QStringLiteral("DirectionNdiToSdi")));
    // The first bank is an empty placeholder, so the mode lands on bank 1 while bank 0 keeps its
    // own.
    device.setBanks(QList<OAIBank>() << OAIBank() << mode);
    QSignalSpy spy(config.get(), &RelmoConfig::videoDeviceChanged);
    ASSERT_TRUE(config->insert(0, device));
    // The write touches the device and one of its banks, but videoDeviceChanged is sent once for
    // the whole merge.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(config->videoDeviceAt(0).getDirection().getValue(), OAIDirection::DirectionNdiToSdi);
    EXPECT_EQ(config->bankAt(0, 1).getMode().getValue(), OAIBankMode::BankMode4K);
    EXPECT_EQ(config->bankAt(0, 0).getMode().getValue(), OAIBankMode::BankModeChannel);
    // The bank write named just the mode, so the buffer level it got from the defaults must still
    // be there.
    EXPECT_EQ(config->bankAt(0, 1).getNdiBufferLevel().asJson(), "BankBufferLevelStandard");
}

// An index out of range is answered with false by writes and with an unset record or an empty list
// by reads. Neither may leave a trace in the store.
TEST_F(ConfigTest, OutOfRangeIndexChangesAndSignalsNothing)
{
    auto config = make();
    // Saves first so that nothing is pending. hasUnsavedChanges can then be true at the end only
    // if one of the refused writes marked the store.
    ASSERT_TRUE(config->save());
    QSignalSpy tiles(config.get(), &RelmoConfig::tileChanged);
    QSignalSpy banks(config.get(), &RelmoConfig::bankChanged);
    QSignalSpy devices(config.get(), &RelmoConfig::videoDeviceChanged);
    // The tile sets a value that differs from the stored one, so a write that slipped through
    // would really change something.
    OAITile tile;
    tile.setEnabled(false);
    // One index is out of range per row: tile 4 and -1, bank 2, device -1 and 2. The others are
    // valid, which shows that each level is checked by itself.
    const int bad[][3] = {{0, 0, 4}, {0, 0, -1}, {0, 2, 0}, {-1, 0, 0}, {2, 0, 0}};
    for (const auto& i : bad)
        EXPECT_FALSE(config->insert(i[0], i[1], i[2], tile)) << i[0] << i[1] << i[2];
    EXPECT_FALSE(config->insert(0, 2, OAIBank()));
    EXPECT_FALSE(config->insert(5, OAIVideoDevice()));
    EXPECT_FALSE(config->insert(2, OAINetConfig()));
    EXPECT_FALSE(config->insert(-1, true, OAINetParams()));
    // Counts cannot be negative, so a sum of 0 means that each of the three signals stayed silent.
    EXPECT_EQ(tiles.count() + banks.count() + devices.count(), 0);
    EXPECT_FALSE(config->hasUnsavedChanges());
    EXPECT_FALSE(config->tileAt(0, 0, 4).isSet());
    EXPECT_TRUE(config->allTiles(0, 7).isEmpty());
}

// Merges reach into nested records, so a write may name a single member of audio or ndiConfig. A
// list inside such a record is different: it replaces the stored list as a whole.
TEST_F(ConfigTest, SettingsAndSystemConfigMerges)
{
    auto config = make();
    QSignalSpy settings(config.get(), &RelmoConfig::settingsChanged);
    OAISettings change;
    OAISettings_audio audio;
    audio.setMute(true);
    change.setAudio(audio);
    OAINdiConfig ndi;
    ndi.setDiscoveryServers(QList<QString>() << "10.0.0.1" << "10.0.0.2");
    change.setNdiConfig(ndi);
    ASSERT_TRUE(config->setAllSettings(change));
    // One write changes two nested records and still sends one settingsChanged.
    EXPECT_EQ(settings.count(), 1);
    const OAISettings stored = config->settings();
    EXPECT_TRUE(stored.getAudio().isMute());
    EXPECT_EQ(stored.getAudio().getMaxChannels(), 8);
    EXPECT_EQ(stored.getNdiConfig().getDiscoveryServers(), QList<QString>() << "10.0.0.1" << "10.0.0.2");
    EXPECT_EQ(stored.getNdiConfig().getReceiveMode().getValue(), OAINdiConfigReceiveMode::NdiConfigReceiveSingleTcp);

    // Identical settings still signal and mark the file for the next save.
    ASSERT_TRUE(config->save());
    ASSERT_TRUE(config->insert(config->settings()));
    EXPECT_EQ(settings.count(), 2);
    EXPECT_TRUE(config->hasUnsavedChanges());

    OAISystemConfig sys;
    // refresh and hostName travel in the same write. The name is stored, whereas refresh reads
    // back as false straight afterwards, so it must not be used as a lasting flag.
    sys.setRefresh(true);
    sys.setHostName("unit-7");
    ASSERT_TRUE(config->setSystemConfig(sys));
    EXPECT_FALSE(config->systemConfig().isRefresh());
    EXPECT_EQ(config->systemConfig().getHostName(), "unit-7");
}

// Two small states kept by the store: a reconfiguration with a time-out, and the user agreement,
// which is marked by a file.
TEST_F(ConfigTest, ReconfigureStateAndUserAgreement)
{
    auto config = make();
    // A time-out of 0 has run out as soon as it is set, so the test can see the expired state
    // without waiting.
    config->setReconfigure(true, "busy", 0);
    EXPECT_TRUE(config->systemStatus().isReconfiguring());
    EXPECT_EQ(config->systemStatus().getReconfiguringMsg(), "busy");
    // Starts at -1, a value that a measured time cannot have, so the check for 0 or more proves
    // that the call filled it in.
    qint64 elapsed = -1;
    EXPECT_TRUE(config->hasReconfigureTimedOut(elapsed));
    EXPECT_GE(elapsed, 0);
    config->setReconfigure(false, "", -1);
    EXPECT_FALSE(config->systemStatus().isReconfiguring());
    EXPECT_TRUE(config->hasReconfigureTimedOut(elapsed)) << "a negative time-out keeps the previous one";
    // A new positive time-out replaces the 0 that the negative one had left in force, so the same
    // question now gets the opposite answer.
    config->setReconfigure(true, "long", 3600);
    EXPECT_FALSE(config->hasReconfigureTimedOut(elapsed));

    EXPECT_FALSE(config->eulaAcceptedFileExists());
    // Called twice because accepting must also succeed when the file is already there. The file
    // stays empty: that it exists is the whole information.
    EXPECT_TRUE(config->setEulaAsAccepted());
    EXPECT_TRUE(config->setEulaAsAccepted());
    EXPECT_TRUE(config->eulaAcceptedFileExists());
    EXPECT_EQ(QFile(eulaPath(config.get())).size(), 0);
    EXPECT_TRUE(config->status().isEulaAccepted());
}

// ---- Live slots ----

namespace {

// One level over the whole picture, so JPEG compression hardly shifts it and any pixel tells which
// picture was stored.
QImage grey(int level, int width = 64, int height = 36)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(QColor(level, level, level));
    return picture;
}

// The grey level of a preview data URL's JPEG (its centre pixel), -1 when it
// is not one.
int greyOf(const QString& data)
{
    // The space after the comma is part of the prefix, which makes it 24 characters long. The
    // tests below that decode a picture themselves skip it with mid(24).
    const QString prefix = "data:image/jpeg;base64, ";
    if (!data.startsWith(prefix))
        return -1;
    QImage decoded;
    if (!decoded.loadFromData(QByteArray::fromBase64(data.mid(prefix.size()).toLatin1()), "JPEG"))
        return -1;
    // Red, green and blue are equal in these pictures, so one channel is enough to give the level.
    return qRed(decoded.pixel(decoded.width() / 2, decoded.height() / 2));
}

}  // namespace

// A stored picture becomes its JPEG when read, once; a newer picture or a
// data URL replaces it, and every read gives a picture with its own timecode.
TEST_F(ConfigTest, PreviewPicturesAreEncodedWhenRead)
{
    auto config = make();
    QSignalSpy previews(config.get(), &RelmoConfig::previewChanged);
    // Slots run from 0 to 15, so 16 is refused, and so is a picture without content for a valid
    // slot.
    EXPECT_FALSE(config->insertVideoPicture(16, grey(10), "t", 75));
    EXPECT_FALSE(config->insertVideoPicture(3, QImage(), "t", 75));
    ASSERT_TRUE(config->insertVideoPicture(3, grey(40), "00:00:01:00", 75));
    QString data, timecode, again, againTimecode;
    ASSERT_TRUE(config->videoPreviewAt(3, data, timecode));
    // JPEG is lossy, hence a tolerance of 2. The levels used in this test, 40, 90 and 200, lie far
    // enough apart that no picture can be taken for another.
    EXPECT_NEAR(greyOf(data), 40, 2);
    EXPECT_EQ(timecode, "00:00:01:00");
    ASSERT_TRUE(config->videoPreviewAt(3, again, againTimecode));
    EXPECT_EQ(again, data);
    EXPECT_EQ(againTimecode, timecode);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(QByteArray::fromBase64(data.mid(24).toLatin1()), "JPEG"));
    EXPECT_EQ(decoded.size(), QSize(64, 36));

    ASSERT_TRUE(config->insertVideoPicture(3, grey(200), "00:00:02:00", 75));
    config->videoPreviewAt(3, data, timecode);
    EXPECT_NEAR(greyOf(data), 200, 2);
    EXPECT_EQ(timecode, "00:00:02:00");

    // A cleared slot stays clear, whatever picture waited before.
    ASSERT_TRUE(config->insertVideoPicture(3, grey(90), "00:00:03:00", 75));
    // The picture stored just before has not been read and so has not been encoded. Clearing has
    // to drop the waiting picture too, or the next read would bring it back.
    ASSERT_TRUE(config->insertVideoPreview(3, "", ""));
    config->videoPreviewAt(3, data, timecode);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(timecode.isEmpty());
    // Three pictures were accepted before and sent no previewChanged; the one signal belongs to
    // the insertVideoPreview call. Anyone waiting for the signal does not learn of stored
    // pictures.
    EXPECT_EQ(previews.count(), 1) << "only the data URL is signalled";
}

// Rows are taken at the caller's stride, and the pictures the slot hands
// back for refilling never show an older picture's pixels.
TEST_F(ConfigTest, PreviewPicturesFromRowsOfAnyStride)
{
    auto config = make();
    // A row has 64 * 3 = 192 bytes of pixels and 7 of padding, 199 in all. That is not a multiple
    // of 4, so code that assumed packed or aligned rows would shift each line and blur the two
    // halves.
    const int width = 64, height = 36, stride = width * 3 + 7;
    std::vector<unsigned char> rows(size_t(stride) * height, 0);
    // Fills the upper half with one level and the lower half with another, leaving the padding at
    // 0. Two halves show whether rows arrive in order, which a single level would not.
    auto paint = [&](int top, int bottom) {
        for (int y = 0; y < height; ++y)
            std::memset(rows.data() + size_t(y) * stride, y < height / 2 ? top : bottom, size_t(width) * 3);
    };
    // A stride of 191 bytes is shorter than a row of pixels, so the rows would overlap; it is
    // refused, as is a null pointer.
    EXPECT_FALSE(config->insertVideoPicture(2, rows.data(), width, height, width * 3 - 1, "t", 75));
    EXPECT_FALSE(config->insertVideoPicture(2, nullptr, width, height, stride, "t", 75));
    // The levels change in each round, top 30, 70, 110, 150 and bottom 220, 180, 140, 100. If a
    // reused picture kept old pixels, a later round would show the levels of an earlier one.
    for (int round = 0; round < 4; ++round) {
        const int top = 30 + 40 * round, bottom = 220 - 40 * round;
        paint(top, bottom);
        ASSERT_TRUE(config->insertVideoPicture(2, rows.data(), width, height, stride, QString::number(round), 75));
        // The caller's rows are its own again at once.
        paint(0, 0);
        // The read, and with it the encoding, comes after the buffer was painted black. The right
        // levels can then appear only if the store copied the rows during the insert.
        QString data, timecode;
        ASSERT_TRUE(config->videoPreviewAt(2, data, timecode));
        EXPECT_EQ(timecode, QString::number(round));
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(QByteArray::fromBase64(data.mid(24).toLatin1()), "JPEG"));
        ASSERT_EQ(decoded.size(), QSize(width, height));
        // Rows 4 and 31 lie well inside their halves, away from the border at row 18, where
        // compression mixes the two levels.
        EXPECT_NEAR(qRed(decoded.pixel(width / 2, 4)), top, 3);
        EXPECT_NEAR(qRed(decoded.pixel(width / 2, height - 5)), bottom, 3);
    }
}

// A writer storing pictures while readers read: every answer is a picture
// with the timecode it was stored with, also while pictures change size and
// the slot hands pictures back to be refilled.
TEST_F(ConfigTest, PreviewReadsMatchTheirTimecodeUnderWrites)
{
    auto config = make();
    // Tells the readers when to stop. It is cleared after the last picture is stored, so a reader
    // that sees false also finds a picture in the slot.
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        // Level and timecode are the same number, n % 250, so a read that paired one picture with
        // the timecode of another shows up as a mismatch. The width changes between 64 and 128
        // after each 25 pictures, which stops the slot from always refilling a picture of the same
        // size.
        for (int n = 0; n < 400; ++n)
            config->insertVideoPicture(5, grey(n % 250, n % 50 < 25 ? 64 : 128, 36), QString::number(n % 250), 75);
        writing = false;
    });
    // The second condition makes each reader check at least one picture, even if the writer
    // finishes before the reader starts. Reads before the first store come back empty and are
    // skipped.
    auto read = [&] {
        int checked = 0;
        while (writing || checked == 0) {
            QString data, timecode;
            config->videoPreviewAt(5, data, timecode);
            if (data.isEmpty())
                continue;
            EXPECT_NEAR(greyOf(data), timecode.toInt(), 2) << timecode.toStdString();
            ++checked;
        }
    };
    // Two reader threads and the test's own thread read at once, against one writer. The lambdas
    // refer to locals of this test, so all threads must be joined before it ends.
    std::thread reader(read);
    std::thread another(read);
    read();
    writer.join();
    reader.join();
    another.join();
}

// Previews, peaks and tile status live in 16 slots that are reached by absolute index or by
// device, bank and tile.
TEST_F(ConfigTest, LiveSlots)
{
    auto config = make();
    // Both texts start out filled, so the checks show that a read of a slot without a picture
    // clears them. Such a read still answers true, since the slot itself exists.
    QString data = "x", timecode = "y";
    EXPECT_TRUE(config->videoPreviewAt(0, 1, 2, data, timecode));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(timecode.isEmpty());

    QSignalSpy previews(config.get(), &RelmoConfig::previewChanged);
    EXPECT_FALSE(config->insertVideoPreview(16, "a", "b"));
    EXPECT_FALSE(config->insertVideoPreview(-1, "a", "b"));
    EXPECT_EQ(previews.count(), 0);
    // Written by position and read below by index: (1 * 2 + 1) * 4 + 3 = 15, the last slot.
    EXPECT_TRUE(config->insertVideoPreview(1, 1, 3, "data:image/jpeg;base64,AA", "01:00:00:00"));
    EXPECT_EQ(previews.count(), 1);
    EXPECT_TRUE(config->videoPreviewAt(15, data, timecode));
    EXPECT_EQ(data, "data:image/jpeg;base64,AA");

    const QList<OAITileAudioPeaks> peaks = config->allPeaks();
    ASSERT_EQ(peaks.size(), 16);
    // The reverse of the index formula. Slot 13, for example, is device 13 / 8 = 1, bank (13 / 4)
    // % 2 = 1 and tile 13 % 4 = 1.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(peaks.at(i).getDeviceIdx(), i / 8);
        EXPECT_EQ(peaks.at(i).getBankIdx(), (i / 4) % 2);
        EXPECT_EQ(peaks.at(i).getTileIdx(), i % 4);
        EXPECT_TRUE(peaks.at(i).getData().isEmpty());
    }
    OAITileStatus status;
    status.setFrameNumber(77);
    EXPECT_TRUE(config->insert(5, status));
    // The single lookup and the list must give the same record. An index past the last slot,
    // below, gives a record with nothing set.
    EXPECT_EQ(config->tileStatusAt(5).getFrameNumber(), 77);
    EXPECT_EQ(config->allTileStatus().at(5).getFrameNumber(), 77);
    EXPECT_FALSE(config->tileStatusAt(16).isSet());

    // Three stored banks per card: device 1, bank 0, tile 0 is index 12, the
    // slot built for device 1, bank 1, tile 0; device 1, bank 1 names none.
    config->insert(QStringLiteral("video/banksPerDevice"), 3);
    EXPECT_TRUE(config->insertVideoPreview(1, 0, 0, "twelve", "12"));
    EXPECT_TRUE(config->videoPreviewAt(12, data, timecode));
    EXPECT_EQ(data, "twelve");
    // The position reported by a slot is fixed when the slots are built, with two banks per
    // device, so slot 12 still says bank 1 although it was just written as bank 0.
    const OAITileAudioPeaks twelve = config->allPeaks().at(12);
    EXPECT_EQ(twelve.getDeviceIdx(), 1);
    EXPECT_EQ(twelve.getBankIdx(), 1);
    EXPECT_EQ(twelve.getTileIdx(), 0);
    // With three banks (1 * 3 + 1) * 4 + 0 = 16, one past the last slot. The number of slots does
    // not grow with the stored count.
    EXPECT_FALSE(config->insertVideoPreview(1, 1, 0, "sixteen", "16"));
}

// ---- Saving ----

TEST_F(ConfigTest, SaveWritesOnlyChangesAndNeverTheLiveKeys)
{
    auto config = make();
    // A new store has defaults that were never written, so the first save creates the file. Later
    // saves write only when something has changed since.
    ASSERT_TRUE(config->save());
    const QDateTime first = QFileInfo(filePath()).lastModified();
    // Deleting the file makes a write visible: save decides by its own record of changes and not
    // by looking at the disk, so the file stays away and the call still succeeds.
    QFile::remove(filePath());
    ASSERT_TRUE(config->save());
    EXPECT_FALSE(QFile::exists(filePath())) << "nothing changed: no write";

    // Status, sources and discovers describe the running unit. They are kept in the same store,
    // but do not count as a change and are left out of the file.
    OAIStatus status;
    status.setSystemUptime("1 day");
    config->insert(status);
    config->insert(QList<OAISource>() << OAISource());
    config->insert(QList<OAISystemDiscover>() << OAISystemDiscover());
    ASSERT_TRUE(config->save());
    EXPECT_FALSE(QFile::exists(filePath())) << "live keys alone do not make a save";

    OAIDebug debug;
    debug.setStatsLogging(true);
    config->insert(debug);
    ASSERT_TRUE(config->save());
    // The debug change triggers the write, but the whole tree is written and not just the change,
    // so buildInfo and the devices are there as well.
    const QJsonObject tree = savedTree();
    EXPECT_TRUE(tree.value("debug").toObject().value("statsLogging").toBool());
    for (const char* key : {"status", "sources", "discovers"})
        EXPECT_FALSE(tree.contains(key)) << key;
    EXPECT_TRUE(tree.contains("buildInfo"));
    EXPECT_TRUE(tree.value("video").toObject().contains("devices"));
    (void)first;
}

// A save that fails keeps the change unsaved and says why; the next save
// writes it. The failures are made so that they hold for root too: a write
// failure injected in the writer, and a folder where the file should be
// (the rename onto it is refused whoever asks); a read-only folder, which
// root writes anyway, is tried only for other users.
TEST_F(ConfigTest, FailedWriteIsRetried)
{
    struct Case {
        const char* what;
        int error;  // the errno the failed save reports
        std::function<void(RelmoConfig&)> block;
        std::function<void(RelmoConfig&)> unblock;
    };
    std::vector<Case> cases = {
        {"injected write failure", ENOSPC,
         [](RelmoConfig& config) {
             // The injected writer stands in for the write itself: it names the step that failed
             // and returns the errno, which must come out again in the save's outcome.
             config.setFileWriter([](const QString&, const QByteArray&, QString& step) {
                 step = QStringLiteral("write");
                 return ENOSPC;
             });
         },
         [](RelmoConfig& config) { config.setFileWriter(nullptr); }},
        {"a folder in the file's place", EISDIR,
         [this](RelmoConfig&) {
             // The subfolder makes the obstacle a folder with content. The file has to be removed
             // first, which is why each case starts with a save that creates it.
             ASSERT_TRUE(QFile::remove(filePath()));
             ASSERT_TRUE(QDir().mkpath(filePath() + "/in-the-way"));
         },
         [this](RelmoConfig&) { ASSERT_TRUE(QDir(filePath()).removeRecursively()); }},
    };
    // Permission bits do not stop root, so under root the save would succeed and the case would
    // report a failure that is none.
    if (geteuid() != 0) {
        cases.push_back({"read-only folder", EACCES,
                         [this](RelmoConfig&) {
                             // The file's folder can be read and entered, but no new entry can be
                             // made in it, so the save cannot put its temporary file there.
                             ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
                         },
                         [this](RelmoConfig&) {
                             // Write permission has to come back before anything else happens: the
                             // retry needs it, and so does the removal of the temporary folder at
                             // the end.
                             ASSERT_TRUE(QFile::setPermissions(
                                 dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
                         }});
    }
    // Each case's store loads what the case before it saved. Flipping the value each time makes
    // sure that the write is a real change: true, then false, then true.
    bool statsLogging = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto config = make();
        ASSERT_TRUE(config->save());
        // An assertion inside the lambda would leave only the lambda. The wrapper ends the test
        // here instead of going on without the obstacle in place.
        ASSERT_NO_FATAL_FAILURE(c.block(*config));
        statsLogging = !statsLogging;
        OAIDebug debug;
        debug.setStatsLogging(statsLogging);
        config->insert(debug);
        // saveNow is used because it returns the errno and text along with the result, where save
        // gives a bool. The obstacle is lifted right after it, so the search for leftovers and the
        // retry work on a usable folder.
        const RelmoConfig::SaveOutcome failed = config->saveNow();
        ASSERT_NO_FATAL_FAILURE(c.unblock(*config));
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.errorNumber, c.error) << failed.errorText.toStdString();
        // The change must remain pending after the failure. If it were marked as written, the
        // retry below would see nothing to do and the value would be lost at the next restart.
        EXPECT_TRUE(config->hasUnsavedChanges());
        EXPECT_EQ(zuktest::leftoverTemporaries(dir.path()), "") << "no temporary file is left";
        ASSERT_TRUE(config->save());
        EXPECT_FALSE(config->hasUnsavedChanges());
        EXPECT_EQ(savedTree().value("debug").toObject().value("statsLogging").toBool(), statsLogging);
    }
}

// The update messages (newest first) keep the newest ones only, whether
// they come one by one, as a whole list, or from an older, longer file.
TEST_F(ConfigTest, UpdateMessagesKeepTheNewestOnly)
{
    const int bound = RelmoConfig::kMaxUpdateMessages;
    {
        auto config = make();
        // Adds 20 messages more than the bound, each read, prepended and written back as a caller
        // would. m0 to m19 are pushed out, which leaves m(bound + 19) at the front and m20 at the
        // end.
        for (int i = 0; i < bound + 20; ++i) {
            QList<QString> messages = config->systemStatus().getUpdateMsg();
            messages.prepend(QStringLiteral("m%1").arg(i));
            OAISystemStatus change;
            change.setUpdateMsg(messages);
            ASSERT_TRUE(config->setSystemStatus(change));
        }
        const QList<QString> kept = config->systemStatus().getUpdateMsg();
        ASSERT_EQ(kept.size(), bound);
        EXPECT_EQ(kept.first(), QStringLiteral("m%1").arg(bound + 19));
        EXPECT_EQ(kept.last(), QStringLiteral("m20"));
    }
    // A list well past the bound, given in a file rather than by writes, to show that the load
    // applies the same limit.
    QJsonArray long618;
    for (int i = 0; i < 618; ++i)
        long618.append(QStringLiteral("old%1").arg(i));
    writeTree(QJsonObject{{"system", QJsonObject{{"status", QJsonObject{{"updateMsg", long618}}}}}});
    auto config = make();
    const QList<QString> kept = config->systemStatus().getUpdateMsg();
    ASSERT_EQ(kept.size(), bound);
    // The newest message stands first, so the surplus is cut from the end and old0 stays.
    EXPECT_EQ(kept.first(), QStringLiteral("old0"));
}

// Kills a process in the middle of saving and checks that the file is complete each time. This
// holds only if the new content replaces the file in one step instead of being written over the
// old one.
TEST_F(ConfigTest, KilledWriterLeavesAWholeFile)
{
    {
        auto config = make();
        ASSERT_TRUE(config->save());
    }
    QFile original(filePath());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The bytes from before the first round. A child killed before its first save finished leaves
    // exactly these, as long as no earlier round has saved.
    const QByteArray before = original.readAll();
    original.close();

    for (int round = 0; round < 5; ++round) {
        // The child builds a store over the same folder and saves without end, so it never returns
        // into gtest. SIGKILL also runs no destructors, so the child's copy of the fixture cannot
        // delete the folder the parent still uses.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto config = make();
            for (int i = 0;; ++i) {
                OAISettings s;
                // A long text makes the write take longer, and the letter changes from one turn to
                // the next, so each save has something new to write.
                s.setSystemLocation(QString(20000, QChar('a' + i % 26)));
                config->setAllSettings(s);
                config->save();
            }
        }
        // The waits are 20, 35, 50, 65 and 80 milliseconds, so the kill hits a different point of
        // the save cycle in each round.
        usleep(useconds_t(20000 + round * 15000));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that the file cannot change while it is read,
        // and no zombie process is left.
        waitpid(child, &status, 0);
        QFile after(filePath());
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        const QByteArray bytes = after.readAll();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        // A file cut short would not parse. The length test below adds that the text in it is
        // complete, all 20000 characters.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << "round " << round;
        const QString location =
            doc.object().value("v2").toObject().value("settings").toObject().value("systemLocation").toString();
        EXPECT_TRUE(bytes == before || location.size() == 20000) << "old or new, never a part";
    }
}

// ---- Time configuration ----

namespace {

// Stands in for the host: it notes each command and reports success, so the tests can compare what
// would have run without changing the machine's clock. The runner it hands out points back at it,
// so the recorder has to outlive the runner's use.
struct Recorder {
    QList<QStringList> commands;
    RelmoConfig::CommandRunner runner()
    {
        return [this](const QString& program, const QStringList& arguments) {
            // Program and arguments become one flat list, so an expected command can be written as
            // a single line such as timedatectl, set-ntp, false.
            commands.append(QStringList() << program << arguments);
            return 0;
        };
    }
};

} // namespace

// Adds a store that acts on its host. The recorder is a member, so it already receives the
// commands that the store's constructor gives.
class TimeConfigTest : public ConfigTest {
protected:
    // The runner is set before the store is built because the constructor applies the stored time
    // configuration at once. The serial number is what makes the store touch the host:
    // DevelopmentUnitTouchesNothing builds one without it and no command runs.
    std::unique_ptr<RelmoConfig> makeUnit()
    {
        RelmoConfig::setCommandRunner(recorder.runner());
        QMap<QString, QVariant> o = options();
        o["serialNumber"] = "SN-0012345";
        auto config = std::make_unique<RelmoConfig>(o);
        return config;
    }
    QString timesyncd() const
    {
        QFile f(dir.path() + "/timesyncd.conf");
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString("<none>");
    }
    Recorder recorder;
};

// The order matters: zone first, then NTP off, and NTP on with the service started last. The
// server file is written in between, as the failure cases further down show, so that NTP comes up
// with the new servers.
TEST_F(TimeConfigTest, StartUpAppliesTheStoredAutomaticConfiguration)
{
    auto config = makeUnit();
    const QList<QStringList> expected = {
        {"timedatectl", "set-timezone", "Etc/UTC"},
        {"timedatectl", "set-ntp", "false"},
        {"timedatectl", "set-ntp", "true"},
        {"systemctl", "start", "systemd-timesyncd"},
    };
    EXPECT_EQ(recorder.commands, expected);
    // Both server addresses go on one line with a space between them. With one address set, the
    // space is still written.
    EXPECT_EQ(timesyncd(), "[Time]\nNTP=pool.ntp.org \n");
}

// Without a serial number a change is accepted and stored, but no command is given and no file is
// written. The runner is installed all the same, so a command would be caught and not run.
TEST_F(TimeConfigTest, DevelopmentUnitTouchesNothing)
{
    RelmoConfig::setCommandRunner(recorder.runner());
    auto config = make();
    OAITimeConfig change;
    change.setNtpAddress2("ntp2.example.org");
    EXPECT_TRUE(config->setTimeConfig(change));
    EXPECT_TRUE(recorder.commands.isEmpty());
    EXPECT_EQ(timesyncd(), "<none>");
    EXPECT_EQ(config->timeConfig().getNtpAddress2(), "ntp2.example.org");
}

// A request against a stored configuration, with the commands it must lead to. For a refused
// request the list is empty, since nothing may run before the whole request has been checked.
struct TimeCase {
    const char* name;
    QJsonObject stored;   // merged over the defaults first, without running
    QJsonObject request;
    QList<QStringList> commands;
    bool accepted;
    const char* timesyncd;  // nullptr: not checked
};

// Like ConfigLoadTest, the parameter is a position in the table, here timeCases().
class TimePlanTest : public TimeConfigTest, public ::testing::WithParamInterface<int> {};

// Both modes start with the zone and NTP off. Manual mode then ends with set-time, which
// timedatectl refuses while NTP is on, and automatic mode ends with NTP on and the service start.
static std::vector<TimeCase> timeCases()
{
    const QStringList ntpOff = {"timedatectl", "set-ntp", "false"};
    const QStringList ntpOn = {"timedatectl", "set-ntp", "true"};
    const QStringList start = {"systemctl", "start", "systemd-timesyncd"};
    // The refusals cover texts that would change meaning further on. A line feed in a server would
    // start another line in timesyncd.conf, a space would make two servers out of one, and a
    // leading dash looks like an option. Zone names must match the table letter by letter,
    // including case.
    return {
        {"manual, only a date-time",
         {{"mode", "Manual"}},
         {{"dateTime", "2024-03-01T12:30:00"}},
         {{"timedatectl", "set-timezone", "Etc/UTC"}, ntpOff, {"timedatectl", "set-time", "2024-03-01 12:30:00"}},
         true, nullptr},
        {"time zone from the table",
         {},
         {{"timeZone", "(UTC+05:45) Kathmandu"}, {"ntpAddress1", "10.1.2.3"}},
         {{"timedatectl", "set-timezone", "Asia/Katmandu"}, ntpOff, ntpOn, start},
         true, "[Time]\nNTP=10.1.2.3 \n"},
        {"two servers",
         {},
         {{"ntpAddress1", "a.example.org"}, {"ntpAddress2", "2001:db8::1"}},
         {{"timedatectl", "set-timezone", "Etc/UTC"}, ntpOff, ntpOn, start},
         true, "[Time]\nNTP=a.example.org 2001:db8::1\n"},
        {"zone name in another case is refused", {}, {{"timeZone", "(utc+05:45) kathmandu"}}, {}, false, nullptr},
        {"date-time with a quote and a semicolon is refused",
         {{"mode", "Manual"}}, {{"dateTime", "2024-03-01 12:00\"; reboot"}}, {}, false, nullptr},
        {"date-time not in ISO form is refused", {{"mode", "Manual"}}, {{"dateTime", "next tuesday"}}, {}, false,
         nullptr},
        {"date-time with a fraction of a second is refused", {{"mode", "Manual"}},
         {{"dateTime", "2024-03-01T12:00:00.750"}}, {}, false, nullptr},
        {"server with a line feed is refused", {}, {{"ntpAddress2", "x\nFallbackNTP=evil"}}, {}, false, nullptr},
        {"server with a space is refused", {}, {{"ntpAddress1", "a b"}}, {}, false, nullptr},
        {"server with an option-like text is refused", {}, {{"ntpAddress1", "-x"}}, {}, false, nullptr},
        {"link-local server with its zone",
         {},
         {{"ntpAddress1", "fe80::1%eth0"}, {"ntpAddress2", "::ffff:192.0.2.1"}},
         {{"timedatectl", "set-timezone", "Etc/UTC"}, ntpOff, ntpOn, start},
         true, "[Time]\nNTP=fe80::1%eth0 ::ffff:192.0.2.1\n"},
        {"zone with a space is refused", {}, {{"ntpAddress1", "fe80::1%eth0 evil.example"}}, {}, false, nullptr},
        {"date-time on February 29 of a leap year",
         {{"mode", "Manual"}},
         {{"dateTime", "2024-02-29 23:59"}},
         {{"timedatectl", "set-timezone", "Etc/UTC"}, ntpOff, {"timedatectl", "set-time", "2024-02-29 23:59:00"}},
         true, nullptr},
        {"date-time at hour 24 is refused", {{"mode", "Manual"}}, {{"dateTime", "2024-03-01T24:00:00"}}, {}, false,
         nullptr},
    };
}

TEST_P(TimePlanTest, Plan)
{
    const TimeCase tc = timeCases().at(size_t(GetParam()));
    SCOPED_TRACE(tc.name);
    auto config = makeUnit();
    // Takes just the mode from the case's stored part; other members written there would be
    // ignored. The insert puts the record in the store without giving commands.
    if (!tc.stored.isEmpty()) {
        OAITimeConfig stored = config->timeConfig();
        OAITimeConfig over;
        over.fromJsonObject(tc.stored);
        if (over.is_mode_Set())
            stored.setMode(over.getMode());
        config->insert(stored);
    }
    const OAITimeConfig before = config->timeConfig();
    {
        // Two known messages, so that a refusal that added its reason to the list would show up in
        // the comparison below.
        OAISystemStatus earlier;
        earlier.setUpdateMsg({QStringLiteral("Upload complete"), QStringLiteral("Upload started")});
        config->setSystemStatus(earlier);
    }
    // Building the store has already applied the configuration. The file and the commands of that
    // start are cleared, so what is checked below comes from the request alone.
    QFile::remove(dir.path() + "/timesyncd.conf");
    recorder.commands.clear();

    OAITimeConfig request;
    request.fromJsonObject(tc.request);
    EXPECT_EQ(config->setTimeConfig(request), tc.accepted);
    // The lists must match completely and in order, so a command too many fails as well.
    EXPECT_EQ(recorder.commands, tc.commands);
    if (tc.timesyncd) {
        EXPECT_EQ(timesyncd(), tc.timesyncd);
    }
    const OAITimeConfig after = config->timeConfig();
    // Checked for accepted and refused requests alike: the date and time is carried out once and
    // never kept in the record.
    EXPECT_TRUE(after.getDateTime().isEmpty());
    if (tc.accepted) {
        // The message belongs to the latest request. It is empty after one that was accepted and
        // holds the reason after one that was refused.
        EXPECT_TRUE(config->timeConfigMessage().isEmpty());
    } else {
        EXPECT_EQ(after.asJsonObject(), before.asJsonObject()) << "a refused request changes nothing";
        EXPECT_FALSE(config->timeConfigMessage().isEmpty());
        // The refusal's reason is the caller's answer only: the update
        // messages stay as they were.
        EXPECT_EQ(config->systemStatus().getUpdateMsg(), (QList<QString>{"Upload complete", "Upload started"}));
        // The old file was removed above, so a missing file proves that a refused request did not
        // write it.
        EXPECT_EQ(timesyncd(), "<none>");
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, TimePlanTest, ::testing::Range(0, int(timeCases().size())));

// A refused time configuration changes no record, whatever it is refused
// for: with the update messages full, three refusals leave the whole stored
// record as it was and mark nothing for saving.
TEST_F(TimeConfigTest, RefusalsChangeNoRecord)
{
    auto config = makeUnit();
    // Fills the list to its limit, where one more message would push out the oldest and so change
    // the record.
    QList<QString> earlier;
    for (int i = 0; i < RelmoConfig::kMaxUpdateMessages; ++i)
        earlier.append(QStringLiteral("message %1").arg(i));
    OAISystemStatus status;
    status.setUpdateMsg(earlier);
    config->setSystemStatus(status);
    // Clears the pending state, so that the last check tells whether a refusal marked anything for
    // saving.
    ASSERT_TRUE(config->save());
    const QJsonObject before = config->record();
    // One refusal for each kind of value: zone, server, date and time. The last body also has a
    // valid mode, which must not be stored when the member beside it is refused.
    const QList<QJsonObject> refused = {{{"timeZone", "Mars/Base"}},
                                        {{"ntpAddress1", "not a host"}},
                                        {{"mode", "Manual"}, {"dateTime", "next tuesday"}}};
    for (const QJsonObject& body : refused) {
        OAITimeConfig request;
        request.fromJsonObject(body);
        EXPECT_FALSE(config->setTimeConfig(request)) << QJsonDocument(body).toJson().toStdString();
        EXPECT_FALSE(config->timeConfigMessage().isEmpty());
    }
    EXPECT_EQ(config->record(), before);
    EXPECT_EQ(config->systemStatus().getUpdateMsg(), earlier);
    EXPECT_FALSE(config->hasUnsavedChanges());
}

// A stored time value the rules refuse (a file written by hand, or by a
// version with other rules) never blocks a write of the other members: the
// load replaces it by its default, names it and keeps the original, and a
// value stored afterwards is not checked again by a write that leaves it.
TEST_F(TimeConfigTest, StoredRefusedValuesNeverBlockOtherWrites)
{
    // Two members the rules refuse and two they accept, so the load has to judge each one by
    // itself.
    writeTree(QJsonObject{{"timeConfig", QJsonObject{{"timeZone", "Mars/Base"},
                                                     {"ntpAddress1", "not a host"},
                                                     {"ntpAddress2", "ntp2.example.org"},
                                                     {"mode", "Automatic"}}}});
    auto config = makeUnit();
    EXPECT_EQ(config->timeConfig().getTimeZone(), "(UTC) Coordinated Universal Time");
    // Asks only that the bad server was replaced by something usable, without tying this test to
    // the default's name.
    EXPECT_NE(config->timeConfig().getNtpAddress1(), "not a host");
    EXPECT_FALSE(config->timeConfig().getNtpAddress1().isEmpty());
    EXPECT_EQ(config->timeConfig().getNtpAddress2(), "ntp2.example.org");
    EXPECT_TRUE(config->unreadFields().contains("timeConfig/timeZone"));
    EXPECT_TRUE(config->unreadFields().contains("timeConfig/ntpAddress1"));
    EXPECT_FALSE(config->unreadFields().contains("timeConfig/ntpAddress2"));
    EXPECT_FALSE(config->unreadCopyPath().isEmpty());

    // A value in the store the rules refuse, put there behind the writes' back.
    config->zuk::ConfigJson::insert(QStringLiteral("timeConfig/timeZone"), QStringLiteral("Mars/Base"));
    // The stored zone is one the rules refuse, but this request does not name a zone, so it
    // passes. Checking the merged record instead of the request would block each later write until
    // someone repaired the zone.
    EXPECT_TRUE(config->setTimeConfig(OAITimeConfig())) << config->timeConfigMessage().toStdString();
    OAITimeConfig mode;
    mode.setMode(OAITimeMode(QStringLiteral("Manual")));
    EXPECT_TRUE(config->setTimeConfig(mode)) << config->timeConfigMessage().toStdString();
    EXPECT_EQ(config->timeConfig().getMode().asJson(), "Manual");
    OAITimeConfig zone;
    zone.setTimeZone(QStringLiteral("Venus/Base"));
    // The same kind of value in the request itself is refused, so the leniency covers stored
    // members and not new ones.
    EXPECT_FALSE(config->setTimeConfig(zone));
}

// Checks the number of rows and a few picked entries, among them both ends of the offset range and
// a name with an apostrophe.
TEST(TimeZoneTable, HasEveryRow)
{
    EXPECT_EQ(relmoTimeZoneCount(), 139);
    // The sign is meant to differ: zones named Etc/GMT count the other way round, so UTC-12:00 is
    // Etc/GMT+12.
    EXPECT_EQ(relmoTimeZoneFor("(UTC-12:00) International Date Line West"), "Etc/GMT+12");
    EXPECT_EQ(relmoTimeZoneFor("(UTC+14:00) Kiritimati Island"), "Pacific/Kiritimati");
    EXPECT_EQ(relmoTimeZoneFor("(UTC+13:00) Nuku'alofa"), "Pacific/Tongatapu");
    EXPECT_EQ(relmoTimeZoneFor(""), "");
}

// ---- Commands the host refuses, date-time bounds, stored commands ----

namespace {

// A runner that records every command and answers the exit code `exitOf`
// gives for its line (program first).
struct FailingRunner {
    std::function<int(const QStringList&)> exitOf;
    QList<QStringList> commands;
    // The command is noted before its exit code is worked out, so a command that fails appears in
    // the list as well. The returned runner points to this object and must be replaced before the
    // object goes away.
    RelmoConfig::CommandRunner runner()
    {
        return [this](const QString& program, const QStringList& arguments) {
            commands.append(QStringList{program} + arguments);
            return exitOf(commands.last());
        };
    }
};

// Every warning the store logs while it is installed.
QStringList* g_warnings = nullptr;
// Qt takes a plain function as its handler, which cannot carry state, so the target list is
// reached through a global pointer. While it is installed, other kinds of messages are dropped and
// not passed to the handler before it.
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (g_warnings && type == QtWarningMsg)
        g_warnings->append(text);
}
// Collects warnings from its construction to the end of its scope. Captures cannot be nested,
// because the end of the inner one sets the shared pointer to null and the outer one would receive
// nothing more.
struct WarningCapture {
    QStringList lines;
    QtMessageHandler previous;
    // The handler is installed before the pointer is set, and the destructor clears the pointer
    // before it restores the handler. In both gaps the null check in keepWarning covers a message
    // that arrives.
    WarningCapture() : previous(qInstallMessageHandler(keepWarning)) { g_warnings = &lines; }
    ~WarningCapture()
    {
        g_warnings = nullptr;
        qInstallMessageHandler(previous);
    }
    bool has(const QString& part) const
    {
        for (const QString& line : lines)
            if (line.contains(part))
                return true;
        return false;
    }
};

} // namespace

// A valid request together with a host that refuses some step of it. The request is accepted in
// each case; what differs is how far the commands get and what the message says about it.
struct CommandFailureCase {
    const char* name;
    QJsonObject request;
    // Decides by the whole command line. As with QProcess, -2 stands for a program that could not
    // be started and -1 for one that crashed; the message words these differently from a plain
    // exit code.
    std::function<int(const QStringList&)> exitOf;
    QList<QStringList> commands; // what runs: nothing after a failed command
    QStringList said;            // parts of the message, in order
};

TEST_F(TimeConfigTest, AFailedCommandIsReportedAndTheRecordStoredAsAsked)
{
    const QStringList zone = {"timedatectl", "set-timezone", "Etc/UTC"};
    const QStringList ntpOff = {"timedatectl", "set-ntp", "false"};
    const QStringList ntpOn = {"timedatectl", "set-ntp", "true"};
    const QStringList start = {"systemctl", "start", "systemd-timesyncd"};
    const QStringList setTime = {"timedatectl", "set-time", "2024-03-01 12:30:00"};
    // The cases fail at different steps. If set-ntp false fails, the zone has been set, so the
    // message lists it as done and names the server file, set-ntp true and the service start as
    // not done. If the first command fails, the host is reported as unchanged.
    const std::vector<CommandFailureCase> cases = {
        {"set-time refused", {{"mode", "Manual"}, {"dateTime", "2024-03-01T12:30:00"}},
         [](const QStringList& c) { return c.value(1) == "set-time" ? 1 : 0; }, {zone, ntpOff, setTime},
         {"stored as sent, but not applied to the host in full: ",
          "\"timedatectl set-time 2024-03-01 12:30:00\" failed (exit code 1)",
          "The host holds what was done before it: time zone Etc/UTC, NTP off."}},
        {"timedatectl missing", {{"mode", "Manual"}, {"dateTime", "2024-03-01T12:30:00"}},
         [](const QStringList& c) { return c.value(0) == "timedatectl" ? -2 : 0; }, {zone},
         {"\"timedatectl set-timezone Etc/UTC\" failed (could not be started)", "The host is left as it was",
          "not done: \"timedatectl set-ntp false\", \"timedatectl set-time 2024-03-01 12:30:00\"."}},
        {"set-ntp false refused", {{"ntpAddress1", "ntp.example.org"}},
         [](const QStringList& c) { return c == QStringList{"timedatectl", "set-ntp", "false"} ? 1 : 0; },
         {zone, ntpOff},
         {"\"timedatectl set-ntp false\" failed (exit code 1)", "time zone Etc/UTC",
          "not done: NTP servers in", "\"timedatectl set-ntp true\", \"systemctl start systemd-timesyncd\"."}},
        {"timesyncd crashed", {{"ntpAddress1", "ntp.example.org"}},
         [](const QStringList& c) { return c.value(0) == "systemctl" ? -1 : 0; }, {zone, ntpOff, ntpOn, start},
         {"\"systemctl start systemd-timesyncd\" failed (crashed)", "NTP off, NTP servers in", ", NTP on."}},
        {"every step done", {{"ntpAddress1", "ntp.example.org"}}, [](const QStringList&) { return 0; },
         {zone, ntpOff, ntpOn, start}, {}},
    };
    for (const CommandFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        FailingRunner failing{c.exitOf, {}};
        // The store is built with the recorder's runner, so the commands of its start succeed and
        // do not appear in the failing runner's list. The failing one is installed just for the
        // request.
        auto config = makeUnit();
        RelmoConfig::setCommandRunner(failing.runner());
        OAITimeConfig request;
        request.fromJsonObject(c.request);
        // Starts with a text so that the success case proves the call clears it.
        QString notApplied = "not cleared";
        WarningCapture warnings;
        // The result says whether the request was taken, not whether the host followed. A caller
        // learns of a failed command only from the second argument.
        EXPECT_TRUE(config->setTimeConfig(request, &notApplied)) << "a record taken is stored";
        EXPECT_EQ(failing.commands, c.commands);
        int at = 0;
        for (const QString& part : c.said) {
            // Each part is searched for from the place where the last one was found, so the parts
            // must appear in the listed order. A missing part gives -1, and max then keeps the old
            // position for the next search.
            const int found = notApplied.indexOf(part, at);
            EXPECT_GE(found, at) << part.toStdString() << " in " << notApplied.toStdString();
            at = std::max(at, found);
        }
        if (c.said.isEmpty()) {
            EXPECT_TRUE(notApplied.isEmpty()) << notApplied.toStdString();
        } else {
            EXPECT_TRUE(warnings.has(QStringLiteral("not applied to the host in full"))) << "the log says it";
        }
        // The record says what was asked, the date and time left empty.
        const QJsonObject stored = config->timeConfig().asJsonObject();
        // Each member is stored as sent even though the host did not take it. The date and time is
        // the exception: it is left empty whether or not set-time worked.
        for (auto it = c.request.begin(); it != c.request.end(); ++it)
            EXPECT_EQ(stored.value(it.key()), it.key() == "dateTime" ? QJsonValue("") : it.value()) << it.key().toStdString();
        // failing ends with this round while the static runner would still point to it, so the
        // recorder's runner goes back in before the next store is built.
        RelmoConfig::setCommandRunner(recorder.runner());
    }
}

// A timesyncd file that cannot be written is reported; the steps go on, so
// NTP runs with the servers the file held before.
TEST_F(TimeConfigTest, ATimesyncdFileNotWrittenIsReported)
{
    auto config = makeUnit();
    QFile::remove(dir.filePath("timesyncd.conf"));
    // A folder under the file's name makes the write fail for root too, which a read-only file
    // would not.
    ASSERT_TRUE(QDir(dir.path()).mkpath("timesyncd.conf")) << "a folder where the file belongs";
    recorder.commands.clear();
    OAITimeConfig request;
    request.setNtpAddress1("ntp.example.org");
    QString notApplied;
    EXPECT_TRUE(config->setTimeConfig(request, &notApplied));
    EXPECT_TRUE(notApplied.contains("writing the NTP servers to " + dir.path() + "/timesyncd.conf failed"))
        << notApplied.toStdString();
    EXPECT_TRUE(notApplied.contains("NTP runs with the servers the file held before")) << notApplied.toStdString();
    // Zone, NTP off, NTP on and service start. A failed command stops the steps after it, but a
    // failed file does not, because NTP can still run with the old servers.
    EXPECT_EQ(recorder.commands.size(), 4) << "the steps after the file still run";
    EXPECT_EQ(config->timeConfig().getNtpAddress1(), "ntp.example.org");
}

// A date and time is taken when its instant, with its offset applied, lies in
// the years 1000 to 9999; the form handed on is the local one (UTC here).
TEST_F(TimeConfigTest, DateTimesOutsideTheStatedYearsOnceTheirOffsetIsAppliedAreRefused)
{
    const QByteArray zoneBefore = qgetenv("TZ");
    // qgetenv gives the same empty result for a variable that is unset and one that is empty, so
    // the difference is remembered here to restore the environment exactly.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "UTC");
    // Changing TZ has no reliable effect until tzset reads it. With UTC fixed, the expected local
    // times hold on any machine.
    tzset();
    // The pairs lie one second or one minute around the limits. 23:59:59-00:01 on the last day of
    // 9999 is a minute later in UTC and falls into the year 10000, while 23:58:59-00:01 is exactly
    // 23:59:59 and is taken. At the lower end 00:00+00:01 falls into the year 999, and 00:01+00:01
    // is the first instant allowed.
    const struct {
        const char* text;
        const char* handedOn; // nullptr: refused
    } cases[] = {
        {"9999-12-31T23:59:59-00:01", nullptr},
        {"1000-01-01T00:00+00:01", nullptr},
        {"9999-12-31T12:00:00-23:59", nullptr},
        {"1000-01-01T23:58:59+23:59", nullptr},
        {"9999-12-31T23:59:59Z", "9999-12-31 23:59:59"},
        {"9999-12-31T23:58:59-00:01", "9999-12-31 23:59:59"},
        {"1000-01-01T00:00:00Z", "1000-01-01 00:00:00"},
        {"1000-01-01T00:01+00:01", "1000-01-01 00:00:00"},
        {"1000-01-01T00:00", "1000-01-01 00:00:00"},
        {"9999-12-31 23:59", "9999-12-31 23:59:00"},
    };
    auto config = makeUnit();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // One store serves all cases, so the commands of the case before have to go, or the check
        // that nothing ran would see them.
        recorder.commands.clear();
        OAITimeConfig request;
        request.setMode(OAITimeMode(QStringLiteral("Manual")));
        request.setDateTime(QString::fromLatin1(c.text));
        EXPECT_EQ(config->setTimeConfig(request), c.handedOn != nullptr);
        if (!c.handedOn) {
            EXPECT_TRUE(recorder.commands.isEmpty()) << "nothing runs";
            // The message quotes the text as it was sent, with its offset, and not the converted
            // instant.
            EXPECT_EQ(config->timeConfigMessage(),
                      QStringLiteral("date and time outside the years 1000 to 9999 once its offset is applied: ") +
                          c.text);
            continue;
        }
        ASSERT_FALSE(recorder.commands.isEmpty());
        // set-time is the last step of the manual mode. Its argument always has seconds and no
        // offset, whatever form the request used.
        EXPECT_EQ(recorder.commands.last(), (QStringList{"timedatectl", "set-time", c.handedOn}));
    }
    // Puts the variable back as it was, or removes it if it did not exist, because the tests after
    // this one run in the same process.
    if (hadZone)
        qputenv("TZ", zoneBefore);
    else
        qunsetenv("TZ");
    tzset();
}

// A date and time in the file (written by hand, or by an older version) is
// left out at the load with the line and the copy the others get: it is not
// set at start, nor by the next write, whatever that write sets.
TEST_F(TimeConfigTest, AStoredDateTimeIsLeftOutAndNeverRunAgain)
{
    writeTree(QJsonObject{{"timeConfig", QJsonObject{{"mode", "Manual"}, {"dateTime", "2024-03-01T12:30:00"}}}});
    // Declared outside the block so that the store outlives the capture, which ends with the block
    // and covers just the load.
    std::unique_ptr<RelmoConfig> config;
    {
        WarningCapture warnings;
        config = makeUnit();
        EXPECT_TRUE(warnings.has(QStringLiteral("timeConfig.dateTime: a command, never stored, left out")))
            << warnings.lines.join("\n").toStdString();
    }
    // Looks through the recorder's list at the moment it is called, so it can be asked again after
    // each start and each write.
    const auto setTimeRan = [this] {
        for (const QStringList& command : recorder.commands)
            if (command.value(1) == "set-time")
                return true;
        return false;
    };
    EXPECT_FALSE(setTimeRan()) << "not set at start";
    EXPECT_EQ(recorder.commands.size(), 2) << "the zone and NTP off of the manual mode";
    EXPECT_TRUE(config->timeConfig().getDateTime().isEmpty());
    EXPECT_TRUE(config->unreadFields().contains("timeConfig/dateTime")) << config->unreadFields().join(", ").toStdString();
    ASSERT_FALSE(config->unreadCopyPath().isEmpty());
    QFile copy(config->unreadCopyPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The value is gone from the store but still in the copy, so an operator can see what the file
    // had asked for.
    EXPECT_EQ(QJsonDocument::fromJson(copy.readAll()).object()["v2"].toObject()["timeConfig"].toObject()["dateTime"],
              QJsonValue("2024-03-01T12:30:00"));

    // One put in the store behind the writes' back is not run by a write of {}.
    config->zuk::ConfigJson::insert(QStringLiteral("timeConfig/dateTime"), QStringLiteral("2024-03-01T12:30:00"));
    recorder.commands.clear();
    // A write that sets nothing still applies the stored zone and mode again, which is why
    // commands are expected here, but set-time must not be among them.
    EXPECT_TRUE(config->setTimeConfig(OAITimeConfig()));
    EXPECT_FALSE(setTimeRan()) << "not set by a write of {}";
    EXPECT_FALSE(recorder.commands.isEmpty());
    // The write also clears the date that was planted in the store, so no later step can pick it
    // up.
    EXPECT_TRUE(config->timeConfig().getDateTime().isEmpty());
    // A stored empty text is the store's own: no line, no copy.
    config.reset();
    writeTree(QJsonObject{{"timeConfig", QJsonObject{{"mode", "Manual"}, {"dateTime", ""}}}});
    recorder.commands.clear();
    // Installed before the store is built, because the line it must not find would be logged
    // during the load.
    WarningCapture quiet;
    config = makeUnit();
    EXPECT_FALSE(config->unreadFields().contains("timeConfig/dateTime"));
    EXPECT_FALSE(quiet.has(QStringLiteral("dateTime")));
    EXPECT_FALSE(setTimeRan());
}

// A stored favourite that sets nothing ({}, or only members no record reads)
// is dropped as a null one is, with the line and the copy.
TEST_F(ConfigTest, StoredFavouritesThatHoldNothingAreDropped)
{
    // Five entries, of which 1 and 2 set nothing that a favourite record reads. The entry at 4
    // does set a name, though an empty one, and so has to stay.
    const QJsonArray favorites{QJsonObject{{"name", "CAM A"}}, QJsonObject(), QJsonObject{{"label", "x"}},
                               QJsonObject{{"name", "CAM B"}}, QJsonObject{{"name", ""}}};
    writeTree(QJsonObject{{"favorites", favorites}});
    WarningCapture warnings;
    auto config = make();
    QStringList names;
    for (const OAIFavoriteSource& f : config->allFavorites())
        names.append(f.getName());
    EXPECT_EQ(names, QStringList({"CAM A", "CAM B", ""})) << "an empty name is a name";
    // The positions are those of the stored list: the second line says 2, although dropping entry
    // 1 has moved the later ones up by then.
    EXPECT_TRUE(warnings.has(QStringLiteral("favorites[1]: holds nothing, dropped")));
    EXPECT_TRUE(warnings.has(QStringLiteral("favorites[2]: holds nothing, dropped")));
    ASSERT_FALSE(config->unreadCopyPath().isEmpty());
    QFile copy(config->unreadCopyPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy has to equal the whole stored list, including the two entries that were dropped.
    EXPECT_EQ(QJsonDocument::fromJson(copy.readAll()).object()["v2"].toObject()["favorites"].toArray(), favorites);
}
