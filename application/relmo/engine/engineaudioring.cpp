/*
 * Scales float audio to 32-bit integers and passes it from a writer to a reader through a cyclic
 * buffer of interleaved frames. Read and write positions count frames since the last reset and are
 * reduced modulo kFrames where the buffer is indexed. Each written block also leaves its timestamp
 * and start position in a small cyclic table, which findAVSyncReadSample searches to place the
 * reader at a picture's time. mDataMutex guards the samples and moves of the positions, while the
 * status getters read the atomics without it.
 */
#include "engineaudioring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Levels 1 to 3 attenuate by 6, 10 and 20 dB, or factors of about 0.501, 0.316 and 0.1, matching
// the table in EngineNdiReferenceLevel. Other levels leave the signal unchanged.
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
    // Full scale is 2^31, one more than INT32_MAX, so an input of 1.0 at gain 1 must be clamped
    // before the cast; 0.5 becomes 1073741824. Double holds each 32-bit result exactly.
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
    // The new array is uninitialised; reset() silences it and marks the read position as not yet
    // set.
    reset();
}

EngineAudioRing::~EngineAudioRing() = default;

void EngineAudioRing::reset()
{
    std::lock_guard<std::mutex> hold(mDataMutex);
    std::memset(mRing.get(), 0, size_t(kFrames) * kMaxChannels * sizeof(int32_t));
    mWrite.store(0, std::memory_order_release);
    // -1 means that no read position has been chosen; startLocked() then picks one from the table.
    mRead.store(-1, std::memory_order_release);
    mReadHigh = 0;
    for (Entry& e : mTable) {
        e.timestamp.store(0, std::memory_order_relaxed);
        e.position.store(0, std::memory_order_relaxed);
    }
    mSamplesWritten = 0;
    mBlocksWritten = 0;
    mSamplesRead = 0;
    mFramesRead = 0;
    mSamplesLate = 0;
    mSamplesMissing = 0;
}

// The channel count is the width of a stored frame, so existing content cannot be kept when it
// changes.
void EngineAudioRing::setChannels(int channels)
{
    mChannels = std::clamp(channels, 1, kMaxChannels);
    reset();
}

// Never waits for the reader: once the ring is full, new frames replace the oldest. Blocks at
// another sample rate are refused.
bool EngineAudioRing::write(const int32_t* samples, int frames, int channels, int sampleRate, int64_t timestamp)
{
    if (sampleRate != kSampleRate || !samples || frames < 0 || channels <= 0)
        return false;
    if (frames == 0)
        return true;
    std::lock_guard<std::mutex> hold(mDataMutex);
    const int64_t start = mWrite.load(std::memory_order_relaxed);
    // The table entry is complete before its timestamp marks it used.
    Entry& entry = mTable[mBlocksWritten.load(std::memory_order_relaxed) % kTableSize];
    entry.timestamp.store(0, std::memory_order_release);
    entry.position.store(start, std::memory_order_relaxed);
    entry.timestamp.store(timestamp, std::memory_order_release);
    mBlocksWritten.fetch_add(1, std::memory_order_relaxed);

    // Samples the reader has passed already came too late for their frame.
    const int late = int(std::clamp<int64_t>(mReadHigh - start, 0, frames));
    // With mReadHigh at 1000, a 480-frame block starting at 800 has 200 late frames; the remaining
    // 280 go to position 1000 onwards.
    if (late > 0)
        mSamplesLate.fetch_add(late, std::memory_order_relaxed);
    const int common = std::min(channels, mChannels);
    int64_t pos = start + late;
    int done = late;
    while (done < frames) {
        const int index = int(pos % kFrames);
        const int run = std::min(frames - done, kFrames - index);
        int32_t* dst = mRing.get() + size_t(index) * size_t(mChannels);
        const int32_t* src = samples + size_t(done) * size_t(channels);
        if (channels == mChannels) {
            std::memcpy(dst, src, size_t(run) * size_t(channels) * sizeof(int32_t));
        } else {
            for (int f = 0; f < run; ++f) {
                std::memcpy(dst, src, size_t(common) * sizeof(int32_t));
                // Ring channels the source lacks are zeroed, or they would replay samples from an
                // earlier lap.
                std::fill(dst + common, dst + mChannels, 0);
                dst += mChannels;
                src += channels;
            }
        }
        done += run;
        pos += run;
    }
    // Late frames count too, so the position stays in step with the block's time.
    mWrite.store(start + frames, std::memory_order_release);
    mSamplesWritten.fetch_add(frames, std::memory_order_relaxed);
    return true;
}

// The caller must hold mDataMutex.
int64_t EngineAudioRing::startLocked() const
{
    const int64_t r = mRead.load(std::memory_order_acquire);
    if (r >= 0)
        return r;
    // Nothing aligned yet: start at the oldest block the table knows.
    const int64_t blocks = mBlocksWritten.load(std::memory_order_acquire);
    // Once the table has wrapped, the slot due to be overwritten next is the oldest: in a table of
    // 8, after 10 blocks, slot 2.
    return blocks == 0 ? 0 : mTable[blocks > kTableSize ? blocks % kTableSize : 0].position.load();
}

// Walks the range in runs that end at the buffer's edge or where held and lost samples meet. If
// kFrames were 1000 and the writer at 1500, 200 frames from 400 would give 100 silent ones, then
// 100 copied. A null out discards the samples.
void EngineAudioRing::takeLocked(int32_t* out, int64_t from, int frames)
{
    // Only samples of the current lap that the writer has reached are read;
    // the others are silence.
    const int64_t w = mWrite.load(std::memory_order_relaxed);
    const int64_t oldest = std::max<int64_t>(0, w - kFrames);
    int64_t missing = 0;
    int done = 0;
    while (done < frames) {
        const int64_t a = from + done;
        const int index = int(a % kFrames);
        int run = std::min(frames - done, kFrames - index);
        const bool have = a >= oldest && a < w;
        if (have)
            run = int(std::min<int64_t>(run, w - a));
        else if (a < oldest)
            run = int(std::min<int64_t>(run, oldest - a));
        const size_t bytes = size_t(run) * size_t(mChannels) * sizeof(int32_t);
        int32_t* src = mRing.get() + size_t(index) * size_t(mChannels);
        if (have) {
            if (out)
                std::memcpy(out + size_t(done) * size_t(mChannels), src, bytes);
            // Consumed samples are erased, so a reader moved back over them gets silence instead
            // of a repeat.
            std::memset(src, 0, bytes);
        } else {
            if (out)
                std::memset(out + size_t(done) * size_t(mChannels), 0, bytes);
            missing += run;
        }
        done += run;
    }
    if (out && missing > 0)
        mSamplesMissing.fetch_add(missing, std::memory_order_relaxed);
    const int64_t end = from + frames;
    mRead.store(end, std::memory_order_release);
    // Only rises, even when findAVSyncReadSample moves mRead back, so write() can tell which
    // positions were already consumed.
    mReadHigh = std::max(mReadHigh, end);
}

// Succeeds even when part or all of the output is silence; mSamplesMissing records the shortfall.
// mFramesRead counts calls, not audio frames.
bool EngineAudioRing::read(int32_t* out, int frames)
{
    if (!out || frames < 0 || frames > kFrames)
        return false;
    std::lock_guard<std::mutex> hold(mDataMutex);
    int64_t r = startLocked();
    // A reader more than a lap behind lost what was overwritten: it goes on
    // with the oldest samples the ring still holds.
    const int64_t oldest = mWrite.load(std::memory_order_relaxed) - kFrames;
    if (r < oldest)
        r = oldest;
    takeLocked(out, r, frames);
    mSamplesRead.fetch_add(frames, std::memory_order_relaxed);
    mFramesRead.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// Moves the reader on without output and leaves the read and missing counters alone.
void EngineAudioRing::skip(int frames)
{
    if (frames <= 0 || frames > kFrames)
        return;
    std::lock_guard<std::mutex> hold(mDataMutex);
    takeLocked(nullptr, startLocked(), frames);
}

// Can exceed kFrames when the reader is over a lap behind, unlike samplesInRing().
int64_t EngineAudioRing::available()
{
    std::lock_guard<std::mutex> hold(mDataMutex);
    return std::max<int64_t>(0, mWrite.load(std::memory_order_relaxed) - startLocked());
}

// Updates the statistics alone; the read position stays where it is.
void EngineAudioRing::countSilentFrame(int frames)
{
    mSamplesRead.fetch_add(frames, std::memory_order_relaxed);
    mFramesRead.fetch_add(1, std::memory_order_relaxed);
}

bool EngineAudioRing::findAVSyncReadSample(int64_t t)
{
    std::lock_guard<std::mutex> hold(mDataMutex);
    // The table is cyclic: look through it from its oldest entry on.
    const int64_t blocks = mBlocksWritten.load(std::memory_order_acquire);
    const int first = blocks > kTableSize ? int(blocks % kTableSize) : 0;
    for (int k = 0; k < kTableSize; ++k) {
        const int i = (first + k) % kTableSize;
        const int64_t ts = mTable[i].timestamp.load(std::memory_order_acquire);
        // Zero marks an unused slot. The first block later than t ends the search, as t then falls
        // in or after the block before it.
        if (ts == 0 || ts <= t)
            continue;
        if (k == 0) {
            // The audio starts after the picture: play from its first sample.
            mRead.store(mTable[i].position.load(std::memory_order_relaxed), std::memory_order_release);
            printf("FindAVSyncReadSample audio late (%d %ld %ld)\n", 0, long(ts), long(t));
            return true;
        }
        const int prev = (i + kTableSize - 1) % kTableSize;
        const int64_t s = mTable[prev].timestamp.load(std::memory_order_acquire);
        const int64_t p = mTable[prev].position.load(std::memory_order_relaxed);
        // At 208.33333 ticks of 100 ns per sample, a picture 100000 ticks after the block's start
        // lands 480 samples into it.
        const int64_t e = int64_t(double(t - s) / 208.33333);
        mRead.store(std::max<int64_t>(0, p + e), std::memory_order_release);
        printf("FindAVSyncReadSample (%d %ld %ld %d)\n", prev, long(s), long(t), int(e));
        return true;
    }
    printf("FindAVSyncReadSample not found\n");
    // Without a block later than t the reader is put at 0, which counts as a set position, so
    // startLocked() no longer consults the table.
    mRead.store(0, std::memory_order_release);
    return false;
}

int64_t EngineAudioRing::readPosition() const
{
    const int64_t r = mRead.load(std::memory_order_acquire);
    // The -1 of an unset position is passed through, not wrapped.
    return r < 0 ? r : r % kFrames;
}

int64_t EngineAudioRing::writePosition() const
{
    // A block that ends exactly at the end leaves the position at kFrames;
    // the next block starts at 0.
    const int64_t w = mWrite.load(std::memory_order_acquire);
    return w > 0 && w % kFrames == 0 ? kFrames : w % kFrames;
}

int EngineAudioRing::samplesInRing() const
{
    const int64_t r = mRead.load(std::memory_order_acquire);
    if (r < 0)
        return 0;
    // A reader ahead of the writer gives 0, and one over a lap behind gives kFrames.
    return int(std::clamp<int64_t>(mWrite.load(std::memory_order_acquire) - r, 0, kFrames));
}
