// Control record: a command (type 2, 0..52) and its parameters.
//   3, 4, 10, 13..17, 19, 21: 64-bit, default 0    5: default 100
//   6: flag          7: ZUKTimeBase         8: clamped into 0..7
//   9, 20, 22: StreamsPath                  11: unsigned 32-bit
//   12, 18: default -1
#pragma once

#include "streamsdata.h"

class StreamsDataControl : public StreamsData {
public:
    enum : int { kTypeCommand = 2, kTypeTimeBase = 7, kTypeClamped = 8, kTypePath = 9, kTypePath20 = 20, kTypePath22 = 22 };
    static constexpr long kMaxCommand = 52;

    StreamsDataControl();
    StreamsDataControl(int type, long value);
    StreamsDataControl(int type1, long value1, int type2, long value2);
    StreamsDataControl(const StreamsDataControl& other);
    StreamsDataControl& operator=(const StreamsDataControl& other);
    ~StreamsDataControl() override;

    using StreamsData::QueryType;
    using StreamsData::SetType;

    int SetType(int type, long value) override;
    int SetType(int type, const ZUKTimeBase& value) override;
    int SetType(int type, const StreamsPath& value) override;
    int QueryType(int type, long& value) override;
    int QueryType(int type, StreamsPath& value) override;
    int QueryType(int type, ZUKTimeBase& value) override;
    int Copy(StreamsData& source, StreamsData& destination) override;
    // Types 2, 4 and 10 as unsigned values; others the signed value reinterpreted.
    virtual int QueryType(int type, unsigned long& value);

    // Types 2..8, 10..12 and 14..19.
    bool operator==(const StreamsDataControl& other) const;
    bool operator!=(const StreamsDataControl& other) const { return !(*this == other); }

private:
    struct Contents {
        long value[22];  // integer ids 2..21 at their own index (paths and time base apart)
        ZUKTimeBase timeBase;
        StreamsPath path9;
        StreamsPath path20;
        StreamsPath path22;
        Contents();
    };
    static bool IsIntegerId(int type)
    {
        return type >= 2 && type <= 21 && type != kTypeTimeBase && type != kTypePath && type != kTypePath20;
    }

    Contents mContents;
};
