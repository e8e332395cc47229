#include "engineaudioring.h"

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
    std::lock_guard<std::mutex> hold(mDataMutex);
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
    std::lock_guard<std::mutex> hold(mDataMutex);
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
    std::lock_guard<std::mutex> hold(mDataMutex);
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
