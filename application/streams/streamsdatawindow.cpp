#include "streamsdatawindow.h"

StreamsDataWindow::StreamsDataWindow() : mValue{}
{
    SetId(kStreamsDataWindowId);
    mValue[8] = 1;
    mValue[9] = 1;
}

StreamsDataWindow& StreamsDataWindow::operator=(const StreamsDataWindow& other)
{
    if (&other != this)
        for (int i = 0; i < 11; ++i)
            mValue[i] = other.mValue[i];
    return *this;
}

StreamsDataWindow::~StreamsDataWindow() = default;

int StreamsDataWindow::SetType(int type, long value)
{
    if (type < 2 || type > 10)
        return StreamsData::SetType(type, value);
    mValue[type] = type >= 8 ? (value != 0 ? 1 : 0) : value;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataWindow::QueryType(int type, long& value)
{
    if (type < 2 || type > 10)
        return StreamsData::QueryType(type, value);
    value = mValue[type];
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataWindow::Copy(StreamsData& source, StreamsData& destination)
{
    return CopyKind<StreamsDataWindow>(source, destination);
}
