// An audio block of any format and contents through the level analyser: the
// first 8 bytes choose channels, sample type, layout and percentage, the rest
// are the samples. Nothing may be read outside the block.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "streamsaudioanalyze.h"
#include "streamsdataanalyze.h"
#include "streamsdatablip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    ZUKAudioBase format(48000, 2, data[0] % 20, 0, 0, data[2] & 1, 0);
    format.SetType(ZUKAudioBaseType(data[1] % 9));
    if (data[2] & 2)
        format.SetSize(data[3] % 6);  // sizes without a sample type too
    int32_t percent;
    memcpy(&percent, data + 4, 4);
    StreamsDataBlip blip;
    blip.SetType(StreamsDataBlip::kTypeFormat, format);
    blip.SetType(StreamsDataBlip::kTypePercent, long(percent));
    const size_t payload = size - 8;
    blip.SetType(StreamsDataBlip::kTypeSize, long(payload));
    if (payload)
        memcpy(blip.QueryPointer(StreamsDataBlip::kTypeAddress), data + 8, payload);

    StreamsAudioAnalyze analyser;
    StreamsDataAnalyze levels;
    analyser.Write(blip);
    analyser.Query(levels);
    analyser.GetPeakValue(blip, levels);
    analyser.Do(blip, levels);
    return 0;
}
