// Processing module base: driven through Open/Close/Query/Set/Read/Write/Do
// with data records, answering 3 for whatever it does not handle, with a list
// of numbered connections to other modules.
#pragma once

#include <vector>

#include "streamsbase.h"
#include "streamsdata.h"
#include "system/zuklock.h"

class StreamsLib;

// One connection entry: a module that is pointed to, not owned (may be null).
class LibPointer {
public:
    LibPointer() = default;
    explicit LibPointer(StreamsLib* module) : mModule(module) {}
    virtual ~LibPointer() = default;
    StreamsLib* mModule = nullptr;
};

class StreamsLib : public StreamsBase {
public:
    // Connect refuses (8) indexes at or above this.
    static constexpr unsigned int kMaxConnections = 4096;

    StreamsLib();
    ~StreamsLib() override;
    StreamsLib(const StreamsLib&) = delete;
    StreamsLib& operator=(const StreamsLib&) = delete;

    int Query(StreamsData& data) override;
    int Set(StreamsData& data) override;

    virtual int Open();
    // Set(record), then Open(); stops at the first non-zero status.
    virtual int Open(StreamsData& data);
    virtual int Open(StreamsData& first, StreamsData& second);
    virtual int Close();
    virtual int Read(StreamsData& data);
    // A frame record is written record by record through this module's Write;
    // the answer is the status of the last record written (3 for an empty frame).
    virtual int Write(StreamsData& data);
    virtual int Do(StreamsData& in, StreamsData& out);
    virtual int SetSEH(StreamsData& data);
    virtual int QuerySEH(StreamsData& data);
    virtual int ReadSEH(StreamsData& data);
    virtual int WriteSEH(StreamsData& data);
    virtual int DoSEH(StreamsData& in, StreamsData& out);
    // Points entry `index` at `module`, growing the list with empty entries.
    virtual int Connect(StreamsLib& module, unsigned int index);
    // Empties an entry (the list keeps its length); 3 beyond the list.
    virtual int Disconnect(unsigned int index);
    virtual StreamsLib* QueryConnect(unsigned int index);
    virtual void Log(const char* format, ...);
    virtual void LogWithStamp(const char* format, ...);
    virtual void LogWithDataAndTime(StreamsData& data, long time, const char* format, ...);
    virtual void Dump(void* buffer, long size);
    virtual int LogBase(const char* tag, const char* text, long value, StreamsData* data);
    // First connected module from index 1 upward whose identifier contains `name`.
    virtual StreamsLib* QueryConnectedIo(const char* name);

    int Initialize() { return 0; }
    void Finalize() {}

    unsigned int QueryConnectionCount();

private:
    std::vector<LibPointer>* mConnections;
    ZUKLock mConnectionLock;
};
