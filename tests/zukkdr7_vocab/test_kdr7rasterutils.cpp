// Raster helpers: fills, black lines, quadrants, centring and clipped copies,
// each with guard bytes after the destination.
#include "kdr7rasterutils.h"

#include "kdr7formatdescriptor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

// A helper that writes past its raster shows up as a changed guard byte, unless the stray byte
// happens to be 0x5A too.
constexpr uint8_t kGuard = 0x5A;

struct Raster {
    // The vector starts out as guard bytes throughout; the memset then overwrites just bpl * lines
    // of them, which leaves 64 guard bytes directly after the last line.
    Raster(uint32_t bpl, uint32_t lines, uint8_t fill = 0) : bpl(bpl), lines(lines), data(size_t(bpl) * lines + 64, kGuard) {
        std::memset(data.data(), fill, size_t(bpl) * lines);
    }
    uint8_t * ptr() { return data.data(); }
    uint8_t at(uint32_t line, uint32_t byte) const { return data[size_t(line) * bpl + byte]; }
    // Scans from the first byte after the raster to the end of the buffer, so it notices overruns
    // but not writes inside the raster.
    bool GuardIntact() const {
        for (size_t i = size_t(bpl) * lines; i < data.size(); ++i)
            if (data[i] != kGuard)
                return false;
        return true;
    }
    uint32_t bpl, lines;
    std::vector<uint8_t> data;
};

TEST(KDR7Raster, Lines) {
    std::vector<uint8_t> l(8, 0);
    // Four pixels take eight bytes. This format puts chroma before luma, so black is 128, 16; the
    // YUY2 line below has luma first.
    Make8BitBlackLine(l.data(), 4, KDR7_FBF_8BIT_YCBCR);
    EXPECT_EQ(l, (std::vector<uint8_t>{128, 16, 128, 16, 128, 16, 128, 16}));
    Make8BitWhiteLine(l.data(), 4, KDR7_FBF_8BIT_YCBCR_YUY2);
    EXPECT_EQ(l, (std::vector<uint8_t>{235, 128, 235, 128, 235, 128, 235, 128}));
    // Distinct values expose the order: luma 1, Cb 2 and Cr 3 come out as Cb, Y, Cr, Y, and the
    // pixel count 4 gives two such groups.
    Make8BitLine(l.data(), 1, 2, 3, 4, KDR7_FBF_8BIT_YCBCR);
    EXPECT_EQ(l, (std::vector<uint8_t>{2, 1, 3, 1, 2, 1, 3, 1}));
    std::vector<uint16_t> c(6, 9);
    // Two pixels fill four 16-bit words. The last two keep their 9, which shows that the count is
    // in pixels and nothing beyond it is written.
    Make10BitWhiteLine(c.data(), 2);
    EXPECT_EQ(c, (std::vector<uint16_t>{512, 940, 512, 940, 9, 9}));
    Make10BitBlackLine(c.data(), 3);
    EXPECT_EQ(c, (std::vector<uint16_t>{512, 64, 512, 64, 512, 64}));
}

TEST(KDR7Raster, Fills) {
    const KDR7FormatDescriptor fd(KDR7_STANDARD_525, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_OFF);
    Raster r(fd.GetBytesPerRow(0), fd.GetRasterHeight(), 0);
    ASSERT_TRUE(Fill10BitYCbCrVideoFrame(r.ptr(), KDR7_STANDARD_525, KDR7_FBF_10BIT_YCBCR, YCbCr10BitPixel{512, 64, 512}));
    EXPECT_TRUE(r.GuardIntact());
    uint32_t w0, w1;
    // Row 100 shows that the fill repeats beyond the first line. Three 10-bit samples share a
    // word, lowest first: 512 | 64 << 10 | 512 << 20 is 0x20010200. The next word continues with
    // Y, Cb, Y, so it differs: 64 | 512 << 10 | 64 << 20 is 0x04080040.
    std::memcpy(&w0, &r.data[size_t(fd.GetBytesPerRow(0)) * 100], 4);
    std::memcpy(&w1, &r.data[size_t(fd.GetBytesPerRow(0)) * 100 + 4], 4);
    EXPECT_EQ(w0, 0x20010200u);
    EXPECT_EQ(w1, 0x04080040u);
    EXPECT_FALSE(Fill10BitYCbCrVideoFrame(nullptr, KDR7_STANDARD_525, KDR7_FBF_10BIT_YCBCR, YCbCr10BitPixel{512, 64, 512}));
    // Any width: a 4096-wide raster fills like the narrower ones.
    const KDR7FormatDescriptor big(KDR7_STANDARD_4096x2160p, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_OFF);
    if (big.IsValid()) {
        Raster b(big.GetBytesPerRow(0), big.GetRasterHeight(), 0);
        EXPECT_TRUE(Fill10BitYCbCrVideoFrame(b.ptr(), KDR7_STANDARD_4096x2160p, KDR7_FBF_10BIT_YCBCR,
                                             YCbCr10BitPixel{512, 940, 512}));
        EXPECT_TRUE(b.GuardIntact());
    }

    const KDR7FormatDescriptor fd8(KDR7_STANDARD_720, KDR7_FBF_8BIT_YCBCR, KDR7_VANCMODE_OFF);
    Raster r8(fd8.GetBytesPerRow(0), fd8.GetRasterHeight(), 0);
    ASSERT_TRUE(Fill8BitYCbCrVideoFrame(r8.ptr(), KDR7_STANDARD_720, KDR7_FBF_8BIT_YCBCR, YCbCrPixel{100, 200, 150}));
    EXPECT_TRUE(r8.GuardIntact());
    EXPECT_EQ(r8.at(719, 0), 100);
    EXPECT_EQ(r8.at(719, 1), 200);
    EXPECT_EQ(r8.at(719, 2), 150);
    EXPECT_FALSE(Fill8BitYCbCrVideoFrame(nullptr, KDR7_STANDARD_720, KDR7_FBF_8BIT_YCBCR, YCbCrPixel{}));

    // The frame takes 3840 * 2160 * 2 bytes; the extra 64 bytes are 16 guard words.
    std::vector<uint32_t> four((size_t(3840) * 2160 * 2 + 64) / 4, 0x5A5A5A5A);
    Fill4k8BitYCbCrVideoFrame(four.data(), KDR7_FBF_8BIT_YCBCR, YCbCrPixel{128, 16, 128}, true, false, true);
    // The last word of the frame holds bytes 128, 16, 128, 16 in memory, which a little-endian
    // read gives as 0x10801080. The word after it must still be a guard.
    EXPECT_EQ(four[size_t(3840) * 2160 * 2 / 4 - 1], 0x10801080u);
    EXPECT_EQ(four[size_t(3840) * 2160 * 2 / 4], 0x5A5A5A5Au);
}

TEST(KDR7Raster, BlackLines) {
    Raster v(5120, 3, 0xEE);
    ASSERT_TRUE(SetRasterLinesBlack(KDR7_FBF_10BIT_YCBCR, v.ptr(), 5120, 2));
    uint32_t w;
    // Six pixels take 16 bytes, so 5120 bytes are 320 groups and the last one starts at 5104.
    // Reading it on the second line covers both the line step and the end of the row.
    std::memcpy(&w, &v.data[5120 + 5104], 4);
    EXPECT_EQ(w, 0x20010200u);
    EXPECT_EQ(v.at(2, 0), 0xEE);  // only the lines asked for
    Raster odd(5128, 1, 0xEE);
    ASSERT_TRUE(SetRasterLinesBlack(KDR7_FBF_10BIT_YCBCR, odd.ptr(), 5128, 1));
    EXPECT_EQ(odd.at(0, 5120), 0xEE);  // 320 groups; the rest of the line untouched

    Raster a(16, 2, 0xEE);
    ASSERT_TRUE(SetRasterLinesBlack(KDR7_FBF_ARGB, a.ptr(), 16, 2));
    // Opaque black keeps alpha at 255. ARGB has alpha in the fourth byte of a pixel, while the
    // RGBA checks below find it in the first.
    EXPECT_EQ(std::vector<uint8_t>(a.data.begin(), a.data.begin() + 8), (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 255}));
    ASSERT_TRUE(SetRasterLinesBlack(KDR7_FBF_RGBA, a.ptr(), 16, 2));
    EXPECT_EQ(a.at(1, 4), 255);
    EXPECT_EQ(a.at(1, 7), 0);
    ASSERT_TRUE(SetRasterLinesBlack(KDR7_FBF_10BIT_RGB, a.ptr(), 16, 2));
    std::memcpy(&w, &a.data[16], 4);
    // The three 10-bit components are zero and the two top bits are set. Offset 16 is the start of
    // the second line.
    EXPECT_EQ(w, 0xC0000000u);
    EXPECT_TRUE(a.GuardIntact());
    Raster y(16, 1, 0xEE);
    ASSERT_TRUE(SetRasterLinesBlack(KDR7_FBF_8BIT_YCBCR, y.ptr(), 16, 1));
    EXPECT_EQ(y.at(0, 0), 128);
    EXPECT_EQ(y.at(0, 15), 16);
    // YUY2 is refused although the other 8-bit order is accepted; a null buffer, a zero row length
    // and a zero line count also return false.
    EXPECT_FALSE(SetRasterLinesBlack(KDR7_FBF_8BIT_YCBCR_YUY2, y.ptr(), 16, 1));
    EXPECT_FALSE(SetRasterLinesBlack(KDR7_FBF_ARGB, nullptr, 16, 1));
    EXPECT_FALSE(SetRasterLinesBlack(KDR7_FBF_ARGB, y.ptr(), 0, 1));
    EXPECT_FALSE(SetRasterLinesBlack(KDR7_FBF_ARGB, y.ptr(), 16, 0));
}

TEST(KDR7Raster, Quadrants) {
    std::vector<uint8_t> src(32);
    std::iota(src.begin(), src.end(), 0);
    Raster dst(32, 1);
    // The source is four lines of eight bytes. Its quadrants, two lines of four bytes each, are
    // packed one after another: top left, top right, bottom left, bottom right. Top left is
    // therefore 0-3 followed by 8-11.
    StackQuadrants(src.data(), 0, 4, 8, dst.ptr());
    const uint8_t expected[32] = {0,  1,  2,  3,  8,  9,  10, 11, 4,  5,  6,  7,  12, 13, 14, 15,
                                  16, 17, 18, 19, 24, 25, 26, 27, 20, 21, 22, 23, 28, 29, 30, 31};
    EXPECT_EQ(0, std::memcmp(dst.ptr(), expected, 32));
    EXPECT_TRUE(dst.GuardIntact());

    Raster q(8, 1);
    CopyFromQuadrant(src.data(), 4, 8, 3, q.ptr(), 0);
    EXPECT_EQ(0, std::memcmp(q.ptr(), expected + 24, 8));
    // Quadrant 1 starts at source byte 4; a shift of 1 moves the start left to byte 3. The shift
    // of 99 below acts as 4, which gives byte 0.
    CopyFromQuadrant(src.data(), 4, 8, 1, q.ptr(), 1);
    EXPECT_EQ(q.at(0, 0), 3);
    CopyFromQuadrant(src.data(), 4, 8, 1, q.ptr(), 99);  // shift limited to the quadrant width
    EXPECT_EQ(q.at(0, 0), 0);
    EXPECT_TRUE(q.GuardIntact());

    // CopyToQuadrant puts each quadrant back where StackQuadrants took it.
    Raster back(32, 1);
    // A packed quadrant is 2 * 4 = 8 bytes, so quadrant n starts at 8 * n.
    for (uint32_t quad = 0; quad < 4; ++quad)
        CopyToQuadrant(dst.ptr() + 8 * quad, 2, 4, quad, back.ptr(), 0);
    EXPECT_EQ(0, std::memcmp(back.ptr(), src.data(), 32));
    EXPECT_TRUE(back.GuardIntact());
}

TEST(KDR7Raster, CentreRGBAImage) {
    std::vector<uint8_t> img(2 * 2 * 4, 0xFF);
    Raster f(5 * 4, 5, 0x11);
    CopyRGBAImageToFrame(img.data(), 2, 2, f.ptr(), 5, 5);
    for (uint32_t r = 0; r < 5; ++r)
        for (uint32_t c = 0; c < 5; ++c) {
            // The margin is (5 - 2) / 2, rounded down to 1, so the image covers rows and columns 1
            // and 2. Pixels around it must become 0, not keep the 0x11 fill.
            const bool inside = r >= 1 && r <= 2 && c >= 1 && c <= 2;
            EXPECT_EQ(f.at(r, c * 4), inside ? 0xFF : 0) << r << "," << c;
        }
    EXPECT_TRUE(f.GuardIntact());
    // A larger image is cropped to its middle.
    std::vector<uint8_t> big(6 * 6 * 4);
    for (size_t i = 0; i < big.size(); i += 4)
        big[i] = uint8_t(i / 4);  // pixel index
    Raster g(2 * 4, 2);
    CopyRGBAImageToFrame(big.data(), 6, 6, g.ptr(), 2, 2);
    // The crop starts (6 - 2) / 2 = 2 pixels in on both axes, so the first pixel copied has index
    // 14 and the last, at row 3 and column 3, has index 21.
    EXPECT_EQ(g.at(0, 0), 2 * 6 + 2);
    EXPECT_EQ(g.at(1, 4), 3 * 6 + 3);
    EXPECT_TRUE(g.GuardIntact());
}

TEST(KDR7Raster, CopyRasterChecksAndClipping) {
    std::vector<uint8_t> src(64 * 4);
    std::iota(src.begin(), src.end(), 0);
    Raster d(64, 4, 0);
    // Argument checks.
    EXPECT_FALSE(CopyRaster(KDR7_FBF_10BIT_YCBCR, src.data(), 64, 4, 0, 0, src.data(), 64, 4, 0, 4, 0, 24));
    EXPECT_FALSE(CopyRaster(KDR7_FBF_10BIT_YCBCR, d.ptr(), 64, 4, 0, 0, src.data(), 64, 4, 4, 1, 0, 24));
    EXPECT_FALSE(CopyRaster(KDR7_FBF_10BIT_YCBCR, d.ptr(), 64, 4, 0, 0, src.data(), 64, 4, 0, 1, 3, 6));
    EXPECT_FALSE(CopyRaster(KDR7_FBF_10BIT_YCBCR, d.ptr(), 60, 4, 0, 0, src.data(), 64, 4, 0, 1, 0, 6));
    EXPECT_FALSE(CopyRaster(KDR7_FBF_8BIT_YCBCR, d.ptr(), 64, 4, 0, 1, src.data(), 64, 4, 0, 1, 0, 6));
    EXPECT_FALSE(CopyRaster(KDR7_FBF_INVALID, d.ptr(), 64, 4, 0, 0, src.data(), 64, 4, 0, 1, 0, 6));
    EXPECT_TRUE(d.GuardIntact());
    // v210: left pixel 6 starts at byte 16 of the row.
    ASSERT_TRUE(CopyRaster(KDR7_FBF_10BIT_YCBCR, d.ptr(), 64, 4, 1, 0, src.data(), 64, 4, 0, 1, 6, 6));
    EXPECT_EQ(0, std::memcmp(&d.data[64], &src[16], 16));
    EXPECT_EQ(d.at(1, 16), 0);
    // A rectangle ending on the destination's last line is copied whole; a
    // wider one is cut at the destination's right edge.
    Raster e(16, 3, 0);
    // The destination holds four pixels a line, so from pixel 2 just two of the 16 fit, 8 bytes.
    // The second line comes from source byte 64 and lands at 32 + 8, because each raster advances
    // by its own row length.
    ASSERT_TRUE(CopyRaster(KDR7_FBF_ARGB, e.ptr(), 16, 3, 1, 2, src.data(), 64, 4, 0, 2, 0, 16));
    EXPECT_EQ(0, std::memcmp(&e.data[16 + 8], &src[0], 8));
    EXPECT_EQ(0, std::memcmp(&e.data[32 + 8], &src[64], 8));
    EXPECT_EQ(e.at(1, 7), 0);
    EXPECT_TRUE(e.GuardIntact());
    // Lines past the source or destination are dropped.
    Raster f(16, 2, 0);
    ASSERT_TRUE(CopyRaster(KDR7_FBF_ARGB, f.ptr(), 16, 2, 1, 0, src.data(), 64, 4, 2, 9, 0, 4));
    EXPECT_EQ(0, std::memcmp(&f.data[16], &src[128], 16));
    EXPECT_TRUE(f.GuardIntact());
    // 12-bit packed RGB moves in groups of 8 pixels.
    Raster p(72, 1, 0);
    EXPECT_FALSE(CopyRaster(KDR7_FBF_12BIT_RGB_PACKED, p.ptr(), 72, 1, 0, 4, src.data(), 72, 1, 0, 1, 0, 8));
    // Eight pixels of 36 bits are 36 bytes, so destination pixel 8 is byte 36. The 72-byte row has
    // room for 8 of the 16 pixels requested; a start at pixel 4 was refused above as it falls
    // inside a group.
    ASSERT_TRUE(CopyRaster(KDR7_FBF_12BIT_RGB_PACKED, p.ptr(), 72, 1, 0, 8, src.data(), 72, 1, 0, 1, 0, 16));
    EXPECT_EQ(0, std::memcmp(&p.data[36], &src[0], 36));
    EXPECT_TRUE(p.GuardIntact());
}

}  // namespace
