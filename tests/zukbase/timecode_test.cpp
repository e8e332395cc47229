/*
 * Checks frame-rate arithmetic and timecode labels against worked values, landmark frames and full
 * round trips. A ZUKTimeBase holds the rate as time scale over frame duration. A ZUKTimeCode holds
 * a frame count and the choice of counting in pairs, so the time base is passed again to each call
 * that turns the count into fields, text or BCD, or sets it from them. Text and Rp188Words supply
 * the readable form and the input words. The cases build their own objects and share no state; the
 * last one walks a whole drop-frame day at two rates.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "system/zuktimebase.h"
#include "system/zuktimecode.h"

namespace {

std::string Text(const ZUKTimeCode& tc, const ZUKTimeBase& tb, bool drop)
{
    std::string s;
    tc.QueryString(s, tb, drop);
    return s;
}

// RP 188 low/high words (SMPTE ST 12 bit layout) for a set of fields.
void Rp188Words(uint32_t h, uint32_t m, uint32_t s, uint32_t f, bool drop, uint32_t& low, uint32_t& high)
{
    // Tens and units go into separate fields: second 59, frame 29 without drop gives 0x05090209.
    // Frame tens have two bits below the drop flag at bit 10, so f must stay under 40. Bit 27
    // stays clear in both words, which lets callers OR in the field mark themselves.
    low = (f % 10) | ((f / 10) << 8) | (drop ? 1u << 10 : 0u) | ((s % 10) << 16) | ((s / 10) << 24);
    high = (m % 10) | ((m / 10) << 8) | ((h % 10) << 16) | ((h / 10) << 24);
}

}  // namespace

TEST(ZUKTimeBaseTest, DefaultsEqualityAndTable)
{
    ZUKTimeBase tb;
    EXPECT_EQ(tb.GetFrameTimeScale(), 30000);
    EXPECT_EQ(tb.GetFrameDuration(), 1001);
    EXPECT_EQ(tb.GetAudioRate(), 48000);
    EXPECT_EQ(tb.GetTickRate(), 1000000000);
    EXPECT_TRUE(tb.IsNonIntegralRatio());
    EXPECT_FALSE(ZUKTimeBase(30000, 1000).IsNonIntegralRatio());
    // Equality compares the two terms, not the ratio: 60000/2002 is the same speed as 30000/1001
    // yet counts as different.
    EXPECT_NE(ZUKTimeBase(30000, 1001), ZUKTimeBase(60000, 2002));
    EXPECT_EQ(ZUKTimeBase(30000, 1001), tb);
    tb.SetTickRate(0);
    EXPECT_EQ(tb.GetTickRate(), 1000000000);
    EXPECT_EQ(ZUKTimeBase(0, 0).GetFramesPerSecond(), 0.0f);

    for (int v = 1; v < ZUK_FrameRate_Size; ++v) {
        ZUKTimeBase r(static_cast<ZUK_FrameRate>(v));
        EXPECT_EQ(r.GetZUKFrameRate(), v);
        EXPECT_EQ(r.GetFrameTimeScale(), ZUKFrameRateTable[v].timeScale);
    }
    EXPECT_EQ(ZUKTimeBase(60000, 1001).GetZUKFrameRate(), ZUK_FrameRate_5994);
    // The match goes by value and not by the exact terms: 2997/100 is accepted as the 29.97 rate,
    // while 2997/101, about 29.67, and 25/2, which is 12.5, match nothing.
    EXPECT_EQ(ZUKTimeBase(2997, 100).GetZUKFrameRate(), ZUK_FrameRate_2997);
    EXPECT_EQ(ZUKTimeBase(2997, 101).GetZUKFrameRate(), ZUK_FrameRate_None);
    EXPECT_EQ(ZUKTimeBase(25, 2).GetZUKFrameRate(), ZUK_FrameRate_None);
    ZUKTimeBase odd(25, 1);
    odd.SetZUKFrameRate(ZUK_FrameRate_None);
    EXPECT_EQ(odd.GetFrameTimeScale(), 30000);
    odd.SetZUKFrameRate(static_cast<ZUK_FrameRate>(20));
    EXPECT_EQ(odd.GetFrameDuration(), 1001);
}

TEST(ZUKTimeBaseTest, ConversionsAndRounding)
{
    const ZUKTimeBase tb;
    // One frame is 48000 * 1001 / 30000 = 1601.6 samples. Both flag values give 1601, so the flag
    // does not round this conversion to nearest.
    EXPECT_EQ(tb.FramesToSamples(1, false), 1601);
    EXPECT_EQ(tb.FramesToSamples(1, true), 1601);
    EXPECT_EQ(tb.MicrosecondsToFrames(1000000, false), 29);
    EXPECT_EQ(tb.MicrosecondsToFrames(1000000, true), 30);
    EXPECT_EQ(tb.MicrosecondsToFrames(0, true), 0);
    EXPECT_EQ(tb.FramesToMicroseconds(30000, false), 1001000000);
    EXPECT_EQ(tb.FramesToNanoseconds100(1, false), 333666);
    EXPECT_EQ(tb.Nanoseconds100ToFrames(333667, false), 1);
    EXPECT_EQ(tb.SamplesToMicroseconds(48000), 1000000);
    EXPECT_EQ(tb.SecondsToSamples(1.5), 72000);
    EXPECT_EQ(ZUKTimeBase::SecondsToMicroseconds(2.5), 2500000);
    // 1500 ns is 1.5 microseconds; rounding takes the half away from zero, so the negative value
    // becomes -2 and not -1.
    EXPECT_EQ(tb.TicksToMicroseconds(1500), 1);
    EXPECT_EQ(tb.TicksToMicroseconds(1500, true), 2);
    EXPECT_EQ(tb.TicksToMicroseconds(-1500, true), -2);
    EXPECT_DOUBLE_EQ(tb.FramesToSeconds(30000), 1001.0);
}

TEST(ZUKTimeBaseTest, LargeValuesDoNotOverflow)
{
    const ZUKTimeBase tb;
    // A year of nanosecond ticks and ten years of frames stay exact.
    const int64_t year = 365LL * 86400 * 1000000000LL;
    EXPECT_EQ(tb.TicksToMicroseconds(year), year / 1000);
    // The year is about 3.15e16 ticks, and times 30000 it passes the 64-bit limit of about 9.2e18.
    // The expected value is therefore worked out in 128 bits and only the quotient is narrowed.
    EXPECT_EQ(tb.TicksToFrames(year),
              static_cast<int64_t>(static_cast<__int128>(year) * 30000 / (static_cast<__int128>(1000000000) * 1001)));
    const int64_t frames = 9467280000LL;  // ~10 years at 29.97
    const int64_t ticks = tb.FramesToTicks(frames);
    EXPECT_EQ(ticks, static_cast<int64_t>(static_cast<__int128>(frames) * 1001 * 1000000000 / 30000));
    EXPECT_EQ(tb.TicksToFrames(ticks, true), frames);
    const int64_t samples = tb.FramesToSamples(frames);
    EXPECT_EQ(samples, static_cast<int64_t>(static_cast<__int128>(frames) * 48000 * 1001 / 30000));
    // Near the 64-bit edge: microseconds to ticks of a value close to INT64_MAX / 1000.
    const int64_t us = INT64_MAX / 1000 - 7;
    // The result us * 1000 still fits, but a route that first multiplied by the tick rate of 1e9
    // in 64 bits would overflow.
    EXPECT_EQ(tb.MicrosecondsToTicks(us), us * 1000);
    EXPECT_EQ(tb.TicksToMicroseconds(us * 1000), us);
}

TEST(ZUKTimeCodeTest, DropFrameLandmarksAt2997)
{
    const ZUKTimeBase tb(30000, 1001);
    // Minute 0 has all 1800 labels, so frame 1800 is the first of minute 1, where labels ;00 and
    // ;01 are skipped. Ten minutes hold 18000 - 9 * 2 = 17982 frames, as one minute in ten skips
    // nothing, and 144 such blocks make a day, after which the text wraps to zero.
    EXPECT_EQ(Text(ZUKTimeCode(1800), tb, true), "00:01:00;02");
    EXPECT_EQ(Text(ZUKTimeCode(17982), tb, true), "00:10:00;00");
    EXPECT_EQ(Text(ZUKTimeCode(17982 * 144), tb, true), "00:00:00;00");
    ZUKTimeCode tc;
    // Labels 00:01:00;00 and ;01 do not exist in drop-frame counting; both settle on the minute's
    // first frame, 1800, and not on a frame before it.
    tc.SetHmsf(0, 1, 0, 0, tb, true);
    EXPECT_EQ(tc.QueryFrame(), 1800u);
    tc.SetHmsf(0, 1, 0, 1, tb, true);
    EXPECT_EQ(tc.QueryFrame(), 1800u);
    tc.SetHmsf(0, 10, 0, 0, tb, true);
    EXPECT_EQ(tc.QueryFrame(), 17982u);
}

TEST(ZUKTimeCodeTest, HighRatesCountPairs)
{
    const ZUKTimeBase tb(60000, 1001);
    // Pair counting is on unless switched off. Frame 3600 is the first of pair 1800, which gets
    // the same label as frame 1800 at 29.97.
    EXPECT_EQ(Text(ZUKTimeCode(3600), tb, true), "00:01:00;02");
    ZUKTimeCode tc;
    tc.SetHmsf(0, 1, 0, 2, tb, true);
    EXPECT_EQ(tc.QueryFrame(), 3600u);
    ZUKTimeCode noPairs;
    noPairs.SetFramePairs(false);
    noPairs.Set(120);
    EXPECT_EQ(Text(noPairs, ZUKTimeBase(60, 1), false), "00:00:02:00");
    noPairs.Set(150);
    EXPECT_EQ(Text(noPairs, ZUKTimeBase(100, 1), false), "00:00:01:50");
}

TEST(ZUKTimeCodeTest, NonDropAndForcedDrop)
{
    const ZUKTimeBase tb(25, 1);
    EXPECT_EQ(Text(ZUKTimeCode(90000), tb, false), "01:00:00:00");
    // Drop counting can be forced at 25 fps and skips two labels a minute there too. Ten minutes
    // hold 15000 - 18 = 14982 frames; 90000 contains six such blocks, which skip 108 labels, so
    // label number 90108 is shown: 3604 seconds and 8 frames.
    EXPECT_EQ(Text(ZUKTimeCode(90000), tb, true), "01:00:04;08");
    EXPECT_EQ(Text(ZUKTimeCode(90000), ZUKTimeBase(0, 0), false), "00:00:00:00");
    char buf[12];
    ZUKTimeCode(90000).QueryString(buf, tb, false);
    EXPECT_STREQ(buf, "01:00:00:00");
}

// A rate that is no rate (zero, negative, or more frames a second than a count
// holds) reads zero fields and sets a zero count, with or without drop-frame.
TEST(ZUKTimeCodeTest, ImpossibleRatesGiveZero)
{
    const ZUKTimeBase rates[] = {ZUKTimeBase(0, 1001), ZUKTimeBase(30000, 0), ZUKTimeBase(-30000, 1001),
                                 ZUKTimeBase(30000, -1001), ZUKTimeBase(INT64_MAX, 1)};
    for (const ZUKTimeBase& tb : rates)
        for (const bool drop : {false, true}) {
            ZUKTimeCode tc(12345);
            tc.SetFramePairs(false);
            // Starting from 9 makes sure that the zeros are written by the call and not left over.
            uint32_t h = 9, m = 9, sec = 9, f = 9;
            tc.QueryHmsf(h, m, sec, f, tb, drop);
            EXPECT_EQ(h + m + sec + f, 0u) << tb.GetFrameTimeScale() << "/" << tb.GetFrameDuration();
            // The INT64_MAX rate has positive terms, so it is left out here and only its reading
            // is checked.
            if (tb.GetFrameTimeScale() <= 0 || tb.GetFrameDuration() <= 0) {
                tc.SetHmsf(1, 2, 3, 4, tb, drop);
                EXPECT_EQ(tc.QueryFrame(), 0u) << tb.GetFrameTimeScale() << "/" << tb.GetFrameDuration();
            }
        }
}

// The text is the printf form of the fields, for every rate and either
// count, and the buffer form is the same cut to eleven characters.
TEST(ZUKTimeCodeTest, TextIsThePrintfFormOfTheFields)
{
    const ZUKTimeBase rates[] = {ZUKTimeBase(25, 1), ZUKTimeBase(30000, 1001), ZUKTimeBase(60000, 1001),
                                 ZUKTimeBase(100, 1), ZUKTimeBase(0, 0)};
    for (const ZUKTimeBase& tb : rates)
        for (const bool drop : {false, true})
            for (uint32_t count = 0; count < 30000000; count = count * 3 + 7) {
                const ZUKTimeCode tc(count);
                uint32_t h, m, sec, f;
                tc.QueryHmsf(h, m, sec, f, tb, drop);
                char expected[64];
                std::snprintf(expected, sizeof expected, "%02u:%02u:%02u%c%02u", h, m, sec, drop ? ';' : ':', f);
                EXPECT_EQ(Text(tc, tb, drop), expected) << count;
                char buf[12];
                std::memset(buf, 'x', sizeof buf);
                tc.QueryString(buf, tb, drop);
                EXPECT_EQ(std::string(buf), std::string(expected).substr(0, 11)) << count;
            }
}

TEST(ZUKTimeCodeTest, ParsingAndCleanup)
{
    const ZUKTimeBase tb(25, 1);
    ZUKTimeCode a("1:2:3:4", tb), b("01:02:03:04", tb), c("12", tb), d("9:01:02:03:04", tb);
    EXPECT_EQ(a, b);
    EXPECT_EQ(c.QueryFrame(), 12u);
    EXPECT_EQ(d, b);  // the leftmost of five fields is ignored
    EXPECT_EQ(ZUKTimeCode("", tb).QueryFrame(), 0u);
    EXPECT_TRUE(ZUKTimeCode::QueryIsDropFrame("00:00:00;00"));
    EXPECT_FALSE(ZUKTimeCode::QueryIsDropFrame("00:00:00.00"));
    // '.' selects drop-frame counting when parsing.
    const ZUKTimeBase df(30000, 1001);
    // Drop counting makes this label frame 1800; without it the same digits would be 60 * 30 + 2 =
    // 1802.
    EXPECT_EQ(ZUKTimeCode("00:01:00.02", df).QueryFrame(), 1800u);

    ZUKTimeCode e(77);
    e.SetWithCleanup("", tb, false);
    EXPECT_EQ(e.QueryFrame(), 77u);
    e.SetWithCleanup("1234", tb, false);
    EXPECT_EQ(e, ZUKTimeCode("00:00:12:34", tb));  // 34 frames carry into 13:09 at 25 fps
    e.SetWithCleanup("x1y2z3", tb, false);
    EXPECT_EQ(Text(e, tb, false), "00:00:01:23");
    e.SetWithCleanup(" \t01:02:03:04\r\n", tb, false);
    EXPECT_EQ(e, b);
}

TEST(ZUKTimeCodeTest, ArithmeticAndComparisons)
{
    ZUKTimeCode a(10), b(25);
    // Subtraction stops at zero where addition wraps: 10 - 25 gives 0, while 0xFFFFFFFF + 2 runs
    // over to 1.
    EXPECT_EQ((a - b).QueryFrame(), 0u);
    EXPECT_EQ((b - a).QueryFrame(), 15u);
    EXPECT_EQ((a + b).QueryFrame(), 35u);
    ZUKTimeCode w(0xFFFFFFFFu);
    w += 2;
    EXPECT_EQ(w.QueryFrame(), 1u);
    // The int is compared as an unsigned frame count, so -1 acts as 0xFFFFFFFF: 5 is below it and
    // the largest count is not.
    EXPECT_TRUE(ZUKTimeCode(5) < -1);
    EXPECT_FALSE(ZUKTimeCode(0xFFFFFFFFu) < -1);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > 24);
    ZUKTimeCode c(5);
    c -= 6;
    EXPECT_EQ(c.QueryFrame(), 0u);
}

TEST(ZUKTimeCodeTest, BcdAndRp188Landmarks)
{
    const ZUKTimeBase tb(30000, 1001);
    ZUKTimeCode tc;
    tc.SetHmsf(23, 59, 59, 29, tb, true);
    char bcd[4];
    tc.QuerySMPTEString(bcd, tb, true);
    // Bytes run frames, seconds, minutes, hours. Frame 29 is 0x29 in BCD and the drop flag adds
    // 0x40, which makes 0x69.
    EXPECT_EQ(static_cast<uint8_t>(bcd[0]), 0x69);
    EXPECT_EQ(static_cast<uint8_t>(bcd[1]), 0x59);
    EXPECT_EQ(static_cast<uint8_t>(bcd[2]), 0x59);
    EXPECT_EQ(static_cast<uint8_t>(bcd[3]), 0x23);
    ZUKTimeCode back;
    // SetSMPTEString takes no drop argument; the flag in the frame byte has to tell it how to
    // count.
    back.SetSMPTEString(bcd, tb);
    EXPECT_EQ(back, tc);

    // 50 fps without pairs: frame field 12 plus the field bit gives frame 25.
    ZUKTimeCode fifty;
    fifty.SetFramePairs(false);
    uint32_t low, high;
    Rp188Words(0, 0, 0, 12, false, low, high);
    fifty.SetRP188(0, low, high | (1u << 27), ZUKTimeBase(50, 1));
    EXPECT_EQ(fifty.QueryFrame(), 25u);
    ZUKTimeCode fiftyPairs;  // counting in pairs: the pair's first frame
    fiftyPairs.SetRP188(0, low, high | (1u << 27), ZUKTimeBase(50, 1));
    EXPECT_EQ(fiftyPairs.QueryFrame(), 24u);
    EXPECT_TRUE(ZUKTimeCode::QueryIsRP188DropFrame(0, 1u << 10, 0));
    uint32_t d = 1, l = 1, h = 1;
    tc.QueryRP188(d, l, h, tb, true);
    EXPECT_EQ(d | l | h, 0u);
    tc.QueryRP188(&d, nullptr, &h, tb, true);
}

// RP 188 frame numbers at every rate, with and without pair counting: only
// at 50, 59.94 and 60 without pairs does the number count pairs, with the
// field mark (high word at 50, low word at 59.94 and 60) picking the frame.
// The count reads back as the same fields.
TEST(ZUKTimeCodeTest, Rp188FramePairsAtEveryRate)
{
    // One rate with its RP 188 input and the expected results. At 50 fps, second 1 and frame 7
    // without pairs gives 50 + 7 * 2 = 64, or 65 with the mark in the high word, and reads back as
    // frame 14 or 15. With pairs it is (25 + 7) * 2 = 64 and reads back as 7. At 48 fps without
    // pairs the number is a plain frame: 48 + 7 = 55.
    struct Row {
        int64_t scale, duration;
        bool pairs;
        uint32_t seconds, frames;  // in the RP 188 words
        bool markLow, markHigh;    // bit 27 of each word
        uint32_t count;            // frame count set
        uint32_t readFrames;       // frames read back (seconds read as set)
    };
    const Row rows[] = {
        {24, 1, false, 0, 1, false, false, 1, 1},
        {24, 1, false, 0, 1, true, true, 1, 1},
        {24, 1, true, 0, 1, true, true, 1, 1},
        {24000, 1001, false, 1, 7, true, true, 31, 7},
        {25, 1, false, 1, 7, true, true, 32, 7},
        {25, 1, true, 1, 7, true, true, 32, 7},
        {30000, 1001, false, 1, 7, true, true, 37, 7},
        {30, 1, true, 1, 7, true, true, 37, 7},
        {48000, 1001, false, 1, 7, true, true, 55, 7},
        {48, 1, false, 1, 7, true, true, 55, 7},
        {48, 1, true, 1, 7, true, true, 62, 7},
        {50, 1, false, 1, 7, false, false, 64, 14},
        {50, 1, false, 1, 7, false, true, 65, 15},
        {50, 1, false, 1, 7, true, false, 64, 14},
        {50, 1, true, 1, 7, false, false, 64, 7},
        {50, 1, true, 1, 7, true, true, 64, 7},
        {60000, 1001, false, 1, 7, false, false, 74, 14},
        {60000, 1001, false, 1, 7, true, false, 75, 15},
        {60000, 1001, false, 1, 7, false, true, 74, 14},
        {60000, 1001, true, 1, 7, true, true, 74, 7},
        {60, 1, false, 1, 29, true, false, 119, 59},
        {60, 1, false, 1, 29, false, true, 118, 58},
        {60, 1, true, 1, 29, true, true, 118, 29},
        {100, 1, false, 1, 7, true, true, 107, 7},
        {100, 1, true, 1, 7, true, true, 114, 7},
        {120000, 1001, false, 1, 7, true, true, 127, 7},
        {120, 1, false, 1, 7, true, true, 127, 7},
        {120, 1, true, 1, 7, true, true, 134, 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.scale << "/" << r.duration << " pairs " << r.pairs << " frames "
                                        << r.frames << " marks " << r.markLow << r.markHigh);
        const ZUKTimeBase tb(r.scale, r.duration);
        uint32_t low, high;
        Rp188Words(0, 0, r.seconds, r.frames, false, low, high);
        if (r.markLow)
            low |= 1u << 27;
        if (r.markHigh)
            high |= 1u << 27;
        ZUKTimeCode tc;
        tc.SetFramePairs(r.pairs);
        tc.SetRP188(0, low, high, tb);
        EXPECT_EQ(tc.QueryFrame(), r.count);
        uint32_t h = 9, m = 9, s = 9, f = 99;
        tc.QueryHmsf(h, m, s, f, tb, false);
        EXPECT_EQ(h, 0u);
        EXPECT_EQ(m, 0u);
        EXPECT_EQ(s, r.seconds);
        EXPECT_EQ(f, r.readFrames);
        // The fields read back set the same count.
        ZUKTimeCode back;
        back.SetFramePairs(r.pairs);
        back.SetHmsf(h, m, s, f, tb, false);
        EXPECT_EQ(back.QueryFrame(), r.count);
    }
}

// Every frame of a day round-trips through fields; every 13th also through
// the text, BCD and RP 188 forms.
class DropFrameDay : public ::testing::TestWithParam<int64_t> {};

TEST_P(DropFrameDay, WholeDayRoundTrip)
{
    const ZUKTimeBase tb(GetParam(), 1001);
    // Relies on the order of the enum: 59.94 has to come after this limit, to be counted in pairs,
    // and 29.97 before it.
    const bool pairs = tb.GetZUKFrameRate() >= ZUK_FrameRate_4795;
    const uint32_t step = pairs ? 2 : 1;
    const uint32_t dayFrames = 17982u * 144u * step;
    uint32_t prevH = 0, prevM = 0, prevS = 0, prevF = 0;
    for (uint32_t count = 0; count < dayFrames; count += step) {
        ZUKTimeCode tc(count);
        uint32_t h, m, s, f;
        tc.QueryHmsf(h, m, s, f, tb, true);
        ASSERT_LT(f, 30u);
        if (s == 0 && m % 10 != 0) {
            ASSERT_GE(f, 2u) << count;  // dropped labels never appear
        }
        if (count > 0) {
            // Labels advance by exactly one frame label.
            const uint32_t expectF = prevF + 1 == 30 ? 0 : prevF + 1;
            // Two steps are allowed: the next frame number, with 29 going to 0, or the jump from
            // 29 to 2 at a minute that drops labels, as from 00:00:59;29 to 00:01:00;02.
            ASSERT_EQ(f == expectF || (f == 2 && s == 0 && m % 10 != 0 && prevF == 29), true) << count;
        }
        prevH = h, prevM = m, prevS = s, prevF = f;
        ZUKTimeCode back;
        back.SetHmsf(h, m, s, f, tb, true);
        ASSERT_EQ(back.QueryFrame(), count);
        // 13 shares no factor with 30, so the sampled steps still reach every frame number.
        // Dividing by step first keeps the sampling the same at both rates.
        if ((count / step) % 13 != 0)
            continue;
        std::string text;
        tc.QueryString(text, tb, true);
        ASSERT_EQ(ZUKTimeCode(text, tb).QueryFrame(), count) << text;
        char bcd[4];
        tc.QuerySMPTEString(bcd, tb, true);
        ZUKTimeCode fromBcd;
        fromBcd.SetSMPTEString(bcd, tb);
        ASSERT_EQ(fromBcd.QueryFrame(), count) << text;
        uint32_t low, high;
        Rp188Words(h, m, s, f, true, low, high);
        ZUKTimeCode fromRp;
        fromRp.SetRP188(0, low, high, tb);
        ASSERT_EQ(fromRp.QueryFrame(), count) << text;
        if (pairs) {
            // Without pair counting, the field bit (bit 27 of the low word at
            // 59.94) selects the second frame of the pair.
            ZUKTimeCode field;
            field.SetFramePairs(false);
            field.SetRP188(0, low | (1u << 27), high, tb);
            ASSERT_EQ(field.QueryFrame() % 2, 1u);
            // Counting in pairs, the field bit is not read: the count is the
            // pair's first frame.
            ZUKTimeCode second;
            second.SetRP188(0, low | (1u << 27), high, tb);
            ASSERT_EQ(second.QueryFrame(), count) << text;
        }
    }
    (void)prevH;
    (void)prevM;
    (void)prevS;
    ASSERT_EQ(Text(ZUKTimeCode(dayFrames), tb, true), "00:00:00;00");
}

// The values are time scales; the test adds the duration of 1001, which gives 29.97 and 59.94.
INSTANTIATE_TEST_SUITE_P(Rates, DropFrameDay, ::testing::Values(30000, 60000));
