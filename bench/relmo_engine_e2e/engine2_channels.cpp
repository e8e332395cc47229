// Engine figures on the simulated cards and the stand-in NDI runtime, per
// direction at 1, 4, 8 and 16 channels of 1080p59.94 (16: two cards, two
// banks each). The NDI receivers (SDI to NDI) and senders (NDI to SDI) run as
// ndi-tool processes of their own, so their cost is not the engine's. After a
// start-up of ENGINE2_BENCH_STARTUP_SECONDS (default 4) everything is counted
// over ENGINE2_BENCH_SECONDS (default 10) in a build without sanitizers:
//   - frames against the frames the window holds, and drops after start-up
//     (frames the card rings dropped or repeated, gaps in the sent numbers);
//   - processor time per thread, from /proc/self/task/*/schedstat by thread
//     name, split three ways, each as a share of the whole machine and of one
//     core per channel:
//       engine: the engine's channel and monitor threads ("S-N ..." and
//         "N-S ..."), less the time the simulated cards spent serving their
//         requests on those threads (counted by the simulator) and the time
//         the stand-in runtime spent inside its functions there (counted by
//         the runtime: sending, receiving, conversions);
//       sim: the simulated cards' time on the engine's threads; of it,
//         sim_picture: storing captured pictures into the engine's frames,
//         the bytes a card's DMA engine writes without the processor;
//       standin: the runtime's time inside its functions plus every other
//         thread of the process (the runtime's connections);
//   - latency, measured per frame and printed as median and 99th percentile
//     over the frames of all channels: SDI to NDI from the simulated card's
//     capture of a frame (the vertical at which it is complete) to the
//     runtime's send stamp and to the receiving ndi-tool getting it; NDI to
//     SDI from the sending ndi-tool handing a frame to its runtime to the
//     simulated card putting it on air. Frames are matched by their timecode
//     (the card's input RP 188 as the engine sends it on; the sender's frame
//     count as the engine writes it to the output), all times on the system
//     clock.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "enginenditosdi.h"
#include "enginesditondi.h"
#include "kdr7simstage3api.h"
#include "kdr7simtestapi.h"
#include "ndi.h"
#include "standin_testhooks.h"
#include "streamsdatacontrol.h"
#include "streamspath.h"
#include "system/zuktime.h"
#include "system/zuktimecode.h"

extern char** environ;

#ifndef NDI_TOOL
#define NDI_TOOL "ndi-tool"
#endif

namespace {

int envSeconds(const char* name, int fallback)
{
    const char* s = getenv(name);
    return s ? std::max(1, atoi(s)) : fallback;
}

// The system clock in 100 ns units, the clock of the tools' logs and the card's frame times.
int64_t wall100ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
               .count() / 100;
}

// Processor seconds of the process's threads, split by thread name.
struct ThreadTimes {
    double engine = 0;  // channel and monitor threads of the engines
    double other = 0;   // every other thread
};

ThreadTimes threadTimes()
{
    ThreadTimes t;
    const double tick = double(sysconf(_SC_CLK_TCK));
    DIR* d = opendir("/proc/self/task");
    if (!d)
        return t;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::ifstream in(task + "/stat");
        std::string line;
        if (!std::getline(in, line))
            continue;
        // pid (comm) state ...: the name may hold spaces; fields follow the last ')'.
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string comm = line.substr(open + 1, close - open - 1);
        // The scheduler's run time in ns (the clock the simulator and the
        // runtime count with); the tick-counted times where it is missing.
        double seconds = -1;
        std::ifstream sched(task + "/schedstat");
        double runNs = 0;
        if (sched >> runNs)
            seconds = runNs / 1e9;
        if (seconds < 0) {
            std::istringstream rest(line.substr(close + 2));
            std::string field;
            double utime = 0, stime = 0;
            for (int i = 3; i <= 15 && rest >> field; ++i) {
                if (i == 14)
                    utime = atof(field.c_str());
                if (i == 15)
                    stime = atof(field.c_str());
            }
            seconds = (utime + stime) / tick;
        }
        if (comm.rfind("S-N ", 0) == 0 || comm.rfind("N-S ", 0) == 0)
            t.engine += seconds;
        else
            t.other += seconds;
    }
    closedir(d);
    return t;
}

double simCpuSeconds(KDR7SimTestAPI* sim)
{
    return double(sim->Counters(0).requestCpuNs + sim->Counters(1).requestCpuNs) / 1e9;
}

double simPictureSeconds(KDR7SimTestAPI* sim)
{
    return double(sim->Counters(0).pictureCpuNs + sim->Counters(1).pictureCpuNs) / 1e9;
}

// Processor seconds the stand-in runtime spent inside its functions (on the
// engine's threads), calls and conversions; 0 when it does not count them.
struct StandinCalls {
    double calls = 0, conversions = 0;
};

StandinCalls standinCallSeconds()
{
    static NdiStandinTestCallCpuEntry entry = [] {
        const char* dir = getenv("NDI_RUNTIME_DIR_V5");
        void* runtime = dir ? dlopen((std::string(dir) + "libndi.so.5").c_str(), RTLD_NOW | RTLD_NOLOAD) : nullptr;
        return runtime ? reinterpret_cast<NdiStandinTestCallCpuEntry>(dlsym(runtime, NDI_STANDIN_TEST_CALL_CPU))
                       : nullptr;
    }();
    StandinCalls c;
    if (!entry)
        return c;
    uint64_t calls = 0, conversions = 0;
    entry(&calls, &conversions);
    c.calls = double(calls) / 1e9;
    c.conversions = double(conversions) / 1e9;
    return c;
}

uint64_t simDrops(KDR7SimTestAPI* sim) { return sim->Counters(0).drops + sim->Counters(1).drops; }

// An ndi-tool process, ended (SIGTERM, then SIGKILL) with the object.
class Tool {
public:
    explicit Tool(const std::vector<std::string>& args)
    {
        std::vector<char*> argv;
        std::string tool = NDI_TOOL;
        argv.push_back(const_cast<char*>(tool.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&mPid, tool.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Tool()
    {
        if (mPid <= 0)
            return;
        kill(mPid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(mPid, nullptr, WNOHANG) == mPid)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
    bool Running() const { return mPid > 0; }

private:
    pid_t mPid = -1;
};

void typeAndOpen(Engine& e, long type)
{
    StreamsDataControl t(2, 47);
    t.SetType(21, type);
    e.Write(t);
    e.Open();
}

void name(Engine& e, int ch, const std::string& n)
{
    StreamsDataControl c(2, 46);
    c.SetType(13, long(ch));
    c.SetType(20, StreamsPath(n));
    e.Write(c);
}

// A scratch directory for the tools' frame logs, removed with the object.
class ScratchDir {
public:
    ScratchDir()
    {
        char pattern[] = "/tmp/engine2_bench_XXXXXX";
        if (mkdtemp(pattern))
            mPath = pattern;
    }
    ~ScratchDir()
    {
        for (const std::string& f : mFiles)
            unlink(f.c_str());
        if (!mPath.empty())
            rmdir(mPath.c_str());
    }
    std::string File(const std::string& name)
    {
        mFiles.push_back(mPath + "/" + name);
        return mFiles.back();
    }

private:
    std::string mPath;
    std::vector<std::string> mFiles;
};

// A tool's frame log: (timecode, runtime stamp, wall time), 100 ns units.
struct LoggedFrame {
    int64_t timecode = 0, timestamp = 0, wall = 0;
};

std::vector<LoggedFrame> readFrameLog(const std::string& path)
{
    std::vector<LoggedFrame> frames;
    std::ifstream in(path);
    LoggedFrame f;
    while (in >> f.timecode >> f.timestamp >> f.wall)
        frames.push_back(f);
    return frames;
}

const ZUKTimeBase& rate5994()
{
    static const ZUKTimeBase tb(60000, 1001);
    return tb;
}

// The frame count of RP 188 words as the engine reads them; -1 for none.
int64_t framesOfRp188(const KDR7SimFrameTime& t)
{
    if (t.tcLo == 0xFFFFFFFF && t.tcHi == 0xFFFFFFFF)
        return -1;
    ZUKTimeCode tc;
    tc.SetRP188(t.tcDBB, t.tcLo, t.tcHi, rate5994());
    return int64_t(tc.QueryFrame());
}

// The simulated card's kept frames of a channel (1-8) by their timecode's
// frame count, each count's frames in order. At 59.94 a timecode without its
// field flag names a frame pair: both frames of the pair then share a count.
std::map<int64_t, std::vector<int64_t>> cardFrameTimes(unsigned card, unsigned channel, bool output)
{
    std::map<int64_t, std::vector<int64_t>> byFrame;
    KDR7SimFrameTimesEntry get = KDR7SimGetFrameTimes();
    if (!get)
        return byFrame;
    std::vector<KDR7SimFrameTime> times(4096);
    times.resize(get(card, channel, output ? 1 : 0, times.data(), times.size()));
    for (const KDR7SimFrameTime& t : times) {
        const int64_t f = framesOfRp188(t);
        if (f >= 0)
            byFrame[f].push_back(t.wallNs);
    }
    return byFrame;
}

// Median and 99th percentile in ms (NaN without samples).
void reportLatency(benchmark::State& state, const std::string& name, std::vector<double> ms)
{
    double p50 = NAN, p99 = NAN;
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        p50 = ms[ms.size() / 2];
        p99 = ms[std::min(ms.size() - 1, size_t(std::ceil(0.99 * double(ms.size()))) - 1)];
    }
    state.counters[name + "_p50_ms"] = p50;
    state.counters[name + "_p99_ms"] = p99;
}

// Channel i of k: card i / 8, bank (i % 8) / 4, channel i % 4.
int cardOf(int i) { return i / 8; }
int bankOf(int i) { return (i % 8) / 4; }

// The figures of one measured window.
struct Window {
    double wall = 0;
    int64_t from100ns = 0, to100ns = 0;  // the window on the system clock
    ThreadTimes times;
    double sim = 0, simPicture = 0;
    StandinCalls standin;
    uint64_t drops = 0;
};

template <typename Running>
Window measure(KDR7SimTestAPI* sim, Running&& running)
{
    ZUKTime::Sleep(envSeconds("ENGINE2_BENCH_STARTUP_SECONDS", 4) * 1000);
    running(true);
    const ThreadTimes t0 = threadTimes();
    const double s0 = simCpuSeconds(sim), p0 = simPictureSeconds(sim);
    const StandinCalls n0 = standinCallSeconds();
    const uint64_t d0 = simDrops(sim);
    const auto w0 = std::chrono::steady_clock::now();
    const int64_t from100ns = wall100ns();
    ZUKTime::Sleep(envSeconds("ENGINE2_BENCH_SECONDS", 10) * 1000);
    Window w;
    w.from100ns = from100ns;
    w.to100ns = wall100ns();
    w.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    const ThreadTimes t1 = threadTimes();
    w.sim = simCpuSeconds(sim) - s0;
    w.simPicture = simPictureSeconds(sim) - p0;
    const StandinCalls n1 = standinCallSeconds();
    w.standin.calls = n1.calls - n0.calls;
    w.standin.conversions = n1.conversions - n0.conversions;
    w.drops = simDrops(sim) - d0;
    running(false);
    w.times.engine = t1.engine - t0.engine;
    w.times.other = t1.other - t0.other;
    return w;
}

void report(benchmark::State& state, const Window& w, int k)
{
    const double cores = double(std::thread::hardware_concurrency());
    const double inCalls = w.standin.calls + w.standin.conversions;
    const double engineOwn = std::max(0.0, w.times.engine - w.sim - inCalls);
    const double standin = w.times.other + inCalls;
    auto machine = [&](double seconds) { return 100.0 * seconds / w.wall / cores; };
    auto perChannel = [&](double seconds) { return 100.0 * seconds / w.wall / k; };
    state.counters["engine_pct_machine"] = machine(engineOwn);
    state.counters["engine_pct_core_per_ch"] = perChannel(engineOwn);
    state.counters["sim_pct_machine"] = machine(w.sim);
    state.counters["sim_pct_core_per_ch"] = perChannel(w.sim);
    state.counters["sim_picture_pct_machine"] = machine(w.simPicture);
    state.counters["sim_picture_pct_core_per_ch"] = perChannel(w.simPicture);
    state.counters["standin_pct_machine"] = machine(standin);
    state.counters["standin_pct_core_per_ch"] = perChannel(standin);
    // Of the stand-in's share: inside its functions on the engine's threads,
    // and of that the conversion utilities.
    state.counters["standin_calls_pct_core_per_ch"] = perChannel(inCalls);
    state.counters["standin_conv_pct_core_per_ch"] = perChannel(w.standin.conversions);
    state.counters["card_drops_after_startup"] = double(w.drops);
}

void BM_SdiToNdi(benchmark::State& state)
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    if (!sim || !zuk::Ndi::isValid()) {
        state.SkipWithError("no simulated card or NDI runtime");
        return;
    }
    const int k = int(state.range(0));
    const std::string host = getenv("NDI_STANDIN_HOST") ? getenv("NDI_STANDIN_HOST") : "BENCH";
    KDR7SimKeepFrameTimesEntry keepFrameTimes = KDR7SimGetKeepFrameTimes();
    for (auto _ : state) {
        sim->ResetAll();
        if (keepFrameTimes)
            keepFrameTimes(1);
        ScratchDir logs;
        std::vector<std::string> logFiles;
        for (int i = 0; i < k; ++i)
            sim->SetInputSignal(unsigned(cardOf(i)), unsigned(i % 8 + 1), KDR7_FORMAT_1080p_5994_A);
        std::vector<std::unique_ptr<EngineSDIToNDI>> engines;
        std::vector<std::unique_ptr<Tool>> receivers;
        for (int i = 0; i < k; ++i) {
            if (i % 4 == 0) {
                engines.emplace_back(new EngineSDIToNDI(cardOf(i), bankOf(i)));
                typeAndOpen(*engines.back(), 0);
            }
            const std::string n = "BENCH S" + std::to_string(i);
            name(*engines.back(), i % 4, n);
            engines.back()->StartChannel(i % 4);
            logFiles.push_back(logs.File("S" + std::to_string(i)));
            receivers.emplace_back(new Tool(
                {"recv", "--source", host + " (" + n + ")", "--seconds", "600", "--frame-log", logFiles.back()}));
        }
        int64_t sent0 = 0, gaps0 = 0, sent = 0, gaps = 0;
        auto count = [&](int64_t& s, int64_t& g) {
            s = g = 0;
            for (auto& e : engines)
                for (int ch = 0; ch < 4; ++ch) {
                    s += e->FramesSent(ch);
                    g += e->SendGaps(ch);
                }
        };
        const Window w = measure(sim, [&](bool start) { start ? count(sent0, gaps0) : count(sent, gaps); });
        engines.clear();
        receivers.clear();
        report(state, w, k);
        state.counters["frames_per_expected"] = double(sent - sent0) / (w.wall * 60000.0 / 1001.0 * k);
        state.counters["send_gaps_after_startup"] = double(gaps - gaps0);
        // Frames received within the window, matched to their capture by timecode.
        std::vector<double> toSend, toReceive;
        int64_t unmatched = 0;
        for (int i = 0; i < k; ++i) {
            // The j-th frame received with a timecode is the j-th captured with it.
            const auto captured = cardFrameTimes(unsigned(cardOf(i)), unsigned(i % 8 + 1), false);
            std::map<int64_t, size_t> seen;
            for (const LoggedFrame& f : readFrameLog(logFiles[size_t(i)])) {
                const int64_t frame = rate5994().Nanoseconds100ToFrames(f.timecode, true);
                const size_t j = seen[frame]++;
                if (f.wall < w.from100ns || f.wall > w.to100ns)
                    continue;
                const auto it = captured.find(frame);
                if (it == captured.end() || j >= it->second.size()) {
                    ++unmatched;
                    continue;
                }
                toSend.push_back(double(f.timestamp * 100 - it->second[j]) / 1e6);
                toReceive.push_back(double(f.wall * 100 - it->second[j]) / 1e6);
            }
        }
        if (keepFrameTimes)
            keepFrameTimes(0);
        reportLatency(state, "capture_to_send", toSend);
        reportLatency(state, "capture_to_receive", toReceive);
        state.counters["latency_frames"] = double(toReceive.size());
        state.counters["latency_unmatched"] = double(unmatched);
    }
}
BENCHMARK(BM_SdiToNdi)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_NdiToSdi(benchmark::State& state)
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    if (!sim || !zuk::Ndi::isValid()) {
        state.SkipWithError("no simulated card or NDI runtime");
        return;
    }
    const int k = int(state.range(0));
    const std::string host = getenv("NDI_STANDIN_HOST") ? getenv("NDI_STANDIN_HOST") : "BENCH";
    KDR7SimKeepFrameTimesEntry keepFrameTimes = KDR7SimGetKeepFrameTimes();
    for (auto _ : state) {
        sim->ResetAll();
        if (keepFrameTimes)
            keepFrameTimes(1);
        ScratchDir logs;
        std::vector<std::string> logFiles;
        std::vector<std::unique_ptr<Tool>> senders;
        for (int i = 0; i < k; ++i) {
            logFiles.push_back(logs.File("N" + std::to_string(i)));
            senders.emplace_back(new Tool({"send", "--name", "BENCH N" + std::to_string(i), "--fourcc", "UYVY",
                                           "--size", "1920x1080", "--rate", "60000/1001", "--channels", "2",
                                           "--clock", "--seconds", "600", "--timecode", "count", "--frame-log",
                                           logFiles.back()}));
        }
        std::vector<std::unique_ptr<EngineNDIToSDI>> engines;
        for (int i = 0; i < k; ++i) {
            if (i % 4 == 0) {
                engines.emplace_back(new EngineNDIToSDI(cardOf(i), bankOf(i)));
                typeAndOpen(*engines.back(), 0);
                engines.back()->SetRateType(1);  // 59.94 out as it comes
            }
            name(*engines.back(), i % 4, host + " (BENCH N" + std::to_string(i) + ")");
            engines.back()->StartChannel(i % 4);
        }
        struct Totals {
            int64_t written = 0, errors = 0, dropped = 0, waits = 0, missing = 0;
        } a, b;
        auto count = [&](Totals& t) {
            t = Totals();
            for (auto& e : engines)
                for (int ch = 0; ch < 4; ++ch) {
                    t.written += e->FramesWritten(ch);
                    t.errors += e->WriteErrors(ch);
                    t.dropped += e->FramesDropped(ch);
                    t.waits += e->AudioWaits(ch);
                    t.missing += e->AudioSamplesMissing(ch);
                }
        };
        const Window w = measure(sim, [&](bool start) { count(start ? a : b); });
        engines.clear();
        senders.clear();
        report(state, w, k);
        // Drops after start-up: frames the card repeated on air
        // (card_drops_after_startup), frames dropped with their audio at the
        // receive queue, verticals a frame waited for its audio, samples
        // played as silence.
        state.counters["frames_per_expected"] = double(b.written - a.written) / (w.wall * 60000.0 / 1001.0 * k);
        state.counters["write_errors"] = double(b.errors - a.errors);
        state.counters["receive_drops_after_startup"] = double(b.dropped - a.dropped);
        state.counters["audio_waits_after_startup"] = double(b.waits - a.waits);
        state.counters["audio_missing_samples"] = double(b.missing - a.missing);
        // Frames put on air within the window, matched to their sending by timecode.
        std::vector<double> toAir;
        int64_t unmatched = 0;
        for (int i = 0; i < k; ++i) {
            std::map<int64_t, int64_t> sentAt;
            for (const LoggedFrame& f : readFrameLog(logFiles[size_t(i)]))
                sentAt[rate5994().Nanoseconds100ToFrames(f.timecode, true)] = f.wall * 100;
            // The j-th frame on air with a timecode's count is the sender's frame count + j
            // (j > 0 only where the output timecode names frame pairs).
            const auto onAir = cardFrameTimes(unsigned(cardOf(i)), unsigned(i % 8 + 1), true);
            for (const auto& air : onAir)
                for (size_t j = 0; j < air.second.size(); ++j) {
                    const int64_t at = air.second[j];
                    if (at < w.from100ns * 100 || at > w.to100ns * 100)
                        continue;
                    const auto it = sentAt.find(air.first + int64_t(j));
                    if (it == sentAt.end()) {
                        ++unmatched;
                        continue;
                    }
                    toAir.push_back(double(at - it->second) / 1e6);
                }
        }
        if (keepFrameTimes)
            keepFrameTimes(0);
        reportLatency(state, "send_to_output", toAir);
        state.counters["latency_frames"] = double(toAir.size());
        state.counters["latency_unmatched"] = double(unmatched);
    }
}
BENCHMARK(BM_NdiToSdi)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
#ifdef ENGINE2_SIM_LIBRARY
    setenv("ZUK_KDR7_SIMULATOR", "default", 0);
    setenv("ZUK_KDR7_SIMULATOR_LIBRARY", ENGINE2_SIM_LIBRARY, 0);
#endif
#ifdef ENGINE2_NDI_DIR
    setenv("NDI_RUNTIME_DIR_V5", ENGINE2_NDI_DIR, 0);
#endif
    setenv("ZUK_KDR7_SIM_ACCOUNT_CPU", "1", 0);
    setenv("NDI_STANDIN_ACCOUNT_CPU", "1", 0);
    setenv("NDI_STANDIN_HOST", "BENCH", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
