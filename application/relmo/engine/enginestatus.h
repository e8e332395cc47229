// Status of one engine channel at one frame: direction, channel, bank, card,
// input status and formats, frame figures, host loads and network counters,
// tally. Class id "EngineStatus".
#pragma once

#include <cstdint>

#include "streamsdata.h"

extern const char* const kEngineStatusId;

class EngineStatus : public StreamsData {
public:
    enum : int {
        kDirection = 2,
        kChannel = 3,
        kBank = 4,
        kDevice = 5,
        kInputStatus = 6,
        kSdiFormat = 7,
        kNdiFormat = 8,
        kReferenceFormat = 9,
        kFrameNumber = 10,
        kFramesDropped = 11,
        kBufferLevel = 12,
        kVideoDrift = 13,
        kAudioDrift = 14,
        kCpuTotal = 15,
        kCpuProcess = 16,
        kNet1TxDropped = 17,
        kNet1RxDropped = 18,
        kNet1TxErrors = 19,
        kNet1RxErrors = 20,
        kNet2TxDropped = 21,
        kNet2RxDropped = 22,
        kNet2TxErrors = 23,
        kNet2RxErrors = 24,
        kOnPreview = 25,
        kOnProgram = 26,
    };
    // Values of kInputStatus. An NDI-to-SDI channel without pictures, or
    // with pictures its mode cannot play, says so with its own status, as
    // no played frame carries one then.
    enum : long {
        kInputNone = 0,
        kInputValid = 1,
        kInputUnsupported = 2,  // SDI to NDI: a signal the channel cannot capture
        kInputNoPictures = 2,  // a source is chosen but no picture came for a while
        kInputOutsideMode = 3, // the pictures' raster cannot go out in the channel's mode; key 8 names it
    };

    EngineStatus();
    EngineStatus(const EngineStatus& other);
    EngineStatus& operator=(const EngineStatus& other);
    ~EngineStatus() override;

    using StreamsData::QueryType;
    using StreamsData::SetType;
    using StreamsData::Swap;

    int SetType(int type, long value) override;
    int QueryType(int type, long& value) override;
    // Keys 15 and 16 only; every call answers 0, other keys are left alone.
    int SetTypeDouble(int type, const double& value) override;
    int QueryTypeDouble(int type, double& value) override;
    int SetType(int type, double value) { return SetTypeDouble(type, value); }
    int CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type) override;
    void CopyAllViaSetQuery(StreamsData* source, StreamsData* destination) override;
    int ResetAllTypes() override;
    int Swap(StreamsData& a, StreamsData& b) override;
    int Copy(StreamsData& source, StreamsData& destination) override;

    virtual void Reset();

    bool operator==(const EngineStatus& other) const;
    bool operator!=(const EngineStatus& other) const { return !(*this == other); }

private:
    struct Body {
        uint32_t u32[27] = {};  // keys 2-9, 25, 26
        int64_t i64[27] = {};   // keys 10-14, 17-24
        double cpuTotal = 0;
        double cpuProcess = 0;
    };
    static bool Is32(int type) { return (type >= kDirection && type <= kReferenceFormat) || type == kOnPreview || type == kOnProgram; }
    static bool Is64(int type) { return (type >= kFrameNumber && type <= kAudioDrift) || (type >= kNet1TxDropped && type <= kNet2RxErrors); }

    Body* mBody;
};
