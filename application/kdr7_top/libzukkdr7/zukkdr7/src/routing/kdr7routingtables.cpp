// The crosspoint and widget knowledge base (RoutingExpert): crosspoint names,
// owning widgets, widget channels and types, and the input and widget-type
// classes. The tables are written as families: "{n}" in a pattern stands for
// the family's number, the i-th number going with the i-th ID.
#include <cstdio>
#include <sstream>

#include "kdr7enumstrings.h"
#include "kdr7signalrouter.h"
#include "system/zukatomic.h"
#include "system/zukdebug.h"
#include "system/zukstring.h"

namespace {

// Guards creation and disposal of the shared instance.
ZUKLock gRoutingExpertLock;
// Holds one reference of its own, so the tables survive between callers until DisposeInstance
// drops it.
ZUKRefPtr<RoutingExpert> gpRoutingExpert;
// Instances currently alive: raised by the constructor and lowered by the destructor. It can
// exceed one when a caller still holds a disposed instance while a new one is created.
volatile uint32_t gLivingInstances = 0;
// Instances ever created; it is never lowered, so the log can tell a rebuilt instance from the
// first.
volatile uint32_t gInstanceTally = 0;

// One family of crosspoints. LoadNames expands a row into count members, each with its own value
// but the same name patterns.
struct NameRow {
    const char* enumName;
    const char* enumName2;  // a second enumerator of the same value, or null
    const char* shortName;
    // LoadNames stores these without lowering them, while lookups lower the caller's text, so an
    // alias with a capital letter could never be found.
    const char* aliases;  // blank-separated, lower case
    unsigned first;       // number of the first member ({n})
    unsigned count;
    // Only the first count entries are meaningful. The rest are zero-filled, and zero is itself a
    // valid value (Black among the outputs, the first frame store among the widgets), so loops
    // must stop at count.
    uint32_t ids[8];
};

// Input and output names live in separate maps, so a short name may occur in both tables: "FB1" is
// input 1 here and output 8 below. The HDMI quadrant family starts at 2 because quadrant 1 shares
// value 101 with the plain HDMI input and is covered by that row's second enumerator.
const NameRow kInputNames[] = {
    {"KDR7_XptFrameBuffer{n}Input", nullptr, "FB{n}", "", 1, 8, {1, 3, 5, 7, 9, 11, 13, 15}},
    {"KDR7_XptFrameBuffer{n}DS2Input", nullptr, "FB{n}B", "", 1, 8, {2, 4, 6, 8, 10, 12, 14, 16}},
    {"KDR7_XptCSC{n}VidInput", nullptr, "CSC{n}", "csc{n}vid", 1, 8, {17, 19, 21, 23, 25, 27, 29, 31}},
    {"KDR7_XptCSC{n}KeyInput", nullptr, "CSC{n}Key", "", 1, 8, {18, 20, 22, 24, 26, 28, 30, 32}},
    {"KDR7_XptLUT{n}Input", nullptr, "LUT{n}", "", 1, 8, {33, 34, 35, 36, 37, 38, 39, 40}},
    {"KDR7_XptSDIOut{n}Input", nullptr, "SDIOut{n}", "", 1, 8, {45, 47, 49, 51, 53, 55, 57, 59}},
    {"KDR7_XptSDIOut{n}InputDS2", nullptr, "SDIOut{n}DS", "sdiout{n}ds2", 1, 8, {46, 48, 50, 52, 54, 56, 58, 60}},
    {"KDR7_XptDualLinkIn{n}Input", nullptr, "DLIn{n}", "", 1, 8, {61, 63, 65, 67, 69, 71, 73, 75}},
    {"KDR7_XptDualLinkIn{n}DSInput", nullptr, "DLIn{n}DS", "", 1, 8, {62, 64, 66, 68, 70, 72, 74, 76}},
    {"KDR7_XptDualLinkOut{n}Input", nullptr, "DLOut{n}", "", 1, 8, {77, 78, 79, 80, 81, 82, 83, 84}},
    {"KDR7_XptMixer{n}BGKeyInput", nullptr, "Mixer{n}BGKey", "", 1, 4, {85, 89, 93, 97}},
    {"KDR7_XptMixer{n}BGVidInput", nullptr, "Mixer{n}BG", "mixer{n}bgvid", 1, 4, {86, 90, 94, 98}},
    {"KDR7_XptMixer{n}FGKeyInput", nullptr, "Mixer{n}FGKey", "", 1, 4, {87, 91, 95, 99}},
    {"KDR7_XptMixer{n}FGVidInput", nullptr, "Mixer{n}FG", "mixer{n}fgvid", 1, 4, {88, 92, 96, 100}},
    {"KDR7_XptHDMIOutInput", "KDR7_XptHDMIOutQ1Input", "HDMIOutQ1", "", 1, 1, {101}},
    {"KDR7_XptHDMIOutQ{n}Input", nullptr, "HDMIOutQ{n}", "", 2, 3, {102, 103, 104}},
    {"KDR7_Xpt4KDCQ{n}Input", nullptr, "4KDCQ{n}", "", 1, 4, {105, 106, 107, 108}},
    {"KDR7_Xpt425Mux{n}AInput", nullptr, "425Mux{n}a", "", 1, 4, {109, 111, 113, 115}},
    {"KDR7_Xpt425Mux{n}BInput", nullptr, "425Mux{n}b", "", 1, 4, {110, 112, 114, 116}},
    {"KDR7_XptAnalogOutInput", nullptr, "AnalogOut", "anlgout", 1, 1, {117}},
    {"KDR7_XptOEInput", nullptr, "OEInput", "", 1, 1, {127}},
    {"KDR7_XptCompressionModInput", nullptr, "Comp", "compress compressor", 1, 1, {128}},
    {"KDR7_XptConversionModInput", nullptr, "Conv", "convert converter", 1, 1, {129}},
    {"KDR7_XptFrameSync2Input", nullptr, "FS2", "", 1, 1, {131}},
    {"KDR7_XptFrameSync1Input", nullptr, "FS1", "", 1, 1, {132}},
};

// Where a source has both a YUV and an RGB row, the RGB value is the YUV value plus 128, for
// example 8 and 136 for frame buffer 1, or 23 and 151 for HDMI input 1. Keep the paired rows in
// the same member order when editing.
const NameRow kOutputNames[] = {
    {"KDR7_XptBlack", nullptr, "Black", "", 1, 1, {0}},
    {"KDR7_XptSDIIn{n}", nullptr, "SDIIn{n}", "", 1, 8, {1, 2, 48, 49, 69, 70, 73, 74}},
    {"KDR7_XptSDIIn{n}DS2", nullptr, "SDIIn{n}DS2", "sdiin{n}ds2", 1, 8, {30, 31, 50, 51, 71, 72, 75, 76}},
    {"KDR7_XptFrameBuffer{n}YUV", nullptr, "FB{n}", "fb{n}yuv", 1, 8, {8, 15, 36, 37, 81, 82, 83, 84}},
    {"KDR7_XptFrameBuffer{n}RGB", nullptr, "FB{n}RGB", "", 1, 8, {136, 143, 164, 165, 209, 210, 211, 212}},
    {"KDR7_XptFrameBuffer{n}_DS2YUV", nullptr, "FB{n}YUVDS2", "", 1, 8, {112, 113, 114, 115, 116, 117, 118, 119}},
    {"KDR7_XptFrameBuffer{n}_DS2RGB", nullptr, "FB{n}RGBDS2", "", 1, 8, {240, 241, 242, 243, 244, 245, 246, 247}},
    {"KDR7_XptCSC{n}VidYUV", nullptr, "CSC{n}", "csc{n}yuv csc{n}vidyuv", 1, 8, {5, 16, 58, 60, 44, 89, 91, 93}},
    {"KDR7_XptCSC{n}VidRGB", nullptr, "CSC{n}RGB", "csc{n}vidrgb", 1, 8, {133, 144, 186, 188, 172, 217, 219, 221}},
    {"KDR7_XptCSC{n}KeyYUV", nullptr, "CSC{n}Key", "csc{n}keyyuv", 1, 8, {14, 17, 59, 61, 45, 90, 92, 94}},
    {"KDR7_XptLUT1YUV", nullptr, "LUT1YUV", "", 1, 1, {4}},
    {"KDR7_XptLUT{n}Out", nullptr, "LUT{n}", "", 1, 8, {132, 141, 169, 170, 171, 223, 224, 225}},
    {"KDR7_XptFrameSync{n}YUV", nullptr, "FS{n}YUV", "", 1, 2, {9, 10}},
    {"KDR7_XptFrameSync{n}RGB", nullptr, "FS{n}RGB", "", 1, 2, {137, 138}},
    {"KDR7_XptDuallinkOut{n}", nullptr, "DLOut{n}", "", 1, 8, {11, 28, 54, 56, 62, 98, 100, 102}},
    {"KDR7_XptDuallinkOut{n}DS2", nullptr, "DLOut{n}DS", "dlout{n}ds2", 1, 8, {38, 39, 55, 57, 63, 99, 101, 103}},
    {"KDR7_XptDuallinkIn{n}", nullptr, "DLIn{n}", "", 1, 8, {131, 168, 180, 181, 205, 206, 207, 208}},
    {"KDR7_XptMixer{n}VidYUV", nullptr, "Mixer{n}", "mixer{n}vid mixer{n}vidyuv", 1, 4, {18, 32, 85, 87}},
    {"KDR7_XptMixer{n}KeyYUV", nullptr, "Mixer{n}Key", "mixer{n}keyyuv", 1, 4, {19, 33, 86, 88}},
    {"KDR7_XptMixer1VidRGB", nullptr, "Mixer1RGB", "mixer1vidrgb", 1, 1, {146}},
    {"KDR7_XptConversionModule", nullptr, "Conv", "convert", 1, 1, {6}},
    {"KDR7_XptCompressionModule", nullptr, "Comp", "compress", 1, 1, {7}},
    {"KDR7_XptAlphaOut", nullptr, "AlphaOut", "", 1, 1, {12}},
    {"KDR7_XptAnalogIn", nullptr, "AnalogIn", "", 1, 1, {22}},
    {"KDR7_XptMultiLinkOut{n}DS1", nullptr, "MLOut{n}DS1", "", 1, 2, {20, 26}},
    {"KDR7_XptMultiLinkOut{n}DS2", nullptr, "MLOut{n}DS2", "", 1, 2, {21, 27}},
    {"KDR7_XptMultiLinkOut{n}DS3", nullptr, "MLOut{n}DS3", "", 1, 2, {24, 46}},
    {"KDR7_XptMultiLinkOut{n}DS4", nullptr, "MLOut{n}DS4", "", 1, 2, {25, 47}},
    {"KDR7_XptHDMIIn{n}", nullptr, "HDMIIn{n}", "", 1, 4, {23, 120, 124, 125}},
    {"KDR7_XptHDMIIn{n}RGB", nullptr, "HDMIIn{n}RGB", "", 1, 4, {151, 248, 252, 253}},
    {"KDR7_XptHDMIIn1Q{n}", nullptr, "HDMIIn1Q{n}", "", 2, 3, {65, 66, 67}},
    {"KDR7_XptHDMIIn1Q{n}RGB", nullptr, "HDMIIn1Q{n}RGB", "", 2, 3, {193, 194, 195}},
    {"KDR7_XptHDMIIn2Q{n}", nullptr, "HDMIIn2Q{n}", "", 2, 3, {121, 122, 123}},
    {"KDR7_XptHDMIIn2Q{n}RGB", nullptr, "HDMIIn2Q{n}RGB", "", 2, 3, {249, 250, 251}},
    {"KDR7_XptOEOutYUV", nullptr, "OEOutYUV", "", 1, 1, {34}},
    {"KDR7_XptOEOutRGB", nullptr, "OEOutRGB", "", 1, 1, {162}},
    {"KDR7_Xpt3DLUT1YUV", nullptr, "3DLUT1YUV", "", 1, 1, {64}},
    {"KDR7_Xpt3DLUT1RGB", nullptr, "3DLUT1RGB", "", 1, 1, {192}},
    {"KDR7_Xpt4KDownConverterOut", nullptr, "4KDC", "4kdcyuv", 1, 1, {68}},
    {"KDR7_Xpt4KDownConverterOutRGB", nullptr, "4KDCRGB", "", 1, 1, {196}},
    {"KDR7_Xpt425Mux{n}AYUV", nullptr, "425Mux{n}aYUV", "", 1, 4, {104, 106, 108, 110}},
    {"KDR7_Xpt425Mux{n}BYUV", nullptr, "425Mux{n}bYUV", "", 1, 4, {105, 107, 109, 111}},
    {"KDR7_Xpt425Mux{n}ARGB", nullptr, "425Mux{n}aRGB", "", 1, 4, {232, 234, 236, 238}},
    {"KDR7_Xpt425Mux{n}BRGB", nullptr, "425Mux{n}bRGB", "", 1, 4, {233, 235, 237, 239}},
};

// Crosspoints of the widget table are enumerators without "KDR7_Xpt";
// channel 0 means "the family's number".
struct WidgetRow {
    // Several rows may share a type; the two HDMIInV4 rows do so because channels 3 and 4 have
    // fewer outputs than channels 1 and 2.
    KDR7WidgetType type;
    // Counted from 1, unlike the stored KDR7Channel, which starts at 0. A fixed number serves
    // widgets whose channel does not follow the family's numbering, such as SDIMonOut on channel
    // 5.
    unsigned channel;
    unsigned first;
    unsigned count;
    uint32_t ids[8];
    // Names are matched exactly as spelled, including case, against the enumerator texts. An empty
    // list means the widget has no inputs to link.
    const char* inputs;   // comma-separated
    const char* outputs;  // comma-separated
};

// Token pasting rather than a plain prefix lets the table name a type such as 4KDownConverter,
// which could not stand alone as an identifier because it starts with a digit.
#define WT(t) KDR7WidgetType_##t
// One crosspoint may appear under several widgets, since different generations of a connector use
// the same crosspoint: SDIIn1 belongs to widgets 10, 12 and 98. The crosspoint maps are therefore
// multimaps, and the choice for a given device is left to the caller.
const WidgetRow kWidgets[] = {
    {WT(FrameStore), 0, 1, 8, {0, 1, 2, 3, 88, 89, 90, 91}, "FrameBuffer{n}Input,FrameBuffer{n}DS2Input",
     "FrameBuffer{n}YUV,FrameBuffer{n}RGB,FrameBuffer{n}_DS2YUV,FrameBuffer{n}_DS2RGB"},
    {WT(CSC), 0, 1, 8, {4, 5, 56, 57, 61, 80, 81, 82}, "CSC{n}VidInput,CSC{n}KeyInput",
     "CSC{n}VidYUV,CSC{n}VidRGB,CSC{n}KeyYUV"},
    {WT(LUT), 0, 1, 8, {6, 7, 50, 51, 62, 83, 84, 85}, "LUT{n}Input", "LUT{n}Out"},
    {WT(FrameSync), 0, 1, 2, {8, 9}, "FrameSync{n}Input", "FrameSync{n}YUV,FrameSync{n}RGB"},
    {WT(SDIIn), 0, 1, 2, {10, 11}, "", "SDIIn{n}"},
    {WT(SDIIn3G), 0, 1, 8, {12, 13, 14, 15, 65, 66, 67, 68}, "", "SDIIn{n},SDIIn{n}DS2"},
    {WT(SDIIn12G), 0, 1, 4, {98, 99, 100, 101}, "", "SDIIn{n},SDIIn{n}DS2"},
    {WT(SDIOut), 0, 1, 4, {16, 17, 18, 19}, "SDIOut{n}Input", ""},
    {WT(SDIOut3G), 0, 1, 8, {20, 21, 22, 23, 69, 70, 71, 72}, "SDIOut{n}Input,SDIOut{n}InputDS2", ""},
    {WT(SDIOut12G), 0, 1, 4, {102, 103, 104, 105}, "SDIOut{n}Input,SDIOut{n}InputDS2", ""},
    {WT(SDIMonOut), 5, 1, 1, {60}, "SDIOut5Input,SDIOut5InputDS2", ""},
    {WT(DualLinkV1In), 1, 1, 1, {24}, "", ""},
    {WT(DualLinkV1Out), 0, 1, 2, {27, 28}, "", ""},
    {WT(DualLinkV2In), 0, 1, 8, {25, 26, 52, 53, 73, 74, 75, 76}, "DualLinkIn{n}Input,DualLinkIn{n}DSInput",
     "DuallinkIn{n}"},
    {WT(DualLinkV2Out), 0, 1, 8, {29, 30, 54, 55, 63, 77, 78, 79}, "DualLinkOut{n}Input",
     "DuallinkOut{n},DuallinkOut{n}DS2"},
    {WT(AnalogIn), 1, 1, 1, {31}, "", "AnalogIn"},
    {WT(AnalogOut), 1, 1, 1, {32}, "AnalogOutInput", ""},
    {WT(AnalogCompositeOut), 1, 1, 1, {33}, "AnalogOutCompositeOut", ""},
    {WT(HDMIInV1), 1, 1, 1, {34}, "", "HDMIIn1"},
    {WT(HDMIInV2), 1, 1, 1, {58}, "", "HDMIIn1"},
    {WT(HDMIInV3), 1, 1, 1, {92}, "",
     "HDMIIn1,HDMIIn1RGB,HDMIIn1Q2,HDMIIn1Q2RGB,HDMIIn1Q3,HDMIIn1Q3RGB,HDMIIn1Q4,HDMIIn1Q4RGB"},
    {WT(HDMIInV4), 0, 1, 2, {106, 107}, "",
     "HDMIIn{n},HDMIIn{n}RGB,HDMIIn{n}Q2,HDMIIn{n}Q2RGB,HDMIIn{n}Q3,HDMIIn{n}Q3RGB,HDMIIn{n}Q4,HDMIIn{n}Q4RGB"},
    {WT(HDMIInV4), 0, 3, 2, {108, 109}, "", "HDMIIn{n},HDMIIn{n}RGB"},
    {WT(HDMIOutV1), 1, 1, 1, {35}, "HDMIOutInput", ""},
    {WT(HDMIOutV2), 1, 1, 1, {59}, "HDMIOutInput,HDMIOutQ1Input,HDMIOutQ2Input,HDMIOutQ3Input,HDMIOutQ4Input", ""},
    {WT(HDMIOutV3), 1, 1, 1, {93}, "HDMIOutInput,HDMIOutQ1Input,HDMIOutQ2Input,HDMIOutQ3Input,HDMIOutQ4Input", ""},
    {WT(HDMIOutV4), 1, 1, 1, {110}, "HDMIOutInput,HDMIOutQ1Input,HDMIOutQ2Input,HDMIOutQ3Input,HDMIOutQ4Input", ""},
    {WT(HDMIOutV5), 1, 1, 1, {111}, "HDMIOutInput", ""},
    {WT(UpDownConverter), 1, 1, 1, {36}, "ConversionModInput", "ConversionModule"},
    {WT(UpDownConverter), 1, 1, 1, {37}, "", ""},
    {WT(Mixer), 1, 1, 1, {38}, "Mixer1BGKeyInput,Mixer1BGVidInput,Mixer1FGKeyInput,Mixer1FGVidInput",
     "Mixer1VidYUV,Mixer1KeyYUV,Mixer1VidRGB"},
    {WT(Mixer), 0, 2, 3, {48, 86, 87}, "Mixer{n}BGKeyInput,Mixer{n}BGVidInput,Mixer{n}FGKeyInput,Mixer{n}FGVidInput",
     "Mixer{n}VidYUV,Mixer{n}KeyYUV"},
    {WT(Compression), 1, 1, 1, {39}, "CompressionModInput", "CompressionModule"},
    {WT(ProcAmp), 1, 1, 1, {40}, "", ""},
    {WT(WaterMarker), 0, 1, 2, {41, 42}, "WaterMarker{n}Input", ""},
    {WT(IICT), 1, 1, 1, {43}, "", "IICTRGB"},
    {WT(IICT), 2, 1, 1, {44}, "", "IICT2RGB"},
    {WT(TestPattern), 1, 1, 1, {45}, "", "TestPatternYUV"},
    {WT(GenLock), 1, 1, 1, {46}, "", ""},
    {WT(DCIMixer), 1, 1, 1, {47}, "", ""},
    {WT(StereoCompressor), 1, 1, 1, {49}, "StereoLeftInput,StereoRightInput", "StereoCompressorOut"},
    {WT(4KDownConverter), 1, 1, 1, {64}, "4KDCQ1Input,4KDCQ2Input,4KDCQ3Input,4KDCQ4Input",
     "4KDownConverterOut,4KDownConverterOutRGB"},
    {WT(SMPTE425Mux), 0, 1, 4, {94, 95, 96, 97}, "425Mux{n}AInput,425Mux{n}BInput",
     "425Mux{n}AYUV,425Mux{n}ARGB,425Mux{n}BYUV,425Mux{n}BRGB"},
    {WT(MultiLinkOut), 0, 1, 2, {112, 114}, "MultiLinkOut{n}Input,MultiLinkOut{n}InputDS2",
     "MultiLinkOut{n}DS1,MultiLinkOut{n}DS2,MultiLinkOut{n}DS3,MultiLinkOut{n}DS4"},
    {WT(LUT3D), 1, 1, 1, {113}, "3DLUT1Input", "3DLUT1YUV,3DLUT1RGB"},
    {WT(OE), 1, 1, 1, {115}, "OEInput", "OEOutRGB"},
};
#undef WT

// Fills in a family number: "DuallinkOut{n},DuallinkOut{n}DS2" with 5 gives
// "DuallinkOut5,DuallinkOut5DS2". Lists repeat the placeholder, so zuk::replace has to substitute
// every occurrence. Text without a placeholder comes back unchanged.
std::string Expand(const char* pattern, unsigned n)
{
    // Building a std::string from a null pointer is undefined, so null is turned into an empty
    // text.
    std::string s(pattern ? pattern : "");
    zuk::replace(s, "{n}", std::to_string(n));
    return s;
}

// Splits a list and drops empty pieces. An empty inputs or outputs column thus yields no names at
// all, instead of one empty name that would be reported as an unknown crosspoint.
std::vector<std::string> Pieces(const std::string& list, char separator)
{
    std::vector<std::string> out;
    std::vector<std::string> raw;
    zuk::split(list, separator, raw);
    for (auto& r : raw)
        if (!r.empty())
            out.push_back(r);
    return out;
}

// Takes a copy because zuk::lower changes its argument in place; this allows temporaries and
// leaves map values such as the short names untouched.
std::string Lower(std::string s) { return zuk::lower(s); }

std::string AddressText(const void* object)
{
    char buf[24];
    // Widening to unsigned long long makes the argument match %llx whatever the pointer size.
    // Sixteen digits and the terminator fit in the 24 bytes.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object)));
    return std::string("0x") + buf;
}

// Enumerator (without "KDR7_Xpt") -> value, from the SDK's enumerator texts.
template <typename ID, typename ToString>
std::map<std::string, uint32_t> EnumeratorMap(uint32_t last, ToString toString)
{
    // Lets the widget table refer to crosspoints by name while the SDK's own texts supply the
    // values.
    std::map<std::string, uint32_t> m;
    // The bound is inclusive, so the caller passes the highest valid value rather than a count.
    for (uint32_t id = 0; id <= last; ++id) {
        std::string name = toString(static_cast<ID>(id), false);
        // The prefix is 8 characters long, matching substr(8). Values whose text lacks it,
        // including empty texts, are left out. As toString gives one text per value, a second
        // enumerator of the same value has to be added by the caller.
        if (name.compare(0, 8, "KDR7_Xpt") == 0)
            m[name.substr(8)] = id;
    }
    return m;
}

template <typename Map, typename Key>
bool Has(const Map& m, const Key& k)
{
    return m.find(k) != m.end();
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared instance

ZUKRefPtr<RoutingExpert> RoutingExpert::GetInstance(bool create)
{
    // Covers both the test and the creation, so two threads asking at once cannot build two
    // instances.
    ZUKAutoLock guard(&gRoutingExpertLock);
    if (gpRoutingExpert.IsNull() && create)
        gpRoutingExpert = new RoutingExpert();
    // With create false this may be a null reference, which the caller has to check. The returned
    // reference keeps the object alive even if DisposeInstance runs afterwards.
    return gpRoutingExpert;
}

bool RoutingExpert::DisposeInstance()
{
    ZUKAutoLock guard(&gRoutingExpertLock);
    // False tells the caller that there was nothing to dispose of. After a successful disposal,
    // GetInstance(true) builds a fresh instance.
    if (gpRoutingExpert.IsNull())
        return false;
    // Drops the global reference; callers still holding one keep the object.
    gpRoutingExpert = static_cast<RoutingExpert*>(nullptr);
    return true;
}

uint32_t RoutingExpert::NumInstances() { return ZUKAtomic::Load(&gLivingInstances); }

RoutingExpert::RoutingExpert()
{
    // The builders do not take mLock, because no other thread can reach the object until
    // GetInstance has stored it. None of them reads a member filled by another; each works from
    // the constant tables and the enumerator texts.
    InitInputXpt2String();
    InitOutputXpt2String();
    InitInputXpt2WidgetIDs();
    InitOutputXpt2WidgetIDs();
    InitWidgetIDToChannels();
    InitWidgetIDToWidgetTypes();
    // Both counters are raised before the message is built, so the figures include this instance.
    ZUKAtomic::Increment(&gInstanceTally);
    ZUKAtomic::Increment(&gLivingInstances);
    std::ostringstream oss;
    oss << AddressText(this) << "::RoutingExpert: " << ZUKAtomic::Load(&gLivingInstances) << " extant, "
        << ZUKAtomic::Load(&gInstanceTally) << " total";
    ZUK_REPORT(ZUK_DebugUnit_RoutingGeneric, 5, oss.str());
}

RoutingExpert::~RoutingExpert()
{
    // Lowered before the message is built, so "extant" counts the instances that remain.
    ZUKAtomic::Decrement(&gLivingInstances);
    std::ostringstream oss;
    oss << AddressText(this) << "::~RoutingExpert: " << ZUKAtomic::Load(&gLivingInstances) << " extant, "
        << ZUKAtomic::Load(&gInstanceTally) << " total";
    ZUK_REPORT(ZUK_DebugUnit_RoutingGeneric, 5, oss.str());
}

// ---------------------------------------------------------------------------
// Table builders

namespace {
// Fills the value-to-name map and the name-to-value map in three passes. A later pass overwrites
// an equal key from an earlier one, so aliases take precedence over short names, and short names
// over enumerator names.
template <typename ID>
void LoadNames(const NameRow* rows, size_t numRows, std::map<ID, std::string>& shortNames,
               std::map<std::string, ID>& names)
{
    for (size_t r = 0; r < numRows; ++r) {
        const NameRow& row = rows[r];
        for (unsigned i = 0; i < row.count; ++i) {
            const unsigned n = row.first + i;
            const ID id = static_cast<ID>(row.ids[i]);
            // Keeps its capitals, because this text is shown to users; only the lookup keys are
            // lowered. For the first input row and i = 2, n is 3 and value 5 gets "FB3", with the
            // key "kdr7_xptframebuffer3input" beside it.
            shortNames[id] = Expand(row.shortName, n);
            names[Lower(Expand(row.enumName, n))] = id;
            if (row.enumName2)
                names[Lower(Expand(row.enumName2, n))] = id;
        }
    }
    // Runs over the finished map, so each value contributes exactly the short name it ended up
    // with.
    for (const auto& entry : shortNames)
        names[Lower(entry.second)] = entry.first;
    // Aliases add lookup keys only and never change the name that is displayed. For CSC output 2,
    // "csc2yuv" and "csc2vidyuv" both lead to value 16.
    for (size_t r = 0; r < numRows; ++r) {
        const NameRow& row = rows[r];
        for (unsigned i = 0; i < row.count; ++i)
            for (const auto& alias : Pieces(Expand(row.aliases, row.first + i), ' '))
                names[alias] = static_cast<ID>(row.ids[i]);
    }
}
}  // namespace

void RoutingExpert::InitInputXpt2String()
{
    LoadNames(kInputNames, sizeof kInputNames / sizeof kInputNames[0], mInputXpt2String, mString2InputXpt);
}

void RoutingExpert::InitOutputXpt2String()
{
    LoadNames(kOutputNames, sizeof kOutputNames / sizeof kOutputNames[0], mOutputXpt2String, mString2OutputXpt);
}

void RoutingExpert::InitInputXpt2WidgetIDs()
{
    auto enumerators = EnumeratorMap<KDR7InputCrosspointID>(
        kKDR7LastInputCrosspoint, [](KDR7InputCrosspointID id, bool c) { return ::KDR7InputCrosspointIDToString(id, c); });
    // EnumeratorMap records one text per value, so without this entry the widget rows naming
    // HDMIOutQ1Input would be reported as unknown.
    enumerators["HDMIOutQ1Input"] = KDR7_XptHDMIOutInput;  // second enumerator of input 101
    for (const WidgetRow& row : kWidgets) {
        for (unsigned i = 0; i < row.count; ++i) {
            for (const auto& name : Pieces(Expand(row.inputs, row.first + i), ',')) {
                auto it = enumerators.find(name);
                // An unresolved name costs only that one link: it is reported and the rest of the
                // row is still loaded. A misspelt table entry therefore shows up in the debug log,
                // not as a failure.
                if (it == enumerators.end()) {
                    ZUK_REPORT(ZUK_DebugUnit_RoutingGeneric, 3, "RoutingExpert: unknown input crosspoint " + name);
                    continue;
                }
                // The HDMI output rows list both HDMIOutInput and HDMIOutQ1Input, which share a
                // value, so the same pair can be stored twice. CollectAll removes such repeats by
                // gathering into a set.
                mInputXpt2WidgetIDs.emplace(static_cast<KDR7InputCrosspointID>(it->second),
                                            static_cast<KDR7WidgetID>(row.ids[i]));
            }
        }
    }
    // The reverse map is derived from the forward one, so the two directions cannot disagree. It
    // has to follow the loop above.
    for (const auto& pair : mInputXpt2WidgetIDs)
        mWidgetID2InputXpts.emplace(pair.second, pair.first);

    // Values 33 to 40 are the LUT inputs and 77 to 84 the dual-link output inputs, as numbered in
    // kInputNames. These ranges are written out separately, so a renumbering there must be
    // repeated here.
    for (uint32_t id = 33; id <= 40; ++id)
        mRGBOnlyInputXpts.insert(static_cast<KDR7InputCrosspointID>(id));
    for (uint32_t id = 77; id <= 84; ++id)
        mRGBOnlyInputXpts.insert(static_cast<KDR7InputCrosspointID>(id));
    // Values 85 to 100 are all the mixer inputs, key and video alike; 61 to 76 are the dual-link
    // input widgets' two streams.
    for (uint32_t id = 85; id <= 100; ++id)
        mYUVOnlyInputXpts.insert(static_cast<KDR7InputCrosspointID>(id));
    for (uint32_t id = 61; id <= 76; ++id)
        mYUVOnlyInputXpts.insert(static_cast<KDR7InputCrosspointID>(id));
    mYUVOnlyInputXpts.insert(KDR7_XptConversionModInput);
    mYUVOnlyInputXpts.insert(KDR7_XptAnalogOutInput);
    mYUVOnlyInputXpts.insert(KDR7_XptAnalogOutCompositeOut);
    // CSC key inputs are the even values 18 to 32, the odd neighbours being video. For the mixers
    // it is the reverse: background and foreground keys are the odd values 85 to 99, so mixer 1
    // contributes 85 and 87.
    for (uint32_t id = 18; id <= 32; id += 2)
        mKeyInputXpts.insert(static_cast<KDR7InputCrosspointID>(id));
    for (uint32_t id = 85; id <= 99; id += 2)
        mKeyInputXpts.insert(static_cast<KDR7InputCrosspointID>(id));
    mKeyInputXpts.insert(KDR7_XptCSC1KeyFromInput2);
}

void RoutingExpert::InitOutputXpt2WidgetIDs()
{
    auto enumerators = EnumeratorMap<KDR7OutputCrosspointID>(
        255, [](KDR7OutputCrosspointID id, bool c) { return ::KDR7OutputCrosspointIDToString(id, c); });
    for (const WidgetRow& row : kWidgets) {
        for (unsigned i = 0; i < row.count; ++i) {
            for (const auto& name : Pieces(Expand(row.outputs, row.first + i), ',')) {
                auto it = enumerators.find(name);
                if (it == enumerators.end()) {
                    ZUK_REPORT(ZUK_DebugUnit_RoutingGeneric, 3, "RoutingExpert: unknown output crosspoint " + name);
                    continue;
                }
                mOutputXpt2WidgetIDs.emplace(static_cast<KDR7OutputCrosspointID>(it->second),
                                             static_cast<KDR7WidgetID>(row.ids[i]));
            }
        }
    }
    // Derived from the finished forward map, as for the inputs, to keep both directions
    // consistent.
    for (const auto& pair : mOutputXpt2WidgetIDs)
        mWidgetID2OutputXpts.emplace(pair.second, pair.first);
}

void RoutingExpert::InitWidgetIDToChannels()
{
    for (const WidgetRow& row : kWidgets)
        for (unsigned i = 0; i < row.count; ++i) {
            // The table counts from 1 and KDR7Channel from 0, hence the subtraction. In the second
            // HDMIInV4 row, first is 3, so widget 109 with i = 1 is number 4 and is stored as 3;
            // SDIMonOut's fixed 5 is stored as 4.
            const unsigned channel = row.channel ? row.channel : row.first + i;
            mWidget2Channels.emplace(static_cast<KDR7WidgetID>(row.ids[i]), static_cast<KDR7Channel>(channel - 1));
        }
}

void RoutingExpert::InitWidgetIDToWidgetTypes()
{
    for (const WidgetRow& row : kWidgets)
        for (unsigned i = 0; i < row.count; ++i)
            mWidget2Types.emplace(static_cast<KDR7WidgetID>(row.ids[i]), row.type);

    // The classes overlap on purpose: a 12G input is in the SDI, 12G and SDI-input sets but not in
    // the 3G set. A new widget type must be added to each class it belongs to, since nothing
    // derives these from the table.
    mSDIWidgetTypes = {KDR7WidgetType_SDIIn,    KDR7WidgetType_SDIOut,    KDR7WidgetType_SDIIn3G,
                       KDR7WidgetType_SDIOut3G, KDR7WidgetType_SDIIn12G, KDR7WidgetType_SDIOut12G,
                       KDR7WidgetType_SDIMonOut};
    m3GSDIWidgetTypes = {KDR7WidgetType_SDIIn3G, KDR7WidgetType_SDIOut3G};
    m12GSDIWidgetTypes = {KDR7WidgetType_SDIIn12G, KDR7WidgetType_SDIOut12G};
    mSDIInWidgetTypes = {KDR7WidgetType_SDIIn, KDR7WidgetType_SDIIn3G, KDR7WidgetType_SDIIn12G};
    mSDIOutWidgetTypes = {KDR7WidgetType_SDIOut, KDR7WidgetType_SDIOut3G, KDR7WidgetType_SDIOut12G,
                          KDR7WidgetType_SDIMonOut};
    mDualLinkWidgetTypes = {KDR7WidgetType_DualLinkV1In, KDR7WidgetType_DualLinkV2In, KDR7WidgetType_DualLinkV1Out,
                            KDR7WidgetType_DualLinkV2Out};
    mDualLinkInWidgetTypes = {KDR7WidgetType_DualLinkV1In, KDR7WidgetType_DualLinkV2In};
    mDualLinkOutWidgetTypes = {KDR7WidgetType_DualLinkV1Out, KDR7WidgetType_DualLinkV2Out};
    mHDMIInWidgetTypes = {KDR7WidgetType_HDMIInV1, KDR7WidgetType_HDMIInV2, KDR7WidgetType_HDMIInV3,
                          KDR7WidgetType_HDMIInV4};
    mHDMIOutWidgetTypes = {KDR7WidgetType_HDMIOutV1, KDR7WidgetType_HDMIOutV2, KDR7WidgetType_HDMIOutV3,
                           KDR7WidgetType_HDMIOutV4, KDR7WidgetType_HDMIOutV5};
    // Built as the union of the input and output sets, so both must be filled before this point.
    mHDMIWidgetTypes = mHDMIInWidgetTypes;
    mHDMIWidgetTypes.insert(mHDMIOutWidgetTypes.begin(), mHDMIOutWidgetTypes.end());
}

// ---------------------------------------------------------------------------
// Queries

std::string RoutingExpert::InputXptToString(KDR7InputCrosspointID input) const
{
    ZUKAutoLock guard(&mLock);
    auto it = mInputXpt2String.find(input);
    // An unknown value gives an empty string, which callers can use as a test for a missing name.
    return it == mInputXpt2String.end() ? std::string() : it->second;
}

std::string RoutingExpert::OutputXptToString(KDR7OutputCrosspointID output) const
{
    ZUKAutoLock guard(&mLock);
    auto it = mOutputXpt2String.find(output);
    return it == mOutputXpt2String.end() ? std::string() : it->second;
}

KDR7InputCrosspointID RoutingExpert::StringToInputXpt(const std::string& name) const
{
    ZUKAutoLock guard(&mLock);
    std::string key(name);
    // Keys are stored in lower case without surrounding blanks, so the text is brought to the same
    // form. " FB3 " becomes "fb3" and finds input 5, as does the full enumerator name in any case.
    zuk::strip(key, zuk::WHITESPACE);
    zuk::lower(key);
    auto it = mString2InputXpt.find(key);
    return it == mString2InputXpt.end() ? KDR7_INPUT_CROSSPOINT_INVALID : it->second;
}

KDR7OutputCrosspointID RoutingExpert::StringToOutputXpt(const std::string& name) const
{
    ZUKAutoLock guard(&mLock);
    std::string key(name);
    zuk::strip(key, zuk::WHITESPACE);
    zuk::lower(key);
    auto it = mString2OutputXpt.find(key);
    // Unknown text gives Black, the same answer as the valid name "black". Call HasOutputName when
    // the two have to be told apart.
    return it == mString2OutputXpt.end() ? KDR7_XptBlack : it->second;
}

bool RoutingExpert::HasOutputName(const std::string& name) const
{
    ZUKAutoLock guard(&mLock);
    std::string key(name);
    zuk::strip(key, zuk::WHITESPACE);
    zuk::lower(key);
    // Normalises the text exactly as StringToOutputXpt does; the two must stay alike, or a name
    // could pass here and fail to resolve there.
    return Has(mString2OutputXpt, key);
}

KDR7WidgetType RoutingExpert::WidgetIDToType(KDR7WidgetID widget)
{
    ZUKAutoLock guard(&mLock);
    auto it = mWidget2Types.find(widget);
    return it == mWidget2Types.end() ? KDR7WidgetType_Invalid : it->second;
}

KDR7Channel RoutingExpert::WidgetIDToChannel(KDR7WidgetID widget)
{
    ZUKAutoLock guard(&mLock);
    auto it = mWidget2Channels.find(widget);
    return it == mWidget2Channels.end() ? KDR7_CHANNEL_INVALID : it->second;
}

// Searches the type map and checks each candidate's channel. SDIOut3G with channel index 4, the
// fifth output, gives widget 69. Widgets 36 and 37 share both type and channel, so only the first
// in map order is returned.
KDR7WidgetID RoutingExpert::WidgetIDFromTypeAndChannel(KDR7WidgetType type, KDR7Channel channel)
{
    ZUKAutoLock guard(&mLock);
    for (const auto& entry : mWidget2Types)
        if (entry.second == type && WidgetIDToChannel(entry.first) == channel)
            return entry.first;
    return KDR7_WgtUndefined;
}

namespace {
template <typename Key, typename Value>
bool CollectAll(const std::multimap<Key, Value>& m, Key key, std::set<Value>& out)
{
    // Cleared first, so a false result always goes with an empty set and nothing of the caller's
    // earlier contents survives.
    out.clear();
    auto range = m.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        out.insert(it->second);
    return !out.empty();
}
}  // namespace

// Returns owners across all devices, not just one card; input 45, for example, belongs to widgets
// 16, 20 and 102.
bool RoutingExpert::GetWidgetsForInput(KDR7InputCrosspointID input, KDR7WidgetIDSet& widgets) const
{
    ZUKAutoLock guard(&mLock);
    return CollectAll(mInputXpt2WidgetIDs, input, widgets);
}

bool RoutingExpert::GetWidgetsForOutput(KDR7OutputCrosspointID output, KDR7WidgetIDSet& widgets) const
{
    ZUKAutoLock guard(&mLock);
    return CollectAll(mOutputXpt2WidgetIDs, output, widgets);
}

// False also covers a known widget without inputs, such as an SDI input, so it does not prove that
// the widget ID is unknown. Mixer 1, widget 38, gives inputs 85 to 88.
bool RoutingExpert::GetWidgetInputs(KDR7WidgetID widget, KDR7InputXptIDSet& inputs) const
{
    ZUKAutoLock guard(&mLock);
    return CollectAll(mWidgetID2InputXpts, widget, inputs);
}

bool RoutingExpert::GetWidgetOutputs(KDR7WidgetID widget, KDR7OutputXptIDSet& outputs) const
{
    ZUKAutoLock guard(&mLock);
    return CollectAll(mWidgetID2OutputXpts, widget, outputs);
}

bool RoutingExpert::IsOutputXptValid(KDR7OutputCrosspointID output) const
{
    ZUKAutoLock guard(&mLock);
    // Valid here means owned by at least one widget, not merely named: Black has a name but no
    // widget, so it answers false.
    return Has(mOutputXpt2WidgetIDs, output);
}

// An input in neither the RGB-only nor the YUV-only set, such as a frame buffer input, makes both
// queries false; that means no restriction is recorded.
bool RoutingExpert::IsRGBOnlyInputXpt(KDR7InputCrosspointID input) const
{
    ZUKAutoLock guard(&mLock);
    return Has(mRGBOnlyInputXpts, input);
}

bool RoutingExpert::IsYUVOnlyInputXpt(KDR7InputCrosspointID input) const
{
    ZUKAutoLock guard(&mLock);
    return Has(mYUVOnlyInputXpts, input);
}

bool RoutingExpert::IsKeyInputXpt(KDR7InputCrosspointID input) const
{
    ZUKAutoLock guard(&mLock);
    return Has(mKeyInputXpts, input);
}

// Takes the lock for all the class tests below, which is why they do not lock themselves. A type
// missing from the set, including KDR7WidgetType_Invalid, gives false.
bool RoutingExpert::InSet(const KDR7WidgetTypeSet& set, KDR7WidgetType type) const
{
    ZUKAutoLock guard(&mLock);
    return Has(set, type);
}

bool RoutingExpert::IsSDIWidget(KDR7WidgetType t) const { return InSet(mSDIWidgetTypes, t); }
bool RoutingExpert::Is3GSDIWidget(KDR7WidgetType t) const { return InSet(m3GSDIWidgetTypes, t); }
bool RoutingExpert::Is12GSDIWidget(KDR7WidgetType t) const { return InSet(m12GSDIWidgetTypes, t); }
bool RoutingExpert::IsSDIInWidget(KDR7WidgetType t) const { return InSet(mSDIInWidgetTypes, t); }
bool RoutingExpert::IsSDIOutWidget(KDR7WidgetType t) const { return InSet(mSDIOutWidgetTypes, t); }
bool RoutingExpert::IsDualLinkWidget(KDR7WidgetType t) const { return InSet(mDualLinkWidgetTypes, t); }
bool RoutingExpert::IsDualLinkInWidget(KDR7WidgetType t) const { return InSet(mDualLinkInWidgetTypes, t); }
bool RoutingExpert::IsDualLinkOutWidget(KDR7WidgetType t) const { return InSet(mDualLinkOutWidgetTypes, t); }
bool RoutingExpert::IsHDMIWidget(KDR7WidgetType t) const { return InSet(mHDMIWidgetTypes, t); }
bool RoutingExpert::IsHDMIInWidget(KDR7WidgetType t) const { return InSet(mHDMIInWidgetTypes, t); }
bool RoutingExpert::IsHDMIOutWidget(KDR7WidgetType t) const { return InSet(mHDMIOutWidgetTypes, t); }

size_t RoutingExpert::NumInputNames() const
{
    ZUKAutoLock guard(&mLock);
    // Counts lookup keys, not crosspoints: CSC video input 1 alone adds its enumerator name,
    // "csc1" and "csc1vid". NumNamedInputs counts it once.
    return mString2InputXpt.size();
}

size_t RoutingExpert::NumOutputNames() const
{
    ZUKAutoLock guard(&mLock);
    return mString2OutputXpt.size();
}

size_t RoutingExpert::NumNamedInputs() const
{
    ZUKAutoLock guard(&mLock);
    return mInputXpt2String.size();
}

size_t RoutingExpert::NumNamedOutputs() const
{
    ZUKAutoLock guard(&mLock);
    return mOutputXpt2String.size();
}

size_t RoutingExpert::NumWidgets() const
{
    ZUKAutoLock guard(&mLock);
    return mWidget2Types.size();
}
