// Level list record: one single-precision level per channel.
//   2  the level at an index (float-at-index forms; setting grows the list,
//      querying beyond the end answers 8)
//   3  the number of levels (setting resizes, new entries 0)
#pragma once

#include <vector>

#include "streamsdata.h"

class StreamsDataAnalyze : public StreamsData {
public:
    enum : int { kTypeLevel = 2, kTypeCount = 3 };
    // Longest list a record accepts (index or count beyond it answers 8).
    static constexpr unsigned int kMaxLevels = 65536;

    StreamsDataAnalyze();
    StreamsDataAnalyze(const StreamsDataAnalyze& other);
    StreamsDataAnalyze& operator=(const StreamsDataAnalyze& other);
    ~StreamsDataAnalyze() override;

    using StreamsData::QueryType;
    using StreamsData::SetType;

    int SetType(int type, long value) override;
    int SetType(int type, float value, unsigned int index) override;
    int QueryType(int type, long& value) override;
    int QueryType(int type, float& value, unsigned int index) override;
    int Copy(StreamsData& source, StreamsData& destination) override;

    // Same length and equal entries (a NaN entry is never equal).
    bool operator==(const StreamsDataAnalyze& other) const { return mLevels == other.mLevels; }
    bool operator!=(const StreamsDataAnalyze& other) const { return !(*this == other); }

    const std::vector<float>& Levels() const { return mLevels; }

private:
    std::vector<float> mLevels;
};
