// RP 188 timecode value: counts, text, register form, user bits and burn-in.
#include "kdr7rp188.h"

#include "kdr7formatdescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drops the result of GetRP188Str, so an invalid value comes back as empty text rather than as a
// failure.
std::string Text(const CRP188 & tc) {
    std::string s;
    tc.GetRP188Str(s);
    return s;
}

TEST(KDR7RP188, DropFrameCounts) {
    // Drop frame skips labels, not frames. Count 1800 would be 00:01:00;00, but labels ;00 and ;01
    // do not exist in that minute, so it reads ;02. Ten minutes hold 18000 - 9 * 2 = 17982 counts,
    // because the tenth minute drops nothing.
    CRP188 a(1800, TimecodeFormat30DF), b(17982, TimecodeFormat30DF);
    EXPECT_EQ(Text(a), "00:01:00;02");
    EXPECT_EQ(Text(b), "00:10:00;00");
    uint32_t n = 0;
    EXPECT_TRUE(a.GetFrameCount(n));
    EXPECT_EQ(n, 1800u);
    EXPECT_TRUE(b.GetFrameCount(n));
    EXPECT_EQ(n, 17982u);
    CRP188 c;
    // The arguments run frames, seconds, minutes, hours. This asks for 00:01:00;00, a dropped
    // label, which is moved on to frame 2.
    c.SetRP188(0, 0, 1, 0, TimecodeFormat30DF);
    uint32_t f = 0;
    c.GetRP188Frms(f);
    EXPECT_EQ(f, 2u);
    // A day has 144 ten-minute blocks: 144 * 17982 = 2589408. With no argument the value's own
    // format is used; 60 drop frame doubles the count, and 25 is 25 * 86400.
    EXPECT_EQ(a.MaxFramesPerDay(), 2589408u);
    EXPECT_EQ(a.MaxFramesPerDay(TimecodeFormat60DF), 5178816u);
    EXPECT_EQ(a.MaxFramesPerDay(TimecodeFormat25), 2160000u);
}

TEST(KDR7RP188, DropFrameCountTextCountOverAWholeDay) {
    const CRP188 tc;
    for (TimecodeFormat f : {TimecodeFormat30DF, TimecodeFormat60DF, TimecodeFormat25, TimecodeFormat60}) {
        SCOPED_TRACE(f);
        const uint32_t perDay = tc.MaxFramesPerDay(f);
        const uint32_t fps = tc.FramesPerSecond(f);
        // Every count of the day: the labels are in range, never a dropped
        // label, strictly increasing, and convert back to the count.
        uint32_t prevKey = 0, failures = 0, firstFailure = 0;
        // Labels dropped at the start of a minute: two at 30 drop frame, four at 60, none for the
        // other formats.
        const uint32_t dropped = tc.FormatIsDropFrame(f) ? (f == TimecodeFormat30DF ? 2u : 4u) : 0u;
        for (uint32_t count = 0; count < perDay; ++count) {
            uint32_t h, m, s, fr, back;
            tc.ConvertFrameCount(count, f, h, m, s, fr);
            tc.ConvertTimecode(back, f, h, m, s, fr);
            // Packs the label into one number that sorts in time order. The factor 64 is above the
            // highest rate, 60, so the frame part cannot spill into the seconds. Dropped labels
            // leave gaps, hence the check for greater than rather than for plus one.
            const uint32_t key = ((h * 60 + m) * 60 + s) * 64 + fr;
            const bool ok = h < 24 && m < 60 && s < 60 && fr < fps && back == count &&
                            !(dropped && s == 0 && m % 10 != 0 && fr < dropped) && (count == 0 || key > prevKey);
            // Failures are counted instead of asserted one by one, since a day at 60 has 5184000
            // counts. The post-increment lets just the first failure record its count.
            if (!ok && failures++ == 0)
                firstFailure = count;
            prevKey = key;
        }
        EXPECT_EQ(failures, 0u) << "first at " << firstFailure;
        // Count -> text -> count through the value: the first twenty minutes
        // whole, every minute boundary of the day, and a stride; the
        // register form on a stride.
        CRP188 v, parsed;
        std::string text;
        uint32_t checked = 0;
        for (uint32_t count = 0; count < perDay; ++count) {
            uint32_t h, m, s, fr;
            tc.ConvertFrameCount(count, f, h, m, s, fr);
            // The first eight frames of a minute and the last three of its final second, where
            // dropped labels and carries take effect.
            const bool boundary = (s == 0 && fr < 8) || (s == 59 && fr + 3 >= fps);
            // 977 is prime and so shares no factor with the frame rates; the stride lands on
            // changing frame numbers instead of the same one each time.
            if (!(count < 20 * 60 * fps || boundary || count % 977 == 0))
                continue;
            ++checked;
            v.SetRP188(count, f);
            ASSERT_TRUE(v.GetRP188Str(text));
            ASSERT_TRUE(parsed.SetRP188(text, f));
            uint32_t back = 0;
            parsed.GetFrameCount(back);
            ASSERT_EQ(back, count) << text;
            if (count % 977 != 0)
                continue;
            KDR7_RP188 reg;
            ASSERT_TRUE(v.GetRP188Reg(reg));
            // The format is handed over again with the registers, because decoding depends on it:
            // at 50 and 60 the frame pair and the field bit have to be recombined.
            CRP188 decoded(reg, f);
            decoded.GetFrameCount(back);
            ASSERT_EQ(back, count) << text;
            ASSERT_EQ(Text(decoded), text);
        }
        // The first twenty minutes of labels alone do not satisfy this strict comparison
        // everywhere, so the later samples must have been reached too.
        EXPECT_GT(checked, 20u * 60 * fps);
    }
}

TEST(KDR7RP188, WrapsAndNormalises) {
    // 25 * 86400 is one past the last count of the day and wraps to zero.
    CRP188 a(25 * 86400, TimecodeFormat25);
    EXPECT_EQ(Text(a), "00:00:00:00");
    CRP188 b(24, 59, 59, 23, TimecodeFormat25);
    EXPECT_EQ(Text(b), "23:59:59:24");
    // AddFrames and SubtractFrames return the new count. Both wrap at midnight: one frame after
    // 23:59:59:24 is 0, and one before that is 2159999.
    EXPECT_EQ(b.AddFrames(1), 0u);
    EXPECT_EQ(Text(b), "00:00:00:00");
    EXPECT_EQ(b.SubtractFrames(1), 25u * 86400 - 1);
    EXPECT_EQ(Text(b), "23:59:59:24");
    CRP188 c;
    // Frame 30 is out of range at 30 frames per second. It carries through seconds, minutes and
    // hours, and the full day then wraps to zero.
    c.SetRP188(30, 59, 59, 23, TimecodeFormat30);
    EXPECT_EQ(Text(c), "00:00:00:00");
}

TEST(KDR7RP188, FieldIdAndBinaryGroupFlags) {
    CRP188 a(37, 0, 0, 0, TimecodeFormat60);
    KDR7_RP188 r;
    a.GetRP188Reg(r);
    // At 50 and 60 the registers hold the frame pair plus a field bit: 37 is pair 18 with
    // remainder 1. The units 8 sit in bits 0-3 and the tens 1 in bits 8-9 of fLo. The remainder
    // goes to bit 27, of fLo at 60 and of fHi at 50.
    EXPECT_EQ(r.fLo & 0xF, 8u);
    EXPECT_EQ((r.fLo >> 8) & 3, 1u);
    EXPECT_TRUE(r.fLo & (1u << 27));
    EXPECT_FALSE(r.fHi & (1u << 27));
    CRP188 b(37, 0, 0, 0, TimecodeFormat50);
    b.GetRP188Reg(r);
    EXPECT_FALSE(r.fLo & (1u << 27));
    EXPECT_TRUE(r.fHi & (1u << 27));
    CRP188 back(r, TimecodeFormat50);
    uint32_t f = 0;
    back.GetRP188Frms(f);
    // Decoding reverses the split: 18 * 2 + 1 = 37.
    EXPECT_EQ(f, 37u);

    CRP188 pal(0, 0, 0, 0, TimecodeFormat25);
    // At 25 the field bit is bit 27 of fHi, as at 50. The first binary group flag then takes bit
    // 27 of fLo, so the two must be set and cleared independently.
    pal.SetFieldID(1);
    pal.GetRP188Reg(r);
    EXPECT_TRUE(r.fHi & (1u << 27));
    pal.SetFieldID(0);
    pal.SetBFGBits(true, false, false);
    pal.GetRP188Reg(r);
    EXPECT_TRUE(r.fLo & (1u << 27));
    EXPECT_FALSE(r.fHi & (1u << 27));

    // Drop frame, colour frame and the Varicam rate of the default frame rate.
    CRP188 df(0, 0, 0, 0, TimecodeFormat30DF);
    df.GetRP188Reg(r);
    // Bit 10 of fLo marks drop frame and bit 11 the colour frame.
    EXPECT_TRUE(r.fLo & (1u << 10));
    EXPECT_EQ(df.VaricamFrameRate(), 30u);
    df.SetColorFrame(true);
    df.GetRP188Reg(r);
    EXPECT_TRUE(r.fLo & (1u << 11));
    df.SetVaricamRate(KDR7_FRAMERATE_2398);
    // 23.98 is reported as the whole number 24, replacing the default of 30.
    EXPECT_EQ(df.VaricamFrameRate(), 24u);
}

TEST(KDR7RP188, InvalidRegistersAndShortText) {
    CRP188 a(KDR7_RP188(), TimecodeFormat30);
    // Starts non-empty to show that a failed call clears the string instead of leaving it as it
    // was.
    std::string s = "x";
    EXPECT_FALSE(a.GetRP188Str(s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(a.IsValid());
    // A valid value keeps its state when given an invalid register form.
    CRP188 b(100, TimecodeFormat30);
    b.SetRP188(KDR7_RP188(), TimecodeFormat30);
    EXPECT_TRUE(b.IsValid());
    // 100 = 3 * 30 + 10, the value from before the rejected registers.
    EXPECT_EQ(Text(b), "00:00:03:10");
    // Text too short to hold hh:mm:ss:ff: failure, invalid, no exception.
    CRP188 c;
    EXPECT_FALSE(c.SetRP188(std::string("01:02"), TimecodeFormat30));
    EXPECT_FALSE(c.IsValid());
    // Built from empty text: an invalid zero timecode that keeps its format.
    const CRP188 empty(std::string(""), TimecodeFormat25);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetFormat(), TimecodeFormat25);
    // Starting at 99 proves that the getters write zero even when they return false.
    uint32_t frames = 99, hours = 99;
    EXPECT_FALSE(empty.GetRP188Frms(frames));
    EXPECT_FALSE(empty.GetRP188Hrs(hours));
    EXPECT_EQ(frames, 0u);
    EXPECT_EQ(hours, 0u);
    CRP188 d(std::string("01:02:03:04"), TimecodeFormat30);
    EXPECT_EQ(Text(d), "01:02:03:04");
    EXPECT_FALSE(c == d);
    // 01:02:03 is 3723 seconds, so a value built from a count equals one built from the matching
    // text.
    EXPECT_TRUE(CRP188(3723 * 30 + 4, TimecodeFormat30) == d);
}

TEST(KDR7RP188, UserBitsAndUdw) {
    CRP188 a(0, TimecodeFormat30);
    EXPECT_TRUE(a.SetUserBits(0x12345678));
    // The text runs from the highest byte down, while binary groups are numbered from the lowest
    // four bits up: group 1 is 8 and group 8 is 1. Group 9 reads as 0, and setting group 0 is
    // refused.
    EXPECT_STREQ(a.GetRP188UserBitsCString(), "12 34 56 78");
    EXPECT_EQ(a.BinaryGroup(1), 8u);
    EXPECT_EQ(a.BinaryGroup(8), 1u);
    EXPECT_EQ(a.BinaryGroup(9), 0u);
    EXPECT_FALSE(a.SetBinaryGroup(0, 3));
    EXPECT_TRUE(a.SetBinaryGroup(5, 0xA));
    EXPECT_EQ(a.BinaryGroup(5), 0xAu);
    CRP188 b(7, 0, 0, 0, TimecodeFormat30);
    // The first word carries the frame units, here 7.
    EXPECT_EQ(b.UDW(1), 7u);
    EXPECT_EQ(b.UDW(17), 0u);
    b.SetSource(0xAB);
    // Setting the filter after the source must leave the source byte alone; both are read back
    // below.
    b.SetOutputFilter(0x12);
    EXPECT_EQ(b.GetSource(), 0xAB);
    EXPECT_EQ(b.GetOutputFilter(), 0x12);
}

TEST(KDR7RP188, TextForms) {
    CRP188 a(37, 4, 3, 2, TimecodeFormat60);
    EXPECT_EQ(a.GetTimeCodeString(false), "02:03:04:37");
    // The true form shows the frame pair and a field mark: 37 becomes 18 with > for the odd frame,
    // and 36 below becomes 18 with = for the even one. Drop frame keeps its semicolon.
    EXPECT_EQ(a.GetTimeCodeString(true), "02:03:04:18>");
    CRP188 b(36, 4, 3, 2, TimecodeFormat60DF);
    EXPECT_EQ(b.GetTimeCodeString(true), "02:03:04;18=");
    std::ostringstream os;
    os << b;
    EXPECT_EQ(os.str(), "02:03:04;36");
    std::ostringstream regs;
    // The constructor takes DBB, low, high, but the text prints HI before LO.
    PrintRP188Registers(regs, KDR7_RP188(0x1, 0xABCDEF12, 0x20));
    // Prints 10 rather than a, which shows that the stream is back in decimal after the
    // hexadecimal output.
    regs << 10;
    EXPECT_EQ(regs.str(), "DBB=0x00000001|HI=0x00000020|LO=0xabcdef1210");
    CRP188 c;
    // The last two flags ask for drop frame and the doubled rate, so 29.97 becomes 60 drop frame.
    // At 23.98 the second flag has no effect, and the 19.00 rate ends up as 30 drop frame although
    // both flags are false.
    c.SetRP188(1, 2, 3, 4, KDR7_FRAMERATE_2997, true, true);
    EXPECT_EQ(c.GetFormat(), TimecodeFormat60DF);
    c.SetRP188(1, 2, 3, 4, KDR7_FRAMERATE_2398, false, true);
    EXPECT_EQ(c.GetFormat(), TimecodeFormat24);
    c.SetRP188(1, 2, 3, 4, KDR7_FRAMERATE_1900, false, false);
    EXPECT_EQ(c.GetFormat(), TimecodeFormat30DF);
}

// ------------------------------------------------------------------ burn-in

struct Frame {
    // Image and the 256 guard bytes share one fill, so Changed can treat every byte that is not
    // 0xEE as drawn.
    Frame(uint32_t rowBytes, uint32_t rows) : rowBytes(rowBytes), rows(rows), data(size_t(rowBytes) * rows + 256, 0xEE) {}
    bool GuardIntact() const {
        for (size_t i = size_t(rowBytes) * rows; i < data.size(); ++i)
            if (data[i] != 0xEE)
                return false;
        return true;
    }
    // First and last changed rows and the first changed byte of the first row.
    void Changed(int & firstRow, int & lastRow, int & firstCol, int & lastCol) const {
        // All four stay at -1 when nothing was drawn; ModesAndStateRules relies on this.
        firstRow = lastRow = firstCol = lastCol = -1;
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < rowBytes; ++c)
                if (data[size_t(r) * rowBytes + c] != 0xEE) {
                    if (firstRow < 0)
                        firstRow = int(r);
                    lastRow = int(r);
                    // Takes the smallest column over all rows, as a glyph's first row need not
                    // reach its left edge. Together the four results bound the drawn area, with
                    // columns counted in bytes.
                    if (firstCol < 0 || int(c) < firstCol)
                        firstCol = int(c);
                    lastCol = std::max(lastCol, int(c));
                }
    }
    char * ptr() { return reinterpret_cast<char *>(data.data()); }
    uint32_t rowBytes, rows;
    std::vector<uint8_t> data;
};

TEST(KDR7RP188Burn, GeometryAndPlacement) {
    struct Case {
        KDR7FrameBufferFormat format;
        uint32_t w, h, rowBytes;
        int percent;
        // top and height are in rows, left and glyphBytes in bytes. The eleven characters of
        // hh:mm:ss:ff are centred: (3840 - 11 * 144) / 2 = 1128. A percent of 0 places the text at
        // 80 percent of the height: 864 of 1080, and 388 of 486 after rounding down.
        int top, height, left, glyphBytes;
    } cases[] = {
        {KDR7_FBF_8BIT_YCBCR, 1920, 1080, 3840, 0, 864, 108, 1128, 144},
        {KDR7_FBF_8BIT_YCBCR, 1280, 1080, 2560, 0, 864, 108, 1280 - 11 * 48, 96},
        {KDR7_FBF_10BIT_YCBCR, 720, 486, 1920, 0, 388, 36, 608, 64},
        {KDR7_FBF_ARGB, 3840, 2160, 15360, 50, 1080, 108, (15360 - 11 * 288) / 2, 288},
        {KDR7_FBF_10BIT_DPX, 1280, 720, 5120, 10, 72, 72, (5120 - 11 * 192) / 2, 192},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.w);
        CRP188 tc(0, 0, 0, 0, TimecodeFormat30);
        ASSERT_TRUE(tc.InitBurnIn(c.format, KDR7FrameDimensions(c.w, c.h), c.percent));
        Frame f(c.rowBytes, c.h);
        EXPECT_TRUE(tc.BurnTC(f.ptr(), int(c.rowBytes), BurnModeTimecode));
        int r0, r1, c0, c1;
        f.Changed(r0, r1, c0, c1);
        EXPECT_EQ(r0, c.top);
        EXPECT_EQ(r1, c.top + c.height - 1);
        EXPECT_EQ(c0, c.left);
        EXPECT_EQ(c1, c.left + 11 * c.glyphBytes - 1);
        EXPECT_TRUE(f.GuardIntact());
    }
}

TEST(KDR7RP188Burn, StaysInsideTheRaster) {
    // Near the bottom edge, and a raster too narrow for eleven glyphs.
    CRP188 tc(12345, TimecodeFormat30);
    // 99 percent of 1080 is row 1069, too low for a glyph 108 rows high. The text must still reach
    // the last row, 1079, and leave the guard untouched.
    ASSERT_TRUE(tc.InitBurnIn(KDR7_FBF_8BIT_YCBCR, KDR7FrameDimensions(1920, 1080), 99));
    Frame f(3840, 1080);
    EXPECT_TRUE(tc.BurnTC(f.ptr(), 3840, BurnModeTimecode, 0, false));
    EXPECT_TRUE(f.GuardIntact());
    int r0, r1, c0, c1;
    f.Changed(r0, r1, c0, c1);
    EXPECT_EQ(r1, 1079);

    CRP188 narrow(1, TimecodeFormat60);
    ASSERT_TRUE(narrow.InitBurnIn(KDR7_FBF_ARGB, KDR7FrameDimensions(200, 30), 50));
    Frame g(800, 30);
    narrow.BurnTC(g.ptr(), 800, BurnModeTimecode, 0, true);  // twelve glyphs
    EXPECT_TRUE(g.GuardIntact());
    g.Changed(r0, r1, c0, c1);
    // The raster is 200 * 4 = 800 bytes wide, and the text has to use that width from byte 0 to
    // 799 without running on into the next rows' guard area.
    EXPECT_EQ(c0, 0);
    EXPECT_EQ(c1, 799);
    EXPECT_LE(r1, 29);
}

TEST(KDR7RP188Burn, ModesAndStateRules) {
    CRP188 tc(0, TimecodeFormat30);
    Frame f(3840, 1080);
    EXPECT_FALSE(tc.BurnTC(f.ptr(), 3840));  // not ready: nothing drawn
    int r0, r1, c0, c1;
    f.Changed(r0, r1, c0, c1);
    EXPECT_EQ(r0, -1);
    EXPECT_FALSE(tc.InitBurnIn(KDR7_FBF_RGBA, KDR7FrameDimensions(1920, 1080)));
    ASSERT_TRUE(tc.InitBurnIn(KDR7_FBF_8BIT_YCBCR, KDR7FrameDimensions(1920, 1080), 10));
    // A second call with the same raster keeps the first placement.
    ASSERT_TRUE(tc.InitBurnIn(KDR7_FBF_8BIT_YCBCR, KDR7FrameDimensions(1920, 1080), 50));
    EXPECT_TRUE(tc.BurnTC(f.ptr(), 3840, BurnModeDashes));
    f.Changed(r0, r1, c0, c1);
    // 10 percent of 1080 is row 108; had the second InitBurnIn taken effect, the text would start
    // at row 540.
    EXPECT_EQ(r0, 108);

    // Number mode: the same glyph images for equal digits.
    Frame a(3840, 1080), b(3840, 1080);
    tc.BurnTC(a.ptr(), 3840, BurnModeNumber, -42);
    tc.BurnTC(b.ptr(), 3840, BurnModeNumber, 42);
    // Only the sign place differs (the dash glyph against a blank).
    const uint32_t left = 1128, glyph = 144;
    for (uint32_t row = 108; row < 108 + 108; ++row) {
        const uint8_t * ra = &a.data[size_t(row) * 3840];
        const uint8_t * rb = &b.data[size_t(row) * 3840];
        // Skips the first glyph and compares the other ten, so the padding and the digits must
        // match byte for byte.
        EXPECT_EQ(0, std::memcmp(ra + left + glyph, rb + left + glyph, 10 * glyph)) << row;
    }
    bool signDiffers = false;
    // One differing row is enough, since a dash and a blank can look alike on rows the dash does
    // not cross.
    for (uint32_t row = 108; row < 216; ++row)
        signDiffers |= std::memcmp(&a.data[size_t(row) * 3840 + left], &b.data[size_t(row) * 3840 + left], glyph) != 0;
    EXPECT_TRUE(signDiffers);

    // An invalid value still draws when ready, and reports false.
    CRP188 invalid;
    ASSERT_TRUE(invalid.InitBurnIn(KDR7_FBF_8BIT_YCBCR, KDR7FrameDimensions(1920, 1080)));
    Frame c(3840, 1080);
    EXPECT_FALSE(invalid.BurnTC(c.ptr(), 3840, BurnModeDashes));
    c.Changed(r0, r1, c0, c1);
    // Without a percent argument the placement is the same as for 0, row 864.
    EXPECT_EQ(r0, 864);
}

TEST(KDR7RP188Burn, V210PixelWriter) {
    // The two top bits are preset to show that the writer leaves them alone while it replaces the
    // 10-bit fields.
    uint32_t w[2] = {0xC0000000u, 0xC0000000u};
    char * cursor = reinterpret_cast<char *>(w);
    writeV210Pixel(&cursor, 0, 512, 940);
    EXPECT_EQ(w[0], 0xC0000000u | 512u | (940u << 10));
    // Pixel 1 straddles two words: chroma goes to bits 20-29 of the first and luma to bits 0-9 of
    // the second. The first word is then full, so the cursor advances by 4 bytes. Pixels must
    // therefore be written in order through the same cursor.
    writeV210Pixel(&cursor, 1, 511, 64);
    EXPECT_EQ(w[0] >> 20 & 0x3FF, 511u);
    EXPECT_EQ(w[1] & 0x3FF, 64u);
    EXPECT_EQ(cursor, reinterpret_cast<char *>(w) + 4);
    // Pixel 2 fills bits 10-19 and 20-29 of the second word, which completes it and moves the
    // cursor on to byte 8.
    writeV210Pixel(&cursor, 2, 500, 600);
    EXPECT_EQ(w[1] >> 10 & 0x3FF, 500u);
    EXPECT_EQ(w[1] >> 20 & 0x3FF, 600u);
    EXPECT_EQ(w[1] >> 30, 3u);
    EXPECT_EQ(cursor, reinterpret_cast<char *>(w) + 8);
}

}  // namespace
