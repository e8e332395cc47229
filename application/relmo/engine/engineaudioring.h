// Audio of the NDI-to-SDI direction: the per-channel ring of 48 kHz sample
// frames between the receive thread (writer) and the card-transfer thread
// (reader), its table that aligns the first frame's picture with the audio,
// the sample-rate converter in front of it, and the reference-level gains
// shared by both directions.
//
// Reference level: a channel's level L (0, 6, 10 or 20 dB) is the headroom of
// the SDI signal over NDI's nominal full scale. NDI float 1.0 sits L dB below
// SDI full scale, so NDI to SDI multiplies by 10^(-L/20), and SDI to NDI sends
// its 32-bit integer audio with the NDI reference level +L, which the NDI
// runtime undoes with the same factor. A signal carried NDI -> SDI -> NDI
// therefore comes back at its own level in both directions.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// Linear gain of reference level 0..3 in the NDI-to-SDI direction
// (1, 10^(-6/20), 10^(-10/20), 0.1 in single precision); 1 for other values.
float EngineAudioRefGain(int level);
// NDI reference level in dB of reference level 0..3 (0, 6, 10, 20) for both
// directions; `otherwise` for other values.
int EngineNdiReferenceLevel(int level, int otherwise = 0);
// v = in x 2^31 x gain, saturated to the 32-bit range, rounded to nearest even.
void ConvertAudioFloatToInt(const float* in, int32_t* out, int count, float gain);
// Whether a frame written to the card takes its audio from the ring. A frame
// repeated because the receive queue ran dry (repeat mark) plays silence and
// leaves the ring alone; every other write, including both writes of a frame
// played twice by the 1000/1001 rule, takes its own samples, so that the ring
// loses as much as the source gives in real time.
inline bool EngineAudioTakesRing(bool repeatMark) { return !repeatMark; }

class EngineAudioRing {
public:
    static constexpr int kFrames = 180000;         // sample frames (3.75 s at 48 kHz)
    static constexpr int kMaxChannels = 16;
    static constexpr int kTableSize = 180;
    static constexpr int kSampleRate = 48000;
    static constexpr double kSampleDuration = 10000000.0 / 48000.0;  // 100 ns units

    EngineAudioRing();
    ~EngineAudioRing();
    EngineAudioRing(const EngineAudioRing&) = delete;
    EngineAudioRing& operator=(const EngineAudioRing&) = delete;

    // Zeroes the ring, write position 0, read position unset, empty table and
    // counters; the channel count stays.
    void reset();
    // Channel count of a sample frame (1..16, clamped); resets the ring.
    void setChannels(int channels);
    int channels() const { return mChannels; }

    // Appends `frames` interleaved sample frames of `channels` 32-bit samples
    // at `sampleRate` whose first sample has NDI time `timestamp` (100 ns).
    // Extra source channels are dropped, missing ones written as 0. False,
    // storing nothing, for a rate other than 48 kHz or a bad argument.
    // Samples the reader has already passed (audio that came too late for
    // its frame) are not stored: they would otherwise play a lap later.
    bool write(const int32_t* samples, int frames, int channels, int sampleRate, int64_t timestamp);
    // Takes the next `frames` sample frames (ring channel count each) into
    // `out` and zeroes them in the ring. Where the writer has not been yet the
    // frame gets silence, and what the writer brings for those samples later
    // is dropped: audio never comes out of order. An unset read position
    // reads from the oldest audio the table knows (position 0 when none).
    // False for a bad argument.
    bool read(int32_t* out, int frames);
    // Moves the read position on by `frames` without playing them (a frame
    // dropped with its audio).
    void skip(int frames);
    // Sets the read position to the sample of NDI time t from the table.
    // False (read position 0) when no block starts after t.
    bool findAVSyncReadSample(int64_t t);

    bool readSet() const { return mRead.load(std::memory_order_acquire) >= 0; }
    // Ring indexes (0 .. kFrames) of the read and write positions.
    int64_t readPosition() const;
    int64_t writePosition() const;
    // Sample frames between the read and the write position (0 while unset).
    int samplesInRing() const;
    // Sample frames the next read finds written (from where an unset read
    // position would start).
    int64_t available();

    // Counters: sample frames and blocks written, sample frames and frames read.
    int64_t samplesWritten() const { return mSamplesWritten.load(std::memory_order_relaxed); }
    int64_t blocksWritten() const { return mBlocksWritten.load(std::memory_order_relaxed); }
    int64_t samplesRead() const { return mSamplesRead.load(std::memory_order_relaxed); }
    int64_t framesRead() const { return mFramesRead.load(std::memory_order_relaxed); }
    // Sample frames that came after the reader had passed them (dropped), and
    // sample frames a read found missing (played as silence).
    int64_t samplesLate() const { return mSamplesLate.load(std::memory_order_relaxed); }
    int64_t samplesMissing() const { return mSamplesMissing.load(std::memory_order_relaxed); }
    // Starts the late and missing counts again (from any thread); positions,
    // table and contents stay.
    void resetLossCounters()
    {
        mSamplesLate.store(0, std::memory_order_relaxed);
        mSamplesMissing.store(0, std::memory_order_relaxed);
    }
    // Counts a frame's samples taken without reading (a silent write).
    void countSilentFrame(int frames);

    int32_t* data() { return mRing.get(); }

private:
    struct Entry {
        std::atomic<int64_t> timestamp{0};
        std::atomic<int64_t> position{0};  // absolute sample frame
    };

    int64_t startLocked() const;
    void takeLocked(int32_t* out, int64_t from, int frames);

    // Positions are absolute sample-frame counts (ring index = position modulo
    // kFrames), so the reader can tell samples not yet written from samples
    // of the previous lap. The writer and the reader each work under this lock.
    mutable std::mutex mDataMutex;
    std::unique_ptr<int32_t[]> mRing;
    int mChannels = 16;
    std::atomic<int64_t> mWrite{0};
    std::atomic<int64_t> mRead{-1};
    int64_t mReadHigh = 0;  // furthest position the reader has passed
    Entry mTable[kTableSize];
    std::atomic<int64_t> mSamplesWritten{0};
    std::atomic<int64_t> mBlocksWritten{0};
    std::atomic<int64_t> mSamplesRead{0};
    std::atomic<int64_t> mFramesRead{0};
    std::atomic<int64_t> mSamplesLate{0};
    std::atomic<int64_t> mSamplesMissing{0};
};

struct SRC_STATE_tag;

// The sample-rate converter in front of a ring. A block is taken in pieces of
// at most kChunkFrames sample frames (whatever size the remote source chose),
// its channel count capped at 16, the converter rebuilt when the count
// changes; 48 kHz blocks pass unchanged, without the converter's filter, so
// that audio at the card's rate stays sample-exact.
//
// The audio of an NDI source runs at its sample rate in real time whatever
// the picture rate, and the card plays 48 kHz in real time while the
// 1000/1001 picture-rate change repeats or drops a frame; so the only ratio
// that keeps the ring's production equal to its consumption is
// 48000 / source rate.
class EngineAudioResampler {
public:
    static constexpr int kChunkFrames = 2000;   // input sample frames per converter call
    static constexpr int kOutFrames = 8000;     // output capacity per converter call

    explicit EngineAudioResampler(int converterType = 2);
    ~EngineAudioResampler();
    EngineAudioResampler(const EngineAudioResampler&) = delete;
    EngineAudioResampler& operator=(const EngineAudioResampler&) = delete;

    // Deletes the converter (a stop); the next block creates a new one.
    void reset();
    bool hasConverter() const { return mState != nullptr; }
    int converterChannels() const { return mStateChannels; }
    int converterType() const { return mType; }
    int lastError() const { return mError; }
    // The last converter call: ratio, input frames offered, output frames made.
    double lastRatio() const { return mLastRatio; }
    long lastInputFrames() const { return mLastInput; }
    long lastOutputFrames() const { return mLastOutput; }

    // Converts one block into the ring: `planar` holds `channels` planes of
    // `frames` floats, `channelStrideBytes` apart (0: frames x 4), at
    // `sampleRate`, first sample at NDI time `timestamp`. Applies `gain`,
    // writes zeros with `mute`. Answers the sample frames written, -1 when the
    // converter cannot be made or fails.
    int processPlanar(const float* planar, int channelStrideBytes, int frames, int channels, int sampleRate,
                      int64_t timestamp, float gain, bool mute, EngineAudioRing& ring);
    // The same for interleaved floats.
    int processInterleaved(const float* interleaved, int frames, int channels, int sampleRate, int64_t timestamp,
                           float gain, bool mute, EngineAudioRing& ring);

private:
    template <typename Fetch>
    int process(Fetch fetch, int frames, int channels, int sampleRate, int64_t timestamp, float gain, bool mute,
                EngineAudioRing& ring);
    bool ensure(int channels);

    int mType = 2;
    SRC_STATE_tag* mState = nullptr;
    int mStateChannels = 0;
    int mError = 0;
    double mLastRatio = 1.0;
    long mLastInput = 0;
    long mLastOutput = 0;
    std::unique_ptr<float[]> mIn;    // kChunkFrames x 16
    std::unique_ptr<float[]> mOut;   // kOutFrames x 16
    std::unique_ptr<int32_t[]> mInt; // kOutFrames x 16
};
