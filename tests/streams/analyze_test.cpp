// Audio level analysis: RMS peaks in dB, sample decodings, checks and the
// analyser module's latest analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "streamsaudioanalyze.h"
#include "streamsdataanalyze.h"
#include "streamsdatablip.h"
#include "streamsdatacontrol.h"
#include "streamsdataframe.h"

namespace {

const double kPi = 3.14159265358979323846;

// An interleaved block of `samples` per channel, each sample from `value(i)`
// (full scale 1.0) encoded as `type`.
template <typename F>
void FillBlock(StreamsDataBlip& blip, ZUKAudioBaseType type, uint32_t channels, uint32_t samples, F value,
               bool interleaved = true)
{
    ZUKAudioBase format(48000, 2, channels, 0, 0, interleaved ? 1 : 0, 0);
    format.SetType(type);
    blip.SetType(5, format);
    const uint32_t size = format.GetSize();
    blip.SetType(3, long(samples) * channels * size);
    uint8_t* out = static_cast<uint8_t*>(blip.QueryPointer(2));
    for (uint32_t i = 0; i < samples; ++i) {
        for (uint32_t ch = 0; ch < channels; ++ch) {
            uint8_t* p = interleaved ? out + (uint64_t(i) * channels + ch) * size : out + (uint64_t(ch) * samples + i) * size;
            const double v = value(i);
            uint8_t bytes[4] = {};
            if (type == ZUKAudioBaseType_Float32LE || type == ZUKAudioBaseType_Float32BE) {
                const float f = float(v);
                memcpy(bytes, &f, 4);
            } else {
                const double scale = size == 2 ? 32767.0 : size == 3 ? 8388607.0 : 2147483647.0;
                const int64_t s = int64_t(std::llround(v * scale));
                for (uint32_t k = 0; k < size; ++k)
                    bytes[k] = uint8_t(uint64_t(s) >> (8 * k));
            }
            if (format.GetBigEndian())
                for (uint32_t k = 0; k < size; ++k)
                    p[k] = bytes[size - 1 - k];
            else
                memcpy(p, bytes, size);
        }
    }
}

float Level(StreamsDataAnalyze& a, unsigned ch)
{
    float v = 0;
    EXPECT_EQ(a.QueryType(2, v, ch), 0);
    return v;
}

}  // namespace

TEST(StreamsAudioAnalyze, LevelsTable)
{
    const auto sine = [](uint32_t i) { return std::sin(2 * kPi * 750.0 * i / 48000.0); };
    const auto full = [](uint32_t) { return 1.0; };
    const struct {
        const char* what;
        ZUKAudioBaseType type;
        bool sineWave;
        double expected;
    } rows[] = {
        {"32-bit sine", ZUKAudioBaseType_Int32LE, true, 0.0},
        {"32-bit constant", ZUKAudioBaseType_Int32LE, false, 3.0},
        {"16-bit sine (full scale reads 0.5)", ZUKAudioBaseType_Int16LE, true, -6.02},
        {"24-bit big-endian sine", ZUKAudioBaseType_Int24BE, true, 0.0},
        {"float sine", ZUKAudioBaseType_Float32LE, true, 0.0},
        {"big-endian float constant", ZUKAudioBaseType_Float32BE, false, 3.0},
        {"32-bit big-endian sine", ZUKAudioBaseType_Int32BE, true, 0.0},
    };
    for (const auto& r : rows) {
        StreamsDataBlip blip;
        if (r.sineWave)
            FillBlock(blip, r.type, 2, 1600, sine);
        else
            FillBlock(blip, r.type, 2, 1600, full);
        StreamsAudioAnalyze analyser;
        StreamsDataAnalyze out;
        ASSERT_EQ(analyser.GetPeakRMSValue(blip, out), 0) << r.what;
        ASSERT_EQ(out.QueryInt32(3), 2) << r.what;
        EXPECT_NEAR(Level(out, 0), r.expected, 0.05) << r.what;
        EXPECT_NEAR(Level(out, 1), r.expected, 0.05) << r.what;
    }
}

TEST(StreamsAudioAnalyze, SilenceAndTooShortInput)
{
    StreamsAudioAnalyze analyser;
    StreamsDataBlip blip;
    FillBlock(blip, ZUKAudioBaseType_Int32LE, 2, 1600, [](uint32_t) { return 0.0; });
    StreamsDataAnalyze out;
    ASSERT_EQ(analyser.GetPeakRMSValue(blip, out), 0);
    EXPECT_TRUE(std::isinf(Level(out, 0)) && Level(out, 0) < 0);

    // Percentages: 100 reads 25 windows, 30 reads 7, 3 is under one window.
    blip.SetType(14, 30);
    EXPECT_EQ(analyser.GetPeakRMSValue(blip, out), 0);
    blip.SetType(14, 3);
    StreamsDataAnalyze untouched;
    EXPECT_EQ(analyser.GetPeakRMSValue(blip, untouched), 3);
    EXPECT_EQ(untouched.QueryInt32(3), 0);
    blip.SetType(14, 0);
    EXPECT_EQ(analyser.GetPeakRMSValue(blip, untouched), 3);

    StreamsDataBlip tiny;
    FillBlock(tiny, ZUKAudioBaseType_Int16LE, 1, 63, [](uint32_t) { return 0.5; });
    EXPECT_EQ(analyser.GetPeakRMSValue(tiny, untouched), 3);
    StreamsDataBlip noType;
    FillBlock(noType, ZUKAudioBaseType_Int16LE, 1, 640, [](uint32_t) { return 0.5; });
    ZUKAudioBase odd(48000, 3, 1, 0, 1, 1, 0);  // 3-byte float: no sample type
    noType.SetType(5, odd);
    EXPECT_EQ(analyser.GetPeakRMSValue(noType, untouched), 3);
}

// Only the loudest window counts: a burst in window 10 of an otherwise silent
// block is found, and at 30% (7 windows) it is not read.
TEST(StreamsAudioAnalyze, LoudestWindowAndPercentage)
{
    StreamsAudioAnalyze analyser;
    StreamsDataBlip blip;
    FillBlock(blip, ZUKAudioBaseType_Int32LE, 2, 1600, [](uint32_t i) { return (i >= 640 && i < 704) ? 1.0 : 0.0; });
    StreamsDataAnalyze out;
    ASSERT_EQ(analyser.GetPeakRMSValue(blip, out), 0);
    EXPECT_NEAR(Level(out, 1), 3.0, 0.01);
    blip.SetType(14, 30);
    ASSERT_EQ(analyser.GetPeakRMSValue(blip, out), 0);
    EXPECT_TRUE(std::isinf(Level(out, 1)));
    // Above 100% the block is read once, never past its end.
    blip.SetType(14, 500);
    ASSERT_EQ(analyser.GetPeakRMSValue(blip, out), 0);
    EXPECT_NEAR(Level(out, 1), 3.0, 0.01);
}

TEST(StreamsAudioAnalyze, PlanarBlocks)
{
    StreamsAudioAnalyze analyser;
    StreamsDataBlip blip;
    FillBlock(blip, ZUKAudioBaseType_Int16LE, 2, 1600,
              [](uint32_t i) { return std::sin(2 * kPi * 750.0 * i / 48000.0); }, false);
    StreamsDataAnalyze out;
    ASSERT_EQ(analyser.GetPeakRMSValue(blip, out), 0);
    EXPECT_NEAR(Level(out, 0), -6.02, 0.05);
    EXPECT_NEAR(Level(out, 1), -6.02, 0.05);
}

TEST(StreamsAudioAnalyze, SampleDecodings)
{
    const float k16 = 1.5259022e-05f, k24 = 1.1920930e-07f;
    const float bigFloat = 0.25f;
    uint8_t beFloat[4];
    uint32_t bits;
    memcpy(&bits, &bigFloat, 4);
    for (int k = 0; k < 4; ++k)
        beFloat[k] = uint8_t(bits >> (24 - 8 * k));
    const struct {
        ZUKAudioBaseType type;
        uint8_t bytes[4];
        float expected;
    } rows[] = {
        {ZUKAudioBaseType_None, {0x12, 0x34, 0, 0}, 0.0f},
        {ZUKAudioBaseType_Int16LE, {0xFF, 0x7F, 0, 0}, 32767 * k16},
        {ZUKAudioBaseType_Int16BE, {0xFF, 0xFF, 0, 0}, -1 * k16},
        {ZUKAudioBaseType_Int24LE, {0x80, 0x00, 0x00, 0}, 128 * k24},
        {ZUKAudioBaseType_Int24BE, {0x80, 0x00, 0x00, 0}, -8388608 * k24},
        {ZUKAudioBaseType_Int32LE, {0x00, 0x00, 0x00, 0x80}, -1.0f},
        {ZUKAudioBaseType_Int32BE, {0x40, 0x00, 0x00, 0x00}, 0.5f},
        {ZUKAudioBaseType_Float32LE, {0x00, 0x00, 0x80, 0xBF}, -1.0f},
        {ZUKAudioBaseType_Float32BE, {beFloat[0], beFloat[1], beFloat[2], beFloat[3]}, 0.25f},
    };
    for (const auto& r : rows)
        EXPECT_EQ(StreamsAudioAnalyze::GetSampleValue(reinterpret_cast<const char*>(r.bytes), r.type), r.expected)
            << "type " << r.type;
    uint32_t k16Bits;
    memcpy(&k16Bits, &k16, 4);
    EXPECT_EQ(k16Bits, 0x37800080u);
}

TEST(StreamsAudioAnalyze, LinearPeaks)
{
    StreamsAudioAnalyze analyser;
    StreamsDataBlip blip;
    FillBlock(blip, ZUKAudioBaseType_Int32LE, 1, 200, [](uint32_t i) { return i == 150 ? -0.75 : 0.1; });
    StreamsDataAnalyze out;
    ASSERT_EQ(analyser.GetPeakValue(blip, out), 0);
    EXPECT_NEAR(Level(out, 0), 0.75, 1e-6);
    blip.SetType(14, 49);  // n = 200 * 49 = 9800 > 99: 98 samples read, the peak is not among them
    ASSERT_EQ(analyser.GetPeakValue(blip, out), 0);
    EXPECT_NEAR(Level(out, 0), 0.1, 1e-6);
    StreamsDataBlip one;
    FillBlock(one, ZUKAudioBaseType_Int32LE, 1, 0, [](uint32_t) { return 0.0; });
    EXPECT_EQ(analyser.GetPeakValue(one, out), 3);
}

TEST(StreamsAudioAnalyze, ModuleKeepsTheLatestAnalysis)
{
    StreamsAudioAnalyze analyser;
    EXPECT_EQ(analyser.Open(), 0);
    StreamsDataBlip blip;
    FillBlock(blip, ZUKAudioBaseType_Int32LE, 4, 1600, [](uint32_t) { return 1.0; });
    blip.SetType(14, 30);
    EXPECT_EQ(analyser.Write(blip), 0);
    StreamsDataAnalyze levels;
    EXPECT_EQ(analyser.Query(levels), 0);
    EXPECT_EQ(levels.QueryInt32(3), 4);
    EXPECT_NEAR(Level(levels, 3), 3.0, 0.01);

    // A block in a frame is analysed through the frame writer.
    StreamsDataFrame frame;
    StreamsDataControl control;
    frame.AddData(&control, true);
    frame.AddData(&blip, true);
    EXPECT_EQ(analyser.Write(frame), 0);

    // A failing block leaves an empty latest analysis.
    StreamsDataBlip empty;
    EXPECT_EQ(analyser.Write(empty), 3);
    EXPECT_EQ(analyser.Query(levels), 0);
    EXPECT_EQ(levels.QueryInt32(3), 0);
    EXPECT_EQ(analyser.Query(control), 3);

    // Do answers into the given record only and leaves others untouched.
    StreamsDataAnalyze direct;
    EXPECT_EQ(analyser.Do(blip, direct), 0);
    EXPECT_EQ(direct.QueryInt32(3), 4);
    EXPECT_EQ(analyser.Do(blip, control), 3);
    EXPECT_EQ(analyser.Query(levels), 0);
    EXPECT_EQ(levels.QueryInt32(3), 0);
}

// The engine writes blocks while the tile queries levels on another thread.
TEST(StreamsAudioAnalyze, WriteAndQueryFromTwoThreads)
{
    StreamsAudioAnalyze analyser;
    StreamsDataBlip loud, quiet;
    FillBlock(loud, ZUKAudioBaseType_Int32LE, 8, 1600, [](uint32_t) { return 1.0; });
    FillBlock(quiet, ZUKAudioBaseType_Int32LE, 2, 1600, [](uint32_t) { return 0.5; });
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i)
            analyser.Write(i % 2 ? loud : quiet);
    });
    int bad = 0;
    for (int i = 0; i < 300; ++i) {
        StreamsDataAnalyze levels;
        analyser.Query(levels);
        const int32_t n = levels.QueryInt32(3);
        // Always one whole analysis: none yet, 2 channels near -3 dB or 8 near +3 dB.
        if (n == 2 && std::fabs(Level(levels, 1) + 3.02f) > 0.05f)
            ++bad;
        else if (n == 8 && std::fabs(Level(levels, 7) - 3.0f) > 0.05f)
            ++bad;
        else if (n != 0 && n != 2 && n != 8)
            ++bad;
    }
    writer.join();
    EXPECT_EQ(bad, 0);
}

// Every channel's level is, bit for bit, the one of summing that channel on
// its own in sample order: blocks of sixteen channels with different noise
// and loudness on each, interleaved and planar, in several sample types.
TEST(StreamsAudioAnalyze, LevelsMatchChannelByChannelSums)
{
    struct Case {
        ZUKAudioBaseType type;
        bool interleaved;
    };
    const Case cases[] = {{ZUKAudioBaseType_Int32LE, true},    {ZUKAudioBaseType_Int32LE, false},
                          {ZUKAudioBaseType_Int16LE, true},    {ZUKAudioBaseType_Int24BE, true},
                          {ZUKAudioBaseType_Float32LE, true},  {ZUKAudioBaseType_Float32LE, false},
                          {ZUKAudioBaseType_Int16BE, true},    {ZUKAudioBaseType_Int24LE, false},
                          {ZUKAudioBaseType_Int32BE, true},    {ZUKAudioBaseType_Float32BE, true}};
    const uint32_t channels = 16, samples = 801;  // a part window at the end
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const Case& c : cases) {
        ZUKAudioBase format(48000, 2, channels, 0, 0, c.interleaved ? 1 : 0, 0);
        format.SetType(c.type);
        const uint32_t size = format.GetSize();
        StreamsDataBlip blip;
        blip.SetType(5, format);
        blip.SetType(3, long(samples) * channels * size);
        auto* bytes = static_cast<uint8_t*>(blip.QueryPointer(2));
        auto at = [&](uint32_t i, uint32_t ch) {
            return bytes + (c.interleaved ? (uint64_t(i) * channels + ch) : (uint64_t(ch) * samples + i)) * size;
        };
        for (uint32_t ch = 0; ch < channels; ++ch)
            for (uint32_t i = 0; i < samples; ++i) {
                uint8_t* p = at(i, ch);
                const bool bigEndian = format.GetBigEndian() != 0;
                if (format.GetFloat()) {
                    const float v = (float(next() >> 8) / 16777216.0f * 2.0f - 1.0f) / float(ch + 1);
                    memcpy(p, &v, 4);
                    if (bigEndian)
                        std::reverse(p, p + 4);
                } else {
                    // Louder channels first; the top bytes carry the sign.
                    for (uint32_t k = 0; k < size; ++k)
                        p[k] = uint8_t(next() >> 24);
                    const uint32_t top = bigEndian ? 0 : size - 1;
                    p[top] = uint8_t(int8_t(p[top]) >> (ch % 8));
                }
            }
        StreamsAudioAnalyze analyser;
        StreamsDataAnalyze out;
        ASSERT_EQ(analyser.GetPeakRMSValue(blip, out), 0);
        ASSERT_EQ(out.QueryInt32(3), int(channels));
        const uint32_t window = StreamsAudioAnalyze::kWindow;
        for (uint32_t ch = 0; ch < channels; ++ch) {
            float largest = 0.0f;
            for (uint32_t w = 0; w + 1 <= samples / window; ++w) {
                float sum = 0.0f;
                for (uint32_t i = w * window; i < (w + 1) * window; ++i) {
                    const float v = StreamsAudioAnalyze::GetSampleValue(reinterpret_cast<const char*>(at(i, ch)), c.type);
                    sum += v * v;
                }
                if (sum > largest)
                    largest = sum;
            }
            const float expected = 20.0f * std::log10(std::sqrt(largest * 0.015625f)) + 3.0f;
            EXPECT_EQ(Level(out, ch), expected) << "type " << int(c.type) << (c.interleaved ? " interleaved" : " planar")
                                                << " channel " << ch;
        }
    }
}

namespace {

using RmsPath = StreamsAudioAnalyze::RmsPath;

// Puts the analyser's path back as it was when the test ends.
class RmsPathGuard {
public:
    RmsPathGuard() : mSaved(StreamsAudioAnalyze::QueryRmsPath()) {}
    ~RmsPathGuard() { StreamsAudioAnalyze::SetRmsPath(mSaved); }
    RmsPathGuard(const RmsPathGuard&) = delete;
    RmsPathGuard& operator=(const RmsPathGuard&) = delete;

private:
    RmsPath mSaved;
};

// Every path this processor runs, narrowest first.
std::vector<RmsPath> PathsToCompare()
{
    RmsPathGuard keep;
    std::vector<RmsPath> paths;
    for (RmsPath p : {RmsPath::Generic, RmsPath::Sse2, RmsPath::Avx2})
        if (StreamsAudioAnalyze::SetRmsPath(p) == p)
            paths.push_back(p);
    return paths;
}

const char* PathName(RmsPath p)
{
    return p == RmsPath::Generic ? "generic" : p == RmsPath::Sse2 ? "SSE2" : "AVX2";
}

uint32_t Bits(float f)
{
    uint32_t b;
    memcpy(&b, &f, 4);
    return b;
}

// An interleaved 32-bit little-endian block holding `samples` (frame after
// frame) at `percent`.
void FillInt32LE(StreamsDataBlip& blip, uint32_t channels, const std::vector<int32_t>& samples, long percent)
{
    ZUKAudioBase format(48000, 4, channels, 0, 0, 1, 0);
    format.SetType(ZUKAudioBaseType_Int32LE);
    blip.SetType(StreamsDataBlip::kTypeFormat, format);
    blip.SetType(StreamsDataBlip::kTypeSize, long(samples.size() * 4));
    blip.SetType(StreamsDataBlip::kTypePercent, percent);
    auto* out = static_cast<uint8_t*>(blip.QueryPointer(StreamsDataBlip::kTypeAddress));
    for (size_t k = 0; k < samples.size(); ++k)
        for (int b = 0; b < 4; ++b)
            out[k * 4 + size_t(b)] = uint8_t(uint32_t(samples[k]) >> (8 * b));
}

// The levels written out longhand: one channel at a time, each sample scaled
// by 2^-31 and squared, the squares added in sample order (the volatile keeps
// every square rounded on its own), the loudest whole window taken. Answers
// the status the analyser must give.
int ReferenceLevels(const std::vector<int32_t>& samples, uint32_t channels, long percent, std::vector<float>& levels)
{
    levels.clear();
    const uint64_t perChannel = samples.size() / channels;
    if (percent <= 0)
        return 3;
    const uint64_t n = perChannel * uint64_t(std::min(percent, 100L));
    if (n < 100 * StreamsAudioAnalyze::kWindow)
        return 3;
    const uint64_t windows = n / 100 / StreamsAudioAnalyze::kWindow;
    const float scale = std::ldexp(1.0f, -31);
    for (uint32_t ch = 0; ch < channels; ++ch) {
        float largest = 0.0f;
        for (uint64_t w = 0; w < windows; ++w) {
            float sum = 0.0f;
            for (uint64_t i = w * StreamsAudioAnalyze::kWindow; i < (w + 1) * StreamsAudioAnalyze::kWindow; ++i) {
                const float v = float(samples[i * channels + ch]) * scale;
                volatile float square = v * v;
                sum += square;
            }
            if (sum > largest)
                largest = sum;
        }
        levels.push_back(20.0f * std::log10(std::sqrt(largest * 0.015625f)) + 3.0f);
    }
    return 0;
}

// The levels of one 32-bit little-endian block on every path, handed to
// `check` with the path.
template <typename Check>
void ForEveryPath(const std::vector<int32_t>& samples, uint32_t channels, long percent, Check check)
{
    StreamsDataBlip blip;
    FillInt32LE(blip, channels, samples, percent);
    RmsPathGuard keep;
    for (RmsPath path : PathsToCompare()) {
        StreamsAudioAnalyze::SetRmsPath(path);
        StreamsAudioAnalyze analyser;
        StreamsDataAnalyze out;
        ASSERT_EQ(analyser.GetPeakRMSValue(blip, out), 0) << PathName(path);
        check(path, out);
    }
}

// Checks every path against the longhand levels, bit for bit.
void ExpectLevelsOnEveryPath(const std::vector<int32_t>& samples, uint32_t channels, long percent,
                             const std::string& what)
{
    std::vector<float> expected;
    const int expectedStatus = ReferenceLevels(samples, channels, percent, expected);
    StreamsDataBlip blip;
    FillInt32LE(blip, channels, samples, percent);
    RmsPathGuard keep;
    for (RmsPath path : PathsToCompare()) {
        ASSERT_EQ(StreamsAudioAnalyze::SetRmsPath(path), path);
        StreamsAudioAnalyze analyser;
        StreamsDataAnalyze out;
        out.SetType(StreamsDataAnalyze::kTypeCount, 99L);  // a failure must leave it so
        ASSERT_EQ(analyser.GetPeakRMSValue(blip, out), expectedStatus) << what << ", " << PathName(path);
        if (expectedStatus != 0) {
            EXPECT_EQ(out.QueryInt32(StreamsDataAnalyze::kTypeCount), 99) << what << ", " << PathName(path);
            continue;
        }
        ASSERT_EQ(out.Levels().size(), size_t(channels)) << what << ", " << PathName(path);
        for (uint32_t ch = 0; ch < channels; ++ch)
            EXPECT_EQ(Bits(out.Levels()[ch]), Bits(expected[ch]))
                << what << ", " << PathName(path) << ", channel " << ch << ": " << out.Levels()[ch] << " against "
                << expected[ch];
        // The 32-bit entry point reads the block the same way.
        StreamsDataAnalyze direct;
        ASSERT_EQ(analyser.GetPeakRMSValueLE32(blip, direct), 0);
        EXPECT_TRUE(direct == out) << what << ", " << PathName(path);
    }
}

// Noise whose loudness changes from channel to channel and from window to
// window (so the loudest window differs between channels), with the extreme
// values and runs of silence mixed in.
std::vector<int32_t> Noise(uint32_t channels, uint32_t samples, uint32_t seed)
{
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<int32_t> out(size_t(channels) * samples);
    for (uint32_t i = 0; i < samples; ++i)
        for (uint32_t ch = 0; ch < channels; ++ch) {
            const uint32_t window = i / StreamsAudioAnalyze::kWindow;
            const uint32_t shift = (ch * 7 + window * 3 + (seed >> 29)) % 24;
            int32_t v = int32_t(next()) >> shift;
            const uint32_t pick = next() >> 24;
            if (pick == 0)
                v = std::numeric_limits<int32_t>::min();
            else if (pick == 1)
                v = std::numeric_limits<int32_t>::max();
            else if (pick < 12)
                v = 0;
            out[size_t(i) * channels + ch] = v;
        }
    return out;
}

}  // namespace

// The channel-parallel sums of interleaved 32-bit blocks give, on every path
// the processor runs, the levels of summing each channel on its own: channel
// counts from one to the most a format holds (every vector width, whole and
// with a partial group), block lengths with partial windows, and percentages
// from under one window to past the whole block.
TEST(StreamsAudioAnalyze, Int32InterleavedLevelsOnEveryPath)
{
    const uint32_t channelCounts[] = {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, ZUKAudioBase::kMaxChannels};
    const uint32_t sampleCounts[] = {64, 127, 800, 801, 1601};
    const long percents[] = {30, 100, 1, 250, 53};
    static_assert(ZUKAudioBase::kMaxChannels == 16, "the table's largest count is the format's");
    uint32_t seed = 7;
    for (uint32_t channels : channelCounts)
        for (uint32_t samples : sampleCounts)
            for (long percent : percents) {
                const std::string what = std::to_string(channels) + " channels, " + std::to_string(samples) +
                                         " samples, " + std::to_string(percent) + "%";
                ExpectLevelsOnEveryPath(Noise(channels, samples, seed++), channels, percent, what);
            }
}

// Full-scale samples of either sign square to the largest sums there are
// (2^62 per sample before scaling), zero to none: a window of INT32_MIN or of
// INT32_MAX reads +3 dB exactly, silence -infinity, a single sample of 1 (the
// smallest sum there is) about -201.7 dB, and a channel of alternating
// extremes next to silent ones is not smeared into them.
TEST(StreamsAudioAnalyze, Int32ExtremeSamplesOnEveryPath)
{
    const uint32_t channels = ZUKAudioBase::kMaxChannels, samples = 801;
    const int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    std::vector<int32_t> block(size_t(channels) * samples);
    for (uint32_t i = 0; i < samples; ++i)
        for (uint32_t ch = 0; ch < channels; ++ch) {
            int32_t v = 0;
            switch (ch % 4) {
            case 0: v = ch < 8 ? kMin : (i == 70 ? 1 : 0); break;  // or one sample of 1 in window 1
            case 1: v = kMax; break;
            case 2: v = i % 2 ? kMin : kMax; break;
            default: v = 0; break;
            }
            block[size_t(i) * channels + ch] = v;
        }
    ExpectLevelsOnEveryPath(block, channels, 30, "extremes");
    ForEveryPath(block, channels, 30, [&](RmsPath path, const StreamsDataAnalyze& out) {
        for (uint32_t ch = 0; ch < channels; ++ch) {
            const float level = out.Levels()[ch];
            if (ch % 4 == 3)
                EXPECT_TRUE(std::isinf(level) && level < 0) << PathName(path) << " channel " << ch;
            else if (ch % 4 == 0 && ch >= 8)
                EXPECT_NEAR(level, 20 * std::log10(std::ldexp(1.0, -34)) + 3, 1e-3)
                    << PathName(path) << " channel " << ch;
            else
                EXPECT_EQ(level, 3.0f) << PathName(path) << " channel " << ch;
        }
    });
}

// The loudest window is found per channel even when it is a different one on
// every channel and only one sample of it is loud: channel ch has its single
// full-scale sample in window ch % 12 at position ch % 64.
TEST(StreamsAudioAnalyze, Int32LoudestWindowPerChannelOnEveryPath)
{
    const uint32_t channels = ZUKAudioBase::kMaxChannels, samples = 12 * StreamsAudioAnalyze::kWindow + 5;
    std::vector<int32_t> block(size_t(channels) * samples, 1 << 12);
    for (uint32_t ch = 0; ch < channels; ++ch) {
        const uint32_t at = (ch % 12) * StreamsAudioAnalyze::kWindow + ch % 64;
        block[size_t(at) * channels + ch] = ch % 2 ? std::numeric_limits<int32_t>::max() : -(1 << 30);
    }
    ExpectLevelsOnEveryPath(block, channels, 100, "one loud sample per channel");
    ForEveryPath(block, channels, 100, [&](RmsPath path, const StreamsDataAnalyze& out) {
        // 20 log10(sqrt(2^-6 x^2)) + 3 for one sample x of full scale 1, the
        // rest of the window far below it.
        for (uint32_t ch = 0; ch < channels; ++ch)
            EXPECT_NEAR(out.Levels()[ch], ch % 2 ? -15.06 : -21.08, 0.01) << PathName(path) << " channel " << ch;
    });
}

// The path in use is never wider than the processor runs, lowering it takes
// effect at once, and the widest is back when allowed again.
TEST(StreamsAudioAnalyze, RmsPathSelection)
{
    RmsPathGuard keep;
    const RmsPath widest = StreamsAudioAnalyze::SetRmsPath(RmsPath::Avx2);
    EXPECT_EQ(StreamsAudioAnalyze::QueryRmsPath(), widest);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_NE(widest, RmsPath::Generic);  // SSE2 at least
#endif
    EXPECT_EQ(StreamsAudioAnalyze::SetRmsPath(RmsPath::Generic), RmsPath::Generic);
    EXPECT_EQ(StreamsAudioAnalyze::QueryRmsPath(), RmsPath::Generic);
    EXPECT_EQ(StreamsAudioAnalyze::SetRmsPath(RmsPath::Sse2), widest == RmsPath::Generic ? widest : RmsPath::Sse2);
    EXPECT_EQ(StreamsAudioAnalyze::SetRmsPath(RmsPath::Avx2), widest);
}
