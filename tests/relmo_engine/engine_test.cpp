/*
 * Runs the engine without capture hardware. A test subclass of Engine has its own worker threads
 * and logs channel starts and stops, and a fake sink answers the engine's window queries and
 * records what is written to it. The tests go from channel rules and setters to the frame pool and
 * its queues, then the preview path, load and time figures, NDI format naming and audio levels.
 * Frames are taken from a channel's queues by pointer, so a pool must be allocated before a test
 * pops one. Preview tests must also connect the sink and set the thread state to Run before a
 * write is expected.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "engine.h"
#include "engineaudioanalyze.h"
#include "enginedatablip.h"
#include "enginedatavideoimage.h"
#include "enginestatus.h"
#include "fourcc.h"
#include "image.h"
#include "imageconvert.h"
#include "kdr7enumstrings.h"
#include "streamsdatablip.h"
#include "streamsdatawindow.h"
#include "zukconv.h"

namespace {

// A concrete engine whose channel "start" runs three worker threads that move
// frames ready -> transferred -> sent -> ready like the capture path does.
class TestEngine : public Engine {
public:
    // The engine counts as open from the start, because the setters refuse every call on a closed
    // one, as SettersRefuseAndAccept shows.
    explicit TestEngine(int type = 0)
    {
        mEngineType = type;
        mOpen = true;
    }
    // The workers hold a pointer to this object, and destroying a joinable std::thread ends the
    // program. They are therefore joined here, before the members they use go away. With no
    // workers the join loop does nothing.
    ~TestEngine() override
    {
        for (int ch = 0; ch < kChannels; ++ch)
            WaitForThreadShutdown(ch);
    }
    void SetOpen(bool open) { mOpen = open; }
    void SetType(int type) { mEngineType = type; }

    // Only logs the call and sets the state; no threads start here. Tests compare the log text
    // literally, so its wording and the space before the number matter.
    int StartChannel(int ch) override
    {
        calls.push_back("start " + std::to_string(ch));
        SetChannelState(ch, kChannelRunning);
        return 0;
    }
    int StopChannel(int ch) override
    {
        calls.push_back("stop " + std::to_string(ch));
        SetChannelState(ch, kChannelStopped);
        return 0;
    }

    // Worker threads that move frames around; counts hand-outs per frame.
    void RunWorkers(int ch)
    {
        EngineChannel& c = Channel(ch);
        // Cleared before the threads exist. Each worker sets its own flag on the way out, and
        // clearing later could wipe out a flag already set.
        c.finishedTransfer = c.finishedSend = c.finishedPreview = false;
        // Must come before the threads start: a worker that finds the state still at Stop leaves
        // its loop at once and moves nothing.
        SetThreadState(ch, ZUK_ThreadState_Run);
        workers[ch].emplace_back([this, ch] { Transfer(ch); });
        workers[ch].emplace_back([this, ch] { Send(ch); });
        workers[ch].emplace_back([this, ch] { Preview(ch); });
    }

    bool WaitForThreadShutdown(int ch) override
    {
        // A set flag only says that a loop has ended; the thread may still be returning. The join
        // below therefore runs whatever the wait reports, and the wait's result is what the caller
        // gets.
        const bool done = WaitForFlags(ch, true, true, true, false);
        for (std::thread& t : workers[ch])
            if (t.joinable())
                t.join();
        // With the list emptied, a second call, such as the destructor's after a TearDown, finds
        // nothing left to join.
        workers[ch].clear();
        return done;
    }

    std::vector<std::string> calls;
    // Atomic because the preview workers of all channels add to it while the test thread polls it.
    std::atomic<long> moved{0};
    std::atomic<int> doubleHandOut{0};

private:
    // Takes a free frame, numbers it and passes it on. The stop state is looked at only between
    // frames, so a popped frame reaches the next queue before the thread ends. The final count of
    // 28 frames per channel depends on that.
    void Transfer(int ch)
    {
        EngineChannel& c = Channel(ch);
        while (ThreadState(ch) != ZUK_ThreadState_Stop) {
            AcrFrame* f = c.ready.popFront();
            if (f == nullptr) {
                std::this_thread::yield();
                continue;
            }
            // A frame in the ready queue carries -1, set by its constructor or by Preview. Any
            // other number means that it was still in use when it was handed out.
            if (f->frameNumber != -1)
                ++doubleHandOut;  // a frame handed out while another thread holds it
            // Written before the push, since after it the Send thread may already own the frame.
            f->frameNumber = c.nextFrameNumber++;
            c.transferred.pushBack(f);
            // Released after the push, so a permit stands for a frame that is already in the
            // queue.
            c.semaphore[kSemTransferred].release();
        }
        c.finishedTransfer = true;
    }
    void Send(int ch)
    {
        EngineChannel& c = Channel(ch);
        while (ThreadState(ch) != ZUK_ThreadState_Stop) {
            // The wait is bounded so that the loop gets back to the state check. With an endless
            // wait, a worker with no frames coming would never see Stop and the join would hang.
            if (!c.semaphore[kSemTransferred].tryAcquire(1, 60))
                continue;
            if (AcrFrame* f = c.transferred.popFront()) {
                c.sent.pushBack(f);
                c.semaphore[kSemSent].release();
            }
        }
        c.finishedSend = true;
    }
    void Preview(int ch)
    {
        EngineChannel& c = Channel(ch);
        while (ThreadState(ch) != ZUK_ThreadState_Stop) {
            if (!c.semaphore[kSemSent].tryAcquire(1, 60))
                continue;
            if (AcrFrame* f = c.sent.popFront()) {
                // Reset before the frame goes back to ready. In the other order Transfer could pop
                // it at once, see the old number and count a double hand-out that never happened.
                f->frameNumber = -1;
                ++moved;
                c.ready.pushBack(f);
            }
        }
        c.finishedPreview = true;
    }

    // One list per channel, filled by RunWorkers and emptied by WaitForThreadShutdown.
    std::vector<std::thread> workers[kChannels];
};

// A tile: answers a preview window and records what it is given.
class FakeSink : public StreamsLib {
public:
    // Answers only the window id and gives 3 for any other. The reply carries the wanted picture
    // size, the pixel format and whether the preview is enabled.
    int Query(StreamsData& data) override
    {
        if (!data.IsSameId(std::string(kStreamsDataWindowId)))
            return 3;
        data.SetType(3, width);
        data.SetType(4, height);
        data.SetType(7, long(StreamsFourccCode("rgb ")));
        data.SetType(8, enabled ? 1L : 0L);
        // Field 10 is set only for an unwatched sink. A watched one leaves it untouched, so a
        // reply without it has to count as watched.
        if (unwatched)
            data.SetType(10, 1L);
        return 0;
    }
    int Write(StreamsData& data) override
    {
        ++writes;
        lastCount = data.QueryDataCount();
        // The picture fields change only when the first item is a video image. After an audio-only
        // write they keep the values of the last picture, while writes and lastCount still move
        // on.
        if (StreamsData* image = data.QueryData(0); image && image->IsSameId(std::string(kEngineDataVideoImageId))) {
            pictureWidth = image->QueryInt64(EngineDataVideoImage::kWidth);
            pictureHeight = image->QueryInt64(EngineDataVideoImage::kHeight);
            scan = image->QueryInt64(EngineDataVideoImage::kScan);
            timecode = image->QueryInt64(EngineDataVideoImage::kTimecode);
            rowBytes = image->QueryInt64(EngineDataVideoImage::kRowBytes);
            size = image->QueryInt64(EngineDataVideoImage::kSize);
            const auto* p = static_cast<const unsigned char*>(image->QueryPointer(EngineDataVideoImage::kAddress));
            // -1 means that a picture came without an address, and the initial -2 that no picture
            // has come at all.
            firstPixel = p ? p[0] : -1;
        }
        return 0;
    }
    long width = 512, height = 288;
    bool enabled = true;
    bool unwatched = false;
    int writes = 0;
    unsigned lastCount = 0;
    long pictureWidth = 0, pictureHeight = 0, scan = -1, timecode = 0, rowBytes = 0, size = 0;
    int firstPixel = -2;
};

}  // namespace

TEST(EngineBase, ValidChannelsByEngineType)
{
    // Rows are engine types, columns are channels. Type 0 has all four channels, type 1 has
    // channels 0 and 2, type 2 only channel 0, and type 3 none.
    const bool expected[4][4] = {
        {true, true, true, true}, {true, false, true, false}, {true, false, false, false}, {false, false, false, false}};
    TestEngine e;
    for (int type = 0; type < 4; ++type) {
        e.SetType(type);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(e.IsValidChannel(ch), expected[type][ch]) << type << " " << ch;
        EXPECT_FALSE(e.IsValidChannel(4));
        EXPECT_FALSE(e.IsValidChannel(-1));
    }
}

// A setter returns 0 when it takes the value and 1 when it refuses. Both sides of a limit are
// tried, such as 100 and 101 for the preview rate.
TEST(EngineBase, SettersRefuseAndAccept)
{
    TestEngine e;
    EXPECT_EQ(e.SetPreviewRate(101), 1);
    EXPECT_EQ(e.SetPreviewRate(-1), 1);
    EXPECT_EQ(e.SetPreviewRate(100), 0);
    EXPECT_EQ(e.SetNumAudioChannels(4), 1);
    EXPECT_EQ(e.SetNumAudioChannels(16), 0);
    EXPECT_EQ(e.NumAudioChannels(), 16);
    EXPECT_EQ(e.SetStatsLogging(true), 0);
    EXPECT_EQ(e.StatsFileIndex(), 1);
    // Switching logging on when it is already on is refused.
    EXPECT_EQ(e.SetStatsLogging(true), 1);
    EXPECT_EQ(e.SetTestPattern(0, 14), 1);
    EXPECT_EQ(e.SetAudioRefLevel(1, 4), 1);
    EXPECT_EQ(e.SetAudioRefLevel(1, 2), 0);
    EXPECT_EQ(e.SetVideoMute(3, true), 0);
    EXPECT_TRUE(e.Channel(3).videoMute);
    // Type 2 has only channel 0, so the level accepted for channel 1 a few lines earlier is now
    // refused.
    e.SetType(2);
    EXPECT_EQ(e.SetAudioRefLevel(1, 2), 1);
    EXPECT_EQ(e.SetAudioMute(1, true), 1);
    // On a closed engine even 16 channels, accepted before, is refused. TearDown and
    // StopEngineThreads return 1 as well, and the empty log shows that no channel was stopped or
    // started.
    e.SetOpen(false);
    EXPECT_EQ(e.SetNumAudioChannels(16), 1);
    EXPECT_EQ(e.SetUseTestPattern(0, true), 1);
    EXPECT_EQ(e.TearDown(), 1);
    EXPECT_EQ(e.StopEngineThreads(), 1);
    EXPECT_TRUE(e.calls.empty());
}

TEST(EngineBase, RestartingSettersTouchOnlyRunningChannels)
{
    TestEngine e;
    // Channels 1 and 3 are up, one running and one with bad input, and both are due for a restart.
    // Channels 0 and 2 are left as they were built.
    e.SetChannelState(1, kChannelRunning);
    e.SetChannelState(3, kChannelBadInput);
    // The restarts are posted, not made on the caller's thread; this engine
    // has no monitor, so the wait makes them.
    EXPECT_EQ(e.SetNumAudioChannels(2), 0);
    EXPECT_EQ(e.NumAudioChannels(), 2);
    EXPECT_TRUE(e.calls.empty());
    EXPECT_TRUE(e.ChannelRestarting(1));
    EXPECT_TRUE(e.ChannelRestarting(3));
    EXPECT_FALSE(e.ChannelRestarting(0));
    // Makes the posted restarts, a stop and then a start for each channel, with channel 1 before
    // channel 3.
    e.WaitForPendingRestarts();
    EXPECT_EQ(e.calls, (std::vector<std::string>{"stop 1", "start 1", "stop 3", "start 3"}));
    e.calls.clear();
    // Two changes before the wait: 13 is replaced by 12 and the channel restarts once. With the
    // restart for the audio count, ChannelRestarts(1) comes to 2.
    EXPECT_EQ(e.SetTestPattern(1, 13), 0);
    EXPECT_EQ(e.SetTestPattern(1, 12), 0);
    EXPECT_TRUE(e.calls.empty());
    e.WaitForPendingRestarts();
    EXPECT_EQ(e.Channel(1).testPattern, 12) << "the later value";
    EXPECT_EQ(e.calls, (std::vector<std::string>{"stop 1", "start 1"})) << "one restart for both";
    EXPECT_EQ(e.ChannelRestarts(1), 2) << "one for the count, one for both patterns";
    e.calls.clear();
    EXPECT_EQ(e.SetTestPattern(0, 5), 0);  // stopped channel just takes the value
    EXPECT_EQ(e.Channel(0).testPattern, 5);
    EXPECT_FALSE(e.ChannelRestarting(0));
    e.WaitForPendingRestarts();
    EXPECT_TRUE(e.calls.empty());
}

TEST(EngineFrames, QueueBasics)
{
    AcrFrameQueue q;
    EXPECT_EQ(q.popFront(), nullptr);
    EXPECT_EQ(q.head(), nullptr);
    EXPECT_EQ(q.size(), 0);
    // The queue holds pointers to frames the caller owns, so plain stack objects will do here.
    AcrFrame a, b;
    EXPECT_EQ(a.frameNumber, -1);
    q.pushBack(&a);
    q.pushFront(&b);
    EXPECT_EQ(q.head(), &b);
    EXPECT_EQ(q.popFront(), &b);
    EXPECT_EQ(q.popFront(), &a);
    for (int i = 0; i < AcrFrameQueue::kCapacity; ++i)
        EXPECT_TRUE(q.pushBack(&a));
    EXPECT_FALSE(q.pushBack(&a));
    // Emptying the queue leaves the frames themselves alone.
    q.clear();
    EXPECT_EQ(q.size(), 0);
}

TEST(EngineFrames, PoolAllocateAndReset)
{
    TestEngine e;
    EXPECT_EQ(e.AllocateFrames(0), 0);
    Engine::EngineChannel& c = e.Channel(0);
    EXPECT_EQ(c.ready.size(), 28);
    EXPECT_EQ(c.previewPool.size(), 5);
    EXPECT_EQ(c.transferred.size() + c.sent.size() + c.received.size(), 0);
    // head() looks without removing, so ready still holds all 28 frames for the steps below.
    StreamsDataFrame* f = c.ready.head()->slot->frame;
    ASSERT_EQ(f->QueryDataCount(), 4u);
    for (const char* id : {"EngineDataVideoImage", "StreamsDataBlip", "StreamsDataAncillary", "EngineStatus"})
        EXPECT_NE(f->QueryDataByType(id, 0), nullptr) << id;

    // Spread frames over the queues, then reset.
    for (int i = 0; i < 10; ++i)
        c.transferred.pushBack(c.ready.popFront());
    // After both loops ready holds 28 - 10 - 5 = 13 frames, with 10 in transferred and 5 in sent.
    for (int i = 0; i < 5; ++i)
        c.sent.pushBack(c.ready.popFront());
    // This frame is now in no queue at all. The reset can only get it back from the previewFrames
    // array, not by collecting what the queues hold.
    c.previewPool.popFront();
    EXPECT_EQ(e.ResetFrames(0), 0);
    // Asserted rather than expected, because the loops below pop exactly this many frames.
    ASSERT_EQ(c.ready.size(), 28);
    ASSERT_EQ(c.previewPool.size(), 5);
    EXPECT_EQ(c.transferred.size() + c.sent.size(), 0);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(c.ready.popFront(), &c.mainFrames[i]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.previewPool.popFront(), &c.previewFrames[i]);
    EXPECT_EQ(e.AllocateFrames(0), 0);  // re-allocation frees the old pool first
    EXPECT_EQ(e.DeallocateFrames(0), 0);
    EXPECT_EQ(c.ready.size(), 0);
    EXPECT_EQ(e.DeallocateFrames(0), 0);  // no pool: unchanged
}

// Moves frames on four channels at once and stops in the middle of it, then checks that no frame
// was lost, duplicated or handed out twice.
TEST(EngineFrames, FramesMoveWithoutLossAndTearDownJoinsRunningThreads)
{
    TestEngine e(0);
    for (int ch = 0; ch < 4; ++ch) {
        e.AllocateFrames(ch);
        e.RunWorkers(ch);
    }
    // 4000 round trips over 4 x 28 = 112 frames is about 35 per frame on average, so the queues
    // wrap around many times before the stop.
    while (e.moved < 4000)
        std::this_thread::yield();
    // The result is 1 here, as it is for a closed engine, so the finished flags checked below are
    // what show that the workers ended.
    EXPECT_EQ(e.TearDown(), 1);  // stops and joins while frames are in flight
    EXPECT_EQ(e.doubleHandOut, 0);
    for (int ch = 0; ch < 4; ++ch) {
        Engine::EngineChannel& c = e.Channel(ch);
        EXPECT_TRUE(c.finishedTransfer && c.finishedSend && c.finishedPreview);
        // Every frame is in exactly one queue once the threads are gone.
        std::map<AcrFrame*, int> seen;
        // Popping is fine without the workers. A lost frame would make the map smaller than 28,
        // and one queued twice would get a count of 2.
        for (AcrFrameQueue* q : {&c.ready, &c.transferred, &c.sent})
            while (AcrFrame* f = q->popFront())
                ++seen[f];
        EXPECT_EQ(seen.size(), 28u);
        for (auto& [frame, count] : seen)
            EXPECT_EQ(count, 1);
        e.DeallocateFrames(ch);  // safe: nothing uses the pool any more
    }
}

namespace {

// Fills in the header of a 2vuy picture and paints it white: chroma 128 in the even bytes, luma
// 235 in the odd ones. With width 0 the row is empty, so only the header changes and the pixels
// stay as they were.
void fillSource(StreamsDataFrame& frame, int width, int height)
{
    StreamsData* v = frame.QueryDataByType(kEngineDataVideoImageId, 0);
    const unsigned code = StreamsFourccCode("2vuy");
    const unsigned row = StreamsFourcc(code).QueryBufferSize(unsigned(width));
    v->SetType(EngineDataVideoImage::kWidth, long(width));
    v->SetType(EngineDataVideoImage::kHeight, long(height));
    v->SetType(EngineDataVideoImage::kFourcc, long(code));
    v->SetType(EngineDataVideoImage::kRowBytes, long(row));
    v->SetType(EngineDataVideoImage::kSize, long(row) * height);
    // One hour in units of 100 ns, a value the sink must get back unchanged.
    v->SetType(EngineDataVideoImage::kTimecode, 36000000000L);
    auto* p = static_cast<unsigned char*>(v->QueryPointer(EngineDataVideoImage::kAddress));
    if (p)
        for (long i = 0; i < long(row) * height; i += 2) {
            p[i] = 128;
            p[i + 1] = 235;  // white
        }
}

}  // namespace

TEST(EnginePreview, WritesScaledPictureWithAudioAndStatus)
{
    TestEngine e;
    e.AllocateFrames(0);
    Engine::EngineChannel& c = e.Channel(0);
    AcrFrame* frame = c.ready.popFront();
    AcrFrame* preview = c.previewPool.popFront();
    fillSource(*frame->slot->frame, 1920, 1080);

    // No tile connected: nothing happens.
    EXPECT_EQ(e.DisplayFrame(0, *frame->slot->frame, *preview->slot->frame), 0);

    FakeSink sink;
    // The same number, 8, is used to disconnect the sink at the end of the test.
    ASSERT_EQ(e.Connect(sink, 8), 0);
    e.SetThreadState(0, ZUK_ThreadState_Run);
    ASSERT_EQ(e.DisplayFrame(0, *frame->slot->frame, *preview->slot->frame), 0);
    EXPECT_EQ(sink.writes, 1);
    // Three items go out with a picture; an audio-only write carries one.
    EXPECT_EQ(sink.lastCount, 3u);
    EXPECT_EQ(sink.pictureWidth, 512);
    EXPECT_EQ(sink.pictureHeight, 288);
    EXPECT_EQ(sink.scan, 0);
    // "rgb " takes 3 bytes a pixel, so a row is 512 x 3 = 1536 bytes and the picture 1536 x 288 =
    // 442,368.
    EXPECT_EQ(sink.rowBytes, 512 * 3);
    EXPECT_EQ(sink.size, 512 * 3 * 288);
    EXPECT_EQ(sink.timecode, 36000000000L);
    EXPECT_GT(sink.firstPixel, 200);  // white stays white

    sink.enabled = false;
    // A disabled preview gives 16 and writes nothing, yet the audio of the same frame can still be
    // sent on its own.
    EXPECT_EQ(e.DisplayFrame(0, *frame->slot->frame, *preview->slot->frame), 16);
    EXPECT_EQ(sink.writes, 1);
    EXPECT_EQ(e.AudioOnlyFrame(0, *frame->slot->frame), 0);  // audio still goes
    EXPECT_EQ(sink.writes, 2);
    EXPECT_EQ(sink.lastCount, 1u);

    sink.enabled = true;
    // While paused nothing is written. The audio call reports that with 10, but DisplayFrame
    // returns 0, so only the write count shows that the picture was held back.
    e.SetThreadState(0, ZUK_ThreadState_Pause);
    EXPECT_EQ(e.AudioOnlyFrame(0, *frame->slot->frame), 10);
    EXPECT_EQ(e.DisplayFrame(0, *frame->slot->frame, *preview->slot->frame), 0);
    EXPECT_EQ(sink.writes, 2);

    e.SetThreadState(0, ZUK_ThreadState_Run);
    // A source with no width is refused with 1 before anything reaches the sink.
    fillSource(*frame->slot->frame, 0, 1080);
    EXPECT_EQ(e.DisplayFrame(0, *frame->slot->frame, *preview->slot->frame), 1);
    EXPECT_EQ(sink.writes, 2);
    // The sink is declared after the engine and so is destroyed first; it is taken off while both
    // still exist.
    e.Disconnect(8);
}

// A sink whose pictures nobody watches gets the preview picture with no
// size (no conversion), with the frame's times, its audio and its status;
// once watched again, the next preview is converted as before.
TEST(EnginePreview, UnwatchedSinkGetsTimesAndStatusWithoutAPicture)
{
    TestEngine e;
    e.AllocateFrames(0);
    Engine::EngineChannel& c = e.Channel(0);
    AcrFrame* frame = c.ready.popFront();
    AcrFrame* preview = c.previewPool.popFront();
    fillSource(*frame->slot->frame, 1920, 1080);
    StreamsData* target = preview->slot->frame->QueryDataByType(kEngineDataVideoImageId, 0);
    ASSERT_NE(target, nullptr);
    auto* out = static_cast<unsigned char*>(target->QueryPointer(EngineDataVideoImage::kAddress));
    if (out)
        out[0] = 7;  // a conversion would make it white

    FakeSink sink;
    sink.unwatched = true;
    ASSERT_EQ(e.Connect(sink, 8), 0);
    e.SetThreadState(0, ZUK_ThreadState_Run);
    ASSERT_EQ(e.DisplayFrame(0, *frame->slot->frame, *preview->slot->frame), 0);
    EXPECT_EQ(sink.writes, 1);
    EXPECT_EQ(sink.lastCount, 3u);
    // The sink's sizes also start at 0, so these two checks prove little alone. The timecode below
    // shows that an image item did arrive.
    EXPECT_EQ(sink.pictureWidth, 0);
    EXPECT_EQ(sink.pictureHeight, 0);
    EXPECT_EQ(sink.timecode, 36000000000L);
    if (out) {
        EXPECT_EQ(out[0], 7) << "nothing was converted";
    }

    // The same connection is kept: the engine must pick up the changed answer at the next frame.
    sink.unwatched = false;
    ASSERT_EQ(e.DisplayFrame(0, *frame->slot->frame, *preview->slot->frame), 0);
    EXPECT_EQ(sink.pictureWidth, 512);
    EXPECT_EQ(sink.pictureHeight, 288);
    EXPECT_GT(sink.firstPixel, 200);
    e.Disconnect(8);
}

namespace {

// A 1080-line 2vuy picture with detail in both directions: a diagonal
// gradient in luma and chroma with a fine checker on top, offset by `bias`
// in the rows of the second field (odd rows).
void fillDetailed(StreamsDataFrame& frame, int width, int height, long scan, int bias)
{
    StreamsData* v = frame.QueryDataByType(kEngineDataVideoImageId, 0);
    const unsigned code = StreamsFourccCode("2vuy");
    const unsigned row = StreamsFourcc(code).QueryBufferSize(unsigned(width));
    v->SetType(2, long(width));
    v->SetType(3, long(height));
    v->SetType(5, long(code));
    v->SetType(6, long(row));
    v->SetType(9, long(row) * height);
    v->SetType(10, scan);
    auto* p = static_cast<unsigned char*>(v->QueryPointer(15));
    // A failed ASSERT returns only from this helper, not from the test that called it, and it
    // needs a function returning void.
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 2) {
            unsigned char* q = p + size_t(y) * row + size_t(x) * 2;
            // The checker flips with every pixel pair and every row. At 1920 x 1080 with bias 40
            // the largest luma is 16 + 179 + 12 + 40 = 247, or 250 with the 3 added below, so no
            // byte wraps around.
            const int luma = 16 + (x + y) * 180 / (width + height) + (((x >> 1) ^ y) & 1) * 12 + (y & 1) * bias;
            q[0] = (unsigned char)(64 + (x * 128) / width);   // Cb
            q[1] = (unsigned char)luma;
            q[2] = (unsigned char)(192 - (y * 128) / height);  // Cr
            q[3] = (unsigned char)(luma + 3);
        }
}

std::vector<unsigned char> previewBytes(StreamsDataFrame& preview)
{
    StreamsData* v = preview.QueryDataByType(kEngineDataVideoImageId, 0);
    const auto* p = static_cast<const unsigned char*>(v->QueryPointer(15));
    // A copy, so the result no longer depends on the preview buffer, which the next case writes
    // again.
    return std::vector<unsigned char>(p, p + v->QueryInt64(9));
}

// The 512 x 288 picture made the long way: every row of the source (every
// `step`-th row from `first`) converted to RGB with the HD matrix, then the
// whole converted picture scaled with the converter's nearest-pixel scaler.
std::vector<unsigned char> convertThenScale(StreamsDataFrame& frame, int first, int step)
{
    StreamsData* v = frame.QueryDataByType(kEngineDataVideoImageId, 0);
    const auto* p = static_cast<const unsigned char*>(v->QueryPointer(15));
    const int w = int(v->QueryInt64(2)), row = int(v->QueryInt64(6));
    // Rounds up to count the rows from `first` on. For 1080 rows, first 1 and step 2 give 1080 / 2
    // = 540; first 0 and step 2 give 1081 / 2 = 540 as well.
    const int h = (int(v->QueryInt64(3)) - first + step - 1) / step;
    std::vector<unsigned char> whole(size_t(w) * 3 * h), out(512 * 3 * 288);
    // Starting at row `first` with a stride of `step` rows makes one field look like a whole
    // picture to the converter.
    zuk::C_Frame_Conv(ZUKCONV_CbYCrY8_709_To_RGB8, whole.data(), w * 3, p + size_t(first) * row, row * step, w, h);
    zuk::C_Frame_Scale(ZUKCONV_Scale_BGR_to_BGR_NearestPixel, out.data(), 512 * 3, 512, 288, whole.data(), w * 3, w,
                       h);
    return out;
}

}  // namespace

// The preview converts only the source rows its scaler reads: the very
// picture of converting the whole frame and then scaling (0 codes apart).
// Of two fields it shows one whole field (from row 1 of a 1080-line picture
// for the first field, from row 0 for the second), never a mix of both, in
// the HD colour matrix of the whole picture.
TEST(EnginePreview, ScaleFirstIsTheConvertThenScalePicture)
{
    struct Case {
        long scan;
        int first, step;
    };
    const Case cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 0, 2}};
    TestEngine e;
    e.AllocateFrames(0);
    Engine::EngineChannel& c = e.Channel(0);
    StreamsDataFrame& frame = *c.ready.popFront()->slot->frame;
    StreamsDataFrame& preview = *c.previewPool.popFront()->slot->frame;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scan);
        // For a picture of two fields the odd rows are 40 brighter, so a row taken from the wrong
        // field shows up as differing bytes.
        fillDetailed(frame, 1920, 1080, k.scan, k.scan ? 40 : 0);
        ASSERT_EQ(e.ConvertScaleFrames(0, frame, preview, StreamsFourccCode("rgb "), 512, 288), 0);
        const std::vector<unsigned char> shown = previewBytes(preview);
        const std::vector<unsigned char> reference = convertThenScale(frame, k.first, k.step);
        // The loop indexes both vectors by the length of the first, so the sizes must match before
        // it runs.
        ASSERT_EQ(shown.size(), reference.size());
        size_t differing = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            differing += shown[i] != reference[i];
        EXPECT_EQ(differing, 0u);
    }
}

TEST(EnginePreview, ScaleVideoAcceptsOnlyUyvy)
{
    TestEngine e;
    // Two bytes a pixel: 64 x 16 for the source, 32 x 8 for the target. After each pointer
    // ScaleVideo takes the row bytes, then the height, then the width.
    std::vector<unsigned char> src(64 * 2 * 16, 128), dst(32 * 2 * 8, 0);
    EXPECT_EQ(e.ScaleVideo(0, NDIlib_FourCC_video_type_BGRA, src.data(), 128, 16, 64, dst.data(), 64, 8, 32), 1);
    EXPECT_EQ(e.ScaleVideo(0, NDIlib_FourCC_video_type_UYVY, nullptr, 128, 16, 64, dst.data(), 64, 8, 32), 1);
    EXPECT_EQ(e.ScaleVideo(0, NDIlib_FourCC_video_type_UYVY, src.data(), 128, 16, 64, dst.data(), 64, 0, 32), 1);
    EXPECT_EQ(e.ScaleVideo(0, NDIlib_FourCC_video_type_UYVY, src.data(), 128, 16, 64, dst.data(), 64, 8, 32), 0);
    // The target began as zeros, so 128 shows that the flat source was really scaled into it.
    EXPECT_EQ(dst[1], 128);
}

TEST(EngineFigures, TotalLoadFromFixtureFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("stat");
    auto write = [&](const char* text) {
        // The file object closes when the lambda ends, so the text is on disk before the engine
        // reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    TestEngine e;
    e.SetProcStatPath(path);
    write("cpu  100 0 100 800 0 0 0 0 0 0\ncpu0 1 2 3 4\n");
    QVariant first = e.CpuUsageTotal(0);
    ASSERT_TRUE(first.isValid());
    // The first reading counts from zero: 200 busy ticks of 1000 make 20 percent.
    EXPECT_NEAR(first.toDouble(), 20.0, 0.01);
    write("cpu  150   0 150   1000 0 0 0 0 0 0\n");  // +100 busy, +200 idle
    // Only the growth since the last reading counts: 100 busy of 300 ticks. The uneven spaces in
    // the line must not shift the columns.
    EXPECT_NEAR(e.CpuUsageTotal(0).toDouble(), 100.0 / 3.0, 0.01);
    EXPECT_FALSE(e.CpuUsageTotal(0).isValid());  // no ticks passed: no load, no NaN
    e.SetProcStatPath(dir.filePath("missing"));
    EXPECT_FALSE(e.CpuUsageTotal(0).isValid());

    QList<QByteArray> lines;
    write("  a  \n\nb\n");
    e.SetProcStatPath(path);
    EXPECT_TRUE(e.LinuxReadFileContents(path, lines, true));
    // Each line is trimmed and the blank one in the middle is kept, but the final newline adds no
    // fourth entry.
    EXPECT_EQ(lines, (QList<QByteArray>{"a", "", "b"}));
    EXPECT_FALSE(e.LinuxReadFileContents(dir.filePath("missing"), lines, true));
    // A failed read also empties the list, so the lines of the earlier read are not left behind.
    EXPECT_TRUE(lines.isEmpty());
}

TEST(EngineFigures, ProcessLoadNetworkAndClock)
{
    TestEngine e;
    EXPECT_GE(e.CpuNumCores().value<long>(), 1);
    // Two readings within one clock tick give no figure. A busy machine may
    // put a tick between any two calls, so the pair is tried until one fits.
    bool sameTick = false;
    for (int i = 0; i < 100 && !sameTick; ++i) {
        // Sets the starting point; the next call measures from here.
        e.CpuUsageCurrentProcess(0);
        sameTick = !e.CpuUsageCurrentProcess(0).isValid();
    }
    EXPECT_TRUE(sameTick);
    Engine::EngineChannel& c = e.Channel(0);
    // The interfaces are read on the first ask and every 50th after, whatever
    // the frame counter (which only one direction moves).
    c.frameCounter = 0;
    c.netCounter = 1;
    // 77 is a marker that a read of the interfaces would replace. The counter starts at 1, so the
    // 49 calls below take it to 50 without a read.
    c.net[0] = 77;
    for (int i = 1; i < 50; ++i)
        EXPECT_EQ(e.GetNetworkStatus(0), 0);
    EXPECT_EQ(c.net[0], 77);
    EXPECT_EQ(c.netCounter, 50);
    // This call finds the counter at 50 and is due to read. The figure depends on the machine, so
    // only the counter is compared.
    EXPECT_EQ(e.GetNetworkStatus(0), 0);
    EXPECT_EQ(c.netCounter, 51);
    EXPECT_GT(e.GetSystemRealTime(), 1600000000000L);
}

// Days, hours, minutes, seconds and frames of a time in 100 ns units; a
// frame lasts 333,333 units at "29", 416,666 at "23", else 1/rate seconds.
TEST(EngineFigures, EpocTimeAsTimecode)
{
    struct Case {
        long time;
        unsigned long rate;
        long days, hours, minutes, seconds, frames;
    } cases[] = {
        // 1 day, 1 hour, 2 minutes, 3 seconds and 4 frames of 40 ms.
        {864000000000L + 36000000000L + 1200000000L + 30000000L + 1600000L, 25, 1, 1, 2, 3, 4},
        {5000000L, 29, 0, 0, 0, 0, 15},                  // 5,000,000 / 333,333
        {590000000L + 9583318L, 23, 0, 0, 0, 59, 23},    // 23 frames of 416,666
        {3 * 36000000000L + 9999999L, 0, 0, 3, 0, 0, 0},  // no rate: no frames
        {9999959L, 60, 0, 0, 0, 0, 59},                  // 59 frames of 166,666 units
    };
    // Two cases sit at the edge of a frame. 23 x 416,666 = 9,583,318 just reaches frame 23, while
    // 9,999,959 is one unit short of 60 x 166,666 and so stays at frame 59.
    for (const Case& c : cases) {
        const EngineEpocTimecode tc = EngineSplitEpoc(c.time, c.rate);
        EXPECT_EQ(tc.days, c.days) << c.time;
        EXPECT_EQ(tc.hours, c.hours) << c.time;
        EXPECT_EQ(tc.minutes, c.minutes) << c.time;
        EXPECT_EQ(tc.seconds, c.seconds) << c.time;
        EXPECT_EQ(tc.frames, c.frames) << c.time;
    }
    TestEngine e;
    testing::internal::CaptureStdout();
    // The same time as the first case above; the parts are printed without leading zeros.
    e.PrintEpocToTimecode(901231600000L, 25);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ts=901231600000  tc=1:1:2:3:4\n");
}

TEST(EngineNdiFormat, FrameRatesAndStandards)
{
    struct Row {
        int n, d;
        unsigned rate;
    } rows[] = {{30000, 1001, 4}, {24000, 1001, 7}, {60000, 1000, 1}, {15000, 1001, 14}, {10, 1, 6},
                {25, 1, 5},       {50, 1, 8},       {60000, 1001, 2}, {120, 1, 11},      {30, 0, 0}, {200, 1, 0}};
    // The code follows from the ratio, so 60000/1000 counts as 60. A zero denominator and a rate
    // with no code, such as 200, both give 0.
    for (const Row& r : rows) {
        NDIlib_video_frame_v2_t f;
        f.frame_rate_N = r.n;
        f.frame_rate_D = r.d;
        EXPECT_EQ(unsigned(kdr7FrameRate(f)), r.rate) << r.n << "/" << r.d;
    }
    // The NDI struct starts out progressive at 30000/1001, so only the size has to be set for the
    // first check.
    NDIlib_video_frame_v2_t f;
    f.xres = 1920;
    f.yres = 1080;
    EXPECT_EQ(unsigned(kdr7VideoStandard(f)), 4u);
    f.frame_format_type = NDIlib_frame_format_type_interleaved;
    EXPECT_EQ(unsigned(kdr7VideoStandard(f)), 0u);
    f.frame_format_type = NDIlib_frame_format_type_progressive;
    f.xres = 3840;
    f.yres = 2160;
    f.frame_rate_N = 50;
    f.frame_rate_D = 1;
    EXPECT_EQ(unsigned(kdr7VideoStandard(f)), 10u);
}

TEST(EngineNdiFormat, FormatNames)
{
    NDIlib_video_frame_v2_t f;
    f.xres = 1920;
    f.yres = 1080;
    const KDR7VideoFormat format = kdr7VideoFormat(f);
    EXPECT_NE(format, KDR7_FORMAT_UNKNOWN);
    EXPECT_EQ(toVideoFormatString(f), KDR7VideoFormatToString(format, true));
    // A size with no format of its own. At 25 the name is built from a standard and the rate; at
    // 200 it is spelled out from size and rate, and with a zero denominator the rate is left off.
    f.xres = 1000;
    f.yres = 500;
    f.frame_rate_N = 25;
    f.frame_rate_D = 1;
    EXPECT_EQ(toVideoFormatString(f), KDR7StandardToString(KDR7Standard(2), true) + "25");
    f.frame_rate_N = 200;
    EXPECT_EQ(toVideoFormatString(f), "1000x500p200.00");
    f.frame_rate_D = 0;
    EXPECT_EQ(toVideoFormatString(f), "1000x500p");

    // The replacement contains the searched text, so the search must go on after what it inserted,
    // or it would never end. An empty search text changes nothing.
    std::string t = "aXbXX";
    replace(t, "X", "XY");
    EXPECT_EQ(t, "aXYbXYXY");
    replace(t, "", "z");
    EXPECT_EQ(t, "aXYbXYXY");
}

namespace {

// Fills a block of 4-byte float samples at 48000 Hz. `value` is a plain function pointer, so the
// lambdas passed in cannot capture anything.
void makeBlock(EngineDataBlip& b, unsigned frames, unsigned channels, bool interleaved, long span,
               float (*value)(unsigned frame, unsigned channel))
{
    b.SetType(EngineDataBlip::kFormat, ZUKAudioBase(48000, 4, channels, 0, 1, interleaved ? 1 : 0, 0));
    b.SetType(EngineDataBlip::kSize, long(frames * channels * 4));
    b.SetType(EngineDataBlip::kSpan, span);
    auto* p = static_cast<float*>(b.QueryPointer(EngineDataBlip::kAddress));
    // Interleaved, frame 2 of channel 1 with 3 channels lands at 2 x 3 + 1 = 7. Planar, each
    // channel is one run, so channel 1 of a 1280-frame block begins at 1280.
    for (unsigned i = 0; i < frames; ++i)
        for (unsigned c = 0; c < channels; ++c)
            p[interleaved ? i * channels + c : c * frames + i] = value(i, c);
}

}  // namespace

TEST(EngineAudioAnalyzer, Levels)
{
    EngineAudioAnalyze a;
    StreamsDataAnalyze r;
    EngineDataBlip block;
    // Channel 0 silence, channel 1 full-scale square, channel 2 half scale.
    makeBlock(block, 1600, 3, true, 100, [](unsigned i, unsigned c) {
        return c == 0 ? 0.0f : (c == 1 ? ((i & 1) ? 1.0f : -1.0f) : 0.5f);
    });
    ASSERT_EQ(a.Write(block), 0);
    ASSERT_EQ(a.Query(r), 0);
    float l = 0;
    EXPECT_EQ(r.QueryInt64(3), 3);
    r.QueryType(2, l, 0);
    // Silence reads as minus infinity, so callers must expect a value that is not finite.
    EXPECT_TRUE(std::isinf(l) && l < 0);
    r.QueryType(2, l, 1);
    // A full-scale square reads +3, not 0. Half the amplitude is 20 x log10(0.5) = -6.02 lower,
    // hence about -3.02 for channel 2.
    EXPECT_NEAR(l, 3.0, 0.01);
    r.QueryType(2, l, 2);
    EXPECT_NEAR(l, 3.0 - 6.02, 0.02);

    EngineDataBlip tiny;
    makeBlock(tiny, 63, 2, true, 100, [](unsigned, unsigned) { return 1.0f; });
    EXPECT_EQ(a.Write(tiny), 3);
    // A block too short to measure leaves the earlier block's levels.
    StreamsDataAnalyze after;
    // Read into a fresh object, so the levels must come from the analyzer and not from the earlier
    // result.
    ASSERT_EQ(a.Query(after), 0);
    EXPECT_EQ(after.QueryInt64(3), 3);
    after.QueryType(2, l, 1);
    EXPECT_NEAR(l, 3.0, 0.01);
    StreamsDataAnalyze out;
    EXPECT_EQ(a.Do(tiny, out), 3);
}

TEST(EngineAudioAnalyzer, PlanarChannelsAtEverySpanFactor)
{
    // Planar: channel 0 loud only in its second half, channel 1 silent. With a
    // span factor of 50 only the first half is examined, so channel 0 reads
    // silent too; a stride taken from the span would read channel 0's second
    // half as channel 1.
    EngineDataBlip block;
    makeBlock(block, 1280, 2, false, 100, [](unsigned i, unsigned c) { return c == 0 && i >= 640 ? 1.0f : 0.0f; });
    StreamsDataAnalyze r;
    // Called on the class, so no earlier block held by an analyzer can play a part.
    ASSERT_EQ(EngineAudioAnalyze::ComputeLevels(block, r), 0);
    float l0 = 0, l1 = 0;
    r.QueryType(2, l0, 0);
    r.QueryType(2, l1, 1);
    // Half of this channel is silent, yet it reads the full +3. A mean power over the whole block
    // would come out 3 lower, so the loud part decides the level.
    EXPECT_NEAR(l0, 3.0, 0.01);
    EXPECT_TRUE(std::isinf(l1));
    // 50 percent of 1280 frames is 640, and channel 0 turns loud exactly at frame 640, just past
    // the part examined.
    block.SetType(EngineDataBlip::kSpan, 50L);
    ASSERT_EQ(EngineAudioAnalyze::ComputeLevels(block, r), 0);
    r.QueryType(2, l0, 0);
    r.QueryType(2, l1, 1);
    EXPECT_TRUE(std::isinf(l0));
    EXPECT_TRUE(std::isinf(l1));
}
