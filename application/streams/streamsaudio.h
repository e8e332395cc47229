// Base class of audio processing modules (identifier "StreamsLib" unless a
// subclass sets its own): the StreamsLib behaviours.
#pragma once

#include "streamslib.h"

class StreamsAudio : public StreamsLib {
public:
    StreamsAudio() = default;
    ~StreamsAudio() override;

    int Open() override;
    using StreamsLib::Open;
    int Close() override;
    int Query(StreamsData& data) override;
    int Set(StreamsData& data) override;
    int Read(StreamsData& data) override;
    int Write(StreamsData& data) override;
    int Do(StreamsData& in, StreamsData& out) override;
};
