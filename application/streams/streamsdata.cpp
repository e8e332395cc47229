#include "streamsdata.h"

#include <utility>

#include "system/zuktime.h"

StreamsData::StreamsData() : mStamp(long(ZUKTime::GetSystemCounter())) { SetId(kStreamsDataId); }

StreamsData::~StreamsData() = default;

int StreamsData::Query(StreamsData& data)
{
    if (!IsSameId(data))
        return STREAMS_STATUS_UNHANDLED;
    return Copy(*this, data);
}

int StreamsData::Set(StreamsData& data)
{
    if (!IsSameId(data))
        return STREAMS_STATUS_UNHANDLED;
    return Copy(data, *this);
}

int StreamsData::SetType(int type, long value)
{
    if (type != kTypeStamp)
        return STREAMS_STATUS_UNHANDLED;
    mStamp = value;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsData::SetType(int, long, unsigned int) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::SetType(int, float, unsigned int) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::SetType(int, StreamsPath&, unsigned int) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::SetType(int, StreamsColor) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::SetType(int, const ZUKTimeBase&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::SetType(int, const ZUKAudioBase&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::SetType(int, const StreamsPath&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::SetType(int, const StreamsRect&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::SetType(int, StreamsMetadata&) { return STREAMS_STATUS_UNHANDLED; }

int StreamsData::SetType(int type, const StreamsDataMap& value)
{
    if (type != kTypeMap)
        return STREAMS_STATUS_UNHANDLED;
    if (&value != &mMap)
        mMap = value;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsData::SetTypeDouble(int, const double&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::SetType(int, const StreamsCallback&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::SetType(int, const StreamsHdr&) { return STREAMS_STATUS_UNHANDLED; }

int StreamsData::QueryType(int type, long& value)
{
    if (type != kTypeStamp)
        return STREAMS_STATUS_UNHANDLED;
    value = mStamp;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsData::QueryType(int, long&, unsigned int) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::QueryType(int, float&, unsigned int) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::QueryType(int, StreamsPath&, unsigned int) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::QueryType(int, StreamsColor&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::QueryType(int, StreamsPath&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::QueryType(int, StreamsRect&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::QueryType(int, ZUKTimeBase&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::QueryType(int, ZUKAudioBase&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::QueryType(int, StreamsMetadata&) { return STREAMS_STATUS_UNHANDLED; }

int StreamsData::QueryType(int type, StreamsDataMap& value)
{
    if (type != kTypeMap)
        return STREAMS_STATUS_UNHANDLED;
    if (&value != &mMap)
        value = mMap;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsData::QueryTypeDouble(int, double&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::QueryType(int, StreamsCallback&) { return STREAMS_STATUS_UNHANDLED; }
int StreamsData::QueryType(int, StreamsHdr&) { return STREAMS_STATUS_UNHANDLED; }

int StreamsData::CopyIntType(StreamsData* source, int type)
{
    if (source == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    long value = 0;
    const int status = source->QueryType(type, value);
    if (status != STREAMS_STATUS_SUCCESS)
        return status;
    return SetType(type, value);
}

int StreamsData::CopyType(StreamsData* source, int type) { return CopyTypeViaSetQuery(source, this, type); }

int StreamsData::CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type)
{
    // Safer: a null record answers 3 instead of being read or written through.
    if (source == nullptr || destination == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    if (type == kTypeStamp)
        return destination->SetType(kTypeStamp, source->QueryInt64(kTypeStamp));
    if (type == kTypeMap)
        return destination->SetType(kTypeMap, source->QueryMap(kTypeMap));
    return STREAMS_STATUS_UNHANDLED;
}

void StreamsData::CopyAllViaSetQuery(StreamsData* source, StreamsData* destination)
{
    StreamsData::CopyTypeViaSetQuery(source, destination, kTypeStamp);
    StreamsData::CopyTypeViaSetQuery(source, destination, kTypeMap);
}

void StreamsData::CopyPriorViaSetQuery(StreamsData*, StreamsData*) {}

int32_t StreamsData::QueryInt(int type) { return int32_t(QueryInt64(type)); }

int32_t StreamsData::QueryInt32(int type) { return int32_t(QueryInt64(type)); }

int StreamsData::AddData(StreamsData*, bool) { return STREAMS_STATUS_UNHANDLED; }

StreamsData* StreamsData::QueryData(unsigned int) { return nullptr; }

unsigned int StreamsData::QueryDataCount() { return 0; }

long StreamsData::QueryFrameId() { return 0; }

long StreamsData::Serialize(void*, long) { return 0; }

long StreamsData::Deserialize(void*, long) { return 0; }

int StreamsData::ResetAllTypes()
{
    mStamp = long(ZUKTime::GetSystemCounter());
    mMap.clear();
    mLastStatus = 0;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsData::AddType(int type, long amount)
{
    long value = 0;
    const int status = QueryType(type, value);
    if (status != STREAMS_STATUS_SUCCESS)
        return status;
    return SetType(type, long(uint64_t(value) + uint64_t(amount)));
}

int StreamsData::Swap(StreamsData& a, StreamsData& b)
{
    if (&a == &b)
        return STREAMS_STATUS_SUCCESS;
    std::swap(a.mStamp, b.mStamp);
    a.mMap.swap(b.mMap);
    std::swap(a.mLastStatus, b.mLastStatus);
    return STREAMS_STATUS_SUCCESS;
}

int StreamsData::Copy(StreamsData& source, StreamsData& destination)
{
    if (&source == &destination)
        return STREAMS_STATUS_SUCCESS;
    destination.mStamp = source.mStamp;
    destination.mMap = source.mMap;
    return STREAMS_STATUS_SUCCESS;
}

long StreamsData::QueryInt64(int type)
{
    long value = 0;
    if (StoreStatus(QueryType(type, value)) != STREAMS_STATUS_SUCCESS)
        return 0;
    return value;
}

long StreamsData::QueryInt64(int type, unsigned int index)
{
    long value = 0;
    if (StoreStatus(QueryType(type, value, index)) != STREAMS_STATUS_SUCCESS)
        return 0;
    return value;
}

void* StreamsData::QueryPointer(int type) { return reinterpret_cast<void*>(QueryInt64(type)); }

double StreamsData::QueryDouble(int type) { return double(QueryInt(type)); }

float StreamsData::QueryFloat(int type) { return float(QueryInt(type)); }

bool StreamsData::QueryBool(int type) { return QueryInt(type) != 0; }

namespace {
template <typename T>
T QueryValue(StreamsData& record, int type, int& status)
{
    T value;
    status = record.QueryType(type, value);
    if (status != STREAMS_STATUS_SUCCESS)
        return T();
    return value;
}
}  // namespace

StreamsColor StreamsData::QueryColor(int type) { return QueryValue<StreamsColor>(*this, type, mLastStatus); }

StreamsPath StreamsData::QueryPath(int type) { return QueryValue<StreamsPath>(*this, type, mLastStatus); }

StreamsRect StreamsData::QueryRect(int type) { return QueryValue<StreamsRect>(*this, type, mLastStatus); }

ZUKTimeBase StreamsData::QueryTimeBase(int type) { return QueryValue<ZUKTimeBase>(*this, type, mLastStatus); }

ZUKAudioBase StreamsData::QueryAudioBase(int type) { return QueryValue<ZUKAudioBase>(*this, type, mLastStatus); }

StreamsMetadata StreamsData::QueryMetadata(int type) { return QueryValue<StreamsMetadata>(*this, type, mLastStatus); }

StreamsCallback StreamsData::QueryCallback(int type) { return QueryValue<StreamsCallback>(*this, type, mLastStatus); }

StreamsHdr StreamsData::QueryHdr(int type) { return QueryValue<StreamsHdr>(*this, type, mLastStatus); }

StreamsDataMap StreamsData::QueryMap(int type)
{
    if (type != kTypeMap) {
        mLastStatus = STREAMS_STATUS_UNHANDLED;
        return StreamsDataMap();
    }
    mLastStatus = STREAMS_STATUS_SUCCESS;
    return mMap;
}
