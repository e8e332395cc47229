#include "engine.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "enginedatavideoimage.h"
#include "enginestatus.h"
#include "streamsdataancillary.h"
#include "streamsdatablip.h"
#include "streamsdatacontrol.h"
#include "system/zukdebug.h"
#include "system/zuktime.h"
#include "sysstatus.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

Engine::EngineChannel::EngineChannel()
{
    for (NDIlib_video_frame_v2_t& f : ndiFrame) {
        f = NDIlib_video_frame_v2_t();
        f.FourCC = NDIlib_FourCC_video_type_UYVY;
        f.frame_rate_N = 30000;
        f.frame_rate_D = 1001;
        f.frame_format_type = NDIlib_frame_format_type_progressive;
        f.timecode = INT64_MAX;
        f.xres = f.yres = 0;
        f.picture_aspect_ratio = 0;
        f.line_stride_in_bytes = 0;
        f.timestamp = 0;
        f.p_metadata = nullptr;
        f.p_data = nullptr;
    }
    for (EngineP216VideoFrame& p : p216)
        p.frame = ndiFrame[0];
}

Engine::Engine() = default;

Engine::~Engine()
{
    // Subclasses close the engine (joining every thread) before this runs; the
    // pools go with the channel records only when nothing can use them any more.
    for (int ch = 0; ch < kChannels; ++ch)
        Engine::DeallocateFrames(ch);
}

int Engine::Query(StreamsData&) { return STREAMS_STATUS_UNHANDLED; }
int Engine::Set(StreamsData&) { return STREAMS_STATUS_UNHANDLED; }
int Engine::StopChannel(int) { return STREAMS_STATUS_UNHANDLED; }
int Engine::StartChannel(int) { return STREAMS_STATUS_UNHANDLED; }

bool Engine::IsValidChannel(int ch)
{
    if (ch < 0 || ch > 3)
        return false;
    switch (mEngineType.load()) {
    case kFourChannels:
        return true;
    case kVideoKey:
        return ch == 0 || ch == 2;
    case k4K:
        return ch == 0;
    default:
        return false;
    }
}

void Engine::SetThreadState(int ch, ZUKThreadState state)
{
    EngineChannel& c = mChannel[ch];
    {
        ZUKAutoLock hold(&c.threadLock);
        c.threadState = state;
    }
    c.stateSignal.Notify();
}

ZUKThreadState Engine::ThreadState(int ch)
{
    EngineChannel& c = mChannel[ch];
    ZUKAutoLock hold(&c.threadLock);
    return ZUKThreadState(c.threadState.load());
}

void Engine::SetChannelState(int ch, EngineChannelState state)
{
    EngineChannel& c = mChannel[ch];
    {
        ZUKAutoLock hold(&c.channelLock);
        c.channelState = state;
    }
    c.stateSignal.Notify();
}

EngineChannelState Engine::ChannelState(int ch)
{
    EngineChannel& c = mChannel[ch];
    ZUKAutoLock hold(&c.channelLock);
    return EngineChannelState(c.channelState.load());
}

void Engine::FillChannelName(int ch)
{
    snprintf(mChannel[ch].name, sizeof(mChannel[ch].name), "dev %d bank %d chan %d", mCardIndex, mBank, ch);
}

// ---------------------------------------------------------------- setters

unsigned Engine::RunningChannels()
{
    unsigned mask = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        if (IsValidChannel(ch) && ChannelState(ch) != kChannelStopped)
            mask |= 1u << ch;
    return mask;
}

void Engine::PostRestarts(unsigned mask, const char* key)
{
    for (int ch = 0; ch < kChannels; ++ch)
        if (mask & (1u << ch))
            PostChannelWork(ch, key, [] {});
}

int Engine::SetPreviewRate(int rate) { return unsigned(rate) > 100u ? 1 : 0; }

int Engine::SetNumAudioChannels(int count)
{
    if ((count != 2 && count != 8 && count != 16) || !mOpen)
        return 1;
    // Stored at once (the frames read it as they pass); the running
    // channels are restarted for it through the monitor.
    mAudioChannels = count;
    PostRestarts(RunningChannels(), "SetNumAudioChannels");
    printf("---> SetNumAudioChannels %d\n", count);
    fflush(stdout);
    return 0;
}

namespace {
QMutex s_statsDirectoryLock;
QString s_statsDirectory;
} // namespace

void Engine::SetStatsDirectory(const QString& directory)
{
    QMutexLocker locker(&s_statsDirectoryLock);
    s_statsDirectory = directory;
}

QString Engine::StatsDirectory()
{
    {
        QMutexLocker locker(&s_statsDirectoryLock);
        if (!s_statsDirectory.isEmpty())
            return s_statsDirectory;
    }
    if (!zuk::SysStatus::ndiRelmoSerialNumber().toString().isEmpty())
        return QStringLiteral("/mnt/config/stats");
    return QStringLiteral("%1/%2/stats").arg(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation),
                                             QStringLiteral("zuk"));
}

int Engine::SetStatsLogging(bool on)
{
    if (!mOpen || on == mStatsLogging)
        return 1;
    // A channel opens and closes its statistics file when it starts and
    // stops: the running ones are restarted for it.
    if (on)
        ++mStatsFileIndex;
    mStatsLogging = on;
    PostRestarts(RunningChannels(), "SetStatsLogging");
    printf("---> SetStatsLogging %d\n", on ? 1 : 0);
    fflush(stdout);
    return 0;
}

int Engine::SetAudioRefLevel(int ch, NDIAudioRefLevel level)
{
    if (!IsValidChannel(ch) || !mOpen || level < 0 || level > 3)
        return 1;
    mChannel[ch].audioRefLevel = level;
    printf("---> SetAudioRefLevel=%d %d\n", ch, level);
    fflush(stdout);
    return 0;
}

int Engine::SetVideoMute(int ch, bool mute)
{
    if (!IsValidChannel(ch) || !mOpen)
        return 1;
    mChannel[ch].videoMute = mute;
    printf("---> SetVideoMute=%d %d\n", ch, mute ? 1 : 0);
    fflush(stdout);
    return 0;
}

int Engine::SetAudioMute(int ch, bool mute)
{
    if (!IsValidChannel(ch) || !mOpen)
        return 1;
    mChannel[ch].audioMute = mute;
    printf("---> SetAudioMute=%d %d\n", ch, mute ? 1 : 0);
    fflush(stdout);
    return 0;
}

int Engine::SetUseTestPattern(int ch, bool use)
{
    if (!IsValidChannel(ch) || !mOpen)
        return 1;
    mChannel[ch].useTestPattern = use;
    printf("---> SetUseTestPattern=%d %d\n", ch, use ? 1 : 0);
    fflush(stdout);
    return 0;
}

int Engine::SetTestPattern(int ch, NDITestPattern pattern)
{
    return SetChannelSetting(ch, pattern >= 0 && pattern <= 13, "SetTestPattern", pattern,
                             [this, ch, pattern] { mChannel[ch].testPattern = pattern; });
}

// ------------------------------------------------------------ thread stops

int Engine::StopEngineThreads()
{
    // Restarts still waiting must not set the threads running again.
    mQuiescing = true;
    mMonitorSignal.Notify();
    if (mOpen)
        for (int ch = 0; ch < kChannels; ++ch)
            if (IsValidChannel(ch))
                SetThreadState(ch, ZUK_ThreadState_Stop);
    return 1;
}

int Engine::WaitForEngineThreadsShutdown()
{
    if (mOpen)
        WaitForPendingRestarts();
    if (mOpen)
        for (int ch = 0; ch < kChannels; ++ch)
            if (IsValidChannel(ch))
                WaitForThreadShutdown(ch);
    return 1;
}

int Engine::TearDown()
{
    if (!mOpen)
        return 1;
    WaitForPendingRestarts();
    for (int ch = 0; ch < kChannels; ++ch)
        if (IsValidChannel(ch))
            SetThreadState(ch, ZUK_ThreadState_Stop);
    for (int ch = 0; ch < kChannels; ++ch)
        if (IsValidChannel(ch))
            WaitForThreadShutdown(ch);
    return 1;
}

bool Engine::WaitForFlags(int ch, bool transfer, bool preview, bool send, bool receive)
{
    EngineChannel& c = mChannel[ch];
    SetThreadState(ch, ZUK_ThreadState_Stop);
    // Wake threads that sleep on their semaphores so they see the stop at once.
    for (QSemaphore& s : c.semaphore)
        s.release();
    for (int i = 0; i < 3000; ++i) {
        if ((!transfer || c.finishedTransfer) && (!preview || c.finishedPreview) && (!send || c.finishedSend) &&
            (!receive || c.finishedReceive))
            return true;
        ZUKTime::Sleep(2);
    }
    return false;
}

bool Engine::WaitForThreadsPaused(int ch, ThreadSet threads)
{
    EngineChannel& c = mChannel[ch];
    switch (ThreadState(ch)) {
    case ZUK_ThreadState_Pause:
        return true;
    case ZUK_ThreadState_Run:
        break;
    default:
        return WaitForThreadShutdown(ch);
    }
    SetThreadState(ch, ZUK_ThreadState_Pause);
    // A flag left set by an earlier pause would let a thread that has just
    // seen Run still be working: each thread sets its flag again only once it
    // has seen the pause.
    struct Flags {
        bool wanted;
        std::atomic<bool>& paused;
        std::atomic<bool>& finished;
    } flags[] = {{threads.transfer, c.pausedTransfer, c.finishedTransfer},
                 {threads.preview, c.pausedPreview, c.finishedPreview},
                 {threads.send, c.pausedSend, c.finishedSend},
                 {threads.receive, c.pausedReceive, c.finishedReceive}};
    for (Flags& f : flags)
        if (f.wanted)
            f.paused = false;
    // The frames a thread holds are taken back only once it has paused, so
    // a starved thread is waited for as long as it takes: giving up would
    // hand its frame to a second thread.
    for (int i = 0;; ++i) {
        bool idle = true;
        for (const Flags& f : flags)
            idle = idle && (!f.wanted || f.paused || f.finished);
        if (idle)
            return true;
        if (ThreadState(ch) == ZUK_ThreadState_Stop)
            return WaitForThreadShutdown(ch);
        if (i == 3000)
            ZUK_REPORT(44, ZUK_DebugSeverity_Warning, "%s: threads still busy after 3 s, waiting on\n", c.name);
        ZUKTime::Sleep(1);
    }
}

// -------------------------------------------------------------- frame pool

int Engine::InitFrame(StreamsDataFrame* frame)
{
    if (frame == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    StreamsData* records[] = {new EngineDataVideoImage, new StreamsDataBlip, new StreamsDataAncillary,
                              new EngineStatus};
    int status = 0;
    for (StreamsData* r : records) {
        r->ResetAllTypes();
        status = frame->AddData(r, false);
        if (status != STREAMS_STATUS_SUCCESS)
            delete r;
    }
    return status;
}

int Engine::AllocateFrames(int ch)
{
    DeallocateFrames(ch);
    EngineChannel& c = mChannel[ch];
    c.mainFrames = new AcrFrame[kMainFrames];
    c.mainSlots = new EngineDataFrame[kMainFrames];
    for (int i = 0; i < kMainFrames; ++i) {
        c.mainSlots[i].frame = new StreamsDataFrame;
        InitFrame(c.mainSlots[i].frame);
        c.mainFrames[i].slot = &c.mainSlots[i];
        c.ready.pushBack(&c.mainFrames[i]);
    }
    c.previewFrames = new AcrFrame[kPreviewFrames];
    c.previewSlots = new EngineDataFrame[kPreviewFrames];
    for (int i = 0; i < kPreviewFrames; ++i) {
        c.previewSlots[i].frame = new StreamsDataFrame;
        InitFrame(c.previewSlots[i].frame);
        c.previewFrames[i].slot = &c.previewSlots[i];
        c.previewPool.pushBack(&c.previewFrames[i]);
    }
    return 0;
}

int Engine::ResetFrames(int ch)
{
    EngineChannel& c = mChannel[ch];
    c.ready.clear();
    c.transferred.clear();
    c.sent.clear();
    c.received.clear();
    c.previewPool.clear();
    if (c.mainFrames)
        for (int i = 0; i < kMainFrames; ++i)
            c.ready.pushBack(&c.mainFrames[i]);
    if (c.previewFrames)
        for (int i = 0; i < kPreviewFrames; ++i)
            c.previewPool.pushBack(&c.previewFrames[i]);
    return 0;
}

int Engine::DeallocateFrames(int ch)
{
    EngineChannel& c = mChannel[ch];
    if (c.mainFrames == nullptr && c.previewFrames == nullptr && c.mainSlots == nullptr && c.previewSlots == nullptr)
        return 0;
    c.ready.clear();
    c.transferred.clear();
    c.sent.clear();
    c.received.clear();
    c.previewPool.clear();
    delete[] c.mainFrames;
    delete[] c.previewFrames;
    c.mainFrames = nullptr;
    c.previewFrames = nullptr;
    if (c.mainSlots)
        for (int i = 0; i < kMainFrames; ++i)
            delete c.mainSlots[i].frame;
    if (c.previewSlots)
        for (int i = 0; i < kPreviewFrames; ++i)
            delete c.previewSlots[i].frame;
    delete[] c.mainSlots;
    delete[] c.previewSlots;
    c.mainSlots = nullptr;
    c.previewSlots = nullptr;
    return 0;
}

void Engine::StopMonitorAndChannelThreads()
{
    mMonitorState = ZUK_ThreadState_Stop;
    mMonitorSignal.Notify();
    for (int ch = 0; ch < kChannels; ++ch)
        if (IsValidChannel(ch))
            SetThreadState(ch, ZUK_ThreadState_Stop);
    for (int ch = 0; ch < kChannels; ++ch)
        if (IsValidChannel(ch))
            WaitForThreadShutdown(ch);
    for (int i = 0; i < 1000 && !mMonitorFinished; ++i)
        ZUKTime::Sleep(5);
    if (mMonitorThread)
        mMonitorThread->Stop();
    mMonitorThread.reset();
    // A monitor that was restarting a channel when the stop came may have set
    // its threads running again; with the monitor joined, stop them for good.
    for (int ch = 0; ch < kChannels; ++ch) {
        if (IsValidChannel(ch) && ThreadState(ch) != ZUK_ThreadState_Stop) {
            SetThreadState(ch, ZUK_ThreadState_Stop);
            WaitForThreadShutdown(ch);
        }
    }
}

void Engine::JoinChannelThreads(int ch)
{
    EngineChannel& c = mChannel[ch];
    for (QSemaphore& s : c.semaphore)
        s.release();
    for (auto* t : {&c.receiveThread, &c.transferThread, &c.sendThread, &c.previewThread}) {
        if (*t)
            (*t)->Stop();
        t->reset();
    }
    if (c.card)
        c.card->stopStreaming();
}

int Engine::Flush(int ch)
{
    const ZUKThreadState t = ThreadState(ch);
    if (t != ZUK_ThreadState_Pause && t != ZUK_ThreadState_Stop)
        return 0;
    ResetFrames(ch);
    if (EngineCardChannel* card = mChannel[ch].card)
        card->flushStreaming();
    return 0;
}

// ------------------------------------------------------- thread machinery

namespace {

// What a thread runs, handed to its entry and freed there.
struct ThreadStart {
    std::function<void()> body;
};

void ThreadEntry(ZUKThread*, void* context)
{
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(context));
    start->body();
}

bool SetRealTime(int priority)
{
    sched_param p{};
    p.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), SCHED_RR, &p) == 0;
}

} // namespace

int64_t Engine::NowUs()
{
    return int64_t(ZUKTime::GetSystemMicroseconds());
}

void Engine::StartChannelThreads(int ch, std::initializer_list<ChannelThread> threads)
{
    EngineChannel& c = mChannel[ch];
    for (const ChannelThread& t : threads) {
        std::unique_ptr<ZUKThread>& slot = c.*t.slot;
        slot.reset(new ZUKThread);
        char name[32];
        snprintf(name, sizeof name, t.name, ch);
        slot->SetThreadName(name);
        slot->Attach(ThreadEntry, new ThreadStart{t.body});
        slot->Start();
    }
}

void Engine::StartMonitor(const char* nameFormat, int periodMs, std::function<void(int ch)> look)
{
    mMonitorState = ZUK_ThreadState_Run;
    mMonitorFinished = false;
    mMonitorNext = 0;
    mMonitorThread.reset(new ZUKThread);
    char name[32];
    snprintf(name, sizeof name, nameFormat, mBank);
    mMonitorThread->SetThreadName(name);
    mMonitorThread->SetPriority(ZUKThreadPriority(2));
    mMonitorThread->Attach(ThreadEntry, new ThreadStart{[this, periodMs, look] {
        mMonitorFinished = false;
        const int64_t periodUs = int64_t(periodMs) * 1000;
        int64_t nextLook = NowUs() + periodUs;
        while (mMonitorState != ZUK_ThreadState_Stop) {
            // A look every period; posted restarts and a stop move the signal
            // and end the wait at once.
            const uint64_t seen = mMonitorSignal.Generation();
            if (mMonitorState == ZUK_ThreadState_Stop)
                break;
            RunPendingWork();
            const int64_t now = NowUs();
            if (now >= nextLook) {
                const int ch = mMonitorNext;
                mMonitorNext = (mMonitorNext + 1) % kChannels;
                // A channel another thread starts, stops or restarts right
                // now waits for the next round.
                if (TakeForLook(ch)) {
                    look(ch);
                    ReleaseChannel(ch);
                }
                fflush(stdout);
                nextLook = now + periodUs;
                continue;
            }
            mMonitorSignal.WaitPast(seen, std::chrono::microseconds(nextLook - now));
        }
        mMonitorFinished = true;
    }});
    mMonitorThread->Start();
}

void Engine::RunChannelThread(int ch, const char* who, int priority, std::atomic<bool>& paused,
                              std::atomic<bool>& finished, const std::function<void()>& pass)
{
    EngineChannel& c = mChannel[ch];
    if (!SetRealTime(priority))
        printf("%s %s not able to set realtime priority\n", who, c.name);
    finished = false;
    paused = false;
    for (;;) {
        const uint64_t seen = c.stateSignal.Generation();
        const ZUKThreadState state = ThreadState(ch);
        if (state == ZUK_ThreadState_Stop)
            break;
        if (state == ZUK_ThreadState_Pause) {
            // A paused thread has nothing to do until it is told to run or
            // to stop; the change wakes it.
            paused = true;
            c.stateSignal.WaitPast(seen, kIdleWaitMs);
            continue;
        }
        paused = false;
        pass();
    }
    finished = true;
}

bool Engine::ChannelCarriesFrames(int) { return true; }

void Engine::WaitAfterTimeOut(int ch, uint64_t seen, int busyMs)
{
    EngineChannel& c = mChannel[ch];
    if (ChannelCarriesFrames(ch)) {
        if (busyMs > 0)
            ZUKTime::Sleep(busyMs);
        return;
    }
    c.stateSignal.WaitPast(seen, kIdleWaitMs);
}

void Engine::FillStatusFigures(int ch, StreamsData& st)
{
    EngineChannel& c = mChannel[ch];
    st.SetType(EngineStatus::kFramesDropped, long(c.framesDropped));
    st.SetType(EngineStatus::kBufferLevel, long(c.bufferLevel));
    st.SetTypeDouble(EngineStatus::kCpuTotal, c.cpuTotal);
    st.SetTypeDouble(EngineStatus::kCpuProcess, c.cpuProcess);
    GetNetworkStatus(ch);
    for (int i = 0; i < 8; ++i)
        st.SetType(EngineStatus::kNet1TxDropped + i, long(c.net[i]));
}

void Engine::ResetChannelFigures(int ch)
{
    EngineChannel& c = mChannel[ch];
    c.transferErrors = 0;
    c.frameCounter = 0;
    c.cpuCounter = 0;
    c.cpuProcess = c.cpuTotal = 0;
    std::memset(c.net, 0, sizeof c.net);
    c.netCounter = 0;
    c.framesDropped = 0;
    c.bufferLevel = 0;
}

int Engine::RestartWith(int ch, std::function<void()> change, const char* key)
{
    PostChannelWork(ch, key, std::move(change));
    return 0;
}

int Engine::SetChannelSetting(int ch, bool valid, const char* name, int value, std::function<void()> change)
{
    if (!IsValidChannel(ch) || !mOpen || !valid)
        return 1;
    RestartWith(ch, std::move(change), name);
    printf("---> %s=%d %d\n", name, ch, value);
    fflush(stdout);
    return 0;
}

// ------------------------------------------------------------ restarts

namespace {
std::mutex s_restartObserverLock;
std::function<void(Engine&, int)> s_restartObserver;
} // namespace

void Engine::SetRestartObserver(std::function<void(Engine& engine, int ch)> observer)
{
    std::lock_guard<std::mutex> hold(s_restartObserverLock);
    s_restartObserver = std::move(observer);
}

void Engine::SetRestartListener(std::function<void(int ch, bool restarting)> listener)
{
    std::lock_guard<std::mutex> hold(mWorkLock);
    mRestartListener = std::move(listener);
}

bool Engine::ChannelRestarting(int ch)
{
    if (ch < 0 || ch >= kChannels)
        return false;
    std::lock_guard<std::mutex> hold(mWorkLock);
    return mWork[ch].restarting;
}

int64_t Engine::ChannelRestarts(int ch)
{
    if (ch < 0 || ch >= kChannels)
        return 0;
    std::lock_guard<std::mutex> hold(mWorkLock);
    return mWork[ch].restarts;
}

void Engine::PostChannelWork(int ch, const char* key, std::function<void()> change)
{
    {
        std::lock_guard<std::mutex> hold(mWorkLock);
        ChannelWork& w = mWork[ch];
        const bool idle = !w.busy && !w.Waiting();
        // Nobody else starts a stopped channel that has nothing posted (the
        // monitor only restarts channels that run), so the change is safe now.
        if (idle && ChannelState(ch) == kChannelStopped) {
            change();
            return;
        }
        NoteWaiting(w);
        bool replaced = false;
        if (key) {
            for (auto& waiting : w.changes) {
                if (waiting.first && std::strcmp(waiting.first, key) == 0) {
                    waiting.second = std::move(change);
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            w.changes.emplace_back(key, std::move(change));
        if (!w.restarting) {
            w.restarting = true;
            if (mRestartListener)
                mRestartListener(ch, true);
        }
    }
    mMonitorSignal.Notify();
}

bool Engine::TakeOrPostRun(int ch, bool run)
{
    {
        std::lock_guard<std::mutex> hold(mWorkLock);
        ChannelWork& w = mWork[ch];
        const bool idle = !w.busy && !w.Waiting();
        if (idle && ChannelState(ch) == kChannelStopped) {
            // Started or stopped on the caller's thread; a change posted
            // meanwhile waits until it is done.
            w.busy = true;
            return true;
        }
        NoteWaiting(w);
        w.run = run ? 1 : 0;
        if (!w.restarting) {
            w.restarting = true;
            if (mRestartListener)
                mRestartListener(ch, true);
        }
    }
    mMonitorSignal.Notify();
    return false;
}

void Engine::NoteWaiting(ChannelWork& w)
{
    if (!w.Waiting())
        w.since = ++mWorkCount;
}

bool Engine::TakeForLook(int ch)
{
    std::lock_guard<std::mutex> hold(mWorkLock);
    if (mWork[ch].busy)
        return false;
    mWork[ch].busy = true;
    return true;
}

void Engine::ReleaseChannel(int ch)
{
    bool more;
    {
        std::lock_guard<std::mutex> hold(mWorkLock);
        ChannelWork& w = mWork[ch];
        w.busy = false;
        more = w.Waiting();
        if (!more && w.restarting) {
            w.restarting = false;
            if (mRestartListener)
                mRestartListener(ch, false);
        }
    }
    mWorkIdle.notify_all();
    if (more)
        mMonitorSignal.Notify();
}

int Engine::RequestChannelStart(int ch)
{
    if (!IsValidChannel(ch) || !mOpen)
        return 1;
    if (!TakeOrPostRun(ch, true))
        return 0;
    const int rc = StartChannel(ch);
    ReleaseChannel(ch);
    return rc;
}

int Engine::RequestChannelStop(int ch)
{
    if (!IsValidChannel(ch) || !mOpen)
        return 1;
    if (!TakeOrPostRun(ch, false))
        return 0;
    const int rc = StopChannel(ch);
    ReleaseChannel(ch);
    return rc;
}

void Engine::RunPendingWork()
{
    for (;;) {
        std::vector<std::pair<const char*, std::function<void()>>> changes;
        int run;
        int ch = -1;
        {
            // The channels in the order their work was posted.
            std::lock_guard<std::mutex> hold(mWorkLock);
            for (int i = 0; i < kChannels; ++i)
                if (!mWork[i].busy && mWork[i].Waiting() && (ch < 0 || mWork[i].since < mWork[ch].since))
                    ch = i;
            if (ch < 0)
                return;
            ChannelWork& w = mWork[ch];
            changes.swap(w.changes);
            run = w.run;
            w.run = -1;
            w.busy = true;
        }
        std::function<void(Engine&, int)> observer;
        {
            std::lock_guard<std::mutex> hold(s_restartObserverLock);
            observer = s_restartObserver;
        }
        if (observer)
            observer(*this, ch);
        // While the engine closes or its threads were told to stop, nothing
        // is started any more; a stop asked for still stops the channel.
        const bool quiet = mQuiescing;
        const bool valid = mOpen && IsValidChannel(ch);
        const bool running = valid && ChannelState(ch) != kChannelStopped;
        const bool stop = running && (!quiet || run == 0);
        const bool start = valid && !quiet && (run < 0 ? running : run == 1);
        if (stop)
            StopChannel(ch);
        for (auto& change : changes)
            change.second();
        if (start)
            StartChannel(ch);
        fflush(stdout);
        {
            std::lock_guard<std::mutex> hold(mWorkLock);
            if (stop && start)
                ++mWork[ch].restarts;
        }
        ReleaseChannel(ch);
    }
}

bool Engine::WaitForPendingRestarts(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        // The monitor makes the restarts one after the other; once it has
        // stopped, what still waits is made here.
        if (mMonitorFinished || mMonitorState == ZUK_ThreadState_Stop)
            RunPendingWork();
        std::unique_lock<std::mutex> hold(mWorkLock);
        bool idle = true;
        for (const ChannelWork& w : mWork)
            idle = idle && !w.busy && !w.Waiting();
        if (idle)
            return true;
        if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline)
            return false;
        mWorkIdle.wait_for(hold, std::chrono::milliseconds(50));
    }
}

bool Engine::BeginChannelStart(int ch, const char* direction)
{
    if (!IsValidChannel(ch) || !mOpen)
        return false;
    printf("StartChannel %s %s\n", direction, mChannel[ch].name);
    StopChannel(ch);
    return true;
}

int Engine::FinishChannelStart(int ch)
{
    SetChannelState(ch, kChannelStarted);
    SetThreadState(ch, ZUK_ThreadState_Run);
    fflush(stdout);
    return 0;
}

bool Engine::BeginChannelStop(int ch, const char* direction, const std::function<void()>& pause)
{
    if (!IsValidChannel(ch) || !mOpen)
        return false;
    printf("StopChannel %s %s\n", direction, mChannel[ch].name);
    SetChannelState(ch, kChannelStopped);
    pause();
    return true;
}

int Engine::BeginOpen(const char* className)
{
    if (mEngineType == kNone) {
        printf("%s::Open()-Failed invalid engine type\n", className);
        return 19;
    }
    if (mOpen) {
        printf("%s::Open()-Engine is already open\n", className);
        return 0;
    }
    {
        std::lock_guard<std::mutex> hold(mWorkLock);
        for (ChannelWork& w : mWork) {
            w.changes.clear();
            w.run = -1;
            w.busy = false;
            w.restarting = false;
            w.restarts = 0;
        }
    }
    mQuiescing = false;
    return -1;
}

void Engine::CloseChannels(const std::function<void(int ch)>& release)
{
    // Restarts that were posted end first; anything posted after that only
    // stores its value.
    WaitForPendingRestarts();
    mQuiescing = true;
    StopMonitorAndChannelThreads();
    RunPendingWork();
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!IsValidChannel(ch))
            continue;
        JoinChannelThreads(ch);
        release(ch);
        mChannel[ch].card = nullptr;
    }
    mEngineType = kNone;
    mOpen = false;
    fflush(stdout);
}

int Engine::Write(StreamsData& data)
{
    if (!data.IsSameId(kStreamsDataControlId))
        return StreamsLib::Write(data);
    return WriteControl(data);
}

int Engine::ReadRecord(StreamsData& data, int pictureAnswer)
{
    if (data.IsSameId(kEngineDataVideoImageId))
        return pictureAnswer;
    return StreamsLib::Write(data);
}

int Engine::CloseEngine(const char* className, const std::function<void(int ch)>& release)
{
    if (!mOpen)
        return 0;
    printf("%s::Close %d %d\n", className, mCardIndex, mBank);
    CloseChannels(release);
    return 0;
}

int Engine::FinishOpen(const char* monitorName, int periodMs, std::function<void(int ch)> look)
{
    StartMonitor(monitorName, periodMs, std::move(look));
    mOpen = true;
    fflush(stdout);
    return 0;
}

int Engine::WriteControl(StreamsData& data)
{
    using namespace EngineCommand;
    const long command = data.QueryInt64(kKeyCommand);
    int answer = STREAMS_STATUS_UNHANDLED;
    if (command == kSetNdiName) {
        const int ch = int(data.QueryInt64(kKeyChannel));
        if (!mOpen || !IsValidChannel(ch)) {
            printf("---> Not open or bad channel=%d\n", ch);
            answer = 19;
        } else {
            StreamsPath name;
            data.QueryType(kKeyName, name);
            RestartWith(ch, [this, ch, name] { mChannel[ch].ndiName = name; }, "SetNdiName");
            answer = 0;
        }
    } else if (command == kSetEngineType) {
        const long type = data.QueryInt64(kKeyEngineType);
        if (type < kFourChannels || type > k4K) {
            printf("---> invalid engineType=%ld\n", type);
            answer = 19;
        } else {
            mEngineType = int32_t(type);
            printf("---> EngineType=%ld\n", type);
            answer = 0;
        }
    } else {
        printf("---> Unsupported=%ld\n", command);
    }
    fflush(stdout);
    return answer;
}
