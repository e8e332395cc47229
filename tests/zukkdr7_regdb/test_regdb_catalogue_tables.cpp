// Register database: every definition of the catalogue builders, register by
// register: name, decoder, access mode and the exact set of classes. The rows
// are the card's register map written out as tables (series of channels 1 to
// 8, blocks by offset), independent of how the builders are written.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kdr7registerexpert.h"

namespace {

using RE = CKDR7RegisterExpert;
using D = KDR7RegDecoder;

// One expected catalogue entry. Classes are given without "kRegClass_",
// separated by spaces; "ReadOnly" is added for read-only rows.
struct Row {
    // Rows are built with braces, by position, in all the tables below, so the order of these
    // fields must stay number, name, decoder, access, classes. The register number must be unique
    // within the table handed to ExpectRows.
    uint32_t reg;
    // Compared exactly, letter case included, with the display name. Registers that have a decoder
    // but no name of their own carry the generic text here, for example "Reg 0x1740" for 5952.
    std::string name;
    // D::Default is a real expectation: the register is entered, but its value decodes to an empty
    // text. It differs from a register with no entry, for which the decoder lookup returns false,
    // so such registers cannot be written as rows.
    D decoder;
    // When true, ExpectRows adds "ReadOnly" to the expected classes and also expects membership of
    // the class under its full name, so the word must not be repeated in the classes text.
    bool readOnly;
    // The order of the words does not matter, because they are compared as a set. An empty text
    // means no class at all, so a read-only row with an empty text, such as register 119, is
    // expected to have exactly the class "ReadOnly".
    std::string classes;
};

// Reading with >> skips runs of blanks, so an empty text gives an empty set and a trailing blank
// adds no empty word. The virtual register table relies on this: it builds "Virtual " plus a text
// that may be empty.
std::set<std::string> Split(const std::string& text)
{
    std::set<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.insert(word);
    return words;
}

// Takes the channel number counted from 1, so Ch(3) gives "Channel3". Loops that count from 0 must
// add 1 before they call it.
std::string Ch(unsigned channel)
{
    return "Channel" + std::to_string(channel);
}

// The rows of a per-channel series: registers of channels 1 to 8, each with
// the classes and "ChannelN" replaced by its channel.
void AddSeries(std::vector<Row>& rows, const std::vector<std::pair<uint32_t, std::string>>& regsAndNames, D decoder,
               bool readOnly, const std::string& classes)
{
    // The position in the list decides the channel: the first entry belongs to channel 1 and the
    // eighth to channel 8. Swapping two numbers in a series therefore changes both the expected
    // name and the expected channel class.
    for (unsigned i = 0; i < regsAndNames.size(); ++i) {
        std::string cls = classes;
        // Only the first "ChannelN" is replaced, and the 8 below is its length. With "Audio
        // ChannelN Output" and i = 2 the result is "Audio Channel3 Output". A text without the
        // placeholder is used unchanged for the whole series.
        const size_t at = cls.find("ChannelN");
        if (at != std::string::npos)
            cls.replace(at, 8, Ch(i + 1));
        rows.push_back({regsAndNames[i].first, regsAndNames[i].second, decoder, readOnly, cls});
    }
}

// Checks the table itself first, by size and unique numbers, and then asks the register expert
// about each row. The checks are EXPECT, not ASSERT, so one wrong row does not hide the others,
// and each message carries the table's label and the register number.
void ExpectRows(const std::vector<Row>& rows, size_t expectedCount, const char* what)
{
    // A set drops repeated numbers, so comparing its size with the number of rows below shows
    // whether a register was entered twice, even when both rows would pass on their own.
    std::set<uint32_t> numbers;
    for (const Row& row : rows)
        numbers.insert(row.reg);
    // The loop below sees only the rows that are present, so a row deleted by mistake would go
    // unnoticed without this count. Whoever adds or removes a row must change the number at the
    // call too.
    EXPECT_EQ(rows.size(), expectedCount) << what;
    EXPECT_EQ(numbers.size(), rows.size()) << what << ": a register listed twice";
    for (const Row& row : rows) {
        EXPECT_EQ(RE::GetDisplayName(row.reg), row.name) << what << " " << row.reg;
        // No row expects D::Count, so if the lookup fails and leaves the variable alone, the
        // decoder comparison fails as well instead of passing by chance with a value from an
        // earlier row.
        KDR7RegDecoder kind = D::Count;
        EXPECT_TRUE(RE::GetRegisterDecoder(row.reg, kind)) << what << " " << row.reg;
        EXPECT_EQ(kind, row.decoder) << what << " " << row.reg << " has " << KDR7RegDecoderToString(kind);
        std::set<std::string> classes = Split(row.classes);
        if (row.readOnly)
            classes.insert("ReadOnly");
        // The whole set is compared, so an extra class fails just as a missing one does. The true
        // argument has to give names without "kRegClass_" for this to match, since the tables
        // leave the prefix out.
        EXPECT_EQ(RE::GetRegisterClasses(row.reg, true), classes) << what << " " << row.reg;
        // Asks the same question the other way, by class instead of by register, and with the full
        // class name. It runs for writable rows too, which must not be in the class.
        EXPECT_EQ(RE::IsRegisterInClass(row.reg, "kRegClass_ReadOnly"), row.readOnly) << what << " " << row.reg;
        // Applies to every row of every table, since none of the expected entries is write-only.
        // The last test checks the same thing from the side of the class.
        EXPECT_FALSE(RE::IsRegisterInClass(row.reg, "kRegClass_WriteOnly")) << what << " " << row.reg;
    }
}

// Turns a list of numbers into pairs of number and name by putting the position, counted from 1,
// into the pattern. Named({1, 5}, "kRegCh%uControl") gives 1 with "kRegCh1Control" and 5 with
// "kRegCh2Control". The pattern must hold exactly one conversion, and it must be %u, because one
// unsigned value is passed.
std::vector<std::pair<uint32_t, std::string>> Named(const std::vector<uint32_t>& regs, const char* pattern)
{
    std::vector<std::pair<uint32_t, std::string>> out;
    for (unsigned i = 0; i < regs.size(); ++i) {
        char text[64];
        // snprintf cuts off a text longer than 63 characters without an error. The patterns used
        // here stay far below that, but a much longer one would need a larger buffer.
        std::snprintf(text, sizeof text, pattern, i + 1);
        // The pair holds a std::string, so the text is copied here and the local buffer can be
        // reused in the next round.
        out.emplace_back(regs[i], text);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Basic registers
// ---------------------------------------------------------------------------

TEST(RegDbTables, BasicRegisters)
{
    std::vector<Row> rows;
    // The numbers of a series follow no formula: channels 1 and 2 sit at 1 and 5, channels 3 and 4
    // at 257 and 260, and only from channel 5 on is the step a regular 4. That is why each series
    // is listed in full.
    AddSeries(rows, Named({1, 5, 257, 260, 384, 388, 392, 396}, "kRegCh%uControl"), D::ChannelControlReg, false,
              "ChannelN");
    AddSeries(rows, Named({2, 6, 289, 290, 387, 391, 395, 399}, "kRegCh%uPCIAccessFrame"), D::Default, false,
              "ChannelN");
    // The frame registers of one channel lie side by side but change places in the numbering: for
    // channel 1 the output frame is 3 and the input frame is 4. The two series must not be merged
    // into one list, as their class texts differ.
    AddSeries(rows, Named({4, 8, 259, 262, 386, 390, 394, 398}, "kRegCh%uInputFrame"), D::Default, false,
              "Input ChannelN");
    AddSeries(rows, Named({3, 7, 258, 261, 385, 389, 393, 397}, "kRegCh%uOutputFrame"), D::Default, false,
              "Output ChannelN");
    AddSeries(rows, Named({129, 130, 169, 170, 337, 475, 476, 477}, "kRegSDIOut%uControl"), D::SDIOutputControl,
              false, "Output ChannelN");
    // Channel 1's global control register is number 0, has no channel in its name and uses a
    // different decoder from the other seven, so it cannot be part of the loop below.
    rows.push_back({0, "kRegGlobalControl", D::GlobalControlReg, false, "Channel1"});
    // Channels 2 to 8 occupy 377 to 383, hence the offset of 375: channel 2 gives 375 + 2 = 377
    // and channel 8 gives 383.
    for (unsigned ch = 2; ch <= 8; ++ch)
        rows.push_back({375 + ch, "kRegGlobalControlCh" + std::to_string(ch), D::GlobalControlChanReg, false, Ch(ch)});
    // Registers that belong to no series of eight. Several of them serve more than one channel and
    // list each of those classes, for example 457 with Channel5 to Channel8.
    const std::vector<Row> singles = {
        {267, "kRegGlobalControl2", D::GlobalControl2, false, "Channel1"},
        {108, "kRegGlobalControl3", D::GlobalControl3, false, "Channel1"},
        {165, "kRegCh1ControlExtended", D::ChannelControlExtReg, false, "Channel1"},
        {166, "kRegCh2ControlExtended", D::ChannelControlExtReg, false, "Channel2"},
        {50, "kRegBoardID", D::BoardID, true, "Info"},
        {195, "kRegFirmwareUserID", D::FWUserID, true, "Info"},
        {67, "kRegCanDoStatus", D::CanDoStatus, true, "Info"},
        {88, "kRegBitfileDate", D::BitfileDateTime, true, "Info"},
        {89, "kRegBitfileTime", D::BitfileDateTime, true, "Info"},
        {63, "kRegCPLDVersion", D::CPLDVersion, true, "Info"},
        {20, "kRegVidIntControl", D::VidIntControl, false, "Interrupt Channel1 Channel2 Channel3 Channel4"},
        {21, "kRegStatus", D::StatusReg, false, "Interrupt Channel1 Channel2 Timecode"},
        {266, "kRegVidIntControl2", D::VidIntControl2, false, "Interrupt Channel5 Channel6 Channel7 Channel8"},
        {265, "kRegStatus2", D::Status2Reg, false, "Interrupt Channel3 Channel4 Channel5 Channel6 Channel7 Channel8"},
        {22, "kRegInputStatus", D::InputStatusReg, true, "Input Channel1 Channel2 Audio"},
        {232, "kRegSDIInput3GStatus", D::SDIInputStatusReg, false, "Input Channel1 Channel2"},
        {287, "kRegSDIInput3GStatus2", D::SDIInputStatusReg, false, "Input Channel3 Channel4"},
        {457, "kRegSDI5678Input3GStatus", D::SDIInputStatusReg, false, "Input Channel5 Channel6 Channel7 Channel8"},
        {288, "kRegInputStatus2", D::SDIInputStatus2Reg, true, "Input Channel3 Channel4"},
        {458, "kRegInput56Status", D::SDIInputStatus2Reg, true, "Input Channel5 Channel6"},
        {459, "kRegInput78Status", D::SDIInputStatus2Reg, true, "Input Channel7 Channel8"},
        {95, "kRegFS1ReferenceSelect", D::FS1RefSelectReg, false, "Input Timecode"},
        {119, "kRegSysmonVccIntDieTemp", D::SysmonVccIntDieTemp, true, ""},
        {256, "kRegSDITransmitControl", D::SDITransmitCtrl, false,
         "Channel1 Channel2 Channel3 Channel4 Channel5 Channel6 Channel7 Channel8"},
        {131, "kRegConversionControl", D::ConversionCtrl, false, "Channel1 Channel2"},
        {310, "kRegSDIWatchdogControlStatus", D::RelayCtrlStat, false, ""},
        {311, "kRegSDIWatchdogTimeout", D::WatchdogTimeout, false, ""},
        {312, "kRegSDIWatchdogKick1", D::WatchdogKick, false, ""},
        {313, "kRegSDIWatchdogKick2", D::WatchdogKick, false, ""},
    };
    // The total of 77 checked next is made up of five series of 8, register 0, the seven global
    // control registers of channels 2 to 8, and these 29 single rows.
    rows.insert(rows.end(), singles.begin(), singles.end());
    ExpectRows(rows, 77, "basic");

    // 377 is found by its name in any letter case and decodes as a channel's
    // global control register.
    EXPECT_EQ(RE::GetRegistersWithName("KREGGLOBALCONTROLCH2", KDR7_REGNAME_EXACT), std::set<uint32_t>{377});
    // Only the label is searched for, not the full text, so the check shows that the channel
    // decoder ran without fixing what it prints for a value of 0.
    EXPECT_NE(RE::GetDisplayValue(377, 0).find("Frame Rate: "), std::string::npos);
    // All six registers are entered with D::Default. The value has every bit set, so the empty
    // text comes from the decoder and not from a value that has nothing to show.
    for (uint32_t reg : {2u, 6u, 4u, 398u, 3u, 397u})
        EXPECT_EQ(RE::GetDisplayValue(reg, 0xFFFFFFFF), "") << reg;
}

// ---------------------------------------------------------------------------
// Audio registers
// ---------------------------------------------------------------------------

TEST(RegDbTables, AudioRegisters)
{
    std::vector<Row> rows;
    // The series follow the same rule as in the basic test: position in the list is the channel.
    // Control and source select of a channel are neighbours here, such as 24 and 25 for channel 1
    // or 440 and 441 for channel 5.
    AddSeries(rows, Named({24, 240, 278, 279, 440, 444, 448, 452}, "kRegAud%uControl"), D::AudControlReg, false,
              "Audio ChannelN");
    AddSeries(rows, Named({25, 241, 280, 281, 441, 445, 449, 453}, "kRegAud%uSourceSelect"), D::AudSourceSelectReg,
              false, "Audio ChannelN");
    AddSeries(rows, Named({19, 87, 304, 305, 492, 493, 494, 495}, "kRegAud%uDelay"), D::Default, false,
              "Audio ChannelN");
    // This series and the next one interleave: for channel 3 the output address is 283 and the
    // input address 284, for channel 4 they are 285 and 286. The class text has "ChannelN" in the
    // middle, which the replacement in AddSeries allows.
    AddSeries(rows, Named({26, 242, 283, 285, 442, 446, 450, 454}, "kRegAud%uOutputLastAddr"), D::Default, false,
              "Audio ChannelN Output");
    AddSeries(rows, Named({27, 243, 284, 286, 443, 447, 451, 455}, "kRegAud%uInputLastAddr"), D::Default, false,
              "Audio ChannelN Input");
    const std::vector<Row> singles = {
        {23, "kRegAud1Detect", D::AudDetectReg, true, "Audio Channel1 Channel2"},
        {282, "kRegAudDetect2", D::AudDetectReg, true, "Audio Channel3 Channel4"},
        {456, "kRegAudioDetect5678", D::AudDetectReg, true, "Audio Channel5 Channel6 Channel7 Channel8"},
        {496, "kRegPCMControl4321", D::PCMControlReg, false, "Audio Channel1 Channel2 Channel3 Channel4"},
        {497, "kRegPCMControl8765", D::PCMControlReg, false, "Audio Channel5 Channel6 Channel7 Channel8"},
        {28, "kRegAud1Counter", D::Default, true, "Audio"},
        {190, "kRegAudioOutputSourceMap", D::AudOutputSrcMap, false, "Audio Output AES HDMI"},
        {2304, "kRegAudioMixerInputSelects", D::AudioMixerInputSelectReg, false, "Audio"},
        {2305, "kRegAudioMixerMainGain", D::AudioMixerGainRegs, false, "Audio"},
        {2306, "kRegAudioMixerAux1GainCh1", D::AudioMixerGainRegs, false, "Audio"},
        {2307, "kRegAudioMixerAux2GainCh1", D::AudioMixerGainRegs, false, "Audio"},
        {2308, "kRegAudioMixerChannelSelect", D::AudioMixerChannelSelectReg, false, "Audio"},
        {2309, "kRegAudioMixerMutes", D::AudioMixerMutesReg, false, "Audio"},
        {2310, "kRegAudioMixerAux1GainCh2", D::AudioMixerGainRegs, false, "Audio"},
        {2311, "kRegAudioMixerAux2GainCh2", D::AudioMixerGainRegs, false, "Audio"},
        {2318, "kRegAudioMixerAux1InputLevels", D::AudioMixerLevelsReg, true, "Audio"},
        {2319, "kRegAudioMixerAux2InputLevels", D::AudioMixerLevelsReg, true, "Audio"},
    };
    rows.insert(rows.end(), singles.begin(), singles.end());
    // The pairs are counted from 0 in the names as well as in the numbers, unlike the channels.
    // The input levels take 2320 to 2327 and the output levels 2328 to 2335, so pair 3 is 2323 and
    // 2331.
    for (uint32_t pair = 0; pair < 8; ++pair) {
        rows.push_back({2320 + pair, "kRegAudioMixerMainInputLevelsPair" + std::to_string(pair),
                        D::AudioMixerLevelsReg, true, "Audio"});
        rows.push_back({2328 + pair, "kRegAudioMixerMainOutputLevelsPair" + std::to_string(pair),
                        D::AudioMixerLevelsReg, true, "Audio"});
    }
    // The 73 rows are five series of 8, 17 single registers and two groups of 8 level registers.
    ExpectRows(rows, 73, "audio");

    // The gap inside the mixer block holds nothing.
    for (uint32_t reg = 2312; reg <= 2317; ++reg) {
        // A register without an entry is shown by its number in at least four upper-case
        // hexadecimal digits: 2312 becomes "Reg 0x0908". With the terminator that is 11
        // characters, so 16 are enough.
        char fallback[16];
        std::snprintf(fallback, sizeof fallback, "Reg 0x%04X", reg);
        EXPECT_EQ(RE::GetDisplayName(reg), fallback);
        KDR7RegDecoder kind = D::Count;
        // False is the sign that the register has no decoder entry. A register entered with
        // D::Default returns true, so the two cases can be told apart although neither says
        // anything about the value.
        EXPECT_FALSE(RE::GetRegisterDecoder(reg, kind)) << reg;
        EXPECT_TRUE(RE::GetRegisterClasses(reg).empty()) << reg;
    }
    // The name is given in lower case while the catalogue spells it with capitals, so this covers
    // an exact search that ignores letter case. The result must hold this one register and nothing
    // else.
    EXPECT_EQ(RE::GetRegistersWithName("kregaudiomixermutes", KDR7_REGNAME_EXACT), std::set<uint32_t>{2309});
    // These have D::Default: delay, last output and input address and the sample counter of the
    // first channel, plus the last input address of channel 8.
    for (uint32_t reg : {19u, 26u, 27u, 28u, 455u})
        EXPECT_EQ(RE::GetDisplayValue(reg, 0xFFFFFFFF), "") << reg;
}

// ---------------------------------------------------------------------------
// VPID and timecode registers
// ---------------------------------------------------------------------------

TEST(RegDbTables, VPIDAndTimecodeRegisters)
{
    std::vector<Row> rows;
    // One line per channel, with the columns input A, input B, output A and output B. The order of
    // the numbers is not the same everywhere: channel 1 has its inputs below its outputs (188 and
    // 234), channel 2 the other way round (238 and 236).
    const uint32_t vpid[8][4] = {
        {188, 189, 234, 235}, {238, 239, 236, 237}, {306, 307, 271, 272}, {308, 309, 276, 277},
        {410, 411, 338, 339}, {412, 413, 414, 415}, {421, 422, 423, 424}, {430, 431, 432, 433},
    };
    for (unsigned ch = 1; ch <= 8; ++ch) {
        const std::string n = std::to_string(ch);
        const uint32_t* r = vpid[ch - 1];
        // The access mode depends on the direction: the input registers are expected to be
        // read-only, the output registers are not. A slip in the column order would therefore show
        // in the name, the decoder, the access mode and the classes.
        rows.push_back({r[0], "kRegSDIIn" + n + "VPIDA", D::InputVPID, true, "VPID Input " + Ch(ch)});
        rows.push_back({r[1], "kRegSDIIn" + n + "VPIDB", D::InputVPID, true, "VPID Input " + Ch(ch)});
        rows.push_back({r[2], "kRegSDIOut" + n + "VPIDA", D::OutputVPID, false, "VPID Output " + Ch(ch)});
        rows.push_back({r[3], "kRegSDIOut" + n + "VPIDB", D::OutputVPID, false, "VPID Output " + Ch(ch)});
    }
    ExpectRows(rows, 32, "VPID");

    // The VPID rows have been checked with their own count of 32. They must go before the vector
    // is used again, or the count of the timecode table would include them.
    rows.clear();
    // Seven columns per channel: the DBB register, the low and high bits, the second low and high
    // bits, and the embedded LTC low and high bits. In channels 1 to 4 the DBB number comes before
    // its bits, as in 29, 30, 31; from channel 5 on it comes after them, as in 342 after 340 and
    // 341. Columns four and five run on without a break from 202 to 217.
    const uint32_t timecode[8][7] = {
        {29, 30, 31, 202, 203, 110, 111},    {64, 65, 66, 204, 205, 252, 253},
        {268, 269, 270, 206, 207, 316, 317}, {273, 274, 275, 208, 209, 318, 319},
        {342, 340, 341, 210, 211, 344, 345}, {418, 416, 417, 212, 213, 419, 420},
        {427, 425, 426, 214, 215, 428, 429}, {436, 434, 435, 216, 217, 437, 438},
    };
    for (unsigned ch = 1; ch <= 8; ++ch) {
        const std::string n = std::to_string(ch);
        const uint32_t* r = timecode[ch - 1];
        const std::string cls = "Timecode " + Ch(ch);
        // Channel 1 has no digit in this name: it is "kRegLTCEmbeddedBits0_31", while channel 2
        // has "kRegLTC2EmbeddedBits0_31". The RP188 names do carry the digit for channel 1.
        const std::string ltc = ch == 1 ? "kRegLTCEmbedded" : "kRegLTC" + n + "Embedded";
        // Of the seven registers of a channel only this one has a decoder of its own; the other
        // six hold plain bits and use D::Default.
        rows.push_back({r[0], "kRegRP188InOut" + n + "DBB", D::RP188InOutDBB, false, cls});
        rows.push_back({r[1], "kRegRP188InOut" + n + "Bits0_31", D::Default, false, cls});
        rows.push_back({r[2], "kRegRP188InOut" + n + "Bits32_63", D::Default, false, cls});
        rows.push_back({r[3], "kRegRP188InOut" + n + "Bits0_31_2", D::Default, false, cls});
        rows.push_back({r[4], "kRegRP188InOut" + n + "Bits32_63_2", D::Default, false, cls});
        // Only channel 1's embedded LTC registers are also in the Output class. The condition is
        // repeated for the high half, and both must agree with the catalogue.
        rows.push_back({r[5], ltc + "Bits0_31", D::Default, false, ch == 1 ? cls + " Output" : cls});
        rows.push_back({r[6], ltc + "Bits32_63", D::Default, false, ch == 1 ? cls + " Output" : cls});
    }
    rows.push_back({112, "kRegLTCAnalogBits0_31", D::Default, false, "Timecode Channel1 Input"});
    rows.push_back({113, "kRegLTCAnalogBits32_63", D::Default, false, "Timecode Channel1 Input"});
    rows.push_back({233, "kRegLTCStatusControl", D::LTCStatusControlReg, false, "Timecode"});
    // The second analog pair differs from the first, 112 and 113: it is read-only and has neither
    // a channel nor the Input class.
    rows.push_back({254, "kRegLTC2AnalogBits0_31", D::Default, true, "Timecode"});
    rows.push_back({255, "kRegLTC2AnalogBits32_63", D::Default, true, "Timecode"});
    // 61 is seven registers for each of the 8 channels plus the five LTC registers added one by
    // one.
    ExpectRows(rows, 61, "timecode");

    // 343 sits between channel 5's timecode registers and only has its name.
    EXPECT_EQ(RE::GetDisplayName(343), "kRegReserved343");
    KDR7RegDecoder kind = D::Count;
    // A name alone does not make a decoder entry. For this reason 343 is checked apart from the
    // rows, where ExpectRows would demand a decoder.
    EXPECT_FALSE(RE::GetRegisterDecoder(343, kind));
    EXPECT_TRUE(RE::GetRegisterClasses(343).empty());
}

// ---------------------------------------------------------------------------
// DMA, mixer/keyer, colour-space converters and LUTs
// ---------------------------------------------------------------------------

TEST(RegDbTables, DMAAndMixerKeyerRegisters)
{
    std::vector<Row> rows;
    // One line per engine, with the columns in the order of the names below. The high halves lie
    // in a block of their own: engine 1 has 32 to 35 for the other four registers but 100 and 101
    // for the high halves, engine 4 has 44 to 47 with 106 and 107.
    const uint32_t engines[4][6] = {
        {32, 100, 33, 34, 35, 101}, {36, 102, 37, 38, 39, 103}, {40, 104, 41, 42, 43, 105}, {44, 106, 45, 46, 47, 107}};
    // The index of a suffix is the column in the number table, so both lists must be changed
    // together. Engine 2 with column 1 gives register 102 and the name "kRegDMA2HostAddrHigh".
    const char* const columns[6] = {"HostAddr", "HostAddrHigh", "LocalAddr", "XferCount", "NextDesc", "NextDescHigh"};
    for (unsigned e = 1; e <= 4; ++e)
        for (unsigned c = 0; c < 6; ++c)
            rows.push_back({engines[e - 1][c], "kRegDMA" + std::to_string(e) + columns[c], D::Default, false, "DMA"});
    rows.push_back({48, "kRegDMAControl", D::DMAControl, false, "DMA"});
    rows.push_back({49, "kRegDMAIntControl", D::DMAIntControl, false, "DMA"});
    // Four engines with six registers each, plus the two control registers shared by the engines,
    // make 26.
    ExpectRows(rows, 26, "DMA");

    // Each mixer serves a pair of channels, so its control, matte and coefficient registers all
    // carry the same two channel classes: mixer 3 has Channel5 and Channel6. The split control is
    // the exception, with Channel1 alone. The table is complete as it stands, so it goes to
    // ExpectRows directly.
    const std::vector<Row> mixer = {
        {9, "kRegVidProc1Control", D::VidProcControl, false, "Mixer Channel1 Channel2"},
        {247, "kRegVidProc2Control", D::VidProcControl, false, "Mixer Channel3 Channel4"},
        {485, "kRegVidProc3Control", D::VidProcControl, false, "Mixer Channel5 Channel6"},
        {488, "kRegVidProc4Control", D::VidProcControl, false, "Mixer Channel7 Channel8"},
        {12, "kRegSplitControl", D::SplitControl, false, "Mixer Channel1"},
        {13, "kRegFlatMatteValue", D::FlatMatteValue, false, "Mixer Channel1 Channel2"},
        {249, "kRegFlatMatte2Value", D::FlatMatteValue, false, "Mixer Channel3 Channel4"},
        {487, "kRegFlatMatte3Value", D::FlatMatteValue, false, "Mixer Channel5 Channel6"},
        {490, "kRegFlatMatte4Value", D::FlatMatteValue, false, "Mixer Channel7 Channel8"},
        {11, "kRegMixer1Coefficient", D::Default, false, "Mixer Channel1 Channel2"},
        {248, "kRegMixer2Coefficient", D::Default, false, "Mixer Channel3 Channel4"},
        {486, "kRegMixer3Coefficient", D::Default, false, "Mixer Channel5 Channel6"},
        {489, "kRegMixer4Coefficient", D::Default, false, "Mixer Channel7 Channel8"},
    };
    ExpectRows(mixer, 13, "mixer/keyer");
    // One DMA address and one mixer coefficient stand for the D::Default registers of these two
    // groups: even with all bits set nothing is decoded.
    EXPECT_EQ(RE::GetDisplayValue(32, 0xFFFFFFFF), "");
    EXPECT_EQ(RE::GetDisplayValue(11, 0xFFFFFFFF), "");
}

TEST(RegDbTables, ColourSpaceConverterAndLUTRegisters)
{
    std::vector<Row> rows;
    // The position in this table is the offset from the converter's base, so the entries must stay
    // in address order and a new one may not be inserted between them. Index 3, "CoeffA0", is
    // register 5123 for channel 1.
    const struct {
        const char* suffix;
        D decoder;
    } enhanced[17] = {
        {"Mode", D::EnhancedCSCMode},           {"InOffset0_1", D::EnhancedCSCOffset},
        {"InOffset2", D::EnhancedCSCOffset},    {"CoeffA0", D::EnhancedCSCCoefficient},
        {"CoeffA1", D::EnhancedCSCCoefficient}, {"CoeffA2", D::EnhancedCSCCoefficient},
        {"CoeffB0", D::EnhancedCSCCoefficient}, {"CoeffB1", D::EnhancedCSCCoefficient},
        {"CoeffB2", D::EnhancedCSCCoefficient}, {"CoeffC0", D::EnhancedCSCCoefficient},
        {"CoeffC1", D::EnhancedCSCCoefficient}, {"CoeffC2", D::EnhancedCSCCoefficient},
        {"OutOffsetA_B", D::EnhancedCSCOffset}, {"OutOffsetC", D::EnhancedCSCOffset},
        {"KeyMode", D::EnhancedCSCKeyMode},     {"KeyClipOffset", D::EnhancedCSCOffset},
        {"KeyGain", D::EnhancedCSCCoefficient},
    };
    // The converters are 64 numbers apart, but only the first 17 of each group are entered:
    // channel 1 uses 5120 to 5136, and channel 2 starts at 5184.
    const uint32_t enhancedBase[8] = {5120, 5184, 5248, 5312, 5376, 5440, 5504, 5568};
    for (unsigned ch = 1; ch <= 8; ++ch)
        for (unsigned i = 0; i < 17; ++i)
            rows.push_back({enhancedBase[ch - 1] + i, "kRegEnhancedCSC" + std::to_string(ch) + enhanced[i].suffix,
                            enhanced[i].decoder, false, "CSC " + Ch(ch)});
    // The older converters have five registers each, always consecutive within a channel, but the
    // groups are scattered: channel 2 ends at 151, channel 3 starts at 291 and channel 5 at 347.
    const uint32_t classic[8][5] = {
        {142, 143, 144, 145, 146}, {147, 148, 149, 150, 151}, {291, 292, 293, 294, 295}, {296, 297, 298, 299, 300},
        {347, 348, 349, 350, 351}, {460, 461, 462, 463, 464}, {465, 466, 467, 468, 469}, {470, 471, 472, 473, 474},
    };
    // Each register holds two coefficients, which its name gives as a pair. The index is also the
    // position in the number table above.
    const char* const pairs[5] = {"1_2", "3_4", "5_6", "7_8", "9_10"};
    // Channel 1 has no digit in its names: "kRegCSCoefficients1_2" against
    // "kRegCS2Coefficients1_2". The first two registers, coefficients 1 to 4, share one decoder,
    // and the remaining three, coefficients 5 to 10, share the other.
    for (unsigned ch = 1; ch <= 8; ++ch)
        for (unsigned i = 0; i < 5; ++i)
            rows.push_back({classic[ch - 1][i],
                            (ch == 1 ? std::string("kRegCSCoefficients") : "kRegCS" + std::to_string(ch) + "Coefficients") +
                                pairs[i],
                            i < 2 ? D::CSCoeff1234 : D::CSCoeff567890, false, "CSC " + Ch(ch)});
    ExpectRows(rows, 176, "CSC");
    // The rows prove that these registers are in the class; the size proves that no others are.
    // Both are needed, since ExpectRows cannot see a register that the table leaves out. The 176
    // are 8 times 17 plus 8 times 5.
    EXPECT_EQ(RE::GetRegistersForClass("kRegClass_CSC").size(), 176u);

    rows.clear();
    rows.push_back({68, "kRegCh1ColorCorrectionControl", D::LUTV1ControlReg, false, "LUT"});
    rows.push_back({69, "kRegCh2ColorCorrectionControl", D::LUTV1ControlReg, false, "LUT"});
    rows.push_back({376, "kRegLUTV2Control", D::LUTV2ControlReg, false, "LUT"});
    // Three tables of 512 entries follow one another without a gap: red from 512 to 1023, green
    // from 1024 to 1535 and blue from 1536 to 2047. With the three control registers that makes
    // 1539 rows.
    for (unsigned i = 0; i < 512; ++i) {
        char index[8];
        // The index is padded to three digits, so entry 5 is "005". The largest index, 511, needs
        // three characters and the terminator, which fits.
        std::snprintf(index, sizeof index, "%03u", i);
        rows.push_back({512 + i, std::string("kRegLUTRed") + index, D::LUT, false, "LUT"});
        rows.push_back({1024 + i, std::string("kRegLUTGreen") + index, D::LUT, false, "LUT"});
        rows.push_back({1536 + i, std::string("kRegLUTBlue") + index, D::LUT, false, "LUT"});
    }
    ExpectRows(rows, 1539, "LUT");
    // Fixed names for two entries, as a check on the loop's own arithmetic: 517 is 512 + 5, and
    // 1535 is the last green entry, 1024 + 511.
    EXPECT_EQ(RE::GetDisplayName(517), "kRegLUTRed005");
    EXPECT_EQ(RE::GetDisplayName(1535), "kRegLUTGreen511");

    // The numbers after each converter group are not entered.
    for (uint32_t reg : {5137u, 5160u, 5183u, 5585u, 5631u}) {
        // The numbers tried are the edges of the unused parts: 5137 and 5183 directly after
        // converter 1 and directly before converter 2, 5160 between them, then 5585 and 5631 at
        // both ends of the rest after converter 8.
        KDR7RegDecoder kind = D::Count;
        EXPECT_FALSE(RE::GetRegisterDecoder(reg, kind)) << reg;
        EXPECT_TRUE(RE::GetRegisterClasses(reg).empty()) << reg;
        // rfind with a start position of 0 can only match at the very beginning, so this tests for
        // a prefix. It returns 0 on a match and npos otherwise, without scanning the rest of the
        // name.
        EXPECT_EQ(RE::GetDisplayName(reg).rfind("Reg 0x", 0), 0u) << reg;
    }
}

// ---------------------------------------------------------------------------
// Anc extractors and inserters, SDI receiver errors
// ---------------------------------------------------------------------------

TEST(RegDbTables, AncExtractorAndInserterBlocks)
{
    // Offsets are written out instead of taken from the position, because the block has a hole:
    // after 21 the next entry is 27. The hole is checked separately further down.
    const struct {
        uint32_t offset;
        const char* name;
        D decoder;
    } extractor[23] = {
        {0, "Control", D::AncExtControlReg},
        {1, "F1 Start Address", D::Default},
        {2, "F1 End Address", D::Default},
        {3, "F2 Start Address", D::Default},
        {4, "F2 End Address", D::Default},
        {5, "Field Cutoff Lines", D::AncExtFieldLinesReg},
        {6, "Memory Total", D::AncExtStatusReg},
        {7, "F1 Memory Usage", D::AncExtStatusReg},
        {8, "F2 Memory Usage", D::AncExtStatusReg},
        {9, "V Blank Lines", D::AncExtFieldLinesReg},
        {10, "Lines Per Frame", D::Default},
        {11, "Field ID Lines", D::AncExtFieldLinesReg},
        {12, "Ignore DID 1-4", D::AncExtIgnoreDIDReg},
        {13, "Ignore DID 5-8", D::AncExtIgnoreDIDReg},
        {14, "Ignore DID 9-12", D::AncExtIgnoreDIDReg},
        {15, "Ignore DID 13-16", D::AncExtIgnoreDIDReg},
        {16, "Ignore DID 17-20", D::AncExtIgnoreDIDReg},
        {17, "Analog Start Line", D::AncExtFieldLinesReg},
        {18, "Analog F1 Y Filter", D::AncExtAnalogFilterReg},
        {19, "Analog F2 Y Filter", D::AncExtAnalogFilterReg},
        {20, "Analog F1 C Filter", D::AncExtAnalogFilterReg},
        {21, "Analog F2 C Filter", D::AncExtAnalogFilterReg},
        {27, "Analog Act Line Len", D::Default},
    };
    // Offset 15 is left out on purpose: it has a name but no decoder, so it cannot be a row. The
    // names here contain blanks and no "kReg", unlike most of the catalogue.
    const struct {
        uint32_t offset;
        const char* name;
        D decoder;
    } inserter[18] = {
        {0, "Field Bytes", D::AncInsValuePairReg},
        {1, "Control", D::AncInsControlReg},
        {2, "F1 Start Address", D::Default},
        {3, "F2 Start Address", D::Default},
        {4, "Pixel Delay", D::AncInsValuePairReg},
        {5, "Active Start", D::AncInsValuePairReg},
        {6, "Pixels Per Line", D::AncInsValuePairReg},
        {7, "Lines Per Frame", D::Default},
        {8, "Field ID Lines", D::AncInsValuePairReg},
        {9, "Payload ID Control", D::Default},
        {10, "Payload ID", D::Default},
        {11, "Chroma Blank Lines", D::AncInsValuePairReg},
        {12, "F1 C Blanking Mask", D::AncInsChromaBlankReg},
        {13, "F2 C Blanking Mask", D::AncInsChromaBlankReg},
        {14, "Field Bytes High", D::AncInsValuePairReg},
        {16, "RTP Payload ID", D::Default},
        {17, "RTP SSRC", D::Default},
        {18, "IP Channel", D::Default},
    };
    // Both kinds of block are 64 numbers apart, with the extractors of all channels first and the
    // inserters after them. The extractor of channel 2 at offset 5 is 4160 + 5 = 4165, "Extract 2
    // Field Cutoff Lines".
    const uint32_t extBase[8] = {4096, 4160, 4224, 4288, 4352, 4416, 4480, 4544};
    const uint32_t insBase[8] = {4608, 4672, 4736, 4800, 4864, 4928, 4992, 5056};
    std::vector<Row> rows;
    for (unsigned ch = 1; ch <= 8; ++ch) {
        const std::string n = std::to_string(ch);
        // Extractors work on the input side and inserters on the output side, and their classes
        // follow that. All of these registers are expected to be writable, even those that report
        // memory usage.
        for (const auto& e : extractor)
            rows.push_back({extBase[ch - 1] + e.offset, "Extract " + n + " " + e.name, e.decoder, false,
                            "Anc Input " + Ch(ch)});
        for (const auto& i : inserter)
            rows.push_back({insBase[ch - 1] + i.offset, "Insert " + n + " " + i.name, i.decoder, false,
                            "Anc Output " + Ch(ch)});
    }
    // 23 extractor and 18 inserter registers for each of 8 channels: 8 times 41 is 328.
    ExpectRows(rows, 328, "anc");

    for (unsigned ch = 1; ch <= 8; ++ch) {
        // Extractor offsets 22 to 26: nothing at all.
        for (uint32_t offset = 22; offset <= 26; ++offset) {
            // For channel 1 the hole covers 4118 to 4122, and the first of them must be shown as
            // "Reg 0x1016".
            const uint32_t reg = extBase[ch - 1] + offset;
            char fallback[16];
            std::snprintf(fallback, sizeof fallback, "Reg 0x%04X", reg);
            EXPECT_EQ(RE::GetDisplayName(reg), fallback);
            KDR7RegDecoder kind = D::Count;
            EXPECT_FALSE(RE::GetRegisterDecoder(reg, kind)) << reg;
            EXPECT_TRUE(RE::GetRegisterClasses(reg).empty()) << reg;
        }
        // Inserter offset 15: a name only.
        const uint32_t reserved = insBase[ch - 1] + 15;
        // For channel 1 this is register 4623 with the name "Insert 1 Reserved 15". The name must
        // be there while decoder and classes stay empty, just as with register 343 in the timecode
        // test.
        EXPECT_EQ(RE::GetDisplayName(reserved), "Insert " + std::to_string(ch) + " Reserved 15");
        KDR7RegDecoder kind = D::Count;
        EXPECT_FALSE(RE::GetRegisterDecoder(reserved, kind)) << reserved;
        EXPECT_TRUE(RE::GetRegisterClasses(reserved).empty()) << reserved;
    }
    // Names with blanks are searched as a whole and in any letter case. The second search finds
    // the last inserter register of channel 8: 5056 + 18 = 5074.
    EXPECT_EQ(RE::GetRegistersWithName("extract 1 control", KDR7_REGNAME_EXACT), std::set<uint32_t>{4096});
    EXPECT_EQ(RE::GetRegistersWithName("INSERT 8 IP CHANNEL", KDR7_REGNAME_EXACT), std::set<uint32_t>{5074});
}

// The receivers have blocks of 8 numbers, of which 6 are used, so the register number can be
// computed. After the rows, the test checks the class size and then the two unused numbers at the
// end of each block.
TEST(RegDbTables, SDIErrorRegisters)
{
    const char* const suffixes[6] = {"Status",         "CRCErrorCount",    "FrameCountLow",
                                     "FrameCountHigh", "FrameRefCountLow", "FrameRefCountHigh"};
    // Runs parallel to the suffixes: the index n selects name, decoder and offset at once. Only
    // the status and the CRC error count have decoders of their own.
    const D decoders[6] = {D::SDIErrorStatus, D::SDIErrorCount, D::Default, D::Default, D::Default, D::Default};
    std::vector<Row> rows;
    // Receiver 2 with n = 4 gives 2048 + 8 + 4 = 2060, "kRegRXSDI2FrameRefCountLow". The condition
    // n >= 4 makes the two reference counters read-only and leaves the first four registers
    // writable.
    for (unsigned rx = 1; rx <= 8; ++rx)
        for (unsigned n = 0; n < 6; ++n)
            rows.push_back({2048 + 8 * (rx - 1) + n, "kRegRXSDI" + std::to_string(rx) + suffixes[n], decoders[n], n >= 4,
                            "SDIError Input " + Ch(rx)});
    // The clock registers come directly after the eighth block, at 2048 + 64. They are shared by
    // the receivers and therefore have neither a channel nor the Input class.
    rows.push_back({2112, "kRegRXSDIFreeRunningClockLow", D::Default, true, "SDIError"});
    rows.push_back({2113, "kRegRXSDIFreeRunningClockHigh", D::Default, true, "SDIError"});
    ExpectRows(rows, 50, "SDI error");
    // 8 times 6 plus the two clock registers. As with the converters, the size shows that no
    // register outside the table has this class.
    EXPECT_EQ(RE::GetRegistersForClass("kRegClass_SDIError").size(), 50u);

    for (unsigned rx = 1; rx <= 8; ++rx)
        for (uint32_t reg : {2048 + 8 * (rx - 1) + 6, 2048 + 8 * (rx - 1) + 7}) {
            // These are offsets 6 and 7 of each block, for example 2054 and 2055 for the first
            // receiver.
            KDR7RegDecoder kind = D::Count;
            EXPECT_FALSE(RE::GetRegisterDecoder(reg, kind)) << reg;
            EXPECT_TRUE(RE::GetRegisterClasses(reg).empty()) << reg;
            EXPECT_EQ(RE::GetDisplayName(reg).rfind("Reg 0x", 0), 0u) << reg;
        }
    EXPECT_EQ(RE::GetRegistersWithName("kregrxsdi1crcerrorcount", KDR7_REGNAME_EXACT), std::set<uint32_t>{2049});
}

// ---------------------------------------------------------------------------
// HDMI registers
// ---------------------------------------------------------------------------

TEST(RegDbTables, HDMIRegisters)
{
    // The last four rows have a decoder and classes but no name in the catalogue, so the generic
    // text is their expected display name. This is the reverse of the reserved registers, which
    // have only a name.
    std::vector<Row> rows = {
        {125, "kRegHDMIOutControl", D::HDMIOutputControl, false, "HDMI Output Channel1"},
        {126, "kRegHDMIInputStatus", D::HDMIInputStatus, false, "HDMI Input Channel1"},
        {127, "kRegHDMIInputControl", D::HDMIInputControl, false, "HDMI Input Channel1"},
        {330, "kRegHDMIHDRGreenPrimary", D::HDMIOutHDRPrimary, false, "HDMI Output HDR"},
        {331, "kRegHDMIHDRBluePrimary", D::HDMIOutHDRPrimary, false, "HDMI Output HDR"},
        {332, "kRegHDMIHDRRedPrimary", D::HDMIOutHDRPrimary, false, "HDMI Output HDR"},
        {333, "kRegHDMIHDRWhitePoint", D::HDMIOutHDRPrimary, false, "HDMI Output HDR"},
        {334, "kRegHDMIHDRMasteringLuminence", D::HDMIOutHDRPrimary, false, "HDMI Output HDR"},
        {335, "kRegHDMIHDRLightLevel", D::HDMIOutHDRPrimary, false, "HDMI Output HDR"},
        {336, "kRegHDMIHDRControl", D::HDMIOutHDRControl, false, "HDMI Output HDR"},
        {5952, "Reg 0x1740", D::HDMIOutMRControl, false, "HDMI Output Channel1"},
        {5953, "Reg 0x1741", D::HDMIOutMRControl, false, "HDMI Output Channel1"},
        {5954, "Reg 0x1742", D::HDMIOutMRControl, false, "HDMI Output Channel1"},
        {5955, "Reg 0x1743", D::HDMIOutMRControl, false, "HDMI Output Channel1"},
    };
    // The position gives the register: 359 for the first name and 375 for the last, directly below
    // the LUT control register 376. The mixed spelling, "I2C1" against "i2c2", is compared as it
    // stands.
    const char* const v2[17] = {"kRegHDMIV2I2C1Control",
                                "kRegHDMIV2I2C1Data",
                                "kRegHDMIV2VideoSetup",
                                "kRegHDMIV2HSyncDurationAndBackPorch",
                                "kRegHDMIV2HActive",
                                "kRegHDMIV2VSyncDurationAndBackPorchField1",
                                "kRegHDMIV2VSyncDurationAndBackPorchField2",
                                "kRegHDMIV2VActiveField1",
                                "kRegHDMIV2VActiveField2",
                                "kRegHDMIV2VideoStatus",
                                "kRegHDMIV2HorizontalMeasurements",
                                "kRegHDMIV2HBlankingMeasurements",
                                "kRegHDMIV2HBlankingMeasurements1",
                                "kRegHDMIV2VerticalMeasurementsField0",
                                "kRegHDMIV2VerticalMeasurementsField1",
                                "kRegHDMIV2i2c2Control",
                                "kRegHDMIV2i2c2Data"};
    for (uint32_t i = 0; i < 17; ++i)
        rows.push_back({359 + i, v2[i], D::Default, false, "HDMI Input"});

    // The key is the offset from the start of a block. This layout is used for input channels 1
    // and 2, and it leaves out offsets 23 to 29.
    const std::map<uint32_t, const char*> layoutA = {
        {0, "reg_hdmiin4_videocontrol"},       {1, "reg_hdmiin4_videodetect0"},
        {2, "reg_hdmiin4_videodetect1"},       {3, "reg_hdmiin4_videodetect2"},
        {4, "reg_hdmiin4_videodetect3"},       {5, "reg_hdmiin4_videodetect4"},
        {6, "reg_hdmiin4_videodetect5"},       {7, "reg_hdmiin4_videodetect6"},
        {8, "reg_hdmiin4_videodetect7"},       {9, "reg_hdmiin4_auxcontrol"},
        {10, "reg_hdmiin4_receiverstatus"},    {11, "reg_hdmiin4_auxpacketignore0"},
        {12, "reg_hdmiin4_auxpacketignore1"},  {13, "reg_hdmiin4_auxpacketignore2"},
        {14, "reg_hdmiin4_auxpacketignore3"},  {15, "reg_hdmiin4_redrivercontrol"},
        {16, "reg_hdmiin4_refclockfrequency"}, {17, "reg_hdmiin4_tmdsclockfrequency"},
        {18, "reg_hdmiin4_rxclockfrequency"},  {19, "reg_hdmiin4_rxoversampling"},
        {20, "reg_hdmiin4_output_config"},     {21, "reg_hdmiin4_input_status"},
        {22, "reg_hdmiin4_control"},           {30, "reg_hdmiin4_croplocation"},
        {31, "reg_hdmiin4_pixelcontrol"},
    };
    // The layout of input channels 3 and 4. It lacks offsets 16 and 17, and its names begin with
    // "reg_hdmiin_" without a 4, which keeps the searches at the end of the test apart.
    const std::map<uint32_t, const char*> layoutB = {
        {0, "reg_hdmiin_i2c_control"},         {1, "reg_hdmiin_i2c_data"},
        {2, "reg_hdmiin_video_setup"},         {3, "reg_hdmiin_hsync_duration"},
        {4, "reg_hdmiin_h_active"},            {5, "reg_hdmiin_vsync_duration_fld1"},
        {6, "reg_hdmiin_vsync_duration_fld2"}, {7, "reg_hdmiin_v_active_fld1"},
        {8, "reg_hdmiin_v_active_fld2"},       {9, "reg_hdmiin_video_status"},
        {10, "reg_hdmiin_horizontal_data"},    {11, "reg_hdmiin_hblank_data0"},
        {12, "reg_hdmiin_hblank_data1"},       {13, "reg_hdmiin_vertical_data_fld1"},
        {14, "reg_hdmiin_vertical_data_fld2"}, {15, "reg_hdmiin_color_depth"},
        {18, "reg_hdmiin_output_config"},      {19, "reg_hdmiin_input_status"},
        {20, "reg_hdmiin_control"},
    };
    // The output block is the only one that goes beyond offset 31, up to 33. It leaves out 10, 12
    // to 14 and 25 to 29.
    const std::map<uint32_t, const char*> output = {
        {0, "reg_hdmiout4_videocontrol"},       {1, "reg_hdmiout4_videosetup0"},
        {2, "reg_hdmiout4_videosetup1"},        {3, "reg_hdmiout4_videosetup2"},
        {4, "reg_hdmiout4_videosetup3"},        {5, "reg_hdmiout4_videosetup4"},
        {6, "reg_hdmiout4_videosetup5"},        {7, "reg_hdmiout4_videosetup6"},
        {8, "reg_hdmiout4_videosetup7"},        {9, "reg_hdmiout4_auxcontrol"},
        {11, "reg_hdmiout4_audiocontrol"},      {15, "reg_hdmiout4_redrivercontrol"},
        {16, "reg_hdmiout4_refclockfrequency"}, {17, "reg_hdmiout4_tmdsclockfrequency"},
        {18, "reg_hdmiout4_txclockfrequency"},  {19, "reg_hdmiout4_fpllclockfrequency"},
        {20, "reg_hdmiout4_audio_cts1"},        {21, "reg_hdmiout4_audio_cts2"},
        {22, "reg_hdmiout4_audio_cts3"},        {23, "reg_hdmiout4_audio_cts4"},
        {24, "reg_hdmiout4_audio_n"},           {30, "reg_hdmiout4_croplocation"},
        {31, "reg_hdmiout4_pixelcontrol"},      {32, "reg_hdmiout4_i2ccontrol"},
        {33, "reg_hdmiout4_i2cedid"},
    };
    // The layout is held by pointer so that two blocks can share one map. The maps are locals of
    // this test and outlive the table.
    const struct {
        uint32_t base;
        const std::map<uint32_t, const char*>* layout;
        const char* classes;
    } blocks[5] = {
        {7424, &layoutA, "HDMI Input Channel1"}, {9472, &layoutA, "HDMI Input Channel2"},
        {11264, &layoutB, "HDMI Input Channel3"}, {12288, &layoutB, "HDMI Input Channel4"},
        {7488, &output, "HDMI Output Channel1"},
    };
    // The same names appear in both blocks of a shared layout, told apart only by number and
    // channel class: "reg_hdmiin4_control" is 7424 + 22 = 7446 and also 9472 + 22 = 9494.
    for (const auto& block : blocks)
        for (const auto& entry : *block.layout)
            rows.push_back({block.base + entry.first, entry.second, D::Default, false, block.classes});
    // 144 is made up of 14 rows written out, 17 from the numbered list, twice 25 and twice 19 for
    // the inputs and 25 for the output.
    ExpectRows(rows, 144, "HDMI");

    // The offsets a layout leaves out hold nothing; a device's register set
    // still takes them by range.
    std::vector<uint32_t> gaps = {7498, 11280, 11281, 12304, 12305};
    // Offsets 23 to 29 of the first input block. The single numbers above are offset 10 of the
    // output block and offsets 16 and 17 of the inputs of channels 3 and 4.
    for (uint32_t reg = 7447; reg <= 7453; ++reg)
        gaps.push_back(reg);
    // Offsets 12 to 14 of the output block at 7488; the next loop adds its offsets 25 to 29.
    for (uint32_t reg = 7500; reg <= 7502; ++reg)
        gaps.push_back(reg);
    for (uint32_t reg = 7513; reg <= 7517; ++reg)
        gaps.push_back(reg);
    // The same offsets 23 to 29 as before, now in the second block of that layout, at 9472.
    for (uint32_t reg = 9495; reg <= 9501; ++reg)
        gaps.push_back(reg);
    for (uint32_t reg : gaps) {
        KDR7RegDecoder kind = D::Count;
        EXPECT_FALSE(RE::GetRegisterDecoder(reg, kind)) << reg;
        EXPECT_TRUE(RE::GetRegisterClasses(reg).empty()) << reg;
        EXPECT_EQ(RE::GetDisplayName(reg).rfind("Reg 0x", 0), 0u) << reg;
    }
    // Since two blocks share a name, a search by name must return both numbers. A search that
    // stopped at the first hit would fail here.
    EXPECT_EQ(RE::GetRegistersWithName("reg_hdmiin4_videocontrol", KDR7_REGNAME_CONTAINS),
              (std::set<uint32_t>{7424, 9472}));
    // Finds offset 20 in the blocks of channels 3 and 4. The otherwise similar
    // "reg_hdmiin4_control" does not contain this text, because of the 4.
    EXPECT_EQ(RE::GetRegistersWithName("reg_hdmiin_control", KDR7_REGNAME_CONTAINS),
              (std::set<uint32_t>{11284, 12308}));
    EXPECT_EQ(RE::GetRegistersWithName("reg_hdmiout4_videocontrol", KDR7_REGNAME_CONTAINS), std::set<uint32_t>{7488});
    EXPECT_EQ(RE::GetDisplayValue(7424, 0xFFFFFFFF), "");
}

// ---------------------------------------------------------------------------
// Virtual registers
// ---------------------------------------------------------------------------

TEST(RegDbTables, VirtualRegistersThatDifferFromThePlainEntry)
{
    // Both ends belong to the span, so a single register has the same number twice. The classes
    // text leaves out "Virtual", which is added when the spans are expanded.
    struct Span {
        uint32_t first, last;
        D decoder;
        bool readOnly;
        const char* classes;
    };
    // The spans need not be in ascending order, as 10602 after 10607 shows, but they must not
    // overlap: a later span would replace the earlier one in the map and the count of 227 would no
    // longer be reached.
    const Span spans[] = {
        {10000, 10000, D::DriverVersion, false, ""},
        {10010, 10010, D::DriverType, false, ""},
        {10185, 10185, D::FourCC, false, ""},
        {10389, 10390, D::Default, false, "Anc"},
        {10392, 10393, D::Default, false, "Anc"},
        {10397, 10397, D::Default, false, "Anc"},
        {10409, 10414, D::Default, false, "IP"},
        {10415, 10444, D::Default, false, "IP Input"},
        {10445, 10458, D::Default, false, "IP Output"},
        {10459, 10462, D::Default, false, "IP"},
        {10463, 10470, D::Default, false, "IP Input"},
        {10471, 10492, D::Default, false, "IP Output"},
        {10493, 10494, D::Default, false, "IP"},
        {10500, 10500, D::Default, false, "HDMI"},
        {10503, 10503, D::Default, false, "Audio HDMI"},
        {10505, 10506, D::Default, false, "Anc"},
        {10507, 10520, D::Default, false, "Audio"},
        {10523, 10523, D::Default, false, "Audio"},
        {10554, 10572, D::Default, false, "HDR"},
        {10573, 10573, D::Default, false, "DMA"},
        {10574, 10592, D::Default, false, "HDR Input"},
        {10593, 10600, D::Default, false, "VPID"},
        {10601, 10601, D::Default, false, "Audio"},
        {10603, 10603, D::Default, false, "Audio"},
        {10605, 10605, D::Default, false, "Audio"},
        {10607, 10607, D::Default, false, "Audio"},
        {10602, 10602, D::Default, false, "Audio Output"},
        {10604, 10604, D::Default, false, "Audio Output"},
        {10606, 10606, D::Default, false, "Audio Output"},
        {10608, 10623, D::DMAXferRate, true, "DMA"},
        {10624, 10625, D::Default, false, "HDMI Input"},
        {10632, 10632, D::Default, false, "HDMI Input"},
        {10626, 10631, D::Default, false, "HDMI Input HDR"},
        {10633, 10639, D::Default, false, "HDMI Input HDR"},
        {10640, 10640, D::BoardID, false, ""},
        {10641, 10641, D::HDMIOutputStatus, false, "HDMI Output"},
        {10642, 10642, D::Default, false, "Audio Output"},
        {10643, 10643, D::DynFWUpdateCounts, false, ""},
    };
    // The name in these rows stays empty because the comparison below does not look at names; a
    // few of them are checked one by one at the end.
    std::map<uint32_t, Row> special;
    for (const Span& span : spans)
        for (uint32_t reg = span.first; reg <= span.last; ++reg)
            special[reg] = {reg, "", span.decoder, span.readOnly, std::string("Virtual ") + span.classes};
    for (unsigned ch = 1; ch <= 8; ++ch)
        for (uint32_t i = 0; i < 3; ++i) {
            // Three registers per channel fill 10530 to 10553 without a gap: channel 1 starts at
            // 10530, and channel 8 ends at 10530 + 21 + 2 = 10553, just before the HDR span at
            // 10554.
            const uint32_t reg = 10530 + 3 * (ch - 1) + i;
            special[reg] = {reg, "", D::Default, false, "Virtual HDR VPID " + Ch(ch)};
        }
    // 227 named entries differ from the plain entry: 222 have further
    // classes, five more only a decoder of their own.
    EXPECT_EQ(special.size(), 227u);
    // Two more sums over the expectations, to catch a slip in the spans. The 22 decoders are the
    // 16 DMA rate registers and six single registers; the 16 read-only registers are those same
    // DMA ones.
    size_t withDecoder = 0, readOnly = 0;
    for (const auto& entry : special) {
        withDecoder += entry.second.decoder != D::Default;
        readOnly += entry.second.readOnly;
    }
    EXPECT_EQ(withDecoder, 22u);
    EXPECT_EQ(readOnly, 16u);

    std::map<std::string, size_t> counts;
    // Walks through the whole virtual range of 1024 numbers, not just the special ones, so that a
    // register which wrongly gained a class or a decoder is found too.
    for (uint32_t reg = 10000; reg <= 11023; ++reg) {
        auto it = special.find(reg);
        // A register that is not in the map is expected to be the plain entry: default decoder,
        // writable and only the class "Virtual".
        const Row row = it != special.end() ? it->second : Row{reg, "", D::Default, false, "Virtual"};
        KDR7RegDecoder kind = D::Count;
        // ASSERT ends the test at the first register without an entry. If the range were not
        // filled at all, EXPECT would report each of the 1024 numbers.
        ASSERT_TRUE(RE::GetRegisterDecoder(reg, kind)) << reg;
        EXPECT_EQ(kind, row.decoder) << reg << " has " << KDR7RegDecoderToString(kind);
        std::set<std::string> classes = Split(row.classes);
        if (row.readOnly)
            classes.insert("ReadOnly");
        const std::set<std::string> actual = RE::GetRegisterClasses(reg, true);
        EXPECT_EQ(actual, classes) << reg;
        // Counts what the catalogue returned, not what the spans expect, so the totals below are a
        // second check that does not depend on the span table.
        for (const std::string& cls : actual)
            ++counts[cls];
    }
    // The maps are compared as a whole, so a class that is missing here but turns up in the range
    // fails as well. A register counts once for each of its classes; the three in each channel
    // class are the HDR VPID registers.
    const std::map<std::string, size_t> expectedCounts = {
        {"Virtual", 1024}, {"IP", 86},  {"HDR", 75},      {"Input", 73}, {"Output", 41}, {"VPID", 32},
        {"Audio", 24},     {"HDMI", 19}, {"DMA", 17},     {"ReadOnly", 16}, {"Anc", 7},  {"Channel1", 3},
        {"Channel2", 3},   {"Channel3", 3}, {"Channel4", 3}, {"Channel5", 3}, {"Channel6", 3}, {"Channel7", 3},
        {"Channel8", 3},
    };
    EXPECT_EQ(counts, expectedCounts);

    // Generic names: the offset from 10000 in decimal; nothing outside.
    EXPECT_EQ(RE::GetDisplayName(10006), "VIRTUALREG_START+6");
    EXPECT_EQ(RE::GetDisplayName(10501), "VIRTUALREG_START+501");
    EXPECT_EQ(RE::GetDisplayName(11023), "VIRTUALREG_START+1023");
    EXPECT_EQ(RE::GetRegistersWithName("VirtualReg_Start+6", KDR7_REGNAME_EXACT), std::set<uint32_t>{10006});
    // 528 of the 1024 virtual registers go by the generic name. Giving one of them a name of its
    // own lowers this number.
    EXPECT_EQ(RE::GetRegistersWithName("VIRTUALREG_START+", KDR7_REGNAME_STARTSWITH).size(), 528u);
    // The numbers directly before and after the range: 10000 + 1024 is already outside and must
    // look like any other unknown register.
    for (uint32_t reg : {9999u, 11024u}) {
        KDR7RegDecoder kind = D::Count;
        EXPECT_FALSE(RE::GetRegisterDecoder(reg, kind)) << reg;
        EXPECT_TRUE(RE::GetRegisterClasses(reg).empty()) << reg;
        EXPECT_EQ(RE::GetDisplayName(reg).rfind("Reg 0x", 0), 0u) << reg;
    }
    // 10020 is a plain entry, so its text is empty for a value of zero and for one with all bits
    // set.
    EXPECT_EQ(RE::GetDisplayValue(10020, 0), "");
    EXPECT_EQ(RE::GetDisplayValue(10020, 0xFFFFFFFF), "");
}

// ---------------------------------------------------------------------------
// The class vocabulary
// ---------------------------------------------------------------------------

TEST(RegDbTables, TheCatalogueUsesThirtyClasses)
{
    const std::set<std::string> all = RE::GetAllRegisterClasses();
    // 24 names are listed below. The remaining six are Channel2 to Channel7, which the tables
    // above use, so together with this size the vocabulary is fixed completely.
    EXPECT_EQ(all.size(), 30u);
    for (const char* name :
         {"kRegClass_AES", "kRegClass_Anc", "kRegClass_Audio", "kRegClass_CSC", "kRegClass_Channel1",
          "kRegClass_Channel8", "kRegClass_DMA", "kRegClass_HDMI", "kRegClass_HDR", "kRegClass_IP", "kRegClass_Info",
          "kRegClass_Input", "kRegClass_Interrupt", "kRegClass_LUT", "kRegClass_Mixer", "kRegClass_Output",
          "kRegClass_ReadOnly", "kRegClass_Routing", "kRegClass_SDIError", "kRegClass_Timecode", "kRegClass_VPID",
          "kRegClass_Virtual", "kRegClass_WriteOnly", "kRegClass_XptROM"})
        EXPECT_EQ(all.count(name), 1u) << name;
    // No register is write-only: the class is known but empty.
    EXPECT_TRUE(RE::GetRegistersForClass("kRegClass_WriteOnly").empty());
    // The same question through the second way of asking for a class. A class without registers
    // must give an empty result in both, although its name is in the list above.
    EXPECT_TRUE(RE::GetRegisterSetForClass("kRegClass_WriteOnly").empty());
    // The built-in table's unused crosspoint-select register stays out of the
    // routing class.
    EXPECT_FALSE(RE::IsRegisterInClass(439, "kRegClass_Routing"));
}

}  // namespace
