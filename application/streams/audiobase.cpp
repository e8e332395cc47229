/*
 * Describes an audio sample format (rate, bytes per sample, channels, byte order, integer or
 * float) together with a per-channel table of enabled, paired and map values. A type table
 * translates between the format fields and a single type value in both directions. The remaining
 * methods turn sample counts into byte sizes, and numbered frames lasting duration/scale seconds
 * into sample and byte positions. Those frame methods share one rounding helper, so positions,
 * counts and buffer sizes agree with each other.
 */
#include "audiobase.h"

#include <cmath>

// SetType indexes this table by the type's value, so the rows must stay in the order of the enum.
// The columns are type, big-endian flag, bytes per sample and float flag.
const ZUKAudioBaseTypeEntry ZUKAudioBaseTypeTable[ZUKAudioBaseType_Count] = {
    {ZUKAudioBaseType_None, 0, 0, 0},      {ZUKAudioBaseType_Int16LE, 0, 2, 0},  {ZUKAudioBaseType_Int16BE, 1, 2, 0},
    {ZUKAudioBaseType_Int24LE, 0, 3, 0},   {ZUKAudioBaseType_Int24BE, 1, 3, 0},  {ZUKAudioBaseType_Int32LE, 0, 4, 0},
    {ZUKAudioBaseType_Int32BE, 1, 4, 0},   {ZUKAudioBaseType_Float32LE, 0, 4, 1}, {ZUKAudioBaseType_Float32BE, 1, 4, 1},
};

ZUKAudioBase::ZUKAudioBase() { Reset(); }

ZUKAudioBase::ZUKAudioBase(uint32_t rate, uint32_t size, uint32_t channels, uint32_t bigEndian, uint32_t isFloat,
                           uint32_t interleaved, uint32_t mapped)
{
    // ResetChannels also clears mMapped, so it has to run before SetMapped.
    ResetChannels();
    mRate = rate;
    mSize = size;
    SetChannelCount(channels);
    SetBigEndian(bigEndian);
    SetFloat(isFloat);
    SetInterleaved(interleaved);
    SetMapped(mapped);
}

void ZUKAudioBase::Reset()
{
    // With no channels set, buffer sizes come out as 0 until a channel count is given.
    mRate = 48000;
    mSize = 2;
    mChannels = 0;
    mBigEndian = 0;
    mFloat = 0;
    mInterleaved = 0;
    ResetChannels();
}

void ZUKAudioBase::ResetChannels()
{
    // Covers all kMaxChannels entries, not just those in use, so a channel added later starts with
    // its own index as map.
    for (uint32_t i = 0; i < kMaxChannels; ++i)
        mChannel[i] = {1, 0, int32_t(i)};
    mMapped = 0;
}

void ZUKAudioBase::SetChannelEnabled(uint32_t channel, uint32_t enabled)
{
    // A channel number out of range is ignored here and in the two setters below.
    if (channel < kMaxChannels)
        mChannel[channel].enabled = enabled;
}

void ZUKAudioBase::SetChannelPaired(uint32_t channel, uint32_t paired)
{
    if (channel < kMaxChannels)
        mChannel[channel].paired = paired;
}

void ZUKAudioBase::SetChannelMap(uint32_t channel, int32_t map)
{
    if (channel < kMaxChannels)
        mChannel[channel].map = map;
}

uint32_t ZUKAudioBase::IsChannelEnabled(uint32_t channel) const
{
    return channel < kMaxChannels ? mChannel[channel].enabled : 0;
}

uint32_t ZUKAudioBase::IsChannelPaired(uint32_t channel) const
{
    return channel < kMaxChannels ? mChannel[channel].paired : 0;
}

// Out of range gives -1, because 0 is a valid map value.
int32_t ZUKAudioBase::GetChannelMap(uint32_t channel) const { return channel < kMaxChannels ? mChannel[channel].map : -1; }

void ZUKAudioBase::CopyMap(const ZUKAudioBase& other)
{
    for (uint32_t i = 0; i < kMaxChannels; ++i)
        mChannel[i] = other.mChannel[i];
    mMapped = other.mMapped;
}

ZUKAudioBaseType ZUKAudioBase::GetType() const
{
    // All three fields must match a row exactly, so the flags have to be 0 or 1 as in the table; a
    // size without a row, such as 8 bytes, gives None.
    for (const ZUKAudioBaseTypeEntry& row : ZUKAudioBaseTypeTable)
        if (row.bytes == mSize && row.isFloat == mFloat && row.bigEndian == mBigEndian)
            return row.type;
    return ZUKAudioBaseType_None;
}

void ZUKAudioBase::SetType(ZUKAudioBaseType type)
{
    // The range is checked before the table is indexed, and a bad type changes nothing. None is
    // accepted and sets the sample size to 0; rate and channels are kept.
    if (type < 0 || type >= ZUKAudioBaseType_Count)
        return;
    const ZUKAudioBaseTypeEntry& row = ZUKAudioBaseTypeTable[type];
    mSize = row.bytes;
    mBigEndian = row.bigEndian;
    mFloat = row.isFloat;
}

bool ZUKAudioBase::operator==(const ZUKAudioBase& o) const
{
    if (mRate != o.mRate || mSize != o.mSize || mChannels != o.mChannels || mBigEndian != o.mBigEndian ||
        mFloat != o.mFloat || mInterleaved != o.mInterleaved || mMapped != o.mMapped)
        return false;
    // Only channels in use are compared, so leftover settings beyond mChannels do not make two
    // formats differ. mChannels must not exceed kMaxChannels.
    for (uint32_t i = 0; i < mChannels; ++i) {
        const Channel& a = mChannel[i];
        const Channel& b = o.mChannel[i];
        if (a.enabled != b.enabled || a.paired != b.paired || a.map != b.map)
            return false;
    }
    return true;
}

// `samples` counts per channel: 480 samples of 2 bytes in 2 channels take 1920 bytes. The product
// must fit in 32 bits.
uint32_t ZUKAudioBase::GetRequiredBufferSize(uint32_t samples) const { return samples * mSize * mChannels; }

uint32_t ZUKAudioBase::GetRequiredChannelSize(uint32_t samples) const { return samples * mSize; }

uint32_t ZUKAudioBase::GetBufferSampleCount(uint32_t bytes) const
{
    const uint32_t frameBytes = mSize * mChannels;
    // Counts whole sample frames only: 1923 bytes at 4 bytes each give 480. An unset size or
    // channel count gives 0 instead of a division by zero.
    return frameBytes == 0 ? 0 : bytes / frameBytes;
}

namespace {
// Start sample of a frame; the frame number is widened so the frame after the
// last 32-bit frame number is still well defined.
uint64_t StartSample(uint64_t frame, uint32_t scale, uint32_t duration, uint32_t rate)
{
    if (scale == 0)
        return 0;
    // Rounds to the nearest sample. At 48000 Hz with scale 30000 and duration 1001, frames 0 to 5
    // start at 0, 1602, 3203, 4805, 6406 and 8008.
    return uint64_t(std::floor(double(frame) * double(duration) * double(rate) / double(scale) + 0.5));
}
}  // namespace

uint64_t ZUKAudioBase::GetFrameSampleNumber(uint32_t frame, uint32_t scale, uint32_t duration) const
{
    return StartSample(frame, scale, duration, mRate);
}

uint32_t ZUKAudioBase::GetFrameSampleCount(uint32_t frame, uint32_t scale, uint32_t duration) const
{
    if (scale == 0)
        return 0;
    // Taking the difference of two rounded starts makes frames join without gap or overlap: the
    // starts above give 1602, 1601, 1602, 1601 and 1602, exactly 8008 in five frames.
    return uint32_t(StartSample(uint64_t(frame) + 1, scale, duration, mRate) - StartSample(frame, scale, duration, mRate));
}

uint64_t ZUKAudioBase::GetFrameByteNumber(uint32_t frame, uint32_t scale, uint32_t duration) const
{
    if (scale == 0)
        return 0;
    // The sample number is 64-bit, so the whole product is computed in 64 bits.
    return GetFrameSampleNumber(frame, scale, duration) * mChannels * mSize;
}

uint32_t ZUKAudioBase::GetFrameRequiredBufferSize(uint32_t frame, uint32_t scale, uint32_t duration) const
{
    return GetRequiredBufferSize(GetFrameSampleCount(frame, scale, duration));
}

uint32_t ZUKAudioBase::GetFrameCountFromSamples(long samples, uint32_t scale, uint32_t duration) const
{
    if (duration == 0 || mRate == 0)
        return 0;
    // Only complete frames count: 48000 samples at 48000 Hz with 30000/1001 make 29.97, returned
    // as 29.
    const double frames = (double(scale) / double(duration)) * (double(samples) / double(mRate));
    // Safer: a negative, NaN or too large count is clamped, as converting it to a 32-bit value is undefined.
    if (!(frames > 0))
        return 0;
    if (frames >= 4294967295.0)
        return UINT32_MAX;
    return uint32_t(frames);
}
