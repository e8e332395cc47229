// v210 pack and unpack of one 1920x1080 frame: the SDK's line packers against
// FFmpeg's v210 encoder and decoder. Throughput is counted in v210 bytes; the
// ratios (SDK time / FFmpeg time, below 1 is faster) are printed at the end.
#include "kdr7lineconvert.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
const uint32_t kRowBytes = CalcRowBytesForFormat(KDR7_FBF_10BIT_YCBCR, kWidth);  // 5120
const int64_t kFrameBytes = int64_t(kRowBytes) * kHeight;

std::vector<uint16_t> MakeComponents() {
    std::vector<uint16_t> c(size_t(2) * kWidth * kHeight);
    std::mt19937 rng(1);
    for (auto & v : c)
        v = uint16_t(64 + rng() % 877);
    return c;
}

void BM_SDK_Pack(benchmark::State & state) {
    const std::vector<uint16_t> comps = MakeComponents();
    std::vector<uint8_t> frame(static_cast<size_t>(kFrameBytes));
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            PackLine_16BitYUVto10BitYUV(comps.data() + size_t(y) * 2 * kWidth,
                                        reinterpret_cast<uint32_t *>(frame.data() + size_t(y) * kRowBytes), kWidth);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}

void BM_SDK_Unpack(benchmark::State & state) {
    const std::vector<uint16_t> comps = MakeComponents();
    std::vector<uint8_t> frame(static_cast<size_t>(kFrameBytes));
    for (int y = 0; y < kHeight; ++y)
        PackLine_16BitYUVto10BitYUV(comps.data() + size_t(y) * 2 * kWidth,
                                    reinterpret_cast<uint32_t *>(frame.data() + size_t(y) * kRowBytes), kWidth);
    std::vector<uint16_t> out(comps.size());
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            UnPack10BitYCbCrBuffer(reinterpret_cast<const uint32_t *>(frame.data() + size_t(y) * kRowBytes),
                                   out.data() + size_t(y) * 2 * kWidth, kWidth);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (out != comps)
        state.SkipWithError("round trip mismatch");
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}

struct Codec {
    AVCodecContext * ctx = nullptr;
    AVFrame * frame = nullptr;
    AVPacket * packet = nullptr;
    ~Codec() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
    }
};

bool OpenCodec(Codec & c, bool encoder) {
    const AVCodec * codec = encoder ? avcodec_find_encoder(AV_CODEC_ID_V210) : avcodec_find_decoder(AV_CODEC_ID_V210);
    if (!codec)
        return false;
    c.ctx = avcodec_alloc_context3(codec);
    c.frame = av_frame_alloc();
    c.packet = av_packet_alloc();
    if (!c.ctx || !c.frame || !c.packet)
        return false;
    c.ctx->width = kWidth;
    c.ctx->height = kHeight;
    c.ctx->pix_fmt = AV_PIX_FMT_YUV422P10LE;
    c.ctx->time_base = AVRational{1001, 30000};
    c.ctx->thread_count = 1;
    return avcodec_open2(c.ctx, codec, nullptr) == 0;
}

void BM_FFmpeg_Encode(benchmark::State & state) {
    Codec c;
    if (!OpenCodec(c, true)) {
        state.SkipWithError("no v210 encoder");
        return;
    }
    c.frame->format = AV_PIX_FMT_YUV422P10LE;
    c.frame->width = kWidth;
    c.frame->height = kHeight;
    if (av_frame_get_buffer(c.frame, 64) < 0) {
        state.SkipWithError("frame allocation");
        return;
    }
    std::mt19937 rng(1);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < kHeight; ++y) {
            auto * row = reinterpret_cast<uint16_t *>(c.frame->data[p] + size_t(y) * c.frame->linesize[p]);
            for (int x = 0; x < (p ? kWidth / 2 : kWidth); ++x)
                row[x] = uint16_t(64 + rng() % 877);
        }
    for (auto _ : state) {
        if (avcodec_send_frame(c.ctx, c.frame) < 0 || avcodec_receive_packet(c.ctx, c.packet) < 0) {
            state.SkipWithError("encode failed");
            return;
        }
        benchmark::DoNotOptimize(c.packet->data);
        av_packet_unref(c.packet);
    }
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}

void BM_FFmpeg_Decode(benchmark::State & state) {
    Codec c;
    if (!OpenCodec(c, false)) {
        state.SkipWithError("no v210 decoder");
        return;
    }
    const std::vector<uint16_t> comps = MakeComponents();
    std::vector<uint8_t> data(size_t(kFrameBytes) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    for (int y = 0; y < kHeight; ++y)
        PackLine_16BitYUVto10BitYUV(comps.data() + size_t(y) * 2 * kWidth,
                                    reinterpret_cast<uint32_t *>(data.data() + size_t(y) * kRowBytes), kWidth);
    for (auto _ : state) {
        c.packet->data = data.data();
        c.packet->size = int(kFrameBytes);
        if (avcodec_send_packet(c.ctx, c.packet) < 0 || avcodec_receive_frame(c.ctx, c.frame) < 0) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(c.frame->data[0]);
        av_frame_unref(c.frame);
    }
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}

BENCHMARK(BM_SDK_Pack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FFmpeg_Encode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SDK_Unpack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FFmpeg_Decode)->Unit(benchmark::kMicrosecond);

// Keeps the real time per iteration of every run for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> & runs) override {
        for (const Run & r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void PrintRatio(const RatioReporter & rep, const char * what, const char * sdk, const char * ffmpeg) {
    auto a = rep.times.find(sdk), b = rep.times.find(ffmpeg);
    if (a == rep.times.end() || b == rep.times.end() || b->second <= 0) {
        std::printf("%-8s ratio: n/a\n", what);
        return;
    }
    const double mbps = kFrameBytes / (a->second * 1e-6) / 1e6;
    const double fbps = kFrameBytes / (b->second * 1e-6) / 1e6;
    std::printf("%-8s SDK %8.0f MB/s  FFmpeg %8.0f MB/s  time ratio SDK/FFmpeg %.2f\n", what, mbps, fbps,
                a->second / b->second);
}

}  // namespace

int main(int argc, char ** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nv210 1920x1080 (%lld bytes per frame)\n", static_cast<long long>(kFrameBytes));
    PrintRatio(reporter, "pack", "BM_SDK_Pack", "BM_FFmpeg_Encode");
    PrintRatio(reporter, "unpack", "BM_SDK_Unpack", "BM_FFmpeg_Decode");
    benchmark::Shutdown();
    return 0;
}
