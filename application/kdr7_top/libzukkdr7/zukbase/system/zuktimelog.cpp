/*
 * Measures elapsed microseconds and keeps averages over recent samples, with the system
 * microsecond counter as the one time source. A ZUKTimeLog takes each delta against its stored
 * reference and passes it to PrintValue, which reports only while the group is active.
 * ZUKRunAverage keeps samples in a ring, and ZUKRunTimeAverage feeds that ring the time between
 * successive marks. These objects take no locks, so sharing one between threads needs outside
 * synchronization; only the log-initialized flag is atomic.
 */
#include "system/zuktimelog.h"

#include <algorithm>
#include <atomic>

#include "system/zukdebug.h"
#include "system/zuktime.h"

namespace {
int64_t NowMicroseconds()
{
    return static_cast<int64_t>(ZUKTime::GetSystemMicroseconds());
}
// Set by the ZUKLog constructor and never cleared, so it stays true after that object is gone.
std::atomic<bool> gLogInitialized{false};
}  // namespace

ZUKTimeLog::ZUKTimeLog() : mGroup(1), mReferenceTime(0), mLastDelta(0) { Reset(); }

ZUKTimeLog::ZUKTimeLog(const char* tag, int group)
    : mTag(tag ? tag : ""), mGroup(group), mReferenceTime(0), mLastDelta(0)
{
    Reset();
}

ZUKTimeLog::ZUKTimeLog(const std::string& tag, int group) : mTag(tag), mGroup(group), mReferenceTime(0), mLastDelta(0)
{
    Reset();
}

void ZUKTimeLog::Reset()
{
    mReferenceTime = NowMicroseconds();
    mLastDelta = 0;
}

int64_t ZUKTimeLog::GetDelta(bool reset)
{
    const int64_t now = NowMicroseconds();
    mLastDelta = now - mReferenceTime;
    // Without a reset, deltas accumulate: a reference of 1000 read at 1500 and 1800 gives 500,
    // then 800. With a reset each time it gives 500, then 300; reusing `now` loses no time between
    // intervals.
    if (reset)
        mReferenceTime = now;
    return mLastDelta;
}

void ZUKTimeLog::PrintValue(int64_t value)
{
    if (ZUKDebug::IsActive(mGroup))
        ZUKDebug::Report(mGroup, 7, __FILE__, __LINE__, "%s = %lld", mTag.c_str(), static_cast<long long>(value));
}

// Safer: a null text prints as empty instead of being handed to the formatter.
void ZUKTimeLog::PrintValue(int64_t value, const char* text)
{
    if (ZUKDebug::IsActive(mGroup))
        ZUKDebug::Report(mGroup, 7, __FILE__, __LINE__, "%s-%s = %lld", mTag.c_str(), text ? text : "",
                         static_cast<long long>(value));
}

void ZUKTimeLog::Print(const char* text)
{
    if (ZUKDebug::IsActive(mGroup))
        ZUKDebug::Report(mGroup, 7, __FILE__, __LINE__, "%s-%s", mTag.c_str(), text ? text : "");
}

void ZUKTimeLog::PrintDelta(bool reset)
{
    PrintValue(static_cast<int32_t>(GetDelta(reset)));
}

void ZUKTimeLog::PrintDelta(const char* text, bool reset)
{
    PrintValue(static_cast<int32_t>(GetDelta(reset)), text);
}

void ZUKTimeLog::PrintDelta(uint64_t threshold, const char* text, bool reset)
{
    // Taken before the threshold test, so `reset` moves the reference even when nothing is
    // printed.
    const int32_t delta = static_cast<int32_t>(GetDelta(reset));
    if (static_cast<uint64_t>(static_cast<int64_t>(delta)) > threshold)
        PrintValue(delta, text);
}

void ZUKTimeLog::PrintReset()
{
    Reset();
    PrintValue(0, "(** Reset **)");
}

ZUKRunAverage::ZUKRunAverage(uint64_t sampleSize) : mCount(0), mSampleSize(0)
{
    // The virtual Resize is not dispatched during construction; do the base work.
    mSampleSize = sampleSize;
    mValues.assign(sampleSize, 0);
}

void ZUKRunAverage::Resize(uint64_t sampleSize)
{
    mSampleSize = sampleSize;
    mValues.resize(sampleSize, 0);
    // Slots depend on the sample size, so old samples cannot be kept. The call is virtual: in a
    // ZUKRunTimeAverage it restarts the clock too.
    Reset();
}

void ZUKRunAverage::Reset()
{
    mCount = 0;
    std::fill(mValues.begin(), mValues.end(), 0);
}

void ZUKRunAverage::Mark(int64_t value)
{
    if (mSampleSize == 0)
        return;  // safer: a sample size of 0 holds nothing (no division by zero)
    // The oldest sample is overwritten once the ring is full: with size 4, the sixth mark (mCount
    // 5) lands in slot 1. This relies on mValues holding exactly mSampleSize entries.
    mValues[mCount % mSampleSize] = value;
    ++mCount;
}

int64_t ZUKRunAverage::LastValue() const
{
    if (mCount == 0 || mSampleSize == 0)  // safer: no slot to read with a sample size of 0
        return -1;
    return mValues[(mCount - 1) % mSampleSize];
}

int64_t ZUKRunAverage::Average() const
{
    // Counts only the slots marked so far, so 10 and 20 in a ring of 4 average 15, not 7.
    const uint64_t k = mCount < mSampleSize ? mCount : mSampleSize;
    if (k == 0)
        return 0;
    uint64_t sum = 0;
    for (uint64_t i = 0; i < k; ++i)
        sum += static_cast<uint64_t>(mValues[i]);
    return static_cast<int64_t>(sum / k);
}

int64_t ZUKRunAverage::MarkAverage(int64_t value)
{
    Mark(value);
    return Average();
}

ZUKRunTimeAverage::ZUKRunTimeAverage(int sampleSize)
    // Safer: a negative size holds nothing instead of wrapping to a huge allocation.
    : ZUKRunAverage(static_cast<uint64_t>(sampleSize < 0 ? 0 : sampleSize)), mLastTime(NowMicroseconds())
{
}

// Restarts the clock as well, so the time before the reset does not enter the next sample.
void ZUKRunTimeAverage::Reset()
{
    ZUKRunAverage::Reset();
    ResetTime();
}

void ZUKRunTimeAverage::ResetTime()
{
    mLastTime = NowMicroseconds();
}

// The first sample runs from construction or the last reset, as there is no earlier mark.
int64_t ZUKRunTimeAverage::MarkDeltaTime()
{
    const int64_t now = NowMicroseconds();
    const int64_t d = now - mLastTime;
    mLastTime = now;
    Mark(d);
    return d;
}

int64_t ZUKRunTimeAverage::MarkDeltaAverage()
{
    MarkDeltaTime();
    return Average();
}

ZUKLog::ZUKLog()
{
    gLogInitialized.store(true);
}

bool ZUKLog::IsInitialized()
{
    return gLogInitialized.load();
}
