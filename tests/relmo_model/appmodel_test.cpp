// Application, device and bank models on the simulated cards, with recording
// engines: card scan, claim and release of the cards, what the banks push
// into their engines, engine limits, clean-up order, the NDI configuration
// file and thread naming.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

#include "kdr7card.h"
#include "kdr7devicescanner.h"
#include "kdr7simfirmwareapi.h"
#include "kdr7simtestapi.h"
#include "recordingengines.h"
#include "relmoappmodel.h"
#include "relmobankmodel.h"
#include "relmodevicemodel.h"
#include "relmotile.h"
#include "zukwait.h"
#include "zukrequire.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <memory>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The tests build on this fixture: a temporary folder, reset simulated cards and a call log that
// the recording engines write to. SetUp doesn't build the model, because the configuration file,
// the environment limits and the task hooks have to be in place before its constructor runs. A
// test prepares these, calls start(), and compares what the model stored or what the engines
// logged.
class AppModelTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The card handle is checked before it is used, and the folder before a test writes into
        // it. Engines are replaced by recording ones before a model can exist, so none is built
        // with the default factory.
        testApplication();
        sim = KDR7SimGetTestAPI();
        ZUK_TEST_REQUIRE(sim != nullptr, zuktest::kNoSimulatedCards);
        sim->ResetAll();
        ASSERT_TRUE(dir.isValid());
        RecordingEngines::install(log);
        // Limits inherited from the calling shell would keep banks closed and change the engine
        // calls that the tests count.
        unsetenv("ZUK_RELMO_MAX_ENGINE_BANKS");
        unsetenv("ZUK_RELMO_MAX_ENGINE_DEVICES");
    }
    // Also runs after a test that ended early on a failed ASSERT, so it cleans up a model that is
    // still there. A test that has already called cleanup() and reset() leaves the pointer null,
    // and the block is skipped.
    void TearDown() override
    {
        if (model) {
            model->cleanup();
            model.reset();
        }
        // A factory can refer to this fixture, as the one in AStopDropsTheQueuedSwitches does by
        // capturing `this`. It is taken out after the model is gone and before the fixture is
        // destroyed.
        RelmoBankEngines::setFactory(nullptr);
        unsetenv("ZUK_RELMO_MAX_ENGINE_BANKS");
        unsetenv("ZUK_RELMO_MAX_ENGINE_DEVICES");
        // The handle is null when SetUp found no simulated cards, and TearDown still runs then.
        if (sim)
            sim->ResetAll();
    }

    // Discovery is off unless a test asks for it, so the discovery and metadata tasks don't run
    // beside tests that have no use for them.
    QMap<QString, QVariant> options(bool discovery = false) const
    {
        QMap<QString, QVariant> o = modelTestOptions(dir.path());
        o["ndiDiscovery"] = discovery;
        return o;
    }
    // Puts the tree under the "v2" key and replaces the whole file. Call it before start(), since
    // the stored settings are taken up while the model is built.
    void writeTree(const QJsonObject& tree) const
    {
        QFile f(dir.path() + "/ndirelmo.json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{"v2", tree}}).toJson());
    }
    // The assignment builds the new model before it destroys an old one. A test that starts twice
    // must therefore call cleanup() and reset() in between, or two models would hold the same
    // cards for a while.
    RelmoAppModel& start(bool discovery = false)
    {
        model = std::make_unique<RelmoAppModel>(options(discovery), QList<zuk::LogType>());
        return *model;
    }

    KDR7SimTestAPI* sim = nullptr;
    QTemporaryDir dir;
    CallLog log;
    // Declared last, so it is destroyed first, while the log and the folder it works with still
    // exist.
    std::unique_ptr<RelmoAppModel> model;
};

// The count is taken from the array, so the two cannot disagree. An empty array stores a count of
// 0 and leaves it to the card scan to add the devices.
QJsonObject devicesTree(const QJsonArray& devices)
{
    return QJsonObject{{"video", QJsonObject{{"count", devices.size()}, {"devices", devices}}}};
}

} // namespace

TEST_F(AppModelTest, AStoredReconfigurationEndedWithItsRun)
{
    // The restart stores "restarting the application" before the process
    // ends; the next run must not show it.
    QJsonObject tree = devicesTree({});
    // The update message sits in the same record as the two reconfiguration values. Without it, a
    // start that wiped the whole record would pass as well.
    tree["system"] = QJsonObject{{"status", QJsonObject{{"reconfiguring", true},
                                                        {"reconfiguringMsg", "restarting the application"},
                                                        {"updateMsg", QJsonArray{"Upload complete"}}}}};
    writeTree(tree);
    RelmoAppModel& m = start();
    const OAISystemStatus status = m.config().systemStatus();
    EXPECT_FALSE(status.isReconfiguring());
    EXPECT_TRUE(status.getReconfiguringMsg().isEmpty());
    EXPECT_EQ(status.getUpdateMsg(), QList<QString>{"Upload complete"}) << "the rest of the record stays";
}

// The statistics archive's folder lies beside the statistics folder; what
// a killed run left there goes when the model is built, anything else stays.
TEST_F(AppModelTest, ArchivesAKilledRunLeftAreRemovedAtStart)
{
    const QString archives = dir.path() + "/stats-archive";
    ASSERT_TRUE(QDir().mkpath(archives));
    // Two names follow the archive pattern with different endings and one doesn't. The files must
    // exist before start(), because the removal is part of building the model.
    for (const char* name : {"csvfiles-Ab12Cd.tgz", "csvfiles-x9Y8z7.tgz", "notes.txt"}) {
        QFile f(archives + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half an archive");
    }
    RelmoAppModel& m = start();
    EXPECT_EQ(m.statsDirectory(), dir.path() + "/stats");
    EXPECT_EQ(m.archiveDirectory(), archives);
    EXPECT_EQ(QDir(archives).entryList(QDir::Files), QStringList{"notes.txt"});
}

// Two cards are present, so three stored devices must shrink to two and one stored device must
// grow to two, while the first keeps its stored settings.
TEST_F(AppModelTest, ScanFitsTheStoredDevicesToTheCards)
{
    ASSERT_EQ(sim->NumCards(), 2u);
    struct Case {
        int stored;
        const char* firstDirection;
    };
    // A device stored without a direction captures SDI, so NDI to SDI on the first device shows
    // that its stored value was kept and not replaced by the default.
    for (const Case c : {Case{3, "DirectionNdiToSdi"}, Case{1, "DirectionNdiToSdi"}}) {
        SCOPED_TRACE(c.stored);
        QJsonArray devices;
        for (int i = 0; i < c.stored; ++i)
            devices.append(QJsonObject{{"direction", i == 0 ? c.firstDirection : "DirectionSdiToNdi"}});
        writeTree(devicesTree(devices));
        RelmoAppModel& m = start();
        RelmoConfig& config = m.config();
        EXPECT_EQ(config.numVideoDevices(), 2);
        ASSERT_EQ(config.allVideoDevices().size(), 2);
        EXPECT_EQ(config.videoDeviceAt(0).getDirection().asJson(), c.firstDirection);
        // The last tile of the last bank shows the numbering across cards: device 1 x 8 + bank 1 x
        // 4 + tile 3 + 1 = channel 16, in the 4K group 13 to 16. No tile was stored for it, so its
        // texts are the defaults.
        const OAITile added = config.tileAt(1, 1, 3);
        EXPECT_TRUE(added.isEnabled());
        EXPECT_EQ(added.getDefaultHdDescription(), "HD CH 16");
        EXPECT_EQ(added.getDefault4kDescription(), "4K GRP 13 - 16");
        EXPECT_EQ(m.deviceModels().size(), 2);
        EXPECT_EQ(m.deviceModels().at(1)->numBanks(), 2);
        model->cleanup();
        model.reset();
        QFile::remove(dir.path() + "/ndirelmo.json");
    }
}

TEST_F(AppModelTest, ClaimsTheCardsAndReleasesThemAtCleanup)
{
    {
        CKDR7Card card;
        ASSERT_TRUE(CKDR7DeviceScanner::GetDeviceAtIndex(0, card));
        // A known mode is set before the model claims the card, so the check after cleanup can
        // tell a restored mode from one that merely happens to be there. The block closes this
        // card object before the model starts.
        ASSERT_TRUE(card.SetEveryFrameServices(KDR7_STANDARD_TASKS));
    }
    start();
    for (unsigned i = 0; i < 2; ++i) {
        CKDR7Card card;
        ASSERT_TRUE(CKDR7DeviceScanner::GetDeviceAtIndex(i, card));
        // Starts on a value the test doesn't expect, so a call that succeeds without filling it in
        // still fails the comparison. The mode, code and pid further down are preset for the same
        // reason.
        KDR7EveryFrameTaskMode mode = KDR7_DISABLE_TASKS;
        ASSERT_TRUE(card.GetEveryFrameServices(mode));
        EXPECT_EQ(mode, KDR7_OEM_TASKS) << "card " << i;
        uint32_t code = 0, references = 0;
        int32_t pid = 0;
        sim->GetOwner(i, code, pid, references);
        EXPECT_EQ(code, RelmoDeviceModel::kAppCode);
        EXPECT_EQ(pid, int32_t(getpid()));
    }
    // The model object still exists here: the cards are given back by cleanup() itself, not by the
    // destructor.
    model->cleanup();
    CKDR7Card card;
    ASSERT_TRUE(CKDR7DeviceScanner::GetDeviceAtIndex(0, card));
    KDR7EveryFrameTaskMode mode = KDR7_OEM_TASKS;
    ASSERT_TRUE(card.GetEveryFrameServices(mode));
    EXPECT_EQ(mode, KDR7_STANDARD_TASKS);
    uint32_t code = 1, references = 0;
    int32_t pid = 1;
    sim->GetOwner(0, code, pid, references);
    EXPECT_EQ(code, 0u);
    model.reset();
}

TEST_F(AppModelTest, DeviceModelsReadTheInstalledFirmwareDateAndTime)
{
    KDR7SimFirmwareAPI* firmware = KDR7SimGetFirmwareAPI();
    ASSERT_NE(firmware, nullptr);
    // Erased before start(), so the second device model finds no header from the beginning.
    firmware->EraseFlash(1);  // no installed header on the second card
    start();
    ASSERT_EQ(model->deviceModels().size(), 2);
    const RelmoDeviceModel* first = model->deviceModels().at(0);
    EXPECT_EQ(first->getBitfileDate(), "2024/01/15");
    EXPECT_EQ(first->getBitfileTime(), "12:30:00");
    const RelmoDeviceModel* second = model->deviceModels().at(1);
    EXPECT_EQ(second->getBitfileDate(), "");
    EXPECT_EQ(second->getBitfileTime(), "");
    // The status text is date, one blank and time. With both empty on the second card, the single
    // blank remains.
    EXPECT_EQ(model->config().status().getFirmwareForVideoDevices(),
              (QList<QString>{"2024/01/15 12:30:00", " "}));
}

// The status page's card queries share one card object: every answer is
// read from the card at the time, and a failed read makes the next query
// open the card again.
TEST_F(AppModelTest, DeviceStatusQueriesReadTheCardEachTime)
{
    start();
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    ASSERT_NE(sim, nullptr);
    ASSERT_EQ(model->deviceModels().size(), 2);
    const RelmoDeviceModel* first = model->deviceModels().at(0);
    // The die temperature register: a 10-bit code in bits 6 to 15.
    auto code = [](double celsius) { return uint32_t(std::lround((celsius + 273.15) * 1024.0 / 503.975)) << 6; };
    double celsius = -1;
    // For 41.0 degrees the code is 314.15 x 1024 / 503.975 = 638.3, rounded to 638, which reads
    // back as 40.85. One step is about 0.49 degrees, so rounding stays within the 0.5 allowed
    // below.
    ASSERT_TRUE(sim->PokeRegister(0, 119, code(41.0)));
    ASSERT_TRUE(first->getDieTemperature(celsius));
    EXPECT_NEAR(celsius, 41.0, 0.5);
    // The register changes between two queries on the same model. An answer kept from the first
    // query would still say 41 degrees here.
    ASSERT_TRUE(sim->PokeRegister(0, 119, code(63.0)));
    ASSERT_TRUE(first->getDieTemperature(celsius));
    EXPECT_NEAR(celsius, 63.0, 0.5);
    EXPECT_EQ(first->getReferenceFormat(), "unknown");
    // Reference status register: 29.97 frames (rate 4), 525 lines (geometry 1), interlaced.
    ASSERT_TRUE(sim->PokeRegister(0, 22, (4u << 16) | (1u << 20)));
    EXPECT_EQ(first->getReferenceFormat(), "525i29.97");
    ASSERT_TRUE(sim->PokeRegister(0, 22, 0));
    EXPECT_EQ(first->getReferenceFormat(), "unknown");

    // One read fails. The query returns false and sets the value to 0, so the 63 degrees of the
    // query before don't remain in the caller's variable.
    sim->FailRegisterRead(0, 119, 1);
    EXPECT_FALSE(first->getDieTemperature(celsius));
    EXPECT_EQ(celsius, 0.0);
    // Shows that the failed read gave up the shared card object: a query that still used it would
    // not open anything and would succeed. The one open failure is then used up, so the query
    // after it opens the card and reads 63 degrees again.
    sim->FailOpen(0, 1);
    EXPECT_FALSE(first->getDieTemperature(celsius)) << "the card is opened again, and that fails once";
    ASSERT_TRUE(first->getDieTemperature(celsius));
    EXPECT_NEAR(celsius, 63.0, 0.5);
    sim->ClearFailures();
}

TEST_F(AppModelTest, CleanupStopsAllThenWaitsAllThenDeletesCardByCardAndSaves)
{
    start();
    log.clear();
    OAIDebug debug;  // a change the save must carry
    debug.setStatsLogging(true);
    model->config().insert(debug);
    // Cleared after the change, so that the engine calls examined below are those of cleanup()
    // alone.
    log.clear();
    model->cleanup();
    EXPECT_FALSE(model->config().hasUnsavedChanges());
    EXPECT_FALSE(model->isRunning());
    EXPECT_TRUE(model->deviceModels().isEmpty());

    const QStringList lines = log.lines();
    // Returns the position of the first line holding the text, or -1 when there is none. Together
    // with lastIndex it compares whole phases: the last line of one must come before the first
    // line of the next.
    auto firstIndex = [&lines](const QString& text) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).contains(text))
                return i;
        return -1;
    };
    auto lastIndex = [&lines](const QString& text) {
        for (int i = lines.size() - 1; i >= 0; --i)
            if (lines.at(i).contains(text))
                return i;
        return -1;
    };
    // Without a "stopthreads" line lastIndex would give -1, which is less than the index of any
    // line, and the first comparison would pass without a stop having been logged.
    ASSERT_GE(firstIndex("stopthreads"), 0);
    EXPECT_LT(lastIndex("stopthreads"), firstIndex("waitthreads"));
    EXPECT_LT(lastIndex("waitthreads"), firstIndex("teardown"));
    // Card by card: the second bank of card 0 is deleted before the first bank of card 1 begins
    // its teardown.
    EXPECT_LT(lastIndex("d0b1 deleted"), firstIndex("d1b0 S2N teardown"));
    for (const char* bank : {"d0b0", "d0b1", "d1b0", "d1b1"}) {
        const QString b = bank;
        EXPECT_LT(firstIndex(b + " S2N teardown"), firstIndex(b + " S2N close")) << bank;
        EXPECT_LT(firstIndex(b + " S2N close"), firstIndex(b + " deleted")) << bank;
    }
}

// A stop with direction changes queued behind running switches drops them:
// each bank ends the switch it runs and opens no engine again, and the last
// save holds the last direction written (the next start builds the engines
// from it). One write starts the held switches, so both banks run NDI to SDI;
// the changes queued behind them end on SDI to NDI, which a queued task that
// the stop kept would switch to (and open an engine for), whenever it ran.
TEST_F(AppModelTest, AStopDropsTheQueuedSwitches)
{
    // These engines can be made to block inside open(). They are installed before start(), but the
    // opens of the start itself run through because nothing has been armed yet.
    RelmoBankEngines::setFactory(
        [this](int device, int bank) { return std::make_unique<HeldOpenEngines>(log, device, bank); });
    start();
    // Matches the opens of both banks of card 0 in either direction. The opens of the start are
    // counted first, so that the check at the end looks at the difference.
    const QRegularExpression opened("^d0b. .* open$");
    const int opensBefore = log.lines().filter(opened).size();
    auto writeDirection = [this](const char* direction) {
        OAIVideoDevice card;
        card.setDirection(OAIDirection(QString(direction)));
        return model->config().insert(0, card);
    };
    // Armed before the write, since the banks run their switches on their own and could otherwise
    // pass open() before the hold is set. Two holds, one for each bank of the card.
    HeldOpenEngines::arm(2);
    ASSERT_TRUE(writeDirection("DirectionNdiToSdi"));
    // Both banks of the card are inside their first switch, to the only direction written so far.
    ASSERT_TRUE(HeldOpenEngines::waitUntilHeld(2));
    RelmoBankModel* banks[] = {model->deviceModels().at(0)->bank(0), model->deviceModels().at(0)->bank(1)};
    for (RelmoBankModel* bank : banks)
        ASSERT_EQ(bank->direction().getValue(), OAIDirection(QString("DirectionNdiToSdi")).getValue());
    // The loop starts with NDI to SDI at i = 0 and ends with SDI to NDI at i = 19, the opposite of
    // the direction the held switch is opening. A queued task that survived the stop would
    // therefore show up as one more open.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(writeDirection(i % 2 ? "DirectionSdiToNdi" : "DirectionNdiToSdi"));
    for (RelmoBankModel* bank : banks)
        ASSERT_GT(bank->waitingTasks(), 0) << "the changes wait behind the held switch";
    bool saved = false;
    // cleanup() has to wait for the held switches, so it runs on its own thread while this one
    // watches the queues and then releases the hold. No ASSERT may stand between here and join():
    // leaving the test with a joinable std::thread ends the process.
    std::thread stopper([&] { saved = model->cleanup(); });
    // Bounded well inside the engines' own 60 s hold: while they hold, the
    // stop cannot delete the banks this polls.
    const bool dropped =
        zuktest::waitFor([&] { return banks[0]->waitingTasks() == 0 && banks[1]->waitingTasks() == 0; }, 30000);
    // The hold ends only after the queues were seen empty or the wait ran out. Released earlier,
    // the banks could have emptied their queues by running the tasks, which would look the same as
    // dropping them.
    HeldOpenEngines::release();
    stopper.join();
    EXPECT_TRUE(dropped) << "the stop dropped the waiting switches";
    EXPECT_TRUE(saved);
    // Two more opens, one per bank, for the switch that was already running. A queued switch
    // carried out after the release would raise the count.
    EXPECT_EQ(log.lines().filter(opened).size(), opensBefore + 2)
        << "each bank ends the switch it runs and opens nothing more";
    // Read after stopper has been joined, when the save made by cleanup() is complete.
    QFile file(dir.path() + "/ndirelmo.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject card = QJsonDocument::fromJson(file.readAll())
                                 .object()["v2"].toObject()["video"].toObject()["devices"].toArray().at(0).toObject();
    EXPECT_EQ(card.value("direction").toString(), "DirectionSdiToNdi");
}

TEST_F(AppModelTest, StartPushesEveryStoredSettingPerDirectionAndMode)
{
    // The first card stores no direction and captures by default; the second plays out in 4K mode.
    // Each stored value differs from the default, so a setting that failed to reach the engine
    // shows up as a different line.
    QJsonObject tile{{"description", "CAM 1"}, {"audioEnabled", false}, {"sdiInTimecodeSource", "SdiInTimecodeSourceLTC"}};
    QJsonObject sdiBank{{"tiles", QJsonArray{tile}}};
    QJsonObject ndiTile{{"ndiSource", "HOST (SRC)"}, {"enabled", false}, {"fourkTransport", "FourKTransport2si"}};
    QJsonObject ndiBank{{"mode", "BankMode4K"}, {"ndiBufferLevel", "BankBufferLevelHighest"},
                        {"tiles", QJsonArray{ndiTile}}};
    QJsonObject card1{{"direction", "DirectionNdiToSdi"}, {"rateType", "PAL"}, {"genlockSource", "GenlockSourceDeviceReference"},
                      {"banks", QJsonArray{ndiBank}}};
    writeTree(devicesTree(QJsonArray{QJsonObject{{"banks", QJsonArray{sdiBank}}}, card1}));
    start();

    const QStringList sdi = log.linesOf("d0b0");
    // The stored values appear as name "CAM 1", audio mute 1 (audio not enabled) and timecode
    // source 2 (LTC). The second tile has nothing stored and gets the default name HD CH 02. The
    // order counts too: the bank's settings come first, then each tile is connected, set up and
    // started before the next.
    const QStringList expectedSdiStart = {
        "S2N type 0", "S2N open", "S2N previewrate 100", "S2N audiochannels 8", "S2N stats 0",
        "S2N connect 8", "S2N name 0 CAM 1", "S2N ndipixel 0 0", "S2N reflevel 0 0", "S2N videomute 0 0",
        "S2N audiomute 0 1", "S2N pattern 0 0", "S2N usepattern 0 0", "S2N timecodesrc 0 2", "S2N start 0",
        "S2N connect 9", "S2N name 1 HD CH 02"};
    ASSERT_GE(sdi.size(), expectedSdiStart.size());
    // Stopping the closed engine first (start = stop + start) is harmless.
    const int openAt = sdi.indexOf("S2N type 0");
    ASSERT_GE(openAt, 0);
    EXPECT_EQ(sdi.mid(openAt, expectedSdiStart.size()), expectedSdiStart);
    // The list above ends within the second tile; this line shows that the start went on to the
    // last of the four.
    EXPECT_TRUE(sdi.contains("S2N start 3"));
    EXPECT_FALSE(sdi.join('\n').contains("N2S")) << "the other engine stays closed";

    const QStringList ndi = log.linesOf("d1b0");
    const int ndiOpen = ndi.indexOf("N2S type 2");
    ASSERT_GE(ndiOpen, 0);
    // Differences from the capture bank: rate type, buffer level and genlock are pushed before the
    // tile is connected, and the name is the stored NDI source. The 4K mode opens type 2 with a
    // single tile, and because that tile is not enabled the sequence ends with a stop instead of a
    // start.
    const QStringList expectedNdiStart = {
        "N2S type 2", "N2S open", "N2S previewrate 100", "N2S audiochannels 8", "N2S ratetype 2", "N2S stats 0",
        "N2S bufferlevel 4", "N2S genlock 1", "N2S connect 8", "N2S name 0 HOST (SRC)", "N2S 4k 0 1",
        "N2S reflevel 0 0", "N2S videomute 0 0", "N2S audiomute 0 0", "N2S pattern 0 0", "N2S usepattern 0 0",
        "N2S framesync 0 0", "N2S convert 0 0", "N2S dropframe 0 0", "N2S stop 0"};
    // Taken from the open to the end of the log, so a call after the stop, such as the connect of
    // a second tile, fails the comparison as well.
    EXPECT_EQ(ndi.mid(ndiOpen), expectedNdiStart) << ndi.join('\n').toStdString();
}

TEST_F(AppModelTest, EngineLimitsFromTheEnvironment)
{
    struct Case {
        const char* banks;
        const char* devices;
        QStringList opened;
    };
    // A variable that isn't set means no limit. Zero, text that is not a number and an empty
    // string all open nothing. The bank limit applies to each card: "1" leaves d0b0 and d1b0.
    const Case cases[] = {
        {nullptr, nullptr, {"d0b0", "d0b1", "d1b0", "d1b1"}},
        {"1", nullptr, {"d0b0", "d1b0"}},
        {nullptr, "1", {"d0b0", "d0b1"}},
        {nullptr, "0", {}},
        {nullptr, "abc", {}},
        {"", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.banks ? c.banks : "-") + "/" + (c.devices ? c.devices : "-"));
        // Both variables are set or removed in each round, so no value is carried over from the
        // case before.
        c.banks ? setenv("ZUK_RELMO_MAX_ENGINE_BANKS", c.banks, 1) : unsetenv("ZUK_RELMO_MAX_ENGINE_BANKS");
        c.devices ? setenv("ZUK_RELMO_MAX_ENGINE_DEVICES", c.devices, 1) : unsetenv("ZUK_RELMO_MAX_ENGINE_DEVICES");
        log.clear();
        start();
        QStringList opened;
        // A line such as "d0b1 S2N open" yields "d0b1". The comparison covers the order too: card
        // by card, and bank by bank within a card.
        for (const QString& line : log.lines())
            if (line.endsWith(" open"))
                opened.append(line.left(4));
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(model->deviceModels().at(1)->bank(1)->numTiles(), 4) << "models and tiles exist regardless";
        model->cleanup();
        model.reset();
    }
}

TEST_F(AppModelTest, TileChangesReachTheEngineFieldByField)
{
    start();
    log.clear();
    RelmoBankModel* bank = model->deviceModels().at(0)->bank(1);
    OAITile change;
    change.setDescription("Studio");
    change.setAudioEnabled(false);
    change.setNdiLabel("label only");
    // The indexes are device 0, bank 1, tile 2. The label is stored but causes no engine call, so
    // two of the three changed fields appear in the log.
    ASSERT_TRUE(model->config().insert(0, 1, 2, change));
    // The bank carries the change out as a task of its own, so the log is complete only after this
    // wait.
    bank->waitForTasks();
    EXPECT_EQ(log.linesOf("d0b1"), (QStringList{"S2N name 2 Studio", "S2N audiomute 2 1"}));
    EXPECT_TRUE(log.linesOf("d0b0").isEmpty());
    log.clear();
    OAITile back;
    // An empty description goes back to the default name of the tile: 0 x 8 + 1 x 4 + 2 + 1 = HD
    // CH 07.
    back.setDescription("");
    ASSERT_TRUE(model->config().insert(0, 1, 2, back));
    bank->waitForTasks();
    EXPECT_EQ(log.linesOf("d0b1"), (QStringList{"S2N name 2 HD CH 07"}));
}

// The status task is launched even with discovery off; the discovery and metadata tasks follow the
// switch.
TEST_F(AppModelTest, DiscoverySwitchDecidesTheNdiTasks)
{
    start(false);
    EXPECT_FALSE(model->discoveryTaskLaunched());
    EXPECT_FALSE(model->metadataTaskLaunched());
    EXPECT_TRUE(model->statusTaskLaunched());
    model->cleanup();
    model.reset();
    start(true);
    EXPECT_TRUE(model->discoveryTaskLaunched());
    EXPECT_TRUE(model->metadataTaskLaunched());
}

TEST_F(AppModelTest, ResetTileStatusParamsIsAOneShotCommand)
{
    start();
    log.clear();
    OAISystemConfig command;
    command.setResetTileStatusParams(true);
    ASSERT_TRUE(model->config().setSystemConfig(command));
    // Each bank resets its tiles in its own tasks, so all four banks are waited for before
    // counting. 2 cards x 2 banks x 4 tiles give the 16 lines of each kind.
    for (RelmoDeviceModel* device : model->deviceModels())
        for (int b = 0; b < 2; ++b)
            device->bank(b)->waitForTasks();
    EXPECT_EQ(log.lines().filter("resetaudio").size(), 16);
    EXPECT_EQ(log.lines().filter("resetvideo").size(), 16);
    // The field stays present but reads false again once the command is carried out, so the stored
    // configuration does not hold a pending reset.
    EXPECT_TRUE(model->config().systemConfig().is_reset_tile_status_params_Set());
    EXPECT_FALSE(model->config().systemConfig().isResetTileStatusParams());
}

namespace {

// A clock that moves only when the tasks wait on it (one real millisecond
// per wait, so a running task does not hog a core).
class SteppedClock : public RelmoClock
{
public:
    QDateTime utcNow() const override
    {
        // Derived from the same counter as monotonicMs(), so calendar time and elapsed time move
        // together from a fixed noon.
        return QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC).addMSecs(m_ms.load());
    }
    qint64 monotonicMs() const override { return m_ms.load(); }
    void waitWhileRunning(const std::atomic<bool>& running, qint64 ms) const override
    {
        // A stopping task adds no time, so the waits it makes on its way out don't move the clock.
        if (running.load())
            m_ms += ms;
        QThread::msleep(1);
    }

private:
    // Atomic because tasks on different threads may wait on one clock, and mutable because the
    // clock's methods are const. Each waiter adds its own time: two waits of 100 ms at once move
    // the clock by 200 ms.
    mutable std::atomic<qint64> m_ms{0};
};

// A runtime that finds one source but refuses every receiver; notes the
// clock's time of each attempt.
class RefusingNdi : public RelmoNdiAccess
{
public:
    explicit RefusingNdi(const RelmoClock& clock)
        : m_clock(clock)
    {
    }
    NDIlib_find_instance_t findCreate() override { return nullptr; }
    void findDestroy(NDIlib_find_instance_t) override {}
    std::vector<zuk::NdiSource> currentSources(NDIlib_find_instance_t) override
    {
        return {zuk::NdiSource("HOST (REFUSED)", "unix:/nowhere")};
    }
    NDIlib_recv_instance_t receiveCreate(const zuk::NdiSource&) override
    {
        // Called on a task's thread while the test polls attempts() from its own, hence the lock
        // here and the copy returned there.
        std::lock_guard<std::mutex> hold(m_lock);
        m_attempts.push_back(m_clock.monotonicMs());
        return nullptr;
    }
    std::vector<qint64> attempts() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_attempts;
    }

private:
    // Kept by reference, so the clock must outlive this object. The test holds its own shared
    // pointer to the clock for that.
    const RelmoClock& m_clock;
    mutable std::mutex m_lock;
    std::vector<qint64> m_attempts;
};

} // namespace

// One source whose receiver the runtime refuses: each probe still takes its
// 2.2 s, so the metadata task probes it 28 times in a minute (at 0, 2.2, ...
// 59.4 s) instead of spinning on it.
TEST_F(AppModelTest, RefusedSourceIsProbedOncePerProbeTime)
{
    auto clock = std::make_shared<SteppedClock>();
    auto ndi = std::make_shared<RefusingNdi>(*clock);
    // The hooks are static and are taken up by the model built next, so they are set before
    // start().
    RelmoAppModel::setTaskHooks(ndi, clock);
    start(true);
    EXPECT_TRUE(zuktest::waitFor(
        [&]() {
            const std::vector<qint64> a = ndi->attempts();
            // Ends when the attempts span a minute of clock time, or after more than 1000 of them,
            // so that a task spinning on the source is noticed without using up the whole
            // real-time limit.
            return a.size() > 1000 || (!a.empty() && a.back() - a.front() >= 60000);
        },
        60000));
    model->cleanup();
    model.reset();
    // Static hooks would otherwise carry over to the next test. They are removed after the model,
    // whose tasks use them, is gone.
    RelmoAppModel::setTaskHooks(nullptr, nullptr);
    const std::vector<qint64> attempts = ndi->attempts();
    ASSERT_FALSE(attempts.empty());
    // Measured from the first attempt, as the clock may have moved before it. 27 x 2.2 = 59.4 s
    // still falls inside the minute and 28 x 2.2 = 61.6 s does not, which makes 28 attempts
    // counting the one at 0.
    const size_t inFirstMinute = size_t(std::count_if(attempts.begin(), attempts.end(), [&](qint64 t) {
        return t - attempts.front() < 60000;
    }));
    EXPECT_EQ(inFirstMinute, 28u);
}

namespace {

// A runtime whose finder reports the sources a test sets.
class SwitchingNdi : public RelmoNdiAccess
{
public:
    NDIlib_find_instance_t findCreate() override { return nullptr; }
    void findDestroy(NDIlib_find_instance_t) override {}
    std::vector<zuk::NdiSource> currentSources(NDIlib_find_instance_t) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_sources;
    }
    NDIlib_recv_instance_t receiveCreate(const zuk::NdiSource&) override { return nullptr; }
    // Replaces the whole list, so a source left out of the next call is gone from the finder's
    // view. The lock is needed because the discovery task reads the list on its own thread.
    void report(std::vector<zuk::NdiSource> sources)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_sources = std::move(sources);
    }

private:
    std::mutex m_lock;
    std::vector<zuk::NdiSource> m_sources;
};

OAISource storedSource(RelmoConfig& config, const QString& name)
{
    for (const OAISource& s : config.allSources())
        if (s.getName() == name)
            return s;
    // A name that is not listed yields an empty source. The first wait of the test below relies on
    // this: its time is not valid until the discovery task has stored the real one.
    return OAISource();
}

} // namespace

// The discovery task stores when it last saw each source with every cycle,
// marks a source it no longer sees offline at once while it stays listed
// with the time it was last seen, and a source seen again online at the
// first cycle that sees it (names only: no probe touches `online`).
TEST_F(AppModelTest, DiscoveryStoresWhenEachSourceWasLastSeen)
{
    writeTree(QJsonObject{{"settings", QJsonObject{{"ndiSourceDiscoveryMode", "NdiSourceDiscoveryNames"}}}});
    auto ndi = std::make_shared<SwitchingNdi>();
    const zuk::NdiSource cam("HOST (CAM)", "unix:cam"), other("HOST (OTHER)", "unix:other");
    ndi->report({cam, other});
    // Uses the ordinary clock, not the stepped one, so the cycles take real time and the waits
    // below allow up to 20 s each.
    RelmoAppModel::setTaskHooks(ndi, std::make_shared<RelmoClock>());
    RelmoConfig& config = start(true).config();
    const auto seen = [&](const QString& name) { return storedSource(config, name).getLastSeenTimestamp(); };
    const auto offline = [&](const QString& name) {
        const OAISource s = storedSource(config, name);
        // Requires the field to be set, so a source that vanished from the list, or was never in
        // it, is not taken for one marked offline.
        return s.is_online_Set() && !s.isOnline();
    };
    EXPECT_TRUE(zuktest::waitFor([&] { return seen("HOST (CAM)").isValid(); }, 20000)) << "listed";
    // Seen again by a later cycle: a later time, although the list did not change.
    const QDateTime first = seen("HOST (CAM)");
    EXPECT_TRUE(zuktest::waitFor([&] { return seen("HOST (CAM)") > first; }, 20000)) << "refreshed";

    ndi->report({other});
    EXPECT_TRUE(zuktest::waitFor([&] { return offline("HOST (CAM)"); }, 20000)) << "offline once gone";
    const QDateTime left = seen("HOST (CAM)");
    const QDateTime otherSeen = seen("HOST (OTHER)");
    // A newer time on the other source proves that a further cycle has stored its results since
    // the first source went. Only then does the unchanged time of the first one mean anything.
    EXPECT_TRUE(zuktest::waitFor([&] { return seen("HOST (OTHER)") > otherSeen; }, 20000)) << "a cycle later";
    EXPECT_EQ(seen("HOST (CAM)"), left) << "the time it was last seen stays";
    EXPECT_FALSE(offline("HOST (OTHER)"));

    ndi->report({cam, other});
    EXPECT_TRUE(zuktest::waitFor([&] { return !offline("HOST (CAM)"); }, 20000)) << "online once back";
    EXPECT_TRUE(storedSource(config, "HOST (CAM)").isOnline());
    EXPECT_GT(seen("HOST (CAM)"), left);
    model->cleanup();
    model.reset();
    RelmoAppModel::setTaskHooks(nullptr, nullptr);
}

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives empty bytes, so a missing file fails a comparison with
    // expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The six "enable" values of an NDI configuration file (recv and send of
// rudp, tcp and unicast) and its discovery text.
std::pair<std::vector<bool>, QString> ndiFileValues(const QByteArray& bytes)
{
    const QJsonObject ndi = QJsonDocument::fromJson(bytes).object().value("ndi").toObject();
    std::vector<bool> enables;
    // Fills the list in the order rudp recv, rudp send, tcp recv, tcp send, unicast recv, unicast
    // send. A missing value counts as true, so a test expecting "off" fails if the file leaves the
    // entry out.
    for (const char* transport : {"rudp", "tcp", "unicast"})
        for (const char* way : {"recv", "send"})
            enables.push_back(ndi.value(transport).toObject().value(way).toObject().value("enable").toBool(true));
    // "unset" tells a missing discovery entry from one that is present but empty.
    return {enables, ndi.value("networks").toObject().value("discovery").toString("unset")};
}

} // namespace

// A development unit writes the file into "/.ndi" of the home folder, made
// when missing; a file already there is replaced whole, also at the next
// start with other settings.
TEST_F(AppModelTest, NdiConfigFileOfADevelopmentUnit)
{
    const QString path = dir.path() + "/home/.ndi/ndi-config.v1.json";
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/home/.ndi"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Padded with 4096 blanks so that writing over the old file without cutting it would leave
        // its tail behind, and the comparison of the whole content below would fail.
        old.write(QByteArray(4096, ' ') + "{\"left\": \"over\"}\n");
    }
    {
        // What a write cut short by a kill left: gone at the next start.
        QFile leftover(dir.path() + "/home/.ndi/.ndi-config.v1.json.saving-Ab12Cd");
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    start();
    EXPECT_EQ(model->ndiConfigFilePath(), path);
    const QByteArray first = fileBytes(path);
    EXPECT_EQ(first, RelmoAppModel::ndiConfigJson(model->config().settings().getNdiConfig()));
    // Default settings: every transport off, no discovery server.
    EXPECT_EQ(ndiFileValues(first), std::make_pair(std::vector<bool>(6, false), QString("")));

    OAISettings change;
    OAINdiConfig ndi;
    ndi.setReceiveMode(OAINdiConfigReceiveMode(QStringLiteral("NdiConfigReceiveModeRUdp")));
    ndi.setUseDiscoveryServer(true);
    ndi.setDiscoveryServers({"192.0.2.7", "ds.example.org"});
    change.setNdiConfig(ndi);
    ASSERT_TRUE(model->config().setAllSettings(change));
    // Changed settings don't touch the file while the program runs. They reach it through the
    // configuration that cleanup() saves and the next start reads.
    EXPECT_EQ(fileBytes(path), first) << "written once, at start";
    ASSERT_TRUE(model->cleanup());
    model.reset();
    start();
    // The reliable UDP mode turns on its receive entry, the first of the six, and nothing else.
    // The two servers are joined with a comma.
    EXPECT_EQ(ndiFileValues(fileBytes(path)),
              std::make_pair(std::vector<bool>{true, false, false, false, false, false},
                             QString("192.0.2.7,ds.example.org")));
    EXPECT_EQ(QDir(dir.path() + "/home/.ndi").entryList(QDir::Files | QDir::Hidden),
              QStringList{"ndi-config.v1.json"}) << "no temporary file is left";
}

// A unit with a serial number writes the file into the configuration folder.
TEST_F(AppModelTest, NdiConfigFileOfAUnit)
{
    QList<QStringList> commands;
    // Records the commands instead of running them, so the test doesn't change the machine's time
    // settings. It is installed before the model, which applies them while being built, and
    // removed again before `commands` goes out of scope, as it refers to that list.
    RelmoConfig::setCommandRunner([&commands](const QString& program, const QStringList& arguments) {
        commands.append(QStringList() << program << arguments);
        return 0;
    });
    QMap<QString, QVariant> o = options();
    // A serial number is what makes the model treat the machine as a unit and not as a development
    // system.
    o["serialNumber"] = "SN-0012345";
    // A new file takes the mode an open for writing gives: 0666 less the umask.
    const mode_t oldMask = ::umask(027);
    // The umask belongs to the whole process, so it is changed just around the construction that
    // writes the file. 0666 less 027 gives the 0640 expected below, which a temporary file left at
    // owner-only rights would miss.
    model = std::make_unique<RelmoAppModel>(o, QList<zuk::LogType>());
    ::umask(oldMask);
    EXPECT_FALSE(model->isDevSystem());
    EXPECT_EQ(model->ndiConfigFilePath(), dir.path() + "/ndi-config.v1.json");
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.path() + "/ndi-config.v1.json").constData(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0640u);
    EXPECT_EQ(fileBytes(dir.path() + "/ndi-config.v1.json"),
              RelmoAppModel::ndiConfigJson(model->config().settings().getNdiConfig()));
    EXPECT_FALSE(QFile::exists(dir.path() + "/home/.ndi/ndi-config.v1.json"));
    model->cleanup();
    model.reset();
    RelmoConfig::setCommandRunner(nullptr);
    EXPECT_FALSE(commands.isEmpty()) << "the time configuration of a unit is applied";
}

// A card the scan listed but that cannot be opened any more: no claim, no
// banks, empty firmware texts, and the queries answer "unknown", false and 0.
// A bank index out of range starts nothing.
TEST_F(AppModelTest, DeviceModelWithoutItsCard)
{
    start();
    ASSERT_EQ(model->deviceModels().size(), 2);
    {
        // Index 5 lies beyond the two simulated cards, so opening fails from the start. The model
        // is still built, and its queries must answer without a card.
        RelmoDeviceModel missing(model->config(), 5);
        EXPECT_EQ(missing.numBanks(), 0);
        EXPECT_EQ(missing.property("numBanks").toInt(), 0);
        EXPECT_EQ(missing.getBitfileDate(), "");
        EXPECT_EQ(missing.getBitfileTime(), "");
        EXPECT_EQ(missing.getReferenceFormat(), "unknown");
        double celsius = -1;
        EXPECT_FALSE(missing.getDieTemperature(celsius));
        EXPECT_EQ(celsius, 0.0);
    }
    RelmoDeviceModel* first = model->deviceModels().at(0);
    EXPECT_EQ(first->property("numBanks").toInt(), 2);
    log.clear();
    // The card has banks 0 and 1, so 2 is the first index past the end. An empty log shows that
    // neither call reached an engine.
    first->startBankEngine(2);
    first->startBankEngine(-1);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(", ").toStdString();
}

TEST(NdiConfigFile, ContentPerReceiveMode)
{
    struct Case {
        const char* mode;
        bool tcp, unicast, rudp;
    };
    // Each preferred mode turns on reception for one transport, single TCP for none and automatic
    // for all three. The last row leaves the mode unset, which must give the same result as
    // automatic.
    const Case cases[] = {
        {"NdiConfigReceiveModePreferMultiTcp", true, false, false},
        {"NdiConfigReceiveModePreferUdp", false, true, false},
        {"NdiConfigReceiveModeRUdp", false, false, true},
        {"NdiConfigReceiveSingleTcp", false, false, false},
        {"NdiConfigReceiveModeAuto", true, true, true},
        {nullptr, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? c.mode : "unset");
        OAINdiConfig config;
        if (c.mode)
            config.setReceiveMode(OAINdiConfigReceiveMode(QString(c.mode)));
        config.setUseDiscoveryServer(true);
        config.setDiscoveryServers(QList<QString>() << "10.0.0.1" << "ds.example.org");
        const QByteArray text = RelmoAppModel::ndiConfigJson(config);
        const QJsonObject ndi = QJsonDocument::fromJson(text).object().value("ndi").toObject();
        EXPECT_EQ(ndi.keys(), (QStringList{"networks", "rudp", "tcp", "unicast"}));
        const auto receive = [&ndi](const char* t) {
            return ndi.value(t).toObject().value("recv").toObject().value("enable").toBool();
        };
        const auto send = [&ndi](const char* t) {
            // A missing entry counts as on here, so the check that nothing sends needs each "send"
            // value to be written out as false.
            return ndi.value(t).toObject().value("send").toObject().value("enable").toBool(true);
        };
        EXPECT_EQ(receive("tcp"), c.tcp);
        EXPECT_EQ(receive("unicast"), c.unicast);
        EXPECT_EQ(receive("rudp"), c.rudp);
        EXPECT_FALSE(send("tcp") || send("unicast") || send("rudp"));
        EXPECT_EQ(ndi.value("networks").toObject().value("discovery").toString(), "10.0.0.1,ds.example.org");
        // Checks the text form as well as the values: indented by four blanks and ended with a
        // line break.
        EXPECT_TRUE(text.startsWith("{\n    \"ndi\": {\n"));
        EXPECT_TRUE(text.endsWith("}\n"));
    }
    OAINdiConfig off;
    // With the switch off the listed server is left out, and the discovery entry is an empty text.
    off.setUseDiscoveryServer(false);
    off.setDiscoveryServers(QList<QString>() << "10.0.0.1");
    EXPECT_EQ(QJsonDocument::fromJson(RelmoAppModel::ndiConfigJson(off))
                  .object()["ndi"].toObject()["networks"].toObject()["discovery"].toString(),
              "");
}

namespace {

// A Qt message handler is a plain function and cannot carry state, so what it collects lives here.
// The lock is needed because the handler runs on whichever thread logs the message.
std::mutex s_warningsLock;
QStringList s_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtWarningMsg)
        return;
    std::lock_guard<std::mutex> hold(s_warningsLock);
    s_warnings.append(message);
}

} // namespace

// 15 characters are set as they are, silently; 16 are cut to 15 with a
// warning that names both.
TEST(ThreadName, CutTo15Characters)
{
    struct Case {
        QString name;
        bool warned;
    };
    for (const Case& c : {Case{"SCANndiSrcsMeta", false}, Case{"SCANndiSrcsMeta2", true}}) {
        {
            std::lock_guard<std::mutex> hold(s_warningsLock);
            s_warnings.clear();
        }
        // Installed for the call under test alone, and the previous handler is put back before the
        // checks, so that later messages are handled as usual.
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        // Works on a thread of its own so that the test's main thread keeps its name. The name is
        // read back from the system, which holds at most 15 characters and a closing zero on
        // Linux.
        std::thread t([&c]() {
            setNameForQThread(QThread::currentThread(), c.name);
            char buffer[32] = {};
            pthread_getname_np(pthread_self(), buffer, sizeof buffer);
            EXPECT_EQ(QString(buffer), c.name.left(15));
        });
        // Joined before the handler is put back, since the warning comes from this thread.
        t.join();
        qInstallMessageHandler(previous);
        std::lock_guard<std::mutex> hold(s_warningsLock);
        if (!c.warned) {
            EXPECT_TRUE(s_warnings.isEmpty()) << s_warnings.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(s_warnings.size(), 1);
        const QString& w = s_warnings.first();
        EXPECT_EQ(w, "setNameForQThread: name of SCANndiSrcsMeta2 needs to be 15 chars or less, truncated to: "
                     "SCANndiSrcsMeta");
    }
}

TEST_F(AppModelTest, StatusCycleFillsTheRowsAndEndsATimedOutReconfiguration)
{
    start();
    RelmoConfig& config = model->config();
    // Read before the test runs a status cycle itself: both cards have their rows and the version
    // texts are already filled in.
    const OAIStatus initial = config.status();
    EXPECT_EQ(initial.getVideoTemperature().size(), 2);
    EXPECT_EQ(initial.getFirmwareForVideoDevices().size(), 2);
    // The software version is the build's: the program version first.
    EXPECT_TRUE(initial.getSystemAppSwVersion().startsWith(QString::fromUtf8(zuk::relmondi::getBuildInfo()[1])))
        << initial.getSystemAppSwVersion().toStdString();
    EXPECT_EQ(initial.getSystemAppSwVersion(), QString::fromUtf8(zuk::relmondi::softwareVersion()));
    EXPECT_NE(initial.getSystemAppSwVersion(), "TBD");
    EXPECT_TRUE(initial.getSystemNdiVersion().startsWith("NDI V"));
    EXPECT_EQ(initial.getCpuUsageApplication().getLabel(), "App CPU Usage");

    // A time-out of 0 has already run out when the first cycle looks at it, so that cycle must end
    // the reconfiguration and clear its message.
    config.setReconfigure(true, "switching", 0);
    QList<qint64> rx, tx;
    // Takes the starting byte counts that the cycles below are handed. From then on the lists are
    // used by the cycles' thread alone.
    model->firstByteCounts(rx, tx);
    // Another writer of the status record is never lost between a cycle's
    // read and its store.
    std::thread cycles([&]() {
        // Twenty cycles give the acceptance written from this thread a good chance of falling
        // between a cycle's read and its store.
        for (int i = 0; i < 20; ++i)
            model->updateSystemStatus(rx, tx);
    });
    EXPECT_TRUE(config.setEulaAsAccepted());
    // The record is read after the last cycle has stored its copy. A cycle that wrote back an
    // older state would have undone the acceptance by then.
    cycles.join();
    const OAIStatus status = config.status();
    EXPECT_TRUE(status.isEulaAccepted());
    EXPECT_FALSE(config.systemStatus().isReconfiguring());
    EXPECT_EQ(config.systemStatus().getReconfiguringMsg(), "");
    EXPECT_GE(status.getMemoryUsage().getGraphHistory().size(), 1);
    EXPECT_EQ(status.getReferenceFormat().size(), 2);
    EXPECT_TRUE(status.getOverall().getState().isSet());
    for (const OAIStatusInfo& card : status.getVideoTemperature())
        EXPECT_TRUE(card.getState().isSet());
}
