// RP 188 timecode value read from text: the pieces at 0, 3, 6 and 9.
#include "kdr7rp188.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    const char * text;
    bool accepted;
    const char * stored;  // text form afterwards; nullptr: the value stays invalid
};

TEST(KDR7RP188Text, PiecesAndShortTexts) {
    const TextCase cases[] = {
        {"01:02:03:04", true, "01:02:03:04"},
        {"01:02:03:", true, "01:02:03:00"},  // nine characters: the frames piece is empty, 0
        {"01:02:03:4", true, "01:02:03:04"},
        {"ab:02:xx:04", true, "00:02:00:04"},  // a piece without digits gives 0
        {"01:02:03", false, nullptr},          // shorter than nine: refused
        {"", false, nullptr},
    };
    for (const TextCase & c : cases) {
        SCOPED_TRACE(c.text);
        CRP188 tc;
        EXPECT_EQ(tc.SetRP188(std::string(c.text), TimecodeFormat30), c.accepted);
        std::string text;
        EXPECT_EQ(tc.GetRP188Str(text), c.stored != nullptr);
        EXPECT_EQ(text, c.stored ? c.stored : "");
    }
}

// Each piece is read as its leading decimal digits only: a blank, a sign or a letter before
// them gives 0.
TEST(KDR7RP188Text, PiecesAreDigitsOnly) {
    const TextCase cases[] = {
        {"12:34:56:07", true, "12:34:56:07"},
        {"00:00:00: 5", true, "00:00:00:00"},
        {"00:00:00:-1", true, "00:00:00:00"},
        {"00:00:00:+7", true, "00:00:00:00"},
        {" 1:-2:+3:\t4", true, "00:00:00:00"},
        {"1a:2 :3-:4x", true, "01:02:03:04"},  // digits then anything: the digits
    };
    for (const TextCase & c : cases) {
        SCOPED_TRACE(c.text);
        CRP188 tc;
        EXPECT_EQ(tc.SetRP188(std::string(c.text), TimecodeFormat30), c.accepted);
        std::string text;
        EXPECT_TRUE(tc.GetRP188Str(text));
        EXPECT_EQ(text, c.stored);
    }
}

TEST(KDR7RP188Text, RefusedTextKeepsTheValue) {
    CRP188 tc(std::string("10:20:30:15"), TimecodeFormat30);
    EXPECT_FALSE(tc.SetRP188(std::string("1:2"), TimecodeFormat25));
    std::string text;
    EXPECT_TRUE(tc.GetRP188Str(text));
    EXPECT_EQ(text, "10:20:30:15");
    EXPECT_EQ(tc.GetFormat(), TimecodeFormat25);
}

TEST(KDR7RP188Text, RegisterWordsFollowTheText) {
    // 12:34:56;07 at 30 fps drop frame: BCD digits in their ST 12 places.
    CRP188 tc(std::string("12:34:56:07"), TimecodeFormat30DF);
    KDR7_RP188 reg;
    ASSERT_TRUE(tc.GetRP188Reg(reg));
    EXPECT_EQ(reg.fLo & 0x070F030Fu, 0x05060007u);
    EXPECT_EQ((reg.fLo >> 10) & 1u, 1u);
    EXPECT_EQ(reg.fHi & 0x030F070Fu, 0x01020304u);
    // and back: the text of the register form
    CRP188 back(reg, TimecodeFormat30DF);
    std::string text;
    EXPECT_TRUE(back.GetRP188Str(text));
    EXPECT_EQ(text, "12:34:56;07");
}

}  // namespace
