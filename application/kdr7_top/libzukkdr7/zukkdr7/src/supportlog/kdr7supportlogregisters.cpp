// The support log's register section and the register restore from a saved
// support log.
#include "kdr7supportlogregisters.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "kdr7card.h"
#include "kdr7devicenames.h"
#include "kdr7registerdecodertext.h"
#include "kdr7registerexpert.h"
#include "kdr7sdkutils.h"
#include "kdr7supportlogtext.h"

namespace {

// Largest log the restore reads: a register section of every register of a
// model with its decoded text stays far below this. A larger file is refused
// rather than read whole into memory.
constexpr std::streamoff kMaxLogBytes = 256 * 1024 * 1024;

const char kRegisterName[] = "Register Name: ";
const char kRegisterNumber[] = "Register Number: ";
const char kRegisterValue[] = "Register Value: ";
const char kVRegName[] = "VReg Name: ";
const char kVRegNumber[] = "VReg Number: ";
const char kVRegValue[] = "VReg Value: ";
const char kIncompatible[] = "The format of the log file is not compatible with this option.";

// "Register Number: " value: plain decimal for hardware registers, right
// aligned in ten characters for virtual ones.
std::string NumberText(uint32_t number, bool isVirtual)
{
    char text[16];
    std::snprintf(text, sizeof text, isVirtual ? "%10" PRIu32 : "%" PRIu32, number);
    return text;
}

// The value text after the label: decimal, " : ", hexadecimal.
std::string ValueText(uint32_t value)
{
    return kdr7supportlog::DECStr(value) + " : " + kdr7supportlog::xHEX0NStr(value, 8);
}

void WriteGroup(CKDR7Card& card, std::ostream& os, const std::set<uint32_t>& numbers, const char* title,
                bool isVirtual, KDR7DeviceID deviceID)
{
    static const std::string kDashes(96, '-');
    os << "\n" << std::to_string(numbers.size()) << " " << title << " " << kDashes << "\n\n";
    std::vector<KDR7RegInfo> reads = FromRegNumSet(numbers);
    if (!card.ReadRegisters(reads))
        os << "## NOTE:  One or more of these registers weren't returned by the driver -- these will have a zero "
              "value.\n";
    for (const KDR7RegInfo& info : reads) {
        os << "\n"
           << (isVirtual ? kVRegName : kRegisterName) << CKDR7RegisterExpert::GetDisplayName(info.registerNumber)
           << "\n"
           << (isVirtual ? kVRegNumber : kRegisterNumber) << NumberText(info.registerNumber, isVirtual) << "\n"
           << (isVirtual ? kVRegValue : kRegisterValue) << ValueText(info.registerValue) << "\n"
           << CKDR7RegisterExpert::GetDisplayValue(info.registerNumber, info.registerValue, deviceID) << "\n";
    }
}

// Strict unsigned 32-bit decimal: digits only, no sign, no blank.
bool ParseDecimal(const std::string& text, uint32_t& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + static_cast<uint64_t>(c - '0');
    }
    if (result > 0xFFFFFFFFull)
        return false;
    value = static_cast<uint32_t>(result);
    return true;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The log names the card's model: a line "Device: " + the model's name. The
// information section's two-column "Device ID" line does not count: its label
// is padded with blanks, so it never reads "Device: " followed by the name.
// The line must be exactly that: a line naming a model whose name merely
// begins with this model's name belongs to another model.
bool NamesModel(const std::vector<std::string>& lines, KDR7DeviceID deviceID)
{
    const std::string deviceLine = "Device: " + KDR7DeviceIDToString(deviceID, false);
    for (const std::string& line : lines) {
        if (line == deviceLine)
            return true;
    }
    return false;
}

}  // namespace

void KDR7WriteSupportLogRegisters(CKDR7Card& card, std::ostream& os)
{
    const KDR7DeviceID deviceID = card.GetDeviceID();
    std::set<uint32_t> deviceRegs = CKDR7RegisterExpert::GetRegistersForDevice(deviceID, 0);
    if (card.HasCanConnectROM())
        for (uint32_t reg = 3072; reg <= 4095; ++reg)
            deviceRegs.insert(reg);
    // The cached set rather than GetRegistersForClass: the same members,
    // without copying the whole virtual-register set for every report.
    const std::set<uint32_t>& virtualRegs = CKDR7RegisterExpert::GetRegisterSetForClass("kRegClass_Virtual");
    WriteGroup(card, os, deviceRegs, "Device Registers", false, deviceID);
    WriteGroup(card, os, virtualRegs, "Virtual Registers", true, deviceID);
}

const std::vector<KDR7RestoreRegister>& KDR7SupportLogRestoreList()
{
    static const std::vector<KDR7RestoreRegister> kList = {
        {0, "kRegGlobalControl"},           {1, "kRegCh1Control"},
        {5, "kRegCh2Control"},              {10, "kRegVidProcXptControl"},
        {11, "kRegMixer1Coefficient"},      {12, "kRegSplitControl"},
        {13, "kRegFlatMatteValue"},         {14, "kRegOutputTimingControl"},
        {19, "kRegAud1Delay"},              {24, "kRegAud1Control"},
        {25, "kRegAud1SourceSelect"},       {87, "kRegAud2Delay"},
        {108, "kRegGlobalControl3"},        {136, "kRegXptSelectGroup1"},
        {137, "kRegXptSelectGroup2"},       {138, "kRegXptSelectGroup3"},
        {139, "kRegXptSelectGroup4"},       {140, "kRegXptSelectGroup5"},
        {141, "kRegXptSelectGroup6"},       {163, "kRegXptSelectGroup7"},
        {164, "kRegXptSelectGroup8"},       {165, "kRegCh1ControlExtended"},
        {166, "kRegCh2ControlExtended"},    {191, "kRegXptSelectGroup11"},
        {193, "kRegXptSelectGroup12"},      {240, "kRegAud2Control"},
        {241, "kRegAud2SourceSelect"},      {250, "kRegXptSelectGroup9"},
        {251, "kRegXptSelectGroup10"},      {256, "kRegSDITransmitControl"},
        {257, "kRegCh3Control"},            {260, "kRegCh4Control"},
        {263, "kRegXptSelectGroup13"},      {264, "kRegXptSelectGroup14"},
        {267, "kRegGlobalControl2"},        {278, "kRegAud3Control"},
        {279, "kRegAud4Control"},           {280, "kRegAud3SourceSelect"},
        {281, "kRegAud4SourceSelect"},      {301, "kRegXptSelectGroup17"},
        {302, "kRegXptSelectGroup15"},      {303, "kRegXptSelectGroup16"},
        {304, "kRegAud3Delay"},             {305, "kRegAud4Delay"},
        {352, "kRegXptSelectGroup18"},      {356, "kRegXptSelectGroup19"},
        {357, "kRegXptSelectGroup20"},      {377, "kRegGlobalControlCh2"},
        {378, "kRegGlobalControlCh3"},      {379, "kRegGlobalControlCh4"},
        {380, "kRegGlobalControlCh5"},      {381, "kRegGlobalControlCh6"},
        {382, "kRegGlobalControlCh7"},      {383, "kRegGlobalControlCh8"},
        {384, "kRegCh5Control"},            {388, "kRegCh6Control"},
        {392, "kRegCh7Control"},            {396, "kRegCh8Control"},
        {400, "kRegXptSelectGroup21"},      {401, "kRegXptSelectGroup22"},
        {402, "kRegXptSelectGroup30"},      {403, "kRegXptSelectGroup23"},
        {404, "kRegXptSelectGroup24"},      {405, "kRegXptSelectGroup25"},
        {406, "kRegXptSelectGroup26"},      {407, "kRegXptSelectGroup27"},
        {408, "kRegXptSelectGroup28"},      {409, "kRegXptSelectGroup29"},
        {439, "kRegXptSelectGroup31"},      {440, "kRegAud5Control"},
        {441, "kRegAud5SourceSelect"},      {444, "kRegAud6Control"},
        {445, "kRegAud6SourceSelect"},      {448, "kRegAud7Control"},
        {449, "kRegAud7SourceSelect"},      {452, "kRegAud8Control"},
        {453, "kRegAud8SourceSelect"},      {478, "kRegOutputTimingControlch2"},
        {479, "kRegOutputTimingControlch3"}, {480, "kRegOutputTimingControlch4"},
        {481, "kRegOutputTimingControlch5"}, {482, "kRegOutputTimingControlch6"},
        {483, "kRegOutputTimingControlch7"}, {484, "kRegOutputTimingControlch8"},
        {485, "kRegVidProc3Control"},       {486, "kRegMixer3Coefficient"},
        {487, "kRegFlatMatte3Value"},       {488, "kRegVidProc4Control"},
        {489, "kRegMixer4Coefficient"},     {490, "kRegFlatMatte4Value"},
        {492, "kRegAud5Delay"},             {493, "kRegAud6Delay"},
        {494, "kRegAud7Delay"},             {495, "kRegAud8Delay"},
        {506, "kRegXptSelectGroup32"},      {507, "kRegXptSelectGroup33"},
        {508, "kRegXptSelectGroup34"},      {509, "kRegXptSelectGroup35"},
    };
    return kList;
}

bool KDR7ParseSupportLogRegisters(const std::string& logText, KDR7DeviceID deviceID,
                                  std::vector<KDR7RestoreWrite>& writes, std::string& error)
{
    writes.clear();
    const std::vector<std::string> lines = SplitLines(logText);
    if (lines.size() < KDR7SupportLogRestoreList().size()) {
        error = "the file is too short to hold a register section";
        return false;
    }
    if (!NamesModel(lines, deviceID)) {
        error = "the log does not name the model " + KDR7DeviceIDToString(deviceID, false);
        return false;
    }

    // The first entry of each listed register, by its name line. The name is
    // compared whole: a search for kRegGlobalControl must not take the entry
    // of kRegGlobalControl2 when register 0 is missing from the log.
    std::map<std::string, size_t> nameLines;
    for (const KDR7RestoreRegister& reg : KDR7SupportLogRestoreList())
        nameLines.emplace(reg.name, lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t at = lines[i].find(kRegisterName);
        if (at == std::string::npos)
            continue;
        auto it = nameLines.find(lines[i].substr(at + sizeof kRegisterName - 1));
        if (it != nameLines.end() && it->second == lines.size())
            it->second = i;
    }

    // A listed register without an entry is skipped. Every entry found must
    // carry its value two lines below its name, written as the section writes
    // it (decimal, " : ", the same value in hexadecimal); the whole file is
    // checked before anything is written, so a malformed entry never leaves
    // the card half restored and no guessed value reaches a register.
    std::vector<KDR7RestoreWrite> found;
    for (const KDR7RestoreRegister& reg : KDR7SupportLogRestoreList()) {
        const size_t i = nameLines[reg.name];
        if (i == lines.size())
            continue;
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        const size_t label = i + 2 < lines.size() ? lines[i + 2].find(kRegisterValue) : std::string::npos;
        if (label == std::string::npos) {
            error = where + "an entry without its value line";
            return false;
        }
        const std::string valueText = lines[i + 2].substr(label + sizeof kRegisterValue - 1);
        const size_t separator = valueText.find(" : ");
        uint32_t value = 0;
        if (separator == std::string::npos || !ParseDecimal(valueText.substr(0, separator), value) ||
            valueText != ValueText(value)) {
            error = where + "a malformed or inconsistent register value";
            return false;
        }
        found.push_back(KDR7RestoreWrite{reg.number, reg.name, value});
    }
    writes.swap(found);
    return true;
}

bool KDR7RestoreRegistersFromSupportLog(CKDR7Card& card, const std::string& path, bool stopAfterFirstLine,
                                        std::ostream& progress)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    if (stopAfterFirstLine) {
        std::string first;
        std::getline(in, first);
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxLogBytes)
        return false;
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(&text[0], size))
        return false;

    const KDR7DeviceID deviceID = card.GetDeviceID();
    std::vector<KDR7RestoreWrite> writes;
    std::string error;
    if (!KDR7ParseSupportLogRegisters(text, deviceID, writes, error)) {
        // An entry's fault is found after the model check passed.
        if (error.rfind("line ", 0) == 0)
            progress << KDR7DeviceIDToString(deviceID, false) << " is compatible with the log.\n"
                     << kIncompatible << "\n";
        // One line more than a bare false: the operator learns that the card
        // was left untouched and which part of the log stopped the restore.
        progress << "Nothing written: " << error << "\n";
        return false;
    }
    progress << KDR7DeviceIDToString(deviceID, false) << " is compatible with the log.\n";
    // A write the card refuses is reported and makes the result false, so a
    // restore that did not take is never reported as done; the remaining
    // registers are still written.
    bool allWritten = true;
    for (const KDR7RestoreWrite& write : writes) {
        progress << "Writing register: " << write.name << " " << std::to_string(write.value) << "\n";
        if (!card.WriteRegister(write.number, write.value, 0xFFFFFFFF, 0)) {
            progress << "Writing register " << write.name << " failed\n";
            allWritten = false;
        }
    }
    return allWritten;
}
