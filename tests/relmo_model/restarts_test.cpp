// The bank model on the real engines of a simulated card, with the engines'
// channel restarts held at will: while a restart is held, reads and further
// writes of the store are answered, the tile status says the channel is
// being restarted, and the restarts then run in the order of the writes. A
// card write that turns the card around with the tiles' sources leaves
// every tile started on its source.
#include <gtest/gtest.h>

#include "engine.h"
#include "recordingengines.h"
#include "relmobankmodel.h"
#include "zukwait.h"

#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Holds every engine restart at its start until opened, and records what
// each restart found: the engine, the channel, its name and whether it ran.
class RestartGate {
public:
    struct Seen {
        Engine* engine;
        int channel;
        std::string name;
        bool running;
    };
    RestartGate()
    {
        Engine::SetRestartObserver([this](Engine& e, int ch) {
            std::string name;
            e.Channel(ch).ndiName.Query(name);
            std::unique_lock<std::mutex> hold(m_lock);
            m_seen.push_back({&e, ch, name, e.ChannelState(ch) != kChannelStopped});
            m_changed.notify_all();
            // Bounded: a fault shows as a failed check, not as a hang.
            m_changed.wait_for(hold, std::chrono::seconds(60), [this] { return m_open; });
        });
    }
    ~RestartGate()
    {
        open();
        Engine::SetRestartObserver(nullptr);
    }
    void open()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    bool waitForRestarts(size_t count)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::seconds(60), [&] { return m_seen.size() >= count; });
    }
    std::vector<Seen> seen()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_seen;
    }
    bool isOpen()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_open;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
    std::vector<Seen> m_seen;
};

class RestartsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        RelmoBankEngines::setFactory(nullptr);  // the engines on the simulated card
        unsetenv("ZUK_RELMO_MAX_ENGINE_BANKS");
        unsetenv("ZUK_RELMO_MAX_ENGINE_DEVICES");
        config = std::make_unique<RelmoConfig>(modelTestOptions(dir.path()));
        // Card 0 from SDI to NDI, every tile of bank 0 enabled.
        QList<OAIVideoDevice> devices = config->allVideoDevices();
        OAIVideoDevice card;
        card.setDirection(OAIDirection(QString("DirectionSdiToNdi")));
        OAIBank bank;
        bank.setMode(OAIBankMode(QString("BankModeChannel")));
        QList<OAITile> tiles;
        for (int i = 0; i < 4; ++i) {
            OAITile t;
            t.setEnabled(true);
            tiles << t;
        }
        bank.setTiles(tiles);
        card.setBanks(QList<OAIBank>() << bank);
        updateOnlySetParams(devices[0], card);
        ASSERT_TRUE(config->insert(devices));
        model = std::make_unique<RelmoBankModel>(*config, 0, 0, 4);
    }
    void TearDown() override
    {
        if (model)
            model->waitForTasks();
        model.reset();
    }
    bool write(int tile, const std::function<void(OAITile&)>& change)
    {
        OAITile t;
        change(t);
        return config->insert(0, 0, tile, t);
    }
    bool restartingTiles(std::initializer_list<int> tiles)
    {
        for (int t : tiles)
            if (!config->tileStatusAt(t).isRestarting())
                return false;
        return true;
    }
    bool noTileRestarting()
    {
        for (int t = 0; t < 4; ++t)
            if (config->tileStatusAt(t).isRestarting())
                return false;
        return true;
    }

    QTemporaryDir dir;
    std::unique_ptr<RelmoConfig> config;
    std::unique_ptr<RelmoBankModel> model;
};

} // namespace

TEST_F(RestartsTest, ReadsAndWritesAreAnsweredWhileARestartRunsAndRestartsKeepTheWritesOrder)
{
    RestartGate gate;
    // A rename of a started channel: the write returns, the restart is
    // taken by the engine and held there.
    ASSERT_TRUE(write(2, [](OAITile& t) { t.setDescription("first rename"); }));
    ASSERT_TRUE(gate.waitForRestarts(1));

    // Meanwhile every read and write is answered.
    EXPECT_EQ(config->tileAt(0, 0, 2).getDescription(), "first rename");
    EXPECT_TRUE(config->tileStatusAt(2).isRestarting()) << "the tile status says so";
    EXPECT_TRUE(config->allTileStatus().at(2).isRestarting());
    EXPECT_TRUE(write(0, [](OAITile& t) { t.setDescription("second write"); }));
    EXPECT_TRUE(write(1, [](OAITile& t) {
        t.setNdiOutPixelFormat(OAINdiOutPixelFormat(QString("NdiOutPixelFormat16BitP216")));
    }));
    EXPECT_TRUE(write(2, [](OAITile& t) { t.setDescription("third write"); }));
    OAISettings settings;
    settings.setEngineRefreshRate(40);
    EXPECT_TRUE(config->setAllSettings(settings));
    // The statistics switch restarts every running channel from its task;
    // channel 3 has nothing else waiting, so its flag shows the task posted.
    OAIDebug debug;
    debug.setStatsLogging(true);
    EXPECT_TRUE(config->insert(debug));
    EXPECT_TRUE(zuktest::waitFor([&] { return restartingTiles({0, 1, 2, 3}); }, 60000));
    EXPECT_TRUE(zuktest::waitFor([&] { return config->systemStatus().isReconfiguring(); }, 60000))
        << "the task shows its message while the restarts wait";
    EXPECT_EQ(config->systemStatus().getReconfiguringMsg(), "switching statistics logging of engine 'A'");
    EXPECT_EQ(config->settings().getEngineRefreshRate(), 40);
    EXPECT_EQ(gate.seen().size(), 1u) << "the first restart is still held";
    EXPECT_FALSE(gate.isOpen());

    gate.open();
    EXPECT_TRUE(zuktest::waitFor([&] { return noTileRestarting(); }, 60000));
    model->waitForTasks();
    EXPECT_FALSE(config->systemStatus().isReconfiguring()) << "cleared after the restarts";

    const std::vector<RestartGate::Seen> seen = gate.seen();
    std::vector<int> order;
    for (const RestartGate::Seen& s : seen)
        order.push_back(s.channel);
    // Channel 2's first rename, then the writes' channels in their order,
    // channel 2 again for its later changes, and channel 3 for the switch.
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 2, 3}));
    ASSERT_FALSE(seen.empty());
    Engine& engine = *seen.front().engine;
    auto name = [&](int ch) {
        std::string n;
        engine.Channel(ch).ndiName.Query(n);
        return n;
    };
    EXPECT_EQ(name(0), "second write");
    EXPECT_EQ(name(2), "third write") << "the later rename";
    EXPECT_TRUE(engine.StatsLogging());
    // The monitor itself restarts a channel whose input format it finds
    // changed, which passes through the stopped state for a moment.
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_TRUE(zuktest::waitFor([&] { return engine.ChannelState(ch) != kChannelStopped; }, 30000))
            << "channel " << ch << " runs again";
}

TEST_F(RestartsTest, DirectionChangeWithTheSourcesLeavesEveryTileOnItsSource)
{
    OAIVideoDevice write;
    write.setDirection(OAIDirection(QString("DirectionNdiToSdi")));
    QList<OAITile> tiles;
    for (int i = 0; i < 4; ++i) {
        OAITile t;
        t.setNdiSource(QString("UNIT (SRC %1)").arg(i));
        tiles << t;
    }
    OAIBank bank;
    bank.setTiles(tiles);
    write.setBanks(QList<OAIBank>() << bank);
    ASSERT_TRUE(config->insert(0, write));
    model->waitForTasks();
    ASSERT_EQ(model->direction().getValue(), OAIDirection::DirectionNdiToSdi);

    // A change that restarts each channel shows what the channel ran with.
    RestartGate gate;
    gate.open();
    for (int ch = 0; ch < 4; ++ch)
        ASSERT_TRUE(this->write(ch, [](OAITile& t) { t.setFrameSyncEnabled(true); }));
    ASSERT_TRUE(gate.waitForRestarts(4));
    EXPECT_TRUE(zuktest::waitFor([&] { return noTileRestarting(); }, 60000));
    const std::vector<RestartGate::Seen> seen = gate.seen();
    ASSERT_EQ(seen.size(), 4u);
    for (const RestartGate::Seen& s : seen) {
        SCOPED_TRACE(s.channel);
        EXPECT_EQ(s.name, QString("UNIT (SRC %1)").arg(s.channel).toStdString());
        EXPECT_TRUE(s.running) << "the channel was running on its source";
        EXPECT_TRUE(zuktest::waitFor([&] { return s.engine->ChannelState(s.channel) != kChannelStopped; }, 30000));
    }
}
