#include "streamslib.h"

StreamsLib::StreamsLib() : mConnections(new std::vector<LibPointer>()) { SetId(kStreamsLibId); }

StreamsLib::~StreamsLib() { delete mConnections; }

int StreamsLib::Query(StreamsData&) { return STREAMS_STATUS_UNHANDLED; }

int StreamsLib::Set(StreamsData&) { return STREAMS_STATUS_UNHANDLED; }

int StreamsLib::Open() { return STREAMS_STATUS_SUCCESS; }

int StreamsLib::Open(StreamsData& data)
{
    const int status = Set(data);
    if (status != STREAMS_STATUS_SUCCESS)
        return status;
    return Open();
}

int StreamsLib::Open(StreamsData& first, StreamsData& second)
{
    int status = Set(first);
    if (status != STREAMS_STATUS_SUCCESS)
        return status;
    status = Set(second);
    if (status != STREAMS_STATUS_SUCCESS)
        return status;
    return Open();
}

int StreamsLib::Close() { return STREAMS_STATUS_SUCCESS; }

int StreamsLib::Read(StreamsData&) { return STREAMS_STATUS_UNHANDLED; }

namespace {
// Frames nested deeper than this (only a frame that contains itself through
// other frames gets there) are not written, so such a frame answers 3 instead
// of recursing until the thread's stack runs out.
constexpr int kMaxFrameDepth = 16;
thread_local int t_frameDepth = 0;
}  // namespace

int StreamsLib::Write(StreamsData& data)
{
    if (!data.IsSameId(kStreamsDataFrameId))
        return STREAMS_STATUS_UNHANDLED;
    if (t_frameDepth >= kMaxFrameDepth)
        return STREAMS_STATUS_UNHANDLED;
    ++t_frameDepth;
    int status = STREAMS_STATUS_UNHANDLED;
    const unsigned int n = data.QueryDataCount();
    for (unsigned int i = 0; i < n; ++i) {
        StreamsData* record = data.QueryData(i);
        if (record == nullptr)
            continue;
        status = Write(*record);
    }
    --t_frameDepth;
    return status;
}

int StreamsLib::Do(StreamsData&, StreamsData&) { return STREAMS_STATUS_UNHANDLED; }

int StreamsLib::SetSEH(StreamsData& data) { return Set(data); }
int StreamsLib::QuerySEH(StreamsData& data) { return Query(data); }
int StreamsLib::ReadSEH(StreamsData& data) { return Read(data); }
int StreamsLib::WriteSEH(StreamsData& data) { return Write(data); }
int StreamsLib::DoSEH(StreamsData& in, StreamsData& out) { return Do(in, out); }

int StreamsLib::Connect(StreamsLib& module, unsigned int index)
{
    // Connection numbers are small; a wild index would grow the list without bound.
    if (index >= kMaxConnections)
        return STREAMS_STATUS_RANGE;
    ZUKAutoLock hold(&mConnectionLock);
    if (index >= mConnections->size())
        mConnections->resize(size_t(index) + 1);
    (*mConnections)[index].mModule = &module;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsLib::Disconnect(unsigned int index)
{
    ZUKAutoLock hold(&mConnectionLock);
    if (index >= mConnections->size())
        return STREAMS_STATUS_UNHANDLED;
    (*mConnections)[index].mModule = nullptr;
    return STREAMS_STATUS_SUCCESS;
}

StreamsLib* StreamsLib::QueryConnect(unsigned int index)
{
    ZUKAutoLock hold(&mConnectionLock);
    if (index >= mConnections->size())
        return nullptr;
    return (*mConnections)[index].mModule;
}

void StreamsLib::Log(const char*, ...) {}
void StreamsLib::LogWithStamp(const char*, ...) {}
void StreamsLib::LogWithDataAndTime(StreamsData&, long, const char*, ...) {}
void StreamsLib::Dump(void*, long) {}
int StreamsLib::LogBase(const char*, const char*, long, StreamsData*) { return 0; }

StreamsLib* StreamsLib::QueryConnectedIo(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const std::string wanted(name);
    ZUKAutoLock hold(&mConnectionLock);
    for (size_t i = 1; i < mConnections->size(); ++i) {
        StreamsLib* module = (*mConnections)[i].mModule;
        if (module && module->IsCompatibleType(wanted))
            return module;
    }
    return nullptr;
}

unsigned int StreamsLib::QueryConnectionCount()
{
    ZUKAutoLock hold(&mConnectionLock);
    return unsigned(mConnections->size());
}
