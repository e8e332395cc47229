#include "engineaudioring.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstring>

float EngineAudioRefGain(int level)
{
    switch (level) {
    case 1:
        return float(std::pow(10.0, -6.0 / 20.0));
    case 2:
        return float(std::pow(10.0, -10.0 / 20.0));
    case 3:
        return 0.1f;
    default:
        return 1.0f;
    }
}

int EngineNdiReferenceLevel(int level, int otherwise)
{
    static const int kDb[4] = {0, 6, 10, 20};
    return level >= 0 && level < 4 ? kDb[level] : otherwise;
}

void ConvertAudioFloatToInt(const float* in, int32_t* out, int count, float gain)
{
    if (!in || !out)
        return;
    const double g = double(gain) * 2147483648.0;
    for (int i = 0; i < count; ++i) {
        const double v = double(in[i]) * g;
        if (v >= 2147483647.0)
            out[i] = INT32_MAX;
        else if (v <= -2147483648.0)
            out[i] = INT32_MIN;
        else
            out[i] = int32_t(std::nearbyint(v));
    }
}

// ------------------------------------------------------------------- the ring

EngineAudioRing::EngineAudioRing() : mRing(new int32_t[size_t(kFrames) * kMaxChannels])
{
    reset();
}

EngineAudioRing::~EngineAudioRing() = default;

void EngineAudioRing::reset()
{
    std::memset(mRing.get(), 0, size_t(kFrames) * kMaxChannels * sizeof(int32_t));
    mWrite.store(0, std::memory_order_release);
    mRead.store(-1, std::memory_order_release);
    for (Entry& e : mTable) {
        e.timestamp.store(0, std::memory_order_relaxed);
        e.position.store(0, std::memory_order_relaxed);
    }
    mSamplesWritten = 0;
    mBlocksWritten = 0;
    mSamplesRead = 0;
    mFramesRead = 0;
}

void EngineAudioRing::setChannels(int channels)
{
    mChannels = std::clamp(channels, 1, kMaxChannels);
    reset();
}

bool EngineAudioRing::write(const int32_t* samples, int frames, int channels, int sampleRate, int64_t timestamp)
{
    if (sampleRate != kSampleRate || !samples || frames < 0 || channels <= 0)
        return false;
    if (frames == 0)
        return true;
    const int32_t start = mWrite.load(std::memory_order_relaxed) % kFrames;
    // The table entry is complete before its timestamp marks it used.
    Entry& entry = mTable[mBlocksWritten.load(std::memory_order_relaxed) % kTableSize];
    entry.timestamp.store(0, std::memory_order_release);
    entry.position.store(start, std::memory_order_relaxed);
    entry.timestamp.store(timestamp, std::memory_order_release);
    mBlocksWritten.fetch_add(1, std::memory_order_relaxed);

    const int common = std::min(channels, mChannels);
    int pos = start;
    int done = 0;
    while (done < frames) {
        const int run = std::min(frames - done, kFrames - pos);
        int32_t* dst = mRing.get() + size_t(pos) * size_t(mChannels);
        const int32_t* src = samples + size_t(done) * size_t(channels);
        if (channels == mChannels) {
            std::memcpy(dst, src, size_t(run) * size_t(channels) * sizeof(int32_t));
        } else {
            for (int f = 0; f < run; ++f) {
                std::memcpy(dst, src, size_t(common) * sizeof(int32_t));
                std::fill(dst + common, dst + mChannels, 0);
                dst += mChannels;
                src += channels;
            }
        }
        done += run;
        pos += run;
        if (pos == kFrames && done < frames)
            pos = 0;
    }
    // A block that ends exactly at the end leaves the position at kFrames;
    // the next block starts at 0.
    mWrite.store(pos, std::memory_order_release);
    mSamplesWritten.fetch_add(frames, std::memory_order_relaxed);
    return true;
}

bool EngineAudioRing::read(int32_t* out, int frames)
{
    if (!out || frames < 0 || frames > kFrames)
        return false;
    int64_t r = mRead.load(std::memory_order_acquire);
    if (r < 0) {
        // Nothing aligned yet: start at the oldest block the table knows.
        const int64_t blocks = mBlocksWritten.load(std::memory_order_acquire);
        r = blocks == 0 ? 0 : mTable[blocks > kTableSize ? blocks % kTableSize : 0].position.load();
    }
    r %= kFrames;
    int done = 0;
    while (done < frames) {
        const int run = std::min<int>(frames - done, kFrames - int(r));
        int32_t* src = mRing.get() + size_t(r) * size_t(mChannels);
        const size_t bytes = size_t(run) * size_t(mChannels) * sizeof(int32_t);
        std::memcpy(out + size_t(done) * size_t(mChannels), src, bytes);
        std::memset(src, 0, bytes);
        done += run;
        r += run;
        if (r == kFrames)
            r = 0;
    }
    mRead.store(r, std::memory_order_release);
    mSamplesRead.fetch_add(frames, std::memory_order_relaxed);
    mFramesRead.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void EngineAudioRing::countSilentFrame(int frames)
{
    mSamplesRead.fetch_add(frames, std::memory_order_relaxed);
    mFramesRead.fetch_add(1, std::memory_order_relaxed);
}

bool EngineAudioRing::findAVSyncReadSample(int64_t t)
{
    // The table is cyclic: look through it from its oldest entry on.
    const int64_t blocks = mBlocksWritten.load(std::memory_order_acquire);
    const int first = blocks > kTableSize ? int(blocks % kTableSize) : 0;
    for (int k = 0; k < kTableSize; ++k) {
        const int i = (first + k) % kTableSize;
        const int64_t ts = mTable[i].timestamp.load(std::memory_order_acquire);
        if (ts == 0 || ts <= t)
            continue;
        if (k == 0) {
            // The audio starts after the picture: play from its first sample.
            mRead.store(mTable[i].position.load(std::memory_order_relaxed), std::memory_order_release);
            return true;
        }
        const int prev = (i + kTableSize - 1) % kTableSize;
        const int64_t s = mTable[prev].timestamp.load(std::memory_order_acquire);
        const int64_t p = mTable[prev].position.load(std::memory_order_relaxed);
        const int64_t e = int64_t(double(t - s) / 208.33333);
        int64_t r = (p + e) % kFrames;
        if (r < 0)
            r += kFrames;
        mRead.store(r, std::memory_order_release);
        return true;
    }
    mRead.store(0, std::memory_order_release);
    return false;
}

int EngineAudioRing::samplesInRing() const
{
    const int64_t r = mRead.load(std::memory_order_acquire);
    if (r < 0)
        return 0;
    const int64_t w = mWrite.load(std::memory_order_acquire) % kFrames;
    return int(r <= w ? w - r : w - r + kFrames);
}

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
    reset();
}

void EngineAudioResampler::reset()
{
    if (mState)
        src_delete(mState);
    mState = nullptr;
    mStateChannels = 0;
}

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

template <typename Fetch>
int EngineAudioResampler::process(Fetch fetch, int frames, int channels, int sampleRate, int64_t timestamp,
                                  float gain, bool mute, EngineAudioRing& ring)
{
    if (frames <= 0 || channels <= 0 || sampleRate <= 0)
        return 0;
    const int used = std::min(channels, int(EngineAudioRing::kMaxChannels));
    const double ratio = double(EngineAudioRing::kSampleRate) / double(sampleRate);
    const bool bypass = sampleRate == EngineAudioRing::kSampleRate;
    if (!bypass && (ratio > 256.0 || ratio < 1.0 / 256.0))
        return -1;
    if (!bypass && !ensure(used))
        return -1;
    // Input pieces small enough that a call's output fits its buffer.
    const int chunk = bypass ? std::min(kChunkFrames, kOutFrames)
                             : std::max(1, std::min(kChunkFrames, int((kOutFrames - 16) / ratio)));
    int written = 0;
    for (int done = 0; done < frames;) {
        const int n = std::min(chunk, frames - done);
        fetch(mIn.get(), done, n, used);
        const int64_t ts = timestamp + int64_t(double(done) * 10000000.0 / double(sampleRate));
        int produced = n;
        const float* result = mIn.get();
        if (!bypass) {
            SRC_DATA d{};
            d.data_in = mIn.get();
            d.input_frames = n;
            d.data_out = mOut.get();
            d.output_frames = kOutFrames;
            d.end_of_input = 0;
            d.src_ratio = ratio;
            mError = src_process(mState, &d);
            if (mError != 0)
                return -1;
            produced = int(d.output_frames_gen);
            result = mOut.get();
            // Output room is sized for the whole piece, so all input is used.
        }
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
    auto fetch = [&](float* dst, int first, int n, int used) {
        const float* src = interleaved + size_t(first) * size_t(channels);
        for (int f = 0; f < n; ++f) {
            std::memcpy(dst + size_t(f) * size_t(used), src + size_t(f) * size_t(channels),
                        size_t(used) * sizeof(float));
        }
    };
    return process(fetch, frames, channels, sampleRate, timestamp, gain, mute, ring);
}
