/*
 * Runs one channel of a video card for capture or playout and moves frames between the card's
 * VireRoroveruz ring and stream records. Construction opens the card; once mode, direction and,
 * for playout, the formats are set, initForStreaming does the routing and starts the ring. The
 * prepare methods then size and lock the host buffers, waitForVerticalInterrupt paces the caller,
 * and transferFrame moves one frame. Buffer sizes, routing and timecodes depend on mVideoFormat
 * and mFrameBufferFormat, so these must be set first. Separate mutexes guard the status, the held
 * formats, the locked buffers and the wait signal.
 */
#include "enginedevicekdr7.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "enginedatavideoimage.h"
#include "fourcc.h"
#include "kdr7devicefeatures.h"
#include "kdr7devicescanner.h"
#include "kdr7formatdescriptor.h"
#include "kdr7rp188.h"
#include "kdr7sdkutils.h"
#include "kdr7signalrouter.h"
#include "kdr7testpatterngen.h"
#include "kdr7utils.h"
#include "streamsbuffer.h"
#include "streamsdataancillary.h"
#include "streamsdatablip.h"
#include "streamsdatacontrol.h"
#include "streamsdatadevice.h"
#include "streamsdataframe.h"
#include "system/zuktime.h"
#include "system/zuktimecode.h"
#include "system/zuktimelog.h"
#include "videoformatkdr7.h"

namespace {

// Takes format numbers 1 to 30, 32 to 37 and 110 to 121, so 0, 31 and 38 are refused.
// inputVideoFormat uses it to turn what the single-raster modes cannot carry into an unknown
// format.
bool isHdSd2K(uint32_t f) { return (f >= 1 && f <= 30) || (f >= 32 && f <= 37) || (f >= 110 && f <= 121); }

// The number of a channel's global control register (standard, geometry and
// rate of its format), which the card class keeps to itself.
struct CardRegisters : CKDR7Card {
    using CKDR7Card::GlobalControlRegister;
};

}  // namespace

DeviceKdr7::DeviceKdr7() { init(); }

// A constructor cannot return the result of newDevice, so a missing card shows up only when Open
// is called.
DeviceKdr7::DeviceKdr7(long deviceIndex, KDR7Channel channel) : mChannel(channel)
{
    init();
    newDevice(deviceIndex);
}

// The factory has to be stored before newDevice runs, since it replaces the direct creation of a
// CKDR7Card. The card it returns belongs to this object, which deletes it.
DeviceKdr7::DeviceKdr7(long deviceIndex, KDR7Channel channel, CardFactory factory)
    : mFactory(std::move(factory)), mChannel(channel)
{
    init();
    newDevice(deviceIndex);
}

// Order matters: Close stops the ring and drops the event subscriptions while the card still
// exists, deleteDevice then unlocks the buffers and deletes the card, and the ancillary buffers go
// last, when no transfer can use them.
DeviceKdr7::~DeviceKdr7()
{
    Close();
    deleteDevice();
    StreamsBuffer::FreeAligned(mAncField1);
    StreamsBuffer::FreeAligned(mAncField2);
}

// Sets starting values without touching the card. With mode at kNone, initForStreaming answers 3
// until a caller has chosen a mode.
void DeviceKdr7::init()
{
    SetId("DeviceKdr7");
    mode = Engine::kNone;
    mAudioSystem = KDR7_AUDIOSYSTEM_INVALID;
    mFrameBufferFormat = KDR7_FBF_INVALID;
    mVideoFormat = KDR7_FORMAT_UNKNOWN;
    audioChannelCount = 16;
    defaultPixel = ZUK_PixelFormat(2);
    timecodeSource = 1;
    captionsEnabled = false;
    input4KTransport = output4KTransport = 0;
    mOpen = false;
    // setupVireRoroveruz spaces the channels 7 card frames apart, so a larger count here would
    // reach into the frames of the next channel.
    outputFrameCount = inputFrameCount = 7;
    mTransferCount = 0;
    mTransferTimeTotal = 0;
    mCaptionDecoder.Reset();
    mCaptionTranslator.Reset();
    // The null test keeps a repeated init from losing buffers it already has. Each must hold at
    // least kAncBytes, the amount transferFrame clears and hands to the card.
    if (mAncField1 == nullptr)
        mAncField1 = StreamsBuffer::AllocateAligned(4096, 4096);
    if (mAncField2 == nullptr)
        mAncField2 = StreamsBuffer::AllocateAligned(4096, 4096);
}

bool DeviceKdr7::newDevice(long deviceIndex)
{
    if (deviceIndex < 0)
        return false;
    CKDR7DeviceScanner scanner(true);
    // Has to precede the narrowing to uint16_t below. With two devices present, indexes 0 and 1
    // pass and 2 returns false.
    if (size_t(deviceIndex) >= scanner.GetNumDevices())
        return false;
    CKDR7Card* card =
        mFactory ? mFactory(uint16_t(deviceIndex)) : new CKDR7Card(uint16_t(deviceIndex), std::string());
    if (card == nullptr)
        return false;
    if (!card->IsOpen()) {
        // Not kept: Open then answers 6 (no card) instead of 0, as every later
        // call on a card that did not open would fail with its result ignored.
        delete card;
        return false;
    }
    mCard = card;
    mDeviceID = mCard->GetDeviceID();
    // In this mode channels can run different formats, and checkVideoFormat then watches the
    // channel's own control register instead of register 0.
    if (KDR7DeviceCanDoMultiFormat(mDeviceID))
        mCard->SetMultiFormatMode(true);
    clearRouting(mChannel);
    return true;
}

// Unlocking goes through the card, so the buffers are released before it is deleted.
void DeviceKdr7::deleteDevice()
{
    unlockAllBuffers();
    delete mCard;
    mCard = nullptr;
    {
        std::lock_guard<std::mutex> hold(mSignalMutex);
        // Moving the generation satisfies the condition that threads in waitForVerticalInterrupt
        // are waiting for, so they wake now instead of running into their timeout.
        ++mGeneration;
    }
    mSignal.notify_all();
}

// ---------------------------------------------------------------- Streams

int DeviceKdr7::Open()
{
    // The card was opened by newDevice, so opening here only marks the state. A second call
    // returns 0 without looking at the card.
    if (mOpen)
        return 0;
    if (mCard == nullptr)
        return 6;
    mOpen = true;
    return 0;
}

// Keeps the card object, so Open can succeed again afterwards. It also copes with a missing card,
// as the destructor calls it in either case.
int DeviceKdr7::Close()
{
    stopMedia();
    if (mCard) {
        mCard->UnsubscribeInputVerticalEvent(mChannel);
        mCard->UnsubscribeOutputVerticalEvent(mChannel);
    }
    mOpen = false;
    return 0;
}

int DeviceKdr7::Read(StreamsData&) { return STREAMS_STATUS_UNHANDLED; }

// Turns a control record into a ring action: 0 means done, 7 that the card refused, and
// STREAMS_STATUS_UNHANDLED another record, an unknown command or no card. Pause, resume, stop and
// start first wait for a vertical so that the change comes right after a frame boundary, while
// flush acts at once.
int DeviceKdr7::Write(StreamsData& data)
{
    if (!data.IsSameId(std::string(kStreamsDataControlId)))
        return STREAMS_STATUS_UNHANDLED;
    if (mCard == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    switch (data.QueryInt64(EngineCommand::kKeyCommand)) {
    case EngineCommand::kPause:
        waitForVerticalInterrupt();
        return pauseMedia(true) ? 0 : 7;
    case EngineCommand::kResume:
        waitForVerticalInterrupt();
        return pauseMedia(false) ? 0 : 7;
    case EngineCommand::kStop:
        waitForVerticalInterrupt();
        stopMedia();
        return flushMedia() ? 0 : 7;
    case EngineCommand::kStart:
        waitForVerticalInterrupt();
        return startMedia() ? 0 : 7;
    case EngineCommand::kFlush:
        return flushMedia() ? 0 : 7;
    default:
        return STREAMS_STATUS_UNHANDLED;
    }
}

void DeviceKdr7::stopStreaming()
{
    StreamsDataControl stop(EngineCommand::kKeyCommand, EngineCommand::kStop);
    Write(stop);
}

void DeviceKdr7::flushStreaming()
{
    // Pausing comes first so that the ring stands still while it is flushed. The closing stop
    // flushes once more as part of its own handling in Write.
    for (long command : {EngineCommand::kPause, EngineCommand::kFlush, EngineCommand::kStop}) {
        StreamsDataControl control(EngineCommand::kKeyCommand, command);
        Write(control);
    }
}

int DeviceKdr7::Query(StreamsData& data)
{
    if (data.IsSameId(std::string(kStreamsDataDeviceId))) {
        if (mCard == nullptr)
            return STREAMS_STATUS_UNHANDLED;
        data.SetType(StreamsDataDevice::kTypeVideoFormat, long(ZUKVideoFormatKdr7(mVideoFormat).Query()));
        data.SetType(StreamsDataDevice::kTypePixelFormat, long(ZUKPixelFormatKdr7(mFrameBufferFormat).Query()));
        VIREROROVERUZ_STATUS s;
        if (mCard->VireRoroveruzGetStatus(mChannel, s)) {
            data.SetType(EngineDeviceKey::kFramesProcessed, long(s.mFramesProcessed));
            data.SetType(EngineDeviceKey::kFramesDropped, long(s.mFramesDropped));
            data.SetType(EngineDeviceKey::kBufferLevel, long(s.mBufferLevel));
            // The end frame is included, hence the added one: a ring from frame 7 to frame 13 has
            // 13 - 7 + 1 = 7 frames.
            data.SetType(EngineDeviceKey::kFrameCount, long(s.mEndFrame - s.mStartFrame + 1));
        } else {
            // Without a status the counters are set to zero, so a reused record does not keep
            // numbers from an earlier query.
            for (int key : {EngineDeviceKey::kFramesProcessed, EngineDeviceKey::kFramesDropped,
                            EngineDeviceKey::kBufferLevel, EngineDeviceKey::kFrameCount})
                data.SetType(key, 0L);
        }
        return 0;
    }
    if (data.IsSameId(std::string("StreamsDataStamp"))) {
        if (mCard == nullptr)
            return STREAMS_STATUS_UNHANDLED;
        // The monitor and control threads query while the transfer thread
        // runs: each works on its own copies.
        VIREROROVERUZ_STATUS status;
        mCard->VireRoroveruzGetStatus(mChannel, status);
        // Stays idle for every state not tested below, including a ring that is initialised but
        // not yet started.
        EngineRingState state = kRingIdle;
        if (status.mState == KDR7_VIREROROVERUZSTATE_PAUSED)
            state = kRingPaused;
        else if (status.mState == KDR7_VIREROROVERUZSTATE_STOPPING)
            state = kRingStopping;
        else if (status.mState == KDR7_VIREROROVERUZSTATE_RUNNING)
            state = kRingRunning;
        data.SetType(EngineStampKey::kState, long(state));
        FRAME_STAMP stamp;
        // Uses the active frame from the status just read, so the status query has to come first.
        mCard->VireRoroveruzGetFrameStamp(mChannel, uint32_t(status.mActiveFrame), stamp);
        data.SetType(EngineStampKey::kCookie, long(stamp.acCurrentUserCookie));
        remember(status, &stamp);
        return 0;
    }
    return STREAMS_STATUS_UNHANDLED;
}

// A null stamp means that the caller read only the status; the stamp held from an earlier query
// then stays.
void DeviceKdr7::remember(const VIREROROVERUZ_STATUS& status, const FRAME_STAMP* stamp)
{
    std::lock_guard<std::mutex> hold(mStatusMutex);
    mStatus = status;
    if (stamp)
        mFrameStamp = *stamp;
}

// Hands out a copy made under the lock, so a caller cannot see a status that another thread is
// halfway through writing.
VIREROROVERUZ_STATUS DeviceKdr7::lastStatus()
{
    std::lock_guard<std::mutex> hold(mStatusMutex);
    return mStatus;
}

// ------------------------------------------------ direction, formats, reference

void DeviceKdr7::setDirection(StreamsDataDeviceMediaDirection direction)
{
    // kDirectionNone leaves the card's mode alone, and anything other than playout selects
    // capture.
    if (mCard && direction != kDirectionNone)
        mCard->SetMode(mChannel, direction == kDirectionPlayout ? KDR7_MODE_DISPLAY : KDR7_MODE_CAPTURE, false);
}

StreamsDataDeviceMediaDirection DeviceKdr7::direction()
{
    if (mCard == nullptr)
        return kDirectionNone;
    // Starts as display, so a read that leaves it untouched is reported as playout. The direction
    // is asked of the card each time instead of being remembered here.
    KDR7Mode m = KDR7_MODE_DISPLAY;
    mCard->GetMode(mChannel, m);
    return m == KDR7_MODE_CAPTURE ? kDirectionCapture : kDirectionPlayout;
}

void DeviceKdr7::setVideoFormat(ZUK_VideoFormat format)
{
    mVideoFormat = ZUKVideoFormatKdr7::QueryKdr7(format);
    {
        std::lock_guard<std::mutex> hold(mFormatMutex);
        // Drops the held format, so the next checkVideoFormat or heldVideoFormat reads the card
        // again instead of returning the format from before this change.
        mFormatKnown = false;
    }
    if (mCard == nullptr)
        return;
    mCard->SetVideoFormat(mVideoFormat, false, false, mChannel);
    // In key mode the next channel carries the key and has to run the same raster as the fill.
    if (mode == Engine::kVideoKey)
        mCard->SetVideoFormat(mVideoFormat, false, false, KDR7Channel(mChannel + 1));
    // An interlaced or PsF picture spans two fields, so register writes wait for the whole frame.
    // For plain progressive formats each vertical already starts a new picture, and field sync is
    // enough.
    const bool frameSync = !IsProgressivePicture(mVideoFormat) || IsPSF(mVideoFormat);
    mCard->SetRegisterWriteMode(frameSync ? KDR7_REGWRITE_SYNCTOFRAME : KDR7_REGWRITE_SYNCTOFIELD, KDR7_CHANNEL1);
}

ZUK_VideoFormat DeviceKdr7::videoFormat()
{
    if (mCard == nullptr)
        return ZUK_VideoFormat_Unknown;
    KDR7VideoFormat f = KDR7_FORMAT_UNKNOWN;
    mCard->GetVideoFormat(f, mChannel);
    return ZUKVideoFormatKdr7(f).Query();
}

// Spares the full format read on most verticals. While the last one is younger than
// kFormatRereadMs and the register word is unchanged, a single register read is enough and the
// held format is returned; otherwise everything is read again.
ZUK_VideoFormat DeviceKdr7::checkVideoFormat()
{
    if (mCard == nullptr)
        return ZUK_VideoFormat_Unknown;
    std::lock_guard<std::mutex> hold(mFormatMutex);
    const uint64_t now = ZUKTime::GetSystemMilliseconds();
    uint32_t word = 0;
    if (mFormatKnown && now - mFormatReadMs < kFormatRereadMs && mCard->ReadRegister(mFormatRegister, word) &&
        word == mFormatWord)
        return mHeldFormat;
    // The whole format, and the word that stands for it from now on.
    mFormatRegister = 0;
    if (mCard->IsMultiFormatActive() && mChannel >= KDR7_CHANNEL1 && mChannel <= KDR7_CHANNEL8)
        mFormatRegister = CardRegisters::GlobalControlRegister(mChannel);
    // The word is read before the format. Should the format change between the two reads, the next
    // call finds a different word and reads again, whereas the reverse order could pair the old
    // format with the new word.
    if (!mCard->ReadRegister(mFormatRegister, mFormatWord))
        mFormatWord = 0;
    // mFormatMutex is held and not recursive, so this must be videoFormat, which takes no lock,
    // and not heldVideoFormat.
    const ZUK_VideoFormat format = videoFormat();
    mHeldFormat = format;
    mFormatKnown = true;
    mFormatReadMs = now;
    return format;
}

// Returns the held format whatever its age, without a card access. Only when none is known does it
// go to checkVideoFormat, and the inner scope has released mFormatMutex by then, since that method
// locks it again.
ZUK_VideoFormat DeviceKdr7::heldVideoFormat()
{
    {
        std::lock_guard<std::mutex> hold(mFormatMutex);
        if (mFormatKnown)
            return mHeldFormat;
    }
    return checkVideoFormat();
}

ZUK_VideoFormat DeviceKdr7::heldReferenceFormat()
{
    if (mCard == nullptr)
        return ZUK_VideoFormat_Unknown;
    std::lock_guard<std::mutex> hold(mFormatMutex);
    const uint64_t now = ZUKTime::GetSystemMilliseconds();
    // Limits the reference read to one per kFormatRereadMs, however many callers ask. An age
    // exactly at the limit already causes a new read.
    if (!mReferenceKnown || now - mReferenceReadMs >= kFormatRereadMs) {
        mReference = referenceFormat();
        mReferenceKnown = true;
        mReferenceReadMs = now;
    }
    return mReference;
}

ZUK_VideoFormat DeviceKdr7::referenceFormat()
{
    if (mCard == nullptr)
        return ZUK_VideoFormat_Unknown;
    return ZUKVideoFormatKdr7(mCard->GetReferenceVideoFormat()).Query();
}

void DeviceKdr7::setPixelFormat(ZUK_PixelFormat format)
{
    // Stored before the card is checked, because routing, pattern drawing and the buffer sizes all
    // read this member.
    mFrameBufferFormat = ZUKPixelFormatKdr7::QueryKdr7(format);
    if (mCard == nullptr)
        return;
    mCard->SetFrameBufferFormat(mChannel, mFrameBufferFormat, true, KDR7VPIDTransferCharacteristics(0),
                                KDR7VPIDColorimetry(0), KDR7VPIDLuminance(0));
    if (mode == Engine::kVideoKey)
        mCard->SetFrameBufferFormat(KDR7Channel(mChannel + 1), mFrameBufferFormat, true,
                                    KDR7VPIDTransferCharacteristics(0), KDR7VPIDColorimetry(0), KDR7VPIDLuminance(0));
}

ZUK_PixelFormat DeviceKdr7::pixelFormat()
{
    if (mCard == nullptr)
        return ZUK_PixelFormat(0);
    return ZUKPixelFormatKdr7(mFrameBufferFormat).Query();
}

// Supplies the format a capture starts with in setupInputVideo. Only the four-channel and 4K modes
// follow the configurable defaultPixel; key mode has a fixed one.
ZUK_PixelFormat DeviceKdr7::defaultPixelFormat()
{
    if (mCard == nullptr)
        return ZUK_PixelFormat(0);
    if (mode == Engine::kVideoKey)
        return ZUK_PixelFormat(3);
    if (mode == Engine::kFourChannels || mode == Engine::k4K)
        return defaultPixel;
    return ZUK_PixelFormat(0);
}

bool DeviceKdr7::canDoPixelFormat(ZUK_PixelFormat format)
{
    return mCard && KDR7DeviceCanDoFrameBufferFormat(mDeviceID, ZUKPixelFormatKdr7::QueryKdr7(format));
}

bool DeviceKdr7::canDoVideoFormat(ZUK_VideoFormat format)
{
    return mCard && KDR7DeviceCanDoVideoFormat(mDeviceID, ZUKVideoFormatKdr7::QueryKdr7(format));
}

bool DeviceKdr7::setGenlockSource(SDIGenlockSource source)
{
    if (mCard == nullptr)
        return false;
    // Source 1 selects the external reference; any other value makes the card run free.
    return mCard->SetReference(source == 1 ? KDR7_REFERENCE_EXTERNAL : KDR7_REFERENCE_FREERUN, false);
}

void DeviceKdr7::setReferenceSource(KDR7ReferenceSource source)
{
    if (mCard == nullptr)
        return;
    // Initialised with the wanted source, so if the read leaves it untouched no write follows. The
    // register is written only on a real difference.
    KDR7ReferenceSource now = source;
    mCard->GetReference(now);
    if (now != source)
        mCard->SetReference(source, false);
}

uint32_t DeviceKdr7::getOutputInterruptCount()
{
    uint32_t count = 0;
    if (mCard)
        mCard->GetOutputVerticalInterruptCount(count, mChannel);
    return count;
}

// Pins host memory for DMA and notes address and size, both of which are needed to unlock it
// later. The entry is added only after the card agreed, so the list holds nothing that was never
// locked.
bool DeviceKdr7::lockBuffer(void* address, uint32_t bytes)
{
    if (mCard == nullptr || address == nullptr || bytes == 0)
        return false;
    if (!mCard->DMABufferLock(KDR7Buffer(address, bytes), false, false))
        return false;
    std::lock_guard<std::mutex> hold(mLockedMutex);
    mLocked.emplace_back(address, bytes);
    return true;
}

// Addresses that were never locked are ignored, so callers may pass whatever buffer a record held
// before. At most one entry is removed per call.
void DeviceKdr7::unlockBuffer(void* address)
{
    std::lock_guard<std::mutex> hold(mLockedMutex);
    for (size_t i = 0; i < mLocked.size(); ++i) {
        if (mLocked[i].first != address)
            continue;
        if (mCard)
            mCard->DMABufferUnlock(KDR7Buffer(mLocked[i].first, mLocked[i].second));
        mLocked.erase(mLocked.begin() + long(i));
        // Leaving right after the erase matters, because the later entries have moved down and
        // index i now names a different one.
        return;
    }
}

int DeviceKdr7::unlockAllBuffers()
{
    // Only the buffers this channel locked: other channels of the same
    // process keep theirs while they run.
    std::lock_guard<std::mutex> hold(mLockedMutex);
    if (mCard)
        for (const auto& b : mLocked)
            mCard->DMABufferUnlock(KDR7Buffer(b.first, b.second));
    mLocked.clear();
    return 0;
}

bool DeviceKdr7::setPattern(NDITestPattern number, bool first)
{
    if (mCard == nullptr)
        return false;
    KDR7VANCMode vanc = KDR7VANCMode(3);
    if (!mCard->GetVANCMode(vanc, mChannel))
        vanc = KDR7VANCMode(3);
    KDR7FormatDescriptor desc(mVideoFormat, mFrameBufferFormat, vanc);
    // transferFrame shows mPatternA when a pattern is asked for and mPatternB when black is, so
    // the flag chooses which of the two is redrawn.
    DevicePattern& p = first ? mPatternA : mPatternB;
    // Numbers outside 1 to 13 draw selection 0, so 14 does the same as 0, though p.pattern still
    // records the number asked for.
    const int select = (number >= 1 && number <= 13) ? number : 0;
    KDR7TestPatternGen gen;
    const bool drawn = gen.DrawTestPattern(KDR7TestPatternSelect(select), desc.GetRasterWidth(), desc.GetRasterHeight(),
                                           mFrameBufferFormat, p.data);
    p.frameBufferFormat = uint32_t(mFrameBufferFormat);
    p.pattern = number;
    p.width = desc.GetRasterWidth();
    p.height = desc.GetRasterHeight();
    // The pitch counts four-byte words, so a pitch of 1920 gives 7680 bytes per row.
    p.rowBytes = desc.GetLinePitch() * 4;
    return drawn;
}

void DeviceKdr7::printPattern(const DevicePattern* p)
{
    if (p == nullptr)
        return;
    printf("Test Pattern:\n");
    printf("  %-13s%d\n", "Pattern", int(p->pattern));
    printf("  %-13s%u\n", "Pixelformat", unsigned(p->frameBufferFormat));
    printf("  %-13s%u\n", "Height", unsigned(p->height));
    printf("  %-13s%u\n", "Width", unsigned(p->width));
    printf("  %-13s%u\n", "Rowbytes", unsigned(p->rowBytes));
    fflush(stdout);
}

void DeviceKdr7::printEpocToTimecode(long t, const ZUKTimeBase& timeBase)
{
    const int64_t duration = timeBase.GetFrameDuration();
    const int64_t scale = timeBase.GetFrameTimeScale();
    // A time base without a positive duration and scale gives rate 0 instead of a division by
    // zero. A scale of 25000 with a duration of 1000 gives 25.
    const unsigned long rate = duration > 0 && scale > 0 ? static_cast<unsigned long>(scale / duration) : 0;
    const EngineEpocTimecode tc = EngineSplitEpoc(t, rate);
    printf("tc=%d:%d:%d:%d:%d\n", int(tc.days), int(tc.hours), int(tc.minutes), int(tc.seconds), int(tc.frames));
    fflush(stdout);
}

int64_t DeviceKdr7::timeNowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Counts from local midnight, unlike the UTC day used in getInputTimeCode. The current second is
// split into local fields, the time of day is zeroed, and mktime turns the result back into epoch
// seconds. On an ordinary day half a second past 01:00 gives 3600500000.
int64_t DeviceKdr7::timeSinceMidnightUs()
{
    const int64_t now = timeNowUs();
    time_t seconds = time_t(now / 1000000);
    struct tm local;
    localtime_r(&seconds, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    const time_t midnight = mktime(&local);
    return now - int64_t(midnight) * 1000000;
}

// --------------------------------------------------------- set-up, routing

void DeviceKdr7::clearRouting(KDR7Channel ch)
{
    if (mCard == nullptr)
        return;
    // The route methods connect only the inputs they need, so a connection from an earlier set-up
    // would stay live unless each listed input is first tied to black. The inputs all belong to
    // the given channel, which leaves the routes of other channels in place.
    const KDR7InputCrosspointID inputs[] = {
        GetFrameBufferInputXptFromChannel(ch, false), GetFrameBufferInputXptFromChannel(ch, true),
        GetCSCInputXptFromChannel(ch, false),         GetCSCInputXptFromChannel(ch, true),
        GetLUTInputXptFromChannel(ch),                GetDLInInputXptFromChannel(ch, false),
        GetDLInInputXptFromChannel(ch, true),         GetDLOutInputXptFromChannel(ch),
        GetTSIMuxInputXptFromChannel(ch, false),      GetTSIMuxInputXptFromChannel(ch, true),
        GetMixerFGInputXpt(ch, false),                GetMixerFGInputXpt(ch, true),
        GetMixerBGInputXpt(ch, false),                GetMixerBGInputXpt(ch, true),
        GetSDIOutputInputXpt(ch, false),              GetSDIOutputInputXpt(ch, true)};
    for (KDR7InputCrosspointID input : inputs)
        mCard->Connect(input, KDR7_XptBlack, false);
}

void DeviceKdr7::setupBToAConverter(KDR7VideoFormat format)
{
    // Only formats 18, 19 and 20 switch the conversion on. Others switch it off explicitly, so a
    // setting left by an earlier signal does not persist.
    const bool on = format == 18 || format == 19 || format == 20;
    // One SDI input for a single channel, two for fill and key, four for 4K, and none in other
    // modes. The card is used unchecked below, so callers must have tested it.
    int count = mode == Engine::kFourChannels ? 1 : mode == Engine::kVideoKey ? 2 : mode == Engine::k4K ? 4 : 0;
    for (int i = 0; i < count; ++i)
        mCard->SetSDIInLevelBtoLevelAConversion(uint16_t(mChannel + i), on);
}

// Detects the signal on the channel's SDI input and filters it by mode, so a format the mode
// cannot use comes back as unknown. The transport stays 0 except in 4K mode, where validUHDInput
// may fill it in.
ZUK_VideoFormat DeviceKdr7::inputVideoFormat(SDI4KTransport& transport)
{
    transport = 0;
    if (mCard == nullptr)
        return ZUK_VideoFormat_Unknown;
    KDR7VideoFormat f = mCard->GetInputVideoFormat(KDR7ChannelToInputSource(mChannel, KDR7_INPUTSOURCES_SDI), false);
    // Works on the format as detected, before the mode filter below can replace it.
    setupBToAConverter(f);
    if (mode == Engine::kFourChannels) {
        if (!isHdSd2K(uint32_t(f)))
            f = KDR7_FORMAT_UNKNOWN;
    } else if (mode == Engine::kVideoKey) {
        f = isHdSd2K(uint32_t(f)) ? validVideoKeyInput(f) : KDR7_FORMAT_UNKNOWN;
    } else if (mode == Engine::k4K) {
        f = validUHDInput(f, transport);
    }
    return ZUKVideoFormatKdr7(f).Query();
}

// The single-raster video set-ups; with `key` the next channel carries the
// key: it is enabled and switched like the fill, and the fill's converter is
// set up for it.
int DeviceKdr7::setupInputVideo(bool key)
{
    const KDR7Channel keyChannel = KDR7Channel(mChannel + 1);
    mCard->EnableChannel(mChannel);
    if (key)
        mCard->EnableChannel(keyChannel);
    mCard->EnableInputInterrupt(mChannel);
    mCard->SubscribeInputVerticalEvent(mChannel);
    // waitForVerticalInterrupt waits on output verticals for capture as well, so this subscription
    // is needed next to the input one.
    mCard->SubscribeOutputVerticalEvent(mChannel);
    // A bidirectional connector must be switched to receive before a signal on it can be detected.
    // The wait of 15 verticals gives the input time to settle before its format is read.
    if (KDR7DeviceHasBiDirectionalSDI(mDeviceID)) {
        mCard->SetSDITransmitEnable(mChannel, false);
        if (key)
            mCard->SetSDITransmitEnable(keyChannel, false);
        mCard->WaitForInputVerticalInterrupt(mChannel, 15);
    }
    SDI4KTransport transport = 0;
    const ZUK_VideoFormat format = inputVideoFormat(transport);
    // Answers 11 when no usable signal is present, before any format has been written to the card.
    if (ZUKVideoFormatKdr7::QueryKdr7(format) == KDR7_FORMAT_UNKNOWN)
        return 11;
    // Stores the detected format in mVideoFormat, from which routing and prepareInputFrame work
    // afterwards.
    setVideoFormat(format);
    setPixelFormat(defaultPixelFormat());
    if (key)
        setupColorSpaceForKey();
    return 0;
}

// Sets no formats, unlike the capture set-up, which detects them. For playout the caller must have
// used setVideoFormat and setPixelFormat beforehand.
int DeviceKdr7::setupOutputVideo(bool key)
{
    const KDR7Channel keyChannel = KDR7Channel(mChannel + 1);
    mCard->EnableChannel(mChannel);
    if (key)
        mCard->EnableChannel(keyChannel);
    mCard->EnableOutputInterrupt(mChannel);
    mCard->SubscribeOutputVerticalEvent(mChannel);
    if (KDR7DeviceHasBiDirectionalSDI(mDeviceID)) {
        mCard->SetSDITransmitEnable(mChannel, true);
        if (key)
            mCard->SetSDITransmitEnable(keyChannel, true);
    }
    if (key)
        setupColorSpaceForKey();
    return 0;
}

int DeviceKdr7::setupInputAudio()
{
    mAudioSystem = KDR7_AUDIOSYSTEM_INVALID;
    const uint16_t systems = KDR7DeviceGetNumAudioSystems(mDeviceID);
    // The channel needs an audio system with its own number, and a card with a single system is
    // refused altogether. With four systems, channels 0 to 3 pass and channel 4 returns 3, leaving
    // mAudioSystem invalid.
    if (systems <= 1 || uint16_t(mChannel) >= systems)
        return 3;
    mAudioSystem = KDR7ChannelToAudioSystem(mChannel);
    audioChannelCount = 16;
    mCard->SetNumberAudioChannels(16, mAudioSystem);
    mCard->SetAudioRate(KDR7_AUDIO_48K, mAudioSystem);
    mCard->SetAudioBufferSize(KDR7_AUDIO_BUFFER_BIG, mAudioSystem);
    mCard->SetAudioSystemInputSource(mAudioSystem, KDR7_AUDIO_EMBEDDED, KDR7ChannelToEmbeddedAudioInput(mChannel));
    mCard->SetAudioLoopBack(KDR7_AUDIO_LOOPBACK_ON, mAudioSystem);
    return 0;
}

int DeviceKdr7::setupOutputAudio()
{
    mAudioSystem = KDR7_AUDIOSYSTEM_INVALID;
    const uint16_t systems = KDR7DeviceGetNumAudioSystems(mDeviceID);
    if (systems <= 1 || uint16_t(mChannel) >= systems)
        return 3;
    mAudioSystem = KDR7ChannelToAudioSystem(mChannel);
    mCard->SetAudioSystemInputSource(mAudioSystem, KDR7_AUDIO_EMBEDDED, KDR7ChannelToEmbeddedAudioInput(mChannel));
    audioChannelCount = 16;
    mCard->SetNumberAudioChannels(16, mAudioSystem);
    mCard->SetAudioRate(KDR7_AUDIO_48K, mAudioSystem);
    mCard->SetAudioBufferSize(KDR7_AUDIO_BUFFER_BIG, mAudioSystem);
    mCard->SetSDIOutputAudioSystem(mChannel, mAudioSystem);
    mCard->SetAudioLoopBack(KDR7_AUDIO_LOOPBACK_OFF, mAudioSystem);
    return 0;
}

void DeviceKdr7::routeInputSignalHD()
{
    const KDR7OutputCrosspointID sdi =
        GetInputSourceOutputXpt(KDR7ChannelToInputSource(mChannel, KDR7_INPUTSOURCES_SDI), false, false, 0);
    // An RGB frame buffer cannot take the SDI signal directly, so it runs through the colour space
    // converter: SDI to converter, converter to frame buffer. Other formats skip the converter.
    // Connect takes the receiving input first and the source second.
    if (IsRGBFormat(mFrameBufferFormat)) {
        mCard->Connect(GetFrameBufferInputXptFromChannel(mChannel, false),
                       GetCSCOutputXptFromChannel(mChannel, false, true), false);
        mCard->Connect(GetCSCInputXptFromChannel(mChannel, false), sdi, false);
    } else {
        mCard->Connect(GetFrameBufferInputXptFromChannel(mChannel, false), sdi, false);
    }
}

void DeviceKdr7::routeOutputSignalHD()
{
    // Mirrors the capture route: for RGB, frame buffer to converter to SDI output; otherwise the
    // frame buffer feeds the output directly.
    if (IsRGBFormat(mFrameBufferFormat)) {
        mCard->Connect(GetCSCInputXptFromChannel(mChannel, false),
                       GetFrameBufferOutputXptFromChannel(mChannel, true, false), false);
        mCard->Connect(GetSDIOutputInputXpt(mChannel, false), GetCSCOutputXptFromChannel(mChannel, false, false),
                       false);
    } else {
        mCard->Connect(GetSDIOutputInputXpt(mChannel, false),
                       GetFrameBufferOutputXptFromChannel(mChannel, false, false), false);
    }
    mCard->SetSDIOutputStandard(uint16_t(mChannel), GetKDR7StandardFromVideoFormat(mVideoFormat));
}

int DeviceKdr7::initForStreamingHD()
{
    return initForStreamingOneRaster(false);
}

// Common start-up of the HD and key modes. Channels count from 0 to 7, so with a key channel 7 is
// refused, having no neighbour. A nonzero status from any step ends the start-up before the ring
// is set up.
int DeviceKdr7::initForStreamingOneRaster(bool key)
{
    const StreamsDataDeviceMediaDirection dir = direction();
    if (dir == kDirectionNone)
        return 3;
    if (key && uint32_t(mChannel) >= 7)
        return 3;  // the key needs the next channel
    clearRouting(mChannel);
    if (key)
        clearRouting(KDR7Channel(mChannel + 1));
    int status = 0;
    if (dir == kDirectionCapture) {
        // Comes before audio and routing because it detects the signal and sets the video and
        // pixel formats, and the routing choice depends on whether the pixel format is RGB.
        if ((status = setupInputVideo(key)) != 0)
            return status;
        if ((status = setupInputAudio()) != 0)
            return status;
        if (key && keyReferenceSource != KDR7_REFERENCE_INVALID) {
            KDR7ReferenceSource now = keyReferenceSource;
            mCard->GetReference(now);
            if (now != keyReferenceSource)
                mCard->SetReference(keyReferenceSource, false);
        }
        if (key)
            routeInputSignalVK();
        else
            routeInputSignalHD();
        mCard->SetEnableVANCData(false, false, KDR7_CHANNEL1);
        if (timecodeSource != 0) {
            mCard->SetRP188Mode(mChannel, KDR7_RP188_INPUT);
            mCard->SetRP188SourceFilter(mChannel, 0xFF);
        }
        mCard->SetFrameBufferOrientation(mChannel, KDR7VideoFrameBufferOrientation(0));
        // Goes last because it starts the ring, and the input, audio and routes must be in place
        // by then.
        return setupVireRoroveruz(true);
    }
    setupOutputVideo(key);
    if ((status = setupOutputAudio()) != 0)
        return status;
    if (key)
        routeOutputSignalVK();
    else
        routeOutputSignalHD();
    mCard->SetEnableVANCData(false, false, KDR7_CHANNEL1);
    if (timecodeSource != 0) {
        mCard->SetRP188Mode(mChannel, KDR7_RP188_OUTPUT);
        mCard->SetRP188SourceFilter(mChannel, 0xFF);
    }
    return setupVireRoroveruz(false);
}

int DeviceKdr7::initForStreaming()
{
    if (mCard == nullptr)
        return 7;
    int status;
    // Modes other than these three end with status 3, and a missing card has already returned 7
    // above.
    if (mode == Engine::kVideoKey)
        status = initForStreamingVK();
    else if (mode == Engine::k4K)
        status = initForStreamingUHD();
    else if (mode == Engine::kFourChannels)
        status = initForStreamingHD();
    else
        status = 3;
    // Draws the picture that transferFrame uses for black. It follows the set-up because a capture
    // learns its video and pixel formats there, and the pattern is drawn for exactly those.
    setPattern(8, false);
    return status;
}

// ---------------------------------------------------------- VireRoroveruz

KDR7Crosspoint DeviceKdr7::getCrossPt(KDR7Channel channel, bool input)
{
    // Indexed by channel from 0, so channel 2 uses crosspoint 6 for playout and 8 for capture. A
    // channel above 7 falls back to the entry of channel 0.
    static const uint32_t playout[8] = {0, 1, 6, 7, 10, 11, 12, 13};
    static const uint32_t capture[8] = {2, 3, 8, 9, 14, 15, 16, 17};
    const uint32_t ch = uint32_t(channel);
    if (ch > 7)
        return KDR7Crosspoint(input ? 2 : 0);
    return KDR7Crosspoint(input ? capture[ch] : playout[ch]);
}

int DeviceKdr7::setupVireRoroveruz(bool input)
{
    // Bit 0x01 asks for timecode and is left out when timecodeSource is 0; bit 0x40 asks for
    // custom ancillary data on devices that can do it.
    uint32_t options = 0;
    if (timecodeSource != 0)
        options |= 0x01;
    if (KDR7DeviceCanDoCustomAnc(mDeviceID))
        options |= 0x40;
    // A ring still running from an earlier start has to end before it is set up again, and the
    // four verticals give the stop time to take effect.
    mCard->VireRoroveruzStop(mChannel, false);
    mCard->WaitForOutputVerticalInterrupt(mChannel, 4);
    // Every channel owns a block of 7 card frames. With 7 frames in use, channel 2 gets first = 14
    // and last = 14 + 7 - 1 = 20, and channel 3 begins at 21.
    const uint16_t first = uint16_t(7 * uint32_t(mChannel));
    const uint16_t last = uint16_t(first + (input ? inputFrameCount : outputFrameCount) - 1);
    const bool ok = input ? mCard->VireRoroveruzInitForInput(mChannel, 7, mAudioSystem, options, 1, first, last)
                          : mCard->VireRoroveruzInitForOutput(mChannel, 7, mAudioSystem, options, 1, first, last);
    mCard->VireRoroveruzStart(mChannel, 0);
    return ok ? 0 : 7;
}

bool DeviceKdr7::startMedia()
{
    VIREROROVERUZ_STATUS status;
    if (mCard == nullptr || !mCard->VireRoroveruzGetStatus(mChannel, status))
        return false;
    remember(status, nullptr);
    // Only a ring that is set up but not yet running can be started here. In any other state the
    // method returns false, which Write reports as 7.
    if (status.mState != KDR7_VIREROROVERUZSTATE_INITIALIZING)
        return false;
    return mCard->VireRoroveruzStart(mChannel, 0);
}

bool DeviceKdr7::pauseMedia(bool pause)
{
    if (mCard == nullptr)
        return false;
    return pause ? mCard->VireRoroveruzPause(mChannel, 0xFFFF) : mCard->VireRoroveruzResume(mChannel, false);
}

bool DeviceKdr7::stopMedia() { return mCard && mCard->VireRoroveruzStop(mChannel, false); }

// The status read here is also kept for lastStatus, so what that method returns describes the ring
// just before the flush.
bool DeviceKdr7::flushMedia()
{
    if (mCard == nullptr)
        return false;
    VIREROROVERUZ_STATUS status;
    mCard->VireRoroveruzGetStatus(mChannel, status);
    remember(status, nullptr);
    mCard->VireRoroveruzSetActiveFrame(mChannel, uint32_t(status.mActiveFrame));
    return mCard->VireRoroveruzFlush(mChannel, false);
}

// Lets one thread at a time wait on the card while others wait for that wait to finish. Returns 0
// after a card wait that succeeded, 7 after one that failed, and 3 when there is no card or
// another thread did the waiting.
int DeviceKdr7::waitForVerticalInterrupt()
{
    if (mCard == nullptr) {
        // About one frame at 30 per second, so a loop that calls this without a card does not
        // spin.
        ZUKTime::Sleep(33);
        return 3;
    }
    // The generation before trying: a wait of another thread that ends
    // between the try and the wait below has moved it already, so that
    // notification is never lost.
    uint64_t before;
    {
        std::lock_guard<std::mutex> hold(mSignalMutex);
        before = mGeneration;
    }
    std::unique_lock<std::recursive_mutex> waiter(mWaitLock, std::try_to_lock);
    if (!waiter.owns_lock()) {
        // Another thread waits on the card: wait for its wait to end, never
        // longer than one card wait can take (a card deleted meanwhile, or a
        // wait that fails at once, leaves no thread blocked).
        std::unique_lock<std::mutex> hold(mSignalMutex);
        // Comparing with the generation noted earlier ignores spurious wake-ups and returns at
        // once if the other wait has already ended.
        mSignal.wait_for(hold, std::chrono::milliseconds(kVerticalWaitMs), [&] { return mGeneration != before; });
        return 3;
    }
    // One register read per vertical keeps the format the frame paths use
    // current: a change of the channel's format shows at the next frame.
    const ZUK_VideoFormat f = checkVideoFormat();
    const KDR7VideoFormat k = ZUKVideoFormatKdr7::QueryKdr7(f);
    bool ok;
    // Interlaced and PsF formats give two verticals per frame, so waiting for field 0 wakes the
    // caller once per frame. An unknown format takes the plain wait for one vertical.
    if (k != KDR7_FORMAT_UNKNOWN && (!IsProgressivePicture(k) || IsPSF(k)))
        ok = mCard->WaitForOutputFieldID(KDR7_FIELD0, mChannel);
    else
        ok = mCard->WaitForOutputVerticalInterrupt(mChannel, 1);
    // Released before the generation moves, so a thread woken by the notification can call again
    // and become the next to wait on the card.
    waiter.unlock();
    {
        std::lock_guard<std::mutex> hold(mSignalMutex);
        ++mGeneration;
    }
    mSignal.notify_all();
    return ok ? 0 : 7;
}

ZUKTimeBase DeviceKdr7::videoTimeBase() { return ZUKVideoFormat::QueryTimebase(ZUKVideoFormatKdr7(mVideoFormat).Query()); }

// Lays out the image and audio records for capture from the current formats, which
// initForStreaming has to have set. Returns 0 once at least one record of either kind was found.
int DeviceKdr7::prepareInputFrame(StreamsData& frame)
{
    if (mCard == nullptr || frame.QueryDataCount() == 0)
        return STREAMS_STATUS_UNHANDLED;
    const ZUK_PixelFormat pixel = ZUKPixelFormatKdr7(mFrameBufferFormat).Query();
    const ZUK_VideoFormat video = ZUKVideoFormatKdr7(mVideoFormat).Query();
    const StreamsFourcc code(pixel);
    int width = int(GetDisplayWidth(mVideoFormat));
    // Widths count in the pixel format's own units (a scaled format holds
    // fewer pixels per line than the raster shows).
    int converted = width;
    if (ZUKPixelFormat::ConvertWidth(ZUKPixelFormat(pixel).QueryScaleType(), width, converted))
        width = converted;
    const int height = int(GetDisplayHeight(mVideoFormat));
    const ZUKTimeBase tb = ZUKVideoFormat::QueryTimebase(video);
    const ZUKAudioBase audioFormat(48000, 4, audioChannelCount, 0, 0, 1, 0);
    int handled = STREAMS_STATUS_UNHANDLED;
    for (unsigned i = 0; i < frame.QueryDataCount(); ++i) {
        StreamsData* r = frame.QueryData(i);
        if (r == nullptr)
            continue;
        if (r->IsSameId(std::string(kEngineDataVideoImageId))) {
            // A buffer this object locked before is unlocked first, so that a
            // channel started again does not leave it pinned twice.
            void* old = r->QueryPointer(EngineDataVideoImage::kAddress);
            if (old)
                unlockBuffer(old);
            r->ResetAllTypes();
            r->SetType(EngineDataVideoImage::kWidth, long(width));
            r->SetType(EngineDataVideoImage::kHeight, long(height));
            r->SetType(EngineDataVideoImage::kFourcc, long(code.Query()));
            r->SetType(EngineDataVideoImage::kBitsPerComponent, long(code.QueryBitsPerComponent()));
            // Uses the converted width, so the row size matches what the pixel format really
            // stores per line.
            r->SetType(EngineDataVideoImage::kRowBytes, long(code.QueryBufferSize(unsigned(width))));
            r->SetType(EngineDataVideoImage::kTimeBase, tb);
            // Setting the size is what gives the record its buffer, so the lock below has to
            // follow and query the address afresh.
            r->SetType(EngineDataVideoImage::kSize,
                       long(GetVideoWriteSize(mVideoFormat, mFrameBufferFormat, KDR7VANCMode(0))));
            r->SetType(EngineDataVideoImage::kScan, ZUKVideoFormat::QueryIsProgressive(video) ? 0L : 1L);
            lockBuffer(r->QueryPointer(EngineDataVideoImage::kAddress),
                       uint32_t(r->QueryInt64(EngineDataVideoImage::kSize)));
            handled = 0;
        } else if (r->IsSameId(std::string(kStreamsDataBlipId))) {
            r->ResetAllTypes();
            resetInputFrame(*r);
            handled = 0;
        }
    }
    return handled;
}

// Gives the audio record its full room again. transferFrame passes kTypeSize to the card as the
// space available and afterwards overwrites it with the bytes received, so without this call the
// next capture could be cut to the length of the last one.
int DeviceKdr7::resetInputFrame(StreamsData& frame)
{
    // Accepts either the audio record itself or a frame that holds one; in a frame, the search
    // ends at the first match.
    StreamsData* audio = frame.IsSameId(std::string(kStreamsDataBlipId)) ? &frame : nullptr;
    for (unsigned i = 0; audio == nullptr && i < frame.QueryDataCount(); ++i)
        if (StreamsData* r = frame.QueryData(i); r && r->IsSameId(std::string(kStreamsDataBlipId)))
            audio = r;
    if (mCard == nullptr || audio == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    const ZUKTimeBase tb = videoTimeBase();
    const ZUKAudioBase format(48000, 4, audioChannelCount, 0, 0, 1, 0);
    const uint32_t bytes = format.GetFrameRequiredBufferSize(uint32_t(audio->QueryInt64(StreamsDataBlip::kType4)),
                                                             uint32_t(tb.GetFrameTimeScale()),
                                                             uint32_t(tb.GetFrameDuration()));
    // Room for 2.52 frames of audio, in whole sample frames (the card moves
    // whole samples of every channel).
    const uint32_t sampleFrame = 4u * (audioChannelCount ? audioChannelCount : 1u);
    const uint32_t room = uint32_t(double(bytes) * 2.52);
    // Integer division rounds down to whole sample frames. With 16 channels a sample frame is 64
    // bytes; if one video frame needs 122880 bytes, the room is 309657, and 309657 / 64 * 64 gives
    // 309632.
    audio->SetType(StreamsDataBlip::kTypeSize, long(room / sampleFrame * sampleFrame));
    audio->SetType(StreamsDataBlip::kTypeTimeBase, tb);
    audio->SetType(StreamsDataBlip::kTypeFormat, format);
    return 0;
}

// Can be called for every frame played out: while the format and size stay the same it rewrites
// nothing and the buffer remains locked.
int DeviceKdr7::prepareOutputFrame(StreamsData& frame, ZUK_VideoFormat video, ZUK_PixelFormat pixel)
{
    if (mCard == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    int handled = STREAMS_STATUS_UNHANDLED;
    for (unsigned i = 0; i < frame.QueryDataCount(); ++i) {
        StreamsData* r = frame.QueryData(i);
        if (r == nullptr || !r->IsSameId(std::string(kEngineDataVideoImageId)))
            continue;
        handled = 0;
        // The record remembers the format it was laid out for, so its geometry is filled in only
        // when that differs.
        if (r->QueryInt64(EngineDataVideoImage::kVideoFormat) != long(video)) {
            const StreamsFourcc code(pixel);
            const int width = ZUKVideoFormat::QueryWidth(video);
            r->SetType(EngineDataVideoImage::kVideoFormat, long(video));
            r->SetType(EngineDataVideoImage::kWidth, long(width));
            r->SetType(EngineDataVideoImage::kHeight, long(ZUKVideoFormat::QueryHeight(video)));
            r->SetType(EngineDataVideoImage::kRowBytes, long(code.QueryBufferSize(unsigned(width))));
            r->SetType(EngineDataVideoImage::kTimeBase, ZUKVideoFormat::QueryTimebase(video));
            r->SetType(EngineDataVideoImage::kBitsPerComponent, long(code.QueryBitsPerComponent()));
            r->SetType(EngineDataVideoImage::kFourcc, long(code.QueryPrimary()));
            r->SetType(EngineDataVideoImage::kScan, ZUKVideoFormat::QueryIsProgressive(video) ? 0L : 1L);
        }
        const long need = long(GetVideoWriteSize(ZUKVideoFormatKdr7::QueryKdr7(video),
                                                 ZUKPixelFormatKdr7::QueryKdr7(pixel), KDR7VANCMode(0)));
        // A new size may move the pixels, so the old address is unlocked before the change and the
        // new one is queried and locked after it.
        if (need != r->QueryInt64(EngineDataVideoImage::kSize)) {
            if (void* old = r->QueryPointer(EngineDataVideoImage::kAddress))
                unlockBuffer(old);
            r->SetType(EngineDataVideoImage::kSize, need);
            lockBuffer(r->QueryPointer(EngineDataVideoImage::kAddress), uint32_t(need));
        }
    }
    return handled;
}

// Moves one frame between the ring and the records. Returns 0 on success, 7 if the card refused,
// 11 if there is no usable picture, and STREAMS_STATUS_UNHANDLED without a card or a
// StreamsDataFrame. mTransfer and the ancillary buffers are members, so two transfers on one
// object must not overlap.
int DeviceKdr7::transferFrame(StreamsData& frame, long frameCount, bool output, bool black, bool muteAudio,
                              bool showPattern)
{
    ZUKTimeLog clock("ACT", 45);
    if (mCard == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    auto* f = dynamic_cast<StreamsDataFrame*>(&frame);
    if (f == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    if (f->QueryDataCount() == 0)
        return 11;
    StreamsData* video = nullptr;
    StreamsData* audio = nullptr;
    StreamsData* caption = nullptr;
    // Sorts the records by class id, in whatever order they come; if a kind occurs twice, the last
    // one is used.
    for (unsigned i = 0; i < f->QueryDataCount(); ++i) {
        StreamsData* r = f->QueryData(i);
        if (r == nullptr)
            continue;
        if (r->IsSameId(std::string(kEngineDataVideoImageId)))
            video = r;
        else if (r->IsSameId(std::string(kStreamsDataBlipId)))
            audio = r;
        else if (r->IsSameId(std::string(kStreamsDataAncillaryId)))
            caption = r;
    }
    if (video == nullptr)
        return 11;
    const bool useAnc = caption && captionsEnabled;
    const bool interlaced = !ZUKVideoFormat::QueryIsProgressive(ZUKVideoFormatKdr7(mVideoFormat).Query());
    const ZUKTimeBase tb = video->QueryTimeBase(EngineDataVideoImage::kTimeBase);

    mTransfer.Clear();
    // getCrossPt wants to know whether this is an input, hence the negated flag.
    mTransfer.acCrosspoint = getCrossPt(mChannel, !output);
    mTransfer.acInUserCookie = uint64_t(f->QueryFrameId());
    void* pixels = video->QueryPointer(EngineDataVideoImage::kAddress);
    const uint32_t size = uint32_t(video->QueryInt64(EngineDataVideoImage::kSize));
    if (pixels == nullptr || size == 0)
        return 11;
    // When the captured picture is going to be covered by black or a pattern, a video size of 0
    // keeps the card from moving pixels that would be overwritten below. Audio is still
    // transferred.
    if (!output && (black || showPattern))
        mTransfer.SetVideoBuffer(static_cast<unsigned int*>(pixels), 0);
    else
        mTransfer.SetVideoBuffer(static_cast<unsigned int*>(pixels), size);
    if (audio)
        mTransfer.SetAudioBuffer(static_cast<unsigned int*>(audio->QueryPointer(StreamsDataBlip::kTypeAddress)),
                                 uint32_t(audio->QueryInt64(StreamsDataBlip::kTypeSize)));
    if (useAnc) {
        // Field 2's buffer is zeroed too: a playout would otherwise send the
        // packets an earlier frame left in it.
        memset(mAncField1, 0, kAncBytes);
        if (interlaced)
            memset(mAncField2, 0, kAncBytes);
        // Has to run between the clearing above and the transfer: earlier, its packets would be
        // zeroed; later, they would miss this frame.
        if (output)
            playoutCaptions(caption);
        mTransfer.SetAncBuffers(static_cast<unsigned int*>(mAncField1), kAncBytes,
                                interlaced ? static_cast<unsigned int*>(mAncField2) : nullptr,
                                interlaced ? kAncBytes : 0);
    } else {
        mTransfer.SetAncBuffers(nullptr, 0, nullptr, 0);
    }
    if (timecodeSource != 0) {
        // Nearest frame: a sender's 100 ns timecode of a frame at a 1001 rate
        // is usually truncated, a hair before the frame's start.
        const long frames = tb.Nanoseconds100ToFrames(video->QueryInt64(EngineDataVideoImage::kTimecode), true);
        // Rounding brings the 1001 rates to their nominal number: 29.97 becomes 30 and 59.94
        // becomes 60, so they reach the cases below.
        const long fps = lround(tb.GetFramesPerSecond());
        const bool drop = video->QueryBool(EngineDataVideoImage::kDropFrame);
        TimecodeFormat tf = TimecodeFormat(0);
        // The drop flag matters only at 30, 60 and 120, and 120 shares the formats of 60. An
        // unlisted rate keeps format 0.
        switch (fps) {
        case 24: tf = TimecodeFormat(1); break;
        case 25: tf = TimecodeFormat(2); break;
        case 30: tf = TimecodeFormat(drop ? 4 : 3); break;
        case 48: tf = TimecodeFormat(5); break;
        case 50: tf = TimecodeFormat(6); break;
        case 60:
        case 120: tf = TimecodeFormat(drop ? 8 : 7); break;
        default: break;
        }
        KDR7_RP188 reg;
        CRP188(uint32_t(frames), tf).GetRP188Reg(reg);
        mTransfer.SetOutputTimeCode(reg, KDR7TCIndex(0));
    }
    int status = 0;
    if (!mCard->VireRoroveruzTransfer(mChannel, mTransfer)) {
        printf("StreamsDevice2Kdr7::Transfer - ac transfer error\n");
        status = 7;
    }
    const int64_t delta = clock.GetDelta();
    if (++mTransferCount >= 2500) {
        clock.PrintValue(mTransferTimeTotal / 2500, (" " + std::to_string(int(mChannel))).c_str());
        mTransferCount = 0;
        mTransferTimeTotal = 0;
    } else {
        mTransferTimeTotal += delta;
    }
    // Playout is done here. What follows fills the records from what the card reported about a
    // captured frame.
    if (output)
        return status;

    long timecode = 0;
    bool dropFrame = false;
    // Reads the timecode and frame stamp out of mTransfer, so it is of use only after the
    // transfer.
    getInputTimeCode(timecode, frameCount, dropFrame, tb);
    video->SetType(EngineDataVideoImage::kTimecode, timecode);
    video->SetType(EngineDataVideoImage::kDropFrame, dropFrame ? 1L : 0L);
    video->SetType(EngineDataVideoImage::kVideoFormat, long(ZUKVideoFormatKdr7(mVideoFormat).Query()));
    video->SetType(EngineDataVideoImage::kFrameTime, long(mTransfer.acTransferStatus.acFrameStamp.acFrameTime));
    if (black || showPattern) {
        const DevicePattern* p = black ? &mPatternB : &mPatternA;
        if (!p->data.empty()) {
            // Never more than the pattern holds: a pattern drawn for another
            // format may be smaller than its row bytes times its height.
            size_t n = size_t(p->rowBytes) * p->height;
            if (n > size)
                n = size;
            if (n > p->data.size())
                n = p->data.size();
            memcpy(pixels, p->data.data(), n);
        }
    }
    if (audio) {
        // A count above 1048576 bytes is treated as no audio at all rather than cut to the limit,
        // so neither the muting below nor a reader works with an implausible length.
        uint32_t bytes = mTransfer.acTransferStatus.acAudioTransferSize;
        if (bytes > 1048576)
            bytes = 0;
        audio->SetType(StreamsDataBlip::kTypeSize, long(bytes));
        // Muting overwrites the samples but keeps their size, so the record still spans the same
        // stretch of time.
        if (muteAudio && bytes)
            if (void* a = audio->QueryPointer(StreamsDataBlip::kTypeAddress))
                memset(a, 0, bytes);
    }
    if (caption) {
        if (captionsEnabled) {
            captureCaptions(caption, mTransfer.acTransferStatus.acAncTransferSize,
                            mTransfer.acTransferStatus.acAncField2TransferSize);
        } else {
            // With captions off, the sizes are cleared so that a reused record does not present
            // the captions of an earlier frame again.
            caption->SetType(StreamsDataAncillary::kType708Size, 0L);
            caption->SetType(EngineCaptionKey::kFound, 0L);
        }
        caption->SetType(EngineCaptionKey::kTimecode, timecode);
        caption->SetType(EngineCaptionKey::kDropFrame, dropFrame ? 1L : 0L);
    }
    return status;
}

// Finds the frame number according to timecodeSource and converts it to 100 ns units. With source
// 0, both results stay 0 and false.
int DeviceKdr7::getInputTimeCode(long& timecode, long frameCount, bool& dropFrame, ZUKTimeBase timeBase)
{
    timecode = 0;
    dropFrame = false;
    if (timecodeSource == 0)
        return 0;
    // A first assumption from the rate, which stands for the clock and counter sources; an RP188
    // timecode replaces it with its own flag.
    dropFrame = timeBase.IsNonIntegralRatio();
    auto fromRp188 = [&](KDR7TCIndex index, long& frames) {
        KDR7_RP188 r;
        mTransfer.GetInputTimeCode(r, index);
        // All ones in the three words means that no timecode came with the frame. Returning false
        // leaves frames and dropFrame untouched, so the caller can try another source.
        if (r.fDBB == 0xFFFFFFFF && r.fLo == 0xFFFFFFFF && r.fHi == 0xFFFFFFFF)
            return false;
        ZUKTimeCode tc;
        tc.SetRP188(r.fDBB, r.fLo, r.fHi, timeBase);
        frames = long(tc.QueryFrame());
        dropFrame = ZUKTimeCode::QueryIsRP188DropFrame(r.fDBB, r.fLo, r.fHi);
        return true;
    };
    // A day has 86400000000 microseconds, so the remainder is the time since UTC midnight.
    const auto utcFrames = [&] { return timeBase.MicrosecondsToFrames(timeNowUs() % 86400000000L, false); };
    long frames = 0;
    switch (timecodeSource) {
    case 7:
        // Keeps the lower 32 bits of the count, so 4294967296 starts again at 0.
        frames = long(uint32_t(frameCount));
        break;
    case 6:
        // Gives the local time of day at which the frame was taken. Frame time minus the present
        // is the negative age of the frame, so one taken 20 ms ago yields the time since midnight
        // less 20000 microseconds.
        frames = timeBase.MicrosecondsToFrames(
            timeSinceMidnightUs() + timeAcToUs(mTransfer.acTransferStatus.acFrameStamp.acFrameTime) - timeNowUs(),
            false);
        break;
    case 5:
        frames = utcFrames();
        break;
    case 2:
    case 3:
    case 4: {
        // Source 2 sets the first flag, source 4 the second and source 3 neither. A missing
        // timecode gives frame 0 here, with no fallback to the clock.
        const KDR7TCIndex index = KDR7ChannelToTimecodeIndex(mChannel, timecodeSource == 2, timecodeSource == 4);
        if (!fromRp188(index, frames))
            frames = 0;
        break;
    }
    default:
        // Tries the same three indexes as sources 2, 3 and 4, in that order. The short-circuit
        // stops at the first that holds a timecode, and the UTC clock serves only if none does.
        if (!fromRp188(KDR7ChannelToTimecodeIndex(mChannel, true, false), frames) &&
            !fromRp188(KDR7ChannelToTimecodeIndex(mChannel, false, false), frames) &&
            !fromRp188(KDR7ChannelToTimecodeIndex(mChannel, false, true), frames))
            frames = utcFrames();
        break;
    }
    timecode = timeBase.FramesToNanoseconds100(frames, false);
    // Adds one hour, 3600 s in units of 100 ns, so a frame count of 0 reads as 01:00:00:00.
    if (timecodeSource == 7)
        timecode += 36000000000L;
    return 0;
}
