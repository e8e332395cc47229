/*
 * Drives one device through an optional remote client: register, DMA, message and interrupt-wait
 * calls go to mRemote and fail when there is none. Open closes any other device, opens the new
 * one, checks the driver version and caches the frame buffer layout; Close undoes it. Firmware,
 * timecode, stream ownership and capability queries are built on the register and message calls,
 * so they fail or fall back along with them. The write recorder's state is guarded by its own
 * lock, and the process-wide lifecycle counters are changed through ZUKAtomic.
 */
#include "kdr7driverinterface.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "kdr7devicefeatures.h"
#include "kdr7devicenames.h"
#include "kdr7enumstrings.h"
#include "kdr7remote.h"
#include "system/zukatomic.h"
#include "system/zukdebug.h"
#include "system/zukprocess.h"
#include "system/zuktime.h"

// Totals for the whole process, shared by all interface objects. Opens are counted only once Open
// has fully succeeded, and closes only when the device's close call reported success, so the two
// can differ after a failure.
volatile uint32_t gConstructCount = 0;
volatile uint32_t gDestructCount = 0;
volatile uint32_t gOpenCount = 0;
volatile uint32_t gCloseCount = 0;

namespace {

// One setting for the whole process, not per device: changing it through one interface changes
// what all others read back.
bool gSharedMode = false;
bool gOverlappedMode = false;

const int kGroup = ZUK_DebugUnit_DriverInterface;

// Eight digits and the terminator take 9 bytes, so the buffer is never too short. The flag picks
// the letter case: 0xAB becomes "000000AB" or "000000ab".
std::string Hex8(uint32_t v, bool upper)
{
    char b[16];
    std::snprintf(b, sizeof(b), upper ? "%08X" : "%08x", v);
    return b;
}

}  // namespace

// Starts each log line with the object's address as 16 hex digits, as in "00007F0012345678::Open:
// ", so lines from several interfaces in one process can be told apart.
std::string CKDR7DriverInterface::LogPrefix(const char* operation) const
{
    char b[64];
    std::snprintf(b, sizeof(b), "%016" PRIX64 "::", static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)));
    return std::string(b) + operation + ": ";
}

// This has to be a macro so that __FILE__ and __LINE__ name the place of the call. It calls
// LogPrefix on the current object and therefore works only inside member functions.
#define DI_LOG(sev, op, text) ZUKDebug::Report(kGroup, (sev), __FILE__, __LINE__, LogPrefix(op) + (text))

// ---------------------------------------------------------------- lifecycle

CKDR7DriverInterface::CKDR7DriverInterface()
    : mIndexNumber(0),
      _boardID(DEVICE_ID_NOTFOUND),
      mOpen(false),
      mRecording(false),
      mSkipWrites(false),
      mRemote(nullptr),
      mInterruptEventHandles(eNumInterruptTypes, nullptr),
      mInterruptEventCounts(eNumInterruptTypes, 0),
      mFrameBufferBase(nullptr),
      mRegisterBase(nullptr),
      mFlashBase(nullptr),
      mChannel1FrameBase(nullptr),
      mChannel2FrameBase(nullptr),
      mNumFrameBuffers(0),
      mFrameBufferSize(0),
      mPCISlotNumber(0)
{
    ZUKAtomic::Increment(const_cast<uint32_t*>(&gConstructCount));
}

CKDR7DriverInterface::~CKDR7DriverInterface()
{
    ZUKAtomic::Increment(const_cast<uint32_t*>(&gDestructCount));
    delete mRemote;  // a client still held is deleted without a disconnect
    mRemote = nullptr;
}

bool CKDR7DriverInterface::Open(const uint16_t index)
{
    if (IsOpen() && index == mIndexNumber)
        return true;
    // The old device is closed before the new index is checked, so a refused index still leaves
    // this object closed. Asking for the index that is already open returns earlier and disturbs
    // nothing.
    Close();
    if (index > 31) {
        DI_LOG(ZUK_DebugSeverity_Error, "Open",
               "Requested device index '" + std::to_string(index) + "' at/past limit of '32'");
        return false;
    }
    if (!OpenLocalPhysical(index))
        return false;
    uint32_t word = 0;
    if (!IsRemote()) {
        // OpenLocalPhysical has already succeeded here, so a failed version read must close the
        // device again before reporting failure.
        if (!ReadRegister(kVRegDriverVersion, word)) {
            DI_LOG(ZUK_DebugSeverity_Error, "Open", "ReadRegister(kVRegDriverVersion) failed");
            Close();
            return false;
        }
    }
    // The version is packed into one word: 7 bits major from bit 22, 6 bits minor from bit 16, 6
    // bits point from bit 10, and 10 bits build. For example 0x04410803 unpacks to 17.1.2.3.
    const uint32_t major = (word >> 22) & 0x7F, minor = (word >> 16) & 0x3F, point = (word >> 10) & 0x3F,
                   build = word & 0x3FF;
    const std::string version = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(point) +
                                "." + std::to_string(build);
    // Only the major number is compared, and the outcome is only logged: a driver of another major
    // version still opens.
    if (major == 17)
        DI_LOG(ZUK_DebugSeverity_Debug, "Open", "Driver v" + version + " == client SDK v17.0.0.0");
    else
        DI_LOG(ZUK_DebugSeverity_Warning, "Open",
               "Driver v" + version + " != client SDK v17.0.0.0, driverVersionRaw=0x" + Hex8(word, true));
    FinishOpen();
    ZUKAtomic::Increment(const_cast<uint32_t*>(&gOpenCount));
    return true;
}

// Works out the frame buffer size and count from the geometry and channel 1's pixel format, then
// resets the mapped windows. A register that can't be read counts as 0, so opening goes on with
// the first geometry or format value instead of failing.
bool CKDR7DriverInterface::FinishOpen()
{
    uint32_t geometry = 0, low = 0, fifth = 0;
    if (!ReadRegister(kRegGlobalControl, geometry, 0x78, 3))
        geometry = 0;
    if (!ReadRegister(kRegCh1Control, low, 0x1E, 1))
        low = 0;
    if (!ReadRegister(kRegCh1Control, fifth, 0x40, 6))
        fifth = 0;
    // The pixel format is split in the control register: bits 1 to 4 hold the low four bits and
    // bit 6 the fifth. With 0x4A in the register, low is 5 and fifth is 1, which gives format 21.
    auto format = static_cast<KDR7FrameBufferFormat>((fifth << 4) | low);
    auto geo = static_cast<KDR7FrameGeometry>(geometry);
    mFrameBufferSize = KDR7DeviceGetFrameBufferSize(_boardID, geo, format);
    mNumFrameBuffers = KDR7DeviceGetNumberFrameBuffers(_boardID, geo, format);
    // A window still mapped from before is released, never dropped.
    UnmapFrameBuffers();
    UnmapRegisters();
    UnmapTolm2Flash();
    mFrameBufferBase = nullptr;
    mRegisterBase = nullptr;
    mFlashBase = nullptr;
    mChannel1FrameBase = nullptr;
    mChannel2FrameBase = nullptr;
    return true;
}

// Closing a closed device succeeds and does nothing. Otherwise the cached board ID is dropped even
// when the close call fails, while the close counter moves only on success.
bool CKDR7DriverInterface::Close()
{
    if (!IsOpen())
        return true;
    bool ok = IsRemote() ? CloseRemote() : CloseLocalPhysical();
    if (ok)
        ZUKAtomic::Increment(const_cast<uint32_t*>(&gCloseCount));
    _boardID = DEVICE_ID_NOTFOUND;
    return ok;
}

// Reads the ID from the card on each call instead of trusting the cached _boardID. When the two
// differ the register wins and the mismatch is only logged. A closed device or a failed read gives
// DEVICE_ID_NOTFOUND, which the capability queries below then pass on to the device tables.
KDR7DeviceID CKDR7DriverInterface::GetDeviceID()
{
    if (!IsOpen())
        return DEVICE_ID_NOTFOUND;
    uint32_t value = 0;
    if (!ReadRegister(kRegBoardID, value))
        return DEVICE_ID_NOTFOUND;
    if (value != _boardID) {
        char addr[24];
        std::snprintf(addr, sizeof(addr), "%016" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)));
        DI_LOG(ZUK_DebugSeverity_Warning, "GetDeviceID",
               "0x" + std::string(addr) + ":  KDR7DeviceID 0x" + Hex8(value, false) + " (" +
                   KDR7DeviceIDToString(static_cast<KDR7DeviceID>(value), false) +
                   ") read from register 50 doesn't match _boardID 0x" + Hex8(_boardID, false) + " (" +
                   KDR7DeviceIDToString(_boardID, false) + ")");
    }
    return static_cast<KDR7DeviceID>(value);
}

bool CKDR7DriverInterface::IsIPDevice() { return KDR7DeviceCanDoIP(GetDeviceID()); }

// Needs two conditions in turn: register 0x40005 must read exactly 1, and register 0x40004 must be
// above 1. A failed read counts as not ready, and so does a device without IP.
bool CKDR7DriverInterface::IsMBSystemReady()
{
    if (!IsIPDevice())
        return false;
    uint32_t v = 0;
    if (!ReadRegister(0x40005, v) || v != 1)
        return false;
    return ReadRegister(0x40004, v) && v > 1;
}

// A device without IP answers true here but false in IsMBSystemReady. IsDeviceReady hides this
// difference by settling the non-IP case before it asks either of them.
bool CKDR7DriverInterface::IsMBSystemValid()
{
    if (!IsIPDevice())
        return true;
    uint32_t v = 0;
    return ReadRegister(0x4000C, v) && v == 4;
}

bool CKDR7DriverInterface::IsDeviceReady(bool checkValid)
{
    if (!IsIPDevice())
        return true;
    if (!IsMBSystemReady())
        return false;
    return checkValid ? IsMBSystemValid() : true;
}

std::vector<std::string> CKDR7DriverInterface::GetLegalSchemeNames() { return {"kdr7nub", "kdr7", "kdr7local"}; }
void CKDR7DriverInterface::SetShareMode(bool on) { gSharedMode = on; }
bool CKDR7DriverInterface::GetShareMode() { return gSharedMode; }
void CKDR7DriverInterface::SetOverlappedMode(bool on) { gOverlappedMode = on; }
bool CKDR7DriverInterface::GetOverlappedMode() { return gOverlappedMode; }

// ---------------------------------------------------------------- registers

bool CKDR7DriverInterface::WriteRegister(uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift)
{
    // There is no local register access at this level: without a remote client the write is
    // dropped and reported as failed.
    return mRemote ? mRemote->KDR7WriteRegisterRemote(reg, value, mask, shift) : false;
}

// Without a client the value is left as the caller had it. That is why callers in this class set
// the variable to a fallback first, or test the result before using it.
bool CKDR7DriverInterface::ReadRegister(uint32_t reg, uint32_t& value, uint32_t mask, uint32_t shift)
{
    return mRemote ? mRemote->KDR7ReadRegisterRemote(reg, value, mask, shift) : false;
}

// Tries to fetch the whole list with one message and falls back to single reads when the message
// is refused. In the fallback the first failing register ends the call, with the entries before it
// already updated.
bool CKDR7DriverInterface::ReadRegisters(std::vector<KDR7RegInfo>& regs)
{
    if (!IsOpen())
        return false;
    if (regs.empty())
        return true;
    // Once the message has gone through, its own unpacking result is final; the loop below is not
    // tried after it.
    KDR7GetRegisters message(regs);
    if (KDR7Message(&message.mHeader))
        return message.GetRegisterValues(regs);
    for (KDR7RegInfo& r : regs) {
        // The skipped entry keeps the value it came with and does not make the call fail.
        if (r.registerNumber == 61)
            continue;  // the flash data register: reading it moves the flash read on
        uint32_t value = 0;
        if (!ReadRegister(r.registerNumber, value))
            return false;
        r.registerValue = value;
    }
    return true;
}

bool CKDR7DriverInterface::ReadRegisterMulti(unsigned int count, unsigned int* failedReg, KDR7RegInfo* regs)
{
    if (!failedReg)
        return false;
    *failedReg = 0xFFFFFFFF;
    // A null record array is refused like a zero count instead of being read.
    if (count == 0 || !regs)
        return false;
    // The work is done on a copy, because ReadRegisters takes a vector.
    std::vector<KDR7RegInfo> list(regs, regs + count);
    bool ok = ReadRegisters(list);
    if (list.size() < count)
        *failedReg = list.empty() ? regs[0].registerNumber : list.back().registerNumber;
    // Values are copied back even when the read failed, so the caller also gets the registers read
    // before the failure. Only registerValue is written; the caller's other fields stay as they
    // were.
    for (size_t i = 0; i < list.size() && i < count; ++i)
        regs[i].registerValue = list[i].registerValue;
    return ok;
}

bool CKDR7DriverInterface::SleepMs(int ms)
{
    ZUKTime::Sleep(ms);
    return false;
}

// ---------------------------------------------------------------- recorder

bool CKDR7DriverInterface::StartRecordRegisterWrites(bool skipWrites)
{
    // Starting is refused while a recording runs, because it would wipe the writes collected so
    // far.
    ZUKAutoLock lock(&mRecordingLock);
    if (mRecording)
        return false;
    mRecordedWrites.clear();
    mRecording = true;
    mSkipWrites = skipWrites;
    return true;
}

// Unlike a fresh start, this keeps the recorded list and the skip-writes setting, so recording
// continues where the pause left it.
bool CKDR7DriverInterface::ResumeRecordRegisterWrites()
{
    ZUKAutoLock lock(&mRecordingLock);
    if (mRecording)
        return false;
    mRecording = true;
    return true;
}

bool CKDR7DriverInterface::PauseRecordRegisterWrites()
{
    ZUKAutoLock lock(&mRecordingLock);
    // The result tells whether a recording was actually running. The skip-writes setting is left
    // alone for a later resume.
    bool was = mRecording;
    mRecording = false;
    return was;
}

// Also ends skip-writes mode, but keeps the recorded list: it can still be fetched until the next
// start clears it.
bool CKDR7DriverInterface::StopRecordRegisterWrites()
{
    ZUKAutoLock lock(&mRecordingLock);
    mRecording = false;
    mSkipWrites = false;
    return true;
}

bool CKDR7DriverInterface::IsRecordingRegisterWrites() const
{
    ZUKAutoLock lock(&mRecordingLock);
    return mRecording;
}

uint32_t CKDR7DriverInterface::GetNumRecordedRegisterWrites() const
{
    ZUKAutoLock lock(&mRecordingLock);
    return static_cast<uint32_t>(mRecordedWrites.size());
}

bool CKDR7DriverInterface::GetRecordedRegisterWrites(std::vector<KDR7RegInfo>& out) const
{
    ZUKAutoLock lock(&mRecordingLock);
    // Copied under the lock, so the caller's list stays unchanged when recording goes on in
    // another thread.
    out = mRecordedWrites;
    return true;
}

// ---------------------------------------------------------------- DMA, commands, messages

bool CKDR7DriverInterface::DmaTransfer(KDR7DMAEngine engine, bool isRead, uint32_t frame, uint32_t* buffer,
                                       uint32_t cardOffset, uint32_t bytes, bool synchronous)
{
    if (!mRemote)
        return false;
    KDR7Buffer host(buffer, bytes);
    // The three zeros are segment count, host pitch and card pitch: this is the unsegmented case
    // of the overload below.
    return mRemote->KDR7DMATransferRemote(engine, isRead, frame, host, cardOffset, 0, 0, 0, synchronous);
}

bool CKDR7DriverInterface::DmaTransfer(KDR7DMAEngine engine, bool isRead, uint32_t frame, uint32_t* buffer,
                                       uint32_t cardOffset, uint32_t bytes, uint32_t segments, uint32_t hostPitch,
                                       uint32_t cardPitch, bool synchronous)
{
    if (!mRemote)
        return false;
    KDR7Buffer host(buffer, bytes);
    return mRemote->KDR7DMATransferRemote(engine, isRead, frame, host, cardOffset, segments, hostPitch, cardPitch,
                                          synchronous);
}

bool CKDR7DriverInterface::DmaTransfer(KDR7DMAEngine, KDR7Channel, bool, uint32_t, uint32_t, uint32_t, uint32_t,
                                       uint32_t, uint32_t, VIREROROVERUZ_P2P_STRUCT*&)
{
    return false;  // no remote peer-to-peer transfers
}

bool CKDR7DriverInterface::VireRoroveruz(VIREROROVERUZ_DATA& data)
{
    if (!mRemote)
        return false;
    // Only the listed commands are passed on; 5, 7, 8 and anything from 10 up are refused here
    // without reaching the remote side. The cast to unsigned sends a negative value to the default
    // branch as well.
    switch (static_cast<uint32_t>(data.eCommand)) {
    case 0: case 1: case 2: case 3: case 4: case 6: case 9:
        return mRemote->KDR7VireRoroveruzRemote(data);
    default:
        return false;
    }
}

// The common path for the bulk register read and the bitstream calls. Its false result without a
// client is what makes ReadRegisters fall back to single reads.
bool CKDR7DriverInterface::KDR7Message(KDR7_HEADER* message)
{
    if (!message || !mRemote)
        return false;
    return mRemote->KDR7MessageRemote(message);
}

bool CKDR7DriverInterface::HevcSendMessage(hevcMessageHeader*) { return false; }

// ---------------------------------------------------------------- interrupts

bool CKDR7DriverInterface::ConfigureSubscription(bool subscribe, INTERRUPT_ENUMS kind, unsigned int*& outHandle)
{
    // The bound protects the per-kind tables from an index past their end. On refusal outHandle is
    // not touched.
    if (kind > eOutput8)
        return false;
    // The handle is handed out for unsubscribing too. The table starts with null handles, so a
    // successful call can still return a null one.
    outHandle = mInterruptEventHandles[kind];
    const std::string name = KDR7InterruptEnumString(kind);
    if (subscribe) {
        // Counting restarts with each subscription. Unsubscribing leaves the count in place, so it
        // can still be read afterwards.
        mInterruptEventCounts[kind] = 0;
        DI_LOG(ZUK_DebugSeverity_Debug, "ConfigureSubscription",
               "Subscribing '" + name + "' (" + std::to_string(kind) + "), event counter reset");
    } else {
        DI_LOG(ZUK_DebugSeverity_Debug, "ConfigureSubscription",
               "Unsubscribing '" + name + "' (" + std::to_string(kind) + "), " +
                   std::to_string(mInterruptEventCounts[kind]) + " event(s) received");
    }
    return true;
}

bool CKDR7DriverInterface::ConfigureInterrupt(bool, INTERRUPT_ENUMS) { return false; }

bool CKDR7DriverInterface::GetInterruptCount(INTERRUPT_ENUMS, unsigned int& count)
{
    // No interrupt count is available at this level; the zero gives callers a defined value beside
    // the false result.
    count = 0;
    return false;
}

bool CKDR7DriverInterface::GetInterruptCount(INTERRUPT_ENUMS kind, unsigned int* count)
{
    if (!count)
        return false;
    return GetInterruptCount(kind, *count);
}

bool CKDR7DriverInterface::WaitForInterrupt(INTERRUPT_ENUMS kind, unsigned int timeoutMs)
{
    return mRemote ? mRemote->KDR7WaitForInterruptRemote(kind, timeoutMs) : false;
}

unsigned int* CKDR7DriverInterface::GetInterruptEvent(INTERRUPT_ENUMS kind)
{
    return kind > eOutput8 ? nullptr : mInterruptEventHandles[kind];
}

bool CKDR7DriverInterface::GetInterruptEventCount(INTERRUPT_ENUMS kind, unsigned int& count)
{
    // Set before the range check, so a refused kind also leaves a defined count.
    count = 0;
    if (kind > eOutput8)
        return false;
    // Read atomically because BumpEventCount may be raising the same counter in another thread.
    count = ZUKAtomic::Load(&mInterruptEventCounts[kind]);
    return true;
}

bool CKDR7DriverInterface::SetInterruptEventCount(INTERRUPT_ENUMS kind, unsigned int count)
{
    if (kind > eOutput8)
        return false;
    ZUKAtomic::Store(&mInterruptEventCounts[kind], count);
    return true;
}

void CKDR7DriverInterface::BumpEventCount(INTERRUPT_ENUMS kind)
{
    if (kind <= eOutput8)
        ZUKAtomic::Increment(&mInterruptEventCounts[kind]);  // several threads may wait on one kind
}

// ---------------------------------------------------------------- firmware
// (installed bitfile header and package information: kdr7firmwareinfo.cpp)

bool CKDR7DriverInterface::DriverGetBuildInformation(BUILD_INFO_STRUCT& info)
{
    // Zeroed so that a caller who ignores the false result sees zeros rather than leftover data.
    std::memset(&info, 0, sizeof(info));
    return false;
}

// Sends one piece of a bitstream and keeps a tally of attempts and successes in a virtual
// register. The caller gets the message's result alone; a failure to read or write the tally does
// not change it.
bool CKDR7DriverInterface::BitstreamWrite(const KDR7Buffer& buffer, bool first, bool second)
{
    uint32_t flags = KDR7Bitstream::BITSTREAM_WRITE;
    if (first)
        flags |= KDR7Bitstream::BITSTREAM_FRAGMENT;
    if (second)
        flags |= KDR7Bitstream::BITSTREAM_SWAP;
    KDR7Bitstream message(buffer, flags);
    // The high half counts attempts and the low half successes. If the register can't be read,
    // both start again from 0.
    uint32_t counts = 0;
    if (!ReadRegister(kVRegDynFirmwareUpdateCounts, counts))
        counts = 0;
    bool ok = KDR7Message(&message.mHeader);
    // Each half wraps at 0xFFFF on its own: a carry from the successes would count an attempt.
    uint32_t attempts = ((counts >> 16) + 1) & 0xFFFF, successes = ((counts & 0xFFFF) + (ok ? 1 : 0)) & 0xFFFF;
    // From 0x0003FFFF a successful write gives 4 attempts and 0 successes, stored as 0x00040000; a
    // failed one gives 0x0004FFFF.
    WriteRegister(kVRegDynFirmwareUpdateCounts, (attempts << 16) | successes);
    return ok;
}

bool CKDR7DriverInterface::BitstreamReset(bool first, bool second)
{
    uint32_t flags = (first ? KDR7Bitstream::BITSTREAM_RESET_CONFIG : 0u) |
                     (second ? KDR7Bitstream::BITSTREAM_RESET_MODULE : 0u);
    // The buffer is empty because the request is carried by the flags alone. With both arguments
    // false the message is still sent, with flags 0.
    KDR7Bitstream message(KDR7Buffer(), flags);
    return KDR7Message(&message.mHeader);
}

// The first argument asks for the suspend step and the second for the resume step; both can travel
// in one message.
bool CKDR7DriverInterface::BitstreamLoad(bool first, bool second)
{
    uint32_t flags =
        (first ? KDR7Bitstream::BITSTREAM_SUSPEND : 0u) | (second ? KDR7Bitstream::BITSTREAM_RESUME : 0u);
    KDR7Bitstream message(KDR7Buffer(), flags);
    return KDR7Message(&message.mHeader);
}

bool CKDR7DriverInterface::BitstreamStatus(std::vector<unsigned int>& status)
{
    // Cleared first, so a failed request leaves the list empty. On success it holds exactly
    // BITSTREAM_NUM_STATUS_REGISTERS entries, in register order.
    status.clear();
    status.reserve(KDR7Bitstream::BITSTREAM_NUM_STATUS_REGISTERS);
    KDR7Bitstream message(KDR7Buffer(), KDR7Bitstream::BITSTREAM_READ_REGISTERS);
    if (!KDR7Message(&message.mHeader))
        return false;
    for (unsigned i = 0; i < KDR7Bitstream::BITSTREAM_NUM_STATUS_REGISTERS; ++i)
        status.push_back(message.mRegisters[i]);
    return true;
}

bool CKDR7DriverInterface::ReadFlashULWord(unsigned int address, unsigned int& value, unsigned int retryCount)
{
    // The address must be in place before the control register is written, since that write starts
    // the read. The data register is fetched only after the busy bit has cleared.
    if (!WriteRegister(kRegTolmxFlashAddress, address) || !WriteRegister(kRegTolmxFlashControlStatus, 11))
        return false;
    // There is no pause between polls, so retryCount limits the number of status reads, not a
    // time. A failed status read counts as still busy, and a count of 0 gives up without looking
    // at the data.
    for (unsigned i = 0; i < retryCount; ++i) {
        uint32_t busy = 0;
        if (ReadRegister(kRegTolmxFlashControlStatus, busy, 0x100, 8) && busy == 0)
            return ReadRegister(kRegTolmxFlashDOUT, value);
    }
    return false;
}

// ---------------------------------------------------------------- timecode

bool CKDR7DriverInterface::ReadRP188Registers(KDR7Channel, RP188_STRUCT* rp)
{
    if (!rp)
        return false;
    // Repeat until two reads in a row agree, but never forever: a register
    // that keeps changing (or a failing card) ends the read with false.
    const int kMaxPasses = 16;
    uint32_t id = 0;
    if (!ReadRegister(kRegBoardID, id))
        id = DEVICE_ID_NOTFOUND;
    uint32_t source = 0;
    // For source 254 the timecode comes from the two analog LTC registers. No DBB register is read
    // in this case: the value is built as 0xFE000000, with bit 17 added when bit 17 of kRegStatus
    // is set.
    if (ReadRegister(kVRegRP188SourceSelect, source) && source == 254) {
        uint32_t ltcFlag = 0;
        ReadRegister(kRegStatus, ltcFlag, 0x20000, 17);
        uint32_t dbb = ltcFlag ? 0xFE020000 : 0xFE000000;
        // Starting from the caller's values means that a failed read leaves the old content
        // instead of an undefined one.
        uint32_t lo = rp->fLo, hi = rp->fHi;
        ReadRegister(kRegLTCAnalogBits0_31, lo);
        ReadRegister(kRegLTCAnalogBits32_63, hi);
        // The two halves need separate reads, and the timecode can move on between them, which
        // would join halves of different frames. A pair is therefore accepted only when a second
        // read returns the same one.
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            rp->fDBB = dbb;
            rp->fLo = lo;
            rp->fHi = hi;
            ReadRegister(kRegLTCAnalogBits0_31, lo);
            ReadRegister(kRegLTCAnalogBits32_63, hi);
            if (lo == rp->fLo && hi == rp->fHi)
                return true;
        }
        return false;
    }
    uint32_t select = 0;
    // The second input is used only when the device has more than one and the select register
    // reads 1. If that register can't be read, input 1 is taken.
    bool input2 = KDR7DeviceGetNumVideoInputs(static_cast<KDR7DeviceID>(id)) > 1 && ReadRegister(kVRegInputSelect, select) &&
                  select == 1;
    const uint32_t dbbReg = input2 ? kRegRP188InOut2DBB : kRegRP188InOut1DBB;
    uint32_t received = 0;
    // Bit 16 of the DBB register must be set for there to be a timecode to fetch. Otherwise the
    // caller's struct is left untouched.
    if (!ReadRegister(dbbReg, received, 0x10000, 16) || received == 0)
        return false;
    uint32_t lowByte = 0;
    ReadRegister(dbbReg, lowByte, 0xFF, 0);
    // fDBB is input as well as output: what the caller put there helps to choose the registers
    // below, so it must be set before the call.
    const uint32_t entryDBB = rp->fDBB;
    uint32_t loReg, hiReg;
    // With a nonzero low byte, a request of 1 or 2 reads the RP188 registers, and another request
    // reads the embedded LTC registers, provided bit 18 is set. With a zero low byte only request
    // 0 is accepted. So low byte 1 with request 0xFF reads embedded LTC, while low byte 0 with
    // request 2 returns false.
    if (lowByte != 0 && (entryDBB == 1 || entryDBB == 2)) {
        loReg = input2 ? kRegRP188InOut2Bits0_31 : kRegRP188InOut1Bits0_31;
        hiReg = input2 ? kRegRP188InOut2Bits32_63 : kRegRP188InOut1Bits32_63;
    } else if (lowByte != 0) {
        uint32_t ltc = 0;
        if (!ReadRegister(dbbReg, ltc, 0x40000, 18) || ltc != 1)
            return false;
        loReg = input2 ? kRegLTC2EmbeddedBits0_31 : kRegLTCEmbeddedBits0_31;
        hiReg = input2 ? kRegLTC2EmbeddedBits32_63 : kRegLTCEmbeddedBits32_63;
    } else {
        if (entryDBB != 0)
            return false;
        loReg = input2 ? kRegRP188InOut2Bits0_31 : kRegRP188InOut1Bits0_31;
        hiReg = input2 ? kRegRP188InOut2Bits32_63 : kRegRP188InOut1Bits32_63;
    }
    uint32_t d = rp->fDBB, lo = rp->fLo, hi = rp->fHi;
    ReadRegister(dbbReg, d);
    ReadRegister(loReg, lo);
    ReadRegister(hiReg, hi);
    // Each pass stores the previous read and compares it with a new one. If the low word reads 5,
    // 6, 6 and the rest holds still, pass 0 stores 5 and sees 6, then pass 1 stores 6, sees 6
    // again and returns. After a false result the struct holds the last stored, unconfirmed
    // values.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        rp->fDBB = d;
        rp->fLo = lo;
        rp->fHi = hi;
        ReadRegister(dbbReg, d);
        ReadRegister(loReg, lo);
        ReadRegister(hiReg, hi);
        if (d == rp->fDBB && lo == rp->fLo && hi == rp->fHi)
            return true;
    }
    return false;
}

std::string CKDR7DriverInterface::GetHostName() const { return mRemote ? mRemote->Name() : std::string(); }

// ---------------------------------------------------------------- stream ownership

bool CKDR7DriverInterface::AcquireStreamForApplication(uint32_t appCode, int32_t pid)
{
    // Ownership is tested by writing: the claim counts on the code register refusing the write
    // while another application holds the card. The result is 1 when code and PID were both
    // written, 0 when only the PID write failed, and -1 after 20 refusals, about one second of
    // waiting.
    auto claim = [&]() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (WriteRegister(kVRegApplicationCode, appCode))
                return WriteRegister(kVRegApplicationPID, static_cast<uint32_t>(pid)) ? 1 : 0;
            ZUKTime::Sleep(50);
        }
        return -1;  // refused 20 times
    };
    int r = claim();
    // Only a refused claim goes on to look at the current owner; a failed PID write ends the call
    // at once.
    if (r >= 0)
        return r == 1;
    uint32_t ownerCode = 0, ownerPid = 0;
    if (!ReadRegister(kVRegApplicationCode, ownerCode) || !ReadRegister(kVRegApplicationPID, ownerPid))
        return false;
    // A live owner (including one of another user, and a free card) is never released.
    if (ZUKProcess::IsValid(ownerPid))
        return false;
    // The recorded owner's process is gone, so its claim is released for it and the claim is tried
    // once more. In the worst case the caller waits through two rounds, about two seconds.
    ReleaseStreamForApplication(ownerCode, static_cast<int32_t>(ownerPid));
    return claim() == 1;
}

bool CKDR7DriverInterface::ReleaseStreamForApplication(uint32_t, int32_t pid)
{
    // The release goes by PID; the application code is not used. The reference count is reset only
    // after the release was accepted, and a failed reset does not change the result.
    if (!WriteRegister(kVRegReleaseApplication, static_cast<uint32_t>(pid)))
        return false;
    WriteRegister(kVRegAcquireLinuxReferenceCount, 0);
    return true;
}

bool CKDR7DriverInterface::AcquireStreamForApplicationWithReference(uint32_t appCode, int32_t pid)
{
    // The counted form of acquiring: the same code and PID may acquire several times, and each
    // acquire needs its own call to ReleaseStreamForApplicationWithReference.
    uint32_t ownerCode = 0, ownerPid = 0;
    if (!ReadRegister(kVRegApplicationCode, ownerCode) || !ReadRegister(kVRegApplicationPID, ownerPid))
        return false;
    if (!ZUKProcess::IsValid(ownerPid))
        ReleaseStreamForApplication(ownerCode, static_cast<int32_t>(ownerPid));
    // Read again because the release above may have changed both registers.
    if (!ReadRegister(kVRegApplicationCode, ownerCode) || !ReadRegister(kVRegApplicationPID, ownerPid))
        return false;
    for (int pass = 0; pass < 20; ++pass) {
        // PID 0 marks the stream as free. The count is reset before the first reference is taken,
        // so that nothing left from a former owner is counted.
        if (ownerPid == 0) {
            if (!WriteRegister(kVRegApplicationCode, appCode))
                return false;
            WriteRegister(kVRegAcquireLinuxReferenceCount, 0);
            WriteRegister(kVRegAcquireLinuxReferenceCount, 1);
            return WriteRegister(kVRegApplicationPID, static_cast<uint32_t>(pid));
        }
        // Code and PID must both match for a further reference. The counting relies on the driver
        // taking a written 1 as one more reference, since the release side tests for a count above
        // 1.
        if (ownerCode == appCode && ownerPid == static_cast<uint32_t>(pid))
            return WriteRegister(kVRegAcquireLinuxReferenceCount, 1);
        // Someone else holds the stream: wait 50 ms and look again, for up to 20 passes or about
        // one second.
        ZUKTime::Sleep(50);
        if (!ReadRegister(kVRegApplicationCode, ownerCode) || !ReadRegister(kVRegApplicationPID, ownerPid))
            return false;
    }
    return false;
}

bool CKDR7DriverInterface::ReleaseStreamForApplicationWithReference(uint32_t appCode, int32_t pid)
{
    uint32_t ownerCode = 0, ownerPid = 0, count = 0;
    if (!ReadRegister(kVRegApplicationCode, ownerCode) || !ReadRegister(kVRegApplicationPID, ownerPid) ||
        !ReadRegister(kVRegAcquireLinuxReferenceCount, count))
        return false;
    // Only the owner can give back a reference; a different code or PID is refused without
    // changing anything.
    if (ownerCode != appCode || ownerPid != static_cast<uint32_t>(pid))
        return false;
    // After two acquires the first release finds 2 and drops one reference; the second finds 1 and
    // frees the stream itself. A count of 0 leaves nothing to give back and counts as success.
    if (count > 1)
        return WriteRegister(kVRegReleaseLinuxReferenceCount, 1);
    if (count == 1)
        return ReleaseStreamForApplication(appCode, pid);
    return true;
}

bool CKDR7DriverInterface::SetStreamingApplication(uint32_t appCode, int32_t pid)
{
    // The force registers take over the stream without looking at the current owner or the
    // reference count. The PID is not written when the code was refused.
    if (!WriteRegister(kVRegForceApplicationCode, appCode))
        return false;
    return WriteRegister(kVRegForceApplicationPID, static_cast<uint32_t>(pid));
}

bool CKDR7DriverInterface::GetStreamingApplication(unsigned int& appCode, int& pid)
{
    if (!ReadRegister(kVRegApplicationCode, appCode))
        return false;
    uint32_t p = 0;
    if (!ReadRegister(kVRegApplicationPID, p))
        return false;
    // Assigned only after both reads succeeded, so a failed PID read leaves pid unchanged,
    // although appCode may already hold the new value.
    pid = static_cast<int>(p);
    return true;
}

// ---------------------------------------------------------------- device parameters

namespace {

typedef bool (*BoolCapability)(KDR7DeviceID);
typedef uint32_t (*NumericCapability)(KDR7DeviceID);

// The device functions are wrapped in captureless lambdas, which convert to plain function
// pointers. The cast gives them one common result type, so they fit into a single table.
#define NUM(f) [](KDR7DeviceID id) -> uint32_t { return static_cast<uint32_t>(f(id)); }

// Boolean parameters 0-103; null entries are answered elsewhere (12-14, 26,
// 57, 64-66, 84, 88, 97, 98, 102).
const BoolCapability kBoolTable[104] = {
    KDR7DeviceCanChangeEmbeddedAudioClock, KDR7DeviceCanChangeFrameBufferSize, KDR7DeviceCanDisableUFC,
    KDR7DeviceCanDo2KVideo, KDR7DeviceCanDo3GLevelConversion, KDR7DeviceCanDoRGBLevelAConversion,
    KDR7DeviceCanDo425Mux, KDR7DeviceCanDo4KVideo, KDR7DeviceCanDoAESAudioIn, KDR7DeviceCanDoAnalogAudio,
    KDR7DeviceCanDoAnalogVideoIn, KDR7DeviceCanDoAnalogVideoOut,
    nullptr, nullptr, nullptr,  // 12-14: audio channel counts
    KDR7DeviceCanDoAudio96K, KDR7DeviceCanDoAudioDelay, KDR7DeviceCanDoBreakoutBox, KDR7DeviceCanDoCapture,
    KDR7DeviceCanDoColorCorrection, KDR7DeviceCanDoCustomAnc, KDR7DeviceCanDoDSKOpacity, KDR7DeviceCanDoDualLink,
    KDR7DeviceCanDoDVCProHD, KDR7DeviceCanDoEnhancedCSC, KDR7DeviceCanDoFrameStore1Display,
    nullptr,  // 26: not answered
    KDR7DeviceCanDoHDMIOutStereo, KDR7DeviceCanDoHDV, KDR7DeviceCanDoHDVideo, KDR7DeviceCanDoIsoConvert,
    KDR7DeviceCanDoLTC, KDR7DeviceCanDoLTCInOnRefPort, KDR7DeviceCanDoMSI, KDR7DeviceCanDoMultiFormat,
    KDR7DeviceCanDoPCMControl, KDR7DeviceCanDoPCMDetection, KDR7DeviceCanDoPIO, KDR7DeviceCanDoPlayback,
    KDR7DeviceCanDoProgrammableCSC, KDR7DeviceCanDoProgrammableRS422, KDR7DeviceCanDoProRes, KDR7DeviceCanDoQREZ,
    KDR7DeviceCanDoQuarterExpand, KDR7DeviceCanDoRateConvert, KDR7DeviceCanDoRGBPlusAlphaOut, KDR7DeviceCanDoRP188,
    KDR7DeviceCanDoSDVideo, KDR7DeviceCanDoSDIErrorChecks, KDR7DeviceCanDoStackedAudio, KDR7DeviceCanDoStereoIn,
    KDR7DeviceCanDoStereoOut, KDR7DeviceCanDoThunderbolt, KDR7DeviceCanDoVideoProcessing,
    KDR7DeviceCanMeasureTemperature, KDR7DeviceCanReportFrameSize, KDR7DeviceHasBiDirectionalSDI,
    nullptr,  // 57: widget 5
    KDR7DeviceHasNWL, KDR7DeviceHasPCIeGen2, KDR7DeviceHasRetailSupport, KDR7DeviceHasSDIRelays,
    KDR7DeviceHasSPIFlash, KDR7DeviceHasSPIFlashSerial,
    nullptr, nullptr, nullptr,  // 64-66: SPI flash version 2, 3, 4
    KDR7DeviceIs64Bit, KDR7DeviceIsDirectAddressable, KDR7DeviceIsExternalToHost, KDR7DeviceIsSupported,
    KDR7DeviceNeedsRoutingSetup, KDR7DeviceSoftwareCanChangeFrameBufferSize, KDR7DeviceCanThermostat,
    KDR7DeviceHasHEVCM31, KDR7DeviceHasHEVCM30, KDR7DeviceCanDoVITC2, KDR7DeviceCanDoHDMIHDROut,
    KDR7DeviceCanDoJ2K, KDR7DeviceCanDo12gRouting, KDR7DeviceCanDo12GSDI, KDR7DeviceCanDo2110,
    KDR7DeviceCanDo8KVideo, KDR7DeviceCanDoAudio192K,
    nullptr,  // 84: register-backed
    KDR7DeviceCanDoCustomAux, KDR7DeviceCanDoFramePulseSelect, KDR7DeviceCanDoHDMIMultiView,
    nullptr,  // 88: register-backed
    KDR7DeviceCanDoHFRRGB, KDR7DeviceCanDoIP, KDR7DeviceCanDoMultiLinkAudio, KDR7DeviceCanDoWarmBootFPGA,
    KDR7DeviceCanReportFailSafeLoaded, KDR7DeviceCanReportRunningFirmwareDate, KDR7DeviceHasAudioMonitorRCAJacks,
    KDR7DeviceHasBiDirectionalAnalogAudio,
    nullptr, nullptr,  // 97, 98: genlock version 2, 3
    KDR7DeviceHasHeadphoneJack, KDR7DeviceHasLEDAudioMeters, KDR7DeviceHasRotaryEncoder,
    nullptr,  // 102: SPI flash version 5
    KDR7DeviceHasXilinxDMA,
};

// Numeric parameters 2000-2043 (2044-2047 are answered elsewhere).
const NumericCapability kNumericTable[44] = {
    NUM(KDR7DeviceGetActiveMemorySize), NUM(KDR7DeviceGetDACVersion), NUM(KDR7DeviceGetDownConverterDelay),
    NUM(KDR7DeviceGetHDMIVersion), NUM(KDR7DeviceGetLUTVersion), NUM(KDR7DeviceGetMaxAudioChannels),
    NUM(KDR7DeviceGetMaxRegisterNumber), NUM(KDR7DeviceGetMaxTransferCount), NUM(KDR7DeviceGetNumDMAEngines),
    NUM(KDR7DeviceGetNumVideoChannels), NUM(KDR7DeviceGetPingLED), NUM(KDR7DeviceGetUFCVersion),
    NUM(KDR7DeviceGetNum4kQuarterSizeConverters), NUM(KDR7DeviceGetNumAESAudioInputChannels),
    NUM(KDR7DeviceGetNumAESAudioOutputChannels), NUM(KDR7DeviceGetNumAnalogAudioInputChannels),
    NUM(KDR7DeviceGetNumAnalogAudioOutputChannels), NUM(KDR7DeviceGetNumAnalogVideoInputs),
    NUM(KDR7DeviceGetNumAnalogVideoOutputs), NUM(KDR7DeviceGetNumAudioSystems),
    NUM(KDR7DeviceGetNumCrossConverters), NUM(KDR7DeviceGetNumCSCs), NUM(KDR7DeviceGetNumDownConverters),
    NUM(KDR7DeviceGetNumEmbeddedAudioInputChannels), NUM(KDR7DeviceGetNumEmbeddedAudioOutputChannels),
    NUM(KDR7DeviceGetNumFrameStores), NUM(KDR7DeviceGetNumFrameSyncs),
    NUM(KDR7DeviceGetNumHDMIAudioInputChannels), NUM(KDR7DeviceGetNumHDMIAudioOutputChannels),
    NUM(KDR7DeviceGetNumHDMIVideoInputs), NUM(KDR7DeviceGetNumHDMIVideoOutputs),
    NUM(KDR7DeviceGetNumInputConverters), NUM(KDR7DeviceGetNumLUTs), NUM(KDR7DeviceGetNumMixers),
    NUM(KDR7DeviceGetNumOutputConverters), NUM(KDR7DeviceGetNumReferenceVideoInputs),
    NUM(KDR7DeviceGetNumSerialPorts), NUM(KDR7DeviceGetNumUpConverters), NUM(KDR7DeviceGetNumVideoInputs),
    NUM(KDR7DeviceGetNumVideoOutputs), NUM(KDR7DeviceGetNum2022ChannelsSFP1),
    NUM(KDR7DeviceGetNum2022ChannelsSFP2), NUM(KDR7DeviceGetNumLTCInputs), NUM(KDR7DeviceGetNumLTCOutputs),
};

#undef NUM

}  // namespace

// Names the parameters whose answer is read from the card instead of looked up by device ID. For
// other IDs the record is filled with 0xFFFFFFFF, so it can't be mistaken for a usable register.
bool CKDR7DriverInterface::GetRegInfoForBoolParam(KDR7BoolParamID id, KDR7RegInfo& reg)
{
    switch (id) {
    case 84:
        reg = KDR7RegInfo(kRegGlobalControl2, 0, 0x40000, 18);
        return true;
    case 88:
        reg = KDR7RegInfo(5959, 0, 0x7, 0);
        return true;
    default:
        reg = KDR7RegInfo(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
        return false;
    }
}

bool CKDR7DriverInterface::GetRegInfoForNumericParam(KDR7NumericParamID id, KDR7RegInfo& reg)
{
    if (id == 2044) {
        reg = KDR7RegInfo(kRegGlobalControl2, 0, 0x80000, 19);
        return true;
    }
    reg = KDR7RegInfo(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    return false;
}

// Looks in three places in order: a backing register, the remote side, then the local tables by
// device ID. A failed read of a backing register ends the search. The local checks leave value
// untouched when they have no answer.
bool CKDR7DriverInterface::GetBoolParam(unsigned int id, unsigned int& value)
{
    KDR7RegInfo reg;
    if (GetRegInfoForBoolParam(id, reg)) {
        uint32_t v = 0;
        if (!ReadRegister(reg.registerNumber, v, reg.registerMask, reg.registerShift))
            return false;
        // A field can be wider than one bit, as for parameter 88 with its three bits: a field
        // value of 5 is reported as 1.
        value = v ? 1 : 0;
        return true;
    }
    if (mRemote && mRemote->KDR7GetBoolParamRemote(id, value))
        return true;
    const KDR7DeviceID dev = GetDeviceID();
    bool answer;
    switch (id) {
    case 12: case 13: case 14: {
        uint32_t channels = GetNumSupported(2005);
        // Parameter 2005 is the largest audio channel count, so the three IDs ask for at least 2,
        // 6 and 8 channels. A device with 6 answers yes to 12 and 13 and no to 14.
        answer = channels > (id == 12 ? 1u : id == 13 ? 5u : 7u);
        break;
    }
    case 57:
        answer = KDR7DeviceCanDoWidget(dev, static_cast<KDR7WidgetID>(5));
        break;
    case 64: case 65: case 66:
        // The ID gives the version to compare with: 64, 65 and 66 stand for versions 2, 3 and 4.
        // The match is exact, so a version 5 device answers no here and yes to 102.
        answer = KDR7DeviceGetSPIFlashVersion(dev) == id - 62;
        break;
    case 97: case 98:
        // The same scheme as above: 97 asks for version 2 and 98 for version 3.
        answer = KDR7DeviceGetGenlockVersion(dev) == id - 95;
        break;
    case 102:
        answer = KDR7DeviceGetSPIFlashVersion(dev) == 5;
        break;
    default:
        // The range test must come first, because the table ends at index 103. A new ID needs a
        // table entry or a case of its own to get an answer here.
        if (id > 103 || !kBoolTable[id])
            return false;  // 26, and 84/88 when a subclass does not back them
        answer = kBoolTable[id](dev);
        break;
    }
    value = answer ? 1 : 0;
    return true;
}

bool CKDR7DriverInterface::GetNumericParam(unsigned int id, unsigned int& value)
{
    // Unlike GetBoolParam, this clears the result first, so an unknown ID leaves 0 behind.
    value = 0;
    KDR7RegInfo reg;
    if (GetRegInfoForNumericParam(id, reg))
        return ReadRegister(reg.registerNumber, value, reg.registerMask, reg.registerShift);
    if (mRemote && mRemote->KDR7GetNumericParamRemote(id, value))
        return true;
    const KDR7DeviceID dev = GetDeviceID();
    if (id >= 2000 && id <= 2043) {
        // The table starts at ID 2000, so 2005 uses entry 5. The order of its entries is the
        // numbering of the parameters and must not change.
        value = kNumericTable[id - 2000](dev);
        return true;
    }
    if (id == 2046 || id == 2047) {
        // The total is the number of audio systems, plus 2 for ID 2046 or 1 for 2047 when
        // parameter 84 is supported. With 4 systems that gives 6 and 5, and without parameter 84
        // both give 4.
        value = KDR7DeviceGetNumAudioSystems(dev) + (IsSupported(84) ? (id == 2046 ? 2u : 1u) : 0u);
        return true;
    }
    return false;
}

bool CKDR7DriverInterface::IsSupported(KDR7BoolParamID id)
{
    // Preset because GetBoolParam may leave it alone on failure. An unknown parameter or a failed
    // read therefore looks the same as "not supported"; call GetBoolParam directly to tell them
    // apart.
    unsigned int value = 0;
    GetBoolParam(id, value);
    return value != 0;
}

// A failed lookup is normally seen as 0, the same as a device that has none of the item.
// GetNumericParam reports the difference.
uint32_t CKDR7DriverInterface::GetNumSupported(KDR7NumericParamID id)
{
    unsigned int value = 0;
    GetNumericParam(id, value);
    return value;
}

std::set<uint32_t> CKDR7DriverInterface::GetSupportedItems(KDR7EnumsID kind)
{
    std::set<uint32_t> items;
    if (mRemote && mRemote->KDR7GetSupportedRemote(kind, items))
        return items;
    // A refused remote call may have put some items in already, so the local answer starts from an
    // empty set.
    items.clear();
    const KDR7DeviceID dev = GetDeviceID();
    // The sets below hold different enum types; the generic lambda turns each of them into plain
    // numbers for the common result.
    auto add = [&items](const auto& set) {
        for (auto v : set)
            items.insert(static_cast<uint32_t>(v));
    };
    switch (kind) {
    case KDR7_ENUMS_DEVICE_ID:
        // Lists the devices the library supports, whichever one is open. The other kinds depend on
        // the ID read above.
        add(KDR7GetSupportedDevices());
        break;
    case KDR7_ENUMS_STANDARD: {
        KDR7StandardSet s;
        KDR7DeviceGetSupportedStandards(dev, s);
        add(s);
        break;
    }
    case KDR7_ENUMS_PIXEL_FORMAT: {
        KDR7FrameBufferFormatSet s;
        KDR7DeviceGetSupportedPixelFormats(dev, s);
        add(s);
        break;
    }
    case KDR7_ENUMS_GEOMETRY: {
        KDR7GeometrySet s;
        KDR7DeviceGetSupportedGeometries(dev, s);
        add(s);
        break;
    }
    case KDR7_ENUMS_FRAME_RATE: {
        KDR7FrameRateSet s;
        KDR7DeviceGetSupportedFrameRates(dev, s);
        add(s);
        break;
    }
    case KDR7_ENUMS_VIDEO_FORMAT: {
        KDR7VideoFormatSet s;
        KDR7DeviceGetSupportedVideoFormats(dev, s);
        add(s);
        break;
    }
    case KDR7_ENUMS_INPUT_SOURCE: {
        KDR7InputSourceSet s;
        KDR7DeviceGetSupportedInputSources(dev, s);
        add(s);
        break;
    }
    case KDR7_ENUMS_OUTPUT_DEST: {
        KDR7OutputDestinationSet s;
        KDR7DeviceGetSupportedOutputDests(dev, s);
        add(s);
        break;
    }
    default:
        break;  // the other kinds come with the routing and audio layers
    }
    return items;
}
