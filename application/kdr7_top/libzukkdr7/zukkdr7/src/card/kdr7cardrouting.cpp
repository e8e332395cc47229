// The card's routing operations: single connections through the
// crosspoint-select registers (one masked write of one byte each), route-ROM
// checks, whole-routing read-back and apply, and the supported-item sets.
#include <cinttypes>
#include <cstdio>
#include <deque>
#include <sstream>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7devicenames.h"
#include "kdr7enumstrings.h"
#include "kdr7registerexpert.h"
#include "kdr7remote.h"
#include "kdr7signalrouter.h"
#include "kdr7utils.h"
#include "system/zukdebug.h"

namespace {

// Changes and reports which output crosspoint feeds each input crosspoint, a link kept as a source
// number in one byte of a select register. GetConnectedOutput is the base for the connection
// tests, the searches by source, GetRouting and GetRoutingForChannel, which call it input by
// input, while GetConnections and GetPossibleConnections read their registers as a batch. Connect
// and Disconnect write one byte; a router object is applied as a batch of writes, a connection
// list through Connect pair by pair. When a routing is to replace the old one, ClearRouting has to
// run first.
constexpr int kGroup = ZUK_DebugUnit_RoutingGeneric;
// The source unit the routing messages name.
constexpr const char* kSourceUnit = "kdr7regroute";
// A macro and not a function, so that __LINE__ is the line of the reporting call. Severity 3 goes
// with failures and refusals, 5 with changed connections, 6 and 7 with clearing and traces.
#define ROUTE_REPORT(severity, text) ZUKDebug::Report(kGroup, (severity), kSourceUnit, __LINE__, (text))

// The byte fields of a crosspoint-select register by byte index: the router's tables.
const uint32_t (&sMasks)[4] = sSignalRouterRegMasks;
// Bound as a reference to exactly four entries, so a table of another size would not compile. Mask
// and shift of the same index describe the same byte and must be used together.
const uint32_t (&sShifts)[4] = sSignalRouterRegShifts;

// The flag selects the form of the name: false here, true in the two Compact helpers. GetRouting's
// traces print both forms.
std::string InName(KDR7InputCrosspointID id) { return KDR7InputCrosspointIDToString(id, false); }
std::string OutName(KDR7OutputCrosspointID id) { return KDR7OutputCrosspointIDToString(id, false); }
std::string InCompact(KDR7InputCrosspointID id) { return KDR7InputCrosspointIDToString(id, true); }
std::string OutCompact(KDR7OutputCrosspointID id) { return KDR7OutputCrosspointIDToString(id, true); }

// digits is a minimum width, filled with zeros: Hex(255, 4) gives 0x00FF. The callers use widths
// of 4 and 8, which fit the buffer with prefix and terminator.
std::string Hex(uint32_t value, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, value);
    return buf;
}

// Register and byte of an input crosspoint, checked against the model's
// register range; false when unusable.
bool SelectByte(KDR7InputCrosspointID input, uint32_t maxRegister, uint32_t& reg, uint32_t& index, bool& lookedUp)
{
    reg = 0;
    index = 0;
    lookedUp = CKDR7RegisterExpert::GetCrosspointSelectGroupRegisterInfo(input, reg, index);
    // Register 0 is refused because it holds other card settings, such as the LED field, which a
    // routing write would overwrite. An index above 3 would run past the mask and shift tables.
    return lookedUp && reg != 0 && reg <= maxRegister && index <= 3;
}

}  // namespace

// ---------------------------------------------------------------------------
// Single connections

bool CKDR7Card::GetConnectedOutput(KDR7InputCrosspointID inputXpt, KDR7OutputCrosspointID& outputXpt)
{
    // Preset so that a failure cannot be taken for black, which is a real answer meaning that the
    // input has no source.
    outputXpt = KDR7_XptRuntimeCalc;
    const uint32_t maxRegister = KDR7DeviceGetMaxRegisterNumber(GetDeviceID());
    uint32_t reg = 0, index = 0;
    bool lookedUp = false;
    if (!SelectByte(inputXpt, maxRegister, reg, index, lookedUp))
        return false;
    uint32_t value = 0;
    // Mask and shift isolate this input's byte, because other inputs can share the register.
    if (!ReadRegister(reg, value, sMasks[index], sShifts[index]))
        return false;
    outputXpt = static_cast<KDR7OutputCrosspointID>(value);
    return true;
}

// The return value says whether the input could be read, isConnected whether the source matches. A
// failed read gives false for both.
bool CKDR7Card::IsConnectedTo(KDR7InputCrosspointID inputXpt, KDR7OutputCrosspointID outputXpt, bool& isConnected)
{
    isConnected = false;
    KDR7OutputCrosspointID current = KDR7_XptRuntimeCalc;
    const bool ok = GetConnectedOutput(inputXpt, current);
    if (ok)
        isConnected = current == outputXpt;
    return ok;
}

bool CKDR7Card::IsConnected(KDR7InputCrosspointID inputXpt, bool& isConnected)
{
    bool black = false;
    // Asks for black and inverts the answer, since black means no source. When the read fails,
    // isConnected keeps the caller's value.
    if (!IsConnectedTo(inputXpt, KDR7_XptBlack, black))
        return false;
    isConnected = !black;
    return true;
}

// Searches input numbers upward from 1 and stops at the first fed by this source, though one
// source may feed several. The result is true whether or not one is found, so callers must compare
// inputXpt with KDR7_INPUT_CROSSPOINT_INVALID.
bool CKDR7Card::GetConnectedInput(KDR7OutputCrosspointID outputXpt, KDR7InputCrosspointID& inputXpt)
{
    for (uint32_t id = 1; id <= kKDR7LastInputCrosspoint; ++id) {
        KDR7OutputCrosspointID current = KDR7_XptRuntimeCalc;
        // An input that cannot be resolved or read is passed over and does not end the search.
        if (GetConnectedOutput(static_cast<KDR7InputCrosspointID>(id), current) && current == outputXpt) {
            inputXpt = static_cast<KDR7InputCrosspointID>(id);
            return true;
        }
    }
    inputXpt = KDR7_INPUT_CROSSPOINT_INVALID;
    return true;
}

// Collects every match where GetConnectedInput stops at the first, and here finding none gives
// false.
bool CKDR7Card::GetConnectedInputs(KDR7OutputCrosspointID outputXpt, KDR7InputXptIDSet& inputXpts)
{
    inputXpts.clear();
    // Black would match each input that has no source, and KDR7_XptRuntimeCalc is the preset for
    // an input that was not read, so neither can be searched for.
    if (outputXpt == KDR7_XptBlack || outputXpt >= KDR7_XptRuntimeCalc)
        return false;
    for (uint32_t id = 1; id <= kKDR7LastInputCrosspoint; ++id) {
        KDR7OutputCrosspointID current = KDR7_XptRuntimeCalc;
        if (GetConnectedOutput(static_cast<KDR7InputCrosspointID>(id), current) && current == outputXpt)
            inputXpts.insert(static_cast<KDR7InputCrosspointID>(id));
    }
    return !inputXpts.empty();
}

// The register lookup comes first, then the route check if asked for, then the write, so a refused
// connection changes nothing. An input holds a single source: connecting it again replaces the old
// one without a Disconnect.
bool CKDR7Card::Connect(KDR7InputCrosspointID inputXpt, KDR7OutputCrosspointID outputXpt, bool validate)
{
    // Black as a source means no connection, so the request becomes a Disconnect and skips the
    // route check.
    if (outputXpt == KDR7_XptBlack)
        return Disconnect(inputXpt);

    const uint32_t maxRegister = KDR7DeviceGetMaxRegisterNumber(GetDeviceID());
    uint32_t reg = 0, index = 0;
    if (!CKDR7RegisterExpert::GetCrosspointSelectGroupRegisterInfo(inputXpt, reg, index)) {
        ROUTE_REPORT(3,
                   CardPrefix("Connect") + GetDisplayName() + ": GetCrosspointSelectGroupRegisterInfo failed, inputXpt=" +
                       std::to_string(uint32_t(inputXpt)));
        return false;
    }
    // The limits are those of SelectByte, tested one by one here so that each cause gets its own
    // message.
    if (reg > maxRegister || reg == 0) {
        ROUTE_REPORT(3,
                   CardPrefix("Connect") + GetDisplayName() +
                       ": GetCrosspointSelectGroupRegisterInfo returned bad register number '" + std::to_string(reg) +
                       "' for inputXpt=" + std::to_string(uint32_t(inputXpt)));
        return false;
    }
    if (index > 3) {
        ROUTE_REPORT(3,
                   CardPrefix("Connect") + GetDisplayName() + ": GetCrosspointSelectGroupRegisterInfo returned bad index '" +
                       std::to_string(index) + "' for inputXpt=" + std::to_string(uint32_t(inputXpt)));
        return false;
    }
    const uint32_t mask = sMasks[index];
    const uint32_t shift = sShifts[index];
    // A lambda, so the text is put together only when a report needs it.
    auto detail = [&]() {
        return InName(inputXpt) + " <== " + OutName(outputXpt) + ": reg=" + std::to_string(reg) +
               " val=" + std::to_string(uint32_t(outputXpt)) + " mask=" + Hex(mask, 8) + " shift=" +
               std::to_string(shift);
    };
    if (validate) {
        bool canConnect = false;
        // Only a definite no stops the connection. CanConnect returns false on a card without the
        // route ROM, and the write then goes ahead unchecked.
        if (CanConnect(inputXpt, outputXpt, canConnect) && !canConnect) {
            ROUTE_REPORT(3, CardPrefix("Connect") + GetDisplayName() + ": Unsupported route " + detail());
            return false;
        }
    }
    // With routing reports inactive one masked write is enough; the extra read below serves only
    // the messages.
    if (!ZUKDebug::IsActive(kGroup))
        return WriteRegister(reg, outputXpt, mask, shift);

    uint32_t previous = 0;
    if (!ReadRegister(reg, previous, mask, shift))
        previous = 0;
    if (!WriteRegister(reg, outputXpt, mask, shift)) {
        ROUTE_REPORT(3, CardPrefix("Connect") + GetDisplayName() + ": Failed to connect " + detail());
        return false;
    }
    // Connecting the source that is already there matches neither branch, so it is written again
    // but not reported.
    if (previous != 0 && previous != uint32_t(outputXpt))
        ROUTE_REPORT(5,
                   CardPrefix("Connect") + GetDisplayName() + ": Connected " + InName(inputXpt) + " <== " +
                       OutName(outputXpt) + " -- was from " + OutName(static_cast<KDR7OutputCrosspointID>(previous)));
    else if (previous == 0)
        ROUTE_REPORT(5,
                   CardPrefix("Connect") + GetDisplayName() + ": Connected " + InName(inputXpt) + " <== " +
                       OutName(outputXpt) + " -- was disconnected");
    return true;
}

bool CKDR7Card::Disconnect(KDR7InputCrosspointID inputXpt)
{
    const uint32_t maxRegister = KDR7DeviceGetMaxRegisterNumber(GetDeviceID());
    uint32_t reg = 0, index = 0;
    bool lookedUp = false;
    // Past this check the register and byte are usable, and writing black to that byte leaves the
    // other inputs in the register connected.
    if (!SelectByte(inputXpt, maxRegister, reg, index, lookedUp))
        return false;
    const uint32_t mask = sMasks[index];
    const uint32_t shift = sShifts[index];
    if (!ZUKDebug::IsActive(kGroup))
        return WriteRegister(reg, KDR7_XptBlack, mask, shift);

    uint32_t previous = 0;
    // Has to precede the write, which replaces the old source that the messages below name.
    const bool readOk = ReadRegister(reg, previous, mask, shift);
    if (!readOk)
        previous = 0;
    const std::string previousName = OutName(static_cast<KDR7OutputCrosspointID>(previous));
    if (!WriteRegister(reg, KDR7_XptBlack, mask, shift)) {
        ROUTE_REPORT(3,
                   CardPrefix("Disconnect") + GetDisplayName() + ": Failed to disconnect " + InName(inputXpt) +
                       " <== " + previousName + ": reg=" + std::to_string(reg) + " val=0 mask=" + Hex(mask, 8) +
                       " shift=" + std::to_string(shift));
        return false;
    }
    // An input that was already black, or whose old source could not be read, is disconnected
    // without a report.
    if (readOk && previous != 0)
        ROUTE_REPORT(5,
                   CardPrefix("Disconnect") + GetDisplayName() + ": Disconnected " + InName(inputXpt) + " <== " +
                       previousName);
    return true;
}

bool CKDR7Card::ClearRouting()
{
    // Works by register and not by input: writing 0 turns all four bytes black at once. The list
    // is fetched without naming the model, hence the skip of numbers above the model's maximum.
    const std::set<uint32_t> registers = CKDR7RegisterExpert::GetRegistersForClass("kRegClass_Routing");
    const uint32_t maxRegister = KDR7DeviceGetMaxRegisterNumber(GetDeviceID());
    unsigned failedWrites = 0;
    bool hadRouting = false;
    for (uint32_t reg : registers) {
        if (reg > maxRegister)
            continue;
        uint32_t value = 0;
        // This read only decides which message is reported at the end; the register is written
        // whatever it finds.
        if (ReadRegister(reg, value, 0xFFFFFFFF, 0) && value != 0)
            hadRouting = true;
        // A failed write is counted and the loop goes on, so as much as possible is cleared before
        // false is returned.
        if (!WriteRegister(reg, 0, 0xFFFFFFFF, 0))
            ++failedWrites;
    }
    if (failedWrites) {
        ROUTE_REPORT(3,
                   CardPrefix("ClearRouting") + GetDisplayName() + ": " + std::to_string(failedWrites) +
                       " register write(s) failed");
        return false;
    }
    if (hadRouting)
        ROUTE_REPORT(6, CardPrefix("ClearRouting") + GetDisplayName() + ": Routing cleared");
    else
        ROUTE_REPORT(7, CardPrefix("ClearRouting") + GetDisplayName() + ": Routing already clear, nothing changed");
    return true;
}

bool CKDR7Card::HasCanConnectROM()
{
    uint32_t value = 0;
    // Bit 0 is the flag, and a failed read counts as having no ROM.
    return ReadRegister(kKDR7RegCanConnectROM, value, 1, 0) && value == 1;
}

// Gives two answers: the return value says whether the question could be decided, canConnect is
// the decision. Without the ROM it returns false; a crosspoint out of range returns true with
// canConnect false, which makes a validating Connect refuse it.
bool CKDR7Card::CanConnect(KDR7InputCrosspointID inputXpt, KDR7OutputCrosspointID outputXpt, bool& canConnect)
{
    canConnect = false;
    if (!HasCanConnectROM())
        return false;
    if (uint32_t(inputXpt) < 1 || uint32_t(inputXpt) > kKDR7LastInputCrosspoint) {
        ROUTE_REPORT(3,
                   CardPrefix("CanConnect") + GetDisplayName() + ": " + Hex(uint32_t(inputXpt) & 0xFFFF, 4) + " > " +
                       Hex(kKDR7LastInputCrosspoint, 4) + " (out of range)");
        return true;
    }
    // Black is allowed for any valid input and is not looked up in the ROM.
    if (outputXpt == KDR7_XptBlack) {
        canConnect = true;
        return true;
    }
    if (uint32_t(outputXpt) >= 255) {
        ROUTE_REPORT(3,
                   CardPrefix("CanConnect") + GetDisplayName() + ":  Bad output xpt " + Hex(uint32_t(outputXpt), 4) +
                       " >= " + Hex(255, 4));
        return true;
    }
    KDR7OutputXptIDSet permitted;
    // Each input owns four consecutive registers, counted from input 1: input 1 starts at the
    // first ROM register, input 3 eight registers further on. The range check above matters here,
    // since input 0 would start four registers before the ROM.
    const uint32_t first = kKDR7RouteROMFirstRegister - 4 + 4 * uint32_t(inputXpt);
    for (uint32_t reg = first; reg < first + 4; ++reg) {
        uint32_t value = 0;
        if (!ReadRegister(reg, value, 0xFFFFFFFF, 0))
            value = 0;
        KDR7InputCrosspointID input = KDR7_INPUT_CROSSPOINT_INVALID;
        CKDR7SignalRouter::GetRouteROMInfoFromReg(reg, value, input, permitted, true);
    }
    // permitted is carried through all four registers, so it can be tested only after the loop.
    canConnect = permitted.count(outputXpt) != 0;
    return true;
}

// ---------------------------------------------------------------------------
// Whole routings

bool CKDR7Card::GetRouting(CKDR7SignalRouter& router)
{
    // Emptied first, so a false result leaves no connections from an earlier use of the router.
    router.Reset();
    const KDR7DeviceID device = GetDeviceID();
    KDR7WidgetIDSet widgets;
    if (!CKDR7SignalRouter::GetWidgetIDs(device, widgets))
        return false;
    const bool logging = ZUKDebug::IsActive(kGroup);
    // Built once, and only when reports are active, because the loops below use it for every
    // widget and input.
    const std::string prefix = logging ? CardPrefix("GetRouting") + GetDisplayName() : std::string();
    if (logging) {
        std::ostringstream oss;
        oss << prefix << ": '" << KDR7DeviceIDToString(device, false) << "' has " << widgets.size()
            << " widgets: " << widgets;
        ROUTE_REPORT(7, oss.str());
    }
    for (KDR7WidgetID widget : widgets) {
        KDR7InputXptIDSet inputs;
        CKDR7SignalRouter::GetWidgetInputs(widget, inputs);
        if (logging) {
            std::ostringstream oss;
            oss << prefix << ": " << KDR7WidgetIDToString(widget, false) << " (" << KDR7WidgetIDToString(widget, true)
                << ") has " << inputs.size() << " input(s):  " << inputs;
            ROUTE_REPORT(7, oss.str());
        }
        for (KDR7InputCrosspointID input : inputs) {
            KDR7OutputCrosspointID output = KDR7_XptRuntimeCalc;
            // A black input or a failed read adds nothing and does not fail the call, so true is
            // no promise that each input could be read.
            if (GetConnectedOutput(input, output)) {
                if (output != KDR7_XptBlack) {
                    router.AddConnection(input, output);
                    if (logging)
                        ROUTE_REPORT(7,
                                   prefix + ": Connection found -- from input '" + InCompact(input) + "' (" +
                                       InName(input) + ") <== to output '" + OutCompact(output) + "' (" +
                                       OutName(output) + ")");
                } else if (logging) {
                    ROUTE_REPORT(7,
                               prefix + ": 'GetConnectedOutput' returned XptBlack for input '" + InCompact(input) +
                                   "' (" + InName(input) + ")");
                }
            } else if (logging) {
                ROUTE_REPORT(7,
                           prefix + ": 'GetConnectedOutput' failed for input " + InName(input) + " (" +
                               InCompact(input) + ")");
            }
        }
    }
    if (logging) {
        std::ostringstream oss;
        oss << prefix << ": Returning " << router;
        ROUTE_REPORT(7, oss.str());
    }
    return true;
}

bool CKDR7Card::GetRoutingForChannel(KDR7Channel channel, CKDR7SignalRouter& router)
{
    router.Reset();
    if (IS_CHANNEL_INVALID(channel))
        return false;
    const KDR7DeviceID device = GetDeviceID();
    // The walk starts at the input of the channel's SDI output and goes upstream: from an input to
    // its source, from that source's widget to the widget's own inputs. Taking from the front and
    // adding at the back visits nearer inputs first.
    std::deque<KDR7InputCrosspointID> queue{GetSDIOutputInputXpt(channel, false)};
    // A route that loops back on itself would never empty the queue: each
    // input is followed once.
    KDR7InputXptIDSet visited;
    while (!queue.empty()) {
        const KDR7InputCrosspointID input = queue.front();
        queue.pop_front();
        // insert reports false in second for an input seen before. An invalid input is dropped
        // too, so an invalid starting point ends the walk with an empty router.
        if (input == KDR7_INPUT_CROSSPOINT_INVALID || !visited.insert(input).second)
            continue;
        KDR7OutputCrosspointID output = KDR7_XptRuntimeCalc;
        if (!GetConnectedOutput(input, output) || output == KDR7_XptBlack)
            continue;
        // Recorded before the widget test, so the connection is kept even when the walk cannot go
        // beyond its source.
        router.AddConnection(input, output);
        KDR7WidgetID widget = KDR7_WgtUndefined;
        CKDR7SignalRouter::GetWidgetForOutput(output, widget, DEVICE_ID_NOTFOUND);
        // Ends this branch only; inputs still in the queue are followed as before.
        if (uint32_t(widget) > 115 || !KDR7DeviceCanDoWidget(device, widget))
            continue;
        KDR7InputXptIDSet upstream;
        CKDR7SignalRouter::GetWidgetInputs(widget, upstream);
        // Every input of the widget is queued, as each may bring in a signal of its own: a widget
        // with three inputs adds three entries.
        queue.insert(queue.end(), upstream.begin(), upstream.end());
    }
    if (ZUKDebug::IsActive(kGroup)) {
        std::ostringstream oss;
        oss << CardPrefix("GetRoutingForChannel") << GetDisplayName() << ": Channel " << (uint32_t(channel) + 1)
            << " routing: " << router;
        ROUTE_REPORT(7, oss.str());
    }
    return true;
}

bool CKDR7Card::GetConnections(KDR7XptConnections& connections)
{
    connections.clear();
    KDR7InputXptIDSet inputs;
    if (!CKDR7SignalRouter::GetAllWidgetInputs(GetDeviceID(), inputs))
        return false;
    std::vector<KDR7RegInfo> reads;
    // Reads the registers for all inputs in one call, where GetRouting reads input by input. Both
    // the input set and the records are kept, because the decoding below needs them together.
    if (!CKDR7SignalRouter::GetAllRoutingRegInfos(inputs, reads) || !ReadRegisters(reads))
        return false;
    return CKDR7SignalRouter::GetConnectionsFromRegs(inputs, reads, connections);
}

bool CKDR7Card::ApplySignalRoute(const CKDR7SignalRouter& router, bool replace)
{
    // Must come before the new writes, which it would otherwise wipe. Once it has succeeded the
    // old routing is gone, even if a later step returns false.
    if (replace && !ClearRouting())
        return false;
    std::vector<KDR7RegInfo> writes;
    if (!router.GetRegisterWrites(writes))
        return false;
    // One driver message; each record is a masked write of one byte, so the
    // other inputs that share a register keep their sources.
    return WriteRegisters(writes);
}

bool CKDR7Card::ApplySignalRoute(const KDR7XptConnections& connections, bool replace)
{
    if (replace && !ClearRouting())
        return false;
    bool ok = true;
    // Connect stands left of &&, so every pair is tried even after a failure; the other way round,
    // the first failure would skip the rest. Validation is requested only where the card has the
    // route ROM.
    for (const auto& pair : connections)
        ok = Connect(pair.first, pair.second, HasCanConnectROM()) && ok;
    return ok;
}

bool CKDR7Card::RemoveConnections(const KDR7XptConnections& connections)
{
    bool ok = true;
    // Only the input of each pair counts: it is disconnected whatever source it has now. The call
    // again stands before ok so that no pair is skipped.
    for (const auto& pair : connections)
        ok = Disconnect(pair.first) && ok;
    return ok;
}

bool CKDR7Card::GetPossibleConnections(KDR7XptPossibleConnections& possibleConnections)
{
    possibleConnections.clear();
    // Without the ROM there is nothing to read, so the empty result comes with false.
    if (!HasCanConnectROM())
        return false;
    std::vector<KDR7RegInfo> reads;
    if (!CKDR7SignalRouter::MakeRouteROMRegisters(reads) || !ReadRegisters(reads))
        return false;
    return CKDR7SignalRouter::GetPossibleConnections(reads, possibleConnections);
}

// ---------------------------------------------------------------------------
// Supported items

std::set<uint32_t> CKDR7Card::GetSupportedItems(KDR7EnumsID which)
{
    // Lets through the seven kinds worked out below; any other goes to the base class before a
    // remote or the device is asked.
    switch (which) {
    case KDR7_ENUMS_MODE:
    case KDR7_ENUMS_CHANNEL:
    case KDR7_ENUMS_REF_SOURCE:
    case KDR7_ENUMS_AUDIO_RATE:
    case KDR7_ENUMS_AUDIO_SOURCE:
    case KDR7_ENUMS_WIDGET:
    case KDR7_ENUMS_CONVERSION_MODE:
        break;
    default:
        return CKDR7DriverInterface::GetSupportedItems(which);
    }
    std::set<uint32_t> items;
    // An answer from the remote is final. The device queries below serve a local card, or a remote
    // that did not answer.
    if (mRemote && mRemote->KDR7GetSupportedRemote(which, items))
        return items;
    // Drops whatever an unsuccessful remote query may have left in the set.
    items.clear();
    const KDR7DeviceID device = GetDeviceID();
    const bool canPlay = IsSupported(38);
    const bool canCapture = IsSupported(18);
    KDR7InputSourceSet sources;
    switch (which) {
    case KDR7_ENUMS_MODE:
        if (canPlay)
            items.insert(KDR7_MODE_DISPLAY);
        if (canCapture)
            items.insert(KDR7_MODE_CAPTURE);
        break;
    case KDR7_ENUMS_CHANNEL: {
        // Channels are numbered from 0, so a count of 4 gives 0, 1, 2 and 3.
        const uint32_t count = GetNumSupported(2025);
        for (uint32_t c = 0; c < count; ++c)
            items.insert(c);
        break;
    }
    case KDR7_ENUMS_REF_SOURCE:
        // Without playback the set stays empty, free run included.
        if (!canPlay)
            break;
        KDR7DeviceGetSupportedInputSources(device, sources, KDR7_INPUTSOURCES_ALL);
        for (KDR7InputSource source : sources) {
            const uint32_t reference = KDR7InputSourceToReferenceSource(source);
            // Numbers above 18 are left out, and the set keeps one entry when several inputs give
            // the same reference.
            if (reference <= 18)
                items.insert(reference);
        }
        items.insert(KDR7_REFERENCE_FREERUN);
        if (GetNumSupported(2035) != 0)
            items.insert(KDR7_REFERENCE_EXTERNAL);
        break;
    case KDR7_ENUMS_AUDIO_RATE:
        // Offered on every device; the two higher rates each depend on a feature of their own.
        items.insert(KDR7_AUDIO_48K);
        if (IsSupported(15))
            items.insert(KDR7_AUDIO_96K);
        if (IsSupported(83))
            items.insert(KDR7_AUDIO_192K);
        break;
    case KDR7_ENUMS_AUDIO_SOURCE:
        // Audio sources depend on capture, where the reference sources above depend on playback.
        if (!canCapture)
            break;
        KDR7DeviceGetSupportedInputSources(device, sources, KDR7_INPUTSOURCES_ALL);
        for (KDR7InputSource source : sources) {
            const uint32_t audio = KDR7InputSourceToAudioSource(source);
            if (audio <= 4)
                items.insert(audio);
        }
        break;
    case KDR7_ENUMS_WIDGET: {
        KDR7WidgetIDSet widgets;
        CKDR7SignalRouter::GetWidgetIDs(device, widgets);
        items.insert(widgets.begin(), widgets.end());
        break;
    }
    case KDR7_ENUMS_CONVERSION_MODE:
        // Tries the numbers 0 to 36 inclusive and keeps those the device accepts. A mode numbered
        // above 36 would not be listed unless this bound is raised.
        for (uint32_t mode = 0; mode <= 36; ++mode)
            if (KDR7DeviceCanDoConversionMode(device, static_cast<KDR7ConversionMode>(mode)))
                items.insert(mode);
        break;
    default:
        break;
    }
    return items;
}
