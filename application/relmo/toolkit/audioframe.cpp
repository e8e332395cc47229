/*
 * Describes a block of audio samples that lies either in the frame's own buffer or in memory of
 * the caller. The external pointer decides between the two: while it is set, buffer() returns it
 * and the own buffer is unused. The caller's memory is neither freed nor resized here, so it must
 * outlive the frame's use of it.
 */
#include "audioframe.h"

namespace zuk {

AudioFrame::AudioFrame(SampleFormat format, int sampleRate, int channels, int samples, unsigned char* data)
    : format_(format), sampleRate_(sampleRate), channels_(channels), samples_(samples), external_(data) {
  if (!data) setData(nullptr, format, sampleRate, channels, samples);
}

AudioFrame::~AudioFrame() = default;

int AudioFrame::sizeInBytesForSample(SampleFormat format) {
  switch (format) {
    case S16: return 2;
    case S32: return 4;
    case Float: return 4;
  }
  return 0;
}

// Multiplied in 64 bits so a large frame cannot overflow into a short buffer.
unsigned long AudioFrame::dataSize() const {
  // 2 channels x 1024 samples x 4 bytes of Float give 8192.
  const long long n = static_cast<long long>(channels_) * samples_ * sizeInBytesOfSample();
  return n > 0 ? static_cast<unsigned long>(n) : 0;
}

void AudioFrame::resizeData(SampleFormat format, int sampleRate, int channels, int samples) {
  // A wrapped frame ignores the call, parameters included, since the size of the caller's memory
  // is not its to change.
  if (external_) return;
  format_ = format;
  sampleRate_ = sampleRate;
  channels_ = channels;
  samples_ = samples;
  own_.setSize(dataSize());
}

void AudioFrame::setData(unsigned char* src, SampleFormat format, int sampleRate, int channels, int samples) {
  if (external_) {
    // Only the pointer is exchanged, no samples are copied. A null src ends the wrapping: later
    // calls work on the own buffer.
    external_ = src;
    format_ = format;
    sampleRate_ = sampleRate;
    channels_ = channels;
    samples_ = samples;
    return;
  }
  resizeData(format, sampleRate, channels, samples);
  // Reads dataSize() bytes from src, computed from the new parameters.
  own_.setData(src, dataSize());
}

bool AudioFrame::sameParams(const AudioFrame& other) const {
  return format_ == other.format_ && sampleRate_ == other.sampleRate_ && channels_ == other.channels_ &&
         samples_ == other.samples_;
}

unsigned char* AudioFrame::buffer() { return external_ ? external_ : own_.data(); }
const unsigned char* AudioFrame::buffer() const { return external_ ? external_ : own_.data(); }

}  // namespace zuk
