// The engine's handle on one channel of one KDR7 card: owns the opened card,
// sets the channel up for capture or playout (formats, audio, routing, the
// VireRoroveruz ring), paces a thread on the card's vertical interrupt and
// moves one pooled engine frame per call. Class id "DeviceKdr7".
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "ancillarydata_cea608.h"
#include "ancillarydata_cea708.h"
#include "engine.h"
#include "kdr7caption608types.h"
#include "kdr7captiondecoder708.h"
#include "kdr7captiontranslator608to708.h"
#include "kdr7card.h"
#include "streamslib.h"
#include "videoformat.h"
#include "system/zukpixelformat.h"
#include "system/zuktimebase.h"


// Keys of the stamp record ("StreamsDataStamp") a card channel answers, and
// the ring states it reports.
namespace EngineStampKey {
constexpr int kCookie = 2;  // user cookie of the ring's active frame
constexpr int kState = 3;   // an EngineRingState
} // namespace EngineStampKey
enum EngineRingState : long { kRingIdle = 0, kRingRunning = 1, kRingPaused = 2, kRingStopping = 3 };

// Keys of a frame's caption record (StreamsDataAncillary) beside its 608 pair
// and 708 bytes: whether the capture found captions, and the frame's
// timecode with its drop-frame flag.
namespace EngineCaptionKey {
constexpr int kFound = 8;
constexpr int kTimecode = 12;
constexpr int kDropFrame = 13;
} // namespace EngineCaptionKey

// One prepared test-pattern frame.
struct DevicePattern {
    std::vector<unsigned char> data;
    uint32_t frameBufferFormat = 0;
    int32_t pattern = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rowBytes = 0;
};

class DeviceKdr7 : public StreamsLib, public EngineCardChannel {
public:
    static constexpr unsigned kAncBytes = 2048;
    // Time-out of one wait on the card's vertical interrupt (a frame at 23.98 is 42 ms).
    static constexpr int kVerticalWaitMs = 100;

    // Makes the card object for a card index (the default opens a CKDR7Card);
    // tests pass a recording card here.
    using CardFactory = std::function<CKDR7Card*(uint16_t deviceIndex)>;

    DeviceKdr7();
    DeviceKdr7(long deviceIndex, KDR7Channel channel);
    DeviceKdr7(long deviceIndex, KDR7Channel channel, CardFactory factory);
    ~DeviceKdr7() override;
    DeviceKdr7(const DeviceKdr7&) = delete;
    DeviceKdr7& operator=(const DeviceKdr7&) = delete;

    int Query(StreamsData& data) override;
    int Open() override;
    using StreamsLib::Open;
    int Close() override;
    int Read(StreamsData& data) override;
    int Write(StreamsData& data) override;
    // The stop control (ring stopped and flushed).
    void stopStreaming() override;
    // The pause, flush and stop controls, in this order.
    void flushStreaming() override;

    void init();
    bool newDevice(long deviceIndex);
    void deleteDevice();

    void setDirection(StreamsDataDeviceMediaDirection direction);
    StreamsDataDeviceMediaDirection direction();
    void setVideoFormat(ZUK_VideoFormat format);
    // The channel's format as the card has it, read whole (six or seven
    // register reads).
    ZUK_VideoFormat videoFormat();
    // The channel's format for the frame paths. checkVideoFormat reads one
    // register, the channel's control word, and reads the whole format only
    // when that word changed or a second passed since the last whole read;
    // heldVideoFormat answers what the last check found, without a read
    // (it checks first when nothing was checked yet).
    ZUK_VideoFormat checkVideoFormat();
    ZUK_VideoFormat heldVideoFormat();
    ZUK_VideoFormat referenceFormat();
    // The reference input's format for the frames' status: read whole at
    // most once a second.
    ZUK_VideoFormat heldReferenceFormat();
    void setPixelFormat(ZUK_PixelFormat format);
    ZUK_PixelFormat pixelFormat();
    ZUK_PixelFormat defaultPixelFormat();
    bool canDoPixelFormat(ZUK_PixelFormat format);
    bool canDoVideoFormat(ZUK_VideoFormat format);
    bool setGenlockSource(SDIGenlockSource source);
    void setReferenceSource(KDR7ReferenceSource source);
    uint32_t getOutputInterruptCount();
    int unlockAllBuffers();
    bool setPattern(NDITestPattern pattern, bool first);
    DevicePattern* pattern(bool a) { return a ? &mPatternA : &mPatternB; }
    // Debug prints on standard output; nothing on the service path calls
    // them. A pattern's number, pixel format, height, width and row bytes;
    // a time in units of 100 ns as "tc=days:hours:minutes:seconds:frames"
    // at the time base's whole frame rate.
    static void printPattern(const DevicePattern* p);
    static void printEpocToTimecode(long t, const ZUKTimeBase& timeBase);

    static int64_t timeNowUs();
    static int64_t timeSinceMidnightUs();
    static int64_t timeAcToUs(int64_t t) { return t / 10; }

    // Set-up and routing.
    int initForStreaming();
    int initForStreamingHD();
    int initForStreamingVK();
    int initForStreamingUHD();
    ZUK_VideoFormat inputVideoFormat(SDI4KTransport& transport);
    void clearRouting(KDR7Channel channel);
    KDR7VideoFormat validVideoKeyInput(KDR7VideoFormat format);
    KDR7VideoFormat validUHDInput(KDR7VideoFormat format, SDI4KTransport& transport);
    void setupSDITransmitters(KDR7Channel first, unsigned count);

    // VireRoroveruz and frame transfer.
    int setupVireRoroveruz(bool input);
    int setupVireRoroveruzUHD(bool input);
    bool startMedia();
    bool pauseMedia(bool pause);
    bool stopMedia();
    bool flushMedia();
    int waitForVerticalInterrupt();
    int prepareInputFrame(StreamsData& frame);
    int resetInputFrame(StreamsData& frame);
    int prepareOutputFrame(StreamsData& frame, ZUK_VideoFormat videoFormat, ZUK_PixelFormat pixelFormat);
    ZUKTimeBase videoTimeBase();
    int transferFrame(StreamsData& frame, long frameCount, bool output, bool black, bool muteAudio, bool showPattern);
    int readFrame(StreamsData& frame, long frameCount, bool black, bool muteAudio, bool showPattern)
    {
        return mCard ? transferFrame(frame, frameCount, false, black, muteAudio, showPattern) : 6;
    }
    int writeFrame(StreamsData& frame) { return mCard ? transferFrame(frame, 0, true, false, false, false) : 6; }
    int getInputTimeCode(long& timecode, long frameCount, bool& dropFrame, ZUKTimeBase timeBase);
    static KDR7Crosspoint getCrossPt(KDR7Channel channel, bool input);

    // Captions carried in the anc buffers (only while captionsEnabled).
    bool extract608Data(ZUK_VideoFormat format, const void* ancBuffer, unsigned size, StreamsData* captionRecord);
    bool extract708Data(const void* ancBuffer, unsigned size, StreamsData* captionRecord);
    bool copy708To608(const void* cdp, size_t size, CaptionData& out);
    bool copy608To708(ZUK_VideoFormat format, const CaptionData& data, void* out, size_t& ioSize);
    static bool packCdp(const void* packet, size_t packetSize, void* out, size_t& ioSize);
    // The caption steps of a transfer (also run alone by tests): before a
    // playout transfer the record's captions into the anc buffers; after a
    // capture transfer the captions of the anc buffers (the bytes the
    // transfer filled in each field) into the record. Neither allocates once
    // the caption converters are made and their buffers have grown.
    void playoutCaptions(StreamsData* caption);
    void captureCaptions(StreamsData* caption, uint32_t field1Bytes, uint32_t field2Bytes);
    // The card's anc buffers of the last transfer (field 1, field 2).
    const void* ancField1() const { return mAncField1; }
    const void* ancField2() const { return mAncField2; }

    // Fields the engines set directly.
    CKDR7Card* card() { return mCard; }
    KDR7Channel channel() const { return mChannel; }
    int32_t mode = Engine::kNone;  // the engine type the channel is set up for
    ZUK_PixelFormat defaultPixel = ZUK_PixelFormat(2);
    int32_t timecodeSource = 1;
    bool captionsEnabled = false;
    SDI4KTransport input4KTransport = 0;
    SDI4KTransport output4KTransport = 0;
    uint32_t outputFrameCount = 7;
    uint32_t inputFrameCount = 7;
    // Reference the video-plus-key capture set-up selects; INVALID leaves the
    // card's reference as it is.
    KDR7ReferenceSource keyReferenceSource = KDR7_REFERENCE_INVALID;
    uint32_t audioChannelCount = 16;

    // The last VireRoroveruz status read from the card (any thread).
    VIREROROVERUZ_STATUS lastStatus();

    // Transfer statistics (count restarts at 2500).
    uint32_t transferCount() const { return mTransferCount; }

private:
    // The single-raster set-ups: HD, or video plus key (fill on this
    // channel, key on the next) when `key`.
    int initForStreamingOneRaster(bool key);
    int setupInputVideo(bool key);
    int setupOutputVideo(bool key);
    int setupInputVideoUHD();
    int setupOutputVideoUHD();
    int setupOutputAudioUHD();
    void routeInputSignalVK();
    void routeInputSignalUHD();
    void routeOutputSignalVK();
    void routeOutputSignalUHD();
    void setupColorSpaceForKey();
    void connect(KDR7InputCrosspointID input, KDR7OutputCrosspointID output);
    // Caption packets written one after another into the anc buffers.
    struct AncWriter {
        u8* field1;
        u8* field2;  // null: progressive, one buffer
        bool progressive;
        uint32_t field2First;  // first line of field 2
        uint32_t field1Used = 0;
        uint32_t field2Used = 0;
        void write(ZUKAncillaryData& packet);
    };
    bool findAncPacket(const void* ancBuffer, unsigned size, ZUKAncDataType type, ZUKAncillaryData& found);
    CaptionData playoutPair(StreamsData* record, const uint8_t*& bytes, size_t& byteCount);
    void insert608Data(StreamsData* captionRecord, AncWriter& out);
    void insert708Data(StreamsData* captionRecord, ZUK_VideoFormat format, AncWriter& out);
    void remember(const VIREROROVERUZ_STATUS& status, const FRAME_STAMP* stamp);
    int setupInputAudio();
    int setupOutputAudio();
    void routeInputSignalHD();
    void routeOutputSignalHD();
    void setupBToAConverter(KDR7VideoFormat format);
    bool lockBuffer(void* address, uint32_t bytes);
    void unlockBuffer(void* address);

    CardFactory mFactory;
    CKDR7Card* mCard = nullptr;
    KDR7DeviceID mDeviceID = KDR7DeviceID(0xFFFFFFFF);
    KDR7Channel mChannel = KDR7_CHANNEL1;
    KDR7AudioSystem mAudioSystem = KDR7_AUDIOSYSTEM_INVALID;
    KDR7FrameBufferFormat mFrameBufferFormat = KDR7_FBF_INVALID;
    KDR7VideoFormat mVideoFormat = KDR7_FORMAT_UNKNOWN;
    void* mAncField1 = nullptr;
    void* mAncField2 = nullptr;  // second half is the caption-packet scratch
    bool mOpen = false;
    VIREROROVERUZ_TRANSFER mTransfer;
    std::mutex mStatusMutex;  // guards mStatus and mFrameStamp
    VIREROROVERUZ_STATUS mStatus;
    FRAME_STAMP mFrameStamp;
    DevicePattern mPatternA;
    DevicePattern mPatternB;
    // Caption conversion, made on first use and kept for the life of the object.
    CKDR7CaptionDecoder708Ptr mCaptionDecoder;
    CKDR7CaptionTranslator608to708Ptr mCaptionTranslator;
    // Caption packets reused from frame to frame: their payloads keep their
    // capacity, so the caption steps allocate nothing once running.
    ZUKAncillaryData mAncScratch;
    ZUKAncillaryData mAncFound;
    ZUKAncillaryData_Cea608_Line21 mLine21In;
    ZUKAncillaryData_Cea608_Line21 mLine21Out;
    ZUKAncillaryData_Cea608_Vanc mVanc608;
    ZUKAncillaryData_Cea708 mCdpPacket;
    uint32_t mTransferCount = 0;
    int64_t mTransferTimeTotal = 0;

    // DMA buffers this object locked (address, bytes); its stop unlocks only these.
    std::vector<std::pair<void*, uint32_t>> mLocked;
    std::mutex mLockedMutex;

    // Vertical-interrupt wait shared between threads: one thread waits on the
    // card, the others wait for the generation to move on (with a time-out).
    std::recursive_mutex mWaitLock;
    std::mutex mSignalMutex;
    std::condition_variable mSignal;
    uint64_t mGeneration = 0;

    // The format the frame paths use, with what its check compares.
    static constexpr uint64_t kFormatRereadMs = 1000;
    std::mutex mFormatMutex;
    ZUK_VideoFormat mHeldFormat = ZUK_VideoFormat(0);  // under mFormatMutex, as the four below
    bool mFormatKnown = false;
    uint32_t mFormatRegister = 0;
    uint32_t mFormatWord = 0;
    uint64_t mFormatReadMs = 0;
    bool mReferenceKnown = false;
    ZUK_VideoFormat mReference = ZUK_VideoFormat_Unknown;
    uint64_t mReferenceReadMs = 0;
};
