// Description of one device channel. Integer ids 2..23 with their own widths:
//   2 int32 (-1)   3, 6 int64   4, 5, 9..15, 17, 20, 22 uint32   16 int32
//   7 ZUK_PixelFormat (0..62)   8 ZUK_VideoFormat (0..99)  (larger: 0 and 8)
//   18 flag (false)   19 flag (true)   21 uint32 (15)   23 uint32 (1)
#pragma once

#include "streamsdata.h"

class StreamsDataDevice : public StreamsData {
public:
    enum : int { kTypePixelFormat = 7, kTypeVideoFormat = 8 };

    StreamsDataDevice();
    StreamsDataDevice& operator=(const StreamsDataDevice& other);
    ~StreamsDataDevice() override;

    using StreamsData::QueryType;
    using StreamsData::SetType;

    int SetType(int type, long value) override;
    int QueryType(int type, long& value) override;
    int Copy(StreamsData& source, StreamsData& destination) override;
    // The time base of the video format in type 8, whatever id is passed.
    virtual ZUKTimeBase QueryTimeBase(int type);

private:
    StreamsDataDevice(const StreamsDataDevice&) = delete;
    long mValue[24];
};
