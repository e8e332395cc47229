// Root object, module framework and frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streamsaudio.h"
#include "streamsaudioanalyze.h"
#include "streamsdatablip.h"
#include "streamsdatacontrol.h"
#include "streamsdataframe.h"
#include "streamsio.h"

namespace {

// A record that reports its own destruction.
class Probe : public StreamsData {
public:
    // The identifier is chosen by each test, so a probe can pass for any kind of record in a
    // lookup.
    Probe(const char* id, std::vector<std::string>* deleted) : mDeleted(deleted) { SetId(id); }
    ~Probe() override
    {
        // The base part is destroyed after this body, so its identifier can still be read here.
        // The list keeps a copy of the text.
        if (mDeleted)
            mDeleted->push_back(mId);
    }

private:
    // Not owned. The list must outlive the probe, so the tests declare it before any probe or
    // frame; null turns the report off.
    std::vector<std::string>* mDeleted;
};

// A module that handles control records only and counts what it saw.
class ControlSink : public StreamsIo {
public:
    // Other records go on to the base, which also takes frames apart and calls this override for
    // each record inside. That is how a single Write of a frame can raise the counter.
    int Write(StreamsData& data) override
    {
        if (data.IsSameId(kStreamsDataControlId)) {
            ++written;
            return 0;
        }
        return StreamsIo::Write(data);
    }
    int Set(StreamsData& data) override
    {
        if (data.IsSameId(kStreamsDataControlId)) {
            ++sets;
            return 0;
        }
        return StreamsIo::Set(data);
    }
    // Declaring this override hides the base overloads that take records; the using line after it
    // brings them back.
    int Open() override
    {
        ++opens;
        return 0;
    }
    using StreamsIo::Open;
    // The sink does not reset its counters, so a test that measures a new phase sets them back
    // itself.
    int written = 0;
    int sets = 0;
    int opens = 0;
};

}  // namespace

TEST(StreamsBase, IdentifiersAreWholeTextAndCompatibleIsSubstring)
{
    StreamsDataFrame frame;
    StreamsData data;
    // The compatible check looks for the text inside the identifier: "StreamsData" occurs in
    // "StreamsDataFrame", and an empty text occurs in everything. IsSameId needs the whole text
    // and answers false for a null object.
    EXPECT_TRUE(frame.IsCompatibleType("StreamsData"));
    EXPECT_TRUE(data.IsCompatibleType("StreamsData"));
    EXPECT_TRUE(frame.IsCompatibleType(""));
    EXPECT_FALSE(frame.IsSameId("StreamsData"));
    EXPECT_FALSE(frame.IsSameId(static_cast<StreamsBase*>(nullptr)));
    EXPECT_TRUE(frame.IsSameId("StreamsDataFrame"));
    EXPECT_TRUE(frame.IsLittleEndianProgram());
    EXPECT_TRUE(frame.Is64BitProgram());
    EXPECT_FALSE(frame.IsBigEndianProgram());
    StreamsIo io;
    StreamsAudio audio;
    // Both module classes carry the identifier "StreamsLib", so it cannot tell one kind of module
    // from another.
    EXPECT_TRUE(io.IsSameId("StreamsLib"));
    EXPECT_TRUE(audio.IsSameId("StreamsLib"));
}

TEST(StreamsLib, DefaultsAnswerUnhandledAndOpenWithRecordStopsAtSet)
{
    ControlSink sink;
    StreamsLib plain;
    StreamsData data;
    StreamsDataControl control;
    // Open and Close without a record succeed by default, while the calls that take a record
    // answer 3, unhandled.
    EXPECT_EQ(plain.Open(), 0);
    EXPECT_EQ(plain.Close(), 0);
    EXPECT_EQ(plain.Open(data), 3);
    EXPECT_EQ(plain.Query(data), 3);
    EXPECT_EQ(plain.Read(data), 3);
    EXPECT_EQ(plain.Do(data, data), 3);
    EXPECT_EQ(plain.Write(data), 3);
    EXPECT_EQ(plain.SetSEH(data), 3);

    // Set fails for the plain record, so Open() is never reached.
    EXPECT_EQ(sink.Open(data), 3);
    EXPECT_EQ(sink.opens, 0);
    EXPECT_EQ(sink.Open(control), 0);
    EXPECT_EQ(sink.opens, 1);
    // The first record is accepted, which raises sets to 2, but the second is not, so the call
    // ends there and opens stays at 1.
    EXPECT_EQ(sink.Open(control, data), 3);
    EXPECT_EQ(sink.sets, 2);
    EXPECT_EQ(sink.opens, 1);
    EXPECT_EQ(sink.Open(control, control), 0);
    EXPECT_EQ(sink.opens, 2);
}

TEST(StreamsLib, WritingAFrameWritesEachRecordAndAnswersTheLast)
{
    ControlSink sink;
    StreamsDataFrame empty;
    // With no record to write nothing is handled, so an empty frame answers 3.
    EXPECT_EQ(sink.Write(empty), 3);

    StreamsDataFrame frame;
    StreamsDataControl control;
    StreamsData other;
    // The flag true leaves the record with the caller. These records live on the stack, so passing
    // false would make the frame delete them.
    ASSERT_EQ(frame.AddData(&control, true), 0);
    ASSERT_EQ(frame.AddData(&other, true), 0);
    EXPECT_EQ(sink.Write(frame), 3);  // last record unhandled
    EXPECT_EQ(sink.written, 1);

    StreamsDataFrame second;
    ASSERT_EQ(second.AddData(&other, true), 0);
    ASSERT_EQ(second.AddData(&control, true), 0);
    // With the order reversed the answer is 0, because the result of the last record hides that an
    // earlier one was unhandled.
    EXPECT_EQ(sink.Write(second), 0);

    // A frame inside a frame is written record by record.
    StreamsDataFrame outer;
    ASSERT_EQ(outer.AddData(&second, true), 0);
    sink.written = 0;
    EXPECT_EQ(sink.Write(outer), 0);
    EXPECT_EQ(sink.written, 1);

    // Frames that hold each other are not followed round for ever.
    StreamsDataFrame loopA, loopB;
    loopA.AddData(&control, true);
    loopA.AddData(&loopB, true);
    // This closes the circle: A holds a control record and B, and B holds A. The write has to come
    // back with 3 after handling at least one control record.
    loopB.AddData(&loopA, true);
    sink.written = 0;
    EXPECT_EQ(sink.Write(loopA), 3);
    EXPECT_GT(sink.written, 0);
    // An ordinary write must still work afterwards, so the broken-off walk may leave nothing
    // behind in the sink.
    EXPECT_EQ(sink.Write(control), 0);
}

TEST(StreamsLib, ConnectionsGrowEmptyAndSearchFromIndexOne)
{
    StreamsLib module;
    StreamsLib m;
    // Connecting at index 5 makes the list six long and leaves slots 0 to 4 empty. Disconnecting
    // later clears the slot without shortening the list.
    EXPECT_EQ(module.Connect(m, 5), 0);
    EXPECT_EQ(module.QueryConnectionCount(), 6u);
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(module.QueryConnect(i), nullptr);
    EXPECT_EQ(module.QueryConnect(5), &m);
    EXPECT_EQ(module.QueryConnect(6), nullptr);
    EXPECT_EQ(module.Disconnect(7), 3);
    EXPECT_EQ(module.Disconnect(5), 0);
    EXPECT_EQ(module.QueryConnectionCount(), 6u);
    EXPECT_EQ(module.QueryConnect(5), nullptr);
    EXPECT_EQ(module.Connect(m, StreamsLib::kMaxConnections), 8);

    StreamsAudioAnalyze analyser;
    StreamsLib host;
    host.Connect(analyser, 0);
    // The analyser at index 0 is not found because the search begins at index 1; the same module
    // at index 2 is.
    EXPECT_EQ(host.QueryConnectedIo("Audio"), nullptr);
    host.Connect(analyser, 2);
    EXPECT_EQ(host.QueryConnectedIo("Audio"), &analyser);
    EXPECT_EQ(host.QueryConnectedIo(nullptr), nullptr);
}

TEST(StreamsDataFrame, SixteenSlotsThenFull)
{
    StreamsDataFrame frame;
    std::vector<StreamsData> records(17);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(frame.AddData(&records[size_t(i)], true), 0);
    EXPECT_EQ(frame.AddData(&records[16], true), 4);
    EXPECT_EQ(frame.QueryDataCount(), 16u);
    EXPECT_EQ(frame.QueryData(16), nullptr);
    // A record already held, a null record and the frame itself are refused.
    StreamsDataFrame other;
    EXPECT_EQ(other.AddData(nullptr, true), 8);
    EXPECT_EQ(other.AddData(&other, true), 8);
    // Duplicates are refused within one frame only: this record already sits in the first frame
    // and may join a second. Adding it again to the same frame fails whatever the flag says.
    EXPECT_EQ(other.AddData(&records[0], true), 0);
    EXPECT_EQ(other.AddData(&records[0], false), 8);
    EXPECT_EQ(other.QueryDataCount(), 1u);
}

TEST(StreamsDataFrame, FindByIdentifierAndRemoveTheHighestClosingTheGap)
{
    std::vector<std::string> deleted;
    StreamsDataFrame frame;
    Probe* r[5] = {new Probe("A", &deleted), new Probe("StreamsDataBlip", &deleted), new Probe("C", &deleted),
                   new Probe("StreamsDataBlip", &deleted), new Probe("E", &deleted)};
    for (Probe* p : r)
        ASSERT_EQ(frame.AddData(p, false), 0);
    frame.SetFrameNumber(42);
    // The second argument counts matches from zero. Records 1 and 3 match, so 1 gives r[3] and 2
    // gives null.
    EXPECT_EQ(frame.QueryDataByType("StreamsDataBlip", 1), r[3]);
    EXPECT_EQ(frame.QueryDataByType("StreamsDataBlip", 2), nullptr);
    EXPECT_EQ(frame.QueryDataCount("StreamsDataBlip"), 2u);

    // The match with the highest index, 3, goes and "E" moves from slot 4 to slot 3, so any index
    // kept from before a removal may now point to another record.
    EXPECT_EQ(frame.RemoveData("StreamsDataBlip"), 0);
    EXPECT_EQ(frame.QueryDataCount(), 4u);
    EXPECT_EQ(frame.QueryData(3), r[4]);
    EXPECT_EQ(frame.QueryData(4), nullptr);
    EXPECT_EQ(frame.RemoveData("Missing"), 16);
    EXPECT_EQ(frame.QueryFrameNumber(), 42);
    EXPECT_TRUE(deleted.empty());  // removal never deletes
    // The frame has let go of this record, so the test must delete it. The four left behind are
    // deleted by the frame, while the list still exists.
    delete r[3];
    EXPECT_EQ(deleted.size(), 1u);
}

TEST(StreamsDataFrame, RemoveFromFullFrameLeavesLastSlotEmpty)
{
    StreamsDataFrame frame;
    std::vector<StreamsData> records(16);
    for (auto& r : records)
        frame.AddData(&r, true);
    // The identifier is changed after the record was added and is still found, so the search reads
    // the record's current text.
    records[7].SetId("X");
    // Records 8 to 15 each move down one slot. The last slot has to be cleared, or records[15]
    // would appear in both 14 and 15.
    EXPECT_EQ(frame.RemoveData("X"), 0);
    EXPECT_EQ(frame.QueryDataCount(), 15u);
    EXPECT_EQ(frame.QueryData(15), nullptr);
    EXPECT_EQ(frame.QueryData(7), &records[8]);
    // The freed slot takes a new record at the end.
    EXPECT_EQ(frame.AddData(&records[7], true), 0);
    EXPECT_EQ(frame.QueryData(15), &records[7]);
}

TEST(StreamsDataFrame, DestructionDeletesOnlyOwnedRecords)
{
    std::vector<std::string> deleted;
    Probe kept("kept", &deleted);
    {
        StreamsDataFrame frame;
        frame.AddData(&kept, true);
        // The frame takes over this record and deletes it at the end of the block, while the one
        // added with true survives.
        frame.AddData(new Probe("owned", &deleted), false);
    }
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], "owned");
}

TEST(StreamsDataFrame, SwapsMoveSlotsKeepFlagsAndNumbers)
{
    std::vector<std::string> deleted;
    {
        StreamsDataFrame a, b;
        a.AddData(new Probe("P", &deleted), false);
        a.AddData(new Probe("Q", &deleted), false);
        b.AddData(new Probe("P", &deleted), false);
        a.SetFrameId(1);
        b.SetFrameId(2);
        StreamsData* aFirst = a.QueryData(0);
        StreamsData* bFirst = b.QueryData(0);
        // Only the two "P" records change places; "Q" stays in a.
        a.Swap(b, "P");
        EXPECT_EQ(a.QueryData(0), bFirst);
        EXPECT_EQ(b.QueryData(0), aFirst);
        EXPECT_EQ(a.QueryFrameId(), 1);  // identifier swap leaves the numbers
        a.Swap(b);
        EXPECT_EQ(a.QueryDataCount(), 1u);
        EXPECT_EQ(b.QueryDataCount(), 2u);
        EXPECT_EQ(a.QueryFrameId(), 2);
        // SwapExcept skips the given identifier and pairs equal ones.
        b.SwapExcept(a, "P");
        EXPECT_EQ(b.QueryData(0), bFirst);
        // Set between frames moves only stamp and map.
        StreamsDataMap map{{"k", 7}};
        a.SetType(1, map);
        EXPECT_EQ(b.Set(a), 0);
        EXPECT_EQ(b.QueryMap(1).at("k"), 7);
        EXPECT_EQ(b.QueryDataCount(), 2u);
        EXPECT_EQ(b.QueryFrameId(), 1);
    }
    // Three records were created and three deletions are reported, so each swap carried the
    // ownership along with the record. The inner block ends first so that both frames are gone by
    // now.
    EXPECT_EQ(deleted.size(), 3u);  // each owned record deleted exactly once
}
