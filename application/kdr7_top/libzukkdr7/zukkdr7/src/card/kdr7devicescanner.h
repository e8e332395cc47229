// The device scanner: finds the KDR7 cards of the machine (by opening index
// 0, 1, 2 ... until an open fails), keeps one record per card, and opens a
// caller's card on the first device that matches an index, model ID, name,
// serial number or command-line argument.
#ifndef KDR7DEVICESCANNER_H
#define KDR7DEVICESCANNER_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "kdr7types.h"

// A forward declaration is enough because this header passes the card by reference only; a source
// file that calls into the card needs its full definition.
class CKDR7Card;

// Audio attributes of a device, as four-character codes and plain numbers.
typedef enum _AudioSourceEnum : uint32_t {
    kSourceSDI = 0x69736469,     // 'isdi'
    kSourceAES = 0x69616573,     // 'iaes'
    kSourceADAT = 0x69616474,    // 'iadt'
    kSourceAnalog = 0x69616C67,  // 'ialg'
    kSourceNone = 0x6E6F696E,    // 'noin'
    kSourceAll = 0x6F757420,     // 'out '
} AudioSourceEnum;

// The enumerators carry the plain number itself, here in hertz, so a value can be printed or used
// in arithmetic after a cast, without a lookup table. The channel and bit-depth enums below work
// the same way.
typedef enum _AudioSampleRateEnum : uint32_t {
    k44p1KHzSampleRate = 44100,
    k48KHzSampleRate = 48000,
    k96KHzSampleRate = 96000,
} AudioSampleRateEnum;

typedef enum _AudioChannelsPerFrameEnum : uint32_t {
    kNumAudioChannels2 = 2,
    kNumAudioChannels4 = 4,
    kNumAudioChannels6 = 6,
    kNumAudioChannels8 = 8,
} AudioChannelsPerFrameEnum;

typedef enum _AudioBitsPerSampleEnum : uint32_t {
    k16bitsPerSample = 16,
    k24bitsPerSample = 24,
    k32bitsPerSample = 32,
} AudioBitsPerSampleEnum;

typedef std::vector<AudioSampleRateEnum> KDR7AudioSampleRateList;
typedef std::vector<AudioChannelsPerFrameEnum> KDR7AudioChannelsPerFrameList;
typedef std::vector<AudioBitsPerSampleEnum> KDR7AudioBitsPerSampleList;
typedef std::vector<AudioSourceEnum> KDR7AudioSourceList;

struct KDR7AudioPhysicalFormat {
    uint32_t boardNumber = 0;
    AudioSampleRateEnum sampleRate = k48KHzSampleRate;
    AudioChannelsPerFrameEnum numChannels = kNumAudioChannels2;
    AudioBitsPerSampleEnum bitsPerSample = k32bitsPerSample;
};
typedef std::vector<KDR7AudioPhysicalFormat> KDR7AudioPhysicalFormatList;

// One device found by a scan.
struct KDR7DeviceInfo {
    // A record that was not filled in keeps DEVICE_ID_NOTFOUND, which sets it apart from a record
    // with a real model.
    KDR7DeviceID deviceId = DEVICE_ID_NOTFOUND;
    uint32_t deviceIndex = 0;
    uint32_t pciSlot = 0;
    uint64_t serialNumber = 0;
    std::string identifier;
    uint16_t numVideoInputs = 0;
    uint16_t numVideoOutputs = 0;
    uint16_t numAnalogVideoInputs = 0;
    uint16_t numAnalogVideoOutputs = 0;
    uint16_t numHdmiVideoInputs = 0;
    uint16_t numHdmiVideoOutputs = 0;
    uint16_t numInputConverters = 0;
    uint16_t numOutputConverters = 0;
    uint16_t numUpConverters = 0;
    uint16_t numDownConverters = 0;
    uint16_t downConverterDelay = 0;
    bool canIsoConvert = false;
    bool canRateConvert = false;
    bool canDvcProHd = false;
    bool canQRez = false;
    bool canHdv = false;
    bool canQuarterExpand = false;
    bool canVideoProcess = false;
    bool canDualLink = false;
    bool canColorCorrect = false;
    bool canProgrammableCsc = false;
    bool canRgbAlphaOut = false;
    bool canBreakoutBox = false;
    bool can2K = false;
    bool can4K = false;
    bool can8K = false;
    bool can3GLevelConversion = false;
    bool canProRes = false;
    bool canSdi3G = false;
    bool canSdi12G = false;
    bool canIp = false;
    bool hasBiDirectionalSdi = false;
    bool hasLtcIn = false;
    bool hasLtcOut = false;
    bool canLtcInOnRefPort = false;
    bool canStereoOut = false;
    bool canStereoIn = false;
    bool canMultiFormat = false;
    KDR7AudioSampleRateList audioSampleRates;
    KDR7AudioChannelsPerFrameList audioChannelCounts;
    KDR7AudioBitsPerSampleList audioBitDepths;
    KDR7AudioSourceList audioInputSources;
    KDR7AudioSourceList audioOutputSources;
    uint16_t numAudioSystems = 0;
    uint16_t numAnalogAudioInputChannels = 0;
    uint16_t numAesAudioInputChannels = 0;
    uint16_t numEmbeddedAudioInputChannels = 0;
    uint16_t numHdmiAudioInputChannels = 0;
    uint16_t numAnalogAudioOutputChannels = 0;
    uint16_t numAesAudioOutputChannels = 0;
    uint16_t numEmbeddedAudioOutputChannels = 0;
    uint16_t numHdmiAudioOutputChannels = 0;
    uint16_t numDmaEngines = 0;
    uint16_t numSerialPorts = 0;
    uint32_t pingLed = 0;

    // Same device: model, index, slot and serial number (nothing else).
    bool operator==(const KDR7DeviceInfo& other) const;
    // Written as the negation of operator== so that the two cannot drift apart. Records that
    // differ in capability fields alone therefore count as equal.
    bool operator!=(const KDR7DeviceInfo& other) const { return !(*this == other); }
};
typedef std::vector<KDR7DeviceInfo> KDR7DeviceInfoList;

// The object holds one list of found devices by value. The lookups that open a card are static, so
// they work without a scanner object and cannot read or change the list of one that already
// exists.
class CKDR7DeviceScanner {
   public:
    // explicit stops a plain bool from being converted to a scanner without notice, for instance
    // when one is passed where a scanner reference is expected.
    explicit CKDR7DeviceScanner(bool scanNow = true);
    // The second parameter has no default, so a call with one argument resolves to the constructor
    // above and the two do not clash.
    CKDR7DeviceScanner(bool scanNow, uint16_t ignored);
    CKDR7DeviceScanner(const CKDR7DeviceScanner& other);
    virtual CKDR7DeviceScanner& operator=(const CKDR7DeviceScanner& other);

    virtual void ScanHardware();
    virtual void ScanHardware(uint16_t ignored);
    virtual size_t GetNumDevices() const;
    virtual bool DeviceIDPresent(KDR7DeviceID id, bool rescan = false);
    virtual bool GetDeviceInfo(uint32_t index, KDR7DeviceInfo& out, bool rescan = false);
    // Gives the caller a writable reference, so the list can be edited or reordered from outside.
    // On a const scanner the overload below is chosen and the list is read-only.
    virtual KDR7DeviceInfoList& GetDeviceInfoList();
    virtual const KDR7DeviceInfoList& GetDeviceInfoList() const;
    virtual void SortDeviceInfoList();
    // Virtual, like most of the interface, so that a derived scanner can be deleted through a
    // pointer to this class.
    virtual ~CKDR7DeviceScanner();

    // Lookups that open the caller's card (closed first); false when nothing
    // matches or the open fails, the card then stays closed.
    static bool GetDeviceAtIndex(uint32_t index, CKDR7Card& card);
    static bool GetFirstDeviceWithID(KDR7DeviceID id, CKDR7Card& card);
    // Takes the serial number as a 64-bit number, whereas GetFirstDeviceWithSerial below takes it
    // as text.
    static bool GetDeviceWithSerial(uint64_t serial, CKDR7Card& card);
    static bool GetFirstDeviceWithName(const std::string& name, CKDR7Card& card);
    static bool GetFirstDeviceWithSerial(const std::string& serial, CKDR7Card& card);
    static bool GetFirstDeviceFromArgument(const std::string& argument, CKDR7Card& card);
    // Prints the device list as the LIST/? argument does.
    static void PrintDeviceList(std::ostream& os, const KDR7DeviceInfoList& list);

    static std::string GetDeviceRefName(CKDR7Card& card);
    static bool IsHexDigit(char c);
    static bool IsDecimalDigit(char c);
    static bool IsAlphaNumeric(char c);
    static bool IsAlphaNumeric(const std::string& text);
    static bool IsLegalDecimalNumber(const std::string& text, size_t maxLength);
    static bool IsLegalSerialNumber(const std::string& text);
    // Despite its name this returns a 64-bit number and not a bool, unlike the checks above it.
    // Keep the result in a uint64_t, since a narrower type would cut it.
    static uint64_t IsLegalHexSerialNumber(const std::string& text);
    // The two results come back through the reference parameters added and removed; the bool
    // return value is separate from them.
    static bool CompareDeviceInfoLists(const KDR7DeviceInfoList& oldList, const KDR7DeviceInfoList& newList,
                                       KDR7DeviceInfoList& added, KDR7DeviceInfoList& removed);

   protected:
    // Receives the card besides the record, while SetVideoAttributes gets the record alone and has
    // to work from what is already in it.
    virtual void SetAudioAttributes(KDR7DeviceInfo& info, CKDR7Card& card) const;
    virtual void SetVideoAttributes(KDR7DeviceInfo& info);
    virtual void DeepCopy(const CKDR7DeviceScanner& other);

   private:
    // Private, so a derived class cannot name it and has to go through GetDeviceInfoList.
    KDR7DeviceInfoList mDeviceList;
};

std::ostream& operator<<(std::ostream& os, const KDR7DeviceInfo& info);
std::ostream& operator<<(std::ostream& os, const KDR7DeviceInfoList& list);
// The four attribute lists can have separate overloads only because their elements are distinct
// enum types. If the elements were plain uint32_t, the lists would all be the same vector type and
// these declarations would collapse into one.
std::ostream& operator<<(std::ostream& os, const KDR7AudioSampleRateList& list);
std::ostream& operator<<(std::ostream& os, const KDR7AudioChannelsPerFrameList& list);
std::ostream& operator<<(std::ostream& os, const KDR7AudioBitsPerSampleList& list);
std::ostream& operator<<(std::ostream& os, const KDR7AudioSourceList& list);
std::ostream& operator<<(std::ostream& os, const KDR7AudioPhysicalFormat& format);
std::ostream& operator<<(std::ostream& os, const KDR7AudioPhysicalFormatList& list);

#endif  // KDR7DEVICESCANNER_H
