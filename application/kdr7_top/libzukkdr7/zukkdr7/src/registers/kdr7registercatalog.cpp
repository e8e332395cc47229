// Register catalogue, part 1: basic registers, VPID, timecode, audio and the
// crosspoint-select / route-ROM registers. All registers below 512 are defined
// with an empty name and keep their built-in name.
#include <cstdio>
#include <string>

#include "kdr7enumstrings.h"
#include "kdr7registerexpert.h"
#include "system/zukstring.h"

namespace {

using D = KDR7RegDecoder;
constexpr int RO = KDR7_REG_READONLY;
constexpr int RW = KDR7_REG_READWRITE;

// Entry 0 is an empty filler so that the one-based channel number can be used directly:
// kChannel[3] is "Channel3".
const char* const kChannel[9] = {"",         "Channel1", "Channel2", "Channel3", "Channel4",
                                 "Channel5", "Channel6", "Channel7", "Channel8"};

// One register per channel 1 to 8.
struct ChannelSeries {
    // Indexed from 0, unlike kChannel: channel n is at regs[n - 1].
    uint32_t regs[8];
};

}  // namespace

// Defines the per-channel registers from number tables in one loop, then the registers that exist
// once or serve several channels. The numbers follow no single formula, so the tables are the only
// link between channel and register.
void RegisterExpert::SetupBasicRegs()
{
    const std::string noName;

    // Channels 5 to 8 are 4 apart from 384 on, but the first four, 1, 5, 257 and 260, are not, so
    // the numbers are listed rather than computed.
    const ChannelSeries control = {{1, 5, 257, 260, 384, 388, 392, 396}};
    const ChannelSeries pciAccess = {{2, 6, 289, 290, 387, 391, 395, 399}};
    const ChannelSeries inputFrame = {{4, 8, 259, 262, 386, 390, 394, 398}};
    // For each channel the output frame register is directly below the input frame register, such
    // as 3 and 4 or 397 and 398. Swapping the two tables would swap their Input and Output
    // classes.
    const ChannelSeries outputFrame = {{3, 7, 258, 261, 385, 389, 393, 397}};
    const ChannelSeries sdiOut = {{129, 130, 169, 170, 337, 475, 476, 477}};
    const ChannelSeries globalControl = {{0, 377, 378, 379, 380, 381, 382, 383}};
    for (int ch = 1; ch <= 8; ++ch) {
        // The tables count from 0 and kChannel from 1, so both i and ch are needed in the calls
        // below.
        const int i = ch - 1;
        DefineWithClasses(control.regs[i], noName, D::ChannelControlReg, RW, {kChannel[ch]});
        DefineWithClasses(pciAccess.regs[i], noName, D::Default, RW, {kChannel[ch]});
        DefineWithClasses(inputFrame.regs[i], noName, D::Default, RW, {"Input", kChannel[ch]});
        DefineWithClasses(outputFrame.regs[i], noName, D::Default, RW, {"Output", kChannel[ch]});
        DefineWithClasses(sdiOut.regs[i], noName, D::SDIOutputControl, RW, {"Output", kChannel[ch]});
        // Channel 1's register, number 0, has a decoder of its own; the other seven, 377 to 383,
        // share the per-channel one.
        DefineWithClasses(globalControl.regs[i], noName, ch == 1 ? D::GlobalControlReg : D::GlobalControlChanReg, RW,
                          {kChannel[ch]});
    }

    DefineWithClasses(267, noName, D::GlobalControl2, RW, {"Channel1"});
    DefineWithClasses(108, noName, D::GlobalControl3, RW, {"Channel1"});
    DefineWithClasses(165, noName, D::ChannelControlExtReg, RW, {"Channel1"});
    DefineWithClasses(166, noName, D::ChannelControlExtReg, RW, {"Channel2"});
    DefineWithClasses(50, noName, D::BoardID, RO, {"Info"});
    DefineWithClasses(195, noName, D::FWUserID, RO, {"Info"});
    DefineWithClasses(67, noName, D::CanDoStatus, RO, {"Info"});
    DefineWithClasses(88, noName, D::BitfileDateTime, RO, {"Info"});
    DefineWithClasses(89, noName, D::BitfileDateTime, RO, {"Info"});
    DefineWithClasses(63, noName, D::CPLDVersion, RO, {"Info"});
    // A register serving several channels is listed under each of them, so it belongs to every
    // channel class it affects. Here 20 covers channels 1 to 4, and 266 below covers 5 to 8.
    DefineWithClasses(20, noName, D::VidIntControl, RW, {"Interrupt", "Channel1", "Channel2", "Channel3", "Channel4"});
    // The split differs from that of the interrupt control pair: 21 carries channels 1 and 2 with
    // timecode, while 265 carries channels 3 to 8.
    DefineWithClasses(21, noName, D::StatusReg, RW, {"Interrupt", "Channel1", "Channel2", "Timecode"});
    DefineWithClasses(266, noName, D::VidIntControl2, RW,
                      {"Interrupt", "Channel5", "Channel6", "Channel7", "Channel8"});
    DefineWithClasses(265, noName, D::Status2Reg, RW,
                      {"Interrupt", "Channel3", "Channel4", "Channel5", "Channel6", "Channel7", "Channel8"});
    DefineWithClasses(22, noName, D::InputStatusReg, RO, {"Input", "Channel1", "Channel2", "Audio"});
    // The three registers with this decoder are writable although they report status, while 288,
    // 458 and 459 below are read-only.
    DefineWithClasses(232, noName, D::SDIInputStatusReg, RW, {"Input", "Channel1", "Channel2"});
    DefineWithClasses(287, noName, D::SDIInputStatusReg, RW, {"Input", "Channel3", "Channel4"});
    // This one covers four channels where 232 and 287 cover two each; its second-part registers
    // are split again, 458 for channels 5 and 6 and 459 for 7 and 8.
    DefineWithClasses(457, noName, D::SDIInputStatusReg, RW, {"Input", "Channel5", "Channel6", "Channel7", "Channel8"});
    DefineWithClasses(288, noName, D::SDIInputStatus2Reg, RO, {"Input", "Channel3", "Channel4"});
    DefineWithClasses(458, noName, D::SDIInputStatus2Reg, RO, {"Input", "Channel5", "Channel6"});
    DefineWithClasses(459, noName, D::SDIInputStatus2Reg, RO, {"Input", "Channel7", "Channel8"});
    DefineWithClasses(95, noName, D::FS1RefSelectReg, RW, {"Input", "Timecode"});
    // The empty list means that no channel or function class is requested for this register; the
    // same holds for the relay and watchdog registers below.
    DefineWithClasses(119, noName, D::SysmonVccIntDieTemp, RO, {});
    DefineWithClasses(256, noName, D::SDITransmitCtrl, RW,
                      {"Channel1", "Channel2", "Channel3", "Channel4", "Channel5", "Channel6", "Channel7", "Channel8"});
    DefineWithClasses(131, noName, D::ConversionCtrl, RW, {"Channel1", "Channel2"});
    DefineWithClasses(310, noName, D::RelayCtrlStat, RW, {});
    DefineWithClasses(311, noName, D::WatchdogTimeout, RW, {});
    DefineWithClasses(312, noName, D::WatchdogKick, RW, {});
    DefineWithClasses(313, noName, D::WatchdogKick, RW, {});
}

// The column of the table decides role, decoder and access: the first two are read-only input
// identifiers, the last two writable output ones. Numeric order is no guide, since channel 1 has
// its inputs below its outputs (188 and 234) and channel 2 the other way round (238 and 236).
void RegisterExpert::SetupVPIDRegs()
{
    // Per channel: input link A, input link B, output link A, output link B.
    static const uint32_t kVPID[8][4] = {
        {188, 189, 234, 235}, {238, 239, 236, 237}, {306, 307, 271, 272}, {308, 309, 276, 277},
        {410, 411, 338, 339}, {412, 413, 414, 415}, {421, 422, 423, 424}, {430, 431, 432, 433},
    };
    const std::string noName;
    for (int ch = 1; ch <= 8; ++ch) {
        // Rows count from 0, so channel 3 takes row 2: inputs 306 and 307, outputs 271 and 272.
        const uint32_t* regs = kVPID[ch - 1];
        // Links A and B get the same classes and decoder, so a class lookup does not tell them
        // apart; only the register number does.
        DefineWithClasses(regs[0], noName, D::InputVPID, RO, {"VPID", "Input", kChannel[ch]});
        DefineWithClasses(regs[1], noName, D::InputVPID, RO, {"VPID", "Input", kChannel[ch]});
        DefineWithClasses(regs[2], noName, D::OutputVPID, RW, {"VPID", "Output", kChannel[ch]});
        DefineWithClasses(regs[3], noName, D::OutputVPID, RW, {"VPID", "Output", kChannel[ch]});
    }
}

// Each row is read by position: the first entry gets the DBB decoder and the other six the default
// one. The first entry is not always the lowest number: for channels 1 to 4 it precedes its first
// two bit registers (29 before 30 and 31), for channels 5 to 8 it follows them (342 after 340 and
// 341).
void RegisterExpert::SetupTimecodeRegs()
{
    // Per channel: DBB, bits 0-31, bits 32-63, second bits 0-31, second bits
    // 32-63, embedded LTC bits 0-31, embedded LTC bits 32-63.
    static const uint32_t kTimecode[8][7] = {
        {29, 30, 31, 202, 203, 110, 111},    {64, 65, 66, 204, 205, 252, 253},
        {268, 269, 270, 206, 207, 316, 317}, {273, 274, 275, 208, 209, 318, 319},
        {342, 340, 341, 210, 211, 344, 345}, {418, 416, 417, 212, 213, 419, 420},
        {427, 425, 426, 214, 215, 428, 429}, {436, 434, 435, 216, 217, 437, 438},
    };
    const std::string noName;
    for (int ch = 1; ch <= 8; ++ch) {
        const uint32_t* regs = kTimecode[ch - 1];
        DefineWithClasses(regs[0], noName, D::RP188InOutDBB, RW, {"Timecode", kChannel[ch]});
        for (int i = 1; i <= 4; ++i)
            DefineWithClasses(regs[i], noName, D::Default, RW, {"Timecode", kChannel[ch]});
        // Columns 5 and 6 are handled apart from the four before them because channel 1's pair,
        // 110 and 111, also gets the Output class; the other channels' pairs do not.
        for (int i = 5; i <= 6; ++i) {
            if (ch == 1)
                DefineWithClasses(regs[i], noName, D::Default, RW, {"Timecode", kChannel[ch], "Output"});
            else
                DefineWithClasses(regs[i], noName, D::Default, RW, {"Timecode", kChannel[ch]});
        }
    }
    // 112 and 113 are the Input counterparts of 110 and 111. They are defined singly because only
    // channel 1 has such a pair here.
    DefineWithClasses(112, noName, D::Default, RW, {"Timecode", "Channel1", "Input"});
    DefineWithClasses(113, noName, D::Default, RW, {"Timecode", "Channel1", "Input"});
    // This register and the read-only 254 and 255 carry no channel class, so selecting by channel
    // does not find them.
    DefineWithClasses(233, noName, D::LTCStatusControlReg, RW, {"Timecode"});
    DefineWithClasses(254, noName, D::Default, RO, {"Timecode"});
    DefineWithClasses(255, noName, D::Default, RO, {"Timecode"});
}

// Five registers per channel come from tables, followed by detection, PCM and output-map registers
// that span channels, and last the audio mixer block from 2304 up.
void RegisterExpert::SetupAudioRegs()
{
    const ChannelSeries control = {{24, 240, 278, 279, 440, 444, 448, 452}};
    const ChannelSeries sourceSelect = {{25, 241, 280, 281, 441, 445, 449, 453}};
    const ChannelSeries delay = {{19, 87, 304, 305, 492, 493, 494, 495}};
    // Output and input last-address registers are neighbours, with the input one number higher:
    // 283 and 284 for channel 3, 285 and 286 for channel 4. Each table must therefore skip the
    // other's numbers.
    const ChannelSeries outputLastAddr = {{26, 242, 283, 285, 442, 446, 450, 454}};
    const ChannelSeries inputLastAddr = {{27, 243, 284, 286, 443, 447, 451, 455}};
    const std::string noName;
    for (int ch = 1; ch <= 8; ++ch) {
        const int i = ch - 1;
        DefineWithClasses(control.regs[i], noName, D::AudControlReg, RW, {"Audio", kChannel[ch]});
        DefineWithClasses(sourceSelect.regs[i], noName, D::AudSourceSelectReg, RW, {"Audio", kChannel[ch]});
        DefineWithClasses(delay.regs[i], noName, D::Default, RW, {"Audio", kChannel[ch]});
        DefineWithClasses(outputLastAddr.regs[i], noName, D::Default, RW, {"Audio", kChannel[ch], "Output"});
        DefineWithClasses(inputLastAddr.regs[i], noName, D::Default, RW, {"Audio", kChannel[ch], "Input"});
    }

    // The eight channels are divided unevenly over the three detection registers: two, two and
    // four.
    DefineWithClasses(23, noName, D::AudDetectReg, RO, {"Audio", "Channel1", "Channel2"});
    DefineWithClasses(282, noName, D::AudDetectReg, RO, {"Audio", "Channel3", "Channel4"});
    DefineWithClasses(456, noName, D::AudDetectReg, RO, {"Audio", "Channel5", "Channel6", "Channel7", "Channel8"});
    // PCM control divides the channels four and four, unlike the detection registers above.
    DefineWithClasses(496, noName, D::PCMControlReg, RW, {"Audio", "Channel1", "Channel2", "Channel3", "Channel4"});
    DefineWithClasses(497, noName, D::PCMControlReg, RW, {"Audio", "Channel5", "Channel6", "Channel7", "Channel8"});
    DefineWithClasses(28, noName, D::Default, RO, {"Audio"});
    // Classed by its connectors, AES and HDMI, and by direction rather than by channel.
    DefineWithClasses(190, noName, D::AudOutputSrcMap, RW, {"Audio", "Output", "AES", "HDMI"});

    // Audio mixer (named here: above the built-in name table).
    DefineWithClasses(2304, "kRegAudioMixerInputSelects", D::AudioMixerInputSelectReg, RW, {"Audio"});
    DefineWithClasses(2305, "kRegAudioMixerMainGain", D::AudioMixerGainRegs, RW, {"Audio"});
    // The two aux gains come in pairs per channel, 2306 and 2307 for channel 1 and 2310 and 2311
    // for channel 2, with channel select and mutes between them.
    DefineWithClasses(2306, "kRegAudioMixerAux1GainCh1", D::AudioMixerGainRegs, RW, {"Audio"});
    DefineWithClasses(2307, "kRegAudioMixerAux2GainCh1", D::AudioMixerGainRegs, RW, {"Audio"});
    DefineWithClasses(2308, "kRegAudioMixerChannelSelect", D::AudioMixerChannelSelectReg, RW, {"Audio"});
    DefineWithClasses(2309, "kRegAudioMixerMutes", D::AudioMixerMutesReg, RW, {"Audio"});
    DefineWithClasses(2310, "kRegAudioMixerAux1GainCh2", D::AudioMixerGainRegs, RW, {"Audio"});
    DefineWithClasses(2311, "kRegAudioMixerAux2GainCh2", D::AudioMixerGainRegs, RW, {"Audio"});
    // Level registers are measurements and hence read-only, unlike the gains and mutes. The
    // numbering jumps here from 2311 to 2318.
    DefineWithClasses(2318, "kRegAudioMixerAux1InputLevels", D::AudioMixerLevelsReg, RO, {"Audio"});
    DefineWithClasses(2319, "kRegAudioMixerAux2InputLevels", D::AudioMixerLevelsReg, RO, {"Audio"});
    // Pair numbers in the names start at 0: pair 3 is register 2323. The loop fills 2320 to 2327.
    for (uint32_t pair = 0; pair < 8; ++pair)
        DefineWithClasses(2320 + pair, "kRegAudioMixerMainInputLevelsPair" + std::to_string(pair),
                          D::AudioMixerLevelsReg, RO, {"Audio"});
    // Continues directly after the input levels with 2328 to 2335, so widening the loop above
    // would run into these registers.
    for (uint32_t pair = 0; pair < 8; ++pair)
        DefineWithClasses(2328 + pair, "kRegAudioMixerMainOutputLevelsPair" + std::to_string(pair),
                          D::AudioMixerLevelsReg, RO, {"Audio"});
}

// Works in two stages: the select registers, each tying up to four input crosspoints to its byte
// positions, and then the 1024 read-only route-ROM registers from 3072 to 4095, whose names are
// computed.
void RegisterExpert::SetupXptSelect()
{
    // Fills a byte position that has no input crosspoint, so the entries after it keep their
    // place: 263 uses only positions 0 and 2.
    constexpr KDR7InputCrosspointID none = KDR7_INPUT_CROSSPOINT_INVALID;
    struct XptGroup {
        uint32_t reg;
        KDR7InputCrosspointID bytes[4];
    };
    // The order inside the braces is the byte order and must not be sorted: register 264 has the
    // second stream of SDI output 5 before that of output 4.
    static const XptGroup kGroups[] = {
        {136, {KDR7_XptLUT1Input, KDR7_XptCSC1VidInput, KDR7_XptConversionModInput, KDR7_XptCompressionModInput}},
        {137, {KDR7_XptFrameBuffer1Input, KDR7_XptFrameSync1Input, KDR7_XptFrameSync2Input, KDR7_XptDualLinkOut1Input}},
        {138, {KDR7_XptAnalogOutInput, KDR7_XptSDIOut1Input, KDR7_XptSDIOut2Input, KDR7_XptCSC1KeyInput}},
        {139, {KDR7_XptMixer1FGVidInput, KDR7_XptMixer1FGKeyInput, KDR7_XptMixer1BGVidInput, KDR7_XptMixer1BGKeyInput}},
        {140, {KDR7_XptFrameBuffer2Input, KDR7_XptLUT2Input, KDR7_XptCSC2VidInput, KDR7_XptCSC2KeyInput}},
        {141, {KDR7_XptWaterMarker1Input, KDR7_XptIICT1Input, KDR7_XptHDMIOutInput, KDR7_XptOEInput}},
        {163, {KDR7_XptWaterMarker2Input, none, KDR7_XptDualLinkOut2Input, none}},
        {164, {KDR7_XptSDIOut3Input, KDR7_XptSDIOut4Input, KDR7_XptSDIOut5Input, none}},
        {174, {KDR7_XptMultiLinkOut1Input, KDR7_XptMultiLinkOut1InputDS2, none, none}},
        {191, {KDR7_XptDualLinkIn1Input, KDR7_XptDualLinkIn1DSInput, KDR7_XptDualLinkIn2Input,
               KDR7_XptDualLinkIn2DSInput}},
        {193, {KDR7_XptLUT3Input, KDR7_XptLUT4Input, KDR7_XptLUT5Input, KDR7_Xpt3DLUT1Input}},
        {250, {KDR7_XptMixer2FGVidInput, KDR7_XptMixer2FGKeyInput, KDR7_XptMixer2BGVidInput, KDR7_XptMixer2BGKeyInput}},
        {251, {KDR7_XptSDIOut1InputDS2, KDR7_XptSDIOut2InputDS2, none, none}},
        {263, {KDR7_XptFrameBuffer3Input, none, KDR7_XptFrameBuffer4Input, none}},
        {264, {none, KDR7_XptSDIOut3InputDS2, KDR7_XptSDIOut5InputDS2, KDR7_XptSDIOut4InputDS2}},
        {301, {KDR7_XptCSC3VidInput, KDR7_XptCSC3KeyInput, KDR7_XptCSC4VidInput, KDR7_XptCSC4KeyInput}},
        {302, {KDR7_XptDualLinkIn3Input, KDR7_XptDualLinkIn3DSInput, KDR7_XptDualLinkIn4Input,
               KDR7_XptDualLinkIn4DSInput}},
        {303, {KDR7_XptDualLinkOut3Input, KDR7_XptDualLinkOut4Input, KDR7_XptDualLinkOut5Input, none}},
        {352, {KDR7_XptCSC5VidInput, KDR7_XptCSC5KeyInput, none, none}},
        {356, {KDR7_Xpt4KDCQ1Input, KDR7_Xpt4KDCQ2Input, KDR7_Xpt4KDCQ3Input, KDR7_Xpt4KDCQ4Input}},
        {357, {none, KDR7_XptHDMIOutQ2Input, KDR7_XptHDMIOutQ3Input, KDR7_XptHDMIOutQ4Input}},
        {400, {KDR7_XptFrameBuffer5Input, KDR7_XptFrameBuffer6Input, KDR7_XptFrameBuffer7Input,
               KDR7_XptFrameBuffer8Input}},
        {401, {KDR7_XptSDIOut6Input, KDR7_XptSDIOut6InputDS2, KDR7_XptSDIOut7Input, KDR7_XptSDIOut7InputDS2}},
        {402, {KDR7_XptSDIOut8Input, KDR7_XptSDIOut8InputDS2, KDR7_XptCSC6VidInput, KDR7_XptCSC6KeyInput}},
        {403, {KDR7_XptCSC7VidInput, KDR7_XptCSC7KeyInput, KDR7_XptCSC8VidInput, KDR7_XptCSC8KeyInput}},
        {404, {KDR7_XptLUT6Input, KDR7_XptLUT7Input, KDR7_XptLUT8Input, none}},
        {405, {KDR7_XptDualLinkIn5Input, KDR7_XptDualLinkIn5DSInput, KDR7_XptDualLinkIn6Input,
               KDR7_XptDualLinkIn6DSInput}},
        {406, {KDR7_XptDualLinkIn7Input, KDR7_XptDualLinkIn7DSInput, KDR7_XptDualLinkIn8Input,
               KDR7_XptDualLinkIn8DSInput}},
        {407, {KDR7_XptDualLinkOut6Input, KDR7_XptDualLinkOut7Input, KDR7_XptDualLinkOut8Input, none}},
        {408, {KDR7_XptMixer3FGVidInput, KDR7_XptMixer3FGKeyInput, KDR7_XptMixer3BGVidInput, KDR7_XptMixer3BGKeyInput}},
        {409, {KDR7_XptMixer4FGVidInput, KDR7_XptMixer4FGKeyInput, KDR7_XptMixer4BGVidInput, KDR7_XptMixer4BGKeyInput}},
        {506, {KDR7_Xpt425Mux1AInput, KDR7_Xpt425Mux1BInput, KDR7_Xpt425Mux2AInput, KDR7_Xpt425Mux2BInput}},
        {507, {KDR7_Xpt425Mux3AInput, KDR7_Xpt425Mux3BInput, KDR7_Xpt425Mux4AInput, KDR7_Xpt425Mux4BInput}},
        {508, {KDR7_XptFrameBuffer1DS2Input, KDR7_XptFrameBuffer2DS2Input, KDR7_XptFrameBuffer3DS2Input,
               KDR7_XptFrameBuffer4DS2Input}},
        {509, {KDR7_XptFrameBuffer5DS2Input, KDR7_XptFrameBuffer6DS2Input, KDR7_XptFrameBuffer7DS2Input,
               KDR7_XptFrameBuffer8DS2Input}},
    };
    // Stops the build when a row is added or lost without the number being changed too. It counts
    // rows only; duplicate register numbers would pass.
    static_assert(sizeof kGroups / sizeof kGroups[0] == 35, "35 crosspoint-select registers");
    for (const XptGroup& group : kGroups)
        DefineXptReg(group.reg, group.bytes[0], group.bytes[1], group.bytes[2], group.bytes[3]);

    // Route-ROM registers: 3072 + 4 (n - 1) + k tells which outputs may feed
    // input crosspoint n (bits of output 32k + b, and 32k + b + 128).
    for (uint32_t reg = 3072; reg <= 4095; ++reg) {
        // Built in one of three ways below: from the crosspoint's text, from its number, or from
        // the register address.
        std::string name;
        // 3600 is 3072 + 4 * 132, so the part below it holds inputs 1 to 132 with four registers
        // each; the rest are named by address alone.
        if (reg < 3600) {
            // Reverses the formula above: register 3077 is 5 past the base, which gives input 5 /
            // 4 + 1 = 2 and k = 1.
            const uint32_t input = (reg - 3072) / 4 + 1;
            // Taking the remainder of the full number works because the base 3072 is itself a
            // multiple of 4.
            const uint32_t k = reg % 4;
            std::string inputName = KDR7InputCrosspointIDToString(static_cast<KDR7InputCrosspointID>(input), false);
            // Relies on replace changing its argument, as the result is not used. An enumeration
            // text such as "KDR7_XptLUT1Input" with k = 0 then leads to "kRegXptValidLUT1Input0".
            zuk::replace(inputName, "KDR7_Xpt", "");
            // An input number without a text would leave four nearly nameless registers per input,
            // so the number is used instead.
            if (!inputName.empty()) {
                name = "kRegXptValid" + inputName + std::to_string(k);
            } else {
                char text[32];
                // Three digits keep these names equally long: input 7 with k = 2, register 3098,
                // becomes "kRegXptValid007N2".
                std::snprintf(text, sizeof text, "kRegXptValid%03uN%u", input, k);
                name = text;
            }
        } else {
            char text[32];
            // The address is written in four upper-case hexadecimal digits, so register 3600
            // becomes "kRegXptValue0E10".
            std::snprintf(text, sizeof text, "kRegXptValue%04X", reg);
            name = text;
        }
        // All 1024 registers get the same decoder, access and class, including those from 3600 on
        // that are named only by address.
        DefineRegister(reg, name, D::XptValidReg, RO, "kRegClass_XptROM");
    }
}
