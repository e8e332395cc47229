// Whole-frame conversions of the conversion library against libswscale doing the same conversion on
// the same number of threads, at 1920x1080 and 3840x2160, on 1 and 16 threads. Prints frames per
// second of both and their ratio (zukconv / swscale; above 1 means the library is faster).
//
// Conversions: 2vuy (UYVY) to BGRA with BT.709, BGRA to 2vuy with BT.709, NV12 (420PL2 8-bit) to 2vuy,
// and a bilinear BGRA resize to 1280x720 (the preview path's scaler).
#include <benchmark/benchmark.h>
#include <omp.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "zukconv.h"

namespace {

enum class Conv { UyvyToBgra, BgraToUyvy, Nv12ToUyvy, ScaleBgra };
const char* convName(Conv c) {
  switch (c) {
    case Conv::UyvyToBgra: return "2vuy->BGRA 709";
    case Conv::BgraToUyvy: return "BGRA->2vuy 709";
    case Conv::Nv12ToUyvy: return "NV12->2vuy";
    case Conv::ScaleBgra: return "BGRA bilinear ->1280x720";
  }
  return "?";
}

struct Formats {
  AVPixelFormat src, dst;
  int dstW, dstH;  // 0: same as source
};
Formats formats(Conv c) {
  switch (c) {
    case Conv::UyvyToBgra: return {AV_PIX_FMT_UYVY422, AV_PIX_FMT_BGRA, 0, 0};
    case Conv::BgraToUyvy: return {AV_PIX_FMT_BGRA, AV_PIX_FMT_UYVY422, 0, 0};
    case Conv::Nv12ToUyvy: return {AV_PIX_FMT_NV12, AV_PIX_FMT_UYVY422, 0, 0};
    case Conv::ScaleBgra: return {AV_PIX_FMT_BGRA, AV_PIX_FMT_BGRA, 1280, 720};
  }
  return {};
}

AVFrame* makeFrame(AVPixelFormat fmt, int w, int h, bool random) {
  AVFrame* f = av_frame_alloc();
  f->format = fmt;
  f->width = w;
  f->height = h;
  if (av_frame_get_buffer(f, 64) < 0) return nullptr;
  if (random) {
    std::mt19937 rng(42);
    for (int p = 0; p < 4 && f->data[p]; ++p) {
      const int rows = (fmt == AV_PIX_FMT_NV12 && p == 1) ? h / 2 : h;
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < f->linesize[p]; ++x) f->data[p][static_cast<size_t>(y) * f->linesize[p] + x] = uint8_t(rng());
    }
  }
  return f;
}

// fps results keyed by (conversion, width, threads, side)
std::map<std::tuple<int, int, int, int>, double> g_fps;

void setThreads(int threads) {
  omp_set_dynamic(0);
  omp_set_num_threads(threads);
}

void BM_Zukconv(benchmark::State& state) {
  const Conv c = static_cast<Conv>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = w * 9 / 16, threads = static_cast<int>(state.range(2));
  ZUKCONV_Initialize(false);
  setThreads(threads);
  const Formats f = formats(c);
  const int dw = f.dstW ? f.dstW : w, dh = f.dstH ? f.dstH : h;
  AVFrame* src = makeFrame(f.src, w, h, true);
  AVFrame* dst = makeFrame(f.dst, dw, dh, false);
  // The planar kernels address tightly packed frames.
  std::vector<uint8_t> nv12;
  if (c == Conv::Nv12ToUyvy) {
    nv12.resize(static_cast<size_t>(w) * h * 3 / 2);
    for (int y = 0; y < h; ++y) std::memcpy(&nv12[static_cast<size_t>(y) * w], src->data[0] + y * src->linesize[0], w);
    for (int y = 0; y < h / 2; ++y)
      std::memcpy(&nv12[static_cast<size_t>(w) * h + static_cast<size_t>(y) * w], src->data[1] + y * src->linesize[1], w);
  }
  std::vector<uint8_t> uyvyTight;
  if (c == Conv::Nv12ToUyvy) uyvyTight.resize(static_cast<size_t>(w) * h * 2);
  for (auto _ : state) {
    switch (c) {
      case Conv::UyvyToBgra:
        ZUKCONV_Frame(ZUKCONV_CbYCrY8_709_To_BGRA8, dst->data[0], dst->linesize[0], src->data[0], src->linesize[0], w, h);
        break;
      case Conv::BgraToUyvy:
        ZUKCONV_Frame(ZUKCONV_BGRA8_To_CbYCrY8_709, dst->data[0], dst->linesize[0], src->data[0], src->linesize[0], w, h);
        break;
      case Conv::Nv12ToUyvy:
        ZUKCONV_Frame_Planar(ZUKCONV_420PL2_YCbYCr8_To_2vuy, uyvyTight.data(), nv12.data(), w, h);
        break;
      case Conv::ScaleBgra:
        ZUKCONV_Frame_Scale(ZUKCONV_Scale_BGRA_to_BGRA_Bilinear, dst->data[0], dst->linesize[0], dw, dh, src->data[0],
                            src->linesize[0], w, h);
        break;
    }
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  av_frame_free(&src);
  av_frame_free(&dst);
}

void BM_Swscale(benchmark::State& state) {
  const Conv c = static_cast<Conv>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = w * 9 / 16, threads = static_cast<int>(state.range(2));
  const Formats f = formats(c);
  const int dw = f.dstW ? f.dstW : w, dh = f.dstH ? f.dstH : h;
  SwsContext* ctx = sws_alloc_context();
  av_opt_set_int(ctx, "srcw", w, 0);
  av_opt_set_int(ctx, "srch", h, 0);
  av_opt_set_int(ctx, "src_format", f.src, 0);
  av_opt_set_int(ctx, "dstw", dw, 0);
  av_opt_set_int(ctx, "dsth", dh, 0);
  av_opt_set_int(ctx, "dst_format", f.dst, 0);
  av_opt_set_int(ctx, "sws_flags", SWS_BILINEAR, 0);
  av_opt_set_int(ctx, "threads", threads, 0);
  if (sws_init_context(ctx, nullptr, nullptr) < 0) {
    state.SkipWithError("sws_init_context failed");
    return;
  }
  // BT.709 studio range both ways where the conversion involves RGB.
  const int* coefs = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(ctx, coefs, 0, coefs, 0, 0, 1 << 16, 1 << 16);
  AVFrame* src = makeFrame(f.src, w, h, true);
  AVFrame* dst = makeFrame(f.dst, dw, dh, false);
  for (auto _ : state) {
    if (sws_scale_frame(ctx, dst, src) < 0) {
      state.SkipWithError("sws_scale_frame failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  av_frame_free(&src);
  av_frame_free(&dst);
  sws_freeContext(ctx);
}

void args(benchmark::internal::Benchmark* b) {
  for (int c = 0; c < 4; ++c)
    for (int w : {1920, 3840})
      for (int t : {1, 16}) b->Args({c, w, t});
  b->ArgNames({"conv", "width", "threads"})->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Zukconv)->Apply(args);
BENCHMARK(BM_Swscale)->Apply(args);

// Console output as usual, and the fps of every run kept for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string name = r.benchmark_name();
      int c = 0, w = 0, t = 0;
      const auto pos = name.find('/');
      if (pos == std::string::npos ||
          std::sscanf(name.c_str() + pos, "/conv:%d/width:%d/threads:%d", &c, &w, &t) != 3)
        continue;
      const auto it = r.counters.find("fps");
      if (it == r.counters.end()) continue;
      const int side = name.rfind("BM_Zukconv", 0) == 0 ? 0 : 1;
      g_fps[{c, w, t, side}] = it->second.value;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Both sides should wait for work the same way: swscale's slice threads sleep on condition variables,
  // so the OpenMP team is run with passive waiting too (libgomp reads the setting when it loads, hence
  // the re-exec). Busy-waiting workers distort the multi-threaded figures on a shared machine.
  if (!std::getenv("OMP_WAIT_POLICY")) {
    setenv("OMP_WAIT_POLICY", "passive", 1);
    execv("/proc/self/exe", argv);
  }
  std::printf("OMP_WAIT_POLICY=%s\n", std::getenv("OMP_WAIT_POLICY"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n%-26s %6s %7s %12s %12s %8s\n", "conversion", "frame", "threads", "zukconv fps", "swscale fps",
              "ratio");
  for (int c = 0; c < 4; ++c)
    for (int w : {1920, 3840})
      for (int t : {1, 16}) {
        const auto z = g_fps.find({c, w, t, 0}), s = g_fps.find({c, w, t, 1});
        if (z == g_fps.end() || s == g_fps.end()) continue;
        std::printf("%-26s %6s %7d %12.1f %12.1f %7.2fx\n", convName(static_cast<Conv>(c)), w == 1920 ? "1080p" : "2160p",
                    t, z->second, s->second, z->second / s->second);
      }
  return 0;
}
