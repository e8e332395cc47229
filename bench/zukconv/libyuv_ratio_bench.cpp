// The conversions of the picture paths on one thread, 1920x1080: the library's entry point (the kernel
// it chose for this processor), the kernel it ran before (SSE4.1, or portable for 2vuy to v210 and the
// nearest-pixel scalers), libyuv at its best instruction set and libswscale; the SDK's
// v210 to 2vuy line converter and its v210 packer (16-bit components to v210, against its portable form);
// and the preview path, converting only the rows the scaler reads against converting the whole frame
// first. Prints per conversion the time ratio entry / anchor with its goal (at most 1.1; the anchor is
// libyuv, or for v210 to BGRA libavcodec's v210 decoder followed by libyuv's interpolating 10-bit 4:2:2
// to ARGB, and for the packer libavcodec's v210 encoder), entry / swscale, and the output checks: the
// entry point's bytes against the earlier kernel's (must be identical) and the largest difference from
// the anchor's output in codes (different arithmetic, so a few codes apart; a large figure would mean a
// broken conversion). The RGB previews also run from cold sources, frames that are not in any cache, as
// in the service; those print the least time per picture.
//
// Times are the CPU time of the converting thread: the least of the repetitions for the tables, the
// median of alternating rounds for the ratios; the machine is shared and wall-clock time counts the time
// other processes held the core.
#include <benchmark/benchmark.h>
#include <libyuv.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <emmintrin.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ffmpeg_v210.h"
#include "kdr7lineconvert.h"
#include "kdr7v210pack.h"
#include "portable/zukconv_portable.h"
#include "sse/zukconv_sse.h"
#include "zukconv.h"
#include "zukconv_dispatch.h"

namespace {

constexpr int kW = 1920, kH = 1080, kPreviewW = 512, kPreviewH = 288;
constexpr double kGoal = 1.10;  // the most the entry point may take against its anchor
using Bytes = std::vector<uint8_t>;

// Camera-like test pictures: smooth ramps with a little noise.
Bytes picture(int w, int h, int bytesPerPixel, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes v(size_t(bytesPerPixel) * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * bytesPerPixel; ++x) {
      const int px = x / bytesPerPixel, c = x % bytesPerPixel;
      int b = c == 0 ? 255 * px / w : c == 1 ? 255 * y / h : c == 2 ? 255 * (px + y) / (w + h) : 200;
      b += int(rng() % 9) - 4;
      v[size_t(y) * w * bytesPerPixel + x] = uint8_t(std::clamp(b, 16, 235));
    }
  return v;
}

// A whole frame through a packed row routine, row by row on this thread.
void rows(ZUKCONV_PackedRoutine fn, Bytes& dst, size_t dstPitch, const Bytes& src, size_t srcPitch, int w, int h) {
  for (int y = 0; y < h; ++y) fn(dst.data() + dstPitch * y, src.data() + srcPitch * y, w);
}
void scaleRows(ZUKCONV_ScaleRoutine fn, Bytes& dst, const Bytes& src) {
  for (int y = 0; y < kPreviewH; ++y)
    fn(dst.data() + size_t(4) * kPreviewW * y, y, kPreviewW, kPreviewH, src.data(), 4 * kW, kW, kH);
}

struct Sws {
  SwsContext* ctx;
  Sws(int sw, int sh, AVPixelFormat sf, int dw, int dh, AVPixelFormat df) {
    ctx = sws_getContext(sw, sh, sf, dw, dh, df, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const int* coef = sws_getCoefficients(SWS_CS_ITU601);
    sws_setColorspaceDetails(ctx, coef, 0, coef, 0, 0, 1 << 16, 1 << 16);
  }
  ~Sws() { sws_freeContext(ctx); }
  void run(const Bytes& src, int srcPitch, int sh, Bytes& dst, int dstPitch) const {
    const uint8_t* sp[4] = {src.data()};
    const int ss[4] = {srcPitch};
    uint8_t* dp[4] = {dst.data()};
    const int ds[4] = {dstPitch};
    sws_scale(ctx, sp, ss, 0, sh, dp, ds);
  }
};

// swscale's side of 2vuy to v210: swscale to 10-bit planar 4:2:2, then libavcodec's v210 encoder.
struct UyvyToV210 {
  V210Encoder enc{kW, kH};
  Sws sws{kW, kH, AV_PIX_FMT_UYVY422, kW, kH, AV_PIX_FMT_YUV422P10LE};
  void run(const Bytes& src, Bytes& dst) {
    const uint8_t* sp[4] = {src.data()};
    const int ss[4] = {2 * kW};
    sws_scale(sws.ctx, sp, ss, 0, kH, enc.frame->data, enc.frame->linesize);
    if (AVPacket* pkt = enc.encode()) {
      std::copy_n(pkt->data, std::min<size_t>(size_t(pkt->size), dst.size()), dst.begin());
      av_packet_unref(pkt);
    }
  }
};
constexpr int kV210Row = (kW + 47) / 48 * 128;

// swscale's side of v210 to 2vuy: libavcodec's v210 decoder, then swscale to 2vuy.
struct V210ToUyvy {
  V210Decoder dec{kW, kH};
  Sws sws{kW, kH, AV_PIX_FMT_YUV422P10LE, kW, kH, AV_PIX_FMT_UYVY422};
  void run(const Bytes& src, Bytes& dst) {
    AVFrame* f = dec.decode(src);
    uint8_t* dp[4] = {dst.data()};
    const int ds[4] = {2 * kW};
    sws_scale(sws.ctx, f->data, f->linesize, 0, kH, dp, ds);
    av_frame_unref(f);
  }
};

// The anchors of the 10-bit kernels, which write their output only when it is to be checked (the copy
// of the encoder's packet is not part of its work).
bool g_keepOutput = false;

// v210 to BGRA as a user of the libraries would do it: libavcodec's v210 decoder, then libyuv's 10-bit
// 4:2:2 to ARGB (BGRA in memory) with the odd pixels' chroma interpolated, as the kernels do.
struct V210ToBgra {
  V210Decoder dec{kW, kH};
  const libyuv::YuvConstants* matrix;
  explicit V210ToBgra(const libyuv::YuvConstants* m) : matrix(m) {}
  void run(const Bytes& src, Bytes& dst) {
    AVFrame* f = dec.decode(src);
    libyuv::I210ToARGBMatrixFilter(reinterpret_cast<const uint16_t*>(f->data[0]), f->linesize[0] / 2,
                                   reinterpret_cast<const uint16_t*>(f->data[1]), f->linesize[1] / 2,
                                   reinterpret_cast<const uint16_t*>(f->data[2]), f->linesize[2] / 2, dst.data(),
                                   4 * kW, matrix, kW, kH, libyuv::kFilterBilinear);
    av_frame_unref(f);
  }
};

// The SDK's v210 packer (16-bit components Cb Y Cr Y ... to v210 words) row by row in a given form,
// and libavcodec's v210 encoder from the same samples in its own planar 4:2:2 frame (filled once).
constexpr int kComponentRow = 4 * kW;  // bytes of a row of 2 * kW 16-bit components
void packRows(KDR7V210PackForm form, const Bytes& s, Bytes& d) {
  for (int y = 0; y < kH; ++y)
    KDR7PackV210Words(form, reinterpret_cast<const uint16_t*>(s.data() + size_t(kComponentRow) * y),
                      reinterpret_cast<uint32_t*>(d.data() + size_t(kV210Row) * y), kW);
}
struct V210Pack {
  V210Encoder enc{kW, kH};
  const uint8_t* filled = nullptr;
  void run(const Bytes& src, Bytes& dst) {
    if (filled != src.data()) {
      for (int y = 0; y < kH; ++y) {
        const uint16_t* c = reinterpret_cast<const uint16_t*>(src.data() + size_t(kComponentRow) * y);
        auto* py = reinterpret_cast<uint16_t*>(enc.frame->data[0] + size_t(enc.frame->linesize[0]) * y);
        auto* pu = reinterpret_cast<uint16_t*>(enc.frame->data[1] + size_t(enc.frame->linesize[1]) * y);
        auto* pv = reinterpret_cast<uint16_t*>(enc.frame->data[2] + size_t(enc.frame->linesize[2]) * y);
        for (int x = 0; x < kW / 2; ++x) {
          pu[x] = c[4 * x];
          py[2 * x] = c[4 * x + 1];
          pv[x] = c[4 * x + 2];
          py[2 * x + 1] = c[4 * x + 3];
        }
      }
      filled = src.data();
    }
    if (AVPacket* pkt = enc.encode()) {
      if (g_keepOutput) std::copy_n(pkt->data, std::min<size_t>(size_t(pkt->size), dst.size()), dst.begin());
      av_packet_unref(pkt);
    }
  }
};

// The SDK's v210 to 2vuy line converter, and the word-by-word loop it was before it took four words a
// step (kept here to time it and to check the new one against it).
void v210To2vuyRows(const Bytes& s, Bytes& d) {
  for (int y = 0; y < kH; ++y)
    ConvertLine_v210_to_2vuy(reinterpret_cast<const uint32_t*>(s.data() + size_t(kV210Row) * y),
                             d.data() + size_t(2) * kW * y, kW);
}
void v210To2vuyRowsBefore(const Bytes& s, Bytes& d) {
  for (int y = 0; y < kH; ++y) {
    const uint32_t* w = reinterpret_cast<const uint32_t*>(s.data() + size_t(kV210Row) * y);
    uint8_t* o = d.data() + size_t(2) * kW * y;
    const uint32_t total = 2 * kW;
    uint32_t i = 0;
    for (; i + 3 <= total; i += 3, ++w) {
      o[i] = uint8_t(*w >> 2);
      o[i + 1] = uint8_t(*w >> 12);
      o[i + 2] = uint8_t(*w >> 22);
    }
    if (i < total) {
      o[i] = uint8_t(*w >> 2);
      if (i + 1 < total) o[i + 1] = uint8_t(*w >> 12);
    }
  }
}

// The preview path: the whole 2vuy frame converted to BGRA, then scaled (before), against only the
// source rows the scaler reads converted (ZUKCONV_Frame_ConvertAndScale). The same picture.
Bytes& previewWork() {
  static Bytes work(size_t(4) * kW * kH);
  return work;
}
void previewWhole(const Bytes& s, Bytes& d) {
  rows(ZUKCONV_CbYCrY8_709_To_BGRA8, previewWork(), 4 * kW, s, 2 * kW, kW, kH);
  scaleRows(ZUKCONV_Scale_BGRA_to_BGRA_Bilinear, d, previewWork());
}
void previewRowsRead(const Bytes& s, Bytes& d) {
  ZUKCONV_Frame_ConvertAndScale(ZUKCONV_CbYCrY8_709_To_BGRA8, ZUKCONV_Scale_BGRA_to_BGRA_Bilinear, d.data(),
                                4 * kPreviewW, kPreviewW, kPreviewH, s.data(), 2 * kW, kW, kH, previewWork().data(),
                                4 * kW);
}

// Nearest pixel: the 4-byte scaler by rows, and the RGB preview, whole frame converted then scaled by
// the portable scaler (before) against only the picked pixel pairs converted.
void nearestRows(ZUKCONV_ScaleRoutine fn, int bpp, Bytes& dst, const Bytes& src) {
  for (int y = 0; y < kPreviewH; ++y)
    fn(dst.data() + size_t(bpp) * kPreviewW * y, y, kPreviewW, kPreviewH, src.data(), bpp * kW, kW, kH);
}
void previewRgbWhole(const Bytes& s, Bytes& d) {
  rows(ZUKCONV_CbYCrY8_709_To_RGB8, previewWork(), 3 * kW, s, 2 * kW, kW, kH);
  nearestRows(C_Scale_BGR_to_BGR_NearestPixel, 3, d, previewWork());
}
void previewRgbPicked(const Bytes& s, Bytes& d) {
  ZUKCONV_Frame_ConvertAndScale(ZUKCONV_CbYCrY8_709_To_RGB8, ZUKCONV_Scale_BGR_to_BGR_NearestPixel, d.data(),
                                3 * kPreviewW, kPreviewW, kPreviewH, s.data(), 2 * kW, kW, kH, previewWork().data(),
                                3 * kW);
}

// The service's tile preview of an interlaced frame: one field (rows 1, 3, 5, ..., read as a picture of
// half the rows at twice the row pitch) into 256x144 RGB, whole field converted then scaled by the
// portable scaler (before) against only the picked pixels converted.
constexpr int kTileW = 256, kTileH = 144, kFieldH = kH / 2;
void previewFieldWhole(const Bytes& s, Bytes& d) {
  for (int y = 0; y < kFieldH; ++y)
    ZUKCONV_CbYCrY8_709_To_RGB8(previewWork().data() + size_t(3) * kW * y, s.data() + size_t(2) * kW * (2 * y + 1),
                                kW);
  for (int y = 0; y < kTileH; ++y)
    C_Scale_BGR_to_BGR_NearestPixel(d.data() + size_t(3) * kTileW * y, y, kTileW, kTileH, previewWork().data(),
                                    3 * kW, kW, kFieldH);
}
void previewField(const uint8_t* frame, uint8_t* d) {
  ZUKCONV_Frame_ConvertAndScale(ZUKCONV_CbYCrY8_709_To_RGB8, ZUKCONV_Scale_BGR_to_BGR_NearestPixel, d, 3 * kTileW,
                                kTileW, kTileH, frame + 2 * kW, 4 * kW, kW, kFieldH, previewWork().data(), 3 * kW);
}
void previewFrame(const uint8_t* frame, uint8_t* d) {
  ZUKCONV_Frame_ConvertAndScale(ZUKCONV_CbYCrY8_709_To_RGB8, ZUKCONV_Scale_BGR_to_BGR_NearestPixel, d,
                                3 * kPreviewW, kPreviewW, kPreviewH, frame, 2 * kW, kW, kH, previewWork().data(),
                                3 * kW);
}

// Sides: the entry point; the kernel it ran before this processor's choice (SSE4.1, or the portable
// one for 2vuy to v210); libyuv; swscale.
enum Side { kEntry, kSse41, kLibyuv, kSwscale, kSides };
const char* kSideName[kSides] = {"zukconv", "before", "libyuv", "swscale"};

// One conversion: how each side converts the frame (nullptr: that side has no such conversion).
struct Conversion {
  const char* name;
  int srcBpp, dstBpp, dstW, dstH;
  void (*run[kSides])(const Bytes& src, Bytes& dst);
  const char* anchor = "libyuv";  // what the libyuv side runs
  // The kernel the entry point ran before it had its AVX2 twin, where that is not the "before" side
  // (timed head to head beside the other two for the ratio it had).
  void (*was)(const Bytes& src, Bytes& dst) = nullptr;
};

const Conversion kConversions[] = {
    {"UYVY->BGRA (601)", 2, 4, kW, kH,
     {[](const Bytes& s, Bytes& d) { rows(ZUKCONV_CbYCrY8_601_To_BGRA8, d, 4 * kW, s, 2 * kW, kW, kH); },
      [](const Bytes& s, Bytes& d) { rows(AMD64_CbYCrY8_601_To_BGRA8, d, 4 * kW, s, 2 * kW, kW, kH); },
      [](const Bytes& s, Bytes& d) { libyuv::UYVYToARGB(s.data(), 2 * kW, d.data(), 4 * kW, kW, kH); },
      [](const Bytes& s, Bytes& d) {
        static const Sws sws(kW, kH, AV_PIX_FMT_UYVY422, kW, kH, AV_PIX_FMT_BGRA);
        sws.run(s, 2 * kW, kH, d, 4 * kW);
      }}},
    {"BGRA->UYVY (601)", 4, 2, kW, kH,
     {[](const Bytes& s, Bytes& d) { rows(ZUKCONV_BGRA8_To_CbYCrY8_601, d, 2 * kW, s, 4 * kW, kW, kH); },
      [](const Bytes& s, Bytes& d) { rows(AMD64_BGRA8_To_CbYCrY8_601, d, 2 * kW, s, 4 * kW, kW, kH); },
      [](const Bytes& s, Bytes& d) { libyuv::ARGBToUYVY(s.data(), 4 * kW, d.data(), 2 * kW, kW, kH); },
      [](const Bytes& s, Bytes& d) {
        static const Sws sws(kW, kH, AV_PIX_FMT_BGRA, kW, kH, AV_PIX_FMT_UYVY422);
        sws.run(s, 4 * kW, kH, d, 2 * kW);
      }}},
    {"BGRA bilinear 1080p->512x288", 4, 4, kPreviewW, kPreviewH,
     {[](const Bytes& s, Bytes& d) { scaleRows(ZUKCONV_Scale_BGRA_to_BGRA_Bilinear, d, s); },
      [](const Bytes& s, Bytes& d) { scaleRows(AMD64_Scale_BGRA_to_BGRA_Bilinear, d, s); },
      [](const Bytes& s, Bytes& d) {
        libyuv::ARGBScale(s.data(), 4 * kW, kW, kH, d.data(), 4 * kPreviewW, kPreviewW, kPreviewH,
                          libyuv::kFilterBilinear);
      },
      [](const Bytes& s, Bytes& d) {
        static const Sws sws(kW, kH, AV_PIX_FMT_BGRA, kPreviewW, kPreviewH, AV_PIX_FMT_BGRA);
        sws.run(s, 4 * kW, kH, d, 4 * kPreviewW);
      }}},
    {"UYVY->v210", 2, 0, kW, kH,
     {[](const Bytes& s, Bytes& d) { rows(ZUKCONV_CbYCrY8_To_v210, d, kV210Row, s, 2 * kW, kW, kH); },
      [](const Bytes& s, Bytes& d) { rows(C_CbYCrY8_To_v210, d, kV210Row, s, 2 * kW, kW, kH); }, nullptr,
      [](const Bytes& s, Bytes& d) {
        static UyvyToV210 side;
        side.run(s, d);
      }}},
    {"v210->UYVY (SDK)", -1, 2, kW, kH,
     {v210To2vuyRows, v210To2vuyRowsBefore, nullptr,
      [](const Bytes& s, Bytes& d) {
        static V210ToUyvy side;
        side.run(s, d);
      }}},
    {"preview UYVY 1080p->512x288", 2, 4, kPreviewW, kPreviewH, {previewRowsRead, previewWhole, nullptr, nullptr}},
    {"BGRA nearest 1080p->512x288", 4, 4, kPreviewW, kPreviewH,
     {[](const Bytes& s, Bytes& d) { nearestRows(ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel, 4, d, s); },
      [](const Bytes& s, Bytes& d) { nearestRows(C_Scale_BGRA_to_BGRA_NearestPixel, 4, d, s); },
      [](const Bytes& s, Bytes& d) {
        libyuv::ARGBScale(s.data(), 4 * kW, kW, kH, d.data(), 4 * kPreviewW, kPreviewW, kPreviewH,
                          libyuv::kFilterNone);
      },
      nullptr}},
    {"BGR nearest 1080p->512x288", 3, 3, kPreviewW, kPreviewH,
     {[](const Bytes& s, Bytes& d) { nearestRows(ZUKCONV_Scale_BGR_to_BGR_NearestPixel, 3, d, s); },
      [](const Bytes& s, Bytes& d) { nearestRows(C_Scale_BGR_to_BGR_NearestPixel, 3, d, s); }, nullptr, nullptr}},
    {"v210->BGRA (709)", -1, 4, kW, kH,
     {[](const Bytes& s, Bytes& d) { rows(ZUKCONV_v210_709_To_BGRA8, d, 4 * kW, s, kV210Row, kW, kH); },
      [](const Bytes& s, Bytes& d) { rows(AMD64_v210_709_To_BGRA8, d, 4 * kW, s, kV210Row, kW, kH); },
      [](const Bytes& s, Bytes& d) {
        static V210ToBgra side(&libyuv::kYuvH709Constants);
        side.run(s, d);
      },
      nullptr},
     "libavcodec v210 decoder + libyuv I210ToARGBMatrixFilter",
     [](const Bytes& s, Bytes& d) { rows(AMD64_v210_709_To_BGRA8, d, 4 * kW, s, kV210Row, kW, kH); }},
    {"v210->BGRA (601)", -1, 4, kW, kH,
     {[](const Bytes& s, Bytes& d) { rows(ZUKCONV_v210_601_To_BGRA8, d, 4 * kW, s, kV210Row, kW, kH); },
      [](const Bytes& s, Bytes& d) { rows(AMD64_v210_601_To_BGRA8, d, 4 * kW, s, kV210Row, kW, kH); },
      [](const Bytes& s, Bytes& d) {
        static V210ToBgra side(&libyuv::kYuvI601Constants);
        side.run(s, d);
      },
      nullptr},
     "libavcodec v210 decoder + libyuv I210ToARGBMatrixFilter",
     [](const Bytes& s, Bytes& d) { rows(AMD64_v210_601_To_BGRA8, d, 4 * kW, s, kV210Row, kW, kH); }},
    {"v210->RGB (709)", -1, 3, kW, kH,
     {[](const Bytes& s, Bytes& d) { rows(ZUKCONV_v210_709_To_RGB8, d, 3 * kW, s, kV210Row, kW, kH); },
      [](const Bytes& s, Bytes& d) { rows(AMD64_v210_709_To_RGB8, d, 3 * kW, s, kV210Row, kW, kH); }, nullptr,
      nullptr}},
    {"v210 pack (SDK)", -2, 0, kW, kH,
     {[](const Bytes& s, Bytes& d) {
        for (int y = 0; y < kH; ++y)
          PackLine_16BitYUVto10BitYUV(reinterpret_cast<const uint16_t*>(s.data() + size_t(kComponentRow) * y),
                                      reinterpret_cast<uint32_t*>(d.data() + size_t(kV210Row) * y), kW);
      },
      [](const Bytes& s, Bytes& d) { packRows(KDR7V210PackForm::kPortable, s, d); },
      [](const Bytes& s, Bytes& d) {
        static V210Pack side;
        side.run(s, d);
      },
      nullptr},
     "libavcodec v210 encoder", [](const Bytes& s, Bytes& d) { packRows(KDR7V210PackForm::kSse41, s, d); }},
    {"preview UYVY->RGB nearest 512x288", 2, 3, kPreviewW, kPreviewH,
     {previewRgbPicked, previewRgbWhole, nullptr, nullptr}},
    {"preview field UYVY->RGB 256x144", 2, 3, kTileW, kTileH,
     {[](const Bytes& s, Bytes& d) { previewField(s.data(), d.data()); }, previewFieldWhole, nullptr, nullptr}},
};

// Destination bytes of a conversion (v210 rows are counted in their own unit).
size_t dstBytes(const Conversion& c) {
  return c.dstBpp ? size_t(c.dstBpp) * c.dstW * c.dstH : size_t(kV210Row) * c.dstH;
}

// Sources: camera-like 8-bit pictures, (srcBpp -1) v210 rows of such a picture, or (-2) rows of random
// 10-bit samples in 16-bit components.
Bytes sourceOf(const Conversion& c) {
  if (c.srcBpp > 0) return picture(kW, kH, c.srcBpp, 7);
  if (c.srcBpp == -2) {
    Bytes v(size_t(kComponentRow) * kH);
    std::mt19937 rng(9);
    for (size_t i = 0; i + 2 <= v.size(); i += 2) {
      const uint16_t sample = uint16_t(64 + rng() % 877);
      std::memcpy(&v[i], &sample, 2);
    }
    return v;
  }
  // The camera-like 2vuy picture widened to 10 bits, with random low bits.
  const Bytes uyvy = picture(kW, kH, 2, 8);
  Bytes v(size_t(kV210Row) * kH);
  for (int y = 0; y < kH; ++y) C_CbYCrY8_To_v210(v.data() + size_t(kV210Row) * y, uyvy.data() + size_t(2) * kW * y, kW);
  std::mt19937 rng(8);
  for (size_t i = 0; i + 4 <= v.size(); i += 4) {
    uint32_t w;
    std::memcpy(&w, &v[i], 4);
    w |= rng() & 0x00300C03u;
    std::memcpy(&v[i], &w, 4);
  }
  return v;
}

std::map<std::string, double> g_best;  // least CPU seconds per frame, by benchmark name
std::vector<std::string> g_wasLines;    // the earlier kernels' ratios, printed after the table

// Cold sources for the RGB previews: a rotating set of 2vuy frames, together several times the size
// of the last-level cache, each rewritten with streaming stores after its picture (as a capture card
// writes the next frame into memory behind the caches). A picture then reads its source from memory,
// as the service's previews do.
size_t lastLevelCacheBytes() {
  size_t kib = 0;
  if (FILE* f = std::fopen("/sys/devices/system/cpu/cpu0/cache/index3/size", "r")) {
    if (std::fscanf(f, "%zu", &kib) != 1) kib = 0;
    std::fclose(f);
  }
  if (kib) return kib * 1024;
  const long v = sysconf(_SC_LEVEL3_CACHE_SIZE);
  return v > 0 ? size_t(v) : size_t(64) << 20;
}
class ColdFrames {
 public:
  ColdFrames() : picture_(picture(kW, kH, 2, 7)) {
    const size_t wanted = std::clamp(3 * lastLevelCacheBytes(), size_t(96) << 20, size_t(512) << 20);
    count_ = std::max<size_t>(4, wanted / picture_.size() + 1);
    frames_ = static_cast<uint8_t*>(std::aligned_alloc(64, count_ * picture_.size()));
    for (size_t i = 0; i < count_; ++i) rewrite(i);
  }
  ~ColdFrames() { std::free(frames_); }
  ColdFrames(const ColdFrames&) = delete;
  ColdFrames& operator=(const ColdFrames&) = delete;
  size_t count() const { return count_; }
  size_t bytes() const { return count_ * picture_.size(); }
  const uint8_t* frame(size_t i) const { return frames_ + i * picture_.size(); }
  // Frame i written anew past the caches (streaming stores leave no copy of the line in them).
  void rewrite(size_t i) {
    uint8_t* d = frames_ + i * picture_.size();
    for (size_t k = 0; k < picture_.size(); k += 16)
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + k),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture_.data() + k)));
    _mm_sfence();
  }

 private:
  Bytes picture_;
  size_t count_ = 0;
  uint8_t* frames_ = nullptr;
};
ColdFrames& coldFrames() {
  static ColdFrames frames;
  return frames;
}

// One RGB preview picture a step, from the frames in turn; the rewrite is not timed.
struct ColdPreview {
  const char* name;
  void (*run)(const uint8_t* frame, uint8_t* dst);
  int dstW, dstH;
};
const ColdPreview kColdPreviews[] = {
    {"cold preview field UYVY->RGB 256x144", previewField, kTileW, kTileH},
    {"cold preview UYVY->RGB nearest 512x288", previewFrame, kPreviewW, kPreviewH},
};
void coldPreview(benchmark::State& st, const ColdPreview* p) {
  ColdFrames& frames = coldFrames();
  Bytes dst(size_t(3) * p->dstW * p->dstH);
  size_t i = 0;
  for (auto _ : st) {
    p->run(frames.frame(i), dst.data());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
    st.PauseTiming();
    frames.rewrite(i);
    i = (i + 1) % frames.count();
    st.ResumeTiming();
  }
}

void convert(benchmark::State& st, const Conversion* c, int side) {
  const Bytes src = sourceOf(*c);
  Bytes dst(dstBytes(*c));
  for (auto _ : st) {
    c->run[side](src, dst);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}

class BestReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0 && r.run_type == Run::RT_Iteration) {
        const double t = r.cpu_accumulated_time / double(r.iterations);
        auto it = g_best.find(r.run_name.function_name);
        if (it == g_best.end() || t < it->second) g_best[r.run_name.function_name] = t;
      }
    ConsoleReporter::ReportRuns(runs);
  }
};

// The entry point and its anchor (libyuv, or libavcodec for the v210 codecs) head to head: one frame of
// each in turn, many rounds, the median CPU time of each side. Both sides then ran beside the same other
// load, so their ratio holds on a busy machine where one side measured after the other may not.
double threadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
struct HeadToHead {
  double entry, anchor, was;  // median seconds per frame (was: 0 without such a side)
};
double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}
HeadToHead headToHead(const Conversion& c, int rounds) {
  const Bytes src = sourceOf(c);
  Bytes dst(dstBytes(c));
  std::vector<double> times[3];
  void (*const sides[3])(const Bytes&, Bytes&) = {c.run[kEntry], c.run[kLibyuv], c.was};
  for (int r = 0; r < rounds; ++r)
    for (int side = 0; side < 3; ++side) {
      if (!sides[side]) continue;
      const double t0 = threadSeconds();
      sides[side](src, dst);
      benchmark::DoNotOptimize(dst.data());
      times[side].push_back(threadSeconds() - t0);
    }
  return {median(times[0]), median(times[1]), c.was ? median(times[2]) : 0.0};
}

// The output checks: entry against SSE4.1 byte for byte, and the largest difference from libyuv.
struct Check {
  bool identical;
  int maxDiffLibyuv;
};
Check check(const Conversion& c) {
  const Bytes src = sourceOf(c);
  const size_t n = dstBytes(c);
  Bytes out[kSides];
  g_keepOutput = true;
  for (int s = 0; s < kSides; ++s) {
    out[s].assign(n, 0);
    if (c.run[s]) c.run[s](src, out[s]);
  }
  g_keepOutput = false;
  int diff = -1;  // no libyuv side
  if (c.run[kLibyuv]) {
    diff = 0;
    for (size_t i = 0; i < n; ++i) diff = std::max(diff, std::abs(int(out[kEntry][i]) - int(out[kLibyuv][i])));
  }
  return {out[kEntry] == out[kSse41], diff};
}

}  // namespace

int main(int argc, char** argv) {
  ZUKCONV_Initialize(false);
  for (const Conversion& c : kConversions)
    for (int s = 0; s < kSides; ++s)
      if (c.run[s])
        benchmark::RegisterBenchmark((std::string(c.name) + "/" + kSideName[s]).c_str(), convert, &c, s)
          ->Unit(benchmark::kMillisecond)
          ->Repetitions(5)
          ->ReportAggregatesOnly(false);
  for (const ColdPreview& p : kColdPreviews)
    benchmark::RegisterBenchmark(p.name, coldPreview, &p)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(500)
        ->Repetitions(5)
        ->ReportAggregatesOnly(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const zukconv::Simd level = zukconv::cpuSimd();
  std::printf("\nOne thread, 1920x1080 source; kernels of the entry points: %s\n",
              level == zukconv::Simd::kAvx512 ? "AVX-512 for 8-bit 4:2:2 to and from 4-byte RGB and the bilinear"
                                                " scaler, AVX2 for the others"
              : level == zukconv::Simd::kAvx2 ? "AVX2"
                                              : "SSE4.1 and portable (no AVX2 on this processor)");
  std::printf("%-34s %10s %10s %10s %10s %11s %6s %6s %11s %9s %11s\n", "conversion", "zukconv ms", "before ms",
              "anchor ms", "swscale ms", "zuk/anchor", "goal", "met", "zuk/swscale", "==before", "anchor diff");
  bool allMet = true;
  for (const Conversion& c : kConversions) {
    double t[kSides];
    for (int s = 0; s < kSides; ++s) {
      const auto it = g_best.find(std::string(c.name) + "/" + kSideName[s]);
      t[s] = it == g_best.end() ? 0 : it->second;
    }
    if (t[kEntry] <= 0) continue;
    const Check k = check(c);
    char ratio[16] = "n/a", sws[16] = "n/a", diff[16] = "n/a", goal[8] = "", met[8] = "";
    if (k.maxDiffLibyuv >= 0) std::snprintf(diff, sizeof diff, "%d", k.maxDiffLibyuv);
    if (c.run[kLibyuv]) {
      const HeadToHead h = headToHead(c, 400);
      const double r = h.entry / h.anchor;
      std::snprintf(ratio, sizeof ratio, "%.2fx", r);
      std::snprintf(goal, sizeof goal, "%.2f", kGoal);
      std::snprintf(met, sizeof met, "%s", r <= kGoal ? "yes" : "NO");
      allMet = allMet && r <= kGoal;
      if (c.was) {
        char line[160];
        std::snprintf(line, sizeof line, "%s: the kernel it ran before its AVX2 twin took %.2fx the anchor in the same rounds",
                      c.name, h.was / h.anchor);
        g_wasLines.push_back(line);
      }
    }
    allMet = allMet && k.identical;
    if (t[kSwscale] > 0) std::snprintf(sws, sizeof sws, "%.2fx", t[kEntry] / t[kSwscale]);
    std::printf("%-34s %10.3f %10.3f %10.3f %10.3f %11s %6s %6s %11s %9s %11s\n", c.name, t[kEntry] * 1e3,
                t[kSse41] * 1e3, t[kLibyuv] * 1e3, t[kSwscale] * 1e3, ratio, goal, met, sws,
                k.identical ? "yes" : "NO", diff);
  }
  std::printf("anchors: libyuv, but");
  for (const Conversion& c : kConversions)
    if (c.run[kLibyuv] && std::strcmp(c.anchor, "libyuv") != 0) std::printf("\n  %s: %s", c.name, c.anchor);
  std::printf("\nall goals met and all bytes as before: %s\n", allMet ? "yes" : "NO");
  for (const std::string& line : g_wasLines) std::printf("%s\n", line.c_str());
  bool cold = false;
  for (const ColdPreview& p : kColdPreviews)
    if (const auto it = g_best.find(p.name); it != g_best.end()) {
      if (!cold)
        std::printf("\nRGB previews from cold sources (%zu frames, %zu MiB, rewritten with streaming stores between"
                    " pictures):\n",
                    coldFrames().count(), coldFrames().bytes() >> 20);
      cold = true;
      std::printf("%-40s %10.1f us per picture\n", p.name, it->second * 1e6);
    }
  std::printf("(zuk/anchor at most %.2fx is the goal; below 1 the anchor is slower; it is measured head to head,\n"
              " a frame of each in turn over 400 rounds, the median CPU time of each. \"before\": the kernel the\n"
              " entry point ran before this processor's choice (the portable kernel for the nearest-pixel scalers\n"
              " and the v210 packer), or for the preview the whole-frame convert-then-scale; ==before\n"
              " must say yes. libyuv has no v210 codec; the v210 anchors and swscale sides include libavcodec's v210\n"
              " encoder or decoder. 0 ms: no such side.)\n",
              kGoal);
  return 0;
}
