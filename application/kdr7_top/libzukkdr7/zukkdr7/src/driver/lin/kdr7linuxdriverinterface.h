// Linux back end of the device access object: the card's device node
// "/dev/zukkdr7<index>", the kernel driver's requests (type 0xBB) and the
// node's memory windows. Every system call goes through the device port of
// lin/kdr7deviceport.h, so a simulated card can stand in for the driver.
#ifndef KDR7LINUXDRIVERINTERFACE_H
#define KDR7LINUXDRIVERINTERFACE_H

#include <cstdint>

#include "kdr7driverinterface.h"

// Driver request codes: (direction << 30) | (payload bytes << 16) | (0xBB << 8) | number.
enum : unsigned long {
    IOCTL_KDR7_WRITE_REGISTER = 0x4010BB30,                    // 48
    IOCTL_KDR7_READ_REGISTER = 0xC010BB31,                     // 49
    IOCTL_ZUKKDR7_HEVC_MESSAGE = 0xC008BB78,                   // 120
    IOCTL_KDR7_DMA_READ_FRAME = 0x4030BB92,                    // 146
    IOCTL_KDR7_DMA_WRITE_FRAME = 0x4030BB93,                   // 147
    IOCTL_KDR7_DMA_READ_FRAME_SEGMENT = 0x4038BB94,            // 148
    IOCTL_KDR7_DMA_WRITE_FRAME_SEGMENT = 0x4038BB95,           // 149
    IOCTL_KDR7_DMA_READ = 0x4030BBAF,                          // 175
    IOCTL_KDR7_DMA_WRITE = 0x4030BBB0,                         // 176
    IOCTL_KDR7_DMA_READ_SEGMENT = 0x4038BBB1,                  // 177
    IOCTL_KDR7_DMA_WRITE_SEGMENT = 0x4038BBB2,                 // 178
    IOCTL_KDR7_DMA_P2P = 0x4040BBB3,                           // 179
    IOCTL_KDR7_INTERRUPT_CONTROL = 0x400CBBDC,                 // 220
    IOCTL_KDR7_WAITFOR_INTERRUPT = 0x400CBBDD,                 // 221
    IOCTL_KDR7_CONTROL_DRIVER_DEBUG_MESSAGES = 0x400CBBE6,     // 230
    IOCTL_KDR7_SETUP_BOARD = 0x0000BBE7,                       // 231
    IOCTL_KDR7_RESTORE_HARDWARE_PROCAMP_REGISTERS = 0x0000BBE8,  // 232
    IOCTL_KDR7_VIREROROVERUZ_CONTROL = 0x4048BBFA,             // 250
    IOCTL_KDR7_VIREROROVERUZ_STATUS = 0xC050BBFB,              // 251
    IOCTL_KDR7_VIREROROVERUZ_FRAMESTAMP = 0xC0A8BBFC,          // 252
    IOCTL_KDR7_VIREROROVERUZ_TRANSFER = 0xC380BBFD,            // 253
    IOCTL_KDR7_VIREROROVERUZ_CAPTURETASK = 0xC0A8BBFE,         // 254
    IOCTL_ZUKKDR7_MESSAGE = 0xC078BBFF,                        // 255
};

// Builds a request code the standard Linux way.
constexpr unsigned long KDR7RequestCode(unsigned direction, unsigned payloadBytes, unsigned number)
{
    return (static_cast<unsigned long>(direction) << 30) | (static_cast<unsigned long>(payloadBytes) << 16) |
           (0xBBul << 8) | number;
}

class CKDR7LinuxDriverInterface : public CKDR7DriverInterface {
   public:
    CKDR7LinuxDriverInterface();
    ~CKDR7LinuxDriverInterface() override;

    bool WriteRegister(uint32_t reg, uint32_t value, uint32_t mask = 0xFFFFFFFF, uint32_t shift = 0) override;
    bool ReadRegister(uint32_t reg, uint32_t& value, uint32_t mask = 0xFFFFFFFF, uint32_t shift = 0) override;
    bool RestoreHardwareProcampRegisters() override;
    bool DmaTransfer(KDR7DMAEngine engine, bool isRead, uint32_t frame, uint32_t* buffer, uint32_t cardOffset,
                     uint32_t bytes, bool synchronous = true) override;
    bool DmaTransfer(KDR7DMAEngine engine, bool isRead, uint32_t frame, uint32_t* buffer, uint32_t cardOffset,
                     uint32_t bytes, uint32_t segments, uint32_t hostPitch, uint32_t cardPitch,
                     bool synchronous) override;
    bool DmaTransfer(KDR7DMAEngine engine, KDR7Channel channel, bool target, uint32_t word1, uint32_t word2,
                     uint32_t word3, uint32_t word4, uint32_t word5, uint32_t word6,
                     VIREROROVERUZ_P2P_STRUCT*& p2p) override;
    bool ConfigureSubscription(bool subscribe, INTERRUPT_ENUMS kind, unsigned int*& outHandle) override;
    bool ConfigureInterrupt(bool enable, INTERRUPT_ENUMS kind) override;
    bool GetInterruptCount(INTERRUPT_ENUMS kind, unsigned int& count) override;
    using CKDR7DriverInterface::GetInterruptCount;
    bool WaitForInterrupt(INTERRUPT_ENUMS kind, unsigned int timeoutMs = 68) override;
    bool VireRoroveruz(VIREROROVERUZ_DATA& data) override;
    bool KDR7Message(KDR7_HEADER* message) override;
    bool HevcSendMessage(hevcMessageHeader* message) override;
    bool ControlDriverDebugMessages(KDR7_DriverDebugMessageSet set, bool enable) override;
    bool GetStreamingApplication(unsigned int& appCode, int& pid) override;
    bool MapFrameBuffers() override;
    bool UnmapFrameBuffers() override;
    bool MapRegisters() override;
    bool UnmapRegisters() override;
    bool MapTolm2Flash() override;
    bool UnmapTolm2Flash() override;
    bool OpenLocalPhysical(const uint16_t index) override;
    bool CloseLocalPhysical() override;

    // ---- Added by the Linux back end ----
    virtual bool SetupBoard();
    virtual bool DmaWriteWithOffsets(KDR7DMAEngine engine, uint32_t frame, uint32_t* buffer, uint32_t sourceOffset,
                                     uint32_t destinationOffset, uint32_t bytes);
    virtual bool DmaReadWithOffsets(KDR7DMAEngine engine, uint32_t frame, uint32_t* buffer, uint32_t sourceOffset,
                                    uint32_t destinationOffset, uint32_t bytes);
    virtual bool GetStreamingApplication(unsigned int* appCode, int* pid);
    virtual bool GetBA0MemorySize(uint32_t* size);
    virtual bool GetBA1MemorySize(uint32_t* size);
    virtual bool GetBA2MemorySize(uint32_t* size);
    virtual bool GetBA4MemorySize(uint32_t* size);
    virtual bool MapQELRegisters();
    virtual bool UnmapQELRegisters();
    virtual bool MapDMADriverBuffer();
    virtual bool UnmapDMADriverBuffer();
    virtual bool DmaReadFrameDriverBuffer(KDR7DMAEngine engine, uint32_t frame, uint64_t driverBuffer, uint32_t bytes,
                                          uint32_t downSample, uint32_t pitch, uint32_t last);
    virtual bool DmaReadFrameDriverBuffer(KDR7DMAEngine engine, uint32_t frame, uint64_t driverBuffer,
                                          uint32_t sourceOffset, uint32_t destinationOffset, uint32_t bytes,
                                          uint32_t downSample, uint32_t pitch, uint32_t last);
    virtual bool DmaWriteFrameDriverBuffer(KDR7DMAEngine engine, uint32_t frame, uint64_t driverBuffer,
                                           uint32_t bytes, uint32_t last);
    virtual bool DmaWriteFrameDriverBuffer(KDR7DMAEngine engine, uint32_t frame, uint64_t driverBuffer,
                                           uint32_t sourceOffset, uint32_t destinationOffset, uint32_t bytes,
                                           uint32_t last);
    virtual bool GetDMADriverBufferPhysicalAddress(uint32_t* address);
    virtual bool GetDMADriverBufferAddress(uint32_t** address);
    virtual bool GetDMANumDriverBuffers(uint32_t* count);
    virtual bool SetAudioOutputMode(KDR7_GlobalAudioPlaybackMode mode);
    virtual bool GetAudioOutputMode(KDR7_GlobalAudioPlaybackMode* mode);

    int64_t GetDeviceHandle() const { return mDevice; }
    uint32_t* GetFrameBufferBaseAddress() const { return mFrameBufferBase; }
    uint32_t* GetChannel1FrameBaseAddress() const { return mChannel1FrameBase; }

   protected:
    // "0x<16 lower hex>::<op>: "
    std::string LinuxPrefix(const char* operation) const;
    // Issues a request on the device handle; 0 is success.
    int Request(unsigned long code, void* argument);
    bool FrameDma(const char* operation, unsigned long code, const char* failure, KDR7DMAEngine engine,
                  uint32_t frame, uint64_t host, uint32_t source, uint32_t destination, uint32_t bytes,
                  uint32_t downSample, uint32_t pitch, uint32_t last, int timingSlot);

    int64_t mDevice;
    uint32_t* mDriverBufferBase;
    uint32_t mRegisterWindowLength;
    void* mCodecRegisterBase;
    uint32_t mCodecWindowLength;
    uint32_t mFlashWindowLength;
    uint32_t mFrameWindowLength;      // bytes mapped for the frame-buffer window
    uint32_t mDriverBufferWindowLength;  // bytes mapped for the driver-buffer window
};

#endif  // KDR7LINUXDRIVERINTERFACE_H
