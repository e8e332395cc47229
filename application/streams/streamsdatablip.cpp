#include "streamsdatablip.h"

#include <cstring>
#include <utility>

StreamsDataBlip::StreamsDataBlip() { SetId(kStreamsDataBlipId); }

StreamsDataBlip::StreamsDataBlip(const StreamsDataBlip& other) : StreamsData(other)
{
    CopyContents(other.mContents, mContents);
}

StreamsDataBlip& StreamsDataBlip::operator=(const StreamsDataBlip& other)
{
    if (&other != this)
        CopyContents(other.mContents, mContents);
    return *this;
}

StreamsDataBlip::~StreamsDataBlip() = default;

void StreamsDataBlip::CopyContents(const Contents& from, Contents& to)
{
    to.buffer = from.buffer;
    to.value4 = from.value4;
    to.format = from.format;
    to.timeBase = from.timeBase;
    to.value13 = from.value13;
    to.percent = from.percent;
    to.value15 = from.value15;
}

int StreamsDataBlip::SetType(int type, long value)
{
    Contents& c = mContents;
    switch (type) {
    case kTypeSize:
        // Safer: a byte count outside 32 bits answers 8 instead of being cut to a
        // different size; one that cannot be allocated leaves an empty buffer and answers 4.
        if (value < 0 || value > long(UINT32_MAX))
            return STREAMS_STATUS_RANGE;
        c.buffer.SetSizeWithReuse(uint32_t(value));
        return c.buffer.GetSize() == uint32_t(value) ? STREAMS_STATUS_SUCCESS : STREAMS_STATUS_FULL;
    case kType4:
        c.value4 = value;
        return STREAMS_STATUS_SUCCESS;
    case kTypeRate:
        c.format.SetRate(uint32_t(value));
        return STREAMS_STATUS_SUCCESS;
    case kTypeSampleSize:
        c.format.SetSize(uint32_t(value));
        return STREAMS_STATUS_SUCCESS;
    case kTypeChannels:
        // A negative count reads as a huge unsigned one and so stores 16, like any count above 16.
        c.format.SetChannelCount(value < 0 ? ZUKAudioBase::kMaxChannels : uint32_t(value > 16 ? 16 : value));
        return STREAMS_STATUS_SUCCESS;
    case kTypeBigEndian:
        c.format.SetBigEndian(value != 0);
        return STREAMS_STATUS_SUCCESS;
    case kTypeFloat:
        c.format.SetFloat(value != 0);
        return STREAMS_STATUS_SUCCESS;
    case kTypeInterleaved:
        c.format.SetInterleaved(value != 0);
        return STREAMS_STATUS_SUCCESS;
    case kType13:
        c.value13 = value;
        return STREAMS_STATUS_SUCCESS;
    case kTypePercent:
        c.percent = int32_t(value);
        return STREAMS_STATUS_SUCCESS;
    case kType15:
        c.value15 = uint32_t(value);
        return STREAMS_STATUS_SUCCESS;
    case kTypeAddress:
        return STREAMS_STATUS_UNHANDLED;
    default:
        return StreamsData::SetType(type, value);
    }
}

int StreamsDataBlip::SetType(int type, const ZUKTimeBase& value)
{
    if (type != kTypeTimeBase)
        return StreamsData::SetType(type, value);
    mContents.timeBase = value;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataBlip::SetType(int type, const ZUKAudioBase& value)
{
    if (type != kTypeFormat)
        return StreamsData::SetType(type, value);
    mContents.format = value;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataBlip::QueryType(int type, long& value)
{
    const Contents& c = mContents;
    switch (type) {
    case kTypeAddress:
        value = c.buffer.GetSize() ? long(reinterpret_cast<uintptr_t>(c.buffer.GetBuffer())) : 0;
        return STREAMS_STATUS_SUCCESS;
    case kTypeSize:
        value = long(c.buffer.GetSize());
        return STREAMS_STATUS_SUCCESS;
    case kType4:
        value = c.value4;
        return STREAMS_STATUS_SUCCESS;
    case kTypeRate:
        value = long(c.format.GetRate());
        return STREAMS_STATUS_SUCCESS;
    case kTypeSampleSize:
        value = long(c.format.GetSize());
        return STREAMS_STATUS_SUCCESS;
    case kTypeChannels:
        value = long(c.format.GetChannelCount());
        return STREAMS_STATUS_SUCCESS;
    case kTypeBigEndian:
        value = long(c.format.GetBigEndian());
        return STREAMS_STATUS_SUCCESS;
    case kTypeFloat:
        value = long(c.format.GetFloat());
        return STREAMS_STATUS_SUCCESS;
    case kTypeInterleaved:
        value = long(c.format.GetInterleaved());
        return STREAMS_STATUS_SUCCESS;
    case kType13:
        value = c.value13;
        return STREAMS_STATUS_SUCCESS;
    case kTypePercent:
        value = c.percent;
        return STREAMS_STATUS_SUCCESS;
    case kType15:
        value = long(c.value15);
        return STREAMS_STATUS_SUCCESS;
    default:
        return StreamsData::QueryType(type, value);
    }
}

int StreamsDataBlip::QueryType(int type, ZUKTimeBase& value)
{
    if (type != kTypeTimeBase)
        return StreamsData::QueryType(type, value);
    value = mContents.timeBase;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataBlip::QueryType(int type, ZUKAudioBase& value)
{
    if (type != kTypeFormat)
        return StreamsData::QueryType(type, value);
    value = mContents.format;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataBlip::CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type)
{
    // Safer: a null record answers 3 instead of being read through.
    if (source == nullptr || destination == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    switch (type) {
    case kTypeAddress: {
        const int32_t size = source->QueryInt32(kTypeSize);
        const int status = destination->SetType(kTypeSize, long(size));
        // Bytes move only when the destination really holds that many.
        if (status == STREAMS_STATUS_SUCCESS && size > 0 && destination->QueryInt64(kTypeSize) == size) {
            const void* from = source->QueryPointer(kTypeAddress);
            void* to = destination->QueryPointer(kTypeAddress);
            if (from && to && from != to)
                memmove(to, from, size_t(size));
        }
        return status;
    }
    case kTypeSize:
    case kType4:
    case kType13:
    case kTypePercent:
    case kType15:
        return destination->SetType(type, source->QueryInt64(type));
    case kTypeFormat:
        return destination->SetType(type, source->QueryAudioBase(type));
    case kTypeTimeBase:
        return destination->SetType(type, source->QueryTimeBase(type));
    default:
        return StreamsData::CopyTypeViaSetQuery(source, destination, type);
    }
}

void StreamsDataBlip::CopyAllViaSetQuery(StreamsData* source, StreamsData* destination)
{
    for (int type = kTypeAddress; type <= kType15; ++type)
        CopyTypeViaSetQuery(source, destination, type);
    StreamsData::CopyAllViaSetQuery(source, destination);
}

void StreamsDataBlip::CopyPriorViaSetQuery(StreamsData* source, StreamsData* destination)
{
    for (int type : {kType4, kType13, kType15, kTypePercent})
        CopyTypeViaSetQuery(source, destination, type);
}

int StreamsDataBlip::ResetAllTypes()
{
    StreamsData::ResetAllTypes();
    Contents& c = mContents;
    c.buffer.Free();
    c.value4 = 0;
    c.format = ZUKAudioBase();
    c.timeBase = ZUKTimeBase();
    c.value13 = 0;
    c.percent = 100;
    c.value15 = 0;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataBlip::Swap(StreamsData& a, StreamsData& b)
{
    return SwapKind(a, b, kStreamsDataBlipId, &StreamsDataBlip::mContents, &CopyContents);
}

int StreamsDataBlip::Copy(StreamsData& source, StreamsData& destination)
{
    return CopyKind<StreamsDataBlip>(source, destination);
}

void StreamsDataBlip::CopyAudioMap(const ZUKAudioBase& format)
{
    ZUKAudioBase& f = mContents.format;
    for (uint32_t ch = 0; ch < ZUKAudioBase::kMaxChannels; ++ch) {
        f.SetChannelMap(ch, format.GetChannelMap(ch));
        f.SetChannelEnabled(ch, format.IsChannelEnabled(ch));
        f.SetChannelPaired(ch, format.IsChannelPaired(ch));
    }
    f.SetMapped(format.GetMapped());
}

void StreamsDataBlip::Dump(const char*) {}

StreamsDataBlip& StreamsDataBlip::operator+=(const StreamsDataBlip& other)
{
    const StreamsBuffer& theirs = other.mContents.buffer;
    if (theirs.GetBuffer() == nullptr || theirs.GetSize() == 0)
        return *this;
    ZUKAudioBase& f = mContents.format;
    f.SetChannelCount(f.GetChannelCount() + other.mContents.format.GetChannelCount());
    mContents.buffer += theirs;
    return *this;
}

bool StreamsDataBlip::operator==(const StreamsDataBlip& other) const
{
    const Contents& a = mContents;
    const Contents& b = other.mContents;
    if (a.format != b.format || a.timeBase != b.timeBase || a.value4 != b.value4 || a.value13 != b.value13 ||
        a.percent != b.percent || a.value15 != b.value15 || a.buffer.GetSize() != b.buffer.GetSize())
        return false;
    // Two empty buffers hold the same (no) bytes.
    return a.buffer.GetSize() == 0 || a.buffer == b.buffer;
}
