// Device access object of a KDR7 card: the abstract base of the Linux back end
// (lin/kdr7linuxdriverinterface.h) and of the card class.
//
// One object stands for one card. It opens the card by index (or by a device
// specification through a plug-in), identifies the board, checks the driver's
// version and carries every hardware request as a virtual operation: the base
// forwards it to an attached remote client (kdr7remote.h) or answers with a
// fixed stub result; the Linux back end talks to the kernel driver.
#ifndef KDR7DRIVERINTERFACE_H
#define KDR7DRIVERINTERFACE_H

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kdr7messages.h"
#include "kdr7publicinterface.h"
#include "kdr7types.h"
#include "system/zuklock.h"

class KDR7RPCClientAPI;

// DMA engine number, passed through to the driver unchanged.
typedef enum _KDR7DMAEngine : uint32_t {
    KDR7_DMA1 = 0,
    KDR7_DMA2 = 1,
    KDR7_DMA3 = 2,
    KDR7_DMA4 = 3,
    KDR7_DMA5 = 4,
    KDR7_DMA6 = 5,
    KDR7_DMA7 = 6,
    KDR7_DMA_FIRST_AVAILABLE = 7,  // the engine the card's DMA entry points use
} KDR7DMAEngine;

// Numbered device parameters: booleans 0-103, numerics 2000-2047.
typedef uint32_t KDR7BoolParamID;
typedef uint32_t KDR7NumericParamID;
enum : uint32_t {
    kKDR7BoolParamFirst = 0,
    kKDR7BoolParamLast = 103,
    kKDR7NumericParamFirst = 2000,
    kKDR7NumericParamLast = 2047,
};

// Sets of the kernel driver's own debug messages (meaning is the driver's).
typedef uint32_t KDR7_DriverDebugMessageSet;
// Global audio playback mode kept by the driver in virtual register 10003.
typedef uint32_t KDR7_GlobalAudioPlaybackMode;

// Bitfile information of the installed firmware (1108 bytes).
struct BITFILE_INFO_STRUCT {
    uint32_t whichFPGA;
    uint32_t checksum;
    uint32_t structVersion;  // record size, 1108
    uint32_t numBytes;       // program size
    char dateStr[16];
    char timeStr[16];
    char designNameStr[100];
    uint32_t bitFileType;  // KDR7BitfileType
    char partNameStr[16];
    uint32_t projectNumber;
    uint8_t reserved[1108 - 172];
};
static_assert(sizeof(BITFILE_INFO_STRUCT) == 1108, "bitfile information record is 1108 bytes");

// Driver build information (2048 bytes); no back end provides it.
struct BUILD_INFO_STRUCT {
    uint8_t bytes[2048];
};
static_assert(sizeof(BUILD_INFO_STRUCT) == 2048, "build information record is 2048 bytes");

// Firmware package information of IP cards.
struct PACKAGE_INFO_STRUCT {
    std::string buildNumber;
    std::string packageNumber;
    std::string date;
    std::string time;
};

// Peer-to-peer DMA record (32 bytes): size (must be 32), a word the host
// leaves alone, then 24 bytes of peer data owned by the driver.
struct VIREROROVERUZ_P2P_STRUCT {
    uint32_t p2pSize;
    uint32_t p2pflags;
    uint64_t videoBusAddress;
    uint64_t messageBusAddress;
    uint32_t videoBusSize;
    uint32_t messageData;
};
static_assert(sizeof(VIREROROVERUZ_P2P_STRUCT) == 32, "peer-to-peer record is 32 bytes");

// Header of a codec message: type, then the size of the whole message.
struct hevcMessageHeader {
    uint32_t type;
    uint32_t size;
};

class CKDR7DriverInterface {
   public:
    CKDR7DriverInterface();
    virtual ~CKDR7DriverInterface();
    CKDR7DriverInterface(const CKDR7DriverInterface&) = delete;
    // Deleted rather than a virtual slot that refuses: copying is then caught
    // when compiling, and no caller can reach an assignment at run time.
    CKDR7DriverInterface& operator=(const CKDR7DriverInterface&) = delete;

    // ---- Identity and open/close ----
    virtual KDR7DeviceID GetDeviceID();
    virtual uint16_t GetIndexNumber() const { return mIndexNumber; }
    virtual bool IsOpen() const { return mOpen; }
    virtual bool IsDeviceReady(bool checkValid = false);
    virtual bool IsMBSystemValid();
    virtual bool IsMBSystemReady();
    virtual bool IsIPDevice();
    virtual bool Open(const uint16_t index);
    virtual bool Open(const std::string& specification);
    virtual bool Close();

    // ---- Registers ----
    virtual bool WriteRegister(uint32_t reg, uint32_t value, uint32_t mask = 0xFFFFFFFF, uint32_t shift = 0);
    virtual bool ReadRegister(uint32_t reg, uint32_t& value, uint32_t mask = 0xFFFFFFFF, uint32_t shift = 0);
    virtual bool ReadRegisters(std::vector<KDR7RegInfo>& regs);
    virtual bool RestoreHardwareProcampRegisters() = 0;

    // ---- DMA ----
    virtual bool DmaTransfer(KDR7DMAEngine engine, bool isRead, uint32_t frame, uint32_t* buffer, uint32_t cardOffset,
                             uint32_t bytes, bool synchronous = true);
    virtual bool DmaTransfer(KDR7DMAEngine engine, bool isRead, uint32_t frame, uint32_t* buffer, uint32_t cardOffset,
                             uint32_t bytes, uint32_t segments, uint32_t hostPitch, uint32_t cardPitch,
                             bool synchronous) = 0;
    virtual bool DmaTransfer(KDR7DMAEngine engine, KDR7Channel channel, bool target, uint32_t word1, uint32_t word2,
                             uint32_t word3, uint32_t word4, uint32_t word5, uint32_t word6,
                             VIREROROVERUZ_P2P_STRUCT*& p2p) = 0;

    // ---- Interrupts ----
    virtual bool ConfigureSubscription(bool subscribe, INTERRUPT_ENUMS kind, unsigned int*& outHandle);
    virtual bool ConfigureInterrupt(bool enable, INTERRUPT_ENUMS kind) = 0;
    virtual bool GetInterruptCount(INTERRUPT_ENUMS kind, unsigned int& count) = 0;
    virtual bool WaitForInterrupt(INTERRUPT_ENUMS kind, unsigned int timeoutMs = 68);
    virtual unsigned int* GetInterruptEvent(INTERRUPT_ENUMS kind);
    virtual bool GetInterruptEventCount(INTERRUPT_ENUMS kind, unsigned int& count);
    virtual bool SetInterruptEventCount(INTERRUPT_ENUMS kind, unsigned int count);

    // ---- Commands and messages ----
    virtual bool VireRoroveruz(VIREROROVERUZ_DATA& data);
    virtual bool KDR7Message(KDR7_HEADER* message);
    virtual bool HevcSendMessage(hevcMessageHeader* message);
    virtual bool ControlDriverDebugMessages(KDR7_DriverDebugMessageSet set, bool enable) = 0;

    // ---- Frame buffers and firmware ----
    virtual uint32_t GetNumFrameBuffers() const { return mNumFrameBuffers; }
    virtual uint32_t GetFrameBufferSize() const { return mFrameBufferSize; }
    virtual bool DriverGetBitFileInformation(BITFILE_INFO_STRUCT& info, KDR7BitFileType which = KDR7_MainBitFile);
    virtual bool DriverGetBuildInformation(BUILD_INFO_STRUCT& info);
    virtual bool GetPackageInformation(PACKAGE_INFO_STRUCT& info);
    virtual bool BitstreamWrite(const KDR7Buffer& buffer, bool first, bool second);
    virtual bool BitstreamReset(bool first, bool second);
    virtual bool BitstreamStatus(std::vector<unsigned int>& status);
    virtual bool BitstreamLoad(bool first, bool second);

    // ---- Device parameters ----
    virtual bool IsSupported(KDR7BoolParamID id);
    virtual uint32_t GetNumSupported(KDR7NumericParamID id);
    virtual std::set<uint32_t> GetSupportedItems(KDR7EnumsID kind);

    // ---- Stream ownership ----
    virtual bool AcquireStreamForApplicationWithReference(uint32_t appCode, int32_t pid);
    virtual bool ReleaseStreamForApplicationWithReference(uint32_t appCode, int32_t pid);
    virtual bool AcquireStreamForApplication(uint32_t appCode, int32_t pid);
    virtual bool ReleaseStreamForApplication(uint32_t appCode, int32_t pid);
    virtual bool SetStreamingApplication(uint32_t appCode, int32_t pid);
    virtual bool GetStreamingApplication(unsigned int& appCode, int& pid);

    // ---- Timecode, remote, audio, windows ----
    virtual bool ReadRP188Registers(KDR7Channel channel, RP188_STRUCT* rp);
    virtual std::string GetHostName() const;
    virtual bool IsRemote() const { return mRemote != nullptr; }
    virtual uint32_t GetNubProtocolVersion() const { return 0; }
    virtual bool SuspendAudio() { return true; }
    virtual bool ResumeAudio(unsigned int) { return true; }
    virtual bool MapFrameBuffers() { return false; }
    virtual bool UnmapFrameBuffers() { return true; }
    virtual bool MapRegisters() { return false; }
    virtual bool UnmapRegisters() { return true; }
    virtual bool MapTolm2Flash() { return false; }
    virtual bool UnmapTolm2Flash() { return true; }
    virtual bool DmaUnlock() { return false; }
    virtual bool CompleteMemoryForDMA(unsigned int*) { return false; }
    virtual bool PrepareMemoryForDMA(unsigned int*, unsigned int) { return false; }
    virtual bool GetInterruptCount(INTERRUPT_ENUMS kind, unsigned int* count);
    virtual bool ReadRegisterMulti(unsigned int count, unsigned int* failedReg, KDR7RegInfo* regs);
    virtual uint32_t GetPCISlotNumber() const { return mPCISlotNumber; }
    virtual bool SleepMs(int ms);
    virtual uint32_t GetAudioFrameBufferNumber() const { return GetNumFrameBuffers() - 1; }
    virtual bool SetDefaultDeviceForPID(int) { return false; }
    virtual bool IsDefaultDeviceForPID(int) { return false; }

    // ---- Register-write recorder ----
    virtual bool GetRecordedRegisterWrites(std::vector<KDR7RegInfo>& out) const;
    virtual bool StartRecordRegisterWrites(bool skipWrites = false);
    virtual bool IsRecordingRegisterWrites() const;
    virtual bool StopRecordRegisterWrites();
    virtual bool PauseRecordRegisterWrites();
    virtual bool ResumeRecordRegisterWrites();
    virtual uint32_t GetNumRecordedRegisterWrites() const;

    // ---- Remote and local open ----
    virtual bool OpenRemote(const std::string& specification);
    virtual bool CloseRemote();
    virtual bool OpenLocalPhysical(const uint16_t) { return false; }
    virtual bool CloseLocalPhysical() { return false; }
    virtual bool ParseFlashHeader(BITFILE_INFO_STRUCT& info);

    // ---- Parameter tables ----
    virtual bool GetBoolParam(unsigned int id, unsigned int& value);
    virtual bool GetNumericParam(unsigned int id, unsigned int& value);
    virtual bool GetRegInfoForBoolParam(KDR7BoolParamID id, KDR7RegInfo& reg);
    virtual bool GetRegInfoForNumericParam(KDR7NumericParamID id, KDR7RegInfo& reg);
    virtual void BumpEventCount(INTERRUPT_ENUMS kind);
    virtual bool FinishOpen();
    virtual bool ReadFlashULWord(unsigned int address, unsigned int& value, unsigned int retryCount = 1000);

    // ---- Process-wide ----
    static std::vector<std::string> GetLegalSchemeNames();
    static void SetShareMode(bool on);
    static bool GetShareMode();
    static void SetOverlappedMode(bool on);
    static bool GetOverlappedMode();

    // Virtual registers of the driver used by this layer (members, so they
    // never clash with the register database's names).
    static constexpr uint32_t kRegBoardIDNumber = 50;
    static constexpr uint32_t kVRegDriverVersion = 10000;
    static constexpr uint32_t kVRegApplicationPID = 10184;
    static constexpr uint32_t kVRegApplicationCode = 10185;
    static constexpr uint32_t kVRegReleaseApplication = 10186;
    static constexpr uint32_t kVRegForceApplicationPID = 10187;
    static constexpr uint32_t kVRegForceApplicationCode = 10188;
    static constexpr uint32_t kVRegAcquireLinuxReferenceCount = 10326;
    static constexpr uint32_t kVRegReleaseLinuxReferenceCount = 10327;
    static constexpr uint32_t kVRegDynFirmwareUpdateCounts = 10643;
    static constexpr uint32_t kVRegInputSelect = 10020;
    static constexpr uint32_t kVRegRP188SourceSelect = 10165;
    static constexpr uint32_t kVRegGlobalAudioPlaybackMode = 10003;

   protected:
    // The board ID read when the card was opened (DEVICE_ID_NOTFOUND while
    // closed). The queries a frame path makes several times per frame take
    // the model from here: it never changes while the card is open, and
    // reading register 50 again costs a driver request each time.
    KDR7DeviceID OpenedDeviceID() const { return mOpen ? _boardID : DEVICE_ID_NOTFOUND; }

    // The card's texts in the debug log: "<16 upper hex>::<op>: ".
    std::string LogPrefix(const char* operation) const;

    uint16_t mIndexNumber;
    KDR7DeviceID _boardID;
    bool mOpen;
    bool mRecording;
    bool mSkipWrites;
    KDR7RPCClientAPI* mRemote;
    std::vector<unsigned int*> mInterruptEventHandles;
    std::vector<unsigned int> mInterruptEventCounts;
    std::vector<KDR7RegInfo> mRecordedWrites;
    mutable ZUKLock mRecordingLock;
    uint32_t* mFrameBufferBase;
    uint32_t* mRegisterBase;
    uint32_t* mFlashBase;
    uint32_t* mChannel1FrameBase;
    uint32_t* mChannel2FrameBase;
    uint32_t mNumFrameBuffers;
    uint32_t mFrameBufferSize;
    uint32_t mPCISlotNumber;
};

// Process-wide counters (only ever incremented).
extern volatile uint32_t gConstructCount;
extern volatile uint32_t gDestructCount;
extern volatile uint32_t gOpenCount;
extern volatile uint32_t gCloseCount;

#endif  // KDR7DRIVERINTERFACE_H
