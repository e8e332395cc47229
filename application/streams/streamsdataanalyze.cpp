#include "streamsdataanalyze.h"

#include <cmath>

StreamsDataAnalyze::StreamsDataAnalyze() { SetId(kStreamsDataAnalyzeId); }

StreamsDataAnalyze::StreamsDataAnalyze(const StreamsDataAnalyze& other) : StreamsData(other), mLevels(other.mLevels) {}

StreamsDataAnalyze& StreamsDataAnalyze::operator=(const StreamsDataAnalyze& other)
{
    if (&other != this)
        mLevels = other.mLevels;
    return *this;
}

StreamsDataAnalyze::~StreamsDataAnalyze() = default;

int StreamsDataAnalyze::SetType(int type, long value)
{
    if (type != kTypeCount)
        return StreamsData::SetType(type, value);
    // Safer: a negative or huge count answers 8 instead of exhausting memory (one level per channel).
    if (value < 0 || value > long(kMaxLevels))
        return STREAMS_STATUS_RANGE;
    mLevels.resize(size_t(value), 0.0f);
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataAnalyze::SetType(int type, float value, unsigned int index)
{
    if (type != kTypeLevel) {
        // Other ids take the value as an integer, truncated toward zero. Sounder: a NaN,
        // infinite or out-of-range value answers 8, as its conversion to an integer is undefined.
        if (!std::isfinite(value) || std::fabs(value) >= 9.2e18f)
            return STREAMS_STATUS_RANGE;
        return StreamsData::SetType(type, long(value));
    }
    // Safer: an index at or past the cap answers 8 instead of growing the list without bound.
    if (index >= kMaxLevels)
        return STREAMS_STATUS_RANGE;
    if (index >= mLevels.size())
        mLevels.resize(size_t(index) + 1, 0.0f);
    mLevels[index] = value;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataAnalyze::QueryType(int type, long& value)
{
    if (type != kTypeCount)
        return StreamsData::QueryType(type, value);
    value = long(mLevels.size());
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataAnalyze::QueryType(int type, float& value, unsigned int index)
{
    if (type != kTypeLevel) {
        long v = 0;
        const int status = StreamsData::QueryType(type, v);
        if (status == STREAMS_STATUS_SUCCESS)
            value = float(v);
        return status;
    }
    if (index >= mLevels.size())
        return STREAMS_STATUS_RANGE;
    value = mLevels[index];
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataAnalyze::Copy(StreamsData& source, StreamsData& destination)
{
    return CopyKind<StreamsDataAnalyze>(source, destination);
}
