// Root object of the Streams framework: every module and data record carries an
// identifier equal to its class name, and kinds are told apart only by it.
#pragma once

#include <string>

class StreamsData;

// Outcomes of every Streams operation that reports one.
enum StreamsStatus : int {
    STREAMS_STATUS_SUCCESS = 0,
    STREAMS_STATUS_UNHANDLED = 3,     // operation, record kind or type id not handled here
    STREAMS_STATUS_FULL = 4,          // a capacity is exhausted
    STREAMS_STATUS_RANGE = 8,         // index or value out of the accepted range
    STREAMS_STATUS_NOT_PRESENT = 16,  // frame removal: no record with that identifier
};

// Identifier texts of the framework's own classes.
extern const char* const kStreamsLibId;
extern const char* const kStreamsDataId;
extern const char* const kStreamsDataFrameId;
extern const char* const kStreamsDataControlId;
extern const char* const kStreamsDataBlipId;
extern const char* const kStreamsDataAnalyzeId;
extern const char* const kStreamsDataAncillaryId;
extern const char* const kStreamsDataDeviceId;
extern const char* const kStreamsDataWindowId;
extern const char* const kStreamsAudioAnalyzeId;

class StreamsBase {
public:
    StreamsBase() = default;
    StreamsBase(const StreamsBase&) = default;
    StreamsBase& operator=(const StreamsBase&) = default;
    virtual ~StreamsBase();

    virtual void SetId(const std::string& id);
    virtual void QueryId(std::string& id) const;
    // Whole-text comparison.
    virtual bool IsSameId(const std::string& id) const;
    virtual bool IsSameId(const StreamsBase& other) const;
    virtual bool IsSameId(const StreamsBase* other) const;
    // True when `type` occurs anywhere inside the identifier ("" always does).
    virtual bool IsCompatibleType(const std::string& type) const;
    virtual bool IsLittleEndianProgram() const;
    virtual bool IsBigEndianProgram() const;
    virtual bool Is64BitProgram() const;
    virtual int Query(StreamsData& data);
    virtual int Set(StreamsData& data);
    virtual bool QueryVerbose() const;
    virtual void SetVerbose(bool verbose);
    virtual void CheckApply(char* text);

    // The identifier itself, for callers that only read it.
    const std::string& Id() const { return mId; }

protected:
    std::string mId;
    bool mVerbose = false;
};
