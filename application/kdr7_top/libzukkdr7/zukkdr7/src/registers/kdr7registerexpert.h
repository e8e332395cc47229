// KDR7 register database.
//
// One process-wide catalogue of the card's hardware registers (0 to ~16K) and
// of the driver's virtual registers (10000 to 11023): for each register number
// its name, the kind of value decoder that renders its values as text, and the
// register classes ("kRegClass_...") it belongs to; plus the two maps between
// input crosspoints and the byte of the crosspoint-select register that
// selects their source.
//
// The catalogue is built once, on the first facade call that needs it, under
// one process-wide recursive lock, and does not change afterwards. Every
// facade call holds that lock for its whole run, so calls from any thread are
// serialised; a value decoder running inside GetDisplayValue may call the
// facade again on the same thread. After the build, lookups by register
// number, class name or crosspoint walk flat sorted tables and allocate
// nothing beyond the strings and sets they return by value.
//
// Register classes used by the catalogue: "kRegClass_AES", "kRegClass_Anc",
// "kRegClass_Audio", "kRegClass_CSC", "kRegClass_Channel1" to
// "kRegClass_Channel8", "kRegClass_DMA", "kRegClass_HDMI", "kRegClass_HDR",
// "kRegClass_IP", "kRegClass_Info", "kRegClass_Input", "kRegClass_Interrupt",
// "kRegClass_LUT", "kRegClass_Mixer", "kRegClass_Output",
// "kRegClass_ReadOnly", "kRegClass_Routing", "kRegClass_SDIError",
// "kRegClass_Timecode", "kRegClass_VPID", "kRegClass_Virtual",
// "kRegClass_WriteOnly", "kRegClass_XptROM" (30). "kRegClass_ReadOnly" and
// "kRegClass_WriteOnly" come from the access mode of a definition; both are
// always in the class list, and "kRegClass_WriteOnly" has no members since
// no register of the catalogue is write-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kdr7types.h"

// ---------------------------------------------------------------------------
// Value decoder kinds
// ---------------------------------------------------------------------------

// Every decoder kind the catalogue attaches to registers, in the order of the
// database's decoder slots. X(Name) stands for the decoder class
// RegisterExpert::DecodeName.
#define KDR7_REGISTER_DECODER_KINDS(X)                                                                          \
    X(GlobalControlReg) X(GlobalControl2) X(GlobalControl3) X(GlobalControlChanReg) X(ChannelControlReg)       \
    X(FBControlReg) X(ChannelControlExtReg) X(SysmonVccIntDieTemp) X(SDITransmitCtrl) X(ConversionCtrl)        \
    X(RelayCtrlStat) X(WatchdogTimeout) X(WatchdogKick) X(InputVPID) X(OutputVPID) X(BitfileDateTime)          \
    X(BoardID) X(DynFWUpdateCounts) X(FWUserID) X(CanDoStatus) X(VidControlReg) X(VidIntControl)               \
    X(VidIntControl2) X(StatusReg) X(CPLDVersion) X(Status2Reg) X(InputStatusReg) X(SDIInputStatusReg)         \
    X(SDIInputStatus2Reg) X(FS1RefSelectReg) X(LTCStatusControlReg) X(AudDetectReg) X(AudControlReg)           \
    X(AudSourceSelectReg) X(AudOutputSrcMap) X(PCMControlReg) X(AudioMixerInputSelectReg)                      \
    X(AudioMixerGainRegs) X(AudioMixerChannelSelectReg) X(AudioMixerMutesReg) X(AudioMixerLevelsReg)           \
    X(AncExtControlReg) X(AncExtFieldLinesReg) X(AncExtStatusReg) X(AncExtIgnoreDIDReg)                        \
    X(AncExtAnalogFilterReg) X(AncInsValuePairReg) X(AncInsControlReg) X(AncInsChromaBlankReg) X(XptGroupReg)  \
    X(XptValidReg) X(HDMIOutputControl) X(HDMIInputStatus) X(HDMIInputControl) X(HDMIOutputStatus)             \
    X(HDMIOutHDRPrimary) X(HDMIOutHDRControl) X(HDMIOutMRControl) X(SDIOutputControl) X(DMAControl)            \
    X(DMAIntControl) X(DMAXferRate) X(RP188InOutDBB) X(VidProcControl) X(SplitControl) X(FlatMatteValue)       \
    X(EnhancedCSCMode) X(EnhancedCSCOffset) X(EnhancedCSCKeyMode) X(EnhancedCSCCoefficient) X(CSCoeff1234)    \
    X(CSCoeff567890) X(LUTV1ControlReg) X(LUTV2ControlReg) X(LUT) X(SDIErrorStatus) X(SDIErrorCount)          \
    X(DriverVersion) X(FourCC) X(DriverType)

// Kind of value decoder of a register. Default is the base decoder, whose text
// is always empty.
enum class KDR7RegDecoder : uint8_t {
    Default = 0,
#define KDR7_REGDECODER_ENUM(name) name,
    KDR7_REGISTER_DECODER_KINDS(KDR7_REGDECODER_ENUM)
#undef KDR7_REGDECODER_ENUM
        Count
};

constexpr size_t kKDR7RegDecoderCount = static_cast<size_t>(KDR7RegDecoder::Count);

// "RegisterExpert::Decoder" for Default, "RegisterExpert::DecodeXxx" for the
// others, "" for a value out of range.
const char* KDR7RegDecoderToString(KDR7RegDecoder kind);

// Access mode of a register definition. Read-only adds the class
// "kRegClass_ReadOnly", write-only "kRegClass_WriteOnly", read-write nothing.
enum KDR7RegisterAccess : int {
    KDR7_REG_READONLY = 1,
    KDR7_REG_WRITEONLY = 2,
    KDR7_REG_READWRITE = 3,
};

// Search styles of CKDR7RegisterExpert::GetRegistersWithName. The search
// ignores letter case; styles 0 to 2 look at the first occurrence of the text
// in each name.
enum KDR7RegisterNameSearch : int {
    KDR7_REGNAME_CONTAINS = 0,
    KDR7_REGNAME_STARTSWITH = 1,
    KDR7_REGNAME_ENDSWITH = 2,
    KDR7_REGNAME_EXACT = 3,  // one register at most
};

// Flags of GetRegistersForDevice: further register groups to include.
enum : int {
    KDR7_REGSET_VIRTUAL = 0x1,  // every register of "kRegClass_Virtual"
    KDR7_REGSET_XPTROM = 0x2,   // every register of "kRegClass_XptROM"
};

// Bit fields of the HDMI information virtual registers: kVRegHDMIInAviInfo1/2
// (10624, 10632), kVRegHDMIInDrmInfo1/2 (10625, 10633) and kVRegHDMIOutStatus1
// (10641).
enum KDR7VRegHDMIField : uint32_t {
    kVRegMaskHDMIInColorimetry = 0xF,
    kVRegShiftHDMIInColorimetry = 0,
    kVRegMaskHDMIInDolbyVision = 0x10,
    kVRegShiftHDMIInDolbyVision = 4,
    kVRegMaskHDMIInPresent = 0x1,
    kVRegShiftHDMIInPresent = 0,
    kVRegMaskHDMIInEOTF = 0xF00,
    kVRegShiftHDMIInEOTF = 8,
    kVRegMaskHDMIInMetadataID = 0xF000,
    kVRegShiftHDMIInMetadataID = 12,
    kVRegMaskHDMOutVideoStandard = 0xF,
    kVRegShiftHDMOutVideoStandard = 0,
    kVRegMaskHDMOutVideoFrameRate = 0xF0,
    kVRegShiftHDMOutVideoFrameRate = 4,
    kVRegMaskHDMOutBitDepth = 0xF00,
    kVRegShiftHDMOutBitDepth = 8,
    kVRegMaskHDMOutColorRGB = 0x1000,
    kVRegShiftHDMOutColorRGB = 12,
    kVRegMaskHDMOutRangeFull = 0x2000,
    kVRegShiftHDMOutRangeFull = 13,
    kVRegMaskHDMOutPixel420 = 0x4000,
    kVRegShiftHDMOutPixel420 = 14,
    kVRegMaskHDMOutProtocol = 0x8000,
    kVRegShiftHDMOutProtocol = 15,
    kVRegMaskHDMOutAudioFormat = 0xF0000,
    kVRegShiftHDMOutAudioFormat = 16,
    kVRegMaskHDMOutAudioRate = 0xF00000,
    kVRegShiftHDMOutAudioRate = 20,
    kVRegMaskHDMOutAudioChannels = 0xF000000,
    kVRegShiftHDMOutAudioChannels = 24,
};

// ---------------------------------------------------------------------------
// RegisterExpert: the database itself
// ---------------------------------------------------------------------------

// The channel classes "kRegClass_Channel1" to "kRegClass_Channel8", index 0
// to 7.
extern const char* const gChlClasses[8];

// Reached only through CKDR7RegisterExpert; the class is public so that the
// value decoder classes can nest in it (RegisterExpert::DecodeXptGroupReg ...).
class RegisterExpert {
public:
    // Base of every value decoder: renders one register value as text, several
    // lines separated by "\n". The base renders nothing. Decoders hold no data.
    class Decoder {
    public:
        // Virtual so that a decoder a caller installs and later deletes
        // through this base is destroyed whole.
        virtual ~Decoder() = default;
        virtual std::string operator()(uint32_t registerNumber, uint32_t registerValue, KDR7DeviceID deviceID) const;
    };

    // The decoder classes, defined with the register value decoders.
#define KDR7_REGDECODER_DECLARE(name) class Decode##name;
    KDR7_REGISTER_DECODER_KINDS(KDR7_REGDECODER_DECLARE)
#undef KDR7_REGDECODER_DECLARE

    // Installs the decoder object of one kind for the whole process (the
    // object must live until process exit); null restores the built-in
    // decoder of kdr7registerdecoders.h. Default cannot be replaced (false).
    // Thread-safe.
    static bool InstallDecoder(KDR7RegDecoder kind, const Decoder* decoder);
    // The decoder object currently used for a kind (never null).
    static const Decoder& DecoderFor(KDR7RegDecoder kind);

    ~RegisterExpert();
    RegisterExpert(const RegisterExpert&) = delete;
    RegisterExpert& operator=(const RegisterExpert&) = delete;

private:
    friend class CKDR7RegisterExpert;
    class Session;  // one facade call: the global guard and a reference to the instance

    struct Record {
        uint32_t number;
        int32_t nameIndex;  // into mNames, -1 when unnamed
        uint8_t decoder;    // KDR7RegDecoder, kNoDecoder when none
        uint64_t classBits; // bit i: member of mClasses[i] (i < 64)
    };
    struct ClassEntry {
        std::string name;
        std::vector<uint32_t> members;  // ascending, unique
        size_t pairCount;               // (class, register) pairs defined
    };
    static constexpr uint8_t kNoDecoder = 0xFF;
    static constexpr uint32_t kDenseLimit = 16384;

    RegisterExpert();  // builds the whole catalogue

    // ---- definition primitives (construction only)
    // The decoder is named by its kind rather than passed as a
    // `RegisterExpert::Decoder const&`: a record keeps one byte instead of a
    // pointer, and a decoder installed later (InstallDecoder) then serves
    // every register of its kind, whenever it was defined.
    void DefineRegister(uint32_t reg, const std::string& name, KDR7RegDecoder decoder, int mode,
                        const std::string& class1 = std::string(), const std::string& class2 = std::string(),
                        const std::string& class3 = std::string());
    // DefineRegister with any number of classes, given without their
    // "kRegClass_" prefix ("Audio", "Channel3").
    void DefineWithClasses(uint32_t reg, const std::string& name, KDR7RegDecoder decoder, int mode,
                           std::initializer_list<const char*> shortClasses);
    void DefineRegName(uint32_t reg, const std::string& name);
    void DefineRegClass(uint32_t reg, const std::string& className);
    void DefineXptReg(uint32_t reg, KDR7InputCrosspointID byte0, KDR7InputCrosspointID byte1,
                      KDR7InputCrosspointID byte2, KDR7InputCrosspointID byte3);
    void Freeze();

    // ---- catalogue builders, in the order the constructor runs them
    void SetupBasicRegs();
    void SetupVPIDRegs();
    void SetupAncInsExt();
    void SetupXptSelect();
    void SetupDMARegs();
    void SetupTimecodeRegs();
    void SetupAudioRegs();
    void SetupMixerKeyerRegs();
    void SetupHDMIRegs();
    void SetupSDIErrorRegs();
    void SetupCSCRegs();
    void SetupVRegs();

    // ---- queries (frozen state only)
    const Record* FindRecord(uint32_t reg) const;
    const ClassEntry* FindClass(const std::string& className) const;
    int FindClassIndex(const std::string& className) const;
    bool IsInClass(uint32_t reg, int classIndex) const;
    std::string RegValueToString(uint32_t reg, uint32_t value, KDR7DeviceID deviceID) const;
    std::set<uint32_t> GetRegistersForClass(const std::string& className) const;
    std::set<uint32_t> GetRegistersForDevice(KDR7DeviceID deviceID, int flags) const;
    void AddClassMembersInChannels(std::set<uint32_t>& out, const std::string& className, unsigned channelCount) const;

    // ---- state
    // Build-time staging (emptied by Freeze).
    struct Staging;
    Staging* mStaging;

    // Frozen catalogue.
    std::vector<Record> mRecords;                   // ascending register number
    std::vector<int32_t> mDense;                    // register < kDenseLimit -> index in mRecords or -1
    std::vector<std::string> mNames;                // display names, by Record::nameIndex
    std::vector<std::pair<std::string, uint32_t>> mLowerNames;  // lower-case name -> register, by name
    std::vector<ClassEntry> mClasses;               // by class name
    std::vector<std::pair<uint32_t, std::pair<uint32_t, uint32_t>>> mInpXptToReg;  // by input crosspoint
    std::vector<std::pair<uint64_t, uint32_t>> mRegToInpXpt;  // (register << 32 | byte) -> input crosspoint
    size_t mClassPairCount;
    size_t mDecoderCount;
};

// ---------------------------------------------------------------------------
// CKDR7RegisterExpert: the static facade
// ---------------------------------------------------------------------------

class CKDR7RegisterExpert {
public:
    CKDR7RegisterExpert() = delete;

    // ---- lifetime
    // Builds the database if absent; true when one exists afterwards.
    static bool Allocate();
    // True when the database exists (never builds it).
    static bool IsAllocated();
    // Destroys the database if one exists (true), else false. The next query
    // builds a new one.
    static bool Deallocate();
    // Databases alive now, and databases built since the process started.
    static uint32_t GetLivingInstanceCount();
    static uint32_t GetInstanceTally();

    // ---- registers
    // The register's name, or "Reg " + its number: decimal up to 512, "0x" +
    // 4 upper-case hex digits up to 0xFFFF, "0x" + 8 digits above.
    static std::string GetDisplayName(uint32_t registerNumber);
    // The value rendered by the register's decoder; empty without a decoder.
    static std::string GetDisplayValue(uint32_t registerNumber, uint32_t registerValue,
                                       KDR7DeviceID deviceID = DEVICE_ID_NOTFOUND);
    // The kind of the register's decoder; false (kind untouched) when the
    // catalogue gives the register no decoder.
    static bool GetRegisterDecoder(uint32_t registerNumber, KDR7RegDecoder& kind);
    // Registers whose name matches the text (letter case ignored) by a
    // KDR7RegisterNameSearch style; any other style gives an empty set.
    static std::set<uint32_t> GetRegistersWithName(const std::string& name, int searchStyle = KDR7_REGNAME_EXACT);

    // ---- classes
    static bool IsRegisterInClass(uint32_t registerNumber, const std::string& className);
    static std::set<std::string> GetAllRegisterClasses();
    // The classes of a register; with removePrefix the leading "kRegClass_"
    // (10 characters) is dropped.
    static std::set<std::string> GetRegisterClasses(uint32_t registerNumber, bool removePrefix = false);
    static std::set<uint32_t> GetRegistersForClass(const std::string& className);
    // Members of "kRegClass_Channel1" (value 0) to "kRegClass_Channel8" (7);
    // empty for any other value.
    static std::set<uint32_t> GetRegistersForChannel(KDR7Channel channel);
    // 0 to the model's highest register number, plus the optional register
    // blocks the model has (anc, SDI error, mixer, enhanced CSC, LUT, HDMI),
    // plus the KDR7_REGSET_... groups asked for.
    static std::set<uint32_t> GetRegistersForDevice(KDR7DeviceID deviceID, int flags = 0);
    // The same sets as GetRegistersForClass and GetRegistersForDevice, made
    // once per process and kept until it ends, for callers that only look
    // registers up: the reference stays valid and the set never changes. An
    // unknown class gives an empty set; only the KDR7_REGSET_... bits of
    // flags count.
    static const std::set<uint32_t>& GetRegisterSetForClass(const std::string& className);
    static const std::set<uint32_t>& GetRegisterSetForDevice(KDR7DeviceID deviceID, int flags = 0);

    // ---- crosspoint-select registers
    // The input crosspoint whose source byte `byteIndex` (0 to 3) of the
    // register selects; KDR7_INPUT_CROSSPOINT_INVALID when none.
    static KDR7InputCrosspointID GetInputCrosspointID(uint32_t registerNumber, uint32_t byteIndex);
    // The crosspoint-select register and byte index (bits 8i to 8i+7) of an
    // input crosspoint; false with both outputs 0xFFFFFFFF when it has none.
    static bool GetCrosspointSelectGroupRegisterInfo(KDR7InputCrosspointID inputXpt, uint32_t& registerNumber,
                                                     uint32_t& byteIndex);
};

// ---------------------------------------------------------------------------
// Register-info printers
// ---------------------------------------------------------------------------

struct KDR7RegInfo;
struct KDR7SetRegisters;
struct KDR7BankSelGetSetRegs;

// Plain form: "[name|number: val=0x........ msk=0x........ shf=n]" (mask only
// when not 0xFFFFFFFF, shift only when not 0). With asCode, the code form in
// radix 16 for no particular device.
std::ostream& KDR7PrintRegInfo(std::ostream& os, const KDR7RegInfo& info, bool asCode = false);
// Code form: one C++ statement "theDevice.WriteRegister (name, value[, mask][, shift]);"
// commented out for read-only registers, with the register and its decoded
// value as trailing comments. Radix 2 (dotted bytes), 8, 10 or 16 (any other).
std::ostream& KDR7PrintRegInfoCode(std::ostream& os, const KDR7RegInfo& info, int radix = 16,
                                   KDR7DeviceID deviceID = DEVICE_ID_NOTFOUND);
// Batch-write message: one summary line, then one "Failure i:\t[...]" line per
// failed write the driver reported.
std::ostream& KDR7PrintSetRegisters(std::ostream& os, const KDR7SetRegisters& message);
// Bank-select message: header, " READ"/" WRIT", the bank-select and register records.
std::ostream& KDR7PrintBankSelGetSetRegs(std::ostream& os, const KDR7BankSelGetSetRegs& message);

std::ostream& operator<<(std::ostream& os, const KDR7RegInfo& info);
// "N regs:" and one plain record per line.
std::ostream& operator<<(std::ostream& os, const std::vector<KDR7RegInfo>& infos);
// "RegValues:N[name=0xvalue,...]".
std::ostream& operator<<(std::ostream& os, const std::map<unsigned int, unsigned int>& regValues);
// "[N regs: name, name, ...]".
std::ostream& operator<<(std::ostream& os, const std::set<unsigned int>& regNumbers);
std::string KDR7RegNumSetToString(const std::set<unsigned int>& regNumbers);
// The register's display name.
std::string KDR7RegisterNumberToString(KDR7RegisterNumber registerNumber);
