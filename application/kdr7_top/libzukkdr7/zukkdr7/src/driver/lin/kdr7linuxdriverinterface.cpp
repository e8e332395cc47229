#include "lin/kdr7linuxdriverinterface.h"

#include <fcntl.h>
#include <sys/mman.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "kdr7devicefeatures.h"
#include "kdr7devicenames.h"
#include "kdr7remote.h"
#include "lin/kdr7deviceport.h"
#include "system/zukdebug.h"

namespace {

const int kGroup = ZUK_DebugUnit_DriverInterface;
const uint64_t kCountedKinds = 0x1FDE301000DULL;

// Statistics slot of a wait, by interrupt kind (0-41).
const uint8_t kWaitSlot[42] = {10, 15, 2, 3, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 12, 11, 15, 15, 15, 15, 15,
                               15, 15, 15, 4,  5,  14, 13, 15, 6,  7,  8,  9,  15, 15, 15, 15, 15, 15, 15, 15, 15};

std::atomic<bool> gWarnedDownSampleShort{false};
std::atomic<bool> gWarnedDownSampleLong{false};

std::string Hex8(uint32_t v)
{
    char b[16];
    std::snprintf(b, sizeof(b), "%08x", v);
    return b;
}

std::string Hex8Upper(uint32_t v)
{
    char b[16];
    std::snprintf(b, sizeof(b), "%08X", v);
    return b;
}

// 48-byte frame DMA request.
struct FrameDmaRequest {
    uint32_t engine;
    uint32_t channel;
    uint32_t frame;
    uint32_t pad;
    uint64_t host;
    uint32_t source;
    uint32_t destination;
    uint32_t bytes;
    uint32_t downSample;
    uint32_t pitch;
    uint32_t last;
};
static_assert(sizeof(FrameDmaRequest) == 48, "frame DMA request is 48 bytes");
static_assert(offsetof(FrameDmaRequest, host) == 16 && offsetof(FrameDmaRequest, bytes) == 32 &&
                  offsetof(FrameDmaRequest, pitch) == 40,
              "frame DMA request layout");

// 56-byte segmented DMA request.
struct SegmentDmaRequest {
    uint32_t engine;
    uint32_t channel;
    uint32_t frame;
    uint32_t pad;
    uint64_t host;
    uint32_t cardReadOffset;
    uint32_t cardWriteOffset;
    uint32_t bytes;
    uint32_t zero;
    uint32_t segmentWord1;
    uint32_t segmentWord2;
    uint32_t segmentWord3;
    uint32_t reserved;
};
static_assert(sizeof(SegmentDmaRequest) == 56, "segmented DMA request is 56 bytes");
static_assert(offsetof(SegmentDmaRequest, segmentWord1) == 40, "segmented DMA request layout");

// 64-byte peer-to-peer request.
struct P2PRequest {
    uint8_t target;
    uint8_t pad0[3];
    uint32_t engine;
    uint32_t channel;
    uint32_t words[6];
    uint32_t pad1;
    uint8_t peer[24];
};
static_assert(sizeof(P2PRequest) == 64 && offsetof(P2PRequest, peer) == 40, "peer-to-peer request layout");

// 12-byte interrupt payloads and the debug-message request.
struct InterruptPayload {
    uint32_t kind;
    uint32_t word1;  // enable, or time-out in ms
    uint32_t word2;  // count, or success
};
static_assert(sizeof(InterruptPayload) == 12, "interrupt payload is 12 bytes");

struct DebugMessagesRequest {
    uint32_t set;
    uint8_t enable;
    uint8_t pad[3];
    uint32_t answer;
};
static_assert(sizeof(DebugMessagesRequest) == 12, "debug-message request is 12 bytes");

struct RegisterPayload {
    uint32_t reg, value, mask, shift;
};
static_assert(sizeof(RegisterPayload) == 16, "register payload is 16 bytes");

// Legacy VireRoroveruz request records.
struct FrameStampRequest {
    uint8_t codes[128];
    uint8_t task[40];
};
static_assert(sizeof(FrameStampRequest) == 168, "frame-stamp request is 168 bytes");

struct TransferRequest {
    uint32_t crosspoint;
    uint32_t zero0;
    uint8_t transfer[164];
    uint32_t zero1;
    uint8_t status[160];
    uint8_t routing[516];
    uint32_t zero2;
    uint8_t task[40];
};
static_assert(sizeof(TransferRequest) == 896, "transfer request is 896 bytes");
static_assert(offsetof(TransferRequest, status) == 176 && offsetof(TransferRequest, routing) == 336 &&
                  offsetof(TransferRequest, task) == 856,
              "transfer request layout");

}  // namespace

#define LX_LOG(sev, op, text) ZUKDebug::Report(kGroup, (sev), __FILE__, __LINE__, LinuxPrefix(op) + (text))

std::string CKDR7LinuxDriverInterface::LinuxPrefix(const char* operation) const
{
    char b[64];
    std::snprintf(b, sizeof(b), "0x%016" PRIx64 "::", static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)));
    return std::string(b) + operation + ": ";
}

CKDR7LinuxDriverInterface::CKDR7LinuxDriverInterface()
    : mDevice(-1),
      mDriverBufferBase(nullptr),
      mRegisterWindowLength(0),
      mCodecRegisterBase(nullptr),
      mCodecWindowLength(0),
      mFlashWindowLength(0),
      mFrameWindowLength(0),
      mDriverBufferWindowLength(0)
{
}

CKDR7LinuxDriverInterface::~CKDR7LinuxDriverInterface()
{
    if (IsOpen())
        Close();
}

int CKDR7LinuxDriverInterface::Request(unsigned long code, void* argument)
{
    return KDR7GetDevicePort().Ioctl(static_cast<int>(mDevice), code, argument);
}

// ---------------------------------------------------------------- open and close

bool CKDR7LinuxDriverInterface::OpenLocalPhysical(const uint16_t index)
{
    const std::string path = "/dev/zukkdr7" + std::to_string(index);
    mDevice = KDR7GetDevicePort().Open(path.c_str(), O_RDWR);
    if (mDevice < 0) {
        mDevice = -1;
        LX_LOG(ZUK_DebugSeverity_Error, "OpenLocalPhysical", "Failed to open '" + path + "'");
        return false;
    }
    mIndexNumber = index;
    const std::set<KDR7DeviceID> supported = KDR7GetSupportedDevices(static_cast<KDR7DeviceKinds>(0xFFFF));
    const std::string where = "ndx=" + std::to_string(index) + " hDev=" + std::to_string(mDevice);
    auto fail = [this]() {
        KDR7GetDevicePort().Close(static_cast<int>(mDevice));
        mDevice = -1;
        return false;
    };
    // The board identifier is read with the bare request, so a failed read is
    // reported once, by the open itself.
    auto readBoardID = [this](uint32_t& id) {
        RegisterPayload p = {kRegBoardID, 0xDEADBEEF, 0xFFFFFFFF, 0};
        ZUKDebug::StatTimerStart(0);
        const int rc = Request(IOCTL_KDR7_READ_REGISTER, &p);
        ZUKDebug::StatTimerStop(0);
        if (rc != 0)
            return false;
        id = p.value;
        return true;
    };
    uint32_t id = 0;
    if (readBoardID(id)) {
        _boardID = static_cast<KDR7DeviceID>(id);
    } else {
        LX_LOG(ZUK_DebugSeverity_Error, "OpenLocalPhysical",
               "ReadRegister failed for 'kRegBoardID': " + where + " id=0x" + Hex8(_boardID));
        if (!readBoardID(id)) {
            LX_LOG(ZUK_DebugSeverity_Error, "OpenLocalPhysical",
                   "ReadReg retry failed for 'kRegBoardID': " + where + " id=0x" + Hex8(_boardID));
            return fail();
        }
        _boardID = static_cast<KDR7DeviceID>(id);
        LX_LOG(ZUK_DebugSeverity_Debug, "OpenLocalPhysical",
               "Retry succeeded: " + where + " id=" + KDR7DeviceIDToString(_boardID, false));
    }
    if (!supported.count(_boardID)) {
        LX_LOG(ZUK_DebugSeverity_Error, "OpenLocalPhysical",
               "Unsupported boardID=0x" + Hex8(_boardID) + " " + where);
        return fail();
    }
    mOpen = true;
    LX_LOG(ZUK_DebugSeverity_Info, "OpenLocalPhysical",
           "Opened '" + path + "' devID=0x" + Hex8(_boardID) + " ndx=" + std::to_string(index));
    return true;
}

bool CKDR7LinuxDriverInterface::CloseLocalPhysical()
{
    // Every window goes with the node, so nothing stays mapped on a closed
    // or reopened card.
    if (mDevice != -1) {
        UnmapTolm2Flash();
        UnmapDMADriverBuffer();
        UnmapQELRegisters();
        UnmapRegisters();
        UnmapFrameBuffers();
    }
    LX_LOG(ZUK_DebugSeverity_Info, "CloseLocalPhysical",
           "Closed deviceID=0x" + Hex8(_boardID) + " ndx=" + std::to_string(mIndexNumber) +
               " hDev=" + std::to_string(mDevice));
    if (mDevice != -1)
        KDR7GetDevicePort().Close(static_cast<int>(mDevice));
    mDevice = -1;
    mOpen = false;
    return true;
}

// ---------------------------------------------------------------- registers

bool CKDR7LinuxDriverInterface::ReadRegister(uint32_t reg, uint32_t& value, uint32_t mask, uint32_t shift)
{
    if (shift > 31) {
        LX_LOG(ZUK_DebugSeverity_Error, "ReadRegister",
               "Shift " + std::to_string(shift) + " > 31, reg=" + std::to_string(reg) + " msk=0x" + Hex8Upper(mask));
        return false;
    }
    if (IsRemote())
        return CKDR7DriverInterface::ReadRegister(reg, value, mask, shift);
    RegisterPayload p = {reg, 0xDEADBEEF, mask, shift};
    ZUKDebug::StatTimerStart(0);
    int rc = Request(IOCTL_KDR7_READ_REGISTER, &p);
    ZUKDebug::StatTimerStop(0);
    if (rc != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "ReadRegister", "IOCTL_KDR7_READ_REGISTER failed");
        return false;
    }
    value = p.value;
    return true;
}

bool CKDR7LinuxDriverInterface::WriteRegister(uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift)
{
    if (shift > 31) {
        LX_LOG(ZUK_DebugSeverity_Error, "WriteRegister",
               "Shift " + std::to_string(shift) + " > 31, reg=" + std::to_string(reg) + " msk=0x" + Hex8Upper(mask));
        return false;
    }
    if (mRecording) {
        ZUKAutoLock lock(&mRecordingLock);
        if (mRecording) {
            mRecordedWrites.emplace_back(reg, value, mask, shift);
            if (mSkipWrites)
                return true;
        }
    }
    if (IsRemote())
        return CKDR7DriverInterface::WriteRegister(reg, value, mask, shift);
    RegisterPayload p = {reg, value, mask, shift};
    ZUKDebug::StatTimerStart(1);
    int rc = Request(IOCTL_KDR7_WRITE_REGISTER, &p);
    ZUKDebug::StatTimerStop(1);
    if (rc != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "WriteRegister", "IOCTL_KDR7_WRITE_REGISTER failed");
        return false;
    }
    return true;
}

bool CKDR7LinuxDriverInterface::GetStreamingApplication(unsigned int& appCode, int& pid)
{
    return CKDR7DriverInterface::GetStreamingApplication(appCode, pid);
}

bool CKDR7LinuxDriverInterface::GetStreamingApplication(unsigned int* appCode, int* pid)
{
    if (!appCode || !pid)
        return false;
    return CKDR7DriverInterface::GetStreamingApplication(*appCode, *pid);
}

// ---------------------------------------------------------------- housekeeping

bool CKDR7LinuxDriverInterface::SetupBoard()
{
    if (Request(IOCTL_KDR7_SETUP_BOARD, nullptr) != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "SetupBoard", "IOCTL_KDR7_SETUP_BOARD failed");
        return false;
    }
    return true;
}

bool CKDR7LinuxDriverInterface::RestoreHardwareProcampRegisters()
{
    if (IsRemote())
        return false;
    if (Request(IOCTL_KDR7_RESTORE_HARDWARE_PROCAMP_REGISTERS, nullptr) != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "RestoreHardwareProcampRegisters",
               "IOCTL_KDR7_RESTORE_HARDWARE_PROCAMP_REGISTERS failed");
        return false;
    }
    return true;
}

bool CKDR7LinuxDriverInterface::ControlDriverDebugMessages(KDR7_DriverDebugMessageSet set, bool enable)
{
    DebugMessagesRequest r = {};
    r.set = set;
    r.enable = enable ? 1 : 0;
    if (Request(IOCTL_KDR7_CONTROL_DRIVER_DEBUG_MESSAGES, &r) != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "ControlDriverDebugMessages", "IOCTL_KDR7_CONTROL_DRIVER_DEBUG_MESSAGES failed");
        return false;
    }
    return r.answer != 0;
}

bool CKDR7LinuxDriverInterface::SetAudioOutputMode(KDR7_GlobalAudioPlaybackMode mode)
{
    return WriteRegister(kVRegGlobalAudioPlaybackMode, mode);
}

bool CKDR7LinuxDriverInterface::GetAudioOutputMode(KDR7_GlobalAudioPlaybackMode* mode)
{
    if (!mode)
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kVRegGlobalAudioPlaybackMode, v))
        return false;
    *mode = v;
    return true;
}

// ---------------------------------------------------------------- interrupts

bool CKDR7LinuxDriverInterface::ConfigureSubscription(bool, INTERRUPT_ENUMS, unsigned int*&) { return true; }

bool CKDR7LinuxDriverInterface::ConfigureInterrupt(bool enable, INTERRUPT_ENUMS kind)
{
    InterruptPayload p = {static_cast<uint32_t>(kind), enable ? 1u : 0u, 0};
    if (Request(IOCTL_KDR7_INTERRUPT_CONTROL, &p) != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "ConfigureInterrupt", "IOCTL_KDR7_INTERRUPT_CONTROL failed");
        return false;
    }
    return true;
}

bool CKDR7LinuxDriverInterface::GetInterruptCount(INTERRUPT_ENUMS kind, unsigned int& count)
{
    if (kind > eOutput8 || !((kCountedKinds >> kind) & 1)) {
        LX_LOG(ZUK_DebugSeverity_Error, "GetInterruptCount",
               "Unsupported interrupt count request. Only vertical input interrupts counted.");
        return false;
    }
    InterruptPayload p = {static_cast<uint32_t>(eGetIntCount), 0, static_cast<uint32_t>(kind)};
    ZUKDebug::StatTimerStart(16);
    int rc = Request(IOCTL_KDR7_INTERRUPT_CONTROL, &p);
    ZUKDebug::StatTimerStop(16);
    if (rc != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "GetInterruptCount", "IOCTL_KDR7_INTERRUPT_CONTROL failed");
        return false;
    }
    count = p.word2;
    return true;
}

bool CKDR7LinuxDriverInterface::WaitForInterrupt(INTERRUPT_ENUMS kind, unsigned int timeoutMs)
{
    if (IsRemote())
        return CKDR7DriverInterface::WaitForInterrupt(kind, timeoutMs);
    if (kind > eOutput8)
        return false;  // no such interrupt: refused without a request
    const unsigned slot = kWaitSlot[kind];
    InterruptPayload p = {static_cast<uint32_t>(kind), timeoutMs, 0};
    ZUKDebug::StatTimerStart(slot);
    int rc = Request(IOCTL_KDR7_WAITFOR_INTERRUPT, &p);
    ZUKDebug::StatTimerStop(slot);
    if (rc != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "WaitForInterrupt", "IOCTL_KDR7_WAITFOR_INTERRUPT failed");
        return false;
    }
    // Only a wait that got its interrupt is an event; a time-out is not.
    if (p.word2 == 0)
        return false;
    BumpEventCount(kind);
    return true;
}

// ---------------------------------------------------------------- commands and messages

bool CKDR7LinuxDriverInterface::VireRoroveruz(VIREROROVERUZ_DATA& data)
{
    if (IsRemote())
        return CKDR7DriverInterface::VireRoroveruz(data);
    if (!IsOpen())
        return false;
    const uint32_t command = static_cast<uint32_t>(data.eCommand);
    if (command == 10 || command > 14) {
        LX_LOG(ZUK_DebugSeverity_Error, "VireRoroveruz", "Unsupported AC command type in VireRoroveruz()");
        return false;
    }
    auto issue = [this](unsigned long code, void* arg, int slot, const char* failure) {
        ZUKDebug::StatTimerStart(slot);
        int rc = Request(code, arg);
        ZUKDebug::StatTimerStop(slot);
        if (rc != 0) {
            LX_LOG(ZUK_DebugSeverity_Error, "VireRoroveruz", failure);
            return false;
        }
        return true;
    };
    auto ptr = [](uint64_t v) { return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(v)); };
    switch (command) {
    case 0: case 1: case 2: case 3: case 6: case 7: case 9:
        return issue(IOCTL_KDR7_VIREROROVERUZ_CONTROL, &data, 20, "IOCTL_KDR7_VIREROROVERUZ_CONTROL failed");
    case 4:
        return issue(IOCTL_KDR7_VIREROROVERUZ_STATUS, ptr(data.pvVal1), 20, "IOCTL_KDR7_VIREROROVERUZ_STATUS, failed");
    case 5:
    case 13: {
        FrameStampRequest r = {};
        uint8_t* stamp = ptr(data.pvVal1);
        uint8_t* task = command == 13 ? ptr(data.pvVal2) : nullptr;
        std::memcpy(r.codes, stamp, sizeof(r.codes));
        if (task)
            std::memcpy(r.task, task, sizeof(r.task));
        if (!issue(IOCTL_KDR7_VIREROROVERUZ_FRAMESTAMP, &r, 20, "IOCTL_KDR7_VIREROROVERUZ_FRAMESTAMP failed"))
            return false;
        std::memcpy(stamp, r.codes, sizeof(r.codes));
        if (task)
            std::memcpy(task, r.task, sizeof(r.task));
        return true;
    }
    case 14: {
        FrameStampRequest r = {};
        uint32_t xpt = static_cast<uint32_t>(data.crosspoint);
        std::memcpy(r.codes, &xpt, 4);
        std::memcpy(r.task, ptr(data.pvVal1), sizeof(r.task));
        return issue(IOCTL_KDR7_VIREROROVERUZ_CAPTURETASK, &r, 20, "IOCTL_KDR7_VIREROROVERUZ_CAPTURETASK failed");
    }
    default: {  // 8, 11, 12: transfers
        uint8_t* transfer = ptr(data.pvVal1);
        uint32_t audioBytes = 0;
        std::memcpy(&audioBytes, transfer + 32, 4);
        if (audioBytes % 4 != 0) {
            LX_LOG(ZUK_DebugSeverity_Error, "VireRoroveruz", "TransferVireRoroveruz failed - audio buffer size not mod 4");
            return false;
        }
        TransferRequest r = {};
        r.crosspoint = static_cast<uint32_t>(data.crosspoint);
        std::memcpy(r.transfer, transfer, sizeof(r.transfer));
        std::memcpy(r.status, ptr(data.pvVal2), sizeof(r.status));
        if (data.pvVal3)
            std::memcpy(r.routing, ptr(data.pvVal3), sizeof(r.routing));
        if (command == 12 && data.pvVal4)
            std::memcpy(r.task, ptr(data.pvVal4), sizeof(r.task));
        if (!issue(IOCTL_KDR7_VIREROROVERUZ_TRANSFER, &r, 21, "IOCTL_KDR7_VIREROROVERUZ_TRANSFER failed"))
            return false;
        std::memcpy(ptr(data.pvVal2), r.status, sizeof(r.status));
        return true;
    }
    }
}

bool CKDR7LinuxDriverInterface::KDR7Message(KDR7_HEADER* message)
{
    if (!message)
        return false;
    if (IsRemote())
        return CKDR7DriverInterface::KDR7Message(message);
    ZUKDebug::StatTimerStart(22);
    int rc = Request(IOCTL_ZUKKDR7_MESSAGE, message);
    ZUKDebug::StatTimerStop(22);
    if (rc != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "KDR7Message", "IOCTL_ZUKKDR7_MESSAGE failed");
        return false;
    }
    return true;
}

bool CKDR7LinuxDriverInterface::HevcSendMessage(hevcMessageHeader* message)
{
    if (!message || mDevice == -1 || mDevice == 0)
        return false;
    ZUKDebug::StatTimerStart(23);
    int rc = Request(IOCTL_ZUKKDR7_HEVC_MESSAGE, message);
    ZUKDebug::StatTimerStop(23);
    if (rc != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "HevcSendMessage", "IOCTL_ZUKKDR7_MESSAGE failed");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- DMA

bool CKDR7LinuxDriverInterface::FrameDma(const char* operation, unsigned long code, const char* failure,
                                         KDR7DMAEngine engine, uint32_t frame, uint64_t host, uint32_t source,
                                         uint32_t destination, uint32_t bytes, uint32_t downSample, uint32_t pitch,
                                         uint32_t last, int timingSlot)
{
    FrameDmaRequest r = {};
    r.engine = static_cast<uint32_t>(engine);
    r.frame = frame;
    r.host = host;
    r.source = source;
    r.destination = destination;
    r.bytes = bytes;
    r.downSample = downSample;
    r.pitch = pitch;
    r.last = last;
    if (timingSlot >= 0)
        ZUKDebug::StatTimerStart(timingSlot);
    int rc = Request(code, &r);
    if (timingSlot >= 0)
        ZUKDebug::StatTimerStop(timingSlot);
    if (rc != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, operation, failure);
        return false;
    }
    return true;
}

bool CKDR7LinuxDriverInterface::DmaTransfer(KDR7DMAEngine engine, bool isRead, uint32_t frame, uint32_t* buffer,
                                            uint32_t cardOffset, uint32_t bytes, bool synchronous)
{
    if (IsRemote())
        return CKDR7DriverInterface::DmaTransfer(engine, isRead, frame, buffer, cardOffset, bytes, synchronous);
    if (!IsOpen())
        return false;
    const uint64_t host = reinterpret_cast<uintptr_t>(buffer);
    if (isRead)
        return cardOffset == 0
                   ? FrameDma("DmaTransfer", IOCTL_KDR7_DMA_READ_FRAME, "IOCTL_KDR7_DMA_READ_FRAME failed", engine,
                              frame, host, 0, 0, bytes, 0, 1, 0, 17)
                   : FrameDma("DmaTransfer", IOCTL_KDR7_DMA_READ, "IOCTL_KDR7_DMA_READ failed", engine, frame, host,
                              cardOffset, 0, bytes, 0, 1, 0, 17);
    return cardOffset == 0
               ? FrameDma("DmaTransfer", IOCTL_KDR7_DMA_WRITE_FRAME, "IOCTL_KDR7_DMA_WRITE_FRAME failed", engine,
                          frame, host, 0, 0, bytes, 0, 1, 0, 17)
               : FrameDma("DmaTransfer", IOCTL_KDR7_DMA_WRITE, "IOCTL_KDR7_DMA_WRITE failed", engine, frame, host, 0,
                          cardOffset, bytes, 0, 1, 0, 17);
}

bool CKDR7LinuxDriverInterface::DmaReadWithOffsets(KDR7DMAEngine engine, uint32_t frame, uint32_t* buffer,
                                                   uint32_t sourceOffset, uint32_t destinationOffset, uint32_t bytes)
{
    if (IsRemote() || !IsOpen())
        return false;
    const uint64_t host = reinterpret_cast<uintptr_t>(buffer);
    if (sourceOffset == 0 && destinationOffset == 0)
        return FrameDma("DmaReadWithOffsets", IOCTL_KDR7_DMA_READ_FRAME, "IOCTL_KDR7_DMA_READ_FRAME failed", engine,
                        frame, host, 0, 0, bytes, 0, 1, 0, -1);
    return FrameDma("DmaReadWithOffsets", IOCTL_KDR7_DMA_READ, "IOCTL_KDR7_DMA_READ failed", engine, frame, host,
                    sourceOffset, destinationOffset, bytes, 0, 1, 0, -1);
}

bool CKDR7LinuxDriverInterface::DmaWriteWithOffsets(KDR7DMAEngine engine, uint32_t frame, uint32_t* buffer,
                                                    uint32_t sourceOffset, uint32_t destinationOffset, uint32_t bytes)
{
    if (IsRemote() || !IsOpen())
        return false;
    const uint64_t host = reinterpret_cast<uintptr_t>(buffer);
    if (sourceOffset == 0 && destinationOffset == 0)
        return FrameDma("DmaWriteWithOffsets", IOCTL_KDR7_DMA_WRITE_FRAME, "IOCTL_KDR7_DMA_WRITE_FRAME failed",
                        engine, frame, host, 0, 0, bytes, 0, 1, 0, -1);
    return FrameDma("DmaWriteWithOffsets", IOCTL_KDR7_DMA_WRITE, "IOCTL_KDR7_DMA_WRITE failed", engine, frame, host,
                    sourceOffset, destinationOffset, bytes, 0, 1, 0, -1);
}

bool CKDR7LinuxDriverInterface::DmaWriteFrameDriverBuffer(KDR7DMAEngine engine, uint32_t frame, uint64_t driverBuffer,
                                                          uint32_t bytes, uint32_t last)
{
    return DmaWriteFrameDriverBuffer(engine, frame, driverBuffer, 0, 0, bytes, last);
}

bool CKDR7LinuxDriverInterface::DmaWriteFrameDriverBuffer(KDR7DMAEngine engine, uint32_t frame, uint64_t driverBuffer,
                                                          uint32_t sourceOffset, uint32_t destinationOffset,
                                                          uint32_t bytes, uint32_t last)
{
    if (IsRemote() || !IsOpen())
        return false;
    return FrameDma("DmaWriteFrameDriverBuffer", IOCTL_KDR7_DMA_WRITE_FRAME, "IOCTL_KDR7_DMA_WRITE_FRAME failed",
                    engine, frame, driverBuffer, sourceOffset, destinationOffset, bytes, 0, 0, last, -1);
}

bool CKDR7LinuxDriverInterface::DmaReadFrameDriverBuffer(KDR7DMAEngine engine, uint32_t frame, uint64_t driverBuffer,
                                                         uint32_t bytes, uint32_t downSample, uint32_t pitch,
                                                         uint32_t last)
{
    if (IsRemote() || !IsOpen())
        return false;
    if (downSample != 0 && !gWarnedDownSampleShort.exchange(true))
        LX_LOG(ZUK_DebugSeverity_Warning, "DmaReadFrameDriverBuffer", "downSample is deprecated");
    return FrameDma("DmaReadFrameDriverBuffer", IOCTL_KDR7_DMA_READ_FRAME, "IOCTL_KDR7_DMA_READ_FRAME failed", engine,
                    frame, driverBuffer, 0, 0, bytes, downSample, pitch ? pitch : 1, last, -1);
}

bool CKDR7LinuxDriverInterface::DmaReadFrameDriverBuffer(KDR7DMAEngine engine, uint32_t frame, uint64_t driverBuffer,
                                                         uint32_t sourceOffset, uint32_t destinationOffset,
                                                         uint32_t bytes, uint32_t downSample, uint32_t pitch,
                                                         uint32_t last)
{
    if (IsRemote() || !IsOpen())
        return false;
    if (downSample != 0 && !gWarnedDownSampleLong.exchange(true))
        LX_LOG(ZUK_DebugSeverity_Warning, "DmaReadFrameDriverBuffer", "downSample is deprecated");
    return FrameDma("DmaReadFrameDriverBuffer", IOCTL_KDR7_DMA_READ_FRAME, "IOCTL_KDR7_DMA_READ_FRAME failed", engine,
                    frame, driverBuffer, sourceOffset, destinationOffset, bytes, downSample, pitch ? pitch : 1, last,
                    -1);
}

bool CKDR7LinuxDriverInterface::DmaTransfer(KDR7DMAEngine engine, bool isRead, uint32_t frame, uint32_t* buffer,
                                            uint32_t cardOffset, uint32_t bytes, uint32_t segments, uint32_t hostPitch,
                                            uint32_t cardPitch, bool)
{
    // Segmented transfers reach only a local card's driver: a remote device
    // has no device node to carry them.
    if (!IsOpen() || IsRemote())
        return false;
    // The note is built only for a reader of the log: a transfer allocates nothing.
    if (ZUKDebug::IsActive(kGroup))
        LX_LOG(ZUK_DebugSeverity_Debug, "DmaTransfer",
               "FRM=" + std::to_string(frame) + " ENG=" + std::to_string(engine) + " NB=" + std::to_string(bytes) +
                   (isRead ? " Rd" : " Wr"));
    SegmentDmaRequest r = {};
    r.engine = static_cast<uint32_t>(engine);
    r.frame = frame;
    r.host = reinterpret_cast<uintptr_t>(buffer);
    if (isRead)
        r.cardReadOffset = cardOffset;
    else
        r.cardWriteOffset = cardOffset;
    r.bytes = bytes;
    r.segmentWord1 = segments;
    r.segmentWord2 = hostPitch;
    r.segmentWord3 = cardPitch;
    unsigned long code;
    const char* failure;
    if (isRead) {
        code = cardOffset == 0 ? IOCTL_KDR7_DMA_READ_FRAME_SEGMENT : IOCTL_KDR7_DMA_READ_SEGMENT;
        failure = cardOffset == 0 ? "IOCTL_KDR7_DMA_READ_FRAME_SEGMENT failed" : "IOCTL_KDR7_DMA_READ_SEGMENT failed";
    } else {
        code = cardOffset == 0 ? IOCTL_KDR7_DMA_WRITE_FRAME_SEGMENT : IOCTL_KDR7_DMA_WRITE_SEGMENT;
        failure =
            cardOffset == 0 ? "IOCTL_KDR7_DMA_WRITE_FRAME_SEGMENT failed" : "IOCTL_KDR7_DMA_WRITE_SEGMENT failed";
    }
    ZUKDebug::StatTimerStart(18);
    int rc = Request(code, &r);
    ZUKDebug::StatTimerStop(18);
    if (rc != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "DmaTransfer", failure);
        return false;
    }
    return true;
}

bool CKDR7LinuxDriverInterface::DmaTransfer(KDR7DMAEngine engine, KDR7Channel channel, bool target, uint32_t word1,
                                            uint32_t word2, uint32_t word3, uint32_t word4, uint32_t word5,
                                            uint32_t word6, VIREROROVERUZ_P2P_STRUCT*& p2p)
{
    if (!IsOpen())
        return false;
    if (IsRemote())
        return CKDR7DriverInterface::DmaTransfer(engine, channel, target, word1, word2, word3, word4, word5, word6,
                                                 p2p);
    if (!p2p) {
        LX_LOG(ZUK_DebugSeverity_Error, "DmaTransfer", "P2PData is NULL");
        return false;
    }
    P2PRequest r = {};
    if (target) {
        std::memset(p2p, 0, sizeof(*p2p));
        p2p->p2pSize = sizeof(VIREROROVERUZ_P2P_STRUCT);
    } else if (p2p->p2pSize != sizeof(VIREROROVERUZ_P2P_STRUCT)) {
        LX_LOG(ZUK_DebugSeverity_Error, "DmaTransfer",
               "p2pSize=" + std::to_string(p2p->p2pSize) + " != sizeof(CHANNEL_P2P_STRUCT) " +
                   std::to_string(sizeof(VIREROROVERUZ_P2P_STRUCT)));
        return false;
    }
    r.target = target ? 1 : 0;
    r.engine = static_cast<uint32_t>(engine);
    r.channel = static_cast<uint32_t>(channel);
    const uint32_t words[6] = {word1, word2, word3, word4, word5, word6};
    std::memcpy(r.words, words, sizeof(words));
    std::memcpy(r.peer, reinterpret_cast<uint8_t*>(p2p) + 8, sizeof(r.peer));
    ZUKDebug::StatTimerStart(19);
    int rc = Request(IOCTL_KDR7_DMA_P2P, &r);
    ZUKDebug::StatTimerStop(19);
    if (rc != 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "DmaTransfer", "IOCTL error");
        return false;
    }
    std::memcpy(reinterpret_cast<uint8_t*>(p2p) + 8, r.peer, sizeof(r.peer));
    return true;
}

// ---------------------------------------------------------------- windows

bool CKDR7LinuxDriverInterface::GetBA0MemorySize(uint32_t* size) { return size && ReadRegister(10320, *size); }
bool CKDR7LinuxDriverInterface::GetBA1MemorySize(uint32_t* size) { return size && ReadRegister(10321, *size); }
bool CKDR7LinuxDriverInterface::GetBA4MemorySize(uint32_t* size) { return size && ReadRegister(10322, *size); }
bool CKDR7LinuxDriverInterface::GetDMANumDriverBuffers(uint32_t* count) { return count && ReadRegister(10323, *count); }
bool CKDR7LinuxDriverInterface::GetDMADriverBufferPhysicalAddress(uint32_t* address)
{
    return address && ReadRegister(10324, *address);
}
bool CKDR7LinuxDriverInterface::GetBA2MemorySize(uint32_t* size) { return size && ReadRegister(10325, *size); }

bool CKDR7LinuxDriverInterface::MapFrameBuffers()
{
    if (!IsOpen())
        return false;
    if (mFrameBufferBase)
        return true;
    uint32_t size = 0;
    if (!GetBA1MemorySize(&size)) {
        LX_LOG(ZUK_DebugSeverity_Error, "MapFrameBuffers", "MapFrameBuffers failed - couldn't get BA1MemorySize");
        return false;
    }
    if (size == 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "MapFrameBuffers", "BA1MemorySize is 0 -- module loaded with MapFrameBuffers=0?");
        LX_LOG(ZUK_DebugSeverity_Error, "MapFrameBuffers", "PIO mode not available, only driverbuffer DMA.");
        return false;
    }
    void* p = KDR7GetDevicePort().Mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, static_cast<int>(mDevice), 0x0);
    if (p == MAP_FAILED) {
        mFrameBufferBase = nullptr;
        LX_LOG(ZUK_DebugSeverity_Error, "MapFrameBuffers", "MapFrameBuffers failed in call to mmap()");
        return false;
    }
    mFrameBufferBase = static_cast<uint32_t*>(p);
    mFrameWindowLength = size;
    uint32_t id = 0;
    ReadRegister(kRegBoardID, id);
    if (!KDR7DeviceIsDirectAddressable(static_cast<KDR7DeviceID>(id)))
        mChannel1FrameBase = mFrameBufferBase;
    return true;
}

bool CKDR7LinuxDriverInterface::UnmapFrameBuffers()
{
    if (!mFrameBufferBase)
        return true;
    if (!IsOpen())
        return false;
    uint32_t size = 0;
    if (!GetBA1MemorySize(&size)) {
        LX_LOG(ZUK_DebugSeverity_Error, "UnmapFrameBuffers", "UnmapFrameBuffers failed - couldn't get BA1MemorySize");
        return false;
    }
    // The window goes away with the length it was mapped with.
    KDR7GetDevicePort().Munmap(mFrameBufferBase, mFrameWindowLength);
    mFrameBufferBase = nullptr;
    mChannel1FrameBase = nullptr;
    mFrameWindowLength = 0;
    return true;
}

bool CKDR7LinuxDriverInterface::MapRegisters()
{
    if (!IsOpen())
        return false;
    if (mRegisterBase)
        return true;
    uint32_t size = 0;
    if (!GetBA0MemorySize(&size)) {
        LX_LOG(ZUK_DebugSeverity_Error, "MapRegisters", "MapRegisters failed - couldn't get BA0MemorySize");
        return false;
    }
    if (size == 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "MapRegisters", "BA0MemorySize is 0, registers not mapped.");
        return false;
    }
    mRegisterWindowLength = size;
    void* p = KDR7GetDevicePort().Mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, static_cast<int>(mDevice),
                                       0x1000);
    if (p == MAP_FAILED) {
        mRegisterBase = nullptr;
        return false;
    }
    mRegisterBase = static_cast<uint32_t*>(p);
    return true;
}

bool CKDR7LinuxDriverInterface::UnmapRegisters()
{
    if (!IsOpen())
        return false;
    if (mRegisterBase) {
        KDR7GetDevicePort().Munmap(mRegisterBase, mRegisterWindowLength);
        mRegisterBase = nullptr;
    }
    return true;
}

bool CKDR7LinuxDriverInterface::MapTolm2Flash()
{
    if (!IsOpen())
        return false;
    if (mFlashBase)
        return true;
    uint32_t size = 0;
    if (!GetBA4MemorySize(&size)) {
        LX_LOG(ZUK_DebugSeverity_Error, "MapTolm2Flash", "MapTolm2Flash failed - couldn't get BA4MemorySize");
        return false;
    }
    if (size == 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "MapTolm2Flash", "MapTolm2Flash failed - BA4MemorySize == 0");
        return false;
    }
    mFlashWindowLength = size;
    void* p = KDR7GetDevicePort().Mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, static_cast<int>(mDevice),
                                       0x4000);
    if (p == MAP_FAILED) {
        mFlashBase = nullptr;
        mFlashWindowLength = 0;
        LX_LOG(ZUK_DebugSeverity_Error, "MapTolm2Flash", "MapTolm2Flash(): mmap of BAR4 for PCI Flash failed");
        return false;
    }
    mFlashBase = static_cast<uint32_t*>(p);
    return true;
}

bool CKDR7LinuxDriverInterface::UnmapTolm2Flash()
{
    if (!mFlashBase)
        return true;
    if (!IsOpen())
        return false;
    KDR7GetDevicePort().Munmap(mFlashBase, mFlashWindowLength);
    mFlashBase = nullptr;
    mFlashWindowLength = 0;
    return true;
}

bool CKDR7LinuxDriverInterface::MapQELRegisters()
{
    if (!IsOpen())
        return false;
    if (mCodecRegisterBase)
        return true;
    uint32_t size = 0;
    if (!GetBA2MemorySize(&size)) {
        LX_LOG(ZUK_DebugSeverity_Error, "MapQELRegisters", "MapQELRegisters failed - couldn't get BA2MemorySize");
        return false;
    }
    if (size == 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "MapQELRegisters", "MapQELRegisters failed - BA2MemorySize == 0");
        return false;
    }
    mCodecWindowLength = size;
    void* p = KDR7GetDevicePort().Mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, static_cast<int>(mDevice),
                                       0x8000);
    if (p == MAP_FAILED) {
        mCodecRegisterBase = nullptr;
        mCodecWindowLength = 0;
        LX_LOG(ZUK_DebugSeverity_Error, "MapQELRegisters", "MapQELRegisters failed - couldn't map BAR2");
        return false;
    }
    mCodecRegisterBase = p;
    return true;
}

bool CKDR7LinuxDriverInterface::UnmapQELRegisters()
{
    if (!mCodecRegisterBase)
        return true;
    if (!IsOpen())
        return false;
    KDR7GetDevicePort().Munmap(mCodecRegisterBase, mCodecWindowLength);
    mCodecRegisterBase = nullptr;
    mCodecWindowLength = 0;
    return true;
}

bool CKDR7LinuxDriverInterface::MapDMADriverBuffer()
{
    if (mDriverBufferBase)
        return true;
    uint32_t count = 0;
    if (!GetDMANumDriverBuffers(&count)) {
        LX_LOG(ZUK_DebugSeverity_Error, "MapDMADriverBuffer", "GetDMANumDriverBuffers() failed");
        return false;
    }
    if (count == 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "MapDMADriverBuffer", "numDmaDriverBuffers == 0");
        return false;
    }
    // Computed in 64 bits: a window that does not fit 32 bits is refused
    // instead of being mapped short.
    const uint64_t bytes = uint64_t(count) * GetFrameBufferSize();
    if (bytes == 0 || bytes > 0xFFFFFFFFull) {
        LX_LOG(ZUK_DebugSeverity_Error, "MapDMADriverBuffer",
               "driver-buffer window of " + std::to_string(bytes) + " bytes refused");
        return false;
    }
    void* p = KDR7GetDevicePort().Mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, static_cast<int>(mDevice),
                                       0x2000);
    if (p == MAP_FAILED) {
        mDriverBufferBase = nullptr;
        return false;
    }
    mDriverBufferBase = static_cast<uint32_t*>(p);
    mDriverBufferWindowLength = static_cast<uint32_t>(bytes);
    return true;
}

bool CKDR7LinuxDriverInterface::UnmapDMADriverBuffer()
{
    if (!mDriverBufferBase)
        return true;
    uint32_t count = 0;
    if (!GetDMANumDriverBuffers(&count)) {
        LX_LOG(ZUK_DebugSeverity_Error, "UnmapDMADriverBuffer", "GetDMANumDriverBuffers() failed");
        return false;
    }
    if (count == 0) {
        LX_LOG(ZUK_DebugSeverity_Error, "UnmapDMADriverBuffer", "numDmaDriverBuffers == 0");
        return false;
    }
    // The window goes away with the length it was mapped with, whatever the
    // driver publishes now.
    KDR7GetDevicePort().Munmap(mDriverBufferBase, mDriverBufferWindowLength);
    mDriverBufferBase = nullptr;
    mDriverBufferWindowLength = 0;
    return true;
}

bool CKDR7LinuxDriverInterface::GetDMADriverBufferAddress(uint32_t** address)
{
    if (!address)
        return false;
    if (!mDriverBufferBase && !MapDMADriverBuffer())
        return false;
    *address = mDriverBufferBase;
    return true;
}
