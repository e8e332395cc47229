// KDR7 register database: containers, definition primitives, the process-wide
// instance and the static facade. The catalogue builders live in
// kdr7registercatalog*.cpp.
#include "kdr7registerexpert.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <map>

#include "kdr7devicefeatures.h"
#include "kdr7enumstrings.h"
#include "kdr7registerdecoders.h"
#include "system/refptr.h"
#include "system/zukatomic.h"
#include "system/zukdebug.h"
#include "system/zuklock.h"
#include "system/zukstring.h"

namespace {

constexpr int32_t kDebugGroupRegisterDatabase = 11;  // ZUK_DebugUnit_Enumeration

// KDR7RegDecoderToString indexes this table with the numeric kind, so the base decoder must stay
// at 0 and the macro list in the order of the enum values.
const char* const kDecoderNames[kKDR7RegDecoderCount] = {
    "RegisterExpert::Decoder",
#define KDR7_REGDECODER_NAME(name) "RegisterExpert::Decode" #name,
    KDR7_REGISTER_DECODER_KINDS(KDR7_REGDECODER_NAME)
#undef KDR7_REGDECODER_NAME
};
static_assert(kKDR7RegDecoderCount == 81, "the database has the base decoder and 80 decoder kinds");

// A null slot means the built-in decoder is in use, and static storage makes each slot start out
// null. The pointers are borrowed: an installed decoder must outlive its use here.
std::atomic<const RegisterExpert::Decoder*> gInstalledDecoders[kKDR7RegDecoderCount];

// Raised at the start of construction and lowered by the destructor or a failed construction; the
// tally below is never lowered, so it also counts builds that failed. Both are read without the
// guard, hence the atomic helpers.
volatile uint32_t gLivingInstances = 0;
volatile uint32_t gInstanceTally = 0;

// The global guard and the shared instance. Created on first use and never
// destroyed, so that a facade call made during static destruction still finds
// its lock; the database itself is released at process exit below.
struct RegExpertGlobals {
    ZUKLock guard;
    ZUKRefPtr<RegisterExpert> expert;
    // Sets handed out by reference, under the guard; never erased (a map's
    // elements keep their address), and the same for every database built.
    std::map<std::string, std::set<uint32_t>> classSets;
    std::map<std::pair<uint32_t, int>, std::set<uint32_t>> deviceSets;
};

RegExpertGlobals& Globals()
{
    static RegExpertGlobals* globals = new RegExpertGlobals;
    return *globals;
}

// Releases a database still alive when the process ends.
struct ReleaseAtExit {
    ~ReleaseAtExit()
    {
        // Takes the guard like a facade call and lets go of just the database; the guard and the
        // handed-out sets stay in place for callers that run later.
        RegExpertGlobals& g = Globals();
        ZUKAutoLock hold(&g.guard);
        if (!g.expert.IsNull())
            g.expert.Reset();
    }
} gReleaseAtExit;

std::string AddressPrefix(const void* object, const char* function)
{
    char text[64];
    std::snprintf(text, sizeof text, "0x%016" PRIxPTR "::%s: ", reinterpret_cast<uintptr_t>(object), function);
    return text;
}

std::string LowerCopy(const std::string& text)
{
    std::string lowered(text);
    zuk::lower(lowered);
    return lowered;
}

}  // namespace

const char* const gChlClasses[8] = {
    "kRegClass_Channel1", "kRegClass_Channel2", "kRegClass_Channel3", "kRegClass_Channel4",
    "kRegClass_Channel5", "kRegClass_Channel6", "kRegClass_Channel7", "kRegClass_Channel8",
};

const char* KDR7RegDecoderToString(KDR7RegDecoder kind)
{
    const size_t index = static_cast<size_t>(kind);
    return index < kKDR7RegDecoderCount ? kDecoderNames[index] : "";
}

// ---------------------------------------------------------------------------
// Decoders
// ---------------------------------------------------------------------------

std::string RegisterExpert::Decoder::operator()(uint32_t, uint32_t, KDR7DeviceID) const
{
    return std::string();
}

// Replaces the decoder of one kind for the whole process, and works with or without a database
// because value lookups go through DecoderFor each time. Passing null brings the built-in decoder
// back. Kind 0, the base decoder, cannot be replaced.
bool RegisterExpert::InstallDecoder(KDR7RegDecoder kind, const Decoder* decoder)
{
    const size_t index = static_cast<size_t>(kind);
    if (index == 0 || index >= kKDR7RegDecoderCount)
        return false;
    // Release here pairs with the acquire in DecoderFor, so a thread that sees the pointer also
    // sees the finished decoder object.
    gInstalledDecoders[index].store(decoder, std::memory_order_release);
    return true;
}

const RegisterExpert::Decoder& RegisterExpert::DecoderFor(KDR7RegDecoder kind)
{
    const size_t index = static_cast<size_t>(kind);
    if (index == 0 || index >= kKDR7RegDecoderCount)
        return KDR7BuiltInRegisterDecoder(KDR7RegDecoder::Default);
    // Loaded once into a local, so another thread installing or removing a decoder cannot change
    // the pointer between the test and the use.
    const Decoder* installed = gInstalledDecoders[index].load(std::memory_order_acquire);
    return installed ? *installed : KDR7BuiltInRegisterDecoder(kind);
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

struct RegisterExpert::Staging {
    std::map<uint32_t, std::string> names;                        // first non-empty name wins
    std::vector<std::pair<std::string, uint32_t>> lowerNames;     // in definition order
    std::map<uint32_t, uint8_t> decoders;                         // first decoder wins
    std::map<std::string, std::vector<uint32_t>> classes;         // every (class, register) pair
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> inpToReg;   // first definition wins
    // The key is the register number in the upper 32 bits and the byte index, 0 to 3, in the lower
    // ones.
    std::map<uint64_t, uint32_t> regToInp;                        // first definition wins
};

// Builds the catalogue in two phases: the Setup calls fill the staging maps through the Define
// methods, then Freeze turns them into sorted tables. A non-null mStaging marks the first phase,
// and the Define methods do nothing outside it.
RegisterExpert::RegisterExpert() : mStaging(new Staging), mClassPairCount(0), mDecoderCount(0)
{
    try {
        ZUKAtomic::Increment(&gInstanceTally);
        ZUKAtomic::Increment(&gLivingInstances);

        // The two access-mode classes are part of the class vocabulary from
        // the start, so that the class list names both even though no
        // register of the catalogue is write-only; an unused one has no
        // members and no (class, register) pairs.
        mStaging->classes["kRegClass_ReadOnly"];
        mStaging->classes["kRegClass_WriteOnly"];

        // Built-in names first: they win over any name a builder gives 0-511.
        for (uint32_t reg = 0; reg < 512; ++reg)
            DefineRegName(reg, KDR7RegisterNameString(reg));

        // The builders take no lock of their own: construction runs under
        // the facade's global guard, and the database is published only
        // after Freeze, so no reader sees a half-built catalogue.
        SetupBasicRegs();
        // The order of these calls is part of the result. For names, decoders and crosspoints the
        // first definition wins, so moving a builder can change which one a shared register keeps;
        // class memberships just add up.
        SetupVPIDRegs();
        SetupAncInsExt();
        SetupXptSelect();
        SetupDMARegs();
        SetupTimecodeRegs();
        SetupAudioRegs();
        SetupMixerKeyerRegs();
        SetupHDMIRegs();
        SetupSDIErrorRegs();
        SetupCSCRegs();
        SetupVRegs();
        Freeze();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the staging area
        // and the living count are put right here before the exception goes on.
        delete mStaging;
        mStaging = nullptr;
        ZUKAtomic::Decrement(&gLivingInstances);
        throw;
    }

    const std::string prefix = AddressPrefix(this, "RegisterExpert");
    ZUKDebug::Report(kDebugGroupRegisterDatabase, ZUK_DebugSeverity_Notice, __FILE__, __LINE__,
                     prefix + std::to_string(ZUKAtomic::Load(&gLivingInstances)) + " extant, " +
                         std::to_string(ZUKAtomic::Load(&gInstanceTally)) + " total");
    if (ZUKDebug::IsActive(kDebugGroupRegisterDatabase)) {
        size_t xptPairs = mRegToInpXpt.size();
        ZUKDebug::Report(kDebugGroupRegisterDatabase, ZUK_DebugSeverity_Debug, __FILE__, __LINE__,
                         prefix + "RegsToStrsMap=" + std::to_string(mNames.size()) +
                             " RegsToDecodersMap=" + std::to_string(mDecoderCount) +
                             " ClassToRegsMMap=" + std::to_string(mClassPairCount) +
                             " StrToRegsMMap=" + std::to_string(mLowerNames.size()) +
                             " InpXptsToXptRegInfoMap=" + std::to_string(mInpXptToReg.size()) +
                             " XptRegInfoToInpXptsMap=" + std::to_string(xptPairs) +
                             // The class-name cache is filled by the first
                             // class query, which comes after construction.
                             " RegClasses=0");
    }
}

RegisterExpert::~RegisterExpert()
{
    delete mStaging;
    ZUKAtomic::Decrement(&gLivingInstances);
    ZUKDebug::Report(kDebugGroupRegisterDatabase, ZUK_DebugSeverity_Notice, __FILE__, __LINE__,
                     AddressPrefix(this, "~RegisterExpert") + std::to_string(ZUKAtomic::Load(&gLivingInstances)) +
                         " extant, " + std::to_string(ZUKAtomic::Load(&gInstanceTally)) + " total");
}

// Keeps the first non-empty name for a register and ignores later ones. The lower-case index gets
// an entry just when the name was accepted, so the two containers stay in step and a rejected
// alias cannot be found by a search.
void RegisterExpert::DefineRegName(uint32_t reg, const std::string& name)
{
    if (name.empty() || !mStaging)
        return;
    if (!mStaging->names.emplace(reg, name).second)
        return;  // the first name stays
    mStaging->lowerNames.emplace_back(LowerCopy(name), reg);
}

// Repeated (class, register) pairs are stored as they come; Freeze removes the duplicates from the
// members but still counts them in pairCount. A class name not seen before comes into being with
// its first register.
void RegisterExpert::DefineRegClass(uint32_t reg, const std::string& className)
{
    if (className.empty() || !mStaging)
        return;
    mStaging->classes[className].push_back(reg);
}

// Records a register's name, decoder, access class and up to three more classes. Calling it again
// for the same register keeps the earlier name and decoder but still adds the classes. Empty
// strings are skipped, so a register can be defined without a name, and a mode other than
// read-only or write-only adds no access class.
void RegisterExpert::DefineRegister(uint32_t reg, const std::string& name, KDR7RegDecoder decoder, int mode,
                                    const std::string& class1, const std::string& class2,
                                    const std::string& class3)
{
    if (!mStaging)
        return;
    DefineRegName(reg, name);
    mStaging->decoders.emplace(reg, static_cast<uint8_t>(decoder));  // the first decoder stays
    if (mode == KDR7_REG_READONLY)
        DefineRegClass(reg, "kRegClass_ReadOnly");
    else if (mode == KDR7_REG_WRITEONLY)
        DefineRegClass(reg, "kRegClass_WriteOnly");
    DefineRegClass(reg, class1);
    DefineRegClass(reg, class2);
    DefineRegClass(reg, class3);
}

// Takes any number of class names without their prefix, so that Audio becomes kRegClass_Audio.
// DefineRegister has room for three, so the first three go through it and a second pass adds the
// rest; with fewer than three the unused strings stay empty and are ignored.
void RegisterExpert::DefineWithClasses(uint32_t reg, const std::string& name, KDR7RegDecoder decoder, int mode,
                                       std::initializer_list<const char*> shortClasses)
{
    std::string classes[3];
    size_t i = 0;
    for (const char* shortName : shortClasses) {
        if (i < 3)
            classes[i] = std::string("kRegClass_") + shortName;
        ++i;
    }
    DefineRegister(reg, name, decoder, mode, classes[0], classes[1], classes[2]);
    i = 0;
    for (const char* shortName : shortClasses)
        if (i++ >= 3)
            DefineRegClass(reg, std::string("kRegClass_") + shortName);
}

// Ties the four bytes of a routing register to input crosspoints and records the link in both
// directions. The register gets no name here, so one given elsewhere stays. A byte marked invalid
// gets no entry in either direction.
void RegisterExpert::DefineXptReg(uint32_t reg, KDR7InputCrosspointID byte0, KDR7InputCrosspointID byte1,
                                  KDR7InputCrosspointID byte2, KDR7InputCrosspointID byte3)
{
    if (!mStaging)
        return;
    DefineRegister(reg, std::string(), KDR7RegDecoder::XptGroupReg, KDR7_REG_READWRITE, "kRegClass_Routing");
    const KDR7InputCrosspointID bytes[4] = {byte0, byte1, byte2, byte3};
    for (uint32_t index = 0; index < 4; ++index) {
        if (bytes[index] == KDR7_INPUT_CROSSPOINT_INVALID)
            continue;
        // With the register in the upper half, keys sort by register and then by byte: register
        // 136, byte 2 becomes (136 << 32) | 2. GetInputCrosspointID must build its key in the same
        // way.
        const uint64_t key = (static_cast<uint64_t>(reg) << 32) | index;
        mStaging->regToInp.emplace(key, static_cast<uint32_t>(bytes[index]));
        mStaging->inpToReg.emplace(static_cast<uint32_t>(bytes[index]), std::make_pair(reg, index));
    }
}

// Turns the staging maps into sorted vectors that the queries search by bisection, and then
// discards the maps. The steps depend on each other: records need the class members, the dense
// table needs the records, and the class bits need both, since they go through FindRecord.
void RegisterExpert::Freeze()
{
    Staging& st = *mStaging;

    // Classes, by name; members ascending and unique.
    mClasses.clear();
    mClassPairCount = 0;
    // The map hands the classes over in name order, which FindClassIndex relies on and which fixes
    // the class indexes used for the class bits.
    for (auto& entry : st.classes) {
        ClassEntry cls;
        cls.name = entry.first;
        cls.pairCount = entry.second.size();
        mClassPairCount += cls.pairCount;
        cls.members = entry.second;
        std::sort(cls.members.begin(), cls.members.end());
        cls.members.erase(std::unique(cls.members.begin(), cls.members.end()), cls.members.end());
        mClasses.push_back(std::move(cls));
    }

    // Every register that has a name, a decoder or a class.
    std::vector<uint32_t> numbers;
    numbers.reserve(st.names.size() + st.decoders.size());
    for (const auto& n : st.names)
        numbers.push_back(n.first);
    for (const auto& d : st.decoders)
        numbers.push_back(d.first);
    for (const ClassEntry& cls : mClasses)
        numbers.insert(numbers.end(), cls.members.begin(), cls.members.end());
    // One number may come from the names, the decoders and several classes. Sorting and removing
    // repeats leaves one record for each register, in the ascending order that FindRecord needs
    // for its binary search.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    mRecords.clear();
    mRecords.reserve(numbers.size());
    mNames.clear();
    mNames.reserve(st.names.size());
    for (uint32_t reg : numbers) {
        Record rec{reg, -1, kNoDecoder, 0};
        auto name = st.names.find(reg);
        if (name != st.names.end()) {
            rec.nameIndex = static_cast<int32_t>(mNames.size());
            mNames.push_back(name->second);
        }
        auto decoder = st.decoders.find(reg);
        if (decoder != st.decoders.end())
            rec.decoder = decoder->second;
        mRecords.push_back(rec);
    }
    mDecoderCount = st.decoders.size();

    // Registers below kDenseLimit get a direct lookup table of record indexes, with -1 for a
    // number that has no record, so FindRecord needs no search for them.
    mDense.assign(kDenseLimit, -1);
    for (size_t i = 0; i < mRecords.size(); ++i)
        if (mRecords[i].number < kDenseLimit)
            mDense[mRecords[i].number] = static_cast<int32_t>(i);

    // A 64-bit mask has room for the first 64 classes in name order. A class with index 64 or more
    // sets no bit, and IsInClass searches its member list instead.
    for (size_t c = 0; c < mClasses.size() && c < 64; ++c)
        for (uint32_t reg : mClasses[c].members) {
            const Record* rec = FindRecord(reg);
            if (rec)
                const_cast<Record*>(rec)->classBits |= (uint64_t(1) << c);
        }

    // Lower-case name index; equal names keep their definition order.
    mLowerNames = std::move(st.lowerNames);
    // Stability matters to the exact-name search, which takes the first of several equal names and
    // so returns the register defined earliest.
    std::stable_sort(mLowerNames.begin(), mLowerNames.end(),
                     [](const std::pair<std::string, uint32_t>& a, const std::pair<std::string, uint32_t>& b) {
                         return a.first < b.first;
                     });

    mInpXptToReg.assign(st.inpToReg.begin(), st.inpToReg.end());
    mRegToInpXpt.assign(st.regToInp.begin(), st.regToInp.end());

    delete mStaging;
    // From here on the Define methods return at once, which keeps the tables fixed while the
    // facade reads them.
    mStaging = nullptr;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

const RegisterExpert::Record* RegisterExpert::FindRecord(uint32_t reg) const
{
    if (reg < kDenseLimit && !mDense.empty()) {
        const int32_t index = mDense[reg];
        return index < 0 ? nullptr : &mRecords[static_cast<size_t>(index)];
    }
    auto it = std::lower_bound(mRecords.begin(), mRecords.end(), reg,
                               [](const Record& r, uint32_t n) { return r.number < n; });
    return (it != mRecords.end() && it->number == reg) ? &*it : nullptr;
}

int RegisterExpert::FindClassIndex(const std::string& className) const
{
    auto it = std::lower_bound(mClasses.begin(), mClasses.end(), className,
                               [](const ClassEntry& c, const std::string& n) { return c.name < n; });
    if (it == mClasses.end() || it->name != className)
        return -1;
    return static_cast<int>(it - mClasses.begin());
}

const RegisterExpert::ClassEntry* RegisterExpert::FindClass(const std::string& className) const
{
    const int index = FindClassIndex(className);
    return index < 0 ? nullptr : &mClasses[static_cast<size_t>(index)];
}

// Accepts the -1 that FindClassIndex gives for an unknown class and answers false. Any other index
// must be below the number of classes, since the member list is reached without a bounds check.
bool RegisterExpert::IsInClass(uint32_t reg, int classIndex) const
{
    if (classIndex < 0)
        return false;
    if (classIndex < 64) {
        const Record* rec = FindRecord(reg);
        return rec && (rec->classBits & (uint64_t(1) << classIndex)) != 0;
    }
    const std::vector<uint32_t>& members = mClasses[static_cast<size_t>(classIndex)].members;
    return std::binary_search(members.begin(), members.end(), reg);
}

// Passes register number and value to the decoder chosen at the time of the call, so an installed
// replacement takes effect on a database that already exists. A register without a record or
// decoder gives an empty string.
std::string RegisterExpert::RegValueToString(uint32_t reg, uint32_t value, KDR7DeviceID deviceID) const
{
    const Record* rec = FindRecord(reg);
    if (!rec || rec->decoder == kNoDecoder)
        return std::string();
    return DecoderFor(static_cast<KDR7RegDecoder>(rec->decoder))(reg, value, deviceID);
}

std::set<uint32_t> RegisterExpert::GetRegistersForClass(const std::string& className) const
{
    const ClassEntry* cls = FindClass(className);
    if (!cls)
        return std::set<uint32_t>();
    return std::set<uint32_t>(cls->members.begin(), cls->members.end());
}

// Adds to out the members of the class that also belong to at least one of the first channelCount
// channels. The count is capped at eight, the number of channel classes; what out already holds
// stays.
void RegisterExpert::AddClassMembersInChannels(std::set<uint32_t>& out, const std::string& className,
                                               unsigned channelCount) const
{
    const ClassEntry* cls = FindClass(className);
    if (!cls || channelCount == 0)
        return;
    int channelIndexes[8];
    const unsigned count = std::min(channelCount, 8u);
    for (unsigned ch = 0; ch < count; ++ch)
        channelIndexes[ch] = FindClassIndex(gChlClasses[ch]);
    for (uint32_t reg : cls->members)
        for (unsigned ch = 0; ch < count; ++ch)
            if (IsInClass(reg, channelIndexes[ch])) {
                out.insert(reg);
                break;
            }
}

// Starts from the plain range 0 to the device's highest register and then adds groups by feature.
// The parts may overlap, as the set drops repeats. The virtual and crosspoint ROM classes are
// added on request by flag.
std::set<uint32_t> RegisterExpert::GetRegistersForDevice(KDR7DeviceID deviceID, int flags) const
{
    std::set<uint32_t> result;
    const uint32_t maxReg = KDR7DeviceGetMaxRegisterNumber(deviceID);
    // The 64-bit counter lets the loop end even if the highest number is 0xFFFFFFFF, where a
    // 32-bit one would wrap to 0. The end hint makes each insertion cheap because the numbers
    // ascend.
    for (uint64_t reg = 0; reg <= maxReg; ++reg)
        result.insert(result.end(), static_cast<uint32_t>(reg));

    if (KDR7DeviceCanDoCustomAnc(deviceID)) {
        unsigned n = std::max<unsigned>(KDR7DeviceGetNumVideoInputs(deviceID), KDR7DeviceGetNumVideoOutputs(deviceID));
        AddClassMembersInChannels(result, "kRegClass_Anc", std::min(n, 8u));
    }
    if (KDR7DeviceCanDoSDIErrorChecks(deviceID)) {
        const std::set<uint32_t> regs = GetRegistersForClass("kRegClass_SDIError");
        result.insert(regs.begin(), regs.end());
    }
    if (KDR7DeviceCanDoAudioMixer(deviceID)) {
        for (uint32_t reg = 0x900; reg <= 0x907; ++reg)
            result.insert(reg);
        for (uint32_t reg = 0x90E; reg <= 0x91F; ++reg)
            result.insert(reg);
    }
    if (KDR7DeviceCanDoEnhancedCSC(deviceID))
        AddClassMembersInChannels(result, "kRegClass_CSC", std::min<unsigned>(KDR7DeviceGetNumCSCs(deviceID), 8u));
    if (KDR7DeviceGetNumLUTs(deviceID) != 0) {
        const std::set<uint32_t> regs = GetRegistersForClass("kRegClass_LUT");
        result.insert(regs.begin(), regs.end());
    }
    // Both ends are included. The last number must stay below 0xFFFFFFFF, or the counter would
    // wrap and the loop would not end.
    auto addRange = [&result](uint32_t first, uint32_t last) {
        for (uint32_t reg = first; reg <= last; ++reg)
            result.insert(reg);
    };
    // The input count is tested first, so a device with two HDMI inputs gets these four ranges
    // even if its HDMI version is 4 or higher, and not the ranges of the branch below.
    if (KDR7DeviceGetNumHDMIVideoInputs(deviceID) >= 2) {
        addRange(0x1D00, 0x1D1F);
        addRange(0x2500, 0x251F);
        addRange(0x2C00, 0x2C1F);
        addRange(0x3000, 0x301F);
    } else if (KDR7DeviceGetHDMIVersion(deviceID) >= 4) {
        addRange(0x1D00, 0x1D1F);
        addRange(0x1D40, 0x1D5F);
        addRange(0x3C00, 0x3C0A);
    }
    if (flags & KDR7_REGSET_VIRTUAL) {
        const std::set<uint32_t> regs = GetRegistersForClass("kRegClass_Virtual");
        result.insert(regs.begin(), regs.end());
    }
    if (flags & KDR7_REGSET_XPTROM) {
        const std::set<uint32_t> regs = GetRegistersForClass("kRegClass_XptROM");
        result.insert(regs.begin(), regs.end());
    }
    return result;
}

// ---------------------------------------------------------------------------
// Facade
// ---------------------------------------------------------------------------

// One facade call: holds the global guard for its whole run and a reference
// to the database (built first when asked to and absent). A failure while
// building propagates and leaves no database behind.
class RegisterExpert::Session {
public:
    // The guard is taken first (member order); the reference is a copy of the
    // shared pointer, which costs an atomic increment and no allocation.
    explicit Session(bool create) : mHold(&Globals().guard), mExpert(Instance(create)) {}
    RegisterExpert* get() const { return mExpert.Get(); }

private:
    static const ZUKRefPtr<RegisterExpert>& Instance(bool create)
    {
        RegExpertGlobals& g = Globals();
        // If the constructor throws, the assignment is not reached and the shared pointer stays
        // null, so the next call that asks for a database tries again.
        if (g.expert.IsNull() && create)
            g.expert = new RegisterExpert();
        return g.expert;
    }

    // Declared before mExpert, so it is also destroyed after it: the reference is dropped while
    // the guard is still held.
    ZUKAutoLock mHold;
    ZUKRefPtr<RegisterExpert> mExpert;
};

bool CKDR7RegisterExpert::Allocate()
{
    RegisterExpert::Session call(true);
    return call.get() != nullptr;
}

bool CKDR7RegisterExpert::IsAllocated()
{
    RegisterExpert::Session call(false);
    return call.get() != nullptr;
}

bool CKDR7RegisterExpert::Deallocate()
{
    // Takes the guard directly instead of through a Session, whose own copy of the pointer would
    // keep the database alive past the Reset. Sets handed out by reference live in the globals and
    // are not affected.
    ZUKAutoLock hold(&Globals().guard);
    RegExpertGlobals& g = Globals();
    if (g.expert.IsNull())
        return false;
    g.expert.Reset();  // the last reference: the database goes now
    return true;
}

uint32_t CKDR7RegisterExpert::GetLivingInstanceCount()
{
    return ZUKAtomic::Load(&gLivingInstances);
}

uint32_t CKDR7RegisterExpert::GetInstanceTally()
{
    return ZUKAtomic::Load(&gInstanceTally);
}

std::string CKDR7RegisterExpert::GetDisplayName(uint32_t registerNumber)
{
    RegisterExpert::Session call(true);
    if (RegisterExpert* db = call.get()) {
        const RegisterExpert::Record* rec = db->FindRecord(registerNumber);
        if (rec && rec->nameIndex >= 0)
            return db->mNames[static_cast<size_t>(rec->nameIndex)];
    }
    char text[32];
    // A register without a name gets one made from its number, with 512 still in decimal: 512
    // gives Reg 512, 513 gives Reg 0x0201 and 65536 gives Reg 0x00010000.
    if (registerNumber <= 512)
        std::snprintf(text, sizeof text, "Reg %" PRIu32, registerNumber);
    else if (registerNumber <= 0xFFFF)
        std::snprintf(text, sizeof text, "Reg 0x%04" PRIX32, registerNumber);
    else
        std::snprintf(text, sizeof text, "Reg 0x%08" PRIX32, registerNumber);
    return text;
}

std::string CKDR7RegisterExpert::GetDisplayValue(uint32_t registerNumber, uint32_t registerValue,
                                                 KDR7DeviceID deviceID)
{
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    return db ? db->RegValueToString(registerNumber, registerValue, deviceID) : std::string();
}

bool CKDR7RegisterExpert::GetRegisterDecoder(uint32_t registerNumber, KDR7RegDecoder& kind)
{
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    if (!db)
        return false;
    const RegisterExpert::Record* rec = db->FindRecord(registerNumber);
    if (!rec || rec->decoder == RegisterExpert::kNoDecoder)
        return false;
    kind = static_cast<KDR7RegDecoder>(rec->decoder);
    return true;
}

// Matches without regard to case, against the one accepted name of each register. The index is
// sorted, so exact and prefix searches use bisection while the other two styles scan it from end
// to end.
std::set<uint32_t> CKDR7RegisterExpert::GetRegistersWithName(const std::string& name, int searchStyle)
{
    std::set<uint32_t> result;
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    if (!db || searchStyle < KDR7_REGNAME_CONTAINS || searchStyle > KDR7_REGNAME_EXACT)
        return result;
    const std::string text = LowerCopy(name);
    const auto& index = db->mLowerNames;
    if (searchStyle == KDR7_REGNAME_EXACT) {
        auto it = std::lower_bound(index.begin(), index.end(), text,
                                   [](const std::pair<std::string, uint32_t>& e, const std::string& t) {
                                       return e.first < t;
                                   });
        // Returns at most one register, even when several share the name.
        if (it != index.end() && it->first == text)
            result.insert(it->second);
        return result;
    }
    // Matches are gathered first and put in the set in ascending order, each
    // insertion then taking no search.
    std::vector<uint32_t> hits;
    if (searchStyle == KDR7_REGNAME_STARTSWITH) {
        // The names starting with the text are one run of the sorted index.
        auto it = std::lower_bound(index.begin(), index.end(), text,
                                   [](const std::pair<std::string, uint32_t>& e, const std::string& t) {
                                       return e.first < t;
                                   });
        // The run ends at the first name without the prefix. An empty text matches each name, so
        // the result is then every named register.
        for (; it != index.end() && it->first.compare(0, text.size(), text) == 0; ++it)
            hits.push_back(it->second);
    } else {
        for (const auto& entry : index) {
            const std::string& lower = entry.first;
            // The length test comes first because the subtraction below is unsigned and would wrap
            // for a name shorter than the text. For the ends-with style, ab_ab is no hit for ab,
            // since ab is already found at position 0.
            if (lower.size() < text.size())
                continue;
            // Ending with the text, and found there first.
            if (searchStyle == KDR7_REGNAME_ENDSWITH &&
                (lower.compare(lower.size() - text.size(), text.size(), text) != 0 ||
                 lower.find(text) != lower.size() - text.size()))
                continue;
            if (searchStyle == KDR7_REGNAME_CONTAINS && lower.find(text) == std::string::npos)
                continue;
            hits.push_back(entry.second);
        }
    }
    std::sort(hits.begin(), hits.end());
    for (uint32_t reg : hits)
        result.insert(result.end(), reg);
    return result;
}

bool CKDR7RegisterExpert::IsRegisterInClass(uint32_t registerNumber, const std::string& className)
{
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    return db && db->IsInClass(registerNumber, db->FindClassIndex(className));
}

std::set<std::string> CKDR7RegisterExpert::GetAllRegisterClasses()
{
    std::set<std::string> result;
    RegisterExpert::Session call(true);
    if (RegisterExpert* db = call.get())
        for (const auto& cls : db->mClasses)
            result.insert(result.end(), cls.name);
    return result;
}

std::set<std::string> CKDR7RegisterExpert::GetRegisterClasses(uint32_t registerNumber, bool removePrefix)
{
    std::set<std::string> result;
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    if (!db)
        return result;
    for (size_t c = 0; c < db->mClasses.size(); ++c) {
        if (!db->IsInClass(registerNumber, static_cast<int>(c)))
            continue;
        const std::string& name = db->mClasses[c].name;
        // The prefix kRegClass_ is 10 characters long, so kRegClass_Audio becomes Audio. A name of
        // 10 characters or fewer gives an empty string.
        result.insert(removePrefix ? (name.size() > 10 ? name.substr(10) : std::string()) : name);
    }
    return result;
}

std::set<uint32_t> CKDR7RegisterExpert::GetRegistersForClass(const std::string& className)
{
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    return db ? db->GetRegistersForClass(className) : std::set<uint32_t>();
}

std::set<uint32_t> CKDR7RegisterExpert::GetRegistersForChannel(KDR7Channel channel)
{
    const uint32_t index = static_cast<uint32_t>(channel);
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    // Channel values are zero-based indexes into gChlClasses; the unsigned cast turns a negative
    // value into a large one, so this single test rejects both ends.
    if (!db || index > 7)
        return std::set<uint32_t>();
    return db->GetRegistersForClass(gChlClasses[index]);
}

std::set<uint32_t> CKDR7RegisterExpert::GetRegistersForDevice(KDR7DeviceID deviceID, int flags)
{
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    return db ? db->GetRegistersForDevice(deviceID, flags) : std::set<uint32_t>();
}

// The returned reference stays valid after the call and after Deallocate, because the stored set
// is not changed again. The first request for a class copies its members; later ones find that
// copy.
const std::set<uint32_t>& CKDR7RegisterExpert::GetRegisterSetForClass(const std::string& className)
{
    static const std::set<uint32_t> empty;
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    if (!db || !db->FindClass(className))
        return empty;  // unknown names are not kept
    auto& sets = Globals().classSets;
    auto it = sets.find(className);
    if (it == sets.end())
        it = sets.emplace(className, db->GetRegistersForClass(className)).first;
    return it->second;
}

const std::set<uint32_t>& CKDR7RegisterExpert::GetRegisterSetForDevice(KDR7DeviceID deviceID, int flags)
{
    static const std::set<uint32_t> empty;
    // Unknown flag bits are removed before the key is formed, so they cannot create extra copies
    // of the same set.
    flags &= KDR7_REGSET_VIRTUAL | KDR7_REGSET_XPTROM;
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    if (!db)
        return empty;
    auto& sets = Globals().deviceSets;
    const std::pair<uint32_t, int> key(static_cast<uint32_t>(deviceID), flags);
    auto it = sets.find(key);
    if (it == sets.end())
        it = sets.emplace(key, db->GetRegistersForDevice(deviceID, flags)).first;
    return it->second;
}

KDR7InputCrosspointID CKDR7RegisterExpert::GetInputCrosspointID(uint32_t registerNumber, uint32_t byteIndex)
{
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    // A register has four bytes, so an index above 3 is refused before the key is built. Invalid
    // is also the answer for a byte with no known input.
    if (!db || byteIndex > 3)
        return KDR7_INPUT_CROSSPOINT_INVALID;
    const uint64_t key = (static_cast<uint64_t>(registerNumber) << 32) | byteIndex;
    const auto& map = db->mRegToInpXpt;
    auto it = std::lower_bound(map.begin(), map.end(), key,
                               [](const std::pair<uint64_t, uint32_t>& e, uint64_t k) { return e.first < k; });
    if (it == map.end() || it->first != key)
        return KDR7_INPUT_CROSSPOINT_INVALID;
    return static_cast<KDR7InputCrosspointID>(it->second);
}

bool CKDR7RegisterExpert::GetCrosspointSelectGroupRegisterInfo(KDR7InputCrosspointID inputXpt,
                                                               uint32_t& registerNumber, uint32_t& byteIndex)
{
    RegisterExpert::Session call(true);
    RegisterExpert* db = call.get();
    if (!db)
        return false;
    // Both outputs are set to 0xFFFFFFFF before the search, so a miss overwrites the caller's
    // earlier values.
    registerNumber = 0xFFFFFFFF;
    byteIndex = 0xFFFFFFFF;
    const uint32_t key = static_cast<uint32_t>(inputXpt);
    const auto& map = db->mInpXptToReg;
    auto it = std::lower_bound(
        map.begin(), map.end(), key,
        [](const std::pair<uint32_t, std::pair<uint32_t, uint32_t>>& e, uint32_t k) { return e.first < k; });
    if (it == map.end() || it->first != key)
        return false;
    // When several registers list the same input, this is the first one defined, as DefineXptReg
    // keeps the earliest.
    registerNumber = it->second.first;
    byteIndex = it->second.second;
    return true;
}
