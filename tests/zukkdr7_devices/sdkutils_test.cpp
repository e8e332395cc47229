// SDK version, serial numbers, percent encoding, frame ranges, HDR metadata,
// geometry/standard/VANC utilities, list texts and payload-identifier labels.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kdr7formatdescriptor.h"
#include "kdr7publicinterface.h"
#include "kdr7sdkutils.h"
#include "kdr7vpidtables.h"
#include "kdr7messages.h"

TEST(SDKVersion, ComponentsAndText) {
    EXPECT_EQ(KDR7GetSDKVersionComponent(0), 17);
    EXPECT_EQ(KDR7GetSDKVersionComponent(1), 0);
    EXPECT_EQ(KDR7GetSDKVersionComponent(3), 0);
    EXPECT_EQ(KDR7GetSDKVersionComponent(4), 0);
    EXPECT_EQ(KDR7GetSDKVersionComponent(-1), 0);
    EXPECT_EQ(KDR7GetVersionString(false), "17.0.0 d0");
    EXPECT_EQ(KDR7GetVersionString(true), "17.0.0 d0 built on 2023-07-20T21:01:47Z");
}

TEST(SerialNumbers, PackAndUnpack) {
    uint64_t v = 99;
    ASSERT_TRUE(StringToSerialNum64("X12345678", v));
    EXPECT_EQ(SerialNum64ToString(v), "12345678");
    EXPECT_EQ(v & 0xFF, uint64_t('1'));
    EXPECT_FALSE(StringToSerialNum64("1234567", v));
    EXPECT_EQ(v, 0u);
    EXPECT_FALSE(StringToSerialNum64("ABCD_123", v));
    EXPECT_EQ(v, 0u);
    EXPECT_FALSE(StringToSerialNum64("1234567890", v));
    ASSERT_TRUE(StringToSerialNum64("AB-C 12 ", v));

    uint64_t seven = 0;
    const std::string text = "AB-C 12";
    for (size_t i = 0; i < text.size(); ++i) seven |= uint64_t(uint8_t(text[i])) << (8 * i);
    EXPECT_EQ(SerialNum64ToString(seven), "AB-C 12");
    EXPECT_EQ(SerialNum64ToString(0x0141), "");   // second byte is no serial character
    EXPECT_EQ(SerialNum64ToString(0x4100), "");   // lowest byte zero
    EXPECT_EQ(SerialNum64ToString(0), "");
}

TEST(PercentCoding, RoundTripAndQuirks) {
    const std::string plain = "a b/\xC3\xBC";
    EXPECT_EQ(PercentEncode(plain), "a%20b%2F%C3%BC");
    EXPECT_EQ(PercentDecode("a%20b%2F%C3%BC"), plain);
    EXPECT_EQ(PercentDecode("a+b"), "ab");
    EXPECT_EQ(PercentDecode("%4G"), "\x40");
    EXPECT_EQ(PercentDecode("%4a%4A"), "JJ");
    EXPECT_EQ(PercentDecode("ab%4"), "ab");  // escape cut short
    EXPECT_EQ(PercentDecode("%"), "");
    EXPECT_EQ(PercentEncode("-._~Az09"), "-._~Az09");
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    EXPECT_EQ(PercentDecode(PercentEncode(all)), all);
}

TEST(FrameRange, Parsing) {
    struct Case {
        const char* text;
        const char* error;
        bool countOnly;
        uint16_t count, first, last;
    };
    const Case cases[] = {
        {"5", "", true, 5, 0, 0},
        {" 4 ", "", true, 4, 0, 0},
        {"10@3", "", false, 10, 3, 12},
        {"3-12", "", false, 10, 3, 12},
        {"7-7", "", false, 1, 7, 7},
        {"", "Frame count/range not specified", true, 0, 0, 0},
        {"3-2", "First frame past last frame", false, 0, 3, 2},
        {"1-2-3", "More than 2 frame count/range values parsed", true, 0, 0, 0},
        {"1@2-3", "'@' and '-' cannot both be specified", true, 0, 0, 0},
        {"10@", "Expected exactly 2 frame count/range values", true, 0, 0, 0},
        {"@3", "Expected unsigned decimal integer value", true, 0, 0, 0},
        {"4x", "Non-digit character encountered in '4x'", true, 0, 0, 0},
        {"0", "First frame past last frame", true, 0, 0, 0},
        {"0@0", "First frame past last frame", true, 0, 0, 0},
        {"0@5", "First frame past last frame", true, 0, 0, 0},
        {"10@65530", "First frame past last frame", false, 0, 65530, 3},
        {"70000", "Frame value above 65535 in '70000'", true, 0, 0, 0},
        // Every part is checked for digits before any is read as a number.
        {"70000x", "Non-digit character encountered in '70000x'", true, 0, 0, 0},
        {"70000@3x", "Non-digit character encountered in '3x'", true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        KDR7ACFrameRange r(99);
        EXPECT_EQ(r.setFromString(c.text), c.error) << c.text;
        EXPECT_EQ(r.isCountOnly(), c.countOnly) << c.text;
        if (c.countOnly) {
            EXPECT_EQ(r.count(), c.count) << c.text;
        } else {
            EXPECT_EQ(r.firstFrame(), c.first) << c.text;
            EXPECT_EQ(r.lastFrame(), c.last) << c.text;
        }
        EXPECT_EQ(r.valid(), std::string(c.error).empty()) << c.text;
    }
}

TEST(FrameRange, TextForms) {
    EXPECT_EQ(KDR7ACFrameRange(5).toString(true), "5");
    EXPECT_EQ(KDR7ACFrameRange(5).toString(false), "5 frames (auto-allocated)");
    EXPECT_EQ(KDR7ACFrameRange(0).toString(true), "");
    EXPECT_EQ(KDR7ACFrameRange(0).toString(false), "<invalid>");
    EXPECT_EQ(KDR7ACFrameRange(7, 13).toString(true), "7-13");
    EXPECT_EQ(KDR7ACFrameRange(7, 13).toString(false), "Frames 7-13 (7@7)");
    EXPECT_EQ(KDR7ACFrameRange(8, 7).toString(true), "");
    EXPECT_EQ(KDR7ACFrameRange(8, 7).toString(false), "<invalid>");
    // The compact text parses back to the same range.
    KDR7ACFrameRange back;
    ASSERT_EQ(back.setFromString(KDR7ACFrameRange(100, 219).toString(true)), "");
    EXPECT_EQ(back.count(), 120);
}

TEST(HDRMetadata, Conversions) {
    HDRFloatValues f;
    f.whitePointX = 0.3127f;
    f.whitePointY = 0.3290f;
    f.redPrimaryX = 0.708f;
    f.maxMasteringLuminance = 1000;
    f.minMasteringLuminance = 0.005f;
    f.maxContentLightLevel = 800;
    f.electroOpticalTransferFunction = 2;
    HDRRegValues r;
    ASSERT_TRUE(convertHDRFloatToRegisterValues(f, r));
    EXPECT_EQ(r.whitePointX, 15635);
    EXPECT_EQ(r.whitePointY, 16450);
    EXPECT_EQ(r.redPrimaryX, 35400);
    EXPECT_EQ(r.minMasteringLuminance, 50);
    EXPECT_EQ(r.maxMasteringLuminance, 1000);
    EXPECT_EQ(r.maxContentLightLevel, 800);
    EXPECT_EQ(r.electroOpticalTransferFunction, 2);

    HDRRegValues untouched;
    untouched.whitePointX = 1234;
    HDRFloatValues bad = f;
    bad.redPrimaryX = 1.5f;
    EXPECT_FALSE(convertHDRFloatToRegisterValues(bad, untouched));
    bad = f;
    bad.minMasteringLuminance = 6.6f;
    EXPECT_FALSE(convertHDRFloatToRegisterValues(bad, untouched));
    EXPECT_EQ(untouched.whitePointX, 1234);

    HDRFloatValues back;
    ASSERT_TRUE(convertHDRRegisterToFloatValues(r, back));
    EXPECT_NEAR(back.whitePointX, 0.3127f, 0.00002f);
    EXPECT_NEAR(back.minMasteringLuminance, 0.005f, 0.0001f);
    HDRRegValues tooBig = r;
    tooBig.bluePrimaryY = 50001;
    back.whitePointX = -1;
    EXPECT_FALSE(convertHDRRegisterToFloatValues(tooBig, back));
    EXPECT_EQ(back.whitePointX, -1);

    HDRRegValues bt2020, p3;
    setHDRDefaultsForBT2020(bt2020);
    setHDRDefaultsForDCIP3(p3);
    EXPECT_EQ(bt2020.greenPrimaryY, 39850);
    EXPECT_EQ(bt2020.maxMasteringLuminance, 10000);
    EXPECT_EQ(p3.redPrimaryX, 34000);
    EXPECT_EQ(p3.maxMasteringLuminance, 744);
    EXPECT_EQ(p3.minMasteringLuminance, 50);
    EXPECT_EQ(p3.electroOpticalTransferFunction, 2);
}

TEST(RegisterDumps, SetsAndChanges) {
    const std::vector<KDR7RegInfo> a = {KDR7RegInfo(1, 10), KDR7RegInfo(2, 20), KDR7RegInfo(3, 30)};
    EXPECT_EQ(ToRegNumSet(a), (std::set<uint32_t>{1, 2, 3}));
    const auto recs = FromRegNumSet({5, 2});
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0], KDR7RegInfo(2, 0, 0xFFFFFFFF, 0));
    std::set<uint32_t> gone, kept, added;
    EXPECT_TRUE(GetRegNumChanges({1, 2, 3}, {2, 3, 4}, gone, kept, added));
    EXPECT_EQ(gone, (std::set<uint32_t>{1}));
    EXPECT_EQ(kept, (std::set<uint32_t>{2, 3}));
    EXPECT_EQ(added, (std::set<uint32_t>{4}));

    std::set<uint32_t> changed;
    EXPECT_FALSE(GetChangedRegisters({}, {}, changed));
    EXPECT_FALSE(GetChangedRegisters(a, a, changed));
    std::vector<KDR7RegInfo> b = a;
    b[1].registerValue = 21;
    EXPECT_TRUE(GetChangedRegisters(a, b, changed));
    EXPECT_EQ(changed, (std::set<uint32_t>{2}));
    // Same length, other order.
    const std::vector<KDR7RegInfo> c = {KDR7RegInfo(3, 31), KDR7RegInfo(2, 20), KDR7RegInfo(1, 10)};
    EXPECT_TRUE(GetChangedRegisters(a, c, changed));
    EXPECT_EQ(changed, (std::set<uint32_t>{3}));
    // Other length: only registers present in both count.
    const std::vector<KDR7RegInfo> d = {KDR7RegInfo(2, 22), KDR7RegInfo(9, 1)};
    EXPECT_TRUE(GetChangedRegisters(a, d, changed));
    EXPECT_EQ(changed, (std::set<uint32_t>{2}));
}

// ---------------------------------------------------------------------------
// Frame geometry, standard and VANC
// ---------------------------------------------------------------------------

TEST(GeometryUtils, StandardsAndGeometries) {
    EXPECT_EQ(GetStandardFromGeometry(KDR7_FG_1920x1114, false), KDR7_STANDARD_1080);
    EXPECT_EQ(GetStandardFromGeometry(KDR7_FG_1920x1114, true), KDR7_STANDARD_1080p);
    EXPECT_EQ(GetStandardFromGeometry(KDR7_FG_2048x1112, false), KDR7_STANDARD_2Kx1080i);
    EXPECT_EQ(GetStandardFromGeometry(KDR7_FG_4x2048x1080, false), KDR7_STANDARD_4096i);
    EXPECT_EQ(GetStandardFromGeometry(KDR7_FG_720x612, true), KDR7_STANDARD_625);
    EXPECT_EQ(GetStandardFromGeometry(KDR7_FG_INVALID, true), KDR7_STANDARD_INVALID);
    // Every geometry's standard leads back to its VANC-off form.
    for (unsigned g = 0; g < 20; ++g) {
        const KDR7FrameGeometry geometry = KDR7FrameGeometry(g);
        for (bool progressive : {false, true})
            EXPECT_EQ(GetGeometryFromStandard(GetStandardFromGeometry(geometry, progressive)),
                      GetNormalizedFrameGeometry(geometry))
                << g;
    }
    EXPECT_EQ(GetGeometryFromStandard(KDR7_STANDARD_3840HFR), KDR7_FG_4x1920x1080);
    EXPECT_EQ(GetGeometryFromStandard(KDR7_STANDARD_INVALID), KDR7_FG_INVALID);
    EXPECT_EQ(GetKDR7StandardFromScanGeometry(1, true), KDR7_STANDARD_525);
    EXPECT_EQ(GetKDR7StandardFromScanGeometry(8, false), KDR7_STANDARD_1080);
    EXPECT_EQ(GetKDR7StandardFromScanGeometry(4, true), KDR7_STANDARD_1080p);
    EXPECT_EQ(GetKDR7StandardFromScanGeometry(9, false), KDR7_STANDARD_2K);
    for (uint8_t code : {0, 5, 6, 7, 10, 255}) EXPECT_EQ(GetKDR7StandardFromScanGeometry(code, true), KDR7_STANDARD_INVALID);
}

TEST(GeometryUtils, VANCFamilies) {
    EXPECT_EQ(GetVANCFrameGeometry(KDR7_FG_1280x720, KDR7_VANCMODE_TALLER), KDR7_FG_1280x740);
    EXPECT_EQ(GetVANCFrameGeometry(KDR7_FG_2048x1588, KDR7_VANCMODE_OFF), KDR7_FG_2048x1556);
    EXPECT_EQ(GetVANCFrameGeometry(KDR7_FG_720x508, KDR7_VANCMODE_TALLER), KDR7_FG_720x514);
    EXPECT_EQ(GetVANCFrameGeometry(KDR7_FG_4x1920x1080, KDR7_VANCMODE_TALL), KDR7_FG_4x1920x1080);
    EXPECT_EQ(GetVANCFrameGeometry(KDR7_FG_1920x1080, KDR7_VANCMODE_INVALID), KDR7_FG_INVALID);
    EXPECT_EQ(GetVANCFrameGeometry(KDR7_FG_INVALID, KDR7_VANCMODE_OFF), KDR7_FG_INVALID);
    EXPECT_EQ(GetVANCModeForGeometry(KDR7_FG_1280x740), KDR7_VANCMODE_TALL);
    EXPECT_EQ(GetVANCModeForGeometry(KDR7_FG_2048x1114), KDR7_VANCMODE_TALLER);
    EXPECT_EQ(GetVANCModeForGeometry(KDR7_FG_4x4096x2160), KDR7_VANCMODE_OFF);
    EXPECT_EQ(GetVANCModeForGeometry(KDR7_FG_INVALID), KDR7_VANCMODE_INVALID);
    EXPECT_TRUE(HasVANCGeometries(KDR7_FG_720x612));
    EXPECT_FALSE(HasVANCGeometries(KDR7_FG_4x1920x1080));
    EXPECT_TRUE(GetRelatedGeometries(KDR7_FG_INVALID).empty());
    EXPECT_EQ(GetRelatedGeometries(KDR7_FG_2048x1114),
              (std::set<KDR7FrameGeometry>{KDR7_FG_2048x1114, KDR7_FG_2048x1080, KDR7_FG_2048x1112}));
    EXPECT_EQ(GetRelatedGeometries(KDR7_FG_1280x740), (std::set<KDR7FrameGeometry>{KDR7_FG_1280x720, KDR7_FG_1280x740}));
    EXPECT_EQ(GetRelatedGeometries(KDR7_FG_4x3840x2160), (std::set<KDR7FrameGeometry>{KDR7_FG_4x3840x2160}));
    // Every geometry sits in its own family, and the family's VANC forms stay inside it.
    for (unsigned g = 0; g < 20; ++g) {
        const auto family = GetRelatedGeometries(KDR7FrameGeometry(g));
        EXPECT_EQ(family.count(KDR7FrameGeometry(g)), 1u);
        for (unsigned v = 0; v < 3; ++v)
            EXPECT_EQ(family.count(GetVANCFrameGeometry(KDR7FrameGeometry(g), KDR7VANCMode(v))), 1u) << g << "/" << v;
    }
}

TEST(GeometryUtils, QuadAndQuarter) {
    for (unsigned g = 0; g <= 20; ++g) {
        const KDR7FrameGeometry geometry = KDR7FrameGeometry(g);
        const KDR7FrameGeometry quad = Get4xSizedGeometry(geometry);
        if (quad != geometry) {
            EXPECT_EQ(GetQuarterSizedGeometry(quad), geometry) << g;
        }
    }
    EXPECT_EQ(Get4xSizedGeometry(KDR7_FG_4x2048x1080), KDR7_FG_4x4096x2160);
    EXPECT_EQ(Get4xSizedStandard(KDR7_STANDARD_1080, true), KDR7_STANDARD_4096i);
    EXPECT_EQ(Get4xSizedStandard(KDR7_STANDARD_1080, false), KDR7_STANDARD_3840i);
    EXPECT_EQ(Get4xSizedStandard(KDR7_STANDARD_3840HFR), KDR7_STANDARD_7680);
    EXPECT_EQ(Get4xSizedStandard(KDR7_STANDARD_525), KDR7_STANDARD_525);
    EXPECT_EQ(GetQuarterSizedStandard(KDR7_STANDARD_4096HFR), KDR7_STANDARD_2Kx1080p);
    EXPECT_EQ(GetQuarterSizedStandard(KDR7_STANDARD_4096i), KDR7_STANDARD_2Kx1080i);
    EXPECT_EQ(GetQuarterSizedStandard(KDR7_STANDARD_8192), KDR7_STANDARD_4096x2160p);
}

TEST(GeometryUtils, SizesThroughTheDescriptor) {
    const struct {
        KDR7FrameGeometry g;
        uint32_t w, h;
    } dims[] = {{KDR7_FG_1920x1080, 1920, 1080}, {KDR7_FG_1280x720, 1280, 720},   {KDR7_FG_720x486, 720, 486},
                {KDR7_FG_720x576, 720, 576},     {KDR7_FG_1920x1114, 1920, 1114}, {KDR7_FG_2048x1114, 2048, 1114},
                {KDR7_FG_720x508, 720, 508},     {KDR7_FG_720x598, 720, 598},     {KDR7_FG_1920x1112, 1920, 1112},
                {KDR7_FG_1280x740, 1280, 740},   {KDR7_FG_2048x1080, 2048, 1080}, {KDR7_FG_2048x1556, 2048, 1556},
                {KDR7_FG_2048x1588, 2048, 1588}, {KDR7_FG_2048x1112, 2048, 1112}, {KDR7_FG_720x514, 720, 514},
                {KDR7_FG_720x612, 720, 612},     {KDR7_FG_4x1920x1080, 3840, 2160},
                {KDR7_FG_4x2048x1080, 4096, 2160}, {KDR7_FG_4x3840x2160, 7680, 4320},
                {KDR7_FG_4x4096x2160, 8192, 4320}};
    for (const auto& d : dims) {
        EXPECT_EQ(GetKDR7FrameGeometryWidth(d.g), d.w) << d.g;
        EXPECT_EQ(GetKDR7FrameGeometryHeight(d.g), d.h) << d.g;
        EXPECT_EQ(GetGeometryFromFrameDimensions(KDR7FrameDimensions(d.w, d.h)), d.g);
    }
    EXPECT_EQ(GetKDR7FrameGeometryWidth(KDR7_FG_INVALID), 0u);
    EXPECT_EQ(GetKDR7FrameGeometryHeight(KDR7_FG_INVALID), 0u);
    EXPECT_EQ(GetGeometryFromFrameDimensions(KDR7FrameDimensions(1, 1)), KDR7_FG_INVALID);

    EXPECT_EQ(GetDisplayWidth(KDR7_FORMAT_1080i_5000), 1920u);
    EXPECT_EQ(GetDisplayHeight(KDR7_FORMAT_525_5994), 486u);
    EXPECT_EQ(GetDisplayWidth(KDR7_FORMAT_UNKNOWN), 0u);
    EXPECT_EQ(GetVideoActiveSize(KDR7_FORMAT_1080i_5000, KDR7_FBF_10BIT_YCBCR), 5529600u);
    EXPECT_EQ(GetVideoWriteSize(KDR7_FORMAT_1080i_5000, KDR7_FBF_10BIT_YCBCR), 5529600u);
    EXPECT_EQ(GetVideoActiveSize(KDR7_FORMAT_525_5994), 699840u);
    EXPECT_EQ(GetVideoWriteSize(KDR7_FORMAT_525_5994), 700416u);
    EXPECT_EQ(GetVideoActiveSize(KDR7_FORMAT_1080i_5000, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_TALL), 1112u * 5120);

    EXPECT_EQ(KDR7FramesizeToByteCount(KDR7_FRAMESIZE_6MB), 6u * 1048576);
    EXPECT_EQ(KDR7FramesizeToByteCount(KDR7_FRAMESIZE_32MB), 32u * 1048576);
    EXPECT_EQ(KDR7FramesizeToByteCount(KDR7_FRAMESIZE_INVALID), 0u);
    EXPECT_EQ(KDR7AudioBufferSizeToByteCount(KDR7_AUDIO_BUFFER_BIG), 4194304u);
    EXPECT_EQ(KDR7AudioBufferSizeToByteCount(KDR7_MAX_NUM_AudioBufferSizes), 0u);
}

// ---------------------------------------------------------------------------
// Lists, word vectors, digit grouping and payload-identifier labels
// ---------------------------------------------------------------------------

TEST(ListTexts, MakersAndPrinters) {
    EXPECT_EQ(KDR7MakeChannelSet(KDR7_CHANNEL7, 4), (KDR7ChannelSet{KDR7_CHANNEL7, KDR7_CHANNEL8}));
    EXPECT_TRUE(KDR7MakeChannelList(KDR7_CHANNEL1, 0).empty());
    EXPECT_EQ(KDR7MakeChannelList(KDR7_CHANNEL2, 2), (KDR7ChannelList{KDR7_CHANNEL2, KDR7_CHANNEL3}));
    EXPECT_EQ(KDR7MakeAudioSystemSet(KDR7_AUDIOSYSTEM_3, 3),
              (KDR7AudioSystemSet{KDR7_AUDIOSYSTEM_3, KDR7_AUDIOSYSTEM_4, KDR7_AUDIOSYSTEM_5}));
    EXPECT_TRUE(KDR7MakeAudioSystemSet(KDR7AudioSystem(0xFFFFFFFF), 2).empty());
    EXPECT_EQ(KDR7MakeChannelSet(KDR7ChannelList{KDR7_CHANNEL3, KDR7_CHANNEL1, KDR7_CHANNEL3}),
              (KDR7ChannelSet{KDR7_CHANNEL1, KDR7_CHANNEL3}));
    EXPECT_EQ(KDR7MakeChannelList(KDR7ChannelSet{KDR7_CHANNEL3, KDR7_CHANNEL1}),
              (KDR7ChannelList{KDR7_CHANNEL1, KDR7_CHANNEL3}));

    const KDR7ChannelList list = {KDR7_CHANNEL1, KDR7_CHANNEL3};
    EXPECT_EQ(KDR7ChannelListToStr(list, true), "Ch[1|3]");
    EXPECT_EQ(KDR7ChannelListToStr(list, false), "[KDR7_CHANNEL1,KDR7_CHANNEL3]");
    EXPECT_EQ(KDR7ChannelListToStr({}, true), "Ch[]");
    EXPECT_EQ(KDR7ChannelListToStr({}, false), "[]");
    EXPECT_EQ(KDR7ChannelSetToStr({KDR7_CHANNEL2}, true), "Ch{2}");
    EXPECT_EQ(KDR7AudioSystemSetToStr({KDR7_AUDIOSYSTEM_1, KDR7_AUDIOSYSTEM_2}, true), "AudSys{1|2}");
    EXPECT_EQ(KDR7AudioSystemSetToStr({KDR7_AUDIOSYSTEM_8}, false), "{KDR7_AUDIOSYSTEM_8}");
}

TEST(ListTexts, WordVectorsAndGrouping) {
    std::ostringstream a, b, c, d;
    a << std::vector<uint16_t>{1, 0xABCD};
    EXPECT_EQ(a.str(), "2 UWords: 0001 ABCD");
    b << std::vector<uint32_t>{0xDEADBEEF};
    EXPECT_EQ(b.str(), "1 ULWords: DEADBEEF");
    c << std::vector<uint64_t>{1} << " " << 10;
    EXPECT_EQ(c.str(), "1 ULWord64s: 0000000000000001 10");
    KDR7PrintULWordVector({0x10, 0x20}, d);
    EXPECT_EQ(d.str(), " 00000010 00000020");
    std::ostringstream e;
    KDR7PrintULWordVector({}, e);
    EXPECT_EQ(e.str(), "");

    EXPECT_EQ(CommaStr(1234567u), "1,234,567");
    EXPECT_EQ(CommaStr(999u), "999");
    EXPECT_EQ(CommaStr(1000u), "1,000");
    EXPECT_EQ(CommaStr(0u), "0");
    EXPECT_EQ(CommaStr(4294967295u), "4,294,967,295");
}

TEST(VPIDLabels, Tables) {
    EXPECT_STREQ(sVPIDPictureRate[10], "59.94");
    EXPECT_STREQ(sVPIDSampling[15], "XYZ 4:4:4");
    EXPECT_STREQ(sVPIDBitDepth[0], "10 Full");
    EXPECT_STREQ(sVPIDChannel[7], "8");
    EXPECT_STREQ(sVPIDLink[0], "1");
    EXPECT_STREQ(sVPIDDynamicRange[3], "Reserved3");
    EXPECT_STREQ(sVPIDAudio[2], "Additional");
    EXPECT_STREQ(sVPIDTransfer[1], "HLG");
    EXPECT_STREQ(sVPIDColorimetry[2], "UHDTV");
    EXPECT_STREQ(sVPIDLuminance[1], "ICtCp");
    EXPECT_STREQ(sVPIDRGBRange[0], "Narrow");
    EXPECT_STREQ(KDR7VPIDPictureRateLabel(16), "");
    EXPECT_STREQ(KDR7VPIDPictureRateLabel(0), "None");
    EXPECT_STREQ(KDR7VPIDRGBRangeLabel(2), "");
    EXPECT_STREQ(KDR7VPIDSamplingLabel(7), "Reserved7");
    EXPECT_STREQ(KDR7VPIDLuminanceLabel(0xFFFFFFFF), "");
}
