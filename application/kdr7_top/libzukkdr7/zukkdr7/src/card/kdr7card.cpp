// The card object: construction, opening, identity and version texts,
// capability wrappers, index checks, register shortcuts and set printers.
#include "kdr7card.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "kdr7devicenames.h"
#include "kdr7enumstrings.h"
#include "kdr7sdkutils.h"
#include "kdr7utils.h"
#include "system/zukstring.h"

const KDR7Buffer CKDR7Card::NULL_POINTER;

namespace {
const uint32_t kRegStatusNum = 21;
const uint32_t kRegInputStatusNum = 22;
const uint32_t kRegAud1ControlNum = 24;
const uint32_t kRegDMAControlNum = 48;
const uint32_t kRegSerialLow = 54;
const uint32_t kRegSerialHigh = 55;
const uint32_t kRegCPLDVersionNum = 63;
}  // namespace

// ---------------------------------------------------------------- lifecycle

CKDR7Card::CKDR7Card() : mFeatures(*this) {}

CKDR7Card::CKDR7Card(uint16_t index, const std::string& specification) : mFeatures(*this)
{
    std::string spec = specification;
    zuk::strip(spec, zuk::WHITESPACE);
    const bool opened = spec.empty() ? CKDR7DriverInterface::Open(index) : CKDR7DriverInterface::Open(spec);
    if (opened)
        SettleFrameBufferSize();
}

CKDR7Card::~CKDR7Card()
{
    if (IsOpen())
        CKDR7DriverInterface::Close();
}

void CKDR7Card::SettleFrameBufferSize()
{
    if (IsBufferSizeSetBySW()) {
        // Software already chose the size (bit 29 set) and the hardware holds
        // its code. Writing the same code back would only read-modify-write
        // channel 1's control register under whatever else drives the card;
        // the cache is taken from the hardware instead, with the same result.
        GetFBSizeAndCountFromHW(&mFrameBufferSize, &mNumFrameBuffers);
        return;
    }
    KDR7FrameGeometry geometry = KDR7_FG_1920x1080;
    KDR7FrameBufferFormat format = KDR7_FBF_10BIT_YCBCR;
    GetFrameGeometry(geometry, KDR7_CHANNEL1);
    GetFrameBufferFormat(KDR7_CHANNEL1, format);
    const KDR7DeviceID id = GetDeviceID();
    mFrameBufferSize = KDR7DeviceGetFrameBufferSize(id, geometry, format);
    mNumFrameBuffers = KDR7DeviceGetNumberFrameBuffers(id, geometry, format);
}

std::string CKDR7Card::CardPrefix(const char* operation) const
{
    char b[40];
    std::snprintf(b, sizeof(b), "0x%016" PRIx64 "::", static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)));
    return std::string(b) + operation + ": ";
}

// ---------------------------------------------------------------- identity

uint32_t CKDR7Card::GetDeviceVersion()
{
    uint32_t value = 0xFFFFFFFF;
    if (!ReadRegister(kRegStatusNum, value, 0xF, 0))
        return 0xFFFFFFFF;
    return value;
}

uint32_t CKDR7Card::GetPCIFPGAVersion()
{
    uint32_t value = 0xFFFFFFFF;
    if (!ReadRegister(kRegDMAControlNum, value, 0xFF00, 8))
        return 0xFFFFFFFF;
    return value;
}

std::string CKDR7Card::GetPCIFPGAVersionString()
{
    std::ostringstream os;
    os << std::hex << static_cast<uint16_t>(GetPCIFPGAVersion());
    return os.str();
}

bool CKDR7Card::GetDriverVersionComponents(uint16_t& major, uint16_t& minor, uint16_t& point, uint16_t& build)
{
    major = minor = point = build = 0;
    uint32_t word = 0;
    if (!ReadRegister(kVRegDriverVersion, word) || word == 0)
        return false;
    major = static_cast<uint16_t>((word >> 22) & 0x7F);
    minor = static_cast<uint16_t>((word >> 16) & 0x3F);
    point = static_cast<uint16_t>((word >> 10) & 0x3F);
    build = static_cast<uint16_t>(word & 0x3FF);
    return true;
}

std::string CKDR7Card::GetDriverVersionString()
{
    static const std::vector<std::string> kBuildTypes = {"", "b", "a", "d"};
    uint16_t major = 0, minor = 0, point = 0, build = 0;
    if (!GetDriverVersionComponents(major, minor, point, build))
        return "";
    uint32_t word = 0;
    if (!ReadRegister(kVRegDriverVersion, word))
        return "";
    const std::string& suffix = kBuildTypes[(word >> 30) & 3];
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(point);
    text += suffix.empty() ? "." + std::to_string(build) : suffix + std::to_string(build);
    return text;
}

uint32_t CKDR7Card::GetSerialNumberLow()
{
    uint32_t value = 0;
    if (!ReadRegister(kRegSerialLow, value))
        return 0;
    return value;
}

uint32_t CKDR7Card::GetSerialNumberHigh()
{
    uint32_t value = 0;
    if (!ReadRegister(kRegSerialHigh, value))
        return 0;
    return value;
}

uint64_t CKDR7Card::GetSerialNumber()
{
    return (static_cast<uint64_t>(GetSerialNumberHigh()) << 32) | GetSerialNumberLow();
}

std::string CKDR7Card::SerialNum64ToString(const uint64_t serial)
{
    return ::SerialNum64ToString(serial);
}

bool CKDR7Card::GetSerialNumberString(std::string& serial)
{
    serial = ::SerialNum64ToString(GetSerialNumber());
    if (serial.empty()) {
        serial = "INVALID?";
        return false;
    }
    const KDR7DeviceID id = GetDeviceID();
    if (id == DEVICE_ID_QO4KPLUS)
        serial = "5" + serial;
    else if (id >= DEVICE_ID_QOIP_2022 && id <= static_cast<KDR7DeviceID>(0x10710852))
        serial = "6" + serial;
    else if (id == DEVICE_ID_QOX3)
        serial = "7" + serial;
    return true;
}

std::string CKDR7Card::GetModelName()
{
    const KDR7DeviceID id = GetDeviceID();
    const bool longForm = id == DEVICE_ID_QO4KPLUS && IsSupported(104);
    return KDR7DeviceIDToString(id, longForm);
}

std::string CKDR7Card::GetDisplayName()
{
    return GetModelName() + " - " + std::to_string(GetIndexNumber());
}

std::string CKDR7Card::GetDeviceVersionString()
{
    return KDR7DeviceIDToString(GetDeviceID(), false);
}

std::string CKDR7Card::GetBitfileInfoString(const BITFILE_INFO_STRUCT& info)
{
    auto field = [](const char* text, size_t size) { return std::string(text, strnlen(text, size)); };
    std::string kind;
    if (info.bitFileType == 50 && IsSupported(104))
        kind = "Qelv";
    else
        kind = KDR7BitfileTypeToString(static_cast<KDR7BitfileType>(info.bitFileType), true);
    return field(info.dateStr, sizeof(info.dateStr)) + " " + field(info.timeStr, sizeof(info.timeStr)) + " " + kind;
}

// ---------------------------------------------------------------- hardware queries

bool CKDR7Card::CanWarmBootFPGA(bool& canWarmBoot)
{
    canWarmBoot = false;
    if (!KDR7DeviceCanDoWarmBootFPGA(_boardID))
        return false;
    uint32_t state = 0;
    const bool ok = ReadRegister(kRegCPLDVersionNum, state, 0x3, 0);
    if (ok && state != 3)
        canWarmBoot = true;
    return ok;
}

bool CKDR7Card::IsFailSafeBitfileLoaded(bool& loaded)
{
    loaded = false;
    if (!KDR7DeviceCanReportFailSafeLoaded(_boardID))
        return false;
    uint32_t bit = 0;
    const bool ok = ReadRegister(kRegCPLDVersionNum, bit, 0x10, 4);
    if (ok)
        loaded = bit != 0;
    return ok;
}

KDR7BreakoutType CKDR7Card::GetBreakoutHardware()
{
    if (!IsOpen())
        return KDR7_BreakoutNone;
    uint32_t value = 0;
    if (!ReadRegister(kRegAud1ControlNum, value))
        return KDR7_BreakoutNone;
    const bool present = (value & 0x08000000) != 0;
    switch (static_cast<uint32_t>(_boardID)) {
    case 0x10266400:  // MivoULQ
        return present ? KDR7_MUlqBox : KDR7_BreakoutCableXLR;
    case 0x10294700:
    case 0x10322950:
    case 0x10478300:
    case 0x10518400:
    case 0x10518450:
    case 0x10798400:
    case 0x10798401:
    case 0x10798402:
    case 0x10798403:
    case 0x10798404:
    case 0x10798405:
    case 0x10798420:
        return present ? KDR7_M3GBox : KDR7_BreakoutCableBNC;
    case 0x10352300:  // MivoULVoPlus
        return present ? KDR7_MLBox : KDR7_BreakoutCableXLR;
    default:
        return KDR7_BreakoutNone;
    }
}

bool CKDR7Card::DeviceHasMicInput()
{
    return GetNumSupported(2044) != 0;
}

bool CKDR7Card::DeviceCanDoAudioMixer()
{
    return IsSupported(84);
}

bool CKDR7Card::DeviceIsQelv()
{
    return IsSupported(104);
}

bool CKDR7Card::DeviceCanDoHDMIQuadRasterConversion()
{
    const bool hdmi = GetNumSupported(2029) != 0 || GetNumSupported(2030) != 0;
    return hdmi && GetDeviceID() != DEVICE_ID_MIVOHDMI && !IsSupported(84);
}

// ---------------------------------------------------------------- capability wrappers

bool CKDR7Card::DeviceCanDoWidget(KDR7WidgetID widget) { return KDR7DeviceCanDoWidget(GetDeviceID(), widget); }
bool CKDR7Card::DeviceCanDoFormat(KDR7FrameRate rate, KDR7FrameGeometry geometry, KDR7Standard standard)
{
    return KDR7DeviceCanDoFormat(GetDeviceID(), rate, geometry, standard);
}
bool CKDR7Card::DeviceCanDo3GOut(uint16_t index) { return KDR7DeviceCanDo3GOut(GetDeviceID(), index); }
bool CKDR7Card::DeviceCanDoLTCEmbeddedN(uint16_t index) { return KDR7DeviceCanDoLTCEmbeddedN(GetDeviceID(), index); }
bool CKDR7Card::DeviceCanDoVideoFormat(KDR7VideoFormat format)
{
    return KDR7DeviceCanDoVideoFormat(GetDeviceID(), format);
}
bool CKDR7Card::DeviceCanDoFrameBufferFormat(KDR7FrameBufferFormat format)
{
    return KDR7DeviceCanDoFrameBufferFormat(GetDeviceID(), format);
}
bool CKDR7Card::DeviceCanDoConversionMode(KDR7ConversionMode mode)
{
    return KDR7DeviceCanDoConversionMode(GetDeviceID(), mode);
}
bool CKDR7Card::DeviceCanDoDSKMode(KDR7DSKMode mode) { return KDR7DeviceCanDoDSKMode(GetDeviceID(), mode); }
bool CKDR7Card::DeviceCanDoInputSource(KDR7InputSource source)
{
    return KDR7DeviceCanDoInputSource(GetDeviceID(), source);
}
uint32_t CKDR7Card::DeviceGetFrameBufferSize() { return KDR7DeviceGetFrameBufferSize(GetDeviceID()); }
uint32_t CKDR7Card::DeviceGetFrameBufferSize(KDR7FrameGeometry geometry, KDR7FrameBufferFormat format)
{
    return KDR7DeviceGetFrameBufferSize(GetDeviceID(), geometry, format);
}
uint32_t CKDR7Card::DeviceGetNumberFrameBuffers() { return KDR7DeviceGetNumberFrameBuffers(GetDeviceID()); }
uint32_t CKDR7Card::DeviceGetNumberFrameBuffers(KDR7FrameGeometry geometry, KDR7FrameBufferFormat format)
{
    return KDR7DeviceGetNumberFrameBuffers(GetDeviceID(), geometry, format);
}
uint32_t CKDR7Card::DeviceGetAudioFrameBuffer() { return KDR7DeviceGetAudioFrameBuffer(GetDeviceID()); }
uint32_t CKDR7Card::DeviceGetAudioFrameBuffer2() { return KDR7DeviceGetAudioFrameBuffer2(GetDeviceID()); }
uint32_t CKDR7Card::DeviceGetAudioFrameBuffer(KDR7FrameGeometry geometry, KDR7FrameBufferFormat format)
{
    return KDR7DeviceGetAudioFrameBuffer(GetDeviceID(), geometry, format);
}
uint32_t CKDR7Card::DeviceGetAudioFrameBuffer2(KDR7FrameGeometry geometry, KDR7FrameBufferFormat format)
{
    return KDR7DeviceGetAudioFrameBuffer2(GetDeviceID(), geometry, format);
}

// ---------------------------------------------------------------- index checks

bool CKDR7Card::IS_CHANNEL_INVALID(KDR7Channel channel) const
{
    return channel > KDR7_CHANNEL8;
}

bool CKDR7Card::IS_CHANNEL_VALID(KDR7Channel channel) const
{
    return !IS_CHANNEL_INVALID(channel);
}

bool CKDR7Card::IS_INPUT_SPIGOT_INVALID(uint16_t input) const
{
    return input >= KDR7DeviceGetNumVideoInputs(_boardID);
}

bool CKDR7Card::IS_OUTPUT_SPIGOT_INVALID(uint16_t output) const
{
    if (output < KDR7DeviceGetNumVideoOutputs(_boardID))
        return false;
    return !(output == 4 && KDR7DeviceCanDoWidget(_boardID, KDR7_WgtSDIMonOut1));
}

// ---------------------------------------------------------------- register shortcuts

bool CKDR7Card::ReadShortcut(uint32_t reg, uint32_t* value)
{
    if (!value)
        return false;
    return ReadRegister(reg, *value);
}

bool CKDR7Card::WriteGlobalControl(uint32_t value) { return WriteRegister(0, value); }
bool CKDR7Card::ReadGlobalControl(uint32_t* value) { return ReadShortcut(0, value); }
bool CKDR7Card::ReadStatusRegister(uint32_t* value) { return ReadShortcut(kRegStatusNum, value); }
bool CKDR7Card::ReadStatus2Register(uint32_t* value) { return ReadShortcut(265, value); }
bool CKDR7Card::ReadInputStatusRegister(uint32_t* value) { return ReadShortcut(kRegInputStatusNum, value); }
bool CKDR7Card::ReadInputStatus2Register(uint32_t* value) { return ReadShortcut(288, value); }
bool CKDR7Card::ReadInput56StatusRegister(uint32_t* value) { return ReadShortcut(458, value); }
bool CKDR7Card::ReadInput78StatusRegister(uint32_t* value) { return ReadShortcut(459, value); }
bool CKDR7Card::Read3GInputStatusRegister(uint32_t* value) { return ReadShortcut(232, value); }
bool CKDR7Card::Read3GInputStatus2Register(uint32_t* value) { return ReadShortcut(287, value); }
bool CKDR7Card::Read3GInput5678StatusRegister(uint32_t* value) { return ReadShortcut(457, value); }

// ---------------------------------------------------------------- printers

std::ostream& operator<<(std::ostream& os, const std::set<KDR7AudioChannelPair>& pairs)
{
    if (pairs.empty())
        return os << "(none)";
    bool first = true;
    for (KDR7AudioChannelPair p : pairs) {
        os << (first ? "" : ", ") << KDR7AudioChannelPairToString(p, true);
        first = false;
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const std::set<KDR7Audio4ChannelSelect>& quads)
{
    bool first = true;
    for (KDR7Audio4ChannelSelect q : quads) {
        os << (first ? "" : ", ") << KDR7AudioChannelQuadToString(q, true);
        first = false;
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const std::set<KDR7Audio8ChannelSelect>& octets)
{
    bool first = true;
    for (KDR7Audio8ChannelSelect o : octets) {
        os << (first ? "" : ", ") << KDR7AudioChannelOctetToString(o, true);
        first = false;
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const std::vector<double>& values)
{
    for (double v : values)
        os << v << std::endl;
    return os;
}

std::ostream& operator<<(std::ostream& os, const std::set<uint8_t>& bytes)
{
    bool first = true;
    for (uint8_t b : bytes) {
        os << (first ? "" : ", ") << "0x" << std::hex << std::uppercase << std::setw(2) << std::setfill('0')
           << unsigned(b);
        first = false;
    }
    return os << std::dec << std::setfill(' ') << std::nouppercase;
}
