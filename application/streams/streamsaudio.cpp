/*
 * Forwards each operation unchanged to StreamsLib, so a subclass such as StreamsAudioAnalyze
 * overrides what it handles and can pass other records on, as its Write does.
 */
#include "streamsaudio.h"

StreamsAudio::~StreamsAudio() = default;

int StreamsAudio::Open() { return StreamsLib::Open(); }
int StreamsAudio::Close() { return StreamsLib::Close(); }
int StreamsAudio::Query(StreamsData& data) { return StreamsLib::Query(data); }
int StreamsAudio::Set(StreamsData& data) { return StreamsLib::Set(data); }
int StreamsAudio::Read(StreamsData& data) { return StreamsLib::Read(data); }
int StreamsAudio::Write(StreamsData& data) { return StreamsLib::Write(data); }
int StreamsAudio::Do(StreamsData& in, StreamsData& out) { return StreamsLib::Do(in, out); }
