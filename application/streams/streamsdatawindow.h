// Display window record, kept directly in the record:
//   2 pointer (not owned, null)   3..7 64-bit (0)   8, 9 flags (true)   10 flag (false)
#pragma once

#include "streamsdata.h"

class StreamsDataWindow : public StreamsData {
public:
    enum : int { kTypeHandle = 2 };

    StreamsDataWindow();
    StreamsDataWindow& operator=(const StreamsDataWindow& other);
    ~StreamsDataWindow() override;

    using StreamsData::QueryType;
    using StreamsData::SetType;

    int SetType(int type, long value) override;
    int QueryType(int type, long& value) override;
    int Copy(StreamsData& source, StreamsData& destination) override;

private:
    StreamsDataWindow(const StreamsDataWindow&) = delete;
    long mValue[11];
};
