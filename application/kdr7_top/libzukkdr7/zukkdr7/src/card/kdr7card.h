// The card class: one KDR7 device as the rest of the system sees it.
//
// CKDR7Card opens a card through the Linux driver interface and programs it
// register by register. Every operation is virtual: the operations call one
// another through the dispatch table, so a derived class (a test's recording
// card, for example) inherits them and may replace any of them.
//
// The class is built up across several source files, one per area:
//   kdr7card.cpp              construction, opening, identity, capability wrappers
//   kdr7cardvideo.cpp         video format, standard, geometry, multi-format mode
//   kdr7cardquad.cpp          quad, quad-quad, square division, two-sample interleave
//   kdr7cardframestore.cpp    frame stores, frame-buffer size and count
//   kdr7cardinterrupts.cpp    interrupt enables, event subscriptions, vertical waits
//   kdr7cardvpid.cpp          SDI VPID registers and HDR descriptors
//   kdr7cardtiming.cpp        output timing word
//   kdr7cardrouting.cpp       the crosspoint matrix
//   kdr7cardvireroroveruz.cpp, kdr7cardaudio*.cpp, kdr7cardanc*.cpp, kdr7cardaudit.cpp
//                             VireRoroveruz, audio systems, anc engines, frame-memory audit
//   kdr7cardio.cpp, kdr7carddetect.cpp, kdr7carddma.cpp, kdr7cardregisters.cpp
//                             SDI I/O, input detection, timecode registers, DMA
//   kdr7cardmixer.cpp, kdr7cardhdmi.cpp, kdr7cardhevc.cpp, kdr7cardconverter.cpp,
//   kdr7cardhdr.cpp, kdr7cardcsc.cpp, kdr7cardlut.cpp, kdr7cardluttables.cpp
//                             mixers and keyers, HDMI, codec messages, converters,
//                             HDMI HDR metadata, colour-space converters and LUTs
//   kdr7cardfirmware.cpp      installed firmware, dynamic loading, main-flash programming
//
// Register conventions: a field is addressed by register number, mask
// (already shifted into place) and shift. Registers that several parts of the
// service program (global and channel control) are only ever changed through
// the driver's masked write, never by a read-modify-write of the whole word in
// user space, so concurrent programming of other fields is never lost.
#ifndef KDR7CARD_H
#define KDR7CARD_H

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "kdr7cardaudio.h"
#include "kdr7cardiotypes.h"
#include "kdr7cardpicturetypes.h"
#include "kdr7devicefeatures.h"
#include "kdr7formatdescriptor.h"
#include "kdr7publicinterface.h"
#include "kdr7signalrouter.h"
#include "kdr7types.h"
#include "lin/kdr7linuxdriverinterface.h"

// FPGA of a card: 0 is the video-processing FPGA.
typedef uint32_t KDR7XilinxFPGA;

// Whole contents of the two video interrupt control registers (20 and 266).
typedef uint32_t KDR7InterruptMask;
typedef uint32_t KDR7Interrupt2Mask;

// Per-channel frame-store layout values, stored and returned unchanged.
typedef enum _KDR7VideoFrameBufferOrientation : uint32_t {
    KDR7_FRAMEBUFFER_ORIENTATION_TOPDOWN = 0,
    KDR7_FRAMEBUFFER_ORIENTATION_BOTTOMUP = 1,
    KDR7_FRAMEBUFFER_ORIENTATION_INVALID = 2,
} KDR7VideoFrameBufferOrientation;

typedef enum _KDR7QuarterSizeExpandMode : uint32_t {
    KDR7_QUARTERSIZE_EXPAND_OFF = 0,
    KDR7_QUARTERSIZE_EXPAND_ON = 1,
    KDR7_QUARTERSIZE_EXPAND_INVALID = 2,
} KDR7QuarterSizeExpandMode;

typedef enum _KDR7EncodeAsPSF : uint32_t {
    KDR7_NOPSF = 0,
    KDR7_ISPSF = 1,
    KDR7_INVALID_ENCODEASPSF = 2,
} KDR7EncodeAsPSF;

typedef enum _KDR7FrameBufferQuality : uint32_t {
    KDR7_FBQUALITY_LOW = 1,
    KDR7_FBQUALITY_MEDIUM = 2,
    KDR7_FBQUALITY_HIGH = 3,
    KDR7_FBQUALITY_INVALID = 5,
} KDR7FrameBufferQuality;

// Capability view of one card: answers through the card's own driver
// interface (boolean and numeric device parameters).
class KDR7DeviceFeatures {
   public:
    explicit KDR7DeviceFeatures(CKDR7DriverInterface& device) : mDevice(device) {}
    bool IsSupported(KDR7BoolParamID id) const { return mDevice.IsSupported(id); }
    uint32_t GetNumSupported(KDR7NumericParamID id) const { return mDevice.GetNumSupported(id); }
    bool CanDoAnalogAudio() const { return IsSupported(9); }
    bool CanDoAudio96K() const { return IsSupported(15); }
    bool CanDoAudioMixer() const { return IsSupported(84); }
    uint32_t GetNumAudioSystems() const { return GetNumSupported(2019); }
    uint32_t GetNumHDMIVideoInputs() const { return GetNumSupported(2029); }
    uint32_t GetNumHDMIVideoOutputs() const { return GetNumSupported(2030); }
    uint32_t GetMaxAudioChannels() const
    {
        return IsSupported(14) ? 8 : IsSupported(13) ? 6 : IsSupported(12) ? 2 : 1;
    }

   private:
    CKDR7DriverInterface& mDevice;
};

// The virtual operations are declared in the order of the card's dispatch
// table (a derived class such as the flash programmer appends its own after
// them); each heading names the area of the run that follows it.
class CKDR7Card : public CKDR7LinuxDriverInterface {
   public:
    CKDR7Card();
    CKDR7Card(uint16_t index, const std::string& specification);
    ~CKDR7Card() override;
    // An empty buffer (no address, no bytes).
    static const KDR7Buffer NULL_POINTER;

    // ------------------------------------------- identity and capabilities
    virtual std::string GetDisplayName();
    virtual std::string GetModelName();
    virtual uint32_t GetDeviceVersion();
    virtual std::string GetDeviceVersionString();
    virtual std::string GetDriverVersionString();
    virtual bool GetDriverVersionComponents(uint16_t& major, uint16_t& minor, uint16_t& point, uint16_t& build);
    virtual uint64_t GetSerialNumber();
    virtual bool GetSerialNumberString(std::string& serial);

    // ---------------------------------------------------- device registers
    virtual bool GetPCIDeviceID(uint32_t& id);

    // ------------------------------------------- identity and capabilities
    virtual KDR7BreakoutType GetBreakoutHardware();
    virtual KDR7DeviceFeatures& features() { return mFeatures; }
    virtual bool DeviceCanDoFormat(KDR7FrameRate rate, KDR7FrameGeometry geometry, KDR7Standard standard);
    virtual bool DeviceCanDo3GOut(uint16_t index);
    virtual bool DeviceCanDoLTCEmbeddedN(uint16_t index);
    virtual uint32_t DeviceGetFrameBufferSize();
    virtual uint32_t DeviceGetNumberFrameBuffers();
    virtual uint32_t DeviceGetAudioFrameBuffer();
    virtual uint32_t DeviceGetAudioFrameBuffer2();
    virtual uint32_t DeviceGetFrameBufferSize(KDR7FrameGeometry geometry, KDR7FrameBufferFormat format);
    virtual uint32_t DeviceGetNumberFrameBuffers(KDR7FrameGeometry geometry, KDR7FrameBufferFormat format);
    virtual uint32_t DeviceGetAudioFrameBuffer(KDR7FrameGeometry geometry, KDR7FrameBufferFormat format);
    virtual uint32_t DeviceGetAudioFrameBuffer2(KDR7FrameGeometry geometry, KDR7FrameBufferFormat format);
    virtual bool DeviceCanDoVideoFormat(KDR7VideoFormat format);
    virtual bool DeviceCanDoFrameBufferFormat(KDR7FrameBufferFormat format);
    virtual bool DeviceCanDoWidget(KDR7WidgetID widget);
    virtual bool DeviceCanDoConversionMode(KDR7ConversionMode mode);
    virtual bool DeviceCanDoDSKMode(KDR7DSKMode mode);
    virtual bool DeviceCanDoInputSource(KDR7InputSource source);
    virtual bool DeviceCanDoAudioMixer();
    virtual bool DeviceCanDoHDMIQuadRasterConversion();
    virtual bool DeviceIsQelv();
    virtual bool DeviceHasMicInput();

    // ----------------------------------------------------------------- DMA
    virtual bool DMARead(uint32_t frame, uint32_t* buffer, uint32_t offset, uint32_t bytes);
    virtual bool DMAWrite(uint32_t frame, const uint32_t* buffer, uint32_t offset, uint32_t bytes);
    virtual bool DMAReadFrame(uint32_t frame, uint32_t* buffer, uint32_t bytes);
    virtual bool DMAReadFrame(uint32_t frame, uint32_t* buffer, uint32_t bytes, KDR7Channel channel);
    virtual bool DMAWriteFrame(uint32_t frame, const uint32_t* buffer, uint32_t bytes);
    virtual bool DMAWriteFrame(uint32_t frame, const uint32_t* buffer, uint32_t bytes, KDR7Channel channel);
    virtual bool DMAReadSegments(uint32_t frame, uint32_t* buffer, uint32_t offset, uint32_t bytes,
                                 uint32_t numSegments, uint32_t hostPitch, uint32_t cardPitch);
    virtual bool DMAWriteSegments(uint32_t frame, const uint32_t* buffer, uint32_t offset, uint32_t bytes,
                                  uint32_t numSegments, uint32_t hostPitch, uint32_t cardPitch);
    virtual bool DmaP2PTargetFrame(KDR7Channel channel, uint32_t frame, uint32_t frameOffset,
                                   VIREROROVERUZ_P2P_STRUCT* p2p);
    virtual bool DmaP2PTransferFrame(KDR7DMAEngine engine, uint32_t frame, uint32_t frameOffset,
                                     uint32_t transferSize, uint32_t numSegments, uint32_t segmentTargetPitch,
                                     uint32_t segmentCardPitch, VIREROROVERUZ_P2P_STRUCT* p2p);

    // ----------------------------- audio, ancillary data and VireRoroveruz
    virtual bool DMAReadAudio(KDR7AudioSystem audioSystem, uint32_t* buffer, uint32_t offset, uint32_t bytes);
    virtual bool DMAWriteAudio(KDR7AudioSystem audioSystem, const uint32_t* buffer, uint32_t offset, uint32_t bytes);
    virtual bool DMAReadAnc(uint32_t frame, KDR7Buffer& field1, KDR7Buffer& field2,
                            KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool DMAWriteAnc(uint32_t frame, KDR7Buffer& field1, KDR7Buffer& field2,
                             KDR7Channel channel = KDR7_CHANNEL1);

    // ----------------------------------------------------------------- DMA
    virtual bool DMAWriteLUTTable(uint32_t frame, const uint32_t* lut, uint32_t lutIndex, uint32_t bytes);
    virtual bool DMABufferLock(const KDR7Buffer& buffer, bool map = false, bool rdma = false);
    virtual bool DMABufferLock(const uint32_t* address, uint32_t bytes, bool map = false, bool rdma = false);
    virtual bool DMABufferUnlock(const KDR7Buffer& buffer);
    virtual bool DMABufferUnlock(const uint32_t* address, uint32_t bytes);
    virtual bool DMABufferUnlockAll();
    virtual bool DMABufferAutoLock(bool enable, bool map = false, uint64_t maxLockSize = 0);
    virtual bool DMAClearAncRegion(uint16_t startFrame, uint16_t endFrame,
                                   KDR7AncillaryDataRegion region = KDR7_AncRgn_All,
                                   KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetDeviceFrameInfo(uint16_t frame, KDR7Channel channel, uint64_t& address, uint64_t& length);
    virtual bool GetDeviceFrameInfo(uint16_t frame, KDR7Channel channel, uint32_t& frameSize, bool& multiFormat,
                                    bool& quad, bool& quadQuad, bool& squares, bool& tsi, uint64_t& address,
                                    uint64_t& length);
    virtual bool DeviceAddressToFrameNumber(uint64_t address, uint16_t& frame, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetAncRegionOffsetAndSize(uint32_t& offset, uint32_t& size, KDR7AncillaryDataRegion region);
    virtual bool GetAncRegionOffsetFromBottom(uint32_t& offset, KDR7AncillaryDataRegion region);

    // --------------------------------- video format, standard and geometry
    virtual bool SetVideoFormat(KDR7VideoFormat format, bool keepOffsets = false, bool unused = false,
                                KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetVideoFormat(const KDR7ChannelSet& channels, KDR7VideoFormat format, bool keepOffsets = false);
    virtual bool SetFrameGeometry(KDR7FrameGeometry geometry, bool unused = false, KDR7Channel channel = KDR7_CHANNEL1);

    // -------------------------------------------------------- frame stores
    virtual bool SetFrameBufferFormat(KDR7Channel channel, KDR7FrameBufferFormat format, bool unused = false,
                                      KDR7VPIDTransferCharacteristics transfer = KDR7VPIDTransfer_SDR,
                                      KDR7VPIDColorimetry colorimetry = KDR7VPIDColorimetry_Rec709,
                                      KDR7VPIDLuminance luminance = KDR7VPIDLuminance_YCbCr);
    virtual bool SetFrameBufferFormat(const KDR7ChannelSet& channels, KDR7FrameBufferFormat format,
                                      bool unused = false,
                                      KDR7VPIDTransferCharacteristics transfer = KDR7VPIDTransfer_SDR,
                                      KDR7VPIDColorimetry colorimetry = KDR7VPIDColorimetry_Rec709,
                                      KDR7VPIDLuminance luminance = KDR7VPIDLuminance_YCbCr);

    // -------------------------------- reference and input-format detection
    virtual bool SetReference(KDR7ReferenceSource source, bool keepFramePulseSelect = false);
    virtual bool GetReference(KDR7ReferenceSource& source);
    virtual bool EnableFramePulseReference(bool enable);
    virtual bool GetEnableFramePulseReference(bool& enabled);
    virtual bool SetFramePulseReference(KDR7ReferenceSource source);
    virtual bool GetFramePulseReference(KDR7ReferenceSource& source);

    // ---------------------------------------------------- device registers
    virtual bool GetEveryFrameServices(KDR7EveryFrameTaskMode& mode);
    virtual bool SetEveryFrameServices(KDR7EveryFrameTaskMode mode);

    // -------------------------------------------------------- frame stores
    virtual bool SetMode(KDR7Channel channel, KDR7Mode mode, bool unused = false);
    virtual bool SetMode(const KDR7ChannelSet& channels, KDR7Mode mode);
    virtual bool GetMode(KDR7Channel channel, KDR7Mode& mode);

    // --------------------------------- video format, standard and geometry
    virtual bool GetFrameGeometry(KDR7FrameGeometry& geometry, KDR7Channel channel = KDR7_CHANNEL1);

    // -------------------------------------------------------- frame stores
    virtual bool GetFrameBufferFormat(KDR7Channel channel, KDR7FrameBufferFormat& format);

    // --------------------------------- video format, standard and geometry
    virtual bool GetSupportedVideoFormats(KDR7VideoFormatSet& formats);
    virtual bool GetVideoFormat(KDR7VideoFormat& format, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetStandard(KDR7Standard standard, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetStandard(KDR7Standard& standard, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool IsProgressiveStandard(bool& progressive, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool IsSDStandard(bool& sd, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetFrameRate(KDR7FrameRate rate, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetFrameRate(KDR7FrameRate& rate, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetSmpte372(uint32_t value, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetSmpte372(uint32_t& value, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetProgressivePicture(uint32_t value);
    virtual bool GetProgressivePicture(uint32_t& value);

    // ----------------------------- quad, quad-quad, squares and interleave
    virtual bool SetQuadFrameEnable(bool enable, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetQuadFrameEnable(bool& enabled, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetQuadQuadFrameEnable(bool enable, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetQuadQuadFrameEnable(bool& enabled, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetQuadQuadSquaresEnable(bool enable, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetQuadQuadSquaresEnable(bool& enabled, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool Set4kSquaresEnable(bool enable, KDR7Channel channel);
    virtual bool Get4kSquaresEnable(bool& enabled, KDR7Channel channel);
    virtual bool SetTsiFrameEnable(bool enable, KDR7Channel channel);
    virtual bool GetTsiFrameEnable(bool& enabled, KDR7Channel channel);
    virtual bool GetTsiMuxSyncFail(bool& failed, KDR7Channel channel);

    // -------------------------------------------------------- frame stores
    virtual bool SetFrameBufferQuarterSizeMode(KDR7Channel channel, KDR7QuarterSizeExpandMode mode);
    virtual bool GetFrameBufferQuarterSizeMode(KDR7Channel channel, KDR7QuarterSizeExpandMode& mode);
    virtual bool SetFrameBufferQuality(KDR7Channel channel, KDR7FrameBufferQuality quality);
    virtual bool GetFrameBufferQuality(KDR7Channel channel, KDR7FrameBufferQuality& quality);
    virtual bool SetEncodeAsPSF(KDR7Channel channel, KDR7EncodeAsPSF mode);
    virtual bool GetEncodeAsPSF(KDR7Channel channel, KDR7EncodeAsPSF& mode);
    virtual bool SetFrameBufferOrientation(KDR7Channel channel, KDR7VideoFrameBufferOrientation value);
    virtual bool GetFrameBufferOrientation(KDR7Channel channel, KDR7VideoFrameBufferOrientation& value);

    // ---------------------------------------------------- device registers
    virtual bool SetAlphaFromInput2Bit(uint32_t value);
    virtual bool GetAlphaFromInput2Bit(uint32_t& value);

    // -------------------------------------------------------- frame stores
    virtual bool SetOutputFrame(KDR7Channel channel, uint32_t frame);
    virtual bool GetOutputFrame(KDR7Channel channel, uint32_t& frame);
    virtual bool SetInputFrame(KDR7Channel channel, uint32_t frame);
    virtual bool GetInputFrame(KDR7Channel channel, uint32_t& frame);

    // ---------------------------------------------- SDI inputs and outputs
    virtual bool SetDualLinkOutputEnable(bool enable);
    virtual bool GetDualLinkOutputEnable(bool& enabled);
    virtual bool SetDualLinkInputEnable(bool enable);
    virtual bool GetDualLinkInputEnable(bool& enabled);

    // ---------------------------------------------------- device registers
    virtual bool SetVideoLimiting(KDR7VideoLimiting value);
    virtual bool GetVideoLimiting(KDR7VideoLimiting& value);

    // ---------------------------------------- VANC geometry and data shift
    virtual bool SetEnableVANCData(bool enable, bool taller, KDR7Standard standard, KDR7FrameGeometry geometry,
                                   KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetEnableVANCData(bool enable, bool taller = false, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetVANCMode(KDR7VANCMode mode, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetVANCMode(const KDR7ChannelSet& channels, KDR7VANCMode mode);
    virtual bool GetVANCMode(KDR7VANCMode& mode, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetVANCShiftMode(KDR7Channel channel, KDR7VANCDataShiftMode mode);
    virtual bool SetVANCShiftMode(const KDR7ChannelSet& channels, KDR7VANCDataShiftMode mode);
    virtual bool GetVANCShiftMode(KDR7Channel channel, KDR7VANCDataShiftMode& mode);
    virtual bool SetPulldownMode(KDR7Channel channel, bool enable);
    virtual bool GetPulldownMode(KDR7Channel channel, bool& enabled);

    // ---------------------------------------------------- device registers
    virtual bool ReadLineCount(uint32_t& line);
    virtual bool SetDefaultVideoOutMode(uint32_t mode);
    virtual bool GetDefaultVideoOutMode(uint32_t& mode);

    // ---------------------------------------- VANC geometry and data shift
    virtual bool GetActiveFrameDimensions(KDR7FrameDimensions& dimensions, KDR7Channel channel = KDR7_CHANNEL1);
    virtual KDR7FrameDimensions GetActiveFrameDimensions(KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetNumberActiveLines(uint32_t& lines);

    // -------------------------------------------------------- frame stores
    virtual bool FlipFlopPage(KDR7Channel channel);
    virtual bool SetPCIAccessFrame(KDR7Channel channel, uint32_t frame, bool wait = true);
    virtual bool GetPCIAccessFrame(KDR7Channel channel, uint32_t& frame);

    // ---------------------------------------- VANC geometry and data shift
    virtual bool SetEnableVANCData(const KDR7ChannelSet& channels, bool enable, bool taller = false);
    virtual bool SetVANCMode(KDR7VANCMode mode, KDR7Standard standard, KDR7FrameGeometry geometry,
                             KDR7Channel channel = KDR7_CHANNEL1);

    // --------------------------------------------------- mixers and keyers
    // Mixer and keyer (mixers count from 0)
    virtual bool SetMixerVancOutputFromForeground(uint16_t mixer, bool fromForeground);
    virtual bool GetMixerVancOutputFromForeground(uint16_t mixer, bool& fromForeground);
    virtual bool SetMixerFGInputControl(uint16_t mixer, KDR7MixerKeyerInputControl control);
    virtual bool GetMixerFGInputControl(uint16_t mixer, KDR7MixerKeyerInputControl& control);
    virtual bool SetMixerBGInputControl(uint16_t mixer, KDR7MixerKeyerInputControl control);
    virtual bool GetMixerBGInputControl(uint16_t mixer, KDR7MixerKeyerInputControl& control);
    virtual bool SetMixerMode(uint16_t mixer, KDR7MixerKeyerMode mode);
    virtual bool GetMixerMode(uint16_t mixer, KDR7MixerKeyerMode& mode);
    virtual bool SetMixerCoefficient(uint16_t mixer, uint32_t coefficient);
    virtual bool GetMixerCoefficient(uint16_t mixer, uint32_t& coefficient);
    virtual bool GetMixerSyncStatus(uint16_t mixer, bool& inSync);
    virtual bool GetMixerFGMatteEnabled(uint16_t mixer, bool& enabled);
    virtual bool SetMixerFGMatteEnabled(uint16_t mixer, bool enable);
    virtual bool GetMixerBGMatteEnabled(uint16_t mixer, bool& enabled);
    virtual bool SetMixerBGMatteEnabled(uint16_t mixer, bool enable);
    virtual bool GetMixerMatteColor(uint16_t mixer, YCbCr10BitPixel& color);
    virtual bool SetMixerMatteColor(uint16_t mixer, YCbCr10BitPixel color);
    virtual bool MixerHasRGBModeSupport(uint16_t mixer, bool& supported);
    virtual bool SetMixerRGBRange(uint16_t mixer, KDR7MixerRGBRange range);
    virtual bool GetMixerRGBRange(uint16_t mixer, KDR7MixerRGBRange& range);

    // ----------------------------- audio, ancillary data and VireRoroveruz
    virtual bool SetNumberAudioChannels(uint32_t count, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool SetNumberAudioChannels(uint32_t count, const KDR7AudioSystemSet& audioSystems);
    virtual bool GetNumberAudioChannels(uint32_t& count, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool SetAudioRate(KDR7AudioRate rate, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool GetAudioRate(KDR7AudioRate& rate, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool SetAudioBufferSize(KDR7AudioBufferSize size, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool SetAudioBufferSize(KDR7AudioBufferSize size, const KDR7AudioSystemSet& audioSystems);
    virtual bool GetAudioBufferSize(KDR7AudioBufferSize& size, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool SetAudio20BitMode(KDR7AudioSystem audioSystem, bool enable);
    virtual bool GetAudio20BitMode(KDR7AudioSystem audioSystem, bool& enabled);
    virtual bool SetAudioLoopBack(KDR7AudioLoopBack mode, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool SetAudioLoopBack(KDR7AudioLoopBack mode, const KDR7AudioSystemSet& audioSystems);
    virtual bool GetAudioLoopBack(KDR7AudioLoopBack& mode, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool SetAudioAnalogLevel(KDR7AudioLevel level, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool GetAudioAnalogLevel(KDR7AudioLevel& level, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool SetEncodedAudioMode(KDR7EncodedAudioMode mode, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool GetEncodedAudioMode(KDR7EncodedAudioMode& mode, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool SetEmbeddedAudioClock(KDR7EmbeddedAudioClock clock, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool GetEmbeddedAudioClock(KDR7EmbeddedAudioClock& clock, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool GetAudioWrapAddress(uint32_t& address, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool GetAudioReadOffset(uint32_t& offset, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    // Card offset of an audio system's buffer (64-bit: memory may exceed 4 GiB).
    virtual bool GetAudioMemoryOffset(uint64_t inOffset, uint64_t& outAbsOffset, KDR7AudioSystem audioSystem,
                                      bool captureBuffer = false);
    virtual bool ReadAudioLastOut(uint32_t& value, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool ReadAudioLastIn(uint32_t& value, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool StartAudioOutput(KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1, bool waitForVBI = false);
    virtual bool StopAudioOutput(KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool IsAudioOutputRunning(KDR7AudioSystem audioSystem, bool& running);
    virtual bool SetAudioOutputPause(KDR7AudioSystem audioSystem, bool pause);
    virtual bool GetAudioOutputPause(KDR7AudioSystem audioSystem, bool& paused);
    virtual bool StartAudioInput(KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1, bool waitForVBI = false);
    virtual bool StopAudioInput(KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool IsAudioInputRunning(KDR7AudioSystem audioSystem, bool& running);
    virtual bool SetAudioCaptureEnable(KDR7AudioSystem audioSystem, bool enable);
    virtual bool GetAudioCaptureEnable(KDR7AudioSystem audioSystem, bool& enabled);
    virtual bool SetAudioPlayCaptureModeEnable(KDR7AudioSystem audioSystem, bool enable);
    virtual bool GetAudioPlayCaptureModeEnable(KDR7AudioSystem audioSystem, bool& enabled);
    virtual bool SetAudioInputDelay(KDR7AudioSystem audioSystem, uint32_t delay);
    virtual bool GetAudioInputDelay(KDR7AudioSystem audioSystem, uint32_t& delay);
    virtual bool SetAudioOutputDelay(KDR7AudioSystem audioSystem, uint32_t delay);
    virtual bool GetAudioOutputDelay(KDR7AudioSystem audioSystem, uint32_t& delay);
    virtual bool SetAudioPCMControl(KDR7AudioSystem audioSystem, bool nonPCM);
    virtual bool GetAudioPCMControl(KDR7AudioSystem audioSystem, bool& nonPCM);
    virtual bool SetAudioPCMControl(KDR7AudioSystem audioSystem, KDR7AudioChannelPair pair, bool nonPCM);
    virtual bool SetAudioPCMControl(KDR7AudioSystem audioSystem, const KDR7AudioChannelPairs& nonPCMPairs);
    virtual bool GetAudioPCMControl(KDR7AudioSystem audioSystem, KDR7AudioChannelPair pair, bool& nonPCM);
    virtual bool GetAudioPCMControl(KDR7AudioSystem audioSystem, KDR7AudioChannelPairs& nonPCMPairs);
    virtual bool IsAudioChannelPairPresent(KDR7AudioSystem audioSystem, KDR7AudioChannelPair pair, bool& present);
    virtual bool GetDetectedAudioChannelPairs(KDR7AudioSystem audioSystem, KDR7AudioChannelPairs& pairs);
    virtual bool GetDetectedAESChannelPairs(KDR7AudioChannelPairs& pairs);
    virtual bool SetAudioSystemInputSource(KDR7AudioSystem audioSystem, KDR7AudioSource source,
                                           KDR7EmbeddedAudioInput input);
    virtual bool GetAudioSystemInputSource(KDR7AudioSystem audioSystem, KDR7AudioSource& source,
                                           KDR7EmbeddedAudioInput& input);
    virtual bool SetEmbeddedAudioInput(KDR7EmbeddedAudioInput input, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool GetEmbeddedAudioInput(KDR7EmbeddedAudioInput& input, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool SetSDIOutputAudioSystem(KDR7Channel output, KDR7AudioSystem audioSystem);
    virtual bool SetSDIOutputAudioSystem(const KDR7ChannelSet& outputs, KDR7AudioSystem audioSystem,
                                         bool dataStream2 = false);
    virtual bool GetSDIOutputAudioSystem(KDR7Channel output, KDR7AudioSystem& audioSystem);
    virtual bool SetSDIOutputDS2AudioSystem(KDR7Channel output, KDR7AudioSystem audioSystem);
    virtual bool GetSDIOutputDS2AudioSystem(KDR7Channel output, KDR7AudioSystem& audioSystem);
    virtual bool InputAudioChannelPairHasPCM(KDR7Channel input, KDR7AudioChannelPair pair, bool& hasPCM);
    virtual bool GetInputAudioChannelPairsWithPCM(KDR7Channel input, KDR7AudioChannelPairs& pairs);
    virtual bool GetInputAudioChannelPairsWithoutPCM(KDR7Channel input, KDR7AudioChannelPairs& pairs);
    virtual bool GetSuspendHostAudio(bool& suspended);
    virtual bool SetSuspendHostAudio(bool suspend);
    virtual bool GetAESOutputSource(KDR7Audio4ChannelSelect group, KDR7AudioSystem& audioSystem,
                                    KDR7Audio4ChannelSelect& quad);
    virtual bool SetAESOutputSource(KDR7Audio4ChannelSelect group, KDR7AudioSystem audioSystem,
                                    KDR7Audio4ChannelSelect quad);
    virtual bool SetAudioOutputMonitorSource(KDR7AudioChannelPair pair, KDR7AudioSystem audioSystem);
    virtual bool GetAudioOutputMonitorSource(KDR7AudioChannelPair& pair, KDR7AudioSystem& audioSystem);
    virtual bool GetAudioOutputEmbedderState(KDR7Channel output, bool& enabled);
    virtual bool SetAudioOutputEmbedderState(KDR7Channel output, const bool& enable);
    virtual bool GetAudioOutputEraseMode(KDR7AudioSystem audioSystem, bool& erase);
    virtual bool SetAudioOutputEraseMode(KDR7AudioSystem audioSystem, const bool& erase);
    virtual bool GetAudioOutputAESSyncModeBit(KDR7AudioSystem audioSystem, bool& aesSync);
    virtual bool SetAudioOutputAESSyncModeBit(KDR7AudioSystem audioSystem, const bool& aesSync);
    virtual bool SetAnalogAudioTransmitEnable(KDR7Audio4ChannelSelect quad, bool enable);
    virtual bool GetAnalogAudioTransmitEnable(KDR7Audio4ChannelSelect quad, bool& enabled);
    virtual bool GetRawAudioTimer(uint32_t& value, KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_1);
    virtual bool CanDoAudioWaitForVBI();
    virtual bool SetMultiLinkAudioMode(KDR7AudioSystem audioSystem, bool enable);
    virtual bool GetMultiLinkAudioMode(KDR7AudioSystem audioSystem, bool& enabled);
    virtual bool WriteAudioSource(uint32_t value, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool ReadAudioSource(uint32_t& value, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetAudioOutputReset(KDR7AudioSystem audioSystem, bool reset);
    virtual bool GetAudioOutputReset(KDR7AudioSystem audioSystem, bool& reset);
    virtual bool SetAudioInputReset(KDR7AudioSystem audioSystem, bool reset);
    virtual bool GetAudioInputReset(KDR7AudioSystem audioSystem, bool& reset);
    virtual bool SetAnalogAudioIOConfiguration(KDR7AnalogAudioIO config);
    virtual bool GetAnalogAudioIOConfiguration(KDR7AnalogAudioIO& config);
    virtual bool ReadAudioLastOut(uint32_t& value, KDR7Channel channel);
    virtual bool ReadAudioLastIn(uint32_t& value, KDR7Channel channel);
    virtual bool WriteAudioLastOut(uint32_t& value, KDR7Channel channel);
    virtual bool WriteAudioLastOut(uint32_t value, KDR7AudioSystem audioSystem);
    virtual bool GetAudioMixerInputAudioSystem(KDR7AudioMixerInput input, KDR7AudioSystem& audioSystem);
    virtual bool SetAudioMixerInputAudioSystem(KDR7AudioMixerInput input, KDR7AudioSystem audioSystem);
    virtual bool GetAudioMixerInputChannelSelect(KDR7AudioMixerInput input, KDR7AudioChannelPair& pair);
    virtual bool SetAudioMixerInputChannelSelect(KDR7AudioMixerInput input, KDR7AudioChannelPair pair);
    virtual bool GetAudioMixerInputGain(KDR7AudioMixerInput input, KDR7AudioMixerChannel channel, uint32_t& gain);
    virtual bool SetAudioMixerInputGain(KDR7AudioMixerInput input, KDR7AudioMixerChannel channel, uint32_t gain);
    virtual bool GetAudioMixerOutputGain(uint32_t& gain);
    virtual bool SetAudioMixerOutputGain(uint32_t gain);
    virtual bool GetAudioMixerOutputLevels(const KDR7AudioChannelPairs& pairs, std::vector<uint32_t>& levels);
    virtual bool GetHeadphoneOutputGain(uint32_t& gain);
    virtual bool SetHeadphoneOutputGain(uint32_t gain);
    virtual bool GetAudioMixerInputChannelsMute(KDR7AudioMixerInput input, KDR7AudioChannelsMute16& mutes);
    virtual bool SetAudioMixerInputChannelsMute(KDR7AudioMixerInput input, KDR7AudioChannelsMute16 mutes);
    virtual bool GetAudioMixerInputLevels(KDR7AudioMixerInput input, const KDR7AudioChannelPairs& pairs,
                                          std::vector<uint32_t>& levels);
    virtual bool GetAudioMixerLevelsSampleCount(uint32_t& count);
    virtual bool SetAudioMixerLevelsSampleCount(uint32_t count);
    virtual bool GetAudioMixerOutputChannelsMute(KDR7AudioChannelsMute16& mutes);
    virtual bool SetAudioMixerOutputChannelsMute(KDR7AudioChannelsMute16 mutes);

    // ------------------------------------------- identity and capabilities
    virtual bool WriteGlobalControl(uint32_t value);
    virtual bool ReadGlobalControl(uint32_t* value);

    // ---------------------------------------------------- device registers
    virtual bool ReadFlashProgramControl(uint32_t& value);
    virtual bool IsXilinxProgrammed();

    // ---------------------------------------------- main-flash programming
    virtual bool ProgramMainFlash(const std::string& bitfilePath, bool reset = false, bool quiet = false);

    // ---------------------------------------------------- device registers
    virtual bool GetProgramStatus(SSC_GET_FIRMWARE_PROGRESS_STRUCT* status);
    virtual bool GetRunningFirmwarePackageRevision(uint32_t& revision);
    virtual bool GetRunningFirmwareRevision(uint16_t& revision);
    virtual bool GetRunningFirmwareDate(uint16_t& year, uint16_t& month, uint16_t& day);
    virtual bool GetRunningFirmwareTime(uint16_t& hours, uint16_t& minutes, uint16_t& seconds);
    virtual bool GetRunningFirmwareDate(std::string& date, std::string& time);
    virtual bool GetRunningFirmwareUserID(uint32_t& id);
    virtual bool GetBaseAddress(KDR7Channel channel, uint32_t** address);
    virtual bool GetBaseAddress(uint32_t** address);
    virtual bool GetRegisterBaseAddress(uint32_t reg, uint32_t** address);
    virtual bool GetTolm2FlashBaseAddress(uint32_t** address);

    // ------------------------------------------- identity and capabilities
    virtual bool ReadStatusRegister(uint32_t* value);
    virtual bool ReadStatus2Register(uint32_t* value);
    virtual bool ReadInputStatusRegister(uint32_t* value);
    virtual bool ReadInputStatus2Register(uint32_t* value);
    virtual bool ReadInput56StatusRegister(uint32_t* value);
    virtual bool ReadInput78StatusRegister(uint32_t* value);
    virtual bool Read3GInputStatusRegister(uint32_t* value);
    virtual bool Read3GInputStatus2Register(uint32_t* value);
    virtual bool Read3GInput5678StatusRegister(uint32_t* value);

    // ---------------------------------------------------- device registers
    virtual bool SupportsP2PTransfer();
    virtual bool SupportsP2PTarget();
    virtual bool SetLEDState(uint32_t state);
    virtual bool GetLEDState(uint32_t& state);

    // -------------------------------------------------- timecode registers
    virtual bool SetRP188Mode(KDR7Channel channel, KDR7_RP188Mode mode);
    virtual bool GetRP188Mode(KDR7Channel channel, KDR7_RP188Mode& mode);
    virtual bool SetRP188Data(KDR7Channel channel, const KDR7_RP188& data);
    virtual bool GetRP188Data(KDR7Channel channel, KDR7_RP188& data);
    virtual bool SetRP188SourceFilter(KDR7Channel channel, uint16_t filter);
    virtual bool GetRP188SourceFilter(KDR7Channel channel, uint16_t& filter);
    virtual bool IsRP188BypassEnabled(KDR7Channel channel, bool& enabled);
    virtual bool DisableRP188Bypass(KDR7Channel channel);
    virtual bool EnableRP188Bypass(KDR7Channel channel);
    virtual bool SetRP188BypassSource(KDR7Channel channel, uint16_t input);
    virtual bool GetRP188BypassSource(KDR7Channel channel, uint16_t& input);

    // ------------------------------- interrupts, events and vertical waits
    virtual bool EnableInterrupt(INTERRUPT_ENUMS kind);
    virtual bool EnableOutputInterrupt(KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool EnableInputInterrupt(KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool EnableInputInterrupt(const KDR7ChannelSet& channels);
    virtual bool DisableInterrupt(INTERRUPT_ENUMS kind);
    virtual bool DisableOutputInterrupt(KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool DisableInputInterrupt(KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool DisableInputInterrupt(const KDR7ChannelSet& channels);
    virtual bool GetCurrentInterruptMasks(KDR7InterruptMask& mask1, KDR7Interrupt2Mask& mask2);
    virtual bool SubscribeEvent(INTERRUPT_ENUMS kind);
    virtual bool SubscribeOutputVerticalEvent(KDR7Channel channel);
    virtual bool SubscribeOutputVerticalEvent(const KDR7ChannelSet& channels);
    virtual bool SubscribeInputVerticalEvent(KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SubscribeInputVerticalEvent(const KDR7ChannelSet& channels);
    virtual bool UnsubscribeEvent(INTERRUPT_ENUMS kind);
    virtual bool UnsubscribeOutputVerticalEvent(KDR7Channel channel);
    virtual bool UnsubscribeOutputVerticalEvent(const KDR7ChannelSet& channels);
    virtual bool UnsubscribeInputVerticalEvent(KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool UnsubscribeInputVerticalEvent(const KDR7ChannelSet& channels);
    virtual bool GetOutputVerticalInterruptCount(uint32_t& count, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetInputVerticalInterruptCount(uint32_t& count, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetOutputVerticalEventCount(uint32_t& count, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetInputVerticalEventCount(uint32_t& count, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetOutputVerticalEventCount(uint32_t count, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetInputVerticalEventCount(uint32_t count, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetOutputFieldID(KDR7Channel channel, KDR7FieldID& field);
    virtual bool GetInputFieldID(KDR7Channel channel, KDR7FieldID& field);
    virtual bool WaitForOutputVerticalInterrupt(KDR7Channel channel = KDR7_CHANNEL1, uint16_t repeatCount = 1);
    virtual bool WaitForOutputFieldID(KDR7FieldID field, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool WaitForInputVerticalInterrupt(KDR7Channel channel = KDR7_CHANNEL1, uint16_t repeatCount = 1);
    virtual bool WaitForInputFieldID(KDR7FieldID field, KDR7Channel channel = KDR7_CHANNEL1);

    // -------------------------------------------------------- frame stores
    virtual bool SetRegisterWriteMode(KDR7RegisterWriteMode mode, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetRegisterWriteMode(KDR7RegisterWriteMode& mode, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetRegisterWritemode(KDR7RegisterWriteMode mode, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetRegisterWritemode(KDR7RegisterWriteMode& mode, KDR7Channel channel = KDR7_CHANNEL1);

    // ---------------------------------------------------- device registers
    virtual bool SetForce64(uint32_t value);
    virtual bool GetForce64(uint32_t* value);
    virtual bool Get64BitAutodetect(uint32_t* value);

    // ----------------------------- audio, ancillary data and VireRoroveruz
    virtual bool GetFrameStamp(KDR7Crosspoint crosspoint, uint32_t frameNumber, FRAME_STAMP_STRUCT* stamp);
    virtual bool GetVireRoroveruz(KDR7Crosspoint crosspoint, VIREROROVERUZ_STATUS_STRUCT* status);
    virtual bool VireRoroveruzInitForInput(KDR7Channel channel, uint16_t frameCount = 7,
                                           KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_INVALID,
                                           uint32_t options = 0, uint8_t numChannels = 1, uint16_t startFrame = 0,
                                           uint16_t endFrame = 0);
    virtual bool VireRoroveruzInitForOutput(KDR7Channel channel, uint16_t frameCount = 7,
                                            KDR7AudioSystem audioSystem = KDR7_AUDIOSYSTEM_INVALID,
                                            uint32_t options = 0, uint8_t numChannels = 1, uint16_t startFrame = 0,
                                            uint16_t endFrame = 0);
    virtual bool VireRoroveruzStart(KDR7Channel channel, uint64_t startTime = 0);
    virtual bool VireRoroveruzStop(KDR7Channel channel, bool abort = false);
    virtual bool VireRoroveruzStop(const KDR7ChannelSet& channels, bool abort = false);
    virtual bool VireRoroveruzPause(KDR7Channel channel, uint16_t frameNumber = 0);
    virtual bool VireRoroveruzResume(KDR7Channel channel, bool clearDropCount = false);
    virtual bool VireRoroveruzFlush(KDR7Channel channel, bool clearDropCount = false);
    virtual bool VireRoroveruzPreRoll(KDR7Channel channel, uint32_t frameCount);
    virtual bool VireRoroveruzGetStatus(KDR7Channel channel, VIREROROVERUZ_STATUS& status);
    virtual bool VireRoroveruzGetFrameStamp(KDR7Channel channel, uint32_t frameNumber, FRAME_STAMP& stamp);
    virtual bool VireRoroveruzSetActiveFrame(KDR7Channel channel, uint32_t frameNumber);
    virtual bool VireRoroveruzTransfer(KDR7Channel channel, VIREROROVERUZ_TRANSFER& transfer);
    virtual bool FindUnallocatedFrames(uint16_t frameCount, int& startFrame, int& endFrame,
                                       KDR7Channel channel = KDR7_CHANNEL_INVALID);

    // -------------------- batched, banked and virtual-data register access
    virtual bool BankSelectReadRegister(const KDR7RegInfo& bankSelect, KDR7RegInfo& reg);
    virtual bool WriteRegisters(const std::vector<KDR7RegInfo>& writes);
    virtual bool BankSelectWriteRegister(const KDR7RegInfo& bankSelect, const KDR7RegInfo& reg);
    virtual bool WriteVirtualData(uint32_t tag, const void* data, uint32_t bytes);
    virtual bool ReadVirtualData(uint32_t tag, void* data, uint32_t bytes);

    // ---------------------------------------------- SDI inputs and outputs
    virtual bool ReadSDIStatistics(KDR7SDIInStatistics& statistics);

    // -------------------------------------------------------- frame stores
    virtual bool SetFrameBufferSize(KDR7Framesize size);
    virtual bool SetFrameBufferSize(KDR7Channel channel, KDR7Framesize size);
    virtual bool GetFrameBufferSize(KDR7Channel channel, KDR7Framesize& size);
    virtual bool IsBufferSizeSetBySW();
    virtual bool DisableChannel(KDR7Channel channel);
    virtual bool DisableChannels(const KDR7ChannelSet& channels);
    virtual bool EnableChannel(KDR7Channel channel);
    virtual bool EnableChannels(const KDR7ChannelSet& channels, bool disableOthers = false);
    virtual bool IsChannelEnabled(KDR7Channel channel, bool& enabled);
    virtual bool GetEnabledChannels(KDR7ChannelSet& channels);
    virtual bool GetDisabledChannels(KDR7ChannelSet& channels);

    // ---------------------------------------------------- device registers
    virtual bool SetVideoDACMode(KDR7VideoDACMode mode);
    virtual bool GetVideoDACMode(KDR7VideoDACMode& mode);

    // ----------------------------------------------- output timing offsets
    virtual bool GetNominalMinMaxHV(int& nominalH, int& minH, int& maxH, int& nominalV, int& minV, int& maxV);
    virtual bool SetVideoHOffset(int offset, uint16_t output = 0);
    virtual bool GetVideoHOffset(int& offset, uint16_t output = 0);
    virtual bool SetVideoVOffset(int offset, uint16_t output = 0);
    virtual bool GetVideoVOffset(int& offset, uint16_t output = 0);

    // ---------------------------------------------------- device registers
    virtual bool SetAnalogOutHTiming(uint32_t value);
    virtual bool GetAnalogOutHTiming(uint32_t& value);

    // ---------------------------------------------- SDI inputs and outputs
    virtual bool WriteOutputTimingControl(uint32_t value, uint16_t output = 0);
    virtual bool ReadOutputTimingControl(uint32_t& value, uint16_t output = 0);
    virtual bool SetSDI1OutHTiming(uint32_t value);
    virtual bool GetSDI1OutHTiming(uint32_t* value);
    virtual bool SetSDI2OutHTiming(uint32_t value);
    virtual bool GetSDI2OutHTiming(uint32_t* value);

    // ------------------------------------------------------------ SDI VPID
    virtual bool SetSDIOutVPID(uint32_t linkA, uint32_t linkB, uint16_t output = 0);
    virtual bool GetSDIOutVPID(uint32_t& linkA, uint32_t& linkB, uint16_t output = 0);
    virtual bool ReadSDIInVPID(KDR7Channel channel, uint32_t& linkA, uint32_t& linkB);
    virtual bool GetVPIDValidA(KDR7Channel channel);
    virtual bool GetVPIDValidB(KDR7Channel channel);

    // ---------------------------------------------- SDI inputs and outputs
    virtual bool SetSDIOutputStandard(uint16_t output, KDR7Standard standard);
    virtual bool SetSDIOutputStandard(const KDR7ChannelSet& outputs, KDR7Standard standard);
    virtual bool GetSDIOutputStandard(uint16_t output, KDR7Standard& standard);

    // -------------------- converters, DAC/ADC, proc-amp, stereo compressor
    virtual bool SetUpConvertMode(KDR7UpConvertMode mode);
    virtual bool GetUpConvertMode(KDR7UpConvertMode& mode);
    virtual bool SetConverterOutStandard(KDR7Standard standard);
    virtual bool GetConverterOutStandard(KDR7Standard& standard);
    virtual bool SetConverterOutRate(KDR7FrameRate rate);
    virtual bool GetConverterOutRate(KDR7FrameRate& rate);
    virtual bool SetConverterInStandard(KDR7Standard standard);
    virtual bool GetConverterInStandard(KDR7Standard& standard);
    virtual bool SetConverterInRate(KDR7FrameRate rate);
    virtual bool GetConverterInRate(KDR7FrameRate& rate);
    virtual bool SetConverterPulldown(uint32_t value);
    virtual bool GetConverterPulldown(uint32_t& value);
    virtual bool SetUCPassLine21(uint32_t value);
    virtual bool GetUCPassLine21(uint32_t& value);
    virtual bool SetUCAutoLine21(uint32_t value);
    virtual bool GetUCAutoLine21(uint32_t& value);
    virtual bool SetDownConvertMode(KDR7DownConvertMode mode);
    virtual bool GetDownConvertMode(KDR7DownConvertMode& mode);
    virtual bool SetIsoConvertMode(KDR7IsoConvertMode mode);
    virtual bool GetIsoConvertMode(KDR7IsoConvertMode& mode);
    virtual bool SetEnableConverter(bool enable);
    virtual bool GetEnableConverter(bool& enabled);
    virtual bool SetDeinterlaceMode(uint32_t value);
    virtual bool GetDeinterlaceMode(uint32_t& value);
    virtual bool SetConversionMode(KDR7ConversionMode mode);
    virtual bool GetConversionMode(KDR7ConversionMode& mode);

    // --------------------------------------------- colour-space converters
    // Colour-space converters (one per channel)
    virtual bool SetColorSpaceMethod(KDR7ColorSpaceMethod method, KDR7Channel channel);
    virtual bool GetColorSpaceMethod(KDR7ColorSpaceMethod& method, KDR7Channel channel);
    virtual bool SetColorSpaceMatrixSelect(KDR7ColorSpaceMatrixType type, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetColorSpaceMatrixSelect(KDR7ColorSpaceMatrixType& type, KDR7Channel channel = KDR7_CHANNEL1);

    // ---------------------------------------------------------- LUT tables
    // LUT table transfer (the bank open to host access)
    virtual bool DownloadLUTToHW(const std::vector<double>& red, const std::vector<double>& green,
                                 const std::vector<double>& blue, KDR7Channel lut, int bank);
    virtual bool Download12BitLUTToHW(const std::vector<double>& red, const std::vector<double>& green,
                                      const std::vector<double>& blue, KDR7Channel lut, int bank);
    virtual bool DownloadLUTToHW(const std::vector<uint16_t>& red, const std::vector<uint16_t>& green,
                                 const std::vector<uint16_t>& blue, KDR7Channel lut, int bank);
    virtual bool Download12BitLUTToHW(const std::vector<uint16_t>& red, const std::vector<uint16_t>& green,
                                      const std::vector<uint16_t>& blue, KDR7Channel lut, int bank);

    // --------------------------------------------------------- LUT control
    virtual bool SetLUTEnable(bool enable, KDR7Channel lut);

    // ---------------------------------------------------------- LUT tables
    virtual bool LoadLUTTables(const std::vector<double>& red, const std::vector<double>& green,
                               const std::vector<double>& blue);
    virtual bool Load12BitLUTTables(const std::vector<double>& red, const std::vector<double>& green,
                                    const std::vector<double>& blue);
    virtual bool WriteLUTTables(const std::vector<uint16_t>& red, const std::vector<uint16_t>& green,
                                const std::vector<uint16_t>& blue);
    virtual bool Write12BitLUTTables(const std::vector<uint16_t>& red, const std::vector<uint16_t>& green,
                                     const std::vector<uint16_t>& blue);
    virtual bool GetLUTTables(std::vector<double>& red, std::vector<double>& green, std::vector<double>& blue);
    virtual bool Get12BitLUTTables(std::vector<double>& red, std::vector<double>& green,
                                   std::vector<double>& blue);
    virtual bool ReadLUTTables(std::vector<uint16_t>& red, std::vector<uint16_t>& green,
                               std::vector<uint16_t>& blue);
    virtual bool Read12BitLUTTables(std::vector<uint16_t>& red, std::vector<uint16_t>& green,
                                    std::vector<uint16_t>& blue);

    // --------------------------------------------------------- LUT control
    virtual bool SetLUTV2HostAccessBank(KDR7ColorCorrectionHostAccessBank value);
    virtual bool GetLUTV2HostAccessBank(KDR7ColorCorrectionHostAccessBank& value, KDR7Channel lut);
    virtual bool SetLUTV2OutputBank(KDR7Channel lut, uint32_t bank);
    virtual bool GetLUTV2OutputBank(KDR7Channel lut, uint32_t& bank);
    virtual bool Has12BitLUTSupport();
    virtual bool Set12BitLUTPlaneSelect(KDR7LUTPlaneSelect plane);
    virtual bool Get12BitLUTPlaneSelect(KDR7LUTPlaneSelect& plane);

    // --------------------------------------------- colour-space converters
    virtual bool SetColorSpaceRGBBlackRange(KDR7_CSC_RGB_Range range, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetColorSpaceRGBBlackRange(KDR7_CSC_RGB_Range& range, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetColorSpaceUseCustomCoefficient(uint32_t use, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetColorSpaceUseCustomCoefficient(uint32_t& use, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetColorSpaceMakeAlphaFromKey(bool make, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetColorSpaceMakeAlphaFromKey(uint32_t& make, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetColorSpaceVideoKeySyncFail(bool& failed, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetColorSpaceCustomCoefficients(const ColorSpaceConverterCustomCoefficients& coefficients,
                                                 KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetColorSpaceCustomCoefficients(ColorSpaceConverterCustomCoefficients& coefficients,
                                                 KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetColorSpaceCustomCoefficients12Bit(const ColorSpaceConverterCustomCoefficients& coefficients,
                                                      KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetColorSpaceCustomCoefficients12Bit(ColorSpaceConverterCustomCoefficients& coefficients,
                                                      KDR7Channel channel = KDR7_CHANNEL1);

    // --------------------------------------------------------- LUT control
    virtual bool SetLUTControlSelect(KDR7LUTControlSelect select);
    virtual bool GetLUTControlSelect(KDR7LUTControlSelect& select);
    virtual bool SetColorCorrectionMode(KDR7Channel channel, KDR7ColorCorrectionMode mode);
    virtual bool GetColorCorrectionMode(KDR7Channel channel, KDR7ColorCorrectionMode& mode);
    virtual bool SetColorCorrectionOutputBank(KDR7Channel lut, uint32_t bank);
    virtual bool GetColorCorrectionOutputBank(KDR7Channel lut, uint32_t& bank);
    virtual bool SetColorCorrectionHostAccessBank(KDR7ColorCorrectionHostAccessBank value);
    virtual bool GetColorCorrectionHostAccessBank(KDR7ColorCorrectionHostAccessBank& value,
                                                  KDR7Channel lut = KDR7_CHANNEL1);
    virtual bool SetColorCorrectionSaturation(KDR7Channel channel, uint32_t saturation);
    virtual bool GetColorCorrectionSaturation(KDR7Channel channel, uint32_t& saturation);

    // ---------------------------------------------------- device registers
    virtual bool SetDitherFor8BitInputs(KDR7Channel channel, uint32_t dither);
    virtual bool GetDitherFor8BitInputs(KDR7Channel channel, uint32_t& dither);

    // --------------------------------------------- colour-space converters
    virtual KDR7ColorSpaceMethod GetColorSpaceMethod(KDR7Channel channel);

    // ---------------------------------------------------------- LUT tables
    virtual bool DownloadLUTToHW(const double* table, KDR7Channel lut, int bank);
    virtual bool LoadLUTTable(const double* table);

    // --------------------------------- video format, standard and geometry
    virtual bool SetSecondaryVideoFormat(KDR7VideoFormat format);
    virtual bool GetSecondaryVideoFormat(KDR7VideoFormat& format);

    // -------------------------------- reference and input-format detection
    virtual bool SetInputVideoSelect(KDR7InputVideoSelect select);
    virtual bool GetInputVideoSelect(KDR7InputVideoSelect& select);
    virtual KDR7VideoFormat GetInputVideoFormat(KDR7InputSource source, bool progressivePicture = false);
    virtual KDR7VideoFormat GetSDIInputVideoFormat(KDR7Channel channel, bool progressivePicture = false);
    virtual KDR7VideoFormat GetHDMIInputVideoFormat(KDR7Channel channel = KDR7_CHANNEL1);
    virtual KDR7VideoFormat GetAnalogInputVideoFormat();
    virtual KDR7VideoFormat GetAnalogCompositeInputVideoFormat();
    virtual KDR7VideoFormat GetReferenceVideoFormat();
    virtual KDR7FrameRate GetSDIInputRate(KDR7Channel channel);
    virtual uint32_t GetSDIInputGeometry(KDR7Channel channel);
    virtual bool GetSDIInputIsProgressive(KDR7Channel channel);
    virtual bool GetSDIInput3GPresent(bool& present, KDR7Channel channel);
    virtual bool GetSDIInput3GbPresent(bool& present, KDR7Channel channel);
    virtual bool GetSDIInput6GPresent(bool& present, KDR7Channel channel);
    virtual bool GetSDIInput12GPresent(bool& present, KDR7Channel channel);

    // ------------------------------------------------------ signal routing
    // Each change is one masked write of the input's byte in its
    // crosspoint-select register; output KDR7_XptBlack disconnects.
    virtual bool GetConnectedOutput(KDR7InputCrosspointID inputXpt, KDR7OutputCrosspointID& outputXpt);
    virtual bool GetConnectedInput(KDR7OutputCrosspointID outputXpt, KDR7InputCrosspointID& inputXpt);
    virtual bool GetConnectedInputs(KDR7OutputCrosspointID outputXpt, KDR7InputXptIDSet& inputXpts);
    virtual bool Connect(KDR7InputCrosspointID inputXpt, KDR7OutputCrosspointID outputXpt, bool validate = false);
    virtual bool Disconnect(KDR7InputCrosspointID inputXpt);
    virtual bool IsConnected(KDR7InputCrosspointID inputXpt, bool& isConnected);
    virtual bool IsConnectedTo(KDR7InputCrosspointID inputXpt, KDR7OutputCrosspointID outputXpt, bool& isConnected);
    // False only without a route ROM; canConnect tells whether the ROM permits the route.
    virtual bool CanConnect(KDR7InputCrosspointID inputXpt, KDR7OutputCrosspointID outputXpt, bool& canConnect);
    virtual bool ApplySignalRoute(const CKDR7SignalRouter& router, bool replace = false);
    virtual bool ApplySignalRoute(const KDR7XptConnections& connections, bool replace = false);
    virtual bool RemoveConnections(const KDR7XptConnections& connections);
    // Writes 0 to every crosspoint-select register of the model.
    virtual bool ClearRouting();
    // Every non-black connection of every widget input the model has.
    virtual bool GetRouting(CKDR7SignalRouter& router);
    virtual bool GetConnections(KDR7XptConnections& connections);
    // The path feeding the channel's SDI output, followed upstream.
    virtual bool GetRoutingForChannel(KDR7Channel channel, CKDR7SignalRouter& router);

    // ---------------------------------------------------- device registers
    virtual bool HasCanConnectROM();

    // ------------------------------------------------------ signal routing
    virtual bool GetPossibleConnections(KDR7XptPossibleConnections& possibleConnections);

    // -------------------- converters, DAC/ADC, proc-amp, stereo compressor
    virtual bool WriteSDProcAmpControlsInitialized(uint32_t value);
    virtual bool WriteSDBrightnessAdjustment(uint32_t value);
    virtual bool WriteSDContrastAdjustment(uint32_t value);
    virtual bool WriteSDSaturationAdjustment(uint32_t value);
    virtual bool WriteSDHueAdjustment(uint32_t value);
    virtual bool WriteSDCbOffsetAdjustment(uint32_t value);
    virtual bool WriteSDCrOffsetAdjustment(uint32_t value);
    virtual bool WriteHDProcAmpControlsInitialized(uint32_t value);
    virtual bool WriteHDBrightnessAdjustment(uint32_t value);
    virtual bool WriteHDContrastAdjustment(uint32_t value);
    virtual bool WriteHDSaturationAdjustmentCb(uint32_t value);
    virtual bool WriteHDSaturationAdjustmentCr(uint32_t value);
    virtual bool WriteHDCbOffsetAdjustment(uint32_t value);
    virtual bool WriteHDCrOffsetAdjustment(uint32_t value);
    virtual bool ReadSDProcAmpControlsInitialized(uint32_t& value);
    virtual bool ReadSDBrightnessAdjustment(uint32_t& value);
    virtual bool ReadSDContrastAdjustment(uint32_t& value);
    virtual bool ReadSDSaturationAdjustment(uint32_t& value);
    virtual bool ReadSDHueAdjustment(uint32_t& value);
    virtual bool ReadSDCbOffsetAdjustment(uint32_t& value);
    virtual bool ReadSDCrOffsetAdjustment(uint32_t& value);
    virtual bool ReadHDProcAmpControlsInitialized(uint32_t& value);
    virtual bool ReadHDBrightnessAdjustment(uint32_t& value);
    virtual bool ReadHDContrastAdjustment(uint32_t& value);
    virtual bool ReadHDSaturationAdjustmentCb(uint32_t& value);
    virtual bool ReadHDSaturationAdjustmentCr(uint32_t& value);
    virtual bool ReadHDCbOffsetAdjustment(uint32_t& value);
    virtual bool ReadHDCrOffsetAdjustment(uint32_t& value);
    virtual bool WriteProcAmpC1YAdjustment(uint32_t value);
    virtual bool WriteProcAmpC1CBAdjustment(uint32_t value);
    virtual bool WriteProcAmpC1CRAdjustment(uint32_t value);
    virtual bool WriteProcAmpC2CBAdjustment(uint32_t value);
    virtual bool WriteProcAmpC2CRAdjustment(uint32_t value);
    virtual bool WriteProcAmpOffsetYAdjustment(uint32_t value);
    virtual bool ReadProcAmpC1YAdjustment(uint32_t& value);
    virtual bool ReadProcAmpC1CBAdjustment(uint32_t& value);
    virtual bool ReadProcAmpC1CRAdjustment(uint32_t& value);
    virtual bool ReadProcAmpC2CBAdjustment(uint32_t& value);
    virtual bool ReadProcAmpC2CRAdjustment(uint32_t& value);
    virtual bool ReadProcAmpOffsetYAdjustment(uint32_t& value);
    virtual bool SetAnalogInputADCMode(KDR7LSVideoADCMode mode);
    virtual bool GetAnalogInputADCMode(KDR7LSVideoADCMode& mode);

    // ----------------------------------------------- HDMI input and output
    // HDMI input (the channel names the HDMI input, 0 the first)
    virtual bool GetHDMIInputColor(KDR7ULQHDMIColorSpace& color, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool SetHDMIInputRange(KDR7HDMIRange range, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool GetHDMIInputRange(KDR7HDMIRange& range, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool GetHDMIInputAudioChannels(KDR7HDMIAudioChannels& channels, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool SetHDMIInColorSpace(KDR7HDMIColorSpace space, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool GetHDMIInColorSpace(KDR7HDMIColorSpace& space, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool GetHDMIInProtocol(KDR7HDMIProtocol& protocol, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool GetHDMIInIsLocked(bool& locked, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool SetHDMIInAudioSampleRateConverterEnable(bool enable, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool GetHDMIInAudioSampleRateConverterEnable(bool& enabled, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool SetHDMIInBitDepth(KDR7HDMIBitDepth depth, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool GetHDMIInBitDepth(KDR7HDMIBitDepth& depth, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool GetHDMIInAudioChannel34Swap(bool& swapped, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool SetHDMIInAudioChannel34Swap(bool swap, KDR7Channel input = KDR7_CHANNEL1);
    virtual bool GetHDMIInVideoRange(KDR7HDMIRange& range, KDR7Channel input = KDR7_CHANNEL1);

    // --------------------------------------------------- HDMI HDR metadata
    // HDMI HDR metadata (output: HDR-capable models only)
    virtual bool GetHDMIInDynamicRange(HDRRegValues& values, KDR7Channel input);
    virtual bool GetHDMIInDynamicRange(HDRFloatValues& values, KDR7Channel input);
    virtual bool GetHDMIInColorimetry(KDR7HDMIColorimetry& colorimetry, KDR7Channel input);
    virtual bool GetHDMIInDolbyVision(bool& dolbyVision, KDR7Channel input);

    // ----------------------------------------------- HDMI input and output
    virtual bool SetHDMIOut3DPresent(bool present);
    virtual bool GetHDMIOut3DPresent(bool& present);
    virtual bool SetHDMIOut3DMode(KDR7HDMIOut3DMode mode);
    virtual bool GetHDMIOut3DMode(KDR7HDMIOut3DMode& mode);
    virtual bool SetHDMIV2TxBypass(bool bypass);
    virtual bool SetHDMIOutVideoStandard(KDR7Standard standard);
    virtual bool GetHDMIOutVideoStandard(KDR7Standard& standard);
    virtual bool SetHDMIOutSampleStructure(KDR7HDMISampleStructure structure);
    virtual bool GetHDMIOutSampleStructure(KDR7HDMISampleStructure& structure);
    virtual bool SetHDMIOutVideoFPS(KDR7FrameRate rate);
    virtual bool GetHDMIOutVideoFPS(KDR7FrameRate& rate);
    virtual bool SetHDMIOutRange(KDR7HDMIRange range);
    virtual bool GetHDMIOutRange(KDR7HDMIRange& range);

    // ----------------------------- audio, ancillary data and VireRoroveruz
    virtual bool SetHDMIOutAudioChannels(KDR7HDMIAudioChannels channels);
    virtual bool GetHDMIOutAudioChannels(KDR7HDMIAudioChannels& channels);

    // ----------------------------------------------- HDMI input and output
    virtual bool SetHDMIOutColorSpace(KDR7HDMIColorSpace space);
    virtual bool GetHDMIOutColorSpace(KDR7HDMIColorSpace& space);
    virtual bool SetULQHDMIOutColorSpace(KDR7ULQHDMIColorSpace space);
    virtual bool GetULQHDMIOutColorSpace(KDR7ULQHDMIColorSpace& space);
    virtual bool SetHDMIOutBitDepth(KDR7HDMIBitDepth depth);
    virtual bool GetHDMIOutBitDepth(KDR7HDMIBitDepth& depth);
    virtual bool SetHDMIOutProtocol(KDR7HDMIProtocol protocol);
    virtual bool GetHDMIOutProtocol(KDR7HDMIProtocol& protocol);
    virtual bool SetHDMIOutForceConfig(bool force);
    virtual bool GetHDMIOutForceConfig(bool& force);
    virtual bool SetHDMIOutPrefer420(bool prefer);
    virtual bool GetHDMIOutPrefer420(bool& prefer);
    virtual bool GetHDMIOutDownstreamBitDepth(KDR7HDMIBitDepth& depth);
    virtual bool GetHDMIOutDownstreamColorSpace(KDR7ULQHDMIColorSpace& space);

    // ----------------------------- audio, ancillary data and VireRoroveruz
    virtual bool SetHDMIOutAudioSource2Channel(KDR7AudioChannelPair pair, KDR7AudioSystem audioSystem);
    virtual bool GetHDMIOutAudioSource2Channel(KDR7AudioChannelPair& pair, KDR7AudioSystem& audioSystem);
    virtual bool SetHDMIOutAudioSource8Channel(KDR7Audio8ChannelSelect octet, KDR7AudioSystem audioSystem);
    virtual bool GetHDMIOutAudioSource8Channel(KDR7Audio8ChannelSelect& octet, KDR7AudioSystem& audioSystem);

    // ----------------------------------------------- HDMI input and output
    virtual bool GetHDMIOutAudioChannel34Swap(bool& swapped, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetHDMIOutAudioChannel34Swap(bool swap, KDR7Channel channel = KDR7_CHANNEL1);

    // ----------------------------- audio, ancillary data and VireRoroveruz
    virtual bool SetHDMIOutAudioRate(KDR7AudioRate rate);
    virtual bool GetHDMIOutAudioRate(KDR7AudioRate& rate);
    virtual bool SetHDMIOutAudioFormat(KDR7AudioFormat format);
    virtual bool GetHDMIOutAudioFormat(KDR7AudioFormat& format);

    // ----------------------------------------------- HDMI input and output
    virtual bool EnableHDMIOutUserOverride(bool enable);
    virtual bool GetEnableHDMIOutUserOverride(bool& enabled);
    virtual bool EnableHDMIOutCenterCrop(bool enable);
    virtual bool GetEnableHDMIOutCenterCrop(bool& enabled);
    virtual bool SetHDMIOutDecimateMode(bool enable);
    virtual bool GetHDMIOutDecimateMode(bool& enabled);
    virtual bool SetHDMIOutTsiIO(bool enable);
    virtual bool GetHDMIOutTsiIO(bool& enabled);
    virtual bool SetHDMIOutLevelBMode(bool enable);
    virtual bool GetHDMIOutLevelBMode(bool& enabled);
    virtual bool SetHDMIV2Mode(KDR7HDMIV2Mode mode);
    virtual bool GetHDMIV2Mode(KDR7HDMIV2Mode& mode);
    virtual bool GetHDMIOutStatus(KDR7HDMIOutputStatus& status);
    virtual bool GetHDMIInputStatus(uint32_t& value, KDR7Channel input, bool control = false);
    // HDMI input status word (one-input models: register 126/127).
    virtual bool GetHDMIInputStatusRegNum(uint32_t& reg, KDR7Channel input, bool control = false);

    // -------------------- converters, DAC/ADC, proc-amp, stereo compressor
    virtual bool SetULQVideoDACStandard(KDR7Standard standard);
    virtual bool GetULQVideoDACStandard(KDR7Standard& standard);
    virtual bool SetULQVideoDACMode(KDR7ULQVideoDACMode code);
    virtual bool GetULQVideoDACMode(KDR7ULQVideoDACMode& code);
    virtual bool SetULQVideoDACMode(KDR7VideoDACMode mode);
    virtual bool GetULQVideoDACMode(KDR7VideoDACMode& mode);

    // -------------------------------------------------- timecode registers
    virtual bool SetLTCInputEnable(bool enable);
    virtual bool GetLTCInputEnable(bool& enabled);
    virtual bool GetLTCInputPresent(bool& present, uint16_t input = 0);
    // (RP188_STRUCT is the same record as KDR7_RP188: one form serves both.)
    virtual bool ReadAnalogLTCInput(uint16_t input, KDR7_RP188& data);
    virtual bool GetAnalogLTCInClockChannel(uint16_t input, KDR7Channel& channel);
    virtual bool SetAnalogLTCInClockChannel(uint16_t input, KDR7Channel channel);
    virtual bool WriteAnalogLTCOutput(uint16_t output, const KDR7_RP188& data);
    virtual bool GetAnalogLTCOutClockChannel(uint16_t output, KDR7Channel& channel);
    virtual bool SetAnalogLTCOutClockChannel(uint16_t output, KDR7Channel channel);
    virtual bool SetLTCOnReference(bool enable);
    virtual bool GetLTCOnReference(bool& enabled);
    virtual bool SetLTCEmbeddedOutEnable(bool enable);
    virtual bool GetLTCEmbeddedOutEnable(bool& enabled);

    // -------------------- converters, DAC/ADC, proc-amp, stereo compressor
    virtual bool SetStereoCompressorOutputMode(KDR7StereoCompressorOutputMode mode);
    virtual bool GetStereoCompressorOutputMode(KDR7StereoCompressorOutputMode& mode);
    virtual bool SetStereoCompressorFlipMode(uint32_t flags);
    virtual bool GetStereoCompressorFlipMode(uint32_t& flags);
    virtual bool SetStereoCompressorFlipLeftHorz(uint32_t flag);
    virtual bool GetStereoCompressorFlipLeftHorz(uint32_t& flag);
    virtual bool SetStereoCompressorFlipLeftVert(uint32_t flag);
    virtual bool GetStereoCompressorFlipLeftVert(uint32_t& flag);
    virtual bool SetStereoCompressorFlipRightHorz(uint32_t flag);
    virtual bool GetStereoCompressorFlipRightHorz(uint32_t& flag);
    virtual bool SetStereoCompressorFlipRightVert(uint32_t flag);
    virtual bool GetStereoCompressorFlipRightVert(uint32_t& flag);
    virtual bool SetStereoCompressorStandard(KDR7Standard standard);
    virtual bool GetStereoCompressorStandard(KDR7Standard& standard);
    virtual bool SetStereoCompressorLeftSource(KDR7OutputCrosspointID source);
    virtual bool GetStereoCompressorLeftSource(KDR7OutputCrosspointID& source);
    virtual bool SetStereoCompressorRightSource(KDR7OutputCrosspointID source);
    virtual bool GetStereoCompressorRightSource(KDR7OutputCrosspointID& source);

    // ---------------------------------------------- SDI inputs and outputs
    virtual bool SetSDITransmitEnable(KDR7Channel channel, bool enable);
    virtual bool SetSDITransmitEnable(const KDR7ChannelSet& channels, bool enable);
    virtual bool GetSDITransmitEnable(KDR7Channel channel, bool& enabled);
    virtual bool SetSDIOut2Kx1080Enable(KDR7Channel channel, bool enable);
    virtual bool GetSDIOut2Kx1080Enable(KDR7Channel channel, bool& enabled);
    virtual bool SetSDIOut3GEnable(KDR7Channel channel, bool enable);
    virtual bool GetSDIOut3GEnable(KDR7Channel channel, bool& enabled);
    virtual bool SetSDIOut3GbEnable(KDR7Channel channel, bool enable);
    virtual bool GetSDIOut3GbEnable(KDR7Channel channel, bool& enabled);
    virtual bool SetSDIOut6GEnable(KDR7Channel channel, bool enable);
    virtual bool GetSDIOut6GEnable(KDR7Channel channel, bool& enabled);
    virtual bool SetSDIOut12GEnable(KDR7Channel channel, bool enable);
    virtual bool GetSDIOut12GEnable(KDR7Channel channel, bool& enabled);
    virtual bool GetSDIRelayPosition(KDR7RelayState& state, uint16_t relay);
    virtual bool GetSDIRelayManualControl(KDR7RelayState& state, uint16_t relay);
    virtual bool SetSDIRelayManualControl(KDR7RelayState state, uint16_t relay);
    virtual bool GetSDIWatchdogEnable(bool& enabled, uint16_t relay);
    virtual bool SetSDIWatchdogEnable(bool enable, uint16_t relay);
    virtual bool GetSDIWatchdogStatus(KDR7RelayState& state);
    virtual bool GetSDIWatchdogTimeout(uint32_t& value);
    virtual bool SetSDIWatchdogTimeout(uint32_t value);
    virtual bool KickSDIWatchdog();
    virtual bool Enable4KDCRGBMode(bool enable);
    virtual bool GetEnable4KDCRGBMode(bool& enabled);
    virtual bool Enable4KDCYCC444Mode(bool enable);
    virtual bool GetEnable4KDCYCC444Mode(bool& enabled);
    virtual bool Enable4KDCPSFInMode(bool enable);
    virtual bool GetEnable4KDCPSFInMode(bool& enabled);
    virtual bool Enable4KPSFOutMode(bool enable);
    virtual bool GetEnable4KPSFOutMode(bool& enabled);
    virtual bool SetSDIInLevelBtoLevelAConversion(const KDR7ChannelSet& inputs, bool enable);
    virtual bool SetSDIInLevelBtoLevelAConversion(uint16_t input, bool enable);
    virtual bool GetSDIInLevelBtoLevelAConversion(uint16_t input, bool& enabled);
    virtual bool SetSDIOutLevelAtoLevelBConversion(uint16_t output, bool enable);
    virtual bool SetSDIOutLevelAtoLevelBConversion(const KDR7ChannelSet& outputs, bool enable);
    virtual bool GetSDIOutLevelAtoLevelBConversion(uint16_t output, bool& enabled);
    virtual bool SetSDIOutRGBLevelAConversion(uint16_t output, bool enable);
    virtual bool SetSDIOutRGBLevelAConversion(const KDR7ChannelSet& outputs, bool enable);
    virtual bool GetSDIOutRGBLevelAConversion(uint16_t output, bool& enabled);
    virtual bool GetSDITRSError(KDR7Channel channel);
    virtual bool GetSDILock(KDR7Channel channel);
    virtual uint32_t GetSDIUnlockCount(KDR7Channel channel);
    virtual uint32_t GetCRCErrorCountA(KDR7Channel channel);
    virtual uint32_t GetCRCErrorCountB(KDR7Channel channel);

    // --------------------------------- video format, standard and geometry
    virtual bool SetMultiFormatMode(bool enable);
    virtual bool GetMultiFormatMode(bool& enabled);

    // ---------------------------------------------------- device registers
    virtual bool SetRS422Parity(KDR7Channel port, KDR7_RS422_PARITY parity);
    virtual bool GetRS422Parity(KDR7Channel port, KDR7_RS422_PARITY& parity);
    virtual bool SetRS422BaudRate(KDR7Channel port, KDR7_RS422_BAUD_RATE rate);
    virtual bool GetRS422BaudRate(KDR7Channel port, KDR7_RS422_BAUD_RATE& rate);

    // ----------------------------- audio, ancillary data and VireRoroveruz
    virtual bool AncSetFrameBufferSize(uint32_t field1Bytes, uint32_t field2Bytes);
    virtual bool AncInsertInit(uint16_t output, KDR7Channel channel = KDR7_CHANNEL_INVALID,
                               KDR7Standard standard = KDR7_STANDARD_INVALID);
    virtual bool AncInsertSetComponents(uint16_t output, bool vancY, bool vancC, bool hancY, bool hancC);
    virtual bool AncInsertSetEnable(uint16_t output, bool enable);
    virtual bool AncInsertIsEnabled(uint16_t output, bool& enabled);
    virtual bool AncInsertSetReadParams(uint16_t output, uint32_t frame, uint32_t field1Bytes,
                                        KDR7Channel channel = KDR7_CHANNEL_INVALID,
                                        KDR7Framesize frameSize = KDR7_FRAMESIZE_INVALID);
    virtual bool AncInsertSetField2ReadParams(uint16_t output, uint32_t frame, uint32_t field2Bytes,
                                              KDR7Channel channel = KDR7_CHANNEL_INVALID,
                                              KDR7Framesize frameSize = KDR7_FRAMESIZE_INVALID);
    virtual bool AncInsertSetIPParams(uint16_t output, uint16_t ipChannel, uint32_t payloadID, uint32_t ssrc);
    virtual bool AncInsertGetReadInfo(uint16_t output, uint64_t& field1Start, uint64_t& field2Start);
    virtual bool AncExtractInit(uint16_t input, KDR7Channel channel = KDR7_CHANNEL_INVALID,
                                KDR7Standard standard = KDR7_STANDARD_INVALID);
    virtual bool AncExtractSetComponents(uint16_t input, bool vancY, bool vancC, bool hancY, bool hancC);
    virtual bool AncExtractSetEnable(uint16_t input, bool enable);
    virtual bool AncExtractIsEnabled(uint16_t input, bool& enabled);
    virtual bool AncExtractSetWriteParams(uint16_t input, uint32_t frame, KDR7Channel channel = KDR7_CHANNEL_INVALID,
                                          KDR7Framesize frameSize = KDR7_FRAMESIZE_INVALID);
    virtual bool AncExtractSetField2WriteParams(uint16_t input, uint32_t frame,
                                                KDR7Channel channel = KDR7_CHANNEL_INVALID,
                                                KDR7Framesize frameSize = KDR7_FRAMESIZE_INVALID);
    virtual bool AncExtractGetWriteInfo(uint16_t input, uint64_t& field1Start, uint64_t& field1End,
                                        uint64_t& field2Start, uint64_t& field2End);
    virtual bool AncExtractGetFilterDIDs(uint16_t input, std::set<uint8_t>& dids);
    virtual bool AncExtractSetFilterDIDs(uint16_t input, const std::set<uint8_t>& dids);
    virtual bool AncExtractGetField1Size(uint16_t input, uint32_t& bytes);
    virtual bool AncExtractGetField2Size(uint16_t input, uint32_t& bytes);
    virtual bool AncExtractGetBufferOverrun(uint16_t input, bool& overrun, uint16_t whichField = 0);

    // ---------------------------------------------------- device registers
    virtual bool AcquireMailBoxLock();
    virtual bool ReleaseMailBoxLock();
    virtual bool AbortMailBoxLock();
    virtual bool GetDieTemperature(double& value, KDR7DieTempScale scale = KDR7DieTempScale_Celsius);
    virtual bool GetDieVoltage(double& volts);

    // -------------------------------------------------- installed firmware
    virtual std::string GetFPGAVersionString(KDR7XilinxFPGA fpga = 0);

    // ------------------------------------------- identity and capabilities
    virtual uint32_t GetPCIFPGAVersion();
    virtual std::string GetPCIFPGAVersionString();

    // -------------------------------------------------- installed firmware
    virtual bool GetInstalledBitfileInfo(uint32_t& programBytes, std::string& date, std::string& time);

    // ------------------------------------------- identity and capabilities
    virtual std::string GetBitfileInfoString(const BITFILE_INFO_STRUCT& info);
    virtual bool IsFailSafeBitfileLoaded(bool& loaded);
    virtual bool CanWarmBootFPGA(bool& canWarmBoot);

    // -------------------------------------------- dynamic firmware loading
    virtual bool IsDynamicDevice();
    virtual bool IsDynamicFirmwareLoaded();
    virtual KDR7DeviceID GetBaseDeviceID();
    virtual std::vector<KDR7DeviceID> GetDynamicDeviceList();
    virtual std::set<KDR7DeviceID> GetDynamicDeviceIDs();
    virtual bool CanLoadDynamicDevice(KDR7DeviceID device);
    virtual bool LoadDynamicDevice(KDR7DeviceID device);
    virtual bool AddDynamicBitfile(const std::string& path);
    virtual bool AddDynamicDirectory(const std::string& path);

    // ------------------------------------------------- HEVC codec messages
    virtual bool HevcGetDeviceInfo(HevcDeviceInfo* info);
    virtual bool HevcWriteRegister(uint32_t address, uint32_t value, uint32_t mask = 0xFFFFFFFF,
                                   uint32_t shift = 0);
    virtual bool HevcReadRegister(uint32_t address, uint32_t* value, uint32_t mask = 0xFFFFFFFF,
                                  uint32_t shift = 0);
    virtual bool HevcSendCommand(HevcDeviceCommand* command);
    virtual bool HevcVideoTransfer(HevcDeviceTransfer* transfer);
    virtual bool HevcGetStatus(HevcDeviceStatus* status);
    virtual bool HevcDebugInfo(HevcDeviceDebug* debug);

    // --------------------------------------------------- HDMI HDR metadata
    virtual bool EnableHDMIHDR(bool enable);
    virtual bool GetHDMIHDREnabled();
    virtual bool EnableHDMIHDRDolbyVision(bool enable);
    virtual bool GetHDMIHDRDolbyVisionEnabled();
    virtual bool SetHDMIHDRConstantLuminance(bool constant);
    virtual bool GetHDMIHDRConstantLuminance();
    virtual bool SetHDMIHDRGreenPrimaryX(uint16_t value);
    virtual bool GetHDMIHDRGreenPrimaryX(uint16_t& value);
    virtual bool SetHDMIHDRGreenPrimaryY(uint16_t value);
    virtual bool GetHDMIHDRGreenPrimaryY(uint16_t& value);
    virtual bool SetHDMIHDRBluePrimaryX(uint16_t value);
    virtual bool GetHDMIHDRBluePrimaryX(uint16_t& value);
    virtual bool SetHDMIHDRBluePrimaryY(uint16_t value);
    virtual bool GetHDMIHDRBluePrimaryY(uint16_t& value);
    virtual bool SetHDMIHDRRedPrimaryX(uint16_t value);
    virtual bool GetHDMIHDRRedPrimaryX(uint16_t& value);
    virtual bool SetHDMIHDRRedPrimaryY(uint16_t value);
    virtual bool GetHDMIHDRRedPrimaryY(uint16_t& value);
    virtual bool SetHDMIHDRWhitePointX(uint16_t value);
    virtual bool GetHDMIHDRWhitePointX(uint16_t& value);
    virtual bool SetHDMIHDRWhitePointY(uint16_t value);
    virtual bool GetHDMIHDRWhitePointY(uint16_t& value);
    virtual bool SetHDMIHDRMaxMasteringLuminance(uint16_t value);
    virtual bool GetHDMIHDRMaxMasteringLuminance(uint16_t& value);
    virtual bool SetHDMIHDRMinMasteringLuminance(uint16_t value);
    virtual bool GetHDMIHDRMinMasteringLuminance(uint16_t& value);
    virtual bool SetHDMIHDRMaxContentLightLevel(uint16_t value);
    virtual bool GetHDMIHDRMaxContentLightLevel(uint16_t& value);
    virtual bool SetHDMIHDRMaxFrameAverageLightLevel(uint16_t value);
    virtual bool GetHDMIHDRMaxFrameAverageLightLevel(uint16_t& value);
    virtual bool SetHDMIHDRElectroOpticalTransferFunction(uint8_t value);
    virtual bool GetHDMIHDRElectroOpticalTransferFunction(uint8_t& value);
    virtual bool SetHDMIHDRStaticMetadataDescriptorID(uint8_t value);
    virtual bool GetHDMIHDRStaticMetadataDescriptorID(uint8_t& value);
    virtual bool SetHDRData(const HDRFloatValues& values);
    virtual bool SetHDRData(const HDRRegValues& values);
    virtual bool GetHDRData(HDRFloatValues& values);
    virtual bool GetHDRData(HDRRegValues& values);
    virtual bool SetHDMIHDRBT2020();
    virtual bool SetHDMIHDRDCIP3();

    // ------------------------------------------------------------ SDI VPID
    virtual bool SetVPIDTransferCharacteristics(KDR7VPIDTransferCharacteristics value, KDR7Channel channel);
    virtual bool GetVPIDTransferCharacteristics(KDR7VPIDTransferCharacteristics& value, KDR7Channel channel);
    virtual bool SetVPIDColorimetry(KDR7VPIDColorimetry value, KDR7Channel channel);
    virtual bool GetVPIDColorimetry(KDR7VPIDColorimetry& value, KDR7Channel channel);
    virtual bool SetVPIDLuminance(KDR7VPIDLuminance value, KDR7Channel channel);
    virtual bool GetVPIDLuminance(KDR7VPIDLuminance& value, KDR7Channel channel);
    virtual bool SetVPIDRGBRange(KDR7VPIDRGBRange value, KDR7Channel channel);
    virtual bool GetVPIDRGBRange(KDR7VPIDRGBRange& value, KDR7Channel channel);

    // --------------------------------------------------------- LUT control
    virtual bool Set3DLUTTableLocation(uint32_t frame, uint32_t block = 0);
    virtual bool Load3DLUTTable();
    virtual bool Set1DLUTTableLocation(KDR7Channel channel, uint32_t frame, uint32_t block = 0);
    virtual bool Load1DLUTTable(KDR7Channel channel);

    // --------------------------------- video format, standard and geometry
    virtual bool HasMultiRasterWidget();

    // -------------------------------------------------------- frame stores
    virtual bool SetMultiRasterBypassEnable(bool enable);
    virtual bool GetMultiRasterBypassEnable(bool& enabled);

    // --------------------------------- video format, standard and geometry
    virtual bool IsMultiRasterWidgetChannel(KDR7Channel channel);

    // ----------------------------- audio, ancillary data and VireRoroveruz
    virtual bool SetAudioOutputMonitorSource(KDR7AudioChannelPair pair, KDR7Channel channel);
    virtual bool GetAudioOutputMonitorSource(KDR7AudioChannelPair& pair, KDR7Channel& channel);

    // ------------------------------------------- identity and capabilities
    virtual uint32_t GetSerialNumberLow();
    virtual uint32_t GetSerialNumberHigh();
    virtual bool IS_CHANNEL_VALID(KDR7Channel channel) const;
    virtual bool IS_CHANNEL_INVALID(KDR7Channel channel) const;
    virtual bool IS_OUTPUT_SPIGOT_INVALID(uint16_t output) const;
    virtual bool IS_INPUT_SPIGOT_INVALID(uint16_t input) const;

    // ---------------------------------------------------- device registers
    virtual bool SetWarmBootFirmwareReload(bool enable);

    // ----------------------------- audio, ancillary data and VireRoroveruz
    virtual bool S2110DeviceAncToXferBuffers(KDR7Channel channel, VIREROROVERUZ_TRANSFER& transfer);
    virtual bool S2110DeviceAncToBuffers(KDR7Channel channel, KDR7Buffer& field1, KDR7Buffer& field2);
    virtual bool S2110DeviceAncFromXferBuffers(KDR7Channel channel, VIREROROVERUZ_TRANSFER& transfer);
    virtual bool S2110DeviceAncFromBuffers(KDR7Channel channel, KDR7Buffer& field1, KDR7Buffer& field2);

    // ------------------------------------------------------------ SDI VPID
    virtual bool WriteSDIInVPID(KDR7Channel channel, uint32_t linkA, uint32_t linkB);

    // -------------------------------------------------------- frame stores
    virtual bool GetLargestFrameBufferFormatInUse(KDR7FrameBufferFormat& format);
    virtual bool GetFrameInfo(KDR7Channel channel, KDR7FrameGeometry& geometry, KDR7FrameBufferFormat& format);
    virtual bool IsBufferSizeChangeRequired(KDR7Channel channel, KDR7FrameGeometry current, KDR7FrameGeometry next,
                                            KDR7FrameBufferFormat format);
    virtual bool IsBufferSizeChangeRequired(KDR7Channel channel, KDR7FrameGeometry geometry,
                                            KDR7FrameBufferFormat current, KDR7FrameBufferFormat next);
    virtual bool GetFBSizeAndCountFromHW(uint32_t* size, uint32_t* count);

    // --------------------------------- video format, standard and geometry
    virtual bool IsMultiFormatActive();
    virtual bool CopyVideoFormat(KDR7Channel source, KDR7Channel first, KDR7Channel last);

    // -------------------------------------------------- further operations
    // Byte size of one frame of a channel (quad and quad-quad counted); false
    // when the frame-size code cannot be read.
    virtual bool GetChannelFrameBytes(KDR7Channel channel, uint64_t& bytes);

    using CKDR7DriverInterface::GetFrameBufferSize;
    // Supported-item sets, including the modes, channels, references, audio,
    // widgets and conversion modes of the open model.
    std::set<uint32_t> GetSupportedItems(KDR7EnumsID which) override;
    // SMPTE 2110 anc and anc DMA. Opening a card of a 2110 model installs the
    // anc library's converter when the program links that library and no
    // converter is installed yet (kdr7cardanc2110.h).
    bool FinishOpen() override;
    static uint16_t AncExtractGetMaxNumFilterDIDs();
    static std::set<uint8_t> AncExtractGetDefaultDIDs(bool hd = true);

   protected:
    // Helpers of the operations above (not part of the device interface).
    bool VrChannelCrosspoint(KDR7Channel channel, KDR7Crosspoint& crosspoint);
    bool VrSimpleCommand(KDR7Channel channel, VIREROROVERUZ_DATA& data, const char* operation,
                         const std::string& success, const std::string& failure);
    bool VrInit(bool input, KDR7Channel channel, uint16_t frameCount, KDR7AudioSystem audioSystem, uint32_t options,
                uint8_t numChannels, uint16_t startFrame, uint16_t endFrame);
    void VrLog(int severity, const char* operation, const std::string& text, int group = 39) const;
    bool VrEveryFrameServices(uint32_t& mode);
    bool VrAncRegionOffset(uint32_t& offset, KDR7AncillaryDataRegion region);
    bool VrVANCMode(KDR7VANCMode& mode, KDR7Channel channel);
    bool AudField(KDR7AudioSystem audioSystem, uint32_t which, uint32_t mask, uint32_t shift, uint32_t value);
    bool AudFieldRead(KDR7AudioSystem audioSystem, uint32_t which, uint32_t mask, uint32_t shift, uint32_t& value);
    bool StartAudioEngine(KDR7AudioSystem audioSystem, bool waitForVBI, bool output);
    bool AncFieldWrite(bool inserter, uint16_t index, uint32_t offset, uint32_t value, uint32_t mask = 0xFFFFFFFF,
                       uint32_t shift = 0);
    bool AncFieldRead(bool inserter, uint16_t index, uint32_t offset, uint32_t& value, uint32_t mask = 0xFFFFFFFF,
                      uint32_t shift = 0);
    bool AncRegionAddresses(bool inserter, uint16_t index, uint32_t frame, KDR7Channel channel,
                            KDR7Framesize frameSize, uint64_t& frameEnd);
    bool AncResolveStandard(uint16_t index, KDR7Channel& channel, KDR7Standard& standard);
    bool AncProbeExtended(uint16_t index, bool& extended);

   public:
    // Opening by specification: local specifications are looked up through
    // the device scanner (serial, model, device ID, index); others go to a
    // client plug-in.
    bool OpenRemote(const std::string& specification) override;
    // Gamma and range tables (no device access)
    static bool GenerateGammaTable(KDR7LutType type, int direction, std::vector<double>& table,
                                   KDR7LutBitDepth depth = KDR7_LUT10Bit);
    static bool GenerateGammaTable(KDR7LutType type, int direction, double* table);
    static bool GenerateGammaTable(KDR7LutType type, int direction, std::vector<uint16_t>& table,
                                   KDR7LutBitDepth depth = KDR7_LUT10Bit);

   protected:
    // Helpers of the picture-processing areas (not part of the device interface).
    bool HdrOutputValue(uint32_t virtualReg, uint32_t value, uint32_t reg, uint32_t mask, uint32_t shift,
                        bool chromaticity);
    bool HdrOutputGet(uint32_t virtualReg, uint32_t& value);
    bool HevcMessage(uint32_t type, uint32_t totalBytes, void* payload, uint32_t payloadBytes);
    void LutLog(int severity, const char* operation, const std::string& text) const;
    bool LutTransferResult(const char* operation, uint32_t failures, bool anyNonZero, bool read);

   public:
    static std::string SerialNum64ToString(const uint64_t serial);
    // Video format of input-status values (KDR7_FORMAT_UNKNOWN when none).
    static KDR7VideoFormat GetKDR7VideoFormat(KDR7FrameRate rate, KDR7Standard standard, bool levelB,
                                              uint8_t geometryCode, bool progressive, bool squareDivision);
    static KDR7VideoFormat GetKDR7VideoFormat(KDR7FrameRate rate, uint8_t geometryCode, bool progressiveTransport,
                                              bool levelB, bool progressive);

   protected:
    // Global control register of a channel (0, 377-383); the channel must be valid.
    static uint32_t GlobalControlRegister(KDR7Channel channel);
    // Channel control register of a channel (1, 5, 257, 260, 384, 388, 392, 396).
    static uint32_t ChannelControlRegister(KDR7Channel channel);
    // Settles the cached frame-buffer size and count after an open.
    void SettleFrameBufferSize();
    // Design ID, design version, bitfile ID and bitfile version of the
    // running partially reconfigurable design (status word 3 given).
    void RunningDesignIdentity(uint32_t statusWord3, uint32_t identity[4]);
    // "0x<16 lower hex>::<op>: "
    std::string CardPrefix(const char* operation) const;

   private:
    bool WaitVertical(INTERRUPT_ENUMS kind, uint16_t repeatCount);
    bool ReadShortcut(uint32_t reg, uint32_t* value);
    KDR7DeviceFeatures mFeatures;
};

// Stream printers of some SDK set types.
std::ostream& operator<<(std::ostream& os, const std::set<KDR7AudioChannelPair>& pairs);
std::ostream& operator<<(std::ostream& os, const std::set<KDR7Audio4ChannelSelect>& quads);
std::ostream& operator<<(std::ostream& os, const std::set<KDR7Audio8ChannelSelect>& octets);
std::ostream& operator<<(std::ostream& os, const std::vector<double>& values);
std::ostream& operator<<(std::ostream& os, const std::set<uint8_t>& bytes);

#endif  // KDR7CARD_H
