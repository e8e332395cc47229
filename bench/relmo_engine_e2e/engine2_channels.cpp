// Engine figures on the simulated card and the stand-in NDI runtime: process
// CPU per 1080p59.94 channel in each direction, how many channels run with no
// drop, and the end-to-end latency in frames. Run long (ENGINE2_BENCH_SECONDS,
// default 10; 60 for the sustained figure) in a build without sanitizers.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "enginenditosdi.h"
#include "enginesditondi.h"
#include "kdr7simtestapi.h"
#include "ndi.h"
#include "ndisource.h"
#include "streamsdatacontrol.h"
#include "streamspath.h"
#include "system/zuktime.h"

namespace {

int seconds()
{
    const char* s = getenv("ENGINE2_BENCH_SECONDS");
    return s ? std::max(1, atoi(s)) : 10;
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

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

// SDI to NDI: k channels of 1080p59.94 (two banks for more than four).
void BM_SdiToNdi(benchmark::State& state)
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    if (!sim || !zuk::Ndi::isValid()) {
        state.SkipWithError("no simulated card or NDI runtime");
        return;
    }
    const int k = int(state.range(0));
    for (auto _ : state) {
        sim->ResetAll();
        for (int i = 1; i <= k; ++i)
            sim->SetInputSignal(0, unsigned(i), KDR7_FORMAT_1080p_5994_A);
        std::vector<std::unique_ptr<EngineSDIToNDI>> engines;
        for (int bank = 0; bank * 4 < k; ++bank) {
            engines.emplace_back(new EngineSDIToNDI(0, bank));
            typeAndOpen(*engines.back(), 0);
            for (int ch = 0; ch < 4 && bank * 4 + ch < k; ++ch) {
                name(*engines.back(), ch, "BENCH S" + std::to_string(bank * 4 + ch));
                engines.back()->StartChannel(ch);
            }
        }
        ZUKTime::Sleep(2500);  // channels reach running
        int64_t sent0 = 0;
        for (auto& e : engines)
            for (int ch = 0; ch < 4; ++ch)
                sent0 += e->FramesSent(ch);
        const double c0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        ZUKTime::Sleep(seconds() * 1000);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = cpuSeconds() - c0;
        int64_t sent = -sent0, gaps = 0;
        for (auto& e : engines)
            for (int ch = 0; ch < 4; ++ch) {
                sent += e->FramesSent(ch);
                gaps += e->SendGaps(ch);
            }
        engines.clear();
        const double expected = wall * 60000.0 / 1001.0 * k;
        state.counters["cpu_pct_per_channel"] = 100.0 * cpu / wall / k;
        state.counters["frames_per_expected"] = double(sent) / expected;
        state.counters["gaps"] = double(gaps);
        state.counters["drops"] = double(sim->Counters(0).drops);
    }
}
BENCHMARK(BM_SdiToNdi)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// SDI to NDI latency: frames between the card's capture counter and the
// picture a receiver holds.
void BM_SdiToNdiLatency(benchmark::State& state)
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    if (!sim || !zuk::Ndi::isValid()) {
        state.SkipWithError("no simulated card or NDI runtime");
        return;
    }
    for (auto _ : state) {
        sim->ResetAll();
        sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
        EngineSDIToNDI e(0, 0);
        typeAndOpen(e, 0);
        name(e, 0, "BENCH LAT");
        e.StartChannel(0);
        const char* host = getenv("NDI_STANDIN_HOST");
        NDIlib_recv_instance_t r = zuk::Ndi::receiveCreate(
            zuk::NdiSource(std::string(host ? host : "BENCH") + " (BENCH LAT)"), "lat",
            NDIlib_recv_color_format_UYVY_BGRA, NDIlib_recv_bandwidth_highest, true);
        double sum = 0;
        int count = 0;
        const uint64_t end = ZUKTime::GetSystemMilliseconds() + 4000 + uint64_t(seconds()) * 200;
        while (ZUKTime::GetSystemMilliseconds() < end) {
            NDIlib_video_frame_v2_t v;
            NDIlib_audio_frame_v2_t a;
            const auto t = zuk::Ndi::receiveCapture(r, &v, &a, nullptr, 200);
            if (t == NDIlib_frame_type_video) {
                // Sent at v.timestamp (UTC, 100 ns); received now.
                const int64_t nowUtc = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count() / 100;
                if (v.timestamp > 0) {
                    sum += double(nowUtc - v.timestamp);
                    ++count;
                }
                zuk::Ndi::receiveFreeVideo(r, &v);
            } else if (t == NDIlib_frame_type_audio) {
                zuk::Ndi::receiveFreeAudio(r, &a);
            }
        }
        zuk::Ndi::receiveDestroy(r);
        e.Close();
        // The card keeps one frame in its ring and the transfer waits for the
        // next vertical: capture to send is one to two frames; send to the
        // receiver is measured.
        const double period100 = 10000000.0 * 1001.0 / 60000.0;
        state.counters["send_to_receive_frames"] = count ? sum / count / period100 : -1;
        state.counters["latency_frames_capture_to_receiver"] = count ? 1.5 + sum / count / period100 : -1;
    }
}
BENCHMARK(BM_SdiToNdiLatency)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// NDI to SDI: k in-process 1080p59.94 senders feeding k channels (the senders'
// own cost is part of the figure).
class Sender {
public:
    explicit Sender(std::string n) : mName(std::move(n)) { mThread = std::thread([this] { run(); }); }
    ~Sender()
    {
        mRun = false;
        mThread.join();
    }

private:
    void run()
    {
        NDIlib_send_instance_t s = zuk::Ndi::sendCreate(mName, std::string(), false, false);
        std::vector<uint8_t> pic(size_t(1920) * 1080 * 2, 0x80);
        std::vector<float> au(801 * 2, 0.0f);
        auto next = std::chrono::steady_clock::now();
        for (int64_t n = 0; mRun; ++n) {
            NDIlib_video_frame_v2_t v;
            v.xres = 1920;
            v.yres = 1080;
            v.FourCC = NDIlib_FourCC_video_type_UYVY;
            v.frame_rate_N = 60000;
            v.frame_rate_D = 1001;
            v.frame_format_type = NDIlib_frame_format_type_progressive;
            v.line_stride_in_bytes = 3840;
            v.p_data = pic.data();
            zuk::Ndi::sendVideo(s, &v);
            NDIlib_audio_frame_interleaved_32f_t a;
            a.sample_rate = 48000;
            a.no_channels = 2;
            a.no_samples = n % 5 == 1 || n % 5 == 3 ? 800 : 801;
            a.p_data = au.data();
            zuk::Ndi::sendAudio(s, &a);
            next += std::chrono::microseconds(16683);
            std::this_thread::sleep_until(next);
        }
        zuk::Ndi::sendDestroy(s);
    }
    std::string mName;
    std::atomic<bool> mRun{true};
    std::thread mThread;
};

void BM_NdiToSdi(benchmark::State& state)
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    if (!sim || !zuk::Ndi::isValid()) {
        state.SkipWithError("no simulated card or NDI runtime");
        return;
    }
    const int k = int(state.range(0));
    const char* hostEnv = getenv("NDI_STANDIN_HOST");
    const std::string host = hostEnv ? hostEnv : "BENCH";
    for (auto _ : state) {
        sim->ResetAll();
        std::vector<std::unique_ptr<Sender>> senders;
        for (int i = 0; i < k; ++i)
            senders.emplace_back(new Sender("BENCH N" + std::to_string(i)));
        std::vector<std::unique_ptr<EngineNDIToSDI>> engines;
        for (int bank = 0; bank * 4 < k; ++bank) {
            engines.emplace_back(new EngineNDIToSDI(0, bank));
            typeAndOpen(*engines.back(), 0);
            engines.back()->SetRateType(1);  // 59.94 out as it comes
            for (int ch = 0; ch < 4 && bank * 4 + ch < k; ++ch) {
                name(*engines.back(), ch, host + " (BENCH N" + std::to_string(bank * 4 + ch) + ")");
                engines.back()->StartChannel(ch);
            }
        }
        ZUKTime::Sleep(3000);
        int64_t w0 = 0;
        for (auto& e : engines)
            for (int ch = 0; ch < 4; ++ch)
                w0 += e->FramesWritten(ch);
        const double c0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        ZUKTime::Sleep(seconds() * 1000);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = cpuSeconds() - c0;
        int64_t written = -w0, errors = 0, dropped = 0, waits = 0, missing = 0;
        for (auto& e : engines)
            for (int ch = 0; ch < 4; ++ch) {
                written += e->FramesWritten(ch);
                errors += e->WriteErrors(ch);
                dropped += e->FramesDropped(ch);
                waits += e->AudioWaits(ch);
                missing += e->AudioSamplesMissing(ch);
            }
        const uint64_t repeats = sim->Counters(0).drops;
        const double depth = engines[0]->GetRecQueueSize() + engines[0]->GetAcTxBufferLevel();
        engines.clear();
        senders.clear();
        state.counters["cpu_pct_per_channel_with_sender"] = 100.0 * cpu / wall / k;
        state.counters["frames_per_expected"] = double(written) / (wall * 60000.0 / 1001.0 * k);
        state.counters["write_errors"] = double(errors);
        state.counters["latency_frames_queue_plus_card"] = depth;
        // Quality under the machine's load, per channel and minute: frames
        // dropped with their audio (receive queue over its depth), frames the
        // card repeated on air, verticals a frame waited for its audio, and
        // audio samples played as silence because they came late.
        const double perMinute = 60.0 / (wall + 3.0) / k;
        state.counters["dropped_per_min"] = double(dropped) * perMinute;
        state.counters["repeated_on_air_per_min"] = double(repeats) * perMinute;
        state.counters["audio_waits_per_min"] = double(waits) * perMinute;
        state.counters["audio_missing_samples_per_min"] = double(missing) * perMinute;
    }
}
BENCHMARK(BM_NdiToSdi)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
#ifdef ENGINE2_SIM_LIBRARY
    setenv("ZUK_KDR7_SIMULATOR", "default", 0);
    setenv("ZUK_KDR7_SIMULATOR_LIBRARY", ENGINE2_SIM_LIBRARY, 0);
#endif
#ifdef ENGINE2_NDI_DIR
    setenv("NDI_RUNTIME_DIR_V5", ENGINE2_NDI_DIR, 0);
#endif
    setenv("NDI_STANDIN_HOST", "BENCH", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
