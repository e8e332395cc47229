// Base of every data record exchanged between Streams modules: a bag of typed
// values addressed by small integer type ids. Type 0 is a 64-bit stamp (the
// system counter when the record is made), type 1 a map from names to 64-bit
// integers; each record kind adds ids from 2 upward and hands unknown ids here.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "audiobase.h"
#include "streamsbase.h"
#include "streamscolor.h"
#include "streamsmetadata.h"
#include "streamspath.h"
#include "streamsrect.h"
#include "system/zuktimebase.h"

typedef std::map<std::string, long> StreamsDataMap;

// A callback carried by value: function, context and one argument word.
struct StreamsCallback {
    uintptr_t function = 0;
    uintptr_t context = 0;
    uintptr_t argument = 0;
};

// HDR description carried by value (64 opaque bytes).
struct StreamsHdr {
    uint8_t bytes[64] = {};
};

class StreamsData : public StreamsBase {
public:
    enum : int { kTypeStamp = 0, kTypeMap = 1 };

    StreamsData();
    StreamsData(const StreamsData& other) = default;
    StreamsData& operator=(const StreamsData& other) = default;
    ~StreamsData() override;

    // Same identifier: Copy from the other record into this one; else 3.
    int Query(StreamsData& data) override;
    int Set(StreamsData& data) override;

    virtual int SetType(int type, long value);
    virtual int SetType(int type, long value, unsigned int index);
    virtual int SetType(int type, float value, unsigned int index);
    virtual int SetType(int type, StreamsPath& value, unsigned int index);
    virtual int SetType(int type, StreamsColor value);
    virtual int SetType(int type, const ZUKTimeBase& value);
    virtual int SetType(int type, const ZUKAudioBase& value);
    virtual int SetType(int type, const StreamsPath& value);
    virtual int SetType(int type, const StreamsRect& value);
    virtual int SetType(int type, StreamsMetadata& value);
    virtual int SetType(int type, const StreamsDataMap& value);
    virtual int SetTypeDouble(int type, const double& value);
    virtual int SetType(int type, const StreamsCallback& value);
    virtual int SetType(int type, const StreamsHdr& value);
    virtual int QueryType(int type, long& value);
    virtual int QueryType(int type, long& value, unsigned int index);
    virtual int QueryType(int type, float& value, unsigned int index);
    virtual int QueryType(int type, StreamsPath& value, unsigned int index);
    virtual int QueryType(int type, StreamsColor& value);
    virtual int QueryType(int type, StreamsPath& value);
    virtual int QueryType(int type, StreamsRect& value);
    virtual int QueryType(int type, ZUKTimeBase& value);
    virtual int QueryType(int type, ZUKAudioBase& value);
    virtual int QueryType(int type, StreamsMetadata& value);
    virtual int QueryType(int type, StreamsDataMap& value);
    virtual int QueryTypeDouble(int type, double& value);
    virtual int QueryType(int type, StreamsCallback& value);
    virtual int QueryType(int type, StreamsHdr& value);
    // Copies an integer type from `source` into this record (3 for a null record).
    virtual int CopyIntType(StreamsData* source, int type);
    // CopyTypeViaSetQuery(source, this, type) through the virtual slot.
    virtual int CopyType(StreamsData* source, int type);
    // Copies one type from `source` into `destination` through their set and
    // query operations; the record it is called on takes no part.
    virtual int CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type);
    virtual void CopyAllViaSetQuery(StreamsData* source, StreamsData* destination);
    virtual void CopyPriorViaSetQuery(StreamsData* source, StreamsData* destination);
    // The low 32 bits of the integer type (status kept in the last status).
    virtual int32_t QueryInt(int type);
    virtual int32_t QueryInt32(int type);
    // Only frames hold records.
    virtual int AddData(StreamsData* data, bool keep);
    virtual StreamsData* QueryData(unsigned int index);
    virtual unsigned int QueryDataCount();
    virtual long QueryFrameId();
    virtual long Serialize(void* buffer, long size);
    virtual long Deserialize(void* buffer, long size);
    // New stamp, empty map, last status 0.
    virtual int ResetAllTypes();
    // Reads an integer type, adds `amount` and writes it back.
    virtual int AddType(int type, long amount);
    // Exchanges stamps, maps and last statuses.
    virtual int Swap(StreamsData& a, StreamsData& b);
    // Copies stamp and map of `source` into `destination`.
    virtual int Copy(StreamsData& source, StreamsData& destination);

    // Getters: the value, or 0 / a default value when the query failed; the
    // status of the query is kept in QueryLastStatus().
    long QueryInt64(int type);
    long QueryInt64(int type, unsigned int index);
    void* QueryPointer(int type);
    double QueryDouble(int type);
    float QueryFloat(int type);
    bool QueryBool(int type);
    StreamsColor QueryColor(int type);
    StreamsPath QueryPath(int type);
    StreamsRect QueryRect(int type);
    ZUKTimeBase QueryTimeBase(int type);
    ZUKAudioBase QueryAudioBase(int type);
    StreamsMetadata QueryMetadata(int type);
    StreamsCallback QueryCallback(int type);
    StreamsHdr QueryHdr(int type);
    // Reads this record's own map (type 1), whatever a kind does with the map forms.
    StreamsDataMap QueryMap(int type);

    int QueryLastStatus() const { return mLastStatus; }

protected:
    int StoreStatus(int status)
    {
        mLastStatus = status;
        return status;
    }

    // Copy for a record kind T: both records must be of kind T (else 3). The
    // stamp and map go as in StreamsData::Copy, the kind's own content through
    // T's assignment, which copies that content only.
    template <class T>
    int CopyKind(StreamsData& source, StreamsData& destination)
    {
        auto* from = dynamic_cast<T*>(&source);
        auto* to = dynamic_cast<T*>(&destination);
        if (from == nullptr || to == nullptr)
            return STREAMS_STATUS_UNHANDLED;
        StreamsData::Copy(source, destination);
        *to = *from;
        return STREAMS_STATUS_SUCCESS;
    }

    // Swap for a record kind T that keeps its own content in the member
    // `contents`, copied by `copy`: both records must carry `id` and be of
    // kind T (else 3). Exchanges the contents, then stamps, maps and statuses.
    template <class T, class C>
    int SwapKind(StreamsData& a, StreamsData& b, const char* id, C T::*contents, void (*copy)(const C&, C&))
    {
        if (!a.IsSameId(id) || !b.IsSameId(id))
            return STREAMS_STATUS_UNHANDLED;
        auto* x = dynamic_cast<T*>(&a);
        auto* y = dynamic_cast<T*>(&b);
        if (x == nullptr || y == nullptr)
            return STREAMS_STATUS_UNHANDLED;
        if (x == y)
            return STREAMS_STATUS_SUCCESS;
        C tmp;
        copy(x->*contents, tmp);
        copy(y->*contents, x->*contents);
        copy(tmp, y->*contents);
        return StreamsData::Swap(a, b);
    }

    long mStamp;
    StreamsDataMap mMap;
    int mLastStatus = 0;
};
