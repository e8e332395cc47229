// Application model figures. Each is printed as a ratio to a plain reference
// taken on the same machine in the same run, so a busy host changes little.
// RELMO_BENCH_WRITE_MS sets the length of each acknowledged-writes run
// (default 2000 ms per mode).
#include <benchmark/benchmark.h>

#include "enginedatavideoimage.h"
#include "mainthreadrequest.h"
#include "recordingengines.h"
#include "relmoappmodel.h"
#include "relmotile.h"
#include "sysstatus.h"
#include "streamsdatablip.h"
#include "streamsdataframe.h"
#include "system/zuktimebase.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// One synthetic RGB image with audio, bundled into the frame that RelmoTile::Write is given. The
// frame holds entries made from the addresses of its sibling members, so it is declared last and
// therefore destroyed before them.
struct Picture {
    EngineDataVideoImage image;
    StreamsDataBlip audio;
    StreamsDataFrame frame;
    Picture(int width, int height)
    {
        image.SetType(EngineDataVideoImage::kWidth, long(width));
        image.SetType(EngineDataVideoImage::kHeight, long(height));
        // Rows are packed, three bytes a pixel: a width of 256 gives 768 bytes. plainJpegNs passes
        // the same stride to QImage, so the two must change together.
        image.SetType(EngineDataVideoImage::kRowBytes, long(width) * 3);
        image.SetType(EngineDataVideoImage::kSize, long(width) * height * 3);
        auto* p = static_cast<unsigned char*>(image.QueryPointer(EngineDataVideoImage::kAddress));
        // A fixed pattern, so each run encodes the same bytes. The multiplication alone repeats
        // every 256 bytes; the shifted index breaks that: byte 0 is 0, while byte 512 is 3584 ^ 1,
        // whose low eight bits are 1.
        for (long i = 0; i < long(width) * height * 3; ++i)
            p[i] = static_cast<unsigned char>((i * 7) ^ (i >> 9));
        image.SetType(EngineDataVideoImage::kTimeBase, ZUKTimeBase(60000, 1001));
        ZUKAudioBase format(48000, 4, 8, 0, 0, 1, 0);
        audio.SetType(5, format);
        audio.SetType(3, 800L * 8 * 4);
        frame.AddData(&image, true);
        frame.AddData(&audio, true);
    }
};

// Nanoseconds of Qt's JPEG encoding of the same picture, the reference.
double plainJpegNs(int width, int height)
{
    Picture picture(width, height);
    // QImage wraps this buffer without copying it, so the picture has to outlive the image. The
    // stride is spelled out because Qt otherwise expects each row to start on a 32-bit boundary.
    const QImage image(static_cast<const uchar*>(picture.image.QueryPointer(EngineDataVideoImage::kAddress)), width,
                       height, width * 3, QImage::Format_RGB888);
    QElapsedTimer timer;
    const int rounds = 50;
    // Started after the picture is filled, so the result is the mean of the encodings alone, each
    // into a fresh buffer.
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", RelmoTile::kJpegQuality);
        benchmark::DoNotOptimize(bytes.data());
    }
    return double(timer.nsecsElapsed()) / rounds;
}

// The directory is declared before the config, so the config is destroyed first and its files can
// still be reached until then.
struct Store {
    QTemporaryDir dir;
    std::unique_ptr<RelmoConfig> config;
    Store()
    {
        testApplication();
        config = std::make_unique<RelmoConfig>(modelTestOptions(dir.path()));
    }
};

void BM_TileWritePerPreview(benchmark::State& state)
{
    const bool selected = state.range(0) != 0;
    const int width = selected ? 512 : 256, height = selected ? 288 : 144;
    Store store;
    OAISettings settings;
    settings.setSelectedIndicies(selected ? "0" : "");
    store.config->setAllSettings(settings);
    RelmoTile tile;
    tile.setIndices(0, 0, 0);
    tile.setConfigPointer(store.config.get());
    Picture picture(width, height);
    // Taken at the same size as the picture to be written and before the timer starts, so its 50
    // encodings don't count towards the writes.
    const double reference = plainJpegNs(width, height);
    QElapsedTimer timer;
    timer.start();
    int64_t writes = 0;
    for (auto _ : state) {
        tile.Write(picture.frame);
        ++writes;
    }
    state.counters["ratio_to_plain_jpeg"] = double(timer.nsecsElapsed()) / double(writes) / reference;
    state.SetLabel(selected ? "512x288" : "256x144");
}
BENCHMARK(BM_TileWritePerPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 16 tiles written at once from 16 threads; the p99 of one write against the
// plain JPEG encoding of one picture.
void BM_TileWriteP99With16Channels(benchmark::State& state)
{
    Store store;
    std::vector<std::unique_ptr<RelmoTile>> tiles;
    for (int slot = 0; slot < 16; ++slot) {
        auto tile = std::make_unique<RelmoTile>();
        // Spreads the slots over 2 x 2 x 4 distinct positions: slot 13 becomes 13 / 8 = 1, (13 /
        // 4) % 2 = 1 and 13 % 4 = 1.
        tile->setIndices(slot / 8, (slot / 4) % 2, slot % 4);
        tile->setConfigPointer(store.config.get());
        tiles.push_back(std::move(tile));
    }
    const double reference = plainJpegNs(256, 144);
    std::vector<double> durations;
    for (auto _ : state) {
        // Each thread appends only to its own list, so no lock disturbs the timings; the lists are
        // merged after the join.
        std::vector<std::vector<double>> perThread(16);
        std::vector<std::thread> threads;
        for (int t = 0; t < 16; ++t) {
            threads.emplace_back([&, t]() {
                Picture picture(256, 144);
                for (int i = 0; i < 20; ++i) {
                    QElapsedTimer timer;
                    timer.start();
                    tiles[size_t(t)]->Write(picture.frame);
                    perThread[size_t(t)].push_back(double(timer.nsecsElapsed()));
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (const auto& list : perThread)
            durations.insert(durations.end(), list.begin(), list.end());
    }
    std::sort(durations.begin(), durations.end());
    // Three iterations of 16 threads with 20 writes give 960 durations; 959 * 0.99 is cut to index
    // 949, leaving ten slower writes above it.
    const double p99 = durations.empty() ? 0 : durations[size_t(double(durations.size() - 1) * 0.99)];
    state.counters["p99_ratio_to_plain_jpeg"] = p99 / reference;
}
BENCHMARK(BM_TileWriteP99With16Channels)->Iterations(3)->Unit(benchmark::kMillisecond);

// One status cycle with two simulated cards, against reading /proc/stat.
void BM_StatusCycleTwoCards(benchmark::State& state)
{
#ifdef MODEL_SIM_LIBRARY
    // The last argument 0 keeps a value the caller has already set in the environment.
    setenv("ZUK_KDR7_SIMULATOR", "default", 0);
    setenv("ZUK_KDR7_SIMULATOR_LIBRARY", MODEL_SIM_LIBRARY, 0);
#endif
    testApplication();
    CallLog log;
    RecordingEngines::install(log);
    QTemporaryDir dir;
    RelmoAppModel model(modelTestOptions(dir.path()), {});
    QList<qint64> rx, tx;
    model.firstByteCounts(rx, tx);
    QElapsedTimer reference;
    reference.start();
    for (int i = 0; i < 20; ++i) {
        QList<QByteArray> lines;
        zuk::linuxReadFileContents("/proc/stat", lines, true);
    }
    const double procStatNs = double(reference.nsecsElapsed()) / 20;
    QElapsedTimer timer;
    timer.start();
    int64_t cycles = 0;
    for (auto _ : state) {
        model.updateSystemStatus(rx, tx);
        ++cycles;
    }
    state.counters["ratio_to_proc_stat_read"] = double(timer.nsecsElapsed()) / double(cycles) / procStatNs;
    // Shows how many cards the model really had, since the ratio depends on it.
    state.counters["cards"] = double(model.deviceModels().size());
    model.cleanup();
    RelmoBankEngines::setFactory(nullptr);
}
BENCHMARK(BM_StatusCycleTwoCards)->Unit(benchmark::kMillisecond);

// Acknowledged settings writes from 1, 8 and 64 concurrent clients, each
// handled on the main thread as the REST handler does it: merged into the
// store, then answered once the save that carries it has ended (the saver's
// group commit). The reference is the same writes answered right after the
// merge, with the file written by the one-second timer only (the behaviour
// before writes were made durable). Printed: the acknowledged writes per
// second and the 99th percentile of the latency, each as a ratio to the
// reference, and the writes per save.
struct WriteRun {
    double perSecond = 0;
    double p99Ms = 0;
    double writesPerSave = 0;
};

// Runs one mode: the client threads queue their writes to the calling thread, which serves them by
// turning its event loop until the time is up.
WriteRun runWrites(int clients, bool durable, int msPerRun)
{
    QTemporaryDir dir;
    RelmoConfig config(modelTestOptions(dir.path()));
    config.save();
    QObject server;
    QTimer tick;
    tick.setInterval(1000);
    QObject::connect(&tick, &QTimer::timeout, [&config] { config.saver().requestSave(); });
    tick.start();
    // Read after the first save, so that only the difference made during the run is counted.
    const quint64 savesBefore = config.saver().saveCount();

    std::atomic<bool> stop{false};
    std::atomic<int> running{clients};
    std::mutex latencyLock;
    std::vector<double> latencies;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::vector<double> mine;
            for (int i = 0; !stop.load(); ++i) {
                mine.push_back(requestOnMainThread(
                    server, config,
                    [&] {
                        OAISettings change;
                        // The text differs for each client and write, so no write repeats the
                        // value before it.
                        change.setSystemLocation(QStringLiteral("client %1 write %2").arg(c).arg(i));
                        config.setAllSettings(change);
                    },
                    durable));
            }
            std::lock_guard<std::mutex> guard(latencyLock);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            --running;
        });
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < msPerRun)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    stop = true;
    // A client looks at the stop flag only between requests and may still be waiting for an
    // answer. The event loop must go on until the last one is done; joining straight away would
    // block the thread that has to answer.
    while (running.load() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (std::thread& t : threads)
        t.join();
    WriteRun run;
    run.perSecond = double(latencies.size()) / seconds;
    std::sort(latencies.begin(), latencies.end());
    // With 200 latencies this takes index 198, the second highest.
    run.p99Ms = latencies.empty() ? 0 : latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    const quint64 saves = config.saver().saveCount() - savesBefore;
    // Shows the grouping: 640 writes carried by 10 saves give 64. Without a save it stays 0 rather
    // than dividing by zero.
    run.writesPerSave = saves ? double(latencies.size()) / double(saves) : 0;
    // Stopped while the server object still exists: locals are destroyed in reverse order, so the
    // server goes before the config.
    config.saver().stop();
    return run;
}

void BM_AcknowledgedWrites(benchmark::State& state)
{
    testApplication();
    // Replaces the command runner with one that does nothing and reports 0 for as long as the
    // writes run; it is reset at the end.
    RelmoConfig::setCommandRunner([](const QString&, const QStringList&) { return 0; });
    const int clients = int(state.range(0));
    const char* seconds = std::getenv("RELMO_BENCH_WRITE_MS");
    const int ms = seconds ? std::atoi(seconds) : 2000;
    WriteRun before, durable;
    for (auto _ : state) {
        before = runWrites(clients, false, ms);
        durable = runWrites(clients, true, ms);
    }
    state.counters["clients"] = clients;
    // Below 1 means the durable mode acknowledges fewer writes: 500 against 1000 per second gives
    // 0.5.
    state.counters["acked_per_s_ratio"] = before.perSecond > 0 ? durable.perSecond / before.perSecond : 0;
    state.counters["p99_ratio"] = before.p99Ms > 0 ? durable.p99Ms / before.p99Ms : 0;
    state.counters["acked_per_s"] = durable.perSecond;
    state.counters["p99_ms"] = durable.p99Ms;
    state.counters["writes_per_save"] = durable.writesPerSave;
    RelmoConfig::setCommandRunner(nullptr);
}
// One iteration is enough because each run sets its own length: by default two modes of 2 s, for
// each of the three client counts.
BENCHMARK(BM_AcknowledgedWrites)->Arg(1)->Arg(8)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
