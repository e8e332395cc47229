#include "streamsdataframe.h"

#include <utility>

StreamsDataFrame::StreamsDataFrame() { SetId(kStreamsDataFrameId); }

StreamsDataFrame::~StreamsDataFrame()
{
    for (Slot& slot : mSlot) {
        if (slot.data && !slot.keep)
            delete slot.data;
        slot.data = nullptr;
    }
}

int StreamsDataFrame::AddData(StreamsData* data, bool keep)
{
    // A null record would leave a hole, the frame itself or a record already
    // held would be deleted twice: all three are refused.
    if (data == nullptr || data == this)
        return STREAMS_STATUS_RANGE;
    for (const Slot& slot : mSlot)
        if (slot.data == data)
            return STREAMS_STATUS_RANGE;
    for (Slot& slot : mSlot) {
        if (slot.data == nullptr) {
            slot.data = data;
            slot.keep = keep;
            return STREAMS_STATUS_SUCCESS;
        }
    }
    return STREAMS_STATUS_FULL;
}

StreamsData* StreamsDataFrame::QueryData(unsigned int index) { return index < kMaxRecords ? mSlot[index].data : nullptr; }

unsigned int StreamsDataFrame::QueryDataCount()
{
    unsigned int n = 0;
    while (n < kMaxRecords && mSlot[n].data)
        ++n;
    return n;
}

long StreamsDataFrame::QueryFrameId() { return mFrameId; }

int StreamsDataFrame::RemoveData(const std::string& id)
{
    int found = -1;
    for (unsigned int i = 0; i < kMaxRecords; ++i) {
        if (mSlot[i].data && mSlot[i].data->IsSameId(id))
            found = int(i);
    }
    if (found < 0)
        return STREAMS_STATUS_NOT_PRESENT;
    for (unsigned int i = unsigned(found); i + 1 < kMaxRecords; ++i)
        mSlot[i] = mSlot[i + 1];
    mSlot[kMaxRecords - 1] = Slot();
    return STREAMS_STATUS_SUCCESS;
}

StreamsData* StreamsDataFrame::QueryDataByType(const std::string& id, unsigned int n)
{
    for (Slot& slot : mSlot) {
        if (slot.data && slot.data->IsSameId(id)) {
            if (n == 0)
                return slot.data;
            --n;
        }
    }
    return nullptr;
}

unsigned int StreamsDataFrame::QueryDataCount(const std::string& id)
{
    unsigned int count = 0;
    for (Slot& slot : mSlot)
        if (slot.data && slot.data->IsSameId(id))
            ++count;
    return count;
}

void StreamsDataFrame::SetFrameId(long value) { mFrameId = value; }
void StreamsDataFrame::SetFrameUser(long value) { mFrameUser = value; }
long StreamsDataFrame::QueryFrameUser() { return mFrameUser; }
void StreamsDataFrame::SetFrameTime(long value) { mFrameTime = value; }
long StreamsDataFrame::QueryFrameTime() { return mFrameTime; }
void StreamsDataFrame::SetFrameNumber(long value) { mFrameNumber = value; }
long StreamsDataFrame::QueryFrameNumber() { return mFrameNumber; }
void StreamsDataFrame::SetFrameFlags(long value) { mFrameFlags = value; }
long StreamsDataFrame::QueryFrameFlags() { return mFrameFlags; }

void StreamsDataFrame::CopyFrameData(const StreamsDataFrame& o)
{
    mFrameId = o.mFrameId;
    mFrameUser = o.mFrameUser;
    mFrameTime = o.mFrameTime;
    mFrameNumber = o.mFrameNumber;
    mFrameFlags = o.mFrameFlags;
}

void StreamsDataFrame::SwapFrameData(StreamsDataFrame& o)
{
    std::swap(mFrameId, o.mFrameId);
    std::swap(mFrameUser, o.mFrameUser);
    std::swap(mFrameTime, o.mFrameTime);
    std::swap(mFrameNumber, o.mFrameNumber);
    std::swap(mFrameFlags, o.mFrameFlags);
}

void StreamsDataFrame::Swap(StreamsDataFrame& other)
{
    if (&other == this)
        return;
    for (unsigned int i = 0; i < kMaxRecords; ++i)
        std::swap(mSlot[i], other.mSlot[i]);
    SwapFrameData(other);
}

void StreamsDataFrame::Swap(StreamsDataFrame& other, const std::string& id)
{
    if (&other == this)
        return;
    for (unsigned int p = 0; p < kMaxRecords; ++p) {
        if (mSlot[p].data == nullptr || other.mSlot[p].data == nullptr)
            break;
        if (mSlot[p].data->IsSameId(id) && other.mSlot[p].data->IsSameId(id))
            std::swap(mSlot[p], other.mSlot[p]);
    }
}

void StreamsDataFrame::SwapExcept(StreamsDataFrame& other, const std::string& id)
{
    if (&other == this)
        return;
    std::string otherId;
    for (unsigned int p = 0; p < kMaxRecords; ++p) {
        if (mSlot[p].data == nullptr || other.mSlot[p].data == nullptr)
            break;
        if (mSlot[p].data->IsSameId(id))
            continue;
        other.mSlot[p].data->QueryId(otherId);
        if (mSlot[p].data->IsSameId(otherId))
            std::swap(mSlot[p], other.mSlot[p]);
    }
}
