// The routing table value class, its register and text forms, the front of
// the knowledge base, and the channel-to-crosspoint helpers.
#include "kdr7signalrouter.h"
#include "kdr7utils.h"

#include <cstdio>
#include <new>
#include <sstream>

#include "kdr7devicefeatures.h"
#include "kdr7enumstrings.h"
#include "kdr7registerexpert.h"
#include "system/zukdebug.h"
#include "system/zukstring.h"

// Holds routes as pairs looked up by input crosspoint, where the output crosspoint is the source
// feeding that input. GetRegisterWrites turns the pairs into masked writes. In the other
// direction, GetAllRoutingRegInfos lists registers to read, and ResetFromRegisters or
// GetConnectionsFromRegs decodes them once the caller has filled in the values.
// MakeRouteROMRegisters and GetPossibleConnections pair up the same way for the route ROM. Name
// and widget-property lookups fetch one shared RoutingExpert per call and return a fallback when
// there is none. The channel helpers at the end need no expert and index constant tables.
const uint32_t sSignalRouterRegMasks[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
// A select register packs four 8-bit selects, and the byte index from the register expert picks
// the same slot in both arrays. Index 2 gives mask 0x00FF0000 with shift 16. The two arrays must
// stay in step, and callers reject an index above 3 before using them.
const uint32_t sSignalRouterRegShifts[4] = {0, 8, 16, 24};

namespace {

// Serialises the statics below that create, query and release the shared
// knowledge base (distinct from the knowledge base's own creation lock).
ZUKLock gRoutingExpertLock;

constexpr int kGroup = ZUK_DebugUnit_RoutingGeneric;

// Formats through unsigned long long with a fixed 16 digits, so the text has the same width
// whatever the pointer size. The 24-byte buffer leaves room for those digits and the terminator.
std::string AddressText(const void* object)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object)));
    return std::string("0x") + buf;
}

// The leading :: selects the global converters. The static members with the same name as this
// one's target would take gRoutingExpertLock and ask the expert instead.
std::string EnumName(KDR7InputCrosspointID id) { return ::KDR7InputCrosspointIDToString(id, false); }
std::string EnumName(KDR7OutputCrosspointID id) { return ::KDR7OutputCrosspointIDToString(id, false); }

// Severity follows the outcome of the parse: 3 goes with a false return, 4 marks input that is odd
// but accepted, and 6 and 7 are progress messages.
void ReportParse(int severity, const std::string& text)
{
    ZUK_REPORT(kGroup, severity, std::string("CreateFromString: ") + text);
}

}  // namespace

// Copies the four fields one by one because the two structures name them differently. The value is
// taken as it stands, with no masking or shifting.
KDR7RoutingEntry& KDR7RoutingEntry::operator=(const KDR7RegInfo& info)
{
    registerNum = info.registerNumber;
    mask = info.registerMask;
    shift = info.registerShift;
    value = info.registerValue;
    return *this;
}

// ---------------------------------------------------------------------------
// Table

CKDR7SignalRouter::~CKDR7SignalRouter() { mConnections.clear(); }

// The object's address leads the line so that messages from several tables can be told apart in
// one log.
std::string CKDR7SignalRouter::LogPrefix(const char* operation) const
{
    return AddressText(this) + "::" + operation + ": ";
}

bool CKDR7SignalRouter::AddConnection(KDR7InputCrosspointID input, KDR7OutputCrosspointID output)
{
    mConnections.insert(KDR7XptConnections::value_type(input, output));
    // The line lists the whole table; it is only worth composing for a listener.
    if (ZUKDebug::IsActive(kGroup)) {
        std::ostringstream oss;
        oss << LogPrefix("AddConnection") << KDR7InputCrosspointIDToString(input) << ", "
            << KDR7OutputCrosspointIDToString(output) << ": ";
        // Uses the compact form, which ends each pair with a line break, so one report spans
        // several lines when the table has several routes.
        Print(oss, false);
        ZUK_REPORT(kGroup, 7, oss.str());
    }
    return true;
}

// Removes the route only when both ends match. If the input is fed by some other output, the entry
// stays and the result is false, so a stale request cannot cut a newer route.
bool CKDR7SignalRouter::RemoveConnection(KDR7InputCrosspointID input, KDR7OutputCrosspointID output)
{
    auto it = mConnections.find(input);
    if (it == mConnections.end() || it->second != output)
        return false;
    mConnections.erase(it);
    return true;
}

bool CKDR7SignalRouter::HasConnection(KDR7InputCrosspointID input, KDR7OutputCrosspointID output) const
{
    auto it = mConnections.find(input);
    return it != mConnections.end() && it->second == output;
}

bool CKDR7SignalRouter::HasInput(KDR7InputCrosspointID input) const
{
    return mConnections.find(input) != mConnections.end();
}

// KDR7_XptBlack comes back both for an input with no entry and for one explicitly routed to black.
// Use HasInput to tell these apart, as Compare does.
KDR7OutputCrosspointID CKDR7SignalRouter::GetConnectedOutput(KDR7InputCrosspointID input) const
{
    auto it = mConnections.find(input);
    return it == mConnections.end() ? KDR7_XptBlack : it->second;
}

void CKDR7SignalRouter::Reset() { mConnections.clear(); }

bool CKDR7SignalRouter::ResetFrom(const KDR7XptConnections& connections)
{
    // Passing the table's own map is a no-op rather than a self-assignment.
    if (&connections != &mConnections)
        mConnections = connections;
    return true;
}

uint32_t CKDR7SignalRouter::GetNumberOfConnections() const { return uint32_t(mConnections.size()); }

bool CKDR7SignalRouter::IsEmpty() const { return mConnections.empty(); }

// Returns a copy, so the caller can walk or keep it while the table changes.
KDR7XptConnections CKDR7SignalRouter::GetConnections() const { return mConnections; }

// Sorts the differences by input into three groups and returns true when there are none. Given A-X
// and B-Y here against A-Z and C-Y there, onlyHere gets B-Y, onlyThere gets C-Y, and
// routedDifferently gets A-Z. The re-routed pair carries the other table's output, not this one's.
bool CKDR7SignalRouter::Compare(const CKDR7SignalRouter& other, KDR7XptConnections& onlyHere,
                                KDR7XptConnections& routedDifferently, KDR7XptConnections& onlyThere) const
{
    onlyHere.clear();
    routedDifferently.clear();
    onlyThere.clear();
    const KDR7XptConnections mine = mConnections;  // the results may alias nothing of ours
    for (const auto& pair : mine) {
        if (other.HasConnection(pair.first, pair.second))
            continue;
        // HasInput must decide here, since GetConnectedOutput alone would make a missing input
        // look like one routed to black.
        if (other.HasInput(pair.first))
            routedDifferently.insert(KDR7XptConnections::value_type(pair.first, other.GetConnectedOutput(pair.first)));
        else
            onlyHere.insert(pair);
    }
    for (const auto& pair : other.GetConnections()) {
        auto it = mine.find(pair.first);
        if (it == mine.end())
            onlyThere.insert(pair);
        else if (it->second != pair.second)
            routedDifferently.insert(pair);
    }
    return onlyHere.empty() && routedDifferently.empty() && onlyThere.empty();
}

bool CKDR7SignalRouter::operator==(const CKDR7SignalRouter& other) const
{
    KDR7XptConnections scratch;
    // One map can serve as all three results because Compare does its clearing before the first
    // insert and then tests just for emptiness. Any difference leaves the shared map non-empty.
    return Compare(other, scratch, scratch, scratch);
}

bool CKDR7SignalRouter::operator!=(const CKDR7SignalRouter& other) const { return !(other == *this); }

// Unlike Compare, this has no separate group for re-routed inputs: they appear in both results,
// with the old output in goneFromFirst and the new one in newInSecond. Going from A-X to A-Z
// yields A-X gone and A-Z new. The results are cleared first, so they must be different objects
// from the two maps being compared, and from each other.
bool CKDR7SignalRouter::CompareConnections(const KDR7XptConnections& first, const KDR7XptConnections& second,
                                           KDR7XptConnections& newInSecond, KDR7XptConnections& goneFromFirst)
{
    newInSecond.clear();
    goneFromFirst.clear();
    for (const auto& pair : first) {
        auto it = second.find(pair.first);
        if (it == second.end()) {
            goneFromFirst.insert(pair);
        } else if (it->second != pair.second) {
            goneFromFirst.insert(pair);
            newInSecond.insert(*it);
        }
    }
    // The first loop covered the inputs present in both maps, so this pass adds just those that
    // the first map lacks.
    for (const auto& pair : second)
        if (first.find(pair.first) == first.end())
            newInSecond.insert(pair);
    return newInSecond.empty() && goneFromFirst.empty();
}

// ---------------------------------------------------------------------------
// Register forms

bool CKDR7SignalRouter::GetRegisterWrites(std::vector<KDR7RegInfo>& writes) const
{
    writes.clear();
    // Building the list can run out of memory. Catching that here turns it into the same result as
    // a failed lookup: false and an empty list.
    try {
        for (const auto& pair : mConnections) {
            // The starting values are chosen to fail the test below, so a lookup that reports
            // success without filling them in is still rejected.
            uint32_t reg = 0, index = 999;
            if (!CKDR7RegisterExpert::GetCrosspointSelectGroupRegisterInfo(pair.first, reg, index) || reg == 0 ||
                index > 3) {
                // Drops the records gathered so far, so a caller cannot apply half a routing by
                // mistake.
                writes.clear();
                return false;
            }
            // The value is the plain output number, and the mask and shift place it in its byte.
            // Output 0x85 at index 2 becomes value 0x85, mask 0x00FF0000, shift 16. Inputs sharing
            // a register get separate records, so the writer must honour the mask or the
            // neighbouring selects would be overwritten.
            writes.push_back(KDR7RegInfo(reg, pair.second, sSignalRouterRegMasks[index], sSignalRouterRegShifts[index]));
        }
    } catch (const std::bad_alloc&) {
        writes.clear();
        return false;
    }
    if (ZUKDebug::IsActive(kGroup)) {
        std::ostringstream oss;
        oss << LogPrefix("GetRegisterWrites") << writes;
        ZUK_REPORT(kGroup, 7, oss.str());
    }
    return true;
}

namespace {
// Decodes the byte of each input from the first record of its register.
// strict: the record must be a whole-register read.
bool DecodeRegs(const KDR7InputXptIDSet& inputs, const std::vector<KDR7RegInfo>& values, KDR7XptConnections& out,
                bool strict)
{
    // An input with no select register, or with no record in values, is skipped without an error.
    // It simply ends up without a connection.
    for (KDR7InputCrosspointID input : inputs) {
        uint32_t reg = 0, index = 0;
        if (!CKDR7RegisterExpert::GetCrosspointSelectGroupRegisterInfo(input, reg, index) || index > 3)
            continue;
        auto it = FindFirstMatchingRegisterNumber(reg, values);
        if (it == values.end())
            continue;
        // The decoding below expects the value in register position. A record made by
        // GetRegisterWrites holds an unshifted value under a one-byte mask, so the strict form
        // refuses it. Pairs decoded before the refusal stay in out.
        if (strict && (it->registerMask != 0xFFFFFFFF || it->registerShift != 0))
            return false;
        // With index 2 and a register value of 0x12853408, the mask leaves 0x00850000 and the
        // shift gives output 0x85.
        const uint32_t output = (it->registerValue & sSignalRouterRegMasks[index]) >> sSignalRouterRegShifts[index];
        // A zero select is treated as no connection, so the input gets no entry instead of one
        // that points at output 0.
        if (output != 0)
            out.insert(KDR7XptConnections::value_type(input, static_cast<KDR7OutputCrosspointID>(output)));
    }
    return true;
}
}  // namespace

// Replaces the table with what the registers say. Masks and shifts of the records are not checked
// here, and without that check DecodeRegs has no failing path, which is why its result is ignored.
bool CKDR7SignalRouter::ResetFromRegisters(const KDR7InputXptIDSet& inputs, const std::vector<KDR7RegInfo>& values)
{
    Reset();
    DecodeRegs(inputs, values, mConnections, false);
    return true;
}

// The strict counterpart of ResetFromRegisters: it returns false on the first matching record that
// is not a whole-register read. The map may then hold the inputs decoded before that one, so use
// it only after a true result.
bool CKDR7SignalRouter::GetConnectionsFromRegs(const KDR7InputXptIDSet& inputs,
                                               const std::vector<KDR7RegInfo>& values,
                                               KDR7XptConnections& connections)
{
    connections.clear();
    return DecodeRegs(inputs, values, connections, true);
}

// Builds the read list for the decoders above. The records carry a full mask and zero shift, as
// GetConnectionsFromRegs demands.
bool CKDR7SignalRouter::GetAllRoutingRegInfos(const KDR7InputXptIDSet& inputs, std::vector<KDR7RegInfo>& reads)
{
    reads.clear();
    // Up to four inputs share one register. The set reduces them to a single read and leaves the
    // list in ascending register order.
    std::set<uint32_t> registers;
    for (KDR7InputCrosspointID input : inputs) {
        uint32_t reg = 0, index = 0;
        if (CKDR7RegisterExpert::GetCrosspointSelectGroupRegisterInfo(input, reg, index))
            registers.insert(reg);
    }
    for (uint32_t reg : registers)
        reads.push_back(KDR7RegInfo(reg, 0, 0xFFFFFFFF, 0));
    return true;
}

bool CKDR7SignalRouter::MakeRouteROMRegisters(std::vector<KDR7RegInfo>& reads)
{
    reads.clear();
    // The last register is part of the range, hence the + 1 here and the <= in the loop.
    reads.reserve(kKDR7RouteROMLastRegister - kKDR7RouteROMFirstRegister + 1);
    for (uint32_t reg = kKDR7RouteROMFirstRegister; reg <= kKDR7RouteROMLastRegister; ++reg)
        reads.push_back(KDR7RegInfo(reg, 0, 0xFFFFFFFF, 0));
    return true;
}

// Decodes one ROM word: which input it describes, and which outputs may feed that input. Four
// consecutive registers, 128 bits in all, belong to one input. With append set, outputs keeps its
// contents, so a caller can gather the four words of an input into one set.
bool CKDR7SignalRouter::GetRouteROMInfoFromReg(uint32_t registerNum, uint32_t value, KDR7InputCrosspointID& input,
                                               KDR7OutputXptIDSet& outputs, bool append)
{
    if (!append)
        outputs.clear();
    if (registerNum < kKDR7RouteROMFirstRegister || registerNum > kKDR7RouteROMLastRegister) {
        input = KDR7_INPUT_CROSSPOINT_INVALID;
        return false;
    }
    // Inputs are numbered from 1, four registers apiece. Offsets 0 to 3 give input 1, and offset 5
    // gives (5 >> 2) + 1 = 2.
    input = static_cast<KDR7InputCrosspointID>(((registerNum - kKDR7RouteROMFirstRegister) >> 2) + 1);
    // An empty word is still a valid answer: input is set, nothing is added to outputs, and no
    // expert is needed.
    if (value == 0)
        return true;
    ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true);
    if (!expert)
        return true;
    for (uint32_t b = 0; b < 32; ++b) {
        if (!(value & (1u << b)))
            continue;
        // The low two bits of the register number choose the word within the group of four. This
        // agrees with the offset-based input number above only while the first ROM register is a
        // multiple of four.
        const uint32_t c = 32 * (registerNum & 3) + b;
        // One ROM bit stands for two candidate ids, 128 apart, and the expert decides which of
        // them exist. Bit 5 of word 1 gives 32 + 5 = 0x25 and also 0xA5. As c is at most 127, the
        // larger id stays within the 8 bits of a select.
        if (expert->IsOutputXptValid(static_cast<KDR7OutputCrosspointID>(c)))
            outputs.insert(static_cast<KDR7OutputCrosspointID>(c));
        if (expert->IsOutputXptValid(static_cast<KDR7OutputCrosspointID>(c + 128)))
            outputs.insert(static_cast<KDR7OutputCrosspointID>(c + 128));
    }
    return true;
}

// Collects the input and output pairs allowed by a ROM readout. Records outside the ROM range are
// passed over, so a mixed register list is accepted. False means that no pair was found, whether
// the list was empty or its words yielded nothing.
bool CKDR7SignalRouter::GetPossibleConnections(const std::vector<KDR7RegInfo>& romValues,
                                               KDR7XptPossibleConnections& possible)
{
    possible.clear();
    if (romValues.empty())
        return false;
    for (const KDR7RegInfo& info : romValues) {
        if (info.registerNumber < kKDR7RouteROMFirstRegister || info.registerNumber > kKDR7RouteROMLastRegister)
            continue;
        KDR7InputCrosspointID input = KDR7_INPUT_CROSSPOINT_INVALID;
        KDR7OutputXptIDSet outputs;
        // The set is new for each record, so append has nothing to preserve. The four words of one
        // input come together in possible instead.
        if (GetRouteROMInfoFromReg(info.registerNumber, info.registerValue, input, outputs, true))
            for (KDR7OutputCrosspointID output : outputs)
                possible.insert(KDR7XptPossibleConnections::value_type(input, output));
    }
    return !possible.empty();
}

// ---------------------------------------------------------------------------
// Text forms

CKDR7SignalRouter::PrintCodeConfig::PrintCodeConfig()
    : mWithComments(true),
      mWithDeclarations(true),
      mForRouter(false),
      mCommentPrefix("// "),
      mCardVariable("device"),
      mRouterVariable("router"),
      mLineEnd("\n"),
      mCommentGap("\t")
{
}

std::ostream& CKDR7SignalRouter::Print(std::ostream& os, bool displayForm) const
{
    if (displayForm) {
        // CreateFromString chooses its syntax from the first line, and this heading has neither
        // marker it looks for. Only the compact form below begins with a line it can recognise.
        os << uint32_t(mConnections.size()) << " routing entries:" << std::endl;
        for (const auto& pair : mConnections)
            os << ::KDR7InputCrosspointIDToString(pair.first, true) << " <== "
               << ::KDR7OutputCrosspointIDToString(pair.second, true) << std::endl;
    } else {
        // Unqualified calls here reach the static members, so these names come from the expert,
        // which CreateFromString also asks when reading names back. The display form uses the
        // global converters.
        for (const auto& pair : mConnections)
            os << KDR7InputCrosspointIDToString(pair.first) << " <== " << KDR7OutputCrosspointIDToString(pair.second)
               << std::endl;
    }
    return os;
}

bool CKDR7SignalRouter::PrintCode(std::string& code, const PrintCodeConfig& config) const
{
    return ToCodeString(code, mConnections, config);
}

bool CKDR7SignalRouter::ToCodeString(std::string& code, const KDR7XptConnections& connections,
                                     const PrintCodeConfig& c)
{
    // mForRouter switches variable, function and class name together, since the router's method is
    // called AddConnection and the card's is Connect.
    const std::string& var = c.mForRouter ? c.mRouterVariable : c.mCardVariable;
    const char* function = c.mForRouter ? "AddConnection" : "Connect";
    const char* className = c.mForRouter ? "CKDR7SignalRouter" : "CKDR7Card";
    std::ostringstream oss;
    if (c.mWithComments)
        oss << c.mCommentPrefix << connections.size() << " routing "
            << (connections.size() == 1 ? "entry:" : "entries:") << c.mCommentSuffix << c.mLineEnd;
    if (c.mWithDeclarations)
        oss << c.mClassPrefix << className << c.mClassSuffix << '\t' << c.mVariablePrefix << var << c.mVariableSuffix
            << ";" << c.mLineEnd;
    for (const auto& pair : connections) {
        oss << c.mVariablePrefix << var << c.mVariableSuffix << "." << c.mFunctionPrefix << function
            << c.mFunctionSuffix << " (" << c.mXptPrefix << EnumName(pair.first) << c.mXptSuffix << ", "
            << c.mXptPrefix << EnumName(pair.second) << c.mXptSuffix << ");";
        if (c.mWithComments) {
            auto added = c.mAddedConnections.find(pair.first);
            auto previous = c.mPreviousOutputs.find(pair.first);
            // Needs the output to match as well as the input; an entry for the same input with
            // another output does not count as new. This test comes first, so a pair that also has
            // a different previous output is marked "New" and not "Changed from".
            if (added != c.mAddedConnections.end() && added->second == pair.second)
                oss << c.mCommentGap << c.mCommentPrefix << "New" << c.mCommentSuffix;
            else if (previous != c.mPreviousOutputs.end() && previous->second != pair.second)
                oss << c.mCommentGap << c.mCommentPrefix << "Changed from " << EnumName(previous->second)
                    << c.mCommentSuffix;
        }
        oss << c.mLineEnd;
    }
    if (c.mWithComments) {
        for (const auto& pair : c.mRemovedConnections) {
            // An input that is still connected has merely been re-routed, and its own line above
            // can say so. Listing it here too would suggest that it had been disconnected.
            if (connections.find(pair.first) != connections.end())
                continue;
            // Removed routes are written as commented-out calls, so the generated code does not
            // run them. The card form names just the input, which is why the old output goes into
            // the trailing remark.
            if (c.mForRouter)
                oss << c.mCommentPrefix << var << ".RemoveConnection (" << EnumName(pair.first) << ", "
                    << EnumName(pair.second) << ");" << c.mCommentSuffix << c.mCommentGap << c.mCommentPrefix
                    << "Deleted" << c.mCommentSuffix << c.mLineEnd;
            else
                oss << c.mCommentPrefix << var << ".Disconnect (" << EnumName(pair.first) << ");" << c.mCommentSuffix
                    << c.mCommentGap << c.mCommentPrefix << "From " << EnumName(pair.second) << c.mCommentSuffix
                    << c.mLineEnd;
        }
    }
    code = oss.str();
    return true;
}

namespace {
// Resolves an output name; false when the knowledge base does not know it
// (an unknown name is an error, never a silent disconnect).
bool ResolveOutput(const std::string& name, KDR7OutputCrosspointID& output)
{
    // The lookup can answer black for a name it does not recognise, so black by itself proves
    // nothing. HasOutputName then separates a real black from an unknown name. KDR7_XptRuntimeCalc
    // is what the lookup returns without an expert, and it counts as failure.
    output = CKDR7SignalRouter::StringToKDR7OutputCrosspointID(name);
    if (output == KDR7_XptRuntimeCalc)
        return false;
    if (output != KDR7_XptBlack)
        return true;
    ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true);
    return expert && expert->HasOutputName(name);
}

// When an input occurs twice in the text, the later line wins and the replacement is reported. A
// plain insert into the map would not overwrite the earlier output.
void StorePair(KDR7XptConnections& connections, KDR7InputCrosspointID input, KDR7OutputCrosspointID output)
{
    auto it = connections.find(input);
    if (it != connections.end()) {
        ReportParse(4, "Overwriting " + EnumName(input) + "-" + EnumName(it->second) + " with " + EnumName(input) +
                           "-" + EnumName(output));
        it->second = output;
    } else {
        connections.insert(KDR7XptConnections::value_type(input, output));
    }
}
}  // namespace

// Parses either "in <== out" lines or "x.Connect (in, out);" lines. Text with no lines gives true
// and an empty map. After a parse error the map still holds the pairs from the lines before it, so
// callers should look at the result first; the overload for a table does this for them.
bool CKDR7SignalRouter::CreateFromString(const std::string& text, KDR7XptConnections& connections)
{
    std::string copy(text);
    // Matching is done in lower case with blanks and tabs removed, so "Connect (" becomes
    // "connect(". Lowering comes before the entity replacement, which lets "&LT;" match too. Line
    // breaks inside the text survive for the split below.
    zuk::lower(copy);
    zuk::strip(copy, zuk::WHITESPACE);
    zuk::replace(copy, " ", "");
    zuk::replace(copy, "\t", "");
    zuk::replace(copy, "&lt;", "<");
    connections.clear();

    std::vector<std::string> lines;
    {
        std::string current;
        for (char ch : copy) {
            // Both characters end a line and empty lines are dropped, so a CR LF pair does not
            // produce an extra line.
            if (ch == '\n' || ch == '\r') {
                if (!current.empty())
                    lines.push_back(current);
                current.clear();
            } else {
                current += ch;
            }
        }
        if (!current.empty())
            lines.push_back(current);
    }
    if (lines.empty()) {
        ReportParse(4, "No lines resulted from input string '" + copy + "'");
        return true;
    }

    // The first line settles the syntax for the whole text. A line of the other kind further down
    // is an error, not a switch.
    const bool arrowForm = lines.front().find("<==") != std::string::npos;
    if (!arrowForm && lines.front().find("connect(") == std::string::npos) {
        ReportParse(3, "Parse error: neither '<==' nor 'connect(' found in line '" + lines.front() + "'");
        return false;
    }

    if (arrowForm) {
        ReportParse(7, std::to_string(lines.size()) + " lines");
        for (const std::string& line : lines) {
            ReportParse(7, "\t line '" + line + "'");
            const size_t arrow = line.find("<==");
            if (arrow == std::string::npos) {
                ReportParse(3, "Parse error: '<==' missing in line '" + line + "'");
                return false;
            }
            std::string inName = line.substr(0, arrow);
            // The 3 is the length of "<==". For "a<==b" the arrow is at 1, so the names are "a"
            // and "b".
            std::string outName = line.substr(arrow + 3);
            zuk::strip(inName, zuk::WHITESPACE);
            zuk::strip(outName, zuk::WHITESPACE);
            const KDR7InputCrosspointID input = StringToKDR7InputCrosspointID(inName);
            if (input == KDR7_INPUT_CROSSPOINT_INVALID) {
                ReportParse(3, "Parse error: invalid input crosspoint from '" + inName + "' from line '" + line + "'");
                return false;
            }
            KDR7OutputCrosspointID output = KDR7_XptBlack;
            if (!ResolveOutput(outName, output)) {
                ReportParse(3,
                            "Parse error: invalid output crosspoint from '" + outName + "' from line '" + line + "'");
                return false;
            }
            StorePair(connections, input, output);
        }
    } else {
        for (std::string line : lines) {
            zuk::strip(line, zuk::WHITESPACE);
            if (line.empty())
                continue;
            ReportParse(7, "\t line '" + line + "'");
            const size_t open = line.find('(');
            const size_t close = line.find(");");
            // Checking the order of the two positions keeps the length in the substr below from
            // wrapping around, which would happen if ");" came before "(".
            if (open == std::string::npos || close == std::string::npos || close < open) {
                ReportParse(3, "Parse error: '(' or ');' missing in line '" + line + "'");
                return false;
            }
            std::vector<std::string> pieces;
            // In "device.connect(a,b);" open is 14 and close is 18, so substr(15, 3) yields "a,b".
            // Whatever follows ");" on the line, such as a remark, is ignored.
            zuk::split(line.substr(open + 1, close - open - 1), ',', pieces);
            if (pieces.size() != 2) {
                ReportParse(3, "Parse error: " + std::to_string(pieces.size()) +
                                   " 'Connect' parameter(s) found, expected 2");
                return false;
            }
            const KDR7InputCrosspointID input = StringToKDR7InputCrosspointID(pieces[0]);
            if (input == KDR7_INPUT_CROSSPOINT_INVALID) {
                ReportParse(3,
                            "Parse error: invalid input crosspoint from '" + pieces[0] + "' from line '" + line + "'");
                return false;
            }
            KDR7OutputCrosspointID output = KDR7_XptBlack;
            if (!ResolveOutput(pieces[1], output)) {
                ReportParse(3,
                            "Parse error: invalid output crosspoint from '" + pieces[1] + "' from line '" + line + "'");
                return false;
            }
            StorePair(connections, input, output);
        }
    }
    ReportParse(6, std::to_string(connections.size()) + " connection(s) created from input string");
    return true;
}

// Parses into a local map and hands it over only on success. A failed parse therefore leaves the
// table empty, with neither its old routes nor a partial set.
bool CKDR7SignalRouter::CreateFromString(const std::string& text, CKDR7SignalRouter& table)
{
    table.Reset();
    KDR7XptConnections connections;
    const bool ok = CreateFromString(text, connections);
    if (ok)
        table.ResetFrom(connections);
    return ok;
}

// Returns an empty string when there is no expert. The reference held in expert keeps the object
// alive until the query is done, and the lock is released after that.
std::string CKDR7SignalRouter::KDR7InputCrosspointIDToString(KDR7InputCrosspointID input)
{
    ZUKAutoLock guard(&gRoutingExpertLock);
    ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true);
    return expert ? expert->InputXptToString(input) : std::string();
}

std::string CKDR7SignalRouter::KDR7OutputCrosspointIDToString(KDR7OutputCrosspointID output)
{
    ZUKAutoLock guard(&gRoutingExpertLock);
    ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true);
    return expert ? expert->OutputXptToString(output) : std::string();
}

// Without an expert the answer is the invalid input id, which CreateFromString reports as a parse
// error.
KDR7InputCrosspointID CKDR7SignalRouter::StringToKDR7InputCrosspointID(const std::string& name)
{
    ZUKAutoLock guard(&gRoutingExpertLock);
    ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true);
    return expert ? expert->StringToInputXpt(name) : KDR7_INPUT_CROSSPOINT_INVALID;
}

KDR7OutputCrosspointID CKDR7SignalRouter::StringToKDR7OutputCrosspointID(const std::string& name)
{
    ZUKAutoLock guard(&gRoutingExpertLock);
    ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true);
    // The fallback differs from black on purpose of use: ResolveOutput reads KDR7_XptRuntimeCalc
    // as a failure, while black could be a legitimate name.
    return expert ? expert->StringToOutputXpt(name) : KDR7_XptRuntimeCalc;
}

std::ostream& operator<<(std::ostream& os, const CKDR7SignalRouter& table) { return table.Print(os, false); }

// The separator starts out empty and is set after the first item, so there is no leading or
// trailing comma and an empty set prints nothing.
std::ostream& operator<<(std::ostream& os, const KDR7OutputXptIDSet& outputs)
{
    const char* separator = "";
    for (KDR7OutputCrosspointID id : outputs) {
        os << separator << EnumName(id);
        separator = ", ";
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7InputXptIDSet& inputs)
{
    const char* separator = "";
    for (KDR7InputCrosspointID id : inputs) {
        os << separator << EnumName(id);
        separator = ", ";
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7WidgetIDSet& widgets)
{
    const char* separator = "";
    for (KDR7WidgetID id : widgets) {
        os << separator << ::KDR7WidgetIDToString(id, true);
        separator = ",";
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7XptConnections& connections)
{
    const char* separator = "";
    for (const auto& pair : connections) {
        // Pairs are written input first, as "in-out, in-out". This is a log form; CreateFromString
        // does not read it.
        os << separator << EnumName(pair.first) << "-" << EnumName(pair.second);
        separator = ", ";
    }
    return os;
}

// ---------------------------------------------------------------------------
// Knowledge base front

bool CKDR7SignalRouter::Initialize()
{
    ZUKAutoLock guard(&gRoutingExpertLock);
    return bool(RoutingExpert::GetInstance(true));
}

bool CKDR7SignalRouter::IsInitialized()
{
    ZUKAutoLock guard(&gRoutingExpertLock);
    // Passes false where the other callers in this code pass true, because asking about the expert
    // should not bring it into being.
    return bool(RoutingExpert::GetInstance(false));
}

bool CKDR7SignalRouter::Deinitialize() { return RoutingExpert::DisposeInstance(); }

// Generates a static method that passes its one argument to the expert and returns the fallback
// when there is none. The public name and the query name are separate parameters because they can
// differ, as with IsSDIInputWidgetType and IsSDIInWidget. For the bool methods, false can thus
// mean either "no" or "no expert".
#define KDR7_EXPERT_FORWARD(ret, name, argType, query, fallback) \
    ret CKDR7SignalRouter::name(argType value)                    \
    {                                                             \
        ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true); \
        return expert ? expert->query(value) : (fallback);       \
    }

KDR7_EXPERT_FORWARD(bool, IsRGBOnlyInputXpt, KDR7InputCrosspointID, IsRGBOnlyInputXpt, false)
KDR7_EXPERT_FORWARD(bool, IsYUVOnlyInputXpt, KDR7InputCrosspointID, IsYUVOnlyInputXpt, false)
KDR7_EXPERT_FORWARD(bool, IsKeyInputXpt, KDR7InputCrosspointID, IsKeyInputXpt, false)
KDR7_EXPERT_FORWARD(KDR7Channel, WidgetIDToChannel, KDR7WidgetID, WidgetIDToChannel, KDR7_CHANNEL_INVALID)
KDR7_EXPERT_FORWARD(KDR7WidgetType, WidgetIDToType, KDR7WidgetID, WidgetIDToType, KDR7WidgetType_Invalid)
KDR7_EXPERT_FORWARD(bool, IsSDIWidgetType, KDR7WidgetType, IsSDIWidget, false)
KDR7_EXPERT_FORWARD(bool, IsSDIInputWidgetType, KDR7WidgetType, IsSDIInWidget, false)
KDR7_EXPERT_FORWARD(bool, IsSDIOutputWidgetType, KDR7WidgetType, IsSDIOutWidget, false)
KDR7_EXPERT_FORWARD(bool, Is3GSDIWidgetType, KDR7WidgetType, Is3GSDIWidget, false)
KDR7_EXPERT_FORWARD(bool, Is12GSDIWidgetType, KDR7WidgetType, Is12GSDIWidget, false)
KDR7_EXPERT_FORWARD(bool, IsDualLinkWidgetType, KDR7WidgetType, IsDualLinkWidget, false)
KDR7_EXPERT_FORWARD(bool, IsDualLinkInWidgetType, KDR7WidgetType, IsDualLinkInWidget, false)
KDR7_EXPERT_FORWARD(bool, IsDualLinkOutWidgetType, KDR7WidgetType, IsDualLinkOutWidget, false)
KDR7_EXPERT_FORWARD(bool, IsHDMIWidgetType, KDR7WidgetType, IsHDMIWidget, false)
KDR7_EXPERT_FORWARD(bool, IsHDMIInWidgetType, KDR7WidgetType, IsHDMIInWidget, false)
KDR7_EXPERT_FORWARD(bool, IsHDMIOutWidgetType, KDR7WidgetType, IsHDMIOutWidget, false)
#undef KDR7_EXPERT_FORWARD

KDR7WidgetID CKDR7SignalRouter::WidgetIDFromTypeAndChannel(KDR7WidgetType type, KDR7Channel channel)
{
    ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true);
    return expert ? expert->WidgetIDFromTypeAndChannel(type, channel) : KDR7_WgtUndefined;
}

// The set is cleared before the expert is asked for, so without an expert the caller gets false
// and an empty set, not old contents.
bool CKDR7SignalRouter::GetWidgetInputs(KDR7WidgetID widget, KDR7InputXptIDSet& inputs)
{
    inputs.clear();
    ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true);
    return expert && expert->GetWidgetInputs(widget, inputs);
}

bool CKDR7SignalRouter::GetWidgetOutputs(KDR7WidgetID widget, KDR7OutputXptIDSet& outputs)
{
    outputs.clear();
    ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true);
    return expert && expert->GetWidgetOutputs(widget, outputs);
}

bool CKDR7SignalRouter::GetWidgetsForInput(KDR7InputCrosspointID input, KDR7WidgetIDSet& widgets)
{
    widgets.clear();
    ZUKAutoLock guard(&gRoutingExpertLock);
    ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true);
    return expert && expert->GetWidgetsForInput(input, widgets);
}

bool CKDR7SignalRouter::GetWidgetsForOutput(KDR7OutputCrosspointID output, KDR7WidgetIDSet& widgets)
{
    widgets.clear();
    ZUKAutoLock guard(&gRoutingExpertLock);
    ZUKRefPtr<RoutingExpert> expert = RoutingExpert::GetInstance(true);
    return expert && expert->GetWidgetsForOutput(output, widgets);
}

bool CKDR7SignalRouter::GetWidgetIDs(KDR7DeviceID device, KDR7WidgetIDSet& widgets)
{
    widgets.clear();
    // Tries the ids from 0 up to, but not including, KDR7_WgtUndefined. A new widget id must
    // therefore be numbered below that marker to be found.
    for (uint32_t id = 0; id < KDR7_WgtUndefined; ++id)
        if (KDR7DeviceCanDoWidget(device, static_cast<KDR7WidgetID>(id)))
            widgets.insert(static_cast<KDR7WidgetID>(id));
    return !widgets.empty();
}

bool CKDR7SignalRouter::GetAllWidgetInputs(KDR7DeviceID device, KDR7InputXptIDSet& inputs)
{
    inputs.clear();
    KDR7WidgetIDSet widgets;
    const bool ok = GetWidgetIDs(device, widgets);
    for (KDR7WidgetID widget : widgets) {
        // GetWidgetInputs clears the set it is given, so each widget needs its own before merging
        // into inputs. Its result is ignored: a widget without inputs just adds nothing, and the
        // return value tells only whether the device has widgets.
        KDR7InputXptIDSet some;
        GetWidgetInputs(widget, some);
        inputs.insert(some.begin(), some.end());
    }
    return ok;
}

namespace {
// Takes the first owner, in set order, that the device supports; DEVICE_ID_NOTFOUND accepts the
// first owner outright. The caller must set widget to KDR7_WgtUndefined beforehand, because the
// return value is judged from it and it is not written when nothing fits.
bool PickWidget(const KDR7WidgetIDSet& owners, KDR7WidgetID& widget, KDR7DeviceID device)
{
    for (KDR7WidgetID w : owners) {
        if (device == DEVICE_ID_NOTFOUND || KDR7DeviceCanDoWidget(device, w)) {
            widget = w;
            break;
        }
    }
    return widget != KDR7_WgtUndefined;
}
}  // namespace

bool CKDR7SignalRouter::GetWidgetForInput(KDR7InputCrosspointID input, KDR7WidgetID& widget, KDR7DeviceID device)
{
    widget = KDR7_WgtUndefined;
    KDR7WidgetIDSet owners;
    if (!GetWidgetsForInput(input, owners))
        return false;
    return PickWidget(owners, widget, device);
}

bool CKDR7SignalRouter::GetWidgetForOutput(KDR7OutputCrosspointID output, KDR7WidgetID& widget, KDR7DeviceID device)
{
    widget = KDR7_WgtUndefined;
    KDR7WidgetIDSet owners;
    {
        ZUKAutoLock guard(&gRoutingExpertLock);
        if (!GetWidgetsForOutput(output, owners))
            return false;
    }
    return PickWidget(owners, widget, device);
}

// ---------------------------------------------------------------------------
// Channel-to-crosspoint helpers

namespace {
constexpr uint32_t kInvalidIn = KDR7_INPUT_CROSSPOINT_INVALID;

// The conversion to unsigned makes one comparison cover negative values as well as channels above
// 7. Tables must have exactly eight entries, which the reference-to-array parameter enforces at
// compile time.
KDR7InputCrosspointID InputAt(const uint32_t (&table)[8], KDR7Channel channel)
{
    return uint32_t(channel) > 7 ? KDR7_INPUT_CROSSPOINT_INVALID : static_cast<KDR7InputCrosspointID>(table[channel]);
}

// Same bounds rule as InputAt, but an out-of-range channel yields KDR7_XptRuntimeCalc. A zero
// stored in a table is returned as it is, so it does not signal a bad channel.
KDR7OutputCrosspointID OutputAt(const uint32_t (&table)[8], KDR7Channel channel)
{
    return uint32_t(channel) > 7 ? KDR7_XptRuntimeCalc : static_cast<KDR7OutputCrosspointID>(table[channel]);
}

const uint32_t kFBIn[8] = {0x01, 0x03, 0x05, 0x07, 0x09, 0x0B, 0x0D, 0x0F};
// Each DS2 id is the one right after its counterpart in kFBIn: channel 2 has 0x05 and 0x06. The
// key, link B and SDI DS2 input tables follow their partners in the same way.
const uint32_t kFBInDS2[8] = {0x02, 0x04, 0x06, 0x08, 0x0A, 0x0C, 0x0E, 0x10};
const uint32_t kCSCIn[8] = {0x11, 0x13, 0x15, 0x17, 0x19, 0x1B, 0x1D, 0x1F};
const uint32_t kCSCKeyIn[8] = {0x12, 0x14, 0x16, 0x18, 0x1A, 0x1C, 0x1E, 0x20};
const uint32_t kLUTIn[8] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28};
const uint32_t kDLInIn[8] = {0x3D, 0x3F, 0x41, 0x43, 0x45, 0x47, 0x49, 0x4B};
const uint32_t kDLInInB[8] = {0x3E, 0x40, 0x42, 0x44, 0x46, 0x48, 0x4A, 0x4C};
const uint32_t kDLOutIn[8] = {0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54};
const uint32_t kSDIOutIn[8] = {0x2D, 0x2F, 0x31, 0x33, 0x35, 0x37, 0x39, 0x3B};
const uint32_t kSDIOutInDS2[8] = {0x2E, 0x30, 0x32, 0x34, 0x36, 0x38, 0x3A, 0x3C};
// A mixer serves two channels, so entries come in equal pairs: channels 2 and 3 both give 0x5C.
// The four mixer tables interleave, with each mixer taking four consecutive ids, such as 0x55 to
// 0x58 for the first.
const uint32_t kMixFGVid[8] = {0x58, 0x58, 0x5C, 0x5C, 0x60, 0x60, 0x64, 0x64};
const uint32_t kMixFGKey[8] = {0x57, 0x57, 0x5B, 0x5B, 0x5F, 0x5F, 0x63, 0x63};
const uint32_t kMixBGVid[8] = {0x56, 0x56, 0x5A, 0x5A, 0x5E, 0x5E, 0x62, 0x62};
const uint32_t kMixBGKey[8] = {0x55, 0x55, 0x59, 0x59, 0x5D, 0x5D, 0x61, 0x61};
// Just four channels have ids here. The rest hold the invalid id, so InputAt reports them like an
// out-of-range channel.
const uint32_t kTSIInA[8] = {0x6D, 0x6F, 0x71, 0x73, kInvalidIn, kInvalidIn, kInvalidIn, kInvalidIn};
const uint32_t kTSIInB[8] = {0x6E, 0x70, 0x72, 0x74, kInvalidIn, kInvalidIn, kInvalidIn, kInvalidIn};

const uint32_t kCSCOutYUV[8] = {0x05, 0x10, 0x3A, 0x3C, 0x2C, 0x59, 0x5B, 0x5D};
// Each RGB id is its YUV id plus 0x80, as 0x85 is to 0x05. The frame buffer, TSI and HDMI pairs
// keep the same distance, which is also the + 128 in the route ROM decoding.
const uint32_t kCSCOutRGB[8] = {0x85, 0x90, 0xBA, 0xBC, 0xAC, 0xD9, 0xDB, 0xDD};
const uint32_t kCSCOutKey[8] = {0x0E, 0x11, 0x3B, 0x3D, 0x2D, 0x5A, 0x5C, 0x5E};
const uint32_t kLUTOut[8] = {0x84, 0x8D, 0xA9, 0xAA, 0xAB, 0xDF, 0xE0, 0xE1};
const uint32_t kFBOutYUV[8] = {0x08, 0x0F, 0x24, 0x25, 0x51, 0x52, 0x53, 0x54};
const uint32_t kFBOutRGB[8] = {0x88, 0x8F, 0xA4, 0xA5, 0xD1, 0xD2, 0xD3, 0xD4};
const uint32_t kFBOutYUVDS2[8] = {0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77};
const uint32_t kFBOutRGBDS2[8] = {0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7};
const uint32_t kSDIInOut[8] = {0x01, 0x02, 0x30, 0x31, 0x45, 0x46, 0x49, 0x4A};
const uint32_t kSDIInOutDS2[8] = {0x1E, 0x1F, 0x32, 0x33, 0x47, 0x48, 0x4B, 0x4C};
const uint32_t kDLOutOut[8] = {0x0B, 0x1C, 0x36, 0x38, 0x3E, 0x62, 0x64, 0x66};
const uint32_t kDLOutOutDS2[8] = {0x26, 0x27, 0x37, 0x39, 0x3F, 0x63, 0x65, 0x67};
const uint32_t kDLInOut[8] = {0x83, 0xA8, 0xB4, 0xB5, 0xCD, 0xCE, 0xCF, 0xD0};
const uint32_t kMixOutVid[8] = {0x12, 0x12, 0x20, 0x20, 0x55, 0x55, 0x57, 0x57};
const uint32_t kMixOutKey[8] = {0x13, 0x13, 0x21, 0x21, 0x56, 0x56, 0x58, 0x58};
// Channels 4 to 7 hold 0 in the four TSI output tables. OutputAt passes that on, and it is the
// select value DecodeRegs treats as no connection.
const uint32_t kTSIOutAYUV[8] = {0x68, 0x6A, 0x6C, 0x6E, 0, 0, 0, 0};
const uint32_t kTSIOutARGB[8] = {0xE8, 0xEA, 0xEC, 0xEE, 0, 0, 0, 0};
const uint32_t kTSIOutBYUV[8] = {0x69, 0x6B, 0x6D, 0x6F, 0, 0, 0, 0};
const uint32_t kTSIOutBRGB[8] = {0xE9, 0xEB, 0xED, 0xEF, 0, 0, 0, 0};

// Four rows of four: the row is the HDMI input's channel and the column is the quadrant. The last
// two rows fill only quadrant 0, and their other slots are 0.
const uint32_t kHDMIInYUV[16] = {0x17, 0x41, 0x42, 0x43, 0x78, 0x79, 0x7A, 0x7B,
                                 0x7C, 0x00, 0x00, 0x00, 0x7D, 0x00, 0x00, 0x00};
const uint32_t kHDMIInRGB[16] = {0x97, 0xC1, 0xC2, 0xC3, 0xF8, 0xF9, 0xFA, 0xFB,
                                 0xFC, 0x00, 0x00, 0x00, 0xFD, 0x00, 0x00, 0x00};
const uint32_t kHDMIOutIn[4] = {0x65, 0x66, 0x67, 0x68};
}  // namespace

KDR7InputCrosspointID GetFrameBufferInputXptFromChannel(KDR7Channel channel, bool ds2)
{
    return InputAt(ds2 ? kFBInDS2 : kFBIn, channel);
}

KDR7InputCrosspointID GetCSCInputXptFromChannel(KDR7Channel channel, bool key)
{
    return InputAt(key ? kCSCKeyIn : kCSCIn, channel);
}

KDR7InputCrosspointID GetLUTInputXptFromChannel(KDR7Channel channel) { return InputAt(kLUTIn, channel); }

KDR7InputCrosspointID GetDLInInputXptFromChannel(KDR7Channel channel, bool linkB)
{
    return InputAt(linkB ? kDLInInB : kDLInIn, channel);
}

KDR7InputCrosspointID GetDLOutInputXptFromChannel(KDR7Channel channel) { return InputAt(kDLOutIn, channel); }

KDR7InputCrosspointID GetSDIOutputInputXpt(KDR7Channel channel, bool ds2)
{
    return InputAt(ds2 ? kSDIOutInDS2 : kSDIOutIn, channel);
}

KDR7InputCrosspointID GetMixerFGInputXpt(KDR7Channel channel, bool key)
{
    return InputAt(key ? kMixFGKey : kMixFGVid, channel);
}

KDR7InputCrosspointID GetMixerBGInputXpt(KDR7Channel channel, bool key)
{
    return InputAt(key ? kMixBGKey : kMixBGVid, channel);
}

KDR7InputCrosspointID GetTSIMuxInputXptFromChannel(KDR7Channel channel, bool linkB)
{
    return InputAt(linkB ? kTSIInB : kTSIInA, channel);
}

// The SDI range test relies on the SDI1 to SDI8 enumerators being consecutive. ds2 matters only
// for SDI and hdmiQuadrant only for HDMI. A destination outside the three kinds gives the invalid
// input.
KDR7InputCrosspointID GetOutputDestInputXpt(KDR7OutputDestination destination, bool ds2, uint16_t hdmiQuadrant)
{
    if (destination >= KDR7_OUTPUTDESTINATION_SDI1 && destination <= KDR7_OUTPUTDESTINATION_SDI8)
        return GetSDIOutputInputXpt(KDR7OutputDestinationToChannel(destination), ds2);
    // A quadrant above 3 falls back to quadrant 0 here, whereas GetInputSourceOutputXpt refuses
    // it.
    if (destination == KDR7_OUTPUTDESTINATION_HDMI)
        return static_cast<KDR7InputCrosspointID>(hdmiQuadrant > 3 ? kHDMIOutIn[0] : kHDMIOutIn[hdmiQuadrant]);
    if (destination == KDR7_OUTPUTDESTINATION_ANALOG)
        return KDR7_XptAnalogOutInput;
    return KDR7_INPUT_CROSSPOINT_INVALID;
}

KDR7OutputCrosspointID GetCSCOutputXptFromChannel(KDR7Channel channel, bool key, bool rgb)
{
    // key takes precedence over rgb, since there is a single key table with no RGB variant.
    return OutputAt(key ? kCSCOutKey : rgb ? kCSCOutRGB : kCSCOutYUV, channel);
}

KDR7OutputCrosspointID GetLUTOutputXptFromChannel(KDR7Channel channel) { return OutputAt(kLUTOut, channel); }

KDR7OutputCrosspointID GetFrameBufferOutputXptFromChannel(KDR7Channel channel, bool rgb, bool ds2)
{
    return OutputAt(ds2 ? (rgb ? kFBOutRGBDS2 : kFBOutYUVDS2) : (rgb ? kFBOutRGB : kFBOutYUV), channel);
}

KDR7OutputCrosspointID GetSDIInputOutputXptFromChannel(KDR7Channel channel, bool ds2)
{
    return OutputAt(ds2 ? kSDIInOutDS2 : kSDIInOut, channel);
}

KDR7OutputCrosspointID GetDLOutOutputXptFromChannel(KDR7Channel channel, bool ds2)
{
    return OutputAt(ds2 ? kDLOutOutDS2 : kDLOutOut, channel);
}

KDR7OutputCrosspointID GetDLInOutputXptFromChannel(KDR7Channel channel) { return OutputAt(kDLInOut, channel); }

// Both channels of a mixer's pair give the same result, so channel 0 and channel 1 each return
// 0x12 for video and 0x13 for key.
KDR7OutputCrosspointID GetMixerOutputXptFromChannel(KDR7Channel channel, bool key)
{
    return OutputAt(key ? kMixOutKey : kMixOutVid, channel);
}

KDR7OutputCrosspointID GetTSIMuxOutputXptFromChannel(KDR7Channel channel, bool linkB, bool rgb)
{
    return OutputAt(linkB ? (rgb ? kTSIOutBRGB : kTSIOutBYUV) : (rgb ? kTSIOutARGB : kTSIOutAYUV), channel);
}

KDR7OutputCrosspointID GetInputSourceOutputXpt(KDR7InputSource source, bool sdiDS2, bool hdmiRGB,
                                               uint16_t hdmiQuadrant)
{
    if (source >= KDR7_INPUTSOURCE_SDI1 && source <= KDR7_INPUTSOURCE_SDI8)
        return GetSDIInputOutputXptFromChannel(KDR7InputSourceToChannel(source), sdiDS2);
    if (source >= KDR7_INPUTSOURCE_HDMI1 && source <= KDR7_INPUTSOURCE_HDMI4) {
        const uint32_t c = KDR7InputSourceToChannel(source);
        // Both parts of the index must be below 4 to stay inside the 16 entries, as these tables
        // are read directly and not through OutputAt.
        if (hdmiQuadrant > 3 || c > 3)
            return KDR7_XptRuntimeCalc;
        const uint32_t* table = hdmiRGB ? kHDMIInRGB : kHDMIInYUV;
        // Channel 1 with quadrant 2 is slot 4 * 1 + 2 = 6, giving 0x7A for YUV or 0xFA for RGB.
        return static_cast<KDR7OutputCrosspointID>(table[4 * c + hdmiQuadrant]);
    }
    if (source == KDR7_INPUTSOURCE_ANALOG1)
        return KDR7_XptAnalogIn;
    return KDR7_XptRuntimeCalc;
}
