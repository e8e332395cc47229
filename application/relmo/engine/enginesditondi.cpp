/*
 * Captures SDI pictures and sound from card channels and sends each channel on as an NDI source. A
 * frame starts in the channel's ready queue, is filled by the transfer thread, goes through the
 * transferred queue to the send thread and then through the sent queue to the preview; a semaphore
 * released after each push wakes the next stage. The monitor callback compares the card's input
 * format with the stored one and moves the channel between started, running and bad input, and the
 * transfer thread takes frames only in the running state. Open must come first, since it creates
 * the card objects, frames and threads that the other steps use. Pixel format and timecode source
 * are kept per channel and reach the card object in StartChannel.
 */
#include "enginesditondi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "engineaudioring.h"
#include "enginedatavideoimage.h"
#include "enginedevicekdr7.h"
#include "enginestatus.h"
#include "streamsbase.h"
#include "streamsdatablip.h"
#include "streamsdatacontrol.h"
#include "streamsdatadevice.h"
#include "streamsdataframe.h"
#include "system/zukmemory.h"
#include "system/zuktime.h"
#include "system/zuktimelog.h"

namespace {

// First record of the given kind in the frame. A null frame gives null as well, so callers need
// just one check on the result.
StreamsData* record(StreamsDataFrame* frame, const char* id)
{
    return frame ? frame->QueryDataByType(id, 0) : nullptr;
}

} // namespace

// Stores the card, the bank and the idle defaults; no card object or thread exists until Open.
EngineSDIToNDI::EngineSDIToNDI(long cardIndex, NDIBankNum bank)
{
    mCardIndex = int32_t(cardIndex);
    mBank = bank;
    mEngineType = kNone;
    mOpen = false;
    mStatsLogging = false;
    mStatsFileIndex = 0;
    SetId("EngineSDIToNDI");
}

// In a destructor the virtual call binds to this class's Close, so the channel clean-up below
// still runs while mSdi exists.
EngineSDIToNDI::~EngineSDIToNDI()
{
    Close();
}

// Clearing bit 1 maps bank 3 to 1 and bank 2 to 0, so one comparison covers both odd banks:
// channel 2 of bank 3 becomes card channel 6, channel 2 of bank 2 stays 2.
KDR7Channel EngineSDIToNDI::CardChannel(int ch) const
{
    return KDR7Channel((mBank & ~2) == 1 ? ch + 4 : ch);
}

namespace {

// SDI inputs a channel of four or of video plus key captures.
constexpr ZUK_VideoFormat kHdInputs[] = {
    ZUK_VideoFormat_525i2997,  ZUK_VideoFormat_625i25,    ZUK_VideoFormat_720p2398,  ZUK_VideoFormat_720p24,
    ZUK_VideoFormat_720p25,    ZUK_VideoFormat_720p2997,  ZUK_VideoFormat_720p30,    ZUK_VideoFormat_720p50,
    ZUK_VideoFormat_720p5994,  ZUK_VideoFormat_720p60,    ZUK_VideoFormat_1080i25,   ZUK_VideoFormat_1080i2997,
    ZUK_VideoFormat_1080i30,   ZUK_VideoFormat_1080p2398, ZUK_VideoFormat_1080p24,   ZUK_VideoFormat_1080p25,
    ZUK_VideoFormat_1080p2997, ZUK_VideoFormat_1080p30,   ZUK_VideoFormat_1080p50,   ZUK_VideoFormat_1080p5994,
    ZUK_VideoFormat_1080p60};
// SDI inputs a 4K channel captures beside the HD ones but the two SD ones.
constexpr ZUK_VideoFormat kUhdInputs[] = {
    ZUK_VideoFormat_UHDp2398, ZUK_VideoFormat_UHDp24,   ZUK_VideoFormat_UHDp25,   ZUK_VideoFormat_UHDp2997,
    ZUK_VideoFormat_UHDp30,   ZUK_VideoFormat_UHDp50,   ZUK_VideoFormat_UHDp5994, ZUK_VideoFormat_UHDp60,
    ZUK_VideoFormat_4Kp2398,  ZUK_VideoFormat_4Kp24,    ZUK_VideoFormat_4Kp25,    ZUK_VideoFormat_4Kp2997,
    ZUK_VideoFormat_4Kp30,    ZUK_VideoFormat_4Kp4795,  ZUK_VideoFormat_4Kp48,    ZUK_VideoFormat_4Kp50,
    ZUK_VideoFormat_4Kp5994,  ZUK_VideoFormat_4Kp60};

// The array is taken by reference so that N is deduced from it; entries can be added to a list
// without keeping a count anywhere.
template <size_t N>
bool Listed(const ZUK_VideoFormat (&list)[N], ZUK_VideoFormat f)
{
    return std::find(std::begin(list), std::end(list), f) != std::end(list);
}

} // namespace

// Answers for the engine type currently set. Any type other than the three named accepts no input,
// so LookAtChannel would then treat every new format as invalid.
bool EngineSDIToNDI::IsValidSDIInput(ZUK_VideoFormat f)
{
    switch (mEngineType.load()) {
    case kFourChannels:
    case kVideoKey:
        return Listed(kHdInputs, f);
    case k4K:
        return (Listed(kHdInputs, f) && f != ZUK_VideoFormat_525i2997 && f != ZUK_VideoFormat_625i25) ||
               Listed(kUhdInputs, f);
    default:
        return false;
    }
}

// Puts a channel back to its state before any input. It writes fields that the channel's threads
// also use, so it has to run before those threads start, as Open does.
void EngineSDIToNDI::ResetChannelRecord(int ch)
{
    SdiChannel& s = mSdi[ch];
    s.lastSentFrame = 0;
    s.videoSendCount = s.audioSendCount = 0;
    s.videoSendSum = s.audioSendSum = 0;
    s.pixelFormat = 0;
    s.timecodeSource = 1;
    s.onProgram = s.onPreview = false;
    s.framesSent = 0;
    s.gaps = 0;

    EngineChannel& c = mChannel[ch];
    ResetChannelFigures(ch);
    // The previous processor readings and the timing pairs start over too:
    // the first load figures after an open are taken from then on.
    c.prevIdle = c.prevTotal = 0;
    c.prevClock = -1;  // no process reading yet: the first answers empty
    c.prevSystem = c.prevUser = 0;
    c.previewCount = c.previewSum = 0;
    c.timingCount = c.timingSum = 0;
    c.nextFrameNumber = 0;
    c.inputStatus = 0;
    c.inputFormat = 0;
    c.videoMute = c.audioMute = c.useTestPattern = false;
    c.audioRefLevel = 0;
    // No thread is running yet, so each one counts as finished and paused; RunChannelThread is
    // handed the pair belonging to its thread.
    c.finishedTransfer = c.finishedSend = c.finishedPreview = true;
    c.pausedTransfer = c.pausedSend = c.pausedPreview = true;
    FillChannelName(ch);
    SetChannelState(ch, kChannelStopped);
    SetThreadState(ch, ZUK_ThreadState_Pause);
    // Starting values for both send descriptors. The rate of 24000/1000 matters: SendVideoFrame
    // replaces it only when the card reports a format within the table, and otherwise sends what
    // stands here.
    NDIlib_video_frame_v2_t d;
    d.FourCC = NDIlib_FourCC_video_type_UYVY;
    d.frame_rate_N = 24000;
    d.frame_rate_D = 1000;
    d.picture_aspect_ratio = 0;
    d.frame_format_type = NDIlib_frame_format_type_progressive;
    d.timecode = NDIlib_send_timecode_synthesize;
    d.p_data = nullptr;
    d.line_stride_in_bytes = 0;
    d.p_metadata = nullptr;
    d.timestamp = 0;
    for (int i = 0; i < 2; ++i) {
        c.ndiFrame[i] = d;
        // Frees the old buffer before the descriptor is overwritten, and zeroes the remembered
        // size so that AllocateP216Buffer makes a new one at the next 10-bit picture.
        DeAllocateP216Buffer(c.p216[i]);
        c.p216[i].frame = d;
    }
}

int EngineSDIToNDI::Open()
{
    const int refused = BeginOpen("EngineSDIToNDI");
    // A negative answer means go on; zero or more is the final result and is passed to the caller
    // unchanged.
    if (refused >= 0)
        return refused;
    printf("EngineSDIToNDI::Open\n");
    // Every channel is reset, valid or not, before the first thread starts, so the figures of an
    // unused channel read as zero rather than as those of an earlier session.
    for (int ch = 0; ch < kChannels; ++ch)
        ResetChannelRecord(ch);
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!IsValidChannel(ch))
            continue;
        printf("EngineSDIToNDI::Open setup channel %d\n", ch);
        EngineChannel& c = mChannel[ch];
        DeviceKdr7* device = new DeviceKdr7(mCardIndex, CardChannel(ch));
        // Both pointers name the same object. Close deletes it through mSdi, which makes that the
        // owning pointer.
        mSdi[ch].device = device;
        c.card = device;
        device->Open();
        device->mode = mEngineType;
        device->setDirection(2);
        // The pool has to exist before the threads do, because the transfer thread draws its
        // frames from the ready queue.
        AllocateFrames(ch);
        ResetFrames(ch);
        // The callbacks outlive this loop, so ch is captured by value; a reference would dangle
        // once the loop moves on.
        StartChannelThreads(ch, {{&EngineChannel::transferThread, "S-N DMA %d", [this, ch] { DoDMAThread(ch); }},
                                 {&EngineChannel::sendThread, "S-N SND %d", [this, ch] { DoSndThread(ch); }},
                                 {&EngineChannel::previewThread, "S-N GUI %d", [this, ch] { DoGUIThread(ch); }}});
    }
    // The monitor comes last: LookAtChannel uses the card object of a valid channel without a null
    // check, so all of them must have been created by now.
    return FinishOpen("S-N MON %d", 250, [this](int ch) { LookAtChannel(ch); });
}

int EngineSDIToNDI::Close()
{
    // The callback releases what one channel owns. Setting the device to null afterwards lets a
    // later pass delete it again without effect, and channels that never had a device go through
    // the same path.
    return CloseEngine("EngineSDIToNDI", [this](int ch) {
        DestroyNDIDest(ch);
        DeallocateFrames(ch);
        for (EngineP216VideoFrame& p : mChannel[ch].p216)
            DeAllocateP216Buffer(p);
        delete mSdi[ch].device;
        mSdi[ch].device = nullptr;
    });
}

int EngineSDIToNDI::StartChannel(int ch)
{
    if (!BeginChannelStart(ch, "SDI-NDI"))
        return 1;
    EngineChannel& c = mChannel[ch];
    mSdi[ch].device->captionsEnabled = false;
    // Creates the sender under the channel's current name. Without one the channel still captures,
    // but SendVideoFrame answers 3 and the frames go straight back to the ready queue.
    SetupNDIDest(ch);
    StreamsDataControl start(EngineCommand::kKeyCommand, EngineCommand::kStart);
    mSdi[ch].device->Write(start);
    // The chosen settings are copied to the card object before initForStreaming, which sets up the
    // capture from them. The send functions read the timecode source from this copy, not from
    // mSdi.
    mSdi[ch].device->timecodeSource = mSdi[ch].timecodeSource;
    // The capture format the set-up gives the frame store (a P216 channel
    // captures 10-bit pictures).
    mSdi[ch].device->defaultPixel =
        mSdi[ch].pixelFormat == 1 ? ZUK_PixelFormat_10BitYCbCr : ZUK_PixelFormat_8BitYCbCr;
    mSdi[ch].device->initForStreaming();
    mSdi[ch].device->setPattern(c.testPattern, true);
    // Goes once round the ready queue, preparing each frame and putting it back at the end. The
    // count is taken beforehand because the queue never empties while frames return to it; frames
    // A, B, C end up in the order A, B, C again.
    const int n = c.ready.size();
    for (int i = 0; i < n; ++i) {
        AcrFrame* f = c.ready.popFront();
        if (!f)
            break;
        if (f->slot && f->slot->frame)
            mSdi[ch].device->prepareInputFrame(*f->slot->frame);
        c.ready.pushBack(f);
    }
    return FinishChannelStart(ch);
}

// The idle wait is passed in as a callback, and a refused stop returns 1 with the queues and the
// sender untouched. Past that point the queues are flushed before the sender goes.
int EngineSDIToNDI::StopChannel(int ch)
{
    if (!BeginChannelStop(ch, "SDI-NDI", [&] { WaitForThreadIdle(ch); }))
        return 1;
    EngineChannel& c = mChannel[ch];
    Flush(ch);
    DestroyNDIDest(ch);
    if (mSdi[ch].device)
        mSdi[ch].device->unlockAllBuffers();
    // Both numbers return to zero together, so the next run counts its pictures from 0.
    mSdi[ch].lastSentFrame = 0;
    c.nextFrameNumber = 0;
    ResetChannelFigures(ch);
    return 0;
}

bool EngineSDIToNDI::WaitForThreadIdle(int ch)
{
    // The three set flags stand for the transfer, send and preview threads that Open starts for a
    // channel.
    return WaitForThreadsPaused(ch, {true, true, true, false});
}

bool EngineSDIToNDI::WaitForThreadShutdown(int ch)
{
    return WaitForFlags(ch, true, true, true, false);
}

int EngineSDIToNDI::SetPixelFormat(int ch, NDIPixelFormat format)
{
    // The range test is passed as a flag and the store as a callback, so SetChannelSetting decides
    // whether the value is taken. The capture itself follows at StartChannel, where 1 selects
    // 10-bit and 0 selects 8-bit.
    return SetChannelSetting(ch, format >= 0 && format <= 1, "SetPixelFormat", format,
                             [this, ch, format] { mSdi[ch].pixelFormat = format; });
}

int EngineSDIToNDI::SetTimecodeSrc(int ch, TimecodeSrc source)
{
    return SetChannelSetting(ch, source >= 0 && source <= 7, "SetTimecodeSrc", source,
                             [this, ch, source] { mSdi[ch].timecodeSource = source; });
}

// Answers 2 unless the channel is stopped and 1 when NDI is unavailable. Zero does not promise a
// sender: with an empty name the old one is removed and none is made.
int EngineSDIToNDI::SetupNDIDest(int ch)
{
    if (ChannelState(ch) != kChannelStopped)
        return 2;
    EngineChannel& c = mChannel[ch];
    std::string name;
    c.ndiName.Query(name);
    if (!zuk::Ndi::isValid())
        return 1;
    printf("SetupNDIDest %s %d\n", name.c_str(), ch);
    // Removes the earlier sender first; overwriting its handle would leave the old source
    // announced with nothing left to destroy it.
    DestroyNDIDest(ch);
    if (!name.empty())
        mSdi[ch].sender = zuk::Ndi::sendCreate(name, std::string(), false, false);
    return 0;
}

// May be called repeatedly: the handle is cleared each time, so a second call finds nothing to
// destroy.
void EngineSDIToNDI::DestroyNDIDest(int ch)
{
    SdiChannel& s = mSdi[ch];
    if (zuk::Ndi::isValid() && s.sender) {
        printf("DestroyNDIDest %d\n", ch);
        zuk::Ndi::sendDestroy(s.sender);
    }
    s.sender = nullptr;
}

int EngineSDIToNDI::Read(StreamsData& data)
{
    // Pictures are not read from this engine.
    return ReadRecord(data, STREAMS_STATUS_UNHANDLED);
}

// ------------------------------------------------------------------ threads

void EngineSDIToNDI::DoDMAThread(int ch)
{
    EngineChannel& c = mChannel[ch];
    DeviceKdr7* device = mSdi[ch].device;
    RunChannelThread(ch, "DoDMAThread", 90, c.pausedTransfer, c.finishedTransfer, [&] {
        // The generation is read before the state. If the state changes between the test and the
        // wait, the generation has already moved on and WaitPast returns at once instead of
        // sleeping through the change.
        const uint64_t seen = c.stateSignal.Generation();
        const bool running = ChannelCarriesFrames(ch);
        if (!running && device) {
            // A channel whose input is missing or unsupported takes nothing
            // from the card: instead of waking at every vertical, the thread
            // waits until the monitor (or a stop) changes the channel's
            // state, and then starts its rounds at once.
            c.stateSignal.WaitPast(seen, kIdleWaitMs);
            return;
        }
        if (running && device) {
            StreamsDataDevice dev;
            device->Query(dev);
            c.framesDropped = dev.QueryInt64(EngineDeviceKey::kFramesDropped);
            // Frames are taken while more than one is waiting, which leaves the newest on the
            // card. A level of 3 gives two passes, at 3 and 2. The level is counted down here and
            // read from the card again only in the next round.
            long level = dev.QueryInt64(EngineDeviceKey::kBufferLevel);
            c.bufferLevel = level;
            while (level > 1 && ThreadState(ch) == ZUK_ThreadState_Run) {
                AcrFrame* f = c.ready.popFront();
                if (!f) {
                    // With no free frame the thread waits one vertical instead of spinning, giving
                    // the later stages time to return one. The pass still lowers the level, so the
                    // loop ends even if the pool stays empty.
                    device->waitForVerticalInterrupt();
                } else {
                    // Filled in before the transfer, while nextFrameNumber still holds the number
                    // this picture is about to get: at 57 the status says 57, and DMAFrame then
                    // gives the picture 57.
                    SetEngineStatus(ch, *f->slot->frame);
                    const int rc = DMAFrame(ch, *f);
                    if (rc == 0) {
                        f->frameNumber = f->slot->frameId;
                        f->slot->frame->SetFrameTime(ZUKTime::GetSystemCounter());
                        // The frame is queued before the semaphore is released, so the woken send
                        // thread finds it there.
                        c.transferred.pushBack(f);
                        c.semaphore[kSemTransferred].release();
                    } else {
                        printf("DMA->unexpected err = %d\n", rc);
                        ++c.transferErrors;
                        // A failed transfer returns the frame to the pool and uses up no number,
                        // so it leaves no gap for the send thread to count.
                        c.ready.pushBack(f);
                    }
                }
                --level;
            }
        }
        // Paces the rounds at one per vertical. Without a card object a 16 ms sleep keeps the
        // thread from running flat out.
        if (device)
            device->waitForVerticalInterrupt();
        else
            ZUKTime::Sleep(16);
    });
}

int EngineSDIToNDI::DMAFrame(int ch, AcrFrame& f)
{
    EngineChannel& c = mChannel[ch];
    StreamsDataFrame& frame = *f.slot->frame;
    mSdi[ch].device->resetInputFrame(frame);
    const int rc = mSdi[ch].device->readFrame(frame, long(c.nextFrameNumber), c.videoMute, c.audioMute, c.useTestPattern);
    if (rc == 0) {
        AdjustAudioChannels(frame);
        // The number advances only after a successful read, which keeps the numbers of delivered
        // pictures consecutive.
        f.slot->frameId = c.nextFrameNumber++;
    }
    return rc;
}

// Cuts the captured sound down to the engine's channel count, in place, keeping the first channels
// of each sample. Answers 11 when the audio record or its bytes are missing, and 0 when there was
// nothing to cut.
int EngineSDIToNDI::AdjustAudioChannels(StreamsDataFrame& frame)
{
    StreamsData* blip = record(&frame, kStreamsDataBlipId);
    if (!blip)
        return 11;
    ZUKAudioBase format;
    blip->QueryType(StreamsDataBlip::kTypeFormat, format);
    const uint32_t n = format.GetChannelCount();
    const uint32_t m = uint32_t(NumAudioChannels());
    if (n <= m || n == 0)
        return 0;
    const uint32_t bps = 4;
    auto* words = static_cast<int32_t*>(blip->QueryPointer(StreamsDataBlip::kTypeAddress));
    const long size = blip->QueryInt64(StreamsDataBlip::kTypeSize);
    if (!words)
        return 11;
    // Number of samples per channel. With 16 channels of 4 bytes, 102400 bytes give 1600.
    const long frames = size / long(n * bps);
    // Going forward is needed: each write ends at or before the start of the next group to be
    // read, because m is below n. The two ranges can still overlap, as with 16 channels cut to 12,
    // where group 1 moves from word 16 to word 12; hence memmove and not memcpy.
    for (long s = 0; s < frames; ++s)
        std::memmove(words + s * long(m), words + s * long(n), m * bps);
    // Size and channel count must shrink together, since SendAudioFrame divides one by the other.
    // Keeping 8 of 16 channels turns 102400 bytes into 51200, which is still 1600 samples.
    blip->SetType(StreamsDataBlip::kTypeSize, long(m * bps) * frames);
    format.SetChannelCount(m);
    blip->SetType(StreamsDataBlip::kTypeFormat, format);
    return 0;
}

int EngineSDIToNDI::SetEngineStatus(int ch, StreamsDataFrame& frame)
{
    StreamsData* st = record(&frame, kEngineStatusId);
    if (!st)
        return 11;
    EngineChannel& c = mChannel[ch];
    // Frames are reused, so values from the previous picture are dropped before the new ones go
    // in.
    st->ResetAllTypes();
    st->SetType(EngineStatus::kDirection, 0L);
    st->SetType(EngineStatus::kChannel, long(ch));
    st->SetType(EngineStatus::kBank, long(mBank));
    st->SetType(EngineStatus::kDevice, long(mCardIndex));
    long status, format;
    {
        // The monitor writes status and format under this lock, so copying both here gives a pair
        // from the same look at the input. The lock is released before the record is filled.
        ZUKAutoLock hold(&c.inputLock);
        status = c.inputStatus;
        format = c.inputFormat;
    }
    st->SetType(EngineStatus::kInputStatus, status);
    st->SetType(EngineStatus::kSdiFormat, format);
    // The picture is sent at the size and rate it was captured, so the NDI side reports the SDI
    // format.
    st->SetType(EngineStatus::kNdiFormat, format);
    st->SetType(EngineStatus::kReferenceFormat, mSdi[ch].device ? long(mSdi[ch].device->heldReferenceFormat()) : 0L);
    st->SetType(EngineStatus::kFrameNumber, long(c.nextFrameNumber));
    st->SetType(EngineStatus::kOnPreview, long(mSdi[ch].onPreview ? 1 : 0));
    st->SetType(EngineStatus::kOnProgram, long(mSdi[ch].onProgram ? 1 : 0));
    FillStatusFigures(ch, *st);
    return 0;
}

void EngineSDIToNDI::DoSndThread(int ch)
{
    EngineChannel& c = mChannel[ch];
    SdiChannel& s = mSdi[ch];
    RunChannelThread(ch, "DoSndThread", 88, c.pausedSend, c.finishedSend, [&] {
        const uint64_t seen = c.stateSignal.Generation();
        if (!c.semaphore[kSemTransferred].tryAcquire(1, 60)) {
            WaitAfterTimeOut(ch, seen, 33);
            return;
        }
        // One permit may drain several frames. The permits left over then find the queue empty,
        // and the loop simply does not run.
        while (AcrFrame* f = c.transferred.popFront()) {
            StreamsData* image = record(f->slot->frame, kEngineDataVideoImageId);
            // Stamped before sending, so the picture carries the count of those sent before it.
            if (image)
                image->SetType(EngineDataVideoImage::kFrameCount, long(c.frameCounter));
            const int rc = SendVideoFrame(ch, *f);
            if (rc != 0) {
                // A picture that could not be sent goes back to the pool without sound or preview.
                // Its number is lost, so the next one sent counts as a gap: after 41, a failed 42
                // makes 43 differ from the expected 42.
                c.ready.pushBack(f);
                printf("SendVideoFrame failed %s (%d)\n", c.name, rc);
                continue;
            }
            SendAudioFrame(ch, *f);
            // The first picture of a run has no predecessor. Pretending that the one before it was
            // sent keeps it from counting as a gap, whatever its number.
            if (c.frameCounter == 0)
                s.lastSentFrame = f->frameNumber - 1;
            ++c.frameCounter;
            if (f->frameNumber != s.lastSentFrame + 1) {
                printf("WRT - compare, lastFrameNumber=%ld currFrameNumber=%ld\n", long(s.lastSentFrame),
                       long(f->frameNumber));
                // Counts interruptions, not pictures: a jump from 41 to 45 adds one.
                ++s.gaps;
            }
            s.lastSentFrame = f->frameNumber;
            ++s.framesSent;
            c.sent.pushBack(f);
            c.semaphore[kSemSent].release();
        }
    });
}

bool EngineSDIToNDI::AllocateP216Buffer(EngineP216VideoFrame& f)
{
    // P216 holds a luma plane and an equally large chroma plane, hence the factor 2. A 1920 x 1080
    // picture with a stride of 3840 needs 8294400 bytes. The product is formed in 64 bits because
    // large sizes could overflow an int.
    const int64_t bytes = int64_t(f.frame.line_stride_in_bytes) * int64_t(f.frame.yres) * 2;
    // The upper limit comes from bufferSize, which holds 32 bits.
    if (bytes <= 0 || bytes > int64_t(UINT32_MAX))
        return false;
    // The buffer is kept while the picture's size stays; its byte count is
    // checked as well, so a buffer is never smaller than the stride asks.
    if (f.buffer && int64_t(f.frame.xres) * f.frame.yres == int64_t(f.width) * f.height &&
        f.bufferSize >= uint64_t(bytes)) {
        f.frame.p_data = f.buffer;
        return true;
    }
    // The old buffer is released before the new one is requested. If that fails, the buffer stays
    // null and its size zero, so the next picture tries again.
    DeAllocateP216Buffer(f);
    f.buffer = static_cast<unsigned char*>(ZUKMemory::AllocateAligned(size_t(bytes), 64));
    if (!f.buffer)
        return false;
    f.bufferSize = uint32_t(bytes);
    f.frame.p_data = f.buffer;
    f.width = f.frame.xres;
    f.height = f.frame.yres;
    return true;
}

void EngineSDIToNDI::DeAllocateP216Buffer(EngineP216VideoFrame& f)
{
    if (f.buffer) {
        ZUKMemory::FreeAligned(f.buffer);
        f.buffer = nullptr;
        f.frame.p_data = nullptr;
        f.bufferSize = 0;
        // The zero size makes the reuse test fail until a new buffer has been allocated.
        f.width = f.height = 0;
    }
}

int EngineSDIToNDI::SendVideoFrame(int ch, AcrFrame& f)
{
    EngineChannel& c = mChannel[ch];
    SdiChannel& s = mSdi[ch];
    StreamsData* image = record(f.slot->frame, kEngineDataVideoImageId);
    if (!image)
        return 3;
    // Even and odd frame numbers use separate descriptors and P216 buffers, so filling one picture
    // leaves the preceding number's data untouched.
    const int parity = int(f.frameNumber & 1);
    NDIlib_video_frame_v2_t& d = c.ndiFrame[parity];
    d.p_metadata = nullptr;
    d.timestamp = 0;
    // The picture's own geometry, which the capture took from the card's
    // format and pixel code: it always describes the buffer sent, even when
    // the card's format changed since the capture.
    d.xres = int(image->QueryInt64(EngineDataVideoImage::kWidth));
    d.yres = int(image->QueryInt64(EngineDataVideoImage::kHeight));
    const bool interlaced = image->QueryInt64(EngineDataVideoImage::kScan) != 0;
    d.frame_format_type = interlaced ? NDIlib_frame_format_type_interleaved : NDIlib_frame_format_type_progressive;
    d.timecode = mSdi[ch].device->timecodeSource != 0 ? int64_t(image->QueryInt64(EngineDataVideoImage::kTimecode))
                                                      : NDIlib_send_timecode_synthesize;
    const ZUK_VideoFormat vf = mSdi[ch].device->heldVideoFormat();
    // A format outside the table leaves the descriptor's rate as it was, instead of reading past
    // the table.
    if (vf > 0 && vf < ZUK_VideoFormat_Size) {
        d.frame_rate_N = ZUKVideoFormatTable[vf].rateNumerator;
        d.frame_rate_D = ZUKVideoFormatTable[vf].rateDenominator;
    }
    switch (mSdi[ch].device->pixelFormat()) {
    case ZUK_PixelFormat_8BitYCbCr:
        d.FourCC = NDIlib_FourCC_video_type_UYVY;
        break;
    case ZUK_PixelFormat_10BitYCbCr:
        d.FourCC = NDIlib_FourCC_video_type_P216;
        break;
    case ZUK_PixelFormat_8BitARGB:
        d.FourCC = NDIlib_FourCC_video_type_BGRA;
        break;
    default:
        printf("Error: Frame buffer format not supported %d\n", int(mSdi[ch].device->pixelFormat()));
        break;
    }
    d.picture_aspect_ratio = 16.0f / 9.0f;
    d.line_stride_in_bytes = int(image->QueryInt64(EngineDataVideoImage::kRowBytes));
    d.p_data = static_cast<uint8_t*>(image->QueryPointer(EngineDataVideoImage::kAddress));
    // Answers 3 when there are no bytes or no sender; DoSndThread then returns the frame to the
    // ready queue.
    if (!d.p_data || image->QueryInt64(EngineDataVideoImage::kSize) == 0 || !s.sender)
        return 3;

    // The measured time covers the conversion to P216 as well as the send call.
    const int64_t t0 = NowUs();
    if (mSdi[ch].device->pixelFormat() == ZUK_PixelFormat_10BitYCbCr) {
        EngineP216VideoFrame& p = c.p216[parity];
        p.frame.xres = d.xres;
        p.frame.yres = d.yres;
        // P216 stores each sample in 16 bits, so a row of 1920 pixels takes 3840 bytes, whatever
        // row length the packed capture uses.
        p.frame.line_stride_in_bytes = 2 * d.xres;
        p.frame.FourCC = NDIlib_FourCC_video_type_P216;
        p.frame.frame_rate_N = d.frame_rate_N;
        p.frame.frame_rate_D = d.frame_rate_D;
        p.frame.timecode = d.timecode;
        p.frame.p_metadata = nullptr;
        p.frame.timestamp = 0;
        // An interlaced picture keeps its scan in the P216 frame.
        p.frame.frame_format_type = d.frame_format_type;
        // Has to precede the conversion, because it sets p_data, the address the converted picture
        // is written to.
        if (!AllocateP216Buffer(p))
            return 3;
        zuk::Ndi::utilV210toP216(&d, &p.frame);
        zuk::Ndi::sendVideo(s.sender, &p.frame);
    } else if (interlaced) {
        // An interlaced picture outside the 10-bit path goes out as two fields without copying:
        // half the rows at twice the stride. For 1080 rows of 3840 bytes each field has 540 rows
        // 7680 bytes apart, and the second starts one row further down.
        NDIlib_video_frame_v2_t field = d;
        field.yres = d.yres / 2;
        field.line_stride_in_bytes = d.line_stride_in_bytes * 2;
        field.frame_format_type = NDIlib_frame_format_type_field_0;
        zuk::Ndi::sendVideo(s.sender, &field);
        field.frame_format_type = NDIlib_frame_format_type_field_1;
        field.p_data = d.p_data + d.line_stride_in_bytes;
        zuk::Ndi::sendVideo(s.sender, &field);
    } else {
        zuk::Ndi::sendVideo(s.sender, &d);
    }
    s.videoSendSum += NowUs() - t0;
    // Logs the average over 500 sends, then starts again, so each figure describes recent pictures
    // and not the whole run.
    if (++s.videoSendCount >= 500) {
        ZUKTimeLog("SNDV", 46).PrintValue(s.videoSendSum / s.videoSendCount, c.name);
        s.videoSendCount = 0;
        s.videoSendSum = 0;
    }
    // The processor readings are renewed when the counter reaches 51, which spares each picture
    // their cost.
    if (++c.cpuCounter > 50) {
        c.cpuProcess = CpuUsageCurrentProcess(ch).toDouble();
        c.cpuTotal = CpuUsageTotal(ch).toDouble();
        c.cpuCounter = 0;
    }
    return 0;
}

int EngineSDIToNDI::SendAudioFrame(int ch, AcrFrame& f)
{
    EngineChannel& c = mChannel[ch];
    SdiChannel& s = mSdi[ch];
    StreamsData* blip = record(f.slot->frame, kStreamsDataBlipId);
    StreamsData* image = record(f.slot->frame, kEngineDataVideoImageId);
    const int tcs = mSdi[ch].device->timecodeSource;
    // Sound carries its picture's timecode so that both can be matched. For sources 0 and 7, or
    // without a picture record, NDI makes one up.
    const int64_t timecode = (tcs == 0 || tcs == 7 || !image)
                                 ? NDIlib_send_timecode_synthesize
                                 : int64_t(image->QueryInt64(EngineDataVideoImage::kTimecode));
    if (!blip)
        return 3;
    ZUKAudioBase format;
    blip->QueryType(StreamsDataBlip::kTypeFormat, format);
    NDIlib_audio_frame_interleaved_32s_t a;
    a.sample_rate = int(format.GetRate());
    a.no_channels = int(format.GetChannelCount());
    const long size = blip->QueryInt64(StreamsDataBlip::kTypeSize);
    // Samples per channel: 51200 bytes in 8 channels of 4 bytes give 1600. A format without
    // channels gives 0 instead of a division by zero, and is refused below.
    a.no_samples = a.no_channels > 0 ? int(size / (long(a.no_channels) * 4)) : 0;
    a.timecode = timecode;
    a.p_data = static_cast<int32_t*>(blip->QueryPointer(StreamsDataBlip::kTypeAddress));
    // Both directions read the level as headroom above NDI's nominal level
    // (0, 6, 10, 20 dB): a negative level would make receivers play the
    // SDI audio that much too loud.
    a.reference_level = EngineNdiReferenceLevel(c.audioRefLevel, 0);
    // DoSndThread does not look at this result, so a picture without usable sound still counts as
    // sent.
    if (!a.p_data || a.no_samples < 1 || !s.sender)
        return 3;
    const int64_t t0 = NowUs();
    zuk::Ndi::sendAudio(s.sender, &a);
    s.audioSendSum += NowUs() - t0;
    if (++s.audioSendCount >= 500) {
        ZUKTimeLog("SNDA", 46).PrintValue(s.audioSendSum / s.audioSendCount, c.name);
        s.audioSendCount = 0;
        s.audioSendSum = 0;
    }
    return 0;
}

bool EngineSDIToNDI::ChannelCarriesFrames(int ch) { return ChannelState(ch) == kChannelRunning; }

void EngineSDIToNDI::DoGUIThread(int ch)
{
    // Waits on the semaphore that the send thread releases, so a picture reaches the preview only
    // after it was sent.
    RunPreviewThread(ch, 84, kSemSent, 60, 33000);
}

// One look at a channel's input, made by the monitor thread. An unchanged format only promotes a
// started channel or refreshes the tally; a changed one restarts the channel or parks it.
void EngineSDIToNDI::LookAtChannel(int ch)
{
    if (!IsValidChannel(ch) || ChannelState(ch) == kChannelStopped)
        return;
    EngineChannel& c = mChannel[ch];
    SDI4KTransport transport = 0;
    const ZUK_VideoFormat format = mSdi[ch].device->inputVideoFormat(transport);
    int32_t stored;
    {
        ZUKAutoLock hold(&c.inputLock);
        stored = c.inputFormat;
    }
    const EngineChannelState state = ChannelState(ch);
    if (format == stored) {
        // Covers a channel that was started again while its input stayed the same: no format
        // change would ever be seen, so it is set running here.
        if (state == kChannelStarted && IsValidSDIInput(format)) {
            SetChannelState(ch, kChannelRunning);
        } else if (state == kChannelRunning && mSdi[ch].sender) {
            // Only a tally the sender answered is kept: one that timed out
            // says nothing about the source's tally.
            NDIlib_tally_t tally;
            if (zuk::Ndi::sendGetTally(mSdi[ch].sender, &tally, 100)) {
                mSdi[ch].onProgram = tally.on_program;
                mSdi[ch].onPreview = tally.on_preview;
            }
        }
        return;
    }
    if (mBank == 0)
        printf("Format Changed (%d %d)\n", ch, int(format));
    if (IsValidSDIInput(format)) {
        printf("Valid Format (%d %d)\n", ch, int(format));
        // A new valid format restarts the channel, so the card set-up, the sender and the frames
        // all match it.
        StartChannel(ch);
        {
            // Stored before the state turns running below, so the statuses attached to captured
            // frames already show the new input.
            ZUKAutoLock hold(&c.inputLock);
            c.inputStatus = EngineStatus::kInputValid;
            c.inputFormat = format;
        }
        SetChannelState(ch, kChannelRunning);
    } else {
        printf("Invalid Format (%d %d)\n", ch, int(format));
        // A channel already parked has been flushed, so only its status changes, for example from
        // unsupported to none when the cable is pulled. Otherwise the threads must be idle before
        // their queues are emptied.
        if (state != kChannelBadInput) {
            WaitForThreadIdle(ch);
            Flush(ch);
            SetChannelState(ch, kChannelBadInput);
        }
        ZUKAutoLock hold(&c.inputLock);
        c.inputStatus = format != 0 ? EngineStatus::kInputUnsupported : EngineStatus::kInputNone;
        c.inputFormat = format;
    }
}

// ------------------------------------------------------------ diagnostics

void EngineSDIToNDI::ShowAllLevels(int ch)
{
    if (ch < 0 || ch >= kChannels || !EngineDiag::Active())
        return;
    EngineChannel& c = mChannel[ch];
    EngineDiag::Heading(c.name);
    // The queues follow the frame's path, so the one that fills up points to the slow stage: a
    // high second level means that sending lags behind capture.
    EngineDiag::ShowBufferLevels("rdy-", c.ready);
    EngineDiag::ShowBufferLevels("dma-", c.transferred);
    EngineDiag::ShowBufferLevels("snd-", c.sent);
}

void EngineSDIToNDI::ShowAllBuffers(int ch)
{
    if (ch < 0 || ch >= kChannels || !EngineDiag::Active())
        return;
    EngineChannel& c = mChannel[ch];
    EngineDiag::Heading(c.name);
    EngineDiag::DumpQueue("rdy-", c.ready);
    EngineDiag::DumpQueue("dma-", c.transferred);
    EngineDiag::DumpQueue("snd-", c.sent);
}

void EngineSDIToNDI::PrintVideoFrameData(int ch, const NDIlib_video_frame_v2_t& frame)
{
    // The channel only supplies the name printed with the data; a number out of range prints
    // nothing.
    if (ch >= 0 && ch < kChannels)
        EngineDiag::PrintVideoFrameData(mChannel[ch].name, frame);
}

void EngineSDIToNDI::PrintAudioFrameData(int ch, const NDIlib_audio_frame_interleaved_32s_t& frame)
{
    if (ch >= 0 && ch < kChannels)
        EngineDiag::PrintAudioFrame32sData(mChannel[ch].name, frame);
}
