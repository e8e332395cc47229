// Raster layout of card frames and SMPTE line numbering.
#include "kdr7formatdescriptor.h"

#include <array>
#include <cstring>
#include <iomanip>

#include "kdr7enumstrings.h"
#include "kdr7publicinterface.h"
#include "kdr7sdkutils.h"
#include "kdr7utils.h"

namespace {

// Works out how a card frame lies in memory and which SMPTE line each raster row carries. A table
// built at compile time gives lines, pixels and pitch for a standard and pixel format; the
// KDR7FormatDescriptor constructors copy an entry, add VANC lines, then split planar formats into
// planes. The offset, row address, comparison and printing methods work from the resulting
// numLines, mLinePitch and mNumPlanes. The line number methods use separate tables chosen by VANC
// mode and standard. The free functions at the end answer size questions by building a temporary
// descriptor, so they follow the same tables.
constexpr unsigned kNumStandards = 16;  // 0..15
// Sizes the pixel format dimension of the tables and is also the bound tested before indexing
// them, so a new format needs a row in kPitchWords and in kPlaneLabels.
constexpr unsigned kNumPixelFormats = 32;  // 0..31

// ---------------------------------------------------------------------------
// Descriptor table
// ---------------------------------------------------------------------------

// Row length in 32-bit words by pixel format, for the standard columns
//   {1080, 1080p}, 720, 525, 625, 2K, {2Kx1080p, 2Kx1080i},
//   {3840x2160p, 3840HFR, 3840i}, {4096x2160p, 4096HFR, 4096i}, 7680, 8192.
// 0 marks a combination the card does not lay out.
constexpr uint32_t kPitchWords[kNumPixelFormats][10] = {
    {1280, 864, 480, 480, 1376, 1376, 2560, 2752, 5120, 5472},        // 0 10-bit YCbCr (v210)
    {960, 640, 360, 360, 1024, 1024, 1920, 2048, 3840, 4096},         // 1 8-bit YCbCr
    {1920, 1280, 720, 720, 2048, 2048, 3840, 4096, 7680, 8192},       // 2 ARGB
    {1920, 1280, 720, 720, 2048, 2048, 3840, 4096, 7680, 8192},       // 3 RGBA
    {1920, 1280, 720, 720, 2048, 2048, 3840, 4096, 7680, 8192},       // 4 10-bit RGB
    {960, 640, 360, 360, 1024, 1024, 1920, 2048, 3840, 4096},         // 5 YUY2
    {1920, 1280, 720, 720, 2048, 2048, 3840, 4096, 7680, 8192},       // 6 ABGR
    {1920, 1280, 720, 720, 2048, 2048, 3840, 4096, 7680, 8192},       // 7 10-bit DPX
    {1280, 864, 480, 480, 1376, 1376, 2560, 2752, 5120, 5472},        // 8 10-bit YCbCr DPX
    {640, 480, 0, 0, 0, 0, 0, 0, 0, 0},                               // 9 DVCPRO
    {480, 320, 180, 180, 512, 512, 960, 1024, 1920, 2048},            // 10 8-bit 4:2:0 three-plane
    {720, 480, 0, 0, 0, 0, 0, 0, 0, 0},                               // 11 HDV
    {1440, 960, 540, 540, 1536, 1536, 2880, 3072, 5760, 6144},        // 12 24-bit RGB
    {1440, 960, 540, 540, 1536, 1536, 2880, 3072, 5760, 6144},        // 13 24-bit BGR
    {1920, 1280, 720, 720, 2048, 2048, 3840, 4096, 7680, 8192},       // 14 10-bit YCbCrA
    {1920, 1280, 720, 720, 2048, 2048, 3840, 4096, 7680, 8192},       // 15 10-bit DPX LE
    {2880, 1920, 1080, 1080, 3072, 3072, 5760, 6144, 11520, 12288},   // 16 48-bit RGB
    {2160, 1440, 729, 864, 2304, 2304, 4320, 4608, 8640, 9216},       // 17 12-bit packed RGB
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                                   // 18 ProRes DVCPRO
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                                   // 19 ProRes HDV
    {1920, 1280, 720, 720, 2048, 2048, 3840, 4096, 7680, 8192},       // 20 10-bit packed RGB
    {2560, 1706, 960, 960, 2730, 2730, 5120, 5461, 10240, 10922},     // 21 10-bit ARGB
    {3840, 2560, 1440, 1440, 4096, 4096, 7680, 8192, 15360, 16384},   // 22 16-bit ARGB
    {480, 320, 180, 180, 512, 512, 960, 1024, 1920, 2048},            // 23 8-bit 4:2:2 three-plane
    {600, 0, 0, 0, 640, 0, 0, 0, 0, 0},                               // 24 raw RGB (1080p only)
    {600, 0, 0, 0, 640, 0, 0, 0, 0, 0},                               // 25 raw YCbCr (1080p only)
    {960, 640, 360, 360, 1024, 1024, 1920, 2048, 3840, 4096},         // 26 10-bit 4:2:0 three-plane LE
    {960, 640, 360, 360, 1024, 1024, 1920, 2048, 3840, 4096},         // 27 10-bit 4:2:2 three-plane LE
    {600, 400, 225, 225, 640, 640, 1200, 1280, 2400, 2560},           // 28 10-bit 4:2:0 two-plane
    {600, 400, 225, 225, 640, 640, 1200, 1280, 2400, 2560},           // 29 10-bit 4:2:2 two-plane
    {480, 320, 180, 180, 512, 512, 960, 1024, 1920, 2048},            // 30 8-bit 4:2:0 two-plane
    {480, 320, 180, 180, 512, 512, 960, 1024, 1920, 2048},            // 31 8-bit 4:2:2 two-plane
};

// Maps a standard to its column in kPitchWords. Standards that differ only in scan or frame rate
// share a column: 0 and 4 both read column 0, and 8, 10 and 14 all read column 6.
constexpr unsigned kPitchColumn[kNumStandards] = {0, 1, 2, 3, 0, 4, 5, 5, 6, 7, 6, 7, 8, 9, 6, 7};
// Picture lines without VANC. ApplyVANCLines later subtracts this count from the taller frame to
// find the first active line.
constexpr uint32_t kStandardLines[kNumStandards] = {1080, 720, 486, 576, 1080, 1556, 1080, 1080,
                                                    2160, 2160, 2160, 2160, 4320, 4320, 2160, 2160};
// Pixels per line by standard. MakeEntry overrides the value for formats 9 and 11, which store
// fewer samples per line.
constexpr uint32_t kStandardPixels[kNumStandards] = {1920, 1280, 720, 720, 1920, 2048, 2048, 2048,
                                                     3840, 4096, 3840, 4096, 7680, 8192, 3840, 4096};

// Has to name the same formats as the cases in FinishPlanes: a format accepted here but absent
// there would end up as an invalid descriptor.
constexpr bool IsPlanarFormat(unsigned f) { return f == 10 || f == 23 || (f >= 26 && f <= 31); }
// The planar formats whose chroma planes have half as many lines as luma. GetVerticalSampleRatio
// turns this into the divisor 2.
constexpr bool Is420Format(unsigned f) { return f == 10 || f == 26 || f == 28 || f == 30; }

// One layout, with pitch in 32-bit words rather than bytes. All three values are 0 when the
// combination does not exist, so testing lines alone is enough.
struct TableEntry {
    uint32_t lines, pixels, pitch;
};

// Joins the per-standard and per-format tables into one entry. For standard 1 and format 0 the
// column is 1, so the result is 720 lines, 1280 pixels and 864 words, which is 3456 bytes per
// line.
constexpr TableEntry MakeEntry(unsigned std, unsigned fmt) {
    uint32_t pitch = kPitchWords[fmt][kPitchColumn[std]];
    // The raw formats exist on progressive 1080 only, not on the interlaced standard.
    if ((fmt == 24 || fmt == 25) && std == 0) pitch = 0;
    // Leaves before lines and pixels are filled in, because the constructors recognise an
    // unsupported combination by lines being 0.
    if (pitch == 0) return TableEntry{0, 0, 0};
    uint32_t lines = kStandardLines[std];
    uint32_t pixels = kStandardPixels[std];
    if (std == 2 && IsPlanarFormat(fmt)) lines = 480;  // planar 525 drops the six half lines
    // Only standards 0, 1 and 4 get this far, since the other pitches of format 9 are 0. The
    // widths agree with two bytes per pixel: 1280 pixels are 2560 bytes, or 640 words.
    if (fmt == 9) pixels = (std == 1) ? 960 : 1280;   // DVCPRO HD subsampled raster
    // The same check holds here: 1440 pixels at two bytes are 2880 bytes, the 720 words of the
    // pitch table.
    if (fmt == 11) pixels = (std == 1) ? 960 : 1440;  // HDV subsampled raster
    return TableEntry{lines, pixels, pitch};
}

// Runs during compilation, so an index outside one of the source tables is a build error rather
// than a bad read at run time.
constexpr std::array<std::array<TableEntry, kNumPixelFormats>, kNumStandards> BuildTable() {
    std::array<std::array<TableEntry, kNumPixelFormats>, kNumStandards> t{};
    for (unsigned s = 0; s < kNumStandards; ++s)
        for (unsigned f = 0; f < kNumPixelFormats; ++f) t[s][f] = MakeEntry(s, f);
    return t;
}

// Indexed [standard][pixel format], the reverse of kPitchWords, where the pixel format comes
// first.
constexpr auto kTable = BuildTable();

// Plane labels by pixel format.
const char* const kPlaneLabels[kNumPixelFormats][4] = {
    {"YCbCr", "", "", ""},  {"YCbCr", "", "", ""}, {"ARGB", "", "", ""},   {"RGBA", "", "", ""},
    {"RGB", "", "", ""},    {"YCbCr", "", "", ""}, {"ABGR", "", "", ""},   {"", "", "", ""},
    {"YCbCr", "", "", ""},  {"", "", "", ""},      {"Y", "Cb", "Cr", ""},  {"", "", "", ""},
    {"RGB", "", "", ""},    {"BGR", "", "", ""},   {"YCbCrA", "", "", ""}, {"", "", "", ""},
    {"RGB", "", "", ""},    {"RGB", "", "", ""},   {"", "", "", ""},       {"", "", "", ""},
    {"RGB", "", "", ""},    {"ARGB", "", "", ""},  {"ARGB", "", "", ""},   {"Y", "Cb", "Cr", ""},
    {"RGB", "", "", ""},    {"YCbCr", "", "", ""}, {"Y", "Cb", "Cr", ""},  {"Y", "Cb", "Cr", ""},
    {"Y", "CbCr", "", ""},  {"Y", "CbCr", "", ""}, {"Y", "CbCr", "", ""},  {"Y", "CbCr", "", ""},
};

// ---------------------------------------------------------------------------
// SMPTE line tables, by standard 0..14 (3840i has no numbering: zeros)
// ---------------------------------------------------------------------------

constexpr unsigned kNumLineStandards = 15;
// [VANC mode][standard]
constexpr uint32_t kField1FirstLine[3][kNumLineStandards] = {
    {21, 26, 21, 23, 42, 211, 42, 21, 42, 42, 42, 42, 42, 42, 0},
    {5, 6, 10, 12, 10, 211, 10, 5, 10, 10, 10, 10, 10, 10, 0},
    {4, 6, 7, 5, 8, 211, 8, 4, 8, 8, 8, 8, 8, 8, 0},
};
// First line of field 2, laid out like the field 1 table. On 525, 625 and the 1080 standards the
// tall and taller rows start earlier by the VANC lines that ApplyVANCLines adds: 525 tall moves
// from 21 to 10 and from 283 to 272, 11 lines in each field, matching 508 - 486 = 22.
// GetSMPTELineNumber does not use this table for progressive standards.
constexpr uint32_t kField2FirstLine[3][kNumLineStandards] = {
    {584, 27, 283, 336, 43, 1201, 43, 584, 43, 43, 43, 43, 43, 43, 0},
    {568, 7, 272, 325, 11, 1201, 11, 568, 11, 11, 11, 11, 11, 11, 0},
    {567, 7, 269, 318, 9, 1201, 9, 567, 9, 9, 9, 9, 9, 9, 0},
};
// 0: no limit.
constexpr uint32_t kUpperFieldLastLine[kNumLineStandards] = {560, 745, 263, 310, 1121, 0, 1121, 0,
                                                             2201, 2201, 2201, 2201, 4361, 4361, 0};
// Goes with the field 2 first lines, as the upper table goes with field 1. On standard 0 field 1
// runs from 21 to 560 and field 2 from 584 to 1123, 540 lines each.
constexpr uint32_t kLowerFieldLastLine[kNumLineStandards] = {1123, 745, 525, 623, 1121, 0, 1121, 0,
                                                             0, 0, 0, 0, 0, 0, 0};

// Decides whether rows are numbered straight through or alternate between two fields. Standards 5
// and 7 are not listed, so they are numbered as two fields.
bool IsProgressiveStandard(unsigned s) { return s == 1 || s == 4 || s == 6 || (s >= 8 && s <= 13); }

// Number ranges that count as video formats. Is2KFormat and Print fall back to the standard when
// the stored value lies in a gap between them.
bool IsValidVideoFormatValue(unsigned v) {
    return (v >= 1 && v <= 30) || (v >= 32 && v <= 37) || (v >= 64 && v <= 68) || (v >= 80 && v <= 121) ||
           (v >= 200 && v <= 307) || (v >= 350 && v <= 360) || (v >= 400 && v <= 414);
}

// Restores decimal, lower case and a blank fill after hexadecimal output.
void RestoreStream(std::ostream& os) { os << std::dec << std::nouppercase << std::setfill(' '); }

}  // namespace

// ---------------------------------------------------------------------------
// KDR7FrameDimensions
// ---------------------------------------------------------------------------

std::ostream& operator<<(std::ostream& os, KDR7FrameDimensions dims) {
    return os << dims.mWidth << "Wx" << dims.mHeight << "H";
}

// ---------------------------------------------------------------------------
// KDR7SmpteLineNumber
// ---------------------------------------------------------------------------

KDR7SmpteLineNumber::KDR7SmpteLineNumber(KDR7Standard standard)
    : mField1Top(standard != KDR7_STANDARD_525), mStandard(standard) {
    // Takes the row for VANC off, so the stored numbers are those of the first picture lines. A
    // standard of 15 or more has no column and leaves both members at their initial values. On 525
    // mField1Top is false because the top raster row belongs to field 2.
    const unsigned s = static_cast<unsigned>(standard);
    if (s < kNumLineStandards) {
        mField1FirstLine = kField1FirstLine[0][s];
        mField2FirstLine = kField2FirstLine[0][s];
    }
}

// KDR7_FIELD0 means the field that holds the top raster row, not the field numbered 1. On standard
// 0 the two fields give 21 and 584; on 525 KDR7_FIELD0 gives 283 and KDR7_FIELD1 gives 21. Another
// field value gives 0.
uint32_t KDR7SmpteLineNumber::GetFirstActiveLine(KDR7FieldID field) const {
    if (field == KDR7_FIELD0) return mField1Top ? mField1FirstLine : mField2FirstLine;
    if (field == KDR7_FIELD1) return mField1Top ? mField2FirstLine : mField1FirstLine;
    return 0;
}

// Swaps the two tables for 525 in step with GetFirstActiveLine, so first and last line belong
// together: KDR7_FIELD0 on 525 gives 525, closing the range that opens at 283. A result of 0
// stands both for no limit and for a field or standard out of range.
uint32_t KDR7SmpteLineNumber::GetLastLine(KDR7FieldID field) const {
    const unsigned s = static_cast<unsigned>(mStandard);
    if (static_cast<unsigned>(field) > 1 || s >= kNumLineStandards) return 0;
    const bool upper = (field == KDR7_FIELD0) == mField1Top;
    return upper ? kUpperFieldLastLine[s] : kLowerFieldLastLine[s];
}

// ---------------------------------------------------------------------------
// KDR7FormatDescriptor: construction
// ---------------------------------------------------------------------------

KDR7FormatDescriptor::KDR7FormatDescriptor() { MakeInvalid(); }

// Takes the pitch in 32-bit words and keeps the byte pitch in mLinePitch, so 1280 words become
// 5120 bytes. It describes a single plane and leaves standard, formats, VANC mode and geometry
// invalid. The other constructors assign such an object over themselves, so they must set those
// fields afterwards.
KDR7FormatDescriptor::KDR7FormatDescriptor(uint32_t lines, uint32_t pixels, uint32_t pitch, uint32_t firstActive) {
    MakeInvalid();
    numLines = lines;
    numPixels = pixels;
    linePitch = pitch;
    firstActiveLine = firstActive;
    mLinePitch[0] = pitch * 4;
    mNumPlanes = 1;
}

// Puts every field into the empty state, after which IsValid is false and the size queries give 0.
// The constructors start from it, and FinishPlanes returns to it when the planes do not divide
// evenly. The result is always false.
bool KDR7FormatDescriptor::MakeInvalid() {
    numLines = numPixels = linePitch = firstActiveLine = 0;
    mStandard = KDR7_STANDARD_INVALID;
    mVideoFormat = KDR7_FORMAT_UNKNOWN;
    mPixelFormat = KDR7_FBF_INVALID;
    mVancMode = KDR7_VANCMODE_INVALID;
    mLinePitch[0] = mLinePitch[1] = mLinePitch[2] = mLinePitch[3] = 0;
    mNumPlanes = 0;
    mFrameGeometry = KDR7_FG_INVALID;
    return false;
}

// Describes a frame from the standard alone, so mVideoFormat stays KDR7_FORMAT_UNKNOWN and queries
// such as Is2KFormat have to go by the standard. A refused combination leaves the object invalid;
// nothing is thrown for it here.
KDR7FormatDescriptor::KDR7FormatDescriptor(KDR7Standard standard, KDR7FrameBufferFormat pixelFormat,
                                           KDR7VANCMode vancMode) {
    MakeInvalid();
    const unsigned s = static_cast<unsigned>(standard);
    const unsigned f = static_cast<unsigned>(pixelFormat);
    const unsigned v = static_cast<unsigned>(vancMode);
    // Must come before the table lookup, as these values are the indexes. A negative value would
    // turn into a large unsigned one and be caught by the same upper bounds.
    if (v > 2 || f >= kNumPixelFormats || s >= kNumStandards) return;
    const TableEntry& e = kTable[s][f];
    if (IsPlanarFormat(f)) {
        if (vancMode != KDR7_VANCMODE_OFF) return;  // planar frames carry no VANC lines
        *this = KDR7FormatDescriptor(e.lines, e.pixels, e.pitch, 0);
        mStandard = standard;
        mPixelFormat = pixelFormat;
        mVancMode = KDR7_VANCMODE_OFF;
        mFrameGeometry = GetVANCFrameGeometry(GetGeometryFromStandard(standard), KDR7_VANCMODE_OFF);
        // A table entry of zeros is noticed only after the identifying fields are set, so they
        // have to be cleared again.
        if (numLines == 0) {
            MakeInvalid();
            return;
        }
        // Until this call the object describes one plane with the pitch from the table.
        // FinishPlanes reads mPixelFormat, numPixels and numLines, so they must be set by now.
        FinishPlanes();
        return;
    }
    if (e.lines == 0) return;  // the card does not lay out this combination
    *this = KDR7FormatDescriptor(e.lines, e.pixels, e.pitch, 0);
    mStandard = standard;
    mPixelFormat = pixelFormat;
    mVancMode = vancMode;
    mFrameGeometry = GetVANCFrameGeometry(GetGeometryFromStandard(standard), vancMode);
    // Has to follow the assignments above, because ApplyVANCLines chooses the line count from
    // mStandard and mVancMode.
    if (vancMode != KDR7_VANCMODE_OFF) ApplyVANCLines(e.lines);
}

// Looks up the same table through the standard of the video format, but also keeps mVideoFormat
// and takes the frame geometry from the video format instead of the standard.
KDR7FormatDescriptor::KDR7FormatDescriptor(KDR7VideoFormat videoFormat, KDR7FrameBufferFormat pixelFormat,
                                           KDR7VANCMode vancMode) {
    MakeInvalid();
    const KDR7Standard standard = GetKDR7StandardFromVideoFormat(videoFormat);
    const unsigned s = static_cast<unsigned>(standard);
    const unsigned f = static_cast<unsigned>(pixelFormat);
    const unsigned v = static_cast<unsigned>(vancMode);
    if (v > 2 || f >= kNumPixelFormats || s >= kNumStandards) return;
    const TableEntry& e = kTable[s][f];
    if (e.lines == 0) return;  // the card does not lay out this combination
    *this = KDR7FormatDescriptor(e.lines, e.pixels, e.pitch, 0);
    mStandard = standard;
    mVideoFormat = videoFormat;
    mPixelFormat = pixelFormat;
    mVancMode = vancMode;
    mFrameGeometry = GetVANCFrameGeometry(GetKDR7FrameGeometryFromVideoFormat(videoFormat), vancMode);
    if (vancMode != KDR7_VANCMODE_OFF) ApplyVANCLines(e.lines);
    // Runs last because FinishPlanes checks its plane sizes against the final numLines.
    if (IsPlanarFormat(f)) FinishPlanes();
}

// Replaces numLines with the total for the VANC mode and makes the added lines the offset of the
// picture. Only call it with a mode other than off, since anything that is not taller is handled
// as tall. 720 and 2K have one total for both modes.
void KDR7FormatDescriptor::ApplyVANCLines(uint32_t tableLines) {
    const bool taller = mVancMode == KDR7_VANCMODE_TALLER;
    switch (mStandard) {
        case KDR7_STANDARD_720: numLines = 740; break;
        case KDR7_STANDARD_525: numLines = taller ? 514 : 508; break;
        case KDR7_STANDARD_625: numLines = taller ? 612 : 598; break;
        case KDR7_STANDARD_2K: numLines = 1588; break;
        case KDR7_STANDARD_1080:
        case KDR7_STANDARD_1080p:
        case KDR7_STANDARD_2Kx1080p:
        case KDR7_STANDARD_2Kx1080i: numLines = taller ? 1114 : 1112; break;
        default:  // UHD and larger rasters carry their ancillary data elsewhere
            firstActiveLine = 0;
            return;
    }
    // Standard 0 gives 1112 - 1080 = 32 for tall and 1114 - 1080 = 34 for taller; 720 gives 740 -
    // 720 = 20.
    firstActiveLine = numLines - tableLines;
}

// Sets the plane count and the byte pitch of each plane. Chroma pitches describe one chroma row
// only; the halved row count of 4:2:0 is applied later by PlaneSize, which is why 4:2:0 and 4:2:2
// formats can share a case.
void KDR7FormatDescriptor::FinishPlanes() {
    switch (static_cast<unsigned>(mPixelFormat)) {
        case 10:
        case 23: {
            mNumPlanes = 3;
            mLinePitch[0] = numPixels;
            // Luma bytes of the frame at one byte per sample. Half of them spread over numLines is
            // the chroma pitch: 1920 x 1080 gives 2073600, then 1036800 / 1080 = 960. The zero
            // test has to stand before the remainder, which would otherwise divide by 0.
            const uint32_t s = numPixels * numLines;
            if (numLines == 0 || s % 4 != 0 || (s / 2) % numLines != 0) {
                MakeInvalid();
                return;
            }
            mLinePitch[1] = mLinePitch[2] = (s / 2) / numLines;
            return;
        }
        case 26:
        case 27: {
            mNumPlanes = 3;
            // Samples take two bytes here, so 1920 pixels give a luma pitch of 3840 bytes and
            // chroma pitches of 1920.
            mLinePitch[0] = numPixels * 2;
            const uint32_t s = mLinePitch[0] * numLines;
            if (numLines == 0 || (s / 2) % numLines != 0) {
                MakeInvalid();
                return;
            }
            mLinePitch[1] = mLinePitch[2] = (s / 2) / numLines;
            return;
        }
        case 28: case 29: case 30: case 31:
            mNumPlanes = 2;
            // The second plane holds Cb and Cr together, so its rows are as long as luma rows. At
            // 1920 pixels format 30 has 480 words, or 1920 bytes, and format 28 has 600 words, or
            // 2400 bytes.
            mLinePitch[0] = mLinePitch[1] = linePitch * 4;
            return;
        default:
            MakeInvalid();
            return;
    }
}

// ---------------------------------------------------------------------------
// KDR7FormatDescriptor: queries
// ---------------------------------------------------------------------------

bool KDR7FormatDescriptor::IsValid() const {
    // Looks at the layout only. A descriptor made from plain numbers is valid although its
    // standard and pixel format are not set.
    return numLines != 0 && numPixels != 0 && mNumPlanes != 0 && mLinePitch[0] != 0;
}

bool KDR7FormatDescriptor::IsPlanar() const {
    return mNumPlanes > 1 || IsPlanarFormat(static_cast<unsigned>(mPixelFormat));
}

// How many luma lines share one line of the plane. 0 means the plane does not exist, and PlaneSize
// tests for it before dividing.
uint32_t KDR7FormatDescriptor::GetVerticalSampleRatio(uint16_t plane) const {
    if (plane >= mNumPlanes) return 0;
    return (plane > 0 && Is420Format(static_cast<unsigned>(mPixelFormat))) ? 2 : 1;
}

// Size in bytes, VANC lines included. For format 10 at 1920 x 1080, plane 0 has 1080 * 1920 =
// 2073600 bytes and plane 1 has 1080 * 960 / 2 = 518400.
uint32_t KDR7FormatDescriptor::PlaneSize(uint16_t plane) const {
    const uint32_t ratio = GetVerticalSampleRatio(plane);
    if (ratio == 0 || plane >= 4) return 0;
    return numLines * mLinePitch[plane] / ratio;
}

// Planes follow one another without gaps, so a start is the sum of the sizes before it: 0, 2073600
// and 2592000 for format 10 at 1920 x 1080. A plane number past the last one gives the total size,
// not an error, so callers check the number themselves.
uint32_t KDR7FormatDescriptor::PlaneStart(uint16_t plane) const {
    uint32_t start = 0;
    for (uint16_t p = 0; p < plane && p < mNumPlanes; ++p) start += PlaneSize(p);
    return start;
}

uint32_t KDR7FormatDescriptor::GetTotalBytes() const {
    if (!IsValid()) return 0;
    uint32_t total = 0;
    for (uint16_t p = 0; p < mNumPlanes && p < 4; ++p) total += PlaneSize(p);
    return total;
}

// Rounds the frame size up to whole blocks. The block is the largest of 64K, 32K, 16K and 8K whose
// bit is set in size, and 4096 when none is. A frame of 5529600 bytes stays as it is with 4096,
// being 1350 blocks, and becomes 85 * 65536 = 5570560 with 65536.
uint32_t KDR7FormatDescriptor::GetVideoWriteSize(uint32_t size) const {
    uint32_t block = 4096;
    if (size != 4096) {
        for (uint32_t candidate : {65536u, 32768u, 16384u, 8192u}) {
            if (size & candidate) {
                block = candidate;
                break;
            }
        }
    }
    const uint32_t total = GetTotalBytes();
    return (total + block - 1) / block * block;
}

// The video format decides when it is a known value. The standard is asked only otherwise, as for
// descriptors built from a standard, and then only the two 2Kx1080 standards count, not
// KDR7_STANDARD_2K.
bool KDR7FormatDescriptor::Is2KFormat() const {
    const unsigned v = static_cast<unsigned>(mVideoFormat);
    if (IsValidVideoFormatValue(v))
        return v == 13 || v == 14 || v == 15 || v == 16 || v == 26 || v == 27 || (v >= 110 && v <= 121);
    return mStandard == KDR7_STANDARD_2Kx1080p || mStandard == KDR7_STANDARD_2Kx1080i;
}

KDR7FrameDimensions KDR7FormatDescriptor::GetFullRasterDimensions() const {
    return KDR7FrameDimensions(numPixels, numLines);
}

// Leaves out the VANC lines at the top: a tall frame on standard 0 has 1112 - 32 = 1080 visible
// lines.
KDR7FrameDimensions KDR7FormatDescriptor::GetVisibleRasterDimensions() const {
    return KDR7FrameDimensions(numPixels, numLines - firstActiveLine);
}

// The result is empty for a plane that does not exist, but also for formats without a label, such
// as 7 and 9.
std::string KDR7FormatDescriptor::PlaneToString(uint16_t plane) const {
    const unsigned f = static_cast<unsigned>(mPixelFormat);
    if (f >= kNumPixelFormats || plane >= mNumPlanes || plane >= 4) return std::string();
    return kPlaneLabels[f][plane];
}

// Compares the memory layout, not the identity. Standards 0 and 4 with the same pixel format and
// no VANC are equal here, as are formats 2 and 3 on one standard.
bool KDR7FormatDescriptor::operator==(const KDR7FormatDescriptor& o) const {
    return numLines == o.numLines && numPixels == o.numPixels && mNumPlanes == o.mNumPlanes &&
           firstActiveLine == o.firstActiveLine && mLinePitch[0] == o.mLinePitch[0];
}

// Returns 0xFFFF for an offset at or past the end of the frame and for an invalid descriptor. The
// line queries below rely on that value before they index mLinePitch.
uint16_t KDR7FormatDescriptor::ByteOffsetToPlane(uint32_t byteOffset) const {
    if (mNumPlanes == 0) return 0xFFFF;
    if (mNumPlanes < 2 && !IsPlanarFormat(static_cast<unsigned>(mPixelFormat)))
        return byteOffset < PlaneSize(0) ? 0 : 0xFFFF;
    // Running end of the planes so far. The first plane that ends beyond the offset contains it,
    // which works because the planes are contiguous.
    uint32_t end = 0;
    for (uint16_t p = 0; p < mNumPlanes && p < 4; ++p) {
        end += PlaneSize(p);
        if (byteOffset < end) return p;
    }
    return 0xFFFF;
}

uint32_t KDR7FormatDescriptor::ByteOffsetToRasterLine(uint32_t byteOffset) const {
    const uint16_t plane = ByteOffsetToPlane(byteOffset);
    if (plane == 0xFFFF || mLinePitch[plane] == 0) return 0xFFFF;
    return (byteOffset - PlaneStart(plane)) / mLinePitch[plane];
}

bool KDR7FormatDescriptor::IsAtLineStart(uint32_t byteOffset) const {
    if (!IsValid()) return false;
    const uint16_t plane = ByteOffsetToPlane(byteOffset);
    if (plane == 0xFFFF || mLinePitch[plane] == 0) return false;
    return (byteOffset - PlaneStart(plane)) % mLinePitch[plane] == 0;
}

// The reverse of ByteOffsetToRasterLine for the start of a row: row 1 of plane 1 in the same
// example gives 2073600 + 960 = 2074560. The row is counted within the plane but checked against
// numLines, the luma line count.
uint32_t KDR7FormatDescriptor::RasterLineToByteOffset(uint32_t row, uint16_t plane) const {
    if (row >= numLines || plane >= mNumPlanes || plane >= 4) return 0xFFFFFFFF;
    return PlaneStart(plane) + row * mLinePitch[plane];
}

const void* KDR7FormatDescriptor::GetRowAddress(const void* frameBase, uint32_t row, uint16_t plane) const {
    if (frameBase == nullptr || row >= numLines || plane >= mNumPlanes || plane >= 4) return nullptr;
    return static_cast<const uint8_t*>(frameBase) + PlaneStart(plane) + uint64_t(row) * mLinePitch[plane];
}

void* KDR7FormatDescriptor::GetWriteableRowAddress(void* frameBase, uint32_t row, uint16_t plane) const {
    // Removing const is legitimate because the caller passed frameBase as a pointer to writable
    // memory.
    return const_cast<void*>(GetRowAddress(frameBase, row, plane));
}

bool KDR7FormatDescriptor::GetRowBuffer(const KDR7Buffer& frameBuffer, KDR7Buffer& rowBuffer, uint32_t row,
                                        uint16_t plane) const {
    // Done before the checks, so a failed call does not leave the caller with an earlier row.
    rowBuffer.Deallocate();
    if (row >= numLines || plane >= mNumPlanes || plane >= 4 || frameBuffer.IsNULL()) return false;
    // Computed in 64 bits so that neither the product nor the end can wrap and slip past the size
    // comparison below.
    const uint64_t start = uint64_t(PlaneStart(plane)) + uint64_t(row) * mLinePitch[plane];
    const uint64_t end = start + mLinePitch[plane];
    if (frameBuffer.GetByteCount() < end) return false;
    return rowBuffer.Set(static_cast<const uint8_t*>(frameBuffer.GetHostPointer()) + start, mLinePitch[plane]);
}

// A true result means the comparison took place, not that a difference exists: for equal frames
// outRow stays 0xFFFFFFFF. Planes are searched in order and the row is relative to its plane, so a
// luma change in row 500 is reported ahead of a chroma change in row 3. Passing the same pointer
// twice gives false, unlike GetChangedLines.
bool KDR7FormatDescriptor::GetFirstChangedRow(const void* frameA, const void* frameB, uint32_t& outRow) const {
    outRow = 0xFFFFFFFF;
    if (frameA == nullptr || frameB == nullptr || frameA == frameB || !IsValid()) return false;
    for (uint16_t p = 0; p < mNumPlanes && p < 4; ++p) {
        const uint32_t rows = numLines / GetVerticalSampleRatio(p);
        const auto* a = static_cast<const uint8_t*>(frameA) + PlaneStart(p);
        const auto* b = static_cast<const uint8_t*>(frameB) + PlaneStart(p);
        for (uint32_t r = 0; r < rows; ++r) {
            const size_t off = size_t(r) * mLinePitch[p];
            // Compares the whole pitch, so padding bytes behind the last pixel count as a
            // difference as well.
            if (std::memcmp(a + off, b + off, mLinePitch[p]) != 0) {
                outRow = r;
                return true;
            }
        }
    }
    return true;
}

// Lists differing rows plane by plane, each counted from the start of its plane. A row that
// differs in two planes appears twice, and the list can step back to lower numbers where a new
// plane begins. Equal frames give true and an empty list.
bool KDR7FormatDescriptor::GetChangedLines(std::vector<uint32_t>& outRows, const void* frameA, const void* frameB,
                                           uint32_t rowLimit) const {
    outRows.clear();
    if (!IsValid() || frameA == nullptr || frameB == nullptr) return false;
    if (GetRowAddress(frameA, numLines - 1, 0) == nullptr) return false;
    if (frameA == frameB) return true;
    // 0 means no limit. The limit applies to each plane separately, so 100 compares up to 100 rows
    // of every plane.
    const uint32_t limit = (rowLimit == 0 || rowLimit >= numLines) ? numLines : rowLimit;
    for (uint16_t p = 0; p < mNumPlanes && p < 4; ++p) {
        const uint32_t planeRows = numLines / GetVerticalSampleRatio(p);
        const uint32_t rows = limit < planeRows ? limit : planeRows;
        const auto* a = static_cast<const uint8_t*>(frameA) + PlaneStart(p);
        const auto* b = static_cast<const uint8_t*>(frameB) + PlaneStart(p);
        for (uint32_t r = 0; r < rows; ++r) {
            const size_t off = size_t(r) * mLinePitch[p];
            if (std::memcmp(a + off, b + off, mLinePitch[p]) != 0) outRows.push_back(r);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// SMPTE line numbers
// ---------------------------------------------------------------------------

bool KDR7FormatDescriptor::GetSMPTELineNumber(uint32_t row, uint32_t& outLine, bool& outIsField2) const {
    outLine = 0;
    outIsField2 = false;
    const unsigned s = static_cast<unsigned>(mStandard);
    const unsigned v = static_cast<unsigned>(mVancMode);
    if (!IsValid() || s >= kNumLineStandards || row >= numLines || v > 2) return false;
    const uint32_t f1 = kField1FirstLine[v][s];
    const uint32_t f2 = kField2FirstLine[v][s];
    if (f1 == 0) return false;  // no line numbering known for this standard
    if (IsProgressiveStandard(s)) {
        outLine = f1 + row;
        return true;
    }
    outIsField2 = (row & 1u) != 0;
    if (mStandard == KDR7_STANDARD_525) outIsField2 = !outIsField2;  // 525 starts with field 2
    outLine = (outIsField2 ? f2 : f1) + row / 2;
    return true;
}

bool KDR7FormatDescriptor::GetLineOffsetFromSMPTELine(uint32_t line, uint32_t& outRow) const {
    outRow = 0xFFFFFFFF;
    const unsigned s = static_cast<unsigned>(mStandard);
    const unsigned v = static_cast<unsigned>(mVancMode);
    if (!IsValid() || s >= kNumLineStandards || v > 2) return false;
    const uint32_t f1 = kField1FirstLine[v][s];
    const uint32_t f2 = kField2FirstLine[v][s];
    const uint32_t l1 = kUpperFieldLastLine[s];
    const uint32_t l2 = kLowerFieldLastLine[s];
    if (f1 == 0) return false;  // no line numbering known for this standard
    // Keeps the unsigned subtractions of f1 below from wrapping round.
    if (line < f1) return false;
    uint64_t row;
    if (IsProgressiveStandard(s)) {
        if (l1 != 0 && line > l1) return false;
        row = line - f1;
    } else {
        if (l1 != 0 && line > l1 && line < f2) return false;  // between the fields
        if (l2 != 0 && line > l2) return false;
        const bool is525 = mStandard == KDR7_STANDARD_525;
        if (line < f2)
            row = 2 * uint64_t(line - f1) + (is525 ? 1 : 0);
        else
            row = 2 * uint64_t(line - f2) + (is525 ? 0 : 1);
    }
    if (row >= numLines) return false;
    outRow = static_cast<uint32_t>(row);
    return true;
}

// Writes nothing when the row has no number. Row 0 of standard 0 without VANC prints as F1 L21, or
// F1L0021 in compact form; progressive standards leave out the field and print L42 on 1080p.
std::ostream& KDR7FormatDescriptor::PrintSMPTELineNumber(std::ostream& os, uint32_t row, bool compact) const {
    uint32_t line = 0;
    bool isField2 = false;
    if (!GetSMPTELineNumber(row, line, isField2)) return os;
    if (!IsProgressiveStandard(static_cast<unsigned>(mStandard))) {
        os << "F" << (isField2 ? "2" : "1");
        if (!compact) os << " ";
    }
    os << "L";
    if (compact)
        os << std::dec << std::setw(4) << std::setfill('0') << line << std::setfill(' ');
    else
        os << std::dec << line;
    return os;
}

// Describes the visible lines of plane 0 as equal segments, one per line. An element length of 1
// makes the lengths, pitches and offsets byte counts. Only the side named by isSource is filled
// in, so a copy needs one call for each side.
bool KDR7FormatDescriptor::GetSegmentedXferInfo(KDR7SegmentedXferInfo& info, bool isSource) const {
    if (!IsValid()) {
        info.reset();
        return false;
    }
    info.setElementLength(1);
    info.setSegmentLength(mLinePitch[0]);
    info.setSegmentCount(numLines - firstActiveLine);
    if (isSource) {
        info.setSourcePitch(mLinePitch[0]);
        // Skips the VANC lines: a tall v210 frame on standard 0 starts at 32 * 5120 = 163840.
        info.setSourceOffset(mLinePitch[0] * firstActiveLine);
    } else {
        info.setDestPitch(mLinePitch[0]);
        info.setDestOffset(mLinePitch[0] * firstActiveLine);
    }
    return true;
}

std::ostream& KDR7FormatDescriptor::Print(std::ostream& os, bool detailed) const {
    if (numLines == 0 || numPixels == 0 || mNumPlanes == 0 || mLinePitch[0] == 0) os << "INVALID: ";
    os << std::dec << numLines << " lines, " << numPixels << " px/line,";
    const bool planar = IsPlanar();
    // At least one pitch is printed, so an empty descriptor still shows 0 bytes/line after its
    // INVALID mark.
    const uint16_t planes = mNumPlanes == 0 ? 1 : (mNumPlanes > 4 ? 4 : mNumPlanes);
    for (uint16_t p = 0; p < planes; ++p) {
        if (planar) os << " PL" << p << "=";
        os << (mNumPlanes == 0 ? 0u : mLinePitch[p]) << " bytes/line";
    }
    os << ", 1stAct=" << firstActiveLine;
    if (!detailed) return os;
    if (planar) {
        for (uint16_t p = 0; p < mNumPlanes && p < 4; ++p) {
            os << ", PL" << p << " bytes=0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
               << PlaneSize(p);
            RestoreStream(os);
        }
    } else {
        os << ", bytes=0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
           << (mNumPlanes == 0 ? 0u : PlaneSize(0));
        // Base, case and fill persist on a stream, so without this the caller's next numbers would
        // come out in hexadecimal. 5529600 bytes print as 0x00546000.
        RestoreStream(os);
    }
    // Prefers the name of the video format; descriptors built from a standard or from plain
    // numbers have none and show the standard.
    if (IsValidVideoFormatValue(static_cast<unsigned>(mVideoFormat))) {
        os << " '" << KDR7VideoFormatToString(mVideoFormat, false) << "'";
    } else {
        os << ", " << KDR7StandardToString(mStandard, false);
        if (Is2KFormat()) os << " 2K";
    }
    if (mVancMode == KDR7_VANCMODE_TALL) os << " TallVANC";
    if (mVancMode == KDR7_VANCMODE_TALLER) os << " TallerVANC";
    if (static_cast<unsigned>(mPixelFormat) < kNumPixelFormats)
        os << ", " << KDR7FrameBufferFormatToString(mPixelFormat, false);
    return os;
}

// Shortens runs of equal or consecutive values to ranges: 1, 2, 2, 3, 7 prints as 1-3,7. The input
// is not sorted, so a step back starts a new item and 10, 11, 10 prints as 10-11,10. This suits
// the repeated rows that GetChangedLines can produce.
std::ostream& KDR7PrintRasterLineOffsets(const std::vector<uint32_t>& offsets, std::ostream& os) {
    size_t i = 0;
    bool first = true;
    while (i < offsets.size()) {
        size_t j = i;
        while (j + 1 < offsets.size() && (offsets[j + 1] == offsets[j] || offsets[j + 1] == offsets[j] + 1)) ++j;
        if (!first) os << ",";
        first = false;
        // Compares values rather than positions, so a run of duplicates such as 5, 5 prints as 5
        // and not as 5-5.
        if (offsets[j] != offsets[i])
            os << offsets[i] << "-" << offsets[j];
        else
            os << offsets[i];
        i = j + 1;
    }
    return os;
}

// ---- SMPTE line numbers

std::ostream & KDR7SmpteLineNumber::Print(std::ostream & os) const {
    const bool valid = IsValid();
    if (!valid)
        os << "INVALID ";
    os << "SMPTELineNumber(";
    if (!valid)
        return os << "INVALID)";
    os << "1st=" << GetField1FirstLine() << (IsField1Top() ? "(top)" : "") << ", 2nd=" << GetField2FirstLine()
       << (IsField1Top() ? "" : "(top)") << ", std=" << KDR7StandardToString(GetStandard(), false) << ")";
    return os;
}

// The offset counts lines within the field, so offset 2 in KDR7_FIELD0 of standard 0 ends in L23.
// The sum is made in 64 bits so a large offset cannot wrap. A field beyond KDR7_FIELD1 gets no
// field tag and counts from 0.
std::string KDR7SmpteLineNumber::PrintLineNumber(unsigned int lineOffset, KDR7FieldID field) const {
    std::string text;
    if (field <= KDR7_FIELD1 && !IsProgressiveTransport(GetStandard()))
        text = field == KDR7_FIELD0 ? "F1 " : "F2 ";
    return text + "L" + std::to_string(uint64_t(GetFirstActiveLine(field)) + lineOffset);
}

std::ostream & operator<<(std::ostream & os, const KDR7SmpteLineNumber & value) { return value.Print(os); }

// ---- Display and frame sizes of formats (declared with the geometry and
// format utilities)

uint32_t GetKDR7FrameGeometryWidth(KDR7FrameGeometry geometry) {
    // 8-bit YCbCr serves as the probe format because its pitch is non-zero for each standard in
    // the table, so only an unknown standard fails the lookup.
    return KDR7FormatDescriptor(GetStandardFromGeometry(geometry, true), KDR7_FBF_8BIT_YCBCR, KDR7_VANCMODE_OFF)
        .GetRasterWidth();
}

// Unlike the width, the height depends on the VANC mode of the geometry, so a tall geometry
// reports its VANC lines too.
uint32_t GetKDR7FrameGeometryHeight(KDR7FrameGeometry geometry) {
    return KDR7FormatDescriptor(GetStandardFromGeometry(geometry, true), KDR7_FBF_8BIT_YCBCR,
                                GetVANCModeForGeometry(geometry))
        .GetRasterHeight();
}

// Tries geometries 0 to 19 in rising order, so the lowest number wins if two have the same size.
// The height must include VANC lines to match a tall geometry.
KDR7FrameGeometry GetGeometryFromFrameDimensions(const KDR7FrameDimensions& dims) {
    for (unsigned g = 0; g < 20; ++g) {
        const KDR7FrameGeometry geometry = static_cast<KDR7FrameGeometry>(g);
        if (GetKDR7FrameGeometryWidth(geometry) == dims.mWidth && GetKDR7FrameGeometryHeight(geometry) == dims.mHeight)
            return geometry;
    }
    return KDR7_FG_INVALID;
}

uint32_t GetDisplayWidth(KDR7VideoFormat format) {
    return KDR7FormatDescriptor(format, KDR7_FBF_8BIT_YCBCR, KDR7_VANCMODE_OFF).GetRasterWidth();
}

uint32_t GetDisplayHeight(KDR7VideoFormat format) {
    const KDR7FormatDescriptor fd(format, KDR7_FBF_8BIT_YCBCR, KDR7_VANCMODE_OFF);
    // Counts picture lines only. An unknown format gives 0, as both numbers are 0 in an invalid
    // descriptor.
    return fd.GetRasterHeight() - fd.GetFirstActiveLine();
}

// Size of the whole frame with all its planes and, if the mode adds them, its VANC lines. It is 0
// for a combination the card does not lay out.
uint32_t GetVideoActiveSize(KDR7VideoFormat format, KDR7FrameBufferFormat pixelFormat, KDR7VANCMode vancMode) {
    return KDR7FormatDescriptor(format, pixelFormat, vancMode).GetTotalBytes();
}

// Rounds up to 4096-byte blocks, with no choice of block size as in the member function. 8-bit
// YCbCr at 1920 x 1080 has 4147200 bytes, or 1012.5 blocks, and becomes 1013 * 4096 = 4149248.
uint32_t GetVideoWriteSize(KDR7VideoFormat format, KDR7FrameBufferFormat pixelFormat, KDR7VANCMode vancMode) {
    const uint32_t active = GetVideoActiveSize(format, pixelFormat, vancMode);
    return (active + 4095u) / 4096u * 4096u;
}

// Searches the format numbers upwards and returns the lowest one that meets all six conditions, so
// the numbering decides between formats with equal properties. The height is compared without VANC
// lines. The rate is tested first, which spares building descriptors for most mismatches.
KDR7VideoFormat GetFirstMatchingVideoFormat(KDR7FrameRate rate, unsigned short heightLines, unsigned short widthPixels,
                                            bool isInterlaced, bool isLevelB, bool isPSF) {
    // 414 is also the highest number IsValidVideoFormatValue accepts; formats numbered above it
    // would need both places changed.
    for (uint32_t v = 1; v <= 414; ++v) {
        const KDR7VideoFormat f = KDR7VideoFormat(v);
        if (GetKDR7FrameRateFromVideoFormat(f) == rate && GetDisplayHeight(f) == heightLines && GetDisplayWidth(f) == widthPixels &&
            !IsProgressiveTransport(f) == isInterlaced && IsPSF(f) == isPSF && IsVideoFormatB(f) == isLevelB)
            return f;
    }
    return KDR7_FORMAT_UNKNOWN;
}
