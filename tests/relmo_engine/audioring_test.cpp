// NDI-to-SDI audio: ring, alignment table, converter and reference levels,
// with ten-minute simulated runs that show the ring neither gains nor loses
// samples across the 1000/1001 picture-rate change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engineaudioring.h"
#include "kdr7utils.h"

namespace {

std::vector<int32_t> ramp(int frames, int channels, int32_t base)
{
    std::vector<int32_t> v(size_t(frames) * size_t(channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            v[size_t(f) * size_t(channels) + size_t(c)] = base + f * 100 + c + 1;
    return v;
}

} // namespace

TEST(EngineAudioLevels, FloatToIntSaturatesAndRoundsToEven)
{
    struct Case {
        float in;
        float gain;
        int32_t out;
    } cases[] = {
        {1.0f, 1.0f, INT32_MAX},
        {-1.0f, 1.0f, INT32_MIN},
        {2.0f, 1.0f, INT32_MAX},
        {1.0f, EngineAudioRefGain(3), 214748368},  // 0.1f x 2^31
        {float(1.5 / 2147483648.0), 1.0f, 2},
        {float(2.5 / 2147483648.0), 1.0f, 2},
        {0.0f, 0.5f, 0},
    };
    for (const Case& c : cases) {
        int32_t out = 0;
        ConvertAudioFloatToInt(&c.in, &out, 1, c.gain);
        EXPECT_EQ(out, c.out) << c.in << " x " << c.gain;
    }
}

TEST(EngineAudioLevels, BothDirectionsAgreeOnTheLevel)
{
    // NDI -> SDI multiplies by the level's gain; SDI -> NDI sends the NDI
    // reference level, which the runtime turns back into float by 10^(L/20).
    for (int level = 0; level < 4; ++level) {
        const int db = EngineNdiReferenceLevel(level);
        EXPECT_GE(db, 0) << "headroom, never a negative level";
        const double there = 0.25 * double(EngineAudioRefGain(level));
        const double back = there * std::pow(10.0, double(db) / 20.0);
        EXPECT_NEAR(back, 0.25, 1e-6) << "level " << level;
    }
    EXPECT_EQ(EngineNdiReferenceLevel(7, -99), -99);
    EXPECT_EQ(EngineAudioRefGain(7), 1.0f);
}

TEST(EngineAudioRingTest, ChannelsAreCutOrPaddedWithZeros)
{
    EngineAudioRing ring;
    ring.setChannels(8);
    auto wide = ramp(4, 16, 1000);
    ASSERT_TRUE(ring.write(wide.data(), 4, 16, 48000, 10));
    ring.setChannels(16);
    auto narrow = ramp(4, 2, 5000);
    ASSERT_TRUE(ring.write(narrow.data(), 4, 2, 48000, 10));
    std::vector<int32_t> out(4 * 16, -1);
    ASSERT_TRUE(ring.findAVSyncReadSample(0));
    ASSERT_TRUE(ring.read(out.data(), 4));
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(out[size_t(f) * 16 + size_t(c)], c < 2 ? narrow[size_t(f) * 2 + size_t(c)] : 0);

    EngineAudioRing eight;
    eight.setChannels(8);
    ASSERT_TRUE(eight.write(wide.data(), 4, 16, 48000, 10));
    std::vector<int32_t> got(4 * 8);
    eight.findAVSyncReadSample(0);
    eight.read(got.data(), 4);
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(got[size_t(f) * 8 + size_t(c)], wide[size_t(f) * 16 + size_t(c)]);
}

TEST(EngineAudioRingTest, RefusesOtherRatesAndBadBlocks)
{
    EngineAudioRing ring;
    ring.setChannels(2);
    auto block = ramp(10, 2, 0);
    EXPECT_FALSE(ring.write(block.data(), 10, 2, 44100, 1));
    EXPECT_FALSE(ring.write(nullptr, 10, 2, 48000, 1));
    EXPECT_FALSE(ring.write(block.data(), 10, 0, 48000, 1));
    EXPECT_EQ(ring.samplesWritten(), 0);
    EXPECT_EQ(ring.writePosition(), 0);
}

TEST(EngineAudioRingTest, WrapsAtTheEndAndZeroesWhatItTook)
{
    EngineAudioRing ring;
    ring.setChannels(2);
    const int first = EngineAudioRing::kFrames - 100;
    std::vector<int32_t> filler(size_t(first) * 2, 7);
    ASSERT_TRUE(ring.write(filler.data(), first, 2, 48000, 1000));
    auto tail = ramp(100, 2, 0);
    ASSERT_TRUE(ring.write(tail.data(), 100, 2, 48000, 2000));
    EXPECT_EQ(ring.writePosition(), EngineAudioRing::kFrames) << "a block ending at the end leaves the end";
    auto next = ramp(50, 2, 900000);
    ASSERT_TRUE(ring.write(next.data(), 50, 2, 48000, 3000));
    EXPECT_EQ(ring.writePosition(), 50) << "the next block starts at 0";

    // Read across the wrap: 100 from the end, 50 from the start.
    ASSERT_TRUE(ring.findAVSyncReadSample(2000));
    EXPECT_EQ(ring.readPosition(), first);
    std::vector<int32_t> out(150 * 2);
    ASSERT_TRUE(ring.read(out.data(), 150));
    EXPECT_EQ(std::vector<int32_t>(out.begin(), out.begin() + 200), tail);
    EXPECT_EQ(std::vector<int32_t>(out.begin() + 200, out.end()), next);
    EXPECT_EQ(ring.readPosition(), 50);
    // Taken samples are zero: reading them again plays silence.
    ASSERT_TRUE(ring.findAVSyncReadSample(2000));
    std::vector<int32_t> again(150 * 2, -1);
    ring.read(again.data(), 150);
    EXPECT_EQ(std::accumulate(again.begin(), again.end(), int64_t(0)), 0);
}

// A reader that gets ahead of the writer (the receive thread was late) plays
// silence where nothing was written; the samples that come for that stretch
// afterwards are dropped, never played a lap later, and the reader goes on
// with the samples of its own position.
TEST(EngineAudioRingTest, AReaderAheadOfTheWriterNeverReplaysOldAudio)
{
    EngineAudioRing ring;
    ring.setChannels(1);
    int64_t written = 0;  // sample k holds k + 1
    auto writeUpTo = [&](int64_t end) {
        std::vector<int32_t> block;
        for (; written < end; ++written)
            block.push_back(int32_t(written + 1));
        if (!block.empty())
            ring.write(block.data(), int(block.size()), 1, 48000, 1000 + written);
    };
    writeUpTo(1000);
    ASSERT_TRUE(ring.findAVSyncReadSample(0));
    std::vector<int32_t> out(800);
    int64_t last = 0;  // newest sample value played
    int64_t silent = 0;
    // Three laps of the ring; now and then the writer stops for three frames
    // and falls two frames behind the reader, then catches up.
    for (int frame = 0; frame < 3 * EngineAudioRing::kFrames / 800; ++frame) {
        const bool late = frame % 50 >= 10 && frame % 50 < 13;
        if (!late)
            writeUpTo(int64_t(frame + 2) * 800);
        EXPECT_EQ(ring.available(), late ? std::max<int64_t>(0, written - int64_t(frame) * 800)
                                         : written - int64_t(frame) * 800);
        ASSERT_TRUE(ring.read(out.data(), 800));
        for (int32_t v : out) {
            if (v == 0) {
                ++silent;
                continue;
            }
            ASSERT_GT(v, last) << "frame " << frame << ": audio goes back";
            last = v;
        }
    }
    EXPECT_EQ(last, int64_t(3 * EngineAudioRing::kFrames / 800) * 800) << "the reader kept its own position";
    EXPECT_EQ(ring.samplesMissing(), silent);
    EXPECT_GT(ring.samplesMissing(), 0);
    EXPECT_EQ(ring.samplesLate(), ring.samplesMissing()) << "what came late is what was played as silence";
}

TEST(EngineAudioRingTest, SamplesAfterTheReaderPassedAreDropped)
{
    EngineAudioRing ring;
    ring.setChannels(1);
    std::vector<int32_t> a(1600), b(1600);
    for (int i = 0; i < 1600; ++i) {
        a[size_t(i)] = i + 1;
        b[size_t(i)] = 1601 + i;
    }
    ring.write(a.data(), 800, 1, 48000, 10);
    ASSERT_TRUE(ring.findAVSyncReadSample(0));
    std::vector<int32_t> out(1600, -1);
    ASSERT_TRUE(ring.read(out.data(), 1600));  // 800 samples, then 800 missing
    EXPECT_EQ(out[799], 800);
    EXPECT_EQ(out[800], 0);
    EXPECT_EQ(ring.samplesMissing(), 800);
    // The missing stretch comes late, then the next one in time.
    ring.write(a.data() + 800, 800, 1, 48000, 20);
    ring.write(b.data(), 800, 1, 48000, 30);
    EXPECT_EQ(ring.samplesLate(), 800);
    EXPECT_EQ(ring.available(), 800);
    ASSERT_TRUE(ring.read(out.data(), 800));
    EXPECT_EQ(out[0], 1601) << "the reader's own next sample";
    // A dropped frame takes its samples with it.
    ring.write(b.data() + 800, 800, 1, 48000, 40);
    ring.skip(400);
    ASSERT_TRUE(ring.read(out.data(), 400));
    EXPECT_EQ(out[0], 2401 + 400);
}

TEST(EngineAudioRingTest, AlignmentFindsTheSampleOfAPicture)
{
    EngineAudioRing ring;
    ring.setChannels(2);
    auto block = ramp(1600, 2, 0);
    const int64_t t0 = 1'000'000'000;
    const int64_t step = 1600 * 10000000LL / 48000;  // 333,333 x 100 ns
    for (int i = 0; i < 4; ++i)
        ring.write(block.data(), 1600, 2, 48000, t0 + i * step);

    struct Case {
        int64_t t;
        bool found;
        int64_t read;
    } cases[] = {
        {t0 - 5, true, 0},                                 // audio late: its first sample
        {t0 + 2084, true, 10},                             // 10 samples into block 0
        {t0 + step + 5 * 208, true, 1600 + 4},             // block 1, truncated
        {t0 + 3 * step + 100, false, 0},                   // after the last block starts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ring.findAVSyncReadSample(c.t), c.found) << c.t;
        EXPECT_EQ(ring.readPosition(), c.read) << c.t;
    }
}

TEST(EngineAudioResamplerTest, PassesTheCardRateUnchangedInPieces)
{
    // A remote source may send any block size: 20,000 sample frames of 16
    // channels are more than one conversion buffer and arrive whole.
    EngineAudioRing ring;
    ring.setChannels(16);
    EngineAudioResampler src(2);
    const int frames = 20000;
    std::vector<float> planar(size_t(frames) * 16);
    for (int c = 0; c < 16; ++c)
        for (int f = 0; f < frames; ++f)
            planar[size_t(c) * frames + size_t(f)] = float((f % 1000) - 500) / 1024.0f + float(c) / 65536.0f;
    EXPECT_EQ(src.processPlanar(planar.data(), 0, frames, 16, 48000, 5000, 1.0f, false, ring), frames);
    EXPECT_FALSE(src.hasConverter()) << "48 kHz needs no converter";
    EXPECT_EQ(ring.samplesWritten(), frames);
    ring.findAVSyncReadSample(0);
    std::vector<int32_t> out(size_t(frames) * 16);
    ring.read(out.data(), frames);
    for (int f = 0; f < frames; f += 997)
        for (int c = 0; c < 16; ++c) {
            int32_t want = 0;
            ConvertAudioFloatToInt(&planar[size_t(c) * frames + size_t(f)], &want, 1, 1.0f);
            ASSERT_EQ(out[size_t(f) * 16 + size_t(c)], want) << f << "/" << c;
        }
}

TEST(EngineAudioResamplerTest, CapsChannelsAndRebuildsOnChannelChange)
{
    EngineAudioRing ring;
    ring.setChannels(16);
    EngineAudioResampler src(2);
    std::vector<float> block(size_t(441) * 32, 0.25f);
    EXPECT_GT(src.processInterleaved(block.data(), 441, 32, 44100, 1, 1.0f, false, ring), 0);
    EXPECT_EQ(src.converterChannels(), 16) << "channel count capped";
    EXPECT_GT(src.processInterleaved(block.data(), 441, 2, 44100, 2, 1.0f, false, ring), 0);
    EXPECT_EQ(src.converterChannels(), 2) << "converter rebuilt for the new count";
    src.reset();
    EXPECT_FALSE(src.hasConverter());
    EXPECT_EQ(src.processInterleaved(block.data(), 441, 2, 1, 3, 1.0f, false, ring), -1) << "ratio out of range";
}

TEST(EngineAudioResamplerTest, MuteWritesSilenceButKeepsTheTable)
{
    EngineAudioRing ring;
    ring.setChannels(2);
    EngineAudioResampler src(2);
    std::vector<float> block(1600 * 2, 0.5f);
    src.processInterleaved(block.data(), 1600, 2, 48000, 777, 1.0f, true, ring);
    EXPECT_TRUE(ring.findAVSyncReadSample(100));
    std::vector<int32_t> out(1600 * 2, 1);
    ring.read(out.data(), 1600);
    EXPECT_EQ(std::accumulate(out.begin(), out.end(), int64_t(0)), 0);
}

// ---------------------------------------------------------------- long runs

namespace {

// One simulated channel: source pictures at srcN/srcD with their audio in
// blocks, output at outRate consuming its cadence; the 1000/1001 rule repeats
// or drops every 1001st picture. Answers the largest excursion of the ring's
// fill (written - read) from its value after start-up.
struct RunResult {
    int64_t maxExcursion = 0;
    int64_t finalExcursion = 0;
    int64_t pictures = 0;
};

RunResult run(int srcN, int srcD, int audioRate, int blockFrames, KDR7FrameRate outRate, int fracMode,
              double minutes, int converterType)
{
    EngineAudioRing ring;
    ring.setChannels(2);
    EngineAudioResampler src(converterType);
    std::vector<float> block(size_t(blockFrames) * 2, 0.125f);
    std::vector<int32_t> out(4000 * 2);
    RunResult r;
    int64_t audioFrames = 0;   // source sample frames given
    int64_t outFrames = 0;     // card frames played
    int64_t base = -1;
    const int64_t pictures = int64_t(minutes * 60.0 * srcN / srcD);
    for (int64_t n = 0; n < pictures; ++n) {
        // Audio that the source has sent by the end of picture n, in real time.
        const int64_t due = (n + 1) * int64_t(srcD) * audioRate / srcN;
        while (audioFrames + blockFrames <= due) {
            const int64_t ts = audioFrames * 10000000LL / audioRate + 1;
            src.processInterleaved(block.data(), blockFrames, 2, audioRate, ts, 1.0f, false, ring);
            audioFrames += blockFrames;
        }
        int plays = 1;
        if (n != 0 && n % 1001 == 0)
            plays = fracMode == 1 ? 2 : fracMode == 2 ? 0 : 1;
        for (int p = 0; p < plays; ++p) {
            const int need = int(GetAudioSamplesPerFrame(outRate, KDR7_AUDIO_48K, unsigned(outFrames)));
            if (EngineAudioTakesRing(false))
                ring.read(out.data(), need);
            else
                ring.countSilentFrame(need);
            ++outFrames;
        }
        const int64_t fill = ring.samplesWritten() - ring.samplesRead();
        if (n == 30)
            base = fill;
        if (base >= 0)
            r.maxExcursion = std::max<int64_t>(r.maxExcursion, std::llabs(fill - base));
        r.finalExcursion = fill - base;
    }
    r.pictures = pictures;
    return r;
}

} // namespace

TEST(EngineAudioLongRun, TenMinutesAcrossTheRateFamiliesKeepTheRingLevel)
{
    struct Case {
        const char* name;
        int srcN, srcD, audioRate, block;
        KDR7FrameRate out;
        int frac;
        int64_t bound;  // sample frames: one block, one frame and the converter's delay
    } cases[] = {
        {"29.97 source out at 30 (repeat)", 30000, 1001, 48000, 1602, KDR7_FRAMERATE_3000, 1, 3300},
        {"30 source out at 29.97 (drop)", 30000, 1000, 48000, 1600, KDR7_FRAMERATE_2997, 2, 3300},
        {"59.94 source, 44.1 kHz audio", 60000, 1001, 44100, 1024, KDR7_FRAMERATE_5994, 0, 3300},
    };
    for (const Case& c : cases) {
        const RunResult r = run(c.srcN, c.srcD, c.audioRate, c.block, c.out, c.frac, 10.0, 2);
        EXPECT_GE(r.pictures * int64_t(c.srcD) / c.srcN, 599) << c.name << ": at least ten minutes";
        EXPECT_LE(r.maxExcursion, c.bound) << c.name;
        EXPECT_LE(std::llabs(r.finalExcursion), c.bound) << c.name;
    }
}
