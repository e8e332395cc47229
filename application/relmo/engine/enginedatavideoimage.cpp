#include "enginedatavideoimage.h"

#include <cstring>
#include <utility>

const char* const kEngineDataVideoImageId = "EngineDataVideoImage";

EngineDataVideoImage::EngineDataVideoImage() : mBody(new Body)
{
    SetId(kEngineDataVideoImageId);
}

EngineDataVideoImage::EngineDataVideoImage(const EngineDataVideoImage& other) : StreamsData(other), mBody(new Body)
{
    Assign(*other.mBody, *mBody);
}

EngineDataVideoImage& EngineDataVideoImage::operator=(const EngineDataVideoImage& other)
{
    if (&other != this)
        Assign(*other.mBody, *mBody);
    return *this;
}

EngineDataVideoImage::~EngineDataVideoImage() { delete mBody; }

void EngineDataVideoImage::Assign(const Body& from, Body& to)
{
    to.buffer = from.buffer;
    to.rect = from.rect;
    to.fourcc = from.fourcc;
    to.rowBytes = from.rowBytes;
    to.frameCount = from.frameCount;
    to.timeBase = from.timeBase;
    to.scan = from.scan;
    to.timecode = from.timecode;
    to.reserved12 = from.reserved12;
    to.frameTime = from.frameTime;
    to.dropFrame = from.dropFrame;
    to.bits = from.bits;
    to.videoFormat = from.videoFormat;
    to.reserved19 = from.reserved19;
}

void EngineDataVideoImage::Reset()
{
    Body& b = *mBody;
    b.buffer.Free();
    b.rect.Reset();
    b.fourcc = 0;
    b.rowBytes = 0;
    b.frameCount = 0;
    b.timeBase = ZUKTimeBase();
    b.scan = 0;
    b.timecode = 0;
    b.frameTime = 0;
    b.dropFrame = false;
    b.bits = 0;
    b.videoFormat = 0;
    b.reserved19 = 0;
}

int EngineDataVideoImage::SetType(int type, long value)
{
    Body& b = *mBody;
    switch (type) {
    case kWidth:
        b.rect.SetX(0, int32_t(value));
        return STREAMS_STATUS_SUCCESS;
    case kHeight:
        b.rect.SetY(0, int32_t(value));
        return STREAMS_STATUS_SUCCESS;
    case kFourcc:
        b.fourcc = uint32_t(value);
        return STREAMS_STATUS_SUCCESS;
    case kRowBytes:
        b.rowBytes = int32_t(value);
        return STREAMS_STATUS_SUCCESS;
    case kFrameCount:
        b.frameCount = value;
        return STREAMS_STATUS_SUCCESS;
    case kSize:
        if (value < 0 || value > kMaxBytes)
            return STREAMS_STATUS_FULL;
        b.buffer.SetSizeWithReuse(unsigned(value));
        return b.buffer.GetSize() == unsigned(value) ? STREAMS_STATUS_SUCCESS : STREAMS_STATUS_FULL;
    case kScan:
        if (value < 0 || value > 2) {
            b.scan = 0;
            return STREAMS_STATUS_RANGE;
        }
        b.scan = int32_t(value);
        return STREAMS_STATUS_SUCCESS;
    case kTimecode:
        b.timecode = value;
        return STREAMS_STATUS_SUCCESS;
    case kReserved12:
        b.reserved12 = int32_t(value);
        return STREAMS_STATUS_SUCCESS;
    case kFrameTime:
        b.frameTime = value;
        return STREAMS_STATUS_SUCCESS;
    case kDropFrame:
        b.dropFrame = value != 0;
        return STREAMS_STATUS_SUCCESS;
    case kBitsPerComponent:
        b.bits = int32_t(value);
        return STREAMS_STATUS_SUCCESS;
    case kVideoFormat:
        b.videoFormat = int32_t(value);
        return STREAMS_STATUS_SUCCESS;
    case kReserved19:
        b.reserved19 = int32_t(value);
        return STREAMS_STATUS_SUCCESS;
    default:
        // Typed-only and query-only items are not set through integers.
        return StreamsData::SetType(type, value);
    }
}

int EngineDataVideoImage::SetType(int type, const StreamsRect& value)
{
    if (type != kRect)
        return StreamsData::SetType(type, value);
    mBody->rect = value;
    return STREAMS_STATUS_SUCCESS;
}

int EngineDataVideoImage::SetType(int type, const ZUKTimeBase& value)
{
    if (type != kTimeBase)
        return StreamsData::SetType(type, value);
    mBody->timeBase = value;
    return STREAMS_STATUS_SUCCESS;
}

int EngineDataVideoImage::QueryType(int type, long& value)
{
    const Body& b = *mBody;
    switch (type) {
    case kWidth:
        value = b.rect.QueryWidth();
        return STREAMS_STATUS_SUCCESS;
    case kHeight:
        value = b.rect.QueryHeight();
        return STREAMS_STATUS_SUCCESS;
    case kFourcc:
        value = long(b.fourcc);
        return STREAMS_STATUS_SUCCESS;
    case kRowBytes:
        value = b.rowBytes;
        return STREAMS_STATUS_SUCCESS;
    case kFrameCount:
        value = b.frameCount;
        return STREAMS_STATUS_SUCCESS;
    case kSize:
        value = long(b.buffer.GetSize());
        return STREAMS_STATUS_SUCCESS;
    case kScan:
        value = b.scan;
        return STREAMS_STATUS_SUCCESS;
    case kTimecode:
        value = b.timecode;
        return STREAMS_STATUS_SUCCESS;
    case kReserved12:
        value = b.reserved12;
        return STREAMS_STATUS_SUCCESS;
    case kFrameTime:
        value = b.frameTime;
        return STREAMS_STATUS_SUCCESS;
    case kDropFrame:
        value = b.dropFrame ? 1 : 0;
        return STREAMS_STATUS_SUCCESS;
    case kAddress:
        value = b.buffer.GetSize() ? long(reinterpret_cast<uintptr_t>(b.buffer.GetBuffer())) : 0;
        return STREAMS_STATUS_SUCCESS;
    case kActualSize:
        value = long(b.buffer.GetActualSize());
        return STREAMS_STATUS_SUCCESS;
    case kBitsPerComponent:
        value = b.bits;
        return STREAMS_STATUS_SUCCESS;
    case kVideoFormat:
        value = b.videoFormat;
        return STREAMS_STATUS_SUCCESS;
    case kReserved19:
        value = b.reserved19;
        return STREAMS_STATUS_SUCCESS;
    default:
        return StreamsData::QueryType(type, value);
    }
}

int EngineDataVideoImage::QueryType(int type, StreamsRect& value)
{
    if (type != kRect)
        return StreamsData::QueryType(type, value);
    value = mBody->rect;
    return STREAMS_STATUS_SUCCESS;
}

int EngineDataVideoImage::QueryType(int type, ZUKTimeBase& value)
{
    if (type != kTimeBase)
        return StreamsData::QueryType(type, value);
    value = mBody->timeBase;
    return STREAMS_STATUS_SUCCESS;
}

int EngineDataVideoImage::CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type)
{
    if (source == nullptr || destination == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    switch (type) {
    case kRect:
        return destination->SetType(type, source->QueryRect(type));
    case kTimeBase:
        return destination->SetType(type, source->QueryTimeBase(type));
    case kAddress: {
        const long size = source->QueryInt64(kSize);
        const int status = destination->SetType(kSize, size);
        if (status == STREAMS_STATUS_SUCCESS && size > 0 && destination->QueryInt64(kSize) == size) {
            const void* from = source->QueryPointer(kAddress);
            void* to = destination->QueryPointer(kAddress);
            if (from && to && from != to)
                memmove(to, from, size_t(size));
        }
        return status;
    }
    case kActualSize:
        return STREAMS_STATUS_UNHANDLED;
    case kWidth:
    case kHeight:
    case kFourcc:
    case kRowBytes:
    case kFrameCount:
    case kSize:
    case kScan:
    case kTimecode:
    case kReserved12:
    case kFrameTime:
    case kDropFrame:
    case kBitsPerComponent:
    case kVideoFormat:
    case kReserved19:
        return destination->SetType(type, source->QueryInt64(type));
    default:
        return StreamsData::CopyTypeViaSetQuery(source, destination, type);
    }
}

void EngineDataVideoImage::CopyAllViaSetQuery(StreamsData* source, StreamsData* destination)
{
    // The rectangle carries width and height; the buffer (key 15) carries size and bytes.
    for (int type : {kRect, kFourcc, kRowBytes, kFrameCount, kTimeBase, kScan, kTimecode, kReserved12, kFrameTime,
                     kDropFrame, kAddress, kBitsPerComponent, kVideoFormat, kReserved19})
        CopyTypeViaSetQuery(source, destination, type);
    StreamsData::CopyAllViaSetQuery(source, destination);
}

void EngineDataVideoImage::CopyPriorViaSetQuery(StreamsData* source, StreamsData* destination)
{
    CopyTypeViaSetQuery(source, destination, kFrameCount);
}

int EngineDataVideoImage::ResetAllTypes()
{
    StreamsData::ResetAllTypes();
    Reset();
    return STREAMS_STATUS_SUCCESS;
}

int EngineDataVideoImage::Swap(StreamsData& a, StreamsData& b)
{
    if (!a.IsSameId(kEngineDataVideoImageId) || !b.IsSameId(kEngineDataVideoImageId))
        return STREAMS_STATUS_UNHANDLED;
    auto* x = dynamic_cast<EngineDataVideoImage*>(&a);
    auto* y = dynamic_cast<EngineDataVideoImage*>(&b);
    if (x == nullptr || y == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    if (x == y)
        return STREAMS_STATUS_SUCCESS;
    std::swap(x->mBody, y->mBody);
    return StreamsData::Swap(a, b);
}

int EngineDataVideoImage::Copy(StreamsData& source, StreamsData& destination)
{
    auto* from = dynamic_cast<EngineDataVideoImage*>(&source);
    auto* to = dynamic_cast<EngineDataVideoImage*>(&destination);
    if (from == nullptr || to == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    StreamsData::Copy(source, destination);
    if (from != to)
        Assign(*from->mBody, *to->mBody);
    return STREAMS_STATUS_SUCCESS;
}

bool EngineDataVideoImage::operator==(const EngineDataVideoImage& other) const
{
    const Body& a = *mBody;
    const Body& b = *other.mBody;
    if (!(a.rect == b.rect) || a.fourcc != b.fourcc || a.rowBytes != b.rowBytes || a.frameCount != b.frameCount ||
        a.scan != b.scan || a.timecode != b.timecode || a.dropFrame != b.dropFrame || a.bits != b.bits ||
        a.videoFormat != b.videoFormat || a.reserved19 != b.reserved19 || a.timeBase != b.timeBase ||
        a.buffer.GetSize() != b.buffer.GetSize())
        return false;
    if (a.buffer.GetSize() == 0)
        return true;
    return memcmp(a.buffer.GetBuffer(), b.buffer.GetBuffer(), a.buffer.GetSize()) == 0;
}
