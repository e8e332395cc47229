/*
 * Holds the identifier texts and the root behaviour that modules and records inherit: kinds are
 * compared by identifier text, and Query and Set refuse until a subclass overrides them.
 */
#include "streamsbase.h"

const char* const kStreamsLibId = "StreamsLib";
const char* const kStreamsDataId = "StreamsData";
const char* const kStreamsDataFrameId = "StreamsDataFrame";
const char* const kStreamsDataControlId = "StreamsDataControl";
const char* const kStreamsDataBlipId = "StreamsDataBlip";
const char* const kStreamsDataAnalyzeId = "StreamsDataAnalyze";
const char* const kStreamsDataAncillaryId = "StreamsDataAncillary";
const char* const kStreamsDataDeviceId = "StreamsDataDevice";
const char* const kStreamsDataWindowId = "StreamsDataWindow";
const char* const kStreamsAudioAnalyzeId = "StreamsAudioAnalyze";

StreamsBase::~StreamsBase() = default;

void StreamsBase::SetId(const std::string& id) { mId = id; }

void StreamsBase::QueryId(std::string& id) const { id = mId; }

bool StreamsBase::IsSameId(const std::string& id) const { return mId == id; }

// The pointer overload ends here and this one in the virtual text overload, so overriding that one
// changes all three.
bool StreamsBase::IsSameId(const StreamsBase& other) const { return IsSameId(other.mId); }

bool StreamsBase::IsSameId(const StreamsBase* other) const { return other != nullptr && IsSameId(*other); }

// One-way, case-sensitive substring test: "StreamsDataBlip" is compatible with "StreamsData", but
// not the reverse.
bool StreamsBase::IsCompatibleType(const std::string& type) const { return mId.find(type) != std::string::npos; }

// Decided at compile time; a compiler that does not define __BYTE_ORDER__ counts as little-endian.
bool StreamsBase::IsLittleEndianProgram() const
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return false;
#else
    return true;
#endif
}

bool StreamsBase::IsBigEndianProgram() const { return !IsLittleEndianProgram(); }

bool StreamsBase::Is64BitProgram() const { return sizeof(void*) == 8; }

// Leaves the record untouched, so after this status the caller must not expect results in it.
int StreamsBase::Query(StreamsData&) { return STREAMS_STATUS_UNHANDLED; }

int StreamsBase::Set(StreamsData&) { return STREAMS_STATUS_UNHANDLED; }

bool StreamsBase::QueryVerbose() const { return mVerbose; }

void StreamsBase::SetVerbose(bool verbose) { mVerbose = verbose; }

void StreamsBase::CheckApply(char*) {}
