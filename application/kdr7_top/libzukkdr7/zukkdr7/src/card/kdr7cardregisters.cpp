// Card-wide registers: every-frame services, running firmware identity, die
// sensors, single control fields, RS-422 ports, the firmware mailbox lock,
// mapped windows; and batched, banked and virtual-data register access.
#include <cstdio>
#include <sstream>

#include "kdr7card.h"
#include "kdr7cardregtables.h"
#include "kdr7enumstrings.h"
#include "kdr7registerexpert.h"
#include "system/zukdebug.h"

namespace {
// Turns card settings and status into reads and writes of numbered registers through ReadRegister
// and WriteRegister, where a field is given by its mask and shift so that its value is handled
// right-aligned. Getters whose value needs decoding read the register into a local first.
// Per-channel and per-port methods check the index, then take the register number from the shared
// tables. Batches, local bank-selected accesses and virtual data go to the driver as message
// objects instead. In general false means a failed access, a refused argument or device, or a
// decoded value out of range.
const uint32_t kRegGlobalControlNum = 0;
// The same register as entry 0 of gChannelToControlRegNum: the alpha bit 0x20 written through this
// name and channel 1's dither bit 0x10000 share it, so each must be written with its mask.
const uint32_t kRegCh1ControlNum = 1;
const uint32_t kRegVidProc1ControlNum = 9;
const uint32_t kRegFlashProgramRegNum = 17;
const uint32_t kRegLineCountNum = 18;
// Bits 4 and 5 are the 64-bit flags and bits 8-15 the firmware revision, so a write without a mask
// would disturb the other fields.
const uint32_t kRegDMAControlNum = 48;
const uint32_t kRegCPLDVersionNum = 63;
const uint32_t kRegBitfileDateNum = 88;
const uint32_t kRegBitfileTimeNum = 89;
// One register carries both sensors: the temperature code in bits 6-15 and the voltage code in
// bits 22-31.
const uint32_t kRegSysmonVccIntDieTempNum = 119;
// Holds two separate fields, the DAC mode in bits 0-4 and the horizontal timing in bits 24-31,
// each written with its own mask.
const uint32_t kRegAnalogOutControlNum = 128;
const uint32_t kRegFirmwareUserIDNum = 195;
const uint32_t kRegFirmwarePackageRevision = 0x4000B;
const uint32_t kVRegEveryFrameTaskFilter = 10270;
const uint32_t kVRegDefaultVideoOutMode = 10272;
const uint32_t kVRegFlashSize = 10368;
const uint32_t kVRegFlashStatus = 10369;
const uint32_t kVRegFlashState = 10370;
const uint32_t kVRegPCIDeviceID = 10371;
const uint32_t kVRegMailBoxAcquire = 10459;
const uint32_t kVRegMailBoxRelease = 10460;
const uint32_t kVRegMailBoxAbort = 10461;

// Digit k counted from the least significant: for 0x1234ABCD, k = 7 gives 1 and k = 0 gives 0xD. k
// must stay within 0-7, since shifting a 32-bit value by 32 or more is undefined.
inline uint32_t Nibble(uint32_t value, unsigned k) { return (value >> (4 * k)) & 0xF; }

// Pads to at least two digits, so 7 becomes 07; larger numbers are printed in full, and 16 bytes
// hold any 32-bit value with its terminator.
std::string TwoDigits(unsigned v)
{
    char b[16];
    std::snprintf(b, sizeof b, "%02u", v);
    return b;
}
}  // namespace

// ---------------------------------------------------------------- every-frame services and defaults

bool CKDR7Card::SetEveryFrameServices(KDR7EveryFrameTaskMode mode)
{
    return WriteRegister(kVRegEveryFrameTaskFilter, mode);
}

bool CKDR7Card::GetEveryFrameServices(KDR7EveryFrameTaskMode& mode)
{
    // Read into a plain integer and converted afterwards, so mode keeps the caller's value when
    // the read fails.
    uint32_t v = 0;
    if (!ReadRegister(kVRegEveryFrameTaskFilter, v))
        return false;
    mode = static_cast<KDR7EveryFrameTaskMode>(v);
    return true;
}

bool CKDR7Card::SetDefaultVideoOutMode(uint32_t mode) { return WriteRegister(kVRegDefaultVideoOutMode, mode); }
bool CKDR7Card::GetDefaultVideoOutMode(uint32_t& mode) { return ReadRegister(kVRegDefaultVideoOutMode, mode); }

// ---------------------------------------------------------------- running firmware

bool CKDR7Card::GetRunningFirmwareRevision(uint16_t& revision)
{
    // Cleared before the open check, so a caller that ignores the result sees 0 and not a stale
    // revision.
    revision = 0;
    if (!IsOpen())
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kRegDMAControlNum, v))
        return false;
    // Takes bits 8-15: 0x00002A30 gives 0x2A, or 42.
    revision = static_cast<uint16_t>((v >> 8) & 0xFF);
    return true;
}

// Decodes the register as eight decimal digits of four bits each, the year in the upper half, then
// month, then day. An unsupported device or a failed read leaves zeros; when only the final range
// check fails, the decoded numbers stay in the outputs.
bool CKDR7Card::GetRunningFirmwareDate(uint16_t& year, uint16_t& month, uint16_t& day)
{
    year = month = day = 0;
    if (!KDR7DeviceCanReportRunningFirmwareDate(GetDeviceID()))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kRegBitfileDateNum, v))
        return false;
    year = static_cast<uint16_t>(1000 * Nibble(v, 7) + 100 * Nibble(v, 6) + 10 * Nibble(v, 5) + Nibble(v, 4));
    // A lower half of 0x1205 gives month 10*1 + 2 = 12 here and day 10*0 + 5 = 5 on the next line.
    month = static_cast<uint16_t>(10 * Nibble(v, 3) + Nibble(v, 2));
    day = static_cast<uint16_t>(10 * Nibble(v, 1) + Nibble(v, 0));
    // An all-zero register gives month 0 and is refused here, as is a year up to 2010. The day is
    // compared with 31 whatever the month.
    return year > 2010 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool CKDR7Card::GetRunningFirmwareTime(uint16_t& hours, uint16_t& minutes, uint16_t& seconds)
{
    hours = minutes = seconds = 0;
    if (!KDR7DeviceCanReportRunningFirmwareDate(GetDeviceID()))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kRegBitfileTimeNum, v))
        return false;
    // Six digits from bit 23 down, with bits 24-31 ignored: 0x00235907 gives 23, 59 and 7. Zero is
    // a valid time, midnight, so an all-zero register passes the check below, unlike in the date.
    hours = static_cast<uint16_t>(10 * Nibble(v, 5) + Nibble(v, 4));
    minutes = static_cast<uint16_t>(10 * Nibble(v, 3) + Nibble(v, 2));
    seconds = static_cast<uint16_t>(10 * Nibble(v, 1) + Nibble(v, 0));
    return hours <= 23 && minutes <= 59 && seconds <= 59;
}

// Text form built on the two numeric overloads. Both must succeed before either string is set, so
// the caller gets a complete pair or two empty strings.
bool CKDR7Card::GetRunningFirmwareDate(std::string& date, std::string& time)
{
    date.clear();
    time.clear();
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!GetRunningFirmwareDate(y, mo, d) || !GetRunningFirmwareTime(h, mi, s))
        return false;
    char b[16];
    std::snprintf(b, sizeof b, "%04u", static_cast<unsigned>(y));
    date = std::string(b) + "/" + TwoDigits(mo) + "/" + TwoDigits(d);
    time = TwoDigits(h) + ":" + TwoDigits(mi) + ":" + TwoDigits(s);
    return true;
}

bool CKDR7Card::GetRunningFirmwareUserID(uint32_t& id)
{
    id = 0;
    if (!IsOpen())
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kRegFirmwareUserIDNum, v))
        return false;
    // Assigned only after a successful read, so id stays 0 on failure.
    id = v;
    return true;
}

bool CKDR7Card::GetRunningFirmwarePackageRevision(uint32_t& revision)
{
    revision = 0;
    // Other devices are turned away before the register is touched.
    if (!IsOpen() || !IsIPDevice())
        return false;
    return ReadRegister(kRegFirmwarePackageRevision, revision);
}

bool CKDR7Card::GetProgramStatus(SSC_GET_FIRMWARE_PROGRESS_STRUCT* status)
{
    if (!status)
        return false;
    // Filled as a local and copied out whole. The method's result depends on the pointer alone; 0,
    // 0 and 5 are the values the three fields hold before the reads.
    SSC_GET_FIRMWARE_PROGRESS_STRUCT local = {0, 0, 5};
    ReadRegister(kVRegFlashSize, local.programTotalSize);
    ReadRegister(kVRegFlashStatus, local.programProgress);
    ReadRegister(kVRegFlashState, local.programState);
    *status = local;
    return true;
}

// ---------------------------------------------------------------- board

bool CKDR7Card::GetPCIDeviceID(uint32_t& id) { return ReadRegister(kVRegPCIDeviceID, id); }

bool CKDR7Card::SupportsP2PTransfer()
{
    uint32_t id = 0;
    if (!GetPCIDeviceID(id))
        return false;
    // Two single IDs and the run 0xEB0B to 0xEB0E. A failed ID read has already been answered as
    // unsupported.
    return id == 0xDB07 || id == 0xDB08 || (id >= 0xEB0B && id <= 0xEB0E);
}

bool CKDR7Card::SupportsP2PTarget()
{
    uint32_t id = 0;
    if (!GetPCIDeviceID(id))
        return false;
    // Narrower than SupportsP2PTransfer by one ID: 0xEB0B is accepted there but refused here, so
    // support for transfers does not imply support as a target.
    return id == 0xDB07 || id == 0xDB08 || (id >= 0xEB0C && id <= 0xEB0E);
}

bool CKDR7Card::ReadFlashProgramControl(uint32_t& value) { return ReadRegister(kRegFlashProgramRegNum, value); }

bool CKDR7Card::IsXilinxProgrammed()
{
    uint32_t v = 0;
    if (!ReadFlashProgramControl(v))
        return false;
    // Tests bit 9. False therefore means either a clear bit or a register that could not be read.
    return (v & 0x200) != 0;
}

bool CKDR7Card::ReadLineCount(uint32_t& line) { return ReadRegister(kRegLineCountNum, line); }

bool CKDR7Card::SetWarmBootFirmwareReload(bool enable)
{
    // Starts as false and the query's own result is not used, so a query that leaves it alone
    // refuses the change.
    bool can = false;
    CanWarmBootFPGA(can);
    if (!can)
        return false;
    return WriteRegister(kRegCPLDVersionNum, enable ? 1 : 0, 0x100, 8);
}

// ---------------------------------------------------------------- sensors

bool CKDR7Card::GetDieTemperature(double& value, KDR7DieTempScale scale)
{
    value = 0.0;
    uint32_t v = 0;
    if (!ReadRegister(kRegSysmonVccIntDieTempNum, v))
        return false;
    // The ten-bit code is left-justified in the low half-word: 0x9C40 >> 6 is 625, and 625 *
    // 503.975 / 1024 - 273.15 is about 34.45 Celsius.
    const uint32_t code = (v & 0xFFFF) >> 6;
    const double celsius = code * 503.975 / 1024.0 - 273.15;
    switch (scale) {
    case KDR7DieTempScale_Celsius: value = celsius; return true;
    case KDR7DieTempScale_Fahrenheit: value = celsius * 9.0 / 5.0 + 32.0; return true;
    case KDR7DieTempScale_Kelvin: value = celsius + 273.15; return true;
    case KDR7DieTempScale_Rankine: value = (celsius + 273.15) * 9.0 / 5.0; return true;
    }
    // Reached for a scale outside the four cases; value is still the 0.0 set at the start.
    return false;
}

bool CKDR7Card::GetDieVoltage(double& volts)
{
    volts = 0.0;
    uint32_t v = 0;
    const bool ok = ReadRegister(kRegSysmonVccIntDieTempNum, v);
    // The ten-bit code spans 0 to just under 3 V: 341 * 3 / 1024 is about 0.999 V.
    if (ok)
        volts = ((v >> 22) & 0x3FF) * 3.0 / 1024.0;
    return ok;
}

// ---------------------------------------------------------------- single fields

bool CKDR7Card::SetLEDState(uint32_t state) { return WriteRegister(kRegGlobalControlNum, state, 0xF0000, 16); }
// The field is four bits wide, bits 16-19, so a state read here lies within 0-15.
bool CKDR7Card::GetLEDState(uint32_t& state)
{
    state = 0;
    return ReadRegister(kRegGlobalControlNum, state, 0xF0000, 16);
}

bool CKDR7Card::SetAlphaFromInput2Bit(uint32_t value) { return WriteRegister(kRegCh1ControlNum, value, 0x20, 5); }
bool CKDR7Card::GetAlphaFromInput2Bit(uint32_t& value)
{
    value = 0;
    return ReadRegister(kRegCh1ControlNum, value, 0x20, 5);
}

bool CKDR7Card::SetDitherFor8BitInputs(KDR7Channel channel, uint32_t dither)
{
    // Must come before the lookup, because the channel is used directly as an index into an
    // eight-entry table.
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return WriteRegister(gChannelToControlRegNum[channel], dither, 0x10000, 16);
}

bool CKDR7Card::GetDitherFor8BitInputs(KDR7Channel channel, uint32_t& dither)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    dither = 0;
    return ReadRegister(gChannelToControlRegNum[channel], dither, 0x10000, 16);
}

bool CKDR7Card::SetForce64(uint32_t value) { return WriteRegister(kRegDMAControlNum, value, 0x10, 4); }
// The null test stands left of &&, so a null pointer is never dereferenced and gives false.
bool CKDR7Card::GetForce64(uint32_t* value) { return value && ReadRegister(kRegDMAControlNum, *value, 0x10, 4); }
bool CKDR7Card::Get64BitAutodetect(uint32_t* value)
{
    return value && ReadRegister(kRegDMAControlNum, *value, 0x20, 5);
}

bool CKDR7Card::SetVideoDACMode(KDR7VideoDACMode mode) { return WriteRegister(kRegAnalogOutControlNum, mode, 0x1F, 0); }
bool CKDR7Card::GetVideoDACMode(KDR7VideoDACMode& mode)
{
    uint32_t v = 0;
    if (!ReadRegister(kRegAnalogOutControlNum, v, 0x1F, 0))
        return false;
    mode = v;
    return true;
}

bool CKDR7Card::SetAnalogOutHTiming(uint32_t value)
{
    return WriteRegister(kRegAnalogOutControlNum, value, 0xFF000000, 24);
}
bool CKDR7Card::GetAnalogOutHTiming(uint32_t& value)
{
    value = 0;
    return ReadRegister(kRegAnalogOutControlNum, value, 0xFF000000, 24);
}

bool CKDR7Card::SetVideoLimiting(KDR7VideoLimiting value)
{
    // A value past the last accepted setting is neither reported nor written.
    if (value > KDR7_VIDEOLIMITING_LEGALBROADCAST)
        return false;
    // Reported ahead of the write, so this message records the request and not its success.
    ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, ZUK_DebugSeverity_Info, __FILE__, __LINE__,
                     CardPrefix("SetVideoLimiting") + "'" + GetDisplayName() + "' set to " +
                         KDR7VideoLimitingToString(value, false));
    return WriteRegister(kRegVidProc1ControlNum, value, 0x1800, 11);
}

bool CKDR7Card::GetVideoLimiting(KDR7VideoLimiting& value)
{
    uint32_t v = 0;
    if (!ReadRegister(kRegVidProc1ControlNum, v, 0x1800, 11))
        return false;
    value = static_cast<KDR7VideoLimiting>(v);
    return true;
}

// ---------------------------------------------------------------- RS-422

namespace {
// Callers have checked the port against the device's (at most two) ports.
uint32_t RS422Register(KDR7Channel port) { return gChannelToRS422ControlRegNum[port == KDR7_CHANNEL1 ? 0 : 1]; }
}  // namespace

// Parity is kept in two bits: 0x2000 switches it off, and 0x1000 chooses even over odd while it is
// on. The port must pass both the device's own port count and the two-entry limit of the register
// table.
bool CKDR7Card::SetRS422Parity(KDR7Channel port, KDR7_RS422_PARITY parity)
{
    const KDR7DeviceID id = GetDeviceID();
    if (!KDR7DeviceCanDoProgrammableRS422(id) || port >= KDR7DeviceGetNumSerialPorts(id) || port > KDR7_CHANNEL2)
        return false;
    const uint32_t reg = RS422Register(port);
    uint32_t v = 0;
    switch (parity) {
    case KDR7_RS422_NO_PARITY:
        // Changes bit 13 alone. Bit 0x1000 keeps its old value, which GetRS422Parity ignores while
        // 0x2000 is set.
        return WriteRegister(reg, 1, 0x2000, 13);
    case KDR7_RS422_ODD_PARITY:
        if (!ReadRegister(reg, v))
            return false;
        // Odd is both bits clear. 0x00013000 becomes 0x00010000, so the baud code in bits 16-18
        // survives this unmasked write.
        return WriteRegister(reg, v & ~0x3000u);
    case KDR7_RS422_EVEN_PARITY:
        if (!ReadRegister(reg, v))
            return false;
        // Both bits are settled in one write, so the port does not pass through another parity on
        // the way: 0x00012000 becomes 0x00011000.
        return WriteRegister(reg, (v & ~0x2000u) | 0x1000u);
    default:
        return false;
    }
}

bool CKDR7Card::GetRS422Parity(KDR7Channel port, KDR7_RS422_PARITY& parity)
{
    parity = KDR7_RS422_PARITY_INVALID;
    const KDR7DeviceID id = GetDeviceID();
    if (port >= KDR7DeviceGetNumSerialPorts(id) || port > KDR7_CHANNEL2)
        return false;
    uint32_t v = 0;
    // Without programmable control the read is skipped and v stays 0, which decodes below as odd
    // parity.
    if (KDR7DeviceCanDoProgrammableRS422(id) && !ReadRegister(RS422Register(port), v))
        return false;
    // 0x2000 is tested first because it overrides the even bit.
    parity = (v & 0x2000) ? KDR7_RS422_NO_PARITY : (v & 0x1000) ? KDR7_RS422_EVEN_PARITY : KDR7_RS422_ODD_PARITY;
    return true;
}

bool CKDR7Card::SetRS422BaudRate(KDR7Channel port, KDR7_RS422_BAUD_RATE rate)
{
    const KDR7DeviceID id = GetDeviceID();
    if (!KDR7DeviceCanDoProgrammableRS422(id) || port >= KDR7DeviceGetNumSerialPorts(id) || port > KDR7_CHANNEL2)
        return false;
    uint32_t code;
    switch (rate) {
    case KDR7_RS422_BAUD_RATE_38400: code = 0; break;
    case KDR7_RS422_BAUD_RATE_19200: code = 1; break;
    case KDR7_RS422_BAUD_RATE_9600: code = 2; break;
    // Unlisted rates leave here, so code is set on every path that reaches the write.
    default: return false;
    }
    return WriteRegister(RS422Register(port), code, 0x70000, 16);
}

bool CKDR7Card::GetRS422BaudRate(KDR7Channel port, KDR7_RS422_BAUD_RATE& rate)
{
    rate = KDR7_RS422_BAUD_RATE_INVALID;
    const KDR7DeviceID id = GetDeviceID();
    if (port >= KDR7DeviceGetNumSerialPorts(id) || port > KDR7_CHANNEL2)
        return false;
    // Stays 0 on a device without programmable control, which is then reported as 38400.
    uint32_t code = 0;
    if (KDR7DeviceCanDoProgrammableRS422(id) && !ReadRegister(RS422Register(port), code, 0x70000, 16))
        return false;
    switch (code) {
    case 0: rate = KDR7_RS422_BAUD_RATE_38400; return true;
    case 1: rate = KDR7_RS422_BAUD_RATE_19200; return true;
    case 2: rate = KDR7_RS422_BAUD_RATE_9600; return true;
    // The three-bit field can also hold 3-7, which stand for no rate here; rate stays invalid.
    default: return false;
    }
}

// ---------------------------------------------------------------- mailbox lock

bool CKDR7Card::AcquireMailBoxLock()
{
    // The read itself is the request, and the value that comes back is the answer: nonzero means
    // success. Starting from 0 makes a read that delivers nothing count as not acquired.
    uint32_t v = 0;
    ReadRegister(kVRegMailBoxAcquire, v);
    return v != 0;
}

bool CKDR7Card::ReleaseMailBoxLock()
{
    // Works as in AcquireMailBoxLock: reading the register asks for the release, so it must not be
    // read just to look at it.
    uint32_t v = 0;
    ReadRegister(kVRegMailBoxRelease, v);
    return v != 0;
}

bool CKDR7Card::AbortMailBoxLock()
{
    uint32_t v = 0;
    ReadRegister(kVRegMailBoxAbort, v);
    return v != 0;
}

// ---------------------------------------------------------------- mapped windows

bool CKDR7Card::GetBaseAddress(uint32_t** address)
{
    if (!address || !MapFrameBuffers())
        return false;
    *address = mFrameBufferBase;
    return true;
}

bool CKDR7Card::GetRegisterBaseAddress(uint32_t reg, uint32_t** address)
{
    // reg counts registers, not bytes: the pointer moves in 32-bit words, so register 10 lies 40
    // bytes past the base.
    if (!address || !MapRegisters())
        return false;
    *address = mRegisterBase + reg;
    return true;
}

bool CKDR7Card::GetTolm2FlashBaseAddress(uint32_t** address)
{
    if (!address || !MapTolm2Flash())
        return false;
    *address = mFlashBase;
    return true;
}

bool CKDR7Card::GetBaseAddress(KDR7Channel channel, uint32_t** address)
{
    if (!address || IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t frame = 0;
    if (!ReadRegister(gChannelToPCIAccessFrameRegNum[channel], frame))
        return false;
    // A frame the card does not have is refused rather than taken as frame 0:
    // the caller would otherwise write into a frame another channel owns.
    if (frame >= GetNumFrameBuffers())
        return false;
    if (!MapFrameBuffers())
        return false;
    // With direct addressing the address is computed: frame 2 of 0x800000 bytes starts at byte
    // 0x1000000, which is 0x400000 words past the base. It is fixed at the time of the call, so a
    // later change of the access frame needs a new call.
    if (KDR7DeviceIsDirectAddressable(GetDeviceID())) {
        // a 64-bit product: a 32-bit one would wrap onto the start of card memory
        const uint64_t offset = (static_cast<uint64_t>(frame) * GetFrameBufferSize()) & ~uint64_t(3);
        *address = mFrameBufferBase + offset / 4;
        return true;
    }
    *address = channel == KDR7_CHANNEL1 ? mChannel1FrameBase : mChannel2FrameBase;
    return true;
}

// ---------------------------------------------------------------- batched, banked, virtual data

bool CKDR7Card::WriteRegisters(const std::vector<KDR7RegInfo>& writes)
{
    // Tested before the empty case: an empty batch gives false on a closed card and true, with
    // nothing sent, on an open one.
    if (!IsOpen())
        return false;
    if (writes.empty())
        return true;
    KDR7SetRegisters message(writes);
    if (message.mInRegInfos.IsNULL() || message.mOutBadRegIndexes.IsNULL())
        return false;  // the message's buffers could not be allocated: nothing is sent or written
    if (!KDR7Message(reinterpret_cast<KDR7_HEADER*>(&message))) {
        // The driver refused the batch: every record is written on its own
        // and each one that fails is reported.
        message.mOutNumFailures = 0;
        // The fallback records its failures in the message's own index buffer, so the report below
        // can print the message whichever path found them.
        uint16_t* bad = static_cast<uint16_t*>(message.mOutBadRegIndexes.GetHostPointer());
        for (size_t i = 0; i < writes.size(); ++i) {
            const KDR7RegInfo& w = writes[i];
            if (WriteRegister(w.registerNumber, w.registerValue, w.registerMask, w.registerShift))
                continue;
            // Stores the position in the batch, not the register number: if records 1 and 4 fail,
            // the list is 1, 4 and the count 2.
            bad[message.mOutNumFailures++] = static_cast<uint16_t>(i);
        }
    }
    // Serves both paths: the count comes from the message after an accepted batch, or from the
    // loop above after a refused one.
    if (message.mOutNumFailures == 0)
        return true;
    std::ostringstream os;
    KDR7PrintSetRegisters(os, message);
    ZUKDebug::Report(ZUK_DebugUnit_VideoGeneric, ZUK_DebugSeverity_Error, __FILE__, __LINE__,
                     CardPrefix("WriteRegisters") + "Failed: setRegsParams: " + os.str());
    return false;
}

bool CKDR7Card::BankSelectWriteRegister(const KDR7RegInfo& bankSelect, const KDR7RegInfo& reg)
{
    // A remote card gets two separate writes, bank first. If the select fails the second is
    // skipped, since it would land in whichever bank is active.
    if (IsRemote()) {
        if (!WriteRegister(bankSelect.registerNumber, bankSelect.registerValue, bankSelect.registerMask,
                           bankSelect.registerShift))
            return false;
        return WriteRegister(reg.registerNumber, reg.registerValue, reg.registerMask, reg.registerShift);
    }
    // Locally the select and the access travel in one message, with true marking a write.
    KDR7BankSelGetSetRegs message(bankSelect, reg, true);
    return KDR7Message(reinterpret_cast<KDR7_HEADER*>(&message));
}

bool CKDR7Card::BankSelectReadRegister(const KDR7RegInfo& bankSelect, KDR7RegInfo& reg)
{
    if (IsRemote()) {
        if (!WriteRegister(bankSelect.registerNumber, bankSelect.registerValue, bankSelect.registerMask,
                           bankSelect.registerShift))
            return false;
        // The record's number, mask and shift are inputs; registerValue receives the result.
        return ReadRegister(reg.registerNumber, reg.registerValue, reg.registerMask, reg.registerShift);
    }
    KDR7BankSelGetSetRegs message(bankSelect, reg, false);
    if (!KDR7Message(reinterpret_cast<KDR7_HEADER*>(&message)))
        return false;
    // Record 0 is copied only when the buffer exists and holds at least one whole record;
    // otherwise reg keeps what the caller passed.
    if (!message.mInRegInfos.IsNULL() && message.mInRegInfos.GetByteCount() >= sizeof(KDR7RegInfo))
        reg = message.GetRegInfo(0);
    return true;
}

bool CKDR7Card::WriteVirtualData(uint32_t tag, const void* data, uint32_t bytes)
{
    // Virtual data travels only as a local driver message, so a remote card is refused.
    if (IsRemote())
        return false;
    KDR7VirtualData message(tag, data, bytes, true);
    return KDR7Message(reinterpret_cast<KDR7_HEADER*>(&message));
}

bool CKDR7Card::ReadVirtualData(uint32_t tag, void* data, uint32_t bytes)
{
    if (IsRemote())
        return false;
    // The same message type as in WriteVirtualData, with false for a read: data is now the
    // destination and must have room for bytes.
    KDR7VirtualData message(tag, data, bytes, false);
    return KDR7Message(reinterpret_cast<KDR7_HEADER*>(&message));
}
