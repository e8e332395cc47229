// SMPTE ST 352 payload identifier: field access, video format, builder and texts.
#include "kdr7vpid.h"

#include "kdr7enumstrings.h"
#include "kdr7utils.h"
#include "kdr7vpidtables.h"
#include "system/zuksysteminfo.h"

#include <iomanip>
#include <sstream>

namespace {

// clang-format off
struct StandardText {
    // Top byte of the payload word. Apart from the 0x00 entry, the listed codes have bit 7 set,
    // which is also the bit GetVersion reads.
    uint32_t value;
    // Identifier text returned by StandardString.
    const char * name;
    // Readable text returned by VPIDStandardToString, and so the one used in Print, PrintPretty
    // and GetInfo.
    const char * display;
};
// Lookup goes by the value column and not by position, so a code can be added anywhere as long as
// it is not already listed.
const StandardText kStandards[] = {
    {0x00, "VPIDStandard_Unknown", "Unknown"},
    {0x81, "VPIDStandard_483_576", "Standard Definition"},
    {0x82, "VPIDStandard_483_576_DualLink", "SD Dual Link?"},
    {0x83, "VPIDStandard_483_576_540Mbs", "SD 540Mbs?"},
    {0x84, "VPIDStandard_720", "720 Single Link"},
    {0x85, "VPIDStandard_1080", "1080 Single Link"},
    {0x86, "VPIDStandard_483_576_1485Mbs", "SD 1485Mbs?"},
    {0x87, "VPIDStandard_1080_DualLink", "1080 Dual Link"},
    {0x88, "VPIDStandard_720_3Ga", "720 3G Level A"},
    {0x89, "VPIDStandard_1080_3Ga", "1080 3G Level A"},
    {0x8A, "VPIDStandard_1080_DualLink_3Gb", "1080 Dual Link 3G Level B"},
    {0x8B, "VPIDStandard_720_3Gb", "2x720 3G Level B"},
    {0x8C, "VPIDStandard_1080_3Gb", "2x1080 3G Level B"},
    {0x8D, "VPIDStandard_483_576_3Gb", "SD 3G Level B?"},
    {0x8E, "VPIDStandard_720_Stereo_3Gb", "720_Stereo_3Gb"},
    {0x8F, "VPIDStandard_1080_Stereo_3Gb", "1080_Stereo_3Gb"},
    {0x90, "VPIDStandard_1080_QuadLink", "1080 Quad Link"},
    {0x91, "VPIDStandard_720_Stereo_3Ga", "720_Stereo_3Ga"},
    {0x92, "VPIDStandard_1080_Stereo_3Ga", "1080_Stereo_3Ga"},
    {0x93, "VPIDStandard_1080_Stereo_DualLink_3Gb", "1080_Stereo_DualLink_3Gb"},
    {0x94, "VPIDStandard_1080_Dual_3Ga", "1080 Dual Link 3Ga"},
    {0x95, "VPIDStandard_1080_Dual_3Gb", "1080 Dual Link 3Gb"},
    {0x96, "VPIDStandard_2160_DualLink", "2160 Dual Link"},
    {0x97, "VPIDStandard_2160_QuadLink_3Ga", "2160 Quad Link 3Ga"},
    {0x98, "VPIDStandard_2160_QuadDualLink_3Gb", "2160 Quad Dual Link 3Gb"},
    {0x99, "VPIDStandard_1080_Stereo_Quad_3Ga", "1080_Stereo_Quad_3Ga"},
    {0x9A, "VPIDStandard_1080_Stereo_Quad_3Gb", "1080_Stereo_Quad_3Gb"},
    {0x9B, "VPIDStandard_2160_Stereo_Quad_3Gb", "2160_Stereo_Quad_3Gb"},
    {0xA0, "VPIDStandard_1080_OctLink", "1080 Octa Link"},
    {0xA1, "VPIDStandard_UHDTV1_Single_DualLink_10Gb", "UHDTV1_Single_DualLink_10Gb"},
    {0xA2, "VPIDStandard_UHDTV2_Quad_OctaLink_10Gb", "UHDTV2_Quad_OctaLink_10Gb"},
    {0xA5, "VPIDStandard_UHDTV1_MultiLink_10Gb", "UHDTV1_MultiLink_10Gb"},
    {0xA6, "VPIDStandard_UHDTV2_MultiLink_10Gb", "UHDTV2_MultiLink_10Gb"},
    {0xB0, "VPIDStandard_VC2", "VC2"},
    {0xB1, "VPIDStandard_720_1080_Stereo", "720_1080_Stereo"},
    {0xB2, "VPIDStandard_VC2_Level65_270Mbs", "VC2_Level65_270Mbs"},
    {0xB3, "VPIDStandard_4K_DCPIF_FSW709_10Gbs", "4K_DCPIF_FSW709_10Gbs"},
    {0xB4, "VPIDStandard_FT_2048x1556_Dual", "FT_2048x1556_Dual"},
    {0xB5, "VPIDStandard_FT_2048x1556_3Gb", "FT_2048x1556_3Gb"},
    {0xC0, "VPIDStandard_2160_Single_6Gb", "2160_Single_6Gb"},
    {0xC1, "VPIDStandard_1080_Single_6Gb", "1080_Single_6Gb"},
    {0xC2, "VPIDStandard_1080_AFR_Single_6Gb", "1080_AFR_Single_6Gb"},
    {0xCE, "VPIDStandard_2160_Single_12Gb", "2160_Single_12Gb"},
    {0xCF, "VPIDStandard_1080_10_12_AFR_Single_12Gb", "1080_10_12_AFR_Single_12Gb"},
    {0xD0, "VPIDStandard_4320_DualLink_12Gb", "4320_DualLink_12Gb"},
    {0xD1, "VPIDStandard_2160_DualLink_12Gb", "2160_DualLink_12Gb"},
    {0xD2, "VPIDStandard_4320_QuadLink_12Gb", "4320_QuadLink_12Gb"},
};
// clang-format on

const StandardText * FindStandard(uint32_t v) {
    // Linear scan that stops at the first match. It returns a pointer into the constant table, so
    // the result stays valid and must not be freed.
    for (const StandardText & s : kStandards)
        if (s.value == v)
            return &s;
    // A code with no entry, such as 0x9C, ends here. The two text functions turn this null into an
    // empty string.
    return nullptr;
}

// ---------------------------------------------------- picture rate tables
// Indexed by VPIDPictureRate; KDR7_FORMAT_UNKNOWN where the family has no format.
// These are constant data in place of a start-up filler (VPIDTableInitializer),
// so GetVideoFormat works even from other static initialisers, whatever their
// order across source files.
using RateTable = KDR7VideoFormat[16];
// Short filler for empty slots, undefined again after the last table. Position carries the meaning
// in these tables: dropping or adding one U shifts the later rates and makes GetVideoFormat return
// a neighbouring format.
#define U KDR7_FORMAT_UNKNOWN
//                             None Res1 2398 2400 4795 2500 2997 3000 4800 5000 5994 6000 ...
const RateTable stTable720p = {U, U, KDR7_FORMAT_720p_2398, U, U, KDR7_FORMAT_720p_2500, U, U, U,
                              KDR7_FORMAT_720p_5000, KDR7_FORMAT_720p_5994, KDR7_FORMAT_720p_6000, U, U, U, U};
// The index is a frame rate while the format names give the field rate, so slot 5 (2500) holds
// 1080i_5000 and slot 7 (3000) holds 1080i_6000.
const RateTable stTable1920i = {U, U, U, U, U, KDR7_FORMAT_1080i_5000, KDR7_FORMAT_1080i_5994, KDR7_FORMAT_1080i_6000,
                               U, U, U, U, U, U, U, U};
// Used when the picture is progressive but the transport is not. Slots 9 to 11 therefore hold the
// level B formats and not segmented-frame ones: the builder clears the transport bit for formats
// 18 to 20, and that is how they are read back from here.
const RateTable stTable1920psf = {U, U, KDR7_FORMAT_1080psf_2398, KDR7_FORMAT_1080psf_2400, U,
                                 KDR7_FORMAT_1080psf_2500_2, KDR7_FORMAT_1080psf_2997_2, KDR7_FORMAT_1080psf_3000_2, U,
                                 KDR7_FORMAT_1080p_5000_B, KDR7_FORMAT_1080p_5994_B, KDR7_FORMAT_1080p_6000_B,
                                 U, U, U, U};
// Wide counterpart of the table above. It also has level B entries for 4795 and 4800, while 2997
// and 3000 have no format and give unknown.
const RateTable stTable2048psf = {U, U, KDR7_FORMAT_1080psf_2K_2398, KDR7_FORMAT_1080psf_2K_2400,
                                 KDR7_FORMAT_1080p_2K_4795_B, KDR7_FORMAT_1080psf_2K_2500, U, U,
                                 KDR7_FORMAT_1080p_2K_4800_B, KDR7_FORMAT_1080p_2K_5000_B, KDR7_FORMAT_1080p_2K_5994_B,
                                 KDR7_FORMAT_1080p_2K_6000_B, U, U, U, U};
// Used when picture and transport are both progressive. From 50 Hz upward the same rates that give
// _B formats in stTable1920psf give _A formats here, so the transport bit alone tells the two
// apart.
const RateTable stTable1920p = {U, U, KDR7_FORMAT_1080p_2398, KDR7_FORMAT_1080p_2400, U, KDR7_FORMAT_1080p_2500,
                               KDR7_FORMAT_1080p_2997, KDR7_FORMAT_1080p_3000, U, KDR7_FORMAT_1080p_5000_A,
                               KDR7_FORMAT_1080p_5994_A, KDR7_FORMAT_1080p_6000_A, U, U, U, U};
// Same rule at 2K width, with 4795 and 4800 filled in as well.
const RateTable stTable2048p = {U, U, KDR7_FORMAT_1080p_2K_2398, KDR7_FORMAT_1080p_2K_2400,
                               KDR7_FORMAT_1080p_2K_4795_A, KDR7_FORMAT_1080p_2K_2500, KDR7_FORMAT_1080p_2K_2997,
                               KDR7_FORMAT_1080p_2K_3000, KDR7_FORMAT_1080p_2K_4800_A, KDR7_FORMAT_1080p_2K_5000_A,
                               KDR7_FORMAT_1080p_2K_5994_A, KDR7_FORMAT_1080p_2K_6000_A, U, U, U, U};
// From slot 9 upward the entries equal those of stTable3840pSID, so at 50 Hz and above the
// transport bit makes no difference to the decoded quad format. Below that it selects psf or p.
const RateTable stTable3840psfSID = {U, U, KDR7_FORMAT_4x1920x1080psf_2398, KDR7_FORMAT_4x1920x1080psf_2400, U,
                                    KDR7_FORMAT_4x1920x1080psf_2500, KDR7_FORMAT_4x1920x1080psf_2997,
                                    KDR7_FORMAT_4x1920x1080psf_3000, U, KDR7_FORMAT_4x1920x1080p_5000,
                                    KDR7_FORMAT_4x1920x1080p_5994, KDR7_FORMAT_4x1920x1080p_6000, U, U, U, U};
// Slots 4 and 8 to 11 hold the same formats as stTable4096pSID. Only the rates from 2398 to 3000
// depend on the transport bit.
const RateTable stTable4096psfSID = {U, U, KDR7_FORMAT_4x2048x1080psf_2398, KDR7_FORMAT_4x2048x1080psf_2400,
                                    KDR7_FORMAT_4x2048x1080p_4795, KDR7_FORMAT_4x2048x1080psf_2500,
                                    KDR7_FORMAT_4x2048x1080psf_2997, KDR7_FORMAT_4x2048x1080psf_3000,
                                    KDR7_FORMAT_4x2048x1080p_4800, KDR7_FORMAT_4x2048x1080p_5000,
                                    KDR7_FORMAT_4x2048x1080p_5994, KDR7_FORMAT_4x2048x1080p_6000, U, U, U, U};
// Quad formats made of four 1920x1080 parts, chosen for standards 0x96 to 0x98 when the transport
// is progressive.
const RateTable stTable3840pSID = {U, U, KDR7_FORMAT_4x1920x1080p_2398, KDR7_FORMAT_4x1920x1080p_2400, U,
                                  KDR7_FORMAT_4x1920x1080p_2500, KDR7_FORMAT_4x1920x1080p_2997,
                                  KDR7_FORMAT_4x1920x1080p_3000, U, KDR7_FORMAT_4x1920x1080p_5000,
                                  KDR7_FORMAT_4x1920x1080p_5994, KDR7_FORMAT_4x1920x1080p_6000, U, U, U, U};
// The 4795 and 4800 slots are filled here and empty in the 3840 table, so the width bit must be
// right for those two rates to decode.
const RateTable stTable4096pSID = {U, U, KDR7_FORMAT_4x2048x1080p_2398, KDR7_FORMAT_4x2048x1080p_2400,
                                  KDR7_FORMAT_4x2048x1080p_4795, KDR7_FORMAT_4x2048x1080p_2500,
                                  KDR7_FORMAT_4x2048x1080p_2997, KDR7_FORMAT_4x2048x1080p_3000,
                                  KDR7_FORMAT_4x2048x1080p_4800, KDR7_FORMAT_4x2048x1080p_5000,
                                  KDR7_FORMAT_4x2048x1080p_5994, KDR7_FORMAT_4x2048x1080p_6000, U, U, U, U};
// Single-image 2160 formats for standards 0xC0, 0xCE and 0xD1. The same rate under 0x97 gives a
// 4x1920x1080 format instead, so the standard decides between the two descriptions.
const RateTable stTable3840pTSI = {U, U, KDR7_FORMAT_3840x2160p_2398, KDR7_FORMAT_3840x2160p_2400, U,
                                  KDR7_FORMAT_3840x2160p_2500, KDR7_FORMAT_3840x2160p_2997,
                                  KDR7_FORMAT_3840x2160p_3000, U, KDR7_FORMAT_3840x2160p_5000,
                                  KDR7_FORMAT_3840x2160p_5994, KDR7_FORMAT_3840x2160p_6000, U, U, U, U};
// Wide version of the single-image table, again with 4795 and 4800 added.
const RateTable stTable4096pTSI = {U, U, KDR7_FORMAT_4096x2160p_2398, KDR7_FORMAT_4096x2160p_2400,
                                  KDR7_FORMAT_4096x2160p_4795, KDR7_FORMAT_4096x2160p_2500,
                                  KDR7_FORMAT_4096x2160p_2997, KDR7_FORMAT_4096x2160p_3000,
                                  KDR7_FORMAT_4096x2160p_4800, KDR7_FORMAT_4096x2160p_5000,
                                  KDR7_FORMAT_4096x2160p_5994, KDR7_FORMAT_4096x2160p_6000, U, U, U, U};
// Formats made of four 3840x2160 parts, for standards 0xD0 and 0xD2.
const RateTable stTable7680p = {U, U, KDR7_FORMAT_4x3840x2160p_2398, KDR7_FORMAT_4x3840x2160p_2400, U,
                               KDR7_FORMAT_4x3840x2160p_2500, KDR7_FORMAT_4x3840x2160p_2997,
                               KDR7_FORMAT_4x3840x2160p_3000, U, KDR7_FORMAT_4x3840x2160p_5000,
                               KDR7_FORMAT_4x3840x2160p_5994, KDR7_FORMAT_4x3840x2160p_6000, U, U, U, U};
// Wide version for 0xD0 and 0xD2, chosen by bit 14 of the word.
const RateTable stTable8192p = {U, U, KDR7_FORMAT_4x4096x2160p_2398, KDR7_FORMAT_4x4096x2160p_2400,
                               KDR7_FORMAT_4x4096x2160p_4795, KDR7_FORMAT_4x4096x2160p_2500,
                               KDR7_FORMAT_4x4096x2160p_2997, KDR7_FORMAT_4x4096x2160p_3000,
                               KDR7_FORMAT_4x4096x2160p_4800, KDR7_FORMAT_4x4096x2160p_5000,
                               KDR7_FORMAT_4x4096x2160p_5994, KDR7_FORMAT_4x4096x2160p_6000, U, U, U, U};
#undef U

// For these standards two fields of byte 3 trade places: the aspect flag sits in bit 13 and the
// high colorimetry bit in bit 15, the reverse of the usual layout. Getters and setters both come
// here through UsesAlternateByte3, so a change to the list moves both sides together, but
// SetVPIDFromSpec picks its positions by its own conditions and has to be checked separately.
bool IsAlternateByte3Standard(uint32_t s) { return s == 0x85 || s == 0x87 || s == 0x8A || s == 0x96 || s == 0x98; }

std::string Hex8(uint32_t v) {
    // The text needs ten characters and a terminator, so sixteen bytes are enough for a 32-bit
    // value.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

// One-letter form for Print and PrintPretty; GetInfo uses the full words below.
const char * YN(bool b) { return b ? "Y" : "N"; }
const char * YesNo(bool b) { return b ? "Yes" : "No"; }

// ------------------------------------------------------------ spec groups

bool In(uint32_t v, std::initializer_list<uint32_t> set) {
    // Enumerators passed in the braces are compared by their numeric value. An empty set gives
    // false.
    for (uint32_t x : set)
        if (x == v)
            return true;
    return false;
}
// Both ends are included, so 80 to 93 covers fourteen formats.
bool InRange(uint32_t v, uint32_t a, uint32_t b) { return v >= a && v <= b; }

// Groups of formats that share one rule for choosing the standard byte. Several later tests
// compare against pairs of groups, such as k4320 with k4320HR, so a new group has to be added to
// those tests as well as to the switch.
enum Group { kNone, k720, k1080, k1080HR, kSD, kQuad, kQuadHR, k2160, k2160HR, k4320, k4320HR };

// Sorts a format by its raw number, so the numbers must stay in step with the KDR7VideoFormat
// enumeration. The sets do not overlap, which makes the order of the tests irrelevant. A format
// missing here lands in kNone and the builder writes a zero word for it.
Group GroupOf(uint32_t f) {
    if (In(f, {4, 5, 17})) return k720;
    if (In(f, {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 26, 27, 28, 29, 30, 112, 113})) return k1080;
    if (In(f, {18, 19, 20, 23, 24, 25, 110, 111, 114, 115, 116, 119, 120, 121})) return k1080HR;
    if (In(f, {32, 33, 36, 37})) return kSD;
    if (InRange(f, 80, 93) || In(f, {96, 97})) return In(f, {94, 95}) ? kNone : kQuad;
    if (InRange(f, 100, 107)) return kQuadHR;
    if (InRange(f, 200, 209) || InRange(f, 250, 259)) return k2160;
    if (InRange(f, 210, 212) || InRange(f, 260, 266)) return k2160HR;
    if (InRange(f, 350, 354) || InRange(f, 400, 404)) return k4320;
    if (InRange(f, 355, 360) || InRange(f, 405, 414)) return k4320HR;
    return kNone;
}

// Formats whose name holds 2K, 2048 or 4096.
bool IsWide(uint32_t f) {
    // Some of these ranges reach further than GroupOf: 64 to 68, for example, count as wide here,
    // yet the builder has already written zero for them before it asks for the width.
    return InRange(f, 13, 16) || In(f, {26, 27}) || InRange(f, 64, 68) || InRange(f, 110, 121) ||
           InRange(f, 86, 91) || InRange(f, 96, 99) || InRange(f, 103, 109) || InRange(f, 250, 271) ||
           InRange(f, 303, 307) || InRange(f, 400, 414);
}

// High-rate quad and single-image formats whose transport changes with level B.
bool IsLevelBSensitive(uint32_t f) { return InRange(f, 100, 109) || InRange(f, 210, 212) || InRange(f, 262, 266); }

// 1080-line and larger formats at 47.95 Hz and above that map onto 3G level A.
bool Is3GMappedHighRate(uint32_t f) {
    // SetVPIDData uses this to infer level A: a listed format that is not sent as level B is
    // treated as level A. Formats outside the list get no level A flag, which leads to standards
    // such as 0x84 or 0x85.
    return In(f, {18, 19, 20, 23, 24, 25, 110, 111}) || InRange(f, 114, 121) || InRange(f, 100, 109) ||
           InRange(f, 210, 212) || InRange(f, 260, 266) || InRange(f, 355, 357) || InRange(f, 405, 409);
}

// At level B these 1080 formats count as dual link even with YCbCr sampling, which clears the
// progressive transport bit in the builder.
bool IsDualStream1080B(uint32_t f) { return In(f, {18, 19, 20, 117, 118, 119, 120, 121}); }

bool IsRGBPixelFormat(KDR7FrameBufferFormat f) {
    // Decides RGB sampling for the SetVPIDData overload that takes a pixel format. A format not
    // listed is handled as YCbCr, and the builder then accepts it only if it is one of the four
    // YCbCr layouts it knows for that case.
    return In(f, {KDR7_FBF_ARGB, KDR7_FBF_RGBA, KDR7_FBF_10BIT_RGB, KDR7_FBF_ABGR, KDR7_FBF_10BIT_DPX,
                  KDR7_FBF_24BIT_RGB, KDR7_FBF_24BIT_BGR, KDR7_FBF_10BIT_DPX_LE, KDR7_FBF_48BIT_RGB,
                  KDR7_FBF_10BIT_RGB_PACKED, KDR7_FBF_10BIT_ARGB, KDR7_FBF_16BIT_ARGB});
}

}  // namespace

// ============================================================ builder

bool SetVPIDFromSpec(uint32_t * outVPID, const VPIDSpec * spec) {
    // False means a null pointer and nothing else. A format, rate or pixel layout that cannot be
    // encoded returns true with a zero word, so a caller has to look at the word, for instance
    // through IsValid, to see whether a payload was built.
    if (!outVPID || !spec)
        return false;
    const VPIDSpec & s = *spec;
    const uint32_t F = s.videoFormat;
    // These four formats get an explicit zero word, which reads back as version 0 and therefore as
    // not valid.
    if (In(F, {21, 22, 34, 35})) {
        *outVPID = 0;
        return true;
    }
    const Group g = GroupOf(F);
    // Exactly one of the three is true. Level B wins when both flags are set in the spec.
    const bool levelB = s.level3GB, levelA = s.level3GA && !s.level3GB, noLevel = !s.level3GA && !s.level3GB;
    uint32_t c = s.channel;
    // On 6G and 12G outputs the channel number is dropped, except for the 4320 groups, which keep
    // it to tell their links apart in byte 4.
    if (g != k4320 && g != k4320HR && (s.output6G || s.output12G))
        c = 0;
    // The five interlaced formats. With this bit clear GetVideoFormat goes to the interlaced table
    // for the 1080 standards.
    const bool pp = !In(F, {1, 2, 3, 32, 33});
    bool pt;
    // Progressive transport, decided by the first rule that fits: 720 without a 3G level and
    // segmented-frame formats clear it; two-sample interleave follows the picture bit except for
    // level B sensitive formats; otherwise a YCbCr dual link clears it and the rest follow the
    // picture bit.
    if (g == k720 && noLevel)
        pt = false;
    else if (IsPSF(KDR7VideoFormat(F)))
        pt = false;
    else if (s.twoSampleInterleave)
        pt = (levelB && IsLevelBSensitive(F)) ? false : pp;
    else
        pt = (s.rgbSampling || !s.dualLink) ? pp : false;
    // Must come after the rules above, since it overrides them. With the bit clear, format 18
    // under 0x8A reads slot 9 of stTable1920psf and comes back as 1080p_5000_B; with it set, the
    // result would be 1080p_5000_A.
    if (In(F, {18, 19, 20}))
        pt = false;

    // Byte 1: the standard.
    uint32_t std = 0;
    // Picks the standard from the group first and then from link count, level, stereo and
    // sampling. Within a case the order of the tests matters, because the first match wins.
    switch (g) {
    case k720:
        if (noLevel) std = (s.dualLink && s.stereoscopic) ? 0xB1 : 0x84;
        else if (levelA) std = s.stereoscopic ? 0x91 : 0x88;
        else std = s.stereoscopic ? 0x8E : 0x8B;
        break;
    case k1080:
        if (noLevel) std = s.stereoscopic ? 0xB1 : s.dualLink ? 0x87 : 0x85;
        else if (levelA) std = s.stereoscopic ? 0x92 : 0x89;
        else std = s.stereoscopic ? 0x8F : s.dualLink ? 0x8A : 0x8C;
        break;
    case k1080HR:
        // The 6G output outranks sampling and level here, so an RGB signal on 6G still becomes
        // 0xC1.
        if (s.output6G) std = 0xC1;
        else if (s.rgbSampling) std = levelB ? 0x95 : 0x94;
        else if (s.dualLink) std = levelB ? 0x8A : 0x87;
        else std = levelB ? 0x8A : 0x89;
        break;
    case kSD:
        std = noLevel ? 0x81 : 0x8D;
        break;
    case kQuad:
        // Two-sample interleave gives 2160 standards, and without it each link is labelled with a
        // 1080 standard. A level A signal is thus 0x97 with interleave and 0x89 without, and in
        // the second case GetVideoFormat reports a 1080 format.
        if (s.twoSampleInterleave) {
            if (s.output12G) std = 0xCE;
            else if (s.output6G) std = 0xC0;
            else if (noLevel) std = 0x96;
            else if (levelA) std = 0x97;
            else std = s.dualLink ? 0x98 : 0x96;
        } else {
            if (noLevel) std = s.dualLink ? 0x87 : 0x85;
            else if (levelA) std = 0x89;
            else std = s.dualLink ? 0x8A : 0x8C;
        }
        break;
    case kQuadHR:
        // No case for a missing level is needed in the test: anything that is not level B takes
        // the level A code.
        if (!s.twoSampleInterleave) std = levelB ? 0x8A : 0x89;
        else if (s.output12G) std = 0xCE;
        else if (s.output6G) std = 0xC0;
        else std = levelB ? 0x98 : 0x97;
        break;
    case k2160:
        // With quad link output the 3G codes apply. Otherwise the single-image codes are used, and
        // the dual link flag moves 0xC0 up to 0xCE.
        if (s.quadLinkOutput) std = levelB ? (s.dualLink ? 0x98 : 0x96) : 0x97;
        else std = s.dualLink ? 0xCE : 0xC0;
        break;
    case k2160HR:
        // One step higher than the group above: a single link is already 0xCE, and the dual link
        // flag gives 0xD1.
        if (s.quadLinkOutput) std = levelB ? 0x98 : 0x97;
        else std = s.dualLink ? 0xD1 : 0xCE;
        break;
    case k4320:
        // RGB needs the 0xD2 code, while YCbCr at these rates fits 0xD0. The high-rate group below
        // takes 0xD2 for both.
        std = s.rgbSampling ? 0xD2 : 0xD0;
        break;
    case k4320HR:
        std = 0xD2;
        break;
    default:
        *outVPID = 0;
        return true;
    }

    // Byte 2: rate, scan, transfer.
    uint32_t rate = 0;
    // These three formats get their rate straight from the format number and do not go through the
    // frame rate lookup.
    if (F == 18) rate = VPIDPictureRate_5000;
    else if (F == 19) rate = VPIDPictureRate_5994;
    else if (F == 20) rate = VPIDPictureRate_6000;
    else {
        // The field holds frames and not fields per second, which is what the decoding side
        // expects: it maps rate 2500 without the progressive bits to 1080i_5000.
        switch (GetKDR7FrameRateFromVideoFormat(KDR7VideoFormat(F))) {
        case KDR7_FRAMERATE_6000: rate = VPIDPictureRate_6000; break;
        case KDR7_FRAMERATE_5994: rate = VPIDPictureRate_5994; break;
        case KDR7_FRAMERATE_3000: rate = VPIDPictureRate_3000; break;
        case KDR7_FRAMERATE_2997: rate = VPIDPictureRate_2997; break;
        case KDR7_FRAMERATE_2500: rate = VPIDPictureRate_2500; break;
        case KDR7_FRAMERATE_2400: rate = VPIDPictureRate_2400; break;
        case KDR7_FRAMERATE_2398: rate = VPIDPictureRate_2398; break;
        case KDR7_FRAMERATE_5000: rate = VPIDPictureRate_5000; break;
        case KDR7_FRAMERATE_4800: rate = VPIDPictureRate_4800; break;
        case KDR7_FRAMERATE_4795: rate = VPIDPictureRate_4795; break;
        // A frame rate with no code in the payload gives up the whole word, including the standard
        // already chosen.
        default:
            *outVPID = 0;
            return true;
        }
    }
    // Transfer lands in bits 4 and 5 of the byte, so values from 0 to 3 fit. With transfer 0, rate
    // 5000 (code 9) and both progressive bits, the byte is 0x09 | 0x40 | 0x80 = 0xC9.
    const uint32_t byte2 = ((uint32_t(s.transferCharacteristics) << 4) & 0xFF) | rate | (pp ? 0x40 : 0) | (pt ? 0x80 : 0);

    // Byte 3: width, aspect, colorimetry, sampling.
    const bool wide = IsWide(F);
    const bool is1080 = g == k1080 || g == k1080HR;
    const bool isQuad2160 = g == kQuad || g == kQuadHR || g == k2160 || g == k2160HR;
    const bool is4320 = g == k4320 || g == k4320HR;
    uint32_t byte3 = 0;
    // Becomes bit 14 of the word, the width flag that GetVideoFormat uses to choose between a
    // table and its wide counterpart. Stereo words leave it clear.
    if (wide && !s.stereoscopic)
        byte3 |= 0x40;
    // The aspect flag is written for narrow formats of the 1080, 2160 and 4320 groups. Its place
    // depends on the transport: a plain 0x85 word gets 0x20, which is bit 13, where
    // GetImageAspect16x9 looks for that standard; a level A 0x89 word gets 0x80, which is bit 15.
    if (is1080 && !wide)
        byte3 |= (s.level3GA || s.output6G) ? 0x80 : 0x20;
    else if (isQuad2160 && !wide)
        byte3 |= (s.output6G || s.output12G || s.level3GA) ? 0x80 : 0x20;
    else if (is4320 && !wide)
        byte3 |= (levelB && s.dualLink) ? 0x20 : 0x80;
    // The low colorimetry bit has a fixed place at 0x10. The SD and 720 groups carry no
    // colorimetry, so their value in the spec is ignored.
    if (is1080 || isQuad2160 || is4320) {
        const uint32_t colo = s.colorimetry;
        if (colo & 1)
            byte3 |= 0x10;
        if (colo & 2) {
            // For the 1080 and 2160 groups this is the same condition as for the aspect flag, so
            // the high colorimetry bit takes the position the flag does not use. Colorimetry 3 in
            // a narrow 0x85 word gives 0x20 | 0x10 | 0x80 = 0xB0, and GetColorimetry reads 3 back
            // from bits 12 and 15.
            const bool b1Low = is1080 ? (s.level3GA || s.output6G) : (s.output6G || s.output12G || s.level3GA);
            byte3 |= b1Low ? 0x20 : 0x80;
        }
    }
    const KDR7FrameBufferFormat pf = s.pixelFormat;
    uint32_t sampling;
    // KDR7_FBF_INVALID means that no frame buffer layout was given, so the sampling flag decides
    // alone. SetVPIDData relies on this for signals other than 48-bit RGB.
    if (pf == KDR7_FBF_INVALID) {
        sampling = s.rgbSampling ? VPIDSampling_GBR_444 : VPIDSampling_YUV_422;
    } else if (s.rgbSampling) {
        // Layouts with alpha are announced as four-component sampling.
        if (In(pf, {KDR7_FBF_ARGB, KDR7_FBF_RGBA, KDR7_FBF_ABGR, KDR7_FBF_10BIT_ARGB}))
            sampling = VPIDSampling_GBRA_4444;
        else if (In(pf, {KDR7_FBF_10BIT_YCBCR, KDR7_FBF_8BIT_YCBCR, KDR7_FBF_10BIT_RGB, KDR7_FBF_8BIT_YCBCR_YUY2,
                         KDR7_FBF_10BIT_DPX, KDR7_FBF_10BIT_YCBCR_DPX, KDR7_FBF_24BIT_RGB, KDR7_FBF_24BIT_BGR,
                         KDR7_FBF_10BIT_DPX_LE, KDR7_FBF_48BIT_RGB, KDR7_FBF_12BIT_RGB_PACKED,
                         KDR7_FBF_10BIT_RGB_PACKED}))
            sampling = VPIDSampling_GBR_444;
        else {
            *outVPID = 0;
            return true;
        }
    } else {
        // An RGB frame buffer without the RGB sampling flag is refused with a zero word. The
        // reverse is accepted above: a YCbCr buffer with RGB sampling gives GBR_444.
        if (In(pf, {KDR7_FBF_10BIT_YCBCR, KDR7_FBF_8BIT_YCBCR, KDR7_FBF_8BIT_YCBCR_YUY2, KDR7_FBF_10BIT_YCBCR_DPX}))
            sampling = VPIDSampling_YUV_422;
        else {
            *outVPID = 0;
            return true;
        }
    }
    // Sampling takes the low four bits of the byte, which the flags above leave free.
    byte3 |= sampling;

    // Byte 4: channel, stereo, luminance, interleave, bit depth.
    uint32_t byte4;
    // RGB and level B sensitive signals use a three-bit channel starting at bit 5, read by
    // GetDualLinkChannel; the rest use two bits from bit 6, read by GetChannel. Channel value 3
    // becomes 0x60 in the first form and 0xC0 in the second. With interleave the useChannel flag
    // is not consulted.
    if (s.twoSampleInterleave)
        byte4 = (s.rgbSampling || (levelB && IsLevelBSensitive(F))) ? (c << 5) : (c << 6);
    else
        byte4 = s.useChannel ? (c << 6) : 0;
    // Cuts off what the shift pushed past the byte, so that it cannot spill into byte 3 when the
    // word is put together.
    byte4 &= 0xFF;
    // The right eye flag is merged into bit 6, a position the channel number also uses, and audio
    // goes into bits 2 and 3.
    if (s.stereoscopic)
        byte4 |= (uint32_t(s.rightEye) << 6) | (uint32_t(s.audio) << 2);
    // Luminance shares no bit with either channel form, since the lower one starts at bit 5. SD
    // words leave it clear.
    if (g != kSD)
        byte4 |= uint32_t(s.luminance) << 4;
    if (s.twoSampleInterleave && (g == kQuad || g == kQuadHR))
        byte4 |= 0x04;
    // Twelve bits follow from the pixel layout alone; other layouts, including KDR7_FBF_INVALID,
    // are announced as ten.
    const bool twelve = pf == KDR7_FBF_48BIT_RGB || pf == KDR7_FBF_12BIT_RGB_PACKED;
    const bool full = s.rgbRange != KDR7VPIDRGBRange_Narrow;
    // There is no separate range bit: full and narrow are different codes of the two-bit depth
    // field. A full range YCbCr word gets the full code too, but GetRGBRange reports full for RGB
    // sampling only.
    byte4 |= twelve ? (full ? VPIDBitDepth_12_Full : VPIDBitDepth_12) : (full ? VPIDBitDepth_10_Full : VPIDBitDepth_10);
    byte4 &= 0xFF;

    *outVPID = (std << 24) | (byte2 << 16) | (byte3 << 8) | byte4;
    return true;
}

// Translates loose arguments into a VPIDSpec and infers the 3G level and the link count. Members
// not assigned here, such as stereoscopic and quadLinkOutput, keep what VPIDSpec itself sets up,
// so that type has to give them defaults.
bool CKDR7VPID::SetVPIDData(uint32_t & outVPID, KDR7VideoFormat format, bool isRGB, bool isRGB48Bit, bool isLevelB,
                            bool isTwoSampleInterleave, VPIDChannel channel, bool useChannel, bool is6G, bool is12G,
                            KDR7VPIDTransferCharacteristics transfer, KDR7VPIDColorimetry colorimetry,
                            KDR7VPIDLuminance luminance, KDR7VPIDRGBRange rgbRange) {
    VPIDSpec s;
    s.videoFormat = format;
    // The 48-bit layout is passed on because it selects twelve bits in byte 4. It needs isRGB as
    // well: with isRGB false the builder refuses this layout and writes zero.
    s.pixelFormat = isRGB48Bit ? KDR7_FBF_48BIT_RGB : KDR7_FBF_INVALID;
    s.rgbSampling = isRGB;
    s.level3GB = isLevelB;
    // Level A is not an argument. It follows from the format being a high-rate one that is not
    // sent as level B.
    s.level3GA = Is3GMappedHighRate(format) ? !isLevelB : false;
    // RGB counts as dual link at every rate, which is why a 1080p RGB signal without a level
    // becomes 0x87 and not 0x85.
    s.dualLink = isRGB || (isLevelB && IsDualStream1080B(format));
    s.twoSampleInterleave = isTwoSampleInterleave;
    s.channel = channel;
    s.useChannel = useChannel;
    s.output6G = is6G;
    s.output12G = is12G;
    s.transferCharacteristics = transfer;
    s.colorimetry = colorimetry;
    s.luminance = luminance;
    s.rgbRange = rgbRange;
    return SetVPIDFromSpec(&outVPID, &s);
}

// The two unnamed flags have no effect. Level B and interleave are fixed to false, so a high-rate
// format passed here is encoded as level A.
bool CKDR7VPID::SetVPIDData(uint32_t & outVPID, KDR7VideoFormat format, KDR7FrameBufferFormat pixelFormat, bool,
                            bool, VPIDChannel channel, bool useChannel) {
    return SetVPIDData(outVPID, format, IsRGBPixelFormat(pixelFormat), pixelFormat == KDR7_FBF_48BIT_RGB, false, false,
                       channel, useChannel, false, false, KDR7VPIDTransfer_SDR, KDR7VPIDColorimetry_Rec709,
                       KDR7VPIDLuminance_YCbCr, KDR7VPIDRGBRange_Narrow);
}

// Writes into this object's word. If the combination cannot be encoded the call still returns true
// and the old word is replaced by zero, so check IsValid afterwards. The two flags are passed on
// to an overload that ignores them.
bool CKDR7VPID::SetVPID(KDR7VideoFormat format, KDR7FrameBufferFormat pixelFormat, bool flag1, bool flag2,
                        VPIDChannel channel) {
    return SetVPIDData(m_uVPID, format, pixelFormat, flag1, flag2, channel, true);
}

// Same effect on the stored word as the overload above, but level and interleave are the caller's
// choice. The channel is written, and transfer, colorimetry, luminance and range are fixed to the
// values below.
bool CKDR7VPID::SetVPID(KDR7VideoFormat format, bool isRGB, bool isRGB48Bit, bool isLevelB, bool isTwoSampleInterleave,
                        VPIDChannel channel) {
    return SetVPIDData(m_uVPID, format, isRGB, isRGB48Bit, isLevelB, isTwoSampleInterleave, channel, true, false,
                       false, KDR7VPIDTransfer_SDR, KDR7VPIDColorimetry_Rec709, KDR7VPIDLuminance_YCbCr,
                       KDR7VPIDRGBRange_Narrow);
}

// ============================================================ fields

CKDR7VPID & CKDR7VPID::operator=(const CKDR7VPID & other) {
    if (this != &other)
        m_uVPID = other.m_uVPID;
    return *this;
}

// Bit 31 is also the top bit of the standard byte, so a standard of 0x80 or more implies version
// 1.
VPIDVersion CKDR7VPID::GetVersion() const { return VPIDVersion((m_uVPID >> 31) & 1); }
// The shift leaves just eight bits, so no mask is needed. The version bit is part of the result,
// as in 0x85.
VPIDStandard CKDR7VPID::GetStandard() const { return VPIDStandard(m_uVPID >> 24); }
bool CKDR7VPID::GetProgressiveTransport() const { return (m_uVPID >> 23) & 1; }
bool CKDR7VPID::GetProgressivePicture() const { return (m_uVPID >> 22) & 1; }
KDR7VPIDTransferCharacteristics CKDR7VPID::GetTransferCharacteristics() const {
    return KDR7VPIDTransferCharacteristics((m_uVPID >> 20) & 3);
}
VPIDPictureRate CKDR7VPID::GetPictureRate() const { return VPIDPictureRate((m_uVPID >> 16) & 0xF); }
VPIDSampling CKDR7VPID::GetSampling() const { return VPIDSampling((m_uVPID >> 8) & 0xF); }
// Two-bit form of the channel. It overlaps the three-bit form below, and the word does not say
// which one was written: a low byte of 0x60 reads as 1 here and as 3 through GetDualLinkChannel.
VPIDChannel CKDR7VPID::GetChannel() const { return VPIDChannel((m_uVPID >> 6) & 3); }
VPIDChannel CKDR7VPID::GetDualLinkChannel() const { return VPIDChannel((m_uVPID >> 5) & 7); }
KDR7VPIDLuminance CKDR7VPID::GetLuminance() const { return KDR7VPIDLuminance((m_uVPID >> 4) & 1); }
VPIDBitDepth CKDR7VPID::GetBitDepth() const { return VPIDBitDepth(m_uVPID & 3); }
// Tests the version bit only. A word with an unlisted standard such as 0x9C still counts as valid,
// and GetVideoFormat then returns unknown.
bool CKDR7VPID::IsValid() const { return GetVersion() == VPIDVersion_1; }

bool CKDR7VPID::UsesAlternateByte3() const { return IsAlternateByte3Standard(GetStandard()); }

// For 0x85C52001 the standard is on the alternate list, so bit 13 is read and the result is true.
bool CKDR7VPID::GetImageAspect16x9() const { return (m_uVPID >> (UsesAlternateByte3() ? 13 : 15)) & 1; }

KDR7VPIDColorimetry CKDR7VPID::GetColorimetry() const {
    // The low bit is bit 12 in both layouts; just the high bit moves, from 13 to 15.
    if (UsesAlternateByte3())
        return KDR7VPIDColorimetry(((m_uVPID >> 12) & 1) | (((m_uVPID >> 15) & 1) << 1));
    return KDR7VPIDColorimetry((m_uVPID >> 12) & 3);
}

bool CKDR7VPID::IsRGBSampling() const {
    const VPIDSampling s = GetSampling();
    return s == VPIDSampling_GBR_444 || s == VPIDSampling_GBRA_4444 || s == VPIDSampling_GBRD_4444;
}

KDR7VPIDRGBRange CKDR7VPID::GetRGBRange() const {
    // Range is derived from the depth code and counts only with RGB sampling. A YCbCr word with a
    // full range code reports narrow.
    const VPIDBitDepth d = GetBitDepth();
    return (IsRGBSampling() && (d == VPIDBitDepth_10_Full || d == VPIDBitDepth_12_Full)) ? KDR7VPIDRGBRange_Full
                                                                                       : KDR7VPIDRGBRange_Narrow;
}

bool CKDR7VPID::IsStandard3Ga() const { return In(GetStandard(), {0x88, 0x89, 0x94, 0x97}); }
bool CKDR7VPID::IsStandardMultiLink4320() const { return In(GetStandard(), {0xD0, 0xD2}); }
bool CKDR7VPID::IsStandardTwoSampleInterleave() const { return In(GetStandard(), {0x96, 0x97, 0x98}); }

// Decodes the word in the opposite direction to SetVPIDFromSpec. The standard selects the family,
// and the progressive bits, width flag and rate then select a table and a slot. An empty slot
// gives KDR7_FORMAT_UNKNOWN.
KDR7VideoFormat CKDR7VPID::GetVideoFormat() const {
    const uint32_t s = GetStandard();
    const bool pp = GetProgressivePicture(), pt = GetProgressiveTransport();
    // The four-bit mask keeps the index inside the sixteen-entry tables for whatever word is
    // stored.
    const uint32_t r = GetPictureRate() & 0xF;
    const bool w = (m_uVPID >> 14) & 1;
    switch (s) {
    case 0x81:
        // SD goes by frame rate alone: 2997 means 525 lines and 2500 means 625 lines.
        return r == 6 ? KDR7_FORMAT_525_5994 : r == 5 ? KDR7_FORMAT_625_5000 : KDR7_FORMAT_UNKNOWN;
    // The single link code accepts the three high rates only. The same 720p format at 2398 or 2500
    // decodes under 0x88 or 0x8B, which use the table.
    case 0x84:
        return r == 9 ? KDR7_FORMAT_720p_5000
               : r == 10 ? KDR7_FORMAT_720p_5994
               : r == 11 ? KDR7_FORMAT_720p_6000
                         : KDR7_FORMAT_UNKNOWN;
    case 0x88:
    case 0x8B:
        return stTable720p[r];
    case 0x85: case 0x87: case 0x89: case 0x8A: case 0x8C: case 0x94: case 0xC1:
        // Without the progressive picture bit the format is interlaced, and the transport bit is
        // not looked at.
        if (pp)
            return pt ? (w ? stTable2048p[r] : stTable1920p[r]) : (w ? stTable2048psf[r] : stTable1920psf[r]);
        // There are no interlaced formats at 2K width, so the width flag rules out a match.
        return w ? KDR7_FORMAT_UNKNOWN : stTable1920i[r];
    // The progressive picture bit plays no part here; the transport bit separates p from psf.
    case 0x96: case 0x97: case 0x98:
        return pt ? (w ? stTable4096pSID[r] : stTable3840pSID[r]) : (w ? stTable4096psfSID[r] : stTable3840psfSID[r]);
    // For these standards width and rate are enough, and neither progressive bit is consulted.
    case 0xC0: case 0xCE: case 0xD1:
        return w ? stTable4096pTSI[r] : stTable3840pTSI[r];
    case 0xD0: case 0xD2:
        return w ? stTable8192p[r] : stTable7680p[r];
    // Standards without a case end here, among them the stereo codes 0x8E, 0x8F, 0x91, 0x92 and
    // 0xB1 that the builder can write.
    default:
        return KDR7_FORMAT_UNKNOWN;
    }
}

// Stores the word unchecked, including zero. Like the other setters that return the object, it can
// be chained.
CKDR7VPID & CKDR7VPID::SetVPID(uint32_t word) {
    m_uVPID = word;
    return *this;
}

CKDR7VPID & CKDR7VPID::SetVersion(VPIDVersion v) {
    // Touches bit 31, which SetStandard also writes, so the later call wins. Setting version 0
    // after standard 0x85 leaves a standard byte of 0x05.
    m_uVPID = (m_uVPID & 0x7FFFFFFFu) | ((uint32_t(v) & 1) << 31);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetStandard(VPIDStandard s) {
    // Replaces the version bit along with the standard. The rest of the word stays in place, even
    // when the new standard lays out byte 3 differently: going from 0x85 to 0x89 makes an aspect
    // flag in bit 13 read as the high colorimetry bit. Set the standard first, then aspect and
    // colorimetry.
    m_uVPID = (m_uVPID & 0x00FFFFFFu) | ((uint32_t(s) & 0xFF) << 24);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetProgressiveTransport(bool set) {
    m_uVPID = (m_uVPID & ~(1u << 23)) | (uint32_t(set) << 23);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetProgressivePicture(bool set) {
    m_uVPID = (m_uVPID & ~(1u << 22)) | (uint32_t(set) << 22);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetTransferCharacteristics(KDR7VPIDTransferCharacteristics v) {
    // The value is masked to its field before it is merged, so a too large argument loses its
    // upper bits but cannot disturb the progressive bits next to it. The other field setters work
    // the same way.
    m_uVPID = (m_uVPID & ~(3u << 20)) | ((uint32_t(v) & 3) << 20);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetPictureRate(VPIDPictureRate r) {
    m_uVPID = (m_uVPID & ~(0xFu << 16)) | ((uint32_t(r) & 0xF) << 16);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetSampling(VPIDSampling s) {
    m_uVPID = (m_uVPID & ~(0xFu << 8)) | ((uint32_t(s) & 0xF) << 8);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetChannel(VPIDChannel c) {
    // Leaves bit 5 alone. After an earlier SetDualLinkChannel that bit can remain set and affect
    // what GetDualLinkChannel returns.
    m_uVPID = (m_uVPID & ~(3u << 6)) | ((uint32_t(c) & 3) << 6);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetDualLinkChannel(VPIDChannel c) {
    // Overwrites the two bits of the shorter channel field as well, so use one of the two channel
    // setters for a given word.
    m_uVPID = (m_uVPID & ~(7u << 5)) | ((uint32_t(c) & 7) << 5);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetLuminance(KDR7VPIDLuminance l) {
    m_uVPID = (m_uVPID & ~(1u << 4)) | ((uint32_t(l) & 1) << 4);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetBitDepth(VPIDBitDepth d) {
    m_uVPID = (m_uVPID & ~3u) | (uint32_t(d) & 3);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetImageAspect16x9(bool set) {
    // The position follows the standard stored at this moment, so SetStandard has to be called
    // first.
    const unsigned bit = UsesAlternateByte3() ? 13 : 15;
    m_uVPID = (m_uVPID & ~(1u << bit)) | (uint32_t(set) << bit);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetColorimetry(KDR7VPIDColorimetry c) {
    const uint32_t v = uint32_t(c) & 3;
    // Needs the standard in place, as for the aspect flag. Value 2 sets bit 15 and clears bit 12
    // under 0x85, and sets bit 13 and clears bit 12 under 0x89. The aspect flag is left alone in
    // both layouts.
    if (UsesAlternateByte3())
        m_uVPID = (m_uVPID & ~((1u << 12) | (1u << 15))) | ((v & 1) << 12) | ((v >> 1) << 15);
    else
        m_uVPID = (m_uVPID & ~(3u << 12)) | (v << 12);
    return *this;
}

CKDR7VPID & CKDR7VPID::SetRGBRange(KDR7VPIDRGBRange range) {
    const VPIDBitDepth d = GetBitDepth();
    // Full range is granted to RGB sampling only, so call SetSampling before this. With YCbCr
    // sampling the request ends in the narrow code.
    const bool full = range != KDR7VPIDRGBRange_Narrow && IsRGBSampling();
    // Keeps the depth and swaps the range: ten-bit codes stay ten-bit, and the two remaining codes
    // are the twelve-bit pair.
    if (d == VPIDBitDepth_10_Full || d == VPIDBitDepth_10)
        SetBitDepth(full ? VPIDBitDepth_10_Full : VPIDBitDepth_10);
    else
        SetBitDepth(full ? VPIDBitDepth_12_Full : VPIDBitDepth_12);
    return *this;
}

// A zero word has version 0, which is what IsValid rejects.
CKDR7VPID & CKDR7VPID::MakeInvalid() { return SetVPID(0); }

bool CKDR7VPID::VPIDStandardIsSingleLink(VPIDStandard s) {
    // Print, PrintPretty and GetInfo use this list for the link count and show a standard that is
    // not on it, even an unknown one, as multiple links.
    return In(s, {0x81, 0x83, 0x84, 0x85, 0x88, 0x89, 0x8B, 0x8C, 0x8D, 0xB0, 0xB2, 0xB5, 0xC0, 0xC1, 0xC2, 0xCE, 0xCF});
}
bool CKDR7VPID::VPIDStandardIsDualLink(VPIDStandard s) {
    // The link groups are not exclusive: 0x98 and 0xD2 are listed both here and as quad link, and
    // 0xA2 is both quad and octa link. A true result does not rule out the others.
    return In(s, {0x82, 0x86, 0x87, 0x8A, 0x8E, 0x8F, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x98, 0xA1, 0xB4, 0xD0, 0xD1,
                  0xD2});
}
bool CKDR7VPID::VPIDStandardIsQuadLink(VPIDStandard s) {
    return In(s, {0x90, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0xA2, 0xD2});
}
bool CKDR7VPID::VPIDStandardIsOctLink(VPIDStandard s) { return In(s, {0xA0, 0xA2}); }

// ============================================================ texts

std::string CKDR7VPID::VersionString(VPIDVersion v) {
    // A value outside the two versions gives an empty string. The other text functions here treat
    // unknown values the same way.
    return v == VPIDVersion_0 ? "VPIDVersion_0" : v == VPIDVersion_1 ? "VPIDVersion_1" : "";
}

std::string CKDR7VPID::StandardString(VPIDStandard v) {
    const StandardText * s = FindStandard(v);
    return s ? s->name : "";
}

std::string CKDR7VPID::VPIDStandardToString(VPIDStandard v) {
    const StandardText * s = FindStandard(v);
    return s ? s->display : "";
}

std::string CKDR7VPID::VPIDVersionToString(VPIDVersion v) { return v == 0 ? "0" : v == 1 ? "1" : ""; }

std::string CKDR7VPID::PictureRateString(VPIDPictureRate v) {
    // Indexed by the rate code, so the order must match VPIDPictureRate and the rate tables at the
    // top.
    static const char * const kNames[16] = {
        "VPIDPictureRate_None",      "VPIDPictureRate_Reserved1", "VPIDPictureRate_2398",      "VPIDPictureRate_2400",
        "VPIDPictureRate_4795",      "VPIDPictureRate_2500",      "VPIDPictureRate_2997",      "VPIDPictureRate_3000",
        "VPIDPictureRate_4800",      "VPIDPictureRate_5000",      "VPIDPictureRate_5994",      "VPIDPictureRate_6000",
        "VPIDPictureRate_ReservedC", "VPIDPictureRate_ReservedD", "VPIDPictureRate_ReservedE", "VPIDPictureRate_ReservedF"};
    // Values from GetPictureRate fit in four bits and pass this test; it guards against a larger
    // value cast by a caller.
    return v < 16 ? kNames[v] : "";
}

std::string CKDR7VPID::SamplingString(VPIDSampling v) {
    // Indexed by the sampling code, so reserved codes keep their own entries to hold the later
    // ones in place.
    static const char * const kNames[16] = {
        "VPIDSampling_YUV_422",   "VPIDSampling_YUV_444",   "VPIDSampling_GBR_444",   "VPIDSampling_YUV_420",
        "VPIDSampling_YUVA_4224", "VPIDSampling_YUVA_4444", "VPIDSampling_GBRA_4444", "VPIDSampling_Reserved7",
        "VPIDSampling_YUVD_4224", "VPIDSampling_YUVD_4444", "VPIDSampling_GBRD_4444", "VPIDSampling_ReservedB",
        "VPIDSampling_ReservedC", "VPIDSampling_ReservedD", "VPIDSampling_ReservedE", "VPIDSampling_XYZ_444"};
    return v < 16 ? kNames[v] : "";
}

// The text counts from one while the code counts from zero, so value 0 gives VPIDChannel_1.
std::string CKDR7VPID::ChannelString(VPIDChannel v) { return v < 8 ? "VPIDChannel_" + std::to_string(v + 1) : ""; }
std::string CKDR7VPID::LinkString(VPIDLink v) { return v < 8 ? "VPIDLink_" + std::to_string(v + 1) : ""; }

std::string CKDR7VPID::DynamicRangeString(VPIDDynamicRange v) {
    static const char * const kNames[4] = {"VPIDDynamicRange_100", "VPIDDynamicRange_200", "VPIDDynamicRange_400",
                                           "VPIDDynamicRange_Reserved3"};
    return v < 4 ? kNames[v] : "";
}

std::string CKDR7VPID::BitDepthString(VPIDBitDepth v) {
    // Codes 0 and 3 are the full range ones, so the order is not symmetrical and must not be
    // rearranged.
    static const char * const kNames[4] = {"VPIDBitDepth_10_Full", "VPIDBitDepth_10", "VPIDBitDepth_12",
                                           "VPIDBitDepth_12_Full"};
    return v < 4 ? kNames[v] : "";
}

std::string CKDR7VPID::AudioString(VPIDAudio v) {
    static const char * const kNames[4] = {"VPIDAudio_Unknown", "VPIDAudio_Copied", "VPIDAudio_Additional",
                                           "VPIDAudio_Reserved"};
    return v < 4 ? kNames[v] : "";
}

// The text forms show the stored word as it is; every field they name is read
// through the virtual getters.
std::ostream & CKDR7VPID::Print(std::ostream & os) const {
    // The width applies to the next output only, but base, letter case and fill character stay on
    // the stream, so they are set back right after the word. They return to decimal, lower case
    // and blank, whatever the caller had set before.
    os << "VPID 0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << m_uVPID << std::dec
       << std::setfill(' ') << std::nouppercase << ": v" << VPIDVersionToString(GetVersion());
    // Without version 1 the remaining fields are not interpreted, and the line ends after the
    // version.
    if (!IsValid())
        return os;
    os << " " << VPIDStandardToString(GetStandard()) << " " << KDR7VideoFormatToString(GetVideoFormat(), false)
       << " rate=" << KDR7VPIDPictureRateLabel(GetPictureRate()) << " samp=" << KDR7VPIDSamplingLabel(GetSampling())
       << " chan=" << KDR7VPIDChannelLabel(GetChannel())
       << " links=" << (VPIDStandardIsSingleLink(GetStandard()) ? "1" : "mult")
       << " bitd=" << KDR7VPIDBitDepthLabel(GetBitDepth()) << " 3Ga=" << YN(IsStandard3Ga())
       << " tsi=" << YN(IsStandardTwoSampleInterleave()) << " 16x9=" << YN(GetImageAspect16x9())
       << " xfer=" << KDR7VPIDTransferLabel(GetTransferCharacteristics())
       << " colo=" << KDR7VPIDColorimetryLabel(GetColorimetry()) << " lumi=" << KDR7VPIDLuminanceLabel(GetLuminance())
       << " rng=" << KDR7VPIDRGBRangeLabel(GetRGBRange());
    return os;
}

std::ostream & CKDR7VPID::PrintPretty(std::ostream & os) const {
    os << "VPID 0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << m_uVPID << std::dec
       << std::setfill(' ') << std::nouppercase << std::endl;
    os << "Version = " << VPIDVersionToString(GetVersion()) << std::endl;
    // An invalid word yields just the raw value and the version, as in Print.
    if (!IsValid())
        return os;
    os << "Standard =\t" << VPIDStandardToString(GetStandard()) << std::endl;
    os << "Format =  " << KDR7VideoFormatToString(GetVideoFormat(), false) << std::endl;
    os << "Frame Rate = " << KDR7VPIDPictureRateLabel(GetPictureRate()) << std::endl;
    os << "Sampling = " << KDR7VPIDSamplingLabel(GetSampling()) << std::endl;
    os << "Channel = " << KDR7VPIDChannelLabel(GetChannel()) << std::endl;
    os << "Links = " << (VPIDStandardIsSingleLink(GetStandard()) ? "1" : "mult") << std::endl;
    os << "Bit Depth =" << KDR7VPIDBitDepthLabel(GetBitDepth()) << std::endl;
    os << "3Ga= " << YN(IsStandard3Ga()) << std::endl;
    os << "TSI = " << YN(IsStandardTwoSampleInterleave()) << std::endl;
    os << "16x9 = " << YN(GetImageAspect16x9()) << std::endl;
    os << "Xfer Char = " << KDR7VPIDTransferLabel(GetTransferCharacteristics()) << std::endl;
    os << "Colorimetry =" << KDR7VPIDColorimetryLabel(GetColorimetry()) << std::endl;
    os << "Luminance = " << KDR7VPIDLuminanceLabel(GetLuminance()) << std::endl;
    os << "RGB Range = " << KDR7VPIDRGBRangeLabel(GetRGBRange()) << std::endl;
    return os;
}

std::vector<std::pair<std::string, std::string>> &
CKDR7VPID::GetInfo(std::vector<std::pair<std::string, std::string>> & info) const {
    // Shortens the repeated append calls; it captures the caller's list by reference, so the
    // entries go straight into it.
    auto add = [&info](const std::string & label, const std::string & value) {
        ZUKSystemInfo::append(info, label, value);
    };
    add("Raw Value", Hex8(m_uVPID));
    add("Version", VPIDVersionToString(GetVersion()));
    // An invalid word adds the raw value and version and returns the same list, so callers should
    // not expect the later labels to be present.
    if (!IsValid())
        return info;
    add("Standard", VPIDStandardToString(GetStandard()));
    add("Video Format", KDR7VideoFormatToString(GetVideoFormat(), false));
    add("Progressive Transport", YesNo(GetProgressiveTransport()));
    add("Progressive Picture", YesNo(GetProgressivePicture()));
    add("Frame Rate", KDR7VPIDPictureRateLabel(GetPictureRate()));
    add("Sampling", KDR7VPIDSamplingLabel(GetSampling()));
    add("Channel", KDR7VPIDChannelLabel(GetChannel()));
    add("Links", VPIDStandardIsSingleLink(GetStandard()) ? "1" : "multiple");
    add("Bit Depth", KDR7VPIDBitDepthLabel(GetBitDepth()));
    add("3Ga", YesNo(IsStandard3Ga()));
    add("Two Sample Interleave", YesNo(IsStandardTwoSampleInterleave()));
    add("Aspect Ratio", GetImageAspect16x9() ? "16x9" : "4x3");
    add("Xfer Characteristics", KDR7VPIDTransferLabel(GetTransferCharacteristics()));
    add("Colorimetry", KDR7VPIDColorimetryLabel(GetColorimetry()));
    add("Luminance", KDR7VPIDLuminanceLabel(GetLuminance()));
    add("RGB Range", KDR7VPIDRGBRangeLabel(GetRGBRange()));
    return info;
}

std::string CKDR7VPID::AsString(bool inLongForm) const {
    // The long form is built from the GetInfo entries, and the short form is the single line that
    // Print writes.
    if (inLongForm) {
        std::vector<std::pair<std::string, std::string>> info;
        GetInfo(info);
        return ZUKSystemInfo::ToString(info, 0, 3);
    }
    std::ostringstream os;
    Print(os);
    return os.str();
}

// Streams the one-line form; the multi-line form has to be asked for through PrintPretty.
std::ostream & operator<<(std::ostream & os, const CKDR7VPID & vpid) { return vpid.Print(os); }
