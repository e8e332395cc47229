// Bank switches on the real engines of a simulated card, fed by ndi-tool
// senders through the stand-in NDI runtime (card 0 from NDI to SDI, its bank
// 0 the only one that drives an engine; tile 0 receives a 3840x2160 source,
// tiles 1 to 3 1920x1080 ones, all at 29.97). Every request is handled on the
// main thread as the REST handler does it: merged into the store and, for a
// write, answered once the save that carries it has ended.
//
// BM_SwitchesWithTilePuts: RELMO_SWITCH_BENCH_SWITCHES (default 100) bank
//   mode switches 4K <-> four channels, each followed 200 ms later by a tile
//   PUT (a new description of tile 1), while another client reads (build
//   information, a tile and the bank) every 20 ms. Printed: the other
//   client's GET p99 and maximum, the tile PUT's p99 and maximum, in ms and
//   as ratios to their goals (GET p99 100 ms, PUT p99 200 ms).
// BM_MemoryOver4KSwitches: RELMO_MEMORY_BENCH_SWITCHES (default 500) switches,
//   each waited for until a tile plays again; prints the resident memory at
//   the start, after 50, every 100 switches and at the end, with the video
//   buffer pool's blocks and the engine's live mappings (each taken once the
//   engine's queues are full), and last the resident memory after
//   malloc_trim (what the allocator kept but no longer uses). Goal: the end
//   within 5% of the level after the first 50.
// BM_QueuedDirectionChanges: one direction switch of card 0 at rest (the
//   time from its answer to the bank's tasks ending), then 20 direction
//   changes 0.2 s apart: printed, the time from the last answer until the
//   last direction runs, as a ratio to the one switch (goal at most 2).
//   Then the stop of the model at rest and with 20 direction changes just
//   queued: printed, the two stop times, their ratio and the stop's excess
//   over the one at rest in switches (goal at most 1).
// None runs in the tests; they take minutes.
#include <benchmark/benchmark.h>

#include "enginebuffer.h"
#include "mainthreadrequest.h"
#include "memorypolicy.h"
#include "ndi.h"
#include "recordingengines.h"
#include "relmoappmodel.h"
#include "relmobankmodel.h"
#include "relmodevicemodel.h"
#include "streamsvideobuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

int envCount(const char* name, int fallback)
{
    const char* s = std::getenv(name);
    return s && *s ? std::max(1, std::atoi(s)) : fallback;
}

double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size() - 1) * p + 0.5))];
}

// The service's set-up: a model on the simulated cards with senders for its
// tiles, the main thread's requests and its event loop.
class Rig {
public:
    Rig()
    {
        zuk::setMappedBlockSize();  // as the service's main does first
        setenv("ZUK_KDR7_SIMULATOR", "default", 0);
        setenv("ZUK_KDR7_SIMULATOR_LIBRARY", SWITCH_SIM_LIBRARY, 0);
        setenv("NDI_RUNTIME_DIR_V5", SWITCH_NDI_DIR, 0);
        setenv("NDI_STANDIN_HOST", "BENCH", 1);
        setenv("ZUK_RELMO_MAX_ENGINE_BANKS", "1", 1);
        setenv("ZUK_RELMO_MAX_ENGINE_DEVICES", "1", 1);
        testApplication();
        setenv("NDI_STANDIN_DIR", (m_dir.path() + "/ndi").toUtf8().constData(), 1);
        RelmoBankEngines::setFactory(nullptr);
        const char* names[] = {"UHD", "HD1", "HD2", "HD3"};
        QJsonArray tiles;
        for (int i = 0; i < 4; ++i) {
            auto sender = std::make_unique<QProcess>();
            sender->setStandardOutputFile(QProcess::nullDevice());
            sender->setStandardErrorFile(QProcess::nullDevice());
            sender->start(SWITCH_NDI_TOOL, {"send", "--name", names[i], "--size", i == 0 ? "3840x2160" : "1920x1080",
                                            "--rate", "30000/1001", "--clock", "--seconds", "7200"});
            sender->waitForStarted(10000);
            m_senders.push_back(std::move(sender));
            tiles.append(QJsonObject{{"ndiSource", QStringLiteral("BENCH (%1)").arg(names[i])}, {"enabled", true}});
        }
        const QJsonObject bank{{"mode", "BankModeChannel"}, {"tiles", tiles}};
        const QJsonObject card{{"direction", "DirectionNdiToSdi"}, {"rateType", "NTSC Fractional"},
                               {"banks", QJsonArray{bank}}};
        const QJsonObject tree{{"video", QJsonObject{{"devices", QJsonArray{card}}}}};
        QFile file(m_dir.path() + "/ndirelmo.json");
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{"v2", tree}}).toJson());
        file.close();
        m_model = std::make_unique<RelmoAppModel>(modelTestOptions(m_dir.path()), QList<zuk::LogType>());
    }
    ~Rig()
    {
        if (!m_stopped)
            m_model->cleanup();
        m_model.reset();
        for (auto& sender : m_senders) {
            sender->terminate();
            sender->waitForFinished(10000);
        }
        RelmoBankEngines::setFactory(nullptr);
        unsetenv("ZUK_RELMO_MAX_ENGINE_BANKS");
        unsetenv("ZUK_RELMO_MAX_ENGINE_DEVICES");
    }
    RelmoConfig& config() { return m_model->config(); }
    // Stops the model as the service's stop does; the time it took, in ms.
    double stop()
    {
        QElapsedTimer clock;
        clock.start();
        m_model->cleanup();
        m_stopped = true;
        return double(clock.nsecsElapsed()) / 1e6;
    }
    double switchDirection(int i)
    {
        return request(
            [this, i] {
                OAIVideoDevice card;
                card.setDirection(OAIDirection(QString(i % 2 == 0 ? "DirectionSdiToNdi" : "DirectionNdiToSdi")));
                config().insert(0, card);
            },
            true);
    }
    RelmoBankModel* bank()
    {
        const auto& devices = m_model->deviceModels();
        return devices.isEmpty() ? nullptr : devices.first()->bank(0);
    }
    bool ready() { return bank() != nullptr && zuk::Ndi::isValid(); }

    // Runs `handle` on the main thread, as a request; answers at once, or for
    // a write once the save that carries it has ended. The time to the answer.
    double request(const std::function<void()>& handle, bool write)
    {
        return requestOnMainThread(m_server, config(), handle, write);
    }
    // The main thread's event loop until `finished` turns true.
    void serveUntil(const std::atomic<bool>& finished)
    {
        while (!finished.load())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    double switchMode(int i)
    {
        return request(
            [this, i] {
                OAIBank mode;
                mode.setMode(OAIBankMode(QString(i % 2 == 0 ? "BankMode4K" : "BankModeChannel")));
                config().insert(0, 0, mode);
            },
            true);
    }
    // Until the tile that plays in the mode switched to last (tile 0 in 4K,
    // tile 1 in four channels: tile 0's source is too large for them) shows
    // its frame number moving twice (at most 10 s).
    void waitForPlaying(int i)
    {
        const int slot = i % 2 == 0 ? 0 : 1;
        QElapsedTimer timer;
        timer.start();
        qint64 last = config().tileStatusAt(slot).getFrameNumber();
        int moves = 0;
        while (moves < 2 && timer.elapsed() < 10000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const qint64 now = config().tileStatusAt(slot).getFrameNumber();
            if (now != last)
                ++moves;
            last = now;
        }
    }

private:
    QTemporaryDir m_dir;
    QObject m_server;
    std::vector<std::unique_ptr<QProcess>> m_senders;
    std::unique_ptr<RelmoAppModel> m_model;
    bool m_stopped = false;
};

void BM_SwitchesWithTilePuts(benchmark::State& state)
{
    const int switches = envCount("RELMO_SWITCH_BENCH_SWITCHES", 100);
    for (auto _ : state) {
        Rig rig;
        if (!rig.ready()) {
            state.SkipWithError("no simulated card or no stand-in NDI runtime");
            return;
        }
        rig.waitForPlaying(1);
        std::atomic<bool> finished{false};
        std::vector<double> gets, puts, modePuts;
        std::thread reader([&] {
            while (!finished.load()) {
                gets.push_back(rig.request(
                    [&rig] {
                        (void)rig.config().buildInfo();
                        (void)rig.config().tileAt(0, 0, 1);
                        (void)rig.config().bankAt(0, 0);
                    },
                    false));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        QElapsedTimer clock;
        clock.start();
        std::thread switcher([&] {
            for (int i = 0; i < switches; ++i) {
                modePuts.push_back(rig.switchMode(i));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                puts.push_back(rig.request(
                    [&rig, i] {
                        OAITile tile;
                        tile.setDescription(QStringLiteral("CAM %1").arg(i));
                        rig.config().insert(0, 0, 1, tile);
                    },
                    true));
                rig.bank()->waitForTasks();
            }
            finished = true;
        });
        rig.serveUntil(finished);
        switcher.join();
        reader.join();
        const double getP99 = percentile(gets, 0.99), putP99 = percentile(puts, 0.99);
        state.counters["switches"] = switches;
        state.counters["seconds"] = double(clock.elapsed()) / 1000.0;
        state.counters["gets"] = double(gets.size());
        state.counters["get_p99_ms"] = getP99;
        state.counters["get_max_ms"] = percentile(gets, 1.0);
        state.counters["put_p99_ms"] = putP99;
        state.counters["put_max_ms"] = percentile(puts, 1.0);
        state.counters["mode_put_p99_ms"] = percentile(modePuts, 0.99);
        state.counters["get_p99_to_goal_100ms"] = getP99 / 100.0;
        state.counters["put_p99_to_goal_200ms"] = putP99 / 200.0;
    }
}
BENCHMARK(BM_SwitchesWithTilePuts)->Iterations(1)->Unit(benchmark::kSecond);

void BM_MemoryOver4KSwitches(benchmark::State& state)
{
    const int switches = envCount("RELMO_MEMORY_BENCH_SWITCHES", 500);
    for (auto _ : state) {
        Rig rig;
        if (!rig.ready()) {
            state.SkipWithError("no simulated card or no stand-in NDI runtime");
            return;
        }
        rig.waitForPlaying(1);
        const auto print = [](const char* when, int done) {
            // A tile plays before its channels' queues are full: the engine
            // goes on mapping frames for about a second after that. The
            // figures are taken once its count of live mappings has held for
            // half a second (at most 5 s), so that every line shows the same
            // steady state rather than a point in the fill.
            const auto live = [] { return EngineBuffer::MappingsMade() - EngineBuffer::MappingsReleased(); };
            QElapsedTimer settle, waited;
            waited.start();
            settle.start();
            for (uint64_t last = live(); settle.elapsed() < 500 && waited.elapsed() < 5000;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (live() != last) {
                    last = live();
                    settle.restart();
                }
            }
            const double rss = residentMiB();
            // The allocator's own figures tell a leak (in use grows) from
            // memory it keeps for reuse (free grows).
            const struct mallinfo2 heap = mallinfo2();
            std::printf("%-7s %4d switches: RSS %8.1f MiB, malloc in use %7.1f MiB, free %7.1f MiB, mapped %7.1f "
                        "MiB, video blocks %d (%u free), engine mappings %llu\n",
                        when, done, rss, double(heap.uordblks) / 1048576.0, double(heap.fordblks) / 1048576.0,
                        double(heap.hblkhd) / 1048576.0, int(StreamsVideoBuffer::QueryTotalBuffers()),
                        unsigned(StreamsVideoBuffer::QueryFreeBuffers()),
                        (unsigned long long)(EngineBuffer::MappingsMade() - EngineBuffer::MappingsReleased()));
            std::fflush(stdout);
            return rss;
        };
        const double start = print("start", 0);
        double after50 = start;
        std::atomic<bool> finished{false};
        std::thread switcher([&] {
            for (int i = 0; i < switches; ++i) {
                rig.switchMode(i);
                rig.bank()->waitForTasks();
                rig.waitForPlaying(i);
                const int done = i + 1;
                if (done == 50)
                    after50 = print("after", done);
                else if (done % 100 == 0 && done != switches)
                    print("after", done);
            }
            finished = true;
        });
        rig.serveUntil(finished);
        switcher.join();
        const double end = print("end", switches);
        malloc_trim(0);
        const double trimmed = print("trimmed", switches);
        state.counters["rss_start_mib"] = start;
        state.counters["rss_after50_mib"] = after50;
        state.counters["rss_end_mib"] = end;
        state.counters["rss_trimmed_mib"] = trimmed;
        state.counters["end_to_after50"] = after50 > 0 ? end / after50 : 0;
    }
}
BENCHMARK(BM_MemoryOver4KSwitches)->Iterations(1)->Unit(benchmark::kSecond);

void BM_QueuedDirectionChanges(benchmark::State& state)
{
    constexpr int kChanges = 20;
    for (auto _ : state) {
        double oneSwitchMs = 0, lastToRunningMs = 0, stopAtRestMs = 0, stopQueuedMs = 0;
        std::atomic<bool> finished{false};
        {
            Rig rig;
            if (!rig.ready()) {
                state.SkipWithError("no simulated card or no stand-in NDI runtime");
                return;
            }
            rig.waitForPlaying(1);
            std::thread changer([&] {
                // One switch at rest, and back, as the unit of the figures.
                QElapsedTimer clock;
                rig.switchDirection(0);
                clock.start();
                rig.bank()->waitForTasks();
                oneSwitchMs = double(clock.nsecsElapsed()) / 1e6;
                rig.switchDirection(1);
                rig.bank()->waitForTasks();
                for (int i = 0; i < kChanges; ++i) {
                    rig.switchDirection(i);
                    if (i + 1 < kChanges)
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
                clock.restart();
                rig.bank()->waitForTasks();
                lastToRunningMs = double(clock.nsecsElapsed()) / 1e6;
                finished = true;
            });
            rig.serveUntil(finished);
            changer.join();
            stopAtRestMs = rig.stop();
        }
        {
            Rig rig;
            if (!rig.ready()) {
                state.SkipWithError("no simulated card or no stand-in NDI runtime");
                return;
            }
            rig.waitForPlaying(1);
            finished = false;
            std::thread changer([&] {
                for (int i = 0; i < kChanges; ++i)
                    rig.switchDirection(i);
                finished = true;
            });
            rig.serveUntil(finished);
            changer.join();
            stopQueuedMs = rig.stop();
        }
        const double ratio = oneSwitchMs > 0 ? lastToRunningMs / oneSwitchMs : 0;
        const double excess = oneSwitchMs > 0 ? (stopQueuedMs - stopAtRestMs) / oneSwitchMs : 0;
        std::printf("one switch %.0f ms; %d changes 0.2 s apart: last answer to last direction running %.0f ms = %.2f "
                    "switches (goal <= 2); stop at rest %.0f ms, with %d queued %.0f ms = %.2f x, excess %.2f "
                    "switches (goal <= 1)\n",
                    oneSwitchMs, kChanges, lastToRunningMs, ratio, stopAtRestMs, kChanges, stopQueuedMs,
                    stopAtRestMs > 0 ? stopQueuedMs / stopAtRestMs : 0, excess);
        std::fflush(stdout);
        state.counters["one_switch_ms"] = oneSwitchMs;
        state.counters["last_to_running_in_switches"] = ratio;
        state.counters["stop_at_rest_ms"] = stopAtRestMs;
        state.counters["stop_queued_ms"] = stopQueuedMs;
        state.counters["stop_excess_in_switches"] = excess;
    }
}
BENCHMARK(BM_QueuedDirectionChanges)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
