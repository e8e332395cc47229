// PCM audio block format: rate, sample size, channels, byte order, float,
// layout and a per-channel enable/pair/map table, with per-video-frame cadence.
#pragma once

#include <cstdint>

enum ZUKAudioBaseType : int32_t {
    ZUKAudioBaseType_None = 0,
    ZUKAudioBaseType_Int16LE = 1,
    ZUKAudioBaseType_Int16BE = 2,
    ZUKAudioBaseType_Int24LE = 3,
    ZUKAudioBaseType_Int24BE = 4,
    ZUKAudioBaseType_Int32LE = 5,
    ZUKAudioBaseType_Int32BE = 6,
    ZUKAudioBaseType_Float32LE = 7,
    ZUKAudioBaseType_Float32BE = 8,
    ZUKAudioBaseType_Count = 9,
};

struct ZUKAudioBaseTypeEntry {
    ZUKAudioBaseType type;
    uint32_t bigEndian;
    uint32_t bytes;
    uint32_t isFloat;
};

extern const ZUKAudioBaseTypeEntry ZUKAudioBaseTypeTable[ZUKAudioBaseType_Count];

class ZUKAudioBase {
public:
    static constexpr uint32_t kMaxChannels = 16;

    // 48 kHz, 2-byte samples, no channels, little-endian integer planar.
    ZUKAudioBase();
    ZUKAudioBase(uint32_t rate, uint32_t size, uint32_t channels, uint32_t bigEndian, uint32_t isFloat,
                 uint32_t interleaved, uint32_t mapped);
    ZUKAudioBase(const ZUKAudioBase&) = default;
    ZUKAudioBase& operator=(const ZUKAudioBase&) = default;
    virtual ~ZUKAudioBase() = default;

    void Reset();
    // Every channel enabled, unpaired and mapped to itself; mapped flag 0.
    void ResetChannels();

    void SetRate(uint32_t rate) { mRate = rate; }
    uint32_t GetRate() const { return mRate; }
    void SetSize(uint32_t size) { mSize = size; }
    uint32_t GetSize() const { return mSize; }
    // Above 16 stores 16.
    void SetChannelCount(uint32_t count) { mChannels = count > kMaxChannels ? kMaxChannels : count; }
    uint32_t GetChannelCount() const { return mChannels; }
    void SetBigEndian(uint32_t v) { mBigEndian = v ? 1 : 0; }
    void SetLittleEndian(uint32_t v) { mBigEndian = v ? 0 : 1; }
    void SetFloat(uint32_t v) { mFloat = v ? 1 : 0; }
    void SetInterleaved(uint32_t v) { mInterleaved = v ? 1 : 0; }
    void SetMapped(uint32_t v) { mMapped = v ? 1 : 0; }
    uint32_t GetBigEndian() const { return mBigEndian; }
    uint32_t GetLittleEndian() const { return mBigEndian ? 0 : 1; }
    uint32_t GetFloat() const { return mFloat; }
    uint32_t GetInterleaved() const { return mInterleaved; }
    uint32_t GetMapped() const { return mMapped; }

    // Channel numbers above 15 are ignored (queries answer 0, map -1).
    void SetChannelEnabled(uint32_t channel, uint32_t enabled);
    void SetChannelPaired(uint32_t channel, uint32_t paired);
    void SetChannelMap(uint32_t channel, int32_t map);
    uint32_t IsChannelEnabled(uint32_t channel) const;
    uint32_t IsChannelPaired(uint32_t channel) const;
    int32_t GetChannelMap(uint32_t channel) const;
    // The 16 channel entries and the mapped flag of another format.
    void CopyMap(const ZUKAudioBase& other);

    // First table row with this size, float and byte order; 0 when none.
    ZUKAudioBaseType GetType() const;
    // Size, byte order and float from the row; other values change nothing.
    void SetType(ZUKAudioBaseType type);

    bool IsSameSampleRate(const ZUKAudioBase& o) const { return mRate == o.mRate; }
    bool IsSameInterleaved(const ZUKAudioBase& o) const { return mInterleaved == o.mInterleaved; }
    bool IsSameMapped(const ZUKAudioBase& o) const { return mMapped == o.mMapped; }
    bool IsSameFloat(const ZUKAudioBase& o) const { return mFloat == o.mFloat; }
    bool IsSameChannelCount(const ZUKAudioBase& o) const { return mChannels == o.mChannels; }

    // Fields equal and the entries of the first channel-count channels equal.
    bool operator==(const ZUKAudioBase& other) const;
    bool operator!=(const ZUKAudioBase& other) const { return !(*this == other); }

    uint32_t GetRequiredBufferSize(uint32_t samples) const;
    uint32_t GetRequiredChannelSize(uint32_t samples) const;
    uint32_t GetBufferSampleCount(uint32_t bytes) const;
    // First sample of video frame `frame` at scale/duration frames per second:
    // each frame's start is rounded on its own, so per-frame counts never drift.
    uint64_t GetFrameSampleNumber(uint32_t frame, uint32_t scale, uint32_t duration) const;
    uint32_t GetFrameSampleCount(uint32_t frame, uint32_t scale, uint32_t duration) const;
    uint64_t GetFrameByteNumber(uint32_t frame, uint32_t scale, uint32_t duration) const;
    uint32_t GetFrameRequiredBufferSize(uint32_t frame, uint32_t scale, uint32_t duration) const;
    uint32_t GetFrameCountFromSamples(long samples, uint32_t scale, uint32_t duration) const;

private:
    struct Channel {
        uint32_t enabled;
        uint32_t paired;
        int32_t map;
    };

    uint32_t mRate;
    uint32_t mSize;
    uint32_t mChannels;
    uint32_t mBigEndian;
    uint32_t mFloat;
    uint32_t mInterleaved;
    uint32_t mMapped;
    Channel mChannel[kMaxChannels];
};
