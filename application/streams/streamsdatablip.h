// Audio block record: sample bytes in a StreamsBuffer, their ZUKAudioBase
// format, a time base and a few integers.
//   2  address of the samples (query only; null when empty)
//   3  sample buffer size in bytes (setting resizes, reusing a large enough block)
//   4  64-bit value             5  ZUKAudioBase format   6  ZUKTimeBase
//   7..12  views of the format: rate, sample size, channels (max 16),
//          big-endian, float, interleaved
//   13 64-bit value             14 percentage the analyser reads (default 100)
//   15 unsigned 32-bit value
#pragma once

#include "audiobase.h"
#include "streamsbuffer.h"
#include "streamsdata.h"

class StreamsDataBlip : public StreamsData {
public:
    enum : int {
        kTypeAddress = 2,
        kTypeSize = 3,
        kType4 = 4,
        kTypeFormat = 5,
        kTypeTimeBase = 6,
        kTypeRate = 7,
        kTypeSampleSize = 8,
        kTypeChannels = 9,
        kTypeBigEndian = 10,
        kTypeFloat = 11,
        kTypeInterleaved = 12,
        kType13 = 13,
        kTypePercent = 14,
        kType15 = 15,
    };

    StreamsDataBlip();
    StreamsDataBlip(const StreamsDataBlip& other);
    StreamsDataBlip& operator=(const StreamsDataBlip& other);
    ~StreamsDataBlip() override;

    using StreamsData::QueryType;
    using StreamsData::SetType;
    using StreamsData::Swap;

    int SetType(int type, long value) override;
    int SetType(int type, const ZUKTimeBase& value) override;
    int SetType(int type, const ZUKAudioBase& value) override;
    int QueryType(int type, long& value) override;
    int QueryType(int type, ZUKTimeBase& value) override;
    int QueryType(int type, ZUKAudioBase& value) override;
    int CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type) override;
    void CopyAllViaSetQuery(StreamsData* source, StreamsData* destination) override;
    void CopyPriorViaSetQuery(StreamsData* source, StreamsData* destination) override;
    int ResetAllTypes() override;
    int Swap(StreamsData& a, StreamsData& b) override;
    int Copy(StreamsData& source, StreamsData& destination) override;

    // Channel entries (map, enabled, paired) and the mapped flag of `format`.
    virtual void CopyAudioMap(const ZUKAudioBase& format);
    virtual void Dump(const char* text);

    // Adds the other block's channels (max 16) and appends its sample bytes.
    StreamsDataBlip& operator+=(const StreamsDataBlip& other);
    bool operator==(const StreamsDataBlip& other) const;
    bool operator!=(const StreamsDataBlip& other) const { return !(*this == other); }

    StreamsBuffer& Buffer() { return mContents.buffer; }

private:
    struct Contents {
        StreamsBuffer buffer;
        long value4 = 0;
        ZUKAudioBase format;
        ZUKTimeBase timeBase;
        long value13 = 0;
        int32_t percent = 100;
        uint32_t value15 = 0;
    };
    static void CopyContents(const Contents& from, Contents& to);

    Contents mContents;
};
