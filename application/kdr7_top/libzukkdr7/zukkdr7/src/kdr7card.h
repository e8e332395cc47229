// The card class: one KDR7 device as the rest of the system sees it.
//
// CKDR7Card opens a card through the Linux driver interface and programs it
// register by register. Every operation is virtual: the operations call one
// another through the dispatch table, so a derived class (the flash
// programmer) inherits and may replace them.
//
// The class is built up across several source files, one per area:
//   kdr7card.cpp            construction, opening, identity, capability wrappers
//   kdr7cardvideo.cpp       video format, standard, geometry, multi-format mode
//   kdr7cardquad.cpp        quad, quad-quad, square division, two-sample interleave
//   kdr7cardframestore.cpp  frame stores, frame-buffer size and count
//   kdr7cardinterrupts.cpp  interrupt enables, event subscriptions, vertical waits
//   kdr7cardvpid.cpp        SDI VPID registers and HDR descriptors
//   kdr7cardtiming.cpp      output timing word
// Areas still to come (audio, anc engines, VireRoroveruz, DMA, reference and
// input detection, SDI outputs, timecode, VANC, mixers, CSC/LUT, HDMI,
// firmware, routing) add their declarations in the marked places below and
// their definitions in their own source files.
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

#include "kdr7devicefeatures.h"
#include "kdr7publicinterface.h"
#include "kdr7signalrouter.h"
#include "kdr7types.h"
#include "lin/kdr7linuxdriverinterface.h"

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

class CKDR7Card : public CKDR7LinuxDriverInterface {
   public:
    CKDR7Card();
    CKDR7Card(uint16_t index, const std::string& specification);
    ~CKDR7Card() override;

    // An empty buffer (no address, no bytes).
    static const KDR7Buffer NULL_POINTER;

    // ---------------------------------------------------------------- identity
    virtual std::string GetDisplayName();
    virtual std::string GetModelName();
    virtual uint32_t GetDeviceVersion();
    virtual std::string GetDeviceVersionString();
    virtual std::string GetDriverVersionString();
    virtual bool GetDriverVersionComponents(uint16_t& major, uint16_t& minor, uint16_t& point, uint16_t& build);
    virtual uint64_t GetSerialNumber();
    virtual bool GetSerialNumberString(std::string& serial);
    // (device registers: GetPCIDeviceID)

    // ------------------------------------------------------------ capabilities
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

    // --------------------------------------------------------- DMA entry points
    // (DMARead ... GetAncRegionOffsetFromBottom: added with the DMA entry points;
    //  DMAReadAudio, DMAWriteAudio, DMAReadAnc, DMAWriteAnc: with audio and anc)

    // ------------------------------------------------------------ video format
    virtual bool SetVideoFormat(KDR7VideoFormat format, bool keepOffsets = false, bool unused = false,
                                KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetVideoFormat(const KDR7ChannelSet& channels, KDR7VideoFormat format, bool keepOffsets = false);
    virtual bool SetFrameGeometry(KDR7FrameGeometry geometry, bool unused = false, KDR7Channel channel = KDR7_CHANNEL1);

    // ------------------------------------------------------------- frame stores
    virtual bool SetFrameBufferFormat(KDR7Channel channel, KDR7FrameBufferFormat format, bool unused = false,
                                      KDR7VPIDTransferCharacteristics transfer = KDR7VPIDTransfer_SDR,
                                      KDR7VPIDColorimetry colorimetry = KDR7VPIDColorimetry_Rec709,
                                      KDR7VPIDLuminance luminance = KDR7VPIDLuminance_YCbCr);
    virtual bool SetFrameBufferFormat(const KDR7ChannelSet& channels, KDR7FrameBufferFormat format,
                                      bool unused = false,
                                      KDR7VPIDTransferCharacteristics transfer = KDR7VPIDTransfer_SDR,
                                      KDR7VPIDColorimetry colorimetry = KDR7VPIDColorimetry_Rec709,
                                      KDR7VPIDLuminance luminance = KDR7VPIDLuminance_YCbCr);

    // (reference: SetReference ... GetFramePulseReference)
    // (device registers: GetEveryFrameServices, SetEveryFrameServices)

    virtual bool SetMode(KDR7Channel channel, KDR7Mode mode, bool unused = false);
    virtual bool SetMode(const KDR7ChannelSet& channels, KDR7Mode mode);
    virtual bool GetMode(KDR7Channel channel, KDR7Mode& mode);
    virtual bool GetFrameGeometry(KDR7FrameGeometry& geometry, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetFrameBufferFormat(KDR7Channel channel, KDR7FrameBufferFormat& format);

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

    // ------------------------------------------------------------------- quad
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

    // ------------------------------------------------------- frame-store layout
    virtual bool SetFrameBufferQuarterSizeMode(KDR7Channel channel, KDR7QuarterSizeExpandMode mode);
    virtual bool GetFrameBufferQuarterSizeMode(KDR7Channel channel, KDR7QuarterSizeExpandMode& mode);
    virtual bool SetFrameBufferQuality(KDR7Channel channel, KDR7FrameBufferQuality quality);
    virtual bool GetFrameBufferQuality(KDR7Channel channel, KDR7FrameBufferQuality& quality);
    virtual bool SetEncodeAsPSF(KDR7Channel channel, KDR7EncodeAsPSF mode);
    virtual bool GetEncodeAsPSF(KDR7Channel channel, KDR7EncodeAsPSF& mode);
    virtual bool SetFrameBufferOrientation(KDR7Channel channel, KDR7VideoFrameBufferOrientation value);
    virtual bool GetFrameBufferOrientation(KDR7Channel channel, KDR7VideoFrameBufferOrientation& value);

    // (device registers: SetAlphaFromInput2Bit, GetAlphaFromInput2Bit)

    virtual bool SetOutputFrame(KDR7Channel channel, uint32_t frame);
    virtual bool GetOutputFrame(KDR7Channel channel, uint32_t& frame);
    virtual bool SetInputFrame(KDR7Channel channel, uint32_t frame);
    virtual bool GetInputFrame(KDR7Channel channel, uint32_t& frame);

    // (SDI: dual link; device registers: video limiting; VANC geometry and
    //  shift, pulldown; line count, default output mode; active dimensions)

    virtual bool FlipFlopPage(KDR7Channel channel);
    virtual bool SetPCIAccessFrame(KDR7Channel channel, uint32_t frame, bool wait = true);
    virtual bool GetPCIAccessFrame(KDR7Channel channel, uint32_t& frame);

    // (mixer and keyer; audio)

    // ------------------------------------------------------- register shortcuts
    virtual bool WriteGlobalControl(uint32_t value);
    virtual bool ReadGlobalControl(uint32_t* value);

    // (device registers and firmware: flash program control, running firmware,
    //  base addresses)

    virtual bool ReadStatusRegister(uint32_t* value);
    virtual bool ReadStatus2Register(uint32_t* value);
    virtual bool ReadInputStatusRegister(uint32_t* value);
    virtual bool ReadInputStatus2Register(uint32_t* value);
    virtual bool ReadInput56StatusRegister(uint32_t* value);
    virtual bool ReadInput78StatusRegister(uint32_t* value);
    virtual bool Read3GInputStatusRegister(uint32_t* value);
    virtual bool Read3GInputStatus2Register(uint32_t* value);
    virtual bool Read3GInput5678StatusRegister(uint32_t* value);

    // (device registers: P2P, LEDs; timecode registers)

    // ------------------------------------------------------------- interrupts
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

    // ----------------------------------------------------- register write mode
    virtual bool SetRegisterWriteMode(KDR7RegisterWriteMode mode, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetRegisterWriteMode(KDR7RegisterWriteMode& mode, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool SetRegisterWritemode(KDR7RegisterWriteMode mode, KDR7Channel channel = KDR7_CHANNEL1);
    virtual bool GetRegisterWritemode(KDR7RegisterWriteMode& mode, KDR7Channel channel = KDR7_CHANNEL1);

    // (device registers: Force64; VireRoroveruz; batched/banked register access;
    //  SDI statistics)

    // ------------------------------------------------------ frame-buffer size
    virtual bool SetFrameBufferSize(KDR7Framesize size);
    virtual bool SetFrameBufferSize(KDR7Channel channel, KDR7Framesize size);
    virtual bool GetFrameBufferSize(KDR7Channel channel, KDR7Framesize& size);
    using CKDR7DriverInterface::GetFrameBufferSize;
    virtual bool IsBufferSizeSetBySW();
    virtual bool DisableChannel(KDR7Channel channel);
    virtual bool DisableChannels(const KDR7ChannelSet& channels);
    virtual bool EnableChannel(KDR7Channel channel);
    virtual bool EnableChannels(const KDR7ChannelSet& channels, bool disableOthers = false);
    virtual bool IsChannelEnabled(KDR7Channel channel, bool& enabled);
    virtual bool GetEnabledChannels(KDR7ChannelSet& channels);
    virtual bool GetDisabledChannels(KDR7ChannelSet& channels);

    // (device registers: video DAC mode; output timing offsets)

    // ---------------------------------------------------- output timing word
    virtual bool WriteOutputTimingControl(uint32_t value, uint16_t output = 0);
    virtual bool ReadOutputTimingControl(uint32_t& value, uint16_t output = 0);
    // (SDI 1/2 horizontal timing)

    // ------------------------------------------------------------------- VPID
    virtual bool SetSDIOutVPID(uint32_t linkA, uint32_t linkB, uint16_t output = 0);
    virtual bool GetSDIOutVPID(uint32_t& linkA, uint32_t& linkB, uint16_t output = 0);
    virtual bool ReadSDIInVPID(KDR7Channel channel, uint32_t& linkA, uint32_t& linkB);
    virtual bool GetVPIDValidA(KDR7Channel channel);
    virtual bool GetVPIDValidB(KDR7Channel channel);

    // (SDI output standard; converters; CSC and LUTs; secondary format below;
    //  input detection; routing; proc-amp; HDMI; DAC; LTC; stereo compressor;
    //  SDI transmitters and levels)

    virtual bool SetSecondaryVideoFormat(KDR7VideoFormat format);
    virtual bool GetSecondaryVideoFormat(KDR7VideoFormat& format);

    virtual bool SetMultiFormatMode(bool enable);
    virtual bool GetMultiFormatMode(bool& enabled);

    // (RS-422; anc engines; mailbox lock, die temperature and voltage; firmware)

    virtual uint32_t GetPCIFPGAVersion();
    virtual std::string GetPCIFPGAVersionString();
    virtual std::string GetBitfileInfoString(const BITFILE_INFO_STRUCT& info);
    virtual bool IsFailSafeBitfileLoaded(bool& loaded);
    virtual bool CanWarmBootFPGA(bool& canWarmBoot);

    // (dynamic firmware; codec messages; HDMI HDR)

    virtual bool SetVPIDTransferCharacteristics(KDR7VPIDTransferCharacteristics value, KDR7Channel channel);
    virtual bool GetVPIDTransferCharacteristics(KDR7VPIDTransferCharacteristics& value, KDR7Channel channel);
    virtual bool SetVPIDColorimetry(KDR7VPIDColorimetry value, KDR7Channel channel);
    virtual bool GetVPIDColorimetry(KDR7VPIDColorimetry& value, KDR7Channel channel);
    virtual bool SetVPIDLuminance(KDR7VPIDLuminance value, KDR7Channel channel);
    virtual bool GetVPIDLuminance(KDR7VPIDLuminance& value, KDR7Channel channel);
    virtual bool SetVPIDRGBRange(KDR7VPIDRGBRange value, KDR7Channel channel);
    virtual bool GetVPIDRGBRange(KDR7VPIDRGBRange& value, KDR7Channel channel);

    // (3D/1D LUT locations)

    virtual bool HasMultiRasterWidget();
    virtual bool SetMultiRasterBypassEnable(bool enable);
    virtual bool GetMultiRasterBypassEnable(bool& enabled);
    virtual bool IsMultiRasterWidgetChannel(KDR7Channel channel);

    // (audio monitor source)

    virtual uint32_t GetSerialNumberLow();
    virtual uint32_t GetSerialNumberHigh();
    virtual bool IS_CHANNEL_VALID(KDR7Channel channel) const;
    virtual bool IS_CHANNEL_INVALID(KDR7Channel channel) const;
    virtual bool IS_OUTPUT_SPIGOT_INVALID(uint16_t output) const;
    virtual bool IS_INPUT_SPIGOT_INVALID(uint16_t input) const;

    // (warm-boot reload; SMPTE 2110 anc)

    virtual bool WriteSDIInVPID(KDR7Channel channel, uint32_t linkA, uint32_t linkB);

    virtual bool GetLargestFrameBufferFormatInUse(KDR7FrameBufferFormat& format);
    virtual bool GetFrameInfo(KDR7Channel channel, KDR7FrameGeometry& geometry, KDR7FrameBufferFormat& format);
    virtual bool IsBufferSizeChangeRequired(KDR7Channel channel, KDR7FrameGeometry current, KDR7FrameGeometry next,
                                            KDR7FrameBufferFormat format);
    virtual bool IsBufferSizeChangeRequired(KDR7Channel channel, KDR7FrameGeometry geometry,
                                            KDR7FrameBufferFormat current, KDR7FrameBufferFormat next);
    virtual bool GetFBSizeAndCountFromHW(uint32_t* size, uint32_t* count);

    virtual bool IsMultiFormatActive();
    virtual bool CopyVideoFormat(KDR7Channel source, KDR7Channel first, KDR7Channel last);

    // ===================================================================
    // Signal routing: the crosspoint matrix (kdr7cardrouting.cpp)
    // -------------------------------------------------------------------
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
    virtual bool HasCanConnectROM();
    virtual bool GetPossibleConnections(KDR7XptPossibleConnections& possibleConnections);
    // Supported-item sets, including the modes, channels, references, audio,
    // widgets and conversion modes of the open model.
    std::set<uint32_t> GetSupportedItems(KDR7EnumsID which) override;
    // ===================================================================

    // ----------------------------------------------------------------- static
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
