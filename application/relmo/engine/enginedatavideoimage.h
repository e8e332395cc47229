// One picture of the video engine: geometry, pixel code, pixel buffer (an
// EngineBuffer) and timing. Class id "EngineDataVideoImage".
#pragma once

#include <cstdint>

#include "enginebuffer.h"
#include "fourcc.h"
#include "streamsdata.h"
#include "streamsrect.h"
#include "system/zuktimebase.h"

extern const char* const kEngineDataVideoImageId;

// Values are reached by key rather than by accessor, which lets StreamsData code handle a picture
// without including this header.
class EngineDataVideoImage : public StreamsData {
public:
    // The key decides the overload: kRect takes a rectangle, kTimeBase a time base and the others
    // an integer. The numbers must stay distinct because they are case labels in the same
    // switches.
    enum : int {
        kWidth = 2,
        kHeight = 3,
        kRect = 4,
        kFourcc = 5,
        kRowBytes = 6,
        kFrameCount = 7,
        kTimeBase = 8,
        // Setting it may move the pixels, so kAddress must be queried again afterwards.
        kSize = 9,
        // Limited to 0 through 2; the device code writes 0 for progressive formats and 1 for
        // others.
        kScan = 10,
        // The device code reads and writes this in units of 100 ns, not in frames.
        kTimecode = 11,
        kReserved12 = 12,
        kFrameTime = 13,
        kDropFrame = 14,
        kAddress = 15,
        kActualSize = 16,
        kBitsPerComponent = 17,
        kVideoFormat = 18,
        kReserved19 = 19,
    };
    // Largest picture buffer accepted (an 8K 16-bit RGBA frame and then some).
    static constexpr long kMaxBytes = 284164096;

    EngineDataVideoImage();
    EngineDataVideoImage(const EngineDataVideoImage& other);
    EngineDataVideoImage& operator=(const EngineDataVideoImage& other);
    ~EngineDataVideoImage() override;

    using StreamsData::QueryType;
    using StreamsData::SetType;
    using StreamsData::Swap;

    int SetType(int type, long value) override;
    int SetType(int type, const StreamsRect& value) override;
    int SetType(int type, const ZUKTimeBase& value) override;
    int QueryType(int type, long& value) override;
    int QueryType(int type, StreamsRect& value) override;
    int QueryType(int type, ZUKTimeBase& value) override;
    int CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type) override;
    void CopyAllViaSetQuery(StreamsData* source, StreamsData* destination) override;
    void CopyPriorViaSetQuery(StreamsData* source, StreamsData* destination) override;
    int ResetAllTypes() override;
    int Swap(StreamsData& a, StreamsData& b) override;
    int Copy(StreamsData& source, StreamsData& destination) override;

    virtual void Reset();

    bool operator==(const EngineDataVideoImage& other) const;
    bool operator!=(const EngineDataVideoImage& other) const { return !(*this == other); }

    // Gives direct access to the buffer inside the body, so the reference must not outlive the
    // object.
    EngineBuffer& Buffer() { return mBody->buffer; }

private:
    struct Body {
        EngineBuffer buffer;
        StreamsRect rect;
        uint32_t fourcc = 0;
        int32_t rowBytes = 0;
        int64_t frameCount = 0;
        ZUKTimeBase timeBase;
        int32_t scan = 0;
        int64_t timecode = 0;
        int32_t reserved12 = 0;
        int64_t frameTime = 0;
        bool dropFrame = false;
        int32_t bits = 0;
        int32_t videoFormat = 0;
        int32_t reserved19 = 0;
    };

    // Owned by the object and deleted in the destructor. Copies go through the contents, not the
    // pointer.
    Body* mBody;
};
