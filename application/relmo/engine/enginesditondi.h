// The SDI-to-NDI engine of one bank: per valid channel a card channel object
// capturing the SDI input, an NDI sender under the channel's name, a frame
// pool and three real-time threads (card transfer, send, preview); a monitor
// thread starts a channel when its input becomes supported, parks it when the
// input goes away, and reads the NDI tally. Class id "EngineSDIToNDI".
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "engine.h"
#include "enginediagnostics.h"
#include "ndi.h"
#include "videoformat.h"

class DeviceKdr7;
class StreamsDataFrame;

typedef int32_t NDIPixelFormat;  // 0 8-bit UYVY, 1 16-bit P216
typedef int32_t TimecodeSrc;     // 0 none, 1 auto, 2 LTC, 3 VITC1, 4 VITC2, 5 UTC, 6 time of day, 7 frame count

class EngineSDIToNDI : public Engine {
    Q_OBJECT
public:
    EngineSDIToNDI(long cardIndex, NDIBankNum bank);
    ~EngineSDIToNDI() override;

    int Open() override;
    using StreamsLib::Open;
    int Close() override;
    int StartChannel(int ch) override;
    int StopChannel(int ch) override;
    bool WaitForThreadIdle(int ch);
    bool WaitForThreadShutdown(int ch) override;
    // Only a running channel's card-transfer thread takes frames.
    bool ChannelCarriesFrames(int ch) override;
    int Read(StreamsData& data) override;

    int SetPixelFormat(int ch, NDIPixelFormat format);
    int SetTimecodeSrc(int ch, TimecodeSrc source);
    int SetupNDIDest(int ch);
    void DestroyNDIDest(int ch);
    bool IsValidSDIInput(ZUK_VideoFormat format);

    // The card channel of an engine channel (bank 1 and 3: ch + 4).
    KDR7Channel CardChannel(int ch) const;

    // Frame path.
    int DMAFrame(int ch, AcrFrame& frame);
    int SetEngineStatus(int ch, StreamsDataFrame& frame);
    int AdjustAudioChannels(StreamsDataFrame& frame);
    int SendVideoFrame(int ch, AcrFrame& frame);
    int SendAudioFrame(int ch, AcrFrame& frame);
    // A buffer for the P216 frame's descriptor (line stride x yres x 2
    // bytes), kept while xres x yres stays the allocated size; false when
    // none could be made. DeAllocateP216Buffer frees it (allocated 0 x 0).
    static bool AllocateP216Buffer(EngineP216VideoFrame& f);
    static void DeAllocateP216Buffer(EngineP216VideoFrame& f);

    // Diagnostics; nothing on the service path calls them. Texts go to the
    // debug log (group kEngineDiagGroup), built only while it is active.
    // Burns the picture's timecode into it: 0 drawn, 16 not (format that
    // cannot be drawn, picture not a whole card raster).
    int RenderTC(StreamsDataFrame& frame) { return EngineDiag::RenderTC(&frame); }
    static bool CanRenderFormat(ZUK_PixelFormat f) { return EngineDiag::CanRenderFormat(f); }
    static int RenderPixelCadence(ZUK_PixelFormat f) { return EngineDiag::RenderPixelCadence(f); }
    void ShowBufferLevels(const char* name, AcrFrameQueue& queue) { EngineDiag::ShowBufferLevels(name, queue); }
    void DumpQueue(const char* name, AcrFrameQueue& queue) { EngineDiag::DumpQueue(name, queue); }
    // The ready ("rdy-"), transferred ("dma-") and sent ("snd-") queues of a
    // channel: their levels, or the frame numbers they hold.
    void ShowAllLevels(int ch);
    void ShowAllBuffers(int ch);
    void PrintVideoFrameData(int ch, const NDIlib_video_frame_v2_t& frame);
    void PrintAudioFrameData(int ch, const NDIlib_audio_frame_interleaved_32s_t& frame);
    // Writes the frame's picture bytes to kDumpFrameImageFile (or `path`).
    static constexpr const char* kDumpFrameImageFile = "relmo_sdi_frame.raw";
    bool DumpFrameImage(StreamsDataFrame& frame, const QString& path = QString(kDumpFrameImageFile))
    {
        return EngineDiag::DumpFrameImage(&frame, path);
    }

    // Figures for tests and benchmarks.
    int64_t FramesSent(int ch) const { return mSdi[ch].framesSent.load(); }
    int64_t SendGaps(int ch) const { return mSdi[ch].gaps.load(); }
    int64_t LastSentFrame(int ch) const { return mSdi[ch].lastSentFrame.load(); }
    NDIlib_tally_t Tally(int ch) const
    {
        NDIlib_tally_t t;
        t.on_program = mSdi[ch].onProgram.load();
        t.on_preview = mSdi[ch].onPreview.load();
        return t;
    }

private:
    struct SdiChannel {
        std::atomic<int64_t> lastSentFrame{0};
        int32_t videoSendCount = 0;
        int64_t videoSendSum = 0;
        int32_t audioSendCount = 0;
        int64_t audioSendSum = 0;
        std::atomic<int32_t> pixelFormat{0};
        std::atomic<int32_t> timecodeSource{1};
        NDIlib_send_instance_t sender = nullptr;
        std::atomic<bool> onProgram{false};
        std::atomic<bool> onPreview{false};
        std::atomic<int64_t> framesSent{0};
        std::atomic<int64_t> gaps{0};
        DeviceKdr7* device = nullptr;  // the channel's card channel object, from Open to Close
    };

    void DoDMAThread(int ch);
    void DoSndThread(int ch);
    void DoGUIThread(int ch);
    void LookAtChannel(int ch);
    void ResetChannelRecord(int ch);

    SdiChannel mSdi[kChannels];
};
