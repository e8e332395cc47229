#include "engineaudioanalyze.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "audiobase.h"
#include "enginedatablip.h"

const char* const kEngineAudioAnalyzeId = "EngineAudioAnalyze";

namespace {

constexpr int kWindow = 64;

inline float sampleValue(const uint8_t* p, ZUKAudioBaseType type)
{
    switch (type) {
    case ZUKAudioBaseType_Int16LE:
        return float(int16_t(uint16_t(p[0] | p[1] << 8))) / 32768.0f;
    case ZUKAudioBaseType_Int16BE:
        return float(int16_t(uint16_t(p[1] | p[0] << 8))) / 32768.0f;
    case ZUKAudioBaseType_Int24LE: {
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return float(v) / 8388608.0f;
    }
    case ZUKAudioBaseType_Int24BE: {
        int32_t v = int32_t(uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24) >> 8;
        return float(v) / 8388608.0f;
    }
    case ZUKAudioBaseType_Int32LE: {
        int32_t v;
        memcpy(&v, p, 4);
        return float(double(v) / 2147483648.0);
    }
    case ZUKAudioBaseType_Int32BE: {
        const uint32_t u = uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
        return float(double(int32_t(u)) / 2147483648.0);
    }
    case ZUKAudioBaseType_Float32LE: {
        float f;
        memcpy(&f, p, 4);
        return f;
    }
    case ZUKAudioBaseType_Float32BE: {
        const uint32_t u = uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
        float f;
        memcpy(&f, &u, 4);
        return f;
    }
    default:
        return 0.0f;
    }
}

}  // namespace

EngineAudioAnalyze::EngineAudioAnalyze() { SetId(kEngineAudioAnalyzeId); }

EngineAudioAnalyze::~EngineAudioAnalyze() = default;

int EngineAudioAnalyze::Open() { return StreamsAudio::Open(); }
int EngineAudioAnalyze::Close() { return StreamsAudio::Close(); }

int EngineAudioAnalyze::ComputeLevels(StreamsData& input, StreamsDataAnalyze& result)
{
    const ZUKAudioBase format = input.QueryAudioBase(EngineDataBlip::kFormat);
    const ZUKAudioBaseType type = format.GetType();
    if (type == ZUKAudioBaseType_None)
        return 3;
    const uint64_t channels = format.GetChannelCount();
    const uint64_t bytes = uint64_t(input.QueryInt64(EngineDataBlip::kSize));
    const uint64_t sampleSize = format.GetSize();
    const auto* data = static_cast<const uint8_t*>(input.QueryPointer(EngineDataBlip::kAddress));
    const int64_t factor = input.QueryInt64(EngineDataBlip::kSpan);
    if (data == nullptr || bytes == 0 || channels == 0 || sampleSize == 0 || factor <= 0)
        return 3;
    const uint64_t frames = bytes / (channels * sampleSize);
    const uint64_t span = uint64_t(factor) * frames;
    if (span < 6400)
        return 3;
    // Frames examined; never beyond what the block holds (a span factor
    // above 100 would read past its end).
    uint64_t examined = span / 100;
    if (examined > frames)
        examined = frames;

    float peak[ZUKAudioBase::kMaxChannels] = {};
    const bool interleaved = format.GetInterleaved() != 0;
    for (uint64_t w = 0; w + kWindow <= examined; w += kWindow) {
        for (uint64_t c = 0; c < channels; ++c) {
            float sum = 0;
            for (uint64_t i = w; i < w + kWindow; ++i) {
                // Planar channels follow each other at the block's full channel
                // length: a stride taken from the span would, at a factor other
                // than 100, read one channel's samples as the next one's.
                const uint64_t offset = interleaved ? (i * channels + c) * sampleSize : (c * frames + i) * sampleSize;
                const float v = sampleValue(data + offset, type);
                sum += v * v;
            }
            if (sum > peak[c])
                peak[c] = sum;
        }
    }
    result.SetType(StreamsDataAnalyze::kTypeCount, long(channels));
    for (uint64_t c = 0; c < channels; ++c) {
        const float level = 20.0f * std::log10(std::sqrt(peak[c] / float(kWindow))) + 3.0f;
        result.SetType(StreamsDataAnalyze::kTypeLevel, level, unsigned(c));
    }
    return 0;
}

int EngineAudioAnalyze::Write(StreamsData& data)
{
    if (!data.IsSameId(kEngineDataBlipId))
        return StreamsAudio::Write(data);
    // Only a measured block replaces the last result. The channels also hand
    // over blocks too short to measure, between measurable ones; were those
    // to clear the levels, an operator's meters would say "not measured" for
    // a tone that is there most of the time. Silence is measured (as silence).
    StreamsDataAnalyze fresh;
    const int status = ComputeLevels(data, fresh);
    if (status == 0) {
        ZUKAutoLock hold(&mLock);
        mLast = fresh;
    }
    return status;
}

int EngineAudioAnalyze::Query(StreamsData& data)
{
    auto* out = dynamic_cast<StreamsDataAnalyze*>(&data);
    if (out == nullptr)
        return StreamsAudio::Query(data);
    ZUKAutoLock hold(&mLock);
    *out = mLast;
    return 0;
}

int EngineAudioAnalyze::Do(StreamsData& in, StreamsData& out)
{
    auto* result = dynamic_cast<StreamsDataAnalyze*>(&out);
    if (!in.IsSameId(kEngineDataBlipId) || result == nullptr)
        return StreamsAudio::Do(in, out);
    return ComputeLevels(in, *result);
}
