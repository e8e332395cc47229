// Clocks of one media stream: frame rate (scale/duration), audio rate and a
// tick rate, with overflow-safe integer conversions between them.
#pragma once

#include <cstdint>

// The numeric order matters: ZUKTimeCode::TermsFor tests GetZUKFrameRate() >= ZUK_FrameRate_4795
// to choose pair counting, so 5994 (15) can count pairs and 3000 (11) cannot. The values also
// index ZUKFrameRateTable, so a new rate must go in at its place by speed, with the table row
// moved to match.
enum ZUK_FrameRate : int32_t {
    ZUK_FrameRate_None = 0,
    ZUK_FrameRate_1498 = 1,
    ZUK_FrameRate_1500 = 2,
    ZUK_FrameRate_1798 = 3,
    ZUK_FrameRate_1800 = 4,
    ZUK_FrameRate_1898 = 5,
    ZUK_FrameRate_1900 = 6,
    ZUK_FrameRate_2398 = 7,
    ZUK_FrameRate_2400 = 8,
    ZUK_FrameRate_2500 = 9,
    ZUK_FrameRate_2997 = 10,
    ZUK_FrameRate_3000 = 11,
    ZUK_FrameRate_4795 = 12,
    ZUK_FrameRate_4800 = 13,
    ZUK_FrameRate_5000 = 14,
    ZUK_FrameRate_5994 = 15,
    ZUK_FrameRate_6000 = 16,
    ZUK_FrameRate_10000 = 17,
    ZUK_FrameRate_11988 = 18,
    ZUK_FrameRate_12000 = 19,
    // One past the last rate, so the table has a row for each value from 0 to 19.
    ZUK_FrameRate_Size = 20,
};

struct ZUKFrameRateEntry {
    ZUK_FrameRate frameRate;
    int64_t timeScale;
    int64_t duration;
};

// Rows 1..19 of the frame-rate table (index = enumerator value; row 0 is "none").
extern const ZUKFrameRateEntry ZUKFrameRateTable[ZUK_FrameRate_Size];

class ZUKTimeBase {
public:
    ZUKTimeBase();
    // Both arguments are int64_t, so swapping them still compiles: 30000, 1001 is about 29.97
    // frames a second, while 1001, 30000 is about 0.03, which ZUKTimeCode reads as all-zero
    // fields.
    ZUKTimeBase(int64_t scale, int64_t duration);
    ZUKTimeBase(int64_t scale, int64_t duration, int64_t audioRate);
    // Explicit, so a bare enumerator is not turned into a time base unnoticed where one is
    // expected.
    explicit ZUKTimeBase(ZUK_FrameRate frameRate);
    ZUKTimeBase(const ZUKTimeBase& other) = default;
    ZUKTimeBase& operator=(const ZUKTimeBase& other) = default;
    virtual ~ZUKTimeBase() = default;

    bool operator==(const ZUKTimeBase& other) const;
    bool operator!=(const ZUKTimeBase& other) const { return !(*this == other); }

    void SetToDefault();
    void SetFrameRate(int64_t scale, int64_t duration);
    void GetFrameRate(int64_t& scale, int64_t& duration) const;
    // Replaces the scale alone and keeps the duration, so the rate itself changes: with a duration
    // of 1001, going from 30000 to 60000 doubles it. The value is not checked; ZUKTimeCode treats
    // a scale of 0 or less as having no usable rate.
    void SetFrameTimeScale(int64_t scale) { mFrameTimeScale = scale; }
    int64_t GetFrameTimeScale() const { return mFrameTimeScale; }
    int64_t GetFrameDuration() const { return mFrameDuration; }
    void SetAudioRate(int64_t rate) { mAudioRate = rate; }
    int64_t GetAudioRate() const { return mAudioRate; }
    // 0 selects the system counter frequency.
    void SetTickRate(int64_t rate);
    int64_t GetTickRate() const { return mTickRate; }

    float GetFramesPerSecond() const;
    double GetFramesPerSecondDouble() const;
    bool IsNonIntegralRatio() const;
    // Frame periods agree within one part in ten thousand.
    bool IsCloseTo(const ZUKTimeBase& other) const;
    // 60/1 and 60000/1001 lie about one part in a thousand apart, beyond the tolerance, which is
    // why ZUKTimeCode::SetRP188 asks about each of them.
    bool IsCloseTo(int64_t scale, int64_t duration) const;

    // ZUK_FrameRate_None sorts below every real rate, so a time code never counts pairs when this
    // returns it.
    ZUK_FrameRate GetZUKFrameRate() const;
    void SetZUKFrameRate(ZUK_FrameRate frameRate);

    double FramesToSeconds(int64_t frames) const;
    double ScaleUnitsToSeconds(int64_t units) const;
    double SamplesToSeconds(int64_t samples) const;
    double TicksToSeconds(int64_t ticks) const;
    // Static because the ratio is fixed and none of the object's rates enters into it.
    static double MicrosecondsToSeconds(int64_t microseconds);

    int64_t SamplesToTicks(int64_t samples, bool round = false) const;
    int64_t SamplesToMicroseconds(int64_t samples, bool round = false) const;
    int64_t TicksToSamples(int64_t ticks, bool round = false) const;
    int64_t TicksToMicroseconds(int64_t ticks, bool round = false) const;
    int64_t SecondsToSamples(double seconds, bool round = false) const;
    int64_t SecondsToTicks(double seconds, bool round = false) const;
    int64_t MicrosecondsToSamples(int64_t microseconds, bool round = false) const;
    int64_t MicrosecondsToTicks(int64_t microseconds, bool round = false) const;
    int64_t FramesToSamples(int64_t frames, bool round = false) const;
    int64_t FramesToTicks(int64_t frames, bool round = false) const;
    int64_t FramesToMicroseconds(int64_t frames, bool round = false) const;
    // At 30000/1001 a frame lasts about 333666.67 of these units, which no integer holds. Convert
    // a total frame count rather than adding up converted single frames, or the error grows with
    // each frame.
    int64_t FramesToNanoseconds100(int64_t frames, bool round = false) const;
    int64_t SamplesToFrames(int64_t samples, bool round = false) const;
    int64_t TicksToFrames(int64_t ticks, bool round = false) const;
    int64_t SecondsToFrames(double seconds, bool round = false) const;
    int64_t MicrosecondsToFrames(int64_t microseconds, bool round = false) const;
    int64_t Nanoseconds100ToFrames(int64_t nanoseconds100, bool round = false) const;
    static int64_t SecondsToMicroseconds(double seconds, bool round = false);

    // The system counter in this time base's ticks.
    int64_t GetSystemTicks() const;

    // value × outRate / inRate; `large` splits the value so the product stays
    // small; `round` adds half an output unit. A zero rate gives 0.
    static int64_t Convert(int64_t value, int64_t inRate, int64_t outRate, bool round, bool large);
    static int64_t Convert(int64_t value, int64_t inScale, int64_t inDuration, int64_t outScale, int64_t outDuration,
                           bool round, bool large);

protected:
    void SetZUKFrameRatePrivate(ZUK_FrameRate frameRate);

private:
    // Frames per second is this divided by mFrameDuration; keeping two integers holds rates such
    // as 60000/1001 exactly.
    int64_t mFrameTimeScale;
    int64_t mFrameDuration;
    int64_t mAudioRate;
    int64_t mTickRate;
};
