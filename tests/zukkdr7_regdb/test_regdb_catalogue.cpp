// Register database: names, decoders and classes of the whole catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kdr7devicefeatures.h"
#include "kdr7enumstrings.h"
#include "kdr7registerexpert.h"

namespace {

using RE = CKDR7RegisterExpert;
using D = KDR7RegDecoder;

// Checks the register catalogue through its facade: names and name searches, the decoder chosen
// for a register, class membership, and the register set of each device model. The tests hold
// literal register numbers and compare them with what the facade returns, often from two sides,
// such as a register's classes against a class's registers. Range, Classes and Upper only build
// expected values and search text. One test swaps a decoder and another releases the database; the
// first puts the built-in decoder back, and the second ends by requiring an allocated database.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Both ends are included, and first above last gives an empty set. The last value must stay below
// 0xFFFFFFFF, since the counter would wrap to 0 and the loop would not end.
std::set<uint32_t> Range(uint32_t first, uint32_t last)
{
    std::set<uint32_t> result;
    for (uint32_t r = first; r <= last; ++r)
        result.insert(r);
    return result;
}

// Names are given without the "kRegClass_" prefix, matching what GetRegisterClasses returns when
// its second argument is true. An empty list stands for a register without classes.
std::set<std::string> Classes(std::initializer_list<const char*> shortNames)
{
    return std::set<std::string>(shortNames.begin(), shortNames.end());
}

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

TEST(RegDbNames, EveryNamedRegisterRoundTripsThroughItsName)
{
    // An empty search text is contained in every name, so this call yields each register that has
    // a name.
    const std::set<uint32_t> named = RE::GetRegistersWithName("", KDR7_REGNAME_CONTAINS);
    // 512 built-in + 1024 route-ROM + 26 audio mixer + 336 anc + 50 SDI error
    // + 113 HDMI block + 136 enhanced CSC + 1536 LUT + 1024 virtual.
    EXPECT_EQ(named.size(), 4757u);

    std::map<std::string, std::vector<uint32_t>> byName;  // lower-case name -> registers ascending
    for (uint32_t reg : named) {
        const std::string name = RE::GetDisplayName(reg);
        ASSERT_FALSE(name.empty());
        // Names are single words except those of the extractor and inserter registers. Searching
        // backwards from position 0 can match only at the start, so rfind serves as a prefix test
        // here.
        ASSERT_EQ(name.find(' ') == std::string::npos || name.rfind("Extract ", 0) == 0 ||
                      name.rfind("Insert ", 0) == 0,
                  true)
            << reg << " " << name;
        // Names are grouped in lower case because the search ignores case, so two names differing
        // only in case would count as one.
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The set is walked in ascending order, so the front of each list is the lowest register
        // with that name.
        byName[lower].push_back(reg);
    }
    size_t duplicated = 0;
    for (const auto& entry : byName) {
        // The query is in upper case and the key in lower case, so this also proves that the exact
        // search ignores case.
        const std::set<uint32_t> exact = RE::GetRegistersWithName(Upper(entry.first), KDR7_REGNAME_EXACT);
        ASSERT_EQ(exact.size(), 1u) << entry.first;
        // The first definition of a name wins the exact look-up; every block
        // sharing a name is defined in ascending register order.
        EXPECT_EQ(*exact.begin(), entry.second.front()) << entry.first;
        if (entry.second.size() > 1)
            ++duplicated;
    }
    // Only the two HDMI layouts repeat names (25 of layout A, 19 of layout B).
    EXPECT_EQ(duplicated, 44u);
}

TEST(RegDbNames, BuiltInNamesWinOverCatalogueNames)
{
    // For registers 0 to 511 the display name must be the one from the enum string function,
    // whatever the catalogue itself calls them.
    for (uint32_t reg = 0; reg < 512; ++reg)
        ASSERT_EQ(RE::GetDisplayName(reg), KDR7RegisterNameString(reg)) << reg;
    EXPECT_EQ(RE::GetDisplayName(136), "kRegXptSelectGroup1");
    EXPECT_EQ(RE::GetDisplayName(29), "kRegRP188InOut1DBB");
    EXPECT_EQ(RE::GetDisplayName(125), "kRegHDMIOutControl");
    EXPECT_EQ(RE::GetDisplayName(236), "kRegSDIOut2VPIDA");
    EXPECT_EQ(RE::GetDisplayName(343), "kRegReserved343");
}

TEST(RegDbNames, CatalogueNames)
{
    // The cases sit mostly at the edges of numbered blocks. The LUT has 512 registers per colour,
    // so 517 is red entry 5 and 1024 the first green one. The route ROM has four registers per
    // input: 3072 to 3075 are Input0 to Input3 of one input and 3076 starts the next. From 3600 on
    // the name is only the number in hex, as 3600 is 0x0E10. Virtual registers without their own
    // name show their offset from 10000.
    const std::map<uint32_t, std::string> cases = {
        {512, "kRegLUTRed000"},
        {517, "kRegLUTRed005"},
        {1023, "kRegLUTRed511"},
        {1024, "kRegLUTGreen000"},
        {1535, "kRegLUTGreen511"},
        {1536, "kRegLUTBlue000"},
        {2047, "kRegLUTBlue511"},
        {2049, "kRegRXSDI1CRCErrorCount"},
        {2109, "kRegRXSDI8FrameRefCountHigh"},
        {2112, "kRegRXSDIFreeRunningClockLow"},
        {2113, "kRegRXSDIFreeRunningClockHigh"},
        {2309, "kRegAudioMixerMutes"},
        {2320, "kRegAudioMixerMainInputLevelsPair0"},
        {2335, "kRegAudioMixerMainOutputLevelsPair7"},
        {3072, "kRegXptValidFrameBuffer1Input0"},
        {3075, "kRegXptValidFrameBuffer1Input3"},
        {3076, "kRegXptValidFrameBuffer1DS2Input0"},
        {3599, "kRegXptValidFrameSync1Input3"},
        {3600, "kRegXptValue0E10"},
        {4095, "kRegXptValue0FFF"},
        {4096, "Extract 1 Control"},
        {4123, "Extract 1 Analog Act Line Len"},
        {4623, "Insert 1 Reserved 15"},
        {5074, "Insert 8 IP Channel"},
        {5120, "kRegEnhancedCSC1Mode"},
        {5136, "kRegEnhancedCSC1KeyGain"},
        {5184, "kRegEnhancedCSC2Mode"},
        {5568, "kRegEnhancedCSC8Mode"},
        {5584, "kRegEnhancedCSC8KeyGain"},
        {7424, "reg_hdmiin4_videocontrol"},
        {7455, "reg_hdmiin4_pixelcontrol"},
        {7521, "reg_hdmiout4_i2cedid"},
        {11284, "reg_hdmiin_control"},
        {10000, "kVRegDriverVersion"},
        {10006, "VIRTUALREG_START+6"},
        {10081, "kVRegSyncChannel"},
        {10365, "kVRegTimeStampLastOutput8VerticalLo"},
        {10376, "kVRegTimeStampLastOutput8VerticalHi"},
        {10380, "kVRegChannelCrosspointFirst"},
        {10381, "VIRTUALREG_START+381"},
        {10387, "kVRegChannelCrosspointLast"},
        {10645, "kVRegFirstOEM"},
        {10646, "VIRTUALREG_START+646"},
        {11023, "VIRTUALREG_START+1023"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RE::GetDisplayName(c.first), c.second) << c.first;
}

TEST(RegDbNames, UnnamedRegistersGetTheNumberForm)
{
    // The number form has four hex digits up to 0xFFFF and eight above it. Register 5952 belongs
    // here although it has a decoder and classes, so a missing name does not mean that a register
    // is unknown to the catalogue.
    EXPECT_EQ(RE::GetDisplayName(2114), "Reg 0x0842");  // after the SDI error block
    EXPECT_EQ(RE::GetDisplayName(2312), "Reg 0x0908");
    EXPECT_EQ(RE::GetDisplayName(4118), "Reg 0x1016");
    EXPECT_EQ(RE::GetDisplayName(5952), "Reg 0x1740");
    EXPECT_EQ(RE::GetDisplayName(0xFFFF), "Reg 0xFFFF");
    EXPECT_EQ(RE::GetDisplayName(0x10000), "Reg 0x00010000");
    EXPECT_EQ(RE::GetDisplayName(0x12345), "Reg 0x00012345");
    EXPECT_EQ(RE::GetDisplayName(9999), "Reg 0x270F");
    EXPECT_EQ(RE::GetDisplayName(11024), "Reg 0x2B10");
    EXPECT_EQ(RE::GetDisplayName(0xFFFFFFFF), "Reg 0xFFFFFFFF");
}

// The four search styles differ in where the text must sit and in how they treat shared names and
// empty text. Case is ignored throughout.
TEST(RegDbNames, SearchStyles)
{
    EXPECT_EQ(RE::GetRegistersWithName("kregglobalcontrolCH2", KDR7_REGNAME_EXACT), std::set<uint32_t>{377});
    EXPECT_EQ(RE::GetRegistersWithName("KREGAUDIOMIXERMUTES"), std::set<uint32_t>{2309});
    EXPECT_EQ(RE::GetRegistersWithName("extract 1 control"), std::set<uint32_t>{4096});
    EXPECT_EQ(RE::GetRegistersWithName("virtualreg_start+6"), std::set<uint32_t>{10006});
    EXPECT_EQ(RE::GetRegistersWithName("kRegXptValue0FFF"), std::set<uint32_t>{4095});
    // Exact: one register even where two share the name.
    EXPECT_EQ(RE::GetRegistersWithName("reg_hdmiin4_videocontrol", KDR7_REGNAME_EXACT), std::set<uint32_t>{7424});
    EXPECT_EQ(RE::GetRegistersWithName("reg_hdmiin4_videocontrol", KDR7_REGNAME_CONTAINS),
              (std::set<uint32_t>{7424, 9472}));
    EXPECT_EQ(RE::GetRegistersWithName("reg_hdmiin_control", KDR7_REGNAME_CONTAINS),
              (std::set<uint32_t>{11284, 12308}));
    EXPECT_EQ(RE::GetRegistersWithName("reg_hdmiout4_videocontrol", KDR7_REGNAME_CONTAINS), std::set<uint32_t>{7488});
    // The expected set is the sixteen level registers plus the gain register, which shares the
    // prefix but lies apart from them at 2305.
    std::set<uint32_t> mixerMain = Range(2320, 2335);
    mixerMain.insert(2305);  // kRegAudioMixerMainGain
    EXPECT_EQ(RE::GetRegistersWithName("KREGAUDIOMIXERMAIN", KDR7_REGNAME_STARTSWITH), mixerMain);
    // The same fragment without its first letters fails as a prefix and succeeds as a substring.
    EXPECT_TRUE(RE::GetRegistersWithName("udioMixerMain", KDR7_REGNAME_STARTSWITH).empty());
    EXPECT_EQ(RE::GetRegistersWithName("udioMixerMain", KDR7_REGNAME_CONTAINS), mixerMain);
    // Ends-with looks at the first occurrence only: "kRegXptValidFrameBuffer1Input1"
    // ends in "1" but its first "1" is earlier; "VIRTUALREG_START+31" has one "1".
    const std::set<uint32_t> endsIn1 = RE::GetRegistersWithName("1", KDR7_REGNAME_ENDSWITH);
    EXPECT_EQ(endsIn1.count(10031), 1u);
    EXPECT_EQ(endsIn1.count(3073), 0u);
    EXPECT_EQ(RE::GetRegistersWithName("colorimetry", KDR7_REGNAME_ENDSWITH),
              (std::set<uint32_t>{10554, 10574}));
    // A style number outside the known ones gives an empty result, not a fallback to another
    // style.
    EXPECT_TRUE(RE::GetRegistersWithName("kRegGlobalControl", 4).empty());
    EXPECT_TRUE(RE::GetRegistersWithName("kRegGlobalControl", -1).empty());
    // Empty text matches no name exactly, yet it is a prefix of every name, so the starts-with
    // search two lines down returns all 4757.
    EXPECT_TRUE(RE::GetRegistersWithName("", KDR7_REGNAME_EXACT).empty());
    EXPECT_TRUE(RE::GetRegistersWithName("no such register", KDR7_REGNAME_CONTAINS).empty());
    EXPECT_EQ(RE::GetRegistersWithName("", KDR7_REGNAME_STARTSWITH).size(), 4757u);
}

// ---------------------------------------------------------------------------
// Decoders
// ---------------------------------------------------------------------------

TEST(RegDbDecoders, EachRegisterGetsTheDecoderItsCatalogueNames)
{
    // The list takes edges and exceptions from each block. Neighbours often differ: 2048 is a
    // status register, 2049 a counter and 2050 has only the default decoder. Registers with
    // D::Default do have a decoder entry, unlike those in the next test.
    const std::vector<std::pair<uint32_t, D>> cases = {
        {0, D::GlobalControlReg},
        {377, D::GlobalControlChanReg},
        {383, D::GlobalControlChanReg},
        {1, D::ChannelControlReg},
        {2, D::Default},
        {129, D::SDIOutputControl},
        {267, D::GlobalControl2},
        {108, D::GlobalControl3},
        {50, D::BoardID},
        {89, D::BitfileDateTime},
        {312, D::WatchdogKick},
        {313, D::WatchdogKick},
        {188, D::InputVPID},
        {236, D::OutputVPID},
        {29, D::RP188InOutDBB},
        {342, D::RP188InOutDBB},
        {340, D::Default},
        {233, D::LTCStatusControlReg},
        {24, D::AudControlReg},
        {25, D::AudSourceSelectReg},
        {23, D::AudDetectReg},
        {497, D::PCMControlReg},
        {190, D::AudOutputSrcMap},
        {2304, D::AudioMixerInputSelectReg},
        {2305, D::AudioMixerGainRegs},
        {2308, D::AudioMixerChannelSelectReg},
        {2309, D::AudioMixerMutesReg},
        {2335, D::AudioMixerLevelsReg},
        {136, D::XptGroupReg},
        {509, D::XptGroupReg},
        {3072, D::XptValidReg},
        {4095, D::XptValidReg},
        {4096, D::AncExtControlReg},
        {4101, D::AncExtFieldLinesReg},
        {4102, D::AncExtStatusReg},
        {4108, D::AncExtIgnoreDIDReg},
        {4114, D::AncExtAnalogFilterReg},
        {4123, D::Default},
        {4608, D::AncInsValuePairReg},
        {4609, D::AncInsControlReg},
        {4620, D::AncInsChromaBlankReg},
        {2048, D::SDIErrorStatus},
        {2049, D::SDIErrorCount},
        {2050, D::Default},
        {48, D::DMAControl},
        {49, D::DMAIntControl},
        {32, D::Default},
        {9, D::VidProcControl},
        {12, D::SplitControl},
        {13, D::FlatMatteValue},
        {11, D::Default},
        {5120, D::EnhancedCSCMode},
        {5121, D::EnhancedCSCOffset},
        {5123, D::EnhancedCSCCoefficient},
        {5134, D::EnhancedCSCKeyMode},
        {5135, D::EnhancedCSCOffset},
        {5136, D::EnhancedCSCCoefficient},
        {291, D::CSCoeff1234},
        {292, D::CSCoeff1234},
        {294, D::CSCoeff567890},
        {68, D::LUTV1ControlReg},
        {376, D::LUTV2ControlReg},
        {512, D::LUT},
        {2047, D::LUT},
        {125, D::HDMIOutputControl},
        {126, D::HDMIInputStatus},
        {127, D::HDMIInputControl},
        {330, D::HDMIOutHDRPrimary},
        {336, D::HDMIOutHDRControl},
        {5952, D::HDMIOutMRControl},
        {359, D::Default},
        {7424, D::Default},
        // Virtual registers: a later generic definition does not replace the
        // first decoder.
        {10000, D::DriverVersion},
        {10010, D::DriverType},
        {10185, D::FourCC},
        {10608, D::DMAXferRate},
        {10623, D::DMAXferRate},
        {10640, D::BoardID},
        {10641, D::HDMIOutputStatus},
        {10643, D::DynFWUpdateCounts},
        {10020, D::Default},
        {11023, D::Default},
    };
    for (const auto& c : cases) {
        // Starting from Count, which is no decoder, exposes a call that reports success without
        // setting the result.
        KDR7RegDecoder kind = D::Count;
        ASSERT_TRUE(RE::GetRegisterDecoder(c.first, kind)) << c.first;
        EXPECT_EQ(kind, c.second) << c.first << " has " << KDR7RegDecoderToString(kind);
    }
}

TEST(RegDbDecoders, RegistersWithoutDecoder)
{
    // Named only, unnamed gaps, built-in names never defined, outside the catalogue.
    for (uint32_t reg : {4623u, 2312u, 2317u, 4118u, 5137u, 7447u, 11280u, 439u, 343u, 9999u, 11024u}) {
        // The result variable starts with a real decoder kind, so the checks below can see that a
        // failed lookup leaves it untouched. The display value is then empty text.
        KDR7RegDecoder kind = D::GlobalControl2;
        EXPECT_FALSE(RE::GetRegisterDecoder(reg, kind)) << reg;
        EXPECT_EQ(kind, D::GlobalControl2);
        EXPECT_EQ(RE::GetDisplayValue(reg, 0x12345678), "") << reg;
    }
}

TEST(RegDbDecoders, DefaultDecodesToNothingOthersToTheirDecoderText)
{
    // A register with the default decoder shows the same empty text as one without any decoder.
    // Only GetRegisterDecoder tells the two apart.
    EXPECT_EQ(RE::GetDisplayValue(2, 0xFFFFFFFF), "");
    EXPECT_EQ(RE::GetDisplayValue(10020, 7), "");
    EXPECT_EQ(RE::GetDisplayValue(7424, 1), "");
    EXPECT_EQ(RE::GetDisplayValue(377, 42),
              "Frame Rate: KDR7_FRAMERATE_5994\nFrame Geometry: KDR7_FG_2048x1114\nStandard: KDR7_STANDARD_1080");
    // With all bits set each numeric field shows its largest value, so 127, 63, 63 and 1023 reveal
    // a field that is too narrow or overlaps its neighbour.
    EXPECT_EQ(RE::GetDisplayValue(10000, 0xFFFFFFFF, DEVICE_ID_SABREL44),
              "Driver Version: 127.63.63d1023\nMajor Version: 127\nMinor Version: 63\nPoint Version: 63\n"
              "Build Type: Development\nBuild Number: 1023");
    EXPECT_STREQ(KDR7RegDecoderToString(D::Default), "RegisterExpert::Decoder");
    EXPECT_STREQ(KDR7RegDecoderToString(D::XptGroupReg), "RegisterExpert::DecodeXptGroupReg");
    EXPECT_STREQ(KDR7RegDecoderToString(D::DriverType), "RegisterExpert::DecodeDriverType");
    EXPECT_STREQ(KDR7RegDecoderToString(D::Count), "");
}

// A crosspoint-group renderer that asks the facade again from inside
// GetDisplayValue, as the real one does.
class ReentrantXptDecoder : public RegisterExpert::Decoder {
public:
    // Each of the four bytes of the value selects the source for one input, and the register
    // number with the byte index names that input. The lookup goes back into the facade while
    // GetDisplayValue is still running, so a facade that held a non-recursive lock during the
    // decoder call would hang here.
    std::string operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const override
    {
        std::string text;
        for (uint32_t i = 0; i < 4; ++i) {
            const KDR7InputCrosspointID input = CKDR7RegisterExpert::GetInputCrosspointID(reg, i);
            const uint32_t output = (value >> (8 * i)) & 0xFF;
            // Bytes without an input, or with nothing routed to them, give no line of text.
            if (input == KDR7_INPUT_CROSSPOINT_INVALID || output == 0)
                continue;
            // The separator goes before each line but the first, so skipped bytes leave no blank
            // lines and the text has no trailing break.
            if (!text.empty())
                text += "\n";
            text += KDR7InputCrosspointIDToString(input, false) + " <== " + std::to_string(output);
        }
        return text;
    }
};

TEST(RegDbDecoders, InstalledDecoderMayReenterTheFacade)
{
    // The object is static because a pointer to it is installed in the database. It must stay
    // valid even if an assertion ends the test before the built-in decoder is back.
    static const ReentrantXptDecoder decoder;
    ASSERT_TRUE(RegisterExpert::InstallDecoder(D::XptGroupReg, &decoder));
    // In 0x00000108 byte 0 is 8 and byte 1 is 1, while bytes 2 and 3 are zero and are skipped.
    // Bare numbers instead of source names prove that the installed decoder ran and not the
    // built-in one.
    EXPECT_EQ(RE::GetDisplayValue(137, 0x00000108),
              "KDR7_XptFrameBuffer1Input <== 8\nKDR7_XptFrameSync1Input <== 1");
    // Null puts the built-in decoder back.
    ASSERT_TRUE(RegisterExpert::InstallDecoder(D::XptGroupReg, nullptr));
    EXPECT_EQ(RE::GetDisplayValue(137, 0x00000108),
              "KDR7_XptFrameBuffer1Input <== KDR7_XptFrameBuffer1YUV\nKDR7_XptFrameSync1Input <== KDR7_XptSDIIn1");
    // The default decoder and the end marker Count cannot be replaced; the call refuses them and
    // returns false.
    EXPECT_FALSE(RegisterExpert::InstallDecoder(D::Default, &decoder));
    EXPECT_FALSE(RegisterExpert::InstallDecoder(D::Count, &decoder));
}

// ---------------------------------------------------------------------------
// Classes
// ---------------------------------------------------------------------------

TEST(RegDbClasses, RegistersCarryExactlyTheirClasses)
{
    // The sets are compared whole, so an extra class fails just like a missing one. Names and
    // classes are independent: 4623 has a name but no class, and 5952 has classes but no name.
    // Some registers serve several channels, such as 256, which belongs to all eight.
    const std::vector<std::pair<uint32_t, std::set<std::string>>> cases = {
        {0, Classes({"Channel1"})},
        {119, Classes({"ReadOnly"})},
        {310, Classes({})},
        {313, Classes({})},
        {265, Classes({"Interrupt", "Channel3", "Channel4", "Channel5", "Channel6", "Channel7", "Channel8"})},
        {22, Classes({"Input", "Channel1", "Channel2", "Audio", "ReadOnly"})},
        {256, Classes({"Channel1", "Channel2", "Channel3", "Channel4", "Channel5", "Channel6", "Channel7",
                       "Channel8"})},
        {190, Classes({"Audio", "Output", "AES", "HDMI"})},
        {456, Classes({"Audio", "Channel5", "Channel6", "Channel7", "Channel8", "ReadOnly"})},
        {2304, Classes({"Audio"})},
        {2318, Classes({"Audio", "ReadOnly"})},
        {236, Classes({"VPID", "Output", "Channel2"})},
        {188, Classes({"VPID", "Input", "Channel1", "ReadOnly"})},
        {110, Classes({"Timecode", "Channel1", "Output"})},
        {252, Classes({"Timecode", "Channel2"})},
        {112, Classes({"Timecode", "Channel1", "Input"})},
        {233, Classes({"Timecode"})},
        {254, Classes({"Timecode", "ReadOnly"})},
        {4123, Classes({"Anc", "Input", "Channel1"})},
        {4623, Classes({})},
        {4118, Classes({})},
        {2052, Classes({"SDIError", "Channel1", "Input", "ReadOnly"})},
        {2112, Classes({"SDIError", "ReadOnly"})},
        {12, Classes({"Mixer", "Channel1"})},
        {9, Classes({"Mixer", "Channel1", "Channel2"})},
        {68, Classes({"LUT"})},
        {376, Classes({"LUT"})},
        {517, Classes({"LUT"})},
        {32, Classes({"DMA"})},
        {294, Classes({"CSC", "Channel3"})},
        {5184, Classes({"CSC", "Channel2"})},
        {359, Classes({"HDMI", "Input"})},
        {125, Classes({"HDMI", "Output", "Channel1"})},
        {330, Classes({"HDMI", "Output", "HDR"})},
        {5952, Classes({"HDMI", "Output", "Channel1"})},
        {12288, Classes({"HDMI", "Input", "Channel4"})},
        {12304, Classes({})},
        {7488, Classes({"HDMI", "Output", "Channel1"})},
        {136, Classes({"Routing"})},
        {439, Classes({})},
        {3072, Classes({"XptROM", "ReadOnly"})},
        {10000, Classes({"Virtual"})},
        {10010, Classes({"Virtual"})},
        {10185, Classes({"Virtual"})},
        {10640, Classes({"Virtual"})},
        {10643, Classes({"Virtual"})},
        {10389, Classes({"Virtual", "Anc"})},
        {10533, Classes({"Virtual", "HDR", "VPID", "Channel2"})},
        {10553, Classes({"Virtual", "HDR", "VPID", "Channel8"})},
        {10608, Classes({"Virtual", "DMA", "ReadOnly"})},
        {10625, Classes({"Virtual", "HDMI", "Input"})},
        {10633, Classes({"Virtual", "HDMI", "Input", "HDR"})},
        {10641, Classes({"Virtual", "HDMI", "Output"})},
        {10006, Classes({"Virtual"})},
        {11023, Classes({"Virtual"})},
        {9999, Classes({})},
        {11024, Classes({})},
    };
    for (const auto& c : cases) {
        // Membership is tested in two ways, through the list of a register's classes and through
        // the direct question, which takes the full name with its prefix.
        EXPECT_EQ(RE::GetRegisterClasses(c.first, true), c.second) << c.first;
        for (const std::string& cls : c.second)
            EXPECT_TRUE(RE::IsRegisterInClass(c.first, "kRegClass_" + cls)) << c.first << " " << cls;
    }
    // With false as the second argument the names keep their prefix and can be passed on to
    // IsRegisterInClass or GetRegistersForClass.
    EXPECT_EQ(RE::GetRegisterClasses(22, false),
              (std::set<std::string>{"kRegClass_Audio", "kRegClass_Channel1", "kRegClass_Channel2", "kRegClass_Input",
                                     "kRegClass_ReadOnly"}));
    EXPECT_FALSE(RE::IsRegisterInClass(20, "kRegClass_Channel6"));
    // An unknown or empty class name is answered with false, like a real class that does not
    // include the register.
    EXPECT_FALSE(RE::IsRegisterInClass(20, "kRegClass_NoSuchClass"));
    EXPECT_FALSE(RE::IsRegisterInClass(20, ""));
}

// The totals guard against registers gained or lost anywhere in a class, which the hand-picked
// cases above cannot notice. A change to the catalogue has to be matched here.
TEST(RegDbClasses, ClassMembershipCounts)
{
    // Sums keep separate blocks visible. For Anc, 42 named registers per channel make 336, less
    // one reserved inserter register per channel (4623, 4751 and so on) gives 328, and 7 are
    // virtual. In the ReadOnly sum, 11 are the basic registers, 22 the audio ones, 1024 the route
    // ROM and the last 16 the virtual DMA rates.
    const std::map<std::string, size_t> sizes = {
        {"kRegClass_Routing", 35},
        {"kRegClass_XptROM", 1024},
        {"kRegClass_Virtual", 1024},
        {"kRegClass_Mixer", 13},
        {"kRegClass_CSC", 176},
        {"kRegClass_LUT", 1539},
        {"kRegClass_SDIError", 50},
        {"kRegClass_Anc", 328 + 7},
        {"kRegClass_DMA", 26 + 17},
        {"kRegClass_HDMI", 144 + 1 + 19},
        {"kRegClass_HDR", 7 + 75},
        {"kRegClass_VPID", 32 + 32},
        {"kRegClass_IP", 86},
        {"kRegClass_Info", 6},
        {"kRegClass_Interrupt", 4},
        {"kRegClass_Timecode", 61 + 2},
        {"kRegClass_AES", 1},
        {"kRegClass_ReadOnly", 11 + 22 + 16 + 2 + 18 + 1024 + 16},
        {"kRegClass_WriteOnly", 0},
        {"kRegClass_NoSuchClass", 0},
    };
    for (const auto& s : sizes)
        EXPECT_EQ(RE::GetRegistersForClass(s.first).size(), s.second) << s.first;

    EXPECT_EQ(RE::GetRegistersForClass("kRegClass_Virtual"), Range(10000, 11023));
    EXPECT_EQ(RE::GetRegistersForClass("kRegClass_XptROM"), Range(3072, 4095));
    // The limit of 10000 also lets through the HDMI registers above the virtual block, so the
    // equality below shows that none of those is read-only either.
    std::set<uint32_t> readOnlyVirtual;
    for (uint32_t reg : RE::GetRegistersForClass("kRegClass_ReadOnly"))
        if (reg >= 10000)
            readOnlyVirtual.insert(reg);
    EXPECT_EQ(readOnlyVirtual, Range(10608, 10623));
}

TEST(RegDbClasses, AllClassesAreTheOnesTheCatalogueUses)
{
    // The comparison is with the complete set, so a new class in the catalogue has to be added
    // here. These 22 names and the eight channel classes built in the loop make 30.
    std::set<std::string> expected = {"kRegClass_AES",      "kRegClass_Anc",       "kRegClass_Audio",
                                      "kRegClass_CSC",      "kRegClass_DMA",       "kRegClass_HDMI",
                                      "kRegClass_HDR",      "kRegClass_IP",        "kRegClass_Info",
                                      "kRegClass_Input",    "kRegClass_Interrupt", "kRegClass_LUT",
                                      "kRegClass_Mixer",    "kRegClass_Output",    "kRegClass_ReadOnly",
                                      "kRegClass_Routing",  "kRegClass_SDIError",  "kRegClass_Timecode",
                                      "kRegClass_VPID",     "kRegClass_Virtual",   "kRegClass_WriteOnly",
                                      "kRegClass_XptROM"};
    for (int ch = 1; ch <= 8; ++ch)
        expected.insert("kRegClass_Channel" + std::to_string(ch));
    // Both access-mode classes are listed; no register is write-only, so
    // "kRegClass_WriteOnly" has no members.
    EXPECT_EQ(RE::GetAllRegisterClasses(), expected);
    EXPECT_EQ(expected.size(), 30u);
    EXPECT_TRUE(RE::GetRegistersForClass("kRegClass_WriteOnly").empty());
}

TEST(RegDbClasses, ReadOnlyRegistersOfTheBasicAndAudioParts)
{
    const std::set<uint32_t> basic = {1,   5,   257, 260, 384, 388, 392, 396, 2,   6,   289, 290, 387, 391,
                                      395, 399, 4,   8,   259, 262, 386, 390, 394, 398, 3,   7,   258, 261,
                                      385, 389, 393, 397, 129, 130, 169, 170, 337, 475, 476, 477, 0,   377,
                                      378, 379, 380, 381, 382, 383, 267, 108, 165, 166, 50,  195, 67,  88,
                                      89,  63,  20,  21,  266, 265, 22,  232, 287, 457, 288, 458, 459, 95,
                                      119, 256, 131, 310, 311, 312, 313};
    // A set silently drops a number typed twice, and the size check would reveal it.
    ASSERT_EQ(basic.size(), 77u);
    const std::set<uint32_t> basicReadOnly = {50, 195, 67, 88, 89, 63, 22, 288, 458, 459, 119};
    // Both directions are checked: listed registers must be read-only and the remaining ones must
    // not be.
    for (uint32_t reg : basic)
        EXPECT_EQ(RE::IsRegisterInClass(reg, "kRegClass_ReadOnly"), basicReadOnly.count(reg) == 1) << reg;

    // Four single registers and the eighteen from 2318 to 2335 make the 22 audio entries of the
    // ReadOnly total in the membership test.
    std::set<uint32_t> audioReadOnly = {23, 282, 456, 28};
    for (uint32_t reg = 2318; reg <= 2335; ++reg)
        audioReadOnly.insert(reg);
    std::set<uint32_t> audio = RE::GetRegistersForClass("kRegClass_Audio");
    for (uint32_t reg : audio) {
        if (reg == 22 || reg == 190 || (reg >= 512 && reg < 2304) || reg > 2335)
            continue;  // input status (basic), and the virtual audio registers
        EXPECT_EQ(RE::IsRegisterInClass(reg, "kRegClass_ReadOnly"), audioReadOnly.count(reg) == 1) << reg;
    }
}

// A channel's set is the same as its channel class. The samples touch each kind of block, and the
// zero counts are registers which are not tied to that channel.
TEST(RegDbClasses, ChannelRegisterSets)
{
    const std::set<uint32_t> ch1 = RE::GetRegistersForChannel(KDR7_CHANNEL1);
    EXPECT_EQ(ch1, RE::GetRegistersForClass("kRegClass_Channel1"));
    for (uint32_t reg : {0u, 267u, 108u, 20u, 21u, 22u, 256u, 131u, 24u, 25u, 19u, 26u, 27u, 23u, 496u, 9u, 11u,
                         12u, 13u, 125u, 126u, 127u, 5952u, 7424u, 7488u, 4096u, 4608u, 2048u, 5120u, 142u})
        EXPECT_EQ(ch1.count(reg), 1u) << reg;
    // Shared blocks such as the mixer selection, DMA and LUT carry no channel class, so a
    // channel's set is not enough to capture everything that affects its picture or sound.
    for (uint32_t reg : {2304u, 32u, 68u, 512u, 359u, 9472u})
        EXPECT_EQ(ch1.count(reg), 0u) << reg;

    const std::set<uint32_t> ch3 = RE::GetRegistersForChannel(KDR7_CHANNEL3);
    // Extractor blocks are 64 registers apart, so channel 3 starts at 4096 + 2 * 64 = 4224.
    // Offsets 0 to 21 are used, and offset 27 follows after a gap.
    for (uint32_t reg = 4224; reg <= 4245; ++reg)
        EXPECT_EQ(ch3.count(reg), 1u) << reg;
    EXPECT_EQ(ch3.count(4251), 1u);
    for (uint32_t reg : {4736u, 4750u, 4752u, 4754u, 2064u, 2069u, 11264u, 294u})
        EXPECT_EQ(ch3.count(reg), 1u) << reg;
    // 4751 is offset 15 of the third inserter, the reserved register that has a name but no class.
    // SDI error blocks are 8 registers apart with six in use, so channel 3 has 2064 to 2069 and
    // 2070 is a gap.
    EXPECT_EQ(ch3.count(4751), 0u);
    EXPECT_EQ(ch3.count(2070), 0u);

    const std::set<uint32_t> ch5 = RE::GetRegistersForChannel(KDR7_CHANNEL5);
    for (uint32_t reg : {338u, 339u, 410u, 411u, 340u, 341u, 342u, 344u, 345u, 210u, 211u})
        EXPECT_EQ(ch5.count(reg), 1u) << reg;

    const std::set<uint32_t> ch6 = RE::GetRegistersForChannel(KDR7_CHANNEL6);
    // Some control registers are split between channels: 266 serves channel 6, while 20 is among
    // those of channel 1 and must not appear here.
    EXPECT_EQ(ch6.count(266), 1u);
    EXPECT_EQ(ch6.count(265), 1u);
    EXPECT_EQ(ch6.count(20), 0u);

    // An invalid channel, even one far outside the enum, gives an empty set.
    EXPECT_TRUE(RE::GetRegistersForChannel(KDR7_CHANNEL_INVALID).empty());
    EXPECT_TRUE(RE::GetRegistersForChannel(static_cast<KDR7Channel>(0xFFFFFFFF)).empty());
}

// ---------------------------------------------------------------------------
// Device register sets
// ---------------------------------------------------------------------------

TEST(RegDbDevice, PlainDeviceGetsItsRegisterRangeOnly)
{
    // Looks for the first model without any optional register block, because only there is the
    // expected set simply 0 to the highest register number. Model rows count from 1.
    bool found = false;
    for (unsigned row = 1; row <= kKDR7NumDeviceModels && !found; ++row) {
        const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
        // This condition has to name each capability that adds registers. A new optional block
        // without a test here could let an unsuitable model through, and the exact comparison
        // below would then fail.
        if (KDR7DeviceCanDoCustomAnc(id) || KDR7DeviceCanDoSDIErrorChecks(id) || KDR7DeviceCanDoAudioMixer(id) ||
            KDR7DeviceCanDoEnhancedCSC(id) || KDR7DeviceGetNumLUTs(id) != 0 ||
            KDR7DeviceGetNumHDMIVideoInputs(id) >= 2 || KDR7DeviceGetHDMIVersion(id) >= 4)
            continue;
        found = true;
        const uint32_t maxReg = KDR7DeviceGetMaxRegisterNumber(id);
        EXPECT_EQ(RE::GetRegistersForDevice(id, 0), Range(0, maxReg)) << std::hex << id;
        std::set<uint32_t> withExtras = Range(0, maxReg);
        for (uint32_t reg : Range(10000, 11023))
            withExtras.insert(reg);
        for (uint32_t reg : Range(3072, 4095))
            withExtras.insert(reg);
        // The virtual and route ROM groups are added only on request. The extra bit 0x100 belongs
        // to no group and must change nothing.
        EXPECT_EQ(RE::GetRegistersForDevice(id, KDR7_REGSET_VIRTUAL | KDR7_REGSET_XPTROM | 0x100), withExtras);
    }
    // If no model qualifies, the test is reported as skipped and does not pass without having
    // compared anything.
    if (!found)
        GTEST_SKIP() << "every model has an optional register block";
}

// The facade offers two forms of each query: one builds a new set and the other returns a
// reference to a kept one. Both must have equal contents, and the reference has to stay valid for
// callers that hold on to it.
TEST(RegDbDevice, KeptSetsMatchTheBuiltOnesAndStayPut)
{
    for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
        const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
        for (int flags : {0, int(KDR7_REGSET_VIRTUAL), int(KDR7_REGSET_XPTROM), KDR7_REGSET_VIRTUAL | KDR7_REGSET_XPTROM}) {
            const std::set<uint32_t>& kept = RE::GetRegisterSetForDevice(id, flags);
            EXPECT_EQ(kept, RE::GetRegistersForDevice(id, flags)) << std::hex << id << " flags " << flags;
            // Bits other than the groups' are ignored, as by the building call.
            EXPECT_EQ(&RE::GetRegisterSetForDevice(id, flags | 0x100), &kept);
        }
    }
    for (const std::string& name : RE::GetAllRegisterClasses())
        EXPECT_EQ(RE::GetRegisterSetForClass(name), RE::GetRegistersForClass(name)) << name;
    // Unknown names also return a reference, to an empty set, so a caller needs no special case.
    EXPECT_TRUE(RE::GetRegisterSetForClass("kRegClass_NoSuchClass").empty());
    EXPECT_TRUE(RE::GetRegisterSetForClass("").empty());

    // A kept set outlives the database it came from and is handed out again.
    const KDR7DeviceID first = KDR7DeviceModelAtRow(1);
    // Pointers record where the sets live, and the separate copy records what was in them. Both
    // are needed after Deallocate, since an address alone could not show that the contents had
    // changed.
    const std::set<uint32_t>* device = &RE::GetRegisterSetForDevice(first, KDR7_REGSET_XPTROM);
    const std::set<uint32_t>* virtuals = &RE::GetRegisterSetForClass("kRegClass_Virtual");
    const std::set<uint32_t> copy = *device;
    ASSERT_TRUE(RE::Deallocate());
    EXPECT_EQ(&RE::GetRegisterSetForDevice(first, KDR7_REGSET_XPTROM), device);
    EXPECT_EQ(&RE::GetRegisterSetForClass("kRegClass_Virtual"), virtuals);
    EXPECT_EQ(*device, copy);
    // The database must be allocated once these queries are done, so Deallocate does not prevent
    // further use of the facade.
    EXPECT_TRUE(RE::IsAllocated());
}

// For each model, an optional block is present exactly when the matching capability says so. This
// relies on the plain range from 0 to the model's highest register ending below the block being
// tested; otherwise the range itself would supply the register.
TEST(RegDbDevice, OptionalBlocksFollowTheModelsCapabilities)
{
    for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
        const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
        const std::set<uint32_t> regs = RE::GetRegistersForDevice(id, 0);
        EXPECT_EQ(regs.count(2048) == 1, KDR7DeviceCanDoSDIErrorChecks(id)) << std::hex << id;
        EXPECT_EQ(regs.count(2304) == 1, KDR7DeviceCanDoAudioMixer(id)) << std::hex << id;
        // Register 2312 is a gap inside the mixer block and must stay out even for models that
        // have the mixer.
        EXPECT_EQ(regs.count(2312), 0u);
        EXPECT_EQ(regs.count(1024) == 1, KDR7DeviceGetNumLUTs(id) != 0) << std::hex << id;
        // The larger of the input and output counts decides, limited to the eight blocks that
        // exist. The explicit template argument gives both operands one type.
        const unsigned io = std::min<unsigned>(
            8, std::max<unsigned>(KDR7DeviceGetNumVideoInputs(id), KDR7DeviceGetNumVideoOutputs(id)));
        if (KDR7DeviceCanDoCustomAnc(id)) {
            for (unsigned ch = 1; ch <= 8; ++ch) {
                // A model with four inputs and two outputs has io = 4, so 4096, 4160, 4224 and
                // 4288 are expected and 4352 is not. The inserter check below uses the same count
                // from its own base of 4608.
                EXPECT_EQ(regs.count(4096 + 64 * (ch - 1)) == 1, ch <= io) << std::hex << id << " ch " << ch;
                EXPECT_EQ(regs.count(4608 + 64 * (ch - 1)) == 1, ch <= io) << std::hex << id << " ch " << ch;
            }
            EXPECT_EQ(regs.count(4118), 0u);
        }
        if (KDR7DeviceCanDoEnhancedCSC(id)) {
            // Here the number of converters decides and not the number of video connections, again
            // with blocks 64 registers apart and at most eight of them.
            const unsigned cscs = std::min<unsigned>(8, KDR7DeviceGetNumCSCs(id));
            for (unsigned ch = 1; ch <= 8; ++ch)
                EXPECT_EQ(regs.count(5120 + 64 * (ch - 1)) == 1, ch <= cscs) << std::hex << id << " ch " << ch;
        }
        if (KDR7DeviceGetNumHDMIVideoInputs(id) >= 2) {
            // Models with two or more HDMI inputs get whole address ranges, so registers that have
            // no decoder, such as 7447, are included as well.
            EXPECT_EQ(regs.count(11295), 1u);
            EXPECT_EQ(regs.count(7447), 1u);  // by range, not by class
        }
    }
}

}  // namespace
