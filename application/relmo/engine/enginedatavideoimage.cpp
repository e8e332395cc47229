/*
 * Holds one picture's pixel buffer and its describing fields in a heap-allocated body and exposes
 * them through numbered keys, so that generic stream code can set, query, copy and swap them.
 * Integer keys pass through a pair of switches, the rectangle and the time base through typed
 * overloads, and keys the switches do not know fall through to StreamsData. Copying by key queries
 * the source and sets the destination, whereas the copy constructor and assignment duplicate the
 * whole body. Setting kSize is what sizes the buffer, so kAddress has to be queried after it.
 */
#include "enginedatavideoimage.h"

#include "enginerecord.h"

const char* const kEngineDataVideoImageId = "EngineDataVideoImage";

// Both constructors allocate a Body, which is why the methods use mBody without a null check.
EngineDataVideoImage::EngineDataVideoImage() : mBody(new Body)
{
    SetId(kEngineDataVideoImageId);
}

// The new object gets its own Body before the contents are copied. Copying the pointer instead
// would make two destructors delete the same memory.
EngineDataVideoImage::EngineDataVideoImage(const EngineDataVideoImage& other) : StreamsData(other), mBody(new Body)
{
    *mBody = *other.mBody;
}

// Copies into the Body already held, so mBody keeps its value and nothing has to be freed here.
// Self-assignment skips the copy.
EngineDataVideoImage& EngineDataVideoImage::operator=(const EngineDataVideoImage& other)
{
    if (&other != this)
        *mBody = *other.mBody;
    return *this;
}

EngineDataVideoImage::~EngineDataVideoImage() { delete mBody; }

void EngineDataVideoImage::Reset()
{
    Body& b = *mBody;
    // Pixel memory is given up here, so an address queried earlier through kAddress must not be
    // used afterwards.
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
        // Width and height have no fields of their own. They live in the rectangle, so a later set
        // of kRect replaces them.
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
        // Tested while the value is still a signed long: after the cast to unsigned, -1 would look
        // like 4294967295. Both 0 and kMaxBytes itself are accepted.
        if (value < 0 || value > kMaxBytes)
            return STREAMS_STATUS_FULL;
        b.buffer.SetSizeWithReuse(unsigned(value));
        // The size the buffer reports afterwards decides the result, so a request it could not
        // meet comes back as STREAMS_STATUS_FULL.
        return b.buffer.GetSize() == unsigned(value) ? STREAMS_STATUS_SUCCESS : STREAMS_STATUS_FULL;
    case kScan:
        // A bad value also clears the field. With scan at 1, setting 3 returns
        // STREAMS_STATUS_RANGE and leaves 0, not the earlier 1.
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
        // Nonzero input collapses to true, so setting 5 reads back as 1.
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
    return EngineRecord::SetField(*this, type, kRect, mBody->rect, value);
}

int EngineDataVideoImage::SetType(int type, const ZUKTimeBase& value)
{
    return EngineRecord::SetField(*this, type, kTimeBase, mBody->timeBase, value);
}

// Answers the keys the integer SetType stores plus two more, kAddress and kActualSize, which are
// read from the buffer and have no setter here.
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
        value = EngineRecord::AddressOf(b.buffer);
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
    return EngineRecord::QueryField(*this, type, kRect, mBody->rect, value);
}

int EngineDataVideoImage::QueryType(int type, ZUKTimeBase& value)
{
    return EngineRecord::QueryField(*this, type, kTimeBase, mBody->timeBase, value);
}

// Works purely through the virtual methods of the two arguments, so they may be of other classes,
// and this object's own body is not touched. A null argument gives STREAMS_STATUS_UNHANDLED.
int EngineDataVideoImage::CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type)
{
    if (source == nullptr || destination == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    switch (type) {
    case kRect:
        return destination->SetType(type, source->QueryRect(type));
    case kTimeBase:
        return destination->SetType(type, source->QueryTimeBase(type));
    case kAddress:
        // An address alone does not say how many bytes belong to it, so the helper is given kSize
        // as well.
        return EngineRecord::CopyBufferViaSetQuery(source, destination, kAddress, kSize);
    case kActualSize:
        // This key can be queried but not set, so there is nothing to hand to the destination.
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

// The status of each key is dropped, so one that the destination refuses does not keep the later
// ones from being copied.
void EngineDataVideoImage::CopyAllViaSetQuery(StreamsData* source, StreamsData* destination)
{
    // The rectangle carries width and height; the buffer (key 15) carries size and bytes.
    for (int type : {kRect, kFourcc, kRowBytes, kFrameCount, kTimeBase, kScan, kTimecode, kReserved12, kFrameTime,
                     kDropFrame, kAddress, kBitsPerComponent, kVideoFormat, kReserved19})
        CopyTypeViaSetQuery(source, destination, type);
    StreamsData::CopyAllViaSetQuery(source, destination);
}

// Carries over the frame count alone, leaving the destination's geometry and pixels as they are.
void EngineDataVideoImage::CopyPriorViaSetQuery(StreamsData* source, StreamsData* destination)
{
    CopyTypeViaSetQuery(source, destination, kFrameCount);
}

int EngineDataVideoImage::ResetAllTypes()
{
    return EngineRecord::ResetAll(*this);
}

int EngineDataVideoImage::Swap(StreamsData& a, StreamsData& b)
{
    return EngineRecord::SwapBodies(*this, a, b, kEngineDataVideoImageId, &EngineDataVideoImage::mBody);
}

int EngineDataVideoImage::Copy(StreamsData& source, StreamsData& destination)
{
    return CopyKind<EngineDataVideoImage>(source, destination);
}

bool EngineDataVideoImage::operator==(const EngineDataVideoImage& other) const
{
    const Body& a = *mBody;
    const Body& b = *other.mBody;
    // Cheap fields are compared before the pixel bytes, so pictures that already differ here skip
    // the byte comparison below.
    if (!(a.rect == b.rect) || a.fourcc != b.fourcc || a.rowBytes != b.rowBytes || a.frameCount != b.frameCount ||
        a.scan != b.scan || a.timecode != b.timecode || a.dropFrame != b.dropFrame || a.bits != b.bits ||
        a.videoFormat != b.videoFormat || a.reserved19 != b.reserved19 || a.timeBase != b.timeBase)
        return false;
    return EngineRecord::SameBytes(a.buffer, b.buffer);
}
