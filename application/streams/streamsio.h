// Base of input/output modules: the StreamsLib behaviours, and a destructor
// that closes the module (its own Close, never a subclass's).
#pragma once

#include "streamslib.h"

class StreamsIo : public StreamsLib {
public:
    StreamsIo() = default;
    ~StreamsIo() override;

    int Query(StreamsData& data) override;
    int Set(StreamsData& data) override;
    int Open() override;
    using StreamsLib::Open;
    int Close() override;
    int Read(StreamsData& data) override;
    int Write(StreamsData& data) override;
    int Do(StreamsData& in, StreamsData& out) override;
};
