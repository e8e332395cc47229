/*
 * Converts interleaved audio between two frames through a resampler context that is kept from call
 * to call. Each convert call translates the frames' formats and channel counts, compares them with
 * the settings read back from the context, and configures it again only on a difference. Keeping
 * the context matters because the resampler can hold samples between calls; a final call with
 * flush drains them. The object owns both the FFmpeg binding and the context made through it.
 */
#include "audioconvert.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace zuk {

// Maps to the packed formats, not the planar ones: convert passes a single plane for all channels
// and depends on this.
AVSampleFormat ffmpegAVSampleFormatFromSampleFormat(AudioFrame::SampleFormat format) {
  switch (format) {
    case AudioFrame::S16: return AV_SAMPLE_FMT_S16;
    case AudioFrame::S32: return AV_SAMPLE_FMT_S32;
    case AudioFrame::Float: return AV_SAMPLE_FMT_FLT;
  }
  // Reached by a number cast to the enum that is none of its values; convert answers it with -1.
  return AV_SAMPLE_FMT_NONE;
}

uint64_t AudioConvert::channelsToLayout(int channels) {
  switch (channels) {
    case 1: return AV_CH_LAYOUT_MONO;
    case 2: return AV_CH_LAYOUT_STEREO;
    case 3: return AV_CH_LAYOUT_SURROUND;
    case 4: return AV_CH_LAYOUT_QUAD;
    case 5: return AV_CH_LAYOUT_5POINT0;
    case 6: return AV_CH_LAYOUT_HEXAGONAL;
    case 7: return AV_CH_LAYOUT_7POINT0;
    case 8: return AV_CH_LAYOUT_OCTAGONAL;
    case 16: return AV_CH_LAYOUT_HEXADECAGONAL;
    default: break;
  }
  if (channels >= 9 && channels <= 15) {
    // The real channel count: the lowest `channels` channels of the 16-channel layout. Described as
    // stereo, the resampler would read the interleaved samples of 9 to 15 channels as pairs and
    // scramble them.
    uint64_t mask = 0;
    int n = 0;
    // Walks from the lowest bit up and stops once enough are set: for 10 channels the mask holds
    // the ten lowest bits of the 16-channel layout.
    for (int bit = 0; bit < 64 && n < channels; ++bit) {
      const uint64_t b = uint64_t(1) << bit;
      if (AV_CH_LAYOUT_HEXADECAGONAL & b) {
        mask |= b;
        ++n;
      }
    }
    return mask;
  }
  return AV_CH_LAYOUT_STEREO;
}

AudioConvert::AudioConvert(ResampleQuality quality) : AudioConvert(quality, {}, true) {}

AudioConvert::AudioConvert(ResampleQuality quality, const std::vector<std::string>& ffmpegDirectories,
                           bool ffmpegSystemDirectories)
    : quality_(quality) {
  ffmpeg_ = new FFMPEG(ffmpegDirectories, ffmpegSystemDirectories);
}

AudioConvert::~AudioConvert() {
  // The context goes first, because swr_free is called through the binding deleted below.
  if (ffmpeg_ && context_) {
    ffmpeg_->swr_free(&context_);
    context_ = nullptr;
  }
  delete ffmpeg_;
}

void AudioConvert::configure(int64_t inLayout, int64_t outLayout, int inRate, int outRate, AVSampleFormat inFmt,
                             AVSampleFormat outFmt) {
  ffmpeg_->av_opt_set_channel_layout(context_, "in_channel_layout", inLayout, 0);
  ffmpeg_->av_opt_set_channel_layout(context_, "out_channel_layout", outLayout, 0);
  ffmpeg_->av_opt_set_int(context_, "in_sample_rate", inRate, 0);
  ffmpeg_->av_opt_set_int(context_, "out_sample_rate", outRate, 0);
  ffmpeg_->av_opt_set_sample_fmt(context_, "in_sample_fmt", inFmt, 0);
  ffmpeg_->av_opt_set_sample_fmt(context_, "out_sample_fmt", outFmt, 0);
  // The options set above take effect only here, so this call must stay after them.
  ffmpeg_->swr_init(context_);
  ++configured_;
}

int AudioConvert::convert(const AudioFrame& in, AudioFrame& out, bool flush) {
  if (in.channels() <= 0 || in.samples() <= 0 || !ffmpeg_) return -1;
  const AVSampleFormat inFmt = ffmpegAVSampleFormatFromSampleFormat(in.sampleFormat());
  const AVSampleFormat outFmt = ffmpegAVSampleFormatFromSampleFormat(out.sampleFormat());
  if (inFmt == AV_SAMPLE_FMT_NONE || outFmt == AV_SAMPLE_FMT_NONE) return -1;
  // An own buffer of size zero has a null pointer, so an output frame that owns no bytes is
  // refused here, even for a flush.
  if (out.channels() <= 0 || out.samples() < 0 || !out.buffer()) return -1;
  const int64_t inLayout = static_cast<int64_t>(channelsToLayout(in.channels()));
  const int64_t outLayout = static_cast<int64_t>(channelsToLayout(out.channels()));

  if (!context_) {
    context_ = ffmpeg_->swr_alloc();
    if (!context_) return -1;
    configure(inLayout, outLayout, in.sampleRate(), out.sampleRate(), inFmt, outFmt);
  } else if (!ffmpeg_->swr_is_initialized(context_)) {
    // A context that exists but did not come up initialised gets another attempt on each call.
    configure(inLayout, outLayout, in.sampleRate(), out.sampleRate(), inFmt, outFmt);
  } else {
    // Start values that match no accepted setting: an option that cannot be read back looks
    // changed and leads to a new configuration.
    int64_t il = -1, ol = -1, ir = -1, orate = -1;
    AVSampleFormat isf = AV_SAMPLE_FMT_NONE, osf = AV_SAMPLE_FMT_NONE;
    if (ffmpeg_->av_opt_get_channel_layout(context_, "in_channel_layout", 0, &il) < 0) il = -1;
    if (ffmpeg_->av_opt_get_channel_layout(context_, "out_channel_layout", 0, &ol) < 0) ol = -1;
    if (ffmpeg_->av_opt_get_int(context_, "in_sample_rate", 0, &ir) < 0) ir = -1;
    if (ffmpeg_->av_opt_get_int(context_, "out_sample_rate", 0, &orate) < 0) orate = -1;
    if (ffmpeg_->av_opt_get_sample_fmt(context_, "in_sample_fmt", 0, &isf) < 0) isf = AV_SAMPLE_FMT_NONE;
    if (ffmpeg_->av_opt_get_sample_fmt(context_, "out_sample_fmt", 0, &osf) < 0) osf = AV_SAMPLE_FMT_NONE;
    if (il != inLayout || ol != outLayout || ir != in.sampleRate() || orate != out.sampleRate() || isf != inFmt ||
        osf != outFmt)
      configure(inLayout, outLayout, in.sampleRate(), out.sampleRate(), inFmt, outFmt);
  }

  uint8_t* outPlanes[1] = {const_cast<uint8_t*>(out.buffer())};
  const uint8_t* inPlanes[1] = {in.buffer()};
  // Null input with a count of 0 asks swr_convert for what it still holds. The room offered is
  // counted in samples per channel, not in bytes.
  const int n = flush ? ffmpeg_->swr_convert(context_, outPlanes, out.samples(), nullptr, 0)
                      : ffmpeg_->swr_convert(context_, outPlanes, out.samples(), inPlanes, in.samples());
  if (n < 0) return -1;
  // n counts samples per channel: 480 samples of stereo S16 give 480 x 2 x 2 = 1920 bytes. 0 is a
  // valid result when the resampler has kept all input for later.
  return n * out.channels() * out.sizeInBytesOfSample();
}

}  // namespace zuk
