// Signal routing of the KDR7 crosspoint matrix, independent of any card.
//
// Every widget input of a card (frame store, colour-space converter, LUT,
// SDI output, 425 mux ...) is an input crosspoint, every widget output an
// output crosspoint; each input picks the output that feeds it through one
// byte of a 32-bit crosspoint-select register. This header holds:
//   - CKDR7SignalRouter: a routing table (input -> output) with its register
//     form, its text forms (listing, code, parser) and, as statics, the front
//     of the crosspoint and widget knowledge base;
//   - RoutingExpert: the process-wide knowledge base itself (names of every
//     crosspoint, owning widgets, widget channels and types, input classes);
//   - the channel-to-crosspoint helpers the video engine routes with.
// The card applies and reads routings through its own routing operations
// (kdr7card.h, kdr7cardrouting.cpp).
#ifndef KDR7SIGNALROUTER_H
#define KDR7SIGNALROUTER_H

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "kdr7messages.h"
#include "kdr7types.h"
#include "system/refptr.h"
#include "system/zuklock.h"

// One routing: for each input crosspoint the output crosspoint feeding it,
// walked in ascending input order.
typedef std::map<KDR7InputCrosspointID, KDR7OutputCrosspointID> KDR7XptConnections;
typedef KDR7XptConnections::const_iterator KDR7XptConnectionsConstIter;
// Every (input, output) pair the firmware's route ROM permits.
typedef std::multimap<KDR7InputCrosspointID, KDR7OutputCrosspointID> KDR7XptPossibleConnections;
typedef std::set<KDR7InputCrosspointID> KDR7InputXptIDSet;
typedef std::set<KDR7OutputCrosspointID> KDR7OutputXptIDSet;
typedef std::set<KDR7WidgetID> KDR7WidgetIDSet;
typedef std::set<KDR7WidgetType> KDR7WidgetTypeSet;

// Route ROM: four registers per input crosspoint (3068 + 4n ... 3071 + 4n).
constexpr uint32_t kKDR7RouteROMFirstRegister = 3072;
constexpr uint32_t kKDR7RouteROMLastRegister = 4095;
// Register 67 bit 0: the firmware carries a route ROM.
constexpr uint32_t kKDR7RegCanConnectROM = 67;
// Highest input crosspoint number the card addresses.
constexpr uint32_t kKDR7LastInputCrosspoint = 132;

// Byte i of a crosspoint-select register.
extern const uint32_t sSignalRouterRegMasks[4];
extern const uint32_t sSignalRouterRegShifts[4];

// One crosspoint-select write as register, mask, shift, value.
struct KDR7RoutingEntry {
    uint32_t registerNum = 0;
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t value = 0;
    KDR7RoutingEntry& operator=(const KDR7RegInfo& info);
};

class CKDR7SignalRouter {
   public:
    // Options of the code rendering (ToCodeString, PrintCode).
    struct PrintCodeConfig {
        PrintCodeConfig();
        bool mWithComments;
        bool mWithDeclarations;
        bool mForRouter;  // CKDR7SignalRouter/AddConnection instead of CKDR7Card/Connect
        std::string mCommentPrefix;
        std::string mCommentSuffix;
        std::string mClassPrefix;
        std::string mClassSuffix;
        std::string mVariablePrefix;
        std::string mVariableSuffix;
        std::string mXptPrefix;
        std::string mXptSuffix;
        std::string mFunctionPrefix;
        std::string mFunctionSuffix;
        std::string mCardVariable;
        std::string mRouterVariable;
        std::string mLineEnd;
        std::string mCommentGap;
        KDR7XptConnections mAddedConnections;    // marked "New"
        KDR7XptConnections mPreviousOutputs;     // "Changed from" their earlier output
        KDR7XptConnections mRemovedConnections;  // listed as removed
    };

    CKDR7SignalRouter() = default;
    CKDR7SignalRouter(const CKDR7SignalRouter&) = default;
    CKDR7SignalRouter& operator=(const CKDR7SignalRouter&) = default;
    virtual ~CKDR7SignalRouter();

    // ---- table
    // Adds the pair when the input has no entry yet (an existing entry stays).
    virtual bool AddConnection(KDR7InputCrosspointID input, KDR7OutputCrosspointID output = KDR7_XptBlack);
    // Removes the entry only when the input is fed by exactly that output.
    virtual bool RemoveConnection(KDR7InputCrosspointID input, KDR7OutputCrosspointID output);
    virtual bool HasConnection(KDR7InputCrosspointID input, KDR7OutputCrosspointID output) const;
    virtual bool HasInput(KDR7InputCrosspointID input) const;
    // KDR7_XptBlack when the input has no entry.
    virtual KDR7OutputCrosspointID GetConnectedOutput(KDR7InputCrosspointID input) const;
    virtual void Reset();
    // Refills the table from crosspoint-select register values (non-zero bytes only).
    virtual bool ResetFromRegisters(const KDR7InputXptIDSet& inputs, const std::vector<KDR7RegInfo>& values);
    virtual bool ResetFrom(const KDR7XptConnections& connections);
    virtual uint32_t GetNumberOfConnections() const;
    virtual bool IsEmpty() const;
    virtual KDR7XptConnections GetConnections() const;
    // One masked write per connection; false (and an empty list) when an
    // input has no crosspoint-select byte.
    virtual bool GetRegisterWrites(std::vector<KDR7RegInfo>& writes) const;
    // onlyHere: this table's pairs whose input the other lacks; routedDifferently:
    // the other table's output for inputs both route differently; onlyThere: the
    // other's pairs whose input this lacks. True when equal.
    virtual bool Compare(const CKDR7SignalRouter& other, KDR7XptConnections& onlyHere,
                         KDR7XptConnections& routedDifferently, KDR7XptConnections& onlyThere) const;
    virtual bool operator==(const CKDR7SignalRouter& other) const;
    virtual bool operator!=(const CKDR7SignalRouter& other) const;
    // displayForm: a count line and compact display names; otherwise one
    // "short <== short" line per connection.
    virtual std::ostream& Print(std::ostream& os, bool displayForm = true) const;
    virtual bool PrintCode(std::string& code, const PrintCodeConfig& config) const;

    // ---- comparison of connection maps
    static bool CompareConnections(const KDR7XptConnections& first, const KDR7XptConnections& second,
                                   KDR7XptConnections& newInSecond, KDR7XptConnections& goneFromFirst);

    // ---- register forms
    static bool GetConnectionsFromRegs(const KDR7InputXptIDSet& inputs, const std::vector<KDR7RegInfo>& values,
                                       KDR7XptConnections& connections);
    static bool GetAllRoutingRegInfos(const KDR7InputXptIDSet& inputs, std::vector<KDR7RegInfo>& reads);
    static bool GetRouteROMInfoFromReg(uint32_t registerNum, uint32_t value, KDR7InputCrosspointID& input,
                                       KDR7OutputXptIDSet& outputs, bool append = false);
    static bool GetPossibleConnections(const std::vector<KDR7RegInfo>& romValues,
                                       KDR7XptPossibleConnections& possible);
    static bool MakeRouteROMRegisters(std::vector<KDR7RegInfo>& reads);

    // ---- text forms
    static bool ToCodeString(std::string& code, const KDR7XptConnections& connections,
                             const PrintCodeConfig& config = PrintCodeConfig());
    // Arrow lines ("FB1 <== SDIIn1") or call lines ("device.Connect (a, b);").
    static bool CreateFromString(const std::string& text, KDR7XptConnections& connections);
    static bool CreateFromString(const std::string& text, CKDR7SignalRouter& table);
    // Short names of the knowledge base (empty text when none).
    static std::string KDR7InputCrosspointIDToString(KDR7InputCrosspointID input);
    static std::string KDR7OutputCrosspointIDToString(KDR7OutputCrosspointID output);
    // Case-insensitive names (enumerator, short name or alias): -1 / 0 on a miss.
    static KDR7InputCrosspointID StringToKDR7InputCrosspointID(const std::string& name);
    static KDR7OutputCrosspointID StringToKDR7OutputCrosspointID(const std::string& name);

    // ---- knowledge base
    static bool Initialize();
    static bool IsInitialized();
    static bool Deinitialize();
    static bool IsRGBOnlyInputXpt(KDR7InputCrosspointID input);
    static bool IsYUVOnlyInputXpt(KDR7InputCrosspointID input);
    static bool IsKeyInputXpt(KDR7InputCrosspointID input);
    static KDR7Channel WidgetIDToChannel(KDR7WidgetID widget);
    static KDR7WidgetID WidgetIDFromTypeAndChannel(KDR7WidgetType type, KDR7Channel channel);
    static KDR7WidgetType WidgetIDToType(KDR7WidgetID widget);
    static bool IsSDIWidgetType(KDR7WidgetType type);
    static bool IsSDIInputWidgetType(KDR7WidgetType type);
    static bool IsSDIOutputWidgetType(KDR7WidgetType type);
    static bool Is3GSDIWidgetType(KDR7WidgetType type);
    static bool Is12GSDIWidgetType(KDR7WidgetType type);
    static bool IsDualLinkWidgetType(KDR7WidgetType type);
    static bool IsDualLinkInWidgetType(KDR7WidgetType type);
    static bool IsDualLinkOutWidgetType(KDR7WidgetType type);
    static bool IsHDMIWidgetType(KDR7WidgetType type);
    static bool IsHDMIInWidgetType(KDR7WidgetType type);
    static bool IsHDMIOutWidgetType(KDR7WidgetType type);
    static bool GetWidgetInputs(KDR7WidgetID widget, KDR7InputXptIDSet& inputs);
    static bool GetWidgetOutputs(KDR7WidgetID widget, KDR7OutputXptIDSet& outputs);
    static bool GetWidgetsForInput(KDR7InputCrosspointID input, KDR7WidgetIDSet& widgets);
    static bool GetWidgetsForOutput(KDR7OutputCrosspointID output, KDR7WidgetIDSet& widgets);
    // The widgets a device model has (no knowledge base needed).
    static bool GetWidgetIDs(KDR7DeviceID device, KDR7WidgetIDSet& widgets);
    static bool GetAllWidgetInputs(KDR7DeviceID device, KDR7InputXptIDSet& inputs);
    // The lowest owning widget the model has (any model for DEVICE_ID_NOTFOUND).
    static bool GetWidgetForInput(KDR7InputCrosspointID input, KDR7WidgetID& widget,
                                  KDR7DeviceID device = DEVICE_ID_NOTFOUND);
    static bool GetWidgetForOutput(KDR7OutputCrosspointID output, KDR7WidgetID& widget,
                                   KDR7DeviceID device = DEVICE_ID_NOTFOUND);

   private:
    std::string LogPrefix(const char* operation) const;
    KDR7XptConnections mConnections;
};

std::ostream& operator<<(std::ostream& os, const CKDR7SignalRouter& table);
std::ostream& operator<<(std::ostream& os, const KDR7OutputXptIDSet& outputs);
std::ostream& operator<<(std::ostream& os, const KDR7InputXptIDSet& inputs);
std::ostream& operator<<(std::ostream& os, const KDR7WidgetIDSet& widgets);
std::ostream& operator<<(std::ostream& os, const KDR7XptConnections& connections);

// The crosspoint and widget knowledge base: fixed tables, built once per
// instance. One instance is shared by the process (GetInstance); every query
// holds the instance's own (recursive) lock.
class RoutingExpert {
   public:
    static ZUKRefPtr<RoutingExpert> GetInstance(bool create = true);
    static bool DisposeInstance();
    static uint32_t NumInstances();

    RoutingExpert();
    ~RoutingExpert();
    RoutingExpert(const RoutingExpert&) = delete;
    RoutingExpert& operator=(const RoutingExpert&) = delete;

    std::string InputXptToString(KDR7InputCrosspointID input) const;
    std::string OutputXptToString(KDR7OutputCrosspointID output) const;
    KDR7InputCrosspointID StringToInputXpt(const std::string& name) const;
    KDR7OutputCrosspointID StringToOutputXpt(const std::string& name) const;
    // True when the text (blanks around it and letter case ignored) names an output.
    bool HasOutputName(const std::string& name) const;
    KDR7WidgetType WidgetIDToType(KDR7WidgetID widget);
    KDR7Channel WidgetIDToChannel(KDR7WidgetID widget);
    KDR7WidgetID WidgetIDFromTypeAndChannel(KDR7WidgetType type, KDR7Channel channel);
    bool GetWidgetsForInput(KDR7InputCrosspointID input, KDR7WidgetIDSet& widgets) const;
    bool GetWidgetsForOutput(KDR7OutputCrosspointID output, KDR7WidgetIDSet& widgets) const;
    bool GetWidgetInputs(KDR7WidgetID widget, KDR7InputXptIDSet& inputs) const;
    bool GetWidgetOutputs(KDR7WidgetID widget, KDR7OutputXptIDSet& outputs) const;
    bool IsOutputXptValid(KDR7OutputCrosspointID output) const;
    bool IsRGBOnlyInputXpt(KDR7InputCrosspointID input) const;
    bool IsYUVOnlyInputXpt(KDR7InputCrosspointID input) const;
    bool IsKeyInputXpt(KDR7InputCrosspointID input) const;
    bool IsSDIWidget(KDR7WidgetType type) const;
    bool Is3GSDIWidget(KDR7WidgetType type) const;
    bool Is12GSDIWidget(KDR7WidgetType type) const;
    bool IsSDIInWidget(KDR7WidgetType type) const;
    bool IsSDIOutWidget(KDR7WidgetType type) const;
    bool IsDualLinkWidget(KDR7WidgetType type) const;
    bool IsDualLinkInWidget(KDR7WidgetType type) const;
    bool IsDualLinkOutWidget(KDR7WidgetType type) const;
    bool IsHDMIWidget(KDR7WidgetType type) const;
    bool IsHDMIInWidget(KDR7WidgetType type) const;
    bool IsHDMIOutWidget(KDR7WidgetType type) const;

    // Table sizes (for diagnostics and tests).
    size_t NumInputNames() const;
    size_t NumOutputNames() const;
    size_t NumNamedInputs() const;
    size_t NumNamedOutputs() const;
    size_t NumWidgets() const;

   private:
    void InitInputXpt2String();
    void InitOutputXpt2String();
    void InitInputXpt2WidgetIDs();
    void InitOutputXpt2WidgetIDs();
    void InitWidgetIDToChannels();
    void InitWidgetIDToWidgetTypes();
    bool InSet(const KDR7WidgetTypeSet& set, KDR7WidgetType type) const;

    mutable ZUKLock mLock;
    std::map<std::string, KDR7InputCrosspointID> mString2InputXpt;
    std::map<KDR7InputCrosspointID, std::string> mInputXpt2String;
    std::multimap<KDR7InputCrosspointID, KDR7WidgetID> mInputXpt2WidgetIDs;
    std::map<std::string, KDR7OutputCrosspointID> mString2OutputXpt;
    std::map<KDR7OutputCrosspointID, std::string> mOutputXpt2String;
    std::multimap<KDR7OutputCrosspointID, KDR7WidgetID> mOutputXpt2WidgetIDs;
    std::multimap<KDR7WidgetID, KDR7OutputCrosspointID> mWidgetID2OutputXpts;
    std::multimap<KDR7WidgetID, KDR7InputCrosspointID> mWidgetID2InputXpts;
    std::multimap<KDR7WidgetID, KDR7Channel> mWidget2Channels;
    std::multimap<KDR7WidgetID, KDR7WidgetType> mWidget2Types;
    KDR7InputXptIDSet mRGBOnlyInputXpts;
    KDR7InputXptIDSet mYUVOnlyInputXpts;
    KDR7InputXptIDSet mKeyInputXpts;
    KDR7WidgetTypeSet mSDIWidgetTypes;
    KDR7WidgetTypeSet m3GSDIWidgetTypes;
    KDR7WidgetTypeSet m12GSDIWidgetTypes;
    KDR7WidgetTypeSet mSDIInWidgetTypes;
    KDR7WidgetTypeSet mSDIOutWidgetTypes;
    KDR7WidgetTypeSet mDualLinkWidgetTypes;
    KDR7WidgetTypeSet mDualLinkInWidgetTypes;
    KDR7WidgetTypeSet mDualLinkOutWidgetTypes;
    KDR7WidgetTypeSet mHDMIWidgetTypes;
    KDR7WidgetTypeSet mHDMIInWidgetTypes;
    KDR7WidgetTypeSet mHDMIOutWidgetTypes;
};

// ---------------------------------------------------------------------------
// Channel-to-crosspoint helpers: -1 (inputs) or 255 (outputs) for a channel
// above KDR7_CHANNEL8; -1 or KDR7_XptBlack where the channel lacks the widget.
KDR7InputCrosspointID GetFrameBufferInputXptFromChannel(KDR7Channel channel, bool ds2 = false);
KDR7InputCrosspointID GetCSCInputXptFromChannel(KDR7Channel channel, bool key = false);
KDR7InputCrosspointID GetLUTInputXptFromChannel(KDR7Channel channel);
KDR7InputCrosspointID GetDLInInputXptFromChannel(KDR7Channel channel, bool linkB = false);
KDR7InputCrosspointID GetDLOutInputXptFromChannel(KDR7Channel channel);
KDR7InputCrosspointID GetSDIOutputInputXpt(KDR7Channel channel, bool ds2 = false);
KDR7InputCrosspointID GetMixerFGInputXpt(KDR7Channel channel, bool key = false);
KDR7InputCrosspointID GetMixerBGInputXpt(KDR7Channel channel, bool key = false);
KDR7InputCrosspointID GetTSIMuxInputXptFromChannel(KDR7Channel channel, bool linkB = false);
KDR7InputCrosspointID GetOutputDestInputXpt(KDR7OutputDestination destination, bool ds2 = false,
                                            uint16_t hdmiQuadrant = 0xFFFF);
KDR7OutputCrosspointID GetCSCOutputXptFromChannel(KDR7Channel channel, bool key = false, bool rgb = false);
KDR7OutputCrosspointID GetLUTOutputXptFromChannel(KDR7Channel channel);
KDR7OutputCrosspointID GetFrameBufferOutputXptFromChannel(KDR7Channel channel, bool rgb = false, bool ds2 = false);
KDR7OutputCrosspointID GetSDIInputOutputXptFromChannel(KDR7Channel channel, bool ds2 = false);
KDR7OutputCrosspointID GetDLOutOutputXptFromChannel(KDR7Channel channel, bool ds2 = false);
KDR7OutputCrosspointID GetDLInOutputXptFromChannel(KDR7Channel channel);
KDR7OutputCrosspointID GetMixerOutputXptFromChannel(KDR7Channel channel, bool key = false);
KDR7OutputCrosspointID GetTSIMuxOutputXptFromChannel(KDR7Channel channel, bool linkB = false, bool rgb = false);
KDR7OutputCrosspointID GetInputSourceOutputXpt(KDR7InputSource source, bool sdiDS2 = false, bool hdmiRGB = false,
                                               uint16_t hdmiQuadrant = 0);

#endif  // KDR7SIGNALROUTER_H
