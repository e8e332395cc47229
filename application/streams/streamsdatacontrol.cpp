#include "streamsdatacontrol.h"

StreamsDataControl::Contents::Contents() : value{}
{
    value[5] = 100;
    value[12] = -1;
    value[18] = -1;
}

StreamsDataControl::StreamsDataControl() { SetId(kStreamsDataControlId); }

StreamsDataControl::StreamsDataControl(int type, long value) : StreamsDataControl() { SetType(type, value); }

StreamsDataControl::StreamsDataControl(int type1, long value1, int type2, long value2) : StreamsDataControl()
{
    SetType(type1, value1);
    SetType(type2, value2);
}

StreamsDataControl::StreamsDataControl(const StreamsDataControl& other) : StreamsData(other), mContents(other.mContents)
{
}

StreamsDataControl& StreamsDataControl::operator=(const StreamsDataControl& other)
{
    if (&other != this)
        mContents = other.mContents;
    return *this;
}

StreamsDataControl::~StreamsDataControl() = default;

int StreamsDataControl::SetType(int type, long value)
{
    if (!IsIntegerId(type))
        return StreamsData::SetType(type, value);
    switch (type) {
    case kTypeCommand:
        if (value > kMaxCommand) {
            mContents.value[type] = 0;
            return STREAMS_STATUS_RANGE;
        }
        break;
    case 6:
        value = value != 0 ? 1 : 0;
        break;
    case kTypeClamped:
        value = value < 0 ? 0 : (value > 7 ? 7 : value);
        break;
    case 11:
        value = long(uint32_t(value));
        break;
    default:
        break;
    }
    mContents.value[type] = value;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataControl::SetType(int type, const ZUKTimeBase& value)
{
    if (type != kTypeTimeBase)
        return StreamsData::SetType(type, value);
    mContents.timeBase = value;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataControl::SetType(int type, const StreamsPath& value)
{
    switch (type) {
    case kTypePath:
        mContents.path9 = value;
        return STREAMS_STATUS_SUCCESS;
    case kTypePath20:
        mContents.path20 = value;
        return STREAMS_STATUS_SUCCESS;
    case kTypePath22:
        mContents.path22 = value;
        return STREAMS_STATUS_SUCCESS;
    default:
        return StreamsData::SetType(type, value);
    }
}

int StreamsDataControl::QueryType(int type, long& value)
{
    if (!IsIntegerId(type))
        return StreamsData::QueryType(type, value);
    value = mContents.value[type];
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataControl::QueryType(int type, StreamsPath& value)
{
    switch (type) {
    case kTypePath:
        value = mContents.path9;
        return STREAMS_STATUS_SUCCESS;
    case kTypePath20:
        value = mContents.path20;
        return STREAMS_STATUS_SUCCESS;
    case kTypePath22:
        value = mContents.path22;
        return STREAMS_STATUS_SUCCESS;
    default:
        return StreamsData::QueryType(type, value);
    }
}

int StreamsDataControl::QueryType(int type, ZUKTimeBase& value)
{
    if (type != kTypeTimeBase)
        return StreamsData::QueryType(type, value);
    value = mContents.timeBase;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataControl::QueryType(int type, unsigned long& value)
{
    long v = 0;
    const int status = QueryType(type, v);
    if (status == STREAMS_STATUS_SUCCESS)
        value = static_cast<unsigned long>(v);
    return status;
}

int StreamsDataControl::Copy(StreamsData& source, StreamsData& destination)
{
    return CopyKind<StreamsDataControl>(source, destination);
}

bool StreamsDataControl::operator==(const StreamsDataControl& other) const
{
    for (int type : {2, 3, 4, 5, 6, 8, 10, 11, 12, 14, 15, 16, 17, 18, 19})
        if (mContents.value[type] != other.mContents.value[type])
            return false;
    return mContents.timeBase == other.mContents.timeBase;
}
