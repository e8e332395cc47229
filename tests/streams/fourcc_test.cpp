// Four-character codes: table queries, conversions, line sizes and fills.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fourcc.h"

namespace {
// The first character goes into the highest byte, so "v210" is 0x76323130.
constexpr uint32_t kV210 = StreamsFourccCode("v210");
constexpr uint32_t k2vuy = StreamsFourccCode("2vuy");

// Copying the bytes avoids any alignment demand on the offset. The result is in the machine's byte
// order, and four bytes must remain after the offset since nothing checks the range.
uint32_t Word(const std::vector<uint8_t>& b, size_t offset)
{
    uint32_t w;
    memcpy(&w, b.data() + offset, 4);
    return w;
}
}  // namespace

TEST(StreamsFourcc, CodesRowsAndNames)
{
    EXPECT_TRUE(StreamsFourcc("2vuy") == StreamsFourcc(0x32767579u));
    // A code outside the table keeps its value but is not recognized, and its primary code is four
    // spaces. UYVY, by contrast, is an alias that leads to 2vuy.
    StreamsFourcc unknown(0x41424344u);
    EXPECT_EQ(unknown.Query(), 0x41424344u);
    EXPECT_FALSE(unknown.QueryIsRecognized());
    EXPECT_EQ(unknown.QueryPrimary(), 0x20202020u);
    EXPECT_EQ(StreamsFourcc(StreamsFourccCode("UYVY")).QueryPrimary(), k2vuy);

    char text[16];
    // A small value such as 24 is printed as a decimal number, while a real code is printed as its
    // four characters.
    StreamsFourcc::QueryFourccString(24, text, sizeof text);
    EXPECT_STREQ(text, "24");
    StreamsFourcc::QueryFourccString(0x76323130u, text, sizeof text);
    EXPECT_STREQ(text, "v210");
    // Four characters and a terminator need five bytes, so a buffer of four gets an empty string
    // and not a shortened code. The description query further down does cut: six bytes take "16
    // bi" and the terminator.
    StreamsFourcc::QueryFourccString(0x76323130u, text, 4);
    EXPECT_STREQ(text, "");
    memcpy(text, "keep", 5);
    StreamsFourcc::QueryFourccString(0x76323130u, text, 0);  // no room: not even a terminator
    EXPECT_STREQ(text, "keep");

    // A text shorter than four characters is filled with spaces, never read past its end.
    const StreamsFourcc raw("raw");
    EXPECT_EQ(raw.Query(), StreamsFourccCode("raw "));
    EXPECT_TRUE(raw.QueryIsRecognized());
    EXPECT_EQ(StreamsFourcc("").Query(), 0x20202020u);
    // A null text gives 0, which differs from the four spaces that an empty text gives.
    EXPECT_EQ(StreamsFourcc(static_cast<const char*>(nullptr)).Query(), 0u);

    std::string name;
    StreamsFourcc(kV210).QueryName(name);
    EXPECT_EQ(name, "10 bit YCbCr");
    // These counts are tied to the table, so adding or removing a row means changing them here.
    // With twelve audio rows the last valid offset is 11, and offset 12 answers 0.
    EXPECT_EQ(StreamsFourcc::QueryFourccCount(StreamsFourccFamilyNone), 1u);
    EXPECT_EQ(StreamsFourcc::QueryFourccCount(StreamsFourccFamilyVideo), 44u);
    EXPECT_EQ(StreamsFourcc::QueryFourccCount(StreamsFourccFamilyAudio), 12u);
    EXPECT_EQ(StreamsFourcc::QueryFourccFromOffset(StreamsFourccFamilyAudio, 0), StreamsFourccCode("sowt"));
    EXPECT_EQ(StreamsFourcc::QueryFourccFromOffset(StreamsFourccFamilyAudio, 12), 0u);
    char d[6];
    StreamsFourcc::QueryFourccDescription(StreamsFourccFamilyAudio, 0, d, sizeof d);
    EXPECT_STREQ(d, "16 bi");
}

TEST(StreamsFourcc, AudioSettingsAndExtensions)
{
    StreamsFourcc f;
    EXPECT_EQ(f.SetViaAudioSettings(3, false, false), StreamsFourccCode("42ni"));
    EXPECT_EQ(f.SetViaAudioSettings(4, true, true), StreamsFourccCode("fl32"));
    // With both flags false, 5 still gives fl32, the same code as 4 with both flags set.
    EXPECT_EQ(f.SetViaAudioSettings(5, false, false), StreamsFourccCode("fl32"));
    // The extension is found with or without its leading dot, but the case of the letters matters:
    // "WAV" finds nothing.
    EXPECT_EQ(StreamsFourcc::QueryFourccStringByExtensionCount(StreamsFourccFamilyAudio, "wav"), 4u);
    EXPECT_EQ(StreamsFourcc::QueryFourccStringByExtension(StreamsFourccFamilyAudio, ".wav", 0), StreamsFourccCode("sowt"));
    EXPECT_EQ(StreamsFourcc::QueryFourccStringByExtensionCount(StreamsFourccFamilyAudio, "WAV"), 0u);
    EXPECT_EQ(StreamsFourcc::QueryFourccStringByExtensionCount(StreamsFourccFamilyAudio, nullptr), 0u);

    uint8_t silence[8];
    memset(silence, 0xAA, sizeof silence);
    // Two samples of three bytes fill bytes 0 to 5, so byte 6 must keep its marker.
    StreamsFourcc(StreamsFourccCode("42ni")).BuildSilence(silence, 2);
    EXPECT_EQ(silence[5], 0);
    EXPECT_EQ(silence[6], 0xAA);
    StreamsFourcc(kV210).BuildSilence(silence, 2);
    EXPECT_EQ(silence[6], 0xAA);
}

TEST(StreamsFourcc, PixelFormatConversions)
{
    // Several formats share one code: 2, 12 and 10 all become 2vuy, so the conversion cannot be
    // undone in general. Formats 0 and 11 get four spaces, the same answer as an unknown code.
    const struct {
        int format;
        uint32_t code;
    } rows[] = {{2, k2vuy},
                {12, k2vuy},
                {10, k2vuy},
                {6, StreamsFourccCode("yuvs")},
                {3, StreamsFourccCode("BGRA")},
                {4, StreamsFourccCode("ARGB")},
                {7, StreamsFourccCode("RGBA")},
                {24, StreamsFourccCode("b48r")},
                {1, kV210},
                {0, 0x20202020u},
                {11, 0x20202020u}};
    for (const auto& r : rows)
        EXPECT_EQ(StreamsFourcc::ConvertZukPixelFormatToFourcc(ZUK_PixelFormat(r.format)), r.code) << r.format;
    EXPECT_EQ(StreamsFourcc::ConvertFourccToZukPixelFormat(kV210), 1);
    EXPECT_EQ(StreamsFourcc(kV210).QueryZukPixelFormat(), 1);
}

TEST(StreamsFourcc, LineSizes)
{
    // The v210 sizes here are whole 128-byte blocks of 48 pixels: 1280 pixels take 27 blocks, 3456
    // bytes, and 2048 take 43 blocks, 5504 bytes. 2vuy uses two bytes a pixel and BGRA four, while
    // a code of four spaces has no line size and answers 0.
    const struct {
        uint32_t code, width, bytes;
    } rows[] = {{kV210, 1920, 5120}, {kV210, 1280, 3456}, {kV210, 720, 1920}, {kV210, 2048, 5504},
                {kV210, 4096, 11008}, {k2vuy, 1920, 3840}, {StreamsFourccCode("BGRA"), 1920, 7680},
                {0x20202020u, 1920, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(StreamsFourcc(r.code).QueryBufferSize(r.width), r.bytes) << r.width;
    EXPECT_EQ(StreamsFourcc::QueryMaxBufferSize(1920), 1920u * 6);
}

// Every pixel of a black v210 line is written and nothing past the line size.
TEST(StreamsFourcc, V210BlackLineCoversTheWholeLineWithinItsSize)
{
    const StreamsFourcc v210(kV210);
    const StreamsColor black;
    // 1000 is not a multiple of six or one of the usual widths, so it tests a line whose last
    // group is only partly used.
    for (uint32_t width : {720u, 1280u, 1920u, 2048u, 4096u, 1000u}) {
        const uint32_t lineBytes = v210.QueryBufferSize(width);
        std::vector<uint8_t> line(lineBytes + 64, 0xEE);
        v210.BuildScan(line.data(), int(width), black);
        // Six pixels share 16 bytes and a partial group counts as a whole one: 1280 pixels need
        // 214 groups, 3424 bytes. The line itself has 3456, and the 32 bytes between are not
        // checked.
        const uint32_t groups = (width + 5) / 6;
        const uint32_t covered = std::min(groups * 16, lineBytes);
        for (uint32_t i = 0; i < covered; ++i) {
            // The marker works because black never produces it: the words checked below are
            // 0x20000200 and 0x00080000, neither of which contains a 0xEE byte.
            ASSERT_NE(line[i], 0xEE) << "width " << width << " byte " << i;
        }
        for (uint32_t i = lineBytes; i < line.size(); ++i) {
            ASSERT_EQ(line[i], 0xEE) << "width " << width << " wrote past the line at " << i;
        }
        // The line sizes of the system's widths hold every group whole.
        if (width != 1000) {
            EXPECT_GE(lineBytes, groups * 16) << width;
        }
        // Black: Y 0, Cb and Cr 512 in each word of the group.
        EXPECT_EQ(Word(line, 0), 512u | 0u << 10 | 512u << 20);
        // The second word has luma in its low and high ten bits with chroma between them, the
        // reverse of the first word.
        EXPECT_EQ(Word(line, 4), 0u | 512u << 10 | 0u << 20);
    }
}

TEST(StreamsFourcc, PackedFills)
{
    std::vector<uint8_t> line(16, 0xEE);
    // Four pixels take eight bytes in the order Cb, Y, Cr, Y, so chroma 128 lands on the even
    // bytes and byte 8 must stay untouched.
    StreamsFourcc(k2vuy).BuildScan(line.data(), 4, StreamsColor());
    const uint8_t black2vuy[8] = {128, 0, 128, 0, 128, 0, 128, 0};
    EXPECT_EQ(memcmp(line.data(), black2vuy, 8), 0);
    EXPECT_EQ(line[8], 0xEE);

    std::fill(line.begin(), line.end(), 0xEE);
    // YUY2 puts luma first. White becomes 255 and not 235, so RGB is converted to the full range.
    StreamsFourcc(StreamsFourccCode("YUY2")).BuildScan(line.data(), 2, StreamsColor(255, 255, 255, StreamsColorSpaceRgb8));
    EXPECT_EQ(line[0], 255);
    EXPECT_EQ(line[1], 128);

    std::fill(line.begin(), line.end(), 0xEE);
    // The colour is given as red, green, blue and stored in reverse, with alpha filled in as 255.
    // The 24BG layout below uses the same order without alpha, so two pixels end at byte 6.
    StreamsFourcc(StreamsFourccCode("BGRA")).BuildScan(line.data(), 2, StreamsColor(10, 20, 30, StreamsColorSpaceRgb8));
    const uint8_t bgra[8] = {30, 20, 10, 255, 30, 20, 10, 255};
    EXPECT_EQ(memcmp(line.data(), bgra, 8), 0);

    std::fill(line.begin(), line.end(), 0xEE);
    StreamsFourcc(StreamsFourccCode("24BG")).BuildScan(line.data(), 2, StreamsColor(10, 20, 30, StreamsColorSpaceRgb8));
    const uint8_t bgr[6] = {30, 20, 10, 30, 20, 10};
    EXPECT_EQ(memcmp(line.data(), bgr, 6), 0);
    EXPECT_EQ(line[6], 0xEE);

    // Planar layouts are left alone.
    std::fill(line.begin(), line.end(), 0xEE);
    StreamsFourcc(StreamsFourccCode("NV12")).BuildScan(line.data(), 4, StreamsColor());
    EXPECT_EQ(line[0], 0xEE);
}

// A colour given in the layout's own space is written unchanged: this is how
// studio-range black (Y 64, Cb/Cr 512) reaches a v210 line.
TEST(StreamsFourcc, StudioBlackInTheLayoutsOwnSpace)
{
    std::vector<uint8_t> line(StreamsFourcc(kV210).QueryBufferSize(1920));
    StreamsFourcc(kV210).BuildScan(line.data(), 1920, StreamsColor(64, 512, 512, StreamsColorSpaceYuv10));
    EXPECT_EQ(Word(line, 0), 512u | 64u << 10 | 512u << 20);
    // 1920 pixels make 320 groups, exactly 5120 bytes, so offset 5116 is the last word of the last
    // group. It shows that the pattern reaches the end of the line in the right phase: luma,
    // chroma, luma.
    EXPECT_EQ(Word(line, 5116), 64u | 512u << 10 | 64u << 20);
    std::vector<uint8_t> uyvy(8);
    // The same rule holds for 8 bits: luma 16 is stored as 16 because the colour and the layout
    // share one space.
    StreamsFourcc(k2vuy).BuildScan(uyvy.data(), 4, StreamsColor(16, 128, 128, StreamsColorSpaceYuv8));
    const uint8_t want[8] = {128, 16, 128, 16, 128, 16, 128, 16};
    EXPECT_EQ(memcmp(uyvy.data(), want, 8), 0);
}
