// Capability tables of the KDR7 device models, checked row by row against
// the hardware table text, plus the derived queries and the per-item queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kdr7devicefeatures.h"

namespace {

// Model IDs by table row (row r at index r - 1), independent of the library.
const uint32_t kRowIDs[66] = {
    0x10244800,  // row 1 DEVICE_ID_SABREL1
    0x10266400,  // row 2 DEVICE_ID_MIVOULQ
    0x10266401,  // row 3 DEVICE_ID_MIVOULQDVI
    0x10280300,  // row 4 DEVICE_ID_QOEXPRESS
    0x10293000,  // row 5 DEVICE_ID_SABREL22
    0x10294700,  // row 6 DEVICE_ID_MIVO3G
    0x10294900,  // row 7 DEVICE_ID_SABREL3G
    0x10322950,  // row 8 DEVICE_ID_MIVO3GQUAD
    0x10352300,  // row 9 DEVICE_ID_MIVOULVOPLUS
    0x10378800,  // row 10 DEVICE_ID_QOXT
    0x10402100,  // row 11 DEVICE_ID_SABREL24
    0x10416000,  // row 12 DEVICE_ID_PLINK
    0x10478300,  // row 13 DEVICE_ID_QO4K
    0x10478350,  // row 14 DEVICE_ID_QO4KUFC
    0x10518400,  // row 15 DEVICE_ID_MIVO4
    0x10518450,  // row 16 DEVICE_ID_MIVO4UFC
    0x10538200,  // row 17 DEVICE_ID_SABREL88
    0x10565400,  // row 18 DEVICE_ID_SABREL44
    0x10634500,  // row 19 DEVICE_ID_SABRELHEVC
    0x10646700,  // row 20 DEVICE_ID_MIVOIP_2022
    0x10646701,  // row 21 DEVICE_ID_MIVOIP_4CH_2SFP
    0x10646702,  // row 22 DEVICE_ID_MIVOIP_1RX_1TX_1SFP_J2K
    0x10646703,  // row 23 DEVICE_ID_MIVOIP_2TX_1SFP_J2K
    0x10646705,  // row 24 DEVICE_ID_MIVOIP_1RX_1TX_2110
    0x10646706,  // row 25 DEVICE_ID_MIVOIP_2110
    0x10646707,  // row 26 DEVICE_ID_MIVOIP_2110_RGB12
    0x10668200,  // row 27 DEVICE_ID_SABRELGREV
    0x10710800,  // row 28 DEVICE_ID_QO4KPLUS
    0x10710850,  // row 29 DEVICE_ID_QOIP_2022
    0x10710851,  // row 30 DEVICE_ID_QOIP_2110
    0x10710852,  // row 31 DEVICE_ID_QOIP_2110_RGB12
    0x10756600,  // row 32 DEVICE_ID_MIVO1
    0x10767400,  // row 33 DEVICE_ID_MIVOHDMI
    0x10798400,  // row 34 DEVICE_ID_MIVO5
    0x10798401,  // row 35 DEVICE_ID_MIVO5_8KMK
    0x10798402,  // row 36 DEVICE_ID_MIVO5_8K
    0x10798403,  // row 37 DEVICE_ID_MIVO5_2X4K
    0x10798404,  // row 38 DEVICE_ID_MIVO5_3DLUT
    0x10798405,  // row 39 DEVICE_ID_MIVO5_OE1
    0x10798406,  // row 40 DEVICE_ID_MIVO5_OE2
    0x10798407,  // row 41 DEVICE_ID_MIVO5_OE3
    0x10798408,  // row 42 DEVICE_ID_MIVO5_OE4
    0x10798409,  // row 43 DEVICE_ID_MIVO5_OE5
    0x1079840A,  // row 44 DEVICE_ID_MIVO5_OE6
    0x1079840B,  // row 45 DEVICE_ID_MIVO5_OE7
    0x1079840C,  // row 46 DEVICE_ID_MIVO5_OE8
    0x1079840D,  // row 47 DEVICE_ID_MIVO5_OE9
    0x1079840E,  // row 48 DEVICE_ID_MIVO5_OE10
    0x1079840F,  // row 49 DEVICE_ID_MIVO5_OE11
    0x10798410,  // row 50 DEVICE_ID_MIVO5_OE12
    0x10798420,  // row 51 DEVICE_ID_MIVO5_8K_MV_TX
    0x10832400,  // row 52 DEVICE_ID_SABREL44_8KMK
    0x10832401,  // row 53 DEVICE_ID_SABREL44_8K
    0x10832402,  // row 54 DEVICE_ID_SABREL44_2X4K
    0x10832403,  // row 55 DEVICE_ID_SABREL44_PLNR
    0x10879000,  // row 56 DEVICE_ID_PLINK_PRO
    0x10920600,  // row 57 DEVICE_ID_QOX3
    0x10922400,  // row 58 DEVICE_ID_VORN_3DLUT
    0x10922401,  // row 59 DEVICE_ID_VORN_OE1
    0x10922402,  // row 60 DEVICE_ID_VORN_OE2
    0x10922403,  // row 61 DEVICE_ID_VORN_OE3
    0x10922404,  // row 62 DEVICE_ID_VORN_OE4
    0x10922405,  // row 63 DEVICE_ID_VORN_OE5
    0x10922406,  // row 64 DEVICE_ID_VORN_OE6
    0x10922407,  // row 65 DEVICE_ID_VORN_OE7
    0x10922499,  // row 66 DEVICE_ID_VORN_DIAGS
};

// Rows count from 1 as in the table text, the array from 0. There is no range check, so callers
// must stay within 1 to 66.
KDR7DeviceID Row(unsigned r) { return static_cast<KDR7DeviceID>(kRowIDs[r - 1]); }

// Values that are no model: zero, the not-found marker, holes inside model
// families and arbitrary numbers.
const uint32_t kNonModels[] = {0u, 0xFFFFFFFFu, 0x10646704u, 0x10798411u, 0x1079841Fu, 0x12345678u,
                               0x10922408u, 0x10244801u, 0x1u};

// "1-7, 9, 12" -> {1..7, 9, 12}
std::set<unsigned> ParseRows(const std::string& text) {
    // A set makes the order and any repetition in the text irrelevant, and lets the callers test
    // membership with count.
    std::set<unsigned> rows;
    // This word has to be caught first, because std::stoul throws on text without a number.
    if (text == "none") return rows;
    std::stringstream ss(text);
    std::string item;
    // Splitting at commas leaves a space in front of the later items, as in " 9"; std::stoul skips
    // leading white space, so no trimming is needed.
    while (std::getline(ss, item, ',')) {
        // Without a dash, find returns npos and the substr below takes the whole item, so a single
        // number becomes a range of one: "12" gives a = b = 12.
        const size_t dash = item.find('-');
        const unsigned a = std::stoul(item.substr(0, dash));
        const unsigned b = dash == std::string::npos ? a : std::stoul(item.substr(dash + 1));
        // Both ends belong to the range: "12-14" adds 12, 13 and 14. A range written backwards
        // would add nothing.
        for (unsigned r = a; r <= b; ++r) rows.insert(r);
    }
    return rows;
}

// The full set of 66 rows, which is also the starting point for texts that list exceptions.
std::set<unsigned> AllRows() {
    std::set<unsigned> s;
    for (unsigned r = 1; r <= 66; ++r) s.insert(r);
    return s;
}

// Turns one table text into the rows for which the query must answer true. The fixed words are
// tested before the list, since ParseRows can read numbers and "none" but not "all".
std::set<unsigned> RowsOfBoolText(const std::string& table) {
    if (table == "all") return AllRows();
    if (table == "none") return {};
    const std::string except = "all except ";
    // Comparing the first characters recognises the prefix; a shorter text such as "6, 8" simply
    // differs and falls through to the plain list.
    if (table.compare(0, except.size(), except) == 0) {
        std::set<unsigned> s = AllRows();
        // Parses what follows the prefix and takes it away from the full set: "all except 1, 27,
        // 33" leaves 63 rows.
        for (unsigned r : ParseRows(table.substr(except.size()))) s.erase(r);
        return s;
    }
    return ParseRows(table);
}

// "v: rows; v: rows; all others: v" or "every device: v" -> value per row.
std::map<unsigned, uint32_t> ValuesOfNumText(const std::string& table) {
    // Ends up with an entry for each of the 66 rows, which is why the caller can use at() without
    // risk of an exception.
    std::map<unsigned, uint32_t> values;
    std::stringstream ss(table);
    std::string part;
    // Listed values are collected first and applied after the loop, because the fallback stands at
    // the end of the text but has to be stored before them.
    std::vector<std::pair<uint32_t, std::string>> listed;
    uint32_t others = 0;
    // Each part is split at its first colon. In "0: 5, 33; 1: 1-4; all others: 3" the first part
    // yields key "0" and rest "5, 33".
    while (std::getline(ss, part, ';')) {
        const size_t colon = part.find(':');
        std::string key = part.substr(0, colon);
        std::string rest = part.substr(colon + 1);
        // Parts after a semicolon begin with a space. It must go from the key, or the comparison
        // with "all others" below would fail and std::stoul would throw on the words.
        key.erase(0, key.find_first_not_of(' '));
        rest.erase(0, rest.find_first_not_of(' '));
        // Both words set the fallback. Base 0 in the conversions lets decimal entries such as 151
        // and hexadecimal ones such as 0x80000 stand side by side.
        if (key == "all others" || key == "every device")
            others = std::stoul(rest, nullptr, 0);
        else
            listed.emplace_back(std::stoul(key, nullptr, 0), rest);
    }
    // The fallback goes in first and the listed rows then overwrite it; the other way round it
    // would wipe them out. For the genlock table this gives row 5 the value 0, row 28 the value 2
    // and row 34 the value 3.
    for (unsigned r = 1; r <= 66; ++r) values[r] = others;
    for (const auto& l : listed)
        for (unsigned r : ParseRows(l.second)) {
            // If a row stood in two lists, the later list would win without any message, so keep
            // the lists of one table apart.
            values[r] = l.first;
        }
    return values;
}

// Ties a yes/no query to the text it is checked against. The name serves the failure messages and
// the test for duplicates, so it should match the function.
struct BoolQuery {
    const char* name;
    bool (*fn)(KDR7DeviceID);
    // Accepted forms are "all", "none", "all except " followed by rows, or a plain row list;
    // RowsOfBoolText reads them.
    const char* table;
};

// The counterpart for queries that return a number. Here the function is a std::function, so that
// entries can wrap the library call and widen its result to 32 bits.
struct NumQuery {
    const char* name;
    std::function<uint32_t(KDR7DeviceID)> fn;
    // Result width in bits, 16 or 32. It does not affect the call; it is used to check that the
    // expected values of a 16-bit query fit.
    int width;
    // Clauses of the form "value: rows" separated by semicolons, with the value for the remaining
    // rows last; ValuesOfNumText reads them.
    const char* table;
};

// Expected answers of 90 yes/no queries, one text per query. A new model needs a place in these
// texts as well: "all" and "all except" take in a new row as soon as AllRows grows, while plain
// lists leave it out until it is added.
const BoolQuery kBoolQueries[] = {
    {"KDR7DeviceCanDoSDVideo", &KDR7DeviceCanDoSDVideo, "all"},
    {"KDR7DeviceCanDoHDVideo", &KDR7DeviceCanDoHDVideo, "all"},
    {"KDR7DeviceCanDo2KVideo", &KDR7DeviceCanDo2KVideo, "6, 8"},
    {"KDR7DeviceCanDo4KVideo", &KDR7DeviceCanDo4KVideo, "all except 1-7, 9-10, 12, 14, 16, 20-24, 29, 32, 57"},
    {"KDR7DeviceCanDo8KVideo", &KDR7DeviceCanDo8KVideo, "35-37, 51-54"},
    {"KDR7DeviceCanDoHFRRGB", &KDR7DeviceCanDoHFRRGB, "all except 1-14, 16, 19-27, 29-33, 52"},
    {"KDR7DeviceCanDo12GSDI", &KDR7DeviceCanDo12GSDI, "28, 34-56, 58-66"},
    {"KDR7DeviceCanDo12gRouting", &KDR7DeviceCanDo12gRouting, "35-56, 58-66"},
    {"KDR7DeviceCanDo425Mux", &KDR7DeviceCanDo425Mux, "13, 15, 17-19, 25-26, 28-31, 33-34"},
    {"KDR7DeviceCanDo3GLevelConversion", &KDR7DeviceCanDo3GLevelConversion, "all except 1-12, 22-23, 27, 33"},
    {"KDR7DeviceCanDoRGBLevelAConversion", &KDR7DeviceCanDoRGBLevelAConversion, "all except 1-12, 19, 22-23, 27, 33, 52, 55"},
    {"KDR7DeviceCanDoDualLink", &KDR7DeviceCanDoDualLink, "all except 1-5, 7, 9, 11-12, 19, 22-23, 25, 27, 30, 33, 55"},
    {"KDR7DeviceCanDoMultiFormat", &KDR7DeviceCanDoMultiFormat, "all except 1-12, 14, 16, 27, 32, 56"},
    {"KDR7DeviceCanDoQuarterExpand", &KDR7DeviceCanDoQuarterExpand, "all except 1, 5, 11, 19, 27, 33"},
    {"KDR7DeviceCanDoIsoConvert", &KDR7DeviceCanDoIsoConvert, "2-3, 6, 10, 14, 16"},
    {"KDR7DeviceCanDoDVCProHD", &KDR7DeviceCanDoDVCProHD, "2-4, 6, 8-10, 12, 14, 16"},
    {"KDR7DeviceCanDoHDV", &KDR7DeviceCanDoHDV, "2-4, 6, 9-10, 12, 14, 16"},
    {"KDR7DeviceCanDoProRes", &KDR7DeviceCanDoProRes, "none"},
    {"KDR7DeviceCanDoQREZ", &KDR7DeviceCanDoQREZ, "none"},
    {"KDR7DeviceCanDoRateConvert", &KDR7DeviceCanDoRateConvert, "none"},
    {"KDR7DeviceCanDoJ2K", &KDR7DeviceCanDoJ2K, "22-23"},
    {"KDR7DeviceCanDoIP", &KDR7DeviceCanDoIP, "20-26, 29-31"},
    {"KDR7DeviceCanDo2110", &KDR7DeviceCanDo2110, "24-26, 30-31"},
    {"KDR7DeviceCanDoCapture", &KDR7DeviceCanDoCapture, "all except 12, 23, 26, 31, 56"},
    {"KDR7DeviceCanDoPlayback", &KDR7DeviceCanDoPlayback, "all except 27, 33"},
    {"KDR7DeviceCanDoFrameStore1Display", &KDR7DeviceCanDoFrameStore1Display, "all except 1, 27, 33"},
    {"KDR7DeviceCanDoRGBPlusAlphaOut", &KDR7DeviceCanDoRGBPlusAlphaOut, "all except 1-4, 12, 19, 27, 36, 51-53, 55-56"},
    {"KDR7DeviceCanDoEnhancedCSC", &KDR7DeviceCanDoEnhancedCSC, "all except 1-14, 16, 19, 22-23, 27-30, 33, 36, 51-53, 55-57"},
    {"KDR7DeviceCanDoVideoProcessing", &KDR7DeviceCanDoVideoProcessing, "all except 1, 4, 12, 19, 27, 33, 35-37, 51-56"},
    {"KDR7DeviceCanDoDSKOpacity", &KDR7DeviceCanDoDSKOpacity, "2-3, 6-8, 10-11, 13-16, 20-26, 28-32, 34, 37, 54, 57"},
    {"KDR7DeviceCanDoCustomAnc", &KDR7DeviceCanDoCustomAnc, "all except 1-12, 22-23, 27"},
    {"KDR7DeviceCanDoCustomAux", &KDR7DeviceCanDoCustomAux, "33"},
    {"KDR7DeviceCanDoSDIErrorChecks", &KDR7DeviceCanDoSDIErrorChecks, "17-18, 32, 36, 51-55"},
    {"KDR7DeviceCanDoFramePulseSelect", &KDR7DeviceCanDoFramePulseSelect, "28"},
    {"KDR7DeviceCanDoAnalogVideoIn", &KDR7DeviceCanDoAnalogVideoIn, "2-3, 9"},
    {"KDR7DeviceCanDoAnalogVideoOut", &KDR7DeviceCanDoAnalogVideoOut, "2-4, 6, 8-10, 15-16"},
    {"KDR7DeviceCanDoHDMIHDROut", &KDR7DeviceCanDoHDMIHDROut, "all except 1-12, 14, 16-19, 27, 32-33, 52-53, 55"},
    {"KDR7DeviceCanDoHDMIMultiView", &KDR7DeviceCanDoHDMIMultiView, "34-38, 51, 57-58, 66"},
    {"KDR7DeviceCanDoHDMIOutStereo", &KDR7DeviceCanDoHDMIOutStereo, "all except 1-5, 7, 9, 11-13, 17-19, 27-30, 32-33, 52-53, 55-57"},
    {"KDR7DeviceCanDoStereoIn", &KDR7DeviceCanDoStereoIn, "5-6, 8, 10-11, 13-18, 20-21, 24, 28-30, 34-37, 51-55, 57"},
    {"KDR7DeviceCanDoStereoOut", &KDR7DeviceCanDoStereoOut, "5-6, 8, 10-11, 13-18, 20-21, 24-26, 28-31, 34-37, 51-55, 57"},
    {"KDR7DeviceCanDoBreakoutBox", &KDR7DeviceCanDoBreakoutBox, "all except 1, 4-5, 7, 10-14, 17-33, 52-53, 55-57"},
    {"KDR7DeviceCanDisableUFC", &KDR7DeviceCanDisableUFC, "6"},
    {"KDR7DeviceCanDoAESAudioIn", &KDR7DeviceCanDoAESAudioIn, "all except 1, 5, 7, 10-14, 17-21, 24-26, 28-33, 52-53, 55-57"},
    {"KDR7DeviceCanDoAnalogAudio", &KDR7DeviceCanDoAnalogAudio, "2-4, 6, 8-10, 13-16, 28-31, 57"},
    {"KDR7DeviceCanDoAudio96K", &KDR7DeviceCanDoAudio96K, "2-4, 6, 8, 10-18, 20-21, 24, 27-30, 57"},
    {"KDR7DeviceCanDoAudio192K", &KDR7DeviceCanDoAudio192K, "28, 34-51, 57-66"},
    {"KDR7DeviceCanDoAudioDelay", &KDR7DeviceCanDoAudioDelay, "all except 1-12, 27, 33"},
    {"KDR7DeviceCanDoAudioMixer", &KDR7DeviceCanDoAudioMixer, "13, 15, 28-32, 34, 57"},
    {"KDR7DeviceCanDoMultiLinkAudio", &KDR7DeviceCanDoMultiLinkAudio, "17-18, 34-38, 51, 58, 66"},
    {"KDR7DeviceCanDoPCMControl", &KDR7DeviceCanDoPCMControl, "all except 1-12, 19, 22-23, 27, 33"},
    {"KDR7DeviceCanDoPCMDetection", &KDR7DeviceCanDoPCMDetection, "all except 1-14, 16, 19-31, 33, 56-57"},
    {"KDR7DeviceCanDoStackedAudio", &KDR7DeviceCanDoStackedAudio, "all except 1-7, 9-10, 12"},
    {"KDR7DeviceCanChangeEmbeddedAudioClock", &KDR7DeviceCanChangeEmbeddedAudioClock, "all except 27, 32"},
    {"KDR7DeviceHasAudioMonitorRCAJacks", &KDR7DeviceHasAudioMonitorRCAJacks, "4, 13-14, 34"},
    {"KDR7DeviceHasBiDirectionalAnalogAudio", &KDR7DeviceHasBiDirectionalAnalogAudio, "28-30, 57"},
    {"KDR7DeviceHasHeadphoneJack", &KDR7DeviceHasHeadphoneJack, "4, 10, 13-14, 28-31, 57"},
    {"KDR7DeviceHasLEDAudioMeters", &KDR7DeviceHasLEDAudioMeters, "10, 13-14, 28-31, 57"},
    {"KDR7DeviceCanDoLTC", &KDR7DeviceCanDoLTC, "all except 12, 20-21, 24-27, 33, 38-50, 56, 58-66"},
    {"KDR7DeviceCanDoLTCInOnRefPort", &KDR7DeviceCanDoLTCInOnRefPort, "1-4, 7, 10-11, 13-14, 17-19, 22-23, 28-32, 34-37, 51-55"},
    {"KDR7DeviceCanDoRP188", &KDR7DeviceCanDoRP188, "all except 27, 33"},
    {"KDR7DeviceCanDoVITC2", &KDR7DeviceCanDoVITC2, "all except 1-12, 27, 33"},
    {"KDR7DeviceCanDoMSI", &KDR7DeviceCanDoMSI, "all except 1-9, 11"},
    {"KDR7DeviceCanDoPIO", &KDR7DeviceCanDoPIO, "none"},
    {"KDR7DeviceCanDoThunderbolt", &KDR7DeviceCanDoThunderbolt, "10, 12-14, 28-31, 57"},
    {"KDR7DeviceCanDoWarmBootFPGA", &KDR7DeviceCanDoWarmBootFPGA, "all except 1-14, 16, 19-33, 57"},
    {"KDR7DeviceCanDoProgrammableRS422", &KDR7DeviceCanDoProgrammableRS422, "13-18, 28, 34-37, 51-55, 57"},
    {"KDR7DeviceCanMeasureTemperature", &KDR7DeviceCanMeasureTemperature, "all except 12"},
    {"KDR7DeviceCanThermostat", &KDR7DeviceCanThermostat, "13-14, 28-32, 57"},
    {"KDR7DeviceCanReportFailSafeLoaded", &KDR7DeviceCanReportFailSafeLoaded, "34-56, 58-66"},
    {"KDR7DeviceCanReportFrameSize", &KDR7DeviceCanReportFrameSize, "all except 1-9"},
    {"KDR7DeviceCanReportRunningFirmwareDate", &KDR7DeviceCanReportRunningFirmwareDate, "all except 1-12, 19, 27"},
    {"KDR7DeviceCanChangeFrameBufferSize", &KDR7DeviceCanChangeFrameBufferSize, "all"},
    {"KDR7DeviceSoftwareCanChangeFrameBufferSize", &KDR7DeviceSoftwareCanChangeFrameBufferSize, "all except 1-5, 7-9, 12"},
    {"KDR7DeviceHasBiDirectionalSDI", &KDR7DeviceHasBiDirectionalSDI, "all except 1-7, 9-10, 12, 14, 16, 19, 22-23, 26-27, 29, 31-33, 56"},
    {"KDR7DeviceHasHEVCM30", &KDR7DeviceHasHEVCM30, "none"},
    {"KDR7DeviceHasHEVCM31", &KDR7DeviceHasHEVCM31, "19"},
    {"KDR7DeviceHasNWL", &KDR7DeviceHasNWL, "6, 8, 10-27, 32"},
    {"KDR7DeviceHasPCIeGen2", &KDR7DeviceHasPCIeGen2, "6, 8-27, 31-32, 57"},
    {"KDR7DeviceHasRetailSupport", &KDR7DeviceHasRetailSupport, "all except 1, 5, 7, 11, 17-19, 35-36, 51-53, 55-56"},
    {"KDR7DeviceHasRotaryEncoder", &KDR7DeviceHasRotaryEncoder, "56"},
    {"KDR7DeviceHasSDIRelays", &KDR7DeviceHasSDIRelays, "11"},
    {"KDR7DeviceHasSPIFlash", &KDR7DeviceHasSPIFlash, "all"},
    {"KDR7DeviceHasSPIFlashSerial", &KDR7DeviceHasSPIFlashSerial, "all except 1-5, 7, 20-26"},
    {"KDR7DeviceHasXilinxDMA", &KDR7DeviceHasXilinxDMA, "all except 1-27, 32"},
    {"KDR7DeviceIs64Bit", &KDR7DeviceIs64Bit, "all"},
    {"KDR7DeviceIsDirectAddressable", &KDR7DeviceIsDirectAddressable, "all"},
    {"KDR7DeviceIsExternalToHost", &KDR7DeviceIsExternalToHost, "4, 10, 12-14, 28-31, 57"},
    {"KDR7DeviceIsSupported", &KDR7DeviceIsSupported, "all"},
    {"KDR7DeviceNeedsRoutingSetup", &KDR7DeviceNeedsRoutingSetup, "all"},
};

// Expected answers of 47 numeric queries. Each text ends in a fallback clause or is one as a
// whole, so no row is left without a value. The lambdas turn differing return types into uint32_t.
const NumQuery kNumQueries[] = {
    {"KDR7DeviceGetActiveMemorySize", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetActiveMemorySize(id); }, 32, "0x8000000: 12; 0xc000000: 10; 0x10000000: 1-4, 7, 9; 0x20000000: 5-6, 8, 11, 27; 0x37800000: 13-16, 20-26; 0x40000000: 17-19, 32, 56-57; 0x80000000: 28-31, 33-34; all others: 0xf8000000"},
    {"KDR7DeviceGetDACVersion", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetDACVersion(id); }, 16, "2: 2-4, 6, 8-10, 15-16; all others: 0"},
    {"KDR7DeviceGetDownConverterDelay", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetDownConverterDelay(id); }, 16, "1: 2-3, 6, 9-10, 14, 16; all others: 0"},
    {"KDR7DeviceGetGenlockVersion", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetGenlockVersion(id); }, 16, "0: 5, 33; 1: 1-4, 6-27, 32, 56-57; 2: 28-31; all others: 3"},
    {"KDR7DeviceGetHDMIVersion", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetHDMIVersion(id); }, 32, "0: 1, 5, 7, 9, 11, 17-19, 32, 52-55; 1: 2-4, 6, 8, 10, 12; 2: 13, 15, 21, 25-27, 57; 3: 14, 16, 20, 22-24; all others: 4"},
    {"KDR7DeviceGetLUTVersion", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetLUTVersion(id); }, 32, "0: 19, 52-53, 55; 1: 1-16, 20-25, 27, 57; all others: 2"},
    {"KDR7DeviceGetMaxAudioChannels", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetMaxAudioChannels(id); }, 16, "8: 2-4, 9, 12; all others: 16"},
    {"KDR7DeviceGetMaxRegisterNumber", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetMaxRegisterNumber(id); }, 32, "151: 1; 235: 2-4, 12; 239: 9; 251: 7; 255: 5-6, 10; 313: 11; 319: 8; 358: 16; 375: 14; all others: 511"},
    {"KDR7DeviceGetMaxTransferCount", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetMaxTransferCount(id); }, 32, "every device: 0x1fffff"},
    {"KDR7DeviceGetNum2022ChannelsSFP1", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNum2022ChannelsSFP1(id); }, 16, "2: 21-23; 4: 20, 24-26, 29-31; all others: 0"},
    {"KDR7DeviceGetNum2022ChannelsSFP2", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNum2022ChannelsSFP2(id); }, 16, "2: 21; all others: 0"},
    {"KDR7DeviceGetNum4kQuarterSizeConverters", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNum4kQuarterSizeConverters(id); }, 16, "0: 1-12, 14, 16-20, 22-26, 32-33, 52-53, 55-57; all others: 1"},
    {"KDR7DeviceGetNumAESAudioInputChannels", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumAESAudioInputChannels(id); }, 16, "0: 1, 5, 7, 10-14, 17-21, 24-26, 28-33, 52-53, 55-57; 2: 2-4, 9, 27; 16: 6, 8, 15-16, 22-23; all others: 8"},
    {"KDR7DeviceGetNumAESAudioOutputChannels", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumAESAudioOutputChannels(id); }, 16, "2: 2-4, 9; 8: 34-51, 54, 58-66; 16: 6, 8, 14-16; all others: 0"},
    {"KDR7DeviceGetNumAnalogAudioInputChannels", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumAnalogAudioInputChannels(id); }, 16, "2: 2-3, 9; 8: 28-30, 57; all others: 0"},
    {"KDR7DeviceGetNumAnalogAudioOutputChannels", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumAnalogAudioOutputChannels(id); }, 16, "2: 2-4, 9; 8: 10, 13-14, 27-31, 57; all others: 0"},
    {"KDR7DeviceGetNumAnalogVideoInputs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumAnalogVideoInputs(id); }, 16, "1: 2-3, 9; all others: 0"},
    {"KDR7DeviceGetNumAnalogVideoOutputs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumAnalogVideoOutputs(id); }, 16, "1: 2-4, 6, 8-10, 15-16; all others: 0"},
    {"KDR7DeviceGetNumAudioSystems", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumAudioSystems(id); }, 16, "2: 5-6, 10, 14, 16, 32, 37, 54; 4: 8, 11, 13, 15, 18-26, 28-31, 33-36, 51-53, 55, 57; 8: 17; all others: 1"},
    {"KDR7DeviceGetNumCrossConverters", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumCrossConverters(id); }, 16, "1: 2-3, 6, 10, 14, 16; all others: 0"},
    {"KDR7DeviceGetNumCSCs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumCSCs(id); }, 16, "0: 1, 4, 12, 36, 51, 53, 55; 1: 9, 56; 2: 2-3, 5-7, 10, 16, 22-23, 32, 35, 37, 54; 3: 14, 52; 5: 13, 15, 20-21, 28-31, 34; 8: 17, 33; all others: 4"},
    {"KDR7DeviceGetNumDMAEngines", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumDMAEngines(id); }, 16, "3: 2-3, 5; all others: 2"},
    {"KDR7DeviceGetNumDownConverters", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumDownConverters(id); }, 16, "1: 2-4, 6, 9-10, 14, 16; all others: 0"},
    {"KDR7DeviceGetNumEmbeddedAudioInputChannels", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumEmbeddedAudioInputChannels(id); }, 16, "0: 12, 26-27, 31, 33; 8: 2-4, 9; all others: 16"},
    {"KDR7DeviceGetNumEmbeddedAudioOutputChannels", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumEmbeddedAudioOutputChannels(id); }, 16, "0: 19, 27, 33; 8: 2-4, 9, 12; all others: 16"},
    {"KDR7DeviceGetNumFrameStores", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumFrameStores(id); }, 16, "1: 4, 12, 56; 4: 8, 11, 13, 15, 18, 20-25, 27-30, 33-36, 51-53, 55, 57; 8: 17, 19; all others: 2"},
    {"KDR7DeviceGetNumFrameSyncs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumFrameSyncs(id); }, 16, "every device: 0"},
    {"KDR7DeviceGetNumHDMIAudioInputChannels", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumHDMIAudioInputChannels(id); }, 16, "8: 2-4, 10, 13-14, 27-28, 33, 57; all others: 0"},
    {"KDR7DeviceGetNumHDMIAudioOutputChannels", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumHDMIAudioOutputChannels(id); }, 16, "0: 1, 5, 7, 9, 11, 17-19, 27, 32-33, 52-55; all others: 8"},
    {"KDR7DeviceGetNumHDMIVideoInputs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumHDMIVideoInputs(id); }, 16, "1: 2-4, 10, 13-14, 27-28, 57; 4: 33; all others: 0"},
    {"KDR7DeviceGetNumHDMIVideoOutputs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumHDMIVideoOutputs(id); }, 16, "0: 1, 5, 7, 9, 11, 17-19, 27, 32-33, 52-55; all others: 1"},
    {"KDR7DeviceGetNumInputConverters", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumInputConverters(id); }, 16, "1: 2-4, 6, 9-10, 14, 16; all others: 0"},
    {"KDR7DeviceGetNumLTCInputs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumLTCInputs(id); }, 16, "1: 1-4, 7, 10, 13-14, 19, 28-32, 57; 2: 5-6, 8, 11, 15-18, 34-37, 51-55; all others: 0"},
    {"KDR7DeviceGetNumLTCOutputs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumLTCOutputs(id); }, 16, "1: 2-4, 10, 13-14, 17-18, 28, 57; 2: 5-6, 8, 11, 15-16, 34-37, 51, 54; all others: 0"},
    {"KDR7DeviceGetNumLUTBanks", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumLUTBanks(id); }, 16, "1: 34, 37-38, 54; 2: 2-3, 6, 8-11, 13-18, 20-33, 56-58, 66; all others: 0"},
    {"KDR7DeviceGetNumLUTs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumLUTs(id); }, 16, "1: 9, 56; 2: 2-3, 6, 10, 16, 22-23, 32, 37, 54; 3: 14; 4: 8, 11, 18, 24-27, 38, 57-58, 66; 5: 13, 15, 20-21, 28-31, 34; 8: 17, 33; all others: 0"},
    {"KDR7DeviceGetNumMixers", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumMixers(id); }, 16, "0: 1, 4, 12, 26-27, 31, 33, 36, 51, 53, 55-56; 2: 5-6, 8, 11, 13-16, 18, 20-25, 28-30, 34, 52, 57; 4: 17, 19; all others: 1"},
    {"KDR7DeviceGetNumOutputConverters", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumOutputConverters(id); }, 16, "1: 2-4, 6, 9-10, 14-16; all others: 0"},
    {"KDR7DeviceGetNumReferenceVideoInputs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumReferenceVideoInputs(id); }, 16, "0: 12, 26-27, 31, 33, 38-50, 56, 58-66; all others: 1"},
    {"KDR7DeviceGetNumSerialPorts", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumSerialPorts(id); }, 16, "1: 1-4, 7, 9-10, 13-18, 28, 32, 34-37, 51-55, 57; 2: 5-6, 8, 11; all others: 0"},
    {"KDR7DeviceGetNumUpConverters", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumUpConverters(id); }, 16, "1: 2-3, 6, 10, 14, 16; all others: 0"},
    {"KDR7DeviceGetNumVideoChannels", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumVideoChannels(id); }, 32, "1: 4, 12, 56; 4: 8, 11, 13, 15, 18, 20-21, 24-28, 31, 33-37, 51-55, 57; 8: 17, 19, 29-30; all others: 2"},
    {"KDR7DeviceGetNumVideoInputs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumVideoInputs(id); }, 16, "0: 12, 23, 26-27, 31, 33, 56; 1: 1-4, 7, 9, 22, 32, 51; 4: 8, 11, 13, 15, 18-21, 24-25, 28-30, 34-37, 52-55, 57; 8: 17; all others: 2"},
    {"KDR7DeviceGetNumVideoOutputs", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetNumVideoOutputs(id); }, 16, "0: 27, 33; 1: 1-4, 7, 12, 22, 32, 55-56; 3: 14; 4: 8, 11, 15, 18, 20-21, 24-26, 34-37, 51-54, 57; 5: 13, 28-31; 8: 17, 19; all others: 2"},
    {"KDR7DeviceGetPingLED", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetPingLED(id); }, 32, "0x80000: 1, 5, 7, 32; all others: 0x10000"},
    {"KDR7DeviceGetSPIFlashVersion", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetSPIFlashVersion(id); }, 16, "0: 5; 1: 1-4, 7; 2: 6, 8-12; 3: 13-19, 27, 32-33, 56-57; 4: 20-26; all others: 5"},
    {"KDR7DeviceGetUFCVersion", [](KDR7DeviceID id) -> uint32_t { return KDR7DeviceGetUFCVersion(id); }, 32, "1: 2-4, 6, 9-10; 2: 14, 16; all others: 0"},
};

// Every single-model query as a number, for the row-equivalence invariants.
std::vector<std::pair<std::string, std::function<uint32_t(KDR7DeviceID)>>> AllSingleModelQueries() {
    // Gathers the table queries and the derived ones under one signature, so that two rows can be
    // compared in a single loop without knowing what a query means.
    std::vector<std::pair<std::string, std::function<uint32_t(KDR7DeviceID)>>> q;
    // Yes/no answers become 1 or 0. The function pointer is copied into the lambda, so the stored
    // callable does not depend on the loop variable.
    for (const BoolQuery& b : kBoolQueries) q.emplace_back(b.name, [f = b.fn](KDR7DeviceID id) { return f(id) ? 1u : 0u; });
    // These already have the common signature and are copied as they are.
    for (const NumQuery& n : kNumQueries) q.emplace_back(n.name, n.fn);
// #f turns the function name into the label for failure messages, and the cast brings bool,
// integer and enumeration results to one type. Calling through a lambda also selects the
// one-argument form of KDR7DeviceGetNumberFrameBuffers, which is used with three arguments further
// down.
#define ADD(f) q.emplace_back(#f, [](KDR7DeviceID id) { return uint32_t(f(id)); })
    // From here on come queries that have no text in the two tables. They are compared between
    // rows here, and many of them are checked against the counts in DerivedQueries.
    ADD(KDR7DeviceCanDoAudioOut); ADD(KDR7DeviceCanDoAudioIn); ADD(KDR7DeviceGetNumAudioStreams);
    ADD(KDR7DeviceGetHostAudioSystem); ADD(KDR7DeviceGetAudioMixerSystem); ADD(KDR7DeviceCanDoColorCorrection);
    ADD(KDR7DeviceCanDoProgrammableCSC); ADD(KDR7DeviceHasSPIv2); ADD(KDR7DeviceHasSPIv3); ADD(KDR7DeviceHasSPIv4);
    ADD(KDR7DeviceHasSPIv5); ADD(KDR7DeviceROMHasBankSelect); ADD(KDR7DeviceHasGenlockv2);
    ADD(KDR7DeviceHasGenlockv3); ADD(KDR7DeviceCanDoAudio2Channels); ADD(KDR7DeviceCanDoAudio6Channels);
    ADD(KDR7DeviceCanDoAudio8Channels); ADD(KDR7DeviceHasColorSpaceConverterOnChannel2);
    ADD(KDR7DeviceGetNumberFrameBuffers); ADD(KDR7DeviceGetAudioFrameBuffer); ADD(KDR7DeviceGetAudioFrameBuffer2);
#undef ADD
    return q;
}

}  // namespace

// Checks the library's row numbering against the separate ID list in both directions. The other
// tests address models through Row, so a shifted row here would explain a flood of failures
// elsewhere.
TEST(DeviceModels, RowsMapToModelIDsAndBack) {
    for (unsigned r = 1; r <= 66; ++r) {
        EXPECT_EQ(KDR7DeviceModelAtRow(r), Row(r)) << "row " << r;
        EXPECT_EQ(KDR7DeviceModelRow(Row(r)), r);
        EXPECT_TRUE(KDR7DeviceIsSupported(Row(r)));
    }
    // 0 and 67 lie just outside the valid rows on either side and must both give the not-found
    // marker.
    EXPECT_EQ(KDR7DeviceModelAtRow(0), DEVICE_ID_NOTFOUND);
    EXPECT_EQ(KDR7DeviceModelAtRow(67), DEVICE_ID_NOTFOUND);
    for (uint32_t v : kNonModels) {
        // Row 0 is the answer for "no such model", which works because real rows start at 1.
        EXPECT_EQ(KDR7DeviceModelRow(static_cast<KDR7DeviceID>(v)), 0u) << std::hex << v;
        EXPECT_FALSE(KDR7DeviceIsSupported(static_cast<KDR7DeviceID>(v)));
    }
}

// Compares for equality in both directions, so a capability wrongly granted fails just like one
// wrongly denied.
TEST(DeviceModels, BooleanTablesMatchEveryRow) {
    for (const BoolQuery& q : kBoolQueries) {
        // The text is parsed once for each query, outside the row loop.
        const std::set<unsigned> rows = RowsOfBoolText(q.table);
        for (unsigned r = 1; r <= 66; ++r)
            EXPECT_EQ(q.fn(Row(r)), rows.count(r) == 1) << q.name << " row " << r;
        // Unknown IDs must get false even from queries whose text says "all", since "all" means
        // the 66 listed rows and not any number.
        for (uint32_t v : kNonModels) EXPECT_FALSE(q.fn(static_cast<KDR7DeviceID>(v))) << q.name << " " << std::hex << v;
    }
}

// Same scheme as the yes/no test, but each row has its own expected number, taken from the parsed
// map.
TEST(DeviceModels, NumericTablesMatchEveryRow) {
    for (const NumQuery& q : kNumQueries) {
        const auto values = ValuesOfNumText(q.table);
        for (unsigned r = 1; r <= 66; ++r) EXPECT_EQ(q.fn(Row(r)), values.at(r)) << q.name << " row " << r;
        // The fallback clause does not extend to unknown IDs: the transfer count is 0x1fffff for
        // each model and still 0 for these.
        for (uint32_t v : kNonModels) EXPECT_EQ(q.fn(static_cast<KDR7DeviceID>(v)), 0u) << q.name << " " << std::hex << v;
        // Checks the table text, not the library: a larger expected value could not come back
        // through a 16-bit result.
        if (q.width == 16) {
            for (const auto& kv : values) EXPECT_LE(kv.second, 0xFFFFu) << q.name;
        }
    }
}

// Guards the two tables against a query listed twice, for example after copying a line and
// changing only its function.
TEST(DeviceModels, TableCoversEveryQueryOnce) {
    std::set<std::string> names;
    // insert returns false in second when the name is already present, so the message names the
    // duplicate itself.
    for (const BoolQuery& q : kBoolQueries) EXPECT_TRUE(names.insert(q.name).second) << q.name;
    for (const NumQuery& q : kNumQueries) EXPECT_TRUE(names.insert(q.name).second) << q.name;
    // 90 yes/no queries plus 47 numeric ones make 137. Adding or removing a query means changing
    // this number too.
    EXPECT_EQ(names.size(), 137u);
}

// Variants of one board answer alike: the OE firmware families, the two
// Mivo Ulq models and the two Vorn LUT/diagnostic models.
TEST(DeviceModels, VariantRowsAnswerIdentically) {
    // Each inner list holds rows that must agree in all answers. The first has 19 rows from two
    // families: 39 to 50 and 59 to 65.
    const std::vector<std::vector<unsigned>> groups = {
        {39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 59, 60, 61, 62, 63, 64, 65}, {2, 3}, {58, 66}};
    // Built once, since the list does not depend on the row.
    const auto queries = AllSingleModelQueries();
    for (const auto& group : groups) {
        // The first row of a group serves as the reference. It is also compared with itself, which
        // passes trivially and keeps the loop simple.
        const KDR7DeviceID ref = Row(group.front());
        for (unsigned r : group) {
            // Covers the queries that take only a model; the loops below add those that need a
            // further argument.
            for (const auto& q : queries) EXPECT_EQ(q.second(Row(r)), q.second(ref)) << q.first << " row " << r;
            // The upper bounds of these loops go past the valid values on purpose: pixel formats
            // 32 and 33 are refused by each model, and so are video formats from 410 and widget
            // 116. The rows must agree on refusals as well.
            for (unsigned f = 0; f <= 33; ++f)
                EXPECT_EQ(KDR7DeviceCanDoFrameBufferFormat(Row(r), KDR7FrameBufferFormat(f)),
                          KDR7DeviceCanDoFrameBufferFormat(ref, KDR7FrameBufferFormat(f)));
            for (unsigned v = 0; v <= 420; ++v)
                EXPECT_EQ(KDR7DeviceCanDoVideoFormat(Row(r), KDR7VideoFormat(v)),
                          KDR7DeviceCanDoVideoFormat(ref, KDR7VideoFormat(v)));
            // Widgets decide which connectors a model reports, so a difference here would also
            // show up in the connector queries.
            for (unsigned w = 0; w <= 120; ++w)
                EXPECT_EQ(KDR7DeviceCanDoWidget(Row(r), KDR7WidgetID(w)), KDR7DeviceCanDoWidget(ref, KDR7WidgetID(w)));
            // The three-argument form depends on geometry and pixel format together, so all pairs
            // of the two are tried.
            for (unsigned g = 0; g <= 21; ++g)
                for (unsigned f = 0; f <= 33; ++f)
                    EXPECT_EQ(KDR7DeviceGetNumberFrameBuffers(Row(r), KDR7FrameGeometry(g), KDR7FrameBufferFormat(f)),
                              KDR7DeviceGetNumberFrameBuffers(ref, KDR7FrameGeometry(g), KDR7FrameBufferFormat(f)));
        }
    }
}

// Ties the derived queries to the basic ones instead of to table texts of their own. If a count
// changes in the tables, the expectations here follow by themselves, apart from the row numbers
// written out.
TEST(DeviceModels, DerivedQueries) {
    for (unsigned r = 1; r <= 66; ++r) {
        const KDR7DeviceID id = Row(r);
        EXPECT_EQ(KDR7DeviceCanDoAudioOut(id), r != 33) << r;
        // The five rows without audio input are the same ones that the table excludes from
        // capture.
        EXPECT_EQ(KDR7DeviceCanDoAudioIn(id), !(r == 12 || r == 23 || r == 26 || r == 31 || r == 56)) << r;
        EXPECT_EQ(KDR7DeviceGetNumAudioStreams(id), KDR7DeviceGetNumAudioSystems(id));
        // Audio systems are numbered from 0, so the count itself is the first index behind the
        // ordinary ones. Row 1 has one system: its host system is index 1 and its mixer index 2.
        EXPECT_EQ(KDR7DeviceGetHostAudioSystem(id), KDR7AudioSystem(KDR7DeviceGetNumAudioSystems(id)));
        EXPECT_EQ(KDR7DeviceGetAudioMixerSystem(id), KDR7AudioSystem(KDR7DeviceGetNumAudioSystems(id) + 1));
        // Colour correction and the programmable converter are reported from the mere presence of
        // a LUT or CSC; how many there are does not matter.
        EXPECT_EQ(KDR7DeviceCanDoColorCorrection(id), KDR7DeviceGetNumLUTs(id) != 0);
        EXPECT_EQ(KDR7DeviceCanDoProgrammableCSC(id), KDR7DeviceGetNumCSCs(id) != 0);
        // Fetched once and used to predict five answers, so the flags cannot drift apart from the
        // version number.
        const uint16_t spi = KDR7DeviceGetSPIFlashVersion(id);
        // These flags name one exact version, not a minimum. Row 34 has version 5, so it answers
        // true for HasSPIv5 and false for the three older ones.
        EXPECT_EQ(KDR7DeviceHasSPIv2(id), spi == 2);
        EXPECT_EQ(KDR7DeviceHasSPIv3(id), spi == 3);
        EXPECT_EQ(KDR7DeviceHasSPIv4(id), spi == 4);
        EXPECT_EQ(KDR7DeviceHasSPIv5(id), spi == 5);
        // Here a range counts: versions 3 to 5 have bank select. Row 6 with version 2 does not,
        // row 13 with version 3 does.
        EXPECT_EQ(KDR7DeviceROMHasBankSelect(id), spi >= 3 && spi <= 5);
        // Exact matches again: a model with genlock version 3 answers false when asked for version
        // 2.
        EXPECT_EQ(KDR7DeviceHasGenlockv2(id), KDR7DeviceGetGenlockVersion(id) == 2);
        EXPECT_EQ(KDR7DeviceHasGenlockv3(id), KDR7DeviceGetGenlockVersion(id) == 3);
        // True for each row, since the smallest channel maximum in the table is 8.
        EXPECT_TRUE(KDR7DeviceCanDoAudio2Channels(id));
        EXPECT_TRUE(KDR7DeviceCanDoAudio6Channels(id));
        EXPECT_TRUE(KDR7DeviceCanDoAudio8Channels(id));
    }
    // Row 17 has eight audio systems: host system 8, mixer 9.
    EXPECT_EQ(KDR7DeviceGetHostAudioSystem(Row(17)), KDR7_AUDIOSYSTEM_INVALID);
    // Index 8 coincides with the invalid marker for the host system, while the mixer goes on
    // counting to 9. The cast to unsigned compares the plain number, as this index lies beyond
    // that marker.
    EXPECT_EQ(unsigned(KDR7DeviceGetAudioMixerSystem(Row(17))), 9u);
    // An unknown ID has a count of 0, from which the rule above would make systems 0 and 1. Both
    // queries must return the invalid marker instead, so the model has to be checked before the
    // arithmetic.
    for (uint32_t v : kNonModels) {
        const KDR7DeviceID id = static_cast<KDR7DeviceID>(v);
        EXPECT_EQ(KDR7DeviceGetHostAudioSystem(id), KDR7_AUDIOSYSTEM_INVALID);
        EXPECT_EQ(KDR7DeviceGetAudioMixerSystem(id), KDR7_AUDIOSYSTEM_INVALID);
        EXPECT_FALSE(KDR7DeviceCanDoAudioOut(id));
        EXPECT_FALSE(KDR7DeviceCanDoAudioIn(id));
        EXPECT_FALSE(KDR7DeviceCanDoAudio2Channels(id));
        EXPECT_FALSE(KDR7DeviceROMHasBankSelect(id));
        EXPECT_FALSE(KDR7DeviceHasColorSpaceConverterOnChannel2(id));
    }
}

// ---------------------------------------------------------------------------
// Per-item queries
// ---------------------------------------------------------------------------

TEST(DeviceItems, NonModelsSupportNothingButTheDefaultTimecode) {
    // Runs the per-item queries for IDs that are no model. With no model behind the ID, even small
    // and common item numbers must be refused.
    for (uint32_t v : kNonModels) {
        const KDR7DeviceID id = static_cast<KDR7DeviceID>(v);
        // The limit of 420 suits the video formats, which have the widest numbering; for the other
        // kinds it goes far past their last value and so covers bad items on a bad ID too.
        for (unsigned i = 0; i <= 420; ++i) {
            EXPECT_FALSE(KDR7DeviceCanDoVideoFormat(id, KDR7VideoFormat(i)));
            EXPECT_FALSE(KDR7DeviceCanDoFrameBufferFormat(id, KDR7FrameBufferFormat(i)));
            EXPECT_FALSE(KDR7DeviceCanDoWidget(id, KDR7WidgetID(i)));
            EXPECT_FALSE(KDR7DeviceCanDoConversionMode(id, KDR7ConversionMode(i)));
            EXPECT_FALSE(KDR7DeviceCanDoDSKMode(id, KDR7DSKMode(i)));
            EXPECT_FALSE(KDR7DeviceCanDoInputSource(id, KDR7InputSource(i)));
            EXPECT_FALSE(KDR7DeviceCanDoOutputDestination(id, KDR7OutputDestination(i)));
            // Index 0 is accepted for any ID, known or not, by both timecode queries; a caller
            // therefore cannot use it to find out whether a model exists.
            EXPECT_EQ(KDR7DeviceCanDoTCIndex(id, KDR7TCIndex(i)), i == 0);
            EXPECT_EQ(KDR7DeviceCanDoInputTCIndex(id, KDR7TCIndex(i)), i == 0);
            // The queries from here on take a connector or system number that counts from 0, so 0
            // is a real item and must be refused as well.
            EXPECT_FALSE(KDR7DeviceCanDo3GOut(id, uint16_t(i)));
            EXPECT_FALSE(KDR7DeviceCanDoLTCEmbeddedN(id, uint16_t(i)));
            EXPECT_FALSE(KDR7DeviceCanDoAudioN(id, uint16_t(i)));
            EXPECT_FALSE(KDR7DeviceCanDoRS422N(id, KDR7Channel(i)));
        }
    }
}

// The opposite case to the test before: real models, but item numbers that none of them has. The
// answer must be false and not the result of reading past a table.
TEST(DeviceItems, OutOfRangeItemsAreRefusedByEveryModel) {
    const std::set<unsigned> noFormat = {0, 31};
    for (unsigned r = 1; r <= 66; ++r) {
        const KDR7DeviceID id = Row(r);
        // 14 and 18 to 22 are gaps inside the numbering, 32 and 33 lie just behind it, and
        // 0xFFFFFFFF is what a -1 turns into when converted to unsigned.
        for (unsigned f : {14u, 18u, 19u, 20u, 21u, 22u, 32u, 33u, 0xFFFFFFFFu})
            EXPECT_FALSE(KDR7DeviceCanDoFrameBufferFormat(id, KDR7FrameBufferFormat(f))) << r << " fbf " << f;
        // Video format numbers come in separate bands with holes between them, so a check of the
        // highest value alone is not enough.
        for (unsigned v = 0; v <= 420; ++v) {
            // Lists the holes rather than the bands. What remains is 1-30, 32-37, 80-93, 96-97,
            // 100-107, 110-116, 200-212, 250-264, 350-357 and 400-409.
            const bool inNoBand = v == 0 || v == 31 || (v >= 38 && v <= 79) || v == 94 || v == 95 || v == 98 ||
                                  v == 99 || v == 108 || v == 109 || (v >= 117 && v <= 199) ||
                                  (v >= 213 && v <= 249) || (v >= 265 && v <= 349) || (v >= 358 && v <= 399) ||
                                  v >= 410;
            // Numbers inside a band are passed over, because their support differs from row to
            // row.
            if (inNoBand) {
                EXPECT_FALSE(KDR7DeviceCanDoVideoFormat(id, KDR7VideoFormat(v))) << r << " fmt " << v;
            }
        }
        // Each number in this block is one past the highest valid item of its kind: widgets end at
        // 115, conversion modes at 29, keyer modes at 5, input sources at 12, output destinations
        // at 9 and timecode indexes at 26.
        EXPECT_FALSE(KDR7DeviceCanDoWidget(id, KDR7WidgetID(116)));
        EXPECT_FALSE(KDR7DeviceCanDoConversionMode(id, KDR7ConversionMode(30)));
        EXPECT_FALSE(KDR7DeviceCanDoDSKMode(id, KDR7DSKMode(6)));
        EXPECT_FALSE(KDR7DeviceCanDoInputSource(id, KDR7InputSource(13)));
        EXPECT_FALSE(KDR7DeviceCanDoOutputDestination(id, KDR7OutputDestination(10)));
        EXPECT_FALSE(KDR7DeviceCanDoTCIndex(id, KDR7TCIndex(27)));
    }
}

// Picks single answers from the per-item tables, often in pairs where a neighbouring row or a
// closely related item has the opposite answer, so that a table shifted by one place shows up.
TEST(DeviceItems, TabulatedSpotChecks) {
    // Row 1: pixel formats 0-1, 5; its 20 video formats.
    std::set<unsigned> fbf;
    // Collecting the accepted numbers into a set and comparing it once also catches extra formats,
    // and a failure prints the whole list.
    for (unsigned f = 0; f < 32; ++f)
        if (KDR7DeviceCanDoFrameBufferFormat(Row(1), KDR7FrameBufferFormat(f))) fbf.insert(f);
    EXPECT_EQ(fbf, (std::set<unsigned>{0, 1, 5}));
    EXPECT_TRUE(KDR7DeviceCanDoFrameBufferFormat(Row(19), KDR7_FBF_10BIT_YCBCR_420PL2));
    // Rows 32 and 31 stand next to each other and differ in this format, which would reveal an
    // index that is off by one.
    EXPECT_TRUE(KDR7DeviceCanDoFrameBufferFormat(Row(32), KDR7_FBF_10BIT_YCBCR_DPX));
    EXPECT_FALSE(KDR7DeviceCanDoFrameBufferFormat(Row(31), KDR7_FBF_10BIT_YCBCR_DPX));
    // Same raster and rate, once progressive and once segmented: row 56 takes the first and
    // refuses the second, so the two must not be treated as one.
    EXPECT_TRUE(KDR7DeviceCanDoVideoFormat(Row(56), KDR7_FORMAT_3840x2160p_2398));
    EXPECT_FALSE(KDR7DeviceCanDoVideoFormat(Row(56), KDR7_FORMAT_3840x2160psf_2398));
    // Row 35 is in the 8K list and row 55 is not, which agrees with the table of
    // KDR7DeviceCanDo8KVideo.
    EXPECT_TRUE(KDR7DeviceCanDoVideoFormat(Row(35), KDR7_FORMAT_4x4096x2160p_6000));
    EXPECT_FALSE(KDR7DeviceCanDoVideoFormat(Row(55), KDR7_FORMAT_4x4096x2160p_6000));
    EXPECT_TRUE(KDR7DeviceCanDoWidget(Row(56), KDR7WidgetID(111)));
    // 115 is the highest widget number, so this also checks that the upper limit itself is still
    // accepted.
    EXPECT_TRUE(KDR7DeviceCanDoWidget(Row(39), KDR7WidgetID(115)));
    EXPECT_FALSE(KDR7DeviceCanDoWidget(Row(39), KDR7WidgetID(46)));
    // Conversion and keyer modes.
    for (unsigned m = 0; m < 32; ++m) {
        // Row 6 has all 30 modes, row 10 stops at 26, and row 4 has 0 to 3 plus the separate mode
        // 12. The loop runs to 31 and so includes numbers behind the last mode.
        EXPECT_EQ(KDR7DeviceCanDoConversionMode(Row(6), KDR7ConversionMode(m)), m <= 29);
        EXPECT_EQ(KDR7DeviceCanDoConversionMode(Row(10), KDR7ConversionMode(m)), m <= 26);
        EXPECT_EQ(KDR7DeviceCanDoConversionMode(Row(4), KDR7ConversionMode(m)), m <= 3 || m == 12);
        // Row 13 has no up, down or cross converters in the numeric tables and accordingly no
        // conversion mode.
        EXPECT_FALSE(KDR7DeviceCanDoConversionMode(Row(13), KDR7ConversionMode(m)));
        // Keyer modes come as a full set of six, a reduced set of three, or none; row 1, which has
        // no mixer, has none.
        EXPECT_EQ(KDR7DeviceCanDoDSKMode(Row(57), KDR7DSKMode(m)), m <= 5);
        EXPECT_EQ(KDR7DeviceCanDoDSKMode(Row(9), KDR7DSKMode(m)), m <= 2);
        EXPECT_FALSE(KDR7DeviceCanDoDSKMode(Row(1), KDR7DSKMode(m)));
    }
    // Input sources.
    std::set<unsigned> inputs;
    // Goes up to 13, one past the last source, so that an accepted invalid number would appear in
    // the set.
    for (unsigned s = 0; s < 14; ++s)
        if (KDR7DeviceCanDoInputSource(Row(17), KDR7InputSource(s))) inputs.insert(s);
    // Sources 5 to 12 are the eight SDI inputs. The lower numbers belong to analog and HDMI
    // inputs, which row 17 does not have.
    EXPECT_EQ(inputs, (std::set<unsigned>{5, 6, 7, 8, 9, 10, 11, 12}));
    // Row 33 is the model with four HDMI inputs and no SDI input, so it is the one to ask for the
    // fourth HDMI source.
    EXPECT_TRUE(KDR7DeviceCanDoInputSource(Row(33), KDR7_INPUTSOURCE_HDMI4));
    EXPECT_FALSE(KDR7DeviceCanDoInputSource(Row(12), KDR7_INPUTSOURCE_SDI1));
}

// Connector numbers count from 0, so n = 2 is the third connector. The answers depend on which
// widgets a model has and not on a plain count, which is why there can be gaps.
TEST(DeviceItems, ConnectorQueriesFollowTheWidgets) {
    // Row 19 has only the 3G output widgets 69-72.
    for (uint16_t n = 0; n < 8; ++n) EXPECT_EQ(KDR7DeviceCanDo3GOut(Row(19), n), n >= 4) << n;
    // On these two rows the third output and the first input are 12G connectors.
    for (unsigned r : {28u, 34u}) {
        EXPECT_TRUE(KDR7DeviceCanDo3GOut(Row(r), 0));
        EXPECT_TRUE(KDR7DeviceCanDo3GOut(Row(r), 1));
        // A 12G connector is not reported as a 3G one, so there is a gap at n = 2 between outputs
        // that answer true. Code looking for any fast output has to ask both queries.
        EXPECT_FALSE(KDR7DeviceCanDo3GOut(Row(r), 2));
        EXPECT_TRUE(KDR7DeviceCanDo3GOut(Row(r), 3));
        EXPECT_TRUE(KDR7DeviceCanDo12GOut(Row(r), 2));
        EXPECT_FALSE(KDR7DeviceCanDo12GOut(Row(r), 0));
        EXPECT_FALSE(KDR7DeviceCanDo3GIn(Row(r), 0));
        // The inputs show the same pattern with the gap at n = 0: inputs 1 to 3 are 3G, and input
        // 0 answers only to the 12G query.
        for (uint16_t n = 1; n <= 3; ++n) EXPECT_TRUE(KDR7DeviceCanDo3GIn(Row(r), n));
        EXPECT_TRUE(KDR7DeviceCanDo12GIn(Row(r), 0));
        EXPECT_FALSE(KDR7DeviceCanDo12GIn(Row(r), 1));
    }
    // LTC embedded on input 1: plain SDI input only (row 1), 12G input only (rows 35-37).
    EXPECT_TRUE(KDR7DeviceCanDoLTCEmbeddedN(Row(1), 0));
    // Row 1 has a single SDI input, so the second connector number must already fail.
    EXPECT_FALSE(KDR7DeviceCanDoLTCEmbeddedN(Row(1), 1));
    // These rows have a 12G widget on the first input. Embedded LTC must be found there too, not
    // just on plain SDI inputs.
    for (unsigned r = 35; r <= 37; ++r) EXPECT_TRUE(KDR7DeviceCanDoLTCEmbeddedN(Row(r), 0));
    // Row 17 has eight inputs, which makes 7 the last valid number and 8 the first refused one.
    for (uint16_t n = 0; n < 8; ++n) EXPECT_TRUE(KDR7DeviceCanDoLTCEmbeddedN(Row(17), n));
    EXPECT_FALSE(KDR7DeviceCanDoLTCEmbeddedN(Row(17), 8));
    EXPECT_TRUE(KDR7DeviceCanDo292Out(Row(1), 0));
    // One output means that number 0 works and number 1 does not; this is the quickest way to see
    // that the numbers start at 0.
    EXPECT_FALSE(KDR7DeviceCanDo292Out(Row(1), 1));
    EXPECT_FALSE(KDR7DeviceCanDo292Out(Row(2), 4));
    // Row 2 has one input by the numeric table, yet the widget behind the second one exists, so
    // the answer follows the widget and not the count.
    EXPECT_TRUE(KDR7DeviceCanDo292In(Row(2), 1));
    EXPECT_FALSE(KDR7DeviceCanDo292In(Row(2), 2));
    // Row 2 has two colour space converters and row 1 none, so only the former can have one on the
    // second channel.
    EXPECT_TRUE(KDR7DeviceHasColorSpaceConverterOnChannel2(Row(2)));
    EXPECT_FALSE(KDR7DeviceHasColorSpaceConverterOnChannel2(Row(1)));
}

// For these queries item n exists exactly when the matching count is greater than n, again
// counting from 0.
TEST(DeviceItems, CountBasedQueries) {
    for (unsigned r = 1; r <= 66; ++r) {
        const KDR7DeviceID id = Row(r);
        // Going up to 9 passes the highest count in the tables, which is 8, so each query is also
        // seen to refuse.
        for (uint16_t n = 0; n < 10; ++n) {
            EXPECT_EQ(KDR7DeviceCanDoAudioN(id, n), KDR7DeviceGetNumAudioSystems(id) > n);
            EXPECT_EQ(KDR7DeviceCanDoLTCOutN(id, n), KDR7DeviceGetNumLTCOutputs(id) > n);
            EXPECT_EQ(KDR7DeviceCanDoLTCInN(id, n), KDR7DeviceGetNumLTCInputs(id) > n);
            // The port is passed as a channel whose numeric value is the port number, so the first
            // channel stands for the first serial port.
            EXPECT_EQ(KDR7DeviceCanDoRS422N(id, KDR7Channel(n)), KDR7DeviceGetNumSerialPorts(id) > n);
        }
        // A port number that is negative as a signed value is beyond every count.
        EXPECT_FALSE(KDR7DeviceCanDoRS422N(id, KDR7Channel(0xFFFFFFFFu)));
        // There is one destination each for analog and HDMI, so a count other than 0 is enough.
        EXPECT_EQ(KDR7DeviceCanDoOutputDestination(id, KDR7_OUTPUTDESTINATION_ANALOG),
                  KDR7DeviceGetNumAnalogVideoOutputs(id) != 0);
        EXPECT_EQ(KDR7DeviceCanDoOutputDestination(id, KDR7_OUTPUTDESTINATION_HDMI),
                  KDR7DeviceGetNumHDMIVideoOutputs(id) != 0);
        // Destinations 2 to 9 are the eight SDI outputs, so d - 2 is the output number counted
        // from 0. Row 13 with five outputs accepts 2 to 6. Starting at 2 also keeps the unsigned
        // subtraction from wrapping.
        for (unsigned d = 2; d <= 9; ++d)
            EXPECT_EQ(KDR7DeviceCanDoOutputDestination(id, KDR7OutputDestination(d)),
                      KDR7DeviceGetNumVideoOutputs(id) > d - 2);
    }
}

// Compares the two timecode queries on models with different numbers of inputs and outputs. The
// general one is satisfied by an input or an output, the input form by inputs alone.
TEST(DeviceItems, TimecodeIndexes) {
    // Row 17: eight SDI connectors, VITC2: every index.
    for (unsigned i = 0; i <= 26; ++i) {
        // Row 17 has eight inputs and eight outputs, so neither query may refuse any of the 27
        // indexes.
        EXPECT_TRUE(KDR7DeviceCanDoTCIndex(Row(17), KDR7TCIndex(i))) << i;
        EXPECT_TRUE(KDR7DeviceCanDoInputTCIndex(Row(17), KDR7TCIndex(i))) << i;
    }
    // Row 1: one SDI in and out, one LTC input, no VITC2.
    const std::set<unsigned> row1 = {0, 1, 5, 7};
    // The loop includes 27, one past the last index, and checks refusals as strictly as
    // acceptances. Missing connectors and missing VITC2 remove all the others on this row.
    for (unsigned i = 0; i <= 27; ++i) EXPECT_EQ(KDR7DeviceCanDoTCIndex(Row(1), KDR7TCIndex(i)), row1.count(i) == 1) << i;
    // Row 14: two inputs, three outputs, one LTC in and out, VITC2.
    EXPECT_TRUE(KDR7DeviceCanDoTCIndex(Row(14), KDR7_TCINDEX_SDI3));
    // Connector 3 exists on row 14 as an output but not as an input, so the general query says yes
    // and the input query no.
    EXPECT_FALSE(KDR7DeviceCanDoInputTCIndex(Row(14), KDR7_TCINDEX_SDI3));
    // Two conditions meet here: the index belongs to the second VITC of connector 2, which needs
    // that input as well as VITC2 support.
    EXPECT_TRUE(KDR7DeviceCanDoInputTCIndex(Row(14), KDR7_TCINDEX_SDI2_2));
    // One LTC input and one LTC output make the first LTC index valid; the two do not add up to a
    // second one.
    EXPECT_TRUE(KDR7DeviceCanDoTCIndex(Row(14), KDR7_TCINDEX_LTC1));
    EXPECT_FALSE(KDR7DeviceCanDoTCIndex(Row(14), KDR7_TCINDEX_LTC2));
    // Row 12 has no input: only the default index as an input.
    for (unsigned i = 1; i <= 26; ++i) EXPECT_FALSE(KDR7DeviceCanDoInputTCIndex(Row(12), KDR7TCIndex(i)));
}

// ---------------------------------------------------------------------------
// Supported-item sets
// ---------------------------------------------------------------------------

TEST(DeviceSets, VideoFormatsOfRowOne) {
    KDR7VideoFormatSet s = {KDR7_FORMAT_4x4096x2160p_6000};  // emptied first
    // The starting entry is a format that row 1 does not support, so it would remain in the set if
    // the call added to it instead of replacing it.
    ASSERT_TRUE(KDR7DeviceGetSupportedVideoFormats(Row(1), s));
    // Copied into plain numbers so that the expectation can be written as a list and a failure
    // prints something readable.
    std::set<unsigned> got;
    for (auto f : s) got.insert(f);
    // Twenty formats, the same number that the spot check mentions for this row.
    EXPECT_EQ(got, (std::set<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 28, 29, 30, 32, 33}));
}

// The set queries treat the not-found marker as "any device" and return everything in the valid
// ranges. The per-item queries refuse that same ID, so the two kinds must not be swapped for each
// other.
TEST(DeviceSets, AnyDeviceTakesTheValidRanges) {
    KDR7VideoFormatSet formats;
    ASSERT_TRUE(KDR7DeviceGetSupportedVideoFormats(DEVICE_ID_NOTFOUND, formats));
    // Written as a sum with one term for each range of format numbers, 217 in total, so that a
    // changed range can be corrected in its own term.
    EXPECT_EQ(formats.size(), 30u + 6 + 5 + 42 + 108 + 11 + 15);
    // One number from inside a range and one from the hole at 31, since the size alone would not
    // notice a range that had moved.
    EXPECT_EQ(formats.count(KDR7VideoFormat(250)), 1u);
    EXPECT_EQ(formats.count(KDR7VideoFormat(31)), 0u);

    // Pixel formats are the exception: the call succeeds but gives an empty set, and the entry put
    // in beforehand has to be gone.
    KDR7FrameBufferFormatSet pixels = {KDR7_FBF_ARGB};
    EXPECT_TRUE(KDR7DeviceGetSupportedPixelFormats(DEVICE_ID_NOTFOUND, pixels));
    EXPECT_TRUE(pixels.empty());

    KDR7StandardSet standards;
    ASSERT_TRUE(KDR7DeviceGetSupportedStandards(DEVICE_ID_NOTFOUND, standards));
    // Standards start at 0, which is a real value here, whereas the frame rates further down start
    // at 1.
    std::set<unsigned> st;
    for (auto s : standards) st.insert(s);
    EXPECT_EQ(st, (std::set<unsigned>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));

    KDR7GeometrySet geometries;
    ASSERT_TRUE(KDR7DeviceGetSupportedGeometries(DEVICE_ID_NOTFOUND, geometries));
    // Twenty geometries; the loops in VariantRowsAnswerIdentically go a little beyond that number.
    EXPECT_EQ(geometries.size(), 20u);

    KDR7FrameRateSet rates;
    ASSERT_TRUE(KDR7DeviceGetSupportedFrameRates(DEVICE_ID_NOTFOUND, rates));
    std::set<unsigned> rt;
    for (auto r : rates) rt.insert(r);
    // Rate 0 is missing on purpose of the expectation: it is not part of the valid range.
    EXPECT_EQ(rt, (std::set<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

// A supported raster brings its taller relatives with it: where 1920x1080 is present, the 1112 and
// 1114 line forms must be as well.
TEST(DeviceSets, GeometriesComeInVANCFamilies) {
    KDR7GeometrySet g;
    ASSERT_TRUE(KDR7DeviceGetSupportedGeometries(Row(1), g));
    EXPECT_EQ(g.count(KDR7_FG_1920x1080), 1u);
    EXPECT_EQ(g.count(KDR7_FG_1920x1112), 1u);
    EXPECT_EQ(g.count(KDR7_FG_1920x1114), 1u);
    // Row 1 is excluded from 4K video, so the quad form of the same raster must not appear.
    EXPECT_EQ(g.count(KDR7_FG_4x1920x1080), 0u);
    KDR7GeometrySet none;
    // An unknown number is not the same as the not-found marker: the call still succeeds, but the
    // set stays empty instead of holding all geometries.
    EXPECT_TRUE(KDR7DeviceGetSupportedGeometries(static_cast<KDR7DeviceID>(0x12345678), none));
    EXPECT_TRUE(none.empty());
}

// The same kind values filter inputs and outputs. A kind that the call does not know is a failure,
// unlike an unknown device, and the set must not keep old entries.
TEST(DeviceSets, InputAndOutputKindFilters) {
    KDR7InputSourceSet in = {KDR7_INPUTSOURCE_SDI1};
    // 3 is not an accepted kind here. The set holds SDI1 before the call, which shows that it is
    // cleared even on failure.
    EXPECT_FALSE(KDR7DeviceGetSupportedInputSources(Row(13), in, KDR7InputSourceKinds(3)));
    EXPECT_TRUE(in.empty());
    ASSERT_TRUE(KDR7DeviceGetSupportedInputSources(Row(13), in, KDR7_INPUTSOURCES_SDI));
    // Four SDI inputs, as the numeric table gives for row 13. The HDMI call after it replaces this
    // set, so the two results do not mix.
    EXPECT_EQ(in, (KDR7InputSourceSet{KDR7_INPUTSOURCE_SDI1, KDR7_INPUTSOURCE_SDI2, KDR7_INPUTSOURCE_SDI3,
                                      KDR7_INPUTSOURCE_SDI4}));
    ASSERT_TRUE(KDR7DeviceGetSupportedInputSources(Row(13), in, KDR7_INPUTSOURCES_HDMI));
    EXPECT_EQ(in, (KDR7InputSourceSet{KDR7_INPUTSOURCE_HDMI1}));
    ASSERT_TRUE(KDR7DeviceGetSupportedInputSources(DEVICE_ID_NOTFOUND, in, KDR7_INPUTSOURCES_ALL));
    // With the marker for any device and no filter, all 13 sources from 0 to 12 are returned.
    EXPECT_EQ(in.size(), 13u);

    KDR7OutputDestinationSet out;
    // Outputs take the same kind type and refuse an unknown value in the same way.
    EXPECT_FALSE(KDR7DeviceGetSupportedOutputDests(Row(13), out, KDR7InputSourceKinds(6)));
    ASSERT_TRUE(KDR7DeviceGetSupportedOutputDests(Row(2), out, KDR7_INPUTSOURCES_ALL));
    // Row 2 has one analog, one HDMI and one SDI output in the numeric tables, so each destination
    // group supplies exactly one entry.
    EXPECT_EQ(out, (KDR7OutputDestinationSet{KDR7_OUTPUTDESTINATION_ANALOG, KDR7_OUTPUTDESTINATION_HDMI,
                                             KDR7_OUTPUTDESTINATION_SDI1}));
    ASSERT_TRUE(KDR7DeviceGetSupportedOutputDests(DEVICE_ID_NOTFOUND, out, KDR7_INPUTSOURCES_SDI));
    // The SDI filter leaves out analog and HDMI, so 8 of the 10 destinations remain.
    EXPECT_EQ(out.size(), 8u);
}

TEST(DeviceSets, UnionAndTextForms) {
    KDR7FrameBufferFormatSet a = {KDR7_FBF_10BIT_YCBCR}, b = {KDR7_FBF_8BIT_YCBCR, KDR7_FBF_ARGB};
    // Adds the entries of b to a; one and two distinct formats make three.
    a += b;
    EXPECT_EQ(a.size(), 3u);
    // Adding a set to itself must neither change it nor upset the loop that is reading it while
    // inserting.
    a += a;
    EXPECT_EQ(a.size(), 3u);
    std::ostringstream three, one, empty;
    three << a;
    // Each set type has its own wording and spacing, which these strings fix character by
    // character. With several pixel formats the noun is plural and a tab follows the colon.
    EXPECT_EQ(three.str(), "3 pixel formats:\tKDR7_FBF_10BIT_YCBCR, KDR7_FBF_8BIT_YCBCR, KDR7_FBF_ARGB");
    one << KDR7FrameBufferFormatSet{KDR7_FBF_ARGB};
    // A single entry switches to the singular and to two spaces in place of the tab.
    EXPECT_EQ(one.str(), "1 pixel format:  KDR7_FBF_ARGB");
    empty << KDR7VideoFormatSet{};
    // The video format text keeps "(s)" for a count of 0 and ends after the spaces, with no
    // separator left over.
    EXPECT_EQ(empty.str(), "0 video format(s):  ");
    std::ostringstream g;
    g << KDR7GeometrySet{KDR7_FG_1920x1080};
    // Geometries and inputs use a tab followed by a space, so the separators cannot be shared
    // between the types without changing these texts.
    EXPECT_EQ(g.str(), "1 geometry:\t KDR7_FG_1920x1080");
    std::ostringstream in;
    in << KDR7InputSourceSet{KDR7_INPUTSOURCE_SDI1, KDR7_INPUTSOURCE_SDI2};
    EXPECT_EQ(in.str(), "2 inputs:\t KDR7_INPUTSOURCE_SDI1, KDR7_INPUTSOURCE_SDI2");
    std::ostringstream r;
    r << KDR7FrameRateSet{KDR7_FRAMERATE_6000};
    // Frame rates are printed with the short noun "rate" and two spaces.
    EXPECT_EQ(r.str(), "1 rate:  KDR7_FRAMERATE_6000");
}
