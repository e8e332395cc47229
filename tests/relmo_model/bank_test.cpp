// The bank model on recording engines: the REST-to-engine mappings as one
// table, start and stop per bank mode and direction, tile changes, the
// reconfiguration tasks with their messages, and a stress run of tasks, tile
// changes and REST-side writes on one bank (run it under ThreadSanitizer).
#include <gtest/gtest.h>

#include "recordingengines.h"
#include "relmobankmodel.h"
#include "relmotile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Fixture holding the store, the call log and at most one bank model. A test writes a card with
// card(), creates the model with build(), clears the log, makes its change and compares what
// settle() or calls() returns. Engines exist only as recorders, so the expectations are text lines
// in the log.
class BankTest : public ::testing::Test {
public:
    // The recording factory goes in before a model is built, since building a model already opens
    // its engine. The two environment limits are removed so that values from the shell or an
    // earlier test can't keep engines closed.
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        RecordingEngines::install(log);
        unsetenv("ZUK_RELMO_MAX_ENGINE_BANKS");
        unsetenv("ZUK_RELMO_MAX_ENGINE_DEVICES");
        config = std::make_unique<RelmoConfig>(modelTestOptions(dir.path()));
    }
    // The bank goes first: its destruction still stops and closes engines that write to the log,
    // and it works on the store. The factory is cleared only once no model of the fixture is left.
    void TearDown() override
    {
        bank.reset();
        RelmoBankEngines::setFactory(nullptr);
    }
    // Gives the card a direction and two banks of the same mode. The fields set here are merged
    // into the stored card, so the rest keeps its stored values, and the whole card list is
    // written back.
    void card(int device, const char* direction, const char* mode = "BankModeChannel")
    {
        OAIVideoDevice d;
        d.setDirection(OAIDirection(QString(direction)));
        OAIBank b;
        b.setMode(OAIBankMode(QString(mode)));
        d.setBanks(QList<OAIBank>() << b << b);
        QList<OAIVideoDevice> devices = config->allVideoDevices();
        updateOnlySetParams(devices[device], d);
        config->insert(devices);
    }
    // Replaces the fixture's bank. The new model is built before the old one is destroyed, so on a
    // second call the log can end with the old engine's closing lines; clear it afterwards. The
    // returned reference is valid until the next build() or reset of the bank.
    RelmoBankModel& build(int device = 0, int bankIndex = 0)
    {
        bank = std::make_unique<RelmoBankModel>(*config, device, bankIndex, 4);
        return *bank;
    }
    // The default prefix selects bank 0 of card 0; for another bank pass its own, such as "d0b1".
    // The lines come back without it, so they begin with the side, as in "S2N open".
    QStringList calls(const char* prefix = "d0b0") const { return log.linesOf(prefix); }
    // Waits for the bank's tasks and returns what reached the engines.
    QStringList settle()
    {
        // A store write returns before its tasks have run, so reading the log without this wait
        // could miss calls.
        bank->waitForTasks();
        return calls();
    }

    // The order of these members matters: they are destroyed from last to first, so the bank goes
    // before the store it refers to, and the store and bank before the log.
    QTemporaryDir dir;
    CallLog log;
    std::unique_ptr<RelmoConfig> config;
    std::unique_ptr<RelmoBankModel> bank;
};

} // namespace

// Plain TEST without the fixture: the mappings are static functions that need no store and no
// engine.
TEST(BankMappings, EveryRestEnumerationOntoTheEngine)
{
    // One row per mapping. Each lambda builds its own REST type from the text and returns an int,
    // which lets functions of different argument types share one table.
    struct Row {
        const char* what;
        std::function<int(const QString&)> map;
        QList<QPair<QString, int>> values;  // "" is the unset value
    };
    // The unset value gives 0 in each row but one: an unset timecode source gives 1, the same as
    // SdiInTimecodeSourceAuto. The engine types don't follow the order of the rows' texts either:
    // 4K is 2 and video plus key is 1.
    const Row rows[] = {
        {"genlock", [](const QString& t) { return RelmoBankModel::engineGenlockSource(OAIGenlockSource(t)); },
         {{"GenlockSourceFreerun", 0}, {"GenlockSourceDeviceReference", 1}, {"", 0}}},
        {"rate", [](const QString& t) { return RelmoBankModel::engineRateType(OAIRateType(t)); },
         {{"NTSC Integer", 0}, {"NTSC Fractional", 1}, {"PAL", 2}, {"", 0}}},
        {"buffer", [](const QString& t) { return RelmoBankModel::engineBufferLevel(OAIBankBufferLevel(t)); },
         {{"BankBufferLevelLowest", 0}, {"BankBufferLevelLower", 1}, {"BankBufferLevelStandard", 2},
          {"BankBufferLevelHigher", 3}, {"BankBufferLevelHighest", 4}, {"", 0}}},
        {"sdi pixel", [](const QString& t) { return RelmoBankModel::engineSdiPixelFormat(OAISdiOutPixelFormat(t)); },
         {{"SdiOutPixelFormat8BitYCbCr", 0}, {"", 0}}},
        {"convert", [](const QString& t) { return RelmoBankModel::engineVideoConvertMode(OAIVideoConvertChoice(t)); },
         {{"VideoConvertActual", 0}, {"VideoConvertScale", 1}, {"", 0}}},
        {"drop frame", [](const QString& t) { return RelmoBankModel::engineDropFrame(OAINdiInTimecode(t)); },
         {{"NdiInTimecodeNonDrop", 0}, {"NdiInTimecodeDrop", 1}, {"", 0}}},
        {"4k", [](const QString& t) { return RelmoBankModel::engine4kTransport(OAIFourKTransport(t)); },
         {{"FourKTransportSquares", 0}, {"FourKTransport2si", 1}, {"", 0}}},
        {"ndi pixel", [](const QString& t) { return RelmoBankModel::engineNdiPixelFormat(OAINdiOutPixelFormat(t)); },
         {{"NdiOutPixelFormat8BitUYVY", 0}, {"NdiOutPixelFormat16BitP216", 1}, {"", 0}}},
        {"timecode", [](const QString& t) { return RelmoBankModel::engineTimecodeSource(OAISdiInTimecodeSource(t)); },
         {{"SdiInTimecodeSourceNone", 0}, {"SdiInTimecodeSourceAuto", 1}, {"SdiInTimecodeSourceLTC", 2},
          {"SdiInTimecodeSourceVITC1", 3}, {"SdiInTimecodeSourceVITC2", 4}, {"SdiInTimecodeSourceUTC", 5},
          {"SdiInTimecodeSourceTOD", 6}, {"SdiInTimecodeSourceFRAME", 7}, {"", 1}}},
        {"ref level", [](const QString& t) { return RelmoBankModel::engineAudioRefLevel(OAIAudioReferenceLevel(t)); },
         {{"AudioReferenceLevel0dB", 0}, {"AudioReferenceLevel6dB", 1}, {"AudioReferenceLevel10dB", 2},
          {"AudioReferenceLevel20dB", 3}, {"", 0}}},
        {"pattern", [](const QString& t) { return RelmoBankModel::engineTestPattern(OAITestPatternChoice(t)); },
         {{"TestPatternBars100", 0}, {"TestPatternBars75", 1}, {"TestPatternRamp", 2}, {"TestPatternMultiBurst", 3},
          {"TestPatternLineSweep", 4}, {"TestPatternCheckField", 5}, {"TestPatternFlatField", 6},
          {"TestPatternMultiPattern", 7}, {"TestPatternBlack", 8}, {"TestPatternWhite", 9},
          {"TestPatternBorder", 10}, {"TestPatternLinearRamp", 11}, {"TestPatternSlantRamp", 12},
          {"TestPatternZonePlate", 13}, {"", 0}}},
        {"engine type", [](const QString& t) { return RelmoBankModel::engineType(OAIBankMode(t)); },
         {{"BankModeChannel", 0}, {"BankMode4K", 2}, {"BankModeVideoPlusKey", 1}, {"", 0}}},
    };
    // EXPECT rather than ASSERT, so one run reports every wrong pair; the row's name and the text
    // identify it.
    for (const Row& row : rows)
        for (const auto& value : row.values)
            EXPECT_EQ(row.map(value.first), value.second) << row.what << " " << value.first.toStdString();
}

// Builds and destroys a bank for each case. The expected stop sequence is worked out from the list
// of connected channels, so a new case needs only that list.
TEST_F(BankTest, StartAndStopPerModeAndDirection)
{
    // The connect number is the channel plus 8 on card 0, bank 0. Four separate channels give 8 to
    // 11, 4K uses channel 0 alone and gives 8, video plus key uses channels 0 and 2 and gives 8
    // and 10.
    struct Case {
        const char* direction;
        const char* mode;
        QStringList connected;
    };
    const Case cases[] = {
        {"DirectionSdiToNdi", "BankModeChannel", {"connect 8", "connect 9", "connect 10", "connect 11"}},
        {"DirectionSdiToNdi", "BankMode4K", {"connect 8"}},
        {"DirectionNdiToSdi", "BankModeVideoPlusKey", {"connect 8", "connect 10"}},
        {"DirectionNdiToSdi", "BankModeChannel", {"connect 8", "connect 9", "connect 10", "connect 11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.mode);
        card(0, c.direction, c.mode);
        // Cleared after the card write and before the build, so the log holds just the start-up of
        // this case.
        log.clear();
        build();
        // Four characters with the trailing space, which is why mid(4) below removes exactly the
        // side from a line.
        const QString side = QString(c.direction) == "DirectionNdiToSdi" ? "N2S " : "S2N ";
        QStringList connects;
        // Matching at the start of the remainder keeps "disconnect" lines out of the list.
        for (const QString& line : calls())
            if (line.mid(4).startsWith("connect"))
                connects.append(line.mid(4));
        EXPECT_EQ(connects, c.connected);
        // One start for each connected channel, because the tiles of these cards are enabled by
        // default. The order of the starts isn't checked here.
        EXPECT_EQ(calls().filter(QRegularExpression(side + "start \\d")).size(), c.connected.size());
        EXPECT_TRUE(calls().contains(side + "previewrate 100"));
        EXPECT_TRUE(calls().contains(side + "audiochannels 8"));
        log.clear();
        bank.reset();
        // The stop order is strict: the running channels stop first, then one teardown, then the
        // disconnects, then the close. Only after that is the engine object deleted, and that line
        // carries no side.
        QStringList expected;
        // Turns a connect number back into its channel: "connect 10" has "10" from position 8 on,
        // and 10 - 8 gives "stop 2".
        for (const QString& connect : c.connected)
            expected.append(side + "stop " + QString::number(connect.mid(8).toInt() - 8));
        expected.append(side + "teardown");
        for (const QString& connect : c.connected)
            expected.append(side + "disconnect " + connect.mid(8));
        expected << side + "close" << "deleted";
        EXPECT_EQ(calls(), expected);
    }
}

// The first five setters must leave the engine alone and the last three must reach it, all on an
// SDI to NDI bank with four tiles.
TEST_F(BankTest, SettersActOnlyWhereTheyApply)
{
    card(0, "DirectionSdiToNdi");
    RelmoBankModel& b = build();
    log.clear();
    // Buffer level and NDI source have no meaning for the sending side and are dropped. Channels 5
    // and -1 lie outside 0 to 3. A refresh rate of 100 is what start-up already sent, so it isn't
    // sent again.
    b.setNdiBufferLevel(OAIBankBufferLevel(QString("BankBufferLevelStandard")));
    b.setNdiSourceName(0, "X");
    b.setAudioMute(5, true);
    b.setVideoMute(-1, true);
    b.setRefreshRate(100);
    EXPECT_TRUE(calls().isEmpty()) << calls().join('\n').toStdString();
    // Unlike the refresh rate, this setter doesn't compare: statistics are off after start-up, yet
    // "stats 0" is sent again.
    b.setStatsLogging(false);
    b.setRefreshRate(50);
    // An empty description is replaced by the tile's stored default, so tile 1 is named "HD CH 02"
    // and not left without a name.
    b.setDescription(1, "");
    EXPECT_EQ(calls(), (QStringList{"S2N stats 0", "S2N previewrate 50", "S2N name 1 HD CH 02"}));
}

// Covers the setters that matter on the receiving side, where a channel's name is its NDI source
// and not its description.
TEST_F(BankTest, GenlockRateAndNamesOnAnNdiToSdiBank)
{
    card(0, "DirectionNdiToSdi", "BankModeVideoPlusKey");
    RelmoBankModel& b = build();
    log.clear();
    // The second argument forces the call. With false and the current value nothing is sent; with
    // true the same value goes out again as "genlock 0".
    b.setGenlockSource(b.genlockSource(), false);
    EXPECT_TRUE(calls().isEmpty());
    b.setGenlockSource(b.genlockSource(), true);
    b.setRateType(OAIRateType(QString("PAL")));
    // On this side the description leaves the engine's name untouched. An empty NDI source, by
    // contrast, is passed on as it is, with no default, so the expected line ends in a space.
    b.setDescription(0, "ignored here");
    b.setNdiSourceName(2, "");
    EXPECT_EQ(calls(), (QStringList{"N2S genlock 0", "N2S ratetype 2", "N2S name 2 "}));
    EXPECT_EQ(b.rateType().asJson(), "PAL");
}

// A bank beyond the limit must behave like any other towards its callers: it has its tiles and
// follows the store, but none of its calls reach an engine.
TEST_F(BankTest, EngineLimitsKeepTheModelButOpenNothing)
{
    // The limit has to be in the environment before the model is built, because that is when the
    // engine would be opened. With 1, bank 0 is within the limit and bank 1, built below, is not.
    setenv("ZUK_RELMO_MAX_ENGINE_BANKS", "1", 1);
    card(0, "DirectionSdiToNdi");
    RelmoBankModel& b = build(0, 1);
    EXPECT_TRUE(calls("d0b1").filter("open").isEmpty());
    EXPECT_EQ(b.numTiles(), 4);
    log.clear();
    b.setChannelEnabled(0, true);
    EXPECT_TRUE(calls("d0b1").isEmpty());
    // Even without an engine the settings task runs and updates the model's own field, which shows
    // that only the engine calls are left out.
    OAISettings settings;
    settings.setEngineRefreshRate(40);
    config->setAllSettings(settings);
    b.waitForTasks();
    EXPECT_EQ(b.refreshRate(), 40) << "the fields still follow the store";
    unsetenv("ZUK_RELMO_MAX_ENGINE_BANKS");
}

// The cases run on one bank and build on each other, so their order matters. The first turns the
// card to NDI to SDI with PAL, and the later ones expect "N2S" lines and treat another PAL write
// as no change.
TEST_F(BankTest, ReconfigurationTasksShowTheirMessages)
{
    card(0, "DirectionSdiToNdi");
    build();
    // A non-zero seconds tells the loop that the message must be shown; with 0 no message may
    // appear. The number itself isn't compared. An empty applied means that no particular engine
    // call is looked for.
    struct Case {
        const char* name;
        std::function<void()> change;
        QString message;
        int seconds;
        QString applied = QString();  // a call the task makes, if any
    };
    // The first case changes the direction and the rate type in one write and still expects a
    // single message, that of the direction. The third writes the same rate type again: no
    // message, but "ratetype 2" still goes to the engine.
    const Case cases[] = {
        {"direction",
         [this]() {
             OAIVideoDevice d;
             d.setDirection(OAIDirection(QString("DirectionNdiToSdi")));
             d.setRateType(OAIRateType(QString("PAL")));
             config->insert(0, d);
         },
         "switching direction of engine 'A'", 10},
        {"genlock",
         [this]() {
             OAIVideoDevice d;
             d.setGenlockSource(OAIGenlockSource(QString("GenlockSourceDeviceReference")));
             config->insert(0, d);
         },
         "switching genlock of engine 'A'", 5},
        {"card without a change of direction, rate or genlock",
         [this]() {
             OAIVideoDevice d;
             d.setRateType(OAIRateType(QString("PAL")));
             config->insert(0, d);
         },
         "", 0, "N2S ratetype 2"},
        {"mode",
         [this]() {
             OAIBank m;
             m.setMode(OAIBankMode(QString("BankMode4K")));
             config->insert(0, 0, m);
         },
         "switching mode of bank '1'", 10},
        {"buffer level only",
         [this]() {
             OAIBank m;
             m.setNdiBufferLevel(OAIBankBufferLevel(QString("BankBufferLevelHighest")));
             config->insert(0, 0, m);
         },
         "", 0},
        {"audio channels",
         [this]() {
             OAISettings s;
             OAISettings_audio a;
             a.setMaxChannels(16);
             s.setAudio(a);
             config->setAllSettings(s);
         },
         "switching max audio channels to '16'", 10},
        {"refresh rate only",
         [this]() {
             OAISettings s;
             s.setEngineRefreshRate(30);
             config->setAllSettings(s);
         },
         "", 0, "N2S previewrate 30"},
        {"statistics on",
         [this]() {
             OAIDebug d;
             d.setStatsLogging(true);
             config->insert(d);
         },
         "switching statistics logging of engine 'A'", 10},
        {"statistics unchanged",
         [this]() {
             OAIDebug d;
             d.setStatsLogging(true);
             config->insert(d);
         },
         "", 0},
    };
    // Collects the lines of every case, because the log is cleared before each one and the checks
    // after the loop look at the whole run.
    QStringList all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QString> shown;
        // Without a receiver object the lambda runs directly in the thread that emits the signal.
        // The list may therefore be read only after waitForTasks() has returned.
        QMetaObject::Connection watch = QObject::connect(config.get(), &zuk::ConfigJson::valueChanged, [&](QString key, QJsonValue v) {
            // The status value also changes when a message is cleared; those changes are skipped,
            // so the list holds just the messages shown.
            if (key == "system/status" && v.toObject().value("reconfiguring").toBool())
                shown.append(v.toObject().value("reconfiguringMsg").toString());
        });
        log.clear();
        c.change();
        bank->waitForTasks();
        // The lambda refers to this pass's list, which is gone at the end of the pass, so it has
        // to be disconnected here.
        QObject::disconnect(watch);
        all += calls();
        // Comparing the whole list demands the message exactly once; showing it twice fails as
        // much as not showing it.
        if (c.seconds)
            EXPECT_EQ(shown, QList<QString>{c.message});
        else
            EXPECT_TRUE(shown.isEmpty());
        if (!c.applied.isEmpty()) {
            EXPECT_TRUE(calls().contains(c.applied)) << calls().join('\n').toStdString();
        }
        EXPECT_FALSE(config->systemStatus().isReconfiguring()) << "the task clears its message";
    }
    // The end state is the sum of the cases: direction from the first, mode from the fourth, 16
    // channels from the settings write. None of the later writes may have put an earlier value
    // back.
    EXPECT_EQ(bank->direction().getValue(), OAIDirection::DirectionNdiToSdi);
    EXPECT_EQ(bank->bank().getMode().getValue(), OAIBankMode::BankMode4K);
    EXPECT_EQ(bank->numAudioChannels(), 16);
    EXPECT_TRUE(all.contains("N2S bufferlevel 4"));
    EXPECT_TRUE(all.contains("N2S audiochannels 16"));
    // Two cases write statistics on, but the second finds them on already. The count compares
    // whole lines, so it is 1.
    EXPECT_EQ(all.count("N2S stats 1"), 1) << "the statistics switch reaches the engine once, in its task";
    EXPECT_TRUE(bank->statsLogging());
}

// Checks the order within a switch: teardown and close on the old side come before the open on the
// new one, so a bank doesn't have both sides open together.
TEST_F(BankTest, DirectionSwitchClosesOneEngineAndOpensTheOther)
{
    card(0, "DirectionSdiToNdi");
    build();
    log.clear();
    OAIVideoDevice d;
    d.setDirection(OAIDirection(QString("DirectionNdiToSdi")));
    config->insert(0, d);
    const QStringList seen = settle();
    const int closed = seen.indexOf("S2N close");
    const int opened = seen.indexOf("N2S open");
    // indexOf() gives -1 for a missing line, which would satisfy the comparison below; hence both
    // lines must be present first.
    ASSERT_GE(closed, 0);
    ASSERT_GE(opened, 0);
    EXPECT_LT(closed, opened);
    EXPECT_LT(seen.indexOf("S2N teardown"), closed);
}

// Four threads work on the store and the model while the bank switches. Apart from what
// ThreadSanitizer reports, the test checks that opens and closes alternate and that the status is
// cleared at the end.
TEST_F(BankTest, TileChangesAndTheStoreFromManyThreadsAtOnce)
{
    card(0, "DirectionSdiToNdi");
    build();
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    // REST-side writes of tiles, the bank and the card, as the handlers do
    // them on the main thread, here from several threads at once.
    for (int w = 0; w < 3; ++w) {
        // The writer's number is captured by value, as the loop variable changes. The stop flag is
        // captured by reference, which holds because the threads are joined before it goes out of
        // scope.
        writers.emplace_back([this, w, &stop]() {
            int i = 0;
            while (!stop.load()) {
                OAITile t;
                t.setDescription(QString("CAM %1-%2").arg(w).arg(i));
                t.setAudioEnabled(i % 2 == 0);
                t.setEnabled(i % 3 != 0);
                // The writers walk over the four tiles from different starting points: writer 1
                // takes tiles 1, 2, 3, 0 and so on. They run at their own pace and so meet on the
                // same tile now and then.
                config->insert(0, 0, (w + i) % 4, t);
                // Every seventh write also sets the mode, alternating: 4K at 0, channels at 7, 4K
                // again at 14. The direction below alternates the same way every eleventh write,
                // with NDI to SDI at 0 and SDI to NDI at 11.
                if (i % 7 == 0) {
                    OAIBank m;
                    m.setMode(OAIBankMode(QString(i % 14 == 0 ? "BankMode4K" : "BankModeChannel")));
                    config->insert(0, 0, m);
                }
                if (i % 11 == 0) {
                    OAIVideoDevice d;
                    d.setDirection(OAIDirection(QString(i % 22 == 0 ? "DirectionNdiToSdi" : "DirectionSdiToNdi")));
                    config->insert(0, d);
                }
                ++i;
            }
        });
    }
    // Reads a tile through the model and stores a preview for the same tile, so that readers and a
    // second kind of write compete with the writers.
    writers.emplace_back([this, &stop]() {
        while (!stop.load()) {
            (void)bank->tile(1)->data();
            config->insertVideoPreview(0, 0, 1, "data:x", "00:00:00:00");
            QThread::usleep(100);
        }
    });
    QThread::msleep(1500);
    stop = true;
    // Join before waiting for the tasks: a writer still running could add a task after the wait. A
    // std::thread destroyed while joinable would also end the process.
    for (std::thread& t : writers)
        t.join();
    bank->waitForTasks();
    // Every open was closed before the next open of the bank.
    int open = 0;
    // The counter rises at an open and returns to 0 at a close, so two opens in a row give 2 and
    // fail. The log wasn't cleared after the build, so the first open counts too.
    for (const QString& line : calls()) {
        if (line.endsWith(" open"))
            EXPECT_EQ(++open, 1) << "an engine opened while one was open";
        else if (line.endsWith(" close"))
            open = 0;
    }
    EXPECT_FALSE(config->systemStatus().isReconfiguring());
}

// Uses bank 1 of card 1, where a mix-up of card and bank index would show in the messages. The
// card gives the letter 'B', and the two banks of card 0 come before it in the count, so 2 + 1 + 1
// gives bank '4'.
TEST_F(BankTest, SecondCardNamesItsEngineBAndNumbersItsBanksFrom3)
{
    card(1, "DirectionNdiToSdi");
    build(1, 1);
    struct Case {
        std::function<void()> change;
        QString message;
    };
    const Case cases[] = {
        {[this]() {
             OAIVideoDevice d;
             d.setGenlockSource(OAIGenlockSource(QString("GenlockSourceDeviceReference")));
             config->insert(1, d);
         },
         "switching genlock of engine 'B'"},
        {[this]() {
             // Here the rate type really differs from the stored one, so it is announced with a
             // message of its own; a repeated PAL write isn't.
             OAIVideoDevice d;
             d.setRateType(OAIRateType(QString("PAL")));
             config->insert(1, d);
         },
         "switching frame rate family of engine 'B'"},
        {[this]() {
             OAIBank m;
             m.setMode(OAIBankMode(QString("BankModeVideoPlusKey")));
             config->insert(1, 1, m);
         },
         "switching mode of bank '4'"},
    };
    for (const Case& c : cases) {
        QList<QString> shown;
        QMetaObject::Connection watch =
            QObject::connect(config.get(), &zuk::ConfigJson::valueChanged, [&](QString key, QJsonValue v) {
                if (key == "system/status" && v.toObject().value("reconfiguring").toBool())
                    shown.append(v.toObject().value("reconfiguringMsg").toString());
            });
        c.change();
        bank->waitForTasks();
        QObject::disconnect(watch);
        EXPECT_EQ(shown, QList<QString>{c.message});
    }
}

// The expected order belongs to the model and not to the order of the set calls: start, name,
// pattern, video mute, frame sync, drop frame. Video is switched off here before the source is
// set, yet the name goes out first.
TEST_F(BankTest, TileChangeEnablesFirstThenAppliesTheOtherFieldsInOrder)
{
    card(0, "DirectionNdiToSdi");
    // Tile 2 is disabled before the build so that it isn't started then, and enabling it later is
    // a real change that shows as "start 2".
    OAITile off;
    off.setEnabled(false);
    config->insert(0, 0, 2, off);
    build();
    log.clear();
    OAITile change;
    change.setEnabled(true);
    change.setVideoEnabled(false);
    change.setFrameSyncEnabled(true);
    change.setNdiSource("H (X)");
    change.setTestPatternChoice(OAITestPatternChoice(QString("TestPatternZonePlate")));
    change.setNdiInTimecode(OAINdiInTimecode(QString("NdiInTimecodeDrop")));
    ASSERT_TRUE(config->insert(0, 0, 2, change));
    EXPECT_EQ(settle(), (QStringList{"N2S start 2", "N2S name 2 H (X)", "N2S pattern 2 13", "N2S videomute 2 1",
                                     "N2S framesync 2 1", "N2S dropframe 2 1"}));
    log.clear();
    // Writing the same values again still succeeds in the store, but the model compares them with
    // what it has and calls nothing.
    ASSERT_TRUE(config->insert(0, 0, 2, change));
    EXPECT_TRUE(settle().isEmpty()) << "nothing changed";
    OAITile other;
    other.setEnabled(false);
    config->insert(0, 0, 4, other);
    EXPECT_TRUE(settle().isEmpty()) << "tile index 4 is ignored";
}

// One card write that turns the card to NDI to SDI and gives every tile its
// source: the banks and tiles it carries are told as their own writes, so
// the engine opened for the new direction starts each tile on its source.
TEST_F(BankTest, DirectionChangeWithItsSourcesInOneWriteStartsEveryTileOnItsSource)
{
    card(0, "DirectionSdiToNdi");
    build();
    QSignalSpy tileSpy(config.get(), &RelmoConfig::tileChanged);
    QSignalSpy bankSpy(config.get(), &RelmoConfig::bankChanged);
    // The handlers run within the store's insert(), so the order is complete when insert() returns
    // and can be compared without waiting.
    QStringList order;
    QObject::connect(config.get(), &RelmoConfig::tileChanged,
                     [&](int d, int b, int t, const OAITile&) { order << QString("tile %1 %2 %3").arg(d).arg(b).arg(t); });
    QObject::connect(config.get(), &RelmoConfig::bankChanged,
                     [&](int d, int b, const OAIBank&) { order << QString("bank %1 %2").arg(d).arg(b); });
    QObject::connect(config.get(), &RelmoConfig::videoDeviceChanged,
                     [&](int d, const OAIVideoDevice&) { order << QString("card %1").arg(d); });
    log.clear();

    OAIVideoDevice write;
    write.setDirection(OAIDirection(QString("DirectionNdiToSdi")));
    QList<OAITile> tiles;
    for (int i = 0; i < 4; ++i) {
        OAITile t;
        t.setEnabled(true);
        t.setNdiSource(QString("UNIT (SRC %1)").arg(i));
        tiles << t;
    }
    OAIBank first;
    first.setTiles(tiles);
    OAIBank second;
    // The list holds a single entry, so it is about tile 0 of that bank, although the record was
    // made for tile 3. Tiles that aren't in the list are not told.
    second.setTiles(QList<OAITile>() << tiles.at(3));  // one tile of the second bank
    write.setBanks(QList<OAIBank>() << first << second);
    ASSERT_TRUE(config->insert(0, write));
    EXPECT_EQ(order, (QStringList{"tile 0 0 0", "tile 0 0 1", "tile 0 0 2", "tile 0 0 3", "bank 0 0", "tile 0 1 0",
                                  "bank 0 1", "card 0"}))
        << "innermost first, the card last";
    // Four tiles of the first bank and one of the second. In the check below, argument 3 is the
    // tile record, after card, bank and tile index.
    ASSERT_EQ(tileSpy.count(), 5);
    EXPECT_EQ(tileSpy.at(1).at(3).value<OAITile>().getNdiSource(), "UNIT (SRC 1)") << "the merged tile";
    EXPECT_EQ(bankSpy.count(), 2);

    const QStringList lines = settle();
    EXPECT_EQ(bank->direction().getValue(), OAIDirection::DirectionNdiToSdi);
    for (int ch = 0; ch < 4; ++ch) {
        SCOPED_TRACE(ch);
        const QString start = QString("N2S start %1").arg(ch);
        // The last start is the one that counts, as a channel may be started more than once while
        // the tasks run.
        const int started = lines.lastIndexOf(start);
        ASSERT_GE(started, 0) << lines.join('\n').toStdString();
        QString named = "(none)";
        const QString prefix = QString("N2S name %1 ").arg(ch);
        // Keeps the last name given before that start. The placeholder "(none)" remains if there
        // was none, which tells a missing name from an empty one.
        for (int i = 0; i < started; ++i)
            if (lines.at(i).startsWith(prefix))
                named = lines.at(i).mid(prefix.size());
        EXPECT_EQ(named, QString("UNIT (SRC %1)").arg(ch)) << "the source it starts on";
        // Looks only from the last start onwards; earlier stops are part of the switch and are
        // allowed.
        EXPECT_FALSE(lines.mid(started).contains(QString("N2S stop %1").arg(ch))) << "and it stays running";
    }

    // A bank write with tiles tells each tile first, as well.
    order.clear();
    // The first record has no field set and is told all the same, because the tiles are told by
    // their place in the list.
    OAIBank bankWrite;
    bankWrite.setTiles(QList<OAITile>() << OAITile() << tiles.at(0));
    ASSERT_TRUE(config->insert(0, 1, bankWrite));
    EXPECT_EQ(order, (QStringList{"tile 0 1 0", "tile 0 1 1", "bank 0 1"}));
    bank->waitForTasks();
}

namespace {

// Card 0 stored as given, whole: what the store's merges would fill in stays
// out (an unset direction, a short tile list, a missing bank).
void storeCard0(RelmoConfig& config, const OAIVideoDevice& card)
{
    QList<OAIVideoDevice> devices = config.allVideoDevices();
    devices[0] = card;
    ASSERT_TRUE(config.insert(devices));
}

// True if either side was opened; the pattern is tied to the end of the line and leaves the side
// open.
bool opened(const QStringList& lines)
{
    return !lines.filter(QRegularExpression(" open$")).isEmpty();
}

} // namespace

// Tries each combination on both banks of two cards. The limits count per card for banks and per
// system for cards: a bank opens if its index is below the bank limit and its card's index below
// the card limit.
TEST_F(BankTest, EngineLimitsFromTheEnvironment)
{
    card(0, "DirectionSdiToNdi");
    card(1, "DirectionSdiToNdi");
    struct Case {
        const char* banks;    // nullptr: not set
        const char* devices;  // nullptr: not set
        QStringList open;     // the banks "d<card>b<bank>" that open an engine
    };
    // Not set means no limit, but a value that is set and isn't a number opens nothing, just like
    // "0". That is so for "two" and for the empty text, so an emptied variable is not the same as
    // a removed one.
    const Case cases[] = {
        {nullptr, nullptr, {"d0b0", "d0b1", "d1b0", "d1b1"}},
        {"1", nullptr, {"d0b0", "d1b0"}},
        {nullptr, "1", {"d0b0", "d0b1"}},
        {nullptr, "0", {}},
        {nullptr, "two", {}},
        {nullptr, "", {}},
        {"", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.banks ? c.banks : "(unset)") + " " + (c.devices ? c.devices : "(unset)"));
        c.banks ? setenv("ZUK_RELMO_MAX_ENGINE_BANKS", c.banks, 1) : unsetenv("ZUK_RELMO_MAX_ENGINE_BANKS");
        c.devices ? setenv("ZUK_RELMO_MAX_ENGINE_DEVICES", c.devices, 1) : unsetenv("ZUK_RELMO_MAX_ENGINE_DEVICES");
        QStringList open;
        for (int d = 0; d < 2; ++d) {
            for (int b = 0; b < 2; ++b) {
                log.clear();
                // The model lives for one pass. Its closing lines come after the check and are
                // removed by the clear at the start of the next pass.
                auto model = std::make_unique<RelmoBankModel>(*config, d, b, 4);
                const QString name = QString("d%1b%2").arg(d).arg(b);
                if (opened(calls(name.toUtf8().constData())))
                    open << name;
                EXPECT_EQ(model->numTiles(), 4) << "the model is built in full";
            }
        }
        EXPECT_EQ(open, c.open);
    }
    unsetenv("ZUK_RELMO_MAX_ENGINE_BANKS");
    unsetenv("ZUK_RELMO_MAX_ENGINE_DEVICES");
}

// A valid channel is one the mode actually runs; in video plus key these are the even channels 0
// and 2, not the first two.
TEST_F(BankTest, ValidChannelsPerBankMode)
{
    struct Case {
        const char* mode;
        QList<int> valid;
    };
    const Case cases[] = {
        {"BankModeChannel", {0, 1, 2, 3}},
        {"BankMode4K", {0}},
        {"BankModeVideoPlusKey", {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        card(0, "DirectionSdiToNdi", c.mode);
        RelmoBankModel& b = build();
        QList<int> valid;
        // Starts one below and ends one above the four channels, so both ends of the range are
        // tested too.
        for (int ch = -1; ch <= 4; ++ch)
            if (b.isValidChannel(ch))
                valid << ch;
        EXPECT_EQ(valid, c.valid);
    }
}

// An unset direction runs SDI to NDI; a bank of two tile records has two
// tiles, and a tile that is not enabled is connected and set up but not
// started; a bank missing from the store opens its engine and nothing else.
TEST_F(BankTest, UnsetDirectionShortTileListAndMissingBank)
{
    OAIVideoDevice d;
    OAIBank b;
    b.setMode(OAIBankMode(QString("BankModeChannel")));
    OAITile on;
    on.setEnabled(true);
    OAITile off;
    off.setEnabled(false);
    off.setAudioEnabled(false);
    b.setTiles(QList<OAITile>() << on << off);
    d.setBanks(QList<OAIBank>() << b);
    storeCard0(*config, d);
    // Makes sure that the direction is really unset in the store. With a filled-in default the
    // test would pass without trying the unset case.
    ASSERT_FALSE(config->allVideoDevices().at(0).getDirection().isSet());

    RelmoBankModel& model = build();
    EXPECT_TRUE(model.isSdiToNdi());
    EXPECT_EQ(model.numTiles(), 2);
    const QStringList seen = calls();
    EXPECT_TRUE(seen.contains("S2N open"));
    // Connecting follows the number of tile records and the mode, not the enabled flag: both
    // channels are connected, and only the enabled one is started.
    EXPECT_EQ(seen.filter(QRegularExpression("^S2N connect")), (QStringList{"S2N connect 8", "S2N connect 9"}));
    EXPECT_EQ(seen.filter(QRegularExpression("^S2N start")), (QStringList{"S2N start 0"}));
    EXPECT_TRUE(seen.contains("S2N audiomute 1 1")) << "the disabled tile is set up";

    log.clear();
    bank.reset();
    // The stored card has one bank, so index 1 has no record. The model then has no tiles and no
    // valid channel, yet it opens an engine for the default direction.
    auto missing = std::make_unique<RelmoBankModel>(*config, 0, 1, 4);
    EXPECT_EQ(missing->numTiles(), 0);
    EXPECT_FALSE(missing->isValidChannel(0));
    const QStringList second = calls("d0b1");
    EXPECT_TRUE(second.contains("S2N open"));
    EXPECT_TRUE(second.filter(QRegularExpression("^S2N (connect|start)")).isEmpty()) << second.join('\n').toStdString();
}

// Statistics are already on in the store when the model is built, but start-up sends "stats 0" and
// reports them as off.
TEST_F(BankTest, StartUpLeavesStatisticsOffUntilTheNextChange)
{
    card(0, "DirectionNdiToSdi");
    OAIDebug debug;
    debug.setStatsLogging(true);
    ASSERT_TRUE(config->insert(debug));
    build();
    EXPECT_FALSE(bank->statsLogging());
    EXPECT_TRUE(calls().contains("N2S stats 0"));
    EXPECT_FALSE(calls().contains("N2S stats 1"));
    log.clear();
    // The same record is written a second time. The write still reaches the model, which compares
    // it with its own state, off, and not with the previous record, so it switches them on now.
    ASSERT_TRUE(config->insert(debug));
    EXPECT_EQ(settle().filter("stats"), (QStringList{"N2S stats 1"}));
    EXPECT_TRUE(bank->statsLogging());
}

// The reset goes to the receiving side although this bank runs SDI to NDI. Each of the four
// channels gets audio first, then video.
TEST_F(BankTest, ResetTileStatusParamsResetsTheNdiToSdiEngineWhateverTheDirection)
{
    card(0, "DirectionSdiToNdi");
    RelmoBankModel& b = build();
    log.clear();
    b.resetTileStatusParams();
    EXPECT_EQ(settle(), (QStringList{"N2S resetaudio 0", "N2S resetvideo 0", "N2S resetaudio 1", "N2S resetvideo 1",
                                    "N2S resetaudio 2", "N2S resetvideo 2", "N2S resetaudio 3",
                                    "N2S resetvideo 3"}));
}

// The counterpart of the SDI to NDI bank, where the same call is dropped: here Standard arrives as
// level 2.
TEST_F(BankTest, BufferLevelOnAnNdiToSdiBank)
{
    card(0, "DirectionNdiToSdi");
    RelmoBankModel& b = build();
    log.clear();
    b.setNdiBufferLevel(OAIBankBufferLevel(QString("BankBufferLevelStandard")));
    EXPECT_EQ(calls(), (QStringList{"N2S bufferlevel 2"}));
}

// The stored defaults of card 1, bank 0, tile 3.
TEST_F(BankTest, EmptyDescriptionTakesTheDefaultOfTheBankMode)
{
    struct Case {
        const char* mode;
        QString sent;
    };
    // Card 1, bank 0, tile 3 is channel 8 + 0 + 3 + 1 = 12. In 4K the default names the group of
    // the whole bank, 09 to 12, and in video plus key the pair the tile belongs to, 11 and 12.
    const Case cases[] = {
        {"BankModeChannel", "HD CH 12"},
        {"BankMode4K", "4K GRP 09 - 12"},
        {"BankModeVideoPlusKey", "V+K GRP 11 - 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        card(1, "DirectionSdiToNdi", c.mode);
        RelmoBankModel& b = build(1, 0);
        // From the second case on, build() has also just closed the previous model, so its lines
        // and the start-up are removed together.
        log.clear();
        b.setDescription(3, "");
        b.setDescription(3, "HD CH 12");  // a text of its own, even when it equals a default
        EXPECT_EQ(calls("d1b0"), (QStringList{"S2N name 3 " + c.sent, "S2N name 3 HD CH 12"}));
    }
}

// The cases share one stored tile and run in order: audio can be switched on in the third only
// because the second switched it off. Each change must give exactly its own call and no repeat of
// the other fields.
TEST_F(BankTest, OneTileFieldChangeCallsItsSetter)
{
    card(0, "DirectionSdiToNdi");
    build();
    struct Case {
        const char* name;
        std::function<void(OAITile&)> change;
        QStringList expected;
    };
    // The mute calls are the reverse of the enabled flags, so enabled false gives mute 1. The last
    // case expects nothing: tile 2 already has a description of its own from the first case, and
    // the label and defaults go to no engine.
    const Case cases[] = {
        {"description of tile 2", [](OAITile& t) { t.setDescription("STUDIO 2"); }, {"S2N name 2 STUDIO 2"}},
        {"audio off", [](OAITile& t) { t.setAudioEnabled(false); }, {"S2N audiomute 2 1"}},
        {"audio on", [](OAITile& t) { t.setAudioEnabled(true); }, {"S2N audiomute 2 0"}},
        {"video off", [](OAITile& t) { t.setVideoEnabled(false); }, {"S2N videomute 2 1"}},
        {"timecode source", [](OAITile& t) {
             t.setSdiInTimecodeSource(OAISdiInTimecodeSource(QString("SdiInTimecodeSourceFRAME")));
         }, {"S2N timecodesrc 2 7"}},
        {"only the label and the defaults",
         [](OAITile& t) {
             t.setNdiLabel("L");
             t.setDefaultHdDescription("X");
             t.setDefaultVpkDescription("Y");
             t.setDefault4kDescription("Z");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        OAITile t;
        c.change(t);
        ASSERT_TRUE(config->insert(0, 0, 2, t));
        EXPECT_EQ(settle(), c.expected);
    }
}

// Both banks of card 0 take one card write that turns the card around and
// changes its frame-rate family: each shows the direction message, switches
// its engine and then applies the rate type.
TEST_F(BankTest, CardWriteSwitchesBothBanksThenAppliesTheRateType)
{
    card(0, "DirectionSdiToNdi");
    build();
    auto second = std::make_unique<RelmoBankModel>(*config, 0, 1, 4);
    QList<QString> shown;
    QObject::connect(config.get(), &zuk::ConfigJson::valueChanged, [&](QString key, QJsonValue v) {
        if (key == "system/status" && v.toObject().value("reconfiguring").toBool())
            shown.append(v.toObject().value("reconfiguringMsg").toString());
    });
    log.clear();
    OAIVideoDevice d;
    d.setDirection(OAIDirection(QString("DirectionNdiToSdi")));
    d.setRateType(OAIRateType(QString("PAL")));
    ASSERT_TRUE(config->insert(0, d));
    bank->waitForTasks();
    second->waitForTasks();
    // Each bank has its own task and shows its own message, hence the same text twice. The rate
    // type changes too but gets no message, as the switch of direction covers it.
    EXPECT_EQ(shown, (QList<QString>{"switching direction of engine 'A'", "switching direction of engine 'A'"}));
    for (const char* name : {"d0b0", "d0b1"}) {
        SCOPED_TRACE(name);
        const QStringList lines = calls(name);
        const int opened = lines.indexOf("N2S open");
        ASSERT_GT(opened, lines.indexOf("S2N close"));
        // Channel 3 is the last one started, so whatever follows its start was done after the
        // switch.
        EXPECT_EQ(lines.mid(lines.lastIndexOf("N2S start 3") + 1), (QStringList{"N2S ratetype 2"}))
            << "the rate type after the switch; the unchanged genlock not again";
    }
    EXPECT_EQ(bank->rateType().asJson(), "PAL");
    second.reset();
}

// Changes that wait for the bank are applied in the order they were made:
// the last write of the card and of the bank is what the bank ends with.
TEST_F(BankTest, TasksRunInTheOrderOfTheirChanges)
{
    card(0, "DirectionSdiToNdi");
    build();
    const char* directions[] = {"DirectionNdiToSdi", "DirectionSdiToNdi"};
    const char* modes[] = {"BankMode4K", "BankModeVideoPlusKey", "BankModeChannel"};
    // The writes are made without waiting, so most of them meet a bank that is still busy. Two
    // directions and three modes run out of step, which gives the bank changing combinations.
    for (int i = 0; i < 40; ++i) {
        OAIVideoDevice d;
        d.setDirection(OAIDirection(QString(directions[i % 2])));
        ASSERT_TRUE(config->insert(0, d));
        OAIBank m;
        m.setMode(OAIBankMode(QString(modes[i % 3])));
        m.setNdiBufferLevel(OAIBankBufferLevel(QString(i % 2 ? "BankBufferLevelLower" : "BankBufferLevelHigher")));
        ASSERT_TRUE(config->insert(0, 0, m));
    }
    bank->waitForTasks();
    // The last writes: i = 39.
    EXPECT_EQ(bank->direction().getValue(), OAIDirection::DirectionSdiToNdi);
    EXPECT_EQ(bank->bank().getMode().getValue(), OAIBankMode::BankMode4K);
    EXPECT_EQ(bank->bank().getNdiBufferLevel().getValue(), OAIBankBufferLevel::BankBufferLevelLower);
    const QStringList lines = calls();
    EXPECT_GT(lines.lastIndexOf("S2N open"), lines.lastIndexOf("N2S open"));
    EXPECT_EQ(lines.filter(" type ").last(), "S2N type 2");
}


// While a direction switch holds the bank, card, bank, settings and debug
// writes and the bank's fields are answered; the writes' tasks wait and then
// run in the order the writes were made.
TEST_F(BankTest, WritesAnsweredWhileASwitchHoldsTheBankAndAppliedInOrder)
{
    // Takes the place of the factory from SetUp() and must be set before build(), as the engines
    // are created with the model.
    RelmoBankEngines::setFactory(
        [this](int device, int bankIndex) { return std::make_unique<HeldOpenEngines>(log, device, bankIndex); });
    card(0, "DirectionSdiToNdi");
    build();
    // Armed only after the build, so that the start-up's own open isn't held and build() can
    // return.
    HeldOpenEngines::arm();
    OAIVideoDevice first;
    first.setDirection(OAIDirection(QString("DirectionNdiToSdi")));
    ASSERT_TRUE(config->insert(0, first));
    // Goes on only when the switch is inside its open. Without this the writes below might come
    // before the switch starts, and the test would show nothing.
    ASSERT_TRUE(HeldOpenEngines::waitUntilHeld());

    const char* modes[] = {"BankMode4K", "BankModeVideoPlusKey", "BankModeChannel"};
    for (int i = 0; i < 31; ++i) {
        OAIBank m;
        m.setMode(OAIBankMode(QString(modes[i % 3])));
        m.setNdiBufferLevel(OAIBankBufferLevel(QString(i % 2 ? "BankBufferLevelLower" : "BankBufferLevelHigher")));
        ASSERT_TRUE(config->insert(0, 0, m));
        OAIVideoDevice d;
        d.setDirection(OAIDirection(QString(i % 2 ? "DirectionNdiToSdi" : "DirectionSdiToNdi")));
        ASSERT_TRUE(config->insert(0, d));
    }
    OAISettings settings;
    settings.setEngineRefreshRate(30);
    ASSERT_TRUE(config->setAllSettings(settings));
    OAIDebug debug;
    debug.setStatsLogging(true);
    ASSERT_TRUE(config->insert(debug));
    (void)bank->bank();
    (void)bank->direction();
    // The open is still held at this point, so no write and no read above can have waited for the
    // switch to end.
    EXPECT_TRUE(HeldOpenEngines::held()) << "the writes were answered while the switch held the bank";

    // The release has to come before the wait, as the tasks can't finish while the open is held.
    HeldOpenEngines::release();
    bank->waitForTasks();
    // The last writes: i = 30.
    EXPECT_EQ(bank->bank().getMode().getValue(), OAIBankMode::BankMode4K);
    EXPECT_EQ(bank->bank().getNdiBufferLevel().getValue(), OAIBankBufferLevel::BankBufferLevelHigher);
    EXPECT_EQ(bank->direction().getValue(), OAIDirection::DirectionSdiToNdi);
    EXPECT_EQ(bank->refreshRate(), 30);
    EXPECT_TRUE(bank->statsLogging());
    const QStringList lines = calls();
    // For i = 30 both remainders are 0: 4K, the higher buffer level and SDI to NDI. So the last
    // engine type is 2 on the "S2N" side.
    EXPECT_EQ(lines.filter(" type ").last(), "S2N type 2");
    EXPECT_GT(lines.lastIndexOf("S2N open"), lines.lastIndexOf("N2S open"));
    EXPECT_EQ(lines.filter("stats").last(), "S2N stats 1");
}

// A tile write during a mode switch is answered, and so are reads of the
// tile, the bank and the card, while the switch holds the engine; the
// write's setters reach the engine after the switch, in the writes' order.
TEST_F(BankTest, TileWritesAndReadsAnsweredWhileASwitchHoldsTheBankThenAppliedInOrder)
{
    RelmoBankEngines::setFactory(
        [this](int device, int bankIndex) { return std::make_unique<HeldOpenEngines>(log, device, bankIndex); });
    card(0, "DirectionSdiToNdi");
    build();
    HeldOpenEngines::arm();
    OAIBank fourK;
    fourK.setMode(OAIBankMode(QString("BankMode4K")));
    ASSERT_TRUE(config->insert(0, 0, fourK));
    ASSERT_TRUE(HeldOpenEngines::waitUntilHeld());

    // Two writes of the same field of one tile: the store shows the second at once, while the
    // engine later gets both names, one after the other.
    const QStringList written = {"FIRST", "SECOND"};
    for (const QString& name : written) {
        OAITile t;
        t.setDescription(name);
        ASSERT_TRUE(config->insert(0, 0, 0, t));
    }
    OAITile mute;
    mute.setAudioEnabled(false);
    ASSERT_TRUE(config->insert(0, 0, 1, mute));
    // A field that concerns no engine: it must be readable from the store at once and leave no
    // line after the release.
    OAITile label;
    label.setNdiLabel("label only");
    ASSERT_TRUE(config->insert(0, 0, 2, label));
    EXPECT_EQ(config->tileAt(0, 0, 0).getDescription(), "SECOND");
    EXPECT_EQ(config->tileAt(0, 0, 2).getNdiLabel(), "label only");
    EXPECT_EQ(config->bankAt(0, 0).getMode().getValue(), OAIBankMode::BankMode4K);
    EXPECT_EQ(config->videoDeviceAt(0).getDirection().getValue(), OAIDirection::DirectionSdiToNdi);
    // The model's own tile is already on the second text, ahead of its engine, which hears of it
    // only after the release.
    EXPECT_EQ(bank->tile(0)->data().getDescription(), "SECOND");
    EXPECT_EQ(bank->direction().getValue(), OAIDirection::DirectionSdiToNdi);
    (void)bank->bank();
    EXPECT_TRUE(HeldOpenEngines::held()) << "the writes and reads were answered while the switch held the bank";
    EXPECT_TRUE(calls().filter(QRegularExpression("FIRST|SECOND|audiomute 1 1")).isEmpty())
        << "nothing of the writes reached the engine during the switch";

    HeldOpenEngines::release();
    const QStringList lines = settle();
    const int opened = lines.lastIndexOf("S2N open");
    ASSERT_GE(opened, 0);
    // 4K starts channel 0 alone, so this cuts off the whole switch. The mute of channel 1 arrives
    // although 4K doesn't run that channel, and the label write adds nothing.
    EXPECT_EQ(lines.mid(lines.lastIndexOf("S2N start 0") + 1),
              (QStringList{"S2N name 0 FIRST", "S2N name 0 SECOND", "S2N audiomute 1 1"}))
        << "after the switch, in the writes' order";
}

TEST_F(BankTest, StatisticsSwitchReachesTheEngineOfEveryBankOnce)
{
    card(0, "DirectionSdiToNdi");
    card(1, "DirectionNdiToSdi");
    build();
    auto other = std::make_unique<RelmoBankModel>(*config, 1, 0, 4);
    log.clear();
    OAIDebug debug;
    debug.setStatsLogging(true);
    // The second pass writes the same record again and must add no call, on the sending bank of
    // card 0 as well as on the receiving bank of card 1.
    for (int write = 0; write < 2; ++write) {
        ASSERT_TRUE(config->insert(debug));
        bank->waitForTasks();
        other->waitForTasks();
    }
    EXPECT_EQ(calls("d0b0").filter("stats"), (QStringList{"S2N stats 1"}));
    EXPECT_EQ(calls("d1b0").filter("stats"), (QStringList{"N2S stats 1"}));
    other.reset();
}

namespace {

// Recording engines whose open takes the time of a switch, as the card's
// does, and which note whether the service said "reconfiguring" at each.
class SlowOpenEngines : public RecordingEngines {
public:
    SlowOpenEngines(CallLog& log, int device, int bank, RelmoConfig& config, int switchMs)
        : RecordingEngines(log, device, bank)
        , m_config(config)
        , m_switchMs(switchMs)
    {
    }
    int open(Side s) override
    {
        // Sleeps before it looks at the status, so a status that is cleared too early, while the
        // switch still runs, is counted as well.
        if (watching())
            std::this_thread::sleep_for(std::chrono::milliseconds(m_switchMs));
        if (watching() && !m_config.systemStatus().isReconfiguring())
            ++opensNotReconfiguring();
        return RecordingEngines::open(s);
    }
    // Off while the bank is built (its first open is no change).
    static std::atomic<bool>& watching()
    {
        static std::atomic<bool> on{false};
        return on;
    }
    static std::atomic<int>& opensNotReconfiguring()
    {
        static std::atomic<int> count{0};
        return count;
    }

private:
    RelmoConfig& m_config;
    const int m_switchMs;
};

// What the engine of a bank runs, read back from its calls: the side open
// last, the engine type set on it after that open, and channel 0's last name
// there.
struct EngineState {
    QString side;
    int type = -1;
    QString name0;
    bool operator==(const EngineState& o) const { return side == o.side && type == o.type && name0 == o.name0; }
};

// Reads the log from start to end and lets later lines replace earlier ones, within the side that
// was opened last. Lines of the other side are passed over.
EngineState engineStateFrom(const QStringList& lines)
{
    EngineState state;
    // A side that was never opened gives -1, so the larger index is the latest open, and a
    // negative result means there was none.
    const int opened = std::max(lines.lastIndexOf("N2S open"), lines.lastIndexOf("S2N open"));
    if (opened < 0)
        return state;
    state.side = lines.at(opened).left(3);
    // For "S2N type 2" section 2 is "2". For a name everything from section 3 on is taken, so a
    // name with spaces, as in "S2N name 0 HD CH 01", stays whole.
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!line.startsWith(state.side + ' '))
            continue;
        // The type is set just before the open; names after it.
        if (line.startsWith(state.side + " type ") && i < opened)
            state.type = line.section(' ', 2).toInt();
        if (line.startsWith(state.side + " name 0 ") && i > opened)
            state.name0 = line.section(' ', 3);
    }
    return state;
}

// The same three values as the store has them. The name of channel 0 depends on the direction, NDI
// source or description, and an unset direction counts as SDI to NDI, as in the model.
EngineState storedState(RelmoConfig& config)
{
    EngineState state;
    const bool toSdi = config.videoDeviceAt(0).getDirection().getValue() == OAIDirection::DirectionNdiToSdi;
    state.side = toSdi ? "N2S" : "S2N";
    state.type = RelmoBankModel::engineType(config.bankAt(0, 0).getMode());
    const OAITile tile = config.tileAt(0, 0, 0);
    state.name0 = toSdi ? tile.getNdiSource() : tile.getDescription();
    return state;
}

// GoogleTest finds this overload through the argument's namespace and uses it to print both states
// when a comparison fails.
void PrintTo(const EngineState& s, std::ostream* out)
{
    *out << s.side.toStdString() << " type " << s.type << " name0 '" << s.name0.toStdString() << "'";
}

} // namespace

// Sequences of writes made faster than the bank can switch: the engine ends
// on the stored records with at most one more switch after the last write,
// the status says "reconfiguring" at every switch and until the engine is
// there, and a stop made right after the last write takes at most the switch
// that runs.
TEST_F(BankTest, QueuedWritesEndOnTheStoredRecordsWithinOneMoreSwitchAndAStopTakesOneAtMost)
{
    static constexpr int kSwitchMs = 120;
    // Odd numbers turn the card to NDI to SDI and even ones back. The steps start at 1 because the
    // bank is built on SDI to NDI, so that the first write is already a change.
    const auto direction = [this](int i) {
        OAIVideoDevice d;
        d.setDirection(OAIDirection(QString(i % 2 ? "DirectionNdiToSdi" : "DirectionSdiToNdi")));
        ASSERT_TRUE(config->insert(0, d));
    };
    const auto mode = [this](int i) {
        const char* modes[] = {"BankMode4K", "BankModeVideoPlusKey", "BankModeChannel"};
        OAIBank m;
        m.setMode(OAIBankMode(QString(modes[i % 3])));
        ASSERT_TRUE(config->insert(0, 0, m));
    };
    // Description and source get the same text, so the expected name of channel 0 doesn't depend
    // on the side the bank ends on.
    const auto tile = [this](int i) {
        OAITile t;
        t.setDescription(QStringLiteral("T%1").arg(i));
        t.setNdiSource(QStringLiteral("T%1").arg(i));
        ASSERT_TRUE(config->insert(0, 0, 0, t));
    };
    struct Step {
        std::function<void(int)> write;
        int value;
        int pauseMs;
    };
    struct Case {
        const char* name;
        QList<Step> steps;
    };
    QList<Step> directions, modes;
    // The pause is 200 * 120 / 1000 = 24 ms against a switch of 120 ms, so about five writes fall
    // within one switch and several switches run during the sequence.
    for (int i = 1; i <= 20; ++i)
        directions.append({direction, i, 200 * kSwitchMs / 1000});
    for (int i = 1; i <= 50; ++i)
        modes.append({mode, i, 0});
    // The last case ends on the direction it began with, so a tile write lies between a change and
    // its reversal. The two short cases and the mode switches are written without a pause.
    const Case cases[] = {
        {"20 direction changes, a fifth of a switch apart", directions},
        {"50 mode switches", modes},
        {"card then bank then tile", {{direction, 1, 0}, {mode, 1, 0}, {tile, 1, 0}}},
        {"a tile write between two card writes", {{direction, 1, 0}, {tile, 1, 0}, {direction, 2, 0}}},
    };
    // Each sequence runs twice, once left to finish and once cut off by a stop.
    for (const bool stop : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stop ? ", then a stop" : ""));
            // The bank must go before the store is replaced, since it and its engines hold
            // references to it. The fresh store gives each case the same starting point.
            bank.reset();
            config = std::make_unique<RelmoConfig>(modelTestOptions(dir.path()));
            RelmoConfig& store = *config;
            RelmoBankEngines::setFactory([this, &store](int device, int bankIndex) {
                return std::make_unique<SlowOpenEngines>(log, device, bankIndex, store, kSwitchMs);
            });
            card(0, "DirectionSdiToNdi");
            tile(0);
            log.clear();
            build();
            // Switched on after the build, because the first open happens outside a change and
            // would be counted as one without the status.
            SlowOpenEngines::watching() = true;
            SlowOpenEngines::opensNotReconfiguring() = 0;
            for (const Step& step : c.steps) {
                step.write(step.value);
                std::this_thread::sleep_for(std::chrono::milliseconds(step.pauseMs));
            }
            // A stop: what opens after it returns is the running switch at
            // most (the waiting ones are gone, no new one is taken).
            if (stop)
                bank->dropWaitingTasks();
            // Counted right after the last write or stop. An open is logged when its delay is
            // over, so a switch running now is still counted among those that come after.
            const int opensBefore = calls().filter(QRegularExpression(" open$")).size();
            // Until the status stops saying so (a hang shows as a failure,
            // not as a stuck test).
            for (int i = 0; i < 6000 && config->systemStatus().isReconfiguring(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_FALSE(config->systemStatus().isReconfiguring());
            // Taken before waitForTasks(), so it shows what the engine ran at the moment the
            // status was cleared. Taken later, it couldn't tell whether the status was cleared too
            // soon.
            const QStringList atClear = calls();
            bank->waitForTasks();
            SlowOpenEngines::watching() = false;
            const QStringList lines = calls();
            const int opensAfter = lines.filter(QRegularExpression(" open$")).size() - opensBefore;
            EXPECT_EQ(SlowOpenEngines::opensNotReconfiguring(), 0) << "every switch under the reconfiguring state";
            // Each hold on the reconfiguring state must have been given back, also when a stop has
            // dropped the tasks that were waiting.
            EXPECT_EQ(config->reconfigureHolds(), 0);
            // After a stop the engine isn't compared with the store, because the dropped tasks may
            // leave it on an older record. Without a stop, however many writes are waiting, they
            // must come down to one further switch.
            if (stop) {
                EXPECT_LE(opensAfter, 1) << "a stop takes the running switch at most";
            } else {
                EXPECT_LE(opensAfter, 2) << "at most the running switch and one more";
                EXPECT_EQ(engineStateFrom(atClear), storedState(*config))
                    << "the engine is on the stored records when the status says so";
                EXPECT_EQ(engineStateFrom(lines), storedState(*config)) << lines.join('\n').toStdString();
            }
        }
    }
}
