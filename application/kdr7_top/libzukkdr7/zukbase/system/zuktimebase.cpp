#include "system/zuktimebase.h"

#include "system/zuktime.h"

const ZUKFrameRateEntry ZUKFrameRateTable[ZUK_FrameRate_Size] = {
    {ZUK_FrameRate_None, 0, 0},
    {ZUK_FrameRate_1498, 15000, 1001},
    {ZUK_FrameRate_1500, 15000, 1000},
    {ZUK_FrameRate_1798, 18000, 1001},
    {ZUK_FrameRate_1800, 18000, 1000},
    {ZUK_FrameRate_1898, 19000, 1001},
    {ZUK_FrameRate_1900, 19000, 1000},
    {ZUK_FrameRate_2398, 24000, 1001},
    {ZUK_FrameRate_2400, 24000, 1000},
    {ZUK_FrameRate_2500, 25000, 1000},
    {ZUK_FrameRate_2997, 30000, 1001},
    {ZUK_FrameRate_3000, 30000, 1000},
    {ZUK_FrameRate_4795, 48000, 1001},
    {ZUK_FrameRate_4800, 48000, 1000},
    {ZUK_FrameRate_5000, 50000, 1000},
    {ZUK_FrameRate_5994, 60000, 1001},
    {ZUK_FrameRate_6000, 60000, 1000},
    {ZUK_FrameRate_10000, 100000, 1000},
    {ZUK_FrameRate_11988, 120000, 1001},
    {ZUK_FrameRate_12000, 120000, 1000},
};

namespace {
constexpr int64_t kMicro = 1000000;
constexpr int64_t kNano100 = 10000000;
constexpr int64_t kNano = 1000000000;

// Truncated toward zero, clamped to the 64-bit range (NaN gives 0): safer, as converting
// a NaN or out-of-range double to an integer is undefined.
int64_t TruncateToInt64(double ns)
{
    if (!(ns == ns))
        return 0;
    if (ns >= 9.2233720368547748e18)
        return INT64_MAX;
    if (ns <= -9.2233720368547758e18)
        return INT64_MIN;
    return static_cast<int64_t>(ns);
}

int64_t SecondsToNanos(double seconds)
{
    return TruncateToInt64(seconds * 1e9);
}
}  // namespace

ZUKTimeBase::ZUKTimeBase() { SetToDefault(); }

ZUKTimeBase::ZUKTimeBase(int64_t scale, int64_t duration)
{
    SetToDefault();
    SetFrameRate(scale, duration);
}

ZUKTimeBase::ZUKTimeBase(int64_t scale, int64_t duration, int64_t audioRate)
{
    SetToDefault();
    SetFrameRate(scale, duration);
    mAudioRate = audioRate;
}

ZUKTimeBase::ZUKTimeBase(ZUK_FrameRate frameRate)
{
    SetToDefault();
    SetZUKFrameRate(frameRate);
}

bool ZUKTimeBase::operator==(const ZUKTimeBase& other) const
{
    return mFrameTimeScale == other.mFrameTimeScale && mFrameDuration == other.mFrameDuration &&
           mAudioRate == other.mAudioRate && mTickRate == other.mTickRate;
}

void ZUKTimeBase::SetToDefault()
{
    mFrameTimeScale = 30000;
    mFrameDuration = 1001;
    mAudioRate = 48000;
    mTickRate = ZUKTime::GetSystemFrequency();
}

void ZUKTimeBase::SetFrameRate(int64_t scale, int64_t duration)
{
    mFrameTimeScale = scale;
    mFrameDuration = duration;
}

void ZUKTimeBase::GetFrameRate(int64_t& scale, int64_t& duration) const
{
    scale = mFrameTimeScale;
    duration = mFrameDuration;
}

void ZUKTimeBase::SetTickRate(int64_t rate)
{
    mTickRate = rate == 0 ? ZUKTime::GetSystemFrequency() : rate;
}

float ZUKTimeBase::GetFramesPerSecond() const
{
    return static_cast<float>(GetFramesPerSecondDouble());
}

double ZUKTimeBase::GetFramesPerSecondDouble() const
{
    if (mFrameDuration == 0)
        return 0.0;
    return static_cast<double>(mFrameTimeScale) / static_cast<double>(mFrameDuration);
}

bool ZUKTimeBase::IsNonIntegralRatio() const
{
    if (mFrameDuration == 0)
        return false;
    return mFrameTimeScale % mFrameDuration != 0;
}

namespace {
// Frame periods a and b agree within one part in ten thousand.
bool PeriodsClose(double a, double b)
{
    if (b == 0.0)
        return a == 0.0;
    const double ratio = a / b;
    return ratio >= 0.9999 && ratio <= 1.0001;
}

double Period(int64_t scale, int64_t duration)
{
    return scale == 0 ? 0.0 : static_cast<double>(duration) / static_cast<double>(scale);
}
}  // namespace

bool ZUKTimeBase::IsCloseTo(const ZUKTimeBase& other) const
{
    return PeriodsClose(FramesToSeconds(1), other.FramesToSeconds(1));
}

bool ZUKTimeBase::IsCloseTo(int64_t scale, int64_t duration) const
{
    return PeriodsClose(FramesToSeconds(1), Period(scale, duration));
}

ZUK_FrameRate ZUKTimeBase::GetZUKFrameRate() const
{
    for (int i = 1; i < ZUK_FrameRate_Size; ++i) {
        if (IsCloseTo(ZUKFrameRateTable[i].timeScale, ZUKFrameRateTable[i].duration))
            return ZUKFrameRateTable[i].frameRate;
    }
    return ZUK_FrameRate_None;
}

void ZUKTimeBase::SetZUKFrameRate(ZUK_FrameRate frameRate)
{
    SetZUKFrameRatePrivate(frameRate);
}

void ZUKTimeBase::SetZUKFrameRatePrivate(ZUK_FrameRate frameRate)
{
    mFrameTimeScale = 30000;
    mFrameDuration = 1001;
    if (frameRate > ZUK_FrameRate_None && frameRate < ZUK_FrameRate_Size) {
        mFrameTimeScale = ZUKFrameRateTable[frameRate].timeScale;
        mFrameDuration = ZUKFrameRateTable[frameRate].duration;
    }
}

double ZUKTimeBase::FramesToSeconds(int64_t frames) const
{
    if (mFrameTimeScale == 0)
        return 0.0;
    return static_cast<double>(mFrameDuration) * static_cast<double>(frames) / static_cast<double>(mFrameTimeScale);
}

double ZUKTimeBase::ScaleUnitsToSeconds(int64_t units) const
{
    return mFrameTimeScale == 0 ? 0.0 : static_cast<double>(units) / static_cast<double>(mFrameTimeScale);
}

double ZUKTimeBase::SamplesToSeconds(int64_t samples) const
{
    return mAudioRate == 0 ? 0.0 : static_cast<double>(samples) / static_cast<double>(mAudioRate);
}

double ZUKTimeBase::TicksToSeconds(int64_t ticks) const
{
    return mTickRate == 0 ? 0.0 : static_cast<double>(ticks) / static_cast<double>(mTickRate);
}

double ZUKTimeBase::MicrosecondsToSeconds(int64_t microseconds)
{
    return static_cast<double>(microseconds) / 1000000.0;
}

int64_t ZUKTimeBase::Convert(int64_t value, int64_t inRate, int64_t outRate, bool round, bool large)
{
    if (inRate == 0 || outRate == 0)
        return 0;
    // 128-bit intermediates: exact wherever the result itself fits 64 bits. Sounder than
    // 64-bit products, which overflow (undefined) for large counts at high rates.
    __int128 v = value;
    if (round) {
        const __int128 h = static_cast<__int128>(inRate) / (static_cast<__int128>(2) * outRate);
        v = v > 0 ? v + h : v - h;
    }
    __int128 result;
    if (large)
        result = (v / inRate) * outRate + ((v % inRate) * outRate) / inRate;
    else
        result = v * outRate / inRate;
    return static_cast<int64_t>(result);
}

int64_t ZUKTimeBase::Convert(int64_t value, int64_t inScale, int64_t inDuration, int64_t outScale, int64_t outDuration,
                             bool round, bool large)
{
    return Convert(value, inScale * outDuration, outScale * inDuration, round, large);
}

int64_t ZUKTimeBase::SamplesToTicks(int64_t samples, bool round) const
{
    return Convert(samples, mAudioRate, mTickRate, round, true);
}

int64_t ZUKTimeBase::SamplesToMicroseconds(int64_t samples, bool round) const
{
    return Convert(samples, mAudioRate, kMicro, round, true);
}

int64_t ZUKTimeBase::TicksToSamples(int64_t ticks, bool round) const
{
    return Convert(ticks, mTickRate, mAudioRate, round, true);
}

int64_t ZUKTimeBase::TicksToMicroseconds(int64_t ticks, bool round) const
{
    return Convert(ticks, mTickRate, kMicro, round, true);
}

int64_t ZUKTimeBase::SecondsToSamples(double seconds, bool round) const
{
    return Convert(SecondsToNanos(seconds), kNano, mAudioRate, round, true);
}

int64_t ZUKTimeBase::SecondsToTicks(double seconds, bool round) const
{
    return Convert(SecondsToNanos(seconds), kNano, mTickRate, round, true);
}

int64_t ZUKTimeBase::MicrosecondsToSamples(int64_t microseconds, bool round) const
{
    return Convert(microseconds, kMicro, mAudioRate, round, true);
}

int64_t ZUKTimeBase::MicrosecondsToTicks(int64_t microseconds, bool round) const
{
    return Convert(microseconds, kMicro, mTickRate, round, true);
}

int64_t ZUKTimeBase::FramesToSamples(int64_t frames, bool round) const
{
    return Convert(frames, mFrameTimeScale, mFrameDuration, mAudioRate, 1, round, true);
}

int64_t ZUKTimeBase::FramesToTicks(int64_t frames, bool round) const
{
    return Convert(frames, mFrameTimeScale, mFrameDuration, mTickRate, 1, round, true);
}

int64_t ZUKTimeBase::FramesToMicroseconds(int64_t frames, bool round) const
{
    return Convert(frames, mFrameTimeScale, mFrameDuration, kMicro, 1, round, true);
}

int64_t ZUKTimeBase::FramesToNanoseconds100(int64_t frames, bool round) const
{
    return Convert(frames, mFrameTimeScale, mFrameDuration, kNano100, 1, round, true);
}

int64_t ZUKTimeBase::SamplesToFrames(int64_t samples, bool round) const
{
    return Convert(samples, mAudioRate, 1, mFrameTimeScale, mFrameDuration, round, true);
}

int64_t ZUKTimeBase::TicksToFrames(int64_t ticks, bool round) const
{
    return Convert(ticks, mTickRate, 1, mFrameTimeScale, mFrameDuration, round, true);
}

int64_t ZUKTimeBase::SecondsToFrames(double seconds, bool round) const
{
    return Convert(SecondsToNanos(seconds), kNano, 1, mFrameTimeScale, mFrameDuration, round, true);
}

int64_t ZUKTimeBase::MicrosecondsToFrames(int64_t microseconds, bool round) const
{
    return Convert(microseconds, kMicro, 1, mFrameTimeScale, mFrameDuration, round, true);
}

int64_t ZUKTimeBase::Nanoseconds100ToFrames(int64_t nanoseconds100, bool round) const
{
    return Convert(nanoseconds100, kNano100, 1, mFrameTimeScale, mFrameDuration, round, true);
}

int64_t ZUKTimeBase::SecondsToMicroseconds(double seconds, bool)
{
    return TruncateToInt64(seconds * 1000000.0);
}

int64_t ZUKTimeBase::GetSystemTicks() const
{
    const int64_t counter = ZUKTime::GetSystemCounter();
    const int64_t freq = ZUKTime::GetSystemFrequency();
    if (mTickRate == freq)
        return counter;
    return Convert(counter, freq, mTickRate, false, true);
}
