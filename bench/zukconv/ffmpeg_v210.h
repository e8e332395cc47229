// libavcodec's v210 decoder and encoder (to FFmpeg, v210 is a codec, not a swscale pixel format), one
// thread each, for the benchmarks' swscale sides of v210 conversions.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstdint>
#include <vector>

// v210 frame to 10-bit planar 4:2:2 (yuv422p10le). decode() returns the decoder's frame; unref it after use.
// The frame's bytes are handed over as a reference-counted packet made once per source, so that no decode
// copies them first (a packet without references would be copied whole on every call).
struct V210Decoder {
  AVCodecContext* ctx = nullptr;
  AVPacket* pkt = nullptr;
  AVPacket* source = nullptr;  // the reference-counted copy of the last source
  const uint8_t* sourceData = nullptr;
  size_t sourceSize = 0;
  AVFrame* frame = nullptr;
  V210Decoder(int w, int h) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_V210);
    ctx = avcodec_alloc_context3(codec);
    ctx->width = w;
    ctx->height = h;
    ctx->thread_count = 1;
    avcodec_open2(ctx, codec, nullptr);
    pkt = av_packet_alloc();
    source = av_packet_alloc();
    frame = av_frame_alloc();
  }
  ~V210Decoder() {
    av_frame_free(&frame);
    av_packet_free(&source);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
  }
  AVFrame* decode(const std::vector<uint8_t>& data) {
    if (sourceData != data.data() || sourceSize != data.size()) {
      av_packet_unref(source);
      av_new_packet(source, int(data.size()));
      std::copy(data.begin(), data.end(), source->data);
      sourceData = data.data();
      sourceSize = data.size();
    }
    av_packet_ref(pkt, source);
    avcodec_send_packet(ctx, pkt);
    av_packet_unref(pkt);
    avcodec_receive_frame(ctx, frame);
    return frame;
  }
};

// 10-bit planar 4:2:2 frame (its own `frame`, to be filled by the caller) to v210. encode() returns the
// packet, or nullptr; unref it after use.
struct V210Encoder {
  AVCodecContext* ctx = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* pkt = nullptr;
  V210Encoder(int w, int h) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_V210);
    ctx = avcodec_alloc_context3(codec);
    ctx->width = w;
    ctx->height = h;
    ctx->pix_fmt = AV_PIX_FMT_YUV422P10LE;
    ctx->time_base = AVRational{1, 25};
    ctx->thread_count = 1;
    avcodec_open2(ctx, codec, nullptr);
    frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV422P10LE;
    frame->width = w;
    frame->height = h;
    av_frame_get_buffer(frame, 64);
    pkt = av_packet_alloc();
  }
  ~V210Encoder() {
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
  }
  AVPacket* encode() {
    avcodec_send_frame(ctx, frame);
    return avcodec_receive_packet(ctx, pkt) == 0 ? pkt : nullptr;
  }
};
