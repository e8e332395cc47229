// Small SDK utilities and the frame geometry / standard / VANC conversions.
#include "kdr7sdkutils.h"

#include <algorithm>
#include <sstream>


namespace {

// Stateless helpers convert between the forms in which the SDK's values appear: version text,
// serial numbers, percent-encoded text, frame ranges, HDR metadata, and frame geometries with
// their standards and buffer sizes. Failure is reported through the result, as false, an error
// text, an invalid enumerator, an empty string or zero. The VANC functions share one family table,
// while other geometry functions switch on the numeric codes 0 to 19. The table, those codes and
// the enumeration therefore have to change together.
constexpr uint16_t kSDKMajor = 17;
constexpr uint16_t kSDKMinor = 0;
constexpr uint16_t kSDKPoint = 0;
constexpr uint16_t kSDKBuild = 0;
constexpr const char* kSDKBuildType = "d";
constexpr const char* kSDKBuildDateTime = "2023-07-20T21:01:47Z";

// Compares plain ASCII ranges, so the answer does not depend on the locale. The same rule serves
// both directions of the serial number conversion.
bool IsSerialChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
}

// Decides both what PercentEncode leaves as it is and what PercentDecode accepts outside an
// escape, so a change here affects both sides.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Hex digit value; 0 for anything that is no hex digit.
unsigned HexValue(char c) {
    if (c >= '0' && c <= '9') return unsigned(c - '0');
    if (c >= 'A' && c <= 'F') return unsigned(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
    return 0;
}

// Pieces between delimiters: a leading delimiter gives an empty first piece,
// a trailing one adds no empty last piece, an empty text gives none.
std::vector<std::string> SplitAt(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, delimiter)) pieces.push_back(piece);
    return pieces;
}

std::string Strip(const std::string& s) {
    const char* ws = " \t\n\r";
    const size_t b = s.find_first_not_of(ws);
    // Text made only of whitespace has no first character to start from, and this return keeps
    // npos out of the length calculation below.
    if (b == std::string::npos) return std::string();
    const size_t e = s.find_last_not_of(ws);
    // Both positions are inclusive, hence the added one: " 12 " has its first digit at 1 and its
    // last at 2, which gives a length of 2.
    return s.substr(b, e - b + 1);
}

// Plain membership test on numeric codes. It is separate from the VANCFamily table and does not
// consult it.
bool IsFamily(unsigned g, std::initializer_list<unsigned> members) {
    return std::find(members.begin(), members.end(), g) != members.end();
}

}  // namespace

// ---------------------------------------------------------------------------
// SDK version
// ---------------------------------------------------------------------------

uint16_t KDR7GetSDKVersionComponent(int index) {
    switch (index) {
        case 0: return kSDKMajor;
        case 1: return kSDKMinor;
        case 2: return kSDKPoint;
        case 3: return kSDKBuild;
        default: return 0;
    }
}

// Builds text such as "17.0.0 d0", with the build type and build number after the space. The
// detailed form appends the build time.
std::string KDR7GetVersionString(bool detailed) {
    std::ostringstream oss;
    oss << kSDKMajor << "." << kSDKMinor << "." << kSDKPoint << " " << kSDKBuildType << kSDKBuild;
    if (detailed) oss << " built on " << kSDKBuildDateTime;
    return oss.str();
}

// ---------------------------------------------------------------------------
// Serial numbers
// ---------------------------------------------------------------------------

bool StringToSerialNum64(const std::string& text, uint64_t& value) {
    // Cleared before the checks, so a refused text leaves zero and not the caller's old value.
    value = 0;
    if (text.size() != 8 && text.size() != 9) return false;
    // Of nine characters the first is dropped without being checked, and the other eight form the
    // number.
    const std::string chars = text.size() == 9 ? text.substr(1) : text;
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i) {
        const unsigned char c = static_cast<unsigned char>(chars[i]);
        if (!IsSerialChar(c)) return false;
        // The first character goes into the lowest byte, so "ABCDEFGH" becomes 0x4847464544434241.
        // The cast to 64 bits has to come before the shift, which reaches 56 for the last
        // character.
        v |= uint64_t(c) << (8 * i);
    }
    value = v;
    return true;
}

std::string SerialNum64ToString(const uint64_t& value) {
    std::string out;
    for (int i = 0; i < 8; ++i) {
        const unsigned char c = static_cast<unsigned char>(value >> (8 * i));
        // A zero byte ends the text, so a value of zero gives an empty string and 0x4241 gives
        // "AB". Such shorter results cannot be fed back, since StringToSerialNum64 wants eight or
        // nine characters.
        if (c == 0) break;
        // One character outside the allowed set discards the whole result, including what was
        // already collected.
        if (!IsSerialChar(c)) return std::string();
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Percent encoding
// ---------------------------------------------------------------------------

std::string PercentEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Worst case, where each byte turns into a three-character escape, so the loop does not have
    // to reallocate.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Bytes above 127 may be negative as char. The unsigned form keeps the shift below within
        // the 16 entries of kHex.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out.push_back(ch);
        } else {
            // The percent sign is not unreserved and is escaped as well, to "%25", which lets
            // PercentDecode restore any encoded text exactly.
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size()) break;  // escape cut short by the end: dropped
            out.push_back(static_cast<char>((HexValue(text[i + 1]) << 4) | HexValue(text[i + 2])));
            // Skips the two digits, and the loop's own increment moves past the percent sign:
            // "%41b" gives "A" and continues at "b".
            i += 2;
        } else if (IsUnreserved(c)) {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Register-number sets
// ---------------------------------------------------------------------------

bool GetRegNumChanges(const std::set<uint32_t>& before, const std::set<uint32_t>& after, std::set<uint32_t>& gone,
                      std::set<uint32_t>& kept, std::set<uint32_t>& added) {
    // The results are inserted into whatever the sets hold, so leftovers are removed first. For
    // the same reason none of the three may be the same object as before or after.
    gone.clear();
    kept.clear();
    added.clear();
    // These algorithms need sorted input, which std::set provides. With before {1,2,3} and after
    // {2,3,4}, gone becomes {1}, added {4} and kept {2,3}.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::inserter(gone, gone.end()));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
    std::set_intersection(before.begin(), before.end(), after.begin(), after.end(), std::inserter(kept, kept.end()));
    return true;
}

// ---------------------------------------------------------------------------
// KDR7ACFrameRange
// ---------------------------------------------------------------------------

std::string KDR7ACFrameRange::toString(bool compact) const {
    std::ostringstream oss;
    // The compact form is empty for a zero count or a reversed range. Otherwise it is text that
    // setFromString can read, such as "7" or "4-10".
    if (compact) {
        if (mIsCountOnly) {
            if (mCount) oss << mCount;
        } else if (mLast >= mFirst) {
            oss << mFirst << "-" << mLast;
        }
        return oss.str();
    }
    if (mIsCountOnly) {
        if (mCount)
            oss << mCount << " frames (auto-allocated)";
        else
            oss << "<invalid>";
    } else if (mLast < mFirst) {
        oss << "<invalid>";
    } else {
        // Shows the range in both notations that setFromString accepts: frames 4 to 10 print as
        // "Frames 4-10 (7@4)".
        oss << "Frames " << mFirst << "-" << mLast << " (" << (mLast - mFirst + 1) << "@" << mFirst << ")";
    }
    return oss.str();
}

std::string KDR7ACFrameRange::setFromString(const std::string& text) {
    // Done before any parsing, so the early returns for malformed text do not leave an earlier
    // range in place. The returned string is empty on success and holds the error message
    // otherwise.
    makeInvalid();
    if (text.empty()) return "Frame count/range not specified";
    const bool hasAt = text.find('@') != std::string::npos;
    const bool hasDash = text.find('-') != std::string::npos;
    if (hasAt && hasDash) return "'@' and '-' cannot both be specified";
    std::vector<std::string> parts;
    if (hasAt)
        parts = SplitAt(text, '@');
    else if (hasDash)
        parts = SplitAt(text, '-');
    else
        parts.push_back(text);
    if (parts.empty()) return "No frame count/range values parsed";
    if (parts.size() > 2) return "More than 2 frame count/range values parsed";
    // Catches a missing second value: "5-" splits into one piece, because a trailing delimiter
    // adds none. "-5" splits into an empty piece and "5", passes here and is refused by the empty
    // check below.
    if ((hasAt || hasDash) && parts.size() != 2) return "Expected exactly 2 frame count/range values";

    for (std::string& part : parts) {
        part = Strip(part);
        if (part.empty()) return "Expected unsigned decimal integer value";
        for (char c : part)
            if (c < '0' || c > '9') return "Non-digit character encountered in '" + part + "'";
    }
    std::vector<uint16_t> values;
    for (const std::string& part : parts) {
        uint32_t v = 0;
        for (char c : part) {
            // The limit is checked after each digit, so v is at most 65535 before the
            // multiplication and cannot overflow 32 bits however long the text is.
            v = v * 10 + uint32_t(c - '0');
            // Refused rather than kept to 16 bits: 65536 would silently name frame 0.
            if (v > 0xFFFF) return "Frame value above 65535 in '" + part + "'";
        }
        values.push_back(static_cast<uint16_t>(v));
    }

    if (values.size() == 1) {
        // A single number is a count without a position. Zero is stored as well and then reported
        // as an error.
        setCountOnly(values[0]);
        if (values[0] == 0) return "First frame past last frame";
        return std::string();
    }
    if (hasAt) {
        const uint16_t count = values[0];
        const uint16_t first = values[1];
        // "0@n" names no frame: refused (and left invalid) rather than read as
        // the range n .. n-1, which for n = 0 would wrap to the whole ring.
        if (count == 0) return "First frame past last frame";
        // "7@4" gives 4 + 7 - 1 = 10. A sum above 65535 wraps in the cast, and since count is at
        // most 65535 the wrapped value is always below first: "2@65535" gives last 0. The
        // comparison below therefore detects each overflow.
        const uint16_t last = static_cast<uint16_t>(first + count - 1);
        setExactRange(first, last);
        if (last < first) return "First frame past last frame";
        return std::string();
    }
    // The range is handed over before the order check, so a reversed one such as "10-4" is passed
    // to setExactRange and also reported.
    setExactRange(values[0], values[1]);
    if (values[1] < values[0]) return "First frame past last frame";
    return std::string();
}

// ---------------------------------------------------------------------------
// HDR mastering metadata
// ---------------------------------------------------------------------------

namespace {

// NaN fails both comparisons and is rejected. The upper limit also keeps the result of ChromaToReg
// within 16 bits.
bool IsChroma(float v) { return v >= 0.0f && v <= 1.0f; }
// One register step is 0.00002, so 0 to 1 maps to 0 to 50000. The conversion cuts off the fraction
// and does not round.
uint16_t ChromaToReg(float v) { return static_cast<uint16_t>(static_cast<uint32_t>(v / 0.00002f)); }
float RegToChroma(uint16_t v) { return static_cast<float>(double(v) * 0.00002); }

}  // namespace

bool convertHDRFloatToRegisterValues(const HDRFloatValues& in, HDRRegValues& out) {
    const float chroma[] = {in.greenPrimaryX, in.greenPrimaryY, in.bluePrimaryX, in.bluePrimaryY,
                            in.redPrimaryX,   in.redPrimaryY,   in.whitePointX,  in.whitePointY};
    for (float c : chroma)
        if (!IsChroma(c)) return false;
    // Written as a negated range so that NaN is refused too. The limit is the largest 16-bit
    // value, 65535, in steps of 0.0001.
    if (!(in.minMasteringLuminance >= 0.0f && in.minMasteringLuminance <= 6.5535f)) return false;
    // Filled locally and assigned at the end, so out keeps its old content when the input is
    // refused.
    HDRRegValues r;
    r.greenPrimaryX = ChromaToReg(in.greenPrimaryX);
    r.greenPrimaryY = ChromaToReg(in.greenPrimaryY);
    r.bluePrimaryX = ChromaToReg(in.bluePrimaryX);
    r.bluePrimaryY = ChromaToReg(in.bluePrimaryY);
    r.redPrimaryX = ChromaToReg(in.redPrimaryX);
    r.redPrimaryY = ChromaToReg(in.redPrimaryY);
    r.whitePointX = ChromaToReg(in.whitePointX);
    r.whitePointY = ChromaToReg(in.whitePointY);
    // Copied without scaling, unlike the minimum luminance, which is stored in steps of 0.0001.
    r.maxMasteringLuminance = in.maxMasteringLuminance;
    r.minMasteringLuminance =
        static_cast<uint16_t>(static_cast<uint32_t>(in.minMasteringLuminance / 0.0001f));
    r.maxContentLightLevel = in.maxContentLightLevel;
    r.maxFrameAverageLightLevel = in.maxFrameAverageLightLevel;
    r.electroOpticalTransferFunction = in.electroOpticalTransferFunction;
    r.staticMetadataDescriptorID = in.staticMetadataDescriptorID;
    out = r;
    return true;
}

bool convertHDRRegisterToFloatValues(const HDRRegValues& in, HDRFloatValues& out) {
    const uint16_t chroma[] = {in.greenPrimaryX, in.greenPrimaryY, in.bluePrimaryX, in.bluePrimaryY,
                               in.redPrimaryX,   in.redPrimaryY,   in.whitePointX,  in.whitePointY};
    // 50000 stands for exactly 1.0. Anything larger would give a coordinate that
    // convertHDRFloatToRegisterValues refuses.
    for (uint16_t c : chroma)
        if (c > 50000) return false;
    HDRFloatValues f;
    f.greenPrimaryX = RegToChroma(in.greenPrimaryX);
    f.greenPrimaryY = RegToChroma(in.greenPrimaryY);
    f.bluePrimaryX = RegToChroma(in.bluePrimaryX);
    f.bluePrimaryY = RegToChroma(in.bluePrimaryY);
    f.redPrimaryX = RegToChroma(in.redPrimaryX);
    f.redPrimaryY = RegToChroma(in.redPrimaryY);
    f.whitePointX = RegToChroma(in.whitePointX);
    f.whitePointY = RegToChroma(in.whitePointY);
    f.maxMasteringLuminance = in.maxMasteringLuminance;
    f.minMasteringLuminance = static_cast<float>(double(in.minMasteringLuminance) * 0.0001);
    f.maxContentLightLevel = in.maxContentLightLevel;
    f.maxFrameAverageLightLevel = in.maxFrameAverageLightLevel;
    f.electroOpticalTransferFunction = in.electroOpticalTransferFunction;
    f.staticMetadataDescriptorID = in.staticMetadataDescriptorID;
    out = f;
    return true;
}

void setHDRDefaultsForBT2020(HDRRegValues& out) {
    // Resets the whole structure first, so the fields not set below do not keep values from an
    // earlier use.
    out = HDRRegValues();
    // Coordinates are in register steps of 0.00002: 8500 is 0.17 and 39850 is 0.797.
    out.greenPrimaryX = 8500;
    out.greenPrimaryY = 39850;
    out.bluePrimaryX = 6550;
    out.bluePrimaryY = 2300;
    out.redPrimaryX = 35400;
    out.redPrimaryY = 14600;
    out.whitePointX = 15635;
    out.whitePointY = 16450;
    out.maxMasteringLuminance = 10000;
    // In steps of 0.0001, so 50 means 0.005.
    out.minMasteringLuminance = 50;
    out.electroOpticalTransferFunction = 2;
}

void setHDRDefaultsForDCIP3(HDRRegValues& out) {
    out = HDRRegValues();
    out.greenPrimaryX = 13250;
    out.greenPrimaryY = 34500;
    out.bluePrimaryX = 7500;
    out.bluePrimaryY = 3000;
    out.redPrimaryX = 34000;
    out.redPrimaryY = 16000;
    // The same white point as in the BT.2020 defaults, 0.3127 and 0.329. The primaries and the
    // maximum luminance are what differ.
    out.whitePointX = 15635;
    out.whitePointY = 16450;
    out.maxMasteringLuminance = 744;
    out.minMasteringLuminance = 50;
    out.electroOpticalTransferFunction = 2;
}

// ---------------------------------------------------------------------------
// Frame geometry, standard and VANC
// ---------------------------------------------------------------------------

KDR7Standard GetStandardFromGeometry(KDR7FrameGeometry geometry, bool isProgressive) {
    // Each case groups the codes that share a standard, and together they cover 0 to 19. The scan
    // flag matters only in the first four groups and is ignored for the others. The HFR standards
    // are never returned.
    switch (static_cast<unsigned>(geometry)) {
        case 0: case 4: case 8: return isProgressive ? KDR7_STANDARD_1080p : KDR7_STANDARD_1080;
        case 5: case 10: case 13: return isProgressive ? KDR7_STANDARD_2Kx1080p : KDR7_STANDARD_2Kx1080i;
        case 16: return isProgressive ? KDR7_STANDARD_3840x2160p : KDR7_STANDARD_3840i;
        case 17: return isProgressive ? KDR7_STANDARD_4096x2160p : KDR7_STANDARD_4096i;
        case 1: case 9: return KDR7_STANDARD_720;
        case 2: case 6: case 14: return KDR7_STANDARD_525;
        case 3: case 7: case 15: return KDR7_STANDARD_625;
        case 11: case 12: return KDR7_STANDARD_2K;
        case 18: return KDR7_STANDARD_7680;
        case 19: return KDR7_STANDARD_8192;
        default: return KDR7_STANDARD_INVALID;
    }
}

// Interlaced, progressive and HFR variants fall together, and the result is the geometry without
// VANC. Going from a tall geometry to its standard and back therefore loses the VANC lines.
KDR7FrameGeometry GetGeometryFromStandard(KDR7Standard standard) {
    switch (standard) {
        case KDR7_STANDARD_1080: case KDR7_STANDARD_1080p: return KDR7_FG_1920x1080;
        case KDR7_STANDARD_720: return KDR7_FG_1280x720;
        case KDR7_STANDARD_525: return KDR7_FG_720x486;
        case KDR7_STANDARD_625: return KDR7_FG_720x576;
        case KDR7_STANDARD_2K: return KDR7_FG_2048x1556;
        case KDR7_STANDARD_2Kx1080p: case KDR7_STANDARD_2Kx1080i: return KDR7_FG_2048x1080;
        case KDR7_STANDARD_3840x2160p: case KDR7_STANDARD_3840HFR: case KDR7_STANDARD_3840i: return KDR7_FG_4x1920x1080;
        case KDR7_STANDARD_4096x2160p: case KDR7_STANDARD_4096HFR: case KDR7_STANDARD_4096i: return KDR7_FG_4x2048x1080;
        case KDR7_STANDARD_7680: return KDR7_FG_4x3840x2160;
        case KDR7_STANDARD_8192: return KDR7_FG_4x4096x2160;
        default: return KDR7_FG_INVALID;
    }
}

// These scan codes are numbered differently from the frame geometries above, so the two switches
// cannot be exchanged. Only codes 4 and 8 look at the scan flag.
KDR7Standard GetKDR7StandardFromScanGeometry(uint8_t scanGeometry, bool isProgressive) {
    switch (scanGeometry) {
        case 1: return KDR7_STANDARD_525;
        case 2: return KDR7_STANDARD_625;
        case 3: return KDR7_STANDARD_720;
        case 4: case 8: return isProgressive ? KDR7_STANDARD_1080p : KDR7_STANDARD_1080;
        case 9: return KDR7_STANDARD_2K;
        default: return KDR7_STANDARD_INVALID;
    }
}

namespace {

// VANC families: {off, tall, taller}.
struct VANCFamily {
    // The rows below are filled by position, so this order must stay as it is.
    KDR7FrameGeometry off, tall, taller;
};
// The 1280x720 and 2048x1556 families have a single taller variant, entered twice so that both
// VANC modes find a geometry.
const VANCFamily kVANCFamilies[] = {
    {KDR7_FG_1920x1080, KDR7_FG_1920x1112, KDR7_FG_1920x1114},
    {KDR7_FG_1280x720, KDR7_FG_1280x740, KDR7_FG_1280x740},
    {KDR7_FG_720x486, KDR7_FG_720x508, KDR7_FG_720x514},
    {KDR7_FG_720x576, KDR7_FG_720x598, KDR7_FG_720x612},
    {KDR7_FG_2048x1080, KDR7_FG_2048x1112, KDR7_FG_2048x1114},
    {KDR7_FG_2048x1556, KDR7_FG_2048x1588, KDR7_FG_2048x1588},
};

// Finds the row from any of its members, so callers may pass a geometry that already includes
// VANC. Quad geometries and unknown values give null.
const VANCFamily* FamilyOf(KDR7FrameGeometry g) {
    for (const VANCFamily& f : kVANCFamilies)
        if (f.off == g || f.tall == g || f.taller == g) return &f;
    return nullptr;
}

}  // namespace

KDR7FrameGeometry GetNormalizedFrameGeometry(KDR7FrameGeometry geometry) {
    // FamilyOf returns null for unknown codes as well as for quad geometries, so unknown ones must
    // be sorted out first or they would be returned as if valid.
    if (static_cast<unsigned>(geometry) >= 20) return KDR7_FG_INVALID;
    const VANCFamily* f = FamilyOf(geometry);
    return f ? f->off : geometry;
}

KDR7FrameGeometry GetVANCFrameGeometry(KDR7FrameGeometry geometry, KDR7VANCMode vancMode) {
    // The mode replaces whatever VANC the input has: 1920x1114 with KDR7_VANCMODE_TALL gives
    // 1920x1112. With the mode off, the result is the plain geometry.
    if (static_cast<unsigned>(vancMode) > 2 || static_cast<unsigned>(geometry) >= 20) return KDR7_FG_INVALID;
    const VANCFamily* f = FamilyOf(geometry);
    if (f == nullptr) return geometry;  // quad geometries have no VANC variants
    switch (vancMode) {
        case KDR7_VANCMODE_TALL: return f->tall;
        case KDR7_VANCMODE_TALLER: return f->taller;
        default: return f->off;
    }
}

// The table names 16 different geometries, and this test expects them to hold the codes 0 to 15.
// Unknown values are larger and give false, the same answer as for the quad geometries.
bool HasVANCGeometries(KDR7FrameGeometry geometry) { return static_cast<unsigned>(geometry) <= 15; }

KDR7VANCMode GetVANCModeForGeometry(KDR7FrameGeometry geometry) {
    const unsigned g = static_cast<unsigned>(geometry);
    if (g >= 20) return KDR7_VANCMODE_INVALID;
    // The two families with one tall variant are listed only here, as codes 9 and 12. Asking
    // GetVANCFrameGeometry for the taller form of 1280x720 gives 1280x740, which reads back as
    // KDR7_VANCMODE_TALL.
    if (IsFamily(g, {6, 7, 8, 9, 12, 13})) return KDR7_VANCMODE_TALL;
    if (IsFamily(g, {4, 5, 14, 15})) return KDR7_VANCMODE_TALLER;
    return KDR7_VANCMODE_OFF;
}

std::set<KDR7FrameGeometry> GetRelatedGeometries(KDR7FrameGeometry geometry) {
    std::set<KDR7FrameGeometry> s;
    if (static_cast<unsigned>(geometry) >= 20) return s;
    const VANCFamily* f = FamilyOf(geometry);
    if (f == nullptr) {
        s.insert(geometry);
    } else {
        // The set drops repeated entries: 1920x1080 gives three geometries, 1280x720 only two. A
        // quad geometry gives just itself.
        s.insert(f->off);
        s.insert(f->tall);
        s.insert(f->taller);
    }
    return s;
}

// Each step doubles width and height, so two calls lead from 1920x1080 to 4x3840x2160. Geometries
// with VANC and the largest ones come back unchanged, so a caller can detect this only by
// comparing with the input.
KDR7FrameGeometry Get4xSizedGeometry(KDR7FrameGeometry geometry) {
    switch (geometry) {
        case KDR7_FG_1920x1080: return KDR7_FG_4x1920x1080;
        case KDR7_FG_2048x1080: return KDR7_FG_4x2048x1080;
        case KDR7_FG_4x1920x1080: return KDR7_FG_4x3840x2160;
        case KDR7_FG_4x2048x1080: return KDR7_FG_4x4096x2160;
        default: return geometry;
    }
}

// Undoes Get4xSizedGeometry for the four geometries that it enlarges, and returns the rest
// unchanged.
KDR7FrameGeometry GetQuarterSizedGeometry(KDR7FrameGeometry geometry) {
    switch (geometry) {
        case KDR7_FG_4x1920x1080: return KDR7_FG_1920x1080;
        case KDR7_FG_4x2048x1080: return KDR7_FG_2048x1080;
        case KDR7_FG_4x3840x2160: return KDR7_FG_4x1920x1080;
        case KDR7_FG_4x4096x2160: return KDR7_FG_4x2048x1080;
        default: return geometry;
    }
}

// The flag chooses between 4096 and 3840 width for the two 1080 standards only. The larger
// standards already fix the width and ignore it.
KDR7Standard Get4xSizedStandard(KDR7Standard standard, bool is4K) {
    switch (standard) {
        case KDR7_STANDARD_1080: return is4K ? KDR7_STANDARD_4096i : KDR7_STANDARD_3840i;
        case KDR7_STANDARD_1080p: return is4K ? KDR7_STANDARD_4096x2160p : KDR7_STANDARD_3840x2160p;
        case KDR7_STANDARD_3840x2160p: case KDR7_STANDARD_3840HFR: return KDR7_STANDARD_7680;
        case KDR7_STANDARD_4096x2160p: case KDR7_STANDARD_4096HFR: return KDR7_STANDARD_8192;
        default: return standard;
    }
}

// Not an exact inverse of Get4xSizedStandard: 1080p enlarged with is4K set becomes 4096x2160p,
// which comes back as 2Kx1080p. HFR variants map to the same result as the plain ones.
KDR7Standard GetQuarterSizedStandard(KDR7Standard standard) {
    switch (standard) {
        case KDR7_STANDARD_3840x2160p: case KDR7_STANDARD_3840HFR: return KDR7_STANDARD_1080p;
        case KDR7_STANDARD_4096x2160p: case KDR7_STANDARD_4096HFR: return KDR7_STANDARD_2Kx1080p;
        case KDR7_STANDARD_7680: return KDR7_STANDARD_3840x2160p;
        case KDR7_STANDARD_8192: return KDR7_STANDARD_4096x2160p;
        case KDR7_STANDARD_3840i: return KDR7_STANDARD_1080;
        case KDR7_STANDARD_4096i: return KDR7_STANDARD_2Kx1080i;
        default: return standard;
    }
}

uint32_t KDR7FramesizeToByteCount(KDR7Framesize framesize) {
    // Indexed by the enumeration's code, not sorted by size: code 3 is 16 MiB and code 4 is 6 MiB.
    // Reordering the entries would change the result for existing codes.
    static constexpr uint32_t kMiB[16] = {2, 4, 8, 16, 6, 10, 12, 14, 18, 20, 22, 24, 26, 28, 30, 32};
    const unsigned code = static_cast<unsigned>(framesize);
    // The largest entry, 32 MiB, is 33554432 bytes and fits easily in 32 bits. Codes outside the
    // table give 0, so callers should check before dividing by the result.
    return code < 16 ? kMiB[code] * 1048576u : 0;
}

uint32_t KDR7AudioBufferSizeToByteCount(KDR7AudioBufferSize size) {
    switch (size) {
        case KDR7_AUDIO_BUFFER_STANDARD: return 1048576u;
        case KDR7_AUDIO_BUFFER_BIG: return 4194304u;
        default: return 0;
    }
}
