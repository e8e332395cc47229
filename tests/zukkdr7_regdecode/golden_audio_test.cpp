// Golden texts of the audio system and audio mixer decoders.
#include "kdr7enumstrings.h"
#include "regdecode_support.h"

using namespace regdecode;

namespace {

// Turns a raw number into the library's own name for that audio system, so expected texts built
// with it follow the name table. The display flag picks the naming style: the output source map
// below passes true, the mixer inputs pass false.
std::string System(uint32_t v, bool display)
{
    return KDR7AudioSystemToString(static_cast<KDR7AudioSystem>(v), display);
}

}  // namespace

// One bit stands for one channel pair, lowest bit first, two bits to a group. 0x03 sets bits 0 and
// 1 and so marks both pairs of group 0, while 0x80 is bit 7, the last pair of group 3. Register
// 456 must give an empty text even with all bits set.
TEST(GoldenAudio, Detection)
{
    ExpectGolden({
        {23, 0x03, DEVICE_ID_NOTFOUND,
         "Group 0 CH 1-2: Present\nGroup 0 CH 3-4: Present\nGroup 1 CH 1-2: Absent\nGroup 1 CH 3-4: Absent\n"
         "Group 2 CH 1-2: Absent\nGroup 2 CH 3-4: Absent\nGroup 3 CH 1-2: Absent\nGroup 3 CH 3-4: Absent"},
        {282, 0x80, DEVICE_ID_NOTFOUND,
         "Group 0 CH 1-2: Absent\nGroup 0 CH 3-4: Absent\nGroup 1 CH 1-2: Absent\nGroup 1 CH 3-4: Absent\n"
         "Group 2 CH 1-2: Absent\nGroup 2 CH 3-4: Absent\nGroup 3 CH 1-2: Absent\nGroup 3 CH 3-4: Present"},
        {456, 0xFFFFFFFF, DEVICE_ID_NOTFOUND, ""},
    });
}

TEST(GoldenAudio, Control)
{
    // Closing lines shared by the first two rows, whose bits for these fields are clear. The
    // leading newline ends the buffer format line, which keeps a trailing blank after "6-Channel".
    const std::string tail = "\n48kHz\n48kHz Support\nSlave Mode (64-chl): Disabled\nK-box, Monitor: Ch 1/2\n"
                             "K-Box Input: BNC\nK-Box: Absent\nCable: BNC\nAudio Buffer Size: 1 MB";
    // The sense of the bits differs by line: with zero, capture and loopback read Disabled but
    // input and output read Enabled, and all ones turns these four over. In register 24, bit 13
    // alone disables the SDIOut1 embedder and leaves SDIOut2 enabled. Register 240 has no embedder
    // lines, and register 448 numbers its embedders 7 and 8.
    ExpectGolden({
        {24, 1u << 13, DEVICE_ID_NOTFOUND,
         "Audio Capture: Disabled\nAudio Loopback: Disabled\nAudio Input: Enabled\nAudio Output: Enabled\n"
         "Audio Embedder SDIOut1: Disabled\nAudio Embedder SDIOut2: Enabled\nA/V Sync Mode: Disabled\n"
         "AES Rate Converter: Enabled\nAudio Buffer Format: 6-Channel " +
             tail},
        {240, 0, DEVICE_ID_NOTFOUND,
         "Audio Capture: Disabled\nAudio Loopback: Disabled\nAudio Input: Enabled\nAudio Output: Enabled\n"
         "A/V Sync Mode: Disabled\nAES Rate Converter: Enabled\nAudio Buffer Format: 6-Channel " +
             tail},
        {448, 0xFFFFFFFF, DEVICE_ID_NOTFOUND,
         "Audio Capture: Enabled\nAudio Loopback: Enabled\nAudio Input: Disabled\nAudio Output: Disabled\n"
         "Audio Embedder SDIOut7: Disabled\nAudio Embedder SDIOut8: Disabled\nA/V Sync Mode: Enabled\n"
         "AES Rate Converter: Disabled\nAudio Buffer Format: 16-Channel \n96kHz\n96kHz Support\n"
         "Slave Mode (64-chl): Enabled\nK-box, Monitor: Ch 1/2\nK-Box Input: XLR\nK-Box: Present\nCable: XLR\n"
         "Audio Buffer Size: 4 MB"},
    });
    // Seven lines up to the buffer format plus eight from the tail make 15; a register with
    // embedder lines has two more.
    EXPECT_EQ(SplitLines(Decode(240, 0)).size(), 15u);
    // Bit 16 alone selects 8 channels, where all ones above gave 16. The two embedder lines at
    // indexes 4 and 5 push the buffer format to index 8.
    EXPECT_EQ(SplitLines(Decode(278, 1u << 16))[8], "Audio Buffer Format: 8-Channel ");
    // Index 4 is the first embedder line, so this pins the output number that register 440 starts
    // from.
    EXPECT_EQ(SplitLines(Decode(440, 0))[4], "Audio Embedder SDIOut5: Enabled");
}

// A source code without a name leaves the text after "Audio Source: " empty, as the value 2 shows.
// The second row works out to 0x00FF0005: bits 16 to 23 are all set and turn over the lines below
// the source, while the low code 5 names the same source as code 1 does in register 453.
TEST(GoldenAudio, SourceSelect)
{
    ExpectGolden({
        {25, 2, DEVICE_ID_NOTFOUND,
         "Audio Source: \nEmbedded Source Select: Video Input 1\nAES Sync Mode bit (fib): Disabled\n"
         "PCM disabled: N\nErase head enable: N\nEmbedded Clock Select: Board Reference\n"
         "3G audio source: Data stream 1"},
        {241, 5 | (1u << 16) | (1u << 23) | (0xFu << 17) | (1u << 22) | (1u << 21), DEVICE_ID_NOTFOUND,
         "Audio Source: Embedded Groups 1 and 2\nEmbedded Source Select: Video Input 4\n"
         "AES Sync Mode bit (fib): Enabled\nPCM disabled: Y\nErase head enable: Y\n"
         "Embedded Clock Select: Video Input\n3G audio source: Data stream 2"},
    });
    EXPECT_EQ(SplitLines(Decode(453, 0))[0], "Audio Source: AES Input");
    EXPECT_EQ(SplitLines(Decode(453, 1))[0], "Audio Source: Embedded Groups 1 and 2");
}

TEST(GoldenAudio, OutputSourceMap)
{
    // Builds the "system, Channels pair" wording from two raw codes, using display names for both.
    auto pair = [](uint32_t system, uint32_t p) {
        return System(system, true) + ", Channels " +
               KDR7AudioChannelPairToString(static_cast<KDR7AudioChannelPair>(p), true);
    };
    // Same wording for a group of four channels, used for the 8-channel HDMI lines.
    auto quad = [](uint32_t system, uint32_t q) {
        return System(system, true) + ", Channels " +
               KDR7AudioChannelQuadToString(static_cast<KDR7Audio4ChannelSelect>(q), true);
    };
    // 0xE72F01F5 is read from the low end. The four low nibbles feed the AES lines as system times
    // 4 plus channel group: 5 is 1*4+1, hence AudSys2 channels 5-8, and 0xF is AudSys4 channels
    // 13-16. The byte 0x2F gives the monitor system 2, pair 15. The top byte 0xE7 is read twice:
    // as system 14, pair 7 for 2-channel HDMI, and as two nibbles for 8-channel HDMI, where 7 is
    // quad(1, 3) and 0xE is quad(3, 2).
    ExpectGolden({
        {190, 0, DEVICE_ID_NOTFOUND,
         "AES Outputs 1-4 Source: AudSys1, Audio Channels 1-4\nAES Outputs 5-8 Source: AudSys1, Audio Channels 1-4\n"
         "AES Outputs 9-12 Source: AudSys1, Audio Channels 1-4\nAES Outputs 13-16 Source: AudSys1, Audio Channels 1-4\n"
         "Analog Audio Monitor Output Source: " +
             pair(0, 0) + "\nHDMI 2-Chl Audio Output Source: " + pair(0, 0) +
             "\nor HDMI 8-Chl Audio Output 1-4 Source: " + quad(0, 0) +
             "\nor HDMI 8-Chl Audio Output 5-8 Source: " + quad(0, 0)},
        {190, 0xE72F01F5, DEVICE_ID_NOTFOUND,
         "AES Outputs 1-4 Source: AudSys2, Audio Channels 5-8\nAES Outputs 5-8 Source: AudSys4, Audio Channels 13-16\n"
         "AES Outputs 9-12 Source: AudSys1, Audio Channels 5-8\nAES Outputs 13-16 Source: AudSys1, Audio Channels 1-4\n"
         "Analog Audio Monitor Output Source: " +
             pair(2, 15) + "\nHDMI 2-Chl Audio Output Source: " + pair(14, 7) +
             "\nor HDMI 8-Chl Audio Output 1-4 Source: " + quad(1, 3) +
             "\nor HDMI 8-Chl Audio Output 5-8 Source: " + quad(3, 2)},
    });
}

// One byte serves one audio system and one bit one channel pair. 0x81 in the low byte of register
// 497 flags the first and last pair of system 5; 0xFF in the top byte of register 496 flags all
// eight pairs of system 4. Register 496 covers systems 1-4 and 497 covers 5-8. Pairs are set apart
// by two blanks.
TEST(GoldenAudio, PCMControl)
{
    ExpectGolden({
        {497, 0x00000081, DEVICE_ID_NOTFOUND,
         "Audio System 5: non-PCM channels  1-2  15-16\nAudio System 6: normal\nAudio System 7: normal\n"
         "Audio System 8: normal"},
        {496, 0xFF000000, DEVICE_ID_NOTFOUND,
         "Audio System 1: normal\nAudio System 2: normal\nAudio System 3: normal\n"
         "Audio System 4: non-PCM channels  1-2  3-4  5-6  7-8  9-10  11-12  13-14  15-16"},
    });
}

TEST(GoldenAudioMixer, InputsGainsAndChannels)
{
    // Gain is relative to 0x10000 as unity, in dB as 20*log10(value/0x10000). Doubling to 0x20000
    // gives +6.0206 dB, halving to 0x8000 gives -6.0206 dB with a difference of -32768, and zero
    // must print as -inf. The sample count is stored as an exponent, so 10 prints 2^10 = 1024. In
    // 0x210 the nibbles 0, 1 and 2 name the three input sources.
    ExpectGolden({
        {2304, 0x210, DEVICE_ID_NOTFOUND,
         "Main Input Source: " + System(0, false) + " (bits 0-3)\nAux Input 1 Source: " + System(1, false) +
             " (bits 4-7)\nAux Input 2 Source: " + System(2, false) + " (bits 8-11)"},
        {2305, 0x10000, DEVICE_ID_NOTFOUND, "Gain: 0 dB (Unity)"},
        {2306, 0x20000, DEVICE_ID_NOTFOUND, "Gain: 6.0206 dB, +0x010000 (+65536) above unity gain"},
        {2311, 0x8000, DEVICE_ID_NOTFOUND, "Gain: -6.0206 dB, -0x008000 (-32768) below unity gain"},
        {2307, 0, DEVICE_ID_NOTFOUND, "Gain: -inf dB, -0x010000 (-65536) below unity gain"},
        {2308, (10u << 8) | 3u, DEVICE_ID_NOTFOUND,
         "Main Input Source Channel Pair: " +
             KDR7AudioChannelPairToString(static_cast<KDR7AudioChannelPair>(3), false) +
             " (bits 0-2)\nLevel Measurement Sample Count: 1024 (bits 8-15)"},
    });
    // Counts past 32 bits.
    EXPECT_EQ(SplitLines(Decode(2308, 40u << 8))[1], "Level Measurement Sample Count: 1099511627776 (bits 8-15)");
    // 2^255 is beyond a 64-bit integer, so the count must appear as a power, not as a wrapped
    // number.
    EXPECT_EQ(SplitLines(Decode(2308, 0xFFu << 8))[1], "Level Measurement Sample Count: 2^255 (bits 8-15)");
}

TEST(GoldenAudioMixer, Levels)
{
    // The low half is the left level and the high half the right one: 0x00100020 reads left 32,
    // right 16. The label depends on the register number alone.
    ExpectGolden({
        {2335, 0x00100020, DEVICE_ID_NOTFOUND,
         "Main Output Audio Channels 15|16 Left Level:0x0020 (32)\n"
         "Main Output Audio Channels 15|16 Right Level:0x0010 (16)"},
        {2318, 0xFFFF0000, DEVICE_ID_NOTFOUND, "Aux Input 1 Left Level:0x0000 (0)\nAux Input 1 Right Level:0xFFFF (65535)"},
        {2320, 1, DEVICE_ID_NOTFOUND,
         "Main Input Audio Channels 1|2 Left Level:0x0001 (1)\nMain Input Audio Channels 1|2 Right Level:0x0000 (0)"},
    });
    // Outside the mixer's level registers the register number stands in for the label.
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::AudioMixerLevelsReg, 2336, 0),
              "Reg 2336 Left Level:0x0000 (0)\nReg 2336 Right Level:0x0000 (0)");
}

TEST(GoldenAudioMixer, Mutes)
{
    ExpectGolden({
        {2309, 0, DEVICE_ID_NOTFOUND,
         "Main Output Muted/Disabled Channels: <none>\n"
         "Main Output Unmuted/Enabled Channels: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16\n"
         "Main Input Muted/Disabled Channels: <none>\nMain Input Unmuted/Enabled Channels: L, R\n"
         "Aux Input 1 Muted/Disabled Channels: <none>\nAux Input 1 Unmuted/Enabled Channels: L, R\n"
         "Aux Input 2 Muted/Disabled Channels: <none>\nAux Input 2 Unmuted/Enabled Channels: L, R"},
        {2309, 0x00050003, DEVICE_ID_NOTFOUND,
         "Main Output Muted/Disabled Channels: 1, 2\n"
         "Main Output Unmuted/Enabled Channels: 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16\n"
         "Main Input Muted/Disabled Channels: L\nMain Input Unmuted/Enabled Channels: R\n"
         "Aux Input 1 Muted/Disabled Channels: L\nAux Input 1 Unmuted/Enabled Channels: R\n"
         "Aux Input 2 Muted/Disabled Channels: <none>\nAux Input 2 Unmuted/Enabled Channels: L, R"},
        {2309, 0xFFFFFFFF, DEVICE_ID_NOTFOUND,
         "Main Output Muted/Disabled Channels: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16\n"
         "Main Output Unmuted/Enabled Channels: <none>\n"
         "Main Input Muted/Disabled Channels: L, R\nMain Input Unmuted/Enabled Channels: <none>\n"
         "Aux Input 1 Muted/Disabled Channels: L, R\nAux Input 1 Unmuted/Enabled Channels: <none>\n"
         "Aux Input 2 Muted/Disabled Channels: L, R\nAux Input 2 Unmuted/Enabled Channels: <none>"},
    });
    // Both vectors start filled so that the checks also prove the old entries are dropped, not
    // appended to.
    std::vector<std::string> set = {"x"}, clear = {"y", "z"};
    // 2 is binary 10: bit 0 is clear, which puts L in the second list, and bit 1 is set, which
    // puts R in the first.
    RegisterExpert::DecodeAudioMixerMutesReg::SplitAudioChannelSet2(2, set, clear);
    EXPECT_EQ(set, std::vector<std::string>{"R"});
    EXPECT_EQ(clear, std::vector<std::string>{"L"});
}
