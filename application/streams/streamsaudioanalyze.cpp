#include "streamsaudioanalyze.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "streamsdatablip.h"

// x86 under GCC or Clang: SSE2 sums always (the x86-64 baseline), AVX2 sums
// built beside them and used where the processor has AVX2.
#if defined(__GNUC__) && defined(__SSE2__)
#include <immintrin.h>
#define STREAMS_AUDIO_X86 1
#define STREAMS_AUDIO_TARGET_AVX2 __attribute__((target("avx2")))
#endif

namespace {

constexpr uint32_t kMaxChannels = ZUKAudioBase::kMaxChannels;

float FromBits(uint32_t bits)
{
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

const float k16 = FromBits(0x37800080u);  // nearest float to 1/65535
const float k24 = FromBits(0x34000001u);  // nearest float to 1/8388607
const float k32 = FromBits(0x30000000u);  // 2^-31
const float k62 = k32 * k32;              // 2^-62, exact

// A product the compiler cannot fuse with the addition it goes into: fused
// (an FMA target with contraction allowed, GCC's default) the sum would be
// rounded once instead of twice and the levels would change. The empty asm
// hides the value, so the product is always rounded on its own.
inline float Square(float v)
{
    float p = v * v;
#if defined(STREAMS_AUDIO_X86)
    __asm__("" : "+x"(p));
#endif
    return p;
}

// What the analyses read of a block, checked; `ok` false when it fails.
struct BlockLayout {
    bool ok = false;
    bool interleaved = false;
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
    l.interleaved = format.GetInterleaved() != 0;
    // The format never describes more channels than the per-channel arrays
    // below hold; the check keeps them safe should that change. Safer: a
    // negative percentage is refused like 0 (it would wrap to a huge count).
    if (bytes == 0 || l.base == nullptr || l.size == 0 || l.channels == 0 || l.channels > kMaxChannels ||
        percent <= 0)
        return l;
    // More than the whole block would read past its end.
    if (percent > 100)
        percent = 100;
    const uint64_t frameBytes = uint64_t(l.channels) * l.size;
    const uint64_t perChannel = bytes / frameBytes;
    l.n = perChannel * uint64_t(percent);  // sounder in 64 bits: the 32-bit product wraps for big blocks
    l.analysed = l.n / 100;
    if (l.interleaved) {
        l.sampleStep = frameBytes;
        l.channelStep = l.size;
    } else {
        // Planes follow one another at their full length: stepping by the analysed
        // count would start the second channel inside the first plane below 100 per cent.
        l.sampleStep = l.size;
        l.channelStep = uint64_t(l.size) * perChannel;
    }
    l.ok = true;
    return l;
}

// One sample as a float (GetSampleValue); inline, so that a reader of one
// fixed type is left with that type's decoding only.
inline float DecodeSample(const char* sample, ZUKAudioBaseType type)
{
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

constexpr uint32_t kWindow = StreamsAudioAnalyze::kWindow;

void WriteLevels(StreamsData& analysis, const float* levels, uint32_t count)
{
    analysis.SetType(StreamsDataAnalyze::kTypeCount, long(count));
    for (uint32_t ch = 0; ch < count; ++ch)
        analysis.SetType(StreamsDataAnalyze::kTypeLevel, levels[ch], ch);
}

float LevelOf(float largestSum)
{
    // A silent channel: log10 of 0 is -infinity, and so is the level.
    if (largestSum == 0.0f)
        return -std::numeric_limits<float>::infinity();
    return 20.0f * std::log10(std::sqrt(largestSum * 0.015625f)) + 3.0f;
}

void WriteRmsLevels(StreamsData& analysis, float* largest, uint32_t channels)
{
    for (uint32_t ch = 0; ch < channels; ++ch)
        largest[ch] = LevelOf(largest[ch]);
    WriteLevels(analysis, largest, channels);
}

// One window of K channels from `first` (channel 0 of the group in the
// window's first sample): each channel's squares added in sample order, the
// K sums kept in registers and folded into the loudest.
template <uint32_t K, class ReadSample>
inline void SumChannels(const BlockLayout& l, const char* first, ReadSample& read, float* largest)
{
    float sum[K] = {};
    for (uint32_t i = 0; i < kWindow; ++i, first += l.sampleStep)
        for (uint32_t k = 0; k < K; ++k)
            sum[k] += Square(read(first + k * l.channelStep));
    for (uint32_t k = 0; k < K; ++k)
        if (sum[k] > largest[k])
            largest[k] = sum[k];
}

// Per channel, the level of the loudest window of kWindow samples among the
// whole windows analysed; `read` gives one sample as a float. Window by
// window, four channels at a time (the rest one to three); each channel's sum
// is built in sample order, so the levels are those of summing one channel
// at a time.
template <class ReadSample>
void WriteRmsLevels(const BlockLayout& l, StreamsData& analysis, ReadSample read)
{
    const uint64_t windows = l.analysed / kWindow;
    float largest[kMaxChannels] = {};
    for (uint64_t w = 0; w < windows; ++w) {
        const char* window = l.base + w * kWindow * l.sampleStep;
        uint32_t ch = 0;
        for (; ch + 4 <= l.channels; ch += 4)
            SumChannels<4>(l, window + ch * l.channelStep, read, largest + ch);
        const char* rest = window + ch * l.channelStep;
        switch (l.channels - ch) {
        case 3: SumChannels<3>(l, rest, read, largest + ch); break;
        case 2: SumChannels<2>(l, rest, read, largest + ch); break;
        case 1: SumChannels<1>(l, rest, read, largest + ch); break;
        default: break;
        }
    }
    WriteRmsLevels(analysis, largest, l.channels);
}

// --- Interleaved 32-bit little-endian blocks, channels side by side ---
//
// A sample v = raw * 2^-31 squares to raw'^2 * 2^-62 with raw' = float(raw):
// scaling by a power of two is exact, and every square and sum of a window
// (at least 2^-62 unless 0, at most 64) stays far inside the normal range,
// where rounding does not depend on the scale. So the sums are built from
// float(raw)^2 and the loudest one is scaled by 2^-62 once: the same floats
// as the sample-by-sample reader gives, with one multiplication less per
// sample.
//
// A group is a vector of channels of one sample frame: channels 0-3, 4-7 and
// so on, the last group ending at the last channel (it overlaps the one
// before when the count is no multiple of the vector width; the shared lanes
// are summed twice, to the same values). Lanes are single channels, added in
// sample order. Windows are summed several at once so that four vector sums
// are in flight (four windows of one group, two of two, one of three or
// four), enough to hide the latency of the additions. Fewer than four
// channels are summed in scalars, four windows at once (two of three).

struct Frames {
    const char* base = nullptr;
    uint64_t frameBytes = 0;   // channels x 4
    uint64_t windowBytes = 0;  // kWindow frames
    uint64_t windows = 0;
    uint32_t channels = 0;
};

// Byte offsets of the groups of `width` channels in a frame; their number.
int GroupOffsets(uint32_t channels, uint32_t width, uint32_t* at)
{
    int groups = 0;
    for (uint32_t ch = 0; ch + width <= channels; ch += width)
        at[groups++] = ch * 4;
    if (channels % width != 0)
        at[groups++] = (channels - width) * 4;
    return groups;
}

// Fewer channels than a vector holds: C scalar sums per window.
template <uint32_t C, int B>
void SumScalar(const char* frame, const Frames& f, float* largest)
{
    float sum[B][C] = {};
    for (uint32_t i = 0; i < kWindow; ++i, frame += f.frameBytes)
        for (int b = 0; b < B; ++b)
            for (uint32_t ch = 0; ch < C; ++ch) {
                int32_t raw;
                memcpy(&raw, frame + uint64_t(b) * f.windowBytes + ch * 4, 4);
                sum[b][ch] += Square(float(raw));
            }
    for (int b = 0; b < B; ++b)
        for (uint32_t ch = 0; ch < C; ++ch)
            if (sum[b][ch] > largest[ch])
                largest[ch] = sum[b][ch];
}

template <uint32_t C, int B>
void ScalarWindows(const char* p, uint64_t windows, const Frames& f, float* largest)
{
    for (; windows >= uint64_t(B); windows -= B, p += B * f.windowBytes)
        SumScalar<C, B>(p, f, largest);
    if constexpr (B > 1)
        if (windows != 0)
            ScalarWindows<C, B - 1>(p, windows, f, largest);
}

#if defined(STREAMS_AUDIO_X86)
inline __m128 Opaque(__m128 v)
{
    __asm__("" : "+x"(v));
    return v;
}

// B windows of G groups of four channels, folded into the loudest sums.
template <int G, int B>
inline void SumSse2(const char* frame, const Frames& f, const uint32_t* at, __m128* largest)
{
    __m128 sum[B][G];
#pragma GCC unroll 4
    for (int b = 0; b < B; ++b)
#pragma GCC unroll 4
        for (int g = 0; g < G; ++g)
            sum[b][g] = _mm_setzero_ps();
    for (uint32_t i = 0; i < kWindow; ++i, frame += f.frameBytes) {
#pragma GCC unroll 4
        for (int b = 0; b < B; ++b)
#pragma GCC unroll 4
            for (int g = 0; g < G; ++g) {
                const char* p = frame + uint64_t(b) * f.windowBytes + at[g];
                const __m128 v = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
                sum[b][g] = _mm_add_ps(sum[b][g], Opaque(_mm_mul_ps(v, v)));
            }
    }
    // maxps answers its second operand unless the first is larger: the
    // scalar `if (sum > largest) largest = sum`.
#pragma GCC unroll 4
    for (int b = 0; b < B; ++b)
#pragma GCC unroll 4
        for (int g = 0; g < G; ++g)
            largest[g] = _mm_max_ps(sum[b][g], largest[g]);
}

template <int G, int B>
void Sse2Windows(const char* p, uint64_t windows, const Frames& f, const uint32_t* at, __m128* largest)
{
    for (; windows >= uint64_t(B); windows -= B, p += B * f.windowBytes)
        SumSse2<G, B>(p, f, at, largest);
    if constexpr (B > 1)
        if (windows != 0)
            Sse2Windows<G, B - 1>(p, windows, f, at, largest);
}

template <int G>
void Sse2Sums(const Frames& f, const uint32_t* at, float* largest)
{
    constexpr int kBatch = G >= 4 ? 1 : 4 / G;
    __m128 most[G];
    for (int g = 0; g < G; ++g)
        most[g] = _mm_setzero_ps();
    Sse2Windows<G, kBatch>(f.base, f.windows, f, at, most);
    for (int g = 0; g < G; ++g)
        _mm_storeu_ps(largest + at[g] / 4, most[g]);
}

void Sse2Sums(const Frames& f, float* largest)
{
    uint32_t at[kMaxChannels / 4 + 1];
    switch (GroupOffsets(f.channels, 4, at)) {
    case 1: Sse2Sums<1>(f, at, largest); break;
    case 2: Sse2Sums<2>(f, at, largest); break;
    case 3: Sse2Sums<3>(f, at, largest); break;
    case 4: Sse2Sums<4>(f, at, largest); break;
    default: break;
    }
}
static_assert(kMaxChannels <= 16, "Sse2Sums handles up to four groups of four channels");

STREAMS_AUDIO_TARGET_AVX2 inline __m256 Opaque(__m256 v)
{
    __asm__("" : "+x"(v));
    return v;
}

// B windows of G groups of eight channels, folded into the loudest sums.
template <int G, int B>
STREAMS_AUDIO_TARGET_AVX2 inline void SumAvx2(const char* frame, const Frames& f, const uint32_t* at,
                                              __m256* largest)
{
    __m256 sum[B][G];
#pragma GCC unroll 4
    for (int b = 0; b < B; ++b)
#pragma GCC unroll 4
        for (int g = 0; g < G; ++g)
            sum[b][g] = _mm256_setzero_ps();
    for (uint32_t i = 0; i < kWindow; ++i, frame += f.frameBytes) {
#pragma GCC unroll 4
        for (int b = 0; b < B; ++b)
#pragma GCC unroll 4
            for (int g = 0; g < G; ++g) {
                const char* p = frame + uint64_t(b) * f.windowBytes + at[g];
                const __m256 v = _mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
                sum[b][g] = _mm256_add_ps(sum[b][g], Opaque(_mm256_mul_ps(v, v)));
            }
    }
#pragma GCC unroll 4
    for (int b = 0; b < B; ++b)
#pragma GCC unroll 4
        for (int g = 0; g < G; ++g)
            largest[g] = _mm256_max_ps(sum[b][g], largest[g]);
}

template <int G, int B>
STREAMS_AUDIO_TARGET_AVX2 void Avx2Windows(const char* p, uint64_t windows, const Frames& f, const uint32_t* at,
                                           __m256* largest)
{
    for (; windows >= uint64_t(B); windows -= B, p += B * f.windowBytes)
        SumAvx2<G, B>(p, f, at, largest);
    if constexpr (B > 1)
        if (windows != 0)
            Avx2Windows<G, B - 1>(p, windows, f, at, largest);
}

template <int G>
STREAMS_AUDIO_TARGET_AVX2 void Avx2Sums(const Frames& f, const uint32_t* at, float* largest)
{
    constexpr int kBatch = G >= 4 ? 1 : 4 / G;
    __m256 most[G];
    for (int g = 0; g < G; ++g)
        most[g] = _mm256_setzero_ps();
    Avx2Windows<G, kBatch>(f.base, f.windows, f, at, most);
    for (int g = 0; g < G; ++g)
        _mm256_storeu_ps(largest + at[g] / 4, most[g]);
}

void Avx2Sums(const Frames& f, float* largest)
{
    uint32_t at[kMaxChannels / 8 + 1];
    switch (GroupOffsets(f.channels, 8, at)) {
    case 1: Avx2Sums<1>(f, at, largest); break;
    case 2: Avx2Sums<2>(f, at, largest); break;
    default: break;
    }
}
static_assert(kMaxChannels <= 16, "Avx2Sums handles up to two groups of eight channels");

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

using RmsPath = StreamsAudioAnalyze::RmsPath;

RmsPath WidestRmsPath()
{
#if defined(STREAMS_AUDIO_X86)
    return HasAvx2() ? RmsPath::Avx2 : RmsPath::Sse2;
#else
    return RmsPath::Generic;
#endif
}

// The widest path allowed; the one used is no wider than the processor's.
std::atomic<int> gRmsPathAllowed{int(RmsPath::Avx2)};

RmsPath RmsPathInUse()
{
    return RmsPath(std::min(gRmsPathAllowed.load(std::memory_order_relaxed), int(WidestRmsPath())));
}

// The loudest sum of squares of float(raw) per channel (2^62 times the
// sample-by-sample reader's) of an interleaved 32-bit block, into `largest`.
void FrameSums(const Frames& f, RmsPath path, float* largest)
{
    switch (f.channels) {
    case 1: ScalarWindows<1, 4>(f.base, f.windows, f, largest); return;
    case 2: ScalarWindows<2, 4>(f.base, f.windows, f, largest); return;
    case 3: ScalarWindows<3, 2>(f.base, f.windows, f, largest); return;
    default: break;
    }
#if defined(STREAMS_AUDIO_X86)
    if (path == RmsPath::Avx2 && f.channels >= 8)
        Avx2Sums(f, largest);
    else
        Sse2Sums(f, largest);
#else
    (void)path;  // never asked for more than three channels here
#endif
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
    return DecodeSample(sample, type);
}

int StreamsAudioAnalyze::GetPeakValue(StreamsData& block, StreamsData& analysis)
{
    const BlockLayout l = ReadLayout(block);
    if (!l.ok || l.type == ZUKAudioBaseType_None)
        return STREAMS_STATUS_UNHANDLED;
    float peaks[kMaxChannels] = {};
    if (l.n > 99) {
        for (uint32_t ch = 0; ch < l.channels; ++ch) {
            const char* p = l.base + ch * l.channelStep;
            float peak = 0.0f;
            for (uint64_t i = 0; i < l.analysed; ++i, p += l.sampleStep) {
                const float v = std::fabs(DecodeSample(p, l.type));
                if (v > peak)
                    peak = v;
            }
            peaks[ch] = peak;
        }
    }
    WriteLevels(analysis, peaks, l.channels);
    return STREAMS_STATUS_SUCCESS;
}

namespace {

// The sample-by-sample sums with the sample type fixed, so that the reader's
// type switch is decided once per block instead of once per sample.
template <ZUKAudioBaseType T>
void WriteRmsLevelsOf(const BlockLayout& l, StreamsData& analysis)
{
    WriteRmsLevels(l, analysis, [](const char* p) { return DecodeSample(p, T); });
}

void WriteGenericRmsLevels(const BlockLayout& l, StreamsData& analysis)
{
    switch (l.type) {
    case ZUKAudioBaseType_Int16LE: WriteRmsLevelsOf<ZUKAudioBaseType_Int16LE>(l, analysis); break;
    case ZUKAudioBaseType_Int16BE: WriteRmsLevelsOf<ZUKAudioBaseType_Int16BE>(l, analysis); break;
    case ZUKAudioBaseType_Int24LE: WriteRmsLevelsOf<ZUKAudioBaseType_Int24LE>(l, analysis); break;
    case ZUKAudioBaseType_Int24BE: WriteRmsLevelsOf<ZUKAudioBaseType_Int24BE>(l, analysis); break;
    case ZUKAudioBaseType_Int32LE: WriteRmsLevelsOf<ZUKAudioBaseType_Int32LE>(l, analysis); break;
    case ZUKAudioBaseType_Int32BE: WriteRmsLevelsOf<ZUKAudioBaseType_Int32BE>(l, analysis); break;
    case ZUKAudioBaseType_Float32LE: WriteRmsLevelsOf<ZUKAudioBaseType_Float32LE>(l, analysis); break;
    case ZUKAudioBaseType_Float32BE: WriteRmsLevelsOf<ZUKAudioBaseType_Float32BE>(l, analysis); break;
    default: break;
    }
}

// An interleaved 32-bit little-endian block through the channel-parallel
// sums, anything else sample by sample.
void WriteRmsLevels(const BlockLayout& l, StreamsData& analysis)
{
    const RmsPath path = RmsPathInUse();
    if (l.type != ZUKAudioBaseType_Int32LE || !l.interleaved || path == RmsPath::Generic) {
        WriteGenericRmsLevels(l, analysis);
        return;
    }
    Frames f;
    f.base = l.base;
    f.channels = l.channels;
    f.frameBytes = l.sampleStep;
    f.windowBytes = kWindow * l.sampleStep;
    f.windows = l.analysed / kWindow;
    float largest[kMaxChannels] = {};
    FrameSums(f, path, largest);
    for (uint32_t ch = 0; ch < l.channels; ++ch)
        largest[ch] *= k62;
    WriteRmsLevels(analysis, largest, l.channels);
}

}  // namespace

int StreamsAudioAnalyze::GetPeakRMSValue(StreamsData& block, StreamsData& analysis)
{
    const BlockLayout l = ReadLayout(block);
    if (l.type == ZUKAudioBaseType_None || !l.ok || l.n < 100 * kWindow)
        return STREAMS_STATUS_UNHANDLED;
    WriteRmsLevels(l, analysis);
    return STREAMS_STATUS_SUCCESS;
}

int StreamsAudioAnalyze::GetPeakRMSValueLE32(StreamsData& block, StreamsData& analysis)
{
    const BlockLayout l = ReadLayout(block);
    if (!l.ok || l.type != ZUKAudioBaseType_Int32LE || l.n < 100 * kWindow)
        return STREAMS_STATUS_UNHANDLED;
    WriteRmsLevels(l, analysis);
    return STREAMS_STATUS_SUCCESS;
}

StreamsAudioAnalyze::RmsPath StreamsAudioAnalyze::QueryRmsPath() { return RmsPathInUse(); }

StreamsAudioAnalyze::RmsPath StreamsAudioAnalyze::SetRmsPath(RmsPath widest)
{
    gRmsPathAllowed.store(int(widest), std::memory_order_relaxed);
    return RmsPathInUse();
}
