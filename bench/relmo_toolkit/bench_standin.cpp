// One 1080p picture sent and captured through the stand-in NDI runtime in one
// process, and the same picture converted from P216 on the way, each against
// a single memcpy of the picture ("x_memcpy" = time / memcpy time).
#include "ndi.h"
#include "standin.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

double memcpyNanoseconds(size_t bytes)
{
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / 20;
}

void roundTrip(benchmark::State& state, uint32_t fourcc)
{
    const int xres = 1920, yres = 1080;
    const std::string name = "BENCH " + std::to_string(fourcc);
    auto sender = zuk::Ndi::sendCreate(name, "", false, false);
    auto receiver = zuk::Ndi::receiveCreate(zuk::NdiSource(ndistandin::hostName() + " (" + name + ")", ""), "bench",
                                            NDIlib_recv_color_format_fastest, NDIlib_recv_bandwidth_highest, true);
    if (!sender || !receiver || zuk::Ndi::sendNumberOfConnections(sender, 5000) != 1) {
        state.SkipWithError("no connection");
        return;
    }
    std::vector<uint8_t> picture(ndistandin::packedVideoSize(fourcc, xres, yres), 100);
    NDIlib_video_frame_v2_t v;
    v.xres = xres;
    v.yres = yres;
    v.FourCC = NDIlib_FourCC_video_type_e(fourcc);
    v.frame_rate_N = 60000;
    v.frame_rate_D = 1001;
    v.line_stride_in_bytes = ndistandin::packedStride(fourcc, xres);
    v.p_data = picture.data();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        zuk::Ndi::sendVideo(sender, &v);
        NDIlib_video_frame_v2_t got;
        if (zuk::Ndi::receiveCapture(receiver, &got, nullptr, nullptr, 1000) != NDIlib_frame_type_video) {
            state.SkipWithError("no frame");
            break;
        }
        zuk::Ndi::receiveFreeVideo(receiver, &got);
    }
    const double elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double copy = memcpyNanoseconds(picture.size());
    if (state.iterations() > 0 && copy > 0)
        state.counters["x_memcpy"] = elapsed / double(state.iterations()) / copy;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(picture.size()));
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    zuk::Ndi::receiveDestroy(receiver);
    zuk::Ndi::sendDestroy(sender);
}

void BM_RoundTrip1080Uyvy(benchmark::State& state)
{
    roundTrip(state, NDIlib_FourCC_video_type_UYVY);
}
void BM_RoundTrip1080P216ToUyvy(benchmark::State& state)
{
    roundTrip(state, NDIlib_FourCC_video_type_P216);
}
BENCHMARK(BM_RoundTrip1080Uyvy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoundTrip1080P216ToUyvy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    ::setenv("NDI_RUNTIME_DIR_V5", NDI_STANDIN_LIB_DIR, 0);
    const std::string dir = "/tmp/ndi-standin-bench-" + std::to_string(::getpid());
    ::setenv("NDI_STANDIN_DIR", dir.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    zuk::Ndi::destroy();
    std::string command = "rm -rf '" + dir + "'";
    return std::system(command.c_str()) == 0 ? 0 : 1;
}
