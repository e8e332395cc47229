// One video frame's worth of records: up to 16 records in contiguous slots,
// each owned by the frame (keep false) or only referred to (keep true), plus
// five frame numbers that the framework gives no meaning.
#pragma once

#include <string>

#include "streamsdata.h"

class StreamsDataFrame : public StreamsData {
public:
    static constexpr unsigned int kMaxRecords = 16;

    StreamsDataFrame();
    // Deletes the records the frame owns.
    ~StreamsDataFrame() override;
    // A frame's slots are not copied: Set/Query/Copy move only stamp and map.
    StreamsDataFrame(const StreamsDataFrame&) = delete;
    StreamsDataFrame& operator=(const StreamsDataFrame&) = delete;

    using StreamsData::Swap;

    // First empty slot; 4 when all 16 are taken (the record stays the caller's).
    int AddData(StreamsData* data, bool keep) override;
    StreamsData* QueryData(unsigned int index) override;
    unsigned int QueryDataCount() override;
    long QueryFrameId() override;

    // Removes the record in the highest slot with the identifier and closes the
    // gap; the record is neither deleted nor returned. 16 when none matches.
    virtual int RemoveData(const std::string& id);
    // The n-th record (from 0, slot order) with the identifier, or null.
    virtual StreamsData* QueryDataByType(const std::string& id, unsigned int n);
    virtual unsigned int QueryDataCount(const std::string& id);
    virtual void SetFrameId(long value);
    virtual void SetFrameUser(long value);
    virtual long QueryFrameUser();
    virtual void SetFrameTime(long value);
    virtual long QueryFrameTime();
    virtual void SetFrameNumber(long value);
    virtual long QueryFrameNumber();
    virtual void SetFrameFlags(long value);
    virtual long QueryFrameFlags();
    virtual void CopyFrameData(const StreamsDataFrame& other);
    virtual void SwapFrameData(StreamsDataFrame& other);
    // All 16 slots (records and keep flags), then the frame numbers.
    virtual void Swap(StreamsDataFrame& other);
    // Position by position, up to the shorter frame: records both hold under `id`.
    virtual void Swap(StreamsDataFrame& other, const std::string& id);
    // Position by position: records of equal identifiers other than `id`.
    virtual void SwapExcept(StreamsDataFrame& other, const std::string& id);

    bool QueryKeep(unsigned int index) const { return index < kMaxRecords && mSlot[index].keep; }

private:
    struct Slot {
        StreamsData* data = nullptr;
        bool keep = false;
    };

    Slot mSlot[kMaxRecords];
    long mFrameId = 0;
    long mFrameUser = 0;
    long mFrameTime = 0;
    long mFrameNumber = 0;
    long mFrameFlags = 0;
};
