// Audio level analyser: per channel, the loudest 64-sample RMS window of an
// audio block (StreamsDataBlip) in decibels (a full-scale sine reads about
// 0 dB). Write analyses a block and keeps the result as the latest analysis;
// Query hands the latest analysis to a StreamsDataAnalyze record.
//
// Interleaved 32-bit little-endian blocks (what the cards deliver) are summed
// with every channel of a sample frame side by side in vector registers; any
// other block is read one sample at a time. Both give the same levels to the
// bit: each channel's squares are added in sample order, one rounding each.
#pragma once

#include "audiobase.h"
#include "streamsaudio.h"
#include "streamsdataanalyze.h"
#include "system/zuklock.h"

class StreamsAudioAnalyze : public StreamsAudio {
public:
    // Samples per RMS window.
    static constexpr uint32_t kWindow = 64;

    // How interleaved 32-bit little-endian blocks are summed: one sample at a
    // time as any other block, or channel-parallel with SSE2 or AVX2 vectors.
    enum class RmsPath : int { Generic = 0, Sse2 = 1, Avx2 = 2 };

    StreamsAudioAnalyze();
    ~StreamsAudioAnalyze() override;

    int Query(StreamsData& data) override;
    int Open() override;
    using StreamsAudio::Open;
    int Close() override;
    int Write(StreamsData& data) override;
    int Do(StreamsData& in, StreamsData& out) override;

    // One sample as a float: 16-bit full scale reads 0.5, 24- and 32-bit 1.0.
    static float GetSampleValue(const char* sample, ZUKAudioBaseType type);
    // Linear peak magnitude per channel (block, analysis record).
    int GetPeakValue(StreamsData& block, StreamsData& analysis);
    // RMS peak levels in dB per channel; 3 for a block that fails the checks
    // or holds fewer than 64 analysed samples per channel.
    int GetPeakRMSValue(StreamsData& block, StreamsData& analysis);
    // The same for 32-bit little-endian integer samples.
    int GetPeakRMSValueLE32(StreamsData& block, StreamsData& analysis);

    // The path every analyser of the process uses: the widest the processor
    // runs unless SetRmsPath lowered it. SetRmsPath answers the path now in
    // use, never wider than the processor runs (tests and benchmarks compare
    // the paths; the levels do not depend on it).
    static RmsPath QueryRmsPath();
    static RmsPath SetRmsPath(RmsPath widest);

private:
    StreamsDataAnalyze mLatest;
    ZUKLock mLatestLock;
};
