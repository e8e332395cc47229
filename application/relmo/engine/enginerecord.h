// Pieces shared by the engine's record kinds (picture, audio block, status).
// Each kind keeps its own content behind one heap pointer, so that Swap
// exchanges two records in constant time whatever their buffers hold.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "enginebuffer.h"
#include "streamsdata.h"

namespace EngineRecord {

// Swap for record kind T whose content sits behind the member `body`: both
// records must carry `id` and be of kind T (else 3). Exchanges the content
// pointers, then stamps, maps and statuses as StreamsData::Swap does.
template <class T, class B>
int SwapBodies(StreamsData& self, StreamsData& a, StreamsData& b, const char* id, B* T::*body)
{
    if (!a.IsSameId(id) || !b.IsSameId(id))
        return STREAMS_STATUS_UNHANDLED;
    auto* x = dynamic_cast<T*>(&a);
    auto* y = dynamic_cast<T*>(&b);
    if (x == nullptr || y == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    if (x == y)
        return STREAMS_STATUS_SUCCESS;
    std::swap(x->*body, y->*body);
    return self.StreamsData::Swap(a, b);
}

// A typed item kept in one field of the record: key `key` writes `field`,
// any other key is handed to StreamsData.
template <class V>
int SetField(StreamsData& self, int type, int key, V& field, const V& value)
{
    if (type != key)
        return self.StreamsData::SetType(type, value);
    field = value;
    return STREAMS_STATUS_SUCCESS;
}

// Reading side of SetField.
template <class V>
int QueryField(StreamsData& self, int type, int key, const V& field, V& value)
{
    if (type != key)
        return self.StreamsData::QueryType(type, value);
    value = field;
    return STREAMS_STATUS_SUCCESS;
}

// ResetAllTypes of a record kind: new stamp, empty map, then the kind's own Reset.
template <class T>
int ResetAll(T& record)
{
    record.StreamsData::ResetAllTypes();
    record.Reset();
    return STREAMS_STATUS_SUCCESS;
}

// Integer view of a buffer's address: 0 while the buffer is empty.
inline long AddressOf(const EngineBuffer& buffer)
{
    return buffer.GetSize() ? long(reinterpret_cast<uintptr_t>(buffer.GetBuffer())) : 0;
}

// Copies a buffer item through set and query: sizes the destination's buffer
// (key `sizeType`) to the source's, then moves the bytes (key `addressType`)
// only when the destination really holds that many. Answers the size status.
inline int CopyBufferViaSetQuery(StreamsData* source, StreamsData* destination, int addressType, int sizeType)
{
    const long size = source->QueryInt64(sizeType);
    const int status = destination->SetType(sizeType, size);
    if (status == STREAMS_STATUS_SUCCESS && size > 0 && destination->QueryInt64(sizeType) == size) {
        const void* from = source->QueryPointer(addressType);
        void* to = destination->QueryPointer(addressType);
        if (from && to && from != to)
            memmove(to, from, size_t(size));
    }
    return status;
}

// Equal sizes and, when not empty, equal bytes.
inline bool SameBytes(const EngineBuffer& a, const EngineBuffer& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    if (a.GetSize() == 0)
        return true;
    return memcmp(a.GetBuffer(), b.GetBuffer(), a.GetSize()) == 0;
}

}  // namespace EngineRecord
