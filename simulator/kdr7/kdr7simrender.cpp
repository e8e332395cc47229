// The pictures of the simulated cards; see kdr7simrender.h.
#include "kdr7simrender.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

#include "kdr7sdkutils.h"
#include "kdr7testpatterngen.h"
#include "kdr7utils.h"
#include "system/zukmemory.h"

namespace kdr7sim {

namespace {

// Draws what the simulated cards capture and converts what they play out to 8-bit UYVY.
// RenderCapture builds each row either from one Drawer for the whole picture or from a
// SignalPicture per link, and a Drawer combines cached colour bars with data lines and a moving
// bar. OutputStream goes the other way, cutting one link or the full raster from a stored picture,
// and AssembleLinks joins four links again. Layout 0 is v210, 1 is 8-bit YCbCr and 2 is four bytes
// a pixel; dividing and joining work on pixel pairs, so chroma stays with its luma. The background
// cache is the state shared between calls.
uint32_t PitchOfLayout(uint32_t format, uint32_t width)
{
    switch (format) {
    // v210 rows are made of blocks of 48 pixels in 128 bytes, rounded up: 1920 pixels take 40
    // blocks or 5120 bytes, 1280 take 27 blocks or 3456 bytes.
    case 0: return ((width + 47) / 48) * 128;
    case 1: return width * 2;
    default: return width * 4;
    }
}

// Packs six pixels into 16 bytes: four words with three 10-bit samples each, at bits 0, 10 and 20.
// Samples must not exceed 1023, or they spill into their neighbour. Two pixels share one cb and
// cr, hence six luma values but three of each chroma.
void PackV210Group(uint8_t* row, uint32_t group, const uint16_t* y, const uint16_t* cb, const uint16_t* cr)
{
    uint32_t w[4];
    w[0] = cb[0] | uint32_t(y[0]) << 10 | uint32_t(cr[0]) << 20;
    w[1] = y[1] | uint32_t(cb[1]) << 10 | uint32_t(y[2]) << 20;
    w[2] = cr[1] | uint32_t(y[3]) << 10 | uint32_t(cb[2]) << 20;
    w[3] = y[4] | uint32_t(cr[2]) << 10 | uint32_t(y[5]) << 20;
    std::memcpy(row + group * 16, w, 16);
}

// Writes pixels [x0, x1) of one line from the given per-pixel values.
void DrawSpan(uint8_t* row, uint32_t format, uint32_t width, uint32_t x0, uint32_t x1, const uint16_t* y,
              const uint16_t* cb, const uint16_t* cr)
{
    if (x1 > width)
        x1 = width;
    if (x0 >= x1)
        return;
    if (format == 0) {
        // v210 is written in whole groups of six, so pixels beside the span are rewritten as well.
        // With x0 = 2048 the first group is 341, which starts at pixel 2046, so the arrays need
        // valid values there too.
        for (uint32_t g = x0 / 6; g * 6 < x1; ++g) {
            uint16_t gy[6], gcb[3], gcr[3];
            for (uint32_t i = 0; i < 6; ++i) {
                // A last group reaching past the line repeats the final pixel. At width 1280,
                // group 213 covers 1278 to 1283, and 1280 onwards take the value of 1279; the
                // chroma below is held at the last pair likewise.
                const uint32_t x = std::min(g * 6 + i, width - 1);
                gy[i] = y[x];
            }
            for (uint32_t i = 0; i < 3; ++i) {
                const uint32_t x = std::min(g * 6 + 2 * i, width - 2) / 2;
                gcb[i] = cb[x];
                gcr[i] = cr[x];
            }
            PackV210Group(row, g, gy, gcb, gcr);
        }
    } else if (format == 1) {
        // Starts on an even pixel because a pair shares its chroma. Dropping two bits turns the
        // 10-bit levels 940, 64 and 512 into 235, 16 and 128.
        for (uint32_t x = x0 & ~1u; x < x1; x += 2) {
            row[2 * x] = uint8_t(cb[x / 2] >> 2);
            row[2 * x + 1] = uint8_t(y[x] >> 2);
            row[2 * x + 2] = uint8_t(cr[x / 2] >> 2);
            row[2 * x + 3] = uint8_t(y[x + 1 < width ? x + 1 : x] >> 2);
        }
    } else {
        for (uint32_t x = x0; x < x1; ++x) {
            // Luma is copied unscaled into all three colours, so a white data block reads 235 and
            // a black one 16, not 255 and 0.
            const uint8_t l = uint8_t(y[x] >> 2);
            row[4 * x] = l;
            row[4 * x + 1] = l;
            row[4 * x + 2] = l;
            row[4 * x + 3] = 0xFF;  // alpha: opaque
        }
    }
}

// Pre-rendered 75% bars, one per layout and raster. Never changed once made:
// captures draw from them without any lock.
struct Background {
    // The byte count is rounded up to whole 4096-byte pages, while the pitch and the height alone
    // describe the visible lines.
    uint32_t width = 0, height = 0, format = 0, pitch = 0, bytes = 0;
    bool uniformRows = false;  // every line as the first (bars): lines are drawn from the first
    std::vector<uint8_t> frame;
};

std::mutex gBackgroundsMutex;
std::deque<Background> gBackgrounds;  // stable addresses while new ones are added

const Background& BackgroundFor(uint32_t format, uint32_t width, uint32_t height)
{
    // Stays locked while a missing background is drawn, so the same raster is not drawn twice;
    // other callers wait meanwhile. Entries are not removed, so the returned reference outlives
    // the lock.
    std::lock_guard<std::mutex> g(gBackgroundsMutex);
    for (const Background& b : gBackgrounds)
        if (b.format == format && b.width == width && b.height == height)
            return b;
    Background b;
    b.format = format;
    b.width = width;
    b.height = height;
    b.pitch = PitchOfLayout(format, width);
    const uint64_t raw = uint64_t(b.pitch) * height;
    // For 1280x720 in v210, 3456 * 720 = 2488320 bytes round up to 2490368, which is 608 pages.
    b.bytes = static_cast<uint32_t>((raw + 4095) / 4096 * 4096);
    // 75% bars drawn once per raster and pixel format by the SDK's generator.
    const KDR7FrameBufferFormat fbf =
        format == 0 ? KDR7_FBF_10BIT_YCBCR : format == 1 ? KDR7_FBF_8BIT_YCBCR : KDR7_FBF_ARGB;
    std::vector<unsigned char> drawn;
    KDR7TestPatternGen gen;
    if (!gen.DrawTestPattern(KDR7_TestPatt_ColorBars75, width, height, fbf, drawn))
        drawn.clear();
    b.frame.assign(b.bytes, 0);
    // If the generator fails or gives too few bytes, the frame stays all zeros and is cached like
    // that. The copy relies on the generator's rows being b.pitch bytes apart.
    if (drawn.size() >= raw)
        std::memcpy(b.frame.data(), drawn.data(), raw);
    if (format == 2)  // what the colour-space converter gives without a key: opaque
        for (uint64_t i = 3; i < raw; i += 4)
            b.frame[i] = 0xFF;
    // Compares each line with the first and stops at the first difference. When all match, Drawer
    // can prepare one finished line and copy it instead of drawing the bar again on every line.
    b.uniformRows = b.pitch > 0;
    for (uint32_t line = 1; line < height && b.uniformRows; ++line)
        b.uniformRows = std::memcmp(b.frame.data(), b.frame.data() + uint64_t(line) * b.pitch, b.pitch) == 0;
    gBackgrounds.push_back(std::move(b));
    return gBackgrounds.back();
}

// Whites pixels [x0, x0 + 16) of one line, keeping the rest of each touched
// v210 group (or pixel pair) as the background has it.
void DrawBar(uint8_t* row, const uint8_t* background, uint32_t format, uint32_t width, uint32_t x0)
{
    // The bar is cut off at the right edge: at width 1920 and x0 = 1912, eight pixels remain.
    const uint32_t x1 = std::min(x0 + 16, width);
    if (format == 0) {
        for (uint32_t g = x0 / 6; g * 6 < x1; ++g) {
            uint32_t w[4];
            // The group is unpacked from the background, not from the row, so anything drawn on
            // this line before would be lost within the touched groups. Drawer::Line therefore
            // draws the bar on lines without data.
            std::memcpy(w, background + g * 16, 16);
            uint16_t y[6] = {uint16_t(w[0] >> 10 & 0x3FF), uint16_t(w[1] & 0x3FF), uint16_t(w[1] >> 20 & 0x3FF),
                             uint16_t(w[2] >> 10 & 0x3FF), uint16_t(w[3] & 0x3FF), uint16_t(w[3] >> 20 & 0x3FF)};
            uint16_t cb[3] = {uint16_t(w[0] & 0x3FF), uint16_t(w[1] >> 10 & 0x3FF), uint16_t(w[2] >> 20 & 0x3FF)};
            uint16_t cr[3] = {uint16_t(w[0] >> 20 & 0x3FF), uint16_t(w[2] & 0x3FF), uint16_t(w[3] >> 10 & 0x3FF)};
            for (uint32_t i = 0; i < 6; ++i) {
                const uint32_t x = g * 6 + i;
                if (x >= x0 && x < x1) {
                    // 10-bit white: luma 940 with neutral chroma 512. The layouts below use 235
                    // with 128, and 255 in all four bytes.
                    y[i] = 940;
                    cb[i / 2] = cr[i / 2] = 512;
                }
            }
            PackV210Group(row, g, y, cb, cr);
        }
    } else if (format == 1) {
        for (uint32_t x = x0 & ~1u; x < x1; x += 2) {
            row[2 * x] = 128;
            row[2 * x + 1] = 235;
            row[2 * x + 2] = 128;
            row[2 * x + 3] = 235;
        }
    } else {
        for (uint32_t x = x0; x < x1; ++x)
            std::memset(row + 4 * x, 0xFF, 4);
    }
}


// The lines of one generated picture: bars, data lines, moving bar. Lines
// 0-15 carry the frame number, lines 16-31 card << 16 | input, as 32 blocks
// of 16 pixels, most significant bit first. A 4K picture is four quadrants,
// quadrant k naming input `input` + k, each with its own data lines at its
// top left; the bar moves across the whole picture.
class Drawer {
   public:
    // Prepares what does not depend on the line, so that Line can stay const and mostly copies.
    // The bands start out black with neutral chroma, and each quadrant fills just its own half of
    // the width.
    Drawer(uint32_t card, uint32_t input, bool quadrants, uint32_t layout, uint32_t width, uint32_t height,
           uint64_t frame)
        : mB(BackgroundFor(layout, width, height)), mQuadrants(quadrants)
    {
        const uint32_t quads = quadrants ? 4 : 1;
        mQw = quadrants ? width / 2 : width;
        mQh = quadrants ? height / 2 : height;
        // The distance between two bands in mBands. Line works out the same width + 6 to find its
        // band, so the two must change together.
        const size_t span = size_t(width) + 6;
        mBands.assign(size_t(quads) * 2 * span, 64);
        mCb.assign(width / 2 + 3, 512);
        mCr.assign(width / 2 + 3, 512);
        for (uint32_t q = 0; q < quads; ++q) {
            const uint32_t left = (q % 2) * mQw;
            // The frame number keeps its low 32 bits. For card 1, input 5 and quadrant 2 the
            // second word is 0x00010007.
            const uint32_t words[2] = {static_cast<uint32_t>(frame), (card << 16) | (input + q)};
            for (uint32_t band = 0; band < 2; ++band) {
                uint16_t* y = &mBands[(q * 2 + band) * span];
                for (uint32_t x = 0; x < mQw; ++x) {
                    const uint32_t bit = x / 16;
                    // Frame 5 has bits 2 and 0 set, so blocks 29 and 31 are white: pixels 464 to
                    // 479 and 496 to 511. From pixel 512 of the quadrant on, the band is black.
                    y[left + x] = bit < 32 && ((words[band] >> (31 - bit)) & 1) ? 940 : 64;
                }
            }
        }
        // The bar moves 8 pixels a frame and wraps at the width: at 1920 it is back at the left
        // edge after 240 frames.
        mX0 = width ? static_cast<uint32_t>((8 * frame) % width) : 0;
        if (mB.uniformRows) {
            mBarLine.assign(mB.frame.begin(), mB.frame.begin() + mB.pitch);
            DrawBar(mBarLine.data(), mB.frame.data(), layout, width, mX0);
        }
    }
    uint32_t Width() const { return mB.width; }
    uint32_t Height() const { return mB.height; }
    uint32_t Pitch() const { return mB.pitch; }
    // Line y (below the height: black) into `out`, Pitch() bytes.
    void Line(uint32_t y, uint8_t* out) const
    {
        const uint32_t pitch = mB.pitch;
        if (y >= mB.height) {
            std::memset(out, 0, pitch);
            return;
        }
        const bool bar = y >= 32 && (!mQuadrants || y < mQh || y >= mQh + 32);
        if (bar && mB.uniformRows) {
            std::memcpy(out, mBarLine.data(), pitch);
            return;
        }
        const uint8_t* background = mB.frame.data() + (mB.uniformRows ? 0 : uint64_t(y) * pitch);
        std::memcpy(out, background, pitch);
        const size_t span = size_t(mB.width) + 6;
        for (uint32_t q = 0; q < (mQuadrants ? 4u : 1u); ++q) {
            const uint32_t top = (q / 2) * mQh, left = (q % 2) * mQw;
            if (y >= top && y < top + 32)
                DrawSpan(out, mB.format, mB.width, left, left + mQw, &mBands[(q * 2 + (y - top) / 16) * span],
                         mCb.data(), mCr.data());
        }
        if (bar)
            DrawBar(out, background, mB.format, mB.width, mX0);
    }

   private:
    const Background& mB;
    bool mQuadrants;
    uint32_t mQw = 0, mQh = 0, mX0 = 0;
    std::vector<uint16_t> mBands, mCb, mCr;
    std::vector<uint8_t> mBarLine;
};

// Lines as pixel pairs, the unit both divisions move (a pair shares its
// chroma): 8-bit YCbCr pairs as they are (4 bytes), ARGB pairs as they are
// (8 bytes), v210 unpacked to four 16-bit values (Y0, Y1, Cb, Cr).
uint32_t PairBytes(uint32_t layout) { return layout == 1 ? 4 : 8; }

// The pairs buffer needs width / 2 pairs of PairBytes each; the last pixel of an odd width is left
// out.
void ToPairs(const uint8_t* row, uint32_t layout, uint32_t width, uint8_t* pairs)
{
    if (layout != 0) {
        std::memcpy(pairs, row, size_t(width / 2) * PairBytes(layout));
        return;
    }
    for (uint32_t g = 0; g * 6 < width; ++g) {
        uint32_t w[4];
        std::memcpy(w, row + g * 16, 16);
        const uint16_t y[6] = {uint16_t(w[0] >> 10 & 0x3FF), uint16_t(w[1] & 0x3FF), uint16_t(w[1] >> 20 & 0x3FF),
                               uint16_t(w[2] >> 10 & 0x3FF), uint16_t(w[3] & 0x3FF), uint16_t(w[3] >> 20 & 0x3FF)};
        const uint16_t cb[3] = {uint16_t(w[0] & 0x3FF), uint16_t(w[1] >> 10 & 0x3FF), uint16_t(w[2] >> 20 & 0x3FF)};
        const uint16_t cr[3] = {uint16_t(w[0] >> 20 & 0x3FF), uint16_t(w[2] & 0x3FF), uint16_t(w[3] >> 10 & 0x3FF)};
        // Leaves out the padding of the last group: at width 1280, group 213 holds pairs 639 to
        // 641, of which only 639 belongs to the picture.
        for (uint32_t p = 0; p < 3 && g * 3 + p < width / 2; ++p) {
            const uint16_t v[4] = {y[2 * p], y[2 * p + 1], cb[p], cr[p]};
            std::memcpy(pairs + size_t(g * 3 + p) * 8, v, 8);
        }
    }
}

// The reverse of ToPairs. For v210 the width must be 0 or at least 2, because the last group is
// padded from pair n - 1.
void FromPairs(const uint8_t* pairs, uint32_t layout, uint32_t width, uint8_t* row)
{
    if (layout != 0) {
        std::memcpy(row, pairs, size_t(width / 2) * PairBytes(layout));
        return;
    }
    const uint32_t n = width / 2;
    for (uint32_t g = 0; g * 6 < width; ++g) {
        uint16_t y[6], cb[3], cr[3];
        for (uint32_t p = 0; p < 3; ++p) {
            uint16_t v[4];
            // Past the end the last pair is repeated: at width 1280 pairs 640 and 641 become
            // copies of 639.
            std::memcpy(v, pairs + size_t(std::min(g * 3 + p, n - 1)) * 8, 8);
            y[2 * p] = v[0];
            y[2 * p + 1] = v[1];
            cb[p] = v[2];
            cr[p] = v[3];
        }
        PackV210Group(row, g, y, cb, cr);
    }
}

// Two-sample interleave at up to 30 frames a second: two links.
bool TwoLinkInterleave(uint32_t format)
{
    const KDR7FrameRate rate = GetKDR7FrameRateFromVideoFormat(static_cast<KDR7VideoFormat>(format));
    // The range test depends on the numeric order of the KDR7FrameRate values, so a rate added to
    // that enumeration needs checking here.
    const bool high = (rate >= KDR7_FRAMERATE_5000 && rate <= KDR7_FRAMERATE_11988) || rate == KDR7_FRAMERATE_6000 ||
                      rate == KDR7_FRAMERATE_5994;
    return DivisionOf(format) == Division::Interleave && !high;
}

// The raster one link carries: half the width for a 4K format, so 3840 gives 1920, and the full
// width otherwise.
uint32_t LinkWidth(uint32_t format)
{
    const auto f = static_cast<KDR7VideoFormat>(format);
    return Is4KFormat(f) ? GetDisplayWidth(f) / 2 : GetDisplayWidth(f);
}
uint32_t LinkHeight(uint32_t format)
{
    const auto f = static_cast<KDR7VideoFormat>(format);
    return Is4KFormat(f) ? GetDisplayHeight(f) / 2 : GetDisplayHeight(f);
}

// What one input carries, line by line: its own picture, or its link of the
// 4K picture of its group of four inputs (whose quadrants name them).
class SignalPicture {
   public:
    // Leaves mDrawer empty when there is nothing to show: no format, an unknown raster, or a link
    // or second stream that this format does not use. Line then gives zeros.
    SignalPicture(const Signal& s, uint32_t layout, uint64_t frame) : mLayout(layout)
    {
        const auto f = static_cast<KDR7VideoFormat>(s.format);
        if (s.format == 0)
            return;
        mDivision = DivisionOf(s.format);
        mWidth = LinkWidth(s.format);
        mHeight = LinkHeight(s.format);
        if (mWidth == 0 || mHeight == 0)
            return;
        if (mDivision == Division::None) {
            if (!s.ds2)  // (a single stream: nothing on the second)
                mDrawer.reset(new Drawer(s.card, s.input, false, layout, mWidth, mHeight, frame));
            return;
        }
        // The part of the picture of the input's group of four (inputs 1-4,
        // 5-8): a link's own in square division and in four-link interleave;
        // an interleave signal of 30 frames a second or less goes on two
        // links of two data streams each (sub-images 1 and 2 on link 1, 3 and
        // 4 on link 2).
        const uint32_t link = std::min<uint32_t>(std::max<uint32_t>(s.link, 1), 4) - 1;
        if (TwoLinkInterleave(s.format)) {
            if (link > 1)
                return;
            // Turns link and stream into a sub-image from 0 to 3: the second stream of link 2
            // gives 1 * 2 + 1 = 3.
            mLink = link * 2 + (s.ds2 ? 1 : 0);
        } else {
            if (s.ds2)
                return;
            mLink = link;
        }
        // The first input of the group of four: input 6 gives 5 / 4 * 4 + 1 = 5, so the quadrants
        // name inputs 5 to 8. All links of a group thus draw the same picture and cut different
        // parts from it.
        const uint32_t first = s.input >= 1 ? (s.input - 1) / 4 * 4 + 1 : 1;
        mDrawer.reset(new Drawer(s.card, first, true, layout, GetDisplayWidth(f), GetDisplayHeight(f), frame));
        // Work buffers that Line overwrites on each call, so one SignalPicture must not be used by
        // two threads at once.
        mSource.resize(mDrawer->Pitch());
        mPairs.resize(size_t(mDrawer->Width() / 2) * PairBytes(layout));
        mOut.resize(size_t(mWidth / 2) * PairBytes(layout));
    }
    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    // Line y of the raster `width` wide into `out` (PitchOf(layout, width)):
    // black where the signal has no such line or pixels.
    void Line(uint32_t y, uint32_t width, uint8_t* out)
    {
        const uint32_t pitch = PitchOf(mLayout, width);
        if (!mDrawer || y >= mHeight || width != mWidth) {
            std::memset(out, 0, pitch);
            if (mDrawer && y < mHeight && width != mWidth) {
                // The signal's own line is drawn by one further call, now with matching width, and
                // then cut or followed by zeros. A 1280-pixel signal in a 1920-pixel 8-bit raster
                // fills 2560 of the 3840 bytes.
                std::vector<uint8_t> own(PitchOf(mLayout, mWidth));
                Line(y, mWidth, own.data());
                std::memcpy(out, own.data(), std::min<size_t>(pitch, own.size()));
            }
            return;
        }
        if (mDivision == Division::None) {
            mDrawer->Line(y, out);
            return;
        }
        const uint32_t pb = PairBytes(mLayout), n = mWidth / 2;
        if (mDivision == Division::Squares) {
            mDrawer->Line(y + (mLink / 2) * mHeight, mSource.data());
            ToPairs(mSource.data(), mLayout, mDrawer->Width(), mPairs.data());
            FromPairs(mPairs.data() + size_t(mLink % 2) * n * pb, mLayout, mWidth, out);
            return;
        }
        // Two-sample interleave: links 1 and 2 take the even lines, 3 and 4
        // the odd ones; links 1 and 3 the even sample pairs, 2 and 4 the odd.
        mDrawer->Line(2 * y + mLink / 2, mSource.data());
        ToPairs(mSource.data(), mLayout, mDrawer->Width(), mPairs.data());
        // Takes every second pair: with mLink 1, pairs 0, 1 and 2 come from 1, 3 and 5, which are
        // pixels 2-3, 6-7 and 10-11.
        for (uint32_t m = 0; m < n; ++m)
            std::memcpy(mOut.data() + size_t(m) * pb, mPairs.data() + size_t(2 * m + mLink % 2) * pb, pb);
        FromPairs(mOut.data(), mLayout, mWidth, out);
    }

   private:
    uint32_t mLayout;
    Division mDivision = Division::None;
    uint32_t mWidth = 0, mHeight = 0, mLink = 0;
    std::unique_ptr<Drawer> mDrawer;
    std::vector<uint8_t> mSource, mPairs, mOut;
};

// Whether the links are the four links, in order, of one 4K signal divided
// as `division` and as large as the raster: the capture is that picture.
bool WholeSignal(const CaptureSpec& s)
{
    // A match lets RenderCapture draw the picture once instead of taking it apart four times and
    // joining it. Two-link signals are excluded because their sub-images do not lie on four links
    // in order.
    const Signal& a = s.links[0];
    if (s.division == Division::None || DivisionOf(a.format) != s.division || TwoLinkInterleave(a.format) ||
        a.link != 1 || (a.input - 1) % 4 != 0 ||
        GetDisplayWidth(static_cast<KDR7VideoFormat>(a.format)) != s.width ||
        GetDisplayHeight(static_cast<KDR7VideoFormat>(a.format)) != s.height)
        return false;
    // One swapped, foreign or absent link is enough to send the capture down the link-by-link
    // path, where the mistake becomes visible in the picture.
    for (uint32_t k = 1; k < 4; ++k) {
        const Signal& b = s.links[k];
        if (b.card != a.card || b.input != a.input + k || b.format != a.format || b.link != k + 1 || b.ds2)
            return false;
    }
    return !a.ds2;
}

uint8_t AlphaOfLuma(uint8_t y)
{
    if (y <= 16)
        return 0;
    if (y >= 235)
        return 255;
    // Stretches 16-235 to 0-255; adding 109, half of 219, rounds to the nearest value. Luma 126
    // gives (110 * 255 + 109) / 219 = 128.
    return uint8_t((uint32_t(y - 16) * 255 + 109) / 219);
}

}  // namespace

uint32_t PitchOf(uint32_t layout, uint32_t width) { return PitchOfLayout(layout, width); }

// There is no error value: a format that is neither of the two YCbCr ones is treated as four bytes
// a pixel.
uint32_t LayoutOf(uint32_t frameBufferFormat)
{
    return frameBufferFormat == KDR7_FBF_10BIT_YCBCR ? 0 : frameBufferFormat == KDR7_FBF_8BIT_YCBCR ? 1 : 2;
}

// Works on the numeric values of the video formats, so a format added to that enumeration needs
// its range here. Numbers outside the ranges, 0 among them, count as undivided.
Division DivisionOf(uint32_t videoFormat)
{
    if ((videoFormat >= 80 && videoFormat <= 109) || (videoFormat >= 300 && videoFormat <= 307))
        return Division::Squares;
    if (videoFormat >= 200 && videoFormat <= 271)
        return Division::Interleave;
    return Division::None;
}

void RenderCapture(const CaptureSpec& spec, uint8_t* out, uint32_t bytes)
{
    const uint32_t layout = spec.layout, width = spec.width, pitch = PitchOf(layout, width);
    // Only lines that fit into bytes completely are drawn, and a pitch of 0 gives none instead of
    // dividing by zero.
    const uint32_t lines = pitch ? static_cast<uint32_t>(std::min<uint64_t>(spec.height, bytes / pitch)) : 0;
    std::vector<uint8_t> row(pitch);
    std::unique_ptr<Drawer> whole;
    std::vector<std::unique_ptr<SignalPicture>> links;
    if (WholeSignal(spec)) {
        whole.reset(new Drawer(spec.links[0].card, spec.links[0].input, true, layout, width, spec.height, spec.frame));
    } else {
        for (uint32_t k = 0; k < (spec.division == Division::None ? 1u : 4u); ++k)
            links.emplace_back(new SignalPicture(spec.links[k], layout, spec.frame));
    }
    std::unique_ptr<SignalPicture> key;
    std::vector<uint8_t> keyRow;
    // Only layout 2 has an alpha byte to receive a key. The key is drawn as 8-bit YCbCr whatever
    // the capture's layout, since just its luma is needed.
    if (spec.keyed && layout == 2) {
        key.reset(new SignalPicture(spec.key, 1, spec.frame));
        keyRow.resize(PitchOf(1, width));
    }
    const uint32_t pb = PairBytes(layout), lw = width / 2, lh = spec.height / 2;
    const uint32_t lp = PitchOf(layout, lw);
    std::vector<uint8_t> linkRow[2] = {std::vector<uint8_t>(lp), std::vector<uint8_t>(lp)};
    std::vector<uint8_t> pairs(size_t(width / 2) * pb), half[2] = {std::vector<uint8_t>(size_t(lw / 2) * pb),
                                                                    std::vector<uint8_t>(size_t(lw / 2) * pb)};
    for (uint32_t y = 0; y < lines; ++y) {
        if (whole) {
            whole->Line(y, row.data());
        } else if (spec.division == Division::None) {
            links[0]->Line(y, width, row.data());
        } else if (spec.division == Division::Squares && 2 * lp == pitch && (layout != 0 || lw % 6 == 0)) {
            // Each half of the line is a whole line of its quadrant.
            for (uint32_t qc = 0; qc < 2; ++qc)
                links[(y / lh) * 2 + qc]->Line(y % lh, lw, row.data() + size_t(qc) * lp);
        } else if (spec.division == Division::Squares) {
            // Used when a quadrant's line does not end on a v210 group. At width 4096 a half has
            // 2048 pixels: two half pitches of 5504 do equal the full 11008, but 2048 is no
            // multiple of 6, so copying the halves side by side would leave padding in the middle.
            for (uint32_t qc = 0; qc < 2; ++qc) {
                links[(y / lh) * 2 + qc]->Line(y % lh, lw, linkRow[qc].data());
                ToPairs(linkRow[qc].data(), layout, lw, pairs.data() + size_t(qc) * (lw / 2) * pb);
            }
            FromPairs(pairs.data(), layout, width, row.data());
        } else {
            for (uint32_t i = 0; i < 2; ++i) {
                links[(y % 2) * 2 + i]->Line(y / 2, lw, linkRow[i].data());
                ToPairs(linkRow[i].data(), layout, lw, half[i].data());
            }
            // Lays the two links' pairs down alternately, undoing the selection made in
            // SignalPicture::Line.
            for (uint32_t m = 0; m < lw / 2; ++m)
                for (uint32_t i = 0; i < 2; ++i)
                    std::memcpy(pairs.data() + size_t(2 * m + i) * pb, half[i].data() + size_t(m) * pb, pb);
            FromPairs(pairs.data(), layout, width, row.data());
        }
        if (key) {
            key->Line(y, width, keyRow.data());
            // Runs after the row is complete, as it replaces the alpha bytes the background set.
            // In the key row, the luma of pixel x is byte 2x + 1.
            for (uint32_t x = 0; x < width; ++x)
                row[4 * size_t(x) + 3] = AlphaOfLuma(keyRow[2 * size_t(x) + 1]);
        }
        // The row is finished in ordinary memory first, so out is written once per line and not
        // read back.
        ZUKMemory::StoreStreaming(out + uint64_t(y) * pitch, row.data(), pitch);
    }
    // Up to the whole picture's size (a page multiple): zeros after the last line.
    const uint64_t done = uint64_t(lines) * pitch;
    // For a 1280x720 v210 capture the picture ends at 2488320 and zeros follow up to 2490368. With
    // a smaller buffer, the zeros cover the space left after the last whole line.
    const uint64_t size = std::min<uint64_t>(bytes, (uint64_t(pitch) * spec.height + 4095) / 4096 * 4096);
    if (size > done)
        std::memset(out + done, 0, size - done);
    ZUKMemory::StreamFence();
}

namespace {

// A pair of pixels of a store as 8-bit Cb Y0 Cr Y1 (the key: alpha as luma).
void PairToUyvy(const uint8_t* pair, uint32_t layout, bool key, uint8_t* out)
{
    if (layout == 1) {
        std::memcpy(out, pair, 4);
        if (key) {  // a YCbCr store has no key: black
            out[0] = out[2] = 128;
            out[1] = out[3] = 16;
        }
        return;
    }
    if (layout == 0) {
        uint16_t v[4];
        std::memcpy(v, pair, 8);
        // ToPairs delivers Y0, Y1, Cb, Cr, and UYVY wants Cb, Y0, Cr, Y1, hence the changed order.
        // v210 has no alpha either, so its key is black.
        out[0] = key ? 128 : uint8_t(v[2] >> 2);
        out[1] = key ? 16 : uint8_t(v[0] >> 2);
        out[2] = key ? 128 : uint8_t(v[3] >> 2);
        out[3] = key ? 16 : uint8_t(v[1] >> 2);
        return;
    }
    // B, G, R, A twice: full-range RGB to studio-range BT.709 YCbCr.
    double y[2], cb = 0, cr = 0;
    for (int i = 0; i < 2; ++i) {
        // Full-range white has l = 255 and gives 16 + 219 = 235; an alpha of 0 gives key luma 16.
        // Both pixels add their chroma with its offset of 128, so the sums are halved below.
        const double b = pair[4 * i], g = pair[4 * i + 1], r = pair[4 * i + 2], a = pair[4 * i + 3];
        if (key) {
            y[i] = 16 + a * 219.0 / 255.0;
            continue;
        }
        const double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        y[i] = 16 + l * 219.0 / 255.0;
        cb += 128 + (b - l) / 1.8556 * 224.0 / 255.0;
        cr += 128 + (r - l) / 1.5748 * 224.0 / 255.0;
    }
    // Adding 0.5 before the cut to an integer rounds to nearest; the limits keep the value within
    // a byte.
    auto clamp = [](double v) { return uint8_t(std::min(255.0, std::max(0.0, v + 0.5))); };
    out[0] = key ? 128 : clamp(cb / 2);
    out[1] = clamp(y[0]);
    out[2] = key ? 128 : clamp(cr / 2);
    out[3] = clamp(y[1]);
}

}  // namespace

// Part 1 to 4 cuts one link from a divided picture; another part, or an undivided picture, gives
// the full raster. On false the size is 0 and the buffer empty.
bool OutputStream(const StorePicture& p, uint32_t part, bool key, std::vector<uint8_t>& uyvy, uint32_t& width,
                  uint32_t& height)
{
    width = height = 0;
    uyvy.clear();
    if (!p.bytes || p.width < 4 || p.height < 2)
        return false;
    const bool linked = p.division != Division::None && part >= 1 && part <= 4;
    width = linked ? p.width / 2 : p.width;
    height = linked ? p.height / 2 : p.height;
    const uint32_t pitch = PitchOf(p.layout, p.width), pb = PairBytes(p.layout);
    const uint32_t link = linked ? part - 1 : 0;
    uyvy.assign(size_t(width) * height * 2, 0);
    std::vector<uint8_t> pairs(size_t(p.width / 2) * pb);
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t sourceLine = y, first = 0, step = 1;
        if (linked && p.division == Division::Squares) {
            sourceLine = y + (link / 2) * height;
            first = (link % 2) * (width / 2);
        } else if (linked) {
            sourceLine = 2 * y + link / 2;
            first = link % 2;
            step = 2;
        }
        uint8_t* o = uyvy.data() + size_t(y) * width * 2;
        // A store smaller than its raster gives black for each line it does not hold completely,
        // instead of reading past its end.
        if (uint64_t(sourceLine + 1) * pitch > p.bytes->size()) {
            for (uint32_t x = 0; x < width; x += 2) {
                o[2 * x] = o[2 * x + 2] = 128;
                o[2 * x + 1] = o[2 * x + 3] = 16;
            }
            continue;
        }
        ToPairs(p.bytes->data() + uint64_t(sourceLine) * pitch, p.layout, p.width, pairs.data());
        for (uint32_t m = 0; m < width / 2; ++m)
            PairToUyvy(pairs.data() + size_t(first + step * m) * pb, p.layout, key, o + size_t(m) * 4);
    }
    return true;
}

void AssembleLinks(const std::vector<uint8_t>* links[4], uint32_t w, uint32_t h, Division division,
                   std::vector<uint8_t>& out)
{
    const uint32_t W = 2 * w, H = 2 * h;
    out.assign(size_t(W) * H * 2, 0);
    // Everything starts as black, so a link that is null or too short simply leaves its share of
    // the picture black.
    for (size_t i = 0; i < out.size(); i += 4) {
        out[i] = out[i + 2] = 128;
        out[i + 1] = out[i + 3] = 16;
    }
    const size_t linkBytes = size_t(w) * h * 2;
    auto pairOf = [&](uint32_t k, uint32_t y, uint32_t m) -> const uint8_t* {
        if (!links[k] || links[k]->size() < linkBytes)
            return nullptr;
        // A link's line has w pixels of two bytes, and pair m starts at pixel 2m.
        return links[k]->data() + (size_t(y) * w + 2 * size_t(m)) * 2;
    };
    for (uint32_t Y = 0; Y < H; ++Y) {
        uint8_t* o = out.data() + size_t(Y) * W * 2;
        for (uint32_t M = 0; M < W / 2; ++M) {
            const uint8_t* p;
            if (division == Division::Interleave)
                p = pairOf((Y % 2) * 2 + M % 2, Y / 2, M / 2);
            else
                p = pairOf((Y / h) * 2 + (M >= w / 2 ? 1 : 0), Y % h, M % (w / 2));
            if (p)
                std::memcpy(o + size_t(M) * 4, p, 4);
        }
    }
}

}  // namespace kdr7sim
