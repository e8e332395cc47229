/*
 * Holds one status record's values in a heap-allocated body and serves them by integer key. Each
 * key belongs to one of three stores: 32-bit slots, 64-bit slots or the two CPU doubles. The
 * integer accessors pick the store from the key and pass keys they do not hold to the base class.
 * Copying by set and query moves values through those accessors, while assignment and comparison
 * work on the two bodies directly.
 */
#include "enginestatus.h"

#include "enginerecord.h"

const char* const kEngineStatusId = "EngineStatus";

EngineStatus::EngineStatus() : mBody(new Body) { SetId(kEngineStatusId); }

EngineStatus::EngineStatus(const EngineStatus& other) : StreamsData(other), mBody(new Body(*other.mBody)) {}

EngineStatus& EngineStatus::operator=(const EngineStatus& other)
{
    if (&other != this)
        *mBody = *other.mBody;
    return *this;
}

EngineStatus::~EngineStatus() { delete mBody; }

void EngineStatus::Reset() { *mBody = Body(); }

int EngineStatus::SetType(int type, long value)
{
    if (Is32(type)) {
        // The key itself is the array index, so Is32() has to pass first. The value is reduced
        // modulo 2^32: -1 is kept as 4294967295.
        mBody->u32[type] = uint32_t(value);
        return STREAMS_STATUS_SUCCESS;
    }
    if (Is64(type)) {
        mBody->i64[type] = value;
        return STREAMS_STATUS_SUCCESS;
    }
    return StreamsData::SetType(type, value);
}

int EngineStatus::QueryType(int type, long& value)
{
    if (Is32(type)) {
        value = long(mBody->u32[type]);
        return STREAMS_STATUS_SUCCESS;
    }
    if (Is64(type)) {
        value = mBody->i64[type];
        return STREAMS_STATUS_SUCCESS;
    }
    return StreamsData::QueryType(type, value);
}

int EngineStatus::SetTypeDouble(int type, const double& value)
{
    if (type == kCpuTotal)
        mBody->cpuTotal = value;
    else if (type == kCpuProcess)
        mBody->cpuProcess = value;
    return STREAMS_STATUS_SUCCESS;
}

int EngineStatus::QueryTypeDouble(int type, double& value)
{
    if (type == kCpuTotal)
        value = mBody->cpuTotal;
    else if (type == kCpuProcess)
        value = mBody->cpuProcess;
    return STREAMS_STATUS_SUCCESS;
}

int EngineStatus::CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type)
{
    if (source == nullptr || destination == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    if (type == kCpuTotal || type == kCpuProcess) {
        // Starts at 0 because a query may leave its argument alone and still answer success.
        double v = 0;
        source->QueryTypeDouble(type, v);
        return destination->SetTypeDouble(type, v);
    }
    if (Is32(type) || Is64(type))
        return destination->SetType(type, source->QueryInt64(type));
    return StreamsData::CopyTypeViaSetQuery(source, destination, type);
}

void EngineStatus::CopyAllViaSetQuery(StreamsData* source, StreamsData* destination)
{
    // Counts on the keys running from 2 to 26 without a gap; a key added after kOnProgram would be
    // missed here and in operator==.
    for (int type = kDirection; type <= kOnProgram; ++type)
        CopyTypeViaSetQuery(source, destination, type);
    StreamsData::CopyAllViaSetQuery(source, destination);
}

int EngineStatus::ResetAllTypes()
{
    return EngineRecord::ResetAll(*this);
}

int EngineStatus::Swap(StreamsData& a, StreamsData& b)
{
    return EngineRecord::SwapBodies(*this, a, b, kEngineStatusId, &EngineStatus::mBody);
}

int EngineStatus::Copy(StreamsData& source, StreamsData& destination)
{
    return CopyKind<EngineStatus>(source, destination);
}

bool EngineStatus::operator==(const EngineStatus& other) const
{
    const Body& a = *mBody;
    const Body& b = *other.mBody;
    for (int t = kDirection; t <= kOnProgram; ++t) {
        if (Is32(t) && a.u32[t] != b.u32[t])
            return false;
        if (Is64(t) && a.i64[t] != b.i64[t])
            return false;
    }
    // The loads are compared exactly, so a NaN load makes a record unequal even to itself.
    return a.cpuTotal == b.cpuTotal && a.cpuProcess == b.cpuProcess;
}
