// Register catalogue, part 2: the register blocks: anc extractors and
// inserters, SDI receiver errors, DMA engines, mixer/keyers, colour-space
// converters and LUTs, HDMI.
#include <cstdio>
#include <string>

#include "kdr7registerexpert.h"

namespace {

using D = KDR7RegDecoder;
// Only the two reference-count registers of each SDI receiver and the two free-running clock
// registers are entered read-only here; every other definition in these functions uses RW.
constexpr int RO = KDR7_REG_READONLY;
constexpr int RW = KDR7_REG_READWRITE;

// HDMI block layouts: offset and name of each entered register.
struct HDMIOffset {
    // Added to a block's base to get the register number. It is not the index in the table,
    // because the layouts have gaps: in layout A, offset 30 sits at index 23.
    uint32_t offset;
    const char* name;
};

// Used for two input blocks, based at 7424 and 9472, so each name is entered twice and only the
// register number or the channel class tells the two inputs apart. Offsets 23 to 29 are left out
// and stay undefined. With base 7424, offset 30 gives register 7454.
const HDMIOffset kHDMIInputLayoutA[] = {
    {0, "reg_hdmiin4_videocontrol"},        {1, "reg_hdmiin4_videodetect0"},
    {2, "reg_hdmiin4_videodetect1"},        {3, "reg_hdmiin4_videodetect2"},
    {4, "reg_hdmiin4_videodetect3"},        {5, "reg_hdmiin4_videodetect4"},
    {6, "reg_hdmiin4_videodetect5"},        {7, "reg_hdmiin4_videodetect6"},
    {8, "reg_hdmiin4_videodetect7"},        {9, "reg_hdmiin4_auxcontrol"},
    {10, "reg_hdmiin4_receiverstatus"},     {11, "reg_hdmiin4_auxpacketignore0"},
    {12, "reg_hdmiin4_auxpacketignore1"},   {13, "reg_hdmiin4_auxpacketignore2"},
    {14, "reg_hdmiin4_auxpacketignore3"},   {15, "reg_hdmiin4_redrivercontrol"},
    {16, "reg_hdmiin4_refclockfrequency"},  {17, "reg_hdmiin4_tmdsclockfrequency"},
    {18, "reg_hdmiin4_rxclockfrequency"},   {19, "reg_hdmiin4_rxoversampling"},
    {20, "reg_hdmiin4_output_config"},      {21, "reg_hdmiin4_input_status"},
    {22, "reg_hdmiin4_control"},            {30, "reg_hdmiin4_croplocation"},
    {31, "reg_hdmiin4_pixelcontrol"},
};

// Used for the input blocks at 11264 and 12288. Offsets 16 and 17 are skipped, and the
// output_config, input_status and control registers sit at 18 to 20 here but at 20 to 22 in layout
// A, so the two tables cannot be swapped.
const HDMIOffset kHDMIInputLayoutB[] = {
    {0, "reg_hdmiin_i2c_control"},          {1, "reg_hdmiin_i2c_data"},
    {2, "reg_hdmiin_video_setup"},          {3, "reg_hdmiin_hsync_duration"},
    {4, "reg_hdmiin_h_active"},             {5, "reg_hdmiin_vsync_duration_fld1"},
    {6, "reg_hdmiin_vsync_duration_fld2"},  {7, "reg_hdmiin_v_active_fld1"},
    {8, "reg_hdmiin_v_active_fld2"},        {9, "reg_hdmiin_video_status"},
    {10, "reg_hdmiin_horizontal_data"},     {11, "reg_hdmiin_hblank_data0"},
    {12, "reg_hdmiin_hblank_data1"},        {13, "reg_hdmiin_vertical_data_fld1"},
    {14, "reg_hdmiin_vertical_data_fld2"},  {15, "reg_hdmiin_color_depth"},
    {18, "reg_hdmiin_output_config"},       {19, "reg_hdmiin_input_status"},
    {20, "reg_hdmiin_control"},
};

// Used once, for the block at 7488. Offsets 10, 12 to 14 and 25 to 29 are not entered. The last
// offset, 33, gives register 7521.
const HDMIOffset kHDMIOutputLayout[] = {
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

// These checks stop the build when an entry is added or dropped without updating the count. They
// do not check the offsets, so a wrong or repeated offset still compiles.
static_assert(sizeof kHDMIInputLayoutA / sizeof kHDMIInputLayoutA[0] == 25, "input layout A has 25 registers");
static_assert(sizeof kHDMIInputLayoutB / sizeof kHDMIInputLayoutB[0] == 19, "input layout B has 19 registers");
static_assert(sizeof kHDMIOutputLayout / sizeof kHDMIOutputLayout[0] == 25, "the output layout has 25 registers");

}  // namespace

// Enters eight extractor and eight inserter blocks from tables indexed by offset. A first pass
// sets readable names such as "Extract 1 Control" for 4096; a second adds decoder, mode and
// classes. A name table and its decoder table must stay aligned index by index, since nothing but
// the shared offset ties a name to its decoder.
void RegisterExpert::SetupAncInsExt()
{
    // First register of each channel's extractor and inserter block.
    static const uint32_t AncExtPerChlRegBase[8] = {4096, 4160, 4224, 4288, 4352, 4416, 4480, 4544};
    // Blocks are 64 registers apart, as for the extractors, and start right after the last
    // extractor block: 4544 + 64 = 4608. The highest inserter register entered is 5056 + 18 =
    // 5074, below the enhanced converters at 5120.
    static const uint32_t AncInsPerChlRegBase[8] = {4608, 4672, 4736, 4800, 4864, 4928, 4992, 5056};
    // Name text of each offset of a block; offsets 22 to 26 of an extractor
    // block are not entered. Constant texts, so that a database built late in
    // process exit still finds them.
    static const char* const AncExtRegNames[28] = {
        "Control",           "F1 Start Address",   "F1 End Address",     "F2 Start Address",
        "F2 End Address",    "Field Cutoff Lines", "Memory Total",       "F1 Memory Usage",
        "F2 Memory Usage",   "V Blank Lines",      "Lines Per Frame",    "Field ID Lines",
        "Ignore DID 1-4",    "Ignore DID 5-8",     "Ignore DID 9-12",    "Ignore DID 13-16",
        "Ignore DID 17-20",  "Analog Start Line",  "Analog F1 Y Filter", "Analog F2 Y Filter",
        "Analog F1 C Filter", "Analog F2 C Filter", "",                  "",
        "",                  "",                   "",                   "Analog Act Line Len",
    };
    // Offset 15 has a name but no definition, so register 4623 is named "Insert 1 Reserved 15"
    // while the second pass passes over it.
    static const char* const AncInsRegNames[19] = {
        "Field Bytes",        "Control",           "F1 Start Address",  "F2 Start Address",
        "Pixel Delay",        "Active Start",      "Pixels Per Line",   "Lines Per Frame",
        "Field ID Lines",     "Payload ID Control", "Payload ID",       "Chroma Blank Lines",
        "F1 C Blanking Mask", "F2 C Blanking Mask", "Field Bytes High", "Reserved 15",
        "RTP Payload ID",     "RTP SSRC",          "IP Channel",
    };
    // Decoder of each defined offset. Extractor offsets 22 to 26 and inserter
    // offset 15 (named only) are not defined.
    static const KDR7RegDecoder kAncExtDecoders[28] = {
        D::AncExtControlReg,      D::Default,               D::Default,               D::Default,
        D::Default,               D::AncExtFieldLinesReg,   D::AncExtStatusReg,       D::AncExtStatusReg,
        D::AncExtStatusReg,       D::AncExtFieldLinesReg,   D::Default,               D::AncExtFieldLinesReg,
        D::AncExtIgnoreDIDReg,    D::AncExtIgnoreDIDReg,    D::AncExtIgnoreDIDReg,    D::AncExtIgnoreDIDReg,
        D::AncExtIgnoreDIDReg,    D::AncExtFieldLinesReg,   D::AncExtAnalogFilterReg, D::AncExtAnalogFilterReg,
        D::AncExtAnalogFilterReg, D::AncExtAnalogFilterReg, D::Default,               D::Default,
        D::Default,               D::Default,               D::Default,               D::Default,
    };
    // The slot for offset 15 is a filler that insDefined keeps from being read; it must stay so
    // that offsets 16 to 18 keep their index.
    static const KDR7RegDecoder kAncInsDecoders[19] = {
        D::AncInsValuePairReg,   D::AncInsControlReg,     D::Default,            D::Default,
        D::AncInsValuePairReg,   D::AncInsValuePairReg,   D::AncInsValuePairReg, D::Default,
        D::AncInsValuePairReg,   D::Default,              D::Default,            D::AncInsValuePairReg,
        D::AncInsChromaBlankReg, D::AncInsChromaBlankReg, D::AncInsValuePairReg, D::Default,
        D::Default,              D::Default,              D::Default,
    };
    // Lets through 23 of the 28 offsets. It has to agree with the unnamed slots in AncExtRegNames:
    // an offset allowed here without a name there would be defined with no readable text from the
    // naming pass.
    const auto extDefined = [](uint32_t offset) { return offset <= 21 || offset == 27; };
    const auto insDefined = [](uint32_t offset) { return offset != 15; };

    // Naming pass, then definitions with empty names (the names stay).
    for (uint32_t ch = 1; ch <= 8; ++ch) {
        // Channels count from 1 in the names but the base tables count from 0, hence ch - 1. For
        // channel 3, offset 5 gives 4224 + 5 = 4229, named "Extract 3 Field Cutoff Lines".
        for (uint32_t i = 0; i < 28; ++i)
            if (*AncExtRegNames[i] != '\0')
                DefineRegName(AncExtPerChlRegBase[ch - 1] + i,
                              "Extract " + std::to_string(ch) + " " + AncExtRegNames[i]);
        // No test for a missing name is needed here, since all 19 offsets have one. Channel 3,
        // offset 17 gives 4736 + 17 = 4753, "Insert 3 RTP SSRC".
        for (uint32_t i = 0; i < 19; ++i)
            DefineRegName(AncInsPerChlRegBase[ch - 1] + i, "Insert " + std::to_string(ch) + " " + AncInsRegNames[i]);
    }
    const std::string noName;
    // Extractors are classed as input and inserters as output, and both get the class of their
    // channel, so gChlClasses must hold at least eight entries.
    for (uint32_t ch = 1; ch <= 8; ++ch) {
        for (uint32_t i = 0; i < 28; ++i)
            if (extDefined(i))
                DefineRegister(AncExtPerChlRegBase[ch - 1] + i, noName, kAncExtDecoders[i], RW, "kRegClass_Anc",
                               "kRegClass_Input", gChlClasses[ch - 1]);
        for (uint32_t i = 0; i < 19; ++i)
            if (insDefined(i))
                DefineRegister(AncInsPerChlRegBase[ch - 1] + i, noName, kAncInsDecoders[i], RW, "kRegClass_Anc",
                               "kRegClass_Output", gChlClasses[ch - 1]);
    }
}

// Builds each receiver's names and numbers from the same offset n, so the three tables of six must
// keep the same order. Receiver 3, offset 1 gives 2064 + 1 = 2065, "kRegRXSDI3CRCErrorCount".
// Blocks are 8 registers apart but only 6 are entered; the last two numbers of each block stay
// undefined.
void RegisterExpert::SetupSDIErrorRegs()
{
    // First register of each receiver's block, and per offset 0 to 5 the name
    // suffix, access mode and decoder.
    static const uint32_t baseNum[8] = {2048, 2056, 2064, 2072, 2080, 2088, 2096, 2104};
    static const char* const suffixes[6] = {"Status",         "CRCErrorCount",    "FrameCountLow",
                                            "FrameCountHigh", "FrameRefCountLow", "FrameRefCountHigh"};
    // The frame counts at offsets 2 and 3 are writable, while the reference counts at 4 and 5 are
    // read-only.
    static const int perms[6] = {RW, RW, RW, RW, RO, RO};
    static const KDR7RegDecoder kDecoders[6] = {D::SDIErrorStatus, D::SDIErrorCount, D::Default,
                                                D::Default,        D::Default,       D::Default};
    for (uint32_t rx = 1; rx <= 8; ++rx)
        for (uint32_t n = 0; n < 6; ++n)
            DefineRegister(baseNum[rx - 1] + n, "kRegRXSDI" + std::to_string(rx) + suffixes[n], kDecoders[n], perms[n],
                           "kRegClass_SDIError", gChlClasses[rx - 1], "kRegClass_Input");
    // The clock pair lies after the last receiver block, which ends at 2109 as entered. It belongs
    // to no single receiver, so it gets no channel or input class.
    DefineRegister(2112, "kRegRXSDIFreeRunningClockLow", D::Default, RO, "kRegClass_SDIError");
    DefineRegister(2113, "kRegRXSDIFreeRunningClockHigh", D::Default, RO, "kRegClass_SDIError");
}

// Enters 24 per-engine registers and the two control registers that follow them. The high address
// words lie in a separate range from the rest: engine N has its four main registers from 32 + 4 (N
// - 1) and its two high words from 100 + 2 (N - 1). Engine 3 thus has 40 to 43 plus 104 and 105.
void RegisterExpert::SetupDMARegs()
{
    // Per engine: host address, host address high, local address, transfer
    // count, next descriptor, next descriptor high.
    static const uint32_t kEngines[4][6] = {
        {32, 100, 33, 34, 35, 101},
        {36, 102, 37, 38, 39, 103},
        {40, 104, 41, 42, 43, 105},
        {44, 106, 45, 46, 47, 107},
    };
    const std::string noName;
    // The column order in kEngines has no effect on the result, since every register of an engine
    // gets the same decoder, mode and class.
    for (const auto& engine : kEngines)
        for (uint32_t reg : engine)
            DefineRegister(reg, noName, D::Default, RW, "kRegClass_DMA");
    // Registers 48 and 49 are entered once, not per engine, and are the only DMA registers here
    // with decoders of their own.
    DefineRegister(48, noName, D::DMAControl, RW, "kRegClass_DMA");
    DefineRegister(49, noName, D::DMAIntControl, RW, "kRegClass_DMA");
}

// Each of the four mixers serves a pair of channels and has three registers: control, one with the
// default decoder, and flat matte value. They are 9, 11, 13 for channels 1 and 2, then 247 to 249,
// 485 to 487 and 488 to 490. DefineWithClasses is given short class names such as "Mixer", while
// DefineRegister is given full "kRegClass_" texts; keep the two forms apart.
void RegisterExpert::SetupMixerKeyerRegs()
{
    const std::string noName;
    DefineWithClasses(9, noName, D::VidProcControl, RW, {"Mixer", "Channel1", "Channel2"});
    DefineWithClasses(247, noName, D::VidProcControl, RW, {"Mixer", "Channel3", "Channel4"});
    DefineWithClasses(485, noName, D::VidProcControl, RW, {"Mixer", "Channel5", "Channel6"});
    DefineWithClasses(488, noName, D::VidProcControl, RW, {"Mixer", "Channel7", "Channel8"});
    // The split control is entered once and for channel 1 alone; it sits between the
    // default-decoder register 11 and the matte register 13 of the first mixer.
    DefineWithClasses(12, noName, D::SplitControl, RW, {"Mixer", "Channel1"});
    DefineWithClasses(13, noName, D::FlatMatteValue, RW, {"Mixer", "Channel1", "Channel2"});
    DefineWithClasses(249, noName, D::FlatMatteValue, RW, {"Mixer", "Channel3", "Channel4"});
    DefineWithClasses(487, noName, D::FlatMatteValue, RW, {"Mixer", "Channel5", "Channel6"});
    DefineWithClasses(490, noName, D::FlatMatteValue, RW, {"Mixer", "Channel7", "Channel8"});
    DefineWithClasses(11, noName, D::Default, RW, {"Mixer", "Channel1", "Channel2"});
    DefineWithClasses(248, noName, D::Default, RW, {"Mixer", "Channel3", "Channel4"});
    DefineWithClasses(486, noName, D::Default, RW, {"Mixer", "Channel5", "Channel6"});
    DefineWithClasses(489, noName, D::Default, RW, {"Mixer", "Channel7", "Channel8"});
}

// Enters three groups: enhanced converters at evenly spaced bases, classic converters at scattered
// numbers that need a table, and the LUT registers. The first two get a channel class, the LUT
// registers only "kRegClass_LUT".
void RegisterExpert::SetupCSCRegs()
{
    // Enhanced converters: 17 registers from 5120 + 64 (N - 1).
    static const struct {
        const char* suffix;
        KDR7RegDecoder decoder;
    } kEnhanced[17] = {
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
    // Converter 3 starts at 5120 + 64 * 2 = 5248, so its entry 7, "CoeffB1", becomes register 5255
    // with the name "kRegEnhancedCSC3CoeffB1". The order of kEnhanced therefore fixes the register
    // numbers.
    for (uint32_t ch = 1; ch <= 8; ++ch) {
        const std::string prefix = "kRegEnhancedCSC" + std::to_string(ch);
        const uint32_t base = 5120 + 64 * (ch - 1);
        for (uint32_t i = 0; i < 17; ++i)
            DefineRegister(base + i, prefix + kEnhanced[i].suffix, kEnhanced[i].decoder, RW, "kRegClass_CSC",
                           gChlClasses[ch - 1]);
    }

    // Classic converters: coefficients 1_2, 3_4, 5_6, 7_8, 9_10 per channel.
    static const uint32_t kClassic[8][5] = {
        {142, 143, 144, 145, 146}, {147, 148, 149, 150, 151}, {291, 292, 293, 294, 295},
        {296, 297, 298, 299, 300}, {347, 348, 349, 350, 351}, {460, 461, 462, 463, 464},
        {465, 466, 467, 468, 469}, {470, 471, 472, 473, 474},
    };
    const std::string noName;
    // The first two registers of a channel hold coefficients 1 to 4 and take one decoder; the
    // other three hold 5 to 10 and take the other. For channel 5, i = 2 gives register 349,
    // coefficients 5_6, decoded by CSCoeff567890.
    for (uint32_t ch = 1; ch <= 8; ++ch)
        for (uint32_t i = 0; i < 5; ++i)
            DefineRegister(kClassic[ch - 1][i], noName, i < 2 ? D::CSCoeff1234 : D::CSCoeff567890, RW,
                           "kRegClass_CSC", gChlClasses[ch - 1]);

    // LUT control and table registers.
    DefineRegister(68, noName, D::LUTV1ControlReg, RW, "kRegClass_LUT");
    DefineRegister(69, noName, D::LUTV1ControlReg, RW, "kRegClass_LUT");
    DefineRegister(376, noName, D::LUTV2ControlReg, RW, "kRegClass_LUT");
    // The three tables lie back to back: red 512 to 1023, green 1024 to 1535, blue 1536 to 2047. A
    // larger count would make them overlap, and blue would run into the SDI receiver registers at
    // 2048.
    for (uint32_t i = 0; i < 512; ++i) {
        char index[8];
        // Padding to three digits makes the names sort in register order: i = 7 gives
        // "kRegLUTRed007" at 519. The highest index, 511, needs four bytes with the terminator, so
        // the buffer of 8 is not filled.
        std::snprintf(index, sizeof index, "%03u", i);
        DefineRegister(512 + i, std::string("kRegLUTRed") + index, D::LUT, RW, "kRegClass_LUT");
        DefineRegister(1024 + i, std::string("kRegLUTGreen") + index, D::LUT, RW, "kRegClass_LUT");
        DefineRegister(1536 + i, std::string("kRegLUTBlue") + index, D::LUT, RW, "kRegClass_LUT");
    }
}

// Single registers come first, with decoders and classes chosen one by one; the register blocks
// follow, all with the default decoder, and are built from the layout tables by adding offsets to
// a base.
void RegisterExpert::SetupHDMIRegs()
{
    const std::string noName;
    const std::string hdmi = "kRegClass_HDMI", input = "kRegClass_Input", output = "kRegClass_Output",
                      hdr = "kRegClass_HDR", channel1 = "kRegClass_Channel1";

    // Legacy, HDR and multi-raster registers.
    DefineRegister(125, noName, D::HDMIOutputControl, RW, hdmi, output, channel1);
    DefineRegister(126, noName, D::HDMIInputStatus, RW, hdmi, input, channel1);
    DefineRegister(127, noName, D::HDMIInputControl, RW, hdmi, input, channel1);
    // The HDR registers 330 to 336 carry the HDR class in the place where registers 125 to 127
    // carry channel 1, so a search by channel 1 does not find them through these calls.
    for (uint32_t reg = 330; reg <= 335; ++reg)
        DefineRegister(reg, noName, D::HDMIOutHDRPrimary, RW, hdmi, output, hdr);
    DefineRegister(336, noName, D::HDMIOutHDRControl, RW, hdmi, output, hdr);
    for (uint32_t reg = 5952; reg <= 5955; ++reg)
        DefineRegister(reg, noName, D::HDMIOutMRControl, RW, hdmi, output, channel1);

    // Second-generation receiver registers.
    for (uint32_t reg = 359; reg <= 375; ++reg)
        DefineRegister(reg, noName, D::Default, RW, hdmi, input);

    // Register blocks.
    struct Block {
        uint32_t base;
        const HDMIOffset* layout;
        // Needed because the layout pointer no longer carries the array's length. It must be taken
        // from the same table as the layout, or the loop below would stop early or read past the
        // end.
        size_t count;
        const char* direction;
        const char* channel;
    };
    // Channel classes follow the inputs, 1 to 4, and the one output block is also channel 1. The
    // base, layout and class of a row belong together; a new input needs only a new row here.
    const Block blocks[] = {
        {7424, kHDMIInputLayoutA, sizeof kHDMIInputLayoutA / sizeof kHDMIInputLayoutA[0], "kRegClass_Input",
         "kRegClass_Channel1"},
        {9472, kHDMIInputLayoutA, sizeof kHDMIInputLayoutA / sizeof kHDMIInputLayoutA[0], "kRegClass_Input",
         "kRegClass_Channel2"},
        {11264, kHDMIInputLayoutB, sizeof kHDMIInputLayoutB / sizeof kHDMIInputLayoutB[0], "kRegClass_Input",
         "kRegClass_Channel3"},
        {12288, kHDMIInputLayoutB, sizeof kHDMIInputLayoutB / sizeof kHDMIInputLayoutB[0], "kRegClass_Input",
         "kRegClass_Channel4"},
        {7488, kHDMIOutputLayout, sizeof kHDMIOutputLayout / sizeof kHDMIOutputLayout[0], "kRegClass_Output",
         "kRegClass_Channel1"},
    };
    // For the second row, the entry with offset 21 gives 9472 + 21 = 9493, named
    // "reg_hdmiin4_input_status" and classed as HDMI, input and channel 2.
    for (const Block& block : blocks)
        for (size_t i = 0; i < block.count; ++i)
            DefineRegister(block.base + block.layout[i].offset, block.layout[i].name, D::Default, RW, hdmi,
                           block.direction, block.channel);
}
