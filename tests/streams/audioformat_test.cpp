// Audio format: fields, sample types and the per-frame cadence.
#include <gtest/gtest.h>

#include "audiobase.h"

TEST(ZUKAudioBase, ChannelLimitsAndTypes)
{
    ZUKAudioBase f;
    EXPECT_EQ(f.GetRate(), 48000u);
    EXPECT_EQ(f.GetType(), ZUKAudioBaseType_Int16LE);
    // Counts above the limit are clamped by the setter and the constructor alike, so 20 becomes
    // 16. Valid channel indices then run from 0 to 15, and index 16 reads as -1 from the map and
    // as not enabled.
    f.SetChannelCount(20);
    EXPECT_EQ(f.GetChannelCount(), 16u);
    EXPECT_EQ(ZUKAudioBase(48000, 4, 20, 0, 0, 1, 0).GetChannelCount(), 16u);
    EXPECT_EQ(f.GetChannelMap(16), -1);
    EXPECT_EQ(f.IsChannelEnabled(16), 0u);
    // An out-of-range write is dropped; entry 15, the nearest valid one, must still hold its own
    // index.
    f.SetChannelMap(16, 3);
    EXPECT_EQ(f.GetChannelMap(15), 15);
    f.SetSize(4);
    f.SetFloat(1);
    EXPECT_EQ(f.GetType(), ZUKAudioBaseType_Float32LE);
    // The type follows from the size and the float flag together: four-byte float has one,
    // three-byte float matches none.
    f.SetSize(3);
    EXPECT_EQ(f.GetType(), ZUKAudioBaseType_None);
    // The float flag is still set from above, so SetType has to clear it as well as set the size
    // and byte order.
    f.SetType(ZUKAudioBaseType_Int24BE);
    EXPECT_EQ(f.GetSize(), 3u);
    EXPECT_EQ(f.GetBigEndian(), 1u);
    EXPECT_EQ(f.GetFloat(), 0u);
    f.SetType(ZUKAudioBaseType(9));
    EXPECT_EQ(f.GetType(), ZUKAudioBaseType_Int24BE);

    ZUKAudioBase mapped(48000, 4, 8, 0, 0, 1, 1);
    EXPECT_EQ(mapped.GetMapped(), 1u);
    for (uint32_t ch = 0; ch < 16; ++ch)
        EXPECT_EQ(mapped.GetChannelMap(ch), int32_t(ch));
}

TEST(ZUKAudioBase, EqualityLooksAtUsedChannelsOnly)
{
    ZUKAudioBase a(48000, 4, 4, 0, 0, 1, 0), b(48000, 4, 4, 0, 0, 1, 0);
    b.SetChannelMap(5, 9);
    EXPECT_TRUE(a == b);
    // Entry 5 lay outside the four channels in use. Raising the count to 6 brings the stored 9
    // into the comparison.
    a.SetChannelCount(6);
    b.SetChannelCount(6);
    EXPECT_TRUE(a != b);
}

TEST(ZUKAudioBase, BufferArithmetic)
{
    ZUKAudioBase f(48000, 2, 2, 0, 0, 1, 0);
    EXPECT_EQ(f.GetBufferSampleCount(4096), 1024u);
    EXPECT_EQ(f.GetRequiredBufferSize(1602), 1602u * 4);
    ZUKAudioBase none;
    EXPECT_EQ(none.GetBufferSampleCount(4096), 0u);
    // One frame lasts 48000 * 1001 / 30000 = 1601.6 samples, so frame 1 starts at the rounded
    // position 1602.
    EXPECT_EQ(f.GetFrameSampleNumber(1, 30000, 1001), 1602u);
    // A zero scale answers 0 instead of dividing by it.
    EXPECT_EQ(f.GetFrameSampleCount(0, 0, 1001), 0u);
    EXPECT_EQ(f.GetFrameCountFromSamples(48048, 30000, 1001), 29u);
    EXPECT_EQ(f.GetFrameCountFromSamples(48000, 30000, 1001), 29u);
    EXPECT_EQ(f.GetFrameCountFromSamples(-5, 30000, 1001), 0u);
    EXPECT_EQ(f.GetFrameByteNumber(5, 30000, 1001), 8008u * 4);
}

TEST(ZUKAudioBase, CadencePatterns)
{
    const ZUKAudioBase f(48000, 4, 16, 0, 0, 1, 0);
    const struct {
        uint32_t scale, duration;
        // Each count is the difference of two rounded frame positions. At 30000/1001 these are 0,
        // 1602, 3203, 4805, 6406 and 8008, giving 1602, 1601, 1602, 1601, 1602; five frames come
        // to exactly 8008 samples, so the pattern then repeats.
        uint32_t counts[5];
    } rows[] = {
        {30000, 1001, {1602, 1601, 1602, 1601, 1602}},
        {60000, 1001, {801, 801, 800, 801, 801}},
        {24000, 1001, {2002, 2002, 2002, 2002, 2002}},
        {25000, 1000, {1920, 1920, 1920, 1920, 1920}},
        {50000, 1000, {960, 960, 960, 960, 960}},
    };
    for (const auto& r : rows)
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(f.GetFrameSampleCount(i, r.scale, r.duration), r.counts[i]) << r.scale << "/" << r.duration;
}

TEST(ZUKAudioBase, CadenceNeverDriftsOverAMillionFrames)
{
    const ZUKAudioBase f(48000, 4, 2, 0, 0, 1, 0);
    const struct {
        uint32_t scale, duration;
    } rates[] = {{30000, 1001}, {60000, 1001}, {24000, 1001}, {25000, 1000}, {50000, 1000}, {48000, 1001}};
    constexpr uint32_t kFrames = 1000000;
    for (const auto& r : rates) {
        uint64_t total = 0;
        uint32_t low = ~0u, high = 0;
        for (uint32_t i = 0; i < kFrames; ++i) {
            const uint32_t n = f.GetFrameSampleCount(i, r.scale, r.duration);
            total += n;
            low = n < low ? n : low;
            high = n > high ? n : high;
        }
        // Exact sample total of a million frames, rounded once, and counts
        // that differ by at most one sample from frame to frame.
        const uint64_t exact = (uint64_t(kFrames) * r.duration * 48000 * 2 + r.scale) / (2 * uint64_t(r.scale));
        EXPECT_EQ(total, exact) << r.scale << "/" << r.duration;
        EXPECT_LE(high - low, 1u);
        // Adding up the counts from frame 0 must land on the start position of the frame after the
        // last one, so both methods have to round alike.
        EXPECT_EQ(total, f.GetFrameSampleNumber(kFrames, r.scale, r.duration));
    }
    // The last 32-bit frame number still has a well-defined count.
    EXPECT_EQ(f.GetFrameSampleCount(0xFFFFFFFFu, 25000, 1000), 1920u);
}
