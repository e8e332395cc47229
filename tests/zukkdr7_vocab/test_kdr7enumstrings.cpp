// Text forms of the KDR7 enumerations: edge rows, catch-all texts, composed
// texts and printers.
#include "kdr7enumstrings.h"

#include "kdr7formatdescriptor.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct EdgeCase {
    const char * what;
    std::function<std::string(uint32_t, bool)> fn;
    uint32_t value;
    const char * ident;
    const char * compact;
};

template <typename E>
std::function<std::string(uint32_t, bool)> F(std::string (*fn)(E, bool)) {
    return [fn](uint32_t v, bool c) { return fn(E(v), c); };
}

TEST(KDR7EnumStrings, EdgeRowsAndCatchAllTexts) {
    const EdgeCase cases[] = {
        {"channel invalid", F(KDR7ChannelToString), 8, "KDR7_CHANNEL_INVALID", "n/a"},
        {"channel past invalid", F(KDR7ChannelToString), 9, "", ""},
        {"channel 1", F(KDR7ChannelToString), 0, "KDR7_CHANNEL1", "Ch1"},
        {"audio rate invalid", F(KDR7AudioRateToString), 3, "KDR7_AUDIO_RATE_INVALID", "???"},
        {"audio rate 4", F(KDR7AudioRateToString), 4, "", ""},
        {"buffer size count", F(KDR7AudioBufferSizeToString), 2, "KDR7_MAX_NUM_AudioBufferSizes", "???"},
        {"loopback 2", F(KDR7AudioLoopBackToString), 2, "???", "???"},
        {"loopback on", F(KDR7AudioLoopBackToString), 1, "KDR7_AUDIO_LOOPBACK_ON", "On"},
        {"clock invalid", F(KDR7EmbeddedAudioClockToString), 2, "KDR7_EMBEDDED_AUDIO_CLOCK_INVALID", "???"},
        {"clock 3", F(KDR7EmbeddedAudioClockToString), 3, "???", "???"},
        {"task mode 3", F(KDR7TaskModeToString), 3, "", ""},
        {"task mode 255", F(KDR7TaskModeToString), 255, "KDR7_TASK_MODE_INVALID", "??"},
        {"tc index 19", F(KDR7TCIndexToString), 19, "KDR7_TCINDEX_SDI1_2", "SDI1-VITC2"},
        {"tc index invalid", F(KDR7TCIndexToString), 27, "KDR7_TCINDEX_INVALID", ""},
        {"tc index 28", F(KDR7TCIndexToString), 28, "", ""},
        {"frame size 4", F(KDR7FramesizeToString), 4, "KDR7_FRAMESIZE_6MB", "6MB"},
        {"frame size invalid", F(KDR7FramesizeToString), 16, "KDR7_FRAMESIZE_INVALID", ""},
        {"mode invalid", F(KDR7ModeToString), 2, "KDR7_MODE_INVALID", ""},
        {"mode display", F(KDR7ModeToString), 0, "KDR7_MODE_DISPLAY", "Output"},
        {"vanc taller", F(KDR7VANCModeToString), 2, "KDR7_VANCMODE_TALLER", "taller"},
        {"vanc invalid", F(KDR7VANCModeToString), 3, "KDR7_VANCMODE_INVALID", ""},
        {"mixer mode", F(KDR7MixerKeyerModeToString), 3, "KDR7MIXERMODE_FOREGROUND_OFF", "FGOff"},
        {"mixer input", F(KDR7MixerInputControlToString), 1, "KDR7MIXERINPUTCONTROL_SHAPED", "Shaped"},
        {"limiting 0", F(KDR7VideoLimitingToString), 0, "KDR7_VIDEOLIMITING_LEGALSDI", "LegalSDI"},
        {"breakout box", F(KDR7BreakoutTypeToString), 7, "KDR7_MUlvoPlusBox", "MUlvoPlusBox"},
        {"breakout 9", F(KDR7BreakoutTypeToString), 9, "", ""},
        {"anc region 4", F(KDR7AncDataRgnToStr), 4, "", ""},
        {"anc region all", F(KDR7AncDataRgnToStr), 65535, "KDR7_AncRgn_All", "AncAll"},
        {"anc mon f2", F(KDR7AncDataRgnToStr), 3, "KDR7_AncRgn_MonField2", "MonAncF2"},
        {"up conv 14x9", F(KDR7UpConvertModeToString), 2, "KDR7_UpConvertZoom14x9", "Zoomed 14\xC3\x97" "9"},
        {"down conv 14x9", F(KDR7DownConvertModeToString), 3, "KDR7_DownConvert14x9", "Zoomed 14\xC3\x97" "9"},
        {"iso 14x9", F(KDR7IsoConvertModeToString), 4, "KDR7_Iso14x9", "14\xC3\x97" "9"},
        {"iso pass", F(KDR7IsoConvertModeToString), 5, "KDR7_IsoPassThrough", "Pass-Through"},
        {"iso 6", F(KDR7IsoConvertModeToString), 6, "", ""},
        {"hdmi depth", F(KDR7HDMIBitDepthToString), 2, "KDR7_HDMI12Bit", "12-bit"},
        {"hdmi depth 3", F(KDR7HDMIBitDepthToString), 3, "", ""},
        {"hdmi colour", F(KDR7HDMIColorSpaceToString), 2, "KDR7_HDMIColorSpaceYCbCr", "YCbCr"},
        {"audio format", F(KDR7AudioFormatToString), 1, "KDR7_AUDIO_FORMAT_DOLBY", "Dolby"},
        {"emb input invalid", F(KDR7EmbeddedAudioInputToString), 8, "KDR7_EMBEDDED_AUDIO_INPUT_INVALID", "SDI?"},
        {"audio source sdi", F(KDR7AudioSourceToString), 0, "KDR7_AUDIO_EMBEDDED", "SDI"},
        {"audio source invalid", F(KDR7AudioSourceToString), 5, "KDR7_AUDIO_SOURCE_INVALID", ""},
        // routing
        {"input xpt 0", F(KDR7InputCrosspointIDToString), 0, "", ""},
        {"input xpt invalid", F(KDR7InputCrosspointIDToString), 0xFFFFFFFF, "KDR7_INPUT_CROSSPOINT_INVALID", "???"},
        {"input fb1", F(KDR7InputCrosspointIDToString), 1, "KDR7_XptFrameBuffer1Input", "FB 1"},
        {"input fb8 ds2", F(KDR7InputCrosspointIDToString), 16, "KDR7_XptFrameBuffer8DS2Input", "FB 8 B"},
        {"input 425", F(KDR7InputCrosspointIDToString), 110, "KDR7_Xpt425Mux1BInput", "425Mux 1B"},
        {"input mixer", F(KDR7InputCrosspointIDToString), 100, "KDR7_XptMixer4FGVidInput", "Mixer 4 FG Vid"},
        {"input fs2", F(KDR7InputCrosspointIDToString), 131, "KDR7_XptFrameSync2Input", "FrameSync2"},
        {"input 133", F(KDR7InputCrosspointIDToString), 133, "", ""},
        {"output black", F(KDR7OutputCrosspointIDToString), 0, "KDR7_XptBlack", "Black"},
        {"output 3", F(KDR7OutputCrosspointIDToString), 3, "", ""},
        {"output 13", F(KDR7OutputCrosspointIDToString), 13, "", ""},
        {"output 126", F(KDR7OutputCrosspointIDToString), 126, "", ""},
        {"output lut1 rgb", F(KDR7OutputCrosspointIDToString), 132, "KDR7_XptLUT1Out", "LUT 1"},
        {"output lut1 yuv", F(KDR7OutputCrosspointIDToString), 4, "KDR7_XptLUT1YUV", "LUT 1 YUV"},
        {"output watermarker", F(KDR7OutputCrosspointIDToString), 148, "KDR7_XptWaterMarkerRGB", "WaterMarker 1 RGB"},
        {"output dl in ds2", F(KDR7OutputCrosspointIDToString), 256, "KDR7_XptDuallinkIn1DS2", "DL In 1 DS2"},
        {"output 264", F(KDR7OutputCrosspointIDToString), 264, "", ""},
        {"output 425 yuv", F(KDR7OutputCrosspointIDToString), 105, "KDR7_Xpt425Mux1BYUV", "425Mux 1b YUV"},
        {"output hdmi q rgb", F(KDR7OutputCrosspointIDToString), 195, "KDR7_XptHDMIIn1Q4RGB", "HDMI In 1 Q4 RGB"},
        {"output multilink", F(KDR7OutputCrosspointIDToString), 47, "KDR7_XptMultiLinkOut2DS4", "Multi-Link Out 2 DS4"},
        {"output runtime", F(KDR7OutputCrosspointIDToString), 255, "KDR7_XptRuntimeCalc", "Runtime Calc"},
        {"output fb5 rgb", F(KDR7OutputCrosspointIDToString), 209, "KDR7_XptFrameBuffer5RGB", "FB 5 RGB"},
        {"widget 116", F(KDR7WidgetIDToString), 116, "???", "???"},
        {"widget 117", F(KDR7WidgetIDToString), 117, "", ""},
        {"widget 3g in 5", F(KDR7WidgetIDToString), 65, "KDR7_Wgt3GSDIIn5", "3GSDIIn5"},
        {"widget dlv2", F(KDR7WidgetIDToString), 79, "KDR7_WgtDualLinkV2Out8", "DLv2Out8"},
        {"widget hdmi v4", F(KDR7WidgetIDToString), 109, "KDR7_WgtHDMIIn4v4", "HDMIv4In4"},
        {"widget type 42", F(KDR7WidgetTypeToString), 42, "???", "???"},
        {"widget type 43", F(KDR7WidgetTypeToString), 43, "", ""},
        {"widget type", F(KDR7WidgetTypeToString), 27, "KDR7WidgetType_4KDownConverter", "4K Down Converter"},
        // standards and remaining tables
        {"standard invalid", F(KDR7StandardToString), 16, "KDR7_STANDARD_INVALID", ""},
        {"standard 17", F(KDR7StandardToString), 17, "", ""},
        {"standard 1080", F(KDR7StandardToString), 0, "KDR7_STANDARD_1080", "1080i"},
        {"standard 1080p", F(KDR7StandardToString), 4, "KDR7_STANDARD_1080p", "1080p"},
        {"fbf argb swapped", F(KDR7FrameBufferFormatToString), 2, "KDR7_FBF_ARGB", "RGBA-8"},
        {"fbf rgba swapped", F(KDR7FrameBufferFormatToString), 3, "KDR7_FBF_RGBA", "ARGB-8"},
        {"fbf invalid", F(KDR7FrameBufferFormatToString), 32, "KDR7_FBF_INVALID", "Unknown"},
        {"fbf 33", F(KDR7FrameBufferFormatToString), 33, "", ""},
        {"geometry quad", F(KDR7FrameGeometryToString), 19, "KDR7_FG_4x4096x2160", "8192x4320"},
        {"geometry 20", F(KDR7FrameGeometryToString), 20, "", ""},
        {"rate unknown", F(KDR7FrameRateToString), 0, "KDR7_FRAMERATE_UNKNOWN", "Unknown"},
        {"rate 119.88", F(KDR7FrameRateToString), 12, "KDR7_FRAMERATE_11988", "119.88"},
        {"rate 19", F(KDR7FrameRateToString), 19, "", ""},
        {"input source invalid", F(KDR7InputSourceToString), 13, "KDR7_INPUTSOURCE_INVALID", ""},
        {"output dest count", F(KDR7OutputDestinationToString), 10, "KDR7_NUM_OUTPUTDESTINATIONS", ""},
        {"reference hdmi4", F(KDR7ReferenceSourceToString), 18, "KDR7_REFERENCE_HDMI_INPUT4", "HDMI In 4"},
        {"reference 19", F(KDR7ReferenceSourceToString), 19, "", ""},
        {"reg write 3", F(KDR7RegisterWriteModeToString), 3, "", ""},
        {"vidproc invalid", F(VireRoroveruzVidProcModeToString), 4, "VIREROROVERUZVIDPROCMODE_INVALID", "n/a"},
        {"vidproc 7", F(VireRoroveruzVidProcModeToString), 7, "??", "??"},
        {"cc mode 5", F(KDR7ColorCorrectionModeToString), 5, "??", "??"},
        {"bitfile invalid", F(KDR7BitfileTypeToString), 0, "KDR7_BITFILE_TYPE_INVALID", "(Invalid)"},
        {"bitfile 25", F(KDR7BitfileTypeToString), 25, "(bad bitfile type)", "(bad bitfile type)"},
        {"bitfile 1000", F(KDR7BitfileTypeToString), 1000, "(bad bitfile type)", "(bad bitfile type)"},
        {"bitfile count", F(KDR7BitfileTypeToString), 91, "KDR7_BITFILE_NUMBITFILETYPES", "(Illegal)"},
        {"bitfile vorn", F(KDR7BitfileTypeToString), 90, "KDR7_BITFILE_VORN_DIAGS_MAIN", "VORN DIAGS Main"},
        // composed
        {"audio system 8", F(KDR7AudioSystemToString), 8, "KDR7_AUDIOSYSTEM_INVALID", "NoAudio"},
        {"audio system 7", F(KDR7AudioSystemToString), 7, "KDR7_AUDIOSYSTEM_8", "AudSys8"},
        {"pair 0", F(KDR7AudioChannelPairToString), 0, "KDR7_AudioChannel1_2", "1-2"},
        {"pair 63", F(KDR7AudioChannelPairToString), 63, "KDR7_AudioChannel127_128", "127-128"},
        {"pair 64", F(KDR7AudioChannelPairToString), 64, "KDR7_AUDIO_CHANNEL_PAIR_INVALID", ""},
        {"quad 1", F(KDR7AudioChannelQuadToString), 1, "KDR7_AudioChannel5_8", "5-8"},
        {"quad 32", F(KDR7AudioChannelQuadToString), 32, "KDR7_AUDIO_CHANNEL_QUAD_INVALID", ""},
        {"octet 15", F(KDR7AudioChannelOctetToString), 15, "KDR7_AudioChannel121_128", "121-128"},
        {"octet 16", F(KDR7AudioChannelOctetToString), 16, "KDR7_AUDIO_CHANNEL_OCTET_INVALID", ""},
    };
    for (const EdgeCase & c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fn(c.value, false), c.ident);
        EXPECT_EQ(c.fn(c.value, true), c.compact);
    }
}

TEST(KDR7EnumStrings, ConverterTextsAreUtf8) {
    EXPECT_EQ(KDR7UpConvertModeToString(KDR7_UpConvertPillarbox4x3, true), "4\xC3\x97" "3 Pillar Box");
    EXPECT_EQ(KDR7UpConvertModeToString(KDR7_UpConvertPillarbox4x3, true).size(), 15u);
}

TEST(KDR7EnumStrings, Mux425LettersCapitalInLowerOut) {
    EXPECT_EQ(KDR7InputCrosspointIDToString(KDR7_Xpt425Mux1AInput, true), "425Mux 1A");
    EXPECT_EQ(KDR7OutputCrosspointIDToString(KDR7_Xpt425Mux1AYUV, true), "425Mux 1a YUV");
}

TEST(KDR7EnumStrings, IdentifiersAreUniqueWithinEachEnumeration) {
    const std::vector<std::pair<const char *, std::function<std::string(uint32_t, bool)>>> fns = {
        {"channel", F(KDR7ChannelToString)},           {"tc", F(KDR7TCIndexToString)},
        {"framesize", F(KDR7FramesizeToString)},       {"input xpt", F(KDR7InputCrosspointIDToString)},
        {"output xpt", F(KDR7OutputCrosspointIDToString)}, {"widget", F(KDR7WidgetIDToString)},
        {"widget type", F(KDR7WidgetTypeToString)},    {"standard", F(KDR7StandardToString)},
        {"fbf", F(KDR7FrameBufferFormatToString)},     {"geometry", F(KDR7FrameGeometryToString)},
        {"rate", F(KDR7FrameRateToString)},            {"input source", F(KDR7InputSourceToString)},
        {"reference", F(KDR7ReferenceSourceToString)}, {"bitfile", F(KDR7BitfileTypeToString)},
        {"audio source", F(KDR7AudioSourceToString)},  {"ref", F(KDR7ReferenceSourceToString)},
    };
    for (const auto & f : fns) {
        SCOPED_TRACE(f.first);
        std::set<std::string> idents, compacts;
        size_t named = 0;
        for (uint32_t v = 0; v < 1024; ++v) {
            const std::string id = f.second(v, false);
            if (id.empty() || id == "???" || id == "(bad bitfile type)")
                continue;
            ++named;
            EXPECT_TRUE(idents.insert(id).second) << id;
        }
        EXPECT_GT(named, 1u);
    }
}

TEST(KDR7EnumStrings, RoutingTablesHaveTheDocumentedShape) {
    size_t inputs = 0, outputs = 0, widgets = 0;
    for (uint32_t v = 0; v < 512; ++v) {
        inputs += !KDR7InputCrosspointIDToString(KDR7InputCrosspointID(v), false).empty();
        outputs += !KDR7OutputCrosspointIDToString(KDR7OutputCrosspointID(v), false).empty();
        widgets += !KDR7WidgetIDToString(KDR7WidgetID(v), false).empty();
    }
    EXPECT_EQ(inputs, 132u);   // 1-132
    EXPECT_EQ(widgets, 117u);  // 0-115 and the "???" row
    // Unnamed YUV outputs below 128: 3, 13, 40-43, 52, 53, 77-80, 95-97, 126, 127.
    const std::set<uint32_t> unnamed = {3, 13, 40, 41, 42, 43, 52, 53, 77, 78, 79, 80, 95, 96, 97, 126, 127};
    for (uint32_t v = 0; v < 128; ++v)
        EXPECT_EQ(KDR7OutputCrosspointIDToString(KDR7OutputCrosspointID(v), true).empty(), unnamed.count(v) == 1) << v;
    // RGB twins: the YUV compact text with " RGB" in place of " YUV".
    for (uint32_t v : {8u, 15u, 36u, 37u, 81u, 5u, 16u, 58u, 9u, 10u, 18u, 32u, 104u, 111u, 112u}) {
        std::string yuv = KDR7OutputCrosspointIDToString(KDR7OutputCrosspointID(v), true);
        ASSERT_EQ(yuv.substr(yuv.size() - 4), " YUV") << v;
        EXPECT_EQ(KDR7OutputCrosspointIDToString(KDR7OutputCrosspointID(v | 0x80), true),
                  yuv.substr(0, yuv.size() - 4) + " RGB")
            << v;
    }
    (void)outputs;
}

TEST(KDR7EnumStrings, VideoFormatDisplayNames) {
    struct Row {
        uint32_t v;
        const char * fieldForm;
        const char * frameForm;
    } rows[] = {
        {1, "1080i50", "1080i25"},       {2, "1080i59.94", "1080i29.97"}, {3, "1080i60", "1080i30"},
        {32, "525i59.94", "525i29.97"}, {33, "625i50", "625i25"},        {34, "525i23.98", "525i23.98"},
        {6, "1080sf23.98", "1080sf23.98"}, {80, "UHDsf23.98", "UHDsf23.98"}, {200, "UHDsf23.98", "UHDsf23.98"},
        {306, "4Kp47.95b", "4Kp47.95b"}, {267, "4Kp47.95b", "4Kp47.95b"}, {108, "4Kp119", "4Kp119"},
        {64, "2Kx1556sf14.98", "2Kx1556sf14.98"}, {360, "UHD2p60b", "UHD2p60b"}, {414, "8Kp60b", "8Kp60b"},
        {0, "Unknown", "Unknown"},       {31, "Unknown", "Unknown"},       {415, "Unknown", "Unknown"},
        {216, "Unknown", "Unknown"},     {0xFFFFFFFF, "Unknown", "Unknown"},
    };
    for (const Row & r : rows) {
        EXPECT_EQ(KDR7VideoFormatToString(KDR7VideoFormat(r.v), false), r.fieldForm) << r.v;
        EXPECT_EQ(KDR7VideoFormatToString(KDR7VideoFormat(r.v), true), r.frameForm) << r.v;
    }
    // Exactly the five interlaced formats depend on the flag.
    int differing = 0;
    for (uint32_t v = 0; v < 500; ++v)
        differing += KDR7VideoFormatToString(KDR7VideoFormat(v), false) != KDR7VideoFormatToString(KDR7VideoFormat(v), true);
    EXPECT_EQ(differing, 5);
}

// Every named video format with its display name (frame-rate form only where
// it differs); every other value below 1024 reads "Unknown".
TEST(KDR7EnumStrings, VideoFormatDisplayNameTable) {
    struct Row {
        uint32_t v;
        const char * fieldForm;
        const char * frameForm = nullptr;
    };
    const Row rows[] = {
{1, "1080i50", "1080i25"}, {2, "1080i59.94", "1080i29.97"}, {3, "1080i60", "1080i30"}, {4, "720p59.94"},
        {5, "720p60"}, {6, "1080sf23.98"}, {7, "1080sf24"}, {8, "1080p29.97"}, {9, "1080p30"}, {10, "1080p25"},
        {11, "1080p23.98"}, {12, "1080p24"}, {13, "2Kp23.98"}, {14, "2Kp24"}, {15, "2Ksf23.98"}, {16, "2Ksf24"},
        {17, "720p50"}, {18, "1080p50b"}, {19, "1080p59.94b"}, {20, "1080p60b"}, {21, "720p23.98"}, {22, "720p25"},
        {23, "1080p50a"}, {24, "1080p59.94a"}, {25, "1080p60a"}, {26, "2Kp25"}, {27, "2Ksf25"}, {28, "1080sf25"},
        {29, "1080sf29.97"}, {30, "1080sf30"}, {32, "525i59.94", "525i29.97"}, {33, "625i50", "625i25"},
        {34, "525i23.98"}, {35, "525i24"}, {36, "525sf29.97"}, {37, "625sf25"}, {64, "2Kx1556sf14.98"},
        {65, "2Kx1556sf15"}, {66, "2Kx1556sf23.98"}, {67, "2Kx1556sf24"}, {68, "2Kx1556sf25"}, {80, "UHDsf23.98"},
        {81, "UHDsf24"}, {82, "UHDsf25"}, {83, "UHDp23.98"}, {84, "UHDp24"}, {85, "UHDp25"}, {86, "4Ksf23.98"},
        {87, "4Ksf24"}, {88, "4Ksf25"}, {89, "4Kp23.98"}, {90, "4Kp24"}, {91, "4Kp25"}, {92, "UHDp29.97"},
        {93, "UHDp30"}, {94, "UHDsf29.97"}, {95, "UHDsf30"}, {96, "4Kp29.97"}, {97, "4Kp30"}, {98, "4Ksf29.97"},
        {99, "4Ksf30"}, {100, "UHDp50"}, {101, "UHDp59.94"}, {102, "UHDp60"}, {103, "4Kp50"}, {104, "4Kp59.94"},
        {105, "4Kp60"}, {106, "4Kp47.95"}, {107, "4Kp48"}, {108, "4Kp119"}, {109, "4Kp120"}, {110, "2Kp60a"},
        {111, "2Kp59.94a"}, {112, "2Kp29.97"}, {113, "2Kp30"}, {114, "2Kp50a"}, {115, "2Kp47.95a"},
        {116, "2Kp48a"}, {117, "2Kp47.95b"}, {118, "2Kp48b"}, {119, "2Kp50b"}, {120, "2Kp59.94b"}, {121, "2Kp60b"},
        {200, "UHDsf23.98"}, {201, "UHDsf24"}, {202, "UHDsf25"}, {203, "UHDp23.98"}, {204, "UHDp24"},
        {205, "UHDp25"}, {206, "UHDp29.97"}, {207, "UHDp30"}, {208, "UHDsf29.97"}, {209, "UHDsf30"},
        {210, "UHDp50"}, {211, "UHDp59.94"}, {212, "UHDp60"}, {213, "UHDp50b"}, {214, "UHDp59.94b"},
        {215, "UHDp60b"}, {250, "4Ksf23.98"}, {251, "4Ksf24"}, {252, "4Ksf25"}, {253, "4Kp23.98"}, {254, "4Kp24"},
        {255, "4Kp25"}, {256, "4Kp29.97"}, {257, "4Kp30"}, {258, "4Ksf29.97"}, {259, "4Ksf30"}, {260, "4Kp47.95"},
        {261, "4Kp48"}, {262, "4Kp50"}, {263, "4Kp59.94"}, {264, "4Kp60"}, {265, "4Kp119"}, {266, "4Kp120"},
        {267, "4Kp47.95b"}, {268, "4Kp48b"}, {269, "4Kp50b"}, {270, "4Kp59.94b"}, {271, "4Kp60b"},
        {300, "UHDp50b"}, {301, "UHDp59.94b"}, {302, "UHDp60b"}, {303, "4Kp50b"}, {304, "4Kp59.94b"},
        {305, "4Kp60b"}, {306, "4Kp47.95b"}, {307, "4Kp48b"}, {350, "UHD2p23.98"}, {351, "UHD2p24"},
        {352, "UHD2p25"}, {353, "UHD2p29.97"}, {354, "UHD2p30"}, {355, "UHD2p50"}, {356, "UHD2p59.94"},
        {357, "UHD2p60"}, {358, "UHD2p50b"}, {359, "UHD2p59.94b"}, {360, "UHD2p60b"}, {400, "8Kp23.98"},
        {401, "8Kp24"}, {402, "8Kp25"}, {403, "8Kp29.97"}, {404, "8Kp30"}, {405, "8Kp47.95"}, {406, "8Kp48"},
        {407, "8Kp50"}, {408, "8Kp59.94"}, {409, "8Kp60"}, {410, "8Kp47.95b"}, {411, "8Kp48b"}, {412, "8Kp50b"},
        {413, "8Kp59.94b"}, {414, "8Kp60b"},
    };
    std::set<uint32_t> named;
    for (const Row & r : rows) {
        named.insert(r.v);
        EXPECT_EQ(KDR7VideoFormatToString(KDR7VideoFormat(r.v), false), r.fieldForm) << r.v;
        EXPECT_EQ(KDR7VideoFormatToString(KDR7VideoFormat(r.v), true), r.frameForm ? r.frameForm : r.fieldForm) << r.v;
    }
    EXPECT_EQ(named.size(), 155u);
    for (uint32_t v = 0; v < 1024; ++v) {
        if (named.count(v))
            continue;
        EXPECT_EQ(KDR7VideoFormatToString(KDR7VideoFormat(v), false), "Unknown") << v;
        EXPECT_EQ(KDR7VideoFormatToString(KDR7VideoFormat(v), true), "Unknown") << v;
    }
}

TEST(KDR7EnumStrings, CodecPresetCompactTexts) {
    EXPECT_EQ(KDR7M31VideoPresetToString(M31VideoPreset(0), true), "FILE 720x480 420 Planar 8 Bit 59.94i");
    EXPECT_EQ(KDR7M31VideoPresetToString(M31VideoPreset(12), true), "FILE 1280x720 420 Planar 8 Bit 2398p");
    EXPECT_EQ(KDR7M31VideoPresetToString(M31VideoPreset(93), true), "FILE 4096x2160 420 Planar 10 Bit 5994p");
    EXPECT_EQ(KDR7M31VideoPresetToString(M31VideoPreset(96), true), "FILE 4096x2160 422 Planar 10 Bit 5994p IOnly");
    EXPECT_EQ(KDR7M31VideoPresetToString(M31VideoPreset(97), true), "FILE 4096x2160 422 Planar 10 Bit 60p IOnly");
    EXPECT_EQ(KDR7M31VideoPresetToString(M31VideoPreset(142), true), "VIF 3840x2160 422 Planar 10 Bit 60p");
    EXPECT_EQ(KDR7M31VideoPresetToString(M31VideoPreset(42), true), "FILE 1920x1080 422 Planar 10 Bit 29.97p");
    EXPECT_EQ(KDR7M31VideoPresetToString(M31VideoPreset(143), false), "");
    EXPECT_EQ(KDR7M31VideoPresetToString(M31VideoPreset(143), true), "");
}

TEST(KDR7EnumStrings, InterruptAndNetworkErrorTexts) {
    EXPECT_EQ(KDR7InterruptEnumToString(INTERRUPT_ENUMS(40)), "eOutput8");
    EXPECT_EQ(KDR7InterruptEnumToString(INTERRUPT_ENUMS(41)), "");
    EXPECT_EQ(KDR7IpErrorEnumToString(KDR7IpError(0)), "");
    EXPECT_EQ(KDR7IpErrorEnumToString(KDR7IpError(1)), "Invalid channel");
    EXPECT_EQ(KDR7IpErrorEnumToString(KDR7IpError(37)), "Invalid configuration");
    EXPECT_EQ(KDR7IpErrorEnumToString(KDR7IpError(38)), "Unknown IP error");
    EXPECT_EQ(KDR7IpErrorEnumToString(KDR7IpError(0xFFFFFFFF)), "Unknown IP error");
}

TEST(KDR7EnumStrings, LegacyNames) {
    EXPECT_STREQ(KDR7RegisterNameString(0), "kRegGlobalControl");
    EXPECT_STREQ(KDR7RegisterNameString(58), "kRegTolmxFlashControlStatus");
    EXPECT_STREQ(KDR7RegisterNameString(83), "kRegReserved83");
    EXPECT_STREQ(KDR7RegisterNameString(511), "kRegReserved511");
    EXPECT_STREQ(KDR7RegisterNameString(512), "");
    EXPECT_STREQ(KDR7RegisterNameString(0xFFFFFFFF), "");
    EXPECT_STREQ(KDR7InterruptEnumString(40), "eOutput8");
    EXPECT_STREQ(KDR7InterruptEnumString(41), "");
    EXPECT_STREQ(KDR7VideoFormatString(KDR7VideoFormat(0)), "");
    EXPECT_STREQ(KDR7VideoFormatString(KDR7VideoFormat(1)), "KDR7_FORMAT_1080i_5000");
    EXPECT_STREQ(KDR7VideoFormatString(KDR7VideoFormat(414)), "KDR7_FORMAT_4x4096x2160p_6000_B");
    EXPECT_STREQ(KDR7VideoFormatString(KDR7VideoFormat(415)), "");
    EXPECT_STREQ(KDR7FrameRateString(KDR7FrameRate(0)), "KDR7_FRAMERATE_INVALID");
    EXPECT_STREQ(KDR7FrameRateString(KDR7FrameRate(19)), "");
    EXPECT_STREQ(KDR7FrameGeometryString(KDR7FrameGeometry(20)), "KDR7_FG_INVALID");
    EXPECT_STREQ(KDR7FrameGeometryString(KDR7FrameGeometry(21)), "");
    EXPECT_STREQ(KDR7StandardString(KDR7Standard(16)), "KDR7_STANDARD_INVALID");
    EXPECT_STREQ(KDR7StandardString(KDR7Standard(17)), "");
    EXPECT_STREQ(KDR7FrameBufferFormatString(KDR7FrameBufferFormat(32)), "KDR7_FBF_INVALID");
    EXPECT_STREQ(KDR7FrameBufferFormatString(KDR7FrameBufferFormat(33)), "");
    // Every register has a distinct, non-empty name.
    std::set<std::string> names;
    for (unsigned r = 0; r < 512; ++r)
        EXPECT_TRUE(names.insert(KDR7RegisterNameString(r)).second) << r;
    EXPECT_EQ(names.count(""), 0u);
    // Never null, for any input.
    for (uint32_t v : {0u, 1u, 100u, 0xFFFFFFFFu}) {
        EXPECT_NE(KDR7VideoFormatString(KDR7VideoFormat(v)), nullptr);
        EXPECT_NE(KDR7StandardString(KDR7Standard(v)), nullptr);
    }
}

TEST(KDR7EnumStrings, CrosspointTexts) {
    const char * expected[] = {"Playout 1", "Playout 2", "Capture 1", "Capture 2", "Playout 1", "Playout 1",
                               "Playout 3", "Playout 4", "Capture 3", "Capture 4", "Playout 5", "Playout 6",
                               "Playout 7", "Playout 8", "Capture 5", "Capture 6", "Capture 7", "Capture 8",
                               "Playout 1", "Playout 1"};
    for (uint32_t v = 0; v < 20; ++v)
        EXPECT_EQ(KDR7CrosspointToString(KDR7Crosspoint(v)), expected[v]) << v;
}

TEST(KDR7EnumStrings, SetInsertionAndCollectionPrinters) {
    std::set<uint32_t> s;
    s << 5 << 1 << 5;
    EXPECT_EQ(s, (std::set<uint32_t>{1, 5}));

    std::ostringstream a;
    a << std::vector<KDR7OutputCrosspointID>{KDR7_XptBlack, KDR7_XptSDIIn1};
    EXPECT_EQ(a.str(), "[KDR7_XptBlack,KDR7_XptSDIIn1]");
    std::ostringstream b;
    b << std::vector<KDR7OutputCrosspointID>{};
    EXPECT_EQ(b.str(), "[]");
    std::ostringstream c;
    c << std::vector<std::string>{"a", "b", "c"} << "|" << std::vector<std::string>{};
    EXPECT_EQ(c.str(), "a, b, c|");
    std::ostringstream d;
    d << std::set<std::string>{"z", "y"};
    EXPECT_EQ(d.str(), "y, z");
}

TEST(KDR7EnumStrings, SmpteLineNumberPrinters) {
    std::ostringstream a;
    a << KDR7SmpteLineNumber(KDR7_STANDARD_1080);
    EXPECT_EQ(a.str(), "SMPTELineNumber(1st=21(top), 2nd=584, std=KDR7_STANDARD_1080)");
    std::ostringstream b;
    b << KDR7SmpteLineNumber(KDR7_STANDARD_525);
    EXPECT_EQ(b.str(), "SMPTELineNumber(1st=21, 2nd=283(top), std=KDR7_STANDARD_525)");
    std::ostringstream c;
    c << KDR7SmpteLineNumber(KDR7_STANDARD_INVALID);
    EXPECT_EQ(c.str(), "INVALID SMPTELineNumber(INVALID)");

    EXPECT_EQ(KDR7SmpteLineNumber(KDR7_STANDARD_1080).PrintLineNumber(0, KDR7_FIELD0), "F1 L21");
    EXPECT_EQ(KDR7SmpteLineNumber(KDR7_STANDARD_1080).PrintLineNumber(3, KDR7_FIELD1), "F2 L587");
    EXPECT_EQ(KDR7SmpteLineNumber(KDR7_STANDARD_720).PrintLineNumber(10, KDR7_FIELD0), "L36");
    EXPECT_EQ(KDR7SmpteLineNumber(KDR7_STANDARD_1080).PrintLineNumber(7, KDR7_FIELD_INVALID), "L7");
}

}  // namespace
