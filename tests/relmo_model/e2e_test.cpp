// The application model end to end on the simulated cards and the stand-in
// NDI runtime, with the real engines: a source sent by ndi-tool appears in
// the model's source list and leaves it after it stops (the tasks' clock runs
// fast so the ageing does not take 45 s), an NDI-to-SDI tile set to that
// source goes live, and an SDI-to-NDI tile's preview and peaks follow the
// simulated input.
#include <gtest/gtest.h>

#include "kdr7simtestapi.h"
#include "ndi.h"
#include "recordingengines.h"
#include "relmoappmodel.h"
#include "zukwait.h"
#include "zukrequire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Wall and monotonic time running `factor` times faster than real time.
class FastClock : public RelmoClock
{
public:
    explicit FastClock(int factor)
        : m_factor(factor)
        , m_start(QDateTime::currentDateTimeUtc())
    {
        m_timer.start();
    }
    QDateTime utcNow() const override { return m_start.addMSecs(m_timer.elapsed() * m_factor); }
    qint64 monotonicMs() const override { return m_timer.elapsed() * m_factor; }

private:
    int m_factor;
    QDateTime m_start;
    QElapsedTimer m_timer;
};

// The model's state is looked at every 200 ms.
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return zuktest::waitFor(condition, timeoutMs, 200);
}

bool hasSource(RelmoConfig& config, const QString& name)
{
    for (const OAISource& s : config.allSources())
        if (s.getName() == name)
            return true;
    return false;
}

} // namespace

TEST(ModelEndToEnd, SourcesTilesPreviewsAndPeaks)
{
    testApplication();
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    ZUK_TEST_REQUIRE(sim != nullptr, zuktest::kNoSimulatedCards);
    ZUK_TEST_REQUIRE(zuk::Ndi::isValid(), zuktest::kNoNdiRuntime);
    sim->ResetAll();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setenv("ZUK_RELMO_MAX_ENGINE_BANKS", "1", 1);

    QProcess sender;
    // Its output goes nowhere and it ends by itself: a test that dies must
    // not leave a sender holding the test runner's pipe.
    sender.setStandardOutputFile(QProcess::nullDevice());
    sender.setStandardErrorFile(QProcess::nullDevice());
    sender.start(NDI_TOOL, {"send", "--name", "SRC", "--clock", "--seconds", "600"});
    ASSERT_TRUE(sender.waitForStarted(10000));

    const QJsonObject ndiTile{{"ndiSource", "MODEL (SRC)"}};
    const QJsonObject ndiCard{{"direction", "DirectionNdiToSdi"},
                              {"banks", QJsonArray{QJsonObject{{"tiles", QJsonArray{ndiTile}}}}}};
    const QJsonObject tree{{"video", QJsonObject{{"devices", QJsonArray{QJsonObject(), ndiCard}}}},
                           {"settings", QJsonObject{{"selectedIndicies", "0"}}}};
    {
        QFile f(dir.path() + "/ndirelmo.json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{"v2", tree}}).toJson());
    }
    RelmoAppModel::setTaskHooks(nullptr, std::make_shared<FastClock>(20));
    QMap<QString, QVariant> options = modelTestOptions(dir.path());
    options["ndiDiscovery"] = true;
    auto model = std::make_unique<RelmoAppModel>(options, QList<zuk::LogType>());
    RelmoConfig& config = model->config();

    EXPECT_TRUE(waitFor([&]() { return hasSource(config, "MODEL (SRC)"); }, 60000)) << "discovered";
    EXPECT_TRUE(waitFor(
        [&]() {
            for (const OAISource& s : config.allSources())
                if (s.getName() == "MODEL (SRC)")
                    return s.isInUse() && s.is_video_format_Set();
            return false;
        },
        60000))
        << "probed and marked in use";

    // The NDI-to-SDI tile (card 1, bank 0, tile 0: slot 8) goes live.
    EXPECT_TRUE(waitFor(
        [&]() {
            const OAITileStatus s = config.tileStatusAt(8);
            return s.getFrameNumber() > 10 && !s.getNdiVideoFormat().isEmpty();
        },
        90000))
        << "frame " << config.tileStatusAt(8).getFrameNumber();

    // A system configuration with resetTileStatusParams starts the tile's
    // figures over on the running engine: the frame number, which otherwise
    // only grows while the channel plays, goes back and grows again.
    {
        qint64 highest = 0;
        EXPECT_TRUE(waitFor(
            [&]() {
                highest = std::max<qint64>(highest, config.tileStatusAt(8).getFrameNumber());
                return highest > 60;
            },
            90000));
        OAISystemConfig command;
        command.setResetTileStatusParams(true);
        ASSERT_TRUE(config.setSystemConfig(command));
        EXPECT_TRUE(zuktest::waitFor(
            [&]() {
                const qint64 now = config.tileStatusAt(8).getFrameNumber();
                const bool back = now < highest;
                highest = std::max(highest, now);
                return back;
            },
            90000, 20))
            << "frame " << config.tileStatusAt(8).getFrameNumber();
        EXPECT_TRUE(waitFor([&]() { return config.tileStatusAt(8).getFrameNumber() > 10; }, 90000));
    }

    // The SDI-to-NDI tile of slot 0 (selected) shows a moving preview and
    // the simulated tone in its peaks.
    // Previews are made while a client asks for them: this one asks.
    QString first, timecode;
    EXPECT_TRUE(waitFor(
        [&]() {
            config.markPreviewWatched(0);
            return config.videoPreviewAt(0, first, timecode) && !first.isEmpty();
        },
        90000));
    EXPECT_TRUE(waitFor(
        [&]() {
            QString now;
            config.markPreviewWatched(0);
            config.videoPreviewAt(0, now, timecode);
            return !now.isEmpty() && now != first;
        },
        60000))
        << "the preview follows the input";
    EXPECT_TRUE(waitFor([&]() { return config.allPeaks().at(0).getData().value(0, -99.0) > -60.0; }, 60000));

    sender.terminate();
    sender.waitForFinished(10000);
    EXPECT_TRUE(waitFor([&]() { return !hasSource(config, "MODEL (SRC)"); }, 60000)) << "aged out";

    model->cleanup();
    model.reset();
    RelmoAppModel::setTaskHooks(nullptr, nullptr);
    unsetenv("ZUK_RELMO_MAX_ENGINE_BANKS");
    sim->ResetAll();
}
