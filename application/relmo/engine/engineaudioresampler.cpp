// The libsamplerate front of the NDI-to-SDI audio ring, in a unit of its own
// so that only code that converts rates links libsamplerate.
#include "engineaudioring.h"

#include <samplerate.h>

#include <algorithm>
#include <cstring>

// ------------------------------------------------------------- the converter

EngineAudioResampler::EngineAudioResampler(int converterType)
    : mType(converterType),
      mIn(new float[size_t(kChunkFrames) * EngineAudioRing::kMaxChannels]),
      mOut(new float[size_t(kOutFrames) * EngineAudioRing::kMaxChannels]),
      mInt(new int32_t[size_t(kOutFrames) * EngineAudioRing::kMaxChannels])
{
}

EngineAudioResampler::~EngineAudioResampler()
{
    // The libsamplerate state is a raw pointer, so it is freed here, while the three buffers free
    // themselves.
    reset();
}

void EngineAudioResampler::reset()
{
    // Clearing the channel count with the pointer makes the next ensure() build a new state.
    if (mState)
        src_delete(mState);
    mState = nullptr;
    mStateChannels = 0;
}

// A state is bound to the channel count given to src_new and carries filter history, so it is kept
// from block to block while the count stays the same. A new count drops that history. On failure
// mError holds the library's code and no state remains.
bool EngineAudioResampler::ensure(int channels)
{
    if (mState && mStateChannels == channels)
        return true;
    reset();
    mError = 0;
    mState = src_new(mType, channels, &mError);
    mStateChannels = mState ? channels : 0;
    return mState != nullptr;
}

// Cuts the block into pieces, has fetch interleave each one into mIn, converts it and writes it to
// the ring. Returns the frames produced, 0 for an empty request or -1 on failure; pieces written
// before a failure stay in the ring.
template <typename Fetch>
int EngineAudioResampler::process(Fetch fetch, int frames, int channels, int sampleRate, int64_t timestamp,
                                  float gain, bool mute, EngineAudioRing& ring)
{
    if (frames <= 0 || channels <= 0 || sampleRate <= 0)
        return 0;
    const int used = std::min(channels, int(EngineAudioRing::kMaxChannels));
    const double ratio = double(EngineAudioRing::kSampleRate) / double(sampleRate);
    const bool bypass = sampleRate == EngineAudioRing::kSampleRate;
    // libsamplerate accepts ratios from 1/256 to 256. At equal rates no converter is needed, so
    // neither this check nor ensure() applies.
    if (!bypass && (ratio > 256.0 || ratio < 1.0 / 256.0))
        return -1;
    if (!bypass && !ensure(used))
        return -1;
    mLastRatio = ratio;
    // Input pieces small enough that a call's output fits its buffer.
    const int chunk = bypass ? std::min(kChunkFrames, kOutFrames)
                             : std::max(1, std::min(kChunkFrames, int((kOutFrames - 16) / ratio)));
    int written = 0;
    for (int done = 0; done < frames;) {
        const int n = std::min(chunk, frames - done);
        fetch(mIn.get(), done, n, used);
        // Each piece gets its own time in 100 ns ticks, counted from the block's start so that
        // rounding does not add up: 441 frames into a 44100 Hz block adds 100000.
        const int64_t ts = timestamp + int64_t(double(done) * 10000000.0 / double(sampleRate));
        int produced = n;
        const float* result = mIn.get();
        if (!bypass) {
            SRC_DATA d{};
            d.data_in = mIn.get();
            d.input_frames = n;
            d.data_out = mOut.get();
            d.output_frames = kOutFrames;
            // More input follows in later calls, so the converter keeps its tail and a piece may
            // yield fewer frames than n * ratio, even none.
            d.end_of_input = 0;
            d.src_ratio = ratio;
            mError = src_process(mState, &d);
            if (mError != 0)
                return -1;
            produced = int(d.output_frames_gen);
            result = mOut.get();
            mLastInput = long(d.input_frames);
            mLastOutput = long(d.output_frames_gen);
            // Output room is sized for the whole piece, so all input is used.
        }
        // Muted audio still passes through the converter and fills the ring with zeros, so
        // positions and timestamps advance as usual.
        if (mute)
            std::memset(mInt.get(), 0, size_t(produced) * size_t(used) * sizeof(int32_t));
        else
            ConvertAudioFloatToInt(result, mInt.get(), produced * used, gain);
        if (produced > 0)
            ring.write(mInt.get(), produced, used, EngineAudioRing::kSampleRate, ts);
        written += produced;
        done += n;
    }
    return written;
}

int EngineAudioResampler::processPlanar(const float* planar, int channelStrideBytes, int frames, int channels,
                                        int sampleRate, int64_t timestamp, float gain, bool mute,
                                        EngineAudioRing& ring)
{
    if (!planar)
        return 0;
    // The stride arrives in bytes but is used in floats: 4096 bytes are 1024 samples. Zero or less
    // means the channels are packed back to back.
    const size_t stride = channelStrideBytes > 0 ? size_t(channelStrideBytes) / sizeof(float) : size_t(frames);
    auto fetch = [&](float* dst, int first, int n, int used) {
        for (int c = 0; c < used; ++c) {
            const float* src = planar + size_t(c) * stride + size_t(first);
            for (int f = 0; f < n; ++f)
                dst[size_t(f) * size_t(used) + size_t(c)] = src[f];
        }
    };
    return process(fetch, frames, channels, sampleRate, timestamp, gain, mute, ring);
}

int EngineAudioResampler::processInterleaved(const float* interleaved, int frames, int channels, int sampleRate,
                                             int64_t timestamp, float gain, bool mute, EngineAudioRing& ring)
{
    if (!interleaved)
        return 0;
    // The source advances by all its channels and the destination by those used, which drops
    // channels beyond the ring's maximum.
    auto fetch = [&](float* dst, int first, int n, int used) {
        const float* src = interleaved + size_t(first) * size_t(channels);
        for (int f = 0; f < n; ++f) {
            std::memcpy(dst + size_t(f) * size_t(used), src + size_t(f) * size_t(channels),
                        size_t(used) * sizeof(float));
        }
    };
    return process(fetch, frames, channels, sampleRate, timestamp, gain, mute, ring);
}
