// The NDI-to-SDI engine of one bank: per valid channel an NDI receiver on the
// channel's source, a receive thread that picks the card format, fits the
// picture and keeps the audio in a ring, a card-transfer thread that plays the
// frames out (repeating the last one when the source runs dry), a preview
// thread, and a monitor that sets a channel's output up or restarts it when
// its source changes. Class id "EngineNDIToSDI".
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine.h"
#include "engineaudioring.h"
#include "enginediagnostics.h"
#include "engineformatchoice.h"
#include "ndi.h"
#include "videoformat.h"

class DeviceKdr7;
class StreamsDataFrame;

typedef int32_t NDIRateType;       // 0 NTSC integer, 1 NTSC fractional, 2 PAL
typedef int32_t NDIBufferLevel;    // 0..4
typedef int32_t SDIPixelFormat;    // 0, 1
typedef int32_t VideoConvertMode;  // 0 actual size, 1 scale
typedef int32_t TimecodeDropframe; // 0 non-drop, 1 drop

class EngineNDIToSDI : public Engine {
    Q_OBJECT
public:
    static constexpr size_t kScaleBytes = 4096u * 2160u * 4u;

    EngineNDIToSDI(long deviceIndex, NDIBankNum bank);
    ~EngineNDIToSDI() override;

    int Open() override;
    using StreamsLib::Open;
    int Close() override;
    int StartChannel(int ch) override;
    int StopChannel(int ch) override;
    bool WaitForThreadIdle(int ch);
    bool WaitForThreadShutdown(int ch) override;
    bool UseFrameSync(int ch);
    int Read(StreamsData& data) override;

    int SetPixelFormat(int ch, SDIPixelFormat format);
    int Set4kTransport(int ch, SDI4KTransport transport);
    int SetVideoConvertMode(int ch, VideoConvertMode mode);
    int SetDropFrame(int ch, TimecodeDropframe drop);
    int SetUseFrameSync(int ch, bool use);
    int SetBufferLevel(NDIBufferLevel level);
    int SetRateType(NDIRateType type);
    int SetGenlockSource(SDIGenlockSource source);

    // Start a channel's figures over while it runs, for the status page.
    // ResetAudioParams: the audio counters (samples received, late and
    // missing samples, waits for audio) and the audio/video drift history.
    // ResetVideoParams: the video counters (frames received and written,
    // dropped, transfer errors), the video drift history and the last frame
    // numbers. Each figure is zeroed by the channel thread that writes it, at
    // the start of its next pass (a stopped channel's figures are zero
    // already); the audio ring's positions and alignment stay, so playout is
    // not disturbed. 1 when the channel is not valid or the engine not open.
    int ResetAudioParams(int ch);
    int ResetVideoParams(int ch);

    int SetupNDISource(int ch);
    void DestroyNDISource(int ch);
    int SetupSDIOutput(int ch);
    int GetRecQueueSize() const;
    int GetAcTxBufferLevel() const;
    int GetACAvailableFrames(int ch);
    int SetEngineStatus(int ch, StreamsDataFrame& frame);
    int MovFrame(int ch, EngineDataFrame* frame);

    // Audio of the direct receive path: a received block through the
    // channel's converter into its ring (RecAudioSRC), a 48 kHz integer block
    // straight into the ring (CopyAudioFrameToRing, its timecode field taken
    // as the block's NDI time; other rates are refused with a message), the
    // read position from the alignment table, and the ring and converter
    // themselves (made by Open, freed by Close).
    int RecAudioSRC(int ch, const NDIlib_audio_frame_v2_t& block);
    bool CopyAudioFrameToRing(int ch, const NDIlib_audio_frame_interleaved_32s_t* block);
    bool FindAVSyncReadSample(int ch, long videoTimestamp);
    int GetSamplesInAudioRing(int ch) const;
    void AllocNDIAudioBuffers(int ch);
    void DeAllocNDIAudioBuffers(int ch);

    // Diagnostics; nothing on the service path calls them. Texts go to the
    // debug log (group kEngineDiagGroup), built only while it is active.
    void ShowBufferLevels(const char* name, AcrFrameQueue& queue) { EngineDiag::ShowBufferLevels(name, queue); }
    void DumpQueue(const char* name, AcrFrameQueue& queue) { EngineDiag::DumpQueue(name, queue); }
    // The free ("rdy-"), receive ("rec-") and preview ("dma-") queues of a
    // channel: their levels, or the frame numbers they hold.
    void ShowAllLevels(int ch);
    void ShowAllBuffers(int ch);
    void PrintImageInfo(StreamsData* image) { EngineDiag::PrintImageInfo(image); }
    void PrintFrameInfo(StreamsDataFrame& frame) { EngineDiag::PrintFrameInfo(&frame); }
    void PrintVideoFrameData(int ch, const NDIlib_video_frame_v2_t& frame);
    void PrintAudioFrameData(int ch, const NDIlib_audio_frame_v2_t& frame);
    void PrintAudioFrame32sData(int ch, const NDIlib_audio_frame_interleaved_32s_t& frame);
    void PrintSRCData(int ch);
    // Records the gap between this frame number and the channel's previous
    // one; answers the frames missing in between.
    long CheckForDroppedFrames(int ch, long frameNumber);
    int64_t DroppedFrameCount(int ch) const { return mNs[ch].dropped.dropped; }
    static void SwapFrames(AcrFrame*& a, AcrFrame*& b) { EngineDiag::SwapFrames(a, b); }
    static void SwapContents(AcrFrame& a, AcrFrame& b) { EngineDiag::SwapContents(a, b); }
    // Replaces the block's samples by the test tones (EngineDiag::AddTone),
    // the phase running on across calls of the channel.
    void AddTone(int ch, NDIlib_audio_frame_interleaved_32s_t* block);
    // The converter check on a 44.1 kHz tone set, files in the current
    // directory (EngineDiag::TestRateConverter).
    EngineDiag::RateTest TestRateConverter();
    // Nothing to set: the converter follows each block's rate by itself.
    int SetSRC(int ch)
    {
        (void)ch;
        return 0;
    }

    // Figures for tests and benchmarks.
    int64_t FramesWritten(int ch) const { return mNs[ch].framesWritten.load(); }
    int64_t FramesReceived(int ch) const { return mNs[ch].framesReceived.load(); }
    // Frames dropped with their audio because the receive queue ran longer
    // than its depth, and card verticals a frame waited for its audio.
    int64_t FramesDropped(int ch) const { return mNs[ch].framesDropped.load(); }
    int64_t AudioWaits(int ch) const { return mNs[ch].audioWaits.load(); }
    // Times the monitor set the channel up again for a new or lost source
    // (the first set-up included); counted from Open.
    int64_t Restarts(int ch) const { return mNs[ch].restarts.load(); }
    // Audio samples that came after their frame had been played, and samples
    // a frame played as silence because they had not come.
    int64_t AudioSamplesLate(int ch) const { return mNs[ch].ring ? mNs[ch].ring->samplesLate() : 0; }
    int64_t AudioSamplesMissing(int ch) const { return mNs[ch].ring ? mNs[ch].ring->samplesMissing() : 0; }
    int64_t WriteErrors(int ch) { return mChannel[ch].transferErrors.load(); }
    // Audio samples the ring holds: from where the next frame reads (or the
    // oldest block, before the picture and sound are aligned) to the newest.
    // Not samples written less samples read: aligning jumps the read position
    // over audio that is never read.
    int64_t RingFill(int ch) const { return mNs[ch].ring ? mNs[ch].ring->available() : 0; }
    int32_t RateType() const { return mRateType; }
    int32_t BufferLevel() const { return mBufferLevel; }

private:
    struct NsChannel {
        bool useFrameSync = false;
        int32_t sdiPixelFormat = 0;
        int32_t convertMode = 0;
        int32_t dropFrame = 0;
        NDIlib_recv_instance_t recv = nullptr;
        NDIlib_framesync_instance_t frameSync = nullptr;
        NDIlib_video_frame_v2_t slot[2];
        bool slotHeld[2] = {false, false};
        bool twoField = false;
        NDIlib_audio_frame_v2_t audio;
        std::unique_ptr<EngineAudioRing> ring;
        std::unique_ptr<EngineAudioResampler> resampler;
        std::vector<unsigned char> scale;
        std::vector<int32_t> syncAudio;
        EngineFormatChoice choice;
        int32_t sourceVideo = 0;   // under the input lock
        int32_t sourcePixel = 0;
        std::atomic<int64_t> framesReceived{0};
        std::atomic<int64_t> framesWritten{0};
        int64_t lastFrameId = -1;
        int64_t framesCounted = 0;
        int64_t firstVideoTs = 0;
        int64_t lastVideoTs = 0;
        int64_t firstVideoSys = 0;
        int64_t lastVideoSys = 0;
        std::atomic<int64_t> firstAudioTs{0};
        int64_t lastAudioTs = 0;
        int64_t audioTotal = 0;
        int64_t audioOffset = 0;
        int64_t deltaSum = 0;
        int64_t recvSum = 0;
        int32_t avgCount = 0;
        // Averages of the last 51 pictures: time-stamp step (100 ns) and
        // receive time (µs).
        int64_t deltaAverage = 0;
        int64_t recvAverage = 0;
        int64_t lastWrittenId = -1;  // card-transfer thread: id of the frame last written
        int64_t prevVideoSys = 0;
        int64_t prevVideoTs = 0;
        int64_t prevAudioSys = 0;
        int64_t prevAudioTc = 0;
        int64_t prevAudioTs = 0;
        // Card transfer times, averaged into the timing log.
        EngineDiag::TransferAverage transferAverage{"DMAT", 46, 2500};
        EngineDiag::DroppedFrames dropped;
        unsigned int tonePhase = 0;
        DeviceKdr7* device = nullptr;   // the channel's card channel objects, from Open to Close
        DeviceKdr7* device2 = nullptr;  // (the second for video plus key)
        int64_t audioSeen = 0;        // ring samples written at the last look
        int64_t picturesAtAudio = 0;  // pictures received when the ring last grew
        std::atomic<int64_t> audioWaits{0};
        std::atomic<int64_t> framesDropped{0};
        std::atomic<int64_t> restarts{0};
        int64_t cardDropsBase = 0;  // the card's drop count at the last video reset
        std::atomic<uint32_t> resetRequests{0};  // kReset* bits not yet taken
        int64_t unplayableReportUs = 0;  // receive thread: last status of a source the card cannot play
        // Written by the receive thread, read by it and by the card-transfer
        // thread's status: when the last new picture came (kept across restarts).
        std::atomic<int64_t> lastPictureUs{0};
        int64_t quietReportUs = 0;       // receive thread: last status sent while no picture comes
    };

    // Figure resets asked for, one bit per writing thread.
    static constexpr uint32_t kResetVideoReceive = 1, kResetVideoTransfer = 2, kResetAudioReceive = 4,
                              kResetAudioTransfer = 8;

    // Pictures received without new audio after which a source counts as
    // silent.
    static constexpr int kAudioQuietPictures = 12;
    // Frames the receive queue may hold beyond its depth.
    static constexpr int kQueueSlack = 6;
    // Frames of the pool kept out of the receive queue for the card, the
    // preview and the receive thread.
    static constexpr int kQueueReserve = 8;
    // DMAFrame: the frame's audio has not all come yet (nothing written).
    static constexpr int kAudioNotYet = -1;
    // No picture for this long: the channel's status says so (a source that
    // left or stopped sending), at most every kOwnStatusUs.
    static constexpr int64_t kQuietUs = 400000;
    static constexpr int64_t kOwnStatusUs = 500000;

    void DoRecThread(int ch);
    void DoDMAThread(int ch);
    void DoGUIThread(int ch);
    void LookAtChannel(int ch);
    int RecFrame(int ch, EngineDataFrame* frame);
    int RecFrameSync(int ch, EngineDataFrame* frame);
    void LogVideoFrameData(int ch, const NDIlib_video_frame_v2_t& v);
    void LogAudioFrameData(int ch, const NDIlib_audio_frame_v2_t& a);
    void LogDrift(int ch);
    bool StatsRowWanted(int ch) const;
    void WriteStatsRow(int ch, const char* row, bool flush);
    int FinishPicture(int ch, EngineDataFrame* frame, int64_t start, bool direct);
    void FreeNDIFrameSync(int ch);
    int CopyAudioNDIToFrame(int ch, unsigned long number, NDIlib_audio_frame_v2_t& block, StreamsDataFrame& frame);
    void FreeNDIFrame(int ch);
    bool SteadyInput(int ch);
    void ReportUnplayableSource(int ch);
    void ReportWithoutPictures(int ch);
    void WriteOwnStatus(int ch, long inputStatus, long ndiFormat);
    void RecordAudio(int ch, const NDIlib_audio_frame_v2_t& a);
    int DMAFrame(int ch, AcrFrame& f);
    int FrameSamples(int ch, unsigned long number);
    bool AudioPending(int ch, int need);
    void DropLateFrames(int ch);
    int CopyAudioRingToFrame(int ch, unsigned long n, StreamsDataFrame& frame, bool silence);
    void ResetFigures(int ch);
    // Zeroes the figures of the resets asked for that the calling thread
    // (receive or transfer) writes.
    void TakeFigureResets(int ch, bool receiveThread);

    NsChannel mNs[kChannels];
    std::atomic<int32_t> mRateType{0};
    std::atomic<int32_t> mBufferLevel{2};
    std::atomic<int32_t> mGenlockSource{0};
    int mConverterType = 2;
};
