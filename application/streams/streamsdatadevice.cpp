#include "streamsdatadevice.h"

#include "videoformat.h"

namespace {
enum Width { kInt32, kInt64, kUInt32, kFlag };

Width WidthOf(int type)
{
    switch (type) {
    case 2:
    case 16:
        return kInt32;
    case 3:
    case 6:
        return kInt64;
    case 18:
    case 19:
        return kFlag;
    default:
        return kUInt32;
    }
}
}  // namespace

StreamsDataDevice::StreamsDataDevice() : mValue{}
{
    SetId(kStreamsDataDeviceId);
    mValue[2] = -1;
    mValue[19] = 1;
    mValue[21] = 15;
    mValue[23] = 1;
}

StreamsDataDevice& StreamsDataDevice::operator=(const StreamsDataDevice& other)
{
    if (&other != this)
        for (int i = 0; i < 24; ++i)
            mValue[i] = other.mValue[i];
    return *this;
}

StreamsDataDevice::~StreamsDataDevice() = default;

int StreamsDataDevice::SetType(int type, long value)
{
    if (type < 2 || type > 23)
        return StreamsData::SetType(type, value);
    if (type == kTypePixelFormat || type == kTypeVideoFormat) {
        const long limit = type == kTypePixelFormat ? long(ZUK_PixelFormat_LastValid) : long(ZUK_VideoFormat_Size) - 1;
        if (value < 0 || value > limit) {
            mValue[type] = 0;
            return STREAMS_STATUS_RANGE;
        }
    }
    switch (WidthOf(type)) {
    case kInt32:
        value = long(int32_t(value));
        break;
    case kUInt32:
        value = long(uint32_t(value));
        break;
    case kFlag:
        value = value != 0 ? 1 : 0;
        break;
    case kInt64:
        break;
    }
    mValue[type] = value;
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataDevice::QueryType(int type, long& value)
{
    if (type < 2 || type > 23)
        return StreamsData::QueryType(type, value);
    value = mValue[type];
    return STREAMS_STATUS_SUCCESS;
}

int StreamsDataDevice::Copy(StreamsData& source, StreamsData& destination)
{
    return CopyKind<StreamsDataDevice>(source, destination);
}

ZUKTimeBase StreamsDataDevice::QueryTimeBase(int)
{
    mLastStatus = STREAMS_STATUS_SUCCESS;
    return ZUKVideoFormat::QueryTimebase(ZUK_VideoFormat(mValue[kTypeVideoFormat]));
}
