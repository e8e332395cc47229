// Throughput of the main-road SSE4.1 kernels (2vuy and v210 to BGRA, the
// bilinear BGRA scaler) and of RGB to v210 and to 8-bit 4:2:2, on whole
// 1920x1080 and 3840x2160 frames converted row by row on one thread, against
// libswscale, libyuv and memcpy of the destination bytes. Every variant
// reports destination bytes per second; a table of time ratios follows.
//
// Where swscale has no v210 (it is a libavcodec codec), the peer is
// libavcodec's v210 decoder/encoder plus swscale, and libyuv's peer for
// v210 sources is the same decoder plus libyuv's I210 converter.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}
#include <libyuv.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../zukconv/ffmpeg_v210.h"
#include "sse/zukconv_sse.h"

namespace {

struct Size {
  int w, h;
};
// Both widths are multiples of 48, so v210 rows carry no padding pixels, and both dimensions are
// even, so the half-size scaler target is exact: 960x540 and 1920x1080.
const Size kSizes[] = {{1920, 1080}, {3840, 2160}};

// Test pictures: ramps with a little noise, as camera pictures have far
// more local coherence than random bytes (which also favour no kernel).
int noisy(std::mt19937& rng, int v, int lo, int hi) {
  // The remainder is cast to int before 4 is subtracted, giving noise from -4 to 4; in unsigned
  // arithmetic the negative half would wrap to huge values.
  v += int(rng() % 9) - 4;
  return v < lo ? lo : (v > hi ? hi : v);
}

// 8-bit frame whose bytes follow ramps by position within a unit of `unit`
// bytes (2vuy: 4 bytes a pair; BGRA: 4 bytes a pixel).
std::vector<uint8_t> pictureFrame(int w, int h, int bytesPerPixel, uint32_t seed) {
  // The generator is seeded by the caller with a constant, so the variants of one conversion all
  // read identical pictures and their times can be compared.
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(size_t(bytesPerPixel) * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * bytesPerPixel; ++x) {
      const int px = x / bytesPerPixel, c = x % bytesPerPixel;
      // Byte 0 of a pixel ramps across, byte 1 down, byte 2 diagonally and byte 3 stays near 200.
      // With two bytes per pixel (2vuy) just the first two cases occur, so chroma ramps across and
      // luma down. At w = 1920, px = 960 gives 255 * 960 / 1920 = 127 for byte 0, which the noise
      // moves to between 123 and 131.
      const int base = c == 0 ? 255 * px / w : c == 1 ? 255 * y / h : c == 2 ? 255 * (px + y) / (w + h) : 200;
      v[size_t(y) * w * bytesPerPixel + x] = uint8_t(noisy(rng, base, 16, 235));
    }
  return v;
}

// v210 frame of studio-range ramps: luma across, chroma down and across.
std::vector<uint8_t> v210Frame(int w, int h) {
  // A v210 row is stored in blocks of 48 pixels and 128 bytes, with a partial block rounded up:
  // 1920 pixels give 1967 / 48 = 40 blocks, or 5120 bytes. The benchmarks on v210 repeat this
  // formula and must agree with it.
  const size_t stride = size_t((w + 47) / 48) * 128;
  std::vector<uint8_t> v(stride * h);
  std::mt19937 rng(5);
  for (int y = 0; y < h; ++y)
    for (size_t i = 0; i + 4 <= stride; i += 4) {
      // Sixteen bytes hold six pixels, so px is the first pixel of the group and its twelve fields
      // share one ramp position. Byte offset 20 is in group 1 and gives px = 6.
      const int px = int(i / 16 * 6);
      const int luma = 64 + 876 * px / w, cb = 64 + 896 * y / h, cr = 960 - 896 * px / w;
      uint32_t f[3];
      for (int k = 0; k < 3; ++k) {
        // Four words of three fields make up the group of twelve. Odd fields are luma; even ones
        // alternate Cb and Cr, starting with Cb. The word at i = 4 starts at field 3, so it holds
        // luma, Cb, luma.
        const int which = int((i / 4 * 3 + k) % 12);  // field index within the group
        const bool isLuma = which % 2 == 1;
        const int base = isLuma ? luma : ((which / 2) % 2 == 0 ? cb : cr);
        f[k] = uint32_t(noisy(rng, base, 64, 960));
      }
      // The first field goes into the lowest ten bits and the top two bits stay zero. The clamp to
      // 64..960 keeps a field within ten bits, so neighbours cannot overlap.
      const uint32_t word = f[0] | (f[1] << 10) | (f[2] << 20);
      std::memcpy(&v[stride * y + i], &word, 4);
    }
  return v;
}

// Call this after the timing loop, when the iteration count is final. The rate counts destination
// bytes, which lets a conversion be compared with memcpy of the same output.
void report(benchmark::State& st, size_t dstBytes) {
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(dstBytes));
}

using Packed = void (*)(void*, const void*, int32_t);

// Strides are in bytes while w is in pixels, as the row kernels take it. The two barriers after
// the last row keep the compiler from dropping stores to a frame that nothing reads.
void rowsOurs(benchmark::State& st, Packed fn, const std::vector<uint8_t>& src, size_t srcStride,
              std::vector<uint8_t>& dst, size_t dstStride, int w, int h) {
  for (auto _ : st) {
    for (int y = 0; y < h; ++y) fn(dst.data() + dstStride * y, src.data() + srcStride * y, w);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  report(st, dstStride * h);
}

void memcpyFrame(benchmark::State& st, size_t bytes) {
  // Both buffers are filled here, before timing starts, so the cost of first touching their pages
  // stays out of the measured copies.
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : st) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  report(st, bytes);
}

// The caller owns the returned context and frees it with sws_freeContext. Source and destination
// get the same matrix, since either side may be the YUV one.
SwsContext* swsFor(int sw, int sh, AVPixelFormat sf, int dw, int dh, AVPixelFormat df, int flags, bool bt709) {
  SwsContext* c = sws_getContext(sw, sh, sf, dw, dh, df, flags, nullptr, nullptr, nullptr);
  const int* coef = sws_getCoefficients(bt709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
  // The zeros after the coefficient tables select limited range on both sides, the next zero is
  // neutral brightness, and 1 << 16 is 1.0 in 16.16 fixed point for contrast and saturation.
  sws_setColorspaceDetails(c, coef, 0, coef, 0, 0, 1 << 16, 1 << 16);
  return c;
}

// ---- 2vuy to BGRA ----
void B_2vuy_Bgra(benchmark::State& st, Size s, int variant, bool bt709) {
  const int w = s.w, h = s.h;
  const auto src = pictureFrame(w, h, 2, 1);
  std::vector<uint8_t> dst(size_t(4) * w * h);
  // The variant number is an index into kVariant: 0 is the SSE kernel, 1 swscale, 2 libyuv, and
  // the remaining one memcpy. The other benchmark functions use the same numbering.
  if (variant == 0) {
    rowsOurs(st, bt709 ? AMD64_CbYCrY8_709_To_BGRA8 : AMD64_CbYCrY8_601_To_BGRA8, src, 2 * w, dst, 4 * w, w, h);
  } else if (variant == 1) {
    SwsContext* c = swsFor(w, h, AV_PIX_FMT_UYVY422, w, h, AV_PIX_FMT_BGRA, SWS_BILINEAR, bt709);
    const uint8_t* sp[1] = {src.data()};
    const int ss[1] = {2 * w};
    uint8_t* dp[1] = {dst.data()};
    const int ds[1] = {4 * w};
    for (auto _ : st) sws_scale(c, sp, ss, 0, h, dp, ds);
    sws_freeContext(c);
    report(st, dst.size());
  } else if (variant == 2) {
    for (auto _ : st) libyuv::UYVYToARGB(src.data(), 2 * w, dst.data(), 4 * w, w, h);
    report(st, dst.size());
  } else {
    memcpyFrame(st, dst.size());
  }
}

// ---- v210 to BGRA ----
void B_v210_Bgra(benchmark::State& st, Size s, int variant, bool bt709) {
  const int w = s.w, h = s.h;
  auto src = v210Frame(w, h);
  const size_t stride = size_t((w + 47) / 48) * 128;
  std::vector<uint8_t> dst(size_t(4) * w * h);
  if (variant == 0) {
    rowsOurs(st, bt709 ? AMD64_v210_709_To_BGRA8 : AMD64_v210_601_To_BGRA8, src, stride, dst, 4 * w, w, h);
  } else if (variant == 1) {
    // The decoder and the swscale context are set up outside the loop, so the timing covers
    // decoding and conversion but not their construction.
    V210Decoder dec(w, h);
    SwsContext* c = swsFor(w, h, AV_PIX_FMT_YUV422P10LE, w, h, AV_PIX_FMT_BGRA, SWS_BILINEAR, bt709);
    uint8_t* dp[1] = {dst.data()};
    const int ds[1] = {4 * w};
    for (auto _ : st) {
      AVFrame* f = dec.decode(src);
      sws_scale(c, f->data, f->linesize, 0, h, dp, ds);
      // The decoded picture is released in each iteration once it has been converted; otherwise
      // its buffers would stay referenced into the next decode.
      av_frame_unref(f);
    }
    sws_freeContext(c);
    report(st, dst.size());
  } else if (variant == 2) {
    V210Decoder dec(w, h);
    for (auto _ : st) {
      AVFrame* f = dec.decode(src);
      // AVFrame line sizes are in bytes, but libyuv counts 16-bit strides in samples, hence the
      // division by two.
      libyuv::I210ToARGBMatrix(reinterpret_cast<const uint16_t*>(f->data[0]), f->linesize[0] / 2,
                               reinterpret_cast<const uint16_t*>(f->data[1]), f->linesize[1] / 2,
                               reinterpret_cast<const uint16_t*>(f->data[2]), f->linesize[2] / 2, dst.data(), 4 * w,
                               bt709 ? &libyuv::kYuvH709Constants : &libyuv::kYuvI601Constants, w, h);
      av_frame_unref(f);
    }
    report(st, dst.size());
  } else {
    memcpyFrame(st, dst.size());
  }
}

// ---- bilinear BGRA scaler: a frame to half its size ----
void B_Scale(benchmark::State& st, Size s, int variant, bool) {
  const int sw = s.w, sh = s.h, dw = s.w / 2, dh = s.h / 2;
  const auto src = pictureFrame(sw, sh, 4, 3);
  std::vector<uint8_t> dst(size_t(4) * dw * dh);
  if (variant == 0) {
    for (auto _ : st) {
      // The scaler takes the destination row number and the whole source picture rather than one
      // source row, because a bilinear row can blend two source rows. That is why rowsOurs does
      // not fit here.
      for (int y = 0; y < dh; ++y)
        AMD64_Scale_BGRA_to_BGRA_Bilinear(dst.data() + size_t(4) * dw * y, y, dw, dh, src.data(), 4 * sw, sw, sh);
      benchmark::DoNotOptimize(dst.data());
      benchmark::ClobberMemory();
    }
  } else if (variant == 1) {
    // Both sides are BGRA, so no colour matrix is involved and swsFor is not used.
    SwsContext* c = sws_getContext(sw, sh, AV_PIX_FMT_BGRA, dw, dh, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const uint8_t* sp[1] = {src.data()};
    const int ss[1] = {4 * sw};
    uint8_t* dp[1] = {dst.data()};
    const int ds[1] = {4 * dw};
    for (auto _ : st) sws_scale(c, sp, ss, 0, sh, dp, ds);
    sws_freeContext(c);
  } else if (variant == 2) {
    for (auto _ : st)
      libyuv::ARGBScale(src.data(), 4 * sw, sw, sh, dst.data(), 4 * dw, dw, dh, libyuv::kFilterBilinear);
  } else {
    memcpyFrame(st, dst.size());
    // memcpyFrame has already reported its bytes, so this branch leaves before the report shared
    // by the other variants.
    return;
  }
  report(st, dst.size());
}

// ---- BGRA to v210 ----
void B_Bgra_v210(benchmark::State& st, Size s, int variant, bool bt709) {
  const int w = s.w, h = s.h;
  const auto src = pictureFrame(w, h, 4, 4);
  const size_t stride = size_t((w + 47) / 48) * 128;
  std::vector<uint8_t> dst(stride * h);
  if (variant == 0) {
    rowsOurs(st, bt709 ? AMD64_BGRA8_To_v210_709 : AMD64_BGRA8_To_v210_601, src, 4 * w, dst, stride, w, h);
  } else if (variant == 1) {
    // swscale to 10-bit planar 4:2:2, then libavcodec's v210 encoder packs it.
    SwsContext* c = swsFor(w, h, AV_PIX_FMT_BGRA, w, h, AV_PIX_FMT_YUV422P10LE, SWS_BILINEAR, bt709);
    V210Encoder enc(w, h);
    const uint8_t* sp[1] = {src.data()};
    const int ss[1] = {4 * w};
    for (auto _ : st) {
      // swscale writes straight into the encoder's own input frame, so no extra copy is timed
      // between the two stages.
      sws_scale(c, sp, ss, 0, h, enc.frame->data, enc.frame->linesize);
      if (AVPacket* pkt = enc.encode()) {
        benchmark::DoNotOptimize(pkt->data);
        av_packet_unref(pkt);
      }
    }
    sws_freeContext(c);
    // The packed output lives in the packets, so dst serves this variant just for its size, which
    // keeps the byte rate on the same basis as the kernel's.
    report(st, dst.size());
  } else {
    memcpyFrame(st, dst.size());
  }
}

// ---- BGRA to 2vuy ----
void B_Bgra_2vuy(benchmark::State& st, Size s, int variant, bool bt709) {
  const int w = s.w, h = s.h;
  const auto src = pictureFrame(w, h, 4, 6);
  std::vector<uint8_t> dst(size_t(2) * w * h);
  if (variant == 0) {
    rowsOurs(st, bt709 ? AMD64_BGRA8_To_CbYCrY8_709 : AMD64_BGRA8_To_CbYCrY8_601, src, 4 * w, dst, 2 * w, w, h);
  } else if (variant == 1) {
    SwsContext* c = swsFor(w, h, AV_PIX_FMT_BGRA, w, h, AV_PIX_FMT_UYVY422, SWS_BILINEAR, bt709);
    const uint8_t* sp[1] = {src.data()};
    const int ss[1] = {4 * w};
    uint8_t* dp[1] = {dst.data()};
    const int ds[1] = {2 * w};
    for (auto _ : st) sws_scale(c, sp, ss, 0, h, dp, ds);
    sws_freeContext(c);
    report(st, dst.size());
  } else if (variant == 2) {
    for (auto _ : st) libyuv::ARGBToUYVY(src.data(), 4 * w, dst.data(), 2 * w, w, h);
    report(st, dst.size());
  } else {
    memcpyFrame(st, dst.size());
  }
}

// The order must match the variant numbers tested in the benchmark functions, as main uses one
// index both to pick the code path and to name the run.
const char* kVariant[] = {"zukconv_sse", "libswscale", "libyuv", "memcpy"};

// Collects the time per iteration of every run for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0 && r.run_type == Run::RT_Iteration) {
        std::string n = r.benchmark_name();
        const std::string suffix = "/real_time";
        // UseRealTime makes the library append this suffix to the run name. It is cut off so that
        // the key equals the bare name main looks up, such as BGRA8_To_v210_709/1920x1080/memcpy.
        if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
          n.resize(n.size() - suffix.size());
        // The fastest repetition: the least disturbed by other work on the machine.
        const double t = r.real_accumulated_time / double(r.iterations);
        auto it = times_.find(n);
        if (it == times_.end() || t < it->second) times_[n] = t;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  AMD64_Init();
  struct Conv {
    const char* name;
    void (*fn)(benchmark::State&, Size, int, bool);
    bool bt709;
    bool libyuv;  // libyuv has the same conversion (UYVY to and from ARGB are BT.601 only; no 10-bit 4:2:2 output)
  } convs[] = {
      {"CbYCrY8_601_To_BGRA8", B_2vuy_Bgra, false, true},  {"CbYCrY8_709_To_BGRA8", B_2vuy_Bgra, true, false},
      {"v210_601_To_BGRA8", B_v210_Bgra, false, true},     {"v210_709_To_BGRA8", B_v210_Bgra, true, true},
      {"Scale_BGRA_Bilinear_half", B_Scale, false, true},  {"BGRA8_To_v210_709", B_Bgra_v210, true, false},
      {"BGRA8_To_CbYCrY8_601", B_Bgra_2vuy, false, true},  {"BGRA8_To_CbYCrY8_709", B_Bgra_2vuy, true, false},
  };
  std::vector<std::string> names;
  for (const Conv& c : convs)
    for (const Size& s : kSizes)
      for (int v = 0; v < 4; ++v) {
        // A variant left out here has no entry in times_, and the table prints n/a for it.
        if (v == 2 && !c.libyuv) continue;
        // The table at the end rebuilds this name to find the result, so the two spellings have to
        // change together.
        const std::string n = std::string(c.name) + "/" + std::to_string(s.w) + "x" + std::to_string(s.h) + "/" + kVariant[v];
        names.push_back(n);
        // The lambda runs later, inside RunSpecifiedBenchmarks, when the loop variables are gone,
        // so it captures copies of them.
        benchmark::RegisterBenchmark(n.c_str(), [c, s, v](benchmark::State& st) { c.fn(st, s, v, c.bt709); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
  benchmark::Initialize(&argc, argv);
  std::printf("Pictures: ramps with noise. Peer for v210 sources: libavcodec's v210 decoder plus the peer's\n"
              "10-bit planar converter; for v210 output: swscale to 10-bit planar plus libavcodec's v210 encoder.\n"
              "Ratios use the fastest repetition of each variant.\n");
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);

  std::printf("\nTime ratios per frame (peer time / zukconv_sse time; above 1 means the SSE kernel is faster):\n");
  std::printf("%-28s %-10s %12s %12s %12s %14s %14s\n", "conversion", "frame", "sse ms", "vs swscale", "vs libyuv",
              "vs memcpy", "sse GB/s(dst)");
  for (const Conv& c : convs)
    for (const Size& s : kSizes) {
      const std::string base = std::string(c.name) + "/" + std::to_string(s.w) + "x" + std::to_string(s.h) + "/";
      auto t = [&](int v) {
        auto it = rep.times_.find(base + kVariant[v]);
        // A run that was filtered out on the command line or failed has no time, and -1 marks it
        // as absent.
        return it == rep.times_.end() ? -1.0 : it->second;
      };
      const double ours = t(0);
      // Without a kernel time there is nothing to divide by, so the whole row is dropped.
      if (ours <= 0) continue;
      auto ratio = [&](int v) {
        // One buffer per variant, because the printf below takes three results at once and a
        // single static buffer would show the same text three times. The strings last until the
        // next row overwrites them. With p = 0.006 and ours = 0.002 the text is 3.00x.
        static char buf[4][32];
        const double p = t(v);
        if (p <= 0) std::snprintf(buf[v], sizeof buf[v], "n/a");
        else std::snprintf(buf[v], sizeof buf[v], "%.2fx", p / ours);
        return buf[v];
      };
      // These sizes repeat the dst sizes of the benchmark functions and must follow any change
      // there. For 1920x1080 they are 2073600 bytes for the scaler, 5529600 for v210, 4147200 for
      // 2vuy and 8294400 for BGRA.
      size_t dstBytes;
      if (c.fn == B_Scale) dstBytes = size_t(4) * (s.w / 2) * (s.h / 2);
      else if (c.fn == B_Bgra_v210) dstBytes = size_t((s.w + 47) / 48) * 128 * s.h;
      else if (c.fn == B_Bgra_2vuy) dstBytes = size_t(2) * s.w * s.h;
      else dstBytes = size_t(4) * s.w * s.h;
      char frame[16];
      std::snprintf(frame, sizeof frame, "%dx%d", s.w, s.h);
      // Times are in seconds, so 1e3 gives milliseconds and 1e9 decimal gigabytes: 8294400 bytes
      // in 0.002 s print as 4.15.
      std::printf("%-28s %-10s %12.3f %12s %12s %14s %14.2f\n", c.name, frame, ours * 1e3, ratio(1), ratio(2), ratio(3),
                  double(dstBytes) / ours / 1e9);
    }
  std::printf("(vs memcpy below 1 means the kernel is slower than copying its output bytes.)\n");
  benchmark::Shutdown();
  return 0;
}
