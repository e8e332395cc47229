// Audio level analysis: RMS peaks in dB, sample decodings, checks and the
// analyser module's latest analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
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
    const Case cases[] = {{ZUKAudioBaseType_Int32LE, true},   {ZUKAudioBaseType_Int32LE, false},
                          {ZUKAudioBaseType_Int16LE, true},   {ZUKAudioBaseType_Int24BE, true},
                          {ZUKAudioBaseType_Float32LE, true}, {ZUKAudioBaseType_Float32LE, false}};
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
                if (c.type == ZUKAudioBaseType_Float32LE) {
                    const float v = (float(next() >> 8) / 16777216.0f * 2.0f - 1.0f) / float(ch + 1);
                    memcpy(p, &v, 4);
                } else {
                    // Louder channels first; the top bytes carry the sign.
                    for (uint32_t k = 0; k < size; ++k)
                        p[k] = uint8_t(next() >> 24);
                    const uint32_t top = c.type == ZUKAudioBaseType_Int24BE ? 0 : size - 1;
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
