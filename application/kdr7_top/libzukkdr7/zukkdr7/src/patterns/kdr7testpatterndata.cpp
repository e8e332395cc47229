// Stored lines of the segmented test patterns and the band table that
// places them.
//
// Every stored line is a packed 10-bit YCbCr (v210) line of 1920, 1280 (padded
// to 1296) or 720 pixels. The lines are generated once, on first use, from
// their signal descriptions: plateaus of constant Y/Cb/Cr, bursts and sweeps
// at given frequencies, and smooth (raised-cosine) transitions in between.
#include "kdr7testpatterngen.h"

#include "kdr7lineconvert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Builds the stored lines in memory and hands out pointers to them. Each Build function describes
// its lines to a LineBuilder, whose Pack fills the undescribed runs, limits the codes and writes
// v210 words into the static arrays. kSegments and kNamedLines hold only the addresses of those
// arrays, so both tables are compile-time constants while the contents appear later.
// KDR7GetTestPatternSegments and KDR7GetTestPatternLine therefore go through EnsureLines, which
// runs the builders once, before they return anything. After that one build nothing here writes to
// the arrays again.
constexpr double kPi = 3.14159265358979323846;

// Word counts of the three stored line widths.
constexpr uint32_t kWords1920 = 1280;  // 5120 bytes
// v210 puts 6 pixels into 4 words and pads a line to whole groups of 48 pixels, or 32 words. 1280
// pixels need 27 groups, hence 27 x 32 = 864 words, while 1920 and 720 fill exactly 40 and 15
// groups.
constexpr uint32_t kWords1280 = 864;   // 3456 bytes, 1296 pixels
constexpr uint32_t kWords720 = 480;    // 1920 bytes

// ------------------------------------------------------------ the builder

// One line under construction: luma per pixel and Cb/Cr per pixel pair, each
// with a flag telling whether it has been given a value. Unset runs are
// filled by smooth transitions between their set neighbours.
class LineBuilder {
public:
    explicit LineBuilder(uint32_t pixels)
        : mPixels(pixels), mY(pixels, 0.0), mCb(Pairs(), 0.0), mCr(Pairs(), 0.0), mYSet(pixels, false),
          mCbSet(Pairs(), false), mCrSet(Pairs(), false) {}

    // Rounded up, so the last pixel of an odd width still has a pair to index.
    uint32_t Pairs() const { return (mPixels + 1) / 2; }

    // Positions past the end are ignored. A later call replaces an earlier value, which the
    // builders rely on when they draw a detail over a plateau, so the order of their calls
    // matters.
    void Y(uint32_t p, double y) {
        if (p < mPixels) {
            mY[p] = y;
            mYSet[p] = true;
        }
    }
    // Cb and Cr are flagged together, so the gaps that Fill finds in the two planes are the same.
    void Chroma(uint32_t pair, double cb, double cr) {
        if (pair < Pairs()) {
            mCb[pair] = cb;
            mCr[pair] = cr;
            mCbSet[pair] = mCrSet[pair] = true;
        }
    }
    // Pixels first..last hold Y/Cb/Cr: so does the chroma of every pair one of
    // them belongs to.
    void Plateau(uint32_t first, uint32_t last, double y, double cb, double cr) {
        // Both bounds are inclusive and unsigned. A caller that passes "next first - 1" as the
        // last pixel needs that first to be above 0, since a wrapped bound would keep this loop
        // from ending.
        for (uint32_t p = first; p <= last; ++p)
            Y(p, y);
        // A pair shared by two neighbouring ranges keeps the chroma written last. In the 1080
        // multiburst, pixel 448 ends a packet and 449 starts the pedestal; both belong to pair
        // 224, so the pedestal's 512 replaces the packet's value there.
        for (uint32_t q = first / 2; q <= last / 2; ++q)
            Chroma(q, cb, cr);
    }
    // Neutral form: 512 is the zero point of Cb and Cr, so the plateau is a grey of the given
    // luma.
    void Plateau(uint32_t first, uint32_t last, double y) { Plateau(first, last, y, 512, 512); }
    // Leaves chroma untouched: pairs under these pixels stay unset, and Fill bridges them, unless
    // another call covers them.
    void Luma(uint32_t first, const std::vector<double>& values) {
        for (size_t i = 0; i < values.size(); ++i)
            Y(first + static_cast<uint32_t>(i), values[i]);
    }
    // A signal s(x) in -1..1 (x = pixel - first) over pixels first..last:
    // luma base + ySwing s, and for pairs whose first pixel lies inside the
    // range equal Cb and Cr of cBase + cSwing s.
    template <typename F>
    void Signal(uint32_t first, uint32_t last, double yBase, double ySwing, double cBase, double cSwing, F s) {
        for (uint32_t p = first; p <= last; ++p)
            Y(p, yBase + ySwing * s(double(p) - first));
        // Chroma is taken at the even pixel of each pair, so it stays in phase with the luma
        // there. For first = 229 the loop starts at pair 115, pixel 230, and evaluates s(1); pair
        // 114 starts before the range and is left alone.
        for (uint32_t q = (first + 1) / 2; 2 * q <= last; ++q) {
            const double c = cBase + cSwing * s(2.0 * q - first);
            Chroma(q, c, c);
        }
    }

    // Fills the gaps and packs the line into `words` (padded pixels black).
    void Pack(uint32_t* words, uint32_t wordCount) {
        // The planes are completed as doubles and rounded only in Code, so transitions are shaped
        // from the exact neighbouring levels.
        Fill(mY, mYSet);
        Fill(mCb, mCbSet);
        Fill(mCr, mCrSet);
        // Six pixels per four words, so 864 words give 1296 pixels. wordCount has to cover at
        // least mPixels, because the copy loop below runs over mPixels.
        const uint32_t paddedPixels = wordCount * 3 / 2;
        std::vector<uint16_t> c(2 * size_t(paddedPixels) + 3, 0);
        // Black goes in first and the described pixels overwrite it. What remains black is the
        // padding, pixels 1280 to 1295 on a 1280 line.
        MakeUnPacked10BitYCbCrBuffer(c.data(), 64, 512, 512, paddedPixels);
        for (uint32_t p = 0; p < mPixels; ++p) {
            c[2 * p + 1] = Code(mY[p]);
            // The unpacked order is Cb, Y, Cr, Y: an even pixel carries the pair's Cb and the odd
            // one after it the pair's Cr.
            c[2 * p] = Code((p & 1) ? mCr[p / 2] : mCb[p / 2]);
        }
        PackTo10BitYCbCrBuffer(c.data(), words, paddedPixels);
    }

private:
    // Codes 0 to 3 and 1020 to 1023 are reserved for SDI timing references, so a sample must stay
    // within 4..1019.
    static uint16_t Code(double v) { return static_cast<uint16_t>(std::clamp<long>(std::lround(v), 4, 1019)); }

    // Raised-cosine runs between set neighbours; a run at either end takes the
    // value of its one neighbour.
    static void Fill(std::vector<double>& v, const std::vector<bool>& set) {
        const size_t n = v.size();
        size_t i = 0;
        while (i < n) {
            if (set[i]) {
                ++i;
                continue;
            }
            // Finds the end of the unset run, so that i..j-1 is the gap and v[j], if it exists, is
            // its right neighbour.
            size_t j = i;
            while (j < n && !set[j])
                ++j;
            const bool hasLeft = i > 0, hasRight = j < n;
            // v[i - 1] is a described value, as the scan stops at the first unset element. With no
            // neighbour on either side the whole plane becomes 512.
            const double a = hasLeft ? v[i - 1] : (hasRight ? v[j] : 512.0);
            const double b = hasRight ? v[j] : a;
            // Counts the steps from neighbour to neighbour, so t stays strictly between 0 and 1
            // and neither end value is repeated. In the 1080 ramp, pixels 1912 to 1916 lie between
            // 940 and 64: span is 6 and the run becomes 881, 721, 502, 283, 123.
            const double span = double(j - i + 1);
            for (size_t k = i; k < j; ++k) {
                const double t = double(k - i + 1) / span;
                v[k] = a + (b - a) * (1.0 - std::cos(kPi * t)) / 2.0;
            }
            i = j;
        }
    }

    // Must stay the first member: members are initialised in declaration order, and the sizes of
    // the chroma vectors come from Pairs(), which reads it.
    uint32_t mPixels;
    std::vector<double> mY, mCb, mCr;
    std::vector<bool> mYSet, mCbSet, mCrSet;
};

// 10-bit codes, not normalised values: luma runs from 64 for black to 940 for white, and chroma is
// centred on 512.
struct Level {
    double y, cb, cr;
};

// --------------------------------------------------------- stored lines

uint32_t ColorBars100_1080_0[kWords1920];
uint32_t ColorBars100_720_0[kWords1280];
uint32_t ColorBars100_486_0[kWords720];
// An alias, not a copy: the 576 line is the 486 array itself. Changing what the builder writes for
// 486 changes 576 as well, and the alias needs no build step. The other pointer constants in this
// block work the same way.
constexpr const uint32_t* ColorBars100_576_0 = ColorBars100_486_0;
uint32_t ColorBars75_1080_0[kWords1920];
uint32_t ColorBars75_720_0[kWords1280];
uint32_t ColorBars75_486_0[kWords720];
// Has its own storage because the 576 version opens differently and places its bars elsewhere.
uint32_t ColorBars75_576_0[kWords720];
uint32_t Ramp_1080_0[kWords1920];
uint32_t Ramp_720_0[kWords1280];
uint32_t Ramp_486_0[kWords720];
constexpr const uint32_t* Ramp_576_0 = Ramp_486_0;
uint32_t Multiburst_1080_0[kWords1920];
uint32_t Multiburst_720_0[kWords1280];
uint32_t Multiburst_486_0[kWords720];
constexpr const uint32_t* Multiburst_576_0 = Multiburst_486_0;
uint32_t LineSweep_1080_0[kWords1920];
uint32_t LineSweep_1080_1[kWords1920];
// The band below the sweep repeats the marker line above it, so both names share one array.
constexpr const uint32_t* LineSweep_1080_2 = LineSweep_1080_0;
uint32_t LineSweep_720_0[kWords1280];
uint32_t LineSweep_720_1[kWords1280];
constexpr const uint32_t* LineSweep_720_2 = LineSweep_720_0;
uint32_t LineSweep_486_0[kWords720];
uint32_t LineSweep_486_1[kWords720];
constexpr const uint32_t* LineSweep_576_0 = LineSweep_486_0;
constexpr const uint32_t* LineSweep_576_1 = LineSweep_486_1;
uint32_t Pathological_1080_0[kWords1920];
uint32_t Pathological_1080_1[kWords1920];
constexpr const uint32_t* Pathological_1080_2 = Pathological_1080_0;
constexpr const uint32_t* Pathological_1080_3 = Pathological_1080_1;
uint32_t Pathological_1080_4[kWords1920];
uint32_t Pathological_720_0[kWords1280];
uint32_t Pathological_720_1[kWords1280];
uint32_t Pathological_720_2[kWords1280];
uint32_t Pathological_486_0[kWords720];
uint32_t Pathological_486_1[kWords720];
constexpr const uint32_t* Pathological_576_0 = Pathological_486_0;
constexpr const uint32_t* Pathological_576_1 = Pathological_486_1;
uint32_t FlatField_1080_0[kWords1920];
uint32_t FlatField_720_0[kWords1280];
uint32_t FlatField_486_0[kWords720];
uint32_t FlatField_576_0[kWords720];
uint32_t FlatField_Pluge_1080_0[kWords1920];
uint32_t FlatField_Pluge_720_0[kWords1280];
uint32_t FlatField_Pluge_486_0[kWords720];
uint32_t FlatField_Pluge_576_0[kWords720];

constexpr Level kBlack{64, 512, 512};
constexpr Level kWhite{940, 512, 512};

// The opening of most lines: black on pixels 0-2 and a rise on 3-7. (A
// function, not a global: the lines may be built during another file's
// static initialisation.)
std::vector<double> RiseToWhite() { return {65, 203, 502, 801, 939}; }

void Bars(uint32_t* words, uint32_t wordCount, uint32_t pixels, const std::vector<uint32_t>& ranges,
          const std::vector<Level>& levels, bool standardOpening) {
    // ranges holds an inclusive first and last pixel for each level, so it needs two entries per
    // level. Pixels between two bars are left unset on purpose and become the smooth edge: with
    // 8..239 and 250..479, pixels 240 to 249 form the transition.
    LineBuilder b(pixels);
    if (standardOpening) {
        b.Plateau(0, 2, 64);
        b.Luma(3, RiseToWhite());
    }
    for (size_t i = 0; i < levels.size(); ++i)
        b.Plateau(ranges[2 * i], ranges[2 * i + 1], levels[i].y, levels[i].cb, levels[i].cr);
    b.Pack(words, wordCount);
}

void BuildColorBars() {
    // HD and SD need separate level tables because their luma weights differ. Yellow is red plus
    // green: with the BT.709 weights 64 + 876 x 0.9278 gives 877, with the BT.601 weights 64 + 876
    // x 0.886 gives 840.
    const std::vector<Level> hd100{kWhite,           {877, 64, 553},  {754, 615, 64},  {690, 167, 105},
                                   {314, 857, 919}, {250, 409, 960}, {127, 960, 471}, kBlack};
    Bars(ColorBars100_1080_0, kWords1920, 1920,
         {8, 239, 250, 479, 488, 717, 726, 957, 966, 1197, 1206, 1435, 1444, 1673, 1684, 1919}, hd100, true);
    Bars(ColorBars100_720_0, kWords1280, 1280,
         {8, 159, 170, 317, 328, 477, 486, 635, 644, 795, 804, 951, 962, 1111, 1120, 1279}, hd100, true);
    const std::vector<Level> sd100{kWhite,           {840, 64, 585},  {678, 663, 64},  {578, 215, 137},
                                   {426, 809, 887}, {326, 361, 960}, {164, 960, 439}, kBlack};
    Bars(ColorBars100_486_0, kWords720, 720,
         {8, 89, 100, 177, 188, 265, 276, 355, 366, 443, 454, 531, 542, 621, 632, 719}, sd100, true);

    // The colours are scaled to 75% but white stays at 940. Yellow becomes 64 + 0.75 x 876 x
    // 0.9278 = 674.
    const std::vector<Level> hd75{kWhite,           {674, 176, 543}, {581, 589, 176}, {534, 253, 207},
                                  {251, 771, 817}, {204, 435, 848}, {111, 848, 481}, kBlack};
    Bars(ColorBars75_1080_0, kWords1920, 1920,
         {8, 241, 248, 479, 488, 719, 726, 957, 966, 1197, 1204, 1435, 1444, 1675, 1682, 1919}, hd75, true);
    Bars(ColorBars75_720_0, kWords1280, 1280,
         {8, 161, 168, 317, 326, 477, 486, 635, 644, 795, 802, 953, 962, 1111, 1120, 1279}, hd75, true);
    const std::vector<Level> sd75{kWhite,           {646, 176, 567}, {525, 625, 176}, {450, 289, 231},
                                  {335, 735, 793}, {260, 399, 848}, {139, 848, 457}, kBlack};
    Bars(ColorBars75_486_0, kWords720, 720,
         {8, 89, 100, 177, 188, 267, 278, 355, 366, 443, 454, 533, 544, 621, 632, 719}, sd75, true);
    // The 625-line bars open with eight black pixels.
    std::vector<Level> sd75Black{kBlack};
    // Nine levels now, matching the nine ranges below. The first range covers pixels 0 to 7
    // itself, which is why the standard opening is switched off for this line.
    sd75Black.insert(sd75Black.end(), sd75.begin(), sd75.end());
    Bars(ColorBars75_576_0, kWords720, 720,
         {0, 7, 13, 93, 104, 179, 190, 269, 280, 355, 368, 443, 454, 531, 542, 619, 628, 719}, sd75Black, false);
}

// Linear chroma between two pairs (inclusive), equal Cb and Cr.
void ChromaRamp(LineBuilder& b, uint32_t firstPair, double from, uint32_t lastPair, double to) {
    for (uint32_t q = firstPair; q <= lastPair; ++q) {
        // lastPair has to be greater than firstPair, as their difference is the divisor. Both end
        // pairs receive exactly from and to.
        const double c = from + (to - from) * double(q - firstPair) / double(lastPair - firstPair);
        b.Chroma(q, c, c);
    }
}

void BuildRamps() {
    {
        LineBuilder b(1920);
        for (uint32_t p = 0; p <= 83; ++p)
            b.Y(p, 64);
        // The integer division makes each code last two pixels. The ramp starts at 65 on pixel 84,
        // reaches 940 at pixel 1834 (65 + 1750 / 2) and is held there up to pixel 1911.
        for (uint32_t p = 84; p <= 1911; ++p)
            b.Y(p, std::min(940u, 65 + (p - 84) / 2));
        for (uint32_t p = 1917; p < 1920; ++p)
            b.Y(p, 64);
        // Only pair 0 is neutral; pairs 1 to 4 are left to Fill, which takes the chroma smoothly
        // from 512 down to 64. Pairs 955 to 958 return from 960 in the same way.
        b.Chroma(0, 512, 512);
        for (uint32_t q = 5; q <= 32; ++q)
            b.Chroma(q, 64, 64);
        ChromaRamp(b, 32, 64, 927, 960);
        for (uint32_t q = 927; q <= 954; ++q)
            b.Chroma(q, 960, 960);
        b.Chroma(959, 513, 513);
        b.Pack(Ramp_1080_0, kWords1920);
    }
    {
        LineBuilder b(1280);
        for (uint32_t p = 0; p <= 92; ++p)
            b.Y(p, 64);
        // The slope is 876 / 1095 = 0.8 codes per pixel, so some codes repeat: pixels 93 to 97
        // give 65, 66, 66, 67, 68. The neighbouring loops write pixels 92 and 1187 too, with the
        // same values.
        for (uint32_t p = 92; p <= 1187; ++p)
            b.Y(p, std::round(64 + 876.0 * (p - 92) / (1187 - 92)));
        for (uint32_t p = 1187; p <= 1271; ++p)
            b.Y(p, 940);
        for (uint32_t p = 1277; p < 1280; ++p)
            b.Y(p, 64);
        b.Chroma(0, 512, 512);
        for (uint32_t q = 5; q <= 39; ++q)
            b.Chroma(q, 64, 64);
        ChromaRamp(b, 39, 64, 600, 960);
        for (uint32_t q = 600; q <= 634; ++q)
            b.Chroma(q, 960, 960);
        b.Chroma(639, 513, 513);
        b.Pack(Ramp_720_0, kWords1280);
    }
    {
        LineBuilder b(720);
        for (uint32_t p = 0; p <= 111; ++p)
            b.Y(p, 64);
        // This ramp runs beyond the nominal range at both ends. Luma dips from 64 to 20, climbs by
        // 2 per pixel to 22 + 2 x 481 = 984 at pixel 600, and falls back to 64 over the unset
        // pixels 602 to 626.
        b.Y(117, 20);
        b.Y(118, 20);
        for (uint32_t p = 119; p <= 600; ++p)
            b.Y(p, 22 + 2 * (p - 119));
        b.Y(601, 984);
        for (uint32_t p = 627; p < 720; ++p)
            b.Y(p, 64);
        for (uint32_t q = 0; q <= 49; ++q)
            b.Chroma(q, 512, 512);
        b.Chroma(55, 19, 19);
        // Chroma rises by 986 / 247, almost 4 codes per pair. Its ends, 19 and 1005, lie inside
        // the limits of Code, so the ramp is not clipped.
        ChromaRamp(b, 56, 19, 303, 1005);
        b.Chroma(304, 1005, 1005);
        for (uint32_t q = 310; q < 360; ++q)
            b.Chroma(q, 512, 512);
        b.Pack(Ramp_486_0, kWords720);
    }
}

// Both pixel bounds are inclusive, and the phase counts from first, so each packet starts at the
// same point of its wave wherever it lies.
struct Packet {
    uint32_t first, last;
    double cyclesPerPixel;
};

// HD multiburst: white flag, black, then packets swinging 64..940 around a
// 502 pedestal (chroma 64..960 around 512).
void HDMultiburst(uint32_t* words, uint32_t wordCount, uint32_t pixels, uint32_t flagEnd, uint32_t blackFirst,
                  uint32_t blackLast, const std::vector<Packet>& packets) {
    LineBuilder b(pixels);
    b.Plateau(0, 2, 64);
    b.Luma(3, RiseToWhite());
    b.Plateau(8, flagEnd, 940);
    b.Plateau(blackFirst, blackLast, 64);
    // Skipping five pixels leaves a gap for the rise from black to 502: with black ending at 182,
    // the pedestal starts at 188.
    uint32_t pedestal = blackLast + 6;
    for (const Packet& k : packets) {
        // Fills the space up to the next packet, so packets must be listed from left to right
        // without overlap. A sine packet opens at s(0) = 0, which is the pedestal level itself.
        b.Plateau(pedestal, k.first - 1, 502);
        b.Signal(k.first, k.last, 502, 438, 512, 448,
                 [&](double x) { return std::sin(2 * kPi * k.cyclesPerPixel * x); });
        pedestal = k.last + 1;
    }
    // Stops at the ninth pixel from the end; the next five stay unset and form the fall to the
    // three black pixels.
    b.Plateau(pedestal, pixels - 9, 502);
    b.Plateau(pixels - 3, pixels - 1, 64);
    b.Pack(words, wordCount);
}

void BuildMultiburst() {
    // Both HD widths use the same frequencies per pixel; only the positions and lengths of the
    // packets differ.
    const double f[7] = {0.0134, 0.0674, 0.1348, 0.2022, 0.2696, 0.3370, 0.4044};
    HDMultiburst(Multiburst_1080_0, kWords1920, 1920, 92, 98, 182,
                 {{229, 448, f[0]},
                  {496, 685, f[1]},
                  {733, 922, f[2]},
                  {969, 1160, f[3]},
                  {1206, 1397, f[4]},
                  {1443, 1634, f[5]},
                  {1681, 1870, f[6]}});
    HDMultiburst(Multiburst_720_0, kWords1280, 1280, 60, 66, 118,
                 {{150, 296, f[0]},
                  {323, 453, f[1]},
                  {481, 611, f[2]},
                  {638, 769, f[3]},
                  {796, 927, f[4]},
                  {954, 1086, f[5]},
                  {1113, 1244, f[6]}});

    // SD: packets rising from the black base to their tops (raised cosine),
    // chroma 243 outside the packets rising to 781 inside.
    LineBuilder b(720);
    // The chroma rests at 243 throughout the background here, so every plateau of this line passes
    // it explicitly instead of using the neutral form.
    b.Plateau(0, 2, 64, 243, 243);
    b.Plateau(8, 83, 590, 243, 243);
    b.Plateau(89, 164, 64, 243, 243);
    const Packet sd[5] = {{165, 216, 0.0698}, {269, 321, 0.1456}, {374, 426, 0.2207},
                          {480, 529, 0.2983}, {583, 634, 0.4256}};
    const double tops[5] = {582, 585, 587, 569, 590};
    uint32_t base = 165;
    for (int i = 0; i < 5; ++i) {
        // The first packet follows directly on the black plateau that ends at pixel 164, so there
        // is nothing to fill before it.
        if (i > 0)
            b.Plateau(base, sd[i].first - 1, 64, 243, 243);
        const double top = tops[i], fr = sd[i].cyclesPerPixel;
        // Starts an eighth of a cycle before the trough, so that the packet
        // opens just above the base.
        auto s = [fr](double x) { return (1.0 - std::cos(2 * kPi * fr * x + 1.75 * kPi)) / 2.0; };
        // s runs from 0 to 1 here, not -1 to 1, so luma swings between the base and top. At x = 0
        // it is (1 - cos 315 degrees) / 2 = 0.146, and the first packet opens at 64 + 518 x 0.146
        // = 140.
        for (uint32_t p = sd[i].first; p <= sd[i].last; ++p)
            b.Y(p, 64 + (top - 64) * s(double(p) - sd[i].first));
        for (uint32_t q = (sd[i].first + 1) / 2; 2 * q <= sd[i].last; ++q) {
            const double c = 243 + (781 - 243) * s(2.0 * q - sd[i].first);
            b.Chroma(q, c, c);
        }
        base = sd[i].last + 1;
    }
    // Luma is already at black after the last packet, so the line runs to its end without a
    // closing transition.
    b.Plateau(base, 719, 64, 243, 243);
    b.Pack(Multiburst_486_0, kWords720);
}

// Frequency sweep: luma 502 +- 438 and chroma 512 +- 448 with a frequency
// rising linearly from f0 cycles per pixel by k per pixel.
void Sweep(uint32_t* words, uint32_t wordCount, uint32_t pixels, uint32_t pedestalFirst, uint32_t sweepFirst,
           uint32_t sweepLast, double f0, double k) {
    LineBuilder b(pixels);
    b.Plateau(0, 3, 64);
    b.Plateau(pedestalFirst, sweepFirst - 1, 502);
    // The frequency is the derivative of the phase, f0 + k x, which is why the square term is
    // halved. On the 1080 line x ends at 1880, giving 0.0134 + 0.000208 x 1880 = 0.404 cycles per
    // pixel, below the limit of 0.5.
    b.Signal(sweepFirst, sweepLast, 502, 438, 512, 448,
             [=](double x) { return std::sin(2 * kPi * (f0 * x + k * x * x / 2)); });
    if (pixels > 720) {
        // Pedestal to the ninth pixel from the end, a fall, three black pixels.
        b.Plateau(sweepLast + 1, pixels - 9, 502);
        b.Plateau(pixels - 3, pixels - 1, 64);
    } else {
        // Pedestal, then a fall to black over the last three pixels.
        b.Plateau(sweepLast + 1, pixels - 4, 502);
        // Sets luma only. The chroma of the last pair has no right neighbour and takes the 512 of
        // the pedestal from Fill.
        b.Y(pixels - 1, 64);
    }
    b.Pack(words, wordCount);
}

// Marker line: pedestal with single one-cycle pulses (positive peak at the
// given pixel, negative lobes either side) of the given width.
void Markers(uint32_t* words, uint32_t wordCount, uint32_t pixels, const std::vector<uint32_t>& peaks,
             uint32_t width) {
    LineBuilder b(pixels);
    b.Plateau(0, 3, 64);
    // Laid over the whole width first; the pulses below then replace parts of it.
    b.Plateau(8, pixels - 9, 502);
    b.Plateau(pixels - 3, pixels - 1, 64);
    const double half = width / 2.0;
    for (uint32_t peak : peaks) {
        // Expects an odd width, so that the peak is the centre pixel: width 23 around peak 282
        // covers 271 to 293.
        const uint32_t first = peak - (width - 1) / 2, last = peak + (width - 1) / 2;
        b.Signal(first, last, 502, 438, 512, 448, [=](double x) {
            const double t = (x + first - double(peak)) / half;  // -1..1 over the pulse
            // The cosine is 1 at the peak, -1 at two thirds of the half width and 0 at its full
            // extent. For width 23 that gives luma 940 at the centre, 64 about 7.7 pixels away and
            // the pedestal level 11.5 pixels away, half a pixel beyond the last one drawn.
            return std::cos(1.5 * kPi * t);
        });
    }
    b.Pack(words, wordCount);
}

void BuildLineSweep() {
    Sweep(LineSweep_1080_1, kWords1920, 1920, 8, 19, 1899, 0.0134, 0.000208);
    Sweep(LineSweep_720_1, kWords1280, 1280, 8, 19, 1260, 0.0138, 0.000315);
    Sweep(LineSweep_486_0, kWords720, 720, 8, 12, 709, 0.0208, 0.00059);
    Markers(LineSweep_1080_0, kWords1920, 1920, {282, 606, 931, 1256, 1580, 1775}, 23);
    Markers(LineSweep_720_0, kWords1280, 1280, {193, 408, 622, 836, 1051, 1179}, 23);
    Markers(LineSweep_486_1, kWords720, 720, {44, 107, 232, 357, 481, 606}, 33);
}

// SDI check field halves: every pixel one level (optionally a different
// first luma sample).
void Flat(uint32_t* words, uint32_t wordCount, uint32_t pixels, double y, double c, double firstY) {
    LineBuilder b(pixels);
    // Covers every pixel, so Fill finds no gap and the levels reach the output unchanged. There is
    // no black edge or shaped transition as on the other lines.
    b.Plateau(0, pixels - 1, y, c, c);
    // Has to follow the plateau, which would otherwise overwrite it. Chroma of the first pair
    // keeps its level.
    b.Y(0, firstY);
    b.Pack(words, wordCount);
}

void BuildPathological() {
    // Differs from the next line only in the first luma sample, 400 instead of 408. The 720 format
    // has the same variant; the SD lines do without it.
    Flat(Pathological_1080_0, kWords1920, 1920, 408, 768, 400);
    Flat(Pathological_1080_1, kWords1920, 1920, 408, 768, 408);
    Flat(Pathological_1080_4, kWords1920, 1920, 272, 512, 272);
    Flat(Pathological_720_0, kWords1280, 1280, 408, 768, 400);
    Flat(Pathological_720_1, kWords1280, 1280, 408, 768, 408);
    Flat(Pathological_720_2, kWords1280, 1280, 272, 512, 272);
    Flat(Pathological_486_0, kWords720, 720, 408, 768, 408);
    Flat(Pathological_486_1, kWords720, 720, 272, 512, 272);
}

void FlatField(uint32_t* words, uint32_t wordCount, uint32_t pixels, double level, const std::vector<double>& rise) {
    LineBuilder b(pixels);
    // Sets the chroma of the whole line to 512 and gives all luma a value; the edge calls that
    // follow replace only the ends.
    b.Plateau(0, pixels - 1, level, 512, 512);
    b.Plateau(0, 2, 64);
    b.Luma(3, rise);
    b.Plateau(8, pixels - 9, level);
    // Mirrors the rise at the right edge: rise[0], the value nearest black, lands on pixels - 4
    // beside the black pixels, and rise[4] on pixels - 8 beside the plateau.
    for (size_t i = 0; i < rise.size(); ++i)
        b.Y(pixels - 4 - static_cast<uint32_t>(i), rise[i]);
    b.Plateau(pixels - 3, pixels - 1, 64);
    b.Pack(words, wordCount);
}

void FlatFieldPluge(uint32_t* words, uint32_t wordCount, uint32_t pixels, double level,
                    const std::vector<double>& rise, const uint32_t (&patches)[4]) {
    LineBuilder b(pixels);
    b.Plateau(0, 2, 64);
    b.Luma(3, rise);
    // The first three entries of patches are the first pixels of the three patches, the fourth is
    // the last pixel of the line. On 1080 the level runs to 959, then come 960..1279, 1280..1599
    // and 1600..1919.
    b.Plateau(8, patches[0] - 1, level);
    // The outer patches lie 60 codes below and above the black one between them, and 4 is the
    // lowest code that Code lets through. The patches touch, so no transition is inserted and the
    // steps stay hard.
    b.Plateau(patches[0], patches[1] - 1, 4);
    b.Plateau(patches[1], patches[2] - 1, 64);
    b.Plateau(patches[2], patches[3], 124);
    b.Pack(words, wordCount);
}

void BuildFlatFields() {
    // Each rise is given as finished codes fitted to its level, with its middle value about
    // halfway from 64 to the plateau. It does not follow a changed level by itself: the 486 lines
    // use 511 and so have their own table.
    const std::vector<double> hdRise{65, 134, 283, 432, 501};
    const std::vector<double> rise576{72, 142, 283, 424, 494};
    const std::vector<double> rise486{72, 144, 287, 431, 503};
    FlatField(FlatField_1080_0, kWords1920, 1920, 502, hdRise);
    FlatField(FlatField_720_0, kWords1280, 1280, 502, hdRise);
    FlatField(FlatField_576_0, kWords720, 720, 502, rise576);
    FlatField(FlatField_486_0, kWords720, 720, 511, rise486);
    FlatFieldPluge(FlatField_Pluge_1080_0, kWords1920, 1920, 502, hdRise, {960, 1280, 1600, 1919});
    FlatFieldPluge(FlatField_Pluge_720_0, kWords1280, 1280, 502, hdRise, {640, 853, 1066, 1279});
    FlatFieldPluge(FlatField_Pluge_576_0, kWords720, 720, 502, rise576, {360, 480, 600, 719});
    FlatFieldPluge(FlatField_Pluge_486_0, kWords720, 720, 511, rise486, {360, 480, 600, 719});
}

// The builders share no state and write to separate arrays, so their order is free. A new stored
// array must be filled by one of them, or it stays all zero.
void BuildAllLines() {
    BuildColorBars();
    BuildRamps();
    BuildMultiburst();
    BuildLineSweep();
    BuildPathological();
    BuildFlatFields();
}

// ------------------------------------------------------------ the table

using Seg = KDR7TestPatternSegment;
// The null pointer marks an unused slot. The line numbers cannot do that, since 0 to 0 is also a
// real band of one line in the check field.
constexpr Seg kNone{0, 0, nullptr};

// Band list of one pattern that uses a single stored line per standard.
constexpr KDR7TestPatternEntry Single(const char* name, const uint32_t* l1080, const uint32_t* l720,
                                      const uint32_t* l486, const uint32_t* l576) {
    // The rows stand for frame heights of 1080, 720, 486, 576, 1080 and 1556 lines; the last two
    // reuse the 1920-pixel line. Band ends are inclusive, hence 1079 for 1080 lines.
    return KDR7TestPatternEntry{name,
                                {{{0, 1079, l1080}, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                                 {{0, 719, l720}, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                                 {{0, 485, l486}, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                                 {{0, 575, l576}, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                                 {{0, 1079, l1080}, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                                 {{0, 1555, l1080}, kNone, kNone, kNone, kNone, kNone, kNone, kNone}}};
}

constexpr KDR7TestPatternEntry kSegments[8] = {
    Single("100% ColorBars", ColorBars100_1080_0, ColorBars100_720_0, ColorBars100_486_0, ColorBars100_576_0),
    Single("75% ColorBars", ColorBars75_1080_0, ColorBars75_720_0, ColorBars75_486_0, ColorBars75_576_0),
    Single("Ramp", Ramp_1080_0, Ramp_720_0, Ramp_486_0, Ramp_576_0),
    Single("Multiburst", Multiburst_1080_0, Multiburst_720_0, Multiburst_486_0, Multiburst_576_0),
    {"Linesweep",
     {{{0, 181, LineSweep_1080_0}, {182, 901, LineSweep_1080_1}, {902, 1079, LineSweep_1080_2}, kNone, kNone, kNone,
       kNone, kNone},
      {{0, 120, LineSweep_720_0}, {121, 600, LineSweep_720_1}, {601, 719, LineSweep_720_2}, kNone, kNone, kNone,
       kNone, kNone},
      {{0, 340, LineSweep_486_0}, {341, 485, LineSweep_486_1}, kNone, kNone, kNone, kNone, kNone, kNone},
      {{0, 403, LineSweep_576_0}, {404, 575, LineSweep_576_1}, kNone, kNone, kNone, kNone, kNone, kNone},
      {{0, 181, LineSweep_1080_0}, {182, 901, LineSweep_1080_1}, {902, 1079, LineSweep_1080_2}, kNone, kNone, kNone,
       kNone, kNone},
      {{0, 261, LineSweep_1080_0}, {262, 1298, LineSweep_1080_1}, {1299, 1555, LineSweep_1080_2}, kNone, kNone,
       kNone, kNone, kNone}}},
    {"Check Field",
     {{{0, 0, Pathological_1080_0}, {1, 1, Pathological_1080_1}, {2, 2, Pathological_1080_2},
       {3, 542, Pathological_1080_3}, {543, 1079, Pathological_1080_4}, kNone, kNone, kNone},
      {{0, 1, Pathological_720_0}, {2, 360, Pathological_720_1}, {361, 719, Pathological_720_2}, kNone, kNone, kNone,
       kNone, kNone},
      {{0, 242, Pathological_486_0}, {243, 485, Pathological_486_1}, kNone, kNone, kNone, kNone, kNone, kNone},
      {{0, 287, Pathological_576_0}, {288, 575, Pathological_576_1}, kNone, kNone, kNone, kNone, kNone, kNone},
      {{0, 0, Pathological_1080_0}, {1, 1, Pathological_1080_1}, {2, 2, Pathological_1080_2},
       {3, 542, Pathological_1080_3}, {543, 1079, Pathological_1080_4}, kNone, kNone, kNone},
      {{0, 0, Pathological_1080_0}, {1, 1, Pathological_1080_1}, {2, 2, Pathological_1080_2},
       {3, 781, Pathological_1080_3}, {782, 1555, Pathological_1080_4}, kNone, kNone, kNone}}},
    Single("Flat Field", FlatField_1080_0, FlatField_720_0, FlatField_486_0, FlatField_576_0),
    {"Multi Pattern",
     {{{0, 215, ColorBars100_1080_0}, {216, 431, ColorBars75_1080_0}, {432, 647, Ramp_1080_0},
       {648, 863, Multiburst_1080_0}, {864, 1079, FlatField_Pluge_1080_0}, kNone, kNone, kNone},
      {{0, 143, ColorBars100_720_0}, {144, 287, ColorBars75_720_0}, {288, 431, Ramp_720_0},
       {432, 575, Multiburst_720_0}, {576, 719, FlatField_Pluge_720_0}, kNone, kNone, kNone},
      {{0, 97, ColorBars100_486_0}, {98, 195, ColorBars75_486_0}, {196, 293, Ramp_486_0},
       {294, 389, Multiburst_486_0}, {390, 485, FlatField_Pluge_486_0}, kNone, kNone, kNone},
      {{0, 115, ColorBars100_576_0}, {116, 231, ColorBars75_576_0}, {232, 347, Ramp_576_0},
       {348, 463, Multiburst_576_0}, {464, 575, FlatField_Pluge_576_0}, kNone, kNone, kNone},
      {{0, 215, ColorBars100_1080_0}, {216, 431, ColorBars75_1080_0}, {432, 647, Ramp_1080_0},
       {648, 863, Multiburst_1080_0}, {864, 1079, FlatField_Pluge_1080_0}, kNone, kNone, kNone},
      {{0, 310, ColorBars100_1080_0}, {311, 621, ColorBars75_1080_0}, {622, 932, Ramp_1080_0},
       {933, 1243, Multiburst_1080_0}, {1244, 1555, FlatField_Pluge_1080_0}, kNone, kNone, kNone}}},
};

// pixels is the visible width without padding: 1280 for a line whose words hold 1296.
struct NamedLine {
    const char* name;
    const uint32_t* words;
    uint32_t pixels;
};

// Aliases are listed under their own names with the pointer of the shared array. A line missing
// here cannot be found by name, and its width is reported as 0.
constexpr NamedLine kNamedLines[] = {
    {"ColorBars100_1080_0", ColorBars100_1080_0, 1920},
    {"ColorBars100_720_0", ColorBars100_720_0, 1280},
    {"ColorBars100_486_0", ColorBars100_486_0, 720},
    {"ColorBars100_576_0", ColorBars100_576_0, 720},
    {"ColorBars75_1080_0", ColorBars75_1080_0, 1920},
    {"ColorBars75_720_0", ColorBars75_720_0, 1280},
    {"ColorBars75_486_0", ColorBars75_486_0, 720},
    {"ColorBars75_576_0", ColorBars75_576_0, 720},
    {"Ramp_1080_0", Ramp_1080_0, 1920},
    {"Ramp_720_0", Ramp_720_0, 1280},
    {"Ramp_486_0", Ramp_486_0, 720},
    {"Ramp_576_0", Ramp_576_0, 720},
    {"Multiburst_1080_0", Multiburst_1080_0, 1920},
    {"Multiburst_720_0", Multiburst_720_0, 1280},
    {"Multiburst_486_0", Multiburst_486_0, 720},
    {"Multiburst_576_0", Multiburst_576_0, 720},
    {"LineSweep_1080_0", LineSweep_1080_0, 1920},
    {"LineSweep_1080_1", LineSweep_1080_1, 1920},
    {"LineSweep_1080_2", LineSweep_1080_2, 1920},
    {"LineSweep_720_0", LineSweep_720_0, 1280},
    {"LineSweep_720_1", LineSweep_720_1, 1280},
    {"LineSweep_720_2", LineSweep_720_2, 1280},
    {"LineSweep_486_0", LineSweep_486_0, 720},
    {"LineSweep_486_1", LineSweep_486_1, 720},
    {"LineSweep_576_0", LineSweep_576_0, 720},
    {"LineSweep_576_1", LineSweep_576_1, 720},
    {"Pathological_1080_0", Pathological_1080_0, 1920},
    {"Pathological_1080_1", Pathological_1080_1, 1920},
    {"Pathological_1080_2", Pathological_1080_2, 1920},
    {"Pathological_1080_3", Pathological_1080_3, 1920},
    {"Pathological_1080_4", Pathological_1080_4, 1920},
    {"Pathological_720_0", Pathological_720_0, 1280},
    {"Pathological_720_1", Pathological_720_1, 1280},
    {"Pathological_720_2", Pathological_720_2, 1280},
    {"Pathological_486_0", Pathological_486_0, 720},
    {"Pathological_486_1", Pathological_486_1, 720},
    {"Pathological_576_0", Pathological_576_0, 720},
    {"Pathological_576_1", Pathological_576_1, 720},
    {"FlatField_1080_0", FlatField_1080_0, 1920},
    {"FlatField_720_0", FlatField_720_0, 1280},
    {"FlatField_486_0", FlatField_486_0, 720},
    {"FlatField_576_0", FlatField_576_0, 720},
    {"FlatField_Pluge_1080_0", FlatField_Pluge_1080_0, 1920},
    {"FlatField_Pluge_720_0", FlatField_Pluge_720_0, 1280},
    {"FlatField_Pluge_486_0", FlatField_Pluge_486_0, 720},
    {"FlatField_Pluge_576_0", FlatField_Pluge_576_0, 720},
};

void EnsureLines() {
    // Callers that arrive during the first build wait until it has finished. If the build throws,
    // for instance when memory runs out, the flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, BuildAllLines);
}

}  // namespace

// Returns the first of eight entries in static storage; the caller must not free them. The lines
// are built first, so the pointers in the table lead to finished data.
const KDR7TestPatternEntry* KDR7GetTestPatternSegments() {
    EnsureLines();
    return kSegments;
}

// Expects the exact name of a stored line, such as "Ramp_720_0", not the title of a pattern. An
// unknown name gives null and sets pixels to 0, so pixels is written in either case.
const uint32_t* KDR7GetTestPatternLine(const std::string& name, uint32_t& pixels) {
    EnsureLines();
    for (const NamedLine& l : kNamedLines) {
        if (name == l.name) {
            pixels = l.pixels;
            return l.words;
        }
    }
    pixels = 0;
    return nullptr;
}

// Compares addresses, not contents, so it works without building the lines. A copy of a line, a
// pointer into its middle or null gives 0. Aliases share an address and the first entry matches,
// which does no harm because their widths are equal.
uint32_t KDR7StoredLinePixels(const uint32_t* words) {
    for (const NamedLine& l : kNamedLines)
        if (l.words == words)
            return l.pixels;
    return 0;
}
