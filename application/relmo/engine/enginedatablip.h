// Block of audio samples with its format; the record the engine's audio
// analyser accepts. Class id "EngineDataBlip".
#pragma once

#include <cstdint>

#include "audiobase.h"
#include "enginebuffer.h"
#include "streamsdata.h"
#include "system/zuktimebase.h"

extern const char* const kEngineDataBlipId;

class EngineDataBlip : public StreamsData {
public:
    // Item numbers for SetType and QueryType. kRate to kInterleaved, apart from the integer items
    // around them, each reach one part of the format that kFormat carries whole, so setting either
    // way changes the same data.
    enum : int {
        kAddress = 2,
        kSize = 3,
        kValue4 = 4,
        kFormat = 5,
        kTimeBase = 6,
        kRate = 7,
        kSampleSize = 8,
        kChannels = 9,
        kBigEndian = 10,
        kFloat = 11,
        kInterleaved = 12,
        kValue13 = 13,
        kSpan = 14,
    };

    EngineDataBlip();
    EngineDataBlip(const EngineDataBlip& other);
    EngineDataBlip& operator=(const EngineDataBlip& other);
    ~EngineDataBlip() override;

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

    // Puts the Body's fields back to their defaults, span 100 included; the defaults are written
    // out again there, so both places must change together.
    virtual void Reset();
    virtual void CopyAudioMap(const ZUKAudioBase& format);
    // Does nothing in this class and ignores its text; a derived class may override it.
    virtual void Dump(const char* text);

    EngineDataBlip& operator+=(const EngineDataBlip& other);
    bool operator==(const EngineDataBlip& other) const;
    bool operator!=(const EngineDataBlip& other) const { return !(*this == other); }

    // Hands out the live buffer, not a copy: resizing it changes what kSize answers, and leaves
    // the format's channel count as it was.
    EngineBuffer& Buffer() { return mBody->buffer; }

private:
    struct Body {
        EngineBuffer buffer;
        int64_t value4 = 0;
        ZUKAudioBase format;
        ZUKTimeBase timeBase;
        int64_t value13 = 0;
        int32_t span = 100;
    };

    // Owned by this object, created in both constructors and deleted in the destructor; the
    // methods use it without a null check.
    Body* mBody;
};
