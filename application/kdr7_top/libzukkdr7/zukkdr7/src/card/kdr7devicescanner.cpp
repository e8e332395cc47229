// The device scanner and the card's opening by a local device specification.
#include "kdr7devicescanner.h"

#include <algorithm>
#include <iomanip>
#include <iostream>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7devicenames.h"
#include "kdr7devicespecparser.h"
#include "kdr7dictionary.h"
#include "system/zukdebug.h"
#include "system/zukstring.h"

namespace {
// The string is built on the first call, so it is ready even when used from another static
// initialiser. It holds both letter cases, as IsHexDigit does not fold case.
const std::string& HexDigits()
{
    static const std::string s = "0123456789ABCDEFabcdef";
    return s;
}
const std::string& DecimalDigits()
{
    static const std::string s = "0123456789";
    return s;
}
const std::string& AlphaNumerics()
{
    static const std::string s = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return s;
}
std::string Lower(std::string s) { return zuk::lower(s); }
}  // namespace

// Compares identity only: ID, index, slot and serial number. Differences in capability fields do
// not count, and CompareDeviceInfoLists inherits that view.
bool KDR7DeviceInfo::operator==(const KDR7DeviceInfo& o) const
{
    return deviceId == o.deviceId && deviceIndex == o.deviceIndex && pciSlot == o.pciSlot &&
           serialNumber == o.serialNumber;
}

// ---------------------------------------------------------------- object

CKDR7DeviceScanner::CKDR7DeviceScanner(bool scanNow)
{
    // Without scanNow the list stays empty until ScanHardware is called or a lookup is made with
    // rescan set.
    if (scanNow)
        ScanHardware();
}

CKDR7DeviceScanner::CKDR7DeviceScanner(bool scanNow, uint16_t) : CKDR7DeviceScanner(scanNow) {}

CKDR7DeviceScanner::CKDR7DeviceScanner(const CKDR7DeviceScanner& other) { DeepCopy(other); }

CKDR7DeviceScanner& CKDR7DeviceScanner::operator=(const CKDR7DeviceScanner& other)
{
    // DeepCopy clears its own list before copying, so self-assignment without this test would
    // empty the scanner.
    if (this != &other)
        DeepCopy(other);
    return *this;
}

CKDR7DeviceScanner::~CKDR7DeviceScanner() {}

void CKDR7DeviceScanner::DeepCopy(const CKDR7DeviceScanner& other)
{
    mDeviceList.clear();
    for (const KDR7DeviceInfo& info : other.mDeviceList)
        mDeviceList.push_back(info);
}

void CKDR7DeviceScanner::ScanHardware(uint16_t) { ScanHardware(); }

// Opens devices by rising index and records one entry for each that reports a usable ID. The list
// is cleared first, so a rescan replaces the earlier result and references into the old entries
// become invalid.
void CKDR7DeviceScanner::ScanHardware()
{
    GetDeviceInfoList().clear();
    for (uint32_t index = 0;; ++index) {
        // Indexes above 31 never open, so the scan always ends.
        CKDR7Card card(static_cast<uint16_t>(index > 0xFFFF ? 0xFFFF : index), "");
        // The first index that does not open ends the scan, so a device behind a gap in the
        // numbering is not listed.
        if (!card.IsOpen())
            break;
        // The qualified name calls the driver interface's own version, bypassing any override in
        // the card class.
        const KDR7DeviceID id = card.CKDR7DriverInterface::GetDeviceID();
        // An open device without an ID is skipped, but the index moves on. From there, list
        // position and deviceIndex differ: if index 0 is skipped, index 1 sits at position 0.
        if (id == DEVICE_ID_NOTFOUND)
            continue;
        KDR7DeviceInfo info;
        info.deviceId = id;
        info.deviceIndex = index;
        info.pciSlot = 0;
        info.serialNumber = card.GetSerialNumber();
        // The name lookup searches this text, so a change of its format also changes which names
        // are found.
        info.identifier = KDR7DeviceIDToString(id, card.IsSupported(104)) + " - " + std::to_string(index);
        SetVideoAttributes(info);
        // Audio attributes come from the card's features and one of its registers, so this has to
        // run before the Close below.
        SetAudioAttributes(info, card);
        GetDeviceInfoList().push_back(info);
        card.Close();
    }
}

size_t CKDR7DeviceScanner::GetNumDevices() const { return mDeviceList.size(); }
KDR7DeviceInfoList& CKDR7DeviceScanner::GetDeviceInfoList() { return mDeviceList; }
const KDR7DeviceInfoList& CKDR7DeviceScanner::GetDeviceInfoList() const { return mDeviceList; }

bool CKDR7DeviceScanner::DeviceIDPresent(KDR7DeviceID id, bool rescan)
{
    if (rescan)
        ScanHardware();
    for (const KDR7DeviceInfo& info : mDeviceList)
        if (info.deviceId == id)
            return true;
    return false;
}

// The index is a list position, and it must also equal the entry's deviceIndex for the call to
// succeed.
bool CKDR7DeviceScanner::GetDeviceInfo(uint32_t index, KDR7DeviceInfo& out, bool rescan)
{
    if (rescan)
        ScanHardware();
    if (index >= mDeviceList.size())
        return false;
    // The entry is copied before the check, so out may be overwritten although the result is
    // false. With index 0 skipped by the scan, asking for 0 fills out with device 1 and returns
    // false.
    out = mDeviceList[index];
    return out.deviceIndex == index;
}

// ScanHardware already appends in rising index order; this matters for lists changed through the
// non-const accessor.
void CKDR7DeviceScanner::SortDeviceInfoList()
{
    std::sort(mDeviceList.begin(), mDeviceList.end(),
              [](const KDR7DeviceInfo& a, const KDR7DeviceInfo& b) { return a.deviceIndex < b.deviceIndex; });
}

// Works from the device ID alone, so it needs no open card, but deviceId must be set beforehand.
void CKDR7DeviceScanner::SetVideoAttributes(KDR7DeviceInfo& i)
{
    const KDR7DeviceID id = i.deviceId;
    i.numVideoInputs = KDR7DeviceGetNumVideoInputs(id);
    i.numVideoOutputs = KDR7DeviceGetNumVideoOutputs(id);
    i.numAnalogVideoInputs = KDR7DeviceGetNumAnalogVideoInputs(id);
    i.numAnalogVideoOutputs = KDR7DeviceGetNumAnalogVideoOutputs(id);
    i.numHdmiVideoInputs = KDR7DeviceGetNumHDMIVideoInputs(id);
    i.numHdmiVideoOutputs = KDR7DeviceGetNumHDMIVideoOutputs(id);
    i.numInputConverters = KDR7DeviceGetNumInputConverters(id);
    i.numOutputConverters = KDR7DeviceGetNumOutputConverters(id);
    i.numUpConverters = KDR7DeviceGetNumUpConverters(id);
    i.numDownConverters = KDR7DeviceGetNumDownConverters(id);
    i.downConverterDelay = KDR7DeviceGetDownConverterDelay(id);
    i.canIsoConvert = KDR7DeviceCanDoIsoConvert(id);
    i.canRateConvert = KDR7DeviceCanDoRateConvert(id);
    i.canDvcProHd = KDR7DeviceCanDoDVCProHD(id);
    i.canQRez = KDR7DeviceCanDoQREZ(id);
    i.canHdv = KDR7DeviceCanDoHDV(id);
    i.canQuarterExpand = KDR7DeviceCanDoQuarterExpand(id);
    i.canVideoProcess = KDR7DeviceCanDoVideoProcessing(id);
    i.canDualLink = KDR7DeviceCanDoDualLink(id);
    i.canColorCorrect = KDR7DeviceCanDoColorCorrection(id);
    i.canProgrammableCsc = KDR7DeviceCanDoProgrammableCSC(id);
    i.canRgbAlphaOut = KDR7DeviceCanDoRGBPlusAlphaOut(id);
    i.canBreakoutBox = KDR7DeviceCanDoBreakoutBox(id);
    i.can2K = KDR7DeviceCanDo2KVideo(id);
    i.can4K = KDR7DeviceCanDo4KVideo(id);
    i.can8K = KDR7DeviceCanDo8KVideo(id);
    i.can3GLevelConversion = KDR7DeviceCanDo3GLevelConversion(id);
    i.canProRes = KDR7DeviceCanDoProRes(id);
    // Asked for output 0 alone; the flag says nothing about the remaining outputs.
    i.canSdi3G = KDR7DeviceCanDo3GOut(id, 0);
    i.canSdi12G = KDR7DeviceCanDo12GSDI(id);
    i.canIp = KDR7DeviceCanDoIP(id);
    i.hasBiDirectionalSdi = KDR7DeviceHasBiDirectionalSDI(id);
    // The LTC counts are reduced to yes or no here.
    i.hasLtcIn = KDR7DeviceGetNumLTCInputs(id) != 0;
    i.hasLtcOut = KDR7DeviceGetNumLTCOutputs(id) != 0;
    i.canLtcInOnRefPort = KDR7DeviceCanDoLTCInOnRefPort(id);
    i.canStereoOut = KDR7DeviceCanDoStereoOut(id);
    i.canStereoIn = KDR7DeviceCanDoStereoIn(id);
    i.canMultiFormat = KDR7DeviceCanDoMultiFormat(id);
    i.numDmaEngines = KDR7DeviceGetNumDMAEngines(id);
    i.numSerialPorts = KDR7DeviceGetNumSerialPorts(id);
    i.pingLed = KDR7DeviceGetPingLED(id);
}

// Fills the audio lists and counts from the open card's feature set. The lists are cleared first
// so that a reused info does not collect duplicates, and they stay empty when the card reports no
// audio systems.
void CKDR7DeviceScanner::SetAudioAttributes(KDR7DeviceInfo& i, CKDR7Card& card) const
{
    i.audioSampleRates.clear();
    i.audioChannelCounts.clear();
    i.audioBitDepths.clear();
    i.audioInputSources.clear();
    i.audioOutputSources.clear();
    KDR7DeviceFeatures& f = card.features();
    const uint32_t systems = f.GetNumSupported(2019);
    if (systems != 0) {
        uint32_t aud1 = 0;
        // A failed read does not abort the method; it merely leaves AES out of the input sources
        // below.
        const bool read = card.ReadRegister(24, aud1);
        i.audioSampleRates.push_back(k48KHzSampleRate);
        if (f.IsSupported(15))
            i.audioSampleRates.push_back(k96KHzSampleRate);
        i.audioBitDepths.push_back(k32bitsPerSample);
        i.audioInputSources.push_back(kSourceSDI);
        // Tests bit 21 of the register, so AES depends on the card's current state, whereas the
        // analog source depends on a feature.
        if (read && (aud1 & 0x00200000))
            i.audioInputSources.push_back(kSourceAES);
        if (f.IsSupported(9))
            i.audioInputSources.push_back(kSourceAnalog);
        i.audioOutputSources.push_back(kSourceAll);
        // The three channel counts are independent features, so the list may hold several of them
        // or none.
        if (f.IsSupported(12))
            i.audioChannelCounts.push_back(kNumAudioChannels2);
        if (f.IsSupported(13))
            i.audioChannelCounts.push_back(kNumAudioChannels6);
        if (f.IsSupported(14))
            i.audioChannelCounts.push_back(kNumAudioChannels8);
        i.numAudioSystems = static_cast<uint16_t>(systems);
    } else {
        i.numAudioSystems = 0;
    }
    // These channel counts are filled in even when the number of audio systems is 0.
    i.numAnalogAudioInputChannels = static_cast<uint16_t>(f.GetNumSupported(2015));
    i.numAesAudioInputChannels = static_cast<uint16_t>(f.GetNumSupported(2013));
    i.numEmbeddedAudioInputChannels = static_cast<uint16_t>(f.GetNumSupported(2023));
    i.numHdmiAudioInputChannels = static_cast<uint16_t>(f.GetNumSupported(2027));
    i.numAnalogAudioOutputChannels = static_cast<uint16_t>(f.GetNumSupported(2016));
    i.numAesAudioOutputChannels = static_cast<uint16_t>(f.GetNumSupported(2014));
    i.numEmbeddedAudioOutputChannels = static_cast<uint16_t>(f.GetNumSupported(2024));
    i.numHdmiAudioOutputChannels = static_cast<uint16_t>(f.GetNumSupported(2028));
}

// ---------------------------------------------------------------- lookups

bool CKDR7DeviceScanner::GetDeviceAtIndex(uint32_t index, CKDR7Card& card)
{
    card.Close();
    CKDR7DeviceScanner scanner(true);
    // The index must lie below the number of listed devices: with two listed, index 2 is refused.
    // The second test keeps the cast to 16 bits from wrapping to another device.
    if (scanner.GetNumDevices() <= index || index > 0xFFFF)
        return false;
    return card.Open(static_cast<uint16_t>(index));
}

// The first match in scan order decides. If opening it fails, that failure is returned and later
// devices with the same ID are not tried.
bool CKDR7DeviceScanner::GetFirstDeviceWithID(KDR7DeviceID id, CKDR7Card& card)
{
    card.Close();
    CKDR7DeviceScanner scanner(true);
    for (const KDR7DeviceInfo& info : scanner.GetDeviceInfoList())
        if (info.deviceId == id)
            return card.Open(static_cast<uint16_t>(info.deviceIndex));
    return false;
}

bool CKDR7DeviceScanner::GetDeviceWithSerial(uint64_t serial, CKDR7Card& card)
{
    card.Close();
    CKDR7DeviceScanner scanner(true);
    for (const KDR7DeviceInfo& info : scanner.GetDeviceInfoList())
        if (info.serialNumber == serial)
            return card.Open(static_cast<uint16_t>(info.deviceIndex));
    return false;
}

// Looks for the name anywhere in the identifiers, ignoring case. An empty name passes as
// alphanumeric and is contained in any identifier, so it selects the first listed device.
bool CKDR7DeviceScanner::GetFirstDeviceWithName(const std::string& name, CKDR7Card& card)
{
    card.Close();
    // A name with other characters is handed to Open as a specification if it contains a colon,
    // and is refused otherwise. Either way no scan takes place.
    if (!IsAlphaNumeric(name))
        return name.find(':') != std::string::npos ? card.Open(name) : false;
    CKDR7DeviceScanner scanner(true);
    const std::string wanted = Lower(name);
    // Captures the scanner and the card by reference and repeats the substring match for an
    // alternative text, which must be given in lower case because just the identifier is lowered.
    auto search = [&](const std::string& text) {
        for (const KDR7DeviceInfo& info : scanner.GetDeviceInfoList())
            if (Lower(info.identifier).find(text) != std::string::npos)
                return card.Open(static_cast<uint16_t>(info.deviceIndex));
        return false;
    };
    // The identifier ends in the device index, so a digit in the name can match that part too.
    for (const KDR7DeviceInfo& info : scanner.GetDeviceInfoList())
        if (Lower(info.identifier).find(wanted) != std::string::npos)
            return card.Open(static_cast<uint16_t>(info.deviceIndex));
    // This alias is tried after the plain search has found nothing. Its replacement contains a
    // space, which the alphanumeric test above would refuse if a caller passed it directly.
    if (wanted == "qo4kplus")
        return search("zarn qelv");
    return false;
}

// Matches part of the serial text, ignoring case, so a fragment is enough and the first device
// containing it wins. The text has to be read from the device, hence a probe card for each
// candidate.
bool CKDR7DeviceScanner::GetFirstDeviceWithSerial(const std::string& serial, CKDR7Card& card)
{
    CKDR7DeviceScanner scanner(true);
    card.Close();
    const std::string wanted = Lower(serial);
    for (const KDR7DeviceInfo& info : scanner.GetDeviceInfoList()) {
        std::string text;
        bool match = false;
        {
            // The inner scope destroys the probe before the caller's card opens the same index.
            CKDR7Card probe(static_cast<uint16_t>(info.deviceIndex), "");
            match = probe.GetSerialNumberString(text) && Lower(text).find(wanted) != std::string::npos;
        }
        if (match)
            return card.Open(static_cast<uint16_t>(info.deviceIndex));
    }
    return false;
}

void CKDR7DeviceScanner::PrintDeviceList(std::ostream& os, const KDR7DeviceInfoList& list)
{
    if (list.empty()) {
        os << "No devices detected" << std::endl;
        return;
    }
    // The wording follows the count: "1 available device:" but "2 available devices:".
    os << std::dec << list.size() << " available " << (list.size() == 1 ? "device:" : "devices:") << std::endl;
    for (const KDR7DeviceInfo& info : list) {
        os << std::dec << std::setw(2) << std::right << info.deviceIndex << " | " << std::setw(8)
           << KDR7DeviceIDToString(info.deviceId, false);
        const std::string serial = CKDR7Card::SerialNum64ToString(info.serialNumber);
        // Entries whose serial number has no text form end after the model name, without the
        // serial columns.
        if (!serial.empty())
            os << " | " << std::setw(9) << serial << " | " << std::hex << std::uppercase << std::setw(8)
               << std::setfill('0') << info.serialNumber;
        // Base, case and fill persist on a stream, unlike the width. Without this reset the next
        // row's index would be padded with zeros.
        os << std::dec << std::nouppercase << std::setfill(' ') << std::endl;
    }
}

// False covers both a failed open and a request for the list, so a caller cannot take it as an
// error by itself.
bool CKDR7DeviceScanner::GetFirstDeviceFromArgument(const std::string& argument, CKDR7Card& card)
{
    card.Close();
    if (argument.empty())
        return false;
    CKDR7DeviceScanner scanner(true);
    // The upper-case copy serves the keyword test, which makes "list" work in any case. Open below
    // receives the argument as it was typed.
    std::string upper = argument;
    zuk::upper(upper);
    if (upper == "LIST" || upper == "?") {
        PrintDeviceList(std::cout, scanner.GetDeviceInfoList());
        return false;
    }
    return card.Open(argument);
}

// ---------------------------------------------------------------- names and texts

std::string CKDR7DeviceScanner::GetDeviceRefName(CKDR7Card& card)
{
    if (!card.IsOpen())
        return std::string();
    if (!card.GetHostName().empty() && card.IsRemote())
        return card.GetHostName();
    std::string serial;
    if (card.GetSerialNumberString(serial))
        return serial;
    const std::string model = KDR7DeviceIDToString(card.GetDeviceID(), false);
    if (model.empty() || model == "???")
        return std::to_string(card.GetIndexNumber());
    return model;
}

bool CKDR7DeviceScanner::IsHexDigit(char c) { return c != '\0' && HexDigits().find(c) != std::string::npos; }
bool CKDR7DeviceScanner::IsDecimalDigit(char c) { return c != '\0' && DecimalDigits().find(c) != std::string::npos; }
bool CKDR7DeviceScanner::IsAlphaNumeric(char c) { return c != '\0' && AlphaNumerics().find(c) != std::string::npos; }

// Empty text gives true, as no character fails the test. Callers that need content must check the
// length themselves, as IsLegalSerialNumber does.
bool CKDR7DeviceScanner::IsAlphaNumeric(const std::string& text)
{
    for (char c : text)
        if (!IsAlphaNumeric(c))
            return false;
    return true;
}

// The limit is inclusive, and empty text is accepted here too.
bool CKDR7DeviceScanner::IsLegalDecimalNumber(const std::string& text, size_t maxLength)
{
    if (text.size() > maxLength)
        return false;
    for (char c : text)
        if (!IsDecimalDigit(c))
            return false;
    return true;
}

bool CKDR7DeviceScanner::IsLegalSerialNumber(const std::string& text)
{
    return (text.size() == 8 || text.size() == 9) && IsAlphaNumeric(text);
}

// Returns the parsed value, with 0 standing for illegal text. A serial number of zero, such as
// "0x0", therefore cannot be told from an error.
uint64_t CKDR7DeviceScanner::IsLegalHexSerialNumber(const std::string& text)
{
    // Refuses a bare "0x" and also plain numbers of one or two digits; "0xA" passes and gives 10.
    if (text.size() <= 2)
        return 0;
    // Lowering covers both the "0X" prefix and the digits, so the conversion below has to handle
    // only 'a' to 'f'.
    std::string s = Lower(text);
    if (s.compare(0, 2, "0x") == 0)
        s.erase(0, 2);
    // Sixteen hex digits fill the 64-bit value. The limit applies after the prefix is gone, so the
    // input may have up to 18 characters.
    if (s.size() > 16)
        return 0;
    uint64_t value = 0;
    for (char c : s) {
        if (!IsHexDigit(c))
            return 0;
        // Shifts the earlier digits up by four bits and adds the new one: "0x1f" goes from 1 to
        // 0x1F, which is 31.
        value = (value << 4) | static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}

// Compares the lists position by position and returns whether anything was recorded. A device that
// merely moves is reported in both outputs: from {A, B} to {B}, removed becomes {A, B} and added
// becomes {B}.
bool CKDR7DeviceScanner::CompareDeviceInfoLists(const KDR7DeviceInfoList& oldList, const KDR7DeviceInfoList& newList,
                                                KDR7DeviceInfoList& added, KDR7DeviceInfoList& removed)
{
    added.clear();
    removed.clear();
    // Filters what counts as added; entries with ID 0 or the not-found ID are left out. Removed
    // entries are not filtered.
    auto real = [](const KDR7DeviceInfo& i) { return i.deviceId != 0 && i.deviceId != DEVICE_ID_NOTFOUND; };
    const size_t common = std::min(oldList.size(), newList.size());
    for (size_t k = 0; k < common; ++k) {
        if (oldList[k] == newList[k])
            continue;
        removed.push_back(oldList[k]);
        if (real(newList[k]))
            added.push_back(newList[k]);
    }
    // At most one of the two tail loops runs, as common is the length of the shorter list.
    for (size_t k = common; k < oldList.size(); ++k)
        removed.push_back(oldList[k]);
    for (size_t k = common; k < newList.size(); ++k)
        if (real(newList[k]))
            added.push_back(newList[k]);
    return !added.empty() || !removed.empty();
}

// ---------------------------------------------------------------- printers

std::ostream& operator<<(std::ostream& os, const KDR7DeviceInfo& i)
{
    os << "Device Info for '" << i.identifier << "'" << std::endl;
    os << "            Device Index Number: " << std::dec << i.deviceIndex << std::endl;
    // Each hexadecimal field switches back to decimal at once, because the counts further down are
    // printed without setting a base.
    os << "                      Device ID: 0x" << std::hex << i.deviceId << std::dec << std::endl;
    os << "                  Serial Number: 0x" << std::hex << i.serialNumber << std::dec << std::endl;
    os << "                       PCI Slot: 0x" << std::hex << i.pciSlot << std::dec << std::endl;
    os << "                   Video Inputs: " << i.numVideoInputs << std::endl;
    os << "                  Video Outputs: " << i.numVideoOutputs << std::endl;
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7DeviceInfoList& list)
{
    for (const KDR7DeviceInfo& i : list)
        os << " " << i;
    return os;
}

// Prints the numeric value of each enumerator, not the rate in hertz. The channel and bit depth
// printers below work the same way.
std::ostream& operator<<(std::ostream& os, const KDR7AudioSampleRateList& list)
{
    for (AudioSampleRateEnum v : list)
        os << " " << std::dec << static_cast<uint32_t>(v);
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7AudioChannelsPerFrameList& list)
{
    for (AudioChannelsPerFrameEnum v : list)
        os << " " << std::dec << static_cast<uint32_t>(v);
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7AudioBitsPerSampleList& list)
{
    for (AudioBitsPerSampleEnum v : list)
        os << " " << std::dec << static_cast<uint32_t>(v);
    return os;
}

// Every source of the list by name; a value without a name prints " ???".
std::ostream& operator<<(std::ostream& os, const KDR7AudioSourceList& list)
{
    for (AudioSourceEnum v : list) {
        switch (v) {
        case kSourceSDI: os << " SDI"; break;
        case kSourceAES: os << " AES"; break;
        case kSourceAnalog: os << " Analog"; break;
        case kSourceADAT: os << " ADAT"; break;
        case kSourceNone: os << " None"; break;
        case kSourceAll: os << " All"; break;
        default: os << " ???"; break;
        }
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7AudioPhysicalFormat& f)
{
    os << "AudioPhysicalFormat:" << std::endl;
    // The decimal base set here also holds for the three fields that follow.
    os << "    boardNumber: " << std::dec << f.boardNumber << std::endl;
    os << "     sampleRate: " << static_cast<uint32_t>(f.sampleRate) << std::endl;
    os << "    numChannels: " << static_cast<uint32_t>(f.numChannels) << std::endl;
    os << "  bitsPerSample: " << static_cast<uint32_t>(f.bitsPerSample) << std::endl;
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7AudioPhysicalFormatList& list)
{
    for (const KDR7AudioPhysicalFormat& f : list)
        os << f;
    return os;
}

// ---------------------------------------------------------------- opening by specification

bool CKDR7Card::OpenRemote(const std::string& specification)
{
    // No earlier client is left at this point: a remote open that failed drops
    // its client, and the Close before every open releases an open one.
    KDR7DeviceSpecParser parser(specification);
    // A specification that does not parse still goes to the base class, whose result is returned.
    if (!parser.Successful())
        return CKDR7DriverInterface::OpenRemote(specification);  // logs the parse error
    const KDR7Dictionary& results = parser.Results();
    const std::string scheme = results.valueForKey(kConnectParamScheme);
    // Just the two schemes named here are resolved on this machine by the scanner; others are left
    // to the driver interface.
    if (scheme != kLegalSchemeKDR7Local && scheme != kLegalSchemeKDR7)
        return CKDR7DriverInterface::OpenRemote(specification);  // a served device
    bool opened = false;
    uint16_t index = 0;
    {
        // A temporary card finds the device and yields its index. Its scope ends before this
        // object opens that index, so the two do not hold the device together.
        CKDR7Card temp;
        // The first key present decides, in the order serial, model, ID, index. If its lookup
        // fails, the remaining keys are not tried; a specification with none of them leaves temp
        // closed.
        if (results.count(kConnectParamDevSerial))
            CKDR7DeviceScanner::GetDeviceWithSerial(parser.DeviceSerial(), temp);
        else if (results.count(kConnectParamDevModel))
            CKDR7DeviceScanner::GetFirstDeviceWithName(results.valueForKey(kConnectParamDevModel), temp);
        else if (results.count(kConnectParamDevID))
            CKDR7DeviceScanner::GetFirstDeviceWithID(static_cast<KDR7DeviceID>(parser.DeviceID()), temp);
        else if (results.count(kConnectParamDevIndex))
            CKDR7DeviceScanner::GetDeviceAtIndex(parser.DeviceIndex(), temp);
        // Both values are copied out because temp is gone after this block.
        opened = temp.IsOpen();
        index = temp.GetIndexNumber();
    }
    // The index is used only when the lookup succeeded. The error below thus covers a device that
    // was not found as well as one that was found but did not open a second time.
    if (opened && Open(index))
        return true;
    ZUKDebug::Report(ZUK_DebugUnit_DriverInterface, ZUK_DebugSeverity_Error, "kdr7driverinterface", 258,
                     LogPrefix("OpenRemote") + "Failed to open " + parser.InfoString());
    return false;
}
