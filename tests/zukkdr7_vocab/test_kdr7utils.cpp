// Format, frame-rate, audio-cadence and connector-mapping utilities.
#include "kdr7utils.h"

#include "kdr7devicefeatures.h"
#include "kdr7enumstrings.h"
#include "kdr7publicinterface.h"
#include "kdr7sdkutils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the format, frame-rate, audio and mapping helpers, largely by sweeping integer ranges
// cast to the enumerations, so that gaps and out-of-range values are exercised along with the
// named ones. Expected results come from a second source where there is one: the text of the
// format identifier, the inverse function or a closed form; elsewhere they are literal tables. The
// small string helpers read raster, rate and suffix out of the identifier, and an empty identifier
// marks a value without a name. The tests share no state and can run in any order.
std::string Ident(uint32_t v) { return KDR7VideoFormatString(KDR7VideoFormat(v)); }
bool Contains(const std::string & s, const char * p) { return s.find(p) != std::string::npos; }
bool EndsWith(const std::string & s, const char * p) {
    const size_t n = std::strlen(p);
    // The size test comes first because s.size() - n would wrap for a string shorter than the
    // suffix, as happens with the empty identifier of an unnamed value.
    return s.size() >= n && s.compare(s.size() - n, n, p) == 0;
}

// The rate digits the identifier carries ("KDR7_FORMAT_1080i_5994" -> 5994).
uint32_t IdentRate(const std::string & id) {
    // Stays 0 when no group qualifies, for example for an empty identifier.
    uint32_t best = 0;
    size_t pos = 0;
    while ((pos = id.find('_', pos)) != std::string::npos) {
        ++pos;
        size_t end = pos;
        while (end < id.size() && isdigit(static_cast<unsigned char>(id[end])))
            ++end;
        // A rate is a group of at least four digits that directly follows an underscore and ends
        // at another one or at the end of the text. In "1080psf_2997_2" the group 1080 is followed
        // by a letter, 2997 qualifies, and the final 2 is too short to replace it.
        if (end - pos >= 4 && (end == id.size() || id[end] == '_'))
            best = std::stoul(id.substr(pos, end - pos));
    }
    return best;
}

// Rebuilds rate and geometry from each identifier and compares them with the lookup functions. A
// new format therefore needs a name in the same pattern, and the count at the end must be raised
// with it.
TEST(KDR7FormatTable, EveryFormatHasTheStandardGeometryAndRateOfItsName) {
    int named = 0;
    for (uint32_t v = 0; v <= 415; ++v) {
        SCOPED_TRACE(v);
        const KDR7VideoFormat f = KDR7VideoFormat(v);
        const std::string id = Ident(v);
        const KDR7FrameGeometry g = GetKDR7FrameGeometryFromVideoFormat(f);
        const KDR7FrameRate r = GetKDR7FrameRateFromVideoFormat(f);
        const KDR7Standard s = GetKDR7StandardFromVideoFormat(f);
        // Unnamed values must give the invalid result from all three lookups. Validity is not
        // checked here, because IsValidKDR7VideoFormat works on ranges and accepts some unnamed
        // values, such as 216.
        if (id.empty()) {
            EXPECT_EQ(g, KDR7_FG_INVALID);
            EXPECT_EQ(r, KDR7_FRAMERATE_UNKNOWN);
            EXPECT_EQ(s, KDR7_STANDARD_INVALID);
            continue;
        }
        ++named;
        EXPECT_TRUE(IsValidKDR7VideoFormat(f));
        // Rate: the identifier's rate, halved for 1080i (field rate) and level B.
        uint32_t expected = IdentRate(id);
        // Values 1 to 3, 32 and 33 are the interlaced formats, whose names give fields per second.
        // Level-B names give the full picture rate while the lookup returns half of it, as with
        // 4x4096x2160p_6000_B and 30 frames.
        const bool halved = (v >= 1 && v <= 3) || v == 32 || v == 33 || IsVideoFormatB(f);
        // The 4795 case is needed because integer division would give 2397, where the table's
        // scale is 2398. 5994 halves exactly to 2997, and rates such as 5000 take the plain
        // division.
        if (halved)
            expected = expected == 5994 ? 2997 : expected == 4795 ? 2398 : expected / 2;
        EXPECT_EQ(GetScaleFromFrameRate(r), expected) << id;
        // Geometry from the raster in the name.
        KDR7FrameGeometry eg = KDR7_FG_INVALID;
        // The order of the tests matters, since longer raster names contain shorter ones:
        // "4x3840x2160" also holds "3840x2160", and "4x1920x1080" also holds "1080". "FORMAT_2K_"
        // likewise has to be tried before "_2K_". Testing a short pattern first would assign the
        // smaller geometry.
        if (Contains(id, "4x4096x2160")) eg = KDR7_FG_4x4096x2160;
        else if (Contains(id, "4x3840x2160")) eg = KDR7_FG_4x3840x2160;
        else if (Contains(id, "4x2048x1080") || Contains(id, "4096x2160")) eg = KDR7_FG_4x2048x1080;
        else if (Contains(id, "4x1920x1080") || Contains(id, "3840x2160")) eg = KDR7_FG_4x1920x1080;
        else if (Contains(id, "FORMAT_2K_")) eg = KDR7_FG_2048x1556;
        else if (Contains(id, "_2K_")) eg = KDR7_FG_2048x1080;
        else if (Contains(id, "1080")) eg = KDR7_FG_1920x1080;
        else if (Contains(id, "720p")) eg = KDR7_FG_1280x720;
        else if (Contains(id, "525")) eg = KDR7_FG_720x486;
        else if (Contains(id, "625")) eg = KDR7_FG_720x576;
        EXPECT_EQ(g, eg) << id;
        // Level-B quad formats and everything from 410 up have no standard.
        if (v >= 410 || (IsVideoFormatB(f) && v > 121)) {
            EXPECT_EQ(s, KDR7_STANDARD_INVALID) << id;
        } else {
            EXPECT_NE(s, KDR7_STANDARD_INVALID) << id;
        }
    }
    // An identifier that goes missing would turn its value into an unnamed one and skip the checks
    // on its raster and rate; the count notices the change.
    EXPECT_EQ(named, 155);
    // The same picture has two standards: level B is carried as interlaced 1080, level A as 1080p.
    EXPECT_EQ(GetKDR7StandardFromVideoFormat(KDR7_FORMAT_1080p_5994_B), KDR7_STANDARD_1080);
    EXPECT_EQ(GetKDR7StandardFromVideoFormat(KDR7_FORMAT_1080p_5994_A), KDR7_STANDARD_1080p);
    EXPECT_EQ(GetKDR7FrameRateFromVideoFormat(KDR7_FORMAT_4x4096x2160p_6000_B), KDR7_FRAMERATE_3000);
    EXPECT_FALSE(IsValidKDR7VideoFormat(KDR7VideoFormat(31)));
    EXPECT_TRUE(IsValidKDR7VideoFormat(KDR7VideoFormat(216)));  // inside a range, unnamed
}

// Compares the yes/no predicates with the text of the identifier over the whole sweep. Unnamed
// values have an empty identifier, so for them the PSF and level-B predicates must answer false.
TEST(KDR7FormatTable, PredicatesAgreeWithTheIdentifiers) {
    for (uint32_t v = 0; v <= 415; ++v) {
        const KDR7VideoFormat f = KDR7VideoFormat(v);
        const std::string id = Ident(v);
        SCOPED_TRACE(id);
        EXPECT_EQ(IsPSF(f), Contains(id, "psf"));
        EXPECT_EQ(IsVideoFormatB(f), EndsWith(id, "_B"));
        // Checked in one direction only: a format without the suffix may also count as level A.
        // The next check still forbids being both A and B.
        if (EndsWith(id, "_A")) {
            EXPECT_TRUE(IsVideoFormatA(f));
        }
        EXPECT_FALSE(IsVideoFormatA(f) && IsVideoFormatB(f));
        // The 8K names contain the 4K names "3840x2160" and "4096x2160", so is4K has to exclude
        // is8K explicitly.
        const bool is8K = Contains(id, "4x3840x2160") || Contains(id, "4x4096x2160");
        const bool is4K = !is8K && (Contains(id, "4x1920x1080") || Contains(id, "4x2048x1080") ||
                                    Contains(id, "3840x2160") || Contains(id, "4096x2160"));
        // Nothing is demanded of the size predicates for unnamed values, which may lie inside a
        // range that a predicate covers.
        if (!id.empty()) {
            EXPECT_EQ(Is8KFormat(f), is8K);
            EXPECT_EQ(Is4KFormat(f), is4K);
            EXPECT_EQ(Is2KFormat(f), Contains(id, "_2K_"));
        }
        // Picture and transport are separate questions. PSF and level-B formats have a progressive
        // picture but an interlaced transport, so here only the true interlaced formats answer
        // false, and unnamed values count as progressive.
        const bool interlacedPicture = (v >= 1 && v <= 3) || v == 32 || v == 33;
        EXPECT_EQ(IsProgressivePicture(f), !interlacedPicture);
    }
    EXPECT_TRUE(IsProgressivePicture(KDR7_FORMAT_UNKNOWN));
    EXPECT_FALSE(IsProgressiveTransport(KDR7_FORMAT_1080psf_2398));
    EXPECT_TRUE(IsProgressiveTransport(KDR7_FORMAT_1080p_5000_A));
    EXPECT_FALSE(IsProgressiveTransport(KDR7_FORMAT_1080p_5000_B));
    // These two calls take a standard instead of a format; the overload is chosen by the
    // enumeration type, so a cast to a plain integer would not do.
    EXPECT_TRUE(IsProgressiveTransport(KDR7_STANDARD_8192));
    EXPECT_FALSE(IsProgressiveTransport(KDR7_STANDARD_3840i));
}

// Goes from each format to its quad-sized one and back, with both settings of the square flag. Two
// quad formats may share one quarter, as 82 and 202 both lead to 28, so the trip is only required
// to return when it starts from the smaller format.
TEST(KDR7FormatTable, QuadAndQuarterAreInverses) {
    int produced = 0;
    for (uint32_t v = 0; v <= 415; ++v) {
        const KDR7VideoFormat f = KDR7VideoFormat(v);
        for (bool square : {false, true}) {
            const KDR7VideoFormat q = GetQuadSizedVideoFormat(f, square);
            // Getting the input back means that the format has no quad form, which is the normal
            // answer for 1080i and for unnamed values.
            if (q == f)
                continue;
            ++produced;
            EXPECT_EQ(GetQuarterSizedVideoFormat(q), f) << v << " -> " << q;
            // Only the raster may grow: rate and level must survive the step.
            EXPECT_EQ(GetKDR7FrameRateFromVideoFormat(q), GetKDR7FrameRateFromVideoFormat(f)) << v;
            EXPECT_EQ(IsVideoFormatB(q), IsVideoFormatB(f)) << v;
        }
    }
    // Without this bound a map that returned its input every time would skip all the checks above
    // and pass.
    EXPECT_GT(produced, 90);
    // Quarter of a value the quad map never produces is the value itself.
    for (uint32_t v : {98u, 99u, 108u, 109u, 258u, 259u, 265u, 266u, 1u, 0u})
        EXPECT_EQ(GetQuarterSizedVideoFormat(KDR7VideoFormat(v)), KDR7VideoFormat(v));
    EXPECT_EQ(GetQuadSizedVideoFormat(KDR7_FORMAT_1080i_5000, false), KDR7_FORMAT_1080i_5000);
    EXPECT_EQ(GetQuadSizedVideoFormat(KDR7_FORMAT_1080i_5000, true), KDR7_FORMAT_1080i_5000);
    // From 203 both flag settings give the same 350, whereas some smaller formats have two quad
    // forms.
    EXPECT_EQ(GetQuadSizedVideoFormat(KDR7VideoFormat(203), false), KDR7VideoFormat(350));
    EXPECT_EQ(GetQuadSizedVideoFormat(KDR7VideoFormat(203), true), KDR7VideoFormat(350));
    EXPECT_EQ(GetQuarterSizedVideoFormat(KDR7VideoFormat(82)), KDR7VideoFormat(28));
    EXPECT_EQ(GetQuarterSizedVideoFormat(KDR7VideoFormat(202)), KDR7VideoFormat(28));
    EXPECT_EQ(GetQuarterSizedVideoFormat(KDR7VideoFormat(400)), KDR7VideoFormat(253));
}

// Level-B inputs of 4K and 8K size become a format that is not level B, with the same geometry and
// the full picture rate. Everything else, level-B 1080p included, must come back unchanged.
TEST(KDR7FormatTable, LevelBInputsMapToFrameStoreFormats) {
    for (uint32_t v = 0; v <= 415; ++v) {
        const KDR7VideoFormat f = KDR7VideoFormat(v);
        const KDR7VideoFormat s = GetSupportedKDR7VideoFormatFromInputVideoFormat(f);
        if (IsVideoFormatB(f) && (Is4KFormat(f) || Is8KFormat(f))) {
            EXPECT_FALSE(IsVideoFormatB(s)) << v;
            EXPECT_EQ(GetKDR7FrameGeometryFromVideoFormat(s), GetKDR7FrameGeometryFromVideoFormat(f)) << v;
            // IdentRate is used here without halving: an input named 5994_B has a table rate of
            // 29.97, and the format it maps to must have 59.94.
            EXPECT_EQ(GetScaleFromFrameRate(GetKDR7FrameRateFromVideoFormat(s)),
                      IdentRate(Ident(v))) << v;
        } else {
            EXPECT_EQ(s, f) << v;
        }
    }
    // 1080i_5994 and 1080psf_2997_2 both carry 29.97 frames in an interlaced transport, so either
    // can stand for the other. With 1080i_5000 the frame rates differ, 25 against 29.97, and the
    // answer is no.
    EXPECT_TRUE(IsTransportCompatibleFormat(KDR7_FORMAT_1080i_5994, KDR7_FORMAT_1080psf_2997_2));
    EXPECT_TRUE(IsTransportCompatibleFormat(KDR7_FORMAT_1080psf_3000_2, KDR7_FORMAT_1080i_6000));
    EXPECT_FALSE(IsTransportCompatibleFormat(KDR7_FORMAT_1080i_5000, KDR7_FORMAT_1080psf_2997_2));
    // The second format is returned when the two are compatible, otherwise the first one comes
    // back.
    EXPECT_EQ(GetTransportCompatibleFormat(KDR7_FORMAT_1080i_5000, KDR7_FORMAT_1080psf_2500_2),
              KDR7_FORMAT_1080psf_2500_2);
    EXPECT_EQ(GetTransportCompatibleFormat(KDR7_FORMAT_1080i_5000, KDR7_FORMAT_720p_5000), KDR7_FORMAT_1080i_5000);
}

TEST(KDR7FormatTable, PixelFormatPredicates) {
    // The invalid value counts as YCbCr because each value has to fall on one side; a caller
    // cannot use this predicate as a validity test.
    EXPECT_TRUE(IsYCbCrFormat(KDR7_FBF_INVALID));
    // The sweep runs past the invalid value 32, so the exactly-one rule also holds for numbers
    // with no meaning.
    for (uint32_t v = 0; v < 40; ++v) {
        const KDR7FrameBufferFormat f = KDR7FrameBufferFormat(v);
        EXPECT_NE(IsRGBFormat(f), IsYCbCrFormat(f)) << v;  // every value is exactly one of the two
        // From 23 up, neither the alpha nor the 8-bit predicate may answer true.
        if (IsAlphaChannelFormat(f) || Is8BitFrameBufferFormat(f)) {
            EXPECT_LT(v, 23u);
        }
    }
    // Raw is not a third class beside RGB and YCbCr: the raw format is RGB as well.
    EXPECT_TRUE(IsRaw(KDR7_FBF_10BIT_RAW_RGB));
    EXPECT_TRUE(IsRGBFormat(KDR7_FBF_10BIT_RAW_RGB));
    EXPECT_TRUE(IsAlphaChannelFormat(KDR7_FBF_10BIT_YCBCRA));
    EXPECT_TRUE(Is8BitFrameBufferFormat(KDR7_FBF_8BIT_DVCPRO));
}

// Looks up modes from a pair of formats and pairs from a mode. The two directions are not full
// inverses, since some modes can be found but not turned back into their formats.
TEST(KDR7FormatTable, ConversionModes) {
    // Mode 31 is found from its formats, yet the reverse lookup gives UNKNOWN for it.
    EXPECT_EQ(GetConversionMode(KDR7_FORMAT_1080psf_2398, KDR7_FORMAT_1080i_5994), KDR7ConversionMode(31));
    EXPECT_EQ(GetInputForConversionMode(KDR7ConversionMode(31)), KDR7_FORMAT_UNKNOWN);
    EXPECT_EQ(GetConversionMode(KDR7_FORMAT_1080psf_2997_2, KDR7_FORMAT_525_5994), KDR7ConversionMode(0));
    // Equal input and output still have a mode of their own here; it is not treated as a pair
    // without conversion.
    EXPECT_EQ(GetConversionMode(KDR7_FORMAT_1080psf_2500_2, KDR7_FORMAT_1080psf_2500_2), KDR7ConversionMode(27));
    EXPECT_EQ(GetConversionMode(KDR7_FORMAT_1080i_5000, KDR7_FORMAT_4x1920x1080p_2398), KDR7_CONVMODE_INVALID);
    for (uint32_t m = 0; m <= 30; ++m) {
        const KDR7ConversionMode mode = KDR7ConversionMode(m);
        // Modes 13 to 16 have no input format in the reverse lookup, so a round trip cannot start
        // from them.
        if (m >= 13 && m <= 16) {
            EXPECT_EQ(GetInputForConversionMode(mode), KDR7_FORMAT_UNKNOWN);
            continue;
        }
        // The round trip also proves that no two of these modes share a pair of formats, because
        // the forward lookup could then return only one of them.
        EXPECT_EQ(GetConversionMode(GetInputForConversionMode(mode), GetOutputForConversionMode(mode)), mode) << m;
    }
    for (uint32_t m = 31; m < 40; ++m)
        EXPECT_EQ(GetOutputForConversionMode(KDR7ConversionMode(m)), KDR7_FORMAT_UNKNOWN);
}

// The arguments are rate, height, width, interlaced, level B and PSF. Rate and raster alone are
// not enough: 29.97 at 1920x1080 gives 1080i, PSF or level-B 1080p, depending on the flags.
TEST(KDR7FormatTable, FirstMatchingFormatAndDeviceCanDoFormat) {
    EXPECT_EQ(GetFirstMatchingVideoFormat(KDR7_FRAMERATE_2997, 1080, 1920, true, false, false), KDR7_FORMAT_1080i_5994);
    EXPECT_EQ(GetFirstMatchingVideoFormat(KDR7_FRAMERATE_2997, 1080, 1920, true, false, true),
              KDR7_FORMAT_1080psf_2997_2);
    EXPECT_EQ(GetFirstMatchingVideoFormat(KDR7_FRAMERATE_2997, 1080, 1920, true, true, false), KDR7_FORMAT_1080p_5994_B);
    EXPECT_EQ(GetFirstMatchingVideoFormat(KDR7_FRAMERATE_5994, 1080, 1920, false, false, false),
              KDR7_FORMAT_1080p_5994_A);
    EXPECT_EQ(GetFirstMatchingVideoFormat(KDR7_FRAMERATE_1900, 1080, 1920, false, false, false), KDR7_FORMAT_UNKNOWN);
    // Every named format is found again from its own properties unless a lower value shares them.
    for (uint32_t v = 1; v <= 414; ++v) {
        const KDR7VideoFormat f = KDR7VideoFormat(v);
        if (Ident(v).empty())
            continue;
        // The flag is the negated transport, not the picture: PSF and level-B formats are looked
        // up as interlaced.
        const KDR7VideoFormat m = GetFirstMatchingVideoFormat(
            GetKDR7FrameRateFromVideoFormat(f), static_cast<unsigned short>(GetDisplayHeight(f)),
            static_cast<unsigned short>(GetDisplayWidth(f)), !IsProgressiveTransport(f), IsVideoFormatB(f), IsPSF(f));
        // Needed beside the next check, because UNKNOWN is 0 and would satisfy "not above f" on
        // its own.
        EXPECT_NE(m, KDR7_FORMAT_UNKNOWN) << v;
        EXPECT_LE(m, f) << v;
    }
    EXPECT_FALSE(KDR7DeviceCanDoFormat(DEVICE_ID_NOTFOUND, KDR7_FRAMERATE_2997, KDR7_FG_1920x1080, KDR7_STANDARD_1080));
    // No video format runs at 19 frames, so the device is refused the combination although it
    // exists.
    EXPECT_FALSE(KDR7DeviceCanDoFormat(DEVICE_ID_MIVO5, KDR7_FRAMERATE_1900, KDR7_FG_1920x1080, KDR7_STANDARD_1080));
    // Rate, geometry and standard together describe 1080i_5994, so both questions must get the
    // same answer. The check does not say whether that answer is yes or no.
    EXPECT_EQ(KDR7DeviceCanDoFormat(DEVICE_ID_MIVO5, KDR7_FRAMERATE_2997, KDR7_FG_1920x1080, KDR7_STANDARD_1080),
              KDR7DeviceCanDoVideoFormat(DEVICE_ID_MIVO5, KDR7_FORMAT_1080i_5994));
    // The VANC geometry normalises to the plain raster.
    EXPECT_EQ(KDR7DeviceCanDoFormat(DEVICE_ID_MIVO5, KDR7_FRAMERATE_2997, KDR7_FG_1920x1114, KDR7_STANDARD_1080),
              KDR7DeviceCanDoFormat(DEVICE_ID_MIVO5, KDR7_FRAMERATE_2997, KDR7_FG_1920x1080, KDR7_STANDARD_1080));
}

TEST(KDR7FrameRates, FramesPerSecondAndScale) {
    // The comparisons are exact. The unknown rate uses 30 / 1.001 and the known one 30000 / 1001,
    // which differ in the last bit as doubles, so the two expressions cannot be exchanged.
    EXPECT_EQ(GetFramesPerSecond(KDR7_FRAMERATE_UNKNOWN), 30.0 / 1.001);
    EXPECT_EQ(GetFramesPerSecond(KDR7_FRAMERATE_2997), 30000.0 / 1001.0);
    // Both start at 1 so that the checks can tell that the failing call wrote zeros.
    unsigned n = 1, d = 1;
    EXPECT_FALSE(GetFramesPerSecond(KDR7_FRAMERATE_UNKNOWN, n, d));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(d, 0u);
    EXPECT_FALSE(GetFramesPerSecond(KDR7FrameRate(19), n, d));
    for (uint32_t r = 1; r <= 18; ++r) {
        ASSERT_TRUE(GetFramesPerSecond(KDR7FrameRate(r), n, d));
        const double fps = double(n) / d;
        EXPECT_EQ(GetFramesPerSecond(KDR7FrameRate(r)), fps);
        // The scale is a hundred times the rate, cut or rounded to an integer: 24000/1001 gives
        // 2397.6 and the scale 2398, 15000/1001 gives 1498.5 and 1498. Hence the tolerance of one.
        EXPECT_NEAR(GetScaleFromFrameRate(KDR7FrameRate(r)), fps * 100.0, 1.0) << r;
        EXPECT_EQ(KDR7FrameRateToString(KDR7FrameRate(r), true), [&] {
            char b[16];
            std::snprintf(b, sizeof b, "%.2f", GetScaleFromFrameRate(KDR7FrameRate(r)) / 100.0);
            return std::string(b);
        }()) << r;
        // The reverse lookup knows rates 1 to 14 only. The four rates around 18 and 19 frames
        // convert to numbers but do not come back.
        if (r <= 14) {
            EXPECT_EQ(GetKDR7FrameRateFromNumeratorDenominator(GetScaleFromFrameRate(KDR7FrameRate(r)), 100),
                      KDR7FrameRate(r));
        }
    }
    EXPECT_EQ(GetScaleFromFrameRate(KDR7FrameRate(19)), 0u);
}

TEST(KDR7FrameRates, TheRateTableItself) {
    // The unknown rate: the double one unit in the last place above 30000/1001.
    EXPECT_EQ(GetFramesPerSecond(KDR7_FRAMERATE_UNKNOWN), 29.970029970029973);
    EXPECT_NE(GetFramesPerSecond(KDR7_FRAMERATE_UNKNOWN), 30000.0 / 1001.0);
    // Row r - 1 belongs to rate r, so the rows must stay in the order of the enumeration. Row 6,
    // for example, is rate 7: 2398 and 24000/1001.
    const struct {
        uint32_t scale, num, den;
    } table[18] = {
        {6000, 60, 1},      {5994, 60000, 1001}, {3000, 30, 1},      {2997, 30000, 1001}, {2500, 25, 1},
        {2400, 24, 1},      {2398, 24000, 1001}, {5000, 50, 1},      {4800, 48, 1},       {4795, 48000, 1001},
        {12000, 120, 1},    {11988, 120000, 1001}, {1500, 15, 1},    {1498, 15000, 1001}, {1900, 19, 1},
        {1898, 19000, 1001}, {1800, 18, 1},      {1798, 18000, 1001},
    };
    for (uint32_t r = 1; r <= 18; ++r) {
        SCOPED_TRACE(r);
        unsigned n = 0, d = 0;
        ASSERT_TRUE(GetFramesPerSecond(KDR7FrameRate(r), n, d));
        EXPECT_EQ(n, table[r - 1].num);
        EXPECT_EQ(d, table[r - 1].den);
        EXPECT_EQ(GetScaleFromFrameRate(KDR7FrameRate(r)), table[r - 1].scale);
    }
}

// The last argument is a hint that chooses between the 1001 rates and the integer rates when the
// quotient alone could mean either.
TEST(KDR7FrameRates, FromScaleBucketEdges) {
    // With a divisor of 100 the scale is matched exactly and the hint is ignored: 3000/100 gives
    // 30 although the hint says 29.97, and scales without a match, such as 7777 and 1900, fall
    // back to 60. The edge table below shows 30000/1000 with the same hint giving 29.97.
    EXPECT_EQ(GetFrameRateFromScale(3000, 100, KDR7_FRAMERATE_2997), KDR7_FRAMERATE_3000);
    EXPECT_EQ(GetFrameRateFromScale(7777, 100, KDR7_FRAMERATE_2997), KDR7_FRAMERATE_6000);
    EXPECT_EQ(GetFrameRateFromScale(1900, 100, KDR7_FRAMERATE_2997), KDR7_FRAMERATE_6000);
    EXPECT_EQ(GetFrameRateFromScale(30000, 1001, KDR7_FRAMERATE_2997), KDR7_FRAMERATE_2997);
    // A zero divisor gives no quotient, so the hint itself is returned.
    EXPECT_EQ(GetFrameRateFromScale(12345, 0, KDR7_FRAMERATE_1798), KDR7_FRAMERATE_1798);
    // Hints outside both families, such as UNKNOWN or 1900, lead to the fallback of 60, not to the
    // nearest rate.
    EXPECT_EQ(GetFrameRateFromScale(30, 1, KDR7_FRAMERATE_UNKNOWN), KDR7_FRAMERATE_6000);
    EXPECT_EQ(GetFrameRateFromScale(30, 1, KDR7_FRAMERATE_1900), KDR7_FRAMERATE_6000);
    // One row per side of a bucket edge. The bounds are in hundredths of a frame, so 16 means
    // 1600: above 1598 in the 1001 family, giving 23.98, but still within 1600 in the integer
    // family, giving 15.
    struct Edge {
        long fps;
        KDR7FrameRate hint;
        KDR7FrameRate expected;
    } edges[] = {
        // 1001 family: inclusive upper bounds 1598, 2498, 3097, 4895; 5994 below 6095.
        {15, KDR7_FRAMERATE_2997, KDR7_FRAMERATE_1498}, {16, KDR7_FRAMERATE_2997, KDR7_FRAMERATE_2398},
        {24, KDR7_FRAMERATE_2997, KDR7_FRAMERATE_2398}, {25, KDR7_FRAMERATE_2997, KDR7_FRAMERATE_2997},
        {30, KDR7_FRAMERATE_2997, KDR7_FRAMERATE_2997}, {31, KDR7_FRAMERATE_2997, KDR7_FRAMERATE_4795},
        {48, KDR7_FRAMERATE_2997, KDR7_FRAMERATE_4795}, {49, KDR7_FRAMERATE_2997, KDR7_FRAMERATE_5994},
        {60, KDR7_FRAMERATE_2997, KDR7_FRAMERATE_5994}, {61, KDR7_FRAMERATE_2997, KDR7_FRAMERATE_11988},
        // integer family: 1600, 2450, 2600, 3100, 4900, 5100; 6000 below 6101.
        {16, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_1500}, {17, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_2400},
        {24, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_2400}, {25, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_2500},
        {26, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_2500}, {27, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_3000},
        {31, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_3000}, {32, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_4800},
        {49, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_4800}, {50, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_5000},
        {51, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_5000}, {52, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_6000},
        {61, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_6000}, {62, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_12000},
    };
    // Scale and divisor both carry a factor of 1000, which avoids the exact matching used for a
    // divisor of 100.
    for (const Edge & e : edges)
        EXPECT_EQ(GetFrameRateFromScale(e.fps * 1000, 1000, e.hint), e.expected) << e.fps << " hint " << e.hint;
    // Extreme inputs stay defined.
    EXPECT_EQ(GetFrameRateFromScale(LONG_MAX, 1, KDR7_FRAMERATE_3000), KDR7_FRAMERATE_12000);
    // LONG_MIN / -1 does not fit in a long, and dividing directly would be undefined in C++. The
    // expected answer is the top bucket, as for LONG_MAX.
    EXPECT_EQ(GetFrameRateFromScale(LONG_MIN, -1, KDR7_FRAMERATE_3000), KDR7_FRAMERATE_12000);
}

// Converts a fraction by recognising known pairs; it does not pick the nearest rate.
TEST(KDR7FrameRates, FromNumeratorDenominator) {
    EXPECT_EQ(GetKDR7FrameRateFromNumeratorDenominator(30000, 1000), KDR7_FRAMERATE_3000);
    EXPECT_EQ(GetKDR7FrameRateFromNumeratorDenominator(30000, 1001), KDR7_FRAMERATE_2997);
    // A numerator of 30000 with divisor 0 is taken as 29.97, like divisor 1001.
    EXPECT_EQ(GetKDR7FrameRateFromNumeratorDenominator(30000, 0), KDR7_FRAMERATE_2997);
    // No rate is 25000/1001, and the result is UNKNOWN instead of a neighbouring 25.
    EXPECT_EQ(GetKDR7FrameRateFromNumeratorDenominator(25000, 1001), KDR7_FRAMERATE_UNKNOWN);
    EXPECT_EQ(GetKDR7FrameRateFromNumeratorDenominator(25000, 1000), KDR7_FRAMERATE_2500);
    // The rate 1900 exists, but this lookup does not return it, whether it is given as 1900/100 or
    // as 19/1.
    EXPECT_EQ(GetKDR7FrameRateFromNumeratorDenominator(1900, 100), KDR7_FRAMERATE_UNKNOWN);
    EXPECT_EQ(GetKDR7FrameRateFromNumeratorDenominator(120, 1), KDR7_FRAMERATE_12000);
    EXPECT_EQ(GetKDR7FrameRateFromNumeratorDenominator(19, 1), KDR7_FRAMERATE_UNKNOWN);
}

// A family is named by one of its rates: 15 belongs to the family of 60, and 47.95 to that of
// 23.98. Two rates are compatible when their families match.
TEST(KDR7FrameRates, Families) {
    EXPECT_EQ(GetFrameRateFamily(KDR7_FRAMERATE_11988), KDR7_FRAMERATE_5994);
    EXPECT_EQ(GetFrameRateFamily(KDR7_FRAMERATE_1500), KDR7_FRAMERATE_6000);
    EXPECT_EQ(GetFrameRateFamily(KDR7_FRAMERATE_4795), KDR7_FRAMERATE_2398);
    EXPECT_EQ(GetFrameRateFamily(KDR7_FRAMERATE_4800), KDR7_FRAMERATE_2400);
    EXPECT_EQ(GetFrameRateFamily(KDR7_FRAMERATE_5000), KDR7_FRAMERATE_2500);
    EXPECT_EQ(GetFrameRateFamily(KDR7_FRAMERATE_1900), KDR7_FRAMERATE_UNKNOWN);
    EXPECT_TRUE(IsMultiFormatCompatible(KDR7_FRAMERATE_2997, KDR7_FRAMERATE_5994));
    EXPECT_FALSE(IsMultiFormatCompatible(KDR7_FRAMERATE_2997, KDR7_FRAMERATE_3000));
    // Rates without a family are compatible only with themselves. Both 1900 and 1898 have family
    // UNKNOWN, and comparing families alone would wrongly join them.
    EXPECT_TRUE(IsMultiFormatCompatible(KDR7_FRAMERATE_1900, KDR7_FRAMERATE_1900));
    EXPECT_FALSE(IsMultiFormatCompatible(KDR7_FRAMERATE_1900, KDR7_FRAMERATE_1898));
    EXPECT_TRUE(IsMultiFormatCompatible(KDR7_FORMAT_1080i_5994, KDR7_FORMAT_720p_5994));
    // Two equal unknown formats are still incompatible, so equality does not decide this overload.
    EXPECT_FALSE(IsMultiFormatCompatible(KDR7_FORMAT_UNKNOWN, KDR7_FORMAT_UNKNOWN));
    // Compatibility within 1-14 is an equivalence by family.
    for (uint32_t a = 1; a <= 14; ++a)
        for (uint32_t b = 1; b <= 14; ++b)
            EXPECT_EQ(IsMultiFormatCompatible(KDR7FrameRate(a), KDR7FrameRate(b)),
                      GetFrameRateFamily(KDR7FrameRate(a)) == GetFrameRateFamily(KDR7FrameRate(b)));
}

// Samples per frame vary so that five frames hold a whole number of samples. The test checks that
// sum for every rate from 1 to 14, then checks the running total against the per-frame counts.
TEST(KDR7AudioCadence, FiveFrameSumsAreExact) {
    const KDR7AudioRate audioRates[] = {KDR7_AUDIO_48K, KDR7_AUDIO_96K, KDR7_AUDIO_192K};
    for (uint32_t r = 1; r <= 14; ++r) {
        unsigned num = 0, den = 0;
        ASSERT_TRUE(GetFramesPerSecond(KDR7FrameRate(r), num, den));
        for (KDR7AudioRate a : audioRates) {
            SCOPED_TRACE(std::to_string(r) + "/" + std::to_string(a));
            const uint64_t sr = uint64_t(GetAudioSamplesPerSecond(a));
            uint64_t sum = 0;
            for (unsigned f = 0; f < 5; ++f)
                sum += GetAudioSamplesPerFrame(KDR7FrameRate(r), a, f);
            // Multiplied out to avoid a division. At 29.97 and 48 kHz the sum is 1602 + 1601 +
            // 1602 + 1601 + 1602 = 8008, and 8008 * 30000 equals 5 * 48000 * 1001.
            EXPECT_EQ(sum * num, 5 * sr * den);  // exactly five frames' worth
            // Running sums equal the closed form, over several cadences.
            uint64_t running = 0;
            for (unsigned f = 0; f <= 23; ++f) {
                // Compared before the frame is added, because the total excludes frame f itself:
                // up to frame 0 it is 0. Running to 23 covers four full cadences and part of a
                // fifth.
                EXPECT_EQ(GetTotalAudioSamplesFromFrameNbrZeroUpToFrameNbr(KDR7FrameRate(r), a, f), running) << f;
                running += GetAudioSamplesPerFrame(KDR7FrameRate(r), a, f);
            }
        }
    }
    // Two rounds of the five-frame pattern; the sixth value starts it again, which is why 1602
    // appears twice in the middle.
    const unsigned expected2997[] = {1602, 1601, 1602, 1601, 1602, 1602, 1601, 1602, 1601, 1602};
    for (unsigned n = 0; n < 10; ++n)
        EXPECT_EQ(GetAudioSamplesPerFrame(KDR7_FRAMERATE_2997, KDR7_AUDIO_48K, n), expected2997[n]);
    // The last flag halves the count: 1600 samples for a frame at 30 become 800.
    EXPECT_EQ(GetAudioSamplesPerFrame(KDR7_FRAMERATE_3000, KDR7_AUDIO_48K, 0, true), 800u);
    // Rates or audio rates without a cadence give 0, so a caller dividing by the result has to
    // check it.
    EXPECT_EQ(GetAudioSamplesPerFrame(KDR7_FRAMERATE_1900, KDR7_AUDIO_48K, 0), 0u);
    EXPECT_EQ(GetAudioSamplesPerFrame(KDR7_FRAMERATE_6000, KDR7_AUDIO_RATE_INVALID, 0), 0u);
    // The cadence at 59.94 starts with 800 and then 801: three frames give 800 + 801 + 801 = 2402,
    // and ten frames are twice 4004.
    EXPECT_EQ(GetTotalAudioSamplesFromFrameNbrZeroUpToFrameNbr(KDR7_FRAMERATE_5994, KDR7_AUDIO_48K, 3), 2402u);
    EXPECT_EQ(GetTotalAudioSamplesFromFrameNbrZeroUpToFrameNbr(KDR7_FRAMERATE_5994, KDR7_AUDIO_48K, 10), 8008u);
    // A day of frames at 59.94 (5178816 = 1035763 cadences + 1 frame) in closed form.
    EXPECT_EQ(GetTotalAudioSamplesFromFrameNbrZeroUpToFrameNbr(KDR7_FRAMERATE_5994, KDR7_AUDIO_48K, 5178816u),
              1035763ull * 4004u + 800u);
    EXPECT_EQ(GetAudioSamplesPerSecond(KDR7_AUDIO_RATE_INVALID), 0.0);
    EXPECT_EQ(GetAudioSamplesPerSecond(KDR7_AUDIO_192K), 192000.0);
}

// Spreads input frames over a faster output. 60 / 25 is 2.4, so five inputs fill twelve outputs as
// 2 + 3 + 2 + 3 + 2. A pair with no such pattern, here 25 into 59.94, gives 0.
TEST(KDR7AudioCadence, VaricamRepeatCounts) {
    const unsigned expected[] = {2, 3, 2, 3, 2};
    for (unsigned k = 0; k < 5; ++k) {
        EXPECT_EQ(GetVaricamRepeatCount(KDR7_FRAMERATE_2500, KDR7_FRAMERATE_6000, k), expected[k]);
        EXPECT_EQ(GetVaricamRepeatCount(KDR7_FRAMERATE_2500, KDR7_FRAMERATE_5994, k), 0u);
    }
    // From 47.95 to 59.94 the ratio is 1.25, so four inputs fill five outputs and one input in
    // four is shown twice; index 4 is such a frame, index 5 is not.
    EXPECT_EQ(GetVaricamRepeatCount(KDR7_FRAMERATE_4795, KDR7_FRAMERATE_5994, 4), 2u);
    EXPECT_EQ(GetVaricamRepeatCount(KDR7_FRAMERATE_4795, KDR7_FRAMERATE_5994, 5), 1u);
    EXPECT_EQ(GetVaricamRepeatCount(KDR7_FRAMERATE_2500, KDR7_FRAMERATE_5000, 9), 2u);
}

// Uses 1000 Hz at 48000 samples per second, so one cycle is 48 samples and sample 12 is the
// positive peak.
TEST(KDR7AudioTones, SineTone) {
    // One word more than 48 frames of two channels need; its fill value shows whether the call
    // wrote too far.
    std::vector<unsigned int> buf(48 * 2 + 1, 0xDEADBEEF);
    unsigned int pos = 0;
    EXPECT_EQ(AddAudioTone(buf.data(), pos, 48, 48000.0, 1.0, 1000.0, 32, false, 2), 48u * 2 * 4);
    EXPECT_EQ(pos, 48u);
    EXPECT_EQ(buf[0], 0u);
    EXPECT_EQ(buf[1], 0u);
    EXPECT_EQ(buf[24], 2147483647u);  // sample 12, a quarter cycle
    EXPECT_EQ(buf[25], 2147483647u);
    EXPECT_EQ(buf[96], 0xDEADBEEFu);  // nothing past the frames asked for
    // The phase continues across calls.
    std::vector<unsigned int> a(24), b(24);
    // The position is the only state carried between calls. Tone b is made in two halves with the
    // same p2, and a restart of the phase at the second call would make it differ from a.
    unsigned int p1 = 0, p2 = 0;
    AddAudioTone(a.data(), p1, 24, 48000.0, 0.5, 440.0, 24, false, 1);
    AddAudioTone(b.data(), p2, 12, 48000.0, 0.5, 440.0, 24, false, 1);
    AddAudioTone(b.data() + 12, p2, 12, 48000.0, 0.5, 440.0, 24, false, 1);
    EXPECT_EQ(a, b);
    // Byte swap.
    std::vector<unsigned int> s(48);
    // Starts on the peak, where the full-scale word 0x7FFFFFFF turns into 0xFFFFFF7F after the
    // swap.
    pos = 12;
    AddAudioTone(s.data(), pos, 1, 48000.0, 1.0, 1000.0, 32, true, 1);
    EXPECT_EQ(s[0], 0xFFFFFF7Fu);
    // Null buffer writes nothing but reports the size.
    pos = 0;
    // The cast chooses the 32-bit overload, which a bare nullptr would leave open. The result is
    // 10 frames * 2 channels * 4 bytes, and the position must not advance.
    EXPECT_EQ(AddAudioTone(static_cast<unsigned int *>(nullptr), pos, 10, 48000.0, 1.0, 1000.0, 32, false, 2), 80u);
    EXPECT_EQ(pos, 0u);
    // Over-range amplitude saturates instead of overflowing.
    pos = 12;
    AddAudioTone(s.data(), pos, 1, 48000.0, 4.0, 1000.0, 32, false, 1);
    EXPECT_EQ(s[0], 2147483647u);
}

TEST(KDR7AudioTones, SixteenBitAndBufferForms) {
    // Two frames of two channels fill words 0 to 3, so word 4 has to keep its fill.
    std::vector<unsigned short> w(8, 0xAAAA);
    unsigned int pos = 12;
    EXPECT_EQ(AddAudioTone(w.data(), pos, 2, 48000.0, 1.0, 1000.0, 16, false, 2), 2u * 2 * 2);
    EXPECT_EQ(w[0], 32767);
    EXPECT_EQ(w[4], 0xAAAA);

    std::vector<unsigned int> mem(20, 7);
    // Ten frames of two channels need 20 words, or 80 bytes, and the buffer offers 76.
    KDR7Buffer buffer(mem.data(), 19 * 4);  // one sample frame of 20 words is one word short
    unsigned int bytes = 99;
    pos = 0;
    // A short buffer is refused as a whole, with no partial tone. The byte count is reset from 99
    // to 0, so it is valid after a failure too.
    EXPECT_FALSE(AddAudioTone(bytes, buffer, pos, 10, 48000.0, 1.0, 1000.0, 32, false, 2));
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(mem[0], 7u);
    KDR7Buffer exact(mem.data(), 20 * 4);
    EXPECT_TRUE(AddAudioTone(bytes, exact, pos, 10, 48000.0, 1.0, 1000.0, 32, false, 2));
    EXPECT_EQ(bytes, 80u);
    KDR7Buffer empty;
    EXPECT_FALSE(AddAudioTone(bytes, empty, pos, 10, 48000.0, 1.0, 1000.0, 32, false, 2));
}

TEST(KDR7AudioTones, MultiChannelToneAndTestPattern) {
    const double amps[2] = {1.0, 0.0};
    const double freqs[2] = {1000.0, 500.0};
    // Thirteen frames are just enough to reach sample 12, the peak. Its words are 24 for the first
    // channel and 25 for the second, which has amplitude 0.
    std::vector<unsigned int> buf(2 * 13);
    unsigned int pos = 0;
    EXPECT_EQ(AddAudioTone(buf.data(), pos, 13, 48000.0, amps, freqs, 32, false, 2), 13u * 2 * 4);
    EXPECT_EQ(buf[24], 2147483647u);
    EXPECT_EQ(buf[25], 0u);
    EXPECT_EQ(pos, 13u);
    // More than 16 channels: the extra channels are left alone.
    std::vector<double> a18(18, 1.0), f18(18, 1000.0);
    // Each frame is 18 words wide. At the peak, word 15 is the sixteenth channel and carries the
    // tone, while word 16 keeps the fill of 5. Frames still step by 18, not by 16.
    std::vector<unsigned int> wide(18 * 13, 5);
    pos = 0;
    AddAudioTone(wide.data(), pos, 13, 48000.0, a18.data(), f18.data(), 32, false, 18);
    EXPECT_EQ(wide[12 * 18 + 15], 2147483647u);
    EXPECT_EQ(wide[12 * 18 + 16], 5u);

    std::vector<unsigned int> pat(8);
    // The pattern value is the position modulo 4, placed in the upper 16 bits and repeated for
    // each channel. From position 6 the four frames carry 2, 3, 0 and 1.
    pos = 6;
    EXPECT_EQ(AddAudioTestPattern(pat.data(), pos, 4, 4, false, 2), 32u);
    EXPECT_EQ(pat[0], 2u << 16);
    EXPECT_EQ(pat[1], 2u << 16);
    EXPECT_EQ(pat[2], 3u << 16);
    EXPECT_EQ(pat[4], 0u);
    EXPECT_EQ(pat[6], 1u << 16);
    // The position itself is not reduced by the modulus; it counts on from 6 to 10.
    EXPECT_EQ(pos, 10u);
    pos = 1;
    AddAudioTestPattern(pat.data(), pos, 1, 4, true, 1);
    // The value 1 in the upper half is 0x00010000, and swapping the four bytes gives 0x00000100.
    EXPECT_EQ(pat[0], 0x0100u);
    pos = 0;
    EXPECT_EQ(AddAudioTestPattern(pat.data(), pos, 1, 0, false, 1), 0u);  // modulus 0 writes nothing
    EXPECT_EQ(AddAudioTestPattern(nullptr, pos, 1, 4, false, 1), 0u);
    EXPECT_EQ(pos, 0u);
}

TEST(KDR7AudioTones, RecordCopyAudio) {
    // Source groups are six words, or 24 bytes, so 48 bytes ask for two groups. The upper half of
    // each word is its own index, which shows where a copied word came from.
    std::vector<unsigned int> src(6 * 4);
    for (unsigned i = 0; i < src.size(); ++i)
        src[i] = (i << 16) | 0xABCD;
    std::vector<unsigned int> dst(16, 0);
    // Two whole groups, channels 1-2 of each, the first group skipped.
    EXPECT_EQ(RecordCopyAudio(src.data(), dst.data(), 0, 48, 1, 2, true), 2);
    // Word 7 is the second word of the second group: six words skipped plus first channel 1. The
    // next group follows six words later, at 13.
    EXPECT_EQ(dst[0], src[7]);
    EXPECT_EQ(dst[1], src[8]);
    EXPECT_EQ(dst[2], src[13]);
    EXPECT_EQ(dst[3], src[14]);
    std::fill(dst.begin(), dst.end(), 0);
    // Without the 32-bit flag only the upper 16 bits are stored, packed next to each other, so the
    // two results share the first destination word.
    EXPECT_EQ(RecordCopyAudio(src.data(), dst.data(), 0, 48, 0, 1, false), 2);
    uint16_t halves[2];
    // Copied out with memcpy because reading unsigned int storage through a uint16_t pointer would
    // break the aliasing rules.
    std::memcpy(halves, dst.data(), 4);
    EXPECT_EQ(halves[0], 6);
    EXPECT_EQ(halves[1], 12);
    EXPECT_EQ(RecordCopyAudio(nullptr, dst.data(), 0, 48, 0, 1, false), 0);
}

// Offsets of the recorded copy: the words the steps name are copied wherever they lie inside
// the source (4 groups here); a first word before the source is refused with 0, nothing copied.
TEST(KDR7AudioTones, RecordCopyAudioOffsets) {
    std::vector<unsigned int> src(6 * 4);
    for (unsigned i = 0; i < src.size(); ++i)
        src[i] = (i << 16) | 0xABCD;
    // In the rows with starts 1 to 13 the first word is 12 minus the start: 10 gives word 2, 12
    // gives word 0, and 13 would give -1 and is refused. The last row asks for 52 bytes, two
    // groups of 24 and 4 more, and so copies three.
    struct Case {
        int startOffset, numBytes, firstChannel;
        int groups;
        std::vector<unsigned> words;  // source words copied, in order
    } cases[] = {
        {10, 48, 0, 3, {2, 3, 8, 9, 14, 15}},       // offset -4: one group more, all inside
        {12, 48, 0, 3, {0, 1, 6, 7, 12, 13}},       // offset -6: from the source's first word
        {13, 48, 0, 0, {}},                         // offset -7: would start before the source
        {20, 48, 0, 0, {}},                         // offset -14
        {1, 48, 0, 2, {11, 12, 17, 18}},            // offset 5
        {-10, 48, 0, 2, {16, 17, 22, 23}},          // offset 16, less one group
        {0, 52, 0, 3, {6, 7, 12, 13, 18, 19}},      // a partial group counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startOffset);
        // Every word after the expected ones must keep this fill, so a copy that runs too long
        // fails as well, and a refused case must leave the whole destination alone.
        std::vector<unsigned int> dst(16, 0xFFFFFFFFu);
        EXPECT_EQ(RecordCopyAudio(src.data(), dst.data(), c.startOffset, c.numBytes, c.firstChannel, 2, true),
                  c.groups);
        for (size_t k = 0; k < dst.size(); ++k)
            EXPECT_EQ(dst[k], k < c.words.size() ? src[c.words[k]] : 0xFFFFFFFFu) << k;
    }
}

// Mostly checks that each mapping and its reverse agree. Such a pair can also agree when both
// sides are wrong in the same way, so the literal numbers are pinned in the test that follows.
TEST(KDR7Mappings, ChannelsConnectorsAndTimecodeIndexes) {
    // HDMI has four inputs only, so channel 5 has no HDMI source although it has an SDI one.
    EXPECT_EQ(KDR7ChannelToInputSource(KDR7_CHANNEL5, KDR7_INPUTSOURCES_HDMI), KDR7_INPUTSOURCE_INVALID);
    EXPECT_EQ(KDR7ChannelToInputSource(KDR7_CHANNEL1, KDR7InputSourceKinds(3)), KDR7_INPUTSOURCE_INVALID);
    EXPECT_EQ(KDR7ChannelToInputSource(KDR7_CHANNEL1, KDR7_INPUTSOURCES_ANALOG), KDR7_INPUTSOURCE_ANALOG1);
    // When both flags are set, LTC wins over the second VITC index.
    EXPECT_EQ(KDR7ChannelToTimecodeIndex(KDR7_CHANNEL3, true, true), KDR7_TCINDEX_SDI3_LTC);
    EXPECT_EQ(KDR7ChannelToTimecodeIndex(KDR7_CHANNEL_INVALID), KDR7_TCINDEX_INVALID);
    EXPECT_EQ(KDR7TimecodeIndexToChannel(KDR7_TCINDEX_SDI8_2), KDR7_CHANNEL8);
    EXPECT_EQ(KDR7TimecodeIndexToChannel(KDR7_TCINDEX_DEFAULT), KDR7_CHANNEL_INVALID);
    EXPECT_EQ(KDR7TimecodeIndexToInputSource(KDR7_TCINDEX_LTC2), KDR7_INPUTSOURCE_ANALOG1);
    // The index functions do not share one failure value: an invalid source gives all ones, while
    // an invalid channel gives 0, the same as the first channel. An index beyond the end can
    // likewise yield the first input.
    EXPECT_EQ(GetIndexForKDR7InputSource(KDR7_INPUTSOURCE_INVALID), 0xFFFFFFFFu);
    EXPECT_EQ(GetIndexForKDR7Channel(KDR7_CHANNEL_INVALID), 0u);
    EXPECT_EQ(GetKDR7CrosspointInputForIndex(9), KDR7CROSSPOINT_INPUT1);
    EXPECT_EQ(KDR7OutputDestinationToChannel(KDR7_OUTPUTDESTINATION_HDMI), KDR7_CHANNEL1);
    EXPECT_EQ(KDR7OutputDestinationToChannel(KDR7_NUM_OUTPUTDESTINATIONS), KDR7_CHANNEL_INVALID);
    EXPECT_EQ(GetTCIndexesForSDIConnector(KDR7_CHANNEL1),
              (std::set<KDR7TCIndex>{KDR7_TCINDEX_SDI1, KDR7_TCINDEX_SDI1_LTC, KDR7_TCINDEX_SDI1_2}));
    EXPECT_TRUE(GetTCIndexesForSDIConnector(KDR7_CHANNEL_INVALID).empty());

    for (uint32_t c = 0; c < 8; ++c) {
        const KDR7Channel ch = KDR7Channel(c);
        SCOPED_TRACE(c);
        // Every index of a connector leads back to the connector.
        for (KDR7TCIndex i : GetTCIndexesForSDIConnector(ch)) {
            // Three timecode indexes lead to one channel, so only this direction can be a full
            // round trip.
            EXPECT_EQ(KDR7TimecodeIndexToChannel(i), ch);
            EXPECT_EQ(KDR7TimecodeIndexToInputSource(i), KDR7ChannelToInputSource(ch));
        }
        EXPECT_EQ(KDR7InputSourceToChannel(KDR7ChannelToInputSource(ch)), ch);
        EXPECT_EQ(KDR7OutputDestinationToChannel(KDR7ChannelToOutputDestination(ch)), ch);
        EXPECT_EQ(KDR7CrosspointToKDR7Channel(KDR7ChannelToInputCrosspoint(ch)), ch);
        EXPECT_EQ(KDR7CrosspointToKDR7Channel(KDR7ChannelToOutputCrosspoint(ch)), ch);
        EXPECT_TRUE(IsKDR7CrosspointInput(KDR7ChannelToInputCrosspoint(ch)));
        EXPECT_TRUE(IsKDR7CrosspointOutput(KDR7ChannelToOutputCrosspoint(ch)));
        EXPECT_EQ(GetIndexForKDR7CrosspointInput(GetKDR7CrosspointInputForIndex(c)), c);
        EXPECT_EQ(GetIndexForKDR7CrosspointChannel(GetKDR7CrosspointChannelForIndex(c)), c);
        EXPECT_EQ(KDR7InputSourceToChannelSpec(KDR7ChannelToInputSource(ch)), KDR7ChannelToInputCrosspoint(ch));
        EXPECT_EQ(KDR7InputSourceToTimecodeIndex(KDR7ChannelToInputSource(ch), true),
                  KDR7ChannelToTimecodeIndex(ch, true));
        EXPECT_EQ(KDR7InterruptEnumToString(KDR7ChannelToInputInterrupt(ch)), "eInput" + std::to_string(c + 1));
        EXPECT_EQ(KDR7InterruptEnumToString(KDR7ChannelToOutputInterrupt(ch)), "eOutput" + std::to_string(c + 1));
        EXPECT_EQ(KDR7ReferenceSourceToString(KDR7InputSourceToReferenceSource(KDR7ChannelToInputSource(ch)), true),
                  "SDI In " + std::to_string(c + 1));
    }
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(GetIndexForKDR7Crosspoint(GetKDR7CrosspointForIndex(i)), i);
    // The combined order puts four output crosspoints before the first input, hence index 4. A
    // crosspoint outside the order, such as the matte, gives 0, which is also a real index.
    EXPECT_EQ(GetIndexForKDR7Crosspoint(KDR7CROSSPOINT_INPUT1), 4u);
    EXPECT_EQ(GetIndexForKDR7Crosspoint(KDR7CROSSPOINT_MATTE), 0u);
    EXPECT_EQ(KDR7CrosspointToKDR7Channel(KDR7CROSSPOINT_FGKEY), KDR7_CHANNEL_INVALID);

    // Input sources.
    EXPECT_EQ(KDR7InputSourceToEmbeddedAudioInput(KDR7_INPUTSOURCE_ANALOG1), KDR7_EMBEDDED_AUDIO_INPUT_INVALID);
    EXPECT_EQ(KDR7InputSourceToEmbeddedAudioInput(KDR7_INPUTSOURCE_HDMI4), KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_4);
    EXPECT_EQ(KDR7InputSourceToAudioSource(KDR7_INPUTSOURCE_HDMI2), KDR7_AUDIO_HDMI);
    EXPECT_EQ(KDR7InputSourceToAudioSystem(KDR7_INPUTSOURCE_ANALOG1), KDR7_AUDIOSYSTEM_1);
    EXPECT_EQ(KDR7InputSourceToReferenceSource(KDR7_INPUTSOURCE_HDMI3), KDR7_REFERENCE_HDMI_INPUT3);
    EXPECT_EQ(KDR7InputSourceToReferenceSource(KDR7_INPUTSOURCE_INVALID), KDR7ReferenceSource(19));
    EXPECT_EQ(KDR7InputSourceToTimecodeIndex(KDR7_INPUTSOURCE_HDMI1), KDR7_TCINDEX_INVALID);
    EXPECT_EQ(KDR7InputSourceToTimecodeIndex(KDR7_INPUTSOURCE_ANALOG1, true), KDR7_TCINDEX_LTC1);
    EXPECT_EQ(GetKDR7HDMIInputSourceForIndex(3), KDR7_INPUTSOURCE_HDMI4);
    EXPECT_EQ(GetKDR7HDMIInputSourceForIndex(4), KDR7_INPUTSOURCE_INVALID);
    EXPECT_EQ(GetKDR7InputSourceForIndex(1, KDR7_INPUTSOURCES_ANALOG), KDR7_INPUTSOURCE_INVALID);
}


// The per-channel numbers of the mapping tables, written out: crosspoints,
// interrupts and timecode indexes do not follow the channel's order.
TEST(KDR7Mappings, PerChannelNumbers) {
    // One row per channel, 0 to 7. Channel 2, for example, has input crosspoint 8 and output 6,
    // interrupts 24 and 35, and timecode indexes 3, 13 and 21. Neighbouring rows jump, so an entry
    // cannot be derived from the one before.
    const struct {
        uint32_t inputXpt, outputXpt, inputIrq, outputIrq, vitc, ltc, vitc2;
    } rows[8] = {
        {2, 0, 2, 0, 1, 5, 19},      {3, 1, 3, 34, 2, 6, 20},     {8, 6, 24, 35, 3, 13, 21},
        {9, 7, 25, 36, 4, 14, 22},   {14, 10, 29, 37, 9, 15, 23}, {15, 11, 30, 38, 10, 16, 24},
        {16, 12, 31, 39, 11, 17, 25}, {17, 13, 32, 40, 12, 18, 26},
    };
    for (uint32_t c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        const KDR7Channel ch = KDR7Channel(c);
        EXPECT_EQ(uint32_t(KDR7ChannelToInputCrosspoint(ch)), rows[c].inputXpt);
        EXPECT_EQ(uint32_t(KDR7ChannelToOutputCrosspoint(ch)), rows[c].outputXpt);
        EXPECT_EQ(uint32_t(KDR7ChannelToInputInterrupt(ch)), rows[c].inputIrq);
        EXPECT_EQ(uint32_t(KDR7ChannelToOutputInterrupt(ch)), rows[c].outputIrq);
        EXPECT_EQ(uint32_t(KDR7ChannelToTimecodeIndex(ch, false, false)), rows[c].vitc);
        EXPECT_EQ(uint32_t(KDR7ChannelToTimecodeIndex(ch, false, true)), rows[c].vitc2);
        EXPECT_EQ(uint32_t(KDR7ChannelToTimecodeIndex(ch, true, false)), rows[c].ltc);
        // The third argument makes no difference once LTC is asked for; both calls must give the
        // ltc column.
        EXPECT_EQ(uint32_t(KDR7ChannelToTimecodeIndex(ch, true, true)), rows[c].ltc);
        EXPECT_EQ(GetTCIndexesForSDIConnector(ch),
                  (std::set<KDR7TCIndex>{KDR7TCIndex(rows[c].vitc), KDR7TCIndex(rows[c].ltc), KDR7TCIndex(rows[c].vitc2)}));
        // SDI sources are numbered from 5, after the HDMI sources 1 to 4, in the order of the
        // channels.
        const KDR7InputSource sdi = KDR7InputSource(5 + c);
        EXPECT_EQ(KDR7ChannelToInputSource(ch, KDR7_INPUTSOURCES_SDI), sdi);
        EXPECT_EQ(uint32_t(KDR7InputSourceToChannelSpec(sdi)), rows[c].inputXpt);
        EXPECT_EQ(uint32_t(KDR7InputSourceToTimecodeIndex(sdi, false)), rows[c].vitc);
        EXPECT_EQ(uint32_t(KDR7InputSourceToTimecodeIndex(sdi, true)), rows[c].ltc);
        EXPECT_EQ(uint32_t(KDR7ChannelToOutputDestination(ch)), 2 + c);
        EXPECT_EQ(uint32_t(GetKDR7CrosspointChannelForIndex(c)), rows[c].outputXpt);
        EXPECT_EQ(uint32_t(GetKDR7CrosspointInputForIndex(c)), rows[c].inputXpt);
    }
    // Channel values outside 0-7.
    for (uint32_t c : {8u, 9u, 0xFFFFFFFFu}) {
        const KDR7Channel ch = KDR7Channel(c);
        EXPECT_EQ(uint32_t(KDR7ChannelToInputCrosspoint(ch)), 18u);
        EXPECT_EQ(uint32_t(KDR7ChannelToOutputCrosspoint(ch)), 18u);
        EXPECT_EQ(uint32_t(KDR7ChannelToInputInterrupt(ch)), 41u);
        EXPECT_EQ(uint32_t(KDR7ChannelToOutputInterrupt(ch)), 41u);
        EXPECT_EQ(uint32_t(KDR7ChannelToTimecodeIndex(ch, true, false)), 27u);
        EXPECT_EQ(uint32_t(KDR7ChannelToOutputDestination(ch)), 10u);
        EXPECT_EQ(GetKDR7ChannelForIndex(c), KDR7_CHANNEL1);
    }
    // HDMI sources: channels 1-4, the capture crosspoints of inputs 1-4, no timecode.
    const uint32_t hdmiXpt[4] = {2, 3, 8, 9};
    for (uint32_t h = 0; h < 4; ++h) {
        const KDR7InputSource src = KDR7InputSource(1 + h);
        EXPECT_EQ(KDR7InputSourceToChannel(src), KDR7Channel(h));
        EXPECT_EQ(uint32_t(KDR7InputSourceToChannelSpec(src)), hdmiXpt[h]);
        EXPECT_EQ(KDR7InputSourceToAudioSystem(src), KDR7AudioSystem(h));
        EXPECT_EQ(uint32_t(KDR7InputSourceToTimecodeIndex(src, true)), 27u);
        EXPECT_EQ(GetIndexForKDR7InputSource(src), h);
    }
    // The analog source.
    EXPECT_EQ(KDR7InputSourceToChannel(KDR7_INPUTSOURCE_ANALOG1), KDR7_CHANNEL1);
    EXPECT_EQ(uint32_t(KDR7InputSourceToChannelSpec(KDR7_INPUTSOURCE_ANALOG1)), 2u);
    EXPECT_EQ(KDR7InputSourceToAudioSource(KDR7_INPUTSOURCE_ANALOG1), KDR7_AUDIO_ANALOG);
    EXPECT_EQ(KDR7InputSourceToReferenceSource(KDR7_INPUTSOURCE_ANALOG1), KDR7_REFERENCE_ANALOG_INPUT);
    EXPECT_EQ(KDR7InputSourceToAudioSource(KDR7_INPUTSOURCE_SDI3), KDR7_AUDIO_EMBEDDED);
    // Invalid sources.
    EXPECT_EQ(KDR7InputSourceToChannel(KDR7_INPUTSOURCE_INVALID), KDR7_CHANNEL_INVALID);
    EXPECT_EQ(uint32_t(KDR7InputSourceToChannelSpec(KDR7_INPUTSOURCE_INVALID)), 18u);
    EXPECT_EQ(KDR7InputSourceToAudioSource(KDR7_INPUTSOURCE_INVALID), KDR7_AUDIO_SOURCE_INVALID);
    // Timecode indexes back to connectors.
    EXPECT_EQ(KDR7TimecodeIndexToChannel(KDR7TCIndex(13)), KDR7_CHANNEL3);
    // Both analog LTC indexes lead to channel 1, so LTC2 does not mean channel 2.
    EXPECT_EQ(KDR7TimecodeIndexToChannel(KDR7_TCINDEX_LTC2), KDR7_CHANNEL1);
    EXPECT_EQ(KDR7TimecodeIndexToChannel(KDR7TCIndex(27)), KDR7_CHANNEL_INVALID);
    EXPECT_EQ(KDR7TimecodeIndexToChannel(KDR7TCIndex(200)), KDR7_CHANNEL_INVALID);
    EXPECT_EQ(KDR7TimecodeIndexToInputSource(KDR7TCIndex(9)), KDR7_INPUTSOURCE_SDI5);
    EXPECT_EQ(KDR7TimecodeIndexToInputSource(KDR7_TCINDEX_DEFAULT), KDR7_INPUTSOURCE_INVALID);
    // Crosspoints: both sides name one channel; 4 and 5 belong to none.
    const uint32_t xptChannel[18] = {0, 1, 0, 1, 8, 8, 2, 3, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7};
    for (uint32_t x = 0; x < 18; ++x)
        EXPECT_EQ(uint32_t(KDR7CrosspointToKDR7Channel(KDR7Crosspoint(x))), xptChannel[x]) << x;
    EXPECT_EQ(KDR7CrosspointToKDR7Channel(KDR7Crosspoint(18)), KDR7_CHANNEL_INVALID);
    EXPECT_FALSE(IsKDR7CrosspointInput(KDR7Crosspoint(4)));
    EXPECT_FALSE(IsKDR7CrosspointOutput(KDR7Crosspoint(5)));
    // The order is outputs of channels 0 to 3, then inputs of channels 0 to 3, and from index 8 on
    // simply the index plus 2.
    const uint32_t combined[16] = {0, 1, 6, 7, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(uint32_t(GetKDR7CrosspointForIndex(i)), combined[i]) << i;
    // One past the end gives crosspoint 0 instead of an invalid value, so a caller has to check
    // its index first.
    EXPECT_EQ(uint32_t(GetKDR7CrosspointForIndex(16)), 0u);
    EXPECT_EQ(GetIndexForKDR7Crosspoint(KDR7Crosspoint(6)), 2u);
    EXPECT_EQ(GetIndexForKDR7Crosspoint(KDR7Crosspoint(14)), 12u);
    EXPECT_EQ(GetIndexForKDR7Crosspoint(KDR7Crosspoint(5)), 0u);
    EXPECT_EQ(GetIndexForKDR7Crosspoint(KDR7Crosspoint(18)), 0u);
    // Crosspoint 0 is an output, so it has no input index; the 0 returned cannot be told from that
    // of the first input. Use IsKDR7CrosspointInput to tell them apart.
    EXPECT_EQ(GetIndexForKDR7CrosspointInput(KDR7Crosspoint(0)), 0u);
    EXPECT_EQ(GetIndexForKDR7CrosspointChannel(KDR7Crosspoint(2)), 0u);
    EXPECT_EQ(uint32_t(GetKDR7CrosspointChannelForIndex(8)), 0u);
}

}  // namespace
