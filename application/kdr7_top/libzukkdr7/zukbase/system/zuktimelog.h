// Interval timing reported to the debug log, and running averages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Measures microseconds against a reference time and reports them under a
// tag to one debug-log group (severity debug), only while that group is on.
class ZUKTimeLog {
public:
    ZUKTimeLog();
    ZUKTimeLog(const char* tag, int group);
    ZUKTimeLog(const std::string& tag, int group);
    virtual ~ZUKTimeLog() = default;

    void Reset();
    // now − reference (also kept as the last delta); `reset` moves the reference to now.
    int64_t GetDelta(bool reset = false);
    int64_t GetLastDelta() const { return mLastDelta; }
    void PrintValue(int64_t value);
    void PrintValue(int64_t value, const char* text);
    void Print(const char* text);
    void PrintDelta(bool reset = false);
    void PrintDelta(const char* text, bool reset = false);
    // Prints only when the delta, read as unsigned, exceeds the threshold.
    void PrintDelta(uint64_t threshold, const char* text, bool reset);
    void PrintReset();

    const std::string& GetTag() const { return mTag; }
    int GetGroup() const { return mGroup; }

private:
    std::string mTag;
    int mGroup;
    int64_t mReferenceTime;
    int64_t mLastDelta;
};

// The last N samples of a value and their average.
class ZUKRunAverage {
public:
    explicit ZUKRunAverage(uint64_t sampleSize);
    virtual ~ZUKRunAverage() = default;

    virtual void Resize(uint64_t sampleSize);
    virtual void Reset();
    void Mark(int64_t value);
    // -1 when nothing was marked since the last reset.
    int64_t LastValue() const;
    int64_t Average() const;
    int64_t MarkAverage(int64_t value);
    uint64_t Count() const { return mCount; }
    uint64_t SampleSize() const { return mSampleSize; }

private:
    uint64_t mCount;
    uint64_t mSampleSize;
    std::vector<int64_t> mValues;
};

// Running average of the microseconds between successive marks.
class ZUKRunTimeAverage : public ZUKRunAverage {
public:
    explicit ZUKRunTimeAverage(int sampleSize);
    void Reset() override;
    virtual void ResetTime();
    int64_t MarkDeltaTime();
    int64_t MarkDeltaAverage();

private:
    int64_t mLastTime;
};

// Marker that logging was set up in this process.
class ZUKLog {
public:
    ZUKLog();
    virtual ~ZUKLog() = default;
    static bool IsInitialized();
};
