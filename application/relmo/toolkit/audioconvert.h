// zuk::AudioConvert: converts the interleaved samples of one zuk::AudioFrame into another (sample rate,
// sample format, channel count) with libswresample through the converter's own FFmpeg binding. The
// resampling context is made on first use and configured again only when the frames' parameters change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audioframe.h"
#include "ffmpeg.h"

namespace zuk {

class AudioConvert {
 public:
  // Kept for the caller; no resampler option depends on it.
  enum ResampleQuality : int32_t { Fast = 0, Normal = 1, Best = 2 };

  explicit AudioConvert(ResampleQuality quality);
  // As above, with the FFmpeg binding's extra directories and system-directory search given (tests).
  AudioConvert(ResampleQuality quality, const std::vector<std::string>& ffmpegDirectories, bool ffmpegSystemDirectories);
  AudioConvert(const AudioConvert&) = delete;
  AudioConvert& operator=(const AudioConvert&) = delete;
  virtual ~AudioConvert();

  // Converts in into out's memory (out is not resized; its sample count is the room offered). Returns
  // the bytes written to out, or -1. flush: no input, drain what the resampler holds.
  int convert(const AudioFrame& in, AudioFrame& out, bool flush);

  // Channel mask of a channel count: mono, stereo, surround, quad, 5.0, hexagonal, 7.0, octagonal for
  // 1-8, hexadecagonal for 16, the first n channels of hexadecagonal for 9-15, stereo otherwise.
  static uint64_t channelsToLayout(int channels);
  // How many times the context has been configured (tests and diagnostics).
  int configureCount() const { return configured_; }
  bool ffmpegAvailable() const { return ffmpeg_ && ffmpeg_->libsLoaded(); }

 private:
  void configure(int64_t inLayout, int64_t outLayout, int inRate, int outRate, AVSampleFormat inFmt,
                 AVSampleFormat outFmt);

  ResampleQuality quality_;
  FFMPEG* ffmpeg_ = nullptr;
  SwrContext* context_ = nullptr;
  int configured_ = 0;
};

AVSampleFormat ffmpegAVSampleFormatFromSampleFormat(AudioFrame::SampleFormat format);

}  // namespace zuk
