#include "streamsio.h"

StreamsIo::~StreamsIo() { StreamsIo::Close(); }

int StreamsIo::Query(StreamsData& data) { return StreamsLib::Query(data); }
int StreamsIo::Set(StreamsData& data) { return StreamsLib::Set(data); }
int StreamsIo::Open() { return StreamsLib::Open(); }
int StreamsIo::Close() { return StreamsLib::Close(); }
int StreamsIo::Read(StreamsData& data) { return StreamsLib::Read(data); }
int StreamsIo::Write(StreamsData& data) { return StreamsLib::Write(data); }
int StreamsIo::Do(StreamsData& in, StreamsData& out) { return StreamsLib::Do(in, out); }
