/*
 * Prepares, feeds and starves the engines for the end-to-end tests. Engines are driven by control
 * records, first the type, then the name, before a channel starts. A stall goes one of three ways:
 * to the simulated card's hook, to the hooks looked up in the loaded NDI runtime, or to the tiles,
 * which sleep in their own writes. Where a hook is absent, its stall does nothing and the test
 * runs on unstarved.
 */
#include "e2e_support.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <thread>

#include "ndi.h"
#include "fourcc.h"
#include "streamsbase.h"
#include "streamsdatacontrol.h"
#include "streamsdatablip.h"
#include "streamsdataframe.h"
#include "streamsdatawindow.h"
#include "enginestatus.h"
#include "enginewindow.h"
#include "streamspath.h"
#include "zukrequire.h"

namespace e2e {

KDR7SimTestAPI* ResetSimulatorWithNdi()
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    if (!sim) {
        // The lambda returns void, so a bare return inside the macro, as gtest's own skip and
        // fatal macros have, ends only the lambda. This function has a pointer to return and does
        // so itself.
        [] { ZUK_TEST_REQUIRE(false, zuktest::kNoSimulatedCards); }();
        return nullptr;
    }
    if (!zuk::Ndi::isValid()) {
        [] { ZUK_TEST_REQUIRE(false, zuktest::kNoNdiRuntime); }();
        return nullptr;
    }
    sim->ResetAll();
    return sim;
}

// The type has to be written before the engine opens. The ASSERT macros return without a value,
// which is why these helpers are void.
void OpenEngine(Engine& engine, int32_t engineType)
{
    StreamsDataControl type(EngineCommand::kKeyCommand, EngineCommand::kSetEngineType);
    type.SetType(EngineCommand::kKeyEngineType, long(engineType));
    ASSERT_EQ(engine.Write(type), 0);
    ASSERT_EQ(engine.Open(), 0);
}

void NameChannel(Engine& engine, int ch, const std::string& name)
{
    StreamsDataControl naming(EngineCommand::kKeyCommand, EngineCommand::kSetNdiName);
    naming.SetType(EngineCommand::kKeyChannel, long(ch));
    naming.SetType(EngineCommand::kKeyName, StreamsPath(name));
    ASSERT_EQ(engine.Write(naming), 0);
}

void StartChannelZero(Engine& engine, StreamsLib& tile, const std::string& name)
{
    // A fatal failure inside a helper ends only that helper; the wrapper stops this function too,
    // so no channel is started on an engine that failed to open.
    ASSERT_NO_FATAL_FAILURE(OpenEngine(engine, Engine::kFourChannels));
    ASSERT_NO_FATAL_FAILURE(NameChannel(engine, 0, name));
    ASSERT_EQ(engine.Connect(tile, Engine::kSinkBase), 0);
    ASSERT_EQ(engine.StartChannel(0), 0);
}

void SendUyvy(NDIlib_send_instance_t sender, uint8_t* picture, int width, int height, int rateN, int rateD,
              int64_t timecode)
{
    NDIlib_video_frame_v2_t v;
    v.xres = width;
    v.yres = height;
    v.FourCC = NDIlib_FourCC_video_type_UYVY;
    v.frame_rate_N = rateN;
    v.frame_rate_D = rateD;
    v.frame_format_type = NDIlib_frame_format_type_progressive;
    // UYVY takes two bytes per pixel, so a 1920-pixel row is 3840 bytes.
    v.line_stride_in_bytes = width * 2;
    v.timecode = timecode;
    v.p_data = picture;
    zuk::Ndi::sendVideo(sender, &v);
}

Standin& Standin::Get()
{
    // The hooks are looked up once, at the first call; if nothing is found then, they stay null
    // for the rest of the process.
    static Standin hooks;
    return hooks;
}

Standin::Standin()
{
    // The runtime the NDI binding loaded: the same library, already mapped.
    if (!zuk::Ndi::isValid())
        return;
    const char* dir = std::getenv("NDI_RUNTIME_DIR_V5");
    if (!dir)
        return;
    // RTLD_NOLOAD only yields a library that is already mapped. A second copy would have hooks
    // that do not touch the runtime the engines use. The directory is joined without a separator,
    // so it must end in a slash.
    void* runtime = dlopen((std::string(dir) + "libndi.so.5").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!runtime)
        return;
    mDrop = reinterpret_cast<NdiStandinTestDropEntry>(dlsym(runtime, NDI_STANDIN_TEST_DROP));
    mDelay = reinterpret_cast<NdiStandinTestDelayEntry>(dlsym(runtime, NDI_STANDIN_TEST_DELAY));
    mSendDelay = reinterpret_cast<NdiStandinTestSendDelayEntry>(dlsym(runtime, NDI_STANDIN_TEST_SEND_DELAY));
    mDropped = reinterpret_cast<NdiStandinTestDroppedEntry>(dlsym(runtime, NDI_STANDIN_TEST_DROPPED));
    // The handle stays open: the binding keeps the runtime loaded anyway.
}

void Standin::Drop(int video, int audio) const
{
    if (mDrop)
        mDrop(video, audio);
}

void Standin::DelayDelivery(int count, unsigned ms) const
{
    if (mDelay)
        mDelay(count, ms);
}

void Standin::DelaySend(int count, unsigned ms) const
{
    if (mSendDelay)
        mSendDelay(count, ms);
}

uint64_t Standin::DroppedVideo() const
{
    // Without the hook the answer is 0, the same as when nothing was dropped; Hooked() tells the
    // two apart.
    uint64_t video = 0;
    if (mDropped)
        mDropped(&video, nullptr);
    return video;
}

uint64_t Standin::DroppedAudio() const
{
    uint64_t audio = 0;
    if (mDropped)
        mDropped(nullptr, &audio);
    return audio;
}

int Tile::Query(StreamsData& data)
{
    // Only the window record is answered; 3 tells the caller that the tile does not know the
    // record.
    if (!data.IsSameId(std::string(kStreamsDataWindowId)))
        return 3;
    data.SetType(3, 256L);
    data.SetType(4, 144L);
    data.SetType(7, long(StreamsFourccCode("rgb ")));
    data.SetType(8, 1L);
    data.SetType(kWinUnwatched, mUnwatched ? 1L : 0L);
    return 0;
}

int Tile::Write(StreamsData& data)
{
    ++mWrites;
    if (data.IsSameId(std::string("StreamsDataFrame"))) {
        StreamsDataFrame& frame = static_cast<StreamsDataFrame&>(data);
        // Audio is counted before the status is looked at, so a frame's own block is already in
        // its lead: frame number 7 arriving with the fifth block gives 2.
        if (frame.QueryDataByType(kStreamsDataBlipId, 0))
            ++mAudioBlocks;
        if (StreamsData* status = frame.QueryDataByType(kEngineStatusId, 0)) {
            ++mStatusWrites;
            std::lock_guard<std::mutex> hold(mLeadsLock);
            mLeads.push_back(status->QueryInt64(EngineStatus::kFrameNumber) - mAudioBlocks);
        }
    }
    // Each write takes at most one stall. A failed exchange reloads n, so the loop tries again or
    // stops at 0, and the count never falls below it. The sleep comes after the leads' lock is
    // released, so StatusLeads() does not wait for it.
    int n = mStalls.load();
    while (n > 0)
        if (mStalls.compare_exchange_weak(n, n - 1)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(mStallMs.load()));
            break;
        }
    return 0;
}

const char* StallName(Stall s)
{
    // With no default label, compilers can warn when a new enumerator lacks a name.
    switch (s) {
    case Stall::None: return "None";
    case Stall::CardVertical: return "CardVertical";
    case Stall::CardTransfer: return "CardTransfer";
    case Stall::CardClock: return "CardClock";
    case Stall::NdiReceive: return "NdiReceive";
    case Stall::NdiSend: return "NdiSend";
    case Stall::NdiLoss: return "NdiLoss";
    case Stall::Preview: return "Preview";
    }
    return "?";
}

void ApplyStall(Stall s, unsigned card, Tile* tiles[], int tileCount)
{
    const KDR7SimStallEntry stall = KDR7SimGetStall();
    switch (s) {
    case Stall::None:
        break;
    case Stall::CardVertical:
        if (stall)
            stall(card, KDR7_SIM_STALL_INTERRUPT, 2, 120);
        break;
    case Stall::CardTransfer:
        if (stall)
            stall(card, KDR7_SIM_STALL_TRANSFER, 2, 120);
        break;
    case Stall::CardClock:
        if (stall)
            stall(card, KDR7_SIM_STALL_CLOCK, 0, 150);
        break;
    case Stall::NdiReceive:
        Standin::Get().DelayDelivery(3, 120);
        break;
    case Stall::NdiSend:
        Standin::Get().DelaySend(2, 120);
        break;
    case Stall::NdiLoss:
        Standin::Get().Drop(1, 1);
        break;
    case Stall::Preview:
        // Null entries are allowed. Each tile's next four writes sleep 60 ms apiece, 240 ms in
        // all.
        for (int i = 0; i < tileCount; ++i)
            if (tiles[i])
                tiles[i]->Stall(4, 60);
        break;
    }
}

} // namespace e2e
