// zuk::AudioFrame: a block of interleaved audio samples in its own buffer or in caller memory.
#pragma once

#include <cstdint>

#include "bytebuffer.h"

namespace zuk {

class AudioFrame {
 public:
  enum SampleFormat : int32_t { S16 = 0, S32 = 1, Float = 2 };

  // data non-null: wrap the caller's memory. Null: own zeroed buffer of dataSize() bytes.
  AudioFrame(SampleFormat format, int sampleRate, int channels, int samples, unsigned char* data);
  AudioFrame(const AudioFrame&) = delete;
  AudioFrame& operator=(const AudioFrame&) = delete;
  virtual ~AudioFrame();

  // 2, 4, 4 for S16, S32, Float; 0 for any other value.
  static int sizeInBytesForSample(SampleFormat format);
  int sizeInBytesOfSample() const { return sizeInBytesForSample(format_); }
  // channels x samples x bytes per sample (0 when negative).
  unsigned long dataSize() const;

  void resizeData(SampleFormat format, int sampleRate, int channels, int samples);
  void setData(unsigned char* src, SampleFormat format, int sampleRate, int channels, int samples);
  bool sameParams(const AudioFrame& other) const;

  unsigned char* buffer();
  const unsigned char* buffer() const;

  SampleFormat sampleFormat() const { return format_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  int samples() const { return samples_; }

 private:
  SampleFormat format_;
  int sampleRate_;
  int channels_;
  int samples_;
  Buffer own_;
  unsigned char* external_;
};

}  // namespace zuk
