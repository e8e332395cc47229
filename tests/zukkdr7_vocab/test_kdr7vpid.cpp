// SMPTE ST 352 payload identifier: worked words, field access, format
// round trips and text forms.
#include "kdr7vpid.h"

#include "kdr7enumstrings.h"
#include "kdr7utils.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Worked {
    KDR7VideoFormat format;
    bool rgb, rgb48, levelB, tsi, is12G;
    uint32_t channel;
    uint32_t word;
};

TEST(KDR7VPIDBuild, WorkedWords) {
    const Worked cases[] = {
        {KDR7_FORMAT_1080p_5000_A, false, false, false, false, false, 0, 0x89C98001},
        {KDR7_FORMAT_1080p_5000_A, false, false, true, false, false, 0, 0x8AC92001},
        {KDR7_FORMAT_1080p_5000_B, false, false, true, false, false, 1, 0x8A492041},
        {KDR7_FORMAT_1080i_5994, false, false, false, false, false, 0, 0x85062001},
        {KDR7_FORMAT_720p_5994, false, false, false, false, false, 0, 0x844A0001},
        {KDR7_FORMAT_1080p_2997, true, false, false, false, false, 1, 0x87C62241},
        {KDR7_FORMAT_1080p_2997, true, true, false, false, false, 1, 0x87C62242},
        {KDR7_FORMAT_3840x2160p_5994, false, false, false, false, false, 0, 0xCECA8001},
        {KDR7_FORMAT_3840x2160p_2500, false, false, false, false, false, 0, 0xC0C52001},
        {KDR7_FORMAT_4x1920x1080p_6000, false, false, false, true, false, 2, 0x97CB8085},
        {KDR7_FORMAT_4x1920x1080p_6000, false, false, false, false, false, 2, 0x89CB8081},
        {KDR7_FORMAT_525_5994, false, false, false, false, false, 0, 0x81060001},
        {KDR7_FORMAT_4x3840x2160p_2398, false, false, false, false, false, 0, 0xD0C28001},
        {KDR7_FORMAT_4x1920x1080p_2500, false, false, false, true, true, 0, 0xCEC58005},
        {KDR7_FORMAT_1080psf_2398, false, false, false, false, false, 0, 0x85422001},
        {KDR7_FORMAT_720p_2398, false, false, false, false, false, 0, 0x00000000},
    };
    for (const Worked & w : cases) {
        uint32_t word = 0xDEADBEEF;
        ASSERT_TRUE(CKDR7VPID::SetVPIDData(word, w.format, w.rgb, w.rgb48, w.levelB, w.tsi, VPIDChannel(w.channel),
                                           true, false, w.is12G, KDR7VPIDTransfer_SDR, KDR7VPIDColorimetry_Rec709,
                                           KDR7VPIDLuminance_YCbCr, KDR7VPIDRGBRange_Narrow));
        EXPECT_EQ(word, w.word) << KDR7VideoFormatString(w.format) << std::hex << " got " << word;
    }
}

TEST(KDR7VPIDBuild, SpecRules) {
    VPIDSpec s;
    s.videoFormat = KDR7_FORMAT_720p_5994;
    s.level3GA = true;
    uint32_t w = 0;
    ASSERT_TRUE(SetVPIDFromSpec(&w, &s));
    EXPECT_EQ(w >> 24, 0x88u);
    EXPECT_TRUE(w & (1u << 23));
    EXPECT_FALSE(SetVPIDFromSpec(nullptr, &s));
    w = 7;
    EXPECT_FALSE(SetVPIDFromSpec(&w, nullptr));
    EXPECT_EQ(w, 7u);

    // A 48-bit pixel format without RGB sampling has no payload.
    ASSERT_TRUE(CKDR7VPID::SetVPIDData(w, KDR7_FORMAT_1080p_2997, false, true, false, false, VPIDChannel_1, true, false,
                                       false, KDR7VPIDTransfer_SDR, KDR7VPIDColorimetry_Rec709,
                                       KDR7VPIDLuminance_YCbCr, KDR7VPIDRGBRange_Narrow));
    EXPECT_EQ(w, 0u);
    // The pixel-format overload takes packed 12-bit RGB as 10-bit YCbCr.
    ASSERT_TRUE(CKDR7VPID::SetVPIDData(w, KDR7_FORMAT_1080p_2997, KDR7_FBF_12BIT_RGB_PACKED, false, false,
                                       VPIDChannel_1, true));
    EXPECT_EQ(w & 0x0F03u, 0x0001u);  // YCbCr 4:2:2, 10-bit narrow
    // 6G output drops the channel of a non-4320 format.
    ASSERT_TRUE(CKDR7VPID::SetVPIDData(w, KDR7_FORMAT_1080p_5000_A, false, false, false, false, VPIDChannel_4, true,
                                       true, false, KDR7VPIDTransfer_SDR, KDR7VPIDColorimetry_Rec709,
                                       KDR7VPIDLuminance_YCbCr, KDR7VPIDRGBRange_Narrow));
    EXPECT_EQ(w >> 24, 0xC1u);
    EXPECT_EQ(w & 0xC0u, 0u);
    // Stereoscopic payloads drop the 2048 bit of wide formats.
    VPIDSpec wide;
    wide.videoFormat = KDR7_FORMAT_1080p_2K_2398;
    ASSERT_TRUE(SetVPIDFromSpec(&w, &wide));
    EXPECT_TRUE(w & 0x4000u);
    wide.stereoscopic = true;
    ASSERT_TRUE(SetVPIDFromSpec(&w, &wide));
    EXPECT_FALSE(w & 0x4000u);
    // Quad psf at 29.97 has no payload, at 25 it has one.
    VPIDSpec q;
    q.videoFormat = KDR7_FORMAT_4x1920x1080psf_2997;
    ASSERT_TRUE(SetVPIDFromSpec(&w, &q));
    EXPECT_EQ(w, 0u);
    q.videoFormat = KDR7_FORMAT_4x1920x1080psf_2500;
    ASSERT_TRUE(SetVPIDFromSpec(&w, &q));
    EXPECT_NE(w, 0u);
    // Full range with YCbCr sampling still writes the full-range depth code.
    VPIDSpec f;
    f.videoFormat = KDR7_FORMAT_1080i_5000;
    f.rgbRange = KDR7VPIDRGBRange_Full;
    ASSERT_TRUE(SetVPIDFromSpec(&w, &f));
    EXPECT_EQ(w & 3u, uint32_t(VPIDBitDepth_10_Full));
}

TEST(KDR7VPIDBuild, DecodeOfBuildGivesTheFormat) {
    int checked = 0;
    for (uint32_t v = 1; v <= 414; ++v) {
        const KDR7VideoFormat f = KDR7VideoFormat(v);
        if (std::string(KDR7VideoFormatString(f)).empty())
            continue;
        // Quad formats are one image only with two-sample interleave; otherwise
        // each link carries a 1080-line payload.
        const bool quad = (v >= 80 && v <= 109) || (v >= 300 && v <= 307);
        // Level-B formats are built as level-B dual streams; of them only the
        // 1080-line ones carry their own picture rate (the others describe
        // the rate of one interleaved half), so only those decode back.
        const bool levelB = IsVideoFormatB(f);
        if (levelB && !(v >= 18 && v <= 20))
            continue;
        CKDR7VPID vpid;
        ASSERT_TRUE(vpid.SetVPID(f, false, false, levelB, quad, VPIDChannel_1));
        if (vpid.GetVPID() == 0)
            continue;
        EXPECT_TRUE(vpid.IsValid()) << v;
        KDR7VideoFormat expected = f;
        // Segmented SD frames travel as interlaced SD, and single-link
        // 2160-line payloads name the progressive format of the same rate.
        if (v == 36)
            expected = KDR7_FORMAT_525_5994;
        if (v == 37)
            expected = KDR7_FORMAT_625_5000;
        static const std::map<uint32_t, uint32_t> kProgressive = {{200, 203}, {201, 204}, {202, 205}, {208, 206},
                                                                  {209, 207}, {250, 253}, {251, 254}, {252, 255},
                                                                  {258, 256}, {259, 257}};
        if (kProgressive.count(v))
            expected = KDR7VideoFormat(kProgressive.at(v));
        EXPECT_EQ(vpid.GetVideoFormat(), expected) << KDR7VideoFormatString(f) << std::hex << " 0x" << vpid.GetVPID();
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST(KDR7VPIDValue, FieldAccess) {
    CKDR7VPID zero(0);
    EXPECT_FALSE(zero.IsValid());
    EXPECT_EQ(zero.GetStandard(), 0u);
    EXPECT_EQ(zero.GetVideoFormat(), KDR7_FORMAT_UNKNOWN);

    CKDR7VPID v(0x85000000);
    v.SetStandard(VPIDStandard(0x05));
    EXPECT_FALSE(v.IsValid());
    v.SetVersion(VPIDVersion_1);
    EXPECT_EQ(v.GetStandard(), 0x85u);

    CKDR7VPID a(0x85000000);
    a.SetColorimetry(KDR7VPIDColorimetry_UHDTV);
    EXPECT_EQ(a.GetVPID() & 0xB000u, 0x8000u);
    EXPECT_EQ(a.GetColorimetry(), KDR7VPIDColorimetry_UHDTV);
    CKDR7VPID b(0x89000000);
    b.SetColorimetry(KDR7VPIDColorimetry_UHDTV);
    EXPECT_EQ(b.GetVPID() & 0xB000u, 0x2000u);
    // Changing the standard reinterprets the same bits.
    b.SetStandard(VPIDStandard_1080);
    EXPECT_TRUE(b.GetImageAspect16x9());

    CKDR7VPID c(0x85000000);
    c.SetImageAspect16x9(true);
    EXPECT_EQ(c.GetVPID() & 0xA000u, 0x2000u);
    CKDR7VPID d(0x8900A000);
    d.SetImageAspect16x9(false);
    EXPECT_EQ(d.GetVPID() & 0xA000u, 0x2000u);

    CKDR7VPID e(0x89000000);
    e.SetSampling(VPIDSampling_YUV_422).SetBitDepth(VPIDBitDepth_10_Full);
    EXPECT_EQ(e.GetRGBRange(), KDR7VPIDRGBRange_Narrow);
    CKDR7VPID g(0x89000000);
    g.SetSampling(VPIDSampling_GBR_444).SetBitDepth(VPIDBitDepth_12);
    g.SetRGBRange(KDR7VPIDRGBRange_Full);
    EXPECT_EQ(g.GetBitDepth(), VPIDBitDepth_12_Full);
    e.SetBitDepth(VPIDBitDepth_12).SetRGBRange(KDR7VPIDRGBRange_Full);
    EXPECT_EQ(e.GetBitDepth(), VPIDBitDepth_12);

    CKDR7VPID ch(0x89000000);
    ch.SetChannel(VPIDChannel_5);
    EXPECT_EQ(ch.GetChannel(), VPIDChannel_1);
    ch.SetDualLinkChannel(VPIDChannel_6);
    EXPECT_EQ(ch.GetDualLinkChannel(), VPIDChannel_6);
    ch.SetPictureRate(VPIDPictureRate(0x1B));
    EXPECT_EQ(ch.GetPictureRate(), VPIDPictureRate_6000);
    ch.MakeInvalid();
    EXPECT_EQ(ch.GetVPID(), 0u);

    EXPECT_TRUE(CKDR7VPID::VPIDStandardIsDualLink(VPIDStandard(0xD2)));
    EXPECT_TRUE(CKDR7VPID::VPIDStandardIsQuadLink(VPIDStandard(0xD2)));
    EXPECT_TRUE(CKDR7VPID::VPIDStandardIsOctLink(VPIDStandard(0xA2)));
    EXPECT_TRUE(CKDR7VPID(0xD2000000).IsStandardMultiLink4320());
}

TEST(KDR7VPIDValue, DecodedFormats) {
    auto word = [](uint32_t std, bool pp, bool pt, bool w, uint32_t rate) {
        return (std << 24) | (pt ? 1u << 23 : 0) | (pp ? 1u << 22 : 0) | (rate << 16) | (w ? 1u << 14 : 0);
    };
    EXPECT_EQ(CKDR7VPID(word(0x85, true, false, false, 9)).GetVideoFormat(), KDR7_FORMAT_1080p_5000_B);
    EXPECT_EQ(CKDR7VPID(word(0x85, true, true, false, 9)).GetVideoFormat(), KDR7_FORMAT_1080p_5000_A);
    EXPECT_EQ(CKDR7VPID(word(0x85, false, false, false, 5)).GetVideoFormat(), KDR7_FORMAT_1080i_5000);
    EXPECT_EQ(CKDR7VPID(word(0x85, false, false, true, 5)).GetVideoFormat(), KDR7_FORMAT_UNKNOWN);
    EXPECT_EQ(CKDR7VPID(word(0x84, true, true, false, 2)).GetVideoFormat(), KDR7_FORMAT_UNKNOWN);
    EXPECT_EQ(CKDR7VPID(word(0x88, true, true, false, 2)).GetVideoFormat(), KDR7_FORMAT_720p_2398);
    EXPECT_EQ(CKDR7VPID(word(0x97, true, false, false, 9)).GetVideoFormat(), KDR7_FORMAT_4x1920x1080p_5000);
    EXPECT_EQ(CKDR7VPID(word(0xD2, true, true, true, 4)).GetVideoFormat(), KDR7_FORMAT_4x4096x2160p_4795);
    EXPECT_EQ(CKDR7VPID(word(0x81, false, false, false, 5)).GetVideoFormat(), KDR7_FORMAT_625_5000);
    EXPECT_EQ(CKDR7VPID(word(0x8D, true, true, false, 5)).GetVideoFormat(), KDR7_FORMAT_UNKNOWN);
}

TEST(KDR7VPIDText, PrintFormsAndInfo) {
    const CKDR7VPID v(0x8AC92001);
    std::ostringstream os;
    os << v;
    EXPECT_EQ(os.str(), "VPID 0x8AC92001: v1 1080 Dual Link 3G Level B " +
                            KDR7VideoFormatToString(KDR7_FORMAT_1080p_5000_A, false) +
                            " rate=50.00 samp=YCbCr 4:2:2 chan=1 links=mult bitd=10 3Ga=N tsi=N 16x9=Y xfer=SDR "
                            "colo=Rec709 lumi=YCbCr rng=Narrow");
    EXPECT_EQ(v.AsString(false), os.str());

    std::ostringstream inv;
    inv << CKDR7VPID(0x05000000);
    EXPECT_EQ(inv.str(), "VPID 0x05000000: v0");

    std::vector<std::pair<std::string, std::string>> info = {{"keep", "me"}};
    CKDR7VPID(0x05000000).GetInfo(info);
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0].first, "keep");
    EXPECT_EQ(info[1].first, "Raw Value");
    EXPECT_EQ(info[1].second, "0x05000000");
    EXPECT_EQ(info[2].second, "0");
    info.clear();
    v.GetInfo(info);
    ASSERT_EQ(info.size(), 18u);
    EXPECT_EQ(info[9].first, "Links");
    EXPECT_EQ(info[9].second, "multiple");
    EXPECT_EQ(info[13].second, "16x9");
    const std::string longForm = v.AsString(true);
    EXPECT_NE(longForm.find("Raw Value"), std::string::npos);
    EXPECT_NE(longForm.find("0x8AC92001"), std::string::npos);

    // A valid payload without a video format still prints every field.
    std::ostringstream sd;
    sd << CKDR7VPID(0x8D000000);
    EXPECT_NE(sd.str().find("SD 3G Level B? Unknown rate="), std::string::npos);

    std::ostringstream pretty;
    pretty << std::hex;
    v.PrintPretty(pretty);
    pretty << 255;
    EXPECT_NE(pretty.str().find("Bit Depth =10\n"), std::string::npos);
    EXPECT_EQ(pretty.str().substr(pretty.str().size() - 3), "255");

    EXPECT_EQ(CKDR7VPID::StandardString(VPIDStandard(0x9C)), "");
    EXPECT_EQ(CKDR7VPID::VPIDStandardToString(VPIDStandard(0x9C)), "");
    EXPECT_EQ(CKDR7VPID::StandardString(VPIDStandard_1080_DualLink_3Gb), "VPIDStandard_1080_DualLink_3Gb");
    EXPECT_EQ(CKDR7VPID::VPIDStandardToString(VPIDStandard(0xD2)), "4320_QuadLink_12Gb");
    EXPECT_EQ(CKDR7VPID::ChannelString(VPIDChannel_8), "VPIDChannel_8");
    EXPECT_EQ(CKDR7VPID::ChannelString(VPIDChannel(8)), "");
    EXPECT_EQ(CKDR7VPID::BitDepthString(VPIDBitDepth_12_Full), "VPIDBitDepth_12_Full");
    EXPECT_EQ(CKDR7VPID::PictureRateString(VPIDPictureRate_4795), "VPIDPictureRate_4795");
    EXPECT_EQ(CKDR7VPID::SamplingString(VPIDSampling_XYZ_444), "VPIDSampling_XYZ_444");
    EXPECT_EQ(CKDR7VPID::AudioString(VPIDAudio_Reserved), "VPIDAudio_Reserved");
    EXPECT_EQ(CKDR7VPID::DynamicRangeString(VPIDDynamicRange_400), "VPIDDynamicRange_400");
    EXPECT_EQ(CKDR7VPID::LinkString(VPIDLink_2), "VPIDLink_2");
    EXPECT_EQ(CKDR7VPID::VersionString(VPIDVersion_1), "VPIDVersion_1");
    EXPECT_EQ(CKDR7VPID::VPIDVersionToString(VPIDVersion(2)), "");
}


// The whole multi-line and label/value forms of the worked word 8A C9 20 01
// (1080 dual link 3G level B, 1080p50 level A, 16:9, 10-bit 4:2:2).
TEST(KDR7VPIDText, PrettyAndInfoFormsWhole) {
    const CKDR7VPID v(0x8AC92001);
    std::ostringstream pretty;
    v.PrintPretty(pretty);
    EXPECT_EQ(pretty.str(),
              "VPID 0x8AC92001\n"
              "Version = 1\n"
              "Standard =\t1080 Dual Link 3G Level B\n"
              "Format =  1080p50a\n"
              "Frame Rate = 50.00\n"
              "Sampling = YCbCr 4:2:2\n"
              "Channel = 1\n"
              "Links = mult\n"
              "Bit Depth =10\n"
              "3Ga= N\n"
              "TSI = N\n"
              "16x9 = Y\n"
              "Xfer Char = SDR\n"
              "Colorimetry =Rec709\n"
              "Luminance = YCbCr\n"
              "RGB Range = Narrow\n");

    std::ostringstream invalid;
    CKDR7VPID(0x05000000).PrintPretty(invalid);
    EXPECT_EQ(invalid.str(), "VPID 0x05000000\nVersion = 0\n");

    std::vector<std::pair<std::string, std::string>> info;
    v.GetInfo(info);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Raw Value", "0x8AC92001"},
        {"Version", "1"},
        {"Standard", "1080 Dual Link 3G Level B"},
        {"Video Format", "1080p50a"},
        {"Progressive Transport", "Yes"},
        {"Progressive Picture", "Yes"},
        {"Frame Rate", "50.00"},
        {"Sampling", "YCbCr 4:2:2"},
        {"Channel", "1"},
        {"Links", "multiple"},
        {"Bit Depth", "10"},
        {"3Ga", "No"},
        {"Two Sample Interleave", "No"},
        {"Aspect Ratio", "16x9"},
        {"Xfer Characteristics", "SDR"},
        {"Colorimetry", "Rec709"},
        {"Luminance", "YCbCr"},
        {"RGB Range", "Narrow"},
    };
    EXPECT_EQ(info, expected);
}

TEST(KDR7VPIDText, PrintLeavesTheStreamDecimalBlankFilledLowerCase) {
    std::ostringstream os;
    os << std::hex << std::uppercase << std::setfill('*');
    os << CKDR7VPID(0x0000000A);
    os << ' ' << std::setw(4) << 171 << ' ' << std::hex << 171;
    EXPECT_EQ(os.str(), "VPID 0x0000000A: v0  171 ab");
}

// A class that overrides basic getters changes every composite operation and
// text form with them; the raw word shown stays the stored one.
class StandardOverride : public CKDR7VPID {
public:
    explicit StandardOverride(uint32_t word) : CKDR7VPID(word) {}
    VPIDStandard GetStandard() const override { return VPIDStandard_1080; }
    VPIDSampling GetSampling() const override { return VPIDSampling_GBR_444; }
    uint32_t GetVPID() const override { return 0; }
    CKDR7VPID & SetBitDepth(VPIDBitDepth depth) override {
        ++bitDepthWrites;
        return CKDR7VPID::SetBitDepth(depth);
    }
    int bitDepthWrites = 0;
};

TEST(KDR7VPIDValue, CompositeOperationsUseTheVirtualGetters) {
    // Stored standard 0x89 with word bit 13 set: for 0x85 that bit is the aspect flag.
    StandardOverride v(0x89C92002);
    EXPECT_TRUE(v.GetImageAspect16x9());
    EXPECT_FALSE(CKDR7VPID(0x89C92002).GetImageAspect16x9());
    EXPECT_EQ(v.GetVideoFormat(), KDR7_FORMAT_1080p_5000_A);
    EXPECT_FALSE(v.IsStandard3Ga());
    EXPECT_TRUE(v.IsRGBSampling());
    v.SetRGBRange(KDR7VPIDRGBRange_Full);
    EXPECT_EQ(v.bitDepthWrites, 1);
    EXPECT_EQ(v.GetBitDepth(), VPIDBitDepth_12_Full);
    EXPECT_EQ(v.GetRGBRange(), KDR7VPIDRGBRange_Full);
    std::ostringstream os;
    v.Print(os);
    EXPECT_EQ(os.str().rfind("VPID 0x89C92003: v1 1080 Single Link 1080p50a rate=50.00 samp=GBR 4:4:4 ", 0), 0u)
        << os.str();
    std::vector<std::pair<std::string, std::string>> info;
    v.GetInfo(info);
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info[0].second, "0x89C92003");
}

}  // namespace
