// Abstract base of the two channel engines of a bank (SDI to NDI, NDI to SDI).
// Owns what both directions share: card and bank, engine type and valid
// channels, one channel record per channel with its thread and channel
// states, locks, frame pool and queues, the per-channel settings, the preview
// path into the tiles and the host figures.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QVariant>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engineframe.h"
#include "imageconvert.h"
#include "ndi_lib.h"
#include "streamsdataframe.h"
#include "streamslib.h"
#include "streamspath.h"
#include "system/zuklock.h"
#include "system/zukthread.h"
#include "kdr7types.h"

#include <functional>
#include <initializer_list>

// Engine vocabulary, passed as integers.
typedef int32_t NDIBankNum;
typedef int32_t NDIAudioRefLevel;    // 0..3: 0, 6, 10, 20 dB
typedef int32_t NDITestPattern;      // 0..13
typedef int32_t StreamsDataDeviceMediaDirection;
enum : StreamsDataDeviceMediaDirection { kDirectionNone = 0, kDirectionPlayout = 1, kDirectionCapture = 2 };
typedef int32_t SDI4KTransport;      // 0 squares, 1 two-sample interleave
typedef int32_t SDIGenlockSource;    // 0 free run, 1 reference input

// Channel states.
enum EngineChannelState : int32_t {
    kChannelStopped = 0,
    kChannelStarted = 1,        // waiting for a usable input or source
    kChannelBadInput = 2,       // SDI to NDI: input missing or unsupported
    kChannelSourcePresent = 2,  // NDI to SDI: the source's pictures arrive
    kChannelPrerolling = 3,     // NDI to SDI: filling the receive queue
    kChannelRunning = 4,
};

// Control records (StreamsDataControl) the engines and their card channel
// objects take: the command (key 2) and the keys commands read.
namespace EngineCommand {
constexpr long kPause = 11;
constexpr long kStop = 12;
constexpr long kStart = 13;
constexpr long kResume = 30;
constexpr long kFlush = 32;
constexpr long kSetNdiName = 46;     // '.'
constexpr long kSetEngineType = 47;  // '/'
constexpr int kKeyCommand = 2;
constexpr int kKeyChannel = 13;
constexpr int kKeyName = 20;
constexpr int kKeyEngineType = 21;
} // namespace EngineCommand

// Keys of the device record (StreamsDataDevice) a card channel object answers.
namespace EngineDeviceKey {
constexpr int kFramesProcessed = 9; // frames the card's ring moved
constexpr int kFramesDropped = 10;  // frames the card's ring dropped
constexpr int kBufferLevel = 11;    // frames in the card's ring
constexpr int kFrameCount = 12;     // frames the ring holds at most
} // namespace EngineDeviceKey

// What the engine base needs of a channel's card object; the engines work
// with DeviceKdr7, which is one.
class EngineCardChannel {
public:
    virtual ~EngineCardChannel() = default;
    // Stops the channel's streaming on the card.
    virtual void stopStreaming() = 0;
    // Pauses, flushes and stops the channel's streaming on the card.
    virtual void flushStreaming() = 0;
};

// A 16-bit P216 picture made from a 10-bit card frame (SDI to NDI): the
// size its buffer was made for, and the NDI frame whose buffer it owns.
struct EngineP216VideoFrame {
    int32_t width = 0;   // allocated width
    int32_t height = 0;  // allocated height
    NDIlib_video_frame_v2_t frame;
    unsigned char* buffer = nullptr;
    uint32_t bufferSize = 0;
};

// Tells a channel's threads that its thread or channel state changed, so a
// thread with nothing to do waits for a change instead of waking to look. A
// waiter reads the generation before it looks at the states; a change after
// that look moves the generation, and the wait then ends at once.
class EngineStateSignal {
public:
    uint64_t Generation()
    {
        std::lock_guard<std::mutex> hold(mMutex);
        return mGeneration;
    }
    void Notify()
    {
        {
            std::lock_guard<std::mutex> hold(mMutex);
            ++mGeneration;
        }
        mChanged.notify_all();
    }
    // Until the generation is no longer `seen`, at most `ms`.
    void WaitPast(uint64_t seen, int ms) { WaitPast(seen, std::chrono::microseconds(int64_t(ms) * 1000)); }
    void WaitPast(uint64_t seen, std::chrono::microseconds longest)
    {
        std::unique_lock<std::mutex> hold(mMutex);
        mChanged.wait_for(hold, longest, [&] { return mGeneration != seen; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    uint64_t mGeneration = 0;
};

class Engine : public QObject, public StreamsLib {
    Q_OBJECT
public:
    static constexpr int kChannels = 4;
    static constexpr int kMainFrames = 28;
    static constexpr int kPreviewFrames = 5;
    static constexpr unsigned kSinkBase = 8;  // tile of channel ch at connection ch + 8

    enum EngineType : int32_t { kFourChannels = 0, kVideoKey = 1, k4K = 2, kNone = 3 };
    enum Semaphore : int { kSemTransferred = 0, kSemSent = 1, kSemReceived = 2, kSemPreview = 3 };

    struct EngineChannel {
        EngineChannel();
        EngineChannel(const EngineChannel&) = delete;
        EngineChannel& operator=(const EngineChannel&) = delete;

        // The card channel object the direction made for the channel (owned
        // by the direction): stopped when the channel's threads are joined.
        EngineCardChannel* card = nullptr;

        ZUKLock threadLock;
        std::atomic<int32_t> threadState{ZUK_ThreadState_Stop};
        // Raised by every change of the thread or channel state.
        EngineStateSignal stateSignal;

        std::atomic<int64_t> transferErrors{0};
        std::atomic<int64_t> frameCounter{0};
        std::atomic<int64_t> nextFrameNumber{0};

        // NDI to SDI timing and drift figures. The drifts are written by the
        // receive thread and read by the status writer of the transfer thread.
        int64_t lastFrameId = 0;
        std::atomic<int64_t> videoDrift{0};
        std::atomic<int64_t> audioDrift{0};
        int64_t timestampSum = 0;
        int64_t timestampLast = 0;
        int64_t timecodeSum = 0;
        int64_t timecodeLast = 0;

        // Processor figures.
        int64_t cpuCounter = 0;
        std::atomic<double> cpuProcess{0};  // written by one channel thread, read by another
        std::atomic<double> cpuTotal{0};
        uint64_t prevIdle = 0;
        uint64_t prevTotal = 0;
        int64_t prevClock = -1;
        int64_t prevSystem = 0;
        int64_t prevUser = 0;

        // Network: first interface then second: rx dropped, tx dropped, rx errors, tx errors.
        int64_t net[8] = {};
        int64_t netCounter = 0;  // status fills; the network figures are read every 50th

        std::atomic<int64_t> framesDropped{0};
        std::atomic<int64_t> bufferLevel{0};

        ZUKLock channelLock;
        std::atomic<int32_t> channelState{0};

        ZUKLock inputLock;
        int32_t inputStatus = 0;
        int32_t inputFormat = 0;
        int32_t sourcePixelFormat = 0;
        int32_t outputVideoFormat = 0;
        int32_t outputPixelFormat = 0;

        std::atomic<bool> videoMute{false};
        std::atomic<bool> audioMute{false};
        std::atomic<bool> useTestPattern{false};

        std::atomic<bool> finishedTransfer{true};
        std::atomic<bool> finishedPreview{true};
        std::atomic<bool> finishedSend{true};
        std::atomic<bool> finishedReceive{true};
        std::atomic<bool> pausedTransfer{true};
        std::atomic<bool> pausedPreview{true};
        std::atomic<bool> pausedSend{true};
        std::atomic<bool> pausedReceive{true};

        std::atomic<int32_t> testPattern{0};

        zuk::ImageConvert previewConvert{zuk::ImageConvert::Fast};
        zuk::ImageConvert scaleConvert{zuk::ImageConvert::Fast};
        // Converted rows of one field of an interlaced preview source.
        std::vector<unsigned char> previewWork;

        std::unique_ptr<ZUKThread> transferThread;
        std::unique_ptr<ZUKThread> previewThread;
        std::unique_ptr<ZUKThread> sendThread;
        std::unique_ptr<ZUKThread> receiveThread;

        QSemaphore semaphore[4];

        AcrFrameQueue ready;
        AcrFrameQueue transferred;
        AcrFrameQueue sent;
        AcrFrameQueue received;
        AcrFrameQueue previewPool;

        // The tile's last answer: nobody watches its previews. The preview
        // thread then wakes every kUnwatchedPreviewGapUs instead of every
        // picture.
        std::atomic<bool> previewUnwatched{false};
        int64_t previewCount = 0;
        int64_t previewSum = 0;
        int64_t timingCount = 0;
        int64_t timingSum = 0;

        AcrFrame* previewFrames = nullptr;
        AcrFrame* mainFrames = nullptr;
        EngineDataFrame* previewSlots = nullptr;
        EngineDataFrame* mainSlots = nullptr;

        StreamsPath ndiName;
        std::atomic<int32_t> audioRefLevel{0};

        NDIlib_video_frame_v2_t ndiFrame[2];
        EngineP216VideoFrame p216[2];

        char name[64] = {};

        QString statsFileName;
        QFile statsFile;
    };

    Engine();
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    int Query(StreamsData& data) override;
    int Set(StreamsData& data) override;
    // Control records: the commands both directions take (WriteControl);
    // any other record goes to the framework's Write.
    int Write(StreamsData& data) override;
    virtual int StopChannel(int ch);
    virtual int StartChannel(int ch);
    virtual int SetPreviewRate(int rate);
    virtual int SetNumAudioChannels(int count);
    virtual int SetStatsLogging(bool on);
    // The folder of every engine's statistics files (one for the process;
    // the statistics archive reads the same). Unset: "/mnt/config/stats" on
    // a unit with a serial number, else "stats" in the user's configuration
    // folder of the service ("<config>/zuk/stats").
    static void SetStatsDirectory(const QString& directory);
    static QString StatsDirectory();
    virtual int SetAudioRefLevel(int ch, NDIAudioRefLevel level);
    virtual int StopEngineThreads();
    virtual int WaitForEngineThreadsShutdown();
    virtual int TearDown();
    virtual int SetVideoMute(int ch, bool mute);
    virtual int SetUseTestPattern(int ch, bool use);
    virtual int SetTestPattern(int ch, NDITestPattern pattern);
    virtual int SetAudioMute(int ch, bool mute);
    virtual int DeallocateFrames(int ch);
    virtual int AllocateFrames(int ch);
    virtual int ResetFrames(int ch);
    virtual bool IsValidChannel(int ch);
    virtual int DisplayFrame(int ch, StreamsDataFrame& frame, StreamsDataFrame& preview);
    virtual int GetNetworkStatus(int ch);
    virtual int ConvertScaleFrames(int ch, StreamsDataFrame& source, StreamsDataFrame& target, unsigned int code,
                                   int width, int height);
    virtual int ScaleVideo(int ch, NDIlib_FourCC_video_type_e code, unsigned char* source, unsigned int sourceRowBytes,
                           int sourceHeight, int sourceWidth, unsigned char* target, unsigned int targetRowBytes,
                           int targetHeight, int targetWidth);
    virtual void SetThreadState(int ch, ZUKThreadState state);
    virtual ZUKThreadState ThreadState(int ch);
    virtual void SetChannelState(int ch, EngineChannelState state);
    virtual EngineChannelState ChannelState(int ch);
    virtual bool WaitForThreadShutdown(int ch) = 0;
    // Only while the channel's threads are paused or stopping: every frame
    // back to the free queues, and the card's ring paused, flushed and
    // stopped. Always 0.
    int Flush(int ch);
    virtual int InitFrame(StreamsDataFrame* frame);
    virtual QVariant CpuUsageTotal(int ch);
    virtual QVariant CpuUsageCurrentProcess(int ch);
    virtual bool LinuxReadFileContents(const QString& path, QList<QByteArray>& lines, bool trim);
    virtual QVariant CpuNumCores();
    virtual long GetSystemRealTime();
    virtual void PrintEpocToTimecode(long time, unsigned long rate);

    // Writes the frame's audio block alone to the channel's tile.
    int AudioOnlyFrame(int ch, StreamsDataFrame& frame);

    // Accessors.
    EngineChannel& Channel(int ch) { return mChannel[ch]; }
    int32_t CardIndex() const { return mCardIndex; }
    NDIBankNum Bank() const { return mBank; }
    int32_t EngineType() const { return mEngineType; }
    bool IsOpen() const { return mOpen; }
    int32_t NumAudioChannels() const { return mAudioChannels; }
    bool StatsLogging() const { return mStatsLogging; }
    int32_t StatsFileIndex() const { return mStatsFileIndex; }

    // Host figure sources; tests point them at fixture files.
    void SetProcStatPath(const QString& path) { mProcStatPath = path; }

    // Channel restarts. A setter whose value a running channel takes only
    // through a stop and a start does not do that on its caller's thread (a
    // REST request must never wait seconds for a channel's threads): it
    // posts the change to the channel and returns, and the engine's monitor
    // thread stops the channel, makes every change posted to it since, in
    // the order they came, and starts it again. Repeated changes of one
    // setting that wait together count once (the last value). A stopped
    // channel with nothing posted takes a change at once.
    //
    // Starts or stops a channel as StartChannel and StopChannel do: at once
    // while the channel is stopped and nothing is posted to it, else posted
    // behind the changes already waiting. 1 for an invalid channel or a
    // closed engine.
    int RequestChannelStart(int ch);
    int RequestChannelStop(int ch);
    // Waits until no channel has a restart waiting or running (making the
    // waiting ones itself once the monitor has stopped). Never on the
    // monitor thread. TearDown, Close and
    // WaitForEngineThreadsShutdown wait so before they stop anything. With a
    // time-out of 0 ms or more it gives up after that long; false then.
    bool WaitForPendingRestarts(int timeoutMs = -1);
    // Whether the channel has a restart waiting or running.
    bool ChannelRestarting(int ch);
    // Restarts of a running channel made for posted changes, since Open.
    int64_t ChannelRestarts(int ch);
    // Told (channel, true) when a channel's first change is posted and
    // (channel, false) when the channel has nothing posted any more; on the
    // thread that posted or on the one that restarted the channel. Set it
    // before Open.
    void SetRestartListener(std::function<void(int ch, bool restarting)> listener);
    // For tests: called on the restarting thread right before the changes
    // posted to a channel are made (a test may stall it there).
    static void SetRestartObserver(std::function<void(Engine& engine, int ch)> observer);

protected:
    // The valid channels whose state is not 0, as a mask.
    unsigned RunningChannels();
    // Posts a restart without a change of its own (the value is engine-wide
    // and already stored) to every channel of the mask; `key` coalesces
    // repeated posts.
    void PostRestarts(unsigned mask, const char* key);
    // Makes `change` at once on a stopped channel with nothing posted; else
    // posts it (see above). A non-null `key` names the setting, so that a
    // later change of it replaces one still waiting.
    void PostChannelWork(int ch, const char* key, std::function<void()> change);
    // The monitor's share: the restarts waiting on every channel that no
    // other thread is working on. While the engine closes, the changes are
    // made without stopping or starting anything.
    void RunPendingWork();
    // One channel thread: where its object lives, its name ("... %d" with
    // the channel) and its loop.
    struct ChannelThread {
        std::unique_ptr<ZUKThread> EngineChannel::*slot;
        const char* name;
        std::function<void()> body;
    };
    // Creates, names and starts a channel's threads, in the given order.
    void StartChannelThreads(int ch, std::initializer_list<ChannelThread> threads);
    // Creates the monitor, named after `nameFormat` with the bank, at normal
    // priority: every `periodMs` it looks at the next channel in round-robin
    // order; a stop ends its wait at once.
    void StartMonitor(const char* nameFormat, int periodMs, std::function<void(int ch)> look);
    // The loop of every channel thread: asks for real-time round robin at
    // `priority` (logging "<who> <channel name> not able to set realtime
    // priority" when refused), then while the channel's thread state is not
    // stop idles while paused (its paused flag set) until the thread state
    // changes, or runs one pass; its finished flag is set when it leaves.
    void RunChannelThread(int ch, const char* who, int priority, std::atomic<bool>& paused,
                          std::atomic<bool>& finished, const std::function<void()>& pass);
    // Whether the channel's threads can be handed frames in its present
    // state. The send and preview threads of a channel that cannot wait for
    // a change of its state instead of waking on their time-outs.
    virtual bool ChannelCarriesFrames(int ch);
    // After a wait for frames timed out: a channel that carries frames
    // sleeps `busyMs`; one that cannot waits until its thread or channel
    // state changes (at most kIdleWaitMs). `seen` is the state generation
    // read before the wait began.
    void WaitAfterTimeOut(int ch, uint64_t seen, int busyMs);
    // The longest a thread with nothing to do sleeps between two looks at a
    // state that nothing has changed.
    static constexpr int kIdleWaitMs = 1000;
    // The figures both directions put into a channel status record: card
    // ring frames dropped and level, processor loads and (refreshed first)
    // the network counters.
    void FillStatusFigures(int ch, StreamsData& status);
    // Zeroes a channel's counters and figures: transfer errors, frame
    // counter, processor and network figures, card ring figures.
    void ResetChannelFigures(int ch);
    // The preview thread of either direction: wakes on `ready` (at most
    // `waitMs`), shows the first frame taken when at least `gapUs` passed
    // since the last picture, gives the tile the audio of every other frame
    // and returns every frame to the free queue. While the tile says nobody
    // watches, the gap is kUnwatchedPreviewGapUs.
    static constexpr int64_t kUnwatchedPreviewGapUs = 100000;
    void RunPreviewThread(int ch, int priority, Semaphore ready, int waitMs, int64_t gapUs);
    // A change that a running channel takes through a restart: made at once
    // on a stopped channel, else posted (PostChannelWork). `change` runs
    // later on another thread, so it holds copies, not references.
    int RestartWith(int ch, std::function<void()> change, const char* key = nullptr);
    // A per-channel setter: refuses an invalid channel, a closed engine or an
    // invalid value (1); else restarts the channel around the change (posted
    // when it runs, keyed by `name`) and logs "---> <name>=<ch> <value>".
    int SetChannelSetting(int ch, bool valid, const char* name, int value, std::function<void()> change);
    // StartChannel's first steps: false for an invalid channel or a closed
    // engine; else logs "StartChannel <direction> <channel name>" and stops
    // the channel. Its last: channel state started, threads running.
    bool BeginChannelStart(int ch, const char* direction);
    int FinishChannelStart(int ch);
    // StopChannel's first steps: false for an invalid channel or a closed
    // engine; else logs "StopChannel <direction> <channel name>", sets the
    // channel state stopped and pauses the threads (`pause`).
    bool BeginChannelStop(int ch, const char* direction, const std::function<void()>& pause);
    // Opening's first steps: 19 for engine type none, 0 when already open
    // (each logged with `className`), -1 when the open goes on.
    int BeginOpen(const char* className);
    // Closing's common part: stops the monitor and every channel's threads,
    // joins each valid channel's threads and stops its card, lets `release`
    // free what the direction holds for it, then sets engine type none.
    void CloseChannels(const std::function<void(int ch)>& release);
    // Close of a direction: nothing on a closed engine; else logs
    // "<className>::Close <card> <bank>" and closes the channels.
    int CloseEngine(const char* className, const std::function<void(int ch)>& release);
    // Opening's last steps: the monitor started, the engine open.
    int FinishOpen(const char* monitorName, int periodMs, std::function<void(int ch)> look);
    // The control commands both directions take (name, engine type); others
    // answer 3. `Write` of each direction hands control records here.
    int WriteControl(StreamsData& data);
    // A direction's Read: `pictureAnswer` for a picture record, any other
    // record as by the framework's Write.
    int ReadRecord(StreamsData& data, int pictureAnswer);
    static int64_t NowUs();

    // Which of a channel's threads a direction runs.
    struct ThreadSet {
        bool transfer, preview, send, receive;
    };
    // A channel's wait for its finished flags (2 ms steps, at most 3000).
    bool WaitForFlags(int ch, bool transfer, bool preview, bool send, bool receive);
    // Pauses a running channel's threads and waits until each of them has
    // seen the pause (or has finished): only then may its frames be taken
    // back. A paused channel answers at once, a stopping one waits for the
    // threads to finish.
    bool WaitForThreadsPaused(int ch, ThreadSet threads);
    void FillChannelName(int ch);

    int32_t mCardIndex = -1;
    NDIBankNum mBank = 0;
    std::atomic<int32_t> mEngineType{kNone};
    std::atomic<bool> mOpen{false};
    std::atomic<bool> mStatsLogging{false};
    std::atomic<int32_t> mStatsFileIndex{0};
    std::atomic<int32_t> mAudioChannels{8};
    // Stops the monitor and every channel's threads and joins the monitor;
    // afterwards no thread of the engine runs except channel threads waiting
    // to be joined. Nothing a thread may still use is freed before that.
    void StopMonitorAndChannelThreads();
    // Wakes a channel's waiting threads, joins each of them and stops its card
    // channel. Every thread is joined before what it uses goes.
    void JoinChannelThreads(int ch);

    std::unique_ptr<ZUKThread> mMonitorThread;
    int mMonitorNext = 0;
    std::atomic<int32_t> mMonitorState{ZUK_ThreadState_Stop};
    // Ends the monitor's wait between two looks when it is stopped.
    EngineStateSignal mMonitorSignal;
    std::atomic<bool> mMonitorFinished{true};
    EngineChannel mChannel[kChannels];
    QString mProcStatPath = QStringLiteral("/proc/stat");

private:
    // What is posted to one channel: the changes in call order (a key once),
    // then whether it ends running (1), stopped (0) or as it was (-1).
    struct ChannelWork {
        std::vector<std::pair<const char*, std::function<void()>>> changes;
        int run = -1;
        bool busy = false;      // a thread starts, stops, restarts or looks at it
        bool restarting = false;  // work was posted and is not all done (the listener was told)
        uint64_t since = 0;     // when its oldest waiting work was posted (mWorkCount)
        int64_t restarts = 0;
        bool Waiting() const { return !changes.empty() || run >= 0; }
    };
    // Takes a channel for a start or stop at once (true), or posts it.
    bool TakeOrPostRun(int ch, bool run);
    // Takes a channel for the monitor's look unless another thread has it.
    bool TakeForLook(int ch);
    // Gives a taken channel back; the listener hears when nothing waits.
    void ReleaseChannel(int ch);

    std::mutex mWorkLock;
    std::condition_variable mWorkIdle;
    ChannelWork mWork[kChannels];
    uint64_t mWorkCount = 0;
    // Marks a channel's work waiting from now on unless it waits already.
    void NoteWaiting(ChannelWork& w);
    std::function<void(int ch, bool restarting)> mRestartListener;
    // Set while the engine closes or its threads were told to stop: posted
    // changes are made without a restart.
    std::atomic<bool> mQuiescing{false};
};

// A time in units of 100 ns split into days, hours, minutes, seconds and
// frames at `rate` frames a second (29 and 23 stand for 29.97 and 23.98).
struct EngineEpocTimecode {
    long days, hours, minutes, seconds, frames;
};
EngineEpocTimecode EngineSplitEpoc(long time, unsigned long rate);

// NDI frame descriptions mapped onto the card's vocabulary.
KDR7FrameRate kdr7FrameRate(const NDIlib_video_frame_v2_t& frame);
KDR7Standard kdr7VideoStandard(const NDIlib_video_frame_v2_t& frame);
KDR7VideoFormat kdr7VideoFormat(const NDIlib_video_frame_v2_t& frame);
std::string toVideoFormatString(const NDIlib_video_frame_v2_t& frame);
void replace(std::string& text, const std::string& from, const std::string& to);
