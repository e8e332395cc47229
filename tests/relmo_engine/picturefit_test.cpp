// Picture fitting of the NDI-to-SDI direction: centring on black in each card
// layout, refusals, the scaled size, and key pictures converted row by row.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "enginepicturefit.h"
#include "fourcc.h"
#include "streamscolor.h"

namespace {

std::vector<unsigned char> blackLine(ZUK_PixelFormat f, unsigned width)
{
    StreamsFourcc code(f);
    std::vector<unsigned char> line(code.QueryBufferSize(width));
    code.BuildScan(line.data(), int(width), StreamsColor());
    return line;
}

std::vector<unsigned char> pattern(size_t bytes, unsigned seed)
{
    std::vector<unsigned char> v(bytes);
    for (size_t i = 0; i < bytes; ++i)
        v[i] = (unsigned char)((i * 131 + seed) % 251 + 1);
    return v;
}

} // namespace

struct CentreCase {
    const char* name;
    NDIlib_FourCC_video_type_e code;
    ZUK_PixelFormat layout;
    unsigned srcW, srcH, srcPitch;
    unsigned dstW, dstH, dstPitch;
    unsigned xBytes, y;   // where the picture lands
    unsigned rowBytes;
};

class CentreTest : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentreTest, PictureLandsCentredOnBlack)
{
    const CentreCase& c = GetParam();
    auto src = pattern(size_t(c.srcPitch) * c.srcH, 3);
    std::vector<unsigned char> dst(size_t(c.dstPitch) * c.dstH, 0xEE);
    ASSERT_TRUE(CopyCenterAndPillar(c.code, src.data(), c.srcPitch, c.srcH, c.srcW, dst.data(), c.dstPitch, c.dstH,
                                    c.dstW));
    const auto black = blackLine(c.layout, c.dstW);
    for (unsigned r = 0; r < c.dstH; ++r) {
        const unsigned char* row = dst.data() + size_t(r) * c.dstPitch;
        const bool inside = r >= c.y && r < c.y + c.srcH;
        if (inside) {
            ASSERT_EQ(std::memcmp(row + c.xBytes, src.data() + size_t(r - c.y) * c.srcPitch, c.rowBytes), 0)
                << c.name << " row " << r;
            ASSERT_EQ(std::memcmp(row, black.data(), c.xBytes), 0) << c.name << " left bar, row " << r;
            const unsigned right = c.xBytes + c.rowBytes;
            ASSERT_EQ(std::memcmp(row + right, black.data() + right, black.size() - right), 0)
                << c.name << " right bar, row " << r;
        } else {
            ASSERT_EQ(std::memcmp(row, black.data(), black.size()), 0) << c.name << " bar row " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CentreTest,
    ::testing::Values(
        // 240-pixel bars either side.
        CentreCase{"UYVY 1440x1080 in 1080", NDIlib_FourCC_video_type_UYVY, ZUK_PixelFormat_8BitYCbCr, 1440, 1080,
                   2880, 1920, 1080, 3840, 480, 0, 2880},
        // 320 pixels and 180 lines of bars; source rows padded.
        CentreCase{"UYVY 1280x720 in 1080", NDIlib_FourCC_video_type_UYVY, ZUK_PixelFormat_8BitYCbCr, 1280, 720,
                   2600, 1920, 1080, 3840, 640, 180, 2560},
        CentreCase{"BGRA 1440x1080 in ARGB 1080", NDIlib_FourCC_video_type_BGRA, ZUK_PixelFormat_8BitARGB, 1440,
                   1080, 5760, 1920, 1080, 7680, 960, 0, 5760},
        // v210: 1278-pixel offset... rounded down to 6: x = 240 -> 640 bytes.
        CentreCase{"P216 1440x1080 in v210 1080", NDIlib_FourCC_video_type_P216, ZUK_PixelFormat_10BitYCbCr, 1440,
                   1080, 3840, 1920, 1080, 5120, 640, 0, 3840}),
    [](const ::testing::TestParamInfo<CentreCase>& i) { return std::to_string(i.index); });

TEST(PictureFit, RefusalsLeaveBlackOrNothing)
{
    std::vector<unsigned char> src(64 * 64 * 4, 9), dst(32 * 32 * 4, 0xEE);
    const auto black = blackLine(ZUK_PixelFormat_8BitYCbCr, 32);
    // Larger than the frame: refused after the black fill.
    EXPECT_FALSE(CopyCenterAndPillar(NDIlib_FourCC_video_type_UYVY, src.data(), 128, 64, 64, dst.data(), 64, 32, 32));
    EXPECT_EQ(std::memcmp(dst.data(), black.data(), black.size()), 0);
    // Missing, identical buffers, zero sizes and unknown codes change nothing.
    std::fill(dst.begin(), dst.end(), 0xEE);
    EXPECT_FALSE(CopyCenterAndPillar(NDIlib_FourCC_video_type_UYVY, nullptr, 64, 8, 8, dst.data(), 64, 32, 32));
    EXPECT_FALSE(CopyCenterAndPillar(NDIlib_FourCC_video_type_UYVY, dst.data(), 64, 8, 8, dst.data(), 64, 32, 32));
    EXPECT_FALSE(CopyCenterAndPillar(NDIlib_FourCC_video_type_UYVY, src.data(), 0, 8, 8, dst.data(), 64, 32, 32));
    EXPECT_FALSE(CopyCenterAndPillar(NDIlib_FourCC_video_type_NV12, src.data(), 64, 8, 8, dst.data(), 64, 32, 32));
    EXPECT_EQ(dst[0], 0xEE);
    // v210 needs 16-byte pitches and widths of whole six-pixel groups.
    EXPECT_FALSE(CopyCenterAndPillar(NDIlib_FourCC_video_type_P216, src.data(), 48, 4, 16, dst.data(), 96, 8, 36));
    EXPECT_FALSE(SetBufferToBlack(ZUK_PixelFormat_Unknown, dst.data(), 64, 2, 8));
}

// The black fill writes the rows it is given and nothing else, also when a line of the format is
// longer than the pitch: 3 rows of 16 bytes take 48 bytes, not 2 pitches plus a 32-byte line.
TEST(PictureFit, BlackFillStaysInsideItsRows)
{
    std::vector<unsigned char> dst(96, 0xEE);
    ASSERT_TRUE(SetBufferToBlack(ZUK_PixelFormat_8BitARGB, dst.data(), 16, 3, 8));
    const auto black = blackLine(ZUK_PixelFormat_8BitARGB, 8);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(std::memcmp(dst.data() + 16 * r, black.data(), 16), 0) << r;
    for (size_t i = 48; i < dst.size(); ++i)
        ASSERT_EQ(dst[i], 0xEE) << i;
}

TEST(PictureFit, ScaledSizeKeepsAspectAndEvenSides)
{
    struct Case {
        unsigned sw, sh, dw, dh, w, h;
    } cases[] = {
        {1280, 720, 1920, 1080, 1920, 1080},   // 1.5
        {1440, 1080, 1920, 1080, 1440, 1080},  // factor 1
        {720, 486, 1920, 1080, 1600, 1080},
        {1001, 999, 1920, 1080, 1082, 1080},   // 1082.08 -> 1082; 1080
        {3, 3, 7, 7, 6, 6},                    // 7 made even
    };
    for (const Case& c : cases) {
        unsigned w = 0, h = 0;
        ASSERT_TRUE(FitScaledSize(c.sw, c.sh, c.dw, c.dh, w, h));
        EXPECT_EQ(w, c.w) << c.sw << "x" << c.sh;
        EXPECT_EQ(h, c.h) << c.sw << "x" << c.sh;
    }
    unsigned w, h;
    EXPECT_FALSE(FitScaledSize(0, 10, 10, 10, w, h));
}

TEST(PictureFit, TableFollowsStudioRangeBT709)
{
    const RGBAlphaPixel* t = YCbCrToRGBATable();
    struct Case {
        uint8_t y, cb, cr, r, g, b;
    } cases[] = {
        {16, 128, 128, 0, 0, 0},
        {235, 128, 128, 255, 255, 255},
        {126, 128, 128, 128, 128, 128},  // 1.167786 x 110 = 128.46
        {63, 102, 240, 255, 0, 0},       // BT.709 red clamps
    };
    for (const Case& c : cases) {
        const RGBAlphaPixel p = t[size_t(c.cb) * 65536 + size_t(c.y) * 256 + c.cr];
        EXPECT_EQ(p.Red, c.r) << int(c.y);
        EXPECT_EQ(p.Green, c.g) << int(c.y);
        EXPECT_EQ(p.Blue, c.b) << int(c.y);
        EXPECT_EQ(p.Alpha, 0);
    }
}

namespace {

// Expected ARGB of pixel x of a UYVY row with its key.
RGBAlphaPixel expectPixel(const unsigned char* yuv, const unsigned char* key, unsigned x, unsigned width)
{
    const unsigned k = x / 2;
    const unsigned char* p = yuv + 4 * k;
    RGBAlphaPixel px;
    if (x % 2 == 0) {
        px = YCbCrToRGBA(p[1], p[0], p[2]);
    } else {
        const bool last = k + 1 == width / 2;
        const unsigned u2 = last ? p[0] : p[4], v2 = last ? p[2] : p[6];
        px = YCbCrToRGBA(p[3], uint8_t((p[0] + u2) / 2), uint8_t((p[2] + v2) / 2));
    }
    px.Alpha = key[x];
    return px;
}

bool samePixel(const RGBAlphaPixel& a, const RGBAlphaPixel& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(PictureFit, NarrowKeyPictureIsCentredRowByRowNotSheared)
{
    // 6 x 4 source with padded rows in a 10 x 6 frame: one pixel of bars left
    // and right, one row above and below.
    const unsigned sw = 6, sh = 4, stride = 16, keyStride = 8, dw = 10, dh = 6, pitch = 48;
    auto yuv = pattern(size_t(stride) * sh, 5);
    auto key = pattern(size_t(keyStride) * sh, 77);
    std::vector<unsigned char> dst(size_t(pitch) * dh, 0xEE);
    ASSERT_TRUE(ConvertKeyPicture(yuv.data(), stride, key.data(), keyStride, sw, sh, dst.data(), pitch, dw, dh));
    const auto black = blackLine(ZUK_PixelFormat_8BitARGB, dw);
    for (unsigned r = 0; r < dh; ++r) {
        auto* row = reinterpret_cast<const RGBAlphaPixel*>(dst.data() + size_t(r) * pitch);
        for (unsigned x = 0; x < dw; ++x) {
            const bool inside = r >= 1 && r < 1 + sh && x >= 2 && x < 2 + sw;
            if (inside) {
                const unsigned sr = r - 1;
                EXPECT_TRUE(samePixel(row[x], expectPixel(yuv.data() + sr * stride, key.data() + sr * keyStride,
                                                           x - 2, sw)))
                    << "row " << r << " x " << x;
            } else {
                EXPECT_EQ(std::memcmp(&row[x], black.data() + 4 * x, 4), 0) << "bar at row " << r << " x " << x;
            }
        }
    }
}

TEST(PictureFit, KeyFieldsInterleaveIntoFrameRows)
{
    const unsigned w = 4, fh = 2, stride = 8, pitch = 16;
    auto y1 = pattern(stride * fh, 1), k1 = pattern(w * fh, 2), y2 = pattern(stride * fh, 3), k2 = pattern(w * fh, 4);
    std::vector<unsigned char> dst(size_t(pitch) * fh * 2);
    ASSERT_TRUE(ConvertKeyFields(y1.data(), k1.data(), y2.data(), k2.data(), stride, w, w, fh, dst.data(), pitch, w,
                                 fh * 2));
    for (unsigned r = 0; r < fh * 2; ++r) {
        const auto& yuv = r % 2 ? y2 : y1;
        const auto& key = r % 2 ? k2 : k1;
        auto* row = reinterpret_cast<const RGBAlphaPixel*>(dst.data() + size_t(r) * pitch);
        for (unsigned x = 0; x < w; ++x)
            EXPECT_TRUE(samePixel(row[x], expectPixel(yuv.data() + (r / 2) * stride, key.data() + (r / 2) * w, x, w)))
                << "row " << r << " x " << x;
    }
    EXPECT_FALSE(ConvertKeyFields(y1.data(), k1.data(), y2.data(), k2.data(), stride, w, w, fh, dst.data(), pitch, w,
                                  fh));  // two fields do not fit two rows
}

// The key conversions of whole runs: colours worked out from the table's
// formula by hand (Y' = 1.167786 (Y - 16), red Y' + 1.797974 (Cr - 128), ...).
TEST(PictureFit, KeyRunsInterpolateChromaWithinTheirRun)
{
    struct Rgb {
        uint8_t r, g, b, a;
    };
    auto is = [](const RGBAlphaPixel& p, Rgb w) {
        return p.Red == w.r && p.Green == w.g && p.Blue == w.b && p.Alpha == w.a;
    };
    // One frame run of four pixels: the second pair (126, Cb 102, Cr 240) is
    // (255, 74, 73); the run's last pair keeps its own chroma.
    const unsigned char frame[] = {102, 63, 240, 63, 102, 126, 240, 126};
    const unsigned char frameKey[] = {1, 2, 3, 4};
    RGBAlphaPixel out[4];
    ConvertFrameToRGBAlphaPixel(frame, frameKey, out, 4);
    EXPECT_TRUE(is(out[0], {255, 0, 0, 1}));
    EXPECT_TRUE(is(out[1], {255, 0, 0, 2}));
    EXPECT_TRUE(is(out[2], {255, 74, 73, 3}));
    EXPECT_TRUE(is(out[3], {255, 74, 73, 4}));

    // Two fields of two rows of two pixels. Field 1's first row ends with the
    // mean of its chroma (128, 128) and the next row's (102, 240): Cb 115,
    // Cr 184 at Y 126 is (229, 101, 100). The field's last row keeps its own.
    const unsigned char field1[] = {128, 126, 128, 126, 102, 63, 240, 63};
    const unsigned char field2[] = {128, 16, 128, 16, 128, 235, 128, 235};
    const unsigned char key1[] = {10, 11, 12, 13};
    const unsigned char key2[] = {20, 21, 22, 23};
    RGBAlphaPixel rows[8];
    ConvertFieldsToRGBAlphaPixel(field1, key1, field2, key2, rows, 2, 2);
    const Rgb want[8] = {{128, 128, 128, 10}, {229, 101, 100, 11},  // field 1 row 0
                         {0, 0, 0, 20},       {0, 0, 0, 21},        // field 2 row 0
                         {255, 0, 0, 12},     {255, 0, 0, 13},      // field 1 row 1
                         {255, 255, 255, 22}, {255, 255, 255, 23}}; // field 2 row 1
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(is(rows[i], want[i])) << "pixel " << i << ": " << int(rows[i].Red) << " " << int(rows[i].Green)
                                          << " " << int(rows[i].Blue) << " " << int(rows[i].Alpha);

    unsigned char buffer[64];
    EXPECT_EQ(GetWriteAddress2vuy(buffer, 3, 8, 2, 4), buffer + 32);
    EXPECT_EQ(GetReadAddress2vuy(buffer, 0, 8, 5, 2), buffer + 10);
}
