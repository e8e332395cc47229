#include "streamsdataancillary.h"

#include <cstring>

StreamsDataAncillary::StreamsDataAncillary()
{
    SetId(kStreamsDataAncillaryId);
    mContents.caption = CaptionData();
}

StreamsDataAncillary::StreamsDataAncillary(const StreamsDataAncillary& other) : StreamsData(other)
{
    CopyContents(other.mContents, mContents);
}

StreamsDataAncillary& StreamsDataAncillary::operator=(const StreamsDataAncillary& other)
{
    if (&other != this)
        CopyContents(other.mContents, mContents);
    return *this;
}

StreamsDataAncillary::~StreamsDataAncillary() = default;

void StreamsDataAncillary::CopyContents(const Contents& from, Contents& to)
{
    memcpy(to.value, from.value, sizeof to.value);
    memcpy(&to.caption, &from.caption, sizeof(CaptionData));
    to.cc708 = from.cc708;
}

unsigned int StreamsDataAncillary::ConvertCaptionDataToInt(const CaptionData* data)
{
    if (data == nullptr)
        return 0;
    return unsigned(data->f1Byte1) | unsigned(data->f1Byte2) << 8 | unsigned(data->f2Byte1) << 16 |
           unsigned(data->f2Byte2) << 24;
}

void StreamsDataAncillary::ConvertIntToCaptionData(unsigned int word, CaptionData* data)
{
    if (data == nullptr)
        return;
    data->f1Byte1 = uint8_t(word);
    data->f1Byte2 = uint8_t(word >> 8);
    data->f2Byte1 = uint8_t(word >> 16);
    data->f2Byte2 = uint8_t(word >> 24);
    data->f1Present = (word & 0x00007F7Fu) != 0;
    data->f2Present = (word & 0x7F7F0000u) != 0;
    data->f3024Present = false;
    data->f3024Byte1 = 0xFF;
    data->f3024Byte2 = 0xFF;
}

int StreamsDataAncillary::SetType(int type, long value)
{
    if (IsIntegerId(type)) {
        mContents.value[type] = value;
        return STREAMS_STATUS_SUCCESS;
    }
    switch (type) {
    case kType608:
        ConvertIntToCaptionData(unsigned(value), &mContents.caption);
        return STREAMS_STATUS_SUCCESS;
    case kType708Address:
        return STREAMS_STATUS_UNHANDLED;
    case kType708Size:
        // Safer: a negative count is refused like a too large one; it would wrap to a huge size.
        if (value < 0 || value > long(kMax708Bytes))
            return STREAMS_STATUS_FULL;
        mContents.cc708.SetSizeWithReuse(uint32_t(value));
        // Sounder: a size the allocator could not give answers 4 instead of claiming success.
        return mContents.cc708.GetSize() == uint32_t(value) ? STREAMS_STATUS_SUCCESS : STREAMS_STATUS_FULL;
    default:
        return StreamsData::SetType(type, value);
    }
}

int StreamsDataAncillary::QueryType(int type, long& value)
{
    if (IsIntegerId(type)) {
        value = mContents.value[type];
        return STREAMS_STATUS_SUCCESS;
    }
    switch (type) {
    case kType608:
        value = long(ConvertCaptionDataToInt(&mContents.caption));
        return STREAMS_STATUS_SUCCESS;
    case kType708Address:
        value = mContents.cc708.GetSize() ? long(reinterpret_cast<uintptr_t>(mContents.cc708.GetBuffer())) : 0;
        return STREAMS_STATUS_SUCCESS;
    case kType708Size:
        value = long(mContents.cc708.GetSize());
        return STREAMS_STATUS_SUCCESS;
    default:
        return StreamsData::QueryType(type, value);
    }
}

int StreamsDataAncillary::CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type)
{
    // Safer: a null record answers 3 like an id outside 2..13 instead of being read through.
    if (source == nullptr || destination == nullptr || type < 2 || type > 13)
        return STREAMS_STATUS_UNHANDLED;
    if (type == kType708Address) {
        const long size = source->QueryInt64(kType708Size);
        const int status = destination->SetType(kType708Size, size);
        // Sounder: a refused size answers its own status (4), so the caller sees that nothing was copied.
        if (status != STREAMS_STATUS_SUCCESS)
            return status;
        if (size > 0 && destination->QueryInt64(kType708Size) == size) {
            const void* from = source->QueryPointer(kType708Address);
            void* to = destination->QueryPointer(kType708Address);
            if (from && to && from != to)
                memmove(to, from, size_t(size));
        }
        // Answers 0 on success: a code of 3 after a successful copy would read as an unhandled type.
        return STREAMS_STATUS_SUCCESS;
    }
    return destination->SetType(type, source->QueryInt64(type));
}

void StreamsDataAncillary::CopyAllViaSetQuery(StreamsData* source, StreamsData* destination)
{
    for (int type = 2; type <= 13; ++type)
        CopyTypeViaSetQuery(source, destination, type);
}

int StreamsDataAncillary::ResetAllTypes()
{
    StreamsData::ResetAllTypes();
    memset(mContents.value, 0, sizeof mContents.value);
    mContents.caption = CaptionData();
    mContents.cc708.Free();
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataAncillary::Swap(StreamsData& a, StreamsData& b)
{
    return SwapKind(a, b, kStreamsDataAncillaryId, &StreamsDataAncillary::mContents, &CopyContents);
}

int StreamsDataAncillary::Copy(StreamsData& source, StreamsData& destination)
{
    return CopyKind<StreamsDataAncillary>(source, destination);
}

int StreamsDataAncillary::Set608CaptionData(const CaptionData* data)
{
    if (data == nullptr)  // safer: a null record answers 8 instead of being read through
        return STREAMS_STATUS_RANGE;
    memcpy(&mContents.caption, data, sizeof(CaptionData));
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataAncillary::Set708CaptionData(const StreamsBuffer* data)
{
    if (data == nullptr)  // safer: a null record answers 8 instead of being read through
        return STREAMS_STATUS_RANGE;
    // Sounder: the same bound as type 11, so no way in stores more 708 bytes than the record allows.
    if (data->GetSize() > kMax708Bytes)
        return STREAMS_STATUS_FULL;
    mContents.cc708 = *data;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataAncillary::Query608CaptionData(CaptionData* data)
{
    if (data == nullptr)  // safer: a null record answers 8 instead of being read through
        return STREAMS_STATUS_RANGE;
    memcpy(data, &mContents.caption, sizeof(CaptionData));
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataAncillary::Query708CaptionData(StreamsBuffer* data)
{
    if (data == nullptr)  // safer: a null record answers 8 instead of being read through
        return STREAMS_STATUS_RANGE;
    *data = mContents.cc708;
    return STREAMS_STATUS_SUCCESS;
}

bool StreamsDataAncillary::operator==(const StreamsDataAncillary& other) const
{
    for (int type = 2; type <= 13; ++type)
        if (IsIntegerId(type) && mContents.value[type] != other.mContents.value[type])
            return false;
    // Nine bytes compared as stored (flags are 0 or 1 in every record).
    return memcmp(&mContents.caption, &other.mContents.caption, sizeof(CaptionData)) == 0;
}
