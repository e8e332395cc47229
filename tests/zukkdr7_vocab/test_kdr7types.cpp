// Values of the shared KDR7 enumerations that the driver, registers and
// remote peers depend on.
#include "kdr7types.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Pins the numeric values and the storage of shared enumerations, so that an enumerator that is
// inserted, dropped or reordered shows up as a failure. The two static_asserts stop the build,
// while the value checks run as one test against literal numbers.
static_assert(sizeof(KDR7VideoFormat) == 4, "32-bit enumeration");
// With an unsigned type the invalid value 0xFFFFFFFF keeps its value when it is widened to 64
// bits; a signed type would sign-extend it.
static_assert(std::is_same<std::underlying_type<KDR7InputCrosspointID>::type, uint32_t>::value, "unsigned");

// Many of these are end markers or late members, which move as soon as something before them is
// added or removed. EXPECT_EQ does not stop the test, so one run lists every value that moved.
TEST(KDR7Types, AnchorValues) {
    EXPECT_EQ(KDR7_FORMAT_UNKNOWN, 0u);
    EXPECT_EQ(KDR7_FORMAT_1080i_5000, 1u);
    EXPECT_EQ(KDR7_FORMAT_525_5994, 32u);
    EXPECT_EQ(KDR7_FORMAT_4x1920x1080psf_2398, 80u);
    EXPECT_EQ(KDR7_FORMAT_3840x2160psf_2398, 200u);
    EXPECT_EQ(KDR7_FORMAT_4x3840x2160p_2398, 350u);
    EXPECT_EQ(KDR7_FORMAT_4x4096x2160p_6000_B, 414u);
    EXPECT_EQ(KDR7_FBF_INVALID, 32u);
    EXPECT_EQ(KDR7_FBF_8BIT_YCBCR_422PL2, 31u);
    EXPECT_EQ(KDR7_STANDARD_INVALID, 16u);
    EXPECT_EQ(KDR7_FG_INVALID, 20u);
    // The only check against another enumerator: both names must stay one value.
    EXPECT_EQ(KDR7_FRAMERATE_INVALID, KDR7_FRAMERATE_UNKNOWN);
    EXPECT_EQ(KDR7_FRAMERATE_1798, 18u);
    EXPECT_EQ(KDR7_CHANNEL_INVALID, 8u);
    EXPECT_EQ(KDR7_INPUT_CROSSPOINT_INVALID, 0xFFFFFFFFu);
    EXPECT_EQ(KDR7_XptFrameSync1Input, 132u);
    EXPECT_EQ(KDR7_XptRuntimeCalc, 255u);
    EXPECT_EQ(KDR7_XptDuallinkIn8DS2, 263u);
    EXPECT_EQ(KDR7_WgtOE1, 115u);
    EXPECT_EQ(KDR7_WgtUndefined, 116u);
    EXPECT_EQ(KDR7WidgetType_TestPattern, 41u);
    EXPECT_EQ(KDR7_TCINDEX_INVALID, 27u);
    EXPECT_EQ(KDR7_TASK_MODE_INVALID, 255u);
    EXPECT_EQ(KDR7_AncRgn_All, 0xFFFFu);
    EXPECT_EQ(KDR7CROSSPOINT_INVALID, 18u);
    EXPECT_EQ(KDR7CROSSPOINT_INPUT8, 17u);
    EXPECT_EQ(KDR7_AUDIOSYSTEM_INVALID, 8u);
    EXPECT_EQ(KDR7_AudioChannel127_128, 63u);
    EXPECT_EQ(KDR7_BITFILE_NUMBITFILETYPES, 91u);
    EXPECT_EQ(eOutput8, 40u);
    EXPECT_EQ(M31_VIF_3840X2160_422_10_60p, 142u);
    EXPECT_EQ(DEVICE_ID_NOTFOUND, 0xFFFFFFFFu);
    EXPECT_EQ(DEVICE_ID_SABREL1, 0x10244800u);
    EXPECT_EQ(kRegXptSelectGroup36, 174u);
    EXPECT_EQ(kRegReserved511, 511u);
    EXPECT_EQ(VPIDStandard_4320_QuadLink_12Gb, 0xD2u);
    EXPECT_EQ(TimecodeFormat60DF, 8u);
    EXPECT_EQ(KDR7_CONVMODE_INVALID, 37u);
}

}  // namespace
