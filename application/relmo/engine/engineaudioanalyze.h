// Level meter of the video engine: measures each channel of an EngineDataBlip
// as the loudest 64-sample window (RMS, dB; a full-scale sine reads about 0).
// Class id "EngineAudioAnalyze".
#pragma once

#include "streamsaudio.h"
#include "streamsdataanalyze.h"
#include "system/zuklock.h"

extern const char* const kEngineAudioAnalyzeId;

class EngineAudioAnalyze : public StreamsAudio {
public:
    EngineAudioAnalyze();
    ~EngineAudioAnalyze() override;

    int Query(StreamsData& data) override;
    int Open() override;
    using StreamsAudio::Open;
    int Close() override;
    int Write(StreamsData& data) override;
    int Do(StreamsData& in, StreamsData& out) override;

    // Levels of `input` (an EngineDataBlip) into `result`; 0, or 3 for a block
    // that cannot be measured (no data, unknown sample type, < 64 frames).
    static int ComputeLevels(StreamsData& input, StreamsDataAnalyze& result);

private:
    StreamsDataAnalyze mLast;
    ZUKLock mLock;
};
