// Device-model knowledge base of the KDR7 family.
//
// The capability data is kept in the same shape engineers read it in the
// hardware notes: for every query the table rows (1..66, see kModelIDs) that
// answer true, or the value each row answers. The row lists are parsed at
// compile time into bit sets and value arrays, so a malformed list fails the
// build and every query is a constant-data lookup at run time.
#include "kdr7devicefeatures.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <stdexcept>

#include "kdr7enumstrings.h"
#include "kdr7sdkutils.h"
#include "kdr7utils.h"

namespace {

// ---------------------------------------------------------------------------
// Model rows
// ---------------------------------------------------------------------------

// Ascending by value; the position + 1 is the model's table row.
constexpr KDR7DeviceID kModelIDs[kKDR7NumDeviceModels] = {
    DEVICE_ID_SABREL1,  // row 1
    DEVICE_ID_MIVOULQ,  // row 2
    DEVICE_ID_MIVOULQDVI,  // row 3
    DEVICE_ID_QOEXPRESS,  // row 4
    DEVICE_ID_SABREL22,  // row 5
    DEVICE_ID_MIVO3G,  // row 6
    DEVICE_ID_SABREL3G,  // row 7
    DEVICE_ID_MIVO3GQUAD,  // row 8
    DEVICE_ID_MIVOULVOPLUS,  // row 9
    DEVICE_ID_QOXT,  // row 10
    DEVICE_ID_SABREL24,  // row 11
    DEVICE_ID_PLINK,  // row 12
    DEVICE_ID_QO4K,  // row 13
    DEVICE_ID_QO4KUFC,  // row 14
    DEVICE_ID_MIVO4,  // row 15
    DEVICE_ID_MIVO4UFC,  // row 16
    DEVICE_ID_SABREL88,  // row 17
    DEVICE_ID_SABREL44,  // row 18
    DEVICE_ID_SABRELHEVC,  // row 19
    DEVICE_ID_MIVOIP_2022,  // row 20
    DEVICE_ID_MIVOIP_4CH_2SFP,  // row 21
    DEVICE_ID_MIVOIP_1RX_1TX_1SFP_J2K,  // row 22
    DEVICE_ID_MIVOIP_2TX_1SFP_J2K,  // row 23
    DEVICE_ID_MIVOIP_1RX_1TX_2110,  // row 24
    DEVICE_ID_MIVOIP_2110,  // row 25
    DEVICE_ID_MIVOIP_2110_RGB12,  // row 26
    DEVICE_ID_SABRELGREV,  // row 27
    DEVICE_ID_QO4KPLUS,  // row 28
    DEVICE_ID_QOIP_2022,  // row 29
    DEVICE_ID_QOIP_2110,  // row 30
    DEVICE_ID_QOIP_2110_RGB12,  // row 31
    DEVICE_ID_MIVO1,  // row 32
    DEVICE_ID_MIVOHDMI,  // row 33
    DEVICE_ID_MIVO5,  // row 34
    DEVICE_ID_MIVO5_8KMK,  // row 35
    DEVICE_ID_MIVO5_8K,  // row 36
    DEVICE_ID_MIVO5_2X4K,  // row 37
    DEVICE_ID_MIVO5_3DLUT,  // row 38
    DEVICE_ID_MIVO5_OE1,  // row 39
    DEVICE_ID_MIVO5_OE2,  // row 40
    DEVICE_ID_MIVO5_OE3,  // row 41
    DEVICE_ID_MIVO5_OE4,  // row 42
    DEVICE_ID_MIVO5_OE5,  // row 43
    DEVICE_ID_MIVO5_OE6,  // row 44
    DEVICE_ID_MIVO5_OE7,  // row 45
    DEVICE_ID_MIVO5_OE8,  // row 46
    DEVICE_ID_MIVO5_OE9,  // row 47
    DEVICE_ID_MIVO5_OE10,  // row 48
    DEVICE_ID_MIVO5_OE11,  // row 49
    DEVICE_ID_MIVO5_OE12,  // row 50
    DEVICE_ID_MIVO5_8K_MV_TX,  // row 51
    DEVICE_ID_SABREL44_8KMK,  // row 52
    DEVICE_ID_SABREL44_8K,  // row 53
    DEVICE_ID_SABREL44_2X4K,  // row 54
    DEVICE_ID_SABREL44_PLNR,  // row 55
    DEVICE_ID_PLINK_PRO,  // row 56
    DEVICE_ID_QOX3,  // row 57
    DEVICE_ID_VORN_3DLUT,  // row 58
    DEVICE_ID_VORN_OE1,  // row 59
    DEVICE_ID_VORN_OE2,  // row 60
    DEVICE_ID_VORN_OE3,  // row 61
    DEVICE_ID_VORN_OE4,  // row 62
    DEVICE_ID_VORN_OE5,  // row 63
    DEVICE_ID_VORN_OE6,  // row 64
    DEVICE_ID_VORN_OE7,  // row 65
    DEVICE_ID_VORN_DIAGS,  // row 66
};

// Demands that each ID is strictly greater than the one before, so a duplicate fails as well as a
// swapped pair. It also catches a list that is shorter than kKDR7NumDeviceModels: the missing
// entries at the end are zero, and zero cannot exceed its neighbour.
constexpr bool ModelIDsAscending() {
    for (unsigned i = 1; i < kKDR7NumDeviceModels; ++i)
        if (static_cast<uint32_t>(kModelIDs[i - 1]) >= static_cast<uint32_t>(kModelIDs[i])) return false;
    return true;
}
// A new model has to go in at its place by value. That moves the rows after it, so the row lists
// below, and the row numbers written out in KDR7DeviceGetNumberFrameBuffers, must be renumbered in
// the same change.
static_assert(ModelIDsAscending(), "model table must be sorted for the row lookup");

// 1-based row of a model, 0 for anything else.
unsigned RowOf(KDR7DeviceID id) {
    // Compared as unsigned 32-bit numbers, exactly as in ModelIDsAscending, so the search and the
    // sort check agree on the order even for IDs with the top bit set.
    const uint32_t v = static_cast<uint32_t>(id);
    // The window is half open: hi is one past the last candidate. With 66 models the first probe
    // is mid = 33, which is row 34, and at most seven probes end in a match or in lo == hi.
    unsigned lo = 0, hi = kKDR7NumDeviceModels;
    while (lo < hi) {
        const unsigned mid = (lo + hi) / 2;
        const uint32_t m = static_cast<uint32_t>(kModelIDs[mid]);
        if (m == v) return mid + 1;
        if (m < v) lo = mid + 1; else hi = mid;
    }
    // Row 0 can be used as an index in the tables below: no row set has its bit, the numeric
    // tables hold 0 there and the item tables hold an empty set. Callers therefore need no
    // separate test for an unknown ID.
    return 0;
}

// ---------------------------------------------------------------------------
// Compile-time lists: "1-7, 9-10, 12"
// ---------------------------------------------------------------------------

template <std::size_t NBits>
struct BitSet {
    // One 64-bit word per 64 elements, rounded up: a row set of 67 bits takes 2 words and the set
    // of 415 video formats takes 7. The braces start the set empty.
    uint64_t w[(NBits + 63) / 64] = {};
    // The shifted one must be 64 bits wide, because shifting a 32-bit int by 32 or more is
    // undefined. Element 66 lands in word 1, bit 2. Set and Clear expect an index below NBits;
    // AddList checks this before it calls Set.
    constexpr void Set(unsigned i) { w[i / 64] |= uint64_t(1) << (i % 64); }
    constexpr void Clear(unsigned i) { w[i / 64] &= ~(uint64_t(1) << (i % 64)); }
    // The range test comes first, so a larger index answers false and does not read past the
    // words. The per-item queries rely on it: they cast an enum value to unsigned without a check,
    // and a negative or too large value simply becomes "not supported".
    constexpr bool Has(unsigned i) const { return i < NBits && ((w[i / 64] >> (i % 64)) & 1u) != 0; }
};

// Parses a decimal number at s[pos], skipping blanks.
constexpr unsigned ParseNumber(const char* s, std::size_t& pos) {
    while (s[pos] == ' ') ++pos;
    // A throw that is reached while a constexpr table is being computed is not a constant
    // expression, so the compiler stops at the bad list. The exceptions in the functions below
    // work in the same way.
    if (s[pos] < '0' || s[pos] > '9') throw std::logic_error("capability list: digit expected");
    unsigned v = 0;
    while (s[pos] >= '0' && s[pos] <= '9') v = v * 10 + unsigned(s[pos++] - '0');
    while (s[pos] == ' ') ++pos;
    // pos now stands behind the number and any blanks after it, so the caller finds '-', ',' or
    // the terminator next. For "9-10, 12" from position 0 the result is 9 with pos on the '-'.
    return v;
}

// Sets every element of a list such as "0-7, 12, 15-16" (or "none").
template <std::size_t NBits>
constexpr void AddList(BitSet<NBits>& set, const char* s) {
    // The chain of tests stops at the first character that differs, so a short string is not read
    // beyond its terminator. An empty string is not accepted as an empty list, since ParseNumber
    // then finds no digit; write "none".
    if (s[0] == 'n' && s[1] == 'o' && s[2] == 'n' && s[3] == 'e' && s[4] == 0) return;
    std::size_t pos = 0;
    // With "6, 8" the first round sets 6 and steps over the comma, and the second sets 8 and
    // returns at the terminator. A comma at the end of a list fails, because the next round finds
    // no digit.
    while (true) {
        const unsigned first = ParseNumber(s, pos);
        // A single number is handled as a range of length one, so the check and the loop below
        // serve both forms.
        unsigned last = first;
        if (s[pos] == '-') { ++pos; last = ParseNumber(s, pos); }
        // Refuses a reversed range such as "7-1" and any element the set has no bit for. In a row
        // list NBits is 67, so 66 is the highest number accepted.
        if (last < first || last >= NBits) throw std::logic_error("capability list: bad range");
        // Overlapping ranges inside one string are not reported; setting a bit twice has no
        // further effect. Only rows repeated across separate entries are caught, by the code that
        // builds the tables.
        for (unsigned i = first; i <= last; ++i) set.Set(i);
        if (s[pos] == 0) return;
        if (s[pos] != ',') throw std::logic_error("capability list: ',' expected");
        ++pos;
    }
}

// Row sets: bit r stands for table row r (1..66); bit 0 (no model) is never set.
using RowSet = BitSet<kKDR7NumDeviceModels + 1>;

// For capabilities that no model has. The query function still exists and answers false.
constexpr RowSet NoRows() { return RowSet{}; }
constexpr RowSet AllRows() {
    RowSet r{};
    // Starts at 1 so that bit 0 stays clear. With bit 0 set, an unknown ID would answer true to
    // every query whose table is built from this set.
    for (unsigned i = 1; i <= kKDR7NumDeviceModels; ++i) r.Set(i);
    return r;
}
constexpr RowSet RowList(const char* rows) {
    RowSet r{};
    AddList(r, rows);
    // AddList accepts 0, because bit 0 exists in the set, so it has to be refused here. A list
    // that named row 0 would make the query true for IDs that are not in the model table.
    if (r.Has(0)) throw std::logic_error("capability list: row 0 does not exist");
    return r;
}
// The choice between this and RowList decides what a newly added row answers: here it is true
// unless the row is listed, in RowList it is false unless listed. Check both kinds of table when a
// model is added.
constexpr RowSet AllRowsExcept(const char* rows) {
    RowSet r = AllRows();
    const RowSet x = RowList(rows);
    // Clears row by row and does not invert the words, because inverting would also set bit 0 and
    // the unused bits above row 66.
    for (unsigned i = 1; i <= kKDR7NumDeviceModels; ++i)
        if (x.Has(i)) r.Clear(i);
    return r;
}

// Numeric tables: the value of each row; index 0 (no model) answers 0.
struct RowValues {
    uint32_t v[kKDR7NumDeviceModels + 1] = {};
    // The bound keeps a row past the end from reading outside the array; it answers 0, as row 0
    // does.
    constexpr uint32_t At(unsigned row) const { return row <= kKDR7NumDeviceModels ? v[row] : 0; }
};
// One entry of a numeric table: the value, and the rows that answer it in the notation of AddList.
struct ValueRows {
    uint32_t value;
    const char* rows;
};
// Index 0 is left at its initial 0, so even a table with the same value for all models answers 0
// for an unknown ID.
constexpr RowValues RowValuesAll(uint32_t value) {
    RowValues t{};
    for (unsigned i = 1; i <= kKDR7NumDeviceModels; ++i) t.v[i] = value;
    return t;
}
// The first argument is the answer of each row that no entry names. For kGetDACVersion it is 0,
// and rows 2-4, 6, 8-10 and 15-16 are then overwritten with 2.
constexpr RowValues RowValuesFrom(uint32_t others, std::initializer_list<ValueRows> listed) {
    RowValues t = RowValuesAll(others);
    // Remembers the rows over all entries. Without it a row listed under two values would quietly
    // take the later one.
    RowSet seen{};
    for (const ValueRows& vr : listed) {
        const RowSet rows = RowList(vr.rows);
        for (unsigned i = 1; i <= kKDR7NumDeviceModels; ++i) {
            if (!rows.Has(i)) continue;
            if (seen.Has(i)) throw std::logic_error("capability table: row listed twice");
            seen.Set(i);
            t.v[i] = vr.value;
        }
    }
    return t;
}

// ---- generated: boolean capability tables ----
constexpr RowSet kCanDoSDVideo = AllRows();
constexpr RowSet kCanDoHDVideo = AllRows();
constexpr RowSet kCanDo2KVideo = RowList("6, 8");
// Only the exceptions are written down, so rows 8, 11, 13 and 15 answer true because they are
// missing from the string.
constexpr RowSet kCanDo4KVideo = AllRowsExcept("1-7, 9-10, 12, 14, 16, 20-24, 29, 32, 57");
constexpr RowSet kCanDo8KVideo = RowList("35-37, 51-54");
constexpr RowSet kCanDoHFRRGB = AllRowsExcept("1-14, 16, 19-27, 29-33, 52");
constexpr RowSet kCanDo12GSDI = RowList("28, 34-56, 58-66");
// A subset of the set above: rows 28 and 34 have 12G SDI but are not listed here. Besides
// answering its own query, membership makes KDR7DeviceGetNumberFrameBuffers set aside four buffers
// per audio system instead of one.
constexpr RowSet kCanDo12gRouting = RowList("35-56, 58-66");
constexpr RowSet kCanDo425Mux = RowList("13, 15, 17-19, 25-26, 28-31, 33-34");
constexpr RowSet kCanDo3GLevelConversion = AllRowsExcept("1-12, 22-23, 27, 33");
constexpr RowSet kCanDoRGBLevelAConversion = AllRowsExcept("1-12, 19, 22-23, 27, 33, 52, 55");
constexpr RowSet kCanDoDualLink = AllRowsExcept("1-5, 7, 9, 11-12, 19, 22-23, 25, 27, 30, 33, 55");
constexpr RowSet kCanDoMultiFormat = AllRowsExcept("1-12, 14, 16, 27, 32, 56");
constexpr RowSet kCanDoQuarterExpand = AllRowsExcept("1, 5, 11, 19, 27, 33");
constexpr RowSet kCanDoIsoConvert = RowList("2-3, 6, 10, 14, 16");
constexpr RowSet kCanDoDVCProHD = RowList("2-4, 6, 8-10, 12, 14, 16");
constexpr RowSet kCanDoHDV = RowList("2-4, 6, 9-10, 12, 14, 16");
// This capability and the two below it are false for every ID.
constexpr RowSet kCanDoProRes = NoRows();
constexpr RowSet kCanDoQREZ = NoRows();
constexpr RowSet kCanDoRateConvert = NoRows();
constexpr RowSet kCanDoJ2K = RowList("22-23");
// These are the same rows that have a non-zero count in kGetNum2022ChannelsSFP1, and the next set
// picks its rows out of them. A new IP model has to be entered in each of these tables.
constexpr RowSet kCanDoIP = RowList("20-26, 29-31");
constexpr RowSet kCanDo2110 = RowList("24-26, 30-31");
// The excluded rows are those whose entry in kInputSourceGroups is "none". Rows 27 and 33 have no
// SDI input but do list HDMI sources, so they stay in.
constexpr RowSet kCanDoCapture = AllRowsExcept("12, 23, 26, 31, 56");
// Leaves out the two rows whose kGetNumVideoOutputs is 0. The two tables are not linked in code
// and have to be kept in agreement by hand.
constexpr RowSet kCanDoPlayback = AllRowsExcept("27, 33");
constexpr RowSet kCanDoFrameStore1Display = AllRowsExcept("1, 27, 33");
constexpr RowSet kCanDoRGBPlusAlphaOut = AllRowsExcept("1-4, 12, 19, 27, 36, 51-53, 55-56");
constexpr RowSet kCanDoEnhancedCSC = AllRowsExcept("1-14, 16, 19, 22-23, 27-30, 33, 36, 51-53, 55-57");
constexpr RowSet kCanDoVideoProcessing = AllRowsExcept("1, 4, 12, 19, 27, 33, 35-37, 51-56");
constexpr RowSet kCanDoDSKOpacity = RowList("2-3, 6-8, 10-11, 13-16, 20-26, 28-32, 34, 37, 54, 57");
constexpr RowSet kCanDoCustomAnc = AllRowsExcept("1-12, 22-23, 27");
constexpr RowSet kCanDoCustomAux = RowList("33");
constexpr RowSet kCanDoSDIErrorChecks = RowList("17-18, 32, 36, 51-55");
constexpr RowSet kCanDoFramePulseSelect = RowList("28");
// Lists the rows with a non-zero kGetNumAnalogVideoInputs; the next set relates to
// kGetNumAnalogVideoOutputs in the same way.
constexpr RowSet kCanDoAnalogVideoIn = RowList("2-3, 9");
constexpr RowSet kCanDoAnalogVideoOut = RowList("2-4, 6, 8-10, 15-16");
constexpr RowSet kCanDoHDMIHDROut = AllRowsExcept("1-12, 14, 16-19, 27, 32-33, 52-53, 55");
constexpr RowSet kCanDoHDMIMultiView = RowList("34-38, 51, 57-58, 66");
constexpr RowSet kCanDoHDMIOutStereo = AllRowsExcept("1-5, 7, 9, 11-13, 17-19, 27-30, 32-33, 52-53, 55-57");
constexpr RowSet kCanDoStereoIn = RowList("5-6, 8, 10-11, 13-18, 20-21, 24, 28-30, 34-37, 51-55, 57");
constexpr RowSet kCanDoStereoOut = RowList("5-6, 8, 10-11, 13-18, 20-21, 24-26, 28-31, 34-37, 51-55, 57");
constexpr RowSet kCanDoBreakoutBox = AllRowsExcept("1, 4-5, 7, 10-14, 17-33, 52-53, 55-57");
constexpr RowSet kCanDisableUFC = RowList("6");
// The excluded rows are those with 0 in kGetNumAESAudioInputChannels, so a change to one list
// calls for the same change to the other.
constexpr RowSet kCanDoAESAudioIn = AllRowsExcept("1, 5, 7, 10-14, 17-21, 24-26, 28-33, 52-53, 55-57");
constexpr RowSet kCanDoAnalogAudio = RowList("2-4, 6, 8-10, 13-16, 28-31, 57");
constexpr RowSet kCanDoAudio96K = RowList("2-4, 6, 8, 10-18, 20-21, 24, 27-30, 57");
// Neither this set nor the 96K set contains the other: row 34 is only here, row 2 only there, and
// row 28 is in both. Test the rate that is needed and do not infer one from the other.
constexpr RowSet kCanDoAudio192K = RowList("28, 34-51, 57-66");
constexpr RowSet kCanDoAudioDelay = AllRowsExcept("1-12, 27, 33");
constexpr RowSet kCanDoAudioMixer = RowList("13, 15, 28-32, 34, 57");
constexpr RowSet kCanDoMultiLinkAudio = RowList("17-18, 34-38, 51, 58, 66");
constexpr RowSet kCanDoPCMControl = AllRowsExcept("1-12, 19, 22-23, 27, 33");
constexpr RowSet kCanDoPCMDetection = AllRowsExcept("1-14, 16, 19-31, 33, 56-57");
// Membership also chooses how KDR7DeviceGetNumberFrameBuffers works. Rows in the set get their
// count from the memory size; the ten rows left out use fixed counts in a switch. A further row
// left out here needs a case there, or its count is 0.
constexpr RowSet kCanDoStackedAudio = AllRowsExcept("1-7, 9-10, 12");
constexpr RowSet kCanChangeEmbeddedAudioClock = AllRowsExcept("27, 32");
constexpr RowSet kHasAudioMonitorRCAJacks = RowList("4, 13-14, 34");
constexpr RowSet kHasBiDirectionalAnalogAudio = RowList("28-30, 57");
constexpr RowSet kHasHeadphoneJack = RowList("4, 10, 13-14, 28-31, 57");
constexpr RowSet kHasLEDAudioMeters = RowList("10, 13-14, 28-31, 57");
// An independent list, not derived from the LTC counts: rows 9, 22 and 23 answer true although
// their input and output counts are both 0.
constexpr RowSet kCanDoLTC = AllRowsExcept("12, 20-21, 24-27, 33, 38-50, 56, 58-66");
constexpr RowSet kCanDoLTCInOnRefPort = RowList("1-4, 7, 10-11, 13-14, 17-19, 22-23, 28-32, 34-37, 51-55");
constexpr RowSet kCanDoRP188 = AllRowsExcept("27, 33");
// TCIndexUsable uses this as well: without it the timecode indexes 19 to 26 are refused.
constexpr RowSet kCanDoVITC2 = AllRowsExcept("1-12, 27, 33");
constexpr RowSet kCanDoMSI = AllRowsExcept("1-9, 11");
constexpr RowSet kCanDoPIO = NoRows();
constexpr RowSet kCanDoThunderbolt = RowList("10, 12-14, 28-31, 57");
constexpr RowSet kCanDoWarmBootFPGA = AllRowsExcept("1-14, 16, 19-33, 57");
constexpr RowSet kCanDoProgrammableRS422 = RowList("13-18, 28, 34-37, 51-55, 57");
constexpr RowSet kCanMeasureTemperature = AllRowsExcept("12");
constexpr RowSet kCanThermostat = RowList("13-14, 28-32, 57");
constexpr RowSet kCanReportFailSafeLoaded = RowList("34-56, 58-66");
constexpr RowSet kCanReportFrameSize = AllRowsExcept("1-9");
constexpr RowSet kCanReportRunningFirmwareDate = AllRowsExcept("1-12, 19, 27");
constexpr RowSet kCanChangeFrameBufferSize = AllRows();
constexpr RowSet kSoftwareCanChangeFrameBufferSize = AllRowsExcept("1-5, 7-9, 12");
constexpr RowSet kHasBiDirectionalSDI = AllRowsExcept("1-7, 9-10, 12, 14, 16, 19, 22-23, 26-27, 29, 31-33, 56");
constexpr RowSet kHasHEVCM30 = NoRows();
constexpr RowSet kHasHEVCM31 = RowList("19");
constexpr RowSet kHasNWL = RowList("6, 8, 10-27, 32");
constexpr RowSet kHasPCIeGen2 = RowList("6, 8-27, 31-32, 57");
constexpr RowSet kHasRetailSupport = AllRowsExcept("1, 5, 7, 11, 17-19, 35-36, 51-53, 55-56");
constexpr RowSet kHasRotaryEncoder = RowList("56");
constexpr RowSet kHasSDIRelays = RowList("11");
constexpr RowSet kHasSPIFlash = AllRows();
constexpr RowSet kHasSPIFlashSerial = AllRowsExcept("1-5, 7, 20-26");
// Shares no row with kHasNWL. Rows 1-5, 7 and 9 are in neither set, so a false answer from one
// query does not imply the other.
constexpr RowSet kHasXilinxDMA = AllRowsExcept("1-27, 32");
constexpr RowSet kIs64Bit = AllRows();
constexpr RowSet kIsDirectAddressable = AllRows();
// The Thunderbolt rows plus row 4.
constexpr RowSet kIsExternalToHost = RowList("4, 10, 12-14, 28-31, 57");
constexpr RowSet kIsSupported = AllRows();
constexpr RowSet kNeedsRoutingSetup = AllRows();
// ---- generated: numeric capability tables ----
constexpr RowValues kGetActiveMemorySize = RowValuesFrom(0xf8000000, {{0x8000000, "12"}, {0xc000000, "10"}, {0x10000000, "1-4, 7, 9"}, {0x20000000, "5-6, 8, 11, 27"}, {0x37800000, "13-16, 20-26"}, {0x40000000, "17-19, 32, 56-57"}, {0x80000000, "28-31, 33-34"}});
constexpr RowValues kGetDACVersion = RowValuesFrom(0, {{2, "2-4, 6, 8-10, 15-16"}});
constexpr RowValues kGetDownConverterDelay = RowValuesFrom(0, {{1, "2-3, 6, 9-10, 14, 16"}});
// The default carries the newest rows: version 3 holds for rows 34-55 and 58-66, which appear
// nowhere in the entries. A model added to the end of the table would get it too.
constexpr RowValues kGetGenlockVersion = RowValuesFrom(3, {{0, "5, 33"}, {1, "1-4, 6-27, 32, 56-57"}, {2, "28-31"}});
constexpr RowValues kGetHDMIVersion = RowValuesFrom(4, {{0, "1, 5, 7, 9, 11, 17-19, 32, 52-55"}, {1, "2-4, 6, 8, 10, 12"}, {2, "13, 15, 21, 25-27, 57"}, {3, "14, 16, 20, 22-24"}});
constexpr RowValues kGetLUTVersion = RowValuesFrom(2, {{0, "19, 52-53, 55"}, {1, "1-16, 20-25, 27, 57"}});
// Known rows answer either 16 or 8, which is why the 2, 6 and 8 channel queries further down agree
// for every model in the table.
constexpr RowValues kGetMaxAudioChannels = RowValuesFrom(16, {{8, "2-4, 9, 12"}});
constexpr RowValues kGetMaxRegisterNumber = RowValuesFrom(511, {{151, "1"}, {235, "2-4, 12"}, {239, "9"}, {251, "7"}, {255, "5-6, 10"}, {313, "11"}, {319, "8"}, {358, "16"}, {375, "14"}});
constexpr RowValues kGetMaxTransferCount = RowValuesAll(0x1fffff);
constexpr RowValues kGetNum2022ChannelsSFP1 = RowValuesFrom(0, {{2, "21-23"}, {4, "20, 24-26, 29-31"}});
constexpr RowValues kGetNum2022ChannelsSFP2 = RowValuesFrom(0, {{2, "21"}});
constexpr RowValues kGetNum4kQuarterSizeConverters = RowValuesFrom(1, {{0, "1-12, 14, 16-20, 22-26, 32-33, 52-53, 55-57"}});
constexpr RowValues kGetNumAESAudioInputChannels = RowValuesFrom(8, {{0, "1, 5, 7, 10-14, 17-21, 24-26, 28-33, 52-53, 55-57"}, {2, "2-4, 9, 27"}, {16, "6, 8, 15-16, 22-23"}});
constexpr RowValues kGetNumAESAudioOutputChannels = RowValuesFrom(0, {{2, "2-4, 9"}, {8, "34-51, 54, 58-66"}, {16, "6, 8, 14-16"}});
constexpr RowValues kGetNumAnalogAudioInputChannels = RowValuesFrom(0, {{2, "2-3, 9"}, {8, "28-30, 57"}});
constexpr RowValues kGetNumAnalogAudioOutputChannels = RowValuesFrom(0, {{2, "2-4, 9"}, {8, "10, 13-14, 27-31, 57"}});
constexpr RowValues kGetNumAnalogVideoInputs = RowValuesFrom(0, {{1, "2-3, 9"}});
// The same rows as kCanDoAnalogVideoOut and kGetDACVersion. KDR7DeviceCanDoOutputDestination reads
// this count for destination 0.
constexpr RowValues kGetNumAnalogVideoOutputs = RowValuesFrom(0, {{1, "2-4, 6, 8-10, 15-16"}});
// Several results hang on these numbers: the host and mixer audio systems, KDR7DeviceCanDoAudioN
// and the buffers reserved for audio. Changing one of them also changes the frame-buffer count of
// a row with stacked audio.
constexpr RowValues kGetNumAudioSystems = RowValuesFrom(1, {{2, "5-6, 10, 14, 16, 32, 37, 54"}, {4, "8, 11, 13, 15, 18-26, 28-31, 33-36, 51-53, 55, 57"}, {8, "17"}});
constexpr RowValues kGetNumCrossConverters = RowValuesFrom(0, {{1, "2-3, 6, 10, 14, 16"}});
constexpr RowValues kGetNumCSCs = RowValuesFrom(4, {{0, "1, 4, 12, 36, 51, 53, 55"}, {1, "9, 56"}, {2, "2-3, 5-7, 10, 16, 22-23, 32, 35, 37, 54"}, {3, "14, 52"}, {5, "13, 15, 20-21, 28-31, 34"}, {8, "17, 33"}});
constexpr RowValues kGetNumDMAEngines = RowValuesFrom(2, {{3, "2-3, 5"}});
constexpr RowValues kGetNumDownConverters = RowValuesFrom(0, {{1, "2-4, 6, 9-10, 14, 16"}});
constexpr RowValues kGetNumEmbeddedAudioInputChannels = RowValuesFrom(16, {{0, "12, 26-27, 31, 33"}, {8, "2-4, 9"}});
constexpr RowValues kGetNumEmbeddedAudioOutputChannels = RowValuesFrom(16, {{0, "19, 27, 33"}, {8, "2-4, 9, 12"}});
// Not interchangeable with kGetNumVideoChannels: row 29 has 4 frame stores but 8 video channels,
// and row 54 has 2 and 4.
constexpr RowValues kGetNumFrameStores = RowValuesFrom(2, {{1, "4, 12, 56"}, {4, "8, 11, 13, 15, 18, 20-25, 27-30, 33-36, 51-53, 55, 57"}, {8, "17, 19"}});
constexpr RowValues kGetNumFrameSyncs = RowValuesAll(0);
constexpr RowValues kGetNumHDMIAudioInputChannels = RowValuesFrom(0, {{8, "2-4, 10, 13-14, 27-28, 33, 57"}});
constexpr RowValues kGetNumHDMIAudioOutputChannels = RowValuesFrom(8, {{0, "1, 5, 7, 9, 11, 17-19, 27, 32-33, 52-55"}});
// The rows listed here are the ones that also have HDMI sources in kInputSourceGroups. Row 33 has
// four inputs and, to match, the sources 1-4.
constexpr RowValues kGetNumHDMIVideoInputs = RowValuesFrom(0, {{1, "2-4, 10, 13-14, 27-28, 57"}, {4, "33"}});
constexpr RowValues kGetNumHDMIVideoOutputs = RowValuesFrom(1, {{0, "1, 5, 7, 9, 11, 17-19, 27, 32-33, 52-55"}});
constexpr RowValues kGetNumInputConverters = RowValuesFrom(0, {{1, "2-4, 6, 9-10, 14, 16"}});
constexpr RowValues kGetNumLTCInputs = RowValuesFrom(0, {{1, "1-4, 7, 10, 13-14, 19, 28-32, 57"}, {2, "5-6, 8, 11, 15-18, 34-37, 51-55"}});
constexpr RowValues kGetNumLTCOutputs = RowValuesFrom(0, {{1, "2-4, 10, 13-14, 17-18, 28, 57"}, {2, "5-6, 8, 11, 15-16, 34-37, 51, 54"}});
constexpr RowValues kGetNumLUTBanks = RowValuesFrom(0, {{1, "34, 37-38, 54"}, {2, "2-3, 6, 8-11, 13-18, 20-33, 56-58, 66"}});
constexpr RowValues kGetNumLUTs = RowValuesFrom(0, {{1, "9, 56"}, {2, "2-3, 6, 10, 16, 22-23, 32, 37, 54"}, {3, "14"}, {4, "8, 11, 18, 24-27, 38, 57-58, 66"}, {5, "13, 15, 20-21, 28-31, 34"}, {8, "17, 33"}});
constexpr RowValues kGetNumMixers = RowValuesFrom(1, {{0, "1, 4, 12, 26-27, 31, 33, 36, 51, 53, 55-56"}, {2, "5-6, 8, 11, 13-16, 18, 20-25, 28-30, 34, 52, 57"}, {4, "17, 19"}});
constexpr RowValues kGetNumOutputConverters = RowValuesFrom(0, {{1, "2-4, 6, 9-10, 14-16"}});
constexpr RowValues kGetNumReferenceVideoInputs = RowValuesFrom(1, {{0, "12, 26-27, 31, 33, 38-50, 56, 58-66"}});
constexpr RowValues kGetNumSerialPorts = RowValuesFrom(0, {{1, "1-4, 7, 9-10, 13-18, 28, 32, 34-37, 51-55, 57"}, {2, "5-6, 8, 11"}});
constexpr RowValues kGetNumUpConverters = RowValuesFrom(0, {{1, "2-3, 6, 10, 14, 16"}});
constexpr RowValues kGetNumVideoChannels = RowValuesFrom(2, {{1, "4, 12, 56"}, {4, "8, 11, 13, 15, 18, 20-21, 24-28, 31, 33-37, 51-55, 57"}, {8, "17, 19, 29-30"}});
constexpr RowValues kGetNumVideoInputs = RowValuesFrom(2, {{0, "12, 23, 26-27, 31, 33, 56"}, {1, "1-4, 7, 9, 22, 32, 51"}, {4, "8, 11, 13, 15, 18-21, 24-25, 28-30, 34-37, 52-55, 57"}, {8, "17"}});
// Also decides the SDI output destinations and, together with the inputs, which timecode indexes
// are usable. Row 14 is the only one with three outputs.
constexpr RowValues kGetNumVideoOutputs = RowValuesFrom(2, {{0, "27, 33"}, {1, "1-4, 7, 12, 22, 32, 55-56"}, {3, "14"}, {4, "8, 11, 15, 18, 20-21, 24-26, 34-37, 51-54, 57"}, {5, "13, 28-31"}, {8, "17, 19"}});
constexpr RowValues kGetPingLED = RowValuesFrom(0x10000, {{0x80000, "1, 5, 7, 32"}});
// Row 5 answers 0, as an unknown ID does, so none of the SPI version tests below is true for it.
constexpr RowValues kGetSPIFlashVersion = RowValuesFrom(5, {{0, "5"}, {1, "1-4, 7"}, {2, "6, 8-12"}, {3, "13-19, 27, 32-33, 56-57"}, {4, "20-26"}});
constexpr RowValues kGetUFCVersion = RowValuesFrom(0, {{1, "2-4, 6, 9-10"}, {2, "14, 16"}});

// ---------------------------------------------------------------------------
// Per-item tables: which rows support which items
// ---------------------------------------------------------------------------

struct ItemGroup {
    // Both strings use the notation of AddList. rows counts from 1 as everywhere, while items
    // holds raw enum values, which may start at 0 and may be "none".
    const char* rows;
    const char* items;
};

// The items are values of KDR7FrameBufferFormat. Rows with identical support share one entry, and
// a row may appear in one entry only, so to change a single model take its row out of the shared
// entry and give it an entry of its own.
constexpr ItemGroup kPixelFormatGroups[] = {
    {"1", "0-1, 5"},
    {"2-3, 6, 8, 10, 14, 16, 27", "0-7, 9, 11-13, 15-16"},
    {"4, 12", "0-1, 5, 9, 11"},
    {"5, 7", "0-7, 12-13, 15"},
    {"9", "0-7, 9, 11-13, 15"},
    {"11, 29-31, 33", "0-7, 12-13, 15-16"},
    {"13, 15, 20-26, 57", "0-7, 12-13, 15-16, 24-25"},
    {"17-18", "0-7, 10, 12-13, 15-16, 23, 26-27"},
    {"19", "0-1, 5, 28-31"},
    {"28, 35-36, 38-53, 56, 58-66", "0-7, 12-13, 15-17"},
    {"32", "0-8, 12-13, 15-16"},
    {"34, 37, 54", "0-7, 10, 12-13, 15-17, 23, 26-27"},
    {"55", "0-1, 5, 10, 23, 26-27"},
};
// The items are values of KDR7VideoFormat up to 414. The supported standards, geometries and frame
// rates are all computed from these lists, so an edit here changes those answers too.
constexpr ItemGroup kVideoFormatGroups[] = {
    {"1", "1-12, 15-17, 28-30, 32-33"},
    {"2-3, 10, 14, 16", "1-30, 32-35"},
    {"4", "1-12, 17, 28-30, 32-33"},
    {"5, 7", "1-21, 23-30, 32-35"},
    {"6", "1-30, 32-37, 110-114"},
    {"8, 11", "1-21, 23-30, 32-33, 80-93, 96-97, 112-113"},
    {"9, 12", "1-17, 26-30, 32-33"},
    {"13, 15, 17-19, 28, 34", "1-20, 23-30, 32-33, 36-37, 80-93, 96-97, 100-107, 110-116"},
    {"20", "1-21, 23-30, 32-35, 112-113"},
    {"21, 24", "1-21, 23-30, 32-35, 110-116"},
    {"22-23", "1-5, 8-14, 17, 23-26, 32-33, 35, 110-116"},
    {"25-26, 30-31", "1-17, 23-30, 32-33, 36-37, 80-93, 96-97, 100-107, 110-116"},
    {"27", "1-5, 8-14, 17-20, 23-26, 32-33, 80-93, 96-97, 100-107, 110-116"},
    {"29", "1-21, 23-30, 32-33, 35, 112-113"},
    {"32", "1-20, 23-30, 32-33, 36-37, 110-114"},
    {"33", "1-5, 8-14, 17-20, 23-26, 32-33, 83-85, 89-93, 96-97, 100-107, 110-116"},
    {"35-37, 51-54", "1-20, 23-30, 32-33, 36-37, 110-116, 200-212, 250-264, 350-357, 400-409"},
    {"38-50, 58-66", "1-20, 23-30, 110-116, 200-212, 250-264"},
    {"55", "1-20, 23-30, 32-33, 36-37, 80-93, 96-97, 100-107, 110-116, 200-212, 250-264"},
    {"56", "1-17, 23-30, 32-33, 36-37, 110-116, 203-207, 210-212, 253-257, 260-264"},
    {"57", "1-20, 23-30, 32-33, 36-37, 110-116"},
};
// The items are values of KDR7WidgetID. The connector queries below add a connector number to a
// fixed first widget, for example 16 for 292 outputs, 20 for 3G outputs, 12 for 3G inputs and 98
// for 12G inputs.
constexpr ItemGroup kWidgetGroups[] = {
    {"1", "0-1, 10, 16, 46"},
    {"2-3", "0-1, 4-11, 16-17, 31-32, 34-36, 38, 46"},
    {"4", "0, 8-10, 16, 32, 34-36, 39, 46"},
    {"5", "0-1, 4-5, 12-13, 20-21, 38, 46, 48"},
    {"6", "0-1, 4-7, 12-13, 20-21, 25-26, 29-30, 32, 35-36, 38-39, 46, 48"},
    {"7", "0-1, 4-5, 12, 20, 38, 46"},
    {"8", "0-7, 12-15, 20-23, 25-26, 29-30, 32, 35, 38-39, 46, 48, 50-57"},
    {"9", "0-1, 4, 6, 10, 16-17, 31-32, 36, 38-39, 46"},
    {"10", "0-1, 4-7, 12-13, 20-21, 25-26, 29-30, 32, 34-36, 38-39, 46"},
    {"11", "0-7, 12-15, 20-23, 25-26, 29-30, 38, 46, 48, 50-57"},
    {"12", "0, 16, 35, 39, 46"},
    {"13", "0-7, 12-15, 20-23, 25-26, 29-30, 38, 46, 48, 50-64, 94-97"},
    {"14", "0-1, 4-7, 12-13, 20-21, 25-26, 29-30, 36, 38-39, 46, 48, 60-63, 92-93"},
    {"15", "0-7, 12-15, 20-23, 25-26, 29-30, 32, 38, 46, 48, 50-57, 59, 61-62, 64, 94-97"},
    {"16", "0-1, 4-7, 12-13, 20-21, 25-26, 29-30, 32, 36, 38-39, 46, 48, 63, 93"},
    {"17", "0-7, 12-15, 20-23, 25-26, 29-30, 38, 46, 48, 50-57, 61-63, 65-91, 94-97"},
    {"18", "0-7, 12-15, 20-23, 25-26, 29-30, 38, 46, 48, 50-57, 94-97"},
    {"19", "0-5, 12-15, 38, 46, 48, 56-57, 69-72, 86-91, 94-97"},
    {"20-21", "0-7, 12-15, 20-23, 25-26, 29-30, 38, 46, 48, 50-57, 61-62, 93"},
    {"22", "0-7, 12, 20, 38, 46, 48, 93"},
    {"23", "0-7, 20-21, 38, 46, 48, 93"},
    {"24", "0-7, 12-15, 20-23, 25-26, 29-30, 38, 46, 48, 50-57, 93"},
    {"25", "0-7, 12-15, 20-23, 29-30, 38, 46, 48, 50-51, 54-57, 59, 64, 94-97"},
    {"26", "0-1, 4-7, 20-23, 29-30, 46, 50-51, 54-57, 59, 94-97"},
    {"27", "0-7, 50-51, 56-58, 64"},
    {"28", "0-7, 13-15, 20-21, 23, 25-26, 29-30, 38, 46, 48, 50-57, 60-64, 94-98, 104, 106, 110"},
    {"29-30", "0-7, 12-15, 20-23, 25-26, 29-30, 38, 46, 48, 50-57, 60-64, 94-97, 110"},
    {"31", "0-1, 4-7, 20-23, 29-30, 46, 50-51, 54-57, 60-63, 94-95, 110"},
    {"32", "0-1, 4-7, 12, 20, 25, 29, 38, 46"},
    {"33", "0-7, 46, 50-51, 56-57, 61-62, 80-85, 94-97, 106-109"},
    {"34", "0-7, 13-15, 20-21, 23, 25-26, 29-30, 38, 46, 48, 50-57, 61-62, 64, 94-98, 104, 110"},
    {"35", "0-5, 38, 46, 98-105, 110, 112"},
    {"36", "0-3, 25-26, 29-30, 46, 52-55, 98-105, 110, 112"},
    {"37", "0-1, 4-7, 25-26, 29-30, 38, 46, 52-55, 98-105, 110, 112"},
    {"38, 58, 66", "0-1, 4-7, 25, 29-30, 38, 50-51, 56-57, 98-99, 102-103, 110, 113"},
    {"39-50, 59-65", "0-1, 4-5, 25, 30, 38, 56-57, 98-99, 102-103, 110, 115"},
    {"51", "0-3, 25, 29-30, 46, 54-55, 98, 102-105, 110, 112"},
    {"52", "0-5, 38, 46, 48, 56, 98-105, 112"},
    {"53", "0-3, 25-26, 29-30, 46, 52-55, 98-105, 112"},
    {"54", "0-1, 4-7, 25-26, 29-30, 38, 46, 52-55, 98-105, 112"},
    {"55", "0-3, 46, 98-102"},
    {"56", "0, 4, 6, 29, 46, 102, 111"},
    {"57", "0-7, 12-15, 20-23, 25-26, 29-30, 38, 46, 48, 50-59"},
};
// The items are values of KDR7InputSource: 0 is analog, 1-4 are HDMI and 5-12 are SDI, the same
// split that KDR7DeviceGetSupportedInputSources uses. Row 17 lists 5-12 for its eight SDI inputs.
constexpr ItemGroup kInputSourceGroups[] = {
    {"1, 7, 22, 32, 51", "5"},
    {"2-3", "0-1, 5"},
    {"4", "1, 5"},
    {"5-6, 16, 38-50, 58-66", "5-6"},
    {"8, 11, 15, 18-21, 24-25, 29-30, 34-37, 52-55", "5-8"},
    {"9", "0, 5"},
    {"10, 14", "1, 5-6"},
    {"12, 23, 26, 31, 56", "none"},
    {"13, 28, 57", "1, 5-8"},
    {"17", "5-12"},
    {"27", "1"},
    {"33", "1-4"},
};

// NItems is given by the caller, while NGroups is deduced from the array, so adding an entry to a
// group list needs no count to be changed.
template <std::size_t NItems, std::size_t NGroups>
constexpr std::array<BitSet<NItems>, kKDR7NumDeviceModels + 1> BuildItemTable(const ItemGroup (&groups)[NGroups]) {
    // Every row starts with an empty set. Row 0 and any row that no group names stay that way and
    // support nothing; a forgotten row is not reported, only one that is listed twice.
    std::array<BitSet<NItems>, kKDR7NumDeviceModels + 1> table{};
    RowSet seen{};
    for (std::size_t g = 0; g < NGroups; ++g) {
        const RowSet rows = RowList(groups[g].rows);
        BitSet<NItems> items{};
        // The item list is parsed once per group and then copied to each of its rows. A number
        // that does not fit into NItems stops the build in AddList.
        AddList(items, groups[g].items);
        for (unsigned r = 1; r <= kKDR7NumDeviceModels; ++r) {
            if (!rows.Has(r)) continue;
            if (seen.Has(r)) throw std::logic_error("item table: row listed twice");
            seen.Set(r);
            table[r] = items;
        }
    }
    return table;
}

// The argument is the highest enum value plus one, so 32 admits formats 0 to 31. The loops that
// collect supported items repeat these bounds as 31, 414 and 12; a new highest value has to be
// raised in both places.
constexpr auto kPixelFormats = BuildItemTable<32>(kPixelFormatGroups);
constexpr auto kVideoFormats = BuildItemTable<415>(kVideoFormatGroups);
constexpr auto kWidgets = BuildItemTable<116>(kWidgetGroups);
constexpr auto kInputSources = BuildItemTable<13>(kInputSourceGroups);

// The three conversion sets share no row, so the order in which KDR7DeviceCanDoConversionMode
// tests them does not matter. A row in none of them supports no mode.
constexpr RowSet kConversionModes0to29 = RowList("6, 14, 16");
constexpr RowSet kConversionModes0to26 = RowList("2-3, 10");
constexpr RowSet kConversionModesBasic = RowList("4, 9");  // modes 0-3 and 12
constexpr RowSet kDSKModesAll = RowList("2-3, 5-8, 10-11, 13-18, 20-26, 28-32, 34-35, 37, 52, 54, 57");
constexpr RowSet kDSKModes0to2 = RowList("9");

// Frame-buffer model groups.
constexpr RowSet kOlderFrameBufferModels = RowList("1-5, 7, 9-10, 32, 57");
// Row 12 is in neither group: its frames stay at one unit, and its buffer count is only halved for
// wide formats. Because this is an exception list, a newly added row counts as a newer model.
constexpr RowSet kNewerFrameBufferModels = AllRowsExcept("1-5, 7, 9-10, 12, 32, 57");

}  // namespace

// ---------------------------------------------------------------------------
// Model list
// ---------------------------------------------------------------------------

KDR7DeviceID KDR7DeviceModelAtRow(unsigned row) {
    // The bounds make row 0 and rows past the end answer DEVICE_ID_NOTFOUND, so a caller can walk
    // the models from row 1 upwards and stop at that value.
    if (row < 1 || row > kKDR7NumDeviceModels) return DEVICE_ID_NOTFOUND;
    return kModelIDs[row - 1];
}

// The inverse of the function above: row 5 gives a model whose row is 5 again, and an ID outside
// the table gives 0.
unsigned KDR7DeviceModelRow(KDR7DeviceID id) { return RowOf(id); }

// ---------------------------------------------------------------------------
// Tabulated single-model queries
// ---------------------------------------------------------------------------

bool KDR7DeviceCanDoSDVideo(KDR7DeviceID id) { return kCanDoSDVideo.Has(RowOf(id)); }
// Each of these queries turns the ID into its row and tests one bit. An ID outside the table
// becomes row 0 and answers false, even where the set holds all rows.
bool KDR7DeviceCanDoHDVideo(KDR7DeviceID id) { return kCanDoHDVideo.Has(RowOf(id)); }
bool KDR7DeviceCanDo2KVideo(KDR7DeviceID id) { return kCanDo2KVideo.Has(RowOf(id)); }
bool KDR7DeviceCanDo4KVideo(KDR7DeviceID id) { return kCanDo4KVideo.Has(RowOf(id)); }
bool KDR7DeviceCanDo8KVideo(KDR7DeviceID id) { return kCanDo8KVideo.Has(RowOf(id)); }
bool KDR7DeviceCanDoHFRRGB(KDR7DeviceID id) { return kCanDoHFRRGB.Has(RowOf(id)); }
bool KDR7DeviceCanDo12GSDI(KDR7DeviceID id) { return kCanDo12GSDI.Has(RowOf(id)); }
bool KDR7DeviceCanDo12gRouting(KDR7DeviceID id) { return kCanDo12gRouting.Has(RowOf(id)); }
bool KDR7DeviceCanDo425Mux(KDR7DeviceID id) { return kCanDo425Mux.Has(RowOf(id)); }
bool KDR7DeviceCanDo3GLevelConversion(KDR7DeviceID id) { return kCanDo3GLevelConversion.Has(RowOf(id)); }
bool KDR7DeviceCanDoRGBLevelAConversion(KDR7DeviceID id) { return kCanDoRGBLevelAConversion.Has(RowOf(id)); }
bool KDR7DeviceCanDoDualLink(KDR7DeviceID id) { return kCanDoDualLink.Has(RowOf(id)); }
bool KDR7DeviceCanDoMultiFormat(KDR7DeviceID id) { return kCanDoMultiFormat.Has(RowOf(id)); }
bool KDR7DeviceCanDoQuarterExpand(KDR7DeviceID id) { return kCanDoQuarterExpand.Has(RowOf(id)); }
bool KDR7DeviceCanDoIsoConvert(KDR7DeviceID id) { return kCanDoIsoConvert.Has(RowOf(id)); }
bool KDR7DeviceCanDoDVCProHD(KDR7DeviceID id) { return kCanDoDVCProHD.Has(RowOf(id)); }
bool KDR7DeviceCanDoHDV(KDR7DeviceID id) { return kCanDoHDV.Has(RowOf(id)); }
bool KDR7DeviceCanDoProRes(KDR7DeviceID id) { return kCanDoProRes.Has(RowOf(id)); }
bool KDR7DeviceCanDoQREZ(KDR7DeviceID id) { return kCanDoQREZ.Has(RowOf(id)); }
bool KDR7DeviceCanDoRateConvert(KDR7DeviceID id) { return kCanDoRateConvert.Has(RowOf(id)); }
bool KDR7DeviceCanDoJ2K(KDR7DeviceID id) { return kCanDoJ2K.Has(RowOf(id)); }
bool KDR7DeviceCanDoIP(KDR7DeviceID id) { return kCanDoIP.Has(RowOf(id)); }
bool KDR7DeviceCanDo2110(KDR7DeviceID id) { return kCanDo2110.Has(RowOf(id)); }
bool KDR7DeviceCanDoCapture(KDR7DeviceID id) { return kCanDoCapture.Has(RowOf(id)); }
bool KDR7DeviceCanDoPlayback(KDR7DeviceID id) { return kCanDoPlayback.Has(RowOf(id)); }
bool KDR7DeviceCanDoFrameStore1Display(KDR7DeviceID id) { return kCanDoFrameStore1Display.Has(RowOf(id)); }
bool KDR7DeviceCanDoRGBPlusAlphaOut(KDR7DeviceID id) { return kCanDoRGBPlusAlphaOut.Has(RowOf(id)); }
bool KDR7DeviceCanDoEnhancedCSC(KDR7DeviceID id) { return kCanDoEnhancedCSC.Has(RowOf(id)); }
bool KDR7DeviceCanDoVideoProcessing(KDR7DeviceID id) { return kCanDoVideoProcessing.Has(RowOf(id)); }
bool KDR7DeviceCanDoDSKOpacity(KDR7DeviceID id) { return kCanDoDSKOpacity.Has(RowOf(id)); }
bool KDR7DeviceCanDoCustomAnc(KDR7DeviceID id) { return kCanDoCustomAnc.Has(RowOf(id)); }
bool KDR7DeviceCanDoCustomAux(KDR7DeviceID id) { return kCanDoCustomAux.Has(RowOf(id)); }
bool KDR7DeviceCanDoSDIErrorChecks(KDR7DeviceID id) { return kCanDoSDIErrorChecks.Has(RowOf(id)); }
bool KDR7DeviceCanDoFramePulseSelect(KDR7DeviceID id) { return kCanDoFramePulseSelect.Has(RowOf(id)); }
bool KDR7DeviceCanDoAnalogVideoIn(KDR7DeviceID id) { return kCanDoAnalogVideoIn.Has(RowOf(id)); }
bool KDR7DeviceCanDoAnalogVideoOut(KDR7DeviceID id) { return kCanDoAnalogVideoOut.Has(RowOf(id)); }
bool KDR7DeviceCanDoHDMIHDROut(KDR7DeviceID id) { return kCanDoHDMIHDROut.Has(RowOf(id)); }
bool KDR7DeviceCanDoHDMIMultiView(KDR7DeviceID id) { return kCanDoHDMIMultiView.Has(RowOf(id)); }
bool KDR7DeviceCanDoHDMIOutStereo(KDR7DeviceID id) { return kCanDoHDMIOutStereo.Has(RowOf(id)); }
bool KDR7DeviceCanDoStereoIn(KDR7DeviceID id) { return kCanDoStereoIn.Has(RowOf(id)); }
bool KDR7DeviceCanDoStereoOut(KDR7DeviceID id) { return kCanDoStereoOut.Has(RowOf(id)); }
bool KDR7DeviceCanDoBreakoutBox(KDR7DeviceID id) { return kCanDoBreakoutBox.Has(RowOf(id)); }
bool KDR7DeviceCanDisableUFC(KDR7DeviceID id) { return kCanDisableUFC.Has(RowOf(id)); }
bool KDR7DeviceCanDoAESAudioIn(KDR7DeviceID id) { return kCanDoAESAudioIn.Has(RowOf(id)); }
bool KDR7DeviceCanDoAnalogAudio(KDR7DeviceID id) { return kCanDoAnalogAudio.Has(RowOf(id)); }
bool KDR7DeviceCanDoAudio96K(KDR7DeviceID id) { return kCanDoAudio96K.Has(RowOf(id)); }
bool KDR7DeviceCanDoAudio192K(KDR7DeviceID id) { return kCanDoAudio192K.Has(RowOf(id)); }
bool KDR7DeviceCanDoAudioDelay(KDR7DeviceID id) { return kCanDoAudioDelay.Has(RowOf(id)); }
bool KDR7DeviceCanDoAudioMixer(KDR7DeviceID id) { return kCanDoAudioMixer.Has(RowOf(id)); }
bool KDR7DeviceCanDoMultiLinkAudio(KDR7DeviceID id) { return kCanDoMultiLinkAudio.Has(RowOf(id)); }
bool KDR7DeviceCanDoPCMControl(KDR7DeviceID id) { return kCanDoPCMControl.Has(RowOf(id)); }
bool KDR7DeviceCanDoPCMDetection(KDR7DeviceID id) { return kCanDoPCMDetection.Has(RowOf(id)); }
bool KDR7DeviceCanDoStackedAudio(KDR7DeviceID id) { return kCanDoStackedAudio.Has(RowOf(id)); }
bool KDR7DeviceCanChangeEmbeddedAudioClock(KDR7DeviceID id) { return kCanChangeEmbeddedAudioClock.Has(RowOf(id)); }
bool KDR7DeviceHasAudioMonitorRCAJacks(KDR7DeviceID id) { return kHasAudioMonitorRCAJacks.Has(RowOf(id)); }
bool KDR7DeviceHasBiDirectionalAnalogAudio(KDR7DeviceID id) { return kHasBiDirectionalAnalogAudio.Has(RowOf(id)); }
bool KDR7DeviceHasHeadphoneJack(KDR7DeviceID id) { return kHasHeadphoneJack.Has(RowOf(id)); }
bool KDR7DeviceHasLEDAudioMeters(KDR7DeviceID id) { return kHasLEDAudioMeters.Has(RowOf(id)); }
bool KDR7DeviceCanDoLTC(KDR7DeviceID id) { return kCanDoLTC.Has(RowOf(id)); }
bool KDR7DeviceCanDoLTCInOnRefPort(KDR7DeviceID id) { return kCanDoLTCInOnRefPort.Has(RowOf(id)); }
bool KDR7DeviceCanDoRP188(KDR7DeviceID id) { return kCanDoRP188.Has(RowOf(id)); }
bool KDR7DeviceCanDoVITC2(KDR7DeviceID id) { return kCanDoVITC2.Has(RowOf(id)); }
bool KDR7DeviceCanDoMSI(KDR7DeviceID id) { return kCanDoMSI.Has(RowOf(id)); }
bool KDR7DeviceCanDoPIO(KDR7DeviceID id) { return kCanDoPIO.Has(RowOf(id)); }
bool KDR7DeviceCanDoThunderbolt(KDR7DeviceID id) { return kCanDoThunderbolt.Has(RowOf(id)); }
bool KDR7DeviceCanDoWarmBootFPGA(KDR7DeviceID id) { return kCanDoWarmBootFPGA.Has(RowOf(id)); }
bool KDR7DeviceCanDoProgrammableRS422(KDR7DeviceID id) { return kCanDoProgrammableRS422.Has(RowOf(id)); }
bool KDR7DeviceCanMeasureTemperature(KDR7DeviceID id) { return kCanMeasureTemperature.Has(RowOf(id)); }
bool KDR7DeviceCanThermostat(KDR7DeviceID id) { return kCanThermostat.Has(RowOf(id)); }
bool KDR7DeviceCanReportFailSafeLoaded(KDR7DeviceID id) { return kCanReportFailSafeLoaded.Has(RowOf(id)); }
bool KDR7DeviceCanReportFrameSize(KDR7DeviceID id) { return kCanReportFrameSize.Has(RowOf(id)); }
bool KDR7DeviceCanReportRunningFirmwareDate(KDR7DeviceID id) { return kCanReportRunningFirmwareDate.Has(RowOf(id)); }
bool KDR7DeviceCanChangeFrameBufferSize(KDR7DeviceID id) { return kCanChangeFrameBufferSize.Has(RowOf(id)); }
bool KDR7DeviceSoftwareCanChangeFrameBufferSize(KDR7DeviceID id) { return kSoftwareCanChangeFrameBufferSize.Has(RowOf(id)); }
bool KDR7DeviceHasBiDirectionalSDI(KDR7DeviceID id) { return kHasBiDirectionalSDI.Has(RowOf(id)); }
bool KDR7DeviceHasHEVCM30(KDR7DeviceID id) { return kHasHEVCM30.Has(RowOf(id)); }
bool KDR7DeviceHasHEVCM31(KDR7DeviceID id) { return kHasHEVCM31.Has(RowOf(id)); }
bool KDR7DeviceHasNWL(KDR7DeviceID id) { return kHasNWL.Has(RowOf(id)); }
bool KDR7DeviceHasPCIeGen2(KDR7DeviceID id) { return kHasPCIeGen2.Has(RowOf(id)); }
bool KDR7DeviceHasRetailSupport(KDR7DeviceID id) { return kHasRetailSupport.Has(RowOf(id)); }
bool KDR7DeviceHasRotaryEncoder(KDR7DeviceID id) { return kHasRotaryEncoder.Has(RowOf(id)); }
bool KDR7DeviceHasSDIRelays(KDR7DeviceID id) { return kHasSDIRelays.Has(RowOf(id)); }
bool KDR7DeviceHasSPIFlash(KDR7DeviceID id) { return kHasSPIFlash.Has(RowOf(id)); }
bool KDR7DeviceHasSPIFlashSerial(KDR7DeviceID id) { return kHasSPIFlashSerial.Has(RowOf(id)); }
bool KDR7DeviceHasXilinxDMA(KDR7DeviceID id) { return kHasXilinxDMA.Has(RowOf(id)); }
bool KDR7DeviceIs64Bit(KDR7DeviceID id) { return kIs64Bit.Has(RowOf(id)); }
bool KDR7DeviceIsDirectAddressable(KDR7DeviceID id) { return kIsDirectAddressable.Has(RowOf(id)); }
bool KDR7DeviceIsExternalToHost(KDR7DeviceID id) { return kIsExternalToHost.Has(RowOf(id)); }
bool KDR7DeviceIsSupported(KDR7DeviceID id) { return kIsSupported.Has(RowOf(id)); }
bool KDR7DeviceNeedsRoutingSetup(KDR7DeviceID id) { return kNeedsRoutingSetup.Has(RowOf(id)); }
uint32_t KDR7DeviceGetActiveMemorySize(KDR7DeviceID id) { return static_cast<uint32_t>(kGetActiveMemorySize.At(RowOf(id))); }
// The numeric tables hold 32-bit values. The casts to uint16_t here and below lose nothing,
// because the tables behind those queries hold no value above 16; a larger one would need a second
// look at the return type.
uint16_t KDR7DeviceGetDACVersion(KDR7DeviceID id) { return static_cast<uint16_t>(kGetDACVersion.At(RowOf(id))); }
uint16_t KDR7DeviceGetDownConverterDelay(KDR7DeviceID id) { return static_cast<uint16_t>(kGetDownConverterDelay.At(RowOf(id))); }
uint16_t KDR7DeviceGetGenlockVersion(KDR7DeviceID id) { return static_cast<uint16_t>(kGetGenlockVersion.At(RowOf(id))); }
uint32_t KDR7DeviceGetHDMIVersion(KDR7DeviceID id) { return static_cast<uint32_t>(kGetHDMIVersion.At(RowOf(id))); }
uint32_t KDR7DeviceGetLUTVersion(KDR7DeviceID id) { return static_cast<uint32_t>(kGetLUTVersion.At(RowOf(id))); }
uint16_t KDR7DeviceGetMaxAudioChannels(KDR7DeviceID id) { return static_cast<uint16_t>(kGetMaxAudioChannels.At(RowOf(id))); }
uint32_t KDR7DeviceGetMaxRegisterNumber(KDR7DeviceID id) { return static_cast<uint32_t>(kGetMaxRegisterNumber.At(RowOf(id))); }
uint32_t KDR7DeviceGetMaxTransferCount(KDR7DeviceID id) { return static_cast<uint32_t>(kGetMaxTransferCount.At(RowOf(id))); }
uint16_t KDR7DeviceGetNum2022ChannelsSFP1(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNum2022ChannelsSFP1.At(RowOf(id))); }
uint16_t KDR7DeviceGetNum2022ChannelsSFP2(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNum2022ChannelsSFP2.At(RowOf(id))); }
uint16_t KDR7DeviceGetNum4kQuarterSizeConverters(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNum4kQuarterSizeConverters.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumAESAudioInputChannels(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumAESAudioInputChannels.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumAESAudioOutputChannels(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumAESAudioOutputChannels.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumAnalogAudioInputChannels(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumAnalogAudioInputChannels.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumAnalogAudioOutputChannels(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumAnalogAudioOutputChannels.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumAnalogVideoInputs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumAnalogVideoInputs.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumAnalogVideoOutputs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumAnalogVideoOutputs.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumAudioSystems(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumAudioSystems.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumCrossConverters(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumCrossConverters.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumCSCs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumCSCs.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumDMAEngines(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumDMAEngines.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumDownConverters(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumDownConverters.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumEmbeddedAudioInputChannels(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumEmbeddedAudioInputChannels.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumEmbeddedAudioOutputChannels(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumEmbeddedAudioOutputChannels.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumFrameStores(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumFrameStores.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumFrameSyncs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumFrameSyncs.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumHDMIAudioInputChannels(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumHDMIAudioInputChannels.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumHDMIAudioOutputChannels(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumHDMIAudioOutputChannels.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumHDMIVideoInputs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumHDMIVideoInputs.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumHDMIVideoOutputs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumHDMIVideoOutputs.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumInputConverters(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumInputConverters.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumLTCInputs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumLTCInputs.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumLTCOutputs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumLTCOutputs.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumLUTBanks(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumLUTBanks.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumLUTs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumLUTs.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumMixers(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumMixers.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumOutputConverters(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumOutputConverters.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumReferenceVideoInputs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumReferenceVideoInputs.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumSerialPorts(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumSerialPorts.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumUpConverters(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumUpConverters.At(RowOf(id))); }
uint32_t KDR7DeviceGetNumVideoChannels(KDR7DeviceID id) { return static_cast<uint32_t>(kGetNumVideoChannels.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumVideoInputs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumVideoInputs.At(RowOf(id))); }
uint16_t KDR7DeviceGetNumVideoOutputs(KDR7DeviceID id) { return static_cast<uint16_t>(kGetNumVideoOutputs.At(RowOf(id))); }
uint32_t KDR7DeviceGetPingLED(KDR7DeviceID id) { return static_cast<uint32_t>(kGetPingLED.At(RowOf(id))); }
uint16_t KDR7DeviceGetSPIFlashVersion(KDR7DeviceID id) { return static_cast<uint16_t>(kGetSPIFlashVersion.At(RowOf(id))); }
uint32_t KDR7DeviceGetUFCVersion(KDR7DeviceID id) { return static_cast<uint32_t>(kGetUFCVersion.At(RowOf(id))); }

// ---------------------------------------------------------------------------
// Derived single-model queries
// ---------------------------------------------------------------------------

bool KDR7DeviceCanDoAudioOut(KDR7DeviceID id) {
    // Adds connectors and audio channels together, since only zero or not zero matters. Row 27 has
    // no SDI output and no HDMI audio output but 8 analog channels, so it answers true; row 33
    // adds up to 0. AES channels are not part of the sum.
    const uint16_t sum = static_cast<uint16_t>(KDR7DeviceGetNumVideoOutputs(id) +
                                               KDR7DeviceGetNumHDMIAudioOutputChannels(id) +
                                               KDR7DeviceGetNumAnalogAudioOutputChannels(id));
    return sum != 0;
}

bool KDR7DeviceCanDoAudioIn(KDR7DeviceID id) {
    // The mirror of the output query. Row 27 has no SDI input but 8 HDMI audio channels and
    // answers true; row 12 has none of the three and answers false.
    const uint16_t sum = static_cast<uint16_t>(KDR7DeviceGetNumVideoInputs(id) +
                                               KDR7DeviceGetNumHDMIAudioInputChannels(id) +
                                               KDR7DeviceGetNumAnalogAudioInputChannels(id));
    return sum != 0;
}

uint16_t KDR7DeviceGetNumAudioStreams(KDR7DeviceID id) { return KDR7DeviceGetNumAudioSystems(id); }

KDR7AudioSystem KDR7DeviceGetHostAudioSystem(KDR7DeviceID id) {
    // Ordinary audio systems are numbered from 0, as KDR7DeviceCanDoAudioN shows, so the count is
    // also the first number after them. Row 14 has 2 systems, 0 and 1, and its host system is 2.
    const uint16_t n = KDR7DeviceGetNumAudioSystems(id);
    // A count of 0 belongs to an ID outside the table. It is turned into the invalid value because
    // 0 would read as the first ordinary system.
    return n == 0 ? KDR7_AUDIOSYSTEM_INVALID : static_cast<KDR7AudioSystem>(n);
}

KDR7AudioSystem KDR7DeviceGetAudioMixerSystem(KDR7DeviceID id) {
    const uint16_t n = KDR7DeviceGetNumAudioSystems(id);
    // The mixer comes directly after the host system: for row 14 the host is 2 and the mixer is 3.
    return n == 0 ? KDR7_AUDIOSYSTEM_INVALID : static_cast<KDR7AudioSystem>(n + 1);
}

// Derived from the LUT count and not tabulated, so the two cannot disagree. The next query does
// the same with the CSC count.
bool KDR7DeviceCanDoColorCorrection(KDR7DeviceID id) { return KDR7DeviceGetNumLUTs(id) != 0; }
bool KDR7DeviceCanDoProgrammableCSC(KDR7DeviceID id) { return KDR7DeviceGetNumCSCs(id) != 0; }
// The SPI tests compare for equality, so at most one of the four is true for a model. Do not read
// v3 as "version 3 or later".
bool KDR7DeviceHasSPIv2(KDR7DeviceID id) { return KDR7DeviceGetSPIFlashVersion(id) == 2; }
bool KDR7DeviceHasSPIv3(KDR7DeviceID id) { return KDR7DeviceGetSPIFlashVersion(id) == 3; }
bool KDR7DeviceHasSPIv4(KDR7DeviceID id) { return KDR7DeviceGetSPIFlashVersion(id) == 4; }
bool KDR7DeviceHasSPIv5(KDR7DeviceID id) { return KDR7DeviceGetSPIFlashVersion(id) == 5; }
bool KDR7DeviceROMHasBankSelect(KDR7DeviceID id) {
    const uint16_t v = KDR7DeviceGetSPIFlashVersion(id);
    // True for versions 3 to 5. The upper bound means that a version 6 added to the table stays
    // false here until this line is changed.
    return v > 2 && v <= 5;
}
bool KDR7DeviceHasGenlockv2(KDR7DeviceID id) { return KDR7DeviceGetGenlockVersion(id) == 2; }
bool KDR7DeviceHasGenlockv3(KDR7DeviceID id) { return KDR7DeviceGetGenlockVersion(id) == 3; }
// In the present table this query and the two below are true for every listed model, as the
// smallest value is 8, and false for an ID outside it, whose value is 0.
bool KDR7DeviceCanDoAudio2Channels(KDR7DeviceID id) { return KDR7DeviceGetMaxAudioChannels(id) >= 2; }
bool KDR7DeviceCanDoAudio6Channels(KDR7DeviceID id) { return KDR7DeviceGetMaxAudioChannels(id) >= 6; }
bool KDR7DeviceCanDoAudio8Channels(KDR7DeviceID id) { return KDR7DeviceGetMaxAudioChannels(id) >= 8; }

// ---------------------------------------------------------------------------
// Per-item queries
// ---------------------------------------------------------------------------

namespace {

// The row must come from RowOf, which gives 0 to 66, because the array access is not checked. The
// widget may be any number, since Has refuses those out of range.
bool RowHasWidget(unsigned row, unsigned widget) { return kWidgets[row].Has(widget); }

}  // namespace

bool KDR7DeviceCanDoFrameBufferFormat(KDR7DeviceID id, KDR7FrameBufferFormat format) {
    // The cast turns the enum into a bit index. An out-of-range format, or an ID that maps to row
    // 0 and its empty set, answers false.
    return kPixelFormats[RowOf(id)].Has(static_cast<unsigned>(format));
}

bool KDR7DeviceCanDoVideoFormat(KDR7DeviceID id, KDR7VideoFormat format) {
    return kVideoFormats[RowOf(id)].Has(static_cast<unsigned>(format));
}

bool KDR7DeviceCanDoFormat(KDR7DeviceID id, KDR7FrameRate rate, KDR7FrameGeometry geometry, KDR7Standard standard) {
    // The geometry is normalized first, and then only the one format that GetFirstValidVideoFormat
    // returns is tested. Other formats with the same rate, geometry and standard are not tried.
    const KDR7VideoFormat f = GetFirstValidVideoFormat(rate, GetNormalizedFrameGeometry(geometry), standard);
    // The test for the unknown format stops a combination without any format before the table is
    // consulted.
    return f != KDR7_FORMAT_UNKNOWN && KDR7DeviceCanDoVideoFormat(id, f);
}

bool KDR7DeviceCanDoWidget(KDR7DeviceID id, KDR7WidgetID widget) {
    return RowHasWidget(RowOf(id), static_cast<unsigned>(widget));
}

bool KDR7DeviceCanDoConversionMode(KDR7DeviceID id, KDR7ConversionMode mode) {
    const unsigned row = RowOf(id);
    // As an unsigned number a negative mode becomes very large and fails all the upper bounds
    // below.
    const unsigned m = static_cast<unsigned>(mode);
    if (kConversionModes0to29.Has(row)) return m <= 29;
    if (kConversionModes0to26.Has(row)) return m <= 26;
    // For rows 4 and 9 the supported modes are not one run: 3 and 12 are accepted, 4 to 11 are
    // not.
    if (kConversionModesBasic.Has(row)) return m <= 3 || m == 12;
    return false;
}

bool KDR7DeviceCanDoDSKMode(KDR7DeviceID id, KDR7DSKMode mode) {
    const unsigned row = RowOf(id);
    const unsigned m = static_cast<unsigned>(mode);
    // Rows in the first set support modes 0 to 5, and row 9 supports 0 to 2. For any other row no
    // mode is supported, not even mode 0.
    if (kDSKModesAll.Has(row)) return m <= 5;
    if (kDSKModes0to2.Has(row)) return m <= 2;
    return false;
}

bool KDR7DeviceCanDoInputSource(KDR7DeviceID id, KDR7InputSource source) {
    return kInputSources[RowOf(id)].Has(static_cast<unsigned>(source));
}

bool KDR7DeviceCanDoOutputDestination(KDR7DeviceID id, KDR7OutputDestination dest) {
    const unsigned d = static_cast<unsigned>(dest);
    // Destinations are answered from the output counts and not from a table of their own: 0 is
    // analog, 1 is HDMI and 2 to 9 are the SDI outputs.
    if (d == 0) return KDR7DeviceGetNumAnalogVideoOutputs(id) != 0;
    if (d == 1) return KDR7DeviceGetNumHDMIVideoOutputs(id) != 0;
    // d is at least 2 here, so the subtraction cannot wrap. Row 14 has 3 outputs: destinations 2,
    // 3 and 4 give 0, 1 and 2 and are accepted, while 5 gives 3 and is refused.
    if (d <= 9) return KDR7DeviceGetNumVideoOutputs(id) > d - 2;
    return false;
}

namespace {

// Shared procedure of the two timecode-index queries; v is the usable SDI
// connector count and l the usable LTC connector count.
bool TCIndexUsable(KDR7DeviceID id, unsigned index, unsigned v, unsigned l) {
    // Tested before the connectors, so a model without VITC2 refuses these eight indexes however
    // many connectors it has.
    if (index >= 19 && index <= 26 && !KDR7DeviceCanDoVITC2(id)) return false;
    // Keeps the lookup in the 27-entry table below within its bounds.
    if (index > 26) return false;
    // Index 0 is accepted for every ID, including one that is not in the model table.
    if (index == 0) return true;        // default
    if (index == 7) return l >= 1;      // LTC1
    if (index == 8) return l >= 2;      // LTC2
    // SDI connector k (1..8) named by its plain, embedded-LTC or VITC2 index.
    static constexpr uint8_t kConnector[27] = {
        0, 1, 2, 3, 4, 1, 2, 0, 0, 5, 6, 7, 8, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8};
    // Index 15 stands for connector 5, so row 17 with 8 connectors accepts it and row 8 with 4
    // does not. The zero entries at 0, 7 and 8 are not reached, because those indexes returned
    // above.
    return v >= kConnector[index];
}

}  // namespace

bool KDR7DeviceCanDoTCIndex(KDR7DeviceID id, KDR7TCIndex index) {
    // Uses the larger of inputs and outputs, so a connector that exists in one direction only is
    // enough. Row 14 has 2 inputs and 3 outputs and therefore accepts index 3.
    const unsigned v = std::max(KDR7DeviceGetNumVideoInputs(id), KDR7DeviceGetNumVideoOutputs(id));
    const unsigned l = std::max(KDR7DeviceGetNumLTCInputs(id), KDR7DeviceGetNumLTCOutputs(id));
    return TCIndexUsable(id, static_cast<unsigned>(index), v, l);
}

bool KDR7DeviceCanDoInputTCIndex(KDR7DeviceID id, KDR7TCIndex index) {
    // Same rules with the input counts alone: row 14 has 2 inputs and refuses index 3, which the
    // query above accepts.
    return TCIndexUsable(id, static_cast<unsigned>(index), KDR7DeviceGetNumVideoInputs(id),
                         KDR7DeviceGetNumLTCInputs(id));
}

bool KDR7DeviceCanDo292Out(KDR7DeviceID id, uint16_t n) {
    // Connectors are numbered from 0 in this and the following queries. Row 2 has widgets 16 and
    // 17, so 0 and 1 are accepted. The bound on n keeps the sum from running into the 3G output
    // widgets at 20.
    return n <= 3 && RowHasWidget(RowOf(id), 16u + n);
}

bool KDR7DeviceCanDo3GOut(KDR7DeviceID id, uint16_t n) {
    // The 3G output widgets lie in two blocks: 20-23 for connectors 0 to 3 and 69-72 for 4 to 7.
    // Each connector is tested by itself, so there may be gaps: row 19 has only the second block
    // and answers false for 0 but true for 4.
    if (n <= 3) return RowHasWidget(RowOf(id), 20u + n);
    if (n <= 7) return RowHasWidget(RowOf(id), 69u + (n - 4u));
    return false;
}

bool KDR7DeviceCanDo12GOut(KDR7DeviceID id, uint16_t n) {
    // Row 28 has only widget 104 of this block, so just connector 2 answers true. The same
    // connector is missing from its 3G outputs, where the list has 20, 21 and 23.
    return n <= 3 && RowHasWidget(RowOf(id), 102u + n);
}

bool KDR7DeviceCanDo292In(KDR7DeviceID id, uint16_t n) {
    // There are only two 292 input widgets, 10 and 11, hence the lower bound than for the outputs;
    // 12 already belongs to the 3G inputs.
    return n <= 1 && RowHasWidget(RowOf(id), 10u + n);
}

bool KDR7DeviceCanDo3GIn(KDR7DeviceID id, uint16_t n) {
    // Two blocks again: widgets 12-15 for connectors 0 to 3 and 65-68 for 4 to 7.
    if (n <= 3) return RowHasWidget(RowOf(id), 12u + n);
    if (n <= 7) return RowHasWidget(RowOf(id), 65u + (n - 4u));
    return false;
}

bool KDR7DeviceCanDo12GIn(KDR7DeviceID id, uint16_t n) {
    // A model may offer 12G on some inputs only: row 28 has widget 98 alone and answers true for
    // connector 0 and false for 1 to 3.
    return n <= 3 && RowHasWidget(RowOf(id), 98u + n);
}

bool KDR7DeviceCanDoLTCEmbeddedN(KDR7DeviceID id, uint16_t n) {
    const unsigned row = RowOf(id);
    switch (n) {
        // Any kind of input widget on the connector is enough, be it 3G, 292 or 12G. Row 28 has
        // neither 12 nor 10 but does have 98, so connector 0 still answers true. Connectors 2 and
        // 3 have no 292 widget to test.
        case 0: return RowHasWidget(row, 12) || RowHasWidget(row, 10) || RowHasWidget(row, 98);
        case 1: return RowHasWidget(row, 13) || RowHasWidget(row, 11) || RowHasWidget(row, 99);
        case 2: return RowHasWidget(row, 14) || RowHasWidget(row, 100);
        case 3: return RowHasWidget(row, 15) || RowHasWidget(row, 101);
        // n is at least 4 here, so the subtraction does not wrap. Connectors 4 to 7 map to widgets
        // 65 to 68, as in the 3G input query, and anything above is refused.
        default: return n <= 7 && RowHasWidget(row, 65u + (n - 4u));
    }
}

// n counts from 0, so it must be strictly below the count: row 5 has two audio systems and accepts
// 0 and 1. The two LTC queries below follow the same rule, and an unknown ID has a count of 0 and
// accepts none.
bool KDR7DeviceCanDoAudioN(KDR7DeviceID id, uint16_t n) { return KDR7DeviceGetNumAudioSystems(id) > n; }
bool KDR7DeviceCanDoLTCOutN(KDR7DeviceID id, uint16_t n) { return KDR7DeviceGetNumLTCOutputs(id) > n; }
bool KDR7DeviceCanDoLTCInN(KDR7DeviceID id, uint16_t n) { return KDR7DeviceGetNumLTCInputs(id) > n; }

bool KDR7DeviceCanDoRS422N(KDR7DeviceID id, KDR7Channel port) {
    // Compared unsigned: a port number with the top bit set is no port at all.
    return KDR7DeviceGetNumSerialPorts(id) > static_cast<uint32_t>(port);
}

// Tests widget 5 itself and not the CSC count, so it depends on the widget table and not on
// kGetNumCSCs.
bool KDR7DeviceHasColorSpaceConverterOnChannel2(KDR7DeviceID id) { return RowHasWidget(RowOf(id), 5); }

// ---------------------------------------------------------------------------
// Supported-item sets
// ---------------------------------------------------------------------------

namespace {

// Video-format values that name a format (the unassigned values inside
// 200-307 included), used when the caller asks for "any device".
bool IsInValidFormatRange(unsigned v) {
    // The gaps, for example 31, 38-63 and 122-199, keep values that name no format out of the
    // result. The last bound, 414, is also the end of the loop in
    // KDR7DeviceGetSupportedVideoFormats.
    return (v >= 1 && v <= 30) || (v >= 32 && v <= 37) || (v >= 64 && v <= 68) || (v >= 80 && v <= 121) ||
           (v >= 200 && v <= 307) || (v >= 350 && v <= 360) || (v >= 400 && v <= 414);
}

template <typename T>
std::set<T>& MergeInto(std::set<T>& a, const std::set<T>& b) {
    // std::set does not allow inserting a range that comes from the set itself, so adding a set to
    // itself has to be skipped. The result would be unchanged anyway.
    if (&a != &b) a.insert(b.begin(), b.end());
    return a;
}

template <typename T, typename ToText>
std::ostream& PrintSet(std::ostream& os, const std::set<T>& s, const char* one, const char* many, ToText text) {
    // An empty set prints 0 with the plural label and nothing after it. The labels differ in
    // blanks and tabs from type to type, so they are passed in whole.
    os << s.size() << (s.size() == 1 ? one : many);
    bool first = true;
    for (const T& v : s) {
        // Written before each element but the first, so no separator is left at the end.
        if (!first) os << ", ";
        os << text(v);
        first = false;
    }
    return os;
}

}  // namespace

bool KDR7DeviceGetSupportedVideoFormats(KDR7DeviceID id, KDR7VideoFormatSet& out) {
    // Cleared before anything else, so the result replaces what the caller passed in and does not
    // add to it.
    out.clear();
    try {
        for (unsigned v = 0; v <= 414; ++v) {
            // DEVICE_ID_NOTFOUND means "any device" here and yields every value in the valid
            // ranges. Another ID that is not in the table goes to the second branch and yields an
            // empty set, still with a true result.
            const bool take = id == DEVICE_ID_NOTFOUND ? IsInValidFormatRange(v)
                                                       : KDR7DeviceCanDoVideoFormat(id, static_cast<KDR7VideoFormat>(v));
            if (take) out.insert(static_cast<KDR7VideoFormat>(v));
        }
    } catch (const std::bad_alloc&) {
        // Drops what was collected so far, so a caller that ignores the false result does not take
        // a partial list for a full one.
        out.clear();
        return false;
    }
    return true;
}

bool KDR7DeviceGetSupportedPixelFormats(KDR7DeviceID id, KDR7FrameBufferFormatSet& out) {
    out.clear();
    try {
        // There is no "any device" case here: DEVICE_ID_NOTFOUND has no row, so every format is
        // refused and the function returns true with an empty set.
        for (unsigned v = 0; v <= 31; ++v)
            if (KDR7DeviceCanDoFrameBufferFormat(id, static_cast<KDR7FrameBufferFormat>(v)))
                out.insert(static_cast<KDR7FrameBufferFormat>(v));
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    return true;
}

bool KDR7DeviceGetSupportedStandards(KDR7DeviceID id, KDR7StandardSet& out) {
    out.clear();
    KDR7VideoFormatSet formats;
    // Works from the supported formats, so DEVICE_ID_NOTFOUND keeps its "any device" meaning in
    // this query and in the two that follow. If the formats cannot be collected, out stays empty.
    if (!KDR7DeviceGetSupportedVideoFormats(id, formats)) return false;
    for (KDR7VideoFormat f : formats) {
        const KDR7Standard s = GetKDR7StandardFromVideoFormat(f);
        // Values above 15 are dropped, so a format for which no standard is known adds nothing.
        // Many formats share one standard, and the set keeps it once.
        if (static_cast<unsigned>(s) <= 15) out.insert(s);
    }
    return true;
}

bool KDR7DeviceGetSupportedGeometries(KDR7DeviceID id, KDR7GeometrySet& out) {
    out.clear();
    KDR7VideoFormatSet formats;
    if (!KDR7DeviceGetSupportedVideoFormats(id, formats)) return false;
    for (KDR7VideoFormat f : formats) {
        const KDR7FrameGeometry g = GetKDR7FrameGeometryFromVideoFormat(f);
        // Adds everything GetRelatedGeometries returns for the format's geometry, so the result
        // can hold geometries that no supported format names directly.
        if (static_cast<unsigned>(g) <= 19) out += GetRelatedGeometries(g);
    }
    return true;
}

bool KDR7DeviceGetSupportedFrameRates(KDR7DeviceID id, KDR7FrameRateSet& out) {
    out.clear();
    KDR7VideoFormatSet formats;
    if (!KDR7DeviceGetSupportedVideoFormats(id, formats)) return false;
    for (KDR7VideoFormat f : formats) {
        const KDR7FrameRate r = GetKDR7FrameRateFromVideoFormat(f);
        const unsigned rv = static_cast<unsigned>(r);
        // Rates count from 1, so 0 is dropped along with anything above 18.
        if (rv >= 1 && rv <= 18) out.insert(r);
    }
    return true;
}

bool KDR7DeviceGetSupportedInputSources(KDR7DeviceID id, KDR7InputSourceSet& out, KDR7InputSourceKinds kinds) {
    out.clear();
    unsigned first = 0, last = 0;
    // Each kind is a run of source numbers: analog 0, HDMI 1-4 and SDI 5-12. The kinds are matched
    // as whole values, so a combination other than ALL ends in the default and returns false with
    // an empty set.
    switch (static_cast<uint32_t>(kinds)) {
        case KDR7_INPUTSOURCES_SDI: first = 5; last = 12; break;
        case KDR7_INPUTSOURCES_HDMI: first = 1; last = 4; break;
        case KDR7_INPUTSOURCES_ANALOG: first = 0; last = 0; break;
        case KDR7_INPUTSOURCES_ALL: first = 0; last = 12; break;
        default: return false;
    }
    for (unsigned v = first; v <= last; ++v) {
        const KDR7InputSource src = static_cast<KDR7InputSource>(v);
        // DEVICE_ID_NOTFOUND takes the whole run without asking the table. Every other ID is
        // tested source by source: row 13 with the HDMI kind leaves only source 1.
        if (id == DEVICE_ID_NOTFOUND || KDR7DeviceCanDoInputSource(id, src)) out.insert(src);
    }
    return true;
}

bool KDR7DeviceGetSupportedOutputDests(KDR7DeviceID id, KDR7OutputDestinationSet& out, KDR7InputSourceKinds kinds) {
    out.clear();
    unsigned first = 0, last = 0;
    switch (static_cast<uint32_t>(kinds)) {
        // Destinations are numbered differently from sources, though the kind names are shared:
        // SDI is 2-9 here and not 5-12, and HDMI has a single destination and not four.
        case KDR7_INPUTSOURCES_SDI: first = 2; last = 9; break;
        case KDR7_INPUTSOURCES_HDMI: first = 1; last = 1; break;
        case KDR7_INPUTSOURCES_ANALOG: first = 0; last = 0; break;
        case KDR7_INPUTSOURCES_ALL: first = 0; last = 9; break;
        default: return false;
    }
    for (unsigned v = first; v <= last; ++v) {
        const KDR7OutputDestination dst = static_cast<KDR7OutputDestination>(v);
        // As with the sources, DEVICE_ID_NOTFOUND takes the whole run; otherwise the output counts
        // decide.
        if (id == DEVICE_ID_NOTFOUND || KDR7DeviceCanDoOutputDestination(id, dst)) out.insert(dst);
    }
    return true;
}

// These operators give MergeInto a name for each set type. They return the left-hand set, so the
// result can be used in a larger expression.
KDR7FrameBufferFormatSet& operator+=(KDR7FrameBufferFormatSet& a, const KDR7FrameBufferFormatSet& b) { return MergeInto(a, b); }
KDR7StandardSet& operator+=(KDR7StandardSet& a, const KDR7StandardSet& b) { return MergeInto(a, b); }
KDR7GeometrySet& operator+=(KDR7GeometrySet& a, const KDR7GeometrySet& b) { return MergeInto(a, b); }
KDR7FrameRateSet& operator+=(KDR7FrameRateSet& a, const KDR7FrameRateSet& b) { return MergeInto(a, b); }
KDR7InputSourceSet& operator+=(KDR7InputSourceSet& a, const KDR7InputSourceSet& b) { return MergeInto(a, b); }
KDR7OutputDestinationSet& operator+=(KDR7OutputDestinationSet& a, const KDR7OutputDestinationSet& b) { return MergeInto(a, b); }

std::ostream& operator<<(std::ostream& os, const KDR7VideoFormatSet& s) {
    // The lambda fixes the second argument of the text function, so PrintSet can call each
    // converter with the value alone. The printers below do the same.
    return PrintSet(os, s, " video format:  ", " video format(s):  ",
                    [](KDR7VideoFormat v) { return KDR7VideoFormatToString(v, false); });
}
std::ostream& operator<<(std::ostream& os, const KDR7FrameBufferFormatSet& s) {
    return PrintSet(os, s, " pixel format:  ", " pixel formats:\t",
                    [](KDR7FrameBufferFormat v) { return KDR7FrameBufferFormatToString(v, false); });
}
std::ostream& operator<<(std::ostream& os, const KDR7StandardSet& s) {
    return PrintSet(os, s, " standard:\t", " standards:  ",
                    [](KDR7Standard v) { return KDR7StandardToString(v, false); });
}
std::ostream& operator<<(std::ostream& os, const KDR7GeometrySet& s) {
    return PrintSet(os, s, " geometry:\t ", " geometries:\t",
                    [](KDR7FrameGeometry v) { return KDR7FrameGeometryToString(v, false); });
}
std::ostream& operator<<(std::ostream& os, const KDR7FrameRateSet& s) {
    return PrintSet(os, s, " rate:  ", " rates:  ",
                    [](KDR7FrameRate v) { return KDR7FrameRateToString(v, false); });
}
std::ostream& operator<<(std::ostream& os, const KDR7InputSourceSet& s) {
    return PrintSet(os, s, " input:  ", " inputs:\t ",
                    [](KDR7InputSource v) { return KDR7InputSourceToString(v, false); });
}
std::ostream& operator<<(std::ostream& os, const KDR7OutputDestinationSet& s) {
    return PrintSet(os, s, " output:  ", " outputs:  ",
                    [](KDR7OutputDestination v) { return KDR7OutputDestinationToString(v, false); });
}

// ---------------------------------------------------------------------------
// Frame-buffer sizes and counts
// ---------------------------------------------------------------------------

namespace {

// A 1920x1080 frame at 4 bytes per pixel is 8,294,400 bytes and fits into one unit of 8,388,608.
// At 2048 pixels wide it is 8,847,360 bytes and needs two, which is why the 2K geometries are
// doubled below.
constexpr uint32_t kFrameUnit = 0x800000;  // 8 MiB

bool IsWideFormat(unsigned f) { return f == 16 || f == 17; }  // 48-bit RGB, 12-bit packed RGB

// Geometries that take two units on the older models (2K and tall 1080 rasters).
bool IsOlderDoubleGeometry(unsigned g) { return g == 8 || g == 10 || g == 11 || g == 12 || g == 13; }
// Geometries that take two units on the newer models.
bool IsNewerDoubleGeometry(unsigned g) { return g == 4 || g == 5 || IsOlderDoubleGeometry(g); }
// Formats of four bytes or more per pixel that double a quad 4K frame.
bool IsDeepQuad4KFormat(unsigned f) {
    return f == 2 || f == 3 || f == 4 || f == 6 || f == 7 || f == 15 || f == 16 || f == 17 || f == 21;
}

}  // namespace

// The parameter has no name because the answer does not depend on it: without a geometry and a
// format the size is one unit, for an unknown ID as well.
uint32_t KDR7DeviceGetFrameBufferSize(KDR7DeviceID) { return kFrameUnit; }

uint32_t KDR7DeviceGetFrameBufferSize(KDR7DeviceID id, KDR7FrameGeometry geometry, KDR7FrameBufferFormat format) {
    const unsigned row = RowOf(id);
    const unsigned g = static_cast<unsigned>(geometry);
    const unsigned f = static_cast<unsigned>(format);
    // Stays 1 for models in neither group, which are row 12 and any ID outside the table.
    uint32_t factor = 1;
    if (kOlderFrameBufferModels.Has(row)) {
        // On the older models only the geometry counts; the pixel format does not change the size.
        factor = IsOlderDoubleGeometry(g) ? 2 : 1;
    } else if (kNewerFrameBufferModels.Has(row)) {
        // Geometry decides the base size and the format may raise it. For row 34, geometry 16 with
        // format 16 gives 8 units, or 64 MiB: 3840x2160 at 6 bytes per pixel is 49,766,400 bytes,
        // too much for the usual 4 units. A geometry that is not named keeps factor 1.
        if (g == 0)
            factor = (f == 16 || f == 17 || f == 21 || f == 22) ? 2 : 1;
        else if (IsNewerDoubleGeometry(g))
            factor = f == 22 ? 4 : 2;
        else if (g == 16)
            factor = (f == 16 || f == 17 || f == 21) ? 8 : 4;
        else if (g == 17)
            factor = IsDeepQuad4KFormat(f) ? 8 : 4;
        else if (g == 18)
            factor = (f == 16 || f == 17 || f == 21) ? 32 : 16;
        else if (g == 19)
            factor = IsDeepQuad4KFormat(f) ? 32 : 16;
    }
    // The largest factor is 32, which gives 256 MiB, so the product fits into 32 bits.
    return factor * kFrameUnit;
}

uint32_t KDR7DeviceGetNumberFrameBuffers(KDR7DeviceID id) {
    const unsigned row = RowOf(id);
    if (KDR7DeviceCanDoStackedAudio(id)) {
        // For example 0xf8000000 bytes hold 496 units and 0x37800000 hold 111. The audio buffers
        // are then taken off this number.
        uint32_t n = KDR7DeviceGetActiveMemorySize(id) / kFrameUnit;
        // Row 13 has 4 audio systems at one buffer each: 111 - 4 = 107. Row 35 can route 12G and
        // pays four for each: 496 - 16 = 480.
        n -= uint32_t(KDR7DeviceGetNumAudioSystems(id)) * (KDR7DeviceCanDo12gRouting(id) ? 4u : 1u);
        // Row 51 thus ends at 496 - 16 - 6 = 474, and row 57 at 128 - 4 - 6 = 118.
        if (row == 51 || row == 57) n -= 6;  // these two designs keep six more buffers for themselves
        return n;
    }
    // Reached only by rows without stacked audio. Each of the ten has its fixed count here, and
    // the default answers 0 for an ID outside the table.
    switch (row) {
        case 1: case 2: case 3: case 7: return 32;
        case 4: case 9: case 12: return 16;
        case 5: return 64;
        case 6: return 56;
        case 10: return 24;
        default: return 0;
    }
}

uint32_t KDR7DeviceGetNumberFrameBuffers(KDR7DeviceID id, KDR7FrameGeometry geometry, KDR7FrameBufferFormat format) {
    const unsigned row = RowOf(id);
    const unsigned g = static_cast<unsigned>(geometry);
    const unsigned f = static_cast<unsigned>(format);
    const bool wide = IsWideFormat(f);
    // The starting value for models in neither group: a wide format halves the count whatever the
    // geometry is. Both groups below use it too when the geometry is not one they single out.
    uint32_t divisor = wide ? 2 : 1;
    if (kOlderFrameBufferModels.Has(row)) {
        // A double geometry halves the count and a wide format halves it again. Other geometries
        // keep the starting divisor.
        if (IsOlderDoubleGeometry(g)) divisor = wide ? 4 : 2;
    } else if (kNewerFrameBufferModels.Has(row)) {
        // The divisors are written out here and are not computed from the factors in
        // KDR7DeviceGetFrameBufferSize, so a change to one does not carry over to the other.
        // Example: row 35 with geometry 17 has 480 / 8 = 60 buffers, or 480 / 16 = 30 in a wide
        // format.
        if (g == 0)
            divisor = wide ? 4 : (f == 21 || f == 22) ? 2 : 1;
        else if (IsNewerDoubleGeometry(g))
            divisor = (wide || f == 22) ? 4 : 2;
        else if (g == 16)
            divisor = wide ? 16 : (f == 21 || f == 22) ? 8 : 4;
        else if (g == 17)
            divisor = (wide || f == 22) ? 16 : 8;
        else if (g == 18 || g == 19)
            divisor = wide ? 32 : 16;
    }
    // Integer division drops the remainder, so only whole frames are counted: row 57 with geometry
    // 10 and a wide format gives 118 / 4 = 29.
    return KDR7DeviceGetNumberFrameBuffers(id) / divisor;
}

uint32_t KDR7DeviceGetAudioFrameBuffer(KDR7DeviceID id) {
    // Takes one buffer per audio system off the end of the count: row 10 has 24 buffers and 2
    // systems, which gives 22.
    return KDR7DeviceGetNumberFrameBuffers(id) - uint32_t(KDR7DeviceGetNumAudioSystems(id));
}

// Uses a fixed distance of two from the count, whatever the number of audio systems: for row 5
// that is 64 - 2 = 62.
uint32_t KDR7DeviceGetAudioFrameBuffer2(KDR7DeviceID id) { return KDR7DeviceGetNumberFrameBuffers(id) - 2u; }

uint32_t KDR7DeviceGetAudioFrameBuffer(KDR7DeviceID id, KDR7FrameGeometry geometry, KDR7FrameBufferFormat format) {
    // Counted in frames of the given geometry and format, not in 8 MiB units. Row 10 has 24 / 2 =
    // 12 frames at geometry 8 in a format that is not wide, so this gives 11 and the variant below
    // gives 10.
    return KDR7DeviceGetNumberFrameBuffers(id, geometry, format) - 1u;
}

uint32_t KDR7DeviceGetAudioFrameBuffer2(KDR7DeviceID id, KDR7FrameGeometry geometry, KDR7FrameBufferFormat format) {
    return KDR7DeviceGetNumberFrameBuffers(id, geometry, format) - 2u;
}

uint32_t Get8MBFrameSizeFactor(KDR7FrameGeometry geometry, KDR7FrameBufferFormat format) {
    const unsigned g = static_cast<unsigned>(geometry);
    const unsigned f = static_cast<unsigned>(format);
    // Takes no device, so older and newer models are not told apart, and the factors differ in
    // places from KDR7DeviceGetFrameBufferSize: geometry 18 with format 16 is 24 here and 32
    // there. Do not swap one for the other.
    switch (g) {
        case 0: return (f == 16 || f == 17 || f == 21 || f == 22) ? 2 : 1;
        case 4: case 5: case 8: case 10: case 13: return f == 22 ? 4 : 2;
        case 11: case 12: return (f == 16 || f == 17 || f == 21 || f == 22) ? 4 : 2;
        case 16: return (f == 16 || f == 17 || f == 21 || f == 22) ? 8 : 4;
        case 17: return f == 22 ? 16 : 8;
        case 18:
            // Geometry 18 is made of four 3840x2160 quadrants, so 7680x4320. At 6 bytes per pixel
            // that is 199,065,600 bytes: 23 units hold 192,937,984 and are too few, 24 hold
            // 201,326,592.
            if (f == 16 || f == 17) return 24;
            if (f == 21) return 22;
            if (f == 22) return 32;
            return 16;
        case 19:
            // Geometry 19 is 8192x4320. At 4 bytes per pixel it takes 141,557,760 bytes, which is
            // more than 16 units (134,217,728) but fits into 17 (142,606,336). The 7680-wide
            // raster needs 132,710,400 bytes and fits into 16, so the case above has no such line.
            if (f == 2 || f == 3 || f == 4 || f == 6 || f == 7 || f == 14 || f == 15 || f == 20) return 17;
            // At 6 bytes per pixel the frame is 212,336,640 bytes: 25 units hold 209,715,200 and
            // are too few, 26 hold 218,103,808.
            if (f == 16 || f == 17) return 26;
            if (f == 21) return 23;
            if (f == 22) return 34;
            return 16;
        default: return 1;
    }
}

// ---------------------------------------------------------------------------
// Video format from channel state
// ---------------------------------------------------------------------------

namespace {

// The 2K-wide geometries among the 1080-line rasters. The format lookups below use it to choose
// the 2K format over the 1920-wide one.
bool Is2KWideGeometry(unsigned g) { return g == 5 || g == 10 || g == 13; }

// Progressive formats of one frame rate across the rasters the 1080p-family
// standards can carry.
struct ProgressiveRow {
    // The search key; each rate occurs in one row only. Rates that lack a format for some of the
    // columns, such as 48 or 120, are not in the table and are handled by the switch in
    // FormatForProgressive.
    KDR7FrameRate rate;
    KDR7VideoFormat hd;          // 1920x1080
    KDR7VideoFormat hd2K;        // 2048x1080
    KDR7VideoFormat quad1920;    // four 1920x1080 quadrants
    KDR7VideoFormat uhd;         // 3840x2160
    KDR7VideoFormat quad2048;    // four 2048x1080 quadrants
    KDR7VideoFormat uhd4096;     // 4096x2160
    KDR7VideoFormat quad3840;    // four 3840x2160 quadrants
    KDR7VideoFormat quad4096;    // four 4096x2160 quadrants
};

const ProgressiveRow kProgressiveRows[] = {
    {KDR7_FRAMERATE_6000, KDR7_FORMAT_1080p_6000_A, KDR7_FORMAT_1080p_2K_6000_A, KDR7_FORMAT_4x1920x1080p_6000,
     KDR7_FORMAT_3840x2160p_6000, KDR7_FORMAT_4x2048x1080p_6000, KDR7_FORMAT_4096x2160p_6000,
     KDR7_FORMAT_4x3840x2160p_6000, KDR7_FORMAT_4x4096x2160p_6000},
    {KDR7_FRAMERATE_5994, KDR7_FORMAT_1080p_5994_A, KDR7_FORMAT_1080p_2K_5994_A, KDR7_FORMAT_4x1920x1080p_5994,
     KDR7_FORMAT_3840x2160p_5994, KDR7_FORMAT_4x2048x1080p_5994, KDR7_FORMAT_4096x2160p_5994,
     KDR7_FORMAT_4x3840x2160p_5994, KDR7_FORMAT_4x4096x2160p_5994},
    {KDR7_FRAMERATE_5000, KDR7_FORMAT_1080p_5000_A, KDR7_FORMAT_1080p_2K_5000_A, KDR7_FORMAT_4x1920x1080p_5000,
     KDR7_FORMAT_3840x2160p_5000, KDR7_FORMAT_4x2048x1080p_5000, KDR7_FORMAT_4096x2160p_5000,
     KDR7_FORMAT_4x3840x2160p_5000, KDR7_FORMAT_4x4096x2160p_5000},
    {KDR7_FRAMERATE_3000, KDR7_FORMAT_1080p_3000, KDR7_FORMAT_1080p_2K_3000, KDR7_FORMAT_4x1920x1080p_3000,
     KDR7_FORMAT_3840x2160p_3000, KDR7_FORMAT_4x2048x1080p_3000, KDR7_FORMAT_4096x2160p_3000,
     KDR7_FORMAT_4x3840x2160p_3000, KDR7_FORMAT_4x4096x2160p_3000},
    {KDR7_FRAMERATE_2997, KDR7_FORMAT_1080p_2997, KDR7_FORMAT_1080p_2K_2997, KDR7_FORMAT_4x1920x1080p_2997,
     KDR7_FORMAT_3840x2160p_2997, KDR7_FORMAT_4x2048x1080p_2997, KDR7_FORMAT_4096x2160p_2997,
     KDR7_FORMAT_4x3840x2160p_2997, KDR7_FORMAT_4x4096x2160p_2997},
    {KDR7_FRAMERATE_2500, KDR7_FORMAT_1080p_2500, KDR7_FORMAT_1080p_2K_2500, KDR7_FORMAT_4x1920x1080p_2500,
     KDR7_FORMAT_3840x2160p_2500, KDR7_FORMAT_4x2048x1080p_2500, KDR7_FORMAT_4096x2160p_2500,
     KDR7_FORMAT_4x3840x2160p_2500, KDR7_FORMAT_4x4096x2160p_2500},
    {KDR7_FRAMERATE_2400, KDR7_FORMAT_1080p_2400, KDR7_FORMAT_1080p_2K_2400, KDR7_FORMAT_4x1920x1080p_2400,
     KDR7_FORMAT_3840x2160p_2400, KDR7_FORMAT_4x2048x1080p_2400, KDR7_FORMAT_4096x2160p_2400,
     KDR7_FORMAT_4x3840x2160p_2400, KDR7_FORMAT_4x4096x2160p_2400},
    {KDR7_FRAMERATE_2398, KDR7_FORMAT_1080p_2398, KDR7_FORMAT_1080p_2K_2398, KDR7_FORMAT_4x1920x1080p_2398,
     KDR7_FORMAT_3840x2160p_2398, KDR7_FORMAT_4x2048x1080p_2398, KDR7_FORMAT_4096x2160p_2398,
     KDR7_FORMAT_4x3840x2160p_2398, KDR7_FORMAT_4x4096x2160p_2398},
};

// Segmented-frame and level-B formats of the 1080-line interlaced family, by
// frame (not field) rate.
struct SegmentedRow {
    // The search key is the frame rate, while the level-B columns name a format of twice that
    // rate: the row for 30 holds the 60 level-B formats.
    KDR7FrameRate rate;
    KDR7VideoFormat levelB;      // level-B dual stream, 1920 wide
    KDR7VideoFormat levelB2K;    // level-B dual stream, 2048 wide
    KDR7VideoFormat quad1920;    // four 1920x1080 PsF quadrants
    KDR7VideoFormat uhd;         // 3840x2160 PsF
    KDR7VideoFormat quad2048;    // four 2048x1080 PsF quadrants
    KDR7VideoFormat uhd4096;     // 4096x2160 PsF
};

const SegmentedRow kSegmentedRows[] = {
    {KDR7_FRAMERATE_3000, KDR7_FORMAT_1080p_6000_B, KDR7_FORMAT_1080p_2K_6000_B, KDR7_FORMAT_4x1920x1080psf_3000,
     KDR7_FORMAT_3840x2160psf_3000, KDR7_FORMAT_4x2048x1080psf_3000, KDR7_FORMAT_4096x2160psf_3000},
    {KDR7_FRAMERATE_2997, KDR7_FORMAT_1080p_5994_B, KDR7_FORMAT_1080p_2K_5994_B, KDR7_FORMAT_4x1920x1080psf_2997,
     KDR7_FORMAT_3840x2160psf_2997, KDR7_FORMAT_4x2048x1080psf_2997, KDR7_FORMAT_4096x2160psf_2997},
    {KDR7_FRAMERATE_2500, KDR7_FORMAT_1080p_5000_B, KDR7_FORMAT_1080p_2K_5000_B, KDR7_FORMAT_4x1920x1080psf_2500,
     KDR7_FORMAT_3840x2160psf_2500, KDR7_FORMAT_4x2048x1080psf_2500, KDR7_FORMAT_4096x2160psf_2500},
    // At 24 and 23.98 the level-B signal is always the 2K-wide 48 / 47.95 one.
    {KDR7_FRAMERATE_2400, KDR7_FORMAT_1080p_2K_4800_B, KDR7_FORMAT_1080p_2K_4800_B, KDR7_FORMAT_4x1920x1080psf_2400,
     KDR7_FORMAT_3840x2160psf_2400, KDR7_FORMAT_4x2048x1080psf_2400, KDR7_FORMAT_4096x2160psf_2400},
    {KDR7_FRAMERATE_2398, KDR7_FORMAT_1080p_2K_4795_B, KDR7_FORMAT_1080p_2K_4795_B, KDR7_FORMAT_4x1920x1080psf_2398,
     KDR7_FORMAT_3840x2160psf_2398, KDR7_FORMAT_4x2048x1080psf_2398, KDR7_FORMAT_4096x2160psf_2398},
};

// 1080-line two-field standards (1080, 3840i, 4096i).
bool FormatFor1080Interlaced(KDR7VideoFormat& out, KDR7FrameRate rate, unsigned g, bool levelB, bool progressive,
                             bool squareDivision) {
    // The caller has already set out to the unknown format, so returning false for a rate without
    // a row leaves it at that.
    const SegmentedRow* row = nullptr;
    for (const SegmentedRow& r : kSegmentedRows)
        if (r.rate == rate) row = &r;
    if (row == nullptr) return false;
    // Level B is tested before the geometry and the progressive flag and overrules both, apart
    // from the choice of width: at 29.97, geometry 10 gives the 2K 59.94 level-B format and any
    // other geometry the 1920-wide one.
    if (levelB) {
        out = g == 10 ? row->levelB2K : row->levelB;
        return true;
    }
    // For geometries 16 and 17 the progressive flag is not consulted, because the table has only
    // segmented-frame formats for them. squareDivision chooses between four quadrants and one
    // large raster.
    if (g == 16) {
        out = squareDivision ? row->quad1920 : row->uhd;
        return true;
    }
    if (g == 17) {
        out = squareDivision ? row->quad2048 : row->uhd4096;
        return true;
    }
    // What remains are the 1080-line rasters. Interlaced formats are named by their field rate, so
    // frame rate 30 gives 1080i 60 unless the picture is progressive.
    switch (rate) {
        case KDR7_FRAMERATE_3000: out = progressive ? KDR7_FORMAT_1080psf_3000_2 : KDR7_FORMAT_1080i_6000; break;
        case KDR7_FRAMERATE_2997: out = progressive ? KDR7_FORMAT_1080psf_2997_2 : KDR7_FORMAT_1080i_5994; break;
        // The 2K width is tested first, so a 2K-wide raster is segmented-frame whether or not the
        // progressive flag is set.
        case KDR7_FRAMERATE_2500:
            out = Is2KWideGeometry(g) ? KDR7_FORMAT_1080psf_2K_2500
                  : progressive       ? KDR7_FORMAT_1080psf_2500_2
                                      : KDR7_FORMAT_1080i_5000;
            break;
        // There is no 24 or 23.98 interlaced signal: the picture is segmented-frame.
        case KDR7_FRAMERATE_2400: out = Is2KWideGeometry(g) ? KDR7_FORMAT_1080psf_2K_2400 : KDR7_FORMAT_1080psf_2400; break;
        case KDR7_FRAMERATE_2398: out = Is2KWideGeometry(g) ? KDR7_FORMAT_1080psf_2K_2398 : KDR7_FORMAT_1080psf_2398; break;
        // The switch covers the five rates of kSegmentedRows. A rate added to that table needs a
        // case here as well, or it ends in this branch.
        default: return false;
    }
    return true;
}

// Progressive 1080-family standards (1080p, 3840/4096 2160p, HFR, 7680, 8192).
bool FormatForProgressive(KDR7VideoFormat& out, KDR7FrameRate rate, unsigned g, bool squareDivision) {
    for (const ProgressiveRow& r : kProgressiveRows) {
        // The first row with the right rate settles the answer by geometry alone. At 60, geometry
        // 16 gives the quad 1920x1080 or the 3840x2160 format, geometry 10 the 2048x1080 one, and
        // a geometry that is not named the 1920x1080 one.
        if (r.rate != rate) continue;
        if (Is2KWideGeometry(g)) out = r.hd2K;
        else if (g == 16) out = squareDivision ? r.quad1920 : r.uhd;
        else if (g == 17) out = squareDivision ? r.quad2048 : r.uhd4096;
        else if (g == 18) out = r.quad3840;
        else if (g == 19) out = r.quad4096;
        else out = r.hd;
        return true;
    }
    // Reached only by rates that are not in kProgressiveRows.
    switch (rate) {
        // Geometries 17 and 19 have formats of their own at this rate; any other raster answers
        // the 2K-wide 1080p format. The case for 47.95 is built the same way.
        case KDR7_FRAMERATE_4800:
            if (g == 17) out = squareDivision ? KDR7_FORMAT_4x2048x1080p_4800 : KDR7_FORMAT_4096x2160p_4800;
            else if (g == 19) out = KDR7_FORMAT_4x4096x2160p_4800;
            else out = KDR7_FORMAT_1080p_2K_4800_A;
            return true;
        case KDR7_FRAMERATE_4795:
            if (g == 17) out = squareDivision ? KDR7_FORMAT_4x2048x1080p_4795 : KDR7_FORMAT_4096x2160p_4795;
            else if (g == 19) out = KDR7_FORMAT_4x4096x2160p_4795;
            else out = KDR7_FORMAT_1080p_2K_4795_A;
            return true;
        // High frame rates exist only on 4096-wide rasters; any other raster is
        // accepted with no format (the caller sees 0).
        case KDR7_FRAMERATE_12000:
            if (g == 17) out = squareDivision ? KDR7_FORMAT_4x2048x1080p_12000 : KDR7_FORMAT_4096x2160p_12000;
            return true;
        case KDR7_FRAMERATE_11988:
            if (g == 17) out = squareDivision ? KDR7_FORMAT_4x2048x1080p_11988 : KDR7_FORMAT_4096x2160p_11988;
            return true;
        // An unlisted rate is a failure, unlike the two cases above, which return true even when
        // they leave the format unknown.
        default: return false;
    }
}

}  // namespace

bool KDR7DeviceGetVideoFormatFromState_Ex2(KDR7VideoFormat* outFormat, KDR7FrameRate rate, KDR7FrameGeometry geometry,
                                           KDR7Standard standard, uint32_t levelB, bool progressivePicture,
                                           bool squareDivision) {
    // Without a place for the result nothing is computed. This is the one failure that does not
    // set the output.
    if (outFormat == nullptr) return false;
    KDR7VideoFormat& out = *outFormat;
    // Set before any lookup, so each path that returns false leaves the unknown format behind and
    // not the caller's old value.
    out = KDR7_FORMAT_UNKNOWN;
    const unsigned g = static_cast<unsigned>(geometry);
    switch (static_cast<unsigned>(standard)) {
        case 0: case 14: case 15:  // 1080 interlaced / PsF, 3840i, 4096i
            // levelB is a register-like number, and any non-zero value counts as set.
            return FormatFor1080Interlaced(out, rate, g, levelB != 0, progressivePicture, squareDivision);
        case 1:  // 720p
            // Only these five rates have a 720p format here. Others, such as 30 or 24, return
            // false with the format left unknown.
            switch (rate) {
                case KDR7_FRAMERATE_6000: out = KDR7_FORMAT_720p_6000; return true;
                case KDR7_FRAMERATE_5994: out = KDR7_FORMAT_720p_5994; return true;
                case KDR7_FRAMERATE_5000: out = KDR7_FORMAT_720p_5000; return true;
                case KDR7_FRAMERATE_2500: out = KDR7_FORMAT_720p_2500; return true;
                case KDR7_FRAMERATE_2398: out = KDR7_FORMAT_720p_2398; return true;
                default: return false;
            }
        case 2:  // 525
            switch (rate) {
                // The progressive flag matters only at 29.97, where it selects segmented frames;
                // the 24 and 23.98 formats are the same either way.
                case KDR7_FRAMERATE_2997: out = progressivePicture ? KDR7_FORMAT_525psf_2997 : KDR7_FORMAT_525_5994; return true;
                case KDR7_FRAMERATE_2400: out = KDR7_FORMAT_525_2400; return true;
                case KDR7_FRAMERATE_2398: out = KDR7_FORMAT_525_2398; return true;
                default: return false;
            }
        case 3:  // 625: one rate only, whatever the rate register says
            out = progressivePicture ? KDR7_FORMAT_625psf_2500 : KDR7_FORMAT_625_5000;
            return true;
        case 4: case 8: case 9: case 10: case 11: case 12: case 13:
            // These standards share one lookup in which the geometry, not the standard, chooses
            // the raster. levelB and progressivePicture are not passed on, so they have no effect
            // here: at 60 the answer is the _A format.
            return FormatForProgressive(out, rate, g, squareDivision);
        case 5:  // 2048x1556 film
            // Film rates only, and the geometry is not looked at, because the standard alone fixes
            // the raster.
            switch (rate) {
                case KDR7_FRAMERATE_2500: out = KDR7_FORMAT_2K_2500; return true;
                case KDR7_FRAMERATE_2400: out = KDR7_FORMAT_2K_2400; return true;
                case KDR7_FRAMERATE_2398: out = KDR7_FORMAT_2K_2398; return true;
                case KDR7_FRAMERATE_1500: out = KDR7_FORMAT_2K_1500; return true;
                case KDR7_FRAMERATE_1498: out = KDR7_FORMAT_2K_1498; return true;
                default: return false;
            }
        default:
            // Standards 6 and 7 end here together with values above 15.
            return false;
    }
}

bool KDR7DeviceGetVideoFormatFromState_Ex(KDR7VideoFormat* outFormat, KDR7FrameRate rate, KDR7FrameGeometry geometry,
                                          KDR7Standard standard, uint32_t levelB, bool progressivePicture) {
    // Passes true for squareDivision, so large rasters are reported as four quadrants: geometry 16
    // at 30 in a progressive standard gives the 4x1920x1080p format and not the 3840x2160p one.
    // Call _Ex2 directly to get the latter.
    return KDR7DeviceGetVideoFormatFromState_Ex2(outFormat, rate, geometry, standard, levelB, progressivePicture, true);
}

bool KDR7DeviceGetVideoFormatFromState(KDR7VideoFormat* outFormat, KDR7FrameRate rate, KDR7FrameGeometry geometry,
                                       KDR7Standard standard, uint32_t levelB) {
    // Passes false for the progressive flag, so segmented frames are reported as interlaced where
    // both exist. Standard 0 at 25 with geometry 0 and no level B gives 1080i 50; the PsF format
    // needs _Ex with the flag set.
    return KDR7DeviceGetVideoFormatFromState_Ex(outFormat, rate, geometry, standard, levelB, false);
}
