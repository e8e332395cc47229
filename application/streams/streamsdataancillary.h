// Caption record of one frame: the CEA-608 byte pairs (a CaptionData value),
// a block of CEA-708 bytes and generic integers.
//   2..8, 12, 13  64-bit values
//   9   the 608 pairs packed: bits 0-15 field 1, bits 16-31 field 2 (first byte low)
//   10  address of the 708 bytes (query only; null when none)
//   11  number of 708 bytes, at most 16,384 (above: 4, unchanged)
#pragma once

#include "kdr7caption608types.h"
#include "streamsbuffer.h"
#include "streamsdata.h"

class StreamsDataAncillary : public StreamsData {
public:
    enum : int { kType608 = 9, kType708Address = 10, kType708Size = 11 };
    static constexpr uint32_t kMax708Bytes = 0x4000;

    StreamsDataAncillary();
    StreamsDataAncillary(const StreamsDataAncillary& other);
    StreamsDataAncillary& operator=(const StreamsDataAncillary& other);
    ~StreamsDataAncillary() override;

    using StreamsData::QueryType;
    using StreamsData::SetType;
    using StreamsData::Swap;

    int SetType(int type, long value) override;
    int QueryType(int type, long& value) override;
    int CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type) override;
    void CopyAllViaSetQuery(StreamsData* source, StreamsData* destination) override;
    int ResetAllTypes() override;
    int Swap(StreamsData& a, StreamsData& b) override;
    int Copy(StreamsData& source, StreamsData& destination) override;

    // The nine caption bytes in and out (8 for a null pointer).
    virtual int Set608CaptionData(const CaptionData* data);
    // The 708 bytes in and out; more than 16,384 bytes answer 4.
    virtual int Set708CaptionData(const StreamsBuffer* data);
    virtual int Query608CaptionData(CaptionData* data);
    virtual int Query708CaptionData(StreamsBuffer* data);

    static unsigned int ConvertCaptionDataToInt(const CaptionData* data);
    // Present flags from the 7-bit data parts (parity bits do not count).
    static void ConvertIntToCaptionData(unsigned int word, CaptionData* data);

    // The thirteen integers and the nine caption bytes (708 bytes not compared).
    bool operator==(const StreamsDataAncillary& other) const;
    bool operator!=(const StreamsDataAncillary& other) const { return !(*this == other); }

private:
    struct Contents {
        long value[14] = {};  // ids 2..8, 12, 13 (other positions unused)
        CaptionData caption;
        StreamsBuffer cc708;
    };
    static bool IsIntegerId(int type) { return (type >= 2 && type <= 8) || type == 12 || type == 13; }
    static void CopyContents(const Contents& from, Contents& to);

    Contents mContents;
};
