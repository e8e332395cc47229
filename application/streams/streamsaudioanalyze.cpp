#include "streamsaudioanalyze.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "streamsdatablip.h"

namespace {

float FromBits(uint32_t bits)
{
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

const float k16 = FromBits(0x37800080u);  // nearest float to 1/65535
const float k24 = FromBits(0x34000001u);  // nearest float to 1/8388607
const float k32 = FromBits(0x30000000u);  // 2^-31

// What the analyses read of a block, checked; `ok` false when it fails.
struct BlockLayout {
    bool ok = false;
    ZUKAudioBaseType type = ZUKAudioBaseType_None;
    const char* base = nullptr;
    uint32_t channels = 0;
    uint32_t size = 0;
    uint64_t n = 0;          // samples per channel x percentage
    uint64_t analysed = 0;   // N: samples analysed per channel
    uint64_t sampleStep = 0;
    uint64_t channelStep = 0;
};

BlockLayout ReadLayout(StreamsData& block)
{
    BlockLayout l;
    const ZUKAudioBase format = block.QueryAudioBase(StreamsDataBlip::kTypeFormat);
    const uint32_t bytes = uint32_t(block.QueryInt32(StreamsDataBlip::kTypeSize));
    l.base = static_cast<const char*>(block.QueryPointer(StreamsDataBlip::kTypeAddress));
    int32_t percent = block.QueryInt32(StreamsDataBlip::kTypePercent);
    l.type = format.GetType();
    l.size = format.GetSize();
    l.channels = format.GetChannelCount();
    if (bytes == 0 || l.base == nullptr || l.size == 0 || l.channels == 0 || percent <= 0)
        return l;
    // More than the whole block would read past its end.
    if (percent > 100)
        percent = 100;
    const uint64_t frameBytes = uint64_t(l.channels) * l.size;
    const uint64_t perChannel = bytes / frameBytes;
    l.n = perChannel * uint64_t(percent);
    l.analysed = l.n / 100;
    if (format.GetInterleaved()) {
        l.sampleStep = frameBytes;
        l.channelStep = l.size;
    } else {
        // Planes follow one another at their full length.
        l.sampleStep = l.size;
        l.channelStep = uint64_t(l.size) * perChannel;
    }
    l.ok = true;
    return l;
}

void WriteLevels(StreamsData& analysis, const std::vector<float>& levels)
{
    analysis.SetType(StreamsDataAnalyze::kTypeCount, long(levels.size()));
    for (size_t ch = 0; ch < levels.size(); ++ch)
        analysis.SetType(StreamsDataAnalyze::kTypeLevel, levels[ch], unsigned(ch));
}

float LevelOf(float largestSum)
{
    return 20.0f * std::log10(std::sqrt(largestSum * 0.015625f)) + 3.0f;
}

// Per channel, the level of the loudest window of kWindow samples among the
// whole windows analysed; `read` gives one sample as a float. The block is
// read front to back, window by window with every channel side by side (an
// interleaved block is a run of whole sample frames); each channel's sum is
// still built in sample order, so the levels are those of summing one
// channel at a time.
template <class ReadSample>
void WriteRmsLevels(const BlockLayout& l, StreamsData& analysis, ReadSample read)
{
    constexpr uint32_t kWindow = StreamsAudioAnalyze::kWindow;
    const uint64_t windows = l.analysed / kWindow;
    std::vector<float> largest(l.channels, 0.0f);
    std::vector<float> sum(l.channels);
    for (uint64_t w = 0; w < windows; ++w) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const char* frame = l.base + w * kWindow * l.sampleStep;
        for (uint32_t i = 0; i < kWindow; ++i, frame += l.sampleStep) {
            const char* p = frame;
            for (uint32_t ch = 0; ch < l.channels; ++ch, p += l.channelStep) {
                const float v = read(p);
                sum[ch] += v * v;
            }
        }
        for (uint32_t ch = 0; ch < l.channels; ++ch)
            if (sum[ch] > largest[ch])
                largest[ch] = sum[ch];
    }
    for (float& level : largest)
        level = LevelOf(level);
    WriteLevels(analysis, largest);
}

}  // namespace

StreamsAudioAnalyze::StreamsAudioAnalyze() { SetId(kStreamsAudioAnalyzeId); }

StreamsAudioAnalyze::~StreamsAudioAnalyze() = default;

int StreamsAudioAnalyze::Open() { return STREAMS_STATUS_SUCCESS; }

int StreamsAudioAnalyze::Close() { return STREAMS_STATUS_SUCCESS; }

int StreamsAudioAnalyze::Query(StreamsData& data)
{
    if (!data.IsSameId(kStreamsDataAnalyzeId))
        return STREAMS_STATUS_UNHANDLED;
    ZUKAutoLock hold(&mLatestLock);
    data.Set(mLatest);
    return STREAMS_STATUS_SUCCESS;
}

int StreamsAudioAnalyze::Write(StreamsData& data)
{
    if (!data.IsSameId(kStreamsDataBlipId))
        return StreamsAudio::Write(data);
    StreamsDataAnalyze result;
    const int status = GetPeakRMSValue(data, result);
    ZUKAutoLock hold(&mLatestLock);
    mLatest.Set(result);
    return status;
}

int StreamsAudioAnalyze::Do(StreamsData& in, StreamsData& out)
{
    if (!in.IsSameId(kStreamsDataBlipId) || !out.IsSameId(kStreamsDataAnalyzeId))
        return STREAMS_STATUS_UNHANDLED;
    return GetPeakRMSValue(in, out);
}

float StreamsAudioAnalyze::GetSampleValue(const char* sample, ZUKAudioBaseType type)
{
    if (sample == nullptr)
        return 0.0f;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(sample);
    switch (type) {
    case ZUKAudioBaseType_Int16LE:
        return float(int16_t(uint16_t(s[0] | s[1] << 8))) * k16;
    case ZUKAudioBaseType_Int16BE:
        return float(int16_t(uint16_t(s[1] | s[0] << 8))) * k16;
    case ZUKAudioBaseType_Int24LE: {
        const int32_t v = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
        return float(v) * k24;
    }
    case ZUKAudioBaseType_Int24BE: {
        const int32_t v = int32_t(uint32_t(s[2]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[0]) << 24) >> 8;
        return float(v) * k24;
    }
    case ZUKAudioBaseType_Int32LE:
        return float(int32_t(uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24)) * k32;
    case ZUKAudioBaseType_Int32BE:
        return float(int32_t(uint32_t(s[3]) | uint32_t(s[2]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[0]) << 24)) * k32;
    case ZUKAudioBaseType_Float32LE: {
        const uint32_t bits = uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24;
        return FromBits(bits);
    }
    case ZUKAudioBaseType_Float32BE: {
        const uint32_t bits = uint32_t(s[3]) | uint32_t(s[2]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[0]) << 24;
        return FromBits(bits);
    }
    default:
        return 0.0f;
    }
}

int StreamsAudioAnalyze::GetPeakValue(StreamsData& block, StreamsData& analysis)
{
    const BlockLayout l = ReadLayout(block);
    if (!l.ok || l.type == ZUKAudioBaseType_None)
        return STREAMS_STATUS_UNHANDLED;
    std::vector<float> peaks(l.channels, 0.0f);
    if (l.n > 99) {
        for (uint32_t ch = 0; ch < l.channels; ++ch) {
            const char* p = l.base + ch * l.channelStep;
            float peak = 0.0f;
            for (uint64_t i = 0; i < l.analysed; ++i, p += l.sampleStep) {
                const float v = std::fabs(GetSampleValue(p, l.type));
                if (v > peak)
                    peak = v;
            }
            peaks[ch] = peak;
        }
    }
    WriteLevels(analysis, peaks);
    return STREAMS_STATUS_SUCCESS;
}

int StreamsAudioAnalyze::GetPeakRMSValue(StreamsData& block, StreamsData& analysis)
{
    const ZUKAudioBase format = block.QueryAudioBase(StreamsDataBlip::kTypeFormat);
    const ZUKAudioBaseType type = format.GetType();
    if (type == ZUKAudioBaseType_None)
        return STREAMS_STATUS_UNHANDLED;
    if (type == ZUKAudioBaseType_Int32LE)
        return GetPeakRMSValueLE32(block, analysis);
    const BlockLayout l = ReadLayout(block);
    if (!l.ok || l.n < 100 * kWindow)
        return STREAMS_STATUS_UNHANDLED;
    WriteRmsLevels(l, analysis, [&l](const char* p) { return StreamsAudioAnalyze::GetSampleValue(p, l.type); });
    return STREAMS_STATUS_SUCCESS;
}

int StreamsAudioAnalyze::GetPeakRMSValueLE32(StreamsData& block, StreamsData& analysis)
{
    const BlockLayout l = ReadLayout(block);
    if (!l.ok || l.type != ZUKAudioBaseType_Int32LE || l.n < 100 * kWindow)
        return STREAMS_STATUS_UNHANDLED;
    WriteRmsLevels(l, analysis, [](const char* p) {
        int32_t raw;
        memcpy(&raw, p, 4);
        return float(raw) * k32;
    });
    return STREAMS_STATUS_SUCCESS;
}
