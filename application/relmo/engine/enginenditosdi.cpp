/*
 * Plays NDI sources on the SDI outputs of a KDR7 card, with a receive, a transfer and a preview
 * thread for each valid channel. Frames circulate through queues: the receive thread fills one
 * from `ready` and puts it into `received`, and the transfer thread writes it to the card and
 * passes it on through `sent`. Audio travels separately through a ring, except with a frame
 * synchroniser, where it is copied straight into the frame. The receive thread publishes the
 * source format under inputLock; LookAtChannel compares it with the applied format and restarts
 * the channel when they differ.
 */
#include "enginenditosdi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QTextStream>

#include "enginedatavideoimage.h"
#include "enginedevicekdr7.h"
#include "enginepicturefit.h"
#include "enginestatus.h"
#include "kdr7utils.h"
#include "streamsbase.h"
#include "streamsdatablip.h"
#include "streamsdatacontrol.h"
#include "streamsdatadevice.h"
#include "streamsdataframe.h"
#include "system/zukmemory.h"
#include "system/zuktime.h"
#include "system/zuktimelog.h"
#include "videoformatkdr7.h"

namespace {

// Counts in 100 ns steps, the unit of NDI time stamps, so that system and source times can be set
// side by side in the statistics.
int64_t now100ns()
{
    return ZUKTime::GetSystemCounter() / 100;
}

// Answers null for a null frame as well as for a missing record, so callers have one pointer to
// test.
StreamsData* record(StreamsDataFrame* frame, const char* id)
{
    return frame ? frame->QueryDataByType(id, 0) : nullptr;
}

// Sizes a pooled frame's audio record for the longest frame of the rate's
// sample cadence (801 samples at 59.94): done for every pooled frame when
// the output is set up, and again before a frame's own size is set, so no
// frame of the cadence grows the buffer on the frame path.
void reserveFrameAudio(StreamsData& blip, const ZUKAudioBase& format, const ZUKTimeBase& tb)
{
    // Zero or negative time base values become 0 before the unsigned arithmetic, where a negative
    // one would turn into a huge number. A scale of 0 ends the function, as it is the divisor
    // below.
    const uint64_t scale = uint64_t(tb.GetFrameTimeScale() > 0 ? tb.GetFrameTimeScale() : 0);
    const uint64_t duration = uint64_t(tb.GetFrameDuration() > 0 ? tb.GetFrameDuration() : 0);
    if (scale == 0)
        return;
    // Rounds up to whole samples. At 60000/1001 this is 48000 * 1001 / 60000 = 800.8, so 801.
    const uint64_t most = (uint64_t(format.GetRate()) * duration + scale - 1) / scale;
    if (most <= UINT32_MAX)
        blip.SetType(StreamsDataBlip::kTypeSize, long(format.GetRequiredBufferSize(uint32_t(most))));
}

} // namespace

EngineNDIToSDI::EngineNDIToSDI(long deviceIndex, NDIBankNum bank)
{
    mCardIndex = int32_t(deviceIndex);
    mBank = bank;
    mEngineType = kNone;
    SetId("EngineNDIToSDI");
    // The key table is shared by every engine of the process and made once.
    YCbCrToRGBATable();
}

// Close has to run here, while the channel records of this class still exist; its clean-up works
// on them.
EngineNDIToSDI::~EngineNDIToSDI()
{
    Close();
}

// The video-plus-key engine receives directly, whatever the channel's setting says.
bool EngineNDIToSDI::UseFrameSync(int ch)
{
    return mEngineType != kVideoKey && mNs[ch].useFrameSync;
}

// Depth of the receive queue in frames for the buffer level, which is clamped to 0-4. The depth
// does not rise with every level: 2 gives 18 and 3 gives 16. It sets the preroll, the queue limit
// in DropLateFrames and the gap test in FinishPicture.
int EngineNDIToSDI::GetRecQueueSize() const
{
    static const int kDepth[5] = {10, 13, 18, 16, 18};
    const int l = mBufferLevel;
    return kDepth[l < 0 ? 0 : l > 4 ? 4 : l];
}

// Frames held on the card's side for the same clamped level, for example 7 at level 2.
// SetupSDIOutput hands it to the device.
int EngineNDIToSDI::GetAcTxBufferLevel() const
{
    static const int kDepth[5] = {4, 5, 7, 6, 7};
    const int l = mBufferLevel;
    return kDepth[l < 0 ? 0 : l > 4 ? 4 : l];
}

// Writes figures that belong to both the receive and the transfer thread, so it needs them idle:
// Open calls it before they start and StopChannel after they have paused. For a running channel
// ResetVideoParams and ResetAudioParams post requests instead.
void EngineNDIToSDI::ResetFigures(int ch)
{
    NsChannel& n = mNs[ch];
    EngineChannel& c = mChannel[ch];
    ResetChannelFigures(ch);
    c.videoDrift = c.audioDrift = 0;
    n.framesReceived = 0;
    n.framesWritten = 0;
    n.lastFrameId = -1;
    n.lastWrittenId = -1;
    n.framesCounted = 0;
    n.firstVideoTs = n.lastVideoTs = n.firstVideoSys = n.lastVideoSys = 0;
    n.firstAudioTs = 0;
    n.lastAudioTs = 0;
    n.audioTotal = n.audioOffset = 0;
    n.deltaSum = n.recvSum = 0;
    n.deltaAverage = n.recvAverage = 0;
    n.avgCount = 0;
    n.transferAverage.reset();
    n.dropped = EngineDiag::DroppedFrames();
    n.audioSeen = 0;
    n.picturesAtAudio = 0;
    n.audioWaits = 0;
    n.framesDropped = 0;
    n.prevVideoSys = n.prevVideoTs = 0;
    n.prevAudioSys = n.prevAudioTc = n.prevAudioTs = 0;
    n.unplayableReportUs = 0;
    if (n.ring)
        n.ring->reset();
    n.cardDropsBase = 0;
    // Requests still waiting are dropped, as everything they would clear has just been cleared.
    n.resetRequests = 0;
}

// Only posts one request bit for each thread; TakeFigureResets does the clearing on the thread
// that owns the figures, so no counter is written from two sides. Returns 1 for an invalid channel
// or a closed engine.
int EngineNDIToSDI::ResetAudioParams(int ch)
{
    if (!IsValidChannel(ch) || !mOpen)
        return 1;
    mNs[ch].resetRequests.fetch_or(kResetAudioReceive | kResetAudioTransfer);
    return 0;
}

// Uses its own pair of bits, so a video and an audio reset can wait side by side without one
// cancelling the other.
int EngineNDIToSDI::ResetVideoParams(int ch)
{
    if (!IsValidChannel(ch) || !mOpen)
        return 1;
    mNs[ch].resetRequests.fetch_or(kResetVideoReceive | kResetVideoTransfer);
    return 0;
}

// Called by both threads at the start of a pass, each with its own flag, so a reset falls between
// two frames and not into the middle of one.
void EngineNDIToSDI::TakeFigureResets(int ch, bool receiveThread)
{
    NsChannel& n = mNs[ch];
    EngineChannel& c = mChannel[ch];
    const uint32_t video = receiveThread ? kResetVideoReceive : kResetVideoTransfer;
    const uint32_t audio = receiveThread ? kResetAudioReceive : kResetAudioTransfer;
    // Cheap test for the usual pass without a request. Relaxed order is enough, because the
    // fetch_and below is what really takes the bits.
    if ((n.resetRequests.load(std::memory_order_relaxed) & (video | audio)) == 0)
        return;
    // Clears this thread's two bits in one step and leaves the other thread's alone. A request
    // posted since the test above is taken here too.
    const uint32_t taken = n.resetRequests.fetch_and(~(video | audio)) & (video | audio);
    if (receiveThread) {
        if (taken & video) {
            // The next picture is frame 0 again and the drift is measured
            // from it.
            n.framesReceived = 0;
            // With -1 the next picture, number 0, follows on without being printed as a gap in
            // DoRecThread.
            n.lastFrameId = -1;
            n.framesCounted = 0;
            n.firstVideoTs = n.lastVideoTs = n.firstVideoSys = n.lastVideoSys = 0;
            n.deltaSum = n.recvSum = 0;
            n.avgCount = 0;
            n.dropped = EngineDiag::DroppedFrames();
            c.videoDrift = 0;
        }
        if (taken & audio) {
            n.firstAudioTs = 0;
            n.lastAudioTs = 0;
            n.audioTotal = n.audioOffset = 0;
            c.audioDrift = 0;
            // Just the loss counters, not the whole ring as in ResetFigures: the channel is still
            // playing from it.
            if (n.ring)
                n.ring->resetLossCounters();
        }
    } else {
        if (taken & video) {
            // This count also chooses the step of the audio sample cadence, so the cadence starts
            // over at frame 0 as well.
            n.framesWritten = 0;
            n.framesDropped = 0;
            c.transferErrors = 0;
            n.transferAverage.reset();
            // The card counts its drops since the output started: shown from
            // here on.
            StreamsDataDevice dev;
            n.device->Query(dev);
            n.cardDropsBase = dev.QueryInt64(EngineDeviceKey::kFramesDropped);
            c.framesDropped = 0;
        }
        if (taken & audio)
            n.audioWaits = 0;
    }
}

int EngineNDIToSDI::Open()
{
    // A negative answer means go on; anything else is the result of Open itself.
    const int refused = BeginOpen("EngineNDIToSDI");
    if (refused >= 0)
        return refused;
    printf("EngineNDIToSDI::Open()\n");
    const char* env = getenv("ZUK_RELMO_SRC_CONVERTER");
    // Converter type 2 unless the environment names another; text that is not a number gives 0. It
    // has to be read before AllocNDIAudioBuffers, which builds the resamplers with it.
    mConverterType = atoi(env ? env : "2");
    {
        // The folder is made when a channel first writes statistics.
        const QString dir = StatsDirectory();
        // Removes the statistics of earlier runs for this card and bank, file numbers 0 to 9, so
        // old rows are not taken for new ones. Files of other cards and banks stay.
        for (int index = 0; index < 10; ++index)
            for (int ch = 0; ch < kChannels; ++ch)
                QFile::remove(dir + QString::asprintf("/D%d_B%d_C%d_%d.csv", mCardIndex, mBank, ch, index));
    }
    // The first part of the loop puts each channel entry into a defined stopped state, including
    // those this engine does not use; devices, buffers and threads follow for valid channels.
    for (int ch = 0; ch < kChannels; ++ch) {
        NsChannel& n = mNs[ch];
        EngineChannel& c = mChannel[ch];
        n.recv = nullptr;
        n.frameSync = nullptr;
        n.useFrameSync = false;
        n.sdiPixelFormat = n.convertMode = n.dropFrame = 0;
        n.sourceVideo = n.sourcePixel = 0;
        n.choice.reset();
        FillChannelName(ch);
        SetChannelState(ch, kChannelStopped);
        SetThreadState(ch, ZUK_ThreadState_Pause);
        c.outputVideoFormat = c.outputPixelFormat = 0;
        c.inputStatus = 0;
        c.videoMute = c.audioMute = c.useTestPattern = false;
        c.audioRefLevel = 0;
        // Set to true from the start, so a channel that gets no threads already counts as finished
        // and paused.
        c.finishedReceive = c.finishedTransfer = c.finishedPreview = true;
        c.pausedReceive = c.pausedTransfer = c.pausedPreview = true;
        if (!IsValidChannel(ch))
            continue;
        printf("EngineNDIToSDI::Open setup channel %d\n", ch);
        // Banks 1 and 3 use the upper four card channels: bank 3 & ~2 is 1, so channel 2 becomes
        // card channel 6. Banks 0 and 2 keep the number as it is.
        const KDR7Channel card = KDR7Channel((mBank & ~2) == 1 ? ch + 4 : ch);
        AllocNDIAudioBuffers(ch);
        // One buffer for the channel's whole life. MovFrame weaves fields and scales pictures in
        // it, so neither step allocates for each picture.
        n.scale.assign(kScaleBytes, 0);
        ResetFigures(ch);
        // Two device objects are opened on the same card channel. `device` does the set-up and the
        // transfers; `device2` lets the receive thread read the output interrupt count in
        // DoRecThread.
        for (DeviceKdr7** d : {&n.device, &n.device2}) {
            *d = new DeviceKdr7(mCardIndex, card);
            (*d)->Open();
            (*d)->mode = mEngineType;
            (*d)->setDirection(1);
            (*d)->captionsEnabled = false;
        }
        c.card = n.device;
        // The ring takes the card's channel count before any audio is written, because
        // CopyAudioRingToFrame builds the format of the outgoing audio from the ring's count.
        n.ring->setChannels(int(n.device->audioChannelCount));
        AllocateFrames(ch);
        ResetFrames(ch);
        // The threads come last, since their loops use the devices, the ring and the frame pool
        // made above.
        StartChannelThreads(ch, {{&EngineChannel::receiveThread, "N-S REC %d", [this, ch] { DoRecThread(ch); }},
                                 {&EngineChannel::transferThread, "N-S DMA %d", [this, ch] { DoDMAThread(ch); }},
                                 {&EngineChannel::previewThread, "N-S GUI %d", [this, ch] { DoGUIThread(ch); }}});
    }
    // SetRateType and SetBufferLevel refuse while the engine is closed, so after each Open both
    // begin at these values: integer NTSC rates and a queue depth of 18.
    mRateType = 0;
    mBufferLevel = 2;
    return FinishOpen("N-S MON %d", 60, [this](int ch) { LookAtChannel(ch); });
}

int EngineNDIToSDI::Close()
{
    return CloseEngine("EngineNDIToSDI", [this](int ch) {
        NsChannel& n = mNs[ch];
        // The NDI source goes first, then the frames and buffers its pictures and sound were
        // copied into, and the devices last.
        DestroyNDISource(ch);
        DeallocateFrames(ch);
        DeAllocNDIAudioBuffers(ch);
        // Swapping with an empty vector gives the memory back at once; clear() would keep the
        // capacity.
        std::vector<unsigned char>().swap(n.scale);
        delete n.device2;
        delete n.device;
        n.device2 = n.device = nullptr;
    });
}

int EngineNDIToSDI::StartChannel(int ch)
{
    if (!BeginChannelStart(ch, "NDI-SDI"))
        return 1;
    EngineChannel& c = mChannel[ch];
    // Clears the picture, audio and ancillary records of the pooled frames, so that a new run does
    // not begin with values from the one before.
    for (int i = 0; c.mainSlots && i < kMainFrames; ++i) {
        StreamsDataFrame* f = c.mainSlots[i].frame;
        for (const char* id : {kEngineDataVideoImageId, kStreamsDataBlipId, kStreamsDataAncillaryId})
            if (StreamsData* r = record(f, id))
                r->ResetAllTypes();
    }
    if (mStatsLogging) {
        const QString dir = StatsDirectory();
        QDir().mkpath(dir);
        c.statsFileName = dir + QString::asprintf("/D%d_B%d_C%d_%d.csv", mCardIndex, mBank, ch,
                                                                  int(mStatsFileIndex));
        c.statsFile.setFileName(c.statsFileName);
        // One line when the file cannot be opened, so that statistics missing
        // later have a cause in the output; the rows themselves go unreported.
        if (!c.statsFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            printf("StartChannel %s cannot write statistics to %s\n", c.name, qPrintable(c.statsFileName));
    }
    // Has to come while the channel still counts as stopped: SetupNDISource refuses in other
    // states.
    SetupNDISource(ch);
    StreamsDataControl start(EngineCommand::kKeyCommand, EngineCommand::kStart);
    mNs[ch].device->Write(start);
    return FinishChannelStart(ch);
}

int EngineNDIToSDI::StopChannel(int ch)
{
    if (!BeginChannelStop(ch, "NDI-SDI", [&] { WaitForThreadIdle(ch); }))
        return 1;
    EngineChannel& c = mChannel[ch];
    NsChannel& n = mNs[ch];
    // The receive thread writes the statistics rows: closed once it is idle.
    if (c.statsFile.isOpen()) {
        c.statsFile.flush();
        c.statsFile.close();
    }
    const int rc = Flush(ch);
    n.resampler->reset();
    // Only after the threads have paused, because the receive thread captures from n.recv without
    // holding a lock.
    DestroyNDISource(ch);
    mNs[ch].device->unlockAllBuffers();
    ResetFigures(ch);
    {
        // Zero means that no format is applied to the card. The next source found then differs
        // from it, which makes LookAtChannel set the output up.
        ZUKAutoLock hold(&c.inputLock);
        c.outputVideoFormat = 0;
        c.outputPixelFormat = 0;
    }
    return rc;
}

bool EngineNDIToSDI::WaitForThreadIdle(int ch)
{
    return WaitForThreadsPaused(ch, {true, true, false, true});
}

bool EngineNDIToSDI::WaitForThreadShutdown(int ch)
{
    return WaitForFlags(ch, true, true, false, true);
}

// As in the setters that follow, the range test is made here while the store is passed along as a
// lambda, so SetChannelSetting decides if and when the value changes.
int EngineNDIToSDI::SetPixelFormat(int ch, SDIPixelFormat v)
{
    return SetChannelSetting(ch, v >= 0 && v <= 1, "SetPixelFormat", v, [this, ch, v] { mNs[ch].sdiPixelFormat = v; });
}

int EngineNDIToSDI::Set4kTransport(int ch, SDI4KTransport v)
{
    return SetChannelSetting(ch, v >= 0 && v <= 1, "Set4kTransport", v,
                             [this, ch, v] { mNs[ch].device->output4KTransport = v; });
}

// With 1 MovFrame scales a UYVY picture to the frame; with 0 it goes to CopyCenterAndPillar at its
// own size.
int EngineNDIToSDI::SetVideoConvertMode(int ch, VideoConvertMode v)
{
    return SetChannelSetting(ch, v >= 0 && v <= 1, "SetVideoConvertMode", v, [this, ch, v] { mNs[ch].convertMode = v; });
}

// A timecode flag that MovFrame writes into the image record. It does not drop any pictures.
int EngineNDIToSDI::SetDropFrame(int ch, TimecodeDropframe v)
{
    return SetChannelSetting(ch, v >= 0 && v <= 1, "SetDropFrame", v, [this, ch, v] { mNs[ch].dropFrame = v; });
}

int EngineNDIToSDI::SetUseFrameSync(int ch, bool v)
{
    return SetChannelSetting(ch, true, "SetUseFrameSync", v ? 1 : 0, [this, ch, v] { mNs[ch].useFrameSync = v; });
}

// The level is stored without a range test, because GetRecQueueSize and GetAcTxBufferLevel clamp
// it to 0-4 when they read it.
int EngineNDIToSDI::SetBufferLevel(NDIBufferLevel level)
{
    if (!mOpen)
        return 1;
    // The running channels take the level when they start again.
    mBufferLevel = level;
    PostRestarts(RunningChannels(), "SetBufferLevel");
    printf("---> SetBufferLevel=%d\n", level);
    return 0;
}

// Running channels have to restart, since the output format is derived from the rate type when
// SetupSDIOutput runs.
int EngineNDIToSDI::SetRateType(NDIRateType type)
{
    if (!mOpen || type < 0 || type > 2)
        return 1;
    mRateType = type;
    PostRestarts(RunningChannels(), "SetRateType");
    printf("---> SetRateType=%d\n", type);
    return 0;
}

int EngineNDIToSDI::SetGenlockSource(SDIGenlockSource source)
{
    // The source already in use is refused with 1 too, so asking for it again does not interrupt
    // the outputs.
    if (!mOpen || source < 0 || source > 1 || source == mGenlockSource)
        return 1;
    mGenlockSource = source;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!IsValidChannel(ch))
            continue;
        // Each valid channel is restarted, but the reference is switched through the device of
        // channel 0. Every device gets mGenlockSource again in SetupSDIOutput.
        RestartWith(
            ch,
            [this, source] {
                if (mNs[0].device)
                    mNs[0].device->setGenlockSource(source);
            },
            "SetGenlockSource");
    }
    printf("---> SetGenlockSource=%d\n", source);
    return 0;
}

int EngineNDIToSDI::Read(StreamsData& data)
{
    // Pictures are not read from this engine.
    return ReadRecord(data, 0);
}

// ------------------------------------------------------------------ receive

int EngineNDIToSDI::SetupNDISource(int ch)
{
    // Returns 2 unless the channel is stopped, 1 without the NDI library and 0 otherwise. A
    // receiver that could not be created also gives 0: n.recv stays null and the receive thread
    // reports the missing input.
    if (ChannelState(ch) != kChannelStopped)
        return 2;
    std::string source;
    mChannel[ch].ndiName.Query(source);
    if (!zuk::Ndi::isValid())
        return 1;
    printf("SetupNDISource %s %d\n", source.c_str(), ch);
    DestroyNDISource(ch);
    // No name chosen is a valid setting; the channel then runs without a receiver.
    if (source.empty())
        return 0;
    NsChannel& n = mNs[ch];
    char name[32];
    // Built from card, bank and channel, so each receiver has its own name: card 0, bank 1,
    // channel 2 gives NDIRelmo012.
    snprintf(name, sizeof name, "NDIRelmo%d%d%d", mCardIndex, mBank, ch);
    // The key engine needs the source's own UYVA with its key plane, which the "fastest" format
    // lets through. The other engines ask for UYVY, or BGRA when the source has alpha.
    n.recv = zuk::Ndi::receiveCreate(zuk::NdiSource(source), name,
                                     mEngineType == kVideoKey ? NDIlib_recv_color_format_fastest
                                                              : NDIlib_recv_color_format_UYVY_BGRA,
                                     NDIlib_recv_bandwidth_highest, true);
    if (n.recv && UseFrameSync(ch))
        n.frameSync = zuk::Ndi::frameSyncCreate(n.recv);
    if (n.recv) {
        NDIlib_tally_t tally;
        tally.on_program = false;
        // Tells the source that it is being watched, as preview and not as program.
        tally.on_preview = true;
        zuk::Ndi::receiveSetTally(n.recv, &tally);
    }
    return 0;
}

// The frame synchroniser is built on the receiver, so it is destroyed first. Both pointers end as
// null, which makes a second call harmless; SetupNDISource calls this before each new connection.
void EngineNDIToSDI::DestroyNDISource(int ch)
{
    NsChannel& n = mNs[ch];
    if (!zuk::Ndi::isValid())
        return;
    if (n.frameSync)
        zuk::Ndi::frameSyncDestroy(n.frameSync);
    n.frameSync = nullptr;
    if (n.recv) {
        NDIlib_tally_t tally;
        // The tally is taken back while the receiver still exists, as it is sent over that
        // connection.
        tally.on_program = tally.on_preview = false;
        zuk::Ndi::receiveSetTally(n.recv, &tally);
        zuk::Ndi::receiveDestroy(n.recv);
    }
    n.recv = nullptr;
}

// True once at least one picture was received since the last reset. The printed averages are the
// time from first to last picture divided by the count, by the source's clock and by the system's,
// in 100 ns units.
bool EngineNDIToSDI::SteadyInput(int ch)
{
    NsChannel& n = mNs[ch];
    const int64_t r = n.framesReceived;
    if (r == 0)
        return false;
    printf("Average frame time %s (%ld %ld)\n", mChannel[ch].name, long((n.lastVideoTs - n.firstVideoTs) / r),
           long((n.lastVideoSys - n.firstVideoSys) / r));
    return true;
}

// A source whose rate the card cannot play under its rate type, or whose
// raster the channel's mode cannot play, never reaches the card, so no played
// frame carries its status to the tile. The receive thread reports it itself,
// twice a second: the tile then shows the source's format and why nothing
// plays.
void EngineNDIToSDI::ReportUnplayableSource(int ch)
{
    NsChannel& n = mNs[ch];
    // Read without a lock: the choice is updated on this same receive thread, in FinishPicture.
    const EngineFormatChoice::Result& fmt = n.choice.result();
    // The format is known but has no output under the rate type, such as a 1080i25 source while an
    // NTSC type is set.
    const bool rate = fmt.source != ZUK_VideoFormat_Unknown && fmt.output == ZUK_VideoFormat_Unknown;
    if (!rate && !fmt.outsideMode)
        return;
    const int64_t now = NowUs();
    // Pictures that stopped are the other report's.
    if (now - n.lastPictureUs >= kQuietUs)
        return;
    // Zero means nothing was reported yet, so the first report goes out at once and later ones
    // keep their distance of kOwnStatusUs.
    if (n.unplayableReportUs != 0 && now - n.unplayableReportUs < kOwnStatusUs)
        return;
    n.unplayableReportUs = now;
    if (fmt.outsideMode) {
        WriteOwnStatus(ch, EngineStatus::kInputOutsideMode, long(fmt.outsideFormat));
        return;
    }
    long inputStatus;
    {
        ZUKAutoLock hold(&mChannel[ch].inputLock);
        inputStatus = mChannel[ch].inputStatus;
    }
    WriteOwnStatus(ch, inputStatus, long(fmt.source));
}

// A chosen source that sends no picture (it left the network or stopped)
// leaves the card repeating its last frame, which goes to no tile: the
// status says that no picture comes, with no NDI format, until one does.
void EngineNDIToSDI::ReportWithoutPictures(int ch)
{
    NsChannel& n = mNs[ch];
    const int64_t now = NowUs();
    if (now - n.lastPictureUs < kQuietUs)
        return;
    // FinishPicture sets this time back to 0 with each new picture, so the next silence is
    // reported without waiting for the interval.
    if (n.quietReportUs != 0 && now - n.quietReportUs < kOwnStatusUs)
        return;
    n.quietReportUs = now;
    // A missing receiver means that no source is chosen or connected; an existing one is there but
    // sends nothing.
    WriteOwnStatus(ch, n.recv ? EngineStatus::kInputNoPictures : EngineStatus::kInputNone, 0L);
}

// Only what the receive thread owns or reads under the input lock: the
// figures of the card-transfer thread are not taken here.
void EngineNDIToSDI::WriteOwnStatus(int ch, long inputStatus, long ndiFormat)
{
    StreamsLib* sink = QueryConnect(kSinkBase + unsigned(ch));
    // Nothing is sent without a connected sink, nor while the channel's threads are paused or
    // stopping.
    if (sink == nullptr || ThreadState(ch) != ZUK_ThreadState_Run)
        return;
    EngineStatus status;
    status.SetType(EngineStatus::kDirection, 1L);
    status.SetType(EngineStatus::kChannel, long(ch));
    status.SetType(EngineStatus::kBank, long(mBank));
    status.SetType(EngineStatus::kDevice, long(mCardIndex));
    status.SetType(EngineStatus::kInputStatus, inputStatus);
    status.SetType(EngineStatus::kSdiFormat, 0L);
    status.SetType(EngineStatus::kNdiFormat, ndiFormat);
    status.SetType(EngineStatus::kFrameNumber, long(mNs[ch].framesWritten));
    StreamsDataFrame write;
    write.AddData(&status, true);
    sink->Write(write);
}

// One pass takes a frame from `ready` and either queues it in `received` or puts it back, so the
// pool keeps its size. The receive functions answer 0 for a filled frame, 11 for no playable
// picture and 23 for a picture whose format is not the one applied to the card; 11 and 23 are
// normal states and are not printed.
void EngineNDIToSDI::DoRecThread(int ch)
{
    EngineChannel& c = mChannel[ch];
    NsChannel& n = mNs[ch];
    RunChannelThread(ch, "DoRecvThread", 96, c.pausedReceive, c.finishedReceive, [&] {
        TakeFigureResets(ch, true);
        // Without a receiver the thread only idles in steps of 33 ms. The missing input is
        // reported while the channel is started, not while it is stopped.
        if (ChannelState(ch) == kChannelStopped || !n.recv) {
            if (ChannelState(ch) != kChannelStopped)
                ReportWithoutPictures(ch);
            ZUKTime::Sleep(33);
            return;
        }
        const int64_t t0 = NowUs();
        AcrFrame* f = c.ready.popFront();
        int rc = -1;
        // With no free frame nothing is captured in this pass; rc stays -1 and the pacing at the
        // end applies.
        if (!f) {
            printf("DoRecThread %s no frame in unused queue\n", c.name);
            ZUKTime::Sleep(16);
        } else {
            rc = UseFrameSync(ch) && n.frameSync ? RecFrameSync(ch, f->slot) : RecFrame(ch, f->slot);
            // A play count of 0 is the picture left out by the integer to fractional conversion.
            // framesReceived still has to advance: otherwise the next picture would have the same
            // number, a multiple of 1001, and be dropped as well.
            if (rc == 0 && f->slot->playCount == 0) {
                c.ready.pushBack(f);
                ++n.framesReceived;
                return;
            }
            if (rc == 0) {
                const int64_t r = n.framesReceived;
                f->slot->frameId = r;
                f->frameNumber = r;
                if (r != 0 && r != n.lastFrameId + 1)
                    printf("REC %ld %ld\n", long(r), long(n.lastFrameId));
                n.lastFrameId = r;
                f->slot->frame->SetFrameId(r);
                f->slot->frame->SetFrameNumber(r);
                f->slot->frame->SetFrameFlags(0);
                f->slot->frame->SetFrameTime(ZUKTime::GetSystemCounter());
                ++n.framesReceived;
                c.received.pushBack(f);
                // Released after the push, so whoever waits on it finds the frame in the queue.
                c.semaphore[kSemReceived].release();
                if (UseFrameSync(ch) && n.frameSync && mNs[ch].device2) {
                    // The frame synchroniser is paced by the output: wait for
                    // the next output vertical (two for interlaced), at most
                    // 100 ms.
                    int32_t source;
                    {
                        ZUKAutoLock hold(&c.inputLock);
                        source = n.sourceVideo;
                    }
                    const bool interlaced = source > 0 && source < ZUK_VideoFormat_Size &&
                                            !ZUKVideoFormat::QueryIsProgressive(ZUK_VideoFormat(source));
                    const uint32_t step = interlaced ? 2 : 1;
                    const uint32_t before = mNs[ch].device2->getOutputInterruptCount();
                    const int64_t w0 = NowUs();
                    uint32_t after = before;
                    // The unsigned difference stays right when the counter wraps: from 4294967295
                    // to 1 is 2. The loop also ends as soon as the thread is told to leave the run
                    // state, so a stop does not wait for the output.
                    for (int i = 0; i < 100 && after - before < step && ThreadState(ch) == ZUK_ThreadState_Run; ++i) {
                        ZUKTime::Sleep(1);
                        after = mNs[ch].device2->getOutputInterruptCount();
                    }
                    // More verticals passed than were waited for, so this thread came late to the
                    // output.
                    if (after - before > step)
                        printf("WFV %s (%ld %u %u)\n", c.name, long(NowUs() - w0), before, after);
                }
                return;
            }
            // From here on the frame was not filled for playing, so it returns to the pool before
            // any of the sleeps below.
            c.ready.pushBack(f);
            if (rc == 11) {
                ReportUnplayableSource(ch);
                ReportWithoutPictures(ch);
            }
            // Pictures had been coming and now there are none. Source 0 differs from the applied
            // format, and that is how LookAtChannel learns to restart the channel without a
            // source.
            if (rc == 11 && SteadyInput(ch)) {
                ZUKAutoLock hold(&c.inputLock);
                n.sourceVideo = 0;
            }
            if (rc == 11 && n.framesReceived != 0) {
                ZUKTime::Sleep(33);
                return;
            }
            if (rc != 11 && rc != 23)
                printf("DoRecThread %s read error %d\n", c.name, rc);
        }
        // Pacing step.
        int32_t source;
        {
            ZUKAutoLock hold(&c.inputLock);
            source = n.sourceVideo;
        }
        // Waits until one frame time after the start of the pass, for example 40000 microseconds
        // at 25 fps, and rounds the rest up to whole milliseconds. This keeps the thread from
        // spinning while pictures are refused during a format change.
        if (source > 0 && source < ZUK_VideoFormat_Size) {
            const double fps = ZUKVideoFormat::QueryFrameRateFps(ZUK_VideoFormat(source));
            const int64_t until = t0 + int64_t(1000000.0 / (fps > 0 ? fps : 30.0));
            const int64_t left = until - NowUs();
            if (left > 0)
                ZUKTime::Sleep(int((left + 999) / 1000));
        } else {
            ZUKTime::Sleep(33);
        }
    });
}

// slotHeld marks the slots that own a receiver buffer, so each buffer is given back exactly once.
// Pictures from the frame synchroniser have their own free call and go through FreeNDIFrameSync.
void EngineNDIToSDI::FreeNDIFrame(int ch)
{
    NsChannel& n = mNs[ch];
    for (int i = 0; i < 2; ++i) {
        if (n.slotHeld[i])
            zuk::Ndi::receiveFreeVideo(n.recv, &n.slot[i]);
        n.slotHeld[i] = false;
    }
}

void EngineNDIToSDI::RecordAudio(int ch, const NDIlib_audio_frame_v2_t& a)
{
    NsChannel& n = mNs[ch];
    EngineChannel& c = mChannel[ch];
    n.lastAudioTs = a.timestamp;
    // Noted only before the first picture has been counted. DMAFrame compares it with the
    // picture's time stamp to see whether the ring reaches back far enough to be aligned.
    if (n.framesReceived == 0 && n.firstAudioTs == 0)
        n.firstAudioTs = a.timestamp;
    n.audioTotal += a.no_samples;
    if (n.firstVideoTs != 0 && a.sample_rate > 0) {
        // Length of one sample in 100 ns units, 208.33 at 48 kHz. The expected count is the time
        // since the first picture divided by it, rounded to the nearest sample: one second gives
        // 48000.
        const double d = 10000000.0 / a.sample_rate;
        const int64_t expected = int64_t((double(a.timestamp - n.firstVideoTs) + d / 2) / d);
        // The first difference becomes the zero point, because audio and video need not start
        // together. The drift shown is what has been added since.
        if (n.audioOffset == 0)
            n.audioOffset = n.audioTotal - expected;
        c.audioDrift = n.audioTotal - n.audioOffset - expected;
    }
}

// Collects one whole picture, either a single frame or two fields, and handles the audio that
// arrives in between. Returns 11 when none is complete within two seconds, or when the thread is
// to pause or stop.
int EngineNDIToSDI::RecFrame(int ch, EngineDataFrame* frame)
{
    if (!frame)
        return 11;
    NsChannel& n = mNs[ch];
    const int64_t start = NowUs();
    int slot = 0;
    bool haveField = false;
    bool picture = false;
    bool audioSeen = false;
    n.twoField = false;
    while (NowUs() - start < 2000000 && ThreadState(ch) != ZUK_ThreadState_Pause &&
           ThreadState(ch) != ZUK_ThreadState_Stop) {
        // The capture overwrites this slot, so a buffer left from a field without a partner has to
        // be given back first.
        if (n.slotHeld[slot]) {
            zuk::Ndi::receiveFreeVideo(n.recv, &n.slot[slot]);
            n.slotHeld[slot] = false;
        }
        NDIlib_audio_frame_v2_t& a = n.audio;
        // Waits at most 500 ms, so a silent source still lets the loop look at the thread state
        // and send the status report.
        const NDIlib_frame_type_e t = zuk::Ndi::receiveCapture(n.recv, &n.slot[slot], &a, nullptr, 500);
        if (t == NDIlib_frame_type_audio) {
            LogAudioFrameData(ch, a);
            audioSeen = true;
            RecordAudio(ch, a);
            // Must come before receiveFreeAudio, which takes the samples in `a` away.
            RecAudioSRC(ch, a);
            zuk::Ndi::receiveFreeAudio(n.recv, &a);
            continue;
        }
        if (t != NDIlib_frame_type_video) {
            ReportWithoutPictures(ch);
            continue;
        }
        n.slotHeld[slot] = true;
        LogVideoFrameData(ch, n.slot[slot]);
        const NDIlib_video_frame_v2_t& v = n.slot[slot];
        if (v.frame_format_type == NDIlib_frame_format_type_progressive ||
            v.frame_format_type == NDIlib_frame_format_type_interleaved) {
            picture = true;
            break;
        }
        if (v.frame_format_type == NDIlib_frame_format_type_field_0) {
            haveField = true;
            // A first field in slot 1 moves to slot 0.
            if (slot == 1) {
                if (n.slotHeld[0])
                    zuk::Ndi::receiveFreeVideo(n.recv, &n.slot[0]);
                n.slot[0] = n.slot[1];
                n.slotHeld[0] = true;
                n.slotHeld[1] = false;
            }
            // The second field is captured into slot 1. If another first field comes instead, it
            // replaces the one in slot 0, so fields of different pictures are not woven together.
            slot = 1;
            continue;
        }
        // A second field without its first is passed over, and its buffer is freed at the start of
        // the next turn.
        if (v.frame_format_type == NDIlib_frame_format_type_field_1 && haveField) {
            picture = true;
            n.twoField = true;
            break;
        }
    }
    if (!picture) {
        if (audioSeen)
            LogDrift(ch);
        FreeNDIFrame(ch);
        return 11;
    }
    const int rc = FinishPicture(ch, frame, start, true);
    if (audioSeen)
        LogDrift(ch);
    return rc;
}

// Shared end of both receive paths: updates the timing figures, chooses the format, copies the
// picture with MovFrame and gives the NDI buffers back. `direct` is true for RecFrame and false
// for the frame synchroniser, which decides how buffers are freed and whether the rate conversion
// and the gap test apply.
int EngineNDIToSDI::FinishPicture(int ch, EngineDataFrame* frame, int64_t start, bool direct)
{
    EngineChannel& c = mChannel[ch];
    NsChannel& n = mNs[ch];
    // Times are taken from the field that arrived last, the picture description from slot 0.
    const NDIlib_video_frame_v2_t& last = n.slot[n.twoField ? 1 : 0];
    const NDIlib_video_frame_v2_t& v0 = n.slot[0];
    // A frame synchroniser hands the last picture out again while nothing new
    // comes: only a picture with a new time stamp is a new one (a source
    // without time stamps counts every picture).
    if (direct || last.timestamp != n.lastVideoTs || last.timestamp == 0 ||
        last.timestamp == NDIlib_recv_timestamp_undefined) {
        n.lastPictureUs = NowUs();
        n.quietReportUs = 0;
    }
    // The first picture after a start has no previous time stamp: its step
    // would be the whole NDI clock, so it adds nothing to the step sum.
    if (n.lastVideoTs != 0)
        n.deltaSum += last.timestamp - n.lastVideoTs;
    n.recvSum += NowUs() - start;
    bool cpu = direct && mStatsLogging;
    // The averages cover 51 pictures, as the count is raised before it is compared. CPU load is
    // measured at the same moment, or for each picture while statistics are written.
    if (++n.avgCount > 50) {
        n.deltaAverage = n.deltaSum / n.avgCount;
        n.recvAverage = n.recvSum / n.avgCount;
        n.deltaSum = n.recvSum = 0;
        n.avgCount = 0;
        cpu = true;
    }
    if (cpu) {
        c.cpuProcess = CpuUsageCurrentProcess(ch).toDouble();
        c.cpuTotal = CpuUsageTotal(ch).toDouble();
    }
    // Kept for the gap test further down, since the next line overwrites it.
    const int64_t previousTs = n.lastVideoTs;
    n.lastVideoTs = last.timestamp;
    n.lastVideoSys = now100ns();
    if (n.framesReceived == 0) {
        n.firstVideoTs = last.timestamp;
        n.firstVideoSys = n.lastVideoSys;
    }
    ++n.framesCounted;
    if (n.firstVideoTs != 0 && last.frame_rate_N > 0 && last.frame_rate_D > 0) {
        // Picture length in 100 ns units: 30000/1001 gives 333666. The drift compares the pictures
        // counted with the number of such lengths between the first and last time stamps, rounded
        // to the nearest.
        const int64_t duration = 10000000LL * last.frame_rate_D / last.frame_rate_N;
        if (duration > 0)
            c.videoDrift = n.framesCounted - (n.lastVideoTs - n.firstVideoTs + duration / 2) / duration;
    }
    // LookAtChannel ignores a channel that is merely started, so this step is what allows it to
    // act on the format found below.
    if (ChannelState(ch) == kChannelStarted)
        SetChannelState(ch, kChannelSourcePresent);

    // The format is chosen again only when the picture description changes.
    NDIlib_video_frame_v2_t described = v0;
    // Described as a field, so that the format choice doubles its height: two fields of 540 lines
    // are looked up as 1080.
    if (n.twoField)
        described.frame_format_type = NDIlib_frame_format_type_field_0;
    n.choice.update(described, mEngineType, mRateType);
    const EngineFormatChoice::Result& fmt = n.choice.result();
    int32_t applied, appliedPixel;
    {
        // The source is published and the applied format read under one lock, so LookAtChannel and
        // this thread do not see half of a change.
        ZUKAutoLock hold(&c.inputLock);
        n.sourceVideo = fmt.source;
        n.sourcePixel = fmt.pixel;
        applied = c.outputVideoFormat;
        appliedPixel = c.outputPixelFormat;
    }
    frame->playCount = 1;
    frame->repeat = false;
    const int64_t r = n.framesReceived;
    if (r != 0 && direct) {
        // Pictures 1001, 2002 and so on: mode 1 plays them twice, mode 2 gives them a play count
        // of 0 and DoRecThread drops them. A frame synchroniser already follows the output's pace,
        // so this is for direct receive alone.
        if (r % 1001 == 0) {
            if (fmt.fracMode == 1)
                frame->playCount = 2;
            else if (fmt.fracMode == 2)
                frame->playCount = 0;
        }
        // 10000 units make one millisecond. A time stamp that goes backwards turns into a very
        // large unsigned value, so it counts as a gap as well.
        const uint32_t ms = uint32_t(int32_t((last.timestamp - previousTs) / 10000));
        // Applies when the queue is also less than half full, below 9 frames at level 2. Clearing
        // the applied format makes it differ from the source, and LookAtChannel restarts the
        // channel with a new preroll.
        if (ms > 256 && c.received.size() < GetRecQueueSize() / 2) {
            printf("Delta time is %dms %d, signal channel reset\n", int(ms), c.received.size());
            ZUKAutoLock hold(&c.inputLock);
            c.outputVideoFormat = 0;
            c.outputPixelFormat = 0;
        }
    }
    // A source the card cannot play (its rate, or a raster outside the
    // bank's mode) has no frame to move into: moving it anyway only printed
    // "bad pointer" once per picture. The tile is told by the status reports.
    int rc = fmt.output == 0 ? 11 : MovFrame(ch, frame);
    // Only now, since MovFrame reads the picture straight from the NDI buffers.
    if (direct)
        FreeNDIFrame(ch);
    else
        FreeNDIFrameSync(ch);
    // The card is not set up for this format yet, so the frame must not be queued; 23 sends it
    // back to the pool until LookAtChannel has restarted the output. For a source that cannot be
    // played, 11 takes precedence below.
    if (fmt.source != applied || fmt.pixel != appliedPixel)
        rc = 23;
    if (fmt.output == 0)
        rc = 11;
    return rc;
}

// Counterpart of FreeNDIFrame: a picture taken from the synchroniser has to be returned to the
// synchroniser, not to the receiver.
void EngineNDIToSDI::FreeNDIFrameSync(int ch)
{
    NsChannel& n = mNs[ch];
    for (int i = 0; i < 2; ++i) {
        if (n.slotHeld[i])
            zuk::Ndi::frameSyncFreeVideo(n.frameSync, &n.slot[i]);
        n.slotHeld[i] = false;
    }
}

// Audio path of the frame synchroniser: the block is converted to interleaved 32-bit samples and
// written into the audio record of the same frame, without the ring.
int EngineNDIToSDI::CopyAudioNDIToFrame(int ch, unsigned long number, NDIlib_audio_frame_v2_t& block,
                                        StreamsDataFrame& frame)
{
    EngineChannel& c = mChannel[ch];
    NsChannel& n = mNs[ch];
    NDIlib_audio_frame_interleaved_32s_t ints;
    ints.reference_level = EngineNdiReferenceLevel(c.audioRefLevel, 0);
    ints.p_data = n.syncAudio.data();
    // A block larger than the 512,000-byte buffer is not converted (it would
    // write past it); the frame's audio record then keeps what it held.
    const bool fits = size_t(block.no_samples) * size_t(block.no_channels) <= n.syncAudio.size();
    if (fits && block.p_data)
        zuk::Ndi::utilAudioToInterleaved32s(&block, &ints);
    StreamsData* blip = record(&frame, kStreamsDataBlipId);
    if (!blip)
        return 26;
    const ZUKTimeBase tb = mNs[ch].device->videoTimeBase();
    const int channels = int(mNs[ch].device->audioChannelCount ? mNs[ch].device->audioChannelCount : 1);
    const ZUKAudioBase format(48000, 4, uint32_t(channels), 0, 0, 1, 0);
    // The size depends on the frame number when a frame does not hold a whole number of samples:
    // at 59.94 five frames share 4004, so single frames have 800 or 801.
    const uint32_t bytes = format.GetFrameRequiredBufferSize(uint32_t(number), uint32_t(tb.GetFrameTimeScale()),
                                                             uint32_t(tb.GetFrameDuration()));
    blip->SetType(StreamsDataBlip::kType4, long(number));
    blip->SetType(StreamsDataBlip::kTypeFormat, format);
    blip->SetType(StreamsDataBlip::kTypeTimeBase, tb);
    reserveFrameAudio(*blip, format, tb);
    blip->SetType(StreamsDataBlip::kTypeSize, long(bytes));
    auto* out = static_cast<int32_t*>(blip->QueryPointer(StreamsDataBlip::kTypeAddress));
    const int frames = int(bytes / (uint32_t(channels) * 4u));
    if (!out || !fits || !block.p_data)
        return 0;
    const int take = std::min(frames, block.no_samples);
    const int common = std::min(channels, block.no_channels);
    for (int f = 0; f < take; ++f) {
        int32_t* o = out + size_t(f) * size_t(channels);
        const int32_t* in = n.syncAudio.data() + size_t(f) * size_t(block.no_channels);
        // Source and card may differ in channel count. With 8 channels in and 16 out, channels 8
        // to 15 are written as silence; surplus source channels are left out by the stride of the
        // input row.
        for (int k = 0; k < channels; ++k)
            o[k] = c.audioMute || k >= common ? 0 : in[k];
    }
    return 0;
}

int EngineNDIToSDI::RecFrameSync(int ch, EngineDataFrame* frame)
{
    if (!frame)
        return 11;
    NsChannel& n = mNs[ch];
    const int64_t start = NowUs();
    n.twoField = false;
    // This capture returns at once with whatever the synchroniser has, which is why DoRecThread
    // waits for the output's verticals on this path. Without data there is no source picture yet.
    zuk::Ndi::frameSyncCaptureVideo(n.frameSync, &n.slot[0], NDIlib_frame_format_type_progressive);
    if (!n.slot[0].p_data) {
        zuk::Ndi::frameSyncFreeVideo(n.frameSync, &n.slot[0]);
        return 11;
    }
    n.slotHeld[0] = true;
    const NDIlib_frame_format_type_e type = n.slot[0].frame_format_type;
    // The source sends fields, so the matching second field is fetched as well; MovFrame weaves
    // the two.
    if (type == NDIlib_frame_format_type_field_0) {
        zuk::Ndi::frameSyncCaptureVideo(n.frameSync, &n.slot[1], NDIlib_frame_format_type_field_1);
        n.slotHeld[1] = true;
        n.twoField = true;
    } else if (type != NDIlib_frame_format_type_progressive && type != NDIlib_frame_format_type_interleaved) {
        // No picture, so no frame to carry audio: the synchroniser keeps the
        // samples for the next picture instead of their being pulled and lost.
        FreeNDIFrameSync(ch);
        return 11;
    }
    // The number of samples to pull varies with the picture number: 48 kHz at 29.97 is 1601.6
    // samples a picture, so some get 1601 and others 1602.
    const int samples = int(GetAudioSamplesPerFrame(kdr7FrameRate(n.slot[0]), KDR7_AUDIO_48K,
                                                    unsigned(n.framesReceived.load())));
    NDIlib_audio_frame_v2_t a;
    zuk::Ndi::frameSyncCaptureAudio(n.frameSync, &a, 48000, 8, samples);
    CopyAudioNDIToFrame(ch, (unsigned long)n.framesReceived.load(), a, *frame->frame);
    // Updates the drift figures only; the samples themselves are already in the frame.
    RecordAudio(ch, a);
    zuk::Ndi::frameSyncFreeAudio(n.frameSync, &a);
    return FinishPicture(ch, frame, start, false);
}

// Copies the picture held in the NDI slots into the frame's image record. The order of cases is
// key conversion, weaving of two fields, plain copy, then scaling or centring; mute and test
// pattern replace the source picture. Returns 0, or 11 when the frame cannot be used.
int EngineNDIToSDI::MovFrame(int ch, EngineDataFrame* frame)
{
    if (!frame || !frame->frame)
        return 11;
    EngineChannel& c = mChannel[ch];
    NsChannel& n = mNs[ch];
    const EngineFormatChoice::Result& fmt = n.choice.result();
    // Has to run first: it prepares the image record whose address, width, height and row length
    // are read below.
    mNs[ch].device->prepareOutputFrame(*frame->frame, fmt.source, mEngineType == kVideoKey ? ZUK_PixelFormat_8BitARGB
                                                                                      : fmt.pixel);
    StreamsData* image = record(frame->frame, kEngineDataVideoImageId);
    if (!image)
        return 11;
    const NDIlib_video_frame_v2_t& v = n.slot[0];
    image->SetType(EngineDataVideoImage::kFrameCount, long(n.framesReceived));
    image->SetType(EngineDataVideoImage::kFrameTime, long(v.timestamp));
    image->SetType(EngineDataVideoImage::kTimecode, long(v.timecode));
    image->SetType(EngineDataVideoImage::kDropFrame, long(n.dropFrame == 1 ? 1 : 0));
    auto* dst = static_cast<unsigned char*>(image->QueryPointer(EngineDataVideoImage::kAddress));
    const unsigned dw = unsigned(image->QueryInt64(EngineDataVideoImage::kWidth));
    const unsigned dh = unsigned(image->QueryInt64(EngineDataVideoImage::kHeight));
    const unsigned dPitch = unsigned(image->QueryInt64(EngineDataVideoImage::kRowBytes));
    const unsigned sh = unsigned(n.twoField ? v.yres * 2 : v.yres);
    const unsigned sw = unsigned(v.xres);
    const unsigned sPitch = unsigned(v.line_stride_in_bytes);
    const unsigned char* src = v.p_data;
    const bool mute = c.videoMute;
    // Mute uses a device pattern too. pattern(!mute) picks which one, so mute wins when both are
    // set.
    const bool pattern = mute || c.useTestPattern;

    const auto badPointer = [&](const void* source) {
        printf("MoveFrame %s bad pointer (%p %p)\n", c.name, static_cast<void*>(dst), source);
        return 11;
    };
    if (mEngineType == kVideoKey && v.FourCC == NDIlib_FourCC_video_type_UYVA && c.outputPixelFormat == 3) {
        if (!dst || (!pattern && !src))
            return badPointer(src);
        if (pattern) {
            DevicePattern* p = mNs[ch].device->pattern(!mute);
            // The pattern is copied as a single block, so its total size has to equal the frame's
            // exactly.
            if (!p || size_t(p->height) * p->rowBytes != size_t(dh) * dPitch || p->data.empty())
                return 11;
            std::memcpy(dst, p->data.data(), size_t(dh) * dPitch);
            return 0;
        }
        // Converted row by row with the picture's strides and centred on
        // black: a picture narrower than the frame read as one run of
        // pixels would be sheared across the frame's rows.
        const unsigned fieldRows = unsigned(v.yres);
        // The key plane of a UYVA picture follows its colour rows with one byte per pixel. For
        // 1080 rows of 3840 bytes it begins at byte 4147200.
        const unsigned char* key = src + size_t(fieldRows) * sPitch;
        ZUKTimeLog clock("Convert_YUV-RGB", 46);
        bool ok;
        if (n.twoField) {
            const NDIlib_video_frame_v2_t& v2 = n.slot[1];
            if (!v2.p_data)
                return badPointer(v2.p_data);
            ok = ConvertKeyFields(src, key, v2.p_data, v2.p_data + size_t(fieldRows) * unsigned(v2.line_stride_in_bytes),
                                  sPitch, sw, sw, fieldRows, dst, dPitch, dw, dh);
        } else {
            ok = ConvertKeyPicture(src, sPitch, key, sw, sw, fieldRows, dst, dPitch, dw, dh);
        }
        clock.PrintDelta(c.name);
        return ok ? 0 : 11;
    }

    unsigned srcW = sw, srcH = sh, srcPitch = sPitch;
    NDIlib_FourCC_video_type_e code = v.FourCC;
    // Two fields are woven into one picture row by row in the destination:
    // slot 0 alone holds only the first field, half of the picture.
    if (n.twoField && !pattern) {
        const NDIlib_video_frame_v2_t& v2 = n.slot[1];
        if (!dst || !src || !v2.p_data)
            return badPointer(src ? static_cast<const void*>(v2.p_data) : src);
        // Checked before any row is written: neither the rows nor the doubled height may run past
        // the destination frame.
        if (sw * 2 > dPitch || sh > dh)
            return 11;
        const unsigned rowBytes = sw * 2;
        if (sw == dw && sh == dh && code != NDIlib_FourCC_video_type_P216) {
            // With the same raster the rows go straight into the frame, the first field to rows 0,
            // 2, 4 and the second to rows 1, 3, 5. Each field is read with its own stride.
            for (unsigned r = 0; r < unsigned(v.yres); ++r) {
                std::memcpy(dst + size_t(2 * r) * dPitch, src + size_t(r) * sPitch, rowBytes);
                std::memcpy(dst + size_t(2 * r + 1) * dPitch, v2.p_data + size_t(r) * unsigned(v2.line_stride_in_bytes),
                            rowBytes);
            }
            return 0;
        }
        // Weave into the scaling buffer, then fit as one picture.
        unsigned char* weave = n.scale.data();
        // Rows are packed without padding here, so rowBytes and not the NDI stride is the pitch
        // passed on below.
        for (unsigned r = 0; r < unsigned(v.yres); ++r) {
            std::memcpy(weave + size_t(2 * r) * rowBytes, src + size_t(r) * sPitch, rowBytes);
            std::memcpy(weave + size_t(2 * r + 1) * rowBytes, v2.p_data + size_t(r) * unsigned(v2.line_stride_in_bytes),
                        rowBytes);
        }
        return CopyCenterAndPillar(code, weave, rowBytes, sh, sw, dst, dPitch, dh, dw) ? 0 : 11;
    }
    if (pattern) {
        DevicePattern* p = mNs[ch].device->pattern(!mute);
        if (!p || p->data.empty())
            return 11;
        // From here on the pattern stands in for a received picture, with its own size, pitch and
        // pixel code, so it is scaled or centred like one if it does not match the frame.
        src = p->data.data();
        srcW = p->width;
        srcH = p->height;
        srcPitch = p->rowBytes;
        code = c.outputPixelFormat == 3 ? NDIlib_FourCC_video_type_BGRA : NDIlib_FourCC_video_type_UYVY;
    }
    if (!dst || !src)
        return badPointer(src);
    if (size_t(srcH) * srcPitch == size_t(dh) * dPitch) {
        // The card reads the frame, this thread does not: bypass the caches.
        ZUKMemory::CopyStreaming(dst, src, size_t(dh) * dPitch);
        return 0;
    }
    if (n.convertMode != 0 && n.convertMode != 1)
        return 11;
    ZUKTimeLog clock("Scale NDI frame", 46);
    bool fitted;
    unsigned w = 0, h = 0;
    // The order of the conditions matters: FitScaledSize fills w and h, which ScaleVideo then uses
    // with two bytes per UYVY pixel. If one condition fails, the picture is centred at its own
    // size instead.
    if (n.convertMode == 1 && FitScaledSize(srcW, srcH, dw, dh, w, h) && code == NDIlib_FourCC_video_type_UYVY &&
        ScaleVideo(ch, code, const_cast<unsigned char*>(src), srcPitch, int(srcH), int(srcW), n.scale.data(), w * 2,
                   int(h), int(w)) == 0)
        fitted = CopyCenterAndPillar(code, n.scale.data(), w * 2, h, w, dst, dPitch, dh, dw);
    else
        fitted = CopyCenterAndPillar(code, src, srcPitch, srcH, srcW, dst, dPitch, dh, dw);
    clock.PrintDelta(c.name);
    return fitted ? 0 : 11;
}

// ------------------------------------------------------------------- output

int EngineNDIToSDI::SetupSDIOutput(int ch)
{
    EngineChannel& c = mChannel[ch];
    NsChannel& n = mNs[ch];
    int32_t pixel, source;
    {
        ZUKAutoLock hold(&c.inputLock);
        // The key engine always puts out pixel format 3, whatever the source sent. MovFrame tests
        // for the same value before it converts a key picture.
        pixel = mEngineType == kVideoKey ? 3 : n.sourcePixel;
        source = n.sourceVideo;
    }
    // Returns 19 without touching the card while the format or pixel format of the source is
    // unknown.
    if (pixel == 0 || source == 0)
        return 19;
    // The output is stopped before its format changes. The format, reference and frame count are
    // set next, and initForStreaming follows once they are in place.
    StreamsDataControl stop(EngineCommand::kKeyCommand, EngineCommand::kStop);
    mNs[ch].device->Write(stop);
    // The output can differ from the source: 1080i at 29.97 goes out at 30 under integer rates. A
    // source with no output under the rate type still gets a default, so the device has a valid
    // format.
    ZUK_VideoFormat out = EngineFormat::SDIVideoFormat(ZUK_VideoFormat(source), mRateType);
    if (out == 0)
        out = EngineFormat::DefaultOutputFormat(mRateType);
    mNs[ch].device->setVideoFormat(out);
    mNs[ch].device->setPixelFormat(ZUK_PixelFormat(pixel));
    mNs[ch].device->setGenlockSource(mGenlockSource);
    {
        ZUKAutoLock hold(&c.inputLock);
        // Stores the source format and not `out`. LookAtChannel compares this value with the
        // source, so a converted rate stored here would look like a change and restart the channel
        // over and over.
        c.outputVideoFormat = source;
        c.outputPixelFormat = pixel;
    }
    mNs[ch].device->outputFrameCount = uint32_t(GetAcTxBufferLevel());
    mNs[ch].device->initForStreaming();
    mNs[ch].device->setPattern(c.testPattern, true);
    // Every pooled frame's audio record gets its room for the output rate now,
    // while the channel's threads are paused: a frame that first goes out
    // long after start-up allocates nothing then.
    if (c.mainSlots) {
        // Sized for the largest channel count, so a frame with the card's real count fits into the
        // room reserved.
        const ZUKAudioBase most(48000, 4, ZUKAudioBase::kMaxChannels, 0, 0, 1, 0);
        const ZUKTimeBase tb = mNs[ch].device->videoTimeBase();
        for (int i = 0; i < kMainFrames; ++i)
            if (StreamsData* blip = record(c.mainSlots[i].frame, kStreamsDataBlipId))
                reserveFrameAudio(*blip, most, tb);
    }
    return 0;
}

// Answers how many frames the card can still take: with a count of 7 and a level of 5 it is 2. The
// same query refreshes the buffer level and the dropped frames shown.
int EngineNDIToSDI::GetACAvailableFrames(int ch)
{
    EngineChannel& c = mChannel[ch];
    StreamsDataDevice dev;
    mNs[ch].device->Query(dev);
    // Drops are counted from the last reset. The card's own counter can start over below that
    // base, hence the lower limit of 0.
    c.framesDropped = std::max<int64_t>(0, dev.QueryInt64(EngineDeviceKey::kFramesDropped) - mNs[ch].cardDropsBase);
    const long level = dev.QueryInt64(EngineDeviceKey::kBufferLevel);
    c.bufferLevel = level;
    const long count = dev.QueryInt64(EngineDeviceKey::kFrameCount);
    return level < count ? int(count - level) : 0;
}

// Fills the status record inside the frame itself, so the status travels with the picture it
// belongs to. Returns 11 if the frame has no such record.
int EngineNDIToSDI::SetEngineStatus(int ch, StreamsDataFrame& frame)
{
    StreamsData* st = record(&frame, kEngineStatusId);
    if (!st)
        return 11;
    EngineChannel& c = mChannel[ch];
    NsChannel& n = mNs[ch];
    // Status and format are read in one lock, so they belong to the same moment; LookAtChannel
    // changes them together.
    long status, source;
    {
        ZUKAutoLock hold(&c.inputLock);
        status = c.inputStatus;
        source = n.sourceVideo;
    }
    st->ResetAllTypes();
    st->SetType(EngineStatus::kDirection, 1L);
    st->SetType(EngineStatus::kChannel, long(ch));
    st->SetType(EngineStatus::kBank, long(mBank));
    st->SetType(EngineStatus::kDevice, long(mCardIndex));
    // Through a frame synchroniser the card keeps playing the source's last
    // picture after the source has gone: the status says that no picture
    // comes, with no NDI format.
    if (UseFrameSync(ch) && n.frameSync && NowUs() - n.lastPictureUs.load() >= kQuietUs) {
        status = EngineStatus::kInputNoPictures;
        source = 0;
    }
    st->SetType(EngineStatus::kInputStatus, status);
    st->SetType(EngineStatus::kSdiFormat, long(EngineFormat::SDIVideoFormat(ZUK_VideoFormat(source), mRateType)));
    st->SetType(EngineStatus::kNdiFormat, source);
    st->SetType(EngineStatus::kReferenceFormat, long(mNs[ch].device->heldReferenceFormat()));
    st->SetType(EngineStatus::kFrameNumber, long(n.framesWritten));
    st->SetType(EngineStatus::kVideoDrift, long(c.videoDrift));
    st->SetType(EngineStatus::kAudioDrift, long(c.audioDrift));
    FillStatusFigures(ch, *st);
    return 0;
}

// Fills the frame's audio record with exactly the samples its number calls for, from the ring or
// as silence. Returns 26 without an audio record and 11 when there is no buffer or the ring cannot
// deliver.
int EngineNDIToSDI::CopyAudioRingToFrame(int ch, unsigned long number, StreamsDataFrame& frame, bool silence)
{
    EngineChannel& c = mChannel[ch];
    NsChannel& n = mNs[ch];
    StreamsData* blip = record(&frame, kStreamsDataBlipId);
    if (!blip)
        return 26;
    const ZUKTimeBase tb = mNs[ch].device->videoTimeBase();
    const int channels = n.ring->channels();
    const ZUKAudioBase format(48000, 4, uint32_t(channels), 0, 0, 1, 0);
    const uint32_t bytes = format.GetFrameRequiredBufferSize(uint32_t(number), uint32_t(tb.GetFrameTimeScale()),
                                                             uint32_t(tb.GetFrameDuration()));
    blip->SetType(StreamsDataBlip::kType4, long(number));
    blip->SetType(StreamsDataBlip::kTypeFormat, format);
    blip->SetType(StreamsDataBlip::kTypeTimeBase, tb);
    reserveFrameAudio(*blip, format, tb);
    blip->SetType(StreamsDataBlip::kTypeSize, long(bytes));
    const int frames = int(bytes / (uint32_t(channels) * 4u));
    auto* out = static_cast<int32_t*>(blip->QueryPointer(StreamsDataBlip::kTypeAddress));
    if (!out) {
        const int64_t r = n.ring->readPosition();
        const int32_t* at = n.ring->data() + size_t(r < 0 ? 0 : r) * size_t(channels);
        printf("EngineNDIToSDI::CopyAudioFromRingToFrame()- %s bad pointer (%p %p)\n", c.name, static_cast<void*>(out),
               static_cast<const void*>(at));
        return 11;
    }
    if (silence) {
        // For a picture that is shown again: its own samples have gone out already, and those in
        // the ring belong to the pictures after it.
        std::memset(out, 0, bytes);
        n.ring->countSilentFrame(frames);
        return 0;
    }
    return n.ring->read(out, frames) ? 0 : 11;
}

// Must give the same count as CopyAudioRingToFrame for the same number. AudioPending waits for
// this many samples and DropLateFrames skips as many, so a difference would move sound against
// picture.
int EngineNDIToSDI::FrameSamples(int ch, unsigned long number)
{
    const ZUKTimeBase tb = mNs[ch].device->videoTimeBase();
    const int channels = mNs[ch].ring->channels();
    const ZUKAudioBase format(48000, 4, uint32_t(channels), 0, 0, 1, 0);
    return int(format.GetFrameRequiredBufferSize(uint32_t(number), uint32_t(tb.GetFrameTimeScale()),
                                                 uint32_t(tb.GetFrameDuration())) /
               (uint32_t(channels) * 4u));
}

bool EngineNDIToSDI::AudioPending(int ch, int need)
{
    NsChannel& n = mNs[ch];
    // A frame waits for its samples only while the source keeps sending
    // audio: a source without audio, or whose audio stopped, plays silence.
    // Whether audio stopped is judged by the pictures that came without it,
    // never by time alone: a receive thread held up (no free frame while the
    // preview is slow, or no processor) brings neither pictures nor audio,
    // and the frame's missing samples are still on their way. Playing the
    // frame then would silence part of it and drop that part when it comes.
    const int64_t written = n.ring->samplesWritten();
    const int64_t pictures = n.framesReceived.load();
    // New samples have come since the last look, so the count of pictures without audio starts
    // again from here.
    if (written != n.audioSeen) {
        n.audioSeen = written;
        n.picturesAtAudio = pictures;
    }
    if (written == 0)
        return false;
    if (n.ring->available() >= need)
        return false;
    // Until a later picture has come the receive thread has simply not run
    // yet (a source sends a picture's audio before the next picture): the
    // frame waits. Behind later pictures it waits until enough pictures came
    // without any audio.
    return mChannel[ch].received.size() == 0 || pictures - n.picturesAtAudio < kAudioQuietPictures;
}

// Returns 0 when the frame is done with, kAudioNotYet when it has to be offered again, and
// otherwise the device's error. Some paths return 0 without a transfer; the caller still counts
// that frame as written.
int EngineNDIToSDI::DMAFrame(int ch, AcrFrame& f)
{
    NsChannel& n = mNs[ch];
    StreamsDataFrame& frame = *f.slot->frame;
    StreamsData* image = record(&frame, kEngineDataVideoImageId);
    if (!image)
        return 0;
    // With a frame synchroniser the audio is already in the frame, so neither alignment nor the
    // ring is needed.
    if (UseFrameSync(ch) && n.frameSync)
        return n.device->writeFrame(frame);
    // Looks for the ring position that matches the picture's time stamp, once at the start. Frames
    // held back here still raise framesWritten in DoDMAThread, and that ends the attempts after
    // five frames if no match is found.
    if (!n.ring->readSet() && n.framesWritten < 5) {
        const int64_t ts = image->QueryInt64(EngineDataVideoImage::kFrameTime);
        // Before any audio has come the frame waits too (within the first
        // five), so audio that starts a little after the picture is still
        // aligned to it rather than read from position 0.
        if (n.firstAudioTs == 0 || n.firstAudioTs >= ts)
            return 0;
        if (!n.ring->findAVSyncReadSample(ts))
            return 0;
    }
    const bool takes = EngineAudioTakesRing(f.slot->repeat);
    // The same number goes to the waiting test and to the copy, so both work with one sample
    // count.
    const unsigned long number = (unsigned long)n.framesWritten.load();
    // A picture goes out only with all of its audio: when the receive thread
    // was late with the samples, the frame waits for the next vertical (the
    // card shows the frame on air once more) instead of playing part of its
    // audio now and dropping the rest when it comes.
    if (takes && AudioPending(ch, FrameSamples(ch, number)))
        return kAudioNotYet;
    CopyAudioRingToFrame(ch, number, frame, !takes);
    n.lastWrittenId = f.slot->frameId;
    return n.device->writeFrame(frame);
}

void EngineNDIToSDI::DropLateFrames(int ch)
{
    EngineChannel& c = mChannel[ch];
    NsChannel& n = mNs[ch];
    // After a stall of this thread the receive queue holds more than its
    // depth; playing it all would keep that delay for good. The oldest frames
    // go, each with its audio, so picture and sound stay together.
    const int limit = std::min(GetRecQueueSize() + kQueueSlack, kMainFrames - kQueueReserve);
    // The limit is the receive depth plus some slack, but at least kQueueReserve frames of the
    // pool stay out of this queue so the receive thread can go on.
    while (c.received.size() > limit) {
        AcrFrame* f = c.received.popFront();
        if (!f)
            break;
        const bool repeat = f->slot->repeat;
        f->slot->repeat = false;
        // Samples are skipped only for a frame that would have taken some: not for a repeat, nor
        // with a frame synchroniser, nor before the ring's read position is set.
        if (!repeat && f->slot->playCount > 0 && !(UseFrameSync(ch) && n.frameSync) && n.ring->readSet())
            n.ring->skip(FrameSamples(ch, (unsigned long)n.framesWritten.load()));
        // A repeated frame was on air already, so leaving it out loses no picture.
        if (!repeat)
            ++n.framesDropped;
        c.ready.pushBack(f);
    }
}

// Waits in the preroll state until enough frames are queued, then fills the free places on the
// card. A frame taken from `received` ends in `sent`, in `ready`, or back at the head of
// `received` when it has to be played again or wait.
void EngineNDIToSDI::DoDMAThread(int ch)
{
    EngineChannel& c = mChannel[ch];
    NsChannel& n = mNs[ch];
    int preroll = 0;
    RunChannelThread(ch, "DoDMAThread", 89, c.pausedTransfer, c.finishedTransfer, [&] {
        TakeFigureResets(ch, false);
        const EngineChannelState state = ChannelState(ch);
        if (state == kChannelPrerolling) {
            const int queued = c.received.size();
            // The full depth has to be queued before the output runs, 18 frames at level 2, as a
            // reserve against uneven arrival.
            if (queued >= GetRecQueueSize()) {
                printf("Starting SDI out with %d frames in queue %s\n", queued, c.name);
                SetChannelState(ch, kChannelRunning);
            } else if (queued > 0 && preroll > 2 * GetRecQueueSize()) {
                // A source that does not fill the queue starts all the same: at level 2 after more
                // than 36 passes of 16 ms with a frame waiting, about 0.6 seconds.
                SetChannelState(ch, kChannelRunning);
            } else {
                if (queued > 0)
                    ++preroll;
                ZUKTime::Sleep(16);
            }
            return;
        }
        if (state != kChannelRunning) {
            ZUKTime::Sleep(16);
            return;
        }
        // Cleared while running, so that the next preroll counts from 0 again.
        preroll = 0;
        DropLateFrames(ch);
        int available = GetACAvailableFrames(ch);
        while (ThreadState(ch) == ZUK_ThreadState_Run && ChannelState(ch) == kChannelRunning) {
            // One place on the card is left free. With a source the thread sleeps until the next
            // vertical, without one for a fixed 16 ms; leaving the inner loop then lets the outer
            // pass take reset requests and see state changes.
            if (available <= 1) {
                int32_t source;
                {
                    ZUKAutoLock hold(&c.inputLock);
                    source = n.sourceVideo;
                }
                if (source != 0)
                    mNs[ch].device->waitForVerticalInterrupt();
                else
                    ZUKTime::Sleep(16);
                break;
            }
            if (c.received.size() == 0) {
                printf("DoDMAThread %s no frames in recQueue\n", c.name);
                ZUKTime::Sleep(33);
                available = GetACAvailableFrames(ch);
                continue;
            }
            DropLateFrames(ch);
            AcrFrame* f = c.received.popFront();
            if (!f) {
                printf("DoDMAThread %s unexpected error no frame\n", c.name);
                ++c.transferErrors;
                ZUKTime::Sleep(33);
                available = GetACAvailableFrames(ch);
                continue;
            }
            EngineDataFrame* s = f->slot;
            if (s->playCount == 0) {
                c.ready.pushBack(f);
                continue;
            }
            // Written before the transfer, so the figures are in the frame when it moves on
            // towards the preview.
            SetEngineStatus(ch, *s->frame);
            const int64_t t0 = NowUs();
            const int rc = DMAFrame(ch, *f);
            bool requeued = false;
            if (rc == kAudioNotYet) {
                // Its audio is still on the way: the frame stays first in
                // line and goes at a later vertical.
                ++n.audioWaits;
                c.received.pushFront(f);
                mNs[ch].device->waitForVerticalInterrupt();
                // The queue may have grown while this thread waited, and the delay must not build
                // up.
                DropLateFrames(ch);
                available = GetACAvailableFrames(ch);
                continue;
            }
            if (rc != 0) {
                printf("DoDMAThread %s unexpected err %d\n", c.name, rc);
                ++c.transferErrors;
                c.ready.pushBack(f);
                requeued = true;
            } else {
                ++n.framesWritten;
                if (s->repeat) {
                    // A repeated frame goes on to the preview once new frames
                    // arrived; until then it stays at the head.
                    if (c.received.size() > 0) {
                        s->repeat = false;
                        // Undoes the value set for repeating, so the frame leaves here as an
                        // ordinary one.
                        s->playCount = 1;
                        c.sent.pushBack(f);
                        c.semaphore[kSemPreview].release();
                        requeued = true;
                    }
                } else if (s->playCount > 1) {
                    printf("DoDMAThread %s duplicate (%ld %d)\n", c.name, long(n.framesWritten),
                           int(s->playCount));
                    // Second showing for the fractional to integer conversion: the count goes from
                    // 2 to 1 and the frame stays at the head. It is not marked as a repeat, so it
                    // takes the next samples from the ring and does not play silent.
                    --s->playCount;
                    c.received.pushFront(f);
                    requeued = true;
                } else if (c.received.size() > 0) {
                    c.sent.pushBack(f);
                    c.semaphore[kSemPreview].release();
                    requeued = true;
                }
            }
            n.transferAverage.add(NowUs() - t0, c.name);
            if (!requeued) {
                // The receive queue ran dry: this frame is played again (silent)
                // at every free slot until new frames arrive.
                s->playCount = 5;
                // The repeat mark is tested before the play count, so 5 is not counted down; it
                // only has to be above 0 for the frame to be sent again.
                s->repeat = true;
                c.received.pushFront(f);
                ZUKTime::Sleep(16);
            }
            available = GetACAvailableFrames(ch);
        }
    });
}

// Waits on the semaphore that DoDMAThread releases for each frame it puts into `sent`.
void EngineNDIToSDI::DoGUIThread(int ch)
{
    RunPreviewThread(ch, 85, kSemPreview, 40, 32001);
}

// Run for each channel by the monitor passed to FinishOpen. It is the one place that brings the
// card in line with the source format the receive thread has published.
void EngineNDIToSDI::LookAtChannel(int ch)
{
    if (!IsValidChannel(ch))
        return;
    // A started channel has had no picture yet, so there is no format to act on; FinishPicture
    // moves it on with the first one.
    const EngineChannelState state = ChannelState(ch);
    if (state == kChannelStopped || state == kChannelStarted)
        return;
    EngineChannel& c = mChannel[ch];
    int32_t source, applied;
    {
        ZUKAutoLock hold(&c.inputLock);
        source = mNs[ch].sourceVideo;
        applied = c.outputVideoFormat;
    }
    if (source == applied)
        return;
    ++mNs[ch].restarts;
    if (source != 0) {
        printf("New source %s (%d)\n", c.name, source);
        StartChannel(ch);
        {
            // Put back after the restart, because SetupSDIOutput reads it and gives up with 19
            // when it is 0.
            ZUKAutoLock hold(&c.inputLock);
            mNs[ch].sourceVideo = source;
        }
        // The card is set up again only while the channel's threads are
        // paused: they read the device's format and transfer set-up.
        WaitForThreadIdle(ch);
        SetupSDIOutput(ch);
        {
            // Source and applied format are equal again after this, so the next look does not
            // restart the channel a second time.
            ZUKAutoLock hold(&c.inputLock);
            c.inputStatus = 1;
            mNs[ch].sourceVideo = source;
        }
        // Set before the threads run, so that the transfer thread begins by filling its queue and
        // not by playing.
        SetChannelState(ch, kChannelPrerolling);
        SetThreadState(ch, ZUK_ThreadState_Run);
    } else {
        printf("No source %s (%d)\n", c.name, int(state));
        // Started again and not just stopped, so that the receive thread goes on looking for the
        // source and picks it up when it returns.
        StartChannel(ch);
        ZUKAutoLock hold(&c.inputLock);
        c.inputStatus = 0;
        mNs[ch].sourceVideo = 0;
    }
}

// ------------------------------------------------------------- statistics

bool EngineNDIToSDI::StatsRowWanted(int ch) const
{
    // The setting alone is not enough: the file is opened in StartChannel, so logging switched on
    // later has no file until the next start.
    return mStatsLogging && mChannel[ch].statsFile.isOpen();
}

// Video and drift rows are flushed at once. Audio rows are not, and reach the disk with the next
// of those.
void EngineNDIToSDI::WriteStatsRow(int ch, const char* row, bool flush)
{
    EngineChannel& c = mChannel[ch];
    if (!StatsRowWanted(ch))
        return;
    c.statsFile.write(row);
    if (flush)
        c.statsFile.flush();
}

void EngineNDIToSDI::LogVideoFrameData(int ch, const NDIlib_video_frame_v2_t& v)
{
    NsChannel& n = mNs[ch];
    const int64_t sys = now100ns();
    // Rows are formatted only while they are written.
    if (n.prevVideoSys != 0 && StatsRowWanted(ch)) {
        char row[256];
        // SYS and TS are steps since the previous picture, while TC is the picture's own timecode.
        snprintf(row, sizeof row, "Video, SYS, %ld, TC, %ld, TS, %ld,\n", long(sys - n.prevVideoSys), long(v.timecode),
                 long(v.timestamp - n.prevVideoTs));
        WriteStatsRow(ch, row, true);
    }
    n.prevVideoSys = sys;
    n.prevVideoTs = v.timestamp;
}

void EngineNDIToSDI::LogAudioFrameData(int ch, const NDIlib_audio_frame_v2_t& a)
{
    NsChannel& n = mNs[ch];
    const int64_t sys = now100ns();
    if (n.prevAudioSys != 0 && StatsRowWanted(ch)) {
        const int64_t tc = a.timecode - n.prevAudioTc;
        const int64_t ts = a.timestamp - n.prevAudioTs;
        char row[256];
        // TCS and TSS give the steps roughly in samples: one sample at 48 kHz lasts 208.33 units,
        // cut to 208 here. A step of 333667 shows 1604 where the exact value is 1601.6.
        snprintf(row, sizeof row, "Audio,,,,,,, SYS, %ld, TC, %ld, TS, %ld, TCS, %ld, TSS, %ld, S, %d,\n",
                 long(sys - n.prevAudioSys), long(tc), long(ts), long(tc / 208), long(ts / 208), a.no_samples);
        WriteStatsRow(ch, row, false);
    }
    n.prevAudioSys = sys;
    n.prevAudioTc = a.timecode;
    n.prevAudioTs = a.timestamp;
}

void EngineNDIToSDI::LogDrift(int ch)
{
    NsChannel& n = mNs[ch];
    EngineChannel& c = mChannel[ch];
    if (n.prevVideoSys == 0 || !StatsRowWanted(ch))
        return;
    // One day in 100 ns units. The remainder leaves the time of day, which keeps the last two
    // columns short and easy to compare.
    const int64_t day = 864000000000LL;
    char row[256];
    snprintf(row, sizeof row,
             "Drift,,,,,,,,,,,,,,,,,,, VD, %ld, AD, %ld, TS, %ld, CPUA, %8.3lf, CPUT, %8.3lf, LATS, %ld, LVTS, %ld\n",
             long(c.videoDrift), long(c.audioDrift), long(std::llabs(n.lastAudioTs - n.lastVideoTs)), double(c.cpuProcess),
             double(c.cpuTotal), long(n.lastAudioTs % day), long(n.lastVideoTs % day));
    WriteStatsRow(ch, row, true);
}

// ------------------------------------------------------- audio ring access

int EngineNDIToSDI::RecAudioSRC(int ch, const NDIlib_audio_frame_v2_t& a)
{
    if (ch < 0 || ch >= kChannels || !mNs[ch].ring || !mNs[ch].resampler)
        return -1;
    ZUKTimeLog clock("RECA", 46);
    EngineChannel& c = mChannel[ch];
    NsChannel& n = mNs[ch];
    // Gain and mute are applied on the way into the ring, so a change is heard only after the
    // samples already in it have been played.
    const int written = n.resampler->processPlanar(a.p_data, a.channel_stride_in_bytes, a.no_samples, a.no_channels,
                                                   a.sample_rate, a.timestamp, EngineAudioRefGain(c.audioRefLevel),
                                                   c.audioMute, *n.ring);
    // Printed only when no converter could be created; other failures go back to the caller as a
    // negative count.
    if (written < 0 && n.resampler->lastError() != 0 && !n.resampler->hasConverter())
        printf("RecAudioSRC %s cannot create sample rate converter %d\n", c.name, n.resampler->lastError());
    clock.PrintDelta(c.name);
    return written;
}

// Writes a block straight into the ring without the resampler, so the block has to have the ring's
// sample rate already and is refused otherwise.
bool EngineNDIToSDI::CopyAudioFrameToRing(int ch, const NDIlib_audio_frame_interleaved_32s_t* block)
{
    if (ch < 0 || ch >= kChannels || !mNs[ch].ring || !block)
        return false;
    if (block->sample_rate != EngineAudioRing::kSampleRate) {
        printf("CopyAudioFrameToRing rate is not 48k %s (%d)\n", mChannel[ch].name, block->sample_rate);
        return false;
    }
    return mNs[ch].ring->write(block->p_data, block->no_samples, block->no_channels, block->sample_rate,
                               block->timecode);
}

bool EngineNDIToSDI::FindAVSyncReadSample(int ch, long videoTimestamp)
{
    if (ch < 0 || ch >= kChannels || !mNs[ch].ring)
        return false;
    return mNs[ch].ring->findAVSyncReadSample(videoTimestamp);
}

// Answers 0 for an invalid channel or before the buffers exist, which looks the same as an empty
// ring.
int EngineNDIToSDI::GetSamplesInAudioRing(int ch) const
{
    if (ch < 0 || ch >= kChannels || !mNs[ch].ring)
        return 0;
    return mNs[ch].ring->samplesInRing();
}

void EngineNDIToSDI::AllocNDIAudioBuffers(int ch)
{
    if (ch < 0 || ch >= kChannels)
        return;
    NsChannel& n = mNs[ch];
    // Made new at each Open, so no samples or resampler state are carried over from an earlier
    // session.
    n.ring.reset(new EngineAudioRing);
    n.resampler.reset(new EngineAudioResampler(mConverterType));
    n.syncAudio.assign(128000, 0);  // 512,000 bytes
}

// Leaves the pointers null. The audio functions above that test them then answer with a failure or
// 0.
void EngineNDIToSDI::DeAllocNDIAudioBuffers(int ch)
{
    if (ch < 0 || ch >= kChannels)
        return;
    NsChannel& n = mNs[ch];
    n.resampler.reset();
    n.ring.reset();
    std::vector<int32_t>().swap(n.syncAudio);
}

// ------------------------------------------------------------ diagnostics

void EngineNDIToSDI::ShowAllLevels(int ch)
{
    if (ch < 0 || ch >= kChannels || !EngineDiag::Active())
        return;
    EngineChannel& c = mChannel[ch];
    EngineDiag::Heading(c.name);
    EngineDiag::ShowBufferLevels("rdy-", c.ready);
    EngineDiag::ShowBufferLevels("rec-", c.received);
    // "dma-" labels the frames that have been transferred and wait for the preview, not those held
    // by the card.
    EngineDiag::ShowBufferLevels("dma-", c.sent);
}

void EngineNDIToSDI::ShowAllBuffers(int ch)
{
    if (ch < 0 || ch >= kChannels || !EngineDiag::Active())
        return;
    EngineChannel& c = mChannel[ch];
    EngineDiag::Heading(c.name);
    EngineDiag::DumpQueue("rdy-", c.ready);
    EngineDiag::DumpQueue("rec-", c.received);
    EngineDiag::DumpQueue("dma-", c.sent);
}

void EngineNDIToSDI::PrintVideoFrameData(int ch, const NDIlib_video_frame_v2_t& frame)
{
    if (ch >= 0 && ch < kChannels)
        EngineDiag::PrintVideoFrameData(mChannel[ch].name, frame);
}

void EngineNDIToSDI::PrintAudioFrameData(int ch, const NDIlib_audio_frame_v2_t& frame)
{
    if (ch >= 0 && ch < kChannels)
        EngineDiag::PrintAudioFrameData(mChannel[ch].name, frame);
}

void EngineNDIToSDI::PrintAudioFrame32sData(int ch, const NDIlib_audio_frame_interleaved_32s_t& frame)
{
    if (ch >= 0 && ch < kChannels)
        EngineDiag::PrintAudioFrame32sData(mChannel[ch].name, frame);
}

void EngineNDIToSDI::PrintSRCData(int ch)
{
    if (ch >= 0 && ch < kChannels && mNs[ch].resampler)
        EngineDiag::PrintSRCData(mChannel[ch].name, *mNs[ch].resampler);
}

// The running state is kept for each channel in `dropped`, which ResetFigures and a video reset
// start anew.
long EngineNDIToSDI::CheckForDroppedFrames(int ch, long frameNumber)
{
    if (ch < 0 || ch >= kChannels)
        return 0;
    return long(EngineDiag::CheckForDroppedFrames(mChannel[ch].name, mNs[ch].dropped, frameNumber));
}

// The tone's phase is kept in the channel record between calls, so each channel has its own.
void EngineNDIToSDI::AddTone(int ch, NDIlib_audio_frame_interleaved_32s_t* block)
{
    if (ch < 0 || ch >= kChannels || !block)
        return;
    EngineDiag::AddTone(block->p_data, block->no_samples, block->no_channels, block->sample_rate,
                        mNs[ch].tonePhase);
}

// Uses the converter type read in Open and touches no channel.
EngineDiag::RateTest EngineNDIToSDI::TestRateConverter()
{
    return EngineDiag::TestRateConverter(44100, 240, 2000, QDir::currentPath(), mConverterType);
}
