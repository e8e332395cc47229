// Audio level analyser: per channel, the loudest 64-sample RMS window of an
// audio block (StreamsDataBlip) in decibels (a full-scale sine reads about
// 0 dB). Write analyses a block and keeps the result as the latest analysis;
// Query hands the latest analysis to a StreamsDataAnalyze record.
#pragma once

#include "audiobase.h"
#include "streamsaudio.h"
#include "streamsdataanalyze.h"
#include "system/zuklock.h"

class StreamsAudioAnalyze : public StreamsAudio {
public:
    // Samples per RMS window.
    static constexpr uint32_t kWindow = 64;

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

private:
    StreamsDataAnalyze mLatest;
    ZUKLock mLatestLock;
};
